// Body heat and frostbite; the heat of fires at a square.
#include "body/body_heat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "base/text_ring.h"
#include "body/fire_warmth.h"
#include "body/wounds.h"
#include "creatures/movement_commands.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/turn_state.h"
#include "maps/map_layers.h"
#include "maps/map_services.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "maps/weather_messages.h"
#include "objects/armour_protection.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/track_index.h"
#include "ui/message_line.h"

// Refilled at the start of each PLR_Lampotila pass. In water the effective and felt values stay 0
// and the candidate -1, since only the dry branch works them out.
BodyHeatReport body_heat_report{};

namespace {

constexpr int HEARTH = 4;
constexpr int HEARTH_STONES = 5;
constexpr int FROST_GAP_MINUTES = 60;
// Sizes the risk table, and frostbite rolls a part number below it, so it must stay in step with
// the body part codes.
constexpr int HEAT_PARTS = 17;  // skull .. foot

char last_temperature_word[40] = "";

int now() { return Plr.total_minutes; }

bool is_hearth(int x, int y) {
    const int code = terrain_at(x, y);
    return code == HEARTH || code == HEARTH_STONES;
}

struct PartClimate {
    // The effective temperature the bare part bears without getting cold. Clothing lowers it in
    // PLR_Lampotila, while frostbite compares the smoothed felt temperature with the bare value.
    int comfort;
    // Above this effective temperature the part gets at most a cold warning, never a wound.
    int frost;
};

PartClimate part_climate(int part) {
    switch (part) {
        case PART_SKULL: return {-5, -15};
        // At -100 the eyes stay out of the reckoning in any ordinary cold.
        case PART_EYE: return {-100, -100};
        case PART_FACE: return {-12, -15};
        case PART_NECK: case PART_ELBOW: case PART_HIP: case PART_GROIN: case PART_KNEE: return {0, -15};
        case PART_SHOULDER: case PART_UPPER_ARM: case PART_FOREARM: case PART_THIGH: case PART_CALF:
            return {5, -12};
        case PART_HAND: case PART_FOOT: return {12, -10};
        default: return {3, -20};  // thorax, abdomen
    }
}

// The heat of the fire or fire site record `i` standing at (x, y).
int fire_record_heat(int i) {
    const MapObject& f = Data[i];
    const bool hearth = is_hearth(f.x, f.y);
    int heat = 0;
    if (f.TYPE == MK_FIRE) {
        if (hearth) {
            // A start stamp later than the clock counts as just lit instead of giving negative
            // minutes.
            const int lit = std::max(0, now() - f.time_stamp);
            // A hearth warms up slowly: 90 minutes after lighting gives 30, and 80 is reached
            // after 240. During the first hour the record's state can hold the heat higher, so 30
            // minutes with state 40 gives 40, not 15.
            heat = std::clamp(lit / 3, 15, 80);
            if (lit < 60) heat = std::max(heat, int(f.state));
            if (terrain_at(f.x, f.y) == HEARTH && fire_burn_minutes(i) > 60 && heat < 50) heat = 50;
        } else {
            heat = std::clamp(fire_burn_minutes(i), 30, 90);
        }
    } else if (f.TYPE == MK_FIRE_SITE) {
        const int out = std::max(0, now() - int(f.expire_minute));
        // A hearth keeps part of its heat and loses one degree every six minutes: amount 180, out
        // for 120 minutes, gives 60 - 20 = 40. Off a hearth the fire site's own warmth counts, up
        // to 60.
        heat = hearth ? std::clamp(int(f.amount) / 3 - out / 6, 0, 70)
                      : std::min(fire_site_warmth(f.x, f.y, 0), 60);
    }
    if (debug_switch) {
        debug_message_format("Remains heat: %d", heat);
        debug_message_format("firesite_lifespan: %d", fire_site_age(i));
        const int burnt = fire_burn_minutes(i);
        debug_message_format("Kokonaisajan mukainen palon keskiarvo: %.2f",
                             double(burnt) / double(std::max(1, fire_site_age(i))));
    }
    return heat;
}

int fire_record_at(int x, int y) {
    const int fire = find_map_object(MK_FIRE, x, y);
    return fire >= 0 ? fire : find_map_object(MK_FIRE_SITE, x, y);
}

float outdoor_temperature() { return float(weather.current.temp); }

// Steps 5-7: the rate by the felt temperature, with the bands' caps, and
// the balance by the effective temperature.
float body_rate(float felt, float effective) {
    // Floor, not truncation, keeps negative values in the colder band: -4.5 becomes -5 and takes
    // the -5 band's rate.
    const int t = int(std::floor(felt));
    float rate = 0.0f;
    float cap = 1000.0f;
    float& body = Plr.bodytemp;
    // Rates are degrees a minute, so -0.016667 is about one degree an hour. The cap works at once,
    // not by the rate: at -30 or less a body at 37 drops straight to 36. From 15 to 24 the rate
    // stays 0 with no cap.
    if (t <= -30) rate = -0.2f, cap = 36.0f;
    else if (t <= -20) rate = -0.1f, cap = 36.5f;
    else if (t <= -10) rate = -0.05f, cap = 37.0f;
    else if (t <= -5) rate = -0.033333f, cap = 37.0f;
    else if (t <= 0) rate = -0.016667f, cap = 38.0f;
    else if (t <= 5) rate = -0.011111f, cap = 38.0f;
    else if (t <= 10) {
        rate = -0.008333f, cap = 39.0f;
        // A body in this narrow range is lifted to exactly 35.0, which PLR_Lampotila still counts
        // as cold for the wake reason.
        if (body > 34.5f && body < 35.0f) body = 35.0f;
    } else if (t <= 14) {
        rate = -0.005556f;
        if (body > 33.5f && body < 35.0f) body = 35.0f;
    }
    if (t >= 25 && t <= 35) rate = 0.008333f, cap = 38.0f;
    else if (t >= 36 && t <= 50) rate = 0.011111f, cap = 39.0f;
    else if (t >= 51 && t <= 70) rate = 0.016667f, cap = 40.0f;
    else if (t >= 71 && t <= 90) rate = 0.033333f, cap = 41.0f;
    else if (t > 90) rate = 0.1f, cap = 1000.0f;
    if (body > cap) body = cap;

    const float n = effective;
    float balance = 1000.0f;
    if (n < -30) balance = 35.8f;
    else if (n < -20) balance = 36.3f;
    else if (n < -15) balance = 36.7f;
    else if (n < -10) balance = 37.0f;
    else if (n <= 0) balance = 37.7f;
    else if (n < 5) balance = 38.2f;
    else if (n < 10) balance = 38.7f;
    else if (n < 15) balance = 39.2f;
    // Even when felt warmth would heat the body or hold it steady, it cools while above what the
    // surroundings support. With an effective 12 the balance is 39.2, so a body at 39.5 loses
    // 0.033333 a minute.
    if (rate >= 0.0f && body > balance) rate = -0.033333f;
    return rate;
}

void water_rate() {
    const int c = warmth_level();
    float rate, cap;
    if (c <= 5) rate = -0.4f, cap = 34.0f;
    else if (c <= 10) rate = -0.1333f, cap = 34.5f;
    else if (c <= 13) rate = -0.0833f, cap = 35.5f;
    else if (c <= 16) rate = -0.06f, cap = 36.5f;
    else if (c <= 18) rate = -0.04166f, cap = 36.8f;
    else rate = 0.0f, cap = 36.5f;
    if (c == 17 || c == 18) Plr.bodytemp = 36.8f;
    else if (Plr.bodytemp > cap) Plr.bodytemp = cap;
    // Wading chills half as fast as swimming: at class 12 the rate is -0.04165 instead of -0.0833.
    // The cap is the same for both.
    if (Plr.travel_mode == TRAVEL_WADING) rate /= 2.0f;
    Plr.bodytemp_change = rate;
}

// The limits themselves belong to the lower risk: 5 gives 0, 6 gives 1, 11 gives 2, 31 gives 3 and
// 46 gives 4.
int frost_risk(int d) { return d > 45 ? 4 : d > 30 ? 3 : d > 10 ? 2 : d > 5 ? 1 : 0; }

void frostbite(int candidate, const int* risk) {
    if (candidate < 0) return;
    // The gap holds only while the stamp is not ahead of the clock, so a stamp from a later time
    // can't block frostbite for long.
    if (int64_t(now()) - Plr.last_frostbite_minute < FROST_GAP_MINUTES &&
        Plr.last_frostbite_minute <= now())
        return;
    const int p = random_below(HEAT_PARTS);
    const int r = risk[candidate];
    // Varies the part struck: a random part takes the place of the coldest one if it is in the
    // same class, a mere warning for a warning or any wound risk for a wound risk.
    if (r <= 1 ? risk[p] == r : risk[p] >= 2) candidate = p;
    const PartClimate climate = part_climate(candidate);
    // The smoothed felt temperature lags behind the air, so a player who has just come out of the
    // warmth is spared for a while. Returning here leaves the hourly gap unstarted.
    if (Plr.felt_temperature >= climate.comfort) return;
    const int part_risk = risk[candidate];
    char text[200];
    if (part_risk == 1) {
        format_text(text, sizeof text, "!Your %s feels cold.", body_part_name(candidate, -1));
        show_message(text);
    } else if (part_risk >= 2) {
        static const char* const words[3] = {"minor", "serious", "severe"};
        // Risk 2 is minor, 3 serious and 4 severe; the same number goes to plr_add_wound as the
        // severity.
        const int severity = std::min(part_risk - 1, 3);
        format_text(text, sizeof text, ":You feel a %s frostbite in your %s.", words[severity - 1],
                    body_part_name(candidate, -1));
        show_message(text);
        pause_prompt();
        const int part = roll_body_part_hit(1000, -1, candidate);
        const int damage = random_below(10) + 1;
        plr_add_wound(damage, part, severity, 0, 6);
        Plr.knockout_ref = CAUSE_COLD;
    } else {
        return;
    }
    // A cold warning starts the gap as well, so it also puts off a wound by an hour.
    Plr.last_frostbite_minute = now();
}

}  // namespace

