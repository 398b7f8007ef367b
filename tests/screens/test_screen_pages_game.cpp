// Screens over the game, through the real program: the shared new
// character, saved on its local map with a cut in its right hand and a
// pile of twelve branches at its feet, opens the wounds page (F7), a menu
// of things to make whose first entry has no encyclopedia topic (M, Y),
// the amount asked for the pile (g), the skills page (s) and the developer
// console's rituals page; a second run with the fast target cursor chooses
// someone to talk to (C), and switches the map grid on in the set-up. Each screen is shot and read.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>

#include "support/one_play_suite.h"
#include "support/play_folder.h"
#include "support/screen_session.h"
#include "support/shot_text.h"
#include "support/stored_cell.h"

namespace fs = std::filesystem;

namespace {

const SDL_Color kBlack{0, 0, 0, 255};
const SDL_Color kYellow{252, 252, 84, 255};
const SDL_Color kInk{238, 232, 170, 255};  // the windows' light text

class ScreenPagesGame : public OnePlaySuite {
protected:
    static void SetUpTestSuite() { play_once(play); }

    static bool play() {
        std::string why;
        if (!save_created_character_on_local_map(*folder_, &why)) return fail(why);
        fs::create_directories(folder_->file("shots"));
        env_ = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder_->file("keys.txt") + "' KSM_TEST_SCENE='" +
               folder_->file("scene.txt") + "' KSM_TEST_SCREENSHOT='" + folder_->file("shots") + "'";
        folder_->write("scene.txt",
                       "open 3\nweather clear\nwound 2 1 8 6 0\nground Branch 12 0 0\n");
        const std::string keys =
            "{F7}\n{shot wounds}\n[ESC]\n"
            "[M]\n[Y]\n{shot menu}\n[ESC]\n"
            "[g]\n{shot amount}\n[ESC]\n[ESC]\n"
            "[s]\n{shot skills}\n[ESC]\n"
            "[*]\n[K]\n[D]\n[ENTER]\n[o]\n[l]\n[d]\n[r]\n[i]\n[t]\n[ENTER]\n{shot rituals}\n[ESC]\n";
        if (run(keys) != 0) return fail("the first run failed: " + folder_->read("game_stderr.txt"));
        if (!scene_laid()) return false;
        // The second run with the fast target cursor: C, and the cursor on
        // the player's own square, where the choice starts.
        std::string ini = folder_->read("ksm_ini.txt");
        const size_t at = ini.find("[FAST_TARGET_CURSOR:NO]");
        if (at == std::string::npos) return fail("no FAST_TARGET_CURSOR in the settings");
        ini.replace(at, 23, "[FAST_TARGET_CURSOR:YES]");
        folder_->write("ksm_ini.txt", ini);
        folder_->write("scene.txt", "weather clear\ncreature 530 3 0\n");
        // Then the map grid switched on in the set-up (ESC, O, the last row
        // but two), and a turn.
        if (run("[.]\n{shot before}\n[C]\n{shot cursor}\n[ESC]\n"
                "[ESC]\n[O]\n[PGDN]\n[UP]\n[UP]\n[ENTER]\n[ESC]\n"
                "[.]\n{shot grid}\n") != 0)
            return fail("the second run failed: " + folder_->read("game_stderr.txt"));
        return scene_laid();
    }

