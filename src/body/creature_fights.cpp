/*
 * Holds the fight state of a creature and moves it between attack, flight and calm. cre_set_target
 * writes the target slot, its square and an identity word together, and cre_target_valid later
 * checks that word, since -1 in fight_target stands both for the player and for no target.
 * cre_morale_check decides after a wound and hands over to cre_begin_attack or cre_begin_escape.
 * Both save the former movement in prev_move_mode, which cre_calm_down puts back.
 */
#include "body/creature_fights.h"

#include <algorithm>
#include <cstdlib>

#include "base/files.h"
#include "base/stubs.h"
#include "body/attack_setup.h"
#include "body/combat_state.h"
#include "body/fighters.h"
#include "body/skills.h"
#include "console/console.h"
#include "creatures/creature_files.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_queries.h"
#include "creatures/creature_record.h"
#include "creatures/creature_services.h"
#include "creatures/creature_society.h"
#include "creatures/creature_traits.h"
#include "creatures/creature_turn_index.h"
#include "creatures/task_queue.h"
#include "game/player.h"
#include "maps/culture_regions.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_types.h"
#include "society/society_services.h"
#include "society/villages.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"

namespace {

// Cast to int16_t this is -1. The store in cre_set_target and the test in cre_target_valid use the
// same cast, so they agree.
constexpr uint16_t TARGET_REF_PLAYER = 0xFFFF;

// Whether the village (a society's lauma) is up in arms against the player.
bool village_alarm_set(int32_t village) {
    if (village < 1) return false;
    // The current village is read from its working record. Another must be found in the index
    // before load_village is called.
    if (village == cur_village_id) return CurVillage.alarm != 0;
    return find_village_index(village) != NO_VILLAGE && load_village(village).alarm != 0;
}

// Both fields have to go: a fight_target of -1 beside a leftover player reference would still pass
// as a fight against the player.
void lose_target(CreatureRecord& c) {
    c.fight_target = FIGHT_TARGET_NONE;
    c.target_ref = 0;
}

// A creature that leaves unseen, or slips into water out of sight, is not
// told of.
bool escape_unseen(int creature) {
    const CreatureRecord& c = Cre[creature];
    int x, y;
    // A creature without a square counts as unseen, so no message is given.
    if (!fighter_square(creature, x, y)) return true;
    if (is_in_view(x, y)) return false;
    if (c.air_state == -100 || cre_is_bird(creature) || c.cre_class == 24 || c.weight < pounds_in_kilograms(3.0f))
        return true;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (TerrainTypes[terrain_at(x + dx, y + dy)].draw_kind == 1) return true;
    return false;
}

}  // namespace

void cre_drop_task_for_fight(int creature) {
    // Only the front task is looked at. cre_attack_turn calls this again during the fight, so a
    // task that comes to the front later is dropped as well.
    const int task = Cre[creature].Puuha[0];
    if (task == 52 || task == 55 || task == 68 || task == 69) return;
    pop_task(creature, -1);
}

bool cre_target_valid(int creature) {
    if (!cre_slot_valid(creature)) return false;
    const CreatureRecord& c = Cre[creature];
    if (c.fight_target == -1) return c.target_ref == int16_t(TARGET_REF_PLAYER);
    if (!cre_slot_valid(c.fight_target) || c.target_ref == 0) return false;
    const CreatureRecord& t = Cre[c.fight_target];
    // The low 16 bits of sotu tell whether the slot still holds the same creature. An identity of
    // 49152 is stored as -16384, and the cast to uint16_t brings 49152 back for the comparison.
    return t.cre_class != CRE_CLASS_FREE && CreSlotRefs[c.fight_target] != 0 && t.move_mode != MOVE_MODE_DEAD &&
           uint16_t(t.sotu & 0xFFFF) == uint16_t(c.target_ref);
}

