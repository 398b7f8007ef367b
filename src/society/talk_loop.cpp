// One pass of a conversation, its topic lists, the greeting, the bargain
// panel and the response tags.
#include "society/talk_loop.h"

#include <cstdarg>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/text_ring.h"
#include "body/body_condition.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_names.h"
#include "creatures/creature_record.h"
#include "creatures/creature_traits.h"
#include "creatures/task_queue.h"
#include "creatures/village_reactions.h"
#include "game/player.h"
#include "game/player_words.h"
#include "maps/map_change.h"
#include "objects/object_names.h"
#include "objects/object_store.h"
#include "objects/object_values.h"
#include "society/barter.h"
#include "society/chat_screen.h"
#include "society/conversation.h"
#include "society/craft_orders.h"
#include "society/deals.h"
#include "society/quest_records.h"
#include "society/society_services.h"
#include "society/standing.h"
#include "society/standing_talk.h"
#include "society/talk_markup.h"
#include "society/talk_topics.h"
#include "society/village_debts.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/catalogue.h"
#include "ui/font.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "ui/message_line.h"

namespace {

// Runs a talk with one person from greeting to farewell. conversation_loop loads the person's
// quest and village into shared buffers, lets list_topics open the talk, then repeats a pass:
// pass_options adds the bargaining choices, choose_line waits for a pick, and dispatch_response
// acts on the tag of that pick. The steps share the talk record, whose chat_mode says what the
// talk is about and whose trade_state is 0 with no subject chosen, 1 while offers are taken and 2
// when a deal awaits confirmation. Handlers steer the next pass by changing these fields and the
// option list, and stop the loop with end_now or exit_talk.
constexpr uint32_t CRE_QUEST_DROPS_UNACCEPTED = 0x01;
// An absence of 5 to 30 days gets the first remark and 31 days or more the second; fewer than 5
// get none.
constexpr int LONG_TIME_DAYS = 5, LONGER_TIME_DAYS = 30;
constexpr int PANEL_X = 515, PANEL_Y = 40, PANEL_W = 265, PANEL_H = 270;
// The longest item line in the panel, counting the two dots that mark a cut.
constexpr int PANEL_ITEM_CHARS = 28;
constexpr int FIRE_TURNS = 150;
const SDL_Rect OPTIONS_AREA = {10, 430, 790, 165};

int talk_person() { return talk.talk_target; }

// The panel's words (draw_bargain_panel).
void draw_bargain_words();

// These modes draw the panel's words. pass_options tests the same four when it clears the options.
bool in_bargain_mode(int mode) {
    return mode == CHAT_TRADE || mode == CHAT_BUY_ANIMAL || mode == CHAT_DEBT || mode == CHAT_HIRING;
}

// The attribute lets the compiler check the arguments from the second on against the format, as it
// does for printf.
__attribute__((format(printf, 1, 2))) void say_with(const char* format, ...) {
    char text[400];
    va_list args;
    va_start(args, format);
    vformat_text(text, sizeof text, format, args);
    va_end(args);
    npc_say(text);
}

// The quest of the person into the talk buffer as a talk opens: true when
// the person still holds it afterwards.
bool prepare_quest(int p) {
    // Cleared before the early returns, so that a person without a quest doesn't show the quest of
    // the last talk; list_topics relies on the id being 0 then.
    std::memset(&quest_talk_buffer, 0, sizeof quest_talk_buffer);
    if (!cre_slot_valid(p)) return false;
    CreatureRecord& c = Cre[p];
    const int32_t id = c.quest_id;
    if (id <= 0) return false;
    // A quest whose record can't be read is taken from the person, and the buffer is cleared again
    // in case the read filled part of it.
    if (!read_quest_record(id, quest_talk_buffer)) {
        drop_npc_quest(p, id);
        std::memset(&quest_talk_buffer, 0, sizeof quest_talk_buffer);
        return false;
    }
    // The completion day is copied to the person once; a quest_done already set is left as it is.
    if (quest_talk_buffer.completed_day != 0 && c.quest_done == 0) c.quest_done = quest_talk_buffer.completed_day;
    update_quest_objectives(quest_talk_buffer);
    // A person with this flag gives up a quest the player hasn't accepted as soon as they can move
    // freely. With a locomotion disability of 1 or more the offer stays.
    if (!quest_talk_buffer.accepted && (c.cre_flags & CRE_QUEST_DROPS_UNACCEPTED) &&
        cre_locomotion_disability(p) < 1) {
        drop_npc_quest(p, id);
        std::memset(&quest_talk_buffer, 0, sizeof quest_talk_buffer);
        return false;
    }
    return true;
}

// Fills talk.talk_village and talk_standing together, so that the standing belongs to the loaded
// record. The debts are refreshed before the reputation is worked out from the same record.
void prepare_village(int p) {
    if (talks_for_a_village(p)) {
        load_talk_village(Cre[p].lauma);
        refresh_village_debts(talk.talk_village);
        talk_standing = village_reputation(talk.talk_village);
    } else {
        // A person who speaks for no village still gets a record and a standing, so that later
        // code can read both without asking who is talking.
        load_talk_village(NO_VILLAGE);
        talk_standing = neutral_standing(p);
    }
}

// The animals for sale as a topic of chat mode 3.
void animal_sale_topic() {
    draw_bargain_panel();
    const int listed = sale_animal_count();
    // With nothing to sell the chat mode stays as it is, so this answer is given again on the next
    // pass unless the player leaves.
    if (listed <= 0) {
        reset_npc_talk_box();
        npc_say(animals_kept_for_themselves() ? "Sorry, but the animals we have are kept for ourselves."
                                              : "We don't have animals to sell here.");
        chat_option_add("Ok, no problem.", "[GOODBYE]");
        return;
    }
    // trade_refusal has already spoken when it returns 0. Going back to the greeting mode keeps
    // the next pass from opening the sale again.
    if (!trade_refusal()) {
        talk.chat_mode = CHAT_GREET;
        return;
    }
    reset_npc_talk_box();
    npc_say("What kind of animals you need? ");
    std::vector<std::string> names;
    for (int i = 0; i < listed; ++i) {
        char tag[20];
        // The tag carries the place in the sale list, which choose_sale_animal reads back: the
        // third animal gets "#2".
        format_text(tag, sizeof tag, "#%d", i);
        chat_option_add(sale_animal_name(i), tag);
        names.push_back(sale_animal_name(i));
    }
    say_with("We might have %s for sale, if you are interested.", join_names(names, 1000).c_str());
}

// Adds the choices for paying a debt. A standing trade ban ends the talk here, before an offer can
// be made.
void debt_options() {
    const VillageRecord& v = talk.talk_village;
    if (v.trade_ban != 0) {
        npc_say("NOT FOR SALE!");
        talk.end_now = 1;
        talk.exit_talk = 1;
        return;
    }
    // In state 2 pass_options has already put up the choices to confirm or think again, so nothing
    // is added to them.
    if (talk.trade_state != 1) return;
    draw_bargain_panel();
    chat_option_add("Offer items for payment", "[DEBT ITEMPICK]");
    chat_option_add("\"What of my items you'd prefer in this trade?\"", "[TRADE SUGGESTION]");
    chat_option_add("\"Remind me about what I owe you?\"", "[DEBT SUMMARY]");
    // Above 1 the ordinary goodbye is barred, and the player must pay, give the goods back or
    // refuse outright.
    if (v.perinta > 1) {
        talk.no_goodbye = 1;
        chat_option_add("\"I am not able to pay. Take what is yours.\"", "[CANT PAY DEBT]");
        chat_option_add("\"I will never pay you!\"", "[I WONT PAY]");
    }
    // The first slot tells whether anything has been offered; without an offer there is nothing to
    // start over.
    if (talk.offer_id[0] != 0) chat_option_add("Start the trade again from the start", "[TRADECLEAR]");
}

// The options of the pass before the menu (steps 2 to 8).
void pass_options() {
    const int mode = talk.chat_mode;
    // In these modes the options are built anew on each pass and would pile up without the
    // clearing. Other modes keep the options that list_topics or a response handler left for them.
    if (mode == CHAT_TRADE || mode == CHAT_BUY_ANIMAL || mode == CHAT_DEBT || mode == CHAT_HIRING)
        chat_options_clear();
    if (mode == CHAT_DELIVER && talk.trade_state == 0) chat_option_add("\"I have something for you...\"", "[DELIVER]");
    if (mode == CHAT_BUY_ANIMAL && talk.trade_state == 0) animal_sale_topic();
    // Reads talk.chat_mode again and not the saved mode, because animal_sale_topic may just have
    // changed it to the greeting.
    if (talk.chat_mode == CHAT_TRADE && talk.trade_state == 0) personal_trade_opening();
    // An accepted offer replaces the other choices with two: confirm it or take it back.
    if (talk.trade_state == 2) {
        chat_options_clear();
        draw_bargain_panel();
        chat_option_add("\"Ok. It's a deal.\"", "[TRADECOMPLETE]");
        chat_option_add("\"Let me think again...\"", "[TRADECLEAR]");
    } else if (talk.trade_state == 1 &&
               (talk.chat_mode == CHAT_TRADE || talk.chat_mode == CHAT_BUY_ANIMAL || talk.chat_mode == CHAT_HIRING)) {
        draw_bargain_panel();
        chat_option_add("Offer an item", "[ITEMPICK]");
        chat_option_add("\"What of my items you'd prefer in this trade?\"", "[TRADE SUGGESTION]");
        if (talk.offer_id[0] != 0) chat_option_add("Start the trade again from the start", "[TRADECLEAR]");
        chat_option_add("\"This doesn't please me. It's no deal.\"", "[NODEAL]");
    }
    if (talk.chat_mode == CHAT_DEBT) debt_options();
}

// What the player picked: an option's index, MENU_GOODBYE or MENU_BACK.
constexpr int MENU_GOODBYE = -1, MENU_BACK = -2;

// Shows the options and waits until one is picked, a way out is taken or the window closes. The
// list is rebuilt on each turn of the loop.
int choose_line() {
    SDL_Rect area = OPTIONS_AREA;
    // Without a canvas nothing is drawn, saved or restored, but the list is still filled and
    // LIST_Go still asked.
    if (canvas) save_screen_under("chatopt", &area);
    int picked = MENU_GOODBYE;
    for (;;) {
        list_init(-1, "Choose a line / reaction:", area.x, area.y, area.w, area.h, 6);
        list_header.text_colour = int32_t(map_rgb(252, 252, 84));
        bool offered = false;
        for (const ChatOption& o : ChatOptions)
            if (o.tag[0] != 0 && o.text[0] != 0) {
                list_add_entry(o.hotkey, o.text);
                offered = true;
            }
        if (ChatOptions[0].text[0] != 0) list_add_entry(-1, "");
        // A line that bars the way out but offers nothing (a quest's
        // completing line without replies) must not hold the player.
        if (!talk.no_goodbye || !offered) {
            list_add_entry(KEY_ESC, "ESC.\"Goodbye\"");
            list_add_entry(-1, "");
            list_add_entry('0', "0.Back to chat mode selection");
        }
        if (canvas) list_draw();
        const int row = LIST_Go();
        // Blank spacer rows carry the code -1, so picking one, or no row, falls through to the
        // window check and the list is shown again.
        if (row >= 0 && row < list_header.count && list_items[row].code > 0) {
            const int key = list_items[row].code;
            if (key == KEY_ESC) picked = MENU_GOODBYE;
            else if (key == '0') picked = MENU_BACK;
            else {
                // A marker apart from the option indexes and the two menu results; if no option
                // has the pressed key, the list is shown again.
                picked = -100;
                for (int i = 0; i < CHAT_OPTION_COUNT; ++i)
                    if (ChatOptions[i].hotkey == key && ChatOptions[i].text[0] != 0) picked = i;
                if (picked == -100) continue;
            }
            break;
        }
        // A closed window (or a spent key script) leaves the talk.
        if (window_close_requested()) {
            talk.exit_talk = 1;
            picked = MENU_GOODBYE;
            break;
        }
    }
    if (canvas) {
        restore_screen_under("chatopt");
        free_screen_under("chatopt");
    }
    // The old words are wiped after the choice, so that the player's line and the answer to it
    // start in empty boxes.
    reset_npc_talk_box();
    reset_player_talk_box();
    return picked;
}

// The words of an option after its hot key ("1." and the like).
const char* option_words(const ChatOption& o) {
    // Cuts at the first dot: 1."Who are you?" gives "Who are you?" with its quotes, which
    // conversation_loop takes as the sign of spoken words. A text without a dot is returned whole.
    const char* dot = std::strchr(o.text, '.');
    return dot ? dot + 1 : o.text;
}

// Animal choice "#n".
void choose_sale_animal(const char* tag) {
    const int index = std::atoi(tag + 1);
    // The sale list may be shorter than when the option was made, so the index is checked before
    // it is used; a bad one is logged and the bargain stays unchanged.
    if (index < 0 || index >= sale_animal_count()) {
        char line[120];
        format_text(line, sizeof line, "animal choice %.40s names no listed animal", tag);
        debug_log("!quests", line);
        return;
    }
    // The index, price and name are set together with state 1, which makes the next pass offer the
    // bargaining choices for this animal.
    talk.trade_subject = index;
    talk.asking_value = sale_animal_price(index);
    copy_text(talk.trade_subject_text, sale_animal_name(index));
    talk.trade_state = 1;
    say_with("You want that %s? Very well. Now make a trade and we'll see about that.", talk.trade_subject_text);
}

// Takes the offers back and either reopens the bargain in state 1 or, when a reward already pays
// for everything, ends it in state 0. dispatch_response reads the state afterwards to tell the two
// apart.
void trade_clear() {
    return_offer_pile();
    talk.trade_state = 1;
    const VillageRecord& v = talk.talk_village;
    // Only a reward that covers the whole debt lets the player keep the goods.
    if (talk.chat_mode == CHAT_DEBT && reward_credit_covers(talk_debt_value()) == 1) {
        talk.trade_state = 0;
        npc_say("Of course. In case you don't want those goods then bring them back where you got them.");
        draw_bargain_panel();
        end_bargain();
        return;
    }
    if (talk.chat_mode == CHAT_TRADE) {
        // The village's credit pays for the goods in full: with a credit of 80 and an asking value
        // of 66 there is nothing left to bargain for.
        if (v.credit > 0 && v.credit >= talk.asking_value) {
            talk.trade_state = 0;
            npc_say("Of course if you want something else instead.");
            draw_bargain_panel();
            end_bargain();
            return;
        }
        // What a reward covers is told only where one is owed: a talk with
        // none would tell the player of a reward he never had.
        if (v.credit > 0) reward_covers_subject();
    }
    npc_say("Well, give me another offer then if you want it...");
}

void trade_proceed() {
    const int p = talk_person();
    const int slot = talk.trade_subject;
    // The subject is a slot of the person's inventory, which may have been emptied since it was
    // chosen. A slot out of range or without goods is logged and no bargain is opened.
    if (!cre_slot_valid(p) || slot < 0 || slot >= TRADEABLE_SLOTS || Cre[p].inv_id[slot] == 0 ||
        Cre[p].inv_count[slot] == 0) {
        char line[120];
        format_text(line, sizeof line, "trade subject slot %d holds nothing", slot);
        debug_log("!quests", line);
        return;
    }
    talk.trade_state = 1;
    ObjectRecord r;
    obj_record(Cre[p].inv_id[slot], r);
    // The person asks a tenth above the value for the whole stack: three pieces worth 20 each come
    // to 20 * 1.1 * 3 = 66.
    talk.asking_value = float(double(obj_value(r)) * 1.1 * Cre[p].inv_count[slot]);
    copy_text(talk.trade_subject_text, obj_name_with_unit(Cre[p].inv_id[slot], Cre[p].inv_count[slot], NAME_WITH_COUNT));
    npc_say("Okay, what you can offer me in this trade?");
}

// The task in hand is removed before the fire is asked for, and it isn't put back when the answer
// is a refusal. The talk ends only if the person sets off to do it.
void fire_command() {
    const int p = talk_person();
    if (!cre_slot_valid(p)) return;
    pop_task(p, -1);
    const int answer = push_task(p, TASK_MAKE_FIRE, FIRE_TURNS);
    if (answer == TASK_FIRE_BURNS) {
        npc_say("But we do have a perfectly good fire already burning. I wouldn't want to set up another one.");
    } else if (answer == TASK_REFUSED) {
        npc_say("I'm afraid I'm unable to set and light a proper fire here.");
    } else {
        npc_say("Ok, I'll go light a fire.");
        emote_box(0, "");
        talk.end_now = 1;
    }
}

void steal() {
    // The theft is marked on the stored village, so the talk's copy is saved before and loaded
    // after. Without the load, the save that closes the talk would write the mark away.
    save_talk_village();
    npc_say("You foolish thief!!");
    village_mark_theft(talk.talk_village_id);
    load_talk_village(talk.talk_village_id);
    emote_box(1, "shuts up.");
    talk.end_now = 1;
}

void go_away() {
    const int p = talk_person();
    if (!cre_slot_valid(p)) return;
    // The person leaves only when the player has a shelter near by; otherwise the demand is turned
    // down and the talk goes on.
    if (shelter_near_player()) {
        pop_task(p, -1);
        Cre[p].map_flags |= MAP_LEAVING;
        npc_say("Huh. I didn't mean no harm, but I'll be gone soon.");
        emote_box(1, "turns around and leaves.");
        talk.end_now = 1;
    } else {
        npc_say("I won't go nowhere. This place doesn't belong to you.");
    }
}

// Writes one value to the results of all the objectives in the buffered quest; the two CONDFLAG
// tags call it with 1 and 2.
void set_condition_flags(uint8_t value) {
    for (uint8_t& r : quest_talk_buffer.objective_result) r = value;
}

}  // namespace

