// Starting a saved game: the format migrations (only for older records),
// the refusal of records too old to continue, and a whole start on a small
// world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/console.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/sight.h"
#include "maps/terrain_queries.h"
#include "maps/weather.h"
#include "maps/weather_messages.h"
#include "maps/world_files.h"
#include "objects/item_catalogue.h"
#include "objects/object_store.h"
#include "shell/ending.h"
#include "shell/game_loop.h"
#include "shell/game_start.h"
#include "game/turn_state.h"
#include "maps/terrain_types.h"
#include "ui/canvas.h"
#include "ui/input.h"
#include "game/clock.h"
#include "game/player.h"
#include "game/save_load.h"
#include "society/game_course.h"
#include "society/quest_commands.h"
#include "society/standing.h"
#include "society/villages.h"
#include "support/fixture_world.h"
#include "support/play_folder.h"
#include "screens/info_screens.h"
#include "screens/map_panel.h"
#include "ui/message_line.h"
#include "screens/side_panel.h"
#include "base/platform.h"
#include "base/stubs.h"

namespace {

PlayerRecord record_with(std::initializer_list<std::pair<const char*, int>> skills, int version) {
    PlayerRecord rec{};
    copy_text(rec.name, "OLDTIMER");
    int slot = 0;
    for (const auto& [name, level] : skills) {
        set_skill_name(rec, slot, name);
        rec.skill_level[slot] = uint8_t(level);
        ++slot;
    }
    rec.plr_version = version;
    rec.Methaltij = 40;
    rec.Vesjhaltij = -20;
    return rec;
}

int level_of(const PlayerRecord& rec, const char* name) {
    const int slot = find_skill_exact(rec, name);
    return slot < 0 ? -1 : rec.skill_level[slot];
}

TEST(Migration, RunsOnlyForOlderFormats) {
    struct Case {
        int version;
        bool accepted;
        bool migrated;
        int spirits;
    } cases[] = {
        {317, false, false, 40}, {318, true, true, 0},  {349, true, true, 0},
        {350, true, true, 40},   {370, true, true, 40}, {371, true, false, 40},
    };
    for (const Case& c : cases) {
        PlayerRecord rec = record_with({{"WOODCARVING", 30}, {"DAGGER", 25}}, c.version);
        const PlayerRecord before = rec;
        EXPECT_EQ(migrate_record(rec), c.accepted) << c.version;
        EXPECT_EQ(rec.Methaltij, c.spirits) << c.version;
        EXPECT_EQ(find_skill_exact(rec, "CARPENTRY") >= 0, c.migrated) << c.version;
        EXPECT_EQ(find_skill_exact(rec, "KNIFE") >= 0, c.migrated) << c.version;
        if (!c.migrated) {
            EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0) << c.version;
        }
    }
}

TEST(Migration, SkillsAreAddedRenamedAndTakeTheirLevels) {
    PlayerRecord rec = record_with({{"TRACKING", 33}, {"TIMBERCRAFT", 44}, {"WOODCARVING", 20}, {"FORAGING", 2},
                                    {"SURVIVAL", 50}, {"STEALTH", 12}},
                                   340);
    migrate_skills(rec);
    EXPECT_EQ(level_of(rec, "TRAPPING"), 33);
    EXPECT_EQ(level_of(rec, "BUILDING"), 44);
    EXPECT_EQ(level_of(rec, "CARPENTRY"), 20);
    EXPECT_EQ(find_skill_exact(rec, "WOODCARVING"), -1);
    EXPECT_GE(level_of(rec, "HERBLORE"), 0);
    EXPECT_GE(level_of(rec, "FORAGING"), 2);
    EXPECT_EQ(level_of(rec, "SURVIVAL"), 50);  // a good level is never lowered
    EXPECT_EQ(level_of(rec, "STEALTH"), 12);   // present skills are left alone
    EXPECT_GE(find_skill_exact(rec, "TEXTILECRAFT"), 0);
    // Running it again changes nothing.
    const PlayerRecord once = rec;
    migrate_skills(rec);
    EXPECT_EQ(std::memcmp(&rec, &once, sizeof rec), 0);

    // Without TRACKING or TIMBERCRAFT the new skills start at 0; a full
    // skill table takes nothing more.
    PlayerRecord bare = record_with({}, 330);
    migrate_skills(bare);
    EXPECT_EQ(level_of(bare, "TRAPPING"), 0);
    EXPECT_EQ(level_of(bare, "BUILDING"), 0);
    PlayerRecord full{};
    for (int i = 0; i < PLR_SKILLS; ++i) set_skill_name(full, i, "X");
    migrate_skills(full);
    EXPECT_EQ(find_skill_exact(full, "TRAPPING"), -1);
}

