// The daily upkeep of a map's creatures, the human groups a day may bring
// near the player, and ice holes that freeze over when nobody keeps them.
#include <gtest/gtest.h>

#include <cstring>

#include "base/files.h"
#include "base/platform.h"
#include "body/creature_upkeep.h"
#include "creatures/area_events.h"
#include "creatures/creature_files.h"
#include "creatures/creature_services.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "support/play_folder.h"

namespace {

constexpr int TODAY = 400;

// The creature slots, map objects and area events are global tables, so both ends of a test clear
// them; a record left by one test would otherwise turn up in the next.
struct Upkeep : ::testing::Test {
    PlayFolder folder{false};
    void SetUp() override {
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.name, "Tester");
        copy_text(Plr.map_name, "ZOOMMAP");
        is_world_map();
        Plr.days_played = TODAY;
        Plr.total_minutes = 500000;
        std::memset(Data, 0, sizeof Data);
        for (int s = 0; s < CRE_SLOTS; ++s) {
            Cre[s] = CreatureRecord{};
            CreSlotRefs[s] = 0;
        }
        std::memset(AreaEvents, 0, sizeof AreaEvents);
        // A fixed seed gives the same draws in every run, which keeps the day counts and the
        // redrawn skills below repeatable.
        seed_random(11);
    }
    void TearDown() override {
        for (int s = 0; s < CRE_SLOTS; ++s) {
            Cre[s] = CreatureRecord{};
            CreSlotRefs[s] = 0;
        }
        std::memset(Data, 0, sizeof Data);
        std::memset(AreaEvents, 0, sizeof AreaEvents);
    }
    // A creature in slot s, off the map (its catch-up then does little).
    static CreatureRecord& creature(int s, uint8_t cls, int32_t day_mark) {
        // A reference other than 0 marks the slot as taken. A second call for the same slot keeps
        // the rest of the record, such as its acquaintance.
        CreSlotRefs[s] = 1000 + s;
        Cre[s].cre_class = cls;
        Cre[s].kind = cls == CRE_CLASS_HUMAN ? 530 : 600;
        Cre[s].day_mark = day_mark;
        return Cre[s];
    }
};

// Days are counted from day_mark to today, with two exceptions: -1 gives 10, and a long absence
// stops at 30, so the creature last seen 90 days ago catches up 30.
TEST_F(Upkeep, TheDaysCaughtUpAndTheStampThatEndsThem) {
    const struct {
        const char* what;
        int32_t day_mark;
        int days;
    } cases[] = {
        {"never upkept", -1, 10}, {"last seen 90 days ago", TODAY - 90, 30}, {"three days ago", TODAY - 3, 3},
        {"upkept today", TODAY, 0},
    };
    for (const auto& c : cases) {
        creature(5, 2, c.day_mark);
        // The count must be read before the upkeep, because cre_upkeep stamps day_mark with today
        // and so brings it to 0.
        EXPECT_EQ(upkeep_catch_up_days(5), c.days) << c.what;
        cre_upkeep(5);
        EXPECT_EQ(Cre[5].day_mark, TODAY) << c.what;
        EXPECT_EQ(upkeep_catch_up_days(5), 0) << c.what << ": a second entry the same day catches up nothing";
    }
    // A free slot is left alone.
    CreSlotRefs[6] = 0;
    // With -1 a taken slot would owe 10 days and be stamped, so an unchanged mark and an
    // acquaintance of 0 show that nothing ran.
    Cre[6].day_mark = -1;
    cre_upkeep(6);
    EXPECT_EQ(Cre[6].day_mark, -1);
    EXPECT_EQ(Cre[6].acquaintance, 0);
}

