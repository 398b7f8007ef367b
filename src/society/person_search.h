// Two searches for a tester who lost somebody: a person looked up by name
// in the creature file (and brought back beside the player on request),
// and the stored local maps that hold a person of a given identity.
#pragma once

#include <cstdint>

// Asks "Looking for " and a name (part of a personal name, as typed),
// shows what the creature file knows of the first person whose name holds
// it, asks "Bring back?" and names the stored local maps that hold the
// person ("found in zooms"). Brought back, the person leaves those maps
// and stands one square east of the player (a local map only).
void debug_find_person();
// Asks for an identity (sotu) and names every stored local map that holds
// that person ("found isox,isoy zoommap: %d,%d" with its world cell).
void debug_find_sotu();

// The world cells of the stored maps whose things name the creature
// reference (at most `capacity` of them into wx, wy): their count.
int stored_maps_holding(int reference, int* wx, int* wy, int capacity);
