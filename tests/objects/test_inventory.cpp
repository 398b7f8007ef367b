// The inventories: taking, packing, finding, adding with stacking and
// overflow, inserting at a place, splitting, wielding and exchanging,
// starting clothes, armour by grade and wear, creatures' slots, corpses and
// the wildcard rule.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "base/platform.h"
#include "base/tag_text.h"
#include "creatures/creature_files.h"
#include "game/clock.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "objects/armour_protection.h"
#include "objects/inventory.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "ui/message_line.h"

#include "object_fixture.h"

namespace {

// Checks the inventory code against the player's slots, two parallel arrays in which plr_inv_id
// names the thing, with 0 for an empty slot, and plr_inv_count says how many. A test usually
// stores a record, writes its id into a slot with carry(), calls the operation and compares the
// slots as a short string from names() or the record itself through held(). Ids from
// FIRST_INSTANCE_ID up lead into Objects and can be shared by several holders, which is why many
// checks ask whether a change was made on a separate copy. Creature slots, corpses and armour
// protection use further globals, Cre, Data and current_object.
ObjectRecord thing(const char* name, uint8_t item_class = ITEM_TOOL, float weight = 1.0f) {
    ObjectRecord r;
    obj_clear_record(r);
    r.item_class = item_class;
    r.kind = 300 + uint8_t(name[0]);
    copy_text(r.name, name);
    r.weight = r.full_weight = weight;
    return r;
}

class Inventory : public ::testing::Test {
protected:
    // Takes the two clock globals when the fixture is built, before SetUp overwrites them.
    KeptGlobals kept_{last_hour, last_hour_day};
    void SetUp() override {
        saved_ = Plr;
        reset_object_store();
        reset_map_object_table();
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.map_name, "ZOOMMAP");
        is_world_map();
        player_x = PX;
        player_y = PY;
        // The clock has had its hourly step: none runs (with an earlier
        // game's weather and its messages) while the tests read the
        // message line.
        last_hour = Plr.hour;
        // Goes with last_hour above: day and hour both have to match the present, and both are set
        // after Plr has been wiped.
        last_hour_day = calendar_day_count();
        messages_suppressed = false;
        skip_message_pauses = true;
        reset_last_message();
    }
    void TearDown() override {
        reset_map_object_table();
        reset_object_store();
        skip_message_pauses = false;
        Plr = saved_;
    }
    // Slot s holds count of a new instance of the record.
    int carry(int s, const ObjectRecord& r, int count = 1) {
        const int id = obj_store_new(r);
        // Written straight into the slot, past the adding code, so a test can lay out gaps and
        // equal things in separate slots. Whatever the slot held is overwritten.
        Plr.plr_inv_id[s] = id;
        Plr.plr_inv_count[s] = count;
        return id;
    }
    // For slots that hold an instance. An empty slot or an item type has an id below
    // FIRST_INSTANCE_ID and would index before the array.
    const ObjectRecord& held(int s) { return Objects[Plr.plr_inv_id[s] - FIRST_INSTANCE_ID]; }
    // Writes each slot as the first letter of its name and its count, with "-" for an empty one,
    // and cuts off the empty slots at the end. An axe in slot 0 and four ropes in slot 2 give
    // "A1-R4".
    std::string names() {
        std::string out;
        for (int s = 0; s < PLR_INV_SLOTS; ++s) {
            if (Plr.plr_inv_id[s] == 0) {
                out += "-";
                continue;
            }
            ObjectRecord r;
            obj_record(Plr.plr_inv_id[s], r);
            out += r.name[0];
            out += std::to_string(Plr.plr_inv_count[s]);
        }
        while (!out.empty() && out.back() == '-') out.pop_back();
        return out;
    }
    PlayFolder folder{false};
    PlayerRecord saved_;
};

