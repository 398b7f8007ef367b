// The settlement builders: each starts from plain ground, lays out the
// buildings, enclosures and clutter of its culture at fixed anchor places
// with random offsets, and makes sure the settlement has people.
#include "mapgen/settlements.h"

#include "base/files.h"
#include "mapgen/gen_grid.h"
#include "mapgen/rndhouse.h"
#include "mapgen/settlement_stamps.h"
#include "objects/map_kinds.h"
#include "objects/object_store.h"

namespace {

// A camp belongs to no culture: its enclosures would hold nothing.
constexpr int kNoCulture = 255;

int settlement_roll(int n) { return n > 0 ? random_below(n) : 0; }
// "over t": a fresh draw below 100 above t.
bool over(int t) { return settlement_roll(100) > t; }


// Must come before any building: mode 2 of stamp_at accepts only ground, and whatever terrain was
// there would block it. Heights and map entries are left as they are.
void start(int culture) {
    settlement_begin(culture);
    stamp_clear();
    for (int y = 0; y < GEN_SIDE; ++y)
        for (int x = 0; x < GEN_SIDE; ++x) gen_terrain(x, y) = T_GROUND;
}

void stamps(int kind, int a, int b) {
    // The limit is drawn anew on each pass, so the count is not evenly spread. With a = 15 and b =
    // 15 at least 15 stamps are made and at most 29; after 15 the chance to stop is 1 in 15, after
    // 16 it is 2 in 15, and so on. Drawing the limit once before the loop would give more stamps
    // on average.
    for (int i = 0; i < a + settlement_roll(b); ++i) stamp_sprinkle(kind);
}
void cells(int kind, int a, int b) {
    // The same rising chance to stop as in stamps: with a = 50 and b = 100 the count is 50 to 149,
    // but at i = 60 each pass already stops 11 times in 100.
    for (int i = 0; i < a + settlement_roll(b); ++i) sprinkle_cell(kind);
}
// Sizes 1, 2 and 3 are equally likely; only 2 and 3 bring people with them.
int kota_size() { return 1 + settlement_roll(3); }

// Run this only after the last building and the clutter. Until then the marks hold the cells
// before the kota doors free, because stamp_at does not take them for ground.
void clear_marked_cells() {
    for (int y = 0; y < GEN_SIDE; ++y)
        for (int x = 0; x < GEN_SIDE; ++x)
            if (gen_terrain(x, y) == STAMP_CLEAR) gen_terrain(x, y) = T_GROUND;
}

// The common ending: the marked cells cleared, the extra people, and the
// top-up of three when the settlement came out (nearly) empty.
void finish(bool extra_people, int culture) {
    clear_marked_cells();
    // Before the count below, since the extra people raise settlement.grown and can make the
    // top-up unnecessary.
    if (extra_people) settle_extra_people();
    // One grown person and one child make 2 and still get the top-up; a third person prevents it.
    // A single dweller is meant to be alone and gets none.
    if (settlement.grown + settlement.children <= 2 && !settlement.single_dweller) {
        const bool warriors = culture == 11;
        // For culture 11 the test stops at !warriors, so no random draw is used and the template
        // is 530.
        zoom_add_data(25, 25, MK_CREATURE, !warriors && chance_percent(50) ? 540 : 530, 1);
        zoom_add_data(25, 25, MK_CREATURE, 520, 1);
        zoom_add_data(25, 25, MK_CREATURE, 590, 1);
    }
}

// The grid of plots of culture 1 (a village, and the walled town).
void plots_culture_1() {
    // over(20) passes for draws 21 to 99, so a plot is filled 79 times in 100. The anchors stand
    // in three columns, near x = 4, 16 and 32, with about ten rows between neighbours, and
    // find_stamp_place shifts a building when its plot is blocked.
    if (over(20)) {
        // A second draw picks what fills the plot: 0 to 50 gives the house, 51 in 100, and the
        // rest TeeAitta.
        if (settlement_roll(100) < 51) teetalo(4, 4, 2);
        else TeeAitta(4, 4, 3);
    }
    if (over(20)) teetalo(4, 12, 4);
    if (over(20)) TeeAitta(5, 22, 2);
    if (over(20)) {
        if (settlement_roll(100) < 31) TeeAitta(4, 32, 3);
        else build_sauna(4, 32, 2);
    }
    // The one plot that is filled without a draw.
    build_hut(5, 42);
    if (over(20)) {
        if (settlement_roll(100) < 31) build_hut(16, 4);
        else TeeAitta(16, 4, 3);
    }
    if (over(20)) TeeAitta(17, 12, 4);
    if (over(20)) TeeAitta(16, 22, 2);
    if (over(20)) build_hut(18, 32);
    if (over(20)) build_hut(16, 42);
    if (over(20)) teetalo(32, 4, 3);
    if (over(20)) {
        // The enclosure comes for draws 0 to 60. It is tried only at this anchor, while TeeAitta
        // may move to a free place nearby.
        if (settlement_roll(100) < 61) TeeAitaus(34, 13, 4);
        else TeeAitta(34, 12, 4);
    }
    if (over(20)) build_hut(32, 22);
    if (over(20)) TeeAitaus(32, 32, 3);
    if (over(20)) build_hut(32, 42);
}

void layout_village(int c) {
    // Within a case the buildings come first and the clutter last. The main house or kota mostly
    // leads, so that it gets the place asked and the smaller ones give way. A culture without a
    // case leaves plain ground, and finish then supplies the people.
    switch (c) {
    case 0: {
        const int hx = settlement_roll(16), hy = settlement_roll(8);
        teetalo(10 + hx, 16 + hy, 4);
        // The kota shares hx and hy with the house, so the two move together. At size 1 it takes
        // rows hy + 10 to hy + 13 at most, and the house begins at hy + 16.
        if (over(40)) build_kota(hx + settlement_roll(12) + 4, hy + settlement_roll(2) + 10, 1);
        if (over(60)) {
            // The shared offsets keep the pair in line. With m = 3 the fence ends at column 10 + a
            // at most, and TeeAitta starts at 12 + a, so a free column is left between them.
            const int a = settlement_roll(2), b = settlement_roll(4);
            TeeAitaus(4 + a, 3 + b, 3);
            TeeAitta(12 + a, 3 + b, 2);
        }
        build_sauna(5 + settlement_roll(8), 34 + settlement_roll(11), 1);
        TeeAitta(36 + settlement_roll(7), 5 + settlement_roll(4), 2);
        if (over(30)) TeeAitta(35 + settlement_roll(6), 16 + settlement_roll(4), 2);
        if (over(60)) TeeAitta(37 + settlement_roll(4), 34 + settlement_roll(5), 2);
        // Clutter has to follow the buildings: painted earlier, its water and other terrain would
        // make find_stamp_place see blocked ground and push the buildings away.
        stamp_yard();
        if (over(25)) stamp_camp();
        stamps(1, 15, 15);
        cells(1, 50, 100);
        break;
    }
    case 1:
        plots_culture_1();
        stamp_yard();
        if (over(20)) stamp_yard();
        if (over(60)) stamp_yard();
        if (over(66)) stamp_camp();
        stamps(2, 5, 15);
        cells(2, 20, 50);
        break;
    case 2:
        teetalo(12 + settlement_roll(7), 16 + settlement_roll(6), 4);
        if (over(20)) {
            // Separate offsets still leave room here: the fence ends at column 5 + 6 = 11 at most,
            // and TeeAitta starts at 13 or 14.
            TeeAitaus(4 + settlement_roll(2), 3 + settlement_roll(4), 3);
            TeeAitta(13 + settlement_roll(2), 3 + settlement_roll(4), 2);
        }
        build_sauna(5 + settlement_roll(8), 38 + settlement_roll(4), 1);
        TeeAitta(36 + settlement_roll(7), 5 + settlement_roll(4), 2);
        if (over(30)) TeeAitta(35 + settlement_roll(6), 16 + settlement_roll(4), 2);
        if (over(60)) TeeAitta(37 + settlement_roll(4), 34 + settlement_roll(5), 2);
        if (over(25)) build_hut(20 + settlement_roll(6), 4 + settlement_roll(4));
        stamp_yard();
        if (over(50)) stamp_yard();
        if (over(50)) stamp_camp();
        stamps(1, 5, 10);
        cells(1, 50, 50);
        break;
    case 3:
        teetalo(20 + settlement_roll(5), 21 + settlement_roll(7), 5);
        if (over(33)) teetalo(4 + settlement_roll(4), 4 + settlement_roll(4), 2);
        if (over(60)) teetalo(20 + settlement_roll(4), 4 + settlement_roll(4), 2);
        build_sauna(5 + settlement_roll(10), 40 + settlement_roll(3), 2);
        // Sized to clear the next enclosure: the lowest fence row is 21 + 8 = 29 and its road is
        // in row 30, while the other begins at 31. A larger m would need that anchor moved.
        TeeAitaus(4 + settlement_roll(3), 19 + settlement_roll(3), 6);
        if (over(30)) {
            // The second TeeAitaus call of this layout, so it takes kind 4: two to four animals of
            // template 618 instead of a kind from the culture's table.
            TeeAitaus(4 + settlement_roll(2), 31, 3);
            TeeAitta(13 + settlement_roll(2), 31, 2);
        }
        TeeAitta(28 + settlement_roll(4), 4 + settlement_roll(4), 3);
        TeeAitta(34 + settlement_roll(4), 10 + settlement_roll(3), 2);
        if (over(33)) TeeAitta(35 + settlement_roll(4), 22 + settlement_roll(3), 2);
        if (over(50)) TeeAitta(32 + settlement_roll(4), 32 + settlement_roll(3), 2);
        if (over(25)) build_hut(22 + settlement_roll(4), 38 + settlement_roll(4));
        if (over(40)) build_hut(32 + settlement_roll(3), 39 + settlement_roll(3));
        if (over(40)) build_hut(40 + settlement_roll(3), 4 + settlement_roll(4));
        stamp_yard();
        if (over(30)) stamp_yard();
        if (over(33)) stamp_camp();
        stamps(1, 5, 10);
        cells(1, 20, 50);
        break;
    case 4:
        teetalo(20 + settlement_roll(4), 4 + settlement_roll(4), 5);
        TeeAitta(10 + settlement_roll(4), 16 + settlement_roll(4), 2);
        build_sauna(20 + settlement_roll(4), 30 + settlement_roll(4), 1);
        build_hut(30 + settlement_roll(4), 16 + settlement_roll(4));
        if (over(25)) build_hut(10 + settlement_roll(2), 3 + settlement_roll(3));
        if (over(40)) build_hut(8 + settlement_roll(4), 30 + settlement_roll(4));
        if (over(40)) TeeAitta(30 + settlement_roll(4), 3 + settlement_roll(4), 3);
        if (over(40)) TeeAitta(30 + settlement_roll(4), 30 + settlement_roll(4), 2);
        TeeAitaus(4 + settlement_roll(3), 39 + settlement_roll(3), 5);
        if (over(40)) {
            TeeAitaus(20 + settlement_roll(2), 38, 5);
            TeeAitta(29 + settlement_roll(2), 38, 2);
        }
        stamp_yard();
        if (over(60)) stamp_camp();
        stamps(2, 5, 10);
        cells(2, 20, 60);
        break;
    case 5:
        teetalo(10 + settlement_roll(16), 16 + settlement_roll(8), 4);
        build_sauna(8 + settlement_roll(12), 40 + settlement_roll(3), 1);
        TeeAitta(36 + settlement_roll(7), 5 + settlement_roll(4), 2);
        if (over(30)) TeeAitta(35 + settlement_roll(6), 16 + settlement_roll(4), 2);
        if (over(60)) TeeAitta(37 + settlement_roll(4), 34 + settlement_roll(5), 2);
        TeeAitta(5 + settlement_roll(4), 2 + settlement_roll(6), 3);
        if (over(25)) build_hut(20 + settlement_roll(6), 4 + settlement_roll(4));
        stamp_yard();
        if (over(25)) stamp_camp();
        stamps(2, 15, 15);
        cells(2, 50, 100);
        break;
    case 6:
        if (over(33)) TeeAitta(10 + settlement_roll(3), 4 + settlement_roll(4), 2);
        teetalo(10 + settlement_roll(3), 12 + settlement_roll(4), 2);
        if (over(33)) TeeAitta(2 + settlement_roll(3), 12 + settlement_roll(4), 2);
        if (over(33)) build_hut(12 + settlement_roll(3), 24 + settlement_roll(4));
        if (over(33)) TeeAitta(2 + settlement_roll(3), 24 + settlement_roll(4), 2);
        if (over(33)) build_sauna(2 + settlement_roll(4), 36 + settlement_roll(4), 2);
        TeeAitaus(10 + settlement_roll(2), 36 + settlement_roll(4), 4);
        if (over(33)) teetalo(28 + settlement_roll(3), 2 + settlement_roll(3), 2);
        if (over(33)) TeeAitta(28 + settlement_roll(3), 12 + settlement_roll(4), 2);
        if (over(33)) TeeAitta(40 + settlement_roll(3), 12 + settlement_roll(4), 2);
        if (over(33)) build_hut(28 + settlement_roll(3), 24 + settlement_roll(4));
        // Draws 0 to 50 make this the second enclosure, with the animals of kind 4; otherwise
        // TeeAitta fills the same anchor.
        if (settlement_roll(100) < 51) TeeAitaus(40 + settlement_roll(3), 24 + settlement_roll(4), 4);
        else TeeAitta(40 + settlement_roll(3), 24 + settlement_roll(4), 2);
        if (over(33)) build_hut(28 + settlement_roll(4), 36 + settlement_roll(4));
        stamp_yard();
        if (over(30)) stamp_yard();
        if (over(60)) stamp_camp();
        stamps(2, 5, 10);
        cells(2, 30, 120);
        break;
    case 7:
        // No kota is certain in this layout, and one of size 1 brings nobody, so finish may find
        // the settlement empty and has to add its three.
        if (over(25)) build_kota(6 + settlement_roll(8), 4 + settlement_roll(8), kota_size());
        if (over(25)) build_kota(24 + settlement_roll(8), 12 + settlement_roll(8), kota_size());
        if (over(25)) build_kota(4 + settlement_roll(8), 30 + settlement_roll(5), kota_size());
        if (over(25)) build_kota(8 + settlement_roll(8), 40 + settlement_roll(3), kota_size());
        if (over(40)) build_kota(30 + settlement_roll(8), 32 + settlement_roll(8), kota_size());
        if (over(50)) build_kota(34 + settlement_roll(8), 4 + settlement_roll(8), kota_size());
        if (over(25)) TeeAitaus(20 + settlement_roll(5), 24 + settlement_roll(4), 6);
        if (over(20)) TeeAitta(35 + settlement_roll(5), 20 + settlement_roll(4), 2);
        if (over(25)) stamp_camp();
        if (over(25)) stamp_camp();
        if (over(30)) stamp_yard();
        stamps(0, 15, 15);
        cells(0, 150, 100);
        break;
    case 8:
        // Size 3 is fixed here so that the layout has an inhabited kota whenever a place is found;
        // those below are left to chance.
        build_kota(16 + settlement_roll(8), 16 + settlement_roll(8), 3);
        if (over(25)) build_kota(6 + settlement_roll(8), 4 + settlement_roll(8), kota_size());
        if (over(25)) build_kota(34 + settlement_roll(8), 6 + settlement_roll(8), kota_size());
        if (over(25)) stamp_camp();
        if (over(25)) stamp_camp();
        // The three enclosures have fixed anchors that cannot overlap: they end at columns 15, 28
        // and 44 at most and start at 5, 21 and 34.
        TeeAitaus(5, 32, 7);
        if (over(35)) TeeAitaus(34, 33, 7);
        // This is the second enclosure only when the one above was not drawn; as the third it
        // takes its animals from the culture's table again.
        if (over(50)) TeeAitaus(21, 36, 4);
        if (over(30)) stamp_yard();
        stamps(0, 15, 15);
        cells(0, 150, 100);
        break;
    case 9:
        // Two great kotas without a draw. The second starts at row 7 at the latest and its door
        // mark is in row 12, above this one's first row, 16.
        build_kota(16 + settlement_roll(8), 16 + settlement_roll(8), 3);
        build_kota(20 + settlement_roll(8), 4 + settlement_roll(4), 3);
        if (over(25)) stamp_camp();
        if (over(25)) stamp_camp();
        if (over(25)) build_kota(6 + settlement_roll(8), 4 + settlement_roll(8), kota_size());
        if (over(25)) build_kota(34 + settlement_roll(8), 6 + settlement_roll(8), kota_size());
        if (over(20)) TeeAitta(35 + settlement_roll(5), 20 + settlement_roll(4), 2);
        if (over(70)) build_sauna(5 + settlement_roll(5), 30 + settlement_roll(4), 1);
        if (over(20)) TeeAitaus(15 + settlement_roll(5), 30, 6);
        if (over(30)) stamp_yard();
        stamps(0, 15, 15);
        cells(0, 150, 100);
        break;
    case 10:
        // The only building: at size 1, one time in three, nobody comes with it and the people are
        // those finish adds.
        build_kota(20 + settlement_roll(16), 20 + settlement_roll(16), kota_size());
        stamps(0, 15, 15);
        cells(0, 250, 100);
        break;
    case 11:
        // Also the inside of the fortified village. The anchors start at 4 or more, within the
        // palisade at 2, and the people come through settle_warriors because settlement.culture is
        // 11.
        teetalo(20 + settlement_roll(5), 21 + settlement_roll(7), 3);
        if (over(33)) teetalo(4 + settlement_roll(4), 4 + settlement_roll(4), 2);
        if (over(40)) teetalo(20 + settlement_roll(4), 4 + settlement_roll(4), 2);
        if (over(40)) TeeAitaus(4 + settlement_roll(3), 19 + settlement_roll(3), 4);
        TeeAitta(28 + settlement_roll(4), 4 + settlement_roll(4), 3);
        if (over(33)) TeeAitta(35 + settlement_roll(4), 22 + settlement_roll(3), 2);
        if (over(50)) TeeAitta(32 + settlement_roll(4), 32 + settlement_roll(3), 2);
        if (over(25)) build_hut(22 + settlement_roll(4), 38 + settlement_roll(4));
        if (over(40)) build_hut(32 + settlement_roll(3), 39 + settlement_roll(3));
        stamp_yard();
        stamps(1, 10, 10);
        cells(1, 40, 20);
        break;
    case 12:
        // The size drawn is 2, 3 or 4, and build_kota cuts 4 to 3, so the great kota comes two
        // times in three. The areas of the three overlap, and a later kota is shifted when it
        // meets an earlier one.
        build_kota(20 + settlement_roll(8), 20 + settlement_roll(16), 2 + settlement_roll(3));
        build_kota(12 + settlement_roll(16), 10 + settlement_roll(16), 2 + settlement_roll(3));
        build_kota(22 + settlement_roll(16), 10 + settlement_roll(26), 2 + settlement_roll(3));
        stamps(0, 15, 15);
        cells(0, 250, 100);
        break;
    case 13: {
        const int hx = settlement_roll(16), hy = settlement_roll(8);
        teetalo(10 + hx, 16 + hy, 2);
        if (over(60)) build_kota(hx + settlement_roll(12) + 4, hy + settlement_roll(2) + 10, 1);
        if (over(80)) {
            TeeAitaus(4 + settlement_roll(2), 3 + settlement_roll(4), 3);
            TeeAitta(12 + settlement_roll(2), 3 + settlement_roll(4), 2);
        }
        if (over(20)) build_sauna(5 + settlement_roll(8), 34 + settlement_roll(11), 1);
        if (over(50)) TeeAitta(36 + settlement_roll(7), 5 + settlement_roll(4), 2);
        if (over(80)) TeeAitta(35 + settlement_roll(6), 16 + settlement_roll(4), 2);
        stamp_yard();
        if (over(25)) stamp_camp();
        stamps(1, 15, 15);
        cells(1, 50, 100);
        break;
    }
    default:
        break;
    }
}

// The layouts of a newer or smaller settlement; some parts only while the
// single-dweller flag is clear.
void layout_homestead(int c) {
    // Read once, so homestead_layout must set the flag before it calls this.
    const bool clear = !settlement.single_dweller;
    switch (c) {
    case 0: {
        const int hx = settlement_roll(16), hy = settlement_roll(8);
        teetalo(10 + hx, 16 + hy, 4);
        // Size 3 reaches five rows below its top with its door mark, to row hy + 15 or hy + 16. In
        // the latter case it can meet the house's top row, and then another place is drawn.
        build_kota(hx + settlement_roll(12) + 4, hy + settlement_roll(2) + 10, 3);
        if (clear && over(82)) TeeAitaus(4 + settlement_roll(2), 3 + settlement_roll(4), 2);
        if (over(33)) build_sauna(5 + settlement_roll(8), 34 + settlement_roll(11), 1);
        TeeAitta(37 + settlement_roll(4), 34 + settlement_roll(5), 2);
        if (over(25)) stamp_yard();
        if (over(25)) stamp_camp();
        stamps(1, 15, 15);
        cells(1, 50, 100);
        break;
    }
    case 1:
        teetalo(10 + settlement_roll(16), 16 + settlement_roll(8), 2);
        if (over(60)) TeeAitta(17, 12, 4);
        // The house is placed first and may cover this fixed anchor: at (14, 20) it spans column
        // 16 and row 22. TeeAitta is then moved by up to six cells a side.
        TeeAitta(16, 22, 2);
        // A second house would stand empty with a single dweller, as settle_people places that one
        // person once.
        if (clear) {
            if (over(50)) teetalo(32, 4, 3);
            if (over(20)) TeeAitaus(32, 32, 3);
        }
        stamp_yard();
        if (over(20)) stamp_yard();
        if (over(20)) stamp_camp();
        stamps(2, 5, 15);
        cells(2, 20, 50);
        break;
    case 2:
        teetalo(12 + settlement_roll(7), 16 + settlement_roll(6), 4);
        if (clear && over(60)) {
            const int a = settlement_roll(2), b = settlement_roll(4);
            TeeAitaus(4 + a, 3 + b, 2);
            TeeAitta(13 + a, 3 + b, 2);
        }
        build_sauna(5 + settlement_roll(8), 38 + settlement_roll(4), 1);
        TeeAitta(37 + settlement_roll(4), 34 + settlement_roll(5), 2);
        if (over(20)) stamp_yard();
        if (over(25)) stamp_camp();
        stamps(1, 5, 10);
        cells(1, 50, 50);
        break;
    case 3:
        teetalo(20 + settlement_roll(5), 21 + settlement_roll(7), 2);
        if (clear && over(30)) {
            log_make("Tee reemiaitaus");
            TeeAitaus(4 + settlement_roll(3), 31, 2);
        }
        TeeAitta(29 + settlement_roll(5), 31 + settlement_roll(3), 2);
        log_make("Randomoi Reemiaitta");
        if (over(70)) TeeAitta(32 + settlement_roll(4), 32 + settlement_roll(3), 2);
        stamp_yard();
        if (over(20)) stamp_camp();
        stamps(1, 5, 10);
        cells(1, 20, 50);
        break;
    case 4:
        teetalo(20 + settlement_roll(4), 4 + settlement_roll(4), 2);
        TeeAitta(10 + settlement_roll(4), 16 + settlement_roll(4), 2);
        if (over(20)) build_sauna(20 + settlement_roll(4), 30 + settlement_roll(4), 1);
        if (clear && over(40)) {
            // Shared again: with m = 4 the fence ends at column 27 + a at most, and TeeAitta
            // starts at 29 + a.
            const int a = settlement_roll(2);
            TeeAitaus(20 + a, 38, 4);
            TeeAitta(29 + a, 38, 2);
        }
        stamp_yard();
        if (over(20)) stamp_camp();
        stamps(2, 5, 10);
        cells(2, 20, 60);
        break;
    case 5:
        teetalo(10 + settlement_roll(16), 16 + settlement_roll(8), 2);
        if (over(33)) build_sauna(8 + settlement_roll(12), 40 + settlement_roll(3), 1);
        if (over(70)) TeeAitta(37 + settlement_roll(4), 34 + settlement_roll(5), 2);
        stamp_yard();
        if (over(25)) stamp_camp();
        stamps(2, 15, 15);
        cells(2, 50, 100);
        break;
    case 6:
        teetalo(10 + settlement_roll(3), 12 + settlement_roll(4), 2);
        TeeAitta(2 + settlement_roll(3), 12 + settlement_roll(4), 2);
        if (over(33)) build_sauna(2 + settlement_roll(4), 36 + settlement_roll(4), 2);
        if (clear) {
            if (over(60)) TeeAitta(40 + settlement_roll(3), 12 + settlement_roll(4), 2);
            if (over(50)) TeeAitaus(40 + settlement_roll(3), 24 + settlement_roll(4), 4);
        }
        stamp_yard();
        if (over(20)) stamp_camp();
        stamps(2, 5, 10);
        cells(2, 30, 120);
        break;
    case 7:
        // The draw is 0, 1 or 2, and build_kota raises 0 to 1: size 1 comes two times in three,
        // size 2 once, and the great kota does not occur here.
        build_kota(6 + settlement_roll(8), 4 + settlement_roll(8), settlement_roll(3));
        if (over(50)) build_kota(24 + settlement_roll(8), 12 + settlement_roll(8), kota_size());
        if (over(50)) build_kota(4 + settlement_roll(8), 30 + settlement_roll(5), kota_size());
        if (clear && over(50)) TeeAitaus(20 + settlement_roll(5), 24 + settlement_roll(4), 6);
        if (over(25)) stamp_camp();
        if (over(25)) stamp_camp();
        stamps(0, 15, 15);
        cells(0, 150, 100);
        break;
    case 8:
        build_kota(16 + settlement_roll(8), 16 + settlement_roll(8), 3);
        if (over(50)) build_kota(6 + settlement_roll(8), 4 + settlement_roll(8), kota_size());
        if (over(25)) stamp_camp();
        if (over(25)) stamp_camp();
        if (clear && over(50)) TeeAitaus(21, 36, 4);
        stamps(0, 15, 15);
        cells(0, 150, 100);
        break;
    case 9:
        build_kota(16 + settlement_roll(8), 16 + settlement_roll(8), 3);
        if (over(25)) stamp_camp();
        if (over(25)) stamp_camp();
        // These two are at most middle-sized, so the great kota above stays the largest.
        if (over(60)) build_kota(6 + settlement_roll(8), 4 + settlement_roll(8), 1 + settlement_roll(2));
        if (over(60)) build_kota(34 + settlement_roll(8), 6 + settlement_roll(8), 1 + settlement_roll(2));
        if (clear && over(50)) TeeAitaus(15 + settlement_roll(5), 30, 6);
        stamps(0, 15, 15);
        cells(0, 150, 100);
        break;
    case 10:
        build_kota(20 + settlement_roll(16), 20 + settlement_roll(16), kota_size());
        stamps(0, 15, 15);
        cells(0, 250, 100);
        break;
    case 11:
        teetalo(20 + settlement_roll(5), 21 + settlement_roll(7), 2);
        if (clear && over(70)) TeeAitaus(4 + settlement_roll(3), 19 + settlement_roll(3), 4);
        if (over(70)) TeeAitta(28 + settlement_roll(4), 4 + settlement_roll(4), 3);
        stamp_yard();
        stamps(1, 10, 10);
        cells(1, 40, 20);
        break;
    case 12:
        // The same three kotas as in the village. With a single dweller the first one placed takes
        // the person and the others stay empty.
        build_kota(20 + settlement_roll(8), 20 + settlement_roll(16), 2 + settlement_roll(3));
        build_kota(12 + settlement_roll(16), 10 + settlement_roll(16), 2 + settlement_roll(3));
        build_kota(22 + settlement_roll(16), 10 + settlement_roll(26), 2 + settlement_roll(3));
        stamps(0, 15, 15);
        cells(0, 250, 100);
        break;
    case 13: {
        const int hx = settlement_roll(16), hy = settlement_roll(8);
        // The house comes only 39 times in 100, so the kota below, drawn at size 3 without a
        // condition, is what brings the people.
        if (over(60)) teetalo(10 + hx, 16 + hy, 2);
        build_kota(hx + settlement_roll(12) + 4, hy + settlement_roll(2) + 10, 3);
        if (over(20)) build_sauna(5 + settlement_roll(8), 34 + settlement_roll(11), 1);
        if (over(80)) TeeAitta(35 + settlement_roll(6), 16 + settlement_roll(4), 2);
        if (over(25)) stamp_yard();
        if (over(25)) stamp_camp();
        stamps(1, 15, 15);
        cells(1, 50, 100);
        break;
    }
    default:
        break;
    }
}

// The homestead's state and layout, without its ending.
void homestead_layout(uint8_t culture) {
    start(culture);
    // One homestead in six. It has to stand between the two calls: start clears the flag, and
    // settle_people reads it while the layout places its houses.
    settlement.single_dweller = settlement_roll(6) == 0;
    layout_homestead(culture);
}

// A palisade along the square (2, 2) to (61, 61).
void palisade(uint8_t code) {
    // Painted before the layout, so that mode 2 of stamp_at keeps buildings off the line. The
    // corner cells are written twice with the same code.
    for (int i = 2; i <= 61; ++i) {
        gen_terrain(2, i) = code;
        gen_terrain(61, i) = code;
        gen_terrain(i, 2) = code;
        gen_terrain(i, 61) = code;
    }
}

}  // namespace

