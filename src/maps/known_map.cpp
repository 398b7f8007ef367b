// The map of known areas: composing the world as the character knows it,
// the symbols, the quest notes, the information box and the screen itself.
#include "maps/known_map.h"

#include <SDL2_gfxPrimitives.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/tag_text.h"
#include "console/console.h"
#include "creatures/creature_files.h"
#include "creatures/creature_names.h"
#include "creatures/creature_record.h"
#include "game/player.h"
#include "maps/culture_regions.h"
#include "maps/map_layers.h"
#include "maps/map_view_markers.h"
#include "maps/markers.h"
#include "maps/regions.h"
#include "maps/terrain_types.h"
#include "mapgen/world_gen.h"
#include "society/quest_records.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/font.h"
#include "ui/backgrounds.h"
#include "ui/gfx.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "ui/sound.h"

// Composes the world as the character knows it into an off-screen surface with one pixel per cell,
// and runs the screen that shows it. known_areas_map_screen sets the shared view (centre, zoom,
// switches, quest mode), draw_known_areas_map lays terrain, cultural regions, symbols and quest
// markers into base_surface in that order, and build_screen scales the zoomed part onto the
// canvas. Drawing the quest markers also fills quest_notes, which show_map_info_box reads back
// when a spot is picked, so the picture must be composed before the box is asked for. Quest
// records are cached for one visit, while the view itself lasts from visit to visit. After any
// change to the view the surface has to be composed again; a change to the cursor or the box needs
// just a new canvas.
KnownMapView known_map_view = {WORLD_W / 2, WORLD_H / 2, 0, true, true, 0};
// A slot whose x is 0 is free, so zeroing the array empties it. The slots are filled as a side
// effect of drawing the quest markers.
QuestNote quest_notes[QUEST_NOTES];

namespace {

// The map's frame on the canvas, in canvas pixels. The surface is 1024 cells across, so without
// zoom one canvas pixel covers 1024 / 400 = 2.56 cells.
constexpr int MAP_X = 40, MAP_Y = 50, MAP_W = 400, MAP_H = 400;

// Made on the first composition and kept from then on. known_map_picture returns null until that
// has happened.
SDL_Surface* base_surface = nullptr;

// The quest the screen was opened for (0 all) and the records read for
// this visit, each once.
int opened_for = 0;
// Held through unique_ptr so that a record keeps its address while the vector grows: quest_symbols
// holds a reference to one quest while visit_quest appends its informants.
std::vector<std::unique_ptr<QuestRecord>> visit_quests;

// Looks in the visit's cache first and reads the record on a miss. The pointer stays valid until
// visit_quests is cleared. A failed read gives null and isn't remembered, so the next call tries
// again.
const QuestRecord* visit_quest(int32_t id) {
    for (const auto& q : visit_quests)
        if (q->id == id) return q.get();
    auto q = std::make_unique<QuestRecord>();
    if (!read_quest_record(id, *q)) return nullptr;
    // The cache is searched by this field, so it is set to the number asked for, whatever the read
    // left there.
    q->id = id;
    visit_quests.push_back(std::move(q));
    return visit_quests.back().get();
}

// The information box: its texts, the markers it lists, and where it is.
struct InfoBox {
    bool shown = false;
    std::vector<std::string> texts;
    // Filled up to ten. add_or_edit_marker takes its candidates from here, so the box must not be
    // reset before the A key has been handled.
    std::vector<MapViewMarker> markers;
    // show_map_info_box sets the width and height, then place_info_box sets the position from that
    // size.
    SDL_Rect rect{};
};
InfoBox info_box;

// The pixel format matters: draw_cultures blends whole 0x00RRGGBB words and stamp_map_symbol uses
// its stamps on this format alone.
SDL_Surface* make_surface() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, KNOWN_MAP_SIZE, KNOWN_MAP_SIZE, 32, SDL_PIXELFORMAT_RGB888);
    return s;
}

Uint32 rgb_of(SDL_Surface* s, int r, int g, int b) { return SDL_MapRGB(s->format, Uint8(r), Uint8(g), Uint8(b)); }

bool is_settlement_code(int c) { return c == 30 || c == 86 || c == 210 || c == 211 || c == 239; }

// The surface pixel of a world cell; false outside the surface.
bool surface_point(int wx, int wy, int& sx, int& sy) {
    // The centre cell lands on pixel 512, 512. Other functions write that half size as a plain
    // 512, so a change to KNOWN_MAP_SIZE has to reach them too. sx and sy are set even when the
    // result is false.
    sx = wx - known_map_view.centre_x + KNOWN_MAP_SIZE / 2;
    sy = wy - known_map_view.centre_y + KNOWN_MAP_SIZE / 2;
    return sx >= 0 && sx < KNOWN_MAP_SIZE && sy >= 0 && sy < KNOWN_MAP_SIZE;
}

// A filled disc with a thin black outline. The colour is 0xRRGGBB, as in the other shape helpers
// here.
void disc(SDL_Renderer* r, int x, int y, int f, uint32_t rgb, int alpha = 255) {
    filledCircleRGBA(r, Sint16(x), Sint16(y), Sint16(f), Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb), Uint8(alpha));
    aacircleRGBA(r, Sint16(x), Sint16(y), Sint16(f), 0, 0, 0, Uint8(alpha));
}

void square(SDL_Renderer* r, int x, int y, int f, uint32_t rgb) {
    boxRGBA(r, Sint16(x - f), Sint16(y - f), Sint16(x + f), Sint16(y + f), Uint8(rgb >> 16), Uint8(rgb >> 8),
            Uint8(rgb), 255);
    rectangleRGBA(r, Sint16(x - f), Sint16(y - f), Sint16(x + f), Sint16(y + f), 0, 0, 0, 255);
}

void triangle(SDL_Renderer* r, int x, int y, int f, uint32_t rgb) {
    filledTrigonRGBA(r, Sint16(x - f), Sint16(y + f), Sint16(x), Sint16(y - f), Sint16(x + f), Sint16(y + f),
                     Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb), 255);
    trigonRGBA(r, Sint16(x - f), Sint16(y + f), Sint16(x), Sint16(y - f), Sint16(x + f), Sint16(y + f), 0, 0, 0, 255);
}

void cross(SDL_Renderer* r, int x, int y, int f, uint32_t rgb) {
    // Two thick black strokes, one pixel longer at the ends, go down first so that the thin
    // coloured ones on top get a dark border on any ground.
    thickLineRGBA(r, Sint16(x - f - 1), Sint16(y + f + 1), Sint16(x + f + 1), Sint16(y - f - 1), 6, 0, 0, 0, 255);
    thickLineRGBA(r, Sint16(x - f - 1), Sint16(y - f - 1), Sint16(x + f + 1), Sint16(y + f + 1), 6, 0, 0, 0, 255);
    thickLineRGBA(r, Sint16(x - f), Sint16(y + f), Sint16(x + f), Sint16(y - f), 2, Uint8(rgb >> 16), Uint8(rgb >> 8),
                  Uint8(rgb), 255);
    thickLineRGBA(r, Sint16(x - f), Sint16(y - f), Sint16(x + f), Sint16(y + f), 2, Uint8(rgb >> 16), Uint8(rgb >> 8),
                  Uint8(rgb), 255);
}

