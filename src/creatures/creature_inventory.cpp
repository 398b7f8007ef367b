/*
 * Puts counted goods into a creature's slots, either directly or by taking them from a pile on the
 * map. The adding paths meet in one routine that checks weight and room before it changes a slot,
 * so a count goes in whole or is refused. Picking up then takes the same count off the pile, and
 * goods can also be offered to the partner's allies in turn. A weapon search by square and a debug
 * listing of the templates' culture masks stand apart from this.
 */
#include "creatures/creature_inventory.h"

#include <algorithm>
#include <cstdlib>

#include "base/platform.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_queries.h"
#include "creatures/creature_record.h"
#include "creatures/creature_traits.h"
#include "creatures/creature_turn_index.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_names.h"
#include "objects/object_store.h"
#include "ui/canvas.h"
#include "ui/catalogue.h"
#include "ui/font.h"
#include "ui/input.h"

namespace {

constexpr float LIGHTEST_CARRIER_KG = 2.0f;
constexpr int ALLY_REACH = 50;  // |dx| and |dy| below this
constexpr int PICK_UP_MIN_ATTRIBUTE = 4;

// tag < 0: stacks onto any slot and new slots get tag 0.
int add_to_creature_slots(int creature, int object_id, int count, int tag) {
    // Nothing to add counts as success, and this is tested before the creature is, so even a bad
    // slot number answers 1 here.
    if (count == 0 || object_id == 0) return 1;
    if (count < 0 || !cre_slot_valid(creature)) return 0;
    CreatureRecord& c = Cre[creature];
    // Fills the shared current_object, whose weight the carrying check below multiplies by the
    // count.
    obj_load_current(object_id);
    if (c.weight < LIGHTEST_CARRIER_KG) return 0;
    if (!cre_can_carry(creature, float(count) * current_object.weight)) return 0;
    // Something new to carry: the person's turn looks whether it is worth
    // putting on.
    c.dress_bits |= DRESS_MARK;
    // A stack is topped up only when the whole count fits in that one slot; it is not split
    // between a part-filled slot and an empty one.
    for (int s = 0; s < CRE_INV_SLOTS; ++s) {
        if (c.inv_id[s] != object_id || c.inv_count[s] + count > CRE_SLOT_MAX) continue;
        if (tag >= 0 && c.inv_state[s] != tag) continue;
        c.inv_count[s] = uint8_t(c.inv_count[s] + count);
        return 1;
    }
    // Rounds up: if a slot held 100, a count of 250 would need (250 + 99) / 100 = 3 slots.
    const int needed = (count + CRE_SLOT_MAX - 1) / CRE_SLOT_MAX;
    int empty = 0;
    for (int s = 0; s < CRE_INV_SLOTS; ++s)
        if (c.inv_id[s] == 0) ++empty;
    // Refused before the first write, so no part of the count is left behind in the slots.
    if (empty < needed) return 0;
    int left = count;
    for (int s = 0; s < CRE_INV_SLOTS && left > 0; ++s) {
        if (c.inv_id[s] != 0) continue;
        const int here = std::min(left, CRE_SLOT_MAX);
        c.inv_id[s] = object_id;
        c.inv_count[s] = uint8_t(here);
        c.inv_state[s] = uint8_t(tag < 0 ? 0 : tag);
        left -= here;
    }
    return 1;
}

bool pick_up(int creature, int map_index, int count, bool tagged) {
    if (!cre_slot_valid(creature) || !map_index_valid(map_index)) return false;
    CreatureRecord& c = Cre[creature];
    if (c.attr_int <= PICK_UP_MIN_ATTRIBUTE || c.attr_dex <= PICK_UP_MIN_ATTRIBUTE) return false;
    const MapObject& o = Data[map_index];
    if (o.TYPE != MK_ITEM || count < 0) return false;
    c.dress_bits |= DRESS_MARK;
    const int object = o.DATA;
    // Never more than lies there.
    if (count == 0 || count > int(o.amount)) count = int(o.amount);
    // An empty pile must stop here, because adding a count of 0 answers success and the pick-up
    // would be announced.
    if (count < 1) return false;
    const int added = tagged ? cre_add_item_tagged(creature, object, count, CRE_GOODS_NOT_OWN)
                             : cre_add_item(creature, object, count);
    if (!added) return false;
    msg_npc = creature;
    msg_item = object;
    msg_num = tagged ? count : 1;
    cre_action_message(creature, message_by_key("NPC_PICKS_UP"), "");
    // Comes last, so goods the creature could not take stay on the ground.
    reduce_map_object(map_index, count);
    return true;
}

}  // namespace

