// The villages, the villager's slot and the ground the village tests set
// up: the village of the person talked to and another village, slot 3, and
// open ground.
#pragma once

#include <cstdint>

constexpr int VILLAGE = 41, OTHER_VILLAGE = 42;
constexpr int S = 3;  // the villager's slot
constexpr uint8_t GROUND = 250;