uint32_t packed(MarkerRgb c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

// A symbol's size as drawn: its own (or the type's), by the zoom.
int symbol_size(int type, int size) {
    static const int defaults[11] = {8, 8, 8, 8, 8, 8, 11, 8, 8, 12, 16};
    // Size 0 asks for the type's default, and a type outside 1 to 10 falls back to 8. The range
    // test also keeps the table from being read out of bounds.
    int f = size != 0 ? size : (type >= 1 && type <= 10 ? defaults[type] : 8);
    // A given size counts double for type 9: the legend's 4 becomes 8, while the default of 12 is
    // used as it stands.
    if (type == 9 && size != 0) f = 2 * size;
    // The shown part of the surface is magnified when zoomed in, so symbols shrink on the surface
    // to look the same on screen: a default 8 at zoom 256 becomes 8 * 0.5 = 4, which is also the
    // floor. Type 10 marks a stretch of land, its radius in cells, and therefore grows with the
    // map.
    if (type != 10) f = std::max(int(float(f) * known_map_zoom_factor()), 4);
    return f;
}

}  // namespace

// ------------------------------------------------------------ the view

float known_map_zoom_factor() {
    // The share of the surface's width that is shown. The zoom counts the cells cut off at each
    // side: 256 gives (1024 - 512) / 1024 = 0.5. The zoom must stay below half the surface, or the
    // factor falls to zero.
    return float(KNOWN_MAP_SIZE - 2 * known_map_view.zoom) / float(KNOWN_MAP_SIZE);
}

// An eighth of the visible width: 128 cells without zoom, 64 at zoom 256.
int known_map_scroll_step() { return int(std::ceil(known_map_zoom_factor() * 128.0f)); }

// Zooming in cuts z cells from each side of the view, so the centre may go z cells nearer the
// world's edge. At zoom 256 the centre may reach x = 256, where the visible part begins at cell 0
// though the surface itself begins at -256; draw_known_areas_map paints that overhang black.
void clamp_known_map_centre() {
    const int z = known_map_view.zoom;
    known_map_view.centre_x = std::clamp(known_map_view.centre_x, 512 - z, 2560 + z);
    known_map_view.centre_y = std::clamp(known_map_view.centre_y, 512 - z, 1536 + z);
}

void scroll_known_map(int dx, int dy) {
    const int step = known_map_scroll_step();
    known_map_view.centre_x += dx * step;
    known_map_view.centre_y += dy * step;
    clamp_known_map_centre();
}

// A positive direction zooms in, a negative one out, and 0 jumps to full zoom from none or back to
// none from any other value.
void zoom_known_map(int direction) {
    int& z = known_map_view.zoom;
    if (direction > 0) z = std::min(z + KNOWN_MAP_ZOOM_STEP, KNOWN_MAP_ZOOM_MAX);
    else if (direction < 0) z = std::max(z - KNOWN_MAP_ZOOM_STEP, 0);
    else z = z == 0 ? KNOWN_MAP_ZOOM_MAX : 0;
    // Needed after zooming out, since the allowed range for the centre narrows and the old centre
    // may now lie outside it.
    clamp_known_map_centre();
}

// The inverse of the scaled copy in build_screen. Without zoom px = 240 is 200 pixels into the
// frame, 200 / 400 * 1024 = 512 cells, which gives the centre cell. The result isn't clipped: the
// screen checks the frame first, and cells off the world are left to the callee.
void known_map_cell_at(int px, int py, int& wx, int& wy) {
    const int z = known_map_view.zoom;
    const double cells = KNOWN_MAP_SIZE - 2 * z;
    wx = known_map_view.centre_x - 512 + z + int(std::floor(double(px - MAP_X) / MAP_W * cells));
    wy = known_map_view.centre_y - 512 + z + int(std::floor(double(py - MAP_Y) / MAP_H * cells));
}

// ------------------------------------------------------------ symbols

void draw_map_symbol(SDL_Renderer* r, int x, int y, int type, uint32_t colour, int size) {
    if (r == nullptr) return;
    const int f = symbol_size(type, size);
    switch (type) {
    case 1: square(r, x, y, f, 0xFCFC54); break;
    case 2: triangle(r, x, y, f, 0xFFFFFF); break;
    case 3: disc(r, x, y, f, 0xA80000); break;
    case 4: square(r, x, y, f, 0xAB5700); break;
    case 5: disc(r, x, y, f, 0xFF5757); break;
    case 6: cross(r, x, y, f, colour); break;
    case 7: disc(r, x, y, f, 0xFFFFFF); break;
    case 8: triangle(r, x, y, f, 0xAB5700); break;
    case 9:
        for (int k = -1; k <= 1; ++k) aacircleRGBA(r, Sint16(x), Sint16(y), Sint16(f + k), 70, 130, 180, 255);
        thickLineRGBA(r, Sint16(x), Sint16(y - f), Sint16(x), Sint16(y + f), 2, 0, 0, 0, 255);
        thickLineRGBA(r, Sint16(x - f), Sint16(y), Sint16(x + f), Sint16(y), 2, 0, 0, 0, 255);
        aacircleRGBA(r, Sint16(x), Sint16(y), Sint16(f + 2), 0, 0, 0, 255);
        aacircleRGBA(r, Sint16(x), Sint16(y), Sint16(std::max(f - 2, 1)), 0, 0, 0, 255);
        break;
    case 10: disc(r, x, y, f, 0x4682B4, 155); break;
    default: disc(r, x, y, f, colour); break;
    }
}

// ------------------------------------------------------------ symbols by stamp

