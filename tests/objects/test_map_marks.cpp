// Plant marks, the phrases of timed work, food preparations and smoking
// batches, and thrown items that land, bounce and settle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "objects/inventory.h"
#include "objects/map_kinds.h"
#include "objects/map_marks.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/play_folder.h"
#include "ui/canvas.h"
#include "ui/message_line.h"

#include "object_fixture.h"

namespace {

constexpr uint8_t BIRCH = 10;  // a tree, which things bounce off

// Clearing the record first gives the fields that a test doesn't set a known start. The weight is
// 1 unless the caller changes it; whoever does must set full_weight along with weight.
ObjectRecord mark_thing(const char* name, uint8_t item_class, int kind = 300) {
    ObjectRecord r;
    obj_clear_record(r);
    r.item_class = item_class;
    r.kind = kind;
    copy_text(r.name, name);
    r.weight = r.full_weight = 1.0f;
    return r;
}

class MapMarks : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept before the memset below, because the player record is one global that other tests
        // share; TearDown puts it back last.
        saved_ = Plr;
        reset_object_store();
        reset_map_object_table();
        reset_creature_tables();
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.map_name, "ZOOMMAP");
        is_world_map();
        init_terrain_types();
        player_x = PX;
        player_y = PY;
        // These fixed times are what the phrases are worked out from: day 20, minute 100000, 10
        // o'clock. Tests that need another hour set Plr.hour themselves.
        Plr.days_played = 20;
        Plr.total_minutes = 100000;
        Plr.hour = 10;
        // Relaid before each test, so that birches, water or unseen squares left by an earlier
        // test don't carry over. The tests here change squares at most 6 from the player, well
        // inside these 12.
        for (int y = PY - 12; y <= PY + 12; ++y)
            for (int x = PX - 12; x <= PX + 12; ++x) {
                terrain_layer[map_index(x, y)] = GROUND;
                view_layer[map_index(x, y)] = 0;
            }
        view_half_w = 12;
        view_half_h = 12;
        // Messages must be let through, as some tests read them back from last_message; the pauses
        // are skipped so that no test waits for a key.
        messages_suppressed = false;
        skip_message_pauses = true;
        // Bounces and spoilage are rolled, so a fixed seed makes each run give the same results.
        seed_random(5);
    }
    void TearDown() override {
        reset_map_object_table();
        reset_object_store();
        reset_creature_tables();
        skip_message_pauses = false;
        Plr = saved_;
    }
    // A timed record: due `minutes` from now (0: no minute), on day `day`.
    int timed(uint8_t kind, long minutes, int day = 0) {
        // The staging record is a shared global: without clearing, fields set for an earlier
        // insert would go into this one.
        clear_staging_object();
        map_object_staging.TYPE = kind;
        map_object_staging.x = PX;
        map_object_staging.y = PY;
        // Negative minutes make a record that is already overdue: -5 gives 99995 against a clock
        // of 100000. Zero is kept as 0, which stands for no due minute, and is not turned into
        // "due now".
        map_object_staging.expire_minute = minutes == 0 ? 0 : uint32_t(Plr.total_minutes + minutes);
        map_object_staging.expire_day = uint16_t(day);
        return insert_map_object(-1);
    }
    PlayFolder folder{true};
    PlayerRecord saved_;
};

