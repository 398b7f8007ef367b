// The map of known areas: scrolling and zooming, composing the map from
// what the character knows, the quest notes, the information box and the
// screen's own keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/tag_text.h"
#include "game/player.h"
#include "maps/culture_regions.h"
#include "maps/known_map.h"
#include "maps/map_layers.h"
#include "maps/markers.h"
#include "maps/terrain_types.h"
#include "mapgen/world_gen.h"
#include "society/quest_records.h"
#include "support/fixture_world.h"
#include "support/key_script.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "support/screen_session.h"
#include "ui/input.h"
#include "ui/menus.h"

namespace {

TEST(KnownMapView, ArrowsScrollByTheZoomAndStopAtTheWorldsEdge) {
    KeptGlobals kept{known_map_view};
    struct Case {
        int zoom, centre_x, dx;
        int step, after_x;
    } cases[] = {
        {0, 1000, 1, 128, 1128},
        {432, 1000, 1, 20, 1020},   // ceil(0.15625 x 128)
        {0, 520, -1, 128, 512},     // west from 520 stops at 512
        {432, 100, -1, 20, 80},     // the window may reach over by the zoom
        {0, 2550, 1, 128, 2560},
        {432, 2990, 1, 20, 2992},
    };
    for (const Case& c : cases) {
        known_map_view.zoom = c.zoom;
        known_map_view.centre_x = c.centre_x;
        known_map_view.centre_y = 1000;
        EXPECT_EQ(known_map_scroll_step(), c.step) << c.zoom;
        scroll_known_map(c.dx, 0);
        EXPECT_EQ(known_map_view.centre_x, c.after_x) << c.zoom << " " << c.centre_x;
        EXPECT_EQ(known_map_view.centre_y, 1000);
    }
    known_map_view.centre_y = 1530;
    known_map_view.zoom = 0;
    scroll_known_map(0, 1);
    EXPECT_EQ(known_map_view.centre_y, 1536);
}

TEST(KnownMapView, ZoomStepsStopAtTheirEndsAndResetSwaps) {
    KeptGlobals kept{known_map_view};
    known_map_view.centre_x = known_map_view.centre_y = 1000;
    known_map_view.zoom = 360;
    zoom_known_map(1);
    EXPECT_EQ(known_map_view.zoom, 432);
    zoom_known_map(1);
    EXPECT_EQ(known_map_view.zoom, 432);
    zoom_known_map(0);
    EXPECT_EQ(known_map_view.zoom, 0);
    zoom_known_map(-1);
    EXPECT_EQ(known_map_view.zoom, 0);
    zoom_known_map(0);
    EXPECT_EQ(known_map_view.zoom, 432);
    zoom_known_map(-1);
    EXPECT_EQ(known_map_view.zoom, 360);
    // Zooming out near the edge pulls the centre back inside.
    known_map_view.centre_x = 100;
    zoom_known_map(-1);
    EXPECT_EQ(known_map_view.centre_x, 512 - 288);
}

TEST(KnownMapView, APointOfTheMapAreaIsTheCellUnderIt) {
    KeptGlobals kept{known_map_view};
    known_map_view.centre_x = 1000;
    known_map_view.centre_y = 800;
    known_map_view.zoom = 0;
    int wx, wy;
    known_map_cell_at(40, 50, wx, wy);  // the top-left corner of the area
    EXPECT_EQ(wx, 1000 - 512);
    EXPECT_EQ(wy, 800 - 512);
    known_map_cell_at(240, 250, wx, wy);
    EXPECT_EQ(wx, 1000);
    EXPECT_EQ(wy, 800);
    known_map_view.zoom = 432;  // 160 cells over 400 pixels
    known_map_cell_at(41, 52, wx, wy);
    EXPECT_EQ(wx, 1000 - 80);
    EXPECT_EQ(wy, 800 - 80);
}

TEST(KnownMapNotes, ACellKeepsOneNoteOfUpToFourTexts) {
    clear_quest_notes();
    add_quest_note(10, 20, 1, "a");
    add_quest_note(30, 40, 16, "b");
    add_quest_note(10, 20, 3, "c");
    EXPECT_STREQ(quest_notes[0].text[0], "a");
    EXPECT_STREQ(quest_notes[0].text[1], "c");
    EXPECT_EQ(quest_notes[0].size, 3);
    EXPECT_STREQ(quest_notes[1].text[0], "b");
    for (const char* t : {"d", "e", "f"}) add_quest_note(10, 20, 1, t);
    EXPECT_STREQ(quest_notes[0].text[3], "f");  // the fourth is overwritten when all are full
    EXPECT_STREQ(quest_notes[0].text[2], "d");
    // With every entry used, a new cell takes entry 0.
    for (int i = 2; i < QUEST_NOTES; ++i) add_quest_note(100 + i, 5, 1, "x");
    add_quest_note(999, 9, 1, "new");
    EXPECT_EQ(quest_notes[0].x, 999);
    EXPECT_STREQ(quest_notes[0].text[0], "new");
    EXPECT_STREQ(quest_notes[0].text[1], "");
    clear_quest_notes();
}

// The map's symbols stamped straight into its surface are the symbols the
// drawing primitives draw there, byte for byte: every kind, at three zooms,
// on a ground of many colours (all four bytes of a pixel apart), drawn over
// each other and by the surface's edges.
TEST(KnownMapSymbols, AStampedSymbolIsTheDrawnOneByteForByte) {
    KeptGlobals kept{known_map_view};
    constexpr int SIDE = 96;
    SDL_Surface* drawn = SDL_CreateRGBSurfaceWithFormat(0, SIDE, SIDE, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* stamped = SDL_CreateRGBSurfaceWithFormat(0, SIDE, SIDE, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(stamped, nullptr);
    struct Symbol {
        int type;
        uint32_t colour;
        int size;
    };
    const Symbol symbols[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0},        {4, 0, 0},        {5, 0, 0},
                              {7, 0, 0}, {8, 0, 0}, {9, 0, 0},        {10, 0, 9},       {6, 0xFF5555, 0},
                              {6, 0x5555FF, 0},     {6, 0xFFFF55, 3}};
    // Three in the middle, two of them over each other, one in a corner and
    // two cut by an edge.
    const int at[][2] = {{48, 48}, {52, 45}, {30, 66}, {1, 2}, {SIDE - 2, 60}, {40, SIDE - 1}};
    for (int zoom : {0, 216, 432}) {
        known_map_view.zoom = zoom;
        for (const Symbol& s : symbols) {
            for (SDL_Surface* ground : {drawn, stamped})
                for (int y = 0; y < SIDE; ++y)
                    for (int x = 0; x < SIDE; ++x) {
                        auto* row = static_cast<uint32_t*>(ground->pixels) + y * ground->pitch / 4;
                        row[x] = uint32_t(x * 73 + y * 151 + 7) * 2654435761u;
                    }
            SDL_Renderer* r = SDL_CreateSoftwareRenderer(drawn);
            ASSERT_NE(r, nullptr);
            for (const auto& p : at) {
                draw_map_symbol(r, p[0], p[1], s.type, s.colour, s.size);
                stamp_map_symbol(stamped, p[0], p[1], s.type, s.colour, s.size);
            }
            SDL_RenderFlush(r);
            SDL_DestroyRenderer(r);
            int differing = 0;
            for (int y = 0; y < SIDE; ++y)
                differing += std::memcmp(static_cast<uint8_t*>(drawn->pixels) + y * drawn->pitch,
                                         static_cast<uint8_t*>(stamped->pixels) + y * stamped->pitch, SIDE * 4) != 0;
            EXPECT_EQ(differing, 0) << "type " << s.type << " colour " << s.colour << " at zoom " << zoom;
        }
    }
    SDL_FreeSurface(drawn);
    SDL_FreeSurface(stamped);
}

class KnownMapWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world = make_fixture_world("Known");
        init_terrain_types_for_date(6, 1);
        std::memset(stored_world_remembered, CODE_OUTSIDE, sizeof stored_world_remembered);
        std::memset(Markers, 0, sizeof Markers);
        known_map_view = {600, 600, 0, false, false, 0};
    }
    void TearDown() override {
        std::memset(stored_world_remembered, 0, sizeof stored_world_remembered);
        std::memset(Markers, 0, sizeof Markers);
        reset_known_map();
    }
    static SDL_Color pixel(int sx, int sy) { return pixel_of(known_map_picture(), sx, sy); }
    static void know(int x, int y, int code) { stored_world_remembered[map_index(x, y)] = uint8_t(code); }
    PlayFolder folder{false};
    KeptGlobals kept{known_map_view, Plr, player_x, player_y};
    FixtureWorld world;
};

