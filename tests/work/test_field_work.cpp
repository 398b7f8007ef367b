// Field work: gathering a ripe patch, cutting a stand into a pile and
// threshing it, a mushroom that grows again, refusals of unripe plants,
// preparing soil, sowing, grinding flour, and a creature's test harvest.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "base/files.h"
#include "console/console.h"
#include "herb_fixture.h"
#include "support/kept_globals.h"
#include "support/key_script.h"
#include "support/screen_session.h"
#include "maps/map_services.h"
#include "maps/map_layers.h"
#include "maps/terrain_queries.h"
#include "objects/inventory.h"
#include "objects/map_kinds.h"
#include "body/skills.h"
#include "work/eating.h"
#include "work/field_work.h"
#include "work/requirement_types.h"

namespace {

using work_fixture::item;
using work_fixture::PX;
using work_fixture::PY;

// The weather stub installed in SetUp captures nothing, so it reads the temperature from here. A
// test changes the ground's warmth by assigning to it.
double ground_degrees = 10.0;

// Every test starts from the same five invented plants, day 200, the tenth of month 8 and a ground
// of 10 degrees. The tests lay patches with patch(), call the work functions directly, then read
// the results back from Data, the pack and the message log.
struct FieldWork : herb_fixture::PlantWork {
    // The ground under the player: its cover and its world cell, which an
    // earlier test may have left as rock or mire, are plain ground here and
    // go back as they were afterwards.
    std::optional<KeptGlobals> kept_ground;
    void SetUp() override {
        PlantWork::SetUp();
        uint8_t& cover = cover_layer[map_index(PX, PY)];
        uint8_t& world = stored_world_terrain[map_index(plr_world_x(), plr_world_y())];
        // The two cells are kept before they are overwritten below; taken later, the fixture's own
        // values would be kept as the old ones.
        kept_ground.emplace(cover, world);
        cover = 0;
        world = 15;
        // The expected numbers further down come from these tags. Testoat's SEED_QUANTITY:3 makes
        // 8 plants give 24 grains, its (12) is the size of a fully sown patch, and Testcap's
        // WITHER:10 is the span between its two dates when it regrows.
        flora(".Testberry. (4) [berry]\n[NAME:testberry/testberries][QUANTITY:3][SPROUT:5][WITHER:10][MATURE:60]\n\n"
              ".Testoat. (12) [grain] [thresh] [straw]\n"
              "[NAME:testoat][SEED_VOLUME:fistful][SEED_QUANTITY:3][SPROUT:5][WITHER:9][MATURE:90][CARB:60]\n\n"
              ".Testcap. [mushroom]\n[NAME:testcap][SPROUT:6][WITHER:10]\n\n"
              ".Testbeet. [root]\n[NAME:testbeet][ROOT_SIZE:L][ROOT_USE:flour][SPROUT:5][WITHER:10]\n\n"
              ".Testsorrel. (6) [grass]\n[NAME:testsorrel][LEAF_VOLUME:pinch][SPROUT:5][WITHER:10][MATURE:90]\n\n");
        // Each plant goes into the object store and the herblore. current_object has to be set
        // first, because obj_store_template is handed no record, just the -2.
        for (const char* name : {"Testberry", "Testoat", "Testcap", "Testbeet", "Testsorrel"}) {
            const ObjectRecord p = plant(name);
            current_object = p;
            obj_store_template(-2);
            herblore_store_plant(1, 0, p);
        }
        Plr.days_played = 200;
        Plr.month = 8;
        Plr.day = 10;
        // The variable outlives a test, so a temperature left by an earlier one is overwritten
        // here.
        ground_degrees = 10.0;
        ground_weather_source = [](int, int) { return WeatherAverage{ground_degrees, 0}; };
        // With the check off, threshing, sowing and soil work go ahead without their requirements
        // being carried. The two grinding tests that need a real choice of tools set it back to 0.
        requirement_check_off = 1;
    }
    // The weather source and the forced roll are globals that would otherwise reach into the next
    // test: several tests here end with roll_override at 4.
    void TearDown() override {
        ground_weather_source = weather_history_average;
        roll_override = 0;
        PlantWork::TearDown();
    }
    // Lays a patch of the named plant on the player's square through the shared staging record,
    // cleared first so that no field of an earlier object leaks in. The result is the index into
    // Data; tests that need another square move the record afterwards.
    int patch(const char* name, int amount, uint8_t growth, int kind = MK_PLANT_PATCH) {
        clear_staging_object();
        map_object_staging.x = PX;
        map_object_staging.y = PY;
        map_object_staging.TYPE = uint8_t(kind);
        // The map object carries the id of the stored plant record, not the record itself, which
        // is why readers go through obj_record.
        map_object_staging.DATA = obj_store_record(plant(name));
        map_object_staging.amount = uint16_t(amount);
        map_object_staging.subkind = growth;
        map_object_staging.expire_day = 150;
        return insert_map_object(-1);
    }
    // Adds up the stacks in the pack whose name matches exactly, case included, so "testberries"
    // and "Testberry" are different things. Slots with no count are passed over whatever id they
    // hold.
    static int carried(const char* name) {
        int n = 0;
        for (int s = 0; s < PLR_INV_SLOTS; ++s) {
            if (Plr.plr_inv_count[s] <= 0) continue;
            ObjectRecord r;
            if (std::strcmp(obj_record(Plr.plr_inv_id[s], r).name, name) == 0) n += Plr.plr_inv_count[s];
        }
        return n;
    }
    // Sums the amounts of matching items on the player's own square. Items elsewhere don't count,
    // so a test that harvests on another square has to scan Data itself.
    static int lying(const char* name, int* records = nullptr) {
        int n = 0;
        for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
            const MapObject& o = Data[i];
            if (o.TYPE != MK_ITEM || o.x != PX || o.y != PY) continue;
            ObjectRecord r;
            if (std::strcmp(obj_record(o.DATA, r).name, name) != 0) continue;
            n += o.amount;
            if (records) ++*records;
        }
        return n;
    }
};

