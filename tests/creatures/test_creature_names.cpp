// Creature names and looks, carcass words, and what a creature carries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/debug_log.h"
#include "base/platform.h"
#include "support/play_folder.h"
#include "base/text_ring.h"
#include "body/fighters.h"
#include "creatures/creature_files.h"
#include "creatures/creature_inventory.h"
#include "creatures/creature_names.h"
#include "creatures/creature_queries.h"
#include "creatures/creature_services.h"
#include "game/player.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/kept_globals.h"
#include "ui/message_line.h"

namespace {

// These tests fill one record of the creature table by hand and compare the names, look lines,
// carcass words and inventory slots worked out from it with fixed expectations. SetUp clears the
// shared tables and the player record. Each naming test then writes its creature into this one
// slot through animal() and changes fields by the returned reference, so the next query sees the
// change at once. The inventory fixture builds on the same slot, adding a person on the map and a
// light item type to hand over.
constexpr int NAMES_SLOT = 4;

class CreatureNames : public ::testing::Test {
protected:
    // Built before SetUp runs, so it gets hold of messages_suppressed before SetUp sets it to
    // true; TearDown itself does not put the flag back.
    KeptGlobals kept_{messages_suppressed};
    void SetUp() override {
        reset_creature_tables();
        reset_map_object_table();
        reset_object_store();
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.map_name, "ZOOMMAP");
        Plr.bodytemp = 37;
        messages_suppressed = true;
        debug_messages_on = 0;
        // Only the words the carcass test reads matter here: entry 1 of the cut words is expected
        // at 20 percent used by people, entry 3 of the eaten words at 100 percent with
        // carcass_bits at 0.
        copy_text(carcass_eaten_words[0], "partly eaten");
        copy_text(carcass_eaten_words[3], "eaten to the bones");
        copy_text(carcass_cut_words[1], "partly butchered");
    }
    void TearDown() override {
        reset_map_object_table();
        reset_creature_tables();
    }
    // Each call wipes and refills the same slot, so a reference from an earlier call in the same
    // test then shows the new creature. Fields not given here start at zero: no personal name,
    // name not known, no injury, not tied.
    CreatureRecord& animal(int kind, const char* name, uint8_t sex_age) {
        CreatureRecord& c = Cre[NAMES_SLOT];
        std::memset(&c, 0, sizeof c);
        c.cre_class = 2;
        c.kind = kind;
        copy_text(c.name, name);
        c.sex_age = sex_age;
        // The slot gets the reference 2004, while the record's own sotu stays 0 from the memset.
        CreSlotRefs[NAMES_SLOT] = 2000 + NAMES_SLOT;
        return c;
    }
    // Returning std::string makes EXPECT_EQ against a literal compare the text and not pointers.
    std::string name(int flags) { return creature_name(NAMES_SLOT, flags); }
};

// sex_age is a set of bits in which 0 means a grown female. Youth goes before sex: the elk with
// both bits set is an "elk calf", not a bull. Kinds differ in how much they tell, as a male fox is
// just "fox".
TEST_F(CreatureNames, AnimalsAreNamedBySexAndAge) {
    struct Case {
        int kind;
        const char* name;
        uint8_t sex_age;
        const char* expected;
    } cases[] = {
        {660, "Elk", SEX_MALE, "bull elk"},
        {660, "Elk", SEX_MALE | SEX_YOUNG, "elk calf"},
        {619, "Reindeer", SEX_MALE, "reindeer stag"},
        {619, "Reindeer", 0, "reindeer doe"},
        {605, "Bear", 0, "female bear"},
        {605, "Bear", SEX_YOUNG, "bear cub"},
        {615, "Pig", SEX_MALE, "boar"},
        {615, "Pig", 0, "sow"},
        {614, "Pig", SEX_YOUNG, "piglet"},
        {616, "Sheep", SEX_MALE, "ram"},
        {616, "Sheep", SEX_YOUNG, "lamb"},
        {618, "Dog", 0, "female dog"},
        {618, "Dog", SEX_YOUNG, "dog puppy"},
        {601, "Fox", SEX_MALE, "fox"},
    };
    for (const Case& k : cases) {
        animal(k.kind, k.name, k.sex_age);
        EXPECT_EQ(name(0), k.expected) << k.name << " " << int(k.sex_age);
        // The plain kind word takes no sex or age.
        EXPECT_EQ(name(NAME_KIND_ONLY), lower_case_copy(k.name));
    }
}

