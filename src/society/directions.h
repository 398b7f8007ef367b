// What a person can tell of the land: the next village, lake or cave, the
// village's water supply and sage, and a sage's healing. The talk's
// answers are declared in society/talk_topics.h.
#pragma once

// A person's words on how well it knows the region (its region
// knowledge, the record's talk_value).
const char* region_remark(int knowledge);

// The nearest world cell of the terrain code around (wx, wy): rings of
// growing distance (the larger of the two differences) from just outside
// the inner square of side `inner` out to the square of side `outer`, each
// ring from its top row, rows from the left; the first ring holding the
// code gives the cell. False when none does.
bool find_world_code(int wx, int wy, int code, int inner, int outer, int& found_x, int& found_y);

// The water supply of the player's world cell on the local map: the
// leftmost water square of the lowest row that has one. False on the world
// map or when the cell has none.
bool find_water_supply(int& x, int& y);

// The sage's treatment of one wound: the care level it leaves.
int healed_care(int kind, int care);
