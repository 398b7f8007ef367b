// Plants: the daily update of a full map-object table with 2,000 plant
// patches among 10,000 records, the catch-up of a map left alone for 60
// days, and identifying one species over 400 item types and 45,000 used
// object instances.
#include <benchmark/benchmark.h>

#include <cstring>

#include "base/platform.h"
#include "game/player.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "work/herblore.h"
#include "work/plants.h"

namespace {

constexpr int RECORDS = 10000;
constexpr int PATCHES = 2000;
constexpr int USED_SLOTS = 45000;

ObjectRecord plant_of(int i) {
    ObjectRecord r;
    obj_clear_record(r);
    r.item_class = ITEM_PLANT;
    r.kind = 430 + i % 4;
    format_text(r.name, sizeof r.name, "Plant %d", i);
    copy_text(r.skill, "leaf/leaves");
    r.length = uint8_t(4 + i % 3);       // sprouting month
    r.full_length = uint8_t(9 + i % 2);  // withering month
    r.protection4 = uint8_t(40 + i % 50);
    r.link = int16_t(i % 3);
    return r;
}

// Every fifth record a patch of one of 20 plants in all three states, the
// rest items on the ground.
void lay_out_map() {
    reset_object_store();
    reset_map_object_table();
    int plants[20];
    for (int p = 0; p < 20; ++p) plants[p] = obj_store_new(plant_of(p));
    ObjectRecord stone;
    obj_clear_record(stone);
    stone.item_class = ITEM_TOOL;
    copy_text(stone.name, "Stone");
    const int stone_id = obj_store_new(stone);
    for (int i = 0; i < RECORDS; ++i) {
        MapObject& o = Data[i];
        std::memset(&o, 0, sizeof o);
        o.x = uint16_t(72 + i % 320);
        o.y = uint16_t(72 + (i / 320) % 320);
        o.amount = 3;
        if (i % (RECORDS / PATCHES) == 0) {
            static const uint8_t kinds[] = {MK_PLANT_PATCH, MK_PLANT_PATCH, MK_DORMANT_PLANT, MK_OCCUPIER_66};
            o.TYPE = kinds[(i / 5) % 4];
            o.DATA = plants[(i / 5) % 20];
            o.expire_day = uint16_t(100 + i % 60);
        } else {
            o.TYPE = MK_ITEM;
            o.DATA = stone_id;
        }
    }
}

struct Calendar {
    PlayerRecord kept = Plr;
    Calendar() {
        std::memset(&Plr, 0, sizeof Plr);
        Plr.month = 7;
        Plr.day = 12;
        Plr.days_played = 150;
    }
    ~Calendar() { Plr = kept; }
};

void BM_PlantDay(benchmark::State& state) {
    Calendar calendar;
    lay_out_map();
    for (auto _ : state) {
        update_plant_patches(RECORDS);
        benchmark::DoNotOptimize(Data[0].TYPE);
    }
    reset_map_object_table();
    reset_object_store();
}
BENCHMARK(BM_PlantDay)->Unit(benchmark::kMicrosecond);

void BM_PlantCatchUp60(benchmark::State& state) {
    Calendar calendar;
    for (auto _ : state) {
        state.PauseTiming();
        lay_out_map();
        state.ResumeTiming();
        catch_up_plant_patches(200);
    }
    reset_map_object_table();
    reset_object_store();
}
BENCHMARK(BM_PlantCatchUp60)->Unit(benchmark::kMillisecond);

void BM_AsetaKasvitieto(benchmark::State& state) {
    reset_object_store();
    clear_herblore();
    for (int t = 1; t < ITEM_TYPE_COUNT; ++t) {
        ItemTypes[t] = plant_of(t % 40);
        if (t % 2) copy_text(ItemTypes[t].skill, "Plant 7");  // products of one plant
        ItemTypes[t].un_id = 9;
    }
    for (int i = 0; i < USED_SLOTS; ++i) {
        Objects[i] = plant_of(i % 40);
        if (i % 3 == 0) copy_text(Objects[i].skill, "Plant 7");
        Objects[i].un_id = 9;
    }
    obj_store_changed();
    herblore_register_plant(0, 40, plant_of(7));
    int value = 9;
    for (auto _ : state) {
        // Back and forth between two codes, so every pass changes the items.
        value = value == 9 ? 10 : 9;
        aseta_kasvitieto(0, value);
    }
    clear_herblore();
    reset_object_store();
}
BENCHMARK(BM_AsetaKasvitieto)->Unit(benchmark::kMillisecond);

}  // namespace
