// The player's key commands: the turn's preparation, the key and the
// fixed chain of tests that hands it to the service that owns the action.
#include "shell/commands.h"
#include "maps/local_store.h"
#include "shell/game_start.h"
#include "shell/ending.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "body/combat_commands.h"
#include "body/skills.h"
#include "console/console.h"
#include "creatures/movement_commands.h"
#include "screens/far_look.h"
#include "creatures/creature_names.h"
#include "maps/known_map.h"
#include "maps/map_change.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "screens/map_panel.h"
#include "maps/terrain_queries.h"
#include "maps/terrain_types.h"
#include "objects/item_commands.h"
#include "game/clock.h"
#include "base/fatal.h"
#include "base/config.h"
#include "base/debug_log.h"
#include "shell/game_loop.h"
#include "game/player.h"
#include "shell/profile.h"
#include "screens/skills_screen.h"
#include "game/spend_time.h"
#include "society/game_course.h"
#include "society/quest_commands.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/catalogue.h"
#include "ui/controller.h"
#include "ui/encyclopedia.h"
#include "base/files.h"
#include "base/text_ring.h"
#include "ui/gfx.h"
#include "screens/help_menu.h"
#include "screens/info_screens.h"
#include "ui/input.h"
#include "screens/key_help.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "base/platform.h"
#include "ui/prompts.h"
#include "screens/side_panel.h"
#include "base/tag_text.h"
#include "screens/targets.h"
#include "work/work_services.h"

// Carries one player command from preparation to action, once per pass of the game loop. The
// preparation resets the state of the turn and may end the pass before a key is read; otherwise
// the key goes down an ordered chain of tests, where the first match takes it. Turn time starts as
// TURN_NO_TIME, and a handler that costs time has to raise it. Return values travel back up the
// same way, and 0 ends the game loop. Handovers to other services are noted in a trace that is
// emptied at the start of each key, so it describes one command at a time.
SDL_TimerID idle_timer_id = 0;
// Set from the id that SDL returned, so it stays 0 when a timer could not be started and the next
// preparation tries again.
uint8_t idle_timer_running = 0;

CommandTraceEntry command_trace[COMMAND_TRACE_SLOTS];
// Counts every handover, also those beyond the table, so it can be larger than
// COMMAND_TRACE_SLOTS; clamp it before using it as an index.
int command_trace_count = 0;

// ------------------------------------------------------------ trace

void clear_command_trace() {
    std::memset(command_trace, 0, sizeof command_trace);
    command_trace_count = 0;
}

// A test seam: the dispatch tests ask which service a key reached.
bool command_trace_has(const char* service, int32_t value) {
    // With 20 handovers noted, only the 16 stored entries are searched.
    int n = command_trace_count < COMMAND_TRACE_SLOTS ? command_trace_count : COMMAND_TRACE_SLOTS;
    for (int i = 0; i < n; ++i)
        if (std::strcmp(command_trace[i].service, service) == 0 &&
            (value == INT32_MIN || command_trace[i].value == value))
            return true;
    return false;
}