namespace {

// The map's symbols again and again (hundreds of sites and markers a
// composition), drawn without the drawing primitives and byte for byte as
// they draw them. A symbol of one type, size and colour is drawn once on
// grounds of every grey (all four bytes of a pixel alike): each byte of
// each pixel it touches is then known over every value it had, since the
// primitives draw a pixel's bytes each on their own. The stamp keeps, for
// each pixel, the bytes it sets, or the byte's value over each value.
struct SymbolStamp {
    // The size is the scaled one from symbol_size, so the same symbol at another zoom gets a stamp
    // of its own.
    int type = 0, size = 0;
    uint32_t colour = 0;
    bool usable = false;  // false: the symbol is drawn as it was
    struct Pixel {
        int16_t dx, dy;
        bool fixed;           // the same bytes over every ground
        uint8_t value[4];     // those bytes
        uint32_t table = 0;   // else its 4 x 256 bytes in `tables`
    };
    std::vector<Pixel> pixels;
    std::vector<uint8_t> tables;
};

// The reach of a stamp beyond the symbol's size: it holds the thick lines
// and the outlines. Larger symbols (a related area's disc) are drawn.
constexpr int STAMP_MARGIN = 8;
// Probing costs (2 * (f + 8) + 1) squared pixels times 1024 bytes, already about 1.1 million bytes
// for f = 8, so the size is capped.
constexpr int STAMP_SIZE_MAX = 32;

// Draws the symbol 256 times on a small probe, once for each ground value, and boils the results
// down to the pixels it touches. f is the scaled size and sets the probe's reach, while size is
// handed on unscaled because draw_map_symbol scales it again. Returns false when the probe can't
// be made or the symbol reaches its edge.
bool make_stamp(SymbolStamp& stamp, int type, uint32_t colour, int size, int f) {
    const int half = f + STAMP_MARGIN, side = 2 * half + 1;
    SDL_Surface* probe = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGB888);
    if (probe == nullptr) return false;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(probe);
    if (r == nullptr) {
        SDL_FreeSurface(probe);
        return false;
    }
    // byte k of pixel p over ground v: drawn[(p * 4 + k) * 256 + v]
    std::vector<uint8_t> drawn(size_t(side) * side * 4 * 256);
    for (int v = 0; v < 256; ++v) {
        // Puts the same value into the four bytes of a pixel, so 0x40 fills with 0x40404040. One
        // pass thus samples that ground value for the four bytes together.
        SDL_FillRect(probe, nullptr, Uint32(v) * 0x01010101u);
        draw_map_symbol(r, half, half, type, colour, size);
        // Drawing commands may still be queued in the renderer; they must reach the surface before
        // its bytes are read.
        SDL_RenderFlush(r);
        SDL_LockSurface(probe);
        for (int y = 0; y < side; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(probe->pixels) + y * probe->pitch;
            for (int x = 0; x < side * 4; ++x) drawn[(size_t(y) * side * 4 + size_t(x)) * 256 + size_t(v)] = row[x];
        }
        SDL_UnlockSurface(probe);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(probe);
    // A pixel is left out when no byte ever differs from its ground. It is fixed when each byte
    // comes out the same over the 256 grounds, as under opaque ink; antialiased or translucent
    // pixels vary and need a table.
    for (int p = 0; p < side * side; ++p) {
        bool touched = false, fixed = true;
        for (int k = 0; k < 4; ++k) {
            const uint8_t* b = &drawn[(size_t(p) * 4 + size_t(k)) * 256];
            for (int v = 0; v < 256; ++v) {
                touched = touched || b[v] != v;
                fixed = fixed && b[v] == b[0];
            }
        }
        if (!touched) continue;
        // A symbol reaching the probe's edge may reach beyond it.
        const int dx = p % side, dy = p / side;
        if (dx == 0 || dy == 0 || dx == side - 1 || dy == side - 1) return false;
        SymbolStamp::Pixel px{int16_t(p % side - half), int16_t(p / side - half), fixed, {}, 0};
        for (int k = 0; k < 4; ++k) px.value[k] = drawn[(size_t(p) * 4 + size_t(k)) * 256];
        if (!fixed) {
            // The offset is taken before the insertion, so it points at the first of the 1024
            // bytes about to be added: 256 results for byte 0, then for bytes 1, 2 and 3.
            px.table = uint32_t(stamp.tables.size());
            stamp.tables.insert(stamp.tables.end(), drawn.begin() + std::ptrdiff_t(size_t(p) * 4 * 256),
                                drawn.begin() + std::ptrdiff_t((size_t(p) + 1) * 4 * 256));
        }
        stamp.pixels.push_back(px);
    }
    stamp.usable = true;
    return true;
}

// Finds or makes the stamp for a symbol at the present zoom; null tells the caller to draw it with
// the primitives. The pointer holds until the next call, which may grow or clear the vector.
const SymbolStamp* stamp_for(int type, uint32_t colour, int size) {
    static std::vector<SymbolStamp> stamps;
    const int f = symbol_size(type, size);
    if (f > STAMP_SIZE_MAX) return nullptr;
    for (const SymbolStamp& s : stamps)
        if (s.type == type && s.size == f && s.colour == colour) return s.usable ? &s : nullptr;
    // A handful of kinds at a handful of zooms; never more than these.
    if (stamps.size() >= 64) stamps.clear();
    SymbolStamp s;
    s.type = type;
    s.size = f;
    s.colour = colour;
    // A failed stamp is stored as unusable without its half-made pixels, so the costly probing
    // isn't repeated for a symbol that can't be stamped.
    if (!make_stamp(s, type, colour, size, f)) s = SymbolStamp{type, f, colour, false, {}, {}};
    stamps.push_back(std::move(s));
    return stamps.back().usable ? &stamps.back() : nullptr;
}

}  // namespace

// Puts a symbol on a surface, by stamp where possible and otherwise through a short-lived software
// renderer. Both ways give the same bytes, so callers needn't know which was taken.
void stamp_map_symbol(SDL_Surface* surface, int x, int y, int type, uint32_t colour, int size) {
    if (surface == nullptr) return;
    const bool own_format = surface->format->format == SDL_PIXELFORMAT_RGB888;
    const SymbolStamp* stamp = own_format ? stamp_for(type, colour, size) : nullptr;
    // The primitives cut a symbol at the surface's edge otherwise than the
    // stamp would: one near the edge is drawn by them.
    const int half = stamp ? stamp->size + STAMP_MARGIN : 0;
    // The reach tested includes the margin: a symbol of size 8 needs 16 free pixels on each side,
    // so x = 15 goes to the renderer and x = 16 can be stamped.
    if (stamp == nullptr || x - half < 0 || y - half < 0 || x + half >= surface->w || y + half >= surface->h) {
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
        if (r == nullptr) return;
        draw_map_symbol(r, x, y, type, colour, size);
        SDL_RenderFlush(r);
        SDL_DestroyRenderer(r);
        return;
    }
    SDL_LockSurface(surface);
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (const SymbolStamp::Pixel& p : stamp->pixels) {
        uint8_t* b = pixels + (y + p.dy) * surface->pitch + (x + p.dx) * 4;
        if (p.fixed) {
            std::memcpy(b, p.value, 4);
            continue;
        }
        const uint8_t* t = &stamp->tables[p.table];
        // The byte already on the surface picks the result: byte 1 with value 168 reads entry 1 *
        // 256 + 168. This reproduces the blending without computing it.
        for (int k = 0; k < 4; ++k) b[k] = t[k * 256 + b[k]];
    }
    SDL_UnlockSurface(surface);
}

// The size goes straight to cross, so unlike a type 6 symbol this one doesn't shrink with the
// zoom.
void draw_marker_cross_on_canvas(int x, int y, int32_t colour_code, int size) {
    if (canvas == nullptr) return;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(canvas);
    if (r == nullptr) return;
    cross(r, x, y, size, packed(map_view_marker_rgb(colour_code)));
    canvas_drawn();  // what the renderer laid on the canvas
    SDL_DestroyRenderer(r);
}

// ------------------------------------------------------------ quest notes

void clear_quest_notes() { std::memset(quest_notes, 0, sizeof quest_notes); }

// Adds a text to the note at a cell, sharing the slot when one exists there. Otherwise the first
// free slot is taken, and when none is left slot 0 is overwritten. A note at x = 0 can't be told
// from a free slot, so callers drop such places beforehand.
void add_quest_note(int x, int y, int size, const char* text) {
    int slot = -1;
    for (int i = 0; i < QUEST_NOTES && slot < 0; ++i)
        if (quest_notes[i].x == x && quest_notes[i].y == y && quest_notes[i].x != 0) slot = i;
    for (int i = 0; i < QUEST_NOTES && slot < 0; ++i)
        if (quest_notes[i].x == 0) slot = i;
    if (slot < 0) slot = 0;
    QuestNote& n = quest_notes[slot];
    // A new or reused slot is wiped so that texts of another place don't stay in it. For a place
    // already noted the texts are kept and the new one is appended.
    if (n.x != x || n.y != y) std::memset(&n, 0, sizeof n);
    n.x = uint16_t(x);
    n.y = uint16_t(y);
    n.size = int16_t(size);
    // Stops at index 3 at the latest: a fifth text for the same cell replaces the fourth.
    int t = 0;
    while (t < 3 && n.text[t][0] != 0) ++t;
    copy_text(n.text[t], QUEST_NOTE_BYTES, text ? text : "");
}

