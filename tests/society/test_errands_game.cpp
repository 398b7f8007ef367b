// Errands through the real program, each in runs of one saved game of the
// shared new character; the quests are made as a village's day makes them
// (the scene's "quest <type>"), and each run's scene is written from what
// the game saved before it.
//
// A message, in three runs:
//  1. A villager of the player's cell is busy: the player agrees to carry
//     his message to a man of another village of his people.
//  2. In that village, beside the man: the player tells him whose message
//     he brings, gives it and hears the reply.
//  3. Back beside the villager, the reply is told and paid in hides.
//
// A lost wanderer, in two runs:
//  1. A woodsman lost in the wilds of the player's cell asks to be walked
//     to a village; the player agrees, and he follows.
//  2. The journey to the nearest village, the woodsman along: there he
//     thanks the player with a spell or a lesson.
//
// A traveller, in two runs:
//  1. In a village of the Kuikka people, whose land lies next to the
//     player's, a Kuikka man asks to be escorted to the player's land; the
//     player sets off with him at once.
//  2. The journey to a village of the player's people, the traveller along:
//     he tells where a treasure lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "creatures/creature_record.h"
#include "game/player.h"
#include "objects/map_kinds.h"
#include "society/quest_records.h"
#include "society/villages.h"
#include "support/quest_runs.h"

namespace {

// ------------------------------------------------------------ a message

class MessageGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        runs_ = new QuestRuns;
        QuestRuns& r = *runs_;
        // Lines 0, 2, 3, 4 (who and where), 5 (the message; taken on).
        if (!r.run("open 6\nweather clear\ncreature 530 2 0\nvillager\nquest 71 1\n",
                   std::string(kTalk) + "[1]\n[1]\n[1]\n[1]\n{shot message}\n[ESC]\n"))
            return;
        if (!r.quest_of_type(71, main_, true) || !r.quest(main_.side_quest[0], linked_)) return;
        // He tells his name, then the opening option: lines 0, 1 and the
        // reply of line 2; the player leaves with it. In these visits the
        // talk starts on arrival, before the man walks off, and the
        // village's dogs, which set on a stranger, leave the player be.
        if (!r.run("unnoticed\ngoto " + cell_words(linked_.location_x, linked_.location_y) + " sotu " +
                       std::to_string(linked_.giver) + "\nweather clear\n",
                   std::string(kTalkBeside) + "[1]\n[0]\n[G]\n{shot greeted}\n[1]\n[1]\n[1]\n{shot reply}\n[1]\n[ESC]\n",
                   QuestRuns::Arrival::AtOnce))
            return;
        // Line 8 offers the reply (the only option once line 2 was heard),
        // line 15 the reward not asked about, line 16 pays.
        r.run("unnoticed\ngoto " + cell_words(main_.location_x, main_.location_y) + " sotu " +
                  std::to_string(main_.giver) + "\nweather clear\n",
              std::string(kTalkBeside) + "{shot reported}\n[1]\n[1]\n{shot paid}\n[SPACE]\n[1]\n[ESC]\n",
              QuestRuns::Arrival::AtOnce);
    }
    static void TearDownTestSuite() {
        delete runs_;
        runs_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(runs_->ok());
        ASSERT_NE(linked_.id, 0);
    }
    static QuestRuns* runs_;
    static QuestRecord main_, linked_;
};
QuestRuns* MessageGame::runs_ = nullptr;
QuestRecord MessageGame::main_{};
QuestRecord MessageGame::linked_{};

TEST_F(MessageGame, TheRecipientHeardTheMessageAndGaveHisReply) {
    QuestRecord q;
    ASSERT_TRUE(runs_->quest(linked_.id, q));
    for (int line : {0, 1, 2}) EXPECT_EQ(q.line[line].said, 1) << line;
    EXPECT_EQ(q.line[3].said, 0);
    // A man of the giver's people; his part closed with the reply, he
    // holds the quest no more.
    CreatureRecord recipient, giver;
    ASSERT_TRUE(runs_->creature(uint32_t(q.giver), recipient));
    ASSERT_TRUE(runs_->creature(uint32_t(main_.giver), giver));
    EXPECT_EQ(recipient.kind, 530);
    EXPECT_EQ(recipient.home_culture, giver.home_culture);
    EXPECT_EQ(recipient.quest_id, 0);
}

