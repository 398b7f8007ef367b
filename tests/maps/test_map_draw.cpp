// The map view drawing without a screen: octants, light sources and their
// shapes, the rebuild's marks, the object pass's marks, and the small
// tables of sizes, tints and foliage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/map_things.h"
#include "maps/map_view.h"
#include "maps/sight.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "objects/map_marks.h"
#include "objects/object_store.h"
#include "objects/map_object_table.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "support/play_folder.h"
#include "ui/map_overlay.h"
#include "ui/message_line.h"
#include "base/platform.h"

namespace {

// Checks how the map view is built by reading the global layers back, with no screen in use. The
// fixture stands a player at (200, 200) on cleared ground; a test then changes cells or inserts
// objects, calls rebuild_view, light_circle or draw_map_objects, and looks at the marks left in
// the view, light, remembered and occupied layers. The rebuild has to come before the object pass,
// since that pass turns sight marks into marks of its own. The tables of octants, shapes, sizes
// and tints are plain functions and are tested without the fixture.
constexpr int PX = 200, PY = 200;

// Clears the whole name buffer first, so no tail of a longer name stays behind. The result of
// is_world_map() is dropped on purpose: the call also brings map_kind in line with the new name.
void draw_set_map(const char* name) {
    std::memset(Plr.map_name, 0, sizeof Plr.map_name);
    copy_text(Plr.map_name, name);
    is_world_map();
}

// Fixture for tests that touch the global map state. It copies the player record and the snow
// before changing them and puts both back afterwards. The terrain layers are not restored, so a
// test that works outside the cleared square must clear its own ground first.
class MapDraw : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Plr;
        std::memset(&Plr, 0, sizeof Plr);
        // Bare ground: no snow of an earlier test's weather on it.
        saved_snow_ = weather.current.snow;
        weather.current.snow = 0;
        init_terrain_types_for_date(6, 1);
        clear_area(PX, PY);
        // MAP_CELLS serves as a byte count here, which holds because the layer has one byte for a
        // cell.
        std::memset(view_layer, VIEW_UNSEEN, MAP_CELLS);
        std::memset(Data, 0, sizeof Data);
        draw_set_map("ZOOMMAP");
        player_x = PX;
        player_y = PY;
        // With half sizes 12 and 11 around (200, 200), the window spans columns 188 to 212 and
        // rows 189 to 211, well inside the cleared square.
        view_half_w = 12;
        view_half_h = 11;
        // A start of 10000 minutes leaves room to set time stamps in the past without going below
        // zero.
        Plr.total_minutes = 10000;
        double ones[SIGHT_RAYS];
        // One factor for all rays, so the table favours no direction and what is seen depends on
        // facing and terrain.
        for (double& n : ones) n = 1.0;
        fill_sight_table(ones, 50);
        messages_suppressed = true;
    }
    // Objects and lights are emptied as well, because both live in global arrays and would show up
    // in the next test.
    void TearDown() override {
        Plr = saved_;
        weather.current.snow = saved_snow_;
        messages_suppressed = false;
        std::memset(Data, 0, sizeof Data);
        clear_map_lights();
    }
    // Resets a square of 121 by 121 cells centred on (cx, cy), one row at a time. There is no
    // bounds check: the centre must lie at least 60 cells from each edge of the map. Around x 200
    // it covers columns 140 to 260.
    static void clear_area(int cx, int cy) {
        for (int y = cy - 60; y <= cy + 60; ++y) {
            const size_t at = map_index(cx - 60, y);
            std::memset(terrain_layer + at, 250, 121);
            std::memset(height_layer + at, 0, 121);
            std::memset(cover_layer + at, 0, 121);
            std::memset(remembered_layer + at, ' ', 121);
        }
    }
    // Builds an object in the shared staging record and inserts it, returning its index in Data.
    // The staging record is cleared first so that fields of the object before it do not carry
    // over. Tests use the index to set times or positions directly.
    static int add(uint8_t kind, int x, int y, int data = 0, int amount = 0) {
        clear_staging_object();
        map_object_staging.TYPE = kind;
        map_object_staging.x = uint16_t(x);
        map_object_staging.y = uint16_t(y);
        map_object_staging.DATA = data;
        map_object_staging.amount = uint16_t(amount);
        return insert_map_object(-1);
    }
    // Counts the listed lights up to the first slot whose x is 0, which stands for the end of the
    // list. Lights placed by these tests must therefore keep off column 0.
    static int lights_listed() {
        int n = 0;
        while (n < MAP_LIGHT_SLOTS && map_lights[n].x != 0) ++n;
        return n;
    }
    PlayerRecord saved_;
    decltype(weather.current.snow) saved_snow_ = 0;
    PlayFolder folder_{true};
};

