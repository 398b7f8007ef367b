// Choosing targets and locations on the map view.
#include "screens/targets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "body/combat_state.h"
#include "body/weapon_tests.h"
#include "creatures/creature_services.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_types.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "game/turn_state.h"
#include "base/config.h"
#include "game/player.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "base/files.h"
#include "base/text_ring.h"
#include "ui/font.h"
#include "ui/gfx.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "base/platform.h"
#include "base/tag_text.h"

// Lets the player pick a map cell, a neighbouring square or a creature, and hands back a terrain
// code or a creature number. The centre is the key loop in choose_target_location, which moves an
// offset from the player, draws the cursor there and on acceptance writes target_x and target_y.
// The adjacent and work choosers settle the answer themselves when they can and otherwise run that
// loop; the open one checks the loop's answer. target_list is filled before the loop and again
// after a zoom, because the cycle keys index into it. The published cursor cell tells the map
// drawing where the cursor stands, and it is zeroed on the way out.
TargetEntry target_list[TARGET_LIST_MAX];
int32_t target_count = 0;

namespace {

constexpr uint8_t KIND_CREATURE = 4;
constexpr const char* INFO_SLOT = "infoview";

// The remembered targeting: where the player stood, the offset chosen then
// and the creature targeted (-1000 none).
struct RememberedTarget {
    // The offset below is reused only while the player still stands on this cell; after a step the
    // same offset would point at another place.
    int player_x, player_y;
    int dx, dy;
    int creature;
    bool valid;
};
RememberedTarget remembered{0, 0, 0, 0, -1000, false};

// A positive view_half_w takes precedence; otherwise the map view's own half width counts. The
// target list, the cursor clamp and acceptable_cell share this limit.
int half_w() { return view_half_w > 0 ? view_half_w : map_view.half_w; }
int half_h() { return view_half_h > 0 ? view_half_h : map_view.half_h; }

// A cell can be chosen when it is inside the view, inside the world grid and seen. Row 0 and
// column 0 are refused, and the grid test comes before the layer lookup so that the lookup gets
// cells of the grid.
bool acceptable_cell(int x, int y) {
    if (x < 1 || y < 1) return false;
    if (std::abs(x - player_x) > half_w() || std::abs(y - player_y) > half_h()) return false;
    if (!in_world_grid(x, y)) return false;
    return view_layer_at(x, y) != VIEW_UNSEEN;
}

// Cells beyond the grid get CODE_OUTSIDE instead of a terrain lookup, so a caller can pass a
// neighbour of a border cell.
int code_of(int x, int y) { return in_world_grid(x, y) ? terrain_at(x, y) : CODE_OUTSIDE; }

// The creature standing on a cell, -1000 when none.
int creature_on(int x, int y) {
    // A creature's map object holds the creature number plus 1000 in DATA: 1007 stands for
    // creature 7.
    const int i = find_map_object(KIND_CREATURE, x, y);
    return i < 0 ? -1000 : Data[i].DATA - 1000;
}

// Finds the creature's present position, since a rebuilt list may order it differently; -1 when it
// is no longer listed.
int list_index_of(int creature) {
    for (int i = 0; i < target_count; ++i)
        if (target_list[i].creature == creature) return i;
    return -1;
}

// The direction of a key: 0..7, or -1.
int key_direction(int key) {
    // The codes run counter-clockwise from east in steps of 45 degrees and must match the tables
    // in direction_offset: up is 2, which gives (0, -1).
    switch (key) {
    case KEY_RIGHT: case '6': return 0;
    case KEY_PGUP: case '9': return 1;
    case KEY_UP: case '8': return 2;
    case KEY_HOME: case '7': return 3;
    case KEY_LEFT: case '4': return 4;
    case KEY_END: case '1': return 5;
    case KEY_DOWN: case '2': return 6;
    case KEY_PGDN: case '3': return 7;
    default: return -1;
    }
}

void caption(int x, int y, const char* text) { draw_key_caption(x, y, text); }

void draw_chooser_window(int mode, const char* prompt) {
    const bool free_cursor = mode & TARGET_FREE;
    const char* title = free_cursor ? "CHOOSE TARGET" : upper_case_copy(prompt ? prompt : "");
    draw_window(503, 190, 286, free_cursor ? 150 : 140, title, 40);
    caption(513, 220, "7");
    caption(533, 220, "\x18");
    caption(553, 220, "9");
    caption(513, 240, "\x1B");
    // The centre key is shown just when the mode accepts the player's own cell.
    if (mode & TARGET_OWN_CELL) caption(533, 240, "5");
    caption(553, 240, "\x1A");
    caption(513, 260, "1");
    caption(533, 260, "\x19");
    caption(553, 260, "3");
    // key_label_colour is shared by the captions, so the old value is kept and put back after the
    // lighter ones are drawn.
    const Uint32 old_label = key_label_colour;
    key_label_colour = map_rgb(176, 196, 222);
    caption(513, 295, "ESC.Exit");
    if (free_cursor) {
        caption(593, 295, "ENTER.Select");
        if (target_count > 0) draw_cycle_hint();
    }
    key_label_colour = old_label;
    char text[300];
    if (mode & TARGET_DIRECTION) {
        format_text(text, sizeof text, "Select %s", prompt ? prompt : "");
        add_text_to_word_buffer(true, text);
        add_text_to_word_buffer(false,
                                "with these cursor/numpad keys representing the cardinal "
                                "directions, or by clicking the location with the mouse.");
        draw_tagged_text(583, 220, 195, 0, map_rgb(255, 255, 255), 0);
    } else {
        add_text_to_word_buffer(true,
                                "Choose target by pointing and clicking the location by mouse, or");
        add_text_to_word_buffer(false, "by moving the cursor using these cursor/numpad keys.");
        draw_tagged_text(583, 220, 180, 0, map_rgb(255, 255, 255), 0);
    }
}

// The cell under the mouse as an offset from the player.
void mouse_offset(int* dx, int* dy) {
    // The view's centre is the middle of the player's cell, so adding a half and flooring picks
    // the nearest cell on both sides. With cells 18 wide, 8 pixels left gives floor(0.06) = 0 and
    // 10 pixels left gives floor(-0.06) = -1; plain truncation would make that 0 too.
    const float cw = map_view.cell_w > 0 ? map_view.cell_w : 18.0f;
    const float ch = map_view.cell_h > 0 ? map_view.cell_h : 20.0f;
    *dx = int(std::floor((mouse_x - map_view.centre_x) / cw + 0.5f));
    *dy = int(std::floor((mouse_y - map_view.centre_y) / ch + 0.5f));
}

// The zoom the map view shows, stepped as the command keys step it.
void zoom_view(int key) {
    const float shown = map_view.zoom > 0 ? map_view.zoom : 1.0f;
    const float zoom = next_map_zoom(shown, key);
    // At the end of the zoom range the step changes nothing, and the costly rebuild is skipped.
    if (zoom == shown) return;
    Plr.map_zoom = zoom;
    // The order matters: the geometry first, then the view drawn with it, then the target list,
    // which is filtered by the view's size and its seen cells.
    set_map_view_geometry(zoom);
    rebuild_view();
    build_target_list();
}

}  // namespace