// ------------------------------------------------------------ greeting

const char* greeting_line(int creature) {
    // Hours 5 to 9 are morning and 22 to 4 night, so 21 still gets the plain greeting. Companions
    // get the plain one at any hour.
    if (!cre_is_companion(creature)) {
        if (Plr.hour >= 5 && Plr.hour <= 9) return "GREET_MORNING";
        if (Plr.hour > 21 || Plr.hour < 5) return "GREET_NIGHT";
    }
    return "GREET";
}

const char* long_time_line(int creature, int days) {
    if (days < LONG_TIME_DAYS || cre_is_companion(creature)) return "";
    return days <= LONGER_TIME_DAYS ? "GREET_LONG_TIME" : "GREET_LONGER_TIME";
}

// The hello is said until the person's GREETED_IN_TALK bit is set, while the question after it
// doesn't depend on that bit.
void greet(const char* mode_text) {
    const int p = talk_person();
    if (!cre_slot_valid(p)) return;
    msg_subject_creature = p;
    CreatureRecord& c = Cre[p];
    if (!(c.greeting_bits & GREETED_IN_TALK)) {
        npc_say(chat_line(greeting_line(p)));
        // The time since the last meeting is remarked on only where the player is known well
        // enough; an empty key means the gap was too short to mention.
        if (talk_standing.familiarity_level >= 2) {
            const char* key = long_time_line(p, talk.talk_village.meetgap);
            if (key[0]) npc_say(chat_line(key));
        }
        c.greeting_bits |= GREETED_IN_TALK;
    }
    const bool quest_mode = mode_text && std::strstr(mode_text, "[questmode]");
    if (!(quest_mode && quest_talk_buffer.opening_flag == 0)) npc_say(chat_line("GREET_QUERY"));
    // Companions have their demands checked in place of the reminder about pay below.
    if (cre_is_companion(p)) {
        companion_demands(1);
        return;
    }
    if (c.life_bits & LIFE_AWAITS_PAY) {
        npc_say("You owe me some goods for my services.");
        chat_option_add("\"I have something for you...\"", "[DELIVER]");
    }
}

