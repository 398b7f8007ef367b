// The spirits' moods at their places, the standings, the mood words and
// feelings, the bear kill weighing on the forest, and when and where a
// spirit may appear.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/platform.h"
#include "base/stubs.h"
#include "console/console.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "creatures/creature_table.h"
#include "game/player.h"
#include "game/spend_time.h"
#include "game/turn_state.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/track_index.h"
#include "society/game_course.h"
#include "society/society_services.h"
#include "society/spirits.h"
#include "support/fixture_world.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "ui/message_line.h"

#include "village_ground.h"

namespace {

constexpr uint8_t ANT_HILL = 29;

class Spirits : public ::testing::Test {
protected:
    PlayerRecord kept = Plr;
    int kept_x = player_x, kept_y = player_y;
    void SetUp() override {
        init_terrain_types_for_date(6, 1);
        std::memset(terrain_layer, GROUND, MAP_CELLS);
        std::memset(stored_world_terrain, GROUND, MAP_CELLS);
        reset_creature_tables();
        reset_map_object_table();
        reset_game_course();
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.map_name, "ZOOMMAP");
        Plr.hour = 12;
        Plr.month = 6;
        Plr.days_played = 100;
        Plr.total_minutes = 100 * 1440;
        Plr.zoom_origin_x = 500;
        Plr.zoom_origin_y = 500;
        Plr.course_task = -1;
        player_x = 200;
        player_y = 200;
        messages_suppressed = true;
        skip_message_pauses = true;
        encounter_state = 0;
        seed_random(11);
    }
    void TearDown() override {
        reset_creature_tables();
        reset_map_object_table();
        reset_game_course();
        messages_suppressed = false;
        skip_message_pauses = false;
        encounter_state = 0;
        Plr = kept;
        player_x = kept_x;
        player_y = kept_y;
    }
    static int entries(int kind) {
        int n = 0;
        for (const MapObject& o : Data) n += o.TYPE == MK_SPIRIT && o.DATA == kind;
        return n;
    }
    // A person in the slot at (x, y).
    static void person(int slot, int x, int y) {
        std::memset(&Cre[slot], 0, sizeof(CreatureRecord));
        Cre[slot].cre_class = CRE_CLASS_HUMAN;
        Cre[slot].kind = 550;
        CreSlotRefs[slot] = 2000 + slot;
        put_object_on_map(MK_CREATURE, x, y, CRE_REF_BASE + slot, 1);
    }
};

TEST_F(Spirits, MoodsStayWithinTheirBoundsAndEveryChangeCounts) {
    struct Case {
        int start, change, after;
    } cases[] = {{0, 30, 30},   {95, 10, 100}, {-95, -10, 0}, {-100, -1, 0},
                 {-90, -10, -100}, {-100, 5, -95}, {10, -20, -10}};
    for (const Case& c : cases) {
        reset_map_object_table();
        Plr.supercounter = 0;
        write_spirit_entry(SPIRIT_KIND_FOREST, 210, 200, c.start, 0, 0, 0);
        EXPECT_EQ(spirit_mood_add(player_x, player_y, SPIRIT_KIND_FOREST, c.change), c.after) << c.start;
        MapObject e;
        ASSERT_GE(nearest_spirit_entry(SPIRIT_KIND_FOREST, e), 0);
        EXPECT_EQ(spirit_entry_mood(e), c.after) << c.start;
        EXPECT_EQ(e.x, 210) << "the nearest entry changes, no new one is made";
        EXPECT_EQ(entries(SPIRIT_KIND_FOREST), 1);
        EXPECT_EQ(Plr.supercounter, 1);
    }
    // Of two entries the nearer one (greater of the distances) moves.
    reset_map_object_table();
    write_spirit_entry(SPIRIT_KIND_FOREST, 230, 201, 5, 0, 0, 0);
    write_spirit_entry(SPIRIT_KIND_FOREST, 190, 215, 7, 0, 0, 0);
    EXPECT_EQ(spirit_mood_add(player_x, player_y, SPIRIT_KIND_FOREST, 1), 8);
    // None there: one is made where the deed was done.
    EXPECT_EQ(spirit_mood_add(205, 206, SPIRIT_KIND_WATER, -3), -3);
    MapObject e;
    ASSERT_GE(nearest_spirit_entry(SPIRIT_KIND_WATER, e), 0);
    EXPECT_EQ(e.x, 205);
    EXPECT_EQ(e.y, 206);
    EXPECT_EQ(Plr.Vesjhaltij, -3) << "the standing with the waters moves with the water spirit";
    // The standing keeps the same bounds: pushed below -100 it starts
    // again at 0.
    Plr.Vesjhaltij = -95;
    spirit_mood_add(205, 206, SPIRIT_KIND_WATER, -10);
    EXPECT_EQ(Plr.Vesjhaltij, 0);
    Plr.Vesjhaltij = 95;
    spirit_mood_add(205, 206, SPIRIT_KIND_WATER, 10);
    EXPECT_EQ(Plr.Vesjhaltij, 100);
    EXPECT_EQ(Plr.Methaltij, 0) << "the forest standing is not moved by moods";
}

