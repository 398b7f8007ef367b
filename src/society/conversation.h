// The front of every conversation: the talk command ("C"), the shouted
// orders to pets and companions ("!"), a person who starts a talk, the one
// conversation in progress (TalkState), the ten chat options the player
// picks a line from, and the person's village record kept for the talk.
#pragma once

#include <cstdint>

#include "society/talk_topics.h"
#include "society/villages.h"

// What the conversation is about (chat_mode).
constexpr int CHAT_GREET = 0;
constexpr int CHAT_TRADE = 2;
constexpr int CHAT_BUY_ANIMAL = 3;
constexpr int CHAT_DIRECTIONS = 4;
constexpr int CHAT_COMMAND = 5;
constexpr int CHAT_DELIVER = 6;
constexpr int CHAT_HELP = 7;
constexpr int CHAT_PERSON_STARTED = 8;
constexpr int CHAT_DEBT = 10;
constexpr int CHAT_HIRING = 11;
// Why a person started the talk (opening, with chat mode 8; 7 greets).
constexpr int OPENING_DEBT = 3;
constexpr int OPENING_COMPANION = 4;
constexpr int OPENING_WORD_OF_MOUTH = 5;
constexpr int OPENING_ROBBERS = 6;
constexpr int OPENING_GREETING = 7;
constexpr int OPENING_TELLING_OFF = 1000;
// Modes of talk_command.
constexpr int TALK_PLAYER = 0;
constexpr int TALK_SHOUT = 1;
constexpr int TALK_PERSON_STARTED = 8;

// One line the player can say or do.
constexpr int NO_TALKLINE = -1000;
struct ChatOption {
    int32_t hotkey;     // '1' + its index ('1'..'9', ':' the tenth)
    char text[100];     // "%c.%s"; a line starting with '"' is spoken by the player
    char tag[100];      // handed to the response dispatcher when chosen
    char reply[200];    // the person's answer (quest lines)
    int32_t talkline;   // the quest's line the option belongs to, NO_TALKLINE none
    int32_t reply_slot; // its reply option there, NO_TALKLINE none
};
constexpr int CHAT_OPTION_COUNT = 10;
extern ChatOption ChatOptions[CHAT_OPTION_COUNT];

constexpr int OFFER_PILE_SLOTS = 20;
constexpr int TRADEABLE_SLOTS = 20;
// One animal the village sells: its slot in Cre, its name and its asking
// price.
struct SaleAnimal {
    int32_t slot;
    char name[100];
    float price;
};
constexpr int SALE_LIST_SIZE = 5;
// The one conversation in progress.
struct TalkState {
    int32_t talk_target;      // slot in Cre of the person
    int32_t chat_mode;
    int32_t opening;
    uint8_t end_now;          // a reply ends the talk at once
    uint8_t exit_talk;        // the whole conversation is over
    uint8_t no_goodbye;       // neither "Goodbye" nor "Back" is offered
    uint8_t confirm_state;    // 0, 1 waiting for a repeat, 2 repeated
    uint8_t quest_joined;
    uint8_t ask_summary;      // summary mode of the quest's reply options
    int32_t last_listed_line; // the quest line whose options were listed last
    int32_t trade_state;      // 0 no bargain, 1 bargaining, 2 a deal on the table
    float asking_value;
    int32_t trade_subject;
    char trade_subject_text[80];
    // The offer pile (the player's goods on the table) and the third list
    // (the animal sale's, -1000 when clear).
    int32_t offer_id[OFFER_PILE_SLOTS];
    int32_t offer_count[OFFER_PILE_SLOTS];
    int32_t third_list[OFFER_PILE_SLOTS];
    // Which of the person's carried slots may be traded.
    uint8_t tradeable_slot[TRADEABLE_SLOTS];
    // The animals for sale (society/animal_sale.cpp), and whether the
    // village has animals but keeps them for itself.
    SaleAnimal sale[SALE_LIST_SIZE];
    int32_t sale_count;
    uint8_t sale_kept;
    // The talk's own copy of the person's village record, and its id
    // (NO_VILLAGE when the person belongs to none).
    VillageRecord talk_village;
    int32_t talk_village_id;
};
extern TalkState talk;

// ------------------------------------------------------------ entry

// Mode 0 the talk command, 1 the shouted orders ("!"), 8 a talk a person
// started (begin_npc_talk). What the last routine it ran answered.
int talk_command(int mode);
// A person starts a conversation: the trade piles cleared, the person,
// the opening and the chat mode (0 for a greeting, else 8) set, and the
// talk carried on (talk_command 8). Callers that open with a greeting show
// "NPC_TALKS" and the pause first.
int begin_npc_talk(int creature, int opening);
// The same under the names the villagers' routines use: the debt talk of a
// collecting villager, and a person who walked up to talk (a robber opens
// with the robbers' demand, anyone else with a greeting).
inline void talk_debt(int villager, int) { begin_npc_talk(villager, OPENING_DEBT); }
void talk_with_creature(int creature, int key);

// 1 for a villager in the talk's sense: a human of a village, no foreign
// trader, no companion and not marked as one or as an escort.
int talks_for_a_village(int creature);

// ------------------------------------------------------------ chat options

// Every option cleared (both indices NO_TALKLINE).
void chat_options_clear();
// Adds a line with its action tag: the index it took, or the index of a
// line that already stands for it; -1 when the table is full.
int chat_option_add(const char* line, const char* tag);
// Only the chosen option is kept, moved to the second place (index 1) with
// its hot key and text; one from the first place takes the key '2', the
// first place's '1' being left to the line added next.
void chat_options_keep_only(int index);

// ------------------------------------------------------------ the village

// The person's village record into talk_village (from the current village
// when it is current, else from the village table), and back (into the
// table, and into the current village when it is current).
void load_talk_village(int32_t village_id);
void save_talk_village();

// One pass of the talk in the current chat mode (society/talk_loop.cpp):
// 1 when the whole conversation is over, 0 back to the chat-mode menu.
int conversation_loop();

// Per-game reset: no conversation, cleared options and piles.
void reset_conversation();
