// Tracks: creatures leave them as they step on a local map, the weather and
// the days wear them away, and the player finds and reads them with the
// TRACKING skill (age, kind, gait and direction), on the local map or while
// travelling over the world map.
#pragma once

#include <cstdint>

struct MapObject;

// The most track rows the map-object table holds; a new track past it
// takes the place of the oldest. Tracks never take one of the table's last
// TRACK_SPARE_ROWS records.
constexpr int TRACK_MOST_ROWS = 3000;
constexpr int TRACK_SPARE_ROWS = 500;
// A track older than this many minutes (30 days) is purged.
constexpr int TRACK_LONGEST_MINUTES = 43200;
// The sub-kind bit of a lynx's track laid in its first flight from a
// capercaillie's place (the low three bits hold the direction).
constexpr uint8_t TRACK_FIRST_FLIGHT = 0x08;

// "east", "north-east" ... "south-east" by direction 0-7.
const char* track_direction_word(int direction);
// The direction 0-7 of a step from (x1, y1) to (x2, y2); 0 for no step.
int step_direction(int x1, int y1, int x2, int y2);
// The age word of a track laid at the minute stamp: "very fresh" ... "old".
const char* track_age_text(int32_t minute_stamp);

// The chance in per cent (at most 95) that a creature of the weight leaves
// a track on the square; -100 where no track can stay (hard or roofed
// ground, open water, trails).
int track_chance_at(int x, int y, int weight);
// A creature stepped from (x1, y1) to (x2, y2): it may leave a track on the
// square it left.
void cre_leave_track(int creature, int x1, int y1, int x2, int y2);
// A much-used track square becomes a trail (terrain 46) in months 4-11
// while the trail switch is on; the track record is freed.
void track_to_trail(int x, int y, int record);

// The sentence the player reads of a track: "You notice here very fresh big
// elk running tracks leading to north-east." (ring text).
const char* track_sentence(const MapObject& track);
// Tells the track of record i, counts the skill's use and the course event.
void describe_track(int record);
// The player looks for tracks at (x, y): 1 when some were found or read.
// With `report` the player is told when there are none.
int examine_tracks_at(int x, int y, int report);
// On the world map: mode 0 the player looks around (5 minutes), mode 1 a
// fresh track catches the eye while roaming.
void search_tracks_on_world_map(int mode);
// The tracks of the world creature entry at record i, as a successful
// TRACKING roll on its square reads them.
void show_world_creature_tracks(int map_index);
// Tracks older than 30 days and tracks on open water go; the table is
// packed when any went.
void purge_old_tracks();
// The per-game reset: no square was read last.
void reset_track_reading();
