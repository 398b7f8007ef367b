// Fishing: the hours and classes of the water, what bites, what a catch
// lays down, nets set and pulled up, the rod's hook, and the refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/files.h"
#include "base/tag_text.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/weather.h"
#include "maps/world_files.h"
#include "objects/inventory.h"
#include "objects/item_catalogue.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/spirits.h"
#include "work/cooking.h"
#include "work/fishing.h"
#include "support/key_script.h"
#include "support/screen_session.h"
#include "work_fixture.h"

namespace {

using work_fixture::PX;
using work_fixture::PY;

constexpr int WORLD_X = 100, WORLD_Y = 100;
// The value pool() writes into the terrain layer. Dry squares in these tests carry 250 instead.
constexpr uint8_t LAKE = 247;        // open still water
constexpr uint8_t WORLD_WATER = 182;  // a lake on the world map

// The kept_ members are initialised when the fixture is constructed, before SetUp changes
// anything, so they hold the values TearDown must put back. They cover globals that would
// otherwise leak from one test into the next.
struct Fishing : work_fixture::TimedWork {
    int32_t kept_override = roll_override;
    int32_t kept_ice = weather.current.ice;
    uint8_t kept_world = stored_world_terrain[map_index(WORLD_X, WORLD_Y)];
    void SetUp() override {
        TimedWork::SetUp();
        build_item_catalogue();
        load_coded_messages();
        reset_fishing();
        weather.current.ice = 40;  // open water
        Plr.zoom_origin_x = WORLD_X;
        Plr.zoom_origin_y = WORLD_Y;
        player_x = ZOOM_MIDDLE;
        player_y = ZOOM_MIDDLE;
        // Levels a seven by seven block around the player to dry land at height 0. pool() depends
        // on this, because the depth of a water square is measured against the land around it.
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                set_terrain_at(player_x + dx, player_y + dy, 250);
                height_layer[map_index(player_x + dx, player_y + dy)] = 0;
            }
        // The world square under the zoomed map has to be water as well. With land there the rod
        // is refused for want of a better spot, even beside a pool.
        stored_world_terrain[map_index(WORLD_X, WORLD_Y)] = WORLD_WATER;
        // Stands in for the player's choice of a target: the answer is the square to the east.
        // That is why pool() and set_net() work on that square by default.
        screen_hooks.choose_target_location = [](int, const char*) {
            target_x = player_x + 1;
            target_y = player_y;
            return 250;
        };
    }
    void TearDown() override {
        roll_override = kept_override;
        weather.current.ice = kept_ice;
        stored_world_terrain[map_index(WORLD_X, WORLD_Y)] = kept_world;
        reset_fishing();
        TimedWork::TearDown();
    }
    // A pool of one square east of the player, as deep as asked: it is
    // measured from its own bottom to the level of the land around.
    void pool(int depth, int dx = 1, int dy = 0) {
        set_terrain_at(player_x + dx, player_y + dy, LAKE);
        // A height of 7 counts as depth 0 against land at height 0, so the wanted depth is added
        // on top of 7: pool(4) stores 11. The first biting test asserts the zero point.
        height_layer[map_index(player_x + dx, player_y + dy)] = uint8_t(7 + depth);
    }
    // Adds up amounts instead of counting objects, so a stack of three roaches counts as three.
    // Only items on the player's own square are included.
    int fish_at_feet(const char* name) const {
        const int type = obj_template_by_name(name, 1);
        int n = 0;
        for (int i = 0; i < MAP_OBJECT_COUNT; ++i)
            if (Data[i].TYPE == MK_ITEM && Data[i].x == player_x && Data[i].y == player_y && Data[i].DATA == type)
                n += Data[i].amount;
        return n;
    }
    int net_item() {
        const int type = obj_template_by_name("NET", 1);
        ObjectRecord r;
        obj_record(type, r);
        return carry(r);
    }
    // Puts a net on the map as if it had been set some hours ago. For a net, expire_minute holds
    // the minute it went into the water, so 60 hours means 3600 minutes before now. The clock must
    // already be past that many minutes, or the unsigned value wraps round.
    int set_net(int grade, int hours) {
        ObjectRecord r;
        obj_record(obj_template_by_name("NET", 1), r);
        const int i = put_object_on_map(MK_NET, player_x + 1, player_y, obj_store_new(r), 1);
        Data[i].subkind = uint8_t(grade);
        Data[i].day_stamp = int16_t(Plr.days_played);
        Data[i].expire_minute = uint32_t(Plr.total_minutes - hours * 60);
        return i;
    }
    bool carries_a_net() const {
        for (int s = 0; s < PLR_INV_SLOTS; ++s) {
            // An empty slot may still hold an old id, so the count decides whether there is
            // anything to look up.
            if (Plr.plr_inv_count[s] <= 0) continue;
            ObjectRecord r;
            obj_record(Plr.plr_inv_id[s], r);
            // The comparison is case sensitive: templates are looked up as "NET", but the record's
            // own name reads "Net".
            if (std::strcmp(r.name, "Net") == 0) return true;
        }
        return false;
    }
};

