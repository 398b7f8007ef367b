// The game-course screen (F5): the course's tasks with their state, the
// current task's panel, and the end of a course with its reward.
#pragma once

// game_course_screen is declared in society/quest_commands.h.

// The current task's panel: what to do and the keys that help, or once
// done its completion text (the last task of a course completes it).
void course_task_screen();
// The end of a course: the course is marked completed in the character
// record, the player chooses a reward, and no course runs afterwards.
void complete_course();
// The reward choices of a completed course.
constexpr int COURSE_REWARD_SKILLS = 1;
constexpr int COURSE_REWARD_ATTRIBUTE = 2;
constexpr int COURSE_REWARD_SPELLS = 3;
// Teaches one unknown part of a fishing and one of a hunting ritual (a
// group whose every part is known teaches nothing): the parts learned.
int learn_course_reward_spells();
// The attribute increase of a completed course: each of the character's
// eleven attributes grows by one while below 18.
void raise_all_attributes();
