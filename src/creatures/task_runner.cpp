// The task runner: one step of the task in slot 0 of a creature's queue.
#include "creatures/task_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "body/body_queries.h"
#include "body/exertion.h"
#include "console/console.h"
#include "creatures/creature_behaviour.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_inventory.h"
#include "creatures/creature_levels.h"
#include "creatures/creature_looks.h"
#include "creatures/creature_queries.h"
#include "creatures/creature_record.h"
#include "creatures/creature_services.h"
#include "creatures/creature_steps.h"
#include "creatures/creature_table.h"
#include "creatures/creature_traits.h"
#include "creatures/movement_commands.h"
#include "creatures/movement_modes.h"
#include "creatures/task_queue.h"
#include "creatures/turn_steps.h"
#include "game/clock.h"
#include "game/player.h"
#include "game/spend_time.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/map_services.h"
#include "maps/map_view.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "objects/object_values.h"
#include "society/society_services.h"
#include "society/village_debts.h"
#include "society/villages.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"
#include "work/carcasses.h"
#include "work/cooking.h"
#include "work/eating.h"
#include "work/field_work.h"
#include "work/fire_work.h"
#include "work/food_values.h"
#include "work/plants.h"
#include "work/timber.h"
#include "work/work_services.h"

// Each call to Tee_Puuha carries the task in a creature's slot 0 one turn further. A waiting task
// merely has its turns counted; otherwise run_block hands the record to the handler for its code,
// which walks, acts, or ends the task. An answer of 0 or 1 ends the call there, while GO_ON leads
// to the countdown that drops a task whose turns have run out. Progress between turns is kept in
// the slot's own columns, and prey and carcasses are found again by sotu. While talk_held_switch
// is nonzero, a creature with news keeps stepping towards the player without opening its talk.
int32_t talk_held_switch = 0;

