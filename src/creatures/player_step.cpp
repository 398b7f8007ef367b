// The player's step test and the height test of every mover.
#include "creatures/player_step.h"

#include <algorithm>
#include <cstdlib>

#include "base/files.h"
#include "base/text_ring.h"
#include "body/body_services.h"
#include "body/body_condition.h"
#include "body/skills.h"
#include "console/console.h"
#include "creatures/creature_behaviour.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_looks.h"
#include "creatures/creature_services.h"
#include "creatures/movement_commands.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/terrain_queries.h"
#include "maps/terrain_types.h"
#include "objects/map_kinds.h"
#include "objects/object_store.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"
#include "ui/prompts.h"
#include "work/work_services.h"
#include "creatures/creature_turn_index.h"

namespace {

// Judges a single step: whether the player may enter a cell, and how steep the way between two
// cells is for the player or a creature. The step test is a chain running from terrain through ice
// and the objects on the target to a trap at the old cell, and the first check that objects ends
// it with its STEP_ code. On the way it can prompt and change Plr, Data and the ice, so it is no
// plain query. The climb test only reads, and is split so that the mover's half serves several
// target squares.
constexpr uint8_t PLANT_MARK_CLEARED = 0x04;
constexpr int TERRAIN_CLIFF = 20;
constexpr int TERRAIN_BLOCKING_39 = 39;
constexpr uint8_t CLASS_AQUATIC = 24;
constexpr int WEAK_ICE = 50;

// The ice at a cell gives way under the pounds.
bool ice_fails(int x, int y, int pounds) { return check_ice_breaks(x, y, pounds, 0) == 1; }

// Weapons in the player's hands with a point to drive into the ice.
int pointed_weapons_in_hand() {
    // Counts slots, not amounts: a stack in hand adds 1. A slot needs a positive count and a valid
    // id before its record is read, and a weapon whose point is 200 or more does not count.
    int n = 0;
    for (int slot = 0; slot < PLR_INV_SLOTS; ++slot) {
        const int id = Plr.plr_inv_id[slot];
        if (Plr.plr_inv_count[slot] <= 0 || !obj_id_is_valid(id)) continue;
        ObjectRecord r;
        obj_record(id, r);
        if (!(r.state_bits & (OBJ_IN_FIRST_HAND | OBJ_IN_SECOND_HAND))) continue;
        if (r.item_class == ITEM_WEAPON && r.point < 200) ++n;
    }
    return n;
}

// A swimmer tries to pull up onto the ice ahead.
int climb_onto_ice(int x, int y, int pounds) {
    // Three quarters of the load are tried first, so 200 pounds press as 150. When the ice breaks,
    // STEP_FREE lets the swimmer go on into the cell without a skill roll.
    if (ice_fails(x, y, pounds * 3 / 4)) {
        show_message("!You try to climb on the ice but it breaks!");
        do_break_ice(x, y);
        last_step_result = 1;
        return STEP_FREE;
    }
    // Each pointed weapon puts 20 into the second argument, so one in each hand passes 40. The
    // grade then sets the exertion, from 5 for a critical up to 10 in the default case.
    const int grade = plr_use_skill(1, 20 * pointed_weapons_in_hand(), "CLIMBING", 2);
    bool up = false;
    switch (grade) {
    case GRADE_CRITICAL:
        Plr.exertion = 5;
        up = true;
        break;
    case GRADE_SUCCESS: {
        Plr.exertion = 6;
        // Both rolls are made before they are compared; inside the && a failed agility roll would
        // skip the strength roll and shift later random results. A roll equal to the attribute
        // passes: with agi 12 and str 10, rolls of 12 and 10 succeed, 12 and 11 fail.
        const int agility_roll = roll_dice(3);
        const int strength_roll = roll_dice(3);
        up = agility_roll <= Plr.agi && strength_roll <= Plr.str;
        break;
    }
    case GRADE_FAILURE: Plr.exertion = 7; break;
    default: Plr.exertion = 10; break;
    }
    last_step_result = 1;
    if (up) {
        msg_npc = -1;
        show_message(message_by_key("ICE_CLIMB_SUCCESS"));
        Plr.body_state = 1;
        return STEP_FREE;
    }
    show_message(random_below(2) == 0 ? "!You fail to lift yourself up onto the ice."
                                      : "!You struggle to pull yourself onto the ice but fail.");
    return STEP_BLOCKED;
}

// Ice on the target that is not under the player yet.
int ice_ahead(int x, int y, int direction) {
    const int pounds = cre_total_weight_lb(-1);
    const bool world = is_world_map() != 0;
    // Direction 0 is answered before the branches that show messages or ask, and with the full
    // load.
    if (direction == 0) return ice_fails(x, y, pounds) ? STEP_OBSTACLE : STEP_FREE;
    // Tested ahead of the world map, so in travel mode 3 failing ice gives STEP_BLOCKED there too,
    // not the advice to zoom in.
    if (Plr.travel_mode == 3) {
        if (!ice_fails(x, y, pounds)) return STEP_FREE;
        show_message("!The ice prevents you from rowing there.");
        return STEP_BLOCKED;
    }
    if (world) {
        if (!ice_fails(x, y, pounds)) return STEP_FREE;
        show_message("!You can't trust the ice completely, and for now you can cross it only on zoomed in map.");
        show_message("_Press [ENTER] to zoom in if you want to go on the ice there.");
        return STEP_REFUSED;
    }
    if (Plr.travel_mode == 2) return climb_onto_ice(x, y, pounds);
    // A walker is warned once seven tenths of the load would break the ice, so 200 pounds count as
    // 140. The multiplication must come first, because 7 / 10 alone is 0 in integers.
    if (!ice_fails(x, y, pounds * 7 / 10)) return STEP_FREE;
    show_message("!You doubt the ice will hold your weight.");
    return ask_yes_no("Still want to step on the ice?") ? STEP_FREE : STEP_BLOCKED;
}

// A creature on the target: 0 it lets the player by, else the result.
int creature_in_the_way(int index, int direction) {
    MapObject& o = Data[index];
    const int c = o.DATA - CREATURE_REF_BASE;
    if (!cre_slot_valid(c)) return 0;
    if (console_swap_places) {
        // The old cell is taken from o, so this call has to come before its coordinates are
        // overwritten.
        turn_index_moved(index, o.x, o.y, player_x, player_y);
        o.x = uint16_t(player_x);
        o.y = uint16_t(player_y);
        return STEP_BLOCKED;
    }
    const CreatureRecord& r = Cre[c];
    // A sleeper blocks even when it is a companion, because this test comes before the one for
    // those who give way. Only a real step wakes it.
    if (r.move_mode == MOVE_MODE_ASLEEP) {
        if (direction != 0) cre_wake_up(c);
        return STEP_BLOCKED;
    }
    if (creature_altitude(c) != 0) return 0;
    if (creature_body_state(c) == 0) {
        const bool fighting = r.move_mode == 2 || r.move_mode == 99;
        const bool escaping = r.move_mode == 4;
        // Companions and own animals give way even while fighting or escaping; the two modes are
        // weighed only for other humans. With direction 0 the cell counts as passable, but nobody
        // is made to withdraw.
        if (cre_is_companion(c) || cre_is_own_animal(c) || (cre_is_human(c) && !fighting && !escaping)) {
            if (direction != 0) {
                Pakene(c);
                msg_npc = c;
                const char* seen = ring_copy(message_by_key("NPC_WITHDRAWS"));
                cre_action_message(c, seen, heard_message_text);
            }
            return 0;
        }
    }
    if (direction != 0) {
        msg_npc = c;
        show_message(message_by_key("MOVEMENT_NPC_AHEAD"));
    }
    return STEP_BLOCKED;
}

}  // namespace

