#include "body/weapon_choice.h"

#include <cstring>

#include "base/platform.h"
#include "body/attack_resolver.h"
#include "body/body_queries.h"
#include "body/combat_state.h"
#include "body/creature_fights.h"
#include "body/fighters.h"
#include "body/skills.h"
#include "body/weapon_tests.h"
#include "creatures/creature_files.h"
#include "creatures/creature_inventory.h"
#include "creatures/creature_levels.h"
#include "creatures/creature_traits.h"
#include "game/player.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/item_use.h"
#include "objects/object_store.h"
#include "objects/ownership.h"
#include "ui/catalogue.h"

namespace {

constexpr int NO_SLOT = -1;
// The shield's place against a missile (the creature's shield_cover bits).
constexpr uint8_t SHIELD_HIGH = 0x04;
constexpr uint8_t SHIELD_SIDE = 0x08;
// A weapon this heavy in one hand leaves no hand for a shield.
constexpr int SHIELD_HAND_PENALTY_LIMIT = 5;
// The range at which a shooter takes up its bow.
constexpr int SHOOTING_RANGE_MIN = 4, SHOOTING_RANGE_MAX = 15;

bool weapon_record_of(int id, ObjectRecord& r) {
    if (id == 0 || !obj_id_is_valid(id)) return false;
    obj_record(id, r);
    return true;
}

bool is_launcher(int id) {
    ObjectRecord r;
    return weapon_record_of(id, r) && obj_is_missile_weapon(r);
}

// The carried slot's record, when the slot holds anything.
bool slot_record(const CreatureRecord& c, int slot, ObjectRecord& r) {
    return c.inv_count[slot] > 0 && weapon_record_of(c.inv_id[slot], r);
}

int carried_missiles(const CreatureRecord& c) {
    int n = 0;
    for (int s = 0; s < CRE_INV_SLOTS; ++s) {
        ObjectRecord r;
        if (slot_record(c, s, r) && r.subclass == SUBCLASS_MISSILE) n += c.inv_count[s];
    }
    return n;
}

bool carries_launcher(const CreatureRecord& c) {
    if (is_launcher(c.wielded)) return true;
    for (int s = 0; s < CRE_INV_SLOTS; ++s) {
        ObjectRecord r;
        if (slot_record(c, s, r) && obj_is_missile_weapon(r)) return true;
    }
    return false;
}

void tell_item(int creature, int id, const char* key) {
    msg_item = id;
    tell_about(creature, key);
}

// Back into the pack, or at its feet when the pack is full.
void put_away(int creature, int id) {
    tell_item(creature, id, "UNWIELD_WEAPON");
    if (!cre_add_item(creature, id, 1)) create_item_at_creature(creature, id, 1);
}

// One of the carried slot goes into a hand (1 the first, 2 the second).
void take_in_hand(int creature, int slot, int hand) {
    CreatureRecord& c = Cre[creature];
    int id = c.inv_id[slot];
    if (cre_take_from_slot(creature, slot, 1) <= 0) return;
    // A bow taken up to shoot is strung.
    if (hand == 1) id = obj_with_bowstring(id);
    if (hand == 1) c.wielded = id;
    else c.shield = id;
    c.combat_flag = 0;
    tell_item(creature, id, "WIELD_WEAPON");
}

// The weapon skill of the creature's best slot, "" when it has none.
void best_skill(int creature, char (&out)[sizeof Cre[0].skill_slot_name[0] + 1]) {
    out[0] = 0;
    const int slot = cre_best_weapon_skill_slot(creature, 1);
    if (slot < 0) return;
    const CreatureRecord& c = Cre[creature];
    copy_field(out, sizeof out, c.skill_slot_name[slot], sizeof c.skill_slot_name[slot]);
}

bool of_skill(const ObjectRecord& r, const char* skill) {
    char own[sizeof r.skill + 1];
    copy_field(own, sizeof own, r.skill, sizeof r.skill);
    return skill[0] != 0 && std::strcmp(own, skill) == 0;
}

int aspect_sum(const ObjectRecord& r) {
    int sum = 0;
    for (int v : {int(r.blunt), int(r.edge), int(r.point)})
        if (v < NO_ATTACK_VALUE) sum += v;
    return sum;
}

// The carried weapon the creature would take in hand: a bow when it wants
// to shoot, else a hand weapon; never a shield or a missile. The weapon of
// its best skill first, then the most attack values, the strongest one and
// the attack class; ties go to the later slot. NO_SLOT when none.
int best_candidate(int creature, bool bow) {
    const CreatureRecord& c = Cre[creature];
    char skill[sizeof c.skill_slot_name[0] + 1];
    best_skill(creature, skill);
    int chosen = NO_SLOT;
    int best[4] = {-1, -1, -1, -1};
    for (int s = 0; s < CRE_INV_SLOTS; ++s) {
        ObjectRecord r;
        if (!slot_record(c, s, r) || r.item_class != ITEM_WEAPON || obj_is_shield(r)) continue;
        if (bow ? !obj_is_missile_weapon(r) : !obj_is_hand_weapon(r)) continue;
        const int key[4] = {of_skill(r, skill) ? 1 : 0, aspect_sum(r), strongest_attack_value(r),
                            attack_class_of(r.ad_class)};
        bool better = true;
        for (int k = 0; k < 4; ++k) {
            if (key[k] == best[k]) continue;
            better = key[k] > best[k];
            break;
        }
        if (!better) continue;
        std::memcpy(best, key, sizeof best);
        chosen = s;
    }
    return chosen;
}

}  // namespace