TEST_F(FieldWork, RipeBerriesArePickedIntoThePackAndThePatchRests) {
    const int p = patch("Testberry", 8, PATCH_RIPE);
    // A creature's test changes nothing.
    std::vector<MapObject> before(Data, Data + 20);
    // Whole copies of the player and of the first 20 map records are compared byte by byte after
    // the trial call, so a change to any field fails the test.
    const PlayerRecord kept_player = Plr;
    // The last argument 1 asks whether the harvest would work without doing it. The second is the
    // harvesting creature, with -1 standing for the player in the calls below.
    EXPECT_EQ(harvest_plant(p, 3, 0, 1), 1);
    EXPECT_EQ(std::memcmp(before.data(), Data, sizeof(MapObject) * 20), 0);
    EXPECT_EQ(std::memcmp(&kept_player, &Plr, sizeof Plr), 0);

    const uint32_t minutes = Plr.total_minutes;
    EXPECT_EQ(harvest_plant(p, -1, 0, 0), 1);
    const int berries = carried("testberries");
    // Eight plants bear at least one berry each and at most the three of QUANTITY:3, hence 8 to
    // 24.
    EXPECT_GE(berries, 8);
    EXPECT_LE(berries, 24);
    EXPECT_EQ(Plr.total_minutes - minutes, uint32_t(5 * berries)) << "five minutes a berry";
    EXPECT_TRUE(said("You pick"));
    EXPECT_EQ(Data[p].TYPE, MK_OCCUPIER_66);
    // The resting patch gets a new end, 90 days after day 200, in place of the 150 that patch()
    // wrote.
    EXPECT_EQ(Data[p].expire_day, 290);
}

