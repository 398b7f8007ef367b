/*
 * Fills the shared selection_list with what lies on a square or what the player or a creature
 * carries, then narrows and groups it by item class. Both list builders empty the list first, so a
 * caller must be done with one list before asking for another. An entry's index is a map record or
 * an inventory slot, depending on its source. choose_item_type yields a filter code that
 * filter_item_list can take and tests through filter_accepts, and both follow the same configured
 * class order. Examining an item and drawing its icons work from the object record instead.
 */
#include "objects/item_lists.h"

#include <cstring>

#include "base/config.h"
#include "base/text_ring.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_names.h"
#include "objects/ownership.h"
#include "ui/catalogue.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/font.h"
#include "ui/gfx.h"
#include "ui/menus.h"
#include "ui/input.h"
#include "ui/message_line.h"
#include "game/screen_hooks.h"
#include "ui/prompts.h"

SelectionEntry selection_list[SELECTION_ENTRIES];
int selection_count = 0;
uint32_t trade_selection_mask = 0;
uint32_t applicable_class_mask = 0;

namespace {

// Holds the unfiltered entries while filter_item_list rebuilds selection_list from them.
SelectionEntry selection_backup[SELECTION_ENTRIES];

constexpr int32_t KIND_CONTAINER_A = 331;
constexpr int32_t KIND_CONTAINER_B = 350;
constexpr int32_t KIND_CONTAINER_C = 351;
constexpr uint8_t LEASHED_STATUS = 9;

void clear_list() {
    // Zeroing the whole array lets add_entry set four fields and leave the others, such as locked
    // and filtered, at 0.
    std::memset(selection_list, 0, sizeof selection_list);
    selection_count = 0;
}

// Does not check for room; the caller must stop before SELECTION_ENTRIES is reached. The returned
// reference lets it fill in further fields.
SelectionEntry& add_entry(int32_t source, int32_t index, int32_t object, int32_t amount) {
    SelectionEntry& e = selection_list[selection_count++];
    e.source = source;
    e.index = index;
    e.object = object;
    e.amount = amount;
    return e;
}

// The class order, 1 to 12 where the setting leaves a place empty.
const uint8_t* class_order() {
    // Static because the caller receives a pointer to it; each call rebuilds the contents.
    static uint8_t order[12];
    bool used[13] = {};
    int n = 0;
    for (int i = 0; i < 12; ++i) {
        const uint8_t c = inventory_order[i];
        // Skips empty, out-of-range and repeated places, so the result holds each class from 1 to
        // 12 once. A setting of 3, 3, 0, 5 followed by zeros gives 3, 5, 1, 2, 4, 6 and so on up
        // to 12.
        if (c >= 1 && c <= 12 && !used[c]) {
            used[c] = true;
            order[n++] = c;
        }
    }
    for (uint8_t c = 1; c <= 12 && n < 12; ++c)
        if (!used[c]) order[n++] = c;
    return order;
}

}  // namespace

bool obj_is_container(const ObjectRecord& r) {
    // Three kinds count as containers whatever their item class is.
    return r.kind == KIND_CONTAINER_A || r.kind == KIND_CONTAINER_B || r.kind == KIND_CONTAINER_C ||
           r.item_class == ITEM_CONTAINER;
}

int list_ground_items(int x, int y) {
    clear_list();
    for (int i = 0; i < MAP_OBJECT_COUNT && selection_count < SELECTION_ENTRIES; ++i) {
        const MapObject& o = Data[i];
        if (o.x != x || o.y != y) continue;
        if (o.TYPE == MK_ITEM) {
            add_entry(LIST_SOURCE_MAP, i, o.DATA, o.amount).map_kind = MK_ITEM;
        } else if (o.TYPE == MK_CARCASS) {
            const int slot = map_object_creature(i);
            const uint32_t sotu = cre_slot_valid(slot) ? Cre[slot].sotu : 0;
            // The entry keeps the map record's index but names a corpse object made for the list,
            // and a carcass always counts as one.
            add_entry(LIST_SOURCE_MAP, i, make_corpse_object(sotu), 1).map_kind = MK_CARCASS;
        }
    }
    return selection_count;
}

