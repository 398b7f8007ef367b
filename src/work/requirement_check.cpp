// The requirement screen, the task's snapshot of the pack, the reserved
// ground items and the ring of saved requirement tables.
#include "work/requirement_check.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/debug_log.h"
#include "base/platform.h"
#include "base/text_ring.h"
#include "console/console.h"
#include "creatures/creature_services.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_names.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/catalogue.h"
#include "ui/font.h"
#include "ui/message_line.h"
#include "ui/prompts.h"
#include "base/tag_text.h"
#include "work/requirement_types.h"
#include "work/requirements.h"

int requirement_row_shown = -1;
char requirement_task_title[100] = "";
int32_t requirement_ring_position = 0;
int (*required_item_selector)(int row) = select_required_item;

namespace {

// ------------------------------------------------------------ the snapshot

struct CollectSnapshot {
    bool whole;
    int task;
    int32_t ids[PLR_INV_SLOTS];
    int32_t counts[PLR_INV_SLOTS];
    uint8_t states[PLR_INV_SLOTS];
    ObjectRecord records[PLR_INV_SLOTS];  // of the ids that are instances
};
CollectSnapshot snapshot;
// The task the screen was last opened for, and the one still running (0
// once it has ended).
int last_task = 0;
int running_task = 0;

void take_collect_snapshot() {
    snapshot.whole = false;
    running_task = ++last_task;
    snapshot.task = running_task;
    std::memcpy(snapshot.ids, Plr.plr_inv_id, sizeof snapshot.ids);
    std::memcpy(snapshot.counts, Plr.plr_inv_count, sizeof snapshot.counts);
    std::memcpy(snapshot.states, Plr.plr_inv_state, sizeof snapshot.states);
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        const int id = snapshot.ids[s];
        if (obj_id_is_instance(id)) snapshot.records[s] = Objects[id - FIRST_INSTANCE_ID];
    }
    snapshot.whole = true;
    debug_message("save COLLECT.PLR");
    debug_message("save COLLECT2.PLR");
    debug_message("written");
}

// Every ground item the task marked goes back to being free.
void unmark_ground_items(bool only_uncounted) {
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        MapObject& o = Data[i];
        if (o.TYPE == KIND_UNUSED) break;
        if (o.TYPE != MK_ITEM || o.state != MAP_STATE_RESERVED) continue;
        if (only_uncounted && o.subkind != 0) continue;
        o.state = 0;
        o.subkind = 0;
    }
}

// ------------------------------------------------------------ drawing

constexpr int WINDOW_X = 495, WINDOW_Y = 152, WINDOW_W = 300, WINDOW_H = 200;
constexpr int CAP_X = 505, TEXT_X = 540, FIRST_LINE_Y = 182, LINE_STEP = 10;
constexpr int TELL_LINES = 3;
// The count each line asked for when the screen opened (a line's count
// falls as items are taken for it).
int counts_asked[REQUIREMENT_ROWS];

// Draws the text from (x, y) in lines of at most `chars` characters, broken
// at blanks; the lines drawn.
int draw_wrapped(int x, int y, int chars, int most_lines, const char* text, Uint32 colour) {
    int lines = 0;
    const char* p = text;
    while (*p && lines < most_lines) {
        while (*p == ' ') ++p;
        size_t take = std::strlen(p);
        if (take > size_t(chars)) {
            take = size_t(chars);
            while (take > 0 && p[take] != ' ') --take;
            if (take == 0) take = size_t(chars);
        }
        char line[128];
        copy_text(line, take + 1 < sizeof line ? take + 1 : sizeof line, p);
        draw_text_at(x, y + lines * LINE_STEP, line, colour, 1);
        ++lines;
        p += take;
    }
    return lines;
}

