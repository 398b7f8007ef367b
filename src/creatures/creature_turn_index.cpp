#include "creatures/creature_turn_index.h"

#include <algorithm>
#include <cstdint>

#include "objects/map_cell_lists.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"

namespace {

std::vector<int> rows;
std::vector<int> items;
bool built = false;
bool items_built = false;
int last_row = -1;
// The placements of the indexed kinds the index was built at.
uint32_t built_placements = 0;
uint32_t built_item_placements = 0;
// The walk the index and the item rows were built in.
uint32_t built_walk = 0;
uint32_t items_walk = 0;

// The rows of one cell are a list in the order they joined it (the table's
// order when the index was built, then as creatures stepped in).
MapCellLists cells;

// The creatures again, by blocks of 16 x 16 squares, for the questions
// that reach further than one square (who is within the alarm's reach).
// Creatures beyond the grid are kept in `far_creatures`, asked always.
constexpr int BLOCK_GRID = 512;  // the squares of a local map, and more
constexpr int BLOCK_SHIFT = 4;
constexpr int BLOCK_SIDE = BLOCK_GRID >> BLOCK_SHIFT;
std::vector<int> block_rows[BLOCK_SIDE * BLOCK_SIDE];
std::vector<int> far_creatures;
std::vector<int> filled_blocks;  // the blocks holding rows
int row_block[MAP_OBJECT_COUNT];

int block_of(int x, int y) {
    if (x < 0 || y < 0 || x >= BLOCK_GRID || y >= BLOCK_GRID) return -1;
    return (y >> BLOCK_SHIFT) * BLOCK_SIDE + (x >> BLOCK_SHIFT);
}

std::vector<int>& block_list(int block) { return block < 0 ? far_creatures : block_rows[block]; }

// A block's rows stay in the table's order, so that the blocks near a
// square merge into that order without sorting.
void block_add(int row, int block) {
    std::vector<int>& v = block_list(block);
    if (v.empty() && block >= 0) filled_blocks.push_back(block);
    v.insert(std::lower_bound(v.begin(), v.end(), row), row);
    row_block[row] = block;
}

void block_remove(int row) {
    std::vector<int>& v = block_list(row_block[row]);
    const auto it = std::find(v.begin(), v.end(), row);
    if (it != v.end()) v.erase(it);
}

void clear_blocks() {
    for (int b : filled_blocks) block_rows[b].clear();
    filled_blocks.clear();
    far_creatures.clear();
}

bool indexed_kind(uint8_t kind) { return kind == MK_CREATURE || kind == MK_FIRE || kind == MK_TRAP; }

uint32_t indexed_placements() {
    return map_records_placed(MK_CREATURE) + map_records_placed(MK_FIRE) + map_records_placed(MK_TRAP);
}

void build() {
    rows.clear();
    cells.clear();
    clear_blocks();
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE == MK_UNUSED) break;
        if (!indexed_kind(o.TYPE)) continue;
        if (o.TYPE == MK_CREATURE) {
            rows.push_back(i);
            block_add(i, block_of(o.x, o.y));
        }
        cells.link_last(i, o.x, o.y);
    }
    built_placements = indexed_placements();
    built_walk = map_object_walk_number();
    built = true;
}

void build_items() {
    items.clear();
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const uint8_t kind = Data[i].TYPE;
        if (kind == MK_UNUSED) break;
        if (kind == MK_ITEM) items.push_back(i);
    }
    built_item_placements = map_records_placed(MK_ITEM);
    items_walk = map_object_walk_number();
    items_built = true;
}

bool in_walk() { return map_object_walk_running(); }

// The index fit to answer: built in this walk, with nothing placed since
// that it would miss. Outside a walk it is made anew for each lookup.
void make_ready() {
    if (!in_walk()) {
        build();
        built = false;
    } else if (!built || built_walk != map_object_walk_number() || built_placements != indexed_placements()) {
        build();
    }
}

void make_items_ready() {
    if (!in_walk()) {
        build_items();
        items_built = false;
    } else if (!items_built || items_walk != map_object_walk_number() ||
               built_item_placements != map_records_placed(MK_ITEM)) {
        build_items();
    }
}

}  // namespace

void turn_index_note_act(int map_index) {
    if (!in_walk() || map_index <= last_row || !built) built = items_built = false;
    if (built && Data[map_index].TYPE == MK_CREATURE && !cells.listed(map_index))
        built = false;  // a creature the index never saw
    last_row = map_index;
}

const std::vector<int>& creature_rows() {
    make_ready();
    return rows;
}

const std::vector<int>& item_rows() {
    make_items_ready();
    return items;
}

int rows_at_cell(int x, int y, int* out, int cap) {
    int n = 0;
    if (in_walk()) {
        make_ready();
        for (int r = cells.first(x, y); r != MapCellLists::NONE; r = cells.next(r)) {
            const MapObject& o = Data[r];
            if (n < cap && indexed_kind(o.TYPE) && o.x == x && o.y == y) out[n++] = r;
        }
        return n;
    }
    for (int i = 0; i < MAP_OBJECT_COUNT && n < cap; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE == MK_UNUSED) break;
        if (indexed_kind(o.TYPE) && o.x == x && o.y == y) out[n++] = i;
    }
    return n;
}

bool trap_at(int x, int y) {
    if (!in_walk() || x == 0) return find_map_object(MK_TRAP, x, y) >= 0;
    make_ready();
    for (int r = cells.first(x, y); r != MapCellLists::NONE; r = cells.next(r)) {
        const MapObject& o = Data[r];
        if (o.TYPE == MK_TRAP && o.x == x && o.y == y) return true;
    }
    return false;
}

const std::vector<int>& creature_rows_near(int x, int y, int reach, std::vector<int>& out) {
    if (!in_walk()) return creature_rows();
    make_ready();
    out.clear();
    const int b0x = std::max(0, x - reach) >> BLOCK_SHIFT, b1x = std::min(BLOCK_GRID - 1, x + reach) >> BLOCK_SHIFT;
    const int b0y = std::max(0, y - reach) >> BLOCK_SHIFT, b1y = std::min(BLOCK_GRID - 1, y + reach) >> BLOCK_SHIFT;
    if (x + reach >= 0 && y + reach >= 0 && x - reach < BLOCK_GRID && y - reach < BLOCK_GRID)
        for (int by = b0y; by <= b1y; ++by)
            for (int bx = b0x; bx <= b1x; ++bx) {
                const std::vector<int>& v = block_rows[by * BLOCK_SIDE + bx];
                const auto mid = out.insert(out.end(), v.begin(), v.end());
                std::inplace_merge(out.begin(), mid, out.end());
            }
    const auto mid = out.insert(out.end(), far_creatures.begin(), far_creatures.end());
    std::inplace_merge(out.begin(), mid, out.end());
    return out;
}

void turn_index_moved(int row, int, int, int x, int y) {
    if (!built || !in_walk()) return;
    cells.unlink(row);
    cells.link_last(row, x, y);
    if (Data[row].TYPE != MK_CREATURE) return;
    const int block = block_of(x, y);
    if (block == row_block[row]) return;
    block_remove(row);
    block_add(row, block);
}

void reset_turn_index() {
    rows.clear();
    items.clear();
    cells.clear();
    clear_blocks();
    built = items_built = false;
    last_row = -1;
}
