// The settlement stamps and builders, the scenes and the encounters on the
// working local map.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "base/files.h"
#include "base/platform.h"
#include "creatures/creature_files.h"
#include "creatures/creature_species.h"
#include "creatures/creature_table.h"
#include "game/player.h"
#include "mapgen/gen_grid.h"
#include "mapgen/rndhouse.h"
#include "mapgen/scenes.h"
#include "mapgen/settlement_stamps.h"
#include "mapgen/settlements.h"
#include "maps/local_store.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "maps/world_files.h"
#include "objects/map_kinds.h"
#include "objects/item_catalogue.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/fixture_world.h"
#include "support/play_folder.h"
#include "ui/message_line.h"

namespace {

// Fixture for tests that run a builder or scene on the global working map zoom_work and then read
// terrain and objects back from it. SetUp leaves level ground at height 20, so a test can build at
// once. A test that builds several times calls flat() between rounds, because nothing else clears
// zoom_work. The random state isn't set here, so tests that depend on the draws call seed_random
// themselves.
class Settlements : public ::testing::Test {
protected:
    void SetUp() override {
        world = make_fixture_world("Set");
        init_terrain_types_for_date(6, 1);
        messages_suppressed = true;
        reset_object_store();
        // Scenes and checks find items by name, so the templates must be stored before a test
        // starts; the abandoned camp, for instance, is checked through FIREWOOD and TREE TRUNK.
        // Staging is cleared for each name so that no field of the previous item is carried into
        // the next template.
        for (const char* name : {"FIREWOOD", "TREE TRUNK", "WOODEN TUB", "ROPE", "BRANCH"}) {
            obj_clear_staging();
            copy_text(current_object.name, name);
            current_object.item_class = ITEM_TIMBER;
            current_object.kind = 900;
            obj_store_template(-1);
        }
        reset_creature_tables();
        copy_text(Plr.map_name, "BIGMAP");
        is_world_map();
        // Any day but 0 will do: a mark dated with this day can then be told from one whose amount
        // was left at zero.
        Plr.days_played = 40;
        // The cell the local map belongs to. The world creature test puts its entries on this same
        // cell, so that they count as standing where the map is made.
        generation_world_x = world.village.x;
        generation_world_y = world.village.y;
        flat(20);
    }
    void TearDown() override {
        messages_suppressed = false;
        reset_object_store();
        reset_creature_tables();
    }
    // Starts a round afresh: terrain and objects of the last build go with the clear, and then
    // each height becomes h. The order matters, since the heights have to be written after the
    // clear. The value h is stored as a byte; 20 is ground that can be built on, while 5 blocks
    // every place.
    static void flat(int h) {
        zoom_clear_work();
        std::memset(zoom_work.height, h, sizeof zoom_work.height);
    }
    static int count_terrain(int code) {
        int n = 0;
        for (uint8_t c : zoom_work.terrain) n += c == code;
        return n;
    }
    // Returns copies in table order, so a list taken before a later build or flat() stays as it
    // was. The enclosure test relies on both: it compares an old list with a new one and looks at
    // the last entry.
    static std::vector<MapObject> creatures() {
        std::vector<MapObject> out;
        for (const MapObject& o : zoom_work.objects)
            if (o.TYPE == MK_CREATURE) out.push_back(o);
        return out;
    }
    PlayFolder folder{false};
    FixtureWorld world;
};

// Codes that may lie beside a piece of furniture. The furniture codes 4, 5, 19, 28 and 240 are in
// the set themselves, so two pieces may touch, and so is the door, 254. Open ground, 250, is not,
// so furniture with a gap in the wall beside it fails.
bool indoor_code(int c) {
    static const std::set<int> codes = {4, 5, 19, 23, 28, 240, 95, 188, 191, 192, 196, 200, 208, 217, 218, 254};
    return codes.count(c) != 0;
}

// Over many seeds and every culture: each door has its road below it,
// the furniture stands inside walls, no cell is left marked, every
// creature stands on the grid, and the people of culture 10 keep their
// dogs without a fence.
TEST_F(Settlements, VillagesOverSeedsKeepDoorsFurnitureAndEdgesRight) {
    for (int seed = 0; seed < 2000; ++seed) {
        SCOPED_TRACE(seed);
        seed_random(uint32_t(seed));
        flat(20);
        // 14 cultures and 3 builders have no common factor, so each pairing comes once in every 42
        // seeds, about 47 times in all. Seed 10, for example, gives culture 10 and, as 10 % 3 is
        // 1, TeeUudistalo.
        const int culture = seed % 14;
        if (seed % 3 == 0) build_village(uint8_t(culture));
        else if (seed % 3 == 1) TeeUudistalo(uint8_t(culture));
        else build_fortified_village(uint8_t(culture));
        bool ok = true;
        // The scan stops at the first bad cell, and one assertion after it reports the culture,
        // with the seed coming from the trace.
        for (int y = 0; y < 64 && ok; ++y)
            for (int x = 0; x < 64 && ok; ++x) {
                const int c = gen_terrain(x, y);
                if (c == 255) ok = false;
                // The row test comes first, so the cell below is never read off the grid; a door
                // in the bottom row has no room for its road and counts as wrong.
                if (c == 254 && (y == 63 || gen_terrain(x, y + 1) != 46)) ok = false;
                if (c == 4 || c == 5 || c == 19 || c == 28 || c == 240) {
                    // The four straight neighbours must be on the grid and indoors; diagonal ones
                    // aren't looked at. The grid test has to come before the read, and it also
                    // makes furniture on the map's edge a failure.
                    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                        if (!on_gen_grid(x + dx, y + dy) || !indoor_code(gen_terrain(x + dx, y + dy))) ok = false;
                }
            }
        ASSERT_TRUE(ok) << "culture " << culture;
        for (const MapObject& o : creatures()) ASSERT_TRUE(o.x < 64 && o.y < 64);
        if (culture == 10) {
            EXPECT_EQ(count_terrain(42), 0);
        }
    }
}

TEST_F(Settlements, UnevenGroundTakesNoBuildingButThePeopleStillCome) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) gen_height(x, y) = uint8_t(((x + y) & 1) ? 21 : 20);
    for (int culture = 0; culture < 14; ++culture) {
        SCOPED_TRACE(culture);
        seed_random(uint32_t(culture));
        zoom_clear_work();
        // A chessboard of heights, 20 where x + y is even and 21 where it is odd: (0, 0) is 20 and
        // (1, 0) is 21. No two side-by-side cells are level, so no building finds a place. It is
        // laid again each round, after the clear.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) gen_height(x, y) = uint8_t(((x + y) & 1) ? 21 : 20);
        build_village(uint8_t(culture));
        for (int code : {95, 40, 254, 43}) EXPECT_EQ(count_terrain(code), 0) << code;
        // Nobody settled in a house, so the three come to the middle.
        int at_middle = 0;
        for (const MapObject& o : creatures()) at_middle += o.x == 25 && o.y == 25;
        // At least three, not exactly three, because a culture may bring more people of its own to
        // the same cell.
        EXPECT_GE(at_middle, 3);
    }
}

