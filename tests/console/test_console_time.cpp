// The console's typed words of time, weather, light and maps, typed through
// the console's own key reading on a fixture character: the jump mode, the
// weather report and its questions, settlement counts, terrain changes kept
// to the map, the refusals at the world's edge, the chooser left with ESC,
// tracks under fresh snow and the store of local maps.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "base/platform.h"
#include "console/console.h"
#include "console/console_steps.h"
#include "console/console_table.h"
#include "console/console_time.h"
#include "console/console_typing.h"
#include "creatures/creature_files.h"
#include "game/clock.h"
#include "game/player.h"
#include "game/player_words.h"
#include "game/screen_hooks.h"
#include "game/turn_state.h"
#include "maps/local_store.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/markers.h"
#include "maps/regions.h"
#include "maps/weather.h"
#include "maps/weather_messages.h"
#include "maps/world_files.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "support/key_script.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "ui/input.h"
#include "ui/map_overlay.h"
#include "ui/message_line.h"
#include "ui/sound.h"

namespace {

// The place the chooser picks (the test sets it); no place: ESC. Counts
// how often it was asked.
// A character "Tester" on a local map of origin (1000, 700), standing in
// the middle block, on day 28 of month 4 at 10:00, with the weather started
// for the day, no map objects and a stored world of open ground.
class ConsoleTime : public ConsoleTyping {
protected:
    ConsoleTime() : ConsoleTyping(false) {}
    KeptGlobals kept{Plr,          time_skip_mode, skip_message_pauses, clock_services, screen_hooks,
                     weather,      weather_now,    Data,                player_x,       player_y,
                     target_x,     target_y,       character_name,      volume,         culture_grid,
                     view_rebuild_request, Markers, map_kind, CultureBounds, zoom_work,
                     tint_r,       tint_g,         tint_b,              night_tint_r,   night_tint_g,
                     night_tint_b};
    // The two big layers, given back whole.
    KeptGlobals layers{stored_world_terrain, terrain_layer};
    void SetUp() override {
        std::memset(&Plr, 0, sizeof Plr);
        std::strcpy(Plr.name, "Tester");
        std::strcpy(Plr.map_name, "ZOOMMAP");
        Plr.day = 28;
        Plr.month = 4;
        Plr.winters = 3;
        Plr.hour = 10;
        Plr.days_played = 100;
        Plr.zoom_origin_x = 1000;
        Plr.zoom_origin_y = 700;
        player_x = 230;
        player_y = 230;
        is_world_map();
        play.write("Tester/keep.txt", "");
        copy_text(character_name, "Tester");
        skip_message_pauses = true;
        reset_last_message();
        clock_services.hourly_player_maintenance = nullptr;
        clock_services.draw_sky_indicator = nullptr;
        screen_hooks.choose_target_location = fake_chooser;
        chooser_picks = false;
        chooser_asked = 0;
        weather.init_weather(weather.current, day_of_year(Plr.day, Plr.month), Plr.hour);
        weather_now = weather.current;
        std::memset(Data, 0, sizeof Data);
        std::memset(stored_world_terrain, 250, MAP_CELLS);
        std::memset(terrain_layer, 250, MAP_CELLS);
        std::memset(culture_grid, 0, sizeof culture_grid);
        std::memset(Markers, 0, sizeof(Marker) * MARKER_COUNT);
        zoom_index_invalidate();
    }
    void TearDown() override { zoom_index_invalidate(); }

