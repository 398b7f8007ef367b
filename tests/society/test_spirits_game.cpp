// Courses and spirits through the real program. A new character made by
// the quick creation chooses "A" at the course choice: its folder holds the
// task file of the first course and the saved record the first task and
// the two rites every character knows. The shared character, zoomed in to
// its local map two minutes before midnight with a long count of deeds
// toward the spirits and no settlement near, stands still past midnight:
// the spirits' mood is felt and the count starts again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/player.h"
#include "game/save_load.h"
#include "society/game_course.h"
#include "support/created_character.h"
#include "support/play_folder.h"

namespace {

TEST(CourseGame, ANewCharacterChoosingTheFirstCourseGetsItsTasks) {
    PlayFolder folder;
    std::string keys = kCreateAriKeys;
    // The creation's course choice after the name (quick creation takes
    // its world at once): "A" in place of free play; then the save and quit.
    const std::string free_play = "[i]\n[ENTER]\n[ENTER]\n";
    const size_t at = keys.find(free_play);
    ASSERT_NE(at, std::string::npos);
    keys.replace(at, free_play.size(), "[i]\n[ENTER]\n[A]\n");
    keys += "[Q]\n[y]\n[y]\n[SPACE]\n";
    folder.write("keys.txt", keys);
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") + "'"), 0)
        << folder.read("game_stderr.txt");
    const std::string tasks = folder.read("ARI/" + std::string(COURSE_TASK_FILE));
    ASSERT_EQ(tasks.size(), 61632u);
    CourseTaskRecord first;
    std::memcpy(&first, tasks.data(), sizeof first);
    EXPECT_STREQ(first.title, "WATER");
    PlayerRecord saved;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), saved));
    EXPECT_EQ(saved.course_task, 0);
    EXPECT_EQ(saved.plr_knowledge[9] & 1, 1);
    EXPECT_EQ(saved.plr_knowledge[10] & 1, 1);
}

TEST(SpiritGame, PastMidnightAloneTheSpiritsMoodIsFelt) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    folder.write("scene.txt", "clock 23 58\nsupercounter 16\nweather clear\n");
    // Intro pages, the saved character; ENTER zooms in (the scene is
    // applied); "-" stands still a few minutes; Q saves and quits.
    folder.write("keys.txt", "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n[ENTER]\n[-]\n[-]\n[Q]\n[y]\n[y]\n[SPACE]\n");
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCENE='" + folder.file("scene.txt") + "'"),
              0)
        << folder.read("game_stderr.txt");
    const std::string log = folder.read("ARI/msglog.txt");
    bool felt = false;
    for (const char* text : {"You feel at ease.", "You feel pleasant.", "You feel comfortable", "You feel unity",
                             "You feel a bit uneasy.", "You feel scared.", "You feel frightened.",
                             "The forest around looks", "You sense a soothing wind.", "breeze on your face",
                             "angry wind", "frightened about the waters", "The waters around feel"})
        felt = felt || log.find(text) != std::string::npos;
    EXPECT_TRUE(felt) << log;
    PlayerRecord saved;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), saved));
    EXPECT_EQ(saved.supercounter, 0);
    EXPECT_LT(saved.hour, 5);
    EXPECT_FALSE(folder.exists("debug_scene!.txt")) << folder.read("debug_scene!.txt");
}

}  // namespace