void direction_offset(int direction, int* dx, int* dy) {
    static const int ox[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static const int oy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
    // The double remainder also brings negative codes into 0..7: -1 becomes 7 and 9 becomes 1.
    const int d = ((direction % 8) + 8) % 8;
    *dx = ox[d];
    *dy = oy[d];
}

void forget_targeting() { remembered = RememberedTarget{0, 0, 0, 0, -1000, false}; }

// Walks the object table and keeps present creatures standing on seen cells within the view. The
// scan stops at TARGET_LIST_MAX entries, in table order, before the sorting.
void build_target_list() {
    target_count = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT && target_count < TARGET_LIST_MAX; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE != KIND_CREATURE) continue;
        const int dx = std::abs(int(o.x) - player_x), dy = std::abs(int(o.y) - player_y);
        if (dx > half_w() || dy > half_h()) continue;
        // Cells past the grid must be dropped before the layer lookup on the next line.
        if (o.x > WORLD_W - 1 || o.y > WORLD_H - 1) continue;
        if (view_layer_at(o.x, o.y) == VIEW_UNSEEN) continue;
        const int creature = o.DATA - 1000;
        if (!cre_is_present(creature)) continue;
        // The distance is the larger of the two offsets, so a diagonal step counts as one: 3
        // across and 5 down is 5.
        target_list[target_count++] = TargetEntry{creature, std::max(dx, dy)};
    }
    // Nearest first; equal distances keep their table order.
    std::stable_sort(target_list, target_list + target_count,
                     [](const TargetEntry& a, const TargetEntry& b) { return a.distance < b.distance; });
}

