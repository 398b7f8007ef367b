// Quests: one fixed 61,920-byte record per quest, each in a file of its own
// ("<id>.QST" in the character folder, written and deleted through the save
// set), the three working buffers the game reads them into, an index of
// the records' headers that answers the scans, and the link that ties a
// person to the quest it gives.
#pragma once

#include <cstdint>
#include <vector>

#include "base/platform.h"

// One reply option of a conversation line (296 bytes).
struct TalkOption {
    char text[220];      // words | action : answer; "" = no option
    char tags[72];       // its tags and conditions (at most 59 characters)
    uint8_t used;        // spent by "[once]"; the tag text never reaches it
    uint8_t tags_rest[3];
};
KSM_RECORD(TalkOption, 296);
KSM_OFFSET(TalkOption, tags, 220);
KSM_OFFSET(TalkOption, used, 292);
KSM_OFFSET(TalkOption, tags_rest, 293);

constexpr int TALK_OPTIONS = 5;
// One conversation line of a quest (2,076 bytes).
struct TALKLINE {
    char text[480];      // the person's words, at most 450 characters
    char tags[100];      // the line's tags, at most 95 characters
    TalkOption option[TALK_OPTIONS];
    uint8_t unused_2060[12];
    uint8_t said;        // set once the line has been spoken
    uint8_t unused_2073[3];
};
KSM_RECORD(TALKLINE, 2076);
KSM_OFFSET(TALKLINE, tags, 480);
KSM_OFFSET(TALKLINE, option, 580);
KSM_OFFSET(TALKLINE, said, 2072);

constexpr int TALK_LINES = 29;
constexpr int QUEST_OBJECTIVES = 5;
constexpr int QUEST_SIDE_QUESTS = 5;
constexpr int QUEST_TEXT_LIMIT = 450;    // the words of a line
constexpr int QUEST_TAGS_LIMIT = 95;     // the tags of a line
constexpr int QUEST_BAR_LIMIT = 90;      // an option's words before its bar
constexpr int QUEST_OPTION_TAGS_LIMIT = 59;

