// Making things and the pack's daily check: twenty game hours of crafting
// on a village map of 500 creatures (the task's pause between steps, which
// is the game's pacing, taken out; goal under 2 s), and the daily check of
// a pack of a hundred carried things.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <string_view>

#include "bench_folder.h"
#include "base/platform.h"
#include "game/player.h"
#include "game/spend_time.h"
#include "maps/weather_messages.h"
#include "objects/item_catalogue.h"
#include "objects/object_store.h"
#include "ui/input.h"
#include "ui/map_overlay.h"
#include "ui/message_line.h"
#include "village_crowd.h"
#include "work/crafting.h"
#include "work/recipes.h"
#include "work/work_services.h"

namespace {

double process_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

BenchFolder& craft_folder() {
    static BenchFolder folder("crafting");
    folder.enter();
    return folder;
}

void BM_LongCraft20h(benchmark::State& state) {
    craft_folder();
    if (!craft_folder().ok()) {
        state.SkipWithError("no play folder");
        return;
    }
    // A recipe of eight hours with nothing to choose (a task may take at
    // most twelve): the requirement screen passes at once and only the work
    // is timed, task after task until twenty hours have passed.
    write_file_atomic("diy_bench.txt", std::string_view(".Wooden bowl. /8h/ *CARPENTRY*\n\n"));
    const SpendTimeSeams saved = spend_time_seams;
    SpendTimeSeams seams = default_spend_time_seams();
    static uint32_t clock_ms = 0;
    seams.now_ms = [] { return clock_ms; };
    seams.sleep_ms = [](uint32_t ms) { clock_ms += ms; };
    // The crafter works until the twentieth hour has passed, then presses
    // Esc and says yes to leaving the work: the last task is broken off
    // there, as a player would break it off.
    static int end_minute = 0;
    seams.poll_key = [] { return Plr.total_minutes >= end_minute ? KEY_ESC : 0; };
    // Whatever comes into view, the work is not broken off before then.
    seams.ask_yes_no = [](const char*) { return Plr.total_minutes >= end_minute ? 1 : 0; };
    seams.ask_yes_no_default_yes = seams.ask_yes_no;
    seams.rebuild_view = nullptr;
    spend_time_seams = seams;
    // No display delays: the effects on the map are not paced.
    const int kept_frame_ms = map_effect_frame_ms;
    map_effect_frame_ms = 0;
    // A summer day's air all through: an unclothed crafter at the crowd's
    // freezing point would die of the cold in the third hour and end the
    // work there.
    const HeldAir kept_air = held_air;
    held_air = {true, 18};
    double seconds = 0, cpu = 0, hours = 0;
    int made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lay_out_village_crowd(int(state.range(0)));
        apply_held_air();
        reset_object_store();
        build_item_catalogue();
        reset_recipe_index();
        reset_quality_pool();
        const int start = Plr.total_minutes;
        end_minute = start + 20 * 60;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = process_cpu_seconds();
        while (Plr.total_minutes - start < 20 * 60) {
            const int made_now = Tee(-1, 0, "Wooden bowl");
            if (made_now == 0) break;
            made += made_now;
        }
        cpu += process_cpu_seconds() - c0;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        hours += double(Plr.total_minutes - start) / 60.0;
        state.SetLabel("500 creatures, 20 game hours; goal under 2 s");
        state.ResumeTiming();
    }
    spend_time_seams = saved;
    map_effect_frame_ms = kept_frame_ms;
    held_air = kept_air;
    reset_recipe_index();
    messages_suppressed = false;
    if (made == 0) state.SkipWithError("nothing was made");
    state.counters["s_per_task"] = seconds / double(state.iterations());
    // The work a run does may differ in game time from another build's:
    // the figure to compare is the one a game hour.
    state.counters["game_hours"] = hours / double(state.iterations());
    state.counters["cpu_s_per_game_hour"] = hours > 0 ? cpu / hours : 0.0;
    state.counters["s_per_game_hour"] = hours > 0 ? seconds / hours : 0.0;
}
// The goal is judged by the median of five runs (the "_median" line), as
// the renderer-open craft's (bench_waits.cpp).
BENCHMARK(BM_LongCraft20h)
    ->Arg(500)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kSecond);

void BM_RotPackFood(benchmark::State& state) {
    craft_folder();
    messages_suppressed = true;
    const int items = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        reset_object_store();
        std::memset(&Plr, 0, sizeof Plr);
        for (int s = 0; s < items && s < PLR_INV_SLOTS; ++s) {
            ObjectRecord r;
            obj_clear_record(r);
            r.item_class = s % 2 ? ITEM_FOOD : ITEM_TOOL;
            format_text(r.name, sizeof r.name, "Thing %d", s);
            r.weight = r.full_weight = 1.0f;
            r.spoilage_days = uint8_t(s % 2 ? 2 + s % 50 : 0);
            r.ownflag = uint8_t(s % 7 == 0 ? 1 : 0);
            Plr.plr_inv_id[s] = obj_store_new(r);
            Plr.plr_inv_count[s] = 1 + s % 3;
        }
        state.ResumeTiming();
        rot_pack_food();
    }
    messages_suppressed = false;
}
BENCHMARK(BM_RotPackFood)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