TEST_F(Upkeep, PeopleGetWorkingSkillsAndGrowUsedToThePlayerEveryTenthPass) {
    // A human's value is drawn anew into 50 to 99 when it is 0 or has reached 100 (100 and 120
    // here); 40 lies below the drawn range and still stays.
    const struct {
        uint8_t cls, hideworking, timbercraft;
        bool redrawn_hides, redrawn_timber;
    } cases[] = {
        {CRE_CLASS_HUMAN, 100, 0, true, true},
        {CRE_CLASS_HUMAN, 40, 120, false, true},
        {2, 100, 0, false, false},  // an animal's bytes stay
    };
    for (const auto& c : cases) {
        CreatureRecord& r = creature(7, c.cls, TODAY);
        r.hideworking = c.hideworking;
        r.timbercraft = c.timbercraft;
        cre_upkeep(7);
        if (c.redrawn_hides) {
            EXPECT_GE(Cre[7].hideworking, 50);
            EXPECT_LE(Cre[7].hideworking, 99);
        } else {
            EXPECT_EQ(Cre[7].hideworking, c.hideworking);
        }
        if (c.redrawn_timber) {
            EXPECT_GE(Cre[7].timbercraft, 50);
            EXPECT_LE(Cre[7].timbercraft, 99);
        } else {
            EXPECT_EQ(Cre[7].timbercraft, c.timbercraft);
        }
    }
    // The grade rises by two on the 10th, 20th ... 50th pass, never past 4.
    CreatureRecord& r = creature(8, 2, TODAY);
    // From 1, pass 10 gives 3, and pass 20 would give 5 but stops at 4. The mark stays at today
    // all along, so acquaintance counts calls of cre_upkeep, not days.
    r.attitude2 = 1;
    int grades[61] = {};
    for (int pass = 1; pass <= 60; ++pass) {
        cre_upkeep(8);
        grades[pass] = Cre[8].attitude2;
    }
    EXPECT_EQ(Cre[8].acquaintance, 60);
    EXPECT_EQ(grades[9], 1);
    EXPECT_EQ(grades[10], 3);
    EXPECT_EQ(grades[19], 3);
    EXPECT_EQ(grades[20], 4);
    EXPECT_EQ(grades[60], 4);
}

TEST_F(Upkeep, AFifthOfTheDaysBringAGroupAndHalfOfThoseLeaveRecords) {
    int groups = 0, of_kind[4] = {};
    constexpr int DAYS = 100000;
    for (int day = 0; day < DAYS; ++day) {
        const int kind = human_presence_roll(0);
        if (kind < 0) continue;
        ++groups;
        ASSERT_LT(kind, 4);
        ++of_kind[kind];
    }
    // One standard deviation over 100,000 days is about 0.13 of a point, so the 0.3 allowed here
    // leans on the fixed seed.
    EXPECT_NEAR(100.0 * groups / DAYS, 21.0, 0.3);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(double(of_kind[k]) / groups, 0.25, 0.02) << k;
    // Each warrior day left three group records at the player's place, each
    // trader day three of its own; they merged into one record a kind.
    AreaEvent warriors{}, traders{};
    // Kinds 1 and 2 are looked up under 500 and 510. With about 21,000 groups and a quarter of
    // them warriors, some 5,250 warrior days leave a count near 15,750.
    find_area_event(plr_world_x(), plr_world_y(), warriors, AREA_HUMAN_GROUP, 500);
    find_area_event(plr_world_x(), plr_world_y(), traders, AREA_HUMAN_GROUP, 510);
    EXPECT_EQ(warriors.count, 3 * of_kind[1]);
    EXPECT_EQ(traders.count, 3 * of_kind[2]);
}

// ------------------------------------------------------------ ice holes

struct IceHoles : Upkeep {
    static constexpr int HX = 230, HY = 230;
    // Whole copies of the three layers, since the tests write into the shared map; TearDown puts
    // them back for the tests that follow.
    std::vector<uint8_t> kept_terrain, kept_height, kept_view;
    WeatherRecord kept_weather{};
    void SetUp() override {
        Upkeep::SetUp();
        kept_terrain.assign(terrain_layer, terrain_layer + MAP_CELLS);
        kept_height.assign(height_layer, height_layer + MAP_CELLS);
        kept_view.assign(view_layer, view_layer + MAP_CELLS);
        kept_weather = weather.current;
        init_terrain_types_for_date(1, 1);
        terrain_layer[map_index(HX, HY)] = 247;  // open water, 7 deep
        height_layer[map_index(HX, HY)] = 7;
        std::memset(view_layer, VIEW_UNSEEN, MAP_CELLS);
        weather.current.ice = -300;  // 300 mm under the hole
        weather.current.temp = -10;
        player_x = HX + 5;
        player_y = HY;
    }
    void TearDown() override {
        std::copy(kept_terrain.begin(), kept_terrain.end(), terrain_layer);
        std::copy(kept_height.begin(), kept_height.end(), height_layer);
        std::copy(kept_view.begin(), kept_view.end(), view_layer);
        weather.current = kept_weather;
        player_x = player_y = 0;
        Upkeep::TearDown();
    }
    int hole(int32_t stamp) {
        // The staging object is shared, so it is cleared first lest fields of an earlier hole come
        // along. The stamp is the minute from which the hole's age runs; the result is its index
        // in Data.
        clear_staging_object();
        map_object_staging.TYPE = MK_ICE_HOLE;
        map_object_staging.x = HX;
        map_object_staging.y = HY;
        map_object_staging.time_stamp = stamp;
        return insert_map_object(-1);
    }
};

