// The forest maids, through the real program in runs of one saved game of
// the shared new character:
//  1. In the tenth month, in a village the scene makes in the forest 20 to
//     30 cells from a village of the player's people (where the uncle will
//     live), beside an old man, a peasant and women of the village (one of
//     them a maiden): the old man's quest is made as a
//     village's day makes it ("quest 50"); the player hears him out, to the
//     young man who met a maid (line 12) and the promise (line 13).
//  2. Beside the young man: his story, up to the uncle in another village.
//  3. Beside the uncle: how the maids are called (ritual 25 learnt).
//  4. Late at night in the forest far from any village, a fire lit on
//     seven spruce twigs, and hours of waiting beside it: a maid comes.
//  5. Beside the old man again: the player has seen one, and hears his last
//     advice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "creatures/creature_record.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "society/quest_records.h"
#include "support/quest_runs.h"

namespace {

constexpr int KIND_MAID = 700;
constexpr uint8_t MET_THE_MAIDS = 0x02;
constexpr int RITE_OF_THE_MAIDS = 25;
// The world's land where the maids may come: coniferous forest and spruce
// mire.
constexpr int MAIDS_LAND[] = {15, 235};
// No settlement may lie within this many cells (Chebyshev) of the fire.
constexpr int REMOTE = 10;

// The cell of the maids' land nearest to the village at (x, y) with no settlement
// near it (the village the scene made is no site of the world map, so it
// is kept away from by hand).
bool remote_maids_land(const QuestRuns& runs, int32_t x, int32_t y, int32_t& out_x, int32_t& out_y) {
    const std::string terrain = runs.file("ARI/WORLD.DAT");
    if (terrain.size() != size_t(MAP_CELLS)) return false;
    std::vector<WorldSite> sites = runs.world_sites(x, y);
    sites.push_back({x, y, VILLAGE_SITE, 0});
    long best = -1;
    for (int32_t wy = 0; wy < WORLD_H; ++wy)
        for (int32_t wx = 0; wx < WORLD_W; ++wx) {
            const int code = uint8_t(terrain[size_t(map_index(wx, wy))]);
            if (std::find(std::begin(MAIDS_LAND), std::end(MAIDS_LAND), code) == std::end(MAIDS_LAND)) continue;
            const long d = std::max(std::abs(wx - x), std::abs(wy - y));
            if (best >= 0 && d >= best) continue;
            const bool near_site = std::any_of(sites.begin(), sites.end(), [&](const WorldSite& s) {
                return std::max(std::abs(s.x - wx), std::abs(s.y - wy)) <= REMOTE;
            });
            if (near_site) continue;
            best = d;
            out_x = wx;
            out_y = wy;
        }
    return best >= 0;
}

// A cell of the maids' land of that people 20 to 30 cells from (x, y), with no
// settlement within 5 cells: room for a new village whose old man's uncle
// may live in the village at (x, y).
bool forest_cell_of_people(const QuestRuns& runs, int32_t x, int32_t y, int culture, int32_t& out_x, int32_t& out_y) {
    const std::string terrain = runs.file("ARI/WORLD.DAT");
    const std::string cultures = runs.file("ARI/kulttuuri.dat");
    if (terrain.size() != size_t(MAP_CELLS) || cultures.size() != size_t(CULTURE_CELLS)) return false;
    const std::vector<WorldSite> sites = runs.world_sites(x, y);
    for (int32_t d = 20; d <= 30; ++d)
        for (int32_t wy = y - d; wy <= y + d; ++wy)
            for (int32_t wx = x - d; wx <= x + d; ++wx) {
                if (std::max(std::abs(wx - x), std::abs(wy - y)) != d || wx < 0 || wy < 0 || wx >= WORLD_W ||
                    wy >= WORLD_H)
                    continue;
                const int code = uint8_t(terrain[size_t(map_index(wx, wy))]);
                if (std::find(std::begin(MAIDS_LAND), std::end(MAIDS_LAND), code) == std::end(MAIDS_LAND))
                    continue;
                if (uint8_t(cultures[size_t(wy / 32) * CULTURE_COLS + size_t(wx / 32)]) != culture) continue;
                if (std::any_of(sites.begin(), sites.end(), [&](const WorldSite& s) {
                        return std::max(std::abs(s.x - wx), std::abs(s.y - wy)) <= 5;
                    }))
                    continue;
                out_x = wx;
                out_y = wy;
                return true;
            }
    return false;
}

// A person with a topic for the player: he tells his name, and greeted
// anew he offers the topic first.
constexpr const char* kTopics = "[1]\n[0]\n[G]\n";

class ForestMaidsGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        runs_ = new QuestRuns;
        QuestRuns& r = *runs_;
        WorldSite home;
        if (!r.home_village(home)) return;
        int32_t qx = 0, qy = 0;
        if (!forest_cell_of_people(r, home.x, home.y, home.culture, qx, qy)) return;
        // Women of the village in a row south: a woman of this people is a
        // maiden, a woman or a housewife by a draw, and the quest needs a
        // maiden.
        std::string women;
        for (int dx = -6; dx <= 8; dx += 2) women += "creature 520 " + std::to_string(dx) + " 5 female\nvillager\n";
        // The old man: lines 0, 3, 6, 10, 12 (the young man's story
        // opens), 13 (taken on), his farewell.
        if (!r.run("goto " + cell_words(qx, qy) +
                       "\nvillage\nmonth 10\nopen 6\nweather clear\ncreature 560 1 0 male\nvillager\n"
                       "creature 530 -4 0 male\nvillager\n" + women + "quest 50 1\n",
                   std::string(kTalk) + "[1]\n[1]\n[1]\n[2]\n[1]\n{shot accepted}\n[2]\n[ESC]\n"))
            return;
        if (!r.quest_of_type(50, main_, true) || !r.quest(main_.side_quest[0], young_) ||
            !r.quest(main_.side_quest[1], uncle_) || !r.quest(main_.side_quest[2], maiden_))
            return;
        const std::string village_cell = cell_words(main_.location_x, main_.location_y);
        // The young man: lines 0, 1 (the maiden's quest opens), 3, 4, 5
        // (the uncle's opens), 6.
        if (!r.run("goto " + village_cell + " sotu " + std::to_string(young_.giver) + "\nweather clear\n",
                   std::string(kTalk) + kTopics + "[1]\n[1]\n[1]\n[1]\n[1]\n[1]\n{shot uncle}\n[1]\n[ESC]\n"))
            return;
        // The uncle in his village: lines 1, 2, 3 (the rite), 4, 5.
        if (!r.run("goto " + cell_words(uncle_.location_x, uncle_.location_y) + " sotu " +
                       std::to_string(uncle_.giver) + "\nweather clear\n",
                   std::string(kTalk) + kTopics + "[1]\n[1]\n[2]\n{shot rite}\n[1]\n[1]\n[1]\n[ESC]\n"))
            return;
        if (!r.player(before_fire_)) return;
        int32_t mx = 0, my = 0;
        if (!remote_maids_land(r, main_.location_x, main_.location_y, mx, my)) return;
        // Ten at night in the far forest: firewood and seven spruce twigs beside
        // the player, lit from the embers at his feet (a fire lit from
        // nothing may fail, and the key script cannot try again).
        if (!r.run("goto " + cell_words(mx, my) +
                       "\nclock 22 0\nopen 3\nweather clear\nfiresite 0 0\nground Firewood 4 -1 0\n"
                       "ground Spruce_twig 7 -1 0\n",
                   "[f]\n[LEFT]\n{shot fire}\n"))
            return;
        // Four hours by the fire, unless something breaks them off.
        if (!r.run("wait 240\n", "{shot maid}\n")) return;
        if (!r.player(after_wait_)) return;
        wait_messages_ = r.file("ARI/msglog.txt");
        // The old man: line 15, then 16 (the player has seen one), his
        // farewell.
        r.run("goto " + village_cell + " sotu " + std::to_string(main_.giver) + "\nweather clear\n",
              std::string(kTalk) + "[2]\n{shot advice}\n[1]\n[ESC]\n");
    }
    static void TearDownTestSuite() {
        delete runs_;
        runs_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(runs_->ok());
        ASSERT_NE(main_.id, 0);
    }
    static QuestRuns* runs_;
    static QuestRecord main_, young_, uncle_, maiden_;
    static PlayerRecord before_fire_, after_wait_;
    static std::string wait_messages_;
};
QuestRuns* ForestMaidsGame::runs_ = nullptr;
QuestRecord ForestMaidsGame::main_{};
QuestRecord ForestMaidsGame::young_{};
QuestRecord ForestMaidsGame::uncle_{};
QuestRecord ForestMaidsGame::maiden_{};
PlayerRecord ForestMaidsGame::before_fire_{};
PlayerRecord ForestMaidsGame::after_wait_{};
std::string ForestMaidsGame::wait_messages_;