// A map's table comes in at one go (a load): its entries are found through
// the index of spirit rows made from it, and the one first in the table
// wins between two as near; a freed entry is no longer found.
TEST_F(Spirits, EntriesOfALoadedTableAreFoundAndTheFirstOfTwoAsNearWins) {
    auto plant = [](int row, int x, int mood) {
        MapObject& o = Data[row];
        std::memset(&o, 0, sizeof o);
        o.x = uint16_t(x);
        o.y = 200;
        o.TYPE = MK_SPIRIT;
        o.DATA = SPIRIT_KIND_FOREST;
        set_spirit_entry_mood(o, mood);
    };
    for (int i = 0; i < 400; ++i) Data[i].TYPE = MK_FREED;
    plant(300, 195, 4);  // as near as the one below, later in the table
    plant(120, 205, 9);
    rebuild_track_index();
    EXPECT_EQ(spirit_mood_add(player_x, player_y, SPIRIT_KIND_FOREST, 1), 10);
    EXPECT_EQ(spirit_entry_mood(Data[300]), 4);
    free_map_object(120);
    EXPECT_EQ(spirit_mood(player_x, player_y, SPIRIT_KIND_FOREST), 4);
    EXPECT_EQ(entries(SPIRIT_KIND_FOREST), 1) << "no entry is made while one is listed";
}

TEST_F(Spirits, OnTheWorldMapNoEntryChangesButTheCountersDo) {
    copy_text(Plr.map_name, "BIGMAP");
    Plr.supercounter = 4;
    EXPECT_EQ(spirit_mood_add(player_x, player_y, SPIRIT_KIND_WATER, 6), 6);
    EXPECT_EQ(entries(SPIRIT_KIND_WATER), 0);
    EXPECT_EQ(Plr.supercounter, 5);
    EXPECT_EQ(Plr.Vesjhaltij, 6);
    EXPECT_EQ(write_spirit_entry(SPIRIT_KIND_FOREST, 1, 1, 0, 0, 0, 0), -1);
}

TEST_F(Spirits, ARiseCountsForACourseThatAwaitsAPleasedSpirit) {
    struct Case {
        int kind, event, change;
        int done;
    } cases[] = {
        {SPIRIT_KIND_WATER, 11, 2, 1},  {SPIRIT_KIND_WATER, 11, -2, -1}, {SPIRIT_KIND_FOREST, 49, 3, 1},
        {SPIRIT_KIND_WATER, 49, 3, -1}, {SPIRIT_KIND_FOREST, 11, 1, 1},  {SPIRIT_KIND_FOREST, 12, 5, -1},
    };
    for (const Case& c : cases) {
        Plr.course_task = 3;
        Plr.course_event = c.event;
        Plr.course_target = 0;
        Plr.course_done = -1;
        Plr.course_done = 0;
        spirit_mood_add(player_x, player_y, c.kind, c.change);
        EXPECT_EQ(Plr.course_done, c.done == 1 ? 1 : 0) << c.kind << " " << c.event << " " << c.change;
    }
}

