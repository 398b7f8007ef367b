// Clothes and cords: ropes joined up to 255 feet and never to themselves
// or to another kind, a joining with no second piece, ropes cut by the foot
// or by whole metres into pieces whose weights and prices add up to the
// whole, pieces too short to cut; garments mended by their condition (and
// never with themselves as the patch); garments sewn of hide or leather
// through the dispatcher; and the handcraft menu with its groups and the
// menu definitions that add rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/config.h"
#include "body/skills.h"
#include "console/console.h"
#include "game/player.h"
#include "objects/activities.h"
#include "objects/item_catalogue.h"
#include "objects/object_store.h"
#include "society/game_course.h"
#include "support/key_script.h"
#include "support/screen_session.h"
#include "ui/catalogue.h"
#include "ui/input.h"
#include "ui/keyed_words.h"
#include "ui/menus.h"
#include "work/clothes.h"
#include "work/recipes.h"
#include "work/requirement_check.h"
#include "work/tool_rating.h"
#include "work/work_services.h"
#include "work_fixture.h"

namespace {

using work_fixture::item;

using work_fixture::even_draw;

// Rolls are forced to 4 and requirements are switched off, so joining and cutting run without
// materials. The mending and sewing tests switch the requirements on again, because there the
// materials used are part of what is checked.
struct Clothes : work_fixture::TimedWork {
    KeptGlobals kept_switches{roll_override, requirement_check_off, body_draw, course_counter, units_metric};
    ScreenSession screen;
    void SetUp() override {
        TimedWork::SetUp();
        build_item_catalogue();
        // The recipe index is kept between calls, so one built from another test's files would
        // still answer here.
        reset_recipe_index();
        reset_tool_rating();
        roll_override = 4;
        body_draw = even_draw;
        requirement_check_off = 1;
        Plr.course_task = 1;
        // The target lies far above anything a test makes, so the counter can be compared with an
        // exact number without the task being completed.
        Plr.course_target = 100000;
        course_counter = 0;
    }
    void TearDown() override {
        reset_recipe_index();
        reset_tool_rating();
        TimedWork::TearDown();
    }
    // A full, unused piece: length equals full length and weight equals full weight. The length is
    // stored in one byte, so feet must stay within 0 to 255; 256 would become 0.
    static ObjectRecord rope(int feet, float weight = 1.0f, float price = 1.0f, const char* name = "Rope",
                             int kind = 333) {
        ObjectRecord r = item(ITEM_TOOL, kind, name);
        r.length = r.full_length = uint8_t(feet);
        r.unit = 5;
        r.material = MATERIAL_CLOTH;
        r.weight = r.full_weight = weight;
        r.price = price;
        return r;
    }
    // The ropes and cords carried, in slot order.
    static std::vector<ObjectRecord> pieces() {
        // A stack is spread out into one entry for each piece, so the size of the result is the
        // number of pieces and not of slots. A slot with count 1 and another with count 2 give
        // three entries.
        std::vector<ObjectRecord> out;
        for (int s = 0; s < PLR_INV_SLOTS; ++s) {
            if (Plr.plr_inv_id[s] == 0 || Plr.plr_inv_count[s] <= 0) continue;
            ObjectRecord r;
            obj_record(Plr.plr_inv_id[s], r);
            for (int n = 0; n < Plr.plr_inv_count[s]; ++n)
                if (r.kind == 333 || r.kind == 327) out.push_back(r);
        }
        return out;
    }
    static ObjectRecord catalogue(const char* name) {
        ObjectRecord r;
        obj_record(obj_template_by_name(name, 1), r);
        return r;
    }
    // Sets the switch and writes the same choice to the settings file, so the two agree if the
    // file is read again. Nothing here turns it back, so in a table of cases the rows in feet have
    // to come before the metric ones.
    void metric() {
        units_metric = 1;
        folder.write("ksm_ini.txt", "[UNITS:METRIC]\n");
    }
};

// ------------------------------------------------------------ joining

TEST_F(Clothes, RopesAreJoinedUpTo255FeetAndTheSumsAreKept) {
    // 200 + 55 is exactly the limit and is joined; 200 + 56 is one foot over and is refused, as
    // 256 no longer fits the byte that holds the length.
    const struct {
        int a, b;
        bool joined;
    } cases[] = {{200, 55, true}, {200, 56, false}, {7, 8, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " + " + std::to_string(c.b));
        // Both arrays are emptied for each row, so that the two new ropes are again the ones
        // listed under a and b.
        std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
        std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
        folder.write("T/msglog.txt", "");
        // Weights and prices differ between the two ropes, so a sum that took one of them twice
        // would show: 2.0 + 0.5 = 2.5 and 3.0 + 0.25 = 3.25.
        carry(rope(c.a, 2.0f, 3.0f));
        carry(rope(c.b, 0.5f, 0.25f));
        QueuedKeys keys{'a', 'b'};
        join_tying_equipment();
        const std::vector<ObjectRecord> now = pieces();
        if (!c.joined) {
            EXPECT_TRUE(said("Maximum tying equipment length is 255 feet. This combination would exceed it."));
            // A refusal must leave both ropes as they were; the checks on the joined rope are
            // skipped, since there is none.
            EXPECT_EQ(now.size(), 2u);
            continue;
        }
        ASSERT_EQ(now.size(), 1u) << log();
        EXPECT_EQ(now[0].length, c.a + c.b);
        EXPECT_EQ(now[0].full_length, c.a + c.b);
        EXPECT_FLOAT_EQ(now[0].weight, 2.5f);
        EXPECT_FLOAT_EQ(now[0].full_weight, 2.5f);
        EXPECT_FLOAT_EQ(now[0].price, 3.25f);
        EXPECT_TRUE(said("After tying the two ropes together you now got " + std::to_string(c.a + c.b) + " ft rope."))
            << log();
    }
}

TEST_F(Clothes, ARopeIsNeverJoinedToItselfNorToAnotherKind) {
    carry(rope(10));
    carry(rope(12));
    {
        // Each slot holds a single rope here, so choosing the same letter twice names one and the
        // same piece.
        QueuedKeys keys{'a', 'a'};
        join_tying_equipment();
    }
    EXPECT_TRUE(said("Huh? You can't join it to itself."));
    EXPECT_EQ(pieces().size(), 2u);
    // Two of one stack may be joined: one piece each.
    Plr.plr_inv_count[1] = 2;
    {
        QueuedKeys keys{'b', 'b'};
        join_tying_equipment();
    }
    // The stack gives both its pieces, 12 + 12 = 24 feet, and the 10 ft rope is untouched. Two
    // entries remain, with the 10 ft rope first.
    ASSERT_EQ(pieces().size(), 2u) << log();
    EXPECT_EQ(pieces()[1].length, 24);

    folder.write("T/msglog.txt", "");
    carry(rope(5, 0.2f, 0.1f, "Cord", 327));
    {
        // The cord was carried last and is listed third, after the 10 ft and the 24 ft rope. Three
        // pieces afterwards mean that the refusal used up nothing.
        QueuedKeys keys{'a', 'c'};
        join_tying_equipment();
    }
    EXPECT_TRUE(said("Only the same kind of tying equipment can be joined together.")) << log();
    EXPECT_EQ(pieces().size(), 3u);
}

// With no second rope carried the second piece is asked for all the same,
// again after each piece that will not do, until the player cancels.
TEST_F(Clothes, JoiningWithNoSecondPieceAsksUntilCancelled) {
    carry(rope(10));
    carry(rope(5, 0.2f, 0.1f, "Cord", 327));
    {
        // The first key takes the 10 ft rope. The second offers the cord, which is another kind,
        // the third offers the same rope again, and both are refused with a new question. Escape
        // then ends the asking with nothing joined.
        QueuedKeys keys{'a', 'b', 'a', KEY_ESC};
        join_tying_equipment();
    }
    EXPECT_TRUE(said("Now select another rope to join them together.")) << log();
    EXPECT_TRUE(said("Only the same kind of tying equipment can be joined together.")) << log();
    EXPECT_TRUE(said("Huh? You can't join it to itself.")) << log();
    // The + 1 steps over the mark at the start of the message text, which the strings searched for
    // in the log do not have.
    EXPECT_FALSE(said(out_of_items_text("join") + 1)) << log();
    EXPECT_EQ(pieces().size(), 2u);
}

// ------------------------------------------------------------ cutting

TEST_F(Clothes, ACutLeavesTwoPiecesThatAddUpToTheWhole) {
    // The metric rows fit 3 feet to a metre, with at least one foot left over: 9 ft offers (9 - 1)
    // / 3 = 2 metres, so 6 feet are cut and 3 remain; 10 ft offers 9 / 3 = 3 metres, so 9 are cut
    // and 1 remains.
    const struct {
        bool metric;
        int feet;
        int key;        // the count chosen; ENTER: all offered
        int cut, rest;  // feet
    } cases[] = {
        {false, 15, '6', 6, 9},
        {false, 2, 0, 1, 1},  // only one foot can be cut: nothing is asked
        {true, 9, KEY_ENTER, 6, 3},
        {true, 10, KEY_ENTER, 9, 1},
        {true, 9, '2', 6, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.feet) + (c.metric ? " ft in metres" : " ft"));
        std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
        std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
        // Once switched on, metric units stay on for the rest of the loop, so a row in feet added
        // after a metric one would be cut in metres.
        if (c.metric) metric();
        const ObjectRecord whole = rope(c.feet, 1.0f, 1.0f);
        carry(whole);
        {
            // For the 2 ft rope the second key is 0, a filler, because no count is asked when just
            // one foot can come off.
            QueuedKeys keys{'a', c.key};
            shorten_tying_equipment();
        }
        const std::vector<ObjectRecord> now = pieces();
        ASSERT_EQ(now.size(), 2u) << log();
        // Which of the two pieces lies in the earlier slot is left open, so they are told apart by
        // length. If neither has the length cut, the check on piece.length fails.
        const ObjectRecord& piece = now[0].length == c.cut ? now[0] : now[1];
        const ObjectRecord& rest = now[0].length == c.cut ? now[1] : now[0];
        EXPECT_EQ(piece.length, c.cut);
        EXPECT_EQ(piece.full_length, c.cut);
        EXPECT_EQ(rest.length, c.rest);
        EXPECT_EQ(rest.full_length, c.rest);
        // The piece's weight to four decimals; the rest what is left.
        const double share = double(c.cut) / c.feet;
        // The whole weighs 1.0, so the share is also the expected weight. For 6 of 9 feet that is
        // 0.6667 after rounding, and the rest must weigh 0.3333, taken as the remainder and not
        // rounded by itself, or the sum would drift.
        EXPECT_FLOAT_EQ(piece.weight, float(std::round(share * 10000.0) / 10000.0));
        EXPECT_FLOAT_EQ(piece.weight + rest.weight, whole.weight);
        EXPECT_FLOAT_EQ(piece.full_weight + rest.full_weight, whole.full_weight);
        // The price is compared with a wider tolerance than the weights, which are held to the few
        // last bits that EXPECT_FLOAT_EQ allows.
        EXPECT_NEAR(piece.price + rest.price, whole.price, 1e-5);
        EXPECT_EQ(piece.unit, 5);
    }
}

