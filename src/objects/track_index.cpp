/*
 * Keeps lists of map-object rows, so that a question about one cell or one kind of record needn't
 * walk the whole table. A query that finds the lists not yet made builds them from Data; after
 * that a written row has to be reported to track_index_note, which moves its entries. The lists
 * hold row numbers only, not copies of records. Lookups by cell therefore compare a row with Data
 * before giving it out, while the plain kind lists leave that check to their caller.
 */
#include "objects/track_index.h"

#include <algorithm>
#include <vector>

#include "objects/map_cell_lists.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"

namespace {

MapCellLists cells;
// Items and the small records that lie with them, by cell.
MapCellLists ground;
// The plant marks (young trees, picked plants), by cell.
MapCellLists marks;
bool ready = false;
// The rows of each kind (a free record is of none), and for each row the
// kind it is listed under and where it stands in that list (-1 none).
std::vector<int16_t> kind_rows[256];
uint8_t row_kind[MAP_OBJECT_COUNT];
// int16_t holds both row numbers and positions, so MAP_OBJECT_COUNT can't go beyond 32768.
int16_t row_pos[MAP_OBJECT_COUNT];
// No record below this one was free when it was last looked at, and none
// has been freed below it since.
int track_free_hint = 0;

bool is_track(const MapObject& o) { return o.TYPE == MK_TRACK; }

bool is_plant_mark(const MapObject& o) { return o.TYPE == MK_PLANT_MARK; }

bool lies_on_ground(const MapObject& o) {
    switch (o.TYPE) {
    case MK_ITEM: case MK_PLANT_PATCH: case MK_TRACK: case MK_DORMANT_PLANT: case MK_OCCUPIER_66:
    case MK_FIRE_SITE: case MK_BLOOD: case MK_CARCASS:
        return true;
    default:
        return false;
    }
}

bool listed_by_kind(const MapObject& o) { return map_record_used(o); }

void list_row(int i) {
    std::vector<int16_t>& rows = kind_rows[Data[i].TYPE];
    row_kind[i] = Data[i].TYPE;
    row_pos[i] = int16_t(rows.size());
    rows.push_back(int16_t(i));
}

// Uses the kind noted in row_kind, as Data may already hold the new one. The last row fills the
// gap: taking 4 out of 4, 9, 7 leaves 7, 9. Setting row_pos[i] to -1 must come last, because i may
// itself be the last row.
void unlist_row(int i) {
    std::vector<int16_t>& rows = kind_rows[row_kind[i]];
    const int at = row_pos[i];
    const int16_t last = rows.back();
    rows[size_t(at)] = last;
    row_pos[last] = int16_t(at);
    rows.pop_back();
    row_pos[i] = -1;
}

}  // namespace

void rebuild_track_index() {
    ++map_table_counts::tables_replaced;
    cells.clear();
    ground.clear();
    marks.clear();
    for (std::vector<int16_t>& rows : kind_rows) rows.clear();
    // Rows go to the front of their cell, so after a rebuild the highest row on a square is met
    // first.
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        row_pos[i] = -1;
        if (listed_by_kind(Data[i])) list_row(i);
        if (lies_on_ground(Data[i])) ground.link_first(i, Data[i].x, Data[i].y);
        if (is_plant_mark(Data[i])) marks.link_first(i, Data[i].x, Data[i].y);
        if (!is_track(Data[i])) continue;
        cells.link_first(i, Data[i].x, Data[i].y);
    }
    track_free_hint = 0;
    ready = true;
}

// Must run after Data[i] is written, since the new entries are read from there.
void track_index_note(int i) {
    if (!map_index_valid(i)) return;
    if (!ready) rebuild_track_index();
    const MapObject& o = Data[i];
    if (!map_record_used(o) && i < track_free_hint) track_free_hint = i;
    const bool track = is_track(o);
    const bool by_kind = listed_by_kind(o);
    // A changed kind leaves its old list here, and the next line then lists it anew.
    if (row_pos[i] >= 0 && (!by_kind || row_kind[i] != o.TYPE)) unlist_row(i);
    if (by_kind && row_pos[i] < 0) list_row(i);
    const bool lies = lies_on_ground(o);
    // An entry already on the right cell is left where it is. Otherwise unlink is called even when
    // the row was in no list, so it has to accept that.
    if (!(lies ? ground.lists(i, o.x, o.y) : !ground.listed(i))) {
        ground.unlink(i);
        if (lies) ground.link_first(i, o.x, o.y);
    }
    const bool mark = is_plant_mark(o);
    if (!(mark ? marks.lists(i, o.x, o.y) : !marks.listed(i))) {
        marks.unlink(i);
        if (mark) marks.link_first(i, o.x, o.y);
    }
    if (track ? cells.lists(i, o.x, o.y) : !cells.listed(i)) return;
    cells.unlink(i);
    if (track) cells.link_first(i, o.x, o.y);
}

int plant_mark_row_at(int x, int y, uint8_t bits) {
    if (!ready) rebuild_track_index();
    if (x < 0 || y < 0 || x > 0xFFFF || y > 0xFFFF) return -1;
    for (int r = marks.first(x, y); r != MapCellLists::NONE; r = marks.next(r)) {
        const MapObject& o = Data[r];
        if (is_plant_mark(o) && o.x == x && o.y == y && (bits == 0 || (o.subkind & bits))) return r;
    }
    return -1;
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

int track_rows_listed() { return kind_rows_listed(MK_TRACK); }

int track_listed_row(int k) { return kind_listed_row(MK_TRACK, k); }

int spirit_rows_listed() { return kind_rows_listed(MK_SPIRIT); }

int spirit_listed_row(int k) { return kind_listed_row(MK_SPIRIT, k); }

int kind_rows_listed(uint8_t kind) {
    if (!ready) rebuild_track_index();
    return int(kind_rows[kind].size());
}

// Doesn't build the lists itself: ask for the count first, as an index still unmade gives -1.
int kind_listed_row(uint8_t kind, int k) {
    const std::vector<int16_t>& rows = kind_rows[kind];
    return k >= 0 && k < int(rows.size()) ? rows[size_t(k)] : -1;
}

void kind_rows_in_order(uint8_t kind, std::vector<int>& out) {
    out.clear();
    const int n = kind_rows_listed(kind);
    for (int k = 0; k < n; ++k) {
        const int row = kind_listed_row(kind, k);
        if (Data[row].TYPE == kind) out.push_back(row);
    }
    // Needed because unlist_row shuffles the rows.
    std::sort(out.begin(), out.end());
}

// The hint moves past used rows and stays there: from 5, with 5 and 6 used and 7 free, a limit of
// 10 gives 7 and a limit of 6 gives -1. The row isn't reserved; it is given again until its record
// is in use.
int free_row_below(int limit) {
    if (!ready) rebuild_track_index();
    if (limit > MAP_OBJECT_COUNT) limit = MAP_OBJECT_COUNT;
    while (track_free_hint < limit && map_record_used(Data[track_free_hint])) ++track_free_hint;
    return track_free_hint < limit ? track_free_hint : -1;
}