TEST_F(MapMarks, APickedPlantIsRememberedByItsMark) {
    EXPECT_EQ(is_plant_picked(PX, PY), 0);
    const int mark = add_plant_mark(PX, PY);
    ASSERT_GE(mark, 0);
    // Adding a second time must answer with the same record, and adding alone must not count as
    // picking.
    EXPECT_EQ(add_plant_mark(PX, PY), mark) << "one mark a square";
    EXPECT_EQ(is_plant_picked(PX, PY), 0);
    EXPECT_EQ(mark_plant_picked(PX, PY), mark);
    EXPECT_EQ(Data[mark].subkind, PLANT_MARK_PICKED);
    EXPECT_EQ(is_plant_picked(PX, PY), 1);
    // A young tree's mark keeps its own bit when picked.
    Data[mark].subkind = PLANT_MARK_YOUNG_TREE;
    // A young-tree mark counts only on a square whose terrain can be a young tree, so the ground
    // laid by SetUp has to become a birch first.
    terrain_layer[map_index(PX, PY)] = BIRCH;
    mark_plant_picked(PX, PY);
    // Both questions must answer yes, so picking has to add its bit to subkind; overwriting
    // subkind would lose the young tree.
    EXPECT_EQ(is_sapling_at(PX, PY), 1);
    EXPECT_EQ(is_plant_picked(PX, PY), 1);
    EXPECT_EQ(Data[mark].TYPE, MK_PLANT_MARK);
}

TEST_F(MapMarks, HowLongWorkLastsInWords) {
    // From 240 minutes on, the phrase names a part of the day: 10 o'clock plus 4 hours is 14, so
    // "till afternoon", while 239 is still "for several hours". Overdue work gets the shortest
    // phrase.
    const struct {
        long minutes;
        const char* phrase;
    } remaining[] = {{5, "for a very little while"}, {9, "for a very little while"}, {19, "for a little while"},
                     {39, "for half an hour"},       {69, "for an hour"},             {89, "for over an hour"},
                     {149, "for a few hours"},       {239, "for several hours"},      {240, "till afternoon"},
                     {-30, "for a very little while"}};
    for (const auto& r : remaining) EXPECT_STREQ(remaining_time_phrase(timed(MK_BUILDING_WORK, r.minutes)), r.phrase)
        << r.minutes;
    // Hours wrap at midnight, however far ahead.
    Plr.hour = 22;
    // 22 + 4 = 26, which wraps to 2 o'clock. The next line adds 48 hours more: 22 + 52 = 74, again
    // 2 o'clock.
    EXPECT_STREQ(remaining_time_phrase(timed(MK_BUILDING_WORK, 240)), "till small hours");
    EXPECT_STREQ(remaining_time_phrase(timed(MK_BUILDING_WORK, 240 + 48 * 60)), "till small hours");

    const int w = timed(MK_BUILDING_WORK, 0);
    // For building work these two fields are lengths, not clock times: 300 minutes in all, 120 of
    // them spent, so 180 are left. An index outside the table answers 0 to both questions.
    Data[w].expire_minute = 300;
    Data[w].time_stamp = 120;
    EXPECT_EQ(work_time_spent(w), 120);
    EXPECT_EQ(work_time_left(w), 180);
    EXPECT_EQ(work_time_spent(10000), 0);
    EXPECT_EQ(work_time_left(-1), 0);
}

TEST_F(MapMarks, WhenAPreparationIsReady) {
    Plr.hour = 23;
    // A due day, when set, decides before the minute: day 24 on day 20 is 4 days off. With day 0
    // the minute decides, counted from 23 o'clock: 1300 minutes end at 20:40 the next day, still
    // "late evening", and one minute more reads "tomorrow".
    const struct {
        long minutes;
        int day;
        const char* phrase;
    } ready[] = {
        {0, 0, "some day"},
        {0, 21, "tomorrow"},
        {600, 21, "tomorrow"},  // tomorrow by the day, whatever the minute says
        {0, 20, "today"},
        {0, 24, "after 4 days"},
        {0, 18, "shortly"},     // overdue
        {-50, 0, "shortly"},
        {14, 0, "shortly"},
        {39, 0, "in half an hour"},
        {69, 0, "in an hour"},
        {120, 0, "in a few hours"},
        {200, 0, "by small hours"},  // 23 o'clock and three hours: past midnight
        {1300, 0, "by late evening"},
        {1301, 0, "tomorrow"},
        {3 * 1440, 0, "after 3 days"},
    };
    for (const auto& r : ready) {
        const int i = timed(MK_PREPARATION, r.minutes, r.day);
        EXPECT_STREQ(ready_time_phrase(i), r.phrase) << r.minutes << " " << r.day;
    }
}