TEST_F(Clothes, APieceTooShortIsNotCut) {
    const struct {
        bool metric;
        int feet;
        const char* told;
    } cases[] = {
        {false, 1, "One ft rope is too short to be shortened anymore."},
        {true, 3, "1 M rope is too short to be shortened anymore."},  // the line's first letter is a capital
        {true, 1, "One ft rope is too short to be shortened anymore."},  // "0 M" would tell nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.feet);
        // The first and third rows expect the same sentence, so the log is emptied for each row;
        // otherwise the third would pass on the first one's message.
        folder.write("T/msglog.txt", "");
        std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
        std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
        if (c.metric) metric();
        carry(rope(c.feet));
        QueuedKeys keys{'a', KEY_ENTER};
        shorten_tying_equipment();
        EXPECT_TRUE(said(c.told)) << log();
        EXPECT_EQ(pieces().size(), 1u);
    }
    // What ties nothing is not cut at all.
    carry(catalogue("Wooden cup"));
    QueuedKeys keys{'a'};
    shorten_tying_equipment();
    EXPECT_TRUE(said("You can shorten only tying equipment such as ropes and cords.")) << log();
}

// ------------------------------------------------------------ mending

TEST_F(Clothes, AGarmentIsMendedByItsCondition) {
    // Materials are chosen by a function instead of by the player, and the requirements are
    // checked for real, so a missing patch can stop the work.
    required_item_selector = work_fixture::take_first_fitting;
    requirement_check_off = 0;
    const ObjectRecord shirt = catalogue("Leather shirt");
    // The condition is the share of the full weight that is left. At 0.96 there is nothing to do,
    // at 0.39 it is too late, and at 0.60 the shirt is brought up to 0.97, not to a full 1.0. The
    // last row repeats 0.60 without any leather in the pack.
    const struct {
        double share;
        const char* told;
        bool patch;
        float after;  // share of the full weight
    } cases[] = {
        {0.96, "There's really no need to repair your leather shirt yet.", true, 0.96f},
        {0.39, "Unfortunately this leather shirt has been worn out beyond repair.", true, 0.39f},
        {0.60, "You finish repairing your leather shirt.", true, 0.97f},
        // The shirt is leather, but never the patch for itself.
        {0.60, "No. You can not select that.", false, 0.60f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share);
        std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
        std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
        folder.write("T/msglog.txt", "");
        ObjectRecord worn = shirt;
        worn.weight = float(worn.full_weight * c.share);
        // The slot is remembered because the garment is read back from it afterwards, through
        // whatever object id the slot holds by then.
        const int slot = carry(worn);
        carry(item(ITEM_WEAPON, 0, "Knife", "KNIFE"));
        if (c.patch) {
            ObjectRecord leather = item(ITEM_SKIN, 413, "Leather");
            leather.material = MATERIAL_LEATHER;
            // Four pounds cover the 2.4 pounds the patch needs, so the amount of leather is not
            // what decides any row.
            leather.weight = leather.full_weight = 4.0f;
            carry(leather);
        }
        // The clock runs on from row to row, so the time of a mending is measured from the start
        // of its own row.
        const int32_t before = Plr.total_minutes;
        {
            // The letter picks the garment and the space bar accepts the requirements; the rows
            // refused at the first step have no use for the second key.
            QueuedKeys keys{'a', KEY_SPACE};
            repair_clothing();
        }
        EXPECT_TRUE(said(c.told)) << log();
        // The one garment mended stays in its slot, an object of its own.
        ObjectRecord after;
        obj_record(Plr.plr_inv_id[slot], after);
        EXPECT_FLOAT_EQ(after.weight, after.full_weight * c.after);
        // Mending raises the weight and leaves the full weight alone. If the full weight changed
        // as well, the condition worked out from the two would be wrong from then on.
        EXPECT_FLOAT_EQ(after.full_weight, shirt.full_weight);
        EXPECT_STREQ(after.name, "Leather shirt");
        // Comparing floats with == holds here because both sides come from the same literal, with
        // no arithmetic in between. This is the one row that ends in a finished repair, so it
        // alone may take time and use up the patch.
        if (c.after == 0.97f) {
            EXPECT_GE(Plr.total_minutes - before, 40) << "2.4 pounds of patch: an hour's sewing";
            EXPECT_EQ(carried_count("Leather"), 0) << "the patch is used up";
        } else {
            EXPECT_EQ(Plr.total_minutes, before);
        }
    }
    // A garment with no full weight can't be mended at all.
    ObjectRecord odd = shirt;
    // With a full weight of 0 there is no share to work out, as it would mean dividing by zero, so
    // the garment must be turned away before that.
    odd.full_weight = 0.0f;
    std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
    std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
    carry(odd);
    QueuedKeys keys{'a'};
    repair_clothing();
    EXPECT_TRUE(said(message_by_key("REPAIR_CANT") + 1)) << log();
}

