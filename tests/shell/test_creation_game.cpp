// A new character made through the real program, then loaded again.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "creatures/creature_record.h"
#include "game/player.h"
#include "game/skill_setup.h"
#include "game/turn_state.h"
#include "maps/local_store.h"
#include "maps/map_layers.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "support/created_character.h"
#include "support/fixture_world.h"
#include "support/play_folder.h"
#include "support/shot_text.h"
#include "base/platform.h"

namespace {

// The creation run (made once per build and shared with the first-game
// test, see created_character.h): start menu, CREATE A CHARACTER, quick
// mode, the name, the world generation screen accepted, the farewell key,
// the encyclopedia's first-timer page left with ESC, the story page.
TEST(NewGameEndToEnd, QuickCharacterIsCreatedWithItsFilesAndLoadsAgain) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    EXPECT_EQ(file_size(folder.file("ARI/ARI.KMS")), 5716);
    EXPECT_EQ(file_size(folder.file("ARI/ARI.OBJ")), 8582800);
    for (const char* name : {"WORLD.DAT", "kulttuuri.dat", "names.dat", "MARKER.DAT", "ZOOMINDEX.DAT",
                             "ZOOMMAPS.DAT", "story.txt", "portrait.png", "CONSTANT.OBJ", "ARI.CRS"})
        EXPECT_TRUE(folder.exists(std::string("ARI/") + name)) << name;
    PlayerRecord created;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), created));
    EXPECT_STREQ(created.name, "Ari");
    // Scenario 1 was chosen (100 + 1); the first entry's story has been
    // shown, which takes the 100 off; the kit itself waits for the first command.
    EXPECT_EQ(created.scenario, 1);
    EXPECT_EQ(created.plr_version, 371);
    EXPECT_EQ(created.month, 6);
    EXPECT_EQ(folder.read("ARI/story.txt").rfind("Scenario: ", 0), 0u);

    // The new game seeded its first camps out in the land: people of the
    // camp kind in threes, each three of one group and one home cell, whose
    // stored map holds all three; they stay ninety days.
    constexpr int KIND_CAMP_PERSON = 551;
    std::vector<uint8_t> people;
    ASSERT_TRUE(read_whole_file(folder.file("ARI/ARI.CRS"), people));
    std::map<int32_t, std::vector<std::pair<int32_t, CreatureRecord>>> camps;
    for (size_t at = 0; at + sizeof(CreatureRecord) <= people.size(); at += sizeof(CreatureRecord)) {
        CreatureRecord c;
        std::memcpy(&c, &people[at], sizeof c);
        if (c.cre_class != 0 && c.kind == KIND_CAMP_PERSON)
            camps[c.lauma].push_back({int32_t(1000 + at / sizeof c), c});
    }
    EXPECT_FALSE(camps.empty()) << "no camp was made";
    install_folder[0] = 0;
    copy_text(character_name, "ARI");
    zoom_index_invalidate();
    for (const auto& [group, members] : camps) {
        EXPECT_GT(group, 0);
        ASSERT_EQ(members.size(), 3u) << "camp " << group;
        const CreatureRecord& first = members[0].second;
        ASSERT_EQ(zoom_load_stored(first.home_x, first.home_y), 1) << "camp " << group;
        int on_map = 0;
        for (const auto& [ref, c] : members) {
            EXPECT_EQ(c.home_x, first.home_x);
            EXPECT_EQ(c.home_y, first.home_y);
            EXPECT_EQ(c.leave_day, created.days_played + 90) << "camp " << group;
            for (const MapObject& o : zoom_work.objects) on_map += o.TYPE == MK_CREATURE && o.DATA == ref;
        }
        EXPECT_EQ(on_map, 3) << "camp " << group;
    }
    zoom_index_invalidate();
    character_name[0] = 0;

    // Start again and load the saved character.
    // Loaded, one rest (after the scenario's first command), saved and quit.
    folder.write("load_keys.txt", "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n[.]\n[Q]\n[y]\n[y]\n[SPACE]\n");
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_KEYS='" + folder.file("load_keys.txt") + "'"), 0)
        << folder.read("game_stderr.txt");
    PlayerRecord loaded;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), loaded));
    EXPECT_STREQ(loaded.name, "Ari");
    EXPECT_EQ(loaded.culture, created.culture);
    EXPECT_EQ(loaded.str, created.str);
    EXPECT_EQ(loaded.height_in, created.height_in);
    // The fisherman's first command moved him to land beside a lake.
    EXPECT_EQ(loaded.scenario, 0);
    const std::vector<uint8_t> world = read_fixture_file(folder.file("ARI/WORLD.DAT"));
    ASSERT_EQ(world.size(), size_t(MAP_CELLS));
    auto code = [&](int x, int y) { return in_world_grid(x, y) ? int(world[map_index(x, y)]) : 32; };
    bool lakeside = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int c = code(loaded.x + dx, loaded.y + dy);
            lakeside = lakeside || c == 182 || c == 183 || c == 247;
        }
    EXPECT_TRUE(lakeside) << loaded.x << "," << loaded.y;
    EXPECT_LE(std::max(std::abs(loaded.x - created.x), std::abs(loaded.y - created.y)), 250);
}

