// The map information panel: region colours, the terrain picture of a world
// cell, the place texts, and redrawing only on a change of place.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "maps/map_layers.h"
#include "screens/map_panel.h"
#include "maps/markers.h"
#include "maps/regions.h"
#include "maps/terrain_types.h"
#include "play_folder.h"
#include "support/canvas_pixels.h"
#include "support/screen_session.h"
#include "ui/boxes.h"
#include "ui/font.h"
#include "ui/gfx.h"
#include "game/player.h"
#include "base/platform.h"

namespace {

// Checks the colours, picture names and place texts of the map panel against world tables that the
// tests fill themselves. The fixture spreads one terrain code and one culture over the whole
// grids, empties the markers and region name codes and sets the date, so a result comes from the
// few cells a test then changes. These tables and Plr are globals shared with the screen code, and
// SetUp lays them anew before each test. The player's position and last_place_text are not among
// them: a test that needs them sets them itself.
struct MapPanel : ::testing::Test {
    PlayFolder play{true};
    void SetUp() override {
        std::memset(stored_world_terrain, 235, MAP_CELLS);
        std::memset(terrain_layer, 235, MAP_CELLS);
        std::memset(culture_grid, 10, CULTURE_CELLS);
        std::memset(Markers, 0, sizeof Markers);
        init_terrain_types_for_date(6, 1);
        init_region_name_parts();
        std::memset(region_name_codes, 0, sizeof region_name_codes);
        Plr.month = 6;
        Plr.day = 1;
        copy_text(Plr.map_name, "BIGMAP");
    }
    // Writes the code to the stored world and to the terrain layer alike, so the two agree about
    // the cell whichever of them is read.
    static void put(int x, int y, uint8_t code) {
        stored_world_terrain[map_index(x, y)] = code;
        terrain_layer[map_index(x, y)] = code;
    }
};

TEST_F(MapPanel, RegionColours) {
    struct Case {
        int code;
        RegionColour c;
        uint32_t rgba;
    };
    // The packed value has its own column because it is not always the triple packed: code 2 has
    // green 252 in the triple but 0xFB, 251, in the packed colour. Codes 10, 13 and -1 give opaque
    // black.
    const Case cases[] = {{0, {0, 192, 0}, 0x00C000FF},       {2, {128, 252, 0}, 0x80FB00FF},
                          {5, {0, 96, 200}, 0x0060C8FF},      {8, {255, 255, 255}, 0xFFFFFFFF},
                          {11, {200, 0, 252}, 0xC800FCFF},    {10, {0, 0, 0}, 0x000000FF},
                          {13, {0, 0, 0}, 0x000000FF},        {-1, {0, 0, 0}, 0x000000FF}};
    for (const Case& c : cases) {
        const RegionColour got = area_colour_rgb(c.code);
        EXPECT_EQ(got.r, c.c.r) << c.code;
        EXPECT_EQ(got.g, c.c.g) << c.code;
        EXPECT_EQ(got.b, c.c.b) << c.code;
        EXPECT_EQ(area_colour_rgba(c.code), c.rgba) << c.code;
    }
    // Here a code without a colour gives plain 0, where area_colour_rgba gives black with full
    // alpha.
    EXPECT_EQ(area_colour(10), 0u);
    EXPECT_EQ(area_colour(12), 0u);
    EXPECT_NE(area_colour(9), 0u);
}

TEST_F(MapPanel, TerrainPictureOfAWorldCell) {
    put(100, 100, 94);
    EXPECT_STREQ(terrain_picture_name(100, 100), "terrain-mountain.jpg");
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // Leaves the right-hand column at 235, so two columns of three cells hold 94. The
            // count of 6 below therefore includes the middle cell itself; with that cell alone the
            // picture was still the mountain.
            if (dx != 1) put(100 + dx, 100 + dy, 94);
        }
    }
    EXPECT_EQ(count_fell_cells(100, 100), 6);
    EXPECT_STREQ(terrain_picture_name(100, 100), "terrain-fell.jpg");

    struct Case {
        uint8_t code;
        int month;
        const char* picture;
    };
    // Month 12 and month 2 take the winter pictures, 4 and 6 the plain ones. Winter can change the
    // kind as well as the suffix: 182 is a lake in month 6 but ground in month 12. Code 246 gives
    // a bare name without a file ending.
    const Case cases[] = {
        {238, 6, "terrain-pine_heath.jpg"},  {233, 6, "terrain-open_mire.jpg"},
        {176, 6, "terrain-river.jpg"},       {177, 6, "terrain-rapids.jpg"},
        {251, 6, "terrain-field.jpg"},       {246, 6, "jarvi"},
        {182, 6, "terrain-lake.jpg"},        {47, 6, "terrain-ground.jpg"},
        {3, 12, "terrain-pine_heath-winter.jpg"},
        {182, 12, "terrain-ground-winter.jpg"},
        {238, 2, "terrain-pine_heath-winter.jpg"}, {15, 2, "terrain-ground-winter.jpg"},
        {238, 4, "terrain-pine_heath.jpg"},
    };
    for (const Case& c : cases) {
        // Lays rows 499 to 501 of the stored world back to 235, which covers the cell and its
        // eight neighbours, before the case puts its own code in the middle.
        std::memset(stored_world_terrain + map_index(0, 499), 235, MAP_STRIDE * 3);
        put(500, 500, c.code);
        // Only the month changes between cases; the terrain types stay as SetUp initialised them.
        Plr.month = uint8_t(c.month);
        EXPECT_STREQ(terrain_picture_name(500, 500), c.picture) << int(c.code) << " month " << c.month;
    }
    Plr.month = 6;
    // The player's own settlement shows the house.
    const int slot = marker_slot(300, 300);
    // A negative slot would index before the start of Markers, so the test stops here instead of
    // writing there.
    ASSERT_GE(slot, 0);
    Markers[slot].world_x = 300;
    Markers[slot].world_y = 300;
    Markers[slot].structure_flags = MARK_OWN_SETTLEMENT;
    EXPECT_STREQ(terrain_picture_name(300, 300), "terrain-house.jpg");
}

