// Textilecraft: retting is refused in cold water with the plants kept, and
// takes days by the warmth; fibre by the plants' yield, too few refused
// with the least that gives a bundle; more dried plants than one go takes
// are cut to it; a bundle's feet of yarn, and a length that takes part of
// a bundle leaves the rest as a lighter bundle; the menu's rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "body/skills.h"
#include "console/console.h"
#include "game/player.h"
#include "maps/weather.h"
#include "objects/item_catalogue.h"
#include "objects/item_makers.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/key_script.h"
#include "support/screen_session.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "work/clothes.h"
#include "work/requirement_check.h"
#include "work/requirements.h"
#include "work/textiles.h"
#include "herb_fixture.h"

namespace {

using work_fixture::PX;
using work_fixture::PY;

using work_fixture::even_draw;

// Both the roll and the requirement screen are fixed in SetUp, so the tests reach the plant
// arithmetic without chance or extra questions. Those switches are globals and are named in
// kept_switches; a test that comes to change another global has to add it there or put it back
// itself.
struct Textiles : herb_fixture::PlantWork {
    KeptGlobals kept_switches{roll_override, requirement_check_off, body_draw, weather.current};
    ScreenSession screen;
    void SetUp() override {
        // The base fixture is set up first, because the switches, the skill slot and the plants
        // below are laid over the state it prepares.
        PlantWork::SetUp();
        build_item_catalogue();
        roll_override = 4;
        requirement_check_off = 1;
        body_draw = even_draw;
        set_skill_name(Plr, 3, "TEXTILECRAFT");
        Plr.skill_level[3] = 40;
        // The two nettles differ in FIBRE_YIELD, 1 against 3, so a result that ignored the yield
        // would show up as a wrong count of bundles.
        flora(".Dwarf nettle. [flower]\n[NAME:dwarf nettle][FIBRE_YIELD:1]\n\n"
              ".Hemp nettle. [flower]\n[NAME:hemp nettle][FIBRE_YIELD:3]\n\n");
    }
    int count_of(const char* name) const { return carried_count(name); }
    // Clearing the ids and counts is enough to empty the pack for these tests, since their loops
    // take a slot with id 0 as empty.
    void empty_pack() {
        std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
        std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
    }
};

TEST_F(Textiles, RettingWaitsDaysByTheWarmthAndColdWaterSendsThePlantsBack) {
    // The pairs are warmth and days. Zero days stands for water too cold to ret in, and the change
    // lies between 5 and 6; from there the wait shrinks from 25 days to 5 as the warmth rises.
    const int days[][2] = {{5, 0}, {6, 25}, {8, 20}, {10, 15}, {15, 10}, {20, 7}, {23, 5}};
    for (const auto& [warmth, d] : days) EXPECT_EQ(retting_days(warmth), d) << warmth;

    carry(plant("Dwarf nettle"), 40);
    weather.current.ice = 50;  // a warmth of 5
    const int before = Plr.total_minutes;
    {
        // The inner block gives this call a key queue of its own: 'a' picks the plants and ENTER
        // answers the amount. The second retting below builds a fresh queue in the same way.
        QueuedKeys keys{'a', KEY_ENTER};
        ret_plants();
    }
    EXPECT_TRUE(said("It is too cold for retting.")) << log();
    EXPECT_EQ(count_of("Dwarf nettle"), 40) << "the plants are all there";
    // A refusal costs no time, so the clock is compared with the value read before the call.
    EXPECT_EQ(Plr.total_minutes, before);

    weather.current.ice = 150;  // 15: ten days
    {
        QueuedKeys keys{'a', KEY_ENTER};
        ret_plants();
    }
    EXPECT_EQ(count_of("Dwarf nettle"), 0);
    // The retted plants lie on the player's own cell as a preparation, not in the pack, which is
    // why the carried count above has to be 0.
    const int i = find_map_object(MK_PREPARATION, PX, PY);
    ASSERT_GE(i, 0) << log();
    ObjectRecord retted;
    obj_record(Data[i].DATA, retted);
    EXPECT_STREQ(retted.name, "Retted dwarf nettle");
    EXPECT_EQ(retted.kind, 462);
    EXPECT_EQ(Data[i].amount, 40);
    // The clock is read after the work, so the ten days run from the end of the task: 10 x 1440 =
    // 14400 minutes from now.
    EXPECT_EQ(int(Data[i].expire_minute), Plr.total_minutes + 10 * 1440);
    EXPECT_EQ(fibre_yield_of(retted), 1) << "the stalks keep their species";
}

TEST_F(Textiles, NettlesGiveFibreByTheirYieldAndTooFewAreRefused) {
    struct Row {
        const char* plant;
        int count;
        int units;   // -1: refused
        int least;   // the least count the refusal names
    };
    // A bundle needs 15 points of count times yield, with the remainder dropped: 30 x 1 / 15 = 2,
    // 5 x 3 / 15 = 1. Fourteen dwarf nettles fall one short, and four hemp nettles make 12, so the
    // refusals name 15 and 5.
    const Row rows[] = {{"Dwarf nettle", 30, 2, 0}, {"Dwarf nettle", 14, -1, 15},
                        {"Hemp nettle", 5, 1, 0},   {"Hemp nettle", 4, -1, 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.plant) + " " + std::to_string(row.count));
        empty_pack();
        // The log is emptied for the row, so that a message found afterwards comes from this
        // extraction and not from the row before.
        folder.write("T/msglog.txt", "");
        carry(plant(row.plant), row.count);
        QueuedKeys keys{'a', KEY_ENTER};
        extract_fibre();
        const std::string fibre = std::string(row.plant) + " fibre";
        if (row.units < 0) {
            EXPECT_TRUE(said("It takes at least " + std::to_string(row.least) + ".")) << log();
            EXPECT_EQ(count_of(row.plant), row.count) << "nothing is taken";
            EXPECT_EQ(count_of(fibre.c_str()), 0);
        } else {
            EXPECT_EQ(count_of(row.plant), 0);
            EXPECT_EQ(count_of(fibre.c_str()), row.units) << log();
        }
    }
}

