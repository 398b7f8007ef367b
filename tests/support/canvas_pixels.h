// The canvas's pixels of a rectangle, and a surface spoilt on purpose: for
// tests that compare a picture drawn again with the picture drawn whole.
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
// before is left.
inline void spoil_surface(SDL_Surface* s) { std::memset(s->pixels, 0x5A, size_t(s->h) * size_t(s->pitch)); }
