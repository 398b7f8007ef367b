// The spirits of the land: the forest maids, the water spirit and the
// forest spirit. Each local map keeps spirit entries (map objects of kind
// 118) that carry a spirit's mood at a place; the player has a lasting
// standing with the forest and with the waters. Deeds raise or lower the
// moods; the moods colour what the player feels and what a spirit says,
// and now and then a spirit appears in person.
#pragma once

#include <cstdint>

#include "objects/map_object_table.h"

constexpr int SPIRIT_KIND_MAIDS = 700;
constexpr int SPIRIT_KIND_WATER = 701;
constexpr int SPIRIT_KIND_FOREST = 702;
constexpr int SPIRIT_MOOD_MAX = 100;
constexpr int SPIRIT_MOOD_MIN = -100;

// The fields of a spirit entry.
inline int spirit_entry_mood(const MapObject& o) { return int16_t(o.amount); }
inline void set_spirit_entry_mood(MapObject& o, int mood) { o.amount = uint16_t(int16_t(mood)); }
inline int spirit_entry_kind(const MapObject& o) { return o.DATA; }
inline int spirit_entry_appear_day(const MapObject& o) { return o.day_stamp; }
inline int32_t spirit_entry_stirred_minute(const MapObject& o) { return o.time_stamp; }
inline bool spirit_entry_stirred(const MapObject& o) { return o.state == 1; }

// The entry of the kind nearest to the player (the greater of the x and y
// distances; on the world map the first found) into out: its index, or -1
// with out all zero.
int nearest_spirit_entry(int kind, MapObject& out);
// Overwrites the entry of the kind at exactly (x, y), else makes a new
// one: the index, or -1 on the world map or with no free record.
int write_spirit_entry(int kind, int x, int y, int mood, int appear_day, int32_t stirred_minute, uint8_t state);

// Changes the mood of the nearest spirit of the kind (an entry at (x, y)
// when there is none) and answers the new mood: above 100 it stays 100,
// pushed below -100 it starts again at 0 (the standing likewise). Every
// change counts in `supercounter`; a rise counts for a course that awaits
// a spirit being pleased; the water spirit's change moves the standing
// with the waters too.
int spirit_mood_add(int x, int y, int kind, int change);
// The nearest spirit's mood (an entry of mood 0 is made at (x, y) when
// there is none). While a bear kill weighs on the forest (from the second
// day until its skull hangs in a pine) the forest reads its mood less two
// a day, never below -25 (a forest angrier than that reads -25 too).
int spirit_mood(int x, int y, int kind);
// The bear skull hangs in a pine: the forest forgives the kill.
void spirit_bear_rite_done();
// The day of the nearest entry's last apparition (an entry at (x, y) when
// there is none).
void spirit_mark_appearance(int x, int y, int kind, int day);
// The nearest spirit is stirred now.
void spirit_stir(int x, int y, int kind);
// Minutes since the nearest spirit of the kind was stirred (at least 1),
// 0 when it was not.
int minutes_since_stirred(int kind);
// How the spirit feels, in a word (ring text).
const char* spirit_mood_word(int x, int y, int kind);
// What the player feels of the forest and the waters around (the stronger
// of the two); the counter of spirit deeds starts again.
void spirit_feeling_report();
// The forest spirit's line when it meets the player (ring text).
const char* forest_spirit_saying();
// Where the spirit of the kind may appear now, into x and y; false when it
// can't.
bool find_apparition_place(int kind, int* x, int* y);
// The spirit creature of the kind is put on the map at (x, y); 1 when it
// was.
int spawn_apparition(int x, int y, int kind);
// The hourly check: a spirit may appear; at night, alone in the wild, the
// player may come to feel the spirits' mood.
void hourly_spirits();
// The game loop's spirit-mood step: the feeling report the hourly check
// asked for.
void spirit_mood_message();
