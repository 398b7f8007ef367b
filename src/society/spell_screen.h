// The spells and magic means the player knows: a list to read them from
// and, in the game, to perform those with a performance of their own.
#pragma once

constexpr int SPELL_SCREEN_GAME = 0;      // music, and a choice performs
constexpr int SPELL_SCREEN_CREATION = 1;  // the first spells, read only
// The rows the list draws (the rest of a long list is not shown).
constexpr int SPELL_SCREEN_ROWS = 30;

// The key of a spell row: a to z, then 1 to 4.
int spell_row_key(int row);
// Runs the screen: the chosen ritual's index, 0 when none was chosen.
int spell_screen(int mode);
