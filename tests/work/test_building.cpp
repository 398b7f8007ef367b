// Building structures square by square: the stage words of a construction,
// the placement rules and their refusals, a job broken off before any time
// passed or after some, continued later without its materials, a long one
// finished in two sittings, and the building options menu. Taking
// structures down: the time it takes, the ground left behind, the framework
// that stays while it holds up a kota, what has no recipe, the materials
// that lie there again, and work broken off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/stubs.h"
#include "body/skills.h"
#include "console/console.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_types.h"
#include "objects/item_catalogue.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/game_course.h"
#include "support/key_script.h"
#include "support/screen_session.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "work/building.h"
#include "work/recipes.h"
#include "work/tool_rating.h"
#include "work/work_services.h"
#include "work_fixture.h"

namespace {

using work_fixture::PX;
using work_fixture::PY;

constexpr int TX = PX + 1, TY = PY;  // the square east of the player
constexpr uint8_t WALL = 196, FLOOR = 95, FRAMEWORK = 41, SHELTER = 31, GROUND = 250;

// Entries of our own, read before the installation's: a shelter of twigs
// and an axe, and a wall of a thousand minutes.
constexpr const char* kRecipes =
    ".Shelter. /100/ *BUILDING* [phys:4]\n"
    "{Spruce twig} (2) [remove]\n"
    "{Axe}\n"
    "\n"
    ".Eastern wall. /1000/ *BUILDING* [assist:2]\n"
    "{Spruce twig} (1) [remove]\n"
    "\n";

using work_fixture::even_draw;

int polls_seen = 0;
int esc_after_polls = 0;
int esc_at_poll() { return ++polls_seen == esc_after_polls ? int(KEY_ESC) : 0; }

struct Building : work_fixture::TimedWork {
    KeptGlobals kept_switches{roll_override, requirement_check_off, body_draw, course_counter};
    void SetUp() override {
        TimedWork::SetUp();
        folder.write("biy_a.txt", kRecipes);
        build_item_catalogue();
        reset_recipe_index();
        reset_tool_rating();
        required_item_selector = work_fixture::take_first_fitting;
        roll_override = 4;
        body_draw = even_draw;
        spend_time_seams.ask_yes_no = [](const char*) { return 1; };
        screen_hooks.choose_target_location = [](int, const char*) {
            target_x = TX;
            target_y = TY;
            return int(terrain_at(TX, TY));
        };
        polls_seen = 0;
        Plr.course_task = 1;
        Plr.course_target = 100000;
        course_counter = 0;
    }
    void TearDown() override {
        reset_recipe_index();
        reset_tool_rating();
        TimedWork::TearDown();
    }
    int carry_named(const char* name, int count) {
        ObjectRecord r;
        obj_record(obj_template_by_name(name, 1), r);
        return carry(r, count);
    }
    int carried(const char* name) const {
        int n = 0;
        for (int s = 0; s < PLR_INV_SLOTS; ++s) {
            if (Plr.plr_inv_id[s] == 0) continue;
            ObjectRecord r;
            obj_record(Plr.plr_inv_id[s], r);
            if (std::string(r.name) == name) n += Plr.plr_inv_count[s];
        }
        return n;
    }
    int count_kind(uint8_t kind) const {
        int n = 0;
        for (const MapObject& o : Data) n += o.TYPE == kind;
        return n;
    }
    int build(int code) {
        QueuedKeys keys({KEY_SPACE});
        return build_structure(code, 0);
    }
};

TEST_F(Building, TheStageWordsFollowTheShareOfWorkDone) {
    struct Case {
        int done, needed;
        const char* text;
    } cases[] = {
        {30, 60, "half-finished shelter (under construction)"},
        {61, 100, "semi-finished shelter (under construction)"},
        {100, 100, "finishing shelter (under construction)"},
        {20, 100, "initially prepared shelter (under construction)"},
        {21, 100, "partially built shelter (under construction)"},
    };
    for (const Case& c : cases) {
        build_pause(TX, TY, SHELTER, c.done, c.needed);
        ASSERT_EQ(count_kind(MK_BUILDING_WORK), 1);
        EXPECT_STREQ(construction_stage_text(find_map_object(MK_BUILDING_WORK, TX, TY)), c.text);
    }
    EXPECT_STREQ(construction_stage_text(10001), "");
}

TEST_F(Building, ThePlaceDecidesWhetherAStructureMayStand) {
    struct Case {
        const char* what;
        int code;
        std::vector<std::pair<int, int>> walls;  // squares around the target that become log walls
        int target_terrain;
        int framework_dx;  // a framework centre this far east of the target, 0 none
        const char* said;  // the refusal, or null: it stands
    };
    const std::vector<Case> cases = {
        {"a door beside one wall", 254, {{1, 0}}, GROUND, 0, "in between two solid walls"},
        {"a door between two walls", 254, {{1, 0}, {-1, 0}}, GROUND, 0, nullptr},
        {"a ceiling under two roofed squares", FLOOR, {{1, 0}, {0, 1}}, GROUND, 0, "can't build a ceiling there yet"},
        {"a ceiling under three roofed squares", FLOOR, {{1, 0}, {0, 1}, {1, 1}}, GROUND, 0, nullptr},
        {"a ceiling on a ceiling", FLOOR, {}, FLOOR, 0, "There's a built structure already!"},
        {"a framework centre with a wall beside", FRAMEWORK, {{1, 1}}, GROUND, 0, "open area all around it"},
        {"a framework centre in the open", FRAMEWORK, {}, GROUND, 0, nullptr},
        {"a kota's western wall with the centre to the west", 136, {}, GROUND, -1, "incorrectly aligned"},
        {"a kota's western wall with the centre to the east", 136, {}, GROUND, 1, nullptr},
        {"a kota's western wall on the centre", 136, {}, FRAMEWORK, 0, "left open and intact"},
        {"a table under the open sky", 240, {}, GROUND, 0, "only inside of a building"},
        {"a table on a floor", 240, {}, FLOOR, 0, nullptr},
        {"a shelter on a wall", SHELTER, {{0, 0}}, GROUND, 0, "must be an open area"},
        {"a big rock that has no entry", 39, {}, GROUND, 0, "Object header not found"},
        {"nothing to continue", 0, {}, GROUND, 0, "nothing under construction"},
    };
    carry_named("Spruce twig", 2);
    carry_named("Woodsman's axe", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) set_terrain_at(TX + dx, TY + dy, GROUND);
        set_terrain_at(TX, TY, uint8_t(c.target_terrain));
        for (const auto& [dx, dy] : c.walls) set_terrain_at(TX + dx, TY + dy, WALL);
        if (c.framework_dx) set_terrain_at(TX + c.framework_dx, TY, FRAMEWORK);
        // The materials of what stands are not the point here.
        requirement_check_off = c.said ? 0 : 1;
        const int32_t before = Plr.total_minutes;
        EXPECT_EQ(build(c.code), c.said ? 0 : 1);
        EXPECT_EQ(count_kind(MK_BUILDING_WORK), 0);
        EXPECT_EQ(carried("Spruce twig"), 2);
        if (!c.said) {
            EXPECT_EQ(terrain_at(TX, TY), c.code);
            continue;
        }
        EXPECT_TRUE(said(c.said)) << log();
        EXPECT_EQ(Plr.total_minutes, before);
    }
    EXPECT_TRUE(said("Kota may be now built around the framework"));
    EXPECT_TRUE(said("Ok. You finish the current building job."));
    // Things lying on the square, and another structure begun there.
    requirement_check_off = 0;
    set_terrain_at(TX, TY, GROUND);
    const int lying = put_object_on_map(MK_ITEM, TX, TY, obj_template_by_name("Stone", 1), 1);
    EXPECT_EQ(build(SHELTER), 0);
    EXPECT_TRUE(said("clear of any objects"));
    free_map_object(lying);
    build_pause(TX, TY, 42, 10, 90);
    EXPECT_EQ(build(SHELTER), 0);
    EXPECT_TRUE(said("Not possible! There's initially prepared fence (under construction).")) << log();
    EXPECT_EQ(carried("Spruce twig"), 2);
}

