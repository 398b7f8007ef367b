// What the work tasks, the villages, the quests and the developer console
// ask of the rest of the wilderness work, under the names they know it by:
// the requirement tables and the creatures' working list, the crafting
// products, the recipe entries, plant knowledge and plant parts, food
// values, containers, traps and fishing. Each name is declared where it
// lives; this header gathers them.
#pragma once

#include "work/crafting_services.h"  // Sailioi
#include "work/recipes.h"            // read_tekodata_entry
#include "work/tool_rating.h"        // task_tool_suitability
#include "work/field_work.h"         // harvest_nearby_fields
#include "work/fishing.h"            // choose_fish_catch
#include "work/food_values.h"        // ravinto
#include "work/herblore.h"           // HerbloreRecord, make_plant_object, pick_random_region_herb,
                                     // show_herb_list
#include "work/plants.h"             // plant_fibre_yield
#include "work/requirement_check.h"  // Kay_Tarvikelista and the task snapshot
#include "work/requirements.h"       // Requirement, add_requirement, clear_requirement_scratch,
                                     // clear_requirement_tables, the creatures' working list
                                     // (clear_requirement_list, add_requirement_to_list),
                                     // list_ground_stash
#include "work/traps.h"              // check_traps

// The two requirement tables by their other names: A, the task's lines in
// order, and B, the lines as chosen.
inline Requirement* const requirement_table_a = requirements;
inline Requirement* const requirement_table_b = requirements_chosen;
