// Carcasses: cutting a dead animal for meat and fat, skinning it for a raw
// skin (and feathers of a bird), the record of that skin, and the antlers,
// bones and skull left when a carcass is used up. The player and creatures
// (a hunter's task queue) both butcher and skin.
#pragma once

#include <cstdint>

struct CreatureRecord;
struct ObjectRecord;

// The dead body's own columns of its task queue: slot 1 keeps the skinning
// (creatures/creature_table.h), slot 2 this mark once the antlers were
// taken.
constexpr int32_t CARCASS_ANTLERS_TAKEN = 302;

// The player's commands ("b" cuts; the skill menu's skinning).
void butcher_carcass_command();
void skin_carcass_command();

// Butchering the carcass of map record `carcass_object` by a worker (-1 the
// player, else a creature slot): mode 0 only checks, mode 1 works (and lets
// a creature shout). 1 when work was done or goes on, 0 when refused.
int butcher_carcass(int carcass_object, int worker, int mode);
// Skinning it: mode 0 a silent test whether it could be skinned, mode 1
// works. 1 when skinned, skinning goes on later, or (mode 0) possible.
int skin_carcass(int carcass_object, int worker, int mode);

// The raw skin of the creature: the grade (0..5), the share of the carcass
// still there (1.0 whole).
void make_skin_record(int grade, float share, const CreatureRecord& creature, ObjectRecord& out);

// What is left on (x, y) of the used-up carcass of creature slot `dead`:
// antlers (once), bones, a skull.
void leave_carcass_antlers(int dead, int x, int y);
void leave_carcass_bones(int dead, int x, int y);
void leave_carcass_skull(int dead, int x, int y);
void leave_carcass_remains(int dead, int x, int y);
// The raw skin of a body nobody skinned (none of a person, or of an animal
// without a hide), as rotten as the body: what a body left lying leaves
// with its remains.
void leave_carcass_skin(int dead, int x, int y);
