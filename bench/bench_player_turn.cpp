// The player's time on a village map full of creatures: one whole turn of a
// step (the command, the creatures' update, the view rebuilt and the frame
// presented with the software renderer), and the work of a long task of an
// hour (its pause between steps, which is the game's pacing, taken out).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "bench_folder.h"
#include "creatures/movement_commands.h"
#include "game/player.h"
#include "game/spend_time.h"
#include "game/turn_state.h"
#include "maps/map_draw.h"
#include "maps/weather_messages.h"
#include "objects/map_objects.h"
#include "ui/canvas.h"
#include "ui/graphics.h"
#include "ui/message_line.h"
#include "village_crowd.h"

namespace {

BenchFolder& turn_folder() {
    static BenchFolder folder("player_turn");
    folder.enter();
    return folder;
}

// The window, the renderer and the map textures, made once, headless.
bool start_graphics() {
    static bool started = false;
    turn_folder();
    if (started) return true;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    if (!turn_folder().ok()) return false;
    if (game_renderer == nullptr) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        game_window = SDL_CreateWindow("Kesmorra", 0, 0, CANVAS_W, CANVAS_H, SDL_WINDOW_HIDDEN);
        if (game_window == nullptr) return false;
        InitGr();
    }
    started = canvas != nullptr && game_renderer != nullptr;
    return started;
}

void BM_PlayerTurn(benchmark::State& state) {
    if (!start_graphics()) {
        state.SkipWithError("no video");
        return;
    }
    lay_out_village_crowd(int(state.range(0)));
    map_view_state = 1;
    // Back and forth between two squares: every turn a step, on ground the
    // view has drawn before. The rebuilt view presents the frame, once, as
    // in the game's own turn.
    int turn = 0;
    for (auto _ : state) {
        facing = turn % 2 ? 4 : 0;
        MovePlayer(1);
        update_map_objects();
        rebuild_view();
        ++turn;
    }
    messages_suppressed = false;
}
BENCHMARK(BM_PlayerTurn)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_LongTaskWork(benchmark::State& state) {
    turn_folder();
    lay_out_village_crowd(100);
    const SpendTimeSeams saved = spend_time_seams;
    SpendTimeSeams seams = default_spend_time_seams();
    // The pause between steps passes on a clock of the benchmark's own at
    // once: the task waits for nothing, and only its work is timed.
    static uint32_t clock_ms = 0;
    seams.now_ms = [] { return clock_ms; };
    seams.sleep_ms = [](uint32_t ms) { clock_ms += ms; };
    seams.poll_key = [] { return 0; };
    seams.ask_yes_no = [](const char*) { return 0; };
    seams.ask_yes_no_default_yes = seams.ask_yes_no;
    seams.rebuild_view = nullptr;
    spend_time_seams = seams;
    // A mild summer air that stays so: the hour is spent over and over, and
    // an unclad player at the empty weather's freezing point would die of
    // the cold within the first runs and end every later one at once.
    const HeldAir kept_air = held_air;
    held_air = HeldAir{true, 16};
    apply_held_air();
    constexpr int MINUTES = 60;
    double ms = 0;
    int64_t spent = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(spend_time_on_task(0, MINUTES, "Resting", 0, 0));
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        spent += task_minutes_spent;
    }
    spend_time_seams = saved;
    held_air = kept_air;
    messages_suppressed = false;
    if (spent < int64_t(MINUTES) * state.iterations()) state.SkipWithError("the task ended before its hour");
    state.counters["ms_per_game_minute"] = ms / double(state.iterations()) / MINUTES;
    state.counters["minutes_spent"] = double(spent) / double(state.iterations());
}
BENCHMARK(BM_LongTaskWork)->Unit(benchmark::kMillisecond);

}  // namespace