    void on_world_map(int x, int y) {
        std::strcpy(Plr.map_name, "BIGMAP");
        is_world_map();
        player_x = x;
        player_y = y;
    }
    // Stores a local map of open ground for a world cell.
    static void store_map(int wx, int wy) {
        zoom_clear_work();
        ASSERT_TRUE(save_zoommap(wx, wy, 0));
    }
};

TEST_F(ConsoleTime, TheJumpModeGoesRoundInThree) {
    const int modes[] = {1, 2, 0};
    for (int mode : modes) {
        type("aika");
        EXPECT_EQ(time_skip_mode, mode);
        EXPECT_EQ(last_shown(), "Aikahyppy " + std::to_string(mode));
    }
}

// "saa lvol": the volume word after the weather runs only when the
// weather's first question was not answered yes.
TEST_F(ConsoleTime, TheWeatherReportAsksUntilTheFirstYes) {
    struct Case {
        int cloud, rain, raintype;
        const char* answers;  // keys, one a line
        int to_cloud, to_rain, to_raintype, to_temp, to_ice;
        bool ended;
    } cases[] = {
        {90, 0, 0, "[y]\n", 0, 0, 0, 99, 99, true},  // 105 wraps to 0
        {30, 0, 0, "[y]\n", 45, 0, 0, 99, 99, true},
        {30, 0, 0, "[n]\n[y]\n", 30, 0, 0, -35, 99, false},
        {30, 0, 0, "[n]\n[n]\n[y]\n", 30, 0, 0, 99, -10, false},
        {30, 0, 0, "[n]\n[n]\n[n]\n[y]\n", 30, 0, 0, 99, -100, false},
        {30, 3, 1, "[n]\n[n]\n[n]\n[n]\n[y]\n", 30, 3, 3, 99, 99, false},  // heavy stays heavy
        {30, 1, 3, "[n]\n[n]\n[n]\n[n]\n[n]\n[y]\n", 30, 2, 1, 99, 99, false},
        {30, 1, 3, "[n]\n[n]\n[n]\n[n]\n[n]\n[n]\n", 30, 1, 3, 99, 99, false},
    };
    for (const Case& c : cases) {
        weather_now.pilvisyys = uint8_t(c.cloud);
        weather_now.rain = uint8_t(c.rain);
        weather_now.raintype = uint8_t(c.raintype);
        weather_now.temp = 99;
        weather_now.ice = 99;
        weather.current = weather_now;
        volume = 50;
        type("saa lvol", c.answers);
        EXPECT_EQ(weather_now.pilvisyys, c.to_cloud) << c.answers;
        EXPECT_EQ(weather_now.rain, c.to_rain) << c.answers;
        EXPECT_EQ(weather_now.raintype, c.to_raintype) << c.answers;
        EXPECT_EQ(weather_now.temp, c.to_temp) << c.answers;
        EXPECT_EQ(weather_now.ice, c.to_ice) << c.answers;
        EXPECT_EQ(std::memcmp(&weather.current, &weather_now, sizeof weather_now), 0)
            << "the model steps on from the air the game reads";
        EXPECT_EQ(volume, c.ended ? 50 : 10) << c.answers;
    }
}

TEST_F(ConsoleTime, TheWeatherReportShowsElevenLinesInOrder) {
    weather_now.temp = -7;
    weather_now.rain = 2;
    weather_now.raintype = 3;
    weather_now.wndspeed = 4;
    weather_now.snow = 345;
    weather_now.pilvisyys = 60;
    weather_now.ice = 25;
    Plr.bodytemp = 36.5f;
    type("saa", "[n]\n[n]\n[n]\n[n]\n[n]\n[n]\n");
    const std::vector<std::string> t = shown();
    // Eleven lines, then the six questions (the prompts are logged too). The
    // log writes a message word by word: a double blank is one there.
    ASSERT_EQ(t.size(), 17u);
    const std::vector<std::string> questions(t.begin() + 11, t.end());
    EXPECT_EQ(questions, (std::vector<std::string>{"Pilvia", "Hirmupakkanen", "Ohut jaa?", "Paksuhko jaa?",
                                                   "Lumisade?", "Vesisade?"}));
    EXPECT_EQ(t[0], "Day 28 Month 4");
    EXPECT_EQ(t[1].rfind("GUU | Vaihe: ", 0), 0u);
    EXPECT_EQ(t[2].rfind("snowtopice: ", 0), 0u);
    EXPECT_EQ(t[3].rfind("Summary: (88-118) avgtemp: ", 0), 0u) << t[3];
    EXPECT_EQ(t[4], "temp: -7 rain: 2 raintype: 3 wndspeed: 4");
    EXPECT_EQ(t[5], "snow: 345 mm (34 cm) pilvisyys: 60");
    EXPECT_EQ(t[6].rfind("sa now: ", 0), 0u);
    EXPECT_EQ(t[7], "CurDay: " + std::to_string(weather.day) + " CurHour: " + std::to_string(weather.hour) +
                        " (plrhour: 10)");
    EXPECT_EQ(t[8], "water temp: 3 globweather.ice: 25");
    EXPECT_EQ(t[9], "PLR bodytemp: 36.50");
    EXPECT_EQ(t[10].rfind("Moon xpos: ", 0), 0u);
}

TEST_F(ConsoleTime, TheAveragesSpanThirtyNinetyAndHundredEightyDays) {
    type("sumsaa", "[n]\n[n]\n[n]\n[n]\n[n]\n[n]\n");
    const std::vector<std::string> t = shown();
    ASSERT_GE(t.size(), 7u);
    EXPECT_EQ(t[0], "Day: 28 Month: 4");
    EXPECT_EQ(t[1], "from 88 to 118 (last 30)");
    EXPECT_EQ(t[3], "from 28 to 118 (last 90)");
    EXPECT_EQ(t[5], "from -62 to 118 (last 180)");
    int out[2];
    weather.weather_plan_average(out, 88, 118);
    EXPECT_EQ(t[2], "avgtemp: " + std::to_string(out[0]) + " avgrain " + std::to_string(out[1]));
}

TEST_F(ConsoleTime, SettlementCellsOfTheWholeWorldAreCounted) {
    const struct {
        int x, y;
        uint8_t code;
    } cells[] = {{0, 0, 210}, {3071, 2047, 211}, {1500, 900, 239}, {1501, 900, 239},
                 {10, 2000, 210}, {3000, 5, 211}, {777, 777, 239}};
    for (const auto& c : cells) stored_world_terrain[map_index(c.x, c.y)] = c.code;
    stored_world_terrain[map_index(40, 40)] = 30;    // a site, not a settlement
    stored_world_terrain[map_index(3072, 100)] = 210;  // the spare column is no cell
    type("vil");
    EXPECT_EQ(last_shown(), "village 7");
}

TEST_F(ConsoleTime, TheFenceIsKeptToTheMap) {
    // On the world map near the top: rows 0 .. 49 of the stored world, the
    // file left to the next save.
    on_world_map(500, 10);
    type("fence");
    for (int y = 0; y < 60; ++y)
        EXPECT_EQ(stored_world_terrain[map_index(500, y)], y <= 49 ? 42 : 250) << y;
    EXPECT_EQ(terrain_layer[map_index(500, 30)], 42);
    EXPECT_TRUE(stored_world_unsaved());
    EXPECT_FALSE(play.exists("Tester/WORLD.DAT"));
    // On a local map near the top of the loaded area: rows 72 .. 139 only.
    std::strcpy(Plr.map_name, "ZOOMMAP");
    is_world_map();
    player_x = 230;
    player_y = 100;
    std::memset(stored_world_terrain, 250, MAP_CELLS);
    type("fence");
    for (int y = 40; y < 160; ++y)
        EXPECT_EQ(terrain_layer[map_index(230, y)], y >= 72 && y <= 139 ? 42 : 250) << y;
    EXPECT_EQ(stored_world_terrain[map_index(230, 100)], 250);
}

TEST_F(ConsoleTime, SetmcTakesACodeOfAChosenCell) {
    // No cell chosen: no number is asked; the key after it is the game's.
    {
        KeyScriptSeam seam(play, "[K]\n[D]\n[ENTER]\n" + keys("setmc") + "[4]\n");
        developer_console();
        EXPECT_EQ(read_key(), '4');
    }
    EXPECT_EQ(last_shown(), "setmc | select loc");
    chooser_picks = true;
    chooser_x = 240;
    chooser_y = 241;
    struct Case {
        const char* typed;
        int code;
        const char* last;
    } cases[] = {{"42", 42, "setmc | mc num?"},         {"256", 42, "Not possible."},
                 {"-1", 42, "Not possible."},           {"abc", 42, "Not possible."},
                 {"0", 0, "setmc | mc num?"},           {"255", 255, "setmc | mc num?"}};
    for (const Case& c : cases) {
        type("setmc", keys(c.typed));
        EXPECT_EQ(terrain_layer[map_index(240, 241)], c.code) << c.typed;
        EXPECT_EQ(last_shown(), c.last) << c.typed;
    }
    // On the world map the stored world takes it.
    on_world_map(500, 500);
    type("setmc", keys("93"));
    EXPECT_EQ(stored_world_terrain[map_index(240, 241)], 93);
}

TEST_F(ConsoleTime, WorkAtACellBeyondTheWorldsEdgeIsRefused) {
    // The local map at the east edge: the cell three east lies outside.
    // (Typed, "force" also runs the creatures' "rc".)
    Plr.zoom_origin_x = 3070;
    ConsoleLine line;
    console_line_start(line, "force");
    console_time_force(line);
    EXPECT_EQ(last_shown(), "Not possible.");
    EXPECT_STREQ(Plr.map_name, "ZOOMMAP");
    on_world_map(3069, 500);
    reset_last_message();
    type("spot");
    EXPECT_EQ(last_shown(), "Not possible.");
    EXPECT_FALSE(play.exists("Tester/ZOOMMAPS.DAT")) << "no local map was made";
    // On the world map "force" does nothing at all.
    const size_t before = shown().size();
    reset_last_message();
    console_time_force(line);
    EXPECT_EQ(shown().size(), before);
    EXPECT_STREQ(Plr.map_name, "BIGMAP");
}

TEST_F(ConsoleTime, ZoomremoveForgetsOnlyAChosenCellOfTheWorldMap) {
    store_map(1001, 700);
    ASSERT_NE(zoom_index_find(1001, 700), 0);
    // On a local map: nothing, and nothing is asked.
    type("zoomremove");
    EXPECT_EQ(chooser_asked, 0);
    on_world_map(1000, 700);
    type("zoomremove");
    EXPECT_EQ(chooser_asked, 1);
    EXPECT_NE(zoom_index_find(1001, 700), 0);
    EXPECT_TRUE(shown().empty());
    chooser_picks = true;
    chooser_x = 1001;
    chooser_y = 700;
    type("zoomremove");
    EXPECT_EQ(zoom_index_find(1001, 700), 0);
    EXPECT_EQ(last_shown(), "removed");
}

TEST_F(ConsoleTime, SavezoomStoresOnlyTheMapOfThePlayersCell) {
    store_map(1001, 700);
    ASSERT_EQ(zoom_index_find(1000, 700), 0);
    // The working map is the neighbour's: storing it for the player's cell
    // would give that cell the wrong map.
    ASSERT_EQ(zoom_load_stored(1001, 700), 1);
    type("savezoom");
    EXPECT_EQ(last_shown(), "Not possible.");
    EXPECT_EQ(zoom_index_find(1000, 700), 0);
    zoom_clear_work();
    zoom_work.world_x = 1000;
    zoom_work.world_y = 700;
    zoom_work.terrain[5] = 95;
    type("savezoom");
    ASSERT_EQ(zoom_load_stored(1000, 700), 1);
    EXPECT_EQ(zoom_work.terrain[5], 95);
}

TEST_F(ConsoleTime, RelocMovesEverythingOnASquareAndEndsWithoutAPlace) {
    auto put = [](int i, uint8_t kind, int x, int y) {
        Data[i].TYPE = kind;
        Data[i].x = uint16_t(x);
        Data[i].y = uint16_t(y);
        Data[i].amount = 1;
    };
    put(0, MK_ITEM, 231, 230);
    put(1, MK_TRACK, 231, 230);
    put(2, MK_ITEM, 232, 230);
    put(3, KIND_FREED, 231, 230);
    chooser_picks = true;
    chooser_x = 231;
    chooser_y = 230;
    ConsoleLine line;
    console_line_start(line, "reloc");
    // The chooser picks the same square twice here: first from, then to.
    // Move them to another square by picking it for the second question.
    screen_hooks.choose_target_location = [](int, const char*) {
        ++chooser_asked;
        target_x = chooser_asked == 1 ? 231 : 300;
        target_y = chooser_asked == 1 ? 230 : 301;
        return 0;
    };
    EXPECT_EQ(run_console_rows(line), ConsoleStep::go_on);
    EXPECT_EQ(Data[0].x, 300);
    EXPECT_EQ(Data[0].y, 301);
    EXPECT_EQ(Data[1].x, 300);
    EXPECT_EQ(Data[2].x, 232) << "another square's thing stays";
    EXPECT_EQ(Data[3].x, 231) << "a freed record is nothing to move";
    EXPECT_EQ(last_shown(), "whereto");
    // No place: the console ends.
    screen_hooks.choose_target_location = fake_chooser;
    chooser_picks = false;
    console_line_start(line, "reloc");
    EXPECT_EQ(run_console_rows(line), ConsoleStep::end);
}

TEST_F(ConsoleTime, FreshSnowFadesEveryTrackByOne) {
    const uint8_t states[] = {5, 1, 0};
    for (int i = 0; i < 3; ++i) {
        Data[i].TYPE = MK_TRACK;
        Data[i].x = uint16_t(231 + i);
        Data[i].y = 230;
        Data[i].state = states[i];
    }
    Data[3].TYPE = MK_ITEM;
    Data[3].state = 7;
    type("snowtrack");
    EXPECT_EQ(Data[0].state, 4);
    EXPECT_EQ(Data[1].state, 0);
    EXPECT_EQ(Data[2].state, 0) << "a spent track does not come back strong";
    EXPECT_EQ(Data[3].state, 7);
}

TEST_F(ConsoleTime, NestsAreListedColumnByColumn) {
    terrain_layer[map_index(233, 231)] = 29;
    terrain_layer[map_index(231, 235)] = 29;
    terrain_layer[map_index(229, 230)] = 29;  // behind the player: not looked at
    type("murkku");
    const std::vector<std::string> t = shown();
    EXPECT_EQ(t, (std::vector<std::string>{"x+ 1 y+ ,5 on pesa", "x+ 3 y+ ,1 on pesa"}));
}

TEST_F(ConsoleTime, TheCultureGridAroundThePlayersCell) {
    // The world's corner: the cells around it outside the map read 0.
    on_world_map(0, 0);
    culture_grid[0] = 4;
    type("neku");
    EXPECT_EQ(shown(), (std::vector<std::string>{"cur 4", "0", "0", "0", "0", "4", "0", "4", "4"}));
    CultureBounds[4][CB_CENTRE_X] = 123;
    CultureBounds[4][CB_CENTRE_Y] = 456;
    type("cc");
    EXPECT_EQ(last_shown(), "123,456");
}

TEST_F(ConsoleTime, PlacesChosenOnALocalMapAreNamedByTheirWorldCell) {
    chooser_picks = true;
    chooser_x = 300;  // block +1, +2 of the origin (1000, 700)
    chooser_y = 340;
    // (Typed, "locname" also runs the creatures' "name".)
    ConsoleLine line;
    console_line_start(line, "locname");
    console_time_locname(line);
    EXPECT_EQ(last_shown(), world_place_text(1001, 702, 1));
    const size_t before = shown().size();
    type("ld");
    const std::vector<std::string> all = shown();
    const std::vector<std::string> t(all.begin() + long(before), all.end());
    ASSERT_EQ(t.size(), 12u);
    EXPECT_EQ(t[0].rfind("here at ", 0), 0u) << t[0];
    EXPECT_EQ(t[1], "--");
    EXPECT_EQ(t[3], "From here navi:");
    EXPECT_EQ(t[5], "From here | vague navi:");
    EXPECT_EQ(t[7], "--");
}

TEST_F(ConsoleTime, TheExtraEntriesEndTheConsole) {
    zoom_clear_work();
    zoom_work.objects[0].TYPE = MK_ITEM;
    zoom_work.objects[7].TYPE = MK_TRACK;
    volume = 50;
    type("extraused lvol");
    EXPECT_EQ(last_shown(), "ZoomExtras used: 2 / 2000");
    EXPECT_EQ(volume, 50);
    type("hvol");
    EXPECT_EQ(volume, 100);
}

TEST_F(ConsoleTime, TheLightOfTheDayBecomesTheTint) {
    type("mapnorm");
    EXPECT_EQ(tint_r + tint_g + tint_b, 3 * 255);
    // Midsummer noon is full day; a winter dusk is darker than it.
    Plr.month = 6;
    type("noon");
    int r, g, b;
    light_phase_colour(0, r, g, b);
    EXPECT_EQ(tint_r, r);
    EXPECT_EQ(tint_g, g);
    EXPECT_EQ(tint_b, b);
    Plr.month = 1;
    type("dusk");
    EXPECT_LT(tint_r + tint_g + tint_b, r + g + b);
}

TEST_F(ConsoleTime, FieldtryPastesAFieldIntoThePlayersBlock) {
    // The player in the block one east and one north of the origin.
    player_x = 300;
    player_y = 150;
    store_map(1001, 699);
    type("fieldtry");
    int inside = 0, outside = 0;
    for (int y = ZOOM_FIRST; y <= ZOOM_LAST; ++y)
        for (int x = ZOOM_FIRST; x <= ZOOM_LAST; ++x) {
            const bool soil = terrain_layer[map_index(x, y)] == 82;  // prepared soil
            const bool in_block = x >= 264 && x < 328 && y >= 136 && y < 200;
            (in_block ? inside : outside) += soil;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(view_rebuild_request, 1);
}

TEST_F(ConsoleTime, SpotLaysItsSceneOnTheStoredMapThreeCellsEast) {
    on_world_map(1000, 700);
    store_map(1003, 700);
    type("spot");
    ASSERT_EQ(zoom_load_stored(1003, 700), 1);
    int blood = 0;
    for (const MapObject& o : zoom_work.objects) blood += o.TYPE == MK_BLOOD;
    EXPECT_GT(blood, 0);
    int fire_places = 0;
    for (uint8_t code : zoom_work.terrain) fire_places += code == 31;
    EXPECT_EQ(fire_places, 1) << "the scene's middle";
    EXPECT_EQ(zoom_index_find(1000, 700), 0) << "the player's own cell is left alone";
}

TEST_F(ConsoleTime, ZoomimportantJudgesOnlyAStoredMap) {
    chooser_picks = true;
    chooser_x = 270;  // the cell one east of the origin
    chooser_y = 210;
    type("zoomimportant");
    EXPECT_TRUE(shown().empty()) << "no stored map, nothing to judge";
    store_map(1001, 700);
    zoom_clear_work();
    zoom_work.world_x = 5;
    type("zoomimportant");
    EXPECT_EQ(last_shown().rfind("important: ", 0), 0u) << last_shown();
    EXPECT_EQ(zoom_work.world_x, 1001) << "the chosen cell's map was judged";
}

}  // namespace
