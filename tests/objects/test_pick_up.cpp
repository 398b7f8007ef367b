// Carry limits and picking up: what the player and creatures may take, and
// what a pick-up leaves of the map record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/platform.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/item_commands.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/play_folder.h"
#include "ui/message_line.h"

#include "object_fixture.h"

namespace {

// Builds a minimal tool record. The kind is 300 plus the code of the name's first letter, so
// "Stone" gives 300 + 83 = 383, and names that share an initial share a kind. Weight and full
// weight are equal, so the thing counts as unworn.
ObjectRecord pick_up_thing(const char* name, float weight) {
    ObjectRecord r;
    obj_clear_record(r);
    r.item_class = ITEM_TOOL;
    r.kind = 300 + uint8_t(name[0]);
    copy_text(r.name, name);
    r.weight = r.full_weight = weight;
    return r;
}

class Carrying : public ::testing::Test {
protected:
    // Plr is copied before it is zeroed, since TearDown puts the whole record back. The map name
    // has to be in place before is_world_map() is called; its result is dropped here, so the call
    // matters only for what it sets up. The body weight of 150 is what the limits in the tests
    // below rest on.
    void SetUp() override {
        saved_ = Plr;
        reset_object_store();
        reset_map_object_table();
        reset_carry_state();
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.map_name, "ZOOMMAP");
        is_world_map();
        Plr.body_weight = 150;
        player_x = PX;
        player_y = PY;
        messages_suppressed = false;
        skip_message_pauses = true;
        last_message[0] = 0;
    }
    void TearDown() override {
        reset_map_object_table();
        reset_object_store();
        reset_carry_state();
        skip_message_pauses = false;
        Plr = saved_;
    }
    PlayFolder folder;
    PlayerRecord saved_;
};

// With a body weight of 150 the limit is 1.5 x 150 = 225, inclusive, and it applies to weight
// times count: 5 x 45 = 225 passes while 5 x 45.2 = 226 is refused. A thousand weightless things
// pass, so the count alone sets no limit here.
TEST_F(Carrying, ThePlayerTakesUpToOneAndAHalfBodyWeightsAtATime) {
    const struct {
        float weight;
        int count;
        bool taken;
    } cases[] = {
        {225.0f, 1, true},  {226.0f, 1, false}, {45.0f, 5, true},
        {45.2f, 5, false},  {0.0f, 1000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.weight) + " x " + std::to_string(c.count));
        // Cleared in each round, because the text of an earlier refusal would fail the
        // empty-message check of the next case that is taken.
        last_message[0] = 0;
        const int id = obj_store_new(pick_up_thing("Stone", c.weight));
        EXPECT_EQ(can_take_item(-1, c.count, id), c.taken ? 1 : 0);
        EXPECT_EQ(current_taker, -1);
        if (c.taken) {
            EXPECT_STREQ(last_message, "");
        } else {
            EXPECT_NE(std::string(last_message).find("too heavy"), std::string::npos) << last_message;
        }
    }
    // The whole load does not count, only the take.
    Plr.carried_load = 1000.0f;
    // A load of 1000 is far past 225, yet a further take of exactly 225 still passes. This call
    // takes the total weight directly, not an id and a count.
    EXPECT_TRUE(cre_can_carry(-1, 225.0f));
}

// Filling the slot just below PLR_TAKE_LAST_SLOT changes nothing; filling that slot itself refuses
// the take. The feather asked for is already in both slots, so having a stack of the same object
// does not get round the refusal.
TEST_F(Carrying, TheNinetyFirstSlotInUseRefusesEvenAFeather) {
    const int feather = obj_store_new(pick_up_thing("Feather", 0.01f));
    Plr.plr_inv_id[PLR_TAKE_LAST_SLOT - 1] = feather;
    Plr.plr_inv_count[PLR_TAKE_LAST_SLOT - 1] = 1;
    EXPECT_EQ(can_take_item(-1, 1, feather), 1);
    Plr.plr_inv_id[PLR_TAKE_LAST_SLOT] = feather;
    Plr.plr_inv_count[PLR_TAKE_LAST_SLOT] = 1;
    EXPECT_EQ(can_take_item(-1, 1, feather), 0);
    EXPECT_NE(std::string(last_message).find("any more"), std::string::npos) << last_message;
}

// Unlike the player's limit, this one counts what is already held. Three loads of 50 make 150, so
// 50.0 more fits the 200 and 50.1 does not; at four loads only a take of no weight passes.
TEST_F(Carrying, ACreatureLoadsUpToTwiceItsOwnWeightInAll) {
    const int slot = 7;
    // The fixture keeps only Plr, so this test must save the creature slot itself and put it back
    // at the end.
    CreatureRecord saved = Cre[slot];
    std::memset(&Cre[slot], 0, sizeof Cre[slot]);
    Cre[slot].weight = 45.3f;  // 100 lb: 200 lb in all
    const int load = obj_store_new(pick_up_thing("Load", 50.0f));
    const struct {
        int carried;  // of the 50 lb load
        float more;
        bool can;
    } cases[] = {
        {0, 200.0f, true}, {0, 200.5f, false}, {3, 50.0f, true}, {3, 50.1f, false}, {4, 0.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.carried) + " + " + std::to_string(c.more));
        Cre[slot].inv_id[0] = c.carried ? load : 0;
        Cre[slot].inv_count[0] = c.carried;
        EXPECT_EQ(cre_can_carry(slot, c.more) != 0, c.can);
    }
    Cre[slot].inv_id[0] = load;
    Cre[slot].inv_count[0] = 4;
    // Four loads are 200 already, and one more would make 250. The refusal still records the
    // creature as current_taker.
    EXPECT_EQ(can_take_item(slot, 1, load), 0);
    EXPECT_EQ(current_taker, slot);
    EXPECT_STREQ(last_message, "") << "a creature's refusal is not the player's to read";
    Cre[slot] = saved;
}

