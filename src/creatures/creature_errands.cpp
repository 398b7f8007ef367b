// What the village, quest and console code asks of the creatures that
// lives nowhere else: the list of creature yields.
#include "creatures/creature_errands.h"

#include "creatures/creature_files.h"
#include "creatures/creature_inventory.h"
#include "creatures/hunting.h"
#include "maps/map_view.h"
#include "objects/map_object_table.h"
#include "ui/message_line.h"


void list_creature_yields() { debug_template_masks(); }