// What one line asks for: its title with the amount, length or count.
void line_text(int row, char* out, size_t cap) {
    const Requirement& r = requirements[row];
    char title[sizeof r.title + 1];
    copy_field(title, sizeof title, r.title, sizeof r.title);
    if (r.amount > 0.0f)
        format_text(out, cap, "%s of %s", weight_text(0, r.amount), title);
    else if (r.length > 0)
        format_text(out, cap, "%s of %s", length_text(0, r.length), title);
    else
        copy_text(out, cap, title);
    char more[40];
    if (r.count > 1) {
        format_text(more, sizeof more, " * %d", r.count);
        append_text(out, cap, more);
    }
    if (counts_asked[row] > r.count && r.count > 0) {
        format_text(more, sizeof more, " (of %d)", counts_asked[row]);
        append_text(out, cap, more);
    }
}

// The words under the list: what the line being looked at needs, or that
// everything is at hand.
void tell_line(int row, char* out, size_t cap) {
    if (row < 0) {
        copy_text(out, cap, "Ok, you have all the necessary equipment!");
        return;
    }
    const Requirement& r = requirements[row];
    char title[sizeof r.title + 1];
    copy_field(title, sizeof title, r.title, sizeof r.title);
    format_text(out, cap, "%s%s", r.optional ? "You may optionally use " : "You need ", title);
    if (r.rating_type != 0) {
        char more[160];
        format_text(more, sizeof more, " - preferably %s", lower_case_copy(requirement_type_name(r.rating_type)));
        append_text(out, cap, more);
    }
    if (r.length > 0) {
        char more[60];
        format_text(more, sizeof more, " (%s)", length_text(0, r.length));
        append_text(out, cap, more);
    }
    append_text(out, cap, ".");
}

// ------------------------------------------------------------ place lines

void refuse_setting() {
    show_message("!The setting you are at now doesn't meet the requirements!");
    pause_prompt();
}

// A text upper-cased into a buffer.
void upper_into(char* out, size_t cap, const char* text) {
    size_t n = 0;
    for (; text[n] && n + 1 < cap; ++n) out[n] = char(fold_upper((unsigned char)text[n]));
    out[n] = 0;
}

bool terrain_name_matches(int code, const char* upper_pattern, bool exact) {
    char name[100];
    upper_into(name, sizeof name, terrain_name(code));
    return exact ? std::strcmp(name, upper_pattern) == 0 : match_wildcards(upper_pattern, name) != 0;
}

// The place a [TERRAIN:words] tag asks for: the habitat of the world cell
// under the player shares a bit with the words, or the words as a pattern
// match the cell's terrain name.
bool terrain_suits(const char* words, const char* upper) {
    const int wx = plr_world_x(), wy = plr_world_y();
    return (terrain_class_at(wx, wy) & parse_terrain_keywords(words)) != 0 ||
           terrain_name_matches(stored_world_terrain_at(wx, wy), upper, false);
}
// [TILE:name]: the player's own square, by its name in any case.
bool tile_suits(const char*, const char* upper) {
    return terrain_name_matches(terrain_at(player_x, player_y), upper, true);
}
// [NEARBY_TILE:pattern]: the player's square or one of the eight around.
bool nearby_tile_suits(const char*, const char* upper) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (terrain_name_matches(terrain_at(player_x + dx, player_y + dy), upper, false)) return true;
    return false;
}

struct PlaceTag {
    const char* key;
    bool (*suits)(const char* value, const char* upper_value);
    const char* met;
};
const PlaceTag place_tags[] = {
    {"TERRAIN", terrain_suits, "Ok. You're at suitable terrain."},
    {"TILE", tile_suits, "Ok. You're standing on suitable location."},
    {"NEARBY_TILE", nearby_tile_suits, "Ok. You're at suitable location."},
};

// The first of the place tags the line holds: 1 met, 0 not, -1 when it
// holds none of them.
int check_place_tags(const char* tags) {
    for (const PlaceTag& tag : place_tags) {
        char value[TAG_TEXT_BYTES];
        copy_text(value, tag_value(tags, tag.key, ""));
        if (value[0] == 0) continue;
        char upper[TAG_TEXT_BYTES];
        upper_into(upper, sizeof upper, value);
        if (tag.suits(value, upper)) {
            show_message(tag.met);
            return 1;
        }
        refuse_setting();
        return 0;
    }
    return -1;
}

