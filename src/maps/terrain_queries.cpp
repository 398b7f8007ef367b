// Questions about places on the current map and in the stored world.
#include "mapgen/heights.h"
#include "maps/terrain_queries.h"

#include "game/save_set.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "body/body_services.h"
#include "console/console.h"
#include "creatures/creature_services.h"
#include "creatures/movement_commands.h"
#include "maps/local_store.h"
#include "maps/markers.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "maps/world_files.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "base/debug_log.h"
#include "game/player.h"
#include "society/game_course.h"
#include "society/villages.h"
#include "ui/catalogue.h"
#include "base/files.h"
#include "ui/message_line.h"
#include "base/platform.h"


namespace {

// Facing codes 0..7 index both tables: 0 is +x, and each code turns an eighth further, with 2
// pointing to smaller y. The order must stay as it is, because cre_cell_ahead indexes with a
// creature's facing.
const int kDirX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
const int kDirY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

// Asks the current map, while stored_flag_at asks the stored world and so takes world cells. On a
// local map the two coordinate systems differ: convert with world_x_of and world_y_of first.
bool flag_at(int x, int y, uint32_t flag) { return (terrain_flags_of(terrain_at(x, y)) & flag) != 0; }
bool stored_flag_at(int x, int y, uint32_t flag) {
    return (terrain_flags_of(stored_world_terrain_at(x, y)) & flag) != 0;
}

// A fixed list of codes, not the TF_WATER flag: the four arms of world_land_reach_at stop by this
// list, while the tests for a ring of water go by the flag.
bool is_world_water_code(int code) { return (code >= 180 && code <= 183) || code == 247; }

// The position of a creature slot on the map (its first creature record),
// the player's for -1; (0, 0) when it has none.
MapPoint creature_position(int creature) {
    if (creature == -1) return {player_x, player_y};
    // Creature records carry 1000 + slot in DATA. A number that is already 1000 or more is taken
    // as such a reference unchanged.
    const int ref = creature >= 1000 ? creature : 1000 + creature;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        if (Data[i].TYPE == MK_CREATURE && Data[i].DATA == ref) return {Data[i].x, Data[i].y};
    }
    return {0, 0};
}

// The player's weight as ice and crust feel it (the total weight is
// already halved while skiing or lying down).
int player_load_lb() { return cre_total_weight_lb(-1); }

// Ice height classes: the frost goes less deep in shallow water.
double ice_scale(int h) {
    // Classes 1 to 5 take a growing share of the frost. ice_thickness_at asks only for heights
    // below 6, so deeper water freezes at full strength and never gets the default share of 0.1.
    switch (h) {
    case 1: return 0.2;
    case 2: return 0.45;
    case 3: return 0.6;
    case 4: return 0.75;
    case 5: return 0.9;
    default: return 0.1;
    }
}

// Draws from the generator only when the load lies between what the ice holds and about twice
// that; otherwise the verdict is already settled and the random sequence stays untouched. The two
// limits must match the first two tests of ice_load_verdict.
int draw_if_needed(int mm, int grams) {
    const int holds = mm > 9 ? mm * 800 : mm * 100;
    if (grams < holds || grams / 2 >= holds) return 0;
    return random_below(10);
}

}  // namespace

int height_at(int x, int y) {
    if (!in_world_grid(x, y)) return 0;
    // On the world map the height follows from the terrain code; height_layer is read for local
    // maps only.
    if (is_world_map()) return terrain_code_height(terrain_layer[map_index(x, y)]);
    return height_layer[map_index(x, y)];
}

int cover_byte_at(int x, int y) {
    if (unsigned(x) > unsigned(WORLD_W) || unsigned(y) > unsigned(WORLD_H)) return 0;
    return cover_layer[map_index(x, y)];
}

int ground_type_at(int x, int y) {
    // The ground type sits in bits 3 to 5 of the cover byte: 0x0B gives (11 >> 3) & 7 = 1.
    const int ground = (cover_byte_at(x, y) >> 3) & 7;
    if (ground != 0 || is_world_map()) return ground;
    // A local cell with no ground type of its own takes marsh from the world cell it lies in, when
    // that cell carries the mire flag.
    return stored_flag_at(world_x_of(x), world_y_of(y), TF_MIRE_ROCK) ? GROUND_MARSH : 0;
}

