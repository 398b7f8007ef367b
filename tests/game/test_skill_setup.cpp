// The skill table, the starting skills and option points.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/platform.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "game/skill_setup.h"
#include "society/game_course.h"
#include "screens/skills_screen.h"
#include "support/play_folder.h"
#include "ui/message_line.h"

namespace {

// Checks skill lookups, starting skills, option spending, the table check and the skills screen's
// order, using either this small table or the installed one. The looked-up table is read once and
// kept, so a test that writes its own has to call forget_skill_table before its first lookup.
// Results land in the shared Plr, message_text and course_counter, which tests reset before
// relying on them. In this table RUNNING lacks a multiplier and a key, NOATTR lacks attributes,
// and HUGE has a multiplier big enough to pass 100.
const char* const kTable =
    "// a comment line\n"
    "## another comment\n"
    ".NOATTR. [def:1]\n"
    "[GROUP:lore] [KEY:n]\n"
    "\n"
    ".STRDEX. [def:1] [kau:2]\n"
    "[ATTRIBS:str dex] [GROUP:Combat skills] [KEY:s]\n"
    "\n"
    ".RUNNING.\n"
    "[ATTRIBS:agi foo] [GROUP:physical]\n"
    "\n"
    ".TEXTILECRAFT. [def:3] [sea:0]\n"
    "[ATTRIBS:dex int] [KEY:t]\n"
    "\n"
    ".HUGE. [def:9]\n"
    "[ATTRIBS:str] [KEY:h]\n";

// A player with str 12, dex 13, int 10, agi 9 and a small skill table.
struct SkillTable : ::testing::Test {
    // Created without the installed table, so the one written in SetUp is the only one a lookup
    // can find.
    PlayFolder folder{false};
    // The kept table goes first, or a lookup would answer from one read by an earlier test.
    // Zeroing Plr empties the skill slots and sets culture 0.
    void SetUp() override {
        forget_skill_table();
        folder.write("ini_skills.txt", kTable);
        std::memset(&Plr, 0, sizeof Plr);
        Plr.str = 12;
        Plr.dex = 13;
        Plr.intel = 10;
        Plr.agi = 9;
    }
    // Drops the small table so that it does not answer lookups in later tests.
    void TearDown() override { forget_skill_table(); }
};

// Each row asks one question about the player. The group answers are 0 for lore, 1 for physical
// and 2 for combat, and a skill without a key letter answers '!'. For TEXTILECRAFT, culture 9 has
// its own multiplier 0, which wins over the default 3: ceil(23 / 2) x 0 = 0.
TEST_F(SkillTable, AnswersEveryKindFromTheTable) {
    struct Row {
        int culture;
        const char* skill;
        int kind;
        int expected;
    } rows[] = {
        {0, "NOATTR", SKILL_BASE, 12},         // ceil((12 + 10 + 13) / 3)
        {0, "noattr", SKILL_START_LEVEL, 12},  // names compare without case
        {0, "NOATTR", SKILL_GROUP, 0},
        {0, "NOATTR", SKILL_KEY, 'n'},
        {0, "STRDEX", SKILL_BASE, 13},         // ceil(25 / 2)
        {0, "STRDEX", SKILL_START_LEVEL, 26},  // culture 0 multiplier 2
        {1, "STRDEX", SKILL_START_LEVEL, 13},  // the default multiplier
        {0, "STRDEX", SKILL_GROUP, 2},
        {0, "STRDEX", SKILL_KEY, 's'},
        {0, "RUNNING", SKILL_BASE, 5},         // an unknown name counts as 0
        {0, "RUNNING", SKILL_START_LEVEL, 5},  // no multiplier tag at all: 1
        {0, "RUNNING", SKILL_GROUP, 1},
        {0, "RUNNING", SKILL_KEY, '!'},
        {9, "TEXTILECRAFT", SKILL_START_LEVEL, 0},
        {0, "", SKILL_START_LEVEL, 0},
    };
    // Slot -1 asks about the player, so only Plr.culture has to change between rows.
    for (const Row& row : rows) {
        Plr.culture = uint8_t(row.culture);
        EXPECT_EQ(skill_attribute_base(-1, row.skill, row.kind), row.expected)
            << row.skill << " kind " << row.kind << " culture " << row.culture;
    }
}

// A name the table lacks answers 0 instead of ending the program.
TEST_F(SkillTable, UnknownSkillsAnswerZeroAndMostAreReported) {
    message_text[0] = 0;
    EXPECT_EQ(skill_attribute_base(-1, "FOO", SKILL_START_LEVEL), 0);
    EXPECT_STREQ(message_text, "!Bug! Couldn't resolve FOO-skill. Report!");
    // These three are not in the table either, but their absence is not reported. The message is
    // emptied each time, since the text left by FOO or the name before would hide the difference.
    for (const char* quiet : {"SURVIVAL", "DAGGER", "RITUAL"}) {
        message_text[0] = 0;
        EXPECT_EQ(skill_attribute_base(-1, quiet, SKILL_BASE), 0);
        EXPECT_STREQ(message_text, "") << quiet;
    }
}

// New skills take the first free slot, so the two land in slots 0 and 1. Culture 0 has no
// multiplier of its own for either, so the defaults 3 and 9 apply.
TEST_F(SkillTable, AddSkillKeepsTwelveLetterNamesAndClampsLevels) {
    add_skill("TEXTILECRAFT");
    add_skill("HUGE");  // 12 x 9 = 108 would wrap a byte
    int slot = find_skill_exact(Plr, "TEXTILECRAFT");
    ASSERT_EQ(slot, 0);
    EXPECT_STREQ(skill_name_text(Plr, slot), "TEXTILECRAFT");
    EXPECT_EQ(Plr.skill_level[slot], 36);  // ceil(23 / 2) x 3
    EXPECT_EQ(Plr.skill_attr_base[slot], 12);
    int huge = find_skill_exact(Plr, "HUGE");
    ASSERT_EQ(huge, 1);
    EXPECT_EQ(Plr.skill_level[huge], 100);

    // The first free slot is still 2, so the repeated call used up no third slot.
    add_skill("TEXTILECRAFT");  // already known with a level: nothing new
    EXPECT_EQ(find_free_skill_slot(Plr), 2);
}

TEST_F(SkillTable, IsReadOnceAndKeptForTheRun) {
    EXPECT_EQ(skill_attribute_base(-1, "STRDEX", SKILL_BASE), 13);
    // Read afresh, this text would make STRDEX answer 9, from agi alone. The 13 that follows shows
    // that the first table is still in use.
    folder.write("ini_skills.txt", ".STRDEX.\n[ATTRIBS:agi]\n");
    EXPECT_EQ(skill_attribute_base(-1, "STRDEX", SKILL_BASE), 13);
    remove_file("ini_skills.txt");
    EXPECT_EQ(skill_attribute_base(-1, "HUGE", SKILL_BASE), 12);
    forget_skill_table();
    // The exit check runs the call in a child process, so ending the program there does not end
    // the test run. Only after forget_skill_table does the removed file matter.
    EXPECT_EXIT(skill_attribute_base(-1, "STRDEX", SKILL_BASE), ::testing::ExitedWithCode(1),
                "ini_skills.txt missing");
}

// A creature is asked about with its own attributes and culture; the
// attributes a creature record has no place for are the player's.
TEST_F(SkillTable, ACreatureAnswersWithItsOwnAttributesAndCulture) {
    // Cre is shared by the whole program, so the slot is zeroed before use and again at the end.
    std::memset(&Cre[7], 0, sizeof Cre[7]);
    Cre[7].cre_class = 3;
    Cre[7].attr_str = 20;
    Cre[7].attr_dex = 6;
    Cre[7].attr_int = 2;
    Cre[7].home_culture = 0;
    // The player's culture differs from the creature's, so 26 against 13 shows whose multiplier
    // was used. STRDEX's base is 13 for both of them; it is NOATTR, 10 here against the player's
    // 12, that tells their attributes apart.
    Plr.culture = 1;
    EXPECT_EQ(skill_attribute_base(7, "STRDEX", SKILL_BASE), 13);         // ceil(26 / 2)
    EXPECT_EQ(skill_attribute_base(7, "STRDEX", SKILL_START_LEVEL), 26);  // culture 0 doubles it
    EXPECT_EQ(skill_attribute_base(-1, "STRDEX", SKILL_START_LEVEL), 13);
    EXPECT_EQ(skill_attribute_base(7, "NOATTR", SKILL_BASE), 10);         // ceil((20 + 2 + 6) / 3)
    Cre[7].home_culture = 255;                                            // none: the default
    EXPECT_EQ(skill_attribute_base(7, "STRDEX", SKILL_START_LEVEL), 13);
    Cre[7].attr_agi = 30;
    // With the player's agi the answer would be 1, so 15 can only come from the creature's 30.
    Plr.agi = 1;
    EXPECT_EQ(skill_attribute_base(7, "RUNNING", SKILL_BASE), 15);        // agi 30 and "foo" 0
    std::memset(&Cre[7], 0, sizeof Cre[7]);
}

// Both conditions are needed: no table kept from before, and a folder that holds none.
TEST(SkillTableMissing, EndsTheProgramWithItsMessage) {
    forget_skill_table();
    PlayFolder folder(false);
    EXPECT_EXIT(skill_attribute_base(-1, "DODGE", SKILL_BASE), ::testing::ExitedWithCode(1),
                "ini_skills.txt missing");
}

TEST(StandardSkills, ComeFromTheInstalledTable) {
    forget_skill_table();
    PlayFolder folder;
    std::memset(&Plr, 0, sizeof Plr);
    // With all attributes equal, an average of them is 18 whichever ones a skill names, so levels
    // differ only by multiplier. A multiplier of 6 would give 108, which has to be held to 100.
    Plr.str = Plr.agi = Plr.dex = Plr.spd = Plr.end = Plr.smt = 18;
    Plr.tch = Plr.wil = Plr.eye = Plr.intel = Plr.hrg = 18;
    Plr.culture = 0;
    message_text[0] = 0;
    setup_skills();
    EXPECT_STREQ(message_text, "");  // every standard skill is in the table
    // Slots 0 to 27 are taken, with DODGE first and TEXTILECRAFT last.
    EXPECT_EQ(find_free_skill_slot(Plr), 28);
    EXPECT_EQ(find_skill_exact(Plr, "DODGE"), 0);
    EXPECT_EQ(find_skill_exact(Plr, "TEXTILECRAFT"), 27);
    for (int slot = 0; slot < 28; ++slot) EXPECT_LE(Plr.skill_level[slot], 100) << slot;
}

// The set-up raises its game-course events: a course awaiting the use of
// skills counts one, one awaiting learned knowledge one for each of the
// two ritual parts the people (culture 0) hand down.
TEST(StandardSkills, RaiseTheTwoCourseEvents) {
    // Each round starts from an empty player, because a skill already known is not added again.
    // The target of 5 lies above the highest count expected, 2. Event 11 is the control: a course
    // awaiting something else must count nothing.
    PlayFolder folder;
    for (int event : {COURSE_EVENT_SKILL_USE, COURSE_EVENT_RITUAL_LEARNED, 11}) {
        std::memset(&Plr, 0, sizeof Plr);
        Plr.course_event = event;
        Plr.course_target = 5;
        course_counter = 0;
        setup_skills();
        const int want = event == 11 ? 0 : event == COURSE_EVENT_RITUAL_LEARNED ? 2 : 1;
        EXPECT_EQ(course_counter, want) << "event " << event;
    }
    // The counter lies outside Plr, so clearing the player does not reset it.
    course_counter = 0;
}

TEST(SkillTableCheck, TheInstalledTablePassesAndADamagedOneNamesItsLine) {
    PlayFolder folder;
    char error[300] = "";
    EXPECT_TRUE(check_skill_table(error, sizeof error)) << error;
    // Taken before the loop overwrites the file, since several cases are built by adding to this
    // text or cutting it.
    const std::string good = folder.read("ini_skills.txt");
    struct Case {
        const char* label;
        std::string table;
        const char* expected;  // in the error text
    } cases[] = {
        {"heading without its closing dot", "// skills\n.DODGE [def:2]\n", "line 2 is a heading"},
        {"unknown attribute", good + "\n.EXTRA. [def:1]\n[ATTRIBS:str xyz]\n", "names an attribute"},
        {"culture multiplier not a number", good + "\n.EXTRA. [def:x]\n", "culture multiplier"},
        {"binary garbage", std::string("\x01\x02\x7f\n", 4) + good, "line 1 holds a control character"},
        {"text outside an entry", "// head\n\nsome words\n" + good, "line 3 stands outside"},
        {"an overlong line", std::string(5000, 'a') + "\n", "line 1 is too long"},
        {"cut short: skills missing", good.substr(0, good.size() / 3), "has no entry for"},
        {"empty", "", "has no entry for DODGE"},
    };
    // The error is emptied first so that the text of the case before cannot satisfy the checks.
    // Each message must name both the file and the reason.
    for (const Case& c : cases) {
        folder.write("ini_skills.txt", c.table);
        error[0] = 0;
        EXPECT_FALSE(check_skill_table(error, sizeof error)) << c.label;
        EXPECT_NE(std::string(error).find("ini_skills.txt"), std::string::npos) << c.label << ": " << error;
        EXPECT_NE(std::string(error).find(c.expected), std::string::npos) << c.label << ": " << error;
    }
    // Here a missing file is an ordinary failure with a text, whereas skill_attribute_base ends
    // the program over it.
    remove_file("ini_skills.txt");
    EXPECT_FALSE(check_skill_table(error, sizeof error));
    EXPECT_NE(std::string(error).find("ini_skills.txt (the skill table) is missing"), std::string::npos) << error;
}

// Option spending on a small skill list.
struct OptionPoints : ::testing::Test {
    // One option step moves a skill by its attribute base, 10 for all three. SPEAR has room to
    // rise, BOW is too close to 100, and DODGE is refused whatever its level.
    void SetUp() override {
        std::memset(&Plr, 0, sizeof Plr);
        set_skill_name(Plr, 0, "DODGE");
        Plr.skill_level[0] = 30;
        Plr.skill_attr_base[0] = 10;
        set_skill_name(Plr, 1, "SPEAR");
        Plr.skill_level[1] = 40;
        Plr.skill_attr_base[1] = 10;
        set_skill_name(Plr, 2, "BOW");
        Plr.skill_level[2] = 95;
        Plr.skill_attr_base[2] = 10;
    }
};

// The arguments of begin_option_spending are the steps allowed below the starting level, the
// options to spend and the steps allowed above it. DODGE would only reach 40, so its refusal does
// not come from the level. A refused step costs no option.
TEST_F(OptionPoints, DodgeAndNearlyFullSkillsCannotBeRaised) {
    begin_option_spending(0, 5, 1);
    EXPECT_FALSE(change_skill_option(0, +1));
    EXPECT_FALSE(change_skill_option(0, -1));
    EXPECT_FALSE(change_skill_option(2, +1));  // 95 + 10 is not below 100
    EXPECT_EQ(Plr.skill_level[0], 30);
    EXPECT_EQ(Plr.skill_level[2], 95);
    EXPECT_EQ(option_state.options_left, 5);
}

// SPEAR goes 40, 50, 60 and back, each step up costing an option and each step undone returning
// it. It counts as improved only at the full two steps, so undoing one clears that.
TEST_F(OptionPoints, ImprovementStopsAtItsLimitAndUndoes) {
    begin_option_spending(0, 5, 2);
    EXPECT_TRUE(change_skill_option(1, +1));
    EXPECT_FALSE(skill_is_improved("SPEAR"));
    EXPECT_TRUE(change_skill_option(1, +1));
    EXPECT_TRUE(skill_is_improved("SPEAR"));
    EXPECT_FALSE(change_skill_option(1, +1));  // two steps is the limit
    EXPECT_EQ(Plr.skill_level[1], 60);
    EXPECT_EQ(option_state.options_left, 3);
    EXPECT_EQ(option_state.last_slot, 1);
    EXPECT_TRUE(change_skill_option(1, -1));
    EXPECT_FALSE(skill_is_improved("SPEAR"));
    EXPECT_TRUE(change_skill_option(1, -1));
    EXPECT_EQ(Plr.skill_level[1], 40);
    EXPECT_EQ(option_state.options_left, 5);
    // SPEAR is back at its starting 40, so this step would be a real degrading, and the limit for
    // those is 0.
    EXPECT_FALSE(change_skill_option(1, -1));  // no degrading allowed
}

// Spending starts with no options at all; lowering SPEAR from 40 to 30 earns the first one.
TEST_F(OptionPoints, DegradingGivesOptionsBackWithinItsLimit) {
    begin_option_spending(1, 0, 3);
    EXPECT_TRUE(change_skill_option(1, -1));
    EXPECT_EQ(Plr.skill_level[1], 30);
    EXPECT_EQ(option_state.options_left, 1);
    EXPECT_FALSE(change_skill_option(1, -1));  // one step down at most
}

// The rows sit on both sides of the word limits, such as 4 and 5 or 94 and 95. A level above 100
// keeps the highest word.
TEST(SkillsScreenWords, MasteryWordsAndStars) {
    struct Row { int percent; const char* word; } rows[] = {
        {0, "unskilled"}, {4, "unskilled"}, {5, "untrained"}, {50, "competent"},
        {94, "master"}, {95, "grandmaster"}, {100, "grandmaster"}, {255, "grandmaster"},
    };
    for (const Row& row : rows) EXPECT_STREQ(mastery_word(row.percent), row.word) << row.percent;
    EXPECT_STREQ(growth_stars(9), "*");
    EXPECT_STREQ(growth_stars(10), "**");
    EXPECT_STREQ(growth_stars(13), "**");
    EXPECT_STREQ(growth_stars(14), "***");
}

// The names go into slots 0 to 4 in the order listed, and the rows come back as slot numbers.
// Group 2 gives a, a, z, hence slots 2, 1, 0. LORE names no group and falls into group 0.
TEST(SkillsScreenOrder, GroupsByKindAndOrdersByKeyLetter) {
    forget_skill_table();
    PlayFolder folder(false);
    folder.write("ini_skills.txt",
                 ".ZED.\n[KEY:z] [GROUP:COMBAT]\n\n.ALPHA.\n[KEY:a] [GROUP:COMBAT]\n\n"
                 ".ALSO.\n[KEY:a] [GROUP:COMBAT]\n\n.WALK.\n[KEY:w] [GROUP:PHYSICAL]\n\n.LORE.\n[KEY:l]\n");
    std::memset(&Plr, 0, sizeof Plr);
    const char* names[] = {"ZED", "ALPHA", "ALSO", "WALK", "LORE"};
    for (int i = 0; i < 5; ++i) set_skill_name(Plr, i, names[i]);
    // The grouping is done after the names are set and before any rows are asked for.
    sort_skills_by_group();
    int slots[50];
    ASSERT_EQ(skill_rows_in_order(2, slots, 50), 3);
    EXPECT_EQ(slots[0], 2);  // equal letters: the later slot first
    EXPECT_EQ(slots[1], 1);
    EXPECT_EQ(slots[2], 0);
    ASSERT_EQ(skill_rows_in_order(1, slots, 50), 1);
    EXPECT_EQ(slots[0], 3);
    ASSERT_EQ(skill_rows_in_order(0, slots, 50), 1);
    EXPECT_EQ(slots[0], 4);
    forget_skill_table();
}

}  // namespace
