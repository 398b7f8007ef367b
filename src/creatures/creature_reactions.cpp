// How a creature reacts to the player or to another creature it perceived:
// it threatens, attacks, flees, keeps its distance or hides; and how its
// group rallies when it is attacked.
#include <algorithm>
#include <cstdlib>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/text_ring.h"
#include "body/creature_fights.h"
#include "body/body_condition.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_queries.h"
#include "creatures/creature_senses.h"
#include "creatures/creature_services.h"
#include "creatures/creature_traits.h"
#include "creatures/task_queue.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_record.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "ui/catalogue.h"

namespace {

// Distance in squares at which a reaction is still possible: 15 counts, 16 doesn't.
constexpr int REACTION_REACH = 15;

// Null for a bad slot or one without references, so it doubles as the test to make before touching
// Cre[c].
CreatureRecord* reaction_rec(int c) { return cre_slot_valid(c) && CreSlotRefs[c] ? &Cre[c] : nullptr; }
int reaction_x(int c) { return c == -1 ? player_x : creature_x(c); }
int reaction_y(int c) { return c == -1 ? player_y : creature_y(c); }

// An inclination of 45 gives 5 squares, 5 gives 1, and 0 or less gives none.
int radius_of(int inclination) { return inclination > 0 ? inclination / 10 + 1 : 0; }
// The draw runs from 1 to 100, so a value of 0 never succeeds and 100 always does.
bool roll_under(int value) { return 1 + random_below(100) <= value; }

// A member of the creature's family (its group) lies shocked or
// unconscious on the map.
bool downed_family_member(int c) {
    const CreatureRecord& r = Cre[c];
    if (r.lauma == 0) return false;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        // The first unused record ends the scan, which relies on the used ones standing before it.
        if (o.TYPE == MK_UNUSED) break;
        if (o.TYPE != MK_CREATURE) continue;
        const int k = map_object_creature(i);
        if (k == c || !reaction_rec(k) || Cre[k].lauma != r.lauma) continue;
        if (!cre_is_conscious(k)) return true;
    }
    return false;
}

void set_defender(int c, int other) {
    msg_npc = c;
    msg_defender = other;
}

}  // namespace

