// The key help page, drawn once into a tall page of its own.
#include "screens/key_help.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/config.h"
#include "base/platform.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/font.h"
#include "ui/input.h"
#include "ui/key_commands.h"
#include "ui/menus.h"
#include "ui/tall_page.h"

// Lays out the list of keyboard commands on a page that can be taller than the screen and scrolls
// a view over it. Layout carries the current height down the page while its sections, rows and
// wrapped texts are placed. The same walk runs twice, first with the page closed to measure it and
// then to draw it at that height. The finished page is kept between visits and drawn again when
// the movement style changes, since the compass and the texts around it depend on it.
int key_help_page_drawings = 0;
// The height that the drawing walk reported, from which the scroll limit is worked out. It may be
// less than the height of the page itself, which is at least a screenful.
int key_help_used_height = 0;
int key_help_scroll = 0;

namespace {

constexpr int PAGE_W = 800;
constexpr int COLUMNS2[2] = {20, 400};
constexpr int COLUMNS3[3] = {20, 290, 550};

TallPage page;
// -1 matches neither style (0 or 1), so no style counts as drawn at first.
int drawn_style = -1;

uint32_t white() { return page_colour(255, 255, 255); }
uint32_t khaki() { return page_colour(240, 230, 140); }
uint32_t pale() { return page_colour(238, 232, 170); }
// The rarely used moves: dimmed, yet readable on the dark page.
uint32_t dark() { return page_colour(128, 128, 120); }

void text_at(int x, int y, const char* text, uint32_t colour) { render_text_at(page.renderer, x, y, text, colour, 1); }

// One key line: a caption with "[...]" parts or a "caption.label" cap.
void key_line(int x, int y, const char* text) {
    // Text with a bracket goes through the keycap renderer. The other form is drawn 5 px higher,
    // as draw_compass also does for its caps, so that cap and text share one line.
    if (std::strchr(text, '[')) render_text_with_keycaps(page, x, y, text, khaki());
    else render_key_caption(page, x, y - 5, text, khaki());
}

// A section: its heading bar 40 px below the last line, then its key lines
// in rows 18 px apart, 20 px under the heading.
struct Layout {
    int y = 0;  // the last line used
    // Returns the height of the first line under the heading, which the movement section uses as
    // the top of the compass.
    int section(const char* title) {
        y += 40;
        render_title_bar_styled(page.renderer, 10, y, 780, title, 1);
        y += 20;
        return y;
    }
    void row(std::initializer_list<const char*> keys) {
        // One or two keys use the wide columns and three use the narrow ones. A row can hold no
        // more than three, as the column table ends there.
        const int* columns = keys.size() >= 3 ? COLUMNS3 : COLUMNS2;
        int i = 0;
        for (const char* k : keys) key_line(columns[i++], y, k);
        y += 18;
    }
    // Text wrapped at the page's right edge, 18 px a line.
    void text(const char* t, uint32_t colour, int x = 20) {
        char line[400] = "";
        const char* p = t;
        while (*p) {
            while (*p == ' ') ++p;
            // Takes one word at a time, up to the next space. Trailing spaces leave an empty word,
            // which ends the loop.
            const char* end = p;
            while (*end && *end != ' ') ++end;
            if (end == p) break;
            char word[200];
            // A word longer than the buffer is cut to 199 characters, but p still moves past the
            // whole of it.
            size_t n = size_t(end - p) < sizeof word - 1 ? size_t(end - p) : sizeof word - 1;
            std::memcpy(word, p, n);
            word[n] = '\0';
            // The 8 is the space that would join the word to the line. At x 20 there are 760 px,
            // or 95 plain characters. The test needs a line already begun, so a word too wide for
            // the page goes on a line of its own instead of looping.
            if (line[0] && text_width(line) + 8 + text_width(word) > 780 - x) {
                render_text_with_keycaps(page, x, y, line, colour);
                y += 18;
                line[0] = '\0';
            }
            if (line[0]) append_text(line, sizeof line, " ");
            append_text(line, sizeof line, word);
            p = end;
        }
        if (line[0]) {
            render_text_with_keycaps(page, x, y, line, colour);
            y += 18;
        }
    }
    // The width of text with "[KEY]" caps, as render_text_with_keycaps draws it.
    static int text_width(const char* t) {
        // An opening bracket counts 18 px for the cap's frame, the closing one nothing and other
        // characters 8 each: "[ESC]Exit" is 18 + 24 + 32 = 74 px.
        int w = 0;
        bool in_key = false;
        for (; *t; ++t) {
            if (*t == '[' && !in_key) {
                in_key = true;
                w += 18;
            } else if (*t == ']' && in_key) {
                in_key = false;
            } else {
                w += 8;
            }
        }
        return w;
    }
};

// Each call copies into the next of 16 buffers, so the three results that a row needs side by side
// do not overwrite one another. A pointer holds good until the sixteenth call after it.
char* keys_of(int key) {
    static char ring[16][300];
    static int next = 0;
    char* out = ring[next++ % 16];
    copy_text(out, 300, key_command_keys(key));
    return out;
}

char* key_caption_line(const char* caption, int key) {
    static char ring[8][300];
    static int next = 0;
    char* out = ring[next++ % 8];
    format_text(out, 300, "%s%s", caption, key_command_text(key, 1));
    return out;
}

// The numpad compass of the movement keys: captions on key caps, labels to
// the left of the western keys, to the right of the eastern ones, above the
// north key and below the south key.
void draw_compass(int top, bool traditional) {
    // Places a key on the numpad grid, column and row from 0 to 2 with north at the top, and gives
    // its label for both movement styles.
    struct Dir {
        char key;
        int col, row;
        const char* directed;
        const char* turning;
        bool rare;  // darkened in the turning style
    };
    static const Dir dirs[] = {
        {'8', 1, 0, "Move north", "Move forwards", false},
        {'7', 0, 0, "Move northwest", "Turn 90\xB0 left", false},
        {'4', 0, 1, "Move west", "Turn 45\xB0 left", false},
        {'1', 0, 2, "Move southwest", "Turn 180\xB0 left", true},
        {'2', 1, 2, "Move south", "Move backwards", true},
        {'9', 2, 0, "Move northeast", "Turn 90\xB0 right", false},
        {'6', 2, 1, "Move east", "Turn 45\xB0 right", false},
        {'3', 2, 2, "Move southeast", "Turn 180\xB0 right", true},
    };
    const int x0 = 358, step_x = 26, y0 = top + 16, step_y = 20;
    char cap[4] = "5";
    render_key_caption(page, x0 + step_x, y0 + step_y - 5, cap, white());
    for (const Dir& d : dirs) {
        int x = x0 + d.col * step_x, y = y0 + d.row * step_y;
        cap[0] = d.key;
        render_key_caption(page, x, y - 5, cap, white());
        const char* label = traditional ? d.directed : d.turning;
        uint32_t colour = (!traditional && d.rare) ? dark() : khaki();
        int len = int(std::strlen(label));
        // With 8 px a character, the label's length sets its start so that it ends 6 px before the
        // cap: "Move west" has 9 characters and starts at 358 - 6 - 72 = 280. Labels of the middle
        // column take 4 px a character off the cap's middle to be centred.
        if (d.col == 0) text_at(x - 6 - 8 * len, y, label, colour);
        else if (d.col == 2) text_at(x + 28, y, label, colour);
        else if (d.row == 0) text_at(x + 11 - 4 * len, y - 14, label, colour);
        else text_at(x + 11 - 4 * len, y + 15, label, colour);
    }
}

// Lays the page out, drawing it when the page is open (a closed page draws
// nothing: the same walk then only measures). The height used.
int lay_out_page(bool traditional) {
    render_window(page.renderer, 0, 0, page.width, page.height, "", WIN_SMOKE, 0);
    render_text_with_keycaps(page, 10, 12, key_help_top_line(), white());
    render_text_with_keycaps(page, 700, 12, "[ESC]Exit", white());
    Layout l;
    l.y = 36;
    l.text("The game is controlled by keyboard commands which are upper and lower case sensitive. Within menus "
           "you can also use mouse to point and click desired options. These are the keys you need to survive in the far north.",
           pale(), 10);
    // The text leaves y one line below its last one. Taking that back lets the first heading stand
    // 40 px under the last line itself.
    l.y -= 18;
    // Movement.
    int top = l.section("MOVEMENT");
    draw_compass(top, traditional);
    // The compass does not move l.y, so its height is added by hand: 16 px above, three rows of 20
    // and 14 for the label under the south key, 90 in all. This has to follow any change of the
    // spacing in draw_compass.
    l.y = top + 16 + 3 * 20 + 14;
    l.text("[CTRL] + movement key to strafe", pale());
    if (traditional) {
        l.text("Use numpad or cursor keys to move as described above.", pale());
        l.text("You may switch back to direction based Ksm movement mode in setup options.", pale());
    } else {
        l.text("Ksm movement system may feel tricky at first, but after a while you get used to it. The darkened "
               "movement commands are rarely needed.", pale());
        l.text("You may also switch to traditional roguelike movement in setup options.", pale());
    }
    l.row({key_caption_line("ENTER.", KEY_ENTER)});
    l.row({keys_of('.')});
    l.row({keys_of('/')});
    char hotkeys[200];
    format_text(hotkeys, sizeof hotkeys, "Following hotkeys can be used to quickly access \"%s\":", key_command_text('/', 0));
    l.text(hotkeys, pale());
    l.row({keys_of('R'), keys_of('h'), keys_of('u')});
    l.row({keys_of('-'), "[ALT -]Rest until not fatigued", keys_of('Z')});

    l.section("LOOKING AROUND");
    l.row({keys_of('l'), keys_of('x')});
    l.row({keys_of(':')});
    l.text("Zoom map view at any time by mouse wheel or with the following keys:", pale());
    l.text("[CTRL -] Zoom out [CTRL +] Zoom in [CTRL 0] Reset or max out", pale());

    l.section("PICKING AND MOVING ITEMS");
    l.row({keys_of('g')});
    l.row({keys_of('G')});
    l.row({keys_of('m')});
    l.row({keys_of('p')});

    l.section("INVENTORY AND USING ITEMS");
    l.row({keys_of('i'), keys_of('d')});
    l.row({keys_of('w'), keys_of('W')});
    l.row({keys_of('a'), keys_of('T')});
    l.row({keys_of('e'), keys_of('q')});

    l.section("INTERACTING AND CRAFTING");
    l.row({keys_of('s'), keys_of('M')});
    l.row({keys_of('r')});
    l.row({keys_of('o'), keys_of('c')});
    l.row({keys_of('f'), keys_of('b')});
    l.row({keys_of('C'), keys_of('!')});

    l.section("COMBAT");
    l.row({keys_of('1'), keys_of('2'), keys_of('3')});
    l.row({keys_of('0'), keys_of('9'), keys_of('X')});
    l.row({keys_of('t')});

    l.section("INFORMATION AND PROFILES");
    l.row({keys_of(KEY_F2)});
    l.row({keys_of(KEY_F4), keys_of(KEY_F5)});
    l.row({keys_of(KEY_F6), keys_of(KEY_F7)});
    l.row({keys_of('A'), keys_of('P')});
    l.row({keys_of('v')});

    l.section("HELP AND GAME OPTIONS");
    l.row({keys_of(KEY_ESC)});
    l.row({keys_of(KEY_F1), "?.This list of keyboard commands"});
    l.row({keys_of(KEY_CTRL_S), keys_of('Q')});

    l.y += 22;
    text_at(10, l.y, "That is all. Into the far north these keys shall take you.", white());
    // The 30 px leave a margin under the closing line, so that it does not stick to the page's
    // edge when scrolled fully down.
    return l.y + 30;
}

// The page is as tall as what it holds (at least a screenful), so that the
// last lines can be scrolled into view.
void draw_page(bool traditional) {
    // Closing comes first because the measuring walk must not draw on the old page. If the new
    // page cannot be opened, its surface stays null and neither the counter nor the used height
    // changes.
    close_tall_page(page);
    const int height = std::max(CANVAS_H, lay_out_page(traditional));
    if (!open_tall_page(page, PAGE_W, height)) return;
    ++key_help_page_drawings;
    key_help_used_height = lay_out_page(traditional);
}

}  // namespace

