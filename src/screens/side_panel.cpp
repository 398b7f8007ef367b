// The side panel beside the map, the status line, the calendar box and the
// titles of the information screens.
#include "screens/side_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "body/body_services.h"
#include "creatures/movement_commands.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "screens/map_panel.h"
#include "maps/terrain_types.h"
#include "objects/item_commands.h"
#include "objects/object_store.h"
#include "game/clock.h"
#include "game/turn_state.h"
#include "base/config.h"
#include "game/player.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "base/files.h"
#include "ui/font.h"
#include "ui/gfx.h"
#include "ui/kept_picture.h"
#include "ui/message_line.h"
#include "base/platform.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "game/player_words.h"
#include "game/spend_time.h"

// Draws the panel beside the map: stat labels and bars, needs, wielded items, command and repeat
// lines, the movement box, the name bar and the season box. draw_side_panel lays the background,
// frames and labels, and draw_stat_label records there where each stat's value belongs;
// refresh_status_panel then reads the player's state and fills in the values, so the labels have
// to come first. Groups of fields are kept with the values they show and are drawn again when
// those or their pixels change. The movement box is painted on compass_surface through
// compass_renderer and then laid on the canvas.
int stat_slot_x[STAT_SLOTS];
int stat_slot_y[STAT_SLOTS];
// Game second of the latest sound from each of the eight directions, 0 for none. mark_sound_clue
// sets an entry, and movement_box_inputs_now clears it once the clue is 21 seconds old.
int32_t sound_clue_time[8];
// Owned here: load_portrait frees the old surface before it loads another. Null means no portrait,
// and the movement box then leaves out the frame as well.
SDL_Surface* portrait_picture = nullptr;
// redraw_game_screen tests it: 33 stops after the map panel, 22 draws the side panel but blacks
// out the map view.
int32_t game_view_mode = 0;
char command_line_text[100] = "";

namespace {

// How many portraits were loaded: a portrait loaded anew at the same
// address is still another picture.
int portrait_loads = 0;

struct Rgb {
    int r, g, b;
};
constexpr Rgb GREY{171, 171, 171}, KHAKI{252, 252, 84}, PALE_KHAKI{240, 230, 140},
    STEEL{176, 196, 222}, PARCHMENT{226, 197, 153}, DARK_GREY{87, 87, 87}, WHITE{255, 255, 255},
    PENALTY_RED{255, 87, 87};

Uint32 px(Rgb c) { return map_rgb(c.r, c.g, c.b); }
Uint32 px(SDL_Color c) { return map_rgb(c.r, c.g, c.b); }
// Colour words of the renderers: red in the low byte.
Uint32 word(SDL_Color c) { return Uint32(c.r) | (Uint32(c.g) << 8) | (Uint32(c.b) << 16); }
SDL_Color sdl(Rgb c) { return SDL_Color{Uint8(c.r), Uint8(c.g), Uint8(c.b), 255}; }

void panel_text_at(int x, int y, const char* text, Rgb colour, int outline) {
    draw_text_at(x, y, text, px(colour), outline);
}

int text_len(const char* text) { return int(std::strlen(text)); }

// Cuts a text to `keep` characters plus ".." when it is `limit` or longer.
void cut_text(char* text, int cap, int limit, int keep) {
    // The dots and the terminator need three bytes after the kept characters, so a buffer too
    // small for them leaves the text uncut. With limit 30 and keep 28, a text of 40 characters
    // becomes 28 characters and "..", 30 in all.
    if (text_len(text) >= limit && keep + 3 <= cap) {
        text[keep] = 0;
        append_text(text, size_t(cap), "..");
    }
}

void capitalise_first(char* text) {
    // The cast to unsigned char keeps accented Latin-1 letters, which lie above 127, from reaching
    // latin1_upper as negative numbers. An empty text stays as it is.
    if (text[0]) text[0] = char(latin1_upper(static_cast<unsigned char>(text[0])));
}

// The comparison is exact and minds the case: any other setting gives miles in the movement box.
bool metric_units() { return std::strcmp(ini_get_string("UNITS", ""), "METRIC") == 0; }

// ----------------------------------------------------- the movement box

// Draws one text field of the movement box: a black field 15 high with
// dark edges, the text 3 px in.
void box_field(int x, int y, int w, const char* text, SDL_Color colour) {
    note_panel_surfaces_drawn();
    SDL_Renderer* r = compass_renderer;
    // Without blending the field replaces what lay there, so an old word cannot show through the
    // new one.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_Rect field{x, y, w, 15};
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderFillRect(r, &field);
    SDL_SetRenderDrawColor(r, 32, 32, 32, 255);
    SDL_RenderDrawLine(r, x, y, x + w - 1, y);
    SDL_RenderDrawLine(r, x, y, x, y + 14);
    // The lower and right edges come in a second, bluish tone and are drawn last, so they own the
    // corners they share with the first two. For a field at x 5 and 114 wide the right edge is at
    // x 118.
    SDL_SetRenderDrawColor(r, 48, 64, 80, 255);
    SDL_RenderDrawLine(r, x, y + 14, x + w - 1, y + 14);
    SDL_RenderDrawLine(r, x + w - 1, y, x + w - 1, y + 14);
    render_text_at(r, x + 3, y + 3, text, word(colour), 0);
}

// Where an arrow of a direction goes in the box and its angle.
struct ArrowPlace {
    int x, y;
    double angle;
};
// Direction 0 is east and the numbers go on counter-clockwise by 45 degrees. The picture itself
// points up, and SDL turns clockwise, so east needs 90 and north 0. The places form a ring 40
// pixels around the portrait's middle: east gives x 62 - 16 + 40 = 86 and y 80 - 24 + 0 = 56 for
// the corner of the 32 by 32 arrow.
ArrowPlace arrow_place(int direction) {
    static const int dx[8] = {40, 40, 0, -40, -40, -40, 0, 40};
    static const int dy[8] = {0, -40, -40, -40, 0, 40, 40, 40};
    static const double angle[8] = {90, 45, 0, -45, -90, -135, 180, 135};
    // The second modulo brings negative directions into 0 to 7 as well: -1 becomes 7.
    int d = ((direction % 8) + 8) % 8;
    return ArrowPlace{62 - 16 + dx[d], 80 - 24 + dy[d], angle[d]};
}

// The arrow pictures, kept as surfaces; a texture for the box's renderer
// is made from them at each drawing.
SDL_Surface* arrow_picture(int which) {
    static bool tried[2] = {false, false};
    static SDL_Surface* pictures[2] = {nullptr, nullptr};
    static const char* const paths[2] = {"truetile/gui-arrow.png", "truetile/gui-sndclue.png"};
    if (!tried[which]) {
        // Set before loading, so a missing or unreadable picture is tried once and not searched
        // for at each drawing.
        tried[which] = true;
        SDL_Surface* s = load_picture(paths[which]);
        if (s) {
            SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            // The top left pixel gives the colour that counts as transparent. The conversion
            // before it makes each pixel one 32-bit word, which this cast relies on. If the
            // conversion fails, the arrow is kept as null and draw_arrow leaves it out.
            if (c) SDL_SetColorKey(c, SDL_TRUE, static_cast<Uint32*>(c->pixels)[0]);
            s = c;
        }
        pictures[which] = s;
    }
    return pictures[which];
}

// A clue arrow laid on the box by its renderer: where, with what alpha,
// what lay there before and what the blending left. The same arrow laid
// with the same alpha over the same pixels leaves the same pixels: those
// are written back instead of blended anew (a clue fades by a few steps,
// the same for every clue, and the box under it seldom changes).
struct LaidArrow {
    int direction = 0, alpha = 0;
    bool blended = false;
    const SDL_Surface* picture = nullptr;
    SDL_Rect at{};
    std::vector<Uint32> under, over;
};
// Limit for each of the two arrow pictures. A fading clue passes through 17 alphas (255, then 205
// down to 55 in tens), so 48 entries hold nearly three whole fades over an unchanged box.
constexpr size_t LAID_ARROWS_KEPT = 48;
std::vector<LaidArrow> laid_arrows[2];
size_t laid_arrow_next[2] = {0, 0};  // the one to replace when full

void forget_laid_arrows() {
    for (std::vector<LaidArrow>& v : laid_arrows) v.clear();
    // The lists fill from the front again, so the first entry will be the oldest one when they are
    // full.
    laid_arrow_next[0] = laid_arrow_next[1] = 0;
}

// The box's pixels in `at` (inside the box), row after row.
void read_box_pixels(const SDL_Rect& at, std::vector<Uint32>& out) {
    // `at` must lie wholly inside the box, and the box must have four bytes to a pixel; draw_arrow
    // checks both first. Rows are copied one at a time because the surface's pitch may be wider
    // than its pixels, while the vector holds them without gaps.
    out.resize(size_t(at.w) * size_t(at.h));
    for (int y = 0; y < at.h; ++y)
        std::memcpy(out.data() + size_t(y) * size_t(at.w),
                    static_cast<const uint8_t*>(compass_surface->pixels) + size_t(at.y + y) * size_t(compass_surface->pitch) +
                        size_t(at.x) * 4,
                    size_t(at.w) * 4);
}

// The counterpart of read_box_pixels: `from` must hold exactly the pixels read for a rectangle of
// the same size. It writes straight to the surface, so the renderer's queued drawing has to be
// flushed before.
void write_box_pixels(const SDL_Rect& at, const std::vector<Uint32>& from) {
    note_panel_surfaces_drawn();
    for (int y = 0; y < at.h; ++y)
        std::memcpy(static_cast<uint8_t*>(compass_surface->pixels) + size_t(at.y + y) * size_t(compass_surface->pitch) +
                        size_t(at.x) * 4,
                    from.data() + size_t(y) * size_t(at.w), size_t(at.w) * 4);
}

// An arrow turned to a direction, made once: laid with an alpha, the turned
// copy lays the pixels the renderer lays when it turns the picture at each
// drawing (it turns it the same way, with the scaling it had then), at a
// small part of the cost. Cut to the pixels that show, with the place of
// its corner against the arrow's own. An arrow pointing up is not turned.
struct TurnedArrow {
    // Null after a try means that turning failed or left no visible pixel; draw_arrow then lets
    // the renderer turn the picture itself.
    SDL_Surface* picture = nullptr;
    int dx = 0, dy = 0;
    std::string scaling;  // the scale quality it was turned with
    bool tried = false;
};
// By arrow picture, then by direction already wrapped to 0 to 7.
TurnedArrow turned_arrows[2][8];

std::string scale_quality_now() {
    // SDL returns null when the hint was not set; that becomes an empty text, so it can be
    // compared like a value.
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY);
    return hint ? hint : "";
}

