// Sleep: who may sleep where, how long a night lasts, what wakes the
// sleeper, and the warmth of bedding.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/files.h"
#include "base/platform.h"
#include "body/body_heat.h"
#include "body/fighters.h"
#include "body/sleep.h"
#include "body/wounds.h"
#include "game/clock.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "maps/weather_messages.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "open_ground_fixture.h"
#include "ui/message_line.h"
#include "work/herb_effects.h"

namespace {

constexpr int TWIGS = 7;  // an item type of the tests

// Each test starts at 22:00 on a mild summer evening with a full stomach and a good reserve, so
// hunger, thirst, cold and weather play a part only where a test sets them.
struct Sleep : OpenGround {
    // Built before SetUp runs, so it holds clock_services as it was before the hooks are set to
    // null there.
    KeptGlobals clock_kept_{clock_services};
    void SetUp() override {
        OpenGround::SetUp();
        Plr.hour = 22;
        Plr.day = 1;
        Plr.month = 6;
        Plr.winters = 3;
        Plr.stomach = 200;
        Plr.Energiavaranto = 3000;
        reset_clock_state();
        // Follows both the new hour and the reset, so the clock starts in step with 22:00 and sees
        // no change of hour that never passed.
        last_hour = Plr.hour;
        // The weather model stays where it is: the hours pass without it.
        clock_services.hourly_player_maintenance = nullptr;
        clock_services.draw_sky_indicator = nullptr;
        weather.current.temp = 20;
        // A fixed seed makes every chance drawn during a night fall the same way on each run.
        seed_random(5);
        std::memset(ItemTypes + TWIGS, 0, sizeof ItemTypes[TWIGS]);
    }
    void TearDown() override {
        OpenGround::TearDown();
        reset_clock_state();
        // The item table is global and outlives the fixture, so a type filled in by one test must
        // not reach the next.
        std::memset(ItemTypes + TWIGS, 0, sizeof ItemTypes[TWIGS]);
    }
};

TEST_F(Sleep, NotTiredInWaterOrInTheRainNobodySleeps) {
    const struct {
        const char* what;
        int exhaustion;
        uint8_t travel, rain, raintype;
        const char* said;
    } cases[] = {
        {"rested", 499, 1, 0, 0, ""},  // NOT_TIRED: the catalogue's words
        {"wading", 1000, 4, 0, 0, "!You can't sleep while wading!"},
        {"swimming", 1000, 2, 0, 0, "!You can't sleep while swimming!"},
        {"rain", 1000, 1, 2, 1, "!You can't sleep outside in the rain!"},
        {"heavy snow", 1000, 1, 3, 3, "!You can't sleep outside when it's snowing this much!"},
    };
    // Each case sets all four inputs, so none depends on the one before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Plr.plr_sleepiness = c.exhaustion;
        Plr.travel_mode = c.travel;
        weather.current.rain = c.rain;
        weather.current.raintype = c.raintype;
        const int before = Plr.total_minutes;
        // Emptied first, or the refusal of the previous case could pass for this one's.
        last_message[0] = 0;
        plr_sleep(0);
        EXPECT_EQ(Plr.total_minutes, before) << "no time passes";
        EXPECT_EQ(Plr.sleeping, 0);
        // The leading "!" of the expected text is skipped before the search; an empty text accepts
        // any message, as long as there is one.
        if (c.said[0]) EXPECT_NE(std::string(last_message).find(c.said + 1), std::string::npos) << last_message;
        else EXPECT_NE(last_message[0], 0);
    }
}

TEST_F(Sleep, ARestedSleeperWakesAfterSixHoursAndTheLightSnowLetsHimSleep) {
    // Light snow on open ground does not keep anyone awake.
    weather.current.rain = 1;
    weather.current.raintype = 3;
    Plr.plr_sleepiness = 1000;
    plr_sleep(0);
    // Five hours take 900 off and leave 100, so a sixth whole hour is slept: 6 * 60 = 360 minutes,
    // and 22:00 becomes 4:00.
    EXPECT_EQ(last_night.minutes, 360) << "180 an hour off 1000";
    EXPECT_EQ(last_night.reason, WAKE_NONE);
    EXPECT_EQ(Plr.plr_sleepiness, 0);
    EXPECT_EQ(Plr.sleeping, 0);
    EXPECT_EQ(Plr.body_state, 0) << "the rested sleeper gets up";
    EXPECT_EQ(Plr.fatigue, 0.0f);
    EXPECT_EQ(Plr.hour, 4);
}

