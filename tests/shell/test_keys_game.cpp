// Keys that answer, through the real program: the shared character is
// loaded, the key help is scrolled to its end, the function keys of the
// key help are pressed, and a key without a command too. Each says
// something (and what it says stays in view) or opens its screen.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "support/created_character.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/screen_session.h"
#include "support/log_text.h"

namespace {

// Intro pages, LOAD SAVED CHARACTER, the only character; the scenario's
// first command runs before the first key.

TEST(KeysGame, TheKeyHelpEndsInViewAndEveryListedKeyAnswers) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    make_folder(folder.file("shots"));
    // The function keys' pages, each closed by its own key, and a key
    // without a command.
    folder.write("keys.txt", std::string(kChooseTheCharacter) + "[?]\n{End}\n{shot key_help_end}\n[ESC]\n" +
                                 "[F2]\n[SPACE]\n[F4]\n[ESC]\n{shot after_f4}\n[F5]\n[ESC]\n[k]\n[F7]\n[ESC]\n" +
                                 kSaveAndQuit);
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCREENSHOT='" + folder.file("shots") + "'"),
              0)
        << folder.read("game_stderr.txt");

    // END brings the page's closing line (white, 30 rows above the page's
    // end) into the last screenful.
    SDL_Surface* shot = SDL_LoadBMP(folder.file("shots/key_help_end.bmp").c_str());
    ASSERT_NE(shot, nullptr);
    int closing = 0;
    for (int y = 570; y < 580; ++y)
        for (int x = 10; x < 480; ++x) closing += same_rgb(pixel_of(shot, x, y), 255, 255, 255);
    SDL_FreeSurface(shot);
    EXPECT_GT(closing, 200) << "the closing line is not in view";

    // F4's page puts back the screen it covered: none of the spell page's
    // ground is left.
    shot = SDL_LoadBMP(folder.file("shots/after_f4.bmp").c_str());
    ASSERT_NE(shot, nullptr);
    int page = 0;
    for (int y = 100; y < 500; ++y)
        for (int x = 0; x < 530; ++x) page += same_rgb(pixel_of(shot, x, y), 32, 40, 48);
    SDL_FreeSurface(shot);
    EXPECT_LT(page, 1000) << "the spell page is still on the screen";

    const std::string log = folder.read("ARI/msglog.txt");
    // F2 opens the journal (empty: a key closes it), F4 the spells, F5
    // the course choice and F7 the injuries (ESC closes each); the game
    // is saved after them.
    EXPECT_EQ(times_in(log, "Not available yet."), 0) << log;
    EXPECT_EQ(times_in(log, "Your character has been saved."), 1) << log;
}

}  // namespace
