// The list menu and the command menu.
#include "ui/menus.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

#include "base/debug_log.h"
#include "base/stubs.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "base/files.h"
#include "base/text_ring.h"
#include "ui/font.h"
#include "ui/input.h"
#include "ui/message_line.h"
#include "ui/sound.h"
#include "base/tag_text.h"
#include "ui/gfx.h"

// Keeps one global list of rows with keys, draws it, runs it until a row is chosen or the loop is
// left, and builds the command menu on top of it. A caller starts with list_init, sets options,
// adds rows, draws them and then calls LIST_Go, which answers with a row index or a special code.
// The command menu gathers entries in menu_entries; menu_run and menu_run_resource turn them into
// list rows, and row_entry leads from a row back to its entry. Since list_header and list_items
// are shared, another list opened meanwhile replaces them, and load_menu_list brings the menu's
// list back.
ListHeader list_header;
ListItem list_items[LIST_ROWS];
// Lets list_add_item_at add a second row with a key that is already taken, except for KEY_F1.
// list_init clears it, so it has to be set after that call.
bool list_duplicate_keys = false;
// True only while LIST_Go waits in its loop; each way out of that loop clears it.
bool list_running = false;

namespace {

// The canvas without the highlight, copied when LIST_Go starts. The highlight is translucent, so
// moving it means putting this copy back first; drawing again on top would add up.
SDL_Surface* list_backup = nullptr;

bool has_text(const ListItem& it) { return it.text[0] != '\0'; }

// The characters before the first point, or the whole text when it has none: 3 for "ESC.Cancel".
int key_part_length(const char* text) {
    const char* dot = std::strchr(text, '.');
    return dot ? int(dot - text) : int(std::strlen(text));
}

// Eight pixels a character and 10 for the caption's border, so "ESC.Cancel" gives 8 * 3 + 10 = 34.
// A '<' in the text takes off 16, the width of two characters.
int caption_width_of(const char* text) {
    int w = 8 * key_part_length(text) + 10;
    if (std::strchr(text, '<')) w -= 16;
    return w;
}

bool key_in_list(int key) {
    for (int i = 0; i < list_header.count && i < LIST_ROWS; ++i)
        if (list_items[i].code == key) return true;
    return false;
}

// Looks at second_code too, so a row that merely answers ESC as its other key also counts. LIST_Go
// uses it to end a list whose window was closed.
int esc_row() {
    for (int i = 0; i < list_header.count && i < LIST_ROWS; ++i)
        if (list_items[i].code == KEY_ESC || list_items[i].second_code == KEY_ESC) return i;
    return -1;
}

// The place of a row: its own, or the default place under the title.
void row_position(int row, int& x, int& y) {
    const ListItem& it = list_items[row];
    // Only 0,0 stands for "no place of its own"; a row with just one of them zero keeps its place.
    // By default rows lie 12 pixels apart: row 2 of a list at y 190 gets 190 + 29 + 24 = 243.
    if (it.x == 0 && it.y == 0) {
        x = list_header.x + 8;
        y = list_header.y + 29 + 12 * row;
    } else {
        x = it.x;
        y = it.y;
    }
}

void backup_canvas() {
    if (!canvas) return;
    // Made once, in the canvas's size and pixel format at that moment, and used again by later
    // lists. When it can't be made, restore_canvas does nothing.
    if (!list_backup) {
        list_backup = SDL_CreateRGBSurfaceWithFormat(0, canvas->w, canvas->h, 32,
                                                     canvas->format->format);
        if (!list_backup) return;
    }
    SDL_BlitSurface(canvas, nullptr, list_backup, nullptr);
}

void restore_canvas() {
    if (canvas == nullptr || list_backup == nullptr) return;
    canvas_drawn();
    SDL_BlitSurface(list_backup, nullptr, canvas, nullptr);
}

void present_list() {
    if (map_view_state == 2)
        present_screen_with_map();
    else
        present_screen();
}

bool window_closed_pending() { return window_close_requested(); }

// Folds a to z and the two umlauts to capitals by hand; other keys come back unchanged, so it can
// be given special keys too.
int upper_key(int key) {
    if (key >= 'a' && key <= 'z') return key - 'a' + 'A';
    if (key == KEY_A_UMLAUT) return KEY_CAP_A_UMLAUT;
    if (key == KEY_O_UMLAUT) return KEY_CAP_O_UMLAUT;
    return key;
}

}  // namespace

// When set, the lists take their keys from this function in place of read_key.
int (*menu_key_reader)() = nullptr;
int menu_read_key() { return menu_key_reader ? menu_key_reader() : read_key(); }

// Running out of test keys counts as closing the window, so a scripted run leaves a waiting list
// instead of hanging in it.
bool window_close_requested() { return quit_request != 0 || test_keys_used_up(); }

// ------------------------------------------------------------ building

void list_init(int32_t text_colour, const char* title, int x, int y, int width, int height,
               int type) {
    // Both header and rows are wiped, so options and rows must be set after this call. Zeroed rows
    // have no text, no second key and no place of their own.
    std::memset(&list_header, 0, sizeof list_header);
    std::memset(list_items, 0, sizeof list_items);
    list_duplicate_keys = false;
    copy_text(list_header.title, title ? title : "");
    list_header.x = x;
    list_header.y = y;
    list_header.width = width;
    list_header.height = height;
    list_header.type = type;
    list_header.row_limit = LIST_ROWS;
    // Types 6 and 8 bring their own colours and ignore the text_colour passed in; their captions
    // are labelled in the list's text colour as well. For the other types -1 means 0.
    if (type == 6 || type == 8) {
        list_header.text_colour = int32_t(type == 6 ? rgb(240, 230, 140) : rgb(238, 232, 170));
        list_header.highlight_colour = int32_t(rgb(255, 255, 255));
        list_header.caption_colours = 1;
    } else {
        list_header.text_colour = text_colour == -1 ? 0 : text_colour;
        list_header.highlight_colour = 0;
    }
}