// The smallest rectangle of a surface's pixels with any alpha.
SDL_Rect shown_part(const SDL_Surface* s) {
    // The bounds start inside out, so the first visible pixel sets all four. If x1 is still -1 at
    // the end, nothing was visible and the rectangle is empty. Visible pixels from x 18 to 45 give
    // x 18 and width 28. The rows are read as 32-bit words, so the surface must have that depth.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & s->format->Amask) == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The picture turned on a clear surface of its own by a renderer of its
// own, copied with no blending (its alpha as it comes), and cut.
SDL_Surface* turn_arrow(SDL_Surface* picture, const SDL_Rect& src, double angle, int* dx, int* dy) {
    // A square of 32 turned by 45 degrees is about 45.3 across and reaches nearly 7 pixels past
    // each side. The margin of 16 holds that, so no corner is cut off.
    constexpr int SIDE = 64, MARGIN = 16;
    SDL_Surface* work = SDL_CreateRGBSurfaceWithFormat(0, SIDE, SIDE, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!work) return nullptr;
    SDL_FillRect(work, nullptr, 0);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(work);
    SDL_Texture* t = r ? SDL_CreateTextureFromSurface(r, picture) : nullptr;
    bool turned = false;
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        const SDL_Rect dst{MARGIN, MARGIN, 32, 32};
        // SDL may queue the copy; the flush makes sure the pixels are on the work surface before
        // shown_part reads them. An error in either call counts as not turned.
        turned = SDL_RenderCopyEx(r, t, &src, &dst, angle, nullptr, SDL_FLIP_NONE) == 0 && SDL_RenderFlush(r) == 0;
        SDL_DestroyTexture(t);
    }
    // The order matters: the texture belongs to the renderer and the renderer draws on `work`, so
    // they go in that order and the surface last.
    if (r) SDL_DestroyRenderer(r);
    SDL_Surface* cut = nullptr;
    const SDL_Rect part = shown_part(work);
    // The offsets are written just in this case and otherwise keep the caller's values. They tell
    // how far the cut corner lies from the unturned one: a part starting at x 10 gives 10 - 16 =
    // -6.
    if (turned && part.w > 0) {
        cut = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, SDL_PIXELFORMAT_ARGB8888);
        // A surface with alpha blends by default. Copied that way onto the clear cut surface,
        // half-transparent pixels would come out changed.
        SDL_SetSurfaceBlendMode(work, SDL_BLENDMODE_NONE);
        if (cut && SDL_BlitSurface(work, &part, cut, nullptr) != 0) {
            SDL_FreeSurface(cut);
            cut = nullptr;
        }
        *dx = part.x - MARGIN;
        *dy = part.y - MARGIN;
    }
    SDL_FreeSurface(work);
    if (!cut) SDL_ClearError();  // drawn the long way instead
    return cut;
}

const TurnedArrow& turned_arrow(int which, int direction, SDL_Surface* picture, const SDL_Rect& src,
                                double angle) {
    TurnedArrow& t = turned_arrows[which][direction];
    const std::string scaling = scale_quality_now();
    // Neither the picture nor `src` is compared, because arrow_picture gives the same surface for
    // `which` at every call. What can change is the scaling hint, and then the copy is made anew.
    if (t.tried && t.scaling == scaling) return t;
    // Laid arrows are matched by the address of their picture too, and the surface freed below
    // could leave its address to the new one. They have to go before that can happen.
    forget_laid_arrows();  // what they laid was turned otherwise
    if (t.picture) SDL_FreeSurface(t.picture);
    t = TurnedArrow{};
    // Set whatever turn_arrow returns, so a failure is not repeated at every drawing while the
    // scaling stays the same.
    t.tried = true;
    t.scaling = scaling;
    t.picture = turn_arrow(picture, src, angle, &t.dx, &t.dy);
    return t;
}

