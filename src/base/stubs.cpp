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
    {"developer_console", "console", "nothing"},
    // creatures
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