TEST_F(FieldWork, UnripeAndGrainPatchesAreRefusedWithTheirReasons) {
    Plr.month = 5;
    Plr.day = 3;
    const int young = patch("Testberry", 4, PATCH_GROWING);
    // Asked as a trial, an unripe patch answers 0 and stays silent; done for real it answers -1
    // and gives the reason. The silence has to be checked first, since the log keeps the later
    // message.
    EXPECT_EQ(harvest_plant(young, -1, 0, 1), 0);
    EXPECT_FALSE(said("It is not time"));
    EXPECT_EQ(harvest_plant(young, -1, 0, 0), -1);
    EXPECT_TRUE(said("It is not time to harvest yet."));
    // Takes the berry patch off the square so that the oats stand there alone.
    reset_map_object_table();
    const int oat = patch("Testoat", 4, PATCH_RIPE);
    EXPECT_EQ(harvest_plant(oat, -1, 0, 0), -1);
    EXPECT_TRUE(said("There is nothing to pick yet"));
    EXPECT_EQ(Data[oat].TYPE, MK_PLANT_PATCH);
}

// The stand is gone once cut: its record is the pile, and no patch stays
// on the square to grow again.
TEST_F(FieldWork, ACutStandBecomesAPileAndThreshingPutsTheYieldsDown) {
    const int p = patch("Testoat", 8, PATCH_RIPE);
    // The 29 makes this a cutting. With 0 in that place the same ripe oats are refused in the test
    // above, because grain can't be picked by hand.
    EXPECT_EQ(harvest_plant(p, -1, 29, 0), 1);
    EXPECT_EQ(Data[p].TYPE, MK_ITEM);
    EXPECT_EQ(Data[p].amount, 8);
    EXPECT_EQ(Data[p].subkind, 0);
    int patches = 0;
    for (const MapObject& o : Data)
        if ((o.TYPE == MK_OCCUPIER_66 || o.TYPE == MK_PLANT_PATCH || o.TYPE == MK_DORMANT_PLANT) && o.x == PX &&
            o.y == PY)
            ++patches;
    EXPECT_EQ(patches, 0);

    // A fixed roll makes the yield exact: 8 plants at 3 grains each are 24.
    roll_override = 4;
    thresh_harvest(PX, PY, -1, -1000);
    EXPECT_TRUE(said("You finish threshing having the harvest now lying on the ground here."));
    EXPECT_EQ(lying("Testoat grains"), 24);
    EXPECT_EQ(lying("Testoat"), 0) << "the pile is gone";
    // The first threshing used up the pile, so a second one on the same square must find nothing,
    // even though the grains lie there.
    thresh_harvest(PX, PY, -1, -1000);
    EXPECT_TRUE(said("There's is nothing to thresh at this very location!"));
}

// The developer's harvest cuts and threshes every growing patch from ten
// columns west of the player to five east, harvesting as a creature does:
// a young stand gives up one plant's leaves and stays, thinned; a ripe
// stand becomes its yields on the ground; a patch six columns east is
// left alone.
TEST_F(FieldWork, TheDevelopersHarvestWorksTheStretchAsACreatureDoes) {
    const int young = patch("Testsorrel", 5, PATCH_GROWING);
    // patch() places everything under the player, so the record is moved afterwards. Ten west and
    // five east are the last squares within reach, and six east is the first one beyond it.
    Data[young].x = PX - 10;
    const int ripe = patch("Testoat", 4, PATCH_RIPE);
    Data[ripe].x = PX + 5;
    const int beyond = patch("Testoat", 4, PATCH_RIPE);
    Data[beyond].x = PX + 6;
    const uint32_t minutes = Plr.total_minutes;
    harvest_nearby_fields();
    EXPECT_EQ(Data[young].TYPE, MK_PLANT_PATCH);
    EXPECT_EQ(Data[young].amount, 4) << "a creature thins a young stand by one plant";
    int grains = 0;
    for (const MapObject& o : Data) {
        if (o.TYPE != MK_ITEM || o.x != PX + 5 || o.y != PY) continue;
        ObjectRecord r;
        if (std::strcmp(obj_record(o.DATA, r).name, "Testoat grains") == 0) grains += o.amount;
    }
    // Four plants at 3 grains each. No roll is forced here, yet the full yield is expected.
    EXPECT_EQ(grains, 12);
    EXPECT_EQ(Data[beyond].TYPE, MK_PLANT_PATCH);
    EXPECT_EQ(Data[beyond].amount, 4);
    EXPECT_EQ(Plr.total_minutes, minutes) << "no time passes";
    EXPECT_EQ(carried("testsorrel leaves"), 0) << "nothing goes into the pack";
}

