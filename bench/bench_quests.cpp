// A game with many quests: a scan of them by a filter answered from the
// index of their headers, the index built afresh from the quest files as a
// game starts, and the objectives of a quest checked over a full map as its
// giver is talked to.
#include <benchmark/benchmark.h>

#include <cstring>

#include "base/platform.h"
#include "bench_folder.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/map_layers.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/quest_records.h"
#include "society/talk_topics.h"

namespace {

// A character folder holding `count` quests, a third of them completed and
// a tenth closed, accepted on days spread over a year.
struct QuestFolder {
    BenchFolder folder{"quests"};
    int written = 0;
    void enter(int count) {
        folder.enter();
        copy_text(character_name, "QUESTER");
        make_folder("QUESTER");
        if (written >= count) return;
        std::memset(&Plr, 0, sizeof Plr);
        Plr.days_played = 400;
        QuestRecord r;
        for (int id = written + 1; id <= count; ++id) {
            std::memset(&r, 0, sizeof r);
            r.id = id;
            r.type = int16_t(id % 2 ? 30 : 10);
            r.valid = 1;
            r.accepted = 1;
            r.accept_days_played = (id * 37) % 365;
            r.completed_day = id % 3 == 0 ? 380 : 0;
            r.closed = id % 10 == 0;
            r.created_day = 1;
            r.created_month = 1;
            write_quest_record(r);
        }
        written = count;
    }
};
QuestFolder& quest_folder() {
    static QuestFolder f;
    return f;
}

void BM_ScanQuestFiles(benchmark::State& state) {
    quest_folder().enter(int(state.range(0)));
    load_quest_index();
    for (auto _ : state) benchmark::DoNotOptimize(scan_quest_files("[uncompleted]"));
}
BENCHMARK(BM_ScanQuestFiles)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_LoadQuestIndex(benchmark::State& state) {
    quest_folder().enter(int(state.range(0)));
    for (auto _ : state) {
        load_quest_index();
        benchmark::DoNotOptimize(quest_index().size());
    }
}
BENCHMARK(BM_LoadQuestIndex)->Arg(1000)->Unit(benchmark::kMillisecond);

// Five items-in-place objectives over a map table full of items around the
// player, none of which meets the requirement: every slot walks the whole
// table, then the record is written.
void BM_UpdateQuestObjectives(benchmark::State& state) {
    quest_folder().enter(1);
    reset_map_object_table();
    reset_object_store();
    ObjectRecord r;
    obj_clear_record(r);
    r.item_class = ITEM_TOOL;
    r.kind = 300;
    copy_text(r.name, "Stone");
    const int stone = obj_store_new(r);
    player_x = 200;
    player_y = 200;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        MapObject& o = Data[i];
        std::memset(&o, 0, sizeof o);
        o.x = uint16_t(195 + i % 9);
        o.y = uint16_t(195 + (i / 9) % 9);
        o.TYPE = MK_ITEM;
        o.DATA = stone;
        o.amount = 1;
    }
    static QuestRecord q;
    std::memset(&q, 0, sizeof q);
    q.id = 1;
    q.valid = 1;
    for (int s = 0; s < QUEST_OBJECTIVES; ++s) {
        q.objective_type[s] = 1;
        q.objective_requirement[s] = 57;
        q.objective_count[s] = 3;
    }
    for (auto _ : state) {
        update_quest_objectives(q);
        benchmark::DoNotOptimize(q.objective_result[0]);
    }
    reset_map_object_table();
    reset_object_store();
}
BENCHMARK(BM_UpdateQuestObjectives)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
