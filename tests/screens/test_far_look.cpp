// Far look: what a cell holds, told on the message line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "screens/far_look.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "maps/map_layers.h"
#include "maps/markers.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "objects/track_index.h"
#include "play_folder.h"
#include "game/player.h"
#include "ui/message_line.h"
#include "base/platform.h"

namespace {

struct FarLook : ::testing::Test {
    PlayFolder folder{true};
    void SetUp() override {
        std::memset(&plr, 0, sizeof plr);
        std::strcpy(plr.name, "Looker");
        std::strcpy(plr.map_name, "BIGMAP");
        plr.day = 5;
        plr.month = 6;
        folder.write("Looker/keep.txt", "");
        std::memset(Data, 0, sizeof Data);
        std::memset(Markers, 0, sizeof Markers);
        std::memset(terrain_layer, 235, MAP_CELLS);
        player_x = 1200;
        player_y = 800;
        messages_suppressed = false;
        allow_repeated_message = true;
        skip_message_pauses = true;
        reset_last_message();
    }
    void TearDown() override {
        skip_message_pauses = false;
        allow_repeated_message = false;
    }
    // The texts of the message log, without their prefixes.
    std::vector<std::string> told() const {
        std::vector<std::string> out;
        const std::string log = folder.read("Looker/msglog.txt");
        size_t start = 0;
        while (start < log.size()) {
            size_t end = log.find('\n', start);
            if (end == std::string::npos) end = log.size();
            const std::string line = log.substr(start, end - start);
            const size_t bar = line.find("| ");
            if (bar != std::string::npos) out.push_back(line.substr(bar + 2));
            start = end + 1;
        }
        return out;
    }
    static void lay(int count, int kind, int x, int y) {
        int slot = 0;
        while (Data[slot].TYPE != KIND_UNUSED) ++slot;
        for (int i = 0; i < count; ++i, ++slot) {
            Data[slot].TYPE = uint8_t(kind);
            Data[slot].x = uint16_t(x);
            Data[slot].y = uint16_t(y);
            Data[slot].amount = 1;
        }
        // Written straight into the table: its index of rows by kind is
        // told, as the table's writers tell it.
        rebuild_track_index();
    }
};

TEST_F(FarLook, OneThingIsToldWithItsArticle) {
    lay(1, 99, 1210, 800);
    EXPECT_EQ(describe_location_contents(1210, 800, 0), 1);
    const auto lines = told();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "You see a bloodscape there.");
}

TEST_F(FarLook, HeadingsAndHeldBackPhrases) {
    struct Case {
        int count, flag;
        const char* heading;
        size_t phrases;
        const char* last;
    };
    const Case cases[] = {
        {2, 0, "Things that are there:", 2, "Bloodscape"},
        {6, 0, "Things that are there:", 6, "Bloodscape"},
        {7, 0, "There are several objects there:", 7, "Bloodscape"},
        {7, 1, "Things that are there:", 7, "Bloodscape"},
        {9, 0, "There are several objects there:", 9, "Bloodscape"},
        {12, 0, "There are several objects there:", 9, "...and 4 more."},
        {12, 1, "Things that are there:", 12, "Bloodscape"},
    };
    for (const Case& c : cases) {
        std::memset(Data, 0, sizeof Data);
        remove_file("Looker/msglog.txt");
        lay(c.count, 99, 1210, 800);
        lay(3, 99, 1211, 800);  // another cell
        EXPECT_EQ(describe_location_contents(1210, 800, c.flag), c.count);
        const auto lines = told();
        ASSERT_EQ(lines.size(), c.phrases + 1) << c.count;
        EXPECT_EQ(lines.front(), c.heading) << c.count;
        EXPECT_EQ(lines.back(), c.last) << c.count;
    }
    // On the player's own cell it is "here".
    std::memset(Data, 0, sizeof Data);
    remove_file("Looker/msglog.txt");
    lay(2, 98, 1200, 800);
    describe_location_contents(1200, 800, 0);
    EXPECT_EQ(told().front(), "Things that are here:");
}

// A fire is followed by how long it will still burn, alone on its cell or
// among other things.
TEST_F(FarLook, AFireIsToldWithHowLongItWillBurn) {
    lay(1, 8, 1210, 800);
    int fire = 0;
    while (Data[fire].TYPE != 8) ++fire;
    Data[fire].expire_minute = uint32_t(Plr.total_minutes + 30);
    EXPECT_EQ(describe_location_contents(1210, 800, 0), 1);
    EXPECT_EQ(told(), (std::vector<std::string>{"You see a fire there.", "This fire will burn for half an hour."}));

    remove_file("Looker/msglog.txt");
    lay(1, 99, 1210, 800);
    EXPECT_EQ(describe_location_contents(1210, 800, 0), 2);
    EXPECT_EQ(told(), (std::vector<std::string>{"Things that are there:", "Fire",
                                                "This fire will burn for half an hour.", "Bloodscape"}));
}

