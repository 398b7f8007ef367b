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
//
// Good arrows, in one run: a woodsman with a bow asks for some of the
// player's grade-5 arrows, is given them and teaches his spell (see
// GearGame).
//
// The wolf and the woman, in three runs: the tale heard from the jealous
// man, the woman and the elder; the marked wolf fed bread; the woman's
// thanks (see WolfGame).
//
// The wounded adventurer, in three runs: his tale heard and his quest taken
// on; his heirloom found at the shelter; given back for his reward.
//
// Robbers in the forest: the warning and the witness's tale in the heart of
// the player's people's land; one robber killed at the camp, a blow a run;
// the villager's half reward (see RobbersGame).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "creatures/creature_record.h"
#include "game/player.h"
#include "objects/map_kinds.h"
#include "objects/object_store.h"
#include "society/quest_records.h"
#include "society/talk_markup.h"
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

// The identities of the living records of the saved creature file that
// `is` accepts, in the file's order.
template <typename Is>
std::vector<uint32_t> creatures_where(const QuestRuns& runs, Is is) {
    std::vector<uint32_t> found;
    for (uint32_t sotu = 1000; sotu < 1400; ++sotu) {
        CreatureRecord c;
        if (runs.creature(sotu, c) && c.cre_class != 0 && is(c)) found.push_back(sotu);
    }
    return found;
}

// The first world cell within `reach` of (x, y), row by row, whose stored
// local map holds an object that `holds` accepts; false when none does.
template <typename Holds>
bool stored_cell_holding(const QuestRuns& runs, int32_t x, int32_t y, int reach, Holds holds, int32_t& found_x,
                         int32_t& found_y) {
    static ZoomMap stored;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            if (!runs.stored_map(x + dx, y + dy, stored)) continue;
            if (std::any_of(std::begin(stored.objects), std::end(stored.objects), holds)) {
                found_x = x + dx;
                found_y = y + dy;
                return true;
            }
        }
    return false;
}

// A suite of runs of one saved game and the quest they play, kept for its
// tests, which fail at once when the runs did not get as far as the quest.
// Each suite plays its runs once, before its first test.
template <typename Suite>
class VillageQuestGame : public ::testing::Test {
protected:
    static void TearDownTestSuite() {
        delete runs_;
        runs_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(runs_ != nullptr && runs_->ok());
        ASSERT_NE(quest_.id, 0);
    }
    static inline QuestRuns* runs_ = nullptr;
    static inline QuestRecord quest_{};
};

// ------------------------------------------------------------ herbs

class HerbGame : public VillageQuestGame<HerbGame> {
protected:
    static void SetUpTestSuite() {
        runs_ = new QuestRuns;
        QuestRuns& r = *runs_;
        // Line 0, then 3 (willing), 4 (which herbs), 7 (taken on).
        if (!r.run("open 6\nweather clear\ncreature 560 2 0\nvillager\nquest 3 1\n",
                   std::string(kTalk) + "[1]\n[2]\n[1]\n[1]\n{shot herbs_taken}\n[1]\n[ESC]\n"))
            return;
        if (!r.quest_of_type(3, quest_) || !r.giver_village(quest_, village_before_)) return;
        // The most herbs ever asked lie at the player's feet; picked up,
        // all of them are given (the twelfth thing carried): line 25, then
        // the blend of line 19.
        const std::string herb = scene_name(quest_.wanted_item + 1);
        r.run(to_giver(quest_) + "weather clear\nground " + herb + " 60\n",
              "[g]\n[ENTER]\n" + std::string(kTalk) + "[4]\n[l]\n[ENTER]\n{shot herbs_thanks}\n[1]\n{shot herbs_blend}\n"
              "[SPACE]\n[1]\n[ESC]\n");
    }
    static VillageRecord village_before_;
};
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
    ASSERT_TRUE(runs_->giver_village(q, v));
    EXPECT_EQ(v.help_standing, village_before_.help_standing + 1);
}

// ------------------------------------------------------------ good arrows

