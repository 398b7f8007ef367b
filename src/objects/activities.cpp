// The activity dispatcher: every activity a key, a command menu or the
// repeat key starts goes through one table that names its routine, whether
// the world map refuses it, and whether "r" may repeat it.
#include "objects/activities.h"

#include "base/platform.h"
#include "base/tag_text.h"
#include "body/body_condition.h"
#include "body/body_queries.h"
#include "body/combat_commands.h"
#include "game/screen_hooks.h"
#include "maps/map_layers.h"
#include "objects/containers.h"
#include "objects/hauling.h"
#include "objects/item_commands.h"
#include "objects/item_use.h"
#include "society/society_services.h"
#include "ui/message_line.h"
#include "work/building.h"
#include "work/clothes.h"
#include "work/cooking.h"
#include "work/field_work.h"
#include "work/fishing.h"
#include "work/timber.h"
#include "work/work_services.h"

// Carries out a player activity by looking its code up in one table of rows, each pairing a code
// with a small adapter that calls the real routine. perform_activity is the way in: it shows the
// name, tests the list of codes refused on the world map, notes the activity for the repeat key,
// finds the row, tests the row's own refusal and only then runs the routine. The three variables
// here are that memory and are written nowhere else in this code. Both refusal functions show
// their message themselves and answer 1, so a caller only has to stop.
int32_t last_activity_code = 0;
int32_t last_activity_argument = 0;
// Holds a copy of the text, not the caller's pointer, so it stays valid after the caller's string
// is gone. The repeat key may pass this very buffer back in as the text.
char last_activity_data[LAST_ACTIVITY_TEXT] = "";

