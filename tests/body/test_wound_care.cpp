// Treating a wound: what each wound is offered, the stopping of a bleeding
// and the other treatments by the grade of the PHYSICIAN roll, herbs and
// materials, a broken-off treatment; and the injuries screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../work/work_fixture.h"
#include "body/healing.h"
#include "body/wounds.h"
#include "console/console.h"
#include "objects/activities.h"
#include "objects/inventory.h"
#include "support/key_script.h"
#include "support/screen_session.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/input.h"
#include "ui/menus.h"

namespace {

using work_fixture::take_first_fitting;

// The slot of the wound under test. Slots 0 to 2 stay empty, so a menu row and a slot number never
// happen to agree.
constexpr int SLOT = 3;
// Bits of a herb's effect_raw; after a treatment the same bits are expected in the wound's herb
// care.
constexpr uint32_t BIT_VULNERARY = 1u << 13, BIT_STRONG = 1u << 22;

// Each test writes a wound straight into the player's record, queues the keys the menus will read,
// and runs the treatment. The outcome is read from the wound's columns, the clock, the pack and
// the messages. The forced roll grade decides between success and fumble.
struct WoundCare : work_fixture::TimedWork {
    KeptGlobals kept_rolls{roll_override};
    void SetUp() override {
        TimedWork::SetUp();
        reset_body_state();
        Plr.end = 12;
        Plr.bodytemp = 37.0f;
        // A test that needs a certain grade sets it afterwards: 3 is a fumble, 4 a success.
        roll_override = 0;
        // A fixed seed makes the dice for the minutes fall the same on every run.
        seed_random(5);
    }
    void TearDown() override {
        roll_override = 0;
        TimedWork::TearDown();
    }
    // Fills the columns of one slot directly, without the checks and sums of adding a wound: the
    // wound and blood totals stay as they were. Care and the treatments done are not touched
    // either, so a test that uses the slot again clears them itself where it matters.
    static void wound(int kind, int severity, int part, int damage, int bleeding = 0) {
        Plr.wounds[PW_KIND][SLOT] = uint8_t(kind);
        Plr.wounds[PW_SEVERITY][SLOT] = uint8_t(severity);
        Plr.wounds[PW_PART][SLOT] = uint8_t(part);
        Plr.wounds[PW_DAMAGE][SLOT] = uint8_t(damage);
        Plr.wounds[PW_BLEEDING][SLOT] = uint8_t(bleeding);
        Plr.wounds[PW_SIDE][SLOT] = SIDE_RIGHT;
    }
    // The rows the treatment menu offered, "key.text" each.
    static std::string offered() {
        // Reads the entries the menu left behind after it closed, each label followed by "|", so
        // that one comparison checks the rows, their order and their number.
        std::string rows;
        for (int i = 0; i < menu_count; ++i) rows += std::string(menu_entries[i].label) + "|";
        return rows;
    }
};

TEST_F(WoundCare, EachWoundIsOfferedWhatItStillNeeds) {
    // Without the check for materials the rows depend on the wound alone, and no bandage or herb
    // has to be carried.
    requirement_check_off = 1;
    const struct {
        const char* what;
        int kind, severity, part, bleeding;
        uint32_t done;
        const char* rows;
    } cases[] = {
        {"a bleeding cut: only the bleeding", WOUND_CUT, 2, PART_HAND, 1, 0,
         " .BLEEDING WOUNDS|B.Stop the wound from bleeding|"},
        {"a cut", WOUND_CUT, 2, PART_HAND, 0, 0, "C.Clean the wound|D.Dress the wound|"},
        {"a cut already cleaned", WOUND_CUT, 2, PART_HAND, 0, 1u << TREAT_CLEAN, "D.Dress the wound|"},
        {"a broken forearm", WOUND_BLUNT, 2, PART_FOREARM, 0, 0, "S.Splint the fractured bone|"},
        {"frostbite", WOUND_FROST, 1, PART_FOOT, 0, 0, "W.Warm up the injured body part|"},
    };
    for (const auto& c : cases) {
        wound(c.kind, c.severity, c.part, 8, c.bleeding);
        // One bit for each treatment already done, at the position of its TREAT number; the
        // cleaned cut loses its cleaning row this way.
        Plr.wound_treatments[SLOT] = int32_t(c.done);
        QueuedKeys keys{KEY_ESC};
        const int before = Plr.total_minutes;
        treat_wound(-1, SLOT);
        EXPECT_EQ(offered(), c.rows) << c.what;
        EXPECT_EQ(Plr.total_minutes, before) << c.what << ": ESC takes no time";
    }
    // Nothing left to do, and no treatment for an ailment.
    wound(WOUND_CUT, 2, PART_HAND, 8);
    // With both treatments of a cut done no row is left, so the message comes without a menu and
    // no key is queued.
    Plr.wound_treatments[SLOT] = (1 << TREAT_CLEAN) | (1 << TREAT_DRESS);
    treat_wound(-1, SLOT);
    EXPECT_STREQ(last_message, ":Nothing more can be done for that wound now.");
    // Kind 10 is an ailment and not an injury, so it is turned away with a message of its own.
    wound(10, 2, PART_THORAX, 5);
    treat_wound(-1, SLOT);
    EXPECT_NE(std::string(last_message).find("There is no external treatment for"), std::string::npos) << last_message;
}

// The same cut is treated twice. Grade 3 costs 75 minutes and leaves the bleeding at 1; grade 4
// takes 30 and brings it to 0. Time passes in both, so a failure is not free.
TEST_F(WoundCare, StoppingABleedingTakesTimeByTheGradeAndAFumbleLeavesItBleeding) {
    requirement_check_off = 1;
    const struct {
        int override_grade;
        int minutes, bleeding_after;
    } cases[] = {{3, 75, 1}, {4, 30, 0}};
    for (const auto& c : cases) {
        wound(WOUND_CUT, 2, PART_HAND, 8, 1);
        roll_override = c.override_grade;
        QueuedKeys keys{'B'};
        const int before = Plr.total_minutes;
        treat_wound(-1, SLOT);
        EXPECT_EQ(Plr.total_minutes - before, c.minutes) << c.override_grade;
        EXPECT_EQ(Plr.wounds[PW_BLEEDING][SLOT], c.bleeding_after) << c.override_grade;
    }
    // Both messages are looked for in the whole log, as the success came last and the fumble's
    // words are no longer the latest.
    EXPECT_TRUE(said("Bleeding of the hand is now stopped.")) << log();
    EXPECT_TRUE(said("The hand still continues to bleed.")) << log();
}

// A good dressing sets the care to 5. A fumble on damage 10 gives 62 and opens the wound to a
// bleeding of 2; on damage 4 it gives 30 and no bleeding. Care is not cleared between the rows, so
// each value must replace the one before and not add to it.
TEST_F(WoundCare, ATreatmentSetsTheWoundsCareOrMakesItBleedAgain) {
    requirement_check_off = 1;
    const struct {
        const char* what;
        int override_grade, severity, damage;
        int care, bleeding;
        const char* told;
    } cases[] = {
        {"a deep cut dressed well", 4, 3, 10, 5, 0, "The deep cut in right hand is now healing well."},
        {"a fumbled dressing of a deep cut", 3, 3, 10, 62, 2, "to start bleeding."},
        {"the same of a small one", 3, 3, 4, 30, 0, "The deep cut in right hand is now getting worse."},
    };
    for (const auto& c : cases) {
        wound(WOUND_CUT, c.severity, PART_HAND, c.damage);
        Plr.wound_treatments[SLOT] = 0;
        // A treatment that starts a bleeding leaves its cause here, so it is zeroed for the next
        // row, which expects none.
        Plr.knockout_ref = 0;
        roll_override = c.override_grade;
        QueuedKeys keys{'D'};
        const int before = Plr.total_minutes;
        treat_wound(-1, SLOT);
        const int spent = Plr.total_minutes - before;
        EXPECT_GE(spent, 3) << c.what << ": the preparation, 3d6 minutes";
        EXPECT_LE(spent, 18) << c.what;
        EXPECT_EQ(Plr.wounds[PW_CARE][SLOT], c.care) << c.what;
        EXPECT_EQ(Plr.wounds[PW_BLEEDING][SLOT], c.bleeding) << c.what;
        // A fumbled dressing is marked as done as well, so it cannot simply be tried again from
        // the menu.
        EXPECT_EQ(Plr.wound_treatments[SLOT], 1 << TREAT_DRESS) << c.what;
        EXPECT_NE(std::string(last_message).find(c.told), std::string::npos) << c.what << ": " << last_message;
        EXPECT_EQ(Plr.knockout_ref, c.bleeding ? CAUSE_TREATMENT : 0) << c.what;
    }
}

TEST_F(WoundCare, AStrongHerbMakesTheDressingCertainAndItsMaterialsAreUsed) {
    ObjectRecord bandage = work_fixture::item(2, 119, "Bandage");
    ObjectRecord herb = work_fixture::item(7, 436, "Healing blend");
    // Both bits are needed for the case: a herb that helps wounds, and a strong one.
    herb.effect_raw = BIT_VULNERARY | BIT_STRONG;
    herb.weight = 0.5f;
    carry(bandage);
    carry(herb);
    // Stands in for the player's choice of materials and takes the first item that fits. The check
    // for materials stays on here, so bandage and herb must really be in the pack.
    required_item_selector = take_first_fitting;
    wound(WOUND_CUT, 3, PART_HAND, 10);
    roll_override = 3;  // every roll a fumble: only the herb's certainty helps
    QueuedKeys keys{'D', KEY_SPACE};
    treat_wound(-1, SLOT);
    // 5 is the care a good roll gave in the table above, reached here although the forced grade is
    // 3.
    EXPECT_EQ(Plr.wounds[PW_CARE][SLOT], 5) << log();
    EXPECT_EQ(uint32_t(Plr.wound_herb_care[SLOT]), BIT_VULNERARY | BIT_STRONG);
    EXPECT_EQ(carried_count("Bandage"), 0);
}

TEST_F(WoundCare, ABrokenOffTreatmentPutsTheMaterialsBack) {
    carry(work_fixture::item(2, 119, "Bandage"));
    ObjectRecord herb = work_fixture::item(7, 436, "Yarrow");
    herb.weight = 0.5f;
    carry(herb);
    required_item_selector = take_first_fitting;
    wound(WOUND_CUT, 3, PART_HAND, 10);
    // A lambda that captures nothing can still use a static counter; it is set to 0 apart from its
    // definition so that a repeated run starts afresh.
    static int polls;
    polls = 0;
    // ESC comes on the second poll, so the treatment has begun before it is broken off; the next
    // seam answers yes to the question.
    spend_time_seams.poll_key = [] { return ++polls == 2 ? int(KEY_ESC) : 0; };
    spend_time_seams.ask_yes_no = [](const char*) { return 1; };
    QueuedKeys keys{'D', KEY_SPACE};
    treat_wound(-1, SLOT);
    // The bandage is back in the pack, and the wound shows neither care nor a treatment done, so
    // the dressing can be offered again.
    EXPECT_EQ(carried_count("Bandage"), 1) << log();
    EXPECT_EQ(Plr.wounds[PW_CARE][SLOT], 0);
    EXPECT_EQ(Plr.wound_treatments[SLOT], 0);
}

TEST_F(WoundCare, TheInjuriesScreenListsTheWoundsAndSaysWhenThereAreNone) {
    ScreenSession screen;
    // No wounds: the words in grey, the list kept for the encyclopedia.
    {
        QueuedKeys keys{KEY_ESC};
        EXPECT_EQ(injuries_screen(), -1);
    }
    // The list was drawn before ESC put the screen back: draw it again.
    fill_canvas_rect(0, 0, 800, 600, map_rgb(0, 0, 0));
    draw_injury_list();
    bool grey = false;
    // Looks at columns 63 to 230 and rows 52 to 62, and stops at the first grey pixel. The canvas
    // was painted black just before, so the grey can only come from the list.
    for (int y = 52; y < 63 && !grey; ++y)
        for (int x = 63; x < 63 + 8 * 21 && !grey; ++x) grey = get_pixel(x, y) == map_rgb(171, 171, 171);
    EXPECT_TRUE(grey);
    EXPECT_EQ(file_size(folder.file("MENULIST.SAV")), MENU_LIST_FILE_SIZE);
    // Two wounds: the second row's key chooses its slot.
    wound(WOUND_CUT, 2, PART_HAND, 8, 1);
    // Written by hand because the helper fills only slot 3. The rows on the screen are lettered
    // without gaps, so B is slot 7 and not slot 1.
    Plr.wounds[PW_KIND][7] = WOUND_BLUNT;
    Plr.wounds[PW_SEVERITY][7] = 1;
    Plr.wounds[PW_PART][7] = PART_THIGH;
    Plr.wounds[PW_DAMAGE][7] = 3;
    {
        QueuedKeys keys{'B'};
        EXPECT_EQ(injuries_screen(), 7);
    }
    // Drawing the list leaves the game's random numbers where they were.
    const uint64_t state = random_state_now();
    draw_injury_list();
    EXPECT_EQ(random_state_now(), state);
}

// The activity of the wounds, as F7 for the player's own: the wound chosen
// on the injuries screen is treated, the others are left as they were; ESC
// on the screen treats nothing.
TEST_F(WoundCare, TheWoundsActivityTreatsTheWoundChosenOnTheInjuriesScreen) {
    ScreenSession screen;
    requirement_check_off = 1;
    roll_override = 4;
    // The first key picks the row on the injuries screen, the second the treatment in the menu
    // that follows. A means the first wound in one and compressing in the other.
    const struct {
        const char* what;
        std::vector<int> keys;
        int32_t frost_done, bruise_done;
    } cases[] = {
        {"the first row, warmed", {'A', 'W'}, 1 << TREAT_WARM, 0},
        {"the second row, compressed", {'B', 'A'}, 0, 1 << TREAT_COMPRESS},
        {"ESC on the screen", {KEY_ESC}, 0, 0},
    };
    for (const auto& c : cases) {
        // Both wounds are written anew for each case, with care and treatments cleared, since the
        // case before has changed one of them.
        wound(WOUND_FROST, 1, PART_FOOT, 4);
        Plr.wounds[PW_CARE][SLOT] = 0;
        Plr.wound_treatments[SLOT] = 0;
        Plr.wounds[PW_KIND][7] = WOUND_BLUNT;
        Plr.wounds[PW_SEVERITY][7] = 1;
        Plr.wounds[PW_PART][7] = PART_THIGH;
        Plr.wounds[PW_DAMAGE][7] = 3;
        Plr.wounds[PW_CARE][7] = 0;
        Plr.wound_treatments[7] = 0;
        QueuedKeys keys;
        for (int k : c.keys) keys.add({k});
        perform_activity(453, 0, "");
        EXPECT_EQ(Plr.wound_treatments[SLOT], c.frost_done) << c.what;
        EXPECT_EQ(Plr.wound_treatments[7], c.bruise_done) << c.what;
        // Care must appear on the treated wound and stay 0 on the other, which shows that the
        // chosen row led to the right slot.
        EXPECT_EQ(Plr.wounds[PW_CARE][SLOT] != 0, c.frost_done != 0) << c.what;
        EXPECT_EQ(Plr.wounds[PW_CARE][7] != 0, c.bruise_done != 0) << c.what;
    }
}

}  // namespace
