// Changing between the world map and local maps: the zoom command, the
// requests to map generation, the party stack, the arrival and the map
// loader that builds the new current map.
#pragma once

#include <cstdint>

// The pending map change is the game loop's map_change_request, set by the
// change routines and cleared by the loader; re-centring is its
// recentre_request.
// Arrival mode: 8 arrive at the cell's stored zoom-out point; 2 an
// encounter's arrival.
extern int32_t zoom_arrival_mode;
// Set by the game start when a saved game was continued; the first zoom-in
// then ignores the stored zoom-out point.
extern uint8_t game_just_continued;
// Raised by describe_arrival when it showed a text or picture.
extern uint8_t zoom_pause_flag;
// Raised by describe_arrival when the landscape ahead differs: 2 when it is
// water, which the arrival then brings in sight.
extern uint8_t zoom_look_ahead;
// Set when the map loader's change was cancelled.
extern uint8_t map_change_cancelled;
// Set once the companions were confirmed for this change.
extern uint8_t companions_confirmed;
// Set while the player is between maps: from leaving a local map until the
// next local map is built.
extern uint8_t map_transfer_flag;

// The party stack: what travels from the old map to the new one.
struct PartyEntry {
    int32_t kind;
    int32_t amount;
    int32_t data;
};
constexpr int PARTY_STACK_SIZE = 50;
extern PartyEntry party_stack[PARTY_STACK_SIZE];
extern int32_t party_stack_count;

// The per-game reset of the map change: the arrival, the flags above (but
// the mark of a continued game, which the start of a game sets), the party
// stack and the transport of goods go back to their start values.
void reset_map_change_state();

// The creature met on the world map that an encounter's zoom brings: its
// kind and class (0 when the zoom brings none).
struct MetCreature {
    int32_t kind = 0;
    uint8_t cre_class = 0;
    bool animal() const;
};
// The kind and class of the creature an encounter's zoom has just brought:
// its creatures wait for the player (they do not act while the new map
// catches up), and the player arrives within sight of one of them. 0 when
// none; cleared once the player is placed.
extern int32_t encounter_arrival_kind;
// The zoom: mode 0 the player's own, 1 an encounter, 1000 a scene;
// defined: the encounter's creature number (a kind, or a creature
// reference), the scene's number, or -1; met: the creature an encounter
// brings (an animal's meeting counts for the game course).
void terrain_map(int mode, int defined, MetCreature met = {});
int enter_location_here();
// Enters the place at the player's world cell (the game loop's request).
void enter_place();
void make_nearby_local_maps(int mode);
int ensure_local_map_at(int wx, int wy);
void switch_to_local_map(int mode);
void return_to_world_map(int mode);
// 1 go, 0 stay.
int confirm_companions_left_behind(int ask);
// 0, or -1 when the party stack filled up.
int creature_swap();
void describe_arrival(int mode);
// Writes "RNDHOUSE.DAT" and hands the request to map generation; its
// answer (1 stored, 0 nothing to do, -1 failed, told to the player).
int request_local_map(const char* terrain_name, const char* request_name, int number, int second_number,
                      const char* position, int wx, int wy, int defined);
void GetMap(const char* map_name);
// Writes the map's object table whole as "<map name>.DAT" in the character
// folder (in the open save commit, or one of its own).
void save_map_objects_file(const char* map_name);
// Makes anew each of the 25 local maps around the local map's origin that
// the store has lost, in one commit, and names them to the player.
// `remade` marks the blocks (by dy + 2, dx + 2) that had no stored map.
void remake_lost_local_maps(bool remade[5][5]);
void SaveMap(const char* map_name);
// The map maintenance ("7", the developer console): the whole game is
// saved and the store of local maps pruned of the maps not worth keeping,
// in one commit, so that the character folder holds the save before or the
// save after at every moment. False when the save was not made (the player
// is told).
bool save_with_store_maintenance();
void mapfix();
void load_remembered_layer(const char* map_name);
// Forgets what the last game's player had seen: a local map loads only its
// own cells, so the rest must not hold another game's memory.
void forget_remembered_cells();
void getmappie(int mode);
void maploader(int mode);
// Re-centres the local map on the player's world cell (the game loop's
// re-centring request).
void recentre_local_map_now();
int shelter_near_player();
// "%s,%s" of the two coordinates, each "0%d" below 10; ring text.
const char* position_text(int x, int y);
int framework_center_in_rect(int x0, int y0, int x1, int y1);
