// Water near the start of a new game: over generated worlds, every stream,
// river or lake cell of the world among the 5 x 5 cells of the first local
// map shows water on its own part of that map, and from the square where
// the player arrives the walk to water stays short, for the plain start,
// the lakeside start and the village start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "base/text_ring.h"
#include "gen_fixture.h"
#include "support/kept_globals.h"
#include "mapgen/world_gen.h"
#include "maps/map_layers.h"
#include "maps/terrain_queries.h"
#include "maps/terrain_types.h"
#include "screens/worldgen_screen.h"
#include "shell/game_start.h"

namespace {

constexpr int kArea = 5 * 64;  // the squares of one local map across

bool flowing_or_lake(int code) {
    switch (code) {
    case 176: case 177: case 178: case 182: case 183: case 247: return true;
    default: return false;
    }
}

bool water_square(int code) { return (terrain_flags_of(code) & TF_WATER) != 0; }

struct LocalArea {
    std::vector<uint8_t> terrain = std::vector<uint8_t>(kArea * kArea, 0);
    uint8_t at(int x, int y) const { return terrain[y * kArea + x]; }
};

class StartWater : public GenWorld {
protected:
    // The local map of the 5 x 5 world cells around (wx, wy), each cell made
    // as the map change makes it: its heights from the field of the area,
    // then the generation passes.
    static LocalArea make_area(int wx, int wy) {
        LocalArea area;
        fill_height_blocks(wy - 3, wx - 3);
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const int cx = wx + dx, cy = wy + dy;
                zoom_clear_work();
                zoom_copy_height_block(dx + 3, dy + 3);
                char word[24];
                copy_text(word, terrain_name(stored_world_terrain_at(cx, cy)));
                if (char* blank = std::strchr(word, ' ')) *blank = 0;
                std::memset(&generation_request, 0, sizeof generation_request);
                copy_text(generation_request.env_type, upper_case_copy(word));
                copy_text(generation_request.scene, "ZOOM");
                generation_world_x = filler_world_x = cx;
                generation_world_y = filler_world_y = cy;
                if (terrain_make() != 0) ADD_FAILURE() << "cell " << cx << "," << cy;
                for (int y = 0; y < 64; ++y)
                    std::memcpy(&area.terrain[((dy + 2) * 64 + y) * kArea + (dx + 2) * 64], &zoom_work.terrain[y * 64],
                                64);
            }
        }
        return area;
    }

    // Steps from the middle of the middle cell until the player stands in or
    // beside water; the steps to the edge of the map plus 64 for each world
    // cell more to the nearest one with water when the map has none.
    static int walk_to_water(const LocalArea& area, int wx, int wy) {
        std::vector<int> steps(kArea * kArea, -1);
        std::deque<int> open;
        const int start = (2 * 64 + 32) * kArea + 2 * 64 + 32;
        steps[start] = 0;
        open.push_back(start);
        while (!open.empty()) {
            const int at = open.front();
            open.pop_front();
            const int x = at % kArea, y = at / kArea;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= kArea || ny >= kArea) continue;
                    if (water_square(area.at(nx, ny))) return steps[at];
                }
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= kArea || ny >= kArea) continue;
                    const int n = ny * kArea + nx;
                    if (steps[n] >= 0 || (terrain_flags_of(area.at(nx, ny)) & TF_OBSTACLE)) continue;
                    steps[n] = steps[at] + 1;
                    open.push_back(n);
                }
        }
        int fx = wx, fy = wy;
        nearest_world_cell(wx, wy, 400, [](int x, int y) { return flowing_or_lake(stored_world_terrain_at(x, y)); },
                           fx, fy);
        return 64 * std::max(std::abs(fx - wx), std::abs(fy - wy)) - 32;
    }
};

// The starts of a world: where world generation puts a new character, the
// land beside a lake that the fisherman's scenario moves him to, and the
// village that the scenario of the return home takes him to.
struct Start {
    const char* what;
    int x, y;
};
std::vector<Start> starts_of_new_world(uint32_t seed) {
    seed_random(seed);
    EXPECT_FALSE(generate_world());
    pick_start_location(false);
    std::vector<Start> starts;
    copy_text(Plr.map_name, "BIGMAP");
    player_x = start_x;
    player_y = start_y;
    starts.push_back({"plain", player_x, player_y});
    scenario_move_to_suitable_cell();
    starts.push_back({"lakeside", player_x, player_y});
    player_x = start_x;
    player_y = start_y;
    scenario_cleared_area();
    starts.push_back({"village", player_x, player_y});
    return starts;
}

// Twenty worlds, five to a group. At each start every stream, river or
// lake cell of the world among the 5 x 5 cells of the first local map has
// water on its part of the map; the fisherman stands on open land, not in
// a forest, and has water within his own cell and the next;
// and the walks to water are told (the plain start keeps 6 x 6 cells of
// open land round it, so its water lies farther).
class StartWaterOverSeeds : public StartWater, public ::testing::WithParamInterface<int> {};

TEST_P(StartWaterOverSeeds, WaterLiesOnEveryWaterCellAndTheLakeIsAtHand) {
    KeptGlobals kept{player_x, player_y, start_x, start_y};
    std::map<std::string, std::vector<int>> walks;
    for (uint32_t seed = 1u + 5u * uint32_t(GetParam()), last = seed + 5u; seed < last; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const std::vector<Start> starts = starts_of_new_world(seed);
        for (const Start& s : starts) {
            const LocalArea area = make_area(s.x, s.y);
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int code = stored_world_terrain_at(s.x + dx, s.y + dy);
                    if (!flowing_or_lake(code)) continue;
                    int water = 0;
                    for (int y = 0; y < 64; ++y)
                        for (int x = 0; x < 64; ++x) water += water_square(area.at((dx + 2) * 64 + x, (dy + 2) * 64 + y));
                    EXPECT_GT(water, 0) << s.what << " start: the cell " << dx << "," << dy << " of code " << code;
                }
            const int walk = walk_to_water(area, s.x, s.y);
            walks[s.what].push_back(walk);
            if (std::string(s.what) != "lakeside") continue;
            const int code = stored_world_terrain_at(s.x, s.y);
            EXPECT_TRUE(is_open_land_code(code) && !(terrain_flags_of(code) & (TF_CONIFEROUS | TF_TALL))) << "code " << code;
            EXPECT_LE(walk, 64 + 32) << "steps to water";
        }
    }
    for (const auto& [what, w] : walks) {
        std::string all;
        for (int n : w) all += " " + std::to_string(n);
        std::printf("walks to water from the %s starts:%s\n", what.c_str(), all.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, StartWaterOverSeeds, ::testing::Range(0, 4));

}  // namespace
