// A debt paid for goods that have since gone two ways, through the real
// program (fixed seed). The shared new character stands at the western edge
// of a village of its world; a scene lays two small knives of the village at
// its feet and puts one of the village's people beside it (waiting there),
// with a few things of its own and, beyond them, a fishing rod and a
// wooden cup to trade.
//  - "g" and ENTER take both knives in the villager's sight: they are
//    unpaid, and the village records a debt of two;
//  - "w" takes one of them in hand: the knife in hand is a record of its
//    own, apart from the one in the pack (the debt names the first);
//  - the player talks with a villager, trades and pays the debt with a
//    knife of the player's own: the debt is gone, neither small knife is
//    marked unpaid, and the villager paid bears the mark of having traded
//    with the player;
//  - in a new trade the player asks for the villager's wooden cup and
//    offers the small knife in hand: the villager takes it as the player's
//    own, and the cup is the player's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "creatures/creature_society.h"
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

// A carried thing as the save holds it.
struct Carried {
    int slot;
    int id;
    int count;
    ObjectRecord rec;
};

struct Snapshot {
    PlayerRecord player{};
    VillageRecord village{};
    std::vector<Carried> knives;  // the carried records named "Small knife"
    std::string log;
    // The people of the save who bear the mark of having traded with the
    // player, by their identity (sotu), and who carries what (by object id).
    std::vector<uint32_t> traded_with;
    std::vector<std::pair<uint32_t, int>> carried_by;
};

// The start the plays share: the new character zooms in at the western
// edge of a village, where a scene lays two small knives of the village and
// puts a villager beside it (with the scene's further lines), and the keys
// take both knives. The village's id, or 0 once fail() has been told why.
class KnivesTakenSuite : public OnePlaySuite {
protected:
    static int32_t take_the_knives(const std::string& more_scene, const std::string& keys);
};

int32_t KnivesTakenSuite::take_the_knives(const std::string& more_scene, const std::string& keys) {
    std::string why;
    const FixturePoint village = created_character_at_village(*folder_, &why);
    if (village.x == 0) {
        fail(why);
        return 0;
    }
    folder_->write("scene.txt",
                   "weather clear\nopen 4\nground Small_knife 2 0 0 village\ncreature 530 2 0\nvillager\ntask 2 3000\n" +
                       more_scene);
    fs::create_directories(folder_->file("shots"));
    env_ = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder_->file("keys.txt") + "' KSM_TEST_SCENE='" +
           folder_->file("scene.txt") + "' KSM_TEST_SCREENSHOT='" + folder_->file("shots") + "'";
    if (run(keys) != 0) {
        fail("taking failed: " + folder_->read("game_stderr.txt"));
        return 0;
    }
    if (!scene_laid()) return 0;
    folder_->write("scene.txt", "weather clear\n");
    const int32_t id = saved_village_id_at(*folder_, village.x, village.y);
    if (id <= 0) {
        fail("the village has no record");
        return 0;
    }
    return id;
}

class DebtPaidGame : public KnivesTakenSuite {
protected:
    static void SetUpTestSuite() { play_once(play); }

