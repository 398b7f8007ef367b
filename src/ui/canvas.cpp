// The canvas, the renderer and presenting frames.
#include "ui/canvas.h"

#include <SDL_image.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "base/config.h"
#include "base/debug_log.h"
#include "base/fatal.h"
#include "base/platform.h"

SDL_Window* game_window = nullptr;
SDL_Renderer* game_renderer = nullptr;
SDL_Surface* canvas = nullptr;
SDL_Texture* screen_texture = nullptr;
SDL_PixelFormat* canvas_format = nullptr;
bool graphics_initialised = false;

int map_view_state = 0;
bool no_flush = false;
bool present_hold = false;

SDL_Surface* translucency_surface = nullptr;
SDL_Surface* prompt_backup_surface = nullptr;
SDL_Surface* background_surface = nullptr;
SDL_Surface* snapshot_surface = nullptr;
SDL_Surface* panel_sheet = nullptr;
SDL_Surface* sky_surface = nullptr;
SDL_Renderer* sky_renderer = nullptr;
SDL_Surface* compass_surface = nullptr;
SDL_Renderer* compass_renderer = nullptr;
CanvasColours colours;

namespace {

struct SaveUnder {
    char name[100];
    SDL_Surface* surface;  // the whole canvas, or with a rectangle only its part on the canvas
    SDL_Rect rect;
    SDL_Rect kept;  // the part of rect on the canvas, which surface holds
    bool has_rect;
};
SaveUnder save_unders[SAVE_UNDER_SLOTS];

struct RendererCopy {
    char name[100];
    SDL_Surface* pixels;  // output pixels, ARGB8888
    SDL_Rect viewport;
};
RendererCopy renderer_copies[SAVE_UNDER_SLOTS];

bool snapshot_pending = false;
int screenshot_counter = 0;

const char* RENDERER_REPORT = "debug_renderer.txt";

// One line of the renderer report, ended by "\n\r" as the report always was.
void report_line(const char* text) {
    FILE* f = std::fopen(RENDERER_REPORT, "at");
    if (f == nullptr) return;
    std::fputs(text, f);
    std::fputs("\n\r", f);
    std::fclose(f);
}

__attribute__((format(printf, 1, 2))) void report_format(const char* fmt, ...) {
    char line[300];
    va_list args;
    va_start(args, fmt);
    vformat_text(line, sizeof line, fmt, args);
    va_end(args);
    report_line(line);
}

void report_drivers() {
    char line[300];
    int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) != 0) continue;
        report_line("==========================================");
        format_text(line, sizeof line, "RenderDriverInfo #%d", i);
        report_line(line);
        report_format("NAME: %s", info.name ? info.name : "");
        report_line((info.flags & SDL_RENDERER_ACCELERATED) ? "ACCELERATED OK" : "ACCELERATED !NO!");
        report_line((info.flags & SDL_RENDERER_TARGETTEXTURE) ? "TARGETTEXTURE OK"
                                                               : "TARGETTEXTURE !NO!");
        report_line((info.flags & SDL_RENDERER_SOFTWARE) ? "SOFTWARE: YES" : "SOFTWARE: NO");
        // All 16 slots, whatever the driver's own count.
        for (int k = 0; k < 16; ++k)
            report_format(" pixelformat: %s", SDL_GetPixelFormatName(info.texture_formats[k]));
    }
}

void make_renderer() {
    game_renderer =
        SDL_CreateRenderer(game_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    SDL_RendererInfo info{};
    bool old_hardware = ini_flag_default_no("OLD_HARDWARE_MODE");
    if (game_renderer == nullptr) {
        // The dummy video driver (and some machines) has no accelerated
        // renderer: fall back to the software one instead of giving up.
        report_format("!! ACCELERATED RENDERER NOT AVAILABLE (%s) !!", SDL_GetError());
        report_line(" SELECTING SOFTWARE RENDERER");
    } else {
        SDL_GetRendererInfo(game_renderer, &info);
        if (!(info.flags & SDL_RENDERER_TARGETTEXTURE) || old_hardware) {
            report_format("!! SELECTED RENDERER (%s) TARGETTEXTURE FAIL !!",
                          info.name ? info.name : "");
            SDL_DestroyRenderer(game_renderer);
            game_renderer = nullptr;
            report_line(" SELECTING SOFTWARE RENDERER");
        }
    }
    if (game_renderer == nullptr)
        game_renderer =
            SDL_CreateRenderer(game_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (game_renderer == nullptr) {
        char text[400];
        format_text(text, sizeof text, "Unable to init video. SDL_GetError() returned %s",
                    SDL_GetError());
        exit_with_message(text);
    }
}

void report_renderer() {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(game_renderer, &info);
    char line[300];
    const char* dashes = "---------------------------------------------------";
    report_line(dashes);
    report_format("Used renderer: %s", info.name ? info.name : "");
    if (info.flags & SDL_RENDERER_SOFTWARE) report_line("renderer is software fallback");
    if (info.flags & SDL_RENDERER_ACCELERATED) report_line("renderer uses hardware acceleration");
    const char* quality = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY);
    report_format("render_scale_quality:%s\n\r", quality ? quality : "");
    format_text(line, sizeof line, "max_texture_width: %d\n\rmax_texture_height: %d",
                info.max_texture_width, info.max_texture_height);
    report_line(line);
    report_line((info.flags & SDL_RENDERER_TARGETTEXTURE)
                    ? "OK : targettexture rendering"
                    : "FAILED : no support for targettexture rendering");
    report_line(dashes);
}

SDL_Surface* new_canvas_surface() {
    if (canvas == nullptr) return nullptr;
    return SDL_CreateRGBSurfaceWithFormat(0, CANVAS_W, CANVAS_H, 32, canvas->format->format);
}

// Copies a whole surface onto another with blending off.
void copy_surface(SDL_Surface* from, const SDL_Rect* area, SDL_Surface* to) {
    if (from == nullptr || to == nullptr) return;
    SDL_BlendMode old;
    SDL_GetSurfaceBlendMode(from, &old);
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_Rect dst = area ? *area : SDL_Rect{0, 0, 0, 0};
    surface_area_drawn(to, dst.x, dst.y, area ? area->w : from->w, area ? area->h : from->h);
    SDL_BlitSurface(from, area, to, area ? &dst : nullptr);
    SDL_SetSurfaceBlendMode(from, old);
}

// The shift of a mask that is one whole byte of a 32-bit pixel; -1 for any
// other mask.
int byte_shift(Uint32 mask) {
    for (int shift = 0; shift < 32; shift += 8)
        if (mask == (Uint32(0xFF) << shift)) return shift;
    return -1;
}

// Where a 32-bit format keeps its colour bytes and its alpha (-1: none).
struct ByteOrder {
    int r = -1, g = -1, b = -1, a = -1;
};

bool byte_order(const SDL_PixelFormat* f, ByteOrder* o) {
    if (f == nullptr || f->BytesPerPixel != 4 || f->palette != nullptr) return false;
    o->r = byte_shift(f->Rmask);
    o->g = byte_shift(f->Gmask);
    o->b = byte_shift(f->Bmask);
    o->a = f->Amask != 0 ? byte_shift(f->Amask) : -1;
    return o->r >= 0 && o->g >= 0 && o->b >= 0 && (f->Amask == 0 || o->a >= 0);
}

// Named shots: the frame on screen is kept, and written only when the key
// script names it.
bool named_shots = false;
SDL_Surface* last_shown_frame = nullptr;

// The test seam: the composed frame as a numbered BMP before it is shown.
void write_test_screenshot() {
    const char* folder = test_seam("KSM_TEST_SCREENSHOT");
    if (folder == nullptr || game_renderer == nullptr) return;
    if (named_shots) {
        // Kept (in one surface, read anew at every present), not written.
        if (!read_renderer_output_into(last_shown_frame)) {
            SDL_FreeSurface(last_shown_frame);
            last_shown_frame = nullptr;
        }
        return;
    }
    if (!read_renderer_output_into(last_shown_frame)) return;
    char path[1200];
    format_text(path, sizeof path, "%s/frame_%06d.bmp", folder, screenshot_counter + 1);
    if (SDL_SaveBMP(last_shown_frame, path) == 0) ++screenshot_counter;
}

// The counts a WindowMark reads.
uint32_t frames_shown = 0;
uint32_t window_draws = 0;
uint32_t texture_draws = 0;
bool laying_view_in_present = false;

// Shows the composed frame: the screenshot seam, then the real present.
void show_frame() {
    exit_if_termination_requested();  // long drawings end at once too
    mark_progress();
    write_test_screenshot();
    SDL_RenderPresent(game_renderer);
    ++frames_shown;
}

bool has_logical_size() {
    if (game_renderer == nullptr) return false;
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(game_renderer, &w, &h);
    return w != 0 && h != 0;
}

void output_scale(float* sx, float* sy) {
    int w = CANVAS_W, h = CANVAS_H;
    output_size(&w, &h);
    *sx = float(w) / float(CANVAS_W);
    *sy = float(h) / float(CANVAS_H);
}

SaveUnder* find_slot(const char* name) {
    if (name == nullptr || name[0] == 0) return nullptr;
    for (auto& s : save_unders)
        if (s.name[0] != 0 && std::strcmp(s.name, name) == 0) return &s;
    return nullptr;
}

void free_slot(SaveUnder& s) {
    s.name[0] = 0;
    if (s.surface) SDL_FreeSurface(s.surface);
    s.surface = nullptr;
    s.has_rect = false;
}

// Restores a copy of the canvas and shows it with the map view.
void restore_with_map(SDL_Surface* copy) {
    bool old = no_flush;
    no_flush = true;
    copy_surface(copy, nullptr, canvas);
    no_flush = old;
    map_view_state = 1;
    if (!no_flush) present_screen();
}

}  // namespace

