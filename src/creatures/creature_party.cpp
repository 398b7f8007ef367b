/*
 * Takes creatures into the player's party and handles the goods they carry. Joining sets the party
 * flag, starts service and pay afresh and then marks the creature's gear. The mark lives in the
 * object records, so marking can change the ids held in the creature's slots. The same slots are
 * read to work out the gear's worth and are emptied when the player unpacks. A scan of the map's
 * creature records finds the idle companions beside the player and gathers their names in a tally
 * shared through the text helpers.
 */
#include "creatures/creature_party.h"

#include <cstdlib>
#include <cstring>

#include "base/platform.h"
#include "base/text_ring.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_services.h"
#include "creatures/creature_table.h"
#include "creatures/creature_traits.h"
#include "creatures/creature_turn_index.h"
#include "game/screen_hooks.h"
#include "maps/map_layers.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "objects/object_values.h"
#include "society/game_course.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

namespace {

// A bit of inv_state: slots that carry it are left out of both marking and valuing.
constexpr uint8_t INV_NOT_OWN = 0x01;
constexpr uint8_t OWNFLAG_COMPANIONS_OWN = 0x04;
constexpr int32_t PARTY_HIRING = 0x400;
constexpr int32_t ESCORT_ASKED = 0x2;
// Goods worth exactly 8 are already marked; only those below it count as cheap.
constexpr float CHEAP_GEAR = 8.0f;
constexpr int UNPACK_MODE_ANIMAL = 1, UNPACK_MODE_COMPANION = 16385;

float value_of(int id) {
    if (!obj_id_is_valid(id)) return 0.0f;
    ObjectRecord r;
    return obj_value(obj_record(id, r));
}

// The object with the companion's mark set or cleared, stored back; the id
// it is kept under (the old one when the store is full).
int marked(int id, bool on) {
    // An id that isn't valid comes back unchanged, so callers can assign the result without
    // testing it.
    if (!obj_id_is_valid(id)) return id;
    ObjectRecord r;
    obj_record(id, r);
    const uint8_t before = r.ownflag;
    if (on) r.ownflag |= OWNFLAG_COMPANIONS_OWN;
    else r.ownflag &= uint8_t(~OWNFLAG_COMPANIONS_OWN);
    if (r.ownflag == before) return id;
    // The changed record may be kept under another id, so the caller must write the returned id
    // back where the old one stood.
    const int stored = obj_store_record(r);
    return stored != 0 ? stored : id;
}

// Taking 2 from a slot of 5 leaves 3; taking 5 or more clears id, count and state together. A slot
// whose count is 0 is emptied whatever count is asked.
void take_from_slot(CreatureRecord& c, int slot, int count) {
    if (count >= c.inv_count[slot] || c.inv_count[slot] == 0) {
        c.inv_id[slot] = 0;
        c.inv_count[slot] = 0;
        c.inv_state[slot] = 0;
    } else {
        c.inv_count[slot] = uint8_t(c.inv_count[slot] - count);
    }
}

// Shared by the two helping-companion functions below; each call overwrites the names of the one
// before.
char helping_names[TEXT_RING_BYTES];

}  // namespace

void cre_set_party_member(int creature) {
    if (!cre_slot_valid(creature)) return;
    Cre[creature].party_flags |= PARTY_MEMBER;
    turn_index_companion_set(creature);
}

void cre_make_escortee(int creature, int wage) {
    if (!cre_slot_valid(creature)) return;
    CreatureRecord& c = Cre[creature];
    c.party_flags &= ~PARTY_HIRING;
    c.escort_value &= ~ESCORT_ASKED;
    cre_set_party_member(creature);
    c.served = 1;
    // The wage is kept in one byte, so it has to stay within 0 to 255.
    c.service_days = uint8_t(wage);
    // This must come before the gear is marked at the end: cre_mark_companion_gear reads
    // LIFE_ESCORTEE to decide whether cheap goods are marked too.
    c.life_bits = (c.life_bits & ~LIFE_AWAITS_PAY) | LIFE_ESCORTEE;
    if (c.cre_class == CRE_CLASS_HUMAN) {
        c.energy = 5000;
    } else {
        // An animal's energy grows with its weight and is capped to fit 16 bits: weight 500 gives
        // 17500, while a predator of that weight would reach 35000 and gets 32767.
        double e = double(c.weight) * 35.0;
        if (cre_is_predator(creature)) e *= 2.0;
        c.energy = int16_t(e > 32767.0 ? 32767 : e);
    }
    c.cre_flags &= ~CRE_SETTLEMENT_REACHED;
    // The pay kept for an earlier service starts anew.
    c.pay_value = 0.0f;
    c.wage_shortfall = 0.0f;
    pop_task(creature, 0);
    cre_mark_companion_gear(creature, 1);
}

void cre_mark_companion_gear(int creature, int on) {
    if (!cre_slot_valid(creature)) return;
    CreatureRecord& c = Cre[creature];
    for (int s = 0; s < CRE_INV_SLOTS; ++s) {
        const int id = c.inv_id[s];
        if (id == 0 || (c.inv_state[s] & INV_NOT_OWN)) continue;
        bool mark = on != 0;
        if (mark && !(c.life_bits & LIFE_ESCORTEE) && value_of(id) < CHEAP_GEAR) mark = false;
        // Unmarked cheap gear keeps whatever mark it had only when it is
        // being marked; unmarking clears it everywhere.
        if (on && !mark) continue;
        c.inv_id[s] = marked(id, mark);
    }
    // Worn and wielded objects are marked whatever their worth; the cheap-goods test is for
    // carried slots only.
    for (int32_t& id : c.worn)
        if (id != 0) id = marked(id, on != 0);
    if (c.wielded != 0) c.wielded = marked(c.wielded, on != 0);
}