// A carcass on the player's square or one step away, one nobody is
// working on (no kind-53 mark at its place) preferred.
int check_carcass(Requirement& r) {
    int best = -1;
    bool best_free = false;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE == KIND_UNUSED) break;
        if (o.TYPE != MK_CARCASS || std::abs(o.x - player_x) > 1 || std::abs(o.y - player_y) > 1) continue;
        const bool free = find_map_object(MK_CARCASS_MARK, o.x, o.y) < 0;
        if (best < 0 || (free && !best_free)) {
            best = i;
            best_free = free;
        }
        if (free && o.x == player_x && o.y == player_y) break;
    }
    if (best < 0) {
        show_message("!You should have the carcass nearby on the ground, one step away at the most.");
        pause_prompt();
        return 0;
    }
    show_message("Ok. There's a carcass beside you.");
    r.place = best;
    r.source = REQ_SOURCE_GROUND;
    return 1;
}

bool is_place_type(int type) {
    switch (type) {
    case 56: case 58: case 59: case 60: case 62: case 63: case 64: case 65: case 66: return true;
    default: return false;
    }
}

bool open_water_near_player() {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (is_open_water_at(player_x + dx, player_y + dy)) return true;
    return false;
}

// What a selection round changed of the line: a round that changes nothing
// has taken nothing and ends the line.
struct LineState {
    int32_t count, length, found;
    float amount;
    bool operator==(const LineState&) const = default;
};
LineState state_of(const Requirement& r) { return {r.count, r.length, r.found_item, r.amount}; }

int select_items_for(int row) {
    for (uint8_t& s : Plr.plr_inv_state) s &= uint8_t(~1u);
    unmark_ground_items(true);
    int answer = 0;
    while (answer == 0) {
        const LineState before = state_of(requirements[row]);
        answer = required_item_selector(row);
        if (answer == 0 && state_of(requirements[row]) == before) answer = -1;
        char line[40];
        format_text(line, sizeof line, "#%d ot: %d", row, answer);
        debug_message(line);
    }
    show_used_items();
    return answer == 1 ? 1 : 0;
}

// The pounds the first line took (its chosen items, count times weight, or
// the amount taken).
float first_line_pounds() {
    float pounds = 0.0f;
    for (const Requirement& used : requirements_chosen) {
        if (used.type == 0) break;
        if (used.type != requirements[0].type || !obj_id_is_valid(used.found_item)) continue;
        if (used.amount > 0.0f) {
            pounds += used.amount;
            continue;
        }
        ObjectRecord r;
        obj_record(used.found_item, r);
        pounds += float(used.count > 0 ? used.count : 1) * r.weight;
    }
    return pounds;
}

// A line measured by the food of the first line (salt, water, cords) asks
// for as much as that food weighs, once it has been chosen.
void measure_by_first_line(int row) {
    Requirement& r = requirements[row];
    if (row == 0 || (r.per_pound <= 0.0f && r.feet_per_pound <= 0.0f)) return;
    const float pounds = first_line_pounds();
    if (r.per_pound > 0.0f) r.amount = std::max(0.01f, r.per_pound * pounds);
    if (r.feet_per_pound > 0.0f) r.length = std::max(1, int(std::ceil(r.feet_per_pound * pounds)));
}

}  // namespace

// ------------------------------------------------------------ the screen

