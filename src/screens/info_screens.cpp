// Information screens: the story page, armour coverage and wounds on the
// body figure, and the message log viewer.
#include "screens/info_screens.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <vector>
#include <string>

#include "base/stubs.h"
#include "console/console.h"
#include "maps/world_files.h"
#include "objects/object_store.h"
#include "game/player.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/encyclopedia.h"
#include "base/files.h"
#include "ui/font.h"
#include "ui/gfx.h"
#include "ui/input.h"
#include "base/platform.h"
#include "base/tag_text.h"
#include "base/debug_log.h"
#include "base/text_ring.h"
#include "body/body_services.h"
#include "body/wounds.h"
#include "objects/armour_protection.h"
#include "ui/backgrounds.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "ui/prompts.h"
#include "ui/sound.h"

// Draws full-page screens on the shared canvas and runs the key loops of two of them, armour
// coverage and the message log. The coverage and wounds pages share one body figure and its seed
// points: coverage floods regions with the colour left in body_fill_colour, while wound marks are
// dotted onto pixels that still have body_inside_colour, which must be sampled from an unfilled
// figure first. Longer texts are gathered in a shared word buffer before draw_tagged_text lays
// them out. The log viewer keeps the tail of the log file in a ring and rebuilds its page and key
// rows from that ring on every pass of its loop.
const char* story_picture_for(const char* title, const char* default_picture) {
    static const struct {
        const char* word;
        const char* picture;
    } pictures[] = {
        {"KESMORRA", "scene-kesmorra.jpg"},       {"VILLAGE", "terrain-village.jpg"},
        {"HELPLESS", "scene-helpless.jpg"},       {"HUNTING TRIP", "cre-bear.jpg"},
        {"AGRICULTURE", "scene-agriculture.jpg"}, {"FISHERMAN", "scene-fishing.jpg"},
        {"CAMP", "scene-camp.jpg"},               {"TRAPPING", "scene-trapping.jpg"},
        {"SETTLER", "terrain-house.jpg"},         {"TRAP-FENCE", "info-fence.jpg"},
    };
    const char* chosen = default_picture;
    // The loop does not stop at a match, so a title holding both "VILLAGE" and "CAMP" ends with
    // scene-camp.jpg. The search minds upper and lower case: "Village" matches nothing here and
    // keeps the default.
    for (const auto& p : pictures)
        if (title && std::strstr(title, p.word)) chosen = p.picture;
    return chosen;
}

// The first line read from the file is the title and the second a picture name, which serves when
// no word of the title picks another. All lines after those are the story itself.
void show_story_screen() {
    FILE* file = open_file_ci(character_file("story.txt"), "rb");
    if (file == nullptr) return;
    char title[301] = "", picture[301] = "";
    read_data_line(title, sizeof title, file);
    read_data_line(picture, sizeof picture, file);
    clear_word_buffer();
    char line[1024];
    while (read_data_line(line, sizeof line, file)) {
        // Two leading spaces mark a new paragraph and become a line break; other lines run on from
        // the one before. On an empty line the first test already fails, so the second character
        // is not read.
        if (line[0] == ' ' && line[1] == ' ') add_text_to_word_buffer(false, "<br>");
        add_text_to_word_buffer(false, line);
    }
    std::fclose(file);
    if (!screen_ready()) return;
    if (background_surface) {
        canvas_drawn();
        SDL_BlitSurface(background_surface, nullptr, canvas, nullptr);
    }
    draw_window(0, 0, 800, 600, title, 48);
    draw_picture(story_picture_for(title, picture), 390, 25);
    draw_tagged_text(10, 310, 770, 0, map_rgb(246, 254, 186), 0);
}

// A scenario value of 103 becomes 3, and the next call then returns at once. The marker drops
// before the screen test, so a start without a screen uses it up as well. The clothes depend on
// the days played and are put on before either of these steps.
void show_start_story() {
    if (Plr.scenario < 100) return;
    if (Plr.days_played <= 2) wear_starting_clothes();
    Plr.scenario -= 100;
    if (!screen_ready()) return;
    infobrowser("FIRST TIMER INFO");
    show_story_screen();
    clear_word_buffer();
    add_text_to_word_buffer(
        true,
        "The story below is a description of your start-up scenario and a rough background of your character. "
        "You may find it interesting to follow or you can just ignore it. It only tells you what brought "
        "your character here - the rest is up to you. There are so many paths to follow, so many scenes to see, so "
        "many windbreezes to feel and ever so many secrets to find from the world around or within you...");
    draw_paper_window(5, 25, 375, 107, "");  // the words are in black ink
    draw_tagged_text(10, 30, 360, 0, map_rgb(0, 0, 0), 0);
    // The whole line on one key cap: a key of the keyboard continues.
    draw_key_caption(200, 580, "Press a key to continue - The Kesmorra awaits ");
    present_screen();
    wait_key();
}

