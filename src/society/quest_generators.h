// The generators of the quest types, one for each kind of quest: each
// composes a whole quest for the giver (a Cre slot) at the settlement's world
// cell, or leaves the cleared record (no quest). See society/quest_issue.h.
#pragma once

#include "society/quest_records.h"

void quest_herb_gathering(int type, int giver, int world_x, int world_y, QuestRecord& out);
void quest_wounded_adventurer(int type, int giver, int world_x, int world_y, QuestRecord& out);
void quest_old_mans_punt(int type, int giver, int world_x, int world_y, QuestRecord& out);
void quest_bird_thief(int type, int giver, int world_x, int world_y, QuestRecord& out);
void quest_wolf_and_woman(int type, int giver, int world_x, int world_y, QuestRecord& out);
void quest_homeland_robbers(int type, int giver, int world_x, int world_y, QuestRecord& out);
void quest_missing_animal(int type, int giver, int world_x, int world_y, QuestRecord& out);
void quest_traveller_escort(int type, int giver, int world_x, int world_y, QuestRecord& out);
void quest_lost_wanderer(int type, int giver, int world_x, int world_y, QuestRecord& out);
void quest_gear_request(int type, int giver, int world_x, int world_y, QuestRecord& out);
void quest_forest_maids(int type, int giver, int world_x, int world_y, QuestRecord& out);
// Types 51 and 52.
void quest_spirit_lore(int type, int giver, int world_x, int world_y, QuestRecord& out);
// Types 70 and 72.
void quest_village_chores(int type, int giver, int world_x, int world_y, QuestRecord& out);
void quest_message_delivery(int type, int giver, int world_x, int world_y, QuestRecord& out);
// The message's pay in squirrel hides for a village `distance` world cells
// (the larger of the two axes) from the quest's cell: never below 3.
int message_delivery_hides(int distance);
// 1 when the player may be taught the spirit of the forest's lore: 80 or
// more in TRACKING, TRAPPING or HIDEWORKING, or risen 2 or more in one of
// them since the character was made.
int is_woodsman();
// The missing animal's finder's credit in squirrel hides for an animal
// worth `value` (price units): a third of it, in hides rounded up, 1-255.
int missing_animal_reward(float value);
// The carver's minutes for the punt: five, six or seven days by the draw
// 0-2.
int punt_craft_minutes(int draw);
