#include "society/society_services.h"

#include <algorithm>

#include "base/stubs.h"
#include "base/text_ring.h"
#include "creatures/creature_behaviour.h"
#include "creatures/creature_files.h"
#include "creatures/creature_society.h"
#include "creatures/creature_species.h"
#include "creatures/creature_traits.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/game_course.h"
#include "society/rituals.h"
#include "society/talk_topics.h"
#include "society/villages.h"

int32_t water_offering_day = 0;

// The ritual flags are the parts of the lynx rite the player knows: only one
// who knows it looks for the lynx's first tracks.
int plr_ritual_flag(int bit) { return plr_knowledge_bit(RITUAL_LYNX, bit); }

void forest_spirit_advice(int creature) { cre_say(creature, forest_spirit_saying()); }

const char* spirit_line(int, int kind) {
    if (kind < SPIRIT_KIND_MAIDS || kind > SPIRIT_KIND_FOREST) return ring_copy("");
    return spirit_mood_word(player_x, player_y, kind);
}

// The spirit flags are the player's deed flags: the same bits the spirits
// read (0x08 the bear's kill weighs on the forest), so a skull taken down
// again brings the penalty back and one hung ends it.
int plr_spirit_flag(int bit) { return (Plr.plr_deed_flags & bit) != 0 ? 1 : 0; }

void set_plr_spirit_flag(int bit, int on) {
    if (on) Plr.plr_deed_flags |= bit;
    else Plr.plr_deed_flags &= ~bit;
}

void start_water_offering(int minutes) {
    // The offering lasts into the day its time runs out; the gift that
    // sinks within a day of it is this offering's one gift.
    const int into_day = Plr.hour * 60 + Plr.minute + std::max(minutes, 0);
    water_offering_day = Plr.days_played + into_day / (24 * 60);
    set_plr_spirit_flag(SPIRIT_FLAG_WATER_GIFT, 0);
    report_game_course_event(COURSE_EVENT_RITE);
}

// The weapons a creature has to hand: the one wielded, and each carried
// weapon whose slot is not set aside.
int cre_weapon_count_at_least(int creature, int count) {
    if (!cre_slot_valid(creature)) return 0;
    const CreatureRecord& c = Cre[creature];
    auto weapon = [](int id) {
        if (!obj_id_is_valid(id)) return false;
        ObjectRecord r;
        return obj_record(id, r).item_class == ITEM_WEAPON;
    };
    int n = weapon(c.wielded) ? 1 : 0;
    for (int s = 0; s < 20; ++s)
        if (c.inv_id[s] != c.wielded && c.inv_state[s] == 0 && weapon(c.inv_id[s])) ++n;
    return n >= count ? 1 : 0;
}


namespace {

constexpr uint8_t CULTURE_HOSTILE_TO_ALL = 11;
constexpr int ATTITUDE_HOSTILE = 0x01;

// The village's record made current, noting the incident.
void note_in_village(int32_t village, bool offence) {
    // A camp group has no village record: nobody keeps count.
    if (village < 1 || (village != cur_village_id && find_village_index(village) == NO_VILLAGE)) return;
    set_current_village(village);
    if (cur_village_id != village) return;
    CurVillage.incident_minute = Plr.total_minutes;
    CurVillage.incident_day = int16_t(Plr.days_played);
    CurVillage.incident_flag = 1;
    if (CurVillage.alarm == 0) CurVillage.alarm = 1;
    if (offence && CurVillage.assaults < 255) ++CurVillage.assaults;
}

}  // namespace

void village_note_incident(int creature, int wounds) {
    if (!cre_slot_valid(creature) || CreSlotRefs[creature] == 0) return;
    CreatureRecord& c = Cre[creature];
    if (c.cre_class == CRE_CLASS_HUMAN) {
        if (c.home_culture == CULTURE_HOSTILE_TO_ALL) return;
        if (cre_is_society_member(creature)) note_in_village(c.lauma, wounds != 0);
        else cre_mark_attitude_bit(0, -1, c, ATTITUDE_HOSTILE);
        return;
    }
    // Somebody's animal: the village whose land it grazes on.
    if (!cre_is_leashable(0, creature) || cre_is_own_animal(creature)) return;
    const int i = cre_datapos(creature);
    if (i < 0) return;
    const VillageLookup owner = village_at(world_x_of(Data[i].x), world_y_of(Data[i].y));
    if (!owner.not_found) note_in_village(owner.id, true);
}

