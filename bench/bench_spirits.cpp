// The spirits on a busy local map: 10,000 used records of which 20 are
// spirit entries. A mood change (the nearest entry of the kind found and
// written, the counters moved) happens with every kill, felled tree and
// offering; the hourly check runs every game hour on a local map.
#include <benchmark/benchmark.h>

#include <cstring>

#include "base/platform.h"
#include "console/console.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/track_index.h"
#include "society/spirits.h"
#include "ui/message_line.h"

namespace {

void lay_out_table() {
    reset_map_object_table();
    std::memset(&Plr, 0, sizeof Plr);
    copy_text(Plr.map_name, "ZOOMMAP");
    Plr.zoom_origin_x = 500;
    Plr.zoom_origin_y = 500;
    Plr.days_played = 100;
    Plr.hour = 2;
    is_world_map();
    player_x = 230;
    player_y = 230;
    messages_suppressed = true;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        MapObject& o = Data[i];
        o.x = uint16_t(MAP_BLOCK_FIRST + (i * 7) % 320);
        o.y = uint16_t(MAP_BLOCK_FIRST + (i * 13) % 320);
        const bool spirit = i % 500 == 250;
        o.TYPE = spirit ? MK_SPIRIT : i % 2 ? MK_ITEM : MK_TRACK;
        o.DATA = spirit ? SPIRIT_KIND_FOREST + (i / 500) % 3 - 2 : 1;
        o.amount = 1;
    }
    // The table was written at one go, as a map load writes it.
    rebuild_track_index();
}

void BM_SpiritMoodAdd(benchmark::State& state) {
    lay_out_table();
    // Every entry is found through the index, none is made anew.
    if (spirit_rows_listed() != 20) state.SkipWithError("the spirit entries are not all listed");
    int change = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(spirit_mood_add(player_x, player_y, SPIRIT_KIND_FOREST, change));
        change = -change;
    }
}
BENCHMARK(BM_SpiritMoodAdd);

void BM_HourlySpirits(benchmark::State& state) {
    init_terrain_types_for_date(6, 1);
    lay_out_table();
    society_switch = 1;
    // The forest spirit was stirred lately and an ant hill is near: every
    // check looks for its place; the night feeling is asked for as well.
    spirit_stir(player_x, player_y, SPIRIT_KIND_FOREST);
    Plr.total_minutes += 30;
    for (auto _ : state) {
        Plr.supercounter = 20;
        hourly_spirits();
    }
}
BENCHMARK(BM_HourlySpirits);

}  // namespace