TEST_F(Settlements, AStampNearTheEdgeIsNeverCutOff) {
    stamp_clear();
    // Fills only the top left 7 x 7 cells of the stamp. Rows are STAMP_SIDE apart, so the index
    // must use that stride and not 7.
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) settlement_stamp[r * STAMP_SIDE + c] = 95;
    // Seven cells from 58 reach 64, one past the last column and row, 63. The result 1 means
    // refused with nothing painted, and 0 means painted.
    EXPECT_EQ(stamp_at(58, 58, 2), 1);  // a row and a column would fall off
    EXPECT_EQ(count_terrain(95), 0);
    EXPECT_EQ(stamp_at(58, 58, 0), 0);  // painted by force: only what is on the grid
    // Columns and rows 58 to 63 are on the grid, which leaves 6 x 6 = 36 of the 49 cells.
    EXPECT_EQ(count_terrain(95), 36);
    flat(20);
    for (int seed = 0; seed < 50; ++seed) {
        seed_random(uint32_t(seed));
        // A 7 x 7 stamp at 61 would reach 67, so the search has to move at least four cells up and
        // four to the left, to 57 or less, before the stamp fits.
        const StampPlace p = find_stamp_place(61, 61);
        ASSERT_TRUE(p.placed);
        EXPECT_LE(p.x + 6, 63);
        EXPECT_LE(p.y + 6, 63);
        flat(20);
    }
}

