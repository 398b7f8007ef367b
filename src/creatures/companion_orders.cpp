// The pet and companion command menus and the orders behind them.
#include "creatures/companion_orders.h"

#include <algorithm>
#include <cstdlib>

#include "base/files.h"
#include "base/platform.h"
#include "body/creature_fights.h"
#include "body/wound_checks.h"
#include "creatures/creature_behaviour.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_names.h"
#include "creatures/creature_record.h"
#include "creatures/creature_services.h"
#include "creatures/creature_society.h"
#include "creatures/creature_species.h"
#include "creatures/creature_table.h"
#include "creatures/creature_traits.h"
#include "creatures/food_seeking.h"
#include "creatures/task_queue.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "society/conversation.h"
#include "society/society_services.h"
#include "ui/catalogue.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "work/work_services.h"


namespace {

constexpr int NEAR_PET = 10;
// Stands in for the pet's distance during catch-up. It must stay above NEAR_PET and COME_BEYOND,
// so that the near orders drop out and Come is still offered.
constexpr int FAR_DURING_CATCH_UP = 50;
constexpr int PET_GROUP_RANGE = 50;
constexpr int COMPANION_GROUP_RANGE = 10;
constexpr int GROUP_MOST = 100;
constexpr int COME_BEYOND = 2;
constexpr int ATTACK_COUNT = 200;
constexpr int TARGET_ANY_IN_VIEW = 1;

constexpr uint8_t MOVE_ATTACKING_A = 99, MOVE_ATTACKING_B = 2, MOVE_ESCAPING = 4;
constexpr uint32_t CRE_OWN_DUTIES = 0x40;

constexpr int TASK_WAIT_SLOT = 0;
constexpr int TASK_BUTCHER = 68;
constexpr int TASK_LIGHT_FIRE = 110;
constexpr int TASK_FELL = 120;
constexpr int TASK_CARVE = 121;
constexpr int TASK_SPLIT = 122;
constexpr int TASK_ROAST = 130;

// The longer of the two axis distances, so a diagonal step counts as one: 3 squares east and 7
// south is 7 away.
int companion_distance(int creature) {
    return std::max(std::abs(creature_x(creature) - player_x), std::abs(creature_y(creature) - player_y));
}

// The slot is checked before it indexes CreSlotRefs and Cre; keep that test first. The menus ask
// again before handing out work, as a slot may have changed since the group was gathered.
bool alive_on_map(int slot) {
    return cre_slot_valid(slot) && CreSlotRefs[slot] != 0 && Cre[slot].cre_class != CRE_CLASS_FREE &&
           cre_datapos(slot) >= 0;
}

// Creature slots held by value, valid up to count. Both gathering loops stop at GROUP_MOST, which
// keeps writes inside the array.
struct Group {
    int member[GROUP_MOST];
    int count = 0;
};

// The player's animals of the pet's kind within 50 squares (any distance
// while the map entry catches up); the pet itself among them.
Group pet_group(int pet) {
    Group g;
    for (int i = 0; i < MAP_OBJECT_COUNT && g.count < GROUP_MOST; ++i) {
        if (Data[i].TYPE != MK_CREATURE) continue;
        const int s = map_object_creature(i);
        if (!alive_on_map(s) || s == pet) continue;
        const CreatureRecord& c = Cre[s];
        if (c.cre_class == CRE_CLASS_HUMAN || c.kind != Cre[pet].kind) continue;
        // A tied animal counts whoever its owner is; an untied one must belong to the player.
        if (c.cre_status != CRE_STATUS_TIED && c.owner != OWNER_PLAYER) continue;
        if (!catch_up_flag && companion_distance(s) > PET_GROUP_RANGE) continue;
        g.member[g.count++] = s;
    }
    // The scan skipped the pet, so it goes in here once, as the last member, if there is room.
    if (g.count < GROUP_MOST) g.member[g.count++] = pet;
    return g;
}

// The companions within 10 squares; nobody while the map entry catches up.
Group companion_group(int addressed) {
    Group g;
    if (catch_up_flag) return g;
    for (int i = 0; i < MAP_OBJECT_COUNT && g.count < GROUP_MOST; ++i) {
        if (Data[i].TYPE != MK_CREATURE) continue;
        const int s = map_object_creature(i);
        if (!alive_on_map(s) || Cre[s].cre_class != CRE_CLASS_HUMAN) continue;
        if (!cre_is_companion(s) || companion_distance(s) > COMPANION_GROUP_RANGE) continue;
        bool listed = false;
        // Two map objects may lead to the same creature, and a member listed twice would get each
        // order twice.
        for (int k = 0; k < g.count; ++k) listed = listed || g.member[k] == s;
        if (!listed) g.member[g.count++] = s;
    }
    (void)addressed;
    return g;
}

void companion_tell(int creature, const char* key) {
    msg_npc = creature;
    show_message(message_by_key(key));
}

// Gives an animal's answer in two wordings, one for when it is seen and one for when it is only
// heard. The heard one is read from the shared heard_message_text straight after the look-up, so
// keep the two steps together.
void sound_of(int creature, const char* key) {
    msg_npc = creature;
    const char* seen = message_by_key(key);
    char heard[CATALOGUE_TEXT_BYTES];
    copy_text(heard, heard_message_text);
    cre_action_message(creature, seen, heard);
}

// The attack order: the phrase, the square, and each member that obeys
// sets on the creature there.
void order_attack(const int* members, int count) {
    // The phrases come before the square is chosen, so they are spoken even when the player then
    // cancels or points at an empty square.
    for (int k = 0; k < count; ++k) companion_tell(members[k], "PET_PHRASE:ATTACK");
    // A hook that is not set counts as a cancelled choice. target_x and target_y are read only
    // after the hook has reported success.
    if (!screen_hooks.choose_target_location || !screen_hooks.choose_target_location(TARGET_ANY_IN_VIEW, "attack")) {
        show_message("!Canceled.");
        return;
    }
    const int target = creature_at(target_x, target_y);
    if (target < 0) {
        show_message(message_by_key("GOOF_NO_CREATURE"));
        return;
    }
    for (int k = 0; k < count; ++k) {
        const int m = members[k];
        // In a group order the chosen creature may itself be a member; it is passed over without a
        // word, and the others still set on it if they obey.
        if (m == target) continue;
        // The test also shows the refusal and may lay a hurt animal down, so call it once for each
        // member and not as a silent check beforehand.
        if (cre_attack_order_ok(m, target)) cre_begin_attack(m, target, ATTACK_COUNT);
    }
}

// Empties one slot in place; the slots behind it are not moved up. Puuha 0 is what marks a slot as
// empty for first_empty_task_slot.
void clear_task_slot(CreatureRecord& c, int k) {
    c.Puuha[k] = 0;
    c.task_turns[k] = 0;
    c.task_state[k] = 0;
    c.task_x[k] = 0;
    c.task_y[k] = 0;
    c.task_target[k] = 0;
}

int first_empty_task_slot(const CreatureRecord& c) {
    for (int k = 0; k < TASK_SLOTS; ++k)
        if (c.Puuha[k] == 0) return k;
    return -1;
}

// Up to four tries to queue a timber task on trunks near a random point
// within 5 squares: -1 when the first try found nothing (nothing queued).
int queue_trunk_work(int creature, int requirement, int work_mode, int task, int turns) {
    CreatureRecord& c = Cre[creature];
    const int x = creature_x(creature), y = creature_y(creature);
    for (int attempt = 0; attempt < 4; ++attempt) {
        // The slot is sought anew on each try, since a successful try has just filled one. With
        // slots 1 and 2 empty, the first success takes 1 and the next takes 2.
        const int k = first_empty_task_slot(c);
        bool queued = false;
        if (k >= 0) {
            c.task_x[k] = 0;
            c.task_y[k] = 0;
            c.task_target[k] = 0;
            const int r = random_below(11);
            const int r2 = random_below(11);
            int found[3] = {0, 0, 0};
            // A draw of 0 to 10 less 5 gives an offset of -5 to 5 on each axis. The task is
            // written only after a trunk is found and do_timbercraft returns 1 for its square;
            // until then Puuha stays 0 and the slot free.
            if (find_requisite_near(x + r - 5, y + r2 - 5, found, 0, requirement, requirement) &&
                do_timbercraft(creature, found[0], found[1], work_mode, 1) == 1) {
                c.Puuha[k] = task;
                c.task_turns[k] = turns;
                c.task_state[k] = 0;
                c.task_x[k] = found[0];
                c.task_y[k] = found[1];
                queued = true;
            }
        }
        // A full queue counts as a failed try too. Only the first failure ends the work; later
        // ones are passed over, so a return of 0 means one to four tasks were queued.
        if (!queued && attempt == 0) return -1;
    }
    return 0;
}

void say(int creature, const char* text) { cre_say(creature, text); }

}  // namespace

