// World generation: relief passes by midpoint displacement, rivers, cultures
// with their sites and roads, and the finishing pass.
#include "mapgen/world_gen.h"

#include "mapgen/world_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "maps/regions.h"
#include "game/save_set.h"
#include "maps/world_files.h"
#include "game/turn_state.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "base/files.h"
#include "ui/font.h"
#include "ui/gfx.h"
#include "base/platform.h"

// Builds a random world as one-byte terrain codes in terrain_layer, where 0 marks a cell that no
// pass has decided yet. generate_world runs the passes in a fixed order, since each one reads what
// the earlier ones left: coast and sea, mountains, lakes, forests, rivers, cultures, finishing.
// The relief passes share height_grid: each clears it, seeds some cells, fills the gaps by
// displacement on a copy one row and column wider, and turns height bands into codes. The coast's
// draws then steer the river search boxes and the culture centres, through coast and world_facts.
uint8_t* height_grid = nullptr;
int world_progress_step = 0;
int world_progress_percent = 0;
char world_progress_text[128] = "";
// Carries results between passes: the coastline writes coast_row_p and coast_col_q, the rivers
// write their ends, and cultures_pass reads both. generate_coastline resets it, so nothing is left
// over from an earlier world.
WorldGenFacts world_facts;

namespace {

constexpr int W = WORLD_W;
constexpr int H = WORLD_H;

// One draw of the game's generator in the 0..32767 range.
inline int draw15() { return (ksm_rand() >> 16) & 0x7FFF; }
inline int rb(int n) { return random_below(n); }
inline bool chance(int in_100) { return draw15() % 100 < in_100; }

// Does no bounds check, so the caller must know that the cell is on the map; neighbour scans near
// an edge go through tget instead.
inline uint8_t& T(int x, int y) { return terrain_layer[map_index(x, y)]; }
inline uint8_t tget(int x, int y) { return in_world_grid(x, y) ? T(x, y) : CODE_OUTSIDE; }

inline bool is_sea(int c) { return c == 180 || c == 181; }
inline bool is_lake(int c) { return c == 182 || c == 183 || c == 247; }

// A byte grid that the displacement works on.
struct Grid {
    uint8_t* data;
    int w, h;
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    // Outside the grid the answer is 0, the same value that marks an unset cell.
    uint8_t get(int x, int y) const { return inside(x, y) ? data[size_t(y) * w + x] : 0; }
    uint8_t& at(int x, int y) const { return data[size_t(y) * w + x]; }
};

Grid heights() { return Grid{height_grid, W, H}; }

// Sets a cell from the sum of two known heights with roughness c.
void set_from_sum(const Grid& g, int x, int y, int sum, int c) {
    // A non-zero cell is kept. This is what preserves seeds, and what makes neighbouring squares
    // agree on their common edge: the square that comes second finds the edge already filled.
    if (!g.inside(x, y) || g.at(x, y) != 0) return;
    if (c <= 0) c = 1;
    // The draw spreads 2c + 1 values around one above the mean. For sum 200 and c 10 it gives 100
    // - 10 + 1 = 91 up to 111.
    int v = draw15() % (2 * c + 1) + sum / 2 - c + 1;
    // Heights past 255 are folded back, so 300 becomes 210, and anything at or below 0 becomes 1.
    // A written cell is therefore never 0 and cannot be taken for an unset one later.
    if (v >= 256) v = 510 - v;
    if (v <= 0) v = 1;
    g.at(x, y) = uint8_t(v);
}

// Fills the square from (x, y) to (x + 2b, y + 2b) from its four corners: first the middles of the
// edges and the centre, then the four quarters. b must be a power of two, or halving it would miss
// cells. Roughness c stays whole until b drops below d and then halves at each level: with b 32, c
// 22 and d 16 the levels 32, 16 and 8 use 22, and 4, 2 and 1 use 11, 5 and 2. With d 0 it never
// shrinks.
void displace(const Grid& g, int x, int y, int b, int c, int d) {
    for (;;) {
        const int x2 = x + 2 * b, y2 = y + 2 * b;
        const int p = g.get(x, y), q = g.get(x2, y), r = g.get(x, y2), s = g.get(x2, y2);
        set_from_sum(g, x + b, y, p + q, c);
        set_from_sum(g, x, y + b, p + r, c);
        set_from_sum(g, x2, y + b, q + s, c);
        set_from_sum(g, x + b, y2, r + s, c);
        // The centre comes from the top-left and bottom-right corners alone; the other two reach
        // it only through the edges.
        set_from_sum(g, x + b, y + b, p + s, c);
        if (b < 2) return;
        const int quarter = b;
        if (b < d) c /= 2;
        b /= 2;
        displace(g, x, y, b, c, d);
        displace(g, x + quarter, y, b, c, d);
        displace(g, x + quarter, y + quarter, b, c, d);
        // The lower-left quarter is done by the next turn of the loop in place of a fourth call; b
        // and c already hold the values for that level.
        y += quarter;
    }
}

// A relief grid one column and one row larger than the world: squares of
// half-size 512 from columns 0, 1024 and 2048 and rows 0 and 1024 have all
// their corners on it, so that seeds on the lattice of 32, 64 or 1024 cells
// are corners of the squares everywhere, the east included. The relief is
// copied back into the world-sized height grid without the extra column
// and row.
struct WideGrid {
    // cells has to be declared before grid: members are initialised in the order of declaration,
    // and grid takes its pointer from cells.data(). A copied WideGrid would still point into the
    // first one's cells.
    std::vector<uint8_t> cells;
    Grid grid;
    explicit WideGrid(const uint8_t* from) : cells(size_t(W + 1) * (H + 1), 0), grid{cells.data(), W + 1, H + 1} {
        // The rows are copied one by one because the two grids differ in row length, W against W +
        // 1. The extra column and row start at 0, so they count as unset until a pass seeds them.
        for (int y = 0; y < H; ++y) std::memcpy(&cells[size_t(y) * (W + 1)], &from[size_t(y) * W], W);
    }
    void copy_to(uint8_t* to) const {
        for (int y = 0; y < H; ++y) std::memcpy(&to[size_t(y) * W], &cells[size_t(y) * (W + 1)], W);
    }
};

// The six squares of half-size 512 that cover the world, on the wide grid.
void displace_six(const Grid& wide, int c, int d) {
    // Adjoining squares share an edge, and the first one displaced decides it. Another order would
    // take the draws differently and give another relief.
    for (int y : {0, 1024}) {
        for (int x : {0, 1024, 2048}) displace(wide, x, y, 512, c, d);
    }
}

// The coastline's seed for the high fells along the east edge.
constexpr int EAST_FELL_SEED = 200;

// The lower clamp matters: a height of 0 would read as unset and be overwritten by the
// displacement. Positions off the map are dropped silently, which mountains_pass relies on when
// its rows run past the bottom. A later seed on the same cell replaces the earlier one.
void seed(int x, int y, int v) {
    if (in_world_grid(x, y)) height_grid[size_t(y) * W + x] = uint8_t(std::clamp(v, 1, 255));
}

void clear_heights() { std::memset(height_grid, 0, size_t(W) * H); }

// ------------------------------------------------------------ coastline

struct Pt {
    int x, y;
};

// Even-odd test: counts the edges crossed by a ray from the point towards larger x, and an odd
// count means inside. The first condition is false for a level edge, so the division by yj - yi
// never meets zero.
bool inside_polygon(const std::vector<Pt>& poly, double px, double py) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const double xi = poly[i].x, yi = poly[i].y, xj = poly[j].x, yj = poly[j].y;
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

// Takes the nearest point on each segment, with t clamped so that it stays between the ends, and
// compares squared distances so that one root is enough. A segment of zero length counts as its
// start point.
double distance_to_path(const std::vector<Pt>& path, double px, double py) {
    double best = 1e18;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const double ax = path[i].x, ay = path[i].y, bx = path[i + 1].x, by = path[i + 1].y;
        const double dx = bx - ax, dy = by - ay;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = ax + t * dx - px, ey = ay + t * dy - py;
        best = std::min(best, ex * ex + ey * ey);
    }
    return std::sqrt(best);
}