// Shows the cursor in one of three ways: a tinted cell without a renderer, a picture over the
// finished frame with the fast setting, or a full rebuild of the view.
void draw_target_cursor(int x, int y) {
    // Published before the canvas test, because rebuild_view reads the cell and
    // choose_target_location later looks at it to see whether a cursor was drawn.
    target_cursor_x = x;
    target_cursor_y = y;
    if (!canvas) return;
    const float cw = map_view.cell_w > 0 ? map_view.cell_w : 18.0f;
    const float ch = map_view.cell_h > 0 ? map_view.cell_h : 20.0f;
    // The middle of the cell in canvas pixels: three cells east of the player at 18 pixels each
    // lies 54 right of the view's centre.
    const int cx = int(map_view.centre_x + (x - player_x) * cw);
    const int cy = int(map_view.centre_y + (y - player_y) * ch);
    if (!game_renderer) {
        // A translucent red cell under the cursor, drawn straight on the canvas.
        draw_translucent_rect(cx - int(cw / 2), cy - int(ch / 2), int(cw), int(ch),
                              map_rgb(255, 0, 0), 64);
        present_screen_with_map();
        return;
    }
    // The comparison is exact, so a setting in lower case takes the rebuilding path.
    if (std::strcmp(ini_get_string("FAST_TARGET_CURSOR", ""), "YES") == 0) {
        // The view is left as it stands and the cursor's picture laid over
        // the frame at the cell, a cell and a half wide: the canvas lies
        // under the map view, where nothing drawn on it would show.
        present_screen_with_map();
        // Without a cursor picture the frame just presented stays as it is, with no cursor on it.
        if (tile_locsel < 0 || tile_textures(tiles[tile_locsel]) == nullptr) return;
        const TileRecord& t = tiles[tile_locsel];
        const SDL_Rect src = {1, 1, t.frame_w, t.frame_h};
        // For an 18 by 20 cell this is 27 by 20, starting 13 left of and 10 above the cell's
        // middle.
        SDL_Rect dst = {cx - int(cw * 0.75f), cy - int(ch / 2), int(cw * 1.5f), int(ch)};
        // The rectangle is in canvas pixels up to here; the copy goes straight to the window,
        // which has its own scale.
        scale_rect_to_output(&dst);
        set_render_target(nullptr);
        note_window_drawn();
        SDL_RenderCopy(game_renderer, t.texture, &src, &dst);
        present_renderer();
        return;
    }
    rebuild_view();  // the map drawing draws the cursor at the published cell
    present_screen_with_map();
}

void show_missile_in_flight(int x, int y, float heading_degrees, int wait_ms, int second_wait_ms) {
    if (!canvas || !game_renderer || !obj_id_is_valid(combat.missile_id)) return;
    ObjectRecord missile;
    obj_record(combat.missile_id, missile);
    // One byte longer than the record's fixed-width field, leaving room for the terminator.
    char tile_name[sizeof missile.tile + 1];
    copy_field(tile_name, sizeof tile_name, missile.tile, sizeof missile.tile);
    const int tile = tile_index(tile_name);
    // An unknown picture ends the call before the waits, so the flight costs no time.
    if (tile < 0) return;
    const float cw = map_view.cell_w > 0 ? map_view.cell_w : 18.0f;
    const float ch = map_view.cell_h > 0 ? map_view.cell_h : 20.0f;
    const int cx = int(map_view.centre_x + (x - player_x) * cw);
    const int cy = int(map_view.centre_y + (y - player_y) * ch);
    present_screen_with_map();
    // An arrow's picture points north-east; a thrown thing flies as it is.
    if (missile.subclass == SUBCLASS_MISSILE) {
        SpriteDrawState st = get_sprite_draw_state();
        // Headings run clockwise from east and the picture already points 45 degrees the other
        // way. East (0) therefore needs a turn of 45, and south (90) one of 135.
        st.rotation = int(std::lround(heading_degrees + 45.0f));
        sprite_state = st;
    }
    draw_tile_sprite(tile, 0, 0, cx, cy, 2);
    // A negative wait is raised to 0 first; converted to Uint32, -1 would become a pause of about
    // 49 days.
    SDL_Delay(Uint32(std::max(0, wait_ms)));
    present_screen_with_map();
    SDL_Delay(Uint32(std::max(0, second_wait_ms)));
}

