// What the player says to a creature of theirs outside a talk (stay here;
// its name is society/animal_sale.cpp's), and how a dream ends when the
// sleeper wakes.
#include "society/society_services.h"

#include "base/platform.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_services.h"
#include "creatures/task_queue.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "ui/message_line.h"
#include "work/herb_effects.h"

namespace {

constexpr int TASK_STAY_WAIT = 2;

}  // namespace

int cre_order_stay(int creature) {
    if (!cre_slot_valid(creature) || CreSlotRefs[creature] == 0) return 0;
    if (is_world_map() == 1) return 0;
    CreatureRecord& c = Cre[creature];
    c.party_flags |= PARTY_WAITS;
    c.leader_ref = Plr.total_minutes + STAY_MINUTES;
    if (c.cre_class != CRE_CLASS_HUMAN) {
        pop_task(creature, -1);
        push_task(creature, TASK_STAY_WAIT, STAY_MINUTES);
    }
    return 1;
}

void dream_hook() {
    // A plant's dream does not outlast the night.
    if (!Plr.dreaming) return;
    Plr.dreaming = 0;
    Plr.food_effects &= ~FOOD_PSYCHOACTIVE;
    show_message(":You wake up from a strange dream.");
    show_message("World around you stops moving and altering.");
}
