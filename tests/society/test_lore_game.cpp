// Quests of old lore through the real program, each in runs of one saved
// game: each run continues the game the run before saved, with a scene
// and keys made from what that game holds.
//
// The spirit of the forest, in three runs:
//  1. A tracker beside an old man of the village, carrying a silver ring:
//     the old man's lore is made as a village's day makes it ("quest 52");
//     the player listens up to line 8 and learns how to call the spirit.
//  2. Late at night in the wilds east of the village, beside an ant nest,
//     the player carves shards of the ring into it as the lore told.
//  3. An hour and a half of waiting: the spirit comes.
//
// The old man's punt, in four runs:
//  1. Beside an old man of the village in the player's cell, his quest is
//     made as a village's day makes it (the scene's "quest 10"); the player
//     hears him out and agrees to bring him a new punt.
//  2. In the carver's village, beside the carver, a proper log lies at the
//     player's feet: the player greets him, brings the old man's regards and
//     shows the log; the carver starts carving.
//  3. A week spent at the old man's village; back at the carver's, the
//     player picks the finished punt up.
//  4. Beside the old man again, the punt is handed over: his thanks and the
//     two fishing spells.
//
// The bird thief, in four runs:
//  1. Fifteen cells from a village of the people of the player's land, in
//     a village made there: a villager, an old man and a black grouse's
//     carcass. The villager's quest is made as a village's day makes it
//     ("quest 15"): the player picks the carcass up, hears the villager out
//     to line 15, brings the old man the bird and learns the fire rite.
//  2. At the emptied snares (the journey ends on the first thing with the
//     thief's mark): three feathers picked up and dropped again on a
//     burnt-out fire on bare rock.
//  3. Three days later, beside the villager: the thief has confessed, and
//     the villager gives the player his hare's paw.
//  4. Beside the thief in his village: he tells his name, hears the
//     accusation and is handed the paw, for which he gives a jewel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_record.h"
#include "game/player.h"
#include "objects/object_store.h"
#include "society/quest_records.h"
#include "support/quest_runs.h"

namespace {

// ------------------------------------------------------------ the punt

class PuntGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A seed under which the punt lies where the log lay after the week.
        runs_ = new QuestRuns(1);
        QuestRuns& r = *runs_;
        // 1. The old man's tale: line 0, 2, 5, 6 (who the carver is), 7, 8.
        if (!r.run("open 6\nweather clear\ncreature 560 2 0\nvillager\nquest 10 1\n",
                   std::string(kTalk) + "[1]\n[3]\n[2]\n[1]\n[1]\n{shot accepted}\n[1]\n[ESC]\n"))
            return;
        if (!r.main_quest("Old man's punt", main_) || !r.quest(main_.side_quest[0], carver_)) return;
        const std::string old_man = "goto " + cell_words(main_.location_x, main_.location_y) + " sotu " +
                                    std::to_string(main_.giver) + "\n";
        const std::string carver_cell = cell_words(carver_.location_x, carver_.location_y);
        // 2. The carver tells his name, then hears the old man's regards and
        // sees the log.
        if (!r.run("goto " + carver_cell + " sotu " + std::to_string(carver_.giver) +
                       "\nweather clear\nground LOG 1 0 0 state 3\n",
                   std::string(kTalk) + "[1]\n[0]\n[G]\n{shot carver}\n[1]\n[1]\n{shot carving}\n[1]\n[ESC]\n"))
            return;
        // 3. A week away, then the punt lies where the log lay.
        if (!r.run(old_man + "wait 10080 fed\ngoto " + carver_cell + " item Punt\n", "[g]\n{shot picked}\n")) return;
        // 4. The delivery: the fourth option gives, the punt is the twelfth
        // thing carried; line 25, the first spell, the second.
        r.run(old_man, std::string(kTalk) + "[4]\n[l]\n{shot thanks}\n[1]\n{shot first}\n[1]\n{shot second}\n[1]\n[ESC]\n");
    }
    static void TearDownTestSuite() {
        delete runs_;
        runs_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(runs_->ok());
        ASSERT_NE(carver_.id, 0);
    }
    static QuestRuns* runs_;
    static QuestRecord main_, carver_;
};
QuestRuns* PuntGame::runs_ = nullptr;
QuestRecord PuntGame::main_{};
QuestRecord PuntGame::carver_{};

