// Traps: setting, baiting and taking them apart (work/work_services.h),
// their names, what they catch, and the pass over the traps set on the map.
#pragma once

struct MapObject;

// The requirement lines of a trap construction (392-397) put in the task's
// tables: its working minutes (0 for another code); trap_bonus then gives
// the difficulty bonus of its TRAPPING roll.
int trap_requirements(int kind);
int trap_bonus();
// A trap's name, lower-cased: a single item's name with its measure, a
// construction's activity name; "useless old trap" when it has none. Ring text.
const char* trap_name(const MapObject& trap);
// The traps set and ready within 32 squares of (x, y) in both axes; with x
// or y -1 all of them on the map.
int count_set_traps(int x, int y);
// 1 when the trap (a `Data` index) catches the creature slot (-1 the
// working creature record CreScratch).
int trap_catches(int trap, int creature);
// The pass over the traps set on the map. Not built yet: nothing.
void check_traps();