int cre_add_item(int creature, int object_id, int count) {
    return add_to_creature_slots(creature, object_id, count, -1);
}

int cre_add_item_tagged(int creature, int object_id, int count, int tag) {
    // A negative tag becomes 0, since below zero the shared routine would stack onto slots of any
    // tag.
    return add_to_creature_slots(creature, object_id, count, tag < 0 ? 0 : tag);
}

bool cre_pick_up_item(int creature, int map_index, int count) { return pick_up(creature, map_index, count, false); }
bool cre_pick_up_item_tagged(int creature, int map_index, int count) {
    return pick_up(creature, map_index, count, true);
}

int ally_takes_goods(int object_id, int count, int tag) {
    const int partner = trade_partner;
    const int pi = cre_datapos(partner);
    if (!cre_slot_valid(partner) || pi < 0) return 0;
    const int px = Data[pi].x, py = Data[pi].y;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        // The first unused row ends the scan, so creatures are found only in the unbroken run of
        // rows before it.
        if (o.TYPE == MK_UNUSED) break;
        if (o.TYPE != MK_CREATURE) continue;
        if (std::abs(int(o.x) - px) >= ALLY_REACH || std::abs(int(o.y) - py) >= ALLY_REACH) continue;
        const int ally = map_object_creature(i);
        if (ally == partner || !cre_slot_valid(ally)) continue;
        if (!cre_are_allies(partner, ally) || !cre_is_human(ally)) continue;
        // The first ally in table order with room for the whole count takes it; the goods are not
        // shared out among several.
        if (cre_add_item_tagged(ally, object_id, count, tag)) return 1;
    }
    return 0;
}

int find_weapon_at(int x, int y) {
    // The items' rows in the table's order (the turn index keeps them).
    for (int i : item_rows()) {
        const MapObject& o = Data[i];
        if (o.TYPE != MK_ITEM || o.x != x || o.y != y || !obj_id_is_valid(o.DATA)) continue;
        ObjectRecord r{};
        obj_record(o.DATA, r);
        if (r.item_class == ITEM_WEAPON) return i;
    }
    // Row 0 is a valid answer, so callers must test for a negative result, not for zero.
    return -1000;
}

// The first mask is the pelt cultures', the second the meat cultures'.
// Drawn on a cleared screen (white on the map would be lost); more lines
// than the screen holds go on a next page, after a key.
void debug_template_masks() {
    constexpr int LINE_STEP = 10;
    save_screen_backup();
    {
        // The pages stand over the map view: the view is not laid over them.
        const MapViewHidden pages;
        clear_screen();
        int y = 0;
        for (int t = 0; t < CRE_TEMPLATE_COUNT; ++t) {
            const CreatureRecord& r = CreTemplates[t];
            if (r.cre_class == 0) continue;
            // Tested before drawing, so a line that would cross the bottom edge opens the next
            // page instead.
            if (y + LINE_STEP > CANVAS_H) {
                present_screen();
                wait_key();
                clear_screen();
                y = 0;
            }
            char name[sizeof r.name + 1];
            copy_field(name, sizeof name, r.name, sizeof r.name);
            char line[160];
            format_text(line, sizeof line, "#%d - Cre: %s - pelt:", t, name);
            // The lowest bit is drawn first: a mask of 5 shows as "*.*" followed by eleven dots.
            for (int b = 0; b < 14; ++b) append_text(line, sizeof line, (r.culture_mask1 >> b) & 1 ? "*" : ".");
            append_text(line, sizeof line, " meat:");
            for (int b = 0; b < 14; ++b) append_text(line, sizeof line, (r.culture_mask2 >> b) & 1 ? "*" : ".");
            draw_text_at(0, y, line, colour_white(), 0);
            y += LINE_STEP;
        }
        present_screen();
        wait_key();
    }
    // Runs after the block above has closed, so the object hiding the map view is already gone
    // when the old screen returns.
    restore_screen_backup();
    present_screen();
}
