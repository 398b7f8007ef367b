// The products of making things: grading against the tools and materials,
// the product text, handing out and leaving work on the map, garments of
// leather and fur, the crafting task run from a recipe file, and the daily
// check of the pack.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <array>

#include "base/platform.h"
#include "body/skills.h"
#include "body/wounds.h"
#include "console/console.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "objects/inventory.h"
#include "objects/map_kinds.h"
#include "objects/object_ageing.h"
#include "objects/object_names.h"
#include "objects/ownership.h"
#include "society/game_course.h"
#include "support/key_script.h"
#include "work/crafting.h"
#include "work/recipes.h"
#include "work/tool_rating.h"
#include "work/work_services.h"
#include "work_fixture.h"

using work_fixture::LocalWork;
using work_fixture::NOW;
using work_fixture::PX;
using work_fixture::PY;
using work_fixture::item;
using work_fixture::take_first_fitting;

namespace {

// Fake millisecond clock shared by the tests here: sleep_ms moves it on and now_ms reads it, so
// waiting costs no real time. It is not set back between tests, so differences count and absolute
// values don't.
uint32_t crafting_clock = 0;

struct Crafting : LocalWork {
    // Built with the fixture, before SetUp runs, so it sees both seams as they were before SetUp
    // puts its own functions in.
    KeptGlobals kept_seams{screen_hooks, spend_time_seams};
    void SetUp() override {
        LocalWork::SetUp();
        // The pool, the recipe index and the tool ratings are globals that outlive a test. They
        // are cleared here and again in TearDown, so neither an earlier test nor a later one meets
        // leftovers.
        reset_quality_pool();
        reset_recipe_index();
        reset_tool_rating();
        screen_hooks.refresh_status_panel = [] {};
        // The whole seam structure is replaced at once: functions not named below get their
        // default value from the braces and don't keep what was there before.
        SpendTimeSeams s{};
        s.now_ms = [] { return crafting_clock; };
        // Sleeping must move the clock on, because a loop that waits for now_ms to advance would
        // otherwise not end.
        s.sleep_ms = [](uint32_t ms) { crafting_clock += ms; };
        s.poll_key = [] { return 0; };
        s.update_map_objects = [] {};
        s.body_check = [](int) {};
        spend_time_seams = s;
        // SetUp runs before each test, so each begins with the same random sequence whatever order
        // they run in.
        seed_random(11);
    }
    void TearDown() override {
        reset_recipe_index();
        reset_tool_rating();
        reset_quality_pool();
        LocalWork::TearDown();
    }
    // Pieces of the carried products named so, by grade 1..5 (index 0: all).
    std::array<int, 6> carried(const char* name) const {
        std::array<int, 6> n{};
        for (int s = 0; s < PLR_INV_SLOTS; ++s) {
            if (!obj_id_is_valid(Plr.plr_inv_id[s])) continue;
            ObjectRecord r;
            obj_record(Plr.plr_inv_id[s], r);
            // The length bound keeps the comparison inside the name field even when a name fills
            // it. Within that bound the whole name has to match, so "Bowl" doesn't count a "Test
            // bowl".
            if (std::strncmp(r.name, name, sizeof r.name) != 0) continue;
            n[0] += Plr.plr_inv_count[s];
            // The mask strips flag bits such as OBJ_GRADE_KNOWN from the quality byte. The counts
            // rely on grades of 1 to 5: a piece of grade 0 would be added to n[0] a second time.
            n[r.quality & OBJ_GRADE_MASK] += Plr.plr_inv_count[s];
        }
        return n;
    }
    static ObjectRecord bowl() { return item(ITEM_CONTAINER, 10, "Bowl"); }
};

// Each row sends one rolled piece through record_piece_quality and finish_production, then looks
// for it in the pack under the grade it should have ended with.
TEST_F(Crafting, APieceIsHeldToTheToolsTheMaterialsAndTheSpread) {
    struct Row {
        int tool, material, spread, template_grade, rolled;
        bool no_quality;
        int stored;
        const char* remark;  // "" none
    };
    // In the first three rows a roll of 4 is cut to the lowest of roll, tools and materials: 2 of
    // (4, 2, 5), 2 of (4, 2, 2), 1 of (4, 5, 1). The remark tells whether tools, both or materials
    // held it down. In the next two a roll of 5 meets limits of 5 and still comes out at the
    // template's 3, once through spread 1 and once through no_quality.
    const Row rows[] = {
        {2, 5, 0, 3, 4, false, 2, "Your tools are to blame, not your skills."},
        {2, 2, 0, 3, 4, false, 2, "This was the best you could do with the given tools and materials."},
        {5, 1, 0, 3, 4, false, 1, "You could have done better, but can't make good out of bad."},
        {5, 5, 1, 3, 5, false, 3, ""},
        {5, 5, 0, 3, 5, true, 3, ""},
        {5, 5, 2, 4, 1, false, 2, ""},  // spread pulls a poor piece halfway up, lowered below the template
    };
    for (const Row& row : rows) {
        // The rows share one pack, and the first two both store grade 2, so a bowl left over from
        // the row before would make the count 2 instead of 1.
        std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
        std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
        last_message[0] = 0;
        QualityRecord& q = quality_record_from_pool(3);
        // The record is initialised before its fields are filled, so that the limits, spread and
        // template of this row are the values in force when the piece is recorded.
        quality_record_init(q, 0);
        q.tool_limit = uint8_t(row.tool);
        q.material_limit = uint8_t(row.material);
        q.spread = uint8_t(row.spread);
        q.no_quality = row.no_quality;
        q.template_record = bowl();
        obj_set_quality(row.template_grade, q.template_record);
        q.product = bowl();
        record_piece_quality(q, row.rolled);
        // The log grows over all rows. Cutting it at its earlier length leaves what this row said,
        // so a remark from a previous row can't satisfy the check.
        const std::string before = log();
        EXPECT_EQ(finish_production(-1, q, PRODUCE_TO_PACK, PX, PY, 0), 1);
        const std::string told = log().substr(before.size());
        const auto n = carried("Bowl");
        EXPECT_EQ(n[row.stored], 1) << row.tool << "," << row.material << "," << row.spread << " rolled "
                                    << row.rolled;
        // The else belongs to this test of the remark and not to the if inside EXPECT_NE, since
        // GoogleTest's macros guard against a dangling else. A row without a remark must log no
        // underscore.
        if (row.remark[0] != 0) EXPECT_NE(told.find(row.remark), std::string::npos) << told;
        else EXPECT_EQ(told.find("_"), std::string::npos) << told;
        // The first three rows also end below their template's 3, but through the limits, and that
        // doesn't set lowered. It is set in the last row, where the spread leaves a 2 under a
        // template of 4.
        EXPECT_EQ(q.lowered != 0, row.spread == 2);
    }
}

TEST_F(Crafting, ThePoolGivesTheSpareForAnIndexItHasNot) {
    QualityRecord& spare = quality_record_from_pool(-1);
    // A mark to be seen vanishing: spare and outside refer to the same record, so handing it out
    // again for index 120 must wipe the 7.
    spare.grade_counts[3] = 7;
    QualityRecord& slot = quality_record_from_pool(0);
    EXPECT_NE(&slot, &spare);
    last_message[0] = 0;
    QualityRecord& outside = quality_record_from_pool(120);
    EXPECT_EQ(&outside, &spare);
    EXPECT_EQ(outside.grade_counts[3], 0) << "the slot handed out is zeroed";
    EXPECT_TRUE(said("OUT OF QUABUFS"));
    EXPECT_EQ(&quality_record_from_pool(-7), &spare);
}

TEST_F(Crafting, MaterialsLimitByWeightAndByCountSkippingEmptyAndWaterLines) {
    // Fills one row of the global requirement list, clearing it first so that nothing of an
    // earlier call stays in it. Rows not named in a later call keep their content, so the list
    // builds up through the test. A line counts by weight through amount or by pieces through
    // count.
    auto line = [](int row, int type, int id, float amount, int count, bool no_quality = false) {
        Requirement& r = requirements_chosen[row];
        std::memset(&r, 0, sizeof r);
        r.type = type;
        r.found_item = id;
        r.amount = amount;
        r.count = count;
        r.no_quality = no_quality;
    };
    // The lines refer to materials by id, so the pieces have to be in the object store for their
    // grades, 1, 5 and 4, to be looked up.
    const int poor = obj_store_new(item(ITEM_TIMBER, 1, "Birch", NO_SKILL, 1));
    const int good = obj_store_new(item(ITEM_TIMBER, 1, "Pine", NO_SKILL, 5));
    const int fine = obj_store_new(item(ITEM_TIMBER, 2, "Withe", NO_SKILL, 4));
    // With no lines the limit is the top grade, which holds no piece down.
    EXPECT_EQ(material_quality_limit(), 5) << "nothing counts";

    // 1 lb of grade 1 and 3 lb of grade 5: 16 / 4 = 4.
    line(0, 8, poor, 1.0f, 0);
    line(1, 8, good, 3.0f, 0);
    EXPECT_EQ(material_quality_limit(), 4);
    // An empty optional line and one without quality in between say
    // nothing, and the lines after them still count: with a counted piece
    // of grade 4, (4 + 4) / 2.
    line(1, 8, 0, 0.0f, 0);
    // This line would show if it counted: with its 9 lb of grade 1 the weighed lines would come to
    // 25 / 13, about 2, and together with the counted grade 4 the limit would drop to 3.
    line(2, 8, poor, 9.0f, 0, true);
    line(3, 8, good, 3.0f, 0);
    line(4, 332, fine, 0.0f, 2);
    EXPECT_EQ(material_quality_limit(), 4);
    // Water is no material.
    line(5, 55, poor, 50.0f, 0);
    // Fifty more pounds of grade 1 would pull the weighed average from 4 to about 1.2, so an
    // unchanged 4 shows that the line is passed over.
    EXPECT_EQ(material_quality_limit(), 4);
    // Rounded up: grades 1 and 4 counted give 3.
    line(0, 8, 0, 0.0f, 0);
    // Row 3 turns from a weighed line into a counted one. Rows 0, 1 and 5 are empty and row 2 has
    // no quality, so rows 3 and 4 alone decide.
    line(3, 332, poor, 0.0f, 1);
    line(5, 0, 0, 0.0f, 0);
    EXPECT_EQ(material_quality_limit(), 3);
}

TEST_F(Crafting, TheProductTextNamesEachGradeFromTheBestDown) {
    QualityRecord& q = quality_record_from_pool(1);
    quality_record_init(q, 0);
    q.product = bowl();
    q.grade_counts[3] = 1;
    const std::string one = quality_list_text(0, q);
    // Grade 3 is the ordinary one and gets no grade word, and a single piece takes an article
    // instead of a number.
    EXPECT_EQ(one, "a bowl");
    q.grade_counts[3] = 4;
    q.grade_counts[5] = 2;
    q.grade_counts[1] = 1;
    const std::string three = quality_list_text(0, q);
    ObjectRecord r = bowl();
    // Called with id -1, obj_name names what lies in naming_scratch, so the record and its grade
    // must be set before each call. Taking the expected names from there ties this test to the
    // order, the counts and the joining of the list, not to the grade words themselves.
    naming_scratch = r;
    naming_scratch.quality = 5 | OBJ_GRADE_KNOWN;
    const std::string best = obj_name(-1, 2, 0);
    naming_scratch.quality = 1 | OBJ_GRADE_KNOWN;
    const std::string worst = obj_name(-1, 1, 0);
    EXPECT_EQ(three, "2 " + best + ", 4 bowls, and 1 " + worst);
    // With ungraded_text the grades are added up into one entry: 1 + 4 + 2 = 7.
    q.ungraded_text = 1;
    EXPECT_EQ(std::string(quality_list_text(0, q)), "7 bowls");
}

// The three works go on three different squares beside the player, so that each lookup by square
// finds its own preparation.
TEST_F(Crafting, WorkLeftOnTheMapIsReadyLaterAndShortCookingIsWatched) {
    QualityRecord& q = quality_record_from_pool(2);
    quality_record_init(q, 0);
    q.product = item(ITEM_SKIN, 70, "Hide");
    q.grade_counts[3] = 2;
    q.wait_minutes = 120;
    EXPECT_EQ(finish_production(-1, q, PRODUCE_PREPARING, PX + 1, PY, 0), 2);
    const int i = find_map_object(MK_PREPARATION, PX + 1, PY);
    ASSERT_GE(i, 0);
    EXPECT_EQ(Data[i].amount, 2);
    // The test spends no time itself, so the work is ready exactly its 120 waiting minutes after
    // NOW.
    EXPECT_EQ(Data[i].expire_minute, uint32_t(NOW + 120));
    EXPECT_EQ(Data[i].state, 0);
    EXPECT_TRUE(said("set 2 hides to cure"));
    EXPECT_TRUE(said("This process should be complete"));

    q.product = item(ITEM_FOOD, 495, "Meat");
    // The record is used again with its two pieces of grade 3 still counted; the product and the
    // wait are what change.
    q.wait_minutes = 300;
    finish_production(-1, q, PRODUCE_COOKING, PX - 1, PY, 123);
    const int c = find_map_object(MK_PREPARATION, PX - 1, PY);
    ASSERT_GE(c, 0);
    EXPECT_EQ(Data[c].subkind, MAP_SUBKIND_SMOKING);
    EXPECT_EQ(Data[c].state, MAP_STATE_WATCHED);
    // The stamp lies 240 minutes beyond the 300 of the wait, at NOW + 540.
    EXPECT_EQ(Data[c].time_stamp, NOW + 300 + 240);
    EXPECT_TRUE(said("Smoking requires continuous maintaining of fire"));

    // Twice the wait of the smoking above, which was watched at 300 minutes. The point where
    // watching stops lies somewhere between the two and is not pinned down here.
    q.wait_minutes = 600;
    finish_production(-1, q, PRODUCE_COOKING, PX, PY - 1, 0);
    const int d = find_map_object(MK_PREPARATION, PX, PY - 1);
    ASSERT_GE(d, 0);
    EXPECT_EQ(Data[d].state, 0) << "a long wait is not watched";
}

// Two different kinds of nothing: first a record whose product was never set, then one with a
// product but no pieces counted in any grade. Each has its own message, and both return 0.
TEST_F(Crafting, NothingToHandOutIsABugToldAndNothingIsStored) {
    QualityRecord& q = quality_record_from_pool(4);
    quality_record_init(q, 0);
    EXPECT_EQ(finish_production(-1, q, PRODUCE_TO_PACK, PX, PY, 0), 0);
    EXPECT_TRUE(said("[esinerunko] uninitialized"));
    q.product = bowl();
    EXPECT_EQ(finish_production(-1, q, PRODUCE_TO_GROUND, PX, PY, 0), 0);
    EXPECT_TRUE(said("ero qualitylist items")) << log();
    EXPECT_EQ(find_map_object(MK_ITEM, PX, PY), MAP_NOT_FOUND);
}

TEST_F(Crafting, AGarmentTakesItsMaterialWordByWeight) {
    ObjectRecord leather = item(ITEM_SKIN, 70, "Leather");
    leather.material = MATERIAL_LEATHER;
    leather.blunt = 2;
    leather.edge = 3;
    ObjectRecord fur = item(ITEM_SKIN, 71, "Fur");
    fur.material = MATERIAL_FUR;
    fur.blunt = 3;
    fur.edge = 6;
    const int leather_id = obj_store_new(leather);
    const int fur_id = obj_store_new(fur);
    ObjectRecord tunic = item(ITEM_ARMOUR, 300, "Tunic");
    tunic.material = MATERIAL_LEATHER;
    // Writes one garment piece into the global requirement list. Later calls replace a single row,
    // so the leather in row 0 stays while the fur in row 1 is varied.
    auto line = [](int row, int type, int id, float amount, int count) {
        Requirement& r = requirements_chosen[row];
        std::memset(&r, 0, sizeof r);
        r.type = type;
        r.found_item = id;
        r.amount = amount;
        r.count = count;
    };
    ObjectRecord same = garment_from_materials(0, tunic);
    EXPECT_EQ(std::memcmp(&same, &tunic, sizeof tunic), 0) << "no pieces";

    line(0, 413, leather_id, 2.0f, 1);
    line(1, 412, fur_id, 2.0f, 1);
    // Equal weights of 2 lb let neither kind win, so the word is "mixed" and both protection
    // values are averaged: 2.5 becomes 3 and 4.5 becomes 5.
    ObjectRecord mixed = garment_from_materials(0, tunic);
    EXPECT_STREQ(garment_material_word, "mixed");
    EXPECT_EQ(mixed.blunt, 3) << "(2 + 3) / 2 rounded up";
    EXPECT_EQ(mixed.edge, 5) << "(3 + 6) / 2 rounded up";

    // A piece 1.6 times what came before makes the garment its own.
    line(1, 412, fur_id, 4.0f, 1);
    // The word is left in the global garment_material_word, so the returned garment is not needed
    // here. Fur at 4 lb is twice the 2 lb of leather before it, past the 1.6.
    garment_from_materials(0, tunic);
    EXPECT_STREQ(garment_material_word, "fur");
    // A small piece of another kind changes nothing.
    line(1, 412, fur_id, 0.2f, 1);
    garment_from_materials(0, tunic);
    EXPECT_STREQ(garment_material_word, "leather");
    // Made of fur alone, a garment of leather by its pattern is of fur: the
    // first piece outweighs the nothing before it.
    line(0, 412, fur_id, 2.0f, 1);
    // Row 1 still holds the 0.2 lb of fur from the step before and has to be cleared for the
    // garment to consist of a single piece.
    std::memset(&requirements_chosen[1], 0, sizeof requirements_chosen[1]);
    garment_from_materials(0, tunic);
    EXPECT_STREQ(garment_material_word, "fur");
}

TEST_F(Crafting, ThePackIsCheckedOnceADay) {
    ObjectRecord meat = item(ITEM_FOOD, 495, "Meat");
    // One day from spoiling: a single pass takes the value to 255, and both pieces stay in the
    // pack.
    meat.spoilage_days = 1;
    const int meat_slot = carry(meat, 2);
    ObjectRecord salted = item(ITEM_FOOD, 495, "Salted meat");
    salted.spoilage_days = KEEPS_FOR_GOOD;
    const int salted_slot = carry(salted);
    ObjectRecord axe = item(ITEM_TOOL, 141, "Axe");
    axe.extra_a = 77;
    axe.ownflag = OWN_TAKEN;
    axe.ownerID = 5;
    // The taken axe stands at nine days, so this pass carries it over the limit and clears its
    // flag, owner and days together. The unpaid cup below goes from 3 to 4 and keeps its owner.
    axe.own_days = 9;
    const int axe_slot = carry(axe);
    ObjectRecord cup = item(ITEM_CONTAINER, 10, "Cup");
    cup.ownflag = OWN_UNPAID;
    cup.ownerID = 5;
    cup.own_days = 3;
    const int cup_slot = carry(cup);

    rot_pack_food();
    ObjectRecord r;
    obj_record(Plr.plr_inv_id[meat_slot], r);
    EXPECT_EQ(r.spoilage_days, 255);
    EXPECT_EQ(Plr.plr_inv_count[meat_slot], 2);
    obj_record(Plr.plr_inv_id[salted_slot], r);
    EXPECT_EQ(r.spoilage_days, KEEPS_FOR_GOOD);
    obj_record(Plr.plr_inv_id[axe_slot], r);
    EXPECT_EQ(r.ownflag, 0) << "carried past nine days: the player's own";
    EXPECT_EQ(r.ownerID, 0);
    EXPECT_EQ(r.own_days, 0);
    EXPECT_EQ(r.extra_a, 77) << "the byte of the item's own kind is left alone";
    obj_record(Plr.plr_inv_id[cup_slot], r);
    EXPECT_EQ(r.own_days, 4);
    EXPECT_EQ(r.ownerID, 5);
    EXPECT_TRUE(said("Something in your pack is smelling foul!"));

    const std::string before = log();
    // The meat is already foul by the second pass, so nothing newly spoils. Only the text added
    // since the first pass is searched, as the first message is still in the log.
    rot_pack_food();
    EXPECT_EQ(log().substr(before.size()).find("smelling foul"), std::string::npos) << "told once";
}

// The crafting task from a recipe file in the play folder.
struct CraftingTask : Crafting {
    void SetUp() override {
        Crafting::SetUp();
        // The recipes below find their product's template in the catalogue by name, so this entry
        // has to carry exactly the name of the recipe. It is written after Crafting::SetUp has
        // prepared the game.
        ObjectRecord& type = ItemTypes[200];
        type = bowl();
        copy_text(type.name, "Test bowl");
    }
};

TEST_F(CraftingTask, MissingHeadersAndTemplatesEndTheTaskWithNothingSpent) {
    folder.write("diy_test.txt", ".Test bowl. /30/ (3) *TIMBERCRAFT*\n\n");
    Tee(-1, 0, "No such thing");
    EXPECT_TRUE(said("Object header not found!")) << log();
    EXPECT_EQ(Plr.total_minutes, NOW);
    // The first call looked for its recipe by name, the next one goes by number. Both give the
    // same message, so the log is cut here to prove that the second call spoke as well.
    const std::string before = log();
    EXPECT_EQ(Tee(601, 0, ""), 0);
    EXPECT_NE(log().substr(before.size()).find("Object header not found"), std::string::npos);
    EXPECT_EQ(Plr.total_minutes, NOW);
    EXPECT_EQ(carried("Test bowl")[0], 0);
}

TEST_F(CraftingTask, PatchesTimesPiecesAreMadeAndTheTimeIsSpent) {
    folder.write("diy_test.txt", ".Test bowl. /30/ (3) [patch:5] *TIMBERCRAFT*\n\n");
    // The key chooses two patches of the five the recipe allows. At three pieces a patch that
    // makes 2 * 3 = 6 bowls, and the 30 minutes are spent for each patch.
    KeyScriptSeam keys(folder, "[2]\n");
    EXPECT_EQ(Tee(-1, 0, "Test bowl"), 1);
    EXPECT_EQ(carried("Test bowl")[0], 6);
    EXPECT_GT(Plr.total_minutes, NOW + 40) << "about an hour of work";
    EXPECT_TRUE(said("You have made ")) << log();

    folder.write("diy_test.txt", ".Test bowl. /30/ \\2h\\ *TIMBERCRAFT*\n\n");
    // The recipe file has just been rewritten under the same name, and the index built from the
    // old text must be dropped for the new recipe to be used.
    reset_recipe_index();
    const int started = Plr.total_minutes;
    EXPECT_EQ(Tee(-1, 0, "Test bowl"), 1);
    const int i = find_map_object(MK_PREPARATION, PX, PY);
    ASSERT_GE(i, 0);
    EXPECT_EQ(Data[i].amount, 1);
    // The two hours between backslashes are waiting time, counted from the end of the work: the
    // clock is read after Tee has already spent the working minutes.
    EXPECT_EQ(Data[i].expire_minute, uint32_t(Plr.total_minutes + 120));
    EXPECT_GT(Plr.total_minutes, started);
    EXPECT_TRUE(said("This process should be complete"));
}

TEST_F(CraftingTask, HardWorkNeedsSoundArmsButHealthyArmsDoIt) {
    // The work's effort makes a hurt limb count for more; healthy arms
    // manage the hardest work.
    folder.write("diy_test.txt", ".Test bowl. /30/ *TIMBERCRAFT* [phys:arms] [effort:5]\n\n");
    EXPECT_EQ(Tee(-1, 0, "Test bowl"), 1) << log();
    EXPECT_EQ(carried("Test bowl")[0], 1);
    EXPECT_FALSE(said("won't let you craft that")) << log();

    // An elbow hurt nearly to uselessness refuses the same work.
    Plr.end = 10;
    // The wound arrays run in parallel: index 0 of each row describes the same wound, so all five
    // values have to be set together.
    Plr.wounds[PW_SEVERITY][0] = 2;
    Plr.wounds[PW_SIDE][0] = SIDE_RIGHT;
    Plr.wounds[PW_PART][0] = PART_ELBOW;
    Plr.wounds[PW_KIND][0] = WOUND_CUT;
    Plr.wounds[PW_DAMAGE][0] = 12;  // an elbow counts thrice: 36 of the 40 the arm bears
    const std::string before = log();
    EXPECT_EQ(Tee(-1, 0, "Test bowl"), 0);
    EXPECT_NE(log().substr(before.size()).find("badly injured arms won't let you craft that"), std::string::npos)
        << log();
    // Still the one bowl from the healthy run; the refused work added none.
    EXPECT_EQ(carried("Test bowl")[0], 1);
}

// Work the body can do only slowly takes four times its minutes, at the
// pace of each piece's second roll: the grade of the piece is held to 1,
// the pace is not. Every roll a superior success: 120 minutes at the pace
// of grade 3, 93 to 102 after the work-time rule's draw (at grade 1 it
// would be 139 to 152).
TEST_F(CraftingTask, SlowWorkTakesFourTimesItsMinutesAtThePaceOfTheSecondRoll) {
    // Kept before it is overwritten, so that the fixed roll doesn't reach the tests that follow.
    KeptGlobals kept{roll_override};
    roll_override = 4;
    // The same wound refuses a recipe with plain "phys:arms" in the test above. The "one-" here is
    // what lets the work go on with one sound arm, slowly.
    folder.write("diy_test.txt", ".Test bowl. /30/ *TIMBERCRAFT* [phys:arms one-] [effort:5]\n\n");
    // The right elbow hurt nearly to uselessness: the left arm does the work.
    Plr.end = 10;
    Plr.wounds[PW_SEVERITY][0] = 2;
    Plr.wounds[PW_SIDE][0] = SIDE_RIGHT;
    Plr.wounds[PW_PART][0] = PART_ELBOW;
    Plr.wounds[PW_KIND][0] = WOUND_CUT;
    Plr.wounds[PW_DAMAGE][0] = 12;
    const int32_t started = Plr.total_minutes;
    EXPECT_EQ(Tee(-1, 0, "Test bowl"), 1) << log();
    EXPECT_TRUE(said("It will be slow and difficult to craft that now.")) << log();
    const int32_t spent = Plr.total_minutes - started;
    // The range for grade 1, 139 to 152, doesn't overlap this one, so the bounds tell which roll
    // set the pace.
    EXPECT_GE(spent, 93);
    EXPECT_LE(spent, 102);
    // The expected index is worked out from the character's own skill level with a success of 1,
    // so it holds whatever that level is.
    EXPECT_EQ(carried("Test bowl")[craftquality(cre_skill_level(-1, "TIMBERCRAFT"), 1)], 1)
        << "a success above 1 counts as 1";
}

// The crafting task with lines to choose for: the first fitting item of
// the pack is taken for each line, and SPACE leaves the screen.
struct CraftingChoices : CraftingTask {
    KeptGlobals kept_course{course_counter};
    void SetUp() override {
        CraftingTask::SetUp();
        // Replaces the interactive item choice, so the tests need to queue just the SPACE that
        // leaves the screen.
        required_item_selector = take_first_fitting;
        ObjectRecord rod = item(ITEM_TOOL, 0, "Fishing rod");
        ItemTypes[210] = rod;
        ItemTypes[211] = item(ITEM_TOOL, 333, "Test rope");
        ItemTypes[212] = item(ITEM_ARMOUR, 0, "Fur cap");
        // A quoted name picks the catalogue entry a product is modelled on, while the product
        // keeps the recipe's own name; without one the recipe's name is looked up. Lines in braces
        // are what the work needs, with the number of pieces in brackets, and [remove] takes them
        // from the pack. The bowl's two hours leave room to break the work off.
        folder.write("diy_test.txt",
                     ".Test rod. \"Fishing rod\" /10/ *TIMBERCRAFT*\n{Fishhook} [remove]\n\n"
                     ".Test rope. /10/ *TIMBERCRAFT*\n{Slender trunk} (2) [remove]\n\n"
                     ".Test fur cap. \"Fur cap\" /10/ *TAILORING*\n{Animal hide} [remove]\n\n"
                     ".Test bowl. /2h/ *TIMBERCRAFT*\n{Slender trunk} (2) [remove]\n\n");
    }
    void TearDown() override {
        // These two globals are not among the kept ones and are put back by hand. A leftover key
        // request would otherwise reach the next test's work.
        required_item_selector = select_required_item;
        task_key_request = 0;
        CraftingTask::TearDown();
    }
    // The pack as the game keeps it: the slots and every carried record.
    std::string pack_bytes() const {
        // The ids, counts and states go in for all slots, empty ones included, so an item moved to
        // another slot or given a new id shows as a difference even when its record is the same.
        std::string out(reinterpret_cast<const char*>(Plr.plr_inv_id), sizeof Plr.plr_inv_id);
        out.append(reinterpret_cast<const char*>(Plr.plr_inv_count), sizeof Plr.plr_inv_count);
        out.append(reinterpret_cast<const char*>(Plr.plr_inv_state), sizeof Plr.plr_inv_state);
        for (int s = 0; s < PLR_INV_SLOTS; ++s) {
            if (!obj_id_is_valid(Plr.plr_inv_id[s])) continue;
            ObjectRecord r;
            obj_record(Plr.plr_inv_id[s], r);
            out.append(reinterpret_cast<const char*>(&r), sizeof r);
        }
        return out;
    }
};

TEST_F(CraftingChoices, ARodHoldsItsHookARopeOfTrunksIsRefusedAndAFurGarmentCounts) {
    // A product made as a "Fishing rod" holds the hook chosen for it.
    const int hook_slot = carry(item(ITEM_TOOL, 250, "Fishhook"));
    // The id is noted before the work, because [remove] takes the hook out of its slot and the rod
    // must later point to this very instance.
    const int hook = Plr.plr_inv_id[hook_slot];
    {
        QueuedKeys keys({KEY_SPACE});
        ASSERT_EQ(Tee(-1, 0, "Test rod"), 1) << log();
    }
    EXPECT_STREQ(requirement_task_title, "Craft an item") << "the screen is named by the work's activity";
    bool rod_found = false;
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        if (!obj_id_is_valid(Plr.plr_inv_id[s]) || Plr.plr_inv_count[s] <= 0) continue;
        ObjectRecord r;
        obj_record(Plr.plr_inv_id[s], r);
        if (std::strcmp(r.name, "Test rod") != 0) continue;
        rod_found = true;
        EXPECT_EQ(int(r.effect_raw), hook);
    }
    EXPECT_TRUE(rod_found) << log();

