// The one record of the attack in progress.
#include "body/combat_state.h"

#include "body/attack_setup.h"
#include "body/combat_commands.h"
#include "body/creature_attacks.h"
#include "body/missile_flight.h"
#include "body/strike_physics.h"

#include <cstring>

CombatState combat;
ExchangeOutcome exchange_outcome;
int32_t missile_dodge_kind = 0;

// Zero would be a real choice in some fields: zone 0 is the head, and an impact cap of 0 would
// allow no harm. Those get their own defaults after the wipe.
void clear_attack_option(AttackOption& option) {
    std::memset(&option, 0, sizeof option);
    option.impact_cap = 99;
    option.max_dice = 3;
    option.aim_zone = 2;
    option.dice_class = 3;
}

void reset_combat_state() {
    // The wipe has to come first, as it would erase the defaults set below.
    std::memset(&combat, 0, sizeof combat);
    reset_missile_state();
    reset_attack_nouns();
    clear_attack_option(combat.work_option);
    clear_attack_option(combat.attack_option);
    clear_attack_option(combat.defence_option);
    // Zero is a creature slot and -1 the player, so nobody needs a value of its own.
    combat.attacker = COMBAT_NOBODY;
    combat.defender = COMBAT_NOBODY;
    combat.aimed_target = COMBAT_NOBODY;
    combat.struck_creature = COMBAT_NOBODY;
    combat.last_zone = 2;
    std::memset(&exchange_outcome, 0, sizeof exchange_outcome);
    missile_dodge_kind = 0;
    last_attack_key = 0;
    combat_reference = -1;
    reset_fighter_rows();
    reset_weapon_wear();
}
