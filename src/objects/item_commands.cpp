// Item and activity commands.
#include "objects/item_commands.h"

#include <cstdlib>

#include "base/stubs.h"
#include "console/console.h"
#include "maps/map_layers.h"
#include "objects/item_lists.h"
#include "objects/item_selection.h"
#include "body/body_condition.h"
#include "creatures/creature_files.h"
#include "creatures/creature_party.h"
#include "creatures/movement_modes.h"
#include "creatures/creature_makers.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "objects/hauling.h"
#include "objects/inventory_services.h"
#include "objects/map_kinds.h"
#include "objects/map_marks.h"
#include "objects/ownership.h"
#include "objects/wear_commands.h"
#include "society/game_course.h"
#include "society/quest_commands.h"
#include "society/society_services.h"
#include "society/villages.h"
#include "work/field_work.h"
#include "work/fishing.h"
#include "maps/map_view.h"
#include "ui/catalogue.h"
#include "ui/prompts.h"
#include "ui/message_line.h"
#include "base/platform.h"

uint8_t fire_burn_mark = 0;
uint8_t object_turn_flag = 0;

// Keeps offering the list until it gives back a negative result, so several things can be examined
// in one command.
void examine_carried_equipment() {
    for (;;) {
        const int index = select_items(2, -1, 0, 0, "You are carrying the following items.",
                                       "examine (weapon or armour)", 0, 0, 0);
        if (index < 0) return;
        copy_text(msg_var_text, sizeof msg_var_text, "");
        // examine_item expects an inventory slot, which is the entry's index field, not its place
        // in the list or its object id.
        examine_item(selection_list[index].index);
    }
}

// ------------------------------------------------------------ picking up

namespace {

constexpr int LEASH_SUBCLASS = 9;
constexpr int KIND_COURSE_SNARE = 801;
constexpr int TERRAIN_COURSE_SNARE = 29;
constexpr int COURSE_EVENT_SNARE_CHECKED = 11;
constexpr uint8_t COURSE_SNARE_MARK = 33;
// The rite of leaving loop snares three nights in an ant nest.
constexpr int RITUAL_SNARE_PREPARATION = 89;

// A leash lying tied on the map: the animal is led on it again, or, when
// the animal is gone, the leash forgets it.
void untie_picked_leash(int id) {
    ObjectRecord r;
    obj_record(id, r);
    if (r.item_class != ITEM_TOOL || r.subclass != LEASH_SUBCLASS) return;
    // Only the low 16 bits of link name the animal, and 0 there means the leash is tied to
    // nothing. The double cast below drops the sign again: a link of 0x1FFFF becomes -1 here and
    // is looked up as 65535.
    const int16_t link = int16_t(r.link & 0xFFFF);
    if (link == 0) return;
    if (cre_by_sotu(uint32_t(uint16_t(link))) == CRE_NO_CREATURE) {
        // No creature answers to the link, so there is nothing to untie; the link is cleared and
        // the record written back under the same id.
        r.link = 0;
        obj_write_record(id, r);
        return;
    }
    untie_from_leash(id);
}

// What goes into a free hand when picked up to be wielded: weapons but
// arrows, and the tools held to work (subclasses 13 and 41).
bool wielded_on_pick_up(int object_id) {
    ObjectRecord r;
    obj_record(object_id, r);
    if (r.item_class == ITEM_WEAPON) return r.subclass != 6;
    return r.item_class == ITEM_TOOL && (r.subclass == 13 || r.subclass == 41);
}
}  // namespace