TEST_F(Inventory, TakingPacksAndCountsOfNothingTakeNothing) {
    carry(0, thing("Axe"));
    carry(1, thing("Bow"), 3);
    carry(2, thing("Cup"));
    carry(4, thing("Dart"), 2);
    // Asking for 5 of 3 empties slot 1. The packing that follows also closes the gap at slot 3,
    // which was there before the call.
    EXPECT_EQ(plr_take_from_slot(1, 5), 3) << "no more than the slot holds";
    EXPECT_EQ(names(), "A1C1D2") << "both gaps closed, the order kept";
    for (int bad : {-1, 100, 1000}) EXPECT_EQ(plr_take_from_slot(bad, 1), 0) << bad;
    // Slot 2 holds the two darts after the packing, so it is the count that is refused here, not
    // an empty slot.
    EXPECT_EQ(plr_take_from_slot(2, 0), 0);
    EXPECT_EQ(plr_take_from_slot(2, -4), 0);
    EXPECT_EQ(names(), "A1C1D2");
    EXPECT_EQ(plr_take_from_slot_in_place(0, 1), 1);
    EXPECT_EQ(names(), "-C1D2") << "in place: the slot stays where it is, empty";
}

TEST_F(Inventory, AddingStacksWithTheCarriedStackPastAnEmptySlot) {
    ObjectRecord rope = thing("Rope");
    carry(0, thing("Axe"));
    const int held_rope = carry(2, rope, 4);
    // An equal record stored apart is one object with the carried one.
    const int other = obj_store_new(rope);
    ASSERT_NE(other, held_rope);
    // The search compares the records and not the ids, so the separately stored rope finds slot 2.
    EXPECT_EQ(plr_find_inventory_item(other), 2);
    // The search for an equal stack goes on past the free slot 1: 4 + 3 = 7 in slot 2, and slot 1
    // stays empty.
    plr_add_to_inventory(other, 3);
    EXPECT_EQ(names(), "A1-R7");
    plr_add_to_inventory(obj_store_new(thing("Net")), 1);
    EXPECT_EQ(names(), "A1N1R7") << "something new takes the first empty slot";
    plr_add_to_inventory(other, 0);
    plr_add_to_inventory(other, -2);
    EXPECT_EQ(names(), "A1N1R7");
    // A slot holding an item type never stacks.
    Plr.plr_inv_id[5] = 3;
    Plr.plr_inv_count[5] = 1;
    // The very id in the slot is asked for and still not found, as an id this low is an item type
    // and not an instance.
    EXPECT_EQ(plr_find_inventory_item(3), -1);
}

TEST_F(Inventory, WithNinetyOneSlotsInUseNewThingsGoOnTheGround) {
    // Fills slots 0 to 90 directly. The pegs are equal records and would have stacked had they
    // gone through the adding code.
    for (int s = 0; s <= PLR_OVERFLOW_SLOT; ++s) carry(s, thing("Peg"), 1 + s);
    const int stone = obj_store_new(thing("Stone"));
    plr_add_to_inventory(stone, 2);
    EXPECT_NE(std::strstr(last_message, "You carry too much"), nullptr) << last_message;
    const int i = find_map_object(MK_ITEM, PX, PY);
    ASSERT_GE(i, 0);
    EXPECT_EQ(Data[i].DATA, stone);
    EXPECT_EQ(Data[i].amount, 2);
    // Slot 91 is free but must not be used: the limit for new things lies below the end of the
    // arrays.
    EXPECT_EQ(Plr.plr_inv_id[91], 0);
    // The ground takes the stone here as well, joining the two that lie there, 2 + 1 = 3. The
    // caller gets PLR_NO_SLOT, since there is no slot to return.
    EXPECT_EQ(plr_insert_into_inventory(stone, 1, 0, -1), PLR_NO_SLOT) << "overflow is no slot";
    EXPECT_EQ(Data[i].amount, 3);
}

