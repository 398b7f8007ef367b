// The map information panel: where the player is, the date, the kind of
// map and its scale, and the terrain picture of a world cell.
#include "screens/map_panel.h"
#include "screens/side_panel.h"

#include <cmath>
#include <cstring>
#include <string>

#include "base/stubs.h"
#include "console/console.h"
#include "maps/culture_regions.h"
#include "maps/map_layers.h"
#include "maps/markers.h"
#include "maps/world_files.h"
#include "maps/regions.h"
#include "maps/sight.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "game/clock.h"
#include "base/config.h"
#include "game/player.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "base/files.h"
#include "ui/font.h"
#include "ui/gfx.h"
#include "base/platform.h"
#include "base/text_ring.h"

// Draws the place and date panels of the map view and chooses the terrain picture of a world cell,
// used both by the zoom map's panel and by the picture shown on arrival. Whether the panels are
// redrawn hangs on one string: draw_map_info_panel builds the quoted place text and returns at
// once when it equals last_place_text. A caller that wants a redraw regardless empties that string
// first, as update_map_info_panel and refresh_map_panel do. Picture names come back in one static
// buffer that the next call overwrites.
const char* const LAST_PLACE_PLACEHOLDER = "-- Viimeisin kartan nimi --";
// Kept with double quotes around the place, the form draw_map_info_panel compares. The starting
// value has no quotes, so it can't equal such a text and the first call gets past the comparison.
char last_place_text[100] = "-- Viimeisin kartan nimi --";

namespace {

char place_text_buffer[1024];
// Result of terrain_picture_name: the returned pointer leads here, so a caller that keeps a name
// over a second call must copy it.
char terrain_picture[1024];

// Null gives an empty string. The cast to unsigned char keeps Latin-1 letters above 127 from
// reaching latin1_upper as negative numbers: 228 would be -28 in a signed char.
std::string capitalised(const char* text) {
    std::string s = text ? text : "";
    if (!s.empty()) s[0] = char(latin1_upper(static_cast<unsigned char>(s[0])));
    return s;
}

uint8_t stored_code(int x, int y) { return stored_world_terrain_at(x, y); }

const PanelRect& place_panel() { return panel_rects[3]; }
const PanelRect& date_panel() { return panel_rects[4]; }

bool is_metric() { return std::strcmp(ini_get_string("UNITS", ""), "METRIC") == 0; }

}  // namespace

// Looks at the 3 x 3 block around the cell, the cell itself included, so the result runs from 0 to
// 9.
int count_fell_cells(int x, int y) {
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (stored_code(x + dx, y + dy) == 94) ++n;
        }
    }
    return n;
}

// The name is settled in order: the player's own settlement, the terrain code, flowing water,
// other water, plain ground. Each later step acts only while no name has been found.
const char* terrain_picture_name(int x, int y) {
    const int c = stored_code(x, y);
    const char* name = nullptr;
    const char* winter = nullptr;
    // The grid test stands before the marker lookup, so a cell outside the world gets no slot. The
    // marker's own coordinates must also equal the cell's before it counts as a settlement here.
    const int slot = in_world_grid(x, y) ? marker_slot(x, y) : MARKER_NONE;
    if (slot != MARKER_NONE && Markers[slot].world_x == x && Markers[slot].world_y == y &&
        (Markers[slot].structure_flags & MARK_OWN_SETTLEMENT)) {
        name = "terrain-house";
    } else {
        switch (c) {
        case 3: name = "terrain-lichen_heath"; winter = "terrain-pine_heath-winter"; break;
        case 15: name = "terrain-conifer"; break;
        case 16: name = "terrain-grove"; break;
        case 60: name = "terrain-cave"; break;
        case 91: name = "terrain-hill"; break;
        case 93: name = "terrain-cliff"; break;
        // A code 94 cell counts itself, so five more among its eight neighbours make the 6 needed
        // for a fell; with four the count is 5 and it is a mountain.
        case 94: name = count_fell_cells(x, y) >= 6 ? "terrain-fell" : "terrain-mountain"; break;
        case 176: name = "terrain-river"; break;
        case 210:
        case 239: {
            const int own = world_culture_at(plr_world_x(), plr_world_y());
            name = own >= 7 && own <= 10 ? "terrain-kota_village" : "terrain-village";
            break;
        }
        case 233: name = "terrain-open_mire"; break;
        case 235: name = "terrain-spruce_mire"; break;
        case 236: name = "terrain-pine_mire"; break;
        case 238: name = "terrain-pine_heath"; break;
        case 246: name = "jarvi"; break;
        case 251: name = "terrain-field"; break;
        default: break;
        }
        const uint32_t flags = TerrainTypes[c].flags;
        // Flowing is asked before plain water: a cell with both flags gets a river or rapids name
        // here and the lake test below is skipped.
        if (!name && (flags & TF_FLOWING)) name = c == 177 ? "terrain-rapids" : "terrain-river";
        if (!name && (flags & TF_WATER)) name = is_small_lake(x, y) ? "terrain-small_lake" : "terrain-lake";
    }
    std::string picture = name ? name : "";
    // December to March: months 12, 1, 2 and 3. The summer name is kept in `name`, so the winter
    // file can be looked for before it is chosen.
    if (name && (Plr.month < 4 || Plr.month > 11)) {
        char path[1100];
        format_text(path, sizeof path, "truegfx/%s-winter.jpg", name);
        if (path_exists(resolve_path_ci(path))) {
            picture = std::string(name) + "-winter.jpg";
        } else {
            // Without a winter file of its own, code 3 borrows the pine heath's winter picture and
            // other named terrain gets winter ground.
            picture = winter ? winter : "terrain-ground-winter.jpg";
        }
    }
    if (picture.empty()) picture = "terrain-ground";
    // The pictures of the installation are JPEG files.
    if (picture.find("terrain-") != std::string::npos && picture.find('.') == std::string::npos) {
        picture += ".jpg";
    }
    copy_text(terrain_picture, picture.c_str());
    return terrain_picture;
}

