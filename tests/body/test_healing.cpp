// Healing by days: the care a wound's outlook gives it, the treatments each
// wound needs, how wounds heal and ailments run their course at the day
// change, and the blood that comes back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/files.h"
#include "base/platform.h"
#include "body/healing.h"
#include "body/wounds.h"
#include "console/console.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/turn_state.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "ui/message_line.h"

namespace {

// Checks the day-change healing rules on one player record that is wiped and rebuilt before each
// test. A test writes wounds straight into the slots of Plr.wounds, may force the grade of the
// roll through roll_override, then calls wound_outlook, treatments_needed or plr_daily_healing and
// reads the result back from the same record. Everything under test lives in globals, so SetUp has
// to put them into a known state first, and the numbers expected later rest on the endurance of 12
// set there.
struct Healing : ::testing::Test {
    // As a member this is constructed before SetUp runs, so it meets the four globals before SetUp
    // changes them.
    KeptGlobals kept_{messages_suppressed, skip_message_pauses, screen_hooks, roll_override};
    PlayFolder folder;
    void SetUp() override {
        // The wipe has to come first, since it would erase the name, endurance and clock set below
        // it.
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.name, "Tester");
        make_folder("Tester");
        Plr.end = 12;
        Plr.bodytemp = 37.0f;
        Plr.total_minutes = 10000;
        reset_body_state();
        screen_hooks.refresh_status_panel = [] {};
        skip_message_pauses = true;
        messages_suppressed = false;
        // With 0 no grade is forced and rolls come from the generator; the fixed seed makes those
        // runs repeatable.
        roll_override = 0;
        seed_random(9);
    }
    // The ailment test leaves quit_state at -1, which would otherwise carry over into later tests.
    void TearDown() override { quit_state = 0; }
    // A wound or ailment in a slot, as the game leaves it.
    static void wound(int slot, int kind, int severity, int part, int damage, int care = 0) {
        // Only these six rows are written. Bleeding, wound_treatments and wound_total keep their
        // old values, so a test that depends on them sets them itself.
        Plr.wounds[PW_KIND][slot] = uint8_t(kind);
        Plr.wounds[PW_SEVERITY][slot] = uint8_t(severity);
        Plr.wounds[PW_PART][slot] = uint8_t(part);
        Plr.wounds[PW_DAMAGE][slot] = uint8_t(damage);
        Plr.wounds[PW_CARE][slot] = uint8_t(care);
        Plr.wounds[PW_SIDE][slot] = SIDE_RIGHT;
    }
};