TEST_F(FieldWork, AMushroomGrowsAgainWhereItWasPicked) {
    // The set is sorted, so its first and last entries are the shortest and longest waits seen. A
    // hundred pickings have to turn up both ends of the range, 15 and 29 days.
    std::set<int> gaps;
    for (int i = 0; i < 100; ++i) {
        reset_map_object_table();
        const int p = patch("Testcap", 2, PATCH_RIPE);
        ASSERT_EQ(harvest_plant(p, 5, 0, 0), 1);
        ASSERT_EQ(Data[p].TYPE, MK_PLANT_PATCH);
        EXPECT_EQ(Data[p].subkind, PATCH_GROWING);
        // The new growth withers WITHER:10 days after its start: a mushroom due on day 215 lasts
        // until day 225.
        EXPECT_EQ(Data[p].expire_day, Data[p].day_stamp + 10);
        gaps.insert(Data[p].day_stamp - Plr.days_played);
    }
    EXPECT_EQ(*gaps.begin(), 15);
    EXPECT_EQ(*gaps.rbegin(), 29);
    // A root crop is dug up.
    reset_map_object_table();
    const int beet = patch("Testbeet", 3, PATCH_RIPE);
    EXPECT_EQ(harvest_plant(beet, -1, 0, 0), 1);
    EXPECT_EQ(carried("Testbeet root"), 3);
    // Each of the three plants gave one root, and nothing is left to regrow, so the record is
    // freed instead of resting as the berry patch does.
    EXPECT_EQ(Data[beet].TYPE, KIND_FREED);
}

TEST_F(FieldWork, SoilIsPreparedOnlyOnWarmBurntGround) {
    struct Case {
        int terrain;
        double degrees;
        int month;
        bool burnt_wood;
        int ground;  // 0, base rock (1) or marshland (64: the world cell is mire)
        // A leading "!" marks a refusal and is skipped when the text is looked up. Whether the
        // ground should change is decided by "Now wait" instead, so the case without burnt wood
        // has no mark and still expects its terrain untouched.
        const char* told;
    } cases[] = {
        {247, 10, 6, true, 0, "!You can't prepare the soil here! There should be empty ground under your feet."},
        {250, -1, 6, true, 0, "!You can't prepare frozen soil."},
        {250, 2, 4, true, 0, "!The soil is not yet warm enough to be prepared."},
        {250, 2, 9, true, 0, "!The soil has gotten too frosty to be prepared."},
        {250, 10, 6, true, 1, "!That's not possible because the ground is "},
        {250, 10, 6, true, 64, "!That's not possible because the ground is "},
        {250, 10, 6, false, 0, "After the fire has burned out then prepare the soil."},
        {250, 10, 6, true, 0, "Now wait until the ground cools down. Then you can plant/sow something."},
    };
    const size_t world_cell = map_index(world_x_of(PX), world_y_of(PY));
    for (const Case& c : cases) {
        reset_map_object_table();
        stored_world_terrain[world_cell] = uint8_t(c.ground == 64 ? 233 : 15);
        cover_layer[map_index(PX, PY)] = uint8_t(c.ground == 1 ? 1 << 3 : 0);
        // Confirms that the cover bit or the world cell set above really gives the wanted ground
        // before the refusal is tested.
        ASSERT_EQ(ground_type_at(PX, PY), c.ground);
        // The log grows through all the cases and two of them expect the same words, so just the
        // part added by this call is searched.
        const std::string before = log();
        set_terrain_at(PX, PY, uint8_t(c.terrain));
        ground_degrees = c.degrees;
        Plr.month = uint8_t(c.month);
        if (c.burnt_wood) put_object_on_map(98, PX, PY, 0, 1);
        prepare_soil();
        const std::string told = log().substr(before.size());
        EXPECT_NE(told.find(c.told[0] == '!' ? c.told + 1 : c.told), std::string::npos) << c.told << " / " << told;
        const bool done = std::strstr(c.told, "Now wait") != nullptr;
        // Success turns the square into terrain 82, the prepared soil that the sowing tests start
        // from; a refusal leaves what was there.
        EXPECT_EQ(terrain_layer[map_index(PX, PY)], done ? 82 : c.terrain) << c.told;
    }
    // A player outside the layers' grid is refused as on any other ground,
    // and nothing is read beyond the layers.
    const int xs[] = {-3, PX, 5000}, ys[] = {PY, -2, PY};
    // The arrays are read in pairs, (-3, PY), (PX, -2) and (5000, PY), so each round has one
    // coordinate off the grid and the other valid.
    for (int i = 0; i < 3; ++i) {
        player_x = xs[i];
        player_y = ys[i];
        const std::string before = log();
        prepare_soil();
        sow_or_plant();
        const std::string told = log().substr(before.size());
        EXPECT_NE(told.find("There should be empty ground under your feet."), std::string::npos) << told;
        EXPECT_NE(told.find("The soil under your feet is not prepared"), std::string::npos) << told;
    }
    player_x = PX;
    player_y = PY;
}

