// Issuing limits, acceptance, expiry, deliveries, gifts and rewards of
// quests.
#include "society/quest_life.h"

#include <cstdarg>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/debug_log.h"
#include "base/platform.h"
#include "creatures/creature_files.h"
#include "creatures/creature_inventory.h"
#include "creatures/creature_record.h"
#include "creatures/creature_traits.h"
#include "creatures/villager_routines.h"
#include "game/player.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/object_names.h"
#include "objects/object_store.h"
#include "objects/object_values.h"
#include "society/barter.h"
#include "society/chat_screen.h"
#include "society/conversation.h"
#include "society/quest_commands.h"
#include "society/quest_records.h"
#include "society/rituals.h"
#include "society/talk_markup.h"
#include "society/talk_topics.h"
#include "society/villages.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"

namespace {

// Carries a quest from issue to reward. The talk side works on the one record in quest_talk_buffer
// and on the person in talk.talk_target, while NewQuestsAllowed and expire_quests work on the
// stored records through scan_quest_files. A gift enters at give_item_command, which first tries
// deliver_quest_item and goes on to plain_gift only when that returns 0. Changes made through
// quest() stay in the buffer until write_quest_record is called, which here only the part
// deliveries do. The reward step pays an item, a lesson or a credit with a village.
constexpr int MOST_OPEN = 3, MOST_OFFERED = 3, QUEST_INTERVAL_DAYS = 14;
// Village credit is counted in eighths of a squirrel hide, so a reward of 3 hides adds 24.
constexpr int CREDIT_EIGHTHS = 8;
constexpr int MOST_MEANS = 255, MOST_VARIANT = 5;
// Slack for the rounding of summed float weights, so a delivery short by a hair still counts as
// complete.
constexpr double WEIGHT_TOLERANCE = 0.001;
constexpr uint8_t SKILL_ADVISED = 0x01;
// When this bit is set in ownflag, plain_gift no longer refuses goods that belong to the person's
// own village.
constexpr uint8_t OWN_FREE_AGAIN_BIT = 0x10;
constexpr int HELP_MOST = 255;
constexpr int32_t HIRELING = 0x02;  // escort_value: taken into service for pay
constexpr int LENT_TAG = 4;         // a carried slot's tag: on loan from the player

// A reference, not a copy: what is set through it changes the talk's record at once.
QuestRecord& quest() { return quest_talk_buffer; }

int quest_person() { return talk.talk_target; }

// The items pass from the player's slot to the person.
void hand_to_person(int slot, int count) {
    // The id is read before the take, since the slot may be empty afterwards.
    const int id = Plr.plr_inv_id[slot];
    const int taken = plr_take_from_slot_in_place(slot, count);
    const int p = quest_person();
    // Goods the person cannot take are laid on the map at his place, because they have already
    // left the player's slot.
    if (taken > 0 && (!cre_slot_valid(p) || !cre_add_item(p, id, taken)))
        put_object_on_map(1, creature_x(p), creature_y(p), id, taken);
    // Compacting may move the slots, so callers must not use their slot number again after this
    // call.
    plr_compact_inventory();
}

// A gift the giver's village would judge: the gift counter's rise by value.
int help_rise(double value) {
    // Worked values: 16 gives 0, 17 gives 1, 200 gives 2, 400 gives 5 (2 + 3) and 800 gives 6 (2 +
    // 4).
    if (value <= 16) return 0;
    int rise = 1;
    if (value >= 200) ++rise;
    if (value >= 800) rise += 4;
    else if (value >= 400) rise += 3;
    return rise;
}

// A plain gift (no quest delivery).
void plain_gift(int slot, int count) {
    const int p = quest_person();
    const int id = Plr.plr_inv_id[slot];
    ObjectRecord r;
    obj_record(id, r);
    const bool villager = talks_for_a_village(p) != 0;
    // A villager refuses goods owned by his own village. The test comes before anything moves, so
    // the player keeps them.
    if (villager && r.ownerID != 0 && r.ownerID == Cre[p].lauma && !(r.ownflag & OWN_FREE_AGAIN_BIT)) {
        npc_say("I believe that is originally ours. Why don't you rather return it to its place.");
        return;
    }
    if (!accept_offered_item(id, count, ACCEPT_SKIP_WANTS)) {
        npc_say("That's something I do not want to hold.");
        return;
    }
    // The value of one piece times the count, worked out while the record is still at hand, before
    // the goods change owner.
    const double value = double(obj_value(r)) * count;
    CreatureRecord& c = Cre[p];
    const bool hireling = (c.escort_value & HIRELING) != 0;
    const bool companion = cre_is_companion(p) != 0;
    if (hireling || companion) {
        // What a companion or a hireling is given it holds on loan.
        ObjectRecord lent = r;
        lent.ownflag |= OWN_NOT_VILLAGE_GOODS;
        // A record of its own: the loan mark alone would stack it back
        // onto the player's kind.
        const int lent_id = obj_store_new(lent);
        // The person receives the tagged copy first and the player's slot is cut only after that
        // worked, so a refusal costs the player nothing. LENT_TAG is what offer_loan_options later
        // looks for.
        if (lent_id <= 0 || !cre_add_item_tagged(p, lent_id, count, LENT_TAG)) {
            npc_say("I'm sorry but I can't take that. It's too much for me to carry.");
            return;
        }
        plr_take_from_slot_in_place(slot, count);
        plr_compact_inventory();
    } else {
        hand_to_person(slot, count);
    }
    cre_compute_load(-1);
    // The hireling is tested first: for him a gift leads back to the terms of service and not to
    // any of the pay or thanks branches below.
    if (hireling) {
        offer_loan_options();
    } else if ((c.life_bits & LIFE_AWAITS_PAY) && !companion) {
        npc_say("Mmm. Okay.");
        // The check comes after the goods were handed over, so that it can take them into account.
        // When the person is content both the debt flag and the shortfall are cleared, else the
        // new shortfall is kept.
        const PayCheck pay = companion_pay_check(p);
        if (pay.content) {
            npc_say("We are even now. Better late than never.");
            c.life_bits &= ~LIFE_AWAITS_PAY;
            c.wage_shortfall = 0.0f;
        } else {
            npc_say("We are still not even.");
            c.wage_shortfall = pay.shortfall;
        }
    } else if (villager) {
        const int rise = help_rise(value);
        npc_say(chat_line(rise > 0 ? "DELIVER_HELP" : "DELIVER_GENERAL"));
        // The sum is made as an int and capped before it goes back into the byte: 254 + 6 is kept
        // as 255 and does not wrap to 4. The change goes to the talk's copy of the village.
        if (talk.talk_village_id >= 1)
            talk.talk_village.help = uint8_t(std::min(HELP_MOST, int(talk.talk_village.help) + rise));
    } else if (companion) {
        npc_say(chat_line("DELIVER_COMP"));
        // While the person is still a companion the debt flag stays set whatever the answer; only
        // the shortfall is brought up to date.
        if (c.life_bits & LIFE_AWAITS_PAY) {
            const PayCheck pay = companion_pay_check(p);
            if (pay.content) {
                npc_say("I'm happy to leave with my current equipment. If you let me keep it now my services are paid for.");
            } else {
                npc_say("I'm not happy to leave with my current equipment. I expect you to hand out some decent goods to "
                        "pay for my services. Let's settle this today.");
            }
            c.wage_shortfall = pay.shortfall;
        }
    } else {
        npc_say(chat_line("DELIVER_GENERAL"));
    }
}

}  // namespace