void build_village(uint8_t culture) {
    start(culture);
    layout_village(culture);
    // start clears single_dweller and layout_village does not set it, so a village always gets the
    // draw for extra people.
    finish(!settlement.single_dweller, culture);
}

void TeeUudistalo(uint8_t culture) {
    homestead_layout(culture);
    log_make("perkaa start");
    // finish clears the marks again and finds none, since nothing is painted in between.
    clear_marked_cells();
    log_make("perkaa done");
    finish(false, culture);
}

void build_fortified_village(uint8_t culture) {
    if (culture == 11) {
        start(culture);
        palisade(42);
        // The gate: road replaces the fence at (32, 2) and the cells on either side of it, so this
        // must follow palisade.
        for (int y = 1; y <= 3; ++y) gen_terrain(32, y) = 46;
        layout_village(11);
    } else if (culture == 1) {
        start(culture);
        palisade(T_BIG_ROCK);
        // The gate of this town is in the east side, with road from column 61 outwards to 63.
        for (int x = 61; x <= 63; ++x) gen_terrain(x, 32) = 46;
        // The calls from here on match case 1 of layout_village; a change to one probably belongs
        // in the other.
        plots_culture_1();
        stamp_yard();
        if (over(20)) stamp_yard();
        if (over(60)) stamp_yard();
        if (over(66)) stamp_camp();
        stamps(2, 5, 15);
        cells(2, 20, 50);
    } else {
        // Any other people build a homestead of their own kind; its ending
        // is this one, run once.
        homestead_layout(culture);
    }
    // The extra people are drawn even after a homestead layout with a single dweller; the flag
    // then holds back only the top-up.
    finish(true, culture);
}

