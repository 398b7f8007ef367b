/*
 * Carries one attack from setup to wounds through the shared combat state and the msg_ word
 * buffers. cre_prepare_attack fills combat.work_option for the blow and again for a counterstrike,
 * so each result must be copied to attack_option or defence_option before the next setup
 * overwrites it. A missile flies before the defence is chosen, because the flight may put another
 * creature in combat.defender and supplies the grades that replace the rolled ones. Penalties are
 * balanced before the rolls, and resolve_exchange turns both grades into one outcome, which the
 * last steps carry out.
 */
#include "body/attack_resolver.h"

#include <cstdlib>
#include <cstring>

#include "base/files.h"
#include "base/platform.h"
#include "body/attack_setup.h"
#include "body/body_condition.h"
#include "body/combat_state.h"
#include "body/creature_fights.h"
#include "body/defence_choice.h"
#include "body/fighters.h"
#include "body/hit_wounds.h"
#include "body/melee_exchange.h"
#include "body/body_queries.h"
#include "body/missile_flight.h"
#include "body/skills.h"
#include "body/strike_physics.h"
#include "body/weapon_tests.h"
#include "body/wound_checks.h"
#include "body/wounds.h"
#include "creatures/creature_behaviour.h"
#include "creatures/creature_files.h"
#include "creatures/creature_looks.h"
#include "creatures/creature_queries.h"
#include "creatures/creature_services.h"
#include "creatures/movement_commands.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/culture_regions.h"
#include "maps/map_view.h"
#include "objects/inventory_services.h"
#include "objects/map_kinds.h"
#include "objects/map_marks.h"
#include "objects/map_object_table.h"
#include "objects/object_names.h"
#include "objects/object_store.h"
#include "objects/ownership.h"
#include "console/console.h"
#include "maps/map_layers.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"

