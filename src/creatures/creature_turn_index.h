// What the creatures' turns look up again and again while the map objects
// take their turn: the rows of the living creatures, of the items and of
// the plant patches, and the creatures, fires and traps of a cell. Built
// when a walk over the map objects starts, made again when the table's
// writers place a record of those kinds, and kept up as creatures step;
// outside a walk every lookup is made anew from the table. Every row found
// is checked against the table before it is used. The rows come in the
// table's order, up to its first record never used. Who is set on whom is
// kept beside them (read anew from the records whenever the index is built,
// and told by the writer of a fight target in between), so that a person's
// alarm weighs only the creatures near it and those set on it, not every
// creature of the map.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "objects/map_kinds.h"

// The kinds whose records take a turn in the walk over the map objects
// (update_map_objects): those of its cases, and none other.
inline constexpr uint8_t walk_turn_kind_list[] = {MK_CARCASS_MARK, MK_WORLD_CREATURE, MK_PREPARATION, MK_SET_ASIDE,
                                                  MK_ITEM,         MK_FIRE,           MK_CREATURE};
constexpr std::array<bool, 256> walk_turn_kinds = [] {
    std::array<bool, 256> kinds{};
    for (uint8_t kind : walk_turn_kind_list) kinds[kind] = true;
    return kinds;
}();
// The first row from `from` on whose record is of a kind that takes a turn
// in the walk (MAP_OBJECT_COUNT when none), as passing over the table finds
// it. Once the index is built in a walk, it is found among the rows of
// those kinds that the build listed, while no row can have joined them: no
// record of those kinds written by the table's writers since, and the
// table not written as a whole.
int next_walk_turn_row(int from);
// A creature's turn starts (its map row): a row not after the last one
// means a new walk, and the index is built again.
void turn_index_note_act(int map_index);
// The rows of the creatures on the map (kind 4 when the index was built).
const std::vector<int>& creature_rows();
// The rows among those of the creatures whose creature is a dog (kind 618)
// when the index was built: the only allies an animal of no kin can have.
const std::vector<int>& dog_rows();
// The rows among those of the creatures whose creature is a person when
// the index was built (a creature's making alone writes its class).
const std::vector<int>& people_rows();
// The rows of the items on the map (kind 1 when the index was built).
const std::vector<int>& item_rows();
// The rows of the items and the plant patches on the map (kinds 1 and 9
// when the index was built), in the table's order.
const std::vector<int>& item_and_plant_rows();
// The rows of creatures, fires and traps standing on (x, y), at most cap,
// into out; the number found.
int rows_at_cell(int x, int y, int* out, int cap);
// Whether a trap record (kind 27) stands on (x, y); as find_map_object
// answers it (x 0 meaning next to the player), from the cells in a walk.
bool trap_at(int x, int y);
// Whether any trap record (kind 27) may stand on the map: in a walk false
// only when the index holds none; outside a walk always true.
bool traps_may_stand();
// The sorts of creature a question near a square may keep to, by what
// their records make them: people, creatures no people with no prey in
// their diet (grazers), and all others.
constexpr unsigned ROWS_PEOPLE = 1, ROWS_GRAZERS = 2, ROWS_OTHERS = 4;
constexpr unsigned ROWS_ALL = ROWS_PEOPLE | ROWS_GRAZERS | ROWS_OTHERS;
// The rows of the creatures of those sorts that stand within `reach`
// squares of (x, y) (each way, by their record's square now), in the
// table's order (out is the room of a walk's answer); outside a walk it is
// every creature row, so the caller measures the distance and asks the
// records itself.
const std::vector<int>& creature_rows_near(int x, int y, int reach, std::vector<int>& out, unsigned sorts = ROWS_ALL);
// The rows the alarm of the creature `target` at (x, y) weighs: those of
// creature_rows_near, and with them the rows of every creature whose fight
// target is `target`, wherever it stands (the only ones further away whose
// morale the alarm checks); in the table's order. Outside a walk it is
// every creature row.
const std::vector<int>& creature_rows_near_or_set_on(int target, int x, int y, int reach, std::vector<int>& out,
                                                     unsigned sorts = ROWS_ALL);
// The rows the alarm of the person `target` at (x, y), of `group` and no
// companion, weighs: those of creature_rows_near_or_set_on(ROWS_PEOPLE),
// less the people the index holds of the same group who are no companion
// and cannot have become one since it was built, a pair the alarm finds
// quiet unless set on `target` (whose rows come all the same). Those
// passed over go to left_out, in no order and wherever they stand, for an
// alarm that must weigh them after all. Group 0 passes over none. Outside
// a walk it is every creature row, and left_out is empty.
const std::vector<int>& people_near_beside_group(int target, int32_t group, int x, int y, int reach,
                                                 std::vector<int>& out, std::vector<int>& left_out);
// Moves with each change the index is told of a group, a party membership
// or a fight target, and with each build: the people passed over above may
// weigh in the alarm again after it moved.
uint32_t turn_index_changes();
// Whether `fighter` may be set on `target`: false only when the index of a
// walk lists it under no such target (the caller reads the record when
// true).
bool turn_index_may_fight(int fighter, int target);
// A creature's fight target was written (the record's only writer that
// names another creature): the fighter is listed under its target until
// the index is built again. A fighter that lets go stays listed; the
// caller reads the record.
void turn_index_fight_target(int fighter, int target);
// The rows of the creatures whose record names `group` (not 0) as their
// group, with the rows of dog_rows when `with_dogs`, in the table's order
// (out is the room of a walk's answer); outside a walk every creature row.
// A row that has left the group since may be among them: the caller reads
// the records.
const std::vector<int>& creature_rows_of_group(int group, bool with_dogs, std::vector<int>& out);
// A creature's group was written (cre_set_group, the field's only writer
// on the table): it is listed under its new group until the index is built
// again.
void turn_index_group_set(int slot);
// The position in `rows` (creature_rows' answer), from `from` on, of the
// next row whose creature may be of `kind`, a dog, or (a group not 0) of
// `group`, by what the index holds of its record; rows.size() when none.
// The rows passed over name none of them: an animal's kin are among those
// given (cre_animals_without_kin).
size_t next_row_of_possible_kin(const std::vector<int>& rows, size_t from, int32_t kind, int32_t group);
// A creature became a member of the player's party (its record's party
// flag written by cre_set_party_member; a record loaded or made builds the
// index again): until the index is built again it counts among the
// companions.
void turn_index_companion_set(int slot);
// A creature's record moved from (ox, oy) to (x, y).
void turn_index_moved(int row, int ox, int oy, int x, int y);
// A creature's record was made in its slot (its class and diet written).
void turn_index_creature_made(int slot);
// The per-game reset.
void reset_turn_index();