TEST_F(Settlements, EnclosuresHoldTheirAnimals) {
    struct Case {
        int culture;
        // Where only one kind is allowed, its number is repeated to fill all three places, so the
        // check below stays the same for each culture.
        int first_kinds[3];  // a first enclosure holds one of these
        bool fence;
    };
    const Case cases[] = {
        {10, {618, 618, 618}, false},
        {1, {609, 615, 616}, true},
        {7, {619, 619, 619}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.culture);
        seed_random(7);
        flat(20);
        // Starts the settlement's own state over, so the next enclosure counts as the first.
        // Without it the enclosures of the previous case would still count, and this one would get
        // dogs instead of the culture's animals.
        settlement_begin(c.culture);
        TeeAitaus(10, 10, 3);
        std::vector<MapObject> first = creatures();
        ASSERT_FALSE(first.empty());
        for (const MapObject& o : first)
            EXPECT_TRUE(o.DATA == c.first_kinds[0] || o.DATA == c.first_kinds[1] || o.DATA == c.first_kinds[2]);
        EXPECT_EQ(count_terrain(42) > 0, c.fence);
        // The second enclosure keeps the dogs, two to four, without a fence.
        const int fence = count_terrain(42);
        TeeAitaus(40, 40, 3);
        const std::vector<MapObject> all = creatures();
        // Objects of the first enclosure are still on the map, so the second one's share is the
        // difference. With 3 creatures before and 6 after, 3 dogs came.
        const int dogs = int(all.size() - first.size());
        EXPECT_GE(dogs, 2);
        EXPECT_LE(dogs, 4);
        EXPECT_EQ(all.back().DATA, 618);
        EXPECT_EQ(count_terrain(42), fence);
    }
    // The people of culture 13 keep no animals at all.
    flat(20);
    settlement_begin(13);
    TeeAitaus(10, 10, 3);
    EXPECT_TRUE(creatures().empty());
}

TEST_F(Settlements, KotasKeepTheirSizesAndTheirPeopleIndoors) {
    struct Case {
        // The column is counted from the kota's placed corner. Sizes 0 and 1 give the same small
        // kota, and a size above 3 gives the great one: asking for 7 puts the far corner at 4,
        // just as 3 does.
        int asked, walls_to;  // the size asked, the column of its east wall
        bool people;
        int people_x, people_y;  // where they stand in the kota
    };
    // The great kota's people at (3, 3), as the builders place them; the
    // middle-sized one's (3, 3) is its corner, so they stand at (1, 2).
    const Case cases[] = {{0, 2, false, 0, 0}, {1, 2, false, 0, 0}, {2, 3, true, 1, 2}, {3, 4, true, 3, 3},
                          {7, 4, true, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        seed_random(1);
        flat(20);
        settlement_begin(0);
        // The kota may end up away from (10, 10), so everything below is measured from the
        // returned place.
        const StampPlace p = build_kota(10, 10, c.asked);
        ASSERT_TRUE(p.placed);
        EXPECT_EQ(gen_terrain(p.x + c.walls_to, p.y + c.walls_to), 141);  // the south-east corner
        const std::vector<MapObject> in = creatures();
        EXPECT_EQ(!in.empty(), c.people);
        for (const MapObject& o : in) {
            EXPECT_EQ(gen_terrain(o.x, o.y), 40) << o.x << "," << o.y;
            EXPECT_EQ(o.x - p.x, c.people_x);
            EXPECT_EQ(o.y - p.y, c.people_y);
        }
        int fires = 0;
        for (const MapObject& o : zoom_work.objects) fires += o.TYPE == MK_FIRE || o.TYPE == MK_FIRE_SITE;
        // Only the great kota has a fireplace, and it holds exactly one entry, either a burning
        // fire or a fire site.
        EXPECT_EQ(fires, c.walls_to == 4 ? 1 : 0);
    }
    // The great kota's fire burns, or its remains are cold: no day, no size.
    int sites = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        seed_random(seed);
        flat(20);
        settlement_begin(0);
        ASSERT_TRUE(build_kota(10, 10, 3).placed);
        for (const MapObject& o : zoom_work.objects) {
            if (o.TYPE != MK_FIRE_SITE) continue;
            ++sites;
            EXPECT_EQ(o.DATA, 0);
            EXPECT_EQ(o.amount, 0);
        }
    }
    // Whether the fire burns is drawn, so this makes sure that at least one of the twelve seeds
    // gave a cold site and the checks above really ran.
    EXPECT_GT(sites, 0);
}