    // A shot of the play, or null (the test fails).
    static SDL_Surface* shot(const char* name) {
        SDL_Surface* s = SDL_LoadBMP(folder_->file(std::string("shots/") + name + ".bmp").c_str());
        EXPECT_NE(s, nullptr) << name;
        return s;
    }
};

TEST_F(ScreenPagesGame, TheWoundsPageMarksTheCutOnTheFigureAndTellsHowToTreatIt) {
    SDL_Surface* s = shot("wounds");
    ASSERT_NE(s, nullptr);
    // Blood on the body figure (570..768, 0..420): the plain figure is grey.
    int blood = 0;
    for (int y = 0; y < 420; ++y)
        for (int x = 570; x < 768; ++x) {
            const SDL_Color c = pixel_of(s, x, y);
            blood += c.r >= 80 && c.g <= 60 && c.b <= 60;
        }
    EXPECT_GT(blood, 5);
    // The cut is on the right hand, the seed points' side of the figure
    // (it faces the player): none of it on the mirrored hand.
    int mirrored = 0;
    for (int y = 240; y < 290; ++y)
        for (int x = 720; x < 768; ++x) {
            const SDL_Color c = pixel_of(s, x, y);
            mirrored += c.r >= 80 && c.g <= 60 && c.b <= 60;
        }
    EXPECT_EQ(mirrored, 0);
    EXPECT_TRUE(shot_shows_text(s, {15, 425, 460, 110}, "Choose", kInk));
    SDL_FreeSurface(s);
}

TEST_F(ScreenPagesGame, AMenuEntryWithoutATopicLeavesThePanelUnderTheHintBar) {
    SDL_Surface* s = shot("menu");
    ASSERT_NE(s, nullptr);
    // The side panel's foot stands as it was: its repeat row's words.
    EXPECT_TRUE(shot_shows_text(s, {490, 545, 300, 25}, "Repeat:", SDL_Color{176, 196, 222, 255}));
    SDL_FreeSurface(s);
}

TEST_F(ScreenPagesGame, TheAmountAskedForAPileLeavesTheMapViewShown) {
    SDL_Surface* s = shot("amount");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(shot_shows_text(s, {500, 540, 300, 25}, "HOW MANY? (OF TOTAL 12)", kYellow));
    int lit = 0;
    for (int y = 85; y < 545; y += 5)
        for (int x = 15; x < 465; x += 5) {
            const SDL_Color c = pixel_of(s, x, y);
            lit += c.r + c.g + c.b > 60;
        }
    EXPECT_GT(lit, 1000) << "the map view is dark";
    SDL_FreeSurface(s);
}

TEST_F(ScreenPagesGame, KeyCapsInCloseRowsKeepTheTailsOfTheirLetters) {
    SDL_Surface* s = shot("skills");
    ASSERT_NE(s, nullptr);
    // The lore skills' keys stand in a column of caps 12 pixels apart; the
    // tails of g and p (the rows of FISHING and PHYSICIAN, not the last
    // rows) stay whole.
    for (const char* letter : {"g", "p"}) EXPECT_TRUE(shot_shows_text(s, {60, 80, 40, 170}, letter, kBlack)) << letter;
    SDL_FreeSurface(s);
}

TEST_F(ScreenPagesGame, TheRitualsPageStandsOnItsOwnBackground) {
    SDL_Surface* s = shot("rituals");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(shot_shows_text(s, {0, 5, 800, 16}, "RITUALS AND COMMUNICATING WITH THE SPIRITS AND THE OTHERWORLD",
                                kYellow));
    SDL_FreeSurface(s);
}

TEST_F(ScreenPagesGame, TheFastTargetCursorIsDrawnOverTheMapView) {
    SDL_Surface* before = shot("before");
    SDL_Surface* cursor = shot("cursor");
    ASSERT_NE(before, nullptr);
    ASSERT_NE(cursor, nullptr);
    // The player's square (the view's centre, 240, 315) with the cursor
    // around it.
    int changed = 0;
    for (int y = 300; y < 330; ++y)
        for (int x = 222; x < 258; ++x) {
            const SDL_Color a = pixel_of(before, x, y), b = pixel_of(cursor, x, y);
            changed += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_GT(changed, 10);
    SDL_FreeSurface(before);
    SDL_FreeSurface(cursor);
}

TEST_F(ScreenPagesGame, TheMapGridSwitchedOnInTheSetUpIsDrawn) {
    SDL_Surface* before = shot("before");
    SDL_Surface* grid = shot("grid");
    ASSERT_NE(before, nullptr);
    ASSERT_NE(grid, nullptr);
    EXPECT_NE(folder_->read("ksm_ini.txt").find("[MAP_GRID:YES]"), std::string::npos);
    // The outlines of the cells darken the ground all over the view.
    int changed = 0;
    for (int y = 85; y < 545; ++y)
        for (int x = 15; x < 465; ++x) {
            const SDL_Color a = pixel_of(before, x, y), b = pixel_of(grid, x, y);
            changed += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_GT(changed, 8000);
    SDL_FreeSurface(before);
    SDL_FreeSurface(grid);
}

}  // namespace
