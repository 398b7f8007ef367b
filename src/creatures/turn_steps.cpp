/*
 * Task helpers shared by the creatures' turns: queue_wander fills an empty slot through
 * queue_task, while queue_wait hands its task to push_task.
 */
#include "creatures/turn_steps.h"

#include "base/debug_log.h"
#include "base/files.h"
#include "creatures/creature_files.h"
#include "creatures/task_queue.h"
#include "maps/map_layers.h"

bool queue_task(int creature, int code, int turns, int x, int y, int target) {
    CreatureRecord* c = task_creature(creature);
    if (!c) return false;
    // A slot is free when its Puuha code is 0, so a task queued with code 0 would leave its slot
    // open to the next call.
    for (int s = 0; s < TASK_SLOTS; ++s) {
        if (c->Puuha[s] != 0) continue;
        c->Puuha[s] = code;
        c->task_turns[s] = turns;
        c->task_state[s] = TASK_STATE_STARTED;
        c->task_x[s] = x;
        c->task_y[s] = y;
        c->task_target[s] = target;
        return true;
    }
    return false;
}

void queue_wander(int creature, int base, int spread) {
    // Base 5 with spread 3 gives 5, 6 or 7 turns.
    const int turns = base + random_below(spread);
    queue_task(creature, TASK_WANDER, turns);
}

void queue_wait(int creature, int base, int spread) {
    const int turns = base + random_below(spread);
    push_task(creature, TASK_WAIT, turns);
}

bool remembered_blank(int x, int y) {
    const uint8_t r = remembered_at(x, y);
    return r == 0 || r == ' ';
}

void cre_debug_line(const char* text) { debug_log("cre", text); }
