// Building structures and taking them down: the building work
// (build_structure, build_pause and building_options_menu in
// work/work_services.h), its paused constructions and their stage words.
#pragma once

// "<stage> <structure> (under construction)" of a construction record
// (ring text; "" for a record that is none).
const char* construction_stage_text(int index);
// Takes down the structure at (x, y) (an x of 0 asks the player for the
// cell; worker -1 the player, else a creature slot, which is neither asked
// nor told): the cell becomes the ground the structure stood on and its
// materials lie there again. 1 when done, 0 when refused or broken off
// (the work done so far is kept).
int deconstruct_structure(int x, int y, int worker);
// Frees every work record (kind 126) at the square.
void free_kind126_objects_at(int x, int y);
