// Sleep: the sleep command and the sleep that overwhelms an exhausted
// player. The world runs on in two-minute steps, hour by hour, until the
// player wakes rested, hungry, thirsty, cold, wet, to a fight, a noise, a
// nightmare or something of the night.
#pragma once

#include <cstdint>

// Why the sleeper woke (the exposure byte of the weather, which the body
// heat sets to WAKE_COLD while the body is cold).
enum WakeReason : uint8_t {
    WAKE_NONE = 0,
    WAKE_FIGHT = 1,
    WAKE_NIGHTMARE = 2,
    WAKE_SOMETHING_MOVED = 3,
    WAKE_GOT_UP = 4,
    WAKE_SHIVERING = 5,
    WAKE_PRECIPITATION = 6,
    WAKE_WATCHED = 7,
    WAKE_NOISES = 10,
    WAKE_SILENT = 100,
};

// The sleep command (mode 0); mode 1 lets hunger cut the night short.
void plr_sleep(int mode);
// The warmth the bedding on the player's square gives, its note shown.
float sleep_bedding();
// Sets the wake reason to rain or snow when it rains or snows (not the
// lightest snowfall) and the player's square has no roof: 1 when so.
int exposed_to_precipitation();
// The eyes open again: the side panel and the view are drawn anew and the
// map view fades in.
void wake_refresh();

// What the last night was, for the tests: its minutes, its reason and
// whether hunger or thirst cut it short (1 hunger, 2 thirst).
struct NightReport {
    int minutes;
    int reason;
    int cut_short;
};
extern NightReport last_night;
