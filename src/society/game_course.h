// Game courses: guided tasks whose events the rest of the game reports.
#pragma once

#include <cstdint>

// The count of the awaited event so far.
extern int32_t course_counter;

// Counts an event for the current game-course task.
void report_game_course_event(int event_id);
// The events that the skill set-up of a new character raises: a skill is
// put to use ("LEARNING BY DOING") and knowledge is learned ("THE SPIRIT
// WORLD").
constexpr int COURSE_EVENT_SKILL_USE = 42;
constexpr int COURSE_EVENT_KNOWLEDGE_LEARNED = 30;
// Starts a game course (0 living in the wild, 1 advanced adventures).
void start_game_course(int course);
