// The console's single keys: test switches, the clock and the weather,
// the player's body and place, items, and the creature menu, the map-object
// report and the item inspector (console_creature_menu.cpp,
// console_report.cpp, console_inspector.cpp).
#include "console/console_keys.h"

#include <cstdint>
#include <cstring>

#include "base/platform.h"
#include "body/body_services.h"
#include "body/work_body_services.h"
#include "console/console.h"
#include "console/console_steps.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_steps.h"
#include "game/clock.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/turn_state.h"
#include "maps/culture_regions.h"
#include "maps/local_store.h"
#include "maps/map_layers.h"
#include "maps/markers.h"
#include "maps/sight.h"
#include "maps/terrain_queries.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "maps/weather_messages.h"
#include "objects/inventory_services.h"
#include "objects/item_makers.h"
#include "objects/item_tags.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/map_objects.h"
#include "objects/object_store.h"
#include "society/village_debts.h"
#include "society/villages.h"
#include "ui/message_line.h"
#include "ui/prompts.h"
#include "work/wandering_groups.h"

namespace {

// Colours of the typed values, as the keys ask for them.
constexpr uint32_t TYPED_COLOUR_DAYS = 0;
constexpr uint32_t TYPED_COLOUR_PLACE = 15;
constexpr uint32_t TYPED_COLOUR_NAME = 255;
constexpr uint32_t TYPED_COLOUR_GRADE = 10;

constexpr int DAYS_MAX = 3650;
constexpr uint8_t TERRAIN_TEST_VILLAGE = 239;
constexpr int KIND_GROUP_RECORD = 11;
constexpr uint8_t DAY_MARK_UNSEEN = 31;  // no day of the month: the daily update runs at 8:00

int32_t toggled(int32_t value) { return value ? 0 : 1; }

// ------------------------------------------------------------ the clock

// The weather starts afresh for today at the current hour and the game's
// shared weather takes it.
void restart_weather() {
    weather.init_weather(weather.current, day_of_year(Plr.day, Plr.month), Plr.hour);
    weather_now = weather.current;
}

// 'y' and 'a': the hour (and for 'a' the minute) set, the weather started
// afresh for it and the hourly update run.
void set_hour(int hour, int minute) {
    if (hour > Plr.hour || (hour == Plr.hour && minute > Plr.minute)) {
        const int skipped = (hour - Plr.hour) * 60 + (minute - Plr.minute);
        Plr.total_minutes += skipped;
    }
    Plr.hour = uint8_t(hour);
    Plr.minute = uint8_t(minute);
    restart_weather();
    hourly_player_maintenance();
    // The clock counts this hour's update as run.
    last_hour = Plr.hour;
    last_hour_day = calendar_day_count();
}

void key_late_evening() { set_hour(23, Plr.minute); }

void key_early_morning() {
    set_hour(7, 55);
    Plr.day_change_mark = DAY_MARK_UNSEEN;
}

void key_next_hour() {
    Plr.total_minutes += 60;
    Plr.minute = 30;
    carry_hours(1);
    normalize_game_clock();
}

void key_next_morning() {
    const int skipped = (24 - Plr.hour) * 60 - Plr.minute + 8 * 60;
    Plr.total_minutes += skipped;
    Plr.minute = 0;
    Plr.hour = 25;
    carry_hours(0);
    Plr.hour = 8;
    normalize_game_clock();
    console_morning_switch = 1;
}

}  // namespace

void console_pass_days(int days) {
    const long long n = days < 1 ? 0 : days;
    Plr.days_played += int32_t(n);
    Plr.total_minutes += int32_t(n * 1440);
    // The weather lives the days through hour by hour, however many
    // (the model steps at most 255 hours a call). It is stepped before the
    // hourly update runs, which would otherwise bring it up to the new date
    // itself and leave these steps to carry it days past the calendar.
    WeatherRecord out{};
    for (long long left = 24 * n; left > 0; left -= 255) weather.weather_advance_hours(out, int(left < 255 ? left : 255));
    add_days(n);
    // The days are counted here: the daily update adds none of its own.
    Plr.day_change_mark = Plr.day;
    // The hour of the new date counts as reached: the hourly update is run
    // here, once before the weather's values are taken and once after.
    last_hour = Plr.hour;
    last_hour_day = calendar_day_count();
    normalize_game_clock();
    if (clock_services.hourly_player_maintenance) clock_services.hourly_player_maintenance();
    weather_now = weather.current;
    if (clock_services.hourly_player_maintenance) clock_services.hourly_player_maintenance();
}

