// The world-code fillers, the shape tools and the edge blending.
#include "mapgen/fillers.h"

#include <cstring>

#include "base/files.h"
#include "base/tag_text.h"
#include "creatures/creature_queries.h"
#include "mapgen/gen_grid.h"
#include "mapgen/rndhouse.h"
#include "mapgen/vegetation.h"
#include "maps/local_store.h"
#include "objects/flora.h"
#include "objects/object_store.h"

// Paints woods, mires, rock, caves and fields onto zoom_work for one world cell, and carries edge
// strips over by way of blend_map. fill_world_code picks the filler for a world code. A filler
// draws a shape into the shared blob_mask with make_blob, place_blob or make_pond, then paints it
// with a blob_ function that reads the mask. The shape tools clear the mask first, so a shape must
// be painted before the next one is drawn, though several painters may follow one shape. Trees and
// bushes go in as scatter tries.
uint8_t blob_mask[64 * 64];

namespace {

// The result must lie in 0 to n - 1, because callers use it directly as a table index.
int fill_roll(int n) { return random_below(n); }

void clear_mask() { std::memset(blob_mask, 0, sizeof blob_mask); }

// A cell off the grid counts as unmarked, so the growth loops can ask about neighbours of border
// cells without a check of their own.
bool marked(int x, int y) { return on_gen_grid(x, y) && blob_mask[gen_cell(x, y)] != 0; }

// The marked cells become the code, bare of cover.
void blob_to_terrain(uint8_t code) {
    for (int i = 0; i < 64 * 64; ++i) {
        if (!blob_mask[i]) continue;
        zoom_work.terrain[i] = code;
        // Zeroing the whole byte drops the ground type as well as the surface kind, since both are
        // bit fields of the cover.
        zoom_work.cover[i] = 0;
    }
}

void scatter(int tries, int code) {
    for (int i = 0; i < tries; ++i) scatter_terrain(code);
}

// Chamber shapes of a cave, row by row: "#" wall (High cliff) unless the
// cell is floor already, "." floor, blank untouched.
const char* const kChambers[4][10] = {
    {" ######", "##..#.##", "#...#..#", "#.....##", "###...#", "#....##", "######", nullptr},
    {"  ####", " ##..#", "##...##", "#.....#", "##...##", " ##...#", "  #####", nullptr},
    {" ##### ####", "##...###..##", "#..........#", "###.......##", "  #########", nullptr},
    {" ####", "##..#", "#...#", "#..##", "#..#", "#..#", "#..##", "##..#", " ####", nullptr},
};

// Overlapping chambers merge: a later floor cuts through an earlier wall, while a later wall
// leaves earlier floor open. The row loop relies on the nullptr that ends each shape.
void stamp_chamber(int x0, int y0, int shape) {
    for (int row = 0; kChambers[shape][row]; ++row) {
        const char* line = kChambers[shape][row];
        for (int col = 0; line[col]; ++col) {
            const int x = x0 + col, y = y0 + row;
            if (!on_gen_grid(x, y)) continue;
            if (line[col] == '#') {
                if (gen_terrain(x, y) != T_CAVE_FLOOR) gen_terrain(x, y) = T_HIGH_CLIFF;
            } else if (line[col] == '.') {
                gen_terrain(x, y) = T_CAVE_FLOOR;
            }
        }
    }
}

}  // namespace

// ------------------------------------------------------------ edge strips

void copy_edge_strip(int side) {
    // Starts as the whole map; the switch narrows one bound to leave a strip 8 cells deep. An
    // unknown side returns with blend_map untouched.
    int x0 = 0, x1 = 63, y0 = 0, y1 = 63;
    switch (side) {
    case SIDE_NORTH: y1 = 7; break;
    case SIDE_SOUTH: y0 = 56; break;
    case SIDE_EAST: x0 = 56; break;
    case SIDE_WEST: x1 = 7; break;
    default: return;
    }
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const int i = gen_cell(x, y);
            if (zoom_work.cover[i] != 0 || zoom_work.terrain[i] != T_GROUND) {
                blend_map.terrain[i] = zoom_work.terrain[i];
                blend_map.cover[i] = zoom_work.cover[i];
                blend_map.height[i] = zoom_work.height[i];
                blend_map.remembered[i] = 1;
            } else {
                // Bare ground clears an older mark. Where two sides share a corner, the later call
                // therefore decides its 8 x 8 cells; marks outside the strip stay as they were.
                blend_map.remembered[i] = 0;
            }
        }
    }
}

