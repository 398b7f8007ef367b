// What the player says to a creature of theirs outside a talk: stay here,
// the name it is given; and how a dream ends when the sleeper wakes.
#include "society/society_services.h"

#include <cstring>

#include "base/platform.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_names.h"
#include "creatures/creature_services.h"
#include "creatures/task_queue.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "ui/catalogue.h"
#include "ui/canvas.h"
#include "ui/message_line.h"
#include "ui/prompts.h"
#include "work/herb_effects.h"

namespace {

constexpr int TASK_STAY_WAIT = 2;
constexpr int NAME_CHARS = 15;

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

void name_creature(int creature) {
    if (!cre_slot_valid(creature) || CreSlotRefs[creature] == 0) return;
    char question[160];
    format_text(question, sizeof question, "?What do you want to call %s?", creature_name(creature, NAME_DEFINITE));
    message_keep_case = true;
    show_message(question);
    show_message("#Type a name: ");
    const char* typed = input_text_line(map_rgb(255, 255, 255), NAME_CHARS);
    if (typed == nullptr || typed[0] == 0 || typed[0] == 27) {
        show_message("!Canceled.");
        return;
    }
    CreatureRecord& c = Cre[creature];
    copy_text(c.personal_name, typed);
    c.name_known |= NAME_KNOWN | NAME_GIVEN_BY_PLAYER;
    msg_npc = creature;
    const char* seen = message_by_key("SOUND_NORMAL");
    char heard[CATALOGUE_TEXT_BYTES];
    copy_text(heard, heard_message_text);
    cre_action_message(creature, seen, heard);
}

void dream_hook() {
    // A plant's dream does not outlast the night.
    if (!Plr.dreaming) return;
    Plr.dreaming = 0;
    Plr.food_effects &= ~FOOD_PSYCHOACTIVE;
    show_message(":You wake up from a strange dream.");
    show_message("World around you stops moving and altering.");
}