TEST(Migration, ObjectRecordsOfAnOlderFormat) {
    std::memset(Objects, 0, sizeof(ObjectRecord) * 20);
    std::memset(ItemTypes, 0, sizeof ItemTypes);
    ItemTypes[12].kind = 105;
    copy_text(ItemTypes[12].name, sizeof ItemTypes[12].name, "Handaxe");
    ItemTypes[13].kind = 121;
    copy_text(ItemTypes[13].name, sizeof ItemTypes[13].name, "Hide");
    auto raw = [](ObjectRecord& r, size_t at) -> uint8_t& { return reinterpret_cast<uint8_t*>(&r)[at]; };
    auto make = [&](int slot, uint8_t type, uint8_t cls, int kind, const char* name) -> ObjectRecord& {
        ObjectRecord& r = Objects[slot];
        raw(r, 0) = type;
        raw(r, 8) = cls;
        r.kind = kind;
        copy_text(r.name, sizeof r.name, name);
        return r;
    };
    make(0, 1, 0, 800, "Kapalalauta");
    make(1, 6, 9, 330, "Sled");
    make(2, 2, 2, 7, "Leather boots");
    make(3, 6, 6, 7, "Awl");
    make(4, 1, 0, 0, "Northern knife");
    make(5, 1, 0, 0, "Old Handaxe");
    make(6, 7, 4, 9, "Pelt");
    make(7, 1, 5, 0, "Skin");
    ObjectRecord& knife = make(8, 1, 1, 9, "Knife");
    copy_text(knife.skill, sizeof knife.skill, "KNIFE");
    raw(knife, 90) = 123;
    make(9, 1, 0, 0, "Sickle of Kaumolais knife");

    migrate_objects();
    EXPECT_STREQ(Objects[0].name, "Paw-board fox trap");
    EXPECT_EQ(Objects[1].kind, 333);
    EXPECT_EQ(get_le32(reinterpret_cast<uint8_t*>(&Objects[2]) + 140), 4u);
    EXPECT_EQ(raw(Objects[3], 98), 8);
    EXPECT_EQ(Objects[4].kind, 153);
    EXPECT_STREQ(Objects[5].name, "Handaxe");  // took the item type
    EXPECT_EQ(Objects[5].kind, 105);
    EXPECT_EQ(raw(Objects[6], 8), 0);
    EXPECT_EQ(Objects[6].kind, 500);
    EXPECT_EQ(Objects[7].kind, 120);
    EXPECT_EQ(get_le32(reinterpret_cast<uint8_t*>(&Objects[7]) + 136), 13u);
    EXPECT_EQ(raw(Objects[8], 90), 70);
    EXPECT_EQ(Objects[9].kind, 0);
    EXPECT_EQ(Objects[10].kind, 0);  // free slots stay free
    EXPECT_EQ(Objects[10].name[0], 0);
}

TEST(Migration, ClassNineRecordsTakeTheirLengthUnlessAlreadyMeasured) {
    struct Case {
        uint8_t subclass;
        uint8_t unit;
        int length_after;
        uint8_t unit_after;
    } cases[] = {{9, 0, 15, 5}, {9, 7, 15, 7}, {9, 5, 3, 5}, {9, 6, 3, 6}, {8, 0, 3, 0}};
    for (const Case& c : cases) {
        std::memset(Objects, 0, sizeof Objects);
        ObjectRecord& r = Objects[4];
        r.subclass = c.subclass;
        r.unit = c.unit;
        r.length = 3;
        r.full_length = 3;
        r.kind = 12;
        copy_text(r.name, sizeof r.name, "Sled");
        migrate_objects();
        EXPECT_EQ(Objects[4].length, c.length_after) << int(c.subclass) << " " << int(c.unit);
        EXPECT_EQ(Objects[4].full_length, c.length_after) << int(c.subclass) << " " << int(c.unit);
        EXPECT_EQ(Objects[4].unit, c.unit_after) << int(c.subclass) << " " << int(c.unit);
    }
}

