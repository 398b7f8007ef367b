/*
 * Takes a thrown or shot missile from the launch roll to the place where it ends up, and also
 * handles worn bowstrings, the hand that holds the arrow and creatures getting their weapons
 * ready. The full flight turns skill, gear and quality into an accuracy, a speed and a cone, hands
 * them to the tracer and reads the trace back into the combat state. The checks for creatures and
 * obstacles judge one cell at a time from shared state: the accuracy, the launch speed, the aimed
 * target. These have to be set before the trace starts. For a missile with no declared target, the
 * square aimed at must be stored first as well.
 */
#include "body/missile_flight.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "base/text_ring.h"
#include "body/body_condition.h"
#include "body/body_queries.h"
#include "body/combat_state.h"
#include "body/fighters.h"
#include "body/skills.h"
#include "body/attack_resolver.h"
#include "body/weapon_tests.h"
#include "console/console.h"
#include "creatures/creature_files.h"
#include "creatures/creature_traits.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_types.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/map_marks.h"
#include "objects/map_object_table.h"
#include "objects/object_names.h"
#include "objects/object_store.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"
#include "ui/sound.h"
#include "work/missile_tracer.h"

// From 0 to 100 once a launch has been worked out. It caps the quality of a hit in
// missile_hit_check.
int missile_accuracy = 0;
// Holds the launch text of the player's latest throw at a square, moved here by missile_at_square.
char missile_report[256] = "";

namespace {

// A launch at a creature of this class is set to the lowest grade, whatever was rolled.
constexpr int CLASS_NEVER_HIT = 50;
constexpr int NO_TARGET = COMBAT_NOBODY;
// The cell of the last obstacle met, for its report.
int obstacle_x = 0, obstacle_y = 0;
// The square a missile without a declared target is thrown at.
int square_x = 0, square_y = 0;
// The launch speed of the flight under way.
float flight_speed = 1.0f;

// A place outside the world counts as terrain 32. Water never stops a missile, even where it is
// flagged as an obstacle.
bool cell_stops_missiles(int x, int y) {
    const uint32_t f = terrain_flags_of(in_world_grid(x, y) ? terrain_at(x, y) : 32);
    return (f & TF_OBSTACLE) && !(f & TF_WATER);
}

int grade_of(const ObjectRecord& r) {
    // The grade sits in the low three bits. Unset (0) counts as 3, the middle grade, which leaves
    // the accuracy unchanged.
    const int g = r.quality & 7;
    return g == 0 ? 3 : g;
}

// A draw of lo..hi.
int draw_between(int lo, int hi) { return lo + body_draw(hi - lo + 1); }

// The skill field has a fixed width, so it is copied into a buffer one byte longer before being
// searched as a string.
bool launcher_is_crossbow(const ObjectRecord& launcher) {
    char skill[sizeof launcher.skill + 1];
    copy_field(skill, sizeof skill, launcher.skill, sizeof launcher.skill);
    return std::strstr(skill, "CROSSBOW") != nullptr;
}

// The top of a body over the ground it stands on, in metres.
float fighter_top(int f) { return cre_elevation(f) + float(cre_body_height(f)) / 100.0f; }

}  // namespace

// Clears the accuracy, the report and the last obstacle. The square aimed at and the launch speed
// keep their values until they are next set.
void reset_missile_state() {
    missile_accuracy = 0;
    missile_report[0] = 0;
    obstacle_x = obstacle_y = 0;
}

float GetMissileVelocity(const ObjectRecord& item) {
    const float minus = item.weight * 0.5f;
    // Weight 4 gives 20 - 2 = 18, and from weight 38 up the speed stays at 1. The floor matters
    // because fly_missile later divides by the launch speed.
    const float v = std::max(1.0f, 20.0f - minus);
    char name[sizeof item.name + 1];
    copy_field(name, sizeof name, item.name, sizeof item.name);
    debug_message_format("GetMissileVelocity %s - WT: %.2f vminus: %.2f - VELOCITY: %.2f", name,
                         double(item.weight), double(minus), double(v));
    return v;
}