// Returns 1 when the creature acted on the other (-1 the player) and 0 when it goes on as before.
// The choices are tried in a fixed order, attack, flight, keeping away, hiding, and the first that
// holds ends the call.
int cre_react(int c, int other) {
    CreatureRecord* r = reaction_rec(c);
    if (!r || (other != -1 && !reaction_rec(other))) return 0;
    if (other == -1 && !player_reactions_on) return 0;
    if (!cre_is_conscious(c)) return 0;
    const bool human_rule = cre_is_human(c) && cre_is_human(other);
    const int relation = human_rule ? cre_relation_human(c, other) : cre_relation_animal(c, other);
    if (human_rule && relation == 0) return 0;
    // The player counts as seen through the creature's alert value, another creature through a
    // line of sight to its square. Only the player can be heard.
    const bool seen = other == -1 ? r->alert != 0 : cre_can_see_point(c, reaction_x(other), reaction_y(other)) != 0;
    const bool heard = other == -1 && r->alarm_value != 0;
    // A sleeper that hears the player only wakes now; any further reaction waits for a later call.
    if (r->move_mode == MOVE_MODE_ASLEEP && heard) {
        cre_wake_up(c);
        return 0;
    }

    // Lasting hatred of the player in sight: a person attacks unless its
    // morale sends it running.
    if (relation == 1 && human_rule && other == -1 && seen) {
        if (debug_logs_on) debug_log("cre", "Pysyv\xE4 viha tarkistus");
        cre_morale_check(c, other, 0);
        // Read after the morale check, since that check may have set the creature running.
        if (r->move_mode != MODE_ESCAPES) {
            set_defender(c, other);
            cre_begin_attack(c, other, r->caution);
        }
        return 1;
    }
    if (heard && !seen) cre_tell(c, "NPC_GETS_ALERT");
    // The target's square is brought up to date when the other is the one
    // it is set on; the distance counts from where the other stands now.
    if (r->fight_target == other) cre_update_target_distance(c);
    // The longer of the two axes counts: 3 across and 7 down make a distance of 7.
    const int w = std::max(std::abs(reaction_x(c) - reaction_x(other)), std::abs(reaction_y(c) - reaction_y(other)));
    if (w > REACTION_REACH) return 0;

    int hyokkaa = r->attack_threshold, pakene = r->flee_threshold;
    const int karta = r->avoid_threshold;
    // Raised before the radii are worked out, so a timid value of 30 or less becomes 20 to 49 and
    // gives a young one a flight radius of 3 to 5 squares.
    if (cre_is_young(c) && pakene <= 30) pakene = 20 + random_below(30);
    int attack_r = radius_of(hyokkaa), flee_r = radius_of(pakene), avoid_r = radius_of(karta);
    // Relations 2 and 4 replace the radii from the thresholds and rule out flight; the rolls below
    // still use the thresholds themselves.
    if (relation == 2) attack_r = 8, avoid_r = 15, flee_r = 0;
    if (relation == 4) attack_r = 10, avoid_r = 15, flee_r = 0;
    // Caution 4 adds 8 squares and 10 or more adds 20. A radius of zero isn't widened, so what was
    // ruled out stays so.
    const int widen = std::min(2 * int(r->caution), 20);
    if (attack_r) attack_r += widen;
    if (flee_r) flee_r += widen;
    if (avoid_r) avoid_r += widen;

    bool threaten = false, attack = false;
    // Inside the attack radius no roll is needed; outside it a successful roll leads to a threat
    // but not to an attack.
    if (attack_r > 0 && w <= attack_r) threaten = attack = true;
    else if (roll_under(hyokkaa)) threaten = true;
    bool flee = flee_r > 0 && w <= flee_r;
    const bool avoid = roll_under(karta);
    const bool hide = !seen && roll_under(r->random_a);
    if (cre_is_young(c) && downed_family_member(c)) threaten = attack = false;
    // A she-bear with her young by her (it follows her) stands her ground.
    if (r->kind == KIND_BEAR && !cre_is_young(c) && cre_has_follower(c)) flee = false;

    // A bare threat doesn't end the reaction: flight or hiding may still follow.
    if (threaten && !avoid && !attack) {
        set_defender(c, other);
        cre_tell(c, "SOUND_THREATEN", cre_aggression_sound(c));
    }
    // Both urges draw below their own thresholds and the higher draw wins, a tie going to flight.
    // With attack 60 and flight 30 the draws are 0 to 59 against 0 to 29, so attack wins more
    // often. The lower bound of 1 keeps the range from being empty.
    if (attack && flee) {
        const int p = random_below(std::max(1, pakene));
        const int h = random_below(std::max(1, hyokkaa));
        if (p >= h) attack = false;
        else flee = false;
    }
    if (attack) {
        set_defender(c, other);
        if (other == -1) cre_tell(c, "SOUND_THREATEN", cre_aggression_sound(c));
        if (relation == 2) cre_morale_check(c, other, 0);
        else cre_begin_attack(c, other, r->caution);
        return 1;
    }
    if (flee) {
        cre_begin_escape(c, other, 0);
        return 1;
    }
    if (avoid && avoid_r > 0) {
        if (other == -1 && random_below(5) == 0) cre_tell(c, "NPC_AVOIDS");
        cre_drop_tasks(c);
        const int x = reaction_x(c), y = reaction_y(c), ox = reaction_x(other), oy = reaction_y(other);
        // Each axis moves straight away from the other: at x 10 with the other at 13 and a radius
        // of 6 the goal is 4. An axis on which both stand level stays as it is.
        const int tx = x + (x > ox ? avoid_r : x < ox ? -avoid_r : 0);
        const int ty = y + (y > oy ? avoid_r : y < oy ? -avoid_r : 0);
        if (debug_logs_on) {
            char line[160];
            format_text(line, sizeof line, "pako kohtaan: %d,%d (npc: %d,%d pelaaja: %d,%d)", tx, ty, x, y, player_x,
                        player_y);
            debug_log("cre", line);
        }
        cre_go_towards(c, tx, ty, avoid_r);
        return 1;
    }
    if (hide) {
        cre_drop_tasks(c);
        // Hiding is waiting in place for 5 to 14, once the earlier tasks are dropped.
        push_task(c, TASK_WAIT, 5 + random_below(10));
        return 1;
    }
    return 0;
}

// Rouses the allies of c against the opponent; the dead and those without a place on the map are
// passed over.
void cre_call_group(int c, int opponent) {
    if (!reaction_rec(c)) return;
    for (int k = 0; k < CRE_SLOTS; ++k) {
        if (k == c || !reaction_rec(k) || Cre[k].move_mode == MOVE_MODE_DEAD || cre_datapos(k) < 0) continue;
        if (!cre_are_allies(c, k)) continue;
        CreatureRecord& m = Cre[k];
        if (debug_logs_on) {
            char line[200];
            format_text(line, sizeof line, "%d:n (%s) ryhm\xE4\xE4n kuuluu: %d (%s)", c, Cre[c].name, k, m.name);
            debug_log("cre", line);
        }
        // People aren't woken here, so a sleeping person takes no part: the mode test below leaves
        // them out.
        if (!cre_is_human(k)) cre_wake_up(k);
        const bool bear_mother = m.kind == KIND_BEAR && (Cre[c].sex_age & SEX_YOUNG) && Cre[c].kind == KIND_BEAR;
        // Dogs, and allied bears when a young bear calls, attack without a morale check.
        if (m.kind == KIND_DOG || bear_mother) {
            cre_begin_attack(k, opponent, 0);
        } else if (m.move_mode != MOVE_MODE_ASLEEP) {
            cre_morale_check(k, opponent, 0);
            // Traders attack whatever the morale check decided.
            if (m.kind == KIND_TRADER) {
                cre_wake_up(k);
                cre_begin_attack(k, opponent, 0);
            }
        }
    }
}
