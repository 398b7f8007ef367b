// A village of the shared new character's world, played through the real
// program (fixed seed). The village, its people and their places are the
// game's own; the one thing a scene adds is a woollen cloak among the
// village's goods at the player's feet, where the player zooms in at the
// village's western edge.
//  - "g" takes the cloak while nobody looks: it is taken, no debt stands;
//  - the player walks towards the nearest people until one sees the
//    cloak: it turns unpaid and the village records the debt and the
//    player's visit of the day;
//  - the player walks out of the village's cell: a villager shouts after
//    the player, the collection is at state 2 with a deadline;
//  - the cloak is dropped out there and the player comes back and rests:
//    a collector comes to talk of the debt and the player answers "I am
//    not able to pay. Take what is yours.": carrying none of the goods,
//    the player is forgiven before the deadline (not marked a thief, not
//    sent away); the debt is gone;
//  - a day passes as the player rests (the game's own waiting) and the
//    player steps over beside the people (the game's own journey): they
//    notice the player on a new day and the village counts a second
//    visit.
// Two more roads start from where the first one passed:
//  - seen with the cloak, the player stays among the people and rests:
//    the time to pay runs out, a villager shouts "You need to pay for those
//    goods right now!" and a collector comes to talk of the debt;
//  - out of the village's cell with the cloak, the player rests where no
//    collector can reach (walls round the square): the deadline passes and
//    the village marks the player a thief.
// Every run walks a few steps and saves; the next reads where everybody
// stands and walks on from there, so the walks follow the people. The seed
// is one under which nobody stands where the cloak is taken in sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/platform.h"
#include "game/player.h"
#include "objects/object_store.h"
#include "objects/ownership.h"
#include "society/villages.h"
#include "support/created_character.h"
#include "support/fixture_world.h"
#include "support/one_play_suite.h"
#include "support/play_folder.h"
#include "support/saved_records.h"
#include "support/village_walk.h"

namespace fs = std::filesystem;

namespace {

// The village's own cell of the local map.
constexpr int CELL_FIRST = 200, CELL_LAST = 263;

// What a phase of the play left in the save.
struct VisitSnapshot {
    PlayerRecord player{};
    VillageRecord village{};
    ObjectRecord cloak{};   // the carried cloak; item_class 0 when none is carried
    std::string log;        // the message log
};

class VillageVisitsGame : public OnePlaySuite {
protected:
    static void SetUpTestSuite() { play_once(play); }

    // The keys, each followed by SPACEs: a shout or a talk stops the game
    // until SPACE is pressed (any other key is swallowed).
    static int run(const std::string& keys) { return run_raw(answered(keys)); }
    // The same where people come to talk, several in a turn: after each
    // key's SPACEs, eight times SPACE, "v", "4" and ESC. SPACE ends a
    // talk's pause, its line list takes no "v", "4" answers a collector's
    // debt talk (which offers no goodbye) with "I am not able to pay" and
    // ESC says goodbye to anybody else; in the game "v" and ESC open and
    // close the message log, which takes no "4".
    static std::string talked(const std::string& keys, int spaces) {
        std::string out;
        size_t from = 0;
        for (size_t at = keys.find('\n'); at != std::string::npos; from = at + 1, at = keys.find('\n', from)) {
            out += answered(keys.substr(from, at + 1 - from), spaces);
            for (int talk = 0; talk < 8; ++talk) out += "[SPACE]\n[v]\n[4]\n[ESC]\n";
        }
        return out;
    }
    // Keys as they stand (a list screen takes SPACE for its own).
    static int run_raw(const std::string& keys) { return OnePlaySuite::run(keys); }
    // The carried slot of the cloak; -1 none.
    static int cloak_slot(const PlayerRecord& p) {
        for (int slot = 0; slot < PLR_INV_SLOTS; ++slot)
            if (p.plr_inv_id[slot] > 0 && p.plr_inv_count[slot] > 0 && object(p.plr_inv_id[slot]).ownerID == village_id_)
                return slot;
        return -1;
    }
    // "d", the armour filter and the cloak's row among the armour carried.
    static std::string drop_cloak_keys(const PlayerRecord& p) {
        const int slot = cloak_slot(p);
        int row = 0;
        for (int s = 0; s < slot; ++s)
            if (p.plr_inv_id[s] > 0 && p.plr_inv_count[s] > 0 && object(p.plr_inv_id[s]).item_class == ITEM_ARMOUR) ++row;
        return std::string("[d]\n[TAB]\n[a]\n[") + char('a' + row) + "]\n[SPACE]\n";
    }