// The order carries meaning: the trap at the old cell comes last, so the player struggles only for
// a step that nothing on the target has refused.
int plr_check_step(int old_x, int old_y, int new_x, int new_y, int direction) {
    const int code = terrain_at(new_x, new_y);
    const uint32_t flags = terrain_flags_of(code);
    const bool world = is_world_map() != 0;
    int result = STEP_FREE;

    // 1. The terrain: a young tree may stand where the ground is otherwise
    // impassable.
    if (flags & TF_OBSTACLE) {
        result = STEP_OBSTACLE;
        // Only terrain with TF_YOUNG_TREE can be opened up, by a cleared plant mark or a sapling
        // on that very cell; other obstacles keep STEP_OBSTACLE.
        if (flags & TF_YOUNG_TREE) {
            for (const MapObject& o : Data)
                if (o.TYPE == MK_PLANT_MARK && o.x == new_x && o.y == new_y && (o.subkind & PLANT_MARK_CLEARED)) {
                    result = STEP_FREE;
                    break;
                }
            if (is_sapling_at(new_x, new_y)) result = STEP_FREE;
        }
    }

    // Water is no obstacle here: the water step decides about it.
    if (result != STEP_FREE && !(flags & TF_WATER)) return result;
    result = STEP_FREE;

    // 2. Ice ahead that is not under the player yet.
    // (A hole in the ice counts as none.)
    if ((flags & TF_WATER) && ice_holding_at(new_x, new_y) > 0 && ice_holding_at(old_x, old_y) == 0) {
        // Reached only from a cell without holding ice, so a walk from ice to ice skips these
        // questions. A free result still has to pass the objects on the cell.
        result = ice_ahead(new_x, new_y, direction);
        if (result != STEP_FREE) return result;
    }

    // 4. Untrustworthy ice under the player on the world map.
    if (world && direction != 0 && Plr.travel_mode != 3 && ice_holding_at(old_x, old_y) > 0 &&
        ice_fails(old_x, old_y, cre_total_weight_lb(-1)) && !is_open_water_at(new_x, new_y)) {
        // The full load counts here, not a reduced one. Leaving the ice for open water is exempt,
        // and so is travel mode 3.
        show_message("!The ice here can't be trusted completely and while on it you can travel only on zoomed in map.");
        show_message("_Press [ENTER] to zoom in now and find your way there.");
        return STEP_REFUSED;
    }

    // 5. What lies or stands on the target.
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        // Table order decides: the first entry on the target that refuses ends the test. The scan
        // stops at the first MK_UNUSED, so an entry placed behind one would be overlooked.
        MapObject& o = Data[i];
        if (o.TYPE == MK_UNUSED) break;
        if (o.x != new_x || o.y != new_y) continue;
        switch (o.TYPE) {
        case MK_CREATURE:
            if (!world) {
                const int r = creature_in_the_way(i, direction);
                if (r != 0) return r;
            }
            break;
        case MK_FIRE:
            if (direction != 0) show_message("!You can't walk through the fire!");
            return STEP_REFUSED;
        case MK_TRAP:
            // With direction 0 the short circuit refuses a set trap without asking. A trap in
            // another state does not hinder the step here.
            if (o.state == TRAP_SET && (direction == 0 || !ask_yes_no("Really walk into a trap?"))) return STEP_REFUSED;
            break;
        case MK_REFREEZING_HOLE:
            if (direction == 0) return STEP_REFUSED;
            // An amount of 50 still asks, 51 passes without a word.
            if (o.amount <= WEAK_ICE) {
                show_message("!You spot a partially frozen hole in the ice over there.");
                if (!ask_yes_no("Really step on that ice?")) return STEP_REFUSED;
            }
            break;
        default: break;
        }
    }

    // 6. A trap that holds the player.
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        MapObject& o = Data[i];
        if (o.TYPE == MK_UNUSED) break;
        if (o.TYPE != MK_TRAP || o.state != TRAP_SPRUNG_WITH_CATCH || o.x != old_x || o.y != old_y) continue;
        // A nonzero result keeps the player held. A trap struggled out of becomes TRAP_SPRUNG, so
        // the next step no longer meets it, and the loop goes on to other traps on the cell.
        if (struggle_in_trap(i, -1)) return STEP_HELD;
        o.state = TRAP_SPRUNG;
    }
    return STEP_FREE;
}

