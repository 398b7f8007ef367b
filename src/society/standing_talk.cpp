// How a village's opinion of the player shows in a talk: favours refused to
// a player in low standing, the refusals to trade and the trade ban, word
// of the player's thefts and killings, the telling-off for mischief, the
// reminders and summaries of debts, and a payment the player can't make.
// Every change to the village goes through the talk's copy of its record.
#include <cstring>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/platform.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "body/body_upkeep.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "creatures/creature_traits.h"
#include "game/player.h"
#include "objects/object_names.h"
#include "objects/object_store.h"
#include "objects/ownership.h"
#include "society/chat_screen.h"
#include "society/conversation.h"
#include "society/deals.h"
#include "society/standing.h"
#include "society/standing_talk.h"
#include "society/talk_topics.h"
#include "society/village_debts.h"
#include "ui/catalogue.h"

namespace {

// Turns a village's opinion of the player into spoken lines, refusals, bans and debts, working on
// talk.talk_village, a copy of the village's record. Where the stored village itself must change,
// the copy is saved first, the village is changed by its id, and the copy is loaded again, so that
// neither overwrites the other. Changes made to the copy alone reach the record with the save that
// closes conversation_loop. The end of a talk is signalled through flags that the loop reads.
constexpr int THEFT_STOPPAGE_DAYS = 30, SUSPECT_STOPPAGE_DAYS = 15;
constexpr int THEFT_BANISHMENT_DAYS = 30, MURDER_BANISHMENT_DAYS = 180;
constexpr size_t SUMMARY_LIMIT = 199;

// The chat line of the topic, said by the person.
void say_chat(const char* topic) { npc_say(chat_line(topic)); }

// end_now by itself stops conversation_loop; exit_talk also makes it return 1.
void end_talk() {
    talk.end_now = 1;
    talk.exit_talk = 1;
}

// The player is banished from the talk's village for `days`: the incident
// is stamped and, unless a banishment is under way, the banishment starts.
void banish_from_talk_village(int days) {
    const int32_t id = talk.talk_village_id;
    if (id < 1) return;
    // The copy may hold changes not stored yet, such as the news flags word_of_mouth has just
    // cleared; the load below would lose them without this save.
    save_talk_village();
    set_current_village(id);
    stamp_village_incident();
    // Read before banish_player changes the state. A banishment already running keeps its
    // banished_from time.
    const bool new_banishment = !CurVillage.banish;
    banish_player(0, days);
    // Word of mouth gives the player ten minutes to be on his way.
    if (new_banishment) CurVillage.banished_from = Plr.total_minutes + 10;
    // The caller saves the copy again afterwards, and a stale one would undo the banishment.
    load_talk_village(id);
}

}  // namespace

// Levels up to 2 refuse; 3 and above pass without a word.
bool low_standing_refusal() {
    if (talk_standing.overall_level > 2) return false;
    say_chat("LOWREP_REFUSAL");
    return true;
}

// Returns 1 when trade may go on and 0 once a refusal has been spoken, so callers test
// !trade_refusal(). An invalid slot counts as no refusal.
int trade_refusal() {
    const int p = talk.talk_target;
    if (!cre_slot_valid(p)) return 1;
    const CreatureRecord& c = Cre[p];
    const char* refusal = nullptr;
    // The order decides which reason is heard: a companion who also awaits pay gives the
    // companion's reason.
    if (c.cre_status == STATUS_ROBBER) refusal = "Hah! Trading! I'm not that kind of a person.";
    else if (cre_is_companion(p)) refusal = "I'm your companion, not somebody to trade with.";
    else if (c.life_bits & LIFE_AWAITS_PAY)
        refusal = "It's so that you owe me for my services. Don't you talk about trading before that is settled.";
    if (refusal) {
        reset_npc_talk_box();
        npc_say(refusal);
        return 0;
    }
    if (c.cre_status == STATUS_CHILD) {
        reset_npc_talk_box();
        say_chat("ADULT_TOPIC");
        return 0;
    }
    const VillageRecord& v = talk.talk_village;
    // The end day itself is open again: with trade_ban 0 and end day 127, day 126 is refused and
    // day 127 is not. A nonzero trade_ban refuses whatever the day, so list_topics clears a ban
    // that has run out before it asks here in trade mode.
    if (talk.talk_village_id >= 1 && (v.trade_ban != 0 || Plr.days_played < v.trade_ban_end_day)) {
        say_chat("TRADE_STOPPAGE");
        return 0;
    }
    return 1;
}

