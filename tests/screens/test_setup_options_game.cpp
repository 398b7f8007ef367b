// The set-up options through the real program: from the start menu, a
// choice written at once to "ksm_ini.txt", and back to the menu with ESC.
#include <gtest/gtest.h>

#include <string>

#include "support/play_folder.h"

namespace {

// Intro pages, SETUP (third row), the first row twice, back, and the
// script ends at the start menu, which closes the program.
constexpr const char* kSetupKeys =
    "[SPACE]\n[SPACE]\n[DOWN]\n[DOWN]\n[ENTER]\n[ENTER]\n[ENTER]\n[DOWN]\n[DOWN]\n[DOWN]\n[ENTER]\n[ESC]\n";

TEST(SetupOptionsGame, TheStartMenusSetupWritesEachChoiceAtOnce) {
    PlayFolder folder;
    folder.write("ksm_ini.txt", "[FULLSCREEN:NO]\n[AUDIO:NO]\n[TRADITIONAL_MOVEMENT:NO]\n[MAP_GRID:NO]\n");
    folder.write("keys.txt", kSetupKeys);
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_KEYS='" + folder.file("keys.txt") + "'"), 0)
        << folder.read("game_stderr.txt");
    // No sound: the rows are FULLSCREEN, LOGICAL RESIZE, AUDIO, TRADITIONAL MOVEMENT, ...
    const std::string config = folder.read("ksm_ini.txt");
    EXPECT_NE(config.find("[FULLSCREEN:MAXIMIZED]"), std::string::npos) << config;
    EXPECT_NE(config.find("[TRADITIONAL_MOVEMENT:YES]"), std::string::npos) << config;
    EXPECT_NE(config.find("[MAP_GRID:NO]"), std::string::npos) << config;
}

}  // namespace