float missile_aero(const ObjectRecord& item) {
    // Real missiles are sorted out first, whatever their item class.
    if (item.subclass == SUBCLASS_MISSILE) return 1.0f;
    if (item.item_class == 2) return 600.0f - item.weight * 10.0f;
    if (item.item_class == 1) {
        // The balance is squared, so 5 gives 25. With no balance recorded the weight stands in:
        // weight 2 gives 60.
        const int balance = item.coverage[1];
        return balance != 0 ? float(balance * balance) : item.weight * 5.0f + 50.0f;
    }
    if (item.item_class == 11) return 800.0f;
    return item.weight < 0.25f ? 950.0f : 50.0f;
}

// A size in percent: a missile whose quality is below 100 minus the size misses. An invalid slot
// counts as full size, and so does any human, standing or not; other creatures go by weight, 20 kg
// giving 45.
int cre_missile_target_size(int creature) {
    if (creature == -1) return fighter_is_down(-1) ? 50 : 100;
    if (!cre_slot_valid(creature)) return 100;
    if (cre_is_human(creature)) return 100;
    const float w = fighter_weight_kg(creature);
    if (w < 5) return 15;
    if (w < 15) return 30;
    if (w < 30) return 45;
    if (w < 45) return 60;
    if (w < 60) return 75;
    return 100;
}

// Answers 1 for a hit, 0 when nobody here concerns the missile, and -1 when it went by someone who
// could have been hit. Only 1 and -1 write to the combat state.
int missile_hit_check(int x, int y, int quality) {
    const int target = combat.aimed_target;
    if (target == NO_TARGET) return 0;
    int met;
    // The player's square is compared first, because the player is no creature slot and goes by
    // -1.
    if (x == player_x && y == player_y) met = -1;
    else met = creature_at(x, y);
    if (met == combat.attacker) return 0;  // the thrower's own square
    if (met != -1 && !cre_slot_valid(met)) return 0;
    // A creature of the thrower's band lets its fellows' missiles pass.
    if (combat.attacker >= 0 && met >= 0 && met != target && Cre[met].lauma != 0 &&
        Cre[met].lauma == Cre[combat.attacker].lauma)
        return 0;
    // A missile aimed at a taller body passes over a lower one.
    if (met != target && fighter_top(met) < fighter_top(target)) return 0;

    debug_message_format("Missile osumatarkistus. NPC: %d (%d,%d) laatu: %d", met, x, y, quality);
    // The path's nearness to the middle of the square, but never better
    // than the launch's accuracy.
    int q = std::min(quality, missile_accuracy);
    int s = cre_missile_target_size(met);
    static const float aim_share[4] = {1.0f, 0.5f, 0.4f, 0.3f};
    // Aiming at a part shrinks the target, rounded up: size 75 with modifier 1 becomes 38. Entry 0
    // of the shares is never read, since the test lets only 1 to 3 through.
    if (combat.aim_modifier >= 1 && combat.aim_modifier <= 3) s = int(std::ceil(float(s) * aim_share[combat.aim_modifier]));
    int dodge = 0;
    bool hit = true;
    // Size 38 needs a quality of at least 62. A full-size target skips this and can escape only by
    // dodging. The 3 marks a miss through size, not a dodge.
    if (s < 100 && q < 100 - s) {
        dodge = 3;
        hit = false;
    } else {
        // Who is on the move may step out of the missile's way: the player
        // who moved, a roused creature whose last doings were moving or
        // attacking.
        const uint8_t bits = met == -1 ? Plr.LastActionBit : Cre[met].LastActionBit;
        // The test for the player comes first in each of these, so that Cre is never indexed with
        // -1.
        const bool roused = met == -1 || Cre[met].move_mode == 99 || Cre[met].move_mode == 2 || Cre[met].move_mode == 4;
        const bool can_dodge = met == -1 ? (bits & 0x02) != 0 : roused && (bits & 0x03) != 0;
        if (can_dodge) {
            const int m = cre_movedodge_level(met);
            debug_message_format("MOVEDODGE ML: %d", m);
            const int velocity = std::max(1, int(std::ceil(flight_speed)));
            // First contest, speed against dodging. Speed 20 draws 0 to 19 and skill 40 draws 0 to
            // 39; the dodge needs the higher draw, so a tie favours the missile. A skill of 0
            // draws 0 and can't win.
            const int u = body_draw(velocity);
            const int d = body_draw(std::max(1, m));
            debug_message_format("rndvelocity %.2f - %d  rndmovedodge %d - %d.", double(flight_speed), u, m, d);
            if (u < d) {
                debug_message("Movedodge voitti velocityn! ei osu.");
                // The low bit of the last action chooses between 1 and 2, which
                // append_defence_phrase turns into different wordings.
                dodge = (bits & 0x01) ? 1 : 2;
                hit = false;
            } else {
                // A second chance for the dodger, this time against the hit's quality and with
                // fresh draws. Again a tie lets the missile hit.
                const int qd = body_draw(std::max(1, q));
                const int e = body_draw(std::max(1, m));
                debug_message_format("Laatu vs Movedodge random: %d/%d - %d/%d", qd, q, e, m);
                if (qd < e) {
                    debug_message("Olento v\xE4isti missilen!");
                    dodge = (bits & 0x01) ? 1 : 2;
                    hit = false;
                }
            }
        }
    }
    if (hit) {
        combat.struck_creature = met;
        combat.reached_creature = 1;
        combat.hit_quality = q;
        // Wipes what an earlier creature on the same path may have left by dodging.
        combat.missile_dodge = 0;
        combat.missile_defence_grade = 0;
        return 1;
    }
    combat.reached_creature = 0;
    combat.missile_dodge = dodge;
    combat.missile_defence_grade = 3;
    // The flight may go on and meet others, whose checks overwrite the plain fields. The first
    // passing of the declared target is therefore kept apart.
    if (met == target && !combat.passed_target) {
        combat.passed_target = 1;
        combat.passed_hit_quality = q;
        combat.passed_missile_dodge = dodge;
        combat.passed_defence_grade = 3;
    }
    return -1;
}