int list_carried_items(int creature, int flags) {
    clear_list();
    if (creature == -1) {
        for (int s = 0; s < PLR_INV_SLOTS && selection_count < SELECTION_ENTRIES; ++s)
            if (Plr.plr_inv_id[s] > 0 && Plr.plr_inv_count[s] > 0)
                add_entry(LIST_SOURCE_CARRIED, s, Plr.plr_inv_id[s], Plr.plr_inv_count[s]);
        // The player's list ends here, so the flags affect creatures only.
        return selection_count;
    }
    if (!cre_slot_valid(creature)) return 0;
    const CreatureRecord& c = Cre[creature];
    for (int s = 0; s < CRE_INV_SLOTS; ++s) {
        if (c.inv_id[s] == 0) continue;
        // Bit s stands for inventory slot s: a mask of 5 lets slots 0 and 2 through.
        if ((flags & LIST_TRADE_SELECTION) && !(trade_selection_mask & (1u << s))) continue;
        SelectionEntry& e = add_entry(LIST_SOURCE_CARRIED, s, c.inv_id[s], c.inv_count[s]);
        if (flags & LIST_LOCK_UNFREED) {
            ObjectRecord r;
            obj_record(c.inv_id[s], r);
            // The item is still listed, but marked as locked unless it carries OWN_FREE_AGAIN.
            if (!(r.ownflag & OWN_FREE_AGAIN)) e.locked = 1;
        }
    }
    return selection_count;
}

// Returns -1 when the player backs out or presses an unknown key, 0 for all types, a class from 1
// to 12, or FILTER_UNPAID. Bit c of the mask offers class c, so 0x12 offers classes 1 and 4.
int choose_item_type(uint32_t mask) {
    menu_clear();
    const uint8_t* order = class_order();
    for (int i = 0; i < 12; ++i) {
        const int c = order[i];
        if (!(mask & (1u << c))) continue;
        const char* name = obj_category_name(c);
        if (name == nullptr || name[0] == 0) continue;
        char text[80];
        format_text(text, sizeof text, "%c.%s", CLASS_HOT_KEYS[c], name);
        menu_add(CLASS_HOT_KEYS[c], text);
    }
    if ((mask & (1u << FILTER_UNPAID)) && menu_count < MENU_ENTRIES) menu_add('u', "u.Unpaid");
    menu_add(-1, "");
    menu_add('*', "*.All types");
    const int key = menu_run("View what type of items?");
    if (key <= 0 || key == KEY_ESC) return -1;
    if (key == '*') return 0;
    if (key == 'u') return FILTER_UNPAID;
    // A key's position in CLASS_HOT_KEYS is its class number, so the string must stay in step with
    // the item classes.
    const char* at = std::strchr(CLASS_HOT_KEYS, key);
    if (at == nullptr) return -1;
    const int c = int(at - CLASS_HOT_KEYS);
    return c >= 1 && c <= 12 ? c : 0;
}

bool filter_accepts(int filter, const ObjectRecord& r) {
    if (filter == 0) return true;
    // A negative filter is a set of class bits with the top bit as its sign: 0x80000012 accepts
    // classes 1 and 4. The test against 32 keeps the shift within the width of the mask.
    if (filter < 0) return r.item_class < 32 && (uint32_t(filter) & (1u << r.item_class)) != 0;
    if (filter == FILTER_UNPAID) return (r.ownflag & (OWN_UNPAID | OWN_TAKEN)) != 0;
    return r.item_class == filter;
}

// Goes through the entries once per class, so they come out grouped in class order and keep their
// earlier order inside a group. Even with filter 0, an entry that fits none of the twelve groups
// is dropped.
int filter_item_list(int filter, int flags) {
    const int n = selection_count;
    std::memcpy(selection_backup, selection_list, sizeof selection_list);
    clear_list();
    const uint8_t* order = class_order();
    bool taken[SELECTION_ENTRIES] = {};
    for (int g = 0; g < 12; ++g) {
        const int c = order[g];
        for (int i = 0; i < n; ++i) {
            // An entry its purpose filtered out stays out while a filter holds.
            if (taken[i] || (filter != 0 && selection_backup[i].filtered)) continue;
            ObjectRecord r;
            obj_record(selection_backup[i].object, r);
            // Filled goods may also stand among the containers, and count as
            // containers there for the filter: in whichever of their two
            // groups takes them first.
            const bool as_container = (flags & LIST_FILLED_AS_CONTAINER) && r.contents != 0 && c == ITEM_CONTAINER;
            if (r.item_class != c && !as_container) continue;
            // Changes the local copy only, so the filter sees a container. If it refuses, the
            // entry is not marked as taken and can still pass in the group of its real class.
            if (as_container) r.item_class = ITEM_CONTAINER;
            if (!filter_accepts(filter, r)) continue;
            taken[i] = true;
            selection_list[selection_count++] = selection_backup[i];
        }
    }
    return selection_count;
}