// ------------------------------------------------------------ sewing

TEST_F(Clothes, GarmentsAreSewnOfHideOrLeatherThroughTheDispatcher) {
    required_item_selector = work_fixture::take_first_fitting;
    requirement_check_off = 0;
    const struct {
        int activity;
        const char* made;
        int material_kind;
        uint32_t material;
        int course_event;
    } cases[] = {
        {355, "Fur cap", 412, MATERIAL_FUR, 34},
        {350, "Leather belt", 413, MATERIAL_LEATHER, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.made);
        std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
        std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
        // Each garment is paired with the course event that counts it. The counter starts from 0
        // in each row, so the 1 expected below comes from this garment and not from the one
        // before.
        Plr.course_event = c.course_event;
        course_counter = 0;
        carry(item(ITEM_WEAPON, 0, "Knife", "KNIFE"));
        ObjectRecord material = item(ITEM_SKIN, c.material_kind, c.material_kind == 412 ? "Reindeer hide" : "Leather");
        material.material = c.material;
        material.weight = material.full_weight = 3.0f;
        carry(material);
        {
            QueuedKeys keys{KEY_SPACE};
            // The activity is started by its number, without passing through the handcraft menu,
            // so this covers the path from the dispatcher to the finished garment.
            perform_activity(c.activity, 0, "");
        }
        EXPECT_EQ(carried_count(c.made), 1) << log();
        EXPECT_EQ(course_counter, 1);
        for (int s = 0; s < PLR_INV_SLOTS; ++s) {
            ObjectRecord r;
            // The empty slot is tested first, so no record is read for id 0. The call inside the
            // comparison also fills r, which the two checks below then use.
            if (Plr.plr_inv_id[s] == 0 || std::strcmp(obj_record(Plr.plr_inv_id[s], r).name, c.made) != 0) continue;
            // The price expected is a fifth of the catalogue's, and of the quality just the low
            // three bits are compared. If the garment were not found the loop would check nothing,
            // but the count above would already have failed.
            EXPECT_FLOAT_EQ(r.price, catalogue(c.made).price / 5.0f);
            EXPECT_EQ(r.quality & 7, 3);
        }
    }
}

