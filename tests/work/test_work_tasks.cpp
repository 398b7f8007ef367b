// The common steps of the tasks of the wild: the working time by grade,
// tool and a body that can barely do it; a skill found by name; the keep of
// a skill's advancement; a task broken off in its time that puts back the
// pack, the items' records and the skill as they were while the time stays
// spent; and a creature that lacks its tool.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "body/skills.h"
#include "body/work_body_services.h"
#include "creatures/creature_files.h"
#include "game/clock.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/key_script.h"
#include "support/screen_session.h"
#include "ui/input.h"
#include "ui/message_line.h"
#include "work/requirement_check.h"
#include "work/requirements.h"
#include "work/skill_bookkeeping.h"
#include "work/work_tasks.h"
#include "work_fixture.h"

namespace {

using work_fixture::PX;
using work_fixture::PY;

using work_fixture::even_draw;

struct EvenDraws {
    int (*kept)(int) = body_draw;
    EvenDraws() { body_draw = even_draw; }
    ~EvenDraws() { body_draw = kept; }
};

struct SlowFlag {
    explicit SlowFlag(bool on) { task_slow_flag = on ? 1 : 0; }
    ~SlowFlag() { task_slow_flag = 0; }
};

TEST(WorkTime, GradeToolAndASlowBodyScaleTheMinutes) {
    EvenDraws draws;
    struct Case {
        int base, suitability, grade, slow_factor;
        bool slow;
        int want;
    } cases[] = {
        {60, 100, 0, 1, false, 84},  // a fumble: 1.4 times
        {60, 100, 1, 1, false, 72},
        {60, 100, 2, 1, false, 60},
        {60, 100, 3, 1, false, 48},  // a critical success: 0.8 times
        {60, 50, 2, 1, false, 120},  // a poor tool doubles it
        {60, 200, 2, 1, false, 60},  // a level of 150 and more is not divided by
        {60, 100, 2, 4, true, 240},  // a body that can barely do it: the task's factor
        {60, 100, 2, 4, false, 60},  // the factor only with the flag
    };
    for (const Case& c : cases) {
        SlowFlag slow(c.slow);
        EXPECT_EQ(task_work_minutes(c.base, c.suitability, c.grade, c.slow_factor), c.want)
            << c.base << " at " << c.suitability << ", grade " << c.grade << (c.slow ? ", slow" : "");
    }
}

struct Skills : ::testing::Test {
    PlayerRecord kept = Plr;
    void SetUp() override {
        std::memset(&Plr, 0, sizeof Plr);
        reset_skill_progress();
        set_skill_name(Plr, 3, "WEATHERLORE");
        set_skill_name(Plr, 7, "TEXTILECRAFT");  // twelve letters: no terminating zero
        set_skill_name(Plr, 9, "TIMBERCRAFT");
        Plr.skill_level[9] = 40;
        Plr.skill_practice[9] = 3;
        Plr.skill_rises_today[9] = 1;
    }
    void TearDown() override {
        reset_skill_progress();
        Plr = kept;
    }
};

TEST_F(Skills, ASkillIsFoundByItsNameInAnyCaseWithinTwelveLetters) {
    struct Case {
        const char* name;
        int want;
    } cases[] = {
        {"WEATHERLORE", 3}, {"weatherlore", 3},  {"TextileCraft", 7}, {"TEXTILECRAFTS", -1},
        {"WEATHER", -1},    {"", -1},            {"FISHING", -1},     {nullptr, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(plr_skill_index(c.name), c.want) << (c.name ? c.name : "null");
    // An empty field is no skill, even for a name it would equal.
    Plr.skill_name[3][0] = 0;
    EXPECT_EQ(plr_skill_index("WEATHERLORE"), -1);
}

TEST_F(Skills, OnlyTimbercraftIsKeptAndARestoreEmptiesTheKeep) {
    save_skill_progress();
    Plr.skill_level[9] = 41;
    Plr.skill_practice[9] = 0;
    Plr.skill_rises_today[9] = 2;
    restore_skill_progress();
    EXPECT_EQ(Plr.skill_level[9], 40);
    EXPECT_EQ(Plr.skill_practice[9], 3);
    EXPECT_EQ(Plr.skill_rises_today[9], 1);

    // The keep is empty now: a second restore leaves a later rise alone.
    Plr.skill_level[9] = 45;
    restore_skill_progress();
    EXPECT_EQ(Plr.skill_level[9], 45);

    // Without the skill nothing is kept: with the skill back, a restore
    // leaves it as it is.
    Plr.skill_name[9][0] = 0;
    save_skill_progress();
    set_skill_name(Plr, 9, "TIMBERCRAFT");
    Plr.skill_level[9] = 46;
    restore_skill_progress();
    EXPECT_EQ(Plr.skill_level[9], 46);
}

// Balancing two fighters' penalties tells its steps among the debug
// lines: the levels with their penalties, the effective levels, the
// change, then the new penalties and the effective levels they leave.
struct PenaltyBalance : work_fixture::LocalWork {
    KeptGlobals kept_debug{debug_messages_on};
};

TEST_F(PenaltyBalance, TheDebugLinesTellTheNewPenaltiesAfterTheChange) {
    debug_messages_on = 1;
    int a = 30, b = 0;
    sync_combat_penalties(20, a, 50, b);
    EXPECT_EQ(a, 20);
    EXPECT_EQ(b, 0);
    const std::string told = log();
    size_t at = 0;
    for (const char* line : {"|  >ML A: 20 (-30) -- ML B: 50 (-0)", "|  EML A: -10 -- EML B: 50", "|  >PEN muutos: 10",
                             "|  >EML_sync A_PEN:20 D_PEN:0", "|  >EML A: 0 -- EML B: 50"}) {
        at = told.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << told;
    }
}

ObjectRecord task_tool(const char* name, int kind, const char* skill) {
    return work_fixture::item(ITEM_TOOL, kind, name, skill);
}
using work_fixture::take_a_knife;

using work_fixture::bytes_of;

struct BrokenOffTask : work_fixture::TimedWork {
    void SetUp() override {
        TimedWork::SetUp();
        reset_skill_progress();
    }
    void TearDown() override {
        reset_skill_progress();
        TimedWork::TearDown();
    }
};

TEST_F(BrokenOffTask, ThePackTheRecordsAndTheSkillGoBackAndTheTimeStaysSpent) {
    ScreenSession screen;
    carry(task_tool("Knife", 1, "KNIFE"));
    set_skill_name(Plr, 9, "TIMBERCRAFT");
    Plr.skill_level[9] = 30;
    Plr.skill_practice[9] = 2;
    const auto inventory_before = bytes_of(Plr.plr_inv_id, sizeof Plr.plr_inv_id) ;
    const auto counts_before = bytes_of(Plr.plr_inv_count, sizeof Plr.plr_inv_count);
    const auto knife_before = bytes_of(&Objects[Plr.plr_inv_id[0] - FIRST_INSTANCE_ID], sizeof(ObjectRecord));
    const int knife = Plr.plr_inv_id[0];
    const auto skill_before = std::vector<int>{Plr.skill_level[9], Plr.skill_practice[9], Plr.skill_rises_today[9]};
    const int minutes_before = Plr.total_minutes;

    // The screen takes the knife; the task keeps the skill aside before its
    // rolls.
    clear_requirement_tables();
    clear_requirement_scratch();
    requirement_scratch.type = 53;
    add_requirement();
    required_item_selector = take_a_knife;
    {
        QueuedKeys keys{KEY_SPACE};
        ASSERT_EQ(task_requirements_met(-1, 3, nullptr, false), 1);
    }
    save_skill_progress();
    Plr.skill_level[9] = 31;
    Plr.skill_practice[9] = 0;
    Plr.skill_rises_today[9] = 1;

    // ESC in the time, "yes" to the question: broken off.
    TaskUndo undo;
    undo.skill_progress = true;
    // ESC at the third step: two minutes have gone by.
    static int polls;
    polls = 0;
    spend_time_seams.poll_key = [] { return ++polls == 3 ? int(KEY_ESC) : 0; };
    spend_time_seams.ask_yes_no = [](const char*) { return 1; };
    EXPECT_EQ(task_spend(10, 0, "Chop felled tree into blocks", 0, false, undo), 0);

    EXPECT_EQ(bytes_of(Plr.plr_inv_id, sizeof Plr.plr_inv_id), inventory_before);
    EXPECT_EQ(bytes_of(Plr.plr_inv_count, sizeof Plr.plr_inv_count), counts_before);
    EXPECT_EQ(bytes_of(&Objects[knife - FIRST_INSTANCE_ID], sizeof(ObjectRecord)), knife_before);
    EXPECT_EQ((std::vector<int>{Plr.skill_level[9], Plr.skill_practice[9], Plr.skill_rises_today[9]}), skill_before);
    EXPECT_EQ(Plr.total_minutes, minutes_before + 2) << "the time it ran stays spent";
    EXPECT_EQ(task_minutes_spent, 3);
    EXPECT_STREQ(last_message, "!Task cancelled!");
}

TEST_F(BrokenOffTask, ACreatureWithoutItsToolShoutsForItAndNothingChanges) {
    constexpr int WORKER = 5;
    const CreatureRecord kept_worker = Cre[WORKER];
    std::memset(&Cre[WORKER], 0, sizeof Cre[WORKER]);
    Cre[WORKER].cre_class = CRE_CLASS_HUMAN;
    copy_text(Cre[WORKER].name, "woodsman");
    put_object_on_map(MK_CREATURE, PX + 1, PY, 1000 + WORKER, 1);

    clear_requirement_list(creature_requirement_list);
    clear_requirement_scratch();
    requirement_scratch.type = 50;  // an axe
    add_requirement_to_list(creature_requirement_list);
    const CreatureRecord before = Cre[WORKER];

    reset_last_message();
    EXPECT_EQ(task_requirements_met(WORKER, 1, nullptr, true), 0);
    EXPECT_FALSE(said("I need some equipment")) << "a planner's question is answered quietly";
    EXPECT_EQ(task_requirements_met(WORKER, 1, nullptr, false), 0);
    EXPECT_TRUE(said("I need some equipment to fell a tree.")) << log();
    EXPECT_EQ(std::memcmp(&before, &Cre[WORKER], sizeof before), 0);

    Cre[WORKER].wielded = obj_store_new(task_tool("Axe", 1, "AXE"));
    EXPECT_EQ(task_requirements_met(WORKER, 1, nullptr, false), 1);
    Cre[WORKER] = kept_worker;
}

}  // namespace
