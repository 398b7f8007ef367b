// The sky indicator: sun and moon places, clouds, the thermometer, and the
// moon's phase drawn for two dates.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "maps/weather.h"
#include "game/clock.h"
#include "game/player.h"
#include "support/canvas_pixels.h"
#include "support/screen_session.h"
#include "ui/canvas.h"
#include "screens/sky.h"

namespace {

TEST(SkyIndicator, SunTravelsWithTheClockAndStaysInTheSky) {
    EXPECT_EQ(sky_body_place(0, 0, 10, 10, 74).x, 0);
    EXPECT_EQ(sky_body_place(23, 59, 10, 10, 74).x, 96);
    EXPECT_EQ(sky_body_place(12, 0, 10, 10, 74).x, 48);
    // Half an hour between 20 and 40 degrees: 30; the lowest place is y 5.
    EXPECT_EQ(sky_body_place(6, 30, 20, 40, 74).y, 74 - 30 - 4);
    EXPECT_EQ(sky_body_place(6, 30, 40, 20, 74).y, 74 - 30 - 4);
    EXPECT_EQ(sky_body_place(12, 0, 90, 90, 74).y, 5);
}

TEST(SkyIndicator, CloudsAndThermometer) {
    const int covers[][2] = {{0, 0}, {9, 0}, {10, 1}, {25, 2}, {50, 3}, {74, 3}, {75, 4}, {100, 4}};
    for (const auto& c : covers) EXPECT_EQ(sky_cloud_count(c[0]), c[1]) << c[0];

    struct Case {
        int t, blue_top, red_top;
    };
    const Case cases[] = {{0, 39, 39},  {1, 39, 38},   {31, 39, 8},  {45, 39, 8},
                          {-1, 38, 0},  {-32, 69, 0},  {-33, 69, 0}, {-60, 69, 0}};
    for (const Case& c : cases) {
        ThermometerBars b = thermometer_bars(c.t);
        EXPECT_EQ(b.blue_top, c.blue_top) << c.t;
        EXPECT_EQ(b.red_top, c.red_top) << c.t;
    }
}

// The sky's blue in the light of the hour is one fill: the colour the
// renderer leaves when it modulates the blue by the tint, for every value of
// every channel.
TEST(SkyIndicator, TheLitSkyIsTheBlueModulatedByTheLight) {
    SDL_Surface* s = SDL_CreateRGBSurface(0, 4, 4, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    ASSERT_NE(s, nullptr);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    ASSERT_NE(r, nullptr);
    const auto pixel = [&] {
        SDL_RenderFlush(r);
        return static_cast<const Uint32*>(s->pixels)[5];
    };
    for (int v = 0; v < 256; ++v) {
        const int tint[3] = {v, 255 - v, (v * 7) & 255};
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 101, 165, 227, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_MOD);
        SDL_SetRenderDrawColor(r, Uint8(tint[0]), Uint8(tint[1]), Uint8(tint[2]), 128);
        SDL_RenderFillRect(r, nullptr);
        const Uint32 modulated = pixel();
        const SDL_Color lit = sky_in_light(tint[0], tint[1], tint[2]);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, lit.r, lit.g, lit.b, 255);
        SDL_RenderClear(r);
        EXPECT_EQ(pixel(), modulated) << "tint " << tint[0] << ", " << tint[1] << ", " << tint[2];
    }
    // A tint out of range is taken at its nearest end.
    const SDL_Color dark = sky_in_light(-20, -1, 0), full = sky_in_light(300, 256, 255);
    EXPECT_EQ(dark.r + dark.g + dark.b, 0);
    EXPECT_EQ(full.r, 101);
    EXPECT_EQ(full.g, 165);
    EXPECT_EQ(full.b, 227);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}

struct SkyFixture : ::testing::Test {
    PlayFolder folder{true};
    std::unique_ptr<WeatherModel> saved = std::make_unique<WeatherModel>(weather);
    PlayerRecord saved_plr = Plr;
    std::unique_ptr<ScreenSession> screen = std::make_unique<ScreenSession>();
    void TearDown() override {
        screen.reset();
        weather = *saved;
        Plr = saved_plr;
    }
    // A copy of the moon's part of the sky after drawing.
    std::vector<Uint32> moon_pixels(int x, int y) {
        std::vector<Uint32> out;
        for (int dy = -12; dy < 12; ++dy)
            for (int dx = -12; dx < 12; ++dx) {
                SDL_Color c = canvas_colour(15 + x + dx, 6 + y + dy);
                out.push_back(Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b);
            }
        return out;
    }
};

