// Tool fitness and the rating of a task's tools: the fitness table, what
// the player is told, the use percent and quality limit it gives, and the
// comparison the automatic choice makes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/platform.h"
#include "objects/object_store.h"
#include "support/play_folder.h"
#include "ui/message_line.h"
#include "work/requirements.h"
#include "work/tool_rating.h"

namespace {

// Builds a record in memory without storing it: tests that need an item number pass it through
// obj_store_new, the fitness checks use it as it is. Whatever the name says, the class is
// ITEM_WEAPON and the weight 2.0, so the rows of a table differ just in kind, name, skill, grade
// and material.
ObjectRecord rated_tool(int kind, const char* name, const char* skill = NO_SKILL, int grade = 3,
                        uint32_t material = 0) {
    // The record starts with no set values, so it is cleared first. Clearing after the fields were
    // filled would wipe them.
    ObjectRecord r;
    obj_clear_record(r);
    r.item_class = ITEM_WEAPON;
    r.kind = kind;
    copy_text(r.name, name);
    copy_text(r.skill, skill);
    r.material = material;
    obj_set_quality(grade, r);
    r.weight = r.full_weight = 2.0f;
    return r;
}

// The same tool rates differently by task: kind 103 with AXE gives 20 under rating 50 but 5 under
// 104, and kind 7 with KNIFE gives 100 under 51 but 75 under 151. Rating 0 accepts the tool at
// 100, and 999 gives a middling 50.
TEST(ToolFitness, ByRatingTypeKindSkillAndMaterial) {
    const struct {
        int rating;
        ObjectRecord r;
        int fitness;
    } cases[] = {
        {50, rated_tool(105, "Handaxe", "AXE"), 100},
        {50, rated_tool(103, "Stone-axe", "AXE"), 20},
        {50, rated_tool(1, "Club", "CLUB"), 10},
        {105, rated_tool(105, "Handaxe", "AXE"), 100},
        {104, rated_tool(103, "Stone-axe", "AXE"), 5},
        {104, rated_tool(102, "Woodsman's axe", "AXE"), 90},
        {51, rated_tool(7, "Stone knife", "KNIFE", 3, MATERIAL_ROCK), 25},
        {51, rated_tool(7, "Knife", "KNIFE"), 100},
        {51, rated_tool(1, "Shortsword", "SWORD"), 80},
        {51, rated_tool(1, "Axe", "AXE"), 70},
        {151, rated_tool(153, "Northern knife", "KNIFE"), 90},
        {151, rated_tool(7, "Knife", "KNIFE"), 75},
        {320, rated_tool(1, "Axe", "AXE", 3, MATERIAL_ROCK), 70},
        {320, rated_tool(1, "Spear", "SPEAR"), 80},
        {320, rated_tool(300, "Stone"), 20},
        {309, rated_tool(311, "Wooden shovel"), 30},
        {0, rated_tool(1, "Anything"), 100},
        {999, rated_tool(1, "Anything"), 50},
    };
    for (const auto& c : cases) EXPECT_EQ(tool_fitness(c.rating, c.r), c.fitness) << c.rating << " " << c.r.name;
    // The rows probe the class limits: 81 is still class 5 while 80 drops to 4, and both 20 and 5
    // fall in class 1. The word is looked up from the class, not from the percent.
    const struct {
        int fitness, v;
        const char* word;
    } words[] = {{100, 5, "the right"}, {81, 5, "the right"}, {80, 4, "a satisfactory"}, {20, 1, "a very unhandy"},
                 {5, 1, "a very unhandy"}, {41, 3, "a tolerable"}};
    for (const auto& w : words) {
        EXPECT_EQ(tool_fitness_class(w.fitness), w.v) << w.fitness;
        EXPECT_STREQ(tool_fitness_word(tool_fitness_class(w.fitness)), w.word);
    }
}

// The object store, requirement tables and rating state are globals, so they are reset both before
// and after each test; otherwise a line or an already told rating would carry over into the next
// one.
struct Rating : ::testing::Test {
    PlayFolder folder;  // the catalogue of quality words
    void SetUp() override {
        reset_object_store();
        reset_requirement_tables();
        reset_tool_rating();
        // With repeats allowed, an empty answer to a second rating comes from the rating's own
        // memory and not from the message line.
        allow_repeated_message = true;
        skip_message_pauses = true;
    }
    void TearDown() override {
        allow_repeated_message = false;
        skip_message_pauses = false;
        reset_tool_rating();
        reset_requirement_tables();
        reset_object_store();
    }
    // Adds one requirement through the shared scratch record, where `found` is an item number from
    // the store and 0 means that no item was found. Returns the row just before the first row of
    // type 0, or -1 if there is none.
    static int line(int type, int rating, int found, int remove = 0) {
        // Clearing first keeps fields of the previous line out of this one; add_requirement takes
        // no arguments and works from the scratch, so the fields must be set before it.
        clear_requirement_scratch();
        requirement_scratch.type = type;
        requirement_scratch.rating_type = rating;
        requirement_scratch.found_item = found;
        requirement_scratch.remove = uint8_t(remove);
        add_requirement();
        // Each step looks one row ahead, so the last one reads index REQUIREMENT_ROWS and the
        // table must hold an entry beyond its rows.
        for (int row = 0; row < REQUIREMENT_ROWS; ++row)
            if (requirements[row + 1].type == 0) return row;
        return -1;
    }
    // Rates for the player (-1) and returns what was said. The old message is emptied first, so an
    // empty result means that this rating stayed silent.
    static std::string rated() {
        last_message[0] = 0;
        rate_tools(-1);
        return last_message;
    }
};

TEST_F(Rating, TheRightToolOfAGoodGradeIsSilentAndGivesMore) {
    EXPECT_EQ(rate_tools(-1), 100) << "nothing rated";
    EXPECT_EQ(tool_quality_limit, 5);
    line(50, 50, obj_store_new(rated_tool(105, "Handaxe", "AXE", 5)));
    EXPECT_EQ(rated(), "");
    // Fitness 100 and 20 more for grade 5 give 120, while the quality limit stays at 5.
    EXPECT_EQ(tool_use_percent, 120);
    EXPECT_EQ(tool_quality_limit, 5);
    EXPECT_EQ(rate_tools(3), 100) << "a creature is not rated";
    EXPECT_EQ(tool_quality_limit, 5);
}

TEST_F(Rating, AnUnhandyToolIsToldOnceAndCapsTheQuality) {
    const int stone_axe = obj_store_new(rated_tool(103, "stone-axe", "AXE", 3));
    line(50, 50, stone_axe);
    EXPECT_EQ(rated(), "!Stone-axe is a very unhandy tool here.");
    // Grade 3 changes nothing, so the percent is the bare fitness of 20, whose class 1 becomes the
    // quality limit.
    EXPECT_EQ(tool_use_percent, 20);
    EXPECT_EQ(tool_quality_limit, 1);
    EXPECT_EQ(rated(), "") << "the same rating is not told again among the last ten";

    // The same item serving a second line is told for that step; a used-up
    // line and a line without an item are not rated.
    line(104, 104, stone_axe);
    line(300, 0, obj_store_new(rated_tool(300, "Stone")), 1);
    line(51, 51, 0);
    EXPECT_EQ(rated(), "!For one step that Stone-axe is a very unhandy tool.");
    // Two lines are rated, 20 and 5. The 1 in the sum rounds the half up: 26 / 2 is 13, where 25 /
    // 2 would be cut to 12.
    EXPECT_EQ(tool_use_percent, (20 + 5 + 1) / 2);
    EXPECT_EQ(tool_quality_limit, 1);
    // Here a third term of 40 comes in for a line that the percent skips: 65 / 3 is cut to 21.
    EXPECT_EQ(average_tool_fitness(), (20 + 5 + 40) / 3);
}

TEST_F(Rating, GradesChangeThePercentAndTheWords) {
    // Each percent is written as fitness plus the grade's share: grade 1 takes 20, grade 2 takes
    // 10, grade 5 adds 20. The limit follows the grade as well: fitness 40 at grade 5 allows 4,
    // but fitness 60 at grade 2 allows 2.
    const struct {
        int kind, grade;
        const char* tail;
        int percent, cap;
    } cases[] = {
        {104, 1, " but suffers from", 45 - 20, 1},
        {100, 5, " even though its", 40 + 20, 4},
        {102, 2, " but suffers from", 60 - 10, 2},
    };
    for (const auto& c : cases) {
        // Without these resets the earlier tools would stay in the table and be averaged into this
        // percent.
        reset_requirement_tables();
        reset_tool_rating();
        line(50, 50, obj_store_new(rated_tool(c.kind, "Axe", "AXE", c.grade)));
        const std::string said = rated();
        EXPECT_NE(said.find(c.tail), std::string::npos) << said;
        EXPECT_EQ(tool_use_percent, c.percent) << said;
        EXPECT_EQ(tool_quality_limit, c.cap) << said;
    }
}

// `fitness` and `grade` carry the best tool so far from call to call, so the order of the checks
// matters. A return of 1 means that the candidate won and its values were written back.
TEST(ParasTarvike, HigherFitnessOrAnEqualOneOfAHigherGradeIsBetter) {
    reset_requirement_tables();
    clear_requirement_scratch();
    requirement_scratch.type = 50;
    requirement_scratch.rating_type = 50;
    // The second argument of paras_tarvike is 0, the row this call fills; its rating type 50
    // decides the fitness.
    add_requirement();
    int fitness = 0, grade = 0;
    EXPECT_EQ(paras_tarvike(rated_tool(103, "Stone-axe", "AXE", 5), 0, fitness, grade), 1);
    EXPECT_EQ(fitness, 20);
    EXPECT_EQ(paras_tarvike(rated_tool(105, "Handaxe", "AXE", 1), 0, fitness, grade), 1)
        << "fitter, whatever its grade";
    EXPECT_EQ(paras_tarvike(rated_tool(105, "Handaxe", "AXE", 1), 0, fitness, grade), 0) << "a tie keeps the first";
    // Fitness ties at 100, so the grade decides: 0 is read as 3 and beats the 1 held so far.
    EXPECT_EQ(paras_tarvike(rated_tool(105, "Handaxe", "AXE", 0), 0, fitness, grade), 1) << "ungraded counts as 3";
    EXPECT_EQ(grade, 3);
    EXPECT_EQ(paras_tarvike(rated_tool(103, "Stone-axe", "AXE", 5), 0, fitness, grade), 0);
    reset_requirement_tables();
}

}  // namespace
