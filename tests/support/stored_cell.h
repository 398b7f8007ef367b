// Where the player stands in the store of local maps of a saved game: the
// stored map of its world cell (its number in "ZOOMINDEX.DAT", 0 when the
// cell has none) and the player's square inside it, for tests that lay
// things out on that map before the game loads it.
#pragma once

#include <cstdint>
#include <vector>

#include "game/player.h"

struct PlayerCell {
    int slot = 0;
    int lx = 0, ly = 0;
};
PlayerCell player_cell(const PlayerRecord& saved, const std::vector<uint8_t>& index);