// ------------------------------------------------------------ hours and water

TEST_F(Fishing, HoursStepRoundTheClockAndFallIntoTheirPeriods) {
    // Steps may go far beyond one day either way. 10 + 50 is 60, which leaves 12 after two full
    // days; 3 - 100 is -97, which comes to 23 once five days are added.
    const struct {
        int hour, steps, after;
    } steps[] = {{23, 1, 0}, {0, -1, 23}, {1, -3, 22}, {5, 0, 5}, {10, 50, 12}, {3, -100, 23}};
    for (const auto& s : steps) EXPECT_EQ(step_hour(s.hour, s.steps), s.after) << s.hour << " " << s.steps;

    // Period 0 runs from 6 to 11, period 1 from 12 to 18, period 2 from 19 to 21. Period 3 wraps
    // over midnight, from 22 to 5.
    const int periods[24] = {3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3};
    for (int h = 0; h < 24; ++h) EXPECT_EQ(fishing_hour_period(h), periods[h]) << "hour " << h;

    // The classes change at depths 4 and 6, so pool(0) lies in class 0, pool(4) in class 1 and
    // pool(6) in class 2.
    const int depth_classes[8] = {0, 0, 0, 0, 1, 1, 2, 2};
    for (int d = 0; d < 8; ++d) EXPECT_EQ(fishing_depth_class(d), depth_classes[d]) << "depth " << d;
}

TEST_F(Fishing, EverySpeciesIsAnItemOfTheCatalogue) {
    for (const FishSpecies& s : fish_species) {
        const int type = obj_template_by_name(s.name, 1);
        // Stops before the record is read, since a name without a template has no usable number. A
        // species missing from the catalogue could be drawn but never handed out.
        ASSERT_GT(type, 0) << s.name;
        ObjectRecord r;
        obj_record(type, r);
        EXPECT_EQ(r.item_class, ITEM_FOOD) << s.name;
    }
}

// ------------------------------------------------------------ what bites

TEST_F(Fishing, AMorningPoolWithASmallFishOnTheHookBringsOnlyPike) {
    pool(0);
    ASSERT_EQ(water_depth_at(player_x + 1, player_y), 0);
    seed_random(11);
    int pike = 0, other = 0;
    // Each call fills the shared catch_list afresh, so entries are tallied before the next call.
    // With 20000 draws the standard error is about 0.0035, which the tolerance of 0.01 covers, and
    // the fixed seed makes the result repeatable.
    for (int i = 0; i < 20000; ++i) {
        choose_fish_catch(player_x + 1, player_y, 8, 0, FISH_BY_ROD, 3);
        for (int e = 0; e < catch_list_count; ++e) {
            if (std::strcmp(catch_list[e].name, "PIKE") == 0) ++pike;
            else ++other;
        }
    }
    EXPECT_EQ(other, 0);
    EXPECT_NEAR(pike / 20000.0, 0.57, 0.01);
}

TEST_F(Fishing, WithoutBaitOnlyFishThatTakeSmallBaitBiteAndThenOneTimeInTen) {
    pool(0);
    seed_random(5);
    int pike = 0, roach = 0;
    for (int i = 0; i < 20000; ++i) {
        choose_fish_catch(player_x + 1, player_y, 8, 0, FISH_BY_ROD, 0);
        for (int e = 0; e < catch_list_count; ++e) {
            pike += std::strcmp(catch_list[e].name, "PIKE") == 0;
            roach += std::strcmp(catch_list[e].name, "ROACH") == 0;
        }
    }
    // The expected 0.057 takes draws 0 to 56 as hits, 57 in 100, and then a tenth of that. The
    // last argument of choose_fish_catch is the bait: 0 here, against 3 for the small fish in the
    // test before.
    EXPECT_EQ(pike, 0);
    // Roach: 7 x (1 + 2 + 2 + 2 + 1) = 56 against a draw below 100, and a
    // tenth of the time at all.
    EXPECT_NEAR(roach / 20000.0, 0.057, 0.01);
}

