// The developer console: its entry through the access keys, the typed
// line and the switches it sets.
#include "console/console.h"

#include "console/console_keys.h"
#include "console/console_steps.h"
#include "console/console_table.h"
#include "ui/input.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

int32_t time_skip_mode = 0;
uint8_t console_big_tiles = 0;
uint8_t console_view_switch = 0;
uint8_t console_object_count = 0;
uint8_t console_gupd = 1;
uint8_t console_treeless = 0;
uint8_t console_see_through = 0;
uint8_t console_plants_everywhere = 0;
int32_t roll_override = 0;
int32_t no_damage_switch = 0;
int32_t see_all_switch = 0;
int32_t plr_cloaked = 0;
int32_t plr_invisible = 0;
uint8_t console_swap_places = 0;
uint8_t requirement_check_off = 0;
uint8_t console_trails = 0;
int32_t society_switch = 1;
bool side_panel_new_layout = true;
int32_t console_item_switch = 0;
int32_t console_morning_switch = 0;
int32_t console_switch_nine = 0;
int32_t quest_file_switch = 0;
int32_t console_task_switch = 0;
uint8_t console_path_flags[2] = {0, 0};

void reset_console_switches() {
    roll_override = 0;
    no_damage_switch = 0;
    see_all_switch = 0;
    plr_cloaked = 0;
    plr_invisible = 0;
    console_swap_places = 0;
    requirement_check_off = 0;
    console_trails = 0;
    society_switch = 1;
    console_item_switch = 0;
    console_morning_switch = 0;
    console_switch_nine = 0;
    quest_file_switch = 0;
    console_task_switch = 0;
}

namespace {

// "?>", one line of at most 20 characters in colour 0, and every word of
// the table that matches it.
void run_typed_command() {
    show_message("?>");
    const char* typed = input_text_line(0, CONSOLE_TYPED_MAX);
    ConsoleLine line;
    console_line_start(line, typed);
    run_console_rows(line);
}

}  // namespace

void developer_console() {
    // A wrong access key ends the console at once and says nothing.
    if (console_next_key() != CONSOLE_ACCESS_FIRST) return;
    if (console_next_key() != CONSOLE_ACCESS_SECOND) return;
    const int command = console_next_key();
    if (command == KEY_ENTER) run_typed_command();
    else run_console_key(command);
}