void list_set_options(int32_t highlight_colour, const char* choose_sound, int no_dim,
                      int preview) {
    // Zero or more is a colour, -2 turns the caption colours on and leaves the highlight as it
    // was, and other negative values change neither.
    if (highlight_colour >= 0) {
        list_header.highlight_colour = highlight_colour;
    } else if (highlight_colour == -2) {
        list_header.caption_colours = 1;
    }
    // Calling this silences the sound of a moving highlight, so a move_sound has to be filled in
    // afterwards.
    list_header.move_sound[0] = '\0';
    copy_text(list_header.choose_sound, choose_sound ? choose_sound : "");
    list_header.no_dim = no_dim;
    list_header.preview = preview;
}

void list_add_entry(int key, const char* text) {
    if (list_header.count < 0) list_header.count = 0;
    if (list_header.count >= LIST_ROWS) return;  // rows past the 100th are ignored
    ListItem& it = list_items[list_header.count];
    std::memset(&it, 0, sizeof it);
    const char* src = text ? text : "";
    // Text after the first '|' goes to extra, which list_draw puts to the right of the label:
    // "A.Axe|2 left" becomes the label "A.Axe" and the extra "2 left".
    const char* bar = std::strchr(src, '|');
    if (bar) {
        size_t n = size_t(bar - src);
        // A label too long for the field is cut, leaving room for the closing zero.
        if (n >= sizeof it.text) n = sizeof it.text - 1;
        std::memcpy(it.text, src, n);
        it.text[n] = '\0';
        copy_text(it.extra, bar + 1);
    } else {
        copy_text(it.text, src);
    }
    // Key -1 makes a disabled row: it is drawn as plain text, but it gets no highlight and can't
    // be chosen. Key 0 is plain text as well, but such a row stays enabled.
    if (key == -1) {
        it.disabled = 1;
        it.code = 0;
    } else {
        it.code = key;
    }
    it.caption_width = caption_width_of(it.text);
    ++list_header.count;
}

// A list with caption colours draws its captions' labels in its text
// colour (and gives the label colour back when done).
static Uint32 caption_label_colour() {
    return list_header.caption_colours ? Uint32(list_header.text_colour) : key_label_colour;
}

// Draws the caption at once and then registers its area as a row, which is why list_draw has no
// captions to draw for a placed list.
void list_add_item_at(int x, int key, int y, const char* text) {
    const char* src = text ? text : "";
    {
        // The label colour is changed only within this block and goes back at its closing brace,
        // before the early returns below.
        KeyLabelColour colours(caption_label_colour());
        draw_key_caption(x, y, src);
    }
    // A key already in the list gets its caption drawn again but no second row, so the same
    // caption can be redrawn without filling the list. With list_duplicate_keys set, only KEY_F1
    // is still held to one row.
    if (key_in_list(key) && !(list_duplicate_keys && key != KEY_F1)) return;
    if (list_header.count < 0) list_header.count = 0;
    if (list_header.count >= LIST_ROWS) return;
    ListItem& it = list_items[list_header.count];
    std::memset(&it, 0, sizeof it);
    it.code = key;
    // The row's area lies just inside the drawn caption. For "F1.Help" it is 8 * 7 + 10 = 66 wide,
    // and its caption_width, for the "F1" alone, is 26.
    it.x = x + 2;
    it.y = y + 1;
    it.height = 18;
    int len = int(std::strlen(src));
    it.width = 8 * len + 10 - (std::strchr(src, '<') ? 16 : 0);
    it.caption_width = caption_width_of(src);
    // The label itself isn't kept. The marker tells whether it had a point, and LIST_Go and
    // row_highlight_rect compare against these exact words.
    copy_text(it.text, std::strchr(src, '.') ? "TEXTSPOT" : "NOTEXTSPOT");
    ++list_header.count;
}

// ------------------------------------------------------------ drawing

void list_draw() {
    const ListHeader& h = list_header;
    // The captions of a placed list are on the canvas already. With "BORDERS" in the title the
    // rows' areas are outlined, which shows where the mouse will hit.
    if (h.type == LIST_TYPE_PLACED) {
        if (std::strstr(h.title, "BORDERS")) {
            text_colour = rgb(252, 252, 84);
            for (int i = 0; i < h.count && i < LIST_ROWS; ++i) {
                const ListItem& it = list_items[i];
                draw_rect_outline(it.x, it.y, it.x + it.width, it.y + it.height);
            }
        }
        return;
    }
    // Types 0 and below have no window, only their rows.
    if (h.type > 0) {
        switch (h.type) {
        case 2:
        case 5:
            draw_panel_frame(h.x, h.y, h.width, h.height, "");
            break;
        case 3:
            break;
        case 4:
            draw_window(h.x, h.y, h.width, h.height, h.title, WIN_STONE);
            break;
        case 6: draw_window(h.x, h.y, h.width, h.height, h.title, 16); break;
        case 7: draw_window(h.x, h.y, h.width, h.height, h.title, 2); break;
        case 8: draw_window(h.x, h.y, h.width, h.height, h.title, 4); break;
        case 9: draw_window(h.x, h.y, h.width, h.height, h.title, 8); break;
        default:
            fill_canvas_rect(h.x, h.y, h.width, h.height, rgb(168, 0, 0));
            break;
        }
        // draw_window is given the title for types 4 and 6 to 9; the remaining windowed types get
        // a sunken title bar here.
        if (h.type != 4 && (h.type < 6 || h.type > 9)) {
            draw_sunken_box(h.x + 3, h.y + 3, h.width - 6, 14);
            Uint32 title_colour = h.type == 2 ? rgb(0, 0, 255) : rgb(252, 252, 84);
            draw_text_at(h.x + 5, h.y + 3, h.title, title_colour, 0);
        }
    }
    // Stays in force until the end of the function, so all the captions below are drawn in this
    // colour.
    KeyLabelColour colours(caption_label_colour());
    for (int i = 0; i < h.count && i < LIST_ROWS; ++i) {
        const ListItem& it = list_items[i];
        // A KEY_F1 row is left out here but still answers its key.
        if (it.code == KEY_F1) continue;
        int x, y;
        row_position(i, x, y);
        // Code 0 has no key to show, so the text is drawn plainly without a caption. Rows made
        // with key -1 come through here too.
        if (it.code == 0) {
            // "NO DISPLAY" below hides only the drawing; the row keeps its line, its key and its
            // place under the mouse.
            draw_text_at(x, y - 1, it.text, Uint32(h.text_colour), 0);
        } else if (std::strstr(it.text, "NO DISPLAY")) {
            continue;
        } else {
            draw_key_caption(x, y - 6, it.text);
        }
        // Starts 15 pixels past the label's characters, which leaves room for the caption's
        // border.
        if (it.extra[0])
            draw_text_at(x + 8 * int(std::strlen(it.text)) + 15, y - 1, it.extra,
                         rgb(176, 196, 222), 0);
    }
}