namespace {

void upper_title(const char* title, size_t size, char* out, size_t cap) {
    copy_field(out, cap, title, size);
    for (char* p = out; *p; ++p) *p = char(latin1_upper(static_cast<unsigned char>(*p)));
}

// The quest's related areas: the shown ones with a place.
void draw_related_area(SDL_Renderer* r, int32_t ax, int32_t ay, uint8_t small, const char* label, size_t label_size,
                       const char* title) {
    // Zero means the quest has no such area. The note below is added even when the place lies
    // outside the surface, because only the symbol depends on surface_point.
    if (ax == 0) return;
    const int radius = small ? 8 : 16;
    int sx, sy;
    if (surface_point(ax, ay, sx, sy)) draw_map_symbol(r, sx, sy, 10, 0, radius);
    char area[80];
    copy_field(area, sizeof area, label, label_size);
    char note[400];
    format_text(note, sizeof note, "<infoblue>%s QUEST</infoblue><br><indblue>%s</indblue><br>", title, area);
    add_quest_note(ax, ay, radius, note);
}

// True when at least one talk line has text. quest_symbols uses it to pass over side quests whose
// giver has nothing to tell.
bool talks(const QuestRecord& q) {
    for (const TALKLINE& l : q.line)
        if (l.text[0] != 0) return true;
    return false;
}

// Draws a quest's place, its related areas and its informants, and leaves a note at each for the
// information box. The side quests of an informant aren't followed further, so records that refer
// to each other can't loop.
void quest_symbols(SDL_Renderer* r, const QuestRecord& q) {
    if (q.location_x == 0) return;
    // Finished quests are left out of the general view but still shown when the screen was opened
    // for one quest (mode 1).
    if ((q.closed || q.completed_day != 0) && known_map_view.quest_marker_mode != 1) return;
    char title[80];
    upper_title(q.title, sizeof q.title, title, sizeof title);
    int sx, sy;
    if (surface_point(q.location_x, q.location_y, sx, sy)) draw_map_symbol(r, sx, sy, 9, 0, 0);
    CreatureRecord giver{};
    get_creature_record(uint32_t(q.giver), 4, giver);
    char note[600];
    format_text(note, sizeof note,
                "<infoblue>%s QUEST</infoblue><br><indblue>told by: </indblue><infoblue>%s</infoblue><br>", title,
                creature_record_name(0, giver));
    // Added before the informants' notes, so at a shared place the quest's title comes first and
    // the informant's text can follow without repeating it.
    add_quest_note(q.location_x, q.location_y, 1, note);
    if (q.area_shown) draw_related_area(r, q.area_x, q.area_y, q.area_marker, q.area_label, sizeof q.area_label, title);
    if (q.xarea_shown)
        draw_related_area(r, q.xarea_x, q.xarea_y, q.xarea_marker, q.xarea_label, sizeof q.xarea_label, title);
    for (int32_t side : q.side_quest) {
        if (side == 0 || side == q.id) continue;
        const QuestRecord* informant = visit_quest(side);
        if (informant == nullptr || !talks(*informant) || informant->location_x == 0) continue;
        if (surface_point(informant->location_x, informant->location_y, sx, sy)) draw_map_symbol(r, sx, sy, 9, 0, 0);
        std::string text;
        if (informant->location_x != q.location_x || informant->location_y != q.location_y)
            text = std::string("<infoblue>") + title + " QUEST</infoblue><br>";
        CreatureRecord who{};
        get_creature_record(uint32_t(informant->giver), 4, who);
        text += "<indblue>informant: </indblue><infoblue>";
        text += creature_record_name(0, who);
        // The informant's areas below are labelled with the main quest's title, since that is the
        // quest they help with.
        text += "</infoblue><br>";
        add_quest_note(informant->location_x, informant->location_y, 1, text.c_str());
        if (informant->area_shown)
            draw_related_area(r, informant->area_x, informant->area_y, informant->area_marker, informant->area_label,
                              sizeof informant->area_label, title);
    }
}

void draw_quest_markers(SDL_Renderer* r, int32_t id) {
    const QuestRecord* q = visit_quest(id);
    if (q) quest_symbols(r, *q);
}

// The sites among the known cells, noted while the cells are coloured
// (row by row as they lie) and drawn later over the cultural regions.
struct SiteCell {
    // Surface pixels, not world cells: the list is valid for the centre it was gathered with and
    // is rebuilt at each composition.
    int16_t x, y;
    uint8_t type;
};
std::vector<SiteCell> site_cells;

// Later symbols cover earlier ones, so at one cell traps lie over nets, nets over a building and a
// building over the site itself.
void draw_known_sites() {
    for (const SiteCell& s : site_cells) stamp_map_symbol(base_surface, s.x, s.y, s.type, 0, 0);
    for (const Marker& m : Markers) {
        int sx, sy;
        if (m.world_x == 0 || !surface_point(m.world_x, m.world_y, sx, sy)) continue;
        if (m.structure_flags != 0)
            stamp_map_symbol(base_surface, sx, sy, (m.structure_flags & MARK_SHELTER) ? 8 : 4, 0, 0);
        if (m.object_flags & MARK_NETS) stamp_map_symbol(base_surface, sx, sy, 7, 0, 0);
        if (m.object_flags & MARK_TRAPS) stamp_map_symbol(base_surface, sx, sy, 5, 0, 0);
    }
}

void draw_map_view_markers() {
    for (const MapViewMarker& m : read_map_view_markers()) {
        int sx, sy;
        if (m.x == 0 && m.y == 0) continue;  // a removed record
        if (surface_point(m.x, m.y, sx, sy))
            stamp_map_symbol(base_surface, sx, sy, 6, packed(map_view_marker_rgb(m.colour)), 0);
    }
}

// The cultural regions: a disc of radius 28 in the region's colour at the
// middle of every 32 x 32 block (later blocks over earlier ones), blended
// over the map at alpha 176 where a disc lies. Drawn span by span straight
// into a layer of pixels: a thousand discs through a renderer took most of
// the map's time.
void draw_cultures() {
    constexpr int R = 28;
    static int half_width[2 * R + 1];
    // The middle entry is 28 once the table is filled, so a zero there means it hasn't been made
    // yet. Each entry is the half length of the disc's row: 28 at the middle, int(sqrt(784 - 400))
    // = 19 at 20 rows away, 0 at the rim.
    if (half_width[R] == 0)
        for (int dy = -R; dy <= R; ++dy) half_width[dy + R] = int(std::sqrt(double(R * R - dy * dy)));
    // The surface is 0x00RRGGBB (made so above): the blend works on the
    // words, each channel's share looked up.
    static uint8_t ink[256], under[256];
    if (under[255] == 0)
        for (int v = 0; v < 256; ++v) {
            // 176 and 79 add up to 255, so a channel's two shares can't exceed 255 together and
            // carry into the neighbouring channel when the word is put together.
            ink[v] = uint8_t(v * 176 / 255);
            under[v] = uint8_t(v * 79 / 255);
        }
    // Each block's colour (0 where no region is), looked up once.
    static Uint32 colour[CULTURE_ROWS * CULTURE_COLS];
    for (int i = 0; i < CULTURE_ROWS * CULTURE_COLS; ++i) {
        const int code = culture_grid[i];
        if (!culture_has_area(code)) {
            // The high byte set below makes a region's word non-zero even for a black colour, so
            // zero can stand for no disc both here and in the row buffer.
            colour[i] = 0;
            continue;
        }
        // The discs take the 32-bit form of the region colours.
        colour[i] = 0xFF000000u | area_colour_rgba(code) >> 8;
    }
    const int left = known_map_view.centre_x - 512, top = known_map_view.centre_y - 512;
    // Row by row: the discs that reach the row are laid into it in the
    // blocks' order (a later disc covers an earlier one), then the row is
    // blended once.
    Uint32 over[KNOWN_MAP_SIZE];
    SDL_LockSurface(base_surface);
    for (int y = 0; y < KNOWN_MAP_SIZE; ++y) {
        bool any = false;
        // The blocks whose disc may reach this row (floor division).
        const int by_lo = std::max(0, (y + top - 16 - R + 32 * 64) / 32 - 64);
        // C++ division rounds toward zero, so 64 blocks are added first and taken off again. With
        // top = 0 and y = 0 the lower bound is (2048 - 44) / 32 - 64 = -2, then raised to 0.
        const int by_hi = std::min(CULTURE_ROWS - 1, (y + top - 16 + R + 32 * 64) / 32 - 64);
        for (int by = by_lo; by <= by_hi; ++by) {
            const int dy = y - (by * 32 + 16 - top);
            // The block range can be one too wide: with top = 0, row 45 still lists block 0, whose
            // disc is centred on row 16 and ends at row 44. Without this test half_width would be
            // read past its end.
            if (dy < -R || dy > R) continue;
            const int half = half_width[dy + R];
            for (int bx = 0; bx < CULTURE_COLS; ++bx) {
                const Uint32 pixel = colour[by * CULTURE_COLS + bx];
                if (pixel == 0) continue;
                const int sx = bx * 32 + 16 - left;
                const int x0 = std::max(sx - half, 0), x1 = std::min(sx + half, KNOWN_MAP_SIZE - 1);
                if (x0 > x1) continue;
                // The buffer is cleared at the row's first disc, so rows without a disc cost no
                // clearing and no blending.
                if (!any) std::fill(over, over + KNOWN_MAP_SIZE, 0u);
                any = true;
                std::fill(over + x0, over + x1 + 1, pixel);
            }
        }
        if (!any) continue;
        auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(base_surface->pixels) + y * base_surface->pitch);
        for (int x = 0; x < KNOWN_MAP_SIZE; ++x) {
            const Uint32 o = over[x];
            if (o == 0) continue;
            const Uint32 p = row[x];
            // The two shares are added channel by channel. With ink 255 over ground 0 a channel
            // becomes 176, with ink 0 over ground 255 it becomes 79.
            row[x] = Uint32(ink[o >> 16 & 0xFF] + under[p >> 16 & 0xFF]) << 16 |
                     Uint32(ink[o >> 8 & 0xFF] + under[p >> 8 & 0xFF]) << 8 | Uint32(ink[o & 0xFF] + under[p & 0xFF]);
        }
    }
    SDL_UnlockSurface(base_surface);
}

}  // namespace

