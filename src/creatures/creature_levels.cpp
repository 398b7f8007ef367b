/*
 * Moves creatures between the ground, the air, the water and a tree by writing air_state in their
 * records. Each change first passes its own refusals, is then told to the player if near enough,
 * and reports 1 when it took place. Taking off and landing may also leave a feather through
 * cre_drop_feather. cre_can_be_at answers separately which squares suit a creature and changes
 * nothing in its record.
 */
#include "creatures/creature_levels.h"

#include <cstdlib>

#include "base/files.h"
#include "base/stubs.h"
#include "body/body_condition.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_services.h"
#include "creatures/creature_table.h"
#include "creatures/creature_turn_index.h"
#include "creatures/creature_traits.h"
#include "creatures/water_steps.h"
#include "creatures/turn_steps.h"
#include "creatures/creature_record.h"
#include "creatures/creature_makers.h"
#include "creatures/movement_modes.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_queries.h"
#include "maps/terrain_types.h"
#include "maps/world_files.h"
#include "objects/item_makers.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "ui/catalogue.h"

namespace {

constexpr int KIND_BEAVER = 623;
constexpr int FEATHER_LIMIT = 5;
constexpr int DIVER_DEPTH_LIMIT = 6;
constexpr int FEATHER_RANGE = 32;

// MOBILITY_SWIMMER alone does not count here, so such a creature needs a bird body to pass.
bool flyer_or_swimmer(int creature) {
    const CreatureRecord& c = Cre[creature];
    return c.mobility == MOBILITY_FLYER || c.mobility == MOBILITY_DIVER || cre_has_bird_body(creature);
}

// A change of level is told when the player sees the square or stands
// within 15 squares.
void tell_level_change(int creature, const char* key) {
    const int x = creature_x(creature), y = creature_y(creature);
    if (!is_in_view(x, y) && distance_to_player(x, y) > 15) return;
    // msg_npc is shared with whoever is building a message, so it is borrowed for this text and
    // put back afterwards.
    const int32_t keep = msg_npc;
    msg_npc = creature;
    const char* text = message_by_key(key);
    cre_action_message(creature, text, "");
    msg_npc = keep;
}

bool set_trap_at(int x, int y) { return trap_at(x, y); }

}  // namespace

int cre_take_off(int creature) {
    if (!cre_slot_valid(creature) || !cre_is_bird(creature)) return 0;
    CreatureRecord& c = Cre[creature];
    // These refusals come before the wake-up, so a bird already aloft or lying down is not
    // disturbed.
    if (c.air_state == AIR_ALOFT || c.body_state != 0) return 0;
    cre_wake_up(creature);
    // A bird wholly disabled in movement has been woken by now and is put on the ground, whatever
    // level it was at.
    if (cre_locomotion_disability(creature) == 1.0f) {
        c.air_state = AIR_GROUND;
        return 0;
    }
    tell_level_change(creature, "DO_FLY");
    c.air_state = AIR_ALOFT;
    if (random_below(10) == 0) cre_drop_feather(creature, creature_x(creature), creature_y(creature), 1);
    return 1;
}

int cre_land(int creature) {
    if (!cre_slot_valid(creature)) return 0;
    CreatureRecord& c = Cre[creature];
    if (!flyer_or_swimmer(creature) || c.air_state == AIR_GROUND) return 0;
    // A creature that is lying comes down without a message. The 0 returned here still goes with a
    // changed air_state.
    if (c.body_state != 0) {
        c.air_state = AIR_GROUND;
        return 0;
    }
    tell_level_change(creature, "DO_LAND");
    c.air_state = AIR_GROUND;
    if (cre_is_bird(creature) && random_below(5) == 0)
        cre_drop_feather(creature, creature_x(creature), creature_y(creature), 1);
    return 1;
}

int cre_dive(int creature) {
    if (!cre_slot_valid(creature)) return 0;
    CreatureRecord& c = Cre[creature];
    if (c.air_state == AIR_UNDER_WATER || !is_open_water_at(c.Viimeisin_X, c.Viimeisin_Y)) return 0;
    // The range is strict: a dive 19 squares away is told, one at 20 is not. Nothing is told while
    // creatures are being caught up.
    if (!creature_catch_up && distance_to_player(c.Viimeisin_X, c.Viimeisin_Y) < 20) {
        const int32_t keep = msg_npc;
        msg_npc = creature;
        const char* text = message_by_key("DO_DIVE");
        cre_action_message(creature, text, "");
        msg_npc = keep;
    }
    c.air_state = AIR_UNDER_WATER;
    return 1;
}