// ------------------------------------------------------------ the attack test

int cre_attack_order_ok(int creature, int target) {
    // Sorts the target first, then answers for the creature. People with no quarrel with the
    // player's side are refused as targets: a human one must be of the warrior culture, a robber,
    // or already in a fighting or escaping mode.
    if (!cre_slot_valid(creature) || !cre_slot_valid(target)) return 0;
    const CreatureRecord& c = Cre[creature];
    const CreatureRecord& t = Cre[target];
    const bool animal = c.cre_class != CRE_CLASS_HUMAN;
    // Only animals can be too hurt to obey. With endurance 10 an injury of 20 still passes and 21
    // does not; energy below 0 is enough by itself.
    const bool hurt = animal && (c.injury > 2 * c.attr_end || c.energy < 0);
    bool obey = false;
    if (t.cre_class == CRE_CLASS_SPIRIT) {
        obey = false;
    } else if (t.cre_class != CRE_CLASS_HUMAN) {
        obey = !cre_is_leashable(0, target) && !hurt;
    } else if (t.home_culture == CULTURE_WARRIORS || t.cre_status == STATUS_ROBBER) {
        obey = !hurt;
    } else if (t.move_mode == MOVE_ATTACKING_A || t.move_mode == MOVE_ATTACKING_B || t.move_mode == MOVE_ESCAPING) {
        // Its opponent: nobody (no target, or one gone) or the ordered one.
        const bool nobody = cre_update_target_distance(target) < 0;
        // A target already fighting someone else is refused, so an order does not bring a second
        // creature into that fight. The distance update runs first, and fight_target is read from
        // the table after it.
        obey = (nobody || Cre[target].fight_target == creature) && !hurt;
    }
    if (obey) return 1;
    // The wound is answered before anything else, so a hurt animal lies down even when the target
    // alone would have been reason to refuse.
    if (hurt) {
        sound_of(creature, "SOUND_WOUNDED_DISAGREEMENT");
        cre_fall_down(creature, 0);
    } else if (animal) {
        sound_of(creature, "SOUND_DISAGREEMENT");
    } else {
        say(creature, "I won't do that!");
    }
    return 0;
}