// A failed copy is left out; its error text stays with the renderer.
void draw_arrow(int which, int direction, int alpha, bool blended) {
    // Lays one arrow in one of two ways: write back pixels kept from an equal earlier drawing, or
    // blend through the renderer and keep the result for next time. `which` is 0 for the facing
    // arrow and 1 for a sound clue.
    note_panel_surfaces_drawn();
    SDL_Surface* s = arrow_picture(which);
    if (!s) return;
    const ArrowPlace p = arrow_place(direction);
    const SDL_Rect src{0, 0, std::min(32, s->w), std::min(32, s->h)};
    // An arrow that is not `blended` ignores its alpha and is laid at full strength.
    const Uint8 a = Uint8(std::clamp(blended ? alpha : 255, 0, 255));
    const TurnedArrow* turned =
        p.angle != 0 ? &turned_arrow(which, ((direction % 8) + 8) % 8, s, src, p.angle) : nullptr;
    // Falls back to the plain picture for north, which has angle 0, and when no turned copy could
    // be made. The choices of place and copy call below test `from` for this.
    SDL_Surface* from = turned && turned->picture ? turned->picture : s;
    const SDL_Rect dst = from == s ? SDL_Rect{p.x, p.y, 32, 32}
                                   : SDL_Rect{p.x + turned->dx, p.y + turned->dy, from->w, from->h};
    // What the arrow may change: its place on the box. Laid there before
    // with this alpha over these pixels, it is written back as it was.
    const SDL_Rect box{0, 0, compass_surface->w, compass_surface->h};
    SDL_Rect at{};
    // The pixels can be kept if the box has four bytes to a pixel, the arrow lies at least partly
    // inside it, and everything queued has reached the surface. Without the flush, `under` would
    // be read before the face or an earlier arrow was painted. If one condition fails, the arrow
    // is still drawn but not remembered.
    const bool kept = compass_surface->format->BytesPerPixel == 4 && SDL_IntersectRect(&dst, &box, &at) &&
                      SDL_RenderFlush(compass_renderer) == 0;
    // Static so that its memory is used again from call to call; its contents are read anew before
    // each comparison.
    static std::vector<Uint32> under;
    if (kept) {
        read_box_pixels(at, under);
        for (const LaidArrow& l : laid_arrows[which]) {
            // All parts of the key must agree, down to the pixels underneath. That is what makes
            // arrows that overlap come out right: the second one is matched against a box that
            // already holds the first.
            if (l.direction != direction || l.alpha != a || l.blended != blended || l.picture != from ||
                !SDL_RectEquals(&l.at, &at) || l.under != under)
                continue;
            write_box_pixels(at, l.over);
            return;
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(compass_renderer, from);
    if (!t) return;
    // Always blended: the key colour of the picture is transparent only so.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(t, a);
    const bool drawn = from == s ? SDL_RenderCopyEx(compass_renderer, t, &src, &dst, p.angle, nullptr, SDL_FLIP_NONE) == 0
                                 : SDL_RenderCopy(compass_renderer, t, nullptr, &dst) == 0;
    SDL_DestroyTexture(t);
    // The flush brings the blended arrow onto the surface, so that the read into `over` at the end
    // sees it. A failed drawing is not kept, or it would be written back from then on.
    if (!kept || !drawn || SDL_RenderFlush(compass_renderer) != 0) return;
    std::vector<LaidArrow>& v = laid_arrows[which];
    size_t& next = laid_arrow_next[which];
    LaidArrow* kept_as = nullptr;
    if (v.size() < LAID_ARROWS_KEPT) {
        kept_as = &v.emplace_back();
    } else {
        kept_as = &v[next];
        // When the list is full the oldest entry is overwritten and the place moves on in a
        // circle: after 47 comes 0.
        next = (next + 1) % LAID_ARROWS_KEPT;
    }
    LaidArrow& l = *kept_as;
    l.direction = direction;
    l.alpha = a;
    l.blended = blended;
    l.picture = from;
    l.at = at;
    l.under = under;
    read_box_pixels(at, l.over);
}

// In the direction order of arrow_place, starting with east. The leading blanks centre the words
// in their field.
const char* const facing_words[8] = {"     EAST", "  NORTH-EAST", "     NORTH", "  NORTH-WEST",
                                     "     WEST", "  SOUTH-WEST", "     SOUTH", "  SOUTH-EAST"};

}  // namespace

// ------------------------------------------------------ words and numbers

int64_t game_seconds() { return int64_t(Plr.total_minutes) * 60 + clock_seconds; }

// Takes the penalty as a positive number of percent: 15 gives "-15%", 0 gives "None". `is_none`
// may be null; draw_penalty_text uses it to choose the colour.
const char* penalty_text(int value, char* out, int cap, bool* is_none) {
    if (value != 0) format_text(out, size_t(cap), "-%d%%", value);
    else copy_text(out, size_t(cap), "None");
    if (is_none) *is_none = value == 0;
    return out;
}

int carrying_penalty() { return cre_carry_penalty(-1); }

int stat_bar_width(int value, int maximum) {
    if (value <= 0 || maximum <= 0) return 0;
    // For large maxima, less than a twentieth shows no bar: with 2000, the value 99 gives 0 while
    // 100 gives 4.
    if (maximum > 1000 && value < maximum / 20) return 0;
    int w = int(std::ceil(48.0 / maximum * value));
    // The extra pixel makes small values visible, and 47 is the cap. With a maximum of 100, the
    // value 1 gives 0.48, rounded up to 1, so 2 pixels; 10 gives 4.8, so 5 + 1 = 6; from 94 on the
    // bar is full.
    return std::min(w + 1, 47);
}

const char* vigour_word(int x) {
    if (x < 500) return "Vigorous";
    // The tests from here on run from the highest limit down, so the first that fits decides: 1650
    // fails 2000 and 1800 and is "Weary". What is left at the end is 500 to 999.
    if (x >= 2000) return "Ready to drop";
    if (x >= 1800) return "Extremely tired";
    if (x >= 1600) return "Weary";
    if (x >= 1300) return "Tired";
    if (x >= 1000) return "A bit tired";
    return "Lively";
}

int hunger_percent(uint32_t energy_reserve, int stomach) {
    // The floor of 500 also keeps the division below from meeting a zero reserve. A small reserve
    // sharpens hunger up to 1.5 times, a large one dulls it.
    double e = std::max<double>(500.0, double(energy_reserve));
    double g = std::min(1.5, 1600.0 / e);
    // Reserve 1600 and stomach 155 give g = 1 and t = 100; 30 of that is free, so 70 / 225 is 31.1
    // percent, shown as 32. A full stomach of 255 gives 0, while an empty one with reserve 500
    // reaches the cap of 255 and so 100 percent.
    int t = std::min(255, int(std::ceil(g * (255 - std::clamp(stomach, 0, 255)))));
    int over = t > 30 ? t - 30 : 0;
    return std::min(100, int(std::ceil(over / 225.0 * 100.0)));
}

int thirst_percent(int thirst) {
    // Thirst up to 150 shows as nothing and 3000 fills the bar: 1575 leaves 1425 of 2850, which is
    // 50 percent.
    int over = std::max(0, thirst - 150);
    return std::min(100, int(std::ceil(over / 2850.0 * 100.0)));
}

SDL_Color hunger_colour(uint32_t energy_reserve) {
    // Goes from red at reserve 0 to green from 2550 on; 1000 gives red 155 and green 100. The
    // minimum is taken while the number is still unsigned, so a huge reserve cannot turn negative
    // in the cast.
    int r = std::clamp(255 - int(std::min<uint32_t>(energy_reserve / 10, 255)), 0, 255);
    return SDL_Color{Uint8(r), Uint8(255 - r), 0, 255};
}

SDL_Color thirst_colour(int thirst) {
    // Goes from green to red as thirst grows, one step for every 18: 900 gives red 50 and green
    // 205.
    int d = std::clamp(thirst / 18, 0, 254);
    return SDL_Color{Uint8(d), Uint8(255 - d), 0, 255};
}

// Later tests override earlier ones: body state, then travel mode, then hiding. The leading blanks
// centre the word in the movement box. This is more than a lookup, since it ends the player's
// running while hiding.
const char* movement_mode_word(SDL_Color* colour) {
    const char* w = "   Walking";
    SDL_Color c = sdl(GREY);
    switch (Plr.body_state) {
    case 0:
        if (Plr.running) {
            w = "   Running";
            c = SDL_Color{100, 255, 255, 255};
        }
        break;
    case 1:
        w = Plr.sleeping ? "   Sleeping" : "   Fallen";
        c = sdl(PENALTY_RED);
        break;
    case 3:
    case 4:
        w = "   Fainted";
        c = sdl(DARK_GREY);
        break;
    default: break;
    }
    switch (Plr.travel_mode) {
    // Changes the word alone; the colour stays the one chosen from the body state, so a fallen
    // swimmer is shown in the penalty red.
    case 2: w = "   Swimming"; break;
    case 3: w = "  Watercraft"; c = SDL_Color{100, 149, 237, 255}; break;
    case 4: w = movement_mode_text(); c = SDL_Color{100, 149, 237, 255}; break;
    case 7: w = "   Skiing"; c = sdl(WHITE); break;
    case 9: w = "   Hauling"; c = sdl(WHITE); break;
    default: break;
    }
    // Travel modes 2 and 3 keep their own word even while hiding.
    if (Plr.hiding && Plr.travel_mode != 2 && Plr.travel_mode != 3) {
        w = "   Hiding";
        c = SDL_Color{84, 252, 84, 255};
        Plr.running = 0;
    }
    if (colour) *colour = c;
    return w;
}

// The wording for the status line, without padding, and with a word of its own for body state 3.
// Hiding overrides modes 9, 4 and 7, and the tests for modes 3 and 2 stand last so that they win
// over hiding. Like movement_mode_word it clears running while hiding.
const char* status_word(SDL_Color* colour) {
    const char* w = "Walking";
    SDL_Color c = sdl(GREY);
    switch (Plr.body_state) {
    case 0:
        if (Plr.running) {
            w = "Running";
            c = SDL_Color{100, 255, 255, 255};
        }
        break;
    case 1:
        w = Plr.sleeping == 1 ? "Sleeping" : "Fallen";
        c = sdl(PENALTY_RED);
        break;
    case 3: w = "Shocked"; c = SDL_Color{168, 0, 0, 255}; break;
    case 4: w = "Fainted"; c = sdl(DARK_GREY); break;
    default: break;
    }
    if (Plr.travel_mode == 9) {
        w = "Hauling";
        c = sdl(WHITE);
    } else if (Plr.travel_mode == 4) {
        w = movement_mode_text();
        c = SDL_Color{100, 149, 237, 255};
    } else if (Plr.travel_mode == 7) {
        w = "Skiing";
        c = sdl(WHITE);
    }
    if (Plr.hiding) {
        w = "Hiding";
        c = SDL_Color{84, 252, 84, 255};
        Plr.running = 0;
    }
    if (Plr.travel_mode == 3) {
        w = "Watercraft";
        c = SDL_Color{100, 149, 237, 255};
    }
    if (Plr.travel_mode == 2) w = "Swimming";
    if (colour) *colour = c;
    return w;
}

int shown_speed(int speed_tenths, bool metric) {
    // Tenths are dropped before the conversion, and miles are rounded up: 57 gives 5 km/h, or 3.1
    // miles shown as 4.
    int s = speed_tenths / 10;
    return metric ? s : int(std::ceil(s * 0.62137));
}

int speed_colour_percent(int speed_tenths, int speed_attribute) {
    int top = 2 * int(std::ceil(5.0 * speed_attribute));
    if (top <= 0) return 0;  // no speed attribute: shown as slowest
    // The share of the top speed is turned round, so a higher speed gives a lower number.
    // Attribute 12 gives a top of 120 tenths, and a speed of 60 is then 50 percent. Speeds above
    // the top are held at 0.
    int q = int(std::ceil(double(speed_tenths) / top * 100.0));
    return std::clamp(100 - q, 0, 100);
}

void hand_row_text(const char* name, bool shield, int hand, uint8_t* stance, char* out, int cap) {
    copy_text(out, size_t(cap), name ? name : "");
    if (!shield) {
        cut_text(out, cap, 30, 28);
        return;
    }
    // A shield's name is cut shorter than other names to leave room for the stance words after it.
    cut_text(out, cap, 25, 23);
    if (!stance) return;
    // Bits 2, 4 and 8 each add a word, and bit 1 records that at least one was shown. Stance 10 in
    // hand 1 reads " -- CENTER -- RIGHT" and becomes 11. draw_wielded_panel clears bit 1 before it
    // goes through the hands.
    if (*stance & 2) {
        append_text(out, size_t(cap), " -- CENTER");
        *stance |= 1;
    }
    if (*stance & 4) {
        append_text(out, size_t(cap), " -- HIGH");
        *stance |= 1;
    }
    if (*stance & 8) {
        append_text(out, size_t(cap), hand == 1 ? " -- RIGHT" : " -- LEFT");
        *stance |= 1;
    }
}

int sound_clue_alpha(int64_t age) {
    // Full strength for the first five seconds, then ten less for each second: age 5 gives 205,
    // age 20 gives 55, and from 21 on -1 tells the caller to drop the clue.
    if (age >= 21) return -1;
    if (age < 5) return 255;
    return int(255 - 10 * age);
}

// The one `cap` holds for all three buffers, so each must have at least that many bytes.
void season_box_lines(char* season, char* date, char* time_name, int cap) {
    SeasonRecord rec{};
    season_of_date(Plr.day, Plr.month, rec);
    copy_text(season, size_t(cap), rec.name);
    capitalise_first(season);
    copy_text(date, size_t(cap), date_phrase(Plr.day, Plr.month));
    capitalise_first(date);
    time_of_day_name(Plr.hour, time_name, size_t(cap));
    capitalise_first(time_name);
}

// ------------------------------------------------------------ the panel

void draw_stat_label(int column, int row, const char* label, const char* value, Uint32 colour,
                     int slot) {
    // Columns and rows count from 1, with 9 pixels to a column and 11.75 to a row. Column 58 and
    // row 4 give x 513 and y 35.
    const int x = 9 * (column - 1);
    const int y = int(11.75 * (row - 1));
    if (label && label[0]) draw_text_at(x, y, label, colour, 1);
    // Rounds the value line up to the row grid, since y lost its fraction above. Row 6 has y 58:
    // 70 / 11.75 is 5.96, so 6 rows, 70.5, and thus 71, and the box starts at 68.
    const int grid_y = int(std::ceil(std::ceil((y + 12) / 11.75) * 11.75));
    draw_sunken_box(x, grid_y - 3, 50, 14);
    if (value && value[0]) panel_text_at(x + 52, y + 12, value, KHAKI, 1);
    // Remembers where the value goes for the drawings that fill it in later. A slot out of range
    // still gets its label and box, but no place.
    if (slot >= 0 && slot < STAT_SLOTS) {
        stat_slot_x[slot] = x;
        stat_slot_y[slot] = y + 12;
    }
}

void draw_stat_text(int x, int y, const char* text, Uint32 colour) {
    // The field is blacked out first, so a shorter text leaves nothing of a longer one, and a null
    // or empty text simply clears it.
    fill_canvas_rect(x + 1, y, 48, 9, map_rgb(0, 0, 0));
    if (!text || !text[0]) return;
    // Centred at 8 pixels a character: "-15%" takes 32 of 50 and starts 9 pixels in.
    draw_text_at(x + (50 - 8 * text_len(text)) / 2, y, text, colour, 0);
}

void draw_stat_bar(int x, int y, int value, int maximum) {
    fill_canvas_rect(x + 1, y, 48, 9, map_rgb(0, 0, 0));
    int w = stat_bar_width(value, maximum);
    if (w > 0) fill_canvas_rect(x + 1, y, w, 9, map_rgb(168, 0, 0));
}

namespace {
void draw_penalty_text(int slot, int value) {
    char text[32];
    bool none = false;
    penalty_text(value, text, sizeof text, &none);
    draw_stat_text(stat_slot_x[slot], stat_slot_y[slot], text, none ? px(KHAKI) : px(PENALTY_RED));
}

// The panel's fields are drawn again at every step of a long task, and most
// steps change none of them. Each group of fields is kept with the values it
// shows: while they and its pixels stay, it is not drawn again. What the
// drawing would leave in the font's and the bars' settings is left all the
// same.
struct FieldsDrawn {
    bool bars = false;  // the group draws percentage bars, which use up their settings
    Uint32 text_colour = 0;
    int cursor_x = 0, cursor_y = 0;
    Uint32 bar_colour_value = 0;
    // Called after a real drawing, to note the settings it left behind.
    void take() {
        text_colour = ::text_colour;
        cursor_x = text_cursor_x;
        cursor_y = text_cursor_y;
        bar_colour_value = ::bar_colour_value;
    }
    // Called when the drawing was skipped, so that whatever is drawn next finds the same text
    // colour, cursor and bar settings as after a real drawing.
    void lay() const {
        ::text_colour = text_colour;
        text_cursor_x = cursor_x;
        text_cursor_y = cursor_y;
        if (!bars) return;
        ::bar_colour_value = bar_colour_value;
        bar_colour_mode = 0;
        bar_marker = 0;
    }
};

// What every group's drawing reads besides its values.
struct FieldsSetting {
    // The slots are compared because the fields are drawn at them: a new layout of the labels has
    // to bring a new drawing.
    int slot_x[STAT_SLOTS] = {}, slot_y[STAT_SLOTS] = {};
    Uint32 outline = 0;
    int line = 0, bar_marker = 0;
    bool new_layout = false;
    bool operator==(const FieldsSetting&) const = default;
};

FieldsSetting fields_setting_now() {
    FieldsSetting f;
    std::copy(stat_slot_x, stat_slot_x + STAT_SLOTS, f.slot_x);
    std::copy(stat_slot_y, stat_slot_y + STAT_SLOTS, f.slot_y);
    f.outline = outline_colour;
    f.line = line_height;
    f.bar_marker = bar_marker;
    f.new_layout = side_panel_new_layout;
    return f;
}

template <typename Fields, typename Drawing>
void draw_kept(KeptCanvasDrawing<Fields>& kept, FieldsDrawn& end, const Fields& fields, Drawing&& drawing,
               const SDL_Rect* covered = nullptr) {
    // `drawing` must take what it shows from `fields`. A value read from elsewhere could change
    // without the group being drawn again.
    if (kept.draw(canvas, fields, drawing, covered)) end.take();
    else end.lay();
}

struct PenaltyFields {
    FieldsSetting setting;
    // The defaulted comparison looks at the whole arrays, bytes behind the terminator included.
    // That is why the texts start out filled with zeros: leftovers there would count as a change.
    char carried[40] = "", unit[16] = "";
    int carrying = 0, fatigue = 0, injury = 0, blood_loss = 0, blood_top = 0, total = 0;
    bool operator==(const PenaltyFields&) const = default;
};
KeptCanvasDrawing<PenaltyFields> penalty_bars_kept;
FieldsDrawn penalty_bars_end;

struct StarvationFields {
    FieldsSetting setting;
    int starvation = 0;
    bool operator==(const StarvationFields&) const = default;
};
KeptCanvasDrawing<StarvationFields> starvation_kept;
FieldsDrawn starvation_end;

struct StatusFields {
    FieldsSetting setting;
    char text[64] = "";
    Uint32 colour = 0;
    bool operator==(const StatusFields&) const = default;
};
KeptCanvasDrawing<StatusFields> status_kept;
FieldsDrawn status_end;

struct NeedsFields {
    FieldsSetting setting;
    Uint32 hunger_colour = 0, thirst_colour = 0, warmth_colour = 0;
    int hunger = 0, thirst = 0;
    char nutrition[64] = "", warmth[300] = "", vigour[32] = "";
    bool operator==(const NeedsFields&) const = default;
};
KeptCanvasDrawing<NeedsFields> needs_kept;
// Sets `bars`, because this group alone draws percentage bars, so a skipped drawing must also
// leave the bar mode and marker used up.
FieldsDrawn needs_end{true};

// The status word in its field, which the movement box laid after it
// covers (`box`, when the box is laid): while the word stays, the field's
// pixels under the box are not asked for. Drawn again at every refresh,
// the field would only be laid over by the box again.
void draw_status_field(const SDL_Rect* box) {
    StatusFields f;
    f.setting = fields_setting_now();
    SDL_Color colour;
    const char* w = status_word(&colour);
    format_text(f.text, sizeof f.text, "   %s", w);
    f.colour = px(colour);
    draw_kept(
        status_kept, status_end, f,
        [&] {
            draw_sunken_box(670, 155, 115, 13);
            draw_text_at(673, 158, f.text, f.colour, 0);
        },
        box);
}
}  // namespace

void draw_penalty_bars() {
    PenaltyFields f;
    f.setting = fields_setting_now();
    copy_text(f.carried, sizeof f.carried, weight_text(18, Plr.carried_load));
    copy_text(f.unit, sizeof f.unit, weight_text(4, 0));
    f.carrying = carrying_penalty();
    // Rounded up, so the slightest fatigue shows: 0.2 gives a bar of 2 pixels and "-1%".
    f.fatigue = int(std::ceil(Plr.fatigue));
    f.injury = Plr.wound_total;
    f.blood_loss = Plr.blood_loss;
    // The blood loss bar is measured against four times the strength. Strength 15 gives 60, and a
    // loss of 7 is then 5.6, rounded up to 6, so 7 pixels. A maximum of 0 leaves the bar empty.
    f.blood_top = 4 * Plr.str;
    for (int kind = 1; kind <= 4; ++kind) f.total += cre_penalty(-1, kind);
    draw_kept(penalty_bars_kept, penalty_bars_end, f, [&] {
        draw_stat_text(stat_slot_x[0], stat_slot_y[0], f.carried, px(KHAKI));
        fill_canvas_rect(565, 45, 26, 11, px(DARK_GREY));
        panel_text_at(568, 47, f.unit, KHAKI, 1);
        draw_penalty_text(1, f.carrying);
        draw_stat_bar(stat_slot_x[2], stat_slot_y[2], f.fatigue, 100);
        draw_penalty_text(3, f.fatigue);
        draw_stat_bar(stat_slot_x[4], stat_slot_y[4], f.injury, 100);
        draw_penalty_text(5, f.injury);
        draw_stat_bar(stat_slot_x[6], stat_slot_y[6], f.blood_loss, f.blood_top);
        draw_penalty_text(7, f.total);
    });
}

void draw_starvation_stat() {
    StarvationFields f;
    f.setting = fields_setting_now();
    f.starvation = Plr.starvation;
    draw_kept(starvation_kept, starvation_end, f, [&] {
        draw_stat_bar(stat_slot_x[11], stat_slot_y[11], f.starvation, 100);
        draw_penalty_text(12, f.starvation);
    });
}

void draw_needs_panel(int flag) {
    const bool nl = side_panel_new_layout;
    // Flag 0 draws the frame and the labels too and is for a fresh panel; other flags renew just
    // the values.
    if (flag == 0) {
        if (nl) {
            draw_highlight_window(503, 190, 286, 68, "", 4096 + int(map_rgb(64, 64, 64) & 0xFFFFFF));
            panel_text_at(510, 198, "Hunger:", GREY, 1);
            panel_text_at(510, 211, "Thirst:", GREY, 1);
            panel_text_at(679, 198, "Nutrition:", GREY, 1);
            panel_text_at(510, 228, "Warmth:", GREY, 1);
            panel_text_at(510, 243, "Vigour:", GREY, 1);
        } else {
            draw_window(595, 190, 195, 110, "", WIN_PLAIN_FILL, map_rgb(64, 64, 64));
            draw_translucent_rect(597, 192, 191, 12, map_rgb(255, 255, 255), 64);
            panel_text_at(600, 194, "Nutrition/Warmth/Vigour", KHAKI, 1);
            draw_key_caption(598, 207, "e");
            panel_text_at(623, 213, "Hunger:", GREY, 1);
            draw_key_caption(598, 220, "q");
            panel_text_at(623, 226, "Thirst:", GREY, 1);
            panel_text_at(600, 242, "Nutrition:", GREY, 1);
        }
    }
    NeedsFields f;
    f.setting = fields_setting_now();
    f.hunger_colour = px(hunger_colour(Plr.Energiavaranto));
    f.hunger = hunger_percent(Plr.Energiavaranto, Plr.stomach);
    f.thirst_colour = px(thirst_colour(Plr.thirst));
    f.thirst = thirst_percent(Plr.thirst);
    copy_text(f.nutrition, sizeof f.nutrition, nutrition_word(Plr.Energiavaranto));
    // Starts as the panel's usual grey, for words that come without a colour of their own.
    uint8_t rgb[3] = {171, 171, 171};
    copy_text(f.warmth, sizeof f.warmth, body_temperature_words(false, rgb));
    f.warmth_colour = map_rgb(rgb[0], rgb[1], rgb[2]);
    copy_text(f.vigour, sizeof f.vigour, vigour_word(Plr.exhaustion));
    // The layout flag used inside is also held in `f.setting`, so switching the layout draws the
    // group anew at its new places.
    draw_kept(needs_kept, needs_end, f, [&] {
        const int bar_x = nl ? 568 : 678;
        // The mode has to be set before each bar, since drawing one uses it up.
        bar_colour_mode = 1;
        bar_colour_value = f.hunger_colour;
        draw_percent_bar(bar_x, nl ? 197 : 211, 75, f.hunger);
        // The thirst colour belongs to the thirst bar alone.
        bar_colour_mode = 1;
        bar_colour_value = f.thirst_colour;
        draw_percent_bar(bar_x, nl ? 210 : 224, 75, f.thirst);

        struct BoxPlace {
            int x, y, w;
        };
        const BoxPlace nutrition = nl ? BoxPlace{679, 209, 105} : BoxPlace{679, 240, 105};
        const BoxPlace warmth = nl ? BoxPlace{568, 226, 160} : BoxPlace{625, 268, 160};
        const BoxPlace vigour = nl ? BoxPlace{568, 240, 160} : BoxPlace{625, 283, 160};
        draw_sunken_box(nutrition.x, nutrition.y, nutrition.w, 13);
        draw_text_at(nutrition.x + 3, nutrition.y + 3, f.nutrition, f.hunger_colour, 0);
        draw_sunken_box(warmth.x, warmth.y, warmth.w, 13);
        draw_text_at(warmth.x + 3, warmth.y + 3, f.warmth, f.warmth_colour, 0);
        draw_sunken_box(vigour.x, vigour.y, vigour.w, 13);
        panel_text_at(vigour.x + 3, vigour.y + 3, f.vigour, GREY, 0);
    });
}

void draw_wielded_panel(int flag) {
    // A long task's window stands over the box while the task is spent.
    if (long_task_window_open()) return;
    const int x = side_panel_new_layout ? 503 : 507;
    const int y = side_panel_new_layout ? 263 : 320;
    const int w = side_panel_new_layout ? 286 : 283;
    if (flag == 0) {
        draw_highlight_window(x, y, w, 65, "", 4096 + int(map_rgb(64, 64, 64) & 0xFFFFFF));
        draw_title_bar(x, y, w, "Wielded weapons/tools", 3);
    }
    // Has to come before the loop: hand_row_text sets the bit again if a held shield shows a
    // stance, so it ends up clear when neither hand does.
    Plr.shield_stance &= uint8_t(~1u);
    for (int hand = 1; hand <= 2; ++hand) {
        // The two rows lie 18 pixels apart below the title: y + 20 and y + 38.
        const int row_y = y + 18 * hand + 2;
        const int id = cre_wielded_item(-1, hand);
        char caption[8];
        char text[120];
        if (id != 0) {
            ObjectRecord rec;
            // The id is tested first, so a record is not fetched for an invalid one; such an item
            // is shown by name as something other than a shield.
            const bool shield = obj_id_is_valid(id) && obj_is_shield(obj_record(id, rec));
            hand_row_text(obj_name_with_unit(id, 1, 0), shield, hand, &Plr.shield_stance,
                          text, sizeof text);
            format_text(caption, sizeof caption, "%d", hand);
        } else {
            copy_text(caption, "w");
            copy_text(text, "-");
        }
        draw_key_caption(x + 5, row_y, caption);
        draw_sunken_box(x + 25, row_y + 2, side_panel_new_layout ? 253 : 250, 15);
        panel_text_at(x + 30, row_y + 6, text, STEEL, 1);
    }
}

void show_command_line(const char* text) {
    // Null empties the kept text and draws nothing. "INIT" empties it and draws the bare line, as
    // draw_side_panel asks. Anything else is shown as the command.
    if (!text || std::strcmp(text, "INIT") == 0) {
        command_line_text[0] = '\0';
        if (!text) return;
        draw_window(500, 530, 295, 15, "", WIN_SMOKE);
        panel_text_at(505, 534, "Command: ", PALE_KHAKI, 1);
        return;
    }
    // The text is shown as it stands: a '%' in it is just a character.
    copy_text(command_line_text, text);
    cut_text(command_line_text, sizeof command_line_text, 27, 24);
    // Clears the inside of the field first, or the end of a longer command would stay behind a
    // shorter one.
    fill_canvas_rect(570, 532, 221, 11, map_rgb(0, 0, 0));
    panel_text_at(575, 534, command_line_text, STEEL, 0);
}

void show_repeat_line(int flag) {
    // Flag 0 also draws the caption and the empty field. The label colour is shared by all key
    // captions, so it is put back afterwards.
    if (flag == 0) {
        Uint32 old_colour = key_label_colour;
        key_label_colour = px(STEEL);
        draw_key_caption(500, 553, "r.Repeat:");
        key_label_colour = old_colour;
        draw_sunken_box(580, 555, 215, 15);
    }
    // Code 0 means there is nothing to repeat, and the field stays as it is.
    if (last_activity_code == 0) return;
    char name[100];
    // For code 240 the argument is a terrain, whose name says more than the activity's. For the
    // other codes the argument is not shown.
    if (last_activity_code == 240) copy_text(name, terrain_name(last_activity_argument));
    else copy_text(name, activity_name(last_activity_code));
    cut_text(name, sizeof name, 25, 24);
    fill_canvas_rect(582, 557, 211, 11, map_rgb(0, 0, 0));
    panel_text_at(585, 559, name, KHAKI, 1);
}

bool load_portrait(const char* folder) {
    // The old portrait goes first, so a folder without a picture leaves none instead of the
    // previous one.
    if (portrait_picture) {
        SDL_FreeSurface(portrait_picture);
        portrait_picture = nullptr;
    }
    std::string path = std::string(folder ? folder : "") + "/portrait.png";
    if (!path_exists(resolve_path_ci(path))) return false;
    portrait_picture = load_picture(path.c_str());
    ++portrait_loads;
    return portrait_picture != nullptr;
}

namespace {

// Everything the movement box's picture is drawn from: the box is drawn
// anew only when it changes (the status refresh asks for the box at every
// step of a long task). The sound clues fade step by step while the rest
// stays, so everything under them (the face) is kept as a layer of its own
// and laid back when only the clues changed.
struct MovementBoxFace {
    // Size and pixel format belong to the comparison, because kept pixels fit no other kind of
    // surface.
    int w = 0, h = 0;
    Uint32 format = 0;
    const SDL_Surface* portrait = nullptr;
    int portrait_load = 0;
    char mode[128] = "";
    Uint32 mode_colour = 0;
    int facing_index = 0;
    bool metric = false;
    int shown = 0;
    Uint32 speed_colour = 0;
    bool operator==(const MovementBoxFace&) const = default;
};

struct MovementBoxInputs {
    MovementBoxFace face;
    int clue_alpha[8] = {};  // -1: no clue from that direction
    bool operator==(const MovementBoxInputs&) const = default;
};

// Reads what the box shows, forgetting the sound clues that have aged out.
MovementBoxInputs movement_box_inputs_now() {
    MovementBoxInputs in;
    MovementBoxFace& f = in.face;
    f.w = compass_surface->w;
    f.h = compass_surface->h;
    f.format = compass_surface->format->format;
    f.portrait = portrait_picture;
    f.portrait_load = portrait_loads;
    SDL_Color mode_colour;
    copy_text(f.mode, movement_mode_word(&mode_colour));
    f.mode_colour = word(mode_colour);
    f.facing_index = ((facing % 8) + 8) % 8;
    f.metric = metric_units();
    const int speed = cre_movement_speed(-1);
    f.shown = shown_speed(speed, f.metric);
    f.speed_colour = word(bar_colour(speed_colour_percent(speed, Plr.spd)));
    const int64_t now = game_seconds();
    for (int d = 0; d < 8; ++d) {
        in.clue_alpha[d] = -1;
        if (sound_clue_time[d] == 0) continue;
        // The distance in time counts in either direction, so a clue marked later than the present
        // clock also expires instead of staying on.
        const int alpha = sound_clue_alpha(std::llabs(now - sound_clue_time[d]));
        // Clearing the time here is a lasting change: the direction is skipped from now on until a
        // new sound is marked.
        if (alpha < 0) sound_clue_time[d] = 0;
        else in.clue_alpha[d] = alpha;
    }
    return in;
}

// The reverse of word(), needed because the inputs keep colours as plain numbers to compare; the
// alpha is always full.
SDL_Color colour_of_word(Uint32 w) {
    return SDL_Color{Uint8(w & 0xFF), Uint8((w >> 8) & 0xFF), Uint8((w >> 16) & 0xFF), 255};
}

// The box under its sound clues: the grey, the portrait in its frame, the
// fields and the facing arrow.
void draw_movement_box_face(const MovementBoxFace& in) {
    note_panel_surfaces_drawn();
    SDL_Renderer* r = compass_renderer;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 128, 128, 128, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_Rect border{0, 0, in.w, in.h};
    SDL_RenderDrawRect(r, &border);
    if (portrait_picture) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, portrait_picture);
        if (t) {
            SDL_Rect dst{13, 23, 100, 100};
            SDL_RenderCopy(r, t, nullptr, &dst);
            SDL_DestroyTexture(t);
        }
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_Rect frame{12, 22, 102, 102};
        SDL_RenderDrawRect(r, &frame);
    }

    box_field(5, 5, 114, in.mode, colour_of_word(in.mode_colour));
    box_field(5, 127, 114, facing_words[in.facing_index], sdl(KHAKI));

    box_field(5, 140, 114, in.metric ? "Speed:   km/h" : "Speed:   mi/h", sdl(GREY));
    char number[16];
    format_text(number, sizeof number, in.shown >= 10 ? "%d" : " %d", in.shown);
    // Laid into the blanks that the speed text leaves before its unit. It has to follow the field,
    // which would paint over it; the blank before a single digit keeps the numbers flush right.
    render_text_at(r, 58, 143, number, in.speed_colour, 0);

    draw_arrow(0, in.facing_index, 255, false);
    // The face is read from the surface by keep() right after this, so nothing may still wait in
    // the renderer's queue.
    SDL_RenderFlush(r);
}

