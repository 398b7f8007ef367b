// The requirement tables and the questions the tasks ask of them.
#include "work/requirements.h"

#include <cstring>

#include "base/debug_log.h"
#include "base/text_ring.h"
#include "creatures/creature_files.h"
#include "creatures/culture_goods.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_names.h"
#include "objects/object_store.h"
#include "ui/message_line.h"
#include "work/herblore.h"
#include "work/requirement_types.h"
#include "work/work_services.h"

// Keeps the list of things a task needs and answers questions about it. A line is built in the one
// shared scratch record, then completed and copied into the task's table, or copied as it stands
// into a short working list. Clearing a table or list also clears the scratch, so a line is filled
// in after the clearing and before the adding. The item searches run the type test over item types
// or map records, and the set-aside functions turn used-up pack lines of the chosen table into map
// records.
Requirement requirement_scratch;
Requirement requirements[REQUIREMENT_ROWS];
Requirement requirements_chosen[REQUIREMENT_ROWS];
int32_t chosen_object_ids[REQUIREMENT_ROWS];
int32_t chosen_object_lines[REQUIREMENT_ROWS];
Requirement creature_requirement_list[REQUIREMENT_LIST_ROWS];

namespace {

// The number of lines in use (the first free record ends them).
int lines_in_use() {
    // The bound matters only for a table with no free record; the adding functions keep row 99
    // free.
    int n = 0;
    while (n < REQUIREMENT_ROWS && requirements[n].type != 0) ++n;
    return n;
}

// The scratch with its defaults: a title that is empty or begins with "+"
// becomes the type's default title, the rest of a "+" title after a blank.
void give_defaults(Requirement& r) {
    // A full title of the caller's own keeps the caller's help too; past this point both are
    // replaced.
    if (r.title[0] != 0 && r.title[0] != '+') return;
    // The rest is saved first because it lies inside the title field that is cleared below. With
    // type 1001, item name "Birch bark" and title "+for roof", the result is "Birch bark for
    // roof".
    char rest[sizeof r.title];
    copy_text(rest, r.title[0] == '+' ? r.title + 1 : "");
    const bool had_plus = r.title[0] == '+';
    char title[sizeof r.title];
    if (r.type == REQUIREMENT_NAMED_ITEM)
        copy_field(title, sizeof title, r.item_name, sizeof r.item_name);
    else
        copy_text(title, requirement_default_title(r.type));
    if (had_plus) {
        append_text(title, sizeof title, " ");
        append_text(title, sizeof title, rest);
    }
    // Zeroing the whole field first leaves no bytes of a longer old title behind the new one; the
    // record goes to files as it lies in memory.
    std::memset(r.title, 0, sizeof r.title);
    copy_text(r.title, title);
    std::memset(r.help, 0, sizeof r.help);
    // A named item has no type help, so its help ends up empty even if the caller had set one.
    if (r.type != REQUIREMENT_NAMED_ITEM) copy_text(r.help, requirement_type_help(r.type));
}

void refuse_line(const char* what) {
    char line[120];
    format_text(line, sizeof line, "%s: %d lines in use, the line of type %d is not added", what, REQUIREMENT_MOST,
                requirement_scratch.type);
    debug_log("requirements", line);
}

// One kind-127 record of an object and a count at a square.
void set_aside(int x, int y, int object_id, int count, uint8_t mark, uint32_t due) {
    clear_staging_object();
    map_object_staging.TYPE = MK_SET_ASIDE;
    map_object_staging.x = uint16_t(x);
    map_object_staging.y = uint16_t(y);
    map_object_staging.DATA = object_id;
    // The map amount is 16 bits, so the count is held between 0 and MAP_AMOUNT_MAX before the
    // cast; otherwise -1 would become 65535.
    map_object_staging.amount = uint16_t(count < 0 ? 0 : count > MAP_AMOUNT_MAX ? MAP_AMOUNT_MAX : count);
    map_object_staging.subkind = mark;
    map_object_staging.expire_minute = due;
    insert_map_object(-1);
}

bool used_up_from_pack(const Requirement& line) {
    return line.type != 0 && line.found_item != 0 && line.remove == 1 && line.source == REQ_SOURCE_PACK;
}

}  // namespace