TEST_F(FieldWork, SowingTakesASeedAndPlantsThePatchByTheGrade) {
    set_terrain_at(PX, PY, 82);
    Plr.month = 4;
    Plr.day = 10;
    ObjectRecord grains = plant("Testoat");
    PlantYields y;
    plant_yields(y, grains);
    // Two grains are carried so that the early attempt can be seen to take none and the later one
    // to take exactly one.
    carry(y.slot[SLOT_SEED].item, 2);
    ScreenSession screen;
    QueuedKeys keys{'a', 'a', 'a'};
    sow_or_plant();
    EXPECT_TRUE(said("It is too early to sow this. Wait 10 days more."));
    EXPECT_EQ(carried("Testoat grains"), 2);

    Plr.month = 5;
    roll_override = 4;  // the best grade: the whole patch count
    const int day = Plr.days_played;
    sow_or_plant();
    EXPECT_TRUE(said("You plant"));
    EXPECT_EQ(carried("Testoat grains"), 1);
    int sown = -1;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i)
        if (Data[i].TYPE == MK_PLANT_PATCH) sown = i;
    ASSERT_GE(sown, 0);
    EXPECT_EQ(Data[sown].amount, 12);
    // SPROUT:5 sets the earliest sprouting and MATURE:90 the earliest end. Sown on day 200, the
    // patch sprouts on days 205 to 209 and ends on days 290 to 299.
    EXPECT_GE(Data[sown].day_stamp, day + 5);
    EXPECT_LE(Data[sown].day_stamp, day + 9);
    EXPECT_GE(Data[sown].expire_day, day + 90);
    EXPECT_LE(Data[sown].expire_day, day + 99);

    // Too late in the year, and an item on the square.
    Plr.month = 9;
    sow_or_plant();
    EXPECT_TRUE(said("It is too late in the year to sow this."));
    put_object_on_map(MK_ITEM, PX, PY, obj_store_record(item(ITEM_TOOL, 1, "stone")), 1);
    sow_or_plant();
    EXPECT_TRUE(said("The soil under your feet is not prepared or clear of items."));
}

// The requirement screen takes the first carried item that meets the line.
int first_fitting_item(int row) {
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        if (Plr.plr_inv_count[s] <= 0) continue;
        ObjectRecord r;
        obj_record(Plr.plr_inv_id[s], r);
        if (obj_meets_requirement(requirements[row].type, r)) {
            // The row is given the inventory id of the item, not its slot number. A result of 1
            // means that one was found, and -1 that nothing carried fits.
            requirements[row].found_item = Plr.plr_inv_id[s];
            return 1;
        }
    }
    return -1;
}

