// The ground of the map view, and its whole redraw, kept from one full
// redraw to the next.
#include "ui/kept_ground.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "ui/canvas.h"
#include "ui/gfx.h"

namespace {

// One tile copy as it was asked for, with the look its texture had then.
struct GroundCopy {
    SDL_Texture* texture;
    SDL_Rect src, dst;
    double angle;
    SDL_BlendMode blend;
    Uint8 r, g, b, a;
};

bool same_copy(const GroundCopy& x, const GroundCopy& y) {
    return x.texture == y.texture && SDL_RectEquals(&x.src, &y.src) && SDL_RectEquals(&x.dst, &y.dst) &&
           x.angle == y.angle && x.blend == y.blend && x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

// The texture's blend mode, colour and alpha.
struct TextureLook {
    SDL_Texture* texture;
    SDL_BlendMode blend;
    Uint8 r, g, b, a;
};

TextureLook look_of(SDL_Texture* t) {
    TextureLook l{t, SDL_BLENDMODE_NONE, 255, 255, 255, 255};
    SDL_GetTextureBlendMode(t, &l.blend);
    SDL_GetTextureColorMod(t, &l.r, &l.g, &l.b);
    SDL_GetTextureAlphaMod(t, &l.a);
    return l;
}

void set_look(const TextureLook& l) {
    SDL_SetTextureBlendMode(l.texture, l.blend);
    SDL_SetTextureColorMod(l.texture, l.r, l.g, l.b);
    SDL_SetTextureAlphaMod(l.texture, l.a);
}

// The listing of this redraw.
bool listing = false;
SDL_Texture* ground_target = nullptr;
void (*copy_failed)() = nullptr;
uint32_t listed_tiles = 0;  // the tile textures' changes when it began
std::vector<GroundCopy> listed;

// The clear of the redraw (black, with no blending), and whether it is
// still to be made: it goes first of all, or not at all where the ground
// picture laid back covers it.
bool clear_owed = false;
SDL_Rect clear_part{};

// The last redraw's list, and what it was made for.
struct LastGround {
    bool known = false;
    SDL_Texture* target = nullptr;
    SDL_Rect part{};
    uint32_t tiles = 0;
    std::vector<GroundCopy> copies;
};
LastGround last;

// The rest of a redraw, listed after its ground up to end_kept_frame:
// while it is listed, `ground_owed` tells that the ground, the same as the
// last redraw's, is not laid yet.
bool listing_rest = false;
bool ground_owed = false;
SDL_Rect owed_part{};

// What the last whole redraw left on its target: the clear, the ground and
// the rest, as listed; forgotten when anything else draws on the target.
struct LastFrame {
    bool known = false;
    SDL_Texture* target = nullptr;
    SDL_Rect clear{};
    std::vector<GroundCopy> rest;
};
LastFrame last_frame;

// What the last list left in its part of the target, kept when the same
// list came twice running (a walk's redraws, each new, make no copy).
SDL_Texture* ground_picture = nullptr;
SDL_Renderer* picture_renderer = nullptr;
bool picture_kept = false;

std::vector<TextureLook> looks_kept;

// Every drawing on a texture made here or told (kept_target_draws).
uint32_t target_draws = 0;

// Makes the copies in their order on the render target of the moment,
// each with the look it was listed with; their textures keep the look they
// have now.
void make_copies(const std::vector<GroundCopy>& copies) {
    if (!copies.empty()) ++target_draws;
    looks_kept.clear();
    for (const GroundCopy& c : copies) {
        bool seen = false;
        for (const TextureLook& l : looks_kept) seen = seen || l.texture == c.texture;
        if (!seen) looks_kept.push_back(look_of(c.texture));
    }
    for (const GroundCopy& c : copies) {
        SDL_SetTextureBlendMode(c.texture, c.blend);
        SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(c.texture, c.a);
        const int rc = c.angle != 0.0
                           ? SDL_RenderCopyEx(game_renderer, c.texture, &c.src, &c.dst, c.angle, nullptr, SDL_FLIP_NONE)
                           : SDL_RenderCopy(game_renderer, c.texture, &c.src, &c.dst);
        if (rc == 0) continue;
        if (copy_failed != nullptr) copy_failed();
        else SDL_ClearError();
    }
    for (const TextureLook& l : looks_kept) set_look(l);
}

void drop_picture() {
    if (ground_picture != nullptr && picture_renderer == game_renderer && game_renderer != nullptr)
        SDL_DestroyTexture(ground_picture);
    ground_picture = nullptr;
    picture_renderer = nullptr;
    picture_kept = false;
}

// Keeps the target's part as it is now (the render target is the target).
bool keep_picture(const SDL_Rect& part) {
    Uint32 format = 0;
    if (SDL_QueryTexture(ground_target, &format, nullptr, nullptr, nullptr) != 0) {
        SDL_ClearError();
        return false;
    }
    Uint32 kept_format = 0;
    int w = 0, h = 0;
    if (ground_picture != nullptr && picture_renderer == game_renderer &&
        (SDL_QueryTexture(ground_picture, &kept_format, nullptr, &w, &h) != 0 || kept_format != format ||
         w != part.w || h != part.h))
        drop_picture();
    if (ground_picture == nullptr || picture_renderer != game_renderer) {
        ground_picture = SDL_CreateTexture(game_renderer, format, SDL_TEXTUREACCESS_TARGET, part.w, part.h);
        picture_renderer = game_renderer;
        if (ground_picture == nullptr) {
            SDL_ClearError();
            picture_renderer = nullptr;
            return false;
        }
        SDL_SetTextureBlendMode(ground_picture, SDL_BLENDMODE_NONE);
    }
    // A plain copy of the part, whatever look the target has as a texture.
    const TextureLook target_look = look_of(ground_target);
    SDL_SetTextureBlendMode(ground_target, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(ground_target, 255, 255, 255);
    SDL_SetTextureAlphaMod(ground_target, 255);
    const SDL_Rect whole = {0, 0, part.w, part.h};
    bool ok = set_render_target(ground_picture) == 0 &&
              SDL_RenderCopy(game_renderer, ground_target, &part, &whole) == 0;
    if (set_render_target(ground_target) != 0) ok = false;
    set_look(target_look);
    if (!ok) SDL_ClearError();
    return ok;
}

// Lays the kept picture back on the target's part.
bool lay_picture(const SDL_Rect& part) {
    ++target_draws;
    const SDL_Rect whole = {0, 0, part.w, part.h};
    if (SDL_RenderCopy(game_renderer, ground_picture, &whole, &part) == 0) return true;
    SDL_ClearError();
    return false;
}

// The clear of the map base texture that a redraw starts with: black, no
// blending, as a plain fill of the part makes it; only the part the view
// shows, as the rest is never seen.
void clear_map_texture(const SDL_Rect& part) {
    ++target_draws;
    SDL_SetRenderDrawBlendMode(game_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(game_renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(game_renderer, &part);
}

void make_owed_clear() {
    if (!clear_owed) return;
    clear_owed = false;
    clear_map_texture(clear_part);
}

// Lays the kept picture on `part` after the clear owed, which it spares
// where it covers it; false when it could not be laid (the clear is still
// owed then, unless it was made).
bool lay_picture_over_clear(const SDL_Rect& part) {
    const bool covers = clear_owed && SDL_RectEquals(&clear_part, &part);
    if (!covers) make_owed_clear();
    if (!picture_kept || picture_renderer != game_renderer || !lay_picture(part)) return false;
    if (covers) clear_owed = false;
    return true;
}

// Lays the ground owed: the kept picture, or the clear and the copies (the
// same as the last redraw's).
void lay_owed_ground() {
    if (!ground_owed) return;
    ground_owed = false;
    if (lay_picture_over_clear(owed_part)) return;
    make_owed_clear();
    make_copies(last.copies);
}

// Whether this redraw lists what the last whole one left on the target,
// which nothing has drawn on since: the same clear, the same ground (owed,
// to be laid back) and the same rest.
bool frame_as_last(const std::vector<GroundCopy>& rest) {
    return last_frame.known && last_frame.target == ground_target && ground_owed &&
           SDL_RectEquals(&last_frame.clear, &clear_part) &&
           std::equal(last_frame.rest.begin(), last_frame.rest.end(), rest.begin(), rest.end(), same_copy);
}

#ifdef KSM_SELF_CHECKS
// Stops the program where a redraw left out as the last one's would have
// left other pixels in the part seen: it draws the redraw over what is there
// and compares.
void check_frame_kept(const std::vector<GroundCopy>& rest) {
    const SDL_Rect part = owed_part;
    const CheckedPixels pixels = checked_pixels(part);
    std::vector<Uint32>& before = pixels.before;
    std::vector<Uint32>& after = pixels.after;
    if (!read_target_pixels(ground_target, part, before.data())) return;
    const uint32_t draws = target_draws;  // the same pixels again: no drawing counted
    lay_owed_ground();
    make_owed_clear();
    make_copies(rest);
    target_draws = draws;
    if (!read_target_pixels(ground_target, part, after.data())) return;
    if (before == after) return;
    std::fprintf(stderr, "A map redraw left out as the last one's differs from it.\n");
    std::abort();
}
#endif

// Ends the listing before its end: the clear, the ground owed and the
// copies listed are made at once, in their order, on the target (the render
// target meanwhile), and the redraw is compared with no other.
void make_listed_now() {
    SDL_Texture* aimed_at = SDL_GetRenderTarget(game_renderer);
    if (aimed_at != ground_target) set_render_target(ground_target);
    listing = false;
    if (listing_rest) lay_owed_ground();
    make_owed_clear();
    make_copies(listed);
    listed.clear();
    listing_rest = false;
    last_frame.known = false;
    if (aimed_at != ground_target) set_render_target(aimed_at);
}

}  // namespace

void begin_kept_ground(SDL_Texture* target, void (*failed)(), const SDL_Rect& clear) {
    copy_failed = failed;
    listed.clear();
    listing = game_renderer != nullptr && target != nullptr;
    listing_rest = ground_owed = false;
    ground_target = target;
    listed_tiles = tile_texture_changes();
    clear_part = clear;
    clear_owed = listing;  // with no target (or no renderer) there is nothing to clear
}

bool hold_ground_copy(SDL_Texture* t, const SDL_Rect& src, const SDL_Rect& dst, double angle) {
    if (!listing) return false;
    SDL_Texture* aimed_at = SDL_GetRenderTarget(game_renderer);
    if (aimed_at != ground_target) {
        // Something else is drawn meanwhile: what was listed goes first.
        make_listed_now();
        return false;
    }
    const TextureLook l = look_of(t);
    listed.push_back(GroundCopy{t, src, dst, angle, l.blend, l.r, l.g, l.b, l.a});
    return true;
}

void end_kept_ground(const SDL_Rect& part) {
    if (!listing) {
        // Made as they came (or nothing was listed): nothing to compare.
        last.known = false;
        picture_kept = false;
        last_frame.known = false;
        return;
    }
    const uint32_t tiles = tile_texture_changes();
    const bool same = last.known && last.target == ground_target && SDL_RectEquals(&last.part, &part) &&
                      tiles == listed_tiles && last.tiles == tiles &&
                      std::equal(last.copies.begin(), last.copies.end(), listed.begin(), listed.end(), same_copy);
    SDL_Texture* old_target = SDL_GetRenderTarget(game_renderer);
    if (old_target != ground_target) set_render_target(ground_target);
    const bool kept = same && picture_kept && picture_renderer == game_renderer;
    if (kept && last_frame.known && last_frame.target == ground_target) {
        // Perhaps the whole redraw is the last one's: the ground waits for
        // the rest (end_kept_frame).
        ground_owed = true;
        owed_part = part;
    } else {
        const bool laid = kept && lay_picture_over_clear(part);
        if (!laid) {
            make_owed_clear();
            make_copies(listed);
            picture_kept = same && keep_picture(part);
        }
    }
    if (old_target != ground_target) set_render_target(old_target);
    last.known = true;
    last.target = ground_target;
    last.part = part;
    last.tiles = tiles;
    std::swap(last.copies, listed);
    listed.clear();
    listing_rest = true;
}

void end_kept_frame() {
    if (!listing || !listing_rest) {
        last_frame.known = false;
        return;
    }
    listing = listing_rest = false;
    SDL_Texture* old_target = SDL_GetRenderTarget(game_renderer);
    if (old_target != ground_target) set_render_target(ground_target);
    if (frame_as_last(listed)) {
        // The target shows this very redraw already.
#ifdef KSM_SELF_CHECKS
        check_frame_kept(listed);
#endif
        clear_owed = ground_owed = false;
    } else {
        lay_owed_ground();
        make_owed_clear();
        make_copies(listed);
    }
    // The draw state as the clear leaves it, made or not.
    SDL_SetRenderDrawBlendMode(game_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(game_renderer, 0, 0, 0, 255);
    if (old_target != ground_target) set_render_target(old_target);
    last_frame.known = true;
    last_frame.target = ground_target;
    last_frame.clear = clear_part;
    std::swap(last_frame.rest, listed);
    listed.clear();
}

void note_kept_target_drawn() {
    if (game_renderer == nullptr) return;
    SDL_Texture* aimed_at = SDL_GetRenderTarget(game_renderer);
    // Drawn on amid the listing: what was listed goes first.
    if (listing && aimed_at == ground_target) make_listed_now();
    if (aimed_at == last_frame.target) last_frame.known = false;
    if (aimed_at != nullptr) ++target_draws;
}

uint32_t kept_target_draws() { return target_draws; }

void make_kept_copies() {
    if (listing && game_renderer != nullptr) make_listed_now();
}

void forget_kept_ground() {
    ++target_draws;
    drop_picture();
    listing = listing_rest = ground_owed = clear_owed = false;
    listed.clear();
    last = LastGround{};
    last_frame = LastFrame{};
}