// The highlight rectangle of a row (false for a disabled or missing row).
static bool row_highlight_rect(int row, SDL_Rect& r) {
    if (row < 0 || row >= LIST_ROWS || row >= list_header.count) return false;
    const ListItem& it = list_items[row];
    if (it.disabled) return false;
    // Placed rows, and a KEY_F1 row in any type of list, are highlighted over their own stored
    // area, as they don't follow the list's row spacing.
    if ((list_header.type == LIST_TYPE_PLACED && (it.x || it.y)) || it.code == KEY_F1) {
        r = {it.x, it.y, it.width, it.height};
        if (list_header.placed_highlight && std::strcmp(it.text, "NOTEXTSPOT") == 0) {
            r.x = it.x + it.caption_width + 1;
            r.w = it.width - it.caption_width - 1;
            r.y = it.y + 1;
            r.h = 13;
        }
        return true;
    }
    int x, y;
    row_position(row, x, y);
    int left;
    if (it.code == 0) {
        // For plain text the highlight starts just before the text. For a keyed row it starts
        // after the key part, so the key stays clear: "F1.Help" at x 506 begins at 506 + 8 * 2 =
        // 522.
        left = x - 3;
    } else {
        left = x + 8 * key_part_length(it.text) - (std::strchr(it.text, '<') ? 16 : 0);
    }
    // Ten pixels short of the window's right side: 784 for a list at x 498 that is 296 wide. With
    // short_highlight it ends with the label instead.
    int right = list_header.x + list_header.width - 10;
    if (list_header.short_highlight) right = x + 8 * int(std::strlen(it.text));
    r = {left, y - 4, right - left, 14};
    return true;
}

// Mode 0 is the moving highlight and mode 1 the slightly stronger one of a chosen row. From 2 up,
// mode is itself the colour to draw with. A missing or disabled row draws nothing.
void list_draw_row(int mode, int row) {
    SDL_Rect r;
    if (!row_highlight_rect(row, r)) return;
    Uint32 colour = Uint32(list_header.highlight_colour);
    int alpha = 64;
    if (mode == 1) alpha = 72;
    if (mode >= 2) colour = Uint32(mode);
    if (r.w > 0 && r.h > 0) draw_translucent_rect(r.x, r.y, r.w, r.h, colour, alpha);
    present_rect(r.x, r.y, r.w, r.h, 1);
}

// ------------------------------------------------------------ the mouse

SDL_Point list_mouse_position() {
    // The one mapping from window to canvas coordinates is the canvas's own.
    SDL_Point p = {mouse_x_to_canvas(mouse_raw_x), mouse_y_to_canvas(mouse_raw_y)};
    // A pointer left of or above the canvas counts as being on its edge. The right and bottom are
    // not limited here.
    if (p.x < 0) p.x = 0;
    if (p.y < 0) p.y = 0;
    return p;
}

// Returns the first row under the pointer, or -1. Disabled and empty rows are returned as well, so
// the callers check for them.
int list_row_at_mouse() {
    SDL_Point m = list_mouse_position();
    for (int i = 0; i < list_header.count && i < LIST_ROWS; ++i) {
        const ListItem& it = list_items[i];
        if (list_header.type == LIST_TYPE_PLACED) {
            // Width 0 marks a placed row that the mouse can't reach; its key still works.
            if (it.width != 0 && it.x <= m.x && m.x < it.x + it.width && it.y < m.y &&
                m.y < it.y + it.height)
                return i;
        } else {
            int x, y;
            row_position(i, x, y);
            // The band runs from y - 2 to y + 8, 11 of the 12 pixels of a row, so neighbouring
            // rows never both match.
            if (x < m.x && m.x < list_header.x + list_header.width - 10 && y - 3 < m.y &&
                m.y < y + 9)
                return i;
        }
    }
    return -1;
}

// ------------------------------------------------------------ free layout

static int iabs(int v) { return v < 0 ? -v : v; }

// A row replaces the best one only when it is no farther in both x and y, so the order of rows
// matters. From 0,0, a row at 50,12 met first is kept over one at 0,24, and met second it loses to
// it. With nothing lower the highlight stays.
void list_move_down() {
    int c = list_header.current;
    if (c < 0 || c >= LIST_ROWS) return;
    int cx, cy;
    row_position(c, cx, cy);
    int best_dx = 1024, best_dy = 1024, best = -1;
    for (int i = 0; i < list_header.count && i < LIST_ROWS; ++i) {
        if (i == c) continue;
        int x, y;
        row_position(i, x, y);
        if (y <= cy) continue;
        int dx = iabs(x - cx), dy = iabs(y - cy);
        // Equal distances pass, so of two rows equally near the later one wins. Rows more than
        // 1024 pixels away in either direction are not considered.
        if (dx <= best_dx && dy <= best_dy) {
            best_dx = dx;
            best_dy = dy;
            best = i;
        }
    }
    if (best >= 0) list_header.current = best;
}

void list_move_up() {
    int c = list_header.current;
    if (c < 0 || c >= LIST_ROWS) return;
    int cx, cy;
    row_position(c, cx, cy);
    int best_dx = 1024, best_dy = 1024, best = -1;
    for (int i = 0; i < list_header.count && i < LIST_ROWS; ++i) {
        if (i == c) continue;
        int x, y;
        row_position(i, x, y);
        if (y >= cy) continue;
        int dx = iabs(x - cx), dy = iabs(y - cy);
        // Unlike the move down, this needs a strictly smaller dy, so among rows at the same height
        // the first one met stays.
        if (dy < best_dy && dx <= best_dx) {
            best_dx = dx;
            best_dy = dy;
            best = i;
        }
    }
    if (best >= 0) list_header.current = best;
}

