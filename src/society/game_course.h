// Game courses: an optional chain of guided tasks for a new player. The
// chosen course's tasks are written into the character folder; actions all
// over the game report numbered events, and the event the current task
// waits for completes it. Some tasks hand out a bonus when first shown.
#pragma once

#include <cstdint>
#include <vector>

#include "base/platform.h"

// One task as the task file holds it, and the current task in memory.
struct CourseTaskRecord {
    int32_t bonus;            // 0: bonus code given when the task is first shown, 0 none
    char title[100];          // 4: upper case
    char text[4][200];        // 104: the description, shown one block after another
    int32_t task_id;          // 904: 1-49; also the event that completes it
    int32_t one;              // 908: always 1
    char done_text[4][200];   // 912: shown when the task is done
    char picture[52];         // 1712: only the first task of course 1 has one
    int32_t end_code;         // 1764: 14 on the last task of a course
    char keys[4][200];        // 1768: related key-command lines
};
KSM_RECORD(CourseTaskRecord, 2568);
KSM_OFFSET(CourseTaskRecord, title, 4);
KSM_OFFSET(CourseTaskRecord, text, 104);
KSM_OFFSET(CourseTaskRecord, task_id, 904);
KSM_OFFSET(CourseTaskRecord, one, 908);
KSM_OFFSET(CourseTaskRecord, done_text, 912);
KSM_OFFSET(CourseTaskRecord, picture, 1712);
KSM_OFFSET(CourseTaskRecord, end_code, 1764);
KSM_OFFSET(CourseTaskRecord, keys, 1768);

constexpr const char* COURSE_TASK_FILE = "taskdata.ksm";
// The installation file of the tasks' descriptions and completion texts.
constexpr const char* COURSE_TEXT_FILE = "coursetasks.txt";
constexpr int COURSE_TASK_MAX_ID = 49;
constexpr int COURSE_KEY_LINE_MAX = 54;  // longer lines are cut to 52 and ".."
constexpr int COURSE_END_CODE = 14;

// The events that the skill set-up of a new character raises and that
// learning a ritual part raises.
constexpr int COURSE_EVENT_SKILL_USE = 42;
constexpr int COURSE_EVENT_RITUAL_LEARNED = 30;
// The event a rite performed raises.
constexpr int COURSE_EVENT_RITE = 11;
// The event of the player picking something up: from the ground, or from a
// pack animal or a companion.
constexpr int COURSE_EVENT_PICKING = 3;

// The task being shown or worked on.
extern CourseTaskRecord CourseTask;
// The count of the awaited event so far (not saved).
extern int32_t course_counter;
// The bonus code waiting to be applied next turn; -1 or 0 none (not saved).
extern int32_t course_pending_bonus;

// Counts an event for the current task: when it is the awaited one and
// the task is not done, the counter rises; at the target (or above) the
// task is done and the counter starts again.
void report_game_course_event(int event_id);

// The task ids of a course (1 or 2) in file order; the count (0 for any
// other course).
int course_task_ids(int course, const int** ids);
// Clears the current task and fills it with the task's texts, keys and
// codes (texts from the installation's course text file).
void fill_course_task(int task_id);
// Cuts the current task's key lines and appends the record to the file
// image (cleared first when `first`).
void write_course_task(bool first, std::vector<uint8_t>& file);
// Writes the task file of course 1 or 2 as one whole file and starts the
// course at its first task. A failed write is reported and starts nothing
// (false).
bool start_course(int course);
// At load: the task file judged like every file of the save. A damaged
// one is taken from the save before; with no whole copy the course ends
// (it may be chosen again), and the player is told.
void check_course_tasks();
// Reads task `index` of the task file; false when the file lacks it.
bool read_course_task(int index, CourseTaskRecord& out);

// The course screen's two steps: the current task is shown (it becomes
// the awaited event and, when not done yet, running; its bonus comes due
// when none is pending), and a done task is acknowledged (the course moves
// to the next task). Both false without a task to show or acknowledge.
bool course_show_task();
bool course_acknowledge_task();

// Once a turn: a bonus that came due is applied once.
void apply_course_bonus();
// The agriculture bonus: three rounds of 2-4 of the kinds 432, 435 and 434
// (plant types not counted) that exist, then one shovel.
void give_agriculture_kit();

// The per-game reset of what is not saved.
void reset_game_course();