TEST_F(Spirits, MoodWordsWeighTheStandingInHalves) {
    struct Case {
        int kind, mood, standing;
        const char* word;
    } cases[] = {
        {SPIRIT_KIND_FOREST, 20, 40, "pleased"},       {SPIRIT_KIND_FOREST, 20, 80, "appreciative"},
        {SPIRIT_KIND_FOREST, 10, 0, "calm"},           {SPIRIT_KIND_FOREST, 11, 0, "gentle"},
        {SPIRIT_KIND_FOREST, 76, 0, "appreciative and friendly"},
        {SPIRIT_KIND_WATER, -11, 0, "upset"},          {SPIRIT_KIND_WATER, -20, -20, "angry"},
        {SPIRIT_KIND_WATER, -51, 0, "gloomy"},         {SPIRIT_KIND_WATER, -76, 0, "furious"},
        {SPIRIT_KIND_WATER, 0, 3, "calm"},             {SPIRIT_KIND_MAIDS, -90, 0, "flirty"},
    };
    for (const Case& c : cases) {
        reset_map_object_table();
        write_spirit_entry(c.kind, player_x, player_y, c.mood, 0, 0, 0);
        Plr.Methaltij = c.kind == SPIRIT_KIND_FOREST ? c.standing : 0;
        Plr.Vesjhaltij = c.kind == SPIRIT_KIND_WATER ? c.standing : 0;
        EXPECT_STREQ(spirit_mood_word(player_x, player_y, c.kind), c.word) << c.kind << " " << c.mood;
    }
}

// Two points a day from the second day on, never below -25: a forest
// angrier than that reads -25 while the kill weighs on it.
TEST_F(Spirits, ABearKillWeighsOnTheForestUntilItsSkullHangs) {
    struct Case {
        int mood, days, read;
    } cases[] = {{10, 1, 10},   {10, 2, 6},    {10, 10, -10}, {10, 20, -25},
                 {10, 31, -25}, {10, 90, -25}, {-40, 5, -25}, {-40, 1, -40}};
    for (const Case& c : cases) {
        reset_map_object_table();
        write_spirit_entry(SPIRIT_KIND_FOREST, player_x, player_y, c.mood, 0, 0, 0);
        Plr.plr_deed_flags = 0x08 | 0x10;
        Plr.bear_kill_day = uint16_t(Plr.days_played - c.days);
        EXPECT_EQ(spirit_mood(player_x, player_y, SPIRIT_KIND_FOREST), c.read) << c.days << " days";
        EXPECT_EQ(spirit_mood(player_x, player_y, SPIRIT_KIND_WATER), 0) << "only the forest minds";
        EXPECT_EQ(Plr.plr_deed_flags & 0x08, 0x08) << "only the skull's rite ends it";
        EXPECT_EQ(Plr.plr_deed_flags & 0x10, 0x10) << "other deeds stay";
    }
    // The skull in a pine ends it at once.
    reset_map_object_table();
    write_spirit_entry(SPIRIT_KIND_FOREST, player_x, player_y, 10, 0, 0, 0);
    Plr.plr_deed_flags = 0x08;
    Plr.bear_kill_day = uint16_t(Plr.days_played - 10);
    spirit_bear_rite_done();
    EXPECT_EQ(spirit_mood(player_x, player_y, SPIRIT_KIND_FOREST), 10);
}