TEST_F(Inventory, InsertingAtAPlaceMovesTheLaterSlotsUp) {
    carry(0, thing("Axe"));
    carry(1, thing("Bow"));
    carry(2, thing("Cup"));
    const int net = obj_store_new(thing("Net"));
    // The last argument is the place to open, and the one before it allows stacking. Bow and Cup
    // each move up one slot, and the return value is the slot that was filled.
    EXPECT_EQ(plr_insert_into_inventory(net, 2, 0, 1), 1);
    EXPECT_EQ(names(), "A1N2B1C1");
    // Merging by stacking leaves the opened slot empty.
    EXPECT_EQ(plr_insert_into_inventory(obj_store_new(thing("Net")), 1, 1, 0), 2);
    EXPECT_EQ(names(), "-A1N3B1C1");
    // With slot 98 in use nothing is pushed out of the pack: no move, the
    // first empty slot takes it.
    carry(98, thing("Last"));
    // Place 1 was asked for, but the thing goes to slot 0, left empty by the insertion before.
    // Callers have to use the returned slot and not the one they asked for.
    EXPECT_EQ(plr_insert_into_inventory(obj_store_new(thing("Dart")), 1, 0, 1), 0);
    EXPECT_EQ(Plr.plr_inv_id[98] != 0, true);
    EXPECT_EQ(held(98).name[0], 'L');
}

TEST_F(Inventory, CountsSaturateAndTheRestTakesAFreeSlot) {
    const int rope = carry(0, thing("Rope"), INT_MAX - 1);
    // One of the five still fits, INT_MAX - 1 + 1. The other four go to slot 1 under the same id,
    // so one object can occupy two slots.
    plr_add_to_inventory(rope, 5);
    EXPECT_EQ(Plr.plr_inv_count[0], INT_MAX);
    EXPECT_EQ(Plr.plr_inv_id[1], rope);
    EXPECT_EQ(Plr.plr_inv_count[1], 4);
    // Merging stacks stops at the most a slot holds as well.
    plr_merge_stacks_into(1);
    // Slot 1 had 4 and takes INT_MAX - 4 from slot 0, which leaves 4 there. The total is
    // unchanged.
    EXPECT_EQ(Plr.plr_inv_count[1], INT_MAX);
    EXPECT_EQ(Plr.plr_inv_count[0], 4);
}

TEST_F(Inventory, SplittingGivesTheSlotOneUnitOfItsOwn) {
    const int arrows = carry(0, thing("Arrow", ITEM_WEAPON), 5);
    carry(1, thing("Bow", ITEM_WEAPON));
    // One arrow stays in slot 0 under a new id, and the other four keep the old id in a slot
    // opened right after it, which moves the bow to slot 2. The single arrow can now be changed
    // without changing the rest.
    ASSERT_TRUE(plr_split_off_single_item(0));
    EXPECT_EQ(Plr.plr_inv_count[0], 1);
    EXPECT_NE(Plr.plr_inv_id[0], arrows);
    EXPECT_EQ(Plr.plr_inv_id[1], arrows);
    EXPECT_EQ(Plr.plr_inv_count[1], 4);
    EXPECT_EQ(names(), "A1A4B1");
    // An item type in a slot becomes an instance first.
    ItemTypes[7] = thing("Cup", ITEM_CONTAINER);
    Plr.plr_inv_id[3] = 7;
    Plr.plr_inv_count[3] = 1;
    ASSERT_TRUE(plr_split_off_single_item(3));
    // The count was already 1, so nothing is split, but the id still has to change: editing a type
    // would alter every thing of that type.
    EXPECT_TRUE(obj_id_is_instance(Plr.plr_inv_id[3]));
}

