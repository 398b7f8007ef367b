/*
 * Tells whether a creature is still in a fight: its movement mode must be one of the two fighting
 * ones and its target's distance not negative.
 */
#include "creatures/creature_behaviour.h"

#include "body/creature_fights.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"

namespace {
// The fighting movement modes.
constexpr uint8_t MODE_FIGHTING = 2, MODE_ATTACKING = 99;
}  // namespace

int cre_update_target(int creature) {
    if (!cre_slot_valid(creature)) return 0;
    const uint8_t mode = Cre[creature].move_mode;
    if (mode != MODE_ATTACKING && mode != MODE_FIGHTING) return 0;
    return cre_update_target_distance(creature) >= 0 ? 1 : 0;
}