// The per-game set-up: the working copy of the constant table (each row's
// first byte kept), the last place's placeholder, a neutral standing block.
TEST(PerGameSetUp, TablesAndPlaceholdersStartAfresh) {
    PlayFolder folder;
    game_constant_work[3][0] = 7;
    game_constant_work[3][2] = 99;
    copy_text(last_place_text, "\"Siikaranta\"");
    std::memset(&talk_standing, 0x33, sizeof talk_standing);
    prepare_game_state();
    EXPECT_EQ(game_constant_work[3][0], 7);
    EXPECT_EQ(game_constant_work[3][2], game_constant_table[3][1]);
    EXPECT_STREQ(last_place_text, LAST_PLACE_PLACEHOLDER);
    const StandingBlock neutral = neutral_standing(-1000);
    EXPECT_EQ(std::memcmp(&talk_standing, &neutral, sizeof neutral), 0);
}

TEST(StartStory, TheTitleChoosesThePictureLaterWordsWinning) {
    struct Case {
        const char* title;
        const char* picture;
    } cases[] = {
        {"Scenario: FISHERMAN BY THE LAKE", "scene-fishing.jpg"},
        {"Scenario: CAMP OF TRAPPING", "scene-trapping.jpg"},
        {"Scenario: A HUNTING TRIP", "cre-bear.jpg"},
        {"Scenario: THE KESMORRA", "scene-kesmorra.jpg"},
        {"Scenario: SETTLER'S TRAP-FENCE", "info-fence.jpg"},
        {"Scenario: nothing known", "own.jpg"},
    };
    for (const Case& c : cases) EXPECT_STREQ(story_picture_for(c.title, "own.jpg"), c.picture) << c.title;
}

ObjectRecord clothing(const char* name) {
    ObjectRecord r;
    obj_clear_record(r);
    r.item_class = ITEM_ARMOUR;
    copy_text(r.name, name);
    r.weight = r.full_weight = 2.0f;
    return r;
}

TEST(StartStory, OnlyANewCharactersFirstEntryRunsIt) {
    struct Case {
        int scenario;
        int days;
        int scenario_after;
        bool clothes;
    } cases[] = {{106, 1, 6, true}, {100, 2, 0, true}, {103, 3, 3, false}, {6, 1, 6, false}, {0, 1, 0, false}};
    for (const Case& c : cases) {
        Plr = PlayerRecord{};
        Plr.scenario = c.scenario;
        Plr.days_played = c.days;
        reset_object_store();
        Plr.plr_inv_id[0] = obj_store_new(clothing("Linen shirt"));
        Plr.plr_inv_count[0] = 1;
        show_start_story();
        EXPECT_EQ(Plr.scenario, c.scenario_after) << c.scenario;
        ObjectRecord shirt;
        obj_record(Plr.plr_inv_id[0], shirt);
        EXPECT_EQ(shirt.state_bits == OBJ_WORN, c.clothes) << c.scenario;
    }
    reset_object_store();
}

class GameStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = make_fixture_world("TESTER");
        Plr.bodytemp = 37.0f;
        skip_message_pauses = true;
        messages_suppressed = false;
        quit_state = 0;
        clear_stub_calls();
        // The view a fresh program has: an earlier test may have zoomed the
        // map or turned the player.
        kept_zoom = map_view.zoom;
        set_map_view_geometry(1.0f);
        kept_facing = facing;
        facing = 0;
    }
    void TearDown() override {
        skip_message_pauses = false;
        messages_suppressed = false;
        set_map_view_geometry(kept_zoom);
        facing = kept_facing;
    }
    float kept_zoom = 1.0f;
    int32_t kept_facing = 0;
    PlayFolder folder{true};  // the installation: notes, messages, pictures
    FixtureWorld world;
};

TEST_F(GameStartTest, ContinuingASavedGameLoadsAndStampsTheRecord) {
    Plr.days_played = 42;
    Plr.camp_mark = 0;
    Plr.counters_init_flag = 0;
    Plr.skill_practice[3] = 17;
    load_world_files();
    ASSERT_TRUE(save_character(SAVE_QUIET));
    write_fixture_file(folder.file("TESTER/WORLD.BAK"), "old", 3);
    std::memset(&Plr, 0, sizeof Plr);

    EXPECT_EQ(start_or_continue_game(), 0);
    EXPECT_STREQ(Plr.name, "TESTER");
    EXPECT_EQ(Plr.days_played, 42);
    EXPECT_EQ(Plr.plr_version, PLR_FORMAT_VERSION);
    EXPECT_EQ(Plr.camp_mark, 1);
    EXPECT_EQ(Plr.counters_init_flag, 1);
    EXPECT_EQ(Plr.skill_practice[3], 0);
    EXPECT_EQ(in_start_menu, 0);
    EXPECT_EQ(folder.read("TESTER/WORLD.BAK"), folder.read("TESTER/WORLD.DAT"));
}