namespace {

// Notes the service a command hands over to.
void reach(const char* service, int32_t value = 0) {
    // A full table keeps its first 16 entries; later handovers are still counted and still go to
    // the debug channel.
    if (command_trace_count < COMMAND_TRACE_SLOTS) {
        CommandTraceEntry& e = command_trace[command_trace_count];
        copy_text(e.service, service);
        e.value = value;
    }
    ++command_trace_count;
    char line[96];
    format_text(line, sizeof line, "command -> %s %d", service, int(value));
    debug_log("keydebug", line);
}

void label(const char* text) { show_command_line(text); }

// Starts an activity that needs no argument and no data. The repeat key calls perform_activity
// itself, because it has both to pass on.
void activity(int code) {
    reach("perform_activity", code);
    perform_activity(code, 0, "");
}

// Redraws through the service when one is connected; otherwise it leaves a request for a later
// rebuild, so the caller can't count on the view being new on return.
void rebuild_view_now() {
    if (game_services.rebuild_view)
        game_services.rebuild_view();
    else
        view_rebuild_request = 1;
}

// A page drawn over the game screen while it lives: the map view is hidden
// while the page is up, and afterwards the screen is as it was, with the
// messages the page gave (a refusal, "not available") written again over it.
struct PageOverGame {
    // Initialised before the constructor body runs, so messages written while the page is up count
    // as later ones and are redrawn at the end.
    uint32_t messages_before = message_count();
    std::optional<MapViewHidden> hidden;
    PageOverGame() {
        // The snapshot comes before the hiding, so it holds the game screen as the player last saw
        // it.
        take_screen_snapshot();
        hidden.emplace();
    }
    // The explicit reset matters: members are destroyed after the destructor body, so without it
    // the view would still be hidden during the restore and the redraw. The messages come last
    // because the restored picture would cover them.
    ~PageOverGame() {
        hidden.reset();  // the map view comes back with the snapshot
        restore_screen_snapshot();
        redraw_messages_since(messages_before);
    }
    // A copy would restore the same snapshot a second time when it is destroyed.
    PageOverGame(const PageOverGame&) = delete;
    PageOverGame& operator=(const PageOverGame&) = delete;
};

bool ctrl_held() { return (last_modifiers & KMOD_CTRL) != 0; }

}  // namespace

// ------------------------------------------------------------ preparation

namespace {
// Counts the turns in which a course result waits to be shown. It lives outside the player record
// and keeps its value while nothing waits.
int course_command_count = 0;
}

// Works in stages with early ends: the object tables are tidied even when the game is quitting, a
// pending scenario ends the pass with 1 so that the loop comes round again, and only a full run
// gives -1 and lets a key be read.
int prepare_command_turn() {
    // Commands are free unless their handler says otherwise.
    turn_time_state = TURN_NO_TIME;
    if (quit_state != -1) map_view_state = 1;
    no_flush = false;
    present_hold = false;

    // The view from a tree top ends once the player is off the tree.
    if (raised_view_on) {
        if (is_world_map() || !(terrain_flags_of(terrain_at(player_x, player_y)) & TF_YOUNG_TREE))
            raised_view_on = 0;
    }

    combat_reference = -1;
    // The value for an ordinary turn, set anew each time; passing a turn with '.' lowers it to 1
    // for that turn alone.
    plr.exertion = 2;
    if (plr.travel_mode == 2) plr_enter_water(player_x, player_y);

    plr.turn_mark = 0;
    compact_map_objects();
    // A requested purge runs between two compactions, and the request is cleared only after both
    // are done.
    if (purge_requested) {
        purge_map_objects();
        compact_map_objects();
        purge_requested = 0;
    }

    // Leaves before any drawing, course page or timer work is done for a game that is ending.
    if (quit_state == -1) return 0;

    if (console_view_switch) raised_view_on = 1;

    draw_season_box();
    plr.noise_mark = 0;
    apply_course_bonus();

    // A waiting result is shown on the fourth such turn, not at once. Showing it turns a
    // course_done of -1 into 0, which stops the reminder; a value of 1 is not changed here.
    if (plr.course_task >= 0 && (plr.course_done == -1 || plr.course_done == 1)) {
        if (++course_command_count >= 4) {
            // A page of its own, as F5 shows it: the map view is not drawn
            // over it, and what the messages said is there again after it.
            {
                const PageOverGame page;
                game_course_screen();
            }
            if (plr.course_done == -1) plr.course_done = 0;
            course_command_count = 0;
        }
    }

    message_end_position = {0, 0};

    if (plr.scenario > 0) {
        // The start-up scenario kit runs once, before the first key.
        reach("run_start_scenario", plr.scenario);
        run_start_scenario();
        // Cleared so that the next pass gets beyond this block and reads a key.
        plr.scenario = 0;
        // The scenario has just run, so the load and the status panel are brought up to date
        // before the pass ends.
        cre_compute_load(-1);
        refresh_status_panel();
        return 1;
    }

    message_pause_count = 0;
    close_tekodata();
    // The task of the last command has ended: nothing can cancel it now.
    drop_collect_snapshot();

    if (console_object_count) {
        char line[40];
        format_text(line, sizeof line, "%d / %d", count_object_instances(), 49900);
        draw_key_caption(0, 0, line);
        present_screen();
    }

    // Done between commands, before a key is read, so no command is halfway through its work on
    // the objects.
    if (obj_table_nearly_full) object_maintenance();

    show_repeat_line(0);
    show_command_line("");
    fire_burn_mark = 0;

    if (idle_animation) {
        // Starts the timer once and leaves it running over later turns. The SDL timer subsystem
        // must be up; until it is, each preparation simply tests again.
        if (!idle_timer_running && SDL_WasInit(SDL_INIT_TIMER)) {
            if (idle_timer_id) SDL_RemoveTimer(idle_timer_id);
            idle_timer_id = SDL_AddTimer(333, idle_timer_callback, nullptr);
            // SDL_AddTimer returns 0 on failure, which leaves the flag at 0.
            idle_timer_running = idle_timer_id != 0;
        }
        idle_wake = 1;
    } else if (idle_timer_running) {
        // The option was switched off while the timer ran. Both variables are cleared, so
        // switching it on again starts a new timer.
        SDL_RemoveTimer(idle_timer_id);
        idle_timer_id = 0;
        idle_timer_running = 0;
    }
    return -1;
}

