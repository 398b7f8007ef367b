// Perishables ageing by days with the weather of those days, the ground a
// shovel meets, and the maintenance that frees the instances nothing refers
// to while keeping every one that something holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/platform.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/local_store.h"
#include "maps/map_change.h"
#include "maps/map_services.h"
#include "maps/weather.h"
#include "maps/world_files.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_ageing.h"
#include "objects/object_store.h"
#include "objects/shovel.h"
#include "society/villages.h"
#include "support/fixture_world.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "ui/message_line.h"

namespace {

// Ages item records by calling obj_decay_record and comparing the copy it hands back, then runs
// obj_maintenance over a store whose references are planted one holder at a time. The ageing tests
// share the global weather plan and the player's date, which PlannedWeather saves and puts back
// around each test. Decay and ground frost depend on both, so the weather test sets them before it
// calls. The maintenance tests build the tables, files and character folder first, then check the
// surviving records and the message log.
ObjectRecord perishable(uint8_t item_class, uint8_t days, uint8_t quality = 0x84) {
    ObjectRecord r;
    obj_clear_record(r);
    r.item_class = item_class;
    r.kind = item_class == ITEM_FOOD ? 490 : 410;
    copy_text(r.name, item_class == ITEM_FOOD ? "Pike" : "Elk-skin");
    r.spoilage_days = days;
    r.quality = quality;
    r.price = 40.0f;
    r.unit_price = 0.8f;
    r.blunt = 7;
    r.edge = 6;
    r.point = 5;
    r.protection4 = 4;
    r.length = 3;
    r.full_length = 2;
    r.weight = r.full_weight = 2.0f;
    return r;
}

// The weather's plan of the days, set by the test and put back after it:
// every day mild unless a case says otherwise.
class PlannedWeather {
public:
    // The initializers of day_ and month_ have already saved the player's date when this body
    // runs. The temperature of 10 then covers both planned years of 360 days.
    PlannedWeather() {
        std::memcpy(saved_, weather.weather_plan, sizeof saved_);
        set_days(1, 720, 10);
    }
    // Restoring here, not at the end of a test, puts the shared plan and date back even when an
    // ASSERT leaves the test early.
    ~PlannedWeather() {
        std::memcpy(weather.weather_plan, saved_, sizeof saved_);
        Plr.day = day_;
        Plr.month = month_;
    }
    // Days of the year from..to (counted from 1) get the temperature.
    static void set_days(int from, int to, int temp, int rain = 0) {
        // Days count from 1 and the plan from 0, so day 150 is entry 149. Both ends are included,
        // and callers stay within 1 to 720.
        for (int d = from; d <= to; ++d) {
            weather.weather_plan[d - 1].temp = temp;
            weather.weather_plan[d - 1].rain_potential = uint8_t(rain);
        }
    }
    PlannedWeather(const PlannedWeather&) = delete;
    PlannedWeather& operator=(const PlannedWeather&) = delete;

private:
    WeatherRecord saved_[WEATHER_PLAN_DAYS];
    uint8_t day_ = Plr.day, month_ = Plr.month;
};

class Ageing : public ::testing::Test {
protected:
    void SetUp() override {
        reset_object_store();
        // Ageing in a cellar is a matter of chance, so a fixed seed keeps the count in the cellar
        // test the same on each run.
        seed_random(5);
    }
    void TearDown() override { reset_object_store(); }
    PlannedWeather plan_;
};

TEST_F(Ageing, FoodLosesItsDaysTurnsBlandAndSpoils) {
    const int pike = obj_store_new(perishable(ITEM_FOOD, 3));
    ObjectRecord out;
    // Three days less two leaves one, which still counts as aged. That last day also lowers the
    // grade: 0x84 is grade 4 with the 0x80 bit set, and 0x82 keeps the bit with grade 2.
    ASSERT_EQ(obj_decay_record(pike, DECAY_AGE, 0, out, 2), DECAY_AGED);
    EXPECT_EQ(out.spoilage_days, 1);
    EXPECT_EQ(out.quality, 0x82) << "one day left: grade 2";
    EXPECT_EQ(Objects[pike - FIRST_INSTANCE_ID].spoilage_days, 3) << "only the copy ages";

    ASSERT_EQ(obj_decay_record(pike, DECAY_AGE, 0, out, 3), DECAY_SPOILED);
    EXPECT_EQ(out.spoilage_days, 255);
    EXPECT_EQ(out.price, 0.0f);
    EXPECT_EQ(out.unit_price, 0.0f);
    EXPECT_EQ(out.quality, 0x81);
    EXPECT_EQ(out.effect_raw & 0x2, 0x2u);
    EXPECT_EQ(out.blunt, 7) << "food keeps its nutrition bytes";

    // Grades 1 and 2 stay as they are with one day left.
    ASSERT_EQ(obj_decay_record(obj_store_new(perishable(ITEM_FOOD, 4, 0x81)), DECAY_AGE, 0, out, 3), DECAY_AGED);
    EXPECT_EQ(out.quality, 0x81);
    // Spoiling at once, whatever the days.
    ASSERT_EQ(obj_decay_record(obj_store_new(perishable(ITEM_FOOD, 90)), DECAY_SPOIL, 0, out, 0), DECAY_SPOILED);
    EXPECT_EQ(out.spoilage_days, 255);
}

TEST_F(Ageing, ASpoiledSkinLosesItsProtection) {
    ObjectRecord out;
    // Two days less five falls below zero; the skin has to count as spoiled, not wrap round in the
    // unsigned byte to 253 days.
    ASSERT_EQ(obj_decay_record(obj_store_new(perishable(ITEM_SKIN, 2)), DECAY_AGE, 0, out, 5), DECAY_SPOILED);
    // perishable() gives these six fields the values 7 down to 2, so a field that spoiling missed
    // would not read 1.
    for (uint8_t v : {out.blunt, out.edge, out.point, out.protection4, out.length, out.full_length}) EXPECT_EQ(v, 1);
    EXPECT_EQ(out.effect_raw, 0u);
}

TEST_F(Ageing, WhatNeverAgesLeavesTheOutRecordAlone) {
    ObjectRecord tanned = perishable(ITEM_SKIN, 2);
    tanned.coverage[0] = 1;
    ObjectRecord salt = perishable(ITEM_FOOD, 3);
    salt.kind = 411;
    ObjectRecord rotten = perishable(ITEM_FOOD, 255);
    ObjectRecord tool = perishable(ITEM_TOOL, 3);
    ObjectRecord cellar = perishable(ITEM_FOOD, 3);
    cellar.subclass = 28;
    const struct {
        const char* what;
        ObjectRecord record;
        int place, days;
    } cases[] = {{"a tanned skin", tanned, 0, 9},  {"kind 411", salt, 0, 9},       {"spoiled already", rotten, 0, 9},
                 {"a tool", tool, 0, 9},          {"no days", perishable(ITEM_FOOD, 3), 0, 0},
                 {"days below 0", perishable(ITEM_FOOD, 3), 0, -4}, {"kept in a cellar", cellar, 81, 9}};
    for (const auto& c : cases) {
        ObjectRecord out;
        // A fill of 0x5A gives each byte a known value, so the memcmp below catches even a field
        // that was merely cleared.
        std::memset(&out, 0x5A, sizeof out);
        const ObjectRecord before = out;
        EXPECT_EQ(obj_decay_record(obj_store_new(c.record), DECAY_AGE, c.place, out, c.days), DECAY_UNCHANGED)
            << c.what;
        EXPECT_EQ(std::memcmp(&out, &before, sizeof out), 0) << c.what;
    }
    ObjectRecord out;
    EXPECT_EQ(obj_decay_record(0, DECAY_SPOIL, 0, out, 0), DECAY_UNCHANGED);
    // Other food in a cellar ages on about one call in three.
    const int pike = obj_store_new(perishable(ITEM_FOOD, 200));
    // The stored pike stays at 200 days because ageing changes out alone, so the 300 calls are
    // alike. One in three gives about 100, and the margin accepts 70 to 130.
    int aged = 0;
    for (int i = 0; i < 300; ++i) aged += obj_decay_record(pike, DECAY_AGE, DECAY_PLACE_CELLAR, out, 1) == DECAY_AGED;
    EXPECT_NEAR(aged, 100, 30);
}

// Months have 30 days, so 30/5 is day 150. Of the 14 days up to it, ten at -3 and four at 10
// average about 0.7, and the food keeps; of 21 days, eleven at 10 raise the average to about 3.8,
// and it ages. The ground is the same in both cases, as ground_frost_today takes no number of
// days.
TEST_F(Ageing, TheWeatherOfThePassedDaysPausesAgeingAndHardensTheGround) {
    // Each plan: the days given over a mild year, then today's date.
    struct Span {
        int from, to, temp;
    };
    const struct {
        const char* what;
        std::vector<Span> spans;
        int day, month, days;  // today, and the days aged
        bool ages;
        int ground;
    } cases[] = {
        {"a mild month", {{121, 150, 8}}, 30, 5, 1, true, GROUND_SOFT},
        {"a cold week after a mild month", {{141, 150, -3}}, 30, 5, 1, false, GROUND_FROSTY},
        {"the cold week, aged a fortnight", {{141, 150, -3}}, 30, 5, 14, false, GROUND_FROSTY},
        {"the cold week, aged three weeks", {{141, 150, -3}}, 30, 5, 21, true, GROUND_FROSTY},
        {"a hard frost of a month", {{121, 150, -12}}, 30, 5, 21, false, GROUND_FROZEN},
        {"a thaw at the week's end", {{121, 146, -12}, {147, 150, 15}}, 30, 5, 1, true, GROUND_FROZEN},
        {"a frosty fortnight", {{136, 150, 2}}, 30, 5, 1, true, GROUND_FROSTY},
        // Early January: the window holds only this year's days; the warm
        // end of the plan's year is never taken for last December.
        {"early January, cold", {{1, 3, -6}, {340, 360, 20}}, 3, 1, 1, false, GROUND_FROZEN},
        {"early January, mild", {{1, 3, 5}, {340, 360, -20}}, 3, 1, 1, true, GROUND_SOFT},
        {"the first of January", {{1, 1, -1}}, 1, 1, 1, false, GROUND_FROZEN},
    };
    for (const auto& c : cases) {
        // The cases share one plan, so without this the frost of one would carry over into the
        // next.
        PlannedWeather::set_days(1, 720, 10);
        for (const Span& s : c.spans) PlannedWeather::set_days(s.from, s.to, s.temp);
        Plr.day = uint8_t(c.day);
        Plr.month = uint8_t(c.month);
        ObjectRecord out;
        // With 100 days and at most 21 aged, the food cannot spoil, so a result other than
        // DECAY_AGED means the weather held ageing back.
        const int result = obj_decay_record(obj_store_new(perishable(ITEM_FOOD, 100)), DECAY_AGE, 0, out, c.days);
        EXPECT_EQ(result == DECAY_AGED, c.ages) << c.what;
        EXPECT_EQ(ground_frost_today(), c.ground) << c.what;
        const int minutes = dig_work_minutes(40, 310, ground_frost_today());
        EXPECT_EQ(minutes, c.ground == GROUND_FROSTY ? 36 : 24) << c.what << ": x1.5 only on frosty ground";
    }
}

// Temperature is a mean and precipitation a sum: days 10 to 13 give (3 + 3 + 3 - 6) / 4 = 0.75 and
// 4 + 4 + 4 + 9 = 21. Days outside the plan do not count in the divisor, so -20 to 10 divides by
// ten. A span that runs backwards, 13 to 10, gives the values of day 10.
TEST_F(Ageing, TheWeatherHistoryAveragesThePlannedDaysWithinTheTwoYears) {
    PlannedWeather::set_days(1, 360, 0);
    PlannedWeather::set_days(10, 12, 3, 4);
    PlannedWeather::set_days(13, 13, -6, 9);
    PlannedWeather::set_days(719, 720, 30, 1);
    const struct {
        int from, to;
        double temperature;
        int precipitation;
    } cases[] = {
        {10, 13, 0.75, 21},     {13, 13, -6.0, 9},  {-20, 10, 3.0 / 10, 4},
        {719, 900, 30.0, 2},    {13, 10, 3.0, 4},   {1, 1, 0.0, 0},
    };
    for (const auto& c : cases) {
        const WeatherAverage a = weather_history_average(c.from, c.to);
        EXPECT_DOUBLE_EQ(a.temperature, c.temperature) << c.from << ".." << c.to;
        EXPECT_EQ(a.precipitation, c.precipitation) << c.from << ".." << c.to;
    }
}

// ------------------------------------------------------------ maintenance

MapObject item_at(int x, int y, int32_t data) {
    MapObject o{};
    o.TYPE = MK_ITEM;
    o.x = uint16_t(x);
    o.y = uint16_t(y);
    o.DATA = data;
    o.amount = 1;
    return o;
}

// Installed as message_log_stamp, this sends the messages to the log in the ARI folder, which the
// test reads back.
void stamp_ari(MessageLogStamp& out) {
    out = MessageLogStamp{};
    copy_text(out.folder, sizeof out.folder, "ARI");
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Starts each test with an empty store and empty tables, so an instance has no holder except those
// the test gives it. SetUp zeroes the player record, hence the whole copy in saved_. The three
// message globals are handed to kept_, as TearDown does not set them itself.
class Maintenance : public ::testing::Test {
protected:
    KeptGlobals kept_{messages_suppressed, skip_message_pauses, message_log_stamp};
    void SetUp() override {
        saved_ = Plr;
        reset_object_store();
        reset_map_object_table();
        reset_creature_tables();
        reset_villages();
        std::memset(&Plr, 0, sizeof Plr);
        std::memset(world_data_copy, 0, sizeof(MapObject) * MAP_OBJECT_COUNT);
        party_stack_count = 0;
        install_folder[0] = 0;
        copy_text(character_name, "ARI");
        make_folder("ARI");
        zoom_index_invalidate();
        messages_suppressed = false;
        skip_message_pauses = true;
        message_log_stamp = stamp_ari;
    }
    void TearDown() override {
        character_name[0] = 0;
        reset_object_store();
        reset_map_object_table();
        reset_creature_tables();
        reset_villages();
        zoom_index_invalidate();
        party_stack_count = 0;
        Plr = saved_;
    }
    // The record has no owner, magic or flag set, so by itself it gives maintenance no reason to
    // keep it. The id returned is what the holders refer to.
    int thing(const char* name, uint8_t item_class = ITEM_TOOL) {
        ObjectRecord r;
        obj_clear_record(r);
        r.item_class = item_class;
        r.kind = 300;
        copy_text(r.name, name);
        return obj_store_new(r);
    }
    PlayFolder folder{true};
    PlayerRecord saved_;
};

// Eighteen instances are stored and 15 must survive. Each name says what keeps the instance, so a
// failure tells which holder was passed over. High slots such as inv_id[19] and Data[9999] catch a
// scan that stops short.
TEST_F(Maintenance, KeepsWhatAnythingHoldsAndFreesTheRest) {
    // What only one holder keeps, each its own instance.
    const int stored_map = thing("on a stored map");
    const int crs = thing("carried by a creature in the file");
    const int table = thing("worn by a creature on the map");
    const int second_hand = thing("in a creature's second hand");
    const int contents = thing("in a freed box");
    const int part = thing("hook of a freed rod");
    const int debt = thing("owed to a village");
    const int pool = thing("in a village's pool");
    const int carried = thing("carried by the player");
    const int on_map = thing("on the current map");
    const int world = thing("on the world map");
    const int travelling = thing("on the party stack");
    const int owned = thing("owned");
    const int magic = thing("special");
    const int taken = thing("taken unseen");
    const int orphan = thing("nothing holds it");
    const int box = thing("box", ITEM_CONTAINER);
    const int rod = thing("rod", ITEM_TOOL);
    // Nothing holds the box or the rod, so both are freed, yet what they refer to survives this
    // run: a link counts even when the record that carries it is about to go.
    Objects[box - FIRST_INSTANCE_ID].contents = contents;
    Objects[rod - FIRST_INSTANCE_ID].effect_raw = uint32_t(part);
    // An owner, MAGIC and bit 0x2 of ownflag each keep an instance without any holder.
    Objects[owned - FIRST_INSTANCE_ID].ownerID = 3;
    Objects[magic - FIRST_INSTANCE_ID].MAGIC = 10;
    Objects[taken - FIRST_INSTANCE_ID].ownflag = 0x2;
    obj_store_changed();

    // The store of local maps: its dummy and one map.
    static ZoomMap maps[2];
    std::memset(maps, 0, sizeof maps);
    maps[0].world_x = maps[0].world_y = -1;
    maps[1].objects[1999] = item_at(5, 5, stored_map);
    write_fixture_file(folder.file("ARI/ZOOMMAPS.DAT"), maps, sizeof maps);
    // The creature file: a used record carries one thing; a free one holds an
    // id that counts for nothing.
    std::vector<CreatureRecord> file(10);
    file[4].cre_class = 2;
    file[4].inv_id[19] = crs;
    file[6].inv_id[0] = orphan;
    write_fixture_file(folder.file("ARI/ARI.CRS"), file.data(), file.size() * sizeof(CreatureRecord));
    Cre[7].cre_class = 2;
    Cre[7].worn[6] = table;
    Cre[8].cre_class = 2;
    Cre[8].shield = second_hand;

    VillageRecord village{};
    village.item_debts[0].in_use = 1;
    village.item_debts[0].object_id = debt;
    village.pool_ids[3] = pool;
    village.pool_counts[3] = 2;
    ASSERT_TRUE(save_village(5, village));

    Plr.plr_inv_id[99] = carried;
    Data[9999] = item_at(230, 230, on_map);
    world_data_copy[17] = item_at(40, 40, world);
    party_stack[0] = PartyEntry{MK_ITEM, 1, travelling};
    party_stack_count = 1;
    obj_table_nearly_full = 1;

    obj_maintenance();

    for (int id : {stored_map, crs, table, second_hand, contents, part, debt, pool, carried, on_map, world, travelling,
                   owned, magic, taken})
        EXPECT_NE(Objects[id - FIRST_INSTANCE_ID].item_class, 0) << Objects[id - FIRST_INSTANCE_ID].name;
    for (int id : {orphan, box, rod}) EXPECT_EQ(Objects[id - FIRST_INSTANCE_ID].item_class, 0) << id;
    EXPECT_STREQ(Objects[orphan - FIRST_INSTANCE_ID].skill, NO_SKILL) << "freed as a cleared record";
    EXPECT_EQ(obj_table_nearly_full, 0);
    EXPECT_EQ(obj_new_since_maintenance, 0);
    // Eighteen stored less the orphan, the box and the rod. The count has to come before the next
    // check, which stores one more.
    EXPECT_EQ(count_object_instances(), 15);
    // The store takes a freed slot again.
    EXPECT_EQ(obj_store_new(Objects[carried - FIRST_INSTANCE_ID]), orphan);

    const std::string log = lower(folder.read("ARI/msglog.txt"));
    const char* in_order[] = {"needs to perform object maintenance now", "maintenancing - please wait",
                              "reading npc objs - please wait", "15 objects kept.",
                              "maintenance done - continue playing now.", "the world is nearly full of things"};
    // Each search starts where the last message was found, so a message that is present but out of
    // order fails.
    size_t at = 0;
    for (const char* m : in_order) {
        const size_t found = log.find(m, at);
        ASSERT_NE(found, std::string::npos) << m << " after " << at << " in\n" << log;
        at = found;
    }
    // The warning that little could be freed comes once a game.
    obj_maintenance();
    const std::string again = lower(folder.read("ARI/msglog.txt"));
    EXPECT_EQ(again.find("the world is nearly full", at + 1), std::string::npos);
    EXPECT_EQ(obj_maintenance_runs, 2);
}

// Neither ZOOMMAPS.DAT nor ARI.CRS is written here. Their absence must not stop the run: the
// carried item is still kept and the unheld one still freed.
TEST_F(Maintenance, MissingFilesLeaveTheRestOfTheMarking) {
    const int carried = thing("carried");
    const int orphan = thing("alone");
    Plr.plr_inv_id[0] = carried;
    obj_maintenance();
    EXPECT_NE(Objects[carried - FIRST_INSTANCE_ID].item_class, 0);
    EXPECT_EQ(Objects[orphan - FIRST_INSTANCE_ID].item_class, 0);
}

}  // namespace