TEST_F(MessageGame, TheReplyBroughtBackIsPaidInHidesByTheDistance) {
    QuestRecord q;
    ASSERT_TRUE(runs_->quest(main_.id, q));
    EXPECT_EQ(q.accepted, 1);
    for (int line : {5, 8, 15, 16}) EXPECT_EQ(q.line[line].said, 1) << line;
    EXPECT_NE(q.completed_day, 0);
    const int d = std::max(std::abs(linked_.location_x - q.location_x), std::abs(linked_.location_y - q.location_y));
    EXPECT_GE(d, 30);
    EXPECT_LE(d, 60);
    EXPECT_EQ(q.reward_count, std::max(3, d / 10 + 2));
    VillageRecord v;
    ASSERT_TRUE(runs_->giver_village(q, v));
    // The village is new in this game: the hides are all its credit.
    EXPECT_EQ(v.credit, q.reward_count * HIDE_EIGHTHS);
    EXPECT_EQ(v.whole_reward, q.reward_count * HIDE_EIGHTHS);
}

// ------------------------------------------------------------ a lost wanderer

class WandererGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        runs_ = new QuestRuns;
        QuestRuns& r = *runs_;
        // Lines 0, 4 (where to), 6 (taken on, he follows).
        if (!r.run("open 6\nweather clear\ncreature 540 2 0\nquest 38 1\n",
                   std::string(kTalk) + "[1]\n[1]\n{shot follows}\n[1]\n[ESC]\n"))
            return;
        if (!r.quest_of_type(38, quest_)) return;
        if (!r.nearest_village(quest_.location_x, quest_.location_y, -1, village_)) return;
        // Arrived: line 15, then the reward of line 16 (a lesson is told in
        // a box that waits for a key; a spell is not). A village dog set on
        // the stranger would draw the woodsman into the fight: nobody minds
        // the player here.
        r.run("unnoticed\ngoto " + cell_words(village_.x, village_.y) + " sotu " + std::to_string(quest_.giver) +
                  "\nweather clear\n",
              std::string(kTalkBeside) + "{shot arrived}\n[1]\n{shot reward}\n[SPACE]\n[1]\n[ESC]\n");
    }
    static void TearDownTestSuite() {
        delete runs_;
        runs_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(runs_->ok());
        ASSERT_NE(village_.x, 0);
    }
    static QuestRuns* runs_;
    static QuestRecord quest_;
    static WorldSite village_;
};
QuestRuns* WandererGame::runs_ = nullptr;
QuestRecord WandererGame::quest_{};
WorldSite WandererGame::village_{};

TEST_F(WandererGame, TheWoodsmanWalkedToAVillageRewardsThePlayer) {
    QuestRecord q;
    ASSERT_TRUE(runs_->quest(quest_.id, q));
    EXPECT_EQ(std::string(q.title).rfind("Disoriented ", 0), 0u) << q.title;
    for (int line : {6, 15, 16}) EXPECT_EQ(q.line[line].said, 1) << line;
    EXPECT_NE(q.completed_day, 0);
    CreatureRecord woodsman;
    ASSERT_TRUE(runs_->creature(uint32_t(q.giver), woodsman));
    EXPECT_EQ(woodsman.kind, 540);
    EXPECT_EQ(woodsman.stay_world_x, village_.x);
    EXPECT_EQ(woodsman.stay_world_y, village_.y);
    // The reward: a spell known, or a lesson's advice to be practised.
    PlayerRecord p;
    ASSERT_TRUE(runs_->player(p));
    const std::string tags = q.line[16].tags;
    const size_t means = tags.find("[magicmeans:"), var = tags.find("[magicvar:");
    if (means != std::string::npos && var != std::string::npos) {
        const int ritual = std::atoi(tags.c_str() + means + 12), part = std::atoi(tags.c_str() + var + 10);
        EXPECT_TRUE((p.plr_knowledge[ritual] >> part) & 1) << ritual << "." << part;
    } else {
        const int skill = find_skill_exact(p, q.reward_skill);
        ASSERT_GE(skill, 0) << q.reward_skill;
        EXPECT_TRUE(p.skill_taught[skill] & 0x01) << q.reward_skill;
    }
}

// The same woodsman's errand, the player talking to him as soon as they
// arrive, before his first turn in the village: he is home all the same.
class WandererArrivalGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        runs_ = new QuestRuns;
        QuestRuns& r = *runs_;
        if (!r.run("open 6\nweather clear\ncreature 540 2 0\nquest 38 1\n",
                   std::string(kTalk) + "[1]\n[1]\n[1]\n[ESC]\n"))
            return;
        if (!r.quest_of_type(38, quest_)) return;
        if (!r.nearest_village(quest_.location_x, quest_.location_y, -1, village_)) return;
        r.run("unnoticed\ngoto " + cell_words(village_.x, village_.y) + " sotu " + std::to_string(quest_.giver) +
                  "\nweather clear\n",
              std::string(kTalkBeside) + "[1]\n[SPACE]\n[1]\n[ESC]\n", QuestRuns::Arrival::AtOnce);
    }
    static void TearDownTestSuite() {
        delete runs_;
        runs_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(runs_->ok());
        ASSERT_NE(village_.x, 0);
    }
    static QuestRuns* runs_;
    static QuestRecord quest_;
    static WorldSite village_;
};
QuestRuns* WandererArrivalGame::runs_ = nullptr;
QuestRecord WandererArrivalGame::quest_{};
WorldSite WandererArrivalGame::village_{};