void clear_requirement_scratch() {
    // Type 0 makes the cleared scratch a free record as well, which is why the clearing functions
    // can copy it into every row.
    std::memset(&requirement_scratch, 0, sizeof requirement_scratch);
    requirement_scratch.count = REQUIREMENT_DEFAULT_COUNT;
    requirement_scratch.limit = REQUIREMENT_DEFAULT_LIMIT;
}

void clear_requirement_tables() {
    std::memset(requirements_chosen, 0, sizeof requirements_chosen);
    std::memset(chosen_object_ids, 0, sizeof chosen_object_ids);
    std::memset(chosen_object_lines, 0, sizeof chosen_object_lines);
    clear_requirement_scratch();
    for (Requirement& r : requirements) r = requirement_scratch;
}

void clear_requirement_list(Requirement* list) {
    if (list == nullptr) return;
    clear_requirement_scratch();
    for (int i = 0; i < REQUIREMENT_LIST_ROWS; ++i) list[i] = requirement_scratch;
}

int add_requirement() {
    const int n = lines_in_use();
    // With 98 lines in use the new one goes to row 98 and row 99 stays free as the end mark; with
    // 99 it is refused and the scratch is left untouched.
    if (n >= REQUIREMENT_MOST) {
        refuse_line("add_requirement");
        return 0;
    }
    // The defaults are written into the scratch itself. Adding a second line without clearing it
    // keeps the first line's title and help, even under another type.
    give_defaults(requirement_scratch);
    requirements[n] = requirement_scratch;
    return 1;
}

int insert_requirement_first() {
    if (lines_in_use() >= REQUIREMENT_MOST) {
        refuse_line("insert_requirement_first");
        return 0;
    }
    // The ranges overlap, hence memmove. At most 98 lines are in use here, so the record pushed
    // off the end is a free one. Row numbers taken before the call are one too low after it.
    std::memmove(&requirements[1], &requirements[0], sizeof(Requirement) * (REQUIREMENT_ROWS - 1));
    give_defaults(requirement_scratch);
    requirements[0] = requirement_scratch;
    return 1;
}

void add_requirement_to_list(Requirement* list) {
    if (list == nullptr) return;
    // No defaults are given here, and all 25 records may fill up, so a reader must stop at the
    // list's size as well as at type 0.
    for (int i = 0; i < REQUIREMENT_LIST_ROWS; ++i) {
        if (list[i].type != 0) continue;
        list[i] = requirement_scratch;
        return;
    }
}

int LoydettyTarvike(int type) {
    // A listed line with nothing found also answers 0, but without the message.
    for (int i = 0; i < REQUIREMENT_ROWS && requirements[i].type != 0; ++i)
        if (requirements[i].type == type) return requirements[i].found_item;
    show_message("!Bug in LoydettyTarvike() function. Report!");
    return 0;
}

int first_container_requirement() {
    for (int i = 0; i < REQUIREMENT_ROWS && requirements[i].type != 0; ++i)
        if (requirements[i].container != 0) return i;
    return -1;
}

void show_requirement_help(int row) {
    if (row < 0 || row >= REQUIREMENT_ROWS) return;
    // One byte longer than the field, so that help filling all 200 bytes still gets its end mark.
    char help[sizeof requirements[row].help + 1];
    copy_field(help, sizeof help, requirements[row].help, sizeof requirements[row].help);
    if (help[0] == 0) return;
    char line[sizeof help + 4];
    format_text(line, sizeof line, "_(%s)", help);
    show_message(line);
}

int current_object_meets_requirement(int type) {
    // The whole record is kept, not just the type, so whatever the test may change in the first
    // line is undone too.
    const Requirement kept = requirements[0];
    requirements[0].type = type;
    const int met = obj_meets_requirement(type, current_object);
    requirements[0] = kept;
    return met;
}

namespace {
constexpr int KOTA_COVER = 70;
}  // namespace

int first_template_meeting(int type) {
    if (type == KOTA_COVER) {
        // The cover a kota is known by: a reindeer's finished hide.
        const int id = make_template_fur_item();
        // This is an object id, not an index into ItemTypes like the answer of the loop below.
        return id > 0 ? id : -1;
    }
    for (int t = 0; t < ITEM_TYPE_COUNT; ++t) {
        if (ItemTypes[t].item_class == 0) continue;
        if (obj_meets_requirement_quietly(type, ItemTypes[t])) return t;
    }
    return -1;
}

