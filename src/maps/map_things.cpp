// Objects and cursors on the map: what stands on the cells of the view
// window, drawn over the terrain row by row so that lower rows overlap
// upper ones, with the player's figure at the end of the player's row.
#include "maps/map_things.h"

#include <cstring>

#include "body/body_services.h"
#include "console/console.h"
#include "creatures/creature_looks.h"
#include "creatures/creature_services.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/markers.h"
#include "objects/map_kinds.h"
#include "maps/terrain_queries.h"
#include "maps/terrain_types.h"
#include "objects/map_object_table.h"
#include "objects/object_looks.h"
#include "objects/object_store.h"
#include "game/player.h"
#include "ui/boxes.h"
#include "base/files.h"
#include "ui/gfx.h"

namespace {

// Values of TYPE that the drawing here tells apart. A kind with no case in draw_object draws
// nothing there, so a new kind needs a case, and one in stack_copies too if its amount should
// show.
constexpr uint8_t K_ITEM = 1, K_CREATURE = 4, K_PREPARED = 6, K_PREPARED2 = 7, K_FIRE = 8,
                  K_PLANT = 9, K_TRACK = 10, K_DISTANT = 11, K_MARKER = 13, K_TRAP = 27,
                  K_PLACED = 28, K_CARCASS = 52, K_PLACED66 = 66, K_REFREEZING = 93,
                  K_ICE_HOLE = 94, K_FIRE_SITE = 98, K_BLOOD = 99, K_CONSTRUCTION = 126;
// draw_world_markers gathers up to this many markers in the view, then examines the first
// MARKERS_CHECKED of them.
constexpr int MAX_GATHERED_MARKERS = 450;
constexpr int MARKERS_CHECKED = 250;

// Pixel shifts for the copies of a stacked tile, used in pairs with kStackY. The first copy sits
// unshifted. Ten entries match the highest number stack_copies returns, so a higher limit there
// needs longer tables here.
const int kStackX[10] = {0, 3, -3, 2, -2, 4, -4, 1, -1, 0};
const int kStackY[10] = {0, -2, 1, 2, -1, 0, -3, 3, -2, 2};

// Objects of the window bucketed by row: one sweep of the table per pass.
int bucket_first[2 * 64 + 1];
// Index of the next object in the same row, -1 at the end. With bucket_first it forms one linked
// list per row without allocating; entries of objects outside the window are stale and are not
// reached.
int bucket_next[MAP_OBJECT_COUNT];

// A slot starts at -2, meaning not looked up yet. The first call stores what tile_index gives, so
// later draws skip the search by name.
int cached(const char* name, int& slot) {
    if (slot == -2) slot = tile_index(name);
    return slot;
}

// A negative tile means no picture, and column or row 0 means outside the view. The sprite state
// is reset even then, so a scale or tint set for the skipped tile cannot colour the next one.
void draw_tile(int tile, int frame, int column, int row) {
    if (tile < 0 || column == 0 || row == 0) {
        reset_sprite_draw_state();
        return;
    }
    draw_tile_sprite(tile, frame, 0, column, row, 0);
}

// The alpha is set again before each copy, and 255 leaves the sprite state alone. The offsets are
// shared globals, so they go back to 0 at the end or later tiles would be drawn shifted.
void draw_copies(int tile, int frame, int copies, int column, int row, int alpha) {
    for (int c = 0; c < copies; ++c) {
        sprite_x_offset = kStackX[c];
        sprite_y_offset2 = kStackY[c];
        if (alpha < 255) sprite_state.texture_alpha = alpha;
        draw_tile(tile, frame, column, row);
    }
    sprite_x_offset = sprite_y_offset2 = 0;
}

// Unpacks the coat for three creature kinds: bits 0 to 2 are the colouring, bits 3 to 5 its
// strength d. Coat 43 gives colouring 3 and d 5, so the tint is 86, 101, 115 with a tint_alpha of
// 12 + 60 = 72.
void set_coat_tint(int type, int coat) {
    if (type != 616 && type != 618 && type != 619) return;
    const int colouring = coat & 7, d = (coat >> 3) & 7;
    static const int tints[8][3] = {{0, 0, 0},     {160, 64, 0}, {128, 0, 0},  {86, 101, 115},
                                    {255, 255, 0}, {0, 47, 76},  {110, 44, 0}, {0, 0, 0}};
    // Colourings 0 and 7 have no tint of their own and only change the shade: at d 7, colouring 0
    // gives 255 - 96 = 159 and colouring 7 gives 255 - 14 = 241.
    if (colouring == 0 || colouring == 7) {
        const int v = colouring == 0 ? 12 + 12 * d : 2 * d;
        sprite_state.mod_r = sprite_state.mod_g = sprite_state.mod_b = 255;
        sprite_state.shade_alpha = 255 - (v > 255 ? 255 : v);
        return;
    }
    sprite_state.mod_r = tints[colouring][0];
    sprite_state.mod_g = tints[colouring][1];
    sprite_state.mod_b = tints[colouring][2];
    sprite_state.tint_alpha = uint8_t(colouring == 4 ? 5 + 5 * d : 12 + 12 * d);
}

void draw_creature(const MapObject& o, int column, int row, bool distant) {
    // A world-map entry names a template or a record of the creature file,
    // no slot of the creature table.
    const int slot = distant ? -1000 : o.DATA - 1000;
    // An altitude of -100 keeps the creature off the map unless debug drawing is on.
    if (creature_altitude(slot) == -100 && !draw_debug_on) return;
    const char* key = distant ? world_entry_picture(o.DATA) : cre_avatar_name(slot);
    if (key == nullptr || key[0] == 0) return;
    const int tile = tile_index(key);
    if (tile < 0) return;
    int frame = 0;
    const int facing = distant ? 0 : creature_facing(slot) & 7;
    // Facing matters only here: at altitude 100 or over open water the frames 11 to 18 are used,
    // one for each direction. Otherwise frame 0 is drawn.
    if (creature_altitude(slot) == 100 || (!distant && is_open_water_at(o.x, o.y))) frame = facing + 11;
    if (creature_drawn_by_size(slot)) sprite_state.scale = creature_size_scale(creature_size_value(slot));
    set_coat_tint(creature_kind(slot), creature_coat(slot));
    draw_tile(tile, frame, column, row);
    if (distant) return;
    const int body = creature_body_state(slot);
    // Creatures in these body states get no activity sign, whatever activity is still recorded for
    // them.
    if (body == 1 || body == 3 || body == 4) return;
    const int activity = creature_activity(slot);
    static int zzz = -2, agg = -2;
    if (activity == 8) draw_tile(cached("cur-zzz", zzz), 0, column, row);
    else if (activity == 99 || activity == 2) draw_tile(cached("cur-agg", agg), 0, column, row);
    else if (activity == 4) draw_tile(tile_flee, 0, column, row);
}

// The terrain codes that count as a hearth. A fire there is drawn no larger than half size, and
// draw_map_objects draws the hearth's tile again over items lying in it.
bool fireplace_cell(int x, int y) {
    const int code = terrain_at(x, y);
    return code == 4 || code == 5 || code == 41;
}

// Draws one object; false when it drew nothing that occupies the cell.
void draw_object(int i, int flag, int column, int row) {
    MapObject& o = Data[i];
    static int t_fire = -2, t_remo = -2, t_embers = -2, t_prep = -2, t_marker = -2,
               t_icehole = -2, t_blood = -2, t_traps = -2;
    switch (o.TYPE) {
    case K_ITEM: case K_PREPARED: case K_PREPARED2: {
        int alpha = 255;
        const char* name = map_item_tile_name(o.DATA, &alpha);
        const int tile = name[0] ? tile_index(name) : -1;
        draw_copies(tile, 0, o.TYPE == K_PREPARED2 ? 1 : stack_copies(o.TYPE, o.amount), column, row,
                    alpha);
        break;
    }
    case K_FIRE: {
        const float factor = fire_size_factor(i);
        // An expire_minute of 0 means no burn-out time and gives -1. The subtraction is done in 64
        // bits so that a time already past comes out negative, which fire_scale_for_minutes treats
        // the same way.
        const int left = o.expire_minute ? int(int64_t(o.expire_minute) - int64_t(Plr.total_minutes)) : -1;
        float scale = fire_scale_for_minutes(left);
        const bool hearth = fireplace_cell(o.x, o.y);
        if (hearth && scale > 0.5f) scale = 0.5f;
        // The burnt ground is drawn first at the size the fire has grown to, then the flames over
        // it at the size given by the time left, so the two can differ.
        sprite_state.scale = factor;
        draw_tile(cached("remofire", t_remo), 0, column, row);
        sprite_state.scale = scale;
        draw_tile(cached("fire", t_fire), 0, column, row);
        // Marks an open fire on the cell. draw_map_objects clears the cell's mark just before
        // calling draw_object, so this must not move ahead of that call.
        if (!hearth) object_mark_layer[map_index(o.x, o.y)] |= 2;
        break;
    }
    case K_PLANT: {
        // Until days_played reaches day_stamp the plant's own picture is not shown: the cell gets
        // faint prepared soil instead, or nothing at all for DATA 513.
        if (o.day_stamp > 0 && Plr.days_played < o.day_stamp) {
            if (o.DATA == 513) break;
            sprite_state.texture_alpha = 64;
            draw_tile(cached("ter-prepsoil", t_prep), 1, column, row);
            break;
        }
        const char* name = object_tile_name(o.DATA);
        draw_copies(name[0] ? tile_index(name) : -1, 0, stack_copies(o.TYPE, o.amount), column, row, 255);
        break;
    }
    case K_TRACK: {
        // DATA is the kind of the creature that left it: tracks have a
        // picture of their own, and the player sees only those noticed.
        static int t_tracks = -2;
        if (o.subkind & TRACK_UNNOTICED) break;
        draw_copies(cached("cur-tracks", t_tracks), 0, stack_copies(o.TYPE, o.amount), column, row, 255);
        break;
    }
    case K_MARKER: {
        static const int colours[4][3] = {{200, 60, 60}, {60, 90, 152}, {60, 160, 60}, {200, 200, 60}};
        const int c = o.DATA;
        sprite_state.blend_mode = 1;
        // DATA 2 to 5 pick a row of the colour table, so 3 gives 60, 90, 152. Any other value uses
        // 255 for all three, which leaves the tile's colours unchanged.
        if (c >= 2 && c <= 5) {
            sprite_state.mod_r = colours[c - 2][0];
            sprite_state.mod_g = colours[c - 2][1];
            sprite_state.mod_b = colours[c - 2][2];
        } else {
            sprite_state.mod_r = sprite_state.mod_g = sprite_state.mod_b = 255;
        }
        draw_tile(cached("cur-marker", t_marker), 0, column, row);
        break;
    }
    case K_TRAP: {
        static int lever = -2, deadf = -2, heavy = -2, pit = -2, stpit = -2, sdeadf = -2;
        int tile;
        // With bit 2 of subkind set, the trap is drawn with the tile of the object in DATA;
        // without it, DATA picks one of the fixed trap tiles.
        if (o.subkind & 2) {
            const char* name = object_tile_name(o.DATA);
            tile = name[0] ? tile_index(name) : -1;
        } else {
            switch (o.DATA) {
            case 392: tile = cached("tr-lever", lever); break;
            case 394: tile = cached("tr-deadf", deadf); break;
            case 395: tile = cached("tr-heavydf", heavy); break;
            case 396: tile = cached("tr-pitcover", pit); break;
            case 397: tile = cached("tr-stpitcov", stpit); break;
            default: tile = cached("tr-sdeadf", sdeadf);
            }
        }
        draw_tile(tile, 0, column, row);
        // The trap sign goes over the trap's tile, so it must be drawn second.
        if (o.state == 100) draw_tile(cached("cur-traps", t_traps), 0, column, row);
        break;
    }
    case K_PLACED: case K_PLACED66: {
        const char* name = object_tile_name(o.DATA);
        const int alpha = o.TYPE == K_PLACED66 ? (o.subkind == 100 ? 100 : 60) : 255;
        draw_copies(name[0] ? tile_index(name) : -1, 0, stack_copies(o.TYPE, o.amount), column, row, alpha);
        break;
    }
    case K_CARCASS: case K_CREATURE: case K_DISTANT:
        draw_creature(o, column, row, o.TYPE == K_DISTANT);
        break;
    case K_REFREEZING:
        // Refreezing holes belong to the flag 128 pass alone and are no longer drawn once subkind
        // reaches 51.
        if (flag != 128 || o.subkind >= 51) break;
        // The shade fades as subkind rises: 0 gives 155, 10 gives 115, 32 gives 27, and from 33 on
        // it stays at 25.
        sprite_state.shade_alpha = 255 - (o.subkind >= 33 ? 230 : 4 * o.subkind + 100);
        draw_tile(cached("ter-icehole", t_icehole), 0, column, row);
        break;
    case K_ICE_HOLE:
        if (flag == 128) draw_tile(cached("ter-icehole", t_icehole), 0, column, row);
        break;
    case K_FIRE_SITE: {
        const int heat = fire_heat_at(o.x, o.y);
        // From heat 11 up the site shows embers. Heat 50 gives scale 0.5 and an alpha of 114 plus
        // a random part, so the glow changes from one redraw to the next. Cooler sites show only
        // the burnt ground.
        if (heat >= 11) {
            float s = heat / 100.0f;
            s = s < 0.4f ? 0.4f : s > 1.0f ? 1.0f : s;
            sprite_state.scale = s;
            int a = 64 + heat + random_below(90);
            sprite_state.texture_alpha = a > 255 ? 255 : a;
            draw_tile(cached("embers", t_embers), 0, column, row);
        } else {
            sprite_state.scale = fire_size_factor(i);
            draw_tile(cached("remofire", t_remo), 0, column, row);
        }
        break;
    }
    case K_BLOOD:
        draw_tile(cached("blood", t_blood), 0, column, row);
        break;
    case K_CONSTRUCTION: {
        // The low byte of DATA is the terrain being built; the mask drops the bits above it before
        // the table is indexed.
        const char* name = TerrainTypes[o.DATA & 255].tile;
        draw_tile(name[0] ? tile_index(name) : -1, 0, column, row);
        break;
    }
    default:
        break;
    }
    // The cases leave the switch by break so that this runs after each object. A return inside a
    // case would let its scale, tint or blend mode leak into the next tile.
    reset_sprite_draw_state();
}

void draw_world_markers() {
    static int t_net = -2, t_traps = -2, t_kota = -2, t_shelter = -2, t_house = -2;
    int gathered[MAX_GATHERED_MARKERS];
    int count = 0;
    for (int i = 0; i < MARKER_COUNT && count < MAX_GATHERED_MARKERS; ++i) {
        const Marker& m = Markers[i];
        // A world_x of 0 marks an unused entry.
        if (m.world_x == 0) continue;
        if (m.object_flags == 0 && m.structure_flags == 0) continue;
        if (view_column(m.world_x) == 0 || view_row(m.world_y) == 0) continue;
        gathered[count++] = i;
    }
    // A marker skipped in the loop below still uses up one of the checked places.
    const int checked = count < MARKERS_CHECKED ? count : MARKERS_CHECKED;
    for (int n = 0; n < checked; ++n) {
        const Marker& m = Markers[gathered[n]];
        // Must come before map_index, since the layers are read with the result.
        if (!in_world_grid(m.world_x, m.world_y)) continue;
        const uint8_t mark = view_layer[map_index(m.world_x, m.world_y)];
        if (mark == VIEW_UNSEEN || mark == '&') continue;
        if (terrain_at(m.world_x, m.world_y) == 81) continue;
        const int column = view_column(m.world_x), row = view_row(m.world_y);
        // The flags are tested one by one, so a cell with several gets several tiles, later ones
        // over earlier ones.
        if (m.object_flags & MARK_NETS) draw_tile(cached("it-net", t_net), 0, column, row);
        if (m.object_flags & MARK_TRAPS) draw_tile(cached("cur-traps", t_traps), 0, column, row);
        if (m.structure_flags & MARK_KOTA) draw_tile(cached("ter-kotacamp", t_kota), 0, column, row);
        if (m.structure_flags & MARK_SHELTER) draw_tile(cached("ter-shelter", t_shelter), 0, column, row);
        if (m.structure_flags & MARK_OWN_SETTLEMENT) draw_tile(cached("ter-snghouse", t_house), 0, column, row);
    }
}

// Sorts the objects of the window into rows (kept in table order).
int bucket_rows(int first_y, int rows) {
    // Never more rows than bucket_first holds, 129, which is a half height of 64. The capped
    // number is returned, and the caller must loop over that one.
    if (rows > int(sizeof bucket_first / sizeof bucket_first[0])) rows = sizeof bucket_first / sizeof bucket_first[0];
    // The last object of each row, so that a new one is appended in one step and the list keeps
    // the table's order, which is also the drawing order.
    int tail[2 * 64 + 1];
    for (int r = 0; r < rows; ++r) bucket_first[r] = tail[r] = -1;
    const int x0 = player_x - view_half_w, x1 = player_x + view_half_w;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        MapObject& o = Data[i];
        if (o.TYPE == KIND_UNUSED || o.TYPE == KIND_FREED) continue;
        if (o.TYPE == K_ITEM && !in_world_grid(o.x, o.y)) {
            // Sorting also changes the table: an item outside the world grid is freed here. Other
            // kinds off the grid are left in the table, and the drawing loop skips them.
            free_map_object(i);
            continue;
        }
        const int r = int(o.y) - first_y;
        if (r < 0 || r >= rows || o.x < x0 || o.x > x1) continue;
        bucket_next[i] = -1;
        if (tail[r] < 0) bucket_first[r] = i;
        else bucket_next[tail[r]] = i;
        tail[r] = i;
    }
    return rows;
}

}  // namespace

