// An over-long line in the configuration file is skipped as fast as the
// file reads: a key read past a 20 MB line against a plain read of 20 MB.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/platform.h"
#include "bench_folder.h"

namespace {

constexpr size_t LINE_BYTES = 20u << 20;

// A play folder of the group's own, made the working folder again by every
// benchmark of the group (another group may have moved away from it).
struct ConfigFolder {
    BenchFolder folder{"config"};
    ConfigFolder() {
        folder.enter();
        // A configuration whose key stands after a line of 20 MB (a pasted
        // blob, a file that lost its line breaks), and a plain file of the
        // same size to read for comparison.
        std::string text = "// settings\n[AUDIO:NO]\n";
        text += std::string(LINE_BYTES, 'q');
        text += "\n[UNITS:METRIC]\n";
        write_file_atomic(CONFIG_FILE, text);
        write_file_atomic("plain.bin", std::string(LINE_BYTES, 'q'));
        // A key read once to take the files into the page cache.
        ini_get_string("UNITS", "");
    }
};

ConfigFolder& config_folder() {
    static ConfigFolder folder;
    folder.folder.enter();
    return folder;
}

void BM_ConfigKeyPastA20MBLine(benchmark::State& state) {
    config_folder();
    // stderr notes each skipped line; keep the benchmark's output clean,
    // and give the standard error back at the end.
    std::fflush(stderr);
    const int kept_stderr = dup(STDERR_FILENO);
    std::FILE* quiet = std::freopen("/dev/null", "w", stderr);
    for (auto _ : state) {
        // The settings reader keeps its copy while the file's stamps stay;
        // a new stamp each time makes every lookup read the file through.
        state.PauseTiming();
        const timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
        if (utimensat(AT_FDCWD, CONFIG_FILE, now, 0) != 0) state.SkipWithError("the stamp was not renewed");
        look_again_at_files();  // as at the game's next key
        state.ResumeTiming();
        const char* value = ini_get_string("UNITS", "IMPERIAL");
        if (std::string(value) != "METRIC") state.SkipWithError("the key past the long line was not read");
        benchmark::DoNotOptimize(value);
    }
    if (quiet != nullptr) std::fflush(stderr);
    if (kept_stderr >= 0) {
        dup2(kept_stderr, STDERR_FILENO);
        close(kept_stderr);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(LINE_BYTES));
}
BENCHMARK(BM_ConfigKeyPastA20MBLine)->Unit(benchmark::kMillisecond);

void BM_Read20MB(benchmark::State& state) {
    config_folder();
    for (auto _ : state) {
        std::FILE* f = std::fopen("plain.bin", "rb");
        static char block[1 << 16];
        size_t total = 0, n;
        while ((n = std::fread(block, 1, sizeof block, f)) > 0) total += n;
        std::fclose(f);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(LINE_BYTES));
}
BENCHMARK(BM_Read20MB)->Unit(benchmark::kMillisecond);

// The game's own whole-file read of the same 20 MB (as the set-up screen
// reads the configuration to rewrite a key), again and again into one
// string, as a caller that keeps its text does.
void BM_Read20MBWhole(benchmark::State& state) {
    config_folder();
    std::string text;
    for (auto _ : state) {
        if (!read_text_file("plain.bin", text, LINE_BYTES)) state.SkipWithError("not read");
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(LINE_BYTES));
}
BENCHMARK(BM_Read20MBWhole)->Unit(benchmark::kMillisecond);

}  // namespace
