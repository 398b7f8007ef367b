// Tracks on a full local map: the table holds 10,000 records, 3,000 of them
// tracks. One turn of 500 creatures stepping (each step may lay a track,
// which then takes the place of the oldest), and the daily purge that finds
// nothing to take.
#include <benchmark/benchmark.h>

#include <cstring>

#include "base/files.h"
#include "base/platform.h"
#include "bench_folder.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/track_index.h"
#include "ui/message_line.h"
#include "work/tracks.h"

namespace {

constexpr int FIRST = 100, SIDE = 280;

BenchFolder& tracks_folder() {
    static BenchFolder folder("tracks");
    return folder;
}

// Lichen-covered open ground, a tracker of level 50, n hares, and the table
// filled: 3,000 tracks spread over the map, the rest blood marks.
void lay_out_full_map(int creatures) {
    tracks_folder().enter();
    init_terrain_types_for_date(6, 1);
    std::memset(terrain_layer, 250, MAP_CELLS);
    std::memset(cover_layer, 1, MAP_CELLS);
    reset_creature_tables();
    reset_map_object_table();
    reset_track_reading();
    std::memset(&Plr, 0, sizeof Plr);
    copy_text(Plr.map_name, "ZOOMMAP");
    copy_text(Plr.skill_name[0], sizeof Plr.skill_name[0], "TRACKING");
    Plr.skill_level[0] = 50;
    Plr.month = 6;
    Plr.days_played = 10;
    Plr.total_minutes = 20000;
    weather.current.snow = 0;
    weather.current.rain = 0;
    player_x = player_y = 60;
    messages_suppressed = true;
    seed_random(5);
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        MapObject& o = Data[i];
        o.x = uint16_t(FIRST + (i * 7) % SIDE);
        o.y = uint16_t(FIRST + (i * 13 / 7) % SIDE);
        if (i < TRACK_MOST_ROWS) {
            o.TYPE = MK_TRACK;
            o.DATA = 600;
            o.amount = 1;
            o.time_stamp = 10000 + i;
            o.day_stamp = 5;
        } else {
            o.TYPE = MK_BLOOD;
        }
    }
    rebuild_track_index();
    for (int s = 0; s < creatures && s < CRE_SLOTS; ++s) {
        std::memset(&Cre[s], 0, sizeof(CreatureRecord));
        Cre[s].cre_class = 2;
        Cre[s].kind = 600;
        Cre[s].weight = Cre[s].base_weight = 4.0f;
        Cre[s].sotu = uint32_t(5000 + s);
        CreSlotRefs[s] = 2000 + s;
    }
}

void BM_LeaveTracks(benchmark::State& state) {
    const int n = int(state.range(0));
    lay_out_full_map(n);
    int turn = 0;
    for (auto _ : state) {
        ++turn;
        ++Plr.total_minutes;
        for (int s = 0; s < n; ++s) {
            const int x = FIRST + (s * 11 + turn) % SIDE, y = FIRST + (s * 3) % SIDE;
            cre_leave_track(s, x, y, x + 1, y);
        }
    }
    state.counters["track_rows"] = track_rows_listed();
}
BENCHMARK(BM_LeaveTracks)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_PurgeOldTracks(benchmark::State& state) {
    lay_out_full_map(0);
    for (auto _ : state) purge_old_tracks();
    state.counters["track_rows"] = track_rows_listed();
}
BENCHMARK(BM_PurgeOldTracks)->Unit(benchmark::kMillisecond);

}  // namespace