void build_camp_site() {
    start(kNoCulture);
    const int kotas = 2 + settlement_roll(2);
    for (int i = 0; i < kotas; ++i) {
        const StampPlace p = build_kota(10 + settlement_roll(44), 10 + settlement_roll(44), 1);
        // build_kota adds nobody at size 1, so the person is put in here, at the centre of its 3 x
        // 3 cells.
        if (p.placed) zoom_add_data(p.x + 1, p.y + 1, MK_CREATURE, 500, 1);
    }
    const int stores = 2 + settlement_roll(2);
    for (int i = 0; i < stores; ++i) {
        const StampPlace p = TeeAitta(10 + settlement_roll(44), 10 + settlement_roll(44), 3 + settlement_roll(2));
        // Without a place x and y are (0, 0), and people and goods would land in the map's corner.
        if (!p.placed) continue;
        // 0 to 4 rounds, each adding one person and, when a template was found, one item, so a
        // TeeAitta may also stay empty.
        const int n = settlement_roll(5);
        for (int k = 0; k < n; ++k) {
            zoom_add_data(p.x + 1, p.y + 1, MK_CREATURE, 500, 1);
            const int item = obj_template_by_name("*RANDOM*", 0);
            const int ix = p.x + 1 + settlement_roll(2);
            const int iy = p.y + 1 + settlement_roll(2);
            if (item != 0) zoom_add_data(ix, iy, MK_ITEM, item, 1);
        }
    }
    // finish is not used: the camp gets no extra people and no top-up, but the marks before the
    // kota doors still have to become ground.
    clear_marked_cells();
}