// Runs until a cell is accepted or the choice is cancelled. Both ways leave through the shared
// end, which resets the targeting state and restores the screen; a new exit must pass through it
// too.
int choose_target_location(int mode, const char* prompt) {
    const bool free_cursor = mode & TARGET_FREE;
    const bool direction_mode = mode & TARGET_DIRECTION;
    targeting_active = true;
    build_target_list();

    SDL_Rect under{503, 190, 286, free_cursor ? 150 : 140};
    // The area must be saved before the chooser's window covers it, and must match that window's
    // size in both modes.
    if (canvas) save_screen_under(INFO_SLOT, &under);
    if (canvas) draw_chooser_window(mode, prompt);

    int dx = 0, dy = 0;
    int list_pos = -1;
    if (free_cursor) {
        // The last choice is offered again if the player has not moved; otherwise it is dropped
        // and the cursor starts on the player.
        if (remembered.valid && remembered.player_x == player_x && remembered.player_y == player_y) {
            dx = remembered.dx;
            dy = remembered.dy;
            list_pos = list_index_of(remembered.creature);
        } else {
            forget_targeting();
        }
    }
    // With no creature under the starting cell, the cursor jumps to the nearest one. A direction
    // choice keeps just the way toward it: an offset of (5, -2) becomes (1, -1).
    if ((mode & TARGET_START_ON_CREATURE) && creature_on(player_x + dx, player_y + dy) == -1000 &&
        target_count > 0) {
        list_pos = 0;
        dx = creature_x(target_list[0].creature) - player_x;
        dy = creature_y(target_list[0].creature) - player_y;
        if (direction_mode) {
            dx = std::clamp(dx, -1, 1);
            dy = std::clamp(dy, -1, 1);
        }
    }

    bool chosen = false, cancelled = false;
    while (!chosen && !cancelled) {
        if (canvas) present_screen_with_map();
        if (free_cursor) {
            const int cdx = std::clamp(dx, -half_w(), half_w());
            const int cdy = std::clamp(dy, -half_h(), half_h());
            // When the view's edge pulls the cursor back it no longer stands on the cycled
            // creature, so the next + or - starts the cycle afresh.
            if (cdx != dx || cdy != dy) list_pos = -1;
            dx = cdx;
            dy = cdy;
        }
        // A direction choice starts without a cursor; one appears once there is an offset to show.
        if (free_cursor || dx != 0 || dy != 0) draw_target_cursor(player_x + dx, player_y + dy);
        throttle_key_repeat();
        const int key = menu_read_key();
        if (key == KEY_WINDOW_CLOSED && window_close_requested()) {
            cancelled = true;  // the window is going: nothing more will come
            break;
        }
        // Kept so that a refused direction can be undone below.
        const int prev_dx = dx, prev_dy = dy;
        bool choose = false;
        const int dir = key_direction(key);
        // A click arrives as Enter with mouse_flag set, so it has to be tested before the plain
        // Enter branch, which would take the cursor's old cell.
        if (key == KEY_ENTER && mouse_flag) {
            // A left click picks the cell under the pointer.
            mouse_offset(&dx, &dy);
            if (direction_mode) {
                dx = std::clamp(dx, -1, 1);
                dy = std::clamp(dy, -1, 1);
            }
            choose = true;
        } else if (dir >= 0) {
            int ox, oy;
            direction_offset(dir, &ox, &oy);
            // For a direction one key press is the whole answer; a free cursor moves a step and
            // waits for Enter.
            if (direction_mode) {
                dx = ox;
                dy = oy;
                choose = true;
            } else {
                dx += ox;
                dy += oy;
                list_pos = -1;
            }
        } else if ((key == '5' || key == KEY_CENTRE) && direction_mode && (mode & TARGET_OWN_CELL)) {
            dx = dy = 0;
            choose = true;
        } else if (key == KEY_ENTER) {
            // Enter on the player's own cell does nothing unless the mode allows that cell.
            if (dx != 0 || dy != 0 || (mode & TARGET_OWN_CELL)) choose = true;
        } else if (key == KEY_ESC) {
            cancelled = true;
            forget_targeting();
            break;
        } else if ((key == '+' || key == '=' || key == '-') && target_count > 0) {
            // Both keys wrap, and -1 means no place in the cycle yet. With three creatures, + goes
            // from 2 to 0 and - from 0 to 2; from -1 they start at 0 and at 2.
            if (key == '-') list_pos = list_pos <= 0 ? target_count - 1 : list_pos - 1;
            else list_pos = (list_pos < 0 || list_pos >= target_count - 1) ? 0 : list_pos + 1;
            dx = creature_x(target_list[list_pos].creature) - player_x;
            dy = creature_y(target_list[list_pos].creature) - player_y;
            if (direction_mode) {
                // A neighbouring square is asked for: the cycle points toward
                // the creature, one square away, as a click does.
                dx = std::clamp(dx, -1, 1);
                dy = std::clamp(dy, -1, 1);
            }
        } else if (key == KEY_WHEEL_UP || key == KEY_WHEEL_DOWN || key == KEY_CTRL_0) {
            zoom_view(key);
            // The zoom redraws the view, so the chooser's window is drawn again over the canvas.
            if (canvas) draw_chooser_window(mode, prompt);
        }
        if (!choose) continue;
        const int x = player_x + dx, y = player_y + dy;
        // TARGET_UNSEEN_OK skips the whole check, the world's border included; code_of then
        // answers CODE_OUTSIDE for a cell beyond it.
        if (acceptable_cell(x, y) || (mode & TARGET_UNSEEN_OK)) {
            chosen = true;
            break;
        }
        allow_repeated_message = true;
        skip_message_pauses = true;
        show_message("!Please pick a direction where you can see!");
        allow_repeated_message = false;
        // A refused direction goes back to the previous offset, while a free cursor stays where it
        // was for the player to move on.
        if (direction_mode) {
            dx = prev_dx;
            dy = prev_dy;
        }
    }

    // Must be read before the cursor cell is zeroed two lines down.
    const bool cursor_drawn = target_cursor_x != 0;
    targeting_active = false;
    target_cursor_x = target_cursor_y = 0;
    if (canvas) {
        restore_screen_under(INFO_SLOT);
        free_screen_under(INFO_SLOT);
        present_screen();
    }
    // The cursor leaves the map with the chooser: the view is drawn anew
    // before the next command.
    if (cursor_drawn) view_rebuild_request = 1;
    // A cancelled choice returns 0 and leaves target_x and target_y untouched.
    if (!chosen) return 0;
    target_x = player_x + dx;
    target_y = player_y + dy;
    remembered.valid = true;
    remembered.player_x = player_x;
    remembered.player_y = player_y;
    remembered.dx = dx;
    remembered.dy = dy;
    // Both modes remember the offset, but just a free cursor records the creature, which places
    // the next cycle.
    if (free_cursor) remembered.creature = creature_on(target_x, target_y);
    return code_of(target_x, target_y);
}

