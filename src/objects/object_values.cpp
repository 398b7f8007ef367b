/*
 * Works out what one object record is worth and makes the loot a dying creature leaves. A worth is
 * the price or the weight times the unit price, multiplied by the grade factor, cut for most
 * skins, with one container's price added last; the test for valuables compares that sum with a
 * threshold. The death drop cheapens a copy of the record and hands it to create_item_at_creature.
 */
#include "objects/object_values.h"

#include "base/files.h"
#include "creatures/creature_files.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/map_object_table.h"

namespace {

constexpr int32_t KIND_WHOLE_VALUE_SKIN_A = 412;
constexpr int32_t KIND_WHOLE_VALUE_SKIN_B = 413;
constexpr float VALUABLE_FROM = 12.0f;

// The record's own worth, its contents left out.
float own_value(const ObjectRecord& r) {
    float v = r.price;
    if (r.unit_price == 0.0f) {
        const bool worn_down = r.item_class == ITEM_WEAPON || r.item_class == ITEM_ARMOUR || r.item_class == ITEM_TOOL;
        // Worn gear loses value with its lost weight: price 40 at weight 5 of 10 gives 20.
        if (worn_down && r.full_weight > 0.0f && r.weight < r.full_weight) v = r.price * r.weight / r.full_weight;
    } else {
        v = r.weight * r.unit_price;
    }
    v *= obj_grade_factor(r);
    if (r.item_class == ITEM_SKIN && r.kind != KIND_WHOLE_VALUE_SKIN_A && r.kind != KIND_WHOLE_VALUE_SKIN_B) v *= 0.25f;
    return v;
}

}  // namespace

float obj_grade_factor(const ObjectRecord& r) {
    static const float factor[6] = {1.0f, 0.25f, 0.5f, 1.0f, 1.25f, 1.5f};
    const int grade = r.quality & OBJ_GRADE_MASK;
    // A masked grade above 5 takes the top factor instead of reading past the table.
    return grade <= 5 ? factor[grade] : 1.5f;
}

float obj_value(const ObjectRecord& record) {
    float v = own_value(record);
    // Filled goods bring the container they sit in: its price by its grade
    // (what that one holds in turn is not looked at).
    if (record.contents != 0 && obj_id_is_valid(record.contents)) {
        ObjectRecord inner;
        obj_record(record.contents, inner);
        v += inner.price * obj_grade_factor(inner);
    }
    return v;
}

int obj_is_valuable(const ObjectRecord& record) {
    if (record.item_class == ITEM_TOOL && record.subclass == SUBCLASS_LEASH && leash_creature(record) >= 0) return 0;
    switch (record.item_class) {
    case ITEM_WEAPON:
    case ITEM_ARMOUR:
    case ITEM_SKIN:
    case ITEM_VALUABLE:
    case ITEM_TOOL:
        return obj_value(record) >= VALUABLE_FROM ? 1 : 0;
    default:
        return 0;
    }
}

void cre_drop_item_on_death(int creature, int slot) {
    constexpr int WORN_SLOTS = int(sizeof Cre[0].worn / sizeof Cre[0].worn[0]);
    if (!cre_slot_valid(creature) || slot < 0 || slot >= CRE_DEATH_WORN_SLOT + WORN_SLOTS) return;
    const CreatureRecord& c = Cre[creature];
    const bool worn = slot >= CRE_DEATH_WORN_SLOT;
    // A slot from CRE_INV_SLOTS up to CRE_DEATH_WORN_SLOT yields object 0 and count 0, so the next
    // check ends the drop.
    const int object = worn ? c.worn[slot - CRE_DEATH_WORN_SLOT] : slot < CRE_INV_SLOTS ? c.inv_id[slot] : 0;
    const int count = worn ? 1 : slot < CRE_INV_SLOTS ? c.inv_count[slot] : 0;
    if (!obj_id_is_valid(object) || count == 0) return;
    set_target_to_creature(creature);
    const int r = random_below(80);
    // A draw of 30 gives 0.4: price 50 falls to 30 and weight 10 to 6, while full_weight stays.
    const float f = float(r + 10) / 100.0f;
    ObjectRecord copy;
    obj_record(object, copy);
    copy.price -= copy.price * f;
    copy.weight -= copy.weight * f;
    const int id = obj_store_record(copy);
    if (id == 0) return;
    // The whole stack falls, not a single one of it.
    create_item_at_creature(creature, id, count);
}