// The quest record (61,920 bytes, little-endian, texts zero-ended Latin-1).
struct QuestRecord {
    int32_t id;                    // 1 and up; the number of its file
    int16_t type;                  // the generator that made it
    uint8_t accept_day;            // day of month of acceptance, 0 not accepted
    uint8_t accept_month;
    uint8_t accept_winters;
    uint8_t unused_9[3];
    int32_t accept_days_played;
    uint8_t time_limit;            // days after acceptance
    uint8_t offer_period;          // days before acceptance; 0 becomes 30 on issue
    uint8_t created_day;           // stamped at the first write
    uint8_t created_month;
    uint8_t created_winters;
    uint8_t unused_21[3];
    int32_t created_days_played;
    uint8_t notice;                // issuing raises the giver's quest-notice bit
    uint8_t objective_mode;        // 1 fetch and deliver, 3 escort
    uint8_t valid;                 // 1 once issued; 0 is never listed
    char title[64];
    char summary[192];
    uint8_t gen_a;                 // generator values
    uint8_t gen_b;
    uint8_t rumour_kind3;          // the third rumour kind
    uint8_t unused_290[2];
    int32_t gen_value_a;           // for some types a creature's sotu
    int32_t gen_value_b;
    int32_t informant3;            // the third informant's id
    uint8_t unused_304[192];
    int32_t area_x;                // first map area
    int32_t area_y;
    char area_label[64];
    uint8_t area_marker;           // 1 draws the small mark
    uint8_t area_shown;            // set by "[area]"
    uint8_t unused_570[2];
    int32_t xarea_x;               // second map area
    int32_t xarea_y;
    char xarea_label[64];
    uint8_t xarea_marker;
    uint8_t xarea_shown;           // set by "[xarea]"
    uint8_t unused_646[6];
    TALKLINE line[TALK_LINES];
    uint8_t pending;               // a pending reply is set
    char pending_reply[100];       // "TALKLINE 5", "silence"
    char opening_option[180];      // offered instead of starting line 0
    uint8_t opening_flag;
    char permissions[92];          // "[ok]", "[noname_ok]"
    uint8_t accepted;
    uint8_t closed;                // removed from play
    uint8_t completion_lock;       // a side quest not completed with its main quest
    uint8_t unused_61233[3];
    int32_t completed_day;         // days_played; 0 not completed
    int32_t giver;                 // sotu of the person who gives it
    int32_t location_x;            // world cell, 0 none
    int32_t location_y;
    uint8_t unused_61252[5];
    char wanted_item[95];          // a name pattern with * and ?, or "[bird]"
    int32_t wanted_mark;           // a delivered item's quest mark must be this
    int32_t wanted_object;         // only this object instance will do
    float wanted_weight;           // pounds; 0 not by weight
    float delivered_weight;
    uint8_t wanted_count;          // above 1: delivered in parts
    uint8_t delivered_count;
    uint8_t fetch;                 // deliveries taken before acceptance
    uint8_t fetch_tip;
    uint8_t wanted_grade;          // the least quality grade, 0 any
    uint8_t unused_61373[63];
    uint8_t objective_result[QUEST_OBJECTIVES];       // 0 not met, 1 met, 2 partly
    uint8_t unused_61441[3];
    int32_t objective_requirement[QUEST_OBJECTIVES];  // requirement type a found item meets, 0 any
    int32_t objective_target[QUEST_OBJECTIVES];       // a group id, or a creature's sotu
    uint8_t objective_state[QUEST_OBJECTIVES];        // byte 125 of a found item, 0 any
    uint8_t unused_61489[3];
    int32_t objective_mark[QUEST_OBJECTIVES];         // stamped into found items
    uint8_t unused_61512[60];
    uint8_t objective_area[QUEST_OBJECTIVES];         // 11 near a feature, 12 in the village
    uint8_t objective_count[QUEST_OBJECTIVES];
    uint8_t unused_61582[5];
    uint8_t objective_line[QUEST_OBJECTIVES];         // made pending when met, 0 none
    uint8_t unused_61592[40];
    uint8_t objective_type[QUEST_OBJECTIVES];         // 0 empty slot, 1-6
    uint8_t unused_61637[3];
    int32_t village;               // the village id the quest concerns
    uint8_t gen_count;             // a generator's count (the robbers' lair)
    uint8_t reward_kind;           // 1 a skill taught, 2 credit of goods
    char reward_skill[66];
    int32_t reward_item;           // handed over on "[claim reward]"
    uint8_t reward_count;          // or the credit in squirrel hides
    uint8_t unused_61717[31];
    int32_t craft_item;            // copied to the giver on "[claim craft]"
    int32_t craft_value;
    int32_t craft_value2;
    uint8_t unused_61760[32];
    int32_t side_quest[QUEST_SIDE_QUESTS];  // 0 none
    uint8_t unused_61812[4];
    int32_t bird_sotu;             // the stolen-birds type's creature
    uint8_t unused_61820[100];
};
KSM_RECORD(QuestRecord, 61920);
KSM_OFFSET(QuestRecord, id, 0);
KSM_OFFSET(QuestRecord, type, 4);
KSM_OFFSET(QuestRecord, accept_day, 6);
KSM_OFFSET(QuestRecord, accept_month, 7);
KSM_OFFSET(QuestRecord, accept_winters, 8);
KSM_OFFSET(QuestRecord, accept_days_played, 12);
KSM_OFFSET(QuestRecord, time_limit, 16);
KSM_OFFSET(QuestRecord, offer_period, 17);
KSM_OFFSET(QuestRecord, created_day, 18);
KSM_OFFSET(QuestRecord, created_month, 19);
KSM_OFFSET(QuestRecord, created_winters, 20);
KSM_OFFSET(QuestRecord, created_days_played, 24);
KSM_OFFSET(QuestRecord, notice, 28);
KSM_OFFSET(QuestRecord, objective_mode, 29);
KSM_OFFSET(QuestRecord, valid, 30);
KSM_OFFSET(QuestRecord, title, 31);
KSM_OFFSET(QuestRecord, summary, 95);
KSM_OFFSET(QuestRecord, gen_a, 287);
KSM_OFFSET(QuestRecord, gen_b, 288);
KSM_OFFSET(QuestRecord, rumour_kind3, 289);
KSM_OFFSET(QuestRecord, gen_value_a, 292);
KSM_OFFSET(QuestRecord, gen_value_b, 296);
KSM_OFFSET(QuestRecord, informant3, 300);
KSM_OFFSET(QuestRecord, area_x, 496);
KSM_OFFSET(QuestRecord, area_y, 500);
KSM_OFFSET(QuestRecord, area_label, 504);
KSM_OFFSET(QuestRecord, area_marker, 568);
KSM_OFFSET(QuestRecord, area_shown, 569);
KSM_OFFSET(QuestRecord, xarea_x, 572);
KSM_OFFSET(QuestRecord, xarea_y, 576);
KSM_OFFSET(QuestRecord, xarea_label, 580);
KSM_OFFSET(QuestRecord, xarea_marker, 644);
KSM_OFFSET(QuestRecord, xarea_shown, 645);
KSM_OFFSET(QuestRecord, line, 652);
KSM_OFFSET(QuestRecord, pending, 60856);
KSM_OFFSET(QuestRecord, pending_reply, 60857);
KSM_OFFSET(QuestRecord, opening_option, 60957);
KSM_OFFSET(QuestRecord, opening_flag, 61137);
KSM_OFFSET(QuestRecord, permissions, 61138);
KSM_OFFSET(QuestRecord, accepted, 61230);
KSM_OFFSET(QuestRecord, closed, 61231);
KSM_OFFSET(QuestRecord, completion_lock, 61232);
KSM_OFFSET(QuestRecord, completed_day, 61236);
KSM_OFFSET(QuestRecord, giver, 61240);
KSM_OFFSET(QuestRecord, location_x, 61244);
KSM_OFFSET(QuestRecord, location_y, 61248);
KSM_OFFSET(QuestRecord, wanted_item, 61257);
KSM_OFFSET(QuestRecord, wanted_mark, 61352);
KSM_OFFSET(QuestRecord, wanted_object, 61356);
KSM_OFFSET(QuestRecord, wanted_weight, 61360);
KSM_OFFSET(QuestRecord, delivered_weight, 61364);
KSM_OFFSET(QuestRecord, wanted_count, 61368);
KSM_OFFSET(QuestRecord, delivered_count, 61369);
KSM_OFFSET(QuestRecord, fetch, 61370);
KSM_OFFSET(QuestRecord, fetch_tip, 61371);
KSM_OFFSET(QuestRecord, wanted_grade, 61372);
KSM_OFFSET(QuestRecord, objective_result, 61436);
KSM_OFFSET(QuestRecord, objective_requirement, 61444);
KSM_OFFSET(QuestRecord, objective_target, 61464);
KSM_OFFSET(QuestRecord, objective_state, 61484);
KSM_OFFSET(QuestRecord, objective_mark, 61492);
KSM_OFFSET(QuestRecord, objective_area, 61572);
KSM_OFFSET(QuestRecord, objective_count, 61577);
KSM_OFFSET(QuestRecord, objective_line, 61587);
KSM_OFFSET(QuestRecord, objective_type, 61632);
KSM_OFFSET(QuestRecord, village, 61640);
KSM_OFFSET(QuestRecord, gen_count, 61644);
KSM_OFFSET(QuestRecord, reward_kind, 61645);
KSM_OFFSET(QuestRecord, reward_skill, 61646);
KSM_OFFSET(QuestRecord, reward_item, 61712);
KSM_OFFSET(QuestRecord, reward_count, 61716);
KSM_OFFSET(QuestRecord, craft_item, 61748);
KSM_OFFSET(QuestRecord, craft_value, 61752);
KSM_OFFSET(QuestRecord, craft_value2, 61756);
KSM_OFFSET(QuestRecord, side_quest, 61792);
KSM_OFFSET(QuestRecord, bird_sotu, 61816);