// ------------------------------------------------------------ the body figure

// Seeds in the order of the coverage bits: skull, eye, face, neck,
// shoulder, upper arm, elbow, forearm, hand, thorax, abdomen, hip, groin,
// thigh, knee, calf, foot.
const BodyRegion body_regions[BODY_REGIONS] = {
    {668, 100, 10, 5}, {657, 117, 2, 1},  {668, 120, 8, 3},  {668, 145, 4, 3},  {605, 160, 5, 3},
    {596, 190, 4, 8},  {596, 210, 3, 3},  {596, 232, 3, 9},  {596, 260, 5, 5},  {668, 180, 30, 15},
    {668, 235, 25, 8}, {633, 253, 5, 5},  {668, 260, 6, 5},  {635, 290, 6, 10}, {640, 316, 5, 4},
    {638, 345, 4, 12}, {635, 380, 6, 3},
};

Uint32 body_fill_colour = 0;
Uint32 body_inside_colour = 0;

namespace {

bool screen_on() { return canvas != nullptr; }

// Both pictures go to the same place, the black one underneath. Drawing the pair again wipes out
// earlier fills, which is how draw_coverage gets a clean figure for every aspect.
void draw_figure() {
    draw_picture("armour_black.png", BODY_FIGURE_X, 0);
    draw_picture("armour.png", BODY_FIGURE_X, 0);
}

// Whether a canvas pixel has a colour (the canvas's unused fourth byte,
// which blits may leave anything in, does not count).
bool pixel_is(int x, int y, Uint32 colour) {
    const SDL_PixelFormat* f = canvas->format;
    const Uint32 mask = f->Rmask | f->Gmask | f->Bmask;
    return (get_pixel(x, y) & mask) == (colour & mask);
}

// The figure's outline ("armour.png"): it closes every region in.
Uint32 body_outline_colour() { return map_rgb(20, 20, 20); }

// Unpacks 0xRRGGBB into the canvas's own pixel format: 0x140000 becomes the colour (20, 0, 0).
Uint32 rgb_of(uint32_t packed) { return map_rgb(int(packed >> 16) & 255, int(packed >> 8) & 255, int(packed) & 255); }

}  // namespace

void draw_body_figure_page(const char* title, const char* background) {
    draw_picture(background, 0, 0);
    draw_screen_title(title);
    draw_figure();
    present_screen();
}

// The caller sets body_fill_colour beforehand. For regions on the middle line the mirrored seed is
// the neighbouring pixel (668 gives 669), while the hip's 633 gives 704 on the other half.
void fill_body_region(int region) {
    if (region < 0 || region >= BODY_REGIONS) return;
    const BodyRegion& r = body_regions[region];
    // Flood-filled from the seed and its mirror up to the outline: on the
    // figure drawn afresh, that is the region's inside colour.
    flood_fill(r.x, r.y, body_fill_colour, body_outline_colour());
    flood_fill(mirror_x(r.x), r.y, body_fill_colour, body_outline_colour());
}

// Grade 1 takes legend entry 0 and grade 7 entry 6; from grade 8 up the colour is palette entry 2,
// packed into the same 0xRRGGBB form.
uint32_t protection_colour(int p) {
    if (p <= 0) return 0x140000;  // (20, 0, 0)
    // Grades 1-7 take the legend's colours, higher ones a dark green.
    if (p <= 7) return legend_colour_rgb(p - 1);
    return (uint32_t(palette[2][0]) << 16) | (uint32_t(palette[2][1]) << 8) | palette[2][2];
}

void draw_coverage_frame() {
    draw_body_figure_page("ARMOUR COVERAGE STATISTICS", "bg-coverage.jpg");
    draw_sunken_box(10, 30, 460, 15);
    draw_text_at(15, 34, "COVERAGE ASPECTS:", map_rgb(176, 196, 222), 0);
    // The key right of its words (the words end at 747).
    draw_colour_legend(760, 400);
    const Uint32 pale_khaki = map_rgb(240, 230, 140);
    draw_text_at(595, 415, "INFERIOR PROTECTION", pale_khaki, 1);
    draw_text_at(595, 450, " AVERAGE PROTECTION", pale_khaki, 1);
    draw_text_at(595, 485, "SUPERIOR PROTECTION", pale_khaki, 1);
    // A dark window: the light text does not show on birch bark.
    draw_window(10, 460, 460, 80, "", WIN_SMOKE);
    static const char* const lines[] = {
        "Various coverage aspects show your armour protection",
        "against different kind of attacks. Some armours can",
        "be very protective against some attacks but can't maybe",
        "absorb other kind of attacks at all. This is mostly",
        "a matter of armour material. See more information from",
        "the game info browser.",
    };
    for (int i = 0; i < 6; ++i) draw_text_at(20, 468 + 11 * i, lines[i], map_rgb(238, 232, 170), 0);
}