// ------------------------------------------------------------ issuing

int NewQuestsAllowed() {
    char line[160];
    // The scan returns the number of matching quests, so 2 open ones pass and 3 refuse. It also
    // refills quest_scan_ids, so a caller must not count on an earlier list afterwards.
    if (scan_quest_files("[uncompleted]") >= MOST_OPEN) {
        quest_debug("NO NewQuestsAllowed -- max open qsts exist");
        return 0;
    }
    if (scan_quest_files("[new]") >= MOST_OFFERED) {
        quest_debug("NO NewQuestsAllowed -- max generated qsts exist");
        return 0;
    }
    if (Plr.days_played == 0) {
        format_text(line, sizeof line, "NO NewQuestsAllowed - not played enough, days played %u", unsigned(Plr.days_played));
        quest_debug(line);
        return 0;
    }
    // A last_quest_day of 0 means that none has been issued yet. With the last one on day 20, day
    // 33 is refused (13 days) and day 34 is allowed.
    if (Plr.last_quest_day != 0 && Plr.days_played - Plr.last_quest_day < QUEST_INTERVAL_DAYS) {
        format_text(line, sizeof line, "NO NewQuestsAllowed - day interval - last quest: %u now %u",
                    unsigned(Plr.last_quest_day), unsigned(Plr.days_played));
        quest_debug(line);
        return 0;
    }
    return 1;
}