TEST_F(Spirits, TheFeelingIsTheStrongerOfForestAndWaters) {
    PlayFolder folder;
    messages_suppressed = false;
    struct Case {
        int forest, water;
        const char* text;
    } cases[] = {
        {0, 0, "You feel at ease."},
        {6, 0, "You feel pleasant."},
        {21, 0, "You feel comfortable."},
        {36, 0, "You feel comfortable and safe."},
        {51, 0, "You feel unity with the forest around."},
        {-1, 0, "You feel a bit uneasy."},
        {-11, 0, "You feel scared."},
        {-21, 0, "You feel frightened."},
        {-36, 0, "The forest around looks frightening."},
        {-51, 0, "The forest around looks extremely hostile."},
        {0, 21, "You sense a soothing wind."},
        {5, 36, "You feel comfortable breeze on your face."},
        {0, 51, "You feel unity with the waters around."},
        {0, -21, "You feel an angry wind passing by."},
        {10, -36, "You feel strangely frightened about the waters around."},
        {0, -51, "The waters around feel extremely hostile to you."},
        {-30, 30, "You sense a soothing wind."},  // equal strength: the waters
    };
    for (const Case& c : cases) {
        reset_map_object_table();
        write_spirit_entry(SPIRIT_KIND_FOREST, player_x, player_y, c.forest, 0, 0, 0);
        if (c.water) write_spirit_entry(SPIRIT_KIND_WATER, player_x, player_y, c.water, 0, 0, 0);
        Plr.supercounter = 20;
        reset_last_message();
        spirit_feeling_report();
        EXPECT_NE(std::string(last_message).find(c.text), std::string::npos) << c.forest << "/" << c.water << ": "
                                                                              << last_message;
        EXPECT_EQ(Plr.supercounter, 0);
        EXPECT_EQ(entries(SPIRIT_KIND_WATER), 1) << "a water entry is made where none was";
    }
    // The standings count by halves: forest 10 + 60 / 2.
    reset_map_object_table();
    write_spirit_entry(SPIRIT_KIND_FOREST, player_x, player_y, 10, 0, 0, 0);
    Plr.Methaltij = 60;
    reset_last_message();
    spirit_feeling_report();
    EXPECT_NE(std::string(last_message).find("comfortable and safe"), std::string::npos) << last_message;
}

TEST_F(Spirits, StirringIsRememberedInMinutes) {
    EXPECT_EQ(minutes_since_stirred(SPIRIT_KIND_FOREST), 0);
    spirit_stir(player_x, player_y, SPIRIT_KIND_FOREST);
    EXPECT_EQ(minutes_since_stirred(SPIRIT_KIND_FOREST), 1) << "at least one minute";
    Plr.total_minutes += 100;
    EXPECT_EQ(minutes_since_stirred(SPIRIT_KIND_FOREST), 100);
    EXPECT_EQ(minutes_since_stirred(SPIRIT_KIND_WATER), 0);
    spirit_mark_appearance(player_x, player_y, SPIRIT_KIND_FOREST, 77);
    MapObject e;
    nearest_spirit_entry(SPIRIT_KIND_FOREST, e);
    EXPECT_EQ(spirit_entry_appear_day(e), 77);
    EXPECT_EQ(entries(SPIRIT_KIND_FOREST), 1);
}

// The forest spirit alone at night by an ant hill, stirred 100 minutes ago.
class ForestSpiritAppears : public Spirits {
protected:
    PlayFolder folder;
    bool made = false;
    void SetUp() override {
        // The creature file the spirit is written into.
        if (!made) make_fixture_world("TESTER");
        made = true;
        Spirits::SetUp();
        copy_text(Plr.name, "TESTER");
        Plr.hour = 2;
        terrain_layer[map_index(player_x + 2, player_y + 1)] = ANT_HILL;
        spirit_stir(player_x, player_y, SPIRIT_KIND_FOREST);
        Plr.total_minutes += 100;
        society_switch = 1;
    }
};

