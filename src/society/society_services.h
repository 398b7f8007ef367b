// Services of the villages, quests and spirits that the objects and the
// creatures ask for: the villages themselves (villages.h, standing.h,
// village_debts.h), and greetings and talks, quests, the player's
// knowledge, rituals and the spirits' moods.
#pragma once

#include "society/village_catch_up.h"
#include "society/villages.h"
#include "society/standing.h"
#include "society/village_debts.h"
#include "society/quest_records.h"
#include "society/conversation.h"
#include "society/barter.h"
#include "society/rituals.h"  // plr_knowledge_bit and the ritual table
#include "society/spirits.h"  // spirit_mood_add and the moods
#include "society/ritual_performance.h"  // the skull in a pine, ritual garments

int cre_weapon_count_at_least(int creature, int count);
// The chat-line keys of the person's greeting and of its line after a long
// absence (days since the player last talked in its village; "" none).
const char* greeting_line(int creature);
const char* long_time_line(int creature, int days);
// talk_command, begin_npc_talk, talk_debt, talk_with_creature:
// society/conversation.h; clear_trade_piles: society/barter.h.
// The player's knowledge, rituals and the spirits.
// The day of the last water offering (0 none).
extern int32_t water_offering_day;
// The new mood of the nearest spirit of the kind (700-702).
// The forest spirit (a creature slot) speaks one of its sayings to the
// player.
void forest_spirit_advice(int creature);

// What the body, the creatures and the work ask of the villages, quests and
// spirits.
// A village field (world code 251): once a year the old crop that did not
// ripen is cleared and the soil turned, and once a year from the fifth
// month on the crops of the people are sown, on the map and in the store
// (the year is kept in the cell's marker). A field needs a village of more
// than one person, or none at all; unvisited settlements around it get
// their villages first. 1 when the field was tended or sown
// (society/village_fields.cpp).
int update_village_field(int world_x, int world_y);
// The fields of the 5 x 5 world cells around a local map's origin.
void update_village_fields_around(int origin_x, int origin_y);
// catch_up_map_aging, cre_catch_up_days: society/village_catch_up.h.
// Orders a creature to stay where it is for an hour: 0 on the world map;
// else it waits (party mark 0x200) until an hour from now, and an animal
// drops its task to wait; 1.
int cre_order_stay(int creature);
// How long, in minutes, one told to stay waits.
constexpr int STAY_MINUTES = 60;
// The end of the night for a dreamer: a dream that a psychoactive plant
// brought ends as the sleeper wakes.
void dream_hook();
// The player names a pet (the pet command menu's "N"): asked for a line of
// up to 15 characters, which becomes its personal name, known to the
// player; an empty line or ESC changes nothing.
void name_pet(int creature);
// A line about a spirit creature for its information sheet: how the spirit
// of its kind feels (ring text; "" for other kinds).
const char* spirit_line(int spirit_value, int kind);
// The player's spirit flags, masks of the deed flags (0x01 this water
// offering's gift has sunk, 0x08 a bear's kill weighs on the forest until
// its skull hangs in a pine), and ritual flags (0 the lynx rite).
constexpr int SPIRIT_FLAG_WATER_GIFT = 0x01;
constexpr int SPIRIT_FLAG_BEAR_KILL = 0x08;
int plr_spirit_flag(int bit);
void set_plr_spirit_flag(int bit, int on);
// Part `bit` of the lynx rite (ritual 70) is known: the feather is laid on
// a lynx's first tracks only by one who knows it.
constexpr int RITUAL_LYNX = 70;
int plr_ritual_flag(int bit);
// A piece of clothing given to the water starts the water offering: it
// lasts `minutes`, its day is the one they end in (`water_offering_day`),
// it waits for its gift again and the course counts it.
void start_water_offering(int minutes);
// The object ids that quests hold (their rewards and asked-for things), for
// the object maintenance: up to `capacity` into `ids`; the count of all.
int quest_held_object_ids(int* ids, int capacity);

// The player hurt a villager or a village's animal: its village notes the
// incident (time, day, alarm, and with wounds an offence).
void village_note_incident(int creature, int wounds);
