// Groups that wander a map one square at a time (the kind-11 entries of
// `Data`), the spent marks among them that expire, and the kota camps that
// the wandering people set up on the world map, more readily in the
// north-east.
#pragma once

// One turn of the kind-11 record `index`; the per-turn map-object pass
// calls it for each. A spent mark (sub-kind 2) is freed once 1,921 minutes
// old. A group moves at most once in ten game minutes: a group of the
// wandering people on the world map may first settle where it stands (a
// kota camp), then the group tries up to ten times to step one square.
void update_group_record(int index);
// The chance in percent that wandering people settle at the world cell:
// none in the west and the south, most in the north-east.
int camp_site_percent_at(int world_x, int world_y);
// A kota camp at (x, y) of the current map: the culture of its 32 x 32
// block becomes the camp's (11) and the cell the camp's terrain (30); on
// the world map the stored world changes (its file follows with the next
// save, the culture grid with it).
void place_camp_site(int x, int y);

// The codes of a camp, and the culture of the wandering people's lands.
constexpr int CAMP_TERRAIN = 30;
constexpr int CAMP_CULTURE = 11;
constexpr int WANDERERS_CULTURE = 10;
// The creature kind of a group of the wandering people.
constexpr int WANDERING_PEOPLE = 500;
