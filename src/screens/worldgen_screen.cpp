// The "RANDOM WORLD GENERATION" screen: the world picture with zoom, pan and
// the cultural regions, the start location, and accepting the world.
#include "screens/worldgen_screen.h"

#include <algorithm>

#include "mapgen/world_gen.h"
#include "maps/known_map.h"
#include "maps/map_layers.h"
#include "maps/terrain_queries.h"
#include "screens/map_panel.h"
#include "maps/world_files.h"
#include "game/player.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "base/debug_log.h"
#include "base/files.h"
#include "ui/font.h"
#include "ui/gfx.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "base/platform.h"

// Generates a random world, shows it as a picture to zoom and pan, and saves it once the player
// accepts it. world_generation_screen is the loop: each pass draws world_view and the start
// marker, reads a menu row and acts on its key. View keys go through apply_world_view_key, while
// the others make a new world, pick a new start or save. start_x and start_y hold the start in
// world cells and are set again with each new world. The height grid of a finished world is freed
// before another is made and before the screen is left.
int start_x = 0;
int start_y = 0;

namespace {

constexpr int PICTURE_X = WORLD_PICTURE_X;
constexpr int PICTURE_Y = WORLD_PICTURE_Y;
constexpr int PICTURE_W = WORLD_PICTURE_W;
constexpr int PICTURE_H = WORLD_PICTURE_H;

void draw_background() {
    if (!canvas) return;
    draw_picture("bg-heritage.jpg", 0, 0, CANVAS_W, CANVAS_H);
    draw_window(8, 4, 784, 590, "RANDOM WORLD GENERATION", 0);
}

void draw_overlays() {
    if (!canvas) return;
    const int zoom = world_view.zoom;
    // The start marker, clipped to the picture.
    const int size = 50 / zoom;
    // At zoom 4 with the origin at 0, a start at 1024 lands 256 pixels into the picture, and the
    // marker begins 6 to the left of that.
    int mx = PICTURE_X + (start_x - world_view.origin_x) / zoom - size / 2;
    int my = PICTURE_Y + (start_y - world_view.origin_y) / zoom - size / 2;
    int mw = size, mh = size;
    const int left = std::max(mx, PICTURE_X), top = std::max(my, PICTURE_Y);
    const int right = std::min(mx + mw, PICTURE_X + PICTURE_W);
    const int bottom = std::min(my + mh, PICTURE_Y + PICTURE_H);
    // A start outside the shown part leaves an empty rectangle, and no marker is drawn.
    if (right > left && bottom > top) {
        draw_translucent_rect(left, top, right - left, bottom - top, map_rgb(168, 0, 0), 128);
    }
    // The scale.
    fill_canvas_rect(0, 516, CANVAS_W, 20, map_rgb(0, 0, 0));
    char text[64];
    format_text(text, sizeof text, "Zoom: %d%%", 100 / zoom);
    draw_text_at(30, 522, text, colour_white(), 0);
    draw_text_at(322, 522, "Scale: ", colour_white(), 0);
    // The line is 100 pixels long, thus 100 * zoom cells. The label of zoom * 10 kilometers takes
    // a cell as 100 meters: 400 cells and 40 kilometers at zoom 4.
    draw_line(376, 526, 476, 526, colour_white());
    format_text(text, sizeof text, " = %d kilometers", zoom * 10);
    draw_text_at(480, 522, text, colour_white(), 0);
    if (world_view.culture_mode == 4 && world_view.legend) {
        draw_culture_legend_box();
    }
}

void build_menu() {
    // The second argument of each item below is the key code that the screen's loop reads back
    // from the chosen row.
    list_init(-1, "", 0, 0, 0, 0, LIST_TYPE_PLACED);
    fill_canvas_rect(12, 540, 776, 52, map_rgb(0, 0, 0));
    list_add_item_at(20, '+', 545, "+.Zoom in");
    list_add_item_at(20, '-', 560, "-.Zoom out");
    list_add_item_at(20, KEY_LEFT, 575, "Left.");
    list_add_item_at(76, KEY_RIGHT, 575, "Right.");
    list_add_item_at(140, KEY_UP, 575, "Up.");
    list_add_item_at(180, KEY_DOWN, 575, "Down.");
    list_add_item_at(220, 'C', 545, "C.Cultural regions toggle");
    list_add_item_at(220, 'I', 560, "I.Culture color indicators toggle");
    list_add_item_at(220, 'H', 575, "H.Start within your home culture");
    list_add_item_at(540, 'R', 545, "R.Re-randomize start location");
    list_add_item_at(540, 'W', 560, "W.Re-randomize the world");
    list_add_item_at(540, 'E', 575, "E.Enter and play this world");
}

void redraw() {
    // This call takes the vertical origin before the horizontal one. The overlays follow because
    // they lie on top of the picture.
    draw_world_picture(world_view.origin_y, world_view.origin_x, world_view.zoom,
                       world_view.culture_mode);
    draw_overlays();
}

bool make_world() {
    // generate_world returns true on failure.
    if (generate_world()) {
        show_message("!There is not enough memory to generate a world.");
        return false;
    }
    pick_start_location(false);
    return true;
}

}  // namespace

