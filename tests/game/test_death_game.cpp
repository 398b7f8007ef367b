// Death at the keys, through the real program: the saved character is
// loaded and zoomed in, a scene cools the body to 30 degrees, and one rest
// turn later the body check kills it. The death screen shows the memorial,
// the character folder is gone, the ancestors' slot holds the record, and
// the start menu's ANCESTORS page lists it. The ring starts at slot 1 (the slot
// after the last, 0 when none is written).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_record.h"
#include "game/ancestors.h"
#include "game/player.h"
#include "support/created_character.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/saved_game.h"
#include "support/screen_session.h"

namespace {

// Intro pages, LOAD SAVED CHARACTER, the only character; ENTER zooms in
// (the scene is applied).
// From the start menu: ANCESTORS, a shot, ESC, and QUIT.
constexpr const char* kAncestorsThenQuit =
    "[DOWN]\n[DOWN]\n[DOWN]\n[ENTER]\n{shot ancestors}\n[ESC]\n[DOWN]\n[DOWN]\n[DOWN]\n[ENTER]\n";
// The same without a shot: every frame is kept.
constexpr const char* kListThenQuit = "[DOWN]\n[DOWN]\n[DOWN]\n[ENTER]\n[ESC]\n[DOWN]\n[DOWN]\n[DOWN]\n[ENTER]\n";

std::vector<uint8_t> bmp(const PlayFolder& f, const std::string& name) {
    std::vector<uint8_t> bytes;
    read_whole_file(f.file("shots/" + name + ".bmp"), bytes);
    return bytes;
}

TEST(DeathGame, ColdKillsAndTheAncestorsPageListsTheDead) {
    // The empty page of a fresh install first, for comparison.
    PlayFolder fresh;
    fresh.write("keys.txt", "[SPACE]\n[SPACE]\n" + std::string(kAncestorsThenQuit));
    make_folder(fresh.file("shots"));
    ASSERT_EQ(run_game(fresh.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + fresh.file("keys.txt") +
                                         "' KSM_TEST_SCREENSHOT='" + fresh.file("shots") + "'"),
              0);
    const std::vector<uint8_t> empty_page = bmp(fresh, "ancestors");
    ASSERT_FALSE(empty_page.empty());

    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    // A person met just before the death, never saved since: the ancestor
    // keeps the creatures as they stood at the death.
    folder.write("scene.txt", "open 3\nweather clear\ncreature 530 2 0 culture 4 name Ukkoherra\nbodytemp 30\n");
    make_folder(folder.file("shots"));
    // "." rests a turn; the death message and the death screen each take a
    // key.
    folder.write("keys.txt",
                 std::string(kLoadAndZoomIn) + "[.]\n[SPACE]\n{shot death}\n[SPACE]\n" + kAncestorsThenQuit);
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCENE='" + folder.file("scene.txt") +
                                          "' KSM_TEST_SCREENSHOT='" + folder.file("shots") + "'"),
              0)
        << folder.read("game_stderr.txt");

    EXPECT_FALSE(folder.exists("ARI")) << "the character folder stays";
    EXPECT_EQ(folder.read("ANCESTORS/lastentry.txt"), "1\n");
    EXPECT_EQ(folder.read("ANCESTORS/1/charfile.txt"), "ARI\n");
    std::vector<uint8_t> anc;
    ASSERT_TRUE(read_whole_file(folder.file("ANCESTORS/1/ARI.ANC"), anc));
    ASSERT_EQ(anc.size(), size_t(ANC_FILE_SIZE));
    EXPECT_STREQ(reinterpret_cast<const char*>(anc.data()), "froze to death");
    EXPECT_EQ(anc[ANC_FORMAT_OFFSET], 0x73);
    PlayerRecord rec;
    std::memcpy(&rec, anc.data() + ANC_RECORD_OFFSET, sizeof rec);
    EXPECT_EQ(rec.cause_of_death, -107);
    EXPECT_STREQ(rec.name, "Ari");
    // The cause, the sentence, the place text of the map panel (a local
    // map: "<the kind of land> at <its region>") and the area.
    const std::string messages = folder.read("ANCESTORS/1/deathmsg.txt");
    std::vector<std::string> lines;
    for (size_t at = 0, next; (next = messages.find('\n', at)) != std::string::npos; at = next + 1)
        lines.push_back(messages.substr(at, next - at));
    ASSERT_EQ(lines.size(), 4u) << messages;
    EXPECT_NE(lines[2].find(" at "), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].substr(0, 4), "The ") << lines[2];
    // The memorial joins the two ("<cell> <area> became the place of ...
    // death"): the area names the cultural area around it, not the region
    // the cell text has named already.
    const std::string region = lines[2].substr(lines[2].find(" at ") + 4);
    ASSERT_FALSE(region.empty());
    EXPECT_EQ(lines[3].find(region), std::string::npos) << lines[2] << " | " << lines[3];
    EXPECT_TRUE(lines[3].rfind("in ", 0) == 0 || lines[3].rfind("on ", 0) == 0) << lines[3];
    EXPECT_TRUE(folder.exists("ANCESTORS/1/ARI.OBJ"));
    std::vector<uint8_t> creatures;
    ASSERT_TRUE(read_whole_file(folder.file("ANCESTORS/1/ARI.CRS"), creatures));
    bool met = false;
    for (size_t at = 0; at + sizeof(CreatureRecord) <= creatures.size(); at += sizeof(CreatureRecord)) {
        CreatureRecord c;
        std::memcpy(&c, creatures.data() + at, sizeof c);
        met = met || std::strncmp(c.personal_name, "Ukkoherra", sizeof c.personal_name) == 0;
    }
    EXPECT_TRUE(met) << "the person met before the death is not among the ancestor's creatures";
    EXPECT_FALSE(bmp(folder, "death").empty());

    const std::vector<uint8_t> listed = bmp(folder, "ancestors");
    ASSERT_EQ(listed.size(), empty_page.size());
    EXPECT_NE(listed, empty_page) << "the list shows no ancestor";

    // The list draws its key labels in its own white, whatever the screens
    // of the death left behind: "Exit" beside the ESC cap.
    SDL_Surface* shot = SDL_LoadBMP(folder.file("shots/ancestors.bmp").c_str());
    ASSERT_NE(shot, nullptr);
    int white = 0;
    for (int y = 533; y < 545; ++y)
        for (int x = 50; x < 82; ++x) white += same_rgb(pixel_of(shot, x, y), 255, 255, 255);
    SDL_FreeSurface(shot);
    EXPECT_GT(white, 20) << "the key labels of the ancestors' list are not white";
}

