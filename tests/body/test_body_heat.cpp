// Body heat: the heat of fires and their sites, the effective temperature
// at a square, the water's chill, the felt temperature's rate, and the
// frostbite that comes at most once an hour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "base/files.h"
#include "base/platform.h"
#include "body/body_heat.h"
#include "body/wounds.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "maps/weather_messages.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "open_ground_fixture.h"
#include "ui/message_line.h"

namespace {

struct BodyHeat : OpenGround {
    void SetUp() override {
        OpenGround::SetUp();
        seed_random(3);
    }
    // A fire (lit `lit_ago` minutes ago with `fuel` minutes of its own) or
    // a site (`burnt` last amount, out `out_ago` minutes ago).
    static int put_fire(uint8_t kind, int dx, int dy, int amount, int total, int lit_ago, int out_ago) {
        clear_staging_object();
        map_object_staging.TYPE = kind;
        map_object_staging.x = uint16_t(PX + dx);
        map_object_staging.y = uint16_t(PY + dy);
        map_object_staging.amount = uint16_t(amount);
        map_object_staging.DATA = total;
        map_object_staging.time_stamp = NOW - lit_ago;
        map_object_staging.expire_minute = uint32_t(NOW - out_ago);
        return insert_map_object(-1);
    }
    static int frost_wounds() {
        int n = 0;
        for (int s = 0; s < WOUND_SLOTS; ++s) n += Plr.wounds[PW_KIND][s] == WOUND_FROST;
        return n;
    }
};

TEST_F(BodyHeat, FiresAndSitesGiveTheirHeatByPlaceAndAge) {
    const struct {
        const char* what;
        uint8_t kind;
        int terrain, amount, total, lit_ago, out_ago;
        int heat, kind_warmth;
    } cases[] = {
        {"site on a hearth, 210 burnt, out an hour", MK_FIRE_SITE, 4, 210, 600, 700, 60, 60, 60},
        {"site on a hearth long cold", MK_FIRE_SITE, 5, 210, 600, 2000, 1000, 0, 60},
        {"fire off the hearth lit 20 minutes ago", MK_FIRE, 250, 20, 20, 20, 0, 30, 80},
        {"fire off the hearth of many hours", MK_FIRE, 250, 600, 600, 600, 0, 90, 80},
        {"young fire on a hearth", MK_FIRE, 5, 60, 60, 12, 0, 15, 70},
        {"hearth fire of two hours", MK_FIRE, 5, 60, 60, 120, 0, 40, 70},
        // A hearth (4) whose place has burnt more than an hour warms at least 50.
        {"hearth fire on an old place", MK_FIRE, 4, 60, 200, 120, 0, 50, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_map_object_table();
        set_terrain_at(PX + 1, PY, uint8_t(c.terrain));
        put_fire(c.kind, 1, 0, c.amount, c.total, c.lit_ago, c.out_ago);
        EXPECT_EQ(fire_heat_at(PX + 1, PY), c.heat);
        EXPECT_EQ(fire_kind_warmth(PX + 1, PY), c.kind_warmth);
        set_terrain_at(PX + 1, PY, 250);
    }
    EXPECT_EQ(fire_heat_at(PX + 2, PY), 0);
    EXPECT_EQ(fire_kind_warmth(PX + 2, PY), 0);
}

TEST_F(BodyHeat, TheEffectiveTemperatureAddsTheFiresAroundByTheirDistance) {
    weather.current.temp = -20;
    EXPECT_FLOAT_EQ(heat_at(PX, PY), -20.0f);
    // On the player's own square: divided by one, never by zero.
    put_fire(MK_FIRE, 0, 0, 600, 600, 600, 0);
    const float own = heat_at(PX, PY);
    EXPECT_TRUE(std::isfinite(own));
    EXPECT_FLOAT_EQ(own, 70.0f);
    // A second fire two squares away gives half its heat; three away none.
    put_fire(MK_FIRE, 2, 1, 40, 40, 40, 0);
    put_fire(MK_FIRE, 3, 0, 600, 600, 600, 0);
    EXPECT_FLOAT_EQ(heat_at(PX, PY), 70.0f + 20.0f);
}

TEST_F(BodyHeat, WaterChillsByItsWarmthClassAndWadingHalvesIt) {
    const struct {
        uint8_t mode;
        int ice;
        float rate, body_after;
    } cases[] = {
        {2, 0, -0.4f, 34.0f},        // no warmth value: class 3
        {4, 0, -0.2f, 34.0f},
        {2, 120, -0.0833f, 35.5f},   // 12 degrees
        {2, 175, -0.04166f, 36.8f},  // class 17 sets the body to 36.8
        {2, 250, 0.0f, 36.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ice);
        Plr.bodytemp = 37.0f;
        Plr.travel_mode = c.mode;
        weather.current.ice = c.ice;
        PLR_Lampotila();
        EXPECT_NEAR(Plr.bodytemp_change, c.rate, 1e-5);
        EXPECT_FLOAT_EQ(Plr.bodytemp, c.body_after);
        EXPECT_EQ(frost_wounds(), 0);
    }
}

TEST_F(BodyHeat, TheFeltTemperatureSetsTheRateByItsBand) {
    // Bare skin at 8 to 25 degrees feels the air as it is (never colder);
    // at -40 every part is far below what it bears.
    const struct {
        int air;
        float body, rate, body_after;
    } cases[] = {
        {-40, 37.0f, -0.2f, 36.0f},        // the band's cap lowers the body
        {20, 37.0f, 0.0f, 37.0f},
        {25, 38.5f, 0.008333f, 38.0f},     // warming, capped at 38
        {14, 37.0f, -0.005556f, 37.0f},
        {8, 34.7f, -0.008333f, 35.0f},     // a body between 34.5 and 35 is set to 35
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.air);
        weather.current.temp = c.air;
        Plr.bodytemp = c.body;
        PLR_Lampotila();
        EXPECT_NEAR(Plr.bodytemp_change, c.rate, 1e-5);
        EXPECT_FLOAT_EQ(Plr.bodytemp, c.body_after);
    }
    // The felt temperature moves half the way each time.
    weather.current.temp = 25;
    Plr.felt_temperature = 0;
    PLR_Lampotila();
    EXPECT_EQ(Plr.felt_temperature, 12);  // toward 25
    plr_raise_felt_warmth(40);
    EXPECT_EQ(Plr.felt_temperature, 52);
}

TEST_F(BodyHeat, ABareBodyAtMinusSixteenFreezesOnlyOnceItIsCold) {
    weather.current.temp = -16;
    Plr.bodytemp = 35.0f;
    PLR_Lampotila();
    EXPECT_EQ(body_heat_report.candidate_risk, 1) << "at 35 degrees a part only feels cold";
    EXPECT_NE(std::string(last_message).find("feels cold."), std::string::npos) << last_message;
    EXPECT_EQ(frost_wounds(), 0);
    EXPECT_EQ(plr_exposure_state, WAKE_COLD);

    Plr.bodytemp = 34.9f;
    Plr.total_minutes += 60;
    PLR_Lampotila();
    EXPECT_EQ(body_heat_report.candidate, PART_FOOT) << "hands and feet feel it most; the later wins a tie";
    EXPECT_EQ(body_heat_report.candidate_risk, 2);
    EXPECT_NE(std::string(last_message).find("frostbite in your"), std::string::npos) << last_message;
    EXPECT_EQ(frost_wounds(), 1);
    EXPECT_EQ(Plr.knockout_ref, CAUSE_COLD);
    // A warm body clears the cold wake.
    weather.current.temp = 25;
    Plr.bodytemp = 37.0f;
    PLR_Lampotila();
    EXPECT_EQ(plr_exposure_state, 0);
}

TEST_F(BodyHeat, FrostbiteComesAtMostOnceAnHourAndNeverToTheEyes) {
    weather.current.temp = -35;
    int last_event = -1000, events = 0;
    for (int minute = 0; minute < 48 * 60; minute += 10) {
        Plr.total_minutes = NOW + minute;
        Plr.bodytemp = 34.0f;
        const int before = Plr.last_frostbite_minute;
        PLR_Lampotila();
        if (Plr.last_frostbite_minute != before) {
            EXPECT_GE(Plr.last_frostbite_minute - last_event, 60) << "at minute " << minute;
            last_event = Plr.last_frostbite_minute;
            ++events;
        }
    }
    EXPECT_GE(events, 40);
    for (int s = 0; s < WOUND_SLOTS; ++s)
        if (Plr.wounds[PW_KIND][s] != 0) { EXPECT_NE(Plr.wounds[PW_PART][s], PART_EYE); }
}

}  // namespace
