// The game-course screen: closing it on a running task, acknowledging a
// done one, the last task completing the course with its reward, the
// course choice offered once no course runs, and its texts kept inside
// their windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/platform.h"
#include "game/player.h"
#include "game/save_load.h"
#include "game/shell_hooks.h"
#include "objects/item_catalogue.h"
#include "society/course_screens.h"
#include "society/game_course.h"
#include "society/quest_commands.h"
#include "society/rituals.h"
#include "support/fixture_world.h"
#include "support/kept_globals.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/screen_session.h"
#include "ui/input.h"
#include "ui/message_line.h"

namespace {

int course_choices = 0;

class CourseScreen : public ::testing::Test {
protected:
    PlayerRecord kept = Plr;
    PlayFolder folder;
    ScreenSession screen;
    KeptGlobals kept_hooks{shell_hooks};
    void SetUp() override {
        make_fixture_world("TESTER");
        build_item_catalogue();
        reset_game_course();
        std::memset(Plr.plr_knowledge, 0, sizeof Plr.plr_knowledge);
        Plr.course_completion = 0;
        messages_suppressed = true;
        skip_message_pauses = true;
        seed_random(5);
        course_choices = 0;
        shell_hooks.choose_game_course = [] { ++course_choices; };
        ASSERT_TRUE(start_course(1));
    }
    void TearDown() override {
        reset_game_course();
        messages_suppressed = false;
        skip_message_pauses = false;
        Plr = kept;
    }
    static int known_parts() {
        int n = 0;
        for (uint8_t byte : Plr.plr_knowledge)
            for (int bit = 0; bit < 8; ++bit) n += (byte >> bit) & 1;
        return n;
    }
};

TEST_F(CourseScreen, ClosingOnARunningTaskOnlyMakesItAwaited) {
    Plr.course_task = 3;
    Plr.course_done = -1;
    QueuedKeys keys{'x', KEY_ENTER, KEY_ESC};
    game_course_screen();
    EXPECT_TRUE(keys.queue().empty()) << "only ESC closes it";
    EXPECT_EQ(Plr.course_event, 4) << "the fourth task of the first course";
    EXPECT_EQ(Plr.course_task, 3);
    EXPECT_EQ(Plr.course_done, 0);
    EXPECT_EQ(course_choices, 0);
}

TEST_F(CourseScreen, ADoneTaskIsAcknowledgedWhenTheScreenCloses) {
    Plr.course_task = 3;
    Plr.course_done = 1;
    Plr.course_event = 4;
    QueuedKeys keys{KEY_ESC};
    game_course_screen();
    EXPECT_EQ(Plr.course_task, 4);
    EXPECT_EQ(Plr.course_done, -1);
    EXPECT_EQ(Plr.course_event, 0);
}

TEST_F(CourseScreen, TheLastTaskEndsTheCourseWithARewardAndTheChoiceComesAgain) {
    struct Case {
        int reward_key;
        int extra_key;  // what the reward's own screen takes (0 none)
    };
    for (const Case c : {Case{'3', KEY_ESC}, Case{'2', 0}}) {
        ASSERT_TRUE(start_course(1));
        std::memset(Plr.plr_knowledge, 0, sizeof Plr.plr_knowledge);
        Plr.end = 10;
        Plr.course_task = 23;  // task 20, the last of the first course
        Plr.course_done = 1;
        Plr.str = 18;
        QueuedKeys keys{c.reward_key};
        if (c.extra_key) keys.add({c.extra_key});
        keys.add({KEY_ESC});
        game_course_screen();
        EXPECT_TRUE(keys.queue().empty());
        EXPECT_EQ(Plr.course_completion & 0x02, 0x02);
        EXPECT_EQ(Plr.course_task, -1) << "a finished course does not start again";
        EXPECT_EQ(Plr.course_event, 0);
        if (c.reward_key == '3') EXPECT_EQ(known_parts(), 2) << "a fishing and a hunting part";
        else {
            // Every attribute grows by one, but not above 18.
            EXPECT_EQ(Plr.end, 11);
            EXPECT_EQ(Plr.str, 18);
        }
        keys.add({KEY_ESC});
        game_course_screen();
        EXPECT_EQ(course_choices, c.reward_key == '3' ? 1 : 2);
    }
}

// The texts of the course's pages wrap inside the windows of the left side
// (x 10 to 470): every frame of the last task's page, the course's end with
// its reward choice and the parting words shows none
// of their ink between those windows and the list of tasks.
TEST_F(CourseScreen, ItsTextsKeepInsideTheirWindows) {
    ScreenshotSeam shots(folder);
    const int first = test_screenshot_count();
    Plr.end = 10;
    Plr.course_task = 23;  // the last task of the first course, done
    Plr.course_done = 1;
    QueuedKeys keys{'2', KEY_ESC};
    game_course_screen();
    EXPECT_EQ(Plr.course_task, -1) << "the course ended";
    ASSERT_GT(test_screenshot_count(), first);
    for (int n = first + 1; n <= test_screenshot_count(); ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "/frame_%06d.bmp", n);
        SDL_Surface* frame = SDL_LoadBMP((shots.folder + name).c_str());
        ASSERT_NE(frame, nullptr) << n;
        int past_the_edge = 0;
        for (int y = 440; y < 600; ++y)
            for (int x = 471; x < 535; ++x) past_the_edge += same_rgb(pixel_of(frame, x, y), 238, 232, 170);
        SDL_FreeSurface(frame);
        EXPECT_EQ(past_the_edge, 0) << "frame " << n;
    }
}