// ------------------------------------------------------------ topics

void list_topics(int again) {
    const int p = talk_person();
    if (!cre_slot_valid(p)) return;
    // A repeated call keeps the words already in the box, such as the name just told, and skips
    // the greeting further down.
    if (!again) {
        reset_npc_talk_box();
        msg_subject_creature = p;
    }
    CreatureRecord& c = Cre[p];
    VillageRecord& v = talk.talk_village;
    // Settles the ban before the switch, because it may send the talk to another mode.
    if (talk.chat_mode == CHAT_TRADE && talk.talk_village_id >= 1) {
        // A ban with an end day ends on that day; the ban of a special debt
        // lasts while the debt is open.
        if (v.trade_ban == 1 && v.trade_ban_end_day != 0 && Plr.days_played >= v.trade_ban_end_day) {
            v.trade_ban = 0;
            v.trade_ban_end_day = 0;
        }
        // The first kind lasts until its end day, the second for as long as it is set, whatever
        // the day.
        const bool banned = v.trade_ban == 2 || (v.trade_ban == 1 && Plr.days_played < v.trade_ban_end_day);
        if (banned) {
            // With a debt open, the switch below goes to trade_ban_talk. Without one the refusal
            // is spoken here, its return value isn't needed, and the talk carries on as a
            // greeting.
            if (v.has_debt) {
                talk.chat_mode = CHAT_PERSON_STARTED;
                talk.opening = OPENING_DEBT;
            } else {
                trade_refusal();
                talk.chat_mode = CHAT_GREET;
            }
        }
    }
    switch (talk.chat_mode) {
    case CHAT_GREET: {
        const bool open_quest = npc_has_open_quest(p) != 0;
        // The greeting asks who the player is, unless the quest's line 0 is
        // to speak in its place: then it is asked below only when the
        // quest kept silent after all, so that it is never asked twice.
        const bool asked_in_greeting = !(open_quest && quest_talk_buffer.opening_flag == 0);
        // The marker tells greet that a quest is open, so that it can leave the question to the
        // quest's own line.
        if (!again) greet(open_quest ? "[questmode]" : "");
        if ((c.main_task == CRAFT_ORDER_WORKING || c.main_task == CRAFT_ORDER_READY) && c.main_task_object > 0) {
            std::string name = obj_name_with_unit(c.main_task_object, 1, 0);
            // The cast to unsigned char keeps letters above 127 from reaching the function as
            // negative numbers.
            for (char& ch : name) ch = char(latin1_lower((unsigned char)ch));
            char line[200];
            format_text(line, sizeof line, "\"How's that %s coming along?\"", name.c_str());
            chat_option_add(line, "[CRAFT ORDER QUERY]");
        }
        if (c.cre_status == STATUS_SAGE) healing_offer();
        // The quest speaks again when the list is made anew: a quest that
        // waits to be asked of by name offers itself once the name is told.
        bool quest_spoke = false;
        if (c.quest_id > 0 && quest_talk_buffer.id > 0 && quest_talk_buffer.completed_day == 0)
            quest_spoke = quest_talk("QUEST INI") != 0;
        // The greeting's question is asked once a talk.
        if (!again && !quest_spoke && open_quest && !asked_in_greeting) npc_say(chat_line("GREET_QUERY"));
        // When a quest's line bars the goodbye, the small talk is held back too, so that the
        // player has to answer the quest.
        if (!talk.no_goodbye) {
            if (!(c.name_known & NAME_KNOWN)) chat_option_add("\"Who are you?\"", "[WHO ARE YOU]");
            if (!quest_spoke) chat_option_add("\"How is it going?\"", "[HOW IS IT GOING]");
            if (!(c.greeting_bits & PLAYER_INTRODUCED)) {
                char line[200];
                format_text(line, sizeof line, "\"I am %s.\"", plr_full_name());
                chat_option_add(line, "[INTRODUCE]");
            }
            if (!quest_spoke) person_search_lines();
        }
        break;
    }
    case CHAT_TRADE: {
        if (!trade_refusal()) {
            talk.chat_mode = CHAT_GREET;
            break;
        }
        // An open debt is settled before a new trade. Both a full and a partial reward are nonzero
        // and lead to the first wording.
        if (talk.talk_village_id >= 1 && v.has_debt) {
            reset_npc_talk_box();
            if (reward_credit_covers(talk_debt_value())) {
                npc_say("To some extent our goods will be rewarded to you, but let's see how it is with the selections "
                        "you've made so far.");
                chat_option_add("\"Very well. Let's settle for the items I've picked.\"", "[PAY DEBT]");
            } else {
                npc_say(debt_reminder_line());
                chat_option_add("\"I would like to pay my debt.\"", "[PAY DEBT]");
            }
            // Left in trade mode, the next pass would clear the option just added and open a
            // personal trade.
            talk.chat_mode = CHAT_GREET;
        }
        break;
    }
    case CHAT_DIRECTIONS: directions_menu(); break;
    case CHAT_COMMAND:
        staying_remark();
        command_lines();
        break;
    case CHAT_DELIVER:
    case CHAT_HELP:
        // One hired who has not set out yet; a companion under way is
        // talked with as any companion.
        if (c.party_flags & PARTY_CONTRACT) {
            say_with("So, we talked about me %s... Right?", companion_role_phrase(c.party_flags));
            offer_loan_options();
        } else if (talk.chat_mode == CHAT_HELP) {
            help_lines();
        }
        break;
    case CHAT_PERSON_STARTED:
        // Three of these openings are said and done, so end_now is set here. For debts and robbers
        // that is left to the function called: trade_ban_talk, for one, may keep the talk open for
        // payment.
        switch (talk.opening) {
        case OPENING_DEBT: trade_ban_talk(); break;
        case OPENING_COMPANION:
            companion_demands(0);
            talk.end_now = 1;
            break;
        case OPENING_WORD_OF_MOUTH:
            word_of_mouth();
            talk.end_now = 1;
            break;
        case OPENING_ROBBERS: robbers_open(); break;
        case OPENING_TELLING_OFF:
            mischief_telling_off();
            talk.end_now = 1;
            break;
        default: break;
        }
        break;
    default: break;
    }
}

