// The quest generators on a full game: a village on a local map of the
// forest world with its woman, man and old man, a creature file of 3,000
// records and 400 stored maps. Each generator makes its quest (the made
// things are undone between the rounds, outside the timing), and each
// request that can't be made is declined through the issuing with its undo.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/platform.h"
#include "bench_zoom_world.h"
#include "creatures/creature_files.h"
#include "creatures/creature_species.h"
#include "creatures/culture_goods.h"
#include "game/player.h"
#include "maps/local_store.h"
#include "maps/map_layers.h"
#include "maps/terrain_queries.h"
#include "maps/world_files.h"
#include "objects/flora.h"
#include "objects/item_catalogue.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/quest_issue.h"
#include "society/quest_records.h"
#include "society/quest_toolkit.h"
#include "society/rituals.h"
#include "society/villages.h"
#include "work/herblore.h"

namespace {

constexpr int FILE_RECORDS = 3000, STORED_MAPS = 400;

struct Village {
    int32_t id = 0;
    int woman = -1, man = -1, elder = -1, maiden = -1, sage = -1;
};

int villager(int kind, int dx, int32_t village, const char* options) {
    copy_text(creation_options, options);
    keep_creation_options = 1;
    CreatureRecord c;
    creature_template_for_culture(kind, Plr.culture, c, village);
    keep_creation_options = 0;
    creation_options[0] = 0;
    const int ref = append_and_load_creature(c);
    if (ref == CRE_NO_CREATURE) return -1;
    put_object_on_map(MK_CREATURE, player_x + dx, player_y + 2, ref, 1);
    return ref - CRE_REF_BASE;
}

constexpr uint8_t STONES_TERRAIN = 5;

// The middle of the player's world cell on the local map.
MapPoint cell_centre() {
    const MapRect rect = world_cell_local_rect(plr_world_x(), plr_world_y());
    return {rect.x + rect.w / 2, rect.y + rect.h / 2};
}

// Back to the world map from a local map: the villagers standing by the
// player, and any creature the area's making put near, would keep the
// player from zooming out, so they leave the map first (how near the
// area's creatures come depends on the draws the benchmarks before took).
void back_to_world_map() {
    if (is_world_map()) return;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i)
        if (Data[i].TYPE == MK_CREATURE &&
            std::max(std::abs(Data[i].x - player_x), std::abs(Data[i].y - player_y)) <= 35)
            free_map_object(i);
    zoom_bench_change();
}

