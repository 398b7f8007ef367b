// A fetch quest through the real program: the shared new character zoomed
// in beside a villager who holds a quest for five eggs with a credit of five
// squirrel hides as its reward (the scene's "quest" line), and five eggs in
// the pack. The player greets him and accepts, then delivers two eggs and
// three more through "D"; the last part completes the quest, whose
// completing line hands out the reward.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_record.h"
#include "society/quest_records.h"
#include "society/villages.h"
#include "support/created_character.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/saved_records.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kQuestScene =
    "open 6\nweather clear\ncreature 530 2 0\nvillager\nquest fixture.qst\nitem Egg 5\n";

void option(TALKLINE& line, int n, const char* text) {
    copy_text(line.option[n].text, sizeof line.option[n].text, text);
}

QuestRecord fixture_quest() {
    QuestRecord q;
    std::memset(&q, 0, sizeof q);
    copy_text(q.title, "Eggs for the feast");
    q.objective_mode = 1;
    copy_text(q.wanted_item, sizeof q.wanted_item, "*Egg*");
    q.wanted_count = 5;
    q.reward_kind = 2;
    q.reward_count = 5;
    copy_text(q.pending_reply, sizeof q.pending_reply, "TALKLINE 2");
    copy_text(q.line[0].text, sizeof q.line[0].text, "We need eggs for the feast. Could you bring me five?");
    option(q.line[0], 0, "I will bring them.|TALKLINE 1");
    copy_text(q.line[1].text, sizeof q.line[1].text, "Good, I will wait for them.");
    copy_text(q.line[1].tags, sizeof q.line[1].tags, "[accept]");
    copy_text(q.line[2].text, sizeof q.line[2].text, "Have you brought the eggs?");
    copy_text(q.line[25].text, sizeof q.line[25].text, "That is all of them. Thank you!");
    copy_text(q.line[25].tags, sizeof q.line[25].tags, "[completed] [claim reward]");
    return q;
}

class QuestGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new PlayFolder;
        std::string why;
        ASSERT_TRUE(copy_created_character(*folder_, &why)) << why;
        const QuestRecord q = fixture_quest();
        ASSERT_TRUE(write_file_atomic(folder_->file("fixture.qst"), &q, sizeof q));
        std::string keys = kLoadAndZoomIn;
        keys += "[C]\n[+]\n[ENTER]\n[G]\n{shot offered}\n[1]\n{shot accepted}\n[0]\n[G]\n";
        // "I have something for you...", the eggs (the last line of the list, after the starting food,
        // whatever the character carries), two of them; then three.
        keys += "[1]\n{shot pick}\n[PGDN]\n[ENTER]\n[2]\n{shot part}\n[1]\n[PGDN]\n[ENTER]\n[3]\n{shot done}\n[SPACE]\n{shot spoken}\n[ESC]\n{shot after}\n";
        keys += kSaveAndQuit;
        folder_->write("keys.txt", keys);
        folder_->write("scene.txt", kQuestScene);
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

    static PlayFolder* folder_;
    static int exit_code_;
};
PlayFolder* QuestGame::folder_ = nullptr;
int QuestGame::exit_code_ = -1;

TEST_F(QuestGame, TheLastPartCompletesTheQuestAndItsLineIsSpoken) {
    QuestRecord q;
    ASSERT_TRUE(saved_quest(*folder_, q));
    EXPECT_EQ(q.accepted, 1);
    EXPECT_EQ(q.delivered_count, 2) << "the part before the last stays written";
    EXPECT_NE(q.completed_day, 0) << "the completion day is written";
    EXPECT_EQ(q.line[25].said, 1);
}

TEST_F(QuestGame, TheCreditRewardReachesTheVillagesRecord) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(read_whole_file(folder_->file("ARI/ARI.CRS"), bytes));
    int32_t village = 0;
    for (size_t at = 0; at + sizeof(CreatureRecord) <= bytes.size(); at += sizeof(CreatureRecord)) {
        CreatureRecord c;
        std::memcpy(&c, &bytes[at], sizeof c);
        if (c.cre_class != 0 && c.kind == KIND_PERSON && c.lauma > 0) village = c.lauma;
    }
    ASSERT_GT(village, 0);
    ASSERT_TRUE(read_whole_file(folder_->file("ARI/ARI.VIL"), bytes));
    bool found = false;
    for (size_t at = 0; at + sizeof(VillageRecord) <= bytes.size(); at += sizeof(VillageRecord)) {
        VillageRecord v;
        std::memcpy(&v, &bytes[at], sizeof v);
        if (v.soc != village) continue;
        found = true;
        // The village is new in this run: five hides are 40 on both totals.
        EXPECT_EQ(v.credit, 40.0f);
        EXPECT_EQ(v.whole_reward, 40.0f);
    }
    EXPECT_TRUE(found) << "the village " << village << " has a record";
}

}  // namespace