// An unknown name stays hidden behind the trade ("the hunter") unless NAME_ALWAYS_OWN asks for it.
// Setting name_known to NAME_KNOWN turns the same NAME_DEFINITE call into "Aino".
TEST_F(CreatureNames, PersonalNamesShowOnceKnownAndPetsByTheirGivenName) {
    CreatureRecord& hunter = animal(540, "hunter", 0);
    hunter.cre_class = CRE_CLASS_HUMAN;
    copy_text(hunter.personal_name, "Aino");
    EXPECT_EQ(name(NAME_DEFINITE), "the hunter");
    EXPECT_EQ(name(NAME_KIND_ONLY), "human");
    EXPECT_EQ(name(NAME_ALWAYS_OWN), "Aino the hunter");
    hunter.name_known = NAME_KNOWN;
    EXPECT_EQ(name(NAME_DEFINITE), "Aino");
    EXPECT_EQ(name(NAME_LONG), "Aino the hunter");

    // This overwrites the hunter, since both references name the same slot; the hunter checks have
    // to come before it.
    CreatureRecord& dog = animal(618, "Dog", SEX_MALE);
    copy_text(dog.personal_name, "Rex");
    dog.name_known = NAME_GIVEN_BY_PLAYER;
    EXPECT_EQ(name(NAME_LONG), "dog called Rex");
    EXPECT_EQ(name(NAME_DEFINITE), "Rex");
    // Slot -1 is no table entry. The answer is "human" although the test's slot holds a dog by
    // now.
    EXPECT_EQ(creature_name(-1, 0), std::string("human"));
}

TEST_F(CreatureNames, AnOldStyleNameIsCutToItsKindOnceAndARecordNameLeavesTheTableAlone) {
    CreatureRecord& c = animal(540, "Aino' the hunter", 0);
    c.cre_class = CRE_CLASS_HUMAN;
    copy_text(c.personal_name, "Aino");
    // The copy has to be taken before name(0) below, which rewrites the table's record.
    CreatureRecord copy = c;
    EXPECT_EQ(std::string(creature_record_name(NAME_LONG, copy)), "Aino the hunter");
    // The record given by value is not the table's: the slot keeps its old name.
    EXPECT_STREQ(Cre[NAMES_SLOT].name, "Aino' the hunter");
    // Asking for the name by slot has a lasting effect: "Aino' the hunter" is cut to "hunter" in
    // the table and the name counts as known from then on. That is why even flags 0 gives "Aino"
    // here.
    EXPECT_EQ(name(0), "Aino");
    EXPECT_STREQ(Cre[NAMES_SLOT].name, "hunter");
    EXPECT_TRUE(Cre[NAMES_SLOT].name_known & NAME_KNOWN);
}

// With a kind weight of 10, the limits themselves belong to the outer words: 8.0 is already "small
// " and 12.0 already "big ", while 8.1 and 11.9 get nothing. The words carry their own trailing
// space.
TEST_F(CreatureNames, TheSizeWordComparesWithTheKindsWeight) {
    CreatureRecord& c = animal(601, "Fox", 0);
    c.base_weight = 10.0f;
    const struct {
        float weight;
        const char* word;
    } cases[] = {{8.0f, "small "}, {8.1f, ""}, {11.9f, ""}, {12.0f, "big "}};
    for (const auto& k : cases) {
        c.weight = k.weight;
        EXPECT_STREQ(cre_size_word(c), k.word) << k.weight;
    }
    // A young animal gets no size word, although 2.0 against 10 would be far below the limit for
    // "small ".
    c.sex_age = SEX_YOUNG;
    c.weight = 2.0f;
    EXPECT_STREQ(cre_size_word(c), "");
}