// Looks only at rows with exactly the same y, and takes the nearest in x; a row even one pixel
// higher or lower is not reached sideways.
static void move_sideways(bool right) {
    int c = list_header.current;
    if (c < 0 || c >= LIST_ROWS) return;
    int cx, cy;
    row_position(c, cx, cy);
    int best_dx = 1024, best = -1;
    for (int i = 0; i < list_header.count && i < LIST_ROWS; ++i) {
        if (i == c) continue;
        int x, y;
        row_position(i, x, y);
        if (y != cy) continue;
        if (right ? x < cx : x >= cx) continue;
        int dx = iabs(x - cx);
        if (dx <= best_dx) {
            best_dx = dx;
            best = i;
        }
    }
    if (best >= 0) list_header.current = best;
}

void list_move_right() { move_sideways(true); }
void list_move_left() { move_sideways(false); }

// ------------------------------------------------------------ events

int throttle_key_repeat() {
    // Without SDL's event system running there is no queue to look at.
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return 0;
    SDL_PumpEvents();
    SDL_Event ev[10];
    // Only peeks: the events stay in the queue, and at most ten are seen.
    int n = SDL_PeepEvents(ev, 10, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYUP);
    if (n <= 0) return 0;
    int repeats = 0, downs = 0, ups = 0;
    for (int i = 0; i < n; ++i) {
        if (ev[i].type == SDL_KEYDOWN) {
            ++downs;
            if (ev[i].key.repeat) ++repeats;
        } else {
            ++ups;
        }
    }
    if (repeats > 0) {
        // The flush removes all waiting key events, so the genuine presses and releases are pushed
        // back in their old order. They land behind other waiting events, such as those of the
        // mouse.
        SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
        for (int i = 0; i < n; ++i)
            if (!(ev[i].type == SDL_KEYDOWN && ev[i].key.repeat)) SDL_PushEvent(&ev[i]);
        return repeats;
    }
    // No repeats, but several full presses: the first three events stay. With 4 presses and 4
    // releases waiting, that leaves press, release, press, if they alternate.
    if (ups > 1 && downs > 3) {
        SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
        for (int i = 0; i < n && i < 3; ++i) SDL_PushEvent(&ev[i]);
    } else if (ups <= 1 && downs > 2) {
        // More than two presses with at most one release are dropped altogether.
        SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
    }
    return 0;
}

// ------------------------------------------------------------ running

static int finish_choice(int row, int entry_row) {
    if (list_header.choose_sound[0]) play_sample(list_header.choose_sound, 0);
    restore_canvas();
    present_list();
    if (list_header.type != LIST_TYPE_PLACED) {
        // Unless no_dim is 1, the list is greyed first and the chosen row highlighted after it, so
        // the row stands out from the dimmed rest.
        if (list_header.no_dim != 1)
            draw_translucent_rect(list_header.x, list_header.y, list_header.width - 1,
                                  list_header.height - 1, rgb(87, 87, 87), 128);
        list_header.current = row;
        list_draw_row(1, row);
    } else {
        list_header.current = row;
        // A row of width 0 has no area to highlight, so the highlight returns to where the list
        // started. The chosen row is still the one returned.
        if (list_items[row].width == 0) list_header.current = entry_row;
    }
    list_running = false;
    return row;
}

// Rows the arrow keys may stop on and Enter may choose: empty and disabled ones are passed over,
// plain text with code 0 is not.
static bool selectable(int row) {
    return row >= 0 && row < list_header.count && row < LIST_ROWS && has_text(list_items[row]) &&
           !list_items[row].disabled;
}

