// One player turn of the creatures on a village's local map: the per-turn
// update of the map objects with 10,000 records in the table and 50, 250 or
// 500 living creatures among them (six in ten animals, three people of the
// village, one bird). Each creature perceives the player and the others,
// reacts and takes its turn; those near the player see it, run from it,
// keep away or hide, and walk where that takes them. The median and the 99th percentile of the
// turns are given as counters (milliseconds), and a creature's share of the
// mean and the median turn (microseconds). Every size plays the same
// 400 turns, so that each is timed over the same span of the crowd's day.
// Goal: 500 creatures at most
// 1.2 ms, and the turn linear in the creatures, twice the creatures at most
// 2.2 times the time (250 against 500: the creature table holds 500).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_folder.h"
#include "objects/map_objects.h"
#include "village_crowd.h"

namespace {

BenchFolder& turn_folder() {
    static BenchFolder folder("creature_turn");
    return folder;
}

void BM_CreatureTurn(benchmark::State& state) {
    turn_folder().enter();
    lay_out_village_crowd(int(state.range(0)));
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        update_map_objects();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        // A creature's share of the turn: flat across the sizes when the
        // turn is linear in the creatures.
        const double creatures = double(state.range(0));
        double sum = 0;
        for (double m : ms) sum += m;
        state.counters["us_per_creature"] = sum / double(ms.size()) * 1000.0 / creatures;
        state.counters["median_us_per_creature"] = ms[ms.size() / 2] * 1000.0 / creatures;
    }
}
BENCHMARK(BM_CreatureTurn)
    ->Arg(50)
    ->Arg(250)
    ->Arg(500)
    ->Iterations(400)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