namespace {

// Body part codes the shield table speaks of.
enum : int {
    // The values run from 0 for the skull to 16 for the foot and are compared directly with the
    // hit part of the attack option, so the order cannot change on its own. The calf and the foot
    // stand in no list of shield_covers: no shield stance protects them.
    P_SKULL = 0, P_EYE, P_FACE, P_NECK, P_SHOULDER, P_UPPER_ARM, P_ELBOW, P_FOREARM, P_HAND, P_THORAX,
    P_ABDOMEN, P_HIP, P_GROIN, P_THIGH, P_KNEE, P_CALF, P_FOOT
};

bool part_in(int part, std::initializer_list<int> parts) {
    for (int p : parts)
        if (p == part) return true;
    return false;
}

// The shield bits of the holder: 1 held, 2 centre, 4 high, 8 side.
int shield_bits(int holder) {
    // An invalid slot gives 0, which shield_covers treats like bit 1 alone: a shield merely held,
    // not the lack of one.
    if (holder == -1) return Plr.shield_stance;
    return cre_slot_valid(holder) ? Cre[holder].shield_cover : 0;
}

// Takes the difficulty grade stored in zone_penalty, not an aiming zone. Grade 2 costs 15;
// anything outside 1 to 3 costs nothing.
int zone_penalty_of(int zone) {
    static const int penalty[4] = {0, 10, 15, 20};
    return (zone >= 1 && zone <= 3) ? penalty[zone] : 0;
}

// A missile that reached a creature strikes with the flight's force; what
// is no weapon only bruises, and soft things never wound.
void missile_impact(AttackOption& a) {
    debug_message_format("MISSILE olento_osuma - OGImpact: %d", a.impact);
    const int before = a.impact;
    // The mean is taken in whole numbers: an impact of 6 with a kinetic of 9 gives 7, and the 9
    // then sets three dice below.
    a.impact = (a.impact + combat.kinetic) / 2;
    debug_message_format("MISSILE olento_osuma - NewImpact: %d (OGI %d+KE %d / 2)", a.impact, before, combat.kinetic);
    // The dice are set outright, not only lowered, so the flight's force replaces what the
    // weapon's aspect gave. Above 9 the prepared number stands.
    if (combat.kinetic <= 5) a.max_dice = 1;
    else if (combat.kinetic <= 7) a.max_dice = 2;
    else if (combat.kinetic <= 9) a.max_dice = 3;
    // With the impact at 0 and one die, the cap does the rest in wounds_both_ways: classes 2, 5, 7
    // and 11 pass on no impact above 0, other things at most 6.
    if (a.item.item_class != 1) {
        a.impact = 0;
        a.max_dice = 1;
        const int c = a.item.item_class;
        a.impact_cap = (c == 2 || c == 5 || c == 7 || c == 11) ? 0 : 6;
    }
}

void show_narration() {
    if (!combat.narration[0]) return;
    append_text(combat.narration, sizeof combat.narration, ".");
    show_message(combat.narration);
    // Emptying the text makes a second call do nothing, so the narration of a flight is shown
    // once.
    combat.narration[0] = 0;
}

// The missile's flight and what it reached. 1 the exchange follows, 0 the
// attack ended with the flight; accidental set when it struck someone it
// was not aimed at.
int fly(int attacker, bool& accidental) {
    AttackOption& a = combat.attack_option;
    // The creature aimed at is remembered here because combat.defender may be replaced below, and
    // the ally test needs both.
    combat.aimed_target = combat.defender;
    combat.blunt_missile = a.aspect_index == ASPECT_INDEX_BLUNT;
    // The creature aimed at grows warier before the flight, hit or missed, up to a caution of 10.
    if (cre_slot_valid(combat.defender) && Cre[combat.defender].caution < 10) ++Cre[combat.defender].caution;
    fly_missile(attacker, combat.defender, a.item, a.is_shot ? a.launcher_id : -1);

    if (combat.reached_creature) {
        missile_impact(a);
        const int reached = combat.struck_creature;
        // The hit part was rolled for the body aimed at. Someone else's body needs a new roll,
        // with the plain body zone, and its name must be in msg_bodypart before the messages are
        // shown.
        if (reached != combat.defender) {
            combat.defender = reached;
            a.hit_part = roll_body_part_hit(ZONE_BODY, reached, 0);
            a.hit_side = last_hit_side;
            copy_text(msg_bodypart, body_part_name(a.hit_part, reached));
            show_narration();
            tell_about(reached, combat.passed_target ? "MISSILE_ACCIDENTAL_TARGET_BEHIND" : "MISSILE_ACCIDENTAL_TARGET");
            // Striking an ally of the one aimed at does not count as an accident, so that creature
            // still reacts in the last step of cre_resolve_attack.
            accidental = !cre_are_allies(reached, combat.aimed_target);
        }
    } else if (!combat.passed_target) {
        // Reached nobody and did not pass the target either: there is nobody to defend, so the
        // reasons for the failure are told and the attack stops.
        if (attacker == -1) show_narration();
        if (combat.flown_length > combat.planned_length) tell_about(attacker, "MISSILE_WILD");
        if (combat.hit_obstacle) report_missile_obstacle();
        if (combat.stopped_at_contour) report_missile_contour();
        if (!combat.hit_obstacle && !combat.stopped_at_contour && attacker == -1 && combat.too_far) {
            current_object = a.item;
            msg_item = -1;
            naming_scratch = current_object;
            show_message(message_by_key("CANT_THROW_THAT_FAR"));
        }
        return 0;
    } else {
        // The missile went by the target and reached nobody. The values kept under the passed_
        // names are put back, so the exchange that follows is still played against the one aimed
        // at.
        combat.missile_defence_grade = combat.passed_defence_grade;
        combat.hit_quality = combat.passed_hit_quality;
        combat.missile_dodge = combat.passed_missile_dodge;
    }
    const int q = combat.hit_quality;
    // The bounds themselves belong to the lower grade: a quality of 75 gives 2, 76 gives 3, and 25
    // or less gives 0.
    combat.missile_grade = q > 75 ? 3 : q > 50 ? 2 : q > 25 ? 1 : 0;
    return 1;
}

// The defence, and for a counterstrike the defender's own blow at the
// attacker set up beside it.
void choose_defence(int attacker, int defender) {
    // NPCdefend leaves its choice in work_option. It is copied at once, since the counterstrike's
    // setup below clears that same option.
    NPCdefend();
    combat.defence_option = combat.work_option;
    AttackOption& d = combat.defence_option;
    if (d.option_kind == DEFENCE_BLOCK) copy_text(msg_defend_weapon, d.weapon_text);
    if (d.option_kind != DEFENCE_COUNTERSTRIKE) return;
    const int hand = d.armed ? d.hand : 0;
    int attack = 0;
    // An empty hand falls back on a natural attack: the punch for the player, one of the usable
    // attack slots for a creature.
    if (hand != 0) attack = fighter_held_item(defender, hand);
    if (attack == 0) attack = defender == -1 ? PLAYER_PUNCH : cre_choose_natural_attack(defender);
    // The flag is raised only around this one setup and lowered before the result is tested, so a
    // declined counterstrike cannot leave it set.
    combat.counterstrike_setup = 1;
    // The attack number is an object id or a natural attack code, and only the hand tells
    // cre_prepare_attack which. The hand is therefore passed on only when the number is the item
    // held in it.
    const int done = cre_prepare_attack(attack, defender, attack == fighter_held_item(defender, hand) && hand ? hand : 0,
                                        attacker, 0);
    combat.counterstrike_setup = 0;
    if (!done) {
        // The counterstrike came to nothing: the defender only dodges.
        d.option_kind = DEFENCE_DODGE;
        return;
    }
    // These words have buffers of their own, so the attacker's weapon, aspect and body part stay
    // intact for messages that name both blows.
    copy_text(msg_bodypart_counterstrike, combat.work_option.part_text);
    copy_text(msg_defend_weapon, combat.work_option.weapon_text);
    copy_text(msg_defend_aspect, attack_noun(combat.work_option.aspect_text));
    // The copy brings OPTION_MELEE along as its kind, so the kind has to be set back to a
    // counterstrike afterwards, or the later steps would not know the defence.
    combat.defence_option = combat.work_option;
    combat.defence_option.option_kind = DEFENCE_COUNTERSTRIKE;
}

int fighter_level(int fighter, const AttackOption& o) {
    // A named skill wins over the level stored in the option. A creature left with 0 fights at 35,
    // while the player's 0 stays 0.
    int level = o.skill_name[0] ? cre_skill_level(fighter, o.skill_name) : o.skill_level;
    if (fighter != -1 && level == 0) level = 35;
    return level;
}

int fighter_roll(int fighter, int penalty, int bonus, int level, const char* skill) {
    // The level counts only for creatures. The player's roll goes by the skill's name through
    // plr_use_skill, so a changed level alone does not alter it.
    if (fighter == -1) return plr_use_skill(penalty, bonus, skill, 0);
    return roll_check(penalty, level + bonus);
}

bool is_spirit(int fighter) { return cre_slot_valid(fighter) && Cre[fighter].cre_class == CRE_CLASS_SPIRIT; }

// The shield the struck body holds against the missile: defence 14, grade 3.
void shield_check(int struck, int& kind, int& grade) {
    const AttackOption& a = combat.attack_option;
    // The player may have a shield in either hand, a creature has a single shield field. Since Cre
    // is indexed without a test here, the struck one must be -1 or a valid slot.
    const int hands = struck == -1 ? 2 : 1;
    for (int hand = 1; hand <= hands; ++hand) {
        const int id = struck == -1 ? fighter_held_item(-1, hand) : Cre[struck].shield;
        if (id == 0) continue;
        ObjectRecord shield;
        obj_record(id, shield);
        if (!obj_id_is_valid(id) || !obj_is_shield(shield)) continue;
        // The first shield that covers the part ends the search. When none does, kind and grade
        // keep what the caller passed in, such as a dodge.
        if (shield_covers(struck, a.hit_part, shield, fighter_x(combat.attacker), fighter_y(combat.attacker))) {
            kind = DEFENCE_SHIELD_COVER;
            grade = 3;
            return;
        }
    }
}

// Where a missile that reached a creature ends up: in the body it pierced,
// broken, or on the ground where it fell.
void place_missile(const ExchangeOutcome& out) {
    const AttackOption& a = combat.attack_option;
    const int id = combat.missile_id;
    // Without a valid object there is nothing left to place.
    if (!obj_id_is_valid(id)) return;
    ObjectRecord item;
    obj_record(id, item);
    const int struck = combat.struck_creature;
    // Only a strike of 2 or more by a throwing weapon on a creature can break it or leave it in
    // the body. A missile that struck the player goes straight to the ground.
    if (out.attacker_strike >= 2 && cre_slot_valid(struck) && obj_is_throwing_weapon(item)) {
        // For subclass 6, one draw in ten breaks the missile. The return matters: the broken piece
        // has been dropped, and the whole missile must not be placed as well.
        if (item.subclass == 6 && body_draw(10) == 0) {
            char text[128];
            char name[sizeof item.name + 1];
            copy_field(name, sizeof name, item.name, sizeof item.name);
            format_text(text, sizeof text, "+The %s breaks!", name);
            show_message(text);
            drop_broken_arrow(combat.landing_x, combat.landing_y, id);
            return;
        }
        if (a.aspect_index != ASPECT_INDEX_BLUNT) {
            int keep = id;
            // A free item is stored again with the mark added, and the id that comes back is the
            // one handed to the creature. If storing gives 0 or the creature does not take it, the
            // original id falls to the ground below.
            if (obj_owner_status(item).free) {
                ObjectRecord marked = item;
                marked.ownflag |= OWN_NOT_VILLAGE_GOODS;
                keep = obj_store_record(marked);
            }
            if (keep && cre_add_item(struck, keep, 1)) return;
        }
    }
    aseta_heitetty_esine(combat.landing_x, combat.landing_y, id);
}

void wounds_both_ways(const ExchangeOutcome& out) {
    AttackOption& a = combat.attack_option;
    const AttackOption& d = combat.defence_option;
    if (out.attacker_strike) {
        int impact = RealImpact(out.attacker_strike, a.impact, a.deathblow);
        // The cap comes after RealImpact, so it binds a deathblow too.
        if (impact > a.impact_cap) impact = a.impact_cap;
        if (a.option_kind == OPTION_MISSILE && a.damage_kind == 0 && a.item.subclass == 6)
            a.damage_kind = DAMAGE_BLUNT_ARROW;
        cre_inflict_wound(combat.defender, a.damage_kind, impact, a.hit_part, a.hit_side, combat.attacker);
    }
    // Both blows come from one outcome and nothing is tested between them, so the defender's blow
    // lands whatever the first wound did. Its part and side were rolled on the attacker's body.
    if (out.defender_strike) {
        int impact = RealImpact(out.defender_strike, d.impact, 0);
        if (impact > d.impact_cap) impact = d.impact_cap;
        cre_inflict_wound(combat.attacker, d.damage_kind, impact, d.hit_part, d.hit_side, combat.defender);
    }
}

}  // namespace