    static ObjectRecord object(int id) { return saved_object(*folder_, id); }
    static Snapshot snapshot() {
        Snapshot s;
        read_player_record(folder_->file("ARI/ARI.KMS"), s.player);
        for (int slot = 0; slot < PLR_INV_SLOTS; ++slot) {
            const int id = s.player.plr_inv_id[slot];
            if (id <= 0 || s.player.plr_inv_count[slot] <= 0) continue;
            const ObjectRecord r = object(id);
            if (std::strncmp(r.name, "Small knife", sizeof r.name) == 0)
                s.knives.push_back({slot, id, s.player.plr_inv_count[slot], r});
        }
        saved_village(*folder_, village_id_, s.village);
        s.log = folder_->read("ARI/msglog.txt");
        std::vector<CreatureRecord> all;
        saved_creatures(*folder_, all);
        for (const CreatureRecord& c : all) {
            if (c.cre_class == 0) continue;
            for (int slot = 0; slot < 20; ++slot)
                if (c.inv_id[slot] > 0 && c.inv_count[slot] > 0) s.carried_by.push_back({c.sotu, c.inv_id[slot]});
            // The mark read as the game reads it, on a slot of this table.
            const CreatureRecord kept = Cre[0];
            Cre[0] = c;
            if (cre_has_social_mark(0, CRE_MARK_TRADED_WITH)) s.traded_with.push_back(c.sotu);
            Cre[0] = kept;
        }
        return s;
    }
    // Who carries the object in the snapshot (0 nobody).
    static uint32_t carrier(const Snapshot& s, int object_id) {
        for (const auto& [sotu, id] : s.carried_by)
            if (id == object_id) return sotu;
        return 0;
    }
    // The key of the carried slot's row among the weapons of an item list.
    static std::string weapon_row_key(const PlayerRecord& p, int slot) {
        int row = 0;
        for (int s = 0; s < slot; ++s)
            if (p.plr_inv_id[s] > 0 && p.plr_inv_count[s] > 0 && object(p.plr_inv_id[s]).item_class == ITEM_WEAPON) ++row;
        return std::string("[") + char('a' + row) + "]\n";
    }
    // The key of the villager's row that offers `name` in the list of what
    // he trades, from his things as the save holds them: he parts with what
    // he carries beyond his first four item slots (and with goods marked for
    // his village or for trade), listed by kind (weapons, clothes,
    // containers, tools, food), each kind in slot order. Empty when nobody
    // offers it. His things change with his day (his own food, his own
    // tools), so the row is read, not assumed.
    static std::string offered_row_key(const char* name) {
        std::vector<CreatureRecord> all;
        if (!saved_creatures(*folder_, all)) return "";
        for (const CreatureRecord& c : all) {
            std::vector<std::pair<int, int>> offered;  // (kind, slot)
            int seen = 0, wanted = -1;
            for (int s = 0; s < 20; ++s) {
                if (c.inv_id[s] == 0 || c.inv_count[s] == 0) continue;
                ++seen;
                const ObjectRecord r = object(c.inv_id[s]);
                if (r.MAGIC != 0 || (r.ownflag & OWN_NOT_VILLAGE_GOODS)) continue;
                if (seen <= 4 && !(c.inv_state[s] & 0x03)) continue;
                offered.push_back({r.item_class, s});
                if (std::strncmp(r.name, name, sizeof r.name) == 0) wanted = s;
            }
            if (wanted < 0) continue;
            std::sort(offered.begin(), offered.end());
            for (size_t row = 0; row < offered.size(); ++row)
                if (offered[row].second == wanted) return std::string("[") + char('a' + row) + "]\n";
        }
        return "";
    }
    static bool play();

    static int32_t village_id_;
    static int paid_with_;  // the player's own knife that paid the debt
    static Snapshot taken_, split_, paid_, offered_;
};

int32_t DebtPaidGame::village_id_ = 0;
int DebtPaidGame::paid_with_ = 0;
Snapshot DebtPaidGame::taken_, DebtPaidGame::split_, DebtPaidGame::paid_, DebtPaidGame::offered_;