// ------------------------------------------------------------ the catch

TEST_F(Fishing, APikeComesAloneButRoachesComeInShoals) {
    const struct {
        const char* species;
        int shoal;
        int laid;
        const char* said;
    } rows[] = {{"PIKE", 0, 1, "You catch a pike!"}, {"ROACH", 2, 3, "You catch 3 roaches!"}};
    for (const auto& r : rows) {
        // Clears the fish laid down by the row before, which would otherwise be counted at the
        // player's feet again.
        reset_map_object_table();
        // Fills the catch list by hand, so hand_out_catch is tested without the draw of species.
        // Both rows ask for three fish: a shoal of 0 holds the pike to one, while a shoal of 2
        // lets all three roaches through.
        copy_text(catch_list[0].name, sizeof catch_list[0].name, r.species);
        catch_list[0].shoal = r.shoal;
        catch_list_count = 1;
        EXPECT_EQ(hand_out_catch(3), r.laid) << r.species;
        EXPECT_EQ(fish_at_feet(r.species), r.laid) << r.species;
        EXPECT_TRUE(said(r.said)) << r.species << "\n" << log();
    }
}

// The course's fishing tasks count wherever they stand in the course: a
// salmon or a trout drawn (task 27, the seventeenth of the second course)
// and any catch (task 26, the twentieth of the first).
TEST_F(Fishing, TheCoursesCatchTasksCountWhereverTheTaskStands) {
    // Each event that counts appears at two different values of course_task, so a match made on
    // the position in the course instead of the event would fail one of them. The pike row shows
    // that event 27 also looks at the species.
    const struct {
        int event, task_index;
        const char* species;
        bool counted;
    } rows[] = {{27, 16, "SALMON", true}, {27, 27, "TROUT", true}, {27, 16, "PIKE", false},
                {26, 19, "PIKE", true},   {26, 26, "ROACH", true}};
    for (const auto& r : rows) {
        reset_map_object_table();
        Plr.course_task = r.task_index;
        Plr.course_event = r.event;
        Plr.course_target = 0;
        Plr.course_done = 0;
        copy_text(catch_list[0].name, sizeof catch_list[0].name, r.species);
        catch_list[0].shoal = 1;
        catch_list_count = 1;
        // The salmon and trout task is checked through hand_out_catch with a chosen species. The
        // task for any catch goes through fishing_catch_result, which draws its own.
        if (r.event == 27) {
            EXPECT_EQ(hand_out_catch(1), 1);
        } else {
            // A deep lake beside the player: a net's catch of two, on the
            // first draw of species that brings any.
            pool(6);
            int laid = 0;
            // A draw may bring nothing, so seeds are tried until one lays fish down, and the loop
            // stops there. Exactly one catch succeeds, which is why course_done must be 1 however
            // many attempts came before.
            for (int seed = 1; seed <= 50 && laid == 0; ++seed) {
                seed_random(seed);
                laid = fishing_catch_result(player_x + 1, player_y, 2, FISH_BY_NET, 12, 0, 0);
            }
            EXPECT_GT(laid, 0) << log();
        }
        EXPECT_EQ(Plr.course_done, r.counted ? 1 : 0) << r.species << ", task " << r.event << " at " << r.task_index;
    }
    // Plr is shared by all tests, so the course is cleared here to keep later catches from
    // counting towards it.
    Plr.course_task = -1;
    Plr.course_event = 0;
}

TEST_F(Fishing, ASpeciesWithoutAnItemIsNoCatchAtAll) {
    copy_text(catch_list[0].name, sizeof catch_list[0].name, "SEA SERPENT");
    catch_list[0].shoal = 1;
    catch_list_count = 1;
    EXPECT_EQ(hand_out_catch(2), 0);
    EXPECT_TRUE(said("Nothing bites this time."));
    EXPECT_FALSE(said("You catch"));
}

