// Nutrition values of food: what an item feeds, the defaults of an item
// that carries no values, and the food records cooking makes.
#include "work/food_values.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/debug_log.h"
#include "base/platform.h"
#include "base/text_ring.h"
#include "creatures/creature_files.h"
#include "creatures/creature_species.h"
#include "ui/message_line.h"

// The dish being built up: totals that run across calls of add_to_mixed_dish, plus a record
// recomputed from them each time. clear_mixed_dish must come before the first ingredient of a new
// dish, or the old sums carry over.
MixedDish mixed_dish;

namespace {

// Grams per 100 g of food, with liquid as a percentage. An ObjectRecord keeps the same four values
// in blunt (carbohydrate), edge (fat), point (protein) and water.
struct FoodValues {
    int carbohydrate, fat, protein, liquid;
};

// The defaults of a kind whose item carries no values; false when the kind
// has none.
bool kind_defaults(int kind, FoodValues& out) {
    // A kind with no row leaves `out` untouched, and ravinto relies on that: its values stay all
    // zero and the name class is tried next.
    switch (kind) {
    case KIND_WATER: out = {0, 0, 0, 100}; return true;
    case 61: out = {55, 2, 9, 0}; return true;
    case 69: out = {5, 4, 3, 70}; return true;
    case 419: out = {1, 35, 5, 0}; return true;
    case KIND_BERRIES: out = {7, 0, 0, 70}; return true;
    case 434:
    case 436:
    case 437: out = {1, 0, 0, 0}; return true;
    case KIND_MUSHROOM: out = {3, 1, 2, 0}; return true;
    default: return false;
    }
}

// Meat, fish and bread by the class of their name (the liquid stays 0).
// Grouse (107) and fat (109) are named but have no row of their own: they
// take the last.
FoodValues class_defaults(int food_class) {
    // Class 0, a name that matched nothing, also lands in the last row. No row is all zero, so a
    // food that gets this far always ends up with some value.
    switch (food_class) {
    case 100: case 102: case 103: case 104: case 106: case 108: return {0, 3, 21, 0};
    case 101: return {0, 5, 22, 0};
    case 105: return {0, 12, 19, 0};
    case 200: return {41, 1, 7, 0};
    case 250: return {0, 5, 17, 0};
    case 251: return {0, 7, 11, 0};
    case 252: case 253: return {0, 3, 17, 0};
    default: return {5, 2, 1, 0};
    }
}

// Case-sensitive and matches inside longer words, so the text must already be in upper case.
bool holds(const char* text, const char* word) { return std::strstr(text, word) != nullptr; }

// Rounds up, so a small non-zero value never scales down to 0, and clamps before the cast so that
// it cannot wrap: 7 x 1.5 gives 11, while 200 x 1.5 stops at 255.
uint8_t scaled_byte(uint8_t value, float factor, int cap) {
    const double v = std::ceil(double(value) * factor);
    return uint8_t(std::clamp(v, 0.0, double(cap)));
}

}  // namespace

// The first match wins, so the order is part of the rule. Animals are tested before FAT and "
// CUT": "ELK CUT" is class 100, and only a cut of an unlisted animal becomes 103. Null and
// unmatched names give 0.
int food_class_of_name(const char* n) {
    if (!n) return 0;
    if (holds(n, "PIG") || holds(n, "SOW") || holds(n, "BOAR")) return 108;
    if (holds(n, "ELK") || holds(n, "STAG")) return 100;
    if (holds(n, "SHEEP") || holds(n, "RAM")) return 105;
    if (holds(n, "COW") || holds(n, "BULL")) return 104;
    if (holds(n, "DEER")) return 101;
    if (holds(n, "BEAR")) return 106;
    if (holds(n, "HARE")) return 102;
    if (holds(n, "GROUSE")) return 107;
    if (holds(n, "SALMON") || holds(n, "TROUT")) return 251;
    if (holds(n, "BREAM")) return 252;
    if (holds(n, "LAVARET")) return 253;
    if (holds(n, "RYE BREAD")) return 200;
    if (holds(n, "FAT")) return 109;
    if (holds(n, " CUT")) return 103;
    return 0;
}

