// Sorting weapons and choosing their aspects.
#include "body/weapon_tests.h"

#include <cstring>

#include "base/platform.h"
#include "body/combat_state.h"
#include "body/skills.h"
#include "objects/object_store.h"

namespace {

struct Texts {
    char name[sizeof ObjectRecord::name + 1];
    char skill[sizeof ObjectRecord::skill + 1];
};

Texts texts_of(const ObjectRecord& r) {
    Texts t;
    copy_field(t.name, sizeof t.name, r.name, sizeof r.name);
    copy_field(t.skill, sizeof t.skill, r.skill, sizeof r.skill);
    return t;
}

}  // namespace

bool obj_is_missile_weapon(const ObjectRecord& r) {
    if (r.subclass == SUBCLASS_LAUNCHER) return true;
    return r.subclass != SUBCLASS_MISSILE && r.item_class == ITEM_WEAPON &&
           std::strstr(texts_of(r).skill, "BOW") != nullptr;
}

bool obj_is_hand_weapon(const ObjectRecord& r) {
    if (r.item_class != ITEM_WEAPON || obj_is_missile_weapon(r) || r.subclass == SUBCLASS_MISSILE) return false;
    const Texts t = texts_of(r);
    return std::strcmp(t.name, "Rock") != 0 && std::strcmp(t.name, "Stone") != 0;
}

bool obj_is_throwing_weapon(const ObjectRecord& r) {
    if (r.subclass == SUBCLASS_MISSILE) return true;
    return obj_is_hand_weapon(r) && std::strstr(texts_of(r).name, "taff") == nullptr;
}

AspectChoice obj_attack_aspects(int id) {
    ObjectRecord r;
    obj_record(id, r);
    const uint8_t values[3] = {r.blunt, r.edge, r.point};
    static const int32_t codes[3] = {ASPECT_CODE_BLUNT, ASPECT_CODE_EDGE, ASPECT_CODE_POINT};
    AspectChoice c{};
    c.best_value = -1;
    int had[3];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        if (values[i] >= NO_ATTACK_VALUE) continue;
        had[count++] = i;
        if (values[i] >= c.best_value) {
            c.best_value = values[i];
            c.best_index = i;
        }
    }
    if (count == 0) c.best_value = 0;  // no aspect at all: blunt with nothing
    c.best_code = codes[c.best_index];
    c.random_index = count > 0 ? had[body_draw(count)] : ASPECT_INDEX_BLUNT;
    c.random_code = codes[c.random_index];
    c.attack_class = r.ad_class & 0x0F;
    return c;
}

int strongest_attack_value(const ObjectRecord& r) {
    int b = -1;
    for (uint8_t v : {r.blunt, r.edge, r.point})
        if (v < NO_ATTACK_VALUE && v > b) b = v;
    return b;
}

int obj_better_weapon(int held_id, int other_id) {
    ObjectRecord held, other;
    obj_record(held_id, held);
    obj_record(other_id, other);
    // Only the strongest values count; no draw is needed for them.
    return strongest_attack_value(other) >= strongest_attack_value(held) ? 2 : 1;
}
