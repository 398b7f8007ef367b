// What the item catalogue and the item makers ask of crafting and cooking:
// the titles of requirement types and putting goods into a container. The
// crafting requirements and the food containers are still to come.
#pragma once

#include "work/recipes.h"            // read_tekodata_entry
#include "work/requirement_types.h"  // requirement_type_name
#include "work/tool_rating.h"        // task_tool_suitability

// A task's products, graded as they are made, are the crafting task's
// quality record (work/crafting.h: quality_record_init,
// record_piece_quality, finish_production).

// Puts something into a container; the answer is the filled record's id,
// whose `contents` names the empty container (0 when an id is no object
// instance). With a contents kind (55 water, 69 milk) the container is
// filled with that liquid: amount pounds added to what it already holds of
// it, up to its capacity (0: to capacity). Without a kind the product's own
// record goes in (its weight times the amount when that is 2 or more),
// added to goods of the same name already in it, up to the capacity. The
// container may be given empty or as its filled record.
int Sailioi(int product, int container_id, int contents_kind, int amount);