class GearGame : public VillageQuestGame<GearGame> {
protected:
    static void SetUpTestSuite() {
        runs_ = new QuestRuns;
        QuestRuns& r = *runs_;
        // 1. A woodsman of the village with a bow, and twenty arrows of the
        //    best grade in the player's pack: his request (line 0), taken
        //    on (line 3).
        if (!r.run("open 6\nweather clear\nitem Arrow 20 quality 5\ncreature 540 2 0 male\nvillager\n"
                   "carries Hunting_bow\nquest 40 1\n",
                   std::string(kTalk) + "{shot gear_asked}\n[1]\n{shot gear_taken}\n[ESC]\n"))
            return;
        if (!r.quest_of_type(40, quest_) || quest_.wanted_count < 1 || quest_.wanted_count > 9) return;
        CreatureRecord giver;
        if (!r.creature(uint32_t(quest_.giver), giver)) return;
        his_arrows_ = arrows_in(giver.inv_id, giver.inv_count, 20);
        // 2. Back with him: the arrows asked for handed over (the fourth
        //    weapon carried, as many as he asked), line 25, his reward of
        //    line 19.
        r.run(to_giver(quest_) + "weather clear\n",
              std::string(kTalk) + "{shot gear_again}\n[1]\n[1]\n[1]\n[d]\n[" + std::to_string(quest_.wanted_count) +
                  "]\n{shot gear_thanks}\n[1]\n{shot gear_reward}\n[SPACE]\n[1]\n[ESC]\n");
    }
    // The arrows among the things of a pack.
    template <typename Count>
    static int arrows_in(const int32_t* ids, const Count* counts, int slots) {
        int arrows = 0;
        for (int i = 0; i < slots; ++i) {
            ObjectRecord r;
            if (ids[i] != 0 && counts[i] > 0 && runs_->object(ids[i], r) && std::string(r.name) == "Arrow")
                arrows += counts[i];
        }
        return arrows;
    }
    static int his_arrows_;
};
int GearGame::his_arrows_ = -1;

TEST_F(GearGame, TheArrowsHandedOverEarnTheWoodsmansSpell) {
    QuestRecord q;
    ASSERT_TRUE(runs_->quest(quest_.id, q));
    EXPECT_STREQ(q.title, "Need for quality arrows");
    // Twenty arrows: more than nine is half, so three to seven are asked.
    EXPECT_GE(q.wanted_count, 3);
    EXPECT_LE(q.wanted_count, 7);
    EXPECT_EQ(q.wanted_grade, 5);
    EXPECT_EQ(q.accepted, 1);
    for (int line : {0, 3, 25, 19}) EXPECT_EQ(q.line[line].said, 1) << line;
    EXPECT_NE(q.completed_day, 0);
    // The arrows asked for went from the player's pack to the woodsman's.
    PlayerRecord p;
    ASSERT_TRUE(runs_->player(p));
    EXPECT_EQ(arrows_in(p.plr_inv_id, p.plr_inv_count, PLR_INV_SLOTS), 20 - q.wanted_count);
    CreatureRecord giver;
    ASSERT_TRUE(runs_->creature(uint32_t(q.giver), giver));
    ASSERT_GE(his_arrows_, 0);
    EXPECT_EQ(arrows_in(giver.inv_id, giver.inv_count, 20), his_arrows_ + q.wanted_count);
    // His reward: the spell of line 19 is known now, or, one time in ten,
    // the treasure's area was shown.
    char value[40];
    if (tag_value_of(q.line[19].tags, "[magicmeans", value, sizeof value, "0")) {
        const int means = std::atoi(value);
        const int part = tag_value_of(q.line[19].tags, "[magicvar", value, sizeof value, "0") ? std::atoi(value) : 0;
        EXPECT_TRUE((p.plr_knowledge[means] >> part) & 1) << q.line[19].tags;
    } else {
        EXPECT_EQ(q.xarea_shown, 1) << q.line[19].tags;
    }
}

// ------------------------------------------------------------ the wolf and the woman

