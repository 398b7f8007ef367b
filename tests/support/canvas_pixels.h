// The canvas's pixels of a rectangle, and a picture that a drawing keeps in
// a surface of its own drawn again from what it kept and drawn whole.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "ui/canvas.h"

// The canvas's pixels within a rectangle, row by row.
inline std::vector<Uint32> canvas_pixels_in(const SDL_Rect& r) {
    std::vector<Uint32> out;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const auto* bytes = static_cast<const uint8_t*>(canvas->pixels) + y * canvas->pitch;
        const auto* row = reinterpret_cast<const Uint32*>(bytes);
        out.insert(out.end(), row + r.x, row + r.x + r.w);
    }
    return out;
}

// Fills a surface with a pattern no drawing leaves, so that nothing it held
// before is left. Told as a drawing (on the canvas, or the panel's own
// surfaces), as each of the game's drawings is.
inline void spoil_surface(SDL_Surface* s) {
    std::memset(s->pixels, 0x5A, size_t(s->h) * size_t(s->pitch));
    if (s == sky_surface || s == compass_surface) note_panel_surfaces_drawn();
    surface_area_drawn(s, 0, 0, s->w, s->h);
}

// What a drawing laid on the canvas within `area` drawn again (from the
// picture its surface keeps) and drawn whole (its surface spoilt first), and
// the surface's own picture laid there by a plain copy (in the middle of
// the area, which may frame it): all three are one picture when the
// drawing lays what its surface holds.
struct DrawnTwice {
    std::vector<Uint32> again, whole, held;
};
template <typename Draw>
DrawnTwice draw_again_and_whole(SDL_Surface* surface, const SDL_Rect& area, Draw draw) {
    DrawnTwice out;
    draw();
    out.again = canvas_pixels_in(area);
    spoil_surface(surface);
    draw();
    out.whole = canvas_pixels_in(area);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(surface, &mode);
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    SDL_Rect at{area.x + (area.w - surface->w) / 2, area.y + (area.h - surface->h) / 2, surface->w, surface->h};
    SDL_BlitSurface(surface, nullptr, canvas, &at);
    canvas_area_drawn(at.x, at.y, at.w, at.h);
    SDL_SetSurfaceBlendMode(surface, mode);
    out.held = canvas_pixels_in(area);
    return out;
}

// Whether a drawing gives back its picture on a canvas painted over.
template <typename Draw>
bool draws_back_over_paint(const SDL_Rect& area, Draw draw) {
    const std::vector<Uint32> before = canvas_pixels_in(area);
    SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, 200, 10, 10));
    canvas_drawn();
    draw();
    return canvas_pixels_in(area) == before;
}