namespace {

// Ties together the key that picks an aspect, the list row that shows it, the aspect value given
// to the protection lookups and the word for the title window.
struct AspectRow {
    int key;
    int y;
    const char* caption;
    int aspect;
    const char* word;
};
// One table feeds the list, the key lookup and aspect_word, so a new aspect needs just one entry
// here. Its y must keep clear of the other rows and of the exit row at 435.
const AspectRow ASPECT_ROWS[] = {
    {'B', 53, " <B>LUNT .Blunt attacks", ASPECT_BLUNT, "BLUNT"},
    {'P', 71, " <P>OINT .Point (stab) attacks", ASPECT_POINT, "POINT"},
    {'S', 89, "<S>QUEEZE.Squeezing attacks", ASPECT_SQUEEZE, "SQUEEZE"},
    {'E', 107, " <E>DGE  .Edge attacks", ASPECT_EDGE, "EDGE"},
    {'T', 125, " <T>EAR  .Tear (bite/claw) attacks", ASPECT_TEAR, "TEAR"},
    {'W', 143, " <W>ARMTH.Protection against cold", ASPECT_WARMTH, "WARMTH"},
    {'A', 165, "<A>VERAGE.Average (excluding warmth)", ASPECT_AVERAGE, "ALL (AVERAGE)"},
};

const char* aspect_word(int aspect) {
    for (const AspectRow& r : ASPECT_ROWS)
        if (r.aspect == aspect) return r.word;
    return "";
}

// Mode 0 asks for the player's protection region by region. Otherwise the current object supplies
// a coverage mask and one protection value for the aspect, so all the regions an item covers get
// the same colour.
void draw_coverage(int mode, const char* item_name, int aspect) {
    char title[40];
    if (mode == 0) {
        copy_text(title, "OVERALL ARMOUR COVERAGE");
    } else if (item_name && item_name[0]) {
        char name[TEXT_RING_BYTES];
        copy_text(name, upper_case_copy(item_name));
        // The highlight window is narrow and title holds 40 bytes, so a name longer than 25
        // characters is cut to 25 and gets two dots, 27 characters in all.
        if (std::strlen(name) > 25) {
            name[25] = '\0';
            append_text(name, sizeof name, "..");
        }
        copy_text(title, name);
    } else {
        copy_text(title, "SELECTED ARMOUR COVERAGE");
    }
    draw_highlight_window(550, 30, 230, 50, title, 0);
    char against[64];
    format_text(against, sizeof against, "...against: %s", aspect_word(aspect));
    draw_text_at(560, 60, against, map_rgb(255, 255, 255), 0);
    // The figure afresh, then each covered region in its grade's colour.
    draw_figure();
    // Bit n of the mask stands for body_regions[n], so the order of that table and the order of
    // the coverage bits have to stay the same.
    const uint32_t covered = mode == 1 ? current_object_coverage() : 0;
    for (int region = 0; region < BODY_REGIONS; ++region) {
        int p;
        if (mode == 0) {
            p = plr_protection_at(region, aspect);
            // A bare region keeps the figure's plain look. An item's covered region is treated
            // differently: even with protection 0 it is painted, in the darkest colour of
            // protection_colour.
            if (p == 0) continue;
        } else {
            if (!(covered & (1u << region))) continue;
            p = object_protection(aspect);
        }
        body_fill_colour = rgb_of(protection_colour(p));
        fill_body_region(region);
    }
}

}  // namespace

