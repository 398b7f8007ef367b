// The map view overlay: the map drawing renders tiles into the base
// texture; here the view texture is composed from it (night tint and light
// glows) and laid over the map rectangle at each present. The flashes and
// fades of the map view live here too.
#include "ui/map_overlay.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ui/canvas.h"
#include "base/files.h"
#include "ui/gfx.h"
#include "ui/kept_ground.h"

SDL_Texture* map_base_texture = nullptr;
SDL_Texture* map_view_texture = nullptr;

int flash_r = 0, flash_g = 0, flash_b = 0;
bool map_fade_running = false;
bool eyes_closed = false;

bool map_lighting_on = false;
int night_tint_r = 255, night_tint_g = 255, night_tint_b = 255;
bool map_dreaming = false;
MapLight map_lights[MAP_LIGHT_SLOTS];
int map_effect_frame_ms = 5;

namespace {

// The renderer the textures were made with: when it is gone (the graphics
// were shut down and started again) the old handles died with it.
SDL_Renderer* textures_renderer = nullptr;

// Set when the view texture ought to be a plain copy of the base texture's
// shown part but the copy was left out: the map view was laid over the
// frame straight from the base texture. Made good before the view texture
// is used as it stands or the base texture is drawn on.
bool view_copy_owed = false;

// True when the night tint changes the picture.
bool night_tinted() {
    const bool white = night_tint_r >= 255 && night_tint_g >= 255 && night_tint_b >= 255;
    return map_lighting_on && !white;
}

// True when the composed view would be the base texture's picture as it is.
bool plain_view() { return !night_tinted() && !map_dreaming; }

// True when the view is laid over the frame straight from the base texture:
// the view texture would be a plain copy of it, but the copy is not made
// (or is still owed).
bool base_laid_as_view() {
    return (!map_texture_current || view_copy_owed) && map_base_texture != nullptr && plain_view();
}

// A dream takes the green out of the world and deepens its red and blue.
constexpr int DREAM_R = 235, DREAM_G = 150, DREAM_B = 255;

bool flash_set() { return flash_r != 0 || flash_g != 0 || flash_b != 0; }

SDL_Rect map_rect() {
    return map_view.view.w ? map_view.view : SDL_Rect{15, 85, 450, 460};
}

// The rectangle the effects work on, scaled to the output.
SDL_Rect effect_rect() {
    const SDL_Rect m = map_rect();
    SDL_Rect r = {m.x - 1, m.y - 1, m.w + 1, m.h + 1};
    scale_rect_to_output(&r);
    return r;
}

void reset_draw_state() {
    if (game_renderer == nullptr) return;
    SDL_SetRenderDrawColor(game_renderer, 0, 0, 0, 255);
    SDL_SetRenderDrawBlendMode(game_renderer, SDL_BLENDMODE_NONE);
}

void fill(const SDL_Rect& r, int red, int green, int blue, int alpha) {
    note_window_drawn();
    SDL_SetRenderDrawBlendMode(game_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(game_renderer, Uint8(red), Uint8(green), Uint8(blue), Uint8(alpha));
    SDL_RenderFillRect(game_renderer, &r);
}

void outline(const SDL_Rect& r) {
    note_window_drawn();
    SDL_SetRenderDrawBlendMode(game_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(game_renderer, 0, 0, 0, 255);
    SDL_RenderDrawRect(game_renderer, &r);
}

// The part of the view texture that the map rectangle shows.
SDL_Rect shown_source() {
    const SDL_Rect m = map_rect();
    const float z = map_view.zoom > 0 ? map_view.zoom : 1.0f;
    if (z == 1.0f) return SDL_Rect{306, 360, m.w, m.h};
    const int w = int(450.0f / z), h = int(460.0f / z);
    return SDL_Rect{531 - w / 2, 590 - h / 2, w, h};
}

// Whether the copy of the view that render_map_view lays (the base itself
// or the composed view, with no blending) hides the map rectangle whole,
// which it gives in output pixels.
bool view_copy_covers(SDL_Rect* covered) {
    if (map_view_texture == nullptr) return false;
    if (base_laid_as_view()) {
        // the base itself, copied with no blending
    } else {
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        if (SDL_GetTextureBlendMode(map_view_texture, &mode) != 0 || mode != SDL_BLENDMODE_NONE) return false;
    }
    // A part beyond the texture would be cut off, and the copy with it.
    const SDL_Rect src = shown_source();
    if (src.x < 0 || src.y < 0 || src.x + src.w > MAP_TEXTURE_SIZE || src.y + src.h > MAP_TEXTURE_SIZE) return false;
    *covered = map_rect();
    scale_rect_to_output(covered);
    return true;
}

void pace(Uint32 start) {
    if (map_effect_frame_ms <= 0) return;
    const Uint32 spent = SDL_GetTicks() - start;
    if (spent < Uint32(map_effect_frame_ms)) SDL_Delay(Uint32(map_effect_frame_ms) - spent);
}

void end_effect() {
    map_fade_running = false;
    reset_draw_state();
}

// Fades the map view to the flash colour (a fade out or falling asleep).
void fade_to_flash(int red, int green, int blue) {
    flash_r = red;
    flash_g = green;
    flash_b = blue;
    if (game_renderer == nullptr) return;
    map_fade_running = true;
    const SDL_Rect r = effect_rect();
    for (int a = 0; a <= 255; a += 3) {
        const Uint32 start = SDL_GetTicks();
        render_map_view_now();
        fill(r, 0, 0, 0, a);
        fill(r, red, green, blue, a);
        outline(r);
        present_renderer();
        pace(start);
    }
    // The canvas keeps the colour, so later presents without the map show it.
    const SDL_Rect m = map_rect();
    fill_canvas_rect(m.x + 1, m.y + 1, m.w, m.h, map_rgb(red, green, blue));
    end_effect();
}

}  // namespace

void clear_map_lights() {
    for (MapLight& l : map_lights) l = MapLight{};
}

namespace {
// The copy of the view a present laid over the last frame it showed, and
// the window's mark then (frames: those shown before it).
struct LaidView {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{}, dst{};
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;  // the texture's look then
    Uint8 r = 255, g = 255, b = 255, a = 255;
    WindowMark mark{};
    uint32_t told_draws = 0;  // the drawings on textures told then (kept_target_draws)
};
bool view_laid = false;
LaidView laid_view;

// The last composition of the view that laid no glow: the part, the
// colours the base was scaled by, and the count of drawings on the
// textures right after it (kept_target_draws).
struct ComposedView {
    bool known = false;
    SDL_Rect part{};
    int r = 255, g = 255, b = 255;
    uint32_t draws = 0;
};
ComposedView composed_view;

bool same_rect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool same_copy(const LaidView& x, const LaidView& y) {
    return x.texture == y.texture && same_rect(x.src, y.src) && same_rect(x.dst, y.dst) && x.blend == y.blend &&
           x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

#ifdef KSM_SELF_CHECKS
// Stops the program where the window's part at dst differs from the
// texture's src, which a copy left out trusted it to show.
void check_view_shown(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst) {
    if (src.w != dst.w || src.h != dst.h) return;
    const CheckedPixels pixels = checked_pixels(src);
    std::vector<Uint32>& shown = pixels.before;
    std::vector<Uint32>& kept = pixels.after;
    const bool read = read_target_pixels(nullptr, dst, shown.data()) && read_target_pixels(texture, src, kept.data());
    if (!read || shown == kept) return;
    std::fprintf(stderr, "The map view left on the window differs from its texture.\n");
    std::abort();
}
#endif

// Lays src of the texture over the window at dst, unless the window shows
// it already: a present laid the same copy over the frame shown last, and
// nothing was drawn since on the window, nor on the texture (a long task's
// steps between two of the map's redraws show the same view frame after
// frame). Of the textures, only the drawings on the base and the view are
// all counted (kept_target_draws); a drawing on any other counts as one on
// this. Only a present's own copy is kept in mind, as nothing is drawn over
// it before the frame is shown.
void lay_view(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst) {
    LaidView copy{texture, src, dst};
    SDL_GetTextureBlendMode(texture, &copy.blend);
    SDL_GetTextureColorMod(texture, &copy.r, &copy.g, &copy.b);
    SDL_GetTextureAlphaMod(texture, &copy.a);
    copy.told_draws = kept_target_draws();
    const bool kept = window_mark(&copy.mark) && copy.mark.in_present;
    const WindowMark& was = laid_view.mark;
    const WindowMark& now = copy.mark;
    const bool no_texture_drawn = was.texture_draws == now.texture_draws;
    const bool texture_as_laid = no_texture_drawn || ((texture == map_base_texture || texture == map_view_texture) &&
                                                      laid_view.told_draws == copy.told_draws);
    if (kept && view_laid && same_copy(laid_view, copy) && was.surface == now.surface &&
        was.window_draws == now.window_draws && texture_as_laid && now.frames == was.frames + 1) {
#ifdef KSM_SELF_CHECKS
        // Where the base's own count vouches for it, the test builds look.
        if (!no_texture_drawn) check_view_shown(texture, src, dst);
#endif
        laid_view.mark.frames = now.frames;
        return;
    }
    const bool laid = SDL_RenderCopy(game_renderer, texture, &src, &dst) == 0;
    view_laid = kept && laid;
    if (view_laid) laid_view = copy;
}

// The textures are made when the map view is first drawn, not at the
// start-up: the title and the menus never need them, and two textures of
// 1800 x 1800 take a long moment to make. A texture made later starts as
// clear as one made at once.
bool map_textures_owed = false;
}  // namespace

void destroy_map_textures() {
    if (game_renderer != nullptr && game_renderer == textures_renderer) {
        if (map_base_texture) SDL_DestroyTexture(map_base_texture);
        if (map_view_texture) SDL_DestroyTexture(map_view_texture);
    }
    map_base_texture = map_view_texture = nullptr;
    view_laid = false;
    composed_view = ComposedView{};
    forget_kept_ground();
    map_textures_owed = false;
    view_copy_owed = false;
    textures_renderer = nullptr;
}

void create_map_textures() {
    destroy_map_textures();
    map_view_layer = render_map_view;
    map_view_cover = map_view_covers;
    if (game_renderer == nullptr) return;
    map_textures_owed = true;
    textures_renderer = game_renderer;
}

void make_map_textures_now() {
    if (!map_textures_owed || game_renderer == nullptr || game_renderer != textures_renderer) return;
    map_textures_owed = false;
    // In the screen texture's format (the canvas's and a usual window's):
    // the view is laid over the frame by a plain copy of rows, where a
    // texture with an alpha channel would have every pixel converted. The
    // map is drawn opaque, so nothing reads an alpha channel of these.
    Uint32 format = SDL_PIXELFORMAT_RGB888;
    if (screen_texture != nullptr) SDL_QueryTexture(screen_texture, &format, nullptr, nullptr, nullptr);
    for (SDL_Texture** t : {&map_base_texture, &map_view_texture}) {
        *t = SDL_CreateTexture(game_renderer, format, SDL_TEXTUREACCESS_TARGET, MAP_TEXTURE_SIZE,
                               MAP_TEXTURE_SIZE);
        if (*t == nullptr) SDL_ClearError();  // no map view; the game goes on
        else SDL_SetTextureBlendMode(*t, SDL_BLENDMODE_NONE);
    }
}

int32_t map_view_centre_x = 0, map_view_centre_y = 0;

GlowPlace glow_place(const MapLight& light, int px, int py) {
    GlowPlace g{false, false, 0, 0};
    const int radius = light.radius > 5 ? 5 : light.radius;
    g.in_view = light.in_view;
    const int dx = std::abs(px - light.x), dy = std::abs(py - light.y);
    const bool near = (dx > dy ? dx : dy) <= radius;
    if (!g.in_view && !near) return g;
    g.column = light.x - px + 30;
    g.row = light.y - py + 30;
    // A light outside the window is left out (never drawn at row or column 0).
    if (g.column < 30 - view_half_w || g.column > 30 + view_half_w || g.row < 30 - view_half_h ||
        g.row > 30 + view_half_h)
        return g;
    g.drawn = true;
    return g;
}

namespace {

// The base's part scaled by the colours onto the render target: the base
// has no alpha channel, so blended over anything its tinted picture would
// replace it whole, which one copy does (a white tint leaves it as it is).
void compose_view(const SDL_Rect& part, int r, int g, int b) {
    SDL_SetTextureBlendMode(map_base_texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(map_base_texture, Uint8(r), Uint8(g), Uint8(b));
    SDL_RenderCopy(game_renderer, map_base_texture, &part, &part);
    SDL_SetTextureColorMod(map_base_texture, 255, 255, 255);
}

// The firelight glows of the lights about, over the night's view.
void lay_glows() {
    SDL_SetTextureBlendMode(firelight_glow, SDL_BLENDMODE_ADD);
    for (int i = 0; i < MAP_LIGHT_SLOTS && map_lights[i].x != 0; ++i) {
        const MapLight& l = map_lights[i];
        const GlowPlace g = glow_place(l, map_view_centre_x, map_view_centre_y);
        if (!g.drawn) continue;
        const int radius = l.radius > 5 ? 5 : l.radius < 0 ? 0 : l.radius;
        const int h = radius * 18 + 18 + random_below(5);
        SDL_SetTextureAlphaMod(firelight_glow, Uint8(92 + random_below(32)));
        if (g.in_view) SDL_SetTextureColorMod(firelight_glow, 128, 128, 92);
        else SDL_SetTextureColorMod(firelight_glow, 64, 64, 32);
        SDL_Rect dst = {g.column * 18 - h - 8, g.row * 20 - h - 9, 2 * h, 2 * h};
        SDL_RenderCopy(game_renderer, firelight_glow, nullptr, &dst);
    }
    SDL_SetTextureAlphaMod(firelight_glow, 255);
    SDL_SetTextureColorMod(firelight_glow, 255, 255, 255);
}

#ifdef KSM_SELF_CHECKS
// Stops the program where a composition left out would have left other
// pixels in the view's part than those it holds.
void check_view_composed(const SDL_Rect& part, int r, int g, int b) {
    const CheckedPixels pixels = checked_pixels(part);
    std::vector<Uint32>& before = pixels.before;
    std::vector<Uint32>& after = pixels.after;
    if (!read_target_pixels(map_view_texture, part, before.data())) return;
    SDL_Texture* old_target = SDL_GetRenderTarget(game_renderer);
    set_render_target(map_view_texture);
    compose_view(part, r, g, b);
    set_render_target(old_target);
    if (!read_target_pixels(map_view_texture, part, after.data()) || before == after) return;
    std::fprintf(stderr, "A composition of the map view left out differs from it.\n");
    std::abort();
}
#endif

// Whether a composition now would lay a firelight glow (each draws from the
// random numbers as it is laid): over a tinted night's view, where a light
// is about.
bool glow_laid(bool tinted) {
    if (!tinted || night_tint_r > 240 || firelight_glow == nullptr) return false;
    for (int i = 0; i < MAP_LIGHT_SLOTS && map_lights[i].x != 0; ++i)
        if (glow_place(map_lights[i], map_view_centre_x, map_view_centre_y).drawn) return true;
    return false;
}

}  // namespace

void rebuild_map_view_texture() {
    make_map_textures_now();
    if (game_renderer == nullptr || map_base_texture == nullptr || map_view_texture == nullptr)
        return;
    view_copy_owed = false;
    make_kept_copies();
    // Only the part that is shown is composed; the rest is never seen.
    const SDL_Rect part = shown_source();
    const bool tinted = night_tinted();
    int r = tinted ? night_tint_r : 255, g = tinted ? night_tint_g : 255, b = tinted ? night_tint_b : 255;
    if (map_dreaming) {
        r = r * DREAM_R / 255;
        g = g * DREAM_G / 255;
        b = b * DREAM_B / 255;
    }
    // Nothing drawn on the base or the view since the last composition, of
    // the same part in the same colours with no glow: the view holds it.
    const ComposedView& was = composed_view;
    const bool glows = glow_laid(tinted);
    if (!glows && was.known && was.draws == kept_target_draws() && SDL_RectEquals(&was.part, &part) && was.r == r &&
        was.g == g && was.b == b) {
#ifdef KSM_SELF_CHECKS
        check_view_composed(part, r, g, b);
#endif
        return;
    }
    SDL_Texture* old_target = SDL_GetRenderTarget(game_renderer);
    set_render_target(map_view_texture);
    compose_view(part, r, g, b);
    if (glows) lay_glows();
    note_kept_target_drawn();
    composed_view = ComposedView{!glows, part, r, g, b, kept_target_draws()};
    set_render_target(old_target);
}

void render_map_view() {
    if (game_renderer == nullptr) return;
    const bool flash = flash_set();
    if (eyes_closed && !flash && !map_fade_running) {
        view_laid = false;
        return;
    }
    const SDL_Rect m = map_rect();
    if (flash && !map_fade_running) {
        view_laid = false;
        const SDL_Rect r = effect_rect();
        // The flash colour at full strength: one fill with no blending
        // leaves the same pixels as black blended over with it.
        SDL_SetRenderDrawBlendMode(game_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(game_renderer, Uint8(flash_r), Uint8(flash_g), Uint8(flash_b), 255);
        SDL_RenderFillRect(game_renderer, &r);
        reset_draw_state();
        return;
    }
    make_map_textures_now();
    if (map_view_texture == nullptr) {
        view_laid = false;
        return;
    }
    make_kept_copies();
    const SDL_Rect src = shown_source();
    SDL_Rect dst = m;
    scale_rect_to_output(&dst);
    if (base_laid_as_view()) {
        // The view would be a plain copy of the base: show the base itself
        // and owe the copy until someone needs it (a frame after frame of a
        // long task over a view that is still owed makes no copy at all).
        SDL_SetTextureBlendMode(map_base_texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(map_base_texture, 255, 255, 255);
        view_copy_owed = true;
        lay_view(map_base_texture, src, dst);
        return;
    }
    if (!map_texture_current || view_copy_owed) rebuild_map_view_texture();
    lay_view(map_view_texture, src, dst);
}

void render_map_view_now() {
    if (game_renderer == nullptr) return;
    const bool old = map_texture_current;
    map_texture_current = true;
    // A fade's frame lays the view's copy whatever the flash and the eyes:
    // the canvas under it need not go up.
    SDL_Rect covered;
    if (map_fade_running && view_copy_covers(&covered)) upload_screen_except(covered);
    else upload_screen();
    render_map_view();
    map_texture_current = old;
}

void refresh_map_textures() {
    make_map_textures_now();
    if (game_renderer == nullptr) return;
    SDL_Texture* old_target = SDL_GetRenderTarget(game_renderer);
    for (SDL_Texture* t : {map_base_texture, map_view_texture}) {
        if (t == nullptr) continue;
        set_render_target(t);
        note_kept_target_drawn();
        SDL_SetRenderDrawBlendMode(game_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(game_renderer, 10, 10, 10, 255);
        SDL_RenderClear(game_renderer);
    }
    set_render_target(old_target);
    reset_draw_state();
    rebuild_map_view_texture();
}

bool map_view_covers(SDL_Rect* covered) {
    // As render_map_view goes: only a picture copied or a colour filled
    // with no blending hides everything under it (the fades are left out).
    if (game_renderer == nullptr || map_view_texture == nullptr) return false;
    const bool flash = flash_set();
    if (flash && !map_fade_running) {
        // The flash colour at full strength (a sleeper's closed eyes too)
        // fills the effects' rectangle.
        *covered = effect_rect();
        return true;
    }
    if (flash || eyes_closed || map_fade_running) return false;
    return view_copy_covers(covered);
}

void settle_map_view_texture() {
    if (view_copy_owed) rebuild_map_view_texture();
}

void begin_map_base_redraw(bool composed_after) {
    if (!view_copy_owed) return;
    if (composed_after) view_copy_owed = false;  // never seen before the next composition
    else rebuild_map_view_texture();
}

void end_map_base_redraw() { view_copy_owed = true; }

SDL_Rect map_shown_part() { return shown_source(); }

bool map_view_composed_at_present() {
    make_map_textures_now();
    if (no_flush || game_renderer == nullptr || map_view_state == 0) return false;
    if (map_view_texture == nullptr || map_base_texture == nullptr) return false;
    const bool flash = flash_set();
    if (eyes_closed && !flash && !map_fade_running) return false;
    if (flash && !map_fade_running) return false;
    return true;
}

void fade_out_map_view() { fade_to_flash(52, 0, 0); }

void fade_to_sleep_tint() { fade_to_flash(0, 26, 51); }

void fade_in_map_view() {
    if (game_renderer == nullptr) {
        flash_r = flash_g = flash_b = 0;
        return;
    }
    map_fade_running = true;
    const bool old_hold = present_hold;
    present_hold = true;
    present_screen_with_map();
    present_hold = old_hold;
    const SDL_Rect r = effect_rect();
    for (int a = 255; a >= 5; a -= 5) {
        const Uint32 start = SDL_GetTicks();
        render_map_view_now();
        fill(r, flash_r, flash_g, flash_b, a);
        outline(r);
        present_renderer();
        pace(start);
    }
    flash_r = flash_g = flash_b = 0;
    end_effect();
}

void flash_steam() {
    if (game_renderer == nullptr) return;
    map_fade_running = true;
    const SDL_Rect r = effect_rect();
    for (int a = 0; a <= 195; a += 5) {
        fill(r, 0, 0, 0, a);
        fill(r, a + 9, a + 8, a + 6, a);
        present_renderer();
    }
    for (int a = 200; a >= 2; a -= 2) {
        fill(r, 0, 0, 0, a);
        fill(r, 209, 208, 206, a);
        present_renderer();
    }
    end_effect();
}

void flash_map_view_light() {
    if (game_renderer == nullptr) return;
    rebuild_map_view_texture();
    map_fade_running = true;
    SDL_Rect r = effect_rect();
    r.x += 1;
    r.y += 1;
    r.w -= 2;
    r.h -= 2;
    for (int a = 1; a <= 31; a += 2) {
        const Uint32 start = SDL_GetTicks();
        render_map_view_now();
        fill(r, 0, 0, 0, a);
        fill(r, 248, 222, 126, a);
        present_renderer();
        pace(start);
    }
    end_effect();
}