namespace {

using ActivityRoutine = int (*)(int code, int argument, const char* text);

// One entry of the table. It is found by its code and not by its position, so rows may stand in
// any order.
struct ActivityRow {
    // The key of the lookup. -1 is a real code with a row, while 0 never gets as far as the table.
    int32_t code;
    // False does not mean allowed: 500, 501, 502, 700, 701 and 800 have false here and are refused
    // earlier through world_map_refused_codes.
    bool world_map_refused;  // the row's own refusal, before its routine
    // A plain function pointer, so the lambdas in the table cannot capture anything. Each takes
    // all three parameters even if it ignores them, and answers 0 itself where its routine has no
    // result to pass on.
    ActivityRoutine run;
};

// The routines by code. A code without a row only shows its name.
const ActivityRow activity_rows[] = {
    {-1, false, [](int c, int a, const char* t) { return Tee(c, a, t); }},
    {1, true, [](int, int, const char*) { return fell_tree(-1, 0, 0, 0, 0); }},
    {2, false, [](int c, int, const char*) { return do_timbercraft(-1, 0, 0, c, 0); }},
    {3, false, [](int c, int, const char*) { return do_timbercraft(-1, 0, 0, c, 0); }},
    {4, false, [](int c, int, const char*) { return do_timbercraft(-1, 0, 0, c, 0); }},
    {5, true, [](int, int, const char*) { peel_bark(); return 0; }},
    {6, false, [](int c, int, const char*) { return do_timbercraft(-1, 0, 0, c, 0); }},
    {15, true, [](int, int, const char*) { make_leaning_spruce_shelter(); return 0; }},
    {27, false, [](int, int, const char*) { grind_flour(); return 0; }},
    {28, true, [](int, int, const char*) { thresh_harvest(player_x, player_y, -1, -1000); return 0; }},
    {29, true, [](int, int, const char*) { harvest_command(); return 0; }},
    {30, true, [](int, int, const char*) { prepare_soil(); return 0; }},
    {31, true, [](int, int, const char*) { sow_or_plant(); return 0; }},
    {32, true, [](int, int, const char*) { cut_branches(); return 0; }},
    {33, true, [](int, int, const char*) { build_fire(); return 0; }},
    {35, true, [](int, int, const char*) { make_ice_hole(); return 0; }},
    {36, false, [](int, int, const char*) { skin_carcass_command(); return 0; }},
    {37, false, [](int, int, const char*) { cure_skin(); return 0; }},
    {38, false, [](int, int, const char*) { tan_skin(); return 0; }},
    {39, false, [](int, int, const char*) { dehair_skin(); return 0; }},
    {43, false, [](int, int, const char*) { clean_skin(); return 0; }},
    {103, false, [](int c, int, const char*) { return Kokkaa(-1, c, "", 0, 0); }},
    {105, false, [](int c, int, const char*) { return Kokkaa(-1, c, "", 0, 0); }},
    {113, false, [](int c, int, const char*) { return Kokkaa(-1, c, "", 0, 0); }},
    {118, false, [](int c, int, const char*) { return Kokkaa(-1, c, "", 0, 0); }},
    {120, false, [](int c, int, const char*) { return Kokkaa(-1, c, "", 0, 0); }},
    {121, false, [](int c, int, const char*) { return Kokkaa(-1, c, "", 0, 0); }},
    {122, false, [](int, int, const char* t) { return cook_by_recipe(t); }},
    {123, false, [](int c, int, const char*) { return Kokkaa(-1, c, "", 0, 0); }},
    {219, false, [](int, int, const char*) { join_tying_equipment(); return 0; }},
    {220, false, [](int, int, const char*) { shorten_tying_equipment(); return 0; }},
    {240, true, [](int, int a, const char*) { return build_structure(a & 0xFF, 0); }},
    {280, false, [](int, int, const char*) { spin_yarn(); return 0; }},
    {281, false, [](int, int, const char*) { ret_plants(); return 0; }},
    {282, false, [](int, int, const char*) { dry_retted_plants(); return 0; }},
    {283, false, [](int, int, const char*) { extract_fibre(); return 0; }},
    {330, false, [](int, int, const char*) { make_bowstring(); return 0; }},
    {350, false, [](int c, int, const char*) { make_clothes(sewn_garment_name(c)); return 0; }},
    {351, false, [](int c, int, const char*) { make_clothes(sewn_garment_name(c)); return 0; }},
    {352, false, [](int c, int, const char*) { make_clothes(sewn_garment_name(c)); return 0; }},
    {353, false, [](int c, int, const char*) { make_clothes(sewn_garment_name(c)); return 0; }},
    {354, false, [](int c, int, const char*) { make_clothes(sewn_garment_name(c)); return 0; }},
    {355, false, [](int c, int, const char*) { make_clothes(sewn_garment_name(c)); return 0; }},
    {356, false, [](int c, int, const char*) { make_clothes(sewn_garment_name(c)); return 0; }},
    {357, false, [](int c, int, const char*) { make_clothes(sewn_garment_name(c)); return 0; }},
    {358, false, [](int c, int, const char*) { make_clothes(sewn_garment_name(c)); return 0; }},
    {359, false, [](int c, int, const char*) { make_clothes(sewn_garment_name(c)); return 0; }},
    {360, false, [](int c, int, const char*) { make_clothes(sewn_garment_name(c)); return 0; }},
    {361, false, [](int c, int, const char*) { make_clothes(sewn_garment_name(c)); return 0; }},
    {362, false, [](int c, int, const char*) { make_clothes(sewn_garment_name(c)); return 0; }},
    {363, false, [](int c, int, const char*) { make_clothes(sewn_garment_name(c)); return 0; }},
    {364, false, [](int c, int, const char*) { make_clothes(sewn_garment_name(c)); return 0; }},
    {365, false, [](int c, int, const char*) { make_clothes(sewn_garment_name(c)); return 0; }},
    {370, false, [](int, int, const char*) { repair_clothing(); return 0; }},
    {391, false, [](int, int, const char*) { disassemble_trap(); return 0; }},
    {392, false, [](int c, int, const char*) { set_trap(c, -1); return 0; }},
    {393, false, [](int c, int, const char*) { set_trap(c, -1); return 0; }},
    {394, false, [](int c, int, const char*) { set_trap(c, -1); return 0; }},
    {395, false, [](int c, int, const char*) { set_trap(c, -1); return 0; }},
    {396, false, [](int c, int, const char*) { set_trap(c, -1); return 0; }},
    {397, false, [](int c, int, const char*) { set_trap(c, -1); return 0; }},
    {400, false, [](int c, int, const char*) { set_trap(c, -1); return 0; }},
    {402, false, [](int, int, const char*) { bait_trap(); return 0; }},
    {420, false, [](int, int, const char*) { wear_command(); return 0; }},
    {423, false, [](int, int, const char*) { wield_command(-1000, 0); return 0; }},
    {424, false, [](int, int, const char*) { drop_command(); return 0; }},
    {426, false, [](int, int, const char*) { take_off_command(); return 0; }},
    {449, false, [](int, int, const char*) { talk_command(1); return 0; }},
    {450, false, [](int, int, const char*) { talk_command(0); return 0; }},
    {451, false, [](int, int, const char*) { fill_command(-1000); return 0; }},
    {452, false, [](int, int, const char*) { return cre_try_rise(-1); }},
    {453, false, [](int, int, const char*) { treat_wound_chosen_on_injuries_screen(); return 0; }},
    {454, false, [](int, int, const char*) { butcher_carcass_command(); return 0; }},
    {455, false, [](int, int, const char*) { plr_sleep(1); return 0; }},
    {458, false, [](int, int, const char*) { return Kaada_Astiaan(-1000); }},
    {459, false, [](int, int, const char*) { empty_command(-1000); return 0; }},
    {500, false, [](int, int, const char*) { go_fishing(-1000, 0); return 0; }},
    {501, false, [](int, int, const char*) { go_fishing(-1000, 1); return 0; }},
    {502, false, [](int, int, const char*) { retrieve_fishing_net(-1, -1); return 0; }},
    {600, false, [](int, int, const char*) { return deconstruct_structure(0, 0, -1); }},
    {601, true, [](int, int, const char*) { return build_structure(0, 0); }},
    {700, false, [](int, int, const char*) { haul_command(); return 0; }},
    {701, false, [](int, int, const char*) { push_or_pack_items(0, 0, 0); return 0; }},
    {800, false, [](int, int, const char*) { plr_attack_command('t'); return 0; }},
    {900, false, [](int, int, const char*) { return apply_command(); }},
};

// The item and fire commands that "r" never repeats: they ask anew every
// time, and repeating one would hand the player's last choice to a screen
// that no longer shows it.
const int32_t unremembered_codes[] = {33,  420, 423, 424, 425, 426, 451, 452, 453,
                                      454, 455, 458, 459, 700, 701, 800, 900};

// Moving goods about and the hunt at range only make sense on a local map.
const int32_t world_map_refused_codes[] = {500, 501, 502, 700, 701, 800};

// n counts elements, not bytes. The callers work it out as sizeof array / sizeof element, which is
// right only while they name the array itself; with a pointer the division would give a wrong
// count.
bool listed(const int32_t* codes, size_t n, int32_t code) {
    for (size_t i = 0; i < n; ++i)
        if (codes[i] == code) return true;
    return false;
}

}  // namespace

