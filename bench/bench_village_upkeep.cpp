// A village brought up to date when the player comes back: the upkeep of a
// village of 50 people on a local map of 5,000 objects, the news of 500
// villages around reaching one of them, and a full map catching up a year.
#include <benchmark/benchmark.h>

#include <cstring>

#include "base/platform.h"
#include "bench_folder.h"
#include "console/console.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/map_layers.h"
#include "maps/markers.h"
#include "objects/item_catalogue.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "objects/track_index.h"
#include "shell/game_loop.h"
#include "shell/game_start.h"
#include "society/quest_records.h"
#include "society/village_catch_up.h"
#include "society/village_upkeep.h"
#include "society/villages.h"
#include "ui/message_line.h"

namespace {

constexpr int VILLAGE = 41;
constexpr int WX = 1000, WY = 1000;

void start_game() {
    // A character folder of its own: the benchmark run before may have left
    // the name of one that is gone.
    install_folder[0] = 0;
    copy_text(character_name, "UPKEEP");
    make_folder("UPKEEP");
    // A fresh game as the game starts one: nothing an earlier benchmark left
    // in the tables reaches the upkeep, and the creature templates stand
    // ready as a loaded game has them (the villages' meat foods are made
    // from the animals of their culture), run alone or after the others.
    prepare_game_state();
    reset_game_state();
    make_creature_templates();
    build_item_catalogue();
    std::memset(Markers, 0, sizeof Markers);
    std::memset(&Plr, 0, sizeof Plr);
    copy_text(Plr.map_name, "ZOOMMAP");
    Plr.days_played = 400;
    Plr.month = 6;
    Plr.total_minutes = 400 * 1440;
    Plr.zoom_origin_x = WX;
    Plr.zoom_origin_y = WY;
    is_world_map();
    messages_suppressed = true;
    seed_random(5);
}

void lay_out_village(int people) {
    start_game();
    std::memset(terrain_layer, 250, MAP_CELLS);
    Marker& m = Markers[marker_slot(WX, WY)];
    m.world_x = WX;
    m.world_y = WY;
    m.village_id = VILLAGE;
    VillageRecord v{};
    v.isox = WX;
    v.isoy = WY;
    v.culture = 3;
    const MapRect cell = world_cell_local_rect(WX, WY);
    for (int p = 0; p < people; ++p) {
        CreatureRecord& c = Cre[p];
        std::memset(&c, 0, sizeof c);
        c.cre_class = CRE_CLASS_HUMAN;
        c.kind = 530;
        c.lauma = VILLAGE;
        c.home_x = WX;
        c.home_y = WY;
        c.sotu = uint32_t(5000 + p);
        CreSlotRefs[p] = int32_t(c.sotu);
        v.members[p] = int32_t(c.sotu);
        put_object_on_map(MK_CREATURE, cell.x + p % 60, cell.y + 2 + p / 60, CRE_REF_BASE + p, 1);
    }
    save_village(VILLAGE, v);
    // The rest of the map: things lying about outside the village's cell.
    const int junk = obj_template_by_name("LOG", 1);
    for (int i = 0; i < 5000; ++i) put_object_on_map(MK_ITEM, 80 + i % 300, 80 + (i / 300) % 60, junk, 1);
    village_restock(WX, WY, VILLAGE, 0, true);
}

void BM_Vilmaint(benchmark::State& state) {
    static BenchFolder folder("villageupkeep");
    folder.enter();
    lay_out_village(50);
    // The quest trigger's every step goes to its debug file; timed apart.
    const int32_t quests = society_switch;
    society_switch = int32_t(state.range(0));
    // What the upkeep asks of the disk: a flush is a wait the CPU time hides.
    const uint64_t syncs = file_syncs_made();
    // Ten days since the last visit, as a player back from a trip.
    if (Marker* mk = marker_of_cell(WX, WY)) mk->last_visit = uint16_t(Plr.days_played + 10);
    for (auto _ : state) vilmaint(WX, WY);
    state.counters["syncs"] = benchmark::Counter(double(file_syncs_made() - syncs), benchmark::Counter::kAvgIterations);
    society_switch = quests;
    messages_suppressed = false;
}
BENCHMARK(BM_Vilmaint)->Name("BM_Vilmaint/pop50")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PropagateNews(benchmark::State& state) {
    static BenchFolder folder("villageupkeep");
    folder.enter();
    start_game();
    // 500 villages within 50 cells, each with an incident of its own.
    for (int i = 0; i < 500; ++i) {
        const int x = WX - 25 + i % 50, y = WY - 25 + i / 50 * 5;
        Marker& m = Markers[marker_slot(x, y)];
        m.world_x = int16_t(x);
        m.world_y = int16_t(y);
        m.village_id = VILLAGE + i;
        VillageRecord v{};
        v.thefts = 1;
        v.incident_minute = Plr.total_minutes - 600;
        save_village(VILLAGE + i, v);
    }
    for (auto _ : state) benchmark::DoNotOptimize(propagate_news(VILLAGE, WX, WY));
    messages_suppressed = false;
}
BENCHMARK(BM_PropagateNews)->Name("BM_PropagateNews/500villages")->Unit(benchmark::kMillisecond);

// A full local map left alone for a year: 10,000 records of plant patches,
// things lying about and tracks, caught up for 360 days (60 plant steps,
// the things aged, the tracks purged and faded, the table packed). The map
// is laid out anew before each round.
void lay_out_full_map(int plant) {
    reset_map_object_table();
    const int junk = obj_template_by_name("LOG", 1);
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        MapObject& o = Data[i];
        o.x = uint16_t(MAP_BLOCK_FIRST + (i * 7) % 320);
        o.y = uint16_t(MAP_BLOCK_FIRST + (i * 13) % 320);
        switch (i % 3) {
        case 0: o.TYPE = MK_PLANT_PATCH; o.DATA = plant; o.amount = 5; break;
        case 1: o.TYPE = MK_ITEM; o.DATA = junk; o.amount = 1; break;
        default: o.TYPE = MK_TRACK; o.DATA = 600; o.time_stamp = Plr.total_minutes - (i % 2000) * 60; break;
        }
    }
    rebuild_track_index();
}

void BM_CatchUp(benchmark::State& state) {
    static BenchFolder folder("villageupkeep");
    folder.enter();
    start_game();
    ObjectRecord grass{};
    grass.item_class = ITEM_PLANT;
    grass.kind = 430;
    copy_text(grass.name, "Benchgrass");
    grass.length = 5;
    grass.full_length = 9;
    grass.protection4 = 60;
    const int plant = obj_store_new(grass);
    for (auto _ : state) {
        state.PauseTiming();
        lay_out_full_map(plant);
        state.ResumeTiming();
        benchmark::DoNotOptimize(catch_up_map_aging(360));
    }
    messages_suppressed = false;
}
BENCHMARK(BM_CatchUp)->Name("BM_CatchUp/360days")->Unit(benchmark::kMillisecond);

}  // namespace