// Where the coast ran: the walk's points and the draws that shaped it, for
// the rivers whose search boxes follow the coast.
struct CoastDraws {
    std::vector<Pt> path;
    int d = 0;                    // the row where the southward walk stopped
    int bay_centre = 0, bay_head = 0;
};
// Filled by coastline_pass and read by river_start, so the rivers must come after a coastline of
// the same run.
CoastDraws coast;

// The column of the west and south-west coast at a row: the walk's first
// segment (from the north) that crosses the row.
int coast_column_at_row(int r) {
    const std::vector<Pt>& p = coast.path;
    for (size_t i = 1; i < p.size(); ++i) {
        const Pt a = p[i - 1], b = p[i];
        // Level segments are skipped because the interpolation below divides by b.y - a.y.
        if (a.y == b.y || r < std::min(a.y, b.y) || r > std::max(a.y, b.y)) continue;
        if (b.y < a.y) continue;  // the north coast's northward drift
        return a.x + (b.x - a.x) * (r - a.y) / (b.y - a.y);
    }
    // No southward segment crosses this row.
    return 0;
}

// The row of the coast at a column as seen from the south: the southernmost
// crossing of the walk.
int coast_row_at_column(int c) {
    const std::vector<Pt>& p = coast.path;
    int best = -1;
    for (size_t i = 1; i < p.size(); ++i) {
        const Pt a = p[i - 1], b = p[i];
        if (c < std::min(a.x, b.x) || c > std::max(a.x, b.x)) continue;
        // A vertical segment has no slope to interpolate along, so its southern end is taken. If
        // nothing crosses the column the result stays -1, which river_start tests for.
        const int r = a.x == b.x ? std::max(a.y, b.y) : a.y + (b.y - a.y) * (c - a.x) / (b.x - a.x);
        best = std::max(best, r);
    }
    return best;
}

// Works in three stages: walks the coast as a line of points, seeds a coarse lattice by each
// node's distance from that line and spreads it into heights, then floods the sea over the low
// cells. It needs terrain_layer zeroed beforehand, because the flood takes 0 as not yet visited.
void coastline_pass() {
    clear_heights();
    // The coast walks from the north-east westwards, down the west side and
    // back east along the south; land lies inside it.
    coast = CoastDraws{};
    std::vector<Pt>& path = coast.path;
    int row = 314 + 2 * rb(32);
    int col = 3007;
    // The walk begins and ends 64 columns beyond the east edge, so that the land runs off the map
    // there instead of ending in a shore.
    path.push_back({W + 64, row});
    const int west_stop = 193 + rb(192);
    while (col >= west_stop) {
        path.push_back({col, row});
        col -= 64;
        const int step = 18 + 2 * rb(8);
        // The first row is 314 or more, so at first the coast can only hold its row or move north;
        // the southward step opens below row 256. Between the two limits north has 44 in 100, and
        // south 40 in 100 of what remains. At row 96 or less the coast can no longer move north.
        if (row > 96 && chance(44)) {
            row -= step;
        } else if (row < 256 && chance(40)) {
            row += step;
        }
    }
    while (col > 128) {
        path.push_back({col, row});
        row += 64;
        col -= 64;
    }
    // The walk stops at the first row at or past a drawn multiple of 64 from 960 to 1216. It moves
    // 128 rows at a time, so d can end up to 127 rows beyond that.
    const int south_stop = 64 * (15 + rb(5));
    while (row < south_stop) {
        path.push_back({col, row});
        row += 128;
        if (chance(9)) {
            col -= rb(31);
        } else if (chance(60)) {
            col += 18 + rb(31);
        }
        // Keeps the west coast between columns 96 and 400, however the drifts add up.
        col = std::clamp(col, 96, 400);
    }
    const int d = row;
    coast.d = d;
    // Centre row and column for the south-western cultures, which thus follow the drawn coast. For
    // d = 1088 the row is 1088 + 128 + 3 * 144 = 1648 and the column 2004 - 1088 = 916.
    world_facts.coast_row_p = d + 128 + 3 * ((1664 - d) / 4);
    world_facts.coast_col_q = 2004 - d;
    // South-eastwards to the south coast: its slant and the row where it
    // turns east are drawn.
    const int south_base = 1700 + rb(160);
    const int slant = 24 + rb(64);
    while (row < south_base) {
        path.push_back({col, row});
        row += 64;
        col += slant + rb(48);
    }
    // East along the south: capes and inlets by a walk of the row, and one
    // deep bay whose place and depth are drawn. The bay keeps clear of the
    // turn, so that land parts the bay from the south-western coast.
    const int bay_half = 160 + rb(96);
    // The second term holds the bay's west side at least 192 columns past the turn. With col 1500
    // and bay_half 200 the centre is at least 1892, so bay_west is at least 1692.
    coast.bay_centre = std::max(1600 + rb(960), col + bay_half + 192);
    coast.bay_head = 1300 + rb(160);
    const int bay_west = coast.bay_centre - bay_half, bay_east = coast.bay_centre + bay_half;
    while (col < W) {
        path.push_back({col, row});
        col += 64;
        if (col >= bay_west && col < bay_east) {
            row = coast.bay_head + rb(48);
        } else {
            if (row < south_base - 240) row = south_base - 64;  // out of the bay
            // Each step moves the row by -80 to 80 within a band around south_base; for 1700 the
            // band is 1460 to 1828.
            row = std::clamp(row + rb(161) - 80, south_base - 240, std::min(1990, south_base + 128));
        }
    }
    path.push_back({W + 64, row});
    // The closing point goes on a copy. In path itself it would make the east edge count as coast
    // in distance_to_path and lay a false shore along it.
    std::vector<Pt> polygon = path;
    polygon.push_back({W + 64, 0});  // closes along the east edge

    // Seeds on a lattice of 64 cells: land 220, coast 128 inland and 64
    // seaward, fells 120 and 200 towards the east. The sea is seeded 24 near
    // the coast and 8 further out (1 along the edges): the sea is made of the
    // cells below 32, so seeds above that would leave it a maze of islets.
    // The lattice reaches one past the last row and column (the wide grid).
    WideGrid wide(height_grid);
    const Grid& big = wide.grid;
    std::vector<Pt> sea_seeds;
    for (int y = 0; y <= H; y += 64) {
        for (int x = 0; x <= W; x += 64) {
            // The lattice nodes in the extra column and row are judged by the last real cell,
            // which also keeps the points stored in sea_seeds on the map.
            const int sx = std::min(x, W - 1), sy = std::min(y, H - 1);
            const bool land = inside_polygon(polygon, sx, sy);
            // The jitter of -20 to 19 frays the bands: a node 60 cells from the coast is taken as
            // 40 to 79, so it may or may not fall in the coast band.
            const double dist = distance_to_path(path, sx, sy) + rb(40) - 20;
            int v;
            if (dist < 48) {
                v = land ? 128 : 64;
            } else if (!land) {
                // Skerries near the coast, open water further out.
                v = dist < 128 ? 24 : 8;
                sea_seeds.push_back({sx, sy});
            } else if (sx >= 2880) {
                v = EAST_FELL_SEED;
            } else if (sx >= 2560) {
                v = 120 + rb(80);
            } else {
                v = 220;
            }
            // Set last so that it overrides land too. The east column is left out of the test, so
            // land may reach that edge.
            if (x == 0 || y == 0 || y >= H) v = 1;  // the open sea at the edges
            big.at(x, y) = uint8_t(v);
        }
    }
    // Spread the lattice: squares of half-size 32, roughness 22 to 8.
    static constexpr int roughness[4] = {22, 18, 12, 8};
    // Each square draws its own roughness, which makes some stretches of shore more broken than
    // others. An edge shared with a square already done keeps that square's heights.
    for (int y = 0; y < H; y += 64) {
        if (y % 256 == 0) world_progress("BARONLY");
        for (int x = 0; x < W; x += 64) {
            const int c = roughness[rb(4)];
            displace(big, x, y, 32, c, 16);
        }
    }
    wide.copy_to(height_grid);
    const Grid g = heights();

    // The sea: edges first, then every low cell connected to them.
    std::vector<int> stack;
    stack.reserve(1 << 20);
    // Called only for cells that are still 0 and lower than 32. The code is written before the
    // push, so the flood does not stack the same cell again. Heights 21 to 31 become 181 and lower
    // ones 180.
    auto make_sea = [&](int x, int y) {
        const int h = g.at(x, y);
        T(x, y) = h > 20 ? 181 : 180;
        stack.push_back(y * W + x);
    };
    for (int y = 0; y < H; ++y) {
        T(0, y) = 180;
        stack.push_back(y * W);
    }
    for (int x = 0; x < W; ++x) {
        T(x, 0) = 180;
        T(x, H - 1) = 180;
        stack.push_back(x);
        stack.push_back((H - 1) * W + x);
    }
    // Every sea seed is open water too, so that a bay or a sound cut off by
    // skerries is still sea.
    for (const Pt& p : sea_seeds) {
        // The height is tested again because seeds from the extra column or row were moved onto a
        // neighbouring cell, whose height came from the displacement and may be land.
        if (T(p.x, p.y) == 0 && g.at(p.x, p.y) < 32) make_sea(p.x, p.y);
    }
    // Flood fill over all eight neighbours with its own stack; recursion over an area of this size
    // could exhaust the call stack.
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const int x = i % W, y = i / W;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (!in_world_grid(nx, ny) || T(nx, ny) != 0) continue;
                if (g.at(nx, ny) < 32) make_sea(nx, ny);
            }
        }
    }
    // Gives the lowest land its codes: 32 becomes 93, and 33 to 37 become 238. Low cells that the
    // flood did not reach stay 0 and are left to the later passes.
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (T(x, y) != 0) continue;
            const int h = g.at(x, y);
            if (h == 32) T(x, y) = 93;
            else if (h >= 33 && h <= 37) T(x, y) = 238;
        }
    }
}

