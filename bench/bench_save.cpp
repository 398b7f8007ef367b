// One full save of the character (record, objects, item types, weather,
// culture grid, markers, area records, the current map's layers) on the
// world map and on a local map.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "maps/local_store.h"
#include "maps/map_layers.h"
#include "maps/world_files.h"
#include "maps/terrain_types.h"
#include "shell/game_loop.h"
#include "game/player.h"
#include "game/save_load.h"
#include "ui/message_line.h"
#include "base/platform.h"
#include "bench_folder.h"

namespace {

struct SaveFolder {
    BenchFolder folder;
    explicit SaveFolder(const char* group = "save") : folder(group) {
        enter();
        std::filesystem::create_directories("Saver");
        std::vector<uint8_t> layer(MAP_CELLS, 180);
        // The column and the row past the world are zero, as the game makes them.
        for (int y = 0; y < MAP_ROWS; ++y) layer[map_index(WORLD_W, y)] = 0;
        for (int x = 0; x < MAP_STRIDE; ++x) layer[map_index(x, WORLD_H)] = 0;
        write_file_atomic("Saver/WORLD.DAT", layer.data(), layer.size());
        write_file_atomic("Saver/WORLD.BAK", layer.data(), layer.size());
        std::vector<uint8_t> cultures(CULTURE_CELLS, 3);
        write_file_atomic("Saver/kulttuuri.dat", cultures.data(), cultures.size());
    }
    // The folder and the character, whichever benchmark ran before: a
    // character record another benchmark blanked would make every save
    // refuse at once, and the refusals would be timed as saves.
    void enter() {
        folder.enter();
        copy_text(character_name, "Saver");
        copy_text(install_folder, folder.path().c_str());
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.name, "Saver");
        Plr.plr_version = PLR_FORMAT_VERSION;
        Plr.days_played = 10;
        Plr.bodytemp = 37.0f;
        messages_suppressed = true;
        init_terrain_types_for_date(6, 1);
    }
};

// Saves until the benchmark has its time; a save that fails ends it with
// an error instead of being timed.
void time_saves(benchmark::State& state) {
    for (auto _ : state) {
        if (!save_character(SAVE_QUIET)) {
            state.SkipWithError("the save failed");
            break;
        }
    }
}

SaveFolder& save_folder() {
    static SaveFolder folder;
    folder.enter();
    return folder;
}

void BM_FullSaveOnTheWorldMap(benchmark::State& state) {
    save_folder();
    copy_text(Plr.map_name, "BIGMAP");
    player_x = 1200;
    player_y = 700;
    time_saves(state);
}
BENCHMARK(BM_FullSaveOnTheWorldMap)->Unit(benchmark::kMillisecond)->UseRealTime();

// Saves again and again on the local map of cell (1200, 700).
void save_on_a_local_map(benchmark::State& state) {
    copy_text(Plr.map_name, "ZOOMMAP");
    Plr.zoom_origin_x = 1200;
    Plr.zoom_origin_y = 700;
    player_x = 232;
    player_y = 232;
    time_saves(state);
}

void BM_FullSaveOnALocalMap(benchmark::State& state) {
    save_folder();
    save_on_a_local_map(state);
}
BENCHMARK(BM_FullSaveOnALocalMap)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with 100 maps in the character's store of local maps, as a
// player has after some weeks: the store is patched where a map changes, so
// the save costs what it costs with an empty one.
void BM_FullSaveWith100StoredMaps(benchmark::State& state) {
    static SaveFolder folder("save100");
    folder.enter();
    static bool stored = false;
    if (!stored) {
        zoom_index_invalidate();
        for (int k = 0; k < 100; ++k) {
            zoom_clear_work();
            for (int i = 0; i < 64 * 64; ++i) zoom_work.terrain[i] = uint8_t(180 + (i + k) % 20);
            if (!save_zoommap(1150 + k % 10, 650 + k / 10, 1)) {
                state.SkipWithError("a map was not stored");
                return;
            }
        }
        stored = true;
    }
    save_on_a_local_map(state);
    state.counters["stored_maps"] = double(file_size(character_file("ZOOMMAPS.DAT")) / (long long)sizeof(ZoomMap) - 1);
}
BENCHMARK(BM_FullSaveWith100StoredMaps)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
