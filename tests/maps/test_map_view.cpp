// The map view on the screen: the fixture world map and a small local map
// drawn through the software renderer and compared with reference pictures,
// the player's figure at the view centre, and fire glow by night and day.
//
// To make new reference pictures after a deliberate change of the drawing,
// run the test with KSM_WRITE_MAP_REFERENCE set to a folder; the pictures
// land there and are copied into tests/maps/reference by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "support/screen_session.h"
#include "maps/map_change.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/sight.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "objects/map_object_table.h"
#include "game/clock.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "support/fixture_world.h"
#include "ui/boxes.h"
#include "ui/gfx.h"
#include "ui/map_overlay.h"
#include "ui/message_line.h"

namespace {

// Draws the map through the software renderer, reads the frame back and judges it by its pixels.
// The fixture first pins what could vary a picture (weather, daylight, tint, random seed). A test
// then builds a scene with local_map() or world_map(), calls rebuild_view() and measures the
// output, either against a stored bitmap or against a second drawing with one thing changed. Since
// the scene lives in global layers and variables, the set-up must come before rebuild_view(), and
// the frame must be read before the next rebuild.
constexpr int LX = 230, LY = 230;  // the player on the local map

// Cuts the 450 by 460 map window, whose top left corner is at (15, 85), out of the whole frame.
// The caller owns the returned surface and frees it; null means that no frame could be read.
SDL_Surface* map_area() {
    SDL_Surface* frame = read_renderer_output();
    if (frame == nullptr) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 450, 460, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect src = {15, 85, 450, 460};
    SDL_BlitSurface(frame, &src, out, nullptr);
    SDL_FreeSurface(frame);
    return out;
}

// Mean absolute difference per colour channel, 0..255.
double difference(SDL_Surface* a, SDL_Surface* b) {
    // Pictures of unequal size count as the largest possible difference, which also keeps the loop
    // from reading past the smaller one.
    if (a->w != b->w || a->h != b->h) return 255.0;
    double sum = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const SDL_Color p = pixel_of(a, x, y), q = pixel_of(b, x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    // Three channels a pixel: a 450 by 460 picture has 621000 values, so the limit of 2.0 used
    // below allows a summed difference just under 1242000.
    return sum / (3.0 * a->w * a->h);
}

// Gives the mean of r + g + b over the rectangle, so the range is 0..765 and not 0..255. The
// rectangle must lie inside the frame and hold at least one pixel; -1 means no frame.
int area_brightness(int x0, int y0, int w, int h) {
    SDL_Surface* s = read_renderer_output();
    if (s == nullptr) return -1;
    long sum = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const SDL_Color c = pixel_of(s, x, y);
            sum += c.r + c.g + c.b;
        }
    SDL_FreeSurface(s);
    return int(sum / (w * h));
}

void compare_with_reference(const char* name) {
    SDL_Surface* now = map_area();
    ASSERT_NE(now, nullptr);
    // Written before the reference is loaded, so a picture that has no reference yet can still be
    // made; the comparison then goes on as usual.
    if (const char* dir = std::getenv("KSM_WRITE_MAP_REFERENCE")) {
        SDL_SaveBMP(now, (std::string(dir) + "/" + name).c_str());
    }
    const std::string path = std::string(KSM_SOURCE_DIR) + "/tests/maps/reference/" + name;
    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    ASSERT_NE(loaded, nullptr) << "no reference picture " << path;
    SDL_Surface* ref = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    const double d = difference(now, ref);
    EXPECT_LT(d, 2.0) << name << " differs from its reference by " << d;
    // Something was drawn at all: the picture is not one flat colour.
    const SDL_Color first = pixel_of(now, 10, 10);
    // Two blank pictures would agree perfectly and pass the check above. Every seventh pixel both
    // ways is compared with the one at (10, 10), until the first that differs.
    bool varied = false;
    for (int y = 0; y < now->h && !varied; y += 7)
        for (int x = 0; x < now->w && !varied; x += 7) {
            const SDL_Color c = pixel_of(now, x, y);
            varied = c.r != first.r || c.g != first.g || c.b != first.b;
        }
    EXPECT_TRUE(varied) << name;
    SDL_FreeSurface(now);
    SDL_FreeSurface(ref);
}

class MapView : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Plr;
        // The pictures need a drawing that does not depend on timing; TearDown sets this back to
        // 5.
        map_effect_frame_ms = 0;
        messages_suppressed = true;
        set_map_view_geometry(1.0f);
        map_view_state = 1;
        // Cleared first, then the two needed values set; the other way round the clearing would
        // wipe them.
        std::memset(&weather.current, 0, sizeof weather.current);
        weather.current.ice = 10;
        weather.current.daylight = 1.0f;
        tint_r = tint_g = tint_b = 255;
        map_lighting_on = false;
        std::memset(Data, 0, sizeof Data);
        // The same factor for every ray, so that sight does not favour a direction in the picture.
        double ones[SIGHT_RAYS];
        for (double& n : ones) n = 1.0;
        fill_sight_table(ones, 50);
        seed_random(7);
    }
    void TearDown() override {
        Plr = saved_;
        map_view_state = 0;
        messages_suppressed = false;
        map_effect_frame_ms = 5;
        tint_r = tint_g = tint_b = 255;
        std::memset(Data, 0, sizeof Data);
    }
    // Lays out an 81 by 81 patch, x and y from 190 to 270, with the player in its middle at (230,
    // 230). Cells outside the patch keep what they held.
    void local_map() {
        init_terrain_types_for_date(6, 20);
        std::memset(Plr.map_name, 0, sizeof Plr.map_name);
        copy_text(Plr.map_name, "ZOOMMAP");
        is_world_map();
        view_half_w = map_view.half_w;
        view_half_h = map_view.half_h;
        player_x = LX;
        player_y = LY;
        Plr.facing = 0;
        Plr.month = 6;
        Plr.day = 20;
        Plr.total_minutes = 100000;
        for (int y = LY - 40; y <= LY + 40; ++y) {
            // The index of the row's westmost cell; the 81 cells (40 + 1 + 40) follow it in
            // memory, so each layer's row is filled in one go.
            const size_t at = map_index(LX - 40, y);
            std::memset(terrain_layer + at, 250, 81);
            std::memset(height_layer + at, 1, 81);
            std::memset(cover_layer + at, 0, 81);
            std::memset(remembered_layer + at, ' ', 81);
            std::memset(view_extra_layer + at, 0, 81);
        }
        // Sets code and height together; without a height the cell stays level with the ground,
        // which is 1.
        auto put = [](int x, int y, uint8_t code, uint8_t h = 1) {
            terrain_layer[map_index(x, y)] = code;
            height_layer[map_index(x, y)] = h;
        };
        for (int x = LX + 6; x <= LX + 9; ++x) put(x, LY - 3, 13);  // spruces
        put(LX + 4, LY + 4, 24);                                  // an alder
        put(LX + 3, LY - 6, 10);                                  // a birch
        // The height value grows eastward across the pond, from 4 + 2 = 6 at x 232 to 4 + 7 = 11
        // at x 237.
        for (int y = LY + 6; y <= LY + 10; ++y)                   // a pond
            for (int x = LX + 2; x <= LX + 7; ++x) put(x, y, 247, uint8_t(4 + x - LX));
        // The same terrain code as the ground around it, so only the height of 3 sets the rise
        // apart.
        for (int y = LY - 10; y <= LY - 8; ++y)                   // a rise
            for (int x = LX - 2; x <= LX + 5; ++x) put(x, y, 250, 3);
        cover_layer[map_index(LX + 2, LY - 2)] = 1;               // lichen
        for (int x = LX + 10; x <= LX + 12; ++x) put(x, LY + 2, 200);  // a wall
    }
    void world_map() {
        init_terrain_types_for_date(6, 1);
        fixture_ = make_fixture_world("Viewer");
        // Loaded as a game loads the world map: the layers and the
        // player's memory of it come from the files, whatever the layers
        // held before.
        GetMap(Plr.map_name);
        is_world_map();
        player_x = fixture_.grove.x;
        player_y = fixture_.grove.y;
        Plr.facing = 6;
    }
    PlayerRecord saved_;
    // Members are built in this order and destroyed in reverse, so the play folder is there before
    // the screen opens and until after it closes.
    PlayFolder folder_{true};
    ScreenSession screen_;
    FixtureWorld fixture_;
};