int set_render_target(SDL_Texture* target) {
    if (target != nullptr) ++texture_draws;
    return SDL_SetRenderTarget(game_renderer, target);
}

void note_window_drawn() { ++window_draws; }

void note_if_on_window(SDL_Renderer* renderer) {
    if (renderer != nullptr && renderer == game_renderer && SDL_GetRenderTarget(renderer) == nullptr)
        note_window_drawn();
}

void free_surface(SDL_Surface*& s) {
    if (s) SDL_FreeSurface(s);
    s = nullptr;
}

void lay_surface(SDL_Surface* from, SDL_Surface* to, int x, int y) {
    if (from == nullptr || to == nullptr) return;
    surface_area_drawn(to, x, y, from->w, from->h);
    ByteOrder f, t;
    SDL_Rect clip;
    SDL_GetClipRect(to, &clip);
    const bool inside = x >= clip.x && y >= clip.y && x + from->w <= clip.x + clip.w && y + from->h <= clip.y + clip.h;
    const bool bytes = inside && !SDL_MUSTLOCK(from) && !SDL_MUSTLOCK(to) && byte_order(from->format, &f) &&
                       byte_order(to->format, &t) && f.g == 8 && t.g == 8 && (f.a < 0 || f.a == 24) &&
                       (t.a < 0 || t.a == 24);
    // Green in the second byte and any alpha in the top one: the colours
    // are either in the same order or red and blue change places (the
    // first and the third byte).
    const bool same = bytes && f.r == t.r && f.b == t.b;
    const bool swapped = bytes && f.r == t.b && f.b == t.r && ((f.r == 0 && f.b == 16) || (f.r == 16 && f.b == 0));
    if (!same && !swapped) {
        SDL_BlendMode old;
        SDL_GetSurfaceBlendMode(from, &old);
        SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
        SDL_Rect dst{x, y, from->w, from->h};
        SDL_BlitSurface(from, nullptr, to, &dst);
        SDL_SetSurfaceBlendMode(from, old);
        return;
    }
    // With no blending the colours go as they are, and the alpha where both
    // have one; on a format with alpha a picture with none is opaque. The
    // spare byte of a format with no alpha is as SDL leaves it: nothing from
    // a picture in the same order, what it held when the colours change
    // places. Each pixel is kept in place under `keep`, with red and blue
    // moved across where they change places.
    const Uint32 alpha_kept = t.a >= 0 && f.a >= 0 ? 0xFF000000u : 0;
    const Uint32 add = t.a >= 0 && f.a < 0 ? 0xFF000000u : 0;
    const Uint32 spare = swapped && t.a < 0 ? 0xFF000000u : 0;
    const Uint32 keep = (swapped ? 0x0000FF00u : 0x00FFFFFFu) | alpha_kept;
    const bool whole_copy = same && (f.a >= 0) == (t.a >= 0);
    for (int row = 0; row < from->h; ++row) {
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(from->pixels) +
                                                        size_t(row) * size_t(from->pitch));
        auto* out = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(to->pixels) + size_t(y + row) * size_t(to->pitch)) + x;
        if (whole_copy) {
            std::memcpy(out, in, size_t(from->w) * 4);
            continue;
        }
        int i = 0;
#if defined(__SSE2__)
        const __m128i keep4 = _mm_set1_epi32(int(keep)), add4 = _mm_set1_epi32(int(add));
        const __m128i spare4 = _mm_set1_epi32(int(spare));
        const __m128i red4 = _mm_set1_epi32(swapped ? 0x00FF0000 : 0), blue4 = _mm_set1_epi32(swapped ? 0xFF : 0);
        for (; i + 4 <= from->w; i += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            __m128i q = _mm_or_si128(_mm_and_si128(p, keep4), add4);
            q = _mm_or_si128(q, _mm_and_si128(_mm_slli_epi32(p, 16), red4));
            q = _mm_or_si128(q, _mm_and_si128(_mm_srli_epi32(p, 16), blue4));
            q = _mm_or_si128(q, _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i)), spare4));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), q);
        }
#endif
        const Uint32 red = swapped ? 0x00FF0000u : 0, blue = swapped ? 0xFFu : 0;
        for (; i < from->w; ++i) {
            const Uint32 p = in[i];
            out[i] = (p & keep) | add | ((p << 16) & red) | ((p >> 16) & blue) | (out[i] & spare);
        }
    }
}

int mouse_x = 0, mouse_y = 0;
bool map_texture_current = false;

void (*map_view_layer)() = nullptr;
bool (*map_view_cover)(SDL_Rect* covered) = nullptr;

