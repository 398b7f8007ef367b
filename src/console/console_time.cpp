// The typed console commands of time, light, weather, display and maps.
#include "console/console_time.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "console/console_steps.h"
#include "game/clock.h"
#include "game/player.h"
#include "game/player_words.h"
#include "game/screen_hooks.h"
#include "game/turn_state.h"
#include "mapgen/fillers.h"
#include "mapgen/scenes.h"
#include "maps/culture_regions.h"
#include "maps/local_store.h"
#include "maps/map_change.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/map_services.h"
#include "maps/markers.h"
#include "maps/regions.h"
#include "maps/terrain_queries.h"
#include "maps/weather.h"
#include "maps/weather_messages.h"
#include "maps/world_files.h"
#include "body/work_body_services.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/map_overlay.h"
#include "ui/message_line.h"
#include "ui/prompts.h"
#include "ui/sound.h"
#include "work/tracks.h"

namespace {

// The prompt colour of the terrain code "setmc" asks for, and its length.
constexpr uint32_t TYPED_COLOUR_CODE = 15;
constexpr int TERRAIN_CODE_CHARS = 5;

// The cell a scene or a jump goes to: this many world cells east.
constexpr int SCENE_OFFSET_EAST = 3;

// Terrain codes the commands write or look for.
constexpr uint8_t TERRAIN_FENCE = 42;
constexpr uint8_t TERRAIN_NEST = 29;
constexpr int TERRAIN_CAVE = 60;
constexpr int TERRAIN_CLIFF = 93;
constexpr int FENCE_ABOVE = 40, FENCE_BELOW = 39;

// The location chooser's modes.
constexpr int CHOOSE_SQUARE = 4;

// What the light commands wait after a frame, in milliseconds.
constexpr uint32_t TWILIGHT_WAIT_MS = 100;
constexpr uint32_t SHADE_WAIT_MS = 10;
constexpr uint32_t GRAB_WAIT_MS = 500;

// The day of the weather's year that the averages end on.
int weather_today() { return Plr.day + 30 * (Plr.month - 1); }

struct AveragePair {
    int temp, rain;
};
AveragePair plan_average(int from, int to) {
    int out[2] = {0, 0};
    weather.weather_plan_average(out, from, to);
    return {out[0], out[1]};
}

// The air as the game reads it and as the weather model steps on from it:
// a change the console makes holds for both.
void weather_changed() { weather.current = weather_now; }

// ------------------------------------------------------------ light

// The tint the map view is shaded with, laid over the map at once (the
// next minute of the clock works it out anew from the sun).
void set_light_tint(int r, int g, int b) {
    tint_r = night_tint_r = r;
    tint_g = night_tint_g = g;
    tint_b = night_tint_b = b;
}

// The light of an hour's phase blended toward the next hour's by step/60.
void hour_light(int month, int hour, int next_hour, int step, int& r, int& g, int& b) {
    const int phase = light_phase_by_hour(month, hour);
    const int next = light_phase_by_hour(month, next_hour);
    light_phase_colour(phase, r, g, b);
    if (next == phase) return;
    int tr, tg, tb;
    light_phase_colour(next, tr, tg, tb);
    blend_colour_toward(r, g, b, step, 60, tr, tg, tb);
}

void show_hour_light(int hour, int step, uint32_t wait_ms) {
    int r, g, b;
    hour_light(Plr.month, hour, hour + 1, step, r, g, b);
    set_light_tint(r, g, b);
    present_screen();
    if (wait_ms) SDL_Delay(wait_ms);
}

// ------------------------------------------------------------ places

// The world cell of a square of the current map.
ConsoleCell time_world_cell_of(int x, int y) { return ConsoleCell{world_x_of(x), world_y_of(y)}; }

// A cell of the current map chosen with the chooser's mode; false when none.
bool choose_cell(int mode, const char* prompt, int* x, int* y) { return console_choose_location(mode, prompt, x, y); }

// The cell an action goes to, refused when it lies outside the world.
bool world_cell_inside(ConsoleLine& line, const ConsoleCell& cell) {
    if (in_world_grid(cell.x, cell.y)) return true;
    console_not_possible(line);
    return false;
}

ConsoleCell cell_east_of_player() {
    ConsoleCell c = console_world_cell();
    c.x += SCENE_OFFSET_EAST;
    return c;
}

// Makes the cell's stored local map unless there is one and loads it as the
// working local map; false when it could not be had.
bool load_stored_map_of(int wx, int wy) {
    ensure_local_map_at(wx, wy);
    return zoom_load_stored(wx, wy) != 0;
}

}  // namespace