// ------------------------------------------------------------ nets

TEST_F(Fishing, ANetHoldsFishByItsGradeAndItsHoursInTheWater) {
    seed_random(3);
    const struct {
        int grade, hours, low, high;
    } rows[] = {
        {0, 30, 0, 0},   {0, 200, 0, 0},  {1, 5, 0, 0},   {1, 20, 0, 1},  {1, 30, 0, 2},
        {2, 4, 0, 4},    {2, 40, 1, 11},  {2, 60, 2, 12}, {2, 73, 2, 12}, {3, 6, 0, 6},
        {3, 48, 1, 29},  {3, 60, 4, 24},
    };
    for (const auto& r : rows)
        for (int i = 0; i < 200; ++i) {
            const int n = net_fish_count(r.grade, r.hours, 0);
            ASSERT_GE(n, r.low) << r.grade << " " << r.hours;
            // The net never holds more than 24 fish. The row for grade 3 at 48 hours allows 29 by
            // its own range, so there the cap is the bound that applies.
            ASSERT_LE(n, std::min(r.high, 24)) << r.grade << " " << r.hours;
        }
    // The same grade 0 net that stays empty in the table above must hold at least one fish when
    // the last argument is 33.
    for (int i = 0; i < 200; ++i) ASSERT_GE(net_fish_count(0, 30, 33), 1) << "a net of the spirits";
}

TEST_F(Fishing, APulledNetComesBackWithWhatIsStillGood) {
    const struct {
        const char* what;
        int grade, hours;
        const char* said;
        bool fish;
    } rows[] = {
        {"grade 0", 0, 30, "The net is empty.", false},
        {"100 hours", 3, 100, "All the fish in the net appear to be dead", false},
        {"60 hours", 3, 60, "some are good and edible", true},
    };
    seed_random(8);
    for (const auto& r : rows) {
        reset_map_object_table();
        // The net from the row before came back into the pack. Unless the pack is emptied,
        // carries_a_net() would succeed without this row's net being returned.
        for (int s = 0; s < PLR_INV_SLOTS; ++s) Plr.plr_inv_id[s] = Plr.plr_inv_count[s] = 0;
        pool(4);
        set_net(r.grade, r.hours);
        retrieve_fishing_net(0, 0);  // no square: the net beside the player
        EXPECT_LT(find_map_object(MK_NET, player_x + 1, player_y), 0) << r.what;
        EXPECT_TRUE(carries_a_net()) << r.what;
        EXPECT_TRUE(said(r.said)) << r.what;
        // The draw decides which species are in the net, so the fish of every species are summed
        // and only their presence is compared.
        int fish = 0;
        for (const FishSpecies& s : fish_species) fish += fish_at_feet(s.name);
        EXPECT_EQ(fish > 0, r.fish) << r.what;
    }
    EXPECT_TRUE(said("You should probably check your nets more often."));
}

TEST_F(Fishing, ANetIsSetOnlyIntoWaterDeepEnoughAndFreeOfNets) {
    const int slot = net_item();
    // Without this second pool the dry land row would have no water in reach, and go_fishing could
    // refuse for that reason instead of for the chosen square.
    pool(2, -1, 0);  // open water beside the player
    struct Case {
        const char* what;
        int depth;  // -1 dry land
        bool net_there;
        const char* said;
    } cases[] = {
        {"dry land", -1, false, "There's no water there to set a net in."},
        {"shallow", 3, false, "The water is not deep enough."},
        {"a net there", 5, true, "There's already a net."},
    };
    for (const Case& c : cases) {
        reset_map_object_table();
        if (c.depth < 0) set_terrain_at(player_x + 1, player_y, 250);
        else pool(c.depth);
        if (c.net_there) set_net(2, 1);
        // Taken before the call to show that a refusal costs no time. The net must also still be
        // in the pack afterwards.
        const int minutes = Plr.total_minutes;
        go_fishing(slot, 1);
        EXPECT_EQ(Plr.total_minutes, minutes) << c.what;
        EXPECT_TRUE(carries_a_net()) << c.what;
        EXPECT_TRUE(said(c.said)) << c.what << "\n" << log();
    }

    reset_map_object_table();
    // Depth 4 is accepted where 3 was refused above, so the two cases fix the limit from both
    // sides.
    pool(4);
    // Fixes the roll so that the grade of the new net is known; TearDown restores the old
    // override.
    roll_override = 4;  // grade 3
    go_fishing(slot, 1);
    const int i = find_map_object(MK_NET, player_x + 1, player_y);
    ASSERT_GE(i, 0);
    EXPECT_EQ(Data[i].subkind, 3);
    EXPECT_EQ(Data[i].amount, 1);
    // The stamp is the moment of setting, from which the hours in the water are later reckoned.
    EXPECT_EQ(int(Data[i].expire_minute), Plr.total_minutes);
    EXPECT_FALSE(carries_a_net());
    EXPECT_TRUE(said("You set your net into the water."));
}

