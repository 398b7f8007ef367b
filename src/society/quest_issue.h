// Issuing a quest through the generator of its type, the checks of a
// quest's objectives as its giver is talked to, the upkeep of a giver's
// link to its quest, and the objects quests hold.
#pragma once

#include <cstdint>

#include "society/quest_records.h"

// A generator composes a whole quest for the giver (a Cre slot) at the
// settlement's world cell into `out`: it clears `out` first, and a quest
// counts as made only when its title is not empty. `type` tells the
// generators that serve two types which one is asked for.
using QuestGenerator = void (*)(int type, int giver, int world_x, int world_y, QuestRecord& out);
// The generator of a quest type; nullptr for a type without one.
QuestGenerator quest_generator_for(int type);
// A generator may name another person as the holder of the quest it made
// (a Cre slot); -1 leaves it with the giver. Cleared before each call.
extern int quest_generated_holder;

// The next quest id (the counter raised past every quest file on disk).
int32_t next_quest_id();
// The one stamping of a quest's holder (a Cre slot): its quest id, not
// done, the quest-notice bit when `notice`, and an offer that lapses
// `offer_days` from today (0 leaves the day as it was).
void stamp_quest_holder(int holder, int32_t id, bool notice, int offer_days);

// Stamps and writes a quest a generator made: an empty title is no quest
// (0, nothing changes); an id of 0 takes the next quest id; the holder
// (a Cre slot) takes the quest with an offer day; the record is written
// and dumped with its side quests. 1 when issued; 0 also when the file
// could not be written (the holder is left as it was).
int issue_generated_quest(int holder, QuestRecord& made);
// The generator of the type makes a quest for the creature at the world
// cell (a, b) and it is issued: 1 when a quest was issued, and then today
// is the last quest day.
int DoQuestForNPC(int type, int creature, int a, int b);

// The developer console's verdict on every objective: 1 met, 2 partly met,
// 0 the objectives are judged as they stand.
extern int32_t quest_objective_override;
// update_quest_objectives (the talk's): society/talk_topics.h.

// A person's link to its quest as the days pass: a missing quest file
// drops the link, a completed quest is forgotten a year after the day the
// person was first seen (the completion day when it had none), and an offer
// or a deadline that has run out drops the quest.
void npc_quest_upkeep(int creature);

// Per-game reset of the issuing state.
void reset_quest_issue();
