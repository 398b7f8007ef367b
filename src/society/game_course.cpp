// The game courses: the table of tasks, the task file, the event counting
// and the bonuses.
#include "society/game_course.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "base/text_ring.h"
#include "creatures/area_events.h"
#include "game/player.h"
#include "game/save_load.h"
#include "game/save_set.h"
#include "game/save_words.h"
#include "maps/map_layers.h"
#include "objects/inventory.h"
#include "objects/object_store.h"
#include "ui/catalogue.h"
#include "ui/key_commands.h"
#include "ui/message_line.h"
#include "work/skill_bookkeeping.h"

CourseTaskRecord CourseTask = {};
int32_t course_counter = 0;
int32_t course_pending_bonus = -1;

namespace {

struct TaskRow {
    int id;
    const char* title;
    int bonus;
    int keys[4];  // 0 ends
};

// Every task: its title, the bonus it carries and the keys that help.
const TaskRow task_rows[] = {
    {1, "WATER", 0, {113, 1061}},
    {2, "A CLOSER LOOK", 0, {13, 120, 58}},
    {3, "PICKING UP", 0, {103, 71, 105}},
    {4, "MAKE A FIRE", 0, {100, 112, 115, 102}},
    {5, "TIMBERWORK", 0, {119, 115}},
    {6, "DO IT YOURSELF", 0, {77, 105}},
    {7, "FISHING", 10, {115, 101}},
    {8, "COOKERY", 11, {115, 45, 102}},
    {9, "SHELTER IN THE WOODS", 0, {115, 47}},
    {10, "THE SEARCH FOR THE WILDLIFE", 0, {115, 1064}},
    {11, "SPELL", 0, {1062}},
    {12, "A KILL", 0, {47, 49, 116}},
    {13, "HIDEWORKING", 0, {115, 98}},
    {14, "WATERCOURSE", 12, {77, 119, 109}},
    {15, "THE SETTLEMENT", 0, {1064, 67}},
    {16, "TRADING", 0, {67, 103, 71}},
    {17, "BUILDING", 0, {115, 109, 77}},
    {18, "AGRICULTURE", 13, {115}},
    {19, "A DOMESTIC ANIMAL", 0, {67, 97, 112, 59}},
    {20, "A COMPANION", 0, {67}},
    {21, "SETTING A TRAP", 0, {13, 97, 115, 105}},
    {22, "CHECKING THE TRAP", 0, {13, 1064}},
    {24, "NO MAN'S LAND", 0, {1064, 77, 115, 105}},
    {25, "TRACKING", 17, {115, 120, 1059}},
    {26, "A CATCH", 0, {115, 77, 1064}},
    {27, "SALMON AND TROUT", 0, {1064, 115, 77}},
    {28, "A CAVE", 0, {115, 1064, 77, 97}},
    {29, "ARCHERY", 0, {77, 119, 116}},
    {30, "THE SPIRIT WORLD", 0, {1062}},
    {31, "THE GREAT MAN OF THE FOREST", 0, {}},
    {32, "WARFARE", 15, {47}},
    {33, "LARGE-SCALE PASSIVE HUNTING", 0, {13, 115, 97}},
    {34, "CLOTHING", 0, {115, 77}},
    {35, "SOURCE OF LIVELIHOOD", 0, {105, 115, 101, 13}},
    {36, "WEAPONS OF THE NORTH", 0, {1064, 119}},
    {37, "SALT FROM THE COAST", 0, {1064, 67}},
    {38, "A HOUSE", 0, {115, 109, 77}},
    {39, "SAUNA", 0, {112, 102, 84, 97}},
    {40, "BIG ELK", 0, {1061, 98, 115}},
    {41, "BURIED INTO THE BOG", 0, {1064, 13, 116}},
    {42, "LEARNING BY DOING", 0, {115}},
    {43, "KAUMO FURS", 0, {1064, 115}},
    {44, "FOREIGN TRADERS", 16, {115, 67}},
    {45, "PREY IN A TRAP", 0, {115, 97}},
    {46, "A HARVEST", 0, {103, 71, 115}},
    {47, "AN ISLAND", 0, {77, 109, 97}},
    {48, "CHANGE OF THE SEASON", 0, {}},
    {49, "PLEASE THE FOREST", 0, {1062}},
};

const int course_one[] = {1, 2, 3, 4, 8, 5, 6, 7, 9, 11, 25, 10, 12, 13, 21, 22, 15, 16, 14, 26, 17, 18, 19, 20};
const int course_two[] = {35, 24, 46, 39, 33, 42, 45, 41, 37, 47, 29, 30, 31, 43, 34, 44, 27, 36, 28, 40, 38, 32, 48, 49};

const TaskRow* row_of(int id) {
    for (const TaskRow& r : task_rows)
        if (r.id == id) return &r;
    return nullptr;
}

// The description and completion blocks of a task from the course text
// file: ".<id>.<TITLE>" opens a task, "TEXT:" and "DONE:" lines follow.
void read_task_texts(int id, CourseTaskRecord& task) {
    std::string bytes;
    if (!read_text_file(resolve_path_ci(COURSE_TEXT_FILE), bytes, 1u << 20)) {
        char line[120];
        format_text(line, sizeof line, "%s missing: task %d has no texts", COURSE_TEXT_FILE, id);
        debug_log("!course", line);
        return;
    }
    char head[16];
    format_text(head, sizeof head, ".%d.", id);
    bool inside = false;
    int text = 0, done = 0;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("//", 0) == 0) continue;
        if (!line.empty() && line[0] == '.') {
            if (inside) break;
            inside = line.rfind(head, 0) == 0;
            continue;
        }
        if (!inside) continue;
        if (line.rfind("TEXT:", 0) == 0 && text < 4) copy_text(task.text[text++], line.c_str() + 5);
        else if (line.rfind("DONE:", 0) == 0 && done < 4) copy_text(task.done_text[done++], line.c_str() + 5);
    }
}