// ------------------------------------------------------------ the rod

// ------------------------------------------------------------ the spring's first fish

// The fisherman's springtime rite: the first fish of the spring, cooked on
// the shore within a day of the catch, give the water its first taste.
TEST_F(Fishing, TheSpringsFirstFishCookedOnTheShoreWithinADayPleaseTheWater) {
    pool(4);
    Plr.days_played = 200;
    Plr.month = 5;
    Plr.plr_knowledge[111] = 1;
    EXPECT_EQ(cooking_rite_check(), 0) << "nothing caught yet";
    seed_random(7);
    // One cast may fail, so up to 200 are made and the first that lays a fish down ends the
    // search. The day does not move meanwhile, so the catch falls on the day the test has set.
    auto catch_a_fish = [this] {
        for (int tries = 0; tries < 200; ++tries)
            if (fishing_catch_result(player_x + 1, player_y, 1, FISH_BY_ROD, 8, 0, 3) > 0) return true;
        return false;
    };
    ASSERT_TRUE(catch_a_fish());
    EXPECT_EQ(Plr.cook_rite_day, 200);
    // Another fish the next day is no first fish of the spring.
    Plr.days_played = 201;
    ASSERT_TRUE(catch_a_fish());
    EXPECT_EQ(Plr.cook_rite_day, 200);
    // Read after both catches, so the difference of 35 comes from the rite alone.
    const int before = spirit_mood(player_x, player_y, 701);
    EXPECT_EQ(cooking_rite_check(), 1);
    EXPECT_EQ(spirit_mood(player_x, player_y, 701) - before, 35);
    EXPECT_EQ(cooking_rite_check(), 0) << "once a spring";

    // The next spring's first fish: two days later is too late, one in time.
    Plr.days_played = 330;
    ASSERT_TRUE(catch_a_fish());
    EXPECT_EQ(Plr.cook_rite_day, 330);
    // Two days after the catch the rite fails without being used up: when the day is set back to
    // 331, one day after the catch, it still succeeds.
    Plr.days_played = 332;
    EXPECT_EQ(cooking_rite_check(), 0);
    Plr.days_played = 331;
    EXPECT_EQ(cooking_rite_check(), 1);
    // Without the rite known nothing happens.
    Plr.days_played = 500;
    // The fish is caught on this same day while the rite is still known, so the missing knowledge
    // is the only thing left to stop it.
    ASSERT_TRUE(catch_a_fish());
    Plr.plr_knowledge[111] = 0;
    EXPECT_EQ(cooking_rite_check(), 0);
}

TEST_F(Fishing, TheHookSnapsWhenTheRodIsWornThrough) {
    ObjectRecord rod;
    obj_record(obj_template_by_name("FISHING ROD", 1), rod);
    // The rod keeps the template number of its hook in effect_raw, with 0 for no hook, and its
    // wear in coverage[1].
    rod.effect_raw = uint32_t(obj_template_by_name("BONE FISHHOOK", 1));
    rod.coverage[1] = 98;
    const int slot = carry(rod);
    // 98 + 5 would be 103, but wear stops at 100 and the hook holds for now. Only wear on a rod
    // already at 100 snaps it, which clears the hook and sets the wear back to 0.
    wear_fishing_rod(slot, 5);
    ObjectRecord now;
    obj_record(Plr.plr_inv_id[slot], now);
    EXPECT_EQ(now.coverage[1], 100);
    EXPECT_NE(now.effect_raw, 0u) << "worn through, but not yet snapped";
    wear_fishing_rod(slot, 100);
    obj_record(Plr.plr_inv_id[slot], now);
    EXPECT_EQ(now.effect_raw, 0u);
    EXPECT_EQ(now.coverage[1], 0);
    EXPECT_TRUE(said("the hook has snapped off"));
}