KeptPicture<MovementBoxFace> movement_box_face;

void draw_movement_box_picture(const MovementBoxInputs& in) {
    note_panel_surfaces_drawn();
    // The face is kept before any clue is laid on it. With the order changed, faded clues would
    // stay in the kept face and come back with it.
    if (!movement_box_face.lay_back(compass_surface, in.face)) {
        draw_movement_box_face(in.face);
        movement_box_face.keep(compass_surface, in.face);
    }
    for (int d = 0; d < 8; ++d)
        if (in.clue_alpha[d] >= 0) draw_arrow(1, d, in.clue_alpha[d], true);
    SDL_RenderFlush(compass_renderer);
}

KeptPicture<MovementBoxInputs> movement_box_drawn;

// Where draw_movement_box lays the box on the canvas; false when it lays
// none.
bool movement_box_laid(SDL_Rect* at) {
    if (!compass_surface || !compass_renderer || !canvas) return false;
    *at = SDL_Rect{665, 25, compass_surface->w, compass_surface->h};
    return true;
}

}  // namespace

void draw_movement_box() {
    SDL_Rect at;
    // Without a surface, a renderer or a canvas nothing happens, and the clues do not age either.
    if (!movement_box_laid(&at)) return;
    const MovementBoxInputs in = movement_box_inputs_now();
    if (!movement_box_drawn.holds(compass_surface, in, panel_surface_draws())) {
        draw_movement_box_picture(in);
        movement_box_drawn.keep(compass_surface, in, panel_surface_draws());
    }
    // Asked for at every call, even if the box was not redrawn, since the canvas under it may have
    // been painted over, for instance by the background of the side panel.
    movement_box_drawn.lay(compass_surface, canvas, at.x, at.y, panel_surface_draws());
}

