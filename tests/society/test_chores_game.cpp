// An errand through the real program, in one run of a saved game of the
// shared new character; the quest is made as a village's day makes it (the
// scene's "quest <type>"). Branches for firewood: beside a villager of the
// village made in the player's cell, he asks for branches, the player
// agrees, drops the branches carried in the village and is paid in the
// village's goods.
#include <gtest/gtest.h>

#include <string>

#include "society/quest_records.h"
#include "society/villages.h"
#include "support/quest_runs.h"

namespace {

class ChoresGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        runs_ = new QuestRuns;
        std::string keys = "{shot start}\n" + std::string(kTalk) + "{shot opening}\n[1]\n{shot busy}\n[1]\n{shot task}\n";
        keys += "[1]\n{shot where}\n[1]\n{shot agreed}\n[ESC]\n{shot back}\n";
        keys += "[d]\n[l]\n[SPACE]\n{text 160}\n[ENTER]\n[SPACE]\n{shot dropped}\n";
        keys += std::string(kTalk) + "{shot done}\n[1]\n{shot paid}\n[SPACE]\n{shot thanks}\n[1]\n{shot after}\n[ESC]\n";
        runs_->run("open 6\nweather clear\ncreature 530 2 0\nvillager\nitem Branch 160\nquest 72 1\n", keys);
    }
    static void TearDownTestSuite() {
        delete runs_;
        runs_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(runs_->ok()); }
    static QuestRuns* runs_;
};
QuestRuns* ChoresGame::runs_ = nullptr;

TEST_F(ChoresGame, BranchesDroppedInTheVillageEarnFiveHidesOfItsGoods) {
    QuestRecord q;
    ASSERT_TRUE(runs_->quest_of_type(72, q));
    EXPECT_EQ(std::string(q.title), "Collecting branches");
    EXPECT_EQ(q.accepted, 1);
    EXPECT_EQ(q.line[4].said, 1);
    EXPECT_EQ(q.line[15].said, 1);
    EXPECT_EQ(q.line[16].said, 1);
    EXPECT_NE(q.completed_day, 0);
    VillageRecord v;
    ASSERT_TRUE(runs_->giver_village(q, v));
    // The village is new in this run: five hides are 40 on both totals.
    EXPECT_EQ(v.credit, 5 * HIDE_EIGHTHS);
    EXPECT_EQ(v.whole_reward, 5 * HIDE_EIGHTHS);
}

}  // namespace
