// Choosing the items of a task's lines on a small map: the fittest tool of
// the ground and the pack (the ground's on a tie), the screen for lines
// that never choose by themselves, the refusals of the screen, pieces and
// amounts taken, ESC on optional and required lines, a pack without
// anything of a line's class, and pots chosen without losing what they
// hold. What the player is told is read back from the message log.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/platform.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/kept_globals.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/screen_session.h"
#include "ui/input.h"
#include "ui/message_line.h"
#include "work/crafting_services.h"
#include "work/equipment_selection.h"
#include "work/requirement_check.h"
#include "work/requirements.h"
#include "work_fixture.h"

namespace {

using work_fixture::item;
using work_fixture::PX;
using work_fixture::PY;

ObjectRecord axe(int grade) { return item(ITEM_WEAPON, 1, "Axe", "AXE", grade); }

struct Selection : work_fixture::LocalWork {
    ScreenSession screen;
    static int lay(const ObjectRecord& r, int dx, int count = 1) {
        return put_object_on_map(MK_ITEM, PX + dx, PY, obj_store_new(r), count);
    }
    static int line(int type) {
        clear_requirement_scratch();
        requirement_scratch.type = type;
        add_requirement();
        int row = 0;
        while (requirements[row + 1].type != 0) ++row;
        return row;
    }
};

TEST_F(Selection, TheGroundToolWinsATieAndABetterOneInThePackWinsOverIt) {
    const int ground = lay(axe(3), 1);
    carry(axe(3));
    const int row = line(50);
    EXPECT_EQ(select_required_item(row), 1);
    EXPECT_EQ(requirements[row].found_item, Data[ground].DATA);
    EXPECT_EQ(requirements[row].source, REQ_SOURCE_GROUND);
    EXPECT_EQ(Data[ground].state, MAP_STATE_RESERVED);
    EXPECT_EQ(Data[ground].subkind, 0) << "a tool is not spent";
    EXPECT_TRUE(said("You use the axe lying nearby.")) << log();

    reset_requirement_tables();
    Data[ground].state = 0;
    const int better = carry(axe(5));
    const int row2 = line(50);
    EXPECT_EQ(select_required_item(row2), 1);
    EXPECT_EQ(requirements[row2].found_item, Plr.plr_inv_id[better]);
    EXPECT_EQ(Plr.plr_inv_state[better] & 1, 1);
    EXPECT_EQ(Data[ground].state, 0);
}

TEST_F(Selection, AWaterLineAlwaysOpensTheScreen) {
    ObjectRecord skin = item(ITEM_CONTAINER, 350, "Waterskin");
    skin.full_weight = 4.0f;
    const int skin_id = obj_store_new(skin);
    const int full = Sailioi(0, skin_id, 55, 3);
    ASSERT_NE(full, 0);
    Plr.plr_inv_id[0] = full;
    Plr.plr_inv_count[0] = 1;
    const int row = line(55);
    QueuedKeys keys{'a'};
    EXPECT_EQ(select_required_item(row), 1);
    EXPECT_EQ(keys.left(), 0u) << "the screen was asked";
    EXPECT_EQ(requirements[row].found_item, full);
}

// A cord that ties an animal is listed for a cord line (it is a cord) and
// refused when chosen; so is a second choice of one item.
TEST_F(Selection, ATiedRopeAndASecondChoiceOfOneItemAreRefused) {
    ObjectRecord tied = item(ITEM_TOOL, 327, "Cord");
    tied.subclass = 9;
    tied.link = 1003;
    carry(tied);
    const int cord = carry(item(ITEM_TOOL, 327, "Cord"));
    const int first = line(327);
    line(327);
    {
        QueuedKeys keys{'a', KEY_ESC};
        EXPECT_EQ(select_required_item(first), -1);
    }
    EXPECT_TRUE(said("The chosen item is currently in use!")) << log();
    EXPECT_TRUE(said("Canceled.")) << log();
    {
        QueuedKeys keys{'b'};
        EXPECT_EQ(select_required_item(first), 1);
    }
    EXPECT_EQ(requirements[first].found_item, Plr.plr_inv_id[cord]);
    {
        QueuedKeys keys{'b', KEY_ESC};
        EXPECT_EQ(select_required_item(first + 1), -1);
    }
    EXPECT_TRUE(said("No. You can not select that.")) << log();
}

// A line short of its count takes more of the item it chose: a trunk lying
// beside and the trunks carried of the same record make two. A tool line
// of two never counts one stack twice: the knife chosen again is refused.
TEST_F(Selection, ALineShortOfItsCountTakesMoreOfItsItemButNotTheSameStackTwice) {
    const ObjectRecord trunk = item(ITEM_TIMBER, 201, "Slender tree trunk");
    const int id = obj_store_new(trunk);
    const int lying = put_object_on_map(MK_ITEM, PX + 1, PY, id, 1);
    Plr.plr_inv_id[0] = id;
    Plr.plr_inv_count[0] = 2;
    const int row = line(201);
    requirements[row].count = 2;
    requirements[row].remove = 1;
    EXPECT_EQ(select_required_item(row), 0) << "one lying beside";
    EXPECT_EQ(Data[lying].subkind, 1);
    EXPECT_EQ(select_required_item(row), 1) << "and one carried";
    EXPECT_EQ(Plr.plr_inv_count[0], 1);
    EXPECT_FALSE(said("You can not select that.")) << log();

    reset_requirement_tables();
    const int knife = carry(item(ITEM_WEAPON, 51, "Knife", "KNIFE"));
    const int tool = line(51);
    requirements[tool].count = 2;
    EXPECT_EQ(select_required_item(tool), 0);
    EXPECT_EQ(Plr.plr_inv_state[knife] & 1, 1);
    QueuedKeys keys{'a', KEY_ESC};
    EXPECT_EQ(select_required_item(tool), -1);
    EXPECT_TRUE(said("No. You can not select that.")) << log();
}

TEST_F(Selection, AnAmountTakesWholePiecesThenTheRestByWeight) {
    ObjectRecord meat = item(ITEM_FOOD, 500, "Elk meat");
    meat.subclass = 27;
    meat.weight = meat.full_weight = 0.5f;
    const int slot = carry(meat, 6);
    const int id = Plr.plr_inv_id[slot];
    const int row = line(500);
    requirements[row].amount = 2.0f;
    requirements[row].remove = 1;
    QueuedKeys keys{'a'};
    EXPECT_EQ(select_required_item(row), 1);
    const Requirement& used = requirements_chosen[0];
    EXPECT_EQ(used.found_item, id);
    EXPECT_EQ(used.count, 3);
    EXPECT_FLOAT_EQ(used.amount, 2.0f);
    int pieces = 0;
    for (int s = 0; s < PLR_INV_SLOTS; ++s)
        if (Plr.plr_inv_id[s] == id) pieces += Plr.plr_inv_count[s];
    EXPECT_EQ(pieces, 2) << "three pieces whole and the fourth by weight";
}

TEST_F(Selection, EscSkipsAnOptionalLineAndCancelsARequiredOne) {
    carry(item(ITEM_TOOL, 460, "Spindle"));
    carry(item(ITEM_TOOL, 327, "Cord"));  // the screen lists it: the line never chooses by itself
    const int row = line(327);
    requirements[row].optional = 1;
    {
        QueuedKeys keys{KEY_ESC};
        EXPECT_EQ(select_required_item(row), 1);
    }
    EXPECT_TRUE(said("Using cord is optional. Press [ESC] to skip the item selection.")) << log();
    requirements[row].optional = 0;
    {
        QueuedKeys keys{KEY_ESC};
        EXPECT_EQ(select_required_item(row), -1);
    }
    EXPECT_TRUE(said("Canceled.")) << log();
    {
        QueuedKeys keys{KEY_ESC};
        EXPECT_EQ(select_required_item(line(360)), 1) << "the spindle or by hand";
    }
}

// Nothing in the pack is of the line's class: the screen does not open, a
// line the task can do without is skipped, and a required one ends the
// choosing with a sentence the player can read.
TEST_F(Selection, APackWithNothingOfTheLinesClassSkipsOrTellsSo) {
    carry(item(ITEM_FOOD, 500, "Elk meat"));
    struct Case {
        int type;
        bool optional;
        int answer;
    };
    const Case cases[] = {
        {53, false, -1},  // a cutting weapon
        {53, true, 1},    // the same, optional
        {54, false, 1},   // a cutting weapon or by hand
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.optional ? " optional" : ""));
        reset_requirement_tables();
        const size_t told = log().size();
        const int row = line(c.type);
        requirements[row].optional = c.optional ? 1 : 0;
        QueuedKeys keys{KEY_ESC};
        EXPECT_EQ(select_required_item(row), c.answer);
        EXPECT_EQ(keys.left(), 1u) << "the screen stays shut";
        const std::string said_now = log().substr(told);
        EXPECT_EQ(said_now.find("Canceled."), std::string::npos) << said_now;
        EXPECT_EQ(said_now.find("nothing to cutting"), std::string::npos) << said_now;
        EXPECT_EQ(said_now.find("You have nothing to use.") != std::string::npos, c.answer == -1) << said_now;
    }
}

