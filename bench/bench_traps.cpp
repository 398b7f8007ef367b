// The trap pass when the player comes back to a local map: 49 set traps
// (one short of the number at which the land counts as emptied) among 9,000
// used records, five days unvisited, and no animal of the species table
// able to come this month, so every trap that may try walks every template
// through all of its cheap tests.
#include <benchmark/benchmark.h>

#include <cstring>

#include "base/files.h"
#include "base/platform.h"
#include "bench_folder.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/markers.h"
#include "maps/terrain_types.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/track_index.h"
#include "ui/message_line.h"
#include "work/traps.h"

namespace {

constexpr int SET_TRAPS = 49;
constexpr int USED_RECORDS = 9000;

void lay_out_traps() {
    reset_map_object_table();
    std::memset(&Plr, 0, sizeof Plr);
    copy_text(Plr.map_name, "ZOOMMAP");
    Plr.zoom_origin_x = 500;
    Plr.zoom_origin_y = 500;
    Plr.days_played = 100;
    Plr.month = 6;
    Plr.course_task = -1;
    is_world_map();
    player_x = 230;
    player_y = 230;
    for (int i = 0; i < USED_RECORDS; ++i) {
        MapObject& o = Data[i];
        o.x = uint16_t(MAP_BLOCK_FIRST + (i * 7) % 320);
        o.y = uint16_t(MAP_BLOCK_FIRST + (i * 13) % 320);
        const bool trap = i % (USED_RECORDS / SET_TRAPS) == 0 && i / (USED_RECORDS / SET_TRAPS) < SET_TRAPS;
        o.TYPE = trap ? MK_TRAP : MK_ITEM;
        o.DATA = trap ? 392 + (i / 7) % 4 : 1;
        o.amount = trap ? 3 : 1;
        o.state = trap ? TRAP_SET : 0;
    }
    // The table was written at one go, as a map is loaded: its index is
    // made anew.
    rebuild_track_index();
    // The player was last here five days ago: every trap is due.
    for (int wy = -2; wy <= 2; ++wy)
        for (int wx = -2; wx <= 2; ++wx) {
            const int x = Plr.zoom_origin_x + wx, y = Plr.zoom_origin_y + wy;
            const int m = marker_slot(x, y);
            if (m == MARKER_NONE) continue;
            Markers[m].world_x = int16_t(x);
            Markers[m].world_y = int16_t(y);
            Markers[m].last_visit = uint16_t(Plr.days_played - 5);
        }
    // Every species keeps to a season that never comes.
    for (CreatureRecord& t : CreTemplates) {
        t.season_from = 13;
        t.season_to = 13;
    }
}

void BM_CheckTraps(benchmark::State& state) {
    static BenchFolder folder("traps");
    folder.enter();
    messages_suppressed = true;
    init_terrain_types_for_date(6, 1);
    reset_creature_tables();
    docreatures();
    lay_out_traps();
    seed_random(1);
    for (auto _ : state) check_traps();
    if (count_set_traps(-1, -1) != SET_TRAPS) state.SkipWithError("a trap changed");
}
BENCHMARK(BM_CheckTraps)->Unit(benchmark::kMicrosecond);

}  // namespace