void armour_coverage_screen(int mode, const char* item_name) {
    if (!screen_on()) return;
    const MapViewHidden page;
    // Presenting is held back while the page is put together, because draw_body_figure_page would
    // otherwise show it half built. The caller's setting returns just before the loop's own
    // present_screen, so a caller that was already holding it back still does.
    const bool held = no_flush;
    no_flush = true;
    draw_coverage_frame();
    draw_figure();
    play_music("music_chantbeat.ogg");
    // Entry 9 is the thorax. The sample has to come before draw_coverage fills anything, or it
    // would pick up a grade's colour instead of the figure's own.
    body_inside_colour = get_pixel(body_regions[9].x, body_regions[9].y);
    list_init(int32_t(map_rgb(252, 252, 84)), "", 10, 50, 500, 540, LIST_TYPE_PLACED);
    list_header.caption_colours = 1;  // the rows' words in the list's yellow
    for (const AspectRow& r : ASPECT_ROWS) list_add_item_at(15, r.key, r.y, r.caption);
    list_add_item_at(10, KEY_ESC, 435, "ESC.Exit");
    show_topic_hint("ARMOUR MATERIALS", "Coverage against specific attacks depends on the armour material.");
    // The rows are saved so that load_menu_list can bring them back after the encyclopedia has
    // been opened with F1.
    save_menu_list();
    int aspect = ASPECT_AVERAGE;
    for (;;) {
        draw_coverage(mode, item_name, aspect);
        no_flush = held;
        present_screen();
        int row = LIST_Go();
        // A result outside the list means that no row was chosen. It ends the page if the window
        // is to be closed, and otherwise just draws it again.
        if (row < 0 || row >= list_header.count) {
            if (window_close_requested()) break;
            continue;
        }
        const int code = list_items[row].code;
        if (code == KEY_ESC) break;
        if (code == KEY_F1) {
            infobrowser("ARMOUR MATERIALS");
            load_menu_list();
            continue;
        }
        // A code that belongs to no aspect row leaves the aspect as it was, and the next pass
        // draws the same page once more.
        for (const AspectRow& r : ASPECT_ROWS)
            if (r.key == code) aspect = r.aspect;
    }
    if (sound_on) stop_all_sound();
}

void armour_item_screen(const char* item_name) {
    if (!screen_on()) return;
    take_screen_snapshot();
    armour_coverage_screen(1, item_name);
    restore_screen_snapshot();
    present_screen();
}

// The marks go on last, over the finished figure. present_screen runs earlier, inside
// draw_body_figure_page, so the texts and marks reach the screen with the next presenting, which
// is up to the caller.
void draw_wounds_page() {
    draw_body_figure_page("WOUNDS, INJURIES AND DISEASES", "bg-injury.jpg");
    draw_sunken_box(10, 30, 460, 15);
    draw_text_at(15, 34, "STATE WOUND DESCRIPTION                   INJURY TREATED", map_rgb(176, 196, 222), 0);
    draw_highlight_window(10, 420, 460, 117, "", WIN_SMOKE);
    load_screen_info_text("WOUNDS");
    draw_tagged_text(20, 430, 350, 0, map_rgb(238, 232, 170), 0);
    clear_word_buffer();
    // The key at the window's right edge, its words beside it clear of
    // both the key and the text.
    draw_colour_legend(452, 425);
    const Uint32 light = map_rgb(255, 255, 224);
    draw_text_at(380, 440, "CRITICAL", light, 1);
    draw_text_at(388, 475, "SERIOUS", light, 1);
    draw_text_at(404, 510, "MINOR", light, 1);
    draw_player_wound_marks();
}

void draw_player_wound_marks() {
    if (!screen_on()) return;
    body_inside_colour = get_pixel(body_regions[9].x, body_regions[9].y);
    for (int slot = 0; slot < WOUND_SLOTS; ++slot) {
        const int kind = Plr.wounds[PW_KIND][slot];
        const int part = Plr.wounds[PW_PART][slot];
        // Kind 0 is an empty slot. The part number is checked here because it goes on to index
        // body_regions.
        if (kind == 0 || part < 0 || part >= BODY_REGIONS) continue;
        // The figure faces the player: its right side is the seed points'
        // half, its left the mirrored one.
        const int side = Plr.wounds[PW_SIDE][slot] == SIDE_LEFT || Plr.wounds[PW_SIDE][slot] == 0 ? 1 : 0;
        draw_wound_mark(part, side, kind, Plr.wounds[PW_SEVERITY][slot], -666);
    }
}

// ------------------------------------------------------------ wound marks