TEST_F(MapView, TheWorldMapMatchesItsReferencePicture) {
    world_map();
    // world_map() leaves the view's half sizes alone, unlike local_map(), so they are set here
    // before the drawing.
    view_half_w = map_view.half_w;
    view_half_h = map_view.half_h;
    rebuild_view();
    compare_with_reference("map_view_world.bmp");
}

TEST_F(MapView, ALocalMapMatchesItsReferencePicture) {
    local_map();
    rebuild_view();
    compare_with_reference("map_view_local.bmp");
}

TEST_F(MapView, ThePlayersFigureStandsAtTheViewCentre) {
    local_map();
    rebuild_view();
    // The view cell (30, 30) on the screen: texture (532, 591) shown from (306, 360).
    const int cx = 15 + 532 - 306, cy = 85 + 591 - 360;
    // The centre works out at (241, 316). The first frame is kept with the figure drawn; the
    // second is drawn with both figure tiles at -1.
    SDL_Surface* with = read_renderer_output();
    const int saved_male = tile_pc_male, saved_dirs = tile_facedirs;
    tile_pc_male = tile_facedirs = -1;
    rebuild_view();
    SDL_Surface* without = read_renderer_output();
    // Put back before the first ASSERT, which would leave the test at once and let the -1 values
    // reach later tests.
    tile_pc_male = saved_male;
    tile_facedirs = saved_dirs;
    ASSERT_NE(with, nullptr);
    ASSERT_NE(without, nullptr);
    int changed_centre = 0, changed_far = 0;
    for (int y = -12; y <= 8; ++y)
        for (int x = -9; x <= 9; ++x) {
            const SDL_Color a = pixel_of(with, cx + x, cy + y), b = pixel_of(without, cx + x, cy + y);
            changed_centre += (a.r != b.r || a.g != b.g || a.b != b.b);
            // The same patch 90 pixels to the right, five cells of 18. It must not change at all,
            // which shows that the two drawings differ by the figure and not by chance.
            const SDL_Color c = pixel_of(with, cx + x + 90, cy + y), d = pixel_of(without, cx + x + 90, cy + y);
            changed_far += (c.r != d.r || c.g != d.g || c.b != d.b);
        }
    EXPECT_GT(changed_centre, 30);
    EXPECT_EQ(changed_far, 0);
    SDL_FreeSurface(with);
    SDL_FreeSurface(without);
}

