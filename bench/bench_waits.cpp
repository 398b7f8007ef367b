// What the player waits on, as the game runs it: the renderer open (the
// software renderer, headless), the side panel drawn, a village local map
// with its crowd about the player, and the pauses meant for the player's
// eye skipped as under a key script. Each figure is the work a player's
// machine does, CPU and real, as counters:
//  - a rest ("-", the stand-still task, pressed until ten game minutes have
//    passed) among 100 creatures: goal at most 3 ms of CPU a game minute;
//  - a night's sleep ("Z") among 100 creatures: goal at most 1 ms of CPU a
//    game minute;
//  - twenty game hours of crafting among 500 creatures: goal under 2 s;
//  - the program started to its title screen and out, with the dummy audio
//    driver: goal under 0.6 s of CPU;
//  - the program started, a saved game loaded and the program left: goal
//    under 1 s of CPU.
// A villager's proposal on the chat screen and the requirement screen are
// timed the same way, the renderer open, beside their other benchmarks
// (bench_talk.cpp, bench_requirements.cpp).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "base/platform.h"
#include "bench_folder.h"
#include "bench_game_screen.h"
#include "body/sleep.h"
#include "creatures/movement_modes.h"
#include "game/player.h"
#include "game/spend_time.h"
#include "maps/map_draw.h"
#include "maps/weather_messages.h"
#include "objects/item_catalogue.h"
#include "objects/object_store.h"
#include "screens/side_panel.h"
#include "ui/canvas.h"
#include "ui/input.h"
#include "ui/map_overlay.h"
#include "ui/message_line.h"
#include "village_crowd.h"
#include "work/crafting.h"
#include "work/recipes.h"
#include "work/work_services.h"

namespace {

BenchFolder& waits_folder() {
    static BenchFolder folder("waits");
    folder.enter();
    return folder;
}

// The questions a long task asks about what comes into view are answered
// "go on", so that every run does the whole of its work.
class GoOnAnswers {
public:
    GoOnAnswers() : kept_(spend_time_seams) {
        SpendTimeSeams seams = default_spend_time_seams();
        seams.ask_yes_no = [](const char*) { return 0; };
        seams.ask_yes_no_default_yes = seams.ask_yes_no;
        spend_time_seams = seams;
    }
    ~GoOnAnswers() { spend_time_seams = kept_; }
    GoOnAnswers(const GoOnAnswers&) = delete;
    GoOnAnswers& operator=(const GoOnAnswers&) = delete;

private:
    SpendTimeSeams kept_;
};

double process_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The crowd on the screen: the map view and the side panel drawn whole, as
// the game shows them when the local map has loaded, in the weather of a
// fresh start (the crowd's layout sets it, whatever ran before). A summer
// air that stays so: an unclad player at the empty weather's freezing
// point would die of the cold within the first runs.
void show_crowd(int creatures) {
    lay_out_village_crowd(creatures);
    held_air = HeldAir{true, 16};
    apply_held_air();
    map_view_state = 1;
    redraw_game_screen();
}

// Work and game minutes of one kind of wait, as counters.
struct WaitFigures {
    double cpu = 0, real = 0;
    long long minutes = 0;
    void report(benchmark::State& state, const char* goal) const {
        const double m = minutes > 0 ? double(minutes) : 1.0;
        state.counters["game_minutes"] = double(minutes) / double(state.iterations());
        state.counters["cpu_ms_per_game_minute"] = cpu * 1000.0 / m;
        state.counters["ms_per_game_minute"] = real * 1000.0 / m;
        state.SetLabel(goal);
    }
};

template <typename Wait>
void time_wait(WaitFigures& f, Wait wait) {
    const int start = Plr.total_minutes;
    const double c0 = process_cpu_seconds();
    const auto t0 = std::chrono::steady_clock::now();
    wait();
    f.real += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    f.cpu += process_cpu_seconds() - c0;
    f.minutes += Plr.total_minutes - start;
}

bool open_wait_screen(benchmark::State& state) {
    waits_folder();
    if (open_game_screen()) return true;
    state.SkipWithError("no video");
    return false;
}

void BM_RestAmongACrowd(benchmark::State& state) {
    if (!open_wait_screen(state)) return;
    const WaitScene scene;
    show_crowd(int(state.range(0)));
    GoOnAnswers answers;
    WaitFigures f;
    for (auto _ : state) {
        // "-" as its key gives it, until ten game minutes have passed.
        time_wait(f, [] {
            const int start = Plr.total_minutes;
            while (Plr.total_minutes - start < 10) {
                stand_still("Stand still", "STANDING BY", TASK_FINE_TICKS | TASK_ESC_STOPS);
                if (task_minutes_spent == 0) break;
            }
        });
    }
    if (f.minutes < 10 * state.iterations()) state.SkipWithError("the rest was broken off");
    f.report(state, "100 creatures; goal at most 3 ms of CPU a game minute");
}
BENCHMARK(BM_RestAmongACrowd)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_NightAmongACrowd(benchmark::State& state) {
    if (!open_wait_screen(state)) return;
    const WaitScene scene;
    WaitFigures f;
    for (auto _ : state) {
        state.PauseTiming();
        show_crowd(int(state.range(0)));
        // Tired, fed and watered: the whole night is slept.
        Plr.plr_sleepiness = 2500;
        Plr.stomach = 255;
        Plr.Energiavaranto = 5000;
        Plr.thirst = 0;
        state.ResumeTiming();
        time_wait(f, [] { plr_sleep(1); });
    }
    if (f.minutes < 60 * state.iterations()) state.SkipWithError("the night was cut short");
    f.report(state, "100 creatures; goal at most 1 ms of CPU a game minute");
}
BENCHMARK(BM_NightAmongACrowd)->Arg(100)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CraftTwentyHours(benchmark::State& state) {
    if (!open_wait_screen(state)) return;
    // A recipe of eight hours with nothing to choose (a task may take at
    // most twelve): the requirement screen passes at once, task after task
    // until twenty hours have passed.
    write_file_atomic("diy_bench.txt", std::string_view(".Wooden bowl. /8h/ *CARPENTRY*\n\n"));
    const WaitScene scene;
    GoOnAnswers answers;
    // The crafter works until the twentieth hour has passed, then presses
    // Esc and says yes to leaving the work, as a player breaking it off
    // would: the last task ends there instead of running on for hours.
    static int end_minute = 0;
    SpendTimeSeams seams = spend_time_seams;
    seams.poll_key = [] { return Plr.total_minutes >= end_minute ? KEY_ESC : 0; };
    seams.ask_yes_no = [](const char*) { return Plr.total_minutes >= end_minute ? 1 : 0; };
    seams.ask_yes_no_default_yes = seams.ask_yes_no;
    spend_time_seams = seams;
    WaitFigures f;
    int made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        show_crowd(int(state.range(0)));
        reset_object_store();
        build_item_catalogue();
        reset_recipe_index();
        reset_quality_pool();
        end_minute = Plr.total_minutes + 20 * 60;
        state.ResumeTiming();
        time_wait(f, [&made] {
            const int start = Plr.total_minutes;
            while (Plr.total_minutes - start < 20 * 60) {
                const int made_now = Tee(-1, 0, "Wooden bowl");
                if (made_now == 0) break;
                made += made_now;
            }
        });
    }
    reset_recipe_index();
    if (made == 0) state.SkipWithError("nothing was made");
    state.counters["cpu_s"] = f.cpu / double(state.iterations());
    state.counters["s"] = f.real / double(state.iterations());
    state.counters["game_hours"] = double(f.minutes) / 60.0 / double(state.iterations());
    // The figure to compare with another build's, whose runs may end at
    // another game hour.
    state.counters["cpu_s_per_game_hour"] = f.minutes > 0 ? f.cpu * 60.0 / double(f.minutes) : 0.0;
    state.counters["creatures"] = double(state.range(0));
    state.SetLabel("500 creatures, 20 game hours; goal under 2 s");
}
// The goal is judged by the median of five runs (the "_median" line): one
// run of twenty game hours is a single draw of the machine's pace.
BENCHMARK(BM_CraftTwentyHours)
    ->Arg(500)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kSecond);