namespace {

constexpr int START_DRAWS = 200000;

// A start spot: the 6 x 6 cells from (x - 3, y - 3) to (x + 2, y + 2) all of
// the open kinds of land.
bool start_spot_fit(int x, int y) {
    // terrain_at is read up to 3 cells from (x, y), so the spot must lie at least that far inside
    // the world.
    for (int dy = -3; dy <= 2; ++dy)
        for (int dx = -3; dx <= 2; ++dx)
            if (!is_open_land_code(terrain_at(x + dx, y + dy))) return false;
    return true;
}

bool in_home_culture(int x, int y) {
    // The grid holds one culture for each block of 32 x 32 cells, looked up 3 cells right of and
    // below the spot. For (317, 125) that is cell (320, 128), thus column 10 of row 4. A cell
    // outside the world counts as culture 10.
    const int bx = x + 3, by = y + 3;
    const int culture = in_world_grid(bx, by) ? culture_grid[(by / 32) * CULTURE_COLS + bx / 32] : 10;
    return culture == Plr.culture;
}

// A code not listed counts as land of some kind, which the last search in pick_start_location will
// accept.
bool is_water_cell(int code) {
    switch (code) {
    case 176: case 177: case 178: case 180: case 181: case 182: case 183: case 247: return true;
    default: return false;
    }
}

// The nearest cell to (x, y) anywhere in the world that passes the test.
template <typename Test>
bool nearest_cell(int x, int y, Test test, int& out_x, int& out_y) {
    // The radius is the distance to the farthest edge, so the search reaches the whole world from
    // any cell: 100 from the left edge and 900 from the right needs at least 900.
    return nearest_world_cell(x, y, std::max({x, y, WORLD_W - 1 - x, WORLD_H - 1 - y}), test, out_x, out_y);
}

void log_start_fallback(const char* how, int x, int y) {
    char line[200];
    format_text(line, sizeof line, "start location: no fit spot in %d draws; %s (%d,%d)", START_DRAWS, how, x, y);
    debug_log("worldgen!", line);
}

}  // namespace

// Draws random cells until one fits, up to START_DRAWS times, then searches outward from the last
// draw with ever looser tests. start_x and start_y are set on each path, so the call cannot fail.
void pick_start_location(bool home_culture_only) {
    int x = WORLD_W / 2, y = WORLD_H / 2;
    for (int tries = 0; tries < START_DRAWS; ++tries) {
        x = 256 + random_below(1792);
        y = 128 + random_below(1792);
        if (!start_spot_fit(x, y)) continue;
        if (home_culture_only && !in_home_culture(x, y)) continue;
        start_x = x;
        start_y = y;
        return;
    }
    // The draws found nothing: the fit spot nearest to the last draw, in the
    // home culture when asked, else anywhere; without one the nearest open
    // land, and at least the nearest cell that is not water. Never the sea.
    int fx = x, fy = y;
    // The order of the branches is the order of preference, and the first search that succeeds
    // ends the chain. When the home culture has no fit spot, one elsewhere is taken and the log
    // says so.
    if (home_culture_only &&
        nearest_cell(x, y, [](int cx, int cy) { return start_spot_fit(cx, cy) && in_home_culture(cx, cy); }, fx,
                     fy)) {
        log_start_fallback("the nearest fit spot of the home culture", fx, fy);
    } else if (nearest_cell(x, y, start_spot_fit, fx, fy)) {
        log_start_fallback(home_culture_only ? "the nearest fit spot, not in the home culture"
                                             : "the nearest fit spot",
                           fx, fy);
    } else if (nearest_cell(x, y, [](int cx, int cy) { return is_open_land_code(terrain_at(cx, cy)); }, fx, fy)) {
        log_start_fallback("the nearest cell of open land", fx, fy);
    } else if (nearest_cell(x, y, [](int cx, int cy) { return !is_water_cell(terrain_at(cx, cy)); }, fx, fy)) {
        log_start_fallback("the nearest cell that is not water", fx, fy);
    } else {
        log_start_fallback("a world of water only; kept the last draw", fx, fy);
    }
    start_x = fx;
    start_y = fy;
}