// Into the local map with the village laid out (once per benchmark).
Village enter_village() {
    enter_zoom_bench_world();
    // From the world map, whatever map the benchmark before left current.
    back_to_world_map();
    zoom_bench_change();
    // The things, the plants and the kinds as a new game makes them, in
    // every benchmark, whichever benchmark ran before: the plants of the
    // flora files, known as a new character knows them, are the herbs a
    // villager asks for; the kinds are the birds of the peoples and the
    // villagers' kinds.
    build_item_catalogue();
    load_flora_item_types();
    make_creature_templates();
    static bool filled = false;
    if (!filled) {
        // The creature file and the store of a game played for a while.
        CreatureRecord filler;
        creature_template_for_culture(530, 3, filler, 0);
        while (int(crs_records().size()) < FILE_RECORDS || crs_records().back().cre_class == 0)
            append_creature_record(filler);
        zoom_clear_work();
        for (int i = 0; i < STORED_MAPS; ++i) save_zoommap(1500 + i % 20, 850 + i / 20, 1);
        filled = true;
    }
    Plr.culture = uint8_t(world_culture_at(plr_world_x(), plr_world_y()));
    Plr.plr_wolf_quest = 0;
    // Autumn, and no spirit met yet.
    Plr.month = 10;
    Plr.forest_maids = 0;
    Plr.plr_deed_flags &= ~0x14;
    // A beginner in the skills a lesson may teach.
    const char* const skills[] = {"TRAPPING", "TRACKING", "FISHING", "BOW", "HIDEWORKING", "HERBLORE",
                                  "SPEAR", "STEALTH", "SWORD", "KNIFE"};
    for (int i = 0; i < 10; ++i) {
        std::memset(Plr.skill_name[i], 0, PLR_SKILL_NAME_BYTES);
        std::memcpy(Plr.skill_name[i], skills[i], std::strlen(skills[i]));
        Plr.skill_level[i] = 20;
        // Risen since the start: a fisher and a woodsman to be told the
        // spirits' lore.
        Plr.skill_start_level[i] = 10;
    }
    // A village of the people 20 cells away, where a carver, an uncle or a
    // message's recipient can live.
    // Another 40 cells away, where a message can be carried.
    static bool neighbour_laid = false;
    if (!neighbour_laid) {
        for (int distance : {20, 40})
            for (int dx : {distance, -distance})
                if (world_culture_at(plr_world_x() + dx, plr_world_y()) == Plr.culture) {
                    set_stored_world_terrain(plr_world_x() + dx, plr_world_y(), 239);
                    break;
                }
        // Caves of the people 30 cells away, where a traveller's reward can
        // be hidden.
        for (int dy : {30, -30})
            if (world_culture_at(plr_world_x(), plr_world_y() + dy) == Plr.culture) {
                for (int y = -1; y <= 1; ++y)
                    for (int x = -1; x <= 1; ++x) set_stored_world_terrain(plr_world_x() + x, plr_world_y() + dy + y, 60);
                break;
            }
        neighbour_laid = true;
    }
    Village v;
    v.id = assign_village_id(plr_world_x(), plr_world_y(), 0);
    v.woman = villager(520, 1, v.id, "[female]");
    v.man = villager(530, 2, v.id, "[male]");
    v.elder = villager(560, 3, v.id, "[male]");
    v.maiden = villager(520, 5, v.id, "[female]");
    copy_text(Cre[v.maiden].name, sizeof Cre[v.maiden].name, "Young maiden");
    v.sage = villager(570, 6, v.id, "[male]");
    // The young man the forest maids' story needs.
    copy_text(Cre[v.man].name, sizeof Cre[v.man].name, "Peasant");
    for (int dx = 2; dx <= 4; ++dx) terrain_layer[map_index(player_x + dx, player_y - 2)] = '_';
    // A few squares of the feature by the cell's centre, where sauna
    // stones are gathered.
    const MapPoint centre = cell_centre();
    for (int dx = 0; dx < 3; ++dx) terrain_layer[map_index(centre.x + dx, centre.y)] = STONES_TERRAIN;
    // Two excellent knives to ask for.
    const int knife = obj_template_by_name("KNIFE", 1);
    ObjectRecord r;
    obj_record(knife, r);
    r.quality = 5;
    Plr.plr_inv_id[0] = obj_store_new(r);
    Plr.plr_inv_count[0] = 2;
    return v;
}


int giver_of(int type, const Village& v) {
    if (type == 20) return v.woman;
    if (type == 5) return -1;
    if (type == 10 || type == 50 || type == 51 || type == 52) return v.elder;
    return v.man;
}

// The first of a run of seeds under which the generator makes its quest
// here (its draws decide the place, the offer and the hiding place); the
// last one tried when none does.
uint32_t seed_that_makes(int type, int giver, QuestGenerator generator) {
    uint32_t seed = 1;
    for (; seed <= 64; ++seed) {
        seed_random(seed);
        quest_transaction_begin();
        generator(type, giver, plr_world_x(), plr_world_y(), quest_generation_buffer);
        const bool made = quest_generation_buffer.title[0] != 0;
        quest_transaction_rollback();
        if (made) break;
    }
    return seed;
}