// ------------------------------------------------------------ the program

// The game binary run whole in a play folder of its own, with the dummy
// video and audio drivers and a key script; its CPU time (user and system)
// and real time.
struct ProgramRun {
    bool ok = false;
    double cpu = 0, real = 0;
};

ProgramRun run_program(const std::string& folder, const std::string& keys, const char* audio_driver) {
    ProgramRun out;
    const std::string key_file = folder + "/bench_keys.txt";
    std::ofstream(key_file) << keys;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", audio_driver, 1);
        setenv("KSM_TEST_KEYS", key_file.c_str(), 1);
        setenv("KSM_TEST_SEED", "5", 1);
        if (!freopen("game_stdout.txt", "w", stdout) || !freopen("game_stderr.txt", "w", stderr)) _exit(127);
        execl(KSM_GAME_BINARY, KSM_GAME_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return out;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return out;
    out.real = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    out.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return out;
}

// The program run under the key script once an iteration; its CPU and real
// time a run, as counters.
void time_program(benchmark::State& state, const std::string& folder, const std::string& keys,
                  const char* audio_driver, const char* goal) {
    double cpu = 0, real = 0;
    for (auto _ : state) {
        const ProgramRun run = run_program(folder, keys, audio_driver);
        if (!run.ok) {
            state.SkipWithError("the program did not end well");
            break;
        }
        cpu += run.cpu;
        real += run.real;
    }
    waits_folder();
    state.counters["cpu_s"] = cpu / double(state.iterations());
    state.counters["s"] = real / double(state.iterations());
    state.SetLabel(goal);
}

void BM_StartToTitle(benchmark::State& state) {
    static BenchFolder folder("start");
    waits_folder();
    if (!folder.ok()) {
        state.SkipWithError("no play folder");
        return;
    }
    const char* audio = state.range(0) ? "disk" : "dummy";
    // An empty key script: the program meets the title screen's wait for a
    // key, finds no key to come and ends.
    time_program(state, folder.path(), "", audio,
                 state.range(0) ? "audio on (written to a file); the samples load at their first play"
                                : "dummy audio; goal under 0.6 s of CPU");
}
BENCHMARK(BM_StartToTitle)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

// The quick creation of a character at seed 5, as the tests make it.
constexpr const char* kCreateKeys =
    "[SPACE]\n[SPACE]\n[DOWN]\n[ENTER]\n[Q]\n[A]\n[r]\n[i]\n[ENTER]\n[E]\n[ENTER]\n[SPACE]\n[ESC]\n[SPACE]\n";
constexpr const char* kLoadKeys = "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n";

void BM_LoadSavedGame(benchmark::State& state) {
    static BenchFolder folder("load");
    static bool created = false;
    waits_folder();
    if (!folder.ok()) {
        state.SkipWithError("no play folder");
        return;
    }
    if (!created) created = run_program(folder.path(), kCreateKeys, "dummy").ok;
    if (!created) {
        state.SkipWithError("no character could be made");
        return;
    }
    time_program(state, folder.path(), kLoadKeys, "dummy", "start, load and leave; goal under 1 s of CPU");
}
BENCHMARK(BM_LoadSavedGame)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
