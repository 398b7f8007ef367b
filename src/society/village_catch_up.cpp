// A local map keeps no clock of its own: what the days away did to its
// plants, items, tracks and people is caught up when the player comes back.
// Also the small village services other code asks for: dead people's
// records turned into remains, storing at home, the recruits' list.
#include "society/village_catch_up.h"

#include <algorithm>
#include <cstdlib>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "body/wounds.h"
#include "creatures/creature_files.h"
#include "creatures/creature_inventory.h"
#include "creatures/creature_record.h"
#include "creatures/creature_society.h"
#include "creatures/creature_table.h"
#include "creatures/creature_traits.h"
#include "creatures/culture_goods.h"
#include "creatures/food_seeking.h"
#include "game/clock.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/markers.h"
#include "maps/terrain_queries.h"
#include "maps/weather.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/map_objects.h"
#include "objects/object_ageing.h"
#include "objects/object_store.h"
#include "society/conversation.h"
#include "society/quest_trigger.h"
#include "society/village_debts.h"
#include "society/villages.h"
#include "work/work_services.h"

namespace {

constexpr int MAX_DAYS_AWAY = 360;
constexpr int TRACK_FADE_LIMIT = 240;  // minutes
// The map's creatures live through the days away in turns of the map's
// update: 250 a day, at least 150 (a visit the same day) and at most 600.
constexpr int CATCH_UP_TURNS_A_DAY = 250;
constexpr int CATCH_UP_TURNS_LEAST = 150;
constexpr int CATCH_UP_TURNS_MOST = 600;
// A creature unseen for a month, after a gap of eleven days or more, is
// forgotten unless the player stands within 63 squares (|dx| + |dy|).
constexpr int FORGOTTEN_UNSEEN_DAYS = 31;
constexpr int FORGOTTEN_AFTER_GAP = 11;
constexpr int PLAYER_KEEPS_NEAR = 63;
constexpr int MEAT_PIECES_LEAST = 2;
constexpr int MEAT_PIECES_SPREAD = 3;  // 2-4 pieces
constexpr int AILMENT_FIRST_KIND = 10;
constexpr int AILMENT_LAST_KIND = 100;
constexpr int AILMENT_EASES_A_DAY = 2;
constexpr int CARRIED_SLOTS = 20;

// The days a dead body's record lasts: a month in the warm half of the
// year, two in the cold.
int record_lasts(int month) { return month >= 4 && month <= 11 ? 31 : 61; }

// The mean temperature of the 30 days up to today.
int thirty_day_mean() {
    const int today = std::clamp((Plr.month - 1) * 30 + Plr.day - 1, 0, 359);
    int out[2] = {0, 0};
    weather.weather_plan_average(out, std::max(0, today - 29), today);
    return out[0];
}

}  // namespace

int days_away_from_local_map() {
    if (is_world_map()) return 0;
    const Marker* mk = marker_of_cell(Plr.zoom_origin_x, Plr.zoom_origin_y);
    if (!mk || mk->last_visit == 0) return 0;
    return std::min(marker_day_lag(*mk, Plr.days_played), MAX_DAYS_AWAY);
}

int map_ageing_days(int days, int mean_temperature) {
    if (mean_temperature < -15) return days / 10;
    if (mean_temperature <= 2) return days / 5;
    return days;
}

int catch_up_creature_turns(int days) {
    return std::clamp(std::clamp(days, 0, MAX_DAYS_AWAY) * CATCH_UP_TURNS_A_DAY, CATCH_UP_TURNS_LEAST,
                      CATCH_UP_TURNS_MOST);
}

int catch_up_map_aging(int days, bool creatures_live) {
    if (is_world_map()) return 0;
    const int d = std::clamp(days, 0, MAX_DAYS_AWAY);
    char line[120];
    format_text(line, sizeof line, "catch up: %d days away", d);
    debug_log("villages", line);
    // The creatures' turns run in the creature upkeep of this entry; a
    // count set for it already is kept when it is larger.
    if (creatures_live) pending_catch_up_turns = std::max(pending_catch_up_turns, catch_up_creature_turns(d));
    // The plants take one step a day, at most sixty: each step walks every
    // patch of the map.
    const int steps = std::min(d, PLANT_CATCH_UP_DAYS);
    if (steps > 0) catch_up_plant_patches(steps);
    if (d > 0) age_map_items(map_ageing_days(d, thirty_day_mean()));
    // Tracks too old to read go even on a return the same day.
    purge_old_tracks();
    if (d > 0) fade_tracks_by_weather(std::min(d * 30, TRACK_FADE_LIMIT));
    compact_map_objects();
    return steps;
}