TEST_F(GameStartTest, TheStartSharesTheWeatherGrantsTheStartRitualsAndRunsTheFirstEntry) {
    Plr.scenario = 104;  // a new character's first entry, scenario 4
    Plr.days_played = 1;
    Plr.hour = 14;
    Plr.course_event = 30;
    Plr.course_target = 50;
    Plr.course_task = 0;
    Plr.course_done = 0;
    Plr.rite_list[0] = 21;
    // The character's first clothes, in the object file the start loads.
    Plr.plr_inv_id[0] = obj_store_new(clothing("Woollen tunic"));
    Plr.plr_inv_count[0] = 1;
    load_world_files();
    ASSERT_TRUE(save_character(SAVE_QUIET));
    std::memset(&weather_now, 0x5A, sizeof weather_now);
    std::memset(&weather_before, 0x33, sizeof weather_before);
    Plr.plr_knowledge[40] = 1;  // knowledge of the last game is not carried over
    course_counter = 0;

    EXPECT_EQ(start_or_continue_game(), 0);
    EXPECT_EQ(std::memcmp(&weather_now, &weather.current, sizeof weather_now), 0);
    EXPECT_EQ(std::memcmp(&weather_before, &weather.current, sizeof weather_before), 0);
    EXPECT_EQ(Plr.scenario, 4);
    ObjectRecord tunic;
    EXPECT_EQ(obj_record(Plr.plr_inv_id[0], tunic).state_bits, OBJ_WORN) << "the first clothes are put on";
    // Known: the general sacrifice, the bear skull rite, and 115 of rite 21.
    EXPECT_EQ(Plr.plr_knowledge[9], 1);
    EXPECT_EQ(Plr.plr_knowledge[10], 1);
    EXPECT_EQ(Plr.plr_knowledge[115], 1);
    EXPECT_EQ(Plr.plr_knowledge[40], 0);
    EXPECT_EQ(course_counter, 3) << "each grant counts for the awaiting course";
}

TEST_F(GameStartTest, TheCharactersPortraitIsCopiedAndLoaded) {
    copy_text(Plr.portrait, sizeof Plr.portrait, "armour.png");
    load_world_files();
    ASSERT_TRUE(save_character(SAVE_QUIET));
    ASSERT_EQ(start_or_continue_game(), 0);
    EXPECT_EQ(folder.read("TESTER/portrait.png"), folder.read("truegfx/armour.png"));
    EXPECT_NE(portrait_picture, nullptr);

    // A portrait name that leaves the picture folder is never followed.
    remove_file(folder.file("TESTER/portrait.png"));
    copy_text(Plr.portrait, sizeof Plr.portrait, "../TESTER.KMS");
    ASSERT_TRUE(save_character(SAVE_QUIET));
    ASSERT_EQ(start_or_continue_game(), 0);
    EXPECT_EQ(file_size(folder.file("TESTER/portrait.png")), -1);
    EXPECT_EQ(portrait_picture, nullptr);
}

TEST_F(GameStartTest, ARecordTooOldToMigrateEndsWithItsMessage) {
    Plr.plr_version = 300;
    ASSERT_TRUE(save_character(SAVE_QUICK));
    // save_character stamps the current format; write the old one back.
    // A record of an old format comes from a folder saved before the save
    // set: the folder has no manifest.
    PlayerRecord old = Plr;
    old.plr_version = 300;
    ASSERT_TRUE(write_player_record(folder.file("TESTER/TESTER.KMS"), old));
    remove_file(folder.file("TESTER/SAVESET.DAT"));
    remove_file(folder.file("TESTER/SAVESET.CPY"));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(start_or_continue_game(), ::testing::ExitedWithCode(1), "Can't migrate! This savegame needs a remedy");
}