void draw_requirement_list() {
    char title[sizeof requirement_task_title];
    upper_into(title, sizeof title, requirement_task_title);
    draw_window(WINDOW_X, WINDOW_Y, WINDOW_W, WINDOW_H, title, WIN_LIGHT);
    const Uint32 white = map_rgb(255, 255, 255);
    const int intro = draw_wrapped(WINDOW_X + 8, WINDOW_Y + 26, 35, 3,
                                   "To do this, you need the following equipment, materials and/or articles:", white);
    const int lines_end = WINDOW_Y + WINDOW_H - TELL_LINES * LINE_STEP - 8;
    int y = FIRST_LINE_Y;
    if (y < WINDOW_Y + 26 + intro * LINE_STEP + 4) y = WINDOW_Y + 26 + intro * LINE_STEP + 4;
    for (int row = 0; row < REQUIREMENT_ROWS && requirements[row].type != 0; ++row) {
        if (y + LINE_STEP > lines_end) break;
        // One key cap, at the line being looked at: a cap is taller than a
        // line, and the column beside the others stays empty for it.
        if (row == requirement_row_shown) {
            char key[8];
            format_text(key, sizeof key, "%d", row + 1);
            draw_key_caption(CAP_X, y - 5, key);
        }
        char text[240];
        line_text(row, text, sizeof text);
        const bool done = requirement_row_shown < 0 || row < requirement_row_shown;
        const Uint32 colour = row == requirement_row_shown ? map_rgb(252, 252, 84)
                              : done                        ? map_rgb(170, 230, 170)
                                                            : white;
        draw_wrapped(TEXT_X, y, 30, 1, text, colour);
        y += LINE_STEP;
    }
    char tell[400];
    tell_line(requirement_row_shown, tell, sizeof tell);
    draw_wrapped(WINDOW_X + 8, lines_end + 4, 35, TELL_LINES, tell, map_rgb(252, 252, 84));
}

const char* requirement_need_text(int row) {
    char* out = next_ring_text();
    out[0] = 0;
    if (row < 0 || row >= REQUIREMENT_ROWS || requirements[row].type == 0) return out;
    const Requirement& r = requirements[row];
    char what[240];
    if (r.amount > 0.0f || r.length > 0) {
        // A measured line's count is its shortest piece, no number wanted.
        char title[sizeof r.title + 1];
        copy_field(title, sizeof title, r.title, sizeof r.title);
        format_text(what, sizeof what, "%s of %s",
                    r.amount > 0.0f ? weight_text(0, r.amount) : length_text(0, r.length), title);
    } else {
        line_text(row, what, sizeof what);
    }
    format_text(out, TEXT_RING_BYTES, "!You need %s", what);
    if (r.rating_type != 0) {
        char more[160];
        format_text(more, sizeof more, " - preferably %s", lower_case_copy(requirement_type_name(r.rating_type)));
        append_text(out, TEXT_RING_BYTES, more);
    }
    append_text(out, TEXT_RING_BYTES, ".");
    return out;
}

int check_place_requirement(int row) {
    if (row < 0 || row >= REQUIREMENT_ROWS) return 0;
    Requirement& r = requirements[row];
    char tags[sizeof r.item_name + 1];
    copy_field(tags, sizeof tags, r.item_name, sizeof r.item_name);
    if (std::strchr(tags, '[')) {
        const int met = check_place_tags(tags);
        if (met >= 0) return met;
    }
    if (r.type == 52) return check_carcass(r);
    if (is_place_type(r.type)) {
        if (r.type == 56 || r.type == 63) obj_clear_staging();
        if (obj_meets_requirement(r.type, current_object)) return 1;
        if (r.type != 64) {
            pause_prompt();
            show_message("!The setting you are at now doesn't meet the requirements!");
            return 0;
        }
    }
    if (r.type == 55 && open_water_near_player()) {
        char line[60];
        format_text(line, sizeof line, "kayttolista #%d - kaytetty:", row);
        debug_message(line);
        show_message(message_by_key("REQ_WATER_OK"));
        return 1;
    }
    return select_items_for(row);
}

