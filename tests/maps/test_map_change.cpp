// Changing maps on a fixture world: zooming in and out, the round trip of
// the local maps through the store, arrivals, refusals, the request file,
// the party stack and re-centring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "creatures/creature_files.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_record.h"
#include "creatures/creature_services.h"
#include "creatures/creature_table.h"
#include "creatures/movement_commands.h"
#include "mapgen/heights.h"
#include "maps/happenings.h"
#include "maps/local_store.h"
#include "maps/map_change.h"
#include "maps/map_layers.h"
#include "maps/markers.h"
#include "maps/weather.h"
#include "maps/map_draw.h"
#include "maps/map_view.h"
#include "maps/terrain_types.h"
#include "maps/world_files.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "shell/commands.h"
#include "shell/game_loop.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "support/band_grid.h"
#include "support/fixture_world.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "ui/message_line.h"
#include "base/platform.h"

namespace {

constexpr long long ZOOM_RECORD_BYTES = 88392;

class MapChange : public ::testing::Test {
protected:
    KeptGlobals kept_{messages_suppressed, skip_message_pauses, step_facing};
    void SetUp() override {
        // No creatures and no creature templates, as in a fresh program:
        // the elk's test makes the templates, and the village's test counts
        // the people a village gets without them.
        reset_creature_tables();
        std::memset(CreTemplates, 0, sizeof CreTemplates);
        world = make_fixture_world("Fix");
        init_terrain_types_for_date(6, 1);
        // Messages scroll on without waiting for a key.
        message_pause_count = 0;
        skip_message_pauses = true;
        load_world_files();
        std::memcpy(remembered_layer, stored_world_remembered, MAP_CELLS);
        std::memset(Markers, 0, sizeof(Marker) * MARKER_COUNT);
        zoom_index_invalidate();
        facing = 0;
        map_change_request = 0;
        recentre_request = 0;
        party_stack_count = 0;
        zoom_arrival_mode = 0;
        game_just_continued = 0;
        seed_random(5);
    }
    void TearDown() override {
        skip_message_pauses = false;
        message_pause_count = 0;
        copy_text(Plr.map_name, "BIGMAP");
        map_change_request = 0;
        recentre_request = 0;
        zoom_index_invalidate();
    }
    std::string path(const char* name) { return world.folder + "/" + name; }

    void zoom() {
        terrain_map(0, -1);
        ASSERT_EQ(map_change_request, 1);
        maploader(0);
        EXPECT_EQ(map_change_request, 0);
    }
    // Stores an all-ground map for a world cell, so arrivals are predictable.
    void store_open_map(int wx, int wy) {
        zoom_clear_work();
        ASSERT_TRUE(save_zoommap(wx, wy, 0));
    }
    int count_index_entries() { return int(file_size(path("ZOOMINDEX.DAT")) / 12); }

    PlayFolder folder{false};
    FixtureWorld world;
};

std::vector<uint8_t> play_area(const uint8_t* layer) {
    std::vector<uint8_t> out;
    for (int y = ZOOM_FIRST; y <= ZOOM_LAST; ++y)
        out.insert(out.end(), layer + map_index(ZOOM_FIRST, y), layer + map_index(ZOOM_LAST + 1, y));
    return out;
}

int find_object(int kind, int data) {
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i)
        if (Data[i].TYPE == kind && Data[i].DATA == data) return i;
    return -1;
}

