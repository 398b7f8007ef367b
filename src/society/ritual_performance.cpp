#include "society/ritual_performance.h"

#include <cstring>

#include "base/platform.h"
#include "base/files.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"

namespace {

constexpr int TERRAIN_PINE = 18;
constexpr int KIND_BEAR_SKULL = 416;
constexpr int CREATURE_BEAR = 605;
// Carried, not worn, it still counts: the hare-hunt charm.
constexpr int GARMENT_CARRIED_CHARM = 17;

bool name_matches(const ObjectRecord& r, const char* pattern) {
    char name[sizeof r.name + 1];
    copy_field(name, sizeof name, r.name, sizeof r.name);
    return match_wildcards(pattern, name) != 0;
}

bool garment_satisfies(const ObjectRecord& r, int code, const char* requirement) {
    const bool worn = (r.state_bits & OBJ_WORN) != 0;
    if (code == GARMENT_CARRIED_CHARM && r.MAGIC == GARMENT_CARRIED_CHARM) return true;
    if (worn && code != 0 && r.MAGIC == code) return true;
    if (!worn || !name_matches(r, "*mittens*")) return false;
    if (std::strstr(requirement, "[dog fur mittens]") != nullptr && name_matches(r, "*dog fur*")) return true;
    if (std::strstr(requirement, "[haresnare mittens]") != nullptr) {
        if ((r.material & MATERIAL_WOOL) != 0 || name_matches(r, "*oollen *")) return true;
        // Any other mittens may do, now and then.
        return random_below(5) == 0;
    }
    return false;
}

}  // namespace

int bear_skull_in_pine(int x, int y) {
    if (terrain_at(x, y) != TERRAIN_PINE) return 0;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE != MK_ITEM || o.x != x || o.y != y || !obj_id_is_valid(o.DATA)) continue;
        ObjectRecord r;
        obj_record(o.DATA, r);
        if (r.kind == KIND_BEAR_SKULL && r.extra_value == CREATURE_BEAR) return 1;
    }
    return 0;
}

int plr_has_ritual_garment(int creature, int garment_code, const char* requirement) {
    if (creature != -1) return 0;
    if (requirement == nullptr) requirement = "";
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        const int id = Plr.plr_inv_id[s];
        if (!obj_id_is_valid(id)) continue;
        ObjectRecord r;
        obj_record(id, r);
        if (garment_satisfies(r, garment_code, requirement)) return 1;
    }
    return 0;
}