// ------------------------------------------------------------ mountains

int first_undecided_row(int x) {
    for (int y = 0; y < H; ++y) {
        if (T(x, y) == 0) return y;
    }
    return H;
}

// Lays a band of seeds of height 250 that follows the north coast at about 65 to 232 rows inland,
// then displaces around them. Displacement keeps seeds as they are, so the band stays high while
// the land beside it varies.
void mountains_pass() {
    clear_heights();
    for (int x = W - 1; x >= 1536; --x) {
        const int a = first_undecided_row(x);
        seed(x, a + 65 + rb(4), 250);
        seed(x, a + 100, 250);
        seed(x, a + 101, 250);
        // The same call twice is meant to be read as two draws: each picks its own row from a +
        // 129 to a + 144, so a column usually gets two peaks there.
        seed(x, a + 129 + rb(16), 250);
        seed(x, a + 129 + rb(16), 250);
        seed(x, a + 201 + rb(32), 250);
    }
    // Grows by one in about 8 columns of 10 while the loop goes west, bending the band away from
    // the coast: over these 448 columns it reaches about 358 rows.
    int offset = 0;
    for (int x = 1536; x >= 1089; --x) {
        if (draw15() % 10 < 8) ++offset;
        const int a = first_undecided_row(x) + offset;
        const int w = x - 1 - rb(4);
        seed(w, a + 65 + rb(4), 250);
        seed(w, a + 100, 250);
        seed(x, a + 101, 250);
        seed(w, a + 129 + rb(16), 250);
        seed(w, a + 129 + rb(16), 250);
        seed(w, a + 201 + rb(32), 250);
    }
    for (int x = 1152; x >= 129; --x) {
        const int a = first_undecided_row(x);
        // Where the first open row lies this far south, the column gets no seeds.
        if (a >= 1024) continue;
        seed(x, a + 81 + rb(4), 250);
        seed(x, a + 120, 250);
        seed(x + 1 + rb(8), a + 120, 250);
        seed(x, a + 121, 250);
        seed(x + 1 + rb(8), a + 121, 250);
        seed(x, a + 129 + rb(16), 250);
        seed(x, a + 129 + rb(16), 250);
        seed(x, a + 201 + rb(32), 250);
    }
    const Grid g = heights();
    // The squares work on the wide grid, whose east edge (column 3072) the
    // three squares of the north reach and a fourth square, from (2048,
    // 1024), carries down to the south; the corners on that edge take the
    // coastline's eastern fell seed, so the land climbs to high fells
    // towards the east.
    WideGrid wide(height_grid);
    for (int y : {0, 1024, 2048}) wide.grid.at(W, y) = EAST_FELL_SEED;
    // Four squares are displaced. West of column 2048 and south of row 1024 the heights stay 0
    // except on shared edges and seeds, so the thresholds below leave that land undecided.
    displace(wide.grid, 2048, 0, 512, 36, 8);
    displace(wide.grid, 1024, 0, 512, 36, 8);
    displace(wide.grid, 0, 0, 512, 36, 8);
    displace(wide.grid, 2048, 1024, 512, 36, 8);
    wide.copy_to(height_grid);
    for (int y = 0; y < H; ++y) {
        if (y % 256 == 0) world_progress("BARONLY");
        for (int x = 0; x < W; ++x) {
            if (T(x, y) != 0) continue;
            const int h = g.at(x, y);
            // Heights of 160 or less keep terrain code 0, which hands the cell on to the lakes and
            // forests.
            if (h > 240) T(x, y) = 94;
            else if (h >= 191) T(x, y) = 91;
            else if (h >= 161) T(x, y) = 3;
        }
    }
}