// A seam: the tests read the picture drawn last.
SDL_Surface* known_map_picture() { return base_surface; }

// Composes the whole surface anew for the present centre, zoom and switches. The layers go from
// ground to top: terrain, regions, sites and markers, the player's place, quests. Changing the
// order would tint the symbols or hide the player.
void draw_known_areas_map() {
    if (!base_surface) base_surface = make_surface();
    if (!base_surface) return;
    const Uint32 green = rgb_of(base_surface, 0, 168, 0), blue = rgb_of(base_surface, 0, 0, 168);
    Uint32 by_code[256];
    for (int c = 0; c < 256; ++c) {
        const WorldColour w = world_map_rgb(c);
        // The components are multiplied by 4 and then cut to a byte, so a table value above 63
        // would wrap: 64 * 4 = 256 becomes 0. A colour of 0, 0, 0 means the code has none of its
        // own and takes blue or green by its terrain flags.
        if (w.r || w.g || w.b) by_code[c] = rgb_of(base_surface, w.r * 4, w.g * 4, w.b * 4);
        else by_code[c] = (terrain_flags_of(c) & (TF_WATER | 0x4000)) ? blue : green;
    }
    // Set after the loop, which would otherwise have given the code of unknown cells a terrain
    // colour.
    by_code[CODE_OUTSIDE] = 0;
    uint8_t site_type[256];
    // The values are symbol types for draw_known_sites: 1 the square of a village, 2 the triangle
    // of a cave, 0 no symbol.
    for (int c = 0; c < 256; ++c) site_type[c] = is_settlement_code(uint8_t(c)) ? 1 : c == 60 ? 2 : 0;
    site_cells.clear();
    const int left = known_map_view.centre_x - 512, top = known_map_view.centre_y - 512;
    // Every pixel is written once: the cells' colours, black off the world.
    const int x0 = std::clamp(-left, 0, KNOWN_MAP_SIZE), x1 = std::clamp(WORLD_W - left, x0, KNOWN_MAP_SIZE);
    SDL_LockSurface(base_surface);
    for (int sy = 0; sy < KNOWN_MAP_SIZE; ++sy) {
        const int wy = top + sy;
        auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(base_surface->pixels) + sy * base_surface->pitch);
        if (wy < 0 || wy >= WORLD_H) {
            std::fill(row, row + KNOWN_MAP_SIZE, 0u);
            continue;
        }
        std::fill(row, row + x0, 0u);
        std::fill(row + x1, row + KNOWN_MAP_SIZE, 0u);
        const uint8_t* known = &stored_world_remembered[map_index(0, wy)];
        for (int sx = x0; sx < x1; ++sx) {
            const uint8_t c = known[left + sx];
            row[sx] = by_code[c];
            if (site_type[c] != 0) site_cells.push_back(SiteCell{int16_t(sx), int16_t(sy), site_type[c]});
        }
    }
    SDL_UnlockSurface(base_surface);
    if (known_map_view.show_cultural_regions) draw_cultures();
    if (known_map_view.show_map_markers) {
        draw_known_sites();
        draw_map_view_markers();
    }
    int sx, sy;
    // Drawn whether or not the map markers are switched on, and over them, so that the player's
    // place stays visible.
    if (surface_point(Plr.zoom_origin_x, Plr.zoom_origin_y, sx, sy)) stamp_map_symbol(base_surface, sx, sy, 3, 0, 0);
    if (known_map_view.quest_marker_mode != 0) {
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(base_surface);
        if (!r) return;
        // The markers drawn below add their notes again. Without clearing, each composition would
        // append the same texts to the notes of the last one.
        clear_quest_notes();
        if (known_map_view.quest_marker_mode == 1) {
            // Mode 1 shows the one quest the screen was opened for; the other branch, mode 2, goes
            // through the quests the scan finds.
            draw_quest_markers(r, opened_for);
        } else if (scan_quest_files("") > 0) {
            const std::vector<int32_t> ids(quest_scan_ids.begin(), quest_scan_ids.begin() + quest_scan_count);
            for (int32_t id : ids)
                if (id != 0) draw_quest_markers(r, id);
        }
        SDL_DestroyRenderer(r);
    }
}

// ------------------------------------------------------------ information box

