// Wandering groups on the world map: 20 groups of the wandering people in
// the north-east among 3,000 world tracks, one turn each past the ten
// minutes that let a group move: every group may settle (the two draws,
// and behind them now and then the wide search for another camp) and tries
// its steps.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_folder.h"
#include "base/files.h"
#include "base/platform.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/track_index.h"
#include "ui/message_line.h"
#include "work/wandering_groups.h"

namespace {

constexpr int GROUPS = 20, TRACKS = 3000;
constexpr int CX = 1900, CY = 1000, SIDE = 200;

BenchFolder& groups_folder() {
    static BenchFolder folder("groups");
    return folder;
}

void lay_out_world() {
    groups_folder().enter();
    init_terrain_types_for_date(6, 1);
    std::memset(terrain_layer, 250, MAP_CELLS);
    std::memset(stored_world_terrain, 250, MAP_CELLS);
    std::memset(culture_grid, WANDERERS_CULTURE, sizeof culture_grid);
    reset_creature_tables();
    reset_map_object_table();
    std::memset(&Plr, 0, sizeof Plr);
    copy_text(Plr.map_name, "BIGMAP");
    copy_text(character_name, "B");
    make_folder("B");
    Plr.total_minutes = 20000;
    player_x = CX;
    player_y = CY;
    messages_suppressed = true;
    seed_random(5);
    for (int i = 0; i < TRACKS; ++i) {
        MapObject& o = Data[i];
        o.TYPE = MK_TRACK;
        o.x = uint16_t(CX - SIDE / 2 + (i * 7) % SIDE);
        o.y = uint16_t(CY - SIDE / 2 + (i * 13 / 7) % SIDE);
        o.DATA = 600 + i % 20;
    }
    for (int g = 0; g < GROUPS; ++g) {
        MapObject& o = Data[TRACKS + g];
        o.TYPE = MK_WORLD_CREATURE;
        o.x = uint16_t(CX - SIDE / 2 + g * 9);
        o.y = uint16_t(CY - SIDE / 2 + g * 7);
        o.DATA = CRE_REF_BASE + g;
        o.ref = MAP_REF_HUMAN_GROUP;
    }
    rebuild_track_index();
}

void BM_GroupTurn(benchmark::State& state) {
    lay_out_world();
    for (auto _ : state) {
        Plr.total_minutes += 10;
        begin_map_object_walk();
        for (int i = TRACKS; i < TRACKS + GROUPS; ++i) update_group_record(i);
        end_map_object_walk();
    }
    int camps = 0;
    for (int y = CY - SIDE; y <= CY + SIDE; ++y)
        for (int x = CX - SIDE; x <= CX + SIDE; ++x) camps += stored_world_terrain[map_index(x, y)] == CAMP_TERRAIN;
    state.counters["camps"] = camps;
    character_name[0] = 0;
}
BENCHMARK(BM_GroupTurn)->Unit(benchmark::kMicrosecond);

}  // namespace