// Stamps the quest in the talk buffer as accepted, once: a second call, or a buffer without a
// quest id, changes nothing. The record is not written to its file here.
void accept_quest() {
    QuestRecord& q = quest();
    if (q.accepted || q.id <= 0) return;
    q.accept_day = Plr.day;
    q.accept_month = Plr.month;
    q.accept_winters = uint8_t(std::clamp<int>(Plr.winters, 0, 255));
    // The calendar date is for showing; this count of days is the one expire_quests reckons with.
    q.accept_days_played = Plr.days_played;
    q.accepted = 1;
    talk.quest_joined = 1;
    const int p = quest_person();
    // The giver keeps the same last day as the quest: a limit of 30 accepted on day 40 gives 70,
    // and a quest without a limit gives 0.
    if (cre_slot_valid(p)) Cre[p].expiry_day = q.time_limit ? q.time_limit + Plr.days_played : 0;
}

// ------------------------------------------------------------ expiry

void expire_quests() {
    static QuestRecord record;
    scan_quest_files("[uncompleted]");
    // A copy of the ids, because quest_scan_ids is shared and the next scan overwrites it.
    const std::vector<int32_t> open = quest_scan_ids;
    for (int32_t id : open) {
        if (!read_quest_record(id, record)) continue;
        // A time limit of 0 is no limit.
        if (record.accept_day == 0 || record.completed_day != 0 || record.time_limit == 0) continue;
        // The last day still counts: accepted on day 40 with a limit of 30, the quest is open
        // through day 70 and closed on day 71.
        if (record.accept_days_played + record.time_limit >= Plr.days_played) continue;
        char text[200];
        format_text(text, sizeof text, "!%.64s quest has expired and is removed from the quest journal.", record.title);
        show_message(text);
        if (!skip_message_pauses) pause_prompt();
        close_quest(id);
    }
    scan_quest_files("[new]");
    const std::vector<int32_t> offered = quest_scan_ids;
    for (int32_t id : offered) {
        if (!read_quest_record(id, record)) continue;
        // An offer period of 0 never runs out, and a quest accepted in the meantime is left to the
        // time limit above.
        if (record.accepted || record.completed_day != 0 || record.offer_period == 0) continue;
        if (record.offer_period + record.created_days_played >= Plr.days_played) continue;
        close_quest(id);
    }
}

// ------------------------------------------------------------ deliveries

int item_fits_quest(int object_id) {
    // Every want that is set must be met, while a want of zero or an empty name asks for nothing.
    // In debug mode anything fits, even before the id is checked.
    if (quest_debug_on) return 1;
    if (!obj_id_is_valid(object_id)) return 0;
    const QuestRecord& q = quest();
    ObjectRecord r;
    obj_record(object_id, r);
    if (q.wanted_grade != 0) {
        int grade = r.quality & OBJ_GRADE_MASK;
        // An item with no grade of its own counts as grade 3, so it meets a wanted grade of 3 but
        // not of 4.
        if (grade == 0) grade = 3;
        if (grade < q.wanted_grade) return 0;
    }
    if (q.wanted_item[0] != 0) {
        char wanted[sizeof q.wanted_item + 1];
        copy_text(wanted, sizeof wanted, q.wanted_item);
        // A wanted text with a bracket is a tag for a group of things; any other text is a name
        // pattern with wildcards.
        if (std::strchr(wanted, '[')) {
            if (std::strstr(wanted, "[bird]")) {
                // A carried carcass names its dead creature in its kind.
                if (r.item_class != ITEM_CARCASS) return 0;
                CreatureRecord dead;
                get_creature_record(uint32_t(r.kind), 52, dead);
                if (dead.cre_class != CRE_CLASS_BIRD) return 0;
            }
        } else {
            // The thing is what it is, whether or not the player knows it
            // by that name (a herb he has not learnt shows its looks).
            char own[sizeof r.name + 1];
            // The stored name may fill its whole field without an end mark, hence the buffer one
            // byte longer.
            copy_field(own, sizeof own, r.name, sizeof r.name);
            if (!match_wildcards(wanted, obj_name(object_id, 1, 0)) && !match_wildcards(wanted, own)) return 0;
        }
    }
    // The mark ties a quest to goods made for it: the old man's punt carries the same number in
    // its extra_value.
    if (q.wanted_mark != 0 && r.extra_value != q.wanted_mark) return 0;
    if (q.wanted_object != 0 && object_id != q.wanted_object) return 0;
    return 1;
}

