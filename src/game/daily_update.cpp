// The daily update.
#include "game/daily_update.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/platform.h"
#include "body/body_services.h"
#include "creatures/creature_services.h"
#include "game/death.h"
#include "game/player.h"
#include "game/save_load.h"
#include "game/save_set.h"
#include "game/screen_hooks.h"
#include "game/turn_state.h"
#include "maps/terrain_types.h"
#include "objects/map_object_table.h"
#include "objects/map_objects.h"
#include "society/quest_life.h"
#include "society/village_catch_up.h"
#include "work/work_services.h"

DailyServices default_daily_services() {
    DailyServices s{};
    s.rebuild_terrain_types = init_terrain_types;
    s.rot_pack_food = rot_pack_food;
    s.age_map_items = age_map_items;
    s.areal_itemizer = areal_itemizer;
    s.update_plant_patches = update_plant_patches;
    s.purge_old_tracks = purge_old_tracks;
    s.retire_stale_creature_records = retire_stale_creature_records;
    s.remove_expired_quests = expire_quests;
    s.plr_die = plr_die;
    s.daily_wound_change = daily_wound_change;
    s.refresh_status_panel = [] { screen_hooks.refresh_status_panel(); };
    s.roll_daily_human_presence = roll_daily_human_presence;
    s.creature_day = creature_day;
    s.drop_expired_area_events = drop_expired_area_events;
    return s;
}
DailyServices daily_services = default_daily_services();

namespace {

constexpr uint8_t KIND_CREATURE = 4;
constexpr int CREATURE_SLOTS = 500;

template <class F, class... A>
void call(F f, A... args) {
    if (f) f(args...);
}

std::string equip_trace_text;
// Centuries of days: a file that claims more is not read.
constexpr size_t EQUIP_TRACE_MOST = size_t(1) << 22;

// A trace its save never listed is taken when it is whole lines of numbers.
bool equip_trace_plausible(const void* data, size_t size) {
    const auto* text = static_cast<const char*>(data);
    bool digits = false, line_start = true;
    for (size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (c == '\n') {
            if (!digits) return false;
            digits = false;
            line_start = true;
        } else if (c == '-' && line_start) {
            line_start = false;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            line_start = false;
        } else {
            return false;
        }
    }
    return line_start;
}

// Adds the forest-spirit standing as one line to the daily trace.
void append_equip_line() {
    char line[16];
    format_text(line, sizeof line, "%d\n", int(Plr.Methaltij));
    equip_trace_text += line;
}

}  // namespace

void load_equip_trace() {
    std::vector<uint8_t> bytes;
    load_file_or_reset(EQUIP_LOG_FILE, bytes, EQUIP_TRACE_MOST, equip_trace_plausible);
    equip_trace_text.assign(bytes.begin(), bytes.end());
}

bool save_equip_trace() { return write_character_file(EQUIP_LOG_FILE, equip_trace_text.data(), equip_trace_text.size()); }

void reset_equip_trace() { equip_trace_text.clear(); }

void start_new_day() {
    const DailyServices& s = daily_services;
    // 1. Seasonal terrain follows the date.
    call(s.rebuild_terrain_types);

    // 2. The day count and the daily counters.
    Plr.days_played += 1;
    std::memset(Plr.skill_rises_today, 0, sizeof Plr.skill_rises_today);
    std::memset(Plr.recent_offerings, 0, sizeof Plr.recent_offerings);

    // 3. Everything that ages by days.
    call(s.rot_pack_food);
    call(s.age_map_items, 1);
    const int prepared = s.areal_itemizer ? s.areal_itemizer() : 0;
    call(s.update_plant_patches, prepared);
    call(s.purge_old_tracks);
    call(s.retire_stale_creature_records);
    call(s.remove_expired_quests);

    // 4. Starvation.
    if (Plr.starvation > 99) {
        Plr.cause_of_death = CAUSE_STARVATION;
        call(s.plr_die);
        return;
    }

    // 5. The day is marked done.
    Plr.day_change_mark = Plr.day;
    Plr.second_day_counter += 1;

    // 6. Wounds, the panel, and people around.
    call(s.daily_wound_change);
    call(s.refresh_status_panel);
    call(s.roll_daily_human_presence, 0);

    // 7. The daily trace line.
    append_equip_line();

    // 8. The creatures of the current map catch up with the day.
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE != KIND_CREATURE) continue;
        const int slot = o.DATA - 1000;
        if (slot < 0 || slot >= CREATURE_SLOTS) continue;
        call(s.creature_day, slot);
    }

    // 9. Old area records. (No map object keeps a flag by the day: there is
    // none to clear.)
    call(s.drop_expired_area_events);
}