// Counts the matching neighbours and answers without asking when there is exactly one. With none
// or several the player chooses a direction, and unseen squares are allowed.
int choose_adjacent_square(const char* prompt, const char* codes) {
    int found = 0, fx = 0, fy = 0;
    for (int d = 0; d < 8; ++d) {
        int ox, oy;
        direction_offset(d, &ox, &oy);
        const int x = player_x + ox, y = player_y + oy;
        const int code = code_of(x, y);
        // Code 0 has to be excluded, because strchr would match it with the terminator of `codes`.
        if (code != 0 && codes && std::strchr(codes, code)) {
            ++found;
            fx = x;
            fy = y;
        }
    }
    if (found == 1) {
        target_x = fx;
        target_y = fy;
        return code_of(fx, fy);
    }
    return choose_target_location(TARGET_DIRECTION | TARGET_UNSEEN_OK, prompt);
}

// Tries the cells in a fixed order: the own cell (flag 4), the faced square, a sole candidate
// around the player (flag 1), then the question. The result goes to out_x and out_y, either of
// which may be null; target_x and target_y change just when the player was asked.
int choose_work_location(int kind, const char* prompt, int* out_x, int* out_y, int flags) {
    auto suitable = [&](int x, int y) {
        const int i = find_map_object(kind, x, y);
        if (i < 0) return false;
        if (kind == 52 && (flags & 8) && is_carcass_skinned(Data[i].DATA - 1000)) return false;
        return true;
    };
    int cx = 0, cy = 0;
    bool decided = false;
    if ((flags & 4) && suitable(player_x, player_y)) {
        cx = player_x;
        cy = player_y;
        decided = true;
    }
    if (!decided) {
        int ox, oy;
        direction_offset(facing, &ox, &oy);
        // The faced square wins even when other neighbours would do as well.
        if (suitable(player_x + ox, player_y + oy)) {
            cx = player_x + ox;
            cy = player_y + oy;
            decided = true;
        }
    }
    if (!decided && (flags & 1)) {
        int count = 0, fx = 0, fy = 0;
        for (int oy = -1; oy <= 1; ++oy)
            for (int ox = -1; ox <= 1; ++ox) {
                // The 3 x 3 includes the player's own cell, which can therefore be the sole
                // candidate without flag 4.
                const int x = player_x + ox, y = player_y + oy;
                if ((flags & 2) && !acceptable_cell(x, y)) continue;
                if (suitable(x, y)) {
                    ++count;
                    fx = x;
                    fy = y;
                }
            }
        // Two or more candidates are ambiguous and lead to the question.
        if (count == 1) {
            cx = fx;
            cy = fy;
            decided = true;
        }
    }
    if (!decided) {
        if (choose_target_location(TARGET_DIRECTION, prompt) == 0) return 0;
        cx = target_x;
        cy = target_y;
    }
    if (out_x) *out_x = cx;
    if (out_y) *out_y = cy;
    return code_of(cx, cy);
}