// Tells one piece of news and lets the village act on it. A killing goes before a theft, and a
// theft pending beside it is dropped.
void word_of_mouth() {
    VillageRecord& v = talk.talk_village;
    v.wom_pending = 0;
    const bool murder = v.pending_murder_news != 0;
    if (murder) v.pending_theft_news = 0;
    else if (!v.pending_theft_news) return;
    const VillageNews& news = murder ? v.murder_news : v.theft_news;
    // The theft phrase and level come from the player's standing in the village the news names,
    // not in the one where the talk takes place.
    const StandingBlock standing = village_reputation(load_village(news.village));
    // What the player is said to be.
    std::string subject;
    if (murder) {
        subject = "a murderer";
    } else {
        const std::string phrase = standing.category[STANDING_THEFT].phrase;
        // The empty phrase is ruled out first because strchr also finds the terminating zero,
        // which would count as a vowel.
        const bool vowel = !phrase.empty() && std::strchr("aeiouAEIOU", phrase[0]) != nullptr;
        subject = (vowel ? "an " : "a ") + phrase;
    }
    char key[40];
    // Level 3 with a count of 2 gives "WOM_BAD_NEWS:many"; a count of 1 keeps the plain key.
    copy_text(key, news.level <= 2 ? "WOM_BAD_INFO" : news.level <= 4 ? "WOM_BAD_NEWS" : "WOM_BAD_RUMORS");
    if (news.count > 1) append_text(key, sizeof key, ":many");
    char line[600];
    fill_message_format(line, sizeof line, chat_line(key), {subject.c_str()});
    npc_say(line);
    v.pending_theft_news = 0;
    v.pending_murder_news = 0;
    const int count = news.count, level = news.level;
    if (murder) {
        // Tested before the count, so three killings at level 2 bring the charge and not the
        // precautionary banishment.
        if (level == 2) {
            say_chat("MURDER_CHARGE");
            v.killing = 1;
        } else if (count >= 3 && level <= 3) {
            say_chat("BANISH_PRECAUTION");
            banish_from_talk_village(MURDER_BANISHMENT_DAYS);
        } else {
            say_chat("MURDER_SUSPICION");
        }
        save_talk_village();
        return;
    }
    int theft_level = standing.category[STANDING_THEFT].level;
    // A count of three or more makes a milder theft level count as 1, which brings on the trade
    // stoppage below.
    if (theft_level >= 2 && count >= 3) theft_level = 1;
    if (level == 2) {
        say_chat("THEFT_CHARGE");
        say_chat("BANISH_PRECAUTION");
        banish_from_talk_village(THEFT_BANISHMENT_DAYS);
        save_talk_village();
        return;
    }
    say_chat("THEFT_SUSPICION");
    if (theft_level <= 1) {
        say_chat("TRADE_STOPPAGE");
        v.trade_ban = 1;
        // Level 0 gives a flat 30 days, since the last term is zero. Level 1 with a count of 4 on
        // day 100 ends on day 100 + 15 + 12 = 127.
        v.trade_ban_end_day = Plr.days_played + (theft_level == 0 ? THEFT_STOPPAGE_DAYS : SUSPECT_STOPPAGE_DAYS) +
                              3 * theft_level * count;
    }
    save_talk_village();
}

void mischief_telling_off() {
    say_chat("MISCHIEF_TELL_OFF");
    for (int16_t code : talk.talk_village.mischief_stamps) {
        switch (code) {
        // These continues belong to the for loop, so a stamp with its own line skips the general
        // wording after the switch. Zero is an empty stamp.
        case 0: continue;
        case 2: case 3: case 4: case 6: npc_say("Don't use our timber for your own purposes!"); continue;
        case 240: npc_say("We decide what is built in our village. Stop your construction at once!"); continue;
        case 701: npc_say("Stop pushing things around!"); continue;
        case -1: npc_say("Stop using our raw materials for your own crafts!"); continue;
        default: break;
        }
        const char* name = activity_name(code);
        char line[200];
        if (name[0]) format_text(line, sizeof line, "You are not allowed to %s at our property!", lower_case_copy(name));
        else copy_text(line, "You don't seem to respect our property!");
        npc_say(line);
    }
    const int32_t id = talk.talk_village_id;
    if (id < 1) return;
    save_talk_village();
    village_react_to_mischief(id);
    load_talk_village(id);
}