int is_indoors_at(int x, int y) {
    const int code = terrain_at(x, y);
    // Code 31 counts as outdoors whatever its roof flag says.
    return (code != 31 && (terrain_flags_of(code) & TF_ROOF)) ? 1 : 0;
}

// Returns the terrain code of the cell one step ahead and stores its position; either pointer may
// be null. The mask keeps the facing inside the direction tables.
int cre_cell_ahead(int creature, int* out_x, int* out_y) {
    const MapPoint p = creature_position(creature);
    const int facing = creature_facing(creature) & 7;
    const int x = p.x + kDirX[facing], y = p.y + kDirY[facing];
    if (out_x) *out_x = x;
    if (out_y) *out_y = y;
    return terrain_at(x, y);
}

int is_world_site_code(int code) { return (code == 30 || code == 210 || code == 211 || code == 239) ? 1 : 0; }

// Searches a square, not a circle, with the centre included. The cost grows with the square of r:
// radius 10 reads up to 441 cells.
int site_within_radius(int x, int y, int r) {
    for (int yy = y - r; yy <= y + r; ++yy)
        for (int xx = x - r; xx <= x + r; ++xx)
            if (is_world_site_code(stored_world_terrain_at(xx, yy))) return 1;
    return 0;
}

int is_world_site_at(int x, int y, int sites_only) {
    const int code = stored_world_terrain_at(x, y);
    if (is_world_site_code(code)) return 1;
    // Code 251 counts as a site only for callers that pass 0 in sites_only.
    return (code == 251 && sites_only == 0) ? 1 : 0;
}

// The cell itself must hold the code too, so (x, y) is the middle of three equal cells.
int is_world_row_run(int x, int y, int code) {
    return (stored_world_terrain_at(x - 1, y) == code && stored_world_terrain_at(x, y) == code &&
            stored_world_terrain_at(x + 1, y) == code)
               ? 1
               : 0;
}

int is_world_column_run(int x, int y, int code) {
    return (stored_world_terrain_at(x, y - 1) == code && stored_world_terrain_at(x, y) == code &&
            stored_world_terrain_at(x, y + 1) == code)
               ? 1
               : 0;
}

// Looks at the four side neighbours, not the diagonals. Codes 180 and 181 make no open coast, even
// if is_open_water_at would accept them.
int is_open_coast_at(int x, int y) {
    static const int dx[4] = {0, 0, -1, 1};
    static const int dy[4] = {-1, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const int cx = x + dx[i], cy = y + dy[i];
        const int code = stored_world_terrain_at(cx, cy);
        if (code != 180 && code != 181 && is_open_water_at(cx, cy)) return 1;
    }
    return 0;
}

// Returns 1 for a cell with water on all eight sides; otherwise the summed length of four arms,
// each at most 25 cells. Step 0 counts the cell itself once per arm, so land gives 4 to 100. With
// 2 more land cells left, none right, 6 up and 40 down the sum is 3 + 1 + 7 + 25 = 36. A cell that
// holds a listed water code itself gives 0.
int world_land_reach_at(int x, int y) {
    bool all_water = true;
    for (int d = 0; d < 8 && all_water; ++d) {
        if (!stored_flag_at(x + kDirX[d], y + kDirY[d], TF_WATER)) all_water = false;
    }
    if (all_water) return 1;
    static const int dx[4] = {-1, 1, 0, 0};
    static const int dy[4] = {0, 0, -1, 1};
    int sum = 0;
    for (int d = 0; d < 4; ++d) {
        for (int step = 0; step < 25; ++step) {
            const int cx = x + dx[d] * step, cy = y + dy[d] * step;
            if (!in_world_grid(cx, cy) || is_world_water_code(stored_world_terrain_at(cx, cy))) break;
            ++sum;
        }
    }
    return sum;
}

bool is_open_land_code(int code) {
    switch (code) {
    case 3: case 15: case 16: case 228: case 235: case 236: case 238: case 250:
        return true;
    default:
        return false;
    }
}

