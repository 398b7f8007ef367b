// Wandering groups and kota camps. Not built yet but for the camp site:
// neutral answers.
#include "work/wandering_groups.h"

#include "base/stubs.h"
#include "maps/map_layers.h"

namespace {
constexpr int CULTURE_CAMP = 11;
constexpr uint8_t TERRAIN_CAMP = 30;
}  // namespace

void update_fire_record(int index) {
    (void)index;
    KSM_STUB("update_fire_record");
}

int camp_site_percent_at(int world_x, int world_y) {
    (void)world_x;
    (void)world_y;
    KSM_STUB("camp_site_percent_at");
    return 0;
}

void place_camp_site(int x, int y) {
    set_culture_at(x, y, CULTURE_CAMP);
    set_terrain_at(x, y, TERRAIN_CAMP);
}
