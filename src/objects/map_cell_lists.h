// Rows of the map-object table listed by the square they stand on: one
// list per square, linked through the rows themselves, so that a question
// about one square never walks the table. The squares of a local map fit a
// grid of list heads; squares beyond it (the world map's) go to a map.
//
// The lists hold what their owner put in them: every row found must still
// be checked against the table before it is trusted.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "objects/map_object_table.h"

struct MapCellLists {
    static constexpr int NONE = -1;

    // Every list emptied (the first time, the whole grid is set up).
    void clear();
    // Row joins the list of (x, y): at its head, or at its end (the lists
    // then keep the order the rows joined in). A row stands in one list at
    // a time: the caller unlinks it first.
    void link_first(int row, int x, int y);
    void link_last(int row, int x, int y);
    // Row leaves the list it stands in, if any.
    void unlink(int row);
    // The first row listed at (x, y), and the one after a row; NONE ends.
    int first(int x, int y) const {
        const uint32_t key = key_of(x, y);
        return head_of(key);
    }
    int next(int row) const { return next_row[row]; }
    // Whether row stands in the list of (x, y); in any list.
    bool lists(int row, int x, int y) const { return row_cell[row] == key_of(x, y); }
    bool listed(int row) const { return row_cell[row] != NO_CELL; }

private:
    static constexpr int GRID_SIDE = 512;
    static constexpr uint32_t NO_CELL = 0xFFFFFFFFu;

    static uint32_t key_of(int x, int y) { return uint32_t(y & 0xFFFF) << 16 | uint32_t(x & 0xFFFF); }
    static bool in_grid(uint32_t key) { return (key & 0xFFFFu) < GRID_SIDE && (key >> 16) < GRID_SIDE; }
    // A square of the grid is read and written in place; the far map's
    // squares, few and rare, out of line.
    int16_t head_of(uint32_t key) const {
        return in_grid(key) ? grid_head[(key >> 16) * GRID_SIDE + (key & 0xFFFFu)] : far_head_of(key);
    }
    void set_head(uint32_t key, int16_t row) {
        if (in_grid(key)) grid_head[(key >> 16) * GRID_SIDE + (key & 0xFFFFu)] = row;
        else set_far_head(key, row);
    }
    int16_t far_head_of(uint32_t key) const;
    void set_far_head(uint32_t key, int16_t row);

    // The rows linked since the lists were last emptied, that emptying them
    // need not read every row (past the table's size every row is read).
    void note_linked(int row);

    int16_t grid_head[GRID_SIDE * GRID_SIDE];
    std::unordered_map<uint32_t, int16_t> far_heads;
    int16_t next_row[MAP_OBJECT_COUNT];
    uint32_t row_cell[MAP_OBJECT_COUNT];
    std::vector<int16_t> linked;
    bool linked_all = false;
    bool set_up = false;
};