// The water test looks at the finished map, not at the strip, so saved water can still be laid
// over land. Heights stay those of the finished map, although the strip holds them too.
void yhdista() {
    for (int i = 0; i < 64 * 64; ++i) {
        if (blend_map.remembered[i] != 1 || is_water_code(zoom_work.terrain[i])) continue;
        zoom_work.terrain[i] = blend_map.terrain[i];
        zoom_work.cover[i] = blend_map.cover[i];
    }
}

// ------------------------------------------------------------ shapes

void make_blob(int cx, int cy, int w, int h) {
    // The half sizes serve the edge tests and the corner of the growth box. With w = 12 and cx =
    // 3, 3 - 6 is below 0, so the centre moves to 3 + 5 = 8.
    const int hw = w / 2, hh = h / 2;
    // A centre too near an edge is moved in.
    if (cx - hw < 0) cx += int(w / 2.1);
    if (cy - hh < 0) cy += int(h / 2.1);
    if (cx + hw > 63) cx = 64 - int(w / 2.1);
    if (cy + hh > 63) cy = 64 - int(h / 2.1);
    clear_mask();
    int seeds = 0;
    // The seed is a solid block about two thirds of the size each way: w = 32 gives 20 columns. A
    // width or height below 3 gives no seed, and the mask stays empty.
    for (int y = cy - h / 3; y <= cy + h / 3 - 1; ++y) {
        for (int x = cx - w / 3; x <= cx + w / 3 - 1; ++x) {
            if (x < 1 || x > 63 || y < 1 || y > 63) continue;
            blob_mask[gen_cell(x, y)] = 1;
            ++seeds;
        }
    }
    if (seeds == 0) return;
    // Grows until it has added more than w x h / 2.5 cells; a shape that
    // can't grow so far (the grid's edge) stops after 64 draws a cell.
    const long long most_draws = 64LL * w * h;
    int added = 0;
    // The test is w x h / 2.5 in whole numbers. An 8 x 8 blob with its full 16 seeds stops after
    // 26 added cells, 42 in total.
    for (long long draws = 0; 5LL * added <= 2LL * w * h && draws < most_draws; ++draws) {
        int x = cx - hw + fill_roll(w);
        int y = cy - hh + fill_roll(h);
        // Draws beyond the grid are pulled onto the border cells, so growth can reach row 0 and
        // column 0, which the seed block leaves out.
        x = x < 0 ? 0 : x > 63 ? 63 : x;
        y = y < 0 ? 0 : y > 63 ? 63 : y;
        if (blob_mask[gen_cell(x, y)]) continue;
        int around = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx || dy) && marked(x + dx, y + dy)) ++around;
        // Three marked neighbours are what a cell has against the middle of a straight side, so
        // the outline grows ragged but without thin arms or loose cells.
        if (around < 3) continue;
        blob_mask[gen_cell(x, y)] = 1;
        ++added;
    }
}

// An x of 0 asks for a random centre, and y is then ignored. An unknown kind empties the mask, so
// a painter called afterwards changes nothing.
void place_blob(int x, int y, int size_kind) {
    int cx = x, cy = y, w = 0, h = 0;
    switch (size_kind) {
    case 1:
    case 2:
        if (x == 0) {
            cx = 16 + fill_roll(32);
            cy = 16 + fill_roll(32);
        }
        if (size_kind == 1) {
            w = 64 - fill_roll(16);
            h = 64 - fill_roll(16);
        } else {
            w = 32 - fill_roll(8);
            h = 32 - fill_roll(8);
        }
        break;
    case 4: {
        // The rolls are kept because the size and the centre's range both need them. With rw = 7,
        // w is 15 and cx runs from 7 to 55, which keeps the box on the grid.
        const int rw = fill_roll(8);
        const int rh = fill_roll(8);
        w = 8 + rw;
        h = 8 + rh;
        if (x == 0) {
            cx = fill_roll(56 - rw) + w / 2;
            cy = fill_roll(56 - rh) + h / 2;
        }
        break;
    }
    case 8:
        if (x == 0) {
            cx = 4 + fill_roll(56);
            cy = 4 + fill_roll(56);
        }
        w = h = 8;
        break;
    default:
        clear_mask();
        return;
    }
    make_blob(cx, cy, w, h);
}

