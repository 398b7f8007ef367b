// Villagers' requests through the real program, each in runs of one saved
// game of the shared new character; the quests are made as a village's day
// makes them (the scene's "quest <type>"), and each run's scene is written
// from what the game saved before it.
//
// Herbs, in two runs:
//  1. Beside an old man of the village in the player's cell, he asks for
//     herbs of the region; the player agrees.
//  2. Beside him again, the herbs lie at the player's feet: picked up and
//     brought, they earn the old man's herbal blend and his friendship.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "creatures/creature_record.h"
#include "game/player.h"
#include "objects/object_store.h"
#include "society/quest_records.h"
#include "society/villages.h"
#include "support/quest_runs.h"

namespace {

// The scene's way of writing a name: "_" for a space.
std::string scene_name(std::string name) {
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

// The goto line to the giver of a quest.
std::string to_giver(const QuestRecord& q) {
    return "goto " + cell_words(q.location_x, q.location_y) + " sotu " + std::to_string(q.giver) + "\n";
}

// The village record of the quest giver's village.
bool giver_village(const QuestRuns& runs, const QuestRecord& q, VillageRecord& v) {
    CreatureRecord giver;
    return runs.creature(uint32_t(q.giver), giver) && giver.lauma > 0 && runs.village(giver.lauma, v);
}

// ------------------------------------------------------------ herbs

class HerbGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        runs_ = new QuestRuns;
        QuestRuns& r = *runs_;
        // Line 0, then 3 (willing), 4 (which herbs), 7 (taken on).
        if (!r.run("open 6\nweather clear\ncreature 560 2 0\nvillager\nquest 3 1\n",
                   std::string(kTalk) + "[1]\n[2]\n[1]\n[1]\n{shot herbs_taken}\n[1]\n[ESC]\n"))
            return;
        if (!r.quest_of_type(3, quest_) || !giver_village(r, quest_, village_before_)) return;
        // The most herbs ever asked lie at the player's feet; picked up,
        // all of them are given (the twelfth thing carried): line 25, then
        // the blend of line 19.
        const std::string herb = scene_name(quest_.wanted_item + 1);
        r.run(to_giver(quest_) + "weather clear\nground " + herb + " 60\n",
              "[g]\n[ENTER]\n" + std::string(kTalk) + "[4]\n[l]\n[ENTER]\n{shot herbs_thanks}\n[1]\n{shot herbs_blend}\n"
              "[SPACE]\n[1]\n[ESC]\n");
    }
    static void TearDownTestSuite() {
        delete runs_;
        runs_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(runs_->ok());
        ASSERT_NE(quest_.id, 0);
    }
    static QuestRuns* runs_;
    static QuestRecord quest_;
    static VillageRecord village_before_;
};
QuestRuns* HerbGame::runs_ = nullptr;
QuestRecord HerbGame::quest_{};
VillageRecord HerbGame::village_before_{};

TEST_F(HerbGame, TheHerbsBroughtEarnTheBlendAndTheOldMansVillagesGoodwill) {
    QuestRecord q;
    ASSERT_TRUE(runs_->quest(quest_.id, q));
    EXPECT_EQ(q.accepted, 1);
    for (int line : {4, 7, 25, 19}) EXPECT_EQ(q.line[line].said, 1) << line;
    EXPECT_NE(q.completed_day, 0);
    // The herbs went to the old man, his blend came back.
    ObjectRecord blend;
    ASSERT_TRUE(runs_->object(q.reward_item, blend));
    const std::string blend_name = blend.name;
    EXPECT_NE(blend_name.find("herbal blend"), std::string::npos) << blend_name;
    const std::vector<std::string> carried = runs_->carried();
    const std::string herb = q.wanted_item + 1;
    EXPECT_EQ(std::count(carried.begin(), carried.end(), herb), 0) << herb;
    EXPECT_EQ(std::count(carried.begin(), carried.end(), blend_name), 1) << blend_name;
    VillageRecord v;
    ASSERT_TRUE(giver_village(*runs_, q, v));
    EXPECT_EQ(v.help_standing, village_before_.help_standing + 1);
}

}  // namespace