// Preparing the soil takes 30 minutes on a fumbled roll, 20 on a good one
// and 15 on a marginal or a superior one, before the work-time modifier
// (here x1.4, x1.2, x1, x0.8 by the grade, and 100/96 for its draw of 1).
TEST_F(FieldWork, PreparingTheSoilTakesItsMinutesByTheGrade) {
    KeptGlobals kept{body_draw, roll_override};
    body_draw = [](int) { return 1; };
    struct Case {
        int roll_override;  // 3 fumble, 4 critical, 1 a grade of body_draw(4)
        int grade_draw;
        // Worked through with the draw's 100/96 and rounded: 30 x 1.4 is 42, then 43.75, so 44; 15
        // x 1.2 gives 18.75, so 19; 20 gives 20.83, so 21; 15 x 0.8 gives 12.5, so 13.
        uint32_t minutes;
    } cases[] = {
        {3, 1, 44},  // grade 0: 30 x 1.4
        {1, 1, 19},  // grade 1: 15 x 1.2
        {1, 2, 21},  // grade 2: 20
        {4, 1, 13},  // grade 3: 15 x 0.8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        reset_map_object_table();
        // The previous round left prepared soil and its reset table holds no burnt wood, so both
        // are set up again.
        set_terrain_at(PX, PY, 250);
        put_object_on_map(98, PX, PY, 0, 1);
        roll_override = c.roll_override;
        // A static can be read by the lambda below without a capture. It is assigned anew each
        // round, and draws of other sizes than 4 stay at 1.
        static int grade_draw;
        grade_draw = c.grade_draw;
        body_draw = [](int n) { return n == 4 ? grade_draw : 1; };
        const uint32_t before = Plr.total_minutes;
        prepare_soil();
        EXPECT_EQ(terrain_layer[map_index(PX, PY)], 82);
        EXPECT_EQ(Plr.total_minutes - before, c.minutes);
    }
}

// Sowing and grinding with nothing of the kind in the pack say so.
TEST_F(FieldWork, NothingToSowOrGrindIsTold) {
    for (int s = 0; s < PLR_INV_SLOTS; ++s) Plr.plr_inv_id[s] = Plr.plr_inv_count[s] = 0;
    // The pack holds something, but nothing that can be sown or ground, so the messages are about
    // the kind of item and not about an empty pack.
    carry(item(ITEM_TOOL, 309, "Shovel"));
    set_terrain_at(PX, PY, 82);
    reset_map_object_table();
    ScreenSession screen;
    QueuedKeys keys{KEY_ESC, KEY_ESC, KEY_ESC, KEY_ESC};
    sow_or_plant();
    EXPECT_TRUE(said("You have nothing to plant or sow.")) << log();
    grind_flour();
    EXPECT_TRUE(said("You have nothing to grind.")) << log();
}

TEST_F(FieldWork, GrindingTakesFourPoundsOfGrainIntoAContainer) {
    requirement_check_off = 0;
    required_item_selector = first_fitting_item;
    ObjectRecord grains = item(ITEM_FOOD, 435, "Testoat grains", "Testoat");
    // At half a pound each, eight grains make the four pounds, which leaves 2 of the 10.
    grains.weight = grains.full_weight = 0.5f;
    carry(grains, 10);
    ObjectRecord quern = item(ITEM_TOOL, 380, "quern");
    carry(quern);
    ObjectRecord pot = item(ITEM_CONTAINER, 300, "clay pot");
    pot.weight = 0;
    pot.full_weight = 10;
    carry(pot);
    const uint32_t minutes = Plr.total_minutes;
    ScreenSession screen;
    QueuedKeys keys{'a', KEY_ENTER, KEY_SPACE};
    grind_flour();
    EXPECT_EQ(Plr.total_minutes - minutes, 180u);
    EXPECT_EQ(carried("Testoat grains"), 2);
    // One container must remain: the pot that was carried in now holds the flour, and no second
    // one appears beside it.
    int pots = 0;
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        ObjectRecord r;
        if (Plr.plr_inv_count[s] <= 0 || obj_record(Plr.plr_inv_id[s], r).item_class != ITEM_CONTAINER) continue;
        ++pots;
        ObjectRecord flour;
        // A container's contents is the id of another stored record, so the flour is fetched with
        // a second lookup.
        obj_record(r.contents, flour);
        EXPECT_STREQ(flour.name, "testoat-flour");
        EXPECT_FLOAT_EQ(flour.weight, 4.0f);
    }
    EXPECT_EQ(pots, 1);
    EXPECT_TRUE(said("Ok. Some"));
}