// Needs a size below 64, so that the corner rolls have a range. A size below 1 leaves an empty
// mask.
void make_pond(int size) {
    clear_mask();
    if (size < 1) return;
    const int bx = fill_roll(64 - size);
    const int by = fill_roll(64 - size);
    const int cx = bx + size / 2, cy = by + size / 2, q = size / 4;
    for (int y = cy - q; y < cy + q; ++y)
        for (int x = cx - q; x < cx + q; ++x)
            if (on_gen_grid(x, y)) blob_mask[gen_cell(x, y)] = 1;
    // A pond too small for a seed square grows from its middle cell.
    if (on_gen_grid(cx, cy)) blob_mask[gen_cell(cx, cy)] = 1;
    // Makes size x size draws, and a cell joins only beside a marked one, so the pond stays in one
    // piece. The draws cover rows by + 1 to by + size: a pond of size 1 ends as two cells, its
    // middle and the one below.
    for (int i = 0; i < size * size; ++i) {
        const int x = bx + fill_roll(size);
        const int y = by + fill_roll(size) + 1;
        if (!on_gen_grid(x, y)) continue;
        if (marked(x - 1, y) || marked(x + 1, y) || marked(x, y - 1) || marked(x, y + 1))
            blob_mask[gen_cell(x, y)] = 1;
    }
}

// Replaces the surface bits alone, so a ground type set earlier survives. A limit of 255 lets
// every height pass.
void blob_set_cover_kind(int kind, int height_limit) {
    for (int i = 0; i < 64 * 64; ++i) {
        if (!blob_mask[i] || zoom_work.height[i] > height_limit) continue;
        zoom_work.cover[i] = uint8_t((zoom_work.cover[i] & ~COVER_SURFACE_MASK) | (kind & COVER_SURFACE_MASK));
    }
}

void blob_raise() {
    // height_value holds the result at 255; a plain byte would wrap round to 0.
    for (int i = 0; i < 64 * 64; ++i)
        if (blob_mask[i]) zoom_work.height[i] = height_value(zoom_work.height[i] + 1);
}

void blob_set_ground_type(int type) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (blob_mask[gen_cell(x, y)]) set_gen_ground_type(x, y, type);
}

// Each blob is painted at once, because the next place_blob wipes the mask. One round makes five
// blobs in all, the large one included.
void cover_pattern(int cover_kind, int rounds) {
    place_blob(32, 32, 1);
    blob_set_cover_kind(cover_kind, 255);
    for (int round = 0; round < rounds; ++round) {
        {  // by the west edge
            const int x = fill_roll(8);
            const int y = fill_roll(64);
            place_blob(x, y, 4);
            blob_set_cover_kind(cover_kind, 255);
        }
        {  // by the east edge
            // Gives 57 to 64. The last is one past the grid, and make_blob moves it in: with w = 8
            // the centre becomes 64 - 3 = 61.
            const int x = 64 - fill_roll(8);
            const int y = fill_roll(64);
            place_blob(x, y, 4);
            blob_set_cover_kind(cover_kind, 255);
        }
        {  // by the north edge
            const int x = fill_roll(64);
            const int y = fill_roll(8);
            place_blob(x, y, 4);
            blob_set_cover_kind(cover_kind, 255);
        }
        {  // in the south-west corner
            const int x = fill_roll(8);
            const int y = 64 - fill_roll(8);
            place_blob(x, y, 4);
            blob_set_cover_kind(cover_kind, 255);
        }
    }
}

// The number of tries varies around 409 x percent / 100: 50 percent gives about 205, 2 percent
// about 8.
void scatter_by_chance(int code, int percent) {
    for (int i = 0; i < 409; ++i)
        if (fill_roll(100) < percent) scatter_terrain(code);
}

// ------------------------------------------------------------ fillers

void fill_lichen_pine() {
    cover_pattern(SURFACE_LICHEN, 1);
    scatter_by_chance(T_PINE, 50);
    scatter_by_chance(T_YOUNG_PINE, 70);
    scatter_by_chance(T_YOUNG_SPRUCE, 5);
}

void fill_hill() { scatter(fill_roll(10), T_BIRCH); }

void fill_thicket() {
    scatter(409, T_ALDER);
    scatter(81, T_BIRCH);
    scatter(409, T_ROWAN);
    scatter(204, T_BUSHES);
}

void fill_grove_mix() {
    scatter(204, T_ALDER);
    scatter(204, T_BIRCH);
    scatter(204, T_ROWAN);
    scatter(204, T_BUSHES);
}

