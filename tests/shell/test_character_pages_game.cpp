// The character's own pages through the real program: the physical profile
// ("P") after a creation given up once its name was given shows the loaded
// character's own portrait and its height in true metres; the skills page
// ("s") marks on each bar the level the skill started from.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "game/player.h"
#include "support/created_character.h"
#include "support/play_folder.h"
#include "support/saved_game.h"
#include "support/screen_session.h"
#include "support/shot_text.h"

namespace {

// Intro pages; CREATE A CHARACTER, custom, the name "Sam", ESC from the
// culture back to the name and ESC from the name: the creation is given
// up. Then LOAD SAVED CHARACTER and "ARI"; in the game "P", a shot, a key
// to close the page; save and quit.
constexpr const char* kGiveUpThenProfile =
    "[SPACE]\n[SPACE]\n[DOWN]\n[ENTER]\n[C]\n{text Sam}\n[ENTER]\n[ESC]\n[ESC]\n"
    "[UP]\n[ENTER]\n[ENTER]\n"
    "[P]\n{shot profile}\n[SPACE]\n"
    "[Q]\n[y]\n[y]\n[SPACE]\n";

TEST(CharacterPagesGame, AfterAGivenUpCreationThePageShowsTheLoadedCharactersPortraitAndHeight) {
    PlayFolder folder;
    std::string why;
    // A girl of six feet (72 inches): 1.83 metres.
    ASSERT_TRUE(copy_created_character_changed(
        folder,
        [](PlayerRecord& r) {
            stays_where_made(r);
            r.sex = 2;
            r.height_in = 72;
        },
        &why))
        << why;
    std::string ini = folder.read("ksm_ini.txt");
    const size_t at = ini.find("[UNITS:IMPERIAL]");
    ASSERT_NE(at, std::string::npos);
    ini.replace(at, 16, "[UNITS:METRIC]");
    folder.write("ksm_ini.txt", ini);

    ASSERT_EQ(run_game_with_keys(folder, "profile", kGiveUpThenProfile), 0) << folder.read("game_stderr.txt");
    EXPECT_FALSE(folder.exists("SAM")) << "the given-up creation made a folder";
    const std::string out = folder.read("game_stdout.txt");
    // The page looked for the portrait in the character's own folder.
    EXPECT_EQ(out.find("SAM/portrait.png"), std::string::npos) << out;

    SDL_Surface* shot = SDL_LoadBMP(folder.file("profile_shots/profile.bmp").c_str());
    ASSERT_NE(shot, nullptr);
    ScreenSession screen;
    const SDL_Color blue{176, 196, 222, 255};
    EXPECT_TRUE(shot_shows_text(shot, SDL_Rect{336, 516, 128, 13}, "1.8 m", blue));
    EXPECT_FALSE(shot_shows_text(shot, SDL_Rect{336, 516, 128, 13}, "2 m", blue));
    SDL_FreeSurface(shot);
}

// Every skill started from half its level: the first half of each bar is
// shaded (the bar's green under black at alpha 48).
TEST(CharacterPagesGame, TheSkillsPageMarksTheLevelEachSkillStartedFrom) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character_changed(
        folder,
        [](PlayerRecord& r) {
            stays_where_made(r);
            for (int s = 0; s < PLR_SKILLS; ++s) r.skill_start_level[s] = uint8_t(r.skill_level[s] / 2);
        },
        &why))
        << why;
    const std::string keys = "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n[s]\n{shot skills}\n[ESC]\n[Q]\n[y]\n[y]\n[SPACE]\n";
    ASSERT_EQ(run_game_with_keys(folder, "skills", keys), 0) << folder.read("game_stderr.txt");
    SDL_Surface* shot = SDL_LoadBMP(folder.file("skills_shots/skills.bmp").c_str());
    ASSERT_NE(shot, nullptr);
    // The bars stand at x 195; a bar's first pixel column inside its box.
    int shaded = 0;
    for (int y = 50; y < 545; ++y) {
        const SDL_Color c = pixel_of(shot, 197, y);
        if (c.r == 0 && c.b == 0 && c.g >= 130 && c.g <= 140) ++shaded;
    }
    SDL_FreeSurface(shot);
    EXPECT_GT(shaded, 20) << "no bar marks where its skill started";
}

}  // namespace
