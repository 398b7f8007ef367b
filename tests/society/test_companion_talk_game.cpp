// A companion under way talked with, through the real program (fixed seed):
// the shared new character zooms in beside a villager, hires him for work
// and hands him the food he asks for, and he joins the party for five days
// of service. Asked for help ("H") afterwards, he talks as a companion does
// (his skills can be asked after), not as one hired who has yet to set out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/created_character.h"
#include "support/one_play_suite.h"
#include "support/play_folder.h"

namespace fs = std::filesystem;

namespace {

class CompanionTalkGame : public OnePlaySuite {
protected:
    static void SetUpTestSuite() { play_once(play); }
    static bool play();
    static std::string talk_;
};
std::string CompanionTalkGame::talk_;

bool CompanionTalkGame::play() {
    std::string why;
    if (!copy_created_character(*folder_, &why)) return fail(why);
    folder_->write("scene.txt", "open 6\nweather clear\ncreature 530 2 0\nvillager\nfriendly\nitem Salmon 2\n");
    fs::create_directories(folder_->file("shots"));
    env_ = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder_->file("keys.txt") + "' KSM_TEST_SCENE='" +
           folder_->file("scene.txt") + "' KSM_TEST_SCREENSHOT='" + folder_->file("shots") + "'";
    // The debug logs on ("&", yes) keep the talk. "H", "2" hires him for
    // work; "1", "l", "2" hand him the two salmon and he joins. A new talk:
    // "H" asks him for help, "1" asks after his weapon skills.
    if (run("[ENTER]\n[&]\n[y]\n[C]\n[+]\n[ENTER]\n[H]\n[2]\n[1]\n[l]\n[2]\n[SPACE]\n[ESC]\n"
            "[C]\n[+]\n[ENTER]\n[H]\n{shot help}\n[1]\n{shot skills}\n[ESC]\n[ESC]\n") != 0)
        return fail("the run failed: " + folder_->read("game_stderr.txt"));
    if (!scene_laid()) return false;
    talk_ = folder_->read("debug_talk.txt");
    if (const char* keep = std::getenv("KSM_KEEP_SHOTS"))
        fs::copy(folder_->file("shots"), keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    return true;
}

TEST_F(CompanionTalkGame, ACompanionAskedForHelpTalksAsACompanion) {
    const size_t joined = talk_.find("is now your party member.");
    ASSERT_NE(joined, std::string::npos) << talk_;
    EXPECT_EQ(talk_.find("So, we talked about me", joined), std::string::npos) << talk_;
    EXPECT_NE(talk_.find("\"I'm curious about your weapon skills?\"", joined), std::string::npos) << talk_;
}

}  // namespace