// ------------------------------------------------------------ the panel

void draw_bargain_panel() {
    // Handlers call this freely, also when there is nothing to draw on.
    if (canvas == nullptr) return;
    const bool deal = talk.trade_state == 2;
    draw_framed_box(PANEL_X, PANEL_Y, PANEL_X + PANEL_W, PANEL_Y + PANEL_H, map_rgb(120, 120, 120),
                    map_rgb(30, 30, 30), deal ? map_rgb(0, 168, 0) : map_rgb(48, 48, 48));
    // Its words belong to the modes of bargaining: a bargain given up for
    // the greeting leaves the panel plain, not the words of what it was.
    if (in_bargain_mode(talk.chat_mode)) draw_bargain_words();
    // Drawn last and half transparent, so that the green of an agreed deal lies over the words and
    // leaves them readable.
    if (deal) draw_translucent_rect(PANEL_X, PANEL_Y, PANEL_W, PANEL_H, map_rgb(0, 168, 0), 80);
}

namespace {

void draw_bargain_words() {
    const Uint32 khaki = map_rgb(252, 252, 84), white = map_rgb(255, 255, 255);
    draw_text_at(525, 55, "You are bargaining about", khaki, 1);
    // No subject has been chosen yet, so the kind of bargain is named in place of the goods.
    if (talk.trade_state == 0) {
        const char* what = talk.chat_mode == CHAT_BUY_ANIMAL ? "animals."
                           : talk.chat_mode == CHAT_HIRING   ? "companionship services."
                                                             : "some goods.";
        draw_text_at(525, 65, what, khaki, 1);
    } else {
        draw_sunken_box(525, 65, 245, 15);
        char subject[PANEL_ITEM_CHARS * 2];
        copy_text(subject, sizeof subject, talk.trade_subject_text);
        draw_text_at(528, 68, subject, white, 1);
        draw_text_at(525, 80, "and are willing to trade your", khaki, 1);
        draw_sunken_box(525, 90, 245, 200);
        int y = 95;
        bool any = false;
        for (int i = 0; i < OFFER_PILE_SLOTS; ++i) {
            // Empty slots are passed over without moving y, so the lines stay close together even
            // with gaps in the pile.
            if (talk.offer_id[i] == 0 || talk.offer_count[i] <= 0) continue;
            any = true;
            std::string line = obj_name_with_unit(talk.offer_id[i], talk.offer_count[i], NAME_WITH_COUNT);
            // A name of 40 characters keeps its first 26 and gets two dots, which makes 28.
            if (line.size() > size_t(PANEL_ITEM_CHARS)) line = line.substr(0, PANEL_ITEM_CHARS - 2) + "..";
            draw_text_at(528, y, line.c_str(), white, 1);
            y += 10;
        }
        if (!any) draw_text_at(528, 95, "(no items selected yet)", map_rgb(171, 171, 171), 1);
        draw_text_at(525, 295, "for it.", khaki, 1);
    }
}

}  // namespace

