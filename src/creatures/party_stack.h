// What travels with the player between maps is put down on the new map.
#pragma once

// Puts everything on the party stack down around the player (creatures
// loaded into slots beside the player, things on the player's square) and
// empties the stack. An entry that could not be put down stays on the
// stack and the player is told once.
void unpack_party_stack();