// Besides filling `out`, this writes the values it settled on back into the item, so a later call
// finds them there and skips the defaults. Pass a copy if the record must stay as it is.
void ravinto(ObjectRecord& item, Nutrition& out) {
    std::memset(&out, 0, sizeof out);
    FoodValues v{item.blunt, item.edge, item.point, item.water};
    // Water and milk are what they are, whatever a record says of them.
    if (item.kind == KIND_WATER || item.kind == 69) v = {0, 0, 0, 0};
    // Defaults apply only when all four values are zero; a single non-zero one keeps the record's
    // own set.
    if (v.carbohydrate == 0 && v.fat == 0 && v.protein == 0 && v.liquid == 0) {
        // One byte longer than the field, leaving room for a terminator when the name fills it.
        char name[sizeof item.name + 1];
        copy_field(name, sizeof name, item.name, sizeof item.name);
        const char* upper = upper_case_copy(name);
        int kind = item.kind;
        // The name overrides the item's kind here, and BERRIES is tried before WATER.
        if (holds(upper, "BERRIES")) kind = KIND_BERRIES;
        else if (holds(upper, "WATER")) kind = KIND_WATER;
        if (holds(upper, "MILK")) v = {5, 4, 3, 70};
        else kind_defaults(kind, v);
        if (v.carbohydrate == 0 && v.fat == 0 && v.protein == 0 && v.liquid == 0)
            v = class_defaults(food_class_of_name(upper));
    }
    item.blunt = uint8_t(v.carbohydrate);
    item.edge = uint8_t(v.fat);
    item.point = uint8_t(v.protein);
    item.water = uint8_t(v.liquid);

    // A negative weight counts as 0, so the amounts never go below zero.
    const double weight = std::max(0.0f, item.weight);
    out.carbohydrate = v.carbohydrate;
    out.fat = v.fat;
    out.protein = v.protein;
    out.liquid_percent = v.liquid;
    // Fat counts 9 kcal per gram, carbohydrate and protein 4. A pound is taken as 500 g, hence the
    // factor 5. Rye bread (41, 1, 7) gives 201 kcal per 100 g and 1005 per pound; at weight 0.5
    // the item has 503 kcal, rounded up, and 102 g of carbohydrate, rounded down.
    out.kcal_per_100g = 9 * v.fat + 4 * (v.carbohydrate + v.protein);
    out.kcal_per_pound = 5 * out.kcal_per_100g;
    out.kcal_per_item = int32_t(std::ceil(out.kcal_per_pound * weight));
    out.carbohydrate_amount = int32_t(v.carbohydrate * 5 * weight);
    out.fat_amount = int32_t(v.fat * 5 * weight);
    out.protein_amount = int32_t(v.protein * 5 * weight);
    out.liquid_amount = int32_t(v.liquid * 5 * weight);

    char name[sizeof item.name + 1];
    copy_field(name, sizeof name, item.name, sizeof item.name);
    char line[200];
    format_text(line, sizeof line,
                "ravinto(%s) : Hi,Ra,Pr: %d,%d,%d Neste: %d  kcal/100g: %d  kcal/lbs: %d  kcal/esine: %d", name,
                v.carbohydrate, v.fat, v.protein, v.liquid, out.kcal_per_100g, out.kcal_per_pound, out.kcal_per_item);
    debug_log("eat", line);
}

// A factor above 1 makes the food lighter and richer: with 2, weight 1.0 becomes 0.5, protein 21
// becomes 42 and water 70 becomes 35. Zero, negative and NaN factors return false with the record
// unchanged.
bool scale_food_object(ObjectRecord& r, float factor) {
    if (!(factor > 0.0f)) return false;
    r.weight /= factor;
    r.full_weight /= factor;
    r.blunt = scaled_byte(r.blunt, factor, 255);
    r.edge = scaled_byte(r.edge, factor, 255);
    r.point = scaled_byte(r.point, factor, 255);
    // What dries out of the food is water: its share falls as the weight does.
    r.water = uint8_t(std::lround(double(r.water) / factor));
    // Rises as the weight falls, so weight times unit price stays the same.
    r.unit_price *= factor;
    return true;
}

