// The fields of the villages: once a year the villagers turn the soil of a
// field cell, clearing away what did not ripen the year before, and when
// that is in the sowing season they sow their crops too; a field tended
// before it waits for the next year's tending.
#include <cstdlib>

#include "base/debug_log.h"
#include "base/platform.h"
#include "base/tag_text.h"
#include "game/player.h"
#include "mapgen/fillers.h"
#include "maps/local_store.h"
#include "maps/map_layers.h"
#include "maps/markers.h"
#include "objects/flora.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/society_services.h"
#include "society/villages.h"
#include "work/plants.h"

namespace {

constexpr uint8_t FIELD_CODE = 251;
constexpr int SOWING_MONTH = 5;  // fields are sown from this month on
constexpr int VILLAGE_REACH = 5;  // a field's village lies this near

bool settlement_site(uint8_t code) { return code == 210 || code == 211 || code == 239; }

// The year of the last tending kept in the cell's marker (winters + 1; 0
// never tended).
int tended_year(const Marker& m) { return m.field_update[0] | (m.field_update[1] << 8); }
void set_tended_year(Marker& m, int year) {
    m.field_update[0] = uint8_t(year & 0xFF);
    m.field_update[1] = uint8_t((year >> 8) & 0xFF);
}

// The settlements around the field that were never visited get their
// villages, so that the field has somebody to work it.
void give_villages_around(int wx, int wy) {
    for (int y = wy - VILLAGE_REACH; y <= wy + VILLAGE_REACH; ++y)
        for (int x = wx - VILLAGE_REACH; x <= wx + VILLAGE_REACH; ++x) {
            if (!in_world_grid(x, y) || !settlement_site(stored_world_terrain_at(x, y))) continue;
            if (zoom_index_find(x, y) != 0) continue;  // its own visit gives it one
            if (assign_village_id(x, y, 1) != 0) update_village_of_cell(x, y);
        }
}

bool cultivated_plant(int object_id) {
    if (!obj_id_is_valid(object_id)) return false;
    ObjectRecord r;
    obj_record(object_id, r);
    char name[sizeof r.name + 1];
    copy_field(name, sizeof name, r.name, sizeof r.name);
    hae_asciidata(name);
    return tag_value(asciidata, "CULTIVATED", "")[0] != 0;
}

// Last year's crop that did not ripen, or failed, is cleared away; a ripe
// patch waits for its harvest.
bool cleared_away(const MapObject& o) {
    if (o.TYPE != MK_PLANT_PATCH && o.TYPE != MK_DORMANT_PLANT && o.TYPE != MK_OCCUPIER_66) return false;
    if (o.TYPE == MK_PLANT_PATCH && (o.subkind == PATCH_RIPE || o.subkind == PATCH_FLOWERING)) return false;
    return cultivated_plant(o.DATA);
}

// The field of a block of the current local map, on the map the player
// stands on: the old crop cleared, the soil turned and, as the flag of
// zoom_make_cultivated_field says, the crops sown.
void tend_loaded_block(int wx, int wy, int dx, int dy, int flag) {
    const int x0 = ZOOM_MIDDLE + ZOOM_BLOCK * dx, y0 = ZOOM_MIDDLE + ZOOM_BLOCK * dy;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.x < x0 || o.x >= x0 + ZOOM_BLOCK || o.y < y0 || o.y >= y0 + ZOOM_BLOCK) continue;
        if (cleared_away(o)) free_map_object(i);
    }
    dataextract(dx, dy);
    int first_new = 0;
    while (first_new < ZOOM_OBJECTS && zoom_work.objects[first_new].TYPE != MK_UNUSED) ++first_new;
    zoom_make_cultivated_field(wx, wy, flag);
    for (int y = 0; y < ZOOM_BLOCK; ++y)
        for (int x = 0; x < ZOOM_BLOCK; ++x) terrain_layer[map_index(x0 + x, y0 + y)] = zoom_work.terrain[y * 64 + x];
    for (int i = first_new; i < ZOOM_OBJECTS; ++i) {
        const MapObject& o = zoom_work.objects[i];
        if (o.TYPE == MK_UNUSED) continue;
        put_object_on_map(o.TYPE, x0 + o.x, y0 + o.y, o.DATA, o.amount);
    }
    // The map as it now is goes to the store at once.
    dataextract(dx, dy);
    save_zoommap(wx, wy, 1);
}

// The field of a cell stored away from the player: tended in the store.
bool tend_stored_block(int wx, int wy, int flag) {
    if (!zoom_load_stored(wx, wy)) return false;
    for (MapObject& o : zoom_work.objects)
        if (cleared_away(o)) o = MapObject{};
    zoom_make_cultivated_field(wx, wy, flag);
    return save_zoommap(wx, wy, 1);
}

}  // namespace

int update_village_field(int wx, int wy) {
    if (!in_world_grid(wx, wy) || stored_world_terrain_at(wx, wy) != FIELD_CODE) return 0;
    // 1. Whose field it is.
    VillageLookup village = village_at(wx, wy);
    if (village.not_found) {
        give_villages_around(wx, wy);
        village = village_at(wx, wy);
    }
    // 2. A village of one keeps no field; a field without a village is
    // worked all the same.
    if (!village.not_found && village_population(village.id) <= 1) return 0;
    const int slot = marker_slot(wx, wy);
    if (slot == MARKER_NONE) return 0;
    Marker& mk = Markers[slot];
    const int year = int(Plr.winters) + 1;
    const int last = mk.world_x == wx && mk.world_y == wy ? tended_year(mk) : 0;
    if (last == year) return 0;
    // 3. Once a year the soil is turned, the map stamped and saved; the
    // crops are sown then when it is the sowing season.
    const bool sow = Plr.month >= SOWING_MONTH;
    const int flag = FIELD_TENDED | (sow ? 0 : FIELD_SOIL_ONLY);
    // Tended on the map the player is on, or in the store.
    const int dx = wx - Plr.zoom_origin_x, dy = wy - Plr.zoom_origin_y;
    bool tended;
    if (!is_world_map() && std::abs(dx) <= 2 && std::abs(dy) <= 2) {
        tend_loaded_block(wx, wy, dx, dy, flag);
        tended = true;
    } else {
        tended = tend_stored_block(wx, wy, flag);
    }
    if (!tended) return 0;
    // The store may have taken a new marker for the cell.
    const int again = marker_slot(wx, wy);
    if (again == MARKER_NONE) return 0;
    Markers[again].world_x = int16_t(wx);
    Markers[again].world_y = int16_t(wy);
    set_tended_year(Markers[again], year);
    char line[120];
    format_text(line, sizeof line, "field %d,%d of village %d %s in year %d", wx, wy,
                village.not_found ? 0 : int(village.id), sow ? "tended" : "turned", int(Plr.winters));
    debug_log("villages", line);
    return 1;
}

void update_village_fields_around(int origin_x, int origin_y) {
    for (int y = origin_y - 2; y <= origin_y + 2; ++y)
        for (int x = origin_x - 2; x <= origin_x + 2; ++x) update_village_field(x, y);
}
