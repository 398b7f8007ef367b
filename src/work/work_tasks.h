// The one pattern every task of the wild follows: the cell it works on, the
// body check, the tools and materials, the skill roll, the working time,
// the effort, the time spent with the world going on, and the undoing of a
// task broken off. The tasks themselves are the player's (worker -1) or a
// creature's (its slot in the creature table).
#pragma once

#include <cstdint>

#include "body/exertion.h"         // EXERTION_*, cre_set_exertion
#include "maps/terrain_queries.h"  // cre_cell_ahead
#include "objects/activities.h"    // world_map_refusal

// How well a chosen tool suits the work, by the suitability code of the
// task's tool line (the percentage stands in for a skill level in the
// working time).
constexpr int SUIT_BUTCHERING = 51;
constexpr int SUIT_CARVING_LOG = 100;
constexpr int SUIT_FELLING = 102;     // felling a tree, chopping blocks
constexpr int SUIT_SPLITTING = 104;   // boards and firewood
constexpr int SUIT_PEELING = 150;
constexpr int SUIT_SKINNING = 151;    // skinning and cleaning a skin
constexpr int SUIT_ICE_HOLE = 320;
constexpr int SUIT_BOWSTRING = 326;
constexpr int SUIT_SPINNING = 460;

// The cell one step ahead of the worker in its facing; its terrain code.
inline int task_cell_ahead(int worker, int* x, int* y) { return cre_cell_ahead(worker, x, y); }

// The body check of a task (flags and mode as check_physical_requirements
// takes them) with the activity's phrase: 1 when the task must stop, the
// reason told; a creature then shouts that it is in no condition when
// `shout` is set. When the body allows the task only slowly, task_slow_flag
// is set.
int task_body_check(int worker, int flags, int mode, int activity, bool shout);

// A task's one tool line (its requirement type, the suitability code that
// rates it, 0 none) in a fresh table: the player's requirement table, or
// the creature's own working list.
void task_require_tool(int worker, int type, int rating);

// The task's tools and materials, built in the requirement tables (the
// player's) or in the creature's working list: 1 when they are at hand.
// The player goes through the requirement screen with the title (the
// activity's name when null); a creature without them shouts that it
// needs equipment for the activity, unless the call only asks whether the
// task is possible.
int task_requirements_met(int worker, int activity, const char* title, bool prepare_only);

// The task's skill roll, grade 0..3: the player's with plr_use_skill
// (penalty 1 the player's total penalty), a creature's with roll_check at
// its level plus the bonus against its penalties of the four kinds.
int task_roll(int worker, int penalty, int bonus, const char* skill, int advancement_mode);

// The working minutes of a task of `base_minutes` with a tool of the
// suitability (100 when nothing is graded) and the roll's grade; a body
// that can do it only slowly multiplies them by `slow_factor`.
int task_work_minutes(int base_minutes, int suitability, int grade, int slow_factor);

// The worker's effort while the task runs (spend time shows it).
inline void task_set_exertion(int worker, int exertion) { cre_set_exertion(worker, exertion); }

// What undoing a broken-off task gives back besides the pack the
// requirement screen kept: the kept advancement of TIMBERCRAFT. (A task
// that takes an item out of the pack before the screen, as hidework takes
// its skin, gives it back itself after the kept pack.)
struct TaskUndo {
    bool skill_progress = false;
};

// Spends the task's time (whole minutes, or ten-second steps with `fine`):
// 1 when it ran to its end. A task broken off is undone; the time it ran
// stays spent (task_minutes_spent tells how long).
int task_spend(int minutes, int seconds, const char* label, int flags, bool fine, const TaskUndo& undo);
// The flags of a task that companions may help with, one of them at a time.
constexpr int TASK_FLAGS_HELPED = 384;
// The undoing itself: the pack the requirement screen kept is put back,
// and the skill's advancement when it was kept.
void task_undo(const TaskUndo& undo);

// The player's slot of an item after a task took its time: its old slot
// first, else wherever it went. Gone, "!You no longer have the %s." is told
// and -1 answered.
int task_item_slot(int object_id, int slot);

// The per-game reset of the task state.
void reset_work_tasks();
