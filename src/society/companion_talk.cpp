// Hiring people and talking with companions: the help and command lines,
// the answer to a hiring, the recruit's wants before setting out, the
// companion's complaints and reminders, its pay claim when it leaves,
// staying put, lent gear given back and a hiring called off.
#include <algorithm>
#include <cstdarg>

#include "base/platform.h"
#include "base/text_ring.h"
#include "creatures/companion_joining.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_names.h"
#include "creatures/creature_party.h"
#include "creatures/creature_record.h"
#include "creatures/creature_traits.h"
#include "creatures/task_queue.h"
#include "creatures/villager_routines.h"
#include "game/player.h"
#include "maps/map_change.h"
#include "maps/map_layers.h"
#include "objects/inventory_services.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "objects/ownership.h"
#include "society/barter.h"
#include "society/chat_screen.h"
#include "society/conversation.h"
#include "society/game_course.h"
#include "society/society_services.h"
#include "society/standing_talk.h"
#include "society/talk_topics.h"
#include "society/village_catch_up.h"
#include "society/village_debts.h"
#include "ui/catalogue.h"
#include "work/eating.h"
#include "work/food_values.h"

namespace {

// role_flags (party_flags): the roles the role phrase reads.
constexpr int32_t ROLE_BITS = 0x2 | 0x4 | 0x8;
// The one role that recruit ties to a weapon skill.
constexpr int32_t ROLE_ADVENTURE = 0x8;
// requirements (escort_value).
constexpr int32_t HAS_REQUIREMENTS = 0x2, WANTS_FOOD = 0x4, WANTS_WEAPONS = 0x8;
// service_flags (life_bits): the service is drawing to its end.
constexpr uint32_t SERVICE_OVER = LIFE_LOW_NEED;
// A carried slot's marks: goods of its village, lent by the player.
constexpr uint8_t SLOT_VILLAGE_GOODS = 0x01, SLOT_LENT = 0x04;
// Energy per day of service, compared with the sum from carried_food_energy.
constexpr int FOOD_PER_DAY = 1200;
// The wielded weapon counts as one of these.
constexpr int WEAPONS_WANTED = 3;
// The best skill must lie above this: 70 is refused, 71 is enough.
constexpr int ADVENTURE_SKILL = 70;
constexpr int COURSE_EVENT_COMPANION = 20;
constexpr int OWED_WAIT_TURNS = 100;
constexpr float NO_DAYS_LEFT_BONUS = 4.0f;

// The slot may be invalid, so callers test it with cre_slot_valid before they touch Cre.
int person() { return talk.talk_target; }

// For lines with values to fill in; the attribute lets the compiler check the arguments against
// the format. Ready-made text goes to npc_say instead, where a percent sign is only a character.
__attribute__((format(printf, 1, 2))) void say(const char* format, ...) {
    char text[600];
    va_list args;
    va_start(args, format);
    vformat_text(text, sizeof text, format, args);
    va_end(args);
    npc_say(text);
}

bool escortee(const CreatureRecord& c) { return (c.life_bits & LIFE_ESCORTEE) != 0; }

// The food energy the creature carries for the road: its own food, not
// the goods of its village.
long long carried_food_energy(const CreatureRecord& c) {
    long long energy = 0;
    for (int s = 0; s < 20; ++s) {
        // Village goods don't count because join_party has the recruit put them down before it
        // sets out.
        if (!obj_id_is_valid(c.inv_id[s]) || (c.inv_state[s] & SLOT_VILLAGE_GOODS)) continue;
        ObjectRecord r;
        obj_record(c.inv_id[s], r);
        if (r.item_class != ITEM_FOOD) continue;
        Nutrition n;
        ravinto(r, n);
        // Widened before the multiplication, so that a large stack can't overflow an int.
        energy += (long long)n.kcal_per_item * c.inv_count[s];
    }
    return energy;
}

bool is_weapon(int id) {
    if (!obj_id_is_valid(id)) return false;
    ObjectRecord r;
    return obj_record(id, r).item_class == ITEM_WEAPON;
}

// The weapons to hand: the wielded one and each carried one (its village's
// goods left out; what the player lent counts).
int weapons_to_hand(const CreatureRecord& c) {
    // A carried slot holding the wielded object's id is skipped in the loop, or that weapon would
    // count twice. A slot counts once whatever its stack: one wielded and two other weapon slots
    // make 3.
    int n = is_weapon(c.wielded) ? 1 : 0;
    for (int s = 0; s < 20; ++s)
        if (c.inv_id[s] != 0 && c.inv_id[s] != c.wielded && !(c.inv_state[s] & SLOT_VILLAGE_GOODS) &&
            is_weapon(c.inv_id[s]))
            ++n;
    return n;
}

int best_weapon_skill(const CreatureRecord& c) {
    int best = 0;
    for (uint8_t level : c.skill_slot_level) best = std::max(best, int(level));
    return best;
}

// "What I have now is <closeness> to make me happy.": what the companion
// carries measured against what it expects.
void tell_how_far_from_content(int p, const PayCheck& pay) {
    // The bonus applies when companion_leave asks, as it has set the days to 0 by then. With 30
    // carried and a shortfall of 10 the words are chosen for 34 of 44; on the last day of service,
    // with one day left, for 30 of 40.
    const float offered = cre_carried_value(p) + (Cre[p].service_days == 0 ? NO_DAYS_LEFT_BONUS : 0.0f);
    npc_say("What I have now is");
    npc_say(closeness_text(offered, offered + pay.shortfall));
    npc_say("to make me happy.");
}

// The goods of its village a recruit carries go down at its feet, as
// things of their own that nobody has taken.
void drop_village_goods(int p) {
    CreatureRecord& c = Cre[p];
    const int x = creature_x(p), y = creature_y(p);
    for (int s = 0; s < 20; ++s) {
        // Only slots marked as village goods are touched; what the recruit owns or was lent stays
        // in the pack.
        if (c.inv_id[s] == 0 || !(c.inv_state[s] & SLOT_VILLAGE_GOODS)) continue;
        if (obj_id_is_valid(c.inv_id[s]) && c.inv_count[s] > 0) {
            ObjectRecord r;
            obj_record(c.inv_id[s], r);
            r.ownflag &= uint8_t(~(OWN_UNPAID | OWN_TAKEN));
            // The goods are stored as a new object, so clearing the ownership marks doesn't alter
            // the record the slot refers to.
            const int fresh = obj_store_new(r);
            // Kept in the pack when the store or the map has no room.
            if (fresh == 0 || put_object_on_map(MK_ITEM, x, y, fresh, c.inv_count[s]) < 0) continue;
        }
        // Also reached by a marked slot with an invalid object or a count of 0, which is emptied
        // with nothing put down.
        c.inv_id[s] = 0;
        c.inv_count[s] = 0;
        c.inv_state[s] = 0;
    }
}

// The recruit sets out with the player.
void join_party(int p) {
    CreatureRecord& c = Cre[p];
    // Zero unless the talk's loaded record is that of the recruit's own village; the village steps
    // below are then skipped.
    const int32_t village = talk.talk_village_id >= 1 && c.lauma == talk.talk_village_id ? c.lauma : 0;
    drop_village_goods(p);
    if (village) {
        // The talk works on a copy of the village record. It is written out before the call and
        // read back after it; otherwise the call would miss the talk's changes, and a later save
        // of the old copy would undo what the call wrote.
        save_talk_village();
        village_has_displaced_items(village);
        load_talk_village(village);
    }
    // Only the contract bit goes. The role bits must stay, as the role phrase below is made from
    // them.
    c.party_flags &= ~PARTY_CONTRACT;
    cre_set_party_member(p);
    // With the requirements gone, recruit_ready answers 1 at once and doesn't let the recruit join
    // a second time.
    c.escort_value &= ~HAS_REQUIREMENTS;
    c.life_bits &= ~LIFE_AWAITS_PAY;
    c.served = 1;
    // Held to 32767 before the cast, since a larger capacity would not fit in 16 bits.
    c.energy = int16_t(std::min(cre_stomach_capacity(p), 32767));
    pop_task(p, -1);
    report_game_course_event(COURSE_EVENT_COMPANION);
    say("Well, I think I have everything I need to start %s now!", companion_role_phrase(c.party_flags));
    chat_options_clear();
    emote_box(1, "is now your party member.");
    // The recruit is entered in the village's list, which absent_recruit reads at the next hiring.
    // The save and the reload keep the talk's copy in step, as above.
    if (village) {
        save_talk_village();
        add_village_recruit(village);
        load_talk_village(village);
    }
}

// The first of the village's recruits who is not here, read into `out`
// (one whose record is gone, or who died, is not waited for).
bool absent_recruit(CreatureRecord& out) {
    for (int32_t sotu : talk.talk_village.recruits) {
        // An entry of 0 is empty, and a recruit found among the present creatures is not away.
        if (sotu == 0 || cre_by_sotu(uint32_t(sotu)) != CRE_NO_CREATURE) continue;
        // The caller may use the record only when the answer is true: after false it can still
        // hold a recruit who was passed over.
        get_creature_record(uint32_t(sotu), 0, out);
        if (out.cre_class == CRE_CLASS_FREE || out.move_mode == MOVE_MODE_DEAD) continue;
        return true;
    }
    return false;
}

}  // namespace

