// Where animals and groups were met: a kill's record, merging, the lookup's
// radius, the day change, a full table, and the file image of the table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/files.h"
#include "base/platform.h"
#include "creatures/area_events.h"
#include "creatures/creature_files.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_services.h"
#include "creatures/creature_species.h"
#include "game/player.h"
#include "game/save_set.h"
#include "maps/map_layers.h"
#include "maps/markers.h"
#include "support/fixture_world.h"
#include "support/play_folder.h"

namespace {

// Writes, ages and looks up records in the AreaEvents table, then reads the table itself to see
// what became of them. A kill or a met group either raises a nearby record of the same type and
// key or fills a slot, and the daily drop frees slots by Plr.days_played. The fixture wipes the
// shared table around each test, so slots can be counted from 0.
constexpr int KIND_FOX = 601;

class Areas : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(AreaEvents, 0, sizeof AreaEvents);
        reset_creature_tables();
        copy_text(Plr.map_name, "BIGMAP");
        Plr.days_played = 40;
    }
    void TearDown() override {
        std::memset(AreaEvents, 0, sizeof AreaEvents);
        player_x = player_y = 0;
        Plr.days_played = 0;
    }
};

TEST_F(Areas, AFoxKilledOnTheWorldMapIsRememberedThirtyDaysAtThePlayersCell) {
    player_x = 1200;
    player_y = 700;
    creature_template(KIND_FOX);
    Cre[3] = CreScratch;
    cre_record_death_event(3);
    const AreaEvent& e = AreaEvents[0];
    // Type, x, y, radius, first day, last day, key and count, in the order the record stores them;
    // the memcmp depends on that order and on 32-bit fields.
    const int32_t expected[8] = {1, 1200, 700, 100, 40, 70, KIND_FOX, 1};
    EXPECT_EQ(0, std::memcmp(&e, expected, sizeof expected));
    for (int32_t r : e.reserved) EXPECT_EQ(r, 0);
    // A second fox nearby adds to the same record; a hare is a record of its own.
    Plr.days_played = 45;
    // Ten cells from the first kill, well inside its radius of 100, so slot 0 is raised and slot 1
    // stays empty. The first day stays 40 and the last moves to 45 + 30 = 75.
    player_x = 1210;
    cre_record_death_event(3);
    EXPECT_EQ(AreaEvents[0].count, 2);
    EXPECT_EQ(AreaEvents[0].first_day, 40);
    EXPECT_EQ(AreaEvents[0].last_day, 75);
    EXPECT_EQ(AreaEvents[1].type, 0);
    add_animal_area_event(KIND_HARE);
    EXPECT_EQ(AreaEvents[1].key, KIND_HARE);
}

TEST_F(Areas, OnALocalMapThePlaceIsTheWorldCellOfThePlayersBlock) {
    copy_text(Plr.map_name, "ZOOMMAP");
    Plr.zoom_origin_x = 500;
    Plr.zoom_origin_y = 300;
    // One block from the middle is one world cell from the zoom origin: 500 + 1 = 501 across, and
    // 300 + 0 down.
    player_x = ZOOM_MIDDLE + ZOOM_BLOCK;  // one block east of the middle
    player_y = ZOOM_MIDDLE;
    add_group_area_record(510);
    EXPECT_EQ(AreaEvents[0].type, AREA_HUMAN_GROUP);
    EXPECT_EQ(AreaEvents[0].x, 501);
    EXPECT_EQ(AreaEvents[0].y, 300);
    EXPECT_EQ(AreaEvents[0].last_day, 50);
}

TEST_F(Areas, TheLookupCoversCellsCloserThanTheRadius) {
    // Distance is the sum of the two offsets and must be less than the radius of 10: (105, 104) is
    // 5 + 4 = 9 away and found, (105, 105) is 10 away and not.
    add_area_event(AREA_ANIMALS, 100, 100, 10, 1, 60, KIND_FOX, 3);
    struct Case {
        int x, y;
        bool found;
    } cases[] = {{100, 100, true}, {105, 104, true}, {105, 105, false}, {90, 100, false}, {109, 100, true}};
    for (const Case& c : cases) {
        AreaEvent out;
        // Garbage in the result beforehand shows that a miss really clears it: the count must come
        // back as 0, not untouched.
        std::memset(&out, 0x55, sizeof out);
        find_area_event(c.x, c.y, out, AREA_ANIMALS, KIND_FOX);
        EXPECT_EQ(out.type == AREA_ANIMALS, c.found) << c.x << "," << c.y;
        if (!c.found) {
            EXPECT_EQ(out.count, 0);
        }
    }
    AreaEvent out;
    find_area_event(100, 100, out, AREA_HUMAN_GROUP, KIND_FOX);
    EXPECT_EQ(out.type, 0);
    // A record exactly the radius away is not merged into.
    add_area_event(AREA_ANIMALS, 110, 100, 10, 1, 60, KIND_FOX, 1);
    EXPECT_EQ(AreaEvents[1].x, 110);
}

