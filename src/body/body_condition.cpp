// The body's condition: load, weights, penalties, speeds, limbs, rising,
// physical requirements and their wordings.
#include "body/body_condition.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/debug_log.h"
#include "base/platform.h"
#include "base/text_ring.h"
#include "body/skills.h"
#include "body/wounds.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "creatures/creature_services.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/turn_state.h"
#include "objects/object_store.h"
#include "objects/ownership.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"

// These lists and the loads are state shared between calls. Weighing the player refills all three
// lists and stores the load and its allowance in Plr; the carry penalty, the penalty sum and the
// wordings then read those stored values, so the player must be weighed again after the goods
// change. Wounds take another path: they become a per-limb impairment, then a locomotion
// disability, which decides rising and physical requirements. Each list is packed from the front,
// 0 marking its free tail, and a full one takes no further ids.
int32_t carried_unpaid_items[FLAGGED_ITEM_SLOTS];
int32_t carried_taken_items[FLAGGED_ITEM_SLOTS];
int32_t party_flagged_items[FLAGGED_ITEM_SLOTS];
// Second result of check_physical_requirements: 1 when the action is allowed but awkward. The next
// check clears it, so a caller must read it right after its own.
uint8_t physreq_slow = 0;

namespace {

constexpr int WORN_SLOTS = 7;
constexpr int CARRIED_SLOTS = 20;
// Damage from which a single wound puts its whole limb at full impairment, provided the wounded
// part belongs to the limb group asked about.
constexpr int DISABLING_DAMAGE = 16;
constexpr int FLYING_HIGH = 100;

// Callers must test for null; most then answer 0, while two_legged answers true.
const CreatureRecord* record_of(int creature) {
    return cre_slot_valid(creature) ? &Cre[creature] : nullptr;
}

// Endurance as the divisor of the load rules: never below 1.
int endurance_divisor(int end) { return end > 0 ? end : 1; }

// The scan ends at the first 0, so a list must be zeroed before collecting and may have no gaps.
// With 5, 9, 0 in the list, adding 9 changes nothing and adding 7 fills the third place.
void add_distinct(int32_t* list, int32_t id) {
    for (int i = 0; i < FLAGGED_ITEM_SLOTS; ++i) {
        if (list[i] == id) return;
        if (list[i] == 0) {
            list[i] = id;
            return;
        }
    }
}

// An item with both flags goes into both lists. The party passes one list twice, and add_distinct
// then keeps such an item from appearing there double. The village is noted for every valid
// object, flagged or not.
void note_flagged(int32_t* unpaid, int32_t* taken, int object_id) {
    if (!obj_id_is_valid(object_id)) return;
    ObjectRecord r;
    obj_record(object_id, r);
    if (r.ownflag & OWN_UNPAID) add_distinct(unpaid, object_id);
    if (r.ownflag & OWN_TAKEN) add_distinct(taken, object_id);
    note_held_goods_village(r);
}

// The flagged items the player's companions and animals on the map carry.
void collect_party_flagged_items() {
    // Without this, ids from the last collection would stay and block the free places.
    std::memset(party_flagged_items, 0, sizeof party_flagged_items);
    for (int slot = 0; slot < CRE_SLOTS; ++slot) {
        if (CreSlotRefs[slot] == 0 || Cre[slot].cre_class == 0) continue;
        if (!cre_is_companion(slot) && !cre_is_own_animal(slot)) continue;
        const CreatureRecord& c = Cre[slot];
        for (int i = 0; i < CARRIED_SLOTS; ++i)
            if (c.inv_count[i] > 0) note_flagged(party_flagged_items, party_flagged_items, c.inv_id[i]);
        // Worn slots have no count to test; the id check in note_flagged skips the empty ones.
        for (int i = 0; i < WORN_SLOTS; ++i) note_flagged(party_flagged_items, party_flagged_items, c.worn[i]);
    }
}

// Keeps the full weight and the free part of the clothing apart: the load counts everything, the
// allowance is what cre_carry_penalty takes off again. The flagged lists are refilled on the way,
// the party's too.
float compute_player_load() {
    std::memset(carried_unpaid_items, 0, sizeof carried_unpaid_items);
    std::memset(carried_taken_items, 0, sizeof carried_taken_items);
    double load = 0.0, worn = 0.0, allowance = 0.0;
    const double free_worn = Plr.body_weight / 10.0;
    for (int slot = 0; slot < PLR_INV_SLOTS; ++slot) {
        const int count = Plr.plr_inv_count[slot];
        const int id = Plr.plr_inv_id[slot];
        if (count <= 0 || !obj_id_is_valid(id)) continue;
        ObjectRecord r;
        obj_record(id, r);
        // The container's own weight is kept in tenths: a weight of 12 with container_weight10 at
        // 25 makes 14.5.
        const double each = double(r.weight) + r.container_weight10 / 10.0;
        load += each * count;
        // Worn clothing weighs nothing up to a tenth of the body weight.
        if (r.state_bits & OBJ_WORN) {
            // A stack adds its weight times its count to the load, but only a single piece to what
            // is worn.
            worn += each;
            // The running sum is tested with this piece already in it, so the piece that reaches
            // the limit is not excused, nor are those after it. A body of 160 has 16 free: pieces
            // of 6, 7 and 5 bring the sum to 6, 13 and 18, and the allowance stays at 13. The
            // order of the inventory therefore matters.
            if (free_worn > worn) allowance += each;
        }
        if (r.ownflag & OWN_UNPAID) add_distinct(carried_unpaid_items, id);
        if (r.ownflag & OWN_TAKEN) add_distinct(carried_taken_items, id);
    }
    collect_party_flagged_items();
    Plr.carried_load = float(load);
    Plr.carry_allowance = float(allowance);
    return Plr.carried_load;
}

// Unlike the player's, a creature's free clothing is left out of the load itself, so no allowance
// is stored. The exact load is returned, while the record keeps a rounded byte that
// cre_total_weight_lb reads.
float compute_creature_load(CreatureRecord& c) {
    // The records are read where they stand (every step of the crowd weighs
    // its loads); an item type leaves type_scratch as a copy would.
    int last_type = 0;
    // What one carried item weighs: a container's weight field holds what is
    // in it, its own weight comes on top.
    auto weight_of = [&last_type](int id) {
        // An id without a record weighs nothing.
        const ObjectRecord* r = obj_record_at(id);
        if (r == nullptr) return 0.0;
        if (obj_id_is_type(id)) last_type = id;
        return double(r->weight) + r->container_weight10 / 10.0;
    };
    // Most of a crowd carries and wears nothing: the empty lists are passed
    // over at a glance.
    double load = 0.0;
    if (!bytes_all_zero(c.inv_count, sizeof c.inv_count))
        for (int i = 0; i < CARRIED_SLOTS; ++i)
            if (c.inv_count[i] > 0) load += c.inv_count[i] * weight_of(c.inv_id[i]);
    // Worn things are free up to a fifth of the body weight.
    const double free_worn = (int(c.weight * 1000.0f) / 453) / 5.0;
    double worn = 0.0;
    if (!bytes_all_zero(c.worn, sizeof c.worn)) {
        for (int i = 0; i < WORN_SLOTS; ++i) {
            if (!obj_id_is_valid(c.worn[i])) continue;
            const double w = weight_of(c.worn[i]);
            worn += w;
            // The piece that reaches the free share counts in full, those before it not at all.
            // With 30.8 free, pieces of 20, 8 and 6 bring the sum to 20, 28 and 34, so only the 6
            // is added.
            if (worn >= free_worn) load += w;
        }
    }
    // Done once after both loops, for the last item type weighed; when none of the ids was a type,
    // the scratch is left alone.
    if (last_type != 0) obj_type_to_scratch(last_type);
    const double rounded = std::ceil(load);
    // The field is one byte: 12.2 is stored as 13, and a load of 300 as 255, where a plain cast
    // would wrap round.
    c.load = uint8_t(std::clamp(rounded, 0.0, 255.0));
    return float(load);
}

// Rounds a / b up for b > 0 in whole numbers.
int ceil_div(long long a, long long b) { return int(a >= 0 ? (a + b - 1) / b : a / b); }

// Wound weights of the limb groups, by body part (0 not part of it).
int limb_weight(int group, int part) {
    // Forearm and hand belong to two groups with different weights: a hand wound of damage 4 adds
    // 8 to the arms but 12 to the hands. A part that yields 0 is ignored for the group, however
    // deep the wound.
    switch (group) {
    case LIMB_LEGS:
        switch (part) {
        case PART_HIP: return 2;
        case PART_THIGH: return 1;
        case PART_KNEE: return 3;
        case PART_CALF: return 1;
        case PART_FOOT: return 2;
        default: return 0;
        }
    case LIMB_ARMS:
        switch (part) {
        case PART_SHOULDER: return 2;
        case PART_UPPER_ARM: return 1;
        case PART_ELBOW: return 3;
        case PART_FOREARM: return 1;
        case PART_HAND: return 2;
        default: return 0;
        }
    case LIMB_HANDS:
        switch (part) {
        case PART_FOREARM: return 2;
        case PART_HAND: return 3;
        default: return 0;
        }
    default: return 0;
    }
}

// A wound without a side counts as a left one, so that it burdens one limb and not both.
bool on_side(int wound_side, int side) {
    if (side == LIMB_RIGHT) return wound_side == SIDE_RIGHT;
    return wound_side == SIDE_LEFT || wound_side == 0;
}

// The raw value, which may be 0; whoever divides by it has to deal with that first, as
// cre_limb_impairment does.
int endurance_of(int creature) {
    if (creature == -1) return Plr.end;
    const CreatureRecord* c = record_of(creature);
    return c ? c->attr_end : 0;
}

int body_state_of(int creature) {
    if (creature == -1) return Plr.body_state;
    const CreatureRecord* c = record_of(creature);
    return c ? c->body_state : 0;
}

// Decides whether the arms count in moving on the ground: for humans and birds they don't, for
// other classes they are forelegs.
bool two_legged(int creature) {
    if (creature == -1) return true;
    const CreatureRecord* c = record_of(creature);
    return c == nullptr || c->cre_class == CRE_CLASS_HUMAN || c->cre_class == CRE_CLASS_BIRD;
}

// A creature's speed bytes are filled from its species speed the first time
// they are asked for.
void fill_speed_bytes(CreatureRecord& c) {
    // A walk speed of 0 means not filled yet. Since at least 1 is stored below, a later change of
    // the species speed has no effect until this byte is set back to 0.
    if (c.walk_speed != 0) return;
    // Whole-number division with a floor: a species speed of 130 gives 6 and 26, one of 10 gives 1
    // and 5.
    c.walk_speed = uint8_t(std::max(1, c.species_speed / 20));
    c.max_speed = uint8_t(std::max(5, c.species_speed / 5));
}

// One candidate cause for plr_penalty_wording: its size, by which the causes are ranked, and the
// words that follow "due to".
struct Penalty {
    int value;
    const char* word;
};

}  // namespace