TEST_F(CreatureNames, TheLookLineTellsStateInjuriesAndTies) {
    CreatureRecord& c = animal(618, "Dog", SEX_MALE);
    c.move_mode = MOVE_MODE_ASLEEP;
    c.injury = 5;
    c.attr_end = 12;
    c.cre_status = CRE_STATUS_TIED;
    const std::string look = describe_creature_look(NAMES_SLOT);
    EXPECT_NE(look.find("injuries dog"), std::string::npos) << look;
    EXPECT_EQ(look.back(), ')') << look;
    // The groups, each ended by a comma, join with "and" only from three
    // commas on; the last comma always goes.
    const struct {
        // For example, "sleeping, slightly hurt, bleeding," has three commas, so the second
        // becomes "and" and the last is dropped. Without "sleeping" only two are left, which gives
        // "slightly hurt, bleeding".
        uint8_t move_mode, body_state;
        int injury, bleeding;
        const char* look;
    } lines[] = {
        {MOVE_MODE_ASLEEP, 0, 5, 0, "sleeping, slightly hurt injuries dog"},
        {MOVE_MODE_ASLEEP, 0, 0, 0, "sleeping dog"},
        {MOVE_MODE_ASLEEP, 0, 5, 2, "sleeping, slightly hurt and bleeding injuries dog"},
        {0, BODY_FAINTED, 30, 2, "unconscious, badly hurt and bleeding injuries dog"},
        {0, 0, 5, 2, "slightly hurt, bleeding injuries dog"},
    };
    PlayFolder folder(false);
    // The rows take their words from here: injury 5 reads LOW and injury 30 reads MED.
    folder.write("messages/ksm_creatures.txt",
                 ".ACTIVITY_PROFILE.\n[SLEEPING:sleeping]\n\n"
                 ".OVERALL_INJURY.\n[LOW:slightly hurt]\n[MED:badly hurt]\n[HIGH:gravely hurt]\n\n");
    // The rows compare whole lines, so the tie is cleared to keep its closing bracketed note out
    // of them. The saved record brings the tie back afterwards, and the bleeding checks that
    // follow therefore search for a part of the line.
    const CreatureRecord kept = c;
    c.cre_status = 0;
    for (const auto& l : lines) {
        c.move_mode = l.move_mode;
        c.body_state = l.body_state;
        c.injury = l.injury;
        c.body_calc = l.bleeding;
        EXPECT_STREQ(describe_creature_look(NAMES_SLOT), l.look);
    }
    c = kept;
    // Bleeding is the wounds' bleeding now: blood lost to wounds that have
    // stopped is not told.
    c.blood_lost = 8;
    c.body_calc = 0;
    EXPECT_EQ(std::string(describe_creature_look(NAMES_SLOT)).find("bleeding"), std::string::npos);
    c.body_calc = 2;
    EXPECT_NE(std::string(describe_creature_look(NAMES_SLOT)).find(" bleeding injuries"), std::string::npos)
        << describe_creature_look(NAMES_SLOT);
    // Death silences everything else: the record still has its injury, bleeding and tie, yet only
    // the kind is told.
    c.move_mode = MOVE_MODE_DEAD;
    EXPECT_STREQ(describe_creature_look(NAMES_SLOT), "dog");
}

