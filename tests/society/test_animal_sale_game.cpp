// Animals for sale as the game brings them, through the real program
// (fixed seed): the shared new character zooms in at a village of its
// world, whose map the game made with the village's reindeer, and a
// villager beside it (the scene) is asked to sell one ("B"). The player
// takes the first animal offered and pays with everything in the pack.
//  - the villager offers animals: the village keeps two of a kind and
//    sells the rest;
//  - the bought reindeer is the player's, and a rope comes with it;
//  - once the deal is closed its lines are gone: "Ok. It's a deal." can't
//    close it a second time.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "creatures/creature_makers.h"
#include "creatures/creature_record.h"
#include "game/player.h"
#include "support/created_character.h"
#include "support/one_play_suite.h"
#include "support/play_folder.h"
#include "support/saved_records.h"
#include "support/shot_text.h"
#include "support/village_walk.h"

namespace fs = std::filesystem;

namespace {

class AnimalSaleGame : public OnePlaySuite {
protected:
    static void SetUpTestSuite() { play_once(play); }
    static bool play();

    static bool shot_says(const char* shot_name, SDL_Rect area, const char* words, SDL_Color colour) {
        SDL_Surface* shot = SDL_LoadBMP(folder_->file(std::string("shots/") + shot_name + ".bmp").c_str());
        if (!shot) return false;
        const bool shown = shot_shows_text(shot, area, words, colour);
        SDL_FreeSurface(shot);
        return shown;
    }
    static int ropes(const PlayerRecord& p) {
        int n = 0;
        for (int s = 0; s < PLR_INV_SLOTS; ++s)
            if (p.plr_inv_id[s] > 0 && p.plr_inv_count[s] > 0 &&
                std::strncmp(saved_object(*folder_, p.plr_inv_id[s]).name, "Rope", 40) == 0)
                n += p.plr_inv_count[s];
        return n;
    }

    static PlayerRecord before_, after_;
    static std::vector<CreatureRecord> creatures_;
};

PlayerRecord AnimalSaleGame::before_{}, AnimalSaleGame::after_{};
std::vector<CreatureRecord> AnimalSaleGame::creatures_;

bool AnimalSaleGame::play() {
    std::string why;
    if (created_character_at_village(*folder_, &why).x == 0) return fail(why);
    if (!read_player_record(folder_->file("ARI/ARI.KMS"), before_)) return fail("no character record");
    folder_->write("scene.txt", "weather clear\nopen 4\ncreature 530 2 0\nvillager\n");
    fs::create_directories(folder_->file("shots"));
    env_ = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder_->file("keys.txt") + "' KSM_TEST_SCENE='" +
           folder_->file("scene.txt") + "' KSM_TEST_SCREENSHOT='" + folder_->file("shots") + "'";
    // ENTER zooms in; "C", "+" and ENTER pick the villager; "B" asks for
    // animals; "1" takes the first one offered; "1" offers items, "+"
    // chooses them all and SPACE offers them; "1" takes the deal and SPACE
    // passes its words; "1" once more.
    if (run("[ENTER]\n[C]\n[+]\n[ENTER]\n[B]\n{shot for_sale}\n[1]\n[1]\n[+]\n[SPACE]\n{shot deal}\n[1]\n[SPACE]\n"
            "{shot closed}\n[1]\n{shot again}\n[ESC]\n[ESC]\n") != 0)
        return fail("the run failed: " + folder_->read("game_stderr.txt"));
    if (!scene_laid()) return false;
    if (!read_player_record(folder_->file("ARI/ARI.KMS"), after_)) return fail("no character record saved");
    if (!saved_creatures(*folder_, creatures_)) return fail("no creature file saved");
    return true;
}

constexpr SDL_Rect kPersonBox{10, 250, 300, 160};
constexpr SDL_Rect kOptions{10, 430, 790, 165};
constexpr SDL_Color kWords{255, 255, 255, 255};
constexpr SDL_Color kOptionWords{252, 252, 84, 255};  // rows but the highlighted one

TEST_F(AnimalSaleGame, TheVillageSellsWhatItHasBeyondTwoOfAKind) {
    std::map<int32_t, int> reindeer;  // by village
    for (const CreatureRecord& c : creatures_)
        if (c.cre_class > CRE_CLASS_HUMAN && c.kind == KIND_REINDEER && c.lauma != 0) ++reindeer[c.lauma];
    ASSERT_EQ(reindeer.size(), 1u) << "the village's reindeer";
    EXPECT_GE(reindeer.begin()->second, 3);
    EXPECT_TRUE(shot_says("for_sale", kPersonBox, "What kind of animals you need?", kWords));
    EXPECT_TRUE(shot_says("for_sale", kOptions, "reindeer", kOptionWords));
}

TEST_F(AnimalSaleGame, TheBoughtReindeerIsThePlayersAndARopeComesWithIt) {
    int own = 0;
    for (const CreatureRecord& c : creatures_) own += c.kind == KIND_REINDEER && c.owner == -1;
    EXPECT_EQ(own, 1);
    EXPECT_EQ(ropes(after_), ropes(before_) + 1);
}

// The deal's lines, "Ok. It's a deal." (the highlighted first row) and
// "Let me think again...", stand while the deal is on the table only.
TEST_F(AnimalSaleGame, AClosedDealLeavesNoLineToCloseItAgain) {
    EXPECT_TRUE(shot_says("deal", kOptions, "Let me think again...", kOptionWords)) << "the deal was offered";
    for (const char* shot : {"closed", "again"})
        EXPECT_FALSE(shot_says(shot, kOptions, "Let me think again...", kOptionWords)) << shot;
}

}  // namespace