// ------------------------------------------------------------ pets

void pet_command_menu(int pet, int shouted) {
    if (!alive_on_map(pet)) return;
    bool group_mode = false;
    // Only switching group mode goes round again, which gathers the group and builds the menu
    // afresh. Any other key, also one that matches no order, leaves after one pass.
    for (;;) {
        // 1.
        const int d = catch_up_flag ? FAR_DURING_CATCH_UP : companion_distance(pet);
        const bool near = !catch_up_flag && d <= NEAR_PET;
        // 2.
        const Group group = pet_group(pet);
        CreatureRecord& c = Cre[pet];
        // 3.
        menu_clear();
        // Counts the orders left out for distance. An untied, following pet with a diet, 12
        // squares off and not shouted to, loses Eat, Stay and naming, so the count is 3, while
        // Come is offered because 12 is beyond 2.
        int too_far = 0;
        const char* all = group_mode ? " (all)" : "";
        char text[60];
        if ((c.diet1 != 0 || c.diet2 != 0) && !shouted) {
            format_text(text, sizeof text, "Eat now%s", all);
            if (near) menu_add('E', text);
            else ++too_far;
        }
        if (c.kind == KIND_DOG) {
            format_text(text, sizeof text, "Attack%s", all);
            menu_add('A', text);
        }
        if (c.cre_status != CRE_STATUS_TIED && !group_mode && (c.bfdom & 0x01)) {
            if (c.party_flags & PARTY_WAITS) {
                menu_add('F', "Follow");
            } else {
                // A shout offers no Stay and does not count it as too far, so the hint below,
                // which tells the player to shout, stays out of a shouted menu.
                if (shouted) {
                } else if (near) {
                    menu_add('S', "Stay");
                } else {
                    ++too_far;
                }
                if (d > COME_BEYOND) menu_add('C', "Come");
            }
        }
        if (!shouted && !group_mode) {
            if (near) menu_add('N', "I shall name you...");
            else ++too_far;
        }
        // 4.
        if (menu_count == 0) {
            if (!near) companion_tell(pet, "TALK_FAR_AWAY");
            return;
        }
        if (!shouted && too_far > 0) show_message("?It's too far to respond, but you can still shout these commands.");
        // 5.
        if (group.count > 1) {
            menu_add(-1, "");
            if (group_mode) menu_add('-', "Group command off");
            else menu_add('+', "Group command");
        }
        // 6.
        char title[80];
        if (group_mode) copy_text(title, "ANIMAL GROUP COMMANDS");
        else format_text(title, sizeof title, "ANIMAL COMMANDS: %s", creature_name(pet, 0));
        const int key = menu_run(title);
        // 7.
        const int* members = group_mode ? group.member : &pet;
        const int count = group_mode ? group.count : 1;
        switch (key) {
            // Inside the switch, continue goes on with the enclosing loop and so reopens the menu,
            // while break falls through to the return.
            case '+': group_mode = true; continue;
            case '-': group_mode = false; continue;
            case 'A': order_attack(members, count); break;
            // Come and Follow are one order: the wait ends and the first task slot is emptied, so
            // that no standing task holds the pet back. Neither is offered in group mode, so they
            // act on the addressed pet alone.
            case 'C':
            case 'F':
                companion_tell(pet, "PET_PHRASE:COME");
                c.bfdom |= BFDOM_CATCH_UP;
                c.party_flags &= ~PARTY_WAITS;
                clear_task_slot(c, 0);
                sound_of(pet, "SOUND_AGREEMENT");
                break;
            case 'E':
                for (int k = 0; k < count; ++k) order_pet_to_eat(members[k]);
                break;
            case 'N': name_pet(pet); break;
            case 'S':
                companion_tell(pet, "PET_PHRASE:STAY");
                if (!cre_order_stay(pet)) sound_of(pet, "SOUND_DISAGREEMENT");
                break;
            default: break;
        }
        return;
    }
}