void sync_combat_penalties(int level_a, int& penalty_a, int level_b, int& penalty_b) {
    debug_message_format(">ML A: %d (-%d) -- ML B: %d (-%d)", level_a, penalty_a, level_b, penalty_b);
    // An example: level 30 with penalty 50 against level 60 with penalty 20 gives -20 and 40. The
    // shift is 20, the penalties become 30 and 0, and the sides roll at 0 and 60. If neither side
    // is negative, nothing changes.
    const int a = level_a - penalty_a, b = level_b - penalty_b;
    debug_message_format("EML A: %d -- EML B: %d", a, b);
    if (a >= 0 && b >= 0) return;
    int shift;
    if (a >= 0) shift = -b;
    else if (b >= 0) shift = -a;
    else shift = std::abs(a - b);
    debug_message_format(">PEN muutos: %d", shift);
    penalty_a = penalty_a > shift ? penalty_a - shift : 0;
    penalty_b = penalty_b > shift ? penalty_b - shift : 0;
    // The new penalties, then the effective levels they leave.
    debug_message_format(">EML_sync A_PEN:%d D_PEN:%d", penalty_a, penalty_b);
    debug_message_format(">EML A: %d -- EML B: %d", level_a - penalty_a, level_b - penalty_b);
}

void fumble_gives_advantage(int fumbler, int degree, int hand, int opponent) {
    // The upper hand goes with a weapon dropped, not with a fumble kept in hand.
    if (degree && cre_fumble_check(fumbler, degree, hand)) give_tactical_advantage(opponent);
}