TEST_F(MapChange, RoundTripKeepsTheLocalMapsByteForByte) {
    zoom();
    ASSERT_STREQ(Plr.map_name, "ZOOMMAP");
    EXPECT_EQ(Plr.zoom_origin_x, 1000);
    EXPECT_EQ(Plr.zoom_origin_y, 500);
    EXPECT_EQ(count_index_entries(), 26);  // the dummy and one per cell

    // A few changes in different blocks.
    terrain_layer[map_index(210, 210)] = 95;
    terrain_layer[map_index(100, 380)] = 31;
    remembered_layer[map_index(211, 211)] = 95;
    cover_layer[map_index(300, 90)] = 7;
    clear_staging_object();
    map_object_staging.x = 150;
    map_object_staging.y = 150;
    map_object_staging.TYPE = 1;
    map_object_staging.DATA = 777;
    map_object_staging.amount = 2;
    ASSERT_GE(insert_map_object(-1), 0);
    const auto terrain = play_area(terrain_layer), remembered = play_area(remembered_layer),
               cover = play_area(cover_layer), height = play_area(height_layer);

    zoom();  // out
    ASSERT_STREQ(Plr.map_name, "BIGMAP");
    EXPECT_EQ(player_x, 1000);
    EXPECT_EQ(player_y, 500);
    EXPECT_EQ(terrain_at(world.lake_centre.x, world.lake_centre.y), 247);  // the world is back
    const long long maps_size = file_size(path("ZOOMMAPS.DAT"));

    zoom();  // in again: nothing is generated
    EXPECT_EQ(file_size(path("ZOOMMAPS.DAT")), maps_size);
    EXPECT_EQ(count_index_entries(), 26);
    EXPECT_TRUE(play_area(terrain_layer) == terrain);
    EXPECT_TRUE(play_area(remembered_layer) == remembered);
    EXPECT_TRUE(play_area(cover_layer) == cover);
    EXPECT_TRUE(play_area(height_layer) == height);
    const int i = find_object(1, 777);
    ASSERT_GE(i, 0);
    EXPECT_EQ(Data[i].x, 150);
    EXPECT_EQ(Data[i].y, 150);
    EXPECT_EQ(Data[i].amount, 2);
}

TEST_F(MapChange, MiddleBlockHasTheHeightsOfItsWorldCell) {
    zoom();
    fill_height_blocks(500 - 3, 1000 - 3);
    std::vector<uint8_t> expected = band_grid_block(3, 3);
    for (int y = 0; y < 64; ++y)
        ASSERT_EQ(0, std::memcmp(&expected[y * 64], &height_layer[map_index(200, 200 + y)], 64)) << "row " << y;
    // A neighbour cell has its own block.
    expected = band_grid_block(4, 3);
    EXPECT_EQ(0, std::memcmp(&expected[0], &height_layer[map_index(264, 200)], 64));
}

struct EdgeCase {
    int facing, x, y;
};

TEST_F(MapChange, ArrivalAtTheEdgeOfTheDirectionOfTravel) {
    // Arrivals by the last step's direction; all cells around are open ground.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) store_open_map(1000 + dx, 500 + dy);
    const EdgeCase cases[] = {{2, 231, 263}, {0, 202, 231}, {4, 262, 231}, {6, 231, 201}};
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.facing);
        facing = c.facing;
        step_facing = c.facing;
        zoom();
        EXPECT_EQ(player_x, c.x);
        EXPECT_EQ(player_y, c.y);
        player_x = 232;  // leave from the middle, away from any zoom-out point
        player_y = 232;
        zoom();
        std::memset(Markers, 0, sizeof(Marker) * MARKER_COUNT);
    }
    // A step backward westward while facing east enters from the east edge:
    // the step's direction counts, not the facing.
    facing = 0;
    step_facing = 4;
    zoom();
    EXPECT_EQ(player_x, 262);
    EXPECT_EQ(player_y, 231);
}

struct WaterAheadCase {
    const char* what;
    int water_from;               // first water column of the lake cell's map, -1 none
    int wall_from, wall_to;       // log walls on the row of arrival, columns of the lake cell's map
    int x;                        // where the player arrives
};

