// A local map keeps no clock of its own: what the days away did to its
// plants, items, tracks and people is caught up when the player comes back.
// Also the small village services other code asks for: dead people's
// records turned into remains, storing at home, the recruits' list.
#include "society/village_catch_up.h"

#include <algorithm>
#include <cstdlib>

#include "base/debug_log.h"
#include "base/platform.h"
#include "creatures/creature_files.h"
#include "creatures/creature_society.h"
#include "creatures/creature_table.h"
#include "creatures/creature_traits.h"
#include "game/clock.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/markers.h"
#include "maps/terrain_queries.h"
#include "maps/weather.h"
#include "objects/item_makers.h"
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

int catch_up_map_aging(int days) {
    if (is_world_map()) return 0;
    const int d = std::clamp(days, 0, MAX_DAYS_AWAY);
    char line[120];
    format_text(line, sizeof line, "catch up: %d days away", d);
    debug_log("villages", line);
    if (d == 0) return 0;
    // The plants take one step a day, at most sixty: each step walks every
    // patch of the map.
    const int steps = std::min(d, PLANT_CATCH_UP_DAYS);
    catch_up_plant_patches(steps);
    age_map_items(map_ageing_days(d, thirty_day_mean()));
    purge_old_tracks();
    fade_tracks_by_weather(std::min(d * 30, TRACK_FADE_LIMIT));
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
        // What is left of the body stays where it lay.
        const int x = o.x, y = o.y;
        ObjectRecord bone;
        make_bone_item(Cre[slot], bone);
        free_map_object(i);
        if (bone.item_class == 0) continue;
        const int id = obj_store_record(bone);
        if (id != 0) put_object_on_map(MK_ITEM, x, y, id, 1);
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

void cre_catch_up_days(int creature, int days) {
    if (!cre_slot_valid(creature) || !CreSlotRefs[creature]) return;
    CreatureRecord& c = Cre[creature];
    if (c.cre_class == CRE_CLASS_FREE || c.move_mode == MOVE_MODE_DEAD) return;
    days = std::clamp(days, 0, MAX_DAYS_AWAY);
    const bool human = c.cre_class == CRE_CLASS_HUMAN;
    const int i = cre_datapos(creature);
    const int wx = i >= 0 ? world_x_of(Data[i].x) : 0, wy = i >= 0 ? world_y_of(Data[i].y) : 0;
    // A lone traveller out in the wild may have troubles to tell of.
    if (human && days > 1 && i >= 0 && c.lauma == 0 && !cre_is_companion(creature) && !site_within_radius(wx, wy, 5)) {
        char tags[40];
        format_text(tags, sizeof tags, "[forcenpc:%d]", creature);
        SocQuestCreator(wx, wy, 0, tags);
    }
    if (human) cre_store_goods_at_home(creature, days);
    if (c.first_met_day == 0) c.first_met_day = Plr.days_played;
    // An animal's load ages with it.
    if (!human && days > 0)
        for (int s = 0; s < 20; ++s) {
            if (!obj_id_is_valid(c.inv_id[s])) continue;
            ObjectRecord aged;
            if (obj_decay_record(c.inv_id[s], DECAY_AGE, 0, aged, days) == DECAY_UNCHANGED) continue;
            const int id = obj_store_record(aged);
            if (id > 0) c.inv_id[s] = id;
        }
}
