/*
 * Turns the wants and duties of villagers and companions into queued tasks or direct changes to
 * their records in Cre. The item errands search the map rows for the nearest fitting item and pass
 * its row to one shared helper, which queues the walk there. Talking takes two stages: one routine
 * queues the approach, another opens the talk once the creature stands close. The daily routine
 * moves the service counters, the pay check turns them into a wage claim, and leaving the party
 * stores that claim in the record.
 */
#include "creatures/villager_routines.h"

#include <algorithm>
#include <cstdlib>

#include "console/console.h"
#include "creatures/creature_behaviour.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_turn_index.h"
#include "creatures/creature_party.h"
#include "creatures/creature_queries.h"
#include "creatures/creature_steps.h"
#include "creatures/creature_table.h"
#include "creatures/creature_traits.h"
#include "creatures/food_seeking.h"
#include "creatures/movement_modes.h"
#include "creatures/task_queue.h"
#include "creatures/task_runner.h"
#include "creatures/turn_steps.h"
#include "creatures/creature_record.h"
#include "body/body_condition.h"
#include "game/player.h"
#include "game/spend_time.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/markers.h"
#include "maps/terrain_queries.h"
#include "objects/inventory_services.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "objects/object_values.h"
#include "objects/wear_commands.h"
#include "objects/inventory.h"
#include "society/society_services.h"
#include "society/village_debts.h"
#include "society/villages.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"

namespace {

constexpr int ERRAND_TURNS = 100;
// An exclusive limit: the search starts with it as the best distance, so an item exactly 48
// squares off is passed over. CALL_REACH and TALK_REACH are inclusive.
constexpr int PICK_UP_REACH = 48;
constexpr int CALL_REACH = 64;
constexpr int TALK_REACH = 3;
constexpr int YOUNG_STRAY = 3, STRAY = 10;
constexpr int HUNT_MINUTES = 720;
constexpr int FETCH_STEP_TURNS = 20;
constexpr int TABLE_SLOTS = 500;
constexpr uint8_t MAP_IN_PARTY = 0x2;
constexpr int WAGE_PER_SERVICE = 8;
constexpr int CULTURE_NO_SETTLEMENTS = 11;
constexpr uint8_t MOVE_MODE_PARTY_JOIN = 6;

// The queue's first free slot takes the task towards the map record; the
// task keeps the record's square, by which the runner finds the item again
// when the records have moved.
int queue_towards_record(int creature, int task, int index) {
    return queue_task(creature, task, ERRAND_TURNS, Data[index].x, Data[index].y, index) ? 1 : 0;
}

}  // namespace

// Unlike the pick-up errand this search has no reach limit, as the first displaced item is
// accepted at any distance. When the whole scan finds none, the village's displaced_goods mark is
// cleared.
void villager_queue_fetch_goods(int villager) {
    if (!cre_slot_valid(villager) || Cre[villager].lauma == 0) return;
    const int32_t village = Cre[villager].lauma;
    set_current_village(village);
    const CreatureRecord& c = Cre[villager];
    int best = -1, best_d = 0;
    const std::vector<int>& items = item_rows();
    for (size_t k = 0; k < items.size(); ++k) {
        const int i = items[k];
        const MapObject& o = Data[i];
        if (o.TYPE != MK_ITEM) continue;
        const int d = chebyshev_distance(c.Viimeisin_X, c.Viimeisin_Y, o.x, o.y);
        // The cheap distance test comes first, so ownership is checked only for items that would
        // beat the best so far. Equal distances keep the earlier row: with displaced items at 9, 5
        // and 5 squares, the second one wins.
        if (best >= 0 && d >= best_d) continue;
        if (!is_displaced_village_item(i, village)) continue;
        best = i;
        best_d = d;
    }
    // CurVillage is written just below, so the village is made current again, whatever the item
    // tests in the loop left there.
    set_current_village(village);
    if (best < 0) {
        CurVillage.displaced_goods = 0;
        return;
    }
    queue_towards_record(villager, TASK_FETCH_GOODS, best);
}

