// Robbers as the game brings them, through the real program (fixed seed):
// the shared new character on the world map has the console lay a robbers'
// camp three cells east (the camp the robbers' quest and the start of a
// game lay), walks there and zooms in. Resting, the player is found by the
// band: one of them walks up and opens the robbers' talk, and the player
// gives in at once ("Oh, take what you want, but don't hurt me.").
//  - the robber opens with the demand, not a greeting's questions;
//  - the valuable things of the pack are gone, and the robbery mark is the
//    load the player is left with;
//  - the whole band has the leaving task in its queue.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "creatures/creature_record.h"
#include "game/player.h"
#include "support/created_character.h"
#include "support/one_play_suite.h"
#include "support/play_folder.h"
#include "support/saved_records.h"
#include "support/shot_text.h"

namespace fs = std::filesystem;

namespace {

constexpr int KIND_ROBBER = 551;
constexpr int TASK_LEAVING = 151;

class RobbersTalkGame : public OnePlaySuite {
protected:
    static void SetUpTestSuite() { play_once(play); }
    static bool play();

    static bool has_task(const CreatureRecord& c, int code) {
        for (int32_t t : c.Puuha)
            if (t == code) return true;
        return false;
    }
    // The person's box of a shot says the words (a person's words are white).
    static bool box_says(const char* shot_name, const char* words) {
        SDL_Surface* shot = SDL_LoadBMP(folder_->file(std::string("shots/") + shot_name + ".bmp").c_str());
        if (!shot) return false;
        const bool shown = shot_shows_text(shot, SDL_Rect{10, 250, 300, 160}, words, SDL_Color{255, 255, 255, 255});
        SDL_FreeSurface(shot);
        return shown;
    }

    static PlayerRecord before_, after_;
    static std::vector<CreatureRecord> creatures_;
};

PlayerRecord RobbersTalkGame::before_{}, RobbersTalkGame::after_{};
std::vector<CreatureRecord> RobbersTalkGame::creatures_;

bool RobbersTalkGame::play() {
    std::string why;
    if (!copy_created_character(*folder_, &why)) return fail(why);
    if (!read_player_record(folder_->file("ARI/ARI.KMS"), before_)) return fail("no character record");
    fs::create_directories(folder_->file("shots"));
    env_ = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder_->file("keys.txt") + "' KSM_TEST_SCREENSHOT='" +
           folder_->file("shots") + "'";
    // The console ("*", K, D, ENTER) lays the camp; three steps east and
    // ENTER zoom in on its cell. The band finds the resting player within
    // thirty turns; its talk opens after the notice's pause ("." passes
    // it); "3" gives in, SPACE twice passes the two actions.
    const std::string keys = "[*]\n[K]\n[D]\n[ENTER]\n{text robberspot}\n[ENTER]\n[UP]\n[UP]\n[UP]\n[ENTER]\n" +
                             rests(30) + "{shot demand}\n[3]\n[SPACE]\n[SPACE]\n";
    if (run(keys) != 0) return fail("the run failed: " + folder_->read("game_stderr.txt"));
    if (!read_player_record(folder_->file("ARI/ARI.KMS"), after_)) return fail("no character record saved");
    if (!saved_creatures(*folder_, creatures_)) return fail("no creature file saved");
    return true;
}

TEST_F(RobbersTalkGame, TheRobberOpensWithTheDemand) {
    EXPECT_TRUE(box_says("demand", "You carry something")) << "the talk opened as the robbers' demand";
}

TEST_F(RobbersTalkGame, GivingInLeavesTheLoadAsTheRobberyMark) {
    EXPECT_LT(after_.carried_load, before_.carried_load) << "things were taken";
    EXPECT_GT(after_.carried_load, 0.0f);
    EXPECT_FLOAT_EQ(after_.robbery_load_mark, after_.carried_load);
    EXPECT_EQ(before_.robbery_load_mark, 0.0f);
}

TEST_F(RobbersTalkGame, TheWholeBandLeaves) {
    int32_t band = 0;
    for (const CreatureRecord& c : creatures_)
        if (c.cre_class == CRE_CLASS_HUMAN && c.kind == KIND_ROBBER && has_task(c, TASK_LEAVING)) band = c.lauma;
    ASSERT_NE(band, 0) << "no robber is leaving";
    int members = 0;
    for (const CreatureRecord& c : creatures_) {
        if (c.cre_class != CRE_CLASS_HUMAN || c.lauma != band) continue;
        ++members;
        EXPECT_TRUE(has_task(c, TASK_LEAVING)) << c.sotu;
    }
    EXPECT_GE(members, 3);
}

}  // namespace