TEST_F(MapPanel, PlaceTexts) {
    // A name code covers a block of 32 by 32 cells. 200 / 32 is 6, so this is column 6 of row 6,
    // and cell (201, 201) below lies in the same block.
    region_name_codes[(200 / 32) * CULTURE_COLS + 200 / 32] = 8 * 256 + 1;  // Siikaranta
    player_x = 200;
    player_y = 200;
    EXPECT_STREQ(world_place_text(200, 200, 0), "Siikaranta \"Whitefish shore\"");
    put(201, 201, 239);
    culture_grid[(201 / 32) * CULTURE_COLS + 201 / 32] = 0;
    const std::string village = world_place_text(201, 201, 1);
    // rfind from position 0 can match only at the very start, so this asks whether the text begins
    // with the culture's name. The words between it and the place are left open.
    EXPECT_EQ(village.rfind("Kaumolainen ", 0), 0u) << village;
    EXPECT_NE(village.find(" at Siikaranta \"Whitefish shore\""), std::string::npos) << village;
}

TEST_F(MapPanel, PanelRedrawsOnlyOnAChangeOfPlace) {
    region_name_codes[0] = 0;
    region_name_codes[1] = 8 * 256 + 1;
    player_x = 5;
    player_y = 5;
    // Starts from a text that is no place's name, so the first drawing finds a change.
    copy_text(last_place_text, "-- Viimeisin kartan nimi --");
    draw_map_info_panel();
    EXPECT_STREQ(last_place_text, "\"Avomeri \"Open sea\"\"");
    // 5 / 32 and 20 / 32 are both block 0, while 40 / 32 is block 1, whose name code was set
    // above.
    player_x = 20;  // the same block
    draw_map_info_panel();
    EXPECT_STREQ(last_place_text, "\"Avomeri \"Open sea\"\"");
    player_x = 40;  // the next block
    draw_map_info_panel();
    EXPECT_STREQ(last_place_text, "\"Siikaranta \"Whitefish shore\"\"");
}

// On a local map the panel names the world cell under the player as the map
// screen does: a lone water cell is a small lake, a cell of the player's own
// settlement says so. The name is drawn in grey near the panel's foot; the
// same words written there again change no pixel, other words do.
TEST_F(MapPanel, LocalMapNamesTheWorldCellAsTheMapScreenDoes) {
    ScreenSession screen;
    copy_text(Plr.map_name, "ZOOMMAP");
    Plr.zoom_origin_x = 400;
    Plr.zoom_origin_y = 400;
    // With the zoom origin at (400, 400), this local position lies in world cell (400, 400), the
    // one each case fills.
    player_x = 232;
    player_y = 232;
    struct Case {
        uint8_t code;
        bool own_settlement;
        const char* name;
        const char* plain;  // the terrain's own name, which the panel must not show
    };
    const Case cases[] = {{247, false, "Small lake", "Water"}, {238, true, "Your settlement", "Heathland"}};
    for (const Case& c : cases) {
        put(400, 400, c.code);
        // Both cases use the same cell, so the markers are emptied to keep one case's settlement
        // out of another.
        std::memset(Markers, 0, sizeof Markers);
        if (c.own_settlement) {
            const int slot = marker_slot(400, 400);
            ASSERT_GE(slot, 0);
            Markers[slot].world_x = 400;
            Markers[slot].world_y = 400;
            Markers[slot].structure_flags = MARK_OWN_SETTLEMENT;
        }
        copy_text(last_place_text, "-- none --");
        draw_map_info_panel();
        const SDL_Rect p = panel_rects[3].r;
        const int lh = line_height > 0 ? line_height : 10;
        // The line of text at the panel's foot, 10 pixels in from either side and ending 6 above
        // the bottom edge. With a line height of 10 it begins 16 above that edge.
        const SDL_Rect strip{p.x + 10, p.y + p.h - lh - 6, p.w - 20, lh};
        const std::vector<Uint32> drawn = canvas_pixels_in(strip);
        const uint32_t grey = map_rgb(171, 171, 171);
        draw_text_at(strip.x, strip.y, c.name, grey, 1);
        EXPECT_EQ(canvas_pixels_in(strip), drawn) << c.name;
        // This must come after the matching name: that one left the strip as the panel drew it, so
        // a difference now comes from the plain name alone.
        draw_text_at(strip.x, strip.y, c.plain, grey, 1);
        EXPECT_NE(canvas_pixels_in(strip), drawn) << c.plain;
    }
}

}  // namespace