bool has_template_named(const char* name, int& type) {
    type = obj_template_by_name(name, 1);
    if (type > 0) return true;
    char line[120];
    format_text(line, sizeof line, "no item type \"%s\": the bonus item is left out", name);
    debug_log("!course", line);
    return false;
}

void give_named(const char* name, const char* message) {
    int type = 0;
    show_message(message);
    if (has_template_named(name, type)) plr_give_item(type, 1);
}

// TRACKING rises by 20 while it is below 80.
void improve_tracking() {
    const int slot = plr_skill_index("TRACKING");
    if (slot >= 0 && Plr.skill_level[slot] < 80) Plr.skill_level[slot] = uint8_t(Plr.skill_level[slot] + 20);
}

}  // namespace

void report_game_course_event(int event_id) {
    if (event_id <= 0 || Plr.course_task < 0 || Plr.course_event != event_id || Plr.course_done >= 1) return;
    if (++course_counter >= Plr.course_target) {
        Plr.course_done = 1;
        course_counter = 0;
    }
}

int course_task_ids(int course, const int** ids) {
    if (course == 1) {
        *ids = course_one;
        return int(sizeof course_one / sizeof *course_one);
    }
    if (course == 2) {
        *ids = course_two;
        return int(sizeof course_two / sizeof *course_two);
    }
    *ids = nullptr;
    return 0;
}

void fill_course_task(int task_id) {
    std::memset(&CourseTask, 0, sizeof CourseTask);
    CourseTask.one = 1;
    const TaskRow* r = row_of(task_id);
    if (!r) return;
    CourseTask.task_id = r->id;
    CourseTask.bonus = r->bonus;
    CourseTask.end_code = r->id == 20 || r->id == 49 ? COURSE_END_CODE : 0;
    copy_text(CourseTask.title, r->title);
    if (r->id == 1) copy_text(CourseTask.picture, "jarvi_400x300.jpg");
    for (int k = 0; k < 4 && r->keys[k]; ++k) copy_text(CourseTask.keys[k], key_command_keys(r->keys[k]));
    read_task_texts(r->id, CourseTask);
}