TEST_F(Inventory, ExchangingMovesTheFirstHandsWeaponToTheSecond) {
    ObjectRecord knife = thing("Knife", ITEM_WEAPON);
    knife.state_bits = OBJ_IN_FIRST_HAND;
    const int id = carry(3, knife);
    // Another holder shares the instance: it must not change with the hand.
    Data[0].TYPE = MK_ITEM;
    // A second reference to the knife's id, placed on the map without going through any inventory
    // call.
    Data[0].DATA = id;
    Data[0].amount = 1;
    // Creature -1 stands for the player, and the second argument is the hand, 1 or 2.
    EXPECT_EQ(cre_wielded_item(-1, 1), id);
    EXPECT_EQ(cre_wielded_count(-1), 1);
    exchange_weapons_command();
    EXPECT_EQ(cre_wielded_item(-1, 1), 0);
    EXPECT_EQ(plr_wielded_slot(2), 3);
    EXPECT_EQ(held(3).state_bits, OBJ_IN_SECOND_HAND);
    // The hand is stored in the record's state bits, so the exchange gives slot 3 a record of its
    // own. Changing the old one in place would also have changed the thing on the map.
    EXPECT_EQ(Objects[id - FIRST_INSTANCE_ID].state_bits, OBJ_IN_FIRST_HAND) << "the shared record is kept";
    EXPECT_STREQ(last_message, "#2nd weapon: knife");

    // Both hands trade places; a shield raises the shield flag.
    ObjectRecord shield = thing("Buckler", ITEM_WEAPON);
    // The skill text is what makes this a shield; its item class is the same as the knife's.
    copy_text(shield.skill, "SHIELD");
    shield.state_bits = OBJ_IN_FIRST_HAND;
    carry(5, shield);
    exchange_weapons_command();
    EXPECT_EQ(plr_wielded_slot(1), 3);
    // The slots don't change in an exchange, only the hand bits do: the knife in slot 3 goes back
    // to the first hand, and the buckler in slot 5 to the second.
    EXPECT_EQ(plr_wielded_slot(2), 5);
    EXPECT_EQ(Plr.shield_stance & 1, 1);
    EXPECT_EQ(cre_wielded_count(-1), 2);

    // Empty hands: the coded message, nothing changes.
    PlayFolder installation;
    load_coded_messages();
    // Clearing the ids is enough to empty the slots; the counts left behind have no meaning
    // without an id.
    std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
    reset_last_message();
    exchange_weapons_command();
    EXPECT_STREQ(last_message, "!You have nothing wielded.");
}

TEST_F(Inventory, StartingClothesAreWornAmongTheFirstFiftySlots) {
    ObjectRecord shirt = thing("Shirt", ITEM_ARMOUR);
    shirt.state_bits = OBJ_IN_FIRST_HAND;
    carry(0, shirt);
    carry(1, thing("Socks", ITEM_ARMOUR), 2);  // a pair of stacks: not one garment
    carry(2, thing("Knife", ITEM_WEAPON));
    carry(50, thing("Cloak", ITEM_ARMOUR));
    EXPECT_EQ(plr_wears_no_armour(), 1);
    plr_wear_starting_armour();
    // Compared as a whole value, so the hand bit must be gone and not merely joined by OBJ_WORN.
    EXPECT_EQ(held(0).state_bits, OBJ_WORN) << "worn, and no longer wielded";
    EXPECT_EQ(held(1).state_bits, 0);
    EXPECT_EQ(held(2).state_bits, 0);
    // Slot 50 is the first one past the range, which is 0 to 49, so the cloak stays unworn.
    EXPECT_EQ(held(50).state_bits, 0);
    EXPECT_EQ(plr_wears_no_armour(), 0);
}

TEST_F(Inventory, DroppingLeavesTheThingNeitherWieldedNorWorn) {
    ObjectRecord cloak = thing("Cloak", ITEM_ARMOUR);
    cloak.state_bits = OBJ_WORN | OBJ_IN_SECOND_HAND;
    const int id = carry(0, cloak);
    EXPECT_EQ(plr_drop_wielded_item(1, id), 1);
    const int i = find_map_object(MK_ITEM, PX, PY);
    ASSERT_GE(i, 0);
    ObjectRecord down;
    EXPECT_EQ(obj_record(Data[i].DATA, down).state_bits, 0);
    // The thing put down gets a record without the state bits, while slot 0 still names one that
    // has them. The call doesn't empty the slot.
    EXPECT_EQ(held(0).state_bits, OBJ_WORN | OBJ_IN_SECOND_HAND) << "the carried record is not touched";
}