// Answers 1 when the missile stops in the cell and 0 when it flies on. A roof stops it whatever
// its quality.
int missile_obstacle_check(int x, int y, int q, int tx, int ty) {
    const int code = in_world_grid(x, y) ? terrain_at(x, y) : 32;
    const uint32_t f = terrain_flags_of(code);
    if (f & TF_ROOF) return 1;
    if (!(f & TF_OBSTACLE) || (f & TF_WATER)) return 0;
    // How much of the missile's way the cell's growth or structure bars.
    int h;
    // A sapling bars 10. Another young tree bars 66 if its cell is tall and the see-all switch is
    // off, otherwise 33.
    if (f & TF_YOUNG_TREE) h = is_sapling_at(x, y) ? 10 : ((f & TF_TALL) && !see_all_switch) ? 66 : 33;
    else if (f & TF_FENCE) h = 10;
    else if (is_tree_at(x, y)) h = 90;
    else h = 50;
    bool stops;
    // A quality of 1000 or more is a sure stop, with no draw made.
    if (q >= 1000) stops = true;
    else if (h >= 90 || h >= q || (x == tx && y == ty)) stops = !(q < 100 - h);
    else stops = body_draw(std::max(1, q)) < body_draw(h);
    if (stops) {
        // Kept for missile_hits_obstacle, which names the terrain and lays the missile down there.
        obstacle_x = x;
        obstacle_y = y;
    }
    return stops ? 1 : 0;
}