// ------------------------------------------------------------ lakes

void lakes_pass() {
    // Each block of 32 by 32 cells is summed up in one seed at its corner. The maximum decides, so
    // a block with both 94 and 180 gets 254. The high seeds by sea and fells hold lakes back
    // there, since lakes form at heights of 13 or less.
    clear_heights();
    for (int by = 0; by < CULTURE_ROWS; ++by) {
        for (int bx = 0; bx < CULTURE_COLS; ++bx) {
            int v = 0;
            for (int y = by * 32; y < by * 32 + 32; ++y) {
                for (int x = bx * 32; x < bx * 32 + 32; ++x) {
                    switch (T(x, y)) {
                    case 3: v = std::max(v, 100); break;
                    case 91: v = std::max(v, 120); break;
                    case 94: v = std::max(v, 140); break;
                    case 93: v = std::max(v, 180); break;
                    case 181: v = std::max(v, 200); break;
                    case 180: v = std::max(v, 254); break;
                    default: break;
                    }
                }
            }
            // The first block this applies to starts at column 3040; its high seed works against
            // lakes along the east edge.
            if (bx * 32 >= 3009) v = 240;
            // A block with none of these codes must be left unset: seed would raise the 0 to 1 and
            // put a lake at its corner.
            if (v) seed(bx * 32, by * 32, v);
        }
    }
    // The seeds lie on the lattice of 32 cells; the squares start on it
    // (column 2048, not 2047) on the wide grid, whose east column and south
    // row take the seeds of the last blocks.
    WideGrid wide(height_grid);
    for (int y = 0; y <= H; y += 32) wide.grid.at(W, y) = wide.grid.at(W - 32, std::min(y, H - 32));
    for (int x = 0; x <= W; x += 32) wide.grid.at(x, H) = wide.grid.at(std::min(x, W - 32), H - 32);
    // With 32 as the limit, the full roughness of 100 lasts down to half-size 16, then falls to
    // 50, 25, 12 and 6, so broad relief is wild and the shores smoother.
    displace_six(wide.grid, 100, 32);
    wide.copy_to(height_grid);
    const Grid g = heights();
    long long counted = 0;
    for (int y = 1; y < H; ++y) {
        for (int x = 1; x < W; ++x) {
            if (++counted % 500001 == 0) world_progress("BARONLY");
            uint8_t& cell = T(x, y);
            if (is_sea(cell)) continue;  // lakes are not laid into the sea
            const int h = g.at(x, y);
            if (h <= 4) cell = 182;
            else if (h <= 11) cell = 247;
            else if (h <= 13) cell = 183;
        }
    }
}

// ------------------------------------------------------------ forests

void forests_pass() {
    // The random seeds of 1 to 155 vary the cover from world to world, while the fixed 150s pull
    // the south-west towards the middle bands, where 120 to 159 gives code 15.
    clear_heights();
    seed(2048, 0, 1 + rb(155));
    seed(1024, 0, 1 + rb(155));
    seed(2048, 1024, 1 + rb(155));
    seed(0, 2047, 150);
    seed(512, 2047, 150);
    seed(1024, 2047, 150);
    seed(0, 1024, 150);
    seed(1024, 1024, 150);
    WideGrid wide(height_grid);
    displace_six(wide.grid, 100, 16);
    wide.copy_to(height_grid);
    const Grid g = heights();
    for (int y = 0; y < H; ++y) {
        if (y % 256 == 0) world_progress("BARONLY");
        for (int x = 0; x < W; ++x) {
            uint8_t& cell = T(x, y);
            // Sea, shore, fells and lakes keep their codes. The bands below cover every height, so
            // no cell is left at 0 after this pass.
            if (cell != 0) continue;
            const int h = g.at(x, y);
            if (h <= 9) cell = 233;
            else if (h <= 39) cell = 236;
            else if (h <= 119) cell = 235;
            else if (h <= 159) cell = 15;
            else if (h <= 229) cell = 238;
            else if (h <= 249) cell = 3;
            else if (h <= 253) cell = 91;
            else cell = 94;
        }
    }
}

// ------------------------------------------------------------ rivers

struct RiverSpec {
    // box_h and box_w are how far the search for sea reaches from (col, row) each way. heading and
    // wander are in degrees. branches is the greatest depth of branching, not a number of
    // branches. A higher rapids value makes code 177 rarer. lake sizes the lake at each end, and
    // continuations is the number of further walks joined on to the first.
    int col, row, box_h, box_w, length, heading, wander, branches, rapids, lake, continuations;
};
constexpr RiverSpec river_table[WORLD_RIVERS] = {
    {2048, 1792, 196, 64, 320, 225, 45, 2, 60, 32, 0},
    {2176, 1320, 256, 64, 640, 200, 45, 2, 5, 32, 0},
    {2000, 1500, 96, 256, 320, 225, 45, 3, 4, 128, 2},
    {256, 768, 64, 256, 256, 100, 45, 1, 2, 64, 1},
    {256, 960, 64, 256, 312, 105, 35, 2, 2, 32, 0},
    {512, 1224, 64, 320, 256, 125, 45, 1, 2, 64, 2},
    {640, 1344, 64, 320, 320, 125, 45, 2, 2, 64, 0},
    {800, 1536, 64, 320, 320, 125, 33, 1, 2, 64, 1},
    {1402, 256, 256, 64, 320, 315, 16, 1, 10, 128, 0},
    {1280, 1792, 128, 32, 320, 180, 45, 2, 50, 64, 0},
};

int lake_cells_touching(int x, int y) {
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if ((dx || dy) && is_lake(tget(x + dx, y + dy))) ++n;
        }
    }
    return n;
}

// The cell itself is tested along with its eight neighbours.
bool has_code_around(int x, int y, int code) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (tget(x + dx, y + dy) == code) return true;
        }
    }
    return false;
}

// Shared by a river's main walk, its branches and its continuations. rivers_pass sets it to 0
// before each river and reads it afterwards; a cell written twice counts twice.
int river_cells_marked = 0;

// Leaves sea, lakes and existing 177 cells as they are. Code 176 needs a straight step, no other
// 176 around it and fewer than two lake neighbours, and then 14 chances in 100; the rest become
// 178.
void mark_river_cell(int x, int y, int rapids, bool straight, int calm_code) {
    if (!in_world_grid(x, y)) return;
    const int c = T(x, y);
    if (c == 177 || is_sea(c) || is_lake(c)) return;
    int code;
    // For a rapids value of 5 about 75 cells in 1000 become 177, for 60 about 20.
    if (draw15() % 1000 < 80 - rapids) {
        code = 177;
    } else if (calm_code == 176 && !has_code_around(x, y, 176) && lake_cells_touching(x, y) < 2 &&
               chance(14) && straight) {
        code = 176;
    } else {
        code = 178;
    }
    T(x, y) = uint8_t(code);
    ++river_cells_marked;
}