namespace {

// A block that does not answer lets the turn go on to the later blocks and
// the countdown.
constexpr int GO_ON = -1;
// Must stay different from TASK_STATE_WAITING (1), or Tee_Puuha would count the walk down as a
// wait and not run its handler.
constexpr int32_t TASK_SEARCHED = 2;  // tasks 100 and 101: the square is kept
// The attitude block's last byte holds the robbery marks; the group
// copies the whole block.
constexpr uint8_t ATTITUDE_GAVE_UP_ROBBING = 0x04;
constexpr uint8_t ATTITUDE_ROBBED_PLAYER = 0x08;
constexpr int COOK_BATCH = 10;
constexpr uint8_t CALL_NOISE = 3;  // the noise of a call over

// Empties slot 0 but leaves slots 1 to 9 where they are, unlike pop_task(c, 0), which moves them
// down. The next push_task therefore lands in slot 0, ahead of whatever was already queued.
void clear_task(int c) { pop_task(c, -1); }

void debug_line(const char* text) {
    if (debug_messages_on) debug_message(text);
}

// Turns the player to the creature and opens its talk: the speaker, the
// notice and the pause first.
void open_talk(int c) {
    plr_facing_toward(creature_x(c), creature_y(c));
    rebuild_view();
    // The speaker is a shared global, so it is set before the message that tells of it.
    msg_npc = c;
    show_message(message_by_key("NPC_TALKS"));
    pause_prompt();
}

// The carcass of the creature whose sotu is the task's target: its record
// index, -1 when it is gone.
int carcass_of(int32_t sotu) {
    // Goes from sotu to creature slot to map record afresh on each call, so a task need not hold a
    // record index that could go stale.
    const int dead = dead_cre_by_sotu(uint32_t(sotu));
    if (dead < 0) return -1;
    const int i = corpse_object_index(dead);
    return i >= 0 ? i : -1;
}

// Tasks 80 and 81 point at a record; when the records moved, the item is
// looked for again on the square the task kept.
int task_item_record(const CreatureRecord& cr) {
    const int i = cr.task_target[0];
    if (map_index_valid(i) && Data[i].TYPE == MK_ITEM && Data[i].x == cr.task_x[0] && Data[i].y == cr.task_y[0])
        return i;
    return find_map_object(MK_ITEM, cr.task_x[0], cr.task_y[0]);
}

// Fetches goods of the creature's village that lie out of place. GO_ON while walking lets the task
// time out; once the item is reached, the answer is 1 and the countdown is not touched.
int run_goods_80(int c, CreatureRecord& cr) {
    const int item = task_item_record(cr);
    if (item < 0 || !is_displaced_village_item(item, cr.lauma)) {
        clear_task(c);
        village_has_displaced_items(cr.lauma);
        return 0;
    }
    if (!askel_kohti_paikkaa(Data[item].x, c, Data[item].y)) return GO_ON;
    // The arguments are read from the map record, so this comes before the pick-up, which may
    // change or remove that record.
    remitemdebt(cr.lauma, Data[item].DATA, Data[item].amount);
    // The goods are the village's: carried as such, they are stored at home.
    if (cre_pick_up_item_tagged(c, item, Data[item].amount)) {
        clear_task(c);
        // The errand is over; the village looks whether others are left.
        village_has_displaced_items(cr.lauma);
        return 1;
    }
    if (Data[item].amount <= 1) return 1;  // tried again next turn
    // The whole pile was refused, so a single piece is tried: of 5 pieces, 5 are attempted and
    // then 1. If even that fails, the village's displaced_goods is zeroed.
    if (!cre_pick_up_item_tagged(c, item, 1)) {
        // CurVillage is one shared working record, so the creature's village is selected before
        // the field is written.
        set_current_village(cr.lauma);
        CurVillage.displaced_goods = 0;
    } else {
        village_has_displaced_items(cr.lauma);
    }
    clear_task(c);
    return 1;
}

// Brings news to the player. The task is dropped when the news flag is gone or when a creature
// with a group finds the player on a cell its village does not own; a group of 0 may follow onto
// any cell.
int run_talk_70(int c, CreatureRecord& cr) {
    const bool owns = cr.lauma == 0 || village_owns_cell(cr.lauma, world_x_of(player_x), world_y_of(player_y));
    if (!(cr.cre_flags & CRE_HAS_NEWS) || !owns) {
        clear_task(c);
        return 0;
    }
    const int distance = chebyshev_distance(cr.Viimeisin_X, cr.Viimeisin_Y, player_x, player_y);
    // A long task or a held talk keeps the creature approaching even when adjacent, so that no
    // conversation breaks in on either.
    if (distance >= 2 || long_task_running() || talk_held_switch) {
        askel_kohti_paikkaa(player_x, c, player_y);
        return GO_ON;
    }
    // Without a quest there is nothing to open a talk with; the creature stays by the player until
    // the turns run out.
    if (cr.quest_id == 0) return GO_ON;
    // A quest gone, or one offered a week ago and never taken up, is no
    // longer told of.
    if (!read_quest_record(cr.quest_id, quest_scan_buffer) ||
        (quest_scan_buffer.accepted == 0 && quest_scan_buffer.created_days_played + 7 < Plr.days_played)) {
        // The news flag goes along with the task, so the same stale quest does not bring the
        // creature back. An untaken quest made on day 10 is still told on day 17 (17 < 17 fails)
        // and dropped on day 18.
        cr.cre_flags &= ~CRE_HAS_NEWS;
        clear_task(c);
        return 0;
    }
    // The talk opens once: the task is done whatever the talk brings.
    clear_task(c);
    open_talk(c);
    begin_npc_talk(c, OPENING_GREETING);
    return 0;
}

// Walks to a valuable item and takes it. Worth is checked again each turn, since the fallback in
// task_item_record may yield another item on the same square.
int run_pick_up_81(int c, CreatureRecord& cr) {
    const int item = task_item_record(cr);
    ObjectRecord r{};
    if (item >= 0) obj_record(Data[item].DATA, r);
    if (item < 0 || !obj_is_valuable(r)) {
        clear_task(c);
        return 0;
    }
    if (!askel_kohti_paikkaa(Data[item].x, c, Data[item].y)) return GO_ON;
    // Read before the pick-up, which may change the record. When the whole pile cannot be taken,
    // one piece is asked for instead.
    const int whole = Data[item].amount;
    cre_pick_up_map_item(c, item, can_take_item(c, whole, Data[item].DATA) ? whole : 1);
    clear_task(c);
    return 1;
}

int run_robbery_151(int c, CreatureRecord& cr) {
    // The player carries more again than the robbery left: the robbers
    // come for it, the whole group.
    if (cre_snatch_player_items(c, 1) > 0) {
        clear_task(c);
        // The mark is set before the group copy, because the copy hands out this creature's block
        // as it stands at that moment.
        cr.attitude_block[ATTITUDE_FLAGS] |= ATTITUDE_ROBBED_PLAYER;
        cre_group_copy_attitude(c);
        return 1;
    }
    // Nothing was snatched: the robber stands armed and GO_ON lets the turns run down. If they
    // reach zero, Tee_Puuha marks the robbery as given up for the group.
    cre_face_towards(c, player_x, player_y);
    cre_ready_weapon(c);
    return GO_ON;
}

int run_wander_1(int map_index, int c, CreatureRecord& cr) {
    // Turns the heading by -1, 0 or +1 among eight directions. The added 8 is needed because %
    // keeps the sign in C++: from heading 0 with a turn of -1, -1 % 8 is -1, and (-1 + 8) % 8
    // gives 7.
    cr.Suunta = ((cr.Suunta + random_below(3) - 1) % 8 + 8) % 8;
    Elain_Eteenpain(map_index);
    // Read after the step, so the tree looked for is the one under the new position.
    const int x = creature_x(c), y = creature_y(c);
    if (cr.air_state == AIR_ALOFT && cr.task_turns[0] < 10 && (terrain_flags_of(terrain_at(x, y)) & TF_TREE)) {
        cr.air_state = AIR_IN_TREE;
        // With the turns at zero, the countdown in Tee_Puuha ends the wander in this same call,
        // and the flier stays in its tree.
        cr.task_turns[0] = 0;
    }
    return GO_ON;
}

// Eats one pound a turn from the carcass named by sotu until the stomach is full or the carcass is
// used up. Bites answer 1 and so cost none of the task's turns; just the walk there is counted
// down.
int run_eat_carcass_52(int c, CreatureRecord& cr) {
    const int i = carcass_of(cr.task_target[0]);
    const int dead = i >= 0 ? map_object_creature(i) : -1;
    if (i < 0 || !cre_slot_valid(dead)) {
        pop_task(c, 0);
        return 0;
    }
    // Copied now because the square is still needed after free_map_object has given the record up.
    const int x = Data[i].x, y = Data[i].y;
    Kulje_Paikkaan(c, x, y);
    if (chebyshev_distance(creature_x(c), creature_y(c), x, y) >= 2) return GO_ON;
    // A full stomach stops before the bite, not after it.
    if (cr.energy >= cre_stomach_capacity(c)) {
        clear_task(c);
        return 1;
    }
    cre_land(c);
    CreatureRecord& body = Cre[dead];
    // The stored name has a fixed width, so the buffer has one byte more to hold a terminator
    // after a name that fills the field.
    char name[sizeof body.name + 1];
    copy_field(name, sizeof name, body.name, sizeof body.name);
    // The nutrition comes from a one-pound cut made up for this bite, and the same pound is taken
    // off the body's weight below.
    ObjectRecord cut = make_meat_cut_object(name, body.kind, 1.0f);
    Nutrition n{};
    ravinto(cut, n);
    add_food_to_stomach(c, 0, 1.0f, n, cut);
    if (cre_is_bird(dead) && !is_carcass_skinned(dead))
        for (int k = 0; k < 3; ++k) cre_drop_feather(dead, x, y, 0);
    body.weight -= pounds_in_kilograms(1.0f);
    body.carcass_bits &= uint8_t(~1u);
    if (body.weight <= 0.0f) {
        free_map_object(i);
        clear_task(c);
        leave_carcass_remains(dead, x, y);
    }
    return 1;
}

// Eats the item or plant patch whose DATA equals the task's target, standing on the very square
// rather than beside it. Both the square and the DATA must match, so other things lying there are
// passed over.
int run_eat_at_spot_53(int c, CreatureRecord& cr) {
    const int tx = cr.task_x[0], ty = cr.task_y[0];
    Kulje_Paikkaan(c, tx, ty);
    if (creature_x(c) != tx || creature_y(c) != ty) return GO_ON;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        MapObject& o = Data[i];
        if (o.x != tx || o.y != ty || o.DATA != cr.task_target[0]) continue;
        if (o.TYPE == MK_ITEM) {
            ObjectRecord r{};
            obj_record(o.DATA, r);
            if (!cre_will_eat(c, r)) continue;
            cre_land(c);
            float amount = r.weight;
            if (r.kind == 419) {
                // This kind is eaten in small bites: about one turn in five succeeds, and a bite
                // is a hundredth of the full weight but at least 0.01. A full weight of 5 gives
                // 0.05; one of 0.5 would give 0.005 and is raised to 0.01.
                if (random_below(5) != 1) return 1;
                amount = std::max(0.01f, r.full_weight / 100.0f);
            }
            if (amount <= 0.0f) return 1;
            msg_npc = c;
            cre_action_message(c, message_by_key("DO_EAT"), "");
            Nutrition n{};
            ravinto(r, n);
            add_food_to_stomach(c, 0, amount, n, r);
            // The float comparison is exact for a whole portion, because amount was copied from
            // r.weight. A whole portion uses up one piece; a smaller bite just lightens the item.
            if (amount == r.weight) decrement_map_object(i);
            else take_weight_from_map_item(i, amount);
            // Popping moves the later tasks down first, so the wait pushed below goes behind them.
            pop_task(c, 0);
            char name[sizeof r.name + 1];
            copy_field(name, sizeof name, r.name, sizeof r.name);
            if (cre_is_marked_wolf(c) && std::strstr(name, "bread")) {
                // The curse is broken: the wolf bears the mark of it, and
                // the story's byte meets the quest of the woman who waits
                // for him.
                cr.cre_flags |= CRE_WOLF_ATE_BREAD;
                Plr.plr_event_bits |= PLR_EVENT_WOLF_ATE_BREAD;
                Plr.plr_wolf_quest |= WOLF_ATE_BREAD;
            } else {
                push_task(c, TASK_WAIT, 3);
                ravinnonhankinta(c, 1);
            }
            return 1;
        }
        // A successful harvest adds 100 energy, held at 32767 so that the 16-bit cast cannot wrap.
        // The task ends whether or not anything was harvested.
        if (o.TYPE == MK_PLANT_PATCH) {
            // A patch still growing gives what is not ripe yet (young leaves).
            if (harvest_plant(i, c, o.subkind == PATCH_GROWING ? -1 : 0, 0))
                cr.energy = int16_t(std::min(32767, cr.energy + 100));
            pop_task(c, 0);
            push_task(c, TASK_WAIT, 2);
            ravinnonhankinta(c, 1);
            return 1;
        }
    }
    // Nothing edible with the wanted DATA is left on the square, so the task is given up.
    pop_task(c, 0);
    return 1;
}