// With no loss, the view covers octants f - 2 to f + 1, wrapped at 8: facing 0 gives 6, 7, 0, 1.
// Loss bit 1 drops f - 2 and bit 2 drops f + 1. A shield held high drops two octants on one side,
// and the hand decides which side.
TEST(MapDrawTables, OctantsFollowFacingSightLossAndShield) {
    struct Case {
        int facing, loss, stance, hand;
        std::vector<int> octants;
    } cases[] = {
        {0, 0, 0, 1, {6, 7, 0, 1}},
        {1, 3, 0, 1, {0, 1}},  // both sight-loss bits: f - 1 and f
        {1, 1, 0, 1, {0, 1, 2}},
        {2, 2, 0, 1, {0, 1, 2}},
        {0, 0, 5, 1, {0, 1}},  // shield held high in the first hand
        {0, 0, 5, 2, {6, 7}},  // in the second hand
        {0, 0, 4, 1, {6, 7, 0, 1}},  // not held high
        {7, 0, 0, 1, {5, 6, 7, 0}},
    };
    for (const Case& c : cases) {
        int out[4];
        // The function returns how many octants it wrote, at most four; entries past n are unset
        // and stay out of the comparison. The order of the octants counts too.
        const int n = view_octants(c.facing, c.loss, c.stance, c.hand, out);
        EXPECT_EQ(std::vector<int>(out, out + n), c.octants) << c.facing << " " << c.loss << " " << c.stance;
    }
}

// The counts follow from squares with cut corners: radius 2 is 5 x 5 less 4 corner cells, 21;
// radius 3 is 7 x 7 less 3 cells at each corner, 37. Radius 1 keeps its full 3 x 3.
TEST(MapDrawTables, LightShapesAreCutAtTheCornersAndCappedAtFive) {
    auto count = [](int r) {
        int n = 0;
        // The scan reaches 8 cells out, past the largest radius of 5, so a shape that grew beyond
        // the cap would raise the count.
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -8; dx <= 8; ++dx) n += light_shape_contains(r, dx, dy);
        return n;
    };
    EXPECT_EQ(count(0), 1);
    EXPECT_EQ(count(1), 9);
    EXPECT_EQ(count(2), 21);
    EXPECT_EQ(count(3), 37);
    EXPECT_EQ(light_shape_contains(2, 2, 2), 0);
    EXPECT_EQ(light_shape_contains(2, 1, 2), 1);
    EXPECT_EQ(count(9), count(5));  // a larger radius is taken as 5
    EXPECT_EQ(light_shape_contains(9, 6, 0), 0);
}

