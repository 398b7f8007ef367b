// The picture of the whole world.
#include "mapgen/world_picture.h"

#include <cstdint>

#include "mapgen/world_gen.h"
#include "maps/culture_regions.h"
#include "maps/map_layers.h"
#include "maps/world_files.h"
#include "ui/canvas.h"

// Paints a window of the terrain layer onto the canvas, sampling one world cell for each pixel.
// The colours are worked out once per call into tables indexed by code, so the pixel loop only
// reads layers and tables. The drawing takes its origin and zoom from the caller and does not read
// world_view.
WorldView world_view;

void draw_world_picture(int origin_y, int origin_x, int zoom, int mode) {
    if (!canvas) return;
    if (zoom < 1) zoom = 1;
    uint32_t colours[256], sites[256];
    for (int c = 0; c < 256; ++c) {
        colours[c] = world_map_colour(c, false);
        sites[c] = world_map_colour(c, true);
    }
    uint32_t cultures[CULTURE_CODES];
    for (int c = 0; c < CULTURE_CODES; ++c) cultures[c] = area_colour(c);
    const uint32_t black = map_rgb(0, 0, 0);
    canvas_rows_drawn(WORLD_PICTURE_Y, WORLD_PICTURE_H);
    if (SDL_MUSTLOCK(canvas)) SDL_LockSurface(canvas);
    for (int row = 0; row < WORLD_PICTURE_H; ++row) {
        // pitch counts bytes, so the row is found on a byte pointer before the cast to 32-bit
        // pixels.
        auto* line = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(canvas->pixels) +
                                                 (WORLD_PICTURE_Y + row) * canvas->pitch) + WORLD_PICTURE_X;
        const int y = origin_y + row * zoom;
        for (int col = 0; col < WORLD_PICTURE_W; ++col) {
            const int x = origin_x + col * zoom;
            if (!in_world_grid(x, y)) {
                line[col] = black;
                continue;
            }
            const int code = terrain_layer[map_index(x, y)];
            // Skipped pixels keep whatever the canvas already held there.
            if (mode == 16 && (code == 180 || code == 181)) continue;
            uint32_t colour = mode == 32 ? sites[code] : colours[code];
            if (mode == 4) {
                // One culture block covers 32 x 32 cells: cell (100, 70) reads column 3, row 2.
                // Colour 0 means the culture has none, and the terrain colour stays.
                const int culture = culture_grid[(y / 32) * CULTURE_COLS + x / 32];
                if (culture < CULTURE_CODES && cultures[culture]) colour = cultures[culture];
            }
            line[col] = colour;
        }
    }
    if (SDL_MUSTLOCK(canvas)) SDL_UnlockSurface(canvas);
}