// ------------------------------------------------------------ time and weather

ConsoleStep console_time_sumsaa(ConsoleLine& line) {
    const int t = weather_today();
    console_say(line, "Day: %d Month: %d", Plr.day, Plr.month);
    const int spans[] = {30, 90, 180};
    for (int span : spans) {
        console_say(line, "from %d to %d (last %d)", t - span, t, span);
        const AveragePair a = plan_average(t - span, t);
        console_say(line, "avgtemp: %d avgrain %d", a.temp, a.rain);
    }
    return ConsoleStep::go_on;
}

ConsoleStep console_time_saa(ConsoleLine& line) {
    const int t = weather_today();
    const AveragePair a = plan_average(t - 30, t);
    const WeatherRecord& w = weather_now;
    console_say(line, "Day %d  Month %d", Plr.day, Plr.month);
    console_say(line, "GUU | Vaihe: %d, Kuunvalo: %d, Kulma: %d", int(int8_t(w.moon_phase)), w.moonlight,
                w.moon_angle);
    console_say(line, "snowtopice: %d", w.snowtopice);
    console_say(line, "Summary: (%d-%d) avgtemp: %d  avgrain: %d", t - 30, t, a.temp, a.rain);
    console_say(line, "temp: %d rain: %d raintype: %d  wndspeed: %d", w.temp, w.rain, w.raintype, w.wndspeed);
    console_say(line, "snow: %d mm (%d cm) pilvisyys: %d", w.snow, w.snow / 10, w.pilvisyys);
    console_say(line, "sa now: %d sa next: %d", w.sun_angle, w.sun_angle_next);
    console_say(line, "CurDay: %d CurHour: %d (plrhour: %d)", weather.day, weather.hour, Plr.hour);
    console_say(line, "water temp: %d globweather.ice: %d", w.ice < 30 ? 3 : w.ice / 10, w.ice);
    console_say(line, "PLR bodytemp: %.2f", double(Plr.bodytemp));
    // Where the sky indicator draws the moon: a step for each quarter hour.
    const int moon_minutes = (((w.moon_hour % 24) + 24) % 24) * 60 + Plr.minute;
    console_say(line, "Moon xpos: %d | Moon phase: %d", (moon_minutes + 14) / 15, w.moon_phase);

    WeatherRecord& now = weather_now;
    if (ask_yes_no("pilvia")) {
        const int cloud = now.pilvisyys + 15;
        now.pilvisyys = uint8_t(cloud >= 100 ? 0 : cloud);
        weather_changed();
        return ConsoleStep::end;
    }
    if (ask_yes_no("hirmupakkanen")) {
        now.temp = -35;
    } else if (ask_yes_no("ohut jaa?")) {
        now.ice = -10;
    } else if (ask_yes_no("paksuhko jaa?")) {
        now.ice = -100;
    } else if (ask_yes_no("Lumisade?")) {
        if (now.rain != 3) ++now.rain;
        now.raintype = 3;
    } else if (ask_yes_no("Vesisade?")) {
        if (now.rain != 3) ++now.rain;
        now.raintype = 1;
    } else {
        return ConsoleStep::go_on;
    }
    weather_changed();
    return ConsoleStep::go_on;
}

