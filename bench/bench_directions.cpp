// A person asked for directions: the rings of the stored world searched
// from the player's cell outward. The worst case is a person who knows the
// whole land (knowledge 255) and nothing to find, the common one a village
// 20 cells away.
#include <benchmark/benchmark.h>

#include <cstring>

#include "maps/map_layers.h"
#include "society/directions.h"

namespace {

void BM_GiveDirections_worst(benchmark::State& state) {
    std::memset(stored_world_terrain, 1, MAP_CELLS);
    int x = 0, y = 0;
    for (auto _ : state) benchmark::DoNotOptimize(find_world_code(1536, 1024, 239, 5, 100 * 255, x, y));
}
BENCHMARK(BM_GiveDirections_worst)->Name("BM_GiveDirections/worst")->Unit(benchmark::kMillisecond);

void BM_GiveDirections_found(benchmark::State& state) {
    std::memset(stored_world_terrain, 1, MAP_CELLS);
    stored_world_terrain[map_index(1536 + 14, 1024 - 20)] = 239;
    int x = 0, y = 0;
    for (auto _ : state) benchmark::DoNotOptimize(find_world_code(1536, 1024, 239, 5, 100 * 5, x, y));
}
BENCHMARK(BM_GiveDirections_found)->Name("BM_GiveDirections/found_20")->Unit(benchmark::kMicrosecond);

}  // namespace
