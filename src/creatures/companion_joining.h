// Whether a person is willing to go along with the player when asked to
// join the party: the reasons it gives for staying, or its yes.
#pragma once

#include <cstddef>

// 1 when the creature (a Cre slot) agrees to join the party. 0 with its
// refusal in `line` (cap bytes): owed for an earlier service, duties of its
// own, a quest of its own, a fellow villager not yet paid, a person who
// left the party not ready again (for a villager, until 15 x its strength
// days have passed since the player's first request after `days` without a
// talk in its village), a craftsman, a trader, sage, woman or child, one
// unfriendly to the player, or one with an animal of its own here.
int cre_companion_refusal(int creature, int days, char* line, size_t cap);
