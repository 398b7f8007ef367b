// Carcasses: the cuts and minutes of butchering by weight, meat share and
// tool; a cutting broken off keeps only whole cuts; the refusals (people,
// rot, a picked square without a carcass); the confirmation before cutting
// an unskinned carcass; the raw skin's bytes; a used carcass caps the skin;
// skinning broken off and resumed finishes with its first total; remains.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/config.h"
#include "body/skills.h"
#include "console/console.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "creatures/creature_species.h"
#include "creatures/creature_table.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "objects/item_catalogue.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/key_script.h"
#include "support/screen_session.h"
#include "ui/input.h"
#include "work/carcasses.h"
#include "work/requirement_check.h"
#include "work/requirements.h"
#include "work_fixture.h"

namespace {

using work_fixture::PX;
using work_fixture::PY;

constexpr int WOLF = 611;
constexpr int CARCASS_ELK = 660;
// Slot of the creature table that holds the carcass under test. The elk test lays a second one in
// SLOT + 1, which is why the fixture lists both records in kept_switches.
constexpr int SLOT = 7;

using work_fixture::even_draw;

int carcass_esc_after_polls = 0;
int carcass_polls_seen = 0;
// Counts first and compares after, so the first poll is number 1: with carcass_esc_after_polls at
// 2, the first poll gives 0 and the second gives Esc. Only the exact count matches, so
// carcass_polls_seen has to go back to 0 before each run. A setting of 0 is not met by a count
// that starts at 1.
int carcass_esc_at_poll() { return ++carcass_polls_seen == carcass_esc_after_polls ? int(KEY_ESC) : 0; }

struct Carcasses : work_fixture::TimedWork {
    KeptGlobals kept_switches{roll_override, requirement_check_off, body_draw, Cre[SLOT], Cre[SLOT + 1],
                              CreScratch};
    // The base set-up runs first, so that the switches set here stand over whatever it prepares.
    // With requirement_check_off at 1 the work starts without looking for a tool; the club case
    // turns the check on again for itself.
    void SetUp() override {
        TimedWork::SetUp();
        build_item_catalogue();
        roll_override = 4;
        requirement_check_off = 1;
        body_draw = even_draw;
        Plr.days_played = 100;
        // Answers yes to questions that go through this seam. The confirmation before cutting an
        // unskinned carcass is not one of them: its test answers with a queued key.
        spend_time_seams.ask_yes_no = [](const char*) { return 1; };
        set_skill_name(Plr, 2, "HIDEWORKING");
        Plr.skill_level[2] = 40;
    }
    // A carcass of the kind, dead today, of that weight (kilograms) dx, dy
    // from the player: its map record.
    int lay_carcass(int kind, int dx, int dy, float weight, int slot = SLOT) {
        creature_template(kind);
        CreatureRecord& c = Cre[slot];
        // The template call has filled CreScratch, and the whole record is replaced by it. Tests
        // that want another class, share, sex or age must therefore set it after lay_carcass.
        c = CreScratch;
        c.weight = weight;
        // On a carcass, fatigue holds the whole weight and weight holds what is left. Equal values
        // mean an untouched carcass; 8 left of 10 means a fifth is gone.
        c.fatigue = weight;
        c.day_mark = Plr.days_played;
        c.move_mode = MOVE_MODE_DEAD;
        c.Viimeisin_X = c.Viimeisin_Y = 0;
        c.sotu = uint32_t(1000 + slot);
        // The map object refers to the creature by its slot plus CREATURE_REF_BASE. The number
        // returned is that of the map object, which butcher_carcass and skin_carcass take; remains
        // are left by creature slot instead.
        return put_object_on_map(MK_CARCASS, PX + dx, PY + dy, CREATURE_REF_BASE + slot, 1);
    }
    int carried(const char* name) const { return carried_count(name); }
    int lying(int x, int y, const char* name) const { return lying_count(x, y, name); }
    bool carcass_there(int dx, int dy) const { return find_map_object(MK_CARCASS, PX + dx, PY + dy) >= 0; }
};

// A club as the cutting tool: an unhandy one of poor grade, so that the
// work goes at half the pace.
int take_a_club(int row) {
    // Stands in for the player's choice of tool: the club is put in the object store and its
    // number written to the requirement row, as if it had been picked there.
    ObjectRecord club = work_fixture::item(ITEM_WEAPON, 1, "Club", "CLUB", 2);
    requirements[row].found_item = obj_store_new(club);
    return 1;
}

TEST_F(Carcasses, ButcheringGivesCutsAndMinutesByWeightShareAndTool) {
    struct Row {
        bool club;
        int cuts, minutes;
    };
    // The same 10 kg carcass gives 20 cuts of half a kilogram with no tool graded, and 10 cuts of
    // a whole kilogram with the club. The minutes, 30 and 20, are each ten more than the number of
    // cuts, as are the 15 minutes for five cuts in the next test.
    for (const Row& row : {Row{false, 20, 30}, Row{true, 10, 20}}) {
        SCOPED_TRACE(row.club ? "club" : "no tool graded");
        reset_map_object_table();
        // The pack is emptied for each row, since cuts and fat left from the first would be
        // counted again in the second.
        std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
        std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
        const int carcass = lay_carcass(WOLF, 1, 0, 10.0f);
        Cre[SLOT].species_f1 = 1.0f;
        const int before = Plr.total_minutes;
        if (row.club) {
            ScreenSession screen;
            // The tool is looked for only while the check is on, so it is on for this one call.
            // The queued space gets past the requirement screen.
            requirement_check_off = 0;
            required_item_selector = take_a_club;
            QueuedKeys keys{KEY_SPACE};
            EXPECT_EQ(butcher_carcass(carcass, -1, 1), 1);
            requirement_check_off = 1;
        } else {
            EXPECT_EQ(butcher_carcass(carcass, -1, 1), 1);
        }
        EXPECT_EQ(Plr.total_minutes - before, row.minutes);
        EXPECT_EQ(carried("Wolf cut"), row.cuts);
        EXPECT_EQ(carried("wolf fat"), 1);
        // The cuts weigh the carcass's kilograms between them, as pounds
        // of meat; the fat a tenth of the skin's weight.
        for (int s = 0; s < PLR_INV_SLOTS; ++s) {
            if (Plr.plr_inv_count[s] <= 0) continue;
            ObjectRecord r;
            obj_record(Plr.plr_inv_id[s], r);
            if (std::strcmp(r.name, "Wolf cut") == 0) {
                // The total is the same for both rows: 10 kg is about 22 pounds, so a cut weighs
                // about 1.1 pounds when there are 20 and 2.2 when there are 10.
                EXPECT_NEAR(r.weight * float(row.cuts), 10.0f / pounds_in_kilograms(1.0f), 1e-3f);
            }
            if (std::strcmp(r.name, "wolf fat") == 0) {
                EXPECT_NEAR(r.weight, 7.0f / Cre[SLOT].carcass_damage_factor / 10.0f, 1e-4f);
            }
        }
        EXPECT_FALSE(carcass_there(1, 0)) << "the carcass is used up";
        // Bones fall on the carcass's square and not into the pack. The map table was reset for
        // this row, so four is the yield of one carcass.
        EXPECT_EQ(lying(PX + 1, PY, "wolf bone"), 4);
        EXPECT_NE(Cre[SLOT].carcass_bits & 1, 0);
        EXPECT_TRUE(said("You got " + std::to_string(row.cuts) + " edible cuts of wolf meat.")) << log();
    }
}

// Broken off after 2 minutes, no cut is whole (2 / 3 gives 0). After 9 minutes three are, and the
// carcass goes from 2.5 kg to 1.0 kg at half a kilogram a cut.
TEST_F(Carcasses, ACuttingBrokenOffKeepsOnlyTheWholeCutsDone) {
    // 2.5 kg at a share of 1: five cuts in fifteen minutes, three a cut.
    for (const auto& [stop, cuts] : {std::pair{2, 0}, std::pair{9, 3}}) {
        SCOPED_TRACE(stop);
        reset_map_object_table();
        std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
        std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
        const int carcass = lay_carcass(WOLF, 1, 0, 2.5f);
        Cre[SLOT].species_f1 = 1.0f;
        carcass_polls_seen = 0;
        carcass_esc_after_polls = stop;
        spend_time_seams.poll_key = carcass_esc_at_poll;
        butcher_carcass(carcass, -1, 1);
        // The Esc comes at poll number stop, so this also holds the work to one key poll a minute.
        EXPECT_EQ(task_minutes_spent, stop);
        EXPECT_EQ(carried("Wolf cut"), cuts);
        EXPECT_EQ(carried("wolf fat"), 0) << "no fat before the carcass is done";
        ASSERT_TRUE(carcass_there(1, 0));
        EXPECT_FLOAT_EQ(Cre[SLOT].weight, 2.5f - cuts * 0.5f);
    }
}

TEST_F(Carcasses, PeopleRotAndAnEmptySquareAreRefusedWithNothingCut) {
    // A person's body, unless the player starves.
    int carcass = lay_carcass(WOLF, 1, 0, 10.0f);
    Cre[SLOT].cre_class = CRE_CLASS_HUMAN;
    EXPECT_EQ(butcher_carcass(carcass, -1, 1), 0);
    EXPECT_TRUE(said("You aren't desperate enough to cut that flesh.")) << log();
    EXPECT_EQ(skin_carcass(carcass, -1, 1), 0);
    EXPECT_TRUE(said("You don't skin people!"));
    EXPECT_EQ(butcher_carcass(carcass, 8, 1), 0) << "a creature refuses silently";
    // Hunger lifts the refusal for the very carcass that was refused above, which also shows that
    // the refusals left it whole.
    Plr.starvation = 3;
    EXPECT_EQ(butcher_carcass(carcass, -1, 1), 1);

    // A carcass ten days old in summer has rotted: named in the refusal.
    reset_map_object_table();
    carcass = lay_carcass(WOLF, 1, 0, 10.0f);
    Cre[SLOT].day_mark = Plr.days_played - 10;
    // Taken after the starving player's butchering, which did cost time, so that the later checks
    // measure the refusals alone.
    const int before = Plr.total_minutes;
    EXPECT_EQ(butcher_carcass(carcass, -1, 1), 0);
    EXPECT_EQ(skin_carcass(carcass, -1, 0), 0);
    EXPECT_TRUE(said("has rotted. Nothing of it is fit to take.")) << log();
    EXPECT_EQ(log().find("The carcass has rotted"), std::string::npos) << "the carcass is named";
    EXPECT_EQ(Plr.total_minutes, before);

    // A square picked beside the carcass holds none: said so, nothing cut.
    screen_hooks.choose_work_location = [](int, const char*, int* x, int* y, int) {
        *x = PX - 1;
        *y = PY;
        return 250;
    };
    butcher_carcass_command();
    EXPECT_TRUE(said("There is no carcass next to you."));
    EXPECT_TRUE(carcass_there(1, 0));
    EXPECT_EQ(Plr.total_minutes, before);
}

TEST_F(Carcasses, CuttingAnUnskinnedCarcassAsksFirstOnlyWhenTheSettingSaysSo) {
    ScreenSession screen;
    for (const char* setting : {"YES", "NO"}) {
        SCOPED_TRACE(setting);
        reset_map_object_table();
        // Written anew for each setting within one session, so the cutting has to go by the
        // present file and not by a value kept from the first round.
        folder.write("ksm_ini.txt", std::string("[BUTCHER_CONFIRMATION:") + setting + "]\n");
        const int carcass = lay_carcass(WOLF, 1, 0, 10.0f);
        last_message[0] = 0;
        // One key is queued as a probe: if the question is asked it is consumed and 0 are left,
        // and if not, 1 stays in the queue.
        QueuedKeys keys{'n'};
        const int done = butcher_carcass(carcass, -1, 1);
        if (std::strcmp(setting, "YES") == 0) {
            EXPECT_EQ(done, 0) << "no: nothing is cut";
            EXPECT_EQ(keys.left(), 0u) << "the question read the key";
            EXPECT_TRUE(carcass_there(1, 0));
            EXPECT_TRUE(said("If you cut the carcass completely now it can't be skinned afterwards."));
        } else {
            EXPECT_EQ(done, 1);
            EXPECT_EQ(keys.left(), 1u) << "nothing was asked";
        }
    }
}

TEST_F(Carcasses, AWolfSkinCarriesItsNameHideAndPriceAndAWinterOneMore) {
    creature_template(WOLF);
    const CreatureRecord wolf = CreScratch;
    ObjectRecord skin;
    Plr.month = 6;
    make_skin_record(3, 1.0f, wolf, skin);
    // The skin is read as raw bytes to pin the layout of the record, not just its values. The kind
    // is copied out with memcpy because the byte pointer gives no promise of alignment for an
    // int32_t.
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&skin);
    int32_t kind;
    std::memcpy(&kind, b + 4, 4);
    EXPECT_EQ(kind, 410);
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 9), "Wolf-skin");
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 49), "Wolf");
    EXPECT_EQ(b[89], 4);
    EXPECT_EQ(skin.item_class, ITEM_SKIN);
    EXPECT_STREQ(skin.tile, "it-defpelt");
    EXPECT_FLOAT_EQ(skin.price, 240.0f);
    // The grade passed in, 3, sits in the low bits beside a set high bit. That is why the next
    // test masks with OBJ_GRADE_MASK before it compares grades.
    EXPECT_EQ(skin.quality, 0x80 | 3);
    EXPECT_EQ(b[107], 1) << "the skin keeps its hair";
    EXPECT_EQ(skin.material & MATERIAL_WINTER, 0u);
    EXPECT_FLOAT_EQ(skin.weight, 7.0f / wolf.carcass_damage_factor);
    EXPECT_EQ(std::memcmp(b + 96, wolf.natural_armour, 6), 0);

    Plr.month = 11;
    make_skin_record(3, 1.0f, wolf, skin);
    // A winter skin costs a tenth more: 240 * 1.1 = 264.
    EXPECT_FLOAT_EQ(skin.price, 264.0f);
    EXPECT_NE(skin.material & MATERIAL_WINTER, 0u);
    EXPECT_FLOAT_EQ(skin.unit_price, skin.price / skin.weight);

    // No hide to speak of: no weight, and no price per pound of nothing.
    CreatureRecord bare = wolf;
    // The weight is 7 divided by this factor, and the unit price is the price divided by the
    // weight, so a factor of zero would mean two divisions by zero. Both results have to be a
    // plain 0.
    bare.carcass_damage_factor = 0.0f;
    make_skin_record(3, 1.0f, bare, skin);
    EXPECT_EQ(skin.weight, 0.0f);
    EXPECT_EQ(skin.unit_price, 0.0f);
}

