// The console's "ishoot": a thousand people made and written to a creature
// file that holds 10,000 people and no free record, so that every one is
// appended after a search of the whole file.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "base/platform.h"
#include "bench_folder.h"
#include "console/console_creatures.h"
#include "console/console_steps.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/map_layers.h"
#include "objects/item_catalogue.h"
#include "objects/object_store.h"
#include "ui/message_line.h"

namespace {

constexpr int FILE_PEOPLE = 10000;

struct ShootFolder {
    BenchFolder folder{"console_creatures"};
    std::vector<CreatureRecord> file;
    ShootFolder() {
        folder.enter();
        make_folder("Shoot");
        file.resize(FILE_PEOPLE);
        for (int i = 0; i < FILE_PEOPLE; ++i) {
            CreatureRecord& r = file[size_t(i)];
            r.cre_class = CRE_CLASS_HUMAN;
            r.kind = 530;
            r.sotu = uint32_t(CRE_REF_BASE + i);
            format_text(r.name, sizeof r.name, "Person %d", i);
        }
    }
};

void BM_ConsoleIshootOnAFullFileOf10000(benchmark::State& state) {
    static ShootFolder f;
    f.folder.enter();
    copy_text(character_name, "Shoot");
    std::memset(&Plr, 0, sizeof Plr);
    copy_text(Plr.name, "Shoot");
    copy_text(Plr.map_name, "ZOOMMAP");
    is_world_map();
    player_x = player_y = 230;
    messages_suppressed = true;
    // The people are armed from the catalogue, as in a game.
    build_item_catalogue();
    reset_creature_tables();
    crs_records();
    ConsoleLine line;
    console_line_start(line, "ishoot");
    for (auto _ : state) {
        state.PauseTiming();
        crs_records() = f.file;
        state.ResumeTiming();
        console_creatures_ishoot(line);
    }
    if (crs_records().size() != size_t(FILE_PEOPLE + 1000)) state.SkipWithError("not a thousand appended");
    messages_suppressed = false;
    reset_creature_tables();
    reset_object_store();
}
BENCHMARK(BM_ConsoleIshootOnAFullFileOf10000)->Unit(benchmark::kMillisecond);

}  // namespace