void write_course_task(bool first, std::vector<uint8_t>& file) {
    for (char* line : {CourseTask.keys[0], CourseTask.keys[1], CourseTask.keys[2], CourseTask.keys[3]}) {
        if (std::strlen(line) <= size_t(COURSE_KEY_LINE_MAX)) continue;
        line[COURSE_KEY_LINE_MAX - 2] = 0;
        append_text(line, 200, "..");
    }
    if (first) file.clear();
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&CourseTask);
    file.insert(file.end(), bytes, bytes + sizeof CourseTask);
}

namespace {
std::vector<uint8_t> course_file_bytes(int course);
}  // namespace

bool start_course(int course) {
    const int* ids = nullptr;
    if (course_task_ids(course, &ids) == 0) return false;
    const std::vector<uint8_t> file = course_file_bytes(course);
    if (!write_character_file(COURSE_TASK_FILE, file.data(), file.size())) {
        show_message("!Couldn't write the game-course tasks: the course is not started.");
        Plr.course_task = -1;
        return false;
    }
    Plr.course_task = 0;
    Plr.course_target = 0;
    Plr.course_event = 0;
    Plr.course_done = -1;
    course_counter = 0;
    return true;
}

namespace {
// A task file its save never listed is taken when it holds whole task
// records, each with its mark.
bool course_tasks_plausible(const void* data, size_t size) {
    if (size % sizeof(CourseTaskRecord) != 0) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t at = 0; at < size; at += sizeof(CourseTaskRecord))
        if (get_le32s(bytes + at + offsetof(CourseTaskRecord, one)) != 1) return false;
    return true;
}
}  // namespace

namespace {
// The course the record follows, as far as the record tells it: the task
// shown (awaited) at its place in one course's list, or a bonus only one
// course hands out. 0 when it can't be told.
int course_of_record() {
    if (Plr.course_task < 0) return 0;
    for (int course = 1; course <= 2; ++course) {
        const int* ids = nullptr;
        const int count = course_task_ids(course, &ids);
        if (Plr.course_task < count && Plr.course_event != 0 && ids[Plr.course_task] == Plr.course_event) return course;
    }
    switch (Plr.course_bonus_handled) {
    case 10: case 11: case 12: case 13: case 17: return 1;
    case 15: case 16: return 2;
    default: return 0;
    }
}

// The course's tasks as start_course writes them.
std::vector<uint8_t> course_file_bytes(int course) {
    const int* ids = nullptr;
    const int count = course_task_ids(course, &ids);
    std::vector<uint8_t> file;
    for (int i = 0; i < count; ++i) {
        fill_course_task(ids[i]);
        write_course_task(i == 0, file);
    }
    std::memset(&CourseTask, 0, sizeof CourseTask);
    return file;
}

void end_course() {
    Plr.course_task = -1;
    Plr.course_done = -1;
    Plr.course_event = 0;
}

// The course's tasks made anew from the course itself, which goes on where
// the record is; a course the record does not tell ends (the player may
// choose it again on the course screen) and its task file goes.
ResetFile course_tasks_anew() {
    ResetFile f;
    const int course = course_of_record();
    if (course == 0) {
        end_course();
        f.remove = true;
        return f;
    }
    f.bytes = course_file_bytes(course);
    f.cost_key = "SAVE_COST_COURSE_REMADE";
    return f;
}
}  // namespace

void check_course_tasks() {
    std::vector<uint8_t> bytes;
    const LoadedFile got = load_file_or_reset(COURSE_TASK_FILE, bytes,
                                              size_t(COURSE_TASK_MAX_ID) * sizeof(CourseTaskRecord),
                                              course_tasks_plausible, course_tasks_anew);
    if (got == LoadedFile::Reset || Plr.course_task < 0) return;
    if (bytes.size() >= size_t(Plr.course_task + 1) * sizeof(CourseTaskRecord)) return;
    if (got == LoadedFile::NotSaved) {
        // The file was taken away by a reset that ended the course (and
        // told so), and the record was not saved since: the course ends
        // again, without a second word. (A file that was never saved at
        // all is left as it was.)
        SaveSetEntry gone;
        if (save_set_entry(COURSE_TASK_FILE, gone) && (gone.flags & SET_GONE)) end_course();
        return;
    }
    // A record that runs a course its task file can't serve (a record taken
    // from an older backup, or the empty file an earlier version's reset
    // left): the tasks are made anew, or the course ends, and either way
    // the player is told.
    const ResetFile f = course_tasks_anew();
    const std::string cost = save_words(f.cost_key ? f.cost_key : "SAVE_COST_COURSE");
    char text[CATALOGUE_TEXT_BYTES];
    fill_message_format(text, sizeof text, save_words("SAVE_COURSE_TASKS_MISSING"), {COURSE_TASK_FILE, cost.c_str()});
    tell_player(text);
    if (f.remove) delete_character_file(COURSE_TASK_FILE);
    else repair_character_file(COURSE_TASK_FILE, f.bytes.data(), f.bytes.size());
}