// ------------------------------------------------------------ the lines

void help_lines() {
    reset_npc_talk_box();
    const int p = person();
    if (!cre_slot_valid(p)) return;
    const CreatureRecord& c = Cre[p];
    // A companion doesn't talk for a village, so the question about a sage is left to people who
    // are not in the player's service.
    const bool villager = talks_for_a_village(p) != 0;
    if (!cre_is_companion(p)) {
        npc_say("I am listening...");
        if (c.cre_status == STATUS_SAGE) healing_offer();
        chat_option_add("\"I'm going hunting and could use your company.\"", "[RECRUIT HUNTING]");
        chat_option_add("\"I'd like to hire a helping hand. Interested?\"", "[RECRUIT WORK]");
        chat_option_add("\"Do you want to go for a longish adventure with me?\"", "[RECRUIT ADVENTURE]");
    } else {
        // The 1 leaves out the complaints about hunger and neglect and tells only of a service
        // near its end. The companion may leave in this call, which clears the options; the lines
        // below are therefore added after it.
        companion_demands(1);
    }
    chat_option_add("\"I'm curious about your weapon skills?\"", "[ASK WEAPON SKILLS]");
    chat_option_add("\"I'm curious about your skills and expertise?\"", "[ASK SKILLS]");
    if (villager && c.cre_status != STATUS_SAGE) chat_option_add("\"Is there a sage here?\"", "[LOOKING FOR SAGE]");
}