TEST_F(Carcasses, AUsedCarcassCapsTheSkinAndAMostlyEatenOneIsMutilated) {
    int carcass = lay_carcass(WOLF, 1, 0, 8.0f);
    Cre[SLOT].fatigue = 10.0f;  // a fifth of it gone
    ASSERT_EQ(skin_carcass(carcass, -1, 1), 1);
    EXPECT_TRUE(is_carcass_skinned(Cre[SLOT]));
    int slot = -1;
    for (int s = 0; s < PLR_INV_SLOTS && slot < 0; ++s)
        if (Plr.plr_inv_id[s] != 0) slot = s;
    ASSERT_GE(slot, 0);
    ObjectRecord skin;
    obj_record(Plr.plr_inv_id[slot], skin);
    EXPECT_STREQ(skin.name, "Wolf-skin");
    EXPECT_LE(skin.quality & OBJ_GRADE_MASK, 3);
    // The skin shrinks with the carcass: 8 kg left of 10 gives 0.8 of the full skin's weight.
    EXPECT_NEAR(skin.weight, 7.0f / Cre[SLOT].carcass_damage_factor * 0.8f, 1e-4);
    EXPECT_EQ(skin_carcass(carcass, -1, 1), 0);
    EXPECT_TRUE(said("The carcass is already skinned!"));

    reset_map_object_table();
    carcass = lay_carcass(WOLF, 1, 0, 2.0f);
    // Only 2 kg of 10 are left, a fifth, and the skin is refused outright instead of being made
    // smaller.
    Cre[SLOT].fatigue = 10.0f;
    EXPECT_EQ(skin_carcass(carcass, -1, 0), 0);
    EXPECT_EQ(skin_carcass(carcass, -1, 1), 0);
    EXPECT_TRUE(said("is too badly torn to be of use.")) << log();
}

