// Item definition tags: one row per tag rule, the coverage words and
// garments, the armour materials and the armour dump.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/platform.h"
#include "base/stubs.h"
#include "objects/armour_protection.h"
#include "objects/item_makers.h"
#include "objects/item_tags.h"
#include "objects/object_store.h"
#include "support/play_folder.h"

namespace {

// Checks how item definition tags turn into record fields. The tag tests run apply_item_tag on a
// cleared record that has only its class set, because the class decides which field a tag writes
// and whether it writes at all, and then read the fields back. The coverage test goes on through
// the global current_object, which has to be filled before current_object_coverage is asked. The
// dump test instead fills the global ItemTypes table, calls armourdump and searches the file it
// writes, so it clears that table before and after.
ObjectRecord record_of_class(uint8_t item_class) {
    ObjectRecord r;
    obj_clear_record(r);
    r.item_class = item_class;
    return r;
}

struct TagCase {
    const char* tag;
    uint8_t item_class;  // the class the record has before the tag
    // A plain function pointer, so the lambdas in the table must capture nothing. Each row can
    // test several fields at once, including those the tag has to leave at zero.
    bool (*holds)(const ObjectRecord& r);
};

TEST(ItemTags, EachKeyItsValueDefaultsAndClamps) {
    // Some rows pin a conversion. AD_CLASS holds each number to 6 and puts the first in the low
    // four bits: 3/9 gives 0x63 and 8/2 gives 0x26. Prices are stored times eight, so 2.5 becomes
    // 20. Grams are cut to whole ones before the division by 453, so 2.5 g counts as 2. A
    // container's weight goes to container_weight10 in tenths, rounded up and held to 255: 0.31
    // gives 4, and 40 gives 255 rather than 400.
    const TagCase cases[] = {
        {"[BLUNT_ATTACK:-]", 1, [](const ObjectRecord& r) { return r.blunt == 200; }},
        {"[BLUNT_ATTACK:12]", 1, [](const ObjectRecord& r) { return r.blunt == 9; }},
        {"[BLUNT_ATTACK:4]", 1, [](const ObjectRecord& r) { return r.blunt == 4; }},
        {"[BLUNT_ATTACK]", 1, [](const ObjectRecord& r) { return r.blunt == 0; }},
        {"[EDGE_ATTACK:7]", 1, [](const ObjectRecord& r) { return r.edge == 7 && r.blunt == 0; }},
        {"[POINT_ATTACK:-1]", 1, [](const ObjectRecord& r) { return r.point == 200; }},
        {"[AD_CLASS:3/9]", 1, [](const ObjectRecord& r) { return r.ad_class == 0x63; }},
        {"[AD_CLASS:8/2]", 1, [](const ObjectRecord& r) { return r.ad_class == 0x26; }},
        {"[AD_CLASS:4]", 1, [](const ObjectRecord& r) { return r.ad_class == 0x04; }},
        {"[SPOILAGE_DAYS:0]", 7, [](const ObjectRecord& r) { return r.spoilage_days == 254; }},
        {"[SPOILAGE_DAYS:300]", 7, [](const ObjectRecord& r) { return r.spoilage_days == 254; }},
        {"[SPOILAGE_DAYS:253]", 7, [](const ObjectRecord& r) { return r.spoilage_days == 253; }},
        {"[SPOILAGE_DAYS:1]", 7, [](const ObjectRecord& r) { return r.spoilage_days == 1; }},
        {"[WEIGHT:3 g]", 10, [](const ObjectRecord& r) { return r.weight == float(3.0 / 453) && r.full_weight == r.weight; }},
        {"[WEIGHT:2.5 g]", 10, [](const ObjectRecord& r) { return r.weight == float(2.0 / 453); }},
        {"[WEIGHT:2.5]", 6, [](const ObjectRecord& r) { return r.weight == 2.5f && r.full_weight == 2.5f; }},
        {"[WEIGHT:2]", 3, [](const ObjectRecord& r) { return r.container_weight10 == 20 && r.weight == 0 && r.full_weight == 0; }},
        {"[WEIGHT:0.3]", 3, [](const ObjectRecord& r) { return r.container_weight10 == 3; }},
        {"[WEIGHT:0.31]", 3, [](const ObjectRecord& r) { return r.container_weight10 == 4; }},
        {"[WEIGHT:40]", 3, [](const ObjectRecord& r) { return r.container_weight10 == 255; }},
        {"[PRICE:per 2]", 7, [](const ObjectRecord& r) { return r.unit_price == 16.0f && r.price == 0; }},
        {"[PRICE:2.5]", 7, [](const ObjectRecord& r) { return r.price == 20.0f && r.unit_price == 0; }},
        {"[CONT_CAPACITY:12]", 3, [](const ObjectRecord& r) { return r.full_weight == 12.0f && r.weight == 0; }},
        {"[CONT_CAPACITY:12]", 6, [](const ObjectRecord& r) { return r.full_weight == 0 && r.item_class == 6; }},
        {"[1H_PENALTY:4]", 1, [](const ObjectRecord& r) { return r.coverage[0] == 4; }},
        {"[1H_PENALTY:4]", 6, [](const ObjectRecord& r) { return r.coverage[0] == 0; }},
        {"[SKILL:spear]", 1, [](const ObjectRecord& r) { return std::strcmp(r.skill, "SPEAR") == 0; }},
        {"[SKILL:\xE4yr\xE4s]", 1, [](const ObjectRecord& r) { return std::strcmp(r.skill, "\xC4YR\xC4S") == 0; }},
        {"[NAME:silver ring]", 10, [](const ObjectRecord& r) { return std::strcmp(r.name, "silver ring") == 0; }},
        {"[TILEGFX:vl-sring]", 10, [](const ObjectRecord& r) { return std::strcmp(r.tile, "vl-sring") == 0; }},
        {"[TYPE:gizmo]", 0, [](const ObjectRecord& r) { return r.item_class == 6; }},
        {"[TYPE:valuable]", 0, [](const ObjectRecord& r) { return r.item_class == 10; }},
        {"[TYPE:weapon tool armour]", 0, [](const ObjectRecord& r) { return r.item_class == 6; }},
        {"[MATERIAL:silver]", 10, [](const ObjectRecord& r) { return r.material == 0x800; }},
        {"[MATERIAL:wood, iron and yarn]", 6, [](const ObjectRecord& r) { return r.material == 0x2003; }},
        {"[LENGTH:15]", 9, [](const ObjectRecord& r) { return r.length == 15 && r.full_length == 15 && r.unit == 5; }},
        {"[LENGTH:300]", 9, [](const ObjectRecord& r) { return r.length == 255; }},
        {"[WATER:80]", 7, [](const ObjectRecord& r) { return r.water == 80; }},
        {"[CARB:5][FAT:7][NAME:x][PRICE:3]", 7, [](const ObjectRecord& r) {
             // On a food the nutrient tags share the attack fields: CARB lands in blunt, FAT in
             // edge and, in a later row, PROTEIN in point. One text may hold several tags, but the
             // PRICE that follows NAME is not applied, so price stays 0.
             return r.blunt == 5 && r.edge == 7 && std::strcmp(r.name, "x") == 0 && r.price == 0;
         }},
        {"[NAME:Bread][WEIGHT:2]", 7, [](const ObjectRecord& r) { return std::strcmp(r.name, "Bread") == 0 && r.weight == 0; }},
        {"[PROTEIN:21][LENGTH:3][TILEGFX:fd-meat]", 7, [](const ObjectRecord& r) {
             // With no NAME or TYPE among them, all three tags of the text take effect. The row
             // below starts with TYPE, and there the tile stays empty.
             return r.point == 21 && r.length == 3 && std::strcmp(r.tile, "fd-meat") == 0;
         }},
        {"[TYPE:food][TILEGFX:fd-meat]", 0, [](const ObjectRecord& r) { return r.item_class == 7 && r.tile[0] == 0; }},
    };
    for (const TagCase& c : cases) {
        // A new record for each row, so that no field set by an earlier tag can satisfy a later
        // check.
        ObjectRecord r = record_of_class(c.item_class);
        apply_item_tag(c.tag, r);
        // The class is a uint8_t, which would print as a character without the cast.
        EXPECT_TRUE(c.holds(r)) << c.tag << " on class " << int(c.item_class);
    }
}

TEST(ItemTags, LongTextsStayInsideTheirFields) {
    ObjectRecord r = record_of_class(6);
    // A marker value: a text running far past its field could overwrite the weight, which is
    // compared again at the end.
    r.weight = 7.0f;
    const std::string long_text(80, 'w');
    apply_item_tag(("[NAME:" + long_text + "]").c_str(), r);
    apply_item_tag(("[SKILL:" + long_text + "]").c_str(), r);
    apply_item_tag(("[TILEGFX:" + long_text + "]").c_str(), r);
    // The 80 letters are cut to what the field holds besides the terminating zero, which strlen
    // needs to stop here.
    EXPECT_EQ(std::strlen(r.name), 39u);
    EXPECT_EQ(std::strlen(r.skill), 26u);
    EXPECT_EQ(std::strlen(r.tile), 12u);
    EXPECT_EQ(r.spoilage_days, 0) << "the byte after the tile is untouched";
    EXPECT_EQ(r.weight, 7.0f);
}

TEST(ItemTags, CookWeightDivisionGoesToTheFoodScaling) {
    ObjectRecord r = record_of_class(7);
    r.weight = r.full_weight = 5.0f;
    r.blunt = 10;
    // The division makes the food lighter and its nutrients denser by the same factor: 5.0 / 2.5
    // is 2.0, and 10 * 2.5 is 25.
    apply_item_tag("[COOK_WEIGHT_DIV:2.5]", r);
    EXPECT_FLOAT_EQ(r.weight, 2.0f);
    EXPECT_EQ(r.blunt, 25);
}

// The three coverage bytes form one bit set: body parts 0 to 7 in the first, 8 to 15 in the
// second, and from 16 on in the third.
struct CoverageCase {
    const char* tag;
    uint8_t first, second, third;
};

TEST(ItemTags, CoverageByBodyPartsAndGarments) {
    // Body part words add their bits together, while a garment word brings a whole set that
    // replaces them: "neck trousers" leaves only the 248 of the trousers. The undergarment is
    // shirt and trousers joined, as 30 | 248 is 254.
    const CoverageCase cases[] = {
        {"[ARMOUR_COVERAGE:shirt]", 240, 30, 0},
        {"[ARMOUR_COVERAGE:short_shirt]", 48, 30, 0},
        {"[ARMOUR_COVERAGE:skull neck]", 9, 0, 0},
        {"[ARMOUR_COVERAGE:hand foot calf]", 0, 0x81, 1},
        {"[ARMOUR_COVERAGE:long_hauberk]", 48, 126, 0},
        {"[ARMOUR_COVERAGE:hauberk]", 16, 62, 0},
        {"[ARMOUR_COVERAGE:habergeon shirt]", 48, 30, 0},
        {"[ARMOUR_COVERAGE:cuirass]", 0, 6, 0},
        {"[ARMOUR_COVERAGE:neck trousers]", 0, 248, 0},
        {"[ARMOUR_COVERAGE:vambraces]", 128, 0, 0},
        {"[ARMOUR_COVERAGE:undergarment]", 240, 254, 0},
        {"[ARMOUR_COVERAGE:nothing known]", 0, 0, 0},
    };
    for (const CoverageCase& c : cases) {
        ObjectRecord r = record_of_class(2);
        // Set beforehand so that the expected third byte proves the tag overwrites old coverage,
        // even when it knows none of the words.
        r.coverage[2] = 7;
        apply_item_tag(c.tag, r);
        EXPECT_EQ(r.coverage[0], c.first) << c.tag;
        EXPECT_EQ(r.coverage[1], c.second) << c.tag;
        EXPECT_EQ(r.coverage[2], c.third) << c.tag;
    }
    // The same tag through the armour makers' door, read back as the body
    // parts the current object covers: calf 15, knee 14, foot 16.
    ObjectRecord greave = record_of_class(2);
    // Calf and knee become bits 7 and 6 of the second byte and foot becomes bit 0 of the third;
    // read back, these are bits 15, 14 and 16.
    apply_item_tag("[ARMOUR_COVERAGE:calf knee foot]", greave);
    current_object = greave;
    EXPECT_EQ(current_object_coverage(), (1u << 14) | (1u << 15) | (1u << 16));
    // A weapon keeps its one-hand penalty where armour keeps its coverage:
    // it covers nothing.
    ObjectRecord axe = record_of_class(1);
    // This is the byte 1H_PENALTY writes on a weapon. Read as coverage, 15 would be body parts 0
    // to 3, so the class has to be looked at first.
    axe.coverage[0] = 15;
    current_object = axe;
    EXPECT_EQ(current_object_coverage(), 0u);
    // Garment 9 covers calf and foot: 128 is bit 15 of the joined set, and the 1 in the third byte
    // is bit 16.
    const GarmentCoverage boots = garment_coverage(9);
    EXPECT_EQ(boots.first, 0);
    EXPECT_EQ(boots.second, 128);
    EXPECT_EQ(boots.third, 1);
    EXPECT_EQ(garment_coverage(11).third, 0);
    // Numbers outside the garment table, above it or negative, answer with empty coverage.
    const GarmentCoverage none = garment_coverage(32);
    EXPECT_EQ(none.first + none.second + none.third, 0);
    EXPECT_EQ(garment_coverage(-1).first, 0);
}

TEST(ItemTags, ArmourMaterialRowsOnlyOnArmour) {
    ObjectRecord r = record_of_class(2);
    // An earlier material, there to show whether the tag replaces it: iron does, with 0x2, while
    // lamellar alone further down keeps 0x40.
    r.material = 0x40;
    apply_item_tag("[ARMOUR_MATERIAL:iron lamellar]", r);
    EXPECT_EQ(r.blunt, 7);
    EXPECT_EQ(r.edge, 10);
    EXPECT_EQ(r.point, 8);
    EXPECT_EQ(r.protection4, 9);
    EXPECT_EQ(r.length, 6);
    EXPECT_EQ(r.full_length, 2);
    EXPECT_EQ(r.material, 0x2u);

    r = record_of_class(2);
    r.material = 0x40;
    apply_item_tag("[ARMOUR_MATERIAL:lamellar]", r);
    EXPECT_EQ(r.blunt, 5);
    EXPECT_EQ(r.edge, 9);
    EXPECT_EQ(r.material, 0x40u) << "lamellar names no material";

    r = record_of_class(2);
    apply_item_tag("[ARMOUR_MATERIAL:bark]", r);
    EXPECT_EQ(r.material, 0x10u);
    EXPECT_EQ(r.full_length, 1);

    r = record_of_class(2);
    apply_item_tag("[ARMOUR_MATERIAL:plain]", r);
    EXPECT_EQ(r.edge, 2);
    EXPECT_EQ(r.full_length, 3);

    // On a class other than armour the tag must change nothing, although iron is a known material.
    r = record_of_class(6);
    apply_item_tag("[ARMOUR_MATERIAL:iron]", r);
    EXPECT_EQ(r.blunt, 0);
    EXPECT_EQ(r.material, 0u);
}

TEST(ItemTags, ArmourDumpListsTheGarmentsAndEveryArmourType) {
    PlayFolder folder(false);
    std::memset(ItemTypes, 0, sizeof ItemTypes);
    // Type 119 is armour and has to be listed; type 120 has another class and has to be left out.
    ItemTypes[119] = record_of_class(2);
    copy_text(ItemTypes[119].name, "Fur cloak");
    ItemTypes[119].coverage[0] = 16;
    ItemTypes[119].coverage[1] = 126;
    ItemTypes[120] = record_of_class(6);
    ASSERT_TRUE(armourdump("test"));
    const std::string dump = folder.read("debug_armour.txt");
    const std::string expected_head = "armourdump (test)\nu=0 e=0\nu=1 e=1\n";
    EXPECT_EQ(dump.substr(0, expected_head.size()), expected_head);
    EXPECT_NE(dump.find("u=253 e=253\nac #0 - 9 | 0 | 0\n"), std::string::npos);
    EXPECT_EQ(dump.find("u=254"), std::string::npos);
    EXPECT_NE(dump.find("ac #8 - 0 | 0 | 1\n"), std::string::npos);
    // The last garment row is expected twice. The negative numbers are the same bytes read as
    // signed: 240 - 256 is -16, and 254 - 256 is -2.
    EXPECT_NE(dump.find("ac #27 - 0 | 24 | 0\nac #27 - 0 | 24 | 0\n"
                        "pow_a: 240 pow_b:240 pow_c:240pow#1:240\npow#2:-16\npow#3:240\npow#4:240\n"
                        "prot2pow#1:254\nprot2pow#2:-2\nprot2pow#3:254\nprot2pow#4:254\n"),
              std::string::npos)
        << dump.substr(dump.find("ac #26"));
    EXPECT_EQ(dump.find("ac #28"), std::string::npos);
    // The bits are written lowest first, so 16, which is bit 4, shows as 00001000. The end mark
    // straight after the cloak shows that no further type was listed.
    EXPECT_NE(dump.find("#119 Fur cloak\nprot1:16 bits:00001000\nprot2:126 bits:01111110\nprot3:0 bits:00000000\n\n"
                        "--- [end] ---\n"),
              std::string::npos);
    EXPECT_EQ(dump.find("#120"), std::string::npos);
    // The table is global, so the cloak would otherwise still be there for whatever runs next in
    // this process.
    std::memset(ItemTypes, 0, sizeof ItemTypes);
}

}  // namespace
