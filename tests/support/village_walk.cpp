/*
 * Puts a copied character at a village and works out what tests need there. The world's terrain
 * codes are scanned for a suitable cell, and the character's record is moved onto it. After a
 * save, the stored local map is joined with the creature file to list the people. Walks are
 * returned as key text for the caller to play.
 */
#include "village_walk.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/files.h"
#include "base/platform.h"
#include "created_character.h"
#include "creatures/creature_record.h"
#include "game/turn_state.h"
#include "maps/local_store.h"
#include "maps/map_layers.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"

namespace {

// The village's own cell of the local map.
constexpr int CELL_FIRST = 200;
// Facings, counter-clockwise from east as the game counts them.
constexpr int kFacingDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kFacingDy[8] = {0, -1, -1, -1, 0, 1, 1, 1};

}  // namespace

// Scans row by row, so one world always gives the same cell. Starting at 40 keeps x - 1 inside the
// row.
FixturePoint village_with_open_west(const std::vector<uint8_t>& world) {
    auto code = [&](int x, int y) { return int(world[map_index(x, y)]); };
    for (int y = 40; y < 2000; ++y)
        for (int x = 40; x < 3000; ++x) {
            if (code(x, y) != 239) continue;
            const int west = code(x - 1, y);
            if (west == 239 || west == 210 || west == 211 || west == 86 || west == 30) continue;
            if (west == 180 || west == 181 || west == 182 || west == 183 || west == 247) continue;
            return FixturePoint{x, y};
        }
    return FixturePoint{0, 0};
}

FixturePoint created_character_at_village(const PlayFolder& folder, std::string* why) {
    FixturePoint village{0, 0};
    const bool copied = copy_created_character_changed(
        folder,
        [&](PlayerRecord& record) {
            village = village_with_open_west(read_fixture_file(folder.file("ARI/WORLD.DAT")));
            record.x = village.x;
            record.y = village.y;
            stays_where_made(record);
        },
        why);
    if (!copied) return FixturePoint{0, 0};
    // Without a village the record was still saved at (0, 0), so the caller must check the result.
    if (village.x == 0 && why) *why = "the world has no village to visit";
    return village;
}

std::vector<StoredPerson> people_of_village(const PlayFolder& folder, const PlayerRecord& p) {
    std::vector<StoredPerson> people;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(read_whole_file(folder.file("ARI/ARI.CRS"), bytes));
    std::vector<CreatureRecord> file(bytes.size() / sizeof(CreatureRecord));
    std::memcpy(file.data(), bytes.data(), file.size() * sizeof(CreatureRecord));
    install_folder[0] = 0;
    copy_text(character_name, "ARI");
    zoom_index_invalidate();
    const bool stored = zoom_load_stored(p.zoom_origin_x, p.zoom_origin_y) == 1;
    EXPECT_TRUE(stored) << "the village's map is not in the store";
    for (int i = 0; stored && i < ZOOM_OBJECTS; ++i) {
        const MapObject& o = zoom_work.objects[i];
        // References count from 1000: 1003 is record 3 of the file. The bounds check keeps a
        // reference beyond the file from being read.
        if (o.TYPE != MK_CREATURE || o.DATA < 1000 || size_t(o.DATA - 1000) >= file.size()) continue;
        const CreatureRecord& c = file[size_t(o.DATA - 1000)];
        if (c.cre_class != CRE_CLASS_HUMAN) continue;
        people.push_back({CELL_FIRST + o.x, CELL_FIRST + o.y, o.DATA, c.lauma, c.sotu});
    }
    zoom_index_invalidate();
    character_name[0] = 0;
    return people;
}

std::string walk_towards(int facing, int dx, int dy, int skew, int steps) {
    int want = 0;
    for (int f = 0; f < 8; ++f)
        if (kFacingDx[f] == (dx > 0) - (dx < 0) && kFacingDy[f] == (dy > 0) - (dy < 0)) want = f;
    // Adding 8 keeps the remainder from going negative for a skew down to -8. With dx and dy both
    // 0, no facing matched and east stands.
    want = (want + skew + 8) % 8;
    const int turn = (want - facing + 8) % 8;
    std::string keys;
    // Takes the shorter way round: from facing 1 to 6 turn is 5, so three rights; a half turn goes
    // left.
    for (int i = 0; i < (turn <= 4 ? turn : 8 - turn); ++i) keys += turn <= 4 ? "[LEFT]\n" : "[RIGHT]\n";
    for (int i = 0; i < steps; ++i) keys += "[UP]\n";
    return keys;
}
