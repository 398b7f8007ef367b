/*
 * Keeps singly linked lists of table rows, one for each square, with next_row as the links and
 * row_cell telling which square a row is listed under. Squares of the grid have their list head in
 * an array, others in a hash map. clear must run before the first use, since it is what fills the
 * arrays.
 */
#include "objects/map_cell_lists.h"

#include <cstring>

static_assert(MAP_OBJECT_COUNT <= 0x7FFF, "rows are linked as 16-bit numbers");

int16_t MapCellLists::far_head_of(uint32_t key) const {
    const auto it = far_heads.find(key);
    return it == far_heads.end() ? int16_t(NONE) : it->second;
}

void MapCellLists::set_far_head(uint32_t key, int16_t row) {
    if (row == NONE) far_heads.erase(key);
    else far_heads[key] = row;
}

// A row linked twice is noted twice; once the notes are full, clear reads every row instead.
void MapCellLists::note_linked(int row) {
    if (linked_all) return;
    if (linked.size() < size_t(MAP_OBJECT_COUNT)) linked.push_back(int16_t(row));
    else linked_all = true;
}

void MapCellLists::clear() {
    const auto empty = [this](uint32_t& c) {
        if (c != NO_CELL && in_grid(c)) set_head(c, int16_t(NONE));
        c = NO_CELL;
    };
    if (!set_up) {
        // Bytes of 0xFF make each 16-bit head -1, which is NONE.
        std::memset(grid_head, 0xFF, sizeof grid_head);
        for (uint32_t& c : row_cell) c = NO_CELL;
        set_up = true;
    } else if (linked_all) {
        // Only the heads of squares that hold rows are cleared: far cheaper
        // than the whole grid, and a walk's index is made again each turn.
        for (uint32_t& c : row_cell) empty(c);
    } else {
        // Only the rows linked since are read.
        for (int16_t row : linked) empty(row_cell[row]);
    }
    linked.clear();
    linked_all = false;
    far_heads.clear();
}

void MapCellLists::link_first(int row, int x, int y) {
    note_linked(row);
    const uint32_t key = key_of(x, y);
    next_row[row] = head_of(key);
    set_head(key, int16_t(row));
    row_cell[row] = key;
}

void MapCellLists::link_last(int row, int x, int y) {
    note_linked(row);
    const uint32_t key = key_of(x, y);
    next_row[row] = int16_t(NONE);
    row_cell[row] = key;
    int16_t r = head_of(key);
    if (r == NONE) {
        set_head(key, int16_t(row));
        return;
    }
    while (next_row[r] != NONE) r = next_row[r];
    next_row[r] = int16_t(row);
}

// The links run one way, so the row before this one is found by walking from the head.
void MapCellLists::unlink(int row) {
    const uint32_t key = row_cell[row];
    if (key == NO_CELL) return;
    row_cell[row] = NO_CELL;
    int16_t r = head_of(key);
    if (r == row) {
        set_head(key, next_row[row]);
        return;
    }
    while (r != NONE) {
        if (next_row[r] == row) {
            next_row[r] = next_row[row];
            return;
        }
        r = next_row[r];
    }
}