// A lake of size L at the end of a river: a square of side n (2^k + 1)
// displaced from 64 at its rim and 1 at its centre.
void river_lake(int cx, int cy, int side) {
    // The steps below halve the side, so side - 1 must be a power of two: 65 gives half 32 and
    // quarters of half-size 16. The rim of 64 and the centre of 1 leave the water around the
    // middle with a ragged outline.
    if (side <= 4) return;
    const int half = (side - 1) / 2;
    std::vector<uint8_t> cells(size_t(side) * side, 0);
    const Grid g{cells.data(), side, side};
    const int e = side - 1;
    g.at(0, 0) = g.at(e, 0) = g.at(0, e) = g.at(e, e) = 64;
    g.at(half, 0) = g.at(0, half) = g.at(e, half) = g.at(half, e) = 64;
    g.at(half, half) = 1;
    if (half >= 2) {
        const int q = half / 2;
        displace(g, 0, 0, q, 8, 0);
        displace(g, half, 0, q, 8, 0);
        displace(g, half, half, q, 8, 0);
        displace(g, 0, half, q, 8, 0);
    }
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int wx = cx - half + x, wy = cy - half + y;
            if (!in_world_grid(wx, wy) || is_sea(T(wx, wy))) continue;
            const int h = g.at(x, y);
            // An unset cell would pass the test for 182 below and become water.
            if (h == 0) continue;
            if (h <= 3) T(wx, wy) = 182;
            else if (h <= 11) T(wx, wy) = 247;
            else if (h <= 13) T(wx, wy) = 183;
        }
    }
}

// heading is where the walk sets out, base the direction its wandering is measured from. A branch
// is a copy of its parent with a new heading but the same base.
struct RiverWalk {
    double x, y;
    int heading;
    int base;
    int length;
    int wander;
    int branches;
    int rapids;
    int lake;
    int depth;
};

// Walks one river (and its branches); returns where it ended.
Pt walk_river(RiverWalk rw) {
    double fx = rw.x, fy = rw.y;
    double heading = rw.heading;
    int reference = rw.heading;
    int since_branch = 0;
    const int quarter = std::max(1, rw.length / 4);
    int ix = int(std::lround(fx)), iy = int(std::lround(fy));
    for (int step = 0; step < rw.length; ++step) {
        const double rad = heading * 3.14159265358979 / 180.0;
        // Sine moves x and cosine moves y, and rows grow southwards, so 0 degrees is south, 90
        // east and 180 north; the table's 225 runs north-west.
        fx += std::sin(rad);
        fy += std::cos(rad);
        const int nx = int(std::lround(fx)), ny = int(std::lround(fy));
        // ix and iy still hold the last cell on the map, so the lake and the returned end stay
        // inside it.
        if (!in_world_grid(nx, ny)) break;
        const bool diagonal = nx != ix && ny != iy;
        mark_river_cell(nx, ny, rw.rapids, !diagonal, 176);
        // Fills the corner of a diagonal step so that the river's cells join side to side. Passing
        // 178 keeps code 176 out of these corners.
        if (diagonal) mark_river_cell(nx, iy, rw.rapids, false, 178);
        ix = nx;
        iy = ny;

        // The swing per step widens along the walk: for wander 45 it is up to 22 degrees at first,
        // 45 from step 15 and 50 past the middle.
        int g = rw.wander / 2;
        if (step >= 15) g = rw.wander;
        if (step > rw.length / 2) g = rw.wander + 5;
        heading += draw15() % (2 * g + 1) - g;
        // The first five steps are free, so that a branch can leave at its own angle. After that
        // the heading is held within wander of base, which keeps the river from turning back on
        // itself.
        if (step >= 5) {
            heading = std::clamp(heading, double(rw.base - rw.wander), double(rw.base + rw.wander));
        }

        ++since_branch;
        const int remaining = rw.length - step - 1;
        // A walk of length 320 branches after steps 80, 160 and 240; at 320 nothing remains. The
        // depth limit is what ends the recursion, since a branch can be longer than the rest of
        // its parent.
        if (since_branch >= quarter && rw.depth < std::min(rw.branches, 4) && remaining > 15) {
            since_branch = 0;
            const int turn = 15 + rb(16);
            const int sign = chance(51) ? -1 : 1;
            RiverWalk branch = rw;
            branch.x = ix;
            branch.y = iy;
            branch.depth = rw.depth + 1;
            branch.length = 22 + rb(remaining + 63);
            branch.heading = reference + sign * turn;
            // Moves the reference to the other side of the branch just made. From 200 with a turn
            // of 20 the branch leaves at 220, and the next one is measured from 180.
            reference -= sign * turn;
            walk_river(branch);
        }
    }
    if (rw.lake > 7) {
        // The main river and its first branches get lakes of twice the size: 32 gives a side of
        // 65, deeper branches 33. The table's lake sizes must stay powers of two for river_lake.
        const int side = rw.depth <= 1 ? 2 * rw.lake + 1 : rw.lake + 1;
        if (side > 4) river_lake(ix, iy, side);
    }
    return {ix, iy};
}

// The rivers of the south-west and the south look for the sea in boxes
// that move with the coast: the south-western ones keep their distance east
// of the coast at rows moved by the southward walk's end, the bay's three by
// the bay's drawn place and depth, the southern one stands on the south
// coast at its column. The others keep their places.
RiverSpec river_start(int i) {
    // Works on a copy, so the table keeps its reference places. The case numbers are positions in
    // river_table; reordering its rows means changing them too.
    RiverSpec r = river_table[i];
    constexpr int REFERENCE_D = 1088, REFERENCE_BAY = 2112, REFERENCE_HEAD = 1420;
    switch (i) {
    case 5:
    case 6:
    case 7: {
        // Reference coast: the line through (480, 1224) and (740, 1536).
        const int inland = r.col - (480 + (r.row - 1224) * 5 / 6);
        // inland is worked out first because it needs the table's own row. For the river at (512,
        // 1224) it is 512 - 480 = 32, so the box stays 32 columns inland of the coast at the moved
        // row.
        r.row += coast.d - REFERENCE_D;
        r.col = coast_column_at_row(r.row) + inland;
        break;
    }
    case 0:
        // In the bay, below its head: north-westwards lies the bay's
        // western shore, then land.
        r.col += coast.bay_centre - REFERENCE_BAY;
        r.row = coast.bay_head + 160;
        break;
    case 1:
    case 2:
        // Keeps the table's distances from the bay: river 1 searches around 64 columns east of its
        // centre and 100 rows north of its head, river 2 around 112 columns west and 80 rows
        // south.
        r.col += coast.bay_centre - REFERENCE_BAY;
        r.row += coast.bay_head - REFERENCE_HEAD;
        break;
    case 9:
        // If the coast does not cross this column, the table's row stands.
        if (coast_row_at_column(r.col) > 0) r.row = coast_row_at_column(r.col);
        break;
    default: break;
    }
    return r;
}

