// Arms and armour through the real program: the saved character's clothes
// examined ("i", a garment's row) open the coverage page of that garment
// and the item list comes back; a warrior with a bow set on the player at
// range takes up the bow and shoots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/platform.h"
#include "game/player.h"
#include "objects/object_store.h"
#include "support/created_character.h"
#include "support/key_script.h"
#include "support/map_pictures.h"
#include "support/play_folder.h"

namespace {

// Intro pages, LOAD SAVED CHARACTER, the only character; ENTER zooms in
// (the scene is applied).
// Q and two yes answers save and quit.

class ArmsGame : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // The character stays where it was made (no start-up scene moves it
        // to a lake first).
        ASSERT_TRUE(copy_created_character_changed(folder_, stays_where_made, &why)) << why;
        std::filesystem::create_directories(folder_.file("shots"));
    }
    int run(const std::string& scene, const std::string& keys, int seed = 5) {
        folder_.write("scene.txt", scene);
        folder_.write("keys.txt", keys);
        std::string env = "KSM_TEST_SEED=" + std::to_string(seed) + " KSM_TEST_KEYS='" + folder_.file("keys.txt") +
                          "' KSM_TEST_SCENE='" + folder_.file("scene.txt") + "'";
        return run_game(folder_.path(), env + shot_folder_entry(keys, folder_.file("shots")));
    }
    PlayFolder folder_;
};

// A whole frame of the game (ARGB8888), null when it cannot be read.
SDL_Surface* frame_of(const std::string& bmp) {
    SDL_Surface* raw = SDL_LoadBMP(bmp.c_str());
    if (raw == nullptr) return nullptr;
    SDL_Surface* out = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return out;
}

// The saved character wears leather boots, the first garment: its row
// follows the weapons' rows. Their page colours the feet and calves only,
// the figure's grey elsewhere; ESC brings the item list back as it was.
TEST_F(ArmsGame, ExaminingAGarmentOpensItsCoveragePage) {
    PlayerRecord record;
    ASSERT_TRUE(read_player_record(folder_.file("ARI/ARI.KMS"), record));
    std::vector<uint8_t> store;
    ASSERT_TRUE(read_whole_file(folder_.file("ARI/ARI.OBJ"), store));
    char row = 'a';
    for (int slot = 0; slot < PLR_INV_SLOTS; ++slot) {
        const int id = record.plr_inv_id[slot];
        const size_t at = size_t(id - FIRST_INSTANCE_ID) * sizeof(ObjectRecord);
        if (record.plr_inv_count[slot] <= 0 || id < FIRST_INSTANCE_ID || at + sizeof(ObjectRecord) > store.size()) continue;
        ObjectRecord r;
        std::memcpy(&r, &store[at], sizeof r);
        if (r.item_class == ITEM_WEAPON) ++row;
    }
    ASSERT_EQ(run("weather clear\n", std::string(kLoadAndZoomIn) + "[i]\n{shot list}\n[" + row +
                                         "]\n{shot coverage}\n[ESC]\n{shot back}\n[ESC]\n" + kSaveAndQuit),
              0)
        << folder_.read("game_stderr.txt");
    SDL_Surface* coverage = frame_of(folder_.file("shots/coverage.bmp"));
    SDL_Surface* list = frame_of(folder_.file("shots/list.bmp"));
    SDL_Surface* back = frame_of(folder_.file("shots/back.bmp"));
    ASSERT_TRUE(coverage && list && back);
    const SDL_Color grey{200, 196, 186, 255};
    // Body regions by their seed points: thorax, calf, foot.
    EXPECT_EQ(channel_gap(pixel(coverage, 668, 180), grey), 0) << "the thorax is bare";
    EXPECT_GT(channel_gap(pixel(coverage, 638, 345), grey), 30) << "the calf is covered";
    EXPECT_GT(channel_gap(pixel(coverage, 635, 380), grey), 30) << "the foot is covered";
    // The list came back: the side panel and the list frame are as before
    // (only the highlighted row and its hint moved).
    int differing = 0;
    for (int y = 0; y < 600; y += 2)
        for (int x = 0; x < 800; x += 2)
            if (channel_gap(pixel(list, x, y), pixel(back, x, y)) > 8) ++differing;
    EXPECT_LT(differing, 300 * 400 / 20) << "more than a twentieth of the frame differs";
    SDL_FreeSurface(coverage);
    SDL_FreeSurface(list);
    SDL_FreeSurface(back);
}

// A Rororad warrior made from its template, and given a shortbow and
// arrows besides the weapons its template draws (a knife, an axe, a spear,
// at times a bow of its own: the draw is the template's), is set on the player ten squares away
// (where the character stands it starts out of sight: its attack is
// heard). On its turns it takes the bow in hand, strung, and, having
// aimed, shoots at the player; it never walks up to strike while it has
// arrows to spare.
TEST_F(ArmsGame, AWarriorWithABowTakesItUpAndShootsFromRange) {
    std::string keys = kLoadAndZoomIn;
    for (int turn = 0; turn < 8; ++turn) keys += "[.]\n";
    ASSERT_EQ(run("open 12\ncreature 500 10 0 attack\ncarries Shortbow 1\ncarries Arrow 15\nweather clear\n",
                  keys + kSaveAndQuit, 6),
              0)
        << folder_.read("game_stderr.txt");
    const std::string log = folder_.read("ARI/msglog.txt");
    const size_t attacks = std::min(log.find("Rororad warrior attacks!"), log.find("You hear the sounds of an attack!"));
    ASSERT_NE(attacks, std::string::npos) << log;
    // The first weapon it takes in hand is a bow (the given shortbow, or a
    // bow of its own draw).
    const size_t wields = log.find("Rororad warrior takes the ", attacks);
    ASSERT_NE(wields, std::string::npos) << log;
    const std::string wield_line = log.substr(wields, log.find('\n', wields) - wields);
    EXPECT_NE(wield_line.find("bow in hand."), std::string::npos) << log;
    // The bow it shoots with has its string: its name tells of none missing.
    EXPECT_EQ(log.find("with no string"), std::string::npos) << log;
    const size_t shot = log.find("Rororad warrior shoots at you.", wields);
    ASSERT_NE(shot, std::string::npos) << log;
    EXPECT_NE(log.find("The missile", shot), std::string::npos) << "the shot's flight is told\n" << log;
    EXPECT_EQ(log.find("Rororad warrior attacks you"), std::string::npos) << "no blow at arm's length\n" << log;
}

}  // namespace