// A small fish whole is put on the hook whole, spoiled or fresh (its kind
// as bait is the whole fish's); a piece of a fish already cut is a piece.
TEST_F(Fishing, ASmallWholeFishGoesOnTheHookWholeSpoiledOrNot) {
    ScreenSession screen;
    pool(4);
    ObjectRecord rod;
    obj_record(obj_template_by_name("FISHING ROD", 1), rod);
    rod.effect_raw = uint32_t(obj_template_by_name("IRON FISHHOOK", 1));
    ObjectRecord roach;
    obj_record(obj_template_by_name("ROACH", 1), roach);
    // The rows expect a roach small enough to be used whole, so a change of its weight in the
    // catalogue shows up here first.
    ASSERT_LT(roach.weight, 1.5f);
    const struct {
        const char* what;
        int spoilage;
        float share;  // of the full weight left
        const char* said;
    } rows[] = {
        {"fresh", 10, 1.0f, "You use the whole roach as a bait"},
        {"spoiled", 255, 1.0f, "You use the whole spoiled roach as a bait"},
        {"a piece already cut off", 10, 0.5f, "You use pieces of"},
    };
    for (const auto& r : rows) {
        for (int s = 0; s < PLR_INV_SLOTS; ++s) Plr.plr_inv_id[s] = Plr.plr_inv_count[s] = 0;
        const int rod_slot = carry(rod);
        ObjectRecord bait = roach;
        bait.spoilage_days = uint8_t(r.spoilage);
        // A fish counts as whole when its weight equals its full weight. At half of it the same
        // roach is a piece already cut, even though it is fresh.
        bait.weight = roach.full_weight * r.share;
        carry(bait);
        {
            // The scripted key answers the bait prompt. The inner block ends the script before the
            // log is examined.
            KeyScriptSeam keys(folder, "[a]\n");
            go_fishing(rod_slot, 0);
        }
        EXPECT_TRUE(said(r.said)) << r.what << "\n" << log();
        // Wipes the log between rows, so each expected message must come from its own row.
        remove_file(folder.file("T/msglog.txt"));
        reset_last_message();
    }
}

TEST_F(Fishing, RefusalsTakeNoTimeAndChangeNothing) {
    ObjectRecord rod;
    obj_record(obj_template_by_name("FISHING ROD", 1), rod);
    rod.effect_raw = 0;
    const int bare_rod = carry(rod);
    rod.effect_raw = uint32_t(obj_template_by_name("IRON FISHHOOK", 1));
    const int rod_slot = carry(rod);
    const int cup = carry(work_fixture::item(3, 70, "Wooden cup"));
    // Each row departs from a working setup in one respect: the hook, the water, the map, the land
    // below or the tool. The message therefore shows which check refused.
    struct Case {
        const char* what;
        int slot;
        bool water, world_map, spot;
        const char* said;
    } cases[] = {
        {"no hook", bare_rod, true, false, true, "there's no hook attached"},
        {"no open water", rod_slot, false, false, true, "There's no open water around here!"},
        {"world map", rod_slot, true, true, true, "not allowed on the wilderness map"},
        {"no fishing water in the land", rod_slot, true, false, false, "You should find a better spot!"},
        {"not a tool to fish with", cup, true, false, true, "You can't fish with that!"},
    };
    for (const Case& c : cases) {
        if (c.water) pool(4);
        else set_terrain_at(player_x + 1, player_y, 250);
        // The map name tells go_fishing whether the player stands on the wilderness map. It is put
        // back after the loop because Plr outlives the test.
        copy_text(Plr.map_name, c.world_map ? "BIGMAP" : "ZOOMMAP");
        stored_world_terrain[map_index(WORLD_X, WORLD_Y)] = c.spot ? WORLD_WATER : 250;
        const int minutes = Plr.total_minutes;
        go_fishing(c.slot, 0);
        EXPECT_EQ(Plr.total_minutes, minutes) << c.what;
        EXPECT_TRUE(said(c.said)) << c.what << "\n" << log();
    }
    copy_text(Plr.map_name, "ZOOMMAP");
}

}  // namespace
