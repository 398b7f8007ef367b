// The player's and the creatures' inventories and the commands on them.
#include "objects/inventory.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "body/body_queries.h"
#include "body/combat_commands.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "objects/inventory_services.h"
#include "objects/item_commands.h"
#include "objects/map_kinds.h"
#include "objects/object_names.h"
#include "objects/ownership.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

namespace {

constexpr uint8_t TRAVEL_BY_WATERCRAFT = 3;
// Only this many slots from the front are looked at when starting clothes are put on. That loop
// indexes the slot arrays without a range check, so this must not exceed PLR_INV_SLOTS.
constexpr int STARTING_CLOTHES_SLOTS = 50;
constexpr int PLR_SLOT_MOST = INT_MAX;
constexpr int CORPSE_NAME_MOST = 39;

int32_t* ids() { return Plr.plr_inv_id; }
int32_t* counts() { return Plr.plr_inv_count; }

// The helpers below index the arrays unchecked, so a slot number that comes from a caller goes
// through here first.
bool slot_valid(int slot) { return slot >= 0 && slot < PLR_INV_SLOTS; }
// A slot is empty when its id is 0, whatever its count says.
bool slot_used(int slot) { return ids()[slot] != 0; }
bool holds_instance(int slot) { return obj_id_is_instance(ids()[slot]); }

// Id, count and state are parallel arrays and must be emptied together. The load is not recomputed
// here, so callers do that once they have finished.
void clear_slot(int slot) {
    ids()[slot] = 0;
    counts()[slot] = 0;
    Plr.plr_inv_state[slot] = 0;
}

void recompute_load() { cre_compute_load(-1); }

int first_empty_slot() {
    for (int s = 0; s < PLR_INV_SLOTS; ++s)
        if (!slot_used(s)) return s;
    return -1;
}

// Adds to a slot's amount without passing the most a slot holds: the rest
// goes to an empty slot (or, with none, stays out). What could not be added.
int add_to_slot(int slot, int object_id, int count) {
    // Summed in 64 bits so that it can't wrap. With 2,147,483,000 held and 1,000 added, the slot
    // is filled to 2,147,483,647 and the remaining 353 go to an empty slot.
    const long long total = (long long)counts()[slot] + count;
    if (total <= PLR_SLOT_MOST) {
        counts()[slot] = int(total);
        return 0;
    }
    counts()[slot] = PLR_SLOT_MOST;
    int rest = int(total - PLR_SLOT_MOST);
    const int free = first_empty_slot();
    if (free < 0) return rest;
    ids()[free] = object_id;
    counts()[free] = rest;
    return 0;
}

// What does not fit in the pack goes on the ground at the player; when the
// ground can't take it either it is kept in a slot past the usual ones, and
// only a pack full to the last slot loses it.
void overflow_to_ground(int object_id, int count) {
    show_message("!You carry too much! Excess items are now put on the ground.");
    if (!messages_suppressed) pause_prompt();
    // A negative result means the ground took nothing, so the whole count is still in hand for the
    // steps below.
    if (put_object_on_map(MK_ITEM, player_x, player_y, object_id, count) >= 0) return;
    const int free = first_empty_slot();
    if (free >= 0) {
        ids()[free] = object_id;
        counts()[free] = count;
        return;
    }
    warn_map_item_limit();
}

// Stores the slot's object changed by `change` as an object of its own and
// points the slot at it; false (the slot unchanged) when the store is full.
template <typename Change>
bool change_slot_object(int slot, Change change) {
    // The change is made on a local copy and the slot gets the id it is stored under, so anything
    // else carrying the old id keeps its state.
    const int id = ids()[slot];
    if (!obj_id_is_valid(id)) return false;
    ObjectRecord r;
    obj_record(id, r);
    change(r);
    const int changed = obj_store_record(r);
    if (changed == 0) return false;
    ids()[slot] = changed;
    return true;
}

const char* held_name(int slot) { return obj_name_with_unit(ids()[slot], 1, 0); }

}  // namespace

// ------------------------------------------------------------ the player

void plr_compact_inventory() {
    // Closes gaps while keeping the order: used slots 0, 2 and 5 become 0, 1 and 2. The write
    // position never passes the read position, so no slot is overwritten before it is read. Slot
    // numbers remembered from before the call may point elsewhere afterwards.
    int to = 0;
    for (int from = 0; from < PLR_INV_SLOTS; ++from) {
        if (!slot_used(from)) continue;
        if (to != from) {
            ids()[to] = ids()[from];
            counts()[to] = counts()[from];
            Plr.plr_inv_state[to] = Plr.plr_inv_state[from];
            clear_slot(from);
        }
        ++to;
    }
    // These slots have no item left, but clearing them also removes counts or states that lingered
    // beside a zero id.
    for (int s = to; s < PLR_INV_SLOTS; ++s) clear_slot(s);
    recompute_load();
}