namespace {
// Scans from the top and returns the first match, so a second row with the same code would never
// run. The pointer leads into the constant table and stays valid for the whole run; null means the
// code has no row.
const ActivityRow* find_activity_row(int32_t code) {
    for (const ActivityRow& row : activity_rows)
        if (row.code == code) return &row;
    return nullptr;
}
}  // namespace

// Everything that is not listed counts as remembered, even a code without a row: 32 gives true, 33
// gives false. A new command that must ask anew each time therefore has to be added to
// unremembered_codes by hand.
bool activity_is_remembered(int32_t code) {
    return !listed(unremembered_codes, sizeof unremembered_codes / sizeof *unremembered_codes, code);
}

// The order of the steps decides what "r" will repeat. On the world map code 500 stops at the list
// and leaves the memory as it was, while code 1 is noted first and then refused by its row, so
// last_activity_code becomes 1.
int perform_activity(int code, int argument, const char* data) {
    // The memory starts out as 0, so repeating before anything was remembered ends here, with no
    // name shown and nothing overwritten.
    if (code == 0) return 0;
    // The hook may be unset. The name appears even for a code that is refused below or has no row.
    if (screen_hooks.show_command_line) screen_hooks.show_command_line(activity_name(code));
    // The list is tested first because wilderness_refusal shows its message as a side effect. With
    // the operands swapped, every activity on the world map would bring up the refusal.
    if (listed(world_map_refused_codes, sizeof world_map_refused_codes / sizeof *world_map_refused_codes, code) &&
        wilderness_refusal())
        return 0;
    // Noted before the routine runs, so the memory is already set while the routine works. Codes
    // that are not remembered leave the earlier activity in place, so "r" still repeats that one.
    if (activity_is_remembered(code)) {
        last_activity_code = code;
        last_activity_argument = argument;
        // The text may be the remembered one itself (the repeat key).
        if (data != last_activity_data) copy_text(last_activity_data, data ? data : "");
    }
    const ActivityRow* row = find_activity_row(code);
    // The same 0 as for a refusal, so the caller cannot tell the two apart. By now the name has
    // been shown and the code may have been remembered.
    if (!row) return 0;
    // The activity stays remembered after this refusal, so a repeat on a local map gets past this
    // test and runs it.
    if (row->world_map_refused && wilderness_refusal()) return 0;
    // A null text is replaced here, so the routines never get a null pointer and need no test for
    // it.
    return row->run(code, argument, data ? data : "");
}

// Test and message in one: each call on the world map shows the text again. Call it only for an
// activity that really is to be refused there, and stop when it answers 1.
int wilderness_refusal() {
    if (!is_world_map()) return 0;
    show_message(
        "!That's not allowed on the wilderness map! Press [ENTER] to zoom on the local terrain "
        "map.");
    return 1;
}

// perform_activity does not call this form; for codes 500 to 502 it uses the general refusal
// above.
int wilderness_refusal_fishing() {
    if (!is_world_map()) return 0;
    // The finished line has 46 characters, well within the 96; a longer word than "fishing" has to
    // be checked against that size.
    char line[96];
    format_text(line, sizeof line, "!%s is not allowed on the wilderness map.", "fishing");
    show_message(line);
    show_message("_Press [ENTER] to zoom on the local terrain map.");
    return 1;
}
