// What the people of a village tell of the land, and the sage's healing,
// through the real program (fixed seed). The shared new character stands at
// the western edge of a village of its world with a cut on its arm; a scene
// puts one of the village's people beside it and the village's sage a step
// further (both waiting there), and a pool of water three steps south.
//  - "C", "+", ENTER and "A" ask the villager for directions: he is asked
//    where the village's water lies (the pool), and where a lake is;
//  - "C", RIGHT, ENTER and "G" greet the sage, who offers to heal the
//    player; "1" asks him to, and he tends the cut. The cursor starts where
//    the last talk's choice was made (the villager, a step east), and the
//    sage stands a step further: the cycle of "+" would go by who else of
//    the village stands as near, which the village's own day decides.
// A second play puts one of a camp's people (a group of its own, no
// village: the game lays its camps on the world's sites) beside the player
// at the same village's edge: asked for directions ("A"), he is not asked
// after the village's water ("1" picks the first line he offers, if any).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "body/wounds.h"
#include "game/player.h"
#include "support/one_play_suite.h"
#include "support/play_folder.h"
#include "support/saved_records.h"
#include "support/village_walk.h"

namespace fs = std::filesystem;

namespace {

class DirectionsGame : public OnePlaySuite {
protected:
    static void SetUpTestSuite() { play_once(play); }
    static bool play();

    static PlayerRecord before_, after_;
    static std::string talk_;
};
PlayerRecord DirectionsGame::before_{}, DirectionsGame::after_{};
std::string DirectionsGame::talk_;

bool DirectionsGame::play() {
    std::string why;
    const FixturePoint village = created_character_at_village(*folder_, &why);
    if (village.x == 0) return fail(why);
    folder_->write("scene.txt",
                   "weather clear\nopen 4\ncreature 530 1 0\nvillager\ntask 2 3000\ncreature 570 2 0\nvillager\n"
                   "task 2 3000\nwound 2 1 8 6 0\nwater 0 3\n");
    fs::create_directories(folder_->file("shots"));
    env_ = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder_->file("keys.txt") + "' KSM_TEST_SCENE='" +
           folder_->file("scene.txt") + "' KSM_TEST_SCREENSHOT='" + folder_->file("shots") + "'";
    if (run("[ENTER]\n") != 0) return fail("zooming in failed: " + folder_->read("game_stderr.txt"));
    if (!scene_laid()) return false;
    folder_->write("scene.txt", "weather clear\n");
    if (!read_player_record(folder_->file("ARI/ARI.KMS"), before_)) return fail("no character record");

    // The debug logs on ("&", yes) keep the talk.
    if (run("[&]\n[y]\n[C]\n[+]\n[ENTER]\n[A]\n{shot directions}\n[1]\n{shot water}\n[3]\n{shot lake}\n[ESC]\n"
            "[C]\n[RIGHT]\n[ENTER]\n[G]\n{shot sage}\n[1]\n{shot healed}\n[SPACE]\n[SPACE]\n[ESC]\n") != 0)
        return fail("the talks failed: " + folder_->read("game_stderr.txt"));
    if (!read_player_record(folder_->file("ARI/ARI.KMS"), after_)) return fail("no character record saved");
    talk_ = folder_->read("debug_talk.txt");
    if (const char* keep = std::getenv("KSM_KEEP_SHOTS"))
        fs::copy(folder_->file("shots"), keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    return true;
}

TEST_F(DirectionsGame, AVillagerTellsWhereTheWaterAndALakeAre) {
    EXPECT_NE(talk_.find("< What do you need to know?"), std::string::npos) << talk_;
    const size_t water = talk_.find("> \"Where is your village water supply?\"");
    ASSERT_NE(water, std::string::npos) << talk_;
    EXPECT_NE(talk_.find("< Our water supply is ", water), std::string::npos) << talk_;
    const size_t lake = talk_.find("> \"I need to find a lake.\"", water);
    ASSERT_NE(lake, std::string::npos) << talk_;
    EXPECT_NE(talk_.find("< There is a lake in the ", lake), std::string::npos) << talk_;
    EXPECT_NE(talk_.find("< It is ", lake), std::string::npos) << talk_;
}

TEST_F(DirectionsGame, TheSageTendsTheCut) {
    EXPECT_NE(talk_.find("< I could try to help you with those injuries."), std::string::npos) << talk_;
    EXPECT_NE(talk_.find("carefully examines your condition and starts treating your wounds and ailments."),
              std::string::npos)
        << talk_;
    EXPECT_NE(talk_.find("< I've done the best I can for you. The time will show how well I succeeded. Try to rest now."),
              std::string::npos)
        << talk_;
    int slot = -1;
    for (int s = 0; s < WOUND_SLOTS; ++s)
        if (before_.wounds[PW_KIND][s] == 2) slot = s;
    ASSERT_GE(slot, 0);
    EXPECT_EQ(before_.wounds[PW_CARE][slot], 0);
    EXPECT_EQ(after_.wounds[PW_KIND][slot], 2);
    EXPECT_GE(after_.wounds[PW_CARE][slot], 2) << "a first care of 2 to 4";
    EXPECT_LE(after_.wounds[PW_CARE][slot], 4);
}

class CampPersonDirectionsGame : public OnePlaySuite {
protected:
    static void SetUpTestSuite() { play_once(play); }
    static bool play();

    static std::string talk_;
};
std::string CampPersonDirectionsGame::talk_;

bool CampPersonDirectionsGame::play() {
    std::string why;
    const FixturePoint village = created_character_at_village(*folder_, &why);
    if (village.x == 0) return fail(why);
    folder_->write("scene.txt", "weather clear\nopen 4\ncreature 530 1 0\ncamp\ntask 2 3000\n");
    env_ = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder_->file("keys.txt") + "' KSM_TEST_SCENE='" +
           folder_->file("scene.txt") + "'";
    // One run: the upkeep of a later visit would count a person whose home
    // is the village's cell among its people.
    if (run("[ENTER]\n[&]\n[y]\n[C]\n[+]\n[ENTER]\n[A]\n[1]\n[ESC]\n") != 0)
        return fail("the talk failed: " + folder_->read("game_stderr.txt"));
    if (!scene_laid()) return false;
    talk_ = folder_->read("debug_talk.txt");
    return true;
}

TEST_F(CampPersonDirectionsGame, ACampsPersonIsNotAskedAfterTheVillagesWater) {
    const bool answered = talk_.find("< What do you need to know?") != std::string::npos ||
                          talk_.find("< Sorry, but I can't help you with any directions.") != std::string::npos;
    EXPECT_TRUE(answered) << "the directions were asked of him:\n" << talk_;
    EXPECT_EQ(talk_.find("Where is your village water supply?"), std::string::npos) << talk_;
}

}  // namespace
