// The flight of a missile over a local map, square by square: the squares
// a flight without spread passes, the plan and the lift from higher
// ground, a fast missile passing its target and a slow one falling short,
// water that a missile never sinks below, the pauses of a flight shown, and
// launches of no speed, odd drags or no distance that end on the map.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "body/combat_state.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "support/kept_globals.h"
#include "ui/canvas.h"
#include "work/missile_tracer.h"
#include "work_fixture.h"

namespace {

using work_fixture::PX;
using work_fixture::PY;

constexpr int REACH = 40;
constexpr float ARROW_DRAG = 1.0f;

struct Shown {
    int x, y;
    int wait, second_wait;
};
std::vector<Shown> shown;
void note_shown(int x, int y, float, int wait, int second_wait) { shown.push_back({x, y, wait, second_wait}); }

struct Flight : work_fixture::LocalWork {
    KeptGlobals kept{screen_hooks, view_half_w, view_half_h, combat.aimed_target, combat.attacker};
    void SetUp() override {
        LocalWork::SetUp();
        for (int y = PY - REACH; y <= PY + REACH; ++y) {
            for (int x = PX - REACH; x <= PX + REACH; ++x) {
                set_terrain_at(x, y, 250);
                height_layer[map_index(x, y)] = 0;
                view_layer[map_index(x, y)] = ' ';
            }
        }
        view_half_w = view_half_h = REACH;
        // No creature is aimed at: nothing is hit on the way.
        combat.aimed_target = COMBAT_NOBODY;
        combat.attacker = -1;
        screen_hooks.show_missile_in_flight = note_shown;
        shown.clear();
        seed_random(3);
    }
    void TearDown() override {
        for (int y = PY - REACH; y <= PY + REACH; ++y)
            for (int x = PX - REACH; x <= PX + REACH; ++x) view_layer[map_index(x, y)] = 0;
        LocalWork::TearDown();
    }
    static void fly(int dx, int dy, float speed = 60.0f, float drag = 0.0f, float spread = 0.0f) {
        shown.clear();
        fly_missile(PX, PY, PX + dx, PY + dy, spread, 1.75f, 0.0f, speed, drag);
    }
};

// Without spread the missile keeps to the line toward its target, one
// square a step along the longer axis.
TEST_F(Flight, AFlightWithoutSpreadPassesTheSquaresOnItsLine) {
    const std::pair<int, int> targets[] = {{10, 0}, {10, 3}, {-7, -7}};
    for (const auto& [tx, ty] : targets) {
        SCOPED_TRACE(std::to_string(tx) + "," + std::to_string(ty));
        fly(tx, ty);
        const int steps = std::max(std::abs(tx), std::abs(ty));
        ASSERT_GE(int(shown.size()), steps);
        for (int k = 1; k <= steps; ++k) {
            const Shown& s = shown[size_t(k - 1)];
            // The line through the middle of the start square; a point on a
            // border may fall either side of it.
            const double lx = 0.5 + double(tx) * k / steps, ly = 0.5 + double(ty) * k / steps;
            EXPECT_NEAR(s.x - PX, std::floor(lx), std::fabs(lx - std::round(lx)) < 1e-4 ? 1 : 0) << k;
            EXPECT_NEAR(s.y - PY, std::floor(ly), std::fabs(ly - std::round(ly)) < 1e-4 ? 1 : 0) << k;
        }
        EXPECT_EQ(shown[size_t(steps - 1)].x, PX + tx);
        EXPECT_EQ(shown[size_t(steps - 1)].y, PY + ty);
    }
}

// Three squares are six metres; the shot is aimed half a metre higher only
// from higher ground, and only from six metres on.
TEST_F(Flight, ThePlanAndTheLiftFromHigherGround) {
    const struct {
        int distance;
        int start_height;
        float lift;
    } cases[] = {{3, 0, 0.0f}, {3, 2, 0.5f}, {2, 2, 0.0f}, {5, 2, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + " squares from height " + std::to_string(c.start_height));
        height_layer[map_index(PX, PY)] = 0;
        fly(c.distance, 0, 20.0f);
        EXPECT_EQ(missile_trace.planned_length, 2 * c.distance);
        const float level = missile_trace.aim_rise;
        height_layer[map_index(PX, PY)] = uint8_t(c.start_height);
        fly(c.distance, 0, 20.0f);
        EXPECT_FLOAT_EQ(missile_trace.aim_rise - level, c.lift);
    }
    height_layer[map_index(PX, PY)] = 0;
}

TEST_F(Flight, AFastArrowPassesItsTargetAndASlowOneFallsShort) {
    fly(10, 0, 30.0f, ARROW_DRAG);
    EXPECT_EQ(missile_trace.planned_length, 20);
    EXPECT_GE(missile_trace.flown_length, 20);
    EXPECT_EQ(missile_trace.fell_short, 0);
    fly(10, 0, 8.0f, ARROW_DRAG);
    EXPECT_LT(missile_trace.flown_length, 16);
    EXPECT_EQ(missile_trace.fell_short, 1);
    EXPECT_EQ(missile_trace.came_down_near, 0);
}

// Water counts at least 7 metres high: a missile comes down on the water
// where it would sink below it, and never flies on under it.
TEST_F(Flight, AMissileNeverSinksBelowTheWater) {
    for (int y = PY - 3; y <= PY + 3; ++y)
        for (int x = PX + 3; x <= PX + 30; ++x) set_terrain_at(x, y, 247);
    EXPECT_FLOAT_EQ(obstacle_height_at(PX + 5, PY), 7.0f);
    for (const float speed : {10.0f, 30.0f, 60.0f}) {
        SCOPED_TRACE(speed);
        fly(20, 0, speed, ARROW_DRAG);
        // Launched 1.75 metres up, it is down by the first water square.
        EXPECT_LE(missile_trace.end_x, PX + 3);
        for (const Shown& s : shown) EXPECT_LE(s.x, PX + 3);
    }
}

// The pauses follow the speed along the ground: 30 and 10 milliseconds at
// full speed, longer as the missile slows, at most 200 and 150.
TEST_F(Flight, AShownFlightWaitsLongerAsTheMissileSlows) {
    fly(12, 0, 20.0f, 300.0f);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_LE(shown[0].wait, 40);
    for (size_t k = 1; k < shown.size(); ++k) {
        EXPECT_GE(shown[k].wait, shown[k - 1].wait);
        if (shown[k].wait < 200) {
            EXPECT_EQ(shown[k].second_wait, std::min(150, shown[k].wait - 20)) << k;
        }
        EXPECT_LE(shown[k].wait, 200);
        EXPECT_LE(shown[k].second_wait, 150);
    }
    EXPECT_GT(shown.back().wait, 40);
}

// None of these ends off the map or stays in the air for ever.
TEST_F(Flight, OddLaunchesEndOnTheMap) {
    const struct {
        const char* what;
        int dx, dy;
        float speed, drag;
    } cases[] = {
        {"no distance", 0, 0, 30.0f, 1.0f},   {"no speed", 8, 0, 0.0f, 1.0f},
        {"no drag", 8, 3, 30.0f, 0.0f},       {"heavy drag", 8, 3, 30.0f, 950.0f},
        {"beyond all drag", 8, 3, 30.0f, 1500.0f}, {"a negative drag", 8, 3, 30.0f, -50.0f},
        {"a fast one toward the edge", -300, 0, 400.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fly(c.dx, c.dy, c.speed, c.drag, 0.3f);
        EXPECT_GE(missile_trace.end_x, ZOOM_FIRST);
        EXPECT_LE(missile_trace.end_x, ZOOM_LAST);
        EXPECT_GE(missile_trace.end_y, ZOOM_FIRST);
        EXPECT_LE(missile_trace.end_y, ZOOM_LAST);
        EXPECT_TRUE(std::isfinite(missile_trace.impact_speed));
    }
    fly(0, 0);
    EXPECT_EQ(missile_trace.end_x, PX);
    EXPECT_EQ(missile_trace.flown_length, 0);
    EXPECT_TRUE(shown.empty());
}

}  // namespace