// Speaks up only for a companion with the waiting mark, which may_stay sets.
void staying_remark() {
    const int p = person();
    if (cre_slot_valid(p) && cre_is_companion(p) && (Cre[p].party_flags & PARTY_WAITS))
        npc_say("I'll be staying here unless you command me otherwise.");
}

void command_lines() {
    const int p = person();
    if (!cre_slot_valid(p)) return;
    bool go_away = false;
    // Somebody who is no companion can be sent away only near the player's shelter. A companion
    // can be dismissed unless it is being escorted. Whoever is left over, an escorted companion
    // included, gives the refusal at the end.
    if (!cre_is_companion(p)) {
        if (shelter_near_player()) {
            chat_option_add("\"Go away! This is my settlement!\"", "[GO AWAY]");
            go_away = true;
        }
    } else if (!escortee(Cre[p])) {
        chat_option_add("\"I don't need your help anymore.\"", "[UNJOIN]");
        return;
    }
    if (!go_away) npc_say("You are in no position to command me around here.");
}

// ------------------------------------------------------------ hiring

void recruit(int days, int requirements, int role_flags) {
    // The refusals come first, and this method writes the terms of the hiring only after the last
    // of them, so a refused request leaves no half-made contract.
    const int p = person();
    if (!cre_slot_valid(p)) return;
    // 1.
    if (low_standing_refusal()) return;
    // 2. Who went with the player before must come back first.
    if (talks_for_a_village(p)) {
        CreatureRecord away;
        if (absent_recruit(away)) {
            say("No. Not until we see %s who left with you again.", creature_record_name(NAME_ALWAYS_OWN, away));
            return;
        }
    }
    // 3.
    char refusal[1024];
    // Without a village on record there is no gap between visits, and 0 is passed.
    const int days_unseen = talk.talk_village_id >= 1 ? talk.talk_village.meetgap : 0;
    // The answer is 0 for a refusal, with the reason in the buffer.
    if (!cre_companion_refusal(p, days_unseen, refusal, sizeof refusal)) {
        npc_say(refusal);
        return;
    }
    CreatureRecord& c = Cre[p];
    // 4.
    if ((role_flags & ROLE_ADVENTURE) && best_weapon_skill(c) <= ADVENTURE_SKILL) {
        npc_say("No, no, no... I don't think I can handle adventures or longer expeditions right now.");
        return;
    }
    // 5.
    c.service_days = uint8_t(std::clamp(days, 0, 255));
    // These bits decide what recruit_ready will ask for: 0x2 that there are wants at all, 0x4
    // food, 0x8 weapons.
    c.escort_value = requirements;
    // Membership and waiting survive, while an earlier role or contract is dropped. The contract
    // bit is set afterwards only if role_flags brings it, and recruit_ready needs it to let the
    // recruit join.
    c.party_flags = (c.party_flags & (PARTY_MEMBER | PARTY_WAITS)) | role_flags;
    cre_mark_companion_gear(p, 1);
    // The value is taken before a loan is offered, so it holds what the person carried at the
    // hiring and not what the player adds later.
    c.pay_value = cre_carried_value(p);
    chat_options_clear();
    say("That's fine with me. I can come %s. Just be prepared to reward my days of service afterwards.",
        companion_role_phrase(c.party_flags));
    npc_say("But let me think if I have all the equipment I might need.");
    // Must come after chat_options_clear above, or the loan options would be wiped with the old
    // ones.
    offer_loan_options();
}

