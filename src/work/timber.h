// Trees and timber: felling a tree (the player's task, or a creature's a
// minute at a time), working a felled trunk into logs, blocks, boards and
// firewood, peeling bark, cutting branches and twigs, and the shelter of a
// young spruce felled against another.
#pragma once

#include <cstdint>

// The plant mark (map kind 64) of a tree cell keeps a felling in progress:
// its total minutes in `expire_minute`, the minutes spent in `time_stamp`.
// This `subkind` bit marks a spruce felled for a shelter (the side it
// leans to, 1 west or 2 east, in `amount`); a peeled tree is marked picked
// (PLANT_MARK_PICKED, objects/map_marks.h).
constexpr uint8_t PLANT_MARK_SHELTER = 0x10;

// How big a tree of the terrain code is: 5..14 for birches, spruces and
// pines (drawn), else 4; on a local map a young tree or a post spruce is 1.
// Below 5 is a small tree, too small to climb.
int tree_size(int terrain_code);

// Fells the tree at (x, y) (worker -1 the player, x = y = 0 to choose);
// with prepare_only whether the task may start. 1 when it fell (or may
// start), else 0. A creature works one minute a call; the player's broken
// off felling keeps its minutes in the tree's plant mark for the next try.
// With `shelter` the tree falls without products (the shelter task goes
// on from there).
int fell_tree(int worker, int x, int y, int prepare_only, int shelter);
// The timber crafts of a felled tree: do_timbercraft, work/work_services.h.
// Twenty to thirty-four branches fall on the cell as one stack.
void drop_felling_branches(int x, int y);
// The player's leaning-spruce shelter task.
void make_leaning_spruce_shelter();