TEST_F(SkyFixture, MoonPhaseOfTwoDatesIsDrawn) {
    ASSERT_NE(sky_surface, nullptr);
    seed_random(11);
    WeatherRecord first{}, second{};
    weather.init_weather(first, 1, 0);
    const int phase1 = first.moon_phase;
    weather.init_weather(second, 15, 0);
    const int phase2 = second.moon_phase;
    ASSERT_NE(phase1, phase2);

    auto draw_with_phase = [&](int phase) {
        std::memset(&weather.current, 0, sizeof weather.current);
        weather.current.sun_angle = weather.current.sun_angle_next = -40;  // the sun is down
        weather.current.moon_hour = 6;
        weather.current.moon_angle = weather.current.moon_angle_next = 30;
        weather.current.moon_phase = uint8_t(phase);
        weather.current.temp = 5;
        Plr.hour = 0;
        Plr.minute = 0;
        draw_sky_indicator();
    };
    draw_with_phase(phase1);
    SkyBodyPlace moon = sky_body_place(6, 0, 30, 30, sky_surface->h);
    auto a = moon_pixels(moon.x, moon.y);
    draw_with_phase(phase2);
    auto b = moon_pixels(moon.x, moon.y);
    draw_with_phase(phase1);
    auto a2 = moon_pixels(moon.x, moon.y);
    EXPECT_EQ(a, a2);
    EXPECT_NE(a, b);
}

TEST_F(SkyFixture, ADayMoonNeverDarkensTheSun) {
    // By day the moon may stand where the sun is; its unlit part is not
    // drawn, so a new moon leaves the sun as it is and a half moon covers
    // only where it is lit.
    auto draw = [&](bool moon_up, int phase) {
        std::memset(&weather.current, 0, sizeof weather.current);
        weather.current.sun_angle = weather.current.sun_angle_next = 40;
        weather.current.moon_hour = 12;
        weather.current.moon_angle = weather.current.moon_angle_next = moon_up ? 40 : -40;
        weather.current.moon_phase = uint8_t(phase);
        weather.current.temp = 5;
        Plr.hour = 12;
        Plr.minute = 0;
        draw_sky_indicator();
    };
    const SkyBodyPlace sun = sky_body_place(12, 0, 40, 40, sky_surface->h);
    draw(false, 0);
    const auto alone = moon_pixels(sun.x, sun.y);
    draw(true, 0);
    EXPECT_EQ(moon_pixels(sun.x, sun.y), alone);
    // No pixel of a waxing half moon over the sun is darker than the sun.
    draw(true, 2);
    const auto half = moon_pixels(sun.x, sun.y);
    for (size_t i = 0; i < half.size(); ++i) {
        auto brightness = [](Uint32 c) { return ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255); };
        EXPECT_GE(brightness(half[i]) + 24, brightness(alone[i])) << "pixel " << i;
    }
}

TEST_F(SkyFixture, ThermometerAndFrameOnTheCanvas) {
    std::memset(&weather.current, 0, sizeof weather.current);
    weather.current.temp = 31;
    weather.current.sun_angle = weather.current.sun_angle_next = -40;
    weather.current.moon_angle = weather.current.moon_angle_next = -40;
    draw_sky_indicator();
    EXPECT_TRUE(same_rgb(canvas_colour(15 + 89, 6 + 8), 168, 0, 0));
    EXPECT_TRUE(same_rgb(canvas_colour(15 + 89, 6 + 39), 171, 171, 171));
    EXPECT_TRUE(same_rgb(canvas_colour(15 + 89, 6 + 60), 0, 0, 168));
    EXPECT_TRUE(same_rgb(canvas_colour(14, 5), 0, 0, 0));

    weather.current.temp = -33;
    draw_sky_indicator();
    EXPECT_TRUE(same_rgb(canvas_colour(15 + 89, 6 + 69), 0, 0, 168));
    EXPECT_FALSE(same_rgb(canvas_colour(15 + 89, 6 + 68), 0, 0, 168));
}