// Waits for keys until there is a result: the chosen row's index, LIST_CONFIRMED,
// KEY_WINDOW_CHANGED, or -1 when the loop ends without a choice. With preview set, -1 also means
// that the highlight moved; the caller then redraws and calls again.
int LIST_Go() {
    // The loops below run up to count without checking LIST_ROWS again, so it has to be in range
    // first.
    if (list_header.count > LIST_ROWS) list_header.count = LIST_ROWS;
    if (list_header.count < 0) list_header.count = 0;
    const int entry_row = list_header.current;
    // Preview 2 is set below when a moved highlight ends the call. On the next call the earlier
    // copy is kept instead of taking one from a canvas that has been highlighted since.
    if (list_header.preview != 2) backup_canvas();
    list_running = true;
    bool redraw = true;
    char line[80];
    for (;;) {
        // The canvas is restored and highlighted only on entry and after a move, so keys without
        // effect cause no redraw.
        if (redraw) {
            if (list_header.move_sound[0]) play_sample(list_header.move_sound, 0);
            restore_canvas();
            present_list();
            list_draw_row(0, list_header.current);
            redraw = false;
        }
        throttle_key_repeat();
        list_mouse_position();
        int key = menu_read_key();
        format_text(line, sizeof line, "LIST_Go getkey %d", key);
        debug_log("!keydebug", line);
        if (key == KEY_WINDOW_CHANGED) {
            list_running = false;
            return KEY_WINDOW_CHANGED;
        }
        // A closed window: the ESC row answers, or -1 when there is none.
        if (key == KEY_WINDOW_CLOSED && window_closed_pending()) {
            int esc = esc_row();
            if (esc < 0) {
                list_running = false;
                return -1;
            }
            return finish_choice(esc, entry_row);
        }
        // The keypad's digits move the highlight, unless Num Lock is on and
        // the list answers that digit.
        if (keypad_digit_typed != 0) {
            for (int i = 0; i < list_header.count; ++i)
                if (list_items[i].code == keypad_digit_typed && !list_items[i].disabled) key = keypad_digit_typed;
        }
        if (!list_header.keep_case && key >= 0 && key < 256) {
            // The first row decides about case: if its code is a small letter, typed keys stay as
            // they are, otherwise they become capitals. With 'A' first, a typed b matches 'B';
            // with 'a' first it stays 'b'.
            int first = list_header.count > 0 ? list_items[0].code : 0;
            if (!(first >= 'a' && first <= 'z')) key = upper_key(key);
        }
        format_text(line, sizeof line, "ch_apu = %d", key);
        debug_log("!keydebug", line);

        const int before = list_header.current;
        int chosen = -1;
        bool handled = false;
        // In a placed list the rows get the key before the navigation below, so a row may claim an
        // arrow key or Enter for itself. With mouse_flag set this is passed over, and Enter goes
        // to the row under the pointer.
        if (list_header.type == LIST_TYPE_PLACED && key != -1 && !mouse_flag) {
            for (int i = 0; i < list_header.count; ++i) {
                // Rows without a second key have 0 there, so key 0 must not be compared with it.
                if (list_items[i].code == key || (list_items[i].second_code == key && key)) {
                    chosen = i;
                    handled = true;
                    break;
                }
            }
        }
        if (!handled) {
            switch (key) {
            case KEY_ENTER:
                if (!mouse_flag) {
                    // From the keyboard, confirm wins over the highlighted row. With the mouse,
                    // below, the row under the pointer comes first and confirm counts only beside
                    // the rows.
                    if (list_header.confirm) {
                        list_running = false;
                        return LIST_CONFIRMED;
                    }
                    if (selectable(list_header.current)) chosen = list_header.current;
                } else {
                    int r = list_row_at_mouse();
                    if (r >= 0 && !list_items[r].disabled) {
                        chosen = r;
                    } else if (list_header.confirm) {
                        list_running = false;
                        return LIST_CONFIRMED;
                    }
                }
                break;
            case KEY_UP:
            case KEY_LEFT:
                if (list_header.free_layout) {
                    key == KEY_UP ? list_move_up() : list_move_left();
                } else {
                    // Without free layout, left works as up and right as down. The highlight skips
                    // rows that aren't selectable and stops at the ends without wrapping round.
                    for (int i = list_header.current - 1; i >= 0; --i)
                        if (selectable(i)) {
                            list_header.current = i;
                            break;
                        }
                }
                break;
            case KEY_DOWN:
            case KEY_RIGHT:
                if (list_header.free_layout) {
                    key == KEY_DOWN ? list_move_down() : list_move_right();
                } else {
                    int last = list_header.count - 1;
                    // row_limit keeps the highlight from moving down past that many rows; rows
                    // beyond it still answer their keys.
                    if (last > list_header.row_limit - 1) last = list_header.row_limit - 1;
                    for (int i = list_header.current + 1; i <= last; ++i)
                        if (selectable(i)) {
                            list_header.current = i;
                            break;
                        }
                }
                break;
            case KEY_PGUP:
                if (!key_in_list(KEY_PGUP)) list_header.current = 0;
                break;
            case KEY_PGDN:
                if (!key_in_list(KEY_PGDN)) {
                    // Jumps to the last real choice: from the bottom up it passes over empty rows,
                    // disabled ones and the ESC row. In a command menu that is the last entry with
                    // text, not "ESC.Cancel".
                    for (int i = list_header.count - 1; i >= 0; --i) {
                        const ListItem& it = list_items[i];
                        if (has_text(it) && std::strcmp(it.text, "TEXTSPOT") != 0 &&
                            !it.disabled && it.code != KEY_ESC) {
                            list_header.current = i;
                            break;
                        }
                    }
                }
                break;
            case KEY_MOUSE_MOVED: {
                int r = list_row_at_mouse();
                if (r >= 0 && has_text(list_items[r]) && !list_items[r].disabled) {
                    list_header.current = r;
                    // With mouse_pick, pointing at a row is enough to end the call; the row is
                    // then found in list_header.current, not in the return value.
                    if (list_header.mouse_pick) {
                        list_running = false;
                        return -1;
                    }
                }
                break;
            }
            default:
                // Key 0 would match the first enabled row with code 0, such as a blank line.
                if (key == 0) break;
                for (int i = 0; i < list_header.count; ++i) {
                    const ListItem& it = list_items[i];
                    if (it.disabled) continue;
                    // A row's second key works even when the row is empty, which is how hidden
                    // menu entries are chosen. A row with code 1030, labelled "F1." by make_label,
                    // also answers KEY_F1.
                    if (it.code == key || it.second_code == key ||
                        (key == KEY_F1 && it.code == 1030)) {
                        chosen = i;
                        break;
                    }
                }
                break;
            }
        }
        // In a placed list the highlight can't rest on a row of width 0, so a move onto one is
        // taken back.
        if (list_header.type == LIST_TYPE_PLACED && chosen < 0 &&
            list_header.current != before && list_header.current >= 0 &&
            list_items[list_header.current].width == 0)
            list_header.current = before;
        if (chosen < 0) {
            if (list_header.current != before) {
                // A caller with preview draws things that depend on the highlighted row, so it
                // gets control back after a move. The new row is in list_header.current.
                if (list_header.preview) {
                    list_header.preview = 2;
                    list_running = false;
                    return -1;
                }
                redraw = true;
            }
            continue;
        }
        return finish_choice(chosen, entry_row);
    }
}

// ------------------------------------------------------------ command menu

CommandMenuEntry menu_entries[MENU_ENTRIES];
// One past the highest entry in use. An entry with an empty label counts as free.
int32_t menu_count = 0;
char menu_help_text[MENU_HELP_BYTES] = "";
// Leaves out the cancel rows of the next menu only: build_menu_list clears it after use.
bool menu_no_cancel = false;
char last_resource_choice[100] = "";

