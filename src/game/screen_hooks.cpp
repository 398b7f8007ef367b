// The screens the game asks to redraw.
#include "game/screen_hooks.h"

namespace {
// Gives every screen hook a function that does nothing or answers "none", so the game can call
// through the table before any screen is connected.
void nothing_drawn() {}
bool no_picture(int, int) { return false; }
void no_text(const char*) {}
int nothing_told(int, int, int) { return 0; }
int no_square(const char*, const char*) { return 0; }
int no_target(int, const char*) { return 0; }
// Here -1 means no creature, since 0 could be read as a creature's number.
int no_creature(int, int, int) { return -1; }
int no_open_square(const char*) { return 0; }
void no_clue(int, int) {}
void no_page(const char*) {}
void no_panel(int) {}
int no_work_location(int, const char*, int*, int*, int) { return 0; }
void no_missile(int, int, float, int, int) {}
}  // namespace

// The entries are matched to the struct's members by position, so a new hook must be added at the
// same place in both.
ScreenHooks screen_hooks = {nothing_drawn, nothing_drawn, nothing_drawn, no_picture, no_text,
                            nothing_told,  no_square,     no_target,     no_creature, no_open_square,
                            no_clue,       no_page,       no_panel,    no_work_location, no_missile,
                            nothing_drawn, nothing_drawn};