// ------------------------------------------------------------ companions

int companion_command_menu(int creature) {
    // Returns 1 here as well, so the talk ends even if the companion is gone.
    if (!alive_on_map(creature)) return 1;
    bool group_mode = false;
    for (;;) {
        const Group group = companion_group(creature);
        CreatureRecord& c = Cre[creature];
        menu_clear();
        menu_add('A', "Attack");
        menu_add(-1, "");
        menu_add('F', "Light a fire");
        menu_add('B', "Butcher and skin a carcass");
        menu_add('R', "Roast some meat");
        menu_add(-1, "");
        menu_add('T', "Fell some trees");
        menu_add('L', "Carve trunks into logs");
        menu_add('O', "Split trunks into boards");
        menu_add(-1, "");
        if (!group_mode) menu_add('S', (c.party_flags & PARTY_WAITS) ? "Start following again" : "Stay here");
        // Judged by the addressed companion's first slot alone; in group mode the order still goes
        // to all members, busy or not.
        if (c.Puuha[0] != 0) menu_add('X', "Stop your tasks");
        if (group.count >= 2) {
            menu_add(-1, "");
            if (group_mode) menu_add('-', "Group command off");
            else menu_add('+', "Group command");
        }
        const int key = menu_run(group_mode ? "COMPANION GROUP COMMANDS" : "COMPANION COMMANDS");
        const int* members = group_mode ? group.member : &creature;
        const int count = group_mode ? group.count : 1;
        // The switch only picks the chore; the loop after it hands it to each member, so a new
        // chore needs just a menu entry and a case.
        void (*chore)(int) = nullptr;
        switch (key) {
            case '+': group_mode = true; continue;
            case '-': group_mode = false; continue;
            case 'A': order_attack(members, count); break;
            case 'F': chore = companion_light_fire; break;
            case 'B': chore = companion_butcher; break;
            case 'R': chore = companion_roast_meat; break;
            case 'T': chore = companion_fell_trees; break;
            case 'L': chore = companion_carve_trunks; break;
            case 'O': chore = companion_split_trunks; break;
            case 'S':
                if (c.party_flags & PARTY_WAITS) {
                    // The flag alone is not enough: the current task is dropped too, or the
                    // companion would go on with it instead of following.
                    c.party_flags &= ~PARTY_WAITS;
                    pop_task(creature, -1);
                    say(creature, "Alright, let's move together again.");
                } else if (cre_order_stay(creature)) {
                    say(creature,
                        "Alright, I will stay here. But whatever you have in mind don't let it take too long.");
                } else {
                    say(creature, "No, I won't stay here. We need to find a decent place where I can wait.");
                }
                break;
            case 'X':
                for (int k = 0; k < count; ++k) {
                    if (!alive_on_map(members[k])) continue;
                    // Clears the first slot only; tasks queued in later slots are left as they
                    // are.
                    clear_task_slot(Cre[members[k]], 0);
                    say(members[k], "As you wish.");
                }
                break;
            default: break;
        }
        // Life is checked for each member just before its chore, because the group was gathered
        // before the menu was shown.
        if (chore)
            for (int k = 0; k < count; ++k)
                if (alive_on_map(members[k])) chore(members[k]);
        return 1;
    }
}

