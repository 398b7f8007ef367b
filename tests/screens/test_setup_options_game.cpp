// The set-up options through the real program: from the start menu, a
// choice written at once to "ksm_ini.txt", and back to the menu with ESC.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "support/play_folder.h"
#include "support/shot_text.h"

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

// The screen as the player reads it, with sound on (so that the volume and
// music rows stand too): each row's label with its value, and the help
// lines under their rows.
TEST(SetupOptionsGame, TheRowsAndTheirHelpLinesReadAsWritten) {
    PlayFolder folder;
    folder.write("ksm_ini.txt", "[AUDIO:YES]\n[BACKGROUND_MUSIC:YES]\n[KSM_CONTROLLER:NO]\n[LOGICAL_RESIZE:YES]\n");
    folder.write("keys.txt", "[SPACE]\n[SPACE]\n[DOWN]\n[DOWN]\n[ENTER]\n{shot setup}\n[ESC]\n");
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_KEYS='" + folder.file("keys.txt") + "' KSM_TEST_SCREENSHOT='" +
                                          folder.path() + "'"),
              0)
        << folder.read("game_stderr.txt");
    SDL_Surface* shot = SDL_LoadBMP(folder.file("setup.bmp").c_str());
    ASSERT_NE(shot, nullptr) << "no shot of the set-up screen";
    const SDL_Rect page{0, 60, 800, 540};
    const SDL_Color white{255, 255, 255, 255}, help{176, 196, 222, 255};
    for (const char* label : {"LOGICAL RESIZE: YES", "VOLUME: 50", "BACKGROUND MUSICS: YES", "MOBILE CONTROLLER: NO"})
        EXPECT_TRUE(shot_shows_text(shot, page, label, white)) << label;
    for (const char* line : {"On widescreen displays you can set LOGICAL RESIZE to NO for full, although stretched output.",
                             "You need to restart the game for value changes here to take effect.",
                             "Enable this to use Ksm mobile controller app."})
        EXPECT_TRUE(shot_shows_text(shot, page, line, help)) << line;
    SDL_FreeSurface(shot);
}

}  // namespace