// ------------------------------------------------------------ start-up

void init_colours() {
    colours.black = map_rgb(0, 0, 0);
    colours.outline = map_rgb(0, 0, 0);
    colours.c64_64_32 = map_rgb(64, 64, 32);
    colours.c96_96_64 = map_rgb(96, 96, 64);
    colours.c80_80_32 = map_rgb(80, 80, 32);
    colours.c32_32_32 = map_rgb(32, 32, 32);
    colours.c48_64_80 = map_rgb(48, 64, 80);
    colours.c48_64_80_b = map_rgb(48, 64, 80);
    colours.c80_96_128 = map_rgb(80, 96, 128);
    colours.c56_88_120 = map_rgb(56, 88, 120);
    colours.c160_48_0 = map_rgb(160, 48, 0);
    colours.c80_32_0 = map_rgb(80, 32, 0);
    colours.c144_96_32 = map_rgb(144, 96, 32);
    colours.c56_72_88 = map_rgb(56, 72, 88);
    colours.c80_96_160 = map_rgb(80, 96, 160);
    colours.c208_208_192 = map_rgb(208, 208, 192);
    colours.c212_148_116 = map_rgb(212, 148, 116);
    colours.c84_60_28 = map_rgb(84, 60, 28);
    colours.c168_116_76 = map_rgb(168, 116, 76);
}

namespace {
void* sdl_malloc(size_t size) { return allocate_large_buffer(size); }
void* sdl_calloc(size_t count, size_t size) { return std::calloc(count, size); }
void* sdl_realloc(void* block, size_t size) {
    const size_t had = large_buffer_length(block);
    if (had == 0) return std::realloc(block, size);
    void* moved = allocate_large_buffer(size);
    if (moved == nullptr) return nullptr;
    std::memcpy(moved, block, std::min(had, size));
    release_large_buffer(block);
    return moved;
}
void sdl_free(void* block) {
    if (!release_large_buffer(block)) std::free(block);
}
}  // namespace

void pixels_on_large_pages() { SDL_SetMemoryFunctions(sdl_malloc, sdl_calloc, sdl_realloc, sdl_free); }

namespace {
uint64_t panel_surface_draw_count = 0;
uint64_t work_renderer_count = 0;
}  // namespace

void note_panel_surfaces_drawn() { ++panel_surface_draw_count; }
uint64_t panel_surface_draws() { return panel_surface_draw_count; }
uint64_t work_renderers_made() { return work_renderer_count; }