TEST_F(Building, AJobStoppedBeforeAnyTimePassedLeavesNothingAndThePackAsItWas) {
    carry_named("Spruce twig", 2);
    carry_named("Woodsman's axe", 1);
    // A fight beside the player stops the work before its first minute.
    spend_time_seams.adjacent_fighters = [] { return 1; };
    EXPECT_EQ(build(SHELTER), 0);
    EXPECT_TRUE(said("Get rid of the combat situation first!"));
    EXPECT_EQ(count_kind(MK_BUILDING_WORK), 0);
    EXPECT_EQ(count_kind(MK_SET_ASIDE), 0);
    EXPECT_EQ(carried("Spruce twig"), 2);
    EXPECT_EQ(carried("Woodsman's axe"), 1);
    EXPECT_EQ(terrain_at(TX, TY), GROUND);
}

TEST_F(Building, AJobBrokenOffLaterIsFinishedWithoutTakingItsMaterialsAgain) {
    Plr.course_event = 9;  // a shelter built
    carry_named("Spruce twig", 4);
    carry_named("Woodsman's axe", 1);
    esc_after_polls = 20;
    spend_time_seams.poll_key = esc_at_poll;
    EXPECT_EQ(build(SHELTER), 0);
    const int record = find_map_object(MK_BUILDING_WORK, TX, TY);
    ASSERT_GE(record, 0);
    EXPECT_EQ(count_kind(MK_BUILDING_WORK), 1);
    EXPECT_EQ(Data[record].DATA, SHELTER);
    EXPECT_GT(Data[record].time_stamp, 0);
    EXPECT_LT(Data[record].time_stamp, int(Data[record].expire_minute));
    // The twigs went into the structure; the axe stays in the pack.
    EXPECT_EQ(carried("Spruce twig"), 2);
    EXPECT_EQ(carried("Woodsman's axe"), 1);
    EXPECT_EQ(count_kind(MK_SET_ASIDE), 1);
    const int needed = int(Data[record].expire_minute), done = Data[record].time_stamp;

    spend_time_seams.poll_key = [] { return 0; };
    EXPECT_EQ(build(0), 1);
    EXPECT_TRUE(said("You go on with the "));
    EXPECT_EQ(task_minutes_spent, needed - done);
    EXPECT_EQ(carried("Spruce twig"), 2);
    EXPECT_EQ(terrain_at(TX, TY), SHELTER);
    EXPECT_EQ(count_kind(MK_BUILDING_WORK), 0);
    EXPECT_TRUE(said("Ok. You finish the current building job."));
    EXPECT_EQ(course_counter, 1);
}