// ------------------------------------------------------------ one command

int player_command() { return run_player_command(); }

// Prepares the turn, reads a key, replaces the special codes that are not commands and hands the
// rest to run_command_key. A key set to 0 on the way matches no test there, so the pass ends with
// 1 and no time is spent.
int run_player_command() {
    int r = prepare_command_turn();
    if (r >= 0) return r;

    // Asked before the key is read; the answer goes along with the key so that saving and
    // attacking can ignore a held key.
    bool repeat = throttle_key_repeat() > 0;
    int key = menu_read_key();
    // A closed window (or a used-up key script) asks to quit.
    if (key == KEY_WINDOW_CLOSED && window_close_requested()) key = 'Q';
    // A used-up key script back at the command line after that (the quit
    // refused by its ESC) would only open and close the help menu with its
    // ESCs until its last reads end the run: the run ends here, as then.
    if (key == KEY_ESC && test_keys_run_out()) exit_with_message("");
    // The idle timer's wake only redraws the view; it must not count as a command.
    if (key == KEY_IDLE_WAKE) {
        rebuild_view_now();
        key = 0;
    }
    if (idle_animation) idle_wake = 0;

    // An Enter that arrives with mouse_flag set gives the hint instead of zooming the map.
    if (mouse_flag && key == KEY_ENTER) {
        show_message("The game is controlled mainly by keyboard commands.");
        show_message("=Press [ESC] or [?] to see list of commands.");
        key = 0;
    }

    remove_file("itemuse.deb");
    object_turn_flag = 0;
    return run_command_key(key, repeat);
}

// ------------------------------------------------------------ zoom

static void map_zoom_key(int key) {
    float z = next_map_zoom(map_view.zoom, key);
    // The trace holds whole numbers, so the zoom is noted in thousandths: 1.25 becomes 1250.
    reach("set_map_view_geometry", int32_t(std::lround(z * 1000)));
    last_place_text[0] = '\0';
    set_map_view_geometry(z);
    // The next zoom key starts from this value, as next_map_zoom takes the current zoom as its
    // base.
    map_view.zoom = z;
    // The whole game screen: the map frame with its panel, the side panel
    // over it and the view at the new size.
    reach("refresh_map_panel");
    redraw_game_screen();
}