TEST(MapDrawTables, SizesTintsAndFoliage) {
    EXPECT_EQ(stack_copies(1, 10), 10);  // ten arrows
    // More items do not mean more copies: 25 of kind 1 are drawn as 9, fewer than the 10 copies
    // for 10 items.
    EXPECT_EQ(stack_copies(1, 25), 9);
    EXPECT_EQ(stack_copies(1, 0), 1);
    EXPECT_EQ(stack_copies(10, 2), 1);  // a light track
    EXPECT_EQ(stack_copies(10, 33), 5);
    EXPECT_EQ(stack_copies(9, 9), 8);
    EXPECT_EQ(stack_copies(66, 20), 8);
    EXPECT_EQ(stack_copies(8, 20), 1);

    const struct {
        int minutes;
        // Values sit on both sides of a step: 59 minutes still gives 0.5 and 60 already 0.55. A
        // time of -1 gives 0.55 as well, not the smallest scale.
        float scale;
    } fires[] = {{-1, 0.55f}, {10, 0.3f}, {20, 0.4f}, {40, 0.45f}, {59, 0.5f}, {60, 0.55f},
                 {130, 0.6f}, {480, 0.9f}, {540, 1.0f}, {700, 1.1f}};
    for (const auto& f : fires) EXPECT_FLOAT_EQ(fire_scale_for_minutes(f.minutes), f.scale) << f.minutes;

    EXPECT_EQ(fire_light_radius(25, false), 1);
    EXPECT_EQ(fire_light_radius(60, false), 2);
    // The step to radius 3 comes after 120, not at it. With the second argument true the radius is
    // 1 even for 500 minutes.
    EXPECT_EQ(fire_light_radius(120, false), 2);
    EXPECT_EQ(fire_light_radius(121, false), 3);
    EXPECT_EQ(fire_light_radius(500, true), 1);

    EXPECT_FLOAT_EQ(creature_size_scale(3), 0.4f);
    EXPECT_FLOAT_EQ(creature_size_scale(13), 0.85f);
    EXPECT_FLOAT_EQ(creature_size_scale(30), 1.0f);

    EXPECT_EQ(foliage_percent_for(6, 20), 65);
    // 65 percent of 255 is 165.75, and rounding up makes it 166; rounding down would give 165.
    EXPECT_EQ(int(std::ceil(65 / 100.0 * 255)), 166);
    EXPECT_EQ(foliage_percent_for(4, 10), 5);
    EXPECT_EQ(foliage_percent_for(7, 30), 100);
    EXPECT_EQ(foliage_percent_for(9, 30), 0);
    EXPECT_EQ(foliage_percent_for(8, 5), 95);
    EXPECT_EQ(foliage_percent_for(1, 15), 0);

    EXPECT_EQ(water_height_tint(10), 0);
    EXPECT_EQ(water_height_tint(20), 40);
    EXPECT_EQ(water_height_tint(30), 75);
    EXPECT_EQ(water_height_tint(40), 120);
    // The tint by height ends at 255, the most a byte can hold, while the tint by depth levels off
    // at 70 from depth 7 or earlier.
    EXPECT_EQ(water_height_tint(200), 255);
    EXPECT_EQ(open_water_tint(2), 0);
    EXPECT_EQ(open_water_tint(3), 10);
    EXPECT_EQ(open_water_tint(7), 70);
    EXPECT_EQ(open_water_tint(12), 70);
    // Which tint a water cell gets: local open water in sight by its depth,
    // everything else (also local water out of sight) by its height.
    struct WaterCase {
        // The heights are picked so that the two tables disagree: 20 gives 40 by height but 70 by
        // depth, and 5 gives 0 by height but 40 by depth. A wrong choice of table therefore shows
        // in the result.
        bool world, in_sight, open;
        int height, tint;
    } water[] = {
        {true, true, true, 20, 40},    // the world map: the height tint
        {true, false, true, 40, 120},
        {false, true, true, 5, 40},    // local open water in sight: its depth
        {false, true, true, 20, 70},
        {false, false, true, 20, 40},  // local water out of sight: the height tint
        {false, false, true, 5, 0},
        {false, true, false, 30, 75},  // frozen water in sight: the height tint
    };
    for (const WaterCase& c : water)
        EXPECT_EQ(water_cell_tint(c.world, c.in_sight, c.open, c.height), c.tint)
            << c.world << c.in_sight << c.open << " " << c.height;
}

TEST_F(MapDraw, FireSizeFollowsFuelAndAge) {
    // For kind 8 the amount is taken off the fuel and the age added: 100 - 40 leaves 60, and 70
    // burnt makes 130. The amount is also a lower limit, which is why 0 fuel with amount 430 still
    // counts as a large fire.
    struct Case {
        uint8_t kind;
        int data, amount, age;
        float factor;
    } cases[] = {
        {8, 70, 0, 0, 0.5f},    // 70 minutes of fuel, no amount
        {8, 50, 0, 0, 0.4f},
        {8, 100, 40, 70, 0.6f},  // 60 left + 70 burnt
        {8, 0, 430, 0, 1.0f},   // the amount is the least
        {98, 250, 0, 0, 0.8f},
        {98, 10, 0, 0, 0.4f},
    };
    for (const Case& c : cases) {
        const int i = add(c.kind, PX + 1, PY, c.data, c.amount);
        // The age is made by moving the stamp back from the current time, so an age of 70 is
        // stamped 9930.
        Data[i].time_stamp = Plr.total_minutes - c.age;
        EXPECT_FLOAT_EQ(fire_size_factor(i), c.factor) << c.data << " " << c.amount;
        free_map_object(i);
    }
    // An index of -1 names no object and must still give a usable factor.
    EXPECT_FLOAT_EQ(fire_size_factor(-1), 0.4f);
}