TEST_F(Textiles, MoreDriedPlantsThanOneGoTakesAreCutToTheMost) {
    // The dried plant is made by hand from the fresh one. Its skill text carries the species, and
    // the fibre is expected under that species' name and not under "Dried retted hemp nettle".
    ObjectRecord dried = plant("Hemp nettle");
    dried.kind = 463;
    copy_text(dried.skill, "Hemp nettle");
    copy_text(dried.name, "Dried retted hemp nettle");
    carry(dried, 1200);
    QueuedKeys keys{'a', KEY_ENTER};
    extract_fibre();
    EXPECT_TRUE(said("Here you can process only 1000 plants on one go! Selecting 1000 pieces.")) << log();
    // The two counts of 200 come from different sums: here 1200 carried less the 1000 processed,
    // below the bundles gained.
    EXPECT_EQ(count_of("Dried retted hemp nettle"), 200);
    EXPECT_EQ(count_of("Hemp nettle fibre"), 200) << "1000 x 3 / 15";
}

TEST_F(Textiles, ABundlesYarnAndAPartOfOneSplitOffIt) {
    EXPECT_EQ(feet_per_bundle(0.0132f), 9);
    // The feet do not follow the weight in plain proportion: at the rate of the line above, 0.0043
    // would still give 2 feet, yet 0 is expected.
    EXPECT_EQ(feet_per_bundle(0.0043f), 0);

    ObjectRecord fibre;
    make_fibre_item(plant("Hemp nettle"), fibre);
    // The weight is set by hand to the one that gives 9 feet above, so two bundles hold 18 feet
    // whatever make_fibre_item chose.
    fibre.weight = fibre.full_weight = 0.0132f;
    carry(fibre, 2);
    // 13 feet of the two bundles' 18: one whole bundle and four feet of
    // the next one, whose five feet stay as a lighter bundle.
    KeyScriptSeam script(folder, "[a]\n[SPACE]\n{text 13}\n[ENTER]\n");
    spin_yarn();
    ObjectRecord r;
    int yarn = 0, bundles = 0;
    float rest = 0.0f;
    // The yarn and the lighter bundle may land in any slot, so the pack is searched by kind: 326
    // for yarn, 461 for fibre. The weight kept in rest is that of the last bundle seen, which is
    // sound because the count must be 1.
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        if (Plr.plr_inv_id[s] == 0 || Plr.plr_inv_count[s] <= 0) continue;
        obj_record(Plr.plr_inv_id[s], r);
        if (r.kind == 326) yarn = r.length;
        if (r.kind == 461) {
            bundles += Plr.plr_inv_count[s];
            rest = r.weight;
        }
    }
    EXPECT_EQ(yarn, 13) << log();
    EXPECT_EQ(bundles, 1);
    // Four of the nine feet were spun from the split bundle, so 5/9 of its weight stays, about
    // 0.0073.
    EXPECT_NEAR(rest, 0.0132f * 5 / 9, 1e-6);
}