// ------------------------------------------------------------ load and weight

float cre_compute_load(int creature) {
    // Weighing has side effects: for the player it refreshes the stored load, allowance and
    // flagged lists, for a creature its load byte.
    if (creature == -1) return compute_player_load();
    if (!cre_slot_valid(creature)) return 0.0f;
    return compute_creature_load(Cre[creature]);
}

// A creature's weight is turned into whole pounds, rounded down: 70.0 becomes 70000 / 453 = 154.
// The player's is stored ready for use.
int cre_body_weight_lb(int creature) {
    if (creature == -1) return Plr.body_weight;
    const CreatureRecord* c = record_of(creature);
    return c ? int(c->weight * 1000.0f) / 453 : 0;
}

int cre_total_weight_lb(int creature) {
    if (creature == -1) {
        int pounds = Plr.body_weight + int(Plr.carried_load);
        // Halved after the load is added: 150 and a load of 25.9 make 175, then 87. Body state 1
        // is the one cre_try_rise gets up from.
        if (Plr.travel_mode == 7 || Plr.body_state == 1) pounds /= 2;
        return pounds;
    }
    const CreatureRecord* c = record_of(creature);
    return c ? cre_body_weight_lb(creature) + c->load : 0;
}

// Runs from 0 to 100. The player's figure rests on the load last stored in Plr, whereas a creature
// is weighed anew on each call, which also rewrites its load byte.
int cre_carry_penalty(int creature) {
    double load = 0.0, allowance = 0.0;
    int end = 0;
    if (creature == -1) {
        load = Plr.carried_load;
        allowance = Plr.carry_allowance;
        end = endurance_divisor(Plr.end);
    } else {
        if (!cre_slot_valid(creature)) return 0;
        load = cre_compute_load(creature);
        // Guards the division below; the player gets a divisor of at least 1 instead.
        if (Cre[creature].attr_end == 0) return 50;
        end = Cre[creature].attr_end;
    }
    // Compared with the whole load, before any allowance: a body of 150 is at the full penalty
    // from just above 225, whatever its endurance.
    if (load > std::ceil(1.5 * cre_body_weight_lb(creature))) return 100;
    const double over = std::max(0.0, load - allowance);
    // Two points for each pound over the allowance, shared out by endurance and rounded up. A load
    // of 40 with 13 allowed leaves 27 over; at endurance 12 that is 54 / 12 = 4.5, so 5.
    return std::min(100, int(std::ceil(over * 2.0 / end)));
}