// pick_up_map_item returns 0 when refused and 1 when it took something. In neither case does it
// change the map record: after 2 of 5 nails are taken the record still says 5, so a caller that
// forgets to lower it would leave the taken nails on the ground as well.
TEST_F(Carrying, APickUpRefusedLeavesTheMapRecordAsItWas) {
    const int heavy = obj_store_new(pick_up_thing("Anvil", 226.0f));
    const int at = put_object_on_map(MK_ITEM, PX, PY, heavy, 1);
    ASSERT_GE(at, 0);
    // A copy, not a reference, so the byte comparison after the call catches a change in any
    // field.
    const MapObject before = Data[at];
    EXPECT_EQ(pick_up_map_item(at, 1, 0), 0);
    EXPECT_EQ(std::memcmp(&before, &Data[at], sizeof before), 0);
    EXPECT_EQ(Plr.plr_inv_id[0], 0);

    const int light = obj_store_new(pick_up_thing("Nail", 1.0f));
    const int nails = put_object_on_map(MK_ITEM, PX, PY, light, 5);
    ASSERT_GE(nails, 0);
    const MapObject nails_before = Data[nails];
    EXPECT_EQ(pick_up_map_item(nails, 2, 0), 1);
    EXPECT_EQ(std::memcmp(&nails_before, &Data[nails], sizeof nails_before), 0) << "the caller lowers it";
    EXPECT_EQ(Plr.plr_inv_count[0], 2);
    ObjectRecord got;
    obj_record(Plr.plr_inv_id[0], got);
    EXPECT_STREQ(got.name, "Nail");
}

}  // namespace

namespace {

// The link is cleared during the pick-up itself. The record is read back through the id in the
// carried slot, since that need not be the id that was laid on the map.
TEST_F(Carrying, ALeashWhoseAnimalIsGoneForgetsItWhenPickedUp) {
    ObjectRecord leash = pick_up_thing("Leash", 0.5f);
    leash.subclass = 9;
    leash.link = 1234;  // no creature of that identity on the map
    const int at = put_object_on_map(MK_ITEM, PX, PY, obj_store_new(leash), 1);
    ASSERT_GE(at, 0);
    ASSERT_EQ(pick_up_map_item(at, 1, 0), 1);
    ObjectRecord got;
    obj_record(Plr.plr_inv_id[0], got);
    EXPECT_STREQ(got.name, "Leash");
    EXPECT_EQ(got.link, 0);
}

TEST_F(Carrying, TheBuildersPickListHoldsAtMostTwentyItemsAndNeverTheBoatSatIn) {
    const int stone = obj_store_new(pick_up_thing("Stone", 5.0f));
    ObjectRecord boat = pick_up_thing("Boat", 60.0f);
    boat.item_class = ITEM_VEHICLE;
    boat.subclass = 13;
    const int boat_id = obj_store_new(boat);
    clear_staging_object();
    map_object_staging.TYPE = MK_ITEM;
    map_object_staging.x = PX;
    map_object_staging.y = PY;
    map_object_staging.amount = 1;
    map_object_staging.DATA = boat_id;
    // The staging record keeps its fields after an insert, so from here on only what differs is
    // set: the stones reuse the boat's square and amount, and the last one changes only x.
    const int boat_at = insert_map_object(-1);
    ASSERT_GE(boat_at, 0);
    map_object_staging.DATA = stone;
    for (int i = 0; i < 30; ++i) ASSERT_GE(insert_map_object(-1), 0);
    map_object_staging.x = PX + 1;
    ASSERT_GE(insert_map_object(-1), 0);  // another square

    Plr.travel_mode = 3;  // rowing
    // The square holds 31 things, the boat and 30 stones. While rowing, the boat is passed over
    // without using up a place, so 20 stones still fill the list, and -1 follows the last entry.
    EXPECT_EQ(collect_pickable_at(PX, PY), 20);
    for (int i = 0; i < 20; ++i) EXPECT_NE(pick_list[i], boat_at);
    EXPECT_EQ(pick_list[20], -1);
    Plr.travel_mode = 1;
    EXPECT_EQ(collect_pickable_at(PX, PY), 20);
    // On foot the boat, which was laid first, heads the list and takes one of the 20 places.
    EXPECT_EQ(pick_list[0], boat_at);
    EXPECT_EQ(collect_pickable_at(PX + 1, PY), 1);
    EXPECT_EQ(collect_pickable_at(PX + 2, PY), 0);
}

}  // namespace
