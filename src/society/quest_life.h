// The life of a quest after it is issued: whether a new one may be issued,
// its acceptance, the daily expiry, what the giver takes as the quest's
// goods, gifts, and the reward.
#pragma once

// 1 when a new quest may be issued: fewer than 3 open and 3 offered, a day
// played, and 14 days since the last one.
int NewQuestsAllowed();
// Once a day: accepted quests past their time limit are closed with a
// message, offered ones past their offer period silently.
void expire_quests();
// A delivery of `count` from the player's inventory slot to the giver of
// the quest in the talk buffer: 0 no quest delivery, 1 the quest's goods
// are complete, 2 refused or taken as a part.
int deliver_quest_item(int slot, int count);
// The person teaches the skill: its index, -1 when the player has no such
// skill.
int teach_skill_reward(const char* skill);