ConsoleStep console_time_pagan(ConsoleLine& line) {
    SeasonRecord season;
    season_of_date(Plr.day, Plr.month, season);
    const int flags[] = {1, 33, 2, 34, 4, 36};
    for (int f : flags) console_say(line, "%s", date_text(f, season));
    return ConsoleStep::go_on;
}

// ------------------------------------------------------------ light and display

ConsoleStep console_time_mapnorm(ConsoleLine&) {
    set_light_tint(255, 255, 255);
    return ConsoleStep::go_on;
}

ConsoleStep console_time_dusk(ConsoleLine&) {
    show_hour_light(20, 45, TWILIGHT_WAIT_MS);
    return ConsoleStep::go_on;
}

ConsoleStep console_time_dawn(ConsoleLine&) {
    show_hour_light(5, 15, TWILIGHT_WAIT_MS);
    return ConsoleStep::go_on;
}

ConsoleStep console_time_noon(ConsoleLine&) {
    show_hour_light(12, 30, 0);
    return ConsoleStep::go_on;
}

ConsoleStep console_time_shadetest(ConsoleLine&) {
    constexpr int month = 5;
    for (int hour = 4; hour <= 19; ++hour) {
        for (int step = 0; step < 60; ++step) {
            int r, g, b;
            hour_light(month, hour, hour + 1, step, r, g, b);
            set_light_tint(r, g, b);
            present_screen();
        }
    }
    return ConsoleStep::go_on;
}

ConsoleStep console_time_mapshade(ConsoleLine&) {
    int r = 18, g = 32, b = 102;
    for (int step = 45; step <= 49; ++step) {
        blend_colour_toward(r, g, b, step, 50, 135, 164, 211);
        set_light_tint(r, g, b);
        rebuild_view();
        present_screen();
        SDL_Delay(SHADE_WAIT_MS);
    }
    return ConsoleStep::go_on;
}

ConsoleStep console_time_grab_screenshot(ConsoleLine&) {
    save_screenshot();
    return ConsoleStep::go_on;
}

// The frame on screen kept, and shown again over a cleared one.
ConsoleStep console_time_grab_pixels(ConsoleLine&) {
    if (game_renderer == nullptr) return ConsoleStep::go_on;
    save_renderer_copy();
    console_next_key();
    restore_renderer_copy();  // shows the kept frame and lets it go ...
    save_renderer_copy();     // ... so the frame now shown is kept again
    SDL_Delay(GRAB_WAIT_MS);
    set_render_target(nullptr);
    note_window_drawn();
    SDL_SetRenderDrawColor(game_renderer, 0, 0, 0, 255);
    SDL_RenderClear(game_renderer);
    present_renderer();
    SDL_Delay(GRAB_WAIT_MS);
    restore_renderer_copy();
    SDL_Delay(GRAB_WAIT_MS);
    return ConsoleStep::go_on;
}

ConsoleStep console_time_gui(ConsoleLine&) {
    guiInit();
    return ConsoleStep::go_on;
}

namespace {

ConsoleStep set_volume(int setting) {
    volume = setting;
    set_music_volume();
    return ConsoleStep::go_on;
}

}  // namespace

ConsoleStep console_time_lvol(ConsoleLine&) { return set_volume(10); }
ConsoleStep console_time_hvol(ConsoleLine&) { return set_volume(100); }

// ------------------------------------------------------------ map layers and the world

ConsoleStep console_time_murkku(ConsoleLine& line) {
    for (int dx = 0; dx < 64; ++dx) {
        for (int dy = 0; dy < 64; ++dy) {
            const int x = player_x + dx, y = player_y + dy;
            if (!in_world_grid(x, y) || terrain_at(x, y) != TERRAIN_NEST) continue;
            console_say(line, "x+ %d y+ ,%d on pesa", dx, dy);
        }
    }
    return ConsoleStep::go_on;
}

