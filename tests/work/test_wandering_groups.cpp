// Wandering groups on the world map: the camp chance by the place, how
// often the wandering people settle where everything allows it (and never
// where the chance is none, another camp is near or the land is not
// theirs), spent marks that expire, the ten-minute gate that holds across
// the hour, the squares a group never steps onto, tracks wiped away, water
// for the swimmers only, and a camp that survives the save and the load of
// the world.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/platform.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "maps/world_files.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/track_index.h"
#include "support/fixture_world.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "work/wandering_groups.h"

namespace {

constexpr int WANDER_GROUND = 250, NEVER = 233, WANDER_WATER = 247, FORD = 176;
constexpr int WANDER_NOW = 50000;

struct Wanderers : ::testing::Test {
    PlayFolder folder{false};
    FixtureWorld world;
    PlayerRecord kept_player = Plr;
    KeptGlobals kept{player_x, player_y};
    void SetUp() override {
        world = make_fixture_world("W");
        init_terrain_types_for_date(6, 1);
        load_world_files();
        load_culture_grid();
        reset_map_object_table();
        rebuild_track_index();
        copy_text(Plr.map_name, "BIGMAP");
        Plr.total_minutes = WANDER_NOW;
        seed_random(11);
    }
    void TearDown() override {
        reset_map_object_table();
        rebuild_track_index();
        Plr = kept_player;
        // The world goes as it came: the other tests find empty layers.
        std::memset(terrain_layer, 0, MAP_CELLS);
        std::memset(stored_world_terrain, 0, MAP_CELLS);
        std::memset(stored_world_remembered, 0, MAP_CELLS);
        std::memset(remembered_layer, 0, MAP_CELLS);
        std::memset(culture_grid, 0, sizeof culture_grid);
        std::memset(world_data_copy, 0, sizeof world_data_copy);
    }
    // Open ground in both layers of the world within r of (x, y), the
    // blocks of the wandering people's land under it.
    static void land(int x, int y, int r, int culture = WANDERERS_CULTURE) {
        for (int cy = y - r; cy <= y + r; ++cy)
            for (int cx = x - r; cx <= x + r; ++cx) set_stored_world_terrain(cx, cy, WANDER_GROUND);
        for (int cy = y - r; cy <= y + r; cy += 16)
            for (int cx = x - r; cx <= x + r; cx += 16) set_culture_at(cx, cy, culture);
    }
    // A group of the wandering people as the world's stocking makes one:
    // its creature's reference in DATA, the kind in ref.
    static int group_at(int x, int y, int32_t data = CRE_REF_BASE + 5, int16_t ref = MAP_REF_HUMAN_GROUP) {
        clear_staging_object();
        map_object_staging.TYPE = MK_WORLD_CREATURE;
        map_object_staging.x = uint16_t(x);
        map_object_staging.y = uint16_t(y);
        map_object_staging.DATA = data;
        map_object_staging.ref = ref;
        return insert_map_object(-1);
    }
    static int put(uint8_t kind, int x, int y, int32_t data) {
        clear_staging_object();
        map_object_staging.TYPE = kind;
        map_object_staging.x = uint16_t(x);
        map_object_staging.y = uint16_t(y);
        map_object_staging.DATA = data;
        map_object_staging.amount = 1;
        return insert_map_object(-1);
    }
    // One gated update after the gate's ten minutes.
    static void next_turn(int index) {
        Plr.total_minutes += 10;
        update_group_record(index);
    }
};

TEST_F(Wanderers, TheCampChanceGrowsTowardsTheNorthEast) {
    const struct {
        int x, y, percent;
    } cases[] = {
        {1400, 1000, 0}, {1401, 901, 5},  {1500, 1300, 10}, {1600, 1600, 15}, {1700, 1000, 10},
        {1800, 1251, 20}, {1601, 1501, 30}, {1900, 1000, 100}, {1900, 1300, 60}, {2000, 2000, 30},
        {2001, 1000, 60}, {2500, 1400, 80}, {2001, 1501, 100}, {1900, 900, 0},  {2500, 900, 0},
        {1300, 1000, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(camp_site_percent_at(c.x, c.y), c.percent) << c.x << "," << c.y;
}

// Each trial stands alone: the group where it was, no camp, the gate open.
// With the chance at 100 the group settles on one update in 50.
TEST_F(Wanderers, TheWanderingPeopleSettleOnceInFiftyUpdatesWhereEverythingAllows) {
    const struct {
        const char* what;
        int x, y;
        int culture;
        int trials;
        double least, most;  // the share of updates that settle
    } cases[] = {
        {"the north-east", 1900, 1000, WANDERERS_CULTURE, 20000, 0.017, 0.023},
        {"the west", 1300, 1000, WANDERERS_CULTURE, 20000, 0.0, 0.0},
        {"another people's land", 1900, 1000, 4, 5000, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        land(c.x, c.y, 130, c.culture);
        const int group = group_at(c.x, c.y);
        int settled = 0;
        for (int t = 0; t < c.trials; ++t) {
            Data[group].x = uint16_t(c.x);
            Data[group].y = uint16_t(c.y);
            Data[group].expire_minute = 0;
            update_group_record(group);
            if (stored_world_terrain_at(c.x, c.y) != CAMP_TERRAIN) continue;
            ++settled;
            EXPECT_EQ(terrain_at(c.x, c.y), CAMP_TERRAIN);
            EXPECT_EQ(world_culture_at(c.x, c.y), CAMP_CULTURE);
            set_stored_world_terrain(c.x, c.y, WANDER_GROUND);
            set_culture_at(c.x, c.y, c.culture);
        }
        const double share = double(settled) / c.trials;
        EXPECT_GE(share, c.least) << settled;
        EXPECT_LE(share, c.most) << settled;
        free_map_object(group);
    }
}

TEST_F(Wanderers, NoCampWithinOneHundredAndTwentyFiveCellsOfAnother) {
    land(1900, 1000, 130);
    set_stored_world_terrain(2020, 1000, CAMP_TERRAIN);
    // A group of the kind itself (not a creature of its own) is judged the same.
    const int group = group_at(1900, 1000, WANDERING_PEOPLE, 0);
    for (int t = 0; t < 2000; ++t) {
        Data[group].x = 1900;
        Data[group].y = 1000;
        Data[group].expire_minute = 0;
        update_group_record(group);
        ASSERT_EQ(stored_world_terrain_at(1900, 1000), WANDER_GROUND) << t;
    }
}

TEST_F(Wanderers, ASpentMarkGoesAfterAllOf1921Minutes) {
    for (const int age : {1920, 1921}) {
        const int mark = group_at(1000, 500);
        Data[mark].subkind = MAP_SUBKIND_SPENT_ENTRY;
        Data[mark].time_stamp = WANDER_NOW - age;
        update_group_record(mark);
        EXPECT_EQ(Data[mark].TYPE, age >= 1921 ? MK_FREED : MK_WORLD_CREATURE) << age;
        EXPECT_EQ(Data[mark].x, age >= 1921 ? 0 : 1000) << "a mark never wanders";
        free_map_object(mark);
    }
}

// The gate counts the minutes of the whole game: a step at 1:59 is not
// followed by another at 2:05.
TEST_F(Wanderers, AGroupStepsAtMostOnceInTenMinutesAcrossTheHour) {
    land(1000, 500, 20);
    const int group = group_at(1000, 500, 600, 0);
    Plr.total_minutes = 119;
    update_group_record(group);
    const int x = Data[group].x, y = Data[group].y;
    EXPECT_NE(x + y, 1500) << "the first update steps";
    EXPECT_EQ(Data[group].expire_minute, 119u);
    Plr.total_minutes = 125;
    update_group_record(group);
    EXPECT_EQ(Data[group].x + Data[group].y, x + y);
    Plr.total_minutes = 129;
    update_group_record(group);
    EXPECT_NE(Data[group].x * 10000 + Data[group].y, x * 10000 + y);
}

// Boxed in on all four sides, each by another thing that keeps it out.
TEST_F(Wanderers, ABoxedInGroupStaysAfterItsTenTries) {
    land(1000, 500, 20);
    const int hare = 600;
    const int group = group_at(1000, 500, hare, 0);
    put(MK_WORLD_CREATURE, 1000, 499, 610);  // another group
    put(MK_FIRE, 1000, 501, 0);
    put(MK_TRACK, 1001, 500, hare);  // its own kind's track
    set_stored_world_terrain(999, 500, NEVER);
    rebuild_track_index();
    for (int turn = 0; turn < 50; ++turn) {
        next_turn(group);
        ASSERT_EQ(Data[group].x, 1000) << turn;
        ASSERT_EQ(Data[group].y, 500) << turn;
    }
    // A track of another kind is wiped away, and the square is open.
    Data[track_row_at(1001, 500)].DATA = 611;
    for (int turn = 0; turn < 50 && Data[group].x == 1000; ++turn) next_turn(group);
    EXPECT_EQ(Data[group].x, 1001);
    EXPECT_EQ(track_row_at(1001, 500), -1);
}

// Water only for what swims, and a ford for any group; land never for what
// swims.
TEST_F(Wanderers, WaterIsForTheSwimmersAndTheFordForAll) {
    land(1000, 500, 20);
    for (const auto& [dx, dy] : {std::pair{0, -1}, std::pair{0, 1}, std::pair{1, 0}, std::pair{-1, 0}})
        set_stored_world_terrain(1000 + dx, 500 + dy, WANDER_WATER);
    const int hare = group_at(1000, 500, 600, 0);
    for (int turn = 0; turn < 30; ++turn) next_turn(hare);
    EXPECT_EQ(Data[hare].x * 10000 + Data[hare].y, 1000 * 10000 + 500) << "a hare stays on its island";
    set_stored_world_terrain(1000, 499, FORD);
    for (int turn = 0; turn < 30 && Data[hare].y == 500; ++turn) next_turn(hare);
    EXPECT_EQ(Data[hare].y, 499) << "it wades the ford";

    // The water spirit swims where it likes, and never goes ashore.
    const int spirit = group_at(1010, 500, 701, 0);
    set_stored_world_terrain(1010, 500, WANDER_WATER);
    set_stored_world_terrain(1011, 500, WANDER_WATER);
    for (int turn = 0; turn < 30; ++turn) {
        next_turn(spirit);
        ASSERT_EQ(terrain_at(Data[spirit].x, Data[spirit].y), WANDER_WATER) << turn;
    }
    EXPECT_TRUE(Data[spirit].x == 1011 || Data[spirit].x == 1010);
}

TEST_F(Wanderers, ACampSurvivesTheSaveAndTheLoadOfTheWorld) {
    place_camp_site(1001, 501);
    EXPECT_EQ(terrain_at(1001, 501), CAMP_TERRAIN);
    EXPECT_EQ(world_culture_at(1001, 501), CAMP_CULTURE);
    EXPECT_EQ(world_culture_at(1001 + 32, 501), (*world.cultures)[(501 / 32) * CULTURE_COLS + 1033 / 32]);
    ASSERT_TRUE(save_world_layers("BIGMAP"));
    std::memset(culture_grid, 1, sizeof culture_grid);
    set_stored_world_terrain(1001, 501, WANDER_GROUND);
    load_world_files();
    ASSERT_EQ(load_culture_grid(), 1);
    EXPECT_EQ(stored_world_terrain_at(1001, 501), CAMP_TERRAIN);
    EXPECT_EQ(world_culture_at(1001, 501), CAMP_CULTURE);
}

}  // namespace