// Rounded up, so that the slightest fatigue, say 0.2, already counts as 1.
int cre_fatigue_rounded(int creature) {
    if (creature == -1) return int(std::ceil(Plr.fatigue));
    const CreatureRecord* c = record_of(creature);
    return c ? int(std::ceil(c->fatigue)) : 0;
}

// The kinds run 1 wounds, 2 fatigue, 3 starvation, 4 load; they are not the PENALTY_BIT values
// that plr_penalty_wording takes. Starvation is known for the player only. Asking for a creature's
// load penalty weighs it again.
int cre_penalty(int creature, int kind) {
    if (creature != -1 && !cre_slot_valid(creature)) return 0;
    switch (kind) {
    case 1: return creature == -1 ? Plr.wound_total : Cre[creature].injury;
    case 2: return cre_fatigue_rounded(creature);
    case 3: return creature == -1 ? Plr.starvation : 0;
    case 4: return cre_carry_penalty(creature);
    default: return 0;
    }
}

// The sum is not capped and can pass 100, as the load alone may reach that.
int cre_penalty_sum(int creature) {
    int sum = 0;
    for (int kind = 1; kind <= 4; ++kind) sum += cre_penalty(creature, kind);
    return sum;
}

// Wounds and fatigue are added before the division, so their remainders count together: 23 and 18
// make 41 and level 4, not 2 + 1.
int cre_shock_level(int creature) { return (cre_penalty(creature, 1) + cre_fatigue_rounded(creature)) / 10; }