// Runs through the reasons to refuse, each with its own message, and calls terrain_map only when
// none holds. The same checks serve both directions of the zoom, apart from the ice test, which is
// for the local map.
void zoom_command() {
    if (plr.travel_mode == 2 || plr.travel_mode == 4 ||
        (plr.travel_mode == 9 && hauled_items_on_map() > 0)) {
        show_message(cant_while_text("zoom out", lower_case_copy(movement_mode_text())));
        return;
    }
    // Travel mode 9 with nothing hauled on the map is ended here rather than refused.
    if (plr.travel_mode == 9) stop_hauling(-1);

    // The terrain and ice tests need a world cell. On the world map the player's position is one
    // already; on a local map it has to be asked for.
    const bool world = is_world_map() != 0;
    int wx = world ? player_x : plr_world_x();
    int wy = world ? player_y : plr_world_y();
    // Open water in the cell refuses the zoom except in travel mode 3. Water under ice passes here
    // and meets the weight test below.
    if ((terrain_flags_of(stored_world_terrain_at(wx, wy)) & TF_WATER) &&
        world_ice_thickness_at(wx, wy) == 0 && plr.travel_mode != 3) {
        show_message("!It's not possible to zoom out this close to the shore.");
        show_message("_Move further away from the water region and try again.");
        return;
    }
    // The ice is tested with body weight plus load, halved in travel mode 7 or when lying down:
    // 180 and 60 make 240 pounds, or 120 when halved.
    if (!world && world_ice_thickness_at(wx, wy) > 0) {
        float pounds = float(plr.body_weight) + plr.carried_load;
        if (plr.travel_mode == 7 || plr.body_state == 1) pounds /= 2;
        if (check_ice_breaks(player_x, player_y, int(pounds), 1) == 1) {
            show_message("!It's not possible to zoom out by this ice covered water region.");
            show_message("_Move further away from the water region and try again.");
            return;
        }
    }
    // Asked last, so the player is not questioned about companions when the zoom would be refused
    // anyway.
    if (!confirm_companions_left_behind(1)) return;
    plr.zoom_arrival_x = 0;
    plr.zoom_arrival_y = 0;
    reach("terrain_map", 0);
    terrain_map(0, 0);
}

// ------------------------------------------------------------ movement

namespace {

// Keypad key -> index in "8 9 6 3 2 1 4 7" (clockwise from north).
int clockwise_from_north(int key) {
    switch (key) {
    // These numbers run clockwise and are added to 100 to make a step code; they are not headings.
    case KEY_UP: return 0;
    case KEY_PGUP: return 1;
    case KEY_RIGHT: return 2;
    case KEY_PGDN: return 3;
    case KEY_DOWN: return 4;
    case KEY_END: return 5;
    case KEY_LEFT: return 6;
    case KEY_HOME: return 7;
    default: return -1;
    }
}

// Keypad key -> heading (0 east, counter-clockwise).
int heading_of(int key) {
    switch (key) {
    // Headings run the other way round, in eighths of a turn: north is 2 and west is 4, where the
    // clockwise index has 0 and 6.
    case KEY_RIGHT: return 0;
    case KEY_PGUP: return 1;
    case KEY_UP: return 2;
    case KEY_HOME: return 3;
    case KEY_LEFT: return 4;
    case KEY_END: return 5;
    case KEY_DOWN: return 6;
    case KEY_PGDN: return 7;
    default: return -1;
    }
}

// KEY_CENTRE is not a direction, so it passes this test and later becomes '.' in run_command_key.
bool is_direction_key(int key) { return clockwise_from_north(key) >= 0; }

// Code 1 steps forward, -1 steps back, and 100 to 107 step in a fixed compass direction whatever
// the facing.
void step(int code) {
    reach("MovePlayer", code);
    MovePlayer(code);
}

// Turning on the spot costs a turn only in travel modes 7, 3 and 2. The world map test comes last
// because it overrides this: there turning is free and the count goes back to 0.
void turn_without_step(int counts) {
    if (plr.travel_mode == 7 || plr.travel_mode == 3 || plr.travel_mode == 2)
        turn_time_state = TURN_ONE_TURN;
    move_turn_count = uint8_t(move_turn_count + counts);
    rebuild_view_now();
    if (is_world_map()) {
        move_turn_count = 0;
        turn_time_state = TURN_NO_TIME;
    }
    draw_movement_box();
}

}  // namespace