void mark_sound_clue(int x, int y) {
    if (messages_suppressed) return;
    double deg = std::atan2(double(y - player_y), double(x - player_x)) * 180.0 / 3.14159265358979;
    // atan2 gives -180 to 180 degrees, while the direction is looked up from 0 up: -90 becomes
    // 270.
    if (deg < 0) deg += 360.0;
    const int d = direction_from_angle(deg);
    int64_t now = game_seconds();
    sound_clue_time[d] = int32_t(now == 0 ? 1 : now);  // 0 would mean "none"
    draw_movement_box();
}

void draw_side_panel() {
    if (!canvas) return;
    const bool nl = side_panel_new_layout;
    // The background covers the whole panel, so it has to be drawn before everything else here.
    draw_picture("bg-rpanel.png", 472, 0);
    set_message_box_layout(nl);
    if (nl) draw_window(498, 355, 296, 170, "", WIN_PLAIN_FILL, px(PARCHMENT));
    else draw_window(493, 398, 305, 130, "", WIN_PLAIN_FILL, px(PARCHMENT));
    show_command_line("INIT");
    show_repeat_line(0);
    {
        Uint32 old_colour = key_label_colour;
        key_label_colour = px(STEEL);
        draw_key_caption(500, 580, "ESC.Help and game options");
        key_label_colour = old_colour;
    }
    draw_name_bar();
    if (nl) draw_window(503, 25, 160, 160, "", WIN_PLAIN_FILL, px(DARK_GREY));
    else fill_canvas_rect(503, 25, 160, 161, px(DARK_GREY));
    struct StatRow {
        int slot, column, row;
        const char* label;
        const char* value;
        Rgb colour;
    };
    const char* unit = weight_text(4, 0);
    // The slot numbers tie these rows to draw_penalty_bars, which fills 0 to 7, and
    // draw_starvation_stat, which fills 11 and 12. A number changed here must be changed there
    // too.
    const StatRow rows[] = {
        {0, 58, 4, "Carrying", unit, GREY},    {1, 67, 4, "Penalty:", "", WHITE},
        {2, 58, 6, "Fatigue", " ", GREY},      {3, 67, 6, "   +", "", WHITE},
        {4, 58, 8, "Injury", " ", GREY},       {5, 67, 8, "   +", "", WHITE},
        {11, 58, 10, "Starvation", " ", GREY}, {12, 67, 10, "   +", "", WHITE},
        {7, 67, 12, "Total:", "", WHITE},      {6, 58, 14, "Bloodloss", "", GREY},
    };
    for (const StatRow& row : rows)
        draw_stat_label(row.column, row.row, row.label, row.value, px(row.colour), row.slot);
    draw_wielded_panel(0);
    draw_needs_panel(0);
    present_screen();
}

