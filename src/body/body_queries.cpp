/*
 * Tells whether a body is unable to act, reading the player's record for -1 and a creature's
 * otherwise; an invalid slot gives 0.
 */
#include "body/body_queries.h"

#include "body/fighters.h"
#include "creatures/creature_files.h"
#include "game/player.h"

int cre_is_incapacitated(int creature) {
    if (creature == -1) return Plr.sleeping || Plr.body_state == BODY_SHOCKED || Plr.body_state == BODY_FAINTED;
    if (!cre_slot_valid(creature)) return 0;
    const CreatureRecord& c = Cre[creature];
    return c.move_mode == MOVE_MODE_ASLEEP || c.body_state == BODY_SHOCKED || c.body_state == BODY_FAINTED;
}
