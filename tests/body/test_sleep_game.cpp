// Sleep through the real program: the shared new character, saved on its
// local map worn out (exhaustion 1500), lies down with "Z" on open ground
// in a January night of -30 degrees. The bedding note and "Zzzz" are told,
// the cold wakes the sleeper shivering, and the save that follows keeps a
// body of 35 degrees or less that is still cooling.
#include <gtest/gtest.h>

#include <string>

#include "base/platform.h"
#include "game/player.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/stored_cell.h"

namespace {

TEST(SleepGame, AFreezingNightWakesTheSleeperShivering) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(save_created_character_on_local_map(folder, &why)) << why;
    SavedLocalGame game;
    ASSERT_TRUE(game.open(folder, &why)) << why;
    game.record.plr_sleepiness = 1500;
    game.record.bodytemp = 37.0f;
    ASSERT_TRUE(game.write());

    folder.write("keys.txt", std::string(kChooseTheCharacter) + "[Z]\n{shot woke}\n[SPACE]\n" + kSaveAndQuit);
    folder.write("scene.txt", "open 3\nweather clear\nmonth 1\nair -30\n");
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCENE='" + folder.file("scene.txt") +
                                          "' KSM_TEST_SCREENSHOT='" + folder.path() + "'"),
              0)
        << folder.read("game_stderr.txt");

    const std::string log = folder.read("ARI/msglog.txt");
    const size_t note = log.find("You sleep");
    ASSERT_NE(note, std::string::npos) << log;
    const size_t zzz = log.find("Zzzz", note);
    ASSERT_NE(zzz, std::string::npos) << log;
    EXPECT_NE(log.find("Brr! You wake up shivering from the coldness.", zzz), std::string::npos) << log;

    PlayerRecord after;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), after));
    EXPECT_LE(after.bodytemp, 35.0f);
    EXPECT_GT(after.bodytemp, 30.0f);
    EXPECT_LT(after.bodytemp_change, 0.0f);
    EXPECT_EQ(after.sleeping, 0);
}

}  // namespace
