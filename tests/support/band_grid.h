// Reading the band grid that map generation fills around a local map.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "mapgen/heights.h"

// The 64 x 64 bands of block (bx, by) of the grid (block (3, 3) is the
// world cell the grid was filled around).
inline std::vector<uint8_t> band_grid_block(int bx, int by) {
    std::vector<uint8_t> out(64 * 64);
    for (int row = 0; row < 64; ++row)
        std::memcpy(&out[row * 64], &band_grid[(64 * by + row) * BAND_GRID_STRIDE + 64 * bx], 64);
    return out;
}

// The band the grid's banding gives a height; the grid is left as it was.
inline int band_of_height(int height) {
    const std::vector<uint8_t> kept(band_grid, band_grid + sizeof band_grid);
    band_grid[0] = uint8_t(height);
    height_bands();
    const int band = band_grid[0];
    std::memcpy(band_grid, kept.data(), sizeof band_grid);
    return band;
}
