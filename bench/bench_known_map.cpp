// The map of known areas: composing the whole 1024 x 1024 map of a world
// seen everywhere, with the cultural regions, sites and markers on; and the
// information box of a spot among 200 of the player's markers.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "base/files.h"
#include "base/platform.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/known_map.h"
#include "maps/map_layers.h"
#include "maps/map_view_markers.h"
#include "maps/markers.h"
#include "maps/terrain_types.h"
#include "ui/message_line.h"
#include "bench_folder.h"

namespace {

// The world is built once, in the constructor; enter() then puts back the folder, the character
// and the view for each benchmark. The folder member is initialised before the constructor's body,
// which relies on it at once.
struct KnownFolder {
    BenchFolder folder{"known"};
    KnownFolder() {
        // Must come first: the paths below are relative and would otherwise land in whatever
        // folder is current.
        enter();
        std::filesystem::create_directories("Seer");
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.name, "Seer");
        copy_text(Plr.map_name, "BIGMAP");
        messages_suppressed = true;
        init_terrain_types_for_date(6, 1);
        // Forest, water and a village every 40 cells, all of it known.
        for (int y = 0; y < WORLD_H; ++y)
            for (int x = 0; x < WORLD_W; ++x) {
                // Blocks of 64 cells form diagonal bands, every third of them 247: cell (128, 64)
                // gives 2 + 1 = 3 and so 247, cell (64, 0) gives 1 and so 3. The next line
                // overrides both, so (80, 40) becomes 239.
                uint8_t c = (x / 64 + y / 64) % 3 == 0 ? 247 : 3;
                if (x % 40 == 0 && y % 40 == 0) c = 239;
                // The remembered layer gets the same code as the true terrain, so nothing on the
                // map is unknown or out of date.
                stored_world_remembered[map_index(x, y)] = c;
                stored_world_terrain[map_index(x, y)] = c;
            }
        for (int i = 0; i < CULTURE_CELLS; ++i) culture_grid[i] = uint8_t(i % 10);
        std::memset(Markers, 0, sizeof Markers);
        for (int i = 0; i < 300; ++i) {
            // 20 columns by 15 rows, 7 cells apart: x runs from 1000 to 1133, y from 900 to 998.
            Markers[i].world_x = int16_t(1000 + (i % 20) * 7);
            Markers[i].world_y = int16_t(900 + (i / 20) * 7);
            Markers[i].object_flags = MARK_TRAPS;
        }
        // 200 markers of the player's own around (1500, 1000).
        std::vector<MapViewMarker> markers(200);
        for (int i = 0; i < 200; ++i) {
            // 20 columns by 10 rows. Marker 110 falls in column 10, row 5, at 1480 + 20 = 1500 and
            // 980 + 20 = 1000, exactly the spot the information box is asked about.
            markers[size_t(i)].x = 1480 + (i % 20) * 2;
            markers[size_t(i)].y = 980 + (i / 20) * 4;
            markers[size_t(i)].colour = 1 + i % 5;
            format_text(markers[size_t(i)].line1, sizeof markers[size_t(i)].line1, "Marker %d", i);
        }
        // The records are written as they lie in memory, so the file follows any change to the
        // layout of MapViewMarker.
        write_file_atomic("Seer/MVMARKER.DAT", markers.data(), markers.size() * sizeof(MapViewMarker));
    }
    void enter() {
        folder.enter();
        copy_text(character_name, "Seer");
        copy_text(install_folder, folder.path().c_str());
        // Replaces the whole view, so a zoom left by an earlier benchmark does not carry over.
        known_map_view = {1500, 1000, 0, true, true, 0};
    }
};

KnownFolder& known_folder() {
    static KnownFolder folder;
    folder.enter();
    return folder;
}

void BM_ComposeKnownMap(benchmark::State& state) {
    known_folder();
    // Set after known_folder(), which would otherwise overwrite it with the default view.
    known_map_view.zoom = int(state.range(0));
    for (auto _ : state) draw_known_areas_map();
}
BENCHMARK(BM_ComposeKnownMap)->Arg(0)->Arg(432)->Unit(benchmark::kMillisecond);

void BM_InfoBoxAmong200Markers(benchmark::State& state) {
    // Called before the loop, so building the world on first use is not timed.
    known_folder();
    for (auto _ : state) benchmark::DoNotOptimize(show_map_info_box(1500, 1000));
}
BENCHMARK(BM_InfoBoxAmong200Markers)->Unit(benchmark::kMillisecond);

}  // namespace
