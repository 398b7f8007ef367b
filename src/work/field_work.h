// The field work of the player (and of villagers): harvesting or gathering
// a plant patch, threshing cut plants, preparing soil on a burnt clearing,
// sowing on prepared soil and grinding grain into flour.
#pragma once

struct WeatherAverage;

// Harvests the patch (worker -1 the player, else a creature slot); mode 29
// cuts the whole plants, -1 gathers even what is not ripe, others gather
// what is ripe. With test set nothing changes and nobody is told. 1 done
// or possible, 0 not possible, -1 refused, -2 cancelled.
int harvest_plant(int patch, int worker, int mode, int test);
// The player's commands of field work.
void harvest_command();
void grind_flour();
void prepare_soil();
void sow_or_plant();
// Threshes the cut plants on the square (record index, or -1000 for every
// item record there); worker -1 the player.
void thresh_harvest(int x, int y, int worker, int record);
// The developer's harvest: every growing patch within ten squares is cut
// and threshed at once, silently.
void harvest_nearby_fields();
// The mean temperature of the ground: the days' mean over the last 14 days
// (reaching into last year early in January). Below 0 frozen, to 3 frosty.
double ground_temperature();
// Where the ground temperature reads the weather's past days (tests set it).
extern WeatherAverage (*ground_weather_source)(int from_day, int to_day);