const char* key_help_top_line() {
    static char line[120];
    format_text(line, sizeof line, "Scroll this help screen with mouse wheel or cursor keys [PgUp][PgDn][%c][%c]", char(24),
                char(25));
    return line;
}

void key_help_screen() {
    if (canvas == nullptr || game_renderer == nullptr) return;
    int style = traditional_movement ? 1 : 0;
    // The test on the surface also makes a failed drawing start over at the next visit, even
    // though drawn_style has been set by then.
    if (page.surface == nullptr || style != drawn_style) {
        draw_page(style == 1);
        drawn_style = style;
    }
    if (page.surface == nullptr) return;
    const int limit = tall_page_scroll_limit(key_help_used_height);
    key_help_scroll = 0;
    for (;;) {
        show_tall_page(page, key_help_scroll);
        int key = menu_read_key();
        // A request to close the window ends the page once window_close_requested agrees;
        // otherwise the key falls through the switch and the page is shown again.
        if (key == KEY_ESC || (key == KEY_WINDOW_CLOSED && window_close_requested())) break;
        switch (key) {
        // An arrow key moves 18 px, one text line, and a wheel notch three lines. Steps may
        // overshoot either end, as the limits are applied after the switch.
        case KEY_UP: key_help_scroll -= 18; break;
        case KEY_DOWN: key_help_scroll += 18; break;
        case KEY_PGUP: key_help_scroll -= 400; break;
        case KEY_PGDN: key_help_scroll += 400; break;
        case KEY_HOME: key_help_scroll = 0; break;
        case KEY_END: key_help_scroll = limit; break;
        case KEY_WHEEL_UP: key_help_scroll -= 54; break;
        case KEY_WHEEL_DOWN: key_help_scroll += 54; break;
        default: break;
        }
        if (key_help_scroll < 0) key_help_scroll = 0;
        if (key_help_scroll > limit) key_help_scroll = limit;
    }
    // Back to the screen it covered (with the map view when it is shown).
    present_screen();
}