// Takes at most what is held: asking for 10 from a stack of 4 returns 4 and empties the slot. No
// other slot moves, so a caller walking the inventory can keep its slot numbers.
int plr_take_from_slot_in_place(int slot, int count) {
    if (!slot_valid(slot) || count <= 0) return 0;
    const int held = counts()[slot];
    const int n = count < held ? count : held;
    if (n <= 0) return 0;
    counts()[slot] = held - n;
    if (n == held) clear_slot(slot);
    recompute_load();
    return n;
}

int plr_take_from_slot(int slot, int count) {
    const int n = plr_take_from_slot_in_place(slot, count);
    // Compacts even when the slot keeps part of its stack, so an earlier gap closes too and this
    // slot itself may move.
    if (n > 0) plr_compact_inventory();
    return n;
}

// Matches by obj_can_stack rather than by equal ids, and leaves the searched object in
// current_object. Slots that carry a bare type id are passed over, which is why the callers that
// add items also compare ids.
int plr_find_inventory_item(int object_id) {
    if (!obj_id_is_valid(object_id)) return -1;
    obj_load_current(object_id);
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        if (!holds_instance(s)) continue;
        if (obj_can_stack(Objects[ids()[s] - FIRST_INSTANCE_ID], current_object)) return s;
    }
    return -1;
}

// Leaves the load as it was, so a caller that needs it current recomputes it, as plr_give_item
// does.
void plr_add_to_inventory(int object_id, int count) {
    if (object_id == 0 || count <= 0) return;
    // While this slot is in use everything new goes to the ground first, even an item that would
    // fit on a stack already carried.
    if (slot_used(PLR_OVERFLOW_SLOT)) {
        overflow_to_ground(object_id, count);
        return;
    }
    const int empty = first_empty_slot();
    int slot = plr_find_inventory_item(object_id);
    if (slot < 0)
        for (int s = 0; s < PLR_INV_SLOTS && slot < 0; ++s)
            if (ids()[s] == object_id) slot = s;
    if (slot >= 0) {
        const int left = add_to_slot(slot, object_id, count);
        if (left > 0) overflow_to_ground(object_id, left);
        return;
    }
    if (empty < 0) {
        overflow_to_ground(object_id, count);
        return;
    }
    ids()[empty] = object_id;
    counts()[empty] = count;
}

// With merge 0 the item gets a slot of its own; with 1 it joins a stackable item or else an equal
// id; with another value only an equal id. A position outside the range that can be opened falls
// back to the first empty slot. PLR_NO_SLOT means it was sent to overflow_to_ground.
int plr_insert_into_inventory(int object_id, int count, int merge, int position) {
    if (object_id == 0 || count <= 0) return PLR_NO_SLOT;
    if (slot_used(PLR_OVERFLOW_SLOT)) {
        overflow_to_ground(object_id, count);
        return PLR_NO_SLOT;
    }
    int target = first_empty_slot();
    // Opening a place moves the slots after it up by one; only while the
    // last slot that moves into has room, so that nothing is pushed out.
    if (position >= 0 && position < PLR_INV_SLOTS - 2 && !slot_used(PLR_INV_SLOTS - 2)) {
        // Runs from the top down so that each slot is copied before it is overwritten. Empty slots
        // move along too, and the very last slot is left alone.
        for (int s = PLR_INV_SLOTS - 2; s > position; --s) {
            ids()[s] = ids()[s - 1];
            counts()[s] = counts()[s - 1];
            Plr.plr_inv_state[s] = Plr.plr_inv_state[s - 1];
        }
        clear_slot(position);
        target = position;
    }
    int slot = -1;
    // Searched after the shift, so the number returned is the slot's place in the new arrangement.
    if (merge == 1) slot = plr_find_inventory_item(object_id);
    if (merge != 0 && slot < 0)
        for (int s = 0; s < PLR_INV_SLOTS && slot < 0; ++s)
            if (ids()[s] == object_id && s != target) slot = s;
    if (slot >= 0) {
        const int left = add_to_slot(slot, object_id, count);
        if (left > 0) overflow_to_ground(object_id, left);
        recompute_load();
        return slot;
    }
    if (target < 0) {
        overflow_to_ground(object_id, count);
        return PLR_NO_SLOT;
    }
    ids()[target] = object_id;
    counts()[target] = count;
    recompute_load();
    return target;
}