int recruit_ready(int days) {
    const int p = person();
    if (!cre_slot_valid(p)) return 0;
    CreatureRecord& c = Cre[p];
    // 1.
    if (!(c.escort_value & HAS_REQUIREMENTS)) return 1;
    // 2.
    talk.trade_state = 1;
    // 3.
    bool fed = true;
    // The food must exceed the need: two days take more than 2400, so 2400 is refused and 2401
    // passes. Negative days count as 0, and then some food is still wanted.
    if ((c.escort_value & WANTS_FOOD) && carried_food_energy(c) <= (long long)FOOD_PER_DAY * std::max(days, 0)) {
        npc_say("I think I'd like to have more food with me.");
        // Remembered instead of returned at once, so that a lack of weapons is told in the same
        // answer.
        fed = false;
    }
    // 4.
    if ((c.escort_value & WANTS_WEAPONS) && weapons_to_hand(c) < WEAPONS_WANTED) {
        npc_say("I could use some extra weapons.");
        tell_weapon_skills();
        return 0;
    }
    // 5.
    if (!fed) return 0;
    // Without a contract the wants are met, but nobody joins.
    if (!(c.party_flags & PARTY_CONTRACT)) return 1;
    // 6.
    join_party(p);
    return 1;
}

void clear_contract() {
    const int p = person();
    if (!cre_slot_valid(p)) return;
    CreatureRecord& c = Cre[p];
    // Membership is left alone, so a companion already in the party stays in it.
    c.party_flags &= ~(PARTY_CONTRACT | ROLE_BITS);
    c.escort_value = 0;
    // A hiring called off before setting out leaves no days of service and
    // no claim, and its gear is no longer counted as a companion's.
    if (!cre_is_companion(p)) {
        c.service_days = 0;
        c.pay_value = 0.0f;
        cre_mark_companion_gear(p, 0);
    }
}

void return_loaned_gear() {
    const int p = person();
    if (!cre_slot_valid(p)) return;
    CreatureRecord& c = Cre[p];
    for (int s = 0; s < 20; ++s) {
        const int id = c.inv_id[s];
        if (id == 0) continue;
        ObjectRecord r;
        // Lent means either the slot's mark or the mark on the object itself. The id is tested
        // before the object is read, so a slot with a bad id is judged by its own mark alone.
        const bool lent = (c.inv_state[s] & SLOT_LENT) ||
                          (obj_id_is_valid(id) && (obj_record(id, r).ownflag & OWN_NOT_VILLAGE_GOODS));
        if (!lent) continue;
        // A thing the map has no room for stays with the person.
        if (c.inv_count[s] > 0 && put_object_on_map(MK_ITEM, player_x, player_y, id, c.inv_count[s]) < 0) continue;
        c.inv_id[s] = 0;
        c.inv_count[s] = 0;
        c.inv_state[s] = 0;
    }
    c.party_flags &= ~(PARTY_CONTRACT | ROLE_BITS);
    c.escort_value = 0;
    npc_say("Of course. You can now find your equipment on the ground at your feet.");
    chat_options_clear();
}

// ------------------------------------------------------------ in service