void missile_hits_obstacle() {
    const int id = combat.missile_id;
    if (is_in_view(obstacle_x, obstacle_y)) {
        copy_text(msg_var_text, with_indefinite_article(lower_case_copy(terrain_name_at(obstacle_x, obstacle_y))));
        show_message(message_by_key("MISSILE_HITS_OBSTACLE"));
    }
    // Without a valid object there is nothing to break or put down, though the collision has been
    // told.
    if (!obj_id_is_valid(id)) return;
    ObjectRecord item;
    obj_record(id, item);
    // One time in fifteen, and only for real missiles; a thrown axe or stone isn't put to this
    // draw.
    if (item.subclass == SUBCLASS_MISSILE && body_draw(15) == 0) {
        show_message(message_by_key("MISSILE_BREAKS"));
        drop_broken_arrow(obstacle_x, obstacle_y, id);
        return;
    }
    aseta_heitetty_esine(obstacle_x, obstacle_y, id);
}

void missile_blocked_by_contour() {
    obj_record(combat.missile_id, current_object);
    msg_item = -1;
    naming_scratch = current_object;
    show_message(message_by_key("CANT_THROW_PAST_CONTOUR"));
}

void report_missile_obstacle() { missile_hits_obstacle(); }
void report_missile_contour() { missile_blocked_by_contour(); }