TEST_F(Carcasses, SkinningBrokenOffAndResumedFinishesWithTheFirstTotalOnce) {
    const int carcass = lay_carcass(WOLF, 1, 0, 40.0f);  // 40 minutes of work
    carcass_polls_seen = 0;
    carcass_esc_after_polls = 15;
    spend_time_seams.poll_key = carcass_esc_at_poll;
    // Returns 1 although the work was broken off, so the result alone doesn't tell that a skin was
    // made; the record and the pack do.
    EXPECT_EQ(skin_carcass(carcass, -1, 1), 1);
    const CreatureRecord& c = Cre[SLOT];
    EXPECT_EQ(c.Puuha[1], TASK_SKINNING);
    // Slot 1 of the task arrays keeps the skinning: task_turns is the first total and task_target
    // the minutes done, so 40 - 15 leaves 25. Resuming relies on these staying in the creature's
    // record.
    EXPECT_EQ(c.task_turns[1], 40);
    EXPECT_EQ(c.task_target[1], 15);
    EXPECT_EQ(carcass_skin_left(c), 25);
    EXPECT_EQ(carried("Wolf-skin"), 0);

    spend_time_seams.poll_key = [] { return 0; };
    const int before = Plr.total_minutes;
    EXPECT_EQ(skin_carcass(carcass, -1, 1), 1);
    EXPECT_EQ(Plr.total_minutes - before, 25) << "only what was left";
    EXPECT_TRUE(is_carcass_skinned(c));
    EXPECT_EQ(carried("Wolf-skin"), 1);
    EXPECT_EQ(skin_carcass(carcass, -1, 1), 0);
    EXPECT_EQ(carried("Wolf-skin"), 1) << "one skin only";
}