TEST_F(Sleep, APlantsDreamEndsWithTheNight) {
    Plr.plr_sleepiness = 600;
    Plr.food_effects = FOOD_PSYCHOACTIVE | FOOD_STIMULANT;
    Plr.dreaming = 1;
    plr_sleep(0);
    EXPECT_EQ(Plr.dreaming, 0);
    // Only the psychoactive bit goes with the dream; the stimulant bit beside it must survive.
    EXPECT_EQ(Plr.food_effects, FOOD_STIMULANT);
    // Without a dream the night tells of none.
    Plr.plr_sleepiness = 600;
    Plr.food_effects = FOOD_PSYCHOACTIVE;
    plr_sleep(0);
    // The first night cleared dreaming, so this one starts without a dream and the same bit stays
    // set.
    EXPECT_EQ(Plr.food_effects, FOOD_PSYCHOACTIVE);
}

TEST_F(Sleep, HungerOrThirstCutTheNightToTwoHours) {
    const struct {
        int mode, stomach, thirst;
        int minutes, cut;
    } cases[] = {
        {1, 0, 0, 120, 1},     // hungry, and hunger may wake
        {0, 0, 0, 720, 0},     // the sleep command sleeps through hunger
        {0, 200, 3500, 120, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.cut);
        // At 180 an hour 2400 would need fourteen hours, so a night of 120 minutes can't be
        // mistaken for one slept out.
        Plr.plr_sleepiness = 2400;
        Plr.stomach = uint8_t(c.stomach);
        Plr.Energiavaranto = 1000;  // an empty stomach on a low reserve: hunger 255
        Plr.thirst = c.thirst;
        // A sleeper who wakes still tired stays lying, so each case puts him back on his feet.
        Plr.body_state = 0;
        plr_sleep(c.mode);
        EXPECT_EQ(last_night.minutes, c.minutes);
        EXPECT_EQ(last_night.cut_short, c.cut);
    }
}

TEST_F(Sleep, TheColdWakesTheSleeperOnceHeCoolsBelowWhereHeLayDown) {
    weather.current.temp = -30;
    Plr.plr_sleepiness = 1500;
    plr_sleep(1);
    EXPECT_EQ(last_night.reason, WAKE_SHIVERING);
    EXPECT_STREQ(last_message, "Brr! You wake up shivering from the coldness.");
    EXPECT_LE(Plr.bodytemp, 35.0f);
    EXPECT_LT(Plr.bodytemp_change, 0.0f);
    // Sleeping off 1500 would take nine hours, so a night under one hour was ended by the cold.
    EXPECT_LT(last_night.minutes, 60);
    EXPECT_EQ(Plr.body_state, 1) << "still tired: he stays lying";
}

TEST_F(Sleep, BeddingWarmsTheSleeperButNeverAboveNormal) {
    ObjectRecord& twig = ItemTypes[TWIGS];
    twig.item_class = 8;
    copy_text(twig.name, "Spruce twig");
    twig.weight = twig.full_weight = 0.2f;
    put_object_on_map(MK_ITEM, PX, PY, TWIGS, 10);
    // Ten twigs of 0.2 weigh 2 together and count for 10.
    EXPECT_FLOAT_EQ(sleep_bedding(), 10.0f);
    // Changed only after the first reading, so the difference between the two is the ground's
    // alone.
    set_terrain_at(PX, PY, 31);
    EXPECT_FLOAT_EQ(sleep_bedding(), 20.0f) << "soft ground adds 10";

    weather.current.temp = 10;  // felt 10: the body cools slowly
    // Starting one degree below normal leaves room to warm up, and the two checks after the night
    // catch both bedding that does nothing and warming past 37.
    Plr.bodytemp = 36.0f;
    Plr.plr_sleepiness = 2000;
    plr_sleep(0);
    EXPECT_LE(Plr.bodytemp, 37.0f);
    EXPECT_GT(Plr.bodytemp, 36.0f) << "the twigs warmed";
}

}  // namespace