// A fence line down the player's column, kept to the map: on the world map
// the stored world changes (its file follows with the next save, once), on
// a local map the terrain layer of the loaded area.
ConsoleStep console_time_fence(ConsoleLine&) {
    const bool world = is_world_map();
    const int top = world ? 0 : ZOOM_FIRST;
    const int bottom = world ? WORLD_H - 1 : ZOOM_LAST;
    const int first = std::max(player_y - FENCE_ABOVE, top);
    const int last = std::min(player_y + FENCE_BELOW, bottom);
    if (player_x < (world ? 0 : ZOOM_FIRST) || player_x > (world ? WORLD_W - 1 : ZOOM_LAST)) return ConsoleStep::go_on;
    for (int y = first; y <= last; ++y) set_terrain_at(player_x, y, TERRAIN_FENCE);
    view_rebuild_request = 1;
    return ConsoleStep::go_on;
}

ConsoleStep console_time_setmc(ConsoleLine& line) {
    console_say(line, "setmc | select loc");
    int x = 0, y = 0;
    if (!choose_cell(TARGET_FREE, "", &x, &y)) return ConsoleStep::go_on;
    console_say(line, "setmc | mc num?");
    long long code = 0;
    if (!console_read_number(line, TERRAIN_CODE_CHARS, TYPED_COLOUR_CODE, 0, 255, &code)) return ConsoleStep::go_on;
    set_terrain_at(x, y, uint8_t(code));
    view_rebuild_request = 1;
    return ConsoleStep::go_on;
}

namespace {

// The settlement codes of the world map, as one table look-up a cell.
struct SettlementCodes {
    uint8_t is[256] = {};
    SettlementCodes() { is[210] = is[211] = is[239] = 1; }
};

// The cells of the whole stored world that hold a settlement.
int count_world_settlement_cells() {
    static const SettlementCodes codes;
    int count = 0;
    for (int y = 0; y < WORLD_H; ++y) {
        const uint8_t* row = stored_world_terrain + map_index(0, y);
        for (int x = 0; x < WORLD_W; ++x) count += codes.is[row[x]];
    }
    return count;
}

}  // namespace

ConsoleStep console_time_vil(ConsoleLine& line) {
    console_say(line, "village %d", count_world_settlement_cells());
    return ConsoleStep::go_on;
}

ConsoleStep console_time_luoto(ConsoleLine& line) {
    console_say(line, "%d ", find_nearest_water(player_x, player_y, nullptr, nullptr));
    int x = 0, y = 0;
    if (find_islet_spot(player_x, player_y, &x, &y)) {
        console_say(line, "%d,%d", x, y);
        console_say(line, "On");
    } else {
        console_say(line, "Ei");
    }
    return ConsoleStep::go_on;
}

ConsoleStep console_time_ter(ConsoleLine& line) {
    const ConsoleCell c = console_world_cell();
    console_say(line, "%s", culture_area_text(c.x, c.y, 0));
    console_say(line, "%s %s", culture_area_text(c.x, c.y, 1), place_phrase(c.x, c.y));
    const int culture = world_culture_at(c.x, c.y);
    struct Pick {
        int flags, code;
        const char* label;
    };
    const Pick picks[] = {{4, 0, "island"}, {0, TERRAIN_CAVE, "cave"}, {0, TERRAIN_CLIFF, "Cliff"}};
    for (const Pick& p : picks) {
        const MapPoint at = pick_world_site_cell(c.x, c.y, 0, 100, p.flags, culture, p.code);
        console_say(line, "%s %d,%d", p.label, at.x, at.y);
    }
    return ConsoleStep::go_on;
}

ConsoleStep console_time_cc(ConsoleLine& line) {
    const ConsoleCell c = console_world_cell();
    const int code = world_culture_at(c.x, c.y);
    if (code < CULTURE_CODES)
        console_say(line, "%d,%d", CultureBounds[code][CB_CENTRE_X], CultureBounds[code][CB_CENTRE_Y]);
    return ConsoleStep::go_on;
}