// objective_mode of a quest to fetch and deliver.
constexpr uint8_t FETCH_AND_DELIVER = 1;
// objective_type of an objective slot.
enum ObjectiveType {
    OBJ_EMPTY, OBJ_ITEMS, OBJ_GROUP_HALF, OBJ_GROUP_TOUCHED, OBJ_GROUP_DEAD, OBJ_BROUGHT_BACK, OBJ_GIVER_HOME
};
// reward_kind of a reward in goods.
constexpr uint8_t REWARD_GOODS = 2;
// The terrain code of the feature that objective_area 11 is near.
constexpr int FEATURE_TERRAIN = 5;

// The working buffers: the quest of the person talked to, the record a
// generator fills and its finished copy, and the record a scan, the daily
// expiry or the journal looks at.
extern QuestRecord quest_talk_buffer;
extern QuestRecord quest_generation_buffer;
extern QuestRecord quest_generation_copy;
extern QuestRecord quest_scan_buffer;

// What scan_quest_files found, newest acceptance first: the quest ids and
// their acceptance days, quest_scan_count of each.
extern std::vector<int32_t> quest_scan_ids;
extern std::vector<int32_t> quest_scan_keys;
extern int quest_scan_count;

// A line of the quests' debug log ("!quests").
void log_quests(const char* text);

