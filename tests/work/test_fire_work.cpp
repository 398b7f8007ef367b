// Fires as work: the fuel and kindling of what lies on a square, the ground
// cover burning, smoke reaching food smoked in a room, food by a fire
// getting ready or burning, the fire record a lighting makes, and the
// lighting itself with its refusals, help and dice.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/platform.h"
#include "console/console.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/weather.h"
#include "game/turn_state.h"
#include "objects/fire_turn.h"
#include "objects/item_commands.h"
#include "objects/map_objects.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/game_course.h"
#include "ui/catalogue.h"
#include "work/fire_work.h"
#include "work_fixture.h"

namespace {

using work_fixture::item;
using work_fixture::NOW;
using work_fixture::PX;
using work_fixture::PY;

constexpr int FIRE_TX = PX + 1, FIRE_TY = PY;  // the square east of the player

struct Thing {
    const char* name;
    int item_class;
    int kind;
    float weight;
    uint32_t material;
    int count;
};

const Thing kBark{"Birch-bark", 11, 410, 0.25f, MATERIAL_BARK, 1};
const Thing kLog{"Log", 8, 150, 10.0f, 0, 1};
const Thing kFirewood{"Firewood", 8, 152, 3.0f, MATERIAL_WOOD, 1};

struct FireWork : work_fixture::TimedWork {
    // A fire takes the ground cover of the square it burns on: the square
    // east of the player gets its cover back for the tests that follow.
    KeptGlobals kept_fire{roll_override, course_counter, msg_item, fire_burned_player, weather.current,
                          cover_layer[map_index(FIRE_TX, FIRE_TY)]};
    void SetUp() override {
        TimedWork::SetUp();
        reset_creature_tables();
        Plr.smt = 20;
        Plr.days_played = 40;
        Plr.course_task = -1;
        roll_override = 0;
        fire_burned_player = 0;
        weather.current.ice = 0;  // open water holds no ice
        weather.current.rain = 0;
        seed_random(11);
    }
    int lay(const Thing& t, int x = FIRE_TX, int y = FIRE_TY) {
        ObjectRecord r = item(t.item_class, t.kind, t.name);
        r.weight = r.full_weight = t.weight;
        r.material = t.material;
        return put_object_on_map(MK_ITEM, x, y, obj_store_new(r), t.count);
    }
    int count_kind(uint8_t kind) const {
        int n = 0;
        for (const MapObject& o : Data) n += o.TYPE == kind;
        return n;
    }
    int said_times(const std::string& text) const {
        const std::string all = log();
        int n = 0;
        for (size_t at = 0; (at = all.find(text, at)) != std::string::npos; ++at) ++n;
        return n;
    }
};

TEST_F(FireWork, WhatLiesOnASquareGivesFuelAndKindling) {
    struct Case {
        const char* what;
        std::vector<Thing> things;
        int fuel;
        int light;
    };
    const Thing pot{"Iron pot", 3, 331, 3.0f, MATERIAL_IRON, 1};
    const Thing kettle{"Bark kettle", 3, 331, 0.5f, MATERIAL_BARK, 1};
    const Thing bowl{"wooden bowl", 3, 334, 1.0f, 0, 1};
    const Thing stone{"Stone", 1, 0, 2.0f, MATERIAL_ROCK, 1};
    const Thing knife{"Knife", 1, 60, 0.5f, MATERIAL_IRON, 1};
    Thing bark2 = kBark, bark3 = kBark;
    bark2.count = 2;
    bark3.count = 3;
    const std::vector<Case> cases = {
        {"an iron pot alone", {pot}, 0, -2},
        {"a kettle of bark is no pot by its name: it burns as bark", {kettle}, 2, 0},
        {"two pieces of bark and a log", {bark2, kLog}, 21, -1},
        {"three pieces of bark", {bark3}, 2, 1},
        {"two pieces of bark alone", {bark2}, 1, 0},
        {"a wooden bowl, the name in any case", {bowl}, 3, 0},
        {"a stone", {stone}, 0, -2},
        {"an iron knife", {knife}, 0, -2},
        {"a log of ten pounds", {kLog}, 20, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_map_object_table();
        for (const Thing& t : c.things) ASSERT_GE(lay(t), 0);
        EXPECT_EQ(burn_items_at(FIRE_TX, FIRE_TY, 0, ""), c.fuel);
        EXPECT_EQ(burn_items_at(FIRE_TX, FIRE_TY, 0, "[light]"), c.light);
        EXPECT_EQ(count_kind(MK_ITEM), int(c.things.size()));  // asking burns nothing
    }
}

TEST_F(FireWork, BurningTakesTheFuelAndTheCoverOnlyFromTenUp) {
    for (float weight : {4.75f, 5.0f}) {  // 9.5 and 10.0 before rounding
        SCOPED_TRACE(weight);
        reset_map_object_table();
        cover_layer[map_index(FIRE_TX, FIRE_TY)] = 0x0F;
        Thing log = kLog;
        log.weight = weight;
        lay(log);
        put_object_on_map(MK_BLOOD, FIRE_TX, FIRE_TY, 1, 1);
        put_object_on_map(MK_TRACK, FIRE_TX, FIRE_TY, 600, 1);
        // Food being smoked beside nothing still lies there: it is being processed.
        const int kept = lay({"Roach", 7, 495, 1.0f, 0, 1});
        Data[kept].expire_minute = NOW + 60;
        EXPECT_EQ(burn_items_at(FIRE_TX, FIRE_TY, 1, ""), 10);
        EXPECT_EQ(cover_layer[map_index(FIRE_TX, FIRE_TY)], weight < 5.0f ? 0x0F : 0x08);
        EXPECT_EQ(count_kind(MK_BLOOD) + count_kind(MK_TRACK), 0);
        EXPECT_EQ(count_kind(MK_ITEM), 1);
        EXPECT_EQ(Data[kept].TYPE, MK_ITEM);
    }
}

TEST_F(FireWork, TheFirePassAddsTwiceTheFuelToItsMinutesAndKeepsItsDay) {
    Plr.days_played = 41;  // lit yesterday
    const int f = place_fire_object(FIRE_TX, FIRE_TY, 10);
    ASSERT_GE(f, 0);
    Data[f].day_stamp = 40;
    lay(kLog);
    update_map_objects();
    EXPECT_EQ(Data[f].TYPE, MK_FIRE);
    EXPECT_EQ(Data[f].expire_minute, uint32_t(NOW + 10 + 40));
    EXPECT_EQ(Data[f].amount, 50);
    EXPECT_EQ(Data[f].DATA, 40);
    EXPECT_EQ(Data[f].day_stamp, 40);
    EXPECT_EQ(count_kind(MK_ITEM), 0);  // the log went into the fire
    // The totals stop at their tops instead of wrapping.
    Data[f].DATA = INT32_MAX - 5;
    Data[f].amount = 65530;
    lay(kLog);
    update_map_objects();
    EXPECT_EQ(Data[f].DATA, INT32_MAX);
    EXPECT_EQ(Data[f].amount, 65535);
}

TEST_F(FireWork, SmokeReachesOnlyTheBatchesInsideTheFiresRoom) {
    // A room of floor inside log walls from PX-3 to PX+3; the fire in it.
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const bool wall = std::abs(dx) == 4 || std::abs(dy) == 4;
            set_terrain_at(PX + dx, PY + dy, wall ? 196 : 95);
        }
    const auto batch = [](int x, int y) {
        const int i = put_object_on_map(MK_PREPARATION, x, y, 1, 1);
        Data[i].subkind = MAP_SUBKIND_SMOKING;
        Data[i].day_stamp = 100;
        return i;
    };
    const int inside = batch(PX - 2, PY + 2);
    const int outside = batch(PX + 6, PY);  // beyond the wall
    const int drying = put_object_on_map(MK_PREPARATION, PX + 1, PY, 1, 1);
    add_smoke_to_food(PX, PY, 30);
    EXPECT_EQ(Data[inside].day_stamp, 130);
    EXPECT_EQ(Data[outside].day_stamp, 100);
    EXPECT_EQ(Data[drying].day_stamp, 0);
    // Under the open sky the smoke goes up.
    for (int x = PX - 4; x <= PX + 4; ++x)
        for (int y = PY - 4; y <= PY + 4; ++y) set_terrain_at(x, y, 250);
    add_smoke_to_food(PX, PY, 30);
    EXPECT_EQ(Data[inside].day_stamp, 130);
}

TEST_F(FireWork, FoodByAFireWarnsOneTurnInThreeAndBurnsAGradeAtItsMinute) {
    place_fire_object(PX + 2, PY, 500);
    const int fish = lay({"Roach", 7, 495, 1.0f, 0, 1});
    const int first_id = Data[fish].DATA;
    Data[fish].state = MAP_STATE_OVER_FIRE;
    Data[fish].time_stamp = NOW + 100;
    for (int turn = 0; turn < 3000; ++turn) check_food_burning(fish);
    const int warned = said_times("is burning!");
    EXPECT_GE(warned, 910);
    EXPECT_LE(warned, 1090);
    EXPECT_EQ(Data[fish].DATA, first_id);
    // Earlier than three hours before its minute nothing is said.
    Data[fish].time_stamp = NOW + 181;
    for (int turn = 0; turn < 100; ++turn) check_food_burning(fish);
    EXPECT_EQ(said_times("is burning!"), warned);
    // At its minute by the fire: a grade worse, no longer watched.
    Data[fish].time_stamp = NOW;
    check_food_burning(fish);
    EXPECT_NE(Data[fish].DATA, first_id);
    ObjectRecord r;
    obj_record(Data[fish].DATA, r);
    EXPECT_EQ(r.quality & OBJ_GRADE_MASK, 2);
    EXPECT_EQ(Data[fish].state, 0);
    EXPECT_EQ(Data[fish].time_stamp, 0);
    // Away from any fire the food at its minute is only no longer watched.
    const int away = lay({"Roach", 7, 495, 1.0f, 0, 1}, PX - 2, PY);
    const int away_id = Data[away].DATA;
    Data[away].state = MAP_STATE_OVER_FIRE;
    Data[away].time_stamp = NOW;
    check_food_burning(away);
    EXPECT_EQ(Data[away].DATA, away_id);
    EXPECT_EQ(Data[away].state, 0);
}

TEST_F(FireWork, DriedSaltedOrSmokedFoodNeverWarnsAndFarFoodIsNotSmelt) {
    place_fire_object(PX + 2, PY, 500);
    for (const char* name : {"Dried fish", "SALTED roach", "Smoked elk cut"}) {
        const int food = lay({name, 7, 495, 1.0f, 0, 1});
        Data[food].state = MAP_STATE_OVER_FIRE;
        Data[food].time_stamp = NOW + 100;
        for (int turn = 0; turn < 60; ++turn) check_food_burning(food);
    }
    Plr.smt = 1;  // a fish three squares off is beyond twice the sense
    const int fish = lay({"Roach", 7, 495, 1.0f, 0, 1}, PX + 3, PY);
    Data[fish].state = MAP_STATE_OVER_FIRE;
    Data[fish].time_stamp = NOW + 100;
    for (int turn = 0; turn < 60; ++turn) check_food_burning(fish);
    EXPECT_EQ(said_times("is burning!"), 0);
}

TEST_F(FireWork, APreparationDueIsFinishedAndTheFoodNearIsAnnounced) {
    struct Case {
        const char* name;
        int dx;
        bool told;
    };
    const Case cases[] = {{"Roach", 3, true}, {"Smoked roach", 1, false}, {"Roach", 40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_map_object_table();
        std::remove(folder.file("T/msglog.txt").c_str());
        ObjectRecord r = item(7, 495, c.name);
        const int i = put_object_on_map(MK_PREPARATION, PX + c.dx, PY, obj_store_new(r), 1);
        Data[i].expire_minute = NOW + 5;
        report_food_ready(i);
        EXPECT_EQ(Data[i].TYPE, MK_PREPARATION);  // not due yet
        Data[i].expire_minute = NOW;
        report_food_ready(i);
        EXPECT_EQ(Data[i].TYPE, MK_ITEM);
        EXPECT_EQ(said_times("is ready"), c.told ? 1 : 0);
    }
}

TEST_F(FireWork, ANewFireCarriesOnTheSiteItStandsOnAndKeepsTheHeatAround) {
    const int site = put_object_on_map(MK_FIRE_SITE, FIRE_TX, FIRE_TY, 300, 1);
    Data[site].day_stamp = 12;
    Data[site].expire_minute = NOW - 30;
    const int f = place_fire_object(FIRE_TX, FIRE_TY, 10);
    ASSERT_GE(f, 0);
    EXPECT_EQ(Data[f].TYPE, MK_FIRE);
    EXPECT_EQ(Data[f].amount, 10);
    EXPECT_EQ(Data[f].expire_minute, 0u);
    EXPECT_EQ(Data[f].day_stamp, 12);
    EXPECT_EQ(Data[f].DATA, 300);
    EXPECT_EQ(Data[f].time_stamp, NOW);
    EXPECT_GT(Data[f].state, 0);
    EXPECT_EQ(Data[f].state, fire_heat_value(FIRE_TX, FIRE_TY));
    // On bare ground: today, nothing burnt before.
    const int g = place_fire_object(PX - 3, PY, 10);
    EXPECT_EQ(Data[g].day_stamp, 40);
    EXPECT_EQ(Data[g].DATA, 0);
    EXPECT_EQ(Data[g].state, 0);
}

// The lighting task with the target east of the player.
struct Lighting : FireWork {
    void SetUp() override {
        FireWork::SetUp();
        screen_hooks.choose_target_location = [](int, const char*) {
            target_x = FIRE_TX;
            target_y = FIRE_TY;
            return int(terrain_at(FIRE_TX, FIRE_TY));
        };
        Plr.course_task = 1;
        Plr.course_event = 4;
        Plr.course_target = 100000;
        Plr.course_done = 0;
        course_counter = 0;
    }
    void lay_kindling_and_wood() {
        Thing bark = kBark;
        bark.count = 3;
        lay(bark);
        lay(kFirewood);
    }
};

TEST_F(Lighting, TheSquareDecidesAndRefusalsCostNoTime) {
    roll_override = 4;  // a lighting that goes on always catches
    struct Case {
        const char* what;
        int terrain;
        int ice;  // a refreezing hole's thickness, -1 none
        std::vector<Thing> things;
        const char* said;  // the refusal, or null: it lights
    };
    Thing bark3 = kBark;
    bark3.count = 3;
    const std::vector<Case> cases = {
        {"open water", 247, -1, {bark3, kFirewood}, "You can't build a fire over there."},
        {"thin ice", 247, 49, {bark3, kFirewood}, "such a thin ice"},
        {"ice of 50", 247, 50, {bark3, kFirewood}, nullptr},
        {"nothing to burn", 250, -1, {}, "There's nothing to set on fire."},
        {"no kindling", 250, -1, {kLog}, "some kindling"},
        {"too little kindling", 250, -1, {kBark, kLog}, "more kindling"},
        {"kindling alone", 250, -1, {kBark}, "firewood to keep"},
        {"a fireplace with fuel 9", 4, -1, {bark3, {"Firewood", 8, 152, 3.75f, 0, 1}}, "Fireplace needs"},
        {"a fireplace with fuel 10", 4, -1, {bark3, {"Firewood", 8, 152, 4.25f, 0, 1}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_map_object_table();
        set_terrain_at(FIRE_TX, FIRE_TY, uint8_t(c.terrain));
        if (c.ice >= 0) put_object_on_map(MK_REFREEZING_HOLE, FIRE_TX, FIRE_TY, 0, c.ice);
        for (const Thing& t : c.things) lay(t);
        const int32_t before = Plr.total_minutes;
        build_fire();
        EXPECT_EQ(count_kind(MK_FIRE), c.said ? 0 : 1) << log();
        if (!c.said) continue;
        EXPECT_TRUE(said(c.said)) << log();
        EXPECT_EQ(Plr.total_minutes, before);
    }
    // A fire lit a moment ago, its fuel not yet taken: no second fire there.
    reset_map_object_table();
    set_terrain_at(FIRE_TX, FIRE_TY, 250);
    lay_kindling_and_wood();
    place_fire_object(FIRE_TX, FIRE_TY, 10);
    const int32_t before = Plr.total_minutes;
    build_fire();
    EXPECT_TRUE(said("There's a fire burning there already.")) << log();
    EXPECT_EQ(Plr.total_minutes, before);
    EXPECT_EQ(count_kind(MK_FIRE), 1);
}

TEST_F(Lighting, BesideABurningFireItNeverFailsAndTakesTwoToSevenMinutes) {
    roll_override = 3;  // every check a fumble: only the help lights it
    int shortest = 100, longest = 0;
    for (int run = 0; run < 1000; ++run) {
        reset_map_object_table();
        place_fire_object(PX - 1, PY, 500);
        lay_kindling_and_wood();
        build_fire();
        ASSERT_NE(find_map_object(MK_FIRE, FIRE_TX, FIRE_TY), -1) << run;
        const int took = task_minutes_spent;
        ASSERT_GE(took, 2);
        ASSERT_LE(took, 7);
        shortest = std::min(shortest, took);
        longest = std::max(longest, took);
    }
    EXPECT_EQ(shortest, 2);
    EXPECT_GT(longest, 4);
    EXPECT_EQ(course_counter, 1000);
    EXPECT_TRUE(said("The nearby fire helps"));
}

TEST_F(Lighting, UnhelpedFailuresCostTheirTimeAndLeaveTheFuel) {
    roll_override = 3;
    lay_kindling_and_wood();
    build_fire();
    EXPECT_TRUE(said("You fail to get a fire going."));
    EXPECT_EQ(task_minutes_spent, 10);  // no dice: ten minutes
    EXPECT_EQ(count_kind(MK_FIRE), 0);
    EXPECT_EQ(count_kind(MK_ITEM), 2);
    EXPECT_EQ(course_counter, 0);
}

TEST_F(Lighting, ALitFireIsOneRecordThatItsFirstTurnTimes) {
    roll_override = 4;
    lay_kindling_and_wood();
    build_fire();
    EXPECT_TRUE(said("You managed to make a fire."));
    ASSERT_EQ(count_kind(MK_FIRE), 1);
    const int f = find_map_object(MK_FIRE, FIRE_TX, FIRE_TY);
    EXPECT_EQ(Data[f].amount, 10);
    EXPECT_EQ(Data[f].expire_minute, 0u);
    const int32_t lit = Plr.total_minutes;
    update_map_objects();
    // The first turn sets its end, then adds what burns on its square.
    EXPECT_EQ(Data[f].expire_minute, uint32_t(lit + 10 + 2 * 8));  // bark 1.5 and firewood 6, rounded up
    EXPECT_EQ(course_counter, 1);
}

TEST_F(Lighting, WithTheTableFullItSaysSoAndReportsNothing) {
    roll_override = 4;
    lay_kindling_and_wood();
    // Every other record used by markers far off: nothing can be placed.
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        if (Data[i].TYPE != MK_UNUSED) continue;
        Data[i].TYPE = MK_MARKER;
        Data[i].x = 10;
        Data[i].y = 10;
    }
    build_fire();
    EXPECT_TRUE(said("There's no room for a fire here.")) << log();
    EXPECT_FALSE(said("You managed to make a fire."));
    EXPECT_EQ(count_kind(MK_FIRE), 0);
    EXPECT_EQ(course_counter, 0);
}

}  // namespace