TEST_F(ForestMaidsGame, TheOldManSendsThePlayerToTheYoungManAndHisUncleTeachesTheRite) {
    QuestRecord q;
    ASSERT_TRUE(runs_->quest(main_.id, q));
    EXPECT_EQ(std::string(q.title), "Forest Maids");
    for (int line : {0, 3, 6, 10, 12, 13}) EXPECT_EQ(q.line[line].said, 1) << line;
    EXPECT_EQ(q.accepted, 1);
    // The uncle's id was taken first, then the young man's and the maiden's.
    EXPECT_LT(uncle_.id, young_.id);
    EXPECT_LT(young_.id, maiden_.id);
    EXPECT_LT(maiden_.id, main_.id);
    QuestRecord young, uncle;
    ASSERT_TRUE(runs_->quest(young_.id, young));
    ASSERT_TRUE(runs_->quest(uncle_.id, uncle));
    for (int line : {0, 1, 3, 4, 5, 6}) EXPECT_EQ(young.line[line].said, 1) << line;
    for (int line : {1, 2, 3, 4, 5}) EXPECT_EQ(uncle.line[line].said, 1) << line;
    // The uncle is an old man of the people, who lives in another village
    // 10 to 50 cells away.
    CreatureRecord man;
    ASSERT_TRUE(runs_->creature(uint32_t(uncle.giver), man));
    EXPECT_EQ(man.kind, 560);
    EXPECT_EQ(man.quest_id, uncle.id);
    EXPECT_NE(man.lauma, 0);
    const int d = std::max(std::abs(uncle.location_x - q.location_x), std::abs(uncle.location_y - q.location_y));
    EXPECT_GE(d, 10);
    EXPECT_LE(d, 50);
    // His line 3 taught the rite of the forest maids.
    EXPECT_TRUE(before_fire_.plr_knowledge[RITE_OF_THE_MAIDS] & 1);
    EXPECT_EQ(before_fire_.forest_maids & MET_THE_MAIDS, 0);
}