TEST_F(ForestSpiritAppears, AloneByAnAntHillAtNightItComesFourToEightSquaresAway) {
    int x = 0, y = 0;
    ASSERT_TRUE(find_apparition_place(SPIRIT_KIND_FOREST, &x, &y));
    const int d = std::max(std::abs(x - player_x), std::abs(y - player_y));
    EXPECT_GE(d, 4);
    EXPECT_LE(d, 8);
    messages_suppressed = false;
    reset_last_message();
    KeptGlobals kept{task_interrupt_request};
    task_interrupt_request = 0;
    hourly_spirits();
    EXPECT_NE(std::string(last_message).find("You feel strong presence of the spirits."), std::string::npos)
        << last_message;
    // A long task stops for the spirit as for any interruption: the player
    // is not told of an attack.
    EXPECT_EQ(task_interrupt_request, 2);  // "Your task is interrupted.", not 3, an attack
    int spirits = 0;
    for (const MapObject& o : Data) {
        if (o.TYPE != MK_CREATURE || o.DATA < CRE_REF_BASE) continue;
        const CreatureRecord& c = Cre[o.DATA - CRE_REF_BASE];
        if (c.kind == SPIRIT_KIND_FOREST) {
            ++spirits;
            EXPECT_EQ(std::max(std::abs(o.x - player_x), std::abs(o.y - player_y)), d);
        }
    }
    EXPECT_EQ(spirits, 1);
    MapObject e;
    nearest_spirit_entry(SPIRIT_KIND_FOREST, e);
    EXPECT_EQ(spirit_entry_appear_day(e), Plr.days_played);
}

// Only the forest maids wait for the player to wake: the forest spirit,
// stirred by a sacrifice at the ant hill, comes to one who has fallen
// asleep there waiting for it.
TEST_F(ForestSpiritAppears, ItComesToOneAsleepByTheAntHillToo) {
    KeptGlobals kept{task_interrupt_request};
    plr_asleep = 1;
    hourly_spirits();
    int spirits = 0;
    for (const MapObject& o : Data)
        spirits += o.TYPE == MK_CREATURE && o.DATA >= CRE_REF_BASE && Cre[o.DATA - CRE_REF_BASE].kind == 702;
    EXPECT_EQ(spirits, 1);
}

TEST_F(ForestSpiritAppears, NotWithCompanyNotTooSoonNotByDayNotWithoutTheAntHill) {
    struct Case {
        const char* what;
        void (*set)();
    } cases[] = {
        {"a second human within 30", [] { person(4, player_x + 25, player_y - 3); }},
        {"an appearance two days ago",
         [] { spirit_mark_appearance(player_x, player_y, SPIRIT_KIND_FOREST, Plr.days_played - 2); }},
        {"by day", [] { Plr.hour = 12; }},
        {"no ant hill within 3", [] { terrain_layer[map_index(player_x + 2, player_y + 1)] = GROUND; }},
        {"on the world map", [] { copy_text(Plr.map_name, "BIGMAP"); }},
        {"a settlement near", [] { stored_world_terrain[map_index(plr_world_x() + 3, plr_world_y())] = 210; }},
    };
    for (const Case& c : cases) {
        SetUp();
        c.set();
        int x = 0, y = 0;
        EXPECT_FALSE(find_apparition_place(SPIRIT_KIND_FOREST, &x, &y)) << c.what;
        hourly_spirits();
        int spirits = 0;
        for (const MapObject& o : Data)
            spirits += o.TYPE == MK_CREATURE && o.DATA >= CRE_REF_BASE && Cre[o.DATA - CRE_REF_BASE].kind == 702;
        EXPECT_EQ(spirits, 0) << c.what;
        TearDown();
    }
    // A person further than 30 squares is no company.
    SetUp();
    person(4, player_x + 31, player_y);
    int x = 0, y = 0;
    EXPECT_TRUE(find_apparition_place(SPIRIT_KIND_FOREST, &x, &y));
}

