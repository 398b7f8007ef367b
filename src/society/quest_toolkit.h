// What the quest generators share: the search for a second villager in a
// role, the hiding place of a treasure, and the four kinds of reward a
// giver may offer (an unnamed one, knowledge of a treasure, a spell, a
// skill lesson).
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

#include "base/platform.h"
#include "creatures/creature_record.h"
#include "maps/terrain_queries.h"
#include "society/quest_records.h"

// One reward proposal, its texts zero-ended.
struct RewardOffer {
    uint8_t valid;           // 1 an offer was made
    char short_name[100];    // "somekind of reward"
    char question[100];      // the player's question about it
    char explanation[400];   // the giver's answer
    char claim[100];         // the player's claim once the quest is done
    char closing[400];       // the giver's words as it is handed over
    char closing_tags[100];  // what the player receives ("[claim reward]")
};
KSM_RECORD(RewardOffer, 1201);
KSM_OFFSET(RewardOffer, short_name, 1);
KSM_OFFSET(RewardOffer, question, 101);
KSM_OFFSET(RewardOffer, explanation, 201);
KSM_OFFSET(RewardOffer, claim, 601);
KSM_OFFSET(RewardOffer, closing, 701);
KSM_OFFSET(RewardOffer, closing_tags, 1101);

// What pick_treasure_place found out about the place, for the treasure
// offer to tell.
struct TreasurePhrases {
    char place[100];     // "in a cave"
    char hiding[100];    // "buried in the ground"
    char spot[100];      // "somewhere inside there"
    char contents[100];  // "casual wealth of ... origin"
    char name[100];      // "treasure of <region> cave"
    char area[100];      // the area of the cell
};
extern TreasurePhrases treasure_phrases;

// The first villager in the map's table order of the village, other than
// the giver, free of quests, no companion, robber or outsider, that fills
// one of the role tags of the text ("[man]", "[young man]", "[woodsman]",
// "[any woodsman]", "[old man]", "[any old man]", "[sage]", "[maiden]",
// "[woman]"): its Cre slot, or -1000.
int find_role_npc(const char* roles, int32_t village, uint32_t giver_sotu);
// A hiding place for a treasure at least `min_distance` and at most
// `radius` world cells from (x, y): a cave, a cliff or an islet. Its local
// map gets the treasure laid out and is stored; the phrases are filled and
// the scene tags written back into `tags` (at most `tags_cap` bytes).
// (0, 0) when no place was found or the treasure could not be laid.
MapPoint pick_treasure_place(int x, int y, int min_distance, int radius, int culture, char* tags, size_t tags_cap);

// The offers: the unnamed reward (not valid), then each built on it; an
// offer that can't be made comes back as the unnamed one, not valid.
void reward_offer_default(RewardOffer& offer);
// Knowledge of a treasure within 10 to 200 cells; the quest's second map
// area is set near it.
void reward_offer_treasure(int x, int y, RewardOffer& offer, int culture, char* tags, size_t tags_cap,
                           QuestRecord& quest);
// A spell of hunting or fishing the player does not know yet.
void reward_offer_spell(const char* tags, RewardOffer& offer);
// A lesson in a skill the player is not yet good at; the quest's reward
// becomes the lesson.
void reward_offer_lesson(int giver, QuestRecord& quest, RewardOffer& offer);

// ------------------------------------------------------------ scripts

// A record's text field as a string (it need not be terminated).
std::string quest_field_text(const char* field, size_t size);
// The text with every letter lowered.
std::string quest_lowered(std::string text);
// A script text with up to two names filled in (the format is the
// generator's own; the names go in through "%s").
std::string quest_filled(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string quest_vfilled(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
// A generated quest's type, its giver (the creature's identity) and its
// world cell.
void quest_header(QuestRecord& q, int type, int giver, int world_x, int world_y);
// A side quest of a generated one: its id, type and title, the identity of
// the person who holds it and its world cell; valid, offered for 30 days.
void quest_side_header(QuestRecord& q, int32_t id, int type, const char* title, uint32_t holder, int world_x,
                       int world_y);
// A script text with one number filled in (the generator's own format).
std::string quest_numbered(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A person as the scripts name him: the personal name, else the kind word
// lowered.
std::string quest_person_name(const CreatureRecord& c);

// Line n of the script: the person's words and the line's tags.
void quest_line(QuestRecord& q, int n, const char* text, const char* tags = "");
// The next free reply option of line n: the player's words (quoted as the
// player's lines are kept), the action ("TALKLINE 3:Good.", "EXIT:Bye.",
// "REJECT:", "DELIVER") and the option's tags. False when the line has no
// free option left.
bool quest_option(QuestRecord& q, int n, const char* words, const char* action, const char* tags = "");

// ------------------------------------------------------------ undoing a generator

// What a generator made, undone when the quest is not issued after all: a
// generator that declines late or a quest whose file could not be written
// leaves the world as it found it. Begun and ended around a generator and
// the issuing of its quest; outside one the notes below do nothing.
void quest_transaction_begin();
// The stored map of the cell is about to change (noted once).
void quest_transaction_note_map(int wx, int wy);
// A record of the creature file (its reference) is about to be
// overwritten: the rollback writes it back as it was.
void quest_transaction_note_creature(int reference);
// A quest file was written (the quest's own or another villager's).
void quest_transaction_note_quest(int32_t id);
// Undoes everything since the beginning: appended creature records
// cleared, stored maps put back (a new one forgotten), new object
// instances freed, side-quest files deleted, the quest counter, the
// creature table and the map's object table restored. Ends the
// transaction.
void quest_transaction_rollback();
// Keeps what was made: the files written meanwhile reach the folder in one
// commit, and the transaction ends. False when that commit failed: the
// folder is as it was before the transaction, and the transaction stays
// open for quest_transaction_rollback to put back what is held in memory.
bool quest_transaction_end();
// The cell's stored map made when it has none and loaded into the working
// record (noted for the transaction first): false when it can't be loaded.
bool quest_prepare_stored_map(int wx, int wy);

// Per-game reset.
void reset_quest_toolkit();