int villager_queue_pick_up(int villager) {
    if (!cre_slot_valid(villager)) return 0;
    const CreatureRecord& c = Cre[villager];
    int best = -1, best_d = PICK_UP_REACH;
    const std::vector<int>& items = item_rows();
    for (size_t k = 0; k < items.size(); ++k) {
        const int i = items[k];
        const MapObject& o = Data[i];
        if (o.TYPE != MK_ITEM) continue;
        const int d = chebyshev_distance(c.Viimeisin_X, c.Viimeisin_Y, o.x, o.y);
        // Each accepted item lowers the limit for the rest. With takeable valuables at 30, 40 and
        // 12 squares, the first is accepted, the second skipped and the third replaces the first.
        if (d >= best_d) continue;
        ObjectRecord r{};
        obj_record(o.DATA, r);
        if (!obj_is_valuable(r) || !can_take_item(villager, 1, o.DATA)) continue;
        best = i;
        best_d = d;
    }
    if (best < 0) return 0;
    return queue_towards_record(villager, TASK_PICK_UP, best);
}

// Puts on at most one piece a call. The player's piece stays in its inventory slot and goes
// through dress_command; another creature's piece moves from inv_id to a free place in worn.
// Pieces that conflict with what is already worn are passed over, so a later slot may still serve.
int cre_wear_armour(int creature) {
    // A creature is a slot of the table (0 <= index < 500), or -1 the player.
    if (creature != -1 && (creature < 0 || creature >= TABLE_SLOTS || !cre_is_human(creature))) return 0;
    if (creature == -1) {
        // The player dresses from the character's own inventory.
        for (int s = 0; s < PLR_INV_SLOTS; ++s) {
            const int id = Plr.plr_inv_id[s];
            if (id == 0) continue;
            ObjectRecord r{};
            obj_record(id, r);
            if (r.item_class != ITEM_ARMOUR || (r.state_bits & OBJ_WORN) || wear_conflict(-1, id, 0)) continue;
            // The first suitable piece decides the result: when dress_command does not return 1,
            // later slots are not tried.
            return dress_command(s) == 1 ? 1 : 0;
        }
        return 0;
    }
    CreatureRecord& c = Cre[creature];
    int worn_slot = -1;
    // Takes the first empty worn place. With none free the inventory is not searched at all.
    for (int w = 0; w < CRE_WORN_SLOTS && worn_slot < 0; ++w)
        if (c.worn[w] == 0) worn_slot = w;
    if (worn_slot < 0) return 0;
    for (int s = 0; s < CRE_INV_SLOTS; ++s) {
        const int id = c.inv_id[s];
        if (id == 0 || (c.inv_state[s] & 1)) continue;
        ObjectRecord r{};
        obj_record(id, r);
        if (r.item_class != ITEM_ARMOUR || wear_conflict(creature, id, 0)) continue;
        // The message speaks of this creature and this item, so both are set before it is shown.
        msg_npc = creature;
        msg_item = id;
        cre_action_message(creature, message_by_key("NPC_PUTS_ON"), "");
        c.worn[worn_slot] = id;
        // An id of 0 marks an empty slot, so the last piece clears the whole slot, while a stack
        // of 3 just becomes 2.
        if (c.inv_count[s] <= 1) {
            c.inv_id[s] = 0;
            c.inv_count[s] = 0;
            c.inv_state[s] = 0;
        } else {
            --c.inv_count[s];
        }
        cre_compute_load(creature);
        return 1;
    }
    return 0;
}

int cre_call_to_talk(int, int creature) {
    if (creature_catch_up || plr_cloaked || !cre_slot_valid(creature)) return 0;
    const CreatureRecord& c = Cre[creature];
    if (chebyshev_distance(c.Viimeisin_X, c.Viimeisin_Y, player_x, player_y) > CALL_REACH) return 0;
    // The group copies the tasks only after the push has succeeded; a failed push leaves the
    // others' queues as they were.
    if (push_task(creature, TASK_APPROACH_AND_TALK, 255) < 0) return 0;
    cre_group_copy_tasks(creature);
    return 1;
}

// Every refusal comes before anything changes, so a creature that is too far off, or held back by
// a long task, keeps STATUS_WANTS_TO_TALK and can try again. The bit is cleared only after
// begin_npc_talk has been called.
int cre_come_to_talk(int creature) {
    if (is_world_map() || creature_catch_up || talk_held_switch || !cre_slot_valid(creature)) return 0;
    CreatureRecord& c = Cre[creature];
    if (chebyshev_distance(c.Viimeisin_X, c.Viimeisin_Y, player_x, player_y) > TALK_REACH || long_task_running())
        return 0;
    plr_facing_toward(creature_x(creature), creature_y(creature));
    rebuild_view();
    msg_npc = creature;
    show_message(message_by_key("NPC_TALKS"));
    pause_prompt();
    begin_npc_talk(creature, OPENING_COMPANION);
    Cre[creature].life_bits &= ~STATUS_WANTS_TO_TALK;
    return 1;
}

