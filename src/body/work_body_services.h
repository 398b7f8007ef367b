// What the work tasks, the villages, the quests and the developer console
// ask of the body, under the names they know it by. Each name is declared
// where it lives; this header gathers them and names the rest as one-line
// aliases.
#pragma once

#include <cstdint>

#include "body/bleeding.h"         // plr_take_random_wounds
#include "body/body_condition.h"   // check_physical_requirements, physreq_slow, cre_penalty
#include "body/body_services.h"    // fire_heat_at, fire_kind_warmth, heat_at
#include "body/body_upkeep.h"      // plr_carried_to
#include "body/creature_fights.h"  // cre_begin_attack, cre_begin_escape, cre_calm_down
#include "body/skills.h"           // roll_check, plr_use_skill, TYOAIKA_mod, craftquality
#include "body/strike_physics.h"   // cre_weapon_break_check
#include "body/wounds.h"           // plr_heal_wound, plr_limit_wound_total
#include "console/console.h"       // roll_override

// The success mode of every check: the developer's override.
inline int32_t& wizard_success_mode = roll_override;
// The flag check_physical_requirements sets when a task can be done only
// slowly; each task lengthens its time by its own factor.
inline uint8_t& task_slow_flag = physreq_slow;

// Three random wounds, then the wound total kept within bounds.
inline void hurt_player_randomly() { plr_take_random_wounds(); }
// From a local map: to the world map and into the local map of that cell.
inline void jump_to_world_cell(int world_x, int world_y) { plr_carried_to(world_x, world_y); }
// The heat at a square from its room and its fires.
inline float measured_heat_at(int x, int y) { return heat_at(x, y); }
// The fires' heat by the older reckoning: a fixed warmth by the kind of
// fire and its place (a hearth or not), beside the new one that follows
// the fire's burning.
inline int fire_heat_at_old(int x, int y) { return fire_kind_warmth(x, y); }
// Whether the weapons of a clash give out.
inline void weapon_break_test(int attacker, int attacker_hand, int aspect, int clash_grade, int defender,
                              int defender_hand) {
    cre_weapon_break_check(attacker, attacker_hand, aspect, clash_grade, defender, defender_hand);
}