// ------------------------------------------------------------ speeds and states

int cre_walk_speed(int creature) {
    if (creature == -1) return Plr.spd * 5;
    if (!cre_slot_valid(creature)) return 0;
    CreatureRecord& c = Cre[creature];
    fill_speed_bytes(c);
    const bool young_animal = (c.sex_age & SEX_YOUNG) && c.cre_class != CRE_CLASS_HUMAN;
    // Young animals go at four fifths of the pace: a walk speed of 6 gives 48 instead of 60. Young
    // humans keep the full pace.
    return c.walk_speed * (young_animal ? 8 : 10);
}

int cre_run_speed(int creature) {
    if (creature == -1) return 2 * cre_walk_speed(-1);
    if (!cre_slot_valid(creature)) return 0;
    CreatureRecord& c = Cre[creature];
    fill_speed_bytes(c);
    // The bytes are filled only while the walk speed is 0, so a record that already had one may
    // still lack a top speed; twice the walk then serves.
    if (c.max_speed == 0) return 2 * cre_walk_speed(creature);
    const bool young_animal = (c.sex_age & SEX_YOUNG) && c.cre_class != CRE_CLASS_HUMAN;
    return c.max_speed * (young_animal ? 8 : 10);
}

int cre_is_running(int creature) {
    if (creature == -1) return Plr.running ? 1 : 0;
    const CreatureRecord* c = record_of(creature);
    // Move modes 2, 4 and 99 count as running, any other as not.
    return c && (c->move_mode == 2 || c->move_mode == 4 || c->move_mode == 99) ? 1 : 0;
}

int cre_is_stunned(int creature) {
    const int state = body_state_of(creature);
    return state == 3 || state == 4 ? 1 : 0;
}

// Adds sleep to the stunned states, for creatures only; a sleeping player is not reported here.
int cre_is_helpless(int creature) {
    if (cre_is_stunned(creature)) return 1;
    const CreatureRecord* c = record_of(creature);
    return creature != -1 && c && c->move_mode == MOVE_MODE_ASLEEP ? 1 : 0;
}

// ------------------------------------------------------------ limbs