bool DebtPaidGame::play() {
    // ENTER zooms in at the western edge; "g" and ENTER take both knives.
    village_id_ = take_the_knives("carries Rope\ncarries Spindle\ncarries Branch 2\ncarries Fishing_rod\ncarries Wooden_cup\n",
                                  "[ENTER]\n{shot zoomed}\n[g]\n{shot how_many}\n[ENTER]\n{shot taken}\n");
    if (village_id_ == 0) return false;
    taken_ = snapshot();

    // "w" and the knives' row among the weapons take one knife in hand.
    if (taken_.knives.size() != 1) return fail("the knives are not one stack");
    if (run("[w]\n{shot wield}\n" + weapon_row_key(taken_.player, taken_.knives[0].slot) + "{shot wielded}\n") != 0)
        return fail("wielding failed: " + folder_->read("game_stderr.txt"));
    split_ = snapshot();

    // The debt paid with the player's own broad knife (the first weapon in
    // the pack): "C" and "+" pick the villager; "T" opens the trade, where
    // the debt stands first: "1" pays it, "1" offers items, the knife is
    // chosen and SPACE offers it; "1" takes the deal.
    int own = -1;
    for (int slot = PLR_INV_SLOTS - 1; slot >= 0; --slot)
        if (split_.player.plr_inv_id[slot] > 0 && split_.player.plr_inv_count[slot] > 0) {
            const ObjectRecord r = object(split_.player.plr_inv_id[slot]);
            if (r.item_class == ITEM_WEAPON && r.ownerID == 0) own = slot;
        }
    if (own < 0) return fail("no weapon of the player's own to pay with");
    paid_with_ = split_.player.plr_inv_id[own];
    if (run("[C]\n[+]\n{shot who}\n[ENTER]\n{shot chat}\n[T]\n{shot trade}\n[1]\n{shot debt}\n[1]\n{shot offer}\n" +
            weapon_row_key(split_.player, own) + "{shot chosen}\n[SPACE]\n{shot offered}\n[1]\n{shot deal}\n[SPACE]\n{shot done}\n[ESC]\n{shot goodbye}\n") != 0)
        return fail("paying failed: " + folder_->read("game_stderr.txt"));
    paid_ = snapshot();

    // A new trade: "1" asks what the villager trades, the wooden cup is
    // chosen; "1" offers items, and the small knife whose record the debt
    // never named is chosen and offered; "1" takes the deal.
    int other = -1;
    for (const Carried& k : paid_.knives)
        if (k.id != taken_.knives[0].id) other = k.slot;
    if (other < 0) return fail("no knife apart from the debt's");
    const std::string cup_row = offered_row_key("Wooden cup");
    if (cup_row.empty()) return fail("nobody offers the wooden cup");
    if (run("[C]\n[+]\n[ENTER]\n[T]\n{shot trade2}\n[1]\n{shot personal}\n" + cup_row + "[SPACE]\n{shot subject}\n[1]\n{shot offer2}\n" +
            weapon_row_key(paid_.player, other) + "{shot chosen2}\n[SPACE]\n{shot offered2}\n[1]\n{shot deal2}\n[SPACE]\n{shot done2}\n[ESC]\n") != 0)
        return fail("offering failed: " + folder_->read("game_stderr.txt"));
    offered_ = snapshot();
    return true;
}

TEST_F(DebtPaidGame, TakenInSightTheKnivesAreUnpaidWithADebtOfTwo) {
    ASSERT_EQ(taken_.knives.size(), 1u);
    EXPECT_EQ(taken_.knives[0].count, 2);
    EXPECT_EQ(taken_.knives[0].rec.ownflag & (OWN_UNPAID | OWN_TAKEN), OWN_UNPAID);
    EXPECT_EQ(taken_.village.has_debt, 1);
    ASSERT_EQ(debts_in_use(taken_.village), 1);
    EXPECT_EQ(taken_.village.item_debts[0].count, 2);
    EXPECT_EQ(taken_.village.item_debts[0].object_id, taken_.knives[0].id);
}

TEST_F(DebtPaidGame, OneKnifeTakenInHandIsARecordOfItsOwn) {
    ASSERT_EQ(split_.knives.size(), 2u);
    EXPECT_NE(split_.knives[0].id, split_.knives[1].id);
    int wielded = 0;
    for (const Carried& k : split_.knives) {
        EXPECT_EQ(k.count, 1);
        EXPECT_EQ(k.rec.ownflag & OWN_UNPAID, OWN_UNPAID);
        wielded += (k.rec.state_bits & OBJ_IN_FIRST_HAND) != 0;
    }
    EXPECT_EQ(wielded, 1);
    ASSERT_EQ(debts_in_use(split_.village), 1) << "the debt names one of the two";
}

TEST_F(DebtPaidGame, ThePaidDebtLeavesNoUnpaidMarkOnEitherKnife) {
    EXPECT_EQ(paid_.village.has_debt, 0);
    EXPECT_EQ(debts_in_use(paid_.village), 0);
    ASSERT_EQ(paid_.knives.size(), 2u);
    for (const Carried& k : paid_.knives) EXPECT_EQ(k.rec.ownflag & (OWN_UNPAID | OWN_TAKEN), 0) << k.id;
}

TEST_F(DebtPaidGame, TheVillagerPaidIsMarkedAsHavingTradedWithThePlayer) {
    EXPECT_TRUE(split_.traded_with.empty()) << "nobody has traded with the player before the payment";
    const uint32_t paid = carrier(paid_, paid_with_);
    ASSERT_NE(paid, 0u) << "the villager paid holds the knife paid with";
    EXPECT_EQ(paid_.traded_with, std::vector<uint32_t>{paid});
}