int cre_climb_tree(int creature) {
    if (!cre_slot_valid(creature)) return 0;
    CreatureRecord& c = Cre[creature];
    if (c.kind != KIND_SQUIRREL || c.air_state == AIR_IN_TREE || c.injury > c.attr_end) return 0;
    const int i = cre_datapos(creature);
    if (i < 0) return 0;
    // The first young tree in facing order is taken; with none on the eight squares around, the
    // squirrel stays where it is.
    for (int d = 0; d < 8; ++d) {
        const int x = Data[i].x + FACING_DX[d], y = Data[i].y + FACING_DY[d];
        if (!(terrain_flags_of(terrain_at(x, y)) & TF_YOUNG_TREE)) continue;
        c.air_state = AIR_IN_TREE;
        tell_level_change(creature, "DO_TREECLIMB");
        // The turn index needs the old square as well as the new one, so it is told before Data is
        // overwritten.
        turn_index_moved(i, Data[i].x, Data[i].y, x, y);
        Data[i].x = uint16_t(x);
        Data[i].y = uint16_t(y);
        return 1;
    }
    return 0;
}

int cre_can_fly_here(int creature) {
    if (!cre_slot_valid(creature)) return 0;
    // This is more than a question: on a set trap it lands the creature, which can print a message
    // and drop a feather.
    if (set_trap_at(creature_x(creature), creature_y(creature))) {
        cre_land(creature);
        return 0;
    }
    return flyer_or_swimmer(creature) ? 1 : 0;
}

int cre_can_be_at(int creature, int x, int y) {
    if (x == 0 || y == 0) return 0;
    // Past the zero test, -1 and unknown slots are let through, so a caller without a creature
    // gets 1.
    if (creature == -1 || !cre_slot_valid(creature)) return 1;
    const CreatureRecord& c = Cre[creature];
    if (c.cre_class == CRE_CLASS_HUMAN || cre_is_own_animal(creature) || cre_is_leashable(0, creature)) return 1;
    const bool water = is_open_water_at(x, y) != 0;
    if (cre_is_bird(creature)) {
        if (c.mobility == MOBILITY_DIVER) {
            // A diver keeps to water it can reach the bottom of, ice that
            // holds, or land.
            if (water) return water_depth_at(x, y) < DIVER_DEPTH_LIMIT ? 1 : 0;
            if (terrain_flags_of(terrain_at(x, y)) & TF_WATER) return ice_holding_at(x, y) > 0 ? 1 : 0;
            return 1;
        }
        // Other birds are judged by the stored terrain of the world square, so a small pool on a
        // dry world square does not turn them away.
        return !(terrain_flags_of(stored_world_terrain_at(world_x_of(x), world_y_of(y))) & TF_WATER) ? 1 : 0;
    }
    if (c.mobility == MOBILITY_SWIMMER) {
        if (c.cre_class == CRE_CLASS_WATER_BODY || water) return 1;
        if (c.kind != KIND_BEAVER) return 0;
        // A beaver keeps to the shore: open water 5 squares off on an axis.
        return is_near_water(x, y);
    }
    return 1;
}

void cre_drop_feather(int creature, int x, int y, int limit) {
    if (!cre_slot_valid(creature) || !cre_is_bird(creature)) return;
    // Nothing is left when all four straight neighbours are open water. The square itself is not
    // tested.
    if (is_open_water_at(x + 1, y) && is_open_water_at(x - 1, y) && is_open_water_at(x, y + 1) &&
        is_open_water_at(x, y - 1))
        return;
    ObjectRecord feather{};
    make_feather_item(Cre[creature], feather);
    if (feather.item_class == 0) return;
    const int id = obj_store_record(feather);
    if (id <= 0) return;
    // limit is a switch, not a number. Map entries of this same object are counted once each,
    // whatever their amount: with 5 in range another drop is made, with 6 it is not.
    if (limit) {
        int near = 0;
        for (const MapObject& o : Data)
            if (o.TYPE == MK_ITEM && o.DATA == id && std::abs(o.x - x) <= FEATHER_RANGE &&
                std::abs(o.y - y) <= FEATHER_RANGE)
                ++near;
        if (near > FEATHER_LIMIT) return;
    }
    const int count = 1 + random_below(2);
    put_object_on_map(MK_ITEM, x, y, id, count);
}

