// Services of the creatures that the objects, the map generation and the
// creatures' own turns ask for: a creature's turn, making creatures, what a
// creature is, sees and wants, its items, and the player's movement mode
// and hauling. Each takes a creature slot of the current map (-1 the player
// where it says so). Making creatures (creature_species.h), what a creature
// is (creature_traits.h), the societies (creature_society.h) and the party
// (creature_party.h) are built; the rest gives neutral answers (see each).
#pragma once

#include "creatures/creature_inventory.h"

#include <cstdint>

#include "creatures/creature_party.h"
#include "creatures/encounter_species.h"
#include "creatures/creature_society.h"
#include "creatures/creature_species.h"
#include "creatures/creature_traits.h"
#include "creatures/player_step.h"

struct CreatureRecord;

// One creature's turn on the local map (the Data index of its kind-4 record).
void CreatureAct(int map_index);
// Its activity by its movement mode (fighting, fleeing, about its
// business); a mode of no activity becomes 0.
int ActIt(int creature);
// The behaviour turn of its kind: people, spirits, the other animals.
void cre_behaviour_turn(int map_index);
// 1 when the ice under the creature at (x, y) broke this turn.
int cre_check_ice_under(int x, int y, int creature);
// The behaviour turns the creature-turn dispatch gives a creature by its
// class (the Data index of its record): people, other animals and birds
// (non-zero when a step ended the turn early), and spirits.
int Ela_Ihminen(int map_index);
int Ela_Elain(int map_index);
void spirit_creature_turn(int map_index);
// A step of a creature onto the neighbouring cell (x, y): 1 possible (and
// made with commit), 100 it stayed (a door opened, a failed climb), 101
// refused, 103 blocked by the terrain or the ice, 104 held by a trap
// (creatures/creature_walk.cpp).
int Liikkuminen(int creature, int x, int y, int commit);
// The same in two halves, for a walk that weighs the squares around a
// creature before it steps: what the step knows of the mover (its table row,
// where it stands, where its climb starts), read once while nothing moves,
// and the step onto one square. A mover that can't step refuses every square.
struct StepMover {
    bool ok = false;  // a creature of the table standing on the map
    int creature = -1;
    CreatureRecord* record = nullptr;
    int row = -1;
    int fx = 0, fy = 0;
    ClimbStart climb;  // its world says whether the map is the world's
};
StepMover step_mover(int creature);
int step_onto(const StepMover& mover, int x, int y, int commit);
// What asking a square found open keeps for the step onto it: its terrain
// and the climb onto it.
struct StepAsked {
    uint8_t code = 0;
    int climb = 0;
};
// step_onto only asking, keeping that of a square it finds open.
int ask_step_onto(const StepMover& mover, int x, int y, StepAsked& asked);
// The step onto a square ask_step_onto just found open, while
// steps_around_quiet holds for the mover and nothing but the mover's
// heading, exertion and count of fences was written since: the step that
// step_onto with commit makes, with the same draws, without asking again
// what the asking found.
int take_asked_step(const StepMover& mover, int x, int y, const StepAsked& asked);
// Whether the eight squares around the mover may be asked in any number and
// order to one and the same end: asking changes nothing on the map or in
// the mover but its count of fences met, which open ground zeroes (then
// *open_ground is set: some square around would zero it). Not so near the
// player, fences, doors, water or traps, for a mover on a leash or tether,
// aloft, swimming or just out of a trap, or while the walk is traced.
bool steps_around_quiet(const StepMover& mover, bool* open_ground);
// Whether an animal crosses the fence cell (x, y): 1 or 103.
int cre_fence_pass(int x, int creature, int y);
// Whether a person may close the door at (x, y) behind it: 0 it stays open.
int cre_doorway_clear(int creature, int x, int y);

// The map record at the square holding a watercraft (an item of class 9,
// sub-kind 13); -1 when none.
int find_watercraft_at(int x, int y);
// A dead creature's description ("elk carcass", "dead elk" ...), ring text.
const char* carcass_text(int creature);
// The same for a dead creature's record that is in no slot of the table.
const char* carcass_text_of_record(const CreatureRecord& dead);
// choose_encounter_species: creatures/encounter_species.h.