// A building that finds no free level place is given up after 1,000
// tries, the place asked being the first: 999 places drawn around it.
TEST_F(Settlements, ABuildingWithNoPlaceIsGivenUpAfterAThousandTries) {
    flat(5);  // everywhere below 7: every place is blocked
    stamp_clear();
    settlement_stamp[0] = 95;
    seed_random(11);
    EXPECT_FALSE(find_stamp_place(20, 20).placed);
    // Counts the tries through the random state: from the same seed, 999 places of two draws each,
    // 1,998 draws below 13, must end in the same state. One try more or less would leave a
    // different one, so a change to the number or order of draws shows here.
    const uint64_t after = random_state_now();
    seed_random(11);
    for (int i = 0; i < 999 * 2; ++i) random_below(13);
    EXPECT_EQ(after, random_state_now());
}

TEST_F(Settlements, TheSaunaTubNeedsAFreeEntry) {
    build_sauna(10, 10, 1);
    int tubs = 0;
    for (const MapObject& o : zoom_work.objects) tubs += o.TYPE == MK_ITEM && o.ref == 22222;
    EXPECT_EQ(tubs, 1);
    flat(20);
    // Takes the first 1,990 entries of the object table. The count that follows leaves out the
    // ref, unlike the first one, so an item of any sort put down by the sauna would be noticed.
    for (int i = 0; i < 1990; ++i) zoom_work.objects[i].TYPE = MK_BLOOD;
    build_sauna(10, 10, 1);
    tubs = 0;
    for (const MapObject& o : zoom_work.objects) tubs += o.TYPE == MK_ITEM;
    EXPECT_EQ(tubs, 0);
}

TEST_F(Settlements, TheHuntersBloodMarksAreDatedAndApart) {
    for (int seed = 0; seed < 20; ++seed) {
        seed_random(uint32_t(seed));
        flat(20);
        scene_hunter();
        int marks = 0;
        for (const MapObject& o : zoom_work.objects) {
            if (o.TYPE != MK_BLOOD) continue;
            ++marks;
            // The amount of a blood mark holds the day it was made, 40 in this fixture.
            EXPECT_EQ(o.amount, Plr.days_played);
        }
        EXPECT_EQ(marks, 4);
        EXPECT_EQ(creatures().size(), 2u);
    }
}

TEST_F(Settlements, PalisadesStandWhole) {
    for (int seed = 0; seed < 50; ++seed) {
        for (const int culture : {11, 1}) {
            SCOPED_TRACE(culture);
            seed_random(uint32_t(seed));
            flat(20);
            build_fortified_village(uint8_t(culture));
            // The two cultures differ in wall code and gate: culture 11 has 42 with its gate in
            // the north side at (32, 2), culture 1 has 39 with its gate in the east side at (61,
            // 32).
            const int wall = culture == 11 ? 42 : 39;
            for (int i = 2; i <= 61; ++i) {
                // One step checks a cell on each side of the ring: west, east, north and south. As
                // i runs from 2 to 61 the corners are covered too, so a single missing cell fails.
                for (const auto& [x, y] : {std::pair{2, i}, {61, i}, {i, 2}, {i, 61}}) {
                    const bool gate = culture == 11 ? (x == 32 && y == 2) : (x == 61 && y == 32);
                    ASSERT_EQ(gen_terrain(x, y), gate ? 46 : wall) << x << "," << y;
                }
            }
            // The road must go on past the gate, or the opening would lead nowhere: one cell out
            // and one in for culture 11, and out to the map's edge for culture 1.
            if (culture == 11) {
                EXPECT_EQ(gen_terrain(32, 1), 46);
                EXPECT_EQ(gen_terrain(32, 3), 46);
            } else {
                EXPECT_EQ(gen_terrain(62, 32), 46);
                EXPECT_EQ(gen_terrain(63, 32), 46);
            }
        }
    }
}