TEST_F(MapDraw, FiresLightByTheirFuelAndAFireplaceAlwaysOne) {
    struct Case {
        int minutes_left;
        uint8_t ground;
        int radius;
    } cases[] = {{25, 250, 1}, {60, 250, 2}, {121, 250, 3}, {500, 4, 1}};
    for (const Case& c : cases) {
        // Removes the fire of the case before, so that one light is expected. The lights
        // themselves are not cleared here; rebuild_view has to drop the old ones.
        std::memset(Data, 0, sizeof Data);
        terrain_layer[map_index(PX + 2, PY)] = c.ground;
        const int i = add(8, PX + 2, PY);
        // What counts is the time left until expiry: 60 minutes left means an expiry at 10060 and
        // radius 2.
        Data[i].expire_minute = uint32_t(Plr.total_minutes + c.minutes_left);
        rebuild_view();
        ASSERT_EQ(lights_listed(), 1) << c.minutes_left;
        EXPECT_EQ(map_lights[0].radius, c.radius) << c.minutes_left;
        // The last lit cell and the first dark one pin the radius exactly: for radius 2 around x
        // 202 these are 204 and 205.
        EXPECT_EQ(light_grid[light_index(PX + 2 + c.radius, PY)], 1);
        EXPECT_EQ(light_grid[light_index(PX + 3 + c.radius, PY)], 0);
        EXPECT_EQ(lights_on, 1);
    }
}

TEST_F(MapDraw, LightStopsAtWallsAndTheHundredAndFirstCircleIsLitButNotListed) {
    // A wall east of the fire: the cells behind it stay dark.
    terrain_layer[map_index(PX + 4, PY)] = 200;
    // Radius 5 around x 202 would reach 207. The wall at 204 is lit itself, 205 behind it is not,
    // and on the open side the light gets to 197, its full five cells.
    light_circle(PX + 2, PY, 5, false);
    EXPECT_EQ(light_grid[light_index(PX + 4, PY)], 1);
    EXPECT_EQ(light_grid[light_index(PX + 5, PY)], 0);
    EXPECT_EQ(light_grid[light_index(PX - 3, PY)], 1);

    clear_map_lights();
    // Radius 0 lights a single cell, and n % 20 with n / 20 gives each circle a cell of its own.
    // The last one, n = 100, falls on (190, 195), so the light found there can come from no other
    // circle.
    for (int n = 0; n < 101; ++n) light_circle(PX - 10 + n % 20, PY - 10 + n / 20, 0, true);
    EXPECT_EQ(lights_listed(), 100);
    EXPECT_EQ(light_grid[light_index(PX - 10 + 100 % 20, PY - 10 + 100 / 20)], 1);
    // The same circle again is not listed twice.
    clear_map_lights();
    light_circle(PX, PY, 2, true);
    // A second entry would use up one of the 100 places in the list.
    light_circle(PX, PY, 2, true);
    EXPECT_EQ(lights_listed(), 1);
    // A radius above five is registered and lit as five.
    clear_map_lights();
    light_circle(PX, PY - 20, 9, true);
    EXPECT_EQ(map_lights[0].radius, 5);
}

TEST_F(MapDraw, TheRebuildMarksSightAndForgetsTheOldWindow) {
    Plr.facing = 0;
    rebuild_view();
    // The player's own cell is marked 'C', cells in sight '4'. Facing 0 looks east, so x 205 is
    // seen and x 195 is not.
    EXPECT_EQ(view_layer[map_index(PX, PY)], 'C');
    EXPECT_EQ(view_layer[map_index(PX + 5, PY)], '4');
    EXPECT_EQ(view_layer[map_index(PX - 5, PY)], VIEW_UNSEEN);  // behind the player
    EXPECT_EQ(is_in_view(PX + 5, PY), 1);
    EXPECT_EQ(remembered_layer[map_index(PX + 5, PY)], 250);

    // Far away: nothing of the old window is left in sight.
    clear_area(PX + 300, PY);
    // The new window around x 500 does not overlap the old one, so old marks can vanish only if
    // the rebuild erases them, not by being drawn over.
    player_x = PX + 300;
    rebuild_view();
    // Twenty cells each way is wider than the old window, which catches marks left just past its
    // border too.
    for (int y = PY - 20; y <= PY + 20; ++y)
        for (int x = PX - 20; x <= PX + 20; ++x) ASSERT_EQ(view_layer[map_index(x, y)], VIEW_UNSEEN);
    EXPECT_EQ(view_layer[map_index(PX + 305, PY)], '4');
    // The remembered map keeps what was seen.
    EXPECT_EQ(remembered_layer[map_index(PX + 5, PY)], 250);
    EXPECT_EQ(drawn_layer[map_index(PX + 305, PY)], 250);
}