namespace {

std::string days_ago_text(int days) {
    if (days <= 0) return "today";
    if (days == 1) return "yesterday";
    char text[32];
    format_text(text, sizeof text, "%d days ago", days);
    return text;
}

// Bytes, with tags counted as if they were letters, so a width based on it errs on the wide side
// for tagged text.
int tagged_length(const std::string& s) { return int(s.size()); }

constexpr int INFO_LINE = 10;

// Lays the box's texts out without a renderer to learn their height. The width must be set first,
// and the text and the 20 pixels of margin must match draw_info_box, or the window won't fit its
// contents.
int box_text_height() {
    std::string all;
    for (const std::string& t : info_box.texts) all += t;
    add_text_to_word_buffer(true, all.c_str());
    const int width = info_box.rect.w - 20;
    return render_tagged_text(nullptr, 0, 0, width, -1, 0, 0);
}

}  // namespace

// Gathers what is known around a world cell: quest notes, settlements, the player's map markers,
// then trap and net sites. Returns 0 with an empty, hidden box when nothing is near, otherwise 1
// with the size set; the caller must then place it.
int show_map_info_box(int wx, int wy) {
    info_box = InfoBox{};
    const float factor = known_map_zoom_factor();
    // 26 cells are about 10 canvas pixels without zoom (26 / 2.56). Scaling by the factor keeps
    // that distance on screen: 13 cells at zoom 256.
    const int reach = std::max(known_map_view.zoom != 0 ? int(26 * factor) : 26, 1);
    int longest = 0;
    auto take = [&](const std::string& text, int counted) {
        info_box.texts.push_back(text);
        longest = std::max(longest, counted);
    };
    if (known_map_view.quest_marker_mode != 0) {
        bool any = false;
        for (const QuestNote& n : quest_notes) {
            if (n.x == 0 || std::abs(n.x - wx) > reach || std::abs(n.y - wy) > reach) continue;
            for (const auto& t : n.text)
                if (t[0]) {
                    // Counting at least 50 characters makes a box with a quest note no narrower
                    // than 8 * 50 + 20 = 420 pixels.
                    take(t, std::max(50, int(std::strlen(t))));
                    any = true;
                }
        }
        if (any) info_box.texts.push_back("<br>");
    }
    bool any = false;
    for (int y = wy - reach; y <= wy + reach; ++y)
        for (int x = wx - reach; x <= wx + reach; ++x) {
            // What the character remembers decides whether a cell is told of, while the code of
            // the settlement is taken from the actual terrain. The grid test comes first, since
            // the reach may run off the world's edge.
            if (!in_world_grid(x, y) || stored_world_remembered[map_index(x, y)] == CODE_OUTSIDE) continue;
            if (!is_settlement_code(stored_world_terrain_at(x, y))) continue;
            take(std::string(world_place_text(x, y, 1)) + "<br>", 0);
            longest = std::max(longest, tagged_length(info_box.texts.back()));
            any = true;
        }
    if (any) info_box.texts.push_back("<br>");
    for (const MapViewMarker& m : read_map_view_markers()) {
        if (m.x == 0 && m.y == 0) continue;
        if (std::abs(m.x - wx) > reach || std::abs(m.y - wy) > reach) continue;
        if (info_box.markers.size() >= 10) break;
        info_box.markers.push_back(m);
        const int l1 = int(strnlen(m.line1, sizeof m.line1)), l2 = int(strnlen(m.line2, sizeof m.line2));
        // The 4 extra characters make room for the coloured cross drawn left of the marker's
        // lines.
        longest = std::max(longest, std::max(l1, l2) + 4);
    }
    any = false;
    for (const Marker& m : Markers) {
        if (m.world_x == 0 || std::abs(m.world_x - wx) > reach || std::abs(m.world_y - wy) > reach) continue;
        if (!in_world_grid(m.world_x, m.world_y) ||
            stored_world_remembered[map_index(m.world_x, m.world_y)] == CODE_OUTSIDE)
            continue;
        if (!(m.object_flags & (MARK_NETS | MARK_TRAPS))) continue;
        const std::string when = days_ago_text(marker_day_lag(m, Plr.days_played));
        // A cell with both nets and traps is listed once, as a trapping site.
        const char* what = (m.object_flags & MARK_TRAPS) ? "Trapping site" : "Net site";
        take(std::string(what) + ", visited " + when + ".<br>", 0);
        longest = std::max(longest, tagged_length(info_box.texts.back()));
        any = true;
    }
    if (any) info_box.texts.push_back("<br>");
    if (info_box.texts.empty() && info_box.markers.empty()) return 0;
    // Eight pixels a character plus the margins: 60 characters give 500. Up to 35 characters stay
    // at 300, and from 88 on the width stops at 720 and the text wraps.
    info_box.rect.w = std::clamp(8 * longest + 20, 300, 720);
    int h = box_text_height() + 10;
    // Must match the steps in draw_info_box: half a line of gap, two and a half lines for each
    // marker, and the hint below them. Three markers add 20 + 75 = 95 pixels.
    if (!info_box.markers.empty()) h += 2 * INFO_LINE + int(2.5 * INFO_LINE * double(info_box.markers.size()));
    info_box.rect.h = h;
    info_box.shown = true;
    return 1;
}

namespace {

// Puts the box beside the pointer (px, py) as the screen allows.
void place_info_box(int px, int py) {
    SDL_Rect& b = info_box.rect;
    // Right of the pointer while it fits: a box 420 wide fits there up to px = 343. Beyond that it
    // is centred on the pointer and put above it, or below when the top would be cut off.
    if (px + 16 + b.w < 780) {
        b.x = px + 16;
        b.y = py - 16;
    } else {
        b.x = std::max(px - b.w / 2, 10);
        b.y = py - 16 - b.h;
        if (b.y < 0) b.y = py + 16;
    }
    // The inner max covers a box taller than the canvas: the upper bound becomes 0 instead of
    // negative, which std::clamp requires, and the box starts at the top.
    b.y = std::clamp(b.y, 0, std::max(CANVAS_H - b.h, 0));
}

void draw_info_box() {
    if (!info_box.shown || !canvas) return;
    const SDL_Rect& b = info_box.rect;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(canvas);
    if (!r) return;
    draw_window(b.x, b.y, b.w, b.h, nullptr, WIN_PLAIN_FILL, map_rgb(226, 197, 153));
    std::string all;
    for (const std::string& t : info_box.texts) all += t;
    add_text_to_word_buffer(true, all.c_str());
    // The height of the rendered text sets where the marker list begins, so the list follows the
    // text however it wrapped.
    int y = b.y + 6 + render_tagged_text(r, b.x + 10, b.y + 6, b.w - 20, 0, 0xFF000000u, 0);
    if (!info_box.markers.empty()) {
        y += INFO_LINE / 2;
        for (const MapViewMarker& m : info_box.markers) {
            cross(r, b.x + 16, y + 8, std::max(int(5 * known_map_zoom_factor()), 2),
                  packed(map_view_marker_rgb(m.colour)));
            char line[MAP_VIEW_MARKER_LINE + 1];
            copy_field(line, sizeof line, m.line1, sizeof m.line1);
            render_text_at(r, b.x + 30, y, line, 0xFF000000u, 0);
            copy_field(line, sizeof line, m.line2, sizeof m.line2);
            render_text_at(r, b.x + 30, y + INFO_LINE, line, 0xFF000000u, 0);
            y += int(2.5 * INFO_LINE);
        }
        render_text_at(r, b.x + 10, y, "Press [A] to edit the markers here.", 0xFF985A3Cu, 0);
    }
    canvas_drawn();  // what the renderer laid on the canvas
    SDL_DestroyRenderer(r);
}

}  // namespace