// Shares its name with the tracer's function, which takes bare numbers and is called in step 8. A
// launcher above 0 with a valid id makes it a shot; anything else is a throw.
void fly_missile(int attacker, int defender, const ObjectRecord& missile, int launcher) {
    // 1. The missile as an object of its own; the thrower attacks.
    combat.attacker = attacker;
    combat.aimed_target = defender;
    // The result fields are cleared before the flight because step 10 and the sentence read them
    // even when nothing was met.
    combat.struck_creature = NO_TARGET;
    combat.reached_creature = 0;
    combat.passed_target = 0;
    combat.hit_obstacle = combat.stopped_at_contour = combat.too_far = 0;
    combat.missile_dodge = 0;
    combat.narration[0] = 0;
    combat.missile_id = obj_store_record(missile);

    // 2. The skill.
    ObjectRecord bow{};
    const bool shot = launcher > 0 && obj_id_is_valid(launcher);
    if (shot) obj_record(launcher, bow);
    char skill[32];
    // A shot uses the launcher's skill, a throw the missile's own.
    copy_field(skill, sizeof skill, shot ? bow.skill : missile.skill, shot ? sizeof bow.skill : sizeof missile.skill);
    const bool crossbow = shot && launcher_is_crossbow(bow);
    int ml = cre_skill_level(attacker, skill);
    // A thrown thing whose skill is missing, zero or out of range falls back on THROWING. A shot
    // has no such fallback: a level of 1000 or more simply becomes 0 below.
    if (!shot && (ml == 0 || ml >= 1000 || (attacker == -1 && plr_skill_slot(skill) < 0))) {
        copy_text(skill, "THROWING");
        ml = cre_skill_level(attacker, skill);
    }
    if (ml >= 1000) ml = 0;
    debug_message_format("Missiletaito: %s ML: %d", skill, ml);

    // 3. The launch roll.
    int penalty = cre_penalty(attacker, 1) + cre_penalty(attacker, 2);
    if (fighter_is_down(attacker)) penalty += 30;
    int bonus = 0;
    if (crossbow) {
        // The halving comes after the addition for lying down: 20 and 30 make 50, then 25.
        penalty /= 2;
        bonus = 10;
    }
    int grade = attacker == -1 ? plr_use_skill(penalty, bonus, skill, 0) : roll_check(penalty, ml + bonus);
    // The order of these corrections counts. A missile of the lowest quality can't launch better
    // than good, a crossbow's inferior launch is lifted to good, and the class that forces grade 0
    // comes last, so it overrides the crossbow.
    if (grade_of(missile) == 1 && grade > 2) grade = 2;
    if (crossbow && grade == 0) grade = 2;
    if (cre_slot_valid(defender) && Cre[defender].cre_class == CLASS_NEVER_HIT) grade = 0;
    combat.launch_grade = grade;

    // 4. Accuracy by the grade.
    int a;
    switch (grade) {
        case 0: a = draw_between(1, 25); break;
        case 1:
            a = crossbow ? draw_between(45, 60) : draw_between(35, 50);
            // Skill above the draw pulls it up by less than a third of the gap: a draw of 40 with
            // level 80 adds 0 to 12.
            if (a < ml) a += body_draw(std::max(1, (ml - a) / 3));
            break;
        case 2: {
            a = crossbow ? draw_between(75, 85) : draw_between(65, 75);
            if (a < ml) {
                const int d = (ml - a) / 3;
                // A third of the gap is certain and up to two more are drawn. A draw of 70 with
                // level 100 has d = 10 and ends between 80 and 98.
                a += d + body_draw(std::max(1, d)) + body_draw(std::max(1, d));
            }
            break;
        }
        default:
            a = draw_between(91, 100);
            if (a < ml) a += body_draw(std::max(1, ml - a));
            break;
    }
    static const char* const grade_keys[4] = {"MISSILE_INFERIOR", "MISSILE_MARGINAL", "MISSILE_GOOD",
                                              "MISSILE_SUPERIOR"};
    // The text waits in the combat state until the sentence is composed or missile_at_square moves
    // it to the report.
    copy_text(combat.narration, message_by_key(grade_keys[std::clamp(grade, 0, 3)]));
    debug_message_format("Missile_success:%d accuracy:%d", grade, a);

    // 5. The missile's own quality.
    switch (grade_of(missile)) {
        case 1: a /= 2; break;
        case 2: a -= 15; break;
        case 4: a += 5; break;
        case 5: a += 10; break;
        default: break;
    }
    // Needed because the quality step can leave the range: a draw of 5 less 15 would be negative,
    // and 98 plus 10 too high.
    a = std::clamp(a, 0, 100);
    const int fx = fighter_x(attacker), fy = fighter_y(attacker);
    int tx = square_x, ty = square_y;
    if (defender != NO_TARGET) {
        tx = fighter_x(defender);
        ty = fighter_y(defender);
    }
    // A throw without a target at the thrower's own or a neighbouring square is exact, whatever
    // the roll or the missile's quality.
    if (defender == NO_TARGET && std::max(std::abs(tx - fx), std::abs(ty - fy)) <= 1) a = 100;
    missile_accuracy = a;

    // 6. Speed and drag.
    const float V0 = GetMissileVelocity(missile) + (shot ? float(std::clamp(bow.coverage[1] + 10, 40, 150)) : 0.0f);
    const float aero = missile_aero(missile);
    debug_message_format("Velocity: %.2f Aero: %.2f", double(V0), double(aero));
    if (!combat.quiet) {
        // A creature's throw is heard from where it stands.
        if (attacker != -1) set_sound_position(fx, fy);
        play_sample(shot ? "arrow" : "throw", 0);
        if (attacker != -1) set_sound_position(0, 0);
    }

    // 7. Heights and the cone.
    const float launch = obstacle_height_at(fx, fy) + 1.75f;
    const float aim = missile_aim_height(defender, tx, ty);
    // Counting from 101 keeps the cone open even for a perfect launch: accuracy 100 gives 0.0035,
    // accuracy 0 gives 0.3535.
    const float cone = float(101 - a) / 100.0f * 0.35f;
    debug_message_format("laukaisukorkeus: %.2f m / maali: %.2f m cone: %.2f", double(launch), double(aim),
                         double(cone));

    // 8. The flight.
    flight_speed = V0;
    fly_missile(fx, fy, tx, ty, cone, launch, aim, V0, aero);
    const MissileTrace& t = missile_trace;
    combat.flown_length = t.flown_length;
    combat.planned_length = t.planned_length;
    combat.hit_obstacle = t.blocked;
    combat.too_far = t.fell_short;
    combat.landing_x = t.end_x;
    combat.landing_y = t.end_y;

    // 9. The force of the hit.
    const float v = t.impact_speed;
    // The energy is capped at 1000 and then scaled by the share of speed kept. Weight 0.1 arriving
    // at 80 from a launch at 100 gives 640, times 0.8, over 100, which is 5.12 and rounds up to 6.
    const float energy = std::min(v * v * missile.weight, 1000.0f);
    combat.kinetic = std::min(10, int(std::ceil(energy * (v / V0) / 100.0f)));
    debug_message_format("MslHit VC:%.2f m/2 KE:%d", double(v), combat.kinetic);

    // 10. A missile that met nothing lands where it came down.
    if (!combat.reached_creature && !t.blocked && !combat.passed_target)
        aseta_heitetty_esine(t.end_x, t.end_y, combat.missile_id);
    view_rebuild_request = 1;
}