void reset_body_heat_state() {
    // A word kept from an earlier game would silence the first message of the next one if the
    // air's word were the same.
    last_temperature_word[0] = 0;
    body_heat_report = {};
}

int warmth_level() {
    const int ice = weather.current.ice;
    return ice >= 30 ? ice / 10 : 3;
}

int fire_site_age(int index) {
    if (!map_index_valid(index)) return 0;
    const MapObject& f = Data[index];
    int age = 0;
    // The time since going out plus the minutes in DATA: now 600, out at 540 and DATA 200 give
    // 260.
    if (f.TYPE == MK_FIRE_SITE) age = now() + int(f.DATA) - int(f.expire_minute);
    else if (f.TYPE == MK_FIRE) age = fire_burn_minutes(index);
    else return 0;
    if (f.day_stamp > 0 && Plr.days_played > f.day_stamp) age += (Plr.days_played - f.day_stamp) * 1440;
    return age;
}

int fire_heat_at(int x, int y) {
    const int i = fire_record_at(x, y);
    return i >= 0 ? fire_record_heat(i) : 0;
}

int fire_kind_warmth(int x, int y) {
    // The fire site is asked for first, the other way round from fire_record_at, so a square
    // holding both answers as a fire site.
    if (find_map_object(MK_FIRE_SITE, x, y) >= 0) return is_hearth(x, y) ? 60 : 10;
    if (find_map_object(MK_FIRE, x, y) >= 0) return is_hearth(x, y) ? 70 : 80;
    return 0;
}

