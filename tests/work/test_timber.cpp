// Trees and timber: a felling broken off goes on with only the minutes
// left; a creature fells a minute a call; a trunk felled in the rain stays
// wet in the log carved of it; a cancelled timbercraft leaves the pack and
// the skill as they were; firewood from a small block; bark by the season;
// birch twigs by the leaves; the shelter spruce leans west first.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/files.h"
#include "body/skills.h"
#include "console/console.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "game/spend_time.h"
#include "maps/map_view.h"
#include "maps/weather.h"
#include "objects/item_catalogue.h"
#include "objects/item_makers.h"
#include "objects/map_kinds.h"
#include "objects/map_marks.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "ui/input.h"
#include "work/skill_bookkeeping.h"
#include "work/timber.h"
#include "work/work_services.h"
#include "work_fixture.h"

namespace {

using work_fixture::PX;
using work_fixture::PY;

// These are terrain codes, as set_terrain_at writes them and terrain_at reads them. The tests tell
// a standing tree from a felled one by comparing such codes, 250 being what a felled pine's cell
// becomes.
constexpr int PINE = 18;
constexpr int BIRCH = 10;
constexpr int YOUNG_SPRUCE = 12;
constexpr int SPRUCE = 13;

using work_fixture::even_draw;

// Every check critical, no requirement screen, an even pace.
struct Timber : work_fixture::TimedWork {
    // Cre[5] is kept along with the switches because the woodsman tests overwrite that creature
    // slot.
    KeptGlobals kept_switches{roll_override, requirement_check_off, body_draw, weather.current, Cre[5]};
    void SetUp() override {
        TimedWork::SetUp();
        build_item_catalogue();
        reset_skill_progress();
        roll_override = 4;
        requirement_check_off = 1;
        body_draw = even_draw;
        weather.current.rain = 0;
        // Breaking off a task asks for confirmation, and this answer of yes lets the ESC of the
        // poll stubs really end the work.
        spend_time_seams.ask_yes_no = [](const char*) { return 1; };
        set_skill_name(Plr, 2, "TIMBERCRAFT");
        Plr.skill_level[2] = 30;
    }
    void TearDown() override {
        // Skill progress is global as well, so it is cleared on the way out as on the way in, and
        // practice gained here does not reach a later test.
        reset_skill_progress();
        TimedWork::TearDown();
    }
    // The items of the cell: object name -> count (ids resolved).
    int count_named(int x, int y, const char* name) const {
        // The sum is of amounts, not of table entries, so a pile of 20 boards counts as 20. Names
        // are compared over the whole field: "Branch" does not match a longer name that begins
        // with it.
        int n = 0;
        for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
            const MapObject& o = Data[i];
            if (o.TYPE != MK_ITEM || o.x != x || o.y != y) continue;
            ObjectRecord r;
            obj_record(o.DATA, r);
            if (std::strncmp(r.name, name, sizeof r.name) == 0) n += o.amount;
        }
        return n;
    }
    // Gives the first matching entry of the table, or -1. The index is good only until the table
    // is reset or the object is freed.
    int item_index(int x, int y, const char* name) const {
        for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
            const MapObject& o = Data[i];
            if (o.TYPE != MK_ITEM || o.x != x || o.y != y) continue;
            ObjectRecord r;
            obj_record(o.DATA, r);
            if (std::strncmp(r.name, name, sizeof r.name) == 0) return i;
        }
        return -1;
    }
};

// ESC once the task has run `n` polls; the question says yes.
int timber_esc_after_polls = 0;
int timber_polls_seen = 0;
// The counter goes up before the comparison, so ESC is given at one poll and 0 at the others: with
// 11 set, polls 1 to 10 return 0 and the 11th returns ESC. Both globals must be set before the
// stub is installed, or a count left by an earlier test would shift the moment.
int timber_esc_at_poll() { return ++timber_polls_seen == timber_esc_after_polls ? int(KEY_ESC) : 0; }

