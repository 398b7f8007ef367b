// Wilderness work: crafting, food and drink, wound care and tree climbing,
// as the command keys reach them; the handcraft options menu ("M") leads to
// every craft.
#pragma once

#include <cstdint>

#include "maps/sight.h"              // tree_top_view
#include "work/carcasses.h"          // butchering and skinning ("b"), skins, remains
#include "work/climbing.h"           // do_climbing, start_swimming, swim_fatigue_check
#include "work/eating.h"             // drink_command ("q"), eat_command ("E", "e")
#include "work/fire_work.h"          // build_fire (33, "f")
#include "work/equipment_selection.h"  // requirement_selection_context
#include "work/herblore.h"  // herblore_store_plant
#include "work/hidework.h"  // cleaning, curing, de-hairing and tanning skins; tanned hides
#include "work/plants.h"    // update_plant_patches (the daily update)
#include "work/recipes.h"  // close_tekodata (each command), parse_requirement_field
#include "work/requirement_check.h"  // Kay_Tarvikelista and the task snapshot
#include "work/requirement_types.h"  // obj_meets_requirement, obj_floats
#include "work/textiles.h"  // retting, drying, fibre, yarn, the textilecraft menu
#include "work/skill_menus.h"  // treat_wounds_command (F7), make_ice_hole, use_skill_command
#include "work/tracks.h"       // laying, reading and purging tracks

// The raised view of a climbed tree: the flag (the sight's tree-top eye)
// and its short text.
inline uint8_t& raised_view_on = tree_top_view;
extern char raised_view_text[100];

// "M", "+", "=": the handcraft groups of the recipe files (with joining,
// shortening, sewing, mending and the bowstring), the building, trapping
// and textilecraft menus, and the groups the "MAKE" menu definitions add.
void handcraft_options_menu();
// The player's tasks of the wild that the activity codes start: bark and
// branches (work/timber.cpp); carcasses, hides, textiles and fires are in
// the headers above.
void peel_bark();                // 5
void cut_branches();             // 32
// The daily work of the land: food in the pack rots (old tracks fade:
// work/tracks.h).
void rot_pack_food();

// ------------------------------------------------------------ what the body,
// the creatures and the objects ask of the work.

struct ObjectRecord;
struct CreatureRecord;

// The crafting task of an activity (its code, a requirement type code or 0,
// its data text); 1 when something was made.
int Tee(int activity, int argument, const char* text);
// Timber work of a worker (-1 the player) at x, y with an activity code
// 2, 3, 4 or 6: 1 done or possible, 0 refused or cancelled, -1 refused for
// a creature. The prepare-only call only tells whether it could be done.
int do_timbercraft(int worker, int x, int y, int activity, int prepare_only);
// The dreams of an altered consciousness end.
void stop_dreaming();
// The trap commands (a trap's name and what it catches: work/traps.h).
void set_trap(int kind, int slot);
void bait_trap();
void disassemble_trap();
void trap_menu();
// A creature (-1 the player) steps onto (x, y): 1 when a trap fired. A
// creature caught in the trap of Data record `trap` struggles: 1 while it
// stays caught, 0 when it is free.
int step_into_trap(int creature, int x, int y);
int struggle_in_trap(int trap, int creature);
// Tasks' requirements: the requirement screen, the snapshot a cancelled
// task goes back to and the reserved materials are in
// work/requirement_check.h (included above); the recipe files and the
// recipe lines in work/recipes.h, the choice of items in
// work/equipment_selection.h.
// A product name built from the chosen items ("" when none; ring text).
const char* product_name_from_requirements(const char* product);
// The option menus of building and fishing (the trap menu is above, the
// textilecraft menu in work/textiles.h); work_options_menu (work/skill_menus.h) leads to them by name.
void building_options_menu();
void fishing_options_menu();
// Building (work/building.cpp): a paused construction kept at x, y; a
// structure built on a square the player picks (or its construction there
// continued with code 0): 1 when the work finished. In deconstruct mode
// (deconstruct 1) nothing is picked or done: the requirement tables are
// filled with every line of the entry (the used-up lines, [remove], are
// the materials that taking the structure down gives back), and the
// entry's work minutes answered (0 when the structure has no entry).
void build_pause(int x, int y, int structure, int minutes_done, int minutes_needed);
int build_structure(int structure, int deconstruct);
// Plant knowledge: herblore_store_plant is in work/herblore.h.
// The missile tracer (obstacle_height_at, fly_missile) is in
// work/missile_tracer.h.

// A kick or blow springs the set trap of the map record: 1 when it sprang.
int spring_trap(int map_index);