int Kay_Tarvikelista(const char* title) {
    debug_message("Kay_Tarvikelista");
    save_screen_under("statscreen");
    // What the screen said (a refusal, what was taken) is written again
    // over the message window it puts back, so that it stays in sight until
    // the player's next key.
    const uint32_t messages_before = message_count();
    // Kept before anything else, so that whatever the task does next can
    // be undone.
    take_collect_snapshot();
    if (requirement_check_off || requirements[0].type == 0) {
        free_screen_under("statscreen");
        return 1;
    }
    // The screen's drawing is shown as one frame, at the first wait for a
    // key or at its end.
    const GatheredPresents one_frame;
    copy_text(requirement_task_title, title ? title : "");
    debug_message(requirement_task_title);
    for (int row = 0; row < REQUIREMENT_ROWS; ++row) counts_asked[row] = requirements[row].count;
    for (int row = 0; row < REQUIREMENT_ROWS && requirements[row].type != 0; ++row) {
        measure_by_first_line(row);
        requirement_row_shown = row;
        draw_requirement_list();
        if (!check_place_requirement(row)) {
            restore_screen_under("statscreen");
            free_screen_under("statscreen");
            redraw_messages_since(messages_before);
            restore_collect_snapshot();
            return 0;
        }
        if (row + 1 < REQUIREMENT_ROWS && requirements[row + 1].type != 0) continue;
        requirement_row_shown = -1;
        draw_requirement_list();
        int answer = ask_continue_or_cancel();
        restore_screen_under("statscreen");
        free_screen_under("statscreen");
        redraw_messages_since(messages_before);
        // A pot is emptied only once the task is sure to go on.
        if (answer && !empty_chosen_pots()) answer = 0;
        if (!answer) {
            restore_collect_snapshot();
            show_message("!Canceled.");
        }
        return answer;
    }
    free_screen_under("statscreen");
    return 1;
}

// ------------------------------------------------------------ the snapshot

int restore_collect_snapshot() {
    if (!snapshot.whole || running_task == 0 || snapshot.task != running_task) return 0;
    unmark_ground_items(false);
    std::memcpy(Plr.plr_inv_id, snapshot.ids, sizeof snapshot.ids);
    std::memcpy(Plr.plr_inv_count, snapshot.counts, sizeof snapshot.counts);
    std::memcpy(Plr.plr_inv_state, snapshot.states, sizeof snapshot.states);
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        const int id = snapshot.ids[s];
        if (obj_id_is_instance(id)) obj_write_record(id, snapshot.records[s]);
    }
    drop_collect_snapshot();
    return 1;
}

void drop_collect_snapshot() {
    snapshot.whole = false;
    running_task = 0;
}

// ------------------------------------------------------------ reserved ground items

namespace {

bool reserved(const MapObject& o) { return o.TYPE == MK_ITEM && o.state == MAP_STATE_RESERVED; }

void unmark(MapObject& o) {
    o.state = 0;
    o.subkind = 0;
}

// Moves each reserved count out of its ground item into a set-aside record
// at (x, y) with the mark; every reserved item is unmarked.
void set_aside_reserved_ground(int x, int y, int act) {
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        MapObject& o = Data[i];
        if (o.TYPE == KIND_UNUSED) break;
        if (!reserved(o)) continue;
        const int count = o.subkind;
        unmark(o);
        if (count == 0) continue;
        char line[200];
        format_text(line, sizeof line, "#%d (act:%d) jaadyta: %s", i, act, obj_name(o.DATA, count, 0));
        debug_message(line);
        const int object_id = o.DATA;
        reduce_map_object(i, count);
        clear_staging_object();
        map_object_staging.TYPE = MK_SET_ASIDE;
        map_object_staging.x = uint16_t(x);
        map_object_staging.y = uint16_t(y);
        map_object_staging.DATA = object_id;
        map_object_staging.amount = uint16_t(count);
        map_object_staging.subkind = uint8_t(act);
        insert_map_object(-1);
    }
}

}  // namespace

void consume_reserved_ground_items() {
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        MapObject& o = Data[i];
        if (o.TYPE == KIND_UNUSED) break;
        if (!reserved(o)) continue;
        const int count = o.subkind;
        unmark(o);
        if (count > 0) reduce_map_object(i, count);
    }
    compact_map_objects();
}