void set_attack_words(const AttackOption& a) {
    copy_text(msg_attack_weapon, a.weapon_text);
    copy_text(msg_attack_aspect, attack_noun(a.aspect_text));
    copy_text(msg_bodypart, a.part_text);
}

// One step up, with 3 as the ceiling: 2 becomes 3 and 3 stays.
int undefended_grade(int attack_grade) { return attack_grade < 3 ? attack_grade + 1 : attack_grade; }

int cre_resolve_attack(int attacker, int weapon, int hand, int target, int launcher) {
    // 1. The view, the two sides and the attack's setup.
    view_rebuild_request = 1;
    // Brought to -1 before anything is stored, because all later tests for the player compare with
    // -1.
    if (target == 1000) target = -1;
    combat.attacker = attacker;
    combat.defender = target;
    if (!cre_prepare_attack(weapon, attacker, hand, target, launcher)) return 0;

    // 2. Effort and noise.
    if (attacker == -1) {
        Plr.exertion = 10;
        plr_noise = 3;
    } else if (cre_slot_valid(attacker)) {
        Cre[attacker].exertion = 10;
    }
    // A noise already above 3 is left alone, together with the place it came from.
    if (noise_level <= 3) raise_turn_noise(fighter_x(attacker), fighter_y(attacker), 3);

    // 3. The attack option and its words.
    combat.attack_option = combat.work_option;
    // A reference into combat, not a copy: the changes fly makes to impact, dice and hit part show
    // up here.
    AttackOption& a = combat.attack_option;
    // A shot is made with the bow's skill, so it replaces the one prepare_weapon took from the
    // missile.
    if (a.is_shot && obj_id_is_valid(a.launcher_id)) {
        ObjectRecord bow;
        obj_record(a.launcher_id, bow);
        copy_field(a.skill_name, sizeof a.skill_name, bow.skill, sizeof bow.skill);
        current_object = bow;
        naming_scratch = bow;
        copy_text(msg_attack_bow, obj_name_with_unit(-1, 1, 0));
    } else {
        msg_attack_bow[0] = 0;
    }
    set_attack_words(a);
    msg_attacker = attacker;
    msg_defender = combat.defender;

    // 4. The declaration; a player who cannot see the attacker only feels it.
    const bool missile = a.option_kind == OPTION_MISSILE;
    const char* key = hand == 0          ? "UNARMED_ATTACK_DECLARATION"
                      : !missile         ? "WEAPON_ATTACK_DECLARATION"
                      : a.is_shot        ? "BOW_ATTACK_DECLARATION"
                                         : "THROW_ATTACK_DECLARATION";
    if (combat.defender == -1 && attacker != -1 && !is_in_view(fighter_x(attacker), fighter_y(attacker)))
        show_message(message_by_key("CANT_SEE_ATTACKER"));
    else
        tell_about(attacker, key);

    // 5. The missile's flight.
    bool accidental = false;
    // A flight that reached nothing still counts as an attack that took place, hence the 1.
    if (missile && !fly(attacker, accidental)) return 1;
    // Read again after the flight, which may have struck someone else. From here on the target
    // parameter may be out of date.
    const int defender = combat.defender;
    msg_defender = defender;

    // 6. The defence.
    combat.work_option.option_kind = 0;
    choose_defence(attacker, defender);
    AttackOption& d = combat.defence_option;
    if (d.option_kind == DEFENCE_MISSILE_DODGE) copy_text(d.skill_name, "MOVEDODGE");

    // 7. Skill levels.
    const int attacker_level = fighter_level(attacker, a);
    // The order is the reverse of fighter_level: a level already in the defence option wins, and
    // the skill's name is looked up only when that is 0.
    int defender_level = d.skill_level;
    if (defender_level == 0) {
        defender_level = d.skill_name[0] ? cre_skill_level(defender, d.skill_name) : 0;
        if (defender != -1 && defender_level == 0) defender_level = 35;
    }
    debug_message_format("A-SKILL:%s(%d) D-SKILL:%s(%d)", a.skill_name, attacker_level, d.skill_name, defender_level);

    // 8. The weapons' classes: the longer or better weapon gets a bonus.
    const int attack_class = missile ? 0 : a.weapon_class, defence_class = missile ? 0 : d.weapon_class;
    // Class 5 against class 3 gives the attacker 10, and 3 against 5 gives the defender 10.
    // Missiles set both classes to 0, so no bonus arises.
    const int wc = (attack_class - defence_class) * 5;
    msg_attack_class = uint8_t(attack_class);
    msg_defense_class = uint8_t(defence_class);
    msg_wc_bonus = uint8_t(std::abs(wc));
    debug_message_format(">WPMOD: A:%d D:%d = %d", attack_class, defence_class, wc);
    int attacker_bonus = 0, defender_bonus = 0;
    if (wc < 0) defender_bonus = -wc;
    if (wc > 0) attacker_bonus = wc;
    const bool parried = d.option_kind == DEFENCE_BLOCK || d.option_kind == DEFENCE_COUNTERSTRIKE;
    if ((attacker == -1 || defender == -1) && hand != 0 && wc != 0) {
        if (wc < 0 && parried) show_message(message_by_key("WC_BONUS_DEFENDER_WINS"));
        else if (wc < 0 && d.option_kind == DEFENCE_DODGE) show_message(message_by_key("WC_BONUS_DODGE"));
        else if (wc > 0) show_message(message_by_key(parried ? "WC_BONUS_ATTACKER_WINS" : "WC_BONUS_ATTACKER"));
    }

    // 9. Wounds, fatigue, hunger and load, and the player's foes around.
    int attacker_penalty = 0, defender_penalty = 0;
    for (int kind = 1; kind <= 4; ++kind) {
        attacker_penalty += cre_penalty(attacker, kind);
        defender_penalty += cre_penalty(defender, kind);
    }
    if (defender == -1) {
        // Mode 0 counts fallen foes as well. The first foe costs nothing and each further one 10,
        // so three make a penalty of 20. Only the player as defender pays it.
        const int n = plr_count_adjacent_fighters(-1, 0);
        if (n > 1) {
            defender_penalty += 10 * n - 10;
            debug_message_format(">OUTNUMBERED BY %d NPCs", n);
        }
    }

    // 10. Melee: who is down, the aimed zone, one hand on a heavy weapon.
    if (a.option_kind == OPTION_MELEE) {
        // Both tests may hold at once, and then each side gets its 20.
        if (fighter_is_down(defender)) {
            attacker_bonus += 20;
            debug_message("prone modifier: Attacker +20");
        }
        if (fighter_is_down(attacker)) defender_bonus += 20;
        const int zone = zone_penalty_of(a.zone_penalty);
        attacker_penalty += zone;
        if (zone) debug_message_format("ZonePenalty: %d", zone);
        if (hand != 0) {
            const int penalty = cre_check_wield_injuries(attacker, a.item, 0);
            attacker_penalty += penalty;
            debug_message_format(">HANDPENALTY:%d", penalty);
        }
    }

    // 11. The defence's own penalties.
    if (d.option_kind == DEFENCE_COUNTERSTRIKE && d.zone_penalty) {
        defender_penalty += zone_penalty_of(d.zone_penalty);
        debug_message_format("DEFENDER ZonePenalty: %d", zone_penalty_of(d.zone_penalty));
    }
    if (parried && hand != 0 && d.item.item_class != 0) {
        const int penalty = cre_check_wield_injuries(defender, d.item, 1);
        if (penalty) {
            current_object = d.item;
            msg_item = -1;
            naming_scratch = current_object;
            format_text(msg_var_text, sizeof msg_var_text, "%d", penalty);
            if (defender == -1) show_message(message_by_key("TWO-HANDED_PENALTY"));
            defender_penalty += penalty;
            debug_message_format(">DEFENDER HANDPENALTY:%d", penalty);
        }
    }

    // 12. Neither side fights below nothing.
    sync_combat_penalties(attacker_level, attacker_penalty, defender_level, defender_penalty);

    // 13. The rolls.
    int attack_grade = (attacker == -1 && missile)
                           ? combat.missile_grade
                           : fighter_roll(attacker, attacker_penalty, attacker_bonus, attacker_level, a.skill_name);
    // Kept apart from the option because a dodge or a shield may still change it; the missile step
    // writes the result back.
    int defence_kind = d.option_kind;
    int defence_grade = 0;
    if (defence_kind != DEFENCE_NONE)
        defence_grade = fighter_roll(defender, defender_penalty, defender_bonus, defender_level, d.skill_name);
    if (attacker == -1 && is_spirit(defender)) {
        attack_grade = 0;
        defence_grade = 3;
    }
    // This lift matters in melee alone, since a missile's grade is set anew just below.
    if (defence_kind == DEFENCE_NONE) {
        debug_message_format("Puolustus Ignore: SUCCESS (%d) BOOST", attack_grade);
        attack_grade = undefended_grade(attack_grade);
        debug_message_format("Puolustus Ignore: SUCCESS NOW %d", attack_grade);
    }

    // 14. A missile's grades come from its flight, and a shield may catch it.
    if (missile) {
        attack_grade = is_spirit(defender) ? 0 : combat.missile_grade;
        if (combat.missile_dodge) defence_kind = DEFENCE_MISSILE_DODGE;
        defence_grade = combat.missile_defence_grade;
        // The shield is looked at last so that it overrules the dodge, and only for a missile that
        // reached a body.
        if (combat.reached_creature) shield_check(defender, defence_kind, defence_grade);
        d.option_kind = defence_kind;
    }

    // 15. The exchange.
    const ExchangeOutcome out = resolve_exchange(a.option_kind, attack_grade, defence_kind, defence_grade);

    // 16. Where the missile ends up.
    if (missile) {
        if (combat.hit_obstacle) report_missile_obstacle();
        if (combat.stopped_at_contour) {
            obj_record(combat.missile_id, current_object);
            msg_item = -1;
            naming_scratch = current_object;
            show_message(message_by_key("CANT_THROW_PAST_CONTOUR"));
        }
        if (combat.reached_creature) place_missile(out);
    }

    // 17. Stumbles, fumbles and the weapons' clash.
    const int flag = (out.attacker_stumble & out.defender_stumble) ? 0 : 1;
    // The defender is checked first, then the attacker, and the same again for fumbles. When both
    // sides fail a check of one sort, the later call for the upper hand is the one in the
    // defender's favour.
    if (out.defender_stumble && cre_stumble_check(defender, out.defender_stumble, flag))
        give_tactical_advantage(attacker);
    if (out.attacker_stumble && cre_stumble_check(attacker, out.attacker_stumble, flag))
        give_tactical_advantage(defender);
    fumble_gives_advantage(defender, out.defender_fumble, d.hand, attacker);
    fumble_gives_advantage(attacker, out.attacker_fumble, a.hand, defender);
    if (out.clash && a.armed) cre_weapon_break_check(attacker, a.hand, a.damage_kind, out.clash, defender, d.hand);

    // 18. Wounds both ways.
    wounds_both_ways(out);

    // 19. Who has the upper hand now.
    announce_tactical_advantage();

    // 20. The defender's answer and its allies'.
    if (cre_slot_valid(defender) && !accidental) {
        cre_morale_check(defender, attacker, 1);
        cre_call_group(defender, attacker);
        cre_update_body_state(defender);
    }
    return 1;
}