TEST_F(MapChange, ZoomingInTowardALakeBringsItsWaterInSightAhead) {
    // The player faces the lake east of a forest cell; the look-ahead
    // arrival stands at 257, 232, seven squares short of the lake's cell.
    // All maps are open ground but the lake cell's, whose water begins at
    // a column of its own.
    const WaterAheadCase cases[] = {
        {"shore deep inside the lake's cell: carried on to 8 squares from it", 20, -1, -1, 276},
        {"shore 11 squares ahead: carried on 3", 4, -1, -1, 260},
        {"shore 7 squares ahead: stays", 0, -1, -1, 257},
        {"no water on the map: stays", -1, -1, -1, 257},
        {"no open square within 8 of the shore: stays", 20, 12, 19, 257},
        {"the first open square on from 8 short of the shore", 20, 12, 14, 279},
    };
    for (const WaterAheadCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) store_open_map(998 + dx, 520 + dy);
        zoom_clear_work();
        for (int y = 0; y < 64; ++y)
            for (int x = c.water_from < 0 ? 64 : c.water_from; x < 64; ++x) zoom_work.terrain[y * 64 + x] = 247;
        for (int x = c.wall_from; x >= 0 && x <= c.wall_to; ++x) zoom_work.terrain[32 * 64 + x] = 196;
        ASSERT_TRUE(save_zoommap(999, 520, 0));
        player_x = 998;
        player_y = 520;
        facing = 0;
        zoom();
        EXPECT_EQ(player_x, c.x);
        EXPECT_EQ(player_y, 232);
        player_x = 232;  // leave from the middle, away from the shore
        player_y = 232;
        zoom();
        std::memset(Markers, 0, sizeof(Marker) * MARKER_COUNT);
    }
}

TEST_F(MapChange, ComingBackArrivesWhereThePlayerLeft) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) store_open_map(1000 + dx, 500 + dy);
    zoom();
    player_x = 205;
    player_y = 215;
    zoom();  // out
    const Marker& m = Markers[marker_slot(1000, 500)];
    EXPECT_EQ(m.zoomout_x, 6);
    EXPECT_EQ(m.zoomout_y, 16);
    facing = 2;
    zoom();
    EXPECT_EQ(player_x, 205);
    EXPECT_EQ(player_y, 215);
}

TEST_F(MapChange, PlayerOutsideThePlayAreaIsPutInTheMiddle) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) store_open_map(1000 + dx, 500 + dy);
    zoom();
    for (int x : {392, 71}) {
        player_x = x;
        player_y = 240;
        getmappie(1);
        EXPECT_EQ(player_x, 232) << x;
        EXPECT_EQ(player_y, 232) << x;
    }
    player_x = 391;
    player_y = 72;
    getmappie(1);
    EXPECT_EQ(player_x, 391);
    EXPECT_EQ(player_y, 72);
}

TEST_F(MapChange, ZoomOutIsRefusedInACaveAndWithTooManyThings) {
    zoom();
    const std::vector<uint8_t> maps = read_fixture_file(path("ZOOMMAPS.DAT"));
    const uint8_t under = terrain_layer[map_index(player_x, player_y)];
    terrain_layer[map_index(player_x, player_y)] = 96;
    terrain_map(0, -1);
    EXPECT_EQ(map_change_request, 0);
    EXPECT_STREQ(Plr.map_name, "ZOOMMAP");
    terrain_layer[map_index(player_x, player_y)] = under;

    // More things in one world cell than its stored map keeps. Placements
    // refuse the 2,001st, so the records are written straight in (as a
    // table from an older game could hold them).
    int next = 0;
    for (int i = 0; i < 2100; ++i) {
        while (Data[next].TYPE != 0 && Data[next].TYPE != 33) ++next;
        Data[next] = MapObject{};
        Data[next].x = uint16_t(200 + i % 64);
        Data[next].y = uint16_t(200 + (i / 64) % 64);
        Data[next].TYPE = 1;
        Data[next].DATA = 60000 + i;
        Data[next].amount = 1;
    }
    terrain_map(0, -1);
    EXPECT_EQ(map_change_request, 0);
    EXPECT_STREQ(Plr.map_name, "ZOOMMAP");
    EXPECT_TRUE(read_fixture_file(path("ZOOMMAPS.DAT")) == maps);
}