// Goes on approaching while cre_approach_and_talk answers 0, which leaves the countdown to limit
// the chase.
int run_approach_150(int c, CreatureRecord& cr) {
    if (!cre_approach_and_talk(c)) return GO_ON;
    // The talk opened: it is not opened again. A task the talk gave the
    // creature in its place (robbers sent off to leave) stays.
    if (cr.Puuha[0] == 150) pop_task(c, 0);
    return 1;
}

// Shared by tasks 55 and 69. Both chase prey by sotu; once it is off the map but its carcass is
// there, 55 goes over to eating it and 69 to butchering it.
int run_hunt(int c, CreatureRecord& cr, int code) {
    const int prey = cre_by_sotu(uint32_t(cr.task_target[0]));
    if (prey < 0 || cre_datapos(prey) < 0) {
        const int carcass = carcass_of(cr.task_target[0]);
        if (carcass >= 0) {
            // Slot 0 is emptied first so that the follow-up takes it and runs next, even with a
            // full queue. The follow-up's square comes from task_target_point, but its handler
            // finds the carcass by sotu.
            clear_task(c);
            if (code == 55) cre_queue_eat_carcass(0, carcass, c);
            else cre_queue_butcher_carcass(c, carcass, 0);
            return 1;
        }
        pop_task(c, 0);
        if (code == 55) {
            if (debug_messages_on) show_message("? Saalistus ohi - ei l\xF6ydetty koordinaatteja");
        } else {
            debug_line("Mets\xE4stys ohi - ei l\xF6ydetty koordinaatteja");
        }
        return 0;
    }
    const CreatureRecord& p = Cre[prey];
    if (code == 55) {
        // A bird hunts from the air and gives up where it cannot fly; other hunters of task 55
        // give up prey that is out of their reach.
        if (cre_is_bird(c)) {
            if (!cre_can_fly_here(c)) {
                pop_task(c, 0);
                return 0;
            }
            cre_take_off(c);
        } else if (cre_target_out_of_reach(c, prey)) {
            pop_task(c, 0);
            return 0;
        }
    } else {
        // Prey in the air or in a tree can be hunted just by someone able to shoot.
        if ((p.air_state == AIR_ALOFT || p.air_state == AIR_IN_TREE) && !cre_can_shoot(c, 0)) {
            pop_task(c, 0);
            return 0;
        }
        // A hunter of task 69 does not follow prey onto open water.
        if (is_open_water_at(p.Viimeisin_X, p.Viimeisin_Y)) {
            pop_task(c, 0);
            return 0;
        }
    }
    if (debug_messages_on) {
        char name[sizeof p.name + 1];
        copy_field(name, sizeof name, p.name, sizeof p.name);
        char line[160];
        format_text(line, sizeof line, code == 55 ? "Saalistus kohti %d,%d (%s)" : "Mets\xE4stys kohti %d,%d (%s)",
                    p.Viimeisin_X, p.Viimeisin_Y, name);
        debug_message(line);
    }
    // Closer than ten squares the hunter begins its attack; at ten or more it still walks.
    // Positions are read anew each turn, so the walk follows moving prey.
    if (chebyshev_distance(cr.Viimeisin_X, cr.Viimeisin_Y, p.Viimeisin_X, p.Viimeisin_Y) < 10) cre_begin_attack(c, prey, 0);
    else Kulje_Paikkaan(c, p.Viimeisin_X, p.Viimeisin_Y);
    return GO_ON;
}