void rivers_pass() {
    for (int i = 0; i < WORLD_RIVERS; ++i) {
        const RiverSpec r = river_start(i);
        WorldRiver& out = world_facts.rivers[i];
        out = WorldRiver{};
        bool found = false;
        int sx = 0, sy = 0;
        // Searches outwards in columns, trying all row offsets for one column offset before the
        // next, with the four mirrored cells each time. The first sea cell found wins, which need
        // not be the nearest. The walk sets out from there towards the land, and sea cells on its
        // way are not marked.
        for (int co = 0; co < r.box_w && !found; ++co) {
            for (int ro = 1; ro < r.box_h && !found; ++ro) {
                const int xs[2] = {r.col + co, r.col - co};
                const int ys[2] = {r.row + ro, r.row - ro};
                for (int a = 0; a < 2 && !found; ++a) {
                    for (int b = 0; b < 2 && !found; ++b) {
                        if (in_world_grid(xs[a], ys[b]) && is_sea(T(xs[a], ys[b]))) {
                            found = true;
                            sx = xs[a];
                            sy = ys[b];
                        }
                    }
                }
            }
        }
        if (found) {
            river_cells_marked = 0;
            out.drawn = 1;
            out.source_x = sx;
            out.source_y = sy;
            RiverWalk rw{double(sx), double(sy), r.heading, r.heading, r.length, r.wander,
                         r.branches, r.rapids, r.lake, 0};
            Pt end = walk_river(rw);
            // Each further walk starts where the last one ended but with the table's heading
            // again, so a long river keeps its general direction. Each also lays its own lake at
            // its end.
            for (int k = 0; k < r.continuations; ++k) {
                rw.x = end.x;
                rw.y = end.y;
                rw.heading = r.heading;
                end = walk_river(rw);
            }
            out.end_x = end.x;
            out.end_y = end.y;
            out.cells = river_cells_marked;
            // The value 10 occurs in one table row, the river at column 1402, and serves here to
            // pick it out. Its end becomes the centre of culture 7, so giving 10 to another river
            // would affect that.
            if (r.rapids == 10) {
                world_facts.river_end_found = 1;
                world_facts.river_end_x = end.x;
                world_facts.river_end_y = end.y;
            }
        }
        world_progress("");
    }
}

// ------------------------------------------------------------ cultures

void put_fit(int x, int y, int code) {
    if (in_world_grid(x, y) && fit_site_code(T(x, y))) T(x, y) = uint8_t(code);
}

void count_site(int culture, int x, int y) {
    if (culture >= 0 && culture < 14) ++world_facts.sites[culture];
    (void)x;
    (void)y;
}

// The centre of a site: only on a fit cell.
bool put_site(int x, int y, int code, int culture) {
    if (!in_world_grid(x, y) || !fit_site_code(T(x, y))) return false;
    T(x, y) = uint8_t(code);
    count_site(culture, x, y);
    return true;
}

void surroundings(int x, int y) {
    // The zeros mean leave the cell as it is, so about 5 cells in 12 around a site keep their
    // terrain.
    static constexpr int pick[12] = {250, 250, 47, 237, 251, 251, 251, 0, 0, 0, 0, 0};
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            if (!dx && !dy) continue;
            const int code = pick[draw15() % 12];
            if (code) put_fit(x + dx, y + dy, code);
        }
    }
}

void village_patch(int x, int y, int culture) {
    if (!put_site(x, y, chance(35) ? 211 : 239, culture)) return;
    static constexpr int pick[16] = {251, 251, 250, 250, 47, 47, 237, 237, 16, 16, 16, 16, 0, 0, 0, 0};
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            if (!dx && !dy) continue;
            const int code = pick[draw15() % 16];
            if (code) put_fit(x + dx, y + dy, code);
        }
    }
}

void small_patch(int x, int y, int culture) {
    if (!put_site(x, y, chance(21) ? 211 : 239, culture)) return;
    static constexpr int pick[10] = {251, 251, 250, 47, 237, 93, 16, 0, 0, 0};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (!dx && !dy) continue;
            const int code = pick[draw15() % 10];
            if (code) put_fit(x + dx, y + dy, code);
        }
    }
}

void site_with_surroundings(int x, int y, int code, int culture) {
    if (put_site(x, y, code, culture)) surroundings(x, y);
}

// Draws the distance first and the sign after, so off(7, 18) gives -18 to -7 or 7 to 18 and a
// satellite never shares its centre's row or column.
int off(int lo, int hi) {
    const int v = lo + rb(hi - lo + 1);
    return chance(50) ? -v : v;
}

// Lays one settlement in the pattern of its culture. Satellites that land on unfit ground or off
// the map are skipped without another try, so the count in world_facts.sites varies. Cultures
// without a case of their own get a single 239 with bare surroundings.
void make_site(int culture, int x, int y) {
    switch (culture) {
    case 0:
    case 13:
        village_patch(x, y, culture);
        break;
    case 1:
        site_with_surroundings(x, y, chance(41) ? 239 : 210, culture);
        for (int k = 0; k < 3; ++k) site_with_surroundings(x + off(7, 18), y + off(7, 18), 239, culture);
        break;
    case 2:
        village_patch(x, y, culture);
        if (draw15() % 10 < 6) village_patch(x + 5 + rb(5), y - 3 + rb(9), culture);
        if (draw15() % 10 < 2) village_patch(x - 5 - rb(5), y - 3 + rb(9), culture);
        break;
    case 3:
        site_with_surroundings(x, y, 239, culture);
        for (int k = 0; k < 3; ++k) {
            const int sx = x + off(7, 22), sy = y + off(7, 22);
            if (draw15() % 12 < 9) village_patch(sx, sy, culture);
            else site_with_surroundings(sx, sy, chance(21) ? 211 : 239, culture);
        }
        break;
    case 4:
        site_with_surroundings(x, y, 239, culture);
        surroundings(x - 1 + rb(7), y - 1 + rb(7));
        for (int k = 0; k < 2; ++k) {
            site_with_surroundings(x + off(7, 18), y + off(7, 18), chance(26) ? 211 : 239, culture);
        }
        break;
    case 5:
        small_patch(x, y, culture);
        break;
    case 6:
        if (draw15() % 10 < 4) put_site(x, y, 239, culture);
        else village_patch(x, y, culture);
        surroundings(x, y);
        if (draw15() % 10 < 6) village_patch(x + off(3, 8), y + off(3, 8), culture);
        for (int k = 0; k < 2; ++k) {
            const int sx = x + off(11, 22), sy = y + off(11, 22);
            if (draw15() % 10 < 6) village_patch(sx, sy, culture);
            else site_with_surroundings(sx, sy, 239, culture);
        }
        break;
    case 11:
        site_with_surroundings(x, y, chance(91) ? 239 : 210, culture);
        break;
    default:
        put_site(x, y, 239, culture);
        break;
    }
}