TEST_F(Timber, ABrokenOffFellingGoesOnWithOnlyTheMinutesLeft) {
    set_terrain_at(PX + 1, PY, PINE);
    timber_polls_seen = 0;
    timber_esc_after_polls = 11;
    spend_time_seams.poll_key = timber_esc_at_poll;
    // The worker -1 is the player. The call names no cell, and the pine beside him is the tree
    // that gets worked.
    EXPECT_EQ(fell_tree(-1, 0, 0, 0, 0), 0);
    const int mark = find_map_object(MK_PLANT_MARK, PX + 1, PY);
    ASSERT_GE(mark, 0);
    // On a mark of unfinished felling, expire_minute holds the whole length of the work and
    // time_stamp the minutes already spent. Neither is a moment of the game clock here, so their
    // difference is the work left.
    const int total = int(Data[mark].expire_minute);
    const int spent = Data[mark].time_stamp;
    EXPECT_GT(spent, 0);
    EXPECT_EQ(spent, task_minutes_spent);
    EXPECT_LT(spent, total);
    EXPECT_EQ(terrain_at(PX + 1, PY), PINE);

    // The second felling asks only the rest, and the tree falls.
    spend_time_seams.poll_key = [] { return 0; };
    // The clock is read again after the broken-off attempt, so that the difference below measures
    // the second felling alone.
    const int before = Plr.total_minutes;
    EXPECT_EQ(fell_tree(-1, 0, 0, 0, 0), 1);
    EXPECT_EQ(Plr.total_minutes - before, total - spent);
    EXPECT_EQ(terrain_at(PX + 1, PY), 250);
    EXPECT_EQ(count_named(PX + 1, PY, "Tree trunk"), 1);
    EXPECT_LT(find_map_object(MK_PLANT_MARK, PX + 1, PY), 0) << "the mark of the work is freed";
    EXPECT_TRUE(said("The tree falls with a crash.")) << log();
}

TEST_F(Timber, ACreatureFellsItsTreeOnTheCallOfItsLastMinute) {
    constexpr int WORKER = 5;
    // The creature is built from zeroes, so no task, wound or tool of an earlier occupant takes
    // part.
    std::memset(&Cre[WORKER], 0, sizeof Cre[WORKER]);
    Cre[WORKER].cre_class = CRE_CLASS_HUMAN;
    copy_text(Cre[WORKER].name, "woodsman");
    Cre[WORKER].wielded = obj_store_new(work_fixture::item(ITEM_TOOL, 1, "Axe", "AXE"));
    // A creature stands on the map as an object whose data is 1000 plus its index in Cre.
    put_object_on_map(MK_CREATURE, PX + 3, PY, 1000 + WORKER, 1);
    set_terrain_at(PX + 4, PY, PINE);

    // With the fourth argument 1 the call merely asks whether the felling could begin. It answers
    // 1 without working, so it is left out of the count of calls.
    EXPECT_EQ(fell_tree(WORKER, PX + 4, PY, 1, 0), 1) << "the planner may start it";
    EXPECT_LT(find_map_object(MK_PLANT_MARK, PX + 4, PY), 0) << "a planner's question leaves no mark";
    // The count starts at 1 for the call on the next line, which is the first minute of work and
    // also leaves the mark that holds the total.
    int calls = 1;
    EXPECT_EQ(fell_tree(WORKER, PX + 4, PY, 0, 0), 0);
    const int mark = find_map_object(MK_PLANT_MARK, PX + 4, PY);
    ASSERT_GE(mark, 0);
    const int total = int(Data[mark].expire_minute);
    ASSERT_GT(total, 2);
    // A call that returns 0 has worked a minute and left the tree standing. With a total of 5, the
    // first call makes 1, three more zeroes bring the count to 4, and the call that fells the tree
    // ends the loop and is added after it as the fifth.
    while (fell_tree(WORKER, PX + 4, PY, 0, 0) == 0) {
        ASSERT_EQ(terrain_at(PX + 4, PY), PINE);
        // The bound makes the test fail instead of running for good if the tree does not fall by
        // its last minute.
        ASSERT_LT(++calls, total) << "never an endless task";
    }
    ++calls;
    EXPECT_EQ(calls, total);
    EXPECT_EQ(terrain_at(PX + 4, PY), 250);
    EXPECT_EQ(count_named(PX + 4, PY, "Tree trunk"), 1);
}

