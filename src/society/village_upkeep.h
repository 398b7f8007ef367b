// A village lives on while the player is away: when a local map holding
// one of its cells is entered, its people are gathered into its member
// list, news of nearby villages' incidents reaches it, its goods are worn
// down and made anew for the days gone by, its goods pool is flushed into
// storage, and it may give one of its people a quest.
#pragma once

#include <cstdint>

#include "society/villages.h"

// The upkeep of the village of a world cell on the current local map, for
// the days since the player last came to the cell (its marker's last-visit
// day, read before the entry stamps it anew). The entry of a local map
// calls it through maintain_villages_around.
void vilmaint(int world_x, int world_y);
// Every village cell of the 5 x 5 cells around the local map's origin.
void maintain_villages_around(int origin_x, int origin_y);

// Wears down and replenishes the village's goods on the village's cell of
// the local map for `gap` days; a first visit restocks as for 1000 days.
void village_restock(int world_x, int world_y, int32_t village, int gap, bool first);
// The daily wear of the goods over `gap` days (the use-up rules).
void village_daily_wear(int32_t village, int world_x, int world_y, int gap);
// The amount rule of the stock generators: a x (c / b), 0 staying 0; with
// e set, an amount that would take d past e is e - d (never below 0).
int pool_yield_factor(float a, float b, float c, int d, int e);
// Frees the dead-creature record (map index) when its creature died two or
// more days ago and the village has people: 1 when freed.
int remove_dead_member_record(int population, int map_index);

// What propagate_news delivered: the source villages whose incidents
// arrived now (0 none).
struct NewsResult {
    int delivered;
    int32_t sources[VILLAGE_NEWS_SLOTS];
};
// The incidents of the villages within 50 cells in the same culture region
// that have reached the village by now (the nearest ten sources, delayed
// by distance), each delivered once, into the village's news records.
NewsResult propagate_news(int32_t village, int world_x, int world_y);
// News delivered turns into suspicion; the word-of-mouth flag stands while
// the news of a theft or a murder is noted for the villagers to tell.
void refresh_village_incidents(const NewsResult& news, int32_t village);

// Start-up: the catalogue names the stock generators ask for; a missing
// one is logged and that stock is skipped. The count missing.
int check_stock_names();