void fill_spruce_mire() {
    cover_pattern(SURFACE_MOSS, 1);
    scatter(682, T_YOUNG_SPRUCE);
    scatter(1024, T_SPRUCE);
    // Two rolls in three choose birch, so about 91 of the 136 tries are birch and 45 alder.
    for (int i = 0; i < 136; ++i) scatter_terrain(fill_roll(3) != 0 ? T_BIRCH : T_ALDER);
}

void fill_heath() {
    scatter(163, T_YOUNG_PINE);
    scatter(1024, T_PINE);
    static const uint8_t mixed[3] = {T_BIRCH, T_YOUNG_SPRUCE, T_SPRUCE};
    for (int i = 0; i < 81; ++i) scatter_terrain(mixed[fill_roll(3)]);
}

void fill_rock_ground() {
    place_blob(32, 32, 1);
    // Moss reaches up to height 34 and rock starts at 34, so a blob cell of that height gets both;
    // they use different bits of the cover.
    blob_set_cover_kind(SURFACE_MOSS, 34);
    // High ground is bare rock, in the blob or not.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (gen_height(x, y) > 33) set_gen_ground_type(x, y, GROUND_BASE_ROCK);
}

// Each of the three large blobs raises its cells by one band, so a cell inside all of them rises
// by three. The crags come last to replace the rock ground type, and they raise nothing.
void fill_cliff() {
    make_blob(32, 32, 32, 32);
    blob_set_ground_type(GROUND_BASE_ROCK);
    blob_raise();
    for (int side = 0; side < 2; ++side) {
        // A wide rock to the west, then one to the east.
        const int x = side * 32 + fill_roll(32);
        const int y = fill_roll(64);
        const int w = 32 + fill_roll(32);
        const int h = 32 + fill_roll(32);
        make_blob(x, y, w, h);
        blob_set_ground_type(GROUND_BASE_ROCK);
        blob_raise();
    }
    for (int i = 0; i < 3; ++i) {
        const int x = fill_roll(64);
        const int y = fill_roll(64);
        make_blob(x, y, 12, 12);
        blob_set_ground_type(GROUND_CRAG);
    }
}

void fill_open_mire() {
    cover_pattern(SURFACE_MOSS, 8);
    for (int i = 0; i < 20; ++i) {
        // The zero x makes place_blob choose a new centre for each of the 20 pools.
        place_blob(0, 0, 8);
        blob_to_terrain(T_SHALLOW_WATER);
    }
    // Makes 10 to 19 ponds of size 5 to 9. The water follows the moss because blob_to_terrain
    // clears the cover; moss painted later would lie on the water cells.
    const int ponds = 10 + fill_roll(10);
    for (int i = 0; i < ponds; ++i) {
        make_pond(5 + fill_roll(5));
        blob_to_terrain(T_SHALLOW_WATER);
    }
    scatter_by_chance(T_YOUNG_SPRUCE, 2);
}

void fill_pine_mire() {
    cover_pattern(SURFACE_MOSS, 4);
    const int ponds = 4 + fill_roll(4);
    for (int i = 0; i < ponds; ++i) {
        // Sizes run from 1 to 6; below 4 there is no seed square, and the pond grows from its
        // middle cell.
        make_pond(1 + fill_roll(6));
        blob_to_terrain(T_SHALLOW_WATER);
    }
    scatter_by_chance(T_YOUNG_PINE, 8);
    scatter_by_chance(T_PINE, 1);
    scatter_by_chance(T_YOUNG_SPRUCE, 2);
}

void dig_cave() {
    const int chambers = 2 + fill_roll(8);
    for (int i = 0; i < chambers; ++i) {
        // The first chamber has a fixed place, so its fourth row falls on row 30 and the tunnel's
        // start at x = 48 lies in its floor or wall, whichever shape is rolled.
        int x = 44, y = 27;
        if (i > 0) {
            x = 39 + fill_roll(10);
            y = 22 + fill_roll(10);
        }
        stamp_chamber(x, y, fill_roll(4));
    }
    // The tunnel out runs east along row 30 to the first open ground; its
    // last cell is the way out. A row without open ground ends at the
    // map's edge.
    int x = 48;
    for (; x < 64; ++x) {
        const int code = gen_terrain(x, 30);
        if (code == T_GROUND || code == T_HILL) break;
        if (code == T_HIGH_CLIFF) gen_terrain(x, 30) = T_CAVE_FLOOR;
    }
    // The loop leaves x on the open cell, or at 64 when it found none, so x - 1 is the last tunnel
    // cell or column 63.
    gen_terrain(x - 1, 30) = T_SURFACE;
    // Comes after the digging, since the contents are meant for the finished floor.
    place_cave_contents();
}