namespace {

// Most creatures carry no wound, and their limbs are asked after at every
// step they take (the player's too: each creature's step weighs the
// player's pace).
bool unwounded(int creature) {
    if (creature == -1) {
        // With no wound kind set, the damage need not be looked at. Otherwise a slot counts as a
        // wound only when both its kind and its damage are set.
        if (bytes_all_zero(Plr.wounds[PW_KIND], sizeof Plr.wounds[PW_KIND])) return true;
        for (int slot = 0; slot < WOUND_SLOTS; ++slot)
            if (Plr.wounds[PW_KIND][slot] != 0 && Plr.wounds[PW_DAMAGE][slot] != 0) return false;
        return true;
    }
    // The slot is not checked here, so callers must have done so before asking.
    const auto& w = Cre[creature].wounds;
    if (bytes_all_zero(w[CW_KIND], sizeof w[CW_KIND])) return true;
    for (int slot = 0; slot < WOUND_SLOTS; ++slot)
        if (w[CW_KIND][slot] != 0 && w[CW_DAMAGE][slot] != 0) return false;
    return true;
}

}  // namespace

// From 0, whole, to 1, lost, for one side of a limb group. Each wound adds its damage times the
// weight of its part, measured against four times the endurance. At endurance 10 the capacity is
// 40: a knee wound of 8 adds 24 and a foot wound of 4 adds 8, which gives 32 / 40 = 0.8.
float cre_limb_impairment(int creature, int group, int side) {
    if (creature != -1 && !cre_slot_valid(creature)) return 0.0f;
    if (unwounded(creature)) return 0.0f;
    const int end = endurance_of(creature);
    // Without endurance there is no capacity to divide by, and the limb is reported whole.
    if (end <= 0) return 0.0f;
    const int capacity = 4 * end;
    int sum = 0;
    // Once the capacity is reached the limb is lost, and further wounds can't change the answer.
    for (int slot = 0; slot < WOUND_SLOTS && sum < capacity; ++slot) {
        const WoundView w = wound_view(creature, slot);
        if (w.kind == 0 || w.damage == 0 || !on_side(w.side, side)) continue;
        const int weight = limb_weight(group, w.part);
        // Has to come before the depth test below, or a deep wound elsewhere on the body would
        // take out this limb.
        if (weight == 0) continue;
        // A wound this deep takes the limb out whatever else there is.
        if (w.damage >= DISABLING_DAMAGE) sum = capacity;
        else sum += w.damage * weight;
    }
    if (sum == 0) return 0.0f;
    return std::min(1.0f, float(sum) / float(capacity));
}

// From 0 to 1, where exactly 1 is kept for a body with at least one of the limbs it moves on
// wholly lost. cre_try_rise and the requirement check depend on that: anything below 1 can still
// get up.
float cre_locomotion_disability(int creature) {
    if (creature != -1 && !cre_slot_valid(creature)) return 0.0f;
    float result = 0.0f;
    int disabled = 0;
    // An unwounded body (most of a crowd, at every step) has every limb
    // whole: its wounds are looked over once, not once a limb.
    const bool whole = unwounded(creature);
    const float right_leg = whole ? 0.0f : cre_limb_impairment(creature, LIMB_LEGS, LIMB_RIGHT);
    const float left_leg = whole ? 0.0f : cre_limb_impairment(creature, LIMB_LEGS, LIMB_LEFT);
    // Aloft the wings carry it, whatever its legs are (a bird on the ground
    // walks on two).
    const bool aloft = creature != -1 && Cre[creature].air_state == FLYING_HIGH;
    if (whole) {
        // result stays 0
    } else if (two_legged(creature) && !aloft) {
        disabled = (right_leg >= 1.0f) + (left_leg >= 1.0f);
        // One lost leg is enough to stop a two-legged walker. Otherwise the legs are averaged: 0.6
        // and 0.2 give 0.4.
        result = disabled > 0 ? 1.0f : (right_leg + left_leg) * 0.5f;
    } else {
        const float right_arm = cre_limb_impairment(creature, LIMB_ARMS, LIMB_RIGHT);
        const float left_arm = cre_limb_impairment(creature, LIMB_ARMS, LIMB_LEFT);
        if (aloft) {
            disabled = (right_arm >= 1.0f) + (left_arm >= 1.0f);
            // A wing half impaired already brings the result to 1, but it isn't counted as lost,
            // so the last step lowers this to 0.95.
            if (left_arm >= 0.5f || right_arm >= 0.5f) result = 1.0f;
            else result = std::min(1.0f, right_arm + left_arm);
        } else {
            disabled = (right_arm >= 1.0f) + (right_leg >= 1.0f) + (left_arm >= 1.0f) + (left_leg >= 1.0f);
            // The four limbs share the burden: 0.3 and 0.2 on two of them give 0.325. One lost
            // limb gives at least 0.65, two give 1. Four limbs at 0.5 reach 1.3 with none lost,
            // which ends as 0.95.
            const float f = (right_arm + right_leg + left_arm + left_leg) * 0.65f;
            if (disabled >= 2) result = 1.0f;
            else if (disabled == 1) result = std::max(0.65f, f);
            else result = f;
        }
    }
    // Without a limb wholly lost the body still drags itself on.
    if (result >= 1.0f) result = disabled > 0 ? 1.0f : 0.95f;
    if (creature == -1 && debug_messages_on) {
        char line[64];
        format_text(line, sizeof line, "INVASUHDE_liikuntaelimet: %.2f", double(result));
        debug_message(line);
    }
    return result;
}