// A woodsman's carving runs at the pace of his one roll (a critical one
// here: 0.8 of the 30 minutes, his turns counting twice that); lying
// on the ground he can neither fell nor carve, and only the carving says
// why.
TEST_F(Timber, AWoodsmanCarvesAtThePaceOfHisRollAndLyingDownOnlyHisCarvingSaysWhy) {
    constexpr int WORKER = 5;
    std::memset(&Cre[WORKER], 0, sizeof Cre[WORKER]);
    Cre[WORKER].cre_class = CRE_CLASS_HUMAN;
    copy_text(Cre[WORKER].name, "woodsman");
    Cre[WORKER].wielded = obj_store_new(work_fixture::item(ITEM_TOOL, 1, "Axe", "AXE"));
    put_object_on_map(MK_CREATURE, PX + 1, PY, 1000 + WORKER, 1);
    put_object_on_map(MK_ITEM, PX + 2, PY, obj_template_by_name("TREE TRUNK", 1), 1);
    set_terrain_at(PX + 2, PY + 1, PINE);

    // For a creature the call sets up a count of turns and returns 0. The work is not done within
    // the call, as it is for the player.
    EXPECT_EQ(do_timbercraft(WORKER, PX + 2, PY, 2, 0), 0) << "his turns count the work down";
    // 0.8 of 30 minutes is 24, and with two turns to the minute that makes 48.
    EXPECT_EQ(Cre[WORKER].task_turns[0], 2 * 24);

    // The pending carving is wiped, so that the calls below start from no task and meet the check
    // of the worker's condition.
    Cre[WORKER].task_turns[0] = Cre[WORKER].task_target[0] = 0;
    Cre[WORKER].body_state = 1;
    reset_last_message();
    // The felling comes before the carving on purpose: its silence can be checked only while the
    // complaint has not yet been written.
    EXPECT_EQ(fell_tree(WORKER, PX + 2, PY + 1, 0, 0), 0);
    EXPECT_FALSE(said("in no condition")) << log();
    // The refusal is -1, apart from the 0 that means work still under way.
    EXPECT_EQ(do_timbercraft(WORKER, PX + 2, PY, 2, 0), -1);
    EXPECT_TRUE(said("I'm really in no condition for this.")) << log();
    EXPECT_EQ(terrain_at(PX + 2, PY + 1), PINE);
    EXPECT_EQ(count_named(PX + 2, PY, "Tree trunk"), 1);
}

TEST_F(Timber, ATrunkFelledInTheRainIsWetAndTheLogCarvedOfItToo) {
    set_terrain_at(PX + 1, PY, PINE);
    // The rain has to be set before the felling, since the wetness is given to the trunk as the
    // tree falls.
    weather.current.rain = 2;
    ASSERT_EQ(fell_tree(-1, PX + 1, PY, 0, 0), 1);
    const int trunk = item_index(PX + 1, PY, "Tree trunk");
    ASSERT_GE(trunk, 0);
    // A wet trunk needs a record of its own. Were the mark put on the shared item type, each trunk
    // made from it would turn wet, which is what the next check rules out.
    ASSERT_TRUE(obj_id_is_instance(Data[trunk].DATA)) << "a record of its own";
    ObjectRecord r;
    EXPECT_EQ(obj_record(Data[trunk].DATA, r).MAGIC, MAGIC_WET_TIMBER);
    // If the item type cannot be found, the expression yields 1, so the check fails instead of
    // passing on a record that was not read.
    EXPECT_EQ(obj_template_by_name("TREE TRUNK", 1) > 0 ? obj_record(obj_template_by_name("TREE TRUNK", 1), r).MAGIC : 1,
              0)
        << "the item type stays dry";

    // The fourth argument picks the product: 2 carves a log here, 6 makes boards below, and 4
    // splits firewood in a later test.
    ASSERT_EQ(do_timbercraft(-1, PX + 1, PY, 2, 0), 1);
    EXPECT_EQ(count_named(PX + 1, PY, "Tree trunk"), 0);
    const int log_index = item_index(PX + 1, PY, "Log");
    ASSERT_GE(log_index, 0);
    EXPECT_EQ(obj_record(Data[log_index].DATA, r).MAGIC, MAGIC_WET_TIMBER);
    // The count is drawn by chance, so a range is checked. The number itself is kept, because
    // carving the boards must leave it just as it is.
    const int branches = count_named(PX + 1, PY, "Branch");
    EXPECT_GE(branches, 20);
    EXPECT_LE(branches, 34);

    // A log is no source of branches: boards of it drop none more.
    ASSERT_EQ(do_timbercraft(-1, PX + 1, PY, 6, 0), 1);
    EXPECT_EQ(count_named(PX + 1, PY, "Board"), 20);
    EXPECT_EQ(count_named(PX + 1, PY, "Branch"), branches);
}