void refresh_status_panel() {
    // Comes before the canvas test, so the clock is put in order even when nothing can be drawn.
    normalize_game_clock();
    if (!canvas) return;
    draw_penalty_bars();
    SDL_Rect box;
    // The status field lies partly where the movement box goes, so it is drawn before the box. It
    // is told the box's place to leave the covered pixels out of its check.
    draw_status_field(movement_box_laid(&box) ? &box : nullptr);
    draw_starvation_stat();
    draw_movement_box();
    draw_wielded_panel(1);
    draw_needs_panel(1);
    present_screen_with_map();
}

void redraw_game_screen() {
    if (game_view_mode != 33) clear_screen();
    refresh_map_panel();  // the map frame and the information panel
    if (game_view_mode == 33) return;
    // Must come before the refresh: it paints the background and records the slots that the
    // refresh draws into.
    draw_side_panel();
    refresh_status_panel();
    draw_movement_box();
    if (game_view_mode == 22) {
        // Blacks out the map view with a border of one pixel, two at the bottom, and skips
        // rebuilding the view.
        fill_canvas_rect(map_view.view.x - 1, map_view.view.y - 1, map_view.view.w + 2,
                         map_view.view.h + 3, map_rgb(0, 0, 0));
        return;
    }
    rebuild_view();
    present_screen_with_map();
}

