// Deals, debt payment and rewards.
#include "society/deals.h"

#include <cstdarg>
#include <cstring>

#include "base/text_ring.h"
#include "body/body_condition.h"
#include "creatures/creature_files.h"
#include "creatures/creature_inventory.h"
#include "creatures/creature_record.h"
#include "creatures/creature_society.h"
#include "game/player.h"
#include "objects/inventory.h"
#include "objects/item_lists.h"
#include "objects/item_selection.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_names.h"
#include "objects/object_values.h"
#include "objects/ownership.h"
#include "society/barter.h"
#include "society/chat_screen.h"
#include "society/conversation.h"
#include "society/game_course.h"
#include "society/talk_loop.h"
#include "society/talk_topics.h"
#include "society/village_debts.h"
#include "ui/catalogue.h"
#include "work/work_services.h"

namespace {

// Runs the player's bargains with one talk partner, from the goods asked for to the change of
// owners. The steps share the talk record: an opening sets asking_value and puts trade_state at 1,
// a reward or an accepted offer raises it to 2, and closing the deal puts it back to 0. The
// village in that record is a working copy, so a change to the stored village needs a save before
// it and a load after it. The pile's value must be read before hand_over_pile, which empties the
// slots.
constexpr int REQ_TANNED_FUR = 412;
// Either mark on a pack slot lets its goods be traded even when they are among the first four
// things the person carries.
constexpr uint8_t SLOT_STORAGE_MARK = 0x01, SLOT_TRADE_MARK = 0x02;
// One of these bits is enough for hand_over_pile to clear the whole ownflag, not just the bit
// found.
constexpr uint8_t HANDED_OVER_MARKS = 0x10 | 0x20 | 0x80;
constexpr int NAME_LIST_LIMIT = 150;
// Each round proposes one unit, so a proposal never holds more than 100 units.
constexpr int SUGGEST_ROUNDS = 100;
// A unit may be worth at most this many times what is still missing. With 4 missing, a unit worth
// 5 can still be proposed and one worth 6 can't.
constexpr double SUGGEST_MOST = 1.25;
// Used when the asked value is zero or less, so that suggest_items still has a gap to fill. With
// an empty pile, units worth up to about 0.1 (0.08 times 1.25) then qualify.
constexpr double ZERO_ASK = 0.08;
// The game-course events a closed trade reports.
constexpr int COURSE_EVENTS_OF_A_TRADE[] = {16, 37, 44};

int deal_partner() { return talk.talk_target; }

bool buying_animal() { return talk.chat_mode == CHAT_BUY_ANIMAL; }

// The attribute lets the compiler check the arguments against the format, as it does for printf.
__attribute__((format(printf, 1, 2))) void say_format(const char* format, ...) {
    char text[400];
    va_list args;
    va_start(args, format);
    vformat_text(text, sizeof text, format, args);
    va_end(args);
    npc_say(text);
}

// "2 arrows" and the like.
std::string named_amount(int object_id, int count) { return obj_name_with_unit(object_id, count, NAME_WITH_COUNT); }

// All three can be reported for one deal, because report_game_course_event counts an event only
// when the current task awaits that number; at most one of them moves the course on.
void report_trade_events() {
    for (int e : COURSE_EVENTS_OF_A_TRADE) report_game_course_event(e);
}

// The answer and the reward bookkeeping of a closed deal worth `value`.
void close_with_reward(float value, bool generous) {
    VillageRecord& v = talk.talk_village;
    if (!buying_animal() && v.credit > 0 && v.credit >= value) {
        // The credit is not lowered yet at this point, so this deal's value is added here. With a
        // whole reward of 100, a credit of 60 and a deal worth 20, the sum 100 - 60 + 20 tells of
        // 60 out of 100.
        const float given = v.whole_reward - v.credit + value;
        say_format("So far you have been given %s of your whole reward. You can claim the rest whenever you please.",
                   fraction_text(given, v.whole_reward));
    } else {
        npc_say(chat_line(generous ? "TRADE_GENEROUS_DEAL" : "TRADE_DEAL"));
    }
}

// Must run after close_with_reward, which reckons with the credit from before the deal. A deal
// worth the credit or more uses it up: a credit of 30 and a deal worth 100 leave 0, and
// whole_reward is cleared too so that a later reward starts its own count.
void reward_bookkeeping(float value) {
    VillageRecord& v = talk.talk_village;
    if (buying_animal() || v.credit <= 0) return;
    if (v.credit - value <= 0) {
        npc_say("Now you are fully rewarded from our behalf.");
        v.credit = 0;
        v.whole_reward = 0;
    } else {
        v.credit -= value;
    }
}

// The player's copy of an object of the person: no owner, no marks.
int freed_copy(int object_id) {
    // The changes are made to a local copy and stored as a record of their own, so callers must go
    // on with the returned id and not with object_id.
    ObjectRecord r;
    obj_record(object_id, r);
    if (r.ownerID == 0 && r.ownflag == 0) return object_id;
    r.ownerID = 0;
    r.ownflag = 0;
    return obj_store_record(r);
}

// A closed deal takes its lines and its panel along: "Ok. It's a deal."
// chosen again would close a deal of nothing (and spend a reward twice).
void close_the_bargain() {
    end_bargain();
    draw_chat_screen();
}

}  // namespace