TEST_F(Spirits, AtNightAloneInTheWildTheMoodIsFeltOnTheNextPass) {
    PlayFolder folder;
    society_switch = 1;
    struct Case {
        int hour, counter;
        bool asked;
    } cases[] = {{23, 16, true}, {4, 16, true}, {5, 16, false}, {22, 16, false}, {2, 15, false}};
    for (const Case& c : cases) {
        encounter_state = 0;
        Plr.hour = uint8_t(c.hour);
        Plr.supercounter = c.counter;
        hourly_spirits();
        EXPECT_EQ(encounter_state, c.asked ? 3 : 0) << c.hour << " " << c.counter;
        spirit_mood_message();
        EXPECT_EQ(Plr.supercounter, c.asked ? 0 : c.counter);
    }
    // Switched off by the console: nothing.
    society_switch = 0;
    encounter_state = 0;
    Plr.hour = 23;
    Plr.supercounter = 40;
    hourly_spirits();
    EXPECT_EQ(encounter_state, 0);
    society_switch = 1;
}

}  // namespace

// The spirit flags the item routines set are the deeds the spirits read: a
// bear skull taken down from its pine brings the kill's weight back, hung
// again it ends it; other deeds are left alone.
TEST_F(Spirits, TheSkullsFlagIsTheBearKillTheForestWeighs) {
    write_spirit_entry(SPIRIT_KIND_FOREST, player_x, player_y, 10, 0, 0, 0);
    Plr.plr_deed_flags = 0x10;
    Plr.bear_kill_day = uint16_t(Plr.days_played - 10);
    set_plr_spirit_flag(SPIRIT_FLAG_BEAR_KILL, 1);
    EXPECT_EQ(plr_spirit_flag(SPIRIT_FLAG_BEAR_KILL), 1);
    EXPECT_EQ(spirit_mood(player_x, player_y, SPIRIT_KIND_FOREST), -10);
    set_plr_spirit_flag(SPIRIT_FLAG_BEAR_KILL, 0);
    EXPECT_EQ(plr_spirit_flag(SPIRIT_FLAG_BEAR_KILL), 0);
    EXPECT_EQ(spirit_mood(player_x, player_y, SPIRIT_KIND_FOREST), 10);
    EXPECT_EQ(Plr.plr_deed_flags, 0x10) << "the forest spirit met stays";
}

// A water offering's day is the one its time ends in; each offering waits
// for one gift again and the course counts it.
TEST_F(Spirits, AWaterOfferingLastsIntoTheDayItsTimeEnds) {
    struct Case {
        int hour, minutes, day_after;
    } cases[] = {{12, 360, 0}, {17, 360, 0}, {18, 360, 1}, {23, 360, 1}, {0, 3000, 2}, {10, -5, 0}};
    for (const Case& c : cases) {
        Plr.hour = uint8_t(c.hour);
        Plr.minute = 30;
        Plr.plr_deed_flags = SPIRIT_FLAG_WATER_GIFT | 0x04;
        start_water_offering(c.minutes);
        EXPECT_EQ(water_offering_day, Plr.days_played + c.day_after) << c.hour << "h + " << c.minutes;
        EXPECT_EQ(plr_spirit_flag(SPIRIT_FLAG_WATER_GIFT), 0);
        EXPECT_EQ(Plr.plr_deed_flags, 0x04);
    }
    water_offering_day = 0;
}

// The information sheet tells how the spirit of the creature's kind feels
// about the player here; other kinds get no line.
TEST_F(Spirits, ASpiritsSheetLineIsItsMood) {
    write_spirit_entry(SPIRIT_KIND_FOREST, player_x, player_y, 30, 0, 0, 0);
    write_spirit_entry(SPIRIT_KIND_WATER, player_x, player_y, -30, 0, 0, 0);
    EXPECT_STREQ(spirit_line(0, SPIRIT_KIND_FOREST), "pleased");
    EXPECT_STREQ(spirit_line(0, SPIRIT_KIND_WATER), "angry");
    EXPECT_STREQ(spirit_line(0, SPIRIT_KIND_MAIDS), "flirty");
    EXPECT_STREQ(spirit_line(0, 605), "");
}