class WolfGame : public VillageQuestGame<WolfGame> {
protected:
    static void SetUpTestSuite() {
        runs_ = new QuestRuns;
        QuestRuns& r = *runs_;
        // 1. The man nearest tells of the wolf (line 1); the woman next
        //    asks the player not to hunt it, lines 0 to 14, then takes him
        //    on at line 16; the elder, by the opening she gave, tells how
        //    the curse is turned back (lines 0, 1, 3, 4).
        std::string keys = std::string(kTalk) + "[1]\n[ESC]\n" + kTalk;
        for (int i = 0; i < 10; ++i) keys += "[" + std::string(i == 1 ? "2" : "1") + "]\n";
        keys += "{shot wolf_taken}\n[1]\n[ESC]\n" + std::string(kTalk) + "[1]\n[0]\n[G]\n[1]\n[1]\n[1]\n[1]\n[1]\n[ESC]\n";
        if (!r.run("open 6\nweather clear\ncreature 520 0 2 female culture 0\nvillager\n"
                   "creature 530 1 0 male culture 0\nvillager\ncreature 560 3 0 culture 0\nvillager\nquest 20 1\n",
                   keys))
            return;
        if (!r.quest_of_type(20, quest_)) return;
        // The marked wolf, on the stored map of a cell next to the mark.
        const std::vector<uint32_t> wolves = creatures_where(
            r, [](const CreatureRecord& c) { return c.kind == KIND_WOLF && (c.cre_flags & CRE_MARKED); });
        if (wolves.empty()) return;
        wolf_ = wolves.front();
        if (!stored_cell_holding(
                r, quest_.area_x, quest_.area_y, 1,
                [](const MapObject& o) { return o.TYPE == MK_CREATURE && uint32_t(o.DATA) == wolf_; }, wolf_x_, wolf_y_))
            return;
        // 2. Seven squares from the wolf the player throws it his bread (the
        //    ninth thing carried) and keeps away: a wild beast eats nothing
        //    within five squares of him. The ground between them is open,
        //    so that the wolf is in sight wherever it went in the turns of
        //    the player's arrival. A wolf that has the player in sight may
        //    threaten him or keep away from him, a roll each turn that drops
        //    its errand to the bread: here it minds only the bread.
        std::string passes;
        for (int i = 0; i < 60; ++i) passes += "[.]\n";
        if (!r.run("unnoticed\ngoto " + cell_words(wolf_x_, wolf_y_) + " sotu " + std::to_string(wolf_) + " 7\nopen 8\nweather clear\n",
                   "[t]\n[i]\n[+]\n[ENTER]\n" + passes + "{shot wolf_ate}\n"))
            return;
        // 3. Back with the woman: line 25 waits for him, then 26 and 27
        //    with the strip of her garment. The talk starts on arrival,
        //    before she walks off, and the village's dogs, which set on a
        //    stranger, leave the player be.
        r.run("unnoticed\n" + to_giver(quest_) + "weather clear\n",
              std::string(kTalkBeside) + "{shot wolf_back}\n[1]\n[1]\n{shot wolf_strip}\n[SPACE]\n[1]\n[ESC]\n",
              QuestRuns::Arrival::AtOnce);
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VillageQuestGame::SetUp());
        ASSERT_NE(wolf_x_, 0) << "no marked wolf near " << quest_.area_x << "," << quest_.area_y;
    }
    static constexpr int KIND_WOLF = 611;
    static constexpr uint32_t CRE_MARKED = 0x02;
    static constexpr uint8_t WOLF_ATE_BREAD = 0x02;
    static uint32_t wolf_;
    static int32_t wolf_x_, wolf_y_;
};
uint32_t WolfGame::wolf_ = 0;
int32_t WolfGame::wolf_x_ = 0, WolfGame::wolf_y_ = 0;

TEST_F(WolfGame, TheElderToldHowTheCurseIsTurnedBack) {
    QuestRecord q, elder;
    ASSERT_TRUE(runs_->quest(quest_.id, q));
    EXPECT_EQ(q.accepted, 1);
    for (int line : {0, 5, 12, 14, 16}) EXPECT_EQ(q.line[line].said, 1) << line;
    ASSERT_TRUE(runs_->quest(q.side_quest[1], elder));
    for (int line : {0, 1, 3, 4}) EXPECT_EQ(elder.line[line].said, 1) << line;
}