void release_reserved_ground_items(int x, int y) { set_aside_reserved_ground(x, y, SET_ASIDE_FOR_TRAP); }

void place_reserved_items(int x, int y, int act) {
    set_aside_reserved_ground(x, y, act);
    for (Requirement& line : requirements_chosen) {
        if (line.type == 0 || line.found_item == 0 || line.placed != 1 || line.source != REQ_SOURCE_PACK) continue;
        clear_staging_object();
        map_object_staging.TYPE = MK_SET_ASIDE;
        map_object_staging.x = uint16_t(x);
        map_object_staging.y = uint16_t(y);
        map_object_staging.DATA = line.found_item;
        map_object_staging.amount = uint16_t(line.count < 0 ? 0 : line.count > MAP_AMOUNT_MAX ? MAP_AMOUNT_MAX : line.count);
        map_object_staging.subkind = uint8_t(act);
        insert_map_object(-1);
        // Put down once: a second call must not put it down again.
        line.placed = 0;
    }
}

// ------------------------------------------------------------ the ring

namespace {

std::string ring_file(int position) {
    char name[32];
    format_text(name, sizeof name, REQUIREMENT_RING_FILE, position);
    return name;
}

constexpr size_t RING_FILE_BYTES = sizeof requirements + sizeof requirements_chosen;
static_assert(RING_FILE_BYTES == 111200, "a ring file holds both tables");

}  // namespace

// A ring file carries the tables over one cooking check of this run, and a
// village's stocking cooks dozens of dishes on each map entry: the file is
// never synced, as nothing reads it after a restart. It is still never
// written in place: the old file goes first, and the new one is written
// beside it and renamed in whole, so a write cut short leaves no file under
// the ring's name rather than a mix of two pushes (renaming onto a name that
// is free also spares the disk the flush a replacing rename may bring).
int push_requirement_tables() {
    const int position = (requirement_ring_position + 1) % REQUIREMENT_RING_FILES;
    static std::vector<uint8_t> bytes(RING_FILE_BYTES);
    std::memcpy(bytes.data(), requirements, sizeof requirements);
    std::memcpy(bytes.data() + sizeof requirements, requirements_chosen, sizeof requirements_chosen);
    requirement_ring_position = position;
    const std::string name = ring_file(position);
    remove_file(name);
    if (!write_passing_file(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        // An older push's tables would be put back as this check's: gone,
        // the file gives nothing back.
        remove_file(name);
        debug_log("requirements", "the requirement tables could not be written");
        return 0;
    }
    return 1;
}

int pop_requirement_tables() {
    static std::vector<uint8_t> bytes;
    if (!read_whole_file(ring_file(requirement_ring_position), bytes, RING_FILE_BYTES + 1) ||
        bytes.size() != RING_FILE_BYTES)
        return 0;
    std::memcpy(requirements, bytes.data(), sizeof requirements);
    std::memcpy(requirements_chosen, bytes.data() + sizeof requirements, sizeof requirements_chosen);
    return 1;
}

// ------------------------------------------------------------ creatures

int cre_has_required_items(int creature, const Requirement* list) {
    if (list == nullptr || !cre_slot_valid(creature)) return 0;
    const CreatureRecord& c = Cre[creature];
    for (int i = 0; i < REQUIREMENT_LIST_ROWS && list[i].type != 0; ++i) {
        bool met = false;
        for (int s = -1; s < 20 && !met; ++s) {
            const int id = s < 0 ? c.wielded : c.inv_id[s];
            if (s >= 0 && c.inv_count[s] == 0) continue;
            if (!obj_id_is_valid(id)) continue;
            ObjectRecord r;
            obj_record(id, r);
            met = obj_meets_requirement_quietly(list[i].type, r) != 0;
        }
        if (!met) return 0;
    }
    return 1;
}

void reset_requirement_check() {
    drop_collect_snapshot();
    requirement_row_shown = -1;
    requirement_task_title[0] = 0;
    requirement_ring_position = 0;
    required_item_selector = select_required_item;
}