// The first month in which a wild herb of the player's region grows, the
// month left so; 0 none.
int herb_month() {
    for (int month = 1; month <= 12; ++month) {
        Plr.month = uint8_t(month);
        ObjectRecord herb;
        pick_random_region_herb(plr_world_x(), plr_world_y(), herb);
        if (herb.name[0] != 0) return month;
    }
    return 0;
}

void BM_QuestGenerator(benchmark::State& state) {
    const int type = int(state.range(0));
    const Village v = enter_village();
    // Herbs are asked for while they grow.
    if (type == 3 && herb_month() == 0) state.SkipWithError("no wild herb grows in the village's region");
    const QuestGenerator generator = quest_generator_for(type);
    if (is_world_map()) state.SkipWithError("the village's local map is not current");
    // The traveller asks a stranger of a neighbouring people to walk him
    // home: the player is of one of the village's neighbours.
    const uint8_t own_culture = Plr.culture;
    if (type == 37) {
        seed_random(1);
        Plr.culture = uint8_t(random_neighbour_culture(own_culture));
    }
    const uint32_t seed = seed_that_makes(type, giver_of(type, v), generator);
    int made = 0;
    uint64_t syncs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        seed_random(seed);
        state.ResumeTiming();
        const uint64_t before = file_syncs_made();
        quest_transaction_begin();
        generator(type, giver_of(type, v), plr_world_x(), plr_world_y(), quest_generation_buffer);
        made += quest_generation_buffer.title[0] != 0;
        state.PauseTiming();
        quest_transaction_rollback();
        syncs += file_syncs_made() - before;
        state.ResumeTiming();
    }
    state.counters["made"] = benchmark::Counter(double(made), benchmark::Counter::kAvgIterations);
    // The files flushed to the disk: on a busy disk they take the time. The
    // quest's files and their undoing are one commit, flushed at its end
    // (outside the timing), so the syncs are counted through the undoing.
    state.counters["syncs"] = benchmark::Counter(double(syncs), benchmark::Counter::kAvgIterations);
    Plr.culture = own_culture;
    back_to_world_map();
}
// Each round runs under a seed with which the quest is made. The herb
// gathering (3) runs in a month when a wild herb of the region grows, the
// missing animal (35) makes a quest only where the village sells animals:
// "made" 0 shows the refusal. The traveller (37) asks the player as a
// stranger of a neighbouring people, and hides his reward in the caves of
// his land.
BENCHMARK(BM_QuestGenerator)->Arg(3)->Arg(5)->Arg(10)->Arg(15)->Arg(20)->Arg(30)->Arg(35)->Arg(37)->Arg(38)->Arg(40)->Arg(50)->Arg(51)->Arg(52)->Arg(70)->Arg(71)->Arg(72)->Unit(benchmark::kMillisecond);

// Declined through the issuing: the whole undo of a generator's work.
void BM_QuestGeneratorDeclined(benchmark::State& state) {
    const int type = int(state.range(0));
    const Village v = enter_village();
    if (is_world_map()) state.SkipWithError("the village's local map is not current");
    // Nothing to ask for, a story already lived, a giver of another people,
    // no floor to lie on, no village of his people near enough, no shore in
    // the cell (the wanderer and the branches are asked for anywhere).
    Plr.plr_inv_id[0] = 0;
    Plr.plr_wolf_quest = 1;
    Plr.culture = uint8_t(Plr.culture == 4 ? 5 : 4);
    for (int dx = 2; dx <= 4; ++dx) terrain_layer[map_index(player_x + dx, player_y - 2)] = 250;
    const MapPoint centre = cell_centre();
    for (int dx = 0; dx < 3; ++dx) terrain_layer[map_index(centre.x + dx, centre.y)] = 250;
    // Too early in the ninth month for the forest maids, and no punt to
    // carve.
    Plr.month = 9;
    Plr.day = 1;
    const int punt = obj_template_by_name("Punt", 1);
    char punt_name[sizeof ItemTypes[0].name];
    if (punt > 0) {
        std::memcpy(punt_name, ItemTypes[punt].name, sizeof punt_name);
        ItemTypes[punt].name[0] = 0;
    }
    // No herb known to grow anywhere.
    static HerbloreRecord herbs[HERBLORE_RECORDS];
    std::memcpy(herbs, herblore, sizeof herbs);
    clear_herblore();
    int made = 0;
    for (auto _ : state) made += DoQuestForNPC(type, giver_of(type, v), plr_world_x(), plr_world_y());
    state.counters["made"] = benchmark::Counter(double(made), benchmark::Counter::kAvgIterations);
    std::memcpy(herblore, herbs, sizeof herbs);
    if (punt > 0) std::memcpy(ItemTypes[punt].name, punt_name, sizeof punt_name);
    back_to_world_map();
}
BENCHMARK(BM_QuestGeneratorDeclined)->Arg(3)->Arg(5)->Arg(10)->Arg(15)->Arg(20)->Arg(30)->Arg(37)->Arg(40)->Arg(50)->Arg(70)->Arg(71)->Unit(benchmark::kMillisecond);

