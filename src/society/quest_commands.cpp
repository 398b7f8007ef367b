// Quest, spell and game-course commands. Not built yet: each notes its call,
// and the screens a key opens say so.
#include "society/quest_commands.h"

#include "base/stubs.h"
#include "console/console.h"
#include "ui/message_line.h"

uint8_t quests_active = 0;

void game_course_screen() {
    KSM_STUB("game_course_screen");
    show_message("!Not available yet.");
}
void quest_journal() {
    KSM_STUB("quest_journal");
    show_message("!Not available yet.");
}
void perform_spell_command() {
    KSM_STUB("perform_spell_command");
    show_message("!Not available yet.");
}
uint8_t spell_from_skill_menu = 0;

// Not built yet: there are no stale records to clear.