TEST_F(MapDraw, AtTheLeftEdgeOfTheMapTheViewStaysInside) {
    // 61 is chosen so that the square starts at column 1; a centre nearer the edge would make
    // clear_area start outside the row.
    clear_area(61, PY);
    player_x = 3;
    Plr.facing = 4;
    rebuild_view();
    // The window's left side would be at 3 - 12 = -9. Column 0 lies nine cells from it, and 27 is
    // three times that; x -10 falls outside the window and is held at 0.
    EXPECT_EQ(view_column(0), 27);
    EXPECT_EQ(view_column(3 - 13), 0);
    EXPECT_EQ(view_layer[map_index(1, PY)], '4');
    // Column 0 is not in view although its neighbour at x 1 is marked as seen.
    EXPECT_EQ(is_in_view(0, PY), 0);
}

// An item on the ground shows what it holds; plants lie faint, except the
// straw and fibre made of them.
TEST_F(MapDraw, ItemsOnTheGroundShowWhatTheyHoldAndPlantsLieFaint) {
    // ItemTypes is global and the fixture does not restore it, so the four records are kept here
    // and put back at the end. The checks between use EXPECT, which carries on after a failure, so
    // the restore is still reached.
    const ObjectRecord kept[4] = {ItemTypes[10], ItemTypes[11], ItemTypes[12], ItemTypes[13]};
    auto type = [](int id, uint8_t item_class, int kind, const char* tile, int contents) {
        ItemTypes[id] = ObjectRecord{};
        ItemTypes[id].item_class = item_class;
        ItemTypes[id].kind = kind;
        std::strncpy(ItemTypes[id].tile, tile, sizeof ItemTypes[id].tile);
        ItemTypes[id].contents = contents;
    };
    type(10, 11, 300, "it-berry", 0);
    type(11, 11, 429, "it-straw", 0);
    type(12, 5, 200, "it-box", 10);
    type(13, 5, 201, "it-pot", 0);
    struct Case {
        int id;
        // The box holds item 10 and takes its tile, yet lies at full 255: the faint 60 belongs to
        // the plant itself, not to a container showing it. Item 11 is of the same class as 10 but
        // its kind 429 is excepted.
        const char* tile;
        int alpha;
    } cases[] = {{10, "it-berry", 60}, {11, "it-straw", 255}, {12, "it-berry", 255}, {13, "it-pot", 255}};
    for (const Case& c : cases) {
        int alpha = 0;
        EXPECT_STREQ(map_item_tile_name(c.id, &alpha), c.tile) << c.id;
        EXPECT_EQ(alpha, c.alpha) << c.id;
    }
    for (int i = 0; i < 4; ++i) ItemTypes[10 + i] = kept[i];
}

TEST_F(MapDraw, TheObjectPassMarksWhatItDraws) {
    Plr.facing = 0;
    rebuild_view();
    const int item = add(1, PX + 3, PY, 5, 1);
    const int track = add(10, PX + 4, PY, 0, 3);
    const int hidden = add(1, PX - 4, PY, 5, 1);  // behind the player
    const int fire = add(8, PX + 5, PY, 100, 0);
    const int lost = add(1, PX + 1, PY, 5, 1);
    // The position is changed after the insert; 5000 is past the last column, 3071.
    Data[lost].x = 5000;  // an item off the map is freed
    const int hole = add(94, PX + 2, PY - 1);

    // The item's cell must keep its '4' here, which shows that this pass leaves other kinds to the
    // later call with 0.
    draw_map_objects(128);  // ice holes only
    EXPECT_EQ(view_layer[map_index(PX + 3, PY)], '4');
    EXPECT_EQ(view_layer[map_index(PX + 2, PY - 1)], '!');

    draw_map_objects(0);
    EXPECT_EQ(view_layer[map_index(PX + 3, PY)], '!');
    EXPECT_EQ(occupied_layer[map_index(PX + 3, PY)], 1);
    EXPECT_EQ(view_layer[map_index(PX + 4, PY)], '4');  // tracks leave no mark
    EXPECT_EQ(occupied_layer[map_index(PX + 4, PY)], 0);
    EXPECT_EQ(view_layer[map_index(PX - 4, PY)], VIEW_UNSEEN);
    EXPECT_EQ(occupied_layer[map_index(PX - 4, PY)], 0);
    // Only bit 2 of the mark is looked at; other bits may be set without failing the test.
    EXPECT_EQ(object_mark_layer[map_index(PX + 5, PY)] & 2, 2);  // no tall terrain over the fire
    EXPECT_EQ(Data[lost].TYPE, KIND_FREED);
    (void)item;
    (void)track;
    (void)hidden;
    (void)fire;
    (void)hole;

    // On the world map the ice-hole pass draws nothing.
    draw_set_map("BIGMAP");
    // The earlier pass left '!' on this cell. It is set back to '4' so that a hole drawn on the
    // world map would be noticed.
    view_layer[map_index(PX + 2, PY - 1)] = '4';
    draw_map_objects(128);
    EXPECT_EQ(view_layer[map_index(PX + 2, PY - 1)], '4');
}

