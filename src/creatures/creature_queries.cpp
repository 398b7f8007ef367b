/*
 * Finds a watercraft lying on a map square, hands a trail's end on to the arrival code, and
 * changes the player's travel mode.
 */
#include "creatures/creature_queries.h"

#include "base/stubs.h"

#include "base/text_ring.h"
#include "body/creature_attacks.h"
#include "creatures/creature_behaviour.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_steps.h"
#include "creatures/movement_modes.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "objects/item_commands.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"

// The scan runs upwards, so of several watercraft on one square the lowest index is returned.
int find_watercraft_at(int x, int y) {
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE != MK_ITEM || o.x != x || o.y != y || !obj_id_is_valid(o.DATA)) continue;
        ObjectRecord r;
        obj_record(o.DATA, r);
        if (r.item_class == ITEM_VEHICLE && r.subclass == SUBCLASS_WATERCRAFT) return i;
    }
    return -1;
}


void trail_end_notice(int x, int y, int) { plr_place_near_arrival(x, y); }

// Leaving hauling lets go of the hauled things first.
void plr_set_movement_mode(int mode) {
    // Setting mode 9 again keeps the load; only a change to another mode lets go.
    if (Plr.travel_mode == 9 && mode != 9) stop_hauling(-1);
    Plr.travel_mode = uint8_t(mode);
}