TEST_F(Building, ALongStructureTakesTwoSittingsOfAtMostHalfADay) {
    Plr.course_event = 17;  // a wall built
    carry_named("Spruce twig", 1);
    const int32_t start = Plr.total_minutes;
    EXPECT_EQ(build(188), 0);
    const int record = find_map_object(MK_BUILDING_WORK, TX, TY);
    ASSERT_GE(record, 0);
    EXPECT_EQ(Data[record].time_stamp, 720);
    const int needed = int(Data[record].expire_minute);
    EXPECT_GT(needed, 720);
    EXPECT_LE(needed, 1440);
    EXPECT_EQ(build(0), 1);
    EXPECT_EQ(task_minutes_spent, needed - 720);
    EXPECT_EQ(terrain_at(TX, TY), 188);
    EXPECT_GE(Plr.total_minutes - start, needed);
    EXPECT_EQ(course_counter, 1);
}

TEST_F(Building, TheFurnitureOfARoomKeepsItsRoof) {
    // What stands on a floor leaves the room roofed.
    for (int code : {4, 5, 19, 28, 240}) EXPECT_NE(terrain_flags_of(code) & TF_ROOF, 0u) << code;
}

TEST_F(Building, TheOptionsMenuListsItsWorkAndOpensItsGroups) {
    ScreenSession screen;
    const auto labels = [] {
        std::vector<std::string> out;
        for (int i = 0; i < menu_count; ++i) out.push_back(menu_entries[i].label);
        return out;
    };
    {
        QueuedKeys keys({KEY_ESC});
        building_options_menu();
    }
    const std::vector<std::string> rows = labels();
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(rows[0], "W.Wooden building");
    EXPECT_EQ(rows[1], "K.Kota");
    EXPECT_EQ(rows[2], "O.Post spruce");
    EXPECT_EQ(rows.back(), "?.General building information");
    for (const char* row : {"S.Shelter", "P.Continue paused process", "D.Deconstruct something"})
        EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
    // The walls are in the wooden building's group, not here.
    EXPECT_EQ(std::find(rows.begin(), rows.end(), "N.Northern wall"), rows.end());
    struct Group {
        int key;
        const char* row;
    } groups[] = {{'W', "N.Northern wall"}, {'K', "F.Framework"}};
    for (const Group& g : groups) {
        QueuedKeys keys({g.key, KEY_ESC});
        building_options_menu();
        const std::vector<std::string> listed = labels();
        EXPECT_NE(std::find(listed.begin(), listed.end(), g.row), listed.end()) << g.row;
    }
    // D takes down what stands on the square chosen: here bare ground.
    {
        QueuedKeys keys({'D'});
        building_options_menu();
    }
    EXPECT_TRUE(said("There's nothing you could deconstruct there."));
}