TEST_F(MapMarks, APreparationFinishesWhenItsTenderCanOrIsGone) {
    const int by_day = timed(MK_PREPARATION, 0, 20);
    EXPECT_EQ(is_preparation_done(by_day), 1);
    EXPECT_EQ(is_preparation_done(timed(MK_PREPARATION, 30)), 0);
    // With neither a due minute nor a due day the preparation is not done, although 0 is less than
    // the clock's minute.
    EXPECT_EQ(is_preparation_done(timed(MK_PREPARATION, 0)), 0);
    const int due = timed(MK_PREPARATION, -5);
    EXPECT_EQ(is_preparation_done(due), 1);

    // A tender standing here who sleeps holds it up; one who left does not.
    Data[due].ref = 1033;
    Cre[2].cre_class = 2;
    Cre[2].sotu = 1033;
    Cre[2].move_mode = MOVE_MODE_ASLEEP;
    CreSlotRefs[2] = 1033;
    clear_staging_object();
    map_object_staging.TYPE = MK_CREATURE;
    map_object_staging.x = PX + 3;
    map_object_staging.y = PY;
    map_object_staging.DATA = CRE_REF_BASE + 2;
    const int tender = insert_map_object(-1);
    EXPECT_EQ(is_preparation_done(due), 0);
    Cre[2].move_mode = 0;
    EXPECT_EQ(is_preparation_done(due), 1);
    Cre[2].move_mode = MOVE_MODE_ASLEEP;
    // Only the map record goes; Cre[2] is still there and asleep. A tender therefore counts as
    // gone when it has no record on the map.
    free_map_object(tender);
    EXPECT_EQ(is_preparation_done(due), 1) << "the tender is gone: it finishes when due";
}

TEST_F(MapMarks, ASmokingBatchSpoilsByItsSmoke) {
    ObjectRecord fish = mark_thing("Pike", ITEM_FOOD, 490);
    fish.spoilage_days = 3;
    fish.price = 16.0f;
    const int pike = obj_store_new(fish);
    // The batch is due a minute ago, so only the smoke decides. For a smoking batch day_stamp
    // holds the minutes of smoke, not a day.
    auto batch = [&](int smoke_minutes, int pieces) {
        const int i = timed(MK_PREPARATION, -1);
        Data[i].DATA = pike;
        Data[i].amount = uint16_t(pieces);
        Data[i].subkind = MAP_SUBKIND_SMOKING;
        Data[i].day_stamp = int16_t(smoke_minutes);
        return i;
    };
    auto spoiled = [](int id) {
        ObjectRecord r;
        return obj_record(id, r).spoilage_days == 255;
    };

    // Too little smoke: the whole batch spoils.
    int i = batch(300, 10);
    // The spoiled fish must come out as an object of its own. The later batches use pike again,
    // and if it had been spoiled in place, they would count as bad from the start.
    EXPECT_TRUE(spoiled(finish_food_preparation(i)));
    EXPECT_EQ(Data[i].TYPE, MK_ITEM);
    EXPECT_EQ(Data[i].subkind, 0);
    EXPECT_EQ(Data[i].day_stamp, 0);
    EXPECT_EQ(Data[i].amount, 10);
    // Freed so that its ten pieces don't enter the count of 2000 on this same square further down.
    free_map_object(i);

    // Enough: nothing spoils.
    i = batch(1000, 10);
    EXPECT_EQ(finish_food_preparation(i), pike);
    free_map_object(i);

    // Half the smoke: each piece spoils on a roll above 50, about 49 in 100.
    i = batch(480, 2000);
    EXPECT_EQ(finish_food_preparation(i), pike);
    int bad = 0, good = 0;
    // The bad pieces leave for another record while record i keeps the good ones as pike, so the
    // whole table is summed. Of 2000 pieces at 49 in 100, 980 are expected; 70 is about three
    // standard deviations.
    for (const MapObject& o : Data) {
        if (o.TYPE != MK_ITEM || o.x != PX || o.y != PY) continue;
        (spoiled(o.DATA) ? bad : good) += o.amount;
    }
    EXPECT_EQ(bad + good, 2000);
    EXPECT_NEAR(bad, 980, 70);

    // A preparation that is not food comes out with its grade known.
    ObjectRecord hide = mark_thing("Elk-skin", ITEM_SKIN, 410);
    hide.quality = 0x04;
    i = timed(MK_PREPARATION, -1);
    Data[i].DATA = obj_store_new(hide);
    Data[i].amount = 1;
    ObjectRecord out;
    // 0x04 becomes 0x84: the known bit 0x80 is added and the grade below it stays.
    EXPECT_EQ(obj_record(finish_food_preparation(i), out).quality, 0x84);
}