void create_surfaces(int compass_w, int compass_h) {
    note_panel_surfaces_drawn();
    translucency_surface = new_canvas_surface();
    prompt_backup_surface = new_canvas_surface();
    background_surface = new_canvas_surface();
    snapshot_surface = new_canvas_surface();
    panel_sheet = new_canvas_surface();
    // The sky indicator and the compass box draw with renderers of their own.
    sky_surface = SDL_CreateRGBSurface(0, 96, 74, 32, 0x000000FF, 0x0000FF00, 0x00FF0000,
                                       0xFF000000);
    ++work_renderer_count;
    if (sky_surface) sky_renderer = SDL_CreateSoftwareRenderer(sky_surface);
    compass_surface = SDL_CreateRGBSurface(0, compass_w > 0 ? compass_w : 124, compass_h > 0 ? compass_h : 160,
                                           32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    if (compass_surface) compass_renderer = SDL_CreateSoftwareRenderer(compass_surface);
}

void start_canvas() {
    no_flush = false;

    FILE* f = std::fopen(RENDERER_REPORT, "wt");
    if (f) std::fclose(f);
    report_drivers();
    make_renderer();
    if (logical_resize) SDL_RenderSetLogicalSize(game_renderer, CANVAS_W, CANVAS_H);
    report_renderer();

    init_log_line("create screen");
    canvas = SDL_CreateRGBSurface(0, CANVAS_W, CANVAS_H, 32, 0, 0, 0, 0);
    canvas_drawn();  // a new canvas: nothing laid before is on it
    if (canvas == nullptr) {
        char text[400];
        format_text(text, sizeof text, "Unable to init video. SDL_GetError() returned %s",
                    SDL_GetError());
        exit_with_message(text);
    }
    canvas_format = canvas->format;
    // The screen texture keeps the canvas's own format (that of a usual
    // window too): an upload is a plain copy of rows, and so is laying it
    // over the window, where a texture with an alpha channel would have
    // every pixel converted on the way.
    screen_texture = SDL_CreateTexture(game_renderer, canvas->format->format, SDL_TEXTUREACCESS_STATIC,
                                       CANVAS_W, CANVAS_H);
    // The canvas has no alpha channel: the texture must not blend.
    if (screen_texture) SDL_SetTextureBlendMode(screen_texture, SDL_BLENDMODE_NONE);
    init_colours();
}

namespace {
void forget_owed_frame();
void forget_bands_shown();
}  // namespace

void stop_canvas() {
    free_surface(last_shown_frame);
    for (auto& s : save_unders) free_slot(s);
    for (auto& c : renderer_copies) {
        c.name[0] = 0;
        free_surface(c.pixels);
    }
    snapshot_pending = false;
    if (sky_renderer) SDL_DestroyRenderer(sky_renderer);
    if (compass_renderer) SDL_DestroyRenderer(compass_renderer);
    sky_renderer = compass_renderer = nullptr;
    note_panel_surfaces_drawn();
    free_surface(sky_surface);
    free_surface(compass_surface);
    free_surface(translucency_surface);
    free_surface(prompt_backup_surface);
    free_surface(background_surface);
    free_surface(snapshot_surface);
    free_surface(panel_sheet);
    if (screen_texture) SDL_DestroyTexture(screen_texture);
    screen_texture = nullptr;
    free_surface(canvas);
    canvas_format = nullptr;
    if (game_renderer) SDL_DestroyRenderer(game_renderer);
    game_renderer = nullptr;
    graphics_initialised = false;
    map_view_state = 0;
    no_flush = present_hold = false;
    forget_owed_frame();
    forget_bands_shown();
}

// ------------------------------------------------------------ presenting

void output_size(int* w, int* h) {
    *w = CANVAS_W;
    *h = CANVAS_H;
    if (game_renderer != nullptr && SDL_GetRendererOutputSize(game_renderer, w, h) == 0) return;
    if (game_window != nullptr) SDL_GetWindowSize(game_window, w, h);
}

void upload_screen() {
    if (game_renderer == nullptr || canvas == nullptr || screen_texture == nullptr) return;
    note_window_drawn();
    if (SDL_MUSTLOCK(canvas)) SDL_LockSurface(canvas);
    if (SDL_UpdateTexture(screen_texture, nullptr, canvas->pixels, canvas->pitch) != 0)
        SDL_ClearError();  // a failed upload shows the previous frame; play goes on
    if (SDL_MUSTLOCK(canvas)) SDL_UnlockSurface(canvas);
    SDL_SetRenderDrawColor(game_renderer, 0, 0, 0, 255);
    SDL_RenderClear(game_renderer);
    SDL_RenderCopy(game_renderer, screen_texture, nullptr, nullptr);
}

namespace {

// The canvas's pixels in `part` (inside the canvas) go up to the screen
// texture; a failed upload leaves the part as it was (false).
bool upload_canvas_part(const SDL_Rect& part) {
    if (SDL_MUSTLOCK(canvas)) SDL_LockSurface(canvas);
    const uint8_t* from = static_cast<const uint8_t*>(canvas->pixels) + size_t(part.y) * size_t(canvas->pitch) +
                          size_t(part.x) * canvas->format->BytesPerPixel;
    const bool ok = SDL_UpdateTexture(screen_texture, &part, from, canvas->pitch) == 0;
    if (!ok) SDL_ClearError();
    if (SDL_MUSTLOCK(canvas)) SDL_UnlockSurface(canvas);
    return ok;
}

// The columns of each canvas row drawn since the bands were last compared,
// by strips of 16 columns: bit k of a row's mask stands for columns 16k to
// 16k + 15.
constexpr int STRIP_SHIFT = 4;
constexpr int STRIP_W = 1 << STRIP_SHIFT;
static_assert((CANVAS_W + STRIP_W - 1) / STRIP_W <= 64, "a row's strips fit in its mask");
uint64_t drawn_strips[CANVAS_H];

void forget_drawn_columns() { std::memset(drawn_strips, 0, sizeof drawn_strips); }

// The drawings told on the canvas, counted, and for each band of 16 rows
// and each strip the count at the last one told there: whether a part of
// the canvas was drawn on since a count was taken, however many presents
// came between.
constexpr int BAND_SHIFT = 4;
constexpr int BANDS = (CANVAS_H + (1 << BAND_SHIFT) - 1) >> BAND_SHIFT;
uint64_t canvas_draw_count = 0;
uint64_t band_strip_drawn[BANDS][64];

void note_bands_drawn(int y0, int y1, int first, int last) {
    ++canvas_draw_count;
    for (int b = y0 >> BAND_SHIFT; b <= (y1 - 1) >> BAND_SHIFT; ++b)
        for (int k = first; k <= last; ++k) band_strip_drawn[b][k] = canvas_draw_count;
}

// What the last frame uploaded around a hidden part left: the window
// showed the canvas's pixels in every row of the bands around `hidden`,
// and the count of draws told on the window then. While no draw is told,
// the window's picture is the one compared then, and the part is the same,
// a row of the bands that nothing has drawn on the canvas since still shows
// the same pixels on both (the canvas itself lives until stop_canvas, which
// forgets this).
struct BandsShown {
    bool known = false;
    const SDL_Surface* window = nullptr;
    const void* window_pixels = nullptr;
    SDL_Rect hidden{};
    uint32_t window_draws = 0;
};
BandsShown bands_shown;

void forget_bands_shown() { bands_shown = BandsShown{}; }

// Whether the output shows the canvas pixel for pixel: the output's size,
// and a viewport over all of it.
bool output_is_canvas() {
    int w = 0, h = 0;
    output_size(&w, &h);
    if (w != CANVAS_W || h != CANVAS_H) return false;
    SDL_Rect view;
    SDL_RenderGetViewport(game_renderer, &view);
    return view.x == 0 && view.y == 0 && view.w == CANVAS_W && view.h == CANVAS_H;
}

// The canvas's part that a picture covering `covered` of the output hides,
// when the output shows the canvas pixel for pixel (a scaled copy of a part
// could round its edges otherwise than the copy of the whole).
bool canvas_part_hidden(const SDL_Rect& covered, SDL_Rect* hidden) {
    if (screen_texture == nullptr || canvas == nullptr || !output_is_canvas()) return false;
    const SDL_Rect whole{0, 0, CANVAS_W, CANVAS_H};
    return SDL_IntersectRect(&covered, &whole, hidden);
}

// The picture on the window as the software renderer keeps it, when it
// holds the canvas's pixels as they are (the same format and size, shown
// pixel for pixel): its rows can be compared with the canvas's. Null with
// any other renderer, whose output is not read.
const SDL_Surface* window_picture() {
    if (game_window == nullptr || game_renderer == nullptr || canvas == nullptr) return nullptr;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(game_renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return nullptr;
    if (SDL_GetRenderTarget(game_renderer) != nullptr) return nullptr;
    const SDL_Surface* s = SDL_GetWindowSurface(game_window);
    if (s == nullptr || SDL_MUSTLOCK(s) || s->w != CANVAS_W || s->h != CANVAS_H || s->format == nullptr ||
        s->format->format != canvas->format->format || s->format->BytesPerPixel != 4)
        return nullptr;
    return s;
}

#ifdef KSM_SELF_CHECKS
// Stops the program where a row of the bands that no writer told was drawn
// differs from the window's: the window would go on showing the old pixels.
[[noreturn]] void untold_row(int y, int first, int last) {
    std::fprintf(stderr,
                 "The canvas's row %d was drawn with nothing told: it differs from the window's in columns %d to %d.\n",
                 y, first, last);
    std::abort();
}
#endif

// The rows of `band` (inside the canvas) whose pixels on the window differ
// from the canvas's, as runs of whole rows: the rest already shows what an
// upload and a copy would lay there. With `only_drawn`, only the strips of
// columns told drawn in a row are compared; the others are known to be the
// same.
int changed_runs(const SDL_Surface* shown, const SDL_Rect& band, bool only_drawn, SDL_Rect* runs, int cap) {
    int n = 0;
    const auto* from = static_cast<const uint8_t*>(canvas->pixels);
    const auto* on = static_cast<const uint8_t*>(shown->pixels);
    const auto same = [&](int y, int x0, int x1) {
        return x0 >= x1 || std::memcmp(from + size_t(y) * size_t(canvas->pitch) + size_t(x0) * 4,
                                       on + size_t(y) * size_t(shown->pitch) + size_t(x0) * 4, size_t(x1 - x0) * 4) == 0;
    };
    const int band_to = band.x + band.w;
#ifdef KSM_SELF_CHECKS
    // The columns from x0 up to x1 of row y differ, with nothing told.
    const auto untold_columns = [&](int y, int x0, int x1) {
        int first = x1, last = x0;
        for (int x = x0; x < x1; ++x)
            if (!same(y, x, x + 1)) {
                first = std::min(first, x);
                last = x;
            }
        untold_row(y, first, last);
    };
#endif
    // Whether the row's pixels in the band differ, comparing the strips
    // told drawn (all of them without only_drawn), the neighbours together.
    const auto differs = [&](int y) {
        if (!only_drawn) return !same(y, band.x, band_to);
        bool differ = false;
        int untold_from = band.x;  // the band's columns up to the strips compared
        for (uint64_t strips = drawn_strips[y]; strips != 0 && !differ;) {
            const int first = std::countr_zero(strips);
            const int end = first + std::countr_one(strips >> first);
            strips = end >= 64 ? 0 : strips & ~((uint64_t(1) << end) - 1);
            const int x0 = std::max(band.x, first * STRIP_W), x1 = std::min(band_to, end * STRIP_W);
            if (x0 >= x1) continue;
#ifdef KSM_SELF_CHECKS
            if (!same(y, untold_from, x0)) untold_columns(y, untold_from, x0);
#endif
            untold_from = x1;
            differ = !same(y, x0, x1);
        }
#ifdef KSM_SELF_CHECKS
        if (!differ && !same(y, untold_from, band_to)) untold_columns(y, untold_from, band_to);
#endif
        (void)untold_from;  // read by the self checks alone
        return differ;
    };
    for (int y = band.y; y < band.y + band.h; ++y) {
        if (!differs(y)) continue;
        if (n > 0 && runs[n - 1].y + runs[n - 1].h == y) {
            ++runs[n - 1].h;
        } else if (n < cap) {
            runs[n++] = SDL_Rect{band.x, y, band.w, 1};
        } else {
            runs[n - 1].h = y + 1 - runs[n - 1].y;  // the last run reaches on over the rows between
        }
    }
    return n;
}

// upload_screen for a frame whose part `hidden` the map view will cover:
// only the canvas around it goes up and is copied (the same frame once the
// map view is laid, as the part's pixels are never seen). Where the window's
// picture can be read, only the rows that differ from the canvas go up and
// are copied: the others would be laid over themselves.
void upload_screen_around(const SDL_Rect& hidden) {
    const SDL_Rect bands[4] = {
        {0, 0, CANVAS_W, hidden.y},
        {0, hidden.y + hidden.h, CANVAS_W, CANVAS_H - hidden.y - hidden.h},
        {0, hidden.y, hidden.x, hidden.h},
        {hidden.x + hidden.w, hidden.y, CANVAS_W - hidden.x - hidden.w, hidden.h},
    };
    // The window's picture as the commands given so far leave it.
    const SDL_Surface* shown = window_picture();
    if (shown != nullptr && SDL_RenderFlush(game_renderer) != 0) shown = nullptr;
    const BandsShown& was = bands_shown;
    const bool only_drawn = shown != nullptr && was.known && was.window == shown &&
                            was.window_pixels == shown->pixels && was.window_draws == window_draws &&
                            SDL_RectEquals(&was.hidden, &hidden);
    if (SDL_MUSTLOCK(canvas)) SDL_LockSurface(canvas);
    constexpr int RUNS = 16;
    SDL_Rect parts[4][RUNS];
    int counts[4] = {};
    for (int i = 0; i < 4; ++i) {
        const SDL_Rect& band = bands[i];
        if (band.w <= 0 || band.h <= 0) continue;
        if (shown != nullptr) {
            counts[i] = changed_runs(shown, band, only_drawn, parts[i], RUNS);
        } else {
            parts[i][0] = band;
            counts[i] = 1;
        }
    }
    if (SDL_MUSTLOCK(canvas)) SDL_UnlockSurface(canvas);
    forget_drawn_columns();
    bool laid = true;
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < counts[i]; ++k) laid = upload_canvas_part(parts[i][k]) && laid;
    // The bands and the map view cover the whole output: nothing is cleared
    // (the draw colour is left as a whole upload leaves it).
    SDL_SetRenderDrawColor(game_renderer, 0, 0, 0, 255);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < counts[i]; ++k)
            laid = SDL_RenderCopy(game_renderer, screen_texture, &parts[i][k], &parts[i][k]) == 0 && laid;
    if (shown != nullptr && laid)
        bands_shown = BandsShown{true, shown, shown->pixels, hidden, window_draws};
    else
        forget_bands_shown();
}

}  // namespace

