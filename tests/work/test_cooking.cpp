// Cooking and preserving: drying, salting and boiling by their methods
// through the requirement screen, a recipe in patches, food cooked at once
// for the starting gear and the creatures, and the COOKERY menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/platform.h"
#include "base/text_ring.h"
#include "body/skills.h"
#include "creatures/culture_goods.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "objects/flora.h"
#include "objects/inventory.h"
#include "objects/map_kinds.h"
#include "support/key_script.h"
#include "ui/menus.h"
#include "work/cooking.h"
#include "work/crafting.h"
#include "work/herb_effects.h"
#include "work/herblore.h"
#include "work/plants.h"
#include "work/recipes.h"
#include "work/tool_rating.h"
#include "work_fixture.h"

using work_fixture::NOW;
using work_fixture::PX;
using work_fixture::PY;
using work_fixture::TimedWork;
using work_fixture::item;
using work_fixture::take_first_fitting;

namespace {

// Cooking is run here with the materials chosen by a function and the requirements checked for
// real, so what is taken from the pack can be counted. The tables built from files are reset on
// both sides of a test, because several tests write recipe files of their own.
struct Cooking : TimedWork {
    void SetUp() override {
        TimedWork::SetUp();
        reset_quality_pool();
        reset_recipe_index();
        reset_tool_rating();
        required_item_selector = take_first_fitting;
        // A fixed seed makes the rolls the same on each run; the test of ready-made food also
        // relies on this value.
        seed_random(21);
    }
    void TearDown() override {
        reset_recipe_index();
        reset_tool_rating();
        reset_quality_pool();
        TimedWork::TearDown();
    }
    // A raw cut of that weight: carbohydrate 0, fat 3, protein 21 per 100 g.
    static ObjectRecord cut(float pounds) {
        ObjectRecord r = item(ITEM_FOOD, 500, "Elk cut");
        r.weight = r.full_weight = pounds;
        // For food these weapon-like fields hold nutrition: edge is the fat and point the protein,
        // while blunt is the carbohydrate and stays 0.
        r.edge = 3;
        r.point = 21;
        r.water = 70;
        r.unit_price = 0.5f;
        r.price = 0.5f * pounds;
        r.spoilage_days = 3;
        return r;
    }
    static ObjectRecord knife() { return item(ITEM_WEAPON, 0, "Knife", "KNIFE"); }
    // The carried record named so; false when none.
    static bool carried(const char* name, ObjectRecord& out, int* count = nullptr) {
        for (int s = 0; s < PLR_INV_SLOTS; ++s) {
            if (Plr.plr_inv_count[s] <= 0 || !obj_id_is_valid(Plr.plr_inv_id[s])) continue;
            obj_record(Plr.plr_inv_id[s], out);
            if (std::strncmp(out.name, name, sizeof out.name) != 0) continue;
            if (count) *count = Plr.plr_inv_count[s];
            return true;
        }
        return false;
    }
    static void fire_beside() {
        // The staging object is shared, so it is cleared before being filled; a field left over
        // from its last use would otherwise go onto the map with the fire.
        clear_staging_object();
        map_object_staging.TYPE = MK_FIRE;
        map_object_staging.x = uint16_t(PX + 1);
        map_object_staging.y = uint16_t(PY);
        map_object_staging.amount = 60;
        map_object_staging.time_stamp = NOW - 10;
        // The fire lies on the next cell to the east, was lit ten minutes ago and burns for 600
        // more, so work that takes longer than that in one test would outlast it.
        map_object_staging.expire_minute = uint32_t(NOW + 600);
        insert_map_object(-1);
    }
};

TEST_F(Cooking, DryingCuresTheCutOnItsRackForDaysAndTheCordsComeBackWhenItIsDone) {
    Plr.month = 3;  // dry and cold
    // Looks for the first terrain code with a roof, passing over 4 and 5, and stops there. -1
    // means none was found, which ends the test before the value is used as a terrain.
    int roofed = -1;
    for (int code = 0; code < 256 && roofed < 0; ++code)
        if ((terrain_flags_of(code) & TF_ROOF) && code != 4 && code != 5) roofed = code;
    ASSERT_GE(roofed, 0);
    set_terrain_at(PX + 1, PY, uint8_t(roofed));
    const ObjectRecord raw = cut(2.0f);
    carry(raw);
    carry(knife());
    ObjectRecord cord = item(ITEM_TOOL, 327, "Cord");
    // Much longer than the single foot asked for below, so the length of the cord cannot be what
    // stops the work.
    cord.length = 15;
    carry(cord);

    QueuedKeys keys({KEY_SPACE});
    // The first argument is who cooks, -1 for the player. The last two are 0 when the food is to
    // be chosen from the pack; food given ready comes as 1 and the id of the object.
    const int id = Kokkaa(-1, COOK_DRY, "", 0, 0);
    ASSERT_GT(id, 0) << log();
    // The tying line asked half a foot a pound of the cut.
    EXPECT_EQ(requirements[4].type, 330);
    // Two pounds at half a foot each give 1 foot. The requirement table is still filled after the
    // work, so the line can be read here.
    EXPECT_EQ(requirements[4].length, 1);

    // On the rack until five days after the work.
    const int rack = find_map_object(MK_PREPARATION, PX, PY);
    ASSERT_GE(rack, 0);
    ObjectRecord dried;
    obj_record(Data[rack].DATA, dried);
    EXPECT_STREQ(dried.name, "Dried elk cut");
    // Drying leaves a tenth of the weight, 2.0 to 0.2, and the nutrition per 100 g rises tenfold
    // to match: fat 3 to 30, protein 21 to 210, and carbohydrate 0 stays 0.
    EXPECT_FLOAT_EQ(dried.weight, 0.2f);
    EXPECT_EQ(dried.blunt, 0);
    EXPECT_EQ(dried.edge, 30);
    EXPECT_EQ(dried.point, 210);
    EXPECT_LT(dried.water, raw.water) << "dried out";
    EXPECT_EQ(dried.spoilage_days, 180);
    EXPECT_NEAR(dried.price, raw.price * 1.6f, 1e-4f) << "worth the cut's price x 1.6";
    EXPECT_EQ(dried.kind, 0) << "no longer raw meat";

    // The cord waits with it, the cut does not come back.
    EXPECT_EQ(Data[rack].expire_minute, uint32_t(Plr.total_minutes + 5 * 1440));
    EXPECT_GT(Plr.total_minutes, NOW) << "the work took its time";
    int cords_waiting = 0, cuts_waiting = 0;
    // The map objects in use come first, so the first unused one ends the search. The rack itself,
    // objects without a valid record and those on other cells are passed over.
    for (const MapObject& o : Data) {
        if (o.TYPE == KIND_UNUSED) break;
        if (o.TYPE == MK_PREPARATION || !obj_id_is_valid(o.DATA) || o.x != PX || o.y != PY) continue;
        ObjectRecord r;
        obj_record(o.DATA, r);
        // The cord counts only if it becomes free at the same minute as the food; lying on the
        // right cell is not enough.
        if (std::strcmp(r.name, "Cord") == 0 && o.expire_minute == uint32_t(Plr.total_minutes + 5 * 1440))
            ++cords_waiting;
        if (std::strcmp(r.name, "Elk cut") == 0) ++cuts_waiting;
    }
    EXPECT_EQ(cords_waiting, 1);
    EXPECT_EQ(cuts_waiting, 0);
    EXPECT_TRUE(said("This process should be complete")) << log();
}

TEST_F(Cooking, SaltingMeasuresTheSaltByTheFoodAndTheSaltedFoodKeeps) {
    carry(cut(2.0f), 1);
    carry(knife());
    ObjectRecord salt = item(ITEM_FOOD, 57, "Salt");
    salt.weight = salt.full_weight = 4.0f;
    salt.spoilage_days = 254;
    carry(salt);

    QueuedKeys keys({KEY_SPACE});
    // Salting needs neither a roof nor a fire, and its product is found in the pack straight away,
    // not on a rack as dried food is.
    const int id = Kokkaa(-1, COOK_SALT, "", 0, 0);
    ASSERT_GT(id, 0) << log();
    EXPECT_EQ(requirements[2].type, 57);
    // Two pounds of meat at 0.1 give 0.2 pounds of salt. The four pounds carried are plenty, so
    // the amount asked shows the measure and not the supply.
    EXPECT_FLOAT_EQ(requirements[2].amount, 0.2f) << "a tenth of a pound a pound";
    ObjectRecord salted;
    int count = 0;
    ASSERT_TRUE(carried("Salted elk cut", salted, &count)) << log();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(salted.spoilage_days, 254);
    EXPECT_TRUE(said("The cooking is done: ")) << log();
    ObjectRecord left;
    EXPECT_FALSE(carried("Elk cut", left)) << "the raw cut went into it";
}

TEST_F(Cooking, FoodAboutToSpoilIsCookedAsPoorlyAsAFumbledRoll) {
    // A cut with a day left: whatever the roll, the piece is graded as a
    // fumble would grade it, and it is made.
    ObjectRecord last_day = cut(2.0f);
    last_day.spoilage_days = 1;
    carry(last_day);
    carry(knife());
    ObjectRecord salt = item(ITEM_FOOD, 57, "Salt");
    salt.weight = salt.full_weight = 4.0f;
    salt.spoilage_days = 254;
    carry(salt);

    QueuedKeys keys({KEY_SPACE});
    ASSERT_GT(Kokkaa(-1, COOK_SALT, "", 0, 0), 0) << log();
    EXPECT_FALSE(said("Bug found")) << log();
    ObjectRecord salted;
    int count = 0;
    ASSERT_TRUE(carried("Salted elk cut", salted, &count)) << log();
    EXPECT_EQ(count, 1);
    // The expected grade is worked out by the same function the work uses, from the player's own
    // skill and a fumble, so the test holds whatever that skill is. The mask leaves out the other
    // bits of the quality.
    EXPECT_EQ(salted.quality & OBJ_GRADE_MASK, craftquality(cre_skill_level(-1, "COOKERY"), GRADE_FUMBLE));
}

TEST_F(Cooking, BoilingMakesLeavesADrinkAndTakesAwayWhatBoilingRemoves) {
    folder.write("flora_ztest.txt",
                 ".Test sorrel. :116: (1) [leaf]\n"
                 "[NAME:test sorrel][EFFECT_RAW:poisonous][EFFECT_BOILED:astringent][REMOVE_BOILED:poisonous]\n"
                 "[LEAF_VOLUME:bunch]\n\n");
    // Has to come after the file is written, as the plant and what boiling removes from it are
    // looked up in this index.
    load_flora_index();
    // Two effects of the herb table by the names the plant lists use.
    std::vector<HerbEffect> kept_effects(std::begin(HerbEffects), std::end(HerbEffects));
    copy_text(HerbEffects[5].name, "poisonous");
    copy_text(HerbEffects[9].name, "astringent");
    const uint32_t poisonous = effect_words_to_bits(0, "poisonous");
    const uint32_t astringent = effect_words_to_bits(0, "astringent");
    // Zero would mean that the word was not found in the table, and the checks on the bits further
    // down would then prove nothing.
    ASSERT_NE(poisonous, 0u);
    ASSERT_NE(astringent, 0u);
    struct Row {
        int kind;
        const char* name;
        const char* product;
        int item_class, product_kind, keeps;
    };
    // Leaves become a drink in a container, while a root stays food. Both keep their kind, but
    // boiled meat drops from 500 to 0, as it is no longer raw.
    const Row rows[] = {
        {436, "Sorrel leaves", "Sorrel leaves beverage", ITEM_CONTAINER, 436, 20},
        {433, "Sorrel root", "Boiled sorrel root", ITEM_FOOD, 433, 8},
        {500, "Elk cut", "Boiled elk cut", ITEM_FOOD, 0, 4},
    };
    // One fire serves the three rows, so together they have to be done before it burns out.
    fire_beside();
    for (const Row& row : rows) {
        // The pack is emptied completely, states included, so the first fitting food is the one of
        // this row; water and pot are therefore carried anew each time.
        std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
        std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
        std::memset(Plr.plr_inv_state, 0, sizeof Plr.plr_inv_state);
        ObjectRecord food = row.kind == 500 ? cut(1.0f) : item(ITEM_FOOD, row.kind, row.name);
        // For a plant product this field holds the name of the plant, and it is what leads to the
        // entry written above.
        copy_text(food.skill, "Test sorrel");
        if (row.kind != 500) {
            food.effect_raw = poisonous;
            food.effect_boiled = astringent;
        }
        carry(food);
        carry(item(ITEM_CONTAINER, 55, "Water"));
        carry(item(ITEM_CONTAINER, 331, "Pot"));
        QueuedKeys keys({KEY_SPACE});
        const int id = Kokkaa(-1, COOK_BOIL, "", 0, 0);
        ASSERT_GT(id, 0) << row.name << "\n" << log();
        ObjectRecord boiled;
        ASSERT_TRUE(carried(row.product, boiled)) << row.name << "\n" << log();
        EXPECT_EQ(boiled.item_class, row.item_class) << row.name;
        EXPECT_EQ(boiled.kind, row.product_kind) << row.name;
        EXPECT_EQ(boiled.spoilage_days, row.keeps) << row.name;
        if (row.kind != 500) {
            // The product carries its effects as raw ones: what the leaves had for boiling is now
            // found there, and the effect the plant's entry removes is gone.
            EXPECT_EQ(boiled.effect_raw & poisonous, 0u) << row.name << ": boiling takes the poison away";
            EXPECT_NE(boiled.effect_raw & astringent, 0u) << row.name;
        }
    }
    clear_flora_index();
    std::copy(kept_effects.begin(), kept_effects.end(), HerbEffects);
}

TEST_F(Cooking, ARecipeInPatchesTakesEachPatchwiseLineThatManyTimes) {
    // One patch makes two dishes and takes two pieces of meat, because the line is marked
    // patchwise. With three patches chosen, that is 2 x 3 = 6 pieces for 2 x 3 = 6 dishes.
    folder.write("cookery_ztest.txt", "[SUBMENU_START:meat]\n"
                                      ".Test stew. \"Test stew\" /30/ :2: *COOKERY* [patch:10]\n"
                                      "{Raw meat or fish} (2) [remove] [patchwise] [boil]\n\n"
                                      "[SUBMENU_END:meat]\n");
    // One more than three patches need, so the piece left at the end shows that the count was
    // exact and not simply all there was.
    carry(cut(1.0f), 7);
    carry(item(ITEM_CONTAINER, 331, "Pot"));

    // Without a fire the screen refuses: nothing is taken, no time passes.
    {
        // The number of patches is asked before the requirements are looked at, so the key is
        // needed even though the cooking is refused.
        QueuedKeys keys({'3'});
        EXPECT_EQ(cook_by_recipe("Test stew"), -1);
    }
    ObjectRecord left;
    int count = 0;
    ASSERT_TRUE(carried("Elk cut", left, &count));
    EXPECT_EQ(count, 7);
    EXPECT_EQ(Plr.total_minutes, NOW);

    fire_beside();
    QueuedKeys keys({'3', KEY_SPACE});
    const int id = cook_by_recipe("Test stew");
    ASSERT_GT(id, 0) << log();
    // The fire put first, the pot after the food: the food line asked 2 x 3.
    EXPECT_EQ(requirements[0].type, 56);
    // The count is already multiplied by the patches. The fire went in before the food, which is
    // why the food stands at index 1 and not at 0.
    EXPECT_EQ(requirements[1].count, 6);
    EXPECT_EQ(requirements[2].type, 370);
    ASSERT_TRUE(carried("Elk cut", left, &count));
    EXPECT_EQ(count, 1);
    ObjectRecord stew;
    ASSERT_TRUE(carried("Test stew", stew, &count)) << log();
    EXPECT_EQ(count, 6) << "three patches of two";
    // Six cuts of one pound shared among six dishes give 1.0 each.
    EXPECT_FLOAT_EQ(stew.weight, 1.0f) << "six pounds of meat in six dishes";
    EXPECT_EQ(stew.spoilage_days, 5) << "a recipe's dish keeps five days, whatever it is made of";
    EXPECT_GE(Plr.total_minutes, NOW + 60);
    EXPECT_TRUE(said("The cooking is done: ")) << log();

    EXPECT_EQ(cook_by_recipe("No such stew"), -1);
    EXPECT_TRUE(said("Object header not found!"));
}

TEST_F(Cooking, ARecipeWhosePotAndFireFindNoLineEndsWithNothingAsked) {
    std::string recipe = ".Test feast. \"Test feast\" /30/ *COOKERY*\n";
    // The ingredients fill the requirement table to its last line, so the pot and the fire that
    // boiling needs have no place left.
    for (int i = 0; i < REQUIREMENT_MOST; ++i) recipe += "{Raw meat or fish} (1) [remove] [boil]\n";
    folder.write("cookery_ztest.txt", recipe + "\n");
    carry(cut(1.0f), 3);
    fire_beside();
    QueuedKeys keys({KEY_SPACE});
    EXPECT_EQ(cook_by_recipe("Test feast"), -1);
    EXPECT_FALSE(said("Canceled")) << "the ingredients screen was never shown\n" << log();
    // The table is left empty after the refusal, so a half-filled one cannot leak into the next
    // piece of work.
    EXPECT_EQ(requirements[0].type, 0);
    EXPECT_EQ(Plr.total_minutes, NOW);
    ObjectRecord left;
    int count = 0;
    ASSERT_TRUE(carried("Elk cut", left, &count));
    EXPECT_EQ(count, 3);
}

TEST_F(Cooking, FoodGivenReadyIsCookedAtOnceWithNothingAskedOrSpent) {
    // The food is an object in the store and is not carried, so it reaches the cooking through its
    // id alone.
    const int raw = obj_store_new(cut(1.0f));
    // The first number after seed 21 is kept, and the assertion below confirms that seeding again
    // brings it back. After a third seeding the food is cooked; if the next draw is still that
    // first number, the cooking drew none.
    const int draws_before = ksm_rand();
    seed_random(21);
    ASSERT_EQ(ksm_rand(), draws_before);
    seed_random(21);
    const int id = Kokkaa(-1, COOK_ROAST, "", 1, raw);
    ASSERT_GT(id, 0);
    EXPECT_EQ(ksm_rand(), draws_before) << "nothing rolled";
    EXPECT_EQ(Plr.total_minutes, NOW);
    ObjectRecord roasted;
    obj_record(id, roasted);
    EXPECT_STREQ(roasted.name, "Roasted elk cut");
    // Roasting divides the weight by 1.34, so one pound becomes about 0.746.
    EXPECT_NEAR(roasted.weight, 1.0f / 1.34f, 1e-4f);
    EXPECT_EQ(roasted.spoilage_days, 5);
    EXPECT_EQ(log().find("The cooking is done"), std::string::npos) << "nothing told";
    EXPECT_EQ(requirements[0].type, 0) << "the tables as they were before";

    // A creature cooks only what it holds.
    EXPECT_EQ(Kokkaa(0, COOK_ROAST, "", 1, 0), -1);
    EXPECT_EQ(Kokkaa(-1, 999, "", 0, 0), -1) << "no such method";
}

TEST_F(Cooking, TheCulturesMeatFoodIsAPoundCutPrepared) {
    // The animals of the lands, put back afterwards.
    std::vector<CreatureRecord> kept_templates(std::begin(CreTemplates), std::end(CreTemplates));
    make_creature_templates();
    for (int culture = 0; culture < CULTURE_COUNT; ++culture) {
        // The food is drawn at random, so each culture gets several draws to show more than one
        // animal or method.
        for (int draw = 0; draw < 6; ++draw) {
            const int id = random_culture_meat_food(culture);
            if (id == 0) continue;  // a culture without animals of its own
            ObjectRecord r;
            obj_record(id, r);
            const std::string name = r.name;
            // The two arrays run in parallel: the weight at index m is what one pound becomes
            // under the word at m, so a new method needs an entry in both and a higher bound in
            // the loop.
            const float weights[] = {0.1f, 0.125f, 1.0f, 1.0f / 1.34f};
            const char* words[] = {"Dried ", "Smoked ", "Salted ", "Roasted "};
            bool known = false;
            for (int m = 0; m < 4; ++m)
                if (name.rfind(words[m], 0) == 0) {
                    known = true;
                    EXPECT_NEAR(r.weight, weights[m], 1e-3f) << name;
                }
            EXPECT_TRUE(known) << name;
            EXPECT_EQ(r.item_class, ITEM_FOOD) << name;
            // Salted food is allowed for the cultures of the western region alone; from any other
            // it is a failure.
            if (name.rfind("Salted ", 0) == 0) {
                EXPECT_EQ(culture_region(culture), REGION_WEST) << name;
            }
        }
    }
    EXPECT_EQ(Plr.total_minutes, NOW);
    std::copy(kept_templates.begin(), kept_templates.end(), CreTemplates);
}

TEST_F(Cooking, PreservedFoodIsTheRawFishDriedOrSmoked) {
    // The catalogue's raw fish.
    KeptGlobals kept_types{ItemTypes[391]};
    ItemTypes[391] = cut(1.0f);
    ItemTypes[391].kind = 490;
    copy_text(ItemTypes[391].name, "Roach");
    const auto food = [](int id, ObjectRecord& r) {
        obj_record(id, r);
        EXPECT_EQ(r.item_class, ITEM_FOOD) << r.name;
        return std::string(r.name);
    };
    // Preserved food is the raw fish, dried or smoked at even odds.
    seed_random(5);
    int dried = 0, smoked = 0;
    for (int i = 0; i < 40; ++i) {
        const int id = make_preserved_food();
        ASSERT_GT(id, 0);
        ObjectRecord r;
        const std::string name = food(id, r);
        dried += name == "Dried roach";
        smoked += name == "Smoked roach";
    }
    // A sum of 40 means that each draw was one of the two names. Even odds would give about 20 of
    // each; 8 is low enough not to be touchy, yet shows that both methods are used.
    EXPECT_EQ(dried + smoked, 40);
    EXPECT_GE(dried, 8);
    EXPECT_GE(smoked, 8);
    EXPECT_EQ(Plr.total_minutes, NOW) << "nothing cooked took the player's time";
}

TEST_F(Cooking, TheMenuListsItsRowsInOrderAndADefinedGroupOpensItsRecipes) {
    // The first row belongs to COOKERY and must appear; the second belongs to another skill and
    // must not, which the exact number of rows confirms.
    folder.write("menudef_ztest.txt", ".Feast dishes. -K- *COOKERY*\n\n.Other things. -O- *MAKE*\n\n");
    folder.write("cookery_ztest.txt", "[SUBMENU_START:feast dishes]\n"
                                      ".Test feast. \"Test feast\" /30/ *COOKERY* -T-\n"
                                      "{Raw meat} [remove]\n\n"
                                      "[SUBMENU_END:feast dishes]\n");
    // The separators are entries too and count in the indexes, so the smoke row is number 12. A
    // defined group is placed after the built-in recipe groups and before the second separator.
    const char* want[] = {"R.Roast on fire",
                          "B.Boil / Herbal beverages",
                          " .",
                          "A.Baking recipes",
                          "P.Porridge recipes",
                          "M.Meat recipes",
                          "F.Fish recipes",
                          "V.Vegetable recipes",
                          "K.Feast dishes",
                          " .",
                          "D.Dry (for preservation)",
                          "S.Salt (for preservation)",
                          "E.Smoke (for preservation)"};
    {
        QueuedKeys keys({KEY_ESC});
        EXPECT_EQ(cookery_menu(), 0);
        ASSERT_EQ(menu_count, int(std::size(want)));
        for (int i = 0; i < menu_count; ++i) EXPECT_STREQ(menu_entries[i].label, want[i]) << i;
        EXPECT_EQ(menu_entries[1].action, COOK_BOIL);
        EXPECT_EQ(menu_entries[12].action, COOK_SMOKE);
    }
    // The defined group's key opens its recipes under its name.
    QueuedKeys keys({'k', KEY_ESC});
    cookery_menu();
    ASSERT_EQ(menu_count, 1);
    EXPECT_STREQ(menu_entries[0].label, "T.Test feast");
    EXPECT_EQ(menu_entries[0].action, COOK_RECIPE);
    // The entry carries the quoted name from the recipe file, the same text by which
    // cook_by_recipe finds a recipe.
    EXPECT_STREQ(menu_entries[0].data, "Test feast");

    // The vegetable group lists the ember-roasted turnips first.
    QueuedKeys veg({'v', KEY_ESC});
    cookery_menu();
    ASSERT_GT(menu_count, 1);
    EXPECT_EQ(menu_entries[0].action, COOK_TURNIPS);
}

}  // namespace