TEST_F(Settlements, TheCommonEndingMakesSureOfPeople) {
    // A culture with no layout: bare ground and the three of the top-up.
    build_village(20);
    EXPECT_EQ(count_terrain(250), 64 * 64);
    std::vector<int> kinds;
    for (const MapObject& o : creatures()) {
        EXPECT_EQ(o.x, 25);
        EXPECT_EQ(o.y, 25);
        kinds.push_back(o.DATA);
    }
    ASSERT_EQ(kinds.size(), 3u);
    // The top-up comes in a fixed order, and only the first of the three varies between two kinds.
    EXPECT_TRUE(kinds[0] == 540 || kinds[0] == 530);
    EXPECT_EQ(kinds[1], 520);
    EXPECT_EQ(kinds[2], 590);

    // The warriors' villages have people enough of their own: no top-up
    // (which alone brings 590s there).
    int with_warriors = 0;
    for (int seed = 0; seed < 100; ++seed) {
        seed_random(uint32_t(seed));
        flat(20);
        build_village(11);
        // The builder leaves its head count in settlement. Villages of two people or fewer are
        // passed over, since the top-up may rightly step in there; the count after the loop makes
        // sure that more than half of the 100 seeds were still checked.
        if (settlement.grown + settlement.children <= 2) continue;
        ++with_warriors;
        for (const MapObject& o : creatures()) ASSERT_NE(o.DATA, 590) << seed;
    }
    EXPECT_GT(with_warriors, 50);
}

TEST_F(Settlements, AHomesteadHasASingleDwellerAboutOneTimeInSix) {
    int single = 0;
    for (int seed = 0; seed < 600; ++seed) {
        seed_random(uint32_t(seed));
        flat(20);
        TeeUudistalo(uint8_t(seed % 7));
        if (!settlement.single_dweller) continue;
        ++single;
        int people = 0;
        // Kinds 500 to 599 are counted as people, so animals of the homestead, such as the dogs of
        // kind 618, don't spoil the check.
        for (const MapObject& o : creatures()) people += o.DATA >= 500 && o.DATA < 600;
        ASSERT_LE(people, 1) << seed;
    }
    // One in six of 600 is 100, and the limits allow 30 either way. The seeds are fixed, so the
    // count is the same on each run and moves only when the draws or the odds change.
    EXPECT_GE(single, 70);
    EXPECT_LE(single, 130);
}

TEST_F(Settlements, ACampHasItsPeopleAndNoMarkedCells) {
    for (int seed = 0; seed < 30; ++seed) {
        seed_random(uint32_t(seed));
        flat(20);
        build_camp_site();
        EXPECT_EQ(count_terrain(255), 0);
        for (const MapObject& o : creatures()) EXPECT_EQ(o.DATA, 500);
    }
}

TEST_F(Settlements, TheAbandonedCampSceneIsLaidExactly) {
    scene_abandoned_camp();
    for (int y = 26; y <= 29; ++y)
        for (int x = 26; x <= 29; ++x) EXPECT_EQ(gen_terrain(x, y), x == 28 && y == 28 ? 31 : 250);
    // Gives the amount of the first matching item on the cell, or 0 when there is none, so a
    // missing item fails the comparison by itself. Items are matched by template number, which is
    // looked up from the name.
    auto item_at = [](int x, int y, const char* name) {
        const int t = obj_template_by_name(name, 1);
        for (const MapObject& o : zoom_work.objects)
            if (o.TYPE == MK_ITEM && o.x == x && o.y == y && o.DATA == t) return int(o.amount);
        return 0;
    };
    EXPECT_EQ(item_at(26, 26, "FIREWOOD"), 30);
    EXPECT_EQ(item_at(27, 26, "TREE TRUNK"), 1);
    EXPECT_EQ(item_at(26, 28, "TREE TRUNK"), 1);
    int random_items = 0;
    // What these two items are is drawn at random, so only their places are checked: column 29,
    // rows 28 and 29.
    for (const MapObject& o : zoom_work.objects) random_items += o.TYPE == MK_ITEM && o.x == 29 && (o.y == 28 || o.y == 29);
    EXPECT_EQ(random_items, 2);
}