TEST_F(ForestMaidsGame, AMaidComesToTheFireInTheMireAndTheOldManGivesHisLastAdvice) {
    // The fire on seven spruce twigs called her: she came, and the wait was
    // broken off as any task is, not as by an attack.
    EXPECT_NE(after_wait_.forest_maids & MET_THE_MAIDS, 0);
    bool maid = false;
    for (uint32_t sotu = 1000; sotu < 1200 && !maid; ++sotu) {
        CreatureRecord c;
        maid = runs_->creature(sotu, c) && c.cre_class != 0 && c.kind == KIND_MAID;
    }
    EXPECT_TRUE(maid);
    EXPECT_NE(wait_messages_.find("You feel strong presence of the spirits."), std::string::npos);
    EXPECT_NE(wait_messages_.find("Your task is interrupted."), std::string::npos);
    EXPECT_EQ(wait_messages_.find("You have been attacked"), std::string::npos);
    // Back with the old man: line 15, then 16, and every quest of the four
    // is done.
    QuestRecord q;
    ASSERT_TRUE(runs_->quest(main_.id, q));
    for (int line : {15, 16}) EXPECT_EQ(q.line[line].said, 1) << line;
    EXPECT_NE(q.completed_day, 0);
    for (int32_t side : {young_.id, uncle_.id, maiden_.id}) {
        QuestRecord s;
        ASSERT_TRUE(runs_->quest(side, s));
        EXPECT_NE(s.completed_day, 0) << side;
    }
}

}  // namespace