namespace {

// The marks' own random numbers: a wound is drawn the same each time, and
// the game's generator is never reseeded for it.
std::minstd_rand mark_random;

// Gives 0 to n - 1. For n of 0 or less it gives 0 without drawing a number. Adding, dropping or
// reordering calls changes the picture that a given seed produces.
int mark_below(int n) { return n <= 0 ? 0 : int(mark_random() % unsigned(n)); }

// Blood: darker the farther from the centre (0-6), on one of two rows.
Uint32 blood_colour(int far, int row) {
    // The limit keeps red from going below zero: without it, distance 11 would give 190 - 198 =
    // -8. The centre on row 0 is (190, 16, 16), and the darkest case, distance 6 on row 1, is (52,
    // 40, 28).
    if (far > 6) far = 6;
    int r = 190 - 18 * far, g = 16 + 2 * far, b = 16 + 2 * far;
    if (row == 1) {
        r -= 30;
        g += 12;
    }
    return map_rgb(r, g, b);
}

// The light marks of a small wound: fifteen shades of bruise and graze.
Uint32 light_mark_colour(int shade) {
    // Shade 0 is (214, 132, 118) and shade 14, the last one asked for, is (158, 62, 62).
    return map_rgb(214 - 4 * shade, 132 - 5 * shade, 118 - 4 * shade);
}

// The bounds test must come first, as pixel_is reads the canvas. A painted pixel no longer has the
// inside colour, so the first dot on a spot stays and later ones are dropped. The outline is
// spared in the same way.
void mark_dot(int x, int y, Uint32 colour) {
    if (x < 0 || y < 0 || x >= CANVAS_W || y >= CANVAS_H) return;
    if (pixel_is(x, y, body_inside_colour)) put_pixel(x, y, colour);
}

}  // namespace

// Severity scales the mark. Kind 1 at severity 2 gives a splatter with spread 12, density 3 and 4
// samples; kind 2 at severity 2 gives a single stroke 22 steps long and 3 wide.
WoundMarkShape wound_mark_shape(int kind, int a) {
    if (kind >= 10 && kind <= 100) return {0, 0, 0, 0};
    switch (kind) {
    case 1: return {1, 3 * a + 6, a + 1, 4};
    case 2: return {2, 6 * a + 10, a + 1, 1};
    case 3: return {1, 3 * a + 2, 2 * a + 5, 6};
    case 4:
    case 5: return {1, 2 * (a + 3), a + 1, 4};
    case 6:
        // Above severity 2 only the length still grows. Severity 2 gives 20 steps, width 3 and 4
        // strokes; severity 3 gives 30 steps with the same width and strokes.
        if (a > 2) return {2, 6 * a + 12, 3, 4};
        return {2, 4 * (a + 3), a + 1, a + 2};
    default: return {0, 0, 0, 0};
    }
}

void draw_wound_mark(int region, int side, int kind, int severity, int seed) {
    if (region < 0 || region >= BODY_REGIONS || !screen_on()) return;
    WoundMarkShape shape = wound_mark_shape(kind, severity);
    if (shape.kind == 0) return;
    unsigned from = unsigned(seed + 666);
    if (seed == -666) {
        // A page opened anew shows its marks anew: the wall clock's minute
        // and second pick them.
        const std::time_t now = std::time(nullptr);
        const std::tm* t = std::localtime(&now);
        // At ten minutes and twenty seconds past the hour this is (10 + 69) * 20 = 1580. In second
        // 0 the product is 0 whatever the minute.
        from = t ? unsigned((t->tm_min + 69) * t->tm_sec) : 0u;
    }
    // Setting the lowest bit keeps the seed from being 0. It also joins each even sum with the odd
    // one after it: seeds 4 and 5 both start the generator from 671 and draw the same mark.
    mark_random.seed(from | 1u);
    const BodyRegion& r = body_regions[region];
    // The mark lies up to dx left of and dy above the seed point, never
    // past it to the right or below (on either side of the figure).
    int x = side == 1 ? mirror_x(r.x) : r.x;
    x += mark_below(r.dx + 1) - r.dx;
    int y = r.y + mark_below(r.dy + 1) - r.dy;
    if (shape.kind == 1) draw_wound_splatter(x, y, shape.size, shape.thickness, shape.count);
    else draw_wound_cut(x, y, shape.size, shape.thickness, shape.count);
}

// Each dot's offset is the sum of samples - 1 random steps divided by samples, which crowds the
// dots around the centre. With spread 12 and 4 samples, three steps add up to at most 36, so a dot
// lies at most 9 px away on either axis. Fewer than 2 samples would give no steps at all, hence
// the early return.
void draw_wound_splatter(int x, int y, int spread, int density, int samples) {
    if (!screen_on() || samples < 2) return;
    const int dots = 64 * density - 1;
    for (int i = 0; i < dots; ++i) {
        int sx = 0, sy = 0;
        for (int k = 0; k < samples - 1; ++k) {
            sx += mark_below(2 * spread + 1) - spread;
            sy += mark_below(2 * spread + 1) - spread;
        }
        int dx = sx / samples, dy = sy / samples;
        Uint32 colour;
        // Below density 5 about eight dots in ten are light bruise shades and the rest blood. From
        // density 5 up all are blood, and the short-circuit then draws no random number for this
        // test.
        if (density < 5 && mark_below(10) < 8) {
            colour = light_mark_colour(mark_below(15));
        } else {
            // The larger of the two offsets counts as the distance, so the blood darkens outwards
            // in squares rather than circles.
            int far = std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy);
            colour = blood_colour(far, mark_below(2));
        }
        mark_dot(x + dx, y + dy, colour);
    }
}

