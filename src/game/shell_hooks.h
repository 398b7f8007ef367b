// What the game asks of the shell while it runs: applying the start-up
// scenario whose number the character record holds (the console's scenes
// start one), the course choice of character creation (the course screen
// offers it when no course runs), and the scenario screen of character
// creation (the console opens it; the scenario chosen is set up at once).
// The shell connects them at start-up; unconnected, nothing is applied or
// offered.
#pragma once

struct ShellHooks {
    void (*apply_startup_scenario)();
    void (*choose_game_course)();
    void (*select_startup_scenario)();
};
extern ShellHooks shell_hooks;

// Applies the character's start-up scenario (its starting items and set-up).
inline void apply_startup_scenario() { shell_hooks.apply_startup_scenario(); }
// The course choice of character creation.
inline void choose_game_course() { shell_hooks.choose_game_course(); }
// The scenario screen; the scenario chosen is set up at once.
inline void select_and_apply_startup_scenario() { shell_hooks.select_startup_scenario(); }
