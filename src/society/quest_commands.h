// Quests, spells and the game course as the command keys reach them.
#pragma once

#include <cstdint>

// F5: the game-course screen (the course choice when no course runs).
void game_course_screen();
// F2: the quest journal.
void quest_journal();
// F4: the spell screen; a ritual with a performance of its own is
// performed (its index returned), another is told how it is done (0).
int perform_spell_command();
// Set while the spell command runs for the RITUAL skill picked from the
// skill list.
extern uint8_t spell_from_skill_menu;