// The requirement screen's choice: the carried yarn.
int take_the_yarn(int row) {
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        ObjectRecord r;
        // The empty slot is tested first, so obj_record is not asked for id 0.
        if (Plr.plr_inv_id[s] == 0 || obj_record(Plr.plr_inv_id[s], r).kind != 326) continue;
        // The id goes to the requirement row before the slot is cleared; in the other order the
        // yarn would be lost. The return of 1 reports a choice made, -1 that no yarn is carried.
        requirements[row].found_item = Plr.plr_inv_id[s];
        Plr.plr_inv_id[s] = 0;
        Plr.plr_inv_count[s] = 0;
        return 1;
    }
    return -1;
}

TEST_F(Textiles, ABowstringOfYarnTakesAnHourAndOfOtherCordTenMinutesAtGradeTwo) {
    struct Row {
        bool yarn;
        int minutes;
        int most_grade;
    };
    for (const Row& row : {Row{true, 60, 5}, Row{false, 10, 2}}) {
        SCOPED_TRACE(row.yarn);
        empty_pack();
        const int before = Plr.total_minutes;
        if (row.yarn) {
            ObjectRecord yarn;
            make_yarn_item(60, yarn, plant("Hemp nettle"));
            carry(yarn);
            // The requirement screen is switched on for the yarn row alone, since the yarn reaches
            // the work through the selector. The other row runs with the check off and an empty
            // pack, and so takes the way of ordinary cord.
            requirement_check_off = 0;
            required_item_selector = take_the_yarn;
            QueuedKeys keys{KEY_SPACE};
            make_bowstring();
            requirement_check_off = 1;
        } else {
            make_bowstring();
        }
        EXPECT_EQ(Plr.total_minutes - before, row.minutes);
        ObjectRecord r;
        int found = 0;
        for (int s = 0; s < PLR_INV_SLOTS; ++s)
            if (Plr.plr_inv_id[s] != 0 && obj_record(Plr.plr_inv_id[s], r).kind != 326 &&
                std::strcmp(r.name, "Bowstring") == 0) {
                ++found;
                // The quality is masked to leave the grade by itself. The figure is an upper
                // bound, so a lower grade passes too.
                EXPECT_LE(r.quality & OBJ_GRADE_MASK, row.most_grade);
            }
        EXPECT_EQ(found, 1) << log();
    }
}

TEST_F(Textiles, TheMenuListsTheTasksWithTheirKeys) {
    // ESC is queued before the menu opens, so it closes at once. The test then reads menu_entries
    // and menu_count, which still hold the rows after the menu has gone.
    QueuedKeys keys{KEY_ESC};
    textilecraft_options_menu();
    struct Row {
        int key, action;
    };
    const Row rows[] = {{'R', 281}, {'D', 282}, {'E', 283}, {'S', 280}};
    for (const Row& row : rows) {
        bool found = false;
        for (int i = 0; i < menu_count; ++i)
            found = found || (menu_entries[i].hot_key == row.key && menu_entries[i].action == row.action);
        EXPECT_TRUE(found) << char(row.key);
    }
}

}  // namespace