// The quest numbers the game hands out: 1 to QUEST_ID_MOST (the counter
// that numbers them never comes near a number that would not fit).
constexpr int32_t QUEST_ID_MOST = 999999999;

// The file of a quest, "<id>.QST".
void quest_file_name(int32_t id, char* out, size_t cap);

// Writes the record whole into its file; a record whose creation day and
// month are both 0 is first stamped with today's date and days_played.
// False when the file could not be written (the old file stays; the
// failure is logged on "!quests").
bool write_quest_record(QuestRecord& record);
// Reads the quest into the buffer (cleared first): 1 when read, 0 when its
// file is missing or can't be used (the buffer then stays cleared). A
// damaged file (or a missing one its save lists) is taken from its previous
// copy; with none the quest is left out and dropped from the index, its
// file kept aside, and the player told by the quest's title.
int read_quest_record(int32_t id, QuestRecord& buffer);
// Lists the valid quests that pass the filter ("" every accepted quest;
// the tags "[uncompleted]", "[completed]", "[new]", "[nameid:N]",
// "[igndaygap:N]") into the scan tables, newest acceptance first (equal
// days in file order): the count. Answered from the index.
int scan_quest_files(const char* filter);
// Appends "[ok]" to the quest's permission tags (nothing for 0 or a
// missing file).
void open_side_quest(int32_t id);
// Stamps today as the completion day of a side quest whose lock is not set.
void complete_side_quest(int32_t id);
// Takes the quest out of play: accepted 0, closed 1, completion day 0; the
// file stays, the files of its side quests are deleted.
void close_quest(int32_t id);
// Deletes the quest's file through the save set and drops it from the
// index; false when it could not be deleted.
bool delete_quest_file(int32_t id);
// The four fields of a person's quest link cleared (slots 0-499).
void clear_npc_quest_link(int creature);
// The link cleared, a hired companion's service ended, the quest closed.
void drop_npc_quest(int creature, int32_t id);
// With the debug switch on: the text dump "QUEST-<id>.TXT" with its
// length checks; the errors found (also when the switch is off: 0).
int dump_quest_text(const QuestRecord& record);

// The index of the quest files' headers.
struct QuestHeader {
    int32_t id;
    int16_t type;
    uint8_t valid, accepted, closed;
    int32_t created_day;    // days_played
    int32_t accepted_day;   // days_played
    int32_t completed_day;
    int32_t giver;
    char title[sizeof QuestRecord::title + 1];  // to name the quest should its file be lost
};
// Game start: every quest file of the character folder (and every one its
// save lists) judged, and the header of each whole one. A damaged or
// missing file is taken from its previous copy; with none the quest is
// left out, its file kept aside, and the player told by its title where it
// is known. A file whose number the game never hands out is left out and
// kept aside, with a notice.
void load_quest_index();
const std::vector<QuestHeader>& quest_index();
// The header the index holds for a quest id: false when the index has none
// (not loaded, or no such quest file).
bool find_quest_header(int32_t id, QuestHeader& out);
// True when a quest of that number is in the index or a file of its name
// stands in the character folder.
bool quest_number_in_use(int32_t id);
// The highest quest id on disk, 0 none.
int32_t highest_quest_id();
// Per-game reset: no index, cleared buffers and scan tables, the quest
// switch on.
void reset_quests();