void cre_set_target(int creature, int target) {
    if (!cre_slot_valid(creature)) return;
    CreatureRecord& c = Cre[creature];
    c.fight_target = target;
    turn_index_fight_target(creature, target);
    if (target == -1) {
        c.target_dx = int16_t(player_x);
        c.target_dy = int16_t(player_y);
        c.target_ref = int16_t(TARGET_REF_PLAYER);
        return;
    }
    int x = 0, y = 0;
    fighter_square(target, x, y);
    c.target_dx = int16_t(x);
    c.target_dy = int16_t(y);
    // An invalid slot gets reference 0, which cre_target_valid refuses.
    c.target_ref = cre_slot_valid(target) ? int16_t(Cre[target].sotu & 0xFFFF) : 0;
}

int cre_update_target_distance(int creature) {
    if (!cre_target_valid(creature)) return -1;
    CreatureRecord& c = Cre[creature];
    int tx, ty, x, y;
    if (!fighter_square(c.fight_target, tx, ty) || !fighter_square(creature, x, y)) return -1;
    c.target_dx = int16_t(tx);
    c.target_dy = int16_t(ty);
    // Diagonal steps count as one: offsets of 3 and -2 give 3, and offsets of 1 and 1 give 1,
    // which is striking distance.
    return std::max(std::abs(tx - x), std::abs(ty - y));
}

bool cre_hostile_to_player(int creature) {
    if (creature == -1) return true;
    if (!cre_slot_valid(creature)) return false;
    const CreatureRecord& c = Cre[creature];
    return c.cre_status == CRE_STATUS_ROBBER || (c.bfagg & (BFAGG_THIEF | BFAGG_DRIVE_AWAY | BFAGG_VIOLENCE)) != 0;
}

void cre_calm_down(int creature) {
    if (!cre_slot_valid(creature)) return;
    CreatureRecord& c = Cre[creature];
    // This relies on prev_move_mode never being overwritten while the creature is already
    // fighting.
    c.move_mode = c.prev_move_mode;
    lose_target(c);
    c.bfagg = 0;
    cre_call_off_dogs(creature);
}

// Its master's calm is the dogs' calm, whomever they were set on (the
// master's own target is already gone when it calms down).
void cre_call_off_dogs(int creature) {
    for (int i = 0; i < CRE_SLOTS; ++i) {
        if (i == creature || CreSlotRefs[i] == 0) continue;
        CreatureRecord& d = Cre[i];
        if (d.kind != KIND_DOG || !in_fight_mode(d) || d.move_mode == MOVE_MODE_DEAD) continue;
        if (!cre_are_allies(i, creature)) continue;
        // The dog is reset here directly and not through cre_calm_down, so the calm does not
        // spread on to the dog's own allies.
        d.move_mode = d.prev_move_mode;
        lose_target(d);
        d.bfagg = 0;
    }
}

void cre_begin_attack(int creature, int target, int count) {
    if (!cre_slot_valid(creature) || creature == target) return;
    CreatureRecord& c = Cre[creature];
    if (c.move_mode == MOVE_MODE_ASLEEP || fighter_unconscious(creature)) return;
    if (c.kind == 605 && c.haavat < 3 && target == -1 && plr_has_ritual_garment(-1, 16, "")) {
        cre_begin_escape(creature, -1, 0);
        return;
    }
    // The escape is not forced, so a companion refuses it and then neither attacks nor flees.
    if (c.cre_class != CRE_CLASS_HUMAN && cre_choose_natural_attack(creature) == 1000) {
        cre_begin_escape(creature, target, 0);
        return;
    }
    cre_drop_task_for_fight(creature);
    // A repeated call on the same target leaves attack_state running down and gives no second
    // message.
    if (c.move_mode == MODE_FIGHTS_HARD && c.fight_target == target && cre_target_valid(creature)) return;
    cre_set_target(creature, target);
    if (c.move_mode != MODE_FIGHTS_HARD && c.move_mode != MODE_FIGHTS) c.prev_move_mode = c.move_mode;
    c.move_mode = MODE_FIGHTS_HARD;
    c.attack_state = 255;
    combat.attacker = creature;
    combat.defender = target;
    tell_about(creature, "NPC_ATTACKS");
    // cre_attack_turn takes one off each turn and calms the creature at 0, so a count of 3 allows
    // three attack steps. The count must fit a byte: 256 would become 0.
    if (count != 0) c.attack_state = uint8_t(count);
}