ObjectRecord make_meat_cut_object(const char* name, int creature_kind, float weight) {
    ObjectRecord r;
    obj_clear_record(r);
    r.item_class = ITEM_FOOD;
    r.kind = KIND_MEAT_CUT;
    char text[sizeof r.name];
    format_text(text, sizeof text, "%s cut", name ? name : "");
    copy_text(r.name, text);
    copy_text(r.skill, text);
    copy_text(r.tile, "org-meatcut");
    r.weight = r.full_weight = weight;
    r.spoilage_days = 3;
    // Must run before the CreScratch values are read for this creature.
    creature_template(creature_kind);
    r.blunt = CreScratch.meat_a;
    r.edge = CreScratch.meat_b;
    r.point = CreScratch.meat_c;
    // Priced by the sum of the nutrients: 0, 3 and 21 make 0.96 per pound, so a cut of weight 2
    // costs 1.92.
    r.unit_price = 0.04f * float(r.blunt + r.edge + r.point);
    r.price = r.unit_price * weight;
    return r;
}

void clear_mixed_dish() {
    std::memset(&mixed_dish, 0, sizeof mixed_dish);
    // Comes after the memset, which covers the record too and would wipe whatever this sets.
    obj_clear_record(mixed_dish.record);
}

// `weight` is that of one piece; `count` multiplies it in every sum. A zero or negative weight or
// count adds nothing.
void add_to_mixed_dish(const ObjectRecord& item, int count, float weight) {
    char name[sizeof item.name + 1];
    copy_field(name, sizeof name, item.name, sizeof item.name);
    debug_message_format("lisaa yhteisravinto: %s maara: %d paino: %.2f", name, count, double(weight));
    if (!(weight > 0.0f) || count <= 0) return;
    // A record without a unit price has one worked out from its full price and weight; with no
    // full weight either, it adds nothing to the price.
    const float per_pound = item.unit_price != 0.0f ? item.unit_price
                            : item.full_weight > 0.0f ? item.price / item.full_weight
                                                      : 0.0f;
    debug_message_format("lisattavan hinta: %.2f (%.2f/lbs)", double(per_pound * weight * count), double(per_pound));
    // ravinto writes into the record it is given and reads its weight, so it works on a copy
    // holding the weight used.
    ObjectRecord copy = item;
    copy.weight = weight;
    Nutrition n;
    ravinto(copy, n);
    // Counts calls, not pieces; the value 1 below marks the ingredient that gives the dish its
    // name, kind and class.
    mixed_dish.ingredients += 1;
    mixed_dish.price += per_pound * weight * float(count);
    mixed_dish.carbohydrate += n.carbohydrate_amount * count;
    mixed_dish.fat += n.fat_amount * count;
    mixed_dish.protein += n.protein_amount * count;
    mixed_dish.liquid += n.liquid_amount * count;
    mixed_dish.effects |= item.effect_raw;
    mixed_dish.weight += weight * float(count);
    ObjectRecord& dish = mixed_dish.record;
    if (mixed_dish.ingredients == 1) {
        std::memcpy(dish.name, item.name, sizeof dish.name);
        dish.kind = item.kind;
        dish.item_class = item.item_class;
    } else if (std::strncmp(dish.name, item.name, sizeof dish.name) != 0) {
        // Only the name changes here; the kind stays that of the first ingredient. A later
        // ingredient of another kind leaves the name alone too.
        if (item.kind == 436) copy_text(dish.name, "mixed");
        else if (item.kind == KIND_MUSHROOM) copy_text(dish.name, "mushrooms");
    }
    // The sums are amounts in the whole dish (value x 5 per pound): back to
    // grams per 100 g of its weight.
    const double per = 5.0 * mixed_dish.weight;
    // `per` is above zero because weightless additions returned earlier. Two pieces of 0.5 with
    // carbohydrate 41 add 102 each; 204 / 5 gives 40.8, stored as 40.
    auto per_100g = [per](int32_t amount) { return uint8_t(std::clamp(double(amount) / per, 0.0, 255.0)); };
    dish.blunt = per_100g(mixed_dish.carbohydrate);
    dish.edge = per_100g(mixed_dish.fat);
    dish.point = per_100g(mixed_dish.protein);
    dish.water = uint8_t(std::min(100.0, double(mixed_dish.liquid) / per));
    dish.effect_raw = mixed_dish.effects;
    dish.weight = mixed_dish.weight;
    debug_message_format("yhteisravintoesine %d,%d,%d neste: %d paino: %.2f", dish.blunt, dish.edge, dish.point,
                         dish.water, double(mixed_dish.weight));
}