namespace {
// Walks the square of the radius around (x, y) clipped to the map,
// skipping cells near the centre on both axes; `take` answers whether a
// cell is a candidate. After each candidate the walk jumps 5 cells on in x
// and y.
template <class Take>
int gather_cells(int x, int y, int min_distance, int radius, int max_count, MapPoint* out, Take take) {
    int n = 0;
    const int y0 = std::max(0, y - radius), y1 = std::min(WORLD_H - 1, y + radius);
    const int x0 = std::max(0, x - radius), x1 = std::min(WORLD_W - 1, x + radius);
    for (int cy = y0; cy <= y1 && n < max_count; ++cy) {
        for (int cx = x0; cx <= x1 && n < max_count; ++cx) {
            // Both distances must be small for a skip, which leaves a square hole around the
            // centre. A min_distance of 0 skips nothing, and 1 skips just the centre cell.
            if (std::abs(cx - x) < min_distance && std::abs(cy - y) < min_distance) continue;
            if (!take(cx, cy)) continue;
            out[n++] = {cx, cy};
            // With the loop's own increment, a hit at (100, 50) is followed by (106, 55): the walk
            // goes on in the lower row and doesn't return to the cells it jumped. The result is
            // thus a spread sample, not a full list of candidates.
            cx += 5;
            cy += 5;
            // The row has just moved inside the column loop, so the outer loop's test comes too
            // late. Without this break `take` would get rows below the clipped square, and
            // pick_world_site_cell reads its layers with no range check.
            if (cy > y1) break;
        }
    }
    return n;
}
}  // namespace

// Draws one of at most 10 sampled village cells of the wanted culture; (0, 0) means none was
// found, so callers must test for it.
MapPoint pick_village_cell(int x, int y, int min_distance, int radius, int culture) {
    MapPoint cells[10];
    const int n = gather_cells(x, y, min_distance, radius, 10, cells, [culture](int cx, int cy) {
        const int code = stored_world_terrain_at(cx, cy);
        if (code != 239 && code != 210) return false;
        const int c = world_culture_at(cx, cy);
        // Culture 11 is refused even when the caller asks for it.
        if (c != culture || c == 11) return false;
        // A cell that is already in the zoom index must have a marker whose village still has at
        // least 6 people. A cell not in the index passes without that check.
        if (zoom_index_find(cx, cy) != 0) {
            const int slot = marker_slot(cx, cy);
            if (slot == MARKER_NONE || village_population(Markers[slot].village_id) < 6) return false;
        }
        return true;
    });
    // Must come before the draw: with no candidates there is no valid index into cells.
    if (n == 0) return {0, 0};
    return cells[random_below(n)];
}

namespace {
// The land reach of a cell is 1 exactly when water lies on all eight
// sides (a land cell reaches at least 4, itself in each direction): the
// islet test asks only that, without walking the four directions.
bool ringed_by_water(int x, int y) {
    for (int d = 0; d < 8; ++d)
        if (!stored_flag_at(x + kDirX[d], y + kDirY[d], TF_WATER)) return false;
    return true;
}

// The run of three equal codes around the cell keeps its shape: a run
// across needs the cells above and below the run to hold the same code or
// land of one kind, likewise down; and spruce mire (235) never stands
// beside coniferous forest (15).
bool broad_even_ground(int x, int y) {
    const int code = stored_world_terrain_at(x, y);
    bool ok = false;
    // Only the middle cell's neighbours above and below are asked, and one match is enough: four
    // equal cells in a T shape pass. The column case below works the same way, turned by a
    // quarter.
    if (is_world_row_run(x, y, code)) {
        ok = stored_world_terrain_at(x, y - 1) == code || stored_world_terrain_at(x, y + 1) == code;
    }
    if (!ok && is_world_column_run(x, y, code)) {
        ok = stored_world_terrain_at(x - 1, y) == code || stored_world_terrain_at(x + 1, y) == code;
    }
    if (!ok) return false;
    if (code == 235 || code == 15) {
        const int other = code == 235 ? 15 : 235;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (stored_world_terrain_at(x + dx, y + dy) == other) return false;
    }
    return true;
}
}  // namespace