// What the quests lay out on a treasure's map: the goods buried under three
// boulders for an islet, on the ground for a cave or a cliff, and the mark
// of the spot either way.
TEST_F(Settlements, ATreasureSceneLaysTheGoodsAndMarksTheSpot) {
    struct Case {
        const char* tags;
        bool boulders, buried;
    };
    const Case cases[] = {{"[triboulder][pit][casual]", true, true}, {"[chasm][casual]", false, false}};
    build_item_catalogue();  // the goods are made from the item types
    for (const Case& c : cases) {
        flat(20);
        ASSERT_NE(zoom_place_site_scene(c.tags, world.land_culture), 0) << c.tags;
        int marks = 0, buried = 0, laid = 0, mx = 0, my = 0;
        for (const MapObject& o : zoom_work.objects) {
            // Structure marks serve two ends here: DATA 0 is the mark of the spot, and any other
            // DATA is something buried. Goods on the ground are plain items instead, so the two
            // cases can be told apart by entry type alone.
            if (o.TYPE == MK_STRUCTURE_MARK && o.DATA == 0) {
                ++marks;
                EXPECT_EQ(o.amount, 0) << c.tags;
                mx = o.x;
                my = o.y;
            }
            buried += o.TYPE == MK_STRUCTURE_MARK && o.DATA != 0;
            laid += o.TYPE == MK_ITEM;
        }
        EXPECT_EQ(marks, 1) << c.tags;
        EXPECT_EQ(buried > 0, c.buried) << c.tags;
        EXPECT_EQ(laid > 0, !c.buried) << c.tags;
        // The boulders stand north, west and east of the mark. Each comparison adds 0 or 1, so an
        // islet gives 3 and the other case must give 0.
        const int rocks = (gen_terrain(mx, my - 1) == T_BIG_ROCK) + (gen_terrain(mx - 1, my) == T_BIG_ROCK) +
                          (gen_terrain(mx + 1, my) == T_BIG_ROCK);
        EXPECT_EQ(rocks, c.boulders ? 3 : 0) << c.tags;
    }
}

TEST_F(Settlements, ScenePlacesGiveUpWithoutGround) {
    // Open ground, 250, alternates with 18, so no two side-by-side cells are free and no scene
    // finds room. The place (0, 0) then stands for none found.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) gen_terrain(x, y) = uint8_t((x + y) & 1 ? 250 : 18);
    const MapPoint p = scene_place("[mid]");
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    // The site scene paints nothing when it finds no place.
    const std::vector<uint8_t> before(zoom_work.terrain, zoom_work.terrain + 64 * 64);
    EXPECT_EQ(zoom_place_site_scene("[triboulder]", 0), 0);
    EXPECT_EQ(std::vector<uint8_t>(zoom_work.terrain, zoom_work.terrain + 64 * 64), before);
    // A quest's camp still stands, in the corner, with what the quest brings.
    const int thing = obj_template_by_name("ROPE", 1);
    ASSERT_NE(thing, 0);
    // Unlike the site scene, which leaves the map alone, the camp takes the (0, 0) it gets as a
    // real place: the 31 and the creature go there and the brought object to (1, 1).
    zoom_place_camp_scene(thing, 1234, "[camping]");
    EXPECT_EQ(gen_terrain(0, 0), 31);
    bool creature = false, object = false;
    for (const MapObject& o : zoom_work.objects) {
        creature |= o.TYPE == MK_CREATURE && o.DATA == 1234 && o.x == 0 && o.y == 0;
        object |= o.TYPE == MK_ITEM && o.DATA == thing && o.x == 1 && o.y == 1;
    }
    EXPECT_TRUE(creature);
    EXPECT_TRUE(object);
}

// Adds the creature templates and an empty world object table to the map fixture. The base SetUp
// has to run first, because it resets the creature tables that docreatures() then prepares.
class Encounters : public Settlements {
protected:
    void SetUp() override {
        Settlements::SetUp();
        docreatures();
        std::memset(Data, 0, sizeof Data);
    }
};