// Three schemes share the keypad: with Ctrl a step that keeps the facing, traditional movement
// where a key names a compass direction, and otherwise keys relative to the facing. A new facing
// is always written to both copies.
void movement_key(int key, bool ctrl) {
    if (!is_direction_key(key)) return;
    if (ctrl) {
        // KEY_RIGHT has index 2, so it becomes step code 102, east.
        step(100 + clockwise_from_north(key));
        return;
    }
    if (traditional_movement) {
        int heading = heading_of(key);
        // The smallest angle between the two headings, 0 to 4 eighths. Adding 8 is needed because
        // % keeps the sign: heading 0 with facing 7 gives -7, then 1. Heading 7 with facing 1
        // gives 6, which folds to 2.
        int diff = ((heading - facing) % 8 + 8) % 8;
        if (diff > 4) diff = 8 - diff;
        // Set before the step, since step code 1 carries no direction of its own.
        facing = heading;
        Plr.facing = uint8_t(facing);  // the view and the save read the record's copy
        // Up to a quarter turn is made together with the step; anything wider uses the key for
        // turning alone.
        if (diff <= 2) {
            draw_movement_box();
            step(1);
            draw_movement_box();
        } else {
            reach("turn", heading);
            turn_without_step(1);
        }
        return;
    }
    // Turns are in eighths, positive counter-clockwise. An about-turn of 4 counts as two turns in
    // move_turn_count.
    int turn = 0, counts = 1;
    switch (key) {
    case KEY_UP: step(1); return;
    case KEY_DOWN: step(-1); return;
    case KEY_LEFT: turn = 1; break;
    case KEY_RIGHT: turn = -1; break;
    case KEY_HOME: turn = 2; break;
    case KEY_PGUP: turn = -2; break;
    case KEY_END:
    case KEY_PGDN: turn = 4; counts = 2; break;
    default: return;
    }
    // Wraps into 0 to 7 from both ends: 7 + 2 gives 1, and 0 - 1 gives 7.
    facing = ((facing + turn) % 8 + 8) % 8;
    Plr.facing = uint8_t(facing);  // the view and the save read the record's copy
    reach("turn", facing);
    turn_without_step(counts);
}

// ------------------------------------------------------------ dispatch