TEST_F(Areas, ARecordLastingUntilTodaySurvivesTheDayAndGoesTheNext) {
    add_area_event(AREA_ANIMALS, 10, 10, 100, 1, 40, KIND_FOX, 1);
    add_area_event(AREA_ANIMALS, 500, 500, 100, 1, 39, KIND_HARE, 1);
    // A record goes once its last day is less than the current day: 39 is dropped on day 40, while
    // 40 stays until day 41.
    drop_expired_area_events();
    EXPECT_EQ(AreaEvents[0].type, AREA_ANIMALS);
    EXPECT_EQ(AreaEvents[1].type, 0);
    Plr.days_played = 41;
    drop_expired_area_events();
    EXPECT_EQ(AreaEvents[0].type, 0);
}

TEST_F(Areas, AFullTableOverwritesTheLowestSlotOfTheEarliestFirstDay) {
    for (int i = 0; i < AREA_EVENT_COUNT; ++i) {
        AreaEvents[i].type = AREA_HUMAN_GROUP;
        AreaEvents[i].key = 510;
        AreaEvents[i].x = i;  // far apart: nothing merges
        AreaEvents[i].y = 2000;
        AreaEvents[i].radius = 1;
        AreaEvents[i].first_day = 10 + i % 7;
    }
    AreaEvents[8000].first_day = 3;
    AreaEvents[9000].first_day = 3;
    // The ordinary slots start on days 10 to 16, so the two set to day 3 are the earliest, and the
    // lower slot wins the tie. Its new first day is 40, which leaves 9000 as the earliest for the
    // next call.
    EXPECT_EQ(add_area_event(AREA_ANIMALS, 5, 5, 100, 40, 70, KIND_FOX, 1), 8000);
    EXPECT_EQ(AreaEvents[8000].key, KIND_FOX);
    EXPECT_EQ(add_area_event(AREA_ANIMALS, 3000, 5, 100, 40, 70, KIND_HARE, 1), 9000);
}

TEST_F(Areas, OtherTypesMergeIntoEveryRecordAndAreWrittenToo) {
    add_area_event(5, 10, 10, 50, 1, 20, 7, 1);
    EXPECT_EQ(add_area_event(5, 30, 10, 50, 2, 20, 7, 1), 1);  // merged into 0 and written
    EXPECT_EQ(AreaEvents[0].count, 2);
    const int32_t extra[28] = {9, 8, 7};
    // Both records lie 10 cells away, within 50, so each gains the 2: slot 0 goes from 2 to 4,
    // slot 1 from 1 to 3. The new record still takes slot 2, with extra copied into its reserved
    // fields.
    EXPECT_EQ(add_area_event(5, 20, 10, 50, 3, 30, 7, 2, extra), 2);
    EXPECT_EQ(AreaEvents[0].count, 4);
    EXPECT_EQ(AreaEvents[1].count, 3);
    EXPECT_EQ(AreaEvents[1].last_day, 30);
    EXPECT_EQ(AreaEvents[2].reserved[1], 8);
}

// The slots of the animal and group records covering each cell of a grid,
// read record by record from the whole table and through the look-up.
void expect_lookup_agrees_with_the_table(const char* stage) {
    for (int y = -20; y <= 520; y += 9)
        for (int x = -20; x <= 520; x += 9) {
            std::vector<int> whole, looked_up;
            for (int i = 0; i < AREA_EVENT_COUNT; ++i) {
                const AreaEvent& e = AreaEvents[i];
                if ((e.type == AREA_ANIMALS || e.type == AREA_HUMAN_GROUP) &&
                    std::abs(e.x - x) + std::abs(e.y - y) < e.radius)
                    whole.push_back(i);
            }
            // The third argument is the lowest slot to consider, and a negative result ends the
            // walk. Going on from s + 1 yields rising slots, so the two lists can be compared in
            // order.
            for (int s = next_area_record_covering(x, y, 0); s >= 0; s = next_area_record_covering(x, y, s + 1))
                looked_up.push_back(s);
            ASSERT_EQ(looked_up, whole) << stage << " at " << x << "," << y;
        }
}