int cre_begin_escape(int creature, int from_whom, int force) {
    if (!cre_slot_valid(creature)) return 0;
    CreatureRecord& c = Cre[creature];
    // One already in flight keeps the target it first fled from.
    if (c.move_mode == MODE_ESCAPES) return 1;
    if (!force && cre_is_companion(creature)) return 0;
    cre_drop_task_for_fight(creature);
    cre_set_target(creature, from_whom);
    if (!in_fight_mode(c)) c.prev_move_mode = c.move_mode;
    c.move_mode = MODE_ESCAPES;
    c.flee_x = c.flee_y = 0;
    c.flee_state = 0;
    // Each new flight makes the creature more cautious, up to 10.
    if (c.caution < 10) ++c.caution;
    if (!escape_unseen(creature)) {
        msg_direction = cre_direction_from_player(creature);
        tell_about(creature, "DO_ESCAPE");
    }
    return 1;
}

void cre_morale_check(int victim, int attacker, int wounds) {
    if (!cre_slot_valid(victim)) return;
    CreatureRecord& v = Cre[victim];
    // A blow that killed answers nothing: the body neither threatens nor
    // flees, and stays dead in the saved creature file.
    if (v.move_mode == MOVE_MODE_DEAD) return;
    // 1. Nothing to decide.
    if (attacker == -1 && plr_cloaked) return;
    if (fighter_unconscious(victim)) return;
    if (cre_slot_valid(attacker) && cre_is_society_member(victim) && cre_is_society_member(attacker) &&
        Cre[victim].lauma == Cre[attacker].lauma)
        return;
    // 2. A fighter turns on a new attacker; a creature's blow ends it there.
    if (in_fight_mode(v) && attacker != -1) {
        // A change of target goes through cre_begin_attack, which also sets attack_state afresh.
        if (v.fight_target != attacker) cre_begin_attack(victim, attacker, 0);
        return;
    }
    // 3. The villages hear of the player's violence.
    if (attacker == -1 && !cre_is_own_animal(victim) && !cre_is_companion(victim)) village_note_incident(victim, wounds);
    // 4. The new target and the wound count.
    const bool was_attacking = in_fight_mode(v);
    cre_set_target(victim, attacker);
    // The sum stops at 255 so that the byte does not wrap: 250 and 10 give 255, not 4.
    if (wounds) v.haavat = uint8_t(std::min(255, v.haavat + wounds));
    debug_message_format("haavat: %d hyokkaavyys: %d", v.haavat, v.hyokkaavyys);
    // 5. A fighter weighs its chances only now and then.
    if (was_attacking && v.haavat != 5 && v.haavat != 10 && v.haavat != 15) {
        // Only a fighter struck by the player gets here, as step 2 returned for creature
        // attackers. The counts must match exactly: 4 wounds and 1 more make 5 and lead on to the
        // draw, while 4 and 2 make 6 and stop here.
        debug_message("Ei moraalitarkistus vuoro");
        return;
    }
    // 6. A village up in arms: its enforcer strikes back at once; the
    // others fight or flee as they would, but remember why.
    bool violence = false;
    if (attacker == -1 && cre_is_society_member(victim) && village_alarm_set(v.lauma)) {
        if (cre_has_socrole(victim, SOCROLE_ENFORCER)) {
            cre_begin_attack(victim, -1, 0);
            // keep_village_law looks for this bit on later turns to decide when the punishing
            // ends.
            v.bfagg |= BFAGG_VIOLENCE;
            return;
        }
        if (wounds == 0) return;
        violence = true;
    }
    // 7. Fight or flee.
    const int d = body_draw(100);
    // With draws from 0 to 99, a hyokkaavyys of 50 attacks on 0 to 48, which is 49 times in 100.
    // At 1 or below it flees on every draw.
    if (d + 1 < v.hyokkaavyys) {
        if (attacker == -1 || !was_attacking) {
            // The heard version names the sound itself.
            copy_text(message_argument, sizeof message_argument, cre_aggression_sound(victim));
            tell_about(victim, "SOUND_THREATEN");
        }
        cre_begin_attack(victim, attacker, 0);
        if (violence) v.bfagg |= BFAGG_VIOLENCE;
    } else {
        cre_begin_escape(victim, attacker, 0);
        debug_message("pakeksi!");
    }
}