int plr_bow_hand() { return plr_arrow_hand(); }

int cre_best_weapon_skill_slot(int creature, int which) {
    if (!cre_slot_valid(creature)) return NO_SLOT;
    CreatureRecord& c = Cre[creature];
    auto name_of = [&c](int slot) {
        static char name[sizeof c.skill_slot_name[0] + 1];
        copy_field(name, sizeof name, c.skill_slot_name[slot], sizeof c.skill_slot_name[slot]);
        return name;
    };
    int best = NO_SLOT;
    for (int s = 0; s < 4; ++s) {
        if (std::strcmp(name_of(s), "DAGGER") == 0) {
            std::memset(c.skill_slot_name[s], 0, sizeof c.skill_slot_name[s]);
            std::memcpy(c.skill_slot_name[s], "KNIFE", 5);
        }
        if (name_of(s)[0] == 0) continue;
        if (best == NO_SLOT || c.skill_slot_level[s] > c.skill_slot_level[best]) best = s;
    }
    if (which != 2 || best == NO_SLOT) return best;
    char first[sizeof c.skill_slot_name[0] + 1];
    copy_text(first, name_of(best));
    int second = NO_SLOT;
    for (int s = 0; s < 4; ++s) {
        if (name_of(s)[0] == 0 || std::strcmp(name_of(s), first) == 0) continue;
        if (second == NO_SLOT || c.skill_slot_level[s] > c.skill_slot_level[second]) second = s;
    }
    return second;
}

void cre_unwield(int creature, int which) {
    if (!cre_slot_valid(creature) || (which != 0 && which != 1)) return;
    CreatureRecord& c = Cre[creature];
    if (c.wielded != 0) {
        const int id = c.wielded;
        c.wielded = 0;
        put_away(creature, id);
    }
    if (which == 0 && c.shield != 0) {
        const int id = c.shield;
        c.shield = 0;
        c.shield_cover = 0;
        put_away(creature, id);
    }
}

int cre_take_missile(int creature) {
    if (!cre_slot_valid(creature)) return 0;
    const CreatureRecord& c = Cre[creature];
    for (int s = 0; s < CRE_INV_SLOTS; ++s) {
        ObjectRecord r;
        if (!slot_record(c, s, r) || r.subclass != SUBCLASS_MISSILE) continue;
        const int id = c.inv_id[s];
        return cre_take_from_slot(creature, s, 1) > 0 ? id : 0;
    }
    return 0;
}

bool cre_target_has_missile_weapon(int creature) {
    if (!cre_slot_valid(creature) || !cre_target_valid(creature)) return false;
    const int target = Cre[creature].fight_target;
    return is_launcher(fighter_held_item(target, 1)) || is_launcher(fighter_held_item(target, 2));
}

