/*
 * Draws buildings, enclosures and clutter into one shared stamp and copies it onto the working
 * local map. A building call clears settlement_stamp, fills it through put, frame and door, and
 * hands it to find_stamp_place, which paints it at the first spot that stamp_at accepts; people
 * and entries then go in relative to the place returned. Painted terrain is no longer ground, so a
 * later building cannot land on an earlier one, and the order of calls decides which gets the
 * room. The counters in settlement grow across calls and steer who is placed, so settlement_begin
 * must run first.
 */
#include "mapgen/settlement_stamps.h"

#include <cstring>

#include "base/files.h"
#include "base/platform.h"
#include "game/player.h"
#include "mapgen/gen_grid.h"
#include "mapgen/rndhouse.h"
#include "objects/map_kinds.h"
#include "objects/object_store.h"
#include "work/crafting_services.h"

uint8_t settlement_stamp[STAMP_SIDE * STAMP_SIDE];
SettlementState settlement;

namespace {

// Terrain codes of the buildings.
enum : uint8_t {
    C_FIREPLACE = 4, C_SAUNA_STOVE = 5, C_BUNK = 19, C_SHUTTER = 23, C_BENCH = 28, C_SHELTER = 31,
    C_KOTA_INSIDE = 40, C_FRAMEWORK = 41, C_FENCE = 42, C_KOTA_DOOR = 43, C_ROAD = 46, C_FLOOR = 95,
    C_KOTA_W = 136, C_KOTA_NW = 138, C_KOTA_NE = 139, C_KOTA_SW = 140, C_KOTA_SE = 141, C_KOTA_N = 142,
    C_KOTA_S = 143, C_KOTA_E = 144, C_WALL_E = 188, C_CORNER_NE = 191, C_CORNER_SW = 192, C_WALL_N = 196,
    C_WALL_W = 200, C_WALL_S = 208, C_CORNER_SE = 217, C_CORNER_NW = 218, C_TABLE = 240, C_DOOR = 254,
};

constexpr int KIND_TUB_CONTENTS = 55;  // water
constexpr int TUB_CLAIM = 22222;
constexpr int MAP_CAP = 61;  // the largest top-left a stamp is given

// Gives 0 to n - 1, and 0 without a draw when n is 0 or less, so formulas such as stamp_roll(l -
// 2) hold at the smallest sizes.
int stamp_roll(int n) { return n > 0 ? random_below(n) : 0; }


// No bounds check here: col and row must be 0 to 14, which put ensures through in_stamp.
uint8_t& cell(int col, int row) { return settlement_stamp[row * STAMP_SIDE + col]; }
bool in_stamp(int col, int row) { return col >= 0 && row >= 0 && col < STAMP_SIDE && row < STAMP_SIDE; }
// A write outside the stamp is dropped silently, so a building larger than 15 cells would lose its
// far walls.
void put(int col, int row, uint8_t code) {
    if (in_stamp(col, row)) cell(col, row) = code;
}

// The frame of a building: corners, walls, floor inside, from (0, 0) to
// (right, bottom).
void frame(int right, int bottom) {
    // The floor goes first because it covers the outer cells too; walls and corners then replace
    // it there.
    for (int row = 0; row <= bottom; ++row)
        for (int col = 0; col <= right; ++col) put(col, row, C_FLOOR);
    for (int col = 1; col < right; ++col) {
        put(col, 0, C_WALL_N);
        put(col, bottom, C_WALL_S);
    }
    for (int row = 1; row < bottom; ++row) {
        put(0, row, C_WALL_W);
        put(right, row, C_WALL_E);
    }
    put(0, 0, C_CORNER_NW);
    put(right, 0, C_CORNER_NE);
    put(0, bottom, C_CORNER_SW);
    put(right, bottom, C_CORNER_SE);
}

// The door in the bottom wall with the road just outside.
void door(int col, int bottom) {
    put(col, bottom, C_DOOR);
    put(col, bottom + 1, C_ROAD);
}

// For redrawn places only: they stay at 3 or more, while the first try of find_stamp_place may use
// 0.
int clamp_place(int v) { return v < 3 ? 3 : v > MAP_CAP ? MAP_CAP : v; }

void add_person(int x, int y, int template_kind) { zoom_add_data(x, y, MK_CREATURE, template_kind, 1); }

// One grown person of the common kinds: 540 or 530.
int grown_kind() { return chance_percent(50) ? 540 : 530; }

// The three animal kinds of each culture's enclosures (0: none).
constexpr int kAnimalKinds[14][3] = {
    {3, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {3, 2, 3}, {1, 2, 3},
    {5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {4, 4, 4}, {1, 2, 3}, {4, 2, 3}, {0, 0, 0},
};
int animal_template(int kind) {
    switch (kind) {
    case 1: return 609;
    case 2: return 615;
    case 3: return 616;
    case 5: return 619;
    default: return 618;
    }
}

// The ten codes of each sprinkle kind.
constexpr uint8_t kSprinkleCodes[3][10] = {
    {39, 250, 39, 18, 18, 18, 18, 250, 46, 18},
    {39, 10, 10, 250, 18, 250, 46, 10, 8, 8},
    {46, 250, 46, 10, 8, 18, 39, 250, 46, 8},
};
// A kind outside 0..2 uses the first row. Repeats are weights: code 18 fills five of that row's
// ten places, so it comes up half the time.
uint8_t sprinkle_code(int kind) { return kSprinkleCodes[kind < 0 || kind > 2 ? 0 : kind][stamp_roll(10)]; }

// Mode 1 skips cells that are not ground, so no free place is searched for; the parts that would
// fall on a building are left out.
void paint_clutter() {
    const StampPlace p = random_edge_place();
    stamp_at(p.x, p.y, 1);
}

// One placement of the yard and camp stamps: when r100 is over the
// threshold, the code at a random cell of the top-left 5 x 5.
void clutter(int threshold, uint8_t code) {
    // With threshold 30 the draws 31 to 99 pass, 69 in 100. Two calls may hit the same cell, and
    // the later code stays.
    if (stamp_roll(100) > threshold) {
        const int col = stamp_roll(5);
        const int row = stamp_roll(5);
        put(col, row, code);
    }
}

}  // namespace

void settlement_begin(int culture) {
    // Replaces the whole state, so a flag such as single_dweller has to be set after this call.
    settlement = SettlementState{};
    settlement.culture = culture;
}

int chance_percent(int p) { return stamp_roll(100) < p ? 1 : 0; }

void stamp_clear() { std::memset(settlement_stamp, 0, sizeof settlement_stamp); }

int add_entry_unmerged(int x, int y, int kind, int data, int amount) {
    // Off the grid gives the same ZOOM_FAIL as a full map, so a caller cannot tell the two apart.
    if (!on_gen_grid(x, y)) return ZOOM_FAIL;
    for (int i = 0; i < ZOOM_OBJECTS; ++i) {
        MapObject& o = zoom_work.objects[i];
        if (o.TYPE != MK_UNUSED) continue;
        // Reset first, so that fields not set below keep nothing from the entry's former use.
        o = MapObject{};
        o.x = uint16_t(x);
        o.y = uint16_t(y);
        o.TYPE = uint8_t(kind);
        o.DATA = data;
        o.amount = uint16_t(amount);
        return i;
    }
    return ZOOM_FAIL;
}

int stamp_at(int x, int y, int mode) {
    if (mode == 2) {
        int first_height = 0;
        for (int row = 0; row < STAMP_SIDE; ++row) {
            for (int col = 0; col < STAMP_SIDE; ++col) {
                const int mx = x + col, my = y + row;
                // The height test covers empty stamp cells as well: one low cell anywhere in the
                // 15 x 15 square blocks even a small hut. Terrain and level are tested only under
                // painted cells.
                if (on_gen_grid(mx, my) && gen_height(mx, my) < 7) return 1;
                if (cell(col, row) == 0) continue;
                if (!on_gen_grid(mx, my)) return 1;
                // This is what keeps buildings apart: walls, door roads and STAMP_CLEAR marks
                // painted earlier are not ground.
                if (gen_terrain(mx, my) != T_GROUND) return 1;
                const int h = gen_height(mx, my);
                // 0 can mean "no height yet" because heights below 7 have already returned.
                // Heights 9, 9, 10 block at the third cell.
                if (first_height == 0)
                    first_height = h;
                else if (h != first_height)
                    return 1;
            }
        }
    }
    for (int row = 0; row < STAMP_SIDE; ++row) {
        for (int col = 0; col < STAMP_SIDE; ++col) {
            const uint8_t code = cell(col, row);
            const int mx = x + col, my = y + row;
            if (code == 0 || !on_gen_grid(mx, my)) continue;
            if (mode == 1 && gen_terrain(mx, my) != T_GROUND) continue;
            gen_terrain(mx, my) = code;
        }
    }
    return 0;
}

// A placed result means the stamp is already on the map, as mode 2 paints when it succeeds; the
// caller only adds entries relative to x and y.
StampPlace find_stamp_place(int x, int y) {
    // Redraws spread around this clamped start, not around the last try: x = 70 becomes 61, then
    // 55 to 67, cut back to 61.
    const int x0 = x < 0 ? 0 : x > MAP_CAP ? MAP_CAP : x;
    const int y0 = y < 0 ? 0 : y > MAP_CAP ? MAP_CAP : y;
    int px = x0, py = y0;
    // 1,000 tries in all, the place asked being the first.
    for (int tries = 1; stamp_at(px, py, 2) != 0; ++tries) {
        if (tries >= 1000) return StampPlace{0, 0, false};
        px = clamp_place(x0 + stamp_roll(13) - 6);
        py = clamp_place(y0 + stamp_roll(13) - 6);
    }
    return StampPlace{px, py, true};
}

// Columns 0 to 4 and 41 to 44 take a row from 0 to 44; the columns between take rows 0 to 5 or 40
// to 45. Nothing is tested, so placed is always true.
StampPlace random_edge_place() {
    const int x = stamp_roll(45);
    int y = stamp_roll(6);
    if (stamp_roll(100) > 50) y += 40;
    if (x < 5 || x > 40) y = stamp_roll(45);
    return StampPlace{x, y, true};
}

// With m = 4, w and h are 3 to 6: the frame is w + 1 cells wide and h + 2 high, with rows 1 to h
// inside.
void teetalo(int x, int y, int m) {
    char text[120];
    format_text(text, sizeof text, "teetalo: %d,%d maxk %d maara %d", x, y, m, settlement.houses + 1);
    log_make(text);
    stamp_clear();
    const int w = stamp_roll(m) + 3;
    const int h = stamp_roll(m) + 3;
    frame(w, h + 1);
    const int door_col = stamp_roll(w - 2) + 1;
    door(door_col, h + 1);
    const int t = stamp_roll(w - 2);
    // The bunk goes right of the fireplace, or left where the right side is wall: w = 3 forces t =
    // 0, the fireplace at 2, and the bunk at 1.
    put(t + 2, 1, C_FIREPLACE);
    put(t + 3 <= w - 1 ? t + 3 : t + 1, 1, C_BUNK);
    if (h < 4) {
        put(t + 2, 2, C_BENCH);
        if (stamp_roll(100) > 60) put(t + 3 <= w - 1 ? t + 3 : t + 1, 2, C_TABLE);
    }
    if (w > 3) {
        // Columns 2 to w - 1, redrawn while they meet the door. With w = 4 the door is at 1 or 2
        // and the shutter at 2 or 3, so a free column exists.
        int col = stamp_roll(w - 2) + 2;
        for (int tries = 0; col == door_col && tries < 100; ++tries) col = stamp_roll(w - 2) + 2;
        if (col != door_col) put(col, h + 1, C_SHUTTER);
    }
    put(0, stamp_roll(h - 2) + 1, C_SHUTTER);
    if (h > 3) {
        const int row = stamp_roll(h - 3) + 1;
        put(w - 1, row, C_TABLE);
        put(w, row, C_SHUTTER);
        if (w > 3) put(w - 2, row, C_BENCH);
    }
    if (m > 2) put(1, stamp_roll(h - 2) + 2, C_BUNK);
    ++settlement.houses;
    const StampPlace p = find_stamp_place(x, y);
    if (p.placed) {
        log_make("asuta talo start");
        // The people's cell (2, 2) is inside even the smallest house, where w and h are 3.
        settle_people(p.x, p.y);
        log_make("asuta talo ok");
    }
}

// Two rows and extra + 1 columns inside. It counts no house and adds nobody; the place is returned
// so that build_camp_site can fill it.
StampPlace TeeAitta(int x, int y, int m) {
    char text[80];
    format_text(text, sizeof text, "TeeAitta %d,%d koko %d", x, y, m);
    log_make(text);
    stamp_clear();
    log_make("tyhjed");
    const int extra = stamp_roll(m);
    const int l = extra + 2;
    log_make("left side");
    frame(l, 3);
    log_make("right side");
    door(extra != 0 ? stamp_roll(l - 2) + 1 : 1, 3);
    log_make("setting aitta");
    const StampPlace p = find_stamp_place(x, y);
    log_make("setting done");
    return p;
}

void build_sauna(int x, int y, int m) {
    stamp_clear();
    const int l = stamp_roll(m) + 3;
    frame(l, 3);
    door(stamp_roll(l - 1) + 1, 3);
    const int stove = stamp_roll(l - 1) + 1;
    put(stove, 1, C_SAUNA_STOVE);
    put(stove, 2, C_BENCH);
    const StampPlace p = find_stamp_place(x, y);
    if (!p.placed) return;
    // The tub stands inside only when the map has an entry for it.
    int slot = -1;
    // The entry is looked up before the tub is made, so a full map leaves no instance without an
    // entry. Every return from here on keeps the sauna painted and omits the tub.
    for (int i = 0; i < 1990 && slot < 0; ++i)
        if (zoom_work.objects[i].TYPE == MK_UNUSED) slot = i;
    if (slot < 0) return;
    const int type = obj_template_by_name("WOODEN TUB", 1);
    if (type == 0) return;
    int tub = obj_new_instance(type);
    if (tub == 0) return;
    const int filled = Sailioi(0, tub, KIND_TUB_CONTENTS, 0);
    // Filling can give back a different id; when that is an instance, the entry must hold it.
    if (filled != 0 && obj_id_is_instance(filled)) tub = filled;
    MapObject& o = zoom_work.objects[slot];
    o = MapObject{};
    o.x = uint16_t(p.x + 1);
    o.y = uint16_t(p.y + 2);
    o.TYPE = MK_ITEM;
    o.DATA = tub;
    o.amount = 1;
    o.ref = int16_t(TUB_CLAIM);
}

void build_hut(int x, int y) {
    stamp_clear();
    const int l = stamp_roll(3) + 3;
    frame(l, 3);
    door(stamp_roll(l - 2) + 2, 3);
    if (stamp_roll(100) > 30) put(0, 1, C_SHUTTER);
    if (stamp_roll(100) > 75) put(stamp_roll(l - 2) + 1, 1, C_BENCH);
    const StampPlace p = find_stamp_place(x, y);
    if (p.placed) add_person(p.x + 1, p.y + 1, 580);
}

// The outer side is s + 2 cells. Callers rely on the clamp: some pass 0 or 4. Size 1 gets no
// people here and is not counted as a house.
StampPlace build_kota(int x, int y, int s) {
    s = s < 1 ? 1 : s > 3 ? 3 : s;
    stamp_clear();
    const int n = s + 1;
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) put(col, row, C_KOTA_INSIDE);
    put(n / 2, n / 2, C_FRAMEWORK);
    put(0, 0, C_KOTA_NW);
    put(0, n, C_KOTA_SW);
    put(n, n, C_KOTA_SE);
    put(n, 0, C_KOTA_NE);
    for (int i = 1; i <= s; ++i) {
        put(0, i, C_KOTA_W);
        put(i, n, C_KOTA_S);
        put(i, 0, C_KOTA_N);
        // At s = 1 the one east cell between the corners is (2, 1), which becomes the door below.
        if (s >= 2) put(n, i, C_KOTA_E);
    }
    switch (s) {
    case 1:
        put(2, 1, C_KOTA_DOOR);
        // The mark is not ground, so nothing is built or strewn before the door until
        // clear_marked_cells turns it back.
        put(3, 1, STAMP_CLEAR);
        break;
    case 2:
        put(3, 2, C_KOTA_DOOR);
        put(4, 2, STAMP_CLEAR);
        break;
    default:
        put(2, 4, C_KOTA_DOOR);
        put(2, 5, STAMP_CLEAR);
        break;
    }
    const StampPlace p = find_stamp_place(x, y);
    if (!p.placed) return p;
    if (s == 3) {
        if (stamp_roll(2) == 0)
            add_entry_unmerged(p.x + 2, p.y + 2, MK_FIRE, 0, 255);
        else
            add_entry_unmerged(p.x + 2, p.y + 2, MK_FIRE_SITE, 0, 0);
    }
    if (s >= 2) {
        // settle_people puts them 2 right and 2 down: the great kota's
        // people stand at (3, 3) of it; in the middle-sized one that cell
        // is its south-east corner, so they stand inside at (1, 2).
        if (s == 3) settle_people(p.x + 1, p.y + 1);
        else settle_people(p.x - 1, p.y);
        ++settlement.houses;
    }
    return p;
}

void TeeAitaus(int x, int y, int m) {
    char text[80];
    format_text(text, sizeof text, "TeeAitaus %d,%d maxk %d", x, y, m);
    log_make(text);
    ++settlement.enclosures;
    stamp_clear();
    const int h = stamp_roll(m) + 3;
    const int w = stamp_roll(m) + 4;
    for (int col = 0; col <= w; ++col) {
        put(col, 0, C_FENCE);
        put(col, h, C_FENCE);
    }
    for (int row = 0; row <= h; ++row) {
        put(0, row, C_FENCE);
        put(w, row, C_FENCE);
    }
    const int g = stamp_roll(w - 1);
    put(g + 1, h - 1, C_ROAD);
    put(g + 1, h + 1, C_ROAD);
    if (settlement.culture < 0 || settlement.culture > 13) return;
    int kind = kAnimalKinds[settlement.culture][stamp_roll(3)];
    // Tested before the rule for the second enclosure, so culture 13 gets no animals there either.
    if (kind == 0) return;
    int count;
    if (settlement.enclosures == 2) {
        kind = 4;
        count = 2 + stamp_roll(3);
    } else {
        // With m = 7 this gives 4 to 10 animals, with m = 2 two or three.
        count = m == 0 ? 1 : stamp_roll(m) + m / 2 + 1;
    }
    log_make("animal set");
    if (kind == 4) {
        for (int i = 0; i < count; ++i) add_person(x + 2, y + 2, 618);
        return;
    }
    log_make("aseta aitaus");
    // Unlike the buildings, an enclosure is tried only at the place asked; when blocked, it gets
    // neither fence nor animals.
    if (stamp_at(x, y, 2) != 0) return;
    for (int i = 0; i < count; ++i) add_person(x + 2, y + 2, animal_template(kind));
    log_make("aitaus done");
}

void settle_people(int x, int y) {
    if (settlement.culture == 11) {
        settle_warriors(x, y);
        return;
    }
    const int px = x + 2, py = y + 2;
    if (settlement.single_dweller) {
        // The first house placed takes the one dweller, and later houses stay empty.
        if (!settlement.dweller_placed) {
            settlement.dweller_placed = true;
            add_person(px, py, 560);
            ++settlement.grown;
        }
        return;
    }
    // Independent draws, so a later one can pass where an earlier failed: none to three people,
    // 1.95 on average.
    for (int p : {90, 65, 40})
        if (stamp_roll(100) < p) {
            add_person(px, py, grown_kind());
            ++settlement.grown;
        }
    for (int p : {90, 60, 30})
        if (stamp_roll(100) < p) {
            add_person(px, py, 520);
            ++settlement.children;
        }
    // Template 590 enters neither grown nor children, so it does not hold back the top-up in
    // finish.
    for (int p : {70, 50, 30})
        if (stamp_roll(100) < p) add_person(px, py, 590);
    for (int p : {60, 40, 20})
        if (stamp_roll(100) < p) {
            add_person(px, py, 560);
            ++settlement.grown;
        }
}

void settle_warriors(int x, int y) {
    const int px = x + 2, py = y + 2;
    // The negative chances never pass but still use up a draw, so dropping them would shift every
    // later random result. At most four are placed.
    for (int p : {90, 65, 40, 15, -10, -35})
        if (stamp_roll(100) < p) {
            add_person(px, py, 500);
            ++settlement.grown;
        }
    for (int p : {90, 60, 30})
        if (stamp_roll(100) < p) {
            add_person(px, py, 520);
            ++settlement.children;
        }
}

void settle_extra_people() {
    // The flag is set before any draw, so a second call adds nobody even if the first added none.
    if (settlement.extra_done) return;
    settlement.extra_done = true;
    for (int i = 0; i < settlement.houses; ++i) {
        if (stamp_roll(100) >= 50) continue;
        int kind = 500;
        if (settlement.culture != 11) kind = stamp_roll(3) < 2 ? 550 : 570;
        add_person(25, 25, kind);
        ++settlement.grown;
    }
    if (settlement.culture != 11 && stamp_roll(100) < 50) add_person(25, 25, 570);
}

void stamp_yard() {
    stamp_clear();
    clutter(50, 39);
    clutter(60, 39);
    clutter(60, 39);
    clutter(30, 8);
    clutter(30, 8);
    clutter(30, 10);
    clutter(40, 10);
    clutter(60, 8);
    for (int i = 0; i < 3; ++i) clutter(30, C_ROAD);
    // Put after the clutter, so the water keeps the middle cell of the 5 x 5.
    put(2, 2, T_WATER);
    paint_clutter();
}

void stamp_camp() {
    stamp_clear();
    static const uint8_t codes[] = {39, 39, 18, 18, 12, 10, 10, 8, C_ROAD, C_ROAD, C_ROAD};
    for (uint8_t code : codes) clutter(30, code);
    put(2, 2, C_SHELTER);
    paint_clutter();
}

void stamp_sprinkle(int kind) {
    stamp_clear();
    const int n = stamp_roll(50);
    for (int i = 0; i < n; ++i) {
        // The code is drawn before the 79 in 100 test, so a skipped cell uses a draw too.
        const uint8_t code = sprinkle_code(kind);
        if (stamp_roll(100) > 20) {
            const int col = stamp_roll(15);
            const int row = stamp_roll(15);
            put(col, row, code);
        }
    }
    paint_clutter();
}

void sprinkle_cell(int kind) {
    const int x = stamp_roll(64);
    const int y = stamp_roll(64);
    if (gen_terrain(x, y) == T_GROUND) gen_terrain(x, y) = sprinkle_code(kind);
}