TEST_F(MapView, ALitFireGlowsAtNightAndNotByDay) {
    local_map();
    // A fire three cells south-east; the glow is measured two cells beyond it.
    const int fire_x = LX + 3, fire_y = LY + 1;
    // Cells are 18 by 20 pixels. View cell (35, 31) gives 15 + 630 - 8 - 306 = 331 and 85 + 620 -
    // 9 - 360 = 336.
    const int sx = 15 + (33 + 2) * 18 - 8 - 306, sy = 85 + 31 * 20 - 9 - 360;
    // Draws the scene afresh and measures a 9 by 9 patch. The object list is emptied first, so no
    // fire stays from the call before, and the seed is the same each time, so two results differ
    // only by fire and tint.
    auto scene = [&](bool fire, int tint) {
        std::memset(Data, 0, sizeof Data);
        if (fire) {
            clear_staging_object();
            map_object_staging.TYPE = 8;
            map_object_staging.x = uint16_t(fire_x);
            map_object_staging.y = uint16_t(fire_y);
            map_object_staging.DATA = 300;
            map_object_staging.time_stamp = Plr.total_minutes;
            map_object_staging.expire_minute = uint32_t(Plr.total_minutes + 300);
            insert_map_object(-1);
        }
        tint_r = tint_g = tint_b = tint;
        seed_random(3);
        rebuild_view();
        return area_brightness(sx - 4, sy - 4, 9, 9);
    };
    const int night_fire = scene(true, 40), night_dark = scene(false, 40);
    EXPECT_GT(night_fire, night_dark + 20);
    // At full tint the fire must add nothing at the measured spot, hence equality and not a
    // tolerance.
    const int day_fire = scene(true, 255), day_plain = scene(false, 255);
    EXPECT_EQ(day_fire, day_plain);
}

TEST_F(MapView, AZoomedOutViewDrawsMoreCells) {
    local_map();
    set_map_view_geometry(0.5f);
    // At half size a cell is 9 by 10 pixels: 450 / 9 = 50 cells across and 460 / 10 = 46 down,
    // whose halves are 25 and 23.
    EXPECT_EQ(view_half_w, 25);
    EXPECT_EQ(view_half_h, 23);
    rebuild_view();
    // Twenty cells east is inside the half width of 25 but outside the view at full size, so the
    // answer must turn with the geometry.
    EXPECT_EQ(is_in_view(LX + 20, LY), 1);
    set_map_view_geometry(1.0f);
    rebuild_view();
    EXPECT_EQ(is_in_view(LX + 20, LY), 0);
}

}  // namespace