bool shield_covers(int holder, int part, const ObjectRecord& shield, int from_x, int from_y) {
    const int bits = shield_bits(holder);
    // The highest bit wins: 2 and 4 together count as high, and 8 beats both.
    const int mode = (bits & 8) ? 3 : (bits & 4) ? 2 : (bits & 2) ? 1 : 0;
    const int r = holder == -1 ? cre_relative_direction(-1, from_x, from_y) : cre_relative_direction(holder, from_x, from_y);
    char name[sizeof shield.name + 1];
    copy_field(name, sizeof name, shield.name, sizeof shield.name);
    // The first letter is left out so that the name matches with a capital or a small r.
    const bool round = std::strstr(name, "oundshield") != nullptr;
    // Directions run from 0, straight ahead, to 7. Behind the holder, at 3, 4 and 5, the centre
    // and high stances cover nothing.
    const bool front = r == 0 || r == 1 || r == 7;
    const bool flank = r == 2 || r == 6;
    // The side that holds the shield: the player's left, a creature's right.
    const bool shield_side = holder == -1 ? (r >= 5 && r <= 7) : (r >= 1 && r <= 3);
    switch (mode) {
    case 0:
        return shield_side && part_in(part, {P_FOREARM, P_HAND});
    // Centre: from the front any shield covers the thorax but only a round one the hip; from the
    // flank even the thorax needs a round one.
    case 1:
        if (front)
            return part_in(part, {P_FOREARM, P_HAND, P_THORAX}) ||
                   (round && part_in(part, {P_NECK, P_SHOULDER, P_UPPER_ARM, P_ELBOW, P_ABDOMEN, P_HIP, P_GROIN,
                                            P_THIGH, P_KNEE}));
        if (flank)
            return part_in(part, {P_FOREARM, P_HAND}) ||
                   (round && part_in(part, {P_UPPER_ARM, P_ELBOW, P_THORAX, P_GROIN}));
        return false;
    // High: the head is gained at the cost of the legs. The skull is covered from the front only,
    // and even a round shield leaves hip, thigh and knee open.
    case 2:
        if (front)
            return part_in(part, {P_SKULL, P_EYE, P_FACE, P_NECK, P_FOREARM, P_HAND}) ||
                   (round && part_in(part, {P_SHOULDER, P_UPPER_ARM, P_ELBOW, P_THORAX, P_ABDOMEN, P_GROIN}));
        if (flank)
            return part_in(part, {P_EYE, P_FACE, P_FOREARM, P_HAND}) ||
                   (round && part_in(part, {P_UPPER_ARM, P_ELBOW, P_THORAX}));
        return false;
    default:
        // The side stance works on the shield side alone, but there it also reaches one step
        // behind the flank: direction 5 for the player, 3 for a creature.
        if (!shield_side) return false;
        return part_in(part, {P_FOREARM, P_HAND, P_THORAX}) ||
               (round && part_in(part, {P_NECK, P_SHOULDER, P_ABDOMEN, P_HIP, P_GROIN, P_THIGH, P_KNEE}));
    }
}