    // Trunks give no tying equipment: refused after the screen, nothing
    // taken and no time spent.
    carry(item(ITEM_TIMBER, 201, "Slender tree trunk"), 2);
    // Taken after the trunks are in the pack and the rod is finished, so the comparison covers the
    // refused rope and nothing before it.
    const std::string before = pack_bytes();
    const int clock = Plr.total_minutes;
    {
        QueuedKeys keys({KEY_SPACE});
        EXPECT_EQ(Tee(-1, 0, "Test rope"), 0);
    }
    EXPECT_TRUE(said("PROPERTY FAIL! WRONG RAW")) << log();
    EXPECT_EQ(pack_bytes(), before);
    EXPECT_EQ(Plr.total_minutes, clock);
    EXPECT_EQ(carried("Test rope")[0], 0);

    // A garment named with "Fur" is the course's event 34.
    Plr.course_task = 1;
    Plr.course_event = 34;
    Plr.course_target = 100;
    Plr.course_done = 0;
    // Zeroed after the earlier works, so the 1 expected below can come from the fur cap alone.
    course_counter = 0;
    ObjectRecord fur = item(ITEM_SKIN, 412, "Wolf fur");
    fur.material = MATERIAL_FUR;
    carry(fur);
    {
        QueuedKeys keys({KEY_SPACE});
        ASSERT_EQ(Tee(-1, 0, "Test fur cap"), 1) << log();
    }
    EXPECT_EQ(course_counter, 1) << log();
}