ConsoleStep console_time_neku(ConsoleLine& line) {
    const ConsoleCell c = console_world_cell();
    console_say(line, "cur %d", world_culture_at(c.x, c.y));
    // Eight lines however alike the neighbours are.
    const bool repeats = allow_repeated_message;
    allow_repeated_message = true;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) console_say(line, "%d", world_culture_at(c.x + dx, c.y + dy));
    allow_repeated_message = repeats;
    return ConsoleStep::go_on;
}

ConsoleStep console_time_ld(ConsoleLine& line) {
    int x = 0, y = 0;
    if (!choose_cell(TARGET_FREE, "", &x, &y)) return ConsoleStep::go_on;
    const ConsoleCell to = time_world_cell_of(x, y);
    const ConsoleCell from = console_world_cell();
    const int distance = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    console_say(line, "%s", place_phrase(to.x, to.y));
    console_say(line, "--");
    console_say(line, "%s", distance_text(distance, 0, 0, 0, 9));
    console_say(line, "From here navi:");
    console_say(line, "%s", direction_distance_text(from.x, from.y, to.x, to.y, 1));
    console_say(line, "From here | vague navi:");
    console_say(line, "%s", direction_distance_text(from.x, from.y, to.x, to.y, 3));
    console_say(line, "--");
    console_say(line, "%s", terrain_area_text(to.x, to.y));
    console_say(line, "%s", direction_distance_text(from.x, from.y, from.x + 100, from.y + 100, 2));
    console_say(line, "%s", direction_distance_text(from.x, from.y, from.x + 100, from.y + 100, 1));
    console_say(line, "%s", culture_area_text(to.x, to.y, 0));
    return ConsoleStep::go_on;
}

ConsoleStep console_time_locname(ConsoleLine& line) {
    int x = 0, y = 0;
    if (!choose_cell(TARGET_FREE, "", &x, &y)) return ConsoleStep::go_on;
    const ConsoleCell at = time_world_cell_of(x, y);
    console_say(line, "%s", world_place_text(at.x, at.y, 1));
    return ConsoleStep::go_on;
}

// ------------------------------------------------------------ map objects and local maps

ConsoleStep console_time_clean(ConsoleLine&) {
    purge_map_objects();
    compact_map_objects();
    return ConsoleStep::go_on;
}

ConsoleStep console_time_clear(ConsoleLine&) {
    console_clear_map_objects();
    return ConsoleStep::go_on;
}

ConsoleStep console_time_reloc(ConsoleLine& line) {
    int from_x = 0, from_y = 0, to_x = 0, to_y = 0;
    if (!choose_cell(CHOOSE_SQUARE, "", &from_x, &from_y)) return ConsoleStep::end;
    console_say(line, "whereto");
    if (!choose_cell(CHOOSE_SQUARE, "", &to_x, &to_y)) return ConsoleStep::end;
    for (MapObject& o : Data) {
        if (!map_record_used(o) || o.x != from_x || o.y != from_y) continue;
        o.x = uint16_t(to_x);
        o.y = uint16_t(to_y);
    }
    return ConsoleStep::go_on;
}

// Fresh snow: the view is drawn anew and every track grows fainter by one
// (a spent track stays spent; it does not come back strong).
ConsoleStep console_time_snowtrack(ConsoleLine&) {
    rebuild_view();
    for (MapObject& o : Data)
        if (o.TYPE == MK_TRACK && o.state > 0) --o.state;
    return ConsoleStep::go_on;
}

ConsoleStep console_time_fieldtry(ConsoleLine&) {
    const ConsoleCell c = console_world_cell();
    zoom_clear_work();
    zoom_load_stored(c.x, c.y);
    zoom_make_cultivated_field(c.x, c.y, 1);
    if (is_world_map()) return ConsoleStep::go_on;
    const int dx = c.x - Plr.zoom_origin_x, dy = c.y - Plr.zoom_origin_y;
    if (dx < -2 || dx > 2 || dy < -2 || dy > 2) return ConsoleStep::go_on;
    paste_terrain_block(ZOOM_MIDDLE + ZOOM_BLOCK * dx, ZOOM_MIDDLE + ZOOM_BLOCK * dy, ZOOM_BLOCK, ZOOM_BLOCK);
    view_rebuild_request = 1;
    return ConsoleStep::go_on;
}

