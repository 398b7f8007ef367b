// What items are worth, who owns them, goods taken in a village seen or
// unseen with their debts, putting them back, and what a dying creature
// leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/files.h"
#include "base/platform.h"
#include "body/body_condition.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "creatures/creature_table.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/markers.h"
#include "maps/world_files.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "objects/object_values.h"
#include "objects/ownership.h"
#include "society/village_debts.h"
#include "society/villages.h"
#include "support/fixture_world.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "ui/message_line.h"

namespace {

// The planted villager who sees the player, and what was shouted.
int planted_witness = -1000;
// Holds the latest shout until it is cleared, so a test that expects silence after a shout must
// empty it first.
std::string shouted;
// Reads planted_witness at the time of the call, so a test can change the witness after SetUp has
// installed the services. The value -1000 stands for nobody.
int plant_witness(int) { return planted_witness; }
int plant_villager(int) { return -1000; }
int plant_shout(int, const char* text) {
    shouted = text;
    return 1;
}

// Builds an unowned thing of the given class, with the grade stored in quality. Fields not named
// here keep what obj_clear_record gives them, and callers then set kind, unit_price, ownerID or
// the flags as they need.
ObjectRecord record(uint8_t item_class, float price, float weight, float full_weight, int grade) {
    ObjectRecord r;
    obj_clear_record(r);
    r.item_class = item_class;
    r.kind = 300;
    copy_text(r.name, "thing");
    r.price = price;
    r.weight = weight;
    r.full_weight = full_weight;
    r.quality = uint8_t(grade);
    return r;
}

// The value is the price times weight over full weight times a factor for the grade: 0.25, 0.5, 1,
// 1.25 and 1.5 for grades 1 to 5. The worn tool shows all three: 10 x 1/4 x 0.5 = 1.25. Food
// leaves out the weight share, and skins other than kind 412 are cut to a quarter.
TEST(ObjectValue, PriceWeightGradeSkinsAndContents) {
    struct Case {
        const char* what;
        ObjectRecord r;
        float value;
    };
    ObjectRecord skin412 = record(ITEM_SKIN, 40, 2, 2, 3);
    skin412.kind = 412;
    ObjectRecord skin = record(ITEM_SKIN, 40, 2, 2, 3);
    ObjectRecord by_pound = record(ITEM_FOOD, 100, 4, 4, 4);
    // A unit price replaces the price altogether: 4 x 2 x 1.25 = 10, and the price of 100 plays no
    // part.
    by_pound.unit_price = 2;
    const Case cases[] = {
        {"grade-5 weapon at half its weight", record(ITEM_WEAPON, 8, 3, 6, 5), 6.0f},
        {"grade 0 counts as 3", record(ITEM_WEAPON, 8, 6, 6, 0), 8.0f},
        {"grade 1", record(ITEM_ARMOUR, 8, 6, 6, 1), 2.0f},
        {"a worn tool", record(ITEM_TOOL, 10, 1, 4, 2), 1.25f},
        {"food is not worn down by weight", record(ITEM_FOOD, 10, 1, 4, 3), 10.0f},
        {"priced by the pound", by_pound, 4 * 2 * 1.25f},
        {"skin of kind 412 keeps its value", skin412, 40.0f},
        {"other skins a quarter", skin, 10.0f},
    };
    for (const Case& k : cases) EXPECT_FLOAT_EQ(obj_value(k.r), k.value) << k.what;
}

// The value of filled goods is a sum over the contents link: flour 5 x 4 = 20, plus the bag at 6 x
// 1.25 = 7.5, makes 27.5. The bag weighs 0 of its full 10, so a weight share would have made it
// worthless.
TEST(ObjectValue, FilledGoodsBringTheirContainersPrice) {
    reset_object_store();
    // Flour filled into a bag, as packing leaves it: the flour's record is
    // linked to the bag it sits in.
    ObjectRecord flour = record(ITEM_FOOD, 0, 5, 5, 3);
    flour.unit_price = 4;
    ObjectRecord bag = record(ITEM_CONTAINER, 6, 0, 10, 4);
    EXPECT_FLOAT_EQ(obj_value(bag), 6.0f * 1.25f);
    flour.contents = obj_store_new(bag);
    EXPECT_FLOAT_EQ(obj_value(flour), 20.0f + 6.0f * 1.25f);
    // The container's price by its grade, whatever it weighs now.
    ObjectRecord pot = record(ITEM_CONTAINER, 8, 0, 10, 5);
    // The pot's own unit price is passed over when it serves as a container. It adds 8 x 1.5 = 12,
    // for 32 in all.
    pot.unit_price = 3;
    flour.contents = obj_store_new(pot);
    EXPECT_FLOAT_EQ(obj_value(flour), 20.0f + 8.0f * 1.5f);
    // For a tool the threshold is 12, inclusive. Food does not count as valuable even at 500.
    EXPECT_EQ(obj_is_valuable(record(ITEM_TOOL, 12, 1, 1, 3)), 1);
    EXPECT_EQ(obj_is_valuable(record(ITEM_TOOL, 11.9f, 1, 1, 3)), 0);
    EXPECT_EQ(obj_is_valuable(record(ITEM_FOOD, 500, 1, 1, 3)), 0);
    reset_object_store();
}

class Ownership : public ::testing::Test {
protected:
    // As a member this is constructed before SetUp runs, so it sees both globals before SetUp
    // overwrites them, and it is destroyed only after TearDown.
    KeptGlobals kept_{messages_suppressed, ownership_services};
    // The tests that loop over rows call this again for each row, so it must bring all the state
    // they use back to the start by itself: villages, debts, creatures, map objects, pack and
    // clock. The player ends up on the village's own square at minute 10000, from which the
    // deadlines below are counted.
    void SetUp() override {
        world = make_fixture_world("OWN");
        load_world_files();
        std::memset(Markers, 0, sizeof Markers);
        reset_object_store();
        reset_villages();
        reset_ownership();
        reset_creature_tables();
        reset_map_object_table();
        std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
        std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
        Plr.days_played = 10;
        Plr.total_minutes = 10000;
        Plr.quest_id_counter = 40;
        copy_text(Plr.map_name, "BIGMAP");
        is_world_map();
        messages_suppressed = true;
        seed_random(11);
        v = world.village;
        // The id is given out after reset_villages(), so it belongs to the fresh village table.
        // Items, debts and checks below all name the village by it.
        village = assign_village_id(v.x, v.y, 0);
        player_x = v.x;
        player_y = v.y;
        planted_witness = -1000;
        shouted.clear();
        ownership_services = {plant_witness, plant_villager, plant_shout};
    }
    void TearDown() override {
        reset_villages();
    }

