// The recipe files: the header fields and tags, the requirement lines, the
// families read from their files (the first file by name wins), the readers'
// open entry, and the recipe menus with their groups, keys and capacity.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/platform.h"
#include "maps/terrain_types.h"
#include "objects/object_store.h"
#include "support/play_folder.h"
#include "ui/menus.h"
#include "work/recipes.h"
#include "work/requirements.h"

namespace {

// Each test gets its own play folder and starts from an emptied object store and recipe index.
// Both outlive a test, so they are reset again afterwards and the menu is cleared with them;
// otherwise entries read from one test's folder could answer the next test.
struct Recipes : ::testing::Test {
    PlayFolder folder{false};
    void SetUp() override {
        reset_object_store();
        reset_recipe_index();
        init_terrain_types_for_date(6, 1);
    }
    void TearDown() override {
        reset_recipe_index();
        reset_object_store();
        menu_clear();
    }
    // Overwrites one slot of the type table with a named tool. The slot and the kind are separate
    // numbers: with Bowstring in slot 50 as kind 121, the line {Bowstring} must parse to 121, not
    // to 50.
    static void name_type(int slot, int kind, const char* name) {
        obj_clear_record(ItemTypes[slot]);
        ItemTypes[slot].item_class = ITEM_TOOL;
        ItemTypes[slot].kind = kind;
        copy_text(ItemTypes[slot].name, name);
    }
};

TEST_F(Recipes, HeaderFieldsAndTags) {
    // The hyphen in Birch-bark must not be taken for the start of a hot key; the single letter in
    // -B- is the key. Times are turned into minutes, so 2h is 120 and 1d is 1440.
    const char* basket =
        ".Birch-bark basket. \"Birch-bark basket\" /2h/ \\1d\\ (3) %10% |1| *TIMBERCRAFT* -B- :2: [effort:2] "
        "[assist:1]";
    EXPECT_STREQ(recipe_entry_name(basket), "Birch-bark basket");
    EXPECT_STREQ(recipe_product_name(basket), "Birch-bark basket");
    EXPECT_EQ(recipe_work_minutes(basket), 120);
    EXPECT_EQ(recipe_wait_minutes(basket), 1440);
    EXPECT_EQ(recipe_pieces(basket), 3);
    EXPECT_EQ(recipe_roll_bonus(basket), 10);
    EXPECT_EQ(recipe_advance_mode(basket), 1);
    EXPECT_STREQ(recipe_skill(basket), "TIMBERCRAFT");
    EXPECT_EQ(recipe_hotkey(basket), 'B');
    EXPECT_EQ(recipe_count(basket), 2);
    EXPECT_EQ(recipe_effort(basket), 4);
    // The assist number turns into bits: 1 gives 0x100 and 2 gives 0x200, each together with 0x80.
    // In the table below 7 gives 0x80 alone, while -1 or a missing tag gives 0.
    EXPECT_EQ(recipe_assist_flags(basket), 0x180);

    // An absent field has a default: 15 minutes of work, no wait, one piece, effort 2 and the
    // skill UNARMED. A (0) also means one piece, and a bare [patch] means 10. In the wait 2h3d the
    // units multiply the leading number, 2 x 60 x 1440 = 172800, and the 3 does not enter. Hyphens
    // inside a quoted name or a [name:] tag give no hot key.
    const struct {
        const char* header;
        int work, wait, count, pieces, key, effort, assist, patch;
        const char* skill;
    } cases[] = {
        {".Basket. \"Basket/Baskets\" /45/", 45, 0, 1, 1, 0, 2, 0, 0, "UNARMED"},
        {".X. \"X-y-z\"", 15, 0, 1, 1, 0, 2, 0, 0, "UNARMED"},
        {".Smoked. \\2h3d\\ (0) [effort:6] [assist:7] [patch]", 15, 172800, 1, 1, 0, 0, 0x80, 10, "UNARMED"},
        {".Slow. /3h/ [effort:0] [assist:-1] [patch:4] -q- *FISHING*", 180, 0, 1, 1, 'q', 2, 0, 4, "FISHING"},
        {".Cut (one). /10/ [assist:2] [name:a-b-c]", 10, 0, 1, 1, 0, 2, 0x280, 0, "UNARMED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(recipe_work_minutes(c.header), c.work);
        EXPECT_EQ(recipe_wait_minutes(c.header), c.wait);
        EXPECT_EQ(recipe_count(c.header), c.count);
        EXPECT_EQ(recipe_pieces(c.header), c.pieces);
        EXPECT_EQ(recipe_hotkey(c.header), c.key);
        EXPECT_EQ(recipe_effort(c.header), c.effort);
        EXPECT_EQ(recipe_assist_flags(c.header), c.assist);
        EXPECT_EQ(recipe_patch_total(c.header), c.patch);
        EXPECT_STREQ(recipe_skill(c.header), c.skill);
    }
    // The name runs from the first dot to the one that closes it. Two dots with nothing after them
    // hold no name, but a second dot followed by text belongs to the name.
    EXPECT_STREQ(recipe_entry_name(".."), "NOT FOUND");
    EXPECT_STREQ(recipe_entry_name("..Name. /5/"), ".Name");
    // A hot key needs its closing hyphen as well.
    EXPECT_EQ(recipe_hotkey("-B"), 0);
    int x = 0, y = 0;
    // Both picture tags are needed; one alone gives no cell.
    EXPECT_FALSE(recipe_picture_cell(".Bench. [GFX_X:2]", &x, &y));
    EXPECT_TRUE(recipe_picture_cell(".Bench. [GFX_X:2] [GFX_Y:1]", &x, &y));
    EXPECT_EQ(x * 10 + y, 21);
    EXPECT_TRUE(recipe_no_quality(".Torch. [noquality]"));
    EXPECT_STREQ(recipe_physical_words(".Spear. [phys:arms stance]"), "arms stance");
    // The type comes from the entry name, whatever its letter case, and a name that matches
    // nothing gives 0.
    EXPECT_EQ(recipe_requirement_type(".Block of wood. /30/"), 401);
    EXPECT_EQ(recipe_requirement_type(".block OF wood. /30/"), 401);
    EXPECT_EQ(recipe_requirement_type(".Basket."), 0);
}

TEST_F(Recipes, RequirementLinesFillTheScratch) {
    name_type(50, 121, "Bowstring");
    // Words that name something known give its number; others give 1001 and are kept in item_name.
    // Letter case counts here, unlike in recipe names: {Axe} is 50, {axe} is just a name. The
    // limit is 1000 unless [ask_num] is given, which moves the line's number there and leaves a
    // count of 0.
    const struct {
        const char* line;
        int patches;
        int type, count, limit, length, min_length, naming;
        float amount;
        const char* item_name;
    } cases[] = {
        {"{Axe}", 1, 50, 1, 1000, 0, 0, 0, 0.0f, ""},
        {"{axe}", 1, 1001, 1, 1000, 0, 0, 0, 0.0f, "axe"},
        {"{A specific item}", 1, 1001, 1, 1000, 0, 0, 0, 0.0f, "A specific item"},
        {"{Bowstring} (2)", 1, 121, 2, 1000, 0, 0, 0, 0.0f, ""},
        {"{Thin cordage} (3) =12=", 1, 329, 3, 1000, 12, 3, 0, 0.0f, ""},
        {"{Thin cordage} (3) =12= [nominlen]", 1, 329, 3, 1000, 12, 0, 0, 0.0f, ""},
        {"{Birch-bark strip} (3) =12=", 1, 407, 3, 1000, 12, 0, 0, 0.0f, ""},
        {"{Feather} (4) [ask_num]", 1, 418, 0, 4, 0, 0, 0, 0.0f, ""},
        {"{Yarn} #0.25# [naming:original first word]", 1, 326, 1, 1000, 0, 0, 98, 0.25f, ""},
        {"{Yarn} [naming:last word original]", 1, 326, 1, 1000, 0, 0, 99, 0.0f, ""},
        {"{Leather} [name:leather]", 1, 413, 1, 1000, 0, 0, 1, 0.0f, ""},
        // Scaled by three patches: the count; the amount always; a length
        // line of one piece its minimum, or without one its length.
        {"{Branch} (2) #0.5# [patchwise]", 3, 1001, 6, 1000, 0, 0, 0, 1.5f, "Branch"},
        {"{Yarn} =10= [patchwise]", 3, 326, 1, 1000, 10, 3, 0, 0.0f, ""},
        {"{Birch-bark strip} =10= [patchwise]", 3, 407, 1, 1000, 30, 0, 0, 0.0f, ""},
        {"{Yarn} (2) =10= [patchwise]", 3, 326, 6, 1000, 10, 2, 0, 0.0f, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The parser reads the patch count from this global, so it is set before each line. With
        // three patches (2) becomes 6 and #0.5# becomes 1.5; =10= stays 10 for a single yarn,
        // whose minimum becomes 3, but grows to 30 for the bark strip, which has no minimum.
        recipe_patch_count = c.patches;
        parse_requirement_field(c.line);
        const Requirement& r = requirement_scratch;
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.count, c.count);
        EXPECT_EQ(r.limit, c.limit);
        EXPECT_EQ(r.length, c.length);
        EXPECT_EQ(r.min_length, c.min_length);
        EXPECT_EQ(r.naming, c.naming);
        EXPECT_FLOAT_EQ(r.amount, c.amount);
        EXPECT_STREQ(r.item_name, c.item_name);
    }
    // The last row left three patches in the global.
    recipe_patch_count = 1;
    parse_requirement_field("{Axe} 'Something sharp' <Axe> [container] [ground] [optional] [noquality]");
    const Requirement& r = requirement_scratch;
    EXPECT_STREQ(r.title, "Something sharp");
    EXPECT_EQ(r.rating_type, 50);
    // The line has no tag for remove, yet the sum of 5 counts it: one of the four tags must set it
    // too.
    EXPECT_EQ(r.container + r.remove + r.ground + r.optional + r.no_quality, 5);
    // An unknown name in the angle brackets gives 0, and the 50 from the line before must not
    // linger in the scratch.
    parse_requirement_field("{Axe} <nothing of that name>");
    EXPECT_EQ(requirement_scratch.rating_type, 0);
}

TEST_F(Recipes, TheFirstFileByNameGivesAnEntryAndTheOpenEntryEndsAtItsLastLine) {
    // The b file is written before the a file, so getting 45 minutes and not 30 shows that the
    // name decides, not the order of writing.
    folder.write("diy_b.txt", ".Bowl. /30/\n{Axe}\n\n");
    folder.write("diy_a.txt",
                 "// comment\n.Bowl. /45/ *CARPENTRY*\n.note line\n// a comment between\n{Knife} (2)\n{Axe}\n[NAME:Bowl]\n"
                 "{Stone}\n\n.Cup. /10/\n");
    folder.write("biy_x.txt", ".Bench. /2h/\n{Board}\n");
    folder.write("menudef_x.txt", ".Bowl. *CARPENTRY* -B-\n");
    // Any family but the buildings and the cookery is the handcraft's.
    for (int family : {int(RECIPE_MENUDEF), 7, -1})
        EXPECT_STREQ(read_tekodata(family, "bowl", 0), ".Bowl. /45/ *CARPENTRY*\n") << family;
    // Step 0 opens an entry by name, in any letter case, and returns its header with the line
    // break. Step 1 needs no name: it hands out the open entry's next requirement, without a line
    // break. The .note line and the // line are passed over, so {Knife} comes first.
    EXPECT_STREQ(read_tekodata(RECIPE_DIY, "bowl", 0), ".Bowl. /45/ *CARPENTRY*\n");
    EXPECT_STREQ(read_tekodata(RECIPE_DIY, "", 1), "{Knife} (2)");
    EXPECT_STREQ(read_tekodata(RECIPE_DIY, "", 1), "{Axe}");
    EXPECT_STREQ(read_tekodata(RECIPE_DIY, "", 1), "NOT FOUND") << "the tag line ends the requirements";
    EXPECT_EQ(close_tekodata(), 0) << "and closes the entry";
    EXPECT_STREQ(read_tekodata(RECIPE_DIY, "", 1), "NOT FOUND");
    EXPECT_STREQ(read_tekodata(RECIPE_DIY, "Teapot", 0), "NOT FOUND");
    EXPECT_STREQ(read_tekodata(RECIPE_BIY, "BENCH", 0), ".Bench. /2h/\n");
    // Closing reports whether an entry was open: 1 here, as Bench has just been opened, but 0
    // above, where the reader had run out and closed the entry itself.
    EXPECT_EQ(close_tekodata(), 1);

    RecipeEntry entry;
    // This reader keeps more than the stepwise one: .note line is slot 0, the tag line slot 3 and
    // {Stone} behind it slot 4. The // line takes no slot, and the blank line ends the entry,
    // leaving slot 5 empty.
    ASSERT_EQ(read_tekodata_entry(RECIPE_DIY, "Bowl", entry), 1);
    EXPECT_STREQ(entry.header, ".Bowl. /45/ *CARPENTRY*");
    EXPECT_STREQ(entry.lines[0], ".note line");
    EXPECT_STREQ(entry.lines[1], "{Knife} (2)");
    EXPECT_STREQ(entry.lines[4], "{Stone}");
    EXPECT_STREQ(entry.lines[5], "");
    ASSERT_EQ(read_tekodata_entry(RECIPE_BIY, "Bench", entry), 1) << "family 1 reads the buildings";
    ASSERT_EQ(read_tekodata_entry(RECIPE_MENUDEF, "Bowl", entry), 1);
    EXPECT_STREQ(entry.header, ".Bowl. /45/ *CARPENTRY*");
    EXPECT_EQ(read_tekodata_entry(RECIPE_COOKERY, "Bench", entry), 0);
    ASSERT_EQ(read_tekodata_entry(RECIPE_DIY, "Cup", entry), 1) << "the last entry of the file, at its end";
    // The same record last held Bowl, with .note line in slot 0, so an empty slot shows that old
    // lines do not survive a new read.
    EXPECT_STREQ(entry.lines[0], "");
}

TEST_F(Recipes, LongLinesAreCutWithANote) {
    folder.write("diy_long.txt",
                 ".Long. /5/ " + std::string(600, 'x') + "\n{Axe} " + std::string(300, 'y') + "\n\n");
    RecipeEntry entry;
    ASSERT_EQ(read_tekodata_entry(RECIPE_DIY, "Long", entry), 1);
    EXPECT_EQ(std::strlen(entry.header), size_t(RECIPE_LINE_MOST));
    EXPECT_EQ(std::strlen(entry.lines[0]), size_t(RECIPE_BODY_LINE_MOST));
    EXPECT_NE(folder.read("debug_tekodata!.txt").find("cut to 449"), std::string::npos);
}

TEST_F(Recipes, AMenuListsTheGroupWithItsKeysUpToItsCapacity) {
    // Two types of one kind: "Wooden bowl" names an item, not a type.
    name_type(10, 351, "Wooden bowl");
    name_type(12, 351, "Wooden cup");
    name_type(11, 352, "Spoon");
    folder.write("diy_m.txt",
                 ".Outside. /5/ *TIMBERCRAFT*\n\n"
                 "[SUBMENU_START:lumber]\n"
                 ".Wooden bowl. /5/ *TIMBERCRAFT* -W- (2)\n\n"
                 ".Block of wood. /5/ *TIMBERCRAFT* -W-\n\n"
                 ".Spoon. /5/ *CARPENTRY* -S-\n\n"
                 ".Unknown thing. /5/ *TIMBERCRAFT*\n\n"
                 "[SUBMENU_END:lumber]\n"
                 ".Spoon. /5/ *TIMBERCRAFT* -P-\n");
    menu_clear();
    // Of the four entries in the group, Spoon drops out by its skill and Unknown thing because it
    // names no item. Each label carries two characters before its text, hence the + 2.
    EXPECT_EQ(build_recipe_menu("diy_", "TIMBERCRAFT", "lumber"), 2);
    EXPECT_STREQ(menu_entries[0].label + 2, "Wooden bowl (2 pieces)");
    EXPECT_EQ(menu_entries[0].hot_key, 'W');
    EXPECT_STREQ(menu_entries[0].data, "Wooden bowl");
    EXPECT_STREQ(menu_entries[1].label + 2, "Block of wood");
    EXPECT_EQ(menu_entries[1].argument, 401);
    EXPECT_EQ(menu_entries[1].hot_key, '1') << "a key taken falls back to the next free one";

    menu_clear();
    EXPECT_EQ(build_recipe_menu("diy_", "", ""), 1) << "outside every group: the Spoon after it (Outside names nothing)";
    EXPECT_EQ(menu_entries[0].hot_key, 'P');
    menu_clear();
    // The word allmenu disregards the groups and the empty skill admits them all: bowl, block and
    // both Spoons make 4, so a repeated name gets a row each time.
    EXPECT_EQ(build_recipe_menu("diy_", "", "allmenu"), 4);

    std::string many;
    for (int i = 0; i < 60; ++i) many += ".Wooden bowl. /5/\n\n";
    folder.write("diy_n.txt", many);
    // The menus above were built before diy_n.txt existed, so the index is reset to take the new
    // file in.
    reset_recipe_index();
    menu_clear();
    EXPECT_EQ(build_recipe_menu("diy_*.*", "", "allmenu"), MENU_ENTRIES);
    EXPECT_NE(folder.read("debug_tekodata!.txt").find("the menu is full"), std::string::npos);
}

TEST_F(Recipes, BuildingsAndCookeryRows) {
    folder.write("biy_t.txt", ".Bench. \"A bench to sit on\" /2h/ -B- [GFX_X:1] [GFX_Y:2]\n\n.Nothing. /5/\n\n.Table. /1h/\n");
    folder.write("cookery_t.txt", ".Porridge. (3)\n\n.Stew.\n");
    menu_clear();
    // The entry called Nothing gets no row. A quoted text becomes the label; Table has none and
    // shows its entry name.
    EXPECT_EQ(build_recipe_menu("biy_", "", ""), 2);
    EXPECT_STREQ(menu_entries[0].label + 2, "A bench to sit on");
    EXPECT_EQ(menu_entries[0].action, 240);
    EXPECT_EQ(menu_entries[0].argument, 28);
    // The icon's place is a base plus its cell: column 1 adds 18 and row 2 adds 40.
    EXPECT_EQ(menu_entries[0].icon_x, 501 + 18);
    EXPECT_EQ(menu_entries[0].icon_y, 482 + 40);
    EXPECT_STREQ(menu_entries[1].label + 2, "Table");
    menu_clear();
    // Neither dish was set up as an item type in this test, yet both are listed.
    EXPECT_EQ(build_recipe_menu("cookery", "", ""), 2);
    EXPECT_STREQ(menu_entries[0].label + 2, "Porridge (3 pieces)");
    EXPECT_EQ(menu_entries[0].action, 122);
    EXPECT_STREQ(menu_entries[1].data, "Stew");
}

}  // namespace