// The screen lists only what may serve the line: for a branch the branch,
// not the knife, the shirt and the bread of the pack; for raw meat or fish
// the fish, not the bread of the same class. The first row ('a') is then
// the one that fits; with nothing that fits the screen stays shut. (The
// lines want containers, which no automatic search takes.)
TEST_F(Selection, TheScreenListsOnlyWhatFitsTheLine) {
    carry(item(ITEM_WEAPON, 1, "Knife", "KNIFE"));
    carry(item(ITEM_ARMOUR, 103, "Linen shirt"));
    carry(item(ITEM_FOOD, 50, "Flat rye bread"));
    const int branch = carry(item(ITEM_TIMBER, 201, "Branch"));
    const int fish = carry(item(ITEM_FOOD, 490, "Raw perch"));
    struct Case {
        const char* what;
        int type;
        const char* name;  // the line's item name (type 1001)
        int slot;          // the slot of what is chosen, -1 none
    } cases[] = {
        {"a branch", 1001, "Branch", branch},
        {"raw meat or fish", 495, "", fish},
        {"a bowstring", 121, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_requirement_tables();
        const size_t told = log().size();
        const int row = line(c.type);
        copy_text(requirements[row].item_name, c.name);
        requirements[row].container = 1;
        QueuedKeys keys{'a', KEY_ESC};
        if (c.slot < 0) {
            EXPECT_EQ(select_required_item(row), -1);
            EXPECT_EQ(keys.left(), 2u) << "the screen stays shut";
            EXPECT_NE(log().find("You have nothing to use.", told), std::string::npos) << log().substr(told);
            continue;
        }
        EXPECT_EQ(select_required_item(row), 1);
        EXPECT_EQ(keys.left(), 1u) << "the first row was taken at once";
        EXPECT_EQ(requirements[row].found_item, Plr.plr_inv_id[c.slot]);
        EXPECT_EQ(log().find("RAWMAT", told), std::string::npos);
    }
}

TEST_F(Selection, PotsKeepTheirStewUntilTheTaskIsSureToGoOn) {
    ObjectRecord pot = item(ITEM_CONTAINER, 331, "Pot");
    pot.full_weight = 10.0f;
    ObjectRecord stew = item(ITEM_FOOD, 700, "Stew");
    const int stew_id = obj_store_new(stew);
    const int first = Sailioi(stew_id, obj_store_new(pot), 0, 1);
    const int second = Sailioi(stew_id, obj_store_new(pot), 0, 1);
    ASSERT_NE(first, 0);
    Plr.plr_inv_id[0] = first;
    Plr.plr_inv_id[1] = second;
    Plr.plr_inv_count[0] = Plr.plr_inv_count[1] = 1;
    const int row = line(331);
    EXPECT_EQ(select_required_item(row), 1);
    EXPECT_EQ(Plr.plr_inv_id[0], first);
    EXPECT_EQ(Plr.plr_inv_id[1], second) << "the search empties nothing";
    {
        QueuedKeys keys{'n'};
        EXPECT_EQ(empty_chosen_pots(), 0);
    }
    EXPECT_EQ(Plr.plr_inv_id[0], first);
    {
        QueuedKeys keys{'y'};
        EXPECT_EQ(empty_chosen_pots(), 1);
    }
    ObjectRecord now;
    obj_record(Plr.plr_inv_id[0], now);
    EXPECT_EQ(now.kind, 331) << "the chosen pot is empty";
    EXPECT_EQ(Plr.plr_inv_id[1], second) << "the other keeps its stew";
}

// A line measured by length takes pieces of its shortest length or more:
// a shorter piece, or one with no length at all, is refused by its name and
// the screen opens again (ESC then cancels); a piece long enough is taken,
// and the length still wanted is told once nothing more is chosen (ESC at
// the screen that opens again), not after each piece. An item that will
// not do at all is named in lower case.
TEST_F(Selection, APieceTooShortForALengthLineIsRefusedAndTheScreenOpensAgain) {
    const struct {
        int feet;
        int answer;  // 0: taken, more wanted; -1: refused, then ESC
        const char* told;
    } cases[] = {
        {2, -1, "That rope is too short for the purpose."},
        {0, -1, "That rope is too short for the purpose."},
        {5, 0, "You need 25 ft more of tying equipment."},
        {15, 0, "You need 15 ft more of tying equipment."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.feet << " ft");
        reset_requirement_tables();
        reset_object_store();
        for (int s = 0; s < PLR_INV_SLOTS; ++s) Plr.plr_inv_id[s] = Plr.plr_inv_count[s] = 0;
        ObjectRecord rope = item(ITEM_TOOL, 333, "Rope");
        rope.length = uint8_t(c.feet);
        const int id = Plr.plr_inv_id[carry(rope)];
        const int row = line(330);
        requirements[row].length = 30;
        requirements[row].min_length = 5;
        requirements[row].remove = 1;
        const size_t before = log().size();
        QueuedKeys keys{'a', KEY_ESC};
        EXPECT_EQ(select_required_item(row), c.answer);
        std::string told = log().substr(before);
        if (c.answer == -1) {
            EXPECT_NE(told.find(c.told), std::string::npos) << told;
            EXPECT_EQ(keys.left(), 0u) << "the screen opened again";
            EXPECT_NE(told.find("Canceled."), std::string::npos) << told;
            EXPECT_EQ(requirements_chosen[0].found_item, 0);
        } else {
            EXPECT_EQ(told.find(" more of "), std::string::npos) << told;
            EXPECT_EQ(requirements_chosen[0].found_item, id);
            EXPECT_EQ(requirements_chosen[0].length, c.feet);
            EXPECT_EQ(requirements[row].length, 30 - c.feet);
            // Nothing more to choose: the length still wanted, once.
            EXPECT_EQ(select_required_item(row), -1);
            told = log().substr(before);
            const size_t more = told.find(c.told);
            ASSERT_NE(more, std::string::npos) << told;
            EXPECT_EQ(told.find(c.told, more + 1), std::string::npos) << told;
            EXPECT_NE(told.find("Canceled.", more), std::string::npos) << told;
        }
    }
    // Something that is no tying equipment at all is not offered: alone in
    // the pack, there is nothing to use. Beside a rope, the list's filter
    // lifted ("*") shows it, and choosing it says why it won't do.
    reset_requirement_tables();
    for (int s = 0; s < PLR_INV_SLOTS; ++s) Plr.plr_inv_id[s] = Plr.plr_inv_count[s] = 0;
    carry(item(ITEM_TOOL, 460, "Birch Spindle"));
    const int row = line(330);
    size_t before = log().size();
    {
        QueuedKeys keys{'a', KEY_ESC};
        EXPECT_EQ(select_required_item(row), -1);
        EXPECT_NE(log().find("You have nothing to use.", before), std::string::npos) << log().substr(before);
    }
    ObjectRecord rope = item(ITEM_TOOL, 333, "Rope");
    rope.length = 10;
    carry(rope);
    before = log().size();
    QueuedKeys keys{'*', 'a', KEY_ESC};
    EXPECT_EQ(select_required_item(row), -1);
    EXPECT_NE(log().find("The birch spindle won't do for this work.", before), std::string::npos) << log().substr(before);
}

// A bowstring's line asks 60 feet of yarn in one piece; of a cord, or any
// other thin cordage, 10 feet do.
TEST_F(Selection, ABowstringLineAsksSixtyFeetOfYarnOrTenOfAnyOtherCord) {
    const struct {
        int kind;
        const char* name;
        int feet;
        int answer;  // 1: taken, the line met; -1: too short, then ESC
        int asked;   // the line's length afterwards
    } cases[] = {
        {326, "Nettle yarn", 60, 1, 60},
        {326, "Nettle yarn", 30, -1, 60},
        {327, "Cord", 15, 1, 10},
        {327, "Cord", 8, -1, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.feet << " ft");
        reset_requirement_tables();
        reset_object_store();
        for (int s = 0; s < PLR_INV_SLOTS; ++s) Plr.plr_inv_id[s] = Plr.plr_inv_count[s] = 0;
        ObjectRecord cordage = item(ITEM_TOOL, c.kind, c.name);
        cordage.length = uint8_t(c.feet);
        const int id = Plr.plr_inv_id[carry(cordage)];
        clear_requirement_scratch();
        requirement_scratch.type = 329;
        requirement_scratch.rating_type = 326;
        requirement_scratch.length = requirement_scratch.min_length = 60;
        requirement_scratch.substitute = 10;
        requirement_scratch.remove = 1;
        add_requirement();
        const size_t before = log().size();
        QueuedKeys keys{'a', KEY_ESC};
        EXPECT_EQ(select_required_item(0), c.answer);
        EXPECT_EQ(requirements[0].length, c.asked);
        const std::string told = log().substr(before);
        if (c.answer == 1) {
            EXPECT_EQ(requirements_chosen[0].found_item, id);
        } else {
            EXPECT_NE(told.find("too short for the purpose."), std::string::npos) << told;
            EXPECT_EQ(requirements_chosen[0].found_item, 0);
        }
    }
}

// The selection screen of a line lists the item class of the line's type
// as the type's own row gives it: a named sapling is a sapling (timber), a
// named item of no type lists everything, a type without a row too.
TEST(SelectionContext, TheScreenListsTheClassOfTheLinesOwnType) {
    KeptGlobals kept{selection_context};
    const struct {
        int type;
        const char* name;
        uint32_t item_class;
        const char* help;
    } cases[] = {
        {50, "Axe", ITEM_WEAPON, ""},
        {REQUIREMENT_NAMED_ITEM, "Birch sapling", ITEM_TIMBER, "Felled tree sapling."},
        {REQUIREMENT_NAMED_ITEM, "Roach", 0, ""},
        {328, "Withe", 0, ""},
        {201, "", ITEM_TIMBER, "Fell small trees to get these."},
    };
    for (const auto& c : cases) {
        requirement_selection_context(c.type, c.name);
        EXPECT_EQ(selection_context.item_class, c.item_class) << c.type << " " << c.name;
        EXPECT_STREQ(selection_context.help, c.help) << c.type << " " << c.name;
        EXPECT_STREQ(selection_context.title, c.name[0] ? c.name : "Slender trunk");
        EXPECT_EQ(selection_context.value, c.type);
    }
}

// A line that asks the player how many: the count prompt names only the
// total, so the message line names the thing first; more than the line's
// limit is cut to it, and the answer multiplies the work.
TEST_F(Selection, HowManyIsAskedOfTheNamedThingUpToTheLimit) {
    carry(item(ITEM_WEAPON, 418, "Feather"), 10);
    const int row = line(418);
    requirements[row].count = 0;
    requirements[row].limit = 4;
    requirements[row].remove = 1;
    QueuedKeys keys{'a', '6'};
    EXPECT_EQ(select_required_item(row), 1);
    EXPECT_TRUE(said("How many of the feathers do you use?")) << log();
    EXPECT_TRUE(said("4 Pieces at a time is the maximum. Selecting 4 pieces.")) << log();
    EXPECT_EQ(requirements[row].count, 4);
    EXPECT_EQ(requirements[row].multiplies, 1);
    EXPECT_EQ(requirements_chosen[0].count, 4);
}

TEST_F(Selection, ReportsJoinTheirItems) {
    report_used_item("the axe", 1);
    report_used_item("two stones", 1);
    report_used_item("a cord", 1);
    report_used_item("the knife", 2);
    EXPECT_STREQ(report_used_list_text(1), "the axe, two stones and a cord");
    show_used_items();
    EXPECT_TRUE(said("You use the axe, two stones and a cord lying nearby.")) << log();
    EXPECT_TRUE(said("You use the knife you carry.")) << log();
    EXPECT_STREQ(report_used_list_text(1), "") << "shown once";
}

}  // namespace
