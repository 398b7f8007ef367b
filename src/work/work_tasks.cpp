// The common steps of the tasks of the wild.
#include "work/work_tasks.h"

#include "base/platform.h"
#include "base/tag_text.h"
#include "body/work_body_services.h"
#include "creatures/creature_behaviour.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "game/spend_time.h"
#include "objects/inventory.h"
#include "objects/object_names.h"
#include "ui/message_line.h"
#include "work/requirement_check.h"
#include "work/requirements.h"
#include "work/climbing.h"
#include "work/skill_bookkeeping.h"

int task_item_slot(int object_id, int slot) {
    // The pack can change while time runs, so the old slot counts only if it still holds the same
    // object with a count above zero. A slot of -1 goes straight to the search.
    if (slot >= 0 && slot < PLR_INV_SLOTS && Plr.plr_inv_id[slot] == object_id && Plr.plr_inv_count[slot] > 0)
        return slot;
    for (int s = 0; s < PLR_INV_SLOTS; ++s)
        if (Plr.plr_inv_id[s] == object_id && Plr.plr_inv_count[s] > 0) return s;
    char line[160];
    format_text(line, sizeof line, "!You no longer have the %s.", obj_name(object_id, 1, 0));
    show_message(line);
    return -1;
}

int task_body_check(int worker, int flags, int mode, int activity, bool shout) {
    // A nonzero answer from the check means refusal, so zero lets the task go on.
    if (!check_physical_requirements(worker, flags, mode, activity_phrase(activity))) return 0;
    if (worker >= 0 && shout) cre_shout(worker, "I'm really in no condition for this.");
    return 1;
}

void task_require_tool(int worker, int type, int rating) {
    if (worker < 0) clear_requirement_tables();
    else clear_requirement_list(creature_requirement_list);
    // Player and creatures fill the same scratch line; without clearing it, fields of an earlier
    // requirement would slip into this one.
    clear_requirement_scratch();
    requirement_scratch.type = type;
    requirement_scratch.rating_type = rating;
    if (worker < 0) add_requirement();
    else add_requirement_to_list(creature_requirement_list);
}

int task_requirements_met(int worker, int activity, const char* title, bool prepare_only) {
    // For the player prepare_only changes nothing: the requirement screen opens either way.
    if (worker < 0) return Kay_Tarvikelista(title ? title : activity_name(activity)) ? 1 : 0;
    if (cre_has_required_items(worker, creature_requirement_list)) return 1;
    if (!prepare_only) {
        char line[160];
        format_text(line, sizeof line, "I need some equipment to %s.", activity_phrase(activity));
        cre_shout(worker, line);
    }
    return 0;
}

int task_roll(int worker, int penalty, int bonus, const char* skill, int advancement_mode) {
    if (worker < 0) return plr_use_skill(penalty, bonus, skill, advancement_mode);
    // A creature's roll ignores penalty and advancement_mode; its penalties come from its own
    // state.
    const int level = cre_skill_level(worker, skill);
    return roll_check(cre_penalty_sum(worker), level + bonus);
}

int task_work_minutes(int base_minutes, int suitability, int grade, int slow_factor) {
    int minutes = TYOAIKA_mod(base_minutes, suitability, grade);
    // The flag comes from the body check, so task_body_check must run first. With 40 minutes after
    // the tool and grade and a slow_factor of 2, the task takes 80.
    if (task_slow_flag) minutes *= slow_factor;
    return minutes;
}

void task_undo(const TaskUndo& undo) {
    restore_collect_snapshot();
    if (undo.skill_progress) restore_skill_progress();
}

int task_spend(int minutes, int seconds, const char* label, int flags, bool fine, const TaskUndo& undo) {
    if (fine) flags |= TASK_FINE_TICKS;
    // Seconds go before minutes here, the reverse of this function's own order.
    const int done = spend_time_on_task(seconds, minutes, label, 0, flags);
    // The undoing is done here, so on 0 a caller gives back only what it took out itself.
    if (!done) task_undo(undo);
    return done;
}

void reset_work_tasks() {
    // Clears what the last game's tasks left, so that a new game starts without it.
    task_minutes_spent = 0;
    reset_climbing_state();
    reset_skill_progress();
}
