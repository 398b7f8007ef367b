// Fishing: with a rod or line, and with a net set and pulled up. Not built
// yet: nothing is caught (see each).
#pragma once

struct ObjectRecord;

// The fishing command (an inventory slot, or -1 to choose; net 1 sets a
// net). Not built yet: nothing.
void go_fishing(int slot, int net);
// Pulls up the net set at (x, y) (x 0: next to the player). Not built yet:
// nothing.
void retrieve_fishing_net(int x, int y);
// What bites at (x, y) in that hour with the bait (0 none, 1 small bait,
// 2 a piece of meat, 3 a small fish): 1 with the catch in `out`, 0 when
// nothing bites. Not built yet: nothing bites, `out` untouched.
int choose_fish_catch(int x, int y, int hour, int unused, ObjectRecord& out, int bait);
