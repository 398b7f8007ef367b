// What a task needs: the requirement record, the task's two requirement
// tables (what it asks for, and what was chosen for each line), the scratch
// record a line is built in, the short working lists that creature tasks
// build and test at once, and the small questions the tasks ask of them.
//
// The titles of the requirement types and the test whether an object meets
// one: work/requirement_types.h. The requirement screen, the snapshot that
// a cancelled task goes back to, the reserved ground items and the ring of
// saved tables: work/requirement_check.h.
#pragma once

#include <cstdint>

#include "base/platform.h"

struct ObjectRecord;

// One line of what a task needs, as it is kept in the tables and written
// to the requirement ring files (so its layout is fixed).
struct Requirement {
    char title[100];          // empty or "+..." gets its type's default title when added
    char help[200];           // the type's help when the title was defaulted
    int32_t reserved_300;
    int32_t container;        // 1: the item must be a container
    uint8_t naming;           // 0 none, 1 name_text, 98 first word, 99 last word, 100 whole name
    char name_text[100];      // the name given by the recipe line
    uint8_t placed;           // chosen table: with source 2 the task puts the count on the map
    uint8_t reserved_410[2];
    int32_t type;             // requirement type code; 0 marks a free record and ends a table
    char item_name[50];       // the item asked for by type 1001; a place line's [KEY:value] tags
    uint8_t remove;           // 1: the chosen item is used up
    uint8_t reserved_467;
    int32_t count;            // needed; 0 asks the player, up to the limit
    int32_t reserved_472;
    int32_t limit;            // the most the player may choose
    uint8_t multiplies;       // 1: the count chosen multiplies the work
    uint8_t reserved_481[3];
    float amount;             // weight or volume needed, 0 when none
    float per_pound;          // amount asked per pound of the food the first line took, 0 none
    int32_t length;           // total length needed, 0 when none
    int32_t min_length;       // the shortest piece that counts, 0 any
    float feet_per_pound;     // length in feet asked per pound of that food, 0 none
    int32_t substitute;       // a length line: the length (and shortest piece) asked
                              // instead of a piece its rating type does not name, 0 none
    uint8_t ground;           // 1: may be taken from the ground
    uint8_t reserved_509;
    uint8_t source;           // where the chosen item came from (REQ_SOURCE_*)
    uint8_t reserved_511;
    int32_t place;            // Data index of a ground item (or of the carcass)
    int32_t found_item;       // object id found or chosen for the line, 0 none
    int32_t rating_type;      // the type whose tool table rates the chosen item, 0 none
    int32_t reserved_524;
    uint8_t optional;         // 1: may be left unmet
    uint8_t no_quality;       // 1: does not count in the product's quality
    uint8_t reserved_530[22];
    uint8_t kept;             // 1: a used-up pack line stays off the map while food cooks
    uint8_t reserved_553[3];
};
KSM_RECORD(Requirement, 556);
KSM_OFFSET(Requirement, title, 0);
KSM_OFFSET(Requirement, help, 100);
KSM_OFFSET(Requirement, reserved_300, 300);
KSM_OFFSET(Requirement, container, 304);
KSM_OFFSET(Requirement, naming, 308);
KSM_OFFSET(Requirement, name_text, 309);
KSM_OFFSET(Requirement, placed, 409);
KSM_OFFSET(Requirement, reserved_410, 410);
KSM_OFFSET(Requirement, type, 412);
KSM_OFFSET(Requirement, item_name, 416);
KSM_OFFSET(Requirement, remove, 466);
KSM_OFFSET(Requirement, reserved_467, 467);
KSM_OFFSET(Requirement, count, 468);
KSM_OFFSET(Requirement, reserved_472, 472);
KSM_OFFSET(Requirement, limit, 476);
KSM_OFFSET(Requirement, multiplies, 480);
KSM_OFFSET(Requirement, reserved_481, 481);
KSM_OFFSET(Requirement, amount, 484);
KSM_OFFSET(Requirement, per_pound, 488);
KSM_OFFSET(Requirement, length, 492);
KSM_OFFSET(Requirement, min_length, 496);
KSM_OFFSET(Requirement, feet_per_pound, 500);
KSM_OFFSET(Requirement, substitute, 504);
KSM_OFFSET(Requirement, ground, 508);
KSM_OFFSET(Requirement, reserved_509, 509);
KSM_OFFSET(Requirement, source, 510);
KSM_OFFSET(Requirement, reserved_511, 511);
KSM_OFFSET(Requirement, place, 512);
KSM_OFFSET(Requirement, found_item, 516);
KSM_OFFSET(Requirement, rating_type, 520);
KSM_OFFSET(Requirement, reserved_524, 524);
KSM_OFFSET(Requirement, optional, 528);
KSM_OFFSET(Requirement, no_quality, 529);
KSM_OFFSET(Requirement, reserved_530, 530);
KSM_OFFSET(Requirement, kept, 552);
KSM_OFFSET(Requirement, reserved_553, 553);