// The list of late characters comes in through a fade to black: a key
// script sees only the fade's end, a black frame, and then the cleared
// screen, black too, before the list is drawn.
TEST(DeathGame, TheListOfTheDeadComesInThroughAFadeToBlack) {
    PlayFolder fresh;
    ASSERT_EQ(run_game_with_keys(fresh, "list", "[SPACE]\n[SPACE]\n" + std::string(kListThenQuit), true), 0);
    std::vector<std::string> frames;
    for (const DirEntry& e : list_matching(fresh.file("list_shots") + "/frame_*.bmp")) frames.push_back(e.name);
    std::sort(frames.begin(), frames.end());
    auto shot = [&](size_t i) { return SDL_LoadBMP(fresh.file("list_shots/" + frames[i]).c_str()); };
    // The list's page: its panel of (56, 88, 120) across the bottom.
    size_t list = frames.size();
    for (size_t i = 0; i < frames.size() && list == frames.size(); ++i) {
        SDL_Surface* s = shot(i);
        ASSERT_NE(s, nullptr);
        if (same_rgb(pixel_of(s, 400, 590), 56, 88, 120) && same_rgb(pixel_of(s, 5, 505), 56, 88, 120)) list = i;
        SDL_FreeSurface(s);
    }
    ASSERT_LT(list, frames.size()) << "no frame shows the list";
    ASSERT_GE(list, 2u);
    for (size_t back = 1; back <= 2; ++back) {
        SDL_Surface* before = shot(list - back);
        ASSERT_NE(before, nullptr);
        int lit = 0;
        for (int y = 0; y < 600; y += 4)
            for (int x = 0; x < 800; x += 4) lit += !same_rgb(pixel_of(before, x, y), 0, 0, 0);
        SDL_FreeSurface(before);
        EXPECT_EQ(lit, 0) << "frame " << back << " before the list is not black";
    }
}

}  // namespace
