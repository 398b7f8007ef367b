// The register of stubs and the count of their calls.
#include "base/stubs.h"

#include <cstring>

// One line per stub: its name, the folder that will build it and the answer
// it gives until then. Sorted by folder, then by name.
const StubEntry stub_register[] = {
    // body
    {"age_open_ice_hole", "body", "nothing"},
    {"cre_upkeep", "body", "only the quest link's upkeep"},
    {"draw_colour_legend", "body", "nothing: no colour key is drawn"},
    {"injuries_screen", "body", "\"!Not available yet.\"; -1: no wound chosen"},
    {"refreeze_ice_hole", "body", "nothing"},
    {"roll_daily_human_presence", "body", "nothing"},
    {"treat_wound", "body", "nothing: the wound stays as it is"},
    // console
    // console: creatures
    {"console_creatures_anipop", "console", "\"? not built: anipop\""},
    {"console_creatures_antlers", "console", "\"? not built: antlers\""},
    {"console_creatures_cama", "console", "\"? not built: cama\""},
    {"console_creatures_cp", "console", "\"? not built: cp\""},
    {"console_creatures_crswap", "console", "\"? not built: crswap\""},
    {"console_creatures_def", "console", "\"? not built: def\""},
    {"console_creatures_encounter", "console", "\"? not built: encounter\""},
    {"console_creatures_fcover", "console", "\"? not built: fcover\""},
    {"console_creatures_fomo", "console", "\"? not built: fomo\""},
    {"console_creatures_fspot", "console", "\"? not built: fspot\""},
    {"console_creatures_gamefind", "console", "\"? not built: gamefind\""},
    {"console_creatures_hear", "console", "\"? not built: hear\""},
    {"console_creatures_ishoot", "console", "\"? not built: ishoot\""},
    {"console_creatures_keino", "console", "\"? not built: keino\""},
    {"console_creatures_killall", "console", "\"? not built: killall\""},
    {"console_creatures_kills", "console", "\"? not built: kills\""},
    {"console_creatures_koiramies", "console", "\"? not built: koiramies\""},
    {"console_creatures_maketrack", "console", "\"? not built: maketrack\""},
    {"console_creatures_missing", "console", "\"? not built: missing\""},
    {"console_creatures_name", "console", "\"? not built: name\""},
    {"console_creatures_neito", "console", "\"? not built: neito\""},
    {"console_creatures_npcdmg", "console", "\"? not built: npcdmg\""},
    {"console_creatures_npcdo", "console", "\"? not built: npcdo\""},
    {"console_creatures_oldrit", "console", "\"? not built: oldrit\""},
    {"console_creatures_oliot", "console", "\"? not built: oliot\""},
    {"console_creatures_rc", "console", "\"? not built: rc\""},
    {"console_creatures_reach", "console", "\"? not built: reach\""},
    {"console_creatures_relcover", "console", "\"? not built: relcover\""},
    {"console_creatures_rewspell", "console", "\"? not built: rewspell\""},
    {"console_creatures_robberspot", "console", "\"? not built: robberspot\""},
    {"console_creatures_setnpc", "console", "\"? not built: setnpc\""},
    {"console_creatures_smood", "console", "\"? not built: smood\""},
    {"console_creatures_sotu", "console", "\"? not built: sotu\""},
    {"console_creatures_sotufind", "console", "\"? not built: sotufind\""},
    {"console_creatures_tapio", "console", "\"? not built: tapio\""},
    {"console_creatures_vete", "console", "\"? not built: vete\""},
    {"console_creatures_werewolf", "console", "\"? not built: werewolf\""},
    // console: items
    {"console_items_allspells", "console", "\"? not built: allspells\""},
    {"console_items_amulet", "console", "\"? not built: amulet\""},
    {"console_items_anc", "console", "\"? not built: anc\""},
    {"console_items_aniscene", "console", "\"? not built: aniscene\""},
    {"console_items_art", "console", "\"? not built: art\""},
    {"console_items_asento", "console", "\"? not built: asento\""},
    {"console_items_bhunt", "console", "\"? not built: bhunt\""},
    {"console_items_board", "console", "\"? not built: board\""},
    {"console_items_camp", "console", "\"? not built: camp\""},
    {"console_items_dig", "console", "\"? not built: dig\""},
    {"console_items_embers", "console", "\"? not built: embers\""},
    {"console_items_faint", "console", "\"? not built: faint\""},
    {"console_items_fat", "console", "\"? not built: fat\""},
    {"console_items_food", "console", "\"? not built: food\""},
    {"console_items_fys", "console", "\"? not built: fys\""},
    {"console_items_hasmagic", "console", "\"? not built: hasmagic\""},
    {"console_items_herb", "console", "\"? not built: herb\""},
    {"console_items_hide", "console", "\"? not built: hide\""},
    {"console_items_itemstress", "console", "\"? not built: itemstress\""},
    {"console_items_janne", "console", "\"? not built: janne\""},
    {"console_items_kalat", "console", "\"? not built: kalat\""},
    {"console_items_kasvio", "console", "\"? not built: kasvio\""},
    {"console_items_kenkala", "console", "\"? not built: kenkala\""},
    {"console_items_killme", "console", "\"? not built: killme\""},
    {"console_items_kl", "console", "\"? not built: kl\""},
    {"console_items_korjuu", "console", "\"? not built: korjuu\""},
    {"console_items_kuitu", "console", "\"? not built: kuitu\""},
    {"console_items_lonely", "console", "\"? not built: lonely\""},
    {"console_items_nosale", "console", "\"? not built: nosale\""},
    {"console_items_objshoot", "console", "\"? not built: objshoot\""},
    {"console_items_pstack", "console", "\"? not built: pstack\""},
    {"console_items_raw", "console", "\"? not built: raw\""},
    {"console_items_robscene", "console", "\"? not built: robscene\""},
    {"console_items_rod", "console", "\"? not built: rod\""},
    {"console_items_sex", "console", "\"? not built: sex\""},
    {"console_items_skillboost", "console", "\"? not built: skillboost\""},
    {"console_items_sleepy", "console", "\"? not built: sleepy\""},
    {"console_items_sleepy_more", "console", "\"? not built: sleepy\""},
    {"console_items_small_hide", "console", "\"? not built: small hide\""},
    {"console_items_stat", "console", "\"? not built: stat\""},
    {"console_items_stockpile", "console", "\"? not built: stockpile\""},
    {"console_items_taimi", "console", "\"? not built: taimi\""},
    {"console_items_tired", "console", "\"? not built: tired\""},
    {"console_items_transport", "console", "\"? not built: transport\""},
    {"console_items_trapspawn", "console", "\"? not built: trapspawn\""},
    {"console_items_trs", "console", "\"? not built: trs\""},
    {"console_items_tub", "console", "\"? not built: tub\""},
    {"console_items_tuohi", "console", "\"? not built: tuohi\""},
    {"console_items_tuohityo", "console", "\"? not built: tuohityo\""},
    {"console_items_tyo", "console", "\"? not built: tyo\""},
    {"console_items_unl_leashes", "console", "\"? not built: unl\""},
    {"console_items_unl_wounds", "console", "\"? not built: unl\""},
    {"console_items_valu", "console", "\"? not built: valu\""},
    {"console_items_wallbuild", "console", "\"? not built: wallbuild\""},
    {"console_items_wool", "console", "\"? not built: wool\""},
    {"console_items_wpdam", "console", "\"? not built: wpdam\""},
    {"console_items_zerospells", "console", "\"? not built: zerospells\""},
    // console: time
    // console: villages
    // creatures
    {"animal_value", "creatures", "0"},
    {"companion_command_menu", "creatures", "1: the talk ends"},
    {"list_creature_yields", "creatures", "nothing"},
    {"pet_command_menu", "creatures", "nothing"},
    // game
    // mapgen
    // maps
    // objects
    // screens
    // shell
    // society
    {"clear_contract", "society", "nothing"},
    {"command_lines", "society", "nothing"},
    {"companion_demands", "society", "nothing"},
    {"companion_leave", "society", "nothing"},
    {"cre_order_stay", "society", "0: it does not stay"},
    {"dream_hook", "society", "nothing"},
    {"hand_over_animal", "society", "nothing"},
    {"help_lines", "society", "nothing"},
    {"list_animals_for_sale", "society", "0: no animal is for sale"},
    {"may_stay", "society", "0: it may not stay"},
    {"name_creature", "society", "nothing"},
    {"quest_forest_maids", "society", "no quest: the record stays cleared"},
    {"quest_missing_animal", "society", "no quest: the record stays cleared"},
    {"quest_old_mans_punt", "society", "no quest: the record stays cleared"},
    {"quest_spirit_lore", "society", "no quest: the record stays cleared"},
    {"recruit", "society", "nothing: nobody joins"},
    {"recruit_ready", "society", "0: not settled"},
    {"return_loaned_gear", "society", "nothing"},
    {"robbers_allow", "society", "nothing"},
    {"robbers_demand", "society", "nothing"},
    {"robbers_fight", "society", "nothing"},
    {"robbers_open", "society", "nothing"},
    {"robbers_query", "society", "nothing"},
    {"robbers_resist", "society", "nothing"},
    {"sale_animal_count", "society", "0: none listed"},
    {"sale_animal_name", "society", "\"\""},
    {"sale_animal_price", "society", "0"},
    {"staying_remark", "society", "nothing"},
    {"update_village_field", "society", "nothing"},
    // ui
    // work
    {"camp_site_percent_at", "work", "0"},
    {"deconstruct_structure", "work", "0"},
    {"handcraft_options_menu", "work", "nothing"},
    {"join_tying_equipment", "work", "nothing"},
    {"make_clothes", "work", "nothing"},
    {"repair_clothing", "work", "nothing"},
    {"shorten_tying_equipment", "work", "nothing"},
    {"update_fire_record", "work", "nothing: the world entry stays"},
};
const int stub_register_count = int(sizeof stub_register / sizeof stub_register[0]);

namespace {
int calls[sizeof stub_register / sizeof stub_register[0]];
}  // namespace

int stub_call_count = 0;
int unlisted_stub_calls = 0;

int stub_slot(const char* name) {
    if (name == nullptr) return -1;
    for (int i = 0; i < stub_register_count; ++i)
        if (std::strcmp(stub_register[i].name, name) == 0) return i;
    return -1;
}

void note_stub_slot(int slot) {
    ++stub_call_count;
    if (slot < 0 || slot >= stub_register_count) ++unlisted_stub_calls;
    else ++calls[slot];
}

void note_stub_call(const char* name) { note_stub_slot(stub_slot(name)); }

void clear_stub_calls() {
    for (int& c : calls) c = 0;
    stub_call_count = 0;
    unlisted_stub_calls = 0;
}

int stub_calls_of(const char* name) {
    const int slot = stub_slot(name);
    return slot < 0 ? 0 : calls[slot];
}

bool stub_was_called(const char* name) { return stub_calls_of(name) > 0; }