// The bands are tried from the worst down. As 0.95 is the most a body without a lost limb can
// have, DISABLED shows up only when one is lost. Below 0.15 the text is empty.
const char* leg_injury_word(int creature) {
    const float d = cre_locomotion_disability(creature);
    const char* key = d >= 1.0f    ? "LEG_INJURY:DISABLED"
                      : d >= 0.65f ? "LEG_INJURY:HIGH"
                      : d >= 0.35f ? "LEG_INJURY:MED"
                      : d >= 0.15f ? "LEG_INJURY:LOW"
                                   : nullptr;
    return ring_copy(key ? message_by_key(key) : "");
}

// 1 only when the body got up in this call; 0 also covers a body that wasn't lying and an invalid
// slot. No turn cost is applied here.
int cre_try_rise(int creature) {
    if (creature != -1 && !cre_slot_valid(creature)) return 0;
    if (body_state_of(creature) != 1) return 0;
    if (cre_locomotion_disability(creature) < 1.0f) {
        msg_npc = creature;
        const char* seen = ring_copy(message_by_key("RISE"));
        cre_action_message(creature, seen, heard_message_text);
        if (creature == -1) {
            Plr.body_state = 0;
            screen_hooks.refresh_status_panel();
        } else {
            Cre[creature].body_state = 0;
            view_rebuild_request = 1;
        }
        return 1;
    }
    // Only the player is told why it failed; a creature stays down without a word.
    if (creature == -1) show_message(message_by_key("UNUSABLE_LEGS"));
    return 0;
}

// ------------------------------------------------------------ physical requirements

int parse_physical_requirements(const char* text) {
    if (text == nullptr) return 0;
    int flags = 0;
    char token[64];
    size_t n = 0;
    for (const char* p = text;; ++p) {
        // The closing zero counts as a separator too, so the last word is handled before the loop
        // ends.
        const bool end = *p == 0 || *p == ' ' || *p == ',';
        if (!end) {
            // A longer word is cut to 63 characters, leaving room for the closing zero.
            if (n + 1 < sizeof token) token[n++] = *p;
            continue;
        }
        token[n] = 0;
        // A comma followed by a space leaves an empty word between them, which is passed over.
        if (n > 0) {
            if (std::strstr(token, "stance")) flags |= PHYSREQ_STANCE;
            if (std::strcmp(token, "arm") == 0) flags |= PHYSREQ_ONE_ARM;
            if (std::strcmp(token, "arms") == 0) flags |= PHYSREQ_BOTH_ARMS;
            if (std::strcmp(token, "hand") == 0) flags |= PHYSREQ_ONE_HAND;
            if (std::strcmp(token, "hands") == 0) flags |= PHYSREQ_BOTH_HANDS;
            if (std::strstr(token, "one-")) flags |= PHYSREQ_EITHER_SIDE;
        }
        n = 0;
        if (*p == 0) break;
    }
    return flags;
}