// Neighbouring cases differ in one condition to show where the outlook turns. A fumbled cut of
// severity 2 gives 61 with damage 8 but 30 with damage 5, and a critical gives 100 on a light cut
// but 5 on a deep one.
TEST_F(Healing, TheOutlookOfAWoundByItsKindSeverityAndTheTreatmentsGrade) {
    const struct {
        const char* what;
        int kind, severity, damage;
        int override_grade;  // roll_override: 0 none (untreated), 3 fumble, 4 critical
        bool untreated;
        int bonus, care;
    } cases[] = {
        {"untreated fracture", WOUND_BLUNT, 2, 10, 0, true, 0, 30},
        {"untreated deep cut", WOUND_CUT, 3, 12, 0, true, 0, 30},
        {"untreated shallow cut", WOUND_CUT, 1, 3, 0, true, 0, 5},
        {"fumbled cut of severity 2 festers", WOUND_CUT, 2, 8, 3, false, 0, 61},
        {"... unless it is small", WOUND_CUT, 2, 5, 3, false, 0, 30},
        {"fumbled deep bite", WOUND_BITE, 3, 20, 3, false, 0, 62},
        {"critical on a light cut: sure healing", WOUND_CUT, 1, 3, 4, false, 0, 100},
        {"a strong herb makes it certain", WOUND_PUNCTURE, 1, 3, 0, false, 100, 100},
        {"critical on a deep cut", WOUND_CUT, 3, 12, 4, false, 0, 5},
        {"burns are always 4", WOUND_BURN, 3, 12, 3, false, 0, 4},
        {"frost is always 4", WOUND_FROST, 1, 2, 0, true, 0, 4},
        {"an ailment is always 4", 10, 2, 2, 0, true, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wound(0, c.kind, c.severity, PART_THIGH, c.damage);
        roll_override = c.override_grade;
        EXPECT_EQ(wound_outlook(0, c.bonus, c.untreated), c.care);
    }
}

TEST_F(Healing, EachWoundNeedsItsTreatments) {
    // Treatment n takes bit n, so numbers 1 and 3 would give 2 + 8 = 10. The ailment row uses
    // TREAT_AILMENT_BIT directly because that is a mask already.
    auto bits = [](std::initializer_list<int> t) {
        uint32_t b = 0;
        for (int n : t) b |= 1u << n;
        return b;
    };
    const struct {
        int kind, severity, part;
        uint32_t needed;
    } cases[] = {
        {WOUND_BLUNT, 1, PART_THIGH, bits({TREAT_COMPRESS})},
        {WOUND_BLUNT, 2, PART_SKULL, bits({TREAT_COMPRESS})},
        {WOUND_BLUNT, 2, PART_NECK, bits({TREAT_DRESS})},
        {WOUND_BLUNT, 2, PART_FOREARM, bits({TREAT_SPLINT})},
        {WOUND_BLUNT, 3, PART_FOREARM, bits({TREAT_DRESS})},
        {WOUND_CUT, 2, PART_HAND, bits({TREAT_CLEAN, TREAT_DRESS})},
        {WOUND_PUNCTURE, 3, PART_HAND, bits({TREAT_DRESS})},
        {WOUND_BURN, 2, PART_HAND, bits({TREAT_COMPRESS, TREAT_CLEAN})},
        {WOUND_BURN, 3, PART_HAND, bits({TREAT_COMPRESS, TREAT_DRESS})},
        {WOUND_FROST, 3, PART_FOOT, bits({TREAT_WARM})},
        {WOUND_BITE, 1, PART_CALF, bits({TREAT_CLEAN, TREAT_DRESS})},
        {10, 2, 0, TREAT_AILMENT_BIT},
    };
    // Whole masks are compared, so a superfluous treatment fails just as a missing one does.
    for (const auto& c : cases)
        EXPECT_EQ(treatments_needed(c.kind, c.severity, c.part), c.needed) << c.kind << "/" << c.severity << "/" << c.part;
    EXPECT_STREQ(treatment_name(TREAT_SPLINT), "Splint the fractured bone");
    EXPECT_STREQ(treatment_name(0), "Treat the wound");
}

TEST_F(Healing, WoundsHealByTheirCareAndAFesteringOneDoesNot) {
    wound(0, WOUND_CUT, 2, PART_HAND, 10, 100);   // certain: a point a day
    wound(1, WOUND_CUT, 2, PART_HAND, 10, 61);    // festering
    wound(2, WOUND_BLUNT, 2, PART_THIGH, 10, 0);  // untreated fracture: 30 x end
    Plr.wound_treatments[2] = 0x30;
    // Three wounds of 10 points each; wound() does not add them up.
    Plr.wound_total = 30;
    int healed_fracture = 0;
    for (int day = 1; day <= 3; ++day) {
        plr_daily_healing();
        EXPECT_EQ(Plr.wounds[PW_DAMAGE][0], 10 - day);
        EXPECT_EQ(Plr.wounds[PW_DAMAGE][1], 10);
        // Overwritten each day with the points healed since the start, so after the loop it holds
        // the three-day sum.
        healed_fracture = 10 - Plr.wounds[PW_DAMAGE][2];
    }
    EXPECT_EQ(Plr.wounds[PW_CARE][2], 30) << "evaluated on its first day";
    EXPECT_EQ(Plr.wound_treatments[2], 0) << "the day clears the treatments done";
    EXPECT_GE(healed_fracture, 3) << "a roll of 95: one or two points a day";
    // The middle wound counts its full 10 because it festers; the total must follow the other two
    // down.
    EXPECT_EQ(Plr.wound_total, Plr.wounds[PW_DAMAGE][0] + 10 + Plr.wounds[PW_DAMAGE][2]);
}

TEST_F(Healing, MildAilmentsAlwaysImproveAndTheWorstKill) {
    // Influenza at strength 2 improves whatever the roll.
    for (int day = 0; day < 1000; ++day) {
        // The ailment is put back to strength 2 each day, so the loop makes a thousand separate
        // first-day rolls rather than one long recovery.
        wound(0, 10, 2, 0, 2, 2);
        plr_daily_healing();
        ASSERT_EQ(Plr.wounds[PW_CARE][0], 4) << "day " << day;
    }
    EXPECT_NE(std::string(last_message).find("Your Influenza is getting much better."), std::string::npos)
        << last_message;

    // Overcome: the slot clears; the plague's survivor grows tougher, to 18.
    for (int end : {12, 18}) {
        Plr.end = uint8_t(end);
        wound(0, 11, 5, 0, 8, 5);
        roll_override = 4;
        plr_daily_healing();
        EXPECT_EQ(Plr.wounds[PW_KIND][0], 0);
        // Endurance 12 rises to 13, while 18 is the ceiling and stays.
        EXPECT_EQ(Plr.end, end == 12 ? 13 : 18);
    }
    EXPECT_NE(std::string(last_message).find("You don't suffer from Plague anymore."), std::string::npos)
        << last_message;

    // A deadly poisoning that worsens to nothing kills. (The game counts as
    // ended already, so that the death only blacks out the view.)
    quit_state = -1;
    // The loop above left endurance at 18 or whatever the cure made of it.
    Plr.end = 12;
    wound(0, 24, 1, 0, 30, 1);
    roll_override = 3;
    plr_daily_healing();
    EXPECT_EQ(Plr.cause_of_death, CAUSE_DISEASE);
    EXPECT_NE(std::string(last_message).find("You died from Deadly poisoning."), std::string::npos) << last_message;
}

TEST_F(Healing, HerbsOfTheDayAreUsedUpAndBloodComesBack) {
    // Bits 22 and 14 should be gone after the day; bit 3 is there to show that other effects
    // survive.
    Plr.food_effects = (1u << 22) | (1u << 14) | (1u << 3);
    Plr.blood_loss = 80;  // above four times the endurance
    wound(0, WOUND_CUT, 2, PART_HAND, 10, 5);
    plr_daily_healing();
    EXPECT_EQ(Plr.food_effects, 1u << 3) << "only the healing herbs are used up";
    // The order matters: 80 is cut to 4 x 12 = 48 and then loses 8, leaving 40. Taking 8 off first
    // would give 72, capped to 48.
    EXPECT_EQ(Plr.blood_loss, 48 - 8) << "capped at 48, then a sure roll's 8";
    EXPECT_EQ(Plr.wounds[PW_DAMAGE][0], 8) << "bit 22: a grade 3 heals 2";
}

}  // namespace
