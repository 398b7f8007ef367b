// The weather model: planning the year, the hour step, sun and moon,
// daylight and moonlight, snow, wetness, crust and ice, plan averages and
// forecasts. The files are in weather_files.cpp.
#include "maps/weather.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/platform.h"
#include "maps/world_files.h"

WeatherModel weather;

namespace {

// A draw in 0..n (the generator's value modulo n + 1).
int draw(int n) {
    // A bound of 0 or less answers 0 without taking a number from the generator, which also keeps
    // the modulo below from dividing by zero.
    if (n <= 0) return 0;
    return ksm_rand() % (n + 1);
}
// The average of three draws, as a floating-point value.
double avg3(int a, int b, int c) { return (a + b + c) / 3.0; }
// Nearest whole number, halves away from zero.
int round_half_away(double v) { return int(std::lround(v)); }
// A chance of `in` out of `of` (draw(of - 1) < in).
bool chance(int in, int of) { return draw(of - 1) < in; }

constexpr double DEG_PER_RAD = 57.295827908797776;
constexpr double LATITUDE = 1.0821032524108887;  // 62 degrees north

// The days must rise along the list: plan_weather_year waits for each point's day by equality and
// divides by the distance between neighbouring days.
const WeatherFixedPoint DEFAULT_FIXED_POINTS[12] = {
    {15, -20, 8, 0, 0},  {45, -18, 8, 0, 0},  {75, -8, 8, 0, 0},  {105, 6, 6, 0, 0},
    {135, 8, 6, 0, 0},   {165, 16, 5, 0, 0},  {195, 20, 5, 0, 0}, {225, 16, 5, 0, 0},
    {255, 8, 6, 0, 0},   {285, 2, 6, 0, 0},   {315, -4, 6, 0, 0}, {340, -12, 6, 0, 0},
};

// The seven numbers are unpacked by position in set_default_pressure_types: two run lengths, wind
// base, two wind spreads, cloud spread, precipitation spread.
struct DefaultType {
    const char* name;
    uint8_t v[7];
};
// The position in this list is the type number that TYPE_SEQUENCE and a record's weather_type
// hold, so reordering the list changes the meaning of both.
const DefaultType DEFAULT_TYPES[9] = {
    {"very high pressure", {2, 5, 0, 1, 3, 2, 0}},
    {"high pressure", {3, 6, 1, 3, 10, 20, 0}},
    {"mild high pressure", {3, 6, 2, 4, 10, 30, 0}},
    {"unstable", {3, 6, 3, 4, 8, 60, 8}},
    {"rainy", {2, 4, 6, 4, 10, 80, 12}},
    {"stormy", {1, 2, 10, 10, 20, 80, 20}},
    {"mild low pressure", {3, 6, 2, 4, 10, 100, 10}},
    {"low pressure", {2, 4, 2, 4, 10, 100, 14}},
    {"very low pressure", {1, 3, 0, 2, 6, 120, 20}},
};

// Each row is a stage of the pressure cycle, walked downwards and round again; within a row
// pick_type favours the first column and seldom takes the third.
const uint8_t TYPE_SEQUENCE[4][3] = {{2, 1, 0}, {3, 4, 5}, {6, 7, 8}, {3, 4, 5}};

// Daylight factors for sun elevations -17 .. 6.
const float DAYLIGHT_TABLE[24] = {0.20f, 0.23f, 0.26f, 0.29f, 0.30f, 0.33f, 0.36f, 0.39f,
                                  0.42f, 0.46f, 0.50f, 0.53f, 0.56f, 0.59f, 0.62f, 0.66f,
                                  0.70f, 0.72f, 0.75f, 0.78f, 0.83f, 0.86f, 0.90f, 0.95f};

// One step of the wind direction from the previous day's.
int wind_step(int dir) {
    // Of the 101 equally likely draws, 40 keep the direction, 20 turn it one step to either side,
    // 11 turn it two steps back and 10 two steps on.
    int r = draw(100);
    int d = r <= 10 ? -2 : r <= 30 ? -1 : r <= 70 ? 0 : r <= 90 ? 1 : 2;
    // The remainder of a negative number is negative in C++, so 8 is added before the second
    // modulo: direction 0 turned by -2 gives -2, then 6.
    return ((dir + d) % 8 + 8) % 8;
}

int clamp_int(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

float daylight_factor_for_elevation(int elevation) {
    if (elevation > 6) return 1.0f;
    if (elevation <= -18) return 0.04f;
    // The two tests above leave -17..6 here, which maps onto the indices 0..23.
    return DAYLIGHT_TABLE[elevation + 17];
}

WeatherModel::WeatherModel() {
    // Built before main: nothing here may read a file or rely on other
    // globals being built. The tables are read when the first year is planned.
    std::memset(&current, 0, sizeof current);
    moon_day = moon_phase_distance = moon_light_base = 0;
    day = hour = last_temp_change = 0;
    std::memset(weather_plan, 0, sizeof weather_plan);
    sun = moon = SkyPosition{0, 0.0f, 0.0f};
    // Makes ensure_tables read the files at the first planning; the defaults set below hold until
    // then.
    tables_read = false;
    set_default_fixed_points();
    set_default_pressure_types();
    std::memcpy(type_sequence, TYPE_SEQUENCE, sizeof type_sequence);
}

void WeatherModel::set_default_fixed_points() {
    std::memcpy(fixed_points, DEFAULT_FIXED_POINTS, sizeof fixed_points);
}

void WeatherModel::set_default_pressure_types() {
    // The zero fill also ends the names: strncpy below copies at most one byte less than the
    // field, so its last byte stays 0.
    std::memset(pressure_types, 0, sizeof pressure_types);
    for (int i = 0; i < 9; ++i) {
        PressureType& t = pressure_types[i];
        std::strncpy(t.name, DEFAULT_TYPES[i].name, sizeof t.name - 1);
        const uint8_t* v = DEFAULT_TYPES[i].v;
        t.run1 = v[0];
        t.run2 = v[1];
        t.wind_base = v[2];
        t.wind1 = v[3];
        t.wind2 = v[4];
        t.cloud_spread = v[5];
        t.precip_spread = v[6];
    }
}

void WeatherModel::read_weather_tables() {
    // Each table falls back on its own, so a failed read of one leaves the other as read from its
    // file.
    if (!read_fixed_points()) set_default_fixed_points();
    if (!read_pressure_types()) set_default_pressure_types();
    // Set even when both reads failed, so ensure_tables does not try the files again for every
    // planned year.
    tables_read = true;
}

void WeatherModel::ensure_tables() {
    if (!tables_read) read_weather_tables();
}

// ------------------------------------------------------------------ sky

void WeatherModel::weather_sky_position(SkyPosition& out, int d, int h, int offset) const {
    // Meant for an offset of 0 or 1: an hour of 24 or more becomes hour 0 of the next day, and the
    // day after 359 is day 0.
    h += offset;
    if (h >= 24) {
        d = d >= 359 ? 0 : d + 1;
        h = 0;
    }
    // Stretch the 360-day year over the calendar's 365.
    int dc = d + (d > 60) + (d > 120) + (d > 180) + (d > 240) + (d > 300);
    // The sun's declination, zero at calendar day 81. For example d = 80 gives dc = 81, the sine
    // is 0, and at noon the sun stands 90 - 62 = 28 degrees high.
    double decl = std::asin(0.397772494 * std::sin((dc - 81) * 0.9863 * 0.017453277777777776));
    // The hour angle: 15 degrees an hour, zero at noon, when the elevation is greatest.
    double ha = (h - 12) * 0.26179938779915;
    double e = std::asin(std::cos(ha) * std::cos(LATITUDE) * std::cos(decl) +
                         std::sin(LATITUDE) * std::sin(decl));
    out.radians = float(e);
    out.sine = float(std::sin(e));
    // The cast cuts towards zero, so elevations between -1 and 1 degree all read as 0.
    out.degrees = int(e * DEG_PER_RAD);
}

// The moon runs on the sun's formula: moon_bookkeeping turns its lag behind the sun into a day and
// an hour of its own, which must be set before this is called.
void WeatherModel::refresh_moon_angles() {
    SkyPosition next;
    weather_sky_position(moon, moon_day, current.moon_hour, 0);
    weather_sky_position(next, moon_day, current.moon_hour, 1);
    current.moon_angle = moon.degrees;
    current.moon_angle_next = next.degrees;
}

void WeatherModel::moon_bookkeeping(bool refresh_shift) {
    const int p = current.moon_cycle_pos;
    // A phase lasts 88.5 hours. Adding half of that centres phase 0 on the start of the cycle:
    // position 44 gives 88.25 and phase 0, position 45 gives 89.25 and phase 1.
    double pos = p + 44.25;
    if (pos > MOON_CYCLE_HOURS) pos -= MOON_CYCLE_HOURS;
    current.moon_phase = uint8_t(clamp_int(int(pos / 88.5), 0, 7));
    // The moon falls 24 hours behind the sun over one cycle. Halfway through, the shift is -12, so
    // midnight becomes moon hour 12 and the moon stands highest then. The hour step refreshes the
    // shift at noon only; between refreshes the moon keeps pace with the clock.
    if (refresh_shift) current.moon_hour_shift = round_half_away(p / double(MOON_CYCLE_HOURS) * -24.0);
    int mh = current.moon_hour_shift + hour;
    if (mh < 0) mh += 24;
    current.moon_hour = mh % 24;
    // The moon's day of the year, kept within the year (a day before day 0
    // is the same day of the previous year, not a negative day).
    int md = int(day - p / double(MOON_CYCLE_HOURS) * 360.0);
    moon_day = ((md % 360) + 360) % 360;
    refresh_moon_angles();
}

// Relies on moon_phase_distance, so update_moonlight sets that first. The base can pass 100 when
// the moon is high; the caps hold the partial phases down: base 120 at distance 2 gives 72, cut to
// 70.
int WeatherModel::moonlight_for(int base) const {
    switch (moon_phase_distance) {
        case 4: return base;
        case 3: return std::min(90, round_half_away(base * 0.8));
        case 2: return std::min(70, round_half_away(base * 0.6));
        case 1: return std::min(50, round_half_away(base * 0.25));
        default: return 0;
    }
}

int WeatherModel::update_moonlight(int minutes) {
    const int phase = current.moon_phase;
    if (current.moon_angle < -4 || phase == 0) {
        // The distance from phase 0, counted the shorter way round: phase 4 gives 4, phase 5 gives
        // 3 and phase 7 gives 1.
        moon_phase_distance = phase <= 4 ? phase : 8 - phase;
        moon_light_base = 0;
        current.moonlight = 0;
        return 0;
    }
    moon_phase_distance = phase <= 4 ? phase : 8 - phase;
    // A straight line through 25 at the horizon and 100 at 18 degrees; at the lowest lit
    // elevation, -4, it gives 8.
    moon_light_base = int(current.moon_angle / 18.0 * 75.0 + 25.0);
    int now = moonlight_for(moon_light_base);
    int next = 0;
    if (current.moon_angle_next >= -4)
        next = moonlight_for(int(current.moon_angle_next / 18.0 * 75.0 + 25.0));
    // Moves from this hour's light towards the next hour's by the minutes passed: from 40 to 60 at
    // minute 30 gives 50. With 0 minutes the result is the light at the start of the hour.
    int move = std::abs(next - now) * minutes / 60;
    int v = next >= now ? now + move : now - move;
    current.moonlight = clamp_int(v, 0, 100);
    return current.moonlight;
}

// Must follow update_moonlight for the same moment, because it adds current.moonlight, worth up to
// 0.66.
float WeatherModel::update_daylight(int minutes) {
    float a = daylight_factor_for_elevation(current.sun_angle);
    float b = daylight_factor_for_elevation(current.sun_angle_next);
    float move = float_abs(b - a) * float(minutes) / 60.0f;
    float d = b >= a ? a + move : a - move;
    d += current.moonlight / 100.0f * 0.66f;
    // Clouds dim only light below 0.8: 0.5 under 40 percent cloud becomes 0.3, while 0.8 or more
    // is left as it is.
    if (d < 0.8f) d = d * float(100 - current.pilvisyys) / 100.0f;
    // The factor never leaves its range: full overcast at night is as dark
    // as a clear moonless night, not darker.
    if (d > 1.0f) d = 1.0f;
    if (d < 0.04f) d = 0.04f;
    current.daylight = d;
    return d;
}

// Returns the degrees to add to planned temperature t, given sun elevation e. The sun sets the
// base, clouds damp it, and wind direction and speed shift the result. It changes no state, so the
// forecast can use it too.
int WeatherModel::hourly_temperature_change(int t, int e, int dir, int speed, int cloud) const {
    int base;
    if (e < -1) base = -4;
    else if (e <= 1) base = -5;
    else if (e <= 3) base = -4;
    else if (e <= 7) base = -3;
    else if (e <= 11) base = -2;
    else if (e <= 15) base = -1;
    else if (e <= 19) base = 0;
    else if (e <= 23) base = 1;
    else if (e <= 27) base = 2;
    else base = 2 + (e - 28) / 4;
    int v = base;
    // Clouds weaken cooling and warming alike: a clear night's -4 becomes -2 from 50 percent cloud
    // and -1 from 75 percent.
    if (cloud >= 75) v = round_half_away(base / 3.0);
    else if (cloud >= 50) v = round_half_away(base * 0.5);
    // Above zero the cooling is halved, with halves rounded away from zero: -5 becomes -3. This
    // comes before the wind, whose share is not halved.
    if (t > 0 && v < 0) v = round_half_away(v * 0.5);
    if (dir <= 1 || dir == 7) v -= 3;
    else if (dir == 2) v += t >= 10 ? 3 : -3;
    else if (dir >= 3 && dir <= 5) v += 4;
    else if (dir == 6 && t < 0) v += 6;
    // Every limit the wind speed passes costs one more degree: speed 19 passes 5, 10, 16 and 18
    // and takes 4 off.
    const int limits[7] = {5, 10, 16, 18, 20, 21, 22};
    for (int l : limits)
        if (speed > l) --v;
    return v;
}

// ------------------------------------------------------------- planning

int WeatherModel::precipitation_potential(int cloudiness, int spread) {
    if (cloudiness < 30) return 0;
    return int(avg3(draw(spread), draw(spread), draw(spread)) + 0.5);
}

int WeatherModel::pick_type(int row) const {
    // Of the 101 draws, 50 take the first column, 40 the second and 11 the third. The mask keeps
    // the row in 0..3 and the clamp keeps the type in 0..8.
    int r = draw(100);
    int col = r < 50 ? 0 : r < 90 ? 1 : 2;
    return clamp_int(type_sequence[row & 3][col], 0, 8);
}

// Fills one half of the two-year plan, the first for b below 360 and the second otherwise. Each
// day gets its type first, since wind, clouds and rain are drawn from that type's spreads; snow,
// ice and moon fields stay zero here.
void WeatherModel::plan_weather_year(int b) {
    ensure_tables();
    b = b >= 360 ? 360 : 0;
    WeatherRecord* plan = weather_plan + b;
    std::memset(plan, 0, sizeof(WeatherRecord) * 360);

    // 1. Runs of pressure types.
    int row = 0;
    int type = pick_type(row);
    // run1 is drawn twice and so weighs more than run2. With run1 = 2 and run2 = 5 the mean is 0
    // to 3, giving runs of 1 to 4 days.
    auto run_length = [&](int t) {
        const PressureType& p = pressure_types[t];
        // "+ 1.5" is added to the mean of the three draws; a run lasts a day at least.
        int n = int(avg3(draw(p.run1), draw(p.run2), draw(p.run1)) + 1.5);
        return n < 1 ? 1 : n;
    };
    int left = run_length(type);
    for (int j = 0; j < 360; ++j) {
        if (left <= 0) {
            // At the end of a run 80 draws of 101 move on to the next row; the others pick again
            // from the same row, possibly the same type.
            if (draw(100) > 20) row = (row + 1) & 3;
            type = pick_type(row);
            left = run_length(type);
        }
        plan[j].weather_type = uint8_t(type);
        --left;
    }

    // 2.-3. Temperatures along lines between the drawn fixed points.
    auto draw_point = [&](int k) {
        // The mean of three draws gathers the values near the middle. Mean 20 and spread 5 give 15
        // to 25. The drawn value is also stored in fixed_points, so every planned year overwrites
        // it.
        WeatherFixedPoint& f = fixed_points[k];
        int s = f.spread;
        int t = int(f.mean - s + 0.5 + avg3(draw(2 * s), draw(2 * s), draw(2 * s)));
        f.drawn = int8_t(clamp_int(t, -128, 127));
        return int(f.drawn);
    };
    const WeatherFixedPoint& first = fixed_points[0];
    const WeatherFixedPoint& last = fixed_points[11];
    // The year opens partway along the line from the last point of the year before to the first
    // point of this one, so the last point is drawn first.
    int t_last = draw_point(11);
    int t_reached = draw_point(0);  // the point the line heads for
    int next = 0;                   // index of that point
    int next_day = first.day;
    double slope = double(t_reached - t_last) / double(first.day - last.day + 360);
    // With the default days 340 and 15 the line is 35 days long and 20 of them are past at day 0:
    // from -12 to -19 the slope is -0.2 and the line starts at -16.
    double line = (360 - last.day) * slope + t_last;
    double smooth = line + draw(8) - 4;
    int spread = last.spread;
    for (int j = 0; j < 360; ++j) {
        if (j == next_day) {
            int reached = next;
            int reached_t = t_reached;
            next = (next + 1) % 12;
            // After the last point the line heads for point 0 of the following year, day 15 + 360
            // = 375, which the loop does not reach; it only gives the closing days their slope.
            next_day = fixed_points[next].day + (next == 0 ? 360 : 0);
            t_reached = draw_point(next);
            slope = double(t_reached - reached_t) / double(next_day - j);
            spread = fixed_points[reached].spread;
        }
        line += slope;
        // Each day halves the distance to the line and then adds a swing of up to the spread
        // either way, so a cold or warm spell lingers for some days and fades.
        smooth = (line + smooth) / 2.0 + draw(2 * spread) - spread;
        plan[j].temp = int(smooth + 0.5);
    }

    // 4.-6. Wind and clouds of each day's type.
    int dir = wind_step(0);
    for (int j = 0; j < 360; ++j) {
        // The base is the least wind a type can have: the default stormy type, with base 10 and
        // spreads 10 and 20, gives speeds 10 to 23.
        const PressureType& p = pressure_types[plan[j].weather_type];
        // "+ wind base + 0.5" is added to the mean of the three draws.
        int speed = int(avg3(draw(p.wind1), draw(p.wind2), draw(p.wind1)) + p.wind_base + 0.5);
        plan[j].wndspeed = int8_t(clamp_int(speed, 0, 127));
        dir = wind_step(dir);
        plan[j].wind_dir = uint8_t(dir);
        int cloud = int(avg3(draw(p.cloud_spread), draw(p.cloud_spread), draw(p.cloud_spread)) + 0.5);
        // Cloudiness is a percentage: the widest spread would give 120.
        cloud = clamp_int(cloud, 0, 100);
        plan[j].pilvisyys = uint8_t(cloud);
        // Uses the clamped cloudiness, and a day below 30 percent cloud gets no rain potential at
        // all.
        plan[j].rain_potential = uint8_t(clamp_int(precipitation_potential(cloud, p.precip_spread), 0, 255));
    }
}

// ------------------------------------------------------------- stepping

WeatherRecord WeatherModel::init_weather(WeatherRecord& out, int d, int h) {
    // Here days count from 1, while the model's own day counts from 0; hence the d - 1 in the call
    // below.
    d = clamp_int(d, 1, 360);
    h = clamp_int(h, 0, 23);
    // Both halves are needed from the start: the hour step reads the day after the current one,
    // which for day 359 lies in the second half.
    plan_weather_year(0);
    plan_weather_year(360);
    day = 0;
    hour = 0;
    current = weather_plan[0];
    current.snow = 150 + draw(250);
    current.snow_wetness = 0;
    current.snowtopice = 0;
    // Below zero the value measures ice, with more negative meaning thicker; above zero it is
    // water warmth, compared with ten times the air temperature.
    current.ice = -450 - draw(350);
    SkyPosition next;
    weather_sky_position(sun, 0, 0, 0);
    weather_sky_position(next, 0, 0, 1);
    current.sun_angle = sun.degrees;
    current.sun_angle_next = next.degrees;
    current.moon_cycle_pos = draw(MOON_CYCLE_HOURS);
    // The order matters: moon angles first, then the moonlight that reads them, then the daylight
    // that adds the moonlight.
    moon_bookkeeping(true);
    update_moonlight(0);
    update_daylight(0);
    last_temp_change = 0;
    // Walks hour by hour from the first midnight, so snow, crust and ice reach the start date by
    // the usual rules: day 180, hour 12 takes 4308 steps.
    weather_advance_to(out, d - 1, h);
    out = current;
    return current;
}

WeatherRecord WeatherModel::weather_hour_step(WeatherRecord& out) {
    WeatherRecord& c = current;
    // 1. The clock.
    ++hour;
    if (hour >= 24) {
        hour = 0;
        ++day;
        if (day >= 360) {
            day = 0;
            // The second year becomes the current one before a new second year is planned, so the
            // days a forecast has already read across the year's end still come true.
            std::memcpy(weather_plan, weather_plan + 360, sizeof(WeatherRecord) * 360);
            plan_weather_year(360);
        }
        // The new day's plan replaces the whole record, so whatever must last past midnight is put
        // back by hand; a new lasting field needs a line here too.
        WeatherRecord kept = c;
        c = weather_plan[day];
        c.snow = kept.snow;
        c.snow_wetness = kept.snow_wetness;
        c.snowtopice = kept.snowtopice;
        c.ice = kept.ice;
        c.moon_hour_shift = kept.moon_hour_shift;
        c.moon_cycle_pos = kept.moon_cycle_pos;
        c.moon_hour = kept.moon_hour;
        // The sun goes on from where it stood: this hour's elevation is the
        // one computed for it an hour ago.
        c.sun_angle = kept.sun_angle;
        c.sun_angle_next = kept.sun_angle_next;
    } else {
        // 2. Within the day: between this day's and the next day's values.
        const WeatherRecord& a = weather_plan[day];
        const WeatherRecord& b = weather_plan[day + 1];
        // For example temperatures 4 and 10 at hour 6 give 4.5 + 1.5 = 6. Wind direction and rain
        // potential are not blended and keep the day's value.
        auto lerp = [&](int x, int y) { return int(x + 0.5 + (y - x) / 24.0 * hour); };
        c.temp = lerp(a.temp, b.temp);
        c.wndspeed = int8_t(clamp_int(lerp(a.wndspeed, b.wndspeed), -128, 127));
        c.pilvisyys = uint8_t(clamp_int(lerp(a.pilvisyys, b.pilvisyys), 0, 100));
        c.spare = uint8_t(clamp_int(lerp(a.spare, b.spare), 0, 255));
    }
    // 3. The sun.
    SkyPosition next;
    // Must come before sun_angle_next is replaced below, as last hour's look ahead is this hour's
    // elevation.
    c.sun_angle = c.sun_angle_next;
    weather_sky_position(next, day, hour, 1);
    weather_sky_position(sun, day, hour, 0);
    c.sun_angle_next = next.degrees;
    // 4. The moon and the light.
    c.moon_cycle_pos = c.moon_cycle_pos + 1 > MOON_CYCLE_HOURS - 1 ? 0 : c.moon_cycle_pos + 1;
    moon_bookkeeping(hour == 12);
    update_moonlight(0);
    update_daylight(0);
    // 5. The hour's warming or cooling.
    int g = hourly_temperature_change(c.temp, c.sun_angle, c.wind_dir, c.wndspeed, c.pilvisyys);
    // The change does not pile up: the next step takes the temperature from the plan again before
    // adding its own.
    c.temp += g;
    last_temp_change = g;
    // 6. Precipitation.
    int level = 0;
    if (c.rain_potential > 0) {
        // A potential of 10 with a draw of 4 leaves k = 6, so o is 0..6 and the level is 1 or 2;
        // level 3 needs k of at least 7. A draw as high as the potential means a dry hour.
        int k = c.rain_potential - draw(15);
        if (k > 0) {
            int o = draw(k);
            level = o <= 2 ? 1 : o <= 6 ? 2 : 3;
        }
    }
    c.rain = uint8_t(level);
    // Comes before the kind is chosen, so cooling by the fall itself can turn rain to snow: 4
    // degrees at level 2 drops to 2, where all three kinds are possible.
    if (c.temp >= 3) c.temp -= level;
    // 7. Its kind.
    if (level == 0) c.raintype = 0;
    else if (c.temp > 2) c.raintype = 1;
    else if (c.temp <= -2) c.raintype = 3;
    else {
        // Between -1 and 2 degrees the three kinds are about equally likely; 3 adds to the snow as
        // snowfall, 1 acts as rain below, and 2 adds snow about half the time.
        int r = draw(100);
        c.raintype = r <= 33 ? 3 : r <= 66 ? 2 : 1;
    }
    // 8. Snowfall.
    if (c.raintype == 3) c.snow += level == 3 ? 4 : level;
    else if (c.raintype == 2 && draw(100) > 50) c.snow += 1;
    // 9.-12. The waters.
    const int T = c.temp;
    int I = c.ice;
    if (10 * T > I) {
        const int old = I;
        if (I < 0 && T > 1) {
            // Deep snow shields the ice: above 150 it thaws only in air warmer than 5 degrees, and
            // then by 1 an hour before rain is added.
            if (c.snow > 150) {
                if (T > 5) I += 1;
            } else if (T < 5) {
                if (chance(8, 11)) I += 1;
            } else if (T <= 9) {
                I += 1;
            } else {
                I += 2;
            }
            if (c.raintype == 1) I += level;
        }
        // Not an else: ice that reached zero just above can begin to warm as water in the same
        // hour.
        if (I >= 0) {
            // The gap is taken from the value at the start of the hour: at 15 degrees and 30 the
            // gap is 120 and warming is certain; below 100 it has 5 chances in 11.
            if (10 * T - old >= 100) I += 1;
            else if (chance(5, 11)) I += 1;
        }
    }
    if (I > 0 && 10 * T < I) I -= 1;
    // Frost thickens the ice only down to thirty times the temperature: at -10 degrees growth
    // stops at -300.
    if (T < 0 && 30 * T < I) {
        // The colder it is, the likelier the growth: 3 in 11 at -3 degrees, certain from -11 down.
        if (chance(std::abs(T), 11)) {
            if (chance(6, 11)) I -= 1;
            if (I > -500) {
                // Snow slows the freezing by lowering B: without snow the ice grows by 1, 2 or 3
                // with about equal chance, with 400 of snow B seldom reaches 1000, and above 1500
                // this part adds nothing.
                int B = draw(1500) - c.snow;
                if (B >= 0 && B <= 499) I -= 1;
                else if (B >= 500 && B <= 999) I -= 2;
                else if (B >= 1000) I -= 3;
            }
        }
    }
    // Ice this thin is broken up by wind: speeds over 12 always open the water, speeds 7 to 12 in
    // about a third of the hours.
    if (I >= -5 && I <= -1) {
        if (c.wndspeed > 12 || (c.wndspeed >= 7 && chance(33, 101))) I = 0;
    }
    c.ice = I;
    // 13. Melting.
    if (T > 0) {
        // Rounded up, so the slightest thaw takes at least 1: 1 to 4 degrees melt 1, 5 to 8
        // degrees melt 2.
        c.snow -= int(std::ceil(T * 0.25));
        if (c.raintype == 1) c.snow -= level;
    }
    if (c.snow < 0) {
        c.snow = 0;
        c.snow_wetness = 0;
        c.snowtopice = 0;
    }
    // 14. Wetness and crust.
    if (c.snow > 0) {
        if (c.raintype == 1) c.snow_wetness += 5 * level;
        if (T > 0) {
            c.snow_wetness += T > 4 ? 2 : 1;
            // Sunshine under light cloud adds to the thaw in two stages: at 6 degrees with the sun
            // at 25, wetness gains 2 + 2 + 2 and the crust loses 10 + 25.
            if (c.pilvisyys < 50) {
                if (c.sun_angle > 10) c.snow_wetness += 2;
                if (c.sun_angle > 20) {
                    c.snow_wetness += 2;
                    c.snowtopice -= 10;
                }
            }
            c.snowtopice -= 25;
        }
        // Frost turns wetness into crust: at -5 degrees the crust gains 35 and wetness loses 10,
        // so growth ends once the wetness is spent.
        if (T < 0 && c.snow_wetness > 0) {
            c.snowtopice += std::abs(7 * T);
            c.snow_wetness += 2 * T;
        }
        if (c.raintype == 3 && c.snowtopice > 0) c.snowtopice -= level;
    }
    c.snow_wetness = clamp_int(c.snow_wetness, 0, 100);
    c.snowtopice = clamp_int(c.snowtopice, 0, 250);
    // Comes after the melting and the 0..250 clamp, so the crust is never thicker than the snow
    // that holds it.
    if (c.snowtopice > c.snow) c.snowtopice = c.snow;
    out = c;
    return c;
}

WeatherRecord WeatherModel::weather_advance_hours(WeatherRecord& out, int hours) {
    hours = clamp_int(hours, 0, 255);
    // Fills the answer even when no hour is stepped.
    out = current;
    for (int i = 0; i < hours; ++i) weather_hour_step(out);
    return out;
}

// The target day counts from 0. The current hour gives 0, not a full year, and a moment already
// past means next year's: one hour back gives 8639.
int WeatherModel::hours_until(int target_day, int target_hour) const {
    int t = ((target_day % 360) + 360) % 360 * 24 + clamp_int(target_hour, 0, 23);
    int n = ((day % 360) + 360) % 360 * 24 + clamp_int(hour, 0, 23);
    return ((t - n) % (360 * 24) + 360 * 24) % (360 * 24);
}

int WeatherModel::weather_advance_to(WeatherRecord& out, int target_day, int target_hour) {
    int steps = hours_until(target_day, target_hour);
    out = current;
    for (int i = 0; i < steps; ++i) weather_hour_step(out);
    return steps;
}

// ------------------------------------------------------ reading the plan

void WeatherModel::weather_plan_average(int out[2], int from, int to) const {
    // Answers the mean temperature, cut towards zero, and the sum, not the mean, of the rain
    // potentials, both end days included. An empty or one-day range leaves both at 0.
    out[0] = out[1] = 0;
    if (from < 1) from = 1;
    // Days 720 and 721 are never planned.
    if (to > 719) to = 719;
    if (from >= to) return;
    long temp_sum = 0, rain_sum = 0;
    for (int j = from; j <= to; ++j) {
        temp_sum += weather_plan[j].temp;
        rain_sum += weather_plan[j].rain_potential;
    }
    out[0] = int(temp_sum / (to - from + 1));
    out[1] = int(rain_sum);
}

const char* WeatherModel::forecast_comparison_text(int x, int p, int t) const {
    // One shared buffer: the next call overwrites the text, which is why weather_forecast_text
    // copies each answer before asking for another.
    static char text[160];
    const char* cmp = x <= -8 ? "much colder than"
                      : x <= -5 ? "colder than"
                      : x <= -2 ? "slightly colder than"
                      : x <= 1  ? "about the same as"
                      : x <= 4  ? "slightly warmer than"
                      : x <= 7  ? "warmer than"
                                : "much warmer than";
    // For example x = -6, p = 4, t = 2 reads "colder than now. It will be raining a little."
    const char* amount = p == 0 ? "." : p <= 5 ? " a little." : p <= 12 ? "." : " a lot.";
    format_text(text, sizeof text, "%s now. %s%s%s", cmp, p != 0 ? "It will be " : "It won't be ",
                t >= 0 ? "raining" : "snowing", amount);
    return text;
}

const char* WeatherModel::weather_forecast_text(int grade, int d, int h) const {
    static char text[600];
    d = clamp_int(d, 1, 360);
    grade = clamp_int(grade, 0, 3);
    const WeatherRecord& today = weather_plan[d - 1];
    // For day 360 this is the first day of the second planned year.
    const WeatherRecord& tomorrow = weather_plan[d];
    const int now = current.temp;
    int day_diff = today.temp +
                   hourly_temperature_change(today.temp, 0, today.wind_dir, today.wndspeed, today.pilvisyys) -
                   now;
    int tomorrow_diff = tomorrow.temp +
                        hourly_temperature_change(tomorrow.temp, 0, tomorrow.wind_dir, tomorrow.wndspeed,
                                                  tomorrow.pilvisyys) -
                        now;
    int night_t = (today.temp + tomorrow.temp) / 2;
    int night_diff =
        night_t + hourly_temperature_change(night_t, -2, today.wind_dir, today.wndspeed, today.pilvisyys) - now;
    int p_day = today.rain_potential;
    int p_night = (today.rain_potential + tomorrow.rain_potential) / 2;
    int p_tomorrow = tomorrow.rain_potential;
    const double certainty[4] = {0.25, 0.5, 0.75, 1.0};
    const double c = certainty[grade];
    // A lower grade pulls differences and rain towards zero: at grade 0 a change of -8 is told as
    // -2, "slightly colder than", and a rain potential of 3 becomes 0, so no rain is foretold.
    auto sure = [c](int v) { return int(v * c); };
    text[0] = 0;
    char part[200];
    // Before noon the text covers the day and the night; from noon on, the night and tomorrow.
    if (h < 12) {
        copy_text(part, forecast_comparison_text(sure(day_diff), sure(p_day), today.temp));
        append_text(text, sizeof text, "During the day the temperature will be ");
        append_text(text, sizeof text, part);
        append_text(text, sizeof text, " ");
    }
    copy_text(part, forecast_comparison_text(sure(night_diff), sure(p_night), today.temp));
    append_text(text, sizeof text, "During the night the temperature will be ");
    append_text(text, sizeof text, part);
    if (h >= 12) {
        copy_text(part, forecast_comparison_text(sure(tomorrow_diff), sure(p_tomorrow), tomorrow.temp));
        append_text(text, sizeof text, " Tomorrow the temperature will be ");
        append_text(text, sizeof text, part);
    }
    return text;
}
