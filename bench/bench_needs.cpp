// The hourly upkeep of the player as a walk across the hour runs it: the
// weather brought up to the hour, the sky indicator drawn and the frame
// presented with the map view, the light and sight, the herb effects of
// what was eaten and the starvation check, with the screen open and the
// floors connected as the game's start-up connects them. (Inside a long
// task the step gathers the upkeep's present into its own frame.)
// Goal: under 0.2 ms.
#include <benchmark/benchmark.h>

#include <cstring>

#include "base/platform.h"
#include "bench_folder.h"
#include "bench_game_screen.h"
#include "body/body_services.h"
#include "game/player.h"
#include "maps/weather.h"
#include "ui/message_line.h"
#include "work/herb_effects.h"

namespace {

BenchFolder& folder() {
    static BenchFolder f("needs");
    return f;
}

void BM_HourlyPlayerMaintenance(benchmark::State& state) {
    if (!open_game_screen()) {
        state.SkipWithError("no video");
        return;
    }
    folder().enter();
    const WaitScene scene;
    // The character and the weather as the benchmarks before left them,
    // put back at the end.
    const PlayerRecord kept_player = Plr;
    const auto kept_weather = weather.current;
    const bool kept_tables = weather.tables_read;
    std::memset(&Plr, 0, sizeof Plr);
    Plr.day = Plr.month = 1;
    Plr.hour = 8;
    Plr.wil = 12;
    Plr.Energiavaranto = 150;
    weather.tables_read = true;
    weather.init_weather(weather.current, 1, 8);
    messages_suppressed = true;
    seed_random(4);
    for (auto _ : state) {
        // A poisonous plant and nausea every hour: the herb pass does its
        // whole work.
        Plr.food_effects = FOOD_POISONOUS | FOOD_NAUSEA;
        hourly_player_maintenance();
        std::memset(Plr.wounds, 0, sizeof Plr.wounds);
        Plr.starvation = 0;
        benchmark::DoNotOptimize(Plr.thirst);
    }
    state.SetLabel("goal under 0.2 ms");
    Plr = kept_player;
    weather.current = kept_weather;
    weather.tables_read = kept_tables;
}
BENCHMARK(BM_HourlyPlayerMaintenance)->Unit(benchmark::kMicrosecond);

}  // namespace
