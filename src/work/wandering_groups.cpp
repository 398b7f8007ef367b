// Wandering groups and kota camps.
#include "work/wandering_groups.h"

#include <cstdint>
#include <cstdlib>

#include "base/files.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "game/player.h"
#include "maps/local_store.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "maps/world_files.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/track_index.h"

namespace {

// A spent mark goes once this old (minutes).
constexpr int SPENT_MARK_MINUTES = 1921;
// A group moves at most once in this many minutes.
constexpr int STEP_GATE_MINUTES = 10;
constexpr int STEP_TRIES = 10;
// One draw in this many lets a group think of settling at all.
constexpr int SETTLE_ONE_IN = 50;
// No camp within this many cells of another (on each axis).
constexpr int CAMP_SPACING = 125;
// Terrain a group never enters, and the ford any group may wade.
constexpr int TERRAIN_NEVER_ENTERED = 233;
constexpr int TERRAIN_FORD = 176;
constexpr int AQUATIC_SPIRIT = 701;

// The kind a group is judged by: a human group keeps its creature's
// reference in DATA and the kind in `ref`.
int group_kind(const MapObject& o) { return o.DATA < CRE_REF_BASE ? o.DATA : o.ref; }

bool kind_is_aquatic(int kind) {
    if (kind == AQUATIC_SPIRIT) return true;
    if (kind < 0 || kind >= CRE_TEMPLATE_COUNT) return false;
    const uint8_t m = CreTemplates[kind].mobility;
    return m == 96 || m == 128;
}

bool in_play_area(int x, int y) {
    if (is_world_map()) return in_world_grid(x, y);
    return x >= ZOOM_FIRST && x <= ZOOM_LAST && y >= ZOOM_FIRST && y <= ZOOM_LAST;
}

bool camp_within_reach(int x, int y) {
    for (int cy = y - CAMP_SPACING; cy < y + CAMP_SPACING; ++cy) {
        if (cy < 0 || cy >= WORLD_H) continue;
        for (int cx = x - CAMP_SPACING; cx < x + CAMP_SPACING; ++cx) {
            if (cx < 0 || cx >= WORLD_W) continue;
            if (stored_world_terrain[map_index(cx, cy)] == CAMP_TERRAIN) return true;
        }
    }
    return false;
}

// A group of the wandering people on the world map may settle: the two
// draws first, the cheap tests next, the wide search for another camp last.
void maybe_settle(const MapObject& o) {
    if (random_below(SETTLE_ONE_IN) != 0) return;
    if (random_below(100) >= camp_site_percent_at(o.x, o.y)) return;
    if (world_culture_at(o.x, o.y) != WANDERERS_CULTURE) return;
    if (zoom_index_find(o.x, o.y) != 0) return;
    if (camp_within_reach(o.x, o.y)) return;
    place_camp_site(o.x, o.y);
}

// What stands on the four squares around a group: another group, a fire.
struct Neighbours {
    bool taken[4] = {false, false, false, false};
};
constexpr int STEP_DX[4] = {0, 0, 1, -1};
constexpr int STEP_DY[4] = {-1, 1, 0, 0};

Neighbours look_around(int index) {
    Neighbours n;
    const int x = Data[index].x, y = Data[index].y;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE == MK_UNUSED) break;
        if (i == index || (o.TYPE != MK_WORLD_CREATURE && o.TYPE != MK_FIRE)) continue;
        for (int d = 0; d < 4; ++d)
            if (o.x == x + STEP_DX[d] && o.y == y + STEP_DY[d]) n.taken[d] = true;
    }
    return n;
}

// Whether the tracks on the square let the group in: a track of its own
// kind keeps it out; a track of another kind is wiped away.
bool tracks_let_in(int x, int y, int kind) {
    int rows[64];
    const int n = ground_rows_at(x, y, rows, 64);
    bool own = false;
    for (int k = 0; k < n; ++k) {
        const MapObject& t = Data[rows[k]];
        if (t.TYPE != MK_TRACK || t.x != x || t.y != y) continue;
        if (t.DATA == kind) own = true;
    }
    if (own) return false;
    for (int k = 0; k < n; ++k) {
        const MapObject& t = Data[rows[k]];
        if (t.TYPE == MK_TRACK && t.x == x && t.y == y) free_map_object(rows[k]);
    }
    return true;
}

bool ground_lets_in(int x, int y, bool aquatic) {
    const int code = terrain_at(x, y);
    if (code == TERRAIN_NEVER_ENTERED) return false;
    const uint32_t flags = terrain_flags_of(code);
    if (flags & TF_WATER) return code == TERRAIN_FORD || aquatic;
    return !(flags & TF_OBSTACLE) && !aquatic;
}

void try_to_step(int index, int kind) {
    MapObject& o = Data[index];
    const bool aquatic = kind_is_aquatic(kind);
    const Neighbours around = look_around(index);
    for (int attempt = 0; attempt < STEP_TRIES; ++attempt) {
        const int d = random_below(4);
        const int x = o.x + STEP_DX[d], y = o.y + STEP_DY[d];
        if (!in_play_area(x, y) || around.taken[d] || !tracks_let_in(x, y, kind)) {
            o.subkind = 0;
            continue;
        }
        if (!ground_lets_in(x, y, aquatic)) continue;
        o.x = uint16_t(x);
        o.y = uint16_t(y);
        return;
    }
}

}  // namespace

void update_group_record(int index) {
    if (!map_index_valid(index) || Data[index].TYPE != MK_WORLD_CREATURE) return;
    MapObject& o = Data[index];
    if (o.DATA < 1) return;
    const int64_t now = Plr.total_minutes;
    if (o.subkind == MAP_SUBKIND_SPENT_ENTRY) {
        // The mark names a creature of a stored map: only the mark goes.
        if (now - o.time_stamp >= SPENT_MARK_MINUTES) free_map_object(index);
        return;
    }
    // The minute of the last step; total minutes, so the gate holds across
    // the hour.
    if (std::llabs(now - int64_t(o.expire_minute)) < STEP_GATE_MINUTES) return;
    o.expire_minute = uint32_t(now);
    const int kind = group_kind(o);
    if (kind == WANDERING_PEOPLE && is_world_map()) maybe_settle(o);
    try_to_step(index, kind);
}

int camp_site_percent_at(int world_x, int world_y) {
    if (world_x <= 1400 || world_y <= 900) return 0;
    const int row = world_y <= 1250 ? 0 : world_y <= 1500 ? 1 : 2;
    static const int by_column[4][3] = {{5, 10, 15}, {10, 20, 30}, {100, 60, 30}, {60, 80, 100}};
    const int column = world_x <= 1600 ? 0 : world_x <= 1800 ? 1 : world_x <= 2000 ? 2 : 3;
    return by_column[column][row];
}

void place_camp_site(int x, int y) {
    set_culture_at(x, y, CAMP_CULTURE);
    mark_culture_grid_changed();
    if (is_world_map()) set_stored_world_terrain(x, y, uint8_t(CAMP_TERRAIN));
    else set_terrain_at(x, y, uint8_t(CAMP_TERRAIN));
}
