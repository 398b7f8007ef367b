// What a task needs: the requirement screen as the game shows it, the
// renderer open (its snapshot of a full pack among 45,000 used object
// instances, one place line tested, ESC at the last question and the pack
// put back; goal under 1 ms), and one test of an object against a
// requirement type over the item types' codes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "base/platform.h"
#include "bench_game_screen.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "work/requirement_check.h"
#include "work/requirement_types.h"
#include "work/requirements.h"

namespace {

constexpr int USED_SLOTS = 45000;

ObjectRecord object_of(int i) {
    static const char* const names[] = {"Knife",      "Axe",         "Tree trunk", "Salted elk meat", "Leather boots",
                                        "Spruce twig", "Birch-bark rope", "Rye bread", "Ring mail shirt", "Yarn"};
    static const char* const skills[] = {"KNIFE", "AXE", NO_SKILL, "ELK", NO_SKILL,
                                         NO_SKILL, NO_SKILL, NO_SKILL, NO_SKILL, NO_SKILL};
    static const uint8_t classes[] = {1, 1, 8, 7, 2, 8, 6, 7, 2, 6};
    ObjectRecord r;
    obj_clear_record(r);
    const int n = i % 10;
    r.item_class = classes[n];
    r.kind = 300 + i % 200;
    copy_text(r.name, names[n]);
    copy_text(r.skill, skills[n]);
    r.weight = r.full_weight = 1.0f + 0.01f * float(i % 100);
    r.spoilage_days = uint8_t(1 + i % 255);
    return r;
}

int escape_key() { return KEY_ESC; }

void BM_TaskSnapshot(benchmark::State& state) {
    if (!open_game_screen()) {
        state.SkipWithError("no video");
        return;
    }
    const WaitScene scene;
    reset_object_store();
    for (int i = 0; i < USED_SLOTS; ++i) Objects[i] = object_of(i);
    obj_store_changed();
    const PlayerRecord kept = Plr;
    std::memset(&Plr, 0, sizeof Plr);
    copy_text(Plr.map_name, "ZOOMMAP");
    Plr.month = 2;  // dry and cold: the place line is met
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        Plr.plr_inv_id[s] = FIRST_INSTANCE_ID + s * 400;
        Plr.plr_inv_count[s] = 1 + s % 3;
    }
    reset_map_object_table();
    clear_requirement_tables();
    clear_requirement_scratch();
    requirement_scratch.type = 59;
    add_requirement();
    menu_key_reader = escape_key;
    int answer = 0;
    for (auto _ : state) answer += Kay_Tarvikelista("Bench task");
    // Cancelled every time, and the cancel spent the snapshot on the pack.
    if (answer != 0 || restore_collect_snapshot() != 0 || Plr.plr_inv_count[7] != 2)
        state.SkipWithError("the check was not cancelled");
    state.SetLabel("renderer open; goal under 1 ms");
    menu_key_reader = nullptr;
    reset_requirement_check();
    reset_requirement_tables();
    Plr = kept;
    reset_object_store();
}
BENCHMARK(BM_TaskSnapshot)->Unit(benchmark::kMicrosecond);

// Every titled code that is not a place, a fire or the weather, against
// 1,000 objects of ten sorts; one iteration is one test.
void BM_ObjMeetsRequirement(benchmark::State& state) {
    std::vector<int> codes;
    for (int code = 1; code < 1000; ++code) {
        if ((code >= 56 && code <= 66 && code != 57 && code != 61) || code == 52) continue;
        if (requirement_type_help(code)[0] != 0 || std::strcmp(requirement_type_name(code), "A specific item") != 0)
            codes.push_back(code);
    }
    for (int code : {120, 170, 402, 530, 531}) codes.push_back(code);
    std::vector<ObjectRecord> objects;
    for (int i = 0; i < 1000; ++i) objects.push_back(object_of(i * 7));
    size_t c = 0, o = 0;
    int met = 0;
    for (auto _ : state) {
        met += obj_meets_requirement(codes[c], objects[o]);
        if (++o == objects.size()) {
            o = 0;
            if (++c == codes.size()) c = 0;
        }
    }
    benchmark::DoNotOptimize(met);
    state.counters["codes"] = double(codes.size());
}
BENCHMARK(BM_ObjMeetsRequirement)->Unit(benchmark::kNanosecond);

}  // namespace