// ------------------------------------------------------------ legends

namespace {

// The code is a culture code for area_colour. The order of the table is the order on screen, not
// that of the codes.
struct LegendEntry {
    const char* name;
    int code;
};
constexpr LegendEntry legend_entries[] = {{"Kaumo", 0},     {"Kiesse", 2},        {"Reemi", 3},     {"Koivula", 6},
                                          {"Sartola", 4},   {"Driik", 1},         {"Islanders", 5}, {"Kuikka-tribe", 7},
                                          {"Owl-tribe", 8}, {"Seal-tribe", 9}};

// Ten names at 10 pixels each end at y + 90. Rororadit stands apart at a height given by the
// caller, which must leave it clear of them.
void write_culture_entries(int x, int y, int rororadit_y) {
    int ly = y;
    for (const LegendEntry& e : legend_entries) {
        draw_text_at(x, ly, e.name, area_colour(e.code), 1);
        ly += 10;
    }
    draw_text_at(x, rororadit_y, "Rororadit", area_colour(11), 1);
}

void draw_marker_legend(int x, int y, bool quests) {
    draw_window(x, y, 200, 180, "MAP MARKER INDICATORS", 0);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(canvas);
    if (!r) return;
    struct Row {
        const char* text;
        int y, type;
        uint32_t colour;
    };
    const Row rows[] = {{"You", 30, 3, 0},         {"Village", 50, 1, 0},          {"Cave", 62, 2, 0},
                        {"Shelter", 74, 8, 0},     {"Your settlement", 86, 4, 0},  {"Trap", 98, 5, 0},
                        {"Net", 110, 7, 0},        {"Marked location", 125, 6, 0xA80000},
                        {"Quest location", 140, 9, 0}, {"Quest related area", 155, 10, 0}};
    // symbol_size reads the zoom from the shared view, so it is set to 0 for these drawings and
    // put back afterwards. A return between the two would leave the map's zoom lost.
    const int kept_zoom = known_map_view.zoom;
    known_map_view.zoom = 0;  // the legend's symbols stand at their own size
    for (const Row& row : rows) {
        if (!quests && row.type >= 9) continue;
        // These sizes go through symbol_size: the quest symbol's 4 doubles to a radius of 8, the
        // area's 6 is taken as it is.
        const int size = row.type == 10 ? 6 : (row.type == 6 ? 5 : 4);
        draw_map_symbol(r, x + 25, y + row.y + 4, row.type, row.colour, size);
        draw_text_at(x + 40, y + row.y, row.text, colour_white(), 1);
    }
    known_map_view.zoom = kept_zoom;
    canvas_drawn();  // what the renderer laid on the canvas
    SDL_DestroyRenderer(r);
}

// The names stand in their region colours, some of them dark: the window
// is light so that every one reads.
void draw_culture_legend(int x, int y) {
    draw_window(x, y, 200, 160, "CULTURAL REGIONS", WIN_PLAIN_FILL, map_rgb(226, 197, 153));
    write_culture_entries(x + 20, y + 30, y + 140);
}

}  // namespace

// The same legend as a box of its own at a fixed place, for use without the rest of the map
// screen.
void draw_culture_legend_box() {
    if (!canvas) return;
    draw_window(545, 355, 235, 160, "CULTURAL REGION INDICATORS", WIN_PLAIN_FILL, map_rgb(226, 197, 153));
    write_culture_entries(595, 385, 495);
}

// ------------------------------------------------------------ the screen

namespace {

int quest_count = 0;
bool target_cursor = false;
int cursor_x = MAP_X + MAP_W / 2, cursor_y = MAP_Y + MAP_H / 2;

// Repaints the canvas from the surface as composed last; it doesn't compose. Legends of layers
// that are switched off are darkened by a translucent rectangle.
void build_screen() {
    if (SDL_Surface* backdrop = background_picture(BG_WIDEWORLD)) {
        SDL_Rect all = {0, 0, CANVAS_W, CANVAS_H};
        canvas_drawn();
        SDL_BlitScaled(backdrop, nullptr, canvas, &all);
    } else {
        draw_picture("bg-wideworld.jpg", 0, 0, CANVAS_W, CANVAS_H);
    }
    draw_screen_title_bar("MAP OF KNOWN AREAS");
    draw_window(490, 490, 300, 75, nullptr, 0);
    load_screen_info_text("KNOWN_AREAS_MAP");
    draw_tagged_text(500, 497, 280, 0, colour_white(), 1);
    // The quests' rows stand only while quests are switched on.
    draw_marker_legend(545, 45, society_switch != 0);
    if (!known_map_view.show_map_markers) draw_translucent_rect(545, 45, 200, 180, map_rgb(0, 0, 0), 148);
    draw_culture_legend(545, 290);
    if (!known_map_view.show_cultural_regions) draw_translucent_rect(545, 290, 200, 160, map_rgb(0, 0, 0), 148);
    // The map, its frame and the part of the surface the zoom shows.
    fill_canvas_rect(MAP_X - 2, MAP_Y - 2, MAP_W + 4, MAP_H + 4, map_rgb(0, 0, 0));
    if (base_surface) {
        const int z = known_map_view.zoom;
        // Zooming is just this crop: z = 256 takes the middle 512 x 512 pixels and stretches them
        // over the same 400 x 400 frame.
        SDL_Rect src = {z, z, KNOWN_MAP_SIZE - 2 * z, KNOWN_MAP_SIZE - 2 * z};
        SDL_Rect dst = {MAP_X, MAP_Y, MAP_W, MAP_H};
        canvas_rows_drawn(dst.y, dst.h);
        SDL_BlitScaled(base_surface, &src, canvas, &dst);
    }
    if (target_cursor) {
        const Uint32 white = colour_white();
        draw_line(cursor_x - 8, cursor_y, cursor_x + 8, cursor_y, white);
        draw_line(cursor_x, cursor_y - 8, cursor_x, cursor_y + 8, white);
    }
}

// Builds the list that LIST_Go runs. The code given to an item is what the screen's loop later
// reads from list_items, so a new command needs an item here and a case there.
void build_menu() {
    list_init(-1, "", 0, 0, 0, 0, LIST_TYPE_PLACED);
    list_header.confirm = 1;
    char arrow[4];
    const struct {
        int glyph, key, x, y;
    } arrows[] = {{27, KEY_LEFT, 15, 230}, {26, KEY_RIGHT, 445, 230}, {24, KEY_UP, 230, 25}, {25, KEY_DOWN, 230, 455}};
    for (const auto& a : arrows) {
        format_text(arrow, sizeof arrow, "%c", a.glyph);
        list_add_item_at(a.x, a.key, a.y, arrow);
    }
    list_add_item_at(550, 'M', 230, "M.Toggle map markers");
    list_add_item_at(550, 'A', 245, "A.Add/edit custom marker");
    // Offered when the screen was opened for a quest or the scan at opening found one, as there
    // would be nothing to toggle otherwise.
    if (opened_for != 0 || quest_count > 0) list_add_item_at(550, 'Q', 260, "Q.Toggle quest markers");
    list_add_item_at(550, 'C', 455, "C.Toggle cultural regions");
    list_add_item_at(550, KEY_F3, 570, "F3.Toggle target cursor");
    list_add_item_at(10, KEY_ESC, 570, "ESC.Exit");
    draw_text_at(13, 528, "Zoom map view by mouse wheel or with the following keys:", colour_white(), 1);
    draw_text_with_keycaps(10, 540, "[CTRL -] Zoom out [CTRL +] Zoom in [CTRL 0] Reset or max", colour_white());
    // Items without text: they put the zoom keys on the list, so that these come back as rows like
    // the visible commands.
    list_add_item_at(0, KEY_CTRL_MINUS, 0, "");
    list_add_item_at(0, KEY_CTRL_PLUS, 0, "");
    list_add_item_at(0, KEY_CTRL_0, 0, "");
}

// The marker edited by A: the box's one marker, a choice among several,
// else the character's own cell.
void add_or_edit_marker() {
    MapViewMarker m{};
    if (info_box.markers.size() == 1) {
        m = info_box.markers[0];
    } else if (info_box.markers.size() > 1) {
        const int i = select_map_view_marker(info_box.markers);
        // Nothing was chosen among the markers, so nothing is edited.
        if (i < 0) return;
        m = info_box.markers[size_t(i)];
    } else if (!read_map_view_marker(plr_world_x(), plr_world_y(), m)) {
        // Drops whatever the failed read may have left in m, so that editing starts from a blank
        // marker.
        m = MapViewMarker{};
    }
    edit_map_view_marker(m);
}

}  // namespace