namespace {

// The list state as last saved for the running menu; used when the file
// can't be written or read back.
ListHeader saved_header;
ListItem saved_items[LIST_ROWS];
// The entry that menu_set_topic and menu_set_icon work on, or -1 after menu_clear. They must
// follow directly after the adding call.
int last_added = -1;

int first_free_entry() {
    for (int i = 0; i < MENU_ENTRIES; ++i)
        if (menu_entries[i].label[0] == '\0') return i;
    return -1;
}

// An entry added with a key but no text ("C."): its row stays empty.
bool hidden_key_entry(const CommandMenuEntry& e) {
    const char* dot = std::strchr(e.label, '.');
    // make_label turns key 'C' and an empty text into "C.", so a point with nothing behind it
    // tells such an entry.
    return e.hot_key > 0 && dot != nullptr && dot[1] == 0;
}

// Fills the entry's label from its key and text; returns the hot key.
int make_label(CommandMenuEntry& e, int key, const char* text) {
    const char* src = text ? text : "";
    // Key 0 takes the first letter of the text as a capital: "Rest" becomes "R.Rest" with hot key
    // 'R'. An empty text gets a blank as its key.
    if (key == 0) {
        key = upper_key((unsigned char)src[0]);
        if (key == 0) key = ' ';
    }
    // The key goes in front of the label once: a text that already starts
    // with it and a point ("F.Active fishing") keeps only its own.
    if (key > 0 && key < 256 && (unsigned char)src[0] == key && src[1] == '.') src += 2;
    // Long texts are cut to 32 characters and "..".
    char shown[40];
    // 34 characters still fit whole; 35 become 32 and two points, which makes 34 again. Either way
    // shown has room for them.
    if (std::strlen(src) > 34) {
        std::memcpy(shown, src, 32);
        shown[32] = '\0';
        append_text(shown, sizeof shown, "..");
    } else {
        copy_text(shown, src);
    }
    // Keys that have no printable character get their name in the label; the others are written as
    // the character itself.
    switch (key) {
    case KEY_TAB: format_text(e.label, sizeof e.label, "TAB.%s", shown); break;
    case 1030: format_text(e.label, sizeof e.label, "F1.%s", shown); break;
    case KEY_CTRL_S: format_text(e.label, sizeof e.label, "CTRL + s.%s", shown); break;
    default: format_text(e.label, sizeof e.label, "%c.%s", char(key), shown); break;
    }
    e.hot_key = key;
    return key;
}

int add_entry(int key, const char* text, int action, int argument, const char* data) {
    int i = first_free_entry();
    // A full table adds nothing and returns the unchanged count.
    if (i < 0) return menu_count;
    CommandMenuEntry& e = menu_entries[i];
    // The slot is wiped first, so no topic or icon of an earlier entry is left in it.
    std::memset(&e, 0, sizeof e);
    make_label(e, key, text);
    e.action = action;
    e.argument = argument;
    copy_text(e.data, data ? data : "");
    last_added = i;
    if (i + 1 > menu_count) menu_count = i + 1;
    return menu_count;
}

// The topic of an item text: up to the blank before its first '('.
void set_item_topic(CommandMenuEntry& e, const char* text) {
    char topic[100];
    copy_text(topic, text ? text : "");
    char* paren = std::strchr(topic, '(');
    if (paren) {
        *paren = '\0';
        size_t n = std::strlen(topic);
        while (n > 0 && topic[n - 1] == ' ') topic[--n] = '\0';
    }
    // "Fishing (net)" is looked up as "Fishing". The topic is set only when the services know it,
    // so other entries keep the one they have.
    if (topic[0] && command_menu_services.is_topic(topic)) copy_text(e.topic, topic);
}

const char* item_text(const char* text, int action, int argument) {
    // An item with action 240 and no text of its own is named after the terrain in its argument.
    if ((!text || !text[0]) && action == 240 && argument >= 0 && argument < 256)
        return command_menu_services.terrain_name(argument);
    return text ? text : "";
}

void remember_list_state() {
    saved_header = list_header;
    // Texture handles are not carried over; load_menu_list sets the field to 0 again as well.
    saved_header.texture = 0;
    std::memcpy(saved_items, list_items, sizeof saved_items);
}

}  // namespace

namespace {
const char* no_terrain_text(int) { return ""; }
void no_activity(int, int, const char*) {}
int no_topic(const char*) { return 0; }
void no_hint(const char*, const char*) {}
void no_encyclopedia(const char*) {}
}  // namespace

CommandMenuServices command_menu_services = {no_terrain_text, no_terrain_text, no_activity,
                                             no_topic,        no_hint,         no_encyclopedia};
int encyclopedia_from_menu = 0;
uint8_t menu_over_map = 0;

void menu_clear() {
    std::memset(menu_entries, 0, sizeof menu_entries);
    menu_count = 0;
    menu_help_text[0] = '\0';
    last_added = -1;
}

// Gives the first key of MENU_HOTKEY_ORDER that no labelled entry uses, or 0 when they are all
// taken. Passing that 0 on to menu_add lets the text's first letter decide.
int menu_free_hotkey() {
    for (const char* k = MENU_HOTKEY_ORDER; *k; ++k) {
        bool used = false;
        for (const CommandMenuEntry& e : menu_entries)
            if (e.label[0] && e.hot_key == *k) used = true;
        if (!used) return *k;
    }
    return 0;
}

int menu_add(int key, const char* text) { return add_entry(key, text, 0, 0, ""); }

int menu_add_action(const char* text, int key, int action) {
    return add_entry(key, text, action, 0, "");
}

int menu_add_item(const char* text, int key, int action, int argument) {
    const char* t = item_text(text, action, argument);
    int before = last_added;
    int n = add_entry(key, t, action, argument, "");
    if (last_added != before || n > 0) {
        if (last_added >= 0) set_item_topic(menu_entries[last_added], t);
    }
    return n;
}

int menu_add_with_data(const char* text, int key, int action, const char* data) {
    const char* t = text ? text : "";
    int n = add_entry(key, t, action, 0, data);
    if (last_added >= 0) set_item_topic(menu_entries[last_added], t);
    return n;
}

void menu_set_topic(const char* topic) {
    if (last_added >= 0) copy_text(menu_entries[last_added].topic, topic ? topic : "");
}

void menu_set_default_topic(const char* topic) {
    // Fills in only entries with a hot key and no topic yet, so it belongs after the entries have
    // been added. Blank rows with key -1 stay without one.
    for (CommandMenuEntry& e : menu_entries)
        if (e.hot_key > 0 && e.topic[0] == '\0') copy_text(e.topic, topic ? topic : "");
}

void menu_set_icon(int x, int y) {
    if (last_added < 0) return;
    CommandMenuEntry& e = menu_entries[last_added];
    e.icon_x = x;
    e.icon_y = y;
    // Action 240 takes its picture from the terrain in the argument; for other entries any icon is
    // cleared, though the place is kept.
    if (e.action == 240 && e.argument >= 0 && e.argument < 256) {
        copy_text(e.icon_tile, command_menu_services.terrain_tile(e.argument));
        e.icon_terrain = uint8_t(e.argument);
    } else {
        e.icon_tile[0] = '\0';
        e.icon_terrain = 0;
    }
}

void menu_add_help_text(const char* text) {
    if (!text) return;
    // Text that doesn't fit is left out whole rather than cut, and one byte is kept for the
    // closing zero.
    if (std::strlen(menu_help_text) + std::strlen(text) > MENU_HELP_BYTES - 1) return;
    append_text(menu_help_text, sizeof menu_help_text, text);
}