float heat_at(int x, int y) {
    // The rows of the fires and fire sites of the map find those of the
    // 5 x 5 block, the map-object table unwalked: on each square the record
    // fire_record_at answers (a burning fire before a fire site, the highest
    // row of each), so that only their squares need their heat and their
    // kind of place worked out.
    struct Found { int index; int x, y; };
    // One record at most is kept for each square of the block, so 25 places are enough.
    Found fires[25];
    int found = 0;
    int fire_row[5][5], site_row[5][5];
    for (int dy = 0; dy < 5; ++dy)
        for (int dx = 0; dx < 5; ++dx) fire_row[dy][dx] = site_row[dy][dx] = -1;
    for (const uint8_t kind : {MK_FIRE, MK_FIRE_SITE}) {
        const int listed = kind_rows_listed(kind);
        for (int k = 0; k < listed; ++k) {
            const int i = kind_listed_row(kind, k);
            const MapObject& o = Data[i];
            if (o.TYPE != kind) continue;
            const int dx = int(o.x) - x, dy = int(o.y) - y;
            if (std::abs(dx) > 2 || std::abs(dy) > 2) continue;
            int& row = kind == MK_FIRE ? fire_row[dy + 2][dx + 2] : site_row[dy + 2][dx + 2];
            if (i > row) row = i;
        }
    }
    for (int dy = 0; dy < 5; ++dy)
        for (int dx = 0; dx < 5; ++dx) {
            const int row = fire_row[dy][dx] >= 0 ? fire_row[dy][dx] : site_row[dy][dx];
            if (row >= 0) fires[found++] = {row, x + dx - 2, y + dy - 2};
        }
    // Each fire's place first, the player's square last: the room values
    // the last reckoning leaves are the square's own.
    bool enclosed_fire[25] = {};
    // compute_room_temperature leaves its result in shared room values; bit 1 of its answer marks
    // an enclosed place.
    for (int k = 0; k < found; ++k) enclosed_fire[k] = (compute_room_temperature(fires[k].x, fires[k].y) & 1) != 0;
    const bool enclosed = (compute_room_temperature(x, y) & 1) != 0;
    float sum = 0.0f;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            int k = 0;
            while (k < found && !(fires[k].x == x + dx && fires[k].y == y + dy)) ++k;
            if (k == found || enclosed_fire[k] != enclosed) continue;
            float g = float(fire_record_heat(fires[k].index));
            // Indoors a cold fire place must be skipped, or the averaging below would add half of
            // the sum gathered so far.
            if (g == 0.0f) continue;
            // Indoors further fires add less, and the scan order matters. A heat of 60 one square
            // away gives 30; then 40 two squares away gives (40 + 30) / 2 / 2 = 17.5, so the sum
            // is 47.5.
            if (enclosed) g = (g + sum) / 2.0f;
            if (g > 0.0f) g /= float(std::max(1, std::max(std::abs(dx), std::abs(dy))));
            sum += g;
        }
    const float base = enclosed ? float(room_temperature) : outdoor_temperature();
    return base + sum;
}

