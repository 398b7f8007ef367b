// Quest, spell and game-course commands: the switches the keys read (the
// screens are in quest_journal, spell_screen and course_screens).
#include "society/quest_commands.h"

uint8_t spell_from_skill_menu = 0;

