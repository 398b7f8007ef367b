// The player's own map markers: a coloured cross with two lines of text on
// a world cell, one record each in "MVMARKER.DAT" of the character folder,
// mirrored as a marker object (kind 13) in the world map's object list.
#pragma once

#include <cstdint>
#include <vector>

#include "base/platform.h"

struct MapViewMarker {
    int32_t x;                  // world cell; x 0 and y 0: a removed record
    int32_t y;
    int32_t colour;             // low byte: 1 red, 2 green, 3 blue, 4 yellow, 5 white
    uint8_t reserved_12[4];
    char line1[100];
    char line2[100];
    uint8_t reserved_216[1232];
    uint8_t day;                // the game clock when the marker was made
    uint8_t month;
    uint8_t winters;
    uint8_t hour;
    uint8_t minute;
    uint8_t reserved_1453[3];
};
KSM_RECORD(MapViewMarker, 1456);
KSM_OFFSET(MapViewMarker, colour, 8);
KSM_OFFSET(MapViewMarker, line1, 16);
KSM_OFFSET(MapViewMarker, line2, 116);
KSM_OFFSET(MapViewMarker, day, 1448);
KSM_OFFSET(MapViewMarker, minute, 1452);

constexpr const char* MAP_VIEW_MARKER_FILE = "MVMARKER.DAT";
constexpr int MAP_VIEW_MARKER_LINE = 99;  // characters a line holds

struct MarkerRgb {
    uint8_t r, g, b;
};
// The colour of a code (by its low byte); anything but 2-5 is red.
MarkerRgb map_view_marker_rgb(int32_t colour);

// Every record of the file, removed ones included (a missing file: none).
// The file is judged like every file of the save: a damaged one (a cut,
// another file, a folder in its place) is taken from the save before, or
// kept aside with the markers starting empty; the player is told.
std::vector<MapViewMarker> read_map_view_markers();
// 1 with the marker of world cell (x, y) in `out`; 0 when there is none.
int read_map_view_marker(int x, int y, MapViewMarker& out);
// The first line of the marker at (x, y) as a ring text; "" without one.
const char* map_view_marker_text(int x, int y);
// Stores the marker (rewritten in place, else appended) or, with `remove`,
// overwrites its record with zeros (a marker the file lacks writes
// nothing); then brings the kind-13 object of its cell up to date. False
// when the file could not be written (the player is told).
bool write_map_view_marker(int remove, const MapViewMarker& record);
// The world's kind-13 object of the marker in `objects`: given the colour,
// freed on removal, else made in the first never-used slot (none: nothing).
// True when the list changed.
struct MapObject;
bool update_marker_object(MapObject* objects, int count, int remove, const MapViewMarker& record);

// The add/edit dialog over the map of known areas; a record whose x is 0
// is a new marker at the character's position.
void edit_map_view_marker(MapViewMarker record);
// The chooser among the markers the information box collected: an index,
// or -1 on ESC.
int select_map_view_marker(const std::vector<MapViewMarker>& markers);
