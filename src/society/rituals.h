// The folk magic of the land: a fixed table of rituals, each with a short
// name and a description of what to do, and what the player knows of them
// (one bit per part in the character record's knowledge bytes). The table,
// its lookups, learning a part, the choice of parts the player does not
// know yet, and the list of the rituals known.
#pragma once

#include <cstdint>

#include "base/platform.h"

constexpr int RITUAL_COUNT = 256;
constexpr int RITUAL_PARTS = 5;        // parts 0-4 hold a text
constexpr int RITUAL_KNOWLEDGE_BITS = 6;
constexpr int RITUAL_TEXT_BYTES = 400;
constexpr uint8_t RITUAL_GROUP_QUEST = 1;
constexpr uint8_t RITUAL_GROUP_HUNTING = 50;
constexpr uint8_t RITUAL_GROUP_FISHING = 100;

// One ritual, built on demand into the caller's record (never stored).
struct RitualRecord {
    int32_t magicmeans;    // 0: the index 0-255
    uint8_t group;         // 4: 50 hunting, 100 fishing, 1 quest rites
    uint8_t part_count;    // 5: 1 for every ritual of the table
    uint8_t performable;   // 6: the game has a performance of its own for it
    uint8_t not_taught;    // 7: never handed out as lore
    uint8_t zero_8[5];     // 8
    char name[80];         // 13: lower case; empty: no ritual
    char part_text[RITUAL_PARTS][RITUAL_TEXT_BYTES];  // 93: part 0 the description
    uint8_t zero_2093[3];  // 2093
};
KSM_RECORD(RitualRecord, 2096);
KSM_OFFSET(RitualRecord, group, 4);
KSM_OFFSET(RitualRecord, part_count, 5);
KSM_OFFSET(RitualRecord, performable, 6);
KSM_OFFSET(RitualRecord, not_taught, 7);
KSM_OFFSET(RitualRecord, name, 13);
KSM_OFFSET(RitualRecord, part_text, 93);
KSM_OFFSET(RitualRecord, zero_2093, 2093);

// The record of the index; an index the table does not hold gives the
// empty record (index and group 50 only). Returns out.
RitualRecord& ritual_record(int index, RitualRecord& out);
// The ritual's name, "" for none (ring text).
const char* ritual_name(int index);
// The text of a part 0-4, "" for a part over 4 or no ritual (ring text).
const char* ritual_part_text(int magicmeans, int magicvar);

// Whether the player knows part `bit` (0-5) of ritual `index` (0-255).
int plr_knowledge_bit(int index, int bit);
// The player learns the part (out of range: nothing); the game course
// counts the learning (event 30).
void plr_learn_ritual_part(int index, int bit);

// What every character knows at the start of a game (part 0 of the general
// sacrifice and of the bear skull rite), and the rituals the rites of its
// list give (20: 82, 3: 110, 21: 115, 4: 200); each grant is learned as
// any part is, so an awaiting course counts it. Called at every start, a
// continued game's too: a part known already is not learnt again.
void grant_start_rituals();

// Up to ten draws among the parts of rituals of the group (0 any) that the
// player does not know, that may be taught, and whose mark "[index.part]"
// the text already offered does not hold: the number of distinct picks; the
// first two go out (0 when there are none).
int pick_unknown_ritual_parts(int group, const char* offered, int* first_ritual, int* first_part,
                              int* second_ritual, int* second_part);

// The rituals the player knows, for the spell screen: index 0-254 in order,
// a non-zero knowledge byte and a name.
struct KnownRitual {
    int32_t index;
    uint8_t knowledge;
};
extern KnownRitual known_rituals[RITUAL_COUNT];
extern int32_t known_ritual_count;
void list_known_rituals();