// Walks the cut one pixel a step along its main axis, which is chosen at random as x or y, and
// drifts sideways on the other. The direction on both axes is random too, so a cut can run any way
// from its starting point.
void draw_wound_cut(int x, int y, int length, int width, int strokes) {
    if (!screen_on() || length <= 0) return;
    const bool along_x = mark_below(2) == 0;
    const int major_sign = mark_below(2) == 0 ? -1 : 1;
    const int minor_sign = mark_below(2) == 0 ? -1 : 1;
    // The rate sets the slope, from 0 (straight) to 20 (close to a diagonal). With rate 10 the sum
    // passes 20 at every second step once it is under way, giving one pixel sideways for two
    // along.
    const int rate = mark_below(21);
    const Uint32 speck = map_rgb(60, 0, 0);
    int major = 0, minor = 0, acc = 0;
    for (int step = 0; step < length; ++step) {
        major += major_sign;
        acc += rate;
        if (acc > 20) {
            minor += minor_sign;
            acc -= 20;
        }
        int u = width;
        // The bar narrows towards both ends so that the cut comes to a point: with width 3 it is
        // 0, 1, 2 and then 3 wide, and the last steps mirror this.
        if (step < 4 && step < u) u = step;
        if (length - 1 - step < 4 && length - 1 - step < u) u = length - 1 - step;
        // Further strokes are copies of the same path, each set 7 px to the right and 7 px down
        // from the one before. Their colours and specks are drawn anew.
        for (int s = 0; s < strokes; ++s) {
            int cx = x + 7 * s + (along_x ? major : minor);
            int cy = y + 7 * s + (along_x ? minor : major);
            mark_dot(cx, cy, blood_colour(mark_below(3), mark_below(2)));
            // The bar across the cut.
            for (int k = -u / 2; k <= u - 1 - u / 2; ++k) {
                // The middle dot of the bar was painted just above. For width 3 the bar covers -1
                // to 1, and for width 1 nothing is left but that middle dot.
                if (k == 0) continue;
                mark_dot(along_x ? cx : cx + k, along_x ? cy + k : cy, blood_colour(mark_below(4), mark_below(2)));
            }
            // A dark speck lands up to 5 px ahead or behind along the main axis. It shows only
            // where the inside colour is still there, so it roughens the path ahead without
            // covering blood already drawn.
            int off = mark_below(11) - 5;
            mark_dot(along_x ? cx + off : cx, along_x ? cy : cy + off, speck);
        }
    }
}

// ------------------------------------------------------------ message log

uint32_t message_log_colour(const char* tag) {
    const char* open = tag ? std::strchr(tag, '(') : nullptr;
    if (open == nullptr) return 0;
    const char* close = std::strchr(open, ')');
    // Six digits must fit between the brackets: "(FF0000)" puts them 7 apart and gives 0xFF0000,
    // while "(FF)" gives black. So does a character among the six that is not a hex digit.
    if (close == nullptr || close - open < 7) return 0;
    char digits[7];
    for (int i = 0; i < 6; ++i) {
        const char c = open[i + 1];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return 0;
        digits[i] = c;
    }
    digits[6] = '\0';
    return uint32_t(hex_value(digits));
}

bool message_log_position(const char* tag, int* x, int* y) {
    const char* open = tag ? std::strchr(tag, '{') : nullptr;
    // The closing brace must stand exactly nine places after the opening one. "{01F40064}" then
    // reads as x 500 and y 100.
    if (open == nullptr || std::strlen(open) < 10 || open[9] != '}') return false;
    char part[5] = "";
    std::memcpy(part, open + 1, 4);
    char* end = nullptr;
    long px = std::strtol(part, &end, 16);
    // The number has to use up all four characters, so "01G4" is refused. x and y are written
    // after both halves have passed, so a failed call leaves them untouched.
    if (end != part + 4) return false;
    std::memcpy(part, open + 5, 4);
    long py = std::strtol(part, &end, 16);
    if (end != part + 4) return false;
    if (x) *x = int(px);
    if (y) *y = int(py);
    return true;
}

int message_log_page_first = 0, message_log_page_last = 0, message_log_page_total = 0;