// The custom mode's option points at the keys: a skill's letter, then "+",
// raises that very skill by its step; five letters spend the five points,
// Y accepts them. Skills not chosen keep their starting levels.
TEST(NewGameEndToEnd, ASkillLetterThenPlusImprovesThatSkill) {
    PlayFolder folder;
    const char* const chosen[] = {"SPEAR", "BOW", "CLUB", "STEALTH", "SKIING"};
    folder.write("keys.txt",
                 "[SPACE]\n[SPACE]\n[DOWN]\n[ENTER]\n[C]\n{text Sam}\n[ENTER]\n[DOWN]\n[DOWN]\n[ENTER]\n"
                 "[F]\n[ENTER]\n[1]\n[Y]\n[ESC]\n"
                 "[s]\n[+]\n[b]\n[+]\n[c]\n[+]\n[e]\n[+]\n[i]\n[+]\n[Y]\n"
                 "[E]\n[1]\n[Y]\n[ESC]\n[SPACE]\n[ESC]\n[SPACE]\n");
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") + "'"), 0)
        << folder.read("game_stderr.txt");
    ASSERT_TRUE(read_player_record(folder.file("SAM/SAM.KMS"), Plr));
    int raised = 0;
    for (int slot = 0; slot < PLR_SKILLS; ++slot) {
        const char* name = skill_name_text(Plr, slot);
        if (!name[0]) continue;
        // The level the skill table gives before any point is spent.
        const int start = skill_attribute_base(-1, name, SKILL_START_LEVEL);
        bool is_chosen = false;
        for (const char* c : chosen) is_chosen = is_chosen || std::strcmp(c, name) == 0;
        if (is_chosen) {
            // The table's letters are the ones typed above.
            EXPECT_EQ(Plr.skill_level[slot], start + Plr.skill_attr_base[slot]) << name;
            ++raised;
        } else {
            EXPECT_EQ(Plr.skill_level[slot], start) << name;
        }
    }
    EXPECT_EQ(raised, 5);
}

// Quick creation takes the first world it makes: the key read after the
// name is the game course's, never the world screen's menu. The shot taken
// there shows the course choice; the character has its world.
TEST(NewGameEndToEnd, QuickCreationTakesItsFirstWorldWithoutAsking) {
    PlayFolder folder;
    std::filesystem::create_directories(folder.file("shots"));
    folder.write("keys.txt",
                 "[SPACE]\n[SPACE]\n[DOWN]\n[ENTER]\n[Q]\n{text Ivo}\n[ENTER]\n{shot after_name}\n[ENTER]\n"
                 "[SPACE]\n[ESC]\n[SPACE]\n[Q]\n[y]\n[y]\n[SPACE]\n");
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=7 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCREENSHOT='" + folder.file("shots") + "'"),
              0)
        << folder.read("game_stderr.txt");
    SDL_Surface* shot = SDL_LoadBMP(folder.file("shots/after_name.bmp").c_str());
    ASSERT_NE(shot, nullptr);
    const SDL_Color yellow{252, 252, 84, 255};  // the course rows
    EXPECT_TRUE(shot_shows_text(shot, {395, 200, 300, 30}, "LIVING IN THE WILD", yellow));
    SDL_FreeSurface(shot);
    EXPECT_EQ(file_size(folder.file("IVO/WORLD.DAT")), 6296577);
    PlayerRecord made;
    ASSERT_TRUE(read_player_record(folder.file("IVO/IVO.KMS"), made));
    EXPECT_STREQ(made.name, "Ivo");
}

// A name with letters beyond ASCII lives in a folder of plain capitals
// ("\xD6rn" in "0xd6RN"): the character's message log is kept there too, so
// the log screen has what the game told. (Made, saved and quit, as the
// soak's new characters are.)
TEST(NewGameEndToEnd, ANameBeyondAsciiKeepsItsMessageLogInItsFolder) {
    PlayFolder folder;
    folder.write("keys.txt",
                 "[SPACE]\n[SPACE]\n[DOWN]\n[ENTER]\n[Q]\n{text \xC3\x96rn}\n[ENTER]\n[ENTER]\n[SPACE]\n"
                 "[ESC]\n[SPACE]\n[ENTER]\n[Q]\n[y]\n[y]\n[SPACE]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n"
                 "[DOWN]\n[ENTER]\n");
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=3 KSM_TEST_KEYS='" + folder.file("keys.txt") + "'"), 0)
        << folder.read("game_stderr.txt");
    PlayerRecord made;
    ASSERT_TRUE(read_player_record(folder.file("0xd6RN/0xd6RN.KMS"), made));
    EXPECT_STREQ(made.name, "\xD6rn");
    const std::string log = folder.read("0xd6RN/msglog.txt");
    EXPECT_NE(log.find("Your character has been saved."), std::string::npos) << log;
}

}  // namespace
