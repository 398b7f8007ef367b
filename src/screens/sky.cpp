// The sky indicator: a small picture of the sky drawn with its own software
// renderer and blitted onto the canvas at (15, 6).
#include "screens/sky.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "maps/weather.h"
#include "game/clock.h"
#include "game/player.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/gfx.h"
#include "ui/kept_picture.h"
#include "base/platform.h"

namespace {

constexpr int SKY_X = 15, SKY_Y = 6;
constexpr SDL_Color SKY_BLUE{101, 165, 227, 255};  // the sky at noon

// The sky pictures, kept as surfaces (they outlive renderers); a texture
// for the sky's own renderer is made from each at its first use.
struct SkyPicture {
    const char* path;
    bool keyed;
    bool tried;
    SDL_Surface* surface;
};
SkyPicture sky_pictures[] = {
    {"truetile/gui-sun.png", true, false, nullptr},
    {"truetile/gui-moon.png", true, false, nullptr},
    {"truetile/gui-clouds.png", true, false, nullptr},
    {"truetile/gui-rain.png", true, false, nullptr},
    {"truetile/gui-snowfall.png", true, false, nullptr},
    {"truetile/gui-horizon.png", true, false, nullptr},
};
enum { PIC_SUN, PIC_MOON, PIC_CLOUDS, PIC_RAIN, PIC_SNOW, PIC_HORIZON };

SDL_Surface* sky_picture(int which) {
    SkyPicture& p = sky_pictures[which];
    if (!p.tried) {
        p.tried = true;
        SDL_Surface* s = load_picture(p.path);
        if (s) {
            SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            s = c;
        }
        if (s && p.keyed) SDL_SetColorKey(s, SDL_TRUE, static_cast<Uint32*>(s->pixels)[0]);
        p.surface = s;
    }
    return p.surface;
}

// The textures of the pictures for the sky's own renderer, made at their
// first use and kept while that renderer stands: a renderer destroys its
// textures with it, so those of one made before the present one are only
// forgotten.
SDL_Texture* picture_textures[6];
uint64_t textures_renderer_count = 0;

void forget_textures_of_an_old_renderer() {
    if (textures_renderer_count == work_renderers_made()) return;
    for (SDL_Texture*& t : picture_textures) t = nullptr;
    textures_renderer_count = work_renderers_made();
}

// Copies part of a picture onto the sky; a failed copy is simply left out.
void copy_picture(int which, const SDL_Rect* src, const SDL_Rect& dst, int alpha) {
    if (!sky_renderer) return;
    note_panel_surfaces_drawn();
    forget_textures_of_an_old_renderer();
    SDL_Texture*& t = picture_textures[which];
    if (!t) {
        SDL_Surface* s = sky_picture(which);
        if (!s) return;
        t = SDL_CreateTextureFromSurface(sky_renderer, s);
        if (!t) return;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureAlphaMod(t, Uint8(alpha));
    SDL_RenderCopy(sky_renderer, t, src, &dst);
}

void fill(int x1, int y1, int x2, int y2, int r, int g, int b) {
    note_panel_surfaces_drawn();
    SDL_SetRenderDrawBlendMode(sky_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sky_renderer, Uint8(r), Uint8(g), Uint8(b), 255);
    SDL_Rect rect{x1, y1, x2 - x1 + 1, y2 - y1 + 1};
    SDL_RenderFillRect(sky_renderer, &rect);
}

// Everything the sky picture is drawn from: the sky is drawn anew only when
// it changes (the clock asks for the sky several times a step of a long
// task, and the sun and the moon move a pixel only every few minutes).
struct SkyInputs {
    int tint_r, tint_g, tint_b;
    int sun_x, sun_y, moon_x, moon_y, moon_phase;
    int cover, rain, raintype, temp;
    bool operator==(const SkyInputs&) const = default;
};

KeptPicture<SkyInputs> sky_drawn;

struct SkyFrame {
    int w, h;
    Uint32 black;
    bool operator==(const SkyFrame&) const = default;
};
KeptCanvasDrawing<SkyFrame> sky_frame_drawn;

}  // namespace

SkyBodyPlace sky_body_place(int hour, int minute, int height_now, int height_next,
                            int surface_height) {
    const double f = minute / 60.0;
    const int d = int(std::fabs((height_now - height_next) * f));
    const int height = height_next >= height_now ? height_now + d : height_now - d;
    SkyBodyPlace p;
    p.y = std::max(5, surface_height - height - 4);
    p.x = int(std::ceil((hour * 60 + minute) / 15.0));
    return p;
}

int sky_cloud_count(int cover) {
    return (cover > 9) + (cover > 24) + (cover > 49) + (cover > 74);
}

ThermometerBars thermometer_bars(int t) {
    ThermometerBars b{};
    if (t < 0) {
        b.blue_top = 70 - std::max(1, 33 - std::abs(t));
        b.red_top = 0;
    } else {
        b.blue_top = 39;
        b.red_top = 39 - std::min(t, 31);
    }
    return b;
}

SDL_Color sky_in_light(int tint_r, int tint_g, int tint_b) {
    // A colour modulated by another: each channel the product over 255,
    // rounded down, as the renderer's own modulation leaves it.
    const auto lit = [](int sky, int tint) { return Uint8(sky * std::clamp(tint, 0, 255) / 255); };
    return SDL_Color{lit(SKY_BLUE.r, tint_r), lit(SKY_BLUE.g, tint_g), lit(SKY_BLUE.b, tint_b), 255};
}

namespace {
// Where the sun and the moon stand on the sky now. The minute is taken as
// the clock holds it: minutes counted but not yet carried into the hour (a
// step of a long task, a journey) move the sun on past the hour and toward
// the next hour's height, instead of sending it back to the hour's start.
SkyBodyPlace sun_place(int surface_height) {
    const WeatherRecord& wr = weather.current;
    return sky_body_place(Plr.hour % 24, Plr.minute, wr.sun_angle, wr.sun_angle_next, surface_height);
}

SkyBodyPlace moon_place(int surface_height) {
    const WeatherRecord& wr = weather.current;
    return sky_body_place(((wr.moon_hour % 24) + 24) % 24, Plr.minute, wr.moon_angle, wr.moon_angle_next,
                          surface_height);
}

SkyInputs sky_inputs_now(int surface_height) {
    const WeatherRecord& wr = weather.current;
    const SkyBodyPlace sun = sun_place(surface_height), moon = moon_place(surface_height);
    return SkyInputs{std::clamp(tint_r, 0, 255), std::clamp(tint_g, 0, 255), std::clamp(tint_b, 0, 255),
                     sun.x, sun.y, moon.x, moon.y, wr.moon_phase % 8,
                     std::clamp(int(wr.pilvisyys), 0, 255), int(wr.rain), int(wr.raintype), wr.temp};
}

// Draws the sky picture into the sky's surface with its own renderer.
void draw_sky_picture(int w, int h) {
    note_panel_surfaces_drawn();
    const WeatherRecord& wr = weather.current;
    // The blue sky in the light of the hour, in one fill.
    const SDL_Color lit = sky_in_light(tint_r, tint_g, tint_b);
    SDL_SetRenderDrawBlendMode(sky_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sky_renderer, lit.r, lit.g, lit.b, 255);
    SDL_RenderClear(sky_renderer);

    const SkyBodyPlace sun = sun_place(h);
    SDL_Rect sun_src{1, 1, 32, 32};
    copy_picture(PIC_SUN, &sun_src, SDL_Rect{sun.x - 16, sun.y - 16, 32, 32}, 255);

    const SkyBodyPlace moon = moon_place(h);
    SDL_Rect moon_src{33 * (wr.moon_phase % 8) + 1, 1, 32, 32};
    copy_picture(PIC_MOON, &moon_src, SDL_Rect{moon.x - 16, moon.y - 16, 32, 32}, 255);

    const int cover = std::clamp(int(wr.pilvisyys), 0, 255);
    if (cover > 0) {
        SDL_SetRenderDrawBlendMode(sky_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sky_renderer, 0, 0, 0, Uint8(cover));
        SDL_RenderFillRect(sky_renderer, nullptr);
    }
    static const SDL_Point cloud_at[4] = {{-16, -12}, {8, 4}, {48, 0}, {32, -16}};
    const int clouds = sky_cloud_count(cover);
    for (int i = 0; i < clouds; ++i)
        copy_picture(PIC_CLOUDS, nullptr, SDL_Rect{cloud_at[i].x, cloud_at[i].y, 64, 64},
                     (2 * cover) % 256);

    copy_picture(PIC_HORIZON, nullptr, SDL_Rect{0, 56, 96, 24}, 255);

    static const int layer_alpha[3] = {96, 132, 164};
    const int layers = std::min(3, int(wr.rain));
    for (int i = 1; i <= layers; ++i) {
        const int pic = wr.raintype == 1 ? PIC_RAIN : PIC_SNOW;
        for (int row = 0; row < 2; ++row) {
            int x = i == 1 ? 0 : -16;
            for (int n = 0; n < 4 && x <= 96; ++n, x += 32)
                copy_picture(pic, nullptr, SDL_Rect{x, row * 32, 32, 32}, layer_alpha[i - 1]);
        }
    }

    // The thermometer.
    fill(86, 5, 93, 70, 0, 0, 0);
    fill(87, 6, 92, 69, 87, 87, 87);
    ThermometerBars bars = thermometer_bars(wr.temp);
    fill(87, bars.blue_top, 92, 69, 0, 0, 168);
    if (bars.red_top > 0) fill(87, bars.red_top, 92, 39, 168, 0, 0);
    fill(87, 39, 92, 39, 171, 171, 171);
    SDL_RenderFlush(sky_renderer);
}
}  // namespace

void draw_sky_indicator() {
    if (!sky_surface || !sky_renderer || !canvas) return;
    const int w = sky_surface->w, h = sky_surface->h;
    const SkyInputs inputs = sky_inputs_now(h);
    if (!sky_drawn.holds(sky_surface, inputs, panel_surface_draws())) {
        draw_sky_picture(w, h);
        sky_drawn.keep(sky_surface, inputs, panel_surface_draws());
    }

    // A frame just outside the picture (drawn where it is not there
    // already), then the picture.
    const SkyFrame frame{w, h, SDL_MapRGB(canvas->format, 0, 0, 0)};
    sky_frame_drawn.draw(canvas, frame, [&] {
        fill_canvas_rect(SKY_X - 1, SKY_Y - 1, w + 2, 1, frame.black);
        fill_canvas_rect(SKY_X - 1, SKY_Y + h, w + 2, 1, frame.black);
        fill_canvas_rect(SKY_X - 1, SKY_Y - 1, 1, h + 2, frame.black);
        fill_canvas_rect(SKY_X + w, SKY_Y - 1, 1, h + 2, frame.black);
    });
    sky_drawn.lay(sky_surface, canvas, SKY_X, SKY_Y, panel_surface_draws());
}
