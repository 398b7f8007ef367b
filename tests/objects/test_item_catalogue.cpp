// The built-in item catalogue: the records it builds, checked byte by byte
// where they matter, the groups of identical slots, the random board, and a
// character's earlier "CONSTANT.OBJ" kept in the slots no definition
// touches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/platform.h"
#include "game/save_set.h"
#include "game/turn_state.h"
#include "objects/item_catalogue.h"
#include "objects/object_store.h"
#include "support/play_folder.h"

#include "object_fixture.h"

namespace {

// A new character's folder, current, with nothing in it.
class Catalogue : public ::testing::Test {
protected:
    // A fixture member, so it is built before SetUp runs and destroyed after TearDown. The folder
    // is therefore there for everything the two of them do.
    PlayFolder folder{false};
    void SetUp() override {
        // ItemTypes is global and outlives a test, so the store is emptied first. Otherwise
        // records from an earlier test could pass for ones this build made.
        reset_object_store();
        ASSERT_TRUE(make_folder("HERO"));
        install_folder[0] = 0;
        // The name makes HERO the current character: what write_character_file stores under
        // "CONSTANT.OBJ" is found at HERO/CONSTANT.OBJ.
        copy_text(character_name, "HERO");
        // A fixed seed makes the drawn values, such as the rating of the board in slot 331, the
        // same on every run.
        seed_random(11);
    }
    void TearDown() override {
        // With the name emptied, no later test in this process starts out with HERO as its
        // character.
        character_name[0] = 0;
        reset_object_store();
    }
};

TEST_F(Catalogue, IdenticalGroupsAndRecordZero) {
    build_item_catalogue();
    // The comparison takes the whole record, not only the name, so a field set in one slot and
    // forgotten in the other fails here.
    EXPECT_TRUE(same_bytes(ItemTypes[0], ItemTypes[11]));
    EXPECT_EQ(name_of(ItemTypes[11]), "bronze bear pendant");
    const struct {
        int first, last;
        const char* name;
    } groups[] = {{170, 174, "Fur overcoat"}, {302, 310, "Arrow"}, {23, 24, "Wooden mug"}, {250, 252, "Knife"}};
    for (const auto& g : groups) {
        EXPECT_EQ(name_of(ItemTypes[g.first]), g.name);
        // Each group is compared with its first slot, so the loop starts one further on: for the
        // arrows, 303 to 310 are checked against 302.
        for (int s = g.first + 1; s <= g.last; ++s) EXPECT_TRUE(same_bytes(ItemTypes[s], ItemTypes[g.first])) << s;
    }
}

TEST_F(Catalogue, RecordsAsBuilt) {
    build_item_catalogue();

    const ObjectRecord& pike = ItemTypes[212];
    EXPECT_EQ(name_of(pike), "Pike");
    EXPECT_EQ(pike.item_class, ITEM_FOOD);
    EXPECT_EQ(pike.kind, 490);
    EXPECT_EQ(pike.spoilage_days, 3);
    EXPECT_EQ(pike.symbol, 121);
    EXPECT_EQ(pike.blunt, 0);
    EXPECT_EQ(pike.edge, 1);
    EXPECT_EQ(pike.point, 18);
    // The division is done in double and narrowed to float once. The comparison is exact, so a
    // catalogue that rounded in another order could miss it by the last bit.
    EXPECT_EQ(pike.weight, float(3000 / 453.0));  // 3 kg, 6.6225 lb
    EXPECT_EQ(pike.full_weight, pike.weight);
    EXPECT_FLOAT_EQ(pike.unit_price, 0.76f);
    // The pike's worth stands in unit_price alone. The battleaxe below is the other way to price
    // an item, with 640 in price.
    EXPECT_EQ(pike.price, 0.0f);
    EXPECT_EQ(tile_of(pike), "fd-fish");

    const ObjectRecord& battleaxe = ItemTypes[278];
    EXPECT_EQ(name_of(battleaxe), "Battleaxe");
    EXPECT_EQ(battleaxe.blunt, 5);
    EXPECT_EQ(battleaxe.edge, 9);
    EXPECT_EQ(battleaxe.point, 200);
    EXPECT_EQ(battleaxe.ad_class, 0x24);
    EXPECT_EQ(battleaxe.coverage[0], 15);
    EXPECT_EQ(battleaxe.price, 640.0f);
    EXPECT_EQ(skill_of(battleaxe), "AXE");

    const ObjectRecord& crossbow = ItemTypes[297];
    EXPECT_EQ(name_of(crossbow), "Crossbow");
    EXPECT_EQ(skill_of(crossbow), "CROSSBOW");
    EXPECT_EQ(crossbow.subclass, 5);
    EXPECT_EQ(crossbow.kind, 120);
    EXPECT_EQ(crossbow.coverage[2], 80);
    EXPECT_EQ(crossbow.ad_class, 0);
    EXPECT_EQ(tile_of(crossbow), "wp-crossbow");
    // "Crossbow" ends in the letters of "bow", so the neighbouring slot checks that the two skills
    // are kept apart and a plain bow does not become a crossbow.
    EXPECT_EQ(skill_of(ItemTypes[296]), "BOW");

    const ObjectRecord& hauberk = ItemTypes[179];
    EXPECT_EQ(name_of(hauberk), "Long Mail Hauberk");
    EXPECT_EQ(hauberk.item_class, ITEM_ARMOUR);
    // The coverage bytes depend on the item class. Here they describe armour, on weapons the third
    // one tells thrown axes, javelins and staffs apart, and on a skull the first one counts teeth.
    EXPECT_EQ(hauberk.coverage[0], 48);
    EXPECT_EQ(hauberk.coverage[1], 126);
    EXPECT_EQ(hauberk.coverage[2], 0);
    EXPECT_EQ(hauberk.material, MATERIAL_IRON);
    // The mail values of the armour materials.
    EXPECT_EQ(hauberk.blunt, 2);
    EXPECT_EQ(hauberk.edge, 8);
    EXPECT_EQ(hauberk.protection4, 7);
    // Having protection does not imply having a material: lamellar has an edge value of 9 and
    // still leaves material at 0.
    EXPECT_EQ(ItemTypes[184].material, 0u);  // lamellar
    EXPECT_EQ(ItemTypes[184].edge, 9);
    EXPECT_EQ(ItemTypes[124].material, 0u);  // linen
    EXPECT_EQ(ItemTypes[119].material, MATERIAL_CLOTH);
    EXPECT_EQ(ItemTypes[164].material, MATERIAL_BARK);

    // The ski stick has no edge.
    EXPECT_EQ(ItemTypes[101].edge, 200);
    // Containers: their own weight in tenths, their capacity.
    EXPECT_EQ(ItemTypes[46].kind, 350);
    EXPECT_EQ(ItemTypes[46].container_weight10, 2);
    // For a container full_weight is the capacity and weight is what is inside, so an empty one
    // has 20 and 0. Its own weight is kept apart, where 2 means 0.2.
    EXPECT_EQ(ItemTypes[46].full_weight, 20.0f);
    EXPECT_EQ(ItemTypes[46].weight, 0.0f);
    EXPECT_EQ(ItemTypes[41].link, 2);
    EXPECT_EQ(ItemTypes[77].Laatu, 1);
    EXPECT_EQ(ItemTypes[221].effect_raw, 0xe3u);
    EXPECT_EQ(ItemTypes[239].coverage[0], 1);
    EXPECT_EQ(ItemTypes[96].unit_price, 24.0f);

    // Weapon groups: skill, tile and kind by the words of the name.
    const struct {
        int slot;
        // Several names contain others. "Small trident" and "Wide trident" both hold "trident" yet
        // need tiles of their own, so a rule that tries the short word first would give all three
        // wp-trident.
        const char* name;
        const char* skill;
        const char* tile;
        // The kind does not follow from the tile: the throwing axe and the handaxe share
        // wp-handaxe, but only the handaxe has kind 105.
        int kind;
    } weapons[] = {
        {261, "Shortsword", "SWORD", "wp-shsword", 0},       {265, "Rororad scimitar", "SWORD", "wp-scimitar", 0},
        {267, "Bastard Sword", "SWORD", "wp-bstsword", 0},   {268, "Battlesword", "SWORD", "wp-batsword", 0},
        {263, "Broadsword", "SWORD", "wp-sword", 0},         {272, "Maul", "CLUB", "wp-club", 0},
        {273, "Sickle", "AXE", "wp-sickle", 141},            {274, "Throwing axe", "AXE", "wp-handaxe", 0},
        {275, "Handaxe", "AXE", "wp-handaxe", 105},          {279, "Small flail", "FLAIL", "wp-sflail", 140},
        {280, "Grainflail", "FLAIL", "wp-flail", 140},       {290, "Hard staff", "SPEAR", "wp-hrdstaff", 0},
        {286, "Kaumolais spear", "SPEAR", "wp-kauspear", 0}, {291, "Northern spear", "SPEAR", "wp-norspear", 700},
        {288, "Small trident", "SPEAR", "wp-smatrid", 0},    {289, "Wide trident", "SPEAR", "wp-widetrid", 0},
        {287, "Trident", "SPEAR", "wp-trident", 0},          {298, "Heavy Crossbow", "CROSSBOW", "wp-crossbow", 120},
        {299, "Spruce quick-bow", "BOW", "", 120},           {300, "Northern bow", "BOW", "wp-northbow", 120},
    };
    for (const auto& w : weapons) {
        const ObjectRecord& r = ItemTypes[w.slot];
        EXPECT_EQ(name_of(r), w.name) << w.slot;
        EXPECT_EQ(skill_of(r), w.skill) << w.slot;
        EXPECT_EQ(tile_of(r), w.tile) << w.slot;
        EXPECT_EQ(r.kind, w.kind) << w.slot;
        EXPECT_EQ(r.item_class, ITEM_WEAPON) << w.slot;
    }
    EXPECT_EQ(ItemTypes[274].coverage[2], 3);  // thrown
    EXPECT_EQ(ItemTypes[283].coverage[2], 1);  // javelin
    EXPECT_EQ(ItemTypes[290].coverage[2], 4);  // staff
    EXPECT_EQ(ItemTypes[268].ad_class, 0x25);
    EXPECT_EQ(ItemTypes[268].coverage[0], 30);
    EXPECT_EQ(ItemTypes[268].material, MATERIAL_IRON);
    EXPECT_EQ(ItemTypes[269].price, 2.0f);

    // The axes of the crafting requirements: named by them, their codes as kinds.
    const struct {
        int slot;
        const char* name;
        // The codes do not run along with the slots: 317 has 104 and 318 has 102. Working a kind
        // out from its slot number would swap things round.
        int kind;
    } axes[] = {{315, "Broad axe", 100}, {316, "Carving axe", 101}, {317, "Splitting axe", 104}, {318, "Woodsman's axe", 102}};
    for (const auto& a : axes) {
        EXPECT_EQ(name_of(ItemTypes[a.slot]), a.name);
        EXPECT_EQ(ItemTypes[a.slot].kind, a.kind);
    }
}

TEST_F(Catalogue, UndefinedSlotsStayBlankAndNoWeightExceedsItsFullWeight) {
    build_item_catalogue();
    for (int slot : {16, 19, 260, 264, 277, 293, 313, 352, 399}) {
        // A blank slot is not all zeros. It carries the marker texts for name and skill, and only
        // its item class is 0.
        EXPECT_EQ(name_of(ItemTypes[slot]), UNMATCHABLE_NAME) << slot;
        EXPECT_EQ(skill_of(ItemTypes[slot]), NO_SKILL) << slot;
        EXPECT_EQ(ItemTypes[slot].item_class, 0) << slot;
    }
    for (int slot = 0; slot < ITEM_TYPE_COUNT; ++slot) {
        const ObjectRecord& r = ItemTypes[slot];
        // This must hold for blank slots and containers as well. An empty container passes with 0
        // against 20, and a pike with both weights equal.
        EXPECT_LE(r.weight, r.full_weight) << slot;
        // Every text field ends within its field.
        EXPECT_LT(strnlen(r.name, sizeof r.name), sizeof r.name) << slot;
        EXPECT_LT(strnlen(r.skill, sizeof r.skill), sizeof r.skill) << slot;
        EXPECT_LT(strnlen(r.tile, sizeof r.tile), sizeof r.tile) << slot;
    }
}

TEST_F(Catalogue, TheBoardTakesEveryQualityFromOneToFive) {
    std::set<int> ratings;
    // The seeds are fixed, so the outcome is repeatable. The loop stops as soon as five different
    // ratings have turned up and gives up after 80 builds.
    for (uint32_t seed = 1; seed <= 80 && ratings.size() < 5; ++seed) {
        seed_random(seed);
        build_item_catalogue();
        ratings.insert(ItemTypes[331].rating);
    }
    // Comparing whole sets also catches a rating outside the range: a 0 or a 6 would fail even if
    // it came along with valid ones.
    EXPECT_EQ(ratings, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST_F(Catalogue, AnEarlierFileKeepsItsRecordsWhereNoDefinitionStands) {
    // 401 records and a torn one: the 401st and the torn tail are ignored.
    std::vector<ObjectRecord> earlier(401);
    for (size_t i = 0; i < earlier.size(); ++i) {
        obj_clear_record(earlier[i]);
        earlier[i].item_class = ITEM_PLANT;
        // The kind carries the slot number, so a record that landed in the wrong place shows at
        // once: slot 352 must come back with 5352.
        earlier[i].kind = int32_t(5000 + i);
        format_text(earlier[i].name, sizeof earlier[i].name, "plant %zu", i);
    }
    earlier[16].reserved_168[0] = 0x5a;  // no stray bytes survive
    // A record takes 172 bytes, so 401 of them make 68972, and the 100 more are too few for
    // another whole record. The file ends in the middle of one.
    std::vector<uint8_t> bytes(earlier.size() * sizeof(ObjectRecord) + 100, 0);
    std::memcpy(bytes.data(), earlier.data(), earlier.size() * sizeof(ObjectRecord));
    ASSERT_TRUE(write_character_file("CONSTANT.OBJ", bytes.data(), bytes.size()));

    build_item_catalogue();
    for (int slot : {16, 19, 352, 360, 399}) {
        EXPECT_EQ(name_of(ItemTypes[slot]), "plant " + std::to_string(slot)) << slot;
        EXPECT_EQ(ItemTypes[slot].kind, 5000 + slot) << slot;
    }
    EXPECT_EQ(ItemTypes[16].reserved_168[0], 0);
    // These slots have definitions, which win over the file: a plant left in one of them would
    // mean the earlier record had replaced the built one.
    for (int slot : {0, 11, 212, 278, 331}) EXPECT_EQ(ItemTypes[slot].item_class == ITEM_PLANT, false) << slot;
    EXPECT_EQ(name_of(ItemTypes[212]), "Pike");
}

TEST_F(Catalogue, AnEarlierFileItsSaveDisownsIsNotUsed) {
    // Exactly one full table this time, so the length gives no reason to refuse the file and only
    // the changed byte can.
    ObjectRecord earlier[ITEM_TYPE_COUNT];
    for (ObjectRecord& r : earlier) {
        obj_clear_record(r);
        r.item_class = ITEM_PLANT;
        copy_text(r.name, "stale");
    }
    ASSERT_TRUE(write_character_file("CONSTANT.OBJ", earlier, sizeof earlier));
    // Changed behind the save's back.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(read_whole_file("HERO/CONSTANT.OBJ", bytes));
    // Record 16 starts at 16 * 172 = 2752, so byte 2761 changes. The length stays as it was, and a
    // check of the size alone would not notice.
    bytes[16 * sizeof(ObjectRecord) + 9] = 'S';
    // Written by path and not through write_character_file, so the save does not learn of the new
    // content.
    ASSERT_TRUE(write_file_atomic("HERO/CONSTANT.OBJ", bytes.data(), bytes.size()));

    build_item_catalogue();
    // No definition fills slot 16, so anything taken from the refused file would show here. Pike
    // then proves that the build itself still went through.
    EXPECT_EQ(name_of(ItemTypes[16]), UNMATCHABLE_NAME);
    EXPECT_EQ(name_of(ItemTypes[212]), "Pike");
}

TEST_F(Catalogue, TheArmourDumpIsWrittenAfterTheBuild) {
    build_item_catalogue();
    const std::string dump = folder.read("debug_armour.txt");
    // rfind with position 0 can only match at the very start, so this asks whether the dump begins
    // with the heading without searching the rest.
    EXPECT_EQ(dump.rfind("armourdump (in-game redone constant.obj)", 0), 0u);
    EXPECT_NE(dump.find("#179 Long Mail Hauberk"), std::string::npos);
}

}  // namespace
