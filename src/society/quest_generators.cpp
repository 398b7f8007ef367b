// Not built yet: every generator declines, leaving the cleared record.
#include "society/quest_generators.h"

#include <cstring>

#include "base/stubs.h"

void quest_herb_gathering(int, int, int, int, QuestRecord& out) {
    KSM_STUB("quest_herb_gathering");
    std::memset(&out, 0, sizeof out);
}
void quest_wounded_adventurer(int, int, int, int, QuestRecord& out) {
    KSM_STUB("quest_wounded_adventurer");
    std::memset(&out, 0, sizeof out);
}
void quest_old_mans_punt(int, int, int, int, QuestRecord& out) {
    KSM_STUB("quest_old_mans_punt");
    std::memset(&out, 0, sizeof out);
}
void quest_bird_thief(int, int, int, int, QuestRecord& out) {
    KSM_STUB("quest_bird_thief");
    std::memset(&out, 0, sizeof out);
}
void quest_wolf_and_woman(int, int, int, int, QuestRecord& out) {
    KSM_STUB("quest_wolf_and_woman");
    std::memset(&out, 0, sizeof out);
}
void quest_homeland_robbers(int, int, int, int, QuestRecord& out) {
    KSM_STUB("quest_homeland_robbers");
    std::memset(&out, 0, sizeof out);
}
void quest_missing_animal(int, int, int, int, QuestRecord& out) {
    KSM_STUB("quest_missing_animal");
    std::memset(&out, 0, sizeof out);
}
void quest_traveller_escort(int, int, int, int, QuestRecord& out) {
    KSM_STUB("quest_traveller_escort");
    std::memset(&out, 0, sizeof out);
}
void quest_lost_wanderer(int, int, int, int, QuestRecord& out) {
    KSM_STUB("quest_lost_wanderer");
    std::memset(&out, 0, sizeof out);
}
void quest_gear_request(int, int, int, int, QuestRecord& out) {
    KSM_STUB("quest_gear_request");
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
void quest_village_chores(int, int, int, int, QuestRecord& out) {
    KSM_STUB("quest_village_chores");
    std::memset(&out, 0, sizeof out);
}
void quest_message_delivery(int, int, int, int, QuestRecord& out) {
    KSM_STUB("quest_message_delivery");
    std::memset(&out, 0, sizeof out);
}
