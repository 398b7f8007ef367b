// The weather's ambience loop through the real program: the shared
// character is loaded onto the world map with sound on (the dummy audio
// device), and what the mixer plays is read at the first command and after
// a few turns.
#include <gtest/gtest.h>

#include <string>

#include "support/created_character.h"
#include "support/key_script.h"
#include "support/play_folder.h"

namespace {

// The loop the weather names: the still air's, the wind's or the rain's.
bool plays_the_weathers_loop(const std::string& heard) {
    for (const char* loop : {"5 AMBIENCE\n", "5 WIND\n", "5 RAIN\n"})
        if (heard.find(loop) != std::string::npos) return true;
    return false;
}

TEST(AmbienceGame, TheWeathersLoopPlaysFromTheFirstCommandOn) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    ASSERT_NE(folder.read("ksm_ini.txt").find("[AUDIO:YES]"), std::string::npos);
    folder.write("keys.txt", std::string(kChooseTheCharacter) + "{sounds first.txt}\n[.]\n[.]\n[.]\n" +
                                 "{sounds later.txt}\n" + kSaveAndQuit);
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") + "'"), 0)
        << folder.read("game_stderr.txt");
    ASSERT_TRUE(folder.exists("first.txt"));
    EXPECT_TRUE(plays_the_weathers_loop(folder.read("first.txt"))) << folder.read("first.txt");
    EXPECT_TRUE(plays_the_weathers_loop(folder.read("later.txt"))) << folder.read("later.txt");
}

}  // namespace