void plr_give_item(int object_id, int count) {
    if (!obj_id_is_valid(object_id) || count <= 0) return;
    int id = object_id;
    // A new instance is made only when nothing carried can take the item. Otherwise the given id
    // is enough, since plr_add_to_inventory finds the same stack again.
    if (plr_find_inventory_item(object_id) < 0) {
        const int made = obj_new_instance(object_id);
        if (made != 0) id = made;  // a full store: the type itself is carried
    }
    plr_add_to_inventory(id, count);
    recompute_load();
}

// Gathers matching stacks into this slot without moving it: emptied slots stay as gaps until
// plr_compact_inventory runs. Ids that are not valid are left out, as they have no record to
// compare.
void plr_merge_stacks_into(int slot) {
    if (!slot_valid(slot) || !slot_used(slot) || counts()[slot] <= 0) return;
    const int id = ids()[slot];
    if (obj_id_is_valid(id)) {
        ObjectRecord mine;
        obj_record(id, mine);
        for (int s = 0; s < PLR_INV_SLOTS; ++s) {
            if (s == slot || !slot_used(s) || counts()[s] <= 0 || !obj_id_is_valid(ids()[s])) continue;
            ObjectRecord other;
            if (!obj_can_stack(mine, obj_record(ids()[s], other))) continue;
            const long long total = (long long)counts()[slot] + counts()[s];
            if (total > PLR_SLOT_MOST) {
                // Full: the other keeps what does not fit.
                counts()[s] = int(total - PLR_SLOT_MOST);
                counts()[slot] = PLR_SLOT_MOST;
                continue;
            }
            counts()[slot] = int(total);
            clear_slot(s);
        }
    }
    recompute_load();
}

// Leaves one item in the slot under an id of its own and puts the rest in the next: 5 in slot 3
// become 1 in slot 3 and 4 in slot 4, with later items moved up. On false the count is unchanged,
// though a type id may already have been replaced by a stored instance.
bool plr_split_off_single_item(int slot) {
    if (!slot_valid(slot) || !slot_used(slot) || counts()[slot] <= 0) return false;
    if (obj_id_is_type(ids()[slot])) {
        const int stored = obj_store_record(ItemTypes[ids()[slot]]);
        if (stored == 0) return false;
        ids()[slot] = stored;
    }
    const int id = ids()[slot];
    if (!obj_id_is_instance(id)) return false;
    // type_scratch must hold this record when obj_new_instance(0) is called, so keep the two
    // together.
    obj_record(id, type_scratch);
    const int single = obj_new_instance(0);
    if (single == 0) return false;
    const int rest = counts()[slot] - 1;
    ids()[slot] = single;
    counts()[slot] = 1;
    // Merge 0 matters here: the rest has the same properties as the single item and could
    // otherwise be stacked straight back onto it.
    if (rest > 0) plr_insert_into_inventory(id, rest, 0, slot + 1);
    recompute_load();
    return true;
}

// Takes nothing from the inventory; the caller removes the items when this returns 1. Note that
// the count comes before the id, unlike in the other functions here.
int drop_item_at_player(int count, int object_id) {
    int id = object_id;
    if (obj_id_is_instance(id)) {
        ObjectRecord r;
        obj_record(id, r);
        if (r.state_bits & (HELD_BITS | OBJ_WORN)) {
            r.state_bits &= uint8_t(~(HELD_BITS | OBJ_WORN));
            const int loose = obj_store_record(r);
            if (loose != 0) id = loose;
        }
    }
    return put_object_on_map(MK_ITEM, player_x, player_y, id, count) >= 0 ? 1 : 0;
}

// Any hand other than 1 means the second. The answer comes from the bits in the object's record,
// not from plr_inv_state, so an item held in both hands is found for either.
int plr_wielded_slot(int hand) {
    const uint8_t bit = hand == 1 ? OBJ_IN_FIRST_HAND : OBJ_IN_SECOND_HAND;
    for (int s = 0; s < PLR_INV_SLOTS; ++s)
        if (holds_instance(s) && (Objects[ids()[s] - FIRST_INSTANCE_ID].state_bits & bit)) return s;
    return PLR_NO_SLOT;
}

int plr_wears_no_armour() {
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        if (!slot_used(s) || !obj_id_is_valid(ids()[s])) continue;
        ObjectRecord r;
        obj_record(ids()[s], r);
        if (r.item_class == ITEM_ARMOUR && (r.state_bits & OBJ_WORN)) return 0;
    }
    return 1;
}

