// Where the tracks of the current map lie, by cell, so that a creature
// choosing its step asks a cell and never walks the map-object table; where
// the items and small records lie, so that a fire asks its own square;
// where the plant marks lie, so that a step asks whether a young tree stands
// on a square without walking them all; and the list of the rows of each
// kind, so that laying, fading and purging tracks walk the tracks only, a
// spirit's mood is found among the spirit entries, the passes over the traps
// walk the traps and a find of one kind on one square walks that kind.
//
// The table's own writers (placing, freeing, clearing, splitting, purging
// and packing records) keep the index as they go, so a track left or
// purged in the middle of the per-turn walk is seen at once. Code that
// writes the whole table at one go (a map loaded or made, a table restored
// from a copy) rebuilds it. Every record found is checked against the
// table before it counts, so a record that stopped being a track without
// telling the index is never taken for one.
#pragma once

#include <cstdint>
#include <vector>

// Whether a track (kind 10) lies on (x, y).
bool track_at(int x, int y);
// The row of a track on (x, y) (the one listed last), -1 when none.
int track_row_at(int x, int y);
// The rows the index lists as tracks, in no order: every one is checked
// against the table by the caller. track_rows_listed() is their count.
int track_rows_listed();
int track_listed_row(int k);
// The rows the index lists as spirit entries (kind 118), in the same way,
// so that a spirit's mood is found without walking the table.
int spirit_rows_listed();
int spirit_listed_row(int k);
// The same for the rows of any kind of record (none for the free kinds 0
// and 33).
int kind_rows_listed(uint8_t kind);
int kind_listed_row(uint8_t kind, int k);
// The rows of the kind that hold it now, in the table's order, into out.
void kind_rows_in_order(uint8_t kind, std::vector<int>& out);
// The lowest free record of the table below `limit`, -1 when none: the
// index follows the records freed through the table's writers, so this
// never walks the used part of the table again and again.
int free_row_below(int limit);
// A plant mark (kind 64) on (x, y) with any of `bits` in its subkind (with
// 0, any plant mark there): its row, -1 when none.
int plant_mark_row_at(int x, int y, uint8_t bits);
// The rows of the items (kind 1) and of the small records lying with them
// (plant patches and marks 9, 65, 66, tracks 10, fire sites 98, blood 99)
// and of the dead creatures (52) on (x, y), at most cap, into out: their
// number. Every row is checked against the table; an item or a dead body
// moved by hand is told with track_index_note.
int ground_rows_at(int x, int y, int* out, int cap);
// Record i was written (placed, changed or freed): its entry follows it.
void track_index_note(int i);
// The whole table was replaced: the index is made again from it.
void rebuild_track_index();
