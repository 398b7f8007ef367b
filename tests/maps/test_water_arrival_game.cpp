// Coming to a stream from the world map, through the real program: the
// shared new character is put on the world map on a land cell with a stream
// east of it, facing it. The step onto the water is refused, ENTER zooms in,
// and the player stands on land with the water straight ahead within the
// map view's reach, as the arrival's words about the water ahead say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/platform.h"
#include "base/text_ring.h"
#include "game/player.h"
#include "maps/local_store.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "objects/map_object_table.h"
#include "support/created_character.h"
#include "support/play_folder.h"

namespace {

// Intro pages, LOAD SAVED CHARACTER, the only character (on the world map);
// a step east onto the water, ENTER to zoom in, a look; save and quit.
constexpr const char* kToTheWaterKeys =
    "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n"
    "[UP]\n[ENTER]\n{shot arrived_by_the_water}\n"
    "[Q]\n[y]\n[y]\n[SPACE]\n";

// What the map view shows ahead of the player.
constexpr int VIEW_REACH_AHEAD = 12;

bool stream(int code) { return code == 176 || code == 177 || code == 178; }

// A cell whose arrival takes the look ahead: plain land, no place with an
// arrival of its own (settlements, camp, cave, mountains, the old forest,
// the frozen lake).
bool plain_land(int code) {
    switch (code) {
    case 30: case 60: case 86: case 94: case 210: case 211: case 235: case 238: case 239: case 246: return false;
    default: return (terrain_flags_of(code) & TF_WATER) == 0;
    }
}

// The land cells with a stream east of them, nearest to (x, y) first.
std::vector<std::pair<int, int>> cells_with_a_stream_east(const std::vector<uint8_t>& world, int x, int y) {
    std::vector<std::pair<long, std::pair<int, int>>> found;
    for (int wy = 8; wy < WORLD_H - 8; ++wy)
        for (int wx = 8; wx < WORLD_W - 8; ++wx) {
            const size_t at = map_index(wx, wy);
            if (!stream(world[at + 1]) || !plain_land(world[at])) continue;
            found.push_back({long(wx - x) * (wx - x) + long(wy - y) * (wy - y), {wx, wy}});
        }
    std::sort(found.begin(), found.end());
    std::vector<std::pair<int, int>> cells;
    for (const auto& f : found) cells.push_back(f.second);
    return cells;
}

// The terrain of the saved local maps at a square of the area around the
// record's origin; -1 where no stored map holds it.
struct StoredArea {
    std::vector<uint8_t> index, maps;
    int origin_x = 0, origin_y = 0;
    int terrain(int x, int y) const {
        const int bx = map_block_of(x), by = map_block_of(y);
        if (bx == MAP_NO_BLOCK || by == MAP_NO_BLOCK) return -1;
        const int wx = origin_x + bx, wy = origin_y + by;
        for (size_t n = 1; (n + 1) * sizeof(ZoomIndexEntry) <= index.size(); ++n) {
            ZoomIndexEntry e;
            std::memcpy(&e, &index[n * sizeof e], sizeof e);
            if (e.world_x != wx || e.world_y != wy || (n + 1) * sizeof(ZoomMap) > maps.size()) continue;
            const int lx = (x - MAP_BLOCK_FIRST) % MAP_BLOCK_SIDE, ly = (y - MAP_BLOCK_FIRST) % MAP_BLOCK_SIDE;
            return maps[n * sizeof(ZoomMap) + offsetof(ZoomMap, terrain) + size_t(ly) * 64 + size_t(lx)];
        }
        return -1;
    }
};

// The sixth nearest such cell of the created world: there the shore lies
// far inside the stream's cell, 26 squares past where the direction of
// travel alone set the player down.
constexpr int kStreamCell = 5;

TEST(WaterArrivalGame, ZoomingInTowardAStreamBringsItsWaterInSightAhead) {
    PlayFolder folder;
    init_terrain_types_for_date(6, 1);
    int cell_x = -1, cell_y = -1;
    std::string why;
    ASSERT_TRUE(copy_created_character_changed(
        folder,
        [&](PlayerRecord& r) {
            stays_where_made(r);
            std::vector<uint8_t> world;
            if (!read_whole_file(folder.file("ARI/WORLD.DAT"), world) || world.size() != size_t(MAP_CELLS)) return;
            const auto cells = cells_with_a_stream_east(world, r.x, r.y);
            if (int(cells.size()) <= kStreamCell) return;
            cell_x = cells[size_t(kStreamCell)].first;
            cell_y = cells[size_t(kStreamCell)].second;
            copy_text(r.map_name, "BIGMAP");
            r.x = cell_x;
            r.y = cell_y;
            r.facing = 0;  // east, toward the water
            r.travel_mode = 1;
        },
        &why))
        << why;
    ASSERT_GE(cell_x, 0) << "too few land cells beside a stream in the created world";
    ASSERT_TRUE(idle_animation_off(folder));
    ASSERT_TRUE(make_folder(folder.file("shots")));
    folder.write("keys.txt", kToTheWaterKeys);
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCREENSHOT='" + folder.file("shots") + "'"),
              0)
        << folder.read("game_stderr.txt");

