// A picture drawn into a surface of its own (the sky, the movement box),
// kept with what it was drawn from: while that stays the same and the
// surface still holds the picture, the surface is used as it stands instead
// of drawn anew. A picture that is only the first layer of a drawing can be
// laid back on the surface instead, and the rest drawn over it.
//
// A drawing on the canvas itself (the side panel's fields) is kept by the
// pixels it laid instead of a surface of its own.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "ui/canvas.h"
#include "ui/font.h"

template <typename Inputs>
class KeptPicture {
public:
    // Whether the surface holds the picture last kept, drawn from these inputs.
    // `draws` is the count of drawings on the surface (see
    // panel_surface_draws): while it stands where it stood when this surface
    // was last found or made to hold the picture, nothing can have changed
    // its pixels, and they are not compared again.
    bool holds(const SDL_Surface* surface, const Inputs& inputs, uint64_t draws) {
        if (!kept_ || !(inputs_ == inputs)) return false;
        if (stands_ && stands_on_ == surface && stands_pixels_ == surface->pixels && stands_draws_ == draws) {
#ifdef KSM_SELF_CHECKS
            if (!same_pixels(surface)) {
                std::fprintf(stderr, "A kept picture's surface was drawn on with no drawing counted.\n");
                std::abort();
            }
#endif
            return true;
        }
        if (!same_pixels(surface)) return false;
        mark_standing(surface, draws);
        return true;
    }
    // Keeps the picture the surface holds as drawn from these inputs, with
    // the count of drawings on it now where one is given.
    void keep(const SDL_Surface* surface, const Inputs& inputs) {
        const auto* from = static_cast<const uint8_t*>(surface->pixels);
        pixels_.assign(from, from + bytes(surface));
        inputs_ = inputs;
        kept_ = true;
        fresh_ = false;
        stands_ = false;
        ++keeps_;
    }
    void keep(const SDL_Surface* surface, const Inputs& inputs, uint64_t draws) {
        keep(surface, inputs);
        mark_standing(surface, draws);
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
    // Lays the picture the surface holds (it must hold the kept one) on `to`
    // at (x, y) with no blending. Where `to` has another pixel format, the
    // picture goes through a copy in that format, converted once for each
    // picture kept: while the picture stays, it is laid as a plain copy of
    // rows where every pixel would be converted again.
    // Where `to` already holds the picture's pixels there, nothing is laid
    // (nor told drawn). On the canvas, given the count of drawings on the
    // surface (see holds), a picture laid last at the same place while it
    // stood on its surface as it stands now, with nothing told drawn there
    // since, is known to be there without its pixels compared.
    void lay(SDL_Surface* surface, SDL_Surface* to, int x, int y, uint64_t draws) {
        SDL_Surface* shown = converted(surface, to->format->format);
        SDL_Surface* from = shown ? shown : surface;
        const SDL_Rect at{x, y, from->w, from->h};
        const bool on_canvas = to == canvas && stands_ && stands_on_ == surface &&
                               stands_pixels_ == surface->pixels && stands_draws_ == draws;
        if (on_canvas && laid_.known && laid_.to == to && laid_.pixels == to->pixels && laid_.from == from &&
            SDL_RectEquals(&laid_.at, &at) && laid_.draws == stands_draws_ && laid_.keeps == keeps_ &&
            !canvas_drawn_since(laid_.mark, at)) {
#ifdef KSM_SELF_CHECKS
            if (!already_there(from, to, x, y)) {
                std::fprintf(stderr, "A kept picture's place on the canvas was drawn on with nothing told.\n");
                std::abort();
            }
#endif
            return;
        }
        if (!already_there(from, to, x, y)) lay_surface(from, to, x, y);
        laid_ = LaidAt{on_canvas, to, to->pixels, from, at, stands_draws_, keeps_, canvas_draw_mark()};
    }

private:
    static size_t bytes(const SDL_Surface* surface) { return size_t(surface->h) * size_t(surface->pitch); }
    bool same_pixels(const SDL_Surface* surface) const {
        return pixels_.size() == bytes(surface) && std::memcmp(pixels_.data(), surface->pixels, pixels_.size()) == 0;
    }
    void mark_standing(const SDL_Surface* surface, uint64_t draws) {
        stands_ = true;
        stands_on_ = surface;
        stands_pixels_ = surface->pixels;
        stands_draws_ = draws;
    }
    // Whether `to` holds from's pixels at (x, y), row for row, both of one
    // format (a copy of a picture in the same format lays its pixels as
    // they are).
    static bool already_there(const SDL_Surface* from, const SDL_Surface* to, int x, int y) {
        if (from->format->format != to->format->format || from->format->BytesPerPixel != 4 || SDL_MUSTLOCK(from) ||
            SDL_MUSTLOCK(to) || x < 0 || y < 0 || x + from->w > to->w || y + from->h > to->h)
            return false;
        const size_t row_bytes = size_t(from->w) * 4;
        for (int r = 0; r < from->h; ++r) {
            const auto* a = static_cast<const uint8_t*>(from->pixels) + size_t(r) * size_t(from->pitch);
            const auto* b = static_cast<const uint8_t*>(to->pixels) + size_t(y + r) * size_t(to->pitch) + size_t(x) * 4;
            if (std::memcmp(a, b, row_bytes) != 0) return false;
        }
        return true;
    }
    SDL_Surface* converted(SDL_Surface* surface, Uint32 format) {
        if (!kept_ || surface->format->format == format) return nullptr;
        if (converted_ == nullptr || converted_->format->format != format || converted_->w != surface->w ||
            converted_->h != surface->h) {
            converted_.reset(SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, format));
            fresh_ = false;
            if (converted_ == nullptr) {
                SDL_ClearError();
                return nullptr;
            }
        }
        if (!fresh_) lay_surface(surface, converted_.get(), 0, 0);
        fresh_ = true;
        return converted_.get();
    }
    struct FreeSurface {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    bool kept_ = false;
    Inputs inputs_{};
    std::vector<uint8_t> pixels_;  // the surface's rows as the drawing left them
    std::unique_ptr<SDL_Surface, FreeSurface> converted_;
    bool fresh_ = false;  // the copy holds the picture kept last
    // The surface last found or made to hold the picture, and the count of
    // drawings then.
    bool stands_ = false;
    const SDL_Surface* stands_on_ = nullptr;
    const void* stands_pixels_ = nullptr;
    uint64_t stands_draws_ = 0;
    // Where the picture was last laid on the canvas (or found there), while
    // it stood on its surface: the count of drawings on the surface then,
    // the pictures kept so far and the canvas's count of drawings after.
    struct LaidAt {
        bool known = false;
        const SDL_Surface* to = nullptr;
        const void* pixels = nullptr;
        const SDL_Surface* from = nullptr;
        SDL_Rect at{};
        uint64_t draws = 0, keeps = 0, mark = 0;
    };
    LaidAt laid_;
    uint64_t keeps_ = 0;
};

// A drawing on a surface of plain writes alone (see CanvasWriteLog), kept
// with what it was drawn from and the pixels it laid. While those inputs
// stay the same and the surface still holds those pixels, drawing it again
// would lay every pixel over itself, and it is left out (a font loaded since
// could draw its text otherwise).
template <typename Inputs>
class KeptCanvasDrawing {
public:
    // Draws with drawing() unless the surface holds what it drew last from
    // these inputs; true when it drew. Where a picture laid next will cover
    // `covered` (when given), the pixels there are not asked for: the
    // drawing would be hidden there all the same.
    template <typename Drawing>
    bool draw(SDL_Surface* surface, const Inputs& inputs, Drawing&& drawing, const SDL_Rect* covered = nullptr) {
        if (holds(surface, inputs, covered)) return false;
        CanvasWriteLog log;
        CanvasWriteLog* const outer = canvas_write_log;
        canvas_write_log = &log;
        drawing();
        canvas_write_log = outer;
        if (outer != nullptr) {
            outer->rects.insert(outer->rects.end(), log.rects.begin(), log.rects.end());
            outer->blended = outer->blended || log.blended;
        }
        keep(surface, inputs, log);
        return true;
    }

private:
    bool holds(const SDL_Surface* surface, const Inputs& inputs, const SDL_Rect* covered) {
        if (!kept_ || surface != surface_ || surface->w != w_ || surface->h != h_ || fonts_ != font_loads ||
            !(inputs_ == inputs))
            return false;
        // On the canvas, pixels found (or laid) here with nothing told drawn
        // over them since are there still, and are not compared again.
        if (seen_.known && surface == canvas && seen_.pixels == surface->pixels &&
            !canvas_drawn_since(seen_.mark, bounds_)) {
#ifdef KSM_SELF_CHECKS
            if (!same_pixels(surface, nullptr)) {
                std::fprintf(stderr, "A kept drawing's place on the canvas was drawn on with nothing told.\n");
                std::abort();
            }
#endif
            return true;
        }
        if (!same_pixels(surface, covered)) return false;
        // Pixels under a picture laid next were not compared: they are not
        // known to be there.
        if (covered == nullptr) see(surface);
        return true;
    }
    bool same_pixels(const SDL_Surface* surface, const SDL_Rect* covered) const {
        const uint8_t* kept = pixels_.data();
        for (const SDL_Rect& r : rects_) {
            const size_t bytes = size_t(r.w) * 4;
            for (int y = r.y; y < r.y + r.h; ++y, kept += bytes)
                if (!same_row_part(surface, r, y, kept, covered)) return false;
        }
        return true;
    }
    void see(const SDL_Surface* surface) {
        seen_ = Seen{surface == canvas, surface->pixels, canvas_draw_mark()};
    }
    // Whether row y of rectangle r on the surface holds the kept pixels,
    // outside `covered` where one is given.
    static bool same_row_part(const SDL_Surface* surface, const SDL_Rect& r, int y, const uint8_t* kept,
                              const SDL_Rect* covered) {
        int from = r.x, to = r.x + r.w;
        if (covered == nullptr || y < covered->y || y >= covered->y + covered->h || covered->x >= to ||
            covered->x + covered->w <= from)
            return std::memcmp(row(surface, r.x, y), kept, size_t(r.w) * 4) == 0;
        // The parts left and right of the covered columns.
        const int cut_from = std::max(from, covered->x), cut_to = std::min(to, covered->x + covered->w);
        if (cut_from > from && std::memcmp(row(surface, from, y), kept, size_t(cut_from - from) * 4) != 0) return false;
        if (to > cut_to &&
            std::memcmp(row(surface, cut_to, y), kept + size_t(cut_to - from) * 4, size_t(to - cut_to) * 4) != 0)
            return false;
        return true;
    }
    void keep(const SDL_Surface* surface, const Inputs& inputs, const CanvasWriteLog& log) {
        kept_ = false;
        seen_ = Seen{};
        rects_.clear();
        pixels_.clear();
        bounds_ = SDL_Rect{0, 0, 0, 0};
        if (log.blended || surface == nullptr || surface->format->BytesPerPixel != 4) return;
        const SDL_Rect whole{0, 0, surface->w, surface->h};
        for (const SDL_Rect& written : log.rects) {
            SDL_Rect r;
            if (!SDL_IntersectRect(&written, &whole, &r)) continue;
            rects_.push_back(r);
            if (rects_.size() == 1) bounds_ = r;
            else SDL_UnionRect(&bounds_, &r, &bounds_);
            for (int y = r.y; y < r.y + r.h; ++y) {
                const uint8_t* from = row(surface, r.x, y);
                pixels_.insert(pixels_.end(), from, from + size_t(r.w) * 4);
            }
        }
        inputs_ = inputs;
        surface_ = surface;
        w_ = surface->w;
        h_ = surface->h;
        fonts_ = font_loads;
        kept_ = true;
        see(surface);
    }
    static const uint8_t* row(const SDL_Surface* s, int x, int y) {
        return static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(x) * 4;
    }
    bool kept_ = false;
    Inputs inputs_{};
    const SDL_Surface* surface_ = nullptr;
    int w_ = 0, h_ = 0, fonts_ = 0;
    std::vector<SDL_Rect> rects_;
    SDL_Rect bounds_{};            // around all of rects_
    std::vector<uint8_t> pixels_;  // each rectangle's rows in turn
    // Where the kept pixels were last known to stand whole on the canvas:
    // its pixels then, and the count of its drawing at that moment.
    struct Seen {
        bool known = false;
        const void* pixels = nullptr;
        uint64_t mark = 0;
    };
    Seen seen_;
};