float missile_aim_height(int target, int x, int y) {
    // At a body: the top of it (its height in centimetres) over where it stands.
    if (target != COMBAT_NOBODY) return cre_elevation(target) + float(cre_body_height(target)) / 100.0f;
    float aim = obstacle_height_at(x, y);
    // An obstacle is aimed at 1.75 m above its cell's height, the same rise as the launch; open
    // ground is aimed at directly.
    if (cell_stops_missiles(x, y)) aim += 1.75f;
    return aim;
}

// ------------------------------------------------------------ the player's missiles

void missile_at_square(const ObjectRecord& item, int x, int y, int bow) {
    // The square has to be stored before the flight, which reads it when there is no target.
    square_x = x;
    square_y = y;
    fly_missile(-1, NO_TARGET, item, bow);
    copy_text(missile_report, combat.narration);
    // Emptied once copied, so that a later missile sentence doesn't open with this launch's text.
    combat.narration[0] = 0;
}

// The unnamed parameters are ignored. An invalid item answers 0 before anything is changed.
int missile_attack(int, int item, int attacker, int, int creature, int bow_or_item) {
    if (!obj_id_is_valid(item)) return 0;
    square_x = fighter_x(creature);
    square_y = fighter_y(creature);
    return cre_resolve_attack(attacker, item, 1, creature, bow_or_item);
}

// Answers the hand that holds the missile while the other holds the launcher, or 0 if the two
// aren't held so. In held, 5 marks a launcher and 6 a missile.
int plr_arrow_hand() {
    int held[3] = {0, 0, 0};
    for (int hand = 1; hand <= 2; ++hand) {
        const int slot = plr_wielded_slot(hand);
        // Both hands must hold something, so one empty hand settles the answer.
        if (slot == PLR_NO_SLOT) return 0;
        ObjectRecord r;
        obj_record(Plr.plr_inv_id[slot], r);
        held[hand] = obj_is_missile_weapon(r) ? 5 : r.subclass == SUBCLASS_MISSILE ? 6 : 0;
    }
    if (held[1] == 5 && held[2] == 6) return 2;
    if (held[1] == 6 && held[2] == 5) return 1;
    return 0;
}

