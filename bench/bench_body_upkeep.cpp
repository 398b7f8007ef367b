// The body's daily and nightly work on a full local map: the upkeep of 500
// creature slots as their map is entered (50 of them holding quests, the
// quests' header index loaded), the effective temperature at a square among
// 200 fires in 10,000 map records, and one night's sleep of twelve hours
// with 500 creatures taking their turns among 10,000 records.
#include <benchmark/benchmark.h>

#include <cstring>

#include "base/files.h"
#include "base/platform.h"
#include "bench_folder.h"
#include "body/body_heat.h"
#include "body/creature_upkeep.h"
#include "body/sleep.h"
#include "creatures/animal_turn.h"
#include "creatures/creature_files.h"
#include "creatures/creature_steps.h"
#include "creatures/task_queue.h"
#include "game/clock.h"
#include "game/player.h"
#include "game/save_set.h"
#include "game/turn_state.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/track_index.h"
#include "society/quest_records.h"
#include "society/villages.h"
#include "ui/message_line.h"

namespace {

constexpr int NOW = 300000;
constexpr int TODAY = 200;
constexpr int PX = 230, PY = 230;
constexpr int CREATURES = 500, QUESTS = 50, FIRES = 200;
constexpr int VILLAGE = 41;

BenchFolder& upkeep_folder() {
    static BenchFolder folder("body_upkeep");
    return folder;
}

void open_local_map() {
    upkeep_folder().enter();
    copy_text(character_name, "UPKEEP");
    make_folder("UPKEEP");
    init_terrain_types_for_date(6, 1);
    std::memset(terrain_layer, 250, MAP_CELLS);
    std::memset(height_layer, 3, MAP_CELLS);
    std::memset(view_layer, ' ', MAP_CELLS);
    std::memset(stored_world_terrain, 250, MAP_CELLS);
    reset_creature_tables();
    reset_map_object_table();
    reset_task_queue();
    reset_creature_steps();
    reset_animal_turns();
    reset_villages();
    std::memset(&Plr, 0, sizeof Plr);
    copy_text(Plr.map_name, "ZOOMMAP");
    copy_text(Plr.name, "UPKEEP");
    Plr.spd = Plr.end = 12;
    Plr.travel_mode = 1;
    Plr.bodytemp = 37;
    Plr.hour = 20;
    Plr.day = 10;
    Plr.month = 6;
    Plr.winters = 3;
    Plr.days_played = TODAY;
    Plr.total_minutes = NOW;
    Plr.stomach = 200;
    Plr.Energiavaranto = 3000;
    Plr.zoom_origin_x = 500;
    Plr.zoom_origin_y = 500;
    player_x = PX;
    player_y = PY;
    weather.current = WeatherRecord{};
    weather.current.temp = 12;
    messages_suppressed = true;
    is_world_map();
    seed_random(7);
}

// 10,000 used records of items, blood marks and tracks over the play area.
void fill_table() {
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        MapObject& o = Data[i];
        o.x = uint16_t(MAP_BLOCK_FIRST + (i * 7) % 320);
        o.y = uint16_t(MAP_BLOCK_FIRST + (i * 13) % 320);
        o.TYPE = i % 3 == 0 ? MK_ITEM : i % 3 == 1 ? MK_BLOOD : MK_TRACK;
        o.DATA = 1;
        o.amount = 1;
    }
}

// Creature slot `slot` in map record `i`: a hare, or a person of the
// village.
void put_creature(int slot, int i, bool person) {
    std::memset(&Cre[slot], 0, sizeof(CreatureRecord));
    CreatureRecord& c = Cre[slot];
    c.cre_class = person ? CRE_CLASS_HUMAN : 2;
    c.kind = person ? 550 : 600;
    c.sotu = uint32_t(7000 + slot);
    c.walk_speed = 6;
    c.attr_end = 12;
    c.weight = person ? 60.0f : 4.0f;
    c.flee_threshold = 40;
    c.avoid_threshold = 20;
    c.activity = 4;
    c.lauma = person ? VILLAGE : 0;
    c.day_mark = TODAY - 5;
    copy_text(c.name, sizeof c.name, person ? "Villager" : "Hare");
    CreSlotRefs[slot] = 2000 + slot;
    MapObject& o = Data[i];
    o.TYPE = MK_CREATURE;
    o.DATA = CRE_REF_BASE + slot;
    o.x = uint16_t(PX - 60 + (slot % 25) * 5);
    o.y = uint16_t(PY - 60 + (slot / 25) * 6);
    o.amount = 1;
    c.Viimeisin_X = o.x;
    c.Viimeisin_Y = o.y;
}