void examine_item(int slot) {
    if (slot < 0 || slot >= PLR_INV_SLOTS) return;
    const int id = Plr.plr_inv_id[slot];
    if (!obj_id_is_valid(id)) return;
    obj_load_current(id);
    msg_item = id;
    // A reference to the shared current_object, so loading another object would change what the
    // lines below read.
    const ObjectRecord& r = current_object;
    if (r.item_class == ITEM_WEAPON) {
        // A bowstring is of the weapon class, but its condition is all that is shown for it.
        if (r.kind == KIND_BOWSTRING) {
            char text[200];
            format_text(text, sizeof text, "+%s", bowstring_condition_text(r));
            show_message(text);
            return;
        }
        // One byte packs both values, attack in the low four bits and defence in the high four:
        // 0x35 gives attack 5 and defence 3.
        msg_attack_class = uint8_t(r.ad_class & 0x0F);
        msg_defense_class = uint8_t(r.ad_class >> 4);
        // One byte longer than the record's field, leaving room for a closing zero when the skill
        // name fills it.
        char skill[sizeof r.skill + 1];
        copy_field(skill, sizeof skill, r.skill, sizeof r.skill);
        copy_text(msg_var_text, sizeof msg_var_text, skill);
        show_message(message_by_key("EXAMINE_ITEM_SKILL"));
        show_message(message_by_key("EXAMINE_ITEM_CLASS"));
        const int hands = obj_one_hand_penalty(r);
        if (hands != 0) {
            // Reuses the text that held the skill name, so it has to come after the two messages
            // above.
            format_text(msg_var_text, sizeof msg_var_text, "%d", hands);
            show_message(message_by_key("EXAMINE_TWO-HANDED_ITEM"));
        }
        if (r.kind == KIND_BOW) {
            char text[200];
            format_text(text, sizeof text, "+%s", bowstring_condition_text(r));
            show_message(text);
        }
        copy_text(msg_var_text, sizeof msg_var_text, "none");
        if (!messages_suppressed) pause_prompt();
        return;
    }
    if (r.item_class == ITEM_ARMOUR) {
        screen_hooks.show_armour_item(obj_name(id, 1, NAME_NO_QUALITY));
        return;
    }
    show_message("_Only weapons, armours and clothes can be examined.");
}

bool item_has_icons(const ObjectRecord& r) {
    const bool worn = r.item_class == ITEM_ARMOUR && (r.state_bits & OBJ_WORN);
    const bool wielded = (r.state_bits & (OBJ_IN_FIRST_HAND | OBJ_IN_SECOND_HAND)) != 0;
    bool in_use = false;
    if (r.item_class == ITEM_TOOL && r.link != 0) {
        if (r.subclass == SUBCLASS_LEASH) {
            // A link alone does not put a leash in use: the animal must also exist and have the
            // leashed status. For a light or a tied item the nonzero link is enough.
            const int animal = leash_creature(r);
            in_use = cre_slot_valid(animal) && Cre[animal].cre_status == LEASHED_STATUS;
        } else {
            in_use = r.subclass == SUBCLASS_LIGHT || r.subclass == SUBCLASS_TIED_ITEM;
        }
    }
    return worn || wielded || in_use;
}

void draw_item_icons(int x, int y, const ObjectRecord& r) {
    if (!item_has_icons(r)) return;
    const bool first = (r.state_bits & OBJ_IN_FIRST_HAND) != 0;
    const bool wielded = first || (r.state_bits & OBJ_IN_SECOND_HAND);
    const int tile = tile_index(object_tile_name(r));
    // The tile shrunk to the row: a whole one would cover the rows around.
    if (tile >= 0) draw_tile_icon(tile, x + 4, y - 1, 11, 11);
    // The label does not depend on a tile being found. With both hand bits set it reads 1st, and
    // worn or otherwise used things get no label.
    if (wielded) draw_text_at(x + 20, y, first ? "1st" : "2nd", map_rgb(240, 230, 140), 1);
}