namespace {

// A square of the local map as the climb reads it: its terrain code and
// height straight from the layers (each creature step weighs eight).
struct LocalSquare {
    uint8_t code;
    int height;
};
// A cell outside the grid gets its own code without touching the layers, since map_index is used
// only for cells inside. The code is later an index into TerrainTypes, so CODE_OUTSIDE needs an
// entry there.
LocalSquare local_square(int x, int y) {
    if (!in_world_grid(x, y)) return {CODE_OUTSIDE, 0};
    const size_t at = map_index(x, y);
    return {terrain_layer[at], height_layer[at]};
}

}  // namespace

// The result is a snapshot and goes stale when the mover changes cell. On the world map only the
// world field is set, which is enough because climb_onto returns before reading the rest.
ClimbStart climb_start(int creature, int x0, int y0) {
    ClimbStart s;
    s.world = is_world_map() != 0;
    if (s.world) return s;
    // On a local map terrain_at and height_at read the layers as below.
    const LocalSquare from = local_square(x0, y0);
    s.creature = creature;
    s.x0 = x0;
    s.y0 = y0;
    s.height = from.height;
    s.water = (TerrainTypes[from.code].flags & TF_WATER) != 0;
    if (creature != -1) {
        const bool valid = cre_slot_valid(creature);
        s.aquatic = valid && Cre[creature].cre_class == CLASS_AQUATIC;
        // Whole-number division with a floor of 1: agility 13 gives 1, 14 gives 2, 21 gives 3. An
        // invalid slot gets 1, while the player keeps the default of 2.
        s.limit = valid ? std::max(1, Cre[creature].attr_agi / 7) : 1;
    }
    return s;
}

int climb_onto(const ClimbStart& from, int x1, int y1) {
    if (from.world) return 0;
    const LocalSquare to = local_square(x1, y1);
    const bool water1 = (TerrainTypes[to.code].flags & TF_WATER) != 0;
    if (from.water && water1) return 0;
    if (from.creature == -1 && (Plr.travel_mode == 2 || Plr.travel_mode == 4) && water1) return 0;
    // For an aquatic creature water or ice at either end is enough. Like the two waivers above,
    // this comes before the cliff test, so steepness does not stop a move it covers.
    if (from.aquatic &&
        (from.water || water1 || ice_thickness_at(from.x0, from.y0) > 0 || ice_thickness_at(x1, y1) > 0))
        return 0;
    const int code = to.code;
    if (code == TERRAIN_CLIFF) return CLIMB_TOO_STEEP;
    if (code == TERRAIN_BLOCKING_39 && (terrain_flags_of(code) & TF_OBSTACLE)) return CLIMB_TOO_STEEP;
    const int d = std::abs(to.height - from.height);
    // Going down counts like going up: from height 5 to 2 is 3, which is too steep for a limit of
    // 2 but returned as 3 for a limit of 3.
    return d <= from.limit ? d : CLIMB_TOO_STEEP;
}

int cre_climb_check(int creature, int x0, int y0, int x1, int y1) {
    return climb_onto(climb_start(creature, x0, y0), x1, y1);
}
