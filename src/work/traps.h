// Traps: setting, baiting and taking them apart (work/work_services.h),
// their names, what they catch, and the pass over the traps set on the map.
#pragma once

struct MapObject;

// The requirement lines of a trap construction (392-397) put in the task's
// tables: its working minutes (0 for another code). It also keeps the
// difficulty bonus of the TRAPPING roll that sets the trap.
int trap_requirements(int kind);
// A trap's name, lower-cased: a single item's name with its measure, a
// construction's activity name; "useless old trap" when it has none. Ring text.
const char* trap_name(const MapObject& trap);
// The traps set and ready within 32 squares of (x, y) in both axes; with x
// or y 0 all of them on the map.
int count_set_traps(int x, int y);
// 1 when the trap (a `Data` index) catches the creature slot (-1 the
// working creature record CreScratch).
int trap_catches(int trap, int creature);
// 1 when a creature on the map (not a person, nor a tied or owned animal)
// is one the trap catches; with quality 2 or more it is made hungry.
int trap_catches_present_creature(int trap, int quality);
// The first creature template (by kind) the trap would take, that comes
// here now, with a place for it out of the player's sight: its kind and
// the place, or -1000.
int random_trap_catch(int trap, int* out_x, int* out_y);
// The pass over the traps set on the map when it is entered: animals the
// traps will take come to the map after the days the player was away.
void check_traps();
