// The animals a village sells, at what price, the bought one handed over
// with a rope to lead it, and naming a pet.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "base/debug_log.h"
#include "base/platform.h"
#include "creatures/creature_files.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_names.h"
#include "creatures/creature_services.h"
#include "creatures/creature_traits.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/terrain_queries.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/conversation.h"
#include "society/society_services.h"
#include "society/talk_topics.h"
#include "ui/catalogue.h"
#include "ui/canvas.h"
#include "ui/message_line.h"
#include "ui/prompts.h"
#include "work/eating.h"
#include "work/food_values.h"
#include "creatures/creature_turn_index.h"

namespace {

// Lists the creatures on the current map that the village would part with, prices them by the
// worth of their meat, and later turns the chosen one into the player's led animal. The list lives
// in talk.sale and holds creature slots, not copies, so list_animals_for_sale has to run before
// the sale_ getters mean anything. hand_over_animal then takes talk.trade_subject as an index into
// that same list, so the list must not be rebuilt between the choice and the handover. Naming a
// pet is separate and works on any valid creature slot.
constexpr int SALE_KINDS[] = {609, 610, 615, 616, 617, KIND_DOG, 619, 621};
constexpr uint8_t BFDOM_DOMESTIC = 0x02;
constexpr uint8_t ACTIVITY_LED = 2;
constexpr uint8_t MARK_VILLAGE_ANIMAL = 0x01;
constexpr int KEPT_PER_KIND = 2;
constexpr int PET_NAME_LENGTH = 15;

bool sold_kind(int kind) {
    for (int k : SALE_KINDS)
        if (k == kind) return true;
    return false;
}

// An animal of the place that a village may sell: of a kind kept by
// people, or tame, or marked domestic; never a person or a spirit, never
// one tied up or already the player's.
bool for_sale(const CreatureRecord& c) {
    if (c.cre_class == CRE_CLASS_FREE || c.cre_class == CRE_CLASS_HUMAN || c.cre_class == CRE_CLASS_SPIRIT) return false;
    if (c.move_mode == MOVE_MODE_DEAD) return false;
    // One of the three signs is enough, but both thresholds must be zero for the second: flee 0
    // with avoid 5 does not count as tame.
    const bool kept_kind =
        sold_kind(c.kind) || (c.flee_threshold == 0 && c.avoid_threshold == 0) || (c.bfdom & BFDOM_DOMESTIC);
    return kept_kind && c.cre_status != CRE_STATUS_TIED && c.owner != OWNER_PLAYER;
}

// What a unit of weight of the kind's meat is worth.
float meat_price_of(int kind) {
    // Making the meat reads the kind's template into the working record.
    const CreatureRecord kept = CreScratch;
    const ObjectRecord meat = make_meat_cut_object("", kind, 1.0f);
    // Put back before returning, because list_animals_for_sale asks for prices in the middle of
    // its scan and callers must find the working record as they left it.
    CreScratch = kept;
    return meat.unit_price;
}

}  // namespace

// Rounds the meat value up before tripling it, so weight 20.5 at 1.5 gives 30.75, then 31, then
// 93, and a dog costs 279. A value of zero or less gives a price of 0.
float animal_sale_price(int kind, float weight, float meat_price) {
    const double value = std::ceil(double(weight) * double(meat_price));
    const double price = 3.0 * (value > 0 ? value : 0.0);
    return float(kind == KIND_DOG ? price * 3.0 : price);
}

// Empties the old list first, so an early return on the world map or away from a site leaves
// nothing for sale. Returns 1 when at least one animal was listed, otherwise 0.
int list_animals_for_sale() {
    talk.sale_count = 0;
    talk.sale_kept = 0;
    if (is_world_map() || !site_within_radius(plr_world_x(), plr_world_y(), 0)) return 0;
    std::map<int, int> seen;  // animals met of each kind
    for (int i = 0; i < MAP_OBJECT_COUNT && talk.sale_count < SALE_LIST_SIZE; ++i) {
        // The first unused entry ends the scan, here and in hand_over_animal, so the map's entries
        // must stay packed without gaps.
        if (Data[i].TYPE == MK_UNUSED) break;
        if (Data[i].TYPE != MK_CREATURE) continue;
        const int slot = map_object_creature(i);
        if (!cre_slot_valid(slot) || CreSlotRefs[slot] == 0) continue;
        const CreatureRecord& c = Cre[slot];
        if (!for_sale(c)) continue;
        // Counts every animal that passes for_sale, before the name and likeness tests, so the
        // third one met of a kind is the first that can be listed.
        const int met = ++seen[c.kind];
        // As large as the name in the list, so that a long name is cut at the same place and still
        // compares equal to its listed copy.
        char name[sizeof talk.sale[0].name];
        format_text(name, sizeof name, "%s%s", cre_size_word(c), creature_name(slot, NAME_LONG));
        int alike = 0;
        bool same_name = false;
        for (int k = 0; k < talk.sale_count; ++k) {
            const CreatureRecord& listed = Cre[talk.sale[k].slot];
            if (std::strcmp(talk.sale[k].name, name) == 0) same_name = true;
            // At most two animals of the same kind and sex_age get onto the list, even when their
            // names differ.
            if (listed.kind == c.kind && listed.sex_age == c.sex_age) ++alike;
        }
        if (same_name || alike >= 2) continue;
        // The first two of a kind the village keeps for itself.
        if (met <= KEPT_PER_KIND) {
            // Stays set even when further animals of the kind are listed after these two.
            talk.sale_kept = 1;
            continue;
        }
        SaleAnimal& entry = talk.sale[talk.sale_count++];
        entry.slot = slot;
        copy_text(entry.name, name);
        entry.price = animal_sale_price(c.kind, c.weight, meat_price_of(c.kind));
    }
    return talk.sale_count > 0 ? 1 : 0;
}