// ------------------------------------------------------------ the menu

struct Handcraft : Clothes {
    static std::vector<std::string> rows() {
        // The labels are copied into strings, since the next menu writes over the same entries.
        std::vector<std::string> out;
        for (int i = 0; i < menu_count; ++i) out.push_back(menu_entries[i].label);
        return out;
    }
    static bool has_row(const std::string& row) {
        for (const std::string& r : rows())
            if (r == row) return true;
        return false;
    }
};

TEST_F(Handcraft, TheMenuHoldsItsTenRowsAndWhatTheDefinitionsAdd) {
    const std::vector<std::string> fixed = {"B.Building", "C.Clothes", "F.Fishing", "L.Lumber",
                                            "T.Trapping", "R.Transport", "U.Utility articles",
                                            "Y.Tying equipment", "W.Weapons", "X.Textilecraft"};
    {
        QueuedKeys keys{KEY_ESC};
        handcraft_options_menu();
    }
    EXPECT_EQ(rows(), fixed);

    // A definition adds its row; one whose key is taken gets the next free
    // one; another menu's definitions and a long line's late skill are not
    // this menu's.
    folder.write("menudef_t.txt", ".Baskets. *MAKE* -K-\n.Hooks. *MAKE* -W-\n.Pies. *COOKERY* -P-\n." +
                                      std::string(295, 'x') + ". *MAKE* -Z-\n");
    // The name of the block is the same as the label of the row defined above; this ties the
    // recipe to the group that the row opens.
    folder.write("diy_zz_t.txt", "[SUBMENU_START:Baskets]\n.Birch-bark basket. /2h/ *TIMBERCRAFT* -K-\n"
                                 "{Birch-bark strip} =40= [remove]\n\n[SUBMENU_END:Baskets]\n");
    // The index was already built by the first menu above. Without a reset the definitions just
    // written would not be seen.
    reset_recipe_index();
    {
        QueuedKeys keys{KEY_ESC};
        handcraft_options_menu();
    }
    std::vector<std::string> expected = fixed;
    // K is free, so Baskets keeps it. W belongs to Weapons, so Hooks moves to the first digit. The
    // cookery row and the overlong line add nothing.
    expected.push_back("K.Baskets");
    expected.push_back("1.Hooks");
    EXPECT_EQ(rows(), expected);
    {
        QueuedKeys keys{'K', KEY_ESC};
        handcraft_options_menu();
    }
    EXPECT_TRUE(has_row("K.Birch-bark basket"));
}