// The scenes of the fisherman and of the return home, on the fixture's
// world map: the nearest land beside a lake within 250 cells; the nearest
// village of the player's people (else any village), whose surroundings
// become known.
TEST_F(GameStartTest, TheLakesideAndTheHomeVillageScenesMoveThePlayer) {
    // The terrain types as the game has them: which land is forest.
    init_terrain_types();
    load_world_files();
    ASSERT_GE(load_culture_grid(), 0);
    ASSERT_TRUE(is_world_map());
    auto lake = [](int x, int y) {
        const int c = terrain_at(x, y);
        return c == 182 || c == 183 || c == 247;
    };
    auto beside_lake = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (lake(x + dx, y + dy)) return true;
        return false;
    };
    // From the forest north-east of the deep lake (x 1020-1026, y 515-521)
    // the nearest open lakeside land lies 14 cells off, on its northern
    // shore: the one patch of open ground among the shore's spruces.
    ASSERT_TRUE(terrain_flags_of(terrain_at(1026, 514)) & TF_CONIFEROUS);
    set_terrain_at(1026, 514, 250);
    player_x = 1040;
    player_y = 500;
    scenario_move_to_suitable_cell();
    EXPECT_FALSE(lake(player_x, player_y));
    EXPECT_TRUE(beside_lake(player_x, player_y)) << player_x << "," << player_y;
    // Open land, not the forest whose trees would hide the lake.
    EXPECT_FALSE(terrain_flags_of(terrain_at(player_x, player_y)) & (TF_CONIFEROUS | TF_TALL))
        << terrain_at(player_x, player_y);
    EXPECT_EQ(player_x, 1026);
    EXPECT_EQ(player_y, 514);
    EXPECT_EQ(Plr.zoom_origin_x, player_x);
    EXPECT_EQ(Plr.zoom_origin_y, player_y);
    // Without a lake in reach the player stays.
    for (size_t i = 0; i < MAP_CELLS; ++i)
        if (lake(int(i % MAP_STRIDE), int(i / MAP_STRIDE))) terrain_layer[i] = 15;
    player_x = 1040;
    player_y = 500;
    scenario_move_to_suitable_cell();
    EXPECT_EQ(player_x, 1040);
    EXPECT_EQ(player_y, 500);

    // Home: the fortified village (1080, 480) is nearer, but of another
    // people; the village of the player's own (1005, 470) is chosen.
    Plr.culture = uint8_t(world.land_culture);
    culture_grid[(480 / 32) * CULTURE_COLS + 1080 / 32] = uint8_t(world.land_culture + 1);
    std::memset(remembered_layer, ' ', MAP_CELLS);
    player_x = 1070;
    player_y = 490;
    scenario_cleared_area();
    EXPECT_EQ(player_x, world.village.x);
    EXPECT_EQ(player_y, world.village.y);
    EXPECT_EQ(remembered_layer[map_index(1005 + 30, 470)], terrain_at(1005 + 30, 470)) << "known within 30";
    EXPECT_EQ(remembered_layer[map_index(1005 - 21, 470 + 21)], terrain_at(1005 - 21, 470 + 21));
    EXPECT_EQ(remembered_layer[map_index(1005 + 31, 470)], ' ') << "unknown beyond";
    EXPECT_EQ(remembered_layer[map_index(1005 + 22, 470 + 22)], ' ') << "the known land is round";
    // A people without a village of its own goes to the nearest one.
    Plr.culture = uint8_t(world.land_culture + 2);
    player_x = 1070;
    player_y = 490;
    scenario_cleared_area();
    EXPECT_EQ(player_x, world.fortified_village.x);
    EXPECT_EQ(player_y, world.fortified_village.y);
}

