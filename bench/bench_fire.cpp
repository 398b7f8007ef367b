// Fires on a busy local map: 30 fires burn among 9,000 records (items,
// blood and tracks spread over the map, firewood beside each fire and a
// smoking batch near some). One turn of the map objects, in which each fire
// asks its own square for fuel and burns what lies there.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_folder.h"
#include "base/files.h"
#include "base/platform.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "objects/item_catalogue.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/map_objects.h"
#include "objects/object_store.h"
#include "objects/track_index.h"
#include "ui/message_line.h"
#include "work/fire_work.h"

namespace {

constexpr int FIRST = 100, SIDE = 280, FIRES = 30, RECORDS = 9000;

BenchFolder& fire_folder() {
    static BenchFolder folder("fire");
    return folder;
}

void lay_out_map() {
    fire_folder().enter();
    init_terrain_types_for_date(6, 1);
    std::memset(terrain_layer, 250, MAP_CELLS);
    std::memset(view_layer, ' ', MAP_CELLS);
    reset_creature_tables();
    reset_map_object_table();
    reset_object_store();
    build_item_catalogue();
    std::memset(&Plr, 0, sizeof Plr);
    copy_text(Plr.map_name, "ZOOMMAP");
    Plr.total_minutes = 20000;
    Plr.days_played = 10;
    Plr.smt = 20;
    weather.current.rain = 0;
    player_x = player_y = 60;
    messages_suppressed = true;
    seed_random(5);
    const int firewood = obj_template_by_name("Firewood", 1);
    for (int i = 0; i < RECORDS; ++i) {
        MapObject& o = Data[i];
        o.x = uint16_t(FIRST + (i * 7) % SIDE);
        o.y = uint16_t(FIRST + (i * 13 / 7) % SIDE);
        o.amount = 1;
        if (i % 3 == 0) {
            o.TYPE = MK_ITEM;
            o.DATA = firewood;
        } else {
            o.TYPE = i % 3 == 1 ? MK_BLOOD : MK_TRACK;
            o.DATA = 1;
        }
    }
    rebuild_track_index();
    for (int f = 0; f < FIRES; ++f) {
        const int x = 80 + f * 3 % 60, y = 80 + f * 7 % 60;
        place_fire_object(x, y, 600);
        if (f % 5 == 0) {
            const int batch = put_object_on_map(MK_PREPARATION, x + 2, y, firewood, 1);
            Data[batch].subkind = MAP_SUBKIND_SMOKING;
        }
    }
}

void BM_FireTurn(benchmark::State& state) {
    lay_out_map();
    const int firewood = obj_template_by_name("Firewood", 1);
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Fresh firewood on every fire, as a tended fire has.
        for (int f = 0; f < FIRES; ++f) put_object_on_map(MK_ITEM, 80 + f * 3 % 60, 80 + f * 7 % 60, firewood, 2);
        ++turn;
        state.ResumeTiming();
        update_map_objects();
    }
    int fires = 0;
    for (const MapObject& o : Data) fires += o.TYPE == MK_FIRE;
    state.counters["fires"] = fires;
}
BENCHMARK(BM_FireTurn)->Unit(benchmark::kMillisecond);

}  // namespace
