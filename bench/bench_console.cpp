// The console's map-object report ('4') over a full table: 10,000 used
// records of a local map (items of a few kinds, tracks, plant marks, group
// records and creatures) walked, counted, and written to "datalist.txt";
// the filter matches no item, and message pauses are skipped.
#include <benchmark/benchmark.h>

#include <cstring>

#include "base/platform.h"
#include "bench_folder.h"
#include "console/console_keys.h"
#include "console/console_steps.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "ui/message_line.h"

namespace {

// The folder is made on the first call and kept for the whole run. Each benchmark still has to
// enter it, since another group may have changed the working folder, and the report is written
// there.
BenchFolder& folder() {
    static BenchFolder f("console");
    return f;
}

ObjectRecord thing(int n) {
    ObjectRecord r;
    obj_clear_record(r);
    r.item_class = ITEM_TOOL;
    r.kind = 200 + n;
    format_text(r.name, sizeof r.name, "Thing %d", n);
    r.weight = r.full_weight = 1.0f;
    return r;
}

// Both tables are emptied first, so the ids stored in the records below belong to the eight things
// made here.
void lay_out_table() {
    reset_object_store();
    reset_map_object_table();
    copy_text(Plr.map_name, "ZOOMMAP");
    std::memset(Plr.name, 0, sizeof Plr.name);
    is_world_map();
    player_x = player_y = 230;
    int ids[8];
    for (int k = 0; k < 8; ++k) ids[k] = obj_store_new(thing(k));
    for (int slot = 0; slot < 10; ++slot) {
        std::memset(&Cre[slot], 0, sizeof Cre[slot]);
        Cre[slot].cre_class = 3;
        Cre[slot].kind = 600 + slot;
        format_text(Cre[slot].name, sizeof Cre[slot].name, "Beast %d", slot);
        // The same number goes into DATA of the creature records below, which ties record and slot
        // together.
        CreSlotRefs[slot] = CRE_REF_BASE + slot;
    }
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        MapObject& o = Data[i];
        std::memset(&o, 0, sizeof o);
        // 7 and 13 share no factor with 320, so x and y each run through all 320 values, but the
        // pair repeats every 320 records: records 5 and 325 share a square.
        o.x = uint16_t(MAP_BLOCK_FIRST + (i * 7) % 320);
        o.y = uint16_t(MAP_BLOCK_FIRST + (i * 13) % 320);
        o.amount = 1;
        switch (i % 10) {
        case 0: case 1: case 2: case 3: o.TYPE = MK_ITEM; o.DATA = ids[i % 8]; break;
        case 4: case 5: o.TYPE = MK_TRACK; o.DATA = 611; break;
        case 6: o.TYPE = 9; o.DATA = ids[0]; break;
        case 7: o.TYPE = MK_TRAP; o.DATA = 392; break;
        case 8: o.TYPE = MK_WORLD_CREATURE; o.DATA = i % 20 == 8 ? 500 : 551; break;
        // Only remainder 9 gets here. One record in a hundred is a creature: record 1209 gives
        // (1209 / 100) % 10 = slot 2, so several records name the same slot.
        default: o.TYPE = i % 100 == 9 ? MK_CREATURE : 64; o.DATA = CRE_REF_BASE + (i / 100) % 10; break;
        }
    }
}

void BM_ConsoleMapObjectReportOf10000Records(benchmark::State& state) {
    folder().enter();
    lay_out_table();
    skip_message_pauses = true;
    ConsoleLine line;
    console_line_start(line, "");
    for (auto _ : state) write_map_object_report(line, "no such thing");
    skip_message_pauses = false;
    // The tables are global, so they are emptied for whichever benchmark runs next in this
    // process.
    reset_map_object_table();
    reset_object_store();
    std::memset(Cre, 0, sizeof Cre);
    std::memset(CreSlotRefs, 0, sizeof CreSlotRefs);
}
BENCHMARK(BM_ConsoleMapObjectReportOf10000Records)->Unit(benchmark::kMillisecond);

}  // namespace
