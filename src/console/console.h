// The developer console and the switches it sets, which the rest of the
// game reads. Each switch has one setter in the console; none is saved.
#pragma once

#include <cstdint>

// The space key skips time: 0 off, 1 one minute, 2 one hour.
extern int32_t time_skip_mode;
// F8 cycles big tiles only while this is on.
extern uint8_t console_big_tiles;
// Forces the raised view (as from a climbed tree) on every command.
extern uint8_t console_view_switch;
// Draws the count of object instances in use at the top left every command.
extern uint8_t console_object_count;
// "gupd": on at start; read by the terrain table's winter rule and the map view.
extern uint8_t console_gupd;
// While on, is_tree_at answers 0.
extern uint8_t console_treeless;
// While set, nothing blocks sight and every distant creature is spotted.
extern uint8_t console_see_through;
// While on, every wild plant that suits a new local map grows there.
extern uint8_t console_plants_everywhere;

// The check override, stepped 0..4 by the console: 0 none, 1 every check
// a random grade, 2 that and every level asked of a body 80, 3 every check
// a fumble, 4 every check critical (3 and 4 draw nothing).
extern int32_t roll_override;
// (wizard_success_mode, the console's name for it: body/work_body_services.h)
// While on, no wound is written.
extern int32_t no_damage_switch;
// "ALL_SEE": young growth that blocks sight is a weak obstacle to missiles.
extern int32_t see_all_switch;
// Creatures give up attacking a cloaked player and ignore an invisible one.
extern int32_t plr_cloaked;
extern int32_t plr_invisible;
// While on, a creature the player walks into is moved onto the player's
// square.
extern uint8_t console_swap_places;
// While on, a task's requirement screen lets it go on without testing or
// choosing anything.
extern uint8_t requirement_check_off;
// Quests, the journal and the spirits' hourly check run while it is on
// (on at start; only the console turns it off).
extern int32_t society_switch;
// While on, creatures wear trails: every pass over a track counts as the
// same kind's, and a track square becomes a trail in months 4-11.
extern uint8_t console_trails;
// The side panel's layout: the new one while on (on at start; "newhd").
extern bool side_panel_new_layout;

// Switches the console keeps for tests of their own; nothing reads them
// yet. The item switch ('i'), the next-morning switch ('.'), switch '9',
// the quest-file switch ("qf0", "qf1", "qf2": 0..2), the task switch
// ("tsk") and the two path-making flags ("pathmake").
extern int32_t console_item_switch;
extern int32_t console_morning_switch;
extern int32_t console_switch_nine;
extern int32_t quest_file_switch;
extern int32_t console_task_switch;
extern uint8_t console_path_flags[2];

// The wizard switches above back to 0, the society switch on (the
// per-game reset); the display switches live for the whole run.
void reset_console_switches();

// The two keys that must follow '*' before the console takes a command.
constexpr int CONSOLE_ACCESS_FIRST = 'K';
constexpr int CONSOLE_ACCESS_SECOND = 'D';

// The "*" key: the access keys, then Enter and one typed line, or one
// single key.
void developer_console();
// The time jump of the console's "pass days": the days are counted, the
// clock and the weather live them through; the daily update adds none.
void console_pass_days(int days);
