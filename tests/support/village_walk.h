// Helpers of the game tests that visit a village of the shared new
// character's world: finding the village, reading where its people stand
// after a save, and the keys that walk the player towards a square.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fixture_world.h"
#include "game/player.h"
#include "play_folder.h"

// A village cell of the world with open land west of it (the player zooms
// in at its western edge); (0, 0) when there is none.
FixturePoint village_with_open_west(const std::vector<uint8_t>& world);

// The shared new character copied into the folder and standing on the
// world map at that village of its world, with no start-up scene to move it
// off: the village's cell, (0, 0) with the reason when there is none.
FixturePoint created_character_at_village(const PlayFolder& folder, std::string* why);

// A person of the village's cell as the last save of the character "ARI"
// stored it: its square on the local map of origin p.zoom_origin_x/y and
// its record in the creature file.
struct StoredPerson {
    int x, y;
    int32_t reference;  // 1000 + its record in the creature file
    int32_t lauma;
    uint32_t sotu;
};
std::vector<StoredPerson> people_of_village(const PlayFolder& folder, const PlayerRecord& p);

// Keys that turn the player from its facing towards (dx, dy) (the nearest
// of the eight directions, `skew` of them further left) and walk `steps`.
std::string walk_towards(int facing, int dx, int dy, int skew, int steps);