    static ObjectRecord object(int id) { return saved_object(*folder_, id); }

    static VisitSnapshot snapshot() {
        VisitSnapshot s;
        read_player_record(folder_->file("ARI/ARI.KMS"), s.player);
        for (int slot = 0; slot < PLR_INV_SLOTS; ++slot) {
            if (s.player.plr_inv_id[slot] <= 0 || s.player.plr_inv_count[slot] <= 0) continue;
            const ObjectRecord r = object(s.player.plr_inv_id[slot]);
            if (r.ownerID == village_id_) s.cloak = r;
        }
        saved_village(*folder_, village_id_, s.village);
        s.log = folder_->read("ARI/msglog.txt");
        return s;
    }

    // One run of a few steps towards the nearest person of the village,
    // round a blocked way by a side step the next time.
    static bool step_towards_people(int* skew) {
        const VisitSnapshot before = snapshot();
        const std::vector<StoredPerson> people = people_of_village(*folder_, before.player);
        const StoredPerson* nearest = nullptr;
        int distance = 0;
        for (const StoredPerson& p : people) {
            const int d = std::max(std::abs(p.x - before.player.x), std::abs(p.y - before.player.y));
            if (!nearest || d < distance) nearest = &p, distance = d;
        }
        if (!nearest) return fail("nobody in the village");
        if (run(walk_towards(before.player.facing, nearest->x - before.player.x, nearest->y - before.player.y, *skew,
                             std::clamp(distance - 3, 1, 3))) != 0)
            return fail("a run failed: " + folder_->read("game_stderr.txt"));
        const VisitSnapshot after = snapshot();
        *skew = after.player.x == before.player.x && after.player.y == before.player.y ? (*skew == 1 ? -1 : 1) : 0;
        return true;
    }

    // Runs of a few steps west until the player stands west of x.
    static bool walk_west_past(int x) {
        int skew = 0;
        for (int run_no = 0; run_no < 12; ++run_no) {
            const VisitSnapshot before = snapshot();
            if (before.player.x < x) return true;
            if (run(walk_towards(before.player.facing, -1, 0, skew, std::min(6, before.player.x - x + 1))) != 0)
                return fail("a run failed: " + folder_->read("game_stderr.txt"));
            const VisitSnapshot after = snapshot();
            skew = after.player.x >= before.player.x ? (skew == 1 ? -1 : 1) : 0;
        }
        return snapshot().player.x < x || fail("the way west stays blocked");
    }

    static bool play();

    // The character folder as it stands, kept under a name; and put back.
    static void keep(const std::string& name) {
        fs::remove_all(folder_->file("kept_" + name));
        fs::copy(folder_->file("ARI"), folder_->file("kept_" + name), fs::copy_options::recursive);
    }
    static void put_back(const std::string& name) {
        fs::remove_all(folder_->file("ARI"));
        fs::copy(folder_->file("kept_" + name), folder_->file("ARI"), fs::copy_options::recursive);
    }

