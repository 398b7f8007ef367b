// The console's "flow": ten thousand lookups of a month's name in the
// message catalogue of the installation, as the typed word runs them.
// Goal: under 20 ms.
#include <benchmark/benchmark.h>

#include "bench_folder.h"
#include "console/console_steps.h"
#include "console/console_villages.h"
#include "ui/catalogue.h"

namespace {

BenchFolder& folder() {
    static BenchFolder f("convil");
    return f;
}

void BM_ConsoleFlowOf10000Lookups(benchmark::State& state) {
    folder().enter();
    ConsoleLine line;
    console_line_start(line, "flow");
    // The catalogue is read before the first lookup is timed.
    message_by_key("MONTH_NAME:1");
    for (auto _ : state) console_villages_flow(line);
    benchmark::DoNotOptimize(message_result[0]);
    state.SetLabel("goal under 20 ms");
}
BENCHMARK(BM_ConsoleFlowOf10000Lookups)->Unit(benchmark::kMillisecond);

}  // namespace
