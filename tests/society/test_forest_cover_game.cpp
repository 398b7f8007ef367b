// A village animal taken by the forest cover, through the real program in
// runs of one saved game of the shared new character:
//  1. In a village of the player's people, beside a villager and three
//     sheep: the villager's quest is made as a village's day makes it
//     ("quest 35"), which moves a sheep to a far wilderness cell. The
//     player hears the villager out and agrees to look for it.
//  2. Beside the village sage: he shows where the sheep is and teaches the
//     spell that frees it.
//  3. At the far cell, beside the newest track of the sheep the forest
//     holds: firewood and spruce twigs on the track, set burning; the
//     forest lets the sheep go. The player stands on the embers of a fire
//     just burnt out, which start the new one at the first try: a fire
//     lit from nothing may fail, and the key script cannot try again.
//  4. An hour later the sheep has found the player; it comes along on the
//     journey home, and beside the owner the player hears that it is back
//     and is paid in credit of the village's goods.
#include <gtest/gtest.h>

#include <string>

#include "creatures/creature_record.h"
#include "game/player.h"
#include "society/quest_records.h"
#include "society/villages.h"
#include "support/quest_runs.h"

namespace {

constexpr uint32_t HELD_BY_THE_FOREST = 0x80, BROUGHT_BACK = 0x100;

class ForestCoverGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        runs_ = new QuestRuns;
        QuestRuns& r = *runs_;
        WorldSite home;
        if (!r.home_village(home)) return;
        // The villager: lines 0, 3, 5 (the sage's quest opens), 6, 4, 8
        // (taken on), 10. A village has a sage only by the draws of its
        // making: one is placed, as the quest needs him.
        if (!r.run("goto " + cell_words(home.x, home.y) +
                       "\nopen 6\nweather clear\ncreature 530 2 0 male\nvillager\ncreature 570 -2 2\nvillager\n"
                       "creature 616 4 -2\ncreature 616 5 -2\ncreature 616 4 -3\nquest 35 1\n",
                   std::string(kTalk) + "[1]\n[1]\n[1]\n[1]\n[1]\n{shot accepted}\n[1]\n[1]\n[ESC]\n"))
            return;
        if (!r.quest_of_type(35, main_, true) || !r.quest(main_.side_quest[0], sage_)) return;
        const std::string home_cell = cell_words(main_.location_x, main_.location_y);
        // The sage of the village: he tells his name, then his topic,
        // lines 0, 5, 6, 7 (the place), 8 (the spell), 9. The talk starts on
        // arrival, before he walks off; the village's dogs leave the
        // stranger be.
        if (!r.run("unnoticed\ngoto " + home_cell + " sotu " + std::to_string(sage_.giver) + "\nweather clear\n",
                   std::string(kTalkBeside) + "[1]\n[0]\n[G]\n{shot sage}\n[1]\n[3]\n[1]\n[1]\n[1]\n{shot spell}\n[1]\n[1]\n[ESC]\n",
                   QuestRuns::Arrival::AtOnce))
            return;
        const std::string animal = std::to_string(main_.objective_target[0]);
        // Beside the animal's newest track: firewood and seven spruce twigs
        // on it, set burning from the embers at the player's feet (a second
        // try on the burning fire is refused).
        if (!r.run("goto " + cell_words(sage_.area_x, sage_.area_y) + " track " + animal +
                       "\nweather clear\nfiresite 0 0\nground Firewood 4 -1 0\nground Spruce_twig 7 -1 0\n",
                   "{shot track}\n[f]\n[LEFT]\n[f]\n[LEFT]\n{shot fire}\n"))
            return;
        if (!r.creature(uint32_t(main_.objective_target[0]), freed_)) return;
        VillageRecord v;
        if (!owners_village(v)) return;
        credit_before_ = v.credit;
        // An hour for the sheep to find the player, the journey home with
        // it, and beside the owner: line 25 (it is back), 26 (the reward,
        // told in a box), its farewell. The talk starts on arrival, before
        // the owner walks off; the village's dogs leave the stranger be.
        r.run("wait 60\nunnoticed\ngoto " + home_cell + " sotu " + std::to_string(main_.giver) + "\nweather clear\n",
              "{shot home}\n" + std::string(kTalkBeside) + "{shot back}\n[1]\n{shot reward}\n[SPACE]\n[1]\n[ESC]\n",
              QuestRuns::Arrival::AtOnce);
    }
    static void TearDownTestSuite() {
        delete runs_;
        runs_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(runs_->ok());
        ASSERT_NE(main_.id, 0);
    }
    static bool owners_village(VillageRecord& v) {
        CreatureRecord owner;
        return runs_->creature(uint32_t(main_.giver), owner) && owner.lauma > 0 && runs_->village(owner.lauma, v);
    }
    static QuestRuns* runs_;
    static QuestRecord main_, sage_;
    static CreatureRecord freed_;  // the sheep's record once the forest let it go
    static float credit_before_;
};
QuestRuns* ForestCoverGame::runs_ = nullptr;
QuestRecord ForestCoverGame::main_{};
QuestRecord ForestCoverGame::sage_{};
CreatureRecord ForestCoverGame::freed_{};
float ForestCoverGame::credit_before_ = -1.0f;

TEST_F(ForestCoverGame, TheSheepIsFoundBySageLoreAndFreedByFireOnItsTrack) {
    QuestRecord q;
    ASSERT_TRUE(runs_->quest(main_.id, q));
    EXPECT_EQ(q.accepted, 1);
    for (int line : {0, 3, 5, 6, 4, 8, 10}) EXPECT_EQ(q.line[line].said, 1) << line;
    // The sage showed the place and taught the spell.
    QuestRecord sage;
    ASSERT_TRUE(runs_->quest(q.side_quest[0], sage));
    for (int line : {7, 8}) EXPECT_EQ(sage.line[line].said, 1) << line;
    EXPECT_EQ(sage.area_shown, 1);
    PlayerRecord p;
    ASSERT_TRUE(runs_->player(p));
    EXPECT_TRUE(p.plr_knowledge[225] & 1);
    // The forest let the animal go: no longer held, brought back.
    EXPECT_EQ(freed_.kind, 616);
    EXPECT_EQ(freed_.cre_flags & HELD_BY_THE_FOREST, 0u);
    EXPECT_NE(freed_.cre_flags & BROUGHT_BACK, 0u);
}

TEST_F(ForestCoverGame, TheSheepFollowsHomeAndTheOwnerPaysAThirdOfItsWorth) {
    QuestRecord q;
    ASSERT_TRUE(runs_->quest(main_.id, q));
    for (int line : {25, 26}) EXPECT_EQ(q.line[line].said, 1) << line;
    EXPECT_EQ(q.line[15].said, 0);
    EXPECT_NE(q.completed_day, 0);
    // The reward is credit of the village's goods, in eighths of a hide.
    EXPECT_EQ(q.reward_kind, 2);
    EXPECT_GE(q.reward_count, 1);
    VillageRecord v;
    ASSERT_TRUE(owners_village(v));
    EXPECT_EQ(v.credit - credit_before_, 8.0f * q.reward_count);
    // Back home the sheep is an ordinary village animal again.
    CreatureRecord animal;
    ASSERT_TRUE(runs_->creature(uint32_t(q.objective_target[0]), animal));
    EXPECT_EQ(animal.cre_flags & (HELD_BY_THE_FOREST | BROUGHT_BACK), 0u);
}

}  // namespace
