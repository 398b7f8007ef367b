// What rites ask of the place and of what the player wears: the bear skull
// in its pine and the ritual garments.
#include <gtest/gtest.h>

#include <cstring>

#include "base/files.h"
#include "base/platform.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/ritual_performance.h"

namespace {

// The skull cases place their pine and skull on this one square, and also ask about its neighbour
// at X + 1.
constexpr int X = 100, Y = 100;

// Runs the garment and skull checks against real stores. Each test starts with an empty object
// store, an empty map table, flat terrain and a zeroed player, puts in the few items it needs, and
// hands back the player record as it was found.
class RitualGarments : public ::testing::Test {
protected:
    // Copied while the fixture is being constructed, which is before SetUp zeroes Plr, so TearDown
    // has the untouched record to put back.
    PlayerRecord kept = Plr;
    void SetUp() override {
        reset_object_store();
        reset_map_object_table();
        // Gives the whole map one value that is not the 18 the skull test uses for pine, so only a
        // square set by a test can count as one.
        std::memset(terrain_layer, 250, MAP_CELLS);
        std::memset(&Plr, 0, sizeof Plr);
        // A fixed seed makes the draws behind the mittens test the same on each run.
        seed_random(5);
    }
    void TearDown() override {
        reset_object_store();
        reset_map_object_table();
        Plr = kept;
    }
    // Stores a new object and returns its store id, which goes either into a pack slot or onto the
    // map. Kind 416 makes a valuable and other kinds make armour. The garment number is kept in
    // MAGIC, and source in extra_value, where the bear skull (605) differs from the elk skull
    // (603).
    static int item(const char* name, int kind, int garment, bool worn, uint32_t material = 0, int source = 0) {
        ObjectRecord r{};
        r.item_class = kind == 416 ? ITEM_VALUABLE : ITEM_ARMOUR;
        copy_text(r.name, sizeof r.name, name);
        r.kind = kind;
        r.MAGIC = uint8_t(garment);
        r.state_bits = worn ? OBJ_WORN : 0;
        r.material = material;
        r.extra_value = source;
        return obj_store_new(r);
    }
    // Overwrites the slot with a single unit. The id has to come from the object store, as item()
    // returns it.
    static void carry(int slot, int id) {
        Plr.plr_inv_id[slot] = id;
        Plr.plr_inv_count[slot] = 1;
    }
};

TEST_F(RitualGarments, ABearsSkullHangsOnlyInAPine) {
    const int bear_skull = item("Bear skull", 416, 0, false, 0, 605);
    const int elk_skull = item("Elk skull", 416, 0, false, 0, 603);
    // A skull of 0 means that nothing is laid on the square, so the last case is a bare pine. The
    // second case fails on the tree alone and the third on the skull alone.
    struct Case {
        int terrain, skull, expect;
    } cases[] = {{18, bear_skull, 1}, {13, bear_skull, 0}, {18, elk_skull, 0}, {18, 0, 0}};
    for (const Case& c : cases) {
        // Without this the skull of the previous case would still lie on the square. The object
        // store is left as it is, so both skull ids stay valid through the loop.
        reset_map_object_table();
        set_terrain_at(X, Y, uint8_t(c.terrain));
        if (c.skull) {
            ASSERT_GE(put_object_on_map(MK_ITEM, X, Y, c.skull, 1), 0);
        }
        EXPECT_EQ(bear_skull_in_pine(X, Y), c.expect) << c.terrain << " " << c.skull;
        // Asked in each case, so a skull hanging in its pine at X must not be found from the next
        // square.
        EXPECT_EQ(bear_skull_in_pine(X + 1, Y), 0) << "the square beside";
    }
}

// Each requirement by what the player carries and wears; the first fitting
// item decides, other creatures wear none.
TEST_F(RitualGarments, WornOrCarriedByTheRequirement) {
    // The garment number is what the item carries and code is what the rite asks for: 16 against
    // 15 fails even when worn. With a bracketed requirement the item's name and material decide
    // instead, so a garment number of 0 can still fit. Wool passes either by the name "Woollen
    // mittens" or by MATERIAL_WOOL on plain "Mittens".
    struct Case {
        const char* name;
        int garment;
        bool worn;
        uint32_t material;
        int code;
        const char* requirement;
        int expect;
    } cases[] = {
        {"Hare charm", 17, false, 0, 17, "", 1},                          // code 17 counts carried
        {"Bear fur cap", 16, false, 0, 16, "", 0},                        // other codes only worn
        {"Bear fur cap", 16, true, 0, 16, "", 1},
        {"Bear fur cap", 16, true, 0, 15, "", 0},
        {"Leather shirt", 0, true, 0, 0, "", 0},                          // code 0 is no garment
        {"Dog fur mittens", 0, true, MATERIAL_FUR, 2, "[dog fur mittens]", 1},
        {"Dog fur mittens", 0, false, MATERIAL_FUR, 2, "[dog fur mittens]", 0},
        {"Elk hide mittens", 0, true, MATERIAL_LEATHER, 2, "[dog fur mittens]", 0},
        {"Woollen mittens", 0, true, 0, 0, "[haresnare mittens]", 1},
        {"Mittens", 0, true, MATERIAL_WOOL, 0, "[haresnare mittens]", 1},
        {"Woollen mittens", 0, false, 0, 0, "[haresnare mittens]", 0},
    };
    for (const Case& c : cases) {
        // Clearing the ids is enough to empty the pack between cases; otherwise an item from an
        // earlier case could answer for the current one.
        std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
        // Slots 0 to 2 stay empty, so the search has to go past empty slots to reach the item.
        carry(3, item(c.name, 300, c.garment, c.worn, c.material));
        EXPECT_EQ(plr_has_ritual_garment(-1, c.code, c.requirement), c.expect) << c.name << " " << c.requirement;
        // Index -1 is the player. Creature 5 gets 0 even in the cases where the player's own items
        // would fit.
        EXPECT_EQ(plr_has_ritual_garment(5, c.code, c.requirement), 0) << "a creature";
    }
    std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
    EXPECT_EQ(plr_has_ritual_garment(-1, 17, "[haresnare mittens]"), 0) << "nothing carried";
}

// Other worn mittens do for the hare snares about one time in five.
TEST_F(RitualGarments, OtherMittensDoForTheHareSnaresNowAndThen) {
    // Leather by name and by material, so these mittens never fit as wool and a yes can only come
    // from the random draw.
    carry(0, item("Elk hide mittens", 300, 0, true, MATERIAL_LEATHER));
    int yes = 0;
    // The result is 0 or 1, so the sum counts the yes answers. One in five of 5000 is 1000, with a
    // standard deviation of about 28; the bounds at 850 and 1150 lie more than five deviations
    // away.
    for (int i = 0; i < 5000; ++i) yes += plr_has_ritual_garment(-1, 0, "[haresnare mittens]");
    EXPECT_GT(yes, 850);
    EXPECT_LT(yes, 1150);
}

// Needs only a zeroed player record, because occasions, standings, remembered offerings and skills
// all live in Plr.
class Rites : public ::testing::Test {
protected:
    PlayerRecord kept = Plr;
    void SetUp() override { std::memset(&Plr, 0, sizeof Plr); }
    void TearDown() override { Plr = kept; }
};

TEST_F(Rites, TitlesAndDescriptionsOfTheScreensRites) {
    // The second argument picks the text: 0 for the title, 1 for the description. Ids without a
    // text, negative ones included, give an empty string rather than a null pointer.
    EXPECT_STREQ(rite_title(2, 0), "GENERAL SACRIFICE");
    EXPECT_STREQ(rite_title(16, 1), "Used to ask protection so that nothing bad will happen while you sleep.");
    EXPECT_STREQ(rite_title(4, 0), "") << "the sleeping place has no title";
    EXPECT_STREQ(rite_title(42, 1), "");
    EXPECT_STREQ(rite_title(-1, 0), "");
}

// Whether a performance counted, what it gives the standings and the
// counter, by rite and by which standings it touches.
TEST_F(Rites, APerformanceCountsOnlyOnItsOccasion) {
    // Kind chooses which standings gain: 0 gives 2 to both forest and water, 1 gives 1 to the
    // forest only, 2 gives 1 to the water only. The result and the counter are separate: the
    // sleeping place repeated at 200 returns true yet leaves the counter at 0.
    struct Case {
        int id, kind, occasion_before;
        bool result;
        int forest, water, counter, occasion_after;
    } cases[] = {
        {0, 0, 0, true, 2, 2, 1, 0},        // the plain act always counts
        {0, 1, 0, true, 1, 0, 1, 0},
        {0, 2, 0, true, 0, 1, 1, 0},
        {4, 1, 0, true, 0, 0, 1, 200},      // the sleeping place, once for good
        {4, 1, 200, true, 0, 0, 0, 200},    // again: nothing counts, yet not meaningless
        {6, 0, 0, false, 0, 0, 0, 0},       // no occasion
        {6, 0, 3, true, 0, 0, 1, 3},        // a pending occasion below 5: counted, no gain
        {6, 0, 7, true, 2, 2, 1, 0},        // 5 or more: gain, the occasion ends
        {6, 0, 200, false, 0, 0, 0, 200},   // done for good is no occasion
        {150, 0, 0, false, 0, 0, 0, 0},     // ids over 99 have none
    };
    for (const Case& c : cases) {
        std::memset(&Plr, 0, sizeof Plr);
        // Rite 150 has no occasion entry, so nothing is written for it here and nothing is
        // compared below.
        if (c.id < 100) Plr.rite_occasion[c.id] = uint8_t(c.occasion_before);
        // The call both answers and changes Plr, so the checks after it read its effects. It takes
        // kind before id, the reverse of the table's order.
        EXPECT_EQ(rite_meaningful(c.kind, c.id), c.result) << c.id << "/" << c.kind << "/" << c.occasion_before;
        EXPECT_EQ(Plr.Methaltij, c.forest) << c.id;
        EXPECT_EQ(Plr.Vesjhaltij, c.water) << c.id;
        EXPECT_EQ(Plr.supercounter, c.counter) << c.id;
        if (c.id < 100) {
            EXPECT_EQ(Plr.rite_occasion[c.id], c.occasion_after) << c.id;
        }
    }
}

// The general sacrifice answers the first pending occasion and counts as one
// of its own.
TEST_F(Rites, TheGeneralSacrificeAnswersTheFirstPendingOccasion) {
    // Slot 1 comes first but its 200 means done for good, so it is passed over and slot 7 is the
    // first pending one. Slot 9 shows that a single sacrifice settles a single occasion.
    Plr.rite_occasion[1] = 200;
    Plr.rite_occasion[7] = 3;
    Plr.rite_occasion[9] = 3;
    EXPECT_TRUE(rite_meaningful(0, 2));
    EXPECT_EQ(Plr.rite_occasion[7], 0);
    EXPECT_EQ(Plr.rite_occasion[9], 3);
    EXPECT_EQ(Plr.rite_occasion[1], 200);
    EXPECT_EQ(Plr.rite_occasion[2], 0);
    // The full gain of 2 comes although the occasion stood at 3, a value at which a rite performed
    // for itself, like rite 6 in the table above, gains nothing.
    EXPECT_EQ(Plr.Methaltij, 2);
    EXPECT_EQ(Plr.supercounter, 1);
}

TEST_F(Rites, RecentOfferingsAndTheSleepingPlacesEntries) {
    // The used entries have empty ones between them, so a lookup must not stop at the first zero.
    // The two entries of 200 show that clearing removes each copy, not just the first.
    Plr.recent_offerings[0] = 2;
    Plr.recent_offerings[3] = 200;
    Plr.recent_offerings[9] = 200;
    EXPECT_TRUE(is_recent_offering(2));
    EXPECT_TRUE(is_recent_offering(200));
    EXPECT_FALSE(is_recent_offering(0)) << "an empty entry is no offering";
    clear_offering_200();
    EXPECT_FALSE(is_recent_offering(200));
    EXPECT_TRUE(is_recent_offering(2));
}

TEST_F(Rites, TheHuntingIncantationBoostsTrackingForFourHours) {
    // The boost is 30 but never lifts the level past 95: 65 gets all 30, 66 gets 29, 95 gets 0,
    // and 96 is left alone instead of being lowered. A boost already running (10) blocks a second
    // one.
    struct Case {
        int level, boost_before, level_after, boost;
    } cases[] = {{50, 0, 80, 30}, {65, 0, 95, 30}, {66, 0, 95, 29}, {70, 0, 95, 25}, {95, 0, 95, 0},
                 {96, 0, 96, 0}, {50, 10, 50, 10}};
    for (const Case& c : cases) {
        std::memset(&Plr, 0, sizeof Plr);
        // The skill is found by its name, so it may sit in any slot; slot 4 is used here and slot
        // 0 in the performance tests.
        copy_text(Plr.skill_name[4], sizeof Plr.skill_name[4], "TRACKING");
        Plr.skill_level[4] = uint8_t(c.level);
        Plr.skill_boost[4] = uint8_t(c.boost_before);
        plr_boost_tracking();
        EXPECT_EQ(Plr.skill_level[4], c.level_after) << c.level;
        EXPECT_EQ(Plr.skill_boost[4], c.boost) << c.level;
        // The timer is in minutes, 240 for four hours. It starts only when this call really gave a
        // boost, so it stays 0 at level 95 and when an older boost was running.
        EXPECT_EQ(Plr.skill_boost_timer[4], c.boost_before == 0 && c.boost ? 240 : 0) << c.level;
    }
    std::memset(&Plr, 0, sizeof Plr);
    plr_boost_tracking();  // no TRACKING skill: nothing
    EXPECT_EQ(Plr.skill_boost[0], 0);
}

}  // namespace

