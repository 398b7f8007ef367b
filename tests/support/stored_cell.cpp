/*
 * Finds the player's place in the stored local maps of a save and lets a test edit that save.
 * SavedLocalGame::open reads the files into memory, the editing methods change those copies alone,
 * and write puts the store, the maps and the character record back together. A place is worked out
 * from the block of the local map the player stands in, which leads to a world cell and from there
 * to a slot of the map file.
 */
#include "stored_cell.h"

#include <cstdlib>
#include <cstring>

#include "base/platform.h"
#include "game/save_set.h"
#include "game/turn_state.h"
#include "maps/local_store.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "created_character.h"
#include "play_folder.h"

// Entry 0 of the index is never looked at, which lets open() take slot 0 as no stored map. If a
// world cell is listed more than once, the last entry wins.
PlayerCell player_cell(const PlayerRecord& saved, const std::vector<uint8_t>& index) {
    PlayerCell c;
    const int bx = map_block_of(saved.x), by = map_block_of(saved.y);
    const int wx = saved.zoom_origin_x + bx, wy = saved.zoom_origin_y + by;
    for (size_t n = 1; (n + 1) * sizeof(ZoomIndexEntry) <= index.size(); ++n) {
        ZoomIndexEntry e;
        std::memcpy(&e, &index[n * sizeof e], sizeof e);
        if (e.world_x == wx && e.world_y == wy) c.slot = int(n);
    }
    // Block numbers count from the middle, and block -2 begins at MAP_BLOCK_FIRST. For bx = -1 the
    // block begins one side further on, and what is left of saved.x is the square within the cell.
    c.lx = saved.x - (MAP_BLOCK_FIRST + (bx + 2) * MAP_BLOCK_SIDE);
    c.ly = saved.y - (MAP_BLOCK_FIRST + (by + 2) * MAP_BLOCK_SIDE);
    return c;
}

std::set<int> creatures_near_player(const PlayFolder& folder, int reach) {
    std::set<int> near;
    PlayerRecord saved;
    std::vector<uint8_t> maps;
    if (!read_player_record(folder.file("ARI/ARI.KMS"), saved) ||
        !read_whole_file(folder.file("ARI/ZOOMMAPS.DAT"), maps))
        return near;
    const int bx = map_block_of(saved.x), by = map_block_of(saved.y);
    // Squares counted across the whole world, cell number times side plus the square in the cell,
    // so that distances hold across the border of two cells.
    const int px = (saved.zoom_origin_x + bx) * MAP_BLOCK_SIDE + saved.x - (MAP_BLOCK_FIRST + (bx + 2) * MAP_BLOCK_SIDE);
    const int py = (saved.zoom_origin_y + by) * MAP_BLOCK_SIDE + saved.y - (MAP_BLOCK_FIRST + (by + 2) * MAP_BLOCK_SIDE);
    static ZoomMap stored;
    for (size_t at = 0; at + sizeof stored <= maps.size(); at += sizeof stored) {
        std::memcpy(&stored, &maps[at], sizeof stored);
        if (stored.world_x < 0) continue;  // the dummy record
        for (const MapObject& o : stored.objects) {
            if (o.TYPE != MK_CREATURE) continue;
            const int x = stored.world_x * MAP_BLOCK_SIDE + o.x, y = stored.world_y * MAP_BLOCK_SIDE + o.y;
            // The reach is a square, not a circle: with reach 3 a creature 3 east and 3 south
            // counts, one 4 east does not.
            if (std::abs(x - px) <= reach && std::abs(y - py) <= reach) near.insert(o.DATA);
        }
    }
    return near;
}

bool save_created_character_on_local_map(const PlayFolder& folder, std::string* why) {
    if (!copy_created_character(folder, why)) return false;
    // Intro pages, LOAD SAVED CHARACTER, the only character; ENTER zooms in,
    // Q and two yes answers save and quit, SPACE leaves the farewell page.
    folder.write("zoom.txt", "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n[ENTER]\n[Q]\n[y]\n[y]\n[SPACE]\n");
    const int rc = run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("zoom.txt") + "'");
    if (rc != 0 && why) *why = "the zoom-in run failed: " + folder.read("game_stderr.txt");
    return rc == 0;
}