// Kills and groups met as the days pass, records of another type, the
// daily drop, a full table overwritten, a save and load, a damaged file:
// after each, what covers a cell is what the table holds.
TEST_F(Areas, TheLookUpOfCoveringRecordsFollowsEveryWriterOfTheTable) {
    PlayFolder folder;
    make_fixture_world("Areas");
    expect_lookup_agrees_with_the_table("empty");
    for (int day = 40; day < 100; ++day) {
        Plr.days_played = day;
        player_x = (day * 37) % 500;
        player_y = (day * 53) % 500;
        add_animal_area_event(day % 3 ? KIND_FOX : KIND_HARE);
        if (day % 4 == 0) add_group_area_record(510);
        if (day % 5 == 0) add_area_event(5, player_x, 500 - player_y, 60, day, day + 3, 7, 1);
        if (day % 7 == 0) add_area_event(AREA_ANIMALS, 500 - player_x, player_y, 10 + day % 40, day, day + 9, 605, 2);
        drop_expired_area_events();
    }
    expect_lookup_agrees_with_the_table("after the days");

    // Filled up, the earliest records give way to new ones.
    Plr.days_played = 100;
    // Neighbours are 1 cell apart with a radius of 1, so none merge and each call needs a slot of
    // its own. They lie at x 1000 and beyond, outside the checked grid, so a look-up still naming
    // an overwritten record would show.
    for (int n = 0; n < AREA_EVENT_COUNT; ++n)
        add_area_event(AREA_HUMAN_GROUP, 1000 + n % 2000, 1500 + n / 2000, 1, 100, 130, 500, 1);
    for (int n = 0; n < 20; ++n) add_area_event(AREA_ANIMALS, n * 25, 250, 30, 100, 130, KIND_FOX, 1);
    expect_lookup_agrees_with_the_table("full table");

    const std::vector<AreaEvent> saved(AreaEvents, AreaEvents + AREA_EVENT_COUNT);
    begin_save_commit();
    ASSERT_TRUE(save_area_events());
    ASSERT_TRUE(end_save_commit());

    Plr.days_played = 131;
    drop_expired_area_events();
    add_animal_area_event(KIND_FOX);
    expect_lookup_agrees_with_the_table("all expired");

    // The saved records come back with the game.
    load_markers();
    // The day is still 131, yet records ending on day 130 are back: loading restores the table as
    // saved and leaves dropping to the daily call.
    ASSERT_EQ(0, std::memcmp(AreaEvents, saved.data(), sizeof AreaEvents));
    expect_lookup_agrees_with_the_table("loaded");

    std::vector<uint8_t> damaged(size_t(AREA_EVENT_FILE_SIZE) - 4, 0xCD);
    write_fixture_file("Areas/EXTRAMARKER.DAT", damaged.data(), damaged.size());
    add_area_event(AREA_ANIMALS, 200, 200, 100, 1, 200, KIND_FOX, 1);
    load_markers();
    expect_lookup_agrees_with_the_table("damaged file");
}

TEST_F(Areas, TheTableIsSavedAndLoadedByteForByte) {
    PlayFolder folder;
    make_fixture_world("Areas");
    add_area_event(AREA_ANIMALS, 1234, 567, 100, 40, 70, KIND_FOX, 4);
    add_area_event(AREA_HUMAN_GROUP, 22, 33, 100, 41, 51, 500, 1);
    std::vector<uint8_t> before(sizeof AreaEvents);
    std::memcpy(before.data(), AreaEvents, sizeof AreaEvents);
    begin_save_commit();
    ASSERT_TRUE(save_area_events());
    ASSERT_TRUE(end_save_commit());
    std::vector<uint8_t> file;
    ASSERT_TRUE(read_whole_file("Areas/EXTRAMARKER.DAT", file));
    ASSERT_EQ(file.size(), size_t(AREA_EVENT_FILE_SIZE));
    EXPECT_EQ(file, before);
    // Little-endian integers in field order.
    const uint8_t first[12] = {1, 0, 0, 0, 0xD2, 0x04, 0, 0, 0x37, 0x02, 0, 0};
    EXPECT_EQ(0, std::memcmp(file.data(), first, sizeof first));
    // Wiped first, so that a match afterwards can only come from the file.
    std::memset(AreaEvents, 0, sizeof AreaEvents);
    load_markers();
    EXPECT_EQ(0, std::memcmp(AreaEvents, before.data(), before.size()));
}

}  // namespace