int is_dry_afternoon() { return weather.current.weather_type <= 20 && Plr.hour >= 13 ? 1 : 0; }

// The raise fades: each later pass out of the water moves the value half way back to the felt
// temperature it works out.
void plr_raise_felt_warmth(int amount) { Plr.felt_temperature += amount; }

void PLR_Lampotila() {
    body_heat_report = {};
    body_heat_report.candidate = -1;
    int risk[HEAT_PARTS] = {};
    int candidate = -1;
    const bool in_water = Plr.travel_mode == TRAVEL_SWIMMING || Plr.travel_mode == TRAVEL_WADING;
    if (in_water) {
        water_rate();
    } else {
        // 2. The effective temperature.
        const float n = heat_at(player_x, player_y);
        body_heat_report.effective = n;
        char line[80];
        format_text(line, sizeof line, "Vaikuttava l\xE4mp\xF6tila: %.2f", double(n));
        debug_log("sleep", line);
        // 3. Each part's cold.
        float deviation = 0.0f, warmth = 0.0f;
        int worst = -1;
        for (int part = 0; part < HEAT_PARTS; ++part) {
            const PartClimate climate = part_climate(part);
            // For a hand with protection 5 the insulation is 15 and the bearable temperature 12 -
            // 15 = -3.
            const int insulation = std::min(40, 3 * plr_protection_at(part, 6));
            const int bearable = climate.comfort - insulation;
            if (n < float(bearable)) {
                // A bare hand at -20 has d = 32, which adds 5 to the deviation and gives risk 3.
                // With insulation 15, d is 17 - 15 = 2, which adds nothing and gives risk 0.
                const int d = int(std::fabs(n - float(bearable))) - insulation;
                deviation += float(d / 3) * 0.5f;
                risk[part] = frost_risk(d);
                // A wound risk needs three things together: air at or below the part's frost
                // limit, air below -15 and a body under 35 degrees. Otherwise only the warning is
                // left.
                if (n > float(climate.frost) || n >= -15.0f || Plr.bodytemp >= 35.0f)
                    risk[part] = std::min(risk[part], 1);
                // On a tie the later part becomes the candidate.
                if (risk[part] > 0 && d >= worst) worst = d, candidate = part;
            } else if (insulation > 0) {
                warmth += float(std::abs(climate.comfort - 2 * insulation)) / 10.0f;
            }
        }
        // 4. The felt temperature.
        const float t = deviation >= 1.0f ? 10.0f - deviation : std::max(n, n - 10.0f + warmth);
        body_heat_report.felt = t;
        // 5.-7. The rate.
        Plr.bodytemp_change = body_rate(t, n);
        // 8. The felt temperature follows by half.
        Plr.felt_temperature += (int(std::floor(t)) - Plr.felt_temperature) / 2;
    }
    // 9. The air's word and the cold wake.
    const char* word = weather_temperature_word();
    if (std::strcmp(word, last_temperature_word) != 0) {
        copy_text(last_temperature_word, word);
        char text[60];
        format_text(text, sizeof text, ":%s", word);
        show_message(text);
    }
    // Only the cold's own wake reason is cleared once the body is above 35; any other reason
    // stays.
    if (Plr.bodytemp <= 35.0f) plr_exposure_state = WAKE_COLD;
    else if (plr_exposure_state == WAKE_COLD) plr_exposure_state = 0;
    // 10. Frostbite.
    body_heat_report.candidate = candidate;
    body_heat_report.candidate_risk = candidate >= 0 ? risk[candidate] : 0;
    frostbite(candidate, risk);
    // 11.
    if (screen_hooks.refresh_status_panel) screen_hooks.refresh_status_panel();
}
