#include "objects/track_index.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "objects/map_cell_lists.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"

namespace {

MapCellLists cells;
// Items and the small records that lie with them, by cell.
MapCellLists ground;
bool ready = false;
// The rows of one kind, in no order, and where each stands in that list
// (-1 none): removal swaps the last row in.
struct KindRows {
    std::vector<int16_t> rows;
    int16_t pos[MAP_OBJECT_COUNT];

    void clear() {
        rows.clear();
        std::fill(std::begin(pos), std::end(pos), int16_t(-1));
    }
    void list(int i) {
        pos[i] = int16_t(rows.size());
        rows.push_back(int16_t(i));
    }
    void unlist(int i) {
        const int at = pos[i];
        const int16_t last = rows.back();
        rows[size_t(at)] = last;
        pos[last] = int16_t(at);
        rows.pop_back();
        pos[i] = -1;
    }
    // Row i follows whether it holds the kind now.
    void follow(int i, bool holds) {
        if (holds == (pos[i] >= 0)) return;
        if (holds) list(i);
        else unlist(i);
    }
    int row(int k) const { return k >= 0 && k < int(rows.size()) ? rows[size_t(k)] : -1; }
};
// Every track row, and every spirit entry's row.
KindRows track_rows;
KindRows spirit_rows;
// No record below this one was free when it was last looked at, and none
// has been freed below it since.
int free_hint = 0;

bool is_track(const MapObject& o) { return o.TYPE == MK_TRACK; }

bool lies_on_ground(const MapObject& o) {
    switch (o.TYPE) {
    case MK_ITEM: case MK_PLANT_PATCH: case MK_TRACK: case MK_DORMANT_PLANT: case MK_OCCUPIER_66:
    case MK_FIRE_SITE: case MK_BLOOD: case MK_CARCASS:
        return true;
    default:
        return false;
    }
}

}  // namespace

void rebuild_track_index() {
    cells.clear();
    ground.clear();
    track_rows.clear();
    spirit_rows.clear();
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        if (lies_on_ground(Data[i])) ground.link_first(i, Data[i].x, Data[i].y);
        if (Data[i].TYPE == MK_SPIRIT) spirit_rows.list(i);
        if (!is_track(Data[i])) continue;
        cells.link_first(i, Data[i].x, Data[i].y);
        track_rows.list(i);
    }
    free_hint = 0;
    ready = true;
}

void track_index_note(int i) {
    if (!map_index_valid(i)) return;
    if (!ready) rebuild_track_index();
    const MapObject& o = Data[i];
    if (!map_record_used(o) && i < free_hint) free_hint = i;
    const bool track = is_track(o);
    track_rows.follow(i, track);
    spirit_rows.follow(i, o.TYPE == MK_SPIRIT);
    const bool lies = lies_on_ground(o);
    if (!(lies ? ground.lists(i, o.x, o.y) : !ground.listed(i))) {
        ground.unlink(i);
        if (lies) ground.link_first(i, o.x, o.y);
    }
    if (track ? cells.lists(i, o.x, o.y) : !cells.listed(i)) return;
    cells.unlink(i);
    if (track) cells.link_first(i, o.x, o.y);
}

int ground_rows_at(int x, int y, int* out, int cap) {
    if (!ready) rebuild_track_index();
    if (x < 0 || y < 0 || x > 0xFFFF || y > 0xFFFF) return 0;
    int n = 0;
    for (int r = ground.first(x, y); r != MapCellLists::NONE && n < cap; r = ground.next(r)) {
        const MapObject& o = Data[r];
        if (lies_on_ground(o) && o.x == x && o.y == y) out[n++] = r;
    }
    return n;
}

int track_row_at(int x, int y) {
    if (!ready) rebuild_track_index();
    if (x < 0 || y < 0 || x > 0xFFFF || y > 0xFFFF) return -1;
    for (int r = cells.first(x, y); r != MapCellLists::NONE; r = cells.next(r)) {
        const MapObject& o = Data[r];
        if (is_track(o) && o.x == x && o.y == y) return r;
    }
    return -1;
}

bool track_at(int x, int y) { return track_row_at(x, y) >= 0; }

int track_rows_listed() {
    if (!ready) rebuild_track_index();
    return int(track_rows.rows.size());
}

int track_listed_row(int k) { return track_rows.row(k); }

int spirit_rows_listed() {
    if (!ready) rebuild_track_index();
    return int(spirit_rows.rows.size());
}

int spirit_listed_row(int k) { return spirit_rows.row(k); }

int free_row_below(int limit) {
    if (!ready) rebuild_track_index();
    if (limit > MAP_OBJECT_COUNT) limit = MAP_OBJECT_COUNT;
    while (free_hint < limit && map_record_used(Data[free_hint])) ++free_hint;
    return free_hint < limit ? free_hint : -1;
}