TEST_F(KnownMapWorld, UnseenCellsStayBlackAndKnownOnesTakeTheirColour) {
    // A land and a water code that have no colour of their own on the world picture.
    int plain_land = -1, plain_water = -1;
    for (int c = 0; c < 256; ++c) {
        const WorldColour w = world_map_rgb(c);
        if (c == CODE_OUTSIDE || w.r || w.g || w.b) continue;
        const bool water = terrain_flags_of(c) & (TF_WATER | 0x4000);
        if (water && plain_water < 0) plain_water = c;
        if (!water && plain_land < 0 && terrain_name(c)[0]) plain_land = c;
    }
    ASSERT_GE(plain_land, 0);
    ASSERT_GE(plain_water, 0);
    know(600, 600, 3);  // forest: (0, 60, 0) in six-bit steps
    know(601, 600, plain_land);
    know(602, 600, plain_water);
    player_x = 2000;  // the player's disc lies outside the window
    player_y = 2000;
    draw_known_areas_map();
    ASSERT_NE(known_map_picture(), nullptr);
    EXPECT_TRUE(same_rgb(pixel(512, 512), 0, 240, 0));
    EXPECT_TRUE(same_rgb(pixel(513, 512), 0, 168, 0));
    EXPECT_TRUE(same_rgb(pixel(514, 512), 0, 0, 168));
    EXPECT_TRUE(same_rgb(pixel(515, 512), 0, 0, 0));   // unseen
    // Outside the world: the window of a centre near the corner.
    known_map_view.centre_x = known_map_view.centre_y = 0;
    draw_known_areas_map();
    EXPECT_TRUE(same_rgb(pixel(100, 100), 0, 0, 0));
}

