#include "stored_cell.h"

#include <cstring>

#include "maps/local_store.h"
#include "objects/map_object_table.h"

PlayerCell player_cell(const PlayerRecord& saved, const std::vector<uint8_t>& index) {
    PlayerCell c;
    const int bx = map_block_of(saved.x), by = map_block_of(saved.y);
    const int wx = saved.zoom_origin_x + bx, wy = saved.zoom_origin_y + by;
    for (size_t n = 1; (n + 1) * sizeof(ZoomIndexEntry) <= index.size(); ++n) {
        ZoomIndexEntry e;
        std::memcpy(&e, &index[n * sizeof e], sizeof e);
        if (e.world_x == wx && e.world_y == wy) c.slot = int(n);
    }
    c.lx = saved.x - (MAP_BLOCK_FIRST + (bx + 2) * MAP_BLOCK_SIDE);
    c.ly = saved.y - (MAP_BLOCK_FIRST + (by + 2) * MAP_BLOCK_SIDE);
    return c;
}