// Keeps the shown part inside the world. The limit (4 - zoom) * PICTURE_W relies on the world
// being four pictures wide and high: at zoom 4 the origin can only be 0, at zoom 2 it goes up to
// two picture widths.
void clamp_world_view(WorldView& v) {
    if (v.origin_x < 0) v.origin_x = 0;
    if (v.origin_y < 0) v.origin_y = 0;
    if (v.origin_x + v.zoom * PICTURE_W > WORLD_W) v.origin_x = (4 - v.zoom) * PICTURE_W;
    if (v.origin_y + v.zoom * PICTURE_H > WORLD_H) v.origin_y = (4 - v.zoom) * PICTURE_H;
}

// Returns 0 for a key it handled and 1 for an unknown one; the view is clamped either way. The
// zoom moves between 1, 2 and 4.
int apply_world_view_key(WorldView& v, int key) {
    switch (key) {
    case '+':
        if (v.zoom > 1) {
            // Halved first, so the shift uses the new zoom and the middle stays in place: from 4
            // to 2 the shown width falls from 4 to 2 pictures and the origin moves by one.
            v.zoom /= 2;
            v.origin_x += v.zoom * PICTURE_W / 2;
            v.origin_y += v.zoom * PICTURE_H / 2;
        }
        break;
    case '-':
        if (v.zoom < 4) {
            // The mirror of zooming in: the shift has to use the old zoom, so it comes before the
            // doubling.
            v.origin_x -= v.zoom * PICTURE_W / 2;
            v.origin_y -= v.zoom * PICTURE_H / 2;
            v.zoom *= 2;
        }
        break;
    // The steps are world cells, so 48 is 12 pixels at zoom 4 and 48 at zoom 1.
    case KEY_LEFT: v.origin_x -= 48; break;
    case KEY_RIGHT: v.origin_x += 48; break;
    case KEY_UP: v.origin_y -= 32; break;
    case KEY_DOWN: v.origin_y += 32; break;
    case 'C': v.culture_mode = v.culture_mode ? 0 : 4; break;
    case 'I':
        // The legend is drawn just with the regions on, so with them off this key turns on both.
        if (v.culture_mode == 0) {
            v.culture_mode = 4;
            v.legend = true;
        } else {
            v.legend = !v.legend;
        }
        break;
    default:
        clamp_world_view(v);
        return 1;
    }
    clamp_world_view(v);
    return 0;
}

bool world_generation_screen(bool accept_at_once) {
    if (canvas) {
        present_screen();
        if (!test_keys_active()) fade(canvas, 0.3f, 1);
        clear_screen();
        draw_background();
        if (!test_keys_active()) fade(canvas, 0.3f, 0);
        present_screen();
    }
    seed_random_from_clock();
    world_view = WorldView{};
    if (!make_world()) return false;
    for (;;) {
        redraw();
        // With accept_at_once this key stands, and the first world is saved without the menu.
        int key = 'E';
        if (!accept_at_once) {
            build_menu();
            present_screen();
            const int row = LIST_Go();
            if (row < 0 || row >= list_header.count) {
                // Leaving the list without a row does not leave the screen; a closing window does,
                // and the world is dropped unsaved.
                if (window_close_requested()) {
                    free_height_grid();
                    return false;
                }
                continue;
            }
            key = list_items[row].code;
        }
        if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
        switch (key) {
        case 'E': {
            // The save comes first, while the height grid still exists.
            const bool saved = save_generated_world();
            free_height_grid();
            if (!saved) show_message("!The new world could not be written.");
            return saved;
        }
        case 'W':
            free_height_grid();
            if (!make_world()) return false;
            break;
        case 'H':
        case 'R':
            pick_start_location(key == 'H');
            // The widest zoom shows the whole world, so the new marker is in the picture; the
            // clamp after the switch brings the origin back to 0 for it.
            world_view.zoom = 4;
            break;
        default:
            apply_world_view_key(world_view, key);
            break;
        }
        clamp_world_view(world_view);
    }
}