// Adds the strain of a shot to the string's wear, or breaks the string if it was already worn out.
// A slot out of range or empty, or a bow with no valid string, changes nothing.
void plr_break_bowstring(int slot, int strain) {
    if (slot < 0 || slot >= PLR_INV_SLOTS || Plr.plr_inv_id[slot] == 0) return;
    ObjectRecord bow;
    obj_record(Plr.plr_inv_id[slot], bow);
    // The bow's effect_raw carries the object id of its string, 0 when unstrung.
    const int string_id = int(bow.effect_raw);
    if (string_id == 0 || !obj_id_is_valid(string_id)) return;
    ObjectRecord string;
    obj_record(string_id, string);
    int w;
    // Poor strings wear faster: grade 1 adds 1 or 2 beyond the strain, while grade 5 under strain
    // has an even chance to lose one point less.
    switch (string.quality & 7) {
        case 1: w = 1 + body_draw(2); break;
        case 2: w = 1; break;
        case 4: w = 0; break;
        case 5: w = (strain >= 1 && body_draw(2) == 0) ? -1 : 0; break;
        default: w = body_draw(2); break;
    }
    const int wear = string.coverage[1];
    // The wear from before this shot is tested. At wear 98, strain 3 and an extra 1 the string is
    // written back at 102 and holds; the next call breaks it. A strain of 100 breaks even a new
    // one.
    if (wear < 100 && strain < 100) {
        string.coverage[1] = uint8_t(std::clamp(wear + strain + w, 0, 255));
        obj_write_record(string_id, string);
        return;
    }
    // The string breaks: the bow, changed, goes back into its slot.
    bow.effect_raw = 0;
    char text[160];
    char name[sizeof bow.name + 1];
    copy_field(name, sizeof name, bow.name, sizeof bow.name);
    format_text(text, sizeof text, "!The string of your %s breaks!", name);
    show_message(text);
    const int count = Plr.plr_inv_count[slot];
    const uint8_t bits = bow.state_bits;
    const int changed = obj_store_record(bow);
    // If the changed bow can't be stored, the old one is still in its slot, since nothing is taken
    // out before this point.
    if (changed == 0) return;
    plr_take_from_slot_in_place(slot, 1);
    // The slot asked for is a wish; the answer is where the bow really went, and the state bits
    // are restored there.
    const int at = plr_insert_into_inventory(changed, 1, 0, slot);
    if (at >= 0 && at < PLR_INV_SLOTS) {
        ObjectRecord r;
        obj_record(Plr.plr_inv_id[at], r);
        r.state_bits = bits;
        obj_write_record(Plr.plr_inv_id[at], r);
    }
    (void)count;
    plr_recompute_carried_weight();
}

// ------------------------------------------------------------ creatures

int cre_can_shoot(int creature, int) {
    if (!cre_slot_valid(creature)) return 0;
    const CreatureRecord& c = Cre[creature];
    bool launcher = false, missile = false;
    ObjectRecord r;
    if (c.wielded && obj_id_is_valid(c.wielded) && obj_is_missile_weapon(obj_record(c.wielded, r))) launcher = true;
    for (int i = 0; i < CRE_INV_SLOTS; ++i) {
        if (c.inv_id[i] == 0 || c.inv_count[i] == 0 || !obj_id_is_valid(c.inv_id[i])) continue;
        obj_record(c.inv_id[i], r);
        if (obj_is_missile_weapon(r)) launcher = true;
        if (r.subclass == SUBCLASS_MISSILE) missile = true;
    }
    return launcher && missile ? 1 : 0;
}

// Does nothing for an animal or for a human who already wields something. It takes the first
// fitting weapon in slot order without comparing it with the rest.
void cre_ready_weapon(int creature) {
    if (!cre_slot_valid(creature) || !cre_is_human(creature)) return;
    CreatureRecord& c = Cre[creature];
    if (c.wielded != 0) return;
    for (int i = 0; i < CRE_INV_SLOTS; ++i) {
        if (c.inv_id[i] == 0 || c.inv_count[i] == 0 || !obj_id_is_valid(c.inv_id[i])) continue;
        ObjectRecord r;
        obj_record(c.inv_id[i], r);
        if (!obj_is_hand_weapon(r) || obj_is_shield(r)) continue;
        // The id is copied first, since taking the item out may empty the slot.
        const int id = c.inv_id[i];
        // If the item can't be taken, the search ends and the creature stays without a weapon in
        // hand.
        if (cre_take_from_slot(creature, i, 1) <= 0) return;
        c.wielded = id;
        // Set before the telling, so that the message has the weapon to name.
        msg_item = id;
        tell_about(creature, "WIELD_WEAPON");
        return;
    }
}