// ------------------------------------------------------------ the tags

void reset_bargain() {
    talk.asking_value = 0;
    talk.trade_subject = 0;
    // The sale list is made anew, so an animal index kept from before this call may mean another
    // animal.
    list_animals_for_sale();
    talk.trade_state = 0;
}

// Lifts the bar on leaving and drops the options along with the bargain, but leaves the chat mode
// to the caller. Offered items aren't returned here; trade_clear does that before it calls this.
void end_bargain() {
    talk.no_goodbye = 0;
    chat_options_clear();
    reset_bargain();
}

// Carries out the tag of a chosen option. The tests follow one another without else, so the
// function runs on past a handled tag unless its branch returns. Tags that carry a value are
// searched for with contains and the others compared whole; an unknown tag does nothing.
void dispatch_response(const char* tag_in) {
    if (!tag_in) return;
    char tag[100];
    copy_text(tag, sizeof tag, tag_in);
    auto is = [&](const char* t) { return std::strcmp(tag, t) == 0; };
    auto contains = [&](const char* t) { return std::strstr(tag, t) != nullptr; };
    const int p = talk_person();
    const bool companion = cre_slot_valid(p) && cre_is_companion(p);
    if (tag[0] == '#') choose_sale_animal(tag);
    if (is("[TRADE SUGGESTION]")) {
        float asked = talk.asking_value;
        if (talk.chat_mode == CHAT_DEBT) asked = quote(talk_debt_value());
        else if (talk.chat_mode == CHAT_TRADE) asked = talk.asking_value - talk.talk_village.credit;
        suggest_items(asked);
    }
    if (is("[ITEMPICK]")) evaluate_offer(0);
    if (is("[DEBT ITEMPICK]")) pay_debt_with_items();
    if (is("[DEBT SUMMARY]")) tell_debt_summary();
    if (is("[DELIVER]")) give_item_command();
    if (is("[RETURN LOANED]")) {
        return_loaned_gear();
        clear_contract();
    }
    if (is("[BYE]") || is("[GOODBYE]")) {
        talk.end_now = 1;
        return;
    }
    if (is("[ROB QUERY]")) return robbers_query();
    if (is("[ROB DEMAND]")) return robbers_demand();
    if (is("[ROB ALLOW]")) return robbers_allow();
    if (is("[ROB FIGHT]")) return robbers_fight();
    if (is("[ROB RESIST]")) return robbers_resist();
    if (is("[CONDFLAG 1]")) set_condition_flags(1);
    if (is("[CONDFLAG 2]")) set_condition_flags(2);
    if (is("[EXIT]")) return end_bargain();
    // The bargain and its options are cleared before the quest is taken from the person.
    if (is("[REJECT]")) {
        end_bargain();
        if (cre_slot_valid(p)) drop_npc_quest(p, Cre[p].quest_id);
        return;
    }
    if (is("[DIRECTIONS]")) {
        chat_options_clear();
        talk.chat_mode = CHAT_DIRECTIONS;
        directions_menu();
        return;
    }
    // Staying and following are obeyed by companions alone; from others the tag has no effect.
    if (is("[STAY HERE]") && companion) {
        if (may_stay(p)) {
            npc_say("Alright, I will stay here. But whatever you have in your mind don't let it take for too long.");
            Cre[p].party_flags |= PARTY_WAITS;
        } else {
            npc_say("I really don't feel like wanting to wait you here in the wilderness.");
            npc_say("What do you say if go find a nice local area for me and then talk about this again.");
        }
    }
    if (is("[FOLLOW ME]") && companion) {
        // The current task is dropped as well as the waiting flag, so that it doesn't hold the
        // companion back.
        pop_task(p, -1);
        npc_say("Alright, let's work together then.");
        Cre[p].party_flags &= ~PARTY_WAITS;
    }
    if (is("[TRADECLEAR]")) {
        const int mode = talk.chat_mode;
        trade_clear();
        if (talk.trade_state == 0 && (mode == CHAT_DEBT || mode == CHAT_TRADE)) return;
    }
    if (is("[ASK WEAPON SKILLS]")) tell_weapon_skills();
    if (is("[ASK SKILLS]")) tell_crafts();
    if (is("[RECRUIT CLEAR]")) {
        clear_contract();
        npc_say("Alright, fine. Let me know if you need my help some other time.");
        chat_options_clear();
    }
    if (is("[PAY DEBT]")) {
        open_pay_debt();
        tell_debt_summary();
    }
    if (is("[PERSONAL TRADE]")) choose_goods_from_person();
    if (is("[HEALING]")) heal_player();
    if (is("[RECRUIT HUNTING]")) recruit(7, 14, 1026);
    if (is("[RECRUIT WORK]")) recruit(5, 6, 1028);
    if (is("[RECRUIT ADVENTURE]")) recruit(14, 14, 1032);
    if (is("[LOOKING FOR SAGE]")) sage_answer();
    if (is("[LOOKING FOR VILLAGE]")) give_directions(239, "settlement", 0);
    if (is("[LOOKING FOR DISTANT VILLAGE]")) give_directions(239, "settlement", 1);
    if (is("[LOOKING FOR LAKE]")) give_directions(247, "lake", 0);
    if (is("[LOOKING FOR WELL]")) water_supply_answer();
    if (is("[LOOKING FOR CAVE]")) give_directions(60, "cave", 0);
    // Paying a debt has its own completion; goods, animals and hiring share the other one.
    if (is("[TRADECOMPLETE]")) {
        if (talk.chat_mode == CHAT_DEBT) complete_debt_deal();
        else complete_deal();
    }
    if (is("[TRADEPROCEED]")) trade_proceed();
    if (is("[CRAFT ORDER QUERY]")) craft_order_answer();
    // Listing again lets a quest that waited for the name to be told offer itself at once.
    if (is("[WHO ARE YOU]")) {
        tell_name();
        list_topics(1);
    }
    if (contains("DEBUG SIDEQUESTS")) {
        for (int i = 0; i < 4; ++i) open_side_quest(quest_talk_buffer.side_quest[i]);
        npc_say("Sidequests opened.");
    }
    if (is("[HOW IS IT GOING]")) how_is_it_going();
    // The number follows the colon inside the tag, so the tag is searched for and the value cut
    // out before it is read in base ten.
    if (contains("[NPC SOTU QUERY:")) {
        char value[40];
        tag_value_of(tag, "[NPC SOTU QUERY:", value, sizeof value, "0");
        where_is(int32_t(std::strtol(value, nullptr, 10)));
    }
    if (is("[INTRODUCE]")) {
        introduce_player();
        // Set before the topics are listed again, or the player would be offered the same
        // introduction once more.
        if (cre_slot_valid(p)) Cre[p].greeting_bits |= PLAYER_INTRODUCED;
        list_topics(1);
    }
    if (is("[SHUT UP]")) {
        emote_box(1, "shuts up.");
        talk.end_now = 1;
        talk.exit_talk = 1;
    }
    // The quest's own requests, and the accepting option quest debugging
    // offers beside them: without it that option would answer nothing.
    if (contains("[QUEST ") || contains("[DEBUG ACCEPT]")) {
        // Cleared first, so that only the replies the quest adds now are left to choose from.
        chat_options_clear();
        quest_talk(tag);
    }
    // Builds the tag of the line last listed: 12 gives "[TALKLINE 12]". The original tag isn't
    // changed, so the next test doesn't show the line twice.
    if (contains("[REPEAT LAST TALK]")) {
        npc_say("So... ");
        char line[40];
        format_text(line, sizeof line, "[TALKLINE %d]", talk.last_listed_line);
        show_talkline(line);
    }
    if (contains("[TALKLINE ")) show_talkline(tag);
    if (is("[FIRE COMMAND]")) fire_command();
    if (is("[RESTART PAYDEBT]")) {
        chat_options_clear();
        // "[I WONT PAY]" moved the talk to the greeting mode, so the debt mode must be set again
        // for debt_options to run.
        talk.chat_mode = CHAT_DEBT;
        npc_say(debt_reminder_line());
        open_pay_debt();
    }
    if (is("[I STEAL]")) steal();
    if (is("[I WONT PAY]")) {
        npc_say("What!? Are you trying to rob us?");
        chat_options_clear();
        // In the greeting mode the next pass neither clears these two answers nor adds the debt
        // choices. The bar on leaving set by debt_options still holds, so the player must back
        // down or go through with it.
        talk.chat_mode = CHAT_GREET;
        chat_option_add("No, no, no. I didn't mean that.", "[RESTART PAYDEBT]");
        chat_option_add("Yes, I am. This is a robbery!", "[I STEAL]");
    }
    if (is("[CANT PAY DEBT]")) failed_payment();
    // Asks for confirmation first; the companion leaves on the second tag, and changing one's mind
    // brings the command lines back.
    if (is("[UNJOIN]")) {
        npc_say("Oh, I was prepared to stay with you a little longer, but if you are absolutely sure my work is done "
                "here then I'll be gone.");
        chat_options_clear();
        chat_option_add("\"I'm sure of it. You can go now.\"", "[UNJOIN CONFIRM]");
        chat_option_add("\"Well, I think I changed my mind. Please stay.\"", "[UNJOIN NOCONFIRM]");
    }
    if (is("[UNJOIN NOCONFIRM]")) {
        npc_say("Very well, let's wander together for a little longer.");
        chat_options_clear();
        command_lines();
        npc_say("So, just tell me if you want me to do something right now.");
    }
    if (is("[UNJOIN CONFIRM]")) companion_leave();
    if (is("[GO AWAY]")) go_away();
    if (is("[NODEAL]")) {
        chat_options_clear();
        return_offer_pile();
        clear_trade_piles();
        talk.trade_state = 0;
        // A trade stays in its mode with state 0, so the next pass opens it afresh. Other bargains
        // fall back to the greeting.
        if (talk.chat_mode != CHAT_TRADE) talk.chat_mode = CHAT_GREET;
        draw_bargain_panel();
    }
}