void plr_release_leashes() {
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        if (!slot_used(s) || !obj_id_is_valid(ids()[s])) continue;
        ObjectRecord r;
        // The search goes on after a match, so several leashed creatures are all released.
        if (leash_creature(obj_record(ids()[s], r)) >= 0) take_off_leash(s);
    }
}

// ------------------------------------------------------------ commands

void discard_items_command() {
    show_message("#You are about discard some items for ever.");
    show_message("These items here can be discarded:");
    bool offered = false, discarded = false;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE != MK_ITEM || o.x != player_x || o.y != player_y || !obj_id_is_instance(o.DATA)) continue;
        // Goods whose owner status is not free are passed over silently and don't count as
        // offered.
        if (!map_item_owner_status(i).free) continue;
        ObjectRecord r;
        obj_record(o.DATA, r);
        // The craft the player sits in is not thrown away under him.
        if (Plr.travel_mode == TRAVEL_BY_WATERCRAFT && r.item_class == ITEM_VEHICLE &&
            r.subclass == SUBCLASS_WATERCRAFT)
            continue;
        offered = true;
        char line[600];
        format_text(line, sizeof line, "_You are about to discard %s.", obj_name_with_unit(o.DATA, o.amount, 1));
        show_message(line);
        if (ask_yes_no("Discard?")) {
            free_map_object(i);
            discarded = true;
        }
    }
    if (!offered) {
        show_message("!There are no items to discard here!");
        show_message("_First drop the items you wish to discard and use this command as you are standing on them.");
        show_message("_Notice that you can only discard items that are considered to be yours.");
        return;
    }
    if (!discarded) {
        show_message("No items were discarded.");
        return;
    }
    rebuild_view();
    show_message("#As you couldn't recycle these items they are now discarded forever.");
}

void exchange_weapons_command() {
    const int first = plr_wielded_slot(1), second = plr_wielded_slot(2);
    if (first == PLR_NO_SLOT && second == PLR_NO_SLOT) {
        show_message("*EL");
        return;
    }
    msg_item = ids()[first != PLR_NO_SLOT ? first : second];
    // Both hands are tested before anything changes, and either one at 1.0 or more refuses the
    // exchange, even when only one weapon is held.
    if (cre_limb_impairment(-1, 3, 1) >= 1.0f) {
        show_message(message_by_key("CANT_WIELD_INJURED:1"));
        return;
    }
    if (cre_limb_impairment(-1, 3, 2) >= 1.0f) {
        show_message(message_by_key("CANT_WIELD_INJURED:2"));
        return;
    }
    // An item held in both hands has one slot and needs no swap. Running both changes on it would
    // leave it in the first hand alone.
    if (first != second) {
        if (first != PLR_NO_SLOT)
            change_slot_object(first, [](ObjectRecord& r) {
                r.state_bits = uint8_t((r.state_bits & ~OBJ_IN_FIRST_HAND) | OBJ_IN_SECOND_HAND);
            });
        // Uses the slot found at the start. After the first change both records can carry the
        // second-hand bit, so a new lookup here might pick the wrong one.
        if (second != PLR_NO_SLOT)
            change_slot_object(second, [](ObjectRecord& r) {
                r.state_bits = uint8_t((r.state_bits & ~OBJ_IN_SECOND_HAND) | OBJ_IN_FIRST_HAND);
            });
    }
    show_message("#Weapons exchanged:");
    bool shield = false;
    // Looked up afresh because a change fails when the object store is full; the messages then
    // tell what is really held.
    const int now_first = plr_wielded_slot(1), now_second = plr_wielded_slot(2);
    char line[300];
    for (int hand = 1; hand <= 2; ++hand) {
        const int slot = hand == 1 ? now_first : now_second;
        if (slot == PLR_NO_SLOT) {
            show_message(hand == 1 ? "!No primary weapon." : "!No secondary weapon.");
            continue;
        }
        format_text(line, sizeof line, "%s%s", hand == 1 ? "#1st weapon: " : "#2nd weapon: ", held_name(slot));
        show_message_as_is(line);  // "2nd" and the name as they are
        ObjectRecord r;
        shield = shield || obj_is_shield(obj_record(ids()[slot], r));
    }
    if (shield) Plr.shield_stance |= 1;
    screen_hooks.refresh_status_panel();
}

void exchange_weapons() { exchange_weapons_command(); }

void plr_wear_starting_armour() {
    for (int s = 0; s < STARTING_CLOTHES_SLOTS; ++s) {
        // Only single items are dressed, since the worn bit sits in the record and would count for
        // a whole stack.
        if (!holds_instance(s) || counts()[s] != 1) continue;
        if (Objects[ids()[s] - FIRST_INSTANCE_ID].item_class != ITEM_ARMOUR) continue;
        // Assigns the whole field, so other state bits the item had are dropped.
        change_slot_object(s, [](ObjectRecord& r) { r.state_bits = OBJ_WORN; });
    }
}