TEST_F(Inventory, ArmourProtectsByGradeAndByWhatIsLeftOfIt) {
    auto armour = [](uint8_t grade, int a, int b, int c, float weight, float full) {
        ObjectRecord r = thing("Mail", ITEM_ARMOUR, weight);
        r.full_weight = full;
        r.quality = grade;
        r.blunt = uint8_t(a);
        r.edge = uint8_t(b);
        r.point = uint8_t(c);
        return r;
    };
    // Grade 3 leaves values alone, higher grades raise them and lower ones reduce them. Wear is
    // applied after the grade, rounding up: grade 5 turns 2, 3, 4 into 2, 4, 5, and half the
    // weight left makes that 1, 2, 3.
    const struct {
        ObjectRecord record;
        int blunt, edge, point;
    } cases[] = {
        {armour(5, 2, 3, 4, 6, 6), 2, 4, 5},
        {armour(5, 2, 3, 4, 3, 6), 1, 2, 3},  // half of it left: ceil(v / 2)
        {armour(1, 1, 2, 1, 6, 6), 1, 1, 1},
        {armour(2, 2, 3, 9, 6, 6), 2, 2, 8},
        {armour(4, 3, 4, 9, 6, 6), 3, 5, 10},
        {armour(0, 3, 4, 9, 6, 6), 3, 4, 9},  // grade 0 counts as 3
        {armour(3, 3, 4, 9, 2, 0), 3, 4, 9},  // no whole weight: counts as whole
        {armour(3, 3, 4, 9, 9, 6), 3, 4, 9},  // never more than whole
    };
    for (const auto& c : cases) {
        // object_protection() takes no record; it reads the global current_object, which has to be
        // set before the call.
        current_object = c.record;
        EXPECT_EQ(object_protection(ASPECT_BLUNT), c.blunt);
        EXPECT_EQ(object_protection(ASPECT_EDGE), c.edge);
        EXPECT_EQ(object_protection(ASPECT_POINT), c.point);
    }
    // Grade 3 at full weight changes nothing, and the six fields hold 1 to 6, so the number
    // returned tells which field an aspect reads.
    ObjectRecord all = armour(3, 1, 2, 3, 1, 1);
    all.protection4 = 4;
    all.length = 5;
    all.full_length = 6;
    current_object = all;
    const int by_aspect[][2] = {{0, 1}, {7, 1}, {1, 5}, {2, 2}, {3, 4}, {4, 3}, {5, 6}, {6, 6}, {8, 0},
                                {ASPECT_AVERAGE, 3}};
    // Pairs of aspect and expected value: 0 and 7 both read blunt, 1 reads length, 5 and 6 both
    // read full_length, and 8 gives 0.
    for (const auto& a : by_aspect) EXPECT_EQ(object_protection(a[0]), a[1]) << a[0];
    current_object = armour(3, 0, 0, 0, 1, 1);
    EXPECT_EQ(object_protection(ASPECT_AVERAGE), 1) << "a mean of 0 counts as 1";

    // The body part: only worn pieces that cover it.
    ObjectRecord cap = armour(3, 2, 2, 2, 1, 1);
    cap.coverage[0] = 0x01;
    cap.state_bits = OBJ_WORN;
    ObjectRecord boots = armour(3, 3, 3, 3, 1, 1);
    // Coverage is one bit per body part, eight to a byte: part 16 is byte 16 / 8 = 2, bit 0.
    boots.coverage[2] = 0x01;  // part 16
    boots.state_bits = OBJ_WORN;
    ObjectRecord spare = cap;
    // The spare covers part 0 just as the cap does, so the check there shows that being carried
    // without being worn gives no protection.
    spare.state_bits = 0;
    carry(0, cap);
    carry(1, boots);
    carry(2, spare);
    current_object = thing("Kept");
    EXPECT_EQ(plr_protection_at(0, ASPECT_BLUNT), 2);
    EXPECT_EQ(plr_protection_at(16, ASPECT_BLUNT), 3);
    EXPECT_EQ(plr_protection_at(5, ASPECT_BLUNT), 0);
    // The armour pieces are examined through current_object, so a caller in the middle of using it
    // relies on getting its own record back.
    EXPECT_STREQ(current_object.name, "Kept") << "the working record is given back";
}