void draw_name_bar() {
    if (!canvas) return;
    char name[64];
    // The precision limits each part to its array's size, so a name that fills the array without a
    // terminator is not read past its end.
    format_text(name, sizeof name, "%.*s %.*s", int(sizeof Plr.name), Plr.name, int(sizeof Plr.second_name),
                Plr.second_name);
    if (side_panel_new_layout) {
        draw_window(503, 7, 286, 16, "", WIN_PLAIN_FILL, map_rgb(56, 88, 120));
        // Centred on the bar, whose middle is 503 + 143 = 646, with half of 8 pixels for each
        // character: ten characters start at 606.
        panel_text_at(646 - 4 * text_len(name), 11, name, KHAKI, 1);
    } else {
        draw_styled_box(503, 7, 790, 22, 1000);
        panel_text_at(652 - 4 * text_len(name), 11, name, KHAKI, 1);
    }
}

void draw_season_box() {
    if (!canvas) return;
    // Puts the box in the upper right corner of the map view, its right edge one pixel past the
    // view's.
    const int x = map_view.view.x + map_view.view.w - 137, y = 6, w = 138, h = 74;
    draw_window(x, y, w, h, "", WIN_PLAIN_FILL, px(DARK_GREY));
    char season[64], date[128], time_name[64];
    season_box_lines(season, date, time_name, 64);
    panel_text_at(x + 5, y + 5, season, STEEL, 1);
    // draw_tagged_text gets no text of its own and lays what is in the word buffer, so the date
    // has to be put there first. It may wrap within the box, and the time of day stands lower to
    // leave room for that.
    add_text_to_word_buffer(true, date);
    draw_tagged_text(x + 5, y + 25, w - 10, 0, px(STEEL), 1);
    panel_text_at(x + 5, y + 55, time_name, PALE_KHAKI, 1);
    present_screen_with_map();
}


// ---------------------------------------------------------- sound bearing