TEST_F(IceHoles, ALonelyHoleFreezesOverInTenDays) {
    // Each step sets the clock from this minute, so the times in the table are ages, not
    // intervals. The stamp must stay unrenewed at 59 minutes for the hole to turn at 60.
    const int32_t made = Plr.total_minutes;
    const int i = hole(made);
    ASSERT_GE(i, 0);
    const struct {
        int minutes;  // since the hole was made
        uint8_t kind;
        int percent;
        int thickness;
    } steps[] = {
        {59, MK_ICE_HOLE, 0, 0},
        {60, MK_REFREEZING_HOLE, 1, 2},           // 1/240 of 300 mm, rounded up
        {120 * 60, MK_REFREEZING_HOLE, 50, 150},  // half way
        {239 * 60, MK_REFREEZING_HOLE, 100, 299},
        {240 * 60, KIND_FREED, 0, 0},             // frozen over
    };
    for (const auto& s : steps) {
        Plr.total_minutes = made + s.minutes;
        if (Data[i].TYPE == MK_ICE_HOLE) age_open_ice_hole(i);
        else refreeze_ice_hole(i);
        ASSERT_EQ(Data[i].TYPE, s.kind) << s.minutes;
        // At 239 hours 298.75 mm round up to 299 and 99.6 percent to 100, so a state of 100 does
        // not yet mean closed; the step at 240 hours is what frees the object.
        if (s.kind != MK_REFREEZING_HOLE) continue;
        EXPECT_EQ(Data[i].state, s.percent) << s.minutes;
        EXPECT_EQ(Data[i].amount, s.thickness) << s.minutes;
    }
}

TEST_F(IceHoles, AHoleIsKeptOpenByAWatcherOrMildAirAndGoesWithTheIce) {
    // The player beside it who sees it keeps it open: it never changes.
    player_x = HX + 1;
    view_layer[map_index(HX, HY)] = ' ';
    const int watched = hole(Plr.total_minutes);
    for (int day = 1; day <= 20; ++day) {
        Plr.total_minutes += 1440;
        age_open_ice_hole(watched);
        ASSERT_EQ(Data[watched].TYPE, MK_ICE_HOLE) << day;
        EXPECT_EQ(Data[watched].time_stamp, Plr.total_minutes);
    }
    // Unseen, the same neighbour keeps nothing open.
    view_layer[map_index(HX, HY)] = VIEW_UNSEEN;
    Plr.total_minutes += 61;
    age_open_ice_hole(watched);
    EXPECT_EQ(Data[watched].TYPE, MK_REFREEZING_HOLE);
    free_map_object(watched);

    // Five degrees and more: it stays open an hour past now.
    player_x = HX + 5;
    weather.current.temp = 5;
    // The stamp is 5000 minutes old, so age alone would turn the hole; the mild air outweighs it.
    const int mild = hole(Plr.total_minutes - 5000);
    age_open_ice_hole(mild);
    EXPECT_EQ(Data[mild].TYPE, MK_ICE_HOLE);
    EXPECT_EQ(Data[mild].time_stamp, Plr.total_minutes + 60);
    free_map_object(mild);

    // Where the ice has thawed (2 mm or less) the hole is gone, open or not.
    weather.current.ice = 0;
    // The air is still at 5 degrees here, yet the hole goes: missing ice counts before mild air.
    const int open = hole(Plr.total_minutes);
    age_open_ice_hole(open);
    EXPECT_EQ(Data[open].TYPE, KIND_FREED);
    weather.current.ice = -300;
    const int refreezing = hole(Plr.total_minutes - 600);
    // Frost has to return first, for at 5 degrees the call below would keep the hole open instead
    // of starting the refreezing; 600 minutes is well past the hour.
    weather.current.temp = -10;
    age_open_ice_hole(refreezing);
    ASSERT_EQ(Data[refreezing].TYPE, MK_REFREEZING_HOLE);
    weather.current.ice = 0;
    EXPECT_EQ(refreeze_ice_hole(refreezing), 0);
    EXPECT_EQ(Data[refreezing].TYPE, KIND_FREED);
}

}  // namespace
