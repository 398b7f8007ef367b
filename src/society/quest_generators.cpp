// Not built yet: these generators decline, leaving the cleared record.
#include "society/quest_generators.h"

#include <cstring>

#include "base/stubs.h"

// Each body zeroes the whole record, so its title is empty and DoQuestForNPC rolls back and
// returns 0; the type, giver and cell parameters stay unnamed because nothing here reads them.
void quest_old_mans_punt(int, int, int, int, QuestRecord& out) {
    KSM_STUB("quest_old_mans_punt");
    std::memset(&out, 0, sizeof out);
}
void quest_missing_animal(int, int, int, int, QuestRecord& out) {
    KSM_STUB("quest_missing_animal");
    std::memset(&out, 0, sizeof out);
}
void quest_forest_maids(int, int, int, int, QuestRecord& out) {
    KSM_STUB("quest_forest_maids");
    std::memset(&out, 0, sizeof out);
}
void quest_spirit_lore(int, int, int, int, QuestRecord& out) {
    KSM_STUB("quest_spirit_lore");
    std::memset(&out, 0, sizeof out);
}
