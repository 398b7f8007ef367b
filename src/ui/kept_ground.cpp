// The ground of the map view, kept from one full redraw to the next.
#include "ui/kept_ground.h"

#include <algorithm>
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

// The last redraw's list, and what it was made for.
struct LastGround {
    bool known = false;
    SDL_Texture* target = nullptr;
    SDL_Rect part{};
    uint32_t tiles = 0;
    std::vector<GroundCopy> copies;
};
LastGround last;

// What the last list left in its part of the target, kept when the same
// list came twice running (a walk's redraws, each new, make no copy).
SDL_Texture* ground_picture = nullptr;
SDL_Renderer* picture_renderer = nullptr;
bool picture_kept = false;

std::vector<TextureLook> looks_kept;

// Makes the copies in their order on the render target of the moment,
// each with the look it was listed with; their textures keep the look they
// have now.
void make_copies(const std::vector<GroundCopy>& copies) {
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
    const SDL_Rect whole = {0, 0, part.w, part.h};
    if (SDL_RenderCopy(game_renderer, ground_picture, &whole, &part) == 0) return true;
    SDL_ClearError();
    return false;
}

}  // namespace

void begin_kept_ground(SDL_Texture* target, void (*failed)()) {
    copy_failed = failed;
    listed.clear();
    listing = game_renderer != nullptr && target != nullptr;
    ground_target = target;
    listed_tiles = tile_texture_changes();
}

bool hold_ground_copy(SDL_Texture* t, const SDL_Rect& src, const SDL_Rect& dst, double angle) {
    if (!listing) return false;
    SDL_Texture* aimed_at = SDL_GetRenderTarget(game_renderer);
    if (aimed_at != ground_target) {
        // Something else is drawn meanwhile: what was listed goes first.
        listing = false;
        set_render_target(ground_target);
        make_copies(listed);
        set_render_target(aimed_at);
        listed.clear();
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
        return;
    }
    listing = false;
    const uint32_t tiles = tile_texture_changes();
    const bool same = last.known && last.target == ground_target && SDL_RectEquals(&last.part, &part) &&
                      tiles == listed_tiles && last.tiles == tiles &&
                      std::equal(last.copies.begin(), last.copies.end(), listed.begin(), listed.end(), same_copy);
    SDL_Texture* old_target = SDL_GetRenderTarget(game_renderer);
    if (old_target != ground_target) set_render_target(ground_target);
    bool laid = false;
    if (same && picture_kept && picture_renderer == game_renderer) laid = lay_picture(part);
    if (!laid) {
        make_copies(listed);
        picture_kept = same && keep_picture(part);
    }
    if (old_target != ground_target) set_render_target(old_target);
    last.known = true;
    last.target = ground_target;
    last.part = part;
    last.tiles = tiles;
    std::swap(last.copies, listed);
    listed.clear();
}

void forget_kept_ground() {
    drop_picture();
    listing = false;
    listed.clear();
    last = LastGround{};
}