constexpr int REQUIREMENT_ROWS = 100;
// At most this many lines are added to one task, so that a free record
// always ends the table.
constexpr int REQUIREMENT_MOST = REQUIREMENT_ROWS - 1;
constexpr int REQUIREMENT_LIST_ROWS = 25;
constexpr int REQUIREMENT_DEFAULT_COUNT = 1;
constexpr int REQUIREMENT_DEFAULT_LIMIT = 1000;
// The type that names one item by the record's item name.
constexpr int REQUIREMENT_NAMED_ITEM = 1001;
// Where a chosen item came from.
constexpr uint8_t REQ_SOURCE_GROUND = 1;
constexpr uint8_t REQ_SOURCE_PACK = 2;
// The mark (subkind) of the set-aside record a trap's materials become.
constexpr uint8_t SET_ASIDE_FOR_TRAP = 27;

// The record being built, the task's requirements in order (the first
// record of type 0 ends them), the lines as chosen, and the object ids
// already chosen for this task.
extern Requirement requirement_scratch;
extern Requirement requirements[REQUIREMENT_ROWS];
extern Requirement requirements_chosen[REQUIREMENT_ROWS];
extern int32_t chosen_object_ids[REQUIREMENT_ROWS];
// Beside each chosen id, the line that chose it, counted from 1: a line
// short of its count takes more of the same item, which another line may
// not. 0: the task set the id aside for no line (no line may choose it).
extern int32_t chosen_object_lines[REQUIREMENT_ROWS];
// The working list that a creature's task builds and tests within one call.
extern Requirement creature_requirement_list[REQUIREMENT_LIST_ROWS];

// The scratch record zero, with count 1 and limit 1000.
void clear_requirement_scratch();
// The chosen table and the chosen ids zero; every requirement a cleared
// scratch record (the scratch is left cleared).
void clear_requirement_tables();
// Every record of a 25-record list a cleared scratch record.
void clear_requirement_list(Requirement* list);
// Gives the scratch its defaults and appends it after the last line in use:
// an empty title, or one beginning with "+", becomes the type's default
// title (the item name for 1001) followed by the rest after a blank, with
// the type's help. 0, with a debug line, when 99 lines are in use.
int add_requirement();
// The same record put first, every other line one place down. 0 (nothing
// moved, a debug line) when 99 lines are in use.
int insert_requirement_first();
// Copies the scratch as it stands into the first free record of a list;
// nothing when all 25 are taken. A creature's task builds its lines in
// creature_requirement_list so.
void add_requirement_to_list(Requirement* list);

// The found item of the first line of that type; a line the task never
// listed is a fault of the task: the bug text and 0.
int LoydettyTarvike(int type);
// The first line asking for a container, -1 when none.
int first_container_requirement();
// Shows "_(help)" of the line; nothing when it has no help.
void show_requirement_help(int row);
// Whether the current object meets the type; the first line's type stands
// in for the test and is put back.
int current_object_meets_requirement(int type);
// The first item type (0..399) that meets the type, -1 when none. Type 70
// makes a reindeer's finished hide instead and answers its object id (-1
// when none could be made).
int first_template_meeting(int type);
// The first item type (1..399) whose whole name is the text, whatever the
// case; 0 when none. Draws no random number.
int item_type_by_name(const char* name);
// The Data index of the first item lying exactly at (x, y) that meets the
// type, -1000 when none.
int map_item_meeting_at(int type, int x, int y);
// 2 for kinds 331 and 351 and every container, 1 for kind 350 or an item
// holding contents (a filled container's record), else 0.
int obj_container_type(const ObjectRecord& record);
// The used-up pack lines of the chosen table left at the work place as
// set-aside records: for a trap at (x, y), marked for it; for cooking at
// the player's square, due after the minutes (lines marked kept stay off).
void leave_used_items_at(int x, int y);
void leave_used_items_cooking(int minutes);
// Shows each used-up line taken from the ground (a developer's aid).
void list_ground_stash();
// The name a product takes from a chosen item: 100 the full display name,
// 99 its last word, 98 its first word, otherwise the name as the player
// knows it (a plant by the plant knowledge, raw fish by its display name).
const char* requirement_item_name(int naming, const ObjectRecord& record);

// The per-game reset of the tables, the scratch and the working list.
void reset_requirement_tables();