bool show_arrival_picture(int world_x, int world_y) {
    // A std::string copy, because the fallback below calls terrain_picture_name again and rewrites
    // the static buffer.
    std::string base = terrain_picture_name(world_x, world_y);
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos) base.erase(dot);
    // Plain ground, in any season, has no picture of its own.
    if (base.rfind("terrain-ground", 0) == 0) return false;
    // The ending is cut before the size is added: "terrain-fell.jpg" becomes "terrain-fell" and
    // then "terrain-fell_400x300.jpg".
    std::string picture = base + "_400x300.jpg";
    if (!path_exists(resolve_path_ci("truegfx/" + picture))) picture = terrain_picture_name(world_x, world_y);
    if (!path_exists(resolve_path_ci("truegfx/" + picture)) || !canvas) return false;
    // A frame beside the map's middle, the picture growing out of its centre.
    draw_framed_box(35, 100, 445, 410, map_rgb(48, 64, 80), map_rgb(80, 96, 128), map_rgb(0, 0, 0));
    show_picture_zooming(picture.c_str(), 40, 105, 400, 300);
    return true;
}

// ------------------------------------------------------------ drawing

void draw_scale_bar(int x, int y, int length, const char* legend) {
    if (!canvas) return;
    const uint32_t grey = map_rgb(171, 171, 171);
    const int tick = line_height > 2 ? line_height / 2 : 2;
    draw_line(x, y, x + length, y, grey);
    draw_line(x, y - tick, x, y + tick, grey);
    draw_line(x + length, y - tick, x + length, y + tick, grey);
    // Centred by taking 4 pixels off the bar's middle for each character, half of an 8 pixel
    // letter: "=100 yards" has 10 characters and starts 40 pixels left of the middle.
    if (legend) draw_text_at(x + length / 2 - int(std::strlen(legend)) * 4, y + tick + 2, legend, grey, 0);
}

