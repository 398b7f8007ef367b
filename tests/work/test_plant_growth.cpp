// The seasons of plant patches: dormancy and revival, the ready day,
// ripeness and flowering, withering, the picked patch's rest, a sown patch
// waiting for its season, the catch-up of a map left alone, and the
// patch's age, growth and information text.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/files.h"
#include "creatures/creature_table.h"
#include "herb_fixture.h"
#include "objects/map_kinds.h"
#include "society/village_catch_up.h"
#include "ui/catalogue.h"

namespace {

using work_fixture::PX;
using work_fixture::PY;

struct Growth : herb_fixture::PlantWork {
    int plant_id = 0;
    void SetUp() override {
        PlantWork::SetUp();
        // Sprouts in May, withers in September, ripe 60 days on, flowers
        // two weeks.
        ObjectRecord p = work_fixture::item(ITEM_PLANT, 430, "Testgrass", "testgrass");
        p.length = 5;
        p.full_length = 9;
        p.protection4 = 60;
        p.link = 2;
        plant_id = obj_store_new(p);
        Plr.days_played = 100;
    }
    int patch(uint8_t kind, int day_stamp = 0, int ready = 0) {
        clear_staging_object();
        map_object_staging.x = PX;
        map_object_staging.y = PY;
        map_object_staging.TYPE = kind;
        map_object_staging.DATA = plant_id;
        map_object_staging.amount = 5;
        map_object_staging.day_stamp = int16_t(day_stamp);
        map_object_staging.expire_day = uint16_t(ready);
        return insert_map_object(-1);
    }
    void date(int month, int day_of_month) {
        Plr.month = uint8_t(month);
        Plr.day = uint8_t(day_of_month);
    }
};

TEST_F(Growth, OutOfSeasonAPatchSleepsAndWakesInItsSproutingMonth) {
    date(4, 10);
    const int wild = patch(MK_PLANT_PATCH);
    update_plant_patches(0);
    EXPECT_EQ(Data[wild].TYPE, MK_DORMANT_PLANT);

    // In the sprouting month a draw below 15 must be under the day of the
    // month: always on the 15th, about one time in 15 on the 1st.
    date(5, 15);
    update_plant_patches(0);
    EXPECT_EQ(Data[wild].TYPE, MK_PLANT_PATCH);
    EXPECT_EQ(Data[wild].expire_day, 0u) << "the revival's ready day is drawn by the next step";
    int woke = 0;
    date(5, 1);
    seed_random(7);
    for (int i = 0; i < 1500; ++i) {
        reset_map_object_table();
        const int p = patch(MK_DORMANT_PLANT);
        update_plant_patches(0);
        woke += Data[p].TYPE == MK_PLANT_PATCH;
    }
    EXPECT_NEAR(woke / 1500.0, 1.0 / 15, 0.025);
    // After the sprouting month it always wakes; from the withering month on never.
    for (const auto& [month, kind] : {std::pair{6, MK_PLANT_PATCH}, std::pair{9, MK_DORMANT_PLANT}}) {
        reset_map_object_table();
        date(month, 1);
        const int p = patch(MK_DORMANT_PLANT);
        update_plant_patches(0);
        EXPECT_EQ(Data[p].TYPE, kind) << month;
    }
}

TEST_F(Growth, TheReadyDayIsDrawnThenTheRipePatchFlowersForItsWeeks) {
    date(5, 10);
    std::set<int> ready_days;
    for (int i = 0; i < 300; ++i) {
        reset_map_object_table();
        const int p = patch(MK_PLANT_PATCH);
        update_plant_patches(0);
        ready_days.insert(Data[p].expire_day);
        EXPECT_EQ(Data[p].subkind, PATCH_GROWING);
    }
    // G + (S - M) x 30 + D + a coin + a draw below G / 10.
    EXPECT_EQ(*ready_days.begin(), 160);
    EXPECT_EQ(*ready_days.rbegin(), 166);

    reset_map_object_table();
    const int p = patch(MK_PLANT_PATCH, 0, 160);
    Plr.days_played = 159;
    update_plant_patches(0);
    EXPECT_EQ(Data[p].subkind, PATCH_GROWING);
    Plr.days_played = 160;
    update_plant_patches(0);
    EXPECT_EQ(Data[p].subkind, PATCH_FLOWERING);
    Plr.days_played = 174;
    update_plant_patches(0);
    EXPECT_EQ(Data[p].subkind, PATCH_FLOWERING);
    Plr.days_played = 175;
    update_plant_patches(0);
    EXPECT_EQ(Data[p].subkind, PATCH_RIPE);

    // Planted so late that the sum is negative: ripe at once.
    reset_map_object_table();
    Plr.days_played = 300;
    date(8, 20);
    const int late = patch(MK_PLANT_PATCH);
    update_plant_patches(0);
    EXPECT_EQ(Data[late].subkind, PATCH_RIPE);
}

TEST_F(Growth, FifteenWitherStepsLeaveAWitheredPatchThatRestsUntilItsRevivalDay) {
    date(9, 16);
    std::set<int> revivals;
    for (int round = 0; round < 60; ++round) {
        reset_map_object_table();
        const int p = patch(MK_PLANT_PATCH, 0, 50);
        for (int step = 1; step < WITHER_STEPS; ++step) {
            update_plant_patches(0);
            ASSERT_EQ(Data[p].TYPE, MK_PLANT_PATCH) << step;
            ASSERT_EQ(Data[p].state & 15, step);
        }
        update_plant_patches(0);
        ASSERT_EQ(Data[p].TYPE, MK_OCCUPIER_66);
        EXPECT_EQ(Data[p].subkind, PATCH_WITHERED);
        EXPECT_EQ(Data[p].state & 15, WITHER_STEPS);
        revivals.insert(Data[p].expire_day - Plr.days_played);
    }
    EXPECT_EQ(*revivals.begin(), 10);
    EXPECT_EQ(*revivals.rbegin(), 24);

    // A picked patch: in the month before its withering month it stays;
    // its revival day passed, it goes to sleep.
    reset_map_object_table();
    const int picked = patch(MK_OCCUPIER_66, 0, 120);
    date(8, 1);
    update_plant_patches(0);
    EXPECT_EQ(Data[picked].TYPE, MK_OCCUPIER_66);
    date(7, 1);
    update_plant_patches(0);
    EXPECT_EQ(Data[picked].TYPE, MK_OCCUPIER_66);
    Plr.days_played = 121;
    update_plant_patches(0);
    EXPECT_EQ(Data[picked].TYPE, MK_DORMANT_PLANT);
}

TEST_F(Growth, ASownPatchWaitsForItsSeasonAndTheScanStopsAtItsBound) {
    date(4, 25);
    const int sown = patch(MK_PLANT_PATCH, 105);
    const int old = patch(MK_PLANT_PATCH, 60);
    update_plant_patches(0);
    EXPECT_EQ(Data[sown].TYPE, MK_PLANT_PATCH);
    EXPECT_EQ(Data[old].TYPE, MK_DORMANT_PLANT);
    // Records past the used count are not looked at.
    const int beyond = patch(MK_PLANT_PATCH);
    update_plant_patches(beyond);
    EXPECT_EQ(Data[beyond].TYPE, MK_PLANT_PATCH);
}

TEST_F(Growth, AMapLeftAloneCatchesUpAtMostSixtyDays) {
    date(9, 20);
    const int p = patch(MK_PLANT_PATCH, 0, 50);
    catch_up_plant_patches(10);
    EXPECT_EQ(Data[p].state & 15, 10);
    reset_map_object_table();
    // A dormant patch in its sprouting month with a day of the month of 0
    // never wakes but draws once a day: the draws count the updates.
    date(5, 0);
    patch(MK_DORMANT_PLANT);
    seed_random(1);
    catch_up_plant_patches(200);
    const int after_catch_up = random_below(1000000);
    seed_random(1);
    for (int i = 0; i < PLANT_CATCH_UP_DAYS; ++i) random_below(15);
    EXPECT_EQ(random_below(1000000), after_catch_up);
}

TEST_F(Growth, ComingBackStepsEveryPatchOnceForEachDayAway) {
    // Late in the season every update is one wither step: the count a
    // patch reaches is the number of updates that looked at it.
    date(9, 20);
    int patches[30];
    for (int& p : patches) p = patch(MK_PLANT_PATCH, 0, 50);
    EXPECT_EQ(catch_up_map_aging(10), 10);
    pending_catch_up_turns = 0;  // the creatures' turns belong to a map entry
    for (int p : patches) EXPECT_EQ(Data[p].state & 15, 10) << "patch " << p;
}

TEST_F(Growth, AgeGrowthAndTheLookText) {
    date(6, 10);
    const int wild = patch(MK_PLANT_PATCH, 0, 0);
    EXPECT_EQ(plant_age_days(wild), 40);
    const int sown = patch(MK_PLANT_PATCH, 90, 130);
    EXPECT_EQ(plant_age_days(sown), 10);
    EXPECT_EQ(plant_growth_percent(sown), 25);  // 10 of 10 + 30
    date(4, 10);
    EXPECT_EQ(plant_growth_percent(wild), 0) << "no age and no ready day";

    date(6, 10);
    EXPECT_STREQ(set_day(sown), ":A patch of 5 testgrass, growing.");
    Data[sown].subkind = PATCH_FLOWERING;
    EXPECT_STREQ(set_day(sown), ":A patch of 5 testgrass, flowering.");
    set_map_object_kind(sown, MK_OCCUPIER_66);
    Data[sown].subkind = PATCH_WITHERED;
    EXPECT_STREQ(set_day(sown), ":A patch of 5 testgrass, withered.");
    Data[sown].day_stamp = 200;
    EXPECT_STREQ(set_day(sown), "");
}

TEST_F(Growth, TheTimesAreToldOnlyOfAKnownPlant) {
    herblore_store_plant(1, 0, Objects[plant_id - FIRST_INSTANCE_ID]);
    const int p = patch(MK_PLANT_PATCH, 0, 110);
    Data[p].state = 3;
    show_plant_times(p);
    EXPECT_TRUE(said("It will flower in 10 days."));  // no seeds: the flowering is what ripens
    EXPECT_TRUE(said("It will wither in 12 days."));
    herblore[0].unid = 30;
    show_plant_times(p);
    const std::string told = log();
    EXPECT_EQ(told.find("It will wither"), told.rfind("It will wither")) << "told once only";
}

}  // namespace
