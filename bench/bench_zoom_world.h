// The forest world of the map-change benchmarks, shared with the benchmarks
// that need a world and a local map: a character folder whose area around
// world cell (1200, 600) has been visited once.
#pragma once

// Makes the world's folder and character current again, on the world map.
void enter_zoom_bench_world();
// One map change: into the area's local map, or back out.
void zoom_bench_change();