// A step of a long task that reaches the full hour counts the minute
// without carrying it into the hour (the clock is put straight later): the
// sun then stands where the next hour's sun stands, not back at the start
// of the hour it is leaving.
TEST_F(SkyFixture, TheSunOfAStepThatReachesTheHourIsTheNextHoursSun) {
    ASSERT_NE(sky_surface, nullptr);
    const SDL_Rect sky{15, 6, sky_surface->w, sky_surface->h};
    auto set_hour = [](int hour, int sun_now, int sun_next) {
        std::memset(&weather.current, 0, sizeof weather.current);
        weather.current.sun_angle = sun_now;
        weather.current.sun_angle_next = sun_next;
        weather.current.moon_angle = weather.current.moon_angle_next = -40;
        weather.current.temp = 5;
        Plr.hour = uint8_t(hour);
    };
    set_hour(10, 20, 30);
    Plr.minute = 59;
    add_game_minutes(1);  // as the step of a long task counts it
    run_minute_steps(1, 1);
    ASSERT_EQ(Plr.minute, 60);
    const std::vector<Uint32> at_the_step = canvas_pixels_in(sky);
    // The clock put straight and the weather brought up to the new hour.
    set_hour(11, 30, 40);
    Plr.minute = 0;
    update_daylight_tint();
    draw_sky_indicator();
    EXPECT_EQ(at_the_step, canvas_pixels_in(sky));
}

// The sky is drawn anew only when what it shows has changed: after each
// change of the table, the sky drawn again from the kept picture is the
// sky drawn whole (its surface spoilt first, so that nothing kept is used),
// and a canvas painted over gets the sky back.
TEST_F(SkyFixture, ASkyDrawnAgainIsTheSkyDrawnWhole) {
    ASSERT_NE(sky_surface, nullptr);
    const SDL_Rect framed_sky{14, 5, sky_surface->w + 2, sky_surface->h + 2};
    auto set_base = [] {
        std::memset(&weather.current, 0, sizeof weather.current);
        weather.current.sun_angle = 20;
        weather.current.sun_angle_next = 30;
        weather.current.moon_hour = 3;
        weather.current.moon_angle = weather.current.moon_angle_next = 25;
        weather.current.moon_phase = 4;
        weather.current.pilvisyys = 30;
        weather.current.temp = 5;
        tint_r = tint_g = tint_b = 255;
        Plr.hour = 9;
        Plr.minute = 10;
    };
    struct Change {
        const char* what;
        void (*apply)();
        bool raining_before = false;
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"the minute", [] { Plr.minute = 40; }},
        {"a minute that moves neither the sun nor the moon", [] { Plr.minute = 11; }},
        {"the hour", [] { Plr.hour = 10; }},
        {"the light", [] { tint_r = 120; }},
        {"the sun's height", [] { weather.current.sun_angle_next = 35; }},
        {"the moon's hour", [] { weather.current.moon_hour = 4; }},
        {"the moon's height", [] { weather.current.moon_angle = 40; }},
        {"the moon's phase", [] { weather.current.moon_phase = 5; }},
        {"the clouds", [] { weather.current.pilvisyys = 80; }},
        {"the rain", [] { weather.current.rain = 2, weather.current.raintype = 1; }},
        {"rain to snow", [] { weather.current.raintype = 3; }, true},
        {"the air", [] { weather.current.temp = -12; }},
    };
    const int32_t kept_tint[3] = {tint_r, tint_g, tint_b};
    for (const Change& c : changes) {
        set_base();
        if (c.raining_before) weather.current.rain = 2, weather.current.raintype = 1;
        draw_sky_indicator();
        c.apply();
        const DrawnTwice drawn = draw_again_and_whole(sky_surface, framed_sky, draw_sky_indicator);
        EXPECT_EQ(drawn.again, drawn.whole) << "after a change of " << c.what;
        EXPECT_EQ(drawn.whole, drawn.held) << "after a change of " << c.what;
    }
    EXPECT_TRUE(draws_back_over_paint(framed_sky, draw_sky_indicator));

    // The screen closed and opened again: the sky's surface is made anew
    // (as often as not where the old one stood) and holds nothing, so the
    // same sky is drawn whole on it, not trusted to be there.
    set_base();
    draw_sky_indicator();
    const std::vector<Uint32> first = canvas_pixels_in(framed_sky);
    for (int time = 0; time < 3; ++time) {
        screen.reset();
        screen = std::make_unique<ScreenSession>();
        ASSERT_NE(sky_surface, nullptr);
        draw_sky_indicator();
        EXPECT_EQ(canvas_pixels_in(framed_sky), first) << "opened again, time " << time;
    }
    tint_r = kept_tint[0], tint_g = kept_tint[1], tint_b = kept_tint[2];
}

}  // namespace