    const std::string log = folder.read("ARI/msglog.txt");
    const size_t refused = log.find("The water is deep here.");
    ASSERT_NE(refused, std::string::npos) << log;
    const size_t arrival = log.find("Zooming in", refused);
    ASSERT_NE(arrival, std::string::npos) << log;
    bool named = false;
    for (const char* words : {"By this lake, where", "You hear the river flowing peacefully ahead", "By the ford ahead",
                              "The sound of the surging rapids ahead"})
        named = named || log.find(words, arrival) != std::string::npos;
    EXPECT_TRUE(named) << "the arrival names the water ahead:\n" << log;

    PlayerRecord saved;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), saved));
    ASSERT_STREQ(saved.map_name, "ZOOMMAP");
    EXPECT_EQ(saved.zoom_origin_x, cell_x);
    EXPECT_EQ(saved.zoom_origin_y, cell_y);
    EXPECT_EQ(saved.facing, 0);
    StoredArea area;
    ASSERT_TRUE(read_whole_file(folder.file("ARI/ZOOMINDEX.DAT"), area.index));
    ASSERT_TRUE(read_whole_file(folder.file("ARI/ZOOMMAPS.DAT"), area.maps));
    area.origin_x = saved.zoom_origin_x;
    area.origin_y = saved.zoom_origin_y;

    // On land, with the first water straight ahead within the view's reach.
    const int here = area.terrain(saved.x, saved.y);
    ASSERT_GE(here, 0);
    EXPECT_EQ(terrain_flags_of(here) & TF_WATER, 0u) << "stands on " << here;
    int water = 0;
    for (int k = 1; k <= 2 * MAP_BLOCK_SIDE && !water; ++k) {
        const int code = area.terrain(saved.x + k, saved.y);
        if (code < 0) break;
        if (terrain_flags_of(code) & TF_WATER) water = k;
    }
    EXPECT_GT(water, 0) << "no water east of " << saved.x << "," << saved.y;
    EXPECT_LE(water, VIEW_REACH_AHEAD) << "from " << saved.x << "," << saved.y;
    // The arrival by the direction of travel alone (25 squares east of the
    // cell's middle) left the water beyond the view: this cell shows what
    // was mended. (Another created world needs another cell here.)
    int from_the_middle = 0;
    for (int k = 1; k <= 2 * MAP_BLOCK_SIDE && !from_the_middle; ++k) {
        const int code = area.terrain(257 + k, 232);
        if (code < 0) break;
        if (terrain_flags_of(code) & TF_WATER) from_the_middle = k;
    }
    EXPECT_GT(from_the_middle, VIEW_REACH_AHEAD);
}

}  // namespace