namespace {

void key_pass_days(ConsoleLine& line) {
    show_message_as_is("Pass how many days:");
    long long n = 0;
    if (!console_read_number(line, 10, TYPED_COLOUR_DAYS, 1, DAYS_MAX, &n)) return;
    console_pass_days(int(n));
}

void key_month(ConsoleLine& line) {
    show_message_as_is("Month change:");
    long long month = 0;
    if (!console_read_number(line, 10, TYPED_COLOUR_NAME, 1, 12, &month)) return;
    Plr.month = uint8_t(month);
    restart_weather();
    console_say(line, "Day %d Month %d", Plr.day, Plr.month);
    draw_weather_panel();
}

// ------------------------------------------------------------ places

// The current map's name ("BIGMAP" or "ZOOMMAP"), terminated.
struct MapName {
    char text[sizeof Plr.map_name + 1];
    MapName() { copy_field(text, sizeof text, Plr.map_name, sizeof Plr.map_name); }
};

// The marker of the player's world cell, or nullptr when the table has none.
const Marker* player_marker() {
    const ConsoleCell cell = console_world_cell();
    const int slot = marker_slot(cell.x, cell.y);
    if (slot < 0 || Markers[slot].world_x != cell.x || Markers[slot].world_y != cell.y) return nullptr;
    return &Markers[slot];
}

void key_last_visit(ConsoleLine& line) {
    const Marker* m = player_marker();
    const int stamp = m ? m->last_visit : 0;
    console_say(line, "last: %d now: %d", stamp, Plr.days_played);
    const MapName map;
    for (int i = 0; i < 2; ++i) console_say(line, "ALL_SEE: %d taeka: %s now: %d", see_all_switch, map.text, stamp);
}

void key_teleport(ConsoleLine& line) {
    show_message_as_is("teleport:");
    const bool world = is_world_map();
    const int low = world ? 0 : ZOOM_FIRST;
    const int high_x = world ? WORLD_W - 1 : ZOOM_LAST, high_y = world ? WORLD_H - 1 : ZOOM_LAST;
    long long x = 0, y = 0;
    if (!console_read_number(line, 5, TYPED_COLOUR_PLACE, low, high_x, &x)) return;
    if (!console_read_number(line, 5, TYPED_COLOUR_PLACE, low, high_y, &y)) return;
    player_x = int32_t(x);
    player_y = int32_t(y);
    view_rebuild_request = 1;
    key_last_visit(line);
}

void key_where(ConsoleLine& line) {
    const int ox = Plr.zoom_origin_x, oy = Plr.zoom_origin_y;
    const int origin_terrain = stored_world_terrain_at(ox, oy);
    console_say(line, "PlaeyrX,Y: %d,%d ISO %d %d [%d]", player_x, player_y, ox, oy, origin_terrain);
    console_say(line, "mintick: %d", Plr.total_minutes);
    console_say(line, "%s", MapName().text);
    const ConsoleCell cell = console_world_cell();
    console_say(line, "%s", zoom_index_find(cell.x, cell.y) >= 0 ? "Zoom yes" : "Zoom nada");
    console_say(line, "alltime: %d", origin_terrain);
    const Marker* m = player_marker();
    console_say(line, "Zoom-out loc x,y: %d,%d", m ? m->zoomout_x : 0, m ? m->zoomout_y : 0);
    if (is_world_map()) {
        const VillageLookup v = village_at(cell.x, cell.y);
        console_say(line, "socid: %d own:%d", m ? m->village_id : 0, v.not_found ? 0 : 1);
    }
}

void key_kill(ConsoleLine&) {
    int x = 0, y = 0;
    if (!console_choose_location(1, "", &x, &y)) return;
    const int c = creature_at(x, y);
    if (c < 0) return;
    Cre[c].killer = -1;
    cre_die(c, 1);
}

void key_place_probe(ConsoleLine& line) {
    int x = 0, y = 0;
    if (!console_choose_location(4, "", &x, &y)) return;
    console_say(line, "%d", cre_relative_direction(-1, x, y));
    console_say(line, "#L\xE4mp\xF6" "arvot");
    console_say(line, "Uusi Arvo: %d", fire_heat_at(x, y));
    console_say(line, "Vanha Arvo: %d", fire_heat_at_old(x, y));
    if (is_world_map()) {
        console_say(line, "isokartta_saari: %d", world_land_reach_at(x, y));
        console_say(line, "WordLocation: %s", area_and_region_text(x, y));
        console_say(line, "Suolampi: %d", suits_habitat_mode(x, y, 3));
    }
    console_plants_everywhere = console_plants_everywhere ? 0 : 1;
    console_say(line, "DEBUG_kasveja_aina: %d", console_plants_everywhere);
}

// The cells within reach of the last room fill that it reached.
int room_size(int x, int y) {
    int size = 0;
    for (int dy = -10; dy <= 10; ++dy)
        for (int dx = -10; dx <= 10; ++dx) size += room_fill_holds(x + dx, y + dy);
    return size;
}

void key_room(ConsoleLine& line) {
    int x = 0, y = 0, x2 = 0, y2 = 0;
    show_message_as_is("Ota og huone");
    if (!console_choose_location(1, "", &x, &y)) return;
    show_message_as_is("Ota koordinaatti");
    if (!console_choose_location(1, "", &x2, &y2)) return;
    const int room = compute_room_temperature(x, y);
    console_say(line, "onkohuone og: %d", room);
    const bool near = x2 - x <= 10 && x - x2 <= 10 && y2 - y <= 10 && y - y2 <= 10;
    console_say(line, "onkohuonessa koordinaatti %d", room && near && room_fill_holds(x2, y2) ? 1 : 0);
    console_say(line, "Koko: %d Lampo: %d", room ? room_size(x, y) : 0, room_heat);
    if (room) console_say(line, "Huonel\xE4mp\xF6: %d", room_temperature);
    console_say(line, "mittastart");
    float measured = 0.0f;
    for (int i = 0; i < 101; ++i) measured = measured_heat_at(x, y);
    console_say(line, "Mitattu: %.2f", double(measured));
    PLR_Lampotila();
}

// ------------------------------------------------------------ items

// An item the player carries, picked from the list: its inventory slot,
// -1 when nothing was picked.
int pick_carried_item(const char* verb) {
    const int slot = select_item("ITEMINFO", verb, 0, 0, 0);
    if (slot < 0 || slot >= PLR_INV_SLOTS || !obj_id_is_valid(Plr.plr_inv_id[slot])) return -1;
    return slot;
}

void key_items_by_name(ConsoleLine& line) {
    if (!console_read_text(line, 50, TYPED_COLOUR_NAME)) return;
    for (char* p = line.text; *p; ++p) *p = char(latin1_upper(static_cast<unsigned char>(*p)));
    const int type = line.text[0] ? obj_template_by_name(line.text, 0) : 0;
    if (!obj_id_is_type(type)) {
        console_not_possible(line);
        return;
    }
    show_message_as_is("how many?");
    long long amount = 0;
    if (!console_read_number(line, 50, TYPED_COLOUR_NAME, 1, MAP_AMOUNT_MAX, &amount)) return;
    put_object_on_map(MK_ITEM, player_x, player_y, type, int(amount));
}

void key_covered_helm(ConsoleLine& line) {
    if (!obj_id_is_type(obj_template_by_name("IRON HELM", 1))) {
        console_not_possible(line);
        return;
    }
    ObjectRecord helm = current_object;
    apply_item_tag("[ARMOUR_COVERAGE:calf knee foot]", helm);
    console_put_item(helm, player_x, player_y, 1);
}

void key_objects_here(ConsoleLine& line) {
    for (const MapObject& o : Data)
        if (map_record_used(o) && o.x == player_x && o.y == player_y)
            console_say(line, "T:%d D:%d C:%d", o.TYPE, o.DATA, o.amount);
    pick_carried_item("");
}

// A group record of any DATA (the report names those of the Rororad
// warriors and the robbers; the group walk passes over what it does not
// know).
void key_group_record(ConsoleLine& line) {
    long long data = 0;
    if (!console_read_number(line, 20, TYPED_COLOUR_DAYS, INT32_MIN, INT32_MAX, &data)) return;
    put_object_on_map(KIND_GROUP_RECORD, player_x, player_y, int32_t(data), 0);
}

void key_same_items(ConsoleLine& line) {
    const int a = pick_carried_item("");
    if (a < 0) return;
    const int b = pick_carried_item("");
    if (b < 0) return;
    ObjectRecord ra, rb;
    obj_record(Plr.plr_inv_id[a], ra);
    obj_record(Plr.plr_inv_id[b], rb);
    console_say(line, "%s", obj_can_stack(ra, rb) ? "equal" : "not equal");
}

// The grade and the marks of a carried item, written back as an instance
// of its own when it was an item type.
void key_tweak_item(ConsoleLine& line) {
    const int slot = pick_carried_item("tweak");
    if (slot < 0) return;
    const int id = Plr.plr_inv_id[slot];
    ObjectRecord r;
    obj_record(id, r);
    bool changed = false;
    if (ask_yes_no("set quality?")) {
        long long grade = 0;
        if (console_read_number(line, 10, TYPED_COLOUR_GRADE, 0, 5, &grade)) {
            obj_set_quality(int(grade), r);
            r.quality |= OBJ_GRADE_KNOWN;
            changed = true;
        }
    }
    if (ask_yes_no("recognize?")) {
        r.un_id = 1;
        changed = true;
    }
    if (!changed) return;
    if (obj_id_is_instance(id)) {
        obj_write_record(id, r);
        return;
    }
    const int stored = obj_store_new(r);
    if (stored == 0) {
        console_not_possible(line);
        return;
    }
    Plr.plr_inv_id[slot] = stored;
}

// ------------------------------------------------------------ switches

void key_success_mode(ConsoleLine& line) {
    static const char* const texts[] = {"wizard suc - off", "wizard suc - random", "wizard suc - ML 80%, random",
                                        "wizard suc - CF always", "wizard suc - CS always"};
    wizard_success_mode = (wizard_success_mode + 1) % 5;
    console_say(line, "%s", texts[wizard_success_mode]);
}

void key_stomach(ConsoleLine& line) {
    console_say(line, "vatsa: %d jano: %d energia: %d %d:%d", Plr.stomach, Plr.thirst, Plr.Energiavaranto, Plr.hour,
                Plr.minute);
}

void key_village_pool() {
    const ConsoleCell cell = console_world_cell();
    const VillageLookup v = village_at(cell.x, cell.y);
    if (!v.not_found && v.id > 0) flush_village_pool(v.id);
}

}  // namespace

