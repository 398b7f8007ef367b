/*
 * Plays a created character through successive runs of the game in one folder and reads the save
 * files those runs leave. Each run writes its key script and scene, starts the game and judges the
 * outcome; after a failure ok_ stays false and later runs return at once. The readers open the
 * files under ARI anew on every call, so they show what the last run left there. Larger lookups
 * chain the small ones: a quest leads to its giver's creature record and on to a village, and the
 * player's position leads to the nearest village site.
 */
#include "quest_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/platform.h"
#include "created_character.h"
#include "saved_records.h"
#include "maps/map_layers.h"
#include "maps/terrain_queries.h"
#include "support/key_script.h"

namespace fs = std::filesystem;

namespace {

// A game saved on a local map goes on there. The arrival is a turn passed
// at once, in which the company that came along on a journey arrives with
// the player.
constexpr const char* kContinue = "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n";
constexpr const char* kArrivalTurn = "[.]\n";

// The file must be exactly the record's size, or at least that size when longer is set. On failure
// r is left untouched.
template <typename Record>
bool read_record(const std::string& path, Record& r, bool longer = false) {
    std::vector<uint8_t> bytes;
    if (!read_whole_file(path, bytes) || bytes.size() < sizeof r || (!longer && bytes.size() != sizeof r)) return false;
    std::memcpy(&r, bytes.data(), sizeof r);
    return true;
}

}  // namespace

// A failed copy is reported here but does not stop the test; ok_ then keeps every run from
// starting.
QuestRuns::QuestRuns(int seed) : seed_(seed) {
    std::string why;
    ok_ = copy_created_character(folder_, &why);
    EXPECT_TRUE(ok_) << why;
    fs::create_directories(folder_.file("shots"));
}