// The first world-map frame of a game: what the player sees from the
// start (facing east, in daylight: sight 25, so the view's edge limits the
// rays). Forest at the eye's height ends every ray at its first cell, so
// that a start within a level forest sees only its neighbours; from open
// ground, or from heath above the forest, the rays reach the view's edge.
TEST_F(GameStartTest, TheFirstWorldMapFrameSeesAsFarAsTheLandLets) {
    const FixturePoint start = {1060, 510};
    struct Case {
        const char* what;
        uint8_t around, own;
        int seen_least, seen_most;  // seen_most 0: the half square the rays can reach
    } cases[] = {
        {"open ground", 250, 250, 300, 0},
        {"a level forest", 15, 15, 5, 5},
        {"heath above the forest", 15, 238, 300, 0},
    };
    for (const Case& c : cases) {
        // The land around the start, saved with the game.
        load_world_files();
        for (int y = start.y - 30; y <= start.y + 30; ++y)
            for (int x = start.x - 30; x <= start.x + 30; ++x) set_stored_world_terrain(x, y, c.around);
        set_stored_world_terrain(start.x, start.y, c.own);
        player_x = Plr.x = Plr.zoom_origin_x = start.x;
        player_y = Plr.y = Plr.zoom_origin_y = start.y;
        facing = 0;  // the save writes the turn state's facing into the record
        Plr.hour = 12;
        ASSERT_TRUE(save_character(SAVE_QUIET)) << c.what;
        ASSERT_EQ(start_or_continue_game(), 0) << c.what;
        ASSERT_TRUE(is_world_map());
        ASSERT_EQ(player_x, start.x);
        // Midday light (the fixture keeps no weather plan): the sight is the
        // world map's whole 25 cells.
        weather.current.daylight = 1.0f;
        refresh_sight_light();
        ASSERT_EQ(sight_distance, 25) << c.what;
        rebuild_view();
        int seen = 0, farthest = 0, nearest_west = 0;
        for (int y = start.y - 30; y <= start.y + 30; ++y)
            for (int x = start.x - 30; x <= start.x + 30; ++x)
                if (view_layer[map_index(x, y)] == '4') {
                    ++seen;
                    farthest = std::max(farthest, x - start.x);
                    nearest_west = std::min(nearest_west, x - start.x);
                }
        EXPECT_GE(seen, c.seen_least) << c.what;
        // No ray goes past the view's half width plus two cells, and none
        // looks behind the player.
        const int reach = view_half_w + 2;
        EXPECT_LE(seen, c.seen_most ? c.seen_most : (reach + 1) * (2 * reach + 1)) << c.what;
        EXPECT_EQ(nearest_west, 0) << c.what;
        if (c.seen_least > 5) EXPECT_GE(farthest, view_half_w) << c.what << ": the rays stop short of the view's edge";
        else EXPECT_EQ(farthest, 1) << c.what;
    }
}

// The kits: the trapper gets his tools; robbers leave the clothes worn and
// a knife; the scenario runs once.
TEST_F(GameStartTest, StartScenarioKitsAreGivenOnce) {
    build_item_catalogue();
    clear_object_store();
    std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
    std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
    Plr.scenario = 6;
    run_start_scenario();
    EXPECT_EQ(Plr.scenario, 0);
    std::string kit;
    for (int slot = 0; slot < PLR_INV_SLOTS && Plr.plr_inv_count[slot] > 0; ++slot) {
        ObjectRecord r;
        kit += std::to_string(Plr.plr_inv_count[slot]) + " " + obj_record(Plr.plr_inv_id[slot], r).name + ";";
    }
    EXPECT_EQ(kit,
              "1 Knife;1 Loop snare;1 Paw-board fox trap;25 Wooden stake;1 Shovel;1 Handaxe;1 Fishing rod;1 Club;"
              "1 Spear;");
    run_start_scenario();
    EXPECT_EQ(Plr.plr_inv_count[3], 25) << "nothing given twice";

    // Robbed: of 200 things some are gone, the worn shirt stays.
    ObjectRecord shirt;
    obj_clear_record(shirt);
    shirt.item_class = ITEM_ARMOUR;
    copy_text(shirt.name, "Linen shirt");
    shirt.state_bits = OBJ_WORN;
    std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
    std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
    Plr.plr_inv_id[0] = obj_store_new(shirt);
    Plr.plr_inv_count[0] = 1;
    for (int slot = 1; slot <= 60; ++slot) {
        ObjectRecord stone;
        obj_clear_record(stone);
        stone.item_class = ITEM_TOOL;
        format_text(stone.name, sizeof stone.name, "Stone %d", slot);
        Plr.plr_inv_id[slot] = obj_store_new(stone);
        Plr.plr_inv_count[slot] = 1;
    }
    Plr.scenario = 3;
    run_start_scenario();
    int kept = 0;
    bool knife = false;
    for (int slot = 0; slot < PLR_INV_SLOTS; ++slot) {
        if (Plr.plr_inv_count[slot] <= 0) continue;
        ObjectRecord r;
        obj_record(Plr.plr_inv_id[slot], r);
        kept += std::strncmp(r.name, "Stone", 5) == 0;
        knife = knife || std::strcmp(r.name, "Knife") == 0;
    }
    EXPECT_STREQ(Objects[Plr.plr_inv_id[0] - FIRST_INSTANCE_ID].name, "Linen shirt");
    EXPECT_GT(kept, 10);
    EXPECT_LT(kept, 50);
    EXPECT_TRUE(knife);
}

}  // namespace