// Tries the goods as a delivery for the quest in the buffer. The cases that return 0 leave before
// anything moves, so the caller can still treat the goods as a plain gift; 2 tells it that the
// matter is settled.
int deliver_quest_item(int slot, int count) {
    const int p = quest_person();
    const QuestRecord& held = quest();
    if (!npc_has_open_quest(p) || held.id != Cre[p].quest_id) return 0;
    if (!(held.accepted || held.fetch) || held.completed_day != 0 || held.objective_mode != FETCH_AND_DELIVER) return 0;
    if (slot < 0 || slot >= PLR_INV_SLOTS || count <= 0) return 0;
    QuestRecord& q = quest();
    const int id = Plr.plr_inv_id[slot];
    if (!item_fits_quest(id)) {
        npc_say("Umm, that is not what I want right now.");
        return 2;
    }
    ObjectRecord r;
    obj_record(id, r);
    // With 10 wanted and 4 delivered, 6 are missing: giving 5 is taken as a part and raises the
    // total to 9, giving 6 falls through to completion.
    if (q.wanted_weight > 0) {
        const double given = double(r.weight) * count;
        const double missing = double(q.wanted_weight) - double(q.delivered_weight);
        if (given < missing - WEIGHT_TOLERANCE) {
            hand_to_person(slot, count);
            q.delivered_weight = float(double(q.delivered_weight) + given);
            write_quest_record(q);
            npc_say("Good! But this is not all I want.");
            return 2;
        }
    }
    // With 5 wanted and 2 delivered, giving 2 makes 4 and asks for 1 more, while giving 3 reaches
    // 5 and completes. A wanted count of 0 or 1 skips this step.
    if (q.wanted_count > 1 && count + q.delivered_count < q.wanted_count) {
        q.delivered_count = uint8_t(q.delivered_count + count);
        hand_to_person(slot, count);
        char text[120];
        format_text(text, sizeof text, "Good! And then %d more and it's all done...", q.wanted_count - q.delivered_count);
        npc_say(text);
        write_quest_record(q);
        return 2;
    }
    // The last batch goes over whole, surplus included, and the delivered totals are not raised
    // for it.
    hand_to_person(slot, count);
    return 1;
}

void give_item_command() {
    const int slot = select_item("What do you want to give?", "give", SEL_ASK_AMOUNT, 0, 0);
    if (slot < 0 || slot >= PLR_INV_SLOTS || select_item_count <= 0 || Plr.plr_inv_id[slot] == 0) {
        draw_chat_screen();
        return;
    }
    // The amount asked for is cut to what the slot holds.
    const int count = std::min(select_item_count, int(Plr.plr_inv_count[slot]));
    // The name is made before the delivery, which may empty or move the slot.
    const std::string name = obj_name_with_unit(Plr.plr_inv_id[slot], count, NAME_WITH_COUNT);
    char words[300];
    format_text(words, sizeof words, count == 1 ? "I want you to have this %s." : "Here, take these %s.", name.c_str());
    draw_chat_screen();
    player_say(words);
    const int p = quest_person();
    if (cre_slot_valid(p)) Cre[p].dress_bits |= DRESS_MARK;
    switch (deliver_quest_item(slot, count)) {
    case 1:
        cre_compute_load(-1);
        // Runs the talk's completion part, after the goods have changed hands.
        quest_talk("QUEST COMPLETED");
        if (talk.chat_mode == CHAT_DELIVER) talk.chat_mode = CHAT_GREET;
        return;
    case 2: cre_compute_load(-1); return;
    default: break;
    }
    plain_gift(slot, count);
}

void offer_deliver_option() { chat_option_add("I have something for you...", "[DELIVER]"); }

int offer_loan_options() {
    const int p = quest_person();
    // A nonzero answer leaves the shown options as they are and is passed on as 1. Otherwise the
    // list is rebuilt from nothing.
    if (recruit_ready(cre_slot_valid(p) ? Cre[p].service_days : 0)) return 1;
    chat_options_clear();
    bool lent = false;
    if (cre_slot_valid(p))
        for (int s = 0; s < 20; ++s) lent = lent || (Cre[p].inv_id[s] != 0 && (Cre[p].inv_state[s] & LENT_TAG));
    if (lent) {
        chat_option_add("So take this...", "[DELIVER]");
        chat_option_add("Nah, I've changed my mind. Now give my items back.", "[RETURN LOANED]");
    } else {
        chat_option_add("I will give you what need. Here...", "[DELIVER]");
        chat_option_add("Forget about it. I've changed my mind.", "[RECRUIT CLEAR]");
    }
    return 0;
}

// ------------------------------------------------------------ rewards

