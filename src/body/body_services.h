// Services of the body subsystem that the map code asks for. The body's
// condition (load, weights, penalties) and its exertion (energy, fatigue,
// speed) have headers of their own, included here.
#pragma once

#include "body/attack_resolver.h"
#include "body/body_condition.h"
#include "body/body_heat.h"
#include "body/creature_upkeep.h"
#include "body/healing.h"
#include "body/exertion.h"

// The sum of `count` six-sided dice; 0 for a count of 0 or less.
int roll_dice(int count);
// The hourly update of the player, run by the clock on each new hour.
void hourly_player_maintenance();

// Its name as the daily update knows it.
inline void daily_wound_change() { plr_daily_healing(); }