bool keep_object_buckets = false;
// True while the row lists may be reused. The reuse test compares only the player's position and
// the top row, so changes to the object table go unnoticed until this is cleared.
bool map_objects_bucketed = false;

const char* map_item_tile_name(int object_id, int* alpha) {
    *alpha = 255;
    if (!obj_id_is_valid(object_id)) return "";
    ObjectRecord r;
    obj_record(object_id, r);
    // Plants lie faint on the ground; straw, fibre and the like are no
    // longer plants to the eye.
    if (r.item_class == 11 && r.kind != 429 && r.kind != 461 && r.kind != 462 && r.kind != 463) *alpha = 60;
    // A container shows what it holds when that has a tile name, otherwise its own tile. The alpha
    // set above still follows the container's class, not the contents.
    if (r.contents != 0 && obj_id_is_valid(r.contents)) {
        const char* held = object_tile_name(r.contents);
        if (held[0]) return held;
    }
    return object_tile_name(object_id);
}

// Gives 1 to 10 copies, the length of the shift tables. An amount below 1 still shows one copy, so
// that a record stays visible.
int stack_copies(int kind, int amount) {
    switch (kind) {
    case K_ITEM: case K_PREPARED:
        if (amount > 10) return 9;
        return amount < 1 ? 1 : amount;
    case K_PLANT: case K_PLACED66:
        if (amount > 10) return 8;
        return amount < 1 ? 1 : amount > 8 ? 8 : amount;
    case K_TRACK: {
        // Three units of a track make one copy: an amount of 7 shows 2.
        const int n = amount / 3;
        if (n >= 11) return 5;
        return n < 1 ? 1 : n;
    }
    default:
        return 1;
    }
}