// A creature near the player keeps him from zooming out: within 15
// squares, within 25 while it runs or fights, not at all under water.
TEST_F(MapChange, CreaturesNearbyKeepThePlayerFromZoomingOut) {
    struct Case {
        int distance;
        uint8_t move_mode;
        int32_t air_state;
        bool blocks;
    };
    const Case cases[] = {
        {15, 0, 0, true},  {16, 0, 0, false},   {25, 4, 0, true},    {26, 4, 0, false},
        {25, 2, 0, true},  {25, 99, 0, true},   {20, 0, 0, false},   {3, 0, -100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << " mode " << int(c.move_mode)
                                        << " air " << c.air_state);
        TearDown();
        SetUp();
        zoom();
        ASSERT_STREQ(Plr.map_name, "ZOOMMAP");
        reset_creature_tables();
        CreatureRecord r{};
        r.cre_class = 3;
        r.kind = 611;
        r.move_mode = c.move_mode;
        r.air_state = c.air_state;
        copy_text(r.name, "wolf");
        r.sotu = 2000;
        Cre[0] = r;
        CreSlotRefs[0] = r.sotu;
        clear_staging_object();
        map_object_staging.TYPE = MK_CREATURE;
        map_object_staging.x = uint16_t(player_x + c.distance);
        map_object_staging.y = uint16_t(player_y);
        map_object_staging.DATA = 1000;
        map_object_staging.amount = 1;
        ASSERT_GE(insert_map_object(-1), 0);
        terrain_map(0, -1);
        EXPECT_EQ(map_change_request == 0, c.blocks);
        Poista_Olento(0);
        if (map_change_request) maploader(0);
    }
}

// Packing the party: a creature that comes along but is tied where it
// stands stays behind; one that comes along in the middle of an attack
// gives it up and comes as it was before.
TEST_F(MapChange, ATiedAnimalStaysAndAnAttackEndsWhenThePartyIsPacked) {
    zoom();
    reset_creature_tables();
    auto place = [](int slot, int dx, uint8_t bfdom, uint8_t move_mode, uint8_t prev) {
        CreatureRecord r{};
        r.cre_class = 3;
        r.kind = 618;
        copy_text(r.name, "dog");
        r.sotu = uint32_t(2000 + slot);
        r.bfdom = bfdom;
        r.move_mode = move_mode;
        r.prev_move_mode = prev;
        r.fight_target = move_mode == 2 ? 1 : FIGHT_TARGET_NONE;
        Cre[slot] = r;
        CreSlotRefs[slot] = r.sotu;
        clear_staging_object();
        map_object_staging.TYPE = MK_CREATURE;
        map_object_staging.x = uint16_t(player_x + dx);
        map_object_staging.y = uint16_t(player_y);
        map_object_staging.DATA = 1000 + slot;
        map_object_staging.amount = 1;
        ASSERT_GE(insert_map_object(-1), 0);
    };
    place(0, 2, BFDOM_COMES_ALONG | BFDOM_TIED, 0, 0);
    place(1, 3, BFDOM_COMES_ALONG, 2, 5);
    party_stack_count = 0;
    companions_confirmed = 1;  // as the zoom-out has it, after the question
    ASSERT_EQ(creature_swap(), 0);
    ASSERT_EQ(party_stack_count, 1);
    EXPECT_EQ(party_stack[0].data, 2001);
    EXPECT_EQ(Cre[1].move_mode, 5);
    EXPECT_EQ(Cre[1].fight_target, FIGHT_TARGET_NONE);
    EXPECT_EQ(Cre[0].bfdom & BFDOM_COMES_ALONG, 0);
    party_stack_count = 0;
    companions_confirmed = 0;
}

