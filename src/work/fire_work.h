// Fires as work: what burns on a square and how much fuel it gives, food
// smoked or roasted by a fire, and the making of a fire on the map.
#pragma once

// The fuel value of what lies on the square, rounded up (with burn 1 the
// counted items, plant marks, tracks, fire sites and blood there burn
// away, and a sum of 10 or more burns the ground cover), or with the mode
// text "[light]" a kindling verdict: -2 no kindling, -1 more fuel than
// kindling and at most two pieces of kindling, 0 at most two pieces of
// kindling alone, 1 more than two pieces of kindling.
int burn_items_at(int x, int y, int burn, const char* mode);
// Adds the minutes to the smoke count of the smoking batches by a fire
// that stands in an enclosed room, when they lie inside that room.
void add_smoke_to_food(int x, int y, int minutes);
// A food preparation or set-aside item (record index) whose time is up is
// finished; the player is told when the food is near enough to smell.
void report_food_ready(int index);
// Food roasting by a fire (an item record over the fire): at its minute it
// burns a grade worse when a fire is still beside it, and in its last three
// hours it may warn the player.
void check_food_burning(int index);
// Makes a fire of `value` fuel minutes at the square (carrying on a fire
// site's day and burnt minutes there) and lets its smoke reach the food
// smoked by it: the new record's index, -1 when the table had no room.
int place_fire_object(int x, int y, int value);
// The player's task of lighting a fire on a square beside (activity 33,
// "f").
void build_fire();

// The heat value a new fire at the square keeps: the warmest fire or fire
// site of the square and the eight around it.
int fire_heat_value(int x, int y);
