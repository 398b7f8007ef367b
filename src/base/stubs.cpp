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
    {"console_time_btrap", "console", "\"? not built: btrap\""},
    {"console_time_cc", "console", "\"? not built: cc\""},
    {"console_time_clean", "console", "\"? not built: clean\""},
    {"console_time_clear", "console", "\"? not built: clear\""},
    {"console_time_dawn", "console", "\"? not built: dawn\""},
    {"console_time_dusk", "console", "\"? not built: dusk\""},
    {"console_time_extraused", "console", "\"? not built: extraused\""},
    {"console_time_fence", "console", "\"? not built: fence\""},
    {"console_time_fieldtry", "console", "\"? not built: fieldtry\""},
    {"console_time_force", "console", "\"? not built: force\""},
    {"console_time_grab_pixels", "console", "\"? not built: grab\""},
    {"console_time_grab_screenshot", "console", "\"? not built: grab\""},
    {"console_time_gui", "console", "\"? not built: gui\""},
    {"console_time_hvol", "console", "\"? not built: hvol\""},
    {"console_time_ld", "console", "\"? not built: ld\""},
    {"console_time_locname", "console", "\"? not built: locname\""},
    {"console_time_luoto", "console", "\"? not built: luoto\""},
    {"console_time_lvol", "console", "\"? not built: lvol\""},
    {"console_time_mapcheck", "console", "\"? not built: mapcheck\""},
    {"console_time_mapmaint", "console", "\"? not built: mapmaint\""},
    {"console_time_mapnorm", "console", "\"? not built: mapnorm\""},
    {"console_time_mapshade", "console", "\"? not built: mapshade\""},
    {"console_time_murkku", "console", "\"? not built: murkku\""},
    {"console_time_neku", "console", "\"? not built: neku\""},
    {"console_time_noon", "console", "\"? not built: noon\""},
    {"console_time_pagan", "console", "\"? not built: pagan\""},
    {"console_time_reloc", "console", "\"? not built: reloc\""},
    {"console_time_saa", "console", "\"? not built: saa\""},
    {"console_time_savezoom", "console", "\"? not built: savezoom\""},
    {"console_time_setmc", "console", "\"? not built: setmc\""},
    {"console_time_shadetest", "console", "\"? not built: shadetest\""},
    {"console_time_snowtrack", "console", "\"? not built: snowtrack\""},
    {"console_time_spot", "console", "\"? not built: spot\""},
    {"console_time_sumsaa", "console", "\"? not built: sumsaa\""},
    {"console_time_ter", "console", "\"? not built: ter\""},
    {"console_time_trackmaint", "console", "\"? not built: trackmaint\""},
    {"console_time_vil", "console", "\"? not built: vil\""},
    {"console_time_zoomimportant", "console", "\"? not built: zoomimportant\""},
    {"console_time_zoomremove", "console", "\"? not built: zoomremove\""},
    // console: villages
    {"console_villages_aarre", "console", "\"? not built: aarre\""},
    {"console_villages_aarreset", "console", "\"? not built: aarreset\""},
    {"console_villages_banish", "console", "\"? not built: banish\""},
    {"console_villages_borrow", "console", "\"? not built: borrow\""},
    {"console_villages_chatmsg", "console", "\"? not built: chatmsg\""},
    {"console_villages_chattest", "console", "\"? not built: chattest\""},
    {"console_villages_debt", "console", "\"? not built: debt\""},
    {"console_villages_dq", "console", "\"? not built: dq\""},
    {"console_villages_flow", "console", "\"? not built: flow\""},
    {"console_villages_fm", "console", "\"? not built: fm\""},
    {"console_villages_iniq", "console", "\"? not built: iniq\""},
    {"console_villages_mon", "console", "\"? not built: mon\""},
    {"console_villages_nfs", "console", "\"? not built: nfs\""},
    {"console_villages_qkill", "console", "\"? not built: qkill\""},
    {"console_villages_qload", "console", "\"? not built: qload\""},
    {"console_villages_qpf", "console", "\"? not built: qpf\""},
    {"console_villages_soc", "console", "\"? not built: soc\""},
    {"console_villages_soccer", "console", "\"? not built: soccer\""},
    {"console_villages_socown", "console", "\"? not built: socown\""},
    {"console_villages_sqcrt", "console", "\"? not built: sqcrt\""},
    {"console_villages_stock", "console", "\"? not built: stock\""},
    {"console_villages_taskreward", "console", "\"? not built: taskreward\""},
    {"console_villages_var", "console", "\"? not built: var\""},
    {"console_villages_vilchk", "console", "\"? not built: vilchk\""},
    {"console_villages_vilsave", "console", "\"? not built: vilsave\""},
    // creatures
    {"companion_command_menu", "creatures", "1: the talk ends"},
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
    {"first_sale_animal", "society", "-1000: no animal listed"},
    {"hand_over_animal", "society", "nothing"},
    {"help_lines", "society", "nothing"},
    {"list_animals_for_sale", "society", "0: no animal is for sale"},
    {"may_stay", "society", "0: it may not stay"},
    {"name_creature", "society", "nothing"},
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