void draw_map_info_panel() {
    char quoted[100];
    copy_text(place_text_buffer, world_place_text(0, 0, 0));
    format_text(quoted, sizeof quoted, "\"%s\"", place_text_buffer);
    // Only the place text is compared. A change of date, units or map kind under the same text
    // needs last_place_text emptied first.
    if (std::strcmp(quoted, last_place_text) == 0) return;
    copy_text(last_place_text, quoted);
    if (!canvas) return;

    const SDL_Rect p = place_panel().r;
    const uint32_t khaki = map_rgb(252, 252, 84), grey = map_rgb(171, 171, 171);
    fill_canvas_rect(p.x, p.y, p.w, p.h, map_rgb(56, 88, 120));
    // On the world map the player's own coordinates are already world cells; on the zoom map the
    // world cell has to be asked for.
    const int wx = is_world_map() ? player_x : plr_world_x();
    const int wy = is_world_map() ? player_y : plr_world_y();
    const std::string area = capitalised(culture_area_text(wx, wy, 2));
    const std::string relation = capitalised(culture_area_text(wx, wy, 4));
    const int lh = line_height > 0 ? line_height : 10;
    if (is_world_map()) {
        int ly = p.y + 10;
        draw_text_at(p.x + 10, ly, region_name_text(wx, wy, 0), khaki, 1);
        ly += lh * 3 / 2;
        const char* english = region_name_text(wx, wy, 1);
        if (english[0]) {
            char text[80];
            format_text(text, sizeof text, "\"%s\"", english);
            draw_text_at(p.x + 10, ly, text, grey, 1);
            ly += lh * 2;
        }
        draw_text_at(p.x + 10, ly, area.c_str(), colour_white(), 1);
        ly += lh * 3 / 2;
        draw_text_at(p.x + 10, ly, relation.c_str(), grey, 1);
    } else {
        std::string picture = terrain_picture_name(wx, wy);
        // Only names without "terrain-" still lack an ending here: "jarvi" becomes
        // "jarvi_small.jpg".
        if (picture.find("terrain-") == std::string::npos) picture += "_small.jpg";
        draw_picture_fitted(picture.c_str(), nullptr, p.x + 2, p.y + 2, p.w - 4, p.h - 4);
        draw_text_at(p.x + 10, p.y + p.h - lh - 6, describe_world_terrain(wx, wy), grey, 1);
    }

    const SDL_Rect d = date_panel().r;
    fill_canvas_rect(d.x, d.y, d.w, d.h, map_rgb(56, 88, 120));
    int ly = d.y + 6;
    draw_text_at(d.x + 6, ly, place_text_buffer, khaki, 1);
    ly += lh * 2;
    SeasonRecord season{};
    season_of_date(Plr.day, Plr.month, season);
    draw_text_at(d.x + 6, ly, capitalised(date_text(2, season)).c_str(), map_rgb(176, 196, 222), 1);
    ly += lh * 2;
    const bool world = is_world_map();
    draw_text_at(d.x + 6, ly, world ? "Wilderness map" : "Zoom map", colour_white(), 1);
    const char* legend = world ? (is_metric() ? "=100 meters" : "=100 yards")
                               : (is_metric() ? "=2 meters" : "=6 feet");
    // The bar is as long as one map cell, so the legend gives the size of a cell. A width of 1 or
    // less counts as not set and 18 is used.
    const int cell = map_view.cell_w > 1 ? int(map_view.cell_w) : 18;
    // Centred on a quarter of the panel's width: with a width of 200 and a cell of 18 it starts at
    // 50 - 9 = 41 pixels from the left edge.
    draw_scale_bar(d.x + d.w / 4 - cell / 2, ly + lh * 2, cell, legend);
}

void update_map_info_panel(int force) {
    // Emptied before the early return below, so even when nothing is drawn now the next
    // draw_map_info_panel call will not take the place as unchanged.
    if (force) last_place_text[0] = 0;
    // Where the panel's ground is the side panel's (its message box and
    // weapons box stand there), the panel shows only under the whole
    // frame's redraw: a step or an hour never paints over the messages.
    constexpr int SIDE_PANEL_LEFT = 472;
    if (place_panel().r.x >= SIDE_PANEL_LEFT || date_panel().r.x >= SIDE_PANEL_LEFT) return;
    draw_map_info_panel();
}

void refresh_map_panel() {
    if (canvas && game_view_mode != 33) {
        draw_picture_fitted("bg-heritage.jpg", nullptr, 0, 0, CANVAS_W, CANVAS_H);
        const SDL_Rect v = map_view.view;
        fill_canvas_rect(v.x, v.y, v.w, v.h, map_rgb(0, 0, 0));
        const uint32_t frame = map_rgb(171, 171, 171);
        // The frame lies one pixel outside the view on each side, so it covers no map cell.
        draw_line(v.x - 1, v.y - 1, v.x + v.w, v.y - 1, frame);
        draw_line(v.x - 1, v.y + v.h, v.x + v.w, v.y + v.h, frame);
        draw_line(v.x - 1, v.y - 1, v.x - 1, v.y + v.h, frame);
        draw_line(v.x + v.w, v.y - 1, v.x + v.w, v.y + v.h, frame);
    }
    last_place_text[0] = '\0';  // the whole panel is drawn anew
    draw_map_info_panel();
    const int base = is_world_map() ? SIGHT_BASE_WORLD : SIGHT_BASE_LOCAL;
    // A missing ray file is reported where the view is built; the panel
    // only sets the distance when it can.
    double numbers[SIGHT_RAYS];
    char error[200];
    if (read_linedist_numbers(numbers, error, sizeof error)) {
        // The order matters: the distance for the present daylight is filled last, after the base
        // distance of this kind of map.
        fill_sight_table(numbers, base);
        fill_sight_table(numbers, sight_distance_for_visibility(weather.current.daylight));
    }
}
