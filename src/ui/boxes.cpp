// Frames, boxes, bars, key caps, pixels and lines, and tile sprites.
#include "ui/boxes.h"

#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ui/canvas.h"
#include "base/files.h"
#include "ui/font.h"
#include "ui/gfx.h"
#include "ui/kept_ground.h"
#include "ui/map_overlay.h"
#include "base/platform.h"

// Draws the interface's frames, windows, title bars and percent bars, and the tile sprites of the
// map. The box functions paint the software canvas, while their render_ twins put much the same
// shapes through an SDL renderer with colours packed by word(). Sprites normally go into
// map_base_texture: draw_tile_sprite picks the source frame, trims it to its opaque part where it
// can, copies it and lays silhouette overlays on top. Callers steer sprites and bars through
// globals set just before the call; part of these are reset by the call and must be set again for
// the next one.
int panel_texture_mode = 0;
// Off has two values here: shade_alpha, red_alpha and texture_alpha do nothing at 255, while
// glow_alpha, tint_alpha and silhouette_alpha do nothing at 0.
SpriteDrawState sprite_state = {0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 255, 255, 0, 1.0f};
// Extra pixel shifts for the next sprite alone. They are added after scaling, and draw_tile_sprite
// sets them back to 0 on each of its ways out, even when it draws nothing.
int sprite_x_offset = 0, sprite_y_offset2 = 0;
bool draw_debug_on = false;
PanelRect compass_rect, map_strip_rect, known_map_rect;
PanelRect panel_rects[5];
bool alternative_panel_layout = false;
// For the next percent bar only: 0 gives green, 1 takes bar_colour_value, -1 colours by the
// percentage and -2 by 100 minus the percentage.
int bar_colour_mode = 0;
Uint32 bar_colour_value = 0;
int bar_marker = 0;