TEST_F(WandererArrivalGame, TheWoodsmanTalkedToOnArrivalIsHome) {
    QuestRecord q;
    ASSERT_TRUE(runs_->quest(quest_.id, q));
    for (int line : {6, 15, 16}) EXPECT_EQ(q.line[line].said, 1) << line;
    EXPECT_NE(q.completed_day, 0);
}

// ------------------------------------------------------------ a traveller

class TravellerGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A seed under which the villager's people are drawn as the land's
        // neighbours (the traveller's errand is made) and he comes along on
        // the journey home.
        runs_ = new QuestRuns(2);
        QuestRuns& r = *runs_;
        PlayerRecord p;
        if (!r.player(p)) return;
        // The shared character is of the Kaumo people, whose land lies next
        // to the Kuikka people's.
        player_culture_ = p.culture;
        WorldSite start;
        if (!r.nearest_village(p.x, p.y, KUIKKA, start) || !r.home_village(home_)) return;
        // Lines 0, 3, 4, 10 (taken on), 11 (set off at once).
        if (!r.run("goto " + cell_words(start.x, start.y) +
                       "\nopen 6\nweather clear\ncreature 530 2 0 culture " + std::to_string(KUIKKA) +
                       "\nvillager\nquest 37 1\n",
                   std::string(kTalk) + "[1]\n[1]\n[1]\n{shot agreed}\n[2]\n{shot setting_off}\n[1]\n[ESC]\n"))
            return;
        if (!r.quest_of_type(37, quest_)) return;
        // Arrived: line 15 (the plain thanks: the reward was not asked
        // about), the treasure of line 16.
        r.run("goto " + cell_words(home_.x, home_.y) + " sotu " + std::to_string(quest_.giver) + "\nweather clear\n",
              std::string(kTalk) + "{shot arrived}\n[1]\n{shot treasure}\n[1]\n[ESC]\n");
    }
    static void TearDownTestSuite() {
        delete runs_;
        runs_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(runs_->ok());
        ASSERT_EQ(player_culture_, 0) << "the shared character is no longer of the Kaumo people";
        ASSERT_NE(quest_.id, 0);
    }
    static constexpr int KUIKKA = 7;
    static QuestRuns* runs_;
    static QuestRecord quest_;
    static WorldSite home_;
    static int player_culture_;
};
QuestRuns* TravellerGame::runs_ = nullptr;
QuestRecord TravellerGame::quest_{};
WorldSite TravellerGame::home_{};
int TravellerGame::player_culture_ = -1;

TEST_F(TravellerGame, TheTravellerWalkedToThePlayersLandTellsOfATreasure) {
    QuestRecord q;
    ASSERT_TRUE(runs_->quest(quest_.id, q));
    EXPECT_EQ(std::string(q.title).rfind("From ", 0), 0u) << q.title;
    for (int line : {10, 11, 15, 16}) EXPECT_EQ(q.line[line].said, 1) << line;
    EXPECT_EQ(q.line[7].said, 0);
    EXPECT_NE(q.completed_day, 0);
    CreatureRecord traveller;
    ASSERT_TRUE(runs_->creature(uint32_t(q.giver), traveller));
    EXPECT_EQ(traveller.home_culture, KUIKKA);
    EXPECT_EQ(traveller.stay_world_x, home_.x);
    EXPECT_EQ(traveller.stay_world_y, home_.y);
    // The second area is on the map, and the treasure lies in a stored map
    // near its mark: the goods on a square with the scene's mark.
    EXPECT_EQ(q.xarea_shown, 1);
    bool treasure = false;
    static ZoomMap stored;
    for (int32_t dy = -8; dy <= 8 && !treasure; ++dy)
        for (int32_t dx = -8; dx <= 8 && !treasure; ++dx) {
            if (!runs_->stored_map(q.xarea_x + dx, q.xarea_y + dy, stored)) continue;
            for (const MapObject& mark : stored.objects) {
                if (mark.TYPE != MK_STRUCTURE_MARK || mark.DATA != 0) continue;
                for (const MapObject& goods : stored.objects)
                    if (goods.x == mark.x && goods.y == mark.y && goods.DATA > 0 &&
                        (goods.TYPE == MK_ITEM || goods.TYPE == MK_STRUCTURE_MARK))
                        treasure = true;
            }
        }
    EXPECT_TRUE(treasure) << "no treasure within 8 cells of " << q.xarea_x << "," << q.xarea_y;
}

}  // namespace