float creature_size_scale(int size) {
    if (size < 4) return 0.4f;
    if (size <= 6) return 0.5f;
    if (size <= 12) return 0.75f;
    if (size <= 18) return 0.85f;
    if (size <= 24) return 0.9f;
    return 1.0f;
}

float fire_scale_for_minutes(int m) {
    if (m < 0) return 0.55f;
    if (m <= 15) return 0.3f;
    if (m <= 30) return 0.4f;
    if (m <= 45) return 0.45f;
    if (m < 60) return 0.5f;
    // From one hour on, only whole hours count: 200 minutes are 3 hours and give 0.5 + 0.15 =
    // 0.65. Eight hours give 0.9, nine 1.0, and more 1.1.
    const int hours = m / 60;
    if (hours <= 8) return 0.5f + 0.05f * hours;
    if (hours == 9) return 1.0f;
    return 1.1f;
}

int fire_light_radius(int minutes_left, bool in_fireplace) {
    if (in_fireplace) return 1;
    if (minutes_left > 120) return 3;
    if (minutes_left < 30) return 1;
    return 2;
}

float fire_size_factor(int index) {
    if (index < 0 || index >= MAP_OBJECT_COUNT) return 0.4f;
    const MapObject& o = Data[index];
    long long v = 0;
    // A burning fire adds the minutes since time_stamp to the part of DATA above amount; a fire
    // site uses DATA as it stands. With DATA 200, amount 50 and 100 minutes passed, v is 150 + 100
    // = 250, which gives 0.8.
    if (o.TYPE == K_FIRE) {
        const long long fuel = (long long)o.DATA - o.amount;
        v = (fuel > 0 ? fuel : 0) + ((long long)Plr.total_minutes - o.time_stamp);
    } else {
        v = o.DATA;
    }
    // The amount is the floor for both kinds, so a fire is not drawn smaller than its amount calls
    // for.
    if (v < o.amount) v = o.amount;
    if (v >= 420) return 1.0f;
    if (v >= 360) return 0.95f;
    if (v >= 300) return 0.9f;
    if (v >= 240) return 0.8f;
    if (v >= 180) return 0.7f;
    if (v >= 120) return 0.6f;
    if (v >= 60) return 0.5f;
    return 0.4f;
}