void canvas_area_drawn(int x, int y, int w, int h) {
    const int x0 = std::max(x, 0), x1 = std::min(x + w, CANVAS_W);
    const int y0 = std::max(y, 0), y1 = std::min(y + h, CANVAS_H);
    if (x0 >= x1) return;
    const int first = x0 >> STRIP_SHIFT, last = (x1 - 1) >> STRIP_SHIFT;
    const uint64_t strips = (last >= 63 ? ~uint64_t(0) : (uint64_t(1) << (last + 1)) - 1) & ~((uint64_t(1) << first) - 1);
    for (int r = y0; r < y1; ++r) drawn_strips[r] |= strips;
    if (y0 < y1) note_bands_drawn(y0, y1, first, last);
}

uint64_t canvas_draw_mark() { return canvas_draw_count; }

bool canvas_drawn_since(uint64_t mark, const SDL_Rect& r) {
    const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, CANVAS_W);
    const int y0 = std::max(r.y, 0), y1 = std::min(r.y + r.h, CANVAS_H);
    if (x0 >= x1 || y0 >= y1) return false;
    const int first = x0 >> STRIP_SHIFT, last = (x1 - 1) >> STRIP_SHIFT;
    for (int b = y0 >> BAND_SHIFT; b <= (y1 - 1) >> BAND_SHIFT; ++b)
        for (int k = first; k <= last; ++k)
            if (band_strip_drawn[b][k] > mark) return true;
    return false;
}

void upload_screen_except(const SDL_Rect& covered) {
    if (game_renderer == nullptr || canvas == nullptr || screen_texture == nullptr) return;
    SDL_Rect hidden;
    if (canvas_part_hidden(covered, &hidden)) upload_screen_around(hidden);
    else upload_screen();
}

bool window_mark(WindowMark* out) {
    if (game_renderer == nullptr || !output_is_canvas()) return false;
    const SDL_Surface* shown = window_picture();  // null but for a software window holding the canvas
    if (shown == nullptr) return false;
    *out = WindowMark{shown, frames_shown, window_draws, texture_draws, laying_view_in_present};
    return true;
}

// ------------------------------------------------------------ gathered presents

namespace {

// While presents are gathered, each only notes what it would have shown:
// the whole frame (with the map view laid over it or not, and whether the
// view was to be composed anew first) or some rectangles of the canvas.
// The frame owed is shown once when the gathering ends, or before the game
// waits for a key.
int presents_gathered = 0;
struct OwedFrame {
    bool whole = false;
    bool map = false;      // the last whole frame had the map view laid over it
    bool compose = false;  // a whole frame with the map view asked for the view composed anew
    int rects = 0;
    SDL_Rect rect[8];
};
OwedFrame owed_frame;

void forget_owed_frame() { owed_frame = OwedFrame{}; }

bool gathering_presents() { return presents_gathered > 0 && !no_flush && !present_hold && game_renderer != nullptr; }

void owe_whole_frame() {
    OwedFrame& f = owed_frame;
    f.whole = true;
    f.rects = 0;
    f.map = map_view_state != 0 && map_view_layer != nullptr;
    if (f.map && !map_texture_current) f.compose = true;
    if (map_view_state == 2) map_view_state = 0;
}

void owe_rect(int x, int y, int w, int h) {
    OwedFrame& f = owed_frame;
    if (f.whole) return;  // the whole canvas goes up with it
    const SDL_Rect r{x, y, w, h};
    if (f.rects < int(std::size(f.rect))) {
        f.rect[f.rects++] = r;
        return;
    }
    SDL_Rect& last = f.rect[f.rects - 1];
    SDL_UnionRect(&last, &r, &last);
}

}  // namespace

void gather_presents() { ++presents_gathered; }

void show_gathered_presents() {
    if (presents_gathered > 0 && --presents_gathered == 0) present_owed_frame();
}