// A creature whose record has a name of fewer than three letters is broken:
// the map load takes it off the map.
TEST_F(MapChange, ACreatureWithABrokenNameIsTakenOffAtTheLoad) {
    CreatureRecord r{};
    r.cre_class = 3;
    r.kind = 611;
    copy_text(r.name, "w");
    const int ref = append_creature_record(r);
    ASSERT_GE(ref, 1000);
    zoom_clear_work();
    ASSERT_GE(zoom_add_data(20, 20, MK_CREATURE, ref, 1), 0);
    ASSERT_TRUE(save_zoommap(1000, 500, 0));
    zoom();
    ASSERT_STREQ(Plr.map_name, "ZOOMMAP");
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        if (Data[i].TYPE != MK_CREATURE) continue;
        const int slot = Data[i].DATA - CRE_REF_BASE;
        EXPECT_FALSE(cre_slot_valid(slot) && std::strcmp(Cre[slot].name, "w") == 0) << "record " << i;
    }
}

// A spirit does not stay on the map the player zooms out of.
TEST_F(MapChange, ASpiritIsNotLeftOnTheMapThePlayerLeaves) {
    zoom();
    reset_creature_tables();
    CreatureRecord r{};
    r.cre_class = CRE_CLASS_SPIRIT;
    r.kind = 702;
    copy_text(r.name, "forest spirit");
    r.sotu = 2000;
    Cre[0] = r;
    CreSlotRefs[0] = r.sotu;
    clear_staging_object();
    map_object_staging.TYPE = MK_CREATURE;
    map_object_staging.x = uint16_t(player_x + 20);
    map_object_staging.y = uint16_t(player_y);
    map_object_staging.DATA = 1000;
    map_object_staging.amount = 1;
    ASSERT_GE(insert_map_object(-1), 0);
    zoom();  // out
    ASSERT_STREQ(Plr.map_name, "BIGMAP");
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            ASSERT_TRUE(zoom_load_stored(1000 + dx, 500 + dy));
            for (const MapObject& o : zoom_work.objects)
                EXPECT_FALSE(o.TYPE == MK_CREATURE && o.DATA == 2000) << dx << "," << dy;
        }
    }
}

TEST_F(MapChange, AnElkMetOnTheWorldMapIsInSightWhenTheMapIsEntered) {
    // Ten meetings, each in a fresh world with its forest made anew: the
    // player arrives with the elk in view, or is told it is up ahead.
    constexpr int KIND_ELK = 660;
    // In daylight.
    const float daylight = weather.current.daylight;
    weather.current.daylight = 1.0f;
    int in_view = 0;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        reset_creature_tables();
        docreatures();
        messages_suppressed = false;
        player_x = world.conifer.x;
        player_y = world.conifer.y;
        MapObject& entry = Data[0];
        entry = MapObject{};
        entry.TYPE = MK_WORLD_CREATURE;
        entry.x = uint16_t(player_x);
        entry.y = uint16_t(player_y);
        entry.DATA = KIND_ELK;
        seed_random(seed);
        reset_last_message();
        world_map_encounter();
        ASSERT_EQ(map_change_request, 1);
        maploader(0);
        ASSERT_STREQ(Plr.map_name, "ZOOMMAP");
        EXPECT_EQ(encounter_arrival_kind, 0);
        int elk = -1;
        for (int i = 0; i < MAP_OBJECT_COUNT && elk < 0; ++i)
            if (Data[i].TYPE == MK_CREATURE && Cre[Data[i].DATA - 1000].kind == KIND_ELK) elk = i;
        ASSERT_GE(elk, 0);
        rebuild_view();
        if (is_in_view(Data[elk].x, Data[elk].y)) {
            ++in_view;
            const int d = std::max(std::abs(Data[elk].x - player_x), std::abs(Data[elk].y - player_y));
            // Placed at four to nine squares: a point nine off counts as
            // eight, so a later nine still replaces it and the player may
            // stand nine off.
            EXPECT_GE(d, 3);
            EXPECT_LE(d, 9);
        } else {
            EXPECT_NE(std::string(last_message).find("is somewhere up ahead"), std::string::npos)
                << last_message;
        }
        messages_suppressed = true;
    }
    weather.current.daylight = daylight;
    EXPECT_GT(in_view, 0);
}