TEST_F(KnownMapWorld, CulturalRegionsAreDiscsBlendedOverTheCellsTheLaterBlockOnTop) {
    KeptGlobals kept_grid{culture_grid};
    std::memset(culture_grid, 10, sizeof culture_grid);  // no man's land: no disc
    // Two neighbouring blocks: their discs (radius 28, 32 apart) overlap.
    culture_grid[18 * CULTURE_COLS + 18] = 0;
    culture_grid[18 * CULTURE_COLS + 19] = 1;
    know(592, 592, 3);  // forest (0, 240, 0) under the first disc's middle
    player_x = player_y = 2000;
    known_map_view.show_cultural_regions = true;
    // Blended at alpha 176 over what lies under it.
    const auto blend = [](RegionColour c, int r, int g, int b) {
        return SDL_Color{uint8_t(c.r * 176 / 255 + r * 79 / 255), uint8_t(c.g * 176 / 255 + g * 79 / 255),
                         uint8_t(c.b * 176 / 255 + b * 79 / 255), 0};
    };
    const RegionColour first = area_colour_rgb(0), second = area_colour_rgb(1);
    struct Case {
        int sx, sy;
        SDL_Color want;
    };
    // The window's left and top are 88: block (18, 18) has its middle at (504, 504).
    const Case cases[] = {
        {504, 504, blend(first, 0, 240, 0)},  // the middle, over a known cell
        {505, 504, blend(first, 0, 0, 0)},    // over an unseen one
        {476, 504, blend(first, 0, 0, 0)},    // the rim, 28 to the west
        {475, 504, {0, 0, 0, 0}},             // beyond it
        {504, 532, blend(first, 0, 0, 0)},    // 28 to the south
        {504, 533, {0, 0, 0, 0}},
        {520, 504, blend(second, 0, 0, 0)},   // where both reach, the later disc
        {564, 504, blend(second, 0, 0, 0)},   // the second's rim
        {565, 504, {0, 0, 0, 0}},
    };
    for (int pass = 0; pass < 2; ++pass) {  // composed again over the first composition
        draw_known_areas_map();
        ASSERT_NE(known_map_picture(), nullptr);
        for (const Case& c : cases)
            EXPECT_TRUE(same_rgb(pixel(c.sx, c.sy), c.want.r, c.want.g, c.want.b))
                << "pass " << pass << " at (" << c.sx << ", " << c.sy << ")";
    }
    // Switched off, the cells show bare.
    known_map_view.show_cultural_regions = false;
    draw_known_areas_map();
    EXPECT_TRUE(same_rgb(pixel(504, 504), 0, 240, 0));
    EXPECT_TRUE(same_rgb(pixel(520, 504), 0, 0, 0));
}

TEST_F(KnownMapWorld, ANetAndTrappingSiteTellsOnlyOfTrapping) {
    for (int y = 590; y <= 610; ++y)
        for (int x = 590; x <= 630; ++x) know(x, y, 3);
    Plr.days_played = 40;
    Marker& m = Markers[0];
    m.world_x = 620;
    m.world_y = 600;
    m.object_flags = MARK_NETS | MARK_TRAPS;
    m.last_visit = 38;
    Marker& net_only = Markers[1];
    net_only.world_x = 600;
    net_only.world_y = 590;
    net_only.object_flags = MARK_NETS;
    net_only.last_visit = 40;
    player_x = 2000;
    player_y = 2000;
    known_map_view.show_map_markers = true;
    draw_known_areas_map();
    EXPECT_TRUE(same_rgb(pixel(512 + 20, 512), 255, 87, 87));  // the trap's disc, over the net's
    EXPECT_TRUE(same_rgb(pixel(512, 502), 255, 255, 255));     // a net alone

    ASSERT_EQ(show_map_info_box(620, 600), 1);
    const std::string text = drawn_text_copy;
    EXPECT_NE(text.find("Trapping site, visited 2 days ago."), std::string::npos) << text;
    EXPECT_NE(text.find("Net site, visited today."), std::string::npos) << text;
    EXPECT_EQ(text.find("Net site, visited 2"), std::string::npos) << text;
    // Far from anything known there is no box.
    EXPECT_EQ(show_map_info_box(1500, 1500), 0);
}

