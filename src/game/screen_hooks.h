// What the game asks of the screens while it runs: redraw the side panel's
// status part, its movement box, the sky indicator, show the picture of a
// world cell the player arrives in, and put a text on the command line. The screens connect these at
// start-up; unconnected, nothing is drawn.
#pragma once

// Mode bits of choose_target_location.
constexpr int TARGET_FREE = 1;       // free cursor, target list, ENTER selects
constexpr int TARGET_DIRECTION = 2;  // a direction key chooses the neighbour at once
constexpr int TARGET_UNSEEN_OK = 4;  // unseen cells may be chosen
constexpr int TARGET_START_ON_CREATURE = 8;
constexpr int TARGET_OWN_CELL = 16;  // the player's own cell may be chosen

struct ScreenHooks {
    void (*refresh_status_panel)();
    void (*draw_movement_box)();
    void (*draw_sky_indicator)();
    // The arrival picture of a world cell; false when the cell has none
    // (plain ground) or it could not be shown.
    bool (*show_arrival_picture)(int world_x, int world_y);
    // The side panel's command line shows the text.
    void (*show_command_line)(const char* text);
    // What lies on a cell is told (a step's arrival); the number of things.
    int (*describe_location_contents)(int x, int y, int flag);
    // One of the eight cells around the player whose terrain code is among
    // `codes` (a zero-ended list of codes), asked for when there are several;
    // its terrain code with the cell in target_x, target_y, 0 when cancelled.
    int (*choose_adjacent_square)(const char* prompt, const char* codes);
    // A cell chosen with the target cursor (mode bits of the target
    // choice): its terrain code with the cell in target_x, target_y, 0 when
    // cancelled.
    int (*choose_target_location)(int mode, const char* prompt);
    // The creature on a cell, asked for when there are several (filter 1
    // companions and own animals, 2 tied or owned animals): -1 none, -1000
    // cancelled.
    int (*choose_creature_at)(int x, int y, int filter);
    // A neighbouring square of open ground: its terrain code with the square
    // in target_x, target_y, 0 when cancelled.
    int (*choose_open_location)(const char* prompt);
    // The movement box's sound-clue arrow points toward a heard cell.
    void (*mark_sound_clue)(int x, int y);
    // The coverage page of the current object (a piece of armour or
    // clothing) under its name; the screen is as it was afterwards.
    void (*show_armour_item)(const char* name);
    // The map information panel beside the map view shows where the player
    // is; it is drawn anew when the place changed, or always with `force`
    // (the date and the scale).
    void (*draw_map_info_panel)(int force);
    // A cell near the player holding a map object of `kind` (flags: 1 the
    // 3 x 3 around, 2 only acceptable cells, 4 the own cell first, 8 skip
    // skinned carcasses), asked for when it isn't plain: its terrain code
    // with the cell in *x, *y, 0 when cancelled.
    int (*choose_work_location)(int kind, const char* prompt, int* x, int* y, int flags);
    // A missile in flight is shown on the map cell (x, y) it passes,
    // heading that way (degrees, 0 east, clockwise); the screen waits the
    // first time (ms) with it drawn, then the second.
    void (*show_missile_in_flight)(int x, int y, float heading_degrees, int wait_ms, int second_wait_ms);
    // The whole side panel drawn anew (its frame, the name bar, the
    // carried weight and penalties with their values, the movement box,
    // the hands and the needs) and presented.
    void (*draw_side_panel)();
    // The frame of the wounds page (the body figure, the column heads and
    // the colour key) that the injuries screen lists the wounds on.
    void (*draw_wounds_page)();
};
extern ScreenHooks screen_hooks;

// The weather box of the side panel: the sky indicator, with its clouds,
// sun, moon and temperature bar.
inline void draw_weather_panel() { screen_hooks.draw_sky_indicator(); }
// The side panel's status part drawn anew, when the screens are connected.
inline void refresh_panel() {
    if (screen_hooks.refresh_status_panel) screen_hooks.refresh_status_panel();
}