TEST_F(Carcasses, AnElkLeavesItsAntlersOnceAndFourBones) {
    lay_carcass(CARCASS_ELK, 1, 0, 300.0f);
    Cre[SLOT].sex_age = SEX_MALE;
    // With days_played at 100 this is day -700, a birth before the game began, which still fits
    // the signed 16-bit field.
    Cre[SLOT].birth_day = int16_t(Plr.days_played - 800);
    leave_carcass_remains(SLOT, PX + 1, PY);
    // The second call shows what is guarded: the mark in Puuha[2] stops more antlers, while the
    // bones carry no such mark and go from 4 to 8.
    leave_carcass_remains(SLOT, PX + 1, PY);
    EXPECT_EQ(lying(PX + 1, PY, "elk antler"), 2) << "antlers once";
    EXPECT_EQ(lying(PX + 1, PY, "bull elk bone"), 8) << "four bones each time asked";
    EXPECT_EQ(Cre[SLOT].Puuha[2], CARCASS_ANTLERS_TAKEN);

    // A cow elk carries none.
    lay_carcass(CARCASS_ELK, 2, 0, 300.0f, SLOT + 1);
    // Same kind and same age as the bull, so the missing antlers can only come from the sex. She
    // lies on a square of her own, where the bull's antlers aren't counted.
    Cre[SLOT + 1].sex_age = 0;
    Cre[SLOT + 1].birth_day = int16_t(Plr.days_played - 800);
    leave_carcass_antlers(SLOT + 1, PX + 2, PY);
    EXPECT_EQ(lying(PX + 2, PY, "elk antler"), 0);
}

}  // namespace
