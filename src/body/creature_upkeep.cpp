// The daily upkeep of the creatures of a map, the roving human groups of
// the day, and the open ice holes that freeze over when nobody keeps them.
#include "body/creature_upkeep.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/files.h"
#include "creatures/area_events.h"
#include "creatures/creature_files.h"
#include "creatures/creature_traits.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/terrain_queries.h"
#include "maps/weather.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "society/quest_issue.h"
#include "society/village_catch_up.h"

namespace {

// Brings a creature up to date on the days it missed, rolls the day's human groups and ages ice
// holes. cre_upkeep measures the missed days from the slot's day mark, runs the quest and catch-up
// steps and stamps the mark last, so the days must be read before the stamp. The ice hole code
// works from one time stamp: age_open_ice_hole moves it forward while the hole is kept open, then
// turns the hole into a refreezing one, and refreeze_ice_hole computes the progress afresh from
// that same stamp.
constexpr int FIRST_UPKEEP_DAYS = 10;
constexpr int MOST_CATCH_UP_DAYS = 30;
constexpr int SKILL_REDRAWN_BELOW = 1;  // 0 and 100 and more are drawn anew
constexpr int SKILL_REDRAWN_FROM = 100;
constexpr int GRADE_TOP = 4;
constexpr int GRADE_PASS_STEP = 10;
constexpr int GRADE_PASS_LAST = 50;

constexpr int GROUP_CHANCE_AT_MOST = 20;  // of a draw below 100
constexpr int GROUP_RECORDS = 3;
constexpr int KIND_WARRIOR = 500;
constexpr int KIND_FOREIGN_TRADER = 510;

constexpr int ICE_GONE_AT_MOST = 2;       // mm: no ice to freeze over
constexpr int KEPT_OPEN_AIR = 5;          // degrees: too warm to freeze
constexpr int STARTS_FREEZING_AFTER = 60; // minutes
constexpr int FROZEN_OVER_HOURS = 240;

// A level of 0 or of 100 and more becomes 50 to 99; 1 to 99 stays, so a redrawn skill is not drawn
// again at the next upkeep.
void redraw_skill(uint8_t& level) {
    if (level < SKILL_REDRAWN_BELOW || level >= SKILL_REDRAWN_FROM) level = uint8_t(50 + random_below(50));
}

}  // namespace

int upkeep_catch_up_days(int slot) {
    if (!cre_slot_valid(slot)) return 0;
    const CreatureRecord& c = Cre[slot];
    if (c.day_mark == -1) return FIRST_UPKEEP_DAYS;
    // A mark later than today counts as no days, and a long absence is cut: marked on day 10 and
    // entered on day 55 gives 30, not 45.
    return std::clamp(Plr.days_played - c.day_mark, 0, MOST_CATCH_UP_DAYS);
}

void cre_upkeep(int slot) {
    // 1.
    if (!cre_slot_valid(slot) || CreSlotRefs[slot] == 0) return;
    CreatureRecord& c = Cre[slot];
    if (c.cre_class == CRE_CLASS_FREE) return;
    const int32_t passes = ++c.acquaintance;
    // 2.
    const int days = upkeep_catch_up_days(slot);
    // 3.
    if (c.cre_class == CRE_CLASS_HUMAN) {
        redraw_skill(c.hideworking);
        redraw_skill(c.timbercraft);
    }
    // 4. Growing used to the player: twice on every tenth pass up to the fiftieth.
    if (passes % GRADE_PASS_STEP == 0 && passes <= GRADE_PASS_LAST)
        for (int twice = 0; twice < 2; ++twice)
            if (c.attitude2 < GRADE_TOP) ++c.attitude2;
    // 5.
    npc_quest_upkeep(slot);
    // 6.
    if (!cre_is_companion(slot)) cre_catch_up_days(slot, days);
    // The days are caught up: a second upkeep the same day finds none.
    if (cre_slot_valid(slot) && Cre[slot].cre_class != CRE_CLASS_FREE) Cre[slot].day_mark = Plr.days_played;
}

int human_presence_roll(int kind) {
    if (kind == 0) {
        if (random_below(100) > GROUP_CHANCE_AT_MOST) return -1;
        // Kinds 0 and 3 add no records below but are still returned, so a drawn 0 differs from the
        // -1 of a day without a group.
        kind = random_below(4);
    }
    if (kind == 1)
        for (int n = 0; n < GROUP_RECORDS; ++n) add_group_area_record(KIND_WARRIOR);
    else if (kind == 2)
        for (int n = 0; n < GROUP_RECORDS; ++n) add_group_area_record(KIND_FOREIGN_TRADER);
    return kind;
}

void roll_daily_human_presence(int kind) { human_presence_roll(kind); }

void age_open_ice_hole(int map_index) {
    if (!map_index_valid(map_index) || Data[map_index].TYPE != MK_ICE_HOLE) return;
    MapObject& hole = Data[map_index];
    // 1.
    const int ice = ice_thickness_at(hole.x, hole.y);
    if (ice <= ICE_GONE_AT_MOST) {
        free_map_object(map_index);
        return;
    }
    // 2. Someone beside it keeps breaking the new ice.
    const int32_t now = Plr.total_minutes;
    if (is_world_map() != 1 && std::max(std::abs(int(hole.x) - player_x), std::abs(int(hole.y) - player_y)) <= 1 &&
        view_layer_at(hole.x, hole.y) != VIEW_UNSEEN) {
        hole.time_stamp = now;
        return;
    }
    // 3.
    if (weather.current.temp >= KEPT_OPEN_AIR) {
        // The stamp is set an hour ahead and the wait below adds its own hour: mild at minute 1000
        // gives a stamp of 1060, so freezing starts at 1120.
        hole.time_stamp = now + STARTS_FREEZING_AFTER;
        return;
    }
    // 4.
    const int64_t since = int64_t(now) - hole.time_stamp;
    if (since < STARTS_FREEZING_AFTER) return;
    if (since >= int64_t(FROZEN_OVER_HOURS) * 60) {
        free_map_object(map_index);
        return;
    }
    // The time stamp is not reset here, so the first refreeze call already counts the hour that
    // has passed: 60 of 14400 minutes gives 1 percent.
    set_map_object_kind(map_index, MK_REFREEZING_HOLE);
    Data[map_index].amount = uint16_t(std::min(ice, 0xFFFF));
    refreeze_ice_hole(map_index);
}

int refreeze_ice_hole(int map_index) {
    if (!map_index_valid(map_index) || Data[map_index].TYPE != MK_REFREEZING_HOLE) return 0;
    MapObject& hole = Data[map_index];
    const int ice = ice_thickness_at(hole.x, hole.y);
    if (ice <= ICE_GONE_AT_MOST) {
        free_map_object(map_index);
        return 0;
    }
    const double since = std::fabs(double(Plr.total_minutes) - double(hole.time_stamp));
    const double share = since / 60.0 / FROZEN_OVER_HOURS;
    if (share >= 1.0) {
        free_map_object(map_index);
        return 0;
    }
    // Both figures come from the stamp and the present ice, not from the last figures, so a
    // repeated call does not add up. After 100 hours over 100 mm of ice the share is about 0.417,
    // giving 42 mm and 42 percent.
    hole.amount = uint16_t(std::min(0xFFFF, int(std::ceil(ice * share))));
    const int percent = int(std::ceil(share * 100.0));
    hole.state = uint8_t(percent);
    return percent;
}
