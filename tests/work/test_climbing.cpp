// Climbing and swimming: a short climb never falls, a long one not in its
// first two stages, the height of a fall in words, trees too small to
// climb, the look from a tree top and the way down; the swimmer's fatigue
// in six words and when it sinks; who may enter the water.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/files.h"
#include "body/skills.h"
#include "console/console.h"
#include "creatures/movement_commands.h"
#include "game/player.h"
#include "game/spend_time.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/weather.h"
#include "work/climbing.h"
#include "work/work_services.h"
#include "work_fixture.h"

namespace {

using work_fixture::PX;
using work_fixture::PY;

constexpr int FENCE = 42;
constexpr int CLIMBED_PINE = 18;
constexpr int ALDER = 24;
constexpr int WATER = 247;

struct Climbing : work_fixture::TimedWork {
    // The forced rolls, the ice value and the tree-top view are globals, and later tests would
    // read what these ones leave in them.
    KeptGlobals kept_switches{roll_override, weather.current, raised_view_on};
    void SetUp() override {
        TimedWork::SetUp();
        reset_climbing_state();
        Plr.travel_mode = TRAVEL_WALKING;
        // Questions are answered 0 here, so no climb or swim in these tests depends on a key being
        // pressed.
        spend_time_seams.ask_yes_no = [](const char*) { return 0; };
        // Nothing to look at from a tree top: the first look ends it.
        screen_hooks.choose_target_location = [](int, const char*) { return 0; };
    }
    void TearDown() override {
        // The climbing state goes first, while the world set up by TimedWork is still there, in
        // the reverse order of SetUp.
        reset_climbing_state();
        TimedWork::TearDown();
    }
    // Deleting the message log makes said() answer for what follows, not for an earlier climb. The
    // result of std::remove is ignored, so a log that does not exist yet does no harm.
    void fresh_log() { std::remove(folder.file("T/msglog.txt").c_str()); }
};

TEST_F(Climbing, AShortClimbNeverFallsEvenWhenEveryCheckFumbles) {
    roll_override = 3;  // every check a fumble
    set_terrain_at(PX + 1, PY, FENCE);
    // The override fixes the grade of the check, while the seed still varies anything else that is
    // drawn. The climber ends on the fence cell, so the position has to be set back before each
    // seed.
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        seed_random(seed);
        player_x = PX;
        player_y = PY;
        fresh_log();
        ASSERT_EQ(do_climbing(PX + 1, PY), 1) << "seed " << seed << "\n" << log();
        ASSERT_FALSE(said("lose your grip")) << seed;
        ASSERT_EQ(player_x, PX + 1);
    }
}

// Agility carries only a short climb: on a long one the most agile body
// fumbles as any other.
TEST_F(Climbing, ALongClimbFallsFirstOnItsThirdStageAndFromNoHeightGoesBack) {
    roll_override = 3;
    set_terrain_at(PX + 1, PY, CLIMBED_PINE);
    // Taken before both climbs, because one fall costs half a minute and would not show reliably
    // in whole minutes: 2 x 30 seconds add exactly one.
    const int minutes = Plr.total_minutes;
    for (const int agility : {3, 18}) {
        SCOPED_TRACE(agility);
        Plr.agi = agility;
        player_x = PX;
        fresh_log();
        EXPECT_EQ(do_climbing(PX + 1, PY), 0);
        EXPECT_TRUE(said("You lose your grip early on!")) << log();
        EXPECT_TRUE(said("You fall back on the ground.")) << log();
        EXPECT_EQ(player_x, PX);
    }
    EXPECT_EQ(Plr.total_minutes, minutes + 1) << "thirty seconds of climbing each time";
}

TEST_F(Climbing, AFallIsToldByTheHeightWon) {
    // The rows fit a height of progress / 3 in whole metres: 6 and 7 both give 2, and 12 gives 4.
    // Progress 5 would be 1 metre, and anything under 2 is told as "early on".
    struct Case {
        int progress;
        const char* words;
    } cases[] = {{0, "early on"}, {2, "early on"}, {5, "early on"}, {6, "at 2 meters"}, {7, "at 2 meters"},
                 {12, "at 4 meters"}};
    for (const Case& c : cases) EXPECT_STREQ(climbing_fall_words(c.progress), c.words) << c.progress;
}

TEST_F(Climbing, ATallTreeIsClimbedToLookOutAndASmallOneRefused) {
    set_terrain_at(PX + 1, PY, ALDER);
    EXPECT_EQ(do_climbing(PX + 1, PY), 0);
    EXPECT_TRUE(said("It's of no use to climb that small tree.")) << log();

    roll_override = 4;  // every check critical
    set_terrain_at(PX + 1, PY, CLIMBED_PINE);
    // Static, because the hook below is a lambda without captures and can reach no ordinary local.
    // They are set to 0 separately, since a static is initialised just once even if the test is
    // repeated.
    static int looks;
    static int raised_while_looking;
    looks = raised_while_looking = 0;
    screen_hooks.choose_target_location = [](int, const char* prompt) {
        ++looks;
        raised_while_looking = raised_view_on;
        EXPECT_STREQ(prompt, "where to look");
        // The first look picks a spot ten cells to the east and returns non-zero, so the view is
        // offered again; the second returns 0 and ends it. That is why two looks are expected.
        if (looks == 1) {
            target_x = PX + 10;
            target_y = PY;
            return 250;
        }
        return 0;
    };
    EXPECT_EQ(do_climbing(PX + 1, PY), 1);
    EXPECT_EQ(looks, 2);
    EXPECT_EQ(raised_while_looking, 1) << "the view from the tree top";
    EXPECT_TRUE(said("You climbed successfully.")) << log();
    EXPECT_TRUE(said("You climb down from the tree.")) << log();
    // A climbed tree returns 1 like a climbed fence, but the player stays on the starting cell,
    // because the way down is part of the same call.
    EXPECT_EQ(player_x, PX) << "back on the start";
    EXPECT_EQ(raised_view_on, 0);
}

