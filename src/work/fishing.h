// Fishing: with a rod and bait, with a spear, and with a net set into the
// water and pulled up later. A catch is drawn from nine species by the
// depth and kind of the water, the hour, the method and the bait; the fish
// are laid at the player's feet.
#pragma once

#include <cstdint>

struct ObjectRecord;

// How the fish are taken.
enum FishingMethod { FISH_BY_ROD = 0, FISH_BY_NET = 1, FISH_BY_SPEAR = 2 };

constexpr int FISH_SPECIES_COUNT = 9;

struct FishSpecies {
    char name[20];
    int32_t depth[3];    // depth class 0, 1, 2
    int32_t hour[4];     // hour period 0, 1, 2, 3
    int32_t water[3];    // water class 0 still, 1 flowing, 2 rapids
    int32_t base;
    int32_t method[3];   // rod, net, spear
    int32_t bait[3];     // takes bait kinds 1, 2, 3
    int32_t shoal;       // 0: never more than one at a time
};
extern const FishSpecies fish_species[FISH_SPECIES_COUNT];

// The species a draw chose (rebuilt by every choose_fish_catch).
struct CatchEntry {
    char name[30];
    int32_t shoal;
};
extern CatchEntry catch_list[FISH_SPECIES_COUNT];
extern int catch_list_count;

// The rod's lucky spells: until the first minute (Plr.total_minutes) a rod's
// catch roll is made again with a bonus; so too until the second while the
// state is 3. Nothing sets them yet (all 0); a rite may.
extern int32_t rod_luck_until_minute;
extern int32_t rod_blessing_until_minute;
extern uint8_t rod_blessing_state;

// The fishing command (an inventory slot, or -1 to choose; net 1 chooses a
// net). A net in the slot is set into the water.
void go_fishing(int slot, int net);
// Pulls up the net set at (x, y); with x 0 (or -1) the one next to the
// player.
void retrieve_fishing_net(int x, int y);
// Fills the catch list for water at (x, y): each species by the hour drawn
// from start_hour .. start_hour + spread - 1, the method (FishingMethod) and
// the bait kind (0 none, 1 small bait, 2 meat or fish, 3 a small whole
// fish). The number of species chosen.
int choose_fish_catch(int x, int y, int start_hour, int spread, int method, int bait);
// Draws the catch list for water at (x, y) and hands out `count` fish; none
// caught is told. The number of fish laid down.
int fishing_catch_result(int x, int y, int count, int method, int start_hour, int spread, int bait);
// Distributes `count` over the catch list and lays the fish at the player's
// feet, telling what was caught. The number laid down.
int hand_out_catch(int count);
// Wears the rod in the slot by `wear`; 100 snaps its hook off.
void wear_fishing_rod(int slot, int wear);
// Whether the player's world cell or one next to it holds fishing water.
bool is_fishing_spot();
// Nets, rods and spears (sub-kinds 1 and 2) and clubs.
bool is_fishing_tool(const ObjectRecord& record);
// The hour `steps` hours on (back for negative steps), around the clock.
int step_hour(int hour, int steps);
// The period of an hour: 0 morning (6-11), 1 day (12-18), 2 evening
// (19-21), 3 night.
int fishing_hour_period(int hour);
// The depth class of a water depth: 0 below 4, 1 for 4 and 5, 2 deeper.
int fishing_depth_class(int depth);
// The kind of water of a terrain code: 2 rapids, 1 flowing, 0 still.
int fishing_water_class(int terrain);
// The fish a set net holds after `hours` in the water at setting grade
// `grade` (the net's special code gives a few more).
int net_fish_count(int grade, int hours, int special_code);

// The per-game reset of the fishing state.
void reset_fishing();
