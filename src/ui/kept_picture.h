// A picture drawn into a surface of its own (the sky, the movement box),
// kept with what it was drawn from: while that stays the same and the
// surface still holds the picture, the surface is used as it stands instead
// of drawn anew. A picture that is only the first layer of a drawing can be
// laid back on the surface instead, and the rest drawn over it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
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
        converted_.reset();
    }
    // Lays the kept picture back on the surface, row for row, when it was
    // kept from these inputs on a surface of the same size and rows; false
    // (and the surface untouched) otherwise. A renderer drawing on the
    // surface must have flushed what it was given before.
    bool lay_back(SDL_Surface* surface, const Inputs& inputs) const {
        if (!kept_ || !(inputs_ == inputs) || pixels_.size() != bytes(surface)) return false;
        std::memcpy(surface->pixels, pixels_.data(), pixels_.size());
        return true;
    }
    // The picture the surface holds (it must hold the kept one) in another
    // pixel format, converted once for each picture kept: laid on a surface
    // of that format with no blending, it goes as a plain copy of rows where
    // the surface itself would have every pixel converted. Null when
    // nothing is kept or the conversion failed.
    SDL_Surface* in_format(SDL_Surface* surface, Uint32 format) {
        if (!kept_) return nullptr;
        if (converted_ == nullptr || converted_->format->format != format) {
            converted_.reset(SDL_ConvertSurfaceFormat(surface, format, 0));
            if (converted_ == nullptr) SDL_ClearError();
            else SDL_SetSurfaceBlendMode(converted_.get(), SDL_BLENDMODE_NONE);
        }
        return converted_.get();
    }

private:
    static size_t bytes(const SDL_Surface* surface) { return size_t(surface->h) * size_t(surface->pitch); }
    struct FreeSurface {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    bool kept_ = false;
    Inputs inputs_{};
    std::vector<uint8_t> pixels_;  // the surface's rows as the drawing left them
    std::unique_ptr<SDL_Surface, FreeSurface> converted_;
};