void retire_stale_creature_records() {
    if (is_world_map()) return;
    const int lasts = record_lasts(Plr.month);
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        MapObject& o = Data[i];
        if (o.TYPE == MK_UNUSED) break;
        if (o.TYPE != MK_CARCASS) continue;
        const int slot = o.DATA - CRE_REF_BASE;
        if (!cre_slot_valid(slot) || Plr.days_played - Cre[slot].day_mark < lasts) continue;
        // What is made from the body stays where it lay: its skin, when
        // nobody took it, and the remains a used-up carcass leaves.
        const int x = o.x, y = o.y;
        leave_carcass_skin(slot, x, y);
        leave_carcass_remains(slot, x, y);
        free_map_object(i);
    }
}

int cre_store_goods_at_home(int creature, int) {
    if (!cre_slot_valid(creature) || !cre_is_villager(creature)) return 1000;
    const int i = cre_datapos(creature);
    if (i < 0) return 1000;
    const int distance = distance_to_village(cre_group_id(creature), world_x_of(Data[i].x), world_y_of(Data[i].y));
    if (distance <= 1) cre_store_goods(creature);
    return distance;
}

int add_village_recruit(int32_t village_id) {
    const int target = talk.talk_target;
    if (village_id < 1 || !cre_slot_valid(target) || Cre[target].sotu == 0) return VILLAGE_RECRUITS;
    const int32_t sotu = int32_t(Cre[target].sotu);
    const bool current = village_id == cur_village_id;
    VillageRecord rec = current ? CurVillage : load_village(village_id);
    int slot = VILLAGE_RECRUITS;
    for (int i = 0; i < VILLAGE_RECRUITS; ++i)
        if (rec.recruits[i] == sotu) return i;
    for (int i = 0; i < VILLAGE_RECRUITS && slot == VILLAGE_RECRUITS; ++i)
        if (rec.recruits[i] == 0) slot = i;
    if (slot == VILLAGE_RECRUITS) return slot;
    rec.recruits[slot] = sotu;
    if (current)
        CurVillage.recruits[slot] = sotu;
    else
        save_village(village_id, rec);
    return slot;
}