// ------------------------------------------------------------ taking down

struct TakingDown : Building {
    // The minutes the work took, and its answer.
    int taken = 0;
    int take_down(int x = TX, int y = TY, int worker = -1) {
        const int32_t before = Plr.total_minutes;
        const int done = deconstruct_structure(x, y, worker);
        taken = Plr.total_minutes - before;
        return done;
    }
    static int record_at(int x = TX, int y = TY) { return find_map_object(MK_BUILDING_WORK, x, y); }
};

// A construction under way takes the work spent on it; a standing structure
// two thirds of its building time; furniture leaves its floor.
TEST_F(TakingDown, TheTimeIsTheWorkSpentOrTwoThirdsOfTheBuilding) {
    const struct {
        const char* what;
        uint8_t terrain;   // on the square before
        int structure;     // of a construction record, 0 none
        int spent, needed;
        int minutes;
        uint8_t after;
    } cases[] = {
        {"a paused shelter 40 minutes in", GROUND, SHELTER, 40, 100, 40, GROUND},
        {"a paused shelter not yet begun", GROUND, SHELTER, 0, 100, 0, GROUND},
        {"a standing shelter", SHELTER, 0, 0, 0, 67, GROUND},
        {"a paused fireplace on a floor", FLOOR, 4, 30, 360, 30, FLOOR},
        {"a standing fireplace", 4, 0, 0, 0, 240, FLOOR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_map_object_table();
        folder.write("T/msglog.txt", "");
        set_terrain_at(TX, TY, c.terrain);
        if (c.structure) build_pause(TX, TY, c.structure, c.spent, c.needed);
        EXPECT_EQ(take_down(), 1) << log();
        EXPECT_EQ(taken, c.minutes);
        EXPECT_EQ(terrain_at(TX, TY), c.after);
        EXPECT_EQ(record_at(), MAP_NOT_FOUND);
        EXPECT_TRUE(said("You successfully deconstructed the ")) << log();
    }
    EXPECT_TRUE(said("You successfully deconstructed the fireplace."));
}

TEST_F(TakingDown, AFrameworkHoldingUpAKotaStays) {
    set_terrain_at(TX, TY, FRAMEWORK);
    set_terrain_at(TX + 1, TY + 1, WALL);
    EXPECT_EQ(take_down(), 0);
    EXPECT_TRUE(said("The framework may not be disassembled as long as it's supporting construction!"));
    EXPECT_EQ(terrain_at(TX, TY), FRAMEWORK);
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(take_down(TX, TY, 0), 0) << "a creature is refused the same";
    set_terrain_at(TX + 1, TY + 1, GROUND);
    EXPECT_EQ(take_down(), 1);
    EXPECT_EQ(terrain_at(TX, TY), GROUND);
}

// An x of 0 gives no cell: the player is asked for one, whatever y; a
// creature names its own cell, is never asked and never told of its work.
TEST_F(TakingDown, TheCellIsAskedOfThePlayerOnlyAndACreatureIsNotTold) {
    static int asked;
    screen_hooks.choose_target_location = [](int, const char*) {
        ++asked;
        target_x = TX;
        target_y = TY;
        return int(terrain_at(TX, TY));
    };
    const struct {
        const char* what;
        int x, y, worker;
        int asked, done;
        bool told;
    } cases[] = {
        {"the player, no cell", 0, 0, -1, 1, 1, true},
        {"the player, an x of 0", 0, TY, -1, 1, 1, true},
        {"the player, a cell", TX, TY, -1, 0, 1, true},
        {"a creature, no cell", 0, TY, 0, 0, 0, false},
        {"a creature, a cell", TX, TY, 0, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_map_object_table();
        folder.write("T/msglog.txt", "");
        set_terrain_at(TX, TY, SHELTER);
        asked = 0;
        EXPECT_EQ(take_down(c.x, c.y, c.worker), c.done) << log();
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(terrain_at(TX, TY), c.done ? GROUND : SHELTER);
        EXPECT_EQ(said("You successfully deconstructed the "), c.told) << log();
    }
}

// Forest, water and bare ground have no recipe: nothing changes.
TEST_F(TakingDown, WhatHasNoRecipeIsNeverTakenDown) {
    for (const uint8_t code : {uint8_t(13), uint8_t(247), GROUND}) {
        SCOPED_TRACE(int(code));
        folder.write("T/msglog.txt", "");
        set_terrain_at(TX, TY, code);
        EXPECT_EQ(take_down(), 0);
        EXPECT_TRUE(said("There's nothing you could deconstruct there.")) << log();
        EXPECT_EQ(terrain_at(TX, TY), code);
        EXPECT_EQ(taken, 0);
        EXPECT_EQ(count_kind(MK_ITEM), 0);
    }
}

// What was built into a structure lies there again; a structure that stood
// there from the start gives back what its recipe used up.
TEST_F(TakingDown, TheMaterialsLieOnTheSquareAgain) {
    const int twig = obj_template_by_name("Spruce twig", 1);
    const int cup = obj_template_by_name("Wooden cup", 1);
    set_terrain_at(TX, TY, SHELTER);
    clear_staging_object();
    map_object_staging = MapObject{};
    map_object_staging.TYPE = MK_SET_ASIDE;
    map_object_staging.x = TX;
    map_object_staging.y = TY;
    map_object_staging.DATA = twig;
    map_object_staging.amount = 2;
    map_object_staging.subkind = SHELTER;
    insert_map_object(-1);
    // Something set aside there for other work stays so.
    map_object_staging.DATA = cup;
    map_object_staging.amount = 1;
    map_object_staging.subkind = SET_ASIDE_FOR_TRAP;
    insert_map_object(-1);
    ASSERT_EQ(take_down(), 1);
    EXPECT_EQ(lying_count(TX, TY, "Spruce twig"), 2);
    for (const MapObject& o : Data) {
        if (o.TYPE == MK_ITEM) {
            EXPECT_EQ(o.subkind, 0);
        }
        if (o.DATA == cup) {
            EXPECT_EQ(o.TYPE, MK_SET_ASIDE);
        }
    }

    // A fence of a village: the recipe's stakes and withes.
    reset_map_object_table();
    set_terrain_at(TX, TY, 42);
    ASSERT_EQ(take_down(), 1) << log();
    EXPECT_EQ(terrain_at(TX, TY), GROUND);
    EXPECT_EQ(lying_count(TX, TY, "Wooden stake"), 3);
    int withes = 0;
    for (const MapObject& o : Data) {
        ObjectRecord r;
        if (o.TYPE == MK_ITEM && obj_record(o.DATA, r).kind == 328) withes += o.amount;
    }
    EXPECT_EQ(withes, 2);
}

// Broken off, the work done so far is kept: a standing structure becomes a
// construction of what is left to take down; a construction loses the work
// taken off it.
TEST_F(TakingDown, WorkBrokenOffIsKept) {
    set_terrain_at(TX, TY, SHELTER);
    esc_after_polls = 20;
    spend_time_seams.poll_key = esc_at_poll;
    EXPECT_EQ(take_down(), 0);
    int record = record_at();
    ASSERT_GE(record, 0);
    EXPECT_EQ(terrain_at(TX, TY), SHELTER) << "it still stands";
    EXPECT_EQ(int(Data[record].expire_minute), 67);
    const int left = Data[record].time_stamp;
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 67);
    EXPECT_EQ(left, 67 - task_minutes_spent);

    polls_seen = 0;
    esc_after_polls = 10;
    EXPECT_EQ(take_down(), 0);
    record = record_at();
    ASSERT_GE(record, 0);
    EXPECT_EQ(Data[record].time_stamp, left - task_minutes_spent);
    const int rest = Data[record].time_stamp;

    spend_time_seams.poll_key = [] { return 0; };
    EXPECT_EQ(take_down(), 1);
    EXPECT_EQ(taken, rest);
    EXPECT_EQ(terrain_at(TX, TY), GROUND);
}

}  // namespace
