// Groups that wander the world map and the kota camps they set up. Not
// built yet but for the camp site itself: the world entries stay as they
// are and no group sets up a camp.
#pragma once

// The update of a world-map entry (kind 11) of `Data`. Not built yet:
// nothing.
void update_fire_record(int index);
// The chance in percent that a human group sets up camp at the world cell.
// Not built yet: 0.
int camp_site_percent_at(int world_x, int world_y);
// A camp site at (x, y) of the current map: the world cell under it
// becomes culture 11 and the square terrain 30 (on the world map the
// stored world and its file too).
void place_camp_site(int x, int y);