TEST_F(Encounters, ABandOfTheNorthShareOneNewGroup) {
    std::set<int> groups;
    for (int round = 0; round < 3; ++round) {
        flat(20);
        seed_random(uint32_t(round));
        Encounter(551);
        const std::vector<MapObject> band = creatures();
        ASSERT_GE(band.size(), 2u);
        ASSERT_LE(band.size(), 4u);
        int group = -1;
        for (const MapObject& o : band) {
            // DATA at or above CRE_REF_BASE refers to a written record, whose index is what
            // remains after the base is taken off; smaller numbers are plain kinds. The band needs
            // records because the shared group number is kept there, in lauma.
            ASSERT_GE(o.DATA, CRE_REF_BASE);
            const CreatureRecord& r = crs_records()[size_t(o.DATA - CRE_REF_BASE)];
            EXPECT_EQ(r.kind, 551);
            if (group < 0) group = r.lauma;
            EXPECT_EQ(r.lauma, group);
            EXPECT_EQ(gen_terrain(o.x, o.y), 250);
        }
        EXPECT_NE(group, 0);
        // Only the map is cleared between rounds, not the creature records, so each band must get
        // a number that the earlier ones didn't use.
        EXPECT_TRUE(groups.insert(group).second) << "a group id came twice";
    }
}

TEST_F(Encounters, PacksComeInTheirNumbersAndALoneKindAlone) {
    // The expected numbers hold only for these groupings, so a change in the creature data stops
    // the test here rather than looking like a fault in Encounter.
    ASSERT_EQ(CreTemplates[611].grouping, GROUPING_GROUPS);
    ASSERT_EQ(CreTemplates[605].grouping, GROUPING_ALONE);
    std::set<size_t> pack_sizes;
    for (uint32_t seed = 0; seed < 200; ++seed) {
        for (const int kind : {611, 605}) {
            flat(20);
            seed_random(seed);
            Encounter(kind);
            const std::vector<MapObject> met = creatures();
            for (const MapObject& o : met) EXPECT_EQ(o.DATA, kind);
            if (kind == 605) {
                EXPECT_EQ(met.size(), 1u) << "a bear is met alone, seed " << seed;
            } else {
                EXPECT_GE(met.size(), 3u) << seed;
                EXPECT_LE(met.size(), 9u) << seed;
                pack_sizes.insert(met.size());
            }
        }
    }
    // Sizes 3 to 9 are seven values; together with the limits checked above, seven different sizes
    // mean that each one came up.
    EXPECT_EQ(pack_sizes.size(), 7u) << "every pack size from 3 to 9 comes";
}

TEST_F(Encounters, NumbersThatNameNoCreatureBringNothing) {
    for (const int n : {-5, 7, 499, 1000000}) {
        flat(20);
        Encounter(n);
        EXPECT_TRUE(creatures().empty()) << n;
    }
    // A written creature comes as itself, once.
    creature_template(600);
    const int ref = append_creature_record(CreScratch);
    ASSERT_NE(ref, CRE_NO_CREATURE);
    flat(20);
    Encounter(ref);
    const std::vector<MapObject> one = creatures();
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].DATA, ref);
}

TEST_F(Encounters, WorldCreaturesComeDownOnceAndSpottedGroupsNotAtAll) {
    // The two entries made with this differ only in subkind, so the subkind alone decides which of
    // them makes a creature. Both lie on the cell of the local map.
    auto world_entry = [&](int i, int subkind, int data) {
        MapObject& o = Data[i];
        o = MapObject{};
        o.TYPE = MK_WORLD_CREATURE;
        o.x = uint16_t(generation_world_x);
        o.y = uint16_t(generation_world_y);
        o.subkind = uint8_t(subkind);
        o.DATA = data;
    };
    world_entry(0, 2, 600);
    world_entry(1, 0, 600);
    Siirra_Maailma_Tapahtumat();
    // Both entries are freed, even the one that made nothing, and this is what keeps the second
    // call from bringing anything.
    EXPECT_EQ(Data[0].TYPE, MK_FREED);
    EXPECT_EQ(Data[1].TYPE, MK_FREED);
    const std::vector<MapObject> first = creatures();
    ASSERT_EQ(first.size(), 1u);  // the group that must be spotted made nothing
    EXPECT_EQ(first[0].DATA, 600);
    // Asked again for the cell: nothing comes a second time.
    flat(20);
    Siirra_Maailma_Tapahtumat();
    EXPECT_TRUE(creatures().empty());
}

}  // namespace