// The mean of two even draws falls near the centre more often than near the rim, so sites crowd in
// the middle of their area. The clamp keeps the result usable as an index.
int mean_draw(int centre, int radius, int limit) {
    const int a = centre - radius + rb(2 * radius + 1);
    const int b = centre - radius + rb(2 * radius + 1);
    return std::clamp((a + b) / 2, 0, limit - 1);
}

}  // namespace

// Places settlements around (row, col) and returns how many found ground. It gives up after 256
// misses in a row, which stops the loop where the area has no fit cells. Note that the row comes
// before the column.
int place_culture(int row, int col, int radius, int count, int culture) {
    int misses = 0;
    int placed = 0;
    while (placed < count) {
        const int y = mean_draw(row, radius, H);
        const int x = mean_draw(col, radius, W);
        if (!fit_site_code(T(x, y))) {
            if (++misses >= 256) return placed;
            continue;
        }
        misses = 0;
        const int bx = x / 32, by = y / 32;
        for (int j = by - 1; j <= by + 1; ++j) {
            for (int i = bx - 1; i <= bx + 1; ++i) {
                if (i >= 0 && j >= 0 && i < CULTURE_COLS && j < CULTURE_ROWS) {
                    // Claims the block and its neighbours, replacing any culture set there before,
                    // so later calls win where areas overlap. A site at (100, 70) lies in block
                    // (3, 2) and claims columns 2 to 4 and rows 1 to 3.
                    culture_grid[j * CULTURE_COLS + i] = uint8_t(culture);
                }
            }
        }
        make_site(culture, x, y);
        ++placed;
    }
    return placed;
}

namespace {

// Code 239 is left out on purpose of the rule: both ends of a road are such cells, and listing it
// would block every road.
bool road_blocked(int c) {
    return c == 60 || c == 94 || c == 177 || c == 178 || (c >= 180 && c <= 183) || c == 233 || c == 247;
}

bool road_near(int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if ((dx || dy) && tget(x + dx, y + dy) == 46) return true;
        }
    }
    return false;
}

// Collects the whole straight line before painting, so that one blocked cell cancels the road and
// no stump is left. Cells that are passable but not fit, such as 91 or 93, are crossed without
// being painted.
void road_line(int x0, int y0, int x1, int y1) {
    std::vector<Pt> cells;
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy, x = x0, y = y0;
    for (;;) {
        cells.push_back({x, y});
        if (x == x1 && y == y1) break;
        const int e2 = 2 * err;
        // dy is held as a negative number, which is why it is added to the error here and compared
        // from the other side than dx.
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
    }
    for (const Pt& p : cells) {
        if (road_blocked(tget(p.x, p.y))) return;
    }
    // Cells beside an older road are left out, so that roads meet rather
    // than run side by side; the line's own cells don't count.
    std::vector<char> skip(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) skip[i] = road_near(cells[i].x, cells[i].y);
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!skip[i]) put_fit(cells[i].x, cells[i].y, 46);
    }
}

// Looks at the square of side n from (row, col). Each 239 of the culture tries a road to the first
// other one found to the east, nearest column first, within 31 columns and 24 rows. Looking one
// way only keeps a pair from being joined twice.
void roads(int culture, int row, int col, int n) {
    for (int y = std::max(row, 0); y < std::min(row + n, H); ++y) {
        for (int x = std::max(col, 0); x < std::min(col + n, W); ++x) {
            if (T(x, y) != 239 || world_culture_at(x, y) != culture) continue;
            bool joined = false;
            for (int ox = 1; ox <= 31 && !joined; ++ox) {
                for (int oy = -24; oy <= 24 && !joined; ++oy) {
                    const int tx = x + ox, ty = y + oy;
                    if (tget(tx, ty) == 239 && world_culture_at(tx, ty) == culture) {
                        road_line(x, y, tx, ty);
                        joined = true;
                    }
                }
            }
        }
    }
}

// Each roads call comes after its own culture's sites, since it searches for their 239 cells and
// the culture grid. The order of the cultures matters too, as later ones take over blocks from
// earlier ones.
void cultures_pass() {
    const int P = world_facts.coast_row_p, Q = world_facts.coast_col_q;
    place_culture(1344, 1344, 600, 32, 13);
    place_culture(220, 320, 256, 32, 9);
    if (world_facts.river_end_found) {
        place_culture(world_facts.river_end_y, world_facts.river_end_x, 128, 40, 7);
    } else {
        place_culture(440, 1160, 128, 30, 7);
    }
    place_culture(512, 1600, 256, 30, 8);
    place_culture(600, 2000, 256, 10, 8);
    world_progress("BARONLY");
    place_culture(1024, 1988, 140, 24, 0);
    place_culture(1144, 1628, 200, 12, 2);
    place_culture(1684, 1920, 320, 11, 3);
    roads(3, 1364, 1600, 640);
    world_progress("BARONLY");
    place_culture(896, 512, 280, 14, 4);
    roads(4, 616, 232, 560);
    place_culture(P - 300, Q + 360, 220, 8, 6);
    roads(6, P - 440, Q + 160, 320);
    world_progress("BARONLY");
    place_culture(P + 100, Q - 220, 160, 14, 5);
    place_culture(1824, 560, 120, 8, 5);
    place_culture(1824, 320, 200, 6, 5);
    place_culture(P, Q, 180, 9, 1);
    roads(1, P - 180, Q - 180, 360);
    place_culture(1536, 2560, 256, 32, 11);
    roads(11, 1280, 2304, 512);
    world_progress("BARONLY");
}

// ------------------------------------------------------------ finishing

void finalize_pass() {
    // The loops stop short of the edges so that the neighbours read below without a check stay on
    // the map.
    for (int x = 1; x <= 3069; ++x) {
        if (x % 384 == 0) world_progress("BARONLY");
        for (int y = 1; y <= 2045; ++y) {
            uint8_t& cell = T(x, y);
            const int c = cell;
            if (c == 3 || c == 15 || c == 235 || c == 238) {
                // The smaller divisor in the southernmost rows makes the scattered 250 and 16
                // cells more frequent there.
                const int n = y >= 1537 ? 2400 : y >= 1025 ? 16000 : y >= 513 ? 128000 : 262144;
                if (draw15() % 262144 == 499) cell = 250;
                else if (draw15() % 16000 == 499) cell = 237;
                else if (draw15() % 16000 == 499) cell = 228;
                else if (draw15() % 12000 == 499) cell = 93;
                else if (draw15() % 8000 == 399) cell = 16;
                else if (draw15() % n == 4) cell = 250;
                else if (draw15() % n == 4) cell = 16;
                else if (draw15() % n <= 1) cell = 16;
                else if (draw15() % 500 == 199) {
                    bool sea = false;
                    for (int dy = -1; dy <= 1 && !sea; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx) {
                            if (is_sea(T(x + dx, y + dy))) sea = true;
                        }
                    }
                    // A pond is dropped if sea touches it, even at a corner.
                    if (!sea) cell = 247;
                }
            } else if (c == 94) {
                if (draw15() % 100 == 4) cell = 60;
            } else if (c == 177 || c == 178) {
                // River cells mostly surrounded by lake join it. The change is made in place, so a
                // cell turned to 247 counts as lake for the cells visited after it.
                if (lake_cells_touching(x, y) >= 4) cell = 247;
            }
        }
    }
}

}  // namespace