TEST_F(Climbing, OnlyAWalkerOrAWaderClimbs) {
    set_terrain_at(PX + 1, PY, FENCE);
    Plr.travel_mode = TRAVEL_SWIMMING;
    EXPECT_EQ(do_climbing(PX + 1, PY), 0);
    // last_message keeps the mark in front of the text, such as "!" or ":", while the strings
    // given to said() leave it out.
    EXPECT_STREQ(last_message, "!You can't climb while swimming!");
    Plr.travel_mode = TRAVEL_WALKING;
    set_terrain_at(PX + 1, PY, 250);
    EXPECT_EQ(do_climbing(PX + 1, PY), 0);
    EXPECT_STREQ(last_message, ":That requires no special climbing skills. Just walk over there.");
}

TEST_F(Climbing, TheSwimmersFatigueHasSixWordsAndPastTheSkillSinksAfterFiveWarnings) {
    // The skill is put in a known slot with a known level, so that 41 further down is just over it
    // and the rows of the table stay under it.
    set_skill_name(Plr, 4, "SWIMMING");
    Plr.skill_level[4] = 40;
    struct Case {
        float fatigue;
        const char* words;
    } cases[] = {
        {4.0f, "&You swim at ease."},
        {5.96f, "&You swim at ease."},
        {6.0f, "&You feel slightly fatigued from swimming."},
        {12.0f, "&You are moderately fatigued from swimming."},
        {18.0f, "&You are lacking the strength to swim much longer."},
        {24.0f, "&You are exhausted and having trouble to keep afloat!"},
        {30.0f, "&You struggle in the water with your last bit of strength! You are in danger of drowning!"},
    };
    for (const Case& c : cases) {
        Plr.fatigue = c.fatigue;
        reset_last_message();
        EXPECT_EQ(swim_fatigue_check(1), 2) << "no roll on dry land";
        EXPECT_STREQ(last_message, c.words) << c.fatigue;
    }
    // Over the skill: unseen at once; told, after five warnings.
    Plr.fatigue = 41.0f;
    // The argument 0 gives no warning and sinks the swimmer at once. Neither this call nor the
    // seven in the table uses up a warning, since five are still given below before the sixth call
    // returns -1.
    EXPECT_EQ(swim_fatigue_check(0), -1);
    for (int warning = 0; warning < 5; ++warning) EXPECT_EQ(swim_fatigue_check(1), 2) << warning;
    EXPECT_EQ(swim_fatigue_check(1), -1);
}

TEST_F(Climbing, OnlyAWalkerOrWaderWithoutSkisEntersDeepWater) {
    struct Case {
        uint8_t mode;
        int terrain;
        const char* told;
    } cases[] = {
        {TRAVEL_SWIMMING, WATER, "!You are swimming now! Just move normally to swim ahead."},
        {TRAVEL_SKIING, WATER, "!You can't swim while skiing!"},
        {TRAVEL_WALKING, 250, "!There is no water in front of you! Make sure you are facing towards the water and try again."},
        {TRAVEL_WALKING, WATER, ":You enter the water."},
        {TRAVEL_WADING, WATER, ":You enter the water."},
    };
    weather.current.ice = 200;  // warm water: no question
    for (const Case& c : cases) {
        // A row that enters the water leaves the player on the next cell and swimming, so place,
        // mode and fatigue are all set again for each row.
        player_x = PX;
        player_y = PY;
        Plr.travel_mode = c.mode;
        Plr.fatigue = 0;
        set_terrain_at(PX + 1, PY, uint8_t(c.terrain));
        reset_last_message();
        start_swimming(0, 0);
        EXPECT_STREQ(last_message, c.told) << int(c.mode) << " " << c.terrain;
        // The mark of the expected message decides the rest: ":" belongs to the rows that enter,
        // and the player must not have moved in the others.
        const bool entered = c.told[0] == ':';
        EXPECT_EQ(player_x, entered ? PX + 1 : PX);
        if (entered) { EXPECT_EQ(Plr.travel_mode, TRAVEL_SWIMMING); }
    }
    // Too tired to start.
    player_x = PX;
    // The last row left the player swimming, which would bring the "already swimming" message
    // instead. The water it laid at PX + 1 is still there and is used again.
    Plr.travel_mode = TRAVEL_WALKING;
    Plr.fatigue = 90;
    start_swimming(0, 0);
    EXPECT_STREQ(last_message, "&You are too fatigued to swim right now!");
    EXPECT_EQ(player_x, PX);
}

}  // namespace