TEST_F(CreatureNames, ACarcassDecaysBySeasonAndShowsItsUsedShare) {
    CreatureRecord& c = animal(660, "Elk", 0);
    c.move_mode = MOVE_MODE_DEAD;
    c.fatigue = 300.0f;  // the weight at death
    c.weight = 300.0f;
    // The age is days_played less day_mark, so 3 days means a mark of 97. In month 6 three days
    // are enough for "rotten" and eight for "decaying"; in month 1 three days leave no mark and
    // fourteen only reach "rotten".
    const struct {
        int month, days;
        const char* word;
        int value;
    } cases[] = {{1, 3, "", 0}, {6, 3, "rotten", 25}, {6, 8, "decaying", 100}, {6, 1, "", 0}, {1, 14, "rotten", 25}};
    char word[64];
    for (const auto& k : cases) {
        Plr.month = uint8_t(k.month);
        Plr.days_played = 100;
        c.day_mark = 100 - k.days;
        EXPECT_EQ(carcass_decay_text(NAMES_SLOT, word, sizeof word), k.value) << k.month << " " << k.days;
        EXPECT_STREQ(word, k.word);
    }
    // Month 1 and an age of 0 days rule out a decay word, and the full weight rules out a used
    // share, so the bare "elk carcass" is left.
    Plr.month = 1;
    c.day_mark = 100;
    EXPECT_EQ(carcass_used_percent(NAMES_SLOT, word, sizeof word), 0);
    EXPECT_STREQ(carcass_text(NAMES_SLOT), "elk carcass");
    // 60 of the 300 at death are gone, which is 20 percent.
    c.weight = 240.0f;
    EXPECT_EQ(carcass_used_percent(NAMES_SLOT, word, sizeof word), 20);
    c.carcass_bits = 1;  // cut by people
    carcass_used_percent(NAMES_SLOT, word, sizeof word);
    EXPECT_STREQ(word, "partly butchered");
    // A carcass weighing under a kilogram at death is never divided by zero.
    c.fatigue = 0.4f;
    c.weight = 0.0f;
    c.carcass_bits = 0;
    EXPECT_EQ(carcass_used_percent(NAMES_SLOT, word, sizeof word), 100);
    EXPECT_STREQ(word, "eaten to the bones");
}

// ------------------------------------------------------------ inventory

class CreatureInventory : public CreatureNames {
protected:
    // The base SetUp has to run first, because it clears the tables that the person, the item type
    // and the map entry are written to. At 0.01 a pebble, even 300 of them weigh only 3 against a
    // carrier of 80, so slots and not weight decide the tests.
    void SetUp() override {
        CreatureNames::SetUp();
        CreatureRecord& c = animal(530, "tribesman", 0);
        c.cre_class = CRE_CLASS_HUMAN;
        c.weight = 80.0f;
        c.attr_int = 10;
        c.attr_dex = 10;
        ObjectRecord& t = ItemTypes[7];
        obj_clear_record(t);
        t.item_class = 7;
        t.weight = 0.01f;
        copy_text(t.name, "Pebble");
        put_object_on_map(MK_CREATURE, 200, 200, CRE_REF_BASE + NAMES_SLOT, 1);
    }
    // The filler is item type 9, so pebbles of type 7 cannot join its stacks.
    void fill_slots(int leave_empty) {
        for (int s = 0; s < 20 - leave_empty; ++s) {
            Cre[NAMES_SLOT].inv_id[s] = 9;
            Cre[NAMES_SLOT].inv_count[s] = 1;
        }
    }
};

// An addition is all or nothing: 300 pebbles need two slots (255 and 45), so with one free slot
// nothing is stored.
TEST_F(CreatureInventory, AddingSpillsOverSlotsOfAtMost255) {
    fill_slots(1);
    EXPECT_EQ(cre_add_item(NAMES_SLOT, 7, 300), 0);
    EXPECT_EQ(Cre[NAMES_SLOT].inv_id[19], 0);
    // Clearing the id alone frees the slot; its old count of 1 is not added to the new 255.
    Cre[NAMES_SLOT].inv_id[18] = 0;
    EXPECT_EQ(cre_add_item(NAMES_SLOT, 7, 300), 1);
    EXPECT_EQ(Cre[NAMES_SLOT].inv_count[18], 255);
    EXPECT_EQ(Cre[NAMES_SLOT].inv_count[19], 45);
}