using work_fixture::bytes_of;

TEST_F(Timber, ACancelledTimbercraftLeavesThePackAndTheSkillAsTheyWere) {
    carry(work_fixture::item(ITEM_TOOL, 1, "Axe", "AXE"));
    put_object_on_map(MK_ITEM, PX + 1, PY, obj_template_by_name("TREE TRUNK", 1), 1);
    // The pack is copied byte by byte before the work, so that a tool moved to another slot or a
    // changed count is noticed, not just a missing item.
    const auto ids = bytes_of(Plr.plr_inv_id, sizeof Plr.plr_inv_id);
    const auto counts = bytes_of(Plr.plr_inv_count, sizeof Plr.plr_inv_count);
    // Level, practice and the day's rises are kept together, since practice could grow without the
    // level showing it.
    const auto skill = std::vector<int>{Plr.skill_level[2], Plr.skill_practice[2], Plr.skill_rises_today[2]};

    timber_polls_seen = 0;
    // ESC comes at the third poll, when the work has begun but is not finished.
    timber_esc_after_polls = 3;
    spend_time_seams.poll_key = timber_esc_at_poll;
    EXPECT_EQ(do_timbercraft(-1, PX + 1, PY, 6, 0), 0);
    EXPECT_EQ(bytes_of(Plr.plr_inv_id, sizeof Plr.plr_inv_id), ids);
    EXPECT_EQ(bytes_of(Plr.plr_inv_count, sizeof Plr.plr_inv_count), counts);
    EXPECT_EQ((std::vector<int>{Plr.skill_level[2], Plr.skill_practice[2], Plr.skill_rises_today[2]}), skill);
    EXPECT_EQ(count_named(PX + 1, PY, "Tree trunk"), 1) << "the trunk is untouched";
    EXPECT_EQ(count_named(PX + 1, PY, "Board"), 0);
}

// The trunk taken away while the log is carved: the work ends with nothing
// made, in the game's own words.
int timber_vanishing_trunk = -1;
TEST_F(Timber, ATrunkGoneWhileItIsCarvedLeavesTheWorkerConfused) {
    // The index is kept in a global because the poll function is a lambda without captures and has
    // no other way to reach it.
    timber_vanishing_trunk = put_object_on_map(MK_ITEM, PX + 1, PY, obj_template_by_name("TREE TRUNK", 1), 1);
    ASSERT_GE(timber_vanishing_trunk, 0);
    spend_time_seams.poll_key = [] {
        if (timber_vanishing_trunk >= 0) free_map_object(timber_vanishing_trunk);
        // Setting the index to -1 makes the removal happen once. A later poll would otherwise free
        // the same entry again, perhaps after something else had taken it.
        timber_vanishing_trunk = -1;
        return 0;
    };
    // The return of 1 says that the work ran to its end, not that something was made; the missing
    // log and branches show the difference.
    EXPECT_EQ(do_timbercraft(-1, PX + 1, PY, 2, 0), 1);
    EXPECT_TRUE(said("You end the task consufed, and seem to have misplaced something.")) << log();
    EXPECT_EQ(count_named(PX + 1, PY, "Log"), 0);
    EXPECT_EQ(count_named(PX + 1, PY, "Branch"), 0);
}

