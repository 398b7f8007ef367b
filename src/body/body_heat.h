// Body heat: what the player's body feels from the air, the water, the
// fires around and the clothing on each part, how fast the body temperature
// follows it, and frostbite. The fires' heat at a square and the water's
// warmth class are answered here for the sleep and work code too.
#pragma once

#include <cstdint>

// Cause of a frostbite (the last-injury cause of the record).
constexpr int CAUSE_COLD = -107;
// The wake reason the body heat sets while the body is cold.
constexpr uint8_t WAKE_COLD = 5;

// The warmth class of the water: the weather's water warmth in tenths of a
// degree divided by 10 when that is 30 or more, else 3.
int warmth_level();
// Minutes since the fire place of Data record `index` was first lit: a
// fire site counts its own total past its going-out, a fire its burn
// minutes; 1440 for each day since the first lighting.
int fire_site_age(int index);
// The heat of a burning fire or of a fire site at a square (0 none).
int fire_heat_at(int x, int y);
// 80 a fire off a hearth, 70 on one; a fire site 60 on a hearth, else 10;
// nothing 0.
int fire_kind_warmth(int x, int y);
// The effective temperature at a square: the room's temperature when it is
// an enclosed roofed space, else the air's, with the heat of the fires
// within two squares that stand in the same kind of place.
float heat_at(int x, int y);
// 1 in dry weather (weather type 20 or less) from 13 o'clock on.
int is_dry_afternoon();
inline int afternoon_weather_test() { return is_dry_afternoon(); }

// The hourly (and per sleep step) body-heat model: the felt temperature,
// the rate the body temperature changes by each minute, the cold wake
// reason and at most one frostbite or cold warning an hour.
void PLR_Lampotila();
// Raises the smoothed felt temperature by `amount` degrees (steam).
void plr_raise_felt_warmth(int amount);

// The per-game state (the last temperature word shown).
void reset_body_heat_state();

// What the last PLR_Lampotila worked out, for the tests and the console:
// the effective temperature N, the felt temperature T and the frost
// candidate (-1 none) with its risk.
struct BodyHeatReport {
    float effective;
    float felt;
    int candidate;
    int candidate_risk;
};
extern BodyHeatReport body_heat_report;
