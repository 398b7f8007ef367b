#include "society/ritual_performance.h"

#include <cstring>

#include "base/platform.h"
#include "base/files.h"
#include "body/skills.h"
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

// ------------------------------------------------------------ rites

namespace {

struct RiteText {
    int id;
    const char* title;
    const char* description;
};

constexpr RiteText RITE_TEXTS[] = {
    {1, "SACRIFICE FOR A NEWLY KILLED ANIMAL",
     "Used to keep the forest guardians pleased after taking a prey from them."},
    {2, "GENERAL SACRIFICE", "Used to thank or reward the supernatural guardian for its favourableness."},
    {6, "HUNTING INCANTATION", "Incantantation for successful hunting."},
    {10, "BLOOD-STANCHING INCANTATION", "Used to immediately stop all your wounds from bleeding."},
    {16, "SAFETY OF THE NIGHT", "Used to ask protection so that nothing bad will happen while you sleep."},
};

constexpr int RITE_SLEEPING_PLACE = 4;
constexpr int RITE_GENERAL_SACRIFICE = 2;
constexpr uint8_t OCCASION_DONE = 200;
constexpr int OCCASION_RESET_FROM = 5;
constexpr int TRACKING_BOOST_MINUTES = 240;

// Only the first hundred rite ids have an occasion; a higher id reads none.
int occasion(int id) { return id >= 0 && id < 100 ? Plr.rite_occasion[id] : 0; }
void set_occasion(int id, int value) {
    if (id >= 0 && id < 100) Plr.rite_occasion[id] = uint8_t(value);
}
bool pending(int value) { return value >= 1 && value < OCCASION_DONE; }

}  // namespace

const char* rite_title(int id, int which) {
    for (const RiteText& r : RITE_TEXTS)
        if (r.id == id) return which == 0 ? r.title : r.description;
    return "";
}

bool is_recent_offering(int id) {
    for (int32_t v : Plr.recent_offerings)
        if (v != 0 && v == id) return true;
    return false;
}

void clear_offering_200() {
    for (int32_t& v : Plr.recent_offerings)
        if (v == 200) v = 0;
}

bool rite_meaningful(int kind, int id) {
    int gain = 0;
    bool counted = false;
    if (id == 0) {
        gain = 1;
        counted = true;
    } else if (id == RITE_SLEEPING_PLACE) {
        counted = occasion(id) < OCCASION_DONE;
        if (counted) set_occasion(id, OCCASION_DONE);
    } else {
        if (id == RITE_GENERAL_SACRIFICE) {
            for (int i = 0; i < 100; ++i)
                if (pending(Plr.rite_occasion[i])) {
                    Plr.rite_occasion[i] = 0;
                    break;
                }
            set_occasion(id, OCCASION_RESET_FROM);
        }
        const int o = occasion(id);
        counted = pending(o);
        if (counted && o >= OCCASION_RESET_FROM) {
            set_occasion(id, 0);
            gain = 1;
        }
    }
    if (kind == 0) {
        Plr.Methaltij += 2 * gain;
        Plr.Vesjhaltij += 2 * gain;
    } else if (kind == 1) {
        Plr.Methaltij += gain;
    } else if (kind == 2) {
        Plr.Vesjhaltij += gain;
    }
    if (counted) ++Plr.supercounter;
    return counted || id == RITE_SLEEPING_PLACE;
}

void plr_boost_tracking() {
    const int s = plr_skill_slot("TRACKING");
    if (s < 0 || Plr.skill_boost[s] != 0) return;
    const int level = Plr.skill_level[s];
    int boost = 0;
    if (level < 66) boost = 30;
    else if (level <= 95) boost = 95 - level;
    if (boost == 0) return;
    Plr.skill_level[s] = uint8_t(level + boost);
    Plr.skill_boost[s] = uint8_t(boost);
    Plr.skill_boost_timer[s] = uint8_t(TRACKING_BOOST_MINUTES);
}
