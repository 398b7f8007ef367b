// The console's item inspector ('7'): every field of a carried item, line
// by line, as the object store keeps it.
#include "console/console_keys.h"

#include "base/platform.h"
#include "console/console_steps.h"
#include "game/player.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/object_names.h"
#include "objects/object_store.h"
#include "objects/object_values.h"
#include "ui/message_line.h"
#include "work/food_values.h"

namespace {

// A field of a record as text (the fields need not be terminated).
template <size_t M, size_t N>
void field_text(char (&out)[M], const char (&field)[N]) {
    // Both sizes come from the array types, so a caller cannot pass a wrong one. The callers make
    // their buffer one byte longer than the field, which leaves room for the terminator after a
    // field filled to its last byte.
    copy_field(out, M, field, N);
}

// The skill that works the item's main material.
const char* material_skill(uint32_t material) {
    struct MaterialSkill {
        uint32_t bits;
        const char* skill;
    };
    static const MaterialSkill table[] = {
        {MATERIAL_LEATHER | MATERIAL_FUR, "HIDEWORKING"},
        {MATERIAL_CLOTH | MATERIAL_WOOL | MATERIAL_YARN, "TEXTILECRAFT"},
        {MATERIAL_BARK, "TIMBERCRAFT"},
        {MATERIAL_WOOD | MATERIAL_BONE | MATERIAL_ANTLER, "CARPENTRY"},
    };
    // The rows are tried in order and one shared bit is enough, so a material of both leather and
    // wood gives "HIDEWORKING" and never reaches the carpentry row. A material that meets no row
    // falls through to NO_SKILL.
    for (const MaterialSkill& m : table)
        if (material & m.bits) return m.skill;
    return NO_SKILL;
}

// Eight '1'/'0' marks of a mask, the lowest bit first.
void mask_text(char (&out)[9], uint8_t mask) {
    // The text reads in the opposite order to written binary: mask 0x05 gives "10100000".
    for (int bit = 0; bit < 8; ++bit) out[bit] = (mask >> bit) & 1 ? '1' : '0';
    out[8] = 0;
}

void show_kind_line(ConsoleLine& line, const char* label, const ObjectRecord& r) {
    console_say(line, "%sTYPE: %d SYMBOL: %d ESINE: %d B,E,P: %d,%d,%d Neste: %d", label, r.item_class, r.symbol,
                int(r.kind), r.blunt, r.edge, r.point, r.water);
}

}  // namespace

void run_item_inspector(ConsoleLine& line) {
    const int slot = select_item("ITEMINFO", "", 0, 0, 0);
    // A negative slot is a selection that picked nothing. The range is tested before the slot is
    // used as an index, and an empty inventory slot ends the inspection too.
    if (slot < 0 || slot >= PLR_INV_SLOTS || !obj_id_is_valid(Plr.plr_inv_id[slot])) return;
    const int id = Plr.plr_inv_id[slot];
    obj_load_current(id);
    // current_object is shared by the whole object store, so a copy is taken at once; the lines
    // below then show one item whatever later calls load there.
    const ObjectRecord r = current_object;

    char name[sizeof r.name + 1], tile[sizeof r.tile + 1], skill[sizeof r.skill + 1];
    field_text(name, r.name);
    field_text(tile, r.tile);
    field_text(skill, r.skill);
    console_say(line, "=ocdescr: %s", name);
    console_say(line, "=ekuvaus: %s", obj_name_with_unit(id, 1, 0));
    console_say(line, "Materiaali: %d", int(r.material));
    // One byte holds two numbers of four bits, the low half printed first: 0x53 shows as 3/5.
    console_say(line, "A/D: %d/%d", r.ad_class & 0x0F, r.ad_class >> 4);
    console_say(line, "MAGIC:%d", r.MAGIC);
    // The nutrition is worked out on a separate copy, so the record the following lines print
    // stays as it was stored.
    ObjectRecord food = r;
    Nutrition nutrition{};
    ravinto(food, nutrition);
    console_say(line, "Ravinto: %d kcal per esine, %d kcal per lb", nutrition.kcal_per_item, nutrition.kcal_per_pound);
    // A symbol of 0 is shown as a space, because a zero byte would end the string and leave the
    // brackets empty.
    const char symbol[2] = {char(r.symbol ? r.symbol : ' '), 0};
    console_say(line, "TYPE: %d SYMBOL: %d (%s) ESINE: %d B,E,P: %d,%d,%d Neste: %d", r.item_class, r.symbol, symbol,
                int(r.kind), r.blunt, r.edge, r.point, r.water);
    console_say(line, "TILEGFX:%s", tile);
    console_say(line, "A/D:%d/%d", r.ad_class & 0x0F, r.ad_class >> 4);
    console_say(line, "un_id: %d", r.un_id);
    console_say(line, "ownerID: %d (ownflag: %d) x,y: %d,%d", int(r.ownerID), r.ownflag, r.x, r.y);
    console_say(line, "Price: %.2f PricePerLbs: %.6f WT: %.2f", double(r.price), double(r.unit_price), double(r.weight));
    console_say(line, "Long WT: %f", double(r.full_weight));
    console_say(line, "octype: %d", r.subclass);
    const double value = obj_value(r);
    console_say(line, "Esinehinta: %.2f (= %.2f rahaa)", value, value / 8.0);
    // The price per pound is turned into one per kilogram: a unit price of 4 gives 8.88, shown
    // beside 1.11 after the division by 8.
    const double per_kilogram = double(r.unit_price) * 2.22;
    console_say(line, "kg hinta: %.2f (= %.2f rahaa)", per_kilogram, per_kilogram / 8.0);
    console_say(line, "leashcheck: %d", leash_creature(r));
    if (r.item_class == ITEM_ARMOUR) {
        char masks[3][9];
        for (int i = 0; i < 3; ++i) mask_text(masks[i], r.coverage[i]);
        console_say(line, "prot: %s %s %s", masks[0], masks[1], masks[2]);
    }
    console_say(line, "Yrttivaikutus: %d", int(r.effect_raw));
    console_say(line, "SPECIAL: %d Sailio: %d", r.special_kind, int(r.contents));
    console_say(line, "SPECIAL_STATUS: %d", r.state_bits);
    console_say(line, "Laatu: %d Laatumuuttuja: %d", r.Laatu, r.Laatumuuttuja);
    // The quality byte carries the grade and the mark that the grade is known, so it is printed
    // three ways: the grade alone, the whole byte, and the mark as 0 or 1.
    console_say(line, "Laatu: %d (arvo %d) tiedossa: %d", r.quality & OBJ_GRADE_MASK, r.quality,
                r.quality & OBJ_GRADE_KNOWN ? 1 : 0);
    console_say(line, " Skill: %s Itemmatskill: %s", skill, material_skill(r.material));
    // For a container, contents is the object id of what it holds. An id that is not valid is left
    // alone here, though its number has already been printed above.
    if (r.item_class == ITEM_CONTAINER && obj_id_is_valid(r.contents)) {
        ObjectRecord held;
        obj_record(r.contents, held);
        char held_name[sizeof held.name + 1];
        field_text(held_name, held.name);
        console_say(line, "Sailio: %s (#%d) (ESINE %d)", held_name, int(r.contents), int(held.kind));
        show_kind_line(line, "Sailio ", held);
    }
}