float cre_carried_value(int creature) {
    if (!cre_slot_valid(creature)) return 0.0f;
    const CreatureRecord& c = Cre[creature];
    float v = value_of(c.wielded);
    // A carried slot counts its worth times its number, so four things worth 2.5 add 10; wielded
    // and worn objects count once.
    for (int s = 0; s < CRE_INV_SLOTS; ++s)
        if (c.inv_id[s] != 0 && !(c.inv_state[s] & INV_NOT_OWN)) v += value_of(c.inv_id[s]) * float(c.inv_count[s]);
    for (int32_t id : c.worn) v += value_of(id);
    return v;
}

int list_idle_companions_beside(char* out, size_t cap) {
    if (out && cap) out[0] = 0;
    if (creature_catch_up) return 0;
    // The tally is shared, so names left from an earlier use must go before the scan adds its own.
    clear_name_tally();
    int n = 0;
    for (const MapObject& o : Data) {
        if (o.TYPE != MK_CREATURE) continue;
        // A creature's map record holds its slot number raised by CRE_REF_BASE.
        const int slot = o.DATA - CRE_REF_BASE;
        if (!cre_slot_valid(slot) || !cre_is_companion(slot)) continue;
        // Keeps the three by three squares around the player, the player's own square included.
        if (std::abs(int(o.x) - player_x) > 1 || std::abs(int(o.y) - player_y) > 1) continue;
        const CreatureRecord& c = Cre[slot];
        if (c.body_state != 0 || c.Puuha[0] != 0) continue;
        const int m = c.move_mode;
        if (m == 99 || m == 2 || m == 4 || m == MOVE_MODE_ASLEEP) continue;
        tally_name(creature_name(slot, 0));
        ++n;
    }
    // With no companion found, out stays the empty text set at the start; the number is returned
    // even when out is null.
    if (n > 0 && out && cap) copy_text(out, cap, tally_text());
    return n;
}

int unpack_from_creature(int creature) {
    if (!cre_slot_valid(creature)) return -1;
    const char* question;
    const char* verb;
    int mode;
    // The player's own animals are tested first, so a creature that is both an own animal and a
    // companion is unpacked as an animal.
    if (cre_is_own_animal(creature)) {
        question = "What do you want to unpack?";
        verb = "unpack";
        mode = UNPACK_MODE_ANIMAL;
    } else if (cre_is_companion(creature)) {
        question = "What do you want to pick?";
        verb = "pick";
        mode = UNPACK_MODE_COMPANION;
    } else {
        return -1;
    }
    msg_npc = creature;
    show_message(message_by_key("UNPACK_SELECTED"));
    CreatureRecord& c = Cre[creature];
    bool carries = false;
    for (int s = 0; s < CRE_INV_SLOTS && !carries; ++s) carries = c.inv_id[s] != 0;
    if (!carries) {
        show_message(message_by_key("CARRY_NOTHING"));
        return 0;
    }
    int slots[CRE_INV_SLOTS], counts[CRE_INV_SLOTS];
    const int chosen = select_creature_items(creature, question, verb, mode, slots, counts, CRE_INV_SLOTS);
    if (chosen < 0) {
        show_message("!Canceled.");
        return 0;
    }
    // The first item the player can't carry asks what to do with all such.
    int troubled = -1;  // -1 not asked, 0 they stay, 1 onto the ground
    for (int i = 0; i < chosen && i < CRE_INV_SLOTS; ++i) {
        const int s = slots[i];
        // Bad slot numbers and slots already emptied are passed over, so a slot listed twice does
        // no harm once it is empty.
        if (s < 0 || s >= CRE_INV_SLOTS || c.inv_id[s] == 0) continue;
        const int id = c.inv_id[s];
        // A chosen count of zero or less means the whole slot, and a larger one is cut to what is
        // there: asking 7 of 5 takes 5.
        int count = counts[i] > 0 ? counts[i] : c.inv_count[s];
        if (count > c.inv_count[s] && c.inv_count[s] > 0) count = c.inv_count[s];
        msg_item = id;
        msg_num = count;
        if (can_take_item(-1, count, id)) {
            plr_insert_into_inventory(id, count, 1, -1);
            show_message(message_by_key("PICK_UP"));
            take_from_slot(c, s, count);
            report_game_course_event(COURSE_EVENT_PICKING);
            continue;
        }
        // Asked once at most; the answer then holds for the remaining items that can't be taken.
        if (troubled < 0) troubled = ask_yes_no("Unpack troubled items onto ground?") ? 1 : 0;
        if (troubled == 0) continue;
        if (put_object_on_map(MK_ITEM, player_x, player_y, id, count) < 0) continue;  // kept when no room
        take_from_slot(c, s, count);
        msg_npc = creature;
        show_message(message_by_key("DROP_ITEM"));
    }
    if (screen_hooks.refresh_status_panel) screen_hooks.refresh_status_panel();
    return 1;
}

// Only -1 becomes 0, so a canceled choice or an empty pack still counts as dealt with and the
// square isn't picked from as well.
int unpack_or_pick_from_creature(int, int creature) {
    return unpack_from_creature(creature) < 0 ? 0 : 1;
}

int count_helping_companions() { return list_idle_companions_beside(helping_names, sizeof helping_names); }

// The text points into the shared buffer and lasts until the next call of either function; with
// nobody idle nearby a general phrase stands in.
const char* companion_names_text() {
    list_idle_companions_beside(helping_names, sizeof helping_names);
    return helping_names[0] ? helping_names : "your companions";
}