namespace {

// Left edges of the textures in the panel sheet, indexed by the result of texture_for_flags. Up to
// 160 pixels are read to the right of each and down from row 0.
const int PANEL_TEXTURE_X[4] = {40, 200, 400, 600};  // light, birch bark, stone, smoke wall


// The black one-pixel frame of a rectangle given by its corners.
void frame_corners(int left, int top, int right, int bottom, Uint32 colour) {
    // Both corners belong to the frame, hence the + 1: left 10 and right 19 give a run of 10
    // pixels.
    fill_canvas_rect(left, top, right - left + 1, 1, colour);
    fill_canvas_rect(left, bottom, right - left + 1, 1, colour);
    fill_canvas_rect(left, top, 1, bottom - top + 1, colour);
    fill_canvas_rect(right, top, 1, bottom - top + 1, colour);
}

void tile_panel_texture(int x, int y, int w, int h, int which) {
    if (panel_sheet == nullptr || canvas == nullptr) return;
    int tx = PANEL_TEXTURE_X[which];
    for (int py = y; py < y + h; py += 160)
        for (int px = x; px < x + w; px += 160) {
            // The last column and row are cut to what is left of the area, so the texture never
            // spills over the window: a width of 400 is laid as 160, 160 and 80.
            int pw = x + w - px < 160 ? x + w - px : 160;
            int ph = y + h - py < 160 ? y + h - py : 160;
            SDL_Rect src = {tx, 0, pw, ph};
            SDL_Rect dst = {px, py, pw, ph};
            canvas_area_drawn(px, py, pw, ph);
            SDL_BlitSurface(panel_sheet, &src, canvas, &dst);
        }
}

// The highest of the three bits wins, so flags 0x14 give texture 3 and not 1; with none of them
// set it is texture 0.
int texture_for_flags(int flags) {
    if (flags & 0x10) return 3;
    if (flags & 8) return 2;
    if (flags & 4) return 1;
    return 0;
}

// Lays translucent lines just inside the outer edge, dark at the left and top, light at the right
// and bottom. The runs are w - 1 and h - 1 long and so touch the outermost row and column;
// draw_window draws its black frame afterwards, which covers those ends.
void bevel(int x, int y, int w, int h, Uint32 dark, int dark_alpha, Uint32 light, int light_alpha) {
    draw_translucent_rect(x + 1, y + 1, 1, h - 1, dark, dark_alpha);
    draw_translucent_rect(x + 1, y + 1, w - 1, 1, dark, dark_alpha);
    draw_translucent_rect(x + w - 2, y + 1, 1, h - 1, light, light_alpha);
    draw_translucent_rect(x + 1, y + h - 2, w - 1, 1, light, light_alpha);
}

// Null counts as length 0, so the title bars can decide by the length alone whether there is text
// to draw.
int text_length(const char* t) { return t ? int(std::strlen(t)) : 0; }

// Renderer helpers: colours as words with red in the low byte.
void set_draw_colour(SDL_Renderer* r, Uint32 c, Uint8 alpha = 255) {
    SDL_SetRenderDrawColor(r, Uint8(c & 0xFF), Uint8((c >> 8) & 0xFF), Uint8((c >> 16) & 0xFF), alpha);
}
// Packs a colour in the byte order that set_draw_colour unpacks: word(48, 64, 80) is 0xFF504030.
// The top byte is not read there; opacity comes from the separate alpha argument.
Uint32 word(int r, int g, int b) { return Uint32(r) | (Uint32(g) << 8) | (Uint32(b) << 16) | 0xFF000000u; }

void r_fill(SDL_Renderer* r, int x, int y, int w, int h, Uint32 c, Uint8 alpha = 255) {
    note_if_on_window(r);
    SDL_SetRenderDrawBlendMode(r, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    set_draw_colour(r, c, alpha);
    SDL_Rect rect = {x, y, w, h};
    SDL_RenderFillRect(r, &rect);
    // The draw blend mode stays on the renderer between calls, so it is put back for whoever fills
    // next.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
}
void r_frame(SDL_Renderer* r, int left, int top, int right, int bottom, Uint32 c) {
    note_if_on_window(r);
    set_draw_colour(r, c);
    SDL_Rect rect = {left, top, right - left + 1, bottom - top + 1};
    SDL_RenderDrawRect(r, &rect);
}


// Blend mode, alpha and colour modulation stay on an SDL texture until changed. As one texture
// serves many sprites, they are set to neutral after use, or the next sprite would inherit this
// one's tint.
void reset_texture(SDL_Texture* t) {
    if (t == nullptr) return;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureColorMod(t, 255, 255, 255);
}

void copy_sprite(SDL_Texture* t, const SDL_Rect& src, const SDL_Rect& dst, double angle) {
    // When hold_ground_copy returns true the copy ends here and nothing is rendered by this call.
    if (hold_ground_copy(t, src, dst, angle)) return;
    note_kept_target_drawn();
    note_if_on_window(game_renderer);
    // The null centre makes SDL turn the sprite about the middle of dst. An angle of 0 takes the
    // plain copy.
    int rc = angle != 0.0 ? SDL_RenderCopyEx(game_renderer, t, &src, &dst, angle, nullptr, SDL_FLIP_NONE)
                          : SDL_RenderCopy(game_renderer, t, &src, &dst);
    if (rc != 0) sprite_copy_failed();
}

// Lays the tile's silhouette over a sprite already drawn, in the given colour and strength, and
// leaves the texture neutral again. A tile without a silhouette gets no overlay.
void overlay(SDL_Texture* sil, const SDL_Rect& src, const SDL_Rect& dst, double angle,
             SDL_BlendMode mode, int r, int g, int b, int alpha) {
    if (sil == nullptr) return;
    SDL_SetTextureBlendMode(sil, mode);
    SDL_SetTextureColorMod(sil, Uint8(r), Uint8(g), Uint8(b));
    SDL_SetTextureAlphaMod(sil, Uint8(alpha));
    copy_sprite(sil, src, dst, angle);
    reset_texture(sil);
}

// The opaque part of each frame of a tile: pixels with no alpha change
// nothing when blended or added, so an unscaled sprite is copied from
// that part only. Found once per frame by reading the frame back, and
// found again when the tile's textures are loaded anew.
struct FrameBoxes {
    SDL_Texture *texture, *grey, *silhouette;
    int frame_w, frame_h;
    char path[sizeof tiles[0].path];  // a reload may give new textures the old addresses
    TileTint tints[2];                // the load tints change what is transparent
    std::vector<SDL_Rect> boxes;  // in texture coordinates; w < 0: not known yet
};
FrameBoxes frame_boxes[MAX_TILES];

// The bounding box of the pixels with alpha in `r` of `t` (w = 0: none);
// false when it could not be read.
bool opaque_box(SDL_Texture* t, const SDL_Rect& r, SDL_Rect* box) {
    // SDL reads pixels back from a render target, not from a texture, so the frame is first copied
    // into a temporary target of its own size.
    SDL_Texture* readback = SDL_CreateTexture(game_renderer, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_TARGET, r.w, r.h);
    if (readback == nullptr) {
        SDL_ClearError();
        return false;
    }
    // This runs in the middle of drawing a sprite, with the map texture as target. All that is
    // changed below, on the texture and on the renderer, is noted here and put back on success and
    // failure alike.
    SDL_BlendMode mode, draw_mode;
    Uint8 mr, mg, mb, ma, dr, dg, db, da;
    SDL_GetTextureBlendMode(t, &mode);
    SDL_GetTextureColorMod(t, &mr, &mg, &mb);
    SDL_GetTextureAlphaMod(t, &ma);
    SDL_GetRenderDrawBlendMode(game_renderer, &draw_mode);
    SDL_GetRenderDrawColor(game_renderer, &dr, &dg, &db, &da);
    SDL_Texture* old_target = SDL_GetRenderTarget(game_renderer);
    bool ok = set_render_target(readback) == 0;
    // Static so that its memory is reused from frame to frame; the content is set anew on each
    // read.
    static std::vector<Uint32> pixels;
    if (ok) {
        SDL_SetRenderDrawBlendMode(game_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(game_renderer, 0, 0, 0, 0);
        SDL_RenderClear(game_renderer);
        // Unblended and unmodulated, the copy carries the texture's own alpha into the target,
        // which is what the scan below tests.
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        const SDL_Rect at = {0, 0, r.w, r.h};
        pixels.assign(size_t(r.w) * size_t(r.h), 0);
        ok = SDL_RenderCopy(game_renderer, t, &r, &at) == 0 &&
             SDL_RenderReadPixels(game_renderer, &at, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                  r.w * 4) == 0;
    }
    // The old target returns before readback is destroyed, so that the texture is not the current
    // target when it goes.
    set_render_target(old_target);
    SDL_DestroyTexture(readback);
    SDL_SetTextureBlendMode(t, mode);
    SDL_SetTextureColorMod(t, mr, mg, mb);
    SDL_SetTextureAlphaMod(t, ma);
    SDL_SetRenderDrawBlendMode(game_renderer, draw_mode);
    SDL_SetRenderDrawColor(game_renderer, dr, dg, db, da);
    if (!ok) {
        SDL_ClearError();
        return false;
    }
    // Starts as an inside-out box that the first opaque pixel turns right. If none is found x1
    // stays -1 and the width becomes 0. Opaque columns 3 to 7 give x = r.x + 3 and a width of 5.
    int x0 = r.w, y0 = r.h, x1 = -1, y1 = -1;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            if (pixels[size_t(y) * size_t(r.w) + size_t(x)] >> 24) {
                if (x < x0) x0 = x;
                if (x > x1) x1 = x;
                if (y < y0) y0 = y;
                if (y > y1) y1 = y;
            }
    *box = x1 < 0 ? SDL_Rect{r.x, r.y, 0, 0} : SDL_Rect{r.x + x0, r.y + y0, x1 - x0 + 1, y1 - y0 + 1};
    return true;
}

// The opaque part of the frame of `tile` over all its textures; false when
// not known (the sprite is then drawn whole).
bool frame_opaque_box(int tile, int frame, SDL_Rect* box) {
    const TileRecord& t = tiles[tile];
    FrameBoxes& fb = frame_boxes[tile];
    // One differing part of the key drops the boxes of all the tile's frames, failed ones
    // included, so they are measured again from the present textures.
    if (fb.texture != t.texture || fb.grey != t.grey || fb.silhouette != t.silhouette ||
        fb.frame_w != t.frame_w || fb.frame_h != t.frame_h ||
        std::strncmp(fb.path, t.path, sizeof fb.path) != 0 ||
        std::memcmp(fb.tints, load_tints, sizeof fb.tints) != 0) {
        std::memcpy(fb.path, t.path, sizeof fb.path);
        std::memcpy(fb.tints, load_tints, sizeof fb.tints);
        fb.texture = t.texture;
        fb.grey = t.grey;
        fb.silhouette = t.silhouette;
        fb.frame_w = t.frame_w;
        fb.frame_h = t.frame_h;
        fb.boxes.clear();
    }
    // The cap of 256 keeps the list of boxes short. A false result costs only speed, as the caller
    // then copies the whole frame.
    if (frame < 0 || frame >= 256 || t.frame_w == 0 || t.frame_h == 0) return false;
    // The list grows to the frame asked for. Width -1 marks a frame not tried yet, -2 one that
    // failed, 0 one with nothing opaque.
    if (size_t(frame) >= fb.boxes.size()) fb.boxes.resize(size_t(frame) + 1, SDL_Rect{0, 0, -1, -1});
    SDL_Rect& known = fb.boxes[size_t(frame)];
    if (known.w == -2) return false;  // could not be read
    if (known.w >= 0) {
        *box = known;
        return true;
    }
    // Frames stand side by side in the sheet, each after a gap of one pixel and below a row of
    // one: with frame_w 18, frame 2 starts at x 2 * 19 + 1 = 39, y 1.
    const SDL_Rect whole = {frame * (t.frame_w + 1) + 1, 1, t.frame_w, t.frame_h};
    // Marked as failed before the work begins, so that each early return below leaves the mark and
    // the slow reading is not repeated for every draw. Success overwrites it at the end.
    known.w = -2;
    SDL_Rect all = {0, 0, 0, 0};
    // The caller uses one box for the sprite and for its silhouette overlays, so it must hold the
    // opaque part of all the textures; a box of the main texture alone could cut an overlay short.
    for (SDL_Texture* tex : {t.texture, t.grey, t.silhouette}) {
        if (tex == nullptr) continue;
        int tw = 0, th = 0;
        if (SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0) {
            SDL_ClearError();
            return false;
        }
        if (whole.x + whole.w > tw || whole.y + whole.h > th) return false;
        SDL_Rect b;
        if (!opaque_box(tex, whole, &b)) return false;
        if (b.w == 0) continue;
        if (all.w == 0) all = b;
        else SDL_UnionRect(&all, &b, &all);
    }
    known = all;
    *box = all;
    return true;
}

// -1, 0 or 1 by the redraw rule.
int jitter_step() { return random_below(3) - 1; }

}  // namespace

void sprite_copy_failed() {
    if (!draw_debug_on) {
        SDL_ClearError();
        return;
    }
    // Opened for appending, so each failure adds a line. The error text is read before
    // SDL_ClearError wipes it.
    FILE* f = std::fopen("debug_draw.txt", "at");
    if (f) {
        std::fprintf(f, "%s\n", SDL_GetError());
        std::fclose(f);
    }
    SDL_ClearError();
}

// ------------------------------------------------------------ sprite state

SpriteDrawState get_sprite_draw_state() { return sprite_state; }

// Resets what a sprite consumes: offsets, scale, shade, blending, glow, tint.
void reset_sprite_draw_state() {
    // Rotation, jitter, texture_alpha, red_alpha, silhouette_alpha and the mod colours are not
    // touched here. They hold for later sprites until the caller changes them, as
    // draw_precipitation does with texture_alpha.
    sprite_state.y_offset = 0;
    sprite_x_offset = 0;
    sprite_y_offset2 = 0;
    sprite_state.scale = 1.0f;
    sprite_state.shade_alpha = 255;
    sprite_state.blend_mode = 0;
    sprite_state.glow_alpha = 0;
    sprite_state.tint_alpha = 0;
}

// ------------------------------------------------------------ geometry

void guiInit() {
    set_map_view_geometry(1.0f);
    compass_rect = {{665, 25, 124, 160}, true};
    map_strip_rect = {{15, 550, 450, 48}, true};
    known_map_rect = {{40, 50, 400, 400}, true};
    panel_rects[0] = {{195, 30, 210, 230}, true};
    panel_rects[1] = {{328, 6, 138, 74}, true};
    panel_rects[2] = {{120, 5, 200, 76}, true};
    // The layout flag is read here, so after a change guiInit must run again before these two
    // rectangles follow it.
    if (alternative_panel_layout) {
        panel_rects[3] = {{498, 355, 296, 170}, true};
        panel_rects[4] = {{503, 258, 286, 100}, true};
    } else {
        panel_rects[3] = {{493, 398, 305, 130}, true};
        panel_rects[4] = {{505, 300, 285, 100}, true};
    }
    line_height = 10;
    key_label_colour = map_rgb(255, 255, 255);
}

// ------------------------------------------------------------ pixels, lines


void draw_line(int x1, int y1, int x2, int y2, Uint32 colour) {
    auto inside = [](int x, int y) { return x >= 0 && y >= 0 && x < CANVAS_W && y < CANVAS_H; };
    // A line is not clipped: with one end off the canvas, nothing of it is drawn.
    if (!inside(x1, y1) || !inside(x2, y2)) return;
    int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    int x = x1, y = y1;
    if (dx >= dy) {
        // Steps along the longer axis and moves the other whenever the summed error reaches the
        // length. From (0, 0) to (4, 2) the error starts at 2 and the pixels are (0, 0), (1, 1),
        // (2, 1), (3, 2), (4, 2). A single point runs the loop once.
        int err = dx / 2;
        for (int i = 0; i <= dx; ++i) {
            put_pixel(x, y, colour);
            x += sx;
            err += dy;
            if (err >= dx && dx > 0) {
                y += sy;
                err -= dx;
            }
        }
    } else {
        // The same with the axes exchanged. Here dy is greater than dx and so at least 1, which is
        // why the test below needs no guard against a zero length.
        int err = dy / 2;
        for (int i = 0; i <= dy; ++i) {
            put_pixel(x, y, colour);
            y += sy;
            err += dx;
            if (err >= dy) {
                x += sx;
                err -= dy;
            }
        }
    }
}

// Each side is a line of its own in the current text colour, and draw_line drops a line with an
// end off the canvas. A right edge beyond the canvas thus loses the top, bottom and right sides
// and keeps the left.
void draw_rect_outline(int left, int top, int right, int bottom) {
    draw_line(left, top, right, top, text_colour);
    draw_line(left, bottom, right, bottom, text_colour);
    draw_line(left, top, left, bottom, text_colour);
    draw_line(right, top, right, bottom, text_colour);
}


void draw_translucent_rect(int x, int y, int w, int h, Uint32 colour, int alpha) {
    if (canvas == nullptr || translucency_surface == nullptr || w <= 0 || h <= 0) return;
    note_canvas_blend();
    // Only the part that is laid over the canvas is filled.
    SDL_Rect src = {0, 0, w, h};
    SDL_FillRect(translucency_surface, &src, colour);
    SDL_SetSurfaceBlendMode(translucency_surface, SDL_BLENDMODE_BLEND);
    // Strengths out of range are clamped before the cast to a byte, which would wrap them: 300
    // counts as 255, where the cast alone would give 44.
    SDL_SetSurfaceAlphaMod(translucency_surface, Uint8(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha));
    SDL_Rect dst = {x, y, w, h};
    canvas_area_drawn(x, y, w, h);
    SDL_BlitSurface(translucency_surface, &src, canvas, &dst);
    // The scratch surface is shared by all translucent drawing, so its blend mode and strength go
    // back to plain after each use.
    SDL_SetSurfaceBlendMode(translucency_surface, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceAlphaMod(translucency_surface, 255);
}

// ------------------------------------------------------------ boxes

void draw_framed_box(int left, int top, int right, int bottom, Uint32 colour1, Uint32 colour2,
                     Uint32 fill) {
    frame_corners(left, top, right, bottom, rgb(0, 0, 0));
    // The corners are inclusive. With left 10 and right 19 the coloured lines cover 11 to 18, 8
    // pixels, and the fill 12 to 17, 6 pixels. colour2 is drawn later and takes the two corners
    // where both colours meet.
    fill_canvas_rect(left + 1, top + 1, right - left - 1, 1, colour1);
    fill_canvas_rect(left + 1, top + 1, 1, bottom - top - 1, colour1);
    fill_canvas_rect(left + 1, bottom - 1, right - left - 1, 1, colour2);
    fill_canvas_rect(right - 1, top + 1, 1, bottom - top - 1, colour2);
    // A fill of 0 means none, so what lies beneath stays visible; the same holds whenever
    // panel_texture_mode is not 0.
    if (fill != 0 && panel_texture_mode == 0)
        fill_canvas_rect(left + 2, top + 2, right - left - 3, bottom - top - 3, fill);
}

void draw_styled_box(int left, int top, int right, int bottom, int style) {
    switch (style) {
        case 1000: draw_framed_box(left, top, right, bottom, rgb(48, 64, 80), rgb(80, 96, 128), rgb(56, 88, 120)); break;
        case 1001: draw_framed_box(left, top, right, bottom, rgb(160, 48, 0), rgb(80, 32, 0), rgb(144, 96, 32)); break;
        case 1002: draw_framed_box(left, top, right, bottom, rgb(64, 64, 32), rgb(96, 96, 64), rgb(80, 80, 32)); break;
        case 1003: draw_framed_box(left, top, right, bottom, rgb(212, 148, 116), rgb(84, 60, 28), rgb(168, 116, 76)); break;
        // An unlisted style gets black lines and no fill.
        default: draw_framed_box(left, top, right, bottom, rgb(0, 0, 0), rgb(0, 0, 0), 0); break;
    }
}

void draw_sunken_box(int x, int y, int w, int h) {
    fill_canvas_rect(x, y, w, 1, rgb(32, 32, 32));
    fill_canvas_rect(x, y, 1, h, rgb(32, 32, 32));
    fill_canvas_rect(x, y + h - 1, w, 1, rgb(48, 64, 80));
    fill_canvas_rect(x + w - 1, y, 1, h, rgb(48, 64, 80));
    fill_canvas_rect(x + 1, y + 1, w - 2, h - 2, rgb(0, 0, 0));
}

void draw_panel_frame(int x, int y, int w, int h, const char* title) {
    Uint32 black = rgb(0, 0, 0), blue = rgb(80, 96, 160);
    // The body starts below 3 frame rows, 13 title rows and a black line, hence y + 17, and leaves
    // 3 rows for the frame at the bottom: 17 + 3 = 20. Mode 0 fills it, mode 2 darkens it, and in
    // other modes the background shows as it is.
    if (panel_texture_mode == 0) fill_canvas_rect(x + 3, y + 17, w - 6, h - 20, rgb(56, 72, 88));
    else if (panel_texture_mode == 2) draw_translucent_rect(x + 3, y + 17, w - 6, h - 20, black, 200);
    frame_corners(x, y, x + w - 1, y + h - 1, black);
    frame_corners(x + 1, y + 1, x + w - 2, y + h - 2, black);
    frame_corners(x + 2, y + 2, x + w - 3, y + h - 3, blue);
    fill_canvas_rect(x + 3, y + 3, w - 6, 13, blue);
    fill_canvas_rect(x + 3, y + 16, w - 6, 1, black);
    if (title && title[0]) draw_text_at(x + 6, y + 5, title, rgb(208, 208, 192), 1);
}

void draw_window(int x, int y, int w, int h, const char* title, int flags, Uint32 fill) {
    if (canvas == nullptr || w <= 0 || h <= 0) return;
    Uint32 black = rgb(0, 0, 0);
    // The layers go from back to front: texture or veil, plain fill, bevel, frame, title. A plain
    // fill replaces the texture and is laid after the veil of mode 2, so it covers that too.
    if (!(flags & WIN_PLAIN_FILL) && panel_texture_mode == 0)
        tile_panel_texture(x, y, w, h, texture_for_flags(flags));
    if (panel_texture_mode == 2) draw_translucent_rect(x, y, w, h, black, 125);
    if (flags & WIN_PLAIN_FILL) fill_canvas_rect(x, y, w, h, fill);
    bevel(x, y, w, h, black, 64, rgb(255, 255, 255), 32);
    frame_corners(x, y, x + w - 1, y + h - 1, black);
    if ((flags & WIN_INNER_FRAME) && !(flags & WIN_PLAIN_FILL))
        frame_corners(x + 2, y + 2, x + w - 3, y + h - 3, black);
    if (title == nullptr || title[0] == 0) return;
    // The inner frame is tested first and decides the title style even if the dark title or smoke
    // flag is set as well.
    if (flags & WIN_INNER_FRAME) {
        draw_title_bar(x + 4, y + 4, w - 8, title, 1);
    } else if (flags & WIN_DARK_TITLE) {
        fill_canvas_rect(x + 5, y + 4, w - 8, 16, rgb(40, 40, 40));
        frame_corners(x + 5, y + 4, x + w - 4, y + 19, black);
        // Half the text's width is 4 pixels a letter. With x 0, w 208 and 10 letters it starts at
        // 100 - 40 + 10 = 70.
        draw_text_at(x + (w - 8) / 2 - 4 * text_length(title) + 10, y + 8, title, rgb(255, 255, 255), 1);
    } else {
        draw_title_bar(x + 4, y + 4, w - 8, title, (flags & WIN_SMOKE) ? 0 : 2);
    }
}

void draw_highlight_window(int x, int y, int w, int h, const char* title, int flags) {
    // One argument carries two things: below 4096 it holds window flags, from 4096 up it is 4096
    // plus a fill colour. Callers mask the colour to 24 bits, so that the sum stays a positive
    // int.
    if (flags >= 4096) draw_window(x, y, w, h, title, WIN_PLAIN_FILL, Uint32(flags - 4096));
    else draw_window(x, y, w, h, title, flags, 0);
    // This second, lighter bevel goes over the one that draw_window has laid, and over its frame
    // where the runs reach the edge.
    bevel(x, y, w, h, rgb(255, 255, 255), 64, rgb(252, 252, 84), 48);
}

void draw_paper_window(int x, int y, int w, int h, const char* title) {
    draw_window(x, y, w, h, title, WIN_PLAIN_FILL, rgb(PAPER_R, PAPER_G, PAPER_B));
}

void draw_shaded_text(int x, int y, const char* text, Uint32 colour) {
    if (text == nullptr || text[0] == 0) return;
    // The shade reaches 4 pixels past the text at the left, right and top, and 3 below it, which
    // makes the + 8 and the + 7.
    draw_translucent_rect(x - 4, y - 4, GLYPH_W * text_length(text) + 8, GLYPH_H + 7, rgb(0, 0, 0), 144);
    draw_text_at(x, y, text, colour, 0);
}

void draw_title_bar(int x, int y, int width, const char* text, int style) {
    Uint32 black = rgb(0, 0, 0);
    Uint32 colour = rgb(252, 252, 84);
    int len = text_length(text);
    int tx = x + 5;
    switch (style) {
        case 1:
        case 9:
            fill_canvas_rect(x, y, width, 16, rgb(56, 88, 120));
            frame_corners(x, y, x + width - 1, y + 15, black);
            if (style == 9) colour = rgb(240, 230, 140);
            break;
        case 2:
            draw_translucent_rect(x, y, width, 16, black, 128);
            frame_corners(x, y, x + width - 1, y + 15, black);
            break;
        case 4:
            draw_sunken_box(x, y, width, 15);
            colour = rgb(176, 196, 222);
            break;
        case 5:
            // The empty title makes draw_window return before its own title step, so this call
            // doesn't come back to draw_title_bar.
            draw_highlight_window(x, y, width, 16, "", 4096 + int(rgb(60, 90, 152) & 0x00FFFFFF));
            // Centred at 8 pixels a letter: with x 0, width 200 and 10 letters the text starts at
            // 100 - 40 + 5 = 65.
            tx = x + width / 2 - 4 * len + 5;
            break;
        case 10:
            fill_canvas_rect(x, y, width, 16, rgb(40, 40, 40));
            frame_corners(x, y, x + width - 1, y + 15, black);
            colour = rgb(255, 255, 255);
            tx = x + width / 2 - 4 * len + 5;
            break;
        default:
            draw_translucent_rect(x, y, width, 16, rgb(255, 255, 255), 32);
            frame_corners(x, y, x + width - 1, y + 15, black);
            break;
    }
    // Null or empty text leaves the bar without a title.
    if (len) draw_text_at(tx, y + 4, text, colour, 1);
}

// ------------------------------------------------------------ renderer variants

void render_sunken_box(SDL_Renderer* r, int x, int y, int w, int h) {
    if (r == nullptr) return;
    r_fill(r, x, y, w, 1, word(32, 32, 32));
    r_fill(r, x, y, 1, h, word(32, 32, 32));
    r_fill(r, x, y + h - 1, w, 1, word(48, 64, 80));
    r_fill(r, x + w - 1, y, 1, h, word(48, 64, 80));
    r_fill(r, x + 1, y + 1, w - 2, h - 2, word(0, 0, 0));
}

// Uses the same geometry as draw_framed_box, but the colours must be packed by word(), with red in
// the low byte.
void render_framed_box(SDL_Renderer* r, int left, int top, int right, int bottom, Uint32 colour1, Uint32 colour2,
                       Uint32 fill) {
    if (r == nullptr) return;
    r_frame(r, left, top, right, bottom, word(0, 0, 0));
    r_fill(r, left + 1, top + 1, right - left - 1, 1, colour1);
    r_fill(r, left + 1, top + 1, 1, bottom - top - 1, colour1);
    r_fill(r, left + 1, bottom - 1, right - left - 1, 1, colour2);
    r_fill(r, right - 1, top + 1, 1, bottom - top - 1, colour2);
    if (fill != 0 && panel_texture_mode == 0) r_fill(r, left + 2, top + 2, right - left - 3, bottom - top - 3, fill);
}

void render_title_bar_styled(SDL_Renderer* r, int x, int y, int width, const char* text, int style) {
    if (r == nullptr) return;
    Uint32 colour = word(252, 252, 84);
    int len = text_length(text);
    int tx = x + 5;
    switch (style) {
        case 1:
        case 9:
            r_fill(r, x, y, width, 16, word(56, 88, 120));
            r_frame(r, x, y, x + width - 1, y + 15, word(0, 0, 0));
            if (style == 9) colour = word(240, 230, 140);
            break;
        case 2:
            r_fill(r, x, y, width, 16, word(0, 0, 0), 128);
            r_frame(r, x, y, x + width - 1, y + 15, word(0, 0, 0));
            break;
        case 4:
            render_sunken_box(r, x, y, width, 15);
            colour = word(176, 196, 222);
            break;
        case 5:
            // Unlike the canvas version this is a flat fill with a frame, without the highlight
            // bevel.
            r_fill(r, x, y, width, 16, word(60, 90, 152));
            r_frame(r, x, y, x + width - 1, y + 15, word(0, 0, 0));
            tx = x + width / 2 - 4 * len + 5;
            break;
        case 10:
            r_fill(r, x, y, width, 16, word(40, 40, 40));
            r_frame(r, x, y, x + width - 1, y + 15, word(0, 0, 0));
            colour = word(255, 255, 255);
            tx = x + width / 2 - 4 * len + 5;
            break;
        // This green bar exists only in the renderer version; draw_title_bar gives style 11 its
        // default light veil.
        case 11:
            r_fill(r, x, y, width, 16, word(0, 168, 0));
            r_frame(r, x, y, x + width - 1, y + 15, word(0, 0, 0));
            break;
        default:
            r_fill(r, x, y, width, 16, word(255, 255, 255), 32);
            r_frame(r, x, y, x + width - 1, y + 15, word(0, 0, 0));
            break;
    }
    if (len) render_text_at(r, tx, y + 4, text, colour, 1);
}

void render_window(SDL_Renderer* r, int x, int y, int w, int h, const char* title, int flags,
                   Uint32 fill) {
    if (r == nullptr || w <= 0 || h <= 0) return;
    if (!(flags & WIN_PLAIN_FILL) && panel_texture_mode == 0 && panel_sheet != nullptr) {
        // A texture belongs to the renderer that made it, and r may be any renderer, so the sheet
        // is converted for this call and destroyed after it. If that fails the window still gets
        // its bevel, frame and title.
        SDL_Texture* sheet = SDL_CreateTextureFromSurface(r, panel_sheet);
        if (sheet) {
            int tx = PANEL_TEXTURE_X[texture_for_flags(flags)];
            for (int py = y; py < y + h; py += 160)
                for (int px = x; px < x + w; px += 160) {
                    int pw = x + w - px < 160 ? x + w - px : 160;
                    int ph = y + h - py < 160 ? y + h - py : 160;
                    SDL_Rect src = {tx, 0, pw, ph}, dst = {px, py, pw, ph};
                    SDL_RenderCopy(r, sheet, &src, &dst);
                }
            SDL_DestroyTexture(sheet);
        }
    }
    if (panel_texture_mode == 2) r_fill(r, x, y, w, h, word(0, 0, 0), 125);
    if (flags & WIN_PLAIN_FILL) r_fill(r, x, y, w, h, fill);
    // These four fills repeat the bevel of draw_window, with the same strengths of 64 and 32, and
    // likewise come before the frame.
    r_fill(r, x + 1, y + 1, 1, h - 1, word(0, 0, 0), 64);
    r_fill(r, x + 1, y + 1, w - 1, 1, word(0, 0, 0), 64);
    r_fill(r, x + w - 2, y + 1, 1, h - 1, word(255, 255, 255), 32);
    r_fill(r, x + 1, y + h - 2, w - 1, 1, word(255, 255, 255), 32);
    r_frame(r, x, y, x + w - 1, y + h - 1, word(0, 0, 0));
    if ((flags & WIN_INNER_FRAME) && !(flags & WIN_PLAIN_FILL))
        r_frame(r, x + 2, y + 2, x + w - 3, y + h - 3, word(0, 0, 0));
    if (title == nullptr || title[0] == 0) return;
    if (flags & WIN_INNER_FRAME) {
        render_title_bar_styled(r, x + 4, y + 4, w - 8, title, 1);
    } else if (flags & WIN_DARK_TITLE) {
        r_fill(r, x + 5, y + 4, w - 8, 16, word(40, 40, 40));
        r_frame(r, x + 5, y + 4, x + w - 4, y + 19, word(0, 0, 0));
        render_text_at(r, x + (w - 8) / 2 - 4 * text_length(title) + 10, y + 8, title,
                       word(255, 255, 255), 1);
    } else {
        render_title_bar_styled(r, x + 4, y + 4, w - 8, title, (flags & WIN_SMOKE) ? 0 : 2);
    }
}

// ------------------------------------------------------------ key caps


void draw_cycle_hint() {
    draw_text_with_keycaps(513, 320, "[+]Next, or [-]Previous creature", rgb(255, 255, 255));
}

// ------------------------------------------------------------ bars

SDL_Color bar_colour(int v) {
    // Runs from green over yellow to red as v goes from 0 to 100. 0 gives (80, 200, 0); 50 gives c
    // = 75 and (230, 195, 0); 100 gives c = 150 and (255, 0, 0). Sums beyond a byte are clamped:
    // at 66, c = 99 and red would be 278.
    int c = int(std::ceil(1.5 * v));
    auto clamp = [](int n) { return Uint8(n < 0 ? 0 : n > 255 ? 255 : n); };
    if (v <= 32) return {clamp(2 * c + 80), clamp(200 - c), 0, 255};
    if (v <= 66) return {clamp(2 * c + 80), clamp(c + 120), 0, 255};
    return {255, clamp(4 * (150 - c)), 0, 255};
}

void draw_percent_bar(int x, int y, int width, int percent) {
    fill_canvas_rect(x, y, width + 2, line_height, rgb(0, 0, 0));
    Uint32 colour = rgb(0, 168, 0);
    if (bar_colour_mode == 1) colour = bar_colour_value;
    else if (bar_colour_mode == -1 || bar_colour_mode == -2) {
        SDL_Color c = bar_colour(bar_colour_mode == -1 ? percent : 100 - percent);
        colour = rgb(c.r, c.g, c.b);
    }
    // The share is rounded down and held within the bar: width 50 at 33 percent fills 16 pixels.
    // The black box is 2 wider than the bar, which leaves a border of one pixel.
    int filled = percent >= 100 ? width : percent <= 0 ? 0 : width * percent / 100;
    fill_canvas_rect(x + 1, y + 1, filled, line_height - 2, colour);
    // The part up to the marker is darkened only if the bar reaches beyond it. text_colour is left
    // grey afterwards, so text drawn next in that colour is grey too.
    if (bar_marker > 0 && bar_marker < percent) {
        int share = width * bar_marker / 100;
        draw_translucent_rect(x + 1, y + 1, share, line_height - 2, rgb(0, 0, 0), 48);
        text_colour = rgb(171, 171, 171);
    }
    // Both settings serve a single bar; the next one is plain green unless they are set again.
    bar_colour_mode = 0;
    bar_marker = 0;
}

// ------------------------------------------------------------ fill, speck

void flood_fill(int x, int y, Uint32 fill, Uint32 border) {
    if (fill == border || canvas == nullptr) return;
    // A pixel's colour is its red, green and blue: the canvas's spare
    // fourth byte, which blits may leave anything in, is no colour.
    const Uint32 colour_bits = canvas->format->Rmask | canvas->format->Gmask | canvas->format->Bmask;
    const Uint32 fill_colour = fill & colour_bits, border_colour = border & colour_bits;
    // Caps the memory of the stack. On reaching it the fill stops and leaves the area partly
    // painted.
    constexpr size_t LIMIT = 16777215;
    auto inside = [](int px, int py) { return px >= 0 && py >= 0 && px < CANVAS_W && py < CANVAS_H; };
    std::vector<int> stack;
    // A pixel is kept as one number, x * CANVAS_H + y, and taken apart again by division and
    // remainder. The start pixel is painted whatever its colour, even if it has the border's.
    stack.push_back(x * CANVAS_H + y);
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        const int px = at / CANVAS_H, py = at % CANVAS_H;
        if (!inside(px, py)) continue;
        put_pixel(px, py, fill);
        // Only the four straight neighbours are followed, so a border that joins diagonally still
        // holds the fill in.
        const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
        for (const auto& n : next) {
            if (!inside(n[0], n[1])) continue;
            const Uint32 c = get_pixel(n[0], n[1]) & colour_bits;
            // Skipping pixels that already have the fill colour is what ends the loop. It also
            // means that an older patch of that colour stops the fill as a border does.
            if (c == border_colour || c == fill_colour) continue;
            if (stack.size() >= LIMIT) return;
            stack.push_back(n[0] * CANVAS_H + n[1]);
        }
    }
}

void draw_random_speck() {
    if (canvas == nullptr) return;
    int x = random_below(800);
    // The speck falls at row 20 or below, clear of the strip at the top of the screen.
    int y = 20 + random_below(580);
    put_pixel(x, y, rgb(171, 171, 171));
}

// ------------------------------------------------------------ sprites

void draw_tile_icon(int tile, int x, int y, int w, int h) {
    if (tile < 0 || tile >= MAX_TILES || tiles[tile].name[0] == 0 || canvas == nullptr) return;
    const TileRecord& t = tiles[tile];
    SDL_Surface* s = t.path[0] ? load_picture(t.path) : nullptr;
    if (s == nullptr) return;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (c == nullptr) return;
    // The sheet's top left pixel gives the transparent colour. It lies in the gap before the first
    // frame, which starts at (1, 1), and can be read as one 32-bit word because the surface was
    // just converted to ARGB8888.
    SDL_SetColorKey(c, SDL_TRUE, *static_cast<Uint32*>(c->pixels));
    SDL_Rect src = {1, 1, t.frame_w, t.frame_h};
    SDL_Rect dst = {x, y, w, h};
    canvas_area_drawn(x, y, w, h);
    SDL_BlitScaled(c, &src, canvas, &dst);
    SDL_FreeSurface(c);
}

// The flags choose the way and the meaning of x and y. Flag 1 draws the file's picture into the
// canvas at a pixel position, flag 2 draws at the map's zoom to the current target and presents at
// once, and otherwise x and y are a map cell. Flag 4 adds an enlarged glow on the map, flag 8
// keeps only the upper part. Every way out resets the sprite state.
void draw_tile_sprite(int tile, int frame, int variant, int x, int y, int flags) {
    if (tile < 0 || tile >= MAX_TILES || tiles[tile].name[0] == 0) {
        reset_sprite_draw_state();
        return;
    }
    TileRecord& t = tiles[tile];
    SpriteDrawState& st = sprite_state;
    int fw = t.frame_w, fh = t.frame_h;
    SDL_Rect src = {frame * (fw + 1) + 1, 1, fw, fh};
    // Keeps the rows down to 8 above the anchor: anchor_y 20 leaves the top 12 rows.
    if (flags & 8) src.h = t.anchor_y - 8 > 0 ? t.anchor_y - 8 : 0;
    // A turned or scaled copy may sample just beside its source, so one pixel is cut from each
    // side to keep the sheet's gaps out: an 18 wide frame 0 is read from x 2, 16 wide.
    if (st.rotation != 0 || (flags & 2))
        src = {frame * (fw + 1) + 2, 2, fw - 2, src.h - 2};

    if (flags & 1) {
        // Straight from the file into the canvas.
        SDL_Surface* s = t.path[0] ? load_picture(t.path) : nullptr;
        if (s && canvas) {
            SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            if (c) {
                SDL_SetColorKey(c, SDL_TRUE, *static_cast<Uint32*>(c->pixels));
                // Places the anchor pixel at x, y. Scale, variant, tints and offsets play no part
                // on this way.
                SDL_Rect dst = {x - t.anchor_x, y - t.anchor_y, src.w, src.h};
                canvas_area_drawn(dst.x, dst.y, src.w, src.h);
                SDL_BlitSurface(c, &src, canvas, &dst);
                SDL_FreeSurface(c);
            }
        }
        if (s) SDL_FreeSurface(s);
        reset_sprite_draw_state();
        return;
    }
    if (game_renderer == nullptr || tile_textures(t) == nullptr) {
        reset_sprite_draw_state();
        return;
    }
    double angle = st.rotation;
    if (flags & 2) {
        // A zoom that is not positive counts as 1, so the sprite doesn't vanish.
        float z = map_view.zoom > 0 ? map_view.zoom : 1.0f;
        SDL_Rect dst = {int(x - t.anchor_x * z), int(y - t.anchor_y * z), int(src.w * z), int(src.h * z)};
        scale_rect_to_output(&dst);
        copy_sprite(t.texture, src, dst, angle);
        present_renderer();
        reset_sprite_draw_state();
        return;
    }
    make_map_textures_now();
    if (map_base_texture == nullptr) {
        reset_sprite_draw_state();
        return;
    }
    settle_map_view_texture();
    SDL_Texture* old_target = SDL_GetRenderTarget(game_renderer);
    set_render_target(map_base_texture);
    // Cells are 18 by 20 pixels. Cell (5, 3) puts the anchor at (82, 51), near the middle of the
    // box that draw_grid_cell outlines for it, x 72 to 90 and y 40 to 60.
    int rx = x * 18 - 8, ry = y * 20 - 9;
    // A small tile shrinks on top of the asked scale: 0.5 becomes 0.3.
    float scale = st.scale * (t.small ? 0.6f : 1.0f);
    SDL_Rect dst;
    if (scale == 1.0f) dst = {rx - t.anchor_x, ry - t.anchor_y, src.w, src.h};
    else
        dst = {int(rx - t.anchor_x * scale), int(ry - t.anchor_y * scale), int(src.w * scale),
               int(src.h * scale)};
    dst.x += sprite_x_offset;
    dst.y += st.y_offset + sprite_y_offset2;
    if (st.jitter) {
        dst.x += jitter_step();
        dst.y += jitter_step();
    }
    // Variant 8 asks for the grey texture; a tile without one is drawn in its normal colours.
    SDL_Texture* main = (variant == 8 && t.grey) ? t.grey : t.texture;
    // An unscaled, unturned sprite is copied from its frame's opaque part
    // only: the rest would leave every pixel as it is.
    if (angle == 0.0 && !(flags & 4) && dst.w == src.w && dst.h == src.h) {
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetTextureBlendMode(main, &mode);
        // Trimming is right only when transparent pixels leave the target unchanged, as in
        // blending and adding. blend_mode and texture_alpha are looked at too, since the steps
        // below switch the texture to such a mode.
        const bool only_blends = (mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_ADD ||
                                  st.blend_mode != 0 || st.texture_alpha != 255);
        SDL_Rect box, part;
        if (only_blends && frame_opaque_box(tile, frame, &box) && box.w > 0 &&
            SDL_IntersectRect(&src, &box, &part)) {
            // The target moves by as much as the source was cut, so the sprite stays in place: 3
            // columns cut at the left shift dst.x by 3. This must come before src is replaced, as
            // it needs the old origin. Sprites with flag 4 are not trimmed, because their glow is
            // stretched from the whole frame.
            dst = {dst.x + part.x - src.x, dst.y + part.y - src.y, part.w, part.h};
            src = part;
        }
    }
    if (st.blend_mode) {
        SDL_SetTextureBlendMode(main, st.blend_mode == 2 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(main, Uint8(st.mod_r), Uint8(st.mod_g), Uint8(st.mod_b));
    }
    if (st.texture_alpha != 255) {
        // Comes after the blend_mode step, so with both set the sprite is blended and not added.
        SDL_SetTextureBlendMode(main, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(main, Uint8(st.texture_alpha));
    }
    copy_sprite(main, src, dst, angle);
    // Made neutral before the overlays, which work on the silhouette and set their own colours.
    // They are stacked in the order glow, tint, shade, red, white, each over the last.
    reset_texture(main);
    SDL_Texture* sil = t.silhouette;
    if (st.glow_alpha)
        overlay(sil, src, dst, angle, SDL_BLENDMODE_ADD, st.mod_r, st.mod_g, st.mod_b, st.glow_alpha);
    if (st.tint_alpha)
        overlay(sil, src, dst, angle, SDL_BLENDMODE_BLEND, st.mod_r, st.mod_g, st.mod_b, st.tint_alpha);
    if (st.shade_alpha != 255)
        overlay(sil, src, dst, angle, SDL_BLENDMODE_BLEND, 10, 10, 10, st.shade_alpha);
    if (st.red_alpha != 255)
        overlay(sil, src, dst, angle, SDL_BLENDMODE_BLEND, 255, 0, 0, st.red_alpha);
    if (st.silhouette_alpha)
        overlay(sil, src, dst, angle, SDL_BLENDMODE_BLEND, 255, 255, 255, st.silhouette_alpha);
    if (flags & 4) {
        // One pixel larger on each side, so the silhouette shows as a rim around the sprite: 18 by
        // 20 becomes 20 by 22.
        SDL_Rect big = {dst.x - 1, dst.y - 1, dst.w + 2, dst.h + 2};
        overlay(sil, src, big, angle, SDL_BLENDMODE_BLEND, 128, 64, 32, 192);
        overlay(sil, src, big, angle, SDL_BLENDMODE_ADD, 32, 64, 128, 32);
    }
    set_render_target(old_target);
    reset_sprite_draw_state();
}

void draw_precipitation(int cell_x, int cell_y, int kind, int intensity) {
    if (intensity <= 0) return;
    int tile = kind == 1 ? tile_ele_rain : tile_ele_snow;
    if (tile < 0) return;
    if (intensity == 1) {
        int f = random_below(3);
        draw_tile_sprite(tile, f, 0, cell_x, cell_y, 0);
        if (kind == 1) sprite_x_offset = random_below(3) - 1;
        return;
    }
    if (intensity == 2) {
        // draw_tile_sprite does not reset texture_alpha, so it is put back by hand once the faint
        // first layer is drawn.
        sprite_state.texture_alpha = 128;
        draw_tile_sprite(tile, random_below(3), 0, cell_x, cell_y, 0);
        sprite_state.texture_alpha = 255;
    } else {
        draw_tile_sprite(tile, random_below(4), 0, cell_x, cell_y, 0);
    }
    // Set between the two draws because the first has just reset the offsets; the second layer is
    // thereby shifted against it.
    sprite_x_offset = random_below(4) - 1;
    sprite_y_offset2 = random_below(4) - 1;
    draw_tile_sprite(tile, random_below(4), 0, cell_x, cell_y, 0);
}

void draw_grid_cell(int cell_x, int cell_y) {
    make_map_textures_now();
    if (game_renderer == nullptr || map_base_texture == nullptr) return;
    settle_map_view_texture();  // the view texture must not pick up this drawing unasked
    SDL_Texture* old = SDL_GetRenderTarget(game_renderer);
    set_render_target(map_base_texture);
    note_kept_target_drawn();
    SDL_SetRenderDrawBlendMode(game_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(game_renderer, 64, 0, 0, 128);
    // One pixel wider and higher than a cell, so that neighbours share their border line: cell 5
    // covers x 72 to 90 and cell 6 starts at 90.
    SDL_Rect r = {cell_x * 18 - 18, cell_y * 20 - 20, 19, 21};
    SDL_RenderDrawRect(game_renderer, &r);
    SDL_SetRenderDrawBlendMode(game_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(game_renderer, 0, 0, 0, 255);
    set_render_target(old);
}

// ------------------------------------------------------------ pictures

void show_picture_zooming(const char* name, int x, int y, int w, int h) {
    if (game_renderer == nullptr) return;
    SDL_Texture* t = load_picture_texture(name);
    if (t == nullptr) return;
    // If either size is 0, both are taken from the picture.
    if (w == 0 || h == 0) SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    SDL_Rect map_rect = map_view.view.w ? map_view.view : SDL_Rect{15, 85, 450, 460};
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    int alpha = 20;
    for (float s = 0.0f; s <= 1.0f; s += 0.04f) {
        Uint32 start = SDL_GetTicks();
        // The map is rendered again in each step, before the veils and the picture are laid over
        // it.
        render_map_view_now();
        SDL_Rect veil = map_rect;
        scale_rect_to_output(&veil);
        note_window_drawn();
        SDL_SetRenderDrawBlendMode(game_renderer, SDL_BLENDMODE_BLEND);
        // Two veils at alpha 32 over the map: it dims and warms under the
        // picture as it grows.
        SDL_SetRenderDrawColor(game_renderer, 0, 0, 0, 32);
        SDL_RenderFillRect(game_renderer, &veil);
        SDL_SetRenderDrawColor(game_renderer, 248, 222, 126, 32);
        SDL_RenderFillRect(game_renderer, &veil);
        SDL_SetTextureAlphaMod(t, Uint8(alpha));
        // Grows about a fixed centre: x 100 and w 200 at s 0.5 give x 150 and width 100.
        SDL_Rect dst = {int(x + w / 2 - w * s / 2), int(y + h / 2 - h * s / 2), int(w * s), int(h * s)};
        scale_rect_to_output(&dst);
        SDL_RenderCopy(game_renderer, t, nullptr, &dst);
        present_renderer();
        // The picture fades in while it grows, from 20 by 7 a step and never above 250; the tenth
        // step draws it at 83.
        alpha = alpha + 7 > 250 ? 250 : alpha + 7;
        Uint32 spent = SDL_GetTicks() - start;
        if (spent < 2) SDL_Delay(2 - spent);
    }
    SDL_SetRenderDrawBlendMode(game_renderer, SDL_BLENDMODE_NONE);
    // The last frame: the picture at full size inside a framed box, both
    // over the map view (on the canvas the view would hide the box).
    render_map_view_now();
    {
        // In canvas coordinates, scaled to the output as the picture is.
        SDL_Rect whole{0, 0, CANVAS_W, CANVAS_H};
        scale_rect_to_output(&whole);
        const bool scaled = whole.w != CANVAS_W || whole.h != CANVAS_H;
        // With the renderer scaled, the box can be given in canvas coordinates and its lines
        // thicken with the output. The scale must return to 1 before the picture is drawn, since
        // scale_rect_to_output already scales that rectangle.
        if (scaled) SDL_RenderSetScale(game_renderer, float(whole.w) / CANVAS_W, float(whole.h) / CANVAS_H);
        render_framed_box(game_renderer, x - 4, y - 4, x + w + 4, y + h + 4, word(0, 0, 0), word(0, 0, 0), 0);
        render_framed_box(game_renderer, x - 4, y - 4, x + w + 4, y + h + 4, word(48, 64, 80), word(80, 96, 128), 0);
        if (scaled) SDL_RenderSetScale(game_renderer, 1.0f, 1.0f);
    }
    // The loop left the texture partly transparent; the final picture is drawn at full strength.
    SDL_SetTextureAlphaMod(t, 255);
    SDL_Rect dst = {x, y, w, h};
    scale_rect_to_output(&dst);
    note_window_drawn();
    SDL_RenderCopy(game_renderer, t, nullptr, &dst);
    present_renderer();
    SDL_DestroyTexture(t);
}
