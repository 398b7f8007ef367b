// The recipe files and the choice of a task's items: reading every
// installed family into its index, listing the handcraft groups' menus,
// parsing one requirement line, and the automatic search of one line
// among 10,000 map records and a full pack.
#include <benchmark/benchmark.h>

#include <cstring>

#include "base/platform.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "objects/flora.h"
#include "objects/item_catalogue.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "work/equipment_selection.h"
#include "work/recipes.h"
#include "work/requirement_check.h"
#include "work/requirements.h"
#include "bench_folder.h"

namespace {

BenchFolder& recipe_folder() {
    static BenchFolder folder("recipes");
    return folder;
}

// The installation's catalogue, as a new game builds it.
bool catalogue_ready() {
    static bool built = false;
    // The folder is entered on every call, since another benchmark may have moved to its own in
    // between, while the catalogue is built just once for the whole run.
    recipe_folder().enter();
    if (!built) {
        init_terrain_types_for_date(6, 1);
        build_item_catalogue();
        load_flora_item_types();
        built = true;
    }
    return recipe_folder().ok();
}

void BM_RecipeIndex(benchmark::State& state) {
    if (!catalogue_ready()) return state.SkipWithError("no play folder");
    int files = 0;
    for (auto _ : state) {
        // Emptied inside the timing, so that each pass reads the files again instead of counting
        // an index that is already filled.
        reset_recipe_index();
        // Zeroed each pass: the counter then reports the files of one pass, not a sum that grows
        // with the iterations.
        files = 0;
        for (int family = 0; family < RECIPE_FAMILIES; ++family) files += recipe_file_count(family);
        benchmark::DoNotOptimize(files);
    }
    state.counters["files"] = files;
}
BENCHMARK(BM_RecipeIndex)->Unit(benchmark::kMillisecond);

void BM_RecipeMenu(benchmark::State& state) {
    if (!catalogue_ready()) return state.SkipWithError("no play folder");
    // Emptied once before the loop, so that reading the files can weigh on the first pass only and
    // the rest time the listing.
    reset_recipe_index();
    static const char* const groups[] = {"weapon", "lumber", "utility article", "tying equipment",
                                         "clothes", "fishing", "transport"};
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const char* group : groups) {
            menu_clear();
            rows += build_recipe_menu("diy_", "", group);
        }
        benchmark::DoNotOptimize(rows);
    }
    menu_clear();
    state.counters["rows"] = rows;
}
BENCHMARK(BM_RecipeMenu)->Unit(benchmark::kMicrosecond);

void BM_ParseRequirementLine(benchmark::State& state) {
    if (!catalogue_ready()) return state.SkipWithError("no play folder");
    reset_recipe_index();
    // One line with many forms at once: a braced name, quoted text, a number in parentheses, one
    // between equals signs, an angled name and three bracketed marks.
    const char* line = "{Birch-bark strip} 'Strips for the rim' (3) =40= <Knife> [remove] [patchwise] [naming:last word]";
    for (auto _ : state) {
        parse_requirement_field(line);
        benchmark::DoNotOptimize(requirement_scratch.type);
    }
}
BENCHMARK(BM_ParseRequirementLine)->Unit(benchmark::kMicrosecond);

// 10,000 item records, the nine squares around the player holding the
// last of them; a pack of 100 tools; a line asking for an axe.
void BM_SelectRequiredItem(benchmark::State& state) {
    if (!catalogue_ready()) return state.SkipWithError("no play folder");
    // The whole player record is set aside because it is blanked below; it goes back as the last
    // step.
    const PlayerRecord kept = Plr;
    std::memset(&Plr, 0, sizeof Plr);
    copy_text(Plr.map_name, "ZOOMMAP");
    player_x = player_y = 200;
    reset_map_object_table();
    ObjectRecord axe;
    obj_clear_record(axe);
    axe.item_class = ITEM_WEAPON;
    axe.kind = 1;
    copy_text(axe.name, "Axe");
    copy_text(axe.skill, "AXE");
    // The stick keeps the axe's class and kind and differs only in name and skill, so class and
    // kind alone cannot tell them apart.
    ObjectRecord stick = axe;
    copy_text(stick.name, "Stick");
    copy_text(stick.skill, "CLUB");
    const int axe_id = obj_store_new(axe), stick_id = obj_store_new(stick);
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        MapObject& o = Data[i];
        o.TYPE = MK_ITEM;
        o.amount = 1;
        // With 10,000 records the near ones are 9991 to 9999. Record 9991 lands on (200, 199),
        // 9995 on (201, 200) and 9999 on (199, 199), so each of the nine squares gets one axe. The
        // sticks lie along y 100, far from the player at (200, 200).
        const bool near = i >= MAP_OBJECT_COUNT - 9;
        o.x = uint16_t(near ? 199 + (i % 3) : 100 + i % 50);
        o.y = uint16_t(near ? 199 + (i / 3) % 3 : 100);
        o.DATA = near ? axe_id : stick_id;
    }
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        Plr.plr_inv_id[s] = s % 10 == 0 ? axe_id : stick_id;
        Plr.plr_inv_count[s] = 1;
    }
    clear_requirement_tables();
    clear_requirement_scratch();
    // The line is filled in by hand instead of parsed; add_requirement makes it requirement 0, the
    // one the loop asks for.
    requirement_scratch.type = 50;
    requirement_scratch.rating_type = 50;
    add_requirement();
    messages_suppressed = true;
    int met = 0;
    for (auto _ : state) {
        // The choice of the pass before is undone here and after the call, where the chosen map
        // record gets its state back, so that every pass searches the same table.
        requirements[0].found_item = 0;
        std::memset(chosen_object_ids, 0, sizeof chosen_object_ids);
        met += select_required_item(0);
        Data[requirements[0].place].state = 0;
    }
    // The sum equals the iterations when each pass returned 1; a search that found nothing would
    // otherwise be timed as a good one.
    if (met != int(state.iterations())) state.SkipWithError("the axe was not found");
    messages_suppressed = false;
    reset_equipment_selection();
    reset_requirement_tables();
    reset_map_object_table();
    Plr = kept;
}
BENCHMARK(BM_SelectRequiredItem)->Unit(benchmark::kMicrosecond);

}  // namespace
