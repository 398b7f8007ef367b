#include "maps/map_services.h"

#include <algorithm>

#include "base/stubs.h"
#include "game/screen_hooks.h"
#include "maps/local_store.h"
#include "maps/terrain_queries.h"
#include "maps/weather.h"
#include "objects/map_kinds.h"

WeatherAverage weather_history_average(int from_day, int to_day) {
    // The plan keeps this year's days and next year's (days 1..720 of it);
    // last year's are dropped when the year turns, so a window reaching
    // back past the year's first day holds only the days of this year.
    from_day = std::clamp(from_day, 1, WEATHER_PLAN_DAYS - 2);
    to_day = std::clamp(to_day, 1, WEATHER_PLAN_DAYS - 2);
    if (from_day > to_day) from_day = to_day;
    long temperature = 0;
    int precipitation = 0;
    for (int d = from_day; d <= to_day; ++d) {
        // Day d of the year is the plan's day d - 1.
        const WeatherRecord& w = weather.weather_plan[d - 1];
        temperature += w.temp;
        precipitation += w.rain_potential;
    }
    return WeatherAverage{double(temperature) / double(to_day - from_day + 1), precipitation};
}
// The creature goes to the stored map of its home cell; it stays when the
// cell has no stored map or its record could not be written.
int send_creature_off_map(int creature, int world_x, int world_y) {
    return zoom_move_creature_to_stored(creature, world_x, world_y);
}

// The console's judgement of a stored map is the store's own rule of
// keeping it, verdicts and all in "zi_debug.txt".
int zoom_count_important(int age_days) { return zoom_map_worth_keeping(age_days); }

// The working local map keeps its things in one list of entries; the used
// ones are what it has to spare no more.
int zoom_extras_used() {
    int used = 0;
    for (const MapObject& o : zoom_work.objects) used += map_kind_is_used(o.TYPE);
    return used;
}

const char* weather_temperature_word() {
    // What the air feels like to someone standing in it; the words change
    // where clothing starts to matter.
    struct Band {
        int at_most;
        const char* word;
    };
    static const Band bands[] = {{-30, "bitterly cold"}, {-15, "very cold"}, {-5, "cold"}, {0, "frosty"},
                                 {7, "chilly"},          {14, "cool"},       {20, "mild"}, {26, "warm"}};
    for (const Band& b : bands)
        if (weather.current.temp <= b.at_most) return b.word;
    return "hot";
}

// The map's border: the information panel drawn anew.
void rebuild_map_border() { screen_hooks.draw_map_info_panel(0); }
// Game keeps away from the land around a settlement.
int world_cell_rejects_trap_catch(int wx, int wy) { return site_within_radius(wx, wy, 1); }
void refresh_scale_box() { screen_hooks.draw_map_info_panel(1); }