void draw_player_figure(int mode) {
    const int facing = Plr.facing & 7;
    if (mode == 1) {
        draw_tile(tile_facedirs, facing, VIEW_CENTRE, VIEW_CENTRE);
        return;
    }
    const int tile = Plr.sex == 2 ? tile_pc_female : tile_pc_male;
    int frame = facing;
    // Body state 1 has just two frames, 8 for facings 0, 1, 6 and 7 and 9 for the rest, and wins
    // over the travel modes. Modes 2 and 4 have eight frames each, from 11 and from 19.
    if (Plr.body_state == 1) frame = (facing < 2 || facing > 5) ? 8 : 9;
    else if (Plr.travel_mode == 2) frame = facing + 11;
    else if (Plr.travel_mode == 4) frame = facing + 19;
    // Drawn before the figure so that the player stands on the skis, and before the hiding tint is
    // set, which is meant for the figure.
    if (Plr.travel_mode == 7) draw_tile(tile_skis, facing + 1, VIEW_CENTRE, VIEW_CENTRE);
    if (player_is_hiding()) {
        sprite_state.tint_alpha = 96;
        sprite_state.mod_r = sprite_state.mod_g = sprite_state.mod_b = 20;
    }
    draw_tile(tile, frame, VIEW_CENTRE, VIEW_CENTRE);
    if (player_is_running()) draw_tile(tile_flee, 0, VIEW_CENTRE, VIEW_CENTRE);
}

