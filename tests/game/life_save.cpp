/*
 * Loads one character's play folder into a Save and answers questions about it from memory.
 * Save::read fills the raw item catalogue and object store first, because the pack and the things
 * on the map are named through object(), which copies records out of those two buffers. It then
 * lays the stored local maps around the player's origin cell into one square grid of terrain and
 * height, which terrain() and height() index. The queries read no files, so they show the state of
 * the last read.
 */
#include "life_save.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>

#include "base/platform.h"
#include "maps/local_store.h"
#include "objects/map_kinds.h"

namespace fs = std::filesystem;

namespace life {

// The length is capped at the field's size, so a name that fills its field without a terminating
// zero is still read within bounds.
std::string field_text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

std::string lower(std::string s) {
    // Passing a negative char to tolower is undefined, hence the cast: letters above 127 are
    // negative where char is signed.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

namespace {

// The whole records of a file, read straight into the records (a creature
// file is megabytes, and the life reads it after nearly every run).
template <typename Records>
bool read_record_file(const std::string& path, Records& out) {
    using T = typename Records::value_type;
    FILE* f = open_file_ci(path, "rb");
    if (!f) return false;
    struct stat st;
    const bool sized = ::fstat(fileno(f), &st) == 0 && st.st_size >= 0;
    // The division drops a trailing partial record. An empty file gives zero records and still
    // counts as read.
    out.resize(sized ? size_t(st.st_size) / sizeof(T) : 0);
    const bool ok = sized && std::fread(out.data(), sizeof(T), out.size(), f) == out.size();
    std::fclose(f);
    // After a short read part of the records may hold no file data, so none are kept.
    if (!ok) out.clear();
    return ok;
}

}  // namespace

bool Save::read(const std::string& play_folder, const std::string& who, std::string* why) {
    auto fail = [why](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    const std::string folder = play_folder + "/" + who + "/";
    if (!read_player_record(folder + who + ".KMS", p)) return fail("no character record " + folder + who + ".KMS");
    // The catalogue and the store must have their exact full size, since object() finds a record
    // by its offset alone.
    if (!read_record_file(folder + "CONSTANT.OBJ", types_) || types_.size() != size_t(ITEM_TYPE_FILE_SIZE))
        return fail("no catalogue of item types");
    if (!read_record_file(folder + who + ".OBJ", store_) || store_.size() != size_t(OBJECT_STORE_FILE_SIZE))
        return fail("no object store");
    std::vector<uint8_t> log;
    read_whole_file(folder + "msglog.txt", log);
    msglog.assign(log.begin(), log.end());

    pack.clear();
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        // Empty slots are skipped, so an index into pack is not a slot number; Carried::slot keeps
        // that.
        if (p.plr_inv_id[s] == 0 || p.plr_inv_count[s] <= 0) continue;
        Carried c;
        c.slot = s;
        c.id = p.plr_inv_id[s];
        c.count = p.plr_inv_count[s];
        // When the id resolves to no record, the stack is still listed, with a zeroed record and
        // an empty name.
        object(c.id, c.rec);
        c.name = field_text(c.rec.name, sizeof c.rec.name);
        pack.push_back(c);
    }

    LargeVector<CreatureRecord> creatures;
    read_record_file(folder + who + ".CRS", creatures);
    read_record_file(folder + who + ".VIL", villages);

    quests.clear();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        // At least one character must precede the extension, so "7.QST" is the shortest name
        // taken.
        if (name.size() < 5 || name.substr(name.size() - 4) != ".QST") continue;
        if (!std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        std::vector<QuestRecord> q;
        if (read_record_file(e.path().string(), q) && q.size() == 1) quests.push_back(q[0]);
    }
    // Directory iteration has no defined order; sorting by id makes the list the same on each
    // read.
    std::sort(quests.begin(), quests.end(), [](const QuestRecord& a, const QuestRecord& b) { return a.id < b.id; });

    if (!read_record_file(folder + "WORLD.DAT", world_)) return fail("no world map");
    // Squares that no stored map covers keep terrain 32 and height 0, the same values the queries
    // return outside the area.
    terrain_.assign(size_t(AREA_SIDE) * AREA_SIDE, 32);
    height_.assign(size_t(AREA_SIDE) * AREA_SIDE, 0);
    things.clear();
    beings.clear();
    // Away from a local map the read succeeds here, with no things or beings and the default grid.
    if (!on_local_map()) return true;
    LargeVector<ZoomMap> maps;
    if (!read_record_file(folder + "ZOOMMAPS.DAT", maps)) return fail("no store of local maps");
    for (const ZoomMap& m : maps) {
        const int bx = m.world_x - p.zoom_origin_x, by = m.world_y - p.zoom_origin_y;
        // Keeps the five by five block of cells centred on the origin cell. With 64 squares a
        // cell, bx = -2 starts at square 72 and bx = 0 at 72 + 2 * 64 = 200.
        if (m.world_x < 0 || bx < -2 || bx > 2 || by < -2 || by > 2) continue;
        const int left = AREA_FIRST + (bx + 2) * ZOOM_SIDE, top = AREA_FIRST + (by + 2) * ZOOM_SIDE;
        for (int y = 0; y < ZOOM_SIDE; ++y)
            for (int x = 0; x < ZOOM_SIDE; ++x) {
                const size_t at = size_t(top - AREA_FIRST + y) * AREA_SIDE + size_t(left - AREA_FIRST + x);
                terrain_[at] = m.terrain[y * ZOOM_SIDE + x];
                height_[at] = m.height[y * ZOOM_SIDE + x];
            }
        for (const MapObject& o : m.objects) {
            if (!map_record_used(o)) continue;
            const int x = left + o.x, y = top + o.y;
            if (o.TYPE == MK_CREATURE) {
                Being b;
                b.x = x;
                b.y = y;
                b.ref = o.DATA;
                const size_t index = size_t(o.DATA - 1000);
                // DATA 1003 means creature record 3. A reference below 1000 or past the end of the
                // file leaves the record zeroed, but the being still occupies its square.
                if (o.DATA >= 1000 && index < creatures.size()) b.rec = creatures[index];
                b.name = field_text(b.rec.name, sizeof b.rec.name);
                b.personal = field_text(b.rec.personal_name, sizeof b.rec.personal_name);
                beings.push_back(b);
                continue;
            }
            Placed t;
            t.x = x;
            t.y = y;
            t.o = o;
            if (o.DATA > 0 && object(o.DATA, t.rec)) t.name = field_text(t.rec.name, sizeof t.rec.name);
            things.push_back(t);
        }
    }
    return true;
}

bool Save::on_local_map() const { return std::strcmp(p.map_name, "ZOOMMAP") == 0; }

bool Save::in_area(int x, int y) const {
    return x >= AREA_FIRST && y >= AREA_FIRST && x < AREA_FIRST + AREA_SIDE && y < AREA_FIRST + AREA_SIDE;
}

int Save::terrain(int x, int y) const {
    if (!in_area(x, y) || terrain_.empty()) return 32;
    return terrain_[size_t(y - AREA_FIRST) * AREA_SIDE + size_t(x - AREA_FIRST)];
}

int Save::height(int x, int y) const {
    if (!in_area(x, y) || height_.empty()) return 0;
    return height_[size_t(y - AREA_FIRST) * AREA_SIDE + size_t(x - AREA_FIRST)];
}

bool Save::object(int id, ObjectRecord& out) const {
    // Type ids index the catalogue directly, and the record must lie wholly inside the buffer.
    // When neither lookup succeeds, `out` is left untouched.
    if (obj_id_is_type(id) && (size_t(id) + 1) * sizeof out <= types_.size()) {
        std::memcpy(&out, &types_[size_t(id) * sizeof out], sizeof out);
        return true;
    }
    if (!obj_id_is_instance(id)) return false;
    const size_t at = size_t(id - FIRST_INSTANCE_ID) * sizeof out;
    if (at + sizeof out > store_.size()) return false;
    std::memcpy(&out, &store_[at], sizeof out);
    return true;
}

// The pointer leads into pack, so the next read invalidates it. With several stacks of one name,
// the lowest slot wins; carried_count adds them all up.
const Carried* Save::carried(const std::string& name) const {
    for (const Carried& c : pack)
        if (lower(c.name) == lower(name)) return &c;
    return nullptr;
}

int Save::carried_count(const std::string& name) const {
    int n = 0;
    for (const Carried& c : pack)
        if (lower(c.name) == lower(name)) n += c.count;
    return n;
}

const VillageRecord* Save::village(int32_t id) const {
    for (const VillageRecord& v : villages)
        if (v.soc == id) return &v;
    return nullptr;
}

int Save::world_terrain(int wx, int wy) const {
    if (wx < 0 || wy < 0 || wx >= 3072 || wy >= 2048) return 32;
    // Rows are 3073 bytes apart though only 3072 columns are accepted, so cell (5, 2) is at 2 *
    // 3073 + 5 = 6151.
    const size_t at = size_t(wy) * 3073 + size_t(wx);
    return at < world_.size() ? world_[at] : 32;
}

int Save::world_x() const {
    if (!on_local_map()) return p.x;
    // Inverse of the grid layout in read: x = 200 gives 128 / 64 - 2 = 0, the origin cell itself.
    // Off the local map, p.x already is the world cell.
    return p.zoom_origin_x + (p.x - AREA_FIRST) / 64 - 2;
}

int Save::world_y() const {
    if (!on_local_map()) return p.y;
    return p.zoom_origin_y + (p.y - AREA_FIRST) / 64 - 2;
}

int Save::hunger() const {
    // The floor of 500 rules out a division by zero, and the factor stops at 1.5. With a reserve
    // of 3200 and a stomach of 155, hunger is 0.5 * 100 = 50.
    const double factor = std::min(1.5, 1600.0 / std::max(p.Energiavaranto, 500));
    return std::min(255, int(std::ceil(factor * (255 - int(p.stomach)))));
}

}  // namespace life