void present_owed_frame() {
    const OwedFrame f = owed_frame;
    owed_frame = OwedFrame{};
    if (!f.whole && f.rects == 0) return;
    if (no_flush || game_renderer == nullptr) return;
    const int kept_gathered = presents_gathered;
    presents_gathered = 0;
    const int kept_state = map_view_state;
    const bool kept_current = map_texture_current;
    if (f.whole) {
        // A view composed for a frame that a later one showed without the
        // map is composed all the same, as it was then.
        if (f.compose && !f.map && map_view_layer) {
            map_texture_current = false;
            map_view_layer();
        }
        map_view_state = f.map ? 1 : 0;
        map_texture_current = !f.compose;
        present_screen();
    } else {
        for (int i = 0; i < f.rects; ++i)
            present_rect(f.rect[i].x, f.rect[i].y, f.rect[i].w, f.rect[i].h, i + 1 == f.rects);
    }
    map_view_state = kept_state;
    map_texture_current = kept_current;
    presents_gathered = kept_gathered;
}

int present_screen(int value) {
    if (no_flush || game_renderer == nullptr) return value;
    if (gathering_presents()) {
        owe_whole_frame();
        return value;
    }
    // Where the map view laid over the frame hides part of the canvas, that
    // part need not go up.
    SDL_Rect covered;
    const bool map_laid = map_view_state != 0 && map_view_layer != nullptr;
    if (map_laid && map_view_cover != nullptr && map_view_cover(&covered)) upload_screen_except(covered);
    else upload_screen();
    if (map_view_state != 0) {
        // The view is the last thing laid before the frame is shown.
        laying_view_in_present = true;
        if (map_view_layer) map_view_layer();
        laying_view_in_present = false;
        if (map_view_state == 2) map_view_state = 0;
    }
    if (!present_hold) show_frame();
    return value;
}

void present_screen_with_map() {
    int old_state = map_view_state;
    bool old_current = map_texture_current;
    map_view_state = 1;
    map_texture_current = true;
    present_screen();
    map_view_state = old_state;
    map_texture_current = old_current;
}

void present_rect(int x, int y, int w, int h, int present) {
    if (no_flush || game_renderer == nullptr) return;
    if (gathering_presents()) {
        owe_rect(x, y, w, h);
        return;
    }
    SDL_Rect old_view;
    SDL_RenderGetViewport(game_renderer, &old_view);
    SDL_Rect view;
    if (has_logical_size()) {
        view = {x + old_view.x, y + old_view.y, w, h};
    } else {
        float sx, sy;
        output_scale(&sx, &sy);
        view = {int(x * sx), int(y * sy), int(w * sx), int(h * sy)};
    }
    // Only the rectangle is copied from the screen texture: only its part
    // of the canvas goes up (a whole frame uploads the whole canvas).
    const SDL_Rect whole{0, 0, canvas->w, canvas->h};
    const SDL_Rect wanted{x, y, w, h};
    SDL_Rect part;
    if (SDL_IntersectRect(&wanted, &whole, &part)) upload_canvas_part(part);
    SDL_RenderSetViewport(game_renderer, &view);
    SDL_Rect src = {x, y, w, h};
    note_window_drawn();
    SDL_RenderCopy(game_renderer, screen_texture, &src, nullptr);
    if (present && !present_hold) show_frame();
    // Restore the viewport; the renderer adds the logical offset on the way
    // in, so correct for what it reads back.
    SDL_RenderSetViewport(game_renderer, &old_view);
    SDL_Rect back;
    SDL_RenderGetViewport(game_renderer, &back);
    if (back.x != old_view.x || back.y != old_view.y) {
        SDL_Rect fixed = old_view;
        if (back.x != old_view.x) fixed.x = 2 * old_view.x - back.x;
        if (back.y != old_view.y) fixed.y = 2 * old_view.y - back.y;
        SDL_RenderSetViewport(game_renderer, &fixed);
    }
}

void clear_screen() {
    if (canvas == nullptr) return;
    canvas_drawn();
    SDL_FillRect(canvas, nullptr, map_rgb(0, 0, 0));
    present_screen();
}

void scale_rect_to_output(SDL_Rect* rect) {
    if (rect == nullptr || has_logical_size()) return;
    float sx, sy;
    output_scale(&sx, &sy);
    if (sx == 1.0f && sy == 1.0f) return;
    rect->x = int(rect->x * sx);
    rect->w = int(rect->w * sx);
    rect->y = int(rect->y * sy);
    rect->h = int(rect->h * sy);
}

// With a logical size the renderer already hands mouse events over in
// canvas coordinates; scaling them again would halve them on a doubled
// window. Without one, the window is stretched over the whole output.
static int mouse_to_canvas(int raw, int canvas_size, bool horizontal) {
    if (game_renderer == nullptr || game_window == nullptr) return raw;
    if (has_logical_size()) return raw;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(game_window, &ww, &wh);
    SDL_Rect view;
    SDL_RenderGetViewport(game_renderer, &view);
    int b = horizontal ? ww - 2 * view.x : wh - 2 * view.y;
    if (b <= 0) return raw;  // a window of no size: nothing to scale by
    if (b > canvas_size) return int(std::ceil(double(raw) / (double(b) / canvas_size)));
    return int(std::ceil(double(canvas_size) / b * raw));
}

int mouse_x_to_canvas(int raw_x) { return mouse_to_canvas(raw_x, CANVAS_W, true); }
int mouse_y_to_canvas(int raw_y) { return mouse_to_canvas(raw_y, CANVAS_H, false); }

// ------------------------------------------------------------ save-unders

// Test seam: the slot that holds a name.
int find_screen_under(const char* name) {
    SaveUnder* s = find_slot(name);
    return s ? int(s - save_unders) : -1;
}

void save_screen_under(const char* name, const SDL_Rect* rect) {
    if (canvas == nullptr || name == nullptr) return;
    // A name already in use takes its own slot back, wherever it stands: a
    // free slot before it would leave its old copy behind under the same
    // name, to be restored after this one is freed.
    SaveUnder* same = find_slot(name);
    int slot = same != nullptr ? int(same - save_unders) : -1;
    for (int i = 0; i < SAVE_UNDER_SLOTS && slot < 0; ++i)
        if (save_unders[i].name[0] == 0) slot = i;
    if (slot < 0) slot = 0;
    SaveUnder& s = save_unders[slot];
    // The slot's surface is used again where it has the size and format the
    // new copy needs (each step of a long task that opens its window saves
    // the same part under the same name): the copy overwrites every pixel.
    SDL_Surface* before = s.surface;
    s.surface = nullptr;
    free_slot(s);
    copy_text(s.name, sizeof s.name, name);
    SDL_Rect part{0, 0, canvas->w, canvas->h};
    if (rect != nullptr) {
        // Only the rectangle comes back: only its part on the canvas is kept.
        s.rect = *rect;
        s.has_rect = true;
        const SDL_Rect whole = part;
        if (!SDL_IntersectRect(rect, &whole, &s.kept)) {
            free_surface(before);
            return;
        }
        part = s.kept;
    }
    if (before != nullptr && before->w == part.w && before->h == part.h &&
        before->format->format == canvas->format->format) {
        s.surface = before;
    } else {
        free_surface(before);
        s.surface = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, canvas->format->BitsPerPixel,
                                                   canvas->format->format);
    }
    if (s.surface == nullptr) return;
    SDL_BlendMode old;
    SDL_GetSurfaceBlendMode(canvas, &old);
    SDL_SetSurfaceBlendMode(canvas, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(canvas, &part, s.surface, nullptr);
    SDL_SetSurfaceBlendMode(canvas, old);
}