// 250 and 10 would make 260, so the ten start a new slot instead of topping up the first. The five
// tagged ones would fit beside those ten, but a different tag needs its own slot.
TEST_F(CreatureInventory, AStackStaysBelow256AndTagsKeepApart) {
    EXPECT_EQ(cre_add_item(NAMES_SLOT, 7, 250), 1);
    EXPECT_EQ(cre_add_item(NAMES_SLOT, 7, 10), 1);
    EXPECT_EQ(Cre[NAMES_SLOT].inv_count[0], 250);
    EXPECT_EQ(Cre[NAMES_SLOT].inv_count[1], 10);
    EXPECT_EQ(cre_add_item_tagged(NAMES_SLOT, 7, 5, CRE_GOODS_NOT_OWN), 1);
    EXPECT_EQ(Cre[NAMES_SLOT].inv_count[1], 10);
    EXPECT_EQ(Cre[NAMES_SLOT].inv_count[2], 5);
    EXPECT_EQ(Cre[NAMES_SLOT].inv_state[2], CRE_GOODS_NOT_OWN);
    // Nothing, or a negative count, changes nothing.
    EXPECT_EQ(cre_add_item(NAMES_SLOT, 7, 0), 1);
    EXPECT_EQ(cre_add_item(NAMES_SLOT, 7, -3), 0);
    EXPECT_EQ(Cre[NAMES_SLOT].inv_id[3], 0);
}

TEST_F(CreatureInventory, ALightCreatureCarriesNothing) {
    // At 1.9 even a single pebble of 0.01 is refused.
    Cre[NAMES_SLOT].weight = 1.9f;
    EXPECT_EQ(cre_add_item(NAMES_SLOT, 7, 1), 0);
}

// Ten are asked for and three lie there, so three are taken and the map entry stops being an item.
// The pick-up also sets the lowest bit of dress_bits.
TEST_F(CreatureInventory, PickingUpTakesAtMostWhatLiesThere) {
    const int i = put_object_on_map(MK_ITEM, 201, 200, 7, 3);
    ASSERT_GE(i, 0);
    EXPECT_TRUE(cre_pick_up_item(NAMES_SLOT, i, 10));
    EXPECT_EQ(Cre[NAMES_SLOT].inv_count[0], 3);
    EXPECT_NE(Data[i].TYPE, MK_ITEM);
    EXPECT_TRUE(Cre[NAMES_SLOT].dress_bits & 1u);
    // A dull or clumsy creature picks nothing up.
    const int j = put_object_on_map(MK_ITEM, 201, 200, 7, 2);
    // The same creature managed the pick-up with a dexterity of 10; at 4 it fails and both pebbles
    // stay on the map.
    Cre[NAMES_SLOT].attr_dex = 4;
    EXPECT_FALSE(cre_pick_up_item(NAMES_SLOT, j, 0));
    EXPECT_EQ(Data[j].amount, 2);
}

TEST_F(CreatureInventory, AWeaponOnTheSquareIsFound) {
    ObjectRecord& knife = ItemTypes[8];
    obj_clear_record(knife);
    knife.item_class = ITEM_WEAPON;
    copy_text(knife.name, "Knife");
    put_object_on_map(MK_ITEM, 205, 205, 7, 1);
    // -1000 means no weapon was found: the pebble on the square does not count, as its type is not
    // of class ITEM_WEAPON. Once the knife lies there too, the answer is its index on the map, not
    // its item type 8.
    EXPECT_EQ(find_weapon_at(205, 205), -1000);
    const int i = put_object_on_map(MK_ITEM, 205, 205, 8, 1);
    EXPECT_EQ(find_weapon_at(205, 205), i);
}

}  // namespace