TEST_F(MapMarks, PickingFromAPreparationTellsWhenItIsReady) {
    const int i = timed(MK_PREPARATION, 0, 21);
    Data[i].DATA = obj_store_new(mark_thing("Pike", ITEM_FOOD, 490));
    timed(MK_PREPARATION, 60);
    reset_last_message();
    // The answer is the number of preparations on the square. The last message belongs to the
    // second one, due in 60 minutes, and not to the one due tomorrow.
    EXPECT_EQ(report_preparing_at(PX, PY), 2);
    EXPECT_NE(std::strstr(last_message, "is still being prepared"), nullptr) << last_message;
    EXPECT_NE(std::strstr(last_message, "ready in an hour."), nullptr) << last_message;
    EXPECT_EQ(report_preparing_at(PX + 1, PY), 0);
}

TEST_F(MapMarks, AThrownItemLandsOrBouncesOffATree) {
    const int stone = obj_store_new(mark_thing("Stone", ITEM_WEAPON));
    aseta_heitetty_esine(PX + 2, PY, stone);
    EXPECT_GE(find_map_object(MK_ITEM, PX + 2, PY), 0);
    EXPECT_EQ(target_x, PX + 2);
    EXPECT_EQ(target_y, PY);

    // Off a tree it lands on open ground beside it.
    terrain_layer[map_index(PX + 5, PY)] = BIRCH;
    aseta_heitetty_esine(PX + 5, PY, stone);
    EXPECT_LT(find_map_object(MK_ITEM, PX + 5, PY), 0);
    // Which neighbour it lands on is rolled, so the test asks only for one within a square of the
    // tree and then looks for the item at the target that the throw has set.
    EXPECT_EQ(std::abs(target_x - (PX + 5)) <= 1 && std::abs(target_y - PY) <= 1, true);
    EXPECT_GE(find_map_object(MK_ITEM, target_x, target_y), 0);

    // An arrow sticks in it.
    ObjectRecord arrow = mark_thing("Arrow", ITEM_WEAPON);
    arrow.subclass = 6;
    const int shot = obj_store_new(arrow);
    aseta_heitetty_esine(PX + 5, PY, shot);
    EXPECT_GE(find_map_object(MK_ITEM, PX + 5, PY), 0);

    // Among trees and unseen squares it stays where it hit.
    const int tx = PX - 5, ty = PY - 5;
    // Each of the eight neighbours is ruled out: the ones above and below are trees, the side
    // columns are out of view, and the one open square to the east is among the unseen.
    for (int y = ty - 1; y <= ty + 1; ++y)
        for (int x = tx - 1; x <= tx + 1; ++x) {
            terrain_layer[map_index(x, y)] = BIRCH;
            if (x != tx) view_layer[map_index(x, y)] = VIEW_UNSEEN;
        }
    terrain_layer[map_index(tx + 1, ty)] = GROUND;  // open, but out of view
    aseta_heitetty_esine(tx, ty, stone);
    EXPECT_GE(find_map_object(MK_ITEM, tx, ty), 0);
}

