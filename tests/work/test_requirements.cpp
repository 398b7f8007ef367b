// What a task needs: the requirement record as it is stored, the lines a
// task adds with their default titles and help, the type titles, whether
// an object meets a type, and the places, fires and weather the place
// types find around the player.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/platform.h"
#include "body/fire_warmth.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/play_folder.h"
#include "ui/message_line.h"
#include "work/requirement_check.h"
#include "work/requirement_types.h"
#include "work/requirements.h"
#include "work/wilderness_services.h"
#include "work_fixture.h"

namespace {

using work_fixture::item;
using work_fixture::NOW;
using work_fixture::PX;
using work_fixture::PY;

// ------------------------------------------------------------ the record and the lines

struct Lines : ::testing::Test {
    // The object store and the requirement tables are globals, so what one test leaves there would
    // be read by the next. Both are reset before and after each test of this fixture.
    void SetUp() override {
        reset_object_store();
        reset_requirement_tables();
    }
    void TearDown() override {
        reset_requirement_tables();
        reset_object_store();
    }
};

// Compares the stored line byte by byte with one built by hand, so a field that moves, changes
// size or gets a stray value fails here even if code using the field names would still agree.
TEST_F(Lines, AnEmptyTitledLineIsStoredWithItsDefaultsAndZerosElsewhere) {
    clear_requirement_tables();
    clear_requirement_scratch();
    // The scratch line is the input of add_requirement(). It is cleared first and then filled,
    // since clearing it later would wipe the type. Only the type is set here, so the count of 1
    // and the limit of 1000 expected below are defaults.
    requirement_scratch.type = 65;
    ASSERT_EQ(add_requirement(), 1);
    const auto* b = reinterpret_cast<const uint8_t*>(&requirements[0]);
    Requirement expected{};
    copy_text(expected.title, "Heated fireplace");
    copy_text(expected.help,
              "A fireplace can be used as an oven after burning proper amount of wood there, but not before the fire "
              "has completely burnt out.");
    // The numbers are spelt out as little-endian bytes: 0x41 is type 65, and E8 03 is 0x03E8 =
    // 1000. They are written at fixed offsets and not through the fields, which pins the layout of
    // the record as well as its values.
    const uint8_t type[4] = {0x41, 0, 0, 0}, count[4] = {1, 0, 0, 0}, limit[4] = {0xE8, 0x03, 0, 0};
    std::memcpy(reinterpret_cast<uint8_t*>(&expected) + 412, type, 4);
    std::memcpy(reinterpret_cast<uint8_t*>(&expected) + 468, count, 4);
    std::memcpy(reinterpret_cast<uint8_t*>(&expected) + 476, limit, 4);
    // The assertion stops at the first byte that differs and prints its offset, which tells the
    // field: 412 on is the type, 468 the count, 476 the limit.
    for (size_t i = 0; i < sizeof(Requirement); ++i)
        ASSERT_EQ(b[i], reinterpret_cast<const uint8_t*>(&expected)[i]) << "byte " << i;
    // A type of 0 marks the record after the last line as free.
    EXPECT_EQ(requirements[1].type, 0);
    EXPECT_EQ(requirement_table_a[0].type, 65) << "table A is the task's lines";
    EXPECT_EQ(requirement_table_b, requirements_chosen);
}

// Three ways to a title: an empty one takes the type's own, one that starts with a plus is joined
// to the type's own with a blank between ("Axe" and "+of birch" give "Axe of birch"), and other
// text stays as given. For a named item the item's name stands in for the type's title, so "Birch
// bark" and "+(dried)" give "Birch bark (dried)".
TEST_F(Lines, TitlesComeFromTheTypeWithAPlusTextAfterABlank) {
    // Two item types of kind 777 and one of kind 778.
    for (int slot : {300, 301}) ItemTypes[slot] = item(ITEM_TOOL, 777, "Twin tool");
    // A kind without a title of its own borrows the name of its item type, but only if that is
    // unique. Kind 778 has one entry and gives "Lone tool"; kind 777 has two, so the neutral "A
    // specific item" is used.
    ItemTypes[302] = item(ITEM_TOOL, 778, "Lone tool");
    const struct {
        int type;
        const char* title;
        const char* item_name;
        const char* want_title;
        const char* want_help;
    } cases[] = {
        {50, "+of birch", "", "Axe of birch", ""},
        {50, "My own axe", "", "My own axe", ""},
        {54, "", "", "Cutting weapon or by hand", "To do the this by hand just skip the item selection."},
        {204, "", "", "Birch twig", ""},
        {330, "", "", "Tying equipment", "A rope, cord or withes. You can craft various tying equipment by yourself."},
        {52, "", "", "Carcass", ""},
        {412, "", "", "Fur", "Use your hideworking skill to tan a skin of a fur-bearing animal to get hide."},
        {778, "", "", "Lone tool", ""},
        {777, "", "", "A specific item", ""},
        {REQUIREMENT_NAMED_ITEM, "+(dried)", "Birch bark", "Birch bark (dried)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Emptying the tables in each round makes the new line land in requirements[0], where the
        // checks look for it.
        clear_requirement_tables();
        clear_requirement_scratch();
        requirement_scratch.type = c.type;
        copy_text(requirement_scratch.title, c.title);
        copy_text(requirement_scratch.item_name, c.item_name);
        add_requirement();
        EXPECT_STREQ(requirements[0].title, c.want_title);
        EXPECT_STREQ(requirements[0].help, c.want_help);
    }
    EXPECT_STREQ(requirement_type_name(778), "Lone tool");
    EXPECT_STREQ(requirement_type_name(777), "A specific item");
    // The name of a type and the default title of its line are separate texts: 412 is "Animal
    // hide" here, while the line added above is titled "Fur". Type 0 falls back to the same words
    // as an ambiguous kind.
    EXPECT_STREQ(requirement_type_name(412), "Animal hide");
    EXPECT_STREQ(requirement_type_name(0), "A specific item");
}

// The item screen's help for a line's type has words of its own, which
// are not always those a line added with an empty title gets; the builder
// knows no Sickle, and a named sapling is a sapling.
TEST_F(Lines, TheLineBuilderGivesTheTypesOwnTitleAndHelp) {
    // Types 204, 330 and 412 also stand in the test above with the same titles but other help; 204
    // has no help at all there. A change to one set of words must not be copied blindly to the
    // other.
    const struct {
        int type;
        const char* item_name;
        int want_type;  // 0: the builder has no row
        const char* want_title;
        const char* want_help;
    } cases[] = {
        {204, "", 204, "Birch twig", "Use TIMBERCRAFT skill to cut twigs from a birch."},
        {330, "", 330, "Tying equipment", "A rope, a cord and so on. You can make some tying equipment by yourself."},
        {412, "", 412, "Fur", "Use hideworking skill to tan a skin of a fur-bearing animal to get hide."},
        {250, "", 250, "Fishhook", "You can make fishhooks by yourself from wood or bone."},
        {400, "", 400, "Tree trunk", ""},
        {REQUIREMENT_NAMED_ITEM, "Pine sapling", 399, "Sapling", "Felled tree sapling."},
        {141, "", 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Requirement out{};
        EXPECT_EQ(requirement_from_type(c.type, c.item_name, out), c.want_type != 0 ? 1 : 0);
        // Without a row there is no title or help to compare, so only the return value of 0
        // counts.
        if (c.want_type == 0) continue;
        // The type that comes out can differ from the one asked for: a named item called "Pine
        // sapling" becomes type 399.
        EXPECT_EQ(out.type, c.want_type);
        EXPECT_STREQ(out.title, c.want_title);
        EXPECT_STREQ(out.help, c.want_help);
    }
}

// The table has one record more than may be filled. Lines go into indexes 0 to REQUIREMENT_MOST -
// 1, and the record at REQUIREMENT_MOST keeps type 0, so a walk that stops at type 0 finds its end
// even in a full table.
TEST_F(Lines, NinetyNineLinesLeaveTheLastRecordFree) {
    clear_requirement_tables();
    for (int i = 0; i < REQUIREMENT_MOST; ++i) {
        clear_requirement_scratch();
        requirement_scratch.type = 300 + i;
        ASSERT_EQ(add_requirement(), 1) << i;
    }
    clear_requirement_scratch();
    requirement_scratch.type = 50;
    EXPECT_EQ(add_requirement(), 0);
    // A full table must be noticed before the lines are shifted. If they moved first, type 300
    // would leave index 0 and the last line would land in the free end record; the next two checks
    // look at both places.
    EXPECT_EQ(insert_requirement_first(), 0);
    EXPECT_EQ(requirements[0].type, 300) << "nothing moved";
    EXPECT_EQ(requirements[REQUIREMENT_MOST].type, 0);

    // With room, the new line goes first and the others move down.
    clear_requirement_tables();
    for (int type : {51, 55}) {
        clear_requirement_scratch();
        requirement_scratch.type = type;
        add_requirement();
    }
    clear_requirement_scratch();
    requirement_scratch.type = 50;
    ASSERT_EQ(insert_requirement_first(), 1);
    EXPECT_EQ(requirements[0].type, 50);
    EXPECT_STREQ(requirements[0].title, "Axe");
    EXPECT_EQ(requirements[1].type, 51);
    EXPECT_EQ(requirements[2].type, 55);
    EXPECT_EQ(requirements[3].type, 0);
}

TEST_F(Lines, AListTakesTwentyFiveAndTheTableAnswersItsQuestions) {
    Requirement list[REQUIREMENT_LIST_ROWS];
    clear_requirement_list(list);
    EXPECT_EQ(list[0].count, 1);
    EXPECT_EQ(list[0].limit, 1000);
    // Three adds more than the list holds: types 100 to 127 are offered, 100 to 124 fill the 25
    // rows, and the last three must be dropped without a write past the end of the local array.
    for (int i = 0; i < REQUIREMENT_LIST_ROWS + 3; ++i) {
        clear_requirement_scratch();
        requirement_scratch.type = 100 + i;
        add_requirement_to_list(list);
    }
    EXPECT_EQ(list[REQUIREMENT_LIST_ROWS - 1].type, 124);
    EXPECT_STREQ(list[0].title, "") << "copied as it stands";

    clear_requirement_tables();
    for (int type : {51, 55}) {
        clear_requirement_scratch();
        requirement_scratch.type = type;
        // Only the second line, type 55, is marked as a container, so the search further down has
        // to answer with its index, 1, and not with its type.
        requirement_scratch.container = type == 55;
        add_requirement();
    }
    requirements[1].found_item = 50123;
    EXPECT_EQ(first_container_requirement(), 1);
    EXPECT_EQ(LoydettyTarvike(55), 50123);
    // The message buffer keeps its last text, so it is emptied to prove that the words checked
    // below come from the next call.
    last_message[0] = 0;
    // No line of type 53 is in the table. The lookup by type then returns 0 and reports it on the
    // message line, where a type that is present returns the found_item of its line.
    EXPECT_EQ(LoydettyTarvike(53), 0);
    EXPECT_STREQ(last_message, "!Bug in LoydettyTarvike() function. Report!");
}

// ------------------------------------------------------------ matching

ObjectRecord weapon(const char* name, const char* skill, int kind = 1) { return item(ITEM_WEAPON, kind, name, skill); }

// Each garment made here has the same kind, 81, so tests can tell them apart only by name and
// material. Material 0 leaves the name alone to decide.
ObjectRecord armour(const char* name, uint32_t material = 0) {
    ObjectRecord r = item(ITEM_ARMOUR, 81, name);
    r.material = material;
    return r;
}

// The cases below use 10 for fresh meat and 255 for spoiled. Spoiled meat still meets its own
// kind, 500, but not types 495 and 420.
ObjectRecord raw_meat(uint8_t spoilage) {
    ObjectRecord r = item(ITEM_FOOD, 500, "Elk meat");
    r.subclass = 27;
    r.spoilage_days = spoilage;
    return r;
}

// One table of record, type and expected answer. Several rows differ in a single property, to show
// what decides: a spear and a javelin share the skill SPEAR, yet only the spear meets 320, and of
// two withes of kind 328 only the spruce one meets 332.
TEST(Matching, ObjectsMeetTypesByTheirKindSkillAndName) {
    // Equal kinds are not enough for a carcass: it is refused for its own kind, 600, as well as
    // for 52.
    ObjectRecord carcass = item(ITEM_CARCASS, 600, "Hare");
    // Skill and kind pull in different directions here. Kind 141 wins: the record meets 141 and is
    // refused as an axe, type 50, in spite of its AXE skill.
    ObjectRecord sickle_axe = weapon("Old sickle", "AXE", 141);
    ObjectRecord waterskin = item(ITEM_CONTAINER, 350, "Waterskin");
    ObjectRecord water = item(ITEM_CONTAINER, 55, "Water");  // a filled container's record
    water.contents = 50001;
    // The pair differs in the last argument, "ELK". With it the salted meat meets 530 and not 531;
    // without it the answers are the other way round.
    ObjectRecord salted = item(ITEM_FOOD, 500, "Salted elk meat", "ELK");
    ObjectRecord salted_unknown = item(ITEM_FOOD, 500, "Salted meat");
    // "DRIED" at the end of a name: only the named kind (530) takes it.
    ObjectRecord sundried = item(ITEM_FOOD, 490, "Pike, sundried", "PIKE");
    ObjectRecord sundried_unknown = item(ITEM_FOOD, 490, "Fish, sundried");
    ObjectRecord hide = item(ITEM_SKIN, 413, "Reindeer leather");
    // Type 70 looks at the weight on top of the kind: of two otherwise equal pieces of leather the
    // one of 8 passes and the one of 3 does not.
    hide.weight = 8.0f;
    ObjectRecord small_hide = hide;
    small_hide.weight = 3.0f;
    const struct {
        const char* what;
        ObjectRecord r;
        int type;
        int met;
    } cases[] = {
        {"knife", weapon("Knife", "KNIFE"), 51, 1},
        {"knife", weapon("Knife", "KNIFE"), 53, 1},
        {"knife", weapon("Knife", "KNIFE"), 54, 1},
        {"knife", weapon("Knife", "KNIFE"), 320, 1},
        {"knife", weapon("Knife", "KNIFE"), 50, 0},
        {"axe", weapon("Axe", "AXE"), 50, 1},
        {"kind-141 axe", sickle_axe, 50, 0},
        {"kind-141 axe", sickle_axe, 141, 1},
        {"spear", weapon("Spear", "SPEAR"), 320, 1},
        {"javelin", weapon("Javelin", "SPEAR"), 320, 0},
        {"carcass", carcass, 600, 0},
        {"carcass", carcass, 52, 0},
        {"fresh meat", raw_meat(10), 495, 1},
        {"fresh meat", raw_meat(10), 500, 1},
        {"spoiled meat", raw_meat(255), 500, 1},
        {"spoiled meat", raw_meat(255), 495, 0},
        {"spoiled meat", raw_meat(255), 420, 0},
        {"fresh meat", raw_meat(10), 420, 1},
        {"empty waterskin", waterskin, 55, 0},
        {"empty waterskin", waterskin, 374, 1},
        {"water", water, 55, 1},
        {"ring mail", armour("Ring mail shirt", MATERIAL_IRON), 337, 0},
        {"bark shoes", armour("Birch-bark shoes", MATERIAL_BARK), 337, 0},
        {"woollen cloak", armour("Woollen cloak", MATERIAL_WOOL), 337, 1},
        {"leather boots", armour("Leather boots", MATERIAL_LEATHER), 170, 1},
        {"woollen socks", armour("Woollen socks", MATERIAL_WOOL), 170, 0},
        {"leather", hide, 413, 1},
        {"leather", hide, 412, 0},
        {"big leather", hide, 70, 1},
        {"small leather", small_hide, 70, 0},
        {"tree trunk", item(ITEM_TIMBER, 400, "Tree trunk"), 64, 1},
        {"spruce withe", item(ITEM_TOOL, 328, "Spruce withe"), 332, 1},
        {"birch withe", item(ITEM_TOOL, 328, "Birch withe"), 332, 0},
        {"named salted", salted, 530, 1},
        {"named salted", salted, 531, 0},
        {"unnamed salted", salted_unknown, 531, 1},
        {"unnamed salted", salted_unknown, 530, 0},
        {"named sundried", sundried, 530, 1},
        {"unnamed sundried", sundried_unknown, 531, 0},
        {"salt", item(ITEM_FOOD, 57, "Salt"), 57, 1},
        {"a named item", item(ITEM_TOOL, 1001, "Anything"), REQUIREMENT_NAMED_ITEM, 0},
        {"general rule", item(ITEM_TOOL, 419, "Elk bone"), 419, 1},
    };
    // A failed row does not end the loop, so one run shows each wrong pair. The matcher is given
    // just a type and a record, with no wanted name, which is why the named-item type is not met
    // by the row that tries it.
    for (const auto& c : cases)
        EXPECT_EQ(obj_meets_requirement(c.type, c.r), c.met) << c.what << " for " << c.type;
}

// Both functions take an object id and not a record, so each sample is put in the object store
// first. These tests have no fixture, so the store and tables are reset by hand at both ends.
TEST(Matching, WhatFloatsAndWhatIsPatched) {
    reset_object_store();
    reset_requirement_tables();
    ObjectRecord stone_pot = item(ITEM_CONTAINER, 331, "Clay pot");
    ObjectRecord mail = armour("Mail shirt", MATERIAL_IRON);
    ObjectRecord bone_needle = item(ITEM_TOOL, 7, "Needle");
    bone_needle.material = MATERIAL_BONE;
    ObjectRecord fur_coat = armour("Fur coat", MATERIAL_FUR);
    fur_coat.full_length = 5;
    // Class alone does not settle what floats: a bow does and a knife does not, raw meat does and
    // bread does not, and a rope does where a small rock sinks.
    const struct {
        const char* what;
        ObjectRecord r;
        int floats;
    } floating[] = {
        {"raw meat", raw_meat(10), 1},
        {"bread", item(ITEM_FOOD, 148, "Rye bread"), 0},
        {"bone needle", bone_needle, 0},
        {"mail shirt", mail, 0},
        {"woollen cloak", armour("Woollen cloak"), 1},
        {"knife", weapon("Knife", "KNIFE"), 0},
        {"bow", weapon("Bow", "BOW"), 1},
        {"pot", stone_pot, 0},
        {"rock", item(ITEM_TOOL, 5, "Small rock"), 0},
        {"rope", item(ITEM_TOOL, 333, "Rope"), 1},
    };
    for (const auto& c : floating) EXPECT_EQ(obj_floats(obj_store_new(c.r)), c.floats) << c.what;

    // The patch is of the garment's own stuff: 412 for fur, 413 for leather. The cap and the
    // leather shirt carry no material, so their names decide; linen has no patch and gives 0.
    EXPECT_EQ(repair_patch_material(obj_store_new(fur_coat)), 412);
    EXPECT_EQ(repair_patch_material(obj_store_new(armour("Leather shirt"))), 413);
    EXPECT_EQ(repair_patch_material(obj_store_new(armour("Fur cap"))), 412);
    EXPECT_EQ(repair_patch_material(obj_store_new(armour("Linen shirt"))), 0);
    EXPECT_EQ(repair_patch_material(obj_store_new(item(ITEM_SKIN, 413, "Leather "))), 0) << "no garment";

    reset_requirement_tables();
    reset_object_store();
}

TEST(Matching, TheLineBuilderHasItsOwnRows) {
    Requirement r{};
    EXPECT_EQ(requirement_from_type(412, "", r), 1);
    EXPECT_STREQ(r.title, "Fur");
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(requirement_from_type(121, "", r), 1);
    EXPECT_STREQ(r.title, "Bowstring");
    EXPECT_STREQ(r.help, "Bowstrings need to be crafted separately out of yarn or thin cord.");
    EXPECT_EQ(requirement_from_type(REQUIREMENT_NAMED_ITEM, "Birch sapling", r), 1);
    EXPECT_EQ(r.type, 399);
    // Some of these types are known elsewhere: 52 gets the title "Carcass" from add_requirement(),
    // and 419 is met by an elk bone. The builder still has no row for them. A named item is turned
    // down too unless it is a sapling, as "Birch bark" shows.
    for (int none : {0, 141, 230, 328, 408, 416, 419, 52, REQUIREMENT_NAMED_ITEM}) {
        Requirement untouched{};
        // A mark no real type uses here. Finding it unchanged proves that a refusal leaves the
        // caller's record alone.
        untouched.type = -5;
        EXPECT_EQ(requirement_from_type(none, "Birch bark", untouched), 0) << none;
        EXPECT_EQ(untouched.type, -5) << none;
    }
    EXPECT_EQ(requirement_type_class(374), 3u);
}

// ------------------------------------------------------------ places

// A local map of open ground around the player, an empty map-object table
// and the clock at NOW.
struct Places : work_fixture::LocalWork {
    // The quiet flag is global and would silence the messages that later tests compare, so it is
    // put back even if a test stops halfway. The base TearDown has to be called by hand, since
    // this one overrides it.
    void TearDown() override {
        requirement_tests_quiet = 0;
        LocalWork::TearDown();
    }
    // A fire (kind 8) or fire site (98) at (dx, dy) from the player.
    static int put_fire(uint8_t kind, int dx, int dy, int total, int lit_ago, int out_ago = 0) {
        // The staging object is shared by successive calls, so it is cleared before it is filled
        // and inserted.
        clear_staging_object();
        map_object_staging.TYPE = kind;
        map_object_staging.x = uint16_t(PX + dx);
        map_object_staging.y = uint16_t(PY + dy);
        map_object_staging.DATA = total;
        // For a burning fire the amount is 60 minutes of fuel still to burn, matching the end at
        // NOW + 60 below, and out_ago is ignored. For a site the amount is the total. A site with
        // total 240, lit_ago 400 and out_ago 10 was lit at NOW - 400 and went out at NOW - 10.
        map_object_staging.amount = uint16_t(kind == MK_FIRE ? 60 : total);
        map_object_staging.time_stamp = NOW - lit_ago;
        map_object_staging.expire_minute = uint32_t(kind == MK_FIRE ? NOW + 60 : NOW - out_ago);
        return insert_map_object(-1);
    }
    static int place_test(int type) {
        // Emptied first, so that said() gives the words of this test alone and an empty text means
        // that nothing was said.
        last_message[0] = 0;
        return obj_meets_requirement(type, current_object);
    }
    // Returned as a string so that the checks compare the words and not the address of the buffer.
    static std::string said() { return last_message; }
};

TEST_F(Places, AFireBesideThePlayerOrAFireplaceWithOne) {
    EXPECT_EQ(place_test(56), 0);
    EXPECT_EQ(said(), "!There's no fire! You should stand next to an open fire or a burning fireplace.");
    put_fire(MK_FIRE, 1, 1, 0, 10);
    EXPECT_EQ(place_test(56), 1);
    EXPECT_EQ(said(), "") << "a fire beside the player is met silently";

    // The open fire has to go, or it would meet type 56 by itself and the fireplace would not be
    // tested.
    reset_map_object_table();
    set_terrain_at(PX - 1, PY, 4);
    put_fire(MK_FIRE_SITE, -1, 0, 200, 500, 100);
    EXPECT_EQ(place_test(56), 1);
    EXPECT_EQ(said(), "Ok. There's a fire near you.");
    EXPECT_EQ(place_test(65), 1) << "a fireplace with a fire site is a heated fireplace";
    // The fire site stays and only the terrain under it changes, so the refusal shows that type 65
    // needs the fireplace as well as the site.
    set_terrain_at(PX - 1, PY, 250);
    EXPECT_EQ(place_test(65), 0);
}

TEST_F(Places, TheWeatherOfTheMonth) {
    for (int month = 1; month <= 12; ++month) {
        Plr.month = uint8_t(month);
        // May to September count as too warm, so months 4 and 10 are the nearest ones that pass.
        const bool warm = month >= 5 && month <= 9;
        EXPECT_EQ(place_test(59), warm ? 0 : 1) << month;
        EXPECT_EQ(said(), warm ? "!The weather doesn't suite the task. It's too warm and humid at the moment!"
                               : "Ok. The weather now is suitable for the task.")
            << month;
    }
}

TEST_F(Places, ADryingPlaceIsBesideARoofNotUnderIt) {
    // Takes the first roofed terrain from the flags instead of fixing a code. Codes 4 and 5 are
    // passed over; 4 is the fireplace of the test above. The assertion after the loop matters
    // because -1 cast to uint8_t would quietly become terrain 255.
    int roofed = -1;
    for (int code = 0; code < 256 && roofed < 0; ++code)
        if ((terrain_flags_of(code) & TF_ROOF) && code != 4 && code != 5) roofed = code;
    ASSERT_GE(roofed, 0);
    EXPECT_EQ(place_test(60), 0);
    EXPECT_EQ(said(), "!There's no proper place or rig here to where to set the meat/fish to dry!");
    set_terrain_at(PX + 1, PY, uint8_t(roofed));
    EXPECT_EQ(place_test(60), 1);
    EXPECT_EQ(said(), "Ok. There's a proper place for the dried meat/fish here.");
    // The roof on the next square is still there, so the refusal can only come from the roof over
    // the player.
    set_terrain_at(PX, PY, uint8_t(roofed));
    EXPECT_EQ(place_test(60), 0);
    EXPECT_EQ(said(), "!You should be outside of the building!");
}

// The first two rows went out equally long ago, so the total burnt, 240 against 60, decides. The
// second and the last have the same total, so there the time since the fire went out, 10 against
// 800 minutes, decides between too few embers and none.
TEST_F(Places, EmbersAreWarmRemainsNotAFreshFire) {
    const struct {
        const char* what;
        uint8_t kind;
        int total, lit_ago, out_ago;
        int met;
        const char* text;
    } cases[] = {
        {"a site of a long fire", MK_FIRE_SITE, 240, 400, 10, 1, "Ok. There's decent amount of glowing embers."},
        {"a site of a short fire", MK_FIRE_SITE, 60, 100, 10, 0,
         "!There's too little amount of embers. That won't keep hot for long enough."},
        {"a fresh fire", MK_FIRE, 0, 0, 0, 0, "!The fire is still burning briskly. You need to wait for the embers."},
        {"a cold site", MK_FIRE_SITE, 60, 900, 800, 0, "!There are no glowing embers around!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_map_object_table();
        put_fire(c.kind, 1, 0, c.total, c.lit_ago, c.out_ago);
        EXPECT_EQ(place_test(66), c.met);
        EXPECT_EQ(said(), c.text);
    }
    reset_map_object_table();
    EXPECT_EQ(place_test(66), 0);
    EXPECT_EQ(said(), "!There are no glowing embers around!");
}

// Types that speak when tested loudly must leave the message line empty here. The quiet call has
// to restore the flag afterwards, or each later test would be silent too.
TEST_F(Places, QuietTestsSayNothing) {
    for (int type : {56, 59, 60, 62, 66}) {
        last_message[0] = 0;
        obj_meets_requirement_quietly(type, current_object);
        EXPECT_EQ(said(), "") << type;
    }
    EXPECT_EQ(requirement_tests_quiet, 0) << "put back";
}

TEST_F(Places, TheWarmthOfFiresAndTheirSites) {
    // The expected 72 for the fire lit two hours ago follows from 60 + 120 + 12 = 192 minutes: a
    // quarter is 48, and the 3 full hours in it add 3 x 8 = 24. The ten-hour site just out gives
    // 100, less than the 60 + 10 x 8 = 140 that the four-hour sum would lead to.
    const struct {
        const char* what;
        uint8_t kind;
        int total, lit_ago, out_ago;
        int warmth;
    } cases[] = {
        // 240 minutes: 60 + 4 hours x 8, less the 10 minutes since it went out.
        {"site of four hours", MK_FIRE_SITE, 240, 300, 10, 82},
        {"site of ten hours", MK_FIRE_SITE, 600, 700, 150, 40},
        {"site of ten hours, just out", MK_FIRE_SITE, 600, 700, 0, 100},
        // Its own 60 fuel minutes and the place's earlier 60 make a total of
        // 120: burnt 60 + 120 since lit, and a tenth of the total, 192.
        {"fire lit two hours ago", MK_FIRE, 120, 120, 0, 192 / 4 + 3 * 8},
        {"fire lit ahead of the clock", MK_FIRE, 120, -50, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_map_object_table();
        put_fire(c.kind, 0, 0, c.total, c.lit_ago, c.out_ago);
        EXPECT_EQ(fire_site_warmth(PX, PY, 1), c.warmth);
        EXPECT_EQ(fire_site_warmth(PX, PY, 0), c.kind == MK_FIRE ? 0 : c.warmth) << "mode 0 counts sites only";
    }
    reset_map_object_table();
    // Three answers: -1 for no fire or site within reach, 0 for one that is too cool, 1 for one at
    // least as warm as asked. The site laid next has warmth 82, as in the first row above, so it
    // passes 45 and fails 90.
    EXPECT_EQ(fire_nearby(PX, PY, 45), -1);
    put_fire(MK_FIRE_SITE, 1, -1, 240, 300, 10);
    EXPECT_EQ(fire_nearby(PX, PY, 45), 1);
    EXPECT_EQ(fire_nearby(PX, PY, 90), 0);
    EXPECT_EQ(fire_nearby(PX + 3, PY, 45), -1) << "two squares away";
}

TEST_F(Places, TagsOfTerrainAndTiles) {
    clear_requirement_tables();
    clear_requirement_scratch();
    requirement_scratch.type = REQUIREMENT_NAMED_ITEM;
    // The place is written as a tag in the item name. The odd case is deliberate input: tags match
    // without regard to capitals.
    copy_text(requirement_scratch.item_name, "[TILE:gROUND]");
    add_requirement();
    EXPECT_EQ(check_place_requirement(0), 1);
    EXPECT_EQ(said(), "Ok. You're standing on suitable location.");
    // The stored line is edited in place, so the same index 0 can be checked again with another
    // tag.
    copy_text(requirements[0].item_name, "[TILE:Water]");
    EXPECT_EQ(check_place_requirement(0), 0);
    EXPECT_EQ(said(), "!The setting you are at now doesn't meet the requirements!");

    copy_text(requirements[0].item_name, "[NEARBY_TILE:*water*]");
    EXPECT_EQ(check_place_requirement(0), 0);
    // A diagonal square counts as nearby, and the asterisks let "water" stand anywhere in the name
    // of the tile.
    set_terrain_at(PX - 1, PY + 1, 247);
    EXPECT_EQ(check_place_requirement(0), 1);
    EXPECT_EQ(said(), "Ok. You're at suitable location.");

    // The world cell under the player: a sea tag where there is none.
    Plr.zoom_origin_x = Plr.zoom_origin_y = 100;
    copy_text(requirements[0].item_name, "[TERRAIN:sea]");
    // The index comes from the player's world position, which depends on the origin set just
    // above, so the origin must be set first. This tag reads the world map and not the local
    // squares changed earlier.
    stored_world_terrain[map_index(plr_world_x(), plr_world_y())] = 250;
    EXPECT_EQ(check_place_requirement(0), 0);
    EXPECT_EQ(said(), "!The setting you are at now doesn't meet the requirements!");
    copy_text(requirements[0].item_name, "[TERRAIN:gro*]");
    EXPECT_EQ(check_place_requirement(0), 1) << "the words as a pattern of the cell's terrain name";
    EXPECT_EQ(said(), "Ok. You're at suitable terrain.");
    // The world map is global too; the cell goes to 0 so that the 250 does not stay behind. The
    // origin is unchanged since the write above, so this is the same cell.
    stored_world_terrain[map_index(plr_world_x(), plr_world_y())] = 0;
}

}  // namespace