// Task 100 looks for terrain 95 within 100 rings, task 101 for terrain 19 within 50. The search
// runs once and its square is kept in the slot; later turns just walk.
int run_terrain_walk(int c, CreatureRecord& cr, int code) {
    if (cr.task_state[0] != TASK_SEARCHED) {
        const int rings = code == 100 ? 100 : 50;
        const int wanted = code == 100 ? 95 : 19;
        const AreaFind f = find_terrain_near(creature_x(c), creature_y(c), rings, wanted, wanted);
        if (f.x == 0 && f.y == 0) {
            // The code is zeroed rather than the slot popped, because GO_ON follows: popping here
            // would bring the next task into slot 0, and this same call could run it or charge it
            // a turn. Tee_Puuha pops the empty slot at its end.
            cr.Puuha[0] = 0;
            return GO_ON;
        }
        cr.task_x[0] = f.x;
        cr.task_y[0] = f.y;
        cr.task_state[0] = TASK_SEARCHED;
        // Task 100 gets a fresh 100 turns for the walk once a goal is known; task 101 keeps the
        // turns it was pushed with.
        if (code == 100) cr.task_turns[0] = 100;
    }
    if (Kulje_Paikkaan(c, cr.task_x[0], cr.task_y[0])) cr.Puuha[0] = 0;
    return GO_ON;
}