TEST_F(FieldWork, GrindingAsksHowManyOfTheStackUpToFourPounds) {
    requirement_check_off = 0;
    required_item_selector = first_fitting_item;
    struct Case {
        const char* what;
        float unit;
        int stack;
        std::vector<int> keys;  // after the grain is chosen
        float ground;           // pounds of flour, 0 none
        // Grinding takes 45 minutes a pound, halves rounded up: 1.5 pounds are 67.5, so 68, and
        // 4.5 pounds are 202.5, so 203.
        uint32_t minutes;
        int left;               // grains left in the pack
    } cases[] = {
        {"ENTER takes as many as make four pounds", 0.5f, 10, {KEY_ENTER, KEY_SPACE}, 4.0f, 180, 2},
        {"three of them", 0.5f, 10, {'3', KEY_SPACE}, 1.5f, 68, 7},
        {"a stack under four pounds, all of it", 0.5f, 6, {KEY_ENTER, KEY_SPACE}, 3.0f, 135, 0},
        {"the count past four pounds is rounded up", 1.5f, 3, {KEY_ENTER, KEY_SPACE}, 4.5f, 203, 0},
        {"one grain is not asked", 0.5f, 1, {KEY_SPACE}, 0.5f, 23, 0},
        {"ESC grinds nothing", 0.5f, 10, {KEY_ESC}, 0.0f, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store and the pack are emptied together, since the pack's ids point into the store.
        // Flour from the case before would otherwise be counted again.
        reset_object_store();
        for (int s = 0; s < PLR_INV_SLOTS; ++s) Plr.plr_inv_id[s] = Plr.plr_inv_count[s] = 0;
        ObjectRecord grains = item(ITEM_FOOD, 435, "Testoat grains", "Testoat");
        grains.weight = grains.full_weight = c.unit;
        carry(grains, c.stack);
        carry(item(ITEM_TOOL, 380, "quern"));
        ObjectRecord pot = item(ITEM_CONTAINER, 300, "clay pot");
        pot.weight = 0;
        pot.full_weight = 10;
        carry(pot);
        const uint32_t minutes = Plr.total_minutes;
        ScreenSession screen;
        QueuedKeys queued{'a'};
        // The grain's "a" is already queued, and the keys of the case are appended behind it, so
        // they answer the questions that follow the choice.
        QueuedKeys::queue().insert(QueuedKeys::queue().end(), c.keys.begin(), c.keys.end());
        grind_flour();
        EXPECT_EQ(Plr.total_minutes - minutes, c.minutes);
        EXPECT_EQ(carried("Testoat grains"), c.left);
        float flour = 0.0f;
        for (int s = 0; s < PLR_INV_SLOTS; ++s) {
            ObjectRecord r;
            if (Plr.plr_inv_count[s] <= 0 || obj_record(Plr.plr_inv_id[s], r).item_class != ITEM_CONTAINER) continue;
            // An unfilled pot has contents 0 and adds nothing, which is how the ESC case arrives
            // at 0 pounds.
            if (r.contents == 0) continue;
            ObjectRecord f;
            flour += obj_record(r.contents, f).weight;
        }
        EXPECT_FLOAT_EQ(flour, c.ground);
    }
    EXPECT_TRUE(said("Canceled."));
}

TEST_F(FieldWork, AGroundRootIsFoundByItsSpeciesNotItsDisguise) {
    PlantYields y;
    plant_yields(y, plant("Testbeet"));
    ObjectRecord root = y.slot[SLOT_FRUIT].item;
    root.un_id = 7;  // a disguise code: no index of the flora
    EXPECT_TRUE(obj_can_be_ground(root));
    // Only the species name changes here while the disguise code stays 7, so the different answer
    // must come from the name. Testbeet has ROOT_USE:flour; Testberry has no such tag.
    copy_text(root.skill, "Testberry");
    EXPECT_FALSE(obj_can_be_ground(root));
}

}  // namespace
