// Choosing targets and locations on the map view: a free cursor over the
// view with the creatures in view to cycle through, a direction chooser for
// the eight neighbouring squares, and the small choosers that skip the
// question when the answer is obvious.
#pragma once

#include "game/screen_hooks.h"  // the mode bits
#include "maps/map_view.h"  // target_x, target_y

#include <cstdint>

constexpr int TARGET_LIST_MAX = 100;
struct TargetEntry {
    int32_t creature;
    int32_t distance;
};
// The creatures in view, nearest first.
extern TargetEntry target_list[TARGET_LIST_MAX];
extern int32_t target_count;
// target_cursor_x, target_cursor_y and targeting_active: maps/map_view.h.

// Mode bits of choose_target_location: game/screen_hooks.h.

// The chosen cell's terrain code in the low byte (32 outside the world
// grid), 0 when cancelled.
int choose_target_location(int mode, const char* prompt);
// The one neighbour whose terrain code is in `codes`, or a direction choice.
int choose_adjacent_square(const char* prompt, const char* codes);
// A cell with a map object of `kind` near the player (flags: 1 the 3 x 3
// around, 2 only acceptable cells, 4 the own cell first, 8 skip skinned
// carcasses); the terrain code or 0.
int choose_work_location(int kind, const char* prompt, int* out_x, int* out_y, int flags);
// A direction choice that must be open ground; the terrain code or 0.
int choose_open_location(const char* prompt);
// The creature on a cell (filter 1 companions and own animals, 2 tied or
// owned animals): -1 none, -1000 cancelled.
int choose_creature_at(int x, int y, int filter);
void build_target_list();
void draw_target_cursor(int x, int y);
// A missile in flight over the cell (x, y): the picture of the flying
// thing (an arrow turned to its heading, degrees clockwise from east) is
// drawn there over the map for the first wait (ms), then the map alone for
// the second.
void show_missile_in_flight(int x, int y, float heading_degrees, int wait_ms, int second_wait_ms);

// The offset (dx, dy) of a direction code.
void direction_offset(int direction, int* dx, int* dy);
// Forgets the remembered targeting (a cancel or a move does it).
void forget_targeting();