// Bits of flags: 1 demands the given culture, 2 demands code 235, 4 looks for an islet instead of
// broad ground. A non-zero code demands exactly that terrain and overrides bit 2. Returns (0, 0)
// when nothing fits.
MapPoint pick_world_site_cell(int x, int y, int min_distance, int radius, int flags, int culture, int code) {
    static MapPoint cells[100];
    // The walk reads every cell of a square up to 401 wide: the flags of
    // each code are looked up once, and the cells (always on the grid
    // here) are read straight from the layers.
    uint32_t flags_of[256];
    for (int k = 0; k < 256; ++k) flags_of[k] = terrain_flags_of(k);
    const bool islet = (flags & 4) != 0;
    const int n = gather_cells(x, y, min_distance, radius, 100, cells, [&](int cx, int cy) {
        const int here = stored_world_terrain[map_index(cx, cy)];
        const uint32_t f = flags_of[here];
        if (f & TF_WATER) return false;
        // Culture is kept per block of 32 x 32 cells, so the cell is divided down to its block:
        // (100, 70) falls in row 2, column 3.
        if ((flags & 1) && culture_grid[(cy / 32) * CULTURE_COLS + cx / 32] != culture) return false;
        if (islet && ((f & TF_MIRE_ROCK) || !ringed_by_water(cx, cy))) return false;
        // With a code given, the 0x1800 flags are not consulted; they rule out terrain only when
        // the caller leaves the choice open.
        if (code != 0) {
            if (here != code) return false;
        } else if ((f & 0x1800) || ((flags & 2) && here != 235)) {
            return false;
        }
        if (!islet) {
            if (!broad_even_ground(cx, cy)) return false;
            // The cell itself accounts for 4 of the 15, so at least 11 more land cells must lie
            // along the four arms.
            if (world_land_reach_at(cx, cy) < 15) return false;
        }
        // Reads up to 441 cells, so it stands behind the tests that reject a cell with fewer
        // reads.
        if (site_within_radius(cx, cy, 10)) return false;
        if (zoom_index_find(cx, cy) != 0) return false;
        return true;
    });
    if (n == 0) return {0, 0};
    return cells[random_below(n)];
}

// Draws among the first 100 cells, row by row, that hold '_' or '('; in a larger area the later
// rows never take part. Returns (0, 0) on the world map, for an empty rectangle or when no such
// cell exists.
MapPoint pick_floor_cell_in_world_cell(int wx, int wy) {
    if (is_world_map()) return {0, 0};
    const MapRect r = world_cell_local_rect(wx, wy);
    if (r.w == 0) return {0, 0};
    MapPoint cells[100];
    int n = 0;
    for (int y = r.y; y < r.y + r.h && n < 100; ++y) {
        for (int x = r.x; x < r.x + r.w && n < 100; ++x) {
            const int code = terrain_at(x, y);
            if (code == '_' || code == '(') cells[n++] = {x, y};
        }
    }
    if (n == 0) return {0, 0};
    return cells[random_below(n)];
}

// Returns the first creature of the type with more than 3 cells of code 42 in its row and column,
// counted from 10 cells before it to 9 after. If none qualifies, the last creature of the type is
// returned, so a position alone doesn't prove a pen; (0, 0) means no creature of the type was
// found.
MapPoint find_penned_creature(int creature_type) {
    MapPoint last{0, 0};
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE != MK_CREATURE || o.DATA < 1000) continue;
        if (creature_kind(o.DATA - 1000) != creature_type) continue;
        last = {o.x, o.y};
        int fences = 0;
        for (int k = -10; k < 10; ++k) {
            if (terrain_at(o.x + k, o.y) == 42) ++fences;
            if (terrain_at(o.x, o.y + k) == 42) ++fences;
        }
        if (fences > 3) return last;
    }
    return last;
}

// Looks along the eight directions only and never at the start cell. A diagonal step counts as 1,
// and 1000 with position (0, 0) means nothing was found.
int find_nearest_water(int x, int y, int* out_x, int* out_y) {
    int best = 1000, bx = 0, by = 0;
    for (int d = 0; d < 8; ++d) {
        // Each find shortens the remaining searches to strictly nearer cells, so on a tie the
        // earlier direction wins.
        for (int step = 1; step < best; ++step) {
            const int cx = x + kDirX[d] * step, cy = y + kDirY[d] * step;
            if (cx < 73 || cx > ZOOM_LAST || cy < 73 || cy > ZOOM_LAST) break;
            if (flag_at(cx, cy, TF_WATER) && is_open_water_at(cx, cy)) {
                best = step;
                bx = cx;
                by = cy;
                break;
            }
        }
    }
    if (out_x) *out_x = bx;
    if (out_y) *out_y = by;
    return best;
}