void lay_out_creatures() {
    fill_table();
    VillageRecord v{};
    v.isox = world_x_of(PX);
    v.isoy = world_y_of(PY);
    save_village(VILLAGE, v);
    for (int slot = 0; slot < CREATURES; ++slot)
        put_creature(slot, slot * (MAP_OBJECT_COUNT / CREATURES), slot % (CREATURES / QUESTS) == 0);
}

// 500 slots, every tenth a villager with a quest on file; the quests'
// headers are read once, as a game's start reads them.
void BM_CreatureUpkeep(benchmark::State& state) {
    open_local_map();
    lay_out_creatures();
    QuestRecord r;
    int id = 0;
    for (int slot = 0; slot < CREATURES; slot += CREATURES / QUESTS) {
        std::memset(&r, 0, sizeof r);
        r.id = ++id;
        r.type = 10;
        r.valid = 1;
        r.giver = int32_t(Cre[slot].sotu);
        r.created_day = 1;
        r.created_month = 1;
        write_quest_record(r);
        Cre[slot].quest_id = id;
    }
    load_quest_index();
    const int slots = int(state.range(0));
    for (auto _ : state) {
        for (int slot = 0; slot < slots; ++slot) {
            Cre[slot].day_mark = TODAY - 5;
            cre_upkeep(slot);
        }
    }
    reset_villages();
    state.SetLabel("500 slots, 50 quests, header index warm; goal under 0.5 ms");
}
BENCHMARK(BM_CreatureUpkeep)->Arg(CREATURES)->Unit(benchmark::kMicrosecond);

// 200 fires and fire sites spread through 10,000 records, eight of them
// within two squares of the square asked about.
void BM_HeatAt(benchmark::State& state) {
    open_local_map();
    fill_table();
    for (int k = 0; k < FIRES; ++k) {
        MapObject& f = Data[k * (MAP_OBJECT_COUNT / FIRES) + 2];
        f.TYPE = k % 2 ? MK_FIRE : MK_FIRE_SITE;
        if (k < 8) {
            f.x = uint16_t(PX - 2 + k % 5);
            f.y = uint16_t(PY - 2 + k / 5 * 3);
        }
        f.amount = 90;
        f.DATA = 90;
        f.expire_minute = NOW + 600;
        f.time_stamp = NOW - 120;
        f.day_stamp = TODAY;
    }
    // The table was written at one go: its rows by kind are listed anew.
    rebuild_track_index();
    float heat = 0.0f;
    for (auto _ : state) benchmark::DoNotOptimize(heat = heat_at(PX, PY));
    state.SetLabel("200 fires in 10,000 records; goal under 50 us");
}
BENCHMARK(BM_HeatAt)->Unit(benchmark::kMicrosecond);

// A night of twelve hours: 360 two-minute steps, in each the body and the
// whole table with its 500 creatures. The character is saved quietly as the
// night begins.
void BM_SleepNight(benchmark::State& state) {
    open_local_map();
    lay_out_creatures();
    clock_services.hourly_player_maintenance = nullptr;
    clock_services.draw_sky_indicator = nullptr;
    int minutes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Plr.plr_sleepiness = 2200;  // twelve hours' worth, deep enough for rain
        Plr.body_state = 0;
        Plr.stomach = 200;
        Plr.thirst = 0;
        Plr.bodytemp = 37;
        reset_clock_state();
        last_hour = Plr.hour;
        state.ResumeTiming();
        plr_sleep(0);
        minutes = last_night.minutes;
    }
    reset_villages();
    state.SetLabel("500 creatures, 10,000 records, " + std::to_string(minutes) + " minutes; goal under 2 s");
}
BENCHMARK(BM_SleepNight)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
