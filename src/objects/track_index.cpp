#include "objects/track_index.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "objects/map_kinds.h"
#include "objects/map_object_table.h"

namespace {

// The cells of a local map fit a small grid of list heads; cells beyond it
// (the world map's) go to a map. A list links the records of one cell
// through `next_row`.
constexpr int GRID_SIDE = 512;
constexpr int16_t NONE = -1;
constexpr uint32_t NO_CELL = 0xFFFFFFFFu;

int16_t grid_head[GRID_SIDE * GRID_SIDE];
std::unordered_map<uint32_t, int16_t> far_heads;
int16_t next_row[MAP_OBJECT_COUNT];
uint32_t row_cell[MAP_OBJECT_COUNT];
bool ready = false;

uint32_t cell_key(int x, int y) { return uint32_t(y) << 16 | uint32_t(x); }
bool in_grid(uint32_t key) { return (key & 0xFFFFu) < GRID_SIDE && (key >> 16) < GRID_SIDE; }

int16_t head_of(uint32_t key) {
    if (in_grid(key)) return grid_head[(key >> 16) * GRID_SIDE + (key & 0xFFFFu)];
    const auto it = far_heads.find(key);
    return it == far_heads.end() ? NONE : it->second;
}

void set_head(uint32_t key, int16_t row) {
    if (in_grid(key)) {
        grid_head[(key >> 16) * GRID_SIDE + (key & 0xFFFFu)] = row;
    } else if (row == NONE) {
        far_heads.erase(key);
    } else {
        far_heads[key] = row;
    }
}

void link(int i, uint32_t key) {
    next_row[i] = head_of(key);
    set_head(key, int16_t(i));
    row_cell[i] = key;
}

void unlink(int i) {
    const uint32_t key = row_cell[i];
    if (key == NO_CELL) return;
    row_cell[i] = NO_CELL;
    int16_t r = head_of(key);
    if (r == i) {
        set_head(key, next_row[i]);
        return;
    }
    while (r != NONE) {
        if (next_row[r] == i) {
            next_row[r] = next_row[i];
            return;
        }
        r = next_row[r];
    }
}

bool is_track(const MapObject& o) { return o.TYPE == MK_TRACK; }

}  // namespace

void rebuild_track_index() {
    if (ready) {
        // Only the heads of cells that hold entries are cleared: cheaper
        // than the whole grid when a trial walk restores the table.
        for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
            if (row_cell[i] != NO_CELL && in_grid(row_cell[i])) set_head(row_cell[i], NONE);
            row_cell[i] = NO_CELL;
        }
    } else {
        std::memset(grid_head, 0xFF, sizeof grid_head);
        for (uint32_t& c : row_cell) c = NO_CELL;
    }
    far_heads.clear();
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i)
        if (is_track(Data[i])) link(i, cell_key(Data[i].x, Data[i].y));
    ready = true;
}

void track_index_note(int i) {
    if (!map_index_valid(i)) return;
    if (!ready) rebuild_track_index();
    const MapObject& o = Data[i];
    const uint32_t key = is_track(o) ? cell_key(o.x, o.y) : NO_CELL;
    if (row_cell[i] == key) return;
    unlink(i);
    if (key != NO_CELL) link(i, key);
}

bool track_at(int x, int y) {
    if (!ready) rebuild_track_index();
    if (x < 0 || y < 0 || x > 0xFFFF || y > 0xFFFF) return false;
    for (int16_t r = head_of(cell_key(x, y)); r != NONE; r = next_row[r]) {
        const MapObject& o = Data[r];
        if (is_track(o) && o.x == x && o.y == y) return true;
    }
    return false;
}

bool track_index_complete() {
    if (!ready) return false;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (is_track(o) && row_cell[i] != cell_key(o.x, o.y)) return false;
    }
    return true;
}