int find_nearest_land(int x, int y, int* out_x, int* out_y) {
    int best = 1000, bx = 0, by = 0;
    for (int d = 0; d < 8; ++d) {
        // Tests odd distances only: land first met at distance 2 is noticed at 3 if it reaches
        // that far. The first land cell found ends its direction.
        for (int step = 1; step <= 127; step += 2) {
            const int cx = x + kDirX[d] * step, cy = y + kDirY[d] * step;
            if (cx <= ZOOM_FIRST || cx >= 392 || cy <= ZOOM_FIRST || cy >= 392) break;
            if (flag_at(cx, cy, TF_WATER)) continue;
            const int dist = std::max(std::abs(cx - x), std::abs(cy - y));
            if (dist < best) {
                best = dist;
                bx = cx;
                by = cy;
            }
            break;
        }
    }
    if (out_x) *out_x = bx;
    if (out_y) *out_y = by;
    return best;
}

// Tries the 5 x 5 cells around (x, y) row by row for code 250 with ground type 1. When it returns
// 0 the outputs are left unwritten.
int find_islet_spot(int x, int y, int* out_x, int* out_y) {
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int cx = x + dx, cy = y + dy;
            if (terrain_at(cx, cy) != 250 || ((cover_byte_at(cx, cy) >> 3) & 7) != 1) continue;
            bool ringed = true;
            // Checks the border of the 7 x 7 square around the cell, all of which must be open
            // water. The cells between the border and the centre are not looked at.
            for (int k = -3; k <= 3 && ringed; ++k) {
                ringed = is_open_water_at(cx + k, cy - 3) && is_open_water_at(cx + k, cy + 3) &&
                         is_open_water_at(cx - 3, cy + k) && is_open_water_at(cx + 3, cy + k);
            }
            if (!ringed) continue;
            if (out_x) *out_x = cx;
            if (out_y) *out_y = cy;
            return 1;
        }
    }
    return 0;
}

// Copies the 64 x 64 block of zoom_work to (x, y), dropping terrain cells outside the grid. Width
// and height bound only the area cleared of old plant objects, and a width of 0 does nothing at
// all.
void paste_terrain_block(int x, int y, int width, int height) {
    if (width == 0) return;
    const bool world = is_world_map();
    bool world_changed = false;
    for (int j = 0; j < 64; ++j) {
        for (int i = 0; i < 64; ++i) {
            const int cx = x + i, cy = y + j;
            if (!in_world_grid(cx, cy)) continue;
            const uint8_t code = zoom_work.terrain[j * 64 + i];
            if (world) {
                // On the world map the current layer mirrors the stored world, so both are
                // written; queries on either would otherwise disagree.
                stored_world_terrain[map_index(cx, cy)] = code;
                terrain_layer[map_index(cx, cy)] = code;
                world_changed = true;
            } else {
                terrain_layer[map_index(cx, cy)] = code;
            }
        }
    }
    // The stored world goes to its file with the next save.
    if (world_changed) mark_stored_world_changed();
    // Old objects of these three kinds must go before the new ones are inserted; in the other
    // order this loop would free the pasted ones as well.
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE != MK_PLANT_PATCH && o.TYPE != MK_DORMANT_PLANT && o.TYPE != MK_OCCUPIER_66) continue;
        if (o.x >= x && o.x < x + width && o.y >= y && o.y < y + height) free_map_object(i);
    }
    for (const MapObject& o : zoom_work.objects) {
        if (o.TYPE != MK_PLANT_PATCH && o.TYPE != MK_DORMANT_PLANT && o.TYPE != MK_OCCUPIER_66) continue;
        // Positions in zoom_work are relative to the block. The object is copied to the staging
        // record and shifted there, which leaves the block itself unchanged.
        map_object_staging = o;
        map_object_staging.x = uint16_t(o.x + x);
        map_object_staging.y = uint16_t(o.y + y);
        insert_map_object(-1);
    }
}

// Frost is a negative number, and 0 or above means no ice. Code 176 counts as class 2, other
// freezing water as class 1: at -200 they give 90 and 40 mm. From -500 down the scaling ends and
// the full value counts. Ice under 6 mm is reported as none.
int world_ice_thickness_at(int x, int y) {
    int f = weather.current.ice;
    if (f >= 0) return 0;
    const int code = stored_world_terrain_at(x, y);
    if (!(terrain_flags_of(code) & TF_WATER) || TerrainTypes[code].freezes == 0) return 0;
    const int cls = code == 176 ? 2 : 1;
    double v = f;
    if (f > -500) v *= ice_scale(cls);
    const int mm = int(std::fabs(v));
    return mm < 6 ? 0 : mm;
}