// A task's text blocks are one text: the first task's sentence runs on
// from one block into the next ("...start out again" / "with new
// strength..."), so its window shows no blank line between them.
TEST_F(CourseScreen, ATasksBlocksAreLaidOutAsOneText) {
    ScreenshotSeam shots(folder);
    const int first = test_screenshot_count();
    Plr.course_task = 0;
    Plr.course_done = -1;
    QueuedKeys keys{KEY_ESC};
    game_course_screen();
    ASSERT_GT(test_screenshot_count(), first);
    char name[64];
    std::snprintf(name, sizeof name, "/frame_%06d.bmp", first + 1);
    SDL_Surface* page = SDL_LoadBMP((shots.folder + name).c_str());
    ASSERT_NE(page, nullptr);
    // The rows of the task's window (below its title bar) that hold ink.
    int first_inked = -1, last_inked = -1, widest_gap = 0, gap = 0;
    for (int y = 72; y < 228; ++y) {
        bool inked = false;
        for (int x = 20; x < 460 && !inked; ++x) inked = same_rgb(pixel_of(page, x, y), 238, 232, 170);
        if (!inked) {
            ++gap;
            continue;
        }
        if (first_inked < 0) first_inked = y;
        else widest_gap = std::max(widest_gap, gap);
        last_inked = y;
        gap = 0;
    }
    SDL_FreeSurface(page);
    ASSERT_GE(first_inked, 0) << "the task's text is drawn";
    EXPECT_GT(last_inked - first_inked, 60) << "the three blocks of the first task";
    EXPECT_LT(widest_gap, 8) << "a blank line between the blocks";
}

TEST_F(CourseScreen, AGroupWhoseEveryPartIsKnownTeachesNothing) {
    for (int i = 0; i < RITUAL_COUNT; ++i) {
        RitualRecord r;
        ritual_record(i, r);
        if (r.name[0] && r.group == RITUAL_GROUP_FISHING)
            for (int part = 0; part < RITUAL_PARTS; ++part) plr_learn_ritual_part(i, part);
    }
    const int before = known_parts();
    EXPECT_EQ(learn_course_reward_spells(), 1);
    EXPECT_EQ(known_parts(), before + 1);
}

TEST_F(CourseScreen, WithoutItsTaskFileTheScreenDoesNothing) {
    std::remove((character_folder() + "/" + COURSE_TASK_FILE).c_str());
    Plr.course_task = 2;
    Plr.course_done = 1;
    QueuedKeys keys{KEY_ESC};
    game_course_screen();
    EXPECT_EQ(keys.queue().size(), 1u);
    EXPECT_EQ(Plr.course_task, 2);
}

TEST(CourseReward, EveryAttributeBelowEighteenGrowsByOne) {
    std::memset(&Plr, 0, sizeof Plr);
    Plr.str = 18;
    Plr.agi = 17;
    Plr.spd = 3;
    Plr.intel = 20;
    Plr.hrg = 0;
    raise_all_attributes();
    EXPECT_EQ(Plr.str, 18);
    EXPECT_EQ(Plr.agi, 18);
    EXPECT_EQ(Plr.spd, 4);
    EXPECT_EQ(Plr.intel, 20);
    EXPECT_EQ(Plr.hrg, 1);
    for (uint8_t v : {Plr.dex, Plr.end, Plr.smt, Plr.tch, Plr.wil, Plr.eye}) EXPECT_EQ(v, 1);
}

}  // namespace