// The single keys in the order of the switch they replace; each runs its
// action with a fresh line.
const ConsoleKeyRow console_key_rows[CONSOLE_KEY_COUNT] = {
    {'3', [](ConsoleLine&) { key_village_pool(); }},
    {'f',
     [](ConsoleLine& line) {
         creatures_frozen = toggled(creatures_frozen);
         console_say(line, "frz %d", creatures_frozen);
     }},
    {'w',
     [](ConsoleLine& line) {
         no_damage_switch = toggled(no_damage_switch);
         console_say(line, "nodmg %d", no_damage_switch);
     }},
    {'h', [](ConsoleLine&) { hurt_player_randomly(); }},
    {',', [](ConsoleLine&) { age_map_items(1); }},
    {'0', run_creature_menu},
    {'s', key_success_mode},
    {'c',
     [](ConsoleLine& line) {
         plr_cloaked = toggled(plr_cloaked);
         console_say(line, "%s", plr_cloaked ? "Wizard: Cloaking on" : "Wizard: Cloaking off");
     }},
    {'v',
     [](ConsoleLine& line) {
         // Unseen and seeing all: creatures ignore the player, and nothing
         // hides anything from the player.
         plr_invisible = toggled(plr_invisible);
         console_see_through = uint8_t(plr_invisible);
         console_say(line, "inv %d", plr_invisible);
     }},
    {'u', key_stomach},
    {'o', key_room},
    {'e',
     [](ConsoleLine& line) {
         console_say(line, "dea");
         society_switch = toggled(society_switch);
     }},
    {'-', [](ConsoleLine&) { console_view_switch = console_view_switch ? 0 : 1; }},
    {'y', [](ConsoleLine&) { key_late_evening(); }},
    {'a', [](ConsoleLine&) { key_early_morning(); }},
    {'i', [](ConsoleLine&) { console_item_switch = toggled(console_item_switch); }},
    {'+', [](ConsoleLine&) { key_next_hour(); }},
    {'t', key_teleport},
    {'l', key_last_visit},
    {'z', key_where},
    {'P', [](ConsoleLine&) { console_clear_map_objects(); }},
    {'p',
     [](ConsoleLine&) {
         for (int slot = 0; slot < PLR_WOUND_SLOTS; ++slot) plr_heal_wound(slot, 500);
     }},
    {'m', key_month},
    {'k', key_kill},
    {'x', key_place_probe},
    {'b', [](ConsoleLine&) { console_treeless = console_treeless ? 0 : 1; }},
    {'d', key_pass_days},
    {'1', key_items_by_name},
    {'2', [](ConsoleLine&) { set_terrain_at(player_x + 5, player_y, TERRAIN_TEST_VILLAGE); }},
    {'n', [](ConsoleLine&) { place_camp_site(player_x, player_y); }},
    {'4', run_map_object_report},
    {'8', key_objects_here},
    {'5', key_group_record},
    {'g', key_same_items},
    {'6', key_covered_helm},
    {'7', run_item_inspector},
    {'q', key_tweak_item},
    {'.', [](ConsoleLine&) { key_next_morning(); }},
    {'9', [](ConsoleLine&) { console_switch_nine = 1; }},
};

void run_console_key(int key) {
    ConsoleLine line;
    console_line_start(line, "");
    for (const ConsoleKeyRow& row : console_key_rows) {
        if (row.key != key) continue;
        row.action(line);
        return;
    }
    // A key not listed does nothing.
}