int run_call_over_50(int c, CreatureRecord& cr) {
    // Aims at a random square within one of the target. The two draws are separate statements, so
    // their order is fixed.
    const int dx = random_below(3) - 1;
    const int dy = random_below(3) - 1;
    Kulje_Paikkaan(c, cr.task_x[0] + dx, cr.task_y[0] + dy);
    if (cre_is_own_animal(c) || cre_is_companion(c)) {
        // A cooldown above 60 is cut to zero, which lets the creature call in this very turn.
        if (cr.sound_cooldown > 60) cr.sound_cooldown = 0;
        if (cr.sound_cooldown == 0) {
            msg_npc = c;
            if (cre_is_not_human(c)) cre_action_message(c, message_by_key("SOUND_NORMAL"), "");
            else cre_shout(c, "Come here!");
            // The call is the noise the others hear, from where it stands.
            if (noise_level <= CALL_NOISE) {
                noise_x = cr.Viimeisin_X;
                noise_y = cr.Viimeisin_Y;
                noise_level = CALL_NOISE;
            }
            cre_sense_step(c, 2 + random_below(5));
        }
    }
    // Arrival is measured from the player and not from the task's square: the creature must be in
    // view and at most four squares away.
    if (is_in_view(cr.Viimeisin_X, cr.Viimeisin_Y) &&
        chebyshev_distance(cr.Viimeisin_X, cr.Viimeisin_Y, player_x, player_y) < 5) {
        pop_task(c, 0);
        return 1;
    }
    return GO_ON;
}

int run_go_to_60(int c, CreatureRecord& cr) {
    if (debug_messages_on) {
        char line[80];
        format_text(line, sizeof line, "#%d Menepaikkaan: %d,%d", c, cr.task_x[0], cr.task_y[0]);
        show_message(line);
    }
    if (Kulje_Paikkaan(c, cr.task_x[0], cr.task_y[0])) {
        // Reported before the pop, which overwrites slot 0's square with the next task's.
        debug_message_format("Menepaikkaan: %d,%d reached - cancel now", cr.task_x[0], cr.task_y[0]);
        pop_task(c, 0);
        return 1;
    }
    return GO_ON;
}

// Walks to the exit point and removes the creature once it is more than 36 from the player. The
// answer is 1 on every path, so the countdown does not end the departure halfway, and Tee_Puuha
// does not touch the record after the removal.
int run_leave_200(int c, CreatureRecord& cr) {
    if (debug_messages_on) {
        char line[80];
        format_text(line, sizeof line, "Poistu paikkaan: %d,%d", cr.task_x[0], cr.task_y[0]);
        show_message(line);
    }
    Kulje_Paikkaan(c, cr.task_x[0], cr.task_y[0]);
    if (distance_to_player(creature_x(c), creature_y(c)) > 36) {
        cr.map_flags &= uint8_t(~MAP_LEAVING);
        Poista_Olento(c);
    }
    return 1;
}

// The step of 25 squares towards home on one axis; none on an equal one.
int towards(int from_cell, int home_cell) {
    if (home_cell > from_cell) return 25;
    if (home_cell < from_cell) return -25;
    return 0;
}

// The task's square holds world cells here, not map squares, so the position is converted before
// the two are compared. On the world map nothing happens but the countdown.
int run_go_home_65(int c, CreatureRecord& cr) {
    if (is_world_map()) return GO_ON;
    const int wx = world_x_of(cr.Viimeisin_X), wy = world_y_of(cr.Viimeisin_Y);
    const int hx = cr.task_x[0], hy = cr.task_y[0];
    // A home off the loaded area (more than two cells from its middle cell)
    // is reached by leaving the map; a home on it, by walking there: its
    // stored map is written over by the area's own when the area is kept.
    const int ox = Plr.zoom_origin_x, oy = Plr.zoom_origin_y;
    if (distance_to_player(creature_x(c), creature_y(c)) > 64 && (std::abs(hx - ox) > 2 || std::abs(hy - oy) > 2)) {
        cr.map_flags &= uint8_t(~MAP_ON_WAY_HOME);
        // Kept before the creature is sent off, because afterwards the slot may no longer be its
        // own. A copy still found by sotu is removed; if the sending fails, the creature walks on
        // as below.
        const uint32_t sotu = cr.sotu;
        if (send_creature_off_map(c, hx, hy)) {
            const int still = cre_by_sotu(sotu);
            if (still >= 0) Poista_Olento(still);
            return 1;
        }
    }
    if (wx == hx && wy == hy) {
        cr.map_flags &= uint8_t(~MAP_ON_WAY_HOME);
        pop_task(c, 0);
        return 1;
    }
    // The walk aims 25 squares ahead on each axis that differs. From cell 10,7 with home at 12,7
    // the goal is 25 squares along x with y unchanged; it is worked out again each turn.
    const int tx = cr.Viimeisin_X + towards(wx, hx), ty = cr.Viimeisin_Y + towards(wy, hy);
    debug_message_format("headhome -> %d,%d (cr %d)", tx, ty, c);
    Kulje_Paikkaan(c, tx, ty);
    return GO_ON;
}

// Works in three stages: walk to the site, wait, then light the fire. task_state tells them apart,
// since the handler is entered afresh each turn.
int run_fire_110(int c, CreatureRecord& cr) {
    const int tx = cr.task_x[0], ty = cr.task_y[0];
    if (cr.task_state[0] != TASK_STATE_WAIT_OVER) {
        if (Kulje_Paikkaan(c, tx, ty)) {
            // The ten turns of the wait begin with the next one.
            cr.task_turns[0] = 10;
            // From here Tee_Puuha counts without calling this handler. Of the next ten calls nine
            // just wait; the tenth brings the count to 0, sets TASK_STATE_WAIT_OVER and runs the
            // handler at once.
            cr.task_state[0] = TASK_STATE_WAITING;
            return 1;
        }
        return GO_ON;
    }
    // No fire is lit under the player. The state stays at wait over, so each later turn tries
    // again until the player has moved off.
    if (player_x == tx && player_y == ty) {
        cre_face_towards(c, player_x, player_y);
        return 1;
    }
    // A fire may have been lit beside the site during the wait; then no second one is placed, but
    // the task still counts as done.
    if (!is_object_kind_adjacent(MK_FIRE, tx, ty)) place_fire_object(tx, ty, 200);
    pop_task(c, 0);
    return 1;
}