int item_type_by_name(const char* name) {
    if (name == nullptr || name[0] == 0) return 0;
    // Kept in a buffer of its own, because upper_case_copy is called again for each type compared.
    char wanted[sizeof(ObjectRecord::name) + 1];
    copy_text(wanted, upper_case_copy(name));
    // Starts at 1 because 0 is the answer for no match.
    for (int t = 1; t < ITEM_TYPE_COUNT; ++t) {
        if (ItemTypes[t].item_class == 0) continue;
        char own[sizeof(ObjectRecord::name) + 1];
        copy_field(own, sizeof own, ItemTypes[t].name, sizeof ItemTypes[t].name);
        if (std::strcmp(upper_case_copy(own), wanted) == 0) return t;
    }
    return 0;
}

int map_item_meeting_at(int type, int x, int y) {
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        // The first unused record ends the search, so items must lie before it to be found.
        if (o.TYPE == KIND_UNUSED) break;
        if (o.TYPE != MK_ITEM || o.x != x || o.y != y || !obj_id_is_valid(o.DATA)) continue;
        ObjectRecord r;
        obj_record(o.DATA, r);
        if (obj_meets_requirement_quietly(type, r)) return i;
    }
    return MAP_NO_RECORD;
}

int obj_container_type(const ObjectRecord& record) {
    // Tested before the contents, so a container item answers 2 whether or not it holds something.
    if (record.kind == 331 || record.kind == 351 || record.item_class == ITEM_CONTAINER) return 2;
    if (record.kind == 350) return 1;
    // A filled container is the record of its contents, linked to it.
    return record.contents != 0 ? 1 : 0;
}

void leave_used_items_at(int x, int y) {
    for (const Requirement& line : requirements_chosen)
        if (used_up_from_pack(line)) set_aside(x, y, line.found_item, line.count, SET_ASIDE_FOR_TRAP, 0);
}

void leave_used_items_cooking(int minutes) {
    // Negative minutes count as 0: at minute 1000, 45 gives 1045 and -5 gives 1000.
    const uint32_t due = uint32_t(Plr.total_minutes + (minutes > 0 ? minutes : 0));
    for (const Requirement& line : requirements_chosen)
        if (used_up_from_pack(line) && !line.kept) set_aside(player_x, player_y, line.found_item, line.count, 0, due);
}

void list_ground_stash() {
    for (const Requirement& line : requirements_chosen) {
        if (line.type == 0 || line.found_item == 0 || line.remove != 1 || line.source != REQ_SOURCE_GROUND) continue;
        char text[200];
        format_text(text, sizeof text, "datastash: %d x %s (data #%d)", line.count,
                    obj_name(line.found_item, line.count, 0), line.place);
        show_message(text);
    }
}

const char* requirement_item_name(int naming, const ObjectRecord& record) {
    // The record is named through this shared scratch, with -1 in place of an object id; its
    // earlier content is lost.
    naming_scratch = record;
    const char* full = obj_name(-1, 1, 0);
    if (naming == 100) return full;
    // From "Roasted elk cut", 98 gives "Roasted" and 99 gives "cut"; a single word is returned
    // whole by both. These cases come before the plant test, so a plant named this way goes by its
    // display name.
    if (naming == 98 || naming == 99) {
        char* out = next_ring_text();
        const char* start = full;
        size_t length = std::strcspn(full, " ");
        if (naming == 99) {
            const char* blank = std::strrchr(full, ' ');
            if (blank) start = blank + 1;
            length = std::strlen(start);
        }
        // The size includes the end mark, which is what cuts the first word off: "Roasted" has 7
        // letters, so 8 is passed.
        copy_text(out, length + 1 < size_t(TEXT_RING_BYTES) ? length + 1 : size_t(TEXT_RING_BYTES), start);
        return out;
    }
    if (record.item_class == ITEM_PLANT) return herb_known_name(record);
    if (record.kind == 490) return full;
    char* out = next_ring_text();
    copy_field(out, TEXT_RING_BYTES, record.name, sizeof record.name);
    return out;
}

void reset_requirement_tables() {
    clear_requirement_tables();
    clear_requirement_list(creature_requirement_list);
    clear_requirement_scratch();
}
