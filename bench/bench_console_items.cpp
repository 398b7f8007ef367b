// The console's "itemstress" over a store of 49,900 instances of which the
// first 50 are in use: every free slot filled with a priced copy of one of
// them, and the object-count switch toggled. The store is laid out anew,
// untimed, before each run.
#include <benchmark/benchmark.h>

#include <cstring>

#include "base/platform.h"
#include "console/console.h"
#include "console/console_items.h"
#include "console/console_steps.h"
#include "objects/object_store.h"

namespace {

ObjectRecord tool(int n) {
    ObjectRecord r;
    obj_clear_record(r);
    r.item_class = ITEM_TOOL;
    r.kind = 200 + n;
    format_text(r.name, sizeof r.name, "Tool %d", n);
    r.weight = r.full_weight = 1.0f;
    return r;
}

void BM_ConsoleItemStressFillsTheStore(benchmark::State& state) {
    ConsoleLine line;
    console_line_start(line, "itemstress");
    const uint8_t count_switch = console_object_count;
    for (auto _ : state) {
        state.PauseTiming();
        reset_object_store();
        for (int n = 0; n < 50; ++n) obj_store_new(tool(n));
        state.ResumeTiming();
        console_items_itemstress(line);
    }
    if (count_object_instances() != OBJECT_INSTANCE_COUNT) state.SkipWithError("the store was not filled");
    console_object_count = count_switch;
    reset_object_store();
}
BENCHMARK(BM_ConsoleItemStressFillsTheStore)->Unit(benchmark::kMillisecond);

}  // namespace
