#include "objects/map_objects.h"

// Timed preparations and ice holes age by the hour as they do by the day.
void hourly_map_object_pass() { areal_itemizer(); }