// The first name is taken whatever its length, and the closing words come on top of the limit.
// With a limit of 5, the names A, B and C give "A, B and so on": B brings the text to 4
// characters, and C would need 7.
std::string join_names(const std::vector<std::string>& names, size_t limit) {
    if (names.empty()) return "";
    std::string out = names[0];
    for (size_t i = 1; i < names.size(); ++i) {
        if (out.size() + 2 + names[i].size() > limit) return out + " and so on";
        out += (i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return out;
}

float talk_debt_value() { return total_debt_value(talk.talk_village); }

// Relies on personal_trade_opening having filled tradeable_slot for this same person. The picked
// goods only go into wanted_list here; they stay in the person's pack until complete_deal moves
// them.
void choose_goods_from_person() {
    const int p = deal_partner();
    if (!cre_slot_valid(p)) return;
    // One bit for each slot the player may pick from: slots 4 and 6 give 16 + 64 = 80.
    trade_selection_mask = 0;
    for (int s = 0; s < TRADEABLE_SLOTS; ++s)
        if (talk.tradeable_slot[s]) trade_selection_mask |= 1u << s;
    const int chosen = select_items(2, p, 0, 0, "What do you want to trade from me?", "start trading about",
                                    SEL_SEVERAL | SEL_TRADE_SLOTS, 0, 0);
    wanted_count = 0;
    double asked = 0;
    if (chosen > 0)
        for (int i = 0; i < selection_count && wanted_count < WANTED_LIST_SIZE; ++i) {
            const SelectionEntry& e = selection_list[i];
            if (e.chosen <= 0) continue;
            wanted_list[wanted_count++] = WantedEntry{e.source, e.object, e.chosen, e.index, {}};
            ObjectRecord r;
            obj_record(e.object, r);
            asked += double(obj_value(r)) * e.chosen;
        }
    // Reached both when the selection was left and when nothing in it had a positive count. The
    // asked value and trade_state then stay as they were.
    if (wanted_count == 0) {
        emote_box(0, "\"Your goods didn't interest me.\"");
        if (talk_partner_is_trader()) npc_say(chat_line("TRADE_BRIEFING"));
        else npc_say("My goods don't interest you?");
        return;
    }
    talk.asking_value = float(asked);
    std::string subject = named_amount(wanted_list[0].object_id, wanted_list[0].count);
    if (wanted_count > 1) subject += " etc.";
    copy_text(talk.trade_subject_text, subject.c_str());
    talk.trade_state = 1;
    // Has to follow the lines that set asking_value and trade_state: the reward is measured
    // against the first and may raise the second to 2.
    if (!buying_animal() && talk.talk_village.credit > 0) reward_covers_subject();
    npc_say(chat_line("TRADE_LETS_BARTER"));
}

void personal_trade_opening() {
    const int p = deal_partner();
    if (!cre_slot_valid(p)) return;
    const VillageRecord& v = talk.talk_village;
    // 0 means no reward is owed, 1 that it covers the whole asked value, 2 that it covers a part.
    // Outside trade mode the village debt is what it is measured against.
    int reward_case = 0;
    if (!buying_animal() && v.credit > 0) {
        const float asked = talk.chat_mode == CHAT_TRADE ? talk.asking_value : talk_debt_value();
        reward_case = asked <= v.credit ? 1 : 2;
    }
    const CreatureRecord& c = Cre[p];
    // A person keeps the first four things he carries for himself; what he
    // carries beyond them, and goods marked for his village or for trade,
    // he may part with.
    int slots_seen = 0;
    int tradeable = 0;
    for (int s = 0; s < TRADEABLE_SLOTS; ++s) {
        talk.tradeable_slot[s] = 0;
        if (c.inv_id[s] == 0 || c.inv_count[s] == 0) continue;
        // Counts filled slots, not slot numbers, and includes goods that are turned down further
        // on. If slots 0, 2, 3, 5 and 6 are filled, slot 6 is the fifth and the first one free to
        // trade without a mark.
        ++slots_seen;
        if (!obj_id_is_valid(c.inv_id[s])) continue;
        ObjectRecord r;
        obj_record(c.inv_id[s], r);
        if (r.MAGIC != 0 || (r.ownflag & OWN_NOT_VILLAGE_GOODS)) continue;
        // While a reward is owed, even the first four things are open to the player.
        const bool counts = reward_case != 0 || slots_seen > 4 ||
                            (c.inv_state[s] & (SLOT_STORAGE_MARK | SLOT_TRADE_MARK));
        if (!counts) continue;
        // Comes after the test above, so neither a mark nor a reward makes a foreign trader part
        // with goods that meet this requirement.
        if (c.cre_status == STATUS_FOREIGN_TRADER && obj_meets_requirement(REQ_TANNED_FUR, r)) continue;
        talk.tradeable_slot[s] = 1;
        ++tradeable;
    }
    if (cre_has_social_mark(p, CRE_MARK_NOT_TRADING) || tradeable == 0) {
        npc_say(chat_line("NPC_CANT_TRADE"));
        if (talk_partner_is_trader()) npc_say(chat_line("TRADE_BRIEFING"));
        return;
    }
    npc_say(chat_line("NPC_CAN_TRADE"));
    if (reward_case) npc_say("To some extent my goods can be given to you for free as a reward, but let's see how it goes.");
    chat_option_add("\"Let's see what I can trade from you.\"", "[PERSONAL TRADE]");
}

// The caller makes sure that some credit is left. Nothing is taken off it here: the deal may still
// be dropped, and reward_bookkeeping lowers the credit only when it closes.
void reward_covers_subject() {
    if (talk.chat_mode != CHAT_TRADE) return;
    VillageRecord& v = talk.talk_village;
    if (v.credit >= talk.asking_value) {
        say_format("It's all yours to keep, and makes up for %s of your remaining reward.",
                   fraction_text(talk.asking_value, v.credit));
        talk.trade_state = 2;
    } else {
        say_format("Your reward covers %s of this. The rest of it you have to pay.",
                   fraction_text(v.credit, talk.asking_value));
    }
    // Keeps the size of the reward from before it is first spent, as close_with_reward needs it to
    // tell how much has been given so far.
    if (v.whole_reward == 0) v.whole_reward = v.credit;
}

void open_pay_debt() {
    talk.chat_mode = CHAT_DEBT;
    copy_text(talk.trade_subject_text, "paying your debt");
    talk.trade_state = 1;
    const float debt = talk_debt_value();
    // The quoted price is what the goods offered are held against, while the reward below is
    // compared with the plain debt.
    talk.asking_value = quote(debt);
    const VillageRecord& v = talk.talk_village;
    if (v.credit <= 0) {
        npc_say(chat_line("TRADE_LETS_BARTER"));
    } else if (v.credit >= debt) {
        say_format("It's all yours to keep, and makes up for %s of your remaining reward.", fraction_text(debt, v.credit));
        talk.trade_state = 2;
    } else {
        say_format("Your reward covers %s of this. The rest of it you have to pay.", fraction_text(v.credit, debt));
    }
}

// Goods on the pile that the village is owed go back to it and lower the debt; whatever else lies
// there is then weighed as payment for the rest.
void pay_debt_with_items() {
    offer_items(1);
    const int p = deal_partner();
    const int32_t village = talk.talk_village_id;
    std::vector<std::string> returned;
    for (int i = 0; i < OFFER_PILE_SLOTS; ++i) {
        const int id = talk.offer_id[i];
        if (id == 0) continue;
        bool owed = false;
        // The goods taken may have split into records of their own since
        // (one taken in hand): identical goods pay the debt as well.
        for (const VillageDebt& d : talk.talk_village.item_debts) owed = owed || debt_entry_matches(d, id);
        if (!owed) continue;
        const int count = talk.offer_count[i];
        returned.push_back(named_amount(id, count));
        // The village's own record changes through the talk's copy only:
        // written, changed, read back.
        save_talk_village();
        remitemdebt(village, id, count);
        // Without this read back, the next save would write the old copy over the village and
        // bring the repaid debt back.
        load_talk_village(village);
        ObjectRecord r;
        obj_record(id, r);
        // The marks go before the goods change hands, so that they no longer count as taken or
        // unpaid in the person's pack.
        r.ownflag &= uint8_t(~(OWN_UNPAID | OWN_TAKEN));
        const int paid = obj_store_record(r);
        if (!cre_slot_valid(p) || !cre_add_item(p, paid, count))
            put_object_on_map(MK_ITEM, creature_x(p), creature_y(p), paid, count);
        // Emptying the slot keeps returned goods from being counted again by pile_value below, as
        // payment for the remaining debt.
        talk.offer_id[i] = 0;
        talk.offer_count[i] = 0;
    }
    if (!returned.empty()) {
        npc_say(("You want to return our " + join_names(returned, NAME_LIST_LIMIT) + ".").c_str());
        npc_say("That's fine. I've got them now.");
    }
    refresh_village_debts(talk.talk_village);
    // With no debt left there is nothing to bargain over, so the talk ends here. The save and load
    // around clear_debt_collection follow the same rule as for remitemdebt.
    if (!talk.talk_village.has_debt) {
        talk.no_goodbye = 0;
        chat_options_clear();
        talk.asking_value = 0;
        talk.trade_subject = 0;
        talk.trade_state = 0;
        save_talk_village();
        clear_debt_collection(village);
        load_talk_village(village);
        npc_say("You just returned all of our goods. Nothing traded.");
        emote_box(1, "walks away mumbling about waste of time.");
        talk.end_now = 1;
        talk.exit_talk = 1;
        return;
    }
    save_talk_village();
    // The price is quoted anew because the returned goods have made the debt smaller.
    const float asked = quote(talk_debt_value());
    talk.asking_value = asked;
    const float value = pile_value();
    if (value <= 0) return;
    if (value >= asked) {
        npc_say(chat_line("TRADE_ACCEPT_OFFER"));
        talk.trade_state = 2;
        return;
    }
    char text[300];
    format_text(text, sizeof text, "What you have offered %s to get those goods for yourself.",
                closeness_text(value, asked));
    npc_say(text);
}

// Only speaks a proposal and moves no goods. It fills the gap between the asked value and the pile
// greedily, one unit at a time, taking the most valuable unit that doesn't overshoot too far. With
// 10 missing and single goods worth 6 and 5, it takes the 6, then the 5, as 5 / 4 is just within
// the 1.25 allowed.
void suggest_items(float asked_value) {
    struct Candidate {
        int slot, id, count, taken;
        double value;
        bool worn;
    };
    std::vector<Candidate> candidates;
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        const int id = Plr.plr_inv_id[s];
        if (id <= 0 || Plr.plr_inv_count[s] <= 0 || !obj_id_is_valid(id)) continue;
        ObjectRecord r;
        obj_record(id, r);
        const double value = obj_value(r);
        // Nothing worth nothing is ever proposed.
        if (value <= 0 || !obj_owner_status(r).free) continue;
        if (!accept_offered_item(id, 1, 0)) continue;
        candidates.push_back(Candidate{s, id, Plr.plr_inv_count[s], 0, value, (r.state_bits & OBJ_WORN) != 0});
    }
    const double asked = asked_value > 0 ? asked_value : ZERO_ASK;
    double missing = asked - pile_value();
    bool hampered = false;
    for (int round = 0; round < SUGGEST_ROUNDS && missing > 0; ++round) {
        int best = -1;
        double best_ratio = -1;
        for (size_t i = 0; i < candidates.size(); ++i) {
            const Candidate& c = candidates[i];
            if (c.taken >= c.count) continue;
            const double ratio = c.value / missing;
            if (ratio > SUGGEST_MOST) {
                // Stays set for the rest of the search, even if smaller goods are found: it tells
                // the answers below that something was too valuable, not that the player has too
                // little.
                hampered = true;
                continue;
            }
            if (ratio >= best_ratio) {  // the later slot wins a tie
                best_ratio = ratio;
                best = int(i);
            }
        }
        if (best < 0) break;
        ++candidates[size_t(best)].taken;
        missing -= candidates[size_t(best)].value;
    }
    // Gives up when more than 60 percent is still open: with 10 asked, 7 missing ends here, while
    // 5 missing still leads to a partial proposal.
    if (missing > 0 && missing / asked > 0.6) {
        npc_say(hampered ? "I don't want to be greedy so it's best that you make the offer."
                         : "I think you simply don't have enough valuable goods to complete this trade.");
        return;
    }
    std::vector<std::string> names;
    int chosen = 0;
    for (const Candidate& c : candidates) {
        if (c.taken == 0) continue;
        ++chosen;
        // Only ten kinds are named, but chosen goes on counting, which is how the first answer
        // below knows that more is needed.
        if (names.size() < 10) names.push_back(named_amount(c.id, c.taken) + (c.worn ? " (being worn)" : ""));
    }
    const std::string list = join_names(names, 1000) + ".";
    if (chosen > 10) npc_say(("It takes more than this but at this point, how about your " + list).c_str());
    else if (missing <= 0) npc_say(("I think we could come to an agreement if you would give me your " + list).c_str());
    else if (hampered)
        npc_say(chosen ? ("It's hard to decide but at this point, how about your " + list).c_str()
                       : "I think it's best if you make the offers now.");
    else
        npc_say(chosen ? ("I doubt you have enough to complete this trade, but I'm somewhat interested in your " + list)
                             .c_str()
                       : "You don't seem to be carring anything that actually interests me.");
}

void hand_over_pile() {
    const int p = deal_partner();
    for (int i = 0; i < OFFER_PILE_SLOTS; ++i) {
        int id = talk.offer_id[i];
        const int count = talk.offer_count[i];
        if (id == 0 || count <= 0) continue;
        ObjectRecord r;
        obj_record(id, r);
        // The flags are cleared in a copy and stored, and the new id is handed on. Goods without
        // any of these marks keep their ownflag as it is.
        if (r.ownflag & HANDED_OVER_MARKS) {
            r.ownflag = 0;
            id = obj_store_record(r);
        }
        if (!cre_slot_valid(p) || !cre_add_item(p, id, count))
            put_object_on_map(MK_ITEM, creature_x(p), creature_y(p), id, count);
        talk.offer_id[i] = 0;
        talk.offer_count[i] = 0;
    }
}

void return_offer_pile() {
    for (int i = 0; i < OFFER_PILE_SLOTS; ++i)
        if (talk.offer_id[i] != 0 && talk.offer_count[i] > 0) plr_give_item(talk.offer_id[i], talk.offer_count[i]);
    cre_compute_load(-1);
    clear_trade_piles();
}

void complete_deal() {
    const int p = deal_partner();
    // Kept in a local because the reward steps near the end still need the value the deal was made
    // for.
    const float value = talk.asking_value;
    // 1.
    const bool generous = note_generosity(pile_value(), value);
    // 2. The person's goods become the player's.
    if (!buying_animal() && talk.chat_mode != CHAT_HIRING && cre_slot_valid(p)) {
        CreatureRecord& c = Cre[p];
        for (int i = 0; i < wanted_count && i < WANTED_LIST_SIZE; ++i) {
            const WantedEntry& w = wanted_list[i];
            // The pack may have changed since the goods were picked, so a slot that no longer
            // holds the same object is passed over. The count is cut to what is there: 5 wanted
            // with 3 left gives 3.
            if (w.slot < 0 || w.slot >= CRE_INV_SLOTS || c.inv_id[w.slot] != w.object_id) continue;
            const int count = std::min(w.count, int(c.inv_count[w.slot]));
            if (count <= 0) continue;
            plr_give_item(freed_copy(w.object_id), count);
            c.inv_count[w.slot] = uint8_t(c.inv_count[w.slot] - count);
            if (c.inv_count[w.slot] == 0) {
                c.inv_id[w.slot] = 0;
                // The slot's marks go with its last unit; otherwise the next thing put there would
                // count as marked for trade.
                c.inv_state[w.slot] = 0;
            }
        }
        cre_compute_load(p);
        cre_compute_load(-1);
    }
    wanted_count = 0;
    // 3.
    close_with_reward(value, generous);
    // 4.
    hand_over_pile();
    clear_trade_piles();
    if (buying_animal()) {
        say_format("I'll get your %s here and also give you a rope so you can leash it.", talk.trade_subject_text);
        hand_over_animal();
    }
    // 5.
    reward_bookkeeping(value);
    // 6.
    emote_box(0, "The trade is complete and the goods change their owners.");
    report_trade_events();
    talk.chat_mode = CHAT_GREET;
    talk.trade_state = 0;
    close_the_bargain();
}

void complete_debt_deal() {
    VillageRecord& v = talk.talk_village;
    // Read before the debts are settled, since the generosity, the answer and the reward all need
    // the old value.
    const float debt = talk_debt_value();
    // 1.
    if (v.credit <= 0) v.payments = uint8_t(std::min(250, int(v.payments) + int(v.debt_level)));
    // 2.
    const bool generous = note_generosity(pile_value(), debt);
    // 3, 4. The debts settled in the talk's copy, which is what the village
    // keeps: the same record wherever the village is later read from.
    settle_all_item_debts(v);
    refresh_village_debts(v);
    save_talk_village();
    hand_over_pile();
    clear_trade_piles();
    // 5.
    close_with_reward(debt, generous);
    // Changes the credit in the talk's copy, which is why the village is saved a second time right
    // after.
    reward_bookkeeping(debt);
    save_talk_village();
    emote_box(0, "The trade is complete and the goods change their owners.");
    cre_set_social_mark(deal_partner(), CRE_MARK_TRADED_WITH);
    report_trade_events();
    talk.chat_mode = CHAT_GREET;
    talk.trade_state = 0;
    close_the_bargain();
}