// A burnt-out fire is told with its embers: glowing while the site gives
// heat, still warm for a quarter of its size in minutes and a quarter of an
// hour more after it went out, and then not at all.
TEST_F(FarLook, ABurntOutFireIsToldWithItsEmbers) {
    struct Case {
        int burnt_minutes, size, out_for;
        const char* told;
    } cases[] = {
        // (The word rules read "embers" as the plural that takes no article.)
        {600, 40, 5, "You see burnt-out fire with glowing embers there."},
        {0, 40, 24, "You see burnt-out fire with still warm embers there."},
        {0, 40, 25, "You see a burnt-out fire there."},
        {0, 41, 25, "You see burnt-out fire with still warm embers there."},
    };
    Plr.total_minutes = 10000;
    for (const Case& c : cases) {
        std::memset(Data, 0, sizeof Data);
        remove_file("Looker/msglog.txt");
        lay(1, 98, 1210, 800);
        Data[0].DATA = c.burnt_minutes;
        Data[0].amount = uint16_t(c.size);
        Data[0].expire_minute = uint32_t(Plr.total_minutes - c.out_for);
        EXPECT_EQ(describe_location_contents(1210, 800, 0), 1);
        EXPECT_EQ(told(), std::vector<std::string>{c.told}) << c.burnt_minutes << " " << c.size << " " << c.out_for;
    }
}

// A creature's figure in the distance on the wilderness map is told by its
// shape: its kind of animal, or "human"; in tall terrain as high as the
// player's it is hidden. The terrain table is the game's own, whatever
// another test left in it.
TEST_F(FarLook, AFigureInTheDistanceIsToldByItsShape) {
    struct Case {
        const char* name;
        uint8_t cre_class;
        uint8_t terrain;
        const char* told;  // null: nothing
    } cases[] = {
        {"Wolf", 2, TERRAIN_GROUND, "You see a wolf shaped figure in the distance there."},
        {"Woman", CRE_CLASS_HUMAN, TERRAIN_GROUND, "You see a human shaped figure in the distance there."},
        {"Wolf", 2, 235, nullptr},  // a spruce mire, as high as the player's square
    };
    const CreatureRecord kept = CreTemplates[7];
    const std::vector<TerrainType> kept_types(std::begin(TerrainTypes), std::end(TerrainTypes));
    init_terrain_types();
    ASSERT_TRUE(TerrainTypes[235].flags & TF_TALL);
    ASSERT_FALSE(TerrainTypes[TERRAIN_GROUND].flags & TF_TALL);
    plr.eye = 40;
    for (const Case& c : cases) {
        std::memset(Data, 0, sizeof Data);
        remove_file("Looker/msglog.txt");
        std::memset(&CreTemplates[7], 0, sizeof CreTemplates[7]);
        std::strcpy(CreTemplates[7].name, c.name);
        CreTemplates[7].cre_class = c.cre_class;
        CreTemplates[7].weight = 60.0f;
        terrain_layer[map_index(1205, 800)] = c.terrain;
        lay(1, 11, 1205, 800);  // five squares east of the player
        Data[0].DATA = 7;
        EXPECT_EQ(describe_location_contents(1205, 800, 0), 1);
        EXPECT_EQ(told(), c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{}) << c.name;
    }
    CreTemplates[7] = kept;
    std::copy(kept_types.begin(), kept_types.end(), std::begin(TerrainTypes));
}

