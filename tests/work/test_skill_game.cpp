// Skills used by name through the real program: the shared new character,
// saved on its local map, opens the skills screen with "s" and picks
// WEATHERLORE by its key twice: the attempt, one forecast and the closing
// line each time, the grade rolled once. F7 with nobody ahead asks for the
// player's own injuries. After a save and a load the same day's forecast
// is the same, from the grade the save kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/screen_session.h"
#include "support/stored_cell.h"

namespace {

constexpr const char* kAttempt = "You attempt to predict the weather...";
constexpr const char* kClosing = "That's how you think the weather will be like.";

// The words the hourly body heat tells of the air when they change; an
// hour may turn while the player foretells.
bool is_air_word(const std::string& row) {
    for (const char* w : {"Bitterly cold", "Very cold", "Cold", "Frosty", "Chilly", "Cool", "Mild", "Warm", "Hot"})
        if (row == w) return true;
    return false;
}

// The forecasts of the log: the lines between each attempt and its closing
// line, without the log's time stamps (nor a word of the air).
std::vector<std::string> forecasts(const std::string& log) {
    std::vector<std::string> out;
    size_t at = 0;
    while ((at = log.find(kAttempt, at)) != std::string::npos) {
        const size_t end = log.find(kClosing, at);
        if (end == std::string::npos) break;
        std::string text;
        size_t line = log.find('\n', at);
        while (line != std::string::npos && line < end) {
            const size_t next = log.find('\n', line + 1);
            const std::string row = log.substr(line + 1, next - line - 1);
            const size_t bar = row.find("| ");
            if (row.find(kClosing) == std::string::npos && bar != std::string::npos && !is_air_word(row.substr(bar + 2)))
                text += row.substr(bar + 2);
            line = next;
        }
        out.push_back(text);
        at = end;
    }
    return out;
}

size_t count_of(const std::string& log, const std::string& text) {
    size_t n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
}

TEST(SkillGame, WeatherLoreForetellsOnceADayAndF7OpensTheInjuries) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(save_created_character_on_local_map(folder, &why)) << why;
    const std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") + "'";
    // The first run names its shots; the second has no shot folder, which
    // would keep every frame of the run.
    const std::string with_shots = env + " KSM_TEST_SCREENSHOT='" + folder.path() + "'";

    // "y" is WEATHERLORE's key on the skills screen.
    folder.write("keys.txt", std::string(kChooseTheCharacter) +
                                 "[s]\n[y]\n{shot foretold}\n[s]\n[y]\n{F7}\n{shot injuries}\n[ESC]\n" + kSaveAndQuit);
    ASSERT_EQ(run_game(folder.path(), with_shots), 0) << folder.read("game_stderr.txt");
    std::string log = folder.read("ARI/msglog.txt");
    EXPECT_EQ(count_of(log, kAttempt), 2u) << log;
    EXPECT_EQ(count_of(log, kClosing), 2u) << log;
    std::vector<std::string> told = forecasts(log);
    ASSERT_EQ(told.size(), 2u) << log;
    EXPECT_NE(told[0].find("During the"), std::string::npos) << told[0];
    EXPECT_EQ(told[1], told[0]);
    // F7 with nobody ahead: the player's own injuries, on the wounds page
    // (its column heads in light steel blue over the map view's place).
    EXPECT_EQ(log.find("Not available yet."), std::string::npos) << log;
    SDL_Surface* shot = SDL_LoadBMP(folder.file("injuries.bmp").c_str());
    ASSERT_NE(shot, nullptr);
    int heads = 0;
    for (int y = 34; y < 44; ++y)
        for (int x = 15; x < 200; ++x) {
            const SDL_Color c = pixel_of(shot, x, y);
            heads += c.r == 176 && c.g == 196 && c.b == 222;
        }
    SDL_FreeSurface(shot);
    EXPECT_GT(heads, 40) << "the wounds page's column heads";

    PlayerRecord saved;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), saved));
    EXPECT_EQ(saved.weatherlore_day, saved.winters * 360 + (saved.month - 1) * 30 + saved.day);
    EXPECT_LE(saved.weatherlore_grade, 3);

    // Loaded again the same day: the same forecast from the kept grade.
    folder.write("keys.txt", std::string(kChooseTheCharacter) + "[s]\n[y]\n" + kSaveAndQuit);
    ASSERT_EQ(run_game(folder.path(), env), 0) << folder.read("game_stderr.txt");
    log = folder.read("ARI/msglog.txt");
    told = forecasts(log);
    ASSERT_EQ(told.size(), 3u) << log;
    EXPECT_EQ(told[2], told[0]);
}

}  // namespace