TEST_F(Handcraft, EachGroupListsItsRecipesAndItsOwnWork) {
    // Each list names rows that must be present, not the whole menu, so new recipes do not break
    // the test. The keys still matter: Leather cap holds L, so Leather belt is found under 1, and
    // a recipe added in between could shift the digits.
    const struct {
        int key;
        std::vector<std::string> rows;
    } cases[] = {
        {'Y', {"J.Join ropes and cords", "S.Shorten ropes and cords", "O.Rope"}},
        {'C', {"R.Repair worn-out clothes", "L.Leather cap", "1.Leather belt", "5.Fur cap"}},
        {'W', {"B.Shortbow", "1.Bowstring"}},
        {'L', {"F.Firewood (6 pieces)"}},
        {'U', {"C.Wooden cup"}},
        {'F', {"R.Fishing rod"}},
        {'R', {"S.Skis"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(char(c.key));
        QueuedKeys keys{c.key, KEY_ESC};
        handcraft_options_menu();
        for (const std::string& row : c.rows) EXPECT_TRUE(has_row(row)) << row << " in " << testing::PrintToString(rows());
    }
    // The leather cap is a recipe: no second row sews it.
    QueuedKeys keys{'C', KEY_ESC};
    handcraft_options_menu();
    // Labels are searched for the name alone, whatever key stands before it, so a second row under
    // a digit would be counted too.
    int caps = 0;
    for (const std::string& r : rows()) caps += r.find("Leather cap") != std::string::npos;
    EXPECT_EQ(caps, 1);
}

}  // namespace
