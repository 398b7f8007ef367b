// Cooking and preserving: cooking food by a method (boiling, roasting,
// roasting in embers, baking, drying, salting, smoking), cooking a recipe of
// the cookery files, the dish a cooking makes of its ingredients, the
// COOKERY options menu, and the food that the starting gear, camps and
// traders get already prepared.
#pragma once

#include <cstdint>

#include "objects/object_store.h"

// The methods by their codes (also the activity codes of the menus).
constexpr int COOK_DRY = 103;
constexpr int COOK_SALT = 105;
constexpr int COOK_TURNIPS = 113;
constexpr int COOK_EMBER_ROAST = 118;
constexpr int COOK_BAKE = 119;
constexpr int COOK_BOIL = 120;
constexpr int COOK_RECIPE = 122;
constexpr int COOK_ROAST = 121;
constexpr int COOK_SMOKE = 123;

// What a method does to its product: the name pattern ("" keeps the name),
// the weight divisor for raw meat or fish and for other food (0 none), the
// price factor, the days it keeps (raw meat or fish, other food), the
// COOKERY roll's bonus and advancement mode, and its work minutes (0: half
// the food's count, at least 3).
struct CookMethod {
    int code;
    const char* pattern;
    float scale_meat, scale_other;
    float price_factor;
    int keeps_meat, keeps_other;
    int roll_bonus, advance_mode;
    int work_minutes;
};
// The method of a code; nullptr for a code that is no method.
const CookMethod* cook_method(int code);

// Cooks by a method. `worker` -1 the player, else a creature slot (no
// screen, time or message). With an object id the item is the food and is
// cooked at once: nothing is asked, no time spent, nothing rolled (the
// starting gear, villagers and creatures). Mode 1 checks: the requirement
// tables are saved first and put back after. With an item the product's
// object id; the player's own cooking answers 1 (the pieces are in the
// pack, or on the rack), or the filled vessel's id; -1 when nothing was
// cooked.
int Kokkaa(int worker, int method, const char* item_text, int mode, int object_id);
// Cooks the recipe of that name from the cookery files: 1 (the pieces are
// in the pack) or the filled vessel's id, -1 when nothing was cooked.
int cook_by_recipe(const char* recipe_name);
// Makes the dish of what the chosen requirement lines took: the method's
// price, weight and keeping time, the cooking's time ("COOKING", none below
// one minute) and the name (the method's pattern, or the given name). The
// product of one piece of `pieces` is stored: its id, -1 when the work was
// broken off or nothing was taken to cook.
int cook_dish(int method, const char* name, int minutes, int pieces);
// The standard requirements of the methods a recipe uses (bit n of the mask
// for method code 118 + n): a cooking pot at the end for boiling or baking,
// a fire for boiling or roasting, embers for ember-roasting and a heated
// fireplace for baking first. 0 when the tables had no room for one of them.
int add_cooking_requirements(uint32_t methods);
// The mask bit of a method for add_cooking_requirements.
constexpr uint32_t cooking_method_bit(int code) { return 1u << (code - COOK_EMBER_ROAST); }

// The COOKERY options menu: a method row starts its work, a recipe group
// opens the group's recipes. The chosen row's key (0 for ESC).
int cookery_menu();

// The rite of cooking by the water: when the player knows it, keeps its day
// and stands within three squares of open water, the water spirit is
// pleased once. 1 when it happened now.
int cooking_rite_check();