// A plant patch reads as its information text, and a growing one is
// followed by its times.
TEST_F(FarLook, APlantPatchIsToldWithItsStateAndItsTimes) {
    reset_object_store();
    plr.days_played = 100;
    ObjectRecord plant;
    obj_clear_record(plant);
    plant.item_class = ITEM_PLANT;
    plant.kind = 430;
    copy_text(plant.name, "Testgrass");
    const int grass = obj_store_record(plant);
    plant.kind = 431;
    copy_text(plant.name, "Testberry bush");
    const int bush = obj_store_record(plant);
    ASSERT_NE(grass, 0);
    struct Case {
        const char* what;
        int id, kind, subkind, wither, sown, ready;
        std::vector<std::string> lines;
    } cases[] = {
        {"growing", grass, MK_PLANT_PATCH, 0, 0, 0, 110,
         {"You see a patch of 3 testgrass, growing there.", "It will be ready for harvest in 10 days."}},
        {"flowering and withering", grass, MK_PLANT_PATCH, 2, 5, 0, 90,
         {"You see a patch of 3 testgrass, flowering there.", "It will wither in 10 days."}},
        {"ripe: no time past is told", grass, MK_PLANT_PATCH, 1, 0, 0, 95, {"You see a patch of 3 testgrass there."}},
        {"a single plant", bush, MK_PLANT_PATCH, 0, 0, 0, 101,
         {"You see a testberry bush, growing there.", "It will be ready for harvest in 1 days."}},
        {"picked", grass, MK_OCCUPIER_66, 0, 0, 0, 190, {"You see a patch of 3 testgrass, picked there."}},
        {"withered", grass, MK_OCCUPIER_66, 100, 15, 0, 120, {"You see a patch of 3 testgrass, withered there."}},
        {"sown for a later day", grass, MK_PLANT_PATCH, 0, 0, 105, 190, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(Data, 0, sizeof Data);
        remove_file("Looker/msglog.txt");
        MapObject& o = Data[0];
        o.TYPE = uint8_t(c.kind);
        o.x = 1210;
        o.y = 800;
        o.DATA = c.id;
        o.amount = 3;
        o.subkind = uint8_t(c.subkind);
        o.state = uint8_t(c.wither);
        o.day_stamp = int16_t(c.sown);
        o.expire_day = uint16_t(c.ready);
        EXPECT_EQ(describe_location_contents(1210, 800, 0), 1);
        EXPECT_EQ(told(), c.lines);
    }
    // Among other things the patch has a line of its own, its times after it.
    std::memset(Data, 0, sizeof Data);
    remove_file("Looker/msglog.txt");
    lay(1, 99, 1210, 800);
    Data[1] = Data[0];
    Data[1].TYPE = MK_PLANT_PATCH;
    Data[1].DATA = grass;
    Data[1].amount = 3;
    Data[1].expire_day = 104;
    describe_location_contents(1210, 800, 0);
    const std::vector<std::string> want = {"Things that are there:", "Bloodscape",
                                           "A patch of 3 testgrass, growing", "It will be ready for harvest in 4 days."};
    EXPECT_EQ(told(), want);
    reset_object_store();
}

TEST_F(FarLook, MarksOfTheWorldCell) {
    const int slot = marker_slot(1300, 900);
    ASSERT_GE(slot, 0);
    Markers[slot].world_x = 1300;
    Markers[slot].world_y = 900;
    Markers[slot].structure_flags = MARK_OWN_SETTLEMENT | MARK_SHELTER;
    Markers[slot].object_flags = 4 | 2;
    EXPECT_EQ(describe_location_contents(1300, 900, 1), 0);
    const std::vector<std::string> want = {
        "There's your settlement at this location.", "There is a shelter at this location.",
        "There is set trap(s) at this location.", "There is net(s) set for catch at this location."};
    EXPECT_EQ(told(), want);
}

// The water beside the player is felt only where it is open: not through
// the ice.
TEST_F(FarLook, OpenWaterBesideThePlayerIsToldItsTemperature) {
    terrain_layer[map_index(1201, 800)] = 247;
    const uint8_t stored = stored_world_terrain[map_index(1201, 800)];
    stored_world_terrain[map_index(1201, 800)] = 247;
    init_terrain_types_for_date(6, 5);
    const int ice = weather.current.ice;
    for (const int frost : {0, -400}) {
        weather.current.ice = frost;
        folder.write("Looker/msglog.txt", "");
        describe_location(1201, 800, 1);
        bool water = false;
        for (const std::string& line : told()) water = water || line.rfind("The water is ", 0) == 0;
        EXPECT_EQ(water, frost == 0) << frost;
    }
    weather.current.ice = ice;
    stored_world_terrain[map_index(1201, 800)] = stored;
}

TEST_F(FarLook, ListedObjectsTable) {
    clear_listed_objects();
    EXPECT_FALSE(object_listed(7));
    mark_object_listed(7);
    EXPECT_TRUE(object_listed(7));
    for (int i = 0; i < LISTED_OBJECTS + 20; ++i) mark_object_listed(1000 + i);
    EXPECT_TRUE(object_listed(1000 + LISTED_OBJECTS - 2));
    EXPECT_FALSE(object_listed(1000 + LISTED_OBJECTS + 5));  // the table was full
    clear_listed_objects();
    EXPECT_FALSE(object_listed(7));
}

}  // namespace
