// The daily upkeep of each creature slot of the map, the roving human
// groups of the day near the player, and the ageing of ice holes: an open
// hole that nobody keeps freezes over in ten days.
#pragma once

// One creature slot's upkeep when its map is entered: the days it catches
// up (10 for one never upkept, at most 30), a person's work skills, its
// growing familiarity, its quest link and its catch-up; then it is stamped
// with today.
void cre_upkeep(int slot);
// The days the slot's creature catches up now: 10 never upkept, else the
// days since its stamp, 0 to 30.
int upkeep_catch_up_days(int slot);
// The day's roll of human groups near the player (kind 0 rolls it: a group
// 21 days in 100, of kind 0..3 drawn); kind 1 leaves three area records of
// warriors near the player, kind 2 three of foreign traders, the others
// nothing.
void roll_daily_human_presence(int kind);
// The same, answering the group's kind, -1 on a day without one.
int human_presence_roll(int kind);
// An open hole (kind 94) freed where the ice is gone, kept open by a player
// beside it who sees it or by mild air, else freezing over from an hour
// after it was last kept (kind 93) and gone after 240 hours.
void age_open_ice_hole(int map_index);
// A refreezing hole (kind 93): the new ice under it and the percent frozen
// (returned), freed (0) once frozen over or where the ice is gone.
int refreeze_ice_hole(int map_index);