// ------------------------------------------------------------ chores

void companion_light_fire(int creature) {
    // The old task goes before the new one is tried, so a companion that refuses has still given
    // up what it was doing. The other chores share this order. The reply follows the result of
    // push_task: already burning, refused, or taken on.
    pop_task(creature, -1);
    const int r = push_task(creature, TASK_LIGHT_FIRE, 150);
    if (r == TASK_FIRE_BURNS) say(creature, "But we have a perfectly good fire already burning.");
    else if (r == TASK_REFUSED) say(creature, "I'm afraid I'm unable to light a proper fire here.");
    else say(creature, "Ok, I'll go light a fire.");
}

void companion_fell_trees(int creature) {
    pop_task(creature, -1);
    // The first push decides the answer. Once it is accepted, three more are added with their
    // results ignored, so a queue that fills up just means fewer trees than four.
    if (push_task(creature, TASK_FELL, 200) == TASK_REFUSED) {
        say(creature,
            "I will, as soon as you make sure I have proper equipment and we have proper trees around here.");
        return;
    }
    for (int more = 0; more < 3; ++more) push_task(creature, TASK_FELL, 200);
    say(creature, "Very well. I go fell some good, big trunks down.");
}

void companion_carve_trunks(int creature) {
    pop_task(creature, -1);
    // Carving and splitting share queue_trunk_work and differ in the trunk requirement, work mode,
    // task and turns: 200 turns a trunk here, 500 for splitting.
    if (queue_trunk_work(creature, 402, 2, TASK_CARVE, 200) < 0) {
        say(creature, "I will, as soon as you make sure I have proper equipment and there are proper trunks around.");
        return;
    }
    say(creature, "Very well. I'll start carving.");
}

void companion_split_trunks(int creature) {
    pop_task(creature, -1);
    if (queue_trunk_work(creature, 400, 6, TASK_SPLIT, 500) < 0) {
        say(creature, "I will, as soon as you make sure I have proper equipment and there are proper trunks around.");
        return;
    }
    say(creature, "Very well. I'll start splitting.");
}

void companion_butcher(int creature) {
    pop_task(creature, -1);
    // Index -1 with search on leaves the choice of carcass to the queue, which looks for the
    // nearest within 15 squares.
    if (cre_queue_butchering(creature, -1, 1))
        say(creature, "I will do my best.");
    else
        say(creature, "I'm afraid there is nothing to butcher here. Bring me to a carcass if there is one.");
}

void companion_roast_meat(int creature) {
    pop_task(creature, -1);
    // The fire is asked for before a slot is sought, so that the roasting does not take the place
    // the fire needs. Its result is not looked at, and the fire task stays even when there turns
    // out to be nothing to cook.
    push_task(creature, TASK_LIGHT_FIRE, 100);
    CreatureRecord& c = Cre[creature];
    const int k = first_empty_task_slot(c);
    if (k >= 0) {
        c.task_x[k] = 0;
        c.task_y[k] = 0;
        c.task_target[k] = 0;
    }
    // A full queue gets the same reply as having no food. Puuha is still 0 at this point, so the
    // slot remains empty on refusal.
    if (k < 0 || cre_find_requisite_slot(creature) < 0) {
        say(creature, "I don't have anything to cook.");
        return;
    }
    c.Puuha[k] = TASK_ROAST;
    c.task_turns[k] = 150;
    c.task_state[k] = 0;
    say(creature, "Very well. I'll start roasting.");
}