namespace {

// Standing still and resting, as the movement menu has them.
void stand_or_rest(const char* command_text, const char* task_label, int flags) {
    // Only the trace entry depends on the travel mode; stand_still is called in either case.
    if (plr.travel_mode != 2) reach("spend_time_on_task", 240);
    stand_still(command_text, task_label, flags);
}

void rest_until_rested() {
    stand_or_rest("Rest until not fatigued", "STANDING BY UNTIL NOT FATIGUED", 0x6C);
}

// Looks the letter up in three tables of 50 slots and uses the skill found there. A letter that is
// not assigned does nothing.
void skill_hotkey(int key) {
    reach("sort_skills_by_group");
    sort_skills_by_group();
    // Relies on the Alt codes lying in alphabetical order without gaps: KEY_ALT_A + 2 gives 'c'.
    char letter = char('a' + (key - KEY_ALT_A));
    int id = -1;
    bool found = false;
    // Goes slot by slot across the three tables, so when a letter occurs twice the lower slot
    // wins, whichever table it is in.
    for (int i = 0; i < 50 && !found; ++i)
        for (int t = 0; t < 3 && !found; ++t) {
            char c = skill_hotkey_letter[t][i];
            // A stored letter counts in either case; zero marks an empty slot.
            if (c && (c == letter || c == letter - 'a' + 'A')) {
                id = skill_hotkey_id[t][i];
                found = true;
            }
        }
    // A matching slot with id -1 ends the search but starts nothing.
    if (found && id != -1) {
        reach("plr_use_skill_command", id);
        plr_use_skill_command(id);
    }
}

// Mode 1 skips one minute and mode 2 an hour; in other modes the space key does nothing.
void time_skip() {
    if (time_skip_mode != 1 && time_skip_mode != 2) return;
    int minutes = time_skip_mode == 1 ? 1 : 60;
    reach("advance_minutes", minutes);
    advance_minutes(minutes, 1);
    normalize_game_clock();
    char line[80];
    // The accented letters are single Latin-1 bytes. A hex escape takes in every hex digit after
    // it, so the letter that follows must not be one of 0-9 or a-f.
    format_text(line, sizeof line, "P\xE4iv\xE4ys: %d.%d.   %d:%d", plr.day, plr.month, plr.hour,
                plr.minute);
    show_message(line);
    turn_time_state = TURN_ONE_TURN;
    // Cleared after the skip, so the time that passed does not leave the character tired or in
    // need.
    plr.plr_sleepiness = 0;
    plr.fatigue = 0;
    plr.need_counter_a = 0;
    plr.need_counter_b = 0;
}

// Switching off is immediate; switching on needs a yes, because logging slows the game.
void toggle_debug_logs() {
    if (debug_logs_on) {
        debug_logs_on = 0;
        show_message("#DEBUG LOGS DISABLED");
        return;
    }
    show_message("#Debug logs toggle.");
    if (ask_yes_no("Enable debug logs?")) {
        debug_logs_on = 1;
        show_message("DEBUG LOGS ENABLED");
        show_message(
            "#Your game may appear slower than normally. Press [&] again to disable debug logs.");
    }
}

void big_tiles_key() {
    // The key steps through off, big tiles unscaled, big tiles scaled and off again, but only when
    // the console has enabled it.
    if (!console_big_tiles) return;
    if (!big_tiles_on) {
        big_tiles_on = true;
        scale_big_tiles = false;
        show_message("load bigs");
        show_message("no-scale bigs");
    } else if (!scale_big_tiles) {
        scale_big_tiles = true;
        show_message("load bigs");
        show_message("scale bigs");
    } else {
        big_tiles_on = false;
        scale_big_tiles = false;
        show_message("no bigs");
        show_message("no-scale bigs");
    }
    reach("NewGfx_loadtiledata");
    // Loaded after both flags have their new values, so one reload covers each change.
    NewGfx_loadtiledata();
}

// Printable keys 1 to 254.
int printable_key(int key, bool repeat) {
    // Keys that work on the surroundings are refused on the world map. The key must not be 0 here,
    // since strchr would then match the end of the string; the caller passes 1 to 254 only.
    if (!repeat && std::strchr("oc12309", key) && world_map_refusal()) {
        reach("world_map_refusal", key);
        return 1;
    }
    switch (key) {
    case 'b': activity(454); break;
    case 'u':
        // Lying down is done here directly, while any other body state goes to activity 452. Both
        // ways cost a turn.
        if (plr.body_state == 0) {
            combat_reference = -1;
            plr.body_state = 1;
            plr.hiding = 0;
            reach("fall_prone");
            msg_npc = -1;  // the player is the one who lies down
            show_message(message_by_key("DO_FALL_PRONE"));
            refresh_status_panel();
            rebuild_view_now();
        } else {
            activity(452);
        }
        turn_time_state = TURN_ONE_TURN;
        break;
    case 'Z':
        if (ini_flag_default_no("SLEEP_CONFIRMATION") && !ask_yes_no("Sleep now?")) break;
        label("Sleep");
        activity(455);
        break;
    case 'M':
    case '+':
    case '=':
        label("Make");
        reach("handcraft_options_menu");
        handcraft_options_menu();
        break;
    case '.':
        // In travel mode 2 the turn goes to plr_enter_water; otherwise the exertion set in the
        // preparation drops from 2 to 1.
        if (plr.travel_mode == 2) {
            reach("plr_enter_water");
            plr_enter_water(player_x, player_y);
        } else {
            plr.exertion = 1;
        }
        reach("advance_seconds", 10);
        advance_seconds(10);
        label("Rest/Pass a turn");
        turn_time_state = TURN_ONE_TURN;
        break;
    case '*': reach("developer_console"); developer_console(); break;
    case '!': activity(449); break;
    case 'C': activity(450); break;
    case 'f': activity(33); break;
    case 'h':
        if (!world_map_refusal()) {
            reach("toggle_hiding");
            toggle_hiding();
        }
        break;
    case 'Q':
        // The quit confirmation; 0 ends the game loop when it confirms.
        reach("confirm_quit", 0);
        if (confirm_quit(0)) return 0;
        break;
    case '8':
        if (controller_link_open()) {
            reach("announce_controller_link");
            announce_controller_link();
        }
        break;
    case '7':
        // A held key saves once, not at every repeat.
        if (!repeat) {
            reach("save_with_store_maintenance");
            save_with_store_maintenance();
        }
        break;
    case 'q': reach("drink_command"); drink_command(); break;
    case 'A':
        label("Armour coverage");
        {
            const PageOverGame page;
            reach("armour_coverage_screen");
            armour_coverage_screen(0, "");
        }
        break;
    case 'a': activity(900); break;
    case '-': stand_or_rest("Stand still", "STANDING BY", 0x24); break;
    case 'r': {
        label("Repeat last action");
        // A copy of the data is passed, so the repeated activity does not read from the global
        // buffer that a new activity may refill.
        char data[sizeof last_activity_data];
        copy_text(data, last_activity_data);
        reach("perform_activity", last_activity_code);
        perform_activity(last_activity_code, last_activity_argument, data);
        break;
    }
    case 'p': activity(701); break;
    case 'P':
        {
            const PageOverGame page;
            reach("physical_profile");
            physical_profile(0);
            // The page stays until a key code above 0 arrives; the window's close request ends it
            // too, so the loop can't hold up quitting.
            for (;;) {
                int k = menu_read_key();
                if (k > 0 || window_close_requested()) break;
            }
        }
        break;
    case 'L': show_message("!Character log is no longer in use."); break;
    case 'E':
    case 'e': reach("eat_command"); eat_command(); break;
    case '?': reach("key_help_screen"); key_help_screen(); break;
    case 'D':
        label("Discard items");
        reach("discard_items_command");
        discard_items_command();
        break;
    case 's': {
        label("Use skills");
        // Declared outside the inner block so that the page is gone and the game screen is back
        // before the skill starts. The value 1000 starts no skill.
        int skill;
        {
            const PageOverGame page;
            reach("skills_screen");
            skill = skills_screen(0);
        }
        if (skill != 1000) {
            reach("plr_use_skill_command", skill);
            plr_use_skill_command(skill);
        }
        break;
    }
    case ' ': time_skip(); break;
    case 'v': reach("message_log_viewer"); message_log_viewer(); break;
    case 'w': activity(423); break;
    case 'W': activity(420); break;
    case 'T': activity(426); break;
    case 'm': activity(700); break;
    case 'X':
        label("Exchange weapons");
        reach("exchange_weapons");
        exchange_weapons();
        break;
    case 'i': reach("examine_carried_equipment"); examine_carried_equipment(); break;
    case '&': reach("toggle_debug_logs"); toggle_debug_logs(); break;
    case 'd': activity(424); break;
    case 'x': {
        reach("choose_target_location", 18);
        if (choose_target_location(18, "direction where to look")) {
            int dx = target_x - player_x, dy = target_y - player_y;
            // Mode 1 covers the player's own square and its eight neighbours, mode 2 anything
            // further: an offset of 1, -1 gives mode 1, and 2, 0 gives mode 2.
            int mode = (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) ? 1 : 2;
            reach("describe_location", mode);
            describe_location(target_x, target_y, mode);
        }
        break;
    }
    case ':':
        reach("describe_location", 1);
        describe_location(player_x, player_y, 1);
        break;
    case 'o':
        reach("open_door");
        // The door functions return the time the action took as a turn state, so a door that costs
        // nothing leaves the turn free.
        turn_time_state = uint8_t(open_door(0, 0));
        break;
    case 'c':
        reach("close_door");
        turn_time_state = uint8_t(close_door());
        break;
    case '0':
    case '1':
    case '2':
    case '3':
    case '9':
        // One press makes one attack; repeats of a held key are dropped.
        if (!repeat) {
            reach("plr_attack_command", key);
            plr_attack_command(key);
        }
        break;
    case 't': activity(800); break;
    case 'R': reach("toggle_walk_run"); toggle_walk_run(); break;
    default: break;  // a key without a command does nothing
    }
    return 1;
}

// Takes the codes from 1000 up that no earlier test has claimed. Pages drawn over the game are
// held in a block of their own, so the screen comes back as soon as they end.
void function_key(int key) {
    switch (key) {
    case KEY_F1:
        reach("infobrowser");
        // The topics are loaded before the browser is opened on one of them.
        load_encyclopedia_topics();
        infobrowser("START");
        break;
    case KEY_F2:
        if (society_switch) {
            const PageOverGame page;
            reach("quest_journal");
            quest_journal();
        }
        break;
    case KEY_F4:
        {
            const PageOverGame page;
            reach("perform_spell_command");
            perform_spell_command();
        }
        break;
    case KEY_F5:
        {
            const PageOverGame page;
            reach("game_course_screen");
            game_course_screen();
        }
        break;
    case KEY_F6:
        {
            const PageOverGame page;
            reach("known_areas_map_screen");
            known_areas_map_screen(0);
        }
        break;
    case KEY_F7: reach("treat_wounds_command"); treat_wounds_command(); break;
    case KEY_F8: big_tiles_key(); break;
    case KEY_F9:
        show_message("Re-loading tiles...");
        reach("NewGfx_loadtiledata");
        // The tile data is loaded before the terrain types are set up again, and the view is
        // rebuilt last, from both.
        NewGfx_loadtiledata();
        init_terrain_types();
        rebuild_view_now();
        show_message("Tiles re-loaded...");
        break;
    case KEY_CTRL_0:
    case KEY_CTRL_PLUS:
    case KEY_CTRL_MINUS: map_zoom_key(key); break;
    default: break;
    }
}

}  // namespace