TEST_F(Timber, ABlockTooSmallToSplitIsRefusedAndOthersGiveOneToThreePieces) {
    ObjectRecord block;
    obj_record(obj_template_by_name("BLOCK OF WOOD", 1), block);
    // Both weights are lowered to 1.0, light enough that some rolls find the block too small and
    // others split it.
    block.weight = block.full_weight = 1.0f;
    const int small_block = obj_store_new(block);
    int refused = 0, split = 0;
    // The outcome depends on the draw, so 24 fixed seeds are tried. The run repeats exactly, and
    // the totals after the loop make sure that both outcomes were met.
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        reset_map_object_table();
        const int i = put_object_on_map(MK_ITEM, PX + 1, PY, small_block, 1);
        ASSERT_GE(i, 0);
        const int minutes = Plr.total_minutes;
        reset_last_message();
        seed_random(seed);
        target_x = PX + 1;
        target_y = PY;
        // The choice of a target is replaced by a stub. It returns a terrain code and leaves
        // target_x and target_y as set above, which is why the call can pass 0, 0 for the cell.
        screen_hooks.choose_target_location = [](int, const char*) { return 250; };
        const int done = do_timbercraft(-1, 0, 0, 4, 0);
        const int pieces = count_named(PX + 1, PY, "Firewood");
        // A return of 0 is the refusal, which must leave block and clock alone. Otherwise the
        // block is used up and one to three pieces lie in its place.
        if (done == 0) {
            ++refused;
            EXPECT_STREQ(last_message, "!That block of wood is too small to split.");
            EXPECT_EQ(Plr.total_minutes, minutes) << "nothing spent";
            EXPECT_EQ(count_named(PX + 1, PY, "Block of wood"), 1);
        } else {
            ++split;
            EXPECT_GE(pieces, 1);
            EXPECT_LE(pieces, 3);
            EXPECT_EQ(count_named(PX + 1, PY, "Block of wood"), 0);
        }
    }
    // Without these two checks the test could pass with one of the branches above not run at all.
    EXPECT_GT(refused, 0);
    EXPECT_GT(split, 0);

    // No block there at all: the game's own words.
    reset_map_object_table();
    do_timbercraft(-1, 0, 0, 4, 0);
    EXPECT_STREQ(last_message, "!There is no any block of wood to work with!");
}

TEST_F(Timber, BarkIsPeeledBySeasonAndATreeOnlyOnce) {
    struct Case {
        int month;
        int length;  // 0: refused for the season
    } cases[] = {{5, 110}, {8, 55}, {4, 88}, {7, 74}, {3, 0}, {9, 0}};
    // The pack's first slot holds the knife, so the harvested strip is looked for in slot 1.
    carry(work_fixture::item(ITEM_WEAPON, 1, "Knife", "KNIFE"));
    for (const Case& c : cases) {
        // Emptying the map objects and setting the birch anew gives each month an unpeeled tree on
        // the same cell.
        reset_map_object_table();
        set_terrain_at(PX + 1, PY, BIRCH);
        Plr.month = uint8_t(c.month);
        // Clearing starts at slot 1 to keep the knife while the strip of the month before is
        // dropped.
        for (int s = 1; s < PLR_INV_SLOTS; ++s) Plr.plr_inv_id[s] = Plr.plr_inv_count[s] = 0;
        reset_last_message();
        peel_bark();
        if (c.length == 0) {
            // The refusal is two messages long. last_message holds just the second, so the first
            // is looked up in the log.
            EXPECT_TRUE(said("It is not possible to peel bark at this time of the year."));
            EXPECT_STREQ(last_message, "_The best season for harvesting bark is early summer.") << c.month;
            EXPECT_EQ(Plr.plr_inv_id[1], 0);
            continue;
        }
        ASSERT_NE(Plr.plr_inv_id[1], 0) << c.month;
        ObjectRecord strip;
        obj_record(Plr.plr_inv_id[1], strip);
        EXPECT_STREQ(strip.name, "Birch-bark strip");
        EXPECT_EQ(strip.length, c.length) << "month " << c.month;
        EXPECT_TRUE(said("After careful peeling you managed to harvest a ball of birch-bark strip (" +
                         std::to_string(c.length) + " ft) from this tree."))
            << log();
        EXPECT_TRUE(is_plant_picked(PX + 1, PY));
        EXPECT_EQ(Plr.exertion, EXERTION_EASY) << "peeling is easy work";
        // The second try works on the same tree in the same month, so the earlier harvest is the
        // reason left for refusing.
        peel_bark();
        EXPECT_STREQ(last_message, "!The bark has already been harvested from that tree.");
    }
}

TEST_F(Timber, AlderGivesSheetsAndASpruceNoBark) {
    carry(work_fixture::item(ITEM_WEAPON, 1, "Knife", "KNIFE"));
    Plr.month = 5;
    set_terrain_at(PX + 1, PY, 24);  // alder
    peel_bark();
    ASSERT_NE(Plr.plr_inv_id[1], 0);
    ObjectRecord sheet;
    obj_record(Plr.plr_inv_id[1], sheet);
    EXPECT_STREQ(sheet.name, "alder bark");
    EXPECT_EQ(Plr.plr_inv_count[1], 4) << "a critical roll: (3 + 1) / 1.0";
    // The spruce takes the alder's cell, after the objects left by the peeling have been cleared.
    reset_map_object_table();
    set_terrain_at(PX + 1, PY, SPRUCE);
    peel_bark();
    EXPECT_STREQ(last_message, "!Bark can be peeled only from birch, alder and rowan trees.");
}