// What a creature is, beyond creature_traits.h.
int cre_are_allies(int creature_a, int creature_b);
// Two animals, neither of them a dog, that no kin binds (not both warriors
// or traders, not one herd, not one kind that keeps together): no rule of
// cre_are_allies makes them allies. Its quick first half, asked of a whole
// crowd by the scans for allies, so it stands here to be inlined.
constexpr int KIN_WARRIOR = 500, KIN_TRADER = 510, KIN_DOG = 618;
// A kind of animal whose creatures keep together as one herd.
inline bool kind_keeps_together(int kind) {
    return kind >= 609 && kind <= 623 && kind != 612 && kind != KIN_DOG && kind != 622;
}
inline bool cre_animals_without_kin(int a, int b) {
    const auto dog = [](int c) { return cre_slot_valid(c) && CreSlotRefs[c] != 0 && Cre[c].kind == KIN_DOG; };
    if (a == -1 || b == -1 || cre_is_human(a) || cre_is_human(b) || dog(a) || dog(b)) return false;
    const CreatureRecord &ra = Cre[a], &rb = Cre[b];
    if (ra.kind == KIN_WARRIOR && rb.kind == KIN_WARRIOR) return false;
    if (ra.lauma != 0 && ra.lauma == rb.lauma) return false;
    if (ra.kind == KIN_TRADER && rb.kind == KIN_TRADER) return false;
    if (ra.kind == rb.kind && kind_keeps_together(ra.kind)) return false;
    return true;
}
// An animal, not a dog, whose kind binds it to no other creature: a kind
// that keeps no herd and is neither of the warriors nor of the traders.
// Only the animals of its own group, and dogs, can be its allies.
inline bool cre_animal_of_kinless_kind(int a) {
    if (!cre_slot_valid(a) || cre_is_human(a)) return false;
    const int kind = Cre[a].kind;
    return kind != KIN_DOG && kind != KIN_WARRIOR && kind != KIN_TRADER && !kind_keeps_together(kind);
}
// Such an animal of no group: only a dog can be its ally.
inline bool cre_animal_kin_to_none(int a) { return cre_animal_of_kinless_kind(a) && Cre[a].lauma == 0; }
int cre_is_aquatic(int creature);
int cre_is_kept_animal(int creature);
// Which diet mask of the predator the other creature matches (0, 1, 2).
int cre_prey_match(int predator, int other);
// The bits of a diet mask that cre_prey_match reads: a creature with none
// of them in either mask matches no prey.
constexpr uint32_t PREY_MASK_BITS = 0x02 | 0x04 | 0x08 | 0x10 | 0x20 | 0x2000;
inline bool cre_hunts_no_prey(const CreatureRecord& c) { return ((c.diet1 | c.diet2) & PREY_MASK_BITS) == 0; }
// 1 when the other creature is game for a human hunter.
int cre_is_game_for(int hunter, int other);

// What a creature sees and does.
int cre_notices_player(int creature);
int cre_can_notice(int creature);
void cre_sense_step(int creature, int strength);
int cre_threat_test(int creature);
int cre_would_attack(int creature, int mode);

// A creature's items (creatures/creature_inventory.h); taking an item from
// the map is picking it up.
inline void cre_take_map_item(int creature, int map_index, int count) { cre_pick_up_item(creature, map_index, count); }
inline int cre_pick_up_map_item(int creature, int map_index, int count) {
    return cre_pick_up_item(creature, map_index, count) ? 1 : 0;
}

// The player who followed a trail onto the map arrives within sight of the
// creature at the trail's end (x, y), or is told it is just ahead: the
// arrival near a met creature (plr_place_near_arrival).
void trail_end_notice(int x, int y, int flag);

// The player's movement mode (leaving hauling lets go of the hauled things
// first). Facings and the end of hauling: creatures/movement_modes.h.
void plr_set_movement_mode(int mode);
