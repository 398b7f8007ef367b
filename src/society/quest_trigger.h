// The quest trigger: a village (or a lone person in the wild) may give one
// of its people a quest when the player comes by after a while.
#pragma once

#include <cstdint>

// Tries up to five quest types for the village (below 1: none, then the
// giver is the creature of "[forcenpc:N]") at the world cell: 1 when a
// quest was issued. Tags: "[force]" ignores the quest switch, the world map
// and the limit on open quests (for debugging), "[forcequest:N]" asks for
// that type, "[forcenpc:N]" names the giver (a Cre slot). Every step is
// written to the "!quests" debug channel.
int SocQuestCreator(int world_x, int world_y, int32_t village, const char* tags);
// A quest type a village asks for, drawn evenly from its fifteen.
int random_village_quest_type();
