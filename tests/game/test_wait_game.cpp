// Waiting through the real program with an animal about: the shared new
// character zooms in with a village's cow walking up to it and stands still
// ("-"). It is asked about the cow when it first sees it and once more when
// the cow comes within 5 squares, "No" keeps it waiting each time, and
// nobody calls a cow dangerous.
#include <gtest/gtest.h>

#include <string>

#include "game/player.h"
#include "support/created_character.h"
#include "support/play_folder.h"
#include "support/log_text.h"

namespace {

TEST(WaitGame, NoToAbortTaskKeepsTheWaitAndTheCowComingCloserIsToldOnce) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    PlayerRecord before;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), before));
    // The cow comes from 9 squares east to the square beside the player.
    folder.write("scene.txt", "open 12\nweather clear\ncreature 609 9 0 village female\ntask 60 60 1 0\n");
    // Load, zoom in, stand still; "No" to the two questions; the "L" after
    // them reaches the game after the wait; save and quit.
    folder.write("keys.txt",
                 "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n[ENTER]\n[-]\n[n]\n[n]\n[L]\n[Q]\n[y]\n[y]\n[SPACE]\n");
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCENE='" + folder.file("scene.txt") + "'"),
              0)
        << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    const std::string log = folder.read("ARI/msglog.txt");
    const size_t waited = log.rfind("Zooming in");
    ASSERT_NE(waited, std::string::npos) << log;
    const std::string during = log.substr(waited);
    EXPECT_EQ(times_in(during, "You notice cow nearby."), 1) << during;
    EXPECT_EQ(times_in(during, "ow is getting closer."), 1) << during;
    EXPECT_EQ(times_in(during, "Abort task?"), 2) << during;
    EXPECT_EQ(during.find("dangerous"), std::string::npos) << during;
    EXPECT_EQ(during.find("Task cancelled"), std::string::npos) << during;
    EXPECT_NE(during.find("Character log is no longer in use."), std::string::npos) << "the wait ended by itself\n"
                                                                                 << during;
    // The whole wait went by: standing still is 240 seconds of ten-second
    // ticks.
    PlayerRecord after;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), after));
    EXPECT_GE(after.total_minutes - before.total_minutes, 4);
}

}  // namespace