bool save_menu_list() {
    // The copy in memory is taken before the file is written, so load_menu_list has something to
    // fall back on even if writing fails.
    remember_list_state();
    uint8_t buffer[MENU_LIST_FILE_SIZE];
    // The file is the header's bytes followed directly by the rows' bytes; load_menu_list reads
    // them in the same order.
    std::memcpy(buffer, &saved_header, sizeof saved_header);
    std::memcpy(buffer + sizeof saved_header, saved_items, sizeof saved_items);
    return write_file_atomic(MENU_LIST_FILE, buffer, sizeof buffer);
}

// Puts the saved list back as the current one. False means only that the file couldn't be used and
// the copy in memory was taken instead.
bool load_menu_list() {
    static uint8_t buffer[MENU_LIST_FILE_SIZE];
    bool ok = read_file_exact(MENU_LIST_FILE, buffer, sizeof buffer);
    if (ok) {
        ListHeader h;
        std::memcpy(&h, buffer, sizeof h);
        // A file that is not ours (a wrong count) is not trusted.
        if (h.count < 0 || h.count > LIST_ROWS) ok = false;
    }
    if (ok) {
        std::memcpy(&list_header, buffer, sizeof list_header);
        std::memcpy(list_items, buffer + sizeof list_header, sizeof list_items);
    } else {
        list_header = saved_header;
        std::memcpy(list_items, saved_items, sizeof list_items);
    }
    list_header.texture = 0;
    // Texture rows keep their live handle in memory.
    return ok;
}

// highlighted is an index into menu_entries, not a list row; -1 marks none of them.
void menu_draw_icons(int highlighted) {
    for (int i = 0; i < menu_count && i < MENU_ENTRIES; ++i) {
        const CommandMenuEntry& e = menu_entries[i];
        if (!e.icon_terrain && !e.icon_tile[0]) continue;
        int tile = e.icon_tile[0] ? tile_index(e.icon_tile) : -1;
        if (tile >= 0) draw_tile_sprite(tile, 0, 0, e.icon_x + 10, e.icon_y + 16, 1);
        if (i == highlighted)
            draw_translucent_rect(e.icon_x - 5, e.icon_y - 5, 28, 30, rgb(255, 255, 255), 64);
    }
}

namespace {

// The rows of the menu's list; the entry of each row (or -1).
int row_entry[LIST_ROWS];

// The height of the menu's list of the entries as they stand, with the
// help text below its rows (measured at help_x).
int command_menu_height(int help_x, int min_height, int* help_height = nullptr) {
    const int rows = std::min(menu_count, MENU_SHOWN);
    // Five rows more than the entries make room for the title and the cancel rows: 8 entries give
    // 12 * 13 = 156. With a min_height of 140, 3 entries give 140 instead of 96.
    int height = std::max(12 * (rows + 5), min_height);
    int help = 0;
    if (menu_help_text[0]) {
        // The text is put into the word buffer before each drawing, here for measuring and again
        // in run_menu_list.
        add_text_to_word_buffer(true, menu_help_text);
        help = draw_tagged_text(help_x, 0, 276, -1, rgb(255, 215, 0), 0);
        height += help + 20;
    }
    if (help_height) *help_height = help;
    return height;
}

int build_menu_list(const char* title, int x, int y, int type, bool upper_title, int help_x, int min_height = 0) {
    message_pause_count = 0;
    // Entries beyond MENU_SHOWN are dropped for good here, so the callers work out the help text's
    // place from menu_count only after this call.
    if (menu_count > MENU_SHOWN) menu_count = MENU_SHOWN;
    int help_height = 0;
    const int height = command_menu_height(help_x, min_height, &help_height);
    char shown_title[100];
    copy_text(shown_title, upper_title ? upper_case_copy(title ? title : "") : (title ? title : ""));
    list_init(0, shown_title, x, y, 296, height, type);
    // Preview is 1, so LIST_Go comes back after a move and run_menu_list can change the topic
    // hint.
    list_set_options(int32_t(rgb(255, 255, 255)), "", 0, 1);
    char line[300];
    int rows = 0;
    // Rows past the entries (the cancel rows, the hint bar's F1 row) are no
    // entry, whatever a longer menu left there.
    std::fill(std::begin(row_entry), std::end(row_entry), -1);
    for (int i = 0; i < menu_count; ++i) {
        const CommandMenuEntry& e = menu_entries[i];
        format_text(line, sizeof line, "listhotkey %d - %s", e.hot_key, e.label);
        debug_log("!keydebug", line);
        row_entry[rows++] = i;
        // An entry with key -1 becomes a blank line between the others.
        if (e.hot_key == -1) {
            list_add_entry(0, "");
        } else if (hidden_key_entry(e)) {
            // An entry without text is an empty row that still answers its
            // key.
            list_add_entry(0, "");
            // The row just added is the last one. With code 0 and no text it can't be highlighted,
            // yet LIST_Go finds it by its second code.
            if (list_header.count > 0) list_items[list_header.count - 1].second_code = e.hot_key;
        } else {
            list_add_entry(e.hot_key, e.label);
        }
    }
    if (!menu_no_cancel) {
        row_entry[rows++] = -1;
        list_add_entry(0, "");
        row_entry[rows++] = -1;
        list_add_entry(KEY_ESC, "ESC.Cancel");
    }
    menu_no_cancel = false;
    return help_height;
}

// Runs the built list: the chosen row's entry index, -2 for ESC, -3 for
// an ending without a choice.
int run_menu_list(int help_x, int help_y, bool icons) {
    // The last highlighted row that isn't the KEY_F1 row, so the help opened with F1 belongs to
    // the entry the player was on.
    int remembered = list_header.current;
    char line[80];
    // The screen under the hint bar as the menu found it: an entry without
    // a topic puts it back, where an empty bar would stand over the map
    // view's foot and the command line.
    const KeptCanvasArea under_bar(HINT_BAR);
    for (;;) {
        list_draw();
        if (menu_help_text[0]) {
            add_text_to_word_buffer(true, menu_help_text);
            draw_tagged_text(help_x, help_y, 276, 0, rgb(255, 215, 0), 0);
        }
        int cur = list_header.current;
        int entry = (cur >= 0 && cur < LIST_ROWS) ? row_entry[cur] : -1;
        bool any_topic = false;
        for (int i = 0; i < menu_count; ++i)
            if (menu_entries[i].topic[0]) any_topic = true;
        if (entry >= 0 && menu_entries[entry].topic[0])
            command_menu_services.show_topic_hint(menu_entries[entry].topic, "");
        else if (any_topic) {
            command_menu_services.show_topic_hint("-", "");
            under_bar.lay_back();
        }
        if (cur >= 0 && cur < list_header.count && list_items[cur].code != KEY_F1)
            remembered = cur;
        debug_log("!keydebug", "LIST_Go() ->");
        int pos = LIST_Go();
        format_text(line, sizeof line, "got pos %d", pos);
        debug_log("!keydebug", line);
        if (icons) menu_draw_icons(entry);
        // Mostly a moved highlight: the loop goes round to draw the hint for the new row.
        if (pos == -1) {
            // A closed window ends the menu as ESC would.
            if (window_closed_pending()) return -2;
            continue;
        }
        // The other results that are not rows end the menu without a choice, such as a
        // confirmation or a changed window when their codes lie outside the rows.
        if (pos < 0 || pos >= LIST_ROWS) return -3;
        int code = list_items[pos].code;
        if (code == KEY_F1 || code == '?') {
            int topic_row = code == KEY_F1 ? remembered : list_header.current;
            if (code == '?') topic_row = cur;
            int te = (topic_row >= 0 && topic_row < LIST_ROWS) ? row_entry[topic_row] : -1;
            const char* topic = te >= 0 ? menu_entries[te].topic : "";
            if (topic[0]) {
                encyclopedia_from_menu = 1;
                command_menu_services.open_encyclopedia(topic);
                encyclopedia_from_menu = 0;
                // The encyclopedia may have used the shared list for itself. The menu's list comes
                // back as saved before the run, with preview at 1, so LIST_Go takes a new copy of
                // the canvas; the highlight has to be set again separately.
                load_menu_list();
                list_header.current = remembered;
                continue;
            }
        }
        if (code == KEY_ESC) return -2;
        // The blank row above the cancel row has no entry, so its -1 counts as no choice, just as
        // a KEY_F1 row without a topic does.
        return row_entry[pos];
    }
}

// The echo of a chosen label: "title: label" without the key part, cut
// at '|'; "" for a label that says "NO DISPLAY".
void menu_echo(char* out, size_t cap, const char* title, const char* label) {
    // With the title "Fish", the label "F.Active fishing|slow" gives "Fish: Active fishing".
    const char* dot = std::strchr(label, '.');
    const char* rest = dot ? dot + 1 : label;
    format_text(out, cap, "%s: %s", title ? title : "", rest);
    char* bar = std::strchr(out, '|');
    if (bar) *bar = '\0';
}

}  // namespace