TEST_F(Timber, BirchTwigsGrowWithTheLeavesOfTheDay) {
    struct Case {
        int month, day;
        const char* product;
        const char* told;  // the note as the log keeps it, or null
    } cases[] = {
        {4, 8, "Branch", "The birch is leafless, so mere branches can be collected."},
        {5, 10, "Branch", "Leaves of the birch aren't big enough to collect leafy birch twigs just yet."},
        {6, 10, "Birch twig", nullptr},
        {9, 10, "Branch", "Leaves of the birch are too old for collecting leafy birch twigs anymore."},
    };
    set_terrain_at(PX + 1, PY, BIRCH);
    for (const Case& c : cases) {
        // The cut branches of the case before must go first: two cuts of at least 10 would give 20
        // or more and break the limit of 19.
        reset_map_object_table();
        Plr.month = uint8_t(c.month);
        Plr.day = uint8_t(c.day);
        // The log is removed because the closing message is the same in each case, and an old one
        // would satisfy the check.
        std::remove(folder.file("T/msglog.txt").c_str());
        cut_branches();
        // The twigs are counted on the player's cell, not on the tree's, as the message about
        // lying beside him says.
        const int n = count_named(PX, PY, c.product);
        EXPECT_GE(n, 10) << c.month << "/" << c.day;
        EXPECT_LE(n, 19);
        if (c.told) { EXPECT_TRUE(said(c.told)) << log(); }
        EXPECT_TRUE(said("They are lying beside you on the ground.")) << log();
        EXPECT_EQ(Plr.exertion, EXERTION_EASY) << "cutting twigs is easy work";
    }
    // A conifer gives spruce twigs.
    reset_map_object_table();
    set_terrain_at(PX + 1, PY, SPRUCE);
    cut_branches();
    EXPECT_GE(count_named(PX, PY, "Spruce twig"), 10);
}

TEST_F(Timber, AShelterSpruceLeansWestWhenSprucesStandOnBothSides) {
    const int tx = PX + 2, ty = PY + 2;
    set_terrain_at(tx, ty, YOUNG_SPRUCE);
    set_terrain_at(tx - 1, ty, SPRUCE);
    // The eastern neighbour is itself a young spruce, the western one a grown spruce. Either could
    // serve as support, so the direction shows which side is tried first.
    set_terrain_at(tx + 1, ty, YOUNG_SPRUCE);
    target_x = tx;
    target_y = ty;
    // The stub returns the terrain code of the chosen cell, while the cell itself comes from
    // target_x and target_y set above.
    screen_hooks.choose_target_location = [](int, const char*) { return YOUNG_SPRUCE; };
    make_leaning_spruce_shelter();
    EXPECT_EQ(terrain_at(tx, ty), 14);
    const int mark = find_map_object(MK_PLANT_MARK, tx, ty);
    ASSERT_GE(mark, 0);
    // The subkind is tested as a bit, so other flags on the mark do not matter. The amount of a
    // shelter's mark holds the side the tree leans to.
    EXPECT_TRUE(Data[mark].subkind & PLANT_MARK_SHELTER);
    EXPECT_EQ(Data[mark].amount, 1) << "west";
    const int twigs = count_named(tx, ty, "Spruce twig");
    EXPECT_GE(twigs, 10);
    EXPECT_LE(twigs, 19);
    EXPECT_EQ(count_named(tx, ty, "Slender tree trunk"), 0) << "the shelter tree gives no trunks";

    // Alone, a young spruce has nothing to lean on.
    set_terrain_at(tx + 3, ty, YOUNG_SPRUCE);
    // Only target_x moves, and target_y still holds the same row. The nearest spruce to the west
    // is now two cells off, at tx + 1, so neither neighbour can bear the tree.
    target_x = tx + 3;
    make_leaning_spruce_shelter();
    EXPECT_STREQ(last_message,
                 "_Find a young spruce that has another spruce standing either on its' east or west side.");
    // The refusal has to leave the tree standing as it was, not turn it into the leaning terrain
    // 14.
    EXPECT_EQ(terrain_at(tx + 3, ty), YOUNG_SPRUCE);
}

}  // namespace
