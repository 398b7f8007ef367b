// What the item catalogue and the item makers ask of crafting and cooking:
// the titles of requirement types and putting goods into a container. The
// crafting requirements and the food containers are still to come.
#pragma once

#include "work/recipes.h"            // read_tekodata_entry
#include "work/requirement_types.h"  // requirement_type_name
#include "work/tool_rating.h"        // task_tool_suitability

struct Requirement;
// The products of a task, graded as they are made (the crafting task's
// quality record, work/crafting.h).
struct QualityRecord;
using CraftResult = QualityRecord;

// A task's products: cleared with or without the caps that the chosen tools
// and materials set, one unit of a grade (1..5) added, and handed over
// (mode 1 on the ground, 2 into the worker's pack, 5 to be prepared on the
// worker's square): other names of quality_record_init,
// record_piece_quality and finish_production.
void craft_result_begin(CraftResult& result, int caps);
void craft_result_add(CraftResult& result, int grade);
int craft_result_deliver(int worker, CraftResult& result, int mode, int value_a, int value_b);

// Puts something into a container; the answer is the filled record's id,
// whose `contents` names the empty container (0 when an id is no object
// instance). With a contents kind (55 water, 69 milk) the container is
// filled with that liquid: amount pounds added to what it already holds of
// it, up to its capacity (0: to capacity). Without a kind the product's own
// record goes in (its weight times the amount when that is 2 or more),
// added to goods of the same name already in it, up to the capacity. The
// container may be given empty or as its filled record.
int Sailioi(int product, int container_id, int contents_kind, int amount);