    // Owned by the village but with no ownership flag set: neither taken nor unpaid until a
    // pick-up or a check marks it.
    int owned_item(float price) {
        ObjectRecord r = record(ITEM_TOOL, price, 1, 1, 3);
        r.ownerID = village;
        return obj_store_new(r);
    }
    // Returns a copy, so changing the result does not reach the store.
    static ObjectRecord rec(int id) {
        ObjectRecord r;
        return obj_record(id, r);
    }
    // Adds up the counts of the debts in use for one object id. It leaves the given village as the
    // current one, which changes what CurVillage refers to afterwards.
    static int debt_count(int32_t village, int id) {
        set_current_village(village);
        int n = 0;
        for (const VillageDebt& d : CurVillage.item_debts)
            if (d.in_use && d.object_id == id) n += d.count;
        return n;
    }

    PlayFolder folder{false};
    FixtureWorld world;
    FixturePoint v{};
    int32_t village = 0;
};

// An object is free without an owner, bound once ownerID is set, and free again under
// OWN_FREE_AGAIN. In that last case the status reports owner 0 although the record still holds
// ownerID 5.
TEST_F(Ownership, StatusOfRecordsAndOfMapItems) {
    ObjectRecord r = record(ITEM_TOOL, 8, 1, 1, 3);
    EXPECT_EQ(obj_owner_status(r).free, 1);
    r.ownerID = 5;
    EXPECT_EQ(obj_owner_status(r).free, 0);
    EXPECT_EQ(obj_owner_status(r).owner, 5);
    r.ownflag = OWN_FREE_AGAIN;
    EXPECT_EQ(obj_owner_status(r).free, 1);
    EXPECT_EQ(obj_owner_status(r).owner, 0);

    // On the world map a record's square is its world cell.
    const int plain = obj_store_new(record(ITEM_TOOL, 8, 1, 1, 3));
    const int claimed = put_object_on_map(MK_ITEM, v.x, v.y, plain, 1);
    // The claim sits on the map record, not on the object: the stored thing has no owner, and the
    // status takes the village from the square it lies on.
    mark_map_item_claimed(claimed);
    EXPECT_EQ(Data[claimed].ref, MAP_REF_CLAIMED);
    EXPECT_EQ(map_item_owner_status(claimed).owner, village);
    EXPECT_EQ(map_item_owner_status(claimed).free, 0);
    const int unclaimed = put_object_on_map(MK_ITEM, v.x, v.y, obj_store_new(record(ITEM_FOOD, 8, 1, 1, 3)), 1);
    EXPECT_EQ(map_item_owner_status(unclaimed).free, 1) << "an unclaimed item is its object's";
    // In a village of culture 11 goods are free.
    culture_grid[(v.y / 32) * 96 + v.x / 32] = 11;
    EXPECT_EQ(map_item_owner_status(claimed).free, 1);
}

// Follows goods through both stages. An unseen pick-up only marks them OWN_TAKEN and records no
// debt; a later check of the village replaces that mark with OWN_UNPAID and enters the debt.
TEST_F(Ownership, UnseenPickupIsTakenAndBecomesUnpaidWhenTheVillageLooks) {
    const int id = owned_item(16);
    const OwnerStatus owned{0, village, 0, 0};
    // The id that comes back is the one to carry on with. The marks are read from its record, and
    // 0 would mean failure.
    const int taken = village_member_sees_pickup(id, 3, 0, owned);
    ASSERT_NE(taken, 0);
    EXPECT_EQ(rec(taken).ownflag & (OWN_UNPAID | OWN_TAKEN), OWN_TAKEN);
    EXPECT_EQ(rec(taken).x, v.x) << "the origin cell is stamped";
    EXPECT_EQ(rec(taken).y, v.y);
    EXPECT_EQ(debt_count(village, taken), 0) << "nobody saw it: no debt";

    // Both the id and the count matter. With the count at 0 the slot no longer counts as holding
    // goods, even though the id is still there.
    Plr.plr_inv_id[0] = taken;
    Plr.plr_inv_count[0] = 3;
    EXPECT_EQ(plr_has_goods_of_village(village), 1);
    EXPECT_EQ(plr_has_goods_of_village(village + 1), 0);
    // Put down and picked up again: the question follows the pack.
    Plr.plr_inv_count[0] = 0;
    EXPECT_EQ(plr_has_goods_of_village(village), 0);
    Plr.plr_inv_count[0] = 3;
    EXPECT_EQ(plr_has_goods_of_village(village), 1);
    // The village looks, forced: taken goods become unpaid with a debt of
    // the slot's count.
    check_unpaid_goods(village, 1);
    // The slot is read afresh, since marking goods as unpaid may leave a different object id in
    // it.
    const int unpaid = Plr.plr_inv_id[0];
    EXPECT_EQ(rec(unpaid).ownflag & (OWN_UNPAID | OWN_TAKEN), OWN_UNPAID);
    EXPECT_EQ(debt_count(village, unpaid), 3);
    // A free object with no owner is never marked.
    const int nobody = obj_store_new(record(ITEM_TOOL, 8, 1, 1, 3));
    EXPECT_EQ(village_member_sees_pickup(nobody, 1, 0, OwnerStatus{0, 0, 0, 1}), nobody);
    EXPECT_EQ(rec(nobody).ownflag, 0);
}

// A witness makes the goods unpaid at once, with a debt for the full count. Passing the already
// unpaid id in again returns the same id and leaves the debt at 4, not 8. The third argument
// overrides the witness, and the goods end up only taken.
TEST_F(Ownership, APickupInAWitnesssSightIsUnpaidWithItsDebtOnce) {
    planted_witness = 5;
    const int id = owned_item(16);
    const int unpaid = village_member_sees_pickup(id, 4, 0, OwnerStatus{0, village, 0, 0});
    EXPECT_EQ(rec(unpaid).ownflag & (OWN_UNPAID | OWN_TAKEN), OWN_UNPAID);
    EXPECT_EQ(debt_count(village, unpaid), 4);
    EXPECT_EQ(village_member_sees_pickup(unpaid, 4, 0, OwnerStatus{0, village, 0, 0}), unpaid);
    EXPECT_EQ(debt_count(village, unpaid), 4) << "no second debt";
    // The quiet flag: taken, however many see it.
    const int quiet = village_member_sees_pickup(owned_item(17), 1, 1, OwnerStatus{0, village, 0, 0});
    EXPECT_EQ(rec(quiet).ownflag & (OWN_UNPAID | OWN_TAKEN), OWN_TAKEN);
}

TEST_F(Ownership, LeavingWithUnpaidGoodsBeforeAWitnessIsShoutedAt) {
    planted_witness = 5;
    ObjectRecord r = record(ITEM_TOOL, 16, 1, 1, 3);
    r.ownerID = village;
    r.ownflag = OWN_UNPAID;
    r.x = int16_t(v.x);
    r.y = int16_t(v.y);
    Plr.plr_inv_id[0] = obj_store_new(r);
    Plr.plr_inv_count[0] = 1;
    // The unpaid flag was set by hand rather than by a pick-up, so the matching debt has to be
    // entered by hand too.
    add_village_item_debt(village, Plr.plr_inv_id[0], 1);

    player_x = v.x + 4;  // away from the village's cell
    // Without the force argument the check still acts, because the player stands outside the
    // village's cell with its unpaid goods. The deadline is 15 minutes on: 10000 + 15 = 10015.
    check_unpaid_goods(village, 0);
    EXPECT_EQ(shouted, "Don't you dare to leave with unpaid goods!");
    set_current_village(village);
    EXPECT_EQ(CurVillage.perinta, 2);
    EXPECT_EQ(CurVillage.collection_level, 3);
    EXPECT_EQ(CurVillage.collection_deadline, Plr.total_minutes + 15);

    // The same village again: nothing until forced.
    shouted.clear();
    check_unpaid_goods(village, 0);
    EXPECT_TRUE(shouted.empty());
}

// Goods are put back only in the world cell stamped on their record. Elsewhere return_unpaid_item
// gives 0 and the debt of 2 stays; at the origin it gives an id and clears the whole debt.
TEST_F(Ownership, PuttingUnpaidGoodsBackAtTheirOriginClearsTheDebt) {
    ObjectRecord r = record(ITEM_TOOL, 16, 1, 1, 3);
    r.ownerID = village;
    r.ownflag = OWN_UNPAID;
    r.x = int16_t(v.x);
    r.y = int16_t(v.y);
    const int id = obj_store_new(r);
    add_village_item_debt(village, id, 2);
    ASSERT_EQ(debt_count(village, id), 2);

    player_x = v.x + 4;  // another world cell
    EXPECT_EQ(return_unpaid_item(id, 2, 1), 0);
    EXPECT_EQ(debt_count(village, id), 2) << "dropped elsewhere the debt stays";
    player_x = v.x;
    const int back = return_unpaid_item(id, 2, 1);
    // The flag is checked on the record that came back, while the debt is looked up under the id
    // it was entered with, as the two ids may differ.
    ASSERT_NE(back, 0);
    EXPECT_EQ(rec(back).ownflag & OWN_UNPAID, 0);
    EXPECT_EQ(debt_count(village, id), 0);
}

// Goods the player took and handed to a creature of the party are the
// village's business too: the player's load notes their village, and a
// look with a witness about makes them unpaid with their debt. A stranger
// holding such goods is none of it.
TEST_F(Ownership, GoodsTakenAndHeldByThePlayersCreaturesBecomeUnpaid) {
    // Each of the first four rows sets just one thing that ties the creature to the player: the
    // party flag, the party move mode, the tied status or the owner. The stranger has none of
    // them.
    const struct {
        const char* who;
        uint8_t cre_class;
        int32_t party_flags;
        uint8_t move_mode;
        uint8_t cre_status;
        int32_t owner;
        bool looked_at;
    } rows[] = {
        {"a companion", CRE_CLASS_HUMAN, PARTY_MEMBER, 0, 0, 0, true},
        {"a person asked to join", CRE_CLASS_HUMAN, 0, MOVE_MODE_PARTY, 0, 0, true},
        {"a leashed animal", 2, 0, 0, CRE_STATUS_TIED, 0, true},
        {"the player's own animal", 2, 0, 0, 0, OWNER_PLAYER, true},
        {"a stranger", CRE_CLASS_HUMAN, 0, 0, 0, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.who);
        // A fresh start for each row; otherwise debts, marks and creatures of the row before would
        // carry over.
        SetUp();
        planted_witness = 5;
        // The quiet argument keeps the goods merely taken although a witness is planted, so that
        // the change to unpaid is left to the check further down.
        const int taken = village_member_sees_pickup(owned_item(16), 2, 1, OwnerStatus{0, village, 0, 0});
        ASSERT_EQ(rec(taken).ownflag & OWN_OWED_BITS, OWN_TAKEN);
        std::memset(&Cre[3], 0, sizeof(CreatureRecord));
        Cre[3].cre_class = row.cre_class;
        Cre[3].party_flags = row.party_flags;
        Cre[3].move_mode = row.move_mode;
        Cre[3].cre_status = row.cre_status;
        Cre[3].owner = row.owner;
        Cre[3].inv_id[0] = taken;
        Cre[3].inv_count[0] = 2;
        // The slot alone does not put the creature on the map. It also needs its reference here
        // and a map record whose DATA is CREATURE_REF_BASE plus the slot number.
        CreSlotRefs[3] = 1503;
        clear_staging_object();
        map_object_staging.TYPE = MK_CREATURE;
        map_object_staging.x = uint16_t(v.x + 1);
        map_object_staging.y = uint16_t(v.y);
        map_object_staging.DATA = CREATURE_REF_BASE + 3;
        insert_map_object(-1);

        // This has to come before the questions about held goods, since working out the player's
        // load is what gathers the villages of goods in the creatures' hands.
        cre_compute_load(-1);
        EXPECT_EQ(held_goods_has_village(village), row.looked_at ? 1 : 0) << "the load notes the village";
        EXPECT_EQ(plr_has_goods_of_village(village), row.looked_at ? 1 : 0);
        check_unpaid_goods(village, 0);
        const int now_held = Cre[3].inv_id[0];
        if (!row.looked_at) {
            // The stranger keeps the very same object id, so its goods were not re-marked.
            EXPECT_EQ(now_held, taken);
            continue;
        }
        EXPECT_EQ(rec(now_held).ownflag & OWN_OWED_BITS, OWN_UNPAID);
        EXPECT_EQ(debt_count(village, now_held), 2);
        set_current_village(village);
        EXPECT_EQ(CurVillage.perinta, 1) << "the witness named the terms";
        EXPECT_EQ(CurVillage.collection_deadline, Plr.total_minutes + 15);
        // The person asked to join began with only the party move mode. By now that has turned
        // into the PARTY_MEMBER flag with move mode 0, the state the companion started in.
        if (row.cre_class == CRE_CLASS_HUMAN) {
            EXPECT_NE(Cre[3].party_flags & PARTY_MEMBER, 0);
            EXPECT_EQ(Cre[3].move_mode, 0);
        }
        if (row.party_flags & PARTY_MEMBER) {
            EXPECT_NE(Cre[3].map_flags & 0x02, 0) << "the party mark";
        }
    }
}

// An old debt of the village's: a witness asks the player to barter over
// it, or, where the village talks trade, names its terms; a village that
// makes no such offer says nothing.
TEST_F(Ownership, AnOldDebtBringsAnOfferToBarterOrTheTradeTerms) {
    // A debt 20 minutes old brings the offer and one of 10 minutes does not. Where trade is talked
    // the age does not matter: the terms are set even at 0 minutes, and without a shout. A
    // deadline of 0 in the table means that none is set.
    const struct {
        const char* what;
        uint8_t no_offer, trade_talk;
        int minutes_on;  // since the debt was made
        int witness;
        const char* shout;
        int state, level, deadline;
    } rows[] = {
        {"an old debt", 0, 0, 20, 5, "You have found something to barter about? Let's talk about it.", 1, 2, 10},
        {"a fresh debt", 0, 0, 10, 5, "", 0, 0, 0},
        {"no witness", 0, 0, 20, -1000, "", 0, 0, 0},
        {"no offers", 1, 0, 20, 5, "", 0, 0, 0},
        {"trade talk", 0, 1, 20, 5, "", 2, 3, 10},
        {"trade talk over a fresh debt", 0, 1, 0, 5, "", 2, 3, 10},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        SetUp();
        player_x = v.x + 4;  // nothing carried; not leaving with anything
        // The debt is entered before the clock moves on, which is what gives it its age. Moving
        // the clock first would leave every debt fresh.
        add_village_item_debt(village, owned_item(16), 1);
        set_current_village(village);
        CurVillage.no_barter_offer = row.no_offer;
        CurVillage.trade_talk = row.trade_talk;
        Plr.total_minutes += row.minutes_on;
        planted_witness = row.witness;
        check_unpaid_goods(village, 1);
        EXPECT_EQ(shouted, row.shout);
        // Selected again so that the results are read from this village, whichever one the check
        // left as current.
        set_current_village(village);
        EXPECT_EQ(CurVillage.perinta, row.state);
        EXPECT_EQ(CurVillage.collection_level, row.level);
        // Counted from the moved clock: for the old debt that is 10000 + 20 + 10 = 10030.
        EXPECT_EQ(CurVillage.collection_deadline, row.deadline ? Plr.total_minutes + row.deadline : 0);
    }
}

// Creature slot 2 stands on square (x, y), about to die.
void place_dying_creature(int x, int y) {
    // Clears the whole slot, belongings included, so tests must fill the pack or worn slots after
    // calling this.
    std::memset(&Cre[2], 0, sizeof(CreatureRecord));
    Cre[2].cre_class = 2;
    CreSlotRefs[2] = 1500;
    clear_staging_object();
    map_object_staging.TYPE = MK_CREATURE;
    map_object_staging.x = uint16_t(x);
    map_object_staging.y = uint16_t(y);
    map_object_staging.DATA = CREATURE_REF_BASE + 2;
    insert_map_object(-1);
}

// The stack falls as one map record with its amount of 6 intact. The draw runs from 0 to 79 and
// the loss is that plus 10 percent, so 11 to 90 percent remains, which for a price of 100 gives
// the bounds below. Comparing the two shares needs no knowledge of the draw.
TEST_F(Ownership, ADyingCreatureDropsItsWholeStackLighterAndCheaper) {
    place_dying_creature(v.x, v.y);
    const int id = obj_store_new(record(ITEM_WEAPON, 100, 10, 10, 3));
    Cre[2].inv_id[4] = id;
    Cre[2].inv_count[4] = 6;
    cre_drop_item_on_death(2, 4);
    const int at = find_map_object(MK_ITEM, v.x, v.y);
    ASSERT_GE(at, 0);
    EXPECT_EQ(Data[at].amount, 6);
    const ObjectRecord left = rec(Data[at].DATA);
    EXPECT_GE(left.price, 11.0f);
    EXPECT_LE(left.price, 90.0f);
    EXPECT_FLOAT_EQ(left.price / 100.0f, left.weight / 10.0f) << "price and weight lose the same share";
    cre_drop_item_on_death(2, 5);  // an empty slot drops nothing
}

// The worn slots fall by the same draw: below 80, the copy lighter and
// cheaper by (draw + 10) percent. An empty worn slot, or one past the
// seven, leaves nothing.
TEST_F(Ownership, ADyingCreaturesWornThingsFallByTheDraw) {
    place_dying_creature(v.x, v.y);
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        seed_random(seed);
        // Takes the draw ahead of time, to predict the loss. A draw of 30 costs 40 percent and
        // leaves a weight of 12 out of 20 and a price of 120 out of 200.
        const int draw = random_below(80);
        const int id = obj_store_new(record(ITEM_ARMOUR, 200, 20, 20, 3));
        Cre[2].worn[6] = id;
        // Seeding again makes the drop see the same number. This works only while that draw is the
        // first random number cre_drop_item_on_death takes.
        seed_random(seed);
        // Numbers from CRE_DEATH_WORN_SLOT up select worn slots, lower ones the pack; 6 is the
        // last of the seven worn slots.
        cre_drop_item_on_death(2, CRE_DEATH_WORN_SLOT + 6);
        const int at = find_map_object(MK_ITEM, v.x, v.y);
        ASSERT_GE(at, 0) << seed;
        EXPECT_EQ(Data[at].amount, 1);
        const ObjectRecord left = rec(Data[at].DATA);
        EXPECT_NEAR(left.weight, 20.0f * (90 - draw) / 100.0f, 1e-4) << "draw " << draw;
        EXPECT_NEAR(left.price, 200.0f * (90 - draw) / 100.0f, 1e-3) << "draw " << draw;
        // The square has to be empty again, or the next seed's search could find this drop, and
        // the final check that nothing lies here would fail.
        free_map_object(at);
    }
    Cre[2].worn[5] = 0;
    cre_drop_item_on_death(2, CRE_DEATH_WORN_SLOT + 5);
    cre_drop_item_on_death(2, CRE_DEATH_WORN_SLOT + 7);
    EXPECT_LT(find_map_object(MK_ITEM, v.x, v.y), 0);
}

}  // namespace