bool read_course_task(int index, CourseTaskRecord& out) {
    if (index < 0) return false;
    std::vector<uint8_t> bytes;
    const FileVerdict v = read_character_file(COURSE_TASK_FILE, bytes, size_t(COURSE_TASK_MAX_ID) * sizeof out);
    if (v != FileVerdict::Good && v != FileVerdict::Unlisted) return false;
    const size_t offset = size_t(index) * sizeof out;
    if (bytes.size() % sizeof out != 0 || offset + sizeof out > bytes.size()) return false;
    std::memcpy(&out, bytes.data() + offset, sizeof out);
    return true;
}

bool course_show_task() {
    if (Plr.course_task < 0 || !read_course_task(Plr.course_task, CourseTask)) return false;
    Plr.course_event = CourseTask.task_id;
    if (Plr.course_done < 1) {
        if (course_pending_bonus <= 0) course_pending_bonus = CourseTask.bonus;
        Plr.course_done = 0;
    }
    return true;
}

bool course_acknowledge_task() {
    if (Plr.course_task < 0 || Plr.course_done != 1) return false;
    Plr.course_event = 0;
    Plr.course_task += 1;
    Plr.course_done = -1;
    return true;
}

void apply_course_bonus() {
    const int code = course_pending_bonus;
    if (code < 1) return;
    if (code == Plr.course_bonus_handled) {
        course_pending_bonus = -1;
        return;
    }
    // The camps and the traders are placed on the world map: the bonus
    // waits for it.
    if ((code == 15 || code == 16) && !is_world_map()) return;
    Plr.course_bonus_handled = uint8_t(code);
    show_message("#A game-course event is coming up...");
    if (!skip_message_pauses) pause_prompt();
    switch (code) {
        case 10: give_named("FISHING ROD", "+You got a fishing rod!"); break;
        case 11: give_named("PIKE", "+You got a fresh pike!"); break;
        case 12: give_named("HANDAXE", "+You got an axe!"); break;
        case 13:
            show_message("+You got equipment for agriculture!");
            give_agriculture_kit();
            break;
        case 15:
            show_message("+There are Rororad camps in this region!");
            for (int i = 0; i < 3; ++i) add_group_area_record(500);
            break;
        case 16:
            show_message("+There are some foreign traders in this region!");
            for (int i = 0; i < 3; ++i) add_group_area_record(510);
            break;
        case 17:
            show_message("+You have improved in tracking!");
            improve_tracking();
            break;
        default: break;
    }
    course_pending_bonus = -1;
}

void give_agriculture_kit() {
    static const int kinds[3] = {432, 435, 434};
    for (int round = 0; round < 3; ++round) {
        for (int kind : kinds) {
            int type = -1;
            for (int i = 0; i < ITEM_TYPE_COUNT && type < 0; ++i)
                if (ItemTypes[i].kind == kind && ItemTypes[i].item_class != 0 && ItemTypes[i].item_class != ITEM_PLANT)
                    type = i;
            if (type < 0) continue;
            const int amount = 2 + random_below(3);
            plr_give_item(type, amount);
        }
    }
    int shovel = 0;
    if (has_template_named("SHOVEL", shovel)) plr_give_item(shovel, 1);
}

void reset_game_course() {
    course_counter = 0;
    course_pending_bonus = -1;
    std::memset(&CourseTask, 0, sizeof CourseTask);
}