TEST_F(PuntGame, TheCarverTookTheProperLogAndStartedThePunt) {
    QuestRecord carver;
    ASSERT_TRUE(runs_->quest(carver_.id, carver));
    EXPECT_EQ(carver.line[0].said, 1);
    EXPECT_EQ(carver.line[2].said, 1);
    EXPECT_EQ(carver.line[3].said, 0);
    // The craft order's punt is the one the old man waits for.
    ObjectRecord punt;
    ASSERT_TRUE(runs_->object(carver.craft_item, punt));
    EXPECT_EQ(std::string(punt.name), "Punt");
    EXPECT_EQ(punt.extra_value, main_.wanted_mark);
}

TEST_F(PuntGame, TheOldManHasHisPuntAndThePlayerTwoFishingSpells) {
    QuestRecord q;
    ASSERT_TRUE(runs_->quest(main_.id, q));
    EXPECT_EQ(q.accepted, 1);
    EXPECT_NE(q.completed_day, 0);
    for (int line : {8, 15, 25, 19, 20}) EXPECT_EQ(q.line[line].said, 1) << line;
    PlayerRecord p;
    ASSERT_TRUE(runs_->player(p));
    for (int line : {19, 20}) {
        const std::string tags = q.line[line].tags;
        const size_t means = tags.find("[magicmeans:"), var = tags.find("[magicvar:");
        ASSERT_NE(means, std::string::npos) << tags;
        ASSERT_NE(var, std::string::npos) << tags;
        const int ritual = std::atoi(tags.c_str() + means + 12), part = std::atoi(tags.c_str() + var + 10);
        EXPECT_TRUE((p.plr_knowledge[ritual] >> part) & 1) << ritual << "." << part;
    }
    // The punt went to the old man.
    for (int i = 0; i < PLR_INV_SLOTS; ++i) {
        ObjectRecord r;
        if (p.plr_inv_count[i] > 0 && runs_->object(p.plr_inv_id[i], r)) {
            EXPECT_NE(r.extra_value, q.wanted_mark);
        }
    }
}

// ------------------------------------------------------------ the spirit of the forest

class SpiritLoreGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        runs_ = new QuestRuns;
        QuestRuns& r = *runs_;
        // Lines 0, 2 (he tells his name), 3, 4, 6 (the means), 8, 12.
        if (!r.run("open 6\nweather clear\nskill TRACKING 80\ncreature 560 2 0\nvillager\nitem silver_ring 1\nquest 52 1\n",
                   std::string(kTalk) + "[1]\n[1]\n[1]\n[1]\n{shot means}\n[2]\n{shot accepted}\n[2]\n[1]\n[ESC]\n"))
            return;
        QuestRecord q;
        for (int32_t id = 1; id < 100 && lore_.id == 0; ++id)
            if (r.quest(id, q) && q.type == 52) lore_ = q;
        if (lore_.id == 0) return;
        // Eight cells east of the village: the spell screen's general
        // sacrifice, the ring the twelfth thing carried.
        if (!r.run("goto " + cell_words(lore_.location_x + 8, lore_.location_y) +
                       "\nclock 23 0\nweather clear\nopen 8\nterrain 29 1 0\n",
                   "{F4}\n[a]\n[l]\n{shot carved}\n"))
            return;
        r.run("wait 90\n", "{shot waited}\n");
    }
    static void TearDownTestSuite() {
        delete runs_;
        runs_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(runs_->ok());
        ASSERT_NE(lore_.id, 0);
    }
    static QuestRuns* runs_;
    static QuestRecord lore_;
};
QuestRuns* SpiritLoreGame::runs_ = nullptr;
QuestRecord SpiritLoreGame::lore_{};