int cre_stay_with_group(int creature) {
    if (!cre_slot_valid(creature)) return 0;
    const CreatureRecord& c = Cre[creature];
    // Led animals and those owned by the player are left out; people go on to the leader test
    // whoever owns them.
    if (!cre_is_human(creature) && (cre_is_leashed(creature) || c.owner == OWNER_PLAYER)) return 0;
    const int leader = cre_find_group_leader(creature);
    if (leader < 0 || leader == creature || !cre_slot_valid(leader)) return 0;
    const CreatureRecord& l = Cre[leader];
    // The distance is inclusive: an adult 10 squares from the leader stays put and one at 11 sets
    // off, while for the young the step is from 3 to 4.
    const int reach = (c.sex_age & SEX_YOUNG) ? YOUNG_STRAY : STRAY;
    if (chebyshev_distance(c.Viimeisin_X, c.Viimeisin_Y, l.Viimeisin_X, l.Viimeisin_Y) <= reach) return 0;
    if (c.move_mode == MOVE_MODE_ASLEEP) cre_wake_up(creature);
    Kulje_Paikkaan(creature, l.Viimeisin_X, l.Viimeisin_Y);
    return 1;
}

// A fetch runs in stages over many calls: walk to an item with the wanted extra_value, replace it
// with a preparation record, stay by that record, and finish once the object main_task_object lies
// on the map. The first row that fits any of these stages decides the call.
int cre_run_main_task(int creature) {
    if (!cre_slot_valid(creature)) return 0;
    CreatureRecord& c = Cre[creature];
    const int code = c.main_task;
    if (code == 0) return 0;
    // The deadline holds for every main task: nobody keeps at one forever.
    if (code == MAIN_TASK_HUNT || code == MAIN_TASK_FETCH) {
        // A deadline of 0 means none is set yet, so the first run sets it. Started at minute
        // 10000, the task is cleared from minute 10720 on.
        if (c.main_task_until == 0) c.main_task_until = Plr.total_minutes + HUNT_MINUTES;
        if (Plr.total_minutes >= c.main_task_until) {
            cre_clear_main_task(creature);
            return 0;
        }
    }
    if (code == MAIN_TASK_HUNT) {
        pop_task(creature, -1);
        // Game is sought first; the carcass errand is tried only when that fails, and its result
        // becomes the result here.
        if (cre_seek_game(creature)) return 1;
        return cre_queue_butcher_carcass(creature, -1, 1);
    }
    // Tested before the fetched state, so a flagged task is cleared even when already fetched,
    // while an unflagged fetched one stays in the record.
    if (c.main_task_flags & 1) {
        cre_clear_main_task(creature);
        return 0;
    }
    if (code == MAIN_TASK_FETCHED) return 0;
    if (code != MAIN_TASK_FETCH) {
        // An unknown main task is dropped.
        cre_clear_main_task(creature);
        return 0;
    }
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE == MK_UNUSED) break;
        // The stamp was stored from sotu as a signed number when the preparation was laid down, so
        // it is cast back before comparing. It ties the record to this creature.
        if (o.TYPE == MK_PREPARATION && uint32_t(o.time_stamp) == c.sotu) {
            task_target_point = {o.x, o.y};
            push_task(creature, TASK_GO_TO_POINT, FETCH_STEP_TURNS);
            return 1;
        }
        if (o.TYPE != MK_ITEM) continue;
        if (o.DATA == c.main_task_object) {
            c.main_task = MAIN_TASK_FETCHED;
            return 0;
        }
        ObjectRecord r{};
        obj_record(o.DATA, r);
        if (r.extra_value != c.main_task_value) continue;
        if (chebyshev_distance(c.Viimeisin_X, c.Viimeisin_Y, o.x, o.y) > 2) {
            task_target_point = {o.x, o.y};
            push_task(creature, TASK_GO_TO_POINT, ERRAND_TURNS);
            return 1;
        }
        // The reference o points into the row about to be freed, so its square is copied first.
        const int x = o.x, y = o.y;
        free_map_object(i);
        clear_staging_object();
        map_object_staging.TYPE = MK_PREPARATION;
        map_object_staging.x = uint16_t(x);
        map_object_staging.y = uint16_t(y);
        map_object_staging.DATA = c.main_task_object;
        map_object_staging.amount = 1;
        map_object_staging.time_stamp = int32_t(c.sotu);
        map_object_staging.expire_minute = uint32_t(c.main_task_until);  // already a minute of the clock
        insert_map_object(-1);
        return 1;
    }
    return 1;
}