// ------------------------------------------------------------ performing

#include "body/wounds.h"
#include "creatures/creature_files.h"
#include "game/screen_hooks.h"
#include "maps/map_view.h"
#include "objects/track_index.h"
#include "society/game_course.h"
#include "society/rituals.h"
#include "society/spirits.h"
#include "support/key_script.h"
#include "support/screen_session.h"
#include "ui/input.h"
#include "work/tracks.h"
#include "work/work_fixture.h"

namespace {

using work_fixture::PX;
using work_fixture::PY;

// The player on open ground at 8 o'clock, a screen to show the ritual
// files on, and the course waiting for rites (event 11) so that each one
// counted shows in course_counter.
struct RitePerformance : work_fixture::TimedWork {
    ScreenSession screen;
    // The course counter is a global outside the player record, so it has to be saved and restored
    // on its own.
    int32_t kept_counter = course_counter;
    void SetUp() override {
        // The base is set up first, and the values below are then laid over what it prepared.
        TimedWork::SetUp();
        seed_random(3);
        copy_text(Plr.skill_name[0], sizeof Plr.skill_name[0], "TRACKING");
        Plr.skill_level[0] = 50;
        Plr.course_event = 11;
        // Far above the handful of counts a test makes, so the target is not reached while
        // course_counter is being compared.
        Plr.course_target = 1000;
        course_counter = 0;
    }
    void TearDown() override {
        course_counter = kept_counter;
        TimedWork::TearDown();
    }
    // The mood of the spirits at the player's own square, a different figure from the standing in
    // Plr.Methaltij. Tests read it first and compare differences, so they don't depend on the
    // starting mood.
    int forest() const { return spirit_mood(PX, PY, 702); }
    // A track of the creature kind and identity on (x, PY).
    static int lay_track(int x, int kind, uint32_t sotu, int32_t minute, uint8_t subkind = 0) {
        // For a track, expire_minute carries the creature's identity, not a time; time_stamp holds
        // when it was made. insert_map_object takes the row from map_object_staging, so the
        // staging row must be filled before the call.
        MapObject t{};
        t.x = uint16_t(x);
        t.y = PY;
        t.TYPE = MK_TRACK;
        t.DATA = kind;
        t.amount = 1;
        t.expire_minute = sotu;
        t.time_stamp = minute;
        t.subkind = subkind;
        map_object_staging = t;
        return insert_map_object(-1);
    }
    int water() const { return spirit_mood(PX, PY, 701); }
    // Puts three units in the pack, so one offering leaves two. A spoilage of 255 is used for the
    // spoiled offering.
    int food(int kind, const char* name, int spoilage = 10) {
        ObjectRecord r = work_fixture::item(ITEM_FOOD, kind, name);
        r.spoilage_days = uint8_t(spoilage);
        return carry(r, 3);
    }
};

TEST_F(RitePerformance, IncantationsTheirHoursAndWhatTheyGive) {
    // Too late for the hunting incantation: it is refused with a message, and neither the clock
    // nor the standing moves.
    Plr.hour = 9;
    QueuedKeys keys{' ', ' ', ' ', ' '};
    EXPECT_EQ(perform_incantation(6), 0);
    EXPECT_TRUE(said("This incantation must be performed early in the morning."));
    EXPECT_EQ(Plr.Methaltij, 0);
    EXPECT_EQ(Plr.total_minutes, work_fixture::NOW);

    Plr.hour = 4;
    EXPECT_EQ(perform_incantation(6), 1);
    EXPECT_EQ(Plr.total_minutes, work_fixture::NOW + 15);
    // Speaking costs standing. This one takes 3 from the forest, the next takes 4 from each side
    // (-7 and -4), and the last takes 4 more from the water (-8).
    EXPECT_EQ(Plr.Methaltij, -3);
    EXPECT_EQ(Plr.supercounter, 1);
    EXPECT_EQ(Plr.skill_level[0], 80) << "the hunting boost";
    EXPECT_EQ(course_counter, 1);

    // Two entries far apart, to show that the incantation stops all the bleeding and not just one
    // wound.
    Plr.wounds[PW_BLEEDING][3] = 4;
    Plr.wounds[PW_BLEEDING][19] = 1;
    EXPECT_EQ(perform_incantation(10), 1);
    EXPECT_EQ(Plr.wounds[PW_BLEEDING][3] + Plr.wounds[PW_BLEEDING][19], 0);
    EXPECT_EQ(Plr.Methaltij, -7);
    EXPECT_EQ(Plr.Vesjhaltij, -4);

    EXPECT_EQ(perform_incantation(16), 1);
    // The hunting incantation took 15 of these 30 minutes; the two after it took the other 15
    // together.
    EXPECT_EQ(Plr.total_minutes, work_fixture::NOW + 30);
    EXPECT_EQ(Plr.Vesjhaltij, -8);
    // Three performances counted; the refused one at 9 o'clock added nothing.
    EXPECT_EQ(course_counter, 3);
}

TEST_F(RitePerformance, TheTrapRiteNeedsASetTrap) {
    QueuedKeys keys{' '};
    // Stands in for the player pointing at a square: it sets the global target to the square
    // beside him and returns at once.
    screen_hooks.choose_target_location = [](int, const char*) {
        target_x = PX + 1;
        target_y = PY;
        return 250;
    };
    EXPECT_EQ(perform_incantation(42), 0);
    EXPECT_TRUE(said("You must have a trap set before you can do this ritual!"));
    const int trap = put_object_on_map(MK_TRAP, PX + 1, PY, 392, 1);
    EXPECT_EQ(perform_incantation(42), 1);
    // The trap was set with an amount of 1, and the rite raises it to 3. The standing of -3 below
    // is the cost of one rite, so the refused attempt was free.
    EXPECT_EQ(Data[trap].amount, 3);
    EXPECT_EQ(Plr.Methaltij, -3);
}

TEST_F(RitePerformance, ARitualFileShowsAtMostFortyFiveLines) {
    QueuedKeys keys{' ', ' ', ' '};
    std::string sixty;
    for (int i = 0; i < 60; ++i) sixty += "A line of the rite.\n";
    folder.write("LONG.RIT", sixty);
    // The return value is the number of lines shown, cut off at 45 however long the file is. A
    // file that does not exist gives 0 instead of an error.
    EXPECT_EQ(show_ritual_file("LONG.RIT"), 45);
    EXPECT_EQ(show_ritual_file("HUNT.RIT"), 17);
    EXPECT_EQ(show_ritual_file("NONE.RIT"), 0);
}

// A sacrifice by what is offered: food pleases the forest, raw fish the
// waters; the same rite again while remembered moves nothing; a spoiled
// offering angers.
TEST_F(RitePerformance, SacrificesAndWhatTheSpiritsMakeOfThem) {
    const int start_forest = forest(), start_water = water();
    food(200, "Bread");
    // The key must be queued before the call that reads it. 'a' picks the first row, which is why
    // the pack is emptied before each new kind of food.
    QueuedKeys keys{'a'};
    EXPECT_EQ(sacrifice(2), 1);
    EXPECT_EQ(forest(), start_forest + 2);
    EXPECT_TRUE(said("You feel at ease."));
    EXPECT_EQ(Plr.plr_inv_count[0], 2) << "one unit offered";
    EXPECT_TRUE(is_recent_offering(2));

    keys.add({'a'});
    // Still returns 1, because the rite was performed; only the message and the unchanged mood
    // show that it had no effect.
    EXPECT_EQ(sacrifice(2), 1);
    EXPECT_TRUE(said("You feel a bit unsteady."));
    EXPECT_EQ(forest(), start_forest + 2);

    std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
    food(490, "Raw fish");
    keys.add({'a'});
    EXPECT_EQ(sacrifice(2), 1);
    EXPECT_EQ(water(), start_water + 2);
    // The fish offering is remembered as 8 although sacrifice(2) was called. That is why the 2
    // remembered from the bread does not stop it from pleasing the water.
    EXPECT_TRUE(is_recent_offering(8));

    std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
    food(200, "Old bread", 255);
    keys.add({'a'});
    EXPECT_EQ(sacrifice(0), 1);
    EXPECT_TRUE(said("You feel foolish."));
    // One less than the + 2 reached with the bread: the spoiled offering costs the forest's mood
    // 1.
    EXPECT_EQ(forest(), start_forest + 1);

    // The eleventh offering counts for the course but is not remembered
    // (the spoiled one pleases no spirit: only the rite counts).
    for (int i = 0; i < 10; ++i) Plr.recent_offerings[i] = 100 + i;
    const int counted = course_counter;
    keys.add({'a'});
    EXPECT_EQ(sacrifice(0), 1);
    EXPECT_EQ(course_counter, counted + 1);
    EXPECT_FALSE(is_recent_offering(0));

    // Comes last because sacrifices are refused from here on. No key is added, as the refusal
    // comes before anything is chosen.
    copy_text(Plr.map_name, "BIGMAP");
    EXPECT_EQ(sacrifice(2), 0);
    EXPECT_TRUE(said("Sacrifices are not be performed on the wilderness map!"));
}

TEST_F(RitePerformance, TheVersesOfTheSpells) {
    Plr.wounds[PW_BLEEDING][0] = 5;
    // Speaking tires by 10, so 50 becomes 60. From 85 it would reach 95, past the limit of 90, and
    // then nothing is added at all; the value is not raised to 90.
    Plr.fatigue = 50.0f;
    speak_incantation(180);
    EXPECT_TRUE(said("\"Stop blood, still, blood"));
    EXPECT_TRUE(said("Like a grass in the moss.\""));
    EXPECT_EQ(Plr.wounds[PW_BLEEDING][0], 0);
    EXPECT_FLOAT_EQ(Plr.fatigue, 60.0f);
    Plr.fatigue = 85.0f;
    speak_incantation(180);
    EXPECT_FLOAT_EQ(Plr.fatigue, 85.0f) << "not past 90";

    const int start = forest();
    speak_incantation(200);
    speak_incantation(200);
    // The first greeting gives 3 and is remembered as offering 200, so the second gives nothing.
    EXPECT_EQ(forest(), start + 3) << "the place is greeted once";
    EXPECT_TRUE(is_recent_offering(200));
    clear_offering_200();
    EXPECT_FALSE(is_recent_offering(200));

    speak_incantation(192);
    EXPECT_TRUE(said("Conditions to speak the verses of this incantation now are not quite right here."));
}

TEST_F(RitePerformance, TheSleepingPlaceFromTheKnownRituals) {
    // The row in rite_list sets the letter: row 0 is 'a', here the sleeping place, and row 1 is
    // 'b', the blocked general sacrifice.
    Plr.rite_list[0] = 4;
    Plr.rite_list[1] = 2;
    Plr.rite_blocked[1] = 1;
    // The blocked row is passed over; the sleeping place is chosen, its
    // file shown; then again, counted no more but never meaningless.
    QueuedKeys keys{'b', 'a', ' '};
    EXPECT_EQ(perform_known_ritual(), 1);
    EXPECT_EQ(Plr.rite_occasion[4], 200);
    EXPECT_EQ(Plr.supercounter, 1);
    EXPECT_EQ(Plr.total_minutes, work_fixture::NOW + 10);
    keys.add({'a', ' '});
    EXPECT_EQ(perform_known_ritual(), 1);
    EXPECT_EQ(Plr.supercounter, 1);
    EXPECT_FALSE(said("Doing this ritual feels meaningless."));
    // Leaving the list without choosing returns 0.
    keys.add({KEY_ESC});
    EXPECT_EQ(perform_known_ritual(), 0);
}

TEST_F(RitePerformance, AFeatherOnALynxsFirstTracks) {
    // Creature slot 3 is borrowed and put back by hand at the end. The checks are EXPECTs, which
    // carry on after a failure, so the restoring lines are still reached.
    CreatureRecord kept_lynx = Cre[3];
    std::memset(&Cre[3], 0, sizeof Cre[3]);
    Cre[3].cre_class = 10;
    Cre[3].kind = 608;
    Cre[3].sotu = 4321;
    CreSlotRefs[3] = 2003;
    put_object_on_map(MK_CREATURE, PX + 5, PY, CRE_REF_BASE + 3, 1);
    // Kind 608 and identity 4321 match the creature record above, which is how a track leads back
    // to its lynx.
    lay_track(PX + 1, 608, 4321, work_fixture::NOW, TRACK_FIRST_FLIGHT);
    ObjectRecord feather = work_fixture::item(ITEM_VALUABLE, 418, "Capercaillie feather");
    const int id = obj_store_new(feather);
    const int start = forest();
    const int lying = put_object_on_map(MK_ITEM, PX + 1, PY, id, 2);
    // The amount must be exactly 1; the same pile passes once it is reduced.
    EXPECT_EQ(lynx_feather_check(PX + 1, PY), 0) << "two feathers";
    Data[lying].amount = 1;
    EXPECT_EQ(lynx_feather_check(PX + 1, PY), 1);
    EXPECT_TRUE(Cre[3].cre_flags & 0x400);
    EXPECT_GE(Cre[3].fear_countdown, 64);
    EXPECT_EQ(forest(), start + 3);
    EXPECT_EQ(lynx_feather_check(PX + 1, PY), 0) << "burdened once";
    // The flag is cleared along with the subkind. Otherwise the 0x400 left by the first success
    // would cause the refusal, and the test would say nothing about the first flight.
    Data[track_row_at(PX + 1, PY)].subkind = 0;
    Cre[3].cre_flags = 0;
    EXPECT_EQ(lynx_feather_check(PX + 1, PY), 0) << "not the first flight";
    Cre[3] = kept_lynx;
    CreSlotRefs[3] = 0;
}

// Burning spruce twigs on the latest tracks of a creature the forest holds.
TEST_F(RitePerformance, TwigsBurntOnTheTracksOfAHeldCreature) {
    // All tracks share identity 777, the same number the held creature is given below.
    auto track = [](int x, int32_t minute) { return lay_track(x, 611, 777, minute); };
    track(PX + 1, work_fixture::NOW - 100);
    // The newest track so far, 30 minutes later than the one under the twigs, which is just within
    // the limit. The track added later at NOW - 69 makes it 31 and breaks it.
    track(PX + 2, work_fixture::NOW - 70);
    const int twigs = put_object_on_map(MK_ITEM, PX + 1, PY, obj_store_new(work_fixture::item(8, 0, "Spruce twig")), 5);
    // animal_release_check takes no arguments and looks at the global target square, so this must
    // point at the twigs first.
    target_x = PX + 1;
    target_y = PY;
    EXPECT_EQ(animal_release_check(), 0) << "nobody is held";
    // The held creature is tied to the tracks by its identity, not by place: it is put at 30, 30,
    // away from the trail.
    put_object_on_map(MK_HELD_CREATURE, 30, 30, 777, 1);
    const int counted = course_counter;
    EXPECT_EQ(animal_release_check(), 1) << "30 minutes before the newest";
    EXPECT_EQ(course_counter, counted + 1);
    track(PX + 3, work_fixture::NOW - 69);
    EXPECT_EQ(animal_release_check(), 0) << "31 minutes: the trail has gone on";
    free_map_object(twigs);
    EXPECT_EQ(animal_release_check(), 0) << "no twigs burn there";
}

}  // namespace