int ice_thickness_at(int x, int y) {
    const int f = weather.current.ice;
    if (f >= 0) return 0;
    const int code = terrain_at(x, y);
    if (!(terrain_flags_of(code) & TF_WATER)) return 0;
    if (is_world_map()) return world_ice_thickness_at(x, y);
    if (TerrainTypes[code].freezes == 0) {
        // Local water freezes if either its own code or the world cell it lies in can freeze.
        if (TerrainTypes[stored_world_terrain_at(world_x_of(x), world_y_of(y))].freezes == 0) return 0;
    }
    const int h = height_at(x, y);
    double v = f;
    // At -200, water of height 2 carries 200 * 0.45 = 90 mm, while height 6 or more carries the
    // full 200. Local ice counts from 3 mm, not from 6 as on the world map.
    if (f > -500 && h < 6) v *= ice_scale(h);
    const int mm = int(std::fabs(v));
    return mm < 3 ? 0 : mm;
}

int ice_holding_at(int x, int y) {
    if (!is_world_map()) {
        // Holes override the weather's ice: an open hole bears nothing, and a refreezing one has
        // its own thickness in `amount`. They are looked up on local maps only.
        if (find_map_object(MK_ICE_HOLE, x, y) >= 0) return 0;
        const int hole = find_map_object(MK_REFREEZING_HOLE, x, y);
        if (hole >= 0) return Data[hole].amount;
    }
    return ice_thickness_at(x, y);
}

// 0 means the ice holds, 1 that it breaks, 2 that it is overloaded but stays whole this time. The
// bearing jumps at 10 mm: 9 mm holds 900 g, 10 mm holds 8,000 g.
int ice_load_verdict(int mm, int grams, int draw) {
    const int holds = mm > 9 ? mm * 800 : mm * 100;
    if (grams < holds) return 0;
    if (grams / 2 >= holds) return 1;
    // For 100 mm, which holds 80,000 g, a load of 100,000 g breaks through on draws 8 and 9, and
    // 120,000 g on 7 to 9. At 160,000 g the test above has already answered 1.
    if (holds > 0.7 * grams) return draw >= 8 ? 1 : 2;
    return draw >= 7 ? 1 : 2;
}

int check_ice_breaks(int x, int y, int extra_weight, int use_world_ice) {
    const int mm = use_world_ice ? world_ice_thickness_at(x, y) : ice_holding_at(x, y);
    // No ice gives the same 0 as ice that holds, so a caller who must tell open water apart has to
    // ask for the thickness.
    if (mm == 0) return 0;
    int pounds = extra_weight;
    // A non-zero extra_weight replaces the weighing of the cell and is not added to it. With 0,
    // the items, the creatures and the player on the cell are summed in pounds.
    if (pounds == 0) {
        pounds = items_weight_at(x, y);
        for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
            const MapObject& o = Data[i];
            if (o.TYPE == MK_CREATURE && o.x == x && o.y == y && o.DATA >= 1000) pounds += cre_total_weight_lb(o.DATA - 1000);
        }
        if (x == player_x && y == player_y) pounds += player_load_lb();
    }
    const int grams = pounds * 453;
    const int holds = mm > 9 ? mm * 800 : mm * 100;
    if (debug_messages_on) {
        char text[200];
        format_text(text, sizeof text, "icebreak check %d,%d icemm: %d wt:%d holds:%d", x, y, mm, grams, holds);
        debug_message(text);
    }
    const int verdict = ice_load_verdict(mm, grams, draw_if_needed(mm, grams));
    if (verdict == 1 && debug_messages_on) debug_message("ice check - breaks");
    return verdict;
}

