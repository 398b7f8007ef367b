// The days a local map was left alone, caught up when the player comes
// back, and the small village services of the creatures' upkeep.
#pragma once

#include <cstdint>

// Days since the local map was last visited (the marker of its origin
// cell, counted modulo 65,536), at most 360; 0 for a first visit.
int days_away_from_local_map();
// The days the map's items age after `days` away with that 30-day mean
// temperature: all of them, a fifth at 2 degrees or below, a tenth below
// -15.
int map_ageing_days(int days, int mean_temperature);
// The turns of the map's update that its creatures live through after
// `days` away: 250 a day, held to 150..600 (150 for the same day).
int catch_up_creature_turns(int days);
// The map catches up with `days` (at most 360) away: its creatures' turns
// (left pending for the creature upkeep of the same map entry; none when
// `creatures_live` is false: the player never left), plant patches
// stepped once a day (at most 60 times), items aged once, tracks purged
// and faded, the object table compacted. The plant steps.
int catch_up_map_aging(int days, bool creatures_live = true);
// Daily: a dead body's record (kind 52) 31 days old in months 4-11, 61
// days old otherwise, becomes what is left of the body.
void retire_stale_creature_records();
// A villager's distance from its village (1000 for anybody else); at home
// (1 or less) it stores the goods it carries for its village.
int cre_store_goods_at_home(int creature, int days);
// The person spoken with (the talk's target) joins the village's list of
// recruits: the slot it took, the slot it already had, or VILLAGE_RECRUITS
// (10) when the list is full or there is nobody to enter. The village's
// record in the table (or the current one) is changed: a talk that keeps a
// copy saves it before and loads it after.
int add_village_recruit(int32_t village_id);
// A creature's upkeep over days away (at most 360), in this order: a lone
// traveller in the wild may have a quest to give; the person's greetings
// of the last visit are forgotten and a villager at home stores its goods;
// a creature first seen gets its first-met and last-seen days; one unseen
// for 31 days or more, after a gap of 11 or more, that matters to nobody
// (not kept, no quest) and stands away from the settlements (over a cell)
// and from the player (over 63 squares) leaves the map; a companion eats
// once, other people once a day and, with no food left, are given 2-4
// pieces of their people's meat (no child); with days away the day's
// counter is cleared (not while serving) and each ailment eases two points
// a day; an animal's load ages.
void cre_catch_up_days(int creature, int days);