// Cooks a carried stack in batches: without a fire it queues the making of one and then itself,
// otherwise it walks up, waits and cooks. The slot is looked up each turn, as the inventory may
// have changed meanwhile.
int run_cook_130(int c, CreatureRecord& cr) {
    const int slot = cre_find_requisite_slot(c);
    if (slot < 0) {
        pop_task(c, 0);
        return 0;
    }
    // At most ten pieces are cooked at a time: a stack of 14 gives a batch of 10, and the task
    // pushed at the end takes the other 4.
    const int batch = std::min<int>(COOK_BATCH, cr.inv_count[slot]);
    const AreaFind fire = find_object_kind_near(cr.Viimeisin_X, cr.Viimeisin_Y, 30, MK_FIRE, MK_FIRE);
    if (fire.x == 0 && fire.y == 0) {
        pop_task(c, 0);
        task_target_point = {cr.Viimeisin_X, cr.Viimeisin_Y};
        // The cooking waits for the fire, and only when the fire was taken
        // on.
        if (push_task(c, TASK_MAKE_FIRE, 100) >= 0 && cre_find_requisite_slot(c) >= 0) push_task(c, TASK_COOK, 100);
        return 0;
    }
    if (chebyshev_distance(creature_x(c), creature_y(c), fire.x, fire.y) >= 2) {
        Kulje_Paikkaan(c, fire.x, fire.y);
        return GO_ON;
    }
    cre_face_towards(c, fire.x, fire.y);
    if (cr.task_state[0] == TASK_STATE_STARTED) {
        // The wait starts beside the fire, so the walk does not shorten it. It replaces whatever
        // turns the task had left.
        cr.task_turns[0] = 25;
        cr.task_state[0] = TASK_STATE_WAITING;
        return 1;
    }
    if (cr.task_state[0] != TASK_STATE_WAIT_OVER) return GO_ON;
    ObjectRecord r{};
    obj_record(cr.inv_id[slot], r);
    const int instance = obj_store_record(r);
    const int cooked = Kokkaa(c, 121, "", 1, instance);
    cre_take_from_slot(c, slot, batch);
    // A cooked batch that cannot be carried is laid on the creature's square instead of being
    // lost.
    if (cooked > 0 && !cre_add_item_tagged(c, cooked, batch, 0))
        put_object_on_map(MK_ITEM, creature_x(c), creature_y(c), cooked, batch);
    pop_task(c, 0);
    // Pushed after the pop, so tasks already queued come before the next batch.
    if (cre_find_requisite_slot(c) >= 0) push_task(c, TASK_COOK, 100);
    return 1;
}

// Walks to within one square and then works there each turn until the work reports its end. GO_ON
// in between keeps the task's turns running.
int run_woodwork(int c, CreatureRecord& cr, int code) {
    if (is_world_map()) {
        pop_task(c, 0);
        return 0;
    }
    const int tx = cr.task_x[0], ty = cr.task_y[0];
    if (chebyshev_distance(cr.Viimeisin_X, cr.Viimeisin_Y, tx, ty) > 1) {
        Kulje_Paikkaan(c, tx, ty);
        return GO_ON;
    }
    bool done = false;
    if (code == TASK_FELL_TREE) {
        done = fell_tree(c, tx, ty, 0, 0) != 0;
    } else {
        // The modes 2 and 6 match those push_task used when it accepted the place, so both calls
        // concern the same work.
        const int r = do_timbercraft(c, tx, ty, code == TASK_WORK_TRUNK ? 2 : 6, 0);
        // Both 1 and -1 end the task; with other answers the work goes on next turn.
        done = r == 1 || r == -1;
    }
    if (!done) return GO_ON;
    pop_task(c, 0);
    return 1;
}

// Puts the creature to sleep and keeps it asleep. The turns are set anew on each call, so sleep
// does not run out by itself; it ends when they are set to 0.
int run_sleep_4(int c, CreatureRecord& cr) {
    if (!cre_can_sleep_here(c)) {
        cr.wake_hour = uint8_t(Plr.hour + 1);
        pop_task(c, 0);
        return 0;
    }
    // In its active time the creature gets 0 turns, which the countdown takes to -1 in the same
    // call, and Tee_Puuha then wakes it. Outside it, 1000 is restored every turn.
    int turns = cre_is_active_time(c) ? 0 : 1000;
    // Companions and tied creatures get no turns at any hour, so this task does not put them to
    // sleep.
    if (cre_is_companion(c) || cr.cre_status == CRE_STATUS_TIED) turns = 0;
    cr.task_turns[0] = turns;
    const int x = creature_x(c), y = creature_y(c);
    if (cr.cre_class == CRE_CLASS_HUMAN && (terrain_flags_of(terrain_at(x, y)) & TF_WATER)) {
        pop_task(c, 0);
        return 0;
    }
    cre_set_exertion(c, 0);
    if (turns != 0 && cr.move_mode != MOVE_MODE_ASLEEP) {
        const int code = terrain_at(x, y);
        if (code == 22 || code == 45 || code == 46) {
            cr.Puuha[0] = 0;
        } else {
            cre_land(c);
            // Saved before it is overwritten, for cre_wake_up to restore. The check for
            // MOVE_MODE_ASLEEP above keeps a sleeper's second turn from saving the sleep itself as
            // the earlier mode.
            cr.prev_move_mode = cr.move_mode;
            cr.move_mode = MOVE_MODE_ASLEEP;
            cr.wake_hour = 0;
        }
    }
    return GO_ON;
}