void wear_starting_clothes() { plr_wear_starting_armour(); }

// ------------------------------------------------------------ creatures

int cre_take_from_slot(int creature, int slot, int count) {
    // Works like plr_take_from_slot_in_place: the amount is limited to what is held and other
    // slots stay where they are.
    if (!cre_slot_valid(creature) || slot < 0 || slot >= CRE_INV_SLOTS || count <= 0) return 0;
    CreatureRecord& c = Cre[creature];
    const int held = c.inv_count[slot];
    const int n = count < held ? count : held;
    if (n <= 0) return 0;
    c.inv_count[slot] = uint8_t(held - n);
    if (c.inv_count[slot] == 0) {
        c.inv_id[slot] = 0;
        c.inv_state[slot] = 0;
    }
    cre_compute_load(creature);
    return n;
}

// Returns an object id, 0 for an empty hand. A hand other than 1 or 2 gives 0 for a creature, but
// reads as the second hand for the player.
int cre_wielded_item(int creature, int hand) {
    if (creature == -1) {
        const int slot = plr_wielded_slot(hand);
        return slot == PLR_NO_SLOT ? 0 : ids()[slot];
    }
    if (!cre_slot_valid(creature)) return 0;
    return hand == 1 ? Cre[creature].wielded : hand == 2 ? Cre[creature].shield : 0;
}

// Counts occupied hands, so a player's item held in both counts as 2.
int cre_wielded_count(int creature) {
    if (creature == -1) return (plr_wielded_slot(1) != PLR_NO_SLOT) + (plr_wielded_slot(2) != PLR_NO_SLOT);
    if (!cre_slot_valid(creature)) return 0;
    return (Cre[creature].wielded != 0) + (Cre[creature].shield != 0);
}

// ------------------------------------------------------------ objects

int dressing_time(const ObjectRecord& record) {
    if (record.weight <= 2.0f) return 10;
    if (record.weight <= 6.0f) return 20;
    // Each started 3 units of weight add 10: a weight of 7 gives 3 steps and so 30, while 9 also
    // gives 30 and 10 gives 40.
    return int(std::ceil(record.weight / 3.0)) * 10;
}

int leash_creature(const ObjectRecord& leash) {
    if (leash.item_class != ITEM_TOOL || leash.subclass != SUBCLASS_LEASH) return CRE_NO_CREATURE;
    // Read as unsigned so that a link stored as a negative 16-bit value keeps its meaning: -1
    // becomes 65535. Zero means no creature is tied.
    const uint32_t sotu = uint16_t(leash.link);
    if (sotu == 0) return CRE_NO_CREATURE;
    return cre_by_sotu(sotu);
}

int make_corpse_object(uint32_t sotu) {
    // Comes before the lookup so that a creature that has just died can be read back from the
    // saved records.
    cre_save_dead_to_crs();
    CreatureRecord dead;
    get_creature_record(sotu, 52, dead);
    ObjectRecord r;
    obj_clear_record(r);
    r.item_class = ITEM_CARCASS;
    // One byte longer than the field, leaving room for the terminator when the name fills it
    // completely.
    char name[sizeof dead.name + 1];
    copy_field(name, sizeof name, dead.name, sizeof dead.name);
    char text[CORPSE_NAME_MOST + 1];
    format_text(text, sizeof text, "dead %s", name);
    copy_text(r.name, text);
    // The carcass keeps the creature's number here, which ties it to the record it was made from.
    r.kind = int32_t(sotu);
    r.weight = r.full_weight = 2.0f * dead.weight;
    return obj_store_record(r);
}

// The result may be a new id, which the caller must put in place of the old one; the object passed
// in is not altered. With -1 the record in type_scratch is marked instead. A quality of 0 has no
// grade to reveal and stays 0.
int obj_reveal_quality(int object_id) {
    if (object_id == -1) {
        if (type_scratch.quality != 0) type_scratch.quality |= OBJ_GRADE_KNOWN;
        return -1;
    }
    if (!obj_id_is_instance(object_id)) return object_id;
    ObjectRecord r;
    obj_record(object_id, r);
    if (r.quality == 0 || (r.quality & OBJ_GRADE_KNOWN)) return object_id;
    r.quality |= OBJ_GRADE_KNOWN;
    const int known = obj_store_record(r);
    return known != 0 ? known : object_id;
}

void clear_object_list(ObjectList& list) { std::memset(&list, 0, sizeof list); }