// Shows the menu, puts the screen back and performs the chosen entry's action, if it has one.
// Returns the entry's hot key, or 0 when nothing was chosen.
int menu_run(const char* title) {
    save_screen_backup();
    // A short menu still covers the side panel's boxes down to the
    // wielded tools, so no half row of them peeks out under it. The menu
    // ends above the message window, whose lines (what the choice before
    // told, what a hint says) stay readable: a taller one starts higher,
    // over the character's status, and only one taller than all of that
    // reaches down into the message window.
    constexpr int MENU_LEFT = 498, MENU_TOP = 190, MENU_HIGHEST_TOP = 25, MENU_GAP = 3;
    int top = MENU_TOP;
    // Measured with the same help_x and minimum as in build_menu_list, so the top worked out here
    // fits the window drawn there.
    const int height = command_menu_height(MENU_LEFT + 10, 140);
    // If message_box.y were 400, a menu 240 high would end at 430, past 397, and so start at 400 -
    // 3 - 240 = 157.
    if (top + height > message_box.y - MENU_GAP) top = std::max(MENU_HIGHEST_TOP, message_box.y - MENU_GAP - height);
    build_menu_list(title, MENU_LEFT, top, 6, true, MENU_LEFT + 10, 140);
    bool icons = false;
    for (int i = 0; i < menu_count; ++i)
        if (menu_entries[i].icon_terrain) icons = true;
    if (icons) {
        draw_window(491, 452, 296, 100, "GRAPHICAL PRESENTATION", 40);
        menu_draw_icons(-1);
    }
    // Must come after the list is built and before it runs, as run_menu_list reloads this state
    // after the encyclopedia.
    save_menu_list();
    // Below the last row (the ESC row), not on it.
    int help_y = top + 12 * (menu_count + 5);
    int entry = run_menu_list(MENU_LEFT + 10, help_y, icons);
    // The screen is put back before the message and the action, so neither draws over an open
    // menu.
    restore_screen_backup();
    present_screen();
    if (entry < 0) return 0;
    const CommandMenuEntry& e = menu_entries[entry];
    char echo[400];
    echo[0] = '#';
    menu_echo(echo + 1, sizeof echo - 1, title, e.label);
    // Neither a label with "NO DISPLAY" nor an entry without text is echoed, but both still
    // perform their action.
    if (!std::strstr(echo, "NO DISPLAY") && !hidden_key_entry(e)) show_message(echo);
    if (e.action) command_menu_services.perform_activity(e.action, e.argument, e.data);
    return e.hot_key;
}

// Like menu_run, but the action is only returned, not performed; an entry without one gives its
// hot key, and no choice gives 0. The chosen text is left in last_resource_choice, which keeps its
// old value when nothing was chosen.
int menu_run_resource(const char* title, int x, int y) {
    save_screen_under("resource");
    build_menu_list(title, x, y, 9, false, x + 10);
    save_menu_list();
    int help_y = y + 12 * (menu_count + 5);
    int entry = run_menu_list(x + 10, help_y, false);
    restore_screen_under("resource");
    free_screen_under("resource");
    present_screen();
    if (entry < 0) return 0;
    const CommandMenuEntry& e = menu_entries[entry];
    char echo[400];
    menu_echo(echo, sizeof echo, title, e.label);
    if (std::strstr(echo, "NO DISPLAY")) echo[0] = '\0';
    const char* stored = echo;
    // Drops one leading sign: with an empty title the echo ": Rest" is stored as " Rest". The test
    // for an empty text is needed because strchr also finds the closing zero.
    if (stored[0] && std::strchr("!:?+=>", stored[0])) ++stored;
    copy_text(last_resource_choice, stored);
    return e.action ? e.action : e.hot_key;
}