// The id is settled step by step: a corpse, a stored copy, a witnessed or a marked object may each
// replace it, so every later step must use the latest one. The order matters: refusal comes before
// the ownership and rite effects, and the inventory is filled last. The map record stays unchanged
// here, since the caller lowers or frees it.
int pick_up_map_item(int index, int count, int auto_wield) {
    if (!map_index_valid(index) || count <= 0) return 0;
    const MapObject& o = Data[index];
    int id = o.DATA;
    // A carcass record leads to a creature slot, so the object is made from that creature's sotu;
    // without a valid slot or a new object nothing is taken.
    if (o.TYPE == MK_CARCASS) {
        const int slot = map_object_creature(index);
        if (!cre_slot_valid(slot)) return 0;
        id = make_corpse_object(Cre[slot].sotu);
        if (id == 0) return 0;
    }
    current_taker = -1;
    if (player_refuses_take(count, id)) return 0;
    // Starts as free, because ownership is looked up just for MK_ITEM records; a carcass keeps
    // this default.
    OwnerStatus status{};
    status.free = 1;
    if (o.TYPE == MK_ITEM) {
        status = map_item_owner_status(index);
        // The goods of a village nobody lives in any more are free for the taking.
        if (!status.free && status.owner != 0 && village_population(status.owner) == 0) status.free = 1;
    }
    // An id below FIRST_INSTANCE_ID is first stored as a record of its own, so that what follows
    // works on this one thing; 0 means the copy failed and nothing is taken.
    if (id < FIRST_INSTANCE_ID) {
        ObjectRecord record;
        obj_record(id, record);
        const int stored = obj_store_record(record);
        if (stored == 0) return 0;
        id = stored;
    }
    untie_picked_leash(id);
    if (o.TYPE == MK_ITEM && !status.free) {
        // The witness check may give back a different object to carry on with; MAP_NO_RECORD means
        // the present id stays.
        const int seen = village_member_sees_pickup(id, count, 0, status);
        if (seen != MAP_NO_RECORD) id = seen;
    }
    ObjectRecord picked;
    // Read only now, because the steps above may have changed both the id and the record.
    obj_record(id, picked);
    if (bear_skull_in_pine(o.x, o.y) && picked.kind == KIND_BEAR_SKULL && picked.extra_value == KIND_BEAR) {
        // Taking the skull down again undoes the rite, and the forest minds.
        set_plr_spirit_flag(SPIRIT_FLAG_BEAR_KILL, 1);
        Plr.bear_kill_day = uint16_t(Plr.days_played);
        spirit_mood_add(o.x, o.y, SPIRIT_KIND_FOREST, -15);
    } else if (picked.kind == KIND_COURSE_SNARE && in_world_grid(o.x, o.y) &&
               terrain_at(o.x, o.y) == TERRAIN_COURSE_SNARE && plr_knowledge_bit(RITUAL_SNARE_PREPARATION, 0) &&
               std::abs(Plr.days_played - int(o.day_stamp)) >= 3) {
        // The snare the course asked to leave for three days is checked.
        picked.MAGIC = COURSE_SNARE_MARK;
        // The marked snare is stored as a new object. If that fails, the unmarked one is taken
        // instead, and the course event is still reported. For the day test above, a record
        // stamped day 10 counts on day 13 but not on day 12.
        const int marked = obj_store_new(picked);
        if (marked != 0) id = marked;
        report_game_course_event(COURSE_EVENT_SNARE_CHECKED);
    }
    msg_item = id;
    msg_num = count;
    copy_text(msg_var_text, obj_name_with_unit(id, count, 1));
    show_message(message_by_key("PICK_UP"));
    const int slot = plr_insert_into_inventory(id, count, 1, -1);
    if (auto_wield && slot != PLR_NO_SLOT && cre_wielded_count(-1) < 2 && wielded_on_pick_up(id))
        wield_command(slot, 1);
    refresh_panel();
    return 1;
}

