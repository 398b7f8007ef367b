// Skill bookkeeping around the work tasks: finding a skill in the player's
// table by name, keeping a skill's advancement aside while a task might
// still be broken off, and the names the tasks and the plant reader know
// the combat balance and the plant-knowledge store by.
#pragma once

#include "body/attack_resolver.h"  // sync_combat_penalties
#include "work/work_services.h"    // herblore_register_plant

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

// A plant kind read from the plant definitions joins the plant knowledge.
inline void herblore_store_plant(int known, int skill_value, const ObjectRecord& plant) {
    herblore_register_plant(known, skill_value, plant);
}
