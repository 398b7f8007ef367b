// Where the player stands in the store of local maps of a saved game: the
// stored map of its world cell (its number in "ZOOMINDEX.DAT", 0 when the
// cell has none) and the player's square inside it, for tests that lay
// things out on that map before the game loads it; and a saved local game
// of "ARI" opened for such changes: its record, object store and stored
// maps, written back through the save set.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/player.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"

// The stored map (block, 0..2 on each axis) a local coordinate lies in,
// and its square inside that map.
inline int block_of(int local) { return map_block_of(local); }
inline int inside(int local) { return (local - MAP_BLOCK_FIRST) % MAP_BLOCK_SIDE; }

struct PlayerCell {
    int slot = 0;
    int lx = 0, ly = 0;
};
PlayerCell player_cell(const PlayerRecord& saved, const std::vector<uint8_t>& index);

class PlayFolder;

// The references of the creatures the stored maps of a game saved on a
// local map hold within `reach` squares of the player (on both axes): those
// a scene set about the player, without the animals the map's own stocking
// brought in out of sight.
std::set<int> creatures_near_player(const PlayFolder& folder, int reach);

// The shared new character copied into the play folder, zoomed in to its
// local map and saved there by the game; false (with the reason) when not.
bool save_created_character_on_local_map(const PlayFolder& folder, std::string* why);

class SavedLocalGame {
public:
    // Reads "ARI" of the play folder; false (with the reason) when it is
    // not saved on a local map whose cell has a stored map.
    bool open(const PlayFolder& folder, std::string* why);
    PlayerRecord record{};
    PlayerCell cell;
    // The item type of that name in the character's catalogue.
    bool catalogue_item(const char* name, ObjectRecord& out) const;
    // The record of an object id as the save keeps it (an item type or an
    // instance); false for an id of neither.
    bool object(int id, ObjectRecord& out) const;
    // A new instance of the record in the store: its id, 0 when full.
    int add_instance(const ObjectRecord& r);
    // The pack holds only these (id, count).
    void carry_only(std::initializer_list<std::pair<int, int>> items);
    // A map record at (dx, dy) from the player's square in the stored map
    // (x and y are set here); false when the map has no free record or the
    // square lies outside the cell.
    bool put(MapObject o, int dx, int dy);
    // Writes the record, the store and the maps as one save.
    bool write() const;

private:
    std::string folder_;
    std::vector<uint8_t> types_, store_, maps_;
};