namespace {

struct LogLine {
    char tag[64];
    char text[MESSAGE_BYTES];
};

// The last lines of the log, oldest first, and how many the file held.
struct LogRing {
    LogLine lines[MESSAGE_LOG_RING];
    int count = 0;     // lines kept (at most the ring)
    int total = 0;     // lines in the file
};

// The file is read once from the start, each line going to slot total % MESSAGE_LOG_RING, so newer
// lines overwrite the oldest. If the file cannot be opened the ring passed in stays as it was.
bool read_message_log(LogRing& ring) {
    FILE* f = open_file_ci(character_file("msglog.txt"), "rb");
    if (f == nullptr) return false;
    ring.count = 0;
    ring.total = 0;
    static LogLine all[MESSAGE_LOG_RING];
    char line[1021];
    while (read_data_line(line, sizeof line, f) != nullptr) {
        LogLine& l = all[ring.total % MESSAGE_LOG_RING];
        const char* bar = std::strchr(line, '|');
        if (bar) {
            size_t n = size_t(bar - line);
            // A tag too long for its field is cut to 63 characters; the message still begins right
            // after the bar.
            if (n >= sizeof l.tag) n = sizeof l.tag - 1;
            std::memcpy(l.tag, line, n);
            l.tag[n] = '\0';
            const char* text = bar + 1;
            if (*text == ' ') ++text;
            copy_text(l.text, text);
        } else {
            // A line without a bar is all message. Its empty tag yields black text and no map
            // position.
            l.tag[0] = '\0';
            copy_text(l.text, line);
        }
        ++ring.total;
    }
    std::fclose(f);
    ring.count = ring.total < MESSAGE_LOG_RING ? ring.total : MESSAGE_LOG_RING;
    const int first = ring.total - ring.count;
    // Puts the kept lines in order, oldest first. With 100 lines in the file, 70 are kept and
    // first is 30: lines[0] comes from slot 30 and lines[40] from slot 0, which holds the line
    // after slot 69's.
    for (int i = 0; i < ring.count; ++i) ring.lines[i] = all[(first + i) % MESSAGE_LOG_RING];
    return true;
}

constexpr int LOG_TOP = 28, LOG_BOTTOM = 555;
const Uint32 PARCHMENT_R = 226, PARCHMENT_G = 197, PARCHMENT_B = 153;

// The height a message takes laid out across the page.
int message_height(const LogLine& l, bool developer) {
    // The extra 40 bytes take the position suffix. The text has to be built just as in
    // draw_log_page, or the heights measured here would not match what is drawn.
    char text[MESSAGE_BYTES + 40];
    copy_text(text, l.text);
    int x = 0, y = 0;
    if (developer && message_log_position(l.tag, &x, &y)) {
        char more[40];
        format_text(more, sizeof more, " | BIGXY %d,%d", x, y);
        append_text(text, sizeof text, more);
    }
    add_text_to_word_buffer(true, text);
    int h = draw_tagged_text(10, 0, 770, -1, 0, 0);
    return h + line_height;
}

// The first message shown when `bottom` is the newest one on the page.
int first_shown(const LogRing& ring, int bottom, bool developer) {
    const int page_lines = (CANVAS_H - 10 * line_height) / line_height;
    int used = 0, first = bottom;
    for (int i = bottom; i >= 0; --i) {
        int h = message_height(ring.lines[i], developer);
        // Goes back from the newest message until the height or the message count runs out. A
        // message too tall for the page is still shown alone, since first starts at bottom. For an
        // empty log, with bottom at -1, the result is -1.
        if (used + h > LOG_BOTTOM - LOG_TOP || bottom - i + 1 > page_lines) break;
        used += h;
        first = i;
    }
    return first;
}

void draw_log_page(const LogRing& ring, int bottom, bool developer) {
    const Uint32 parchment = map_rgb(PARCHMENT_R, PARCHMENT_G, PARCHMENT_B);
    draw_window(0, 0, 800, 600, "Message log", WIN_PLAIN_FILL, parchment);
    // An empty log leaves before the page numbers are set, so those keep their earlier values.
    if (ring.count == 0) return;
    const int first = first_shown(ring, bottom, developer);
    int y = LOG_TOP;
    for (int i = first; i <= bottom; ++i) {
        const LogLine& l = ring.lines[i];
        char text[MESSAGE_BYTES + 40];
        copy_text(text, l.text);
        int mx = 0, my = 0;
        if (developer && message_log_position(l.tag, &mx, &my)) {
            char more[40];
            format_text(more, sizeof more, " | BIGXY %d,%d", mx, my);
            append_text(text, sizeof text, more);
        }
        add_text_to_word_buffer(true, text);
        uint32_t c = message_log_colour(l.tag);
        y += draw_tagged_text(10, y, 770, 0, map_rgb(int(c >> 16) & 255, int(c >> 8) & 255, int(c) & 255), 0);
        y += line_height;
    }
    clear_word_buffer();
    char range[64];
    // Turns ring positions into line numbers of the whole log. With 100 lines and 70 kept, base is
    // 30, and ring entries 65 to 69 are shown as "96-100 (of 100)".
    const int base = ring.total - ring.count;
    message_log_page_first = base + first + 1;
    message_log_page_last = base + bottom + 1;
    message_log_page_total = ring.total;
    format_text(range, sizeof range, "%d-%d (of %d)", message_log_page_first, message_log_page_last, ring.total);
    draw_text_at(300, 580, range, map_rgb(87, 87, 87), 0);
}

void log_page_rows() {
    list_init(0, "", 0, 0, 800, 600, LIST_TYPE_PLACED);
    list_add_item_at(10, KEY_UP, 575, "\x18");
    list_add_item_at(30, KEY_DOWN, 575, "\x19");
    list_add_item_at(55, KEY_PGUP, 575, "PgUp");
    list_add_item_at(100, KEY_PGDN, 575, "PgDn");
    list_add_item_at(160, KEY_ESC, 575, "ESC.Exit");
    list_add_item_at(550, KEY_ENTER, 575, "ENTER.Enter a note to log");
}

// The player's note: at least three characters, logged as "-- note".
void write_log_note() {
    const Uint32 parchment = map_rgb(PARCHMENT_R, PARCHMENT_G, PARCHMENT_B);
    fill_canvas_rect(10, 560, 771, 36, parchment);
    draw_sunken_box(10, 578, 780, 15);
    draw_text_at(10, 568, "You can now write a note which will be added to message log.", map_rgb(87, 87, 87), 0);
    text_cursor_x = 15;
    text_cursor_y = 582;
    const char* typed = input_text_line(map_rgb(252, 252, 84), 95);
    // Escape as the first character, or a note such as "ok" that is too short, leaves the log
    // unchanged.
    if (typed[0] == 27 || std::strlen(typed) < 3) return;
    char note[MESSAGE_BYTES];
    format_text(note, sizeof note, "-- %s", typed);
    append_message_log(0, 0, 0, "", note);
}

}  // namespace