TEST_F(Inventory, CreatureSlotsHandsAndCorpses) {
    // The fixture doesn't touch the creature tables, so this test clears them both before and
    // after.
    reset_creature_tables();
    CreatureRecord& c = Cre[4];
    c.cre_class = 2;
    c.inv_id[2] = 50123;
    c.inv_count[2] = 3;
    c.inv_state[2] = 7;
    c.wielded = 50011;
    c.shield = 50012;
    const struct {
        int creature, slot, count, taken;
    } takes[] = {{-1, 2, 1, 0}, {500, 2, 1, 0}, {4, 20, 1, 0}, {4, -1, 1, 0}, {4, 2, 0, 0}, {4, 2, 2, 2}, {4, 2, 9, 1}};
    // The rows run in order on the same slot: the refused ones leave the 3 alone, the next takes
    // 2, and the last asks for 9 and gets the 1 remaining.
    for (const auto& t : takes)
        EXPECT_EQ(cre_take_from_slot(t.creature, t.slot, t.count), t.taken) << t.creature << " " << t.slot;
    EXPECT_EQ(c.inv_id[2], 0);
    EXPECT_EQ(c.inv_state[2], 0) << "the slot's own byte goes with it";
    EXPECT_EQ(cre_wielded_item(4, 1), 50011);
    EXPECT_EQ(cre_wielded_item(4, 2), 50012);
    EXPECT_EQ(cre_wielded_count(4), 2);
    c.shield = 0;
    EXPECT_EQ(cre_wielded_count(4), 1);
    EXPECT_EQ(cre_wielded_item(600, 1), 0);

    // A dead creature's body as a thing: "dead <name>", twice its weight.
    c.sotu = 1042;
    c.weight = 30.0f;
    copy_text(c.name, "elk");
    c.move_mode = MOVE_MODE_DEAD;
    // Ties reference 1042 to slot 4, matching the creature's sotu, so that the corpse can be made
    // from the reference alone.
    CreSlotRefs[4] = 1042;
    Data[0].TYPE = MK_CARCASS;
    Data[0].DATA = CRE_REF_BASE + 4;
    const int corpse = make_corpse_object(1042);
    ASSERT_TRUE(obj_id_is_instance(corpse));
    ObjectRecord r;
    obj_record(corpse, r);
    EXPECT_EQ(r.item_class, ITEM_CARCASS);
    EXPECT_STREQ(r.name, "dead elk");
    EXPECT_EQ(r.kind, 1042);
    // 30 x 2 = 60. The factor here is 2, whereas the drag cost of a carcass on the map uses 2.2.
    EXPECT_FLOAT_EQ(r.weight, 60.0f);
    EXPECT_FLOAT_EQ(r.full_weight, 60.0f);
    reset_creature_tables();
}

TEST_F(Inventory, SmallRulesOfThings) {
    const struct {
        float weight;
        int time;
    } dressing[] = {{1.0f, 10}, {2.0f, 10}, {2.5f, 20}, {6.0f, 20}, {6.5f, 30}, {13.5f, 50}};
    // A weight on the limit keeps the shorter time: 2.0 takes 10 and 2.5 takes 20, 6.0 takes 20
    // and 6.5 takes 30.
    for (const auto& d : dressing) EXPECT_EQ(dressing_time(thing("Coat", ITEM_ARMOUR, d.weight)), d.time);

    // Revealing a grade: the copy buffer in place, an instance as its own.
    ObjectRecord graded = thing("Pot", ITEM_CONTAINER);
    graded.quality = 0x04;
    const int pot = obj_store_new(graded);
    const int known = obj_reveal_quality(pot);
    EXPECT_NE(known, pot);
    // Revealing sets the top bit and keeps the grade below it: 0x04 | 0x80 = 0x84. It is done on a
    // new instance, as other holders of the pot may not know its grade yet.
    EXPECT_EQ(Objects[known - FIRST_INSTANCE_ID].quality, 0x84);
    EXPECT_EQ(Objects[pot - FIRST_INSTANCE_ID].quality, 0x04);
    type_scratch = graded;
    // The id -1 means type_scratch, which is changed in place, so the same id comes back.
    EXPECT_EQ(obj_reveal_quality(-1), -1);
    EXPECT_EQ(type_scratch.quality, 0x84);
    const int plain = obj_store_new(thing("Plain"));
    EXPECT_EQ(obj_reveal_quality(plain), plain) << "an ungraded thing stays as it is";

    ObjectList list;
    list.count = 5;
    list.entries[3].DATA = 9;
    clear_object_list(list);
    EXPECT_EQ(list.count, 0);
    // Clearing wipes the entries too, not just the count, so no old DATA shows up when the list is
    // filled again.
    EXPECT_EQ(list.entries[3].DATA, 0);
}

}  // namespace