namespace {

// Whether anything in the creature's 20 carried slots is food.
bool carries_food(const CreatureRecord& c) {
    for (int s = 0; s < CARRIED_SLOTS; ++s) {
        if (!obj_id_is_valid(c.inv_id[s]) || c.inv_count[s] == 0) continue;
        ObjectRecord r;
        obj_record(c.inv_id[s], r);
        if (r.item_class == ITEM_FOOD) return true;
    }
    return false;
}

// The byte of the day's counter also holds a hired person's days of
// service: it is left alone while the person serves, is hired or awaits
// the pay.
bool in_service(const CreatureRecord& c) {
    return c.party_flags != 0 || (c.life_bits & (LIFE_AWAITS_PAY | LIFE_ESCORTEE)) != 0;
}

// Nobody forgets a creature that matters: the kept ones and those holding
// a quest.
bool important(int creature) { return cre_is_kept(creature) || Cre[creature].quest_id != 0; }

// A creature long unseen, away from the settlements and the player, has
// gone its own ways: it leaves the map.
bool gone_its_ways(int creature, int days, int map_index) {
    if (map_index < 0 || is_world_map() || days < FORGOTTEN_AFTER_GAP || important(creature)) return false;
    const CreatureRecord& c = Cre[creature];
    if (c.day_mark < 0 || Plr.days_played - c.day_mark < FORGOTTEN_UNSEEN_DAYS) return false;
    const MapObject& o = Data[map_index];
    if (site_within_radius(world_x_of(o.x), world_y_of(o.y), 1)) return false;
    return std::abs(int(o.x) - player_x) + std::abs(int(o.y) - player_y) > PLAYER_KEEPS_NEAR;
}

// The meals of the days away: a companion eats once (the player feeds it
// the rest), anybody else once a day, its hunger done with after each;
// anybody, a companion too, with nothing to eat left is given meat of his
// people.
void catch_up_meals(int creature, int days, int world_x, int world_y) {
    CreatureRecord& c = Cre[creature];
    if (cre_is_companion(creature)) {
        cre_eat_carried_food(creature, 0);
    } else {
        for (int d = 0; d < days; ++d) {
            cre_eat_carried_food(creature, 0);
            c.life_bits &= ~(LIFE_HUNGRY | LIFE_STARVING);
        }
    }
    if (c.cre_status == STATUS_CHILD || carries_food(c)) return;
    const int culture = c.home_culture < CULTURE_COUNT ? c.home_culture : world_culture_at(world_x, world_y);
    const int meat = random_culture_meat_food(culture);
    if (meat == 0) return;
    const int pieces = MEAT_PIECES_LEAST + random_below(MEAT_PIECES_SPREAD);
    cre_add_item(creature, meat, pieces);
}

// Ailments run their course over the days: two points of each a day, the
// slot free once nothing is left. Wounds heal by their own rules.
void shorten_ailments(CreatureRecord& c, int days) {
    for (int s = 0; s < CARRIED_SLOTS; ++s) {
        const int kind = c.wounds[CW_KIND][s];
        if (kind < AILMENT_FIRST_KIND || kind > AILMENT_LAST_KIND) continue;
        const int left = int(c.wounds[CW_DAMAGE][s]) - AILMENT_EASES_A_DAY * days;
        if (left > 0) {
            c.wounds[CW_DAMAGE][s] = uint8_t(left);
            continue;
        }
        for (auto& column : c.wounds) column[s] = 0;
    }
}

}  // namespace

void cre_catch_up_days(int creature, int days) {
    if (!cre_slot_valid(creature) || !CreSlotRefs[creature]) return;
    CreatureRecord& c = Cre[creature];
    if (c.cre_class == CRE_CLASS_FREE || c.move_mode == MOVE_MODE_DEAD) return;
    days = std::clamp(days, 0, MAX_DAYS_AWAY);
    const bool human = c.cre_class == CRE_CLASS_HUMAN;
    const int i = cre_datapos(creature);
    const int wx = i >= 0 ? world_x_of(Data[i].x) : 0, wy = i >= 0 ? world_y_of(Data[i].y) : 0;
    // 1. A lone traveller out in the wild may have troubles to tell of.
    if (human && days > 1 && i >= 0 && c.lauma == 0 && !cre_is_companion(creature) &&
        !cre_has_social_mark(creature, CRE_MARK_ACQUAINTANCE) && !site_within_radius(wx, wy, 5)) {
        char tags[40];
        format_text(tags, sizeof tags, "[forcenpc:%d]", creature);
        SocQuestCreator(wx, wy, 0, tags);
        if (!cre_slot_valid(creature) || c.cre_class == CRE_CLASS_FREE) return;
    }
    // 2. The greetings of the last visit are forgotten: the person greets
    // the player anew.
    c.greeting_bits &= uint8_t(~(GREETED_IN_TALK | GREETED_ON_VISIT));
    if (human) cre_store_goods_at_home(creature, days);
    // 3.
    if (c.first_met_day == 0) {
        c.first_met_day = Plr.days_played;
        c.day_mark = Plr.days_played;
    }
    // 4.
    if (gone_its_ways(creature, days, i)) {
        Poista_Olento(creature);
        return;
    }
    // 5.
    if (human) catch_up_meals(creature, days, wx, wy);
    // 6.
    if (days > 0) {
        if (!in_service(c)) c.service_days = 0;
        shorten_ailments(c, days);
    }
    // 7. An animal's load ages with it.
    if (!human && days > 0)
        for (int s = 0; s < CARRIED_SLOTS; ++s) {
            if (!obj_id_is_valid(c.inv_id[s])) continue;
            ObjectRecord aged;
            if (obj_decay_record(c.inv_id[s], DECAY_AGE, 0, aged, days) == DECAY_UNCHANGED) continue;
            const int id = obj_store_record(aged);
            if (id > 0) c.inv_id[s] = id;
        }
}