TEST_F(WolfGame, TheWolfFedBreadIsAManAgainAndTheWomanGivesAStripOfHerGarment) {
    QuestRecord q;
    ASSERT_TRUE(runs_->quest(quest_.id, q));
    PlayerRecord p;
    ASSERT_TRUE(runs_->player(p));
    EXPECT_EQ(p.plr_wolf_quest, WOLF_ATE_BREAD);
    EXPECT_NE(runs_->file("ARI/msglog.txt").find("You raise the flat rye bread to throw it."), std::string::npos);
    for (int line : {25, 26, 27}) EXPECT_EQ(q.line[line].said, 1) << line;
    EXPECT_NE(q.completed_day, 0);
    const std::vector<std::string> carried = runs_->carried();
    EXPECT_EQ(std::count(carried.begin(), carried.end(), std::string("Strip of garment")), 1);
    // The man whose jealousy cursed the wolf is the player's foe now.
    CreatureRecord man;
    ASSERT_TRUE(runs_->creature(uint32_t(q.gen_value_a), man));
    EXPECT_EQ(man.kind, 530);
    EXPECT_GE(man.foe_count, 1);
    EXPECT_EQ(man.attitude2, 0);
}

// ------------------------------------------------------------ the wounded adventurer

class AdventurerGame : public VillageQuestGame<AdventurerGame> {
protected:
    static void SetUpTestSuite() {
        // A seed under which the wounded adventurer's quest is made at once.
        runs_ = new QuestRuns(1);
        QuestRuns& r = *runs_;
        // 1. Two squares of house floor east of the player, where the
        //    wounded man is laid. His opening, then lines 1, 3, 4, 5, 6
        //    (taken on), 7 (where the shelter was), 10.
        if (!r.run("open 6\nweather clear\nterrain 95 1 0\nterrain 95 1 1\nquest 5\n",
                   std::string(kTalk) + "[1]\n[1]\n[1]\n[1]\n[1]\n{shot adventurer_taken}\n[1]\n[1]\n[1]\n[ESC]\n"))
            return;
        if (!r.quest_of_type(5, quest_)) return;
        // The shelter: the stored map near the area shown that holds the
        // item of the quest's mark.
        auto heirloom = [&r](const MapObject& o) {
            ObjectRecord item;
            return o.TYPE == MK_ITEM && r.object(o.DATA, item) && item.extra_value == quest_.wanted_mark;
        };
        if (!stored_cell_holding(r, quest_.area_x, quest_.area_y, 8, heirloom, shelter_x_, shelter_y_)) return;
        // 2. On the heirloom, picked up.
        if (!r.run("goto " + cell_words(shelter_x_, shelter_y_) + " mark " + std::to_string(quest_.wanted_mark) +
                       "\nweather clear\n",
                   "[g]\n{shot adventurer_found}\n"))
            return;
        // 3. Given back (the fourth weapon carried): line 25, the reward of
        //    line 19.
        r.run(to_giver(quest_) + "weather clear\n",
              std::string(kTalk) + "[3]\n[d]\n{shot adventurer_thanks}\n[1]\n[SPACE]\n{shot adventurer_reward}\n[1]\n[ESC]\n");
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VillageQuestGame::SetUp());
        ASSERT_NE(shelter_x_, 0) << "no heirloom near " << quest_.area_x << "," << quest_.area_y;
    }
    static int32_t shelter_x_, shelter_y_;
};
int32_t AdventurerGame::shelter_x_ = 0, AdventurerGame::shelter_y_ = 0;

TEST_F(AdventurerGame, TheHeirloomBroughtBackEarnsALessonOrATreasure) {
    QuestRecord q;
    ASSERT_TRUE(runs_->quest(quest_.id, q));
    EXPECT_EQ(q.accepted, 1);
    for (int line : {6, 7, 25, 19}) EXPECT_EQ(q.line[line].said, 1) << line;
    EXPECT_NE(q.completed_day, 0);
    // The heirloom went back to him.
    PlayerRecord p;
    ASSERT_TRUE(runs_->player(p));
    for (int i = 0; i < PLR_INV_SLOTS; ++i) {
        ObjectRecord r;
        if (p.plr_inv_count[i] > 0 && runs_->object(p.plr_inv_id[i], r)) {
            EXPECT_NE(r.extra_value, q.wanted_mark);
        }
    }
    // The lesson's advice to be practised, or the treasure's area shown.
    if (q.reward_skill[0] != 0) {
        const int skill = find_skill_exact(p, q.reward_skill);
        ASSERT_GE(skill, 0) << q.reward_skill;
        EXPECT_TRUE(p.skill_taught[skill] & 0x01) << q.reward_skill;
    } else {
        EXPECT_EQ(q.xarea_shown, 1);
    }
}

// ------------------------------------------------------------ robbers in the forest