// The first two cases end the talk with the village marked as collecting; the last keeps it open
// for payment. Ban 2 also lands there when the player carries none of the village's goods.
void trade_ban_talk() {
    VillageRecord& v = talk.talk_village;
    if (v.trade_ban == 1) {
        say_chat("TRADE_BANNED");
        say_chat("DROP_OUR_GOODS");
    } else if (v.trade_ban == 2 && talk.talk_village_id > 0 && plr_has_goods_of_village(talk.talk_village_id)) {
        npc_say(village_item_claim_text());
    } else {
        npc_say(debt_reminder_line());
        open_pay_debt();
        return;
    }
    v.state_flags |= VILLAGE_COLLECTING;
    end_talk();
}

const char* debt_reminder_line() {
    const int p = talk.talk_target;
    if (cre_slot_valid(p) && talks_for_a_village(p)) {
        if (talk.talk_village.perinta == 1) return "You've got some goods you want, so let's barter.";
        if (talk.talk_village.perinta == 2) return "You need to pay your debt right now.";
    }
    return "I would like you to pay for the goods you've got.";
}

const char* village_item_claim_text() {
    // Static, so the returned pointer outlives the call, but the next call overwrites the text.
    static char text[200];
    text[0] = 0;
    for (const VillageDebt& d : talk.talk_village.item_debts) {
        if (!d.in_use || !obj_id_is_valid(d.object_id)) continue;
        ObjectRecord r;
        obj_record(d.object_id, r);
        if (!(r.special_kind & OBJ_SPECIAL_KIND)) continue;
        const char* name = obj_name_with_unit(d.object_id, d.count, NAME_WITH_COUNT);
        if (!name[0]) continue;
        format_text(text, sizeof text, "Give our %s back! It's not for trade!", name);
    }
    return text;
}

void tell_debt_summary() {
    VillageRecord& v = talk.talk_village;
    std::vector<std::string> names;
    for (const VillageDebt& d : v.item_debts)
        if (d.in_use && obj_id_is_valid(d.object_id)) names.push_back(obj_name_with_unit(d.object_id, d.count, NAME_WITH_COUNT));
    const std::string joined = join_names(names, SUMMARY_LIMIT);
    if (!joined.empty()) npc_say(("You've got " + joined + ".").c_str());
    if (v.credit > 0 && talk.chat_mode != CHAT_BUY_ANIMAL) {
        // whole_reward keeps the credit as first seen, so it is filled in only while it is zero.
        if (v.whole_reward == 0) v.whole_reward = v.credit;
    } else {
        npc_say("That's what you have to pay for.");
    }
    if (debug_messages_on)
        for (int i = 0; i < VILLAGE_DEBTS; ++i) {
            const VillageDebt& d = v.item_debts[i];
            if (!d.in_use) continue;
            char line[60];
            format_text(line, sizeof line, "#%d %d*%d", i, int(d.object_id), int(d.count));
            npc_say(line);
        }
    chat_option_add("\"I would like to pay my debt.\"", "[PAY DEBT]");
}

// Gives 0 when no credit applies, 1 when it covers the amount and 2 when it falls short: a credit
// of 50 gives 1 for 40 and 2 for 60. An amount of 0 stands for the asking value in a trade and for
// the total debt otherwise.
int reward_credit_covers(float amount) {
    VillageRecord& v = talk.talk_village;
    if (talk.chat_mode == CHAT_BUY_ANIMAL || v.credit == 0) return 0;
    if (amount == 0) amount = talk.chat_mode == CHAT_TRADE ? talk.asking_value : total_debt_value(v);
    if (v.whole_reward == 0) v.whole_reward = v.credit;
    return amount <= v.credit ? 1 : 2;
}

void failed_payment() {
    const int p = talk.talk_target;
    const int32_t id = talk.talk_village_id;
    if (cre_slot_valid(p) && talks_for_a_village(p) && id >= 1) {
        save_talk_village();
        return_village_property(p);
        forgive_village_debt(id);
        // Brings the forgiven debt into the copy; otherwise the save after the loop would write
        // the old debt back.
        load_talk_village(id);
        say_chat("FAILED_PAYMENT");
        emote_box(0, "");
    }
    end_talk();
}