    static int32_t village_id_;
    static VisitSnapshot taken_, seen_, left_, forgiven_, next_day_, shouted_, thief_;
};

int32_t VillageVisitsGame::village_id_ = 0;
VisitSnapshot VillageVisitsGame::taken_, VillageVisitsGame::seen_, VillageVisitsGame::left_,
    VillageVisitsGame::forgiven_, VillageVisitsGame::next_day_, VillageVisitsGame::shouted_,
    VillageVisitsGame::thief_;

bool VillageVisitsGame::play() {
    std::string why;
    const FixturePoint village = created_character_at_village(*folder_, &why);
    if (village.x == 0) return fail(why);
    folder_->write("scene.txt", "weather clear\nopen 4\nground Woollen_cloak 1 0 0 village\n");
    env_ = "KSM_TEST_SEED=1 KSM_TEST_KEYS='" + folder_->file("keys.txt") + "' KSM_TEST_SCENE='" +
           folder_->file("scene.txt") + "'";

    // ENTER zooms in at the western edge; "g" takes the cloak.
    if (run("[ENTER]\n[g]\n") != 0) return fail("zooming in failed: " + folder_->read("game_stderr.txt"));
    if (!scene_laid()) return false;
    // Later runs continue on the local map: the scene is the weather's only.
    folder_->write("scene.txt", "weather clear\n");
    village_id_ = saved_village_id_at(*folder_, village.x, village.y);
    if (village_id_ <= 0) return fail("the village has no record");
    taken_ = snapshot();

    // Towards the people until one of them sees the cloak.
    int skew = 0;
    for (int n = 0; n < 12 && !(snapshot().cloak.ownflag & OWN_UNPAID); ++n)
        if (!step_towards_people(&skew)) return false;
    seen_ = snapshot();
    keep("seen");

    // Out of the village's cell.
    if (!walk_west_past(CELL_FIRST)) return false;
    left_ = snapshot();
    keep("left");

    // The cloak stays out here; back on the village's land the player
    // stands still until the deadline has long passed.
    if (run_raw(drop_cloak_keys(left_.player) + talked(walk_towards(left_.player.facing, 1, 0, 0, 2), 2) + talked(rests(80), 10)) != 0)
        return fail("coming back failed: " + folder_->read("game_stderr.txt"));
    forgiven_ = snapshot();

    // A day later the player is still about: a day passes as the player
    // rests where the talk left off, then the player steps over to the
    // village's people (who went off to their work while the collector
    // talked), where the people notice the player on a new day.
    const std::vector<StoredPerson> people = people_of_village(*folder_, forgiven_.player);
    if (people.empty()) return fail("nobody in the village after the talk");
    folder_->write("scene.txt", "weather clear\nwait 1440 fed\ngoto " + std::to_string(village.x) + " " +
                                    std::to_string(village.y) + " sotu " +
                                    std::to_string(people[0].sotu) + " 2\nweather clear\n");
    if (run_raw(talked(rests(6), 2)) != 0) return fail("the next day failed: " + folder_->read("game_stderr.txt"));
    if (!scene_laid()) return false;
    next_day_ = snapshot();

    // Seen with the cloak, the player stays among the people and rests
    // until the time to pay has long run out.
    put_back("seen");
    folder_->write("scene.txt", "weather clear\n");
    if (run_raw(talked(rests(120), 10)) != 0) return fail("resting unpaid failed: " + folder_->read("game_stderr.txt"));
    shouted_ = snapshot();

    // Out of the cell with the cloak, walled in: no collector comes near.
    put_back("left");
    folder_->write("scene.txt",
                   "weather clear\nwall 1 0\nwall -1 0\nwall 0 1\nwall 0 -1\nwall 1 1\nwall 1 -1\nwall -1 1\n"
                   "wall -1 -1\n");
    if (run_raw(talked(rests(120), 10)) != 0) return fail("resting walled in failed: " + folder_->read("game_stderr.txt"));
    if (!scene_laid()) return false;
    thief_ = snapshot();
    return true;
}

TEST_F(VillageVisitsGame, GoodsTakenUnseenCarryNoDebtUntilAVillagerSeesThem) {
    ASSERT_EQ(taken_.cloak.item_class, ITEM_ARMOUR) << "the cloak is carried";
    EXPECT_EQ(taken_.cloak.ownflag & (OWN_TAKEN | OWN_UNPAID), OWN_TAKEN);
    EXPECT_EQ(taken_.village.has_debt, 0);
    EXPECT_EQ(debts_in_use(taken_.village), 0);

    // Seen: unpaid, one debt of one cloak, the terms told, the collection
    // noticed with its deadline still standing; the day's visit counted.
    ASSERT_EQ(seen_.cloak.ownflag & (OWN_TAKEN | OWN_UNPAID), OWN_UNPAID) << seen_.log;
    EXPECT_EQ(seen_.village.has_debt, 1);
    ASSERT_EQ(debts_in_use(seen_.village), 1);
    EXPECT_EQ(seen_.village.item_debts[0].count, 1);
    EXPECT_NE(seen_.log.find("When you've picked all the items you want, come chat with us and trade for the goods."),
              std::string::npos);
    EXPECT_EQ(seen_.village.perinta, 1);
    EXPECT_EQ(seen_.village.collection_level, 2);
    EXPECT_GT(seen_.village.collection_deadline, seen_.player.total_minutes);
    EXPECT_EQ(seen_.village.meets, 1);
    EXPECT_EQ(seen_.village.lastday, seen_.player.days_played);
    int members = 0;
    for (int32_t m : seen_.village.members) members += m != 0;
    EXPECT_GT(members, 0) << "the village's people are its members";
}

TEST_F(VillageVisitsGame, LeavingWithUnpaidGoodsIsShoutedAtAndTheVillageDemandsPayment) {
    ASSERT_LT(left_.player.x, CELL_FIRST) << "out of the village's cell";
    EXPECT_EQ(left_.cloak.ownflag & OWN_UNPAID, OWN_UNPAID);
    EXPECT_EQ(left_.village.has_debt, 1);
    EXPECT_EQ(debts_in_use(left_.village), 1);
    const bool shouted = left_.log.find("Don't you dare to leave with unpaid goods!") != std::string::npos ||
                         left_.log.find("Come back you thief! I saw you carry our goods!") != std::string::npos;
    EXPECT_TRUE(shouted) << left_.log;
    EXPECT_EQ(left_.village.perinta, 2);
    EXPECT_EQ(left_.village.collection_level, 3);
    EXPECT_GT(left_.village.collection_deadline, left_.player.total_minutes);
}

TEST_F(VillageVisitsGame, ComingBackWithoutTheGoodsTheCollectorIsToldThePlayerCantPay) {
    EXPECT_EQ(forgiven_.cloak.item_class, 0) << "the cloak was left outside";
    ASSERT_GE(forgiven_.player.x, CELL_FIRST) << "back on the village's land";
    // A collector came to talk of the debt; the player can't pay: the
    // village takes back what the player carries of its goods (nothing)
    // and forgives the rest: no debt, no collection, a payment default
    // and suspicion instead. Not marked a thief before the deadline, the
    // player is not sent away.
    EXPECT_NE(forgiven_.log.find("talks with you"), std::string::npos) << forgiven_.log;
    EXPECT_EQ(forgiven_.village.has_debt, 0);
    EXPECT_EQ(debts_in_use(forgiven_.village), 0);
    EXPECT_EQ(forgiven_.village.perinta, 0);
    EXPECT_EQ(forgiven_.village.collection_deadline, 0);
    EXPECT_EQ(forgiven_.village.theft_mark, 0);
    EXPECT_EQ(forgiven_.village.state_flags & VILLAGE_COLLECTING, 0u);
    EXPECT_GE(forgiven_.village.maksuhairiot, 1);
    EXPECT_GE(forgiven_.village.suspicion, 1);
    EXPECT_EQ(forgiven_.village.banish, 0);
}

TEST_F(VillageVisitsGame, StayingUnpaidPastTheTimeToPayBringsTheShoutAndTheCollector) {
    ASSERT_EQ(shouted_.village.soc, village_id_);
    EXPECT_GT(shouted_.player.total_minutes, seen_.village.collection_deadline) << "the time to pay ran out";
    const size_t shout = shouted_.log.find("You need to pay for those goods right now!", seen_.log.size());
    ASSERT_NE(shout, std::string::npos) << shouted_.log.substr(seen_.log.size());
    // The collector came over and talked of the debt: "I am not able to
    // pay": the goods carried are taken back and the rest forgiven.
    EXPECT_NE(shouted_.log.find("talks with you", shout), std::string::npos) << shouted_.log.substr(shout);
    EXPECT_EQ(shouted_.village.has_debt, 0);
    EXPECT_EQ(shouted_.village.perinta, 0);
    EXPECT_EQ(shouted_.village.theft_mark, 0);
}

TEST_F(VillageVisitsGame, TheDeadlinePassingOutOfReachMarksThePlayerAThief) {
    ASSERT_EQ(thief_.village.soc, village_id_);
    ASSERT_LT(thief_.player.x, CELL_FIRST) << "still out of the village's cell";
    EXPECT_EQ(thief_.cloak.ownflag & OWN_UNPAID, OWN_UNPAID) << "the cloak is carried still";
    EXPECT_GT(thief_.player.total_minutes, left_.village.collection_deadline) << "the deadline passed";
    EXPECT_EQ(thief_.village.theft_mark, 1);
    EXPECT_EQ(thief_.village.theft_day, thief_.player.days_played);
    EXPECT_EQ(left_.village.theft_mark, 0) << "not before the deadline";
    EXPECT_EQ(thief_.log.find("talks with you", left_.log.size()), std::string::npos) << "nobody came to talk";
}

TEST_F(VillageVisitsGame, ASecondDaysVisitIsCounted) {
    EXPECT_EQ(next_day_.player.days_played, forgiven_.player.days_played + 1);
    EXPECT_EQ(next_day_.village.meets, 2) << next_day_.log;
    EXPECT_EQ(next_day_.village.lastday, next_day_.player.days_played);
    EXPECT_EQ(next_day_.village.meetgap, 1);
}

}  // namespace