// 1 when the action is impossible, 0 when it may go on, perhaps slowly (physreq_slow). An invalid
// slot is not held back. Messages go to the player only; creatures get the same verdict in
// silence.
int check_physical_requirements(int creature, int flags, int difficulty, const char* action_words) {
    physreq_slow = 0;
    if (creature != -1 && !cre_slot_valid(creature)) return 0;
    const bool player = creature == -1;
    const char* action = action_words && action_words[0] ? action_words : "do that";
    char line[MESSAGE_BYTES];

    // Lying down forbids the action at once, before any limb is looked at, unless the flags say it
    // merely slows it.
    if ((flags & PHYSREQ_STANCE) && body_state_of(creature) == 1) {
        if (!(flags & PHYSREQ_STANCE_SLOWS)) {
            if (player) show_message(fill_message_format(line, sizeof line, message_by_key("PHYSREQ_STANCE"), {action}));
            return 1;
        }
        if (player) show_message("_You should be standing to perform this properly.");
        physreq_slow = 1;
    }

    const char* need = "better condition";
    const char* alternative_limb = nullptr;
    // With no arm or hand demanded, the ability to move decides. A limb demand below replaces this
    // figure.
    float impairment = cre_locomotion_disability(creature);
    float alternative = 1.0f;
    bool arms = false, hands = false;
    // For both limbs the worse one decides, for one limb the better. With the either-side flag the
    // better limb is remembered as a fallback: right arm 1.0 and left arm 0.3 fail the demand for
    // both, but leave "left arm" at 0.3 to carry on slowly.
    auto pair = [&](int group, bool both, const char* both_words, const char* other_words, const char* right,
                    const char* left, const char* one_words) {
        const float r = cre_limb_impairment(creature, group, LIMB_RIGHT);
        const float l = cre_limb_impairment(creature, group, LIMB_LEFT);
        if (both) {
            impairment = std::max(r, l);
            need = both_words;
            if (flags & PHYSREQ_EITHER_SIDE) {
                alternative = std::min(r, l);
                alternative_limb = r <= l ? right : left;
                need = other_words;
            }
        } else {
            impairment = std::min(r, l);
            need = one_words;
        }
    };
    if (flags & PHYSREQ_BOTH_ARMS) {
        pair(LIMB_ARMS, true, "both arms", "other arm", "right arm", "left arm", nullptr);
        arms = true;
    }
    if (flags & PHYSREQ_ONE_ARM) {
        pair(LIMB_ARMS, false, nullptr, nullptr, nullptr, nullptr, "one usable arm");
        arms = true;
    }
    if (flags & PHYSREQ_BOTH_HANDS) {
        pair(LIMB_HANDS, true, "both hands", "other hand", "right hand", "left hand", nullptr);
        hands = true;
    }
    if (flags & PHYSREQ_ONE_HAND) {
        pair(LIMB_HANDS, false, nullptr, nullptr, nullptr, nullptr, "one usable hand");
        hands = true;
    }
    const char* injury = arms && hands ? "badly injured arms and badly injured hands"
                         : arms        ? "badly injured arms"
                         : hands       ? "badly injured hands"
                                       : "hurt body";

    // Difficulty works like extra injury: 10 adds 0.4, so a limb at 0.7 no longer suffices. At 25
    // even a whole body fails. The fallback limb is burdened in the same way.
    impairment = std::min(1.0f, impairment + difficulty / 25.0f);
    if (alternative_limb) alternative = std::min(1.0f, alternative + difficulty / 25.0f);

    if (impairment >= 1.0f) {
        // The fallback must itself be usable after the difficulty is added; otherwise the action
        // is refused.
        if (alternative_limb && alternative < 1.0f) {
            if (player) {
                format_text(line, sizeof line, "_%s needed, but only your %s is in usable condition.", need,
                            alternative_limb);
                show_message(line);
            }
            physreq_slow = 1;
        } else {
            if (player) {
                show_message(fill_message_format(line, sizeof line, message_by_key("PHYSREQ_CANT"), {injury, action}));
                format_text(line, sizeof line, "_%s needed.", need);
                show_message(line);
            }
            return 1;
        }
    }
    // Reached from either cause of slowness, lying down or making do with one limb.
    if (physreq_slow && player) {
        format_text(line, sizeof line, "!It will be slow and difficult to %s now.", action);
        show_message(line);
        pause_prompt();
    }
    return 0;
}

// ------------------------------------------------------------ wordings