int teach_skill_reward(const char* skill) {
    npc_say("My teachings alone are not enough, but you also need to practice them on your own.");
    std::string lower = skill ? skill : "";
    // The cast keeps letters above 127 from turning negative on their way to the Latin-1 lowering.
    for (char& c : lower) c = char(latin1_lower((unsigned char)c));
    char advice[400];
    format_text(advice, sizeof advice, "You will notice the value of my advices the next time your %s skills are truly needed.",
                lower.c_str());
    npc_say(advice);
    char action[200];
    format_text(action, sizeof action, "teaches you his knowledge of %s.", lower.c_str());
    emote_box(1, action);
    // Looked up by the spelling passed in, not the lowered one. What is taught is a mark on the
    // skill; its level is not raised here.
    const int index = skill ? find_skill_exact(Plr, skill) : -1;
    if (index >= 0) Plr.skill_taught[index] |= SKILL_ADVISED;
    return index;
}

bool credit_reward_to_village(int32_t quest_village, int hides) {
    const float eighths = float(CREDIT_EIGHTHS * hides);
    // Into the talk's copy of the village, written at once: the copy the
    // talk writes at its end holds it too.
    if (talk.talk_village_id >= 1) {
        talk.talk_village.credit += eighths;
        talk.talk_village.whole_reward += eighths;
        save_talk_village();
        return true;
    }
    // Some types keep another group's id there (the robbers' band): only
    // a village owes goods.
    if (!is_village_id(quest_village)) return false;
    if (quest_village == cur_village_id) {
        // The current record is the freshest copy: credited there and
        // written at once, so a load of the village in between sees it.
        CurVillage.credit += eighths;
        CurVillage.whole_reward += eighths;
        return save_village(quest_village, CurVillage);
    }
    // A village that is neither in the talk nor current is read, credited and written back in one
    // go.
    VillageRecord rec = load_village(quest_village);
    rec.credit += eighths;
    rec.whole_reward += eighths;
    return save_village(quest_village, rec);
}

void claim_quest_reward() {
    QuestRecord& q = quest();
    // The item does not depend on reward_kind, so a quest can give one along with a lesson or a
    // credit. A count of 0 stands for one piece.
    if (q.reward_item != 0 && obj_id_is_valid(q.reward_item)) {
        const int count = q.reward_count ? q.reward_count : 1;
        plr_give_item(q.reward_item, count);
        char action[200];
        format_text(action, sizeof action, "gives you %s.", obj_name_with_unit(q.reward_item, count, NAME_WITH_COUNT));
        emote_box(1, action);
    }
    if (q.reward_kind == 1) teach_skill_reward(q.reward_skill);
    // A credit is owed by a village: the giver's, or for a giver of no
    // village the one the quest concerns. Without either nobody owes it,
    // and nothing is promised.
    if (q.reward_kind == 2 && credit_reward_to_village(q.village, q.reward_count)) {
        const int hides = q.reward_count;
        char text[200];
        format_text(text, sizeof text, "Thus, %d squirrel hides worth of our goods will be handed out to you for free.", hides);
        npc_say(text);
        npc_say("Claim your reward whenever you please, all at once or in parts. Just come trade after picking up your "
                "selections and we'll reward those goods to you.");
        format_text(text, sizeof text, "You are rewarded with %d squirrel hides worth of goods of your choice.", hides);
        emote_box(0, text);
    }
}

// Reads a ritual part from a line's tags in either of two forms: "[magicmeans:135] [magicvar:0]"
// or the short "[tk:111.0]". The short one is looked at only when the first gives no means.
void apply_magic_tags(const char* tags) {
    if (!tags) return;
    char value[60];
    long means = 0, variant = 0;
    if (tag_value_of(tags, "[magicmeans", value, sizeof value, "0")) means = std::strtol(value, nullptr, 10);
    if (tag_value_of(tags, "[magicvar", value, sizeof value, "0")) variant = std::strtol(value, nullptr, 10);
    if (means == 0) {
        if (!tag_value_of(tags, "[tk", value, sizeof value, "")) return;
        const char* dot = std::strchr(value, '.');
        if (!dot) {
            char line[160];
            format_text(line, sizeof line, "magic tag without a means and a variant: %.100s", tags);
            log_quests(line);
            return;
        }
        // strtol stops at the dot, so "111.0" gives means 111, and the text after the dot gives
        // variant 0.
        means = std::strtol(value, nullptr, 10);
        variant = std::strtol(dot + 1, nullptr, 10);
    }
    if (means < 0 || means > MOST_MEANS || variant < 0 || variant > MOST_VARIANT) {
        char line[160];
        format_text(line, sizeof line, "magic tag out of range (means %ld, variant %ld): %.100s", means, variant, tags);
        log_quests(line);
        return;
    }
    // Learned as any ritual part is: an awaiting course counts it.
    plr_learn_ritual_part(int(means), int(variant));
}