// Clears the window's occupied cells, draws the world markers, takes the objects sorted by row and
// draws them from the top row down. Besides drawing, it updates view_layer, object_mark_layer and
// occupied_layer, so skipping it leaves those out of date.
void draw_map_objects(int flag) {
    const bool world = is_world_map() != 0;
    if (flag == 128 && world) return;
    for (int y = player_y - view_half_h; y <= player_y + view_half_h; ++y) {
        if (y < 0 || y >= WORLD_H) continue;
        const int x0 = player_x - view_half_w < 0 ? 0 : player_x - view_half_w;
        // The row is clipped to the world on both sides, because the memset below would otherwise
        // run into cells of another row or past the layer.
        const int x1 = player_x + view_half_w > WORLD_W - 1 ? WORLD_W - 1 : player_x + view_half_w;
        std::memset(occupied_layer + map_index(x0, y), 0, size_t(x1 - x0 + 1));
    }
    if (world && flag == 0) draw_world_markers();
    const int first_y = player_y - view_half_h;
    // The rebuild's two passes share one sorting of the table.
    static int kept_rows = 0, kept_first_y = 0, kept_x = 0;
    int rows;
    if (keep_object_buckets && map_objects_bucketed && kept_first_y == first_y && kept_x == player_x) {
        rows = kept_rows;
    } else {
        rows = bucket_rows(first_y, 2 * view_half_h + 1);
        kept_rows = rows;
        kept_first_y = first_y;
        kept_x = player_x;
        // Lists sorted while keep_object_buckets is off are not marked for reuse, so an ordinary
        // redraw cannot hand its sorting to a later pass.
        map_objects_bucketed = keep_object_buckets;
    }
    for (int r = 0; r < rows; ++r) {
        const int y = first_y + r;
        // Two sweeps over each row: everything else first, then the creatures, so that a creature
        // stands on top of the things in its row.
        for (int sweep = 0; sweep < 2; ++sweep) {
            for (int i = bucket_first[r]; i >= 0; i = bucket_next[i]) {
                MapObject& o = Data[i];
                const bool creature = o.TYPE == K_CREATURE;
                if (creature != (sweep == 1)) continue;
                if (flag == 128 && o.TYPE != K_REFREEZING && o.TYPE != K_ICE_HOLE) continue;
                if (!in_world_grid(o.x, o.y)) continue;
                const size_t at = map_index(o.x, o.y);
                const uint8_t mark = view_layer[at];
                // An unseen cell is left before anything is written, so its marks stay as they
                // were.
                if (mark == VIEW_UNSEEN) continue;
                // Terrain 81 hides the objects on it but not the creatures.
                if (terrain_layer[at] == 81 && !creature) continue;
                // The mark '&' stands for a hidden creature, set below. On such a cell only
                // creatures and carcasses are drawn.
                if (mark == '&' && !creature && o.TYPE != K_CARCASS) continue;
                if (o.TYPE == K_DISTANT && !can_spot_world_creature(o.x, o.y, i)) continue;
                object_mark_layer[at] = 0;
                if (o.TYPE != K_TRACK && o.TYPE != K_DISTANT && o.TYPE != 30 && o.TYPE != 88)
                    view_layer[at] = '!';
                // Comes after the '!' above so that a hidden creature's mark replaces it.
                if (creature && creature_is_hidden(o.DATA - 1000)) view_layer[at] = '&';
                draw_object(i, flag, view_column(o.x), view_row(o.y));
                if (o.TYPE != K_TRACK) occupied_layer[at] = 1;
                if ((o.TYPE == K_ITEM || o.TYPE == K_PREPARED) && fireplace_cell(o.x, o.y)) {
                    // The hearth's own tile hides what lies in it.
                    const int code = drawn_layer[at];
                    const char* name = TerrainTypes[code].tile;
                    if (name[0]) draw_tile(tile_index(name), 0, view_column(o.x), view_row(o.y));
                }
            }
            // The player is drawn after the creatures of the same row but before the next row, so
            // things in lower rows can overlap the figure. This runs even when the row has no
            // objects.
            if (sweep == 1 && flag == 0 && y == player_y) draw_player_figure(0);
        }
    }
}