ConsoleStep console_time_btrap(ConsoleLine& line) {
    const ConsoleCell c = console_world_cell();
    if (!world_cell_inside(line, c)) return ConsoleStep::go_on;
    if (!load_stored_map_of(c.x, c.y)) return ConsoleStep::go_on;
    zoom_place_bird_theft_scene(Plr.culture, 0);
    save_zoommap(c.x, c.y, 1);
    return ConsoleStep::go_on;
}

ConsoleStep console_time_spot(ConsoleLine& line) {
    const ConsoleCell c = cell_east_of_player();
    if (!world_cell_inside(line, c)) return ConsoleStep::go_on;
    if (!load_stored_map_of(c.x, c.y)) return ConsoleStep::go_on;
    zoom_place_camp_scene(-1000, 0, "[blood]");
    save_zoommap(c.x, c.y, 1);
    return ConsoleStep::go_on;
}

ConsoleStep console_time_force(ConsoleLine& line) {
    if (is_world_map()) return ConsoleStep::go_on;
    const ConsoleCell c = cell_east_of_player();
    if (!world_cell_inside(line, c)) return ConsoleStep::go_on;
    jump_to_world_cell(c.x, c.y);
    return ConsoleStep::go_on;
}

ConsoleStep console_time_zoomimportant(ConsoleLine& line) {
    int x = 0, y = 0;
    if (!choose_cell(TARGET_FREE, "Select zoommap", &x, &y)) return ConsoleStep::go_on;
    const ConsoleCell c = time_world_cell_of(x, y);
    if (!zoom_load_stored(c.x, c.y)) return ConsoleStep::go_on;
    const int m = marker_slot(c.x, c.y);
    const bool marked = m != MARKER_NONE && Markers[m].world_x == c.x && Markers[m].world_y == c.y;
    const int age = marked ? marker_day_lag(Markers[m], Plr.days_played) : 0;
    console_say(line, "important: %d", zoom_count_important(age));
    return ConsoleStep::go_on;
}

ConsoleStep console_time_zoomremove(ConsoleLine& line) {
    if (!is_world_map()) return ConsoleStep::go_on;
    int x = 0, y = 0;
    if (!choose_cell(TARGET_FREE, "Select zoommap", &x, &y)) return ConsoleStep::go_on;
    zoom_forget_stored(x, y);
    console_say(line, "removed");
    return ConsoleStep::go_on;
}

// The working local map is stored for the player's cell only when it is
// that cell's map: another cell's (left by a scene or a look at a stored
// map) would take the player's cell's place in the store.
ConsoleStep console_time_savezoom(ConsoleLine& line) {
    const ConsoleCell c = console_world_cell();
    if (zoom_work.world_x != c.x || zoom_work.world_y != c.y) {
        console_not_possible(line);
        return ConsoleStep::go_on;
    }
    save_zoommap(c.x, c.y, 0);
    return ConsoleStep::go_on;
}

ConsoleStep console_time_mapcheck(ConsoleLine&) {
    zoom_dump_store();
    return ConsoleStep::go_on;
}

ConsoleStep console_time_mapmaint(ConsoleLine& line) {
    console_say(line, "start");
    save_with_store_maintenance();
    console_say(line, "end");
    return ConsoleStep::go_on;
}

ConsoleStep console_time_trackmaint(ConsoleLine&) {
    purge_old_tracks();
    return ConsoleStep::go_on;
}

ConsoleStep console_time_extraused(ConsoleLine& line) {
    console_say(line, "ZoomExtras used: %d / %d", zoom_extras_used(), ZOOM_OBJECTS);
    return ConsoleStep::end;
}
