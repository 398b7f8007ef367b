// Sleep through the real program: the shared new character, saved on its
// local map worn out (exhaustion 1500), lies down with "Z" on open ground
// in a January night of -30 degrees. The bedding note and "Zzzz" are told,
// the cold wakes the sleeper shivering, and the save that follows keeps a
// body of 35 degrees or less that is still cooling. A hare that has turned
// on the sleeper ends the night at its first step, and the character saved
// quietly as the night began is the backup the next save keeps.
#include <gtest/gtest.h>

#include <string>

#include "base/platform.h"
#include "game/player.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/stored_cell.h"

namespace {

// The shared new character saved on its local map worn out; a run of the
// game that loads it, plays the keys and saves.
class SleepGame : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(save_created_character_on_local_map(folder, &why)) << why;
        SavedLocalGame game;
        ASSERT_TRUE(game.open(folder, &why)) << why;
        game.record.plr_sleepiness = 1500;
        game.record.bodytemp = 37.0f;
        ASSERT_TRUE(game.write());
    }
    int run(const std::string& keys, const std::string& scene) {
        folder.write("keys.txt", std::string(kChooseTheCharacter) + keys + kSaveAndQuit);
        folder.write("scene.txt", scene);
        return run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                           "' KSM_TEST_SCENE='" + folder.file("scene.txt") +
                                           "' KSM_TEST_SCREENSHOT='" + folder.path() + "'");
    }
    PlayFolder folder;
};

TEST_F(SleepGame, AFreezingNightWakesTheSleeperShivering) {
    ASSERT_EQ(run("[Z]\n{shot woke}\n[SPACE]\n", "open 3\nweather clear\nmonth 1\nair -30\n"), 0)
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

TEST_F(SleepGame, AFightBesideTheSleeperEndsTheNightAtItsFirstStep) {
    ASSERT_EQ(run("[Z]\n{shot woke}\n", "open 3\nweather clear\nair 10\ncreature 600 1 0 attack\n"), 0)
        << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");

    const std::string log = folder.read("ARI/msglog.txt");
    const size_t zzz = log.find("Zzzz");
    ASSERT_NE(zzz, std::string::npos) << log;
    const size_t woke = log.find("You wake up to the noise of fighting!", zzz);
    EXPECT_NE(woke, std::string::npos) << log.substr(zzz);
    EXPECT_EQ(log.substr(zzz, woke == std::string::npos ? std::string::npos : woke - zzz).find("has been saved"),
              std::string::npos)
        << "the night's save is a quiet one";

    // The save as the night began is the backup of the save after it.
    PlayerRecord night, after;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.BAK"), night));
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), after));
    EXPECT_EQ(night.sleeping, 1);
    EXPECT_EQ(night.body_state, 1) << "lying down";
    EXPECT_EQ(after.sleeping, 0);
    EXPECT_GE(after.total_minutes - night.total_minutes, 2) << "one two-minute step";
    EXPECT_LE(after.total_minutes - night.total_minutes, 3) << "and no second";
}

}  // namespace
