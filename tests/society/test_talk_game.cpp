// A conversation through the real program: the shared new character
// zoomed in beside a villager who holds a hand-written quest (the scene's
// "quest" line). "C", "+", ENTER pick him, "G" greets: he speaks the
// quest's first line; "1" answers it and he speaks the line it leads to;
// ESC says goodbye; the save holds the quest as the talk left it.
//
// A refusal that asks to be said again, in a play of its own: the quest's
// first line offers three answers, the third a refusal marked
// "[confirmopt]"; "3" says it, the person asks the player to repeat it,
// and "3" again says it for good: the quest is turned down.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/platform.h"
#include "society/quest_records.h"
#include "support/created_character.h"
#include "support/key_script.h"
#include "support/map_pictures.h"
#include "support/one_play_suite.h"
#include "support/play_folder.h"
#include "support/saved_records.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTalkScene = "open 6\nweather clear\ncreature 530 2 0\nvillager\nquest fixture.qst\n";

QuestRecord talk_quest() {
    QuestRecord q;
    std::memset(&q, 0, sizeof q);
    q.valid = 1;
    copy_text(q.title, "The lost axe");
    copy_text(q.line[0].text, sizeof q.line[0].text, "My axe is gone, <plr_identity>. Have you seen it?");
    copy_text(q.line[0].option[0].text, sizeof q.line[0].option[0].text, "I will look for it.|TALKLINE 1:Good.");
    copy_text(q.line[0].option[0].tags, sizeof q.line[0].option[0].tags, "[once]");
    copy_text(q.line[1].text, sizeof q.line[1].text, "It lies by the river, I think.");
    copy_text(q.line[1].option[0].text, sizeof q.line[1].option[0].text, "Which river?|TALKLINE 2");
    copy_text(q.line[2].text, sizeof q.line[2].text, "The one to the east.");
    return q;
}

class TalkGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new PlayFolder;
        std::string why;
        ASSERT_TRUE(copy_created_character(*folder_, &why)) << why;
        const QuestRecord q = talk_quest();
        ASSERT_TRUE(write_file_atomic(folder_->file("fixture.qst"), &q, sizeof q));
        std::string keys = kLoadAndZoomIn;
        keys += "{shot before}\n[C]\n[+]\n[ENTER]\n[G]\n{shot line0}\n[1]\n{shot line1}\n[ESC]\n{shot after}\n";
        keys += kSaveAndQuit;
        folder_->write("keys.txt", keys);
        folder_->write("scene.txt", kTalkScene);
        fs::create_directories(folder_->file("shots"));
        const std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder_->file("keys.txt") +
                                "' KSM_TEST_SCREENSHOT='" + folder_->file("shots") + "' KSM_TEST_SCENE='" +
                                folder_->file("scene.txt") + "'";
        exit_code_ = run_game(folder_->path(), env);
        if (const char* keep = std::getenv("KSM_KEEP_SHOTS"))
            fs::copy(folder_->file("shots"), keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(exit_code_, 0) << folder_->read("game_stderr.txt");
        EXPECT_EQ(folder_->read("debug_scene!.txt"), "") << folder_->read("debug_scene!.txt");
    }
    // The quest file the save holds.

    static PlayFolder* folder_;
    static int exit_code_;
};
PlayFolder* TalkGame::folder_ = nullptr;
int TalkGame::exit_code_ = -1;

TEST_F(TalkGame, TheSaveHoldsTheLinesSpokenAndTheOptionUsed) {
    QuestRecord q;
    ASSERT_TRUE(saved_quest(*folder_, q));
    EXPECT_EQ(q.line[0].said, 1);
    EXPECT_EQ(q.line[1].said, 1);
    EXPECT_EQ(q.line[2].said, 0);
    EXPECT_EQ(q.line[0].option[0].text[0], 0) << "the [once] answer is spent for good";
    EXPECT_EQ(q.line[1].option[0].used, 0);
}

TEST_F(TalkGame, EachAnswerBringsTheNextLineOnScreen) {
    SDL_Surface* line0 = SDL_LoadBMP(folder_->file("shots/line0.bmp").c_str());
    SDL_Surface* line1 = SDL_LoadBMP(folder_->file("shots/line1.bmp").c_str());
    ASSERT_NE(line0, nullptr);
    ASSERT_NE(line1, nullptr);
    // The person's box (below) shows new words after the answer, and the
    // player's box (above) shows the answer.
    int person_changed = 0, player_changed = 0;
    for (int y = 255; y < 415; ++y)
        for (int x = 15; x < 300; ++x) person_changed += channel_gap(pixel(line0, x, y), pixel(line1, x, y)) > 30;
    for (int y = 55; y < 205; ++y)
        for (int x = 175; x < 460; ++x) player_changed += channel_gap(pixel(line0, x, y), pixel(line1, x, y)) > 30;
    EXPECT_GT(person_changed, 200);
    EXPECT_GT(player_changed, 100);
    SDL_FreeSurface(line0);
    SDL_FreeSurface(line1);
}

// ------------------------------------------------------------ a refusal said twice

QuestRecord refusal_quest() {
    QuestRecord q;
    std::memset(&q, 0, sizeof q);
    q.valid = 1;
    copy_text(q.title, "The smith's axe");
    copy_text(q.line[0].text, sizeof q.line[0].text, "Would you take my axe to the smith, <plr_identity>?");
    const char* answers[3] = {"I will.|TALKLINE 1:Good.", "Which smith?|TALKLINE 1", "No, I won't.|REJECT:As you wish."};
    for (int i = 0; i < 3; ++i)
        copy_text(q.line[0].option[i].text, sizeof q.line[0].option[i].text, answers[i]);
    copy_text(q.line[0].option[2].tags, sizeof q.line[0].option[2].tags, "[confirmopt]");
    copy_text(q.line[1].text, sizeof q.line[1].text, "The one across the river.");
    return q;
}

class RefusalSaidTwiceGame : public OnePlaySuite {
protected:
    static void SetUpTestSuite() { play_once(play); }
    static bool play() {
        std::string why;
        if (!copy_created_character(*folder_, &why)) return fail(why);
        const QuestRecord q = refusal_quest();
        if (!write_file_atomic(folder_->file("fixture.qst"), &q, sizeof q)) return fail("the quest was not written");
        env_ = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder_->file("keys.txt") + "' KSM_TEST_SCENE='" +
               folder_->file("scene.txt") + "'";
        folder_->write("scene.txt", kTalkScene);
        if (run("[ENTER]\n[C]\n[+]\n[ENTER]\n[G]\n[3]\n[3]\n[ESC]\n") != 0)
            return fail("the talk failed: " + folder_->read("game_stderr.txt"));
        return scene_laid();
    }
};

TEST_F(RefusalSaidTwiceGame, TheSameKeySaysTheLineAgainAndTheQuestIsTurnedDown) {
    QuestRecord q;
    ASSERT_TRUE(saved_quest(*folder_, q));
    EXPECT_EQ(q.line[0].said, 1);
    EXPECT_EQ(q.line[1].said, 0) << "no answer led on";
    EXPECT_EQ(q.closed, 1) << "the refusal said twice turned the quest down";
    EXPECT_EQ(q.accepted, 0);
}

}  // namespace
