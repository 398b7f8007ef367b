// Plants as the wilderness work knows them: what a plant yields when it is
// harvested, the weight of a size word, flour, and the seasons of the plant
// patches of the current map (kind 9 growing, 65 dormant, 66 withered or
// picked).
//
// A patch's fields: `amount` plants, `DATA` the plant item, `subkind` 0
// growing, 1 ripe, 2 flowering (100 marks a withered kind-66 patch),
// `day_stamp` the day it was sown (0 wild), `expire_day` the ready day of a
// kind-9 patch or the revival day of a kind-66 one, low 4 bits of `state`
// the wither count.
#pragma once

#include <cstdint>

#include "objects/object_store.h"

// The yield slots.
enum PlantSlot { SLOT_FRUIT = 0, SLOT_SEED = 1, SLOT_LEAF = 2, SLOT_STRAW = 3, SLOT_FLOWER = 4, SLOT_PLANT = 5 };
constexpr int PLANT_YIELD_SLOTS = 6;
// Harvest methods, held in the quantity of the plant slot.
enum HarvestMethod { HARVEST_PICK = 0, HARVEST_PULL = 1, HARVEST_CUT = 2, HARVEST_GRAIN = 3 };

struct PlantYieldSlot {
    ObjectRecord item;
    int32_t quantity;
};
struct PlantYields {
    PlantYieldSlot slot[PLANT_YIELD_SLOTS];
    int32_t threshing;        // 0 none, 1 thresh, 2 grain, 3 root crop
    int32_t thresh_flag;      // 1: threshing asks for a flail
    int32_t gather_minutes;   // per plant
    int32_t fibre;            // 1: the plant gives fibre
};

// Patch growth states and the withered mark.
constexpr uint8_t PATCH_GROWING = 0;
constexpr uint8_t PATCH_RIPE = 1;
constexpr uint8_t PATCH_FLOWERING = 2;
constexpr uint8_t PATCH_WITHERED = 100;
constexpr int WITHER_STEPS = 15;
// The most missed days a re-entered local map catches up.
constexpr int PLANT_CATCH_UP_DAYS = 60;

// The yield of a plant item from its definition; cached per plant type
// (the cache is forgotten with clear_plant_yield_cache, per game).
void plant_yields(PlantYields& out, const ObjectRecord& plant);
void clear_plant_yield_cache();
// The weight in pounds of a size word ("XS", "S", "M", "L", "XL"); any
// other word counts as "XS".
float size_class_weight(const char* size_word);
// The FIBRE_YIELD of the plant's definition, 0..3.
int plant_fibre_yield(const ObjectRecord& plant);
// The flour of a grain item of the weight.
void flour_item(ObjectRecord& out, const ObjectRecord& grain, float weight);

// The plant of a patch; false when the patch holds none.
bool patch_plant(int patch, ObjectRecord& out);
// The daily update of every patch of the map; `used` bounds the scan (the
// count of used records, 0 or less for the whole table).
void update_plant_patches(int used);
// A re-entered local map: one daily update per missed day, at most 60.
void catch_up_plant_patches(int missed_days);
// One wither step of a kind-9 patch; the new count.
int wither_step(int patch);
// Days since sowing (or since sprouting for a wild patch), and 0..100.
int plant_age_days(int patch);
int plant_growth_percent(int patch);
// Tells the ripening and withering times.
void show_plant_times(int patch);
// The patch information text of the look command ("" when the patch was
// sown for a later day). Ring text.
const char* set_day(int patch);