// The order of the tests is part of the behaviour. Keys above the ESC test are handled and
// finished; the key that the ESC menu returns goes on downwards, so it can save, look, pick up or
// reach the tables, but can't zoom or move through this chain.
int run_command_key(int key, bool repeat) {
    clear_command_trace();
    if (key == KEY_ENTER) {
        label("Zoom (in/out)");
        reach("zoom_command");
        zoom_command();
        return 1;
    }
    if (key >= KEY_ALT_A && key <= KEY_ALT_Z) {
        skill_hotkey(key);
        return 1;
    }
    if (key == KEY_ALT_MINUS) {
        rest_until_rested();
        return 1;
    }
    if (is_direction_key(key)) {
        movement_key(key, ctrl_held());
        return 1;
    }
    if (key == '/' || key == KEY_DELETE) {
        reach("movement_menu");
        movement_menu();
        return 1;
    }
    if (key == KEY_ESC) {
        reach("help_and_options_menu");
        key = help_and_options_menu();
    }
    // Must come before the printable keys, so that the keypad centre passes a turn.
    if (key == KEY_CENTRE) key = '.';
    if (key == KEY_CTRL_S) {
        // In museum mode the save key does nothing and the game goes on.
        if (museum_mode) return 1;
        label("Save the game");
        reach("confirm_quit", 1);
        // A save that failed keeps the game going, as the quit does.
        return confirm_quit(1) ? 0 : 1;
    }
    if (key == 'l' || key == KEY_F3) {
        label("Look around");
        reach("far_look_command");
        far_look_command();
        return 1;
    }
    if (key == 'g' || key == ',') {
        // Ctrl turns picking up into picking up and wielding, for both pairs of keys; the trace
        // notes it as 0 or 1.
        bool wield = ctrl_held();
        label(wield ? "Pick up and wield" : "Pick up something");
        reach("pick_up_command", wield);
        pick_up_command(player_x, player_y, wield);
        return 1;
    }
    if (key == 'G' || key == ';') {
        bool wield = ctrl_held();
        if (wield) label("Pick up and wield");
        reach("pick_from_command", wield);
        pick_from_command(wield);
        return 1;
    }
    // Codes from 255 to 999, 0 and negative ones fall through both tests and do nothing.
    if (key >= 1 && key <= 254) return printable_key(key, repeat);
    if (key >= 1000) function_key(key);
    return 1;
}