TEST_F(CraftingChoices, WorkBrokenOffGivesThePackBackByteForByteAndKeepsTheTime) {
    // Three trunks for a recipe that takes two, and a hook it doesn't use: a stack used in part
    // has to come back whole, and an untouched slot must stay as it was.
    carry(item(ITEM_TIMBER, 201, "Slender tree trunk"), 3);
    carry(item(ITEM_TOOL, 250, "Fishhook"));
    const std::string before = pack_bytes();
    const int clock = Plr.total_minutes;
    // The work is stopped some minutes in: a handcraft task steps ten game
    // seconds at a time, so thirty steps are five whole minutes.
    static int steps;
    // A local static can be used in the lambda without being captured. It keeps its value between
    // runs of the test, so it is set to zero here and not in its declaration.
    steps = 0;
    spend_time_seams.update_map_objects = [] {
        if (++steps == 30) task_key_request = -2;
    };
    {
        QueuedKeys keys({KEY_SPACE});
        EXPECT_EQ(Tee(-1, 0, "Test bowl"), 0);
    }
    EXPECT_EQ(pack_bytes(), before);
    EXPECT_GT(Plr.total_minutes, clock) << "the time worked stays spent";
    EXPECT_EQ(carried("Test bowl")[0], 0);
}

}  // namespace