bool SavedLocalGame::open(const PlayFolder& folder, std::string* why) {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    folder_ = folder.path();
    std::vector<uint8_t> index;
    if (!read_player_record(folder.file("ARI/ARI.KMS"), record)) return fail("no character record");
    if (std::strcmp(record.map_name, "ZOOMMAP") != 0) return fail("not saved on a local map");
    // The exact sizes matter here and for the store below: catalogue_item, object and add_instance
    // check the id or slot but not the length of the buffer.
    if (!read_whole_file(folder.file("CONSTANT.OBJ"), types_) || types_.size() != size_t(ITEM_TYPE_FILE_SIZE))
        return fail("no catalogue");
    if (!read_whole_file(folder.file("ARI/ARI.OBJ"), store_) || store_.size() != size_t(OBJECT_STORE_FILE_SIZE))
        return fail("no object store");
    if (!read_whole_file(folder.file("ARI/ZOOMINDEX.DAT"), index) ||
        !read_whole_file(folder.file("ARI/ZOOMMAPS.DAT"), maps_))
        return fail("no stored maps");
    cell = player_cell(record, index);
    // The slot's map must be there whole: slot 4 needs five maps in the file.
    if (cell.slot == 0 || (size_t(cell.slot) + 1) * sizeof(ZoomMap) > maps_.size())
        return fail("the player's cell has no stored map");
    return true;
}

// The name must match exactly, case included. `out` serves as the scratch record, so after a
// failed search it holds the last type.
bool SavedLocalGame::catalogue_item(const char* name, ObjectRecord& out) const {
    for (int t = 1; t < ITEM_TYPE_COUNT; ++t) {
        std::memcpy(&out, &types_[size_t(t) * sizeof out], sizeof out);
        if (std::strcmp(out.name, name) == 0) return true;
    }
    return false;
}

bool SavedLocalGame::object(int id, ObjectRecord& out) const {
    if (id >= 1 && id < ITEM_TYPE_COUNT) {
        std::memcpy(&out, &types_[size_t(id) * sizeof out], sizeof out);
        return true;
    }
    // An id of FIRST_INSTANCE_ID + 2 is slot 2. Ids between the types and the instances give a
    // negative slot and are refused.
    const int slot = id - FIRST_INSTANCE_ID;
    if (slot < 0 || slot >= OBJECT_INSTANCE_COUNT) return false;
    std::memcpy(&out, &store_[size_t(slot) * sizeof out], sizeof out);
    return true;
}

int SavedLocalGame::add_instance(const ObjectRecord& r) {
    for (int slot = 0; slot < OBJECT_INSTANCE_COUNT; ++slot) {
        uint8_t* at = &store_[size_t(slot) * sizeof(ObjectRecord)];
        // A zero first byte marks a free slot, so a record that begins with zero would leave its
        // slot to be taken by the next call.
        if (at[0] != 0) continue;
        std::memcpy(at, &r, sizeof r);
        return FIRST_INSTANCE_ID + slot;
    }
    return 0;
}

void SavedLocalGame::carry_only(std::initializer_list<std::pair<int, int>> items) {
    // Only the references go; the objects carried before stay in the store.
    for (int s = 0; s < PLR_INV_SLOTS; ++s) record.plr_inv_id[s] = record.plr_inv_count[s] = 0;
    int s = 0;
    for (const auto& [id, count] : items) {
        record.plr_inv_id[s] = id;
        record.plr_inv_count[s++] = count;
    }
}

// Works within the player's own cell: from the last column, dx = 1 gives false and does not pass
// into the next cell. It also fails when the map has no unused entry. The position in `o` is
// overwritten, so the caller need not set it.
bool SavedLocalGame::put(MapObject o, int dx, int dy) {
    const int x = cell.lx + dx, y = cell.ly + dy;
    if (x < 0 || y < 0 || x >= MAP_BLOCK_SIDE || y >= MAP_BLOCK_SIDE) return false;
    static ZoomMap stored;
    std::memcpy(&stored, &maps_[size_t(cell.slot) * sizeof stored], sizeof stored);
    for (MapObject& free : stored.objects) {
        if (free.TYPE != KIND_UNUSED) continue;
        o.x = uint16_t(x);
        o.y = uint16_t(y);
        free = o;
        std::memcpy(&maps_[size_t(cell.slot) * sizeof stored], &stored, sizeof stored);
        return true;
    }
    return false;
}

bool SavedLocalGame::write() const {
    install_folder[0] = 0;
    copy_text(character_name, "ARI");
    begin_save_commit();
    bool ok = write_character_file("ARI.OBJ", store_.data(), store_.size());
    // The call stands before `&& ok`, so the remaining files are still written and the commit
    // still ended after a failure, while the result stays false.
    ok = write_character_file("ZOOMMAPS.DAT", maps_.data(), maps_.size()) && ok;
    ok = write_character_file("ARI.KMS", &record, sizeof record) && ok;
    ok = end_save_commit() && ok;
    // The name is global and was set just for the writing.
    character_name[0] = 0;
    return ok;
}