TEST_F(DebtPaidGame, TheKnifePaidForIsTakenInTradeAsThePlayersOwn) {
    EXPECT_EQ(offered_.log.find("is not yours", paid_.log.size()), std::string::npos);
    ASSERT_EQ(offered_.knives.size(), 1u) << "one knife went in the trade";
    EXPECT_EQ(offered_.knives[0].id, taken_.knives[0].id) << "the other one, whose record the debt never named";
    bool cup = false;
    for (int slot = 0; slot < PLR_INV_SLOTS; ++slot)
        if (offered_.player.plr_inv_count[slot] > 0 && offered_.player.plr_inv_id[slot] > 0)
            cup = cup || std::strncmp(object(offered_.player.plr_inv_id[slot]).name, "Wooden cup", 40) == 0;
    EXPECT_TRUE(cup) << "the wooden cup is the player's";
}

// Goods taken unpaid given back in a debt payment, though they have become
// records of their own since (fixed seed): two small knives of the village
// are taken in a villager's sight, one of them is taken in hand (a record
// the debt does not name), and that one is offered in the payment. The
// village takes it back as its own: the debt is one knife less.
class DebtReturnedGame : public KnivesTakenSuite {
protected:
    static void SetUpTestSuite() { play_once(play); }
    static bool play();

    static PlayerRecord split_, returned_;
    static VillageRecord village_split_, village_returned_;
    static int32_t in_hand_;
    static std::string talk_;
};
PlayerRecord DebtReturnedGame::split_{}, DebtReturnedGame::returned_{};
VillageRecord DebtReturnedGame::village_split_{}, DebtReturnedGame::village_returned_{};
int32_t DebtReturnedGame::in_hand_ = 0;
std::string DebtReturnedGame::talk_;

