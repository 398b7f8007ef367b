// A picture drawn into a surface of its own (the sky, the movement box),
// kept with what it was drawn from: while that stays the same and the
// surface still holds the picture, the surface is used as it stands instead
// of drawn anew.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

template <typename Inputs>
class KeptPicture {
public:
    // Whether the surface holds the picture last kept, drawn from these inputs.
    bool holds(const SDL_Surface* surface, const Inputs& inputs) const {
        return kept_ && inputs_ == inputs && pixels_.size() == bytes(surface) &&
               std::memcmp(pixels_.data(), surface->pixels, pixels_.size()) == 0;
    }
    // Keeps the picture the surface holds as drawn from these inputs.
    void keep(const SDL_Surface* surface, const Inputs& inputs) {
        const auto* from = static_cast<const uint8_t*>(surface->pixels);
        pixels_.assign(from, from + bytes(surface));
        inputs_ = inputs;
        kept_ = true;
    }

private:
    static size_t bytes(const SDL_Surface* surface) { return size_t(surface->h) * size_t(surface->pitch); }
    bool kept_ = false;
    Inputs inputs_{};
    std::vector<uint8_t> pixels_;  // the surface's rows as the drawing left them
};