TEST_F(SpiritLoreGame, TheTrackerLearnsTheMeansAndTheSpiritComesToTheAntNest) {
    QuestRecord q;
    ASSERT_TRUE(runs_->quest(lore_.id, q));
    EXPECT_EQ(std::string(q.title), "Spirit of the Forest");
    EXPECT_EQ(q.accepted, 1);
    EXPECT_EQ(q.time_limit, 240);
    for (int line : {6, 8, 12}) EXPECT_EQ(q.line[line].said, 1) << line;
    PlayerRecord p;
    ASSERT_TRUE(runs_->player(p));
    // Line 6 taught the means; the spell of line 17 waits for the meeting.
    EXPECT_TRUE(p.plr_knowledge[190] & 1);
    EXPECT_FALSE(p.plr_knowledge[192] & 1);
    // The ring went to the ants, and the spirit of the forest came.
    bool spirit = false;
    for (uint32_t sotu = 1000; sotu < 1100; ++sotu) {
        CreatureRecord c;
        if (runs_->creature(sotu, c) && c.cre_class != 0 && c.kind == 702) spirit = true;
    }
    EXPECT_TRUE(spirit);
}

// ------------------------------------------------------------ the bird thief

class BirdThiefGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        runs_ = new QuestRuns;
        QuestRuns& r = *runs_;
        PlayerRecord p;
        if (!r.player(p)) return;
        // The village nearest to the player; the giver lives fifteen cells
        // east of it.
        WorldSite land;
        if (!r.nearest_village(p.x, p.y, -1, land)) return;
        const std::string giver_cell = cell_words(land.x + 15, land.y);
        // The carcass lies south of the player ('G' and a direction pick it
        // up). The giver: lines 0, 2, 4, 6, 10, 11, 15 (the old man named),
        // 7 (the site) and off. The old man tells his name, then the
        // opening option: lines 0, 1, 3 (bring a bird), the carcass given
        // (the twelfth thing carried): line 25 and the rite of line 15.
        if (!r.run("goto " + giver_cell +
                       "\nopen 6\nweather clear\ncreature 530 2 0\nvillager\ncreature 560 2 2\nvillager\ncarcass 628 0 1\n"
                       "quest 15 1\n",
                   "[G]\n[DOWN]\n" + std::string(kTalk) + "[1]\n[2]\n[2]\n[1]\n[1]\n[1]\n{shot accepted}\n[1]\n[1]\n[ESC]\n" +
                       kTalk + "[1]\n[0]\n[G]\n{shot old_man}\n[1]\n[1]\n[1]\n[1]\n[0]\n[D]\n[1]\n[l]\n{shot bird}\n" +
                       "[1]\n{shot rite}\n[1]\n[ESC]\n"))
            return;
        if (!r.main_quest("Bird thief", main_) || !r.quest(main_.side_quest[0], old_man_) ||
            !r.quest(main_.side_quest[1], thief_))
            return;
        // The feathers: the thief left two or three of them by each of his
        // snares, and the rite wants three. The player picks up those of
        // the first snare, then those of the next one, where he drops three
        // of them (the ninth thing carried) on the fire site under him.
        const std::string to_feathers =
            "goto " + cell_words(main_.area_x, main_.area_y) + " mark " + std::to_string(main_.bird_sotu) + "\n";
        if (!r.run(to_feathers + "weather clear\n", "[g]\n[ENTER]\n{shot feathers}\n")) return;
        if (!r.run(to_feathers + "weather clear\nfiresite 0 0 rock\n",
                   "[g]\n[ENTER]\n{shot more_feathers}\n[d]\n[i]\n[3]\n[SPACE]\n{shot by_the_fire}\n"))
            return;
        r.creature(uint32_t(main_.bird_sotu), marked_thief_);
        PlayerRecord dropped;
        r.player(dropped);
        dropped_minute_ = dropped.total_minutes;
        // Three days on: line 25 (he confessed), 27, the paw of line 28. The
        // talk starts on arrival: three days awake, the player drops asleep
        // at his next turn.
        if (!r.run("wait 4320 fed\ngoto " + giver_cell + " sotu " + std::to_string(main_.giver) + "\nweather clear\n",
                   std::string(kTalkBeside) + "{shot confessed}\n[1]\n[1]\n{shot paw}\n[SPACE]\n[1]\n[ESC]\n",
                   QuestRuns::Arrival::AtOnce))
            return;
        paw_carried_ = r.carried();
        // The thief tells his name, then the opening option: lines 0, 1, 3
        // (the rebuke), and the paw given (the tenth thing carried, after
        // the feathers left over): line 25 and his jewel of line 15. The
        // talk starts on arrival, before he walks off, and the village's
        // dogs, which set on a stranger, leave the player be.
        r.run("unnoticed\ngoto " + cell_words(thief_.location_x, thief_.location_y) + " sotu " +
                  std::to_string(thief_.giver) + "\nweather clear\n",
              std::string(kTalkBeside) + "[1]\n[0]\n[G]\n{shot thief}\n[1]\n[1]\n[2]\n[1]\n[0]\n[D]\n[1]\n[j]\n{shot handed}\n" +
                  "[1]\n[SPACE]\n{shot jewel}\n[1]\n[ESC]\n",
              QuestRuns::Arrival::AtOnce);
    }
    static void TearDownTestSuite() {
        delete runs_;
        runs_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(runs_->ok());
        ASSERT_NE(thief_.id, 0);
    }
    static QuestRuns* runs_;
    static QuestRecord main_, old_man_, thief_;
    static CreatureRecord marked_thief_;
    static int32_t dropped_minute_;
    static std::vector<std::string> paw_carried_;
};
QuestRuns* BirdThiefGame::runs_ = nullptr;
QuestRecord BirdThiefGame::main_{};
QuestRecord BirdThiefGame::old_man_{};
QuestRecord BirdThiefGame::thief_{};
CreatureRecord BirdThiefGame::marked_thief_{};
int32_t BirdThiefGame::dropped_minute_ = 0;
std::vector<std::string> BirdThiefGame::paw_carried_;