int sale_animal_count() { return talk.sale_count; }

// The text belongs to talk.sale and changes with the next listing. An index outside the list gives
// an empty string.
const char* sale_animal_name(int index) {
    return index >= 0 && index < talk.sale_count ? talk.sale[index].name : "";
}

float sale_animal_price(int index) { return index >= 0 && index < talk.sale_count ? talk.sale[index].price : 0.0f; }

bool animals_kept_for_themselves() { return talk.sale_kept != 0; }

// Passes over dogs, so a list of nothing but dogs gives CRE_NO_CREATURE although sale_animal_count
// is above zero.
int first_sale_animal() {
    for (int k = 0; k < talk.sale_count; ++k)
        if (cre_slot_valid(talk.sale[k].slot) && Cre[talk.sale[k].slot].kind != KIND_DOG) return talk.sale[k].slot;
    return CRE_NO_CREATURE;
}

// Checks the chosen entry before touching anything: a bad index or slot is logged and leaves the
// animal, its owner and the inventory as they were.
void hand_over_animal() {
    const int index = talk.trade_subject;
    if (index < 0 || index >= talk.sale_count || !cre_slot_valid(talk.sale[index].slot)) {
        char line[120];
        format_text(line, sizeof line, "bought animal %d names no listed animal", index);
        debug_log("!quests", line);
        return;
    }
    const int slot = talk.sale[index].slot;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        if (Data[i].TYPE == MK_UNUSED) break;
        if (Data[i].TYPE != MK_CREATURE || map_object_creature(i) != slot) continue;
        // Must come before the new coordinates are written, since it needs the old square as well
        // as the player's.
        turn_index_moved(i, Data[i].x, Data[i].y, player_x, player_y);
        Data[i].x = uint16_t(player_x);
        Data[i].y = uint16_t(player_y);
    }
    CreatureRecord& c = Cre[slot];
    c.activity = ACTIVITY_LED;
    c.owner = OWNER_PLAYER;
    c.hunts = 0;
    c.move_mode = 0;
    c.companion_marks &= uint8_t(~MARK_VILLAGE_ANIMAL);
    // Leaves the animal fully fed. The cap keeps a capacity above 32767 from overflowing the
    // 16-bit energy field.
    c.energy = int16_t(std::min(cre_stomach_capacity(slot), 32767));
    const int rope = obj_template_by_name("ROPE", 1);
    // The animal has already changed hands here, so a missing rope type costs the player only the
    // rope.
    if (rope == 0) {
        debug_log("!data", "no item type is called ROPE: the bought animal comes without a rope");
    } else {
        plr_give_item(rope, 1);
    }
    plr_recompute_carried_weight();
}

// A first character of 27 is the Escape key. That, an empty text or an invalid slot returns false
// and keeps the old name.
bool give_pet_name(int creature, const char* typed) {
    if (!cre_slot_valid(creature) || typed == nullptr || typed[0] == 0 || typed[0] == 27) return false;
    CreatureRecord& c = Cre[creature];
    copy_text(c.personal_name, sizeof c.personal_name, typed);  // 15 characters and the end
    c.name_known |= NAME_KNOWN | NAME_GIVEN_BY_PLAYER;
    return true;
}

void name_pet(int creature) {
    if (!cre_slot_valid(creature)) return;
    char question[200];
    format_text(question, sizeof question, "?What do you want to call %s?", creature_name(creature, 6));
    show_message(question);
    show_message("#Type a name: ");
    const char* typed = input_text_line(map_rgb(238, 232, 170), PET_NAME_LENGTH);
    if (!give_pet_name(creature, typed)) {
        show_message("!Canceled.");
        return;
    }
    msg_subject_creature = creature;
    show_message(message_by_key("SOUND_NORMAL"));
}
