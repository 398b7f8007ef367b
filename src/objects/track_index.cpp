#include "objects/track_index.h"

#include "objects/map_cell_lists.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"

namespace {

MapCellLists cells;
bool ready = false;

bool is_track(const MapObject& o) { return o.TYPE == MK_TRACK; }

}  // namespace

void rebuild_track_index() {
    cells.clear();
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i)
        if (is_track(Data[i])) cells.link_first(i, Data[i].x, Data[i].y);
    ready = true;
}

void track_index_note(int i) {
    if (!map_index_valid(i)) return;
    if (!ready) rebuild_track_index();
    const MapObject& o = Data[i];
    if (is_track(o) ? cells.lists(i, o.x, o.y) : !cells.listed(i)) return;
    cells.unlink(i);
    if (is_track(o)) cells.link_first(i, o.x, o.y);
}

bool track_at(int x, int y) {
    if (!ready) rebuild_track_index();
    if (x < 0 || y < 0 || x > 0xFFFF || y > 0xFFFF) return false;
    for (int r = cells.first(x, y); r != MapCellLists::NONE; r = cells.next(r)) {
        const MapObject& o = Data[r];
        if (is_track(o) && o.x == x && o.y == y) return true;
    }
    return false;
}