int choose_open_location(const char* prompt) {
    const int code = choose_target_location(TARGET_DIRECTION, prompt);
    // Cancelling and picking closed ground both return 0; the second also shows a message.
    if (code == 0) return 0;
    if (!terrain_is_open(code)) {
        show_message("!That won't do! You need to pick an open space location.");
        return 0;
    }
    return code;
}

// Collects up to MAX_HERE creatures on the cell that pass the filter. None gives -1, a single one
// is returned without a menu, and several are offered by hotkey.
int choose_creature_at(int x, int y, int filter) {
    constexpr int MAX_HERE = 24;
    int found[MAX_HERE];
    int count = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT && count < MAX_HERE; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE != KIND_CREATURE || o.x != x || o.y != y) continue;
        const int c = o.DATA - 1000;
        if (filter == 1 && !cre_is_companion(c) && !cre_is_own_animal(c)) continue;
        if (filter == 2 && (cre_is_human(c) || !(cre_status(c) == 9 || cre_is_own_animal(c))))
            continue;
        found[count++] = c;
    }
    if (count == 0) return -1;
    if (count == 1) return found[0];
    show_message("+There are multiple creatures.");
    menu_clear();
    // The hotkey's position in MENU_HOTKEY_ORDER is the index into found, which the loop below
    // uses to turn the key back into a creature.
    for (int i = 0; i < count; ++i) menu_add(MENU_HOTKEY_ORDER[i], creature_name(found[i], 4));
    const int key = menu_run("Select target");
    for (int i = 0; i < count; ++i)
        if (key != 0 && key == MENU_HOTKEY_ORDER[i]) return found[i];
    show_message("!Canceled.");
    // Differs from the -1 for an empty cell, so a caller can tell a cancelled choice from no
    // creature.
    return -1000;
}