bool carries(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(BirdThiefGame, TheOldManTookTheBirdAndTaughtTheFireRite) {
    QuestRecord q;
    ASSERT_TRUE(runs_->quest(old_man_.id, q));
    for (int line : {0, 1, 3, 25, 15}) EXPECT_EQ(q.line[line].said, 1) << line;
    PlayerRecord p;
    ASSERT_TRUE(runs_->player(p));
    EXPECT_TRUE(p.plr_knowledge[160] & 1);
    // The carcass went to him.
    for (const std::string& name : runs_->carried()) EXPECT_NE(name.rfind("dead ", 0), 0u) << name;
}

TEST_F(BirdThiefGame, ThreeMarkedFeathersOnTheFireMarkTheThief) {
    EXPECT_TRUE(marked_thief_.cre_flags & 0x08);
    EXPECT_EQ(marked_thief_.leader_ref, dropped_minute_);
    EXPECT_EQ(marked_thief_.sotu, uint32_t(main_.bird_sotu));
}

TEST_F(BirdThiefGame, TheThiefConfessedAndTheGiverGaveHisHaresPaw) {
    QuestRecord q;
    ASSERT_TRUE(runs_->quest(main_.id, q));
    EXPECT_EQ(q.accepted, 1);
    for (int line : {15, 25, 27, 28}) EXPECT_EQ(q.line[line].said, 1) << line;
    EXPECT_NE(q.completed_day, 0);
    EXPECT_TRUE(carries(paw_carried_, "Hare's paw"));
}

TEST_F(BirdThiefGame, TheThiefTookThePawAndGaveAJewel) {
    QuestRecord q;
    ASSERT_TRUE(runs_->quest(thief_.id, q));
    for (int line : {0, 1, 3, 25, 15}) EXPECT_EQ(q.line[line].said, 1) << line;
    EXPECT_EQ(q.line[2].said, 0);
    EXPECT_NE(q.completed_day, 0);
    const std::vector<std::string> now = runs_->carried();
    EXPECT_FALSE(carries(now, "Hare's paw"));
    // The jewel is of the giver's people (an item type of their list).
    ObjectRecord jewel;
    ASSERT_TRUE(runs_->object(q.reward_item, jewel));
    char name[sizeof jewel.name + 1];
    copy_field(name, sizeof name, jewel.name, sizeof jewel.name);
    bool carried = false;
    for (const std::string& c : now) carried = carried || compare_no_case(c.c_str(), name) == 0;
    EXPECT_TRUE(carried) << name;
}

}  // namespace