// Clears what belongs to one game's visits. The view's centre, zoom and switches and the composed
// surface stay as they are; the next opening sets a new centre and composes again.
void reset_known_map() {
    clear_quest_notes();
    info_box = InfoBox{};
    visit_quests.clear();
    opened_for = 0;
    target_cursor = false;
}

// Runs the screen until it is left. A quest number centres the map on that quest's place and
// limits the quest markers to it; 0 opens it on the player.
void known_areas_map_screen(int quest) {
    play_music("music_chant.ogg");
    quest_count = scan_quest_files("");
    info_box = InfoBox{};
    visit_quests.clear();
    target_cursor = false;
    // On the world map the player's cell becomes the zoom origin, and what
    // he has seen there is the known world; a local map keeps its origin.
    if (is_world_map()) {
        Plr.zoom_origin_x = player_x;
        Plr.zoom_origin_y = player_y;
        // The composition reads the stored layer, so without this copy cells seen since it was
        // last stored would still be black.
        std::memcpy(stored_world_remembered, remembered_layer, sizeof stored_world_remembered);
    }
    known_map_view.centre_x = Plr.zoom_origin_x;
    known_map_view.centre_y = Plr.zoom_origin_y;
    opened_for = quest;
    if (quest != 0) {
        const QuestRecord* q = visit_quest(quest);
        if (q && q->location_x != 0) {
            known_map_view.centre_x = q->location_x;
            known_map_view.centre_y = q->location_y;
        }
        known_map_view.quest_marker_mode = 1;
    } else if (known_map_view.quest_marker_mode == 1) {
        // Mode 1 left from an earlier visit has no quest to show now, so it becomes the view of
        // the open quests. Mode 0, switched off by the player, is kept.
        known_map_view.quest_marker_mode = 2;
    }
    // The player or the quest may be near the world's edge, where the centre isn't allowed to go.
    clamp_known_map_centre();
    // Paired with the restore and free at the end, which is why the loop is left by break and not
    // by return.
    save_screen_under("knownmap");
    draw_known_areas_map();
    for (;;) {
        build_screen();
        draw_info_box();
        build_menu();
        present_screen();
        const int row = LIST_Go();
        // A result that is neither a confirmation nor a row of the list counts as ESC and closes
        // the screen.
        int key = KEY_ESC;
        if (row == LIST_CONFIRMED) key = LIST_CONFIRMED;
        else if (row >= 0 && row < list_header.count) key = list_items[row].code;
        const bool had_box = info_box.shown;
        if (key == KEY_ESC) break;
        bool recompose = true;
        if (key == LIST_CONFIRMED) {
            const int px = target_cursor ? cursor_x : mouse_x, py = target_cursor ? cursor_y : mouse_y;
            // With a box open, a confirmation anywhere just closes it; the next one inside the
            // frame opens a new box. The frame's far edges are excluded, so px runs from 40 to
            // 439.
            if (!had_box && px >= MAP_X && px < MAP_X + MAP_W && py >= MAP_Y && py < MAP_Y + MAP_H) {
                int wx, wy;
                known_map_cell_at(px, py, wx, wy);
                if (show_map_info_box(wx, wy)) place_info_box(px, py);
            } else {
                info_box.shown = false;
            }
            // The box lies on the canvas, not in the surface, so the repaint at the top of the
            // loop is enough.
            recompose = false;
        } else if (key == 'A') {
            add_or_edit_marker();
            // Reset after the editing, which takes its markers from the box, and before the
            // composition that shows the changed marker.
            info_box = InfoBox{};
        } else {
            info_box = InfoBox{};
            switch (key) {
            case 'M': known_map_view.show_map_markers = !known_map_view.show_map_markers; break;
            case 'C': known_map_view.show_cultural_regions = !known_map_view.show_cultural_regions; break;
            case 'Q': {
                int& mode = known_map_view.quest_marker_mode;
                // Switching on again returns to the mode the screen was opened with: 1 for a
                // single quest, 2 for the general view.
                mode = mode != 0 ? 0 : (opened_for != 0 ? 1 : 2);
                break;
            }
            case KEY_F3:
                target_cursor = !target_cursor;
                cursor_x = MAP_X + MAP_W / 2;
                cursor_y = MAP_Y + MAP_H / 2;
                // The mouse is brought to the middle of the frame too, so that pointer and cursor
                // start together.
                if (target_cursor && game_window) SDL_WarpMouseInWindow(game_window, cursor_x, cursor_y);
                recompose = false;
                break;
            case KEY_LEFT: case KEY_RIGHT: case KEY_UP: case KEY_DOWN: {
                const int dx = key == KEY_LEFT ? -1 : key == KEY_RIGHT ? 1 : 0;
                const int dy = key == KEY_UP ? -1 : key == KEY_DOWN ? 1 : 0;
                // The arrow keys serve two uses: with the cursor on they move it 12 pixels within
                // the frame and leave the map alone, otherwise they scroll the map, which needs a
                // new composition.
                if (target_cursor) {
                    cursor_x = std::clamp(cursor_x + 12 * dx, MAP_X, MAP_X + MAP_W - 1);
                    cursor_y = std::clamp(cursor_y + 12 * dy, MAP_Y, MAP_Y + MAP_H - 1);
                    recompose = false;
                } else {
                    scroll_known_map(dx, dy);
                }
                break;
            }
            case KEY_CTRL_PLUS: zoom_known_map(1); break;
            case KEY_CTRL_MINUS: zoom_known_map(-1); break;
            case KEY_CTRL_0: zoom_known_map(0); break;
            default: recompose = false; break;
            }
        }
        if (recompose) draw_known_areas_map();
    }
    info_box = InfoBox{};
    target_cursor = false;
    // Frees the cached records, so the next visit reads them afresh and sees quests that have
    // changed meanwhile.
    visit_quests.clear();
    restore_screen_under("knownmap");
    free_screen_under("knownmap");
    stop_all_sound();
    present_screen();
}