// A thing that sinks in the water of a bog's world cell is buried there,
// which is what a course task waits for.
TEST_F(MapMarks, AThingThatSinksInABogCountsForTheCourse) {
    int bog = -1;
    // The first terrain code with the flag is looked up, so the test depends on no particular
    // number.
    for (int code = 1; code < 256 && bog < 0; ++code)
        if (terrain_flags_of(uint8_t(code)) & TF_MIRE_ROCK) bog = code;
    ASSERT_GE(bog, 0);
    // SetUp doesn't restore this layer, so it is copied whole and put back at the end. The checks
    // in between are EXPECTs, which let the test run on to that point even when one fails.
    std::vector<uint8_t> world(stored_world_terrain, stored_world_terrain + MAP_CELLS);
    std::memset(stored_world_terrain, bog, MAP_CELLS);
    terrain_layer[map_index(PX + 2, PY)] = 247;  // open water, not frozen
    const int kept_ice = weather.current.ice;
    weather.current.ice = 0;
    Plr.course_task = 0;
    Plr.course_event = 41;
    Plr.course_done = 0;
    ObjectRecord stone = mark_thing("Stone", ITEM_WEAPON);
    stone.weight = stone.full_weight = 5.0f;
    const int id = obj_store_new(stone);
    aseta_heitetty_esine(PX + 2, PY, id);
    EXPECT_LT(find_map_object(MK_ITEM, PX + 2, PY), 0) << "it sank";
    EXPECT_EQ(Plr.course_done, 1);
    weather.current.ice = kept_ice;
    std::copy(world.begin(), world.end(), stored_world_terrain);
}

TEST_F(MapMarks, AThrownItemWithNoRoomOnTheMapComesBack) {
    // Written straight into the table, past the limits that placing would apply. They are items
    // because a purge never frees those, so no room can be made for the stone.
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        Data[i].TYPE = MK_ITEM;
        Data[i].x = 100;
        Data[i].y = 100;
        Data[i].DATA = 1;
        Data[i].amount = 1;
    }
    const int stone = obj_store_new(mark_thing("Stone", ITEM_WEAPON));
    reset_last_message();
    aseta_heitetty_esine(PX + 2, PY, stone);
    // SetUp zeroed the player, so the pack is empty and the returned stone takes its first slot.
    EXPECT_EQ(Plr.plr_inv_id[0], stone);
    EXPECT_EQ(Plr.plr_inv_count[0], 1);
    EXPECT_NE(std::strstr(last_message, "nothing more fits"), nullptr) << last_message;
}

TEST_F(MapMarks, ThingsInABoatLieInTheBoat) {
    ObjectRecord punt = mark_thing("Punt", ITEM_VEHICLE, 820);
    punt.subclass = 13;
    const int rock = put_object_on_map(MK_ITEM, PX, PY, obj_store_new(mark_thing("Rock", ITEM_WEAPON)), 1);
    const int boat = put_object_on_map(MK_ITEM, PX, PY, obj_store_new(punt), 1);
    // The rock must start below the boat, or the check that settling swaps them would prove
    // nothing. Finds by square meet the highest index first, so afterwards the rock is met before
    // the boat.
    ASSERT_EQ(rock, 0);
    ASSERT_EQ(boat, 1);
    settle_items_at(PX, PY);
    ObjectRecord r;
    EXPECT_EQ(obj_record(Data[0].DATA, r).item_class, ITEM_VEHICLE) << "the boat is moved to the bottom";
    EXPECT_EQ(obj_record(Data[1].DATA, r).item_class, ITEM_WEAPON);
}

}  // namespace