void place_cave_contents() {
    const int roll = fill_roll(15);
    // Rolls 0 to 4 of 15 give a dweller, one cave in three, and the roll itself picks it. Such a
    // cave gets no objects from here.
    if (roll <= 4) {
        static const int dwellers[5] = {608, 605, 601, 550, 500};
        zoom_add_data_on_floor(4, dwellers[roll]);
        return;
    }
    const int items = fill_roll(10);
    // A roll of 0, 1 or 2 places up to one, two or three objects; the other seven rolls in ten
    // leave the cave empty. An id of 0 uses up its try.
    if (items > 2) return;
    for (int i = 0; i <= items; ++i) {
        const int id = obj_template_by_name("*RANDOM*", 0);
        if (id != 0) zoom_add_data_on_floor(1, id);
    }
}

void zoom_make_cultivated_field(int wx, int wy, int flag) {
    const int culture = generation_culture(wx, wy);
    if (!(flag & FIELD_SOW_ONLY)) {
        if (flag & FIELD_TENDED) {
            // Turning old soil back first keeps the share of soil from growing each time a tended
            // field is made anew.
            for (uint8_t& code : zoom_work.terrain)
                if (code == T_PREPARED_SOIL) code = T_GROUND;
        }
        // Draws may repeat or hit other terrain, so fewer than 682 cells can turn to soil.
        for (int i = 0; i < 682; ++i) {
            const int x = fill_roll(64);
            const int y = fill_roll(64);
            if (gen_terrain(x, y) == T_GROUND) gen_terrain(x, y) = T_PREPARED_SOIL;
        }
        if (!(flag & FIELD_TENDED)) {
            for (int i = 0; i < 53; ++i) {
                const int x = fill_roll(64);
                const int y = fill_roll(64);
                // Rocks replace whatever terrain the draw hits, fresh soil included.
                gen_terrain(x, y) = T_BIG_ROCK;
            }
        }
    }
    if (flag & FIELD_SOIL_ONLY) return;
    for (int t = 0; t < ITEM_TYPE_COUNT; ++t) {
        if (ItemTypes[t].item_class != ITEM_PLANT) continue;
        char name[sizeof ItemTypes[t].name + 1];
        copy_field(name, sizeof name, ItemTypes[t].name, sizeof ItemTypes[t].name);
        // Must run before the CULTIVATED tag is read from asciidata. Each plant whose tag mentions
        // the culture is sown, so one field can hold several crops.
        hae_asciidata(name);
        char cultivated[TAG_TEXT_BYTES];
        copy_text(cultivated, tag_value(asciidata, "CULTIVATED", ""));
        if (cultivated[0] && text_mentions_culture(cultivated, culture)) setplant(T_PREPARED_SOIL, 50, t);
    }
}

MapPoint find_cave_floor() {
    // Random draws can miss a small cave: a single floor cell is missed by all 1000 about 78 times
    // in 100, hence the full scan below.
    for (int i = 0; i < 1000; ++i) {
        const int x = fill_roll(64);
        const int y = fill_roll(64);
        if (gen_terrain(x, y) == T_CAVE_FLOOR) return MapPoint{x, y};
    }
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (gen_terrain(x, y) == T_CAVE_FLOOR) return MapPoint{x, y};
    // (0, 0) is also a real cell, so a caller that must know whether floor was found has to check
    // the terrain there.
    return MapPoint{0, 0};
}

// ------------------------------------------------------------ dispatch

int fill_world_code(int wx, int wy) {
    // Set before a filler runs, and also for a code that has none and returns 0.
    filler_world_x = wx;
    filler_world_y = wy;
    switch (generation_world_code(wx, wy)) {
    case 3: fill_lichen_pine(); return 1;
    case 60:
        fill_rock_ground();
        dig_cave();
        return 1;
    case 91: fill_hill(); return 1;
    case 93:
        fill_cliff();
        fill_heath();
        return 1;
    case 94: fill_rock_ground(); return 1;
    case 228: fill_thicket(); return 1;
    case 233: fill_open_mire(); return 1;
    case 235: fill_spruce_mire(); return 1;
    case 236: fill_pine_mire(); return 1;
    case 238: fill_heath(); return 1;
    case 251: zoom_make_cultivated_field(wx, wy, 0); return 1;
    default: return 0;
    }
}
