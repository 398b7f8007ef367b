// A robber's talk: the demand for the player's goods, the questions, the
// resistance and the giving in; it ends in a robbery, a fight or the
// robbers sending the player off. The player can't simply walk away.
#include <string>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "creatures/task_queue.h"
#include "game/player.h"
#include "objects/inventory_services.h"
#include "society/chat_screen.h"
#include "society/conversation.h"
#include "society/deals.h"
#include "society/society_services.h"
#include "society/talk_topics.h"
#include "ui/catalogue.h"

namespace {

constexpr int32_t LEAVING_TURNS = 50;
// The last byte of the attitude block holds the robbers' marks toward the
// player; 8: they fight.
constexpr uint8_t ATTITUDE_FIGHTS_PLAYER = 0x08;
constexpr size_t WANTED_TEXT_SIZE = 1024;

// What the robbers want, as the robbery routine listed it ("a, b, ").
char wanted_text[WANTED_TEXT_SIZE] = {};

int robber() { return talk.talk_target; }

// Every step of the talk: no chat mode of its own, no way out but its
// lines, the old lines gone.
void step() {
    talk.chat_mode = CHAT_GREET;
    talk.no_goodbye = 1;
    chat_options_clear();
}

// The wanted things as one spoken list: "a knife, a cloak and an axe".
std::string wanted_names() {
    std::vector<std::string> names;
    std::string text = wanted_text;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(", ", at);
        if (end == std::string::npos) end = text.size();
        if (end > at) names.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return join_names(names, WANTED_TEXT_SIZE - 1);
}

}  // namespace

void robbers_open() {
    step();
    const int p = robber();
    if (!cre_slot_valid(p)) return;
    if (cre_snatch_player_items(p, 1) <= 0) {
        npc_say("You have to go away now and I mean it.");
        robbers_leave();
        return;
    }
    copy_text(wanted_text, robbery_taken_text);
    npc_say(chat_line(greeting_line(p)));
    npc_say("You carry something we want - and we will take it.");
    npc_say("Now hand over your stuff willingly and no-one gets hurt, ok?");
    chat_option_add("\"Hah! Why would I give you my stuff?!\"", "[ROB QUERY]");
    chat_option_add("\"Hand over what exactly?\"", "[ROB DEMAND]");
    chat_option_add("\"Oh, take what you want, but don't hurt me.\"", "[ROB ALLOW]");
}

void robbers_query() {
    step();
    npc_say("Well, we sort of borrow a bit from those who can afford it. Actually, this is a robbery!");
    npc_say("So either let us take what we want and or we will take it by force...");
    chat_option_add("\"No. If you want my stuff you have to fight for it.\"", "[ROB RESIST]");
    chat_option_add("\"Well, it depends on what you want?\"", "[ROB DEMAND]");
    chat_option_add("\"I surrender. Take what you want, just spare my life.\"", "[ROB ALLOW]");
}

void robbers_demand() {
    step();
    char line[WANTED_TEXT_SIZE + 40];
    format_text(line, sizeof line, "We want your %s.", wanted_names().c_str());
    npc_say(line);
    npc_say("Now either give them willingly or we will take them by force?");
    chat_option_add("\"No! You have to fight for them!\"", "[ROB FIGHT]");
    chat_option_add("\"Hmpf. I surrender. Just take them.\"", "[ROB ALLOW]");
}

void robbers_resist() {
    step();
    npc_say("Hah! You think you're tough guy? Now think again. We are going to rob you anyway - like it or not.");
    npc_say("If you want to lose some blood too then so'll be it. Now, for the last time, will you hand over your "
            "stuff?");
    chat_option_add("\"Never! I will fight back to the last drop of my blood!\"", "[ROB FIGHT]");
    chat_option_add("\"My stuff?\"", "[ROB DEMAND]");
    chat_option_add("\"Hmpf. I surrender. Take what you want.\"", "[ROB ALLOW]");
}

void robbers_allow() {
    step();
    const int p = robber();
    if (!cre_slot_valid(p)) return;
    npc_say("That is a wise decision. You can walk away unhurt afterwards.");
    emote_box(1, "snatches some of your items.");
    cre_snatch_player_items(p, 0);
    chat_options_clear();
    reset_npc_talk_box();
    reset_player_talk_box();
    plr_recompute_carried_weight();
    // Robbed now, the player is let be until carrying more again.
    Plr.robbery_load_mark = Plr.carried_load;
    robbers_leave();
}

void robbers_fight() {
    step();
    const int p = robber();
    if (!cre_slot_valid(p)) return;
    npc_say("So'll be it, you fool!");
    talk.end_now = 1;
    talk.exit_talk = 1;
    emote_box(1, "lets out a loud whistle.");
    Cre[p].attitude_block[ATTITUDE_FLAGS] |= ATTITUDE_FIGHTS_PLAYER;
    cre_group_copy_attitude(p);
}

void robbers_leave() {
    step();
    const int p = robber();
    talk.end_now = 1;
    talk.exit_talk = 1;
    if (!cre_slot_valid(p)) return;
    npc_say("You have few moments to leave this area if your life is precious to you. Now run!");
    emote_box(1, "waves at you to go away.");
    CreatureRecord& c = Cre[p];
    pop_task(p, -1);
    for (int s = 0; s < TASK_SLOTS; ++s) {
        if (c.Puuha[s] != 0) continue;
        c.Puuha[s] = TASK_ROBBERS_LEAVING;
        c.task_turns[s] = LEAVING_TURNS;
        c.task_state[s] = 0;
        c.task_x[s] = 0;
        c.task_y[s] = 0;
        c.task_target[s] = 0;
        break;
    }
    cre_group_copy_tasks(p);
}

void reset_robbers_talk() { wanted_text[0] = 0; }