// A world cell in the middle of the player's people's land, with more of
// their land 100 to 200 cells from it (where a robbers' camp is sought):
// the culture grid holds one byte a block of 32 by 32 cells.
bool heartland(const std::string& grid, int culture, int32_t& wx, int32_t& wy) {
    constexpr int COLS = 96, ROWS = 64, BLOCK = 32;
    if (grid.size() != size_t(COLS * ROWS)) return false;
    auto at = [&grid](int bx, int by) { return bx >= 0 && by >= 0 && bx < COLS && by < ROWS ? int(uint8_t(grid[size_t(by * COLS + bx)])) : -1; };
    int best = 0;
    for (int by = 1; by < ROWS - 1; ++by)
        for (int bx = 1; bx < COLS - 1; ++bx) {
            bool inner = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) inner = inner && at(bx + dx, by + dy) == culture;
            if (!inner) continue;
            int far = 0;
            for (int dy = -6; dy <= 6; ++dy)
                for (int dx = -6; dx <= 6; ++dx)
                    if (std::max(std::abs(dx), std::abs(dy)) >= 4 && at(bx + dx, by + dy) == culture) ++far;
            if (far > best) {
                best = far;
                wx = bx * BLOCK + BLOCK / 2;
                wy = by * BLOCK + BLOCK / 2;
            }
        }
    return best > 0;
}

class RobbersGame : public VillageQuestGame<RobbersGame> {
protected:
    static void SetUpTestSuite() {
        runs_ = new QuestRuns;
        QuestRuns& r = *runs_;
        // 1. In the heart of the player's people's land: the villager warns
        //    of robbers (lines 0, 4, 6, 8: taken on), the witness, by the
        //    opening the giver's line 6 gave, tells where he met them
        //    (lines 0, 2, 5, 7, 8).
        PlayerRecord p;
        if (!r.player(p) || !heartland(r.file("ARI/kulttuuri.dat"), p.culture, home_x_, home_y_)) return;
        const std::string people = " culture " + std::to_string(p.culture) + "\nvillager\n";
        if (!r.run("goto " + cell_words(home_x_, home_y_) + "\nopen 6\nweather clear\ncreature 530 1 0" + people +
                       "creature 530 0 2" + people + "quest 30 1\n",
                   std::string(kTalk) + "[2]\n[3]\n[2]\n{shot robbers_taken}\n[1]\n[ESC]\n" + kTalk +
                       "[1]\n[0]\n[G]\n[1]\n[1]\n[1]\n[3]\n{shot robbers_where}\n[1]\n[1]\n[ESC]\n"))
            return;
        if (!r.main_quest("Homeland robbers", quest_) || !r.giver_village(quest_, village_before_)) return;
        const std::vector<uint32_t> band = creatures_of_the_band(r);
        CreatureRecord first;
        if (band.empty() || !r.creature(band.front(), first)) return;
        robber_ = band.front();
        camp_x_ = first.home_x;
        camp_y_ = first.home_y;
        // 2. At the camp beside a robber (west of the player, where the
        //    journey sets him down), walled in on his other sides so that
        //    he neither flees nor steps aside; a mace in hand and the
        //    skill of a master. Three blows a run, the game saved on the
        //    camp's map between runs: at his head while he stands, the
        //    killing blow at his skull once he is down. The aim's choices
        //    follow his state as the blow finds it, which a saved game
        //    cannot foretell (he may get up meanwhile), so each blow
        //    offers both keys: "S" (skull) is no choice for a standing
        //    man, and "H" (head) none for a helpless one, nor a command.
        //    The player is walled in on his east too: the rest of the band,
        //    which the time away has brought about the camp, would
        //    otherwise strike him unseen from there until he falls. Their
        //    threats beyond the walls can still fill more than a turn's
        //    page of messages: the page's pause takes any key, so unbound
        //    keys end it where it comes and are refused where it does not.
        //    "B" and "I" are unbound too, and in the defence menu that the
        //    robber's blow back opens they block it with the mace or, with
        //    no weapon left in hand to block with, let it come.
        constexpr const char* kPauses = "[B]\n[I]\n[I]\n[I]\n";
        //    The journey sets the player down on the square east of the
        //    robber whatever grows there: it becomes open ground, or a
        //    bush or a stone there would move him off it when the next run
        //    loads the game, away from the robber and out of the walls.
        std::string scene = "goto " + cell_words(camp_x_, camp_y_) + " sotu " + std::to_string(robber_) +
                            "\nterrain 250 0 0\nweather clear\nitem Mace 1 wield 1\nskill CLUB 100\n";
        for (const auto& w : {"-2 -1", "-1 -1", "0 -1", "1 -1", "-2 0", "1 0", "-2 1", "-1 1", "0 1", "1 1"})
            scene += std::string("wall ") + w + "\n";
        std::string blows = std::string(kPauses) + "[1]\n[LEFT]\n[S]\n[H]\n{shot robbers_fought}\n" + kPauses;
        for (int more = 1; more < 3; ++more) blows += std::string("[1]\n[LEFT]\n[S]\n[H]\n") + kPauses;
        for (int run = 0; run < MOST_RUNS; ++run) {
            CreatureRecord c;
            if (!r.creature(robber_, c) || c.move_mode == MOVE_MODE_DEAD) break;
            if (!r.run(scene, blows)) return;
            scene.clear();
            ++fighting_runs_;
        }
        // 3. Back with the villager: line 15's news, 16, and the half
        //    reward of line 17 for some of the band cut down.
        r.run(to_giver(quest_) + "weather clear\n",
              std::string(kTalk) + "[1]\n[1]\n{shot robbers_paid}\n[SPACE]\n[1]\n[ESC]\n");
    }
    void SetUp() override {
        ASSERT_NE(home_x_, 0) << "no heartland of the player's people";
        ASSERT_NO_FATAL_FAILURE(VillageQuestGame::SetUp());
        ASSERT_NE(robber_, 0u);
    }
    // The robbers of the quest: the creatures of the quest's village.
    static std::vector<uint32_t> creatures_of_the_band(const QuestRuns& runs) {
        return creatures_where(runs, [](const CreatureRecord& c) { return c.lauma == quest_.village; });
    }
    static constexpr uint8_t MOVE_MODE_DEAD = 13;
    static constexpr int MOST_RUNS = 24;
    static int fighting_runs_;
    static VillageRecord village_before_;
    static int32_t home_x_, home_y_;
    static uint32_t robber_;
    static int32_t camp_x_, camp_y_;
};
VillageRecord RobbersGame::village_before_{};
int32_t RobbersGame::home_x_ = 0, RobbersGame::home_y_ = 0;
uint32_t RobbersGame::robber_ = 0;
int32_t RobbersGame::camp_x_ = 0, RobbersGame::camp_y_ = 0;
int RobbersGame::fighting_runs_ = 0;