// Tries the handlers in a fixed order and stops at the first that gives an answer.
int run_block(int map_index, int c, CreatureRecord& cr) {
    int r = GO_ON;
    // Slot 0 is read again for each test, because a handler answering GO_ON may have changed it. A
    // code set to 0 fails the remaining tests.
    auto code = [&] { return cr.Puuha[0]; };
    if (code() == 80 && (r = run_goods_80(c, cr)) != GO_ON) return r;
    if (code() == 70 && (r = run_talk_70(c, cr)) != GO_ON) return r;
    if (code() == 81 && (r = run_pick_up_81(c, cr)) != GO_ON) return r;
    if (code() == 151 && (r = run_robbery_151(c, cr)) != GO_ON) return r;
    if (code() == TASK_WANDER && (r = run_wander_1(map_index, c, cr)) != GO_ON) return r;
    if (code() == TASK_EAT_CARCASS && (r = run_eat_carcass_52(c, cr)) != GO_ON) return r;
    if (code() == TASK_BUTCHER_CARCASS) {
        const int i = carcass_of(cr.task_target[0]);
        if (i < 0) {
            pop_task(c, 0);
            return 0;
        }
        Kulje_Paikkaan(c, Data[i].x, Data[i].y);
        if (chebyshev_distance(creature_x(c), creature_y(c), Data[i].x, Data[i].y) < 2) {
            if (debug_logs_on) debug_log("cre", "Ruhoa k\xE4sitell\xE4\xE4n.");
            int done = 0;
            // The call with 0 asks whether skinning can be done and the one with 1 does it;
            // butchering comes when it cannot. An answer of 0 from the work ends the task, any
            // other keeps it for another turn.
            if (skin_carcass(i, c, 0)) done = skin_carcass(i, c, 1);
            else done = butcher_carcass(i, c, 1);
            if (done == 0) {
                pop_task(c, 0);
                return 1;
            }
        }
    }
    if (code() == TASK_GO_TO_POINT_53 && (r = run_eat_at_spot_53(c, cr)) != GO_ON) return r;
    if (code() == 150 && (r = run_approach_150(c, cr)) != GO_ON) return r;
    if (code() == 55 && (r = run_hunt(c, cr, 55)) != GO_ON) return r;
    if (code() == 69 && (r = run_hunt(c, cr, 69)) != GO_ON) return r;
    if (code() == 100 && (r = run_terrain_walk(c, cr, 100)) != GO_ON) return r;
    if (code() == TASK_CALL_OVER && (r = run_call_over_50(c, cr)) != GO_ON) return r;
    if (code() == TASK_GO_TO_POINT && (r = run_go_to_60(c, cr)) != GO_ON) return r;
    if (code() == TASK_LEAVE_MAP && (r = run_leave_200(c, cr)) != GO_ON) return r;
    if (code() == TASK_GO_HOME && (r = run_go_home_65(c, cr)) != GO_ON) return r;
    if (code() == TASK_MAKE_FIRE && (r = run_fire_110(c, cr)) != GO_ON) return r;
    if (code() == TASK_COOK && (r = run_cook_130(c, cr)) != GO_ON) return r;
    if (code() == 101 && (r = run_terrain_walk(c, cr, 101)) != GO_ON) return r;
    if ((code() == TASK_FELL_TREE || code() == TASK_WORK_TRUNK || code() == TASK_WORK_TRUNK_2) &&
        (r = run_woodwork(c, cr, code())) != GO_ON)
        return r;
    // The answer is not used, so this task ends by its countdown.
    if (code() == 140) cre_seek_food_item(c);
    if (code() == 4 && (r = run_sleep_4(c, cr)) != GO_ON) return r;
    return GO_ON;
}

}  // namespace

