/*
 * Puts a person to work on a quest's ordered item. The order is written into the person's main
 * task, then the marked material nearest to them is taken from the map and a preparation is placed
 * where it lay. The preparation expires at the minute the order is ready.
 */
#include "society/craft_orders.h"

#include <algorithm>
#include <cstdlib>

#include "creatures/creature_record.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"

namespace {

constexpr uint8_t ORDER_WORKING = 1;
// The person keeps telling that the order is ready for a day after it is.
constexpr int32_t READY_TOLD_MINUTES = 1440;

// The item map object nearest to (x, y) whose object carries the mark; -1
// none.
int marked_item_near(int32_t mark, int x, int y) {
    int best = -1, best_distance = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        // The first unused entry ends the search, so the table's used entries must stand together
        // at its front.
        if (o.TYPE == MK_UNUSED) break;
        if (o.TYPE != MK_ITEM || !obj_id_is_valid(o.DATA)) continue;
        ObjectRecord r;
        if (obj_record(o.DATA, r).extra_value != mark) continue;
        // The larger of the two offsets counts: 3 across and 5 down is a distance of 5. On a tie
        // the lower index stays.
        const int d = std::max(std::abs(int(o.x) - x), std::abs(int(o.y) - y));
        if (best < 0 || d < best_distance) best = i, best_distance = d;
    }
    return best;
}

}  // namespace

// A result of 0 can still leave the main task set, since it is written before the material is
// looked for.
int start_craft_order(int person, const QuestRecord& q) {
    if (!cre_slot_valid(person) || !obj_id_is_valid(q.craft_item)) return 0;
    CreatureRecord& c = Cre[person];
    const int32_t minutes = std::max<int32_t>(q.craft_value2, 0);
    const int32_t ready = Plr.total_minutes + minutes;
    c.main_task = ORDER_WORKING;
    c.main_task_object = q.craft_item;
    // The main task knows the order's material by its mark.
    c.main_task_value = q.craft_value;
    c.main_task_flags = 0;
    c.main_task_until = ready + READY_TOLD_MINUTES;
    if (q.craft_value == 0) return 0;
    const int found = marked_item_near(q.craft_value, c.Viimeisin_X, c.Viimeisin_Y);
    if (found < 0) return 0;
    // The place is copied before the entry may be freed.
    const int x = Data[found].x, y = Data[found].y;
    if (Data[found].amount > 1) --Data[found].amount;
    else free_map_object(found);
    clear_staging_object();
    map_object_staging.TYPE = MK_PREPARATION;
    map_object_staging.x = uint16_t(x);
    map_object_staging.y = uint16_t(y);
    map_object_staging.DATA = q.craft_item;
    map_object_staging.amount = 1;
    map_object_staging.time_stamp = int32_t(c.sotu);
    map_object_staging.expire_minute = uint32_t(ready);
    return insert_map_object(-1) >= 0 ? 1 : 0;
}
