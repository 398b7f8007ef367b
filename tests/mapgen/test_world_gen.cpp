// World generation: properties of generated worlds over fixed seeds, the
// files written, determinism, and the world picture colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "mapgen/world_gen.h"
#include "maps/map_layers.h"
#include "maps/regions.h"
#include "maps/world_files.h"
#include "play_folder.h"
#include "shell/game_loop.h"
#include "base/platform.h"

namespace {

// Reads the live terrain_layer, not the copy in a Generated, so a test must first call world_for
// or a generator to fill the layer.
uint8_t code_at(int x, int y) { return terrain_layer[map_index(x, y)]; }

// Any of the three codes counts as a site here, while the road test below accepts 239 alone.
bool is_site(int c) { return c == 210 || c == 211 || c == 239; }

// One generated world per seed, kept for all the property checks.
struct Generated {
    // Copies of the global arrays, since other tests in the same process overwrite the globals.
    std::vector<uint8_t> terrain;
    std::vector<uint8_t> cultures;
    WorldGenFacts facts;
};

// Leaves terrain_layer and culture_grid holding the world of the seed, whether it is generated now
// or fetched from the cache. A cached world brings back those two arrays only: world_facts keeps
// what the last generation left, so callers must read the facts from the returned reference.
const Generated& world_for(uint32_t seed) {
    // Map nodes stay where they are when others are inserted, so a reference for one seed remains
    // valid after a call for another.
    static std::map<uint32_t, Generated> worlds;
    auto it = worlds.find(seed);
    if (it != worlds.end()) {
        std::memcpy(terrain_layer, it->second.terrain.data(), MAP_CELLS);
        std::memcpy(culture_grid, it->second.cultures.data(), CULTURE_CELLS);
        return it->second;
    }
    seed_random(seed);
    // EXPECT and not ASSERT, because the fatal macros return without a value and this function
    // must return one.
    EXPECT_FALSE(generate_world());
    Generated g;
    g.terrain.assign(terrain_layer, terrain_layer + MAP_CELLS);
    g.cultures.assign(culture_grid, culture_grid + CULTURE_CELLS);
    g.facts = world_facts;
    return worlds[seed] = std::move(g);
}

class WorldProperties : public ::testing::TestWithParam<uint32_t> {};

TEST_P(WorldProperties, SeaLiesAlongTheWestNorthAndSouthEdges) {
    world_for(GetParam());
    // A fatal check, so a broken edge stops at its first cell and does not report thousands.
    for (int y = 0; y < WORLD_H; ++y) ASSERT_EQ(code_at(0, y), 180) << "row " << y;
    for (int x = 0; x < WORLD_W; ++x) {
        ASSERT_EQ(code_at(x, 0), 180) << "column " << x;
        ASSERT_EQ(code_at(x, WORLD_H - 1), 180) << "column " << x;
    }
    // The sea reaches some way in from the west, and the east is land.
    int west_sea = 0, east_land = 0;
    for (int y = 200; y < 1800; ++y) {
        if (code_at(40, y) == 180 || code_at(40, y) == 181) ++west_sea;
        const int c = code_at(3000, y);
        if (c != 180 && c != 181) ++east_land;
    }
    // Of the 1600 rows from 200 to 1799, at least 1401 must be sea at column 40, which leaves room
    // for up to 199 rows where land comes closer.
    EXPECT_GT(west_sea, 1400);
    EXPECT_GT(east_land, 1400);
}

TEST_P(WorldProperties, EveryCellHasACodeOfTheGeneratedSet) {
    world_for(GetParam());
    static const int allowed[] = {3,   15,  16,  46,  47,  60,  91,  93,  94,  176, 177, 178, 180, 181,
                                  182, 183, 210, 211, 228, 233, 235, 236, 237, 238, 239, 247, 250, 251};
    // A cell code is a uint8_t, so 256 entries cover every possible index and each cell costs one
    // lookup.
    bool ok[256] = {};
    for (int c : allowed) ok[c] = true;
    std::map<int, long> counts;
    for (int y = 0; y < WORLD_H; ++y) {
        for (int x = 0; x < WORLD_W; ++x) {
            const int c = code_at(x, y);
            ASSERT_TRUE(ok[c]) << "code " << c << " at " << x << "," << y;
            ++counts[c];
        }
    }
    // The floors mostly apply to sums, so one code of a kind may be rare or absent: 1001 cells of
    // 94 and none of 91 still pass. Indexing counts with an unseen code gives zero.
    EXPECT_GT(counts[91] + counts[94], 1000) << "fells";
    EXPECT_GT(counts[182] + counts[183] + counts[247], 10000) << "lakes";
    EXPECT_GT(counts[233] + counts[236], 1000) << "mires";
    EXPECT_GT(counts[235] + counts[15] + counts[238] + counts[3], 500000) << "forests";
    EXPECT_GT(counts[176] + counts[177] + counts[178], 1000) << "rivers";
    EXPECT_GT(counts[46], 0) << "roads";
}

TEST_P(WorldProperties, TheEastHasFells) {
    world_for(GetParam());
    long fells = 0;
    for (int y = 0; y < WORLD_H; ++y) {
        // Only columns from 2048 on are counted, so fells farther west cannot make up for a bare
        // east.
        for (int x = 2048; x < WORLD_W; ++x) {
            const int c = code_at(x, y);
            if (c == 91 || c == 94) ++fells;
        }
    }
    EXPECT_GT(fells, 1000);
}

TEST_P(WorldProperties, RiversRunFromTheSeaInland) {
    // The facts come from the kept copy, since world_facts may belong to another seed once the
    // world is served from the cache.
    const Generated& g = world_for(GetParam());
    int drawn = 0;
    for (const WorldRiver& r : g.facts.rivers) {
        if (!r.drawn) continue;
        ++drawn;
        const int source = code_at(r.source_x, r.source_y);
        EXPECT_TRUE(source == 180 || source == 181) << "source " << r.source_x << "," << r.source_y;
        EXPECT_GT(r.cells, 20);
        // It ends inland: on land, in a river or in its lake, not at sea.
        const int end = code_at(r.end_x, r.end_y);
        EXPECT_FALSE(end == 180 || end == 181) << "river from " << r.source_x << "," << r.source_y;
    }
    // Rivers not drawn are skipped above without a failure; this count is what catches them.
    EXPECT_EQ(drawn, WORLD_RIVERS);
}

TEST_P(WorldProperties, EveryPlacedCultureHasASiteInItsOwnBlocks) {
    const Generated& g = world_for(GetParam());
    bool has_site[14] = {};
    for (int y = 0; y < WORLD_H; ++y) {
        for (int x = 0; x < WORLD_W; ++x) {
            // The culture is looked up in the grid as it ends up, so where a later culture has
            // taken over a block, the site counts for the later one.
            if (is_site(code_at(x, y))) has_site[world_culture_at(x, y)] = true;
        }
    }
    // Codes 10 and 12 are left out of the list, so nothing is demanded of them.
    for (int c : {13, 9, 7, 8, 0, 2, 3, 4, 6, 5, 1, 11}) {
        // Two separate checks: the generator's own tally here, and below it a site actually found
        // on the finished map.
        EXPECT_GT(g.facts.sites[c], 0) << "culture " << c;
        EXPECT_TRUE(has_site[c]) << "culture " << c;
    }
}

TEST_P(WorldProperties, RoadsLeadFromSitesOfOneCulture) {
    world_for(GetParam());
    // Every road cell lies on a line between two sites of one culture: a
    // site of that culture lies within 31 columns west or east of it.
    long roads = 0, stray = 0;
    for (int y = 0; y < WORLD_H; ++y) {
        for (int x = 0; x < WORLD_W; ++x) {
            if (code_at(x, y) != 46) continue;
            ++roads;
            const int culture = world_culture_at(x, y);
            bool found = false;
            // The window is 49 rows by 63 columns around the road cell, and found in both loop
            // conditions ends the search at the first matching site.
            for (int dy = -24; dy <= 24 && !found; ++dy) {
                for (int dx = -31; dx <= 31 && !found; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    // The bounds test must come first, as the window reaches past the world for
                    // cells near its edge and code_at does no check of its own.
                    if (in_world_grid(sx, sy) && code_at(sx, sy) == 239 &&
                        world_culture_at(sx, sy) == culture) {
                        found = true;
                    }
                }
            }
            if (!found) ++stray;
        }
    }
    EXPECT_GT(roads, 0);
    // Culture blocks of a later culture may cover a road's end; allow a few.
    EXPECT_LE(stray * 10, roads);
}

TEST_P(WorldProperties, CultureGridPassesTheLoadCheck) {
    world_for(GetParam());
    int zeros = 0;
    for (uint8_t b : culture_grid) {
        ASSERT_LT(b, CULTURE_CODES);
        if (b == 0) ++zeros;
    }
    EXPECT_LE(zeros, CULTURE_MAX_ZEROS);
}

// Every WorldProperties test runs once for each of these seeds; within one process the cache
// spares generating the same world again.
INSTANTIATE_TEST_SUITE_P(Seeds, WorldProperties, ::testing::Values(7u, 1234u, 424242u));

TEST(WorldGeneration, SameSeedGivesTheSameWorld) {
    const Generated& a = world_for(7u);
    std::vector<uint8_t> first = a.terrain;
    // Generates directly, because a second world_for(7u) would only copy the cached world back and
    // the comparison would prove nothing.
    seed_random(7u);
    ASSERT_FALSE(generate_world());
    EXPECT_EQ(0, std::memcmp(first.data(), terrain_layer, MAP_CELLS));
    EXPECT_EQ(0, std::memcmp(a.cultures.data(), culture_grid, CULTURE_CELLS));
    const Generated& b = world_for(1234u);
    // Guards against a generator that ignores its seed, which would pass the checks above.
    EXPECT_NE(0, std::memcmp(first.data(), b.terrain.data(), MAP_CELLS));
}

TEST(WorldGeneration, SavedFilesHaveTheirSizesAndLoadBack) {
    PlayFolder play(false);
    world_for(1234u);
    // Taken before the save, because the globals are cleared further down to test the loading.
    std::vector<uint8_t> terrain(terrain_layer, terrain_layer + MAP_CELLS);
    std::vector<uint8_t> cultures(culture_grid, culture_grid + CULTURE_CELLS);

    copy_text(install_folder, "");
    copy_text(character_name, "");
    EXPECT_FALSE(save_generated_world());
    // A refused save must also leave no file behind, not merely return false.
    EXPECT_FALSE(path_exists("WORLD.DAT"));

    copy_text(character_name, "Newcomer");
    ASSERT_TRUE(make_folder("Newcomer"));
    ASSERT_TRUE(save_generated_world());
    EXPECT_EQ(file_size("Newcomer/WORLD.DAT"), WORLD_FILE_SIZE);
    EXPECT_EQ(file_size("Newcomer/kulttuuri.dat"), CULTURE_FILE_SIZE);
    EXPECT_EQ(file_size("Newcomer/names.dat"), REGION_NAMES_FILE_SIZE);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(read_whole_file("Newcomer/WORLD.DAT", bytes));
    // The file holds more columns and rows than the world; the first column and the first row past
    // it must be zero.
    for (int y = 0; y < MAP_ROWS; ++y) ASSERT_EQ(bytes[map_index(WORLD_W, y)], 0) << "row " << y;
    for (int x = 0; x < MAP_STRIDE; ++x) ASSERT_EQ(bytes[map_index(x, WORLD_H)], 0) << "column " << x;
    for (int y = 0; y < WORLD_H; ++y) {
        // Compared row by row over WORLD_W cells only, so the padding beyond the world is left
        // out.
        ASSERT_EQ(0, std::memcmp(&bytes[map_index(0, y)], &terrain[map_index(0, y)], WORLD_W)) << y;
    }

    // Cleared first, so that a match can come only from the load and not from what was still in
    // memory.
    std::memset(culture_grid, 0, CULTURE_CELLS);
    EXPECT_EQ(load_culture_grid(), 1);
    EXPECT_EQ(0, std::memcmp(culture_grid, cultures.data(), CULTURE_CELLS));

    std::memset(terrain_layer, 0, MAP_CELLS);
    load_world_files();
    // Measured against the bytes of the file, so here the padding has to match too.
    EXPECT_EQ(0, std::memcmp(terrain_layer, bytes.data(), MAP_CELLS));

    const std::vector<uint16_t> codes(region_name_codes, region_name_codes + CULTURE_CELLS);
    // Every code becomes 0xFFFF, so a load that fills in nothing does not pass for a good one.
    std::memset(region_name_codes, 0xFF, sizeof region_name_codes);
    ASSERT_TRUE(load_region_names());
    EXPECT_TRUE(std::equal(codes.begin(), codes.end(), region_name_codes));
    copy_text(character_name, "");
}

// Twenty seeds, in four groups that run side by side: every world has all
// ten rivers, its high fells lie towards the east (the eastmost of six
// bands of columns holds more fell cells than any other), and the progress
// bar ends full.
class WorldsOverSeeds : public ::testing::TestWithParam<int> {};

TEST_P(WorldsOverSeeds, TenRiversFellsInTheEastAndAFullProgressBar) {
    constexpr int kBands = 6;
    // Band indices stay below kBands only if WORLD_W divides evenly by kBands; with a remainder
    // the last columns would index past the end of fells.
    constexpr int kBandWidth = WORLD_W / kBands;
    // Each group takes five seeds of its own: parameter 0 covers 100 to 104 and parameter 3 covers
    // 115 to 119.
    for (uint32_t seed = 100u + 5u * uint32_t(GetParam()), last = seed + 5u; seed < last; ++seed) {
        seed_random(seed);
        ASSERT_FALSE(generate_world());
        // The step counter finishes one past the last step.
        EXPECT_EQ(world_progress_step, WORLD_PROGRESS_STEPS + 1) << "seed " << seed;
        EXPECT_EQ(world_progress_percent, 100) << "seed " << seed;
        // world_facts can be read directly here, because the world was generated just above and
        // not taken from the cache.
        for (int i = 0; i < WORLD_RIVERS; ++i) {
            const WorldRiver& r = world_facts.rivers[i];
            EXPECT_EQ(r.drawn, 1) << "seed " << seed << " river " << i;
            EXPECT_GT(r.cells, 20) << "seed " << seed << " river " << i;
            const int end = code_at(r.end_x, r.end_y);
            EXPECT_FALSE(end == 180 || end == 181) << "seed " << seed << " river " << i;
        }
        long fells[kBands] = {};
        for (int y = 0; y < WORLD_H; ++y) {
            for (int x = 0; x < WORLD_W; ++x) {
                const int c = code_at(x, y);
                if (c == 91 || c == 94) ++fells[x / kBandWidth];
            }
        }
        for (int band = 0; band < kBands - 1; ++band)
            EXPECT_GT(fells[kBands - 1], fells[band]) << "seed " << seed << " band " << band;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, WorldsOverSeeds, ::testing::Range(0, 4));

// The coast as seen from the south edge: the row of the first cell that is
// not sea going north up the column.
int south_coast_row(int x) {
    // Rows grow southwards, so a smaller result means a deeper inlet. The test on y ends the walk
    // at row 0 in a column that is all sea.
    int y = WORLD_H - 1;
    while (y > 0 && (code_at(x, y) == 180 || code_at(x, y) == 181)) --y;
    return y;
}

// Worlds differ in outline: over twenty seeds the deepest southern inlet
// lies at columns spread over 384 or more, and in the median world the
// south coast between columns 1024 and 1856 wanders with a standard
// deviation of 64 rows or more (a straight coast has next to none).
TEST(WorldGeneration, CoastsDifferFromWorldToWorld) {
    std::vector<double> deviations;
    int west_inlet = WORLD_W, east_inlet = 0;
    for (uint32_t seed = 100; seed < 120; ++seed) {
        seed_random(seed);
        // Only the coastline is made, which leaves an unfinished world in the layer; later tests
        // must fill it again before reading it.
        ASSERT_FALSE(generate_coastline());
        double sum = 0, squares = 0;
        int n = 0;
        for (int x = 1024; x <= 1856; ++x) {
            const double row = south_coast_row(x);
            sum += row;
            squares += row * row;
            ++n;
        }
        const double mean = sum / n;
        // The variance is the mean of the squares less the square of the mean: rows 1900 and 2000
        // give 3805000 - 3802500 = 2500, a deviation of 50. The max keeps a rounding error below
        // zero from turning the root into NaN.
        deviations.push_back(std::sqrt(std::max(0.0, squares / n - mean * mean)));
        int deepest = 1024;
        // The strict comparison keeps the westmost column when several are equally deep.
        for (int x = 1024; x < 3008; ++x)
            if (south_coast_row(x) < south_coast_row(deepest)) deepest = x;
        west_inlet = std::min(west_inlet, deepest);
        east_inlet = std::max(east_inlet, deepest);
    }
    std::sort(deviations.begin(), deviations.end());
    // With twenty sorted values this is index 9, the lower of the two middle ones, so at least
    // eleven worlds must reach 64.
    EXPECT_GE(deviations[deviations.size() / 2 - 1], 64.0);
    EXPECT_GE(east_inlet - west_inlet, 384);
}

TEST(WorldGeneration, CultureInTheSeaGivesUp) {
    std::memset(terrain_layer, 180, MAP_CELLS);
    std::memset(culture_grid, 10, CULTURE_CELLS);
    seed_random(5);
    // place_culture takes the row before the column, while world_culture_at takes x first: this
    // centre is column 1500, row 1000. With no land anywhere it must place nothing and leave the
    // grid as it was.
    EXPECT_EQ(place_culture(1000, 1500, 200, 30, 4), 0);
    for (uint8_t b : culture_grid) ASSERT_EQ(b, 10);
    // One island: sites go only there, and their blocks get the culture.
    for (int y = 990; y < 1010; ++y) {
        // Land of 20 by 20 cells around the centre, of code 235, which fit_site_code accepts.
        for (int x = 1490; x < 1510; ++x) terrain_layer[map_index(x, y)] = 235;
    }
    const int placed = place_culture(1000, 1500, 12, 5, 4);
    EXPECT_GT(placed, 0);
    EXPECT_EQ(world_culture_at(1500, 1000), 4);
    // The culture spreads past the island into the sea: 40 cells off in both directions has it, 80
    // columns off still has the old 10.
    EXPECT_EQ(world_culture_at(1500 + 40, 1000 + 40), 4);
    EXPECT_EQ(world_culture_at(1500 + 80, 1000), 10);
    for (int y = 0; y < WORLD_H; ++y) {
        for (int x = 0; x < WORLD_W; ++x) {
            const int c = code_at(x, y);
            if (is_site(c)) {
                ASSERT_TRUE(x >= 1490 && x < 1510 && y >= 990 && y < 1010) << x << "," << y;
            }
        }
    }
}

TEST(WorldGeneration, FitCellsForSettlements) {
    // Codes of one kind can differ: 177 and 178 are refused but 176 is fit, and 239 is refused but
    // 210 and 211 are fit.
    for (int code : {60, 91, 93, 94, 177, 178, 180, 181, 182, 183, 233, 239, 247}) {
        EXPECT_FALSE(fit_site_code(code)) << code;
    }
    for (int code : {0, 3, 15, 16, 46, 47, 176, 210, 211, 235, 236, 238, 250, 251}) {
        EXPECT_TRUE(fit_site_code(code)) << code;
    }
}

TEST(WorldGeneration, WorldPictureColours) {
    struct Case {
        int code;
        WorldColour colour;
    };
    // The last three codes, 0, 32 and 255, must come out black.
    const Case cases[] = {{3, {0, 60, 0}},     {46, {8, 8, 8}},      {94, {60, 60, 60}},
                          {176, {45, 45, 60}}, {180, {2, 5, 50}},    {210, {63, 0, 63}},
                          {239, {63, 0, 0}},   {251, {63, 63, 32}},  {250, {0, 0, 50}},
                          {0, {0, 0, 0}},      {32, {0, 0, 0}},      {255, {0, 0, 0}}};
    for (const Case& c : cases) {
        const WorldColour got = world_map_rgb(c.code);
        EXPECT_EQ(got.r, c.colour.r) << c.code;
        EXPECT_EQ(got.g, c.colour.g) << c.code;
        EXPECT_EQ(got.b, c.colour.b) << c.code;
    }
}

}  // namespace