// Answers 0 when the record holds no creature or slot 0 is empty; otherwise the answer is the
// handler's, or 1. Tasks behind an empty slot 0 are not looked at.
int Tee_Puuha(int map_index) {
    if (!map_index_valid(map_index) || Data[map_index].TYPE != MK_CREATURE) return 0;
    const int c = map_object_creature(map_index);
    if (!cre_slot_valid(c)) return 0;
    CreatureRecord& cr = Cre[c];
    if (cr.Puuha[0] == 0) return 0;
    if (debug_logs_on) {
        char line[96];
        format_text(line, sizeof line, "Tee_Puuha (dp %d) Cre[%d].Puuha[0] = %d", map_index, c, cr.Puuha[0]);
        debug_log("cre", line);
    }
    if (cr.task_state[0] == TASK_STATE_WAITING) {
        if (--cr.task_turns[0] > 0) return 1;
        cr.task_state[0] = TASK_STATE_WAIT_OVER;
    }
    // A sleeper is woken before it does anything but sleep. cre_wake_up clears slot 0 and pushes a
    // wander, so the task that stood there is lost; for_each_group_member therefore wakes members
    // before it hands them a queue.
    if (cr.move_mode == MOVE_MODE_ASLEEP && cr.Puuha[0] != 4) {
        cre_wake_up(c);
        return 1;
    }
    const int answer = run_block(map_index, c, cr);
    if (answer != GO_ON) return answer;
    // The creature may have left the map in its block.
    if (!cre_slot_valid(c) || cre_datapos(c) < 0) return 1;

    // Kept in a copy, because waking the creature below puts another code into slot 0.
    const int32_t code = cr.Puuha[0];
    // A task pushed with 3 turns whose handler answers GO_ON runs on three calls and ends on the
    // third. Calls that a handler answered with 0 or 1 do not get here.
    if (code != 0 && --cr.task_turns[0] <= 0) {
        if (code == 151) {
            // Time ran out without a snatch. The mark is set before the copy, so the whole group
            // carries it.
            cr.attitude_block[ATTITUDE_FLAGS] |= ATTITUDE_GAVE_UP_ROBBING;
            cre_group_copy_attitude(c);
        }
        // A sleeper woken at the end of its sleep keeps the wander the
        // waking queued in its place.
        const bool woke = code == 4 && cre_wake_up(c);
        if (debug_logs_on) {
            char line[48];
            format_text(line, sizeof line, "puuha %d timeout", code);
            debug_log("cre", line);
        }
        if (!woke) cr.Puuha[0] = 0;
    }
    if (cr.Puuha[0] == 0) {
        if (debug_logs_on) {
            char line[48];
            format_text(line, sizeof line, "#%d puuha on 0", c);
            debug_log("cre", line);
        }
        // The one place that moves the queue down for tasks ended by a zeroed code, whether by the
        // countdown or by a handler.
        pop_task(c, 0);
    }
    return 1;
}

int cre_can_sleep_here(int creature) {
    if (creature >= 500) return 1;
    if (!cre_slot_valid(creature)) return 1;
    const CreatureRecord& cr = Cre[creature];
    const int x = creature_x(creature), y = creature_y(creature);
    if (cr.cre_class == CRE_CLASS_HUMAN) {
        // People do not sleep on open water, nor in rain without a roof over them.
        if (is_open_water_at(x, y)) return 0;
        if (weather.current.rain > 0 && !is_roofed_at(x, y)) return 0;
        return 1;
    }
    // Animals that are not the player's own need at least 25 squares between them and the player;
    // exactly 25 is enough.
    if (!cre_is_own_animal(creature) && distance_to_player(cr.Viimeisin_X, cr.Viimeisin_Y) < 25) return 0;
    return 1;
}

int cre_seek_food_item(int creature) {
    if (!cre_slot_valid(creature)) return 0;
    const int cx = creature_x(creature), cy = creature_y(creature);
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE != MK_ITEM || o.state != 1) continue;
        // Distance is the sum of both axes here: 30 and 20 squares off is still near enough, 30
        // and 21 is not.
        if (std::abs(o.x - cx) + std::abs(o.y - cy) > 50) continue;
        // A record of its own: the command's current object stays as it is.
        ObjectRecord r{};
        obj_record(o.DATA, r);
        if (r.item_class != ITEM_FOOD) return 0;
        // One step is made per call, and the item is taken, one piece, in the call that reaches
        // it.
        if (!askel_kohti_paikkaa(o.x, creature, o.y)) return 0;
        cre_take_map_item(creature, i, 1);
        return 1;
    }
    return 0;
}

// Answers 1 just when the talk was opened. Before that it makes one move towards the player per
// call, and none during catch-up, on the world map or while plr_cloaked is set.
int cre_approach_and_talk(int creature) {
    if (creature_catch_up || plr_cloaked || is_world_map() || !cre_slot_valid(creature)) return 0;
    const CreatureRecord& cr = Cre[creature];
    // The group gets the whole queue each turn, so its members approach as well and sleepers among
    // them wake.
    cre_group_copy_tasks(creature);
    if (!cre_can_see_point(creature, player_x, player_y) || player_is_hiding()) {
        // With the player unseen or hiding, the creature heads for a random point from 10 squares
        // before to 9 beyond the player on each axis, and so searches about rather than walking
        // straight up.
        const int dx = random_below(20) - 10;
        const int dy = random_below(20) - 10;
        Kulje_Paikkaan(creature, player_x + dx, player_y + dy);
        return 0;
    }
    Kulje_Paikkaan(creature, player_x, player_y);
    if (chebyshev_distance(cr.Viimeisin_X, cr.Viimeisin_Y, player_x, player_y) > 1) return 0;
    open_talk(creature);
    talk_with_creature(creature, 0);
    return 1;
}