void restore_screen_under(const char* name) {
    SaveUnder* s = find_slot(name);
    if (s == nullptr || canvas == nullptr) return;
    if (s->has_rect) {
        if (s->surface != nullptr) lay_surface(s->surface, canvas, s->kept.x, s->kept.y);
        present_rect(s->rect.x, s->rect.y, s->rect.w, s->rect.h, 1);
    } else if (s->surface != nullptr) {
        copy_surface(s->surface, nullptr, canvas);
        present_screen();
    }
}

void free_screen_under(const char* name) {
    SaveUnder* s = find_slot(name);
    if (s) free_slot(*s);
}

void take_screen_snapshot() {
    if (snapshot_pending || canvas == nullptr) return;
    SDL_Rect all = {0, 0, CANVAS_W, CANVAS_H};
    copy_surface(canvas, &all, snapshot_surface);
    snapshot_pending = true;
}

void restore_screen_snapshot() {
    copy_surface(snapshot_surface, nullptr, canvas);
    present_screen();
    snapshot_pending = false;
}

void restore_screen_snapshot_with_map() {
    restore_with_map(snapshot_surface);
    snapshot_pending = false;
}

void save_screen_backup() {
    SDL_Rect all = {0, 0, CANVAS_W, CANVAS_H};
    copy_surface(canvas, &all, prompt_backup_surface);
}