const char* plr_penalty_wording(int bits) {
    // Changes only the words for fatigue. At endurance 12 a load of 96 gives 8 and is not heavy,
    // while 97 rounds up to 9 and is.
    const bool heavy_load = ceil_div(int(std::ceil(Plr.carried_load)), endurance_divisor(Plr.end)) > 8;
    const Penalty all[4] = {
        {Plr.wound_total, "being wounded"},
        {int(std::ceil(Plr.fatigue)), heavy_load ? "being fatigued from carrying excess load" : "being fatigued"},
        {Plr.starvation, "suffering starvation"},
        {cre_carry_penalty(-1), "the load you are carrying"},
    };
    // Must stay in the order of the table above, as both are read with the same index.
    const int bit_of[4] = {PENALTY_BIT_WOUNDS, PENALTY_BIT_FATIGUE, PENALTY_BIT_STARVATION, PENALTY_BIT_LOAD};
    int count = 0, first = -1, second = -1;
    for (int i = 0; i < 4; ++i) {
        if (!(bits & bit_of[i]) || all[i].value <= 0) continue;
        ++count;
        // Finds the two largest in one pass; a new largest pushes the old one to second place.
        // Values 10, 30, 0, 20 end with 30 and 20. On a tie the earlier entry keeps its place.
        if (first < 0 || all[i].value > all[first].value) {
            second = first;
            first = i;
        } else if (second < 0 || all[i].value > all[second].value) {
            second = i;
        }
    }
    char* out = next_ring_text();
    // The count keeps including a second cause dropped below. With 30 and 9, 27 is under 30, so
    // the text becomes "mostly due to" the first; with 30 and 10 both are named.
    if (count == 0) return out;
    // A penalty under a third of the largest is not worth naming.
    if (second >= 0 && all[second].value * 3 < all[first].value) second = -1;
    if (count == 1) format_text(out, TEXT_RING_BYTES, "due to %s", all[first].word);
    else if (second >= 0 && count == 2) format_text(out, TEXT_RING_BYTES, "due to %s and %s", all[first].word, all[second].word);
    else if (second >= 0)
        format_text(out, TEXT_RING_BYTES, "due to %s and %s - plus other penalties", all[first].word, all[second].word);
    else format_text(out, TEXT_RING_BYTES, "mostly due to %s", all[first].word);
    return out;
}

// Weighs the player's total penalty against the skill level: 25 against 40 is 0.625, "is
// significantly degraded". An unknown skill, or a ratio under 0.125, gets no sentence.
const char* plr_skill_impairment_wording(const char* skill) {
    char* out = next_ring_text();
    const int slot = find_skill_exact(Plr, skill ? skill : "");
    if (slot < 0) return out;
    const int level = Plr.skill_level[slot];
    // At level 0 there is nothing to divide by: any penalty counts as the worst band, none as
    // unimpaired.
    const double ratio = level > 0 ? double(plr_total_penalty()) / level : (plr_total_penalty() > 0 ? 1.0 : 0.0);
    struct Band {
        double from;
        const char* phrase;
    };
    // The first band reached wins, so the table must stay in falling order. The phrases end in a
    // space because the causes follow directly.
    static const Band bands[] = {
        {1.0, "is determined to succeed poorly "}, {0.85, "is most likely to succeed poorly "},
        {0.75, "is severely impaired "},          {0.6, "is significantly degraded "},
        {0.5, "is prone to succeed poorly "},     {0.35, "is prone to fail more easily "},
        {0.25, "is slightly lowered "},           {0.125, "is just a little disturbed "},
    };
    const char* phrase = nullptr;
    for (const Band& b : bands)
        if (ratio >= b.from) {
            phrase = b.phrase;
            break;
        }
    if (phrase == nullptr) return out;

    const char* name = lower_case_copy(skill_name_text(Plr, slot));
    char words[128];
    // The noun rises with the level, so a level of 40 reads "performance" and one of 70 "mastery
    // in".
    if (level < 15) format_text(words, sizeof words, "already unskilled %s attempt", name);
    else if (level < 30) format_text(words, sizeof words, "%s attempt", name);
    else if (level < 45) format_text(words, sizeof words, "%s performance", name);
    else if (level < 70) format_text(words, sizeof words, "%s expertise", name);
    else format_text(words, sizeof words, "mastery in %s", name);
    // The exclamation mark goes with the two worst bands, whose ratios start at 0.85.
    format_text(out, TEXT_RING_BYTES, "&Your %s %s%s%s", words, phrase, plr_penalty_wording(PENALTY_BITS_ALL),
                ratio >= 0.85 ? "!" : ".");
    return out;
}