// Mind the argument order: the added weight stands between x and y. The answer is -1 without a
// crust to test, 1 when it bears, 0 when it breaks and 2 when it is overloaded but holds. For the
// player (-1) the added weight is not used.
int check_crust_breaks(int creature, int x, int added_weight, int y) {
    const int crust = weather.current.snowtopice;
    if (crust == 0) return -1;
    if (!is_world_map() && snow_depth_at(x, y) <= 50) return -1;
    const int pounds = creature == -1 ? player_load_lb() : added_weight + cre_total_weight_lb(creature);
    const int grams = pounds * 453;
    const int holds = crust > 9 ? crust * 800 : crust * 100;
    if (debug_messages_on) {
        char text[200];
        format_text(text, sizeof text, "crust break check %d,%d icemm: %d wt:%d holds:%d", x, y, crust, grams, holds);
        debug_message(text);
    }
    // The same weighing as the ice: holding ice is a bearing crust.
    const int verdict = ice_load_verdict(crust, grams, draw_if_needed(crust, grams));
    if (verdict == 1 && debug_messages_on) debug_message("crust check - breaks");
    // Turns the ice verdict round: 0 (holds) becomes 1 and 1 (breaks) becomes 0, while 2 stays.
    return verdict == 0 ? 1 : verdict == 1 ? 0 : 2;
}

int snow_depth_at(int x, int y) {
    const int snow = weather.current.snow;
    if (snow <= 0 || is_indoors_at(x, y)) return 0;
    // Snow can't lie on open water, so a water cell has snow only once it carries ice.
    if (flag_at(x, y, TF_WATER) && ice_thickness_at(x, y) == 0) return 0;
    // On local maps snow in a site's world cell is capped at 50. check_crust_breaks needs more
    // than 50, so there is no crust to test there.
    if (!is_world_map() && is_world_site_at(world_x_of(x), world_y_of(y), 1)) return std::min(snow, 50);
    return snow;
}

void do_break_ice(int x, int y) {
    if (is_world_map()) return;
    char text[100];
    format_text(text, sizeof text, "do_break_ice(%d,%d)", x, y);
    debug_log("movement", text);
    // Old hole records go first, so the cell ends up with just the new open hole and no refreezing
    // one beside it.
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if ((o.TYPE == MK_REFREEZING_HOLE || o.TYPE == MK_ICE_HOLE) && o.x == x && o.y == y) free_map_object(i);
    }
    // The staging record is shared by the code that inserts objects; without clearing it, fields
    // left from an earlier object would enter the hole's record.
    clear_staging_object();
    map_object_staging.x = uint16_t(x);
    map_object_staging.y = uint16_t(y);
    map_object_staging.TYPE = MK_ICE_HOLE;
    map_object_staging.time_stamp = Plr.total_minutes;
    insert_map_object(-1);
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if ((o.TYPE == MK_FIRE || o.TYPE == MK_TRACK || o.TYPE == MK_FIRE_SITE) && o.x == x && o.y == y) free_map_object(i);
    }
    // Travel mode 2 marks a player already in the water, who is not plunged in again. The mode is
    // set before plr_enter_water runs.
    if (x == player_x && y == player_y && Plr.travel_mode != 2) {
        show_message(message_by_key("ICE_BREAKS"));
        if (!messages_suppressed) message_pause_count = 100;
        Plr.travel_mode = 2;
        plr_enter_water(x, y);
    }
    settle_items_at(x, y);
    debug_log("movement", "do_break_ice() esineet_paikkatarkistus");
    debug_log("movement", "do_break_ice() completed");
}

int can_spot_world_creature(int x, int y, int index) {
    if (console_see_through) return 1;
    if (index < 0 || index >= MAP_OBJECT_COUNT) return 0;
    const int d = std::max(std::abs(x - player_x), std::abs(y - player_y));
    const int s = Plr.eye;
    // The reach grows with half the eye value: an eye of 16 allows at most 11 cells.
    if (d > s / 2 + 3) return 0;
    const int code = terrain_at(x, y);
    // Tall terrain hides the creature unless it lies lower than the player's cell; codes 15, 16
    // and 228 hide it at any height.
    if ((terrain_flags_of(code) & TF_TALL) &&
        (height_at(x, y) >= height_at(player_x, player_y) || code == 15 || code == 16 || code == 228))
        return 0;
    const MapObject& o = Data[index];
    // Records of subkind 2 can be spotted for 30 game minutes after their time stamp.
    if (o.subkind == 2 && Plr.total_minutes - o.time_stamp > 30) return 0;
    if (o.DATA == 0) return 0;
    const int w = world_entry_weight(o.DATA);
    // Larger entries show from farther away: eye 16 and weight 10 give 26, which beats 10 * d up
    // to 2 cells. A weight below 3 is never spotted.
    return (w >= 3 && s + w > 10 * d) ? 1 : 0;
}