bool QuestRuns::run(const std::string& scene, const std::string& keys, Arrival arrival) {
    if (!ok_) return false;
    ++runs_;
    // Only the first run needs the extra ENTER that zooms in; later ones resume on the local map.
    const std::string start =
        runs_ == 1 ? kLoadAndZoomIn : std::string(kContinue) + (arrival == Arrival::AfterATurn ? kArrivalTurn : "");
    folder_.write("keys.txt", start + keys + kSaveAndQuit);
    folder_.write("scene.txt", scene);
    std::error_code ec;
    // Removed first, so that lines left by an earlier run are not taken for this one's; a missing
    // file reads as empty.
    fs::remove(folder_.file("debug_scene!.txt"), ec);
    // Every run ends in saving: the message log must gain the saved line.
    // A message that waits for a key takes the next key of the script, and
    // the keys after it (the save among them) then miss their screens,
    // though the program still ends well.
    const size_t log_before = folder_.read("ARI/msglog.txt").size();
    const std::string env = "KSM_TEST_SEED=" + std::to_string(seed_) + " KSM_TEST_KEYS='" + folder_.file("keys.txt") +
                            "' KSM_TEST_SCREENSHOT='" + folder_.file("shots") + "' KSM_TEST_SCENE='" +
                            folder_.file("scene.txt") + "'";
    const int rc = run_game(folder_.path(), env);
    // Copied before the checks, so the shots of a failed run are kept too.
    if (const char* keep = std::getenv("KSM_KEEP_SHOTS"))
        fs::copy(folder_.file("shots"), keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    EXPECT_EQ(rc, 0) << "run " << runs_ << ": " << folder_.read("game_stderr.txt");
    const std::string unmade = folder_.read("debug_scene!.txt");
    EXPECT_EQ(unmade, "") << "run " << runs_;
    const std::string log = folder_.read("ARI/msglog.txt");
    // Only what this run added counts, since earlier runs left their own saved lines: a log grown
    // from 500 to 620 bytes is searched in its last 120. A log that shrank is searched whole.
    const std::string told = log.size() >= log_before ? log.substr(log_before) : log;
    const bool saved = told.find("Your character has been saved.") != std::string::npos;
    EXPECT_TRUE(saved) << "run " << runs_ << " ended without saving the game; it told:\n"
                       << (told.size() > 2000 ? told.substr(told.size() - 2000) : told);
    ok_ = rc == 0 && unmade.empty() && saved;
    return ok_;
}

bool QuestRuns::quest(int32_t id, QuestRecord& q) const {
    return read_record(folder_.file("ARI/" + std::to_string(id) + ".QST"), q);
}

// Matches the title only on a record that also names a side quest. q is overwritten by each file
// read, so it means nothing when the result is false.
bool QuestRuns::main_quest(const std::string& title, QuestRecord& q) const {
    for (const auto& e : fs::directory_iterator(folder_.file("ARI"))) {
        const std::string name = e.path().filename().string();
        if (name.size() < 4 || name.substr(name.size() - 4) != ".QST" || name[0] == '.') continue;
        if (read_record(e.path().string(), q) && title == q.title && q.side_quest[0] != 0) return true;
    }
    return false;
}

// Tries ids 1 to 199 and takes the lowest match; ids without a readable file are passed over.
bool QuestRuns::quest_of_type(int type, QuestRecord& q, bool with_side_quest) const {
    for (int32_t id = 1; id < 200; ++id)
        if (quest(id, q) && q.type == type && (!with_side_quest || q.side_quest[0] != 0)) return true;
    return false;
}

bool QuestRuns::player(PlayerRecord& p) const { return read_record(folder_.file("ARI/ARI.KMS"), p, true); }

// Creature numbers start at 1000, so 1003 reads index 3. The test comes first because a smaller
// number would wrap round in the unsigned subtraction.
bool QuestRuns::creature(uint32_t sotu, CreatureRecord& c) const {
    return sotu >= 1000 && read_nth(folder_.file("ARI/ARI.CRS"), size_t(sotu - 1000), c);
}

bool QuestRuns::object(int32_t id, ObjectRecord& r) const { return saved_object(folder_, id, r); }

bool QuestRuns::village(int32_t id, VillageRecord& v) const { return saved_village(folder_, id, v); }

bool QuestRuns::giver_village(const QuestRecord& q, VillageRecord& v) const {
    CreatureRecord giver;
    return creature(uint32_t(q.giver), giver) && giver.lauma > 0 && village(giver.lauma, v);
}

// The index and the map file run in parallel: entry n describes map n, counted from 1. The map's
// own coordinates must agree with the entry, and the first entry that matches decides.
bool QuestRuns::stored_map(int32_t wx, int32_t wy, ZoomMap& map) const {
    ZoomIndexEntry e;
    for (size_t n = 1; read_nth(folder_.file("ARI/ZOOMINDEX.DAT"), n, e); ++n)
        if (e.world_x == wx && e.world_y == wy)
            return read_nth(folder_.file("ARI/ZOOMMAPS.DAT"), n, map) && map.world_x == wx && map.world_y == wy;
    return false;
}

// Slots with no id, no count or no readable object are skipped, so positions in the result are not
// slot numbers.
std::vector<std::string> QuestRuns::carried() const {
    std::vector<std::string> names;
    PlayerRecord p;
    if (!player(p)) return names;
    for (int i = 0; i < PLR_INV_SLOTS; ++i) {
        ObjectRecord r;
        if (p.plr_inv_id[i] == 0 || p.plr_inv_count[i] <= 0 || !object(p.plr_inv_id[i], r)) continue;
        char name[sizeof r.name + 1];
        copy_field(name, sizeof name, r.name, sizeof r.name);
        names.push_back(name);
    }
    return names;
}

// Empty when either file is missing or has the wrong size. Cultures are stored one byte per 32 x
// 32 block: cell (70, 40) reads row 1, column 2.
std::vector<WorldSite> QuestRuns::world_sites(int32_t x, int32_t y) const {
    std::vector<WorldSite> sites;
    std::vector<uint8_t> terrain, cultures;
    if (!read_whole_file(folder_.file("ARI/WORLD.DAT"), terrain) || terrain.size() != MAP_CELLS ||
        !read_whole_file(folder_.file("ARI/kulttuuri.dat"), cultures) || cultures.size() != size_t(CULTURE_CELLS))
        return sites;
    for (int32_t wy = 0; wy < WORLD_H; ++wy)
        for (int32_t wx = 0; wx < WORLD_W; ++wx) {
            const int code = terrain[map_index(wx, wy)];
            if (is_world_site_code(code))
                sites.push_back({wx, wy, code, cultures[size_t(wy / 32) * CULTURE_COLS + size_t(wx / 32)]});
        }
    // Distance is the larger of the two axis gaps: from (10, 10), a site at (13, 15) is 5 away.
    // The stable sort keeps equally distant sites in map row order.
    auto distance = [x, y](const WorldSite& s) { return std::max(std::abs(s.x - x), std::abs(s.y - y)); };
    std::stable_sort(sites.begin(), sites.end(),
                     [&](const WorldSite& a, const WorldSite& b) { return distance(a) < distance(b); });
    return sites;
}

// A negative culture accepts any. The sites come sorted by distance, so the first match is the
// nearest; out is untouched when there is none.
bool QuestRuns::nearest_village(int32_t x, int32_t y, int culture, WorldSite& out) const {
    for (const WorldSite& s : world_sites(x, y))
        if (s.code == VILLAGE_SITE && (culture < 0 || s.culture == culture)) {
            out = s;
            return true;
        }
    return false;
}

bool QuestRuns::home_village(WorldSite& out) const {
    PlayerRecord p;
    return player(p) && nearest_village(p.x, p.y, p.culture, out);
}

std::string cell_words(int32_t x, int32_t y) { return std::to_string(x) + " " + std::to_string(y); }