void message_log_viewer() {
    static LogRing ring;
    if (!read_message_log(ring)) {
        show_message("!There are no previous messages.");
        return;
    }
    if (!screen_on()) return;
    save_screen_under("message log");
    const bool developer = debug_messages_on != 0;
    // This is -1 when the file exists but holds no lines. The page is then drawn empty, and the
    // key handling below has to cope with that value.
    int bottom = ring.count - 1;
    // The object is declared in the loop head so that it ends with the loop, before the saved
    // screen is put back.
    for (const MapViewHidden hidden;;) {
        draw_log_page(ring, bottom, developer);
        log_page_rows();
        present_screen();
        int row = LIST_Go();
        if (row < 0 || row >= list_header.count) {
            if (window_close_requested()) break;
            continue;
        }
        const int code = list_items[row].code;
        if (code == KEY_ESC) break;
        const int page = (CANVAS_H - 10 * line_height) / line_height;
        switch (code) {
        case KEY_UP:
            // Scrolling up stops once the oldest kept message is on the page, so the view does not
            // shrink to a few lines at the top.
            if (bottom >= 0 && first_shown(ring, bottom, developer) > 0) --bottom;
            break;
        case KEY_DOWN:
            if (bottom < ring.count - 1) ++bottom;
            break;
        case KEY_PGUP:
            // Goes one message at a time and repeats the test of the up key, so a page jump stops
            // at the same limit.
            for (int i = 0; i < page && bottom >= 0 && first_shown(ring, bottom, developer) > 0; ++i) --bottom;
            break;
        case KEY_PGDN:
            bottom += page;
            if (bottom > ring.count - 1) bottom = ring.count - 1;
            break;
        case KEY_ENTER:
            write_log_note();
            // The log is read again so that the new note shows. The view moves to the newest
            // message even when no note was written.
            read_message_log(ring);
            bottom = ring.count - 1;
            break;
        default: break;
        }
    }
    clear_word_buffer();
    // The screen was saved under this name after the early returns, and each break from the loop
    // comes through here, so saving, restoring and freeing stay paired.
    restore_screen_under("message log");
    free_screen_under("message log");
}