bool DebtReturnedGame::play() {
    const int32_t id = take_the_knives("", "[ENTER]\n[g]\n[ENTER]\n");
    if (id == 0) return false;

    // "w" takes one knife in hand.
    PlayerRecord taken;
    read_player_record(folder_->file("ARI/ARI.KMS"), taken);
    int slot = -1;
    for (int s = 0; s < PLR_INV_SLOTS; ++s)
        if (taken.plr_inv_id[s] > 0 && taken.plr_inv_count[s] > 0 &&
            std::strncmp(saved_object(*folder_, taken.plr_inv_id[s]).name, "Small knife", 40) == 0)
            slot = s;
    if (slot < 0) return fail("no knives taken");
    const int32_t stack = taken.plr_inv_id[slot];
    auto row_key = [](const PlayerRecord& p, int of) {
        int row = 0;
        for (int s = 0; s < of; ++s)
            if (p.plr_inv_id[s] > 0 && p.plr_inv_count[s] > 0 &&
                saved_object(*folder_, p.plr_inv_id[s]).item_class == ITEM_WEAPON)
                ++row;
        return std::string("[") + char('a' + row) + "]\n";
    };
    if (run("[w]\n" + row_key(taken, slot)) != 0) return fail("wielding failed: " + folder_->read("game_stderr.txt"));
    read_player_record(folder_->file("ARI/ARI.KMS"), split_);
    saved_village(*folder_, id, village_split_);
    int hand = -1;
    for (int s = 0; s < PLR_INV_SLOTS; ++s)
        if (split_.plr_inv_id[s] > 0 && split_.plr_inv_count[s] > 0 && split_.plr_inv_id[s] != stack &&
            std::strncmp(saved_object(*folder_, split_.plr_inv_id[s]).name, "Small knife", 40) == 0)
            hand = s;
    if (hand < 0) return fail("no knife of a record of its own");
    in_hand_ = split_.plr_inv_id[hand];

    // "C", "+", ENTER and "T": the debt stands first; "1" pays it, "1"
    // offers items, the knife in hand is chosen and SPACE offers it.
    if (run("[&]\n[y]\n[C]\n[+]\n[ENTER]\n[T]\n[1]\n{shot payment}\n[1]\n" + row_key(split_, hand) +
            "[SPACE]\n{shot returned}\n[ESC]\n") != 0)
        return fail("paying failed: " + folder_->read("game_stderr.txt"));
    read_player_record(folder_->file("ARI/ARI.KMS"), returned_);
    saved_village(*folder_, id, village_returned_);
    talk_ = folder_->read("debug_talk.txt");
    if (const char* keep = std::getenv("KSM_KEEP_SHOTS"))
        fs::copy(folder_->file("shots"), keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    return true;
}

TEST_F(DebtReturnedGame, AKnifeOfARecordOfItsOwnIsTakenBackAgainstTheDebt) {
    ASSERT_EQ(debts_in_use(village_split_), 1);
    EXPECT_EQ(village_split_.item_debts[0].count, 2);
    EXPECT_NE(village_split_.item_debts[0].object_id, in_hand_) << "the debt names the other record";
    EXPECT_NE(talk_.find("You want to return our"), std::string::npos) << talk_;
    int owed = 0;
    for (const VillageDebt& d : village_returned_.item_debts)
        if (d.in_use) owed += d.count;
    EXPECT_EQ(owed, 1) << "one knife is still owed";
    EXPECT_EQ(village_returned_.has_debt, 1);
    bool holds = false;
    for (int s = 0; s < PLR_INV_SLOTS; ++s) holds = holds || (returned_.plr_inv_id[s] == in_hand_ && returned_.plr_inv_count[s] > 0);
    EXPECT_FALSE(holds) << "the knife went back to the village";
}

// A debt paid partly by a reward, started over (fixed seed): two small
// knives of the village are taken in a villager's sight (a debt of 48), and
// the village owes the player a reward of 10 (the console's "soc" grants
// it, as a quest's reward would). The player pays the debt: the reward
// covers a part of it, and an offer for the rest is accepted; thinking again
// takes the offer back and leaves the payment open for a new one, with the
// goods still owed.
class DebtCreditGame : public KnivesTakenSuite {
protected:
    static void SetUpTestSuite() { play_once(play); }
    static bool play();

    static VillageRecord credited_, after_;
    static std::string talk_;
};
VillageRecord DebtCreditGame::credited_{}, DebtCreditGame::after_{};
std::string DebtCreditGame::talk_;

bool DebtCreditGame::play() {
    const int32_t id = take_the_knives("", "[ENTER]\n[g]\n[ENTER]\n");
    if (id == 0) return false;

    // The console ("*", K, D): "soc", no axe lent, a reward of 10, not
    // cleared, no news fetched or told.
    if (run("[*]\n[K]\n[D]\n[ENTER]\n{text soc}\n[ENTER]\n{shot soc}\n[ESC]\n[n]\n[y]\n[n]\n[n]\n[n]\n{shot credited}\n") != 0)
        return fail("the console failed: " + folder_->read("game_stderr.txt"));
    saved_village(*folder_, id, credited_);

    // "C", "+", ENTER and "T": the reward is spoken of and "1" settles for
    // it; "1" offers items, the first weapon of the pack is chosen and
    // SPACE offers it, enough for the rest; "2" thinks again.
    if (run("[&]\n[y]\n[C]\n[+]\n[ENTER]\n[T]\n{shot trade}\n[1]\n{shot payment}\n[1]\n[a]\n[SPACE]\n{shot offered}\n"
            "[2]\n{shot again}\n[ESC]\n") != 0)
        return fail("paying failed: " + folder_->read("game_stderr.txt"));
    saved_village(*folder_, id, after_);
    talk_ = folder_->read("debug_talk.txt");
    if (const char* keep = std::getenv("KSM_KEEP_SHOTS"))
        fs::copy(folder_->file("shots"), keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    return true;
}

TEST_F(DebtCreditGame, StartedOverAPaymentTheRewardCoversInPartStaysOpen) {
    EXPECT_FLOAT_EQ(credited_.credit, 10.0f);
    ASSERT_EQ(debts_in_use(credited_), 1);
    EXPECT_GT(credited_.item_debts[0].total_value, credited_.credit) << "the reward covers a part";
    const size_t again = talk_.find("\"Let me think again...\"");
    ASSERT_NE(again, std::string::npos) << talk_;
    EXPECT_EQ(talk_.find("bring them back where you got them", again), std::string::npos) << talk_;
    EXPECT_NE(talk_.find("give me another offer", again), std::string::npos) << talk_;
    EXPECT_EQ(after_.has_debt, 1) << "the knives are still owed";
}

}  // namespace
