// Skill bookkeeping around the work tasks: finding a skill in the player's
// table by name, keeping a skill's advancement aside while a task might
// still be broken off. Balancing two fighters' penalties is in
// body/attack_resolver.h; storing a plant kind in the plant knowledge
// (herblore_store_plant) in work/herblore.h.
#pragma once

#include "body/attack_resolver.h"  // sync_combat_penalties
#include "work/herblore.h"          // herblore_store_plant

// The slot 0..49 of the first non-empty skill name of the player's table
// that equals the name upper-cased (12 characters at most); -1 when none.
int plr_skill_index(const char* name);

// The timbercraft tasks teach nothing when they are broken off: before the
// work the level, practice count and rises of the day of TIMBERCRAFT are
// kept aside (nothing when the player has no such skill); restoring writes
// them back and empties the keep. Any other skill is neither kept nor
// restored.
void save_skill_progress();
void restore_skill_progress();
// The per-game reset: nothing kept.
void reset_skill_progress();