void pick_up_command(int x, int y, int flags) {
    // This first call just finds out whether any items lie here, which decides how plants are
    // treated below; the real choice is made later.
    const bool items_here = select_items(1, -1, x, y, "What do you want to pick up?", "pick up", 133, 0,
                                         PURPOSE_PICK_UP) != SEL_NOTHING;
    // Plants ready for harvest come first.
    bool decided = false, harvested = false;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        if (Data[i].TYPE == MK_UNUSED) break;
        if (Data[i].TYPE != MK_PLANT_PATCH || Data[i].x != x || Data[i].y != y) continue;
        // With a last argument of 1 the call only asks whether the patch can be harvested; with 0
        // it acts.
        if (harvest_plant(i, -1, 0, 1) == 1) {
            if (!items_here) decided = true;
            // Flag bit 1 asks for every ripe patch. Without it the question comes once, and only
            // when items compete with the plants; a yes then covers the later patches. A no leaves
            // the loop, and if nothing was harvested the items are offered.
            if ((flags & 2) || !decided) {
                if (!ask_yes_no("Pick the plants for harvest?")) break;
                decided = true;
            }
            harvest_plant(i, -1, 0, 0);
            harvested = true;
        } else if (!items_here || decided) {
            // Its own "not yet" tells the player why.
            harvest_plant(i, -1, 0, 0);
            harvested = true;
        }
    }
    // Harvesting, or being told why not, uses up the command, so items on the same square wait for
    // the next one.
    if (harvested) return;
    const bool preparing = report_preparing_at(x, y) > 0;
    if (preparing && !items_here) return;
    const int chosen = select_items(1, -1, x, y, "What do you want to pick up?", "pick up",
                                    SEL_SEVERAL | SEL_AUTO_SINGLE, 0, PURPOSE_PICK_UP);
    if (chosen < 0) {
        // An empty square gets a message, while other negative results, such as a cancelled
        // choice, end quietly.
        if (chosen == SEL_NOTHING) show_message(message_by_key("CANT_PICK_UP"));
        return;
    }
    bool too_heavy = false;
    for (int e = 0; e < selection_count; ++e) {
        SelectionEntry& entry = selection_list[e];
        if (entry.chosen <= 0 || entry.source != LIST_SOURCE_MAP || !map_index_valid(entry.index)) continue;
        MapObject& o = Data[entry.index];
        if (!map_record_used(o)) continue;
        const int count = entry.chosen < o.amount ? entry.chosen : o.amount;
        // The load is recomputed before each attempt, so that things taken earlier in this loop
        // are already counted.
        cre_compute_load(-1);
        refresh_panel();
        if (pick_up_map_item(entry.index, count, flags & 1)) {
            // Taking 4 of 10 leaves 6 in the record; taking the whole amount frees it.
            if (count < o.amount) o.amount = uint16_t(o.amount - count);
            else free_map_object(entry.index);
            // push_or_pack_items moves the entries still chosen, so a taken one must be cleared or
            // it would be handled again below.
            entry.chosen = 0;
        } else if ((x != player_x || y != player_y) && !is_world_map()) {
            too_heavy = true;
        }
        report_game_course_event(COURSE_EVENT_PICKING);
    }
    if (too_heavy) {
        show_message("_The heavy items you couldn't pick up can be pulled to your location.");
        if (ask_yes_no("Pull the items to your location?")) push_or_pack_items(1, player_x, player_y);
    }
    plr_stop_hauling_if_empty();
    cre_compute_load(-1);
    refresh_panel();
}

void pick_from_command(int flags) {
    show_message("+Use this command also to unpack your pack animal or pick items from your companion.");
    if (!screen_hooks.choose_target_location(2, "from where to pick")) return;
    const int x = target_x, y = target_y;
    if (creature_at(x, y) >= 0) {
        const int creature = screen_hooks.choose_creature_at(x, y, 0);
        if (creature == SEL_CANCELLED) return;
        if (creature >= 0) {
            if (unpack_or_pick_from_creature(0, creature) == 1) return;
            // The player aimed at a creature but got nothing from it, so plants on the square are
            // not harvested without asking.
            flags |= 2;
        }
    }
    if (find_map_object(MK_NET, x, y) >= 0) {
        retrieve_fishing_net(x, y);
        return;
    }
    pick_up_command(x, y, flags);
}

int32_t pick_list[PICK_LIST_SIZE];
int32_t pick_list_count = 0;

int collect_pickable_at(int x, int y) {
    for (int32_t& p : pick_list) p = -1;
    pick_list_count = 0;
    // Stops at the first unused record or when PICK_LIST_CAP is reached: a 21st item is not
    // listed, and the rest of the array stays -1.
    for (int i = 0; i < MAP_OBJECT_COUNT && pick_list_count < PICK_LIST_CAP; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE == MK_UNUSED) break;
        if (o.TYPE != MK_ITEM || o.x != x || o.y != y) continue;
        ObjectRecord r;
        obj_record(o.DATA, r);
        // A boat the player sits in is no building material.
        if (r.item_class == ITEM_VEHICLE && r.subclass == 13 && Plr.travel_mode == 3) continue;
        pick_list[pick_list_count++] = i;
    }
    return pick_list_count;
}