void cre_leave_party(int creature) {
    if (!cre_slot_valid(creature)) return;
    CreatureRecord& c = Cre[creature];
    c.life_bits |= STATUS_LEFT;
    c.map_flags |= MAP_ON_WAY_HOME;
    c.party_flags &= ~PARTY_MEMBER;
    c.leave_day = Plr.days_played;
    cre_mark_companion_gear(creature, 0);
    // The pay check must run before STATUS_SEEKS_SETTLEMENT is cleared below, since that bit
    // waives the claim whatever the check says.
    const PayCheck pay = companion_pay_check(creature);
    if (!(c.life_bits & STATUS_SEEKS_SETTLEMENT) && !pay.content) {
        c.wage_shortfall = pay.shortfall;
        if (c.wage_shortfall != 0.0f) c.life_bits |= STATUS_UNPAID;
    } else {
        c.wage_shortfall = 0.0f;
        c.pay_value = 0.0f;
        c.life_bits &= ~STATUS_UNPAID;
    }
    c.life_bits &= ~STATUS_SEEKS_SETTLEMENT;
    c.cre_flags &= ~CRE_SETTLEMENT_REACHED;
}

// With pay_value 20, served 5 and no days left, 20 + 40 - 8 = 52 is expected. Goods worth 45 count
// as 49, so the shortfall is 3. An invalid slot counts as content.
PayCheck companion_pay_check(int creature) {
    if (!cre_slot_valid(creature)) return {true, 0.0f};
    const CreatureRecord& c = Cre[creature];
    const bool no_days_left = c.service_days == 0;
    const float offered = cre_carried_value(creature) + (no_days_left ? 4.0f : 0.0f);
    float expected = c.pay_value;
    if (c.served != 0) expected += float(WAGE_PER_SERVICE * c.served) - (no_days_left ? WAGE_PER_SERVICE : 0);
    if (offered >= expected) return {true, 0.0f};
    return {false, expected - offered};
}

// The two seek_flags bits add conditions: bit 1 wants a world site outside culture 11, bit 2 the
// exact seek_region. With neither set, any local map place but the creature's own village counts.
// Success is also kept in cre_flags until cre_leave_party clears it.
int cre_reached_settlement(int creature, int x, int y) {
    if (is_world_map() || !cre_slot_valid(creature)) return 0;
    CreatureRecord& c = Cre[creature];
    const int wx = world_x_of(x), wy = world_y_of(y);
    const int region = world_culture_at(wx, wy);
    if ((c.seek_flags & 1) && (!is_world_site_at(wx, wy, 1) || region == CULTURE_NO_SETTLEMENTS)) return 0;
    if ((c.seek_flags & 2) && region != c.seek_region) return 0;
    // Setting off from his own village is no arrival.
    const int slot = marker_slot(wx, wy);
    if (c.lauma != 0 && slot != MARKER_NONE && Markers[slot].world_x == wx && Markers[slot].world_y == wy &&
        Markers[slot].village_id == c.lauma)
        return 0;
    c.cre_flags |= CRE_SETTLEMENT_REACHED;
    return 1;
}

namespace {

// An animal's part of the day: a led or tied one, and one whose task has
// no target left, catch up with the day.
void animal_day(int slot) {
    const CreatureRecord& c = Cre[slot];
    if (c.cre_status == CRE_STATUS_TIED || c.task_target[0] == -1) cre_catch_up_days(slot, 1);
}

}  // namespace

void creature_day(int slot) {
    if (!cre_slot_valid(slot) || Cre[slot].cre_class == CRE_CLASS_FREE) return;
    if (Cre[slot].cre_class != CRE_CLASS_HUMAN) {
        animal_day(slot);
        return;
    }
    CreatureRecord& c = Cre[slot];
    if (c.party_flags & PARTY_MEMBER) {
        c.map_flags |= MAP_IN_PARTY;
    } else if (c.move_mode == MOVE_MODE_PARTY_JOIN) {
        // A person waiting to join becomes a member here and goes through the rest of the day in
        // the same call.
        cre_set_party_member(slot);
        c.move_mode = 0;
    } else {
        return;
    }
    cre_catch_up_days(slot, 1);
    // Stops at 0, which the pay check reads as the term being over.
    if (c.service_days > 0) --c.service_days;
    // Each day in the party adds to the wage claim (the day it joined counts
    // as the first).
    if (c.served != 0 && c.served < 255) ++c.served;
    if (cre_update_hunger(slot)) cre_come_to_talk(slot);
}