// ------------------------------------------------------------ the loop

int conversation_loop() {
    // 1.
    talk.confirm_state = 0;
    // The flags are left over from the last talk, and either of the first two would keep the loop
    // below from starting.
    talk.end_now = 0;
    talk.exit_talk = 0;
    talk.ask_summary = 0;
    talk.no_goodbye = 0;
    talk.last_listed_line = 0;
    const int p = talk_person();
    if (!cre_slot_valid(p)) return 1;
    // 2, 3.
    const bool holds_quest = prepare_quest(p);
    // Noted before the talk can change them, for the test after the loop: a quest counts as joined
    // only if it was accepted during this talk and the person still holds the same one.
    const bool accepted_before = holds_quest && quest_talk_buffer.accepted;
    const int32_t quest_at_start = holds_quest ? quest_talk_buffer.id : 0;
    // Must come before list_topics, which reads the village's bans and debts and the player's
    // standing.
    prepare_village(p);
    // 4.
    draw_chat_screen();
    reset_npc_talk_box();
    reset_player_talk_box();
    chat_options_clear();
    std::memset(talk.tradeable_slot, 0, sizeof talk.tradeable_slot);
    // The opening may already finish the talk, as a telling-off does; the loop is then skipped,
    // but the closing steps still run.
    list_topics(0);
    // 5.
    if (talk.end_now && talk.chat_mode == CHAT_PERSON_STARTED) emote_box(0, "");
    // 6.
    int result = 0;
    while (!talk.exit_talk && !talk.end_now) {
        CreScratch = Cre[p];
        pass_options();
        // pass_options can end the talk itself, for instance when debt_options meets a trade ban.
        if (talk.exit_talk || talk.end_now) break;
        const int picked = choose_line();
        // Both ways out end the bargain. Goodbye returns 1, while going back to the mode selection
        // returns 0 unless exit_talk is set.
        if (picked == MENU_GOODBYE || picked == MENU_BACK) {
            dispatch_response("[GOODBYE]");
            reset_bargain();
            if (picked == MENU_GOODBYE) result = 1;
            break;
        }
        // Copied, because the handlers clear and refill ChatOptions while the reply, the tag and
        // words, which points into this copy, are still needed.
        const ChatOption chosen = ChatOptions[picked];
        const char* words = option_words(chosen);
        // Words in quotes are spoken by the player; an option such as "Offer an item" is an action
        // and isn't said aloud.
        if (words[0] == '"') player_say(words);
        // 11. A quest's reply option.
        if (chosen.talkline != NO_TALKLINE && cre_slot_valid(p) && Cre[p].quest_id > 0)
            apply_chosen_quest_option(picked);
        // 12.
        if (chosen.reply[0] != 0 && talk.confirm_state != 1) npc_say(chosen.reply);
        // 13.
        if (talk.confirm_state == 1) {
            if (std::strstr(chosen.tag, "[REPEAT LAST TALK]")) {
                talk.confirm_state = 0;
                dispatch_response(chosen.tag);
            }
        } else {
            dispatch_response(chosen.tag);
            talk.confirm_state = 0;
        }
        if (window_close_requested()) talk.exit_talk = 1;
    }
    // 7.
    return_offer_pile();
    // Stores what was changed in the copy alone, such as a ban that ran out or the collecting
    // flag. It comes after the last handler, so nothing from the loop is missed.
    save_talk_village();
    // 8.
    if (holds_quest && !accepted_before && quest_talk_buffer.accepted && Cre[p].quest_id == quest_at_start)
        talk.quest_joined = 1;
    // 9.
    return talk.exit_talk ? 1 : result;
}