TEST_F(RobbersGame, TheWitnessToldWhereTheBandOfThreeToSixWasMet) {
    QuestRecord witness;
    ASSERT_TRUE(runs_->quest(quest_.side_quest[0], witness));
    for (int line : {0, 7}) EXPECT_EQ(witness.line[line].said, 1) << line;
    const std::vector<uint32_t> band = creatures_of_the_band(*runs_);
    for (uint32_t sotu : band) {
        CreatureRecord c;
        ASSERT_TRUE(runs_->creature(sotu, c));
        EXPECT_EQ(c.home_x, camp_x_);
        EXPECT_EQ(c.home_y, camp_y_);
    }
    EXPECT_EQ(int(band.size()), quest_.gen_count);
    EXPECT_GE(band.size(), 3u);
    EXPECT_LE(band.size(), 6u);
}

TEST_F(RobbersGame, OneRobberKilledEarnsHalfTheCreditAndTheVillagesThanks) {
    QuestRecord q;
    ASSERT_TRUE(runs_->quest(quest_.id, q));
    EXPECT_EQ(q.accepted, 1);
    for (int line : {6, 8, 15, 16, 17}) EXPECT_EQ(q.line[line].said, 1) << line;
    EXPECT_EQ(q.line[18].said, 0);
    EXPECT_NE(q.completed_day, 0);
    CreatureRecord robber;
    ASSERT_TRUE(runs_->creature(robber_, robber));
    EXPECT_EQ(robber.move_mode, MOVE_MODE_DEAD) << "after " << fighting_runs_ << " runs of three blows";
    // Fifty hides, each eight on the village's credit.
    VillageRecord v;
    ASSERT_TRUE(runs_->giver_village(q, v));
    EXPECT_EQ(v.credit, village_before_.credit + 400.0f);
}

}  // namespace