TEST_F(MapChange, PositionText) {
    EXPECT_STREQ(position_text(5, 1234), "05,1234");
    EXPECT_STREQ(position_text(10, 9), "10,09");
    EXPECT_STREQ(position_text(0, 0), "00,00");
}

TEST_F(MapChange, RequestFileForTheMiddleCell) {
    zoom();
    std::string text;
    ASSERT_TRUE(read_text_file("RNDHOUSE.DAT", text));
    const std::string name = terrain_name(stored_world_terrain_at(1000, 500));
    std::string word;
    for (char c : name) {
        if (c == ' ') break;
        word += char(latin1_upper((unsigned char)c));
    }
    EXPECT_EQ(text, word + "#\nZOOM\n0\n6\n1000,500\nFix\nFix\nBIGMAP\n");
}

TEST_F(MapChange, SettlementSiteGetsABuildingThatOutlivesTheVisit) {
    player_x = world.camp.x;
    player_y = world.camp.y;
    zoom();
    int buildings = 0;
    for (int y = 200; y < 264; ++y)
        for (int x = 200; x < 264; ++x) {
            const int c = terrain_layer[map_index(x, y)];
            if (c == 95 || c == 188 || c == 191 || c == 192 || c == 196 || c == 200 || c == 208 || c == 217 ||
                c == 218)
                ++buildings;
        }
    EXPECT_GE(buildings, 4);
    // The camp's people stand about (and walk a little while the map
    // catches up): the player walks on well into the next cell before
    // zooming out.
    player_x += 80;
    zoom();  // out
    EXPECT_EQ(stored_world_terrain_at(world.camp.x, world.camp.y), 30);
    EXPECT_EQ(terrain_at(world.camp.x, world.camp.y), 30);
}

// A village made on the first visit keeps its code and is not given up
// while its people live there; once they are all gone it is.
TEST_F(MapChange, AVillageStandsWhileItsPeopleLiveThere) {
    auto humans_on_map = [] {
        std::vector<int> slots;
        for (const MapObject& o : Data)
            if (o.TYPE == MK_CREATURE && o.DATA >= CRE_REF_BASE && cre_slot_valid(o.DATA - CRE_REF_BASE) &&
                Cre[o.DATA - CRE_REF_BASE].cre_class == CRE_CLASS_HUMAN)
                slots.push_back(o.DATA - CRE_REF_BASE);
        return slots;
    };
    player_x = world.village.x;
    player_y = world.village.y;
    zoom();
    ASSERT_FALSE(humans_on_map().empty());
    player_x += 128;  // away from the villagers, two cells on
    zoom();          // out
    const int m = marker_slot(world.village.x, world.village.y);
    ASSERT_EQ(Markers[m].world_x, world.village.x);
    EXPECT_EQ(stored_world_terrain_at(world.village.x, world.village.y), 239);
    EXPECT_EQ(Markers[m].important, 0);

    // Back again: everybody leaves the village, and it is given up.
    player_x = world.village.x;
    player_y = world.village.y;
    zoom();
    const std::vector<int> people = humans_on_map();
    ASSERT_FALSE(people.empty());
    for (int slot : people) Poista_Olento(slot);
    player_x += 128;
    zoom();  // out
    EXPECT_EQ(Markers[m].important, 100);
}