// The one rule for where sites, their surroundings and roads may be written. Because 239 is listed
// as unfit, a site's centre is not painted over by what is laid later.
bool fit_site_code(int code) {
    switch (code) {
    case 60: case 91: case 93: case 94: case 177: case 178:
    case 180: case 181: case 182: case 183: case 233: case 239: case 247:
        return false;
    default:
        return true;
    }
}

// Clearing the pointer lets the next generate_coastline allocate anew, makes a second call
// harmless and stops world_progress from drawing the picture.
void free_height_grid() {
    std::free(height_grid);
    height_grid = nullptr;
}

// Every call moves the bar one step, so adding or removing calls means adjusting
// WORLD_PROGRESS_STEPS. "BARONLY" keeps the text and skips the picture; an empty text keeps the
// old words but redraws it. The percentage rounds up and stops at 100: step 1 of 40 would show 3.
void world_progress(const char* text) {
    const bool bar_only = text && std::strcmp(text, "BARONLY") == 0;
    world_progress_percent =
        std::min(100, (world_progress_step * 100 + WORLD_PROGRESS_STEPS - 1) / WORLD_PROGRESS_STEPS);
    if (!bar_only && text && text[0]) copy_text(world_progress_text, text);
    if (canvas) {
        if (!bar_only && !(text && std::strstr(text, "Saving")) && height_grid) {
            draw_world_picture(world_view.origin_y, world_view.origin_x, world_view.zoom, 16);
        }
        fill_canvas_rect(0, 516, CANVAS_W, 20, map_rgb(0, 0, 0));
        draw_text_at(0, 520, world_progress_text, colour_white(), 0);
        draw_percent_bar(230, 518, 540, world_progress_percent);
        present_screen();
    }
    ++world_progress_step;
}

// Returns true on failure, when the height grid cannot be allocated, and false on success. An
// existing grid is used again.
bool generate_coastline() {
    if (!height_grid) height_grid = static_cast<uint8_t*>(std::malloc(size_t(W) * H));
    if (!height_grid) return true;
    world_progress_step = 0;
    world_facts = WorldGenFacts{};
    std::memset(terrain_layer, 0, MAP_CELLS);
    clear_heights();
    // 10 is the value of blocks that no culture has claimed; cultures_pass does not place a
    // culture with that number.
    std::memset(culture_grid, 10, CULTURE_CELLS);
    if (canvas) {
        draw_picture("bg-heritage.jpg", 0, 0, CANVAS_W, CANVAS_H);
        draw_window(8, 4, 784, 590, "RANDOM WORLD GENERATION", 0);
    }
    world_progress("Initializing ... ");
    world_progress("Generating coastline ...");
    coastline_pass();
    return false;
}

// Returns true on failure, like generate_coastline, and then leaves stored_world_terrain
// untouched. The height grid stays allocated afterwards until free_height_grid is called.
bool generate_world() {
    if (generate_coastline()) return true;
    world_progress("Generating mountains ...");
    mountains_pass();
    world_progress("Generating lakes ... ");
    lakes_pass();
    world_progress("Generating forests ... ");
    forests_pass();
    world_progress("Generating rivers ... ");
    rivers_pass();
    world_progress("Generating cultures ... ");
    cultures_pass();
    world_progress("Finalizing map ... ");
    finalize_pass();
    world_progress("");
    // The world map of the game is the new world.
    std::memcpy(stored_world_terrain, terrain_layer, MAP_CELLS);
    return false;
}

// Here true means success, the reverse of the two generators. Without a character name nothing is
// written.
bool save_generated_world() {
    if (!character_name[0]) return false;
    if (canvas) {
        // "Saving" over the world picture framed in white.
        const uint32_t white = colour_white();
        draw_line(15, 23, 784, 23, white);
        draw_line(15, 536, 784, 536, white);
        draw_line(15, 23, 15, 536, white);
        draw_line(784, 23, 784, 536, white);
    }
    world_progress("Saving ... ");
    const std::string world = character_file("WORLD.DAT");
    make_folder(folder_of(world));
    // The passes do not write the column and row just past the world, so both are set to 0 before
    // the layer goes to disk.
    for (int y = 0; y < MAP_ROWS; ++y) {
        terrain_layer[map_index(WORLD_W, y)] = 0;
        if (y % 32 == 31) world_progress("BARONLY");
    }
    std::memset(&terrain_layer[map_index(0, WORLD_H)], 0, MAP_STRIDE);
    begin_save_commit();
    write_character_file("WORLD.DAT", terrain_layer, MAP_CELLS);
    write_character_file("WORLD.BAK", terrain_layer, MAP_CELLS);
    save_culture_grid();
    bool ok = generate_region_names();
    // end_save_commit stands first so that it runs even when the region names failed; with ok in
    // front, a false would skip it and leave the save set open.
    ok = end_save_commit() && ok;
    // One past the last step, so the next bar drawn without a reset shows 100 percent.
    world_progress_step = WORLD_PROGRESS_STEPS + 1;
    return ok;
}

// The components run from 0 to 63, not 255, and go to map_vga_colour in that form. Codes without
// an entry are black, as are cells still undecided.
WorldColour world_map_rgb(int code) {
    switch (code) {
    case 3: return {0, 60, 0};
    case 15: return {0, 40, 0};
    case 16: return {60, 60, 60};
    case 46: return {8, 8, 8};
    case 47: return {60, 60, 32};
    case 60: return {16, 16, 16};
    case 91: return {50, 50, 50};
    case 93: return {32, 32, 32};
    case 94: return {60, 60, 60};
    case 176: return {45, 45, 60};
    case 177: return {55, 55, 60};
    case 178: return {30, 30, 60};
    case 180: return {2, 5, 50};
    case 181: return {2, 10, 60};
    case 182: return {2, 2, 54};
    case 183: return {2, 2, 62};
    case 210: return {63, 0, 63};
    case 211: return {63, 0, 32};
    case 228: return {0, 32, 0};
    case 233: return {0, 10, 0};
    case 235: return {0, 32, 0};
    case 236: return {0, 20, 0};
    case 237: return {32, 0, 0};
    case 238: return {0, 50, 0};
    case 239: return {63, 0, 0};
    case 247: return {2, 2, 60};
    case 250: return {0, 0, 50};
    case 251: return {63, 63, 32};
    default: return {0, 0, 0};
    }
}

// With sites_only, everything but the settlement and field codes listed here turns black, so the
// sites stand out.
uint32_t world_map_colour(int code, bool sites_only) {
    if (sites_only && code != 47 && code != 210 && code != 211 && code != 239 && code != 250 &&
        code != 251) {
        return map_vga_colour(0, 0, 0);
    }
    const WorldColour c = world_map_rgb(code);
    return map_vga_colour(c.r, c.g, c.b);
}
