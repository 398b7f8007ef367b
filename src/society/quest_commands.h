// Quests, spells and the game course as the command keys reach them. Not
// built yet: neutral answers.
#pragma once

#include <cstdint>

// Set while the character has active quests (F2).
extern uint8_t quests_active;
void game_course_screen();
void quest_journal();
void perform_spell_command();
// Set while the spell command runs for the RITUAL skill picked from the
// skill list.
extern uint8_t spell_from_skill_menu;
// Daily: quests past their time are removed (retire_stale_creature_records:
// society/village_catch_up.h).
void remove_expired_quests();