TEST_F(KnownMapWorld, OnTheWorldMapTheScreenOpensOnThePlayersCellWhichBecomesTheZoomOrigin) {
    ScreenSession screen;
    copy_text(Plr.map_name, "BIGMAP");
    player_x = 100;  // near the corner: the centre is kept inside
    player_y = 1000;
    Plr.zoom_origin_x = 77;
    Plr.zoom_origin_y = 88;
    {
        QueuedKeys keys{KEY_ESC};
        known_areas_map_screen(0);
    }
    EXPECT_EQ(known_map_view.centre_x, 512);
    EXPECT_EQ(known_map_view.centre_y, 1000);
    EXPECT_EQ(Plr.zoom_origin_x, 100);
    EXPECT_EQ(Plr.zoom_origin_y, 1000);
    // Without quests the screen offers no quest toggle; the others are there.
    bool q = false, m = false, c = false;
    for (int i = 0; i < list_header.count; ++i) {
        q |= list_items[i].code == 'Q';
        m |= list_items[i].code == 'M';
        c |= list_items[i].code == 'C';
    }
    EXPECT_FALSE(q);
    EXPECT_TRUE(m && c);
    // The cultural regions switched off dim their legend instead of removing it.
    {
        QueuedKeys keys{'C', KEY_ESC};
        known_map_view.show_cultural_regions = true;
        known_areas_map_screen(0);
    }
    EXPECT_FALSE(known_map_view.show_cultural_regions);
}

TEST_F(KnownMapWorld, QuestsLeaveTheirSymbolsNotesAndTheScreenOpensOnOne) {
    reset_quests();
    QuestRecord goat{};
    goat.id = 5;
    goat.valid = 1;
    goat.accepted = 1;
    goat.accept_day = 1;
    goat.accept_month = 6;
    copy_text(goat.title, "Lost goat");
    goat.location_x = 620;
    goat.location_y = 600;
    goat.area_x = 640;
    goat.area_y = 610;
    goat.area_shown = 1;
    copy_text(goat.area_label, "Where the goat was seen");
    goat.xarea_x = 700;  // a second area never told of
    goat.xarea_y = 700;
    ASSERT_TRUE(write_quest_record(goat));
    QuestRecord feud = goat;
    feud.id = 6;
    copy_text(feud.title, "Old feud");
    feud.location_x = 580;
    feud.area_shown = 0;
    feud.closed = 1;
    ASSERT_TRUE(write_quest_record(feud));
    auto note_at = [](int x, int y) -> std::string {
        for (const QuestNote& n : quest_notes)
            if (n.x == x && n.y == y) return std::string(n.text[0]) + n.text[1];
        return "-";
    };

    // All quests: the open one with its told area; the closed one not.
    player_x = player_y = 2000;
    known_map_view.quest_marker_mode = 2;
    draw_known_areas_map();
    EXPECT_NE(note_at(620, 600).find("<infoblue>LOST GOAT QUEST</infoblue><br><indblue>told by: </indblue>"),
              std::string::npos) << note_at(620, 600);
    EXPECT_NE(note_at(640, 610).find("<indblue>Where the goat was seen</indblue>"), std::string::npos);
    EXPECT_EQ(note_at(700, 700), "-");
    EXPECT_EQ(note_at(580, 600), "-");
    for (int y = 590; y <= 610; ++y)
        for (int x = 600; x <= 640; ++x) know(x, y, 3);
    ASSERT_EQ(show_map_info_box(622, 601), 1);
    EXPECT_NE(std::string(drawn_text_copy).find("LOST GOAT QUEST"), std::string::npos) << drawn_text_copy;

    // Opened for the closed one: centred on it, it alone, and Q offered.
    ScreenSession screen;
    copy_text(Plr.map_name, "BIGMAP");
    {
        QueuedKeys keys{KEY_ESC};
        known_areas_map_screen(6);
    }
    EXPECT_EQ(known_map_view.centre_x, 580);
    EXPECT_EQ(known_map_view.quest_marker_mode, 1);
    EXPECT_NE(note_at(580, 600).find("OLD FEUD QUEST"), std::string::npos);
    EXPECT_EQ(note_at(620, 600), "-");
    bool q = false;
    for (int i = 0; i < list_header.count; ++i) q |= list_items[i].code == 'Q';
    EXPECT_TRUE(q);
    // Opened from the key next: all quests again.
    {
        QueuedKeys keys{KEY_ESC};
        known_areas_map_screen(0);
    }
    EXPECT_EQ(known_map_view.quest_marker_mode, 2);
    reset_quests();
}

}  // namespace