KeptCanvasArea::KeptCanvasArea(const SDL_Rect& rect) : rect_(rect) {
    if (canvas == nullptr) return;
    copy_ = SDL_CreateRGBSurfaceWithFormat(0, rect.w, rect.h, canvas->format->BitsPerPixel, canvas->format->format);
    if (copy_ == nullptr) return;
    SDL_Rect from = rect;
    SDL_BlendMode kept;
    SDL_GetSurfaceBlendMode(canvas, &kept);
    SDL_SetSurfaceBlendMode(canvas, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(canvas, &from, copy_, nullptr);
    SDL_SetSurfaceBlendMode(canvas, kept);
}

KeptCanvasArea::~KeptCanvasArea() { free_surface(copy_); }

void KeptCanvasArea::lay_back() const {
    if (copy_ == nullptr || canvas == nullptr) return;
    canvas_area_drawn(rect_.x, rect_.y, rect_.w, rect_.h);
    lay_surface(copy_, canvas, rect_.x, rect_.y);
}

void restore_screen_backup() {
    copy_surface(prompt_backup_surface, nullptr, canvas);
    present_screen();
}


// ------------------------------------------------------------ the renderer

void present_renderer() {
    if (game_renderer == nullptr) return;
    set_render_target(nullptr);
    show_frame();
}


// ------------------------------------------------------------ effects

void fade(SDL_Surface* picture, float seconds, int direction) {
    if (canvas == nullptr) return;
    // A key script sees only where the fade ends.
    if (test_seam("KSM_TEST_KEYS") != nullptr) seconds = 0.0f;
    SDL_Surface* black = new_canvas_surface();
    if (black == nullptr) {
        std::fprintf(stderr, "fade: could not create the black Surface. (%s)\n", SDL_GetError());
        return;
    }
    SDL_FillRect(black, nullptr, map_rgb(0, 0, 0));
    SDL_Surface* source = picture;
    SDL_Surface* canvas_copy = nullptr;
    if (picture == canvas) {
        canvas_copy = SDL_ConvertSurface(canvas, canvas->format, 0);
        if (canvas_copy == nullptr) {
            std::fprintf(stderr, "fade: could not create a copy of the Screen Surface. (%s)\n",
                         SDL_GetError());
            SDL_FreeSurface(black);
            return;
        }
        source = canvas_copy;
    }
    float alpha = direction == 1 ? 0.0f : 255.0f;
    Uint32 last = SDL_GetTicks();
    for (;;) {
        // No time to fade in: go straight to the end.
        if (seconds <= 0.0f) alpha = direction == 1 ? 255.0f : 0.0f;
        Uint32 frame_start = SDL_GetTicks();
        if (source) copy_surface(source, nullptr, canvas);
        SDL_SetSurfaceBlendMode(black, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(black, Uint8(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha));
        canvas_drawn();
        SDL_BlitSurface(black, nullptr, canvas, nullptr);
        if (game_renderer) {
            upload_screen();
            if (!present_hold) show_frame();
        }
        if (direction == 1 ? alpha >= 255.0f : alpha <= 0.0f) break;
        Uint32 spent = SDL_GetTicks() - frame_start;
        if (spent < 5) SDL_Delay(5 - spent);
        Uint32 now = SDL_GetTicks();
        float step = float(now - last) / (seconds * 1000.0f) * 255.0f;
        last = now;
        alpha += direction == 1 ? step : -step;
        if (alpha > 255.0f) alpha = 255.0f;
        if (alpha < 0.0f) alpha = 0.0f;
    }
    SDL_FreeSurface(black);
    if (canvas_copy) SDL_FreeSurface(canvas_copy);
}

void fade_to_black_and_clear(float seconds) {
    present_screen();
    fade(canvas, seconds, 1);
    clear_screen();
}


// ------------------------------------------------------------ developer

// For its lifetime the renderer addresses its whole output: no logical size
// and no viewport; both come back afterwards.
struct WholeOutput {
    SDL_Rect old_view{};
    int lw = 0, lh = 0;
    WholeOutput() {
        SDL_RenderGetViewport(game_renderer, &old_view);
        SDL_RenderGetLogicalSize(game_renderer, &lw, &lh);
        if (lw) SDL_RenderSetLogicalSize(game_renderer, 0, 0);
        SDL_RenderSetViewport(game_renderer, nullptr);
    }
    ~WholeOutput() {
        if (lw) SDL_RenderSetLogicalSize(game_renderer, lw, lh);
        SDL_RenderSetViewport(game_renderer, &old_view);
    }
    WholeOutput(const WholeOutput&) = delete;
    WholeOutput& operator=(const WholeOutput&) = delete;
};

bool read_renderer_output_into(SDL_Surface*& s) {
    if (game_renderer == nullptr) return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(game_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    if (s != nullptr && (s->w != w || s->h != h || s->format->format != SDL_PIXELFORMAT_ARGB8888)) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    if (s == nullptr) s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) return false;
    WholeOutput whole;  // read the whole output whatever viewport is set
    return SDL_RenderReadPixels(game_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
}

bool read_target_pixels(SDL_Texture* target, const SDL_Rect& rect, Uint32* out) {
    if (game_renderer == nullptr) return false;
    SDL_Texture* old = SDL_GetRenderTarget(game_renderer);
    const bool read = SDL_SetRenderTarget(game_renderer, target) == 0 &&
                      SDL_RenderReadPixels(game_renderer, &rect, SDL_PIXELFORMAT_ARGB8888, out, rect.w * 4) == 0;
    SDL_SetRenderTarget(game_renderer, old);
    return read;
}

#ifdef KSM_SELF_CHECKS
CheckedPixels checked_pixels(const SDL_Rect& rect) {
    static std::vector<Uint32> before, after;
    const size_t n = size_t(std::max(rect.w, 0)) * size_t(std::max(rect.h, 0));
    before.resize(n);
    after.resize(n);
    return {before, after};
}
#endif

SDL_Surface* read_renderer_output() {
    SDL_Surface* s = nullptr;
    if (!read_renderer_output_into(s)) {
        if (s) SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

// Test seam: the number of the last frame written.
int test_screenshot_count() { return screenshot_counter; }

void set_named_test_shots(bool on) { named_shots = on; }

bool save_test_shot(const char* name) {
    const char* folder = test_seam("KSM_TEST_SCREENSHOT");
    if (folder == nullptr || last_shown_frame == nullptr || name == nullptr) return false;
    // A name is a plain file name: letters, digits, '-' and '_'.
    for (const char* p = name; *p; ++p)
        if (!std::isalnum(static_cast<unsigned char>(*p)) && *p != '-' && *p != '_') return false;
    char path[1200];
    format_text(path, sizeof path, "%s/%s.bmp", folder, name);
    return SDL_SaveBMP(last_shown_frame, path) == 0;
}

void save_screenshot() {
    SDL_Surface* s = read_renderer_output();
    if (s == nullptr) return;
    SDL_SaveBMP(s, "screenshot.bmp");
    SDL_FreeSurface(s);
}

void save_renderer_copy() {
    if (game_renderer == nullptr) return;
    int slot = -1;
    for (int i = 0; i < SAVE_UNDER_SLOTS; ++i)
        if (std::strcmp(renderer_copies[i].name, "oma") == 0) {
            renderer_copies[i].name[0] = 0;
            free_surface(renderer_copies[i].pixels);
        }
    for (int i = 0; i < SAVE_UNDER_SLOTS && slot < 0; ++i)
        if (renderer_copies[i].name[0] == 0) slot = i;
    if (slot < 0) slot = 0;
    RendererCopy& c = renderer_copies[slot];
    free_surface(c.pixels);
    c.pixels = read_renderer_output();
    if (c.pixels == nullptr) return;
    SDL_RenderGetViewport(game_renderer, &c.viewport);
    copy_text(c.name, sizeof c.name, "oma");
}

void restore_renderer_copy() {
    if (game_renderer == nullptr) return;
    for (auto& c : renderer_copies) {
        if (std::strcmp(c.name, "oma") != 0 || c.pixels == nullptr) continue;
        SDL_Texture* t = SDL_CreateTextureFromSurface(game_renderer, c.pixels);
        if (t) {
            {
                WholeOutput whole;
                note_window_drawn();
                SDL_RenderCopy(game_renderer, t, nullptr, nullptr);
                show_frame();
            }
            SDL_DestroyTexture(t);
        }
        c.name[0] = 0;
        free_surface(c.pixels);
        return;
    }
}

// ------------------------------------------------------------ colours

Uint32 map_rgb(int r, int g, int b) {
    if (canvas_format != nullptr) return SDL_MapRGB(canvas_format, Uint8(r), Uint8(g), Uint8(b));
    // Before the canvas exists: the canvas's own layout (XRGB8888).
    return (Uint32(Uint8(r)) << 16) | (Uint32(Uint8(g)) << 8) | Uint32(Uint8(b));
}

Uint32 map_vga_colour(int r, int g, int b) { return map_rgb(r * 4, g * 4, b * 4); }

Uint32 colour_white() { return map_rgb(255, 255, 255); }

// ------------------------------------------------------------ pixels

void put_pixel(int x, int y, Uint32 colour) {
    if (canvas == nullptr || x < 0 || y < 0 || x >= CANVAS_W || y >= CANVAS_H) return;
    put_surface_pixel(x, y, colour, canvas);
}

Uint32 get_pixel(int x, int y) {
    if (canvas == nullptr || x < 0 || y < 0 || x >= CANVAS_W || y >= CANVAS_H) return 0;
    return get_surface_pixel(x, y, canvas);
}

void put_surface_pixel(int x, int y, Uint32 colour, SDL_Surface* s) {
    if (s == nullptr || x < 0 || y < 0 || x >= s->w || y >= s->h) return;
    surface_area_drawn(s, x, y, 1, 1);
    bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
    int bpp = s->format->BytesPerPixel;
    uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * bpp;
    switch (bpp) {
        case 1: *p = uint8_t(colour); break;
        case 2: *reinterpret_cast<Uint16*>(p) = Uint16(colour); break;
        case 3:
            p[0] = uint8_t(colour);
            p[1] = uint8_t(colour >> 8);
            p[2] = uint8_t(colour >> 16);
            break;
        case 4: *reinterpret_cast<Uint32*>(p) = colour; break;
        default: break;
    }
    if (locked) SDL_UnlockSurface(s);
}

Uint32 get_surface_pixel(int x, int y, SDL_Surface* s) {
    if (s == nullptr || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
    int bpp = s->format->BytesPerPixel;
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * bpp;
    Uint32 v = 0;
    switch (bpp) {
        case 1: v = *p; break;
        case 2: v = *reinterpret_cast<const Uint16*>(p); break;
        case 3: v = Uint32(p[0]) | (Uint32(p[1]) << 8) | (Uint32(p[2]) << 16); break;
        case 4: v = *reinterpret_cast<const Uint32*>(p); break;
        default: break;
    }
    if (locked) SDL_UnlockSurface(s);
    return v;
}

CanvasWriteLog* canvas_write_log = nullptr;

void fill_canvas_rect(int x, int y, int w, int h, Uint32 colour) {
    if (canvas == nullptr || w <= 0 || h <= 0) return;
    note_canvas_write(x, y, w, h);
    canvas_area_drawn(x, y, w, h);
    SDL_Rect r = {x, y, w, h};
    SDL_FillRect(canvas, &r, colour);
}

// ------------------------------------------------------------ the map view

MapViewGeometry map_view;
int32_t view_half_w = 12;
int32_t view_half_h = 11;

void set_map_view_geometry(float zoom) {
    if (zoom <= 0.0f) zoom = 1.0f;
    map_view = MapViewGeometry{};
    map_view.zoom = zoom;
    map_view.view = {15, 85, 450, 460};
    map_view.centre_x = 240;
    map_view.centre_y = 315;
    map_view.cell_w = 18.0f * zoom;
    map_view.cell_h = 20.0f * zoom;
    map_view.half_w = int(450.0f / (18.0f * zoom) * 0.5f);
    if (map_view.half_w == 19) map_view.half_w = 20;
    map_view.half_h = int(460.0f / (20.0f * zoom) * 0.5f);
    map_view.tex_centre_x = 531;
    map_view.tex_centre_y = 590;
    map_view.src_x = 306;
    map_view.src_y = 360;
    map_view.cells_across = 450.0f / zoom;
    map_view.cells_down = 460.0f / zoom;
    view_half_w = map_view.half_w;
    view_half_h = map_view.half_h;
}

