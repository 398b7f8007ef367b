// Reading a line of text off a shot of the game: the text is drawn with the
// game's own font on the canvas of a screen session (in the current play
// folder, which holds the font), and the glyphs' pixels are looked for, all
// of them in the text's colour, at some place in a rectangle of the shot.
#pragma once

#include <SDL.h>

#include <cstring>
#include <utility>
#include <vector>

#include "support/screen_session.h"
#include "ui/font.h"

inline bool shot_shows_text(SDL_Surface* shot, SDL_Rect area, const char* text, SDL_Color colour) {
    if (!shot || !text || !text[0]) return false;
    std::vector<std::pair<int, int>> glyph_pixels;
    const int w = 8 * int(std::strlen(text)), h = 10;
    {
        ScreenSession screen;
        SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, 0, 0, 0));
        draw_text_at(0, 0, text, SDL_MapRGB(canvas->format, 255, 255, 255), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w && x < canvas->w; ++x)
                if (same_rgb(canvas_colour(x, y), 255, 255, 255)) glyph_pixels.push_back({x, y});
    }
    if (glyph_pixels.empty()) return false;
    for (int y = area.y; y + h <= area.y + area.h && y + h <= shot->h; ++y)
        for (int x = area.x; x + w <= area.x + area.w && x + w <= shot->w; ++x) {
            bool all = true;
            for (const auto& [dx, dy] : glyph_pixels) {
                if (!same_rgb(pixel_of(shot, x + dx, y + dy), colour.r, colour.g, colour.b)) {
                    all = false;
                    break;
                }
            }
            if (all) return true;
        }
    return false;
}
