// Starting a new or saved game.
#pragma once

#include "game/player.h"


// Brings the chosen character's world into memory; 0 normally, -1 when the
// game already ended during the start.
int start_or_continue_game();
// The per-game set-up.
void prepare_game_state();
inline void per_game_setup() { prepare_game_state(); }
// Sets up the start scenario chosen at character creation, then clears it.
void run_start_scenario();
// The scenario screen of character creation during a game: the scenario
// chosen is set up at once.
void select_and_run_start_scenario();
// The start-up scenarios' kits and scenes (1 a suitable cell, 2 a cleared
// area, 3-5 robbed, 6 the trapper's kit). On the world map: 1 moves the
// player to the nearest open land beside a lake within 250 cells (staying
// put without one); 2 to the nearest village of the player's culture (else
// any village), whose surroundings within 30 cells become known.
void scenario_move_to_suitable_cell();
void scenario_cleared_area();
void scenario_robbery(int scenario);
void scenario_trapper_kit();

// The migrations of an older record to the current format, run only for
// records older than the current format. Record below the oldest
// continuable format: false, nothing changed.
bool migrate_record(PlayerRecord& rec);
// The skill migrations alone (missing skills added, old names replaced).
void migrate_skills(PlayerRecord& rec);
// The object migrations of an older format, over the whole object store.
void migrate_objects();
// Seeds the first camps once per character (the record's camp mark).
void seed_first_camps(PlayerRecord& rec);