// While the map is stored its creatures stand for their references, which
// share their range with the slots' numbers: a person taken off the map is
// not found in the creature whose reference is his number, and the village
// he left is still given up.
TEST_F(MapChange, APersonTakenOffIsNotFoundInACreatureWhoseReferenceIsHisNumber) {
    player_x = world.village.x;
    player_y = world.village.y;
    zoom();
    const int wx = plr_world_x(), wy = plr_world_y();
    std::vector<int> people;
    for (const MapObject& o : Data)
        if (o.TYPE == MK_CREATURE && o.DATA >= CRE_REF_BASE && cre_slot_valid(o.DATA - CRE_REF_BASE) &&
            Cre[o.DATA - CRE_REF_BASE].cre_class == CRE_CLASS_HUMAN)
            people.push_back(o.DATA - CRE_REF_BASE);
    ASSERT_FALSE(people.empty());
    creature_references_begin();
    EXPECT_EQ(site_has_resident_humans(wx, wy), 1);
    creature_references_end();
    for (int slot : people) Poista_Olento(slot);
    // A hare in the village, its reference the number of a person gone.
    creature_template(KIND_HARE);
    const int ref = append_and_load_creature(CreScratch);
    ASSERT_NE(ref, CRE_NO_CREATURE);
    ASSERT_GE(put_object_on_map(MK_CREATURE, player_x + 1, player_y, ref, 1), 0);
    const int hare = ref - CRE_REF_BASE;
    // (The hare trades references with the creature that had that number:
    // references stay one to a creature.)
    const int32_t number = CRE_REF_BASE + people.front();
    const int32_t* had = std::find(CreSlotRefs, CreSlotRefs + CRE_SLOTS, number);
    const int other = had == CreSlotRefs + CRE_SLOTS ? -1 : int(had - CreSlotRefs);
    const int32_t hare_ref = CreSlotRefs[hare];
    if (other >= 0) std::swap(CreSlotRefs[hare], CreSlotRefs[other]);
    else CreSlotRefs[hare] = number;
    creature_references_begin();
    EXPECT_EQ(site_has_resident_humans(wx, wy), 0);
    creature_references_end();
    EXPECT_EQ(site_has_resident_humans(wx, wy), 0);
    if (other >= 0) std::swap(CreSlotRefs[hare], CreSlotRefs[other]);
    else CreSlotRefs[hare] = hare_ref;
}

TEST_F(MapChange, WaterCellsAreWater) {
    player_x = world.lake_centre.x;
    player_y = world.lake_centre.y;
    zoom();
    EXPECT_EQ(terrain_layer[map_index(232, 232)], 247);
}

TEST_F(MapChange, GoodsTravelOnAWatercraft) {
    zoom();
    Plr.travel_mode = 3;
    clear_staging_object();
    map_object_staging.x = uint16_t(player_x);
    map_object_staging.y = uint16_t(player_y);
    map_object_staging.TYPE = 1;
    map_object_staging.DATA = 555;
    map_object_staging.amount = 4;
    ASSERT_GE(insert_map_object(-1), 0);
    zoom();  // out
    const int i = find_object(1, 555);
    ASSERT_GE(i, 0);
    EXPECT_EQ(Data[i].x, 1000);
    EXPECT_EQ(Data[i].y, 500);
    EXPECT_EQ(Data[i].amount, 4);
    EXPECT_EQ(party_stack_count, 0);
    Plr.travel_mode = 1;
}

TEST_F(MapChange, RecentringMovesTheOriginAndKeepsThePlayersSquare) {
    for (int dy = -2; dy <= 3; ++dy)
        for (int dx = -2; dx <= 3; ++dx) store_open_map(1000 + dx, 500 + dy);
    zoom();
    player_x = 280;  // block +1, 16 squares in
    player_y = 240;
    terrain_layer[map_index(281, 240)] = 95;  // a change that must survive
    recentre_local_map_now();
    ASSERT_EQ(map_change_request, 1);
    maploader(0);
    recentre_request = 0;
    ASSERT_STREQ(Plr.map_name, "ZOOMMAP");
    EXPECT_EQ(Plr.zoom_origin_x, 1001);
    EXPECT_EQ(Plr.zoom_origin_y, 500);
    EXPECT_EQ(player_x, 216);
    EXPECT_EQ(player_y, 240);
    EXPECT_EQ(terrain_layer[map_index(217, 240)], 95);
}

}  // namespace