void companion_demands(int in_talk) {
    const int p = person();
    if (!cre_slot_valid(p)) return;
    CreatureRecord& c = Cre[p];
    // 1. A companion who came to talk says what it lacks.
    if (in_talk == 0 && c.service_days > 0) {
        // The wish to talk is met by this talk, so its mark goes before the complaints are made.
        c.life_bits &= ~LIFE_WANTS_TALK;
        if (c.life_bits & LIFE_HUNGRY) npc_say("I am hungry. It's your duty to provide me with enough food.");
        if (c.life_bits & LIFE_STARVING) {
            npc_say("I am starving. Some food needs to come my way, and soon!");
            // One step for a talk while starving, stopped at 255. From 0, three such talks bring
            // the reminder, the warning and the parting in turn.
            if (c.neglect < 255) ++c.neglect;
        }
        if (c.neglect == 1) {
            npc_say("You must remember that we are still companions.");
        } else if (c.neglect == 2) {
            npc_say("I warn you not neglect me again or I will head elsewhere.");
        } else if (c.neglect >= 3) {
            npc_say("This was the final straw of your ignorance.");
            npc_say_new_row();
            npc_say("Our paths will separate now!");
            // The mark and the 0 days together lead through the second step to its end, so the
            // companion leaves in this same call.
            c.life_bits |= SERVICE_OVER;
            c.service_days = 0;
        }
    }
    // 2. The end of the service draws near.
    if (!(c.life_bits & SERVICE_OVER)) return;
    const bool escorted = escortee(c);
    // While days remain this is only a notice, and the return below keeps the companion in the
    // party.
    if (c.service_days > 0) {
        char key[40];
        format_text(key, sizeof key, "TIMESPAN_DAY:%d", int(c.service_days));
        char span[200];
        copy_text(span, message_by_key(key));
        if (escorted)
            say("If we don't get where I wanted within %s I think I have to continue on my own.", span);
        else
            say("I will be %s %s more. Then it's time for me to go back home.", companion_role_phrase(c.party_flags),
                span);
        // Pay comes up on the last day only, and not for somebody who is escorted.
        if (c.service_days == 1 && !escorted) {
            c.life_bits |= LIFE_AWAITS_PAY;
            const PayCheck pay = companion_pay_check(p);
            if (pay.content) {
                npc_say("I'm happy to leave with my current equipment. If you let me keep it now my services are paid "
                        "for.");
            } else {
                npc_say("I'm not happy to leave with my current equipment. I expect you to hand out some decent goods "
                        "to pay for my services. Let's settle this today.");
                tell_how_far_from_content(p, pay);
            }
            c.wage_shortfall = pay.shortfall;
            // A shortfall opens the way to hand over goods before the service ends; with 0 there
            // is nothing to settle.
            if (c.wage_shortfall != 0.0f) offer_deliver_option();
        }
        return;
    }
    if (escorted) {
        npc_say("You don't seem to be able to escort me where I wanted. I will continue on my own now.");
        // An escort that ran out of time costs the player the person's goodwill: it parts as a
        // foe.
        cre_make_foe(p);
    } else {
        say("Now it's time for me to go back home. I won't be %s any longer.", companion_role_phrase(c.party_flags));
    }
    // Reached with no days left, for both kinds of companion. The pay is settled or claimed there.
    companion_leave();
}

void companion_leave() {
    const int p = person();
    if (!cre_slot_valid(p)) return;
    CreatureRecord& c = Cre[p];
    // Set before the pay is looked at, because tell_how_far_from_content adds its bonus only at 0
    // days.
    c.service_days = 0;
    // Ends the claim: the waiting mark, the shortfall and the value noted at the hiring go
    // together, so no part of it is left over.
    auto settle = [&c] {
        c.life_bits &= ~LIFE_AWAITS_PAY;
        c.wage_shortfall = 0.0f;
        c.pay_value = 0.0f;
    };
    // An escorted person was the one being helped and has no wages to claim.
    if (escortee(c)) {
        settle();
    } else {
        const PayCheck pay = companion_pay_check(p);
        if (pay.content) {
            settle();
        } else {
            c.life_bits |= LIFE_AWAITS_PAY;
            c.wage_shortfall = pay.shortfall;
            npc_say("I expect you to hand out some decent goods at once to pay for my services.");
            tell_how_far_from_content(p, pay);
        }
    }
    // The branches above have either set or cleared this mark, so an old value can't decide here.
    if (c.life_bits & LIFE_AWAITS_PAY) {
        // It waits for its pay before walking home.
        pop_task(p, -1);
        push_task(p, TASK_WAIT, OWED_WAIT_TURNS);
    } else {
        // The kind word is kept for a companion that was never brought to count a neglect.
        if (c.neglect == 0) npc_say("It was nice to know you.");
        npc_say("Bye now and take care of yourself!");
    }
    cre_leave_party(p);
    // The options belonged to a companion's talk and no longer fit once it has left the party.
    chat_options_clear();
}

int may_stay(int creature) {
    // Nobody can be left behind on the world map; the answer 0 tells the caller that no order was
    // given.
    if (!cre_slot_valid(creature) || is_world_map()) return 0;
    CreatureRecord& c = Cre[creature];
    c.party_flags |= PARTY_WAITS;
    // While it waits, this field holds a time: the game's minute count now plus the length of the
    // stay.
    c.leader_ref = Plr.total_minutes + STAY_MINUTES;
    // The task queue is changed only for companions that aren't human; a human gets the mark and
    // the time alone.
    if (c.cre_class != CRE_CLASS_HUMAN) {
        pop_task(creature, -1);
        push_task(creature, TASK_WAIT, STAY_MINUTES);
    }
    return 1;
}