// The traveller asks the player of a neighbouring people, but the caves
// where his reward would be hidden have their maps already: the five
// searches for a hiding place within 200 cells all run and the request is
// declined under every seed tried ("made" 0).
void BM_TravellerWithoutHidingPlace(benchmark::State& state) {
    const Village v = enter_village();
    if (is_world_map()) state.SkipWithError("the village's local map is not current");
    const uint8_t own_culture = Plr.culture;
    seed_random(1);
    Plr.culture = uint8_t(random_neighbour_culture(own_culture));
    // The caves 30 cells away, stored (the working record is the
    // village's, so it is set aside first).
    std::vector<MapPoint> caves;
    for (int dy = -200; dy <= 200; ++dy)
        for (int dx = -200; dx <= 200; ++dx) {
            const int x = plr_world_x() + dx, y = plr_world_y() + dy;
            if (stored_world_terrain_at(x, y) == 60 && zoom_index_find(x, y) == 0) caves.push_back({x, y});
        }
    for (const MapPoint& cave : caves) {
        zoom_clear_work();
        save_zoommap(cave.x, cave.y, 1);
    }
    const QuestGenerator generator = quest_generator_for(37);
    int made = 0;
    uint32_t seed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        seed_random(++seed);
        state.ResumeTiming();
        quest_transaction_begin();
        generator(37, v.man, plr_world_x(), plr_world_y(), quest_generation_buffer);
        made += quest_generation_buffer.title[0] != 0;
        state.PauseTiming();
        quest_transaction_rollback();
        state.ResumeTiming();
    }
    state.counters["made"] = benchmark::Counter(double(made), benchmark::Counter::kAvgIterations);
    for (const MapPoint& cave : caves) zoom_forget_stored(cave.x, cave.y);
    Plr.culture = own_culture;
    back_to_world_map();
}
BENCHMARK(BM_TravellerWithoutHidingPlace)->Unit(benchmark::kMillisecond);

// The choice of two fishing spells the player does not know, as the old
// man's punt offers them: a beginner's choice and one among the last few.
void BM_PickUnknownRitualParts(benchmark::State& state) {
    std::memset(Plr.plr_knowledge, 0, sizeof Plr.plr_knowledge);
    if (state.range(0) == 1)
        for (int index = 0; index < RITUAL_COUNT; ++index)
            if (index % 7 != 0) Plr.plr_knowledge[index] = 1;
    int a = 0, b = 0, c = 0, d = 0, found = 0;
    for (auto _ : state) {
        found += pick_unknown_ritual_parts(RITUAL_GROUP_FISHING, "[100.0]", &a, &b, &c, &d);
        benchmark::DoNotOptimize(a);
    }
    state.counters["found"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
    std::memset(Plr.plr_knowledge, 0, sizeof Plr.plr_knowledge);
}
BENCHMARK(BM_PickUnknownRitualParts)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
