// A game with many quests: a scan of them by a filter answered from the
// index of their headers, and the index built afresh from the quest files
// as a game starts.
#include <benchmark/benchmark.h>

#include <cstring>

#include "base/platform.h"
#include "bench_folder.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "society/quest_records.h"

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

}  // namespace