void cre_raise_shield(int creature) {
    if (!cre_slot_valid(creature)) return;
    CreatureRecord& c = Cre[creature];
    if (c.shield == 0 || !cre_target_valid(creature)) return;
    c.shield_cover = 0;
    if (cre_target_has_missile_weapon(creature)) c.shield_cover = body_draw(2) == 0 ? SHIELD_HIGH : SHIELD_SIDE;
}

int cre_wield_shield(int creature) {
    if (!cre_slot_valid(creature)) return 0;
    CreatureRecord& c = Cre[creature];
    if (c.shield != 0 || cre_update_target_distance(creature) <= 2) return 0;
    ObjectRecord held;
    if (weapon_record_of(c.wielded, held) && obj_one_hand_penalty(held) > SHIELD_HAND_PENALTY_LIMIT) return 0;
    int shield = NO_SLOT;
    for (int s = 0; s < CRE_INV_SLOTS; ++s) {
        ObjectRecord r;
        if (slot_record(c, s, r) && obj_is_shield(r)) shield = s;
    }
    if (shield == NO_SLOT) return 0;
    // A weapon first, the shield on a later turn.
    if (c.wielded == 0) {
        const int weapon = best_candidate(creature, false);
        if (weapon == NO_SLOT) return 0;
        take_in_hand(creature, weapon, 1);
        return 1;
    }
    if (is_launcher(c.wielded)) return 0;
    take_in_hand(creature, shield, 2);
    cre_raise_shield(creature);
    return 1;
}

bool cre_wants_missile_attack(int creature, int check_range) {
    if (!cre_slot_valid(creature)) return false;
    const CreatureRecord& c = Cre[creature];
    if (!carries_launcher(c) || carried_missiles(c) <= 1) return false;
    if (!check_range) return true;
    const int distance = cre_update_target_distance(creature);
    if (distance < 0) return false;
    const int target = c.fight_target;
    if (target == -1 && plr_count_adjacent_fighters(-1, 0) > 0) return false;
    if (distance >= SHOOTING_RANGE_MIN && distance <= SHOOTING_RANGE_MAX) return true;
    // A bird aloft or a creature up a tree is shot at from nearer too.
    return distance < SHOOTING_RANGE_MIN && target >= 0 &&
           (Cre[target].air_state == AIR_ALOFT || Cre[target].air_state == AIR_IN_TREE);
}

int cre_choose_weapon(int creature) {
    if (!cre_slot_valid(creature) || !cre_is_human(creature)) return 0;
    CreatureRecord& c = Cre[creature];
    // 1. Bow and arrows at range, else a hand weapon and perhaps a shield.
    const bool shooting = cre_wants_missile_attack(creature, 1);
    if (shooting) {
        if (c.wielded != 0 && !is_launcher(c.wielded)) cre_unwield(creature, 1);
    } else {
        if (is_launcher(c.wielded)) cre_unwield(creature, 1);
        if (c.shield == 0 && cre_wield_shield(creature)) return 1;
    }
    // 2. Now and then the shield is held anew.
    if (c.shield != 0 && body_draw(5) == 0) cre_raise_shield(creature);
    // 3. One holding a weapon mostly keeps it without a look at its pack.
    if (c.wielded != 0 && body_draw(30) != 0) return 0;
    // 4. The best it carries.
    const int slot = best_candidate(creature, shooting);
    if (slot == NO_SLOT) return 0;
    // 5. A held weapon gives way to one of the best skill at least as strong.
    if (c.wielded != 0) {
        char skill[sizeof c.skill_slot_name[0] + 1];
        best_skill(creature, skill);
        const int candidate = c.inv_id[slot];
        ObjectRecord r;
        if (slot_record(c, slot, r) && of_skill(r, skill) && candidate != c.wielded &&
            obj_better_weapon(c.wielded, candidate) == 2)
            cre_unwield(creature, 1);
        if (c.wielded != 0) return 0;
    }
    // 6. Into the first hand.
    take_in_hand(creature, slot, 1);
    return 1;
}
