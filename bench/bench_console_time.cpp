// The console's map words on the world map: "fence" (eighty cells of the
// stored world changed, its file left to the next save) and "vil" (every
// cell of the stored world looked at for a settlement code).
#include <benchmark/benchmark.h>

#include <cstring>

#include "base/platform.h"
#include "bench_folder.h"
#include "console/console_steps.h"
#include "console/console_time.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "ui/message_line.h"

namespace {

BenchFolder& folder() {
    static BenchFolder f("console_time");
    return f;
}

// A world of open ground with a settlement cell every 997 cells.
void lay_out_world() {
    std::memset(&Plr, 0, sizeof Plr);
    copy_text(Plr.map_name, "BIGMAP");
    is_world_map();
    player_x = 1500;
    player_y = 1000;
    std::memset(stored_world_terrain, 250, MAP_CELLS);
    const uint8_t codes[] = {210, 211, 239};
    for (size_t i = 0, n = 0; i < MAP_CELLS; i += 997, ++n) stored_world_terrain[i] = codes[n % 3];
}

void BM_ConsoleFenceOnTheWorldMap(benchmark::State& state) {
    folder().enter();
    lay_out_world();
    ConsoleLine line;
    console_line_start(line, "fence");
    for (auto _ : state) console_time_fence(line);
}
BENCHMARK(BM_ConsoleFenceOnTheWorldMap)->Unit(benchmark::kMillisecond);

void BM_ConsoleVillageCellsOfTheWorld(benchmark::State& state) {
    folder().enter();
    lay_out_world();
    skip_message_pauses = true;
    ConsoleLine line;
    console_line_start(line, "vil");
    for (auto _ : state) console_time_vil(line);
    skip_message_pauses = false;
}
BENCHMARK(BM_ConsoleVillageCellsOfTheWorld)->Unit(benchmark::kMillisecond);

}  // namespace