TEST_F(MapDraw, SmallQueries) {
    // The spot is three cells off on both axes, so finding it with radius 3 shows that the search
    // covers a square with its corners.
    terrain_layer[map_index(PX + 3, PY + 3)] = 13;
    EXPECT_EQ(terrain_within_radius(PX, PY, 13, 3), 1);
    EXPECT_EQ(terrain_within_radius(PX, PY, 13, 2), 0);
    EXPECT_EQ(terrain_within_radius(0, 0, 32, 1), 1);  // outside the map reads 32

    struct Case {
        // The cover byte holds two values: the low three bits name the surface growth and the bits
        // above them the rock. 2 | (1 << 3) is moss with base rock. Digging depends on the rock
        // part here: 1 gives -1, 2 gives 0, and 0 or 3 give 1.
        uint8_t cover;
        int diggable;
    } cases[] = {{1 << 3, -1}, {2 << 3, 0}, {0, 1}, {3 << 3, 1}};
    for (const Case& c : cases) {
        cover_layer[map_index(PX, PY)] = c.cover;
        EXPECT_EQ(ground_diggable_at(PX, PY), c.diggable) << int(c.cover);
    }
    struct Words {
        uint8_t cover;
        int snow;
        const char* start;
    } words[] = {
        {1, 0, "Lichen covered Ground"},
        {2 | (1 << 3), 0, "Moss covered Ground with Base rock"},
        {4, 0, "Ground"},  // no surface kind of its own
        {2 << 3, 0, "Ground with Crag"},
    };
    char text[200];
    for (const Words& w : words) {
        cover_layer[map_index(PX, PY)] = w.cover;
        cell_description_text(PX, PY, text, sizeof text);
        EXPECT_STREQ(text, w.start);
    }
    // Snow on open ground, left out when asked.
    cover_layer[map_index(PX, PY)] = 1 << 3;
    const int snow = weather.current.snow;
    weather.current.snow = 300;
    cell_description_text(PX, PY, text, sizeof text);
    // rfind with position 0 tests for a prefix, so the wording of the snow itself is left open.
    EXPECT_EQ(std::string(text).rfind("Ground with Base rock, and ", 0), 0u) << text;
    cell_description_text(PX, PY, text, sizeof text, "[skip snow]");
    EXPECT_STREQ(text, "Ground with Base rock");
    weather.current.snow = snow;
    // A tree's mark: felling begun and bark taken.
    terrain_layer[map_index(PX + 1, PY)] = 10;
    const int mark = add_plant_mark(PX + 1, PY);
    // ASSERT rather than EXPECT, because a negative index must not reach Data[mark] below.
    ASSERT_GE(mark, 0);
    // On a plant mark a time stamp other than 0 means felling has begun, and bit 2 of subkind
    // means bark taken. The bit is added with |= to keep the others, and the two notes come and go
    // separately.
    Data[mark].time_stamp = 20;
    Data[mark].subkind |= 2;
    cell_description_text(PX + 1, PY, text, sizeof text);
    EXPECT_STREQ(text, "Birch (partially felled, bark harvested)");
    Data[mark].time_stamp = 0;
    cell_description_text(PX + 1, PY, text, sizeof text);
    EXPECT_STREQ(text, "Birch (bark harvested)");

    cover_layer[map_index(PX, PY)] = 1;
    // Six bytes hold five letters and the closing zero, so the text is cut to fit the buffer and
    // still terminated.
    char tiny[6];
    cell_description_text(PX, PY, tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "Liche");
}

}  // namespace
