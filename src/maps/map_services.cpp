#include "maps/map_services.h"

#include <algorithm>

#include "base/stubs.h"
#include "maps/local_store.h"
#include "maps/weather.h"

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

// Not built yet: the working local map reports no entries.
int zoom_count_important(int) {
    KSM_STUB("zoom_count_important");
    return 0;
}
int zoom_extras_used() {
    KSM_STUB("zoom_extras_used");
    return 0;
}

// Not built yet: no temperature word, no border, and no world cell keeps
// the trap catch away.
const char* weather_temperature_word() { KSM_STUB("weather_temperature_word"); return ""; }
void rebuild_map_border() { KSM_STUB("rebuild_map_border"); }
int world_cell_rejects_trap_catch(int, int) { KSM_STUB("world_cell_rejects_trap_catch"); return 0; }
void refresh_scale_box() { KSM_STUB("refresh_scale_box"); }
