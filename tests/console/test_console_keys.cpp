// The console's single keys through the console's own key reading: the
// success mode, the days and the month, the place a creature is put, the
// creature menu on an empty place and the map-object report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "base/platform.h"
#include "body/skills.h"
#include "console/console.h"
#include "console/console_steps.h"
#include "console/console_typing.h"
#include "creatures/creature_files.h"
#include "game/clock.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/turn_state.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/weather.h"
#include "maps/weather_messages.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/key_script.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "ui/input.h"
#include "ui/message_line.h"

namespace {

// Counts runs of count_hourly_run, which SetUp hangs in clock_services in place of the real hourly
// work. SetUp also sets it back to 0, so a test reads its own count.
int hourly_runs = 0;
void count_hourly_run() { ++hourly_runs; }

// The place the chooser picks (the next test sets it); no place: ESC.
// A character "Tester" on a local map on day 28 of month 4 at 10:00 with
// its folder in the play folder, the weather started for the day, no map
// objects and no creatures; the hourly update only counted.
class ConsoleKeys : public ::testing::Test {
protected:
    // Declared before kept, so it is destroyed after it: members go in reverse order, and the
    // folder is still there while the kept globals are dealt with.
    PlayFolder play{false};
    // No window: the console draws nothing a test reads.
    KeptGlobals kept{Plr,         time_skip_mode, skip_message_pauses, roll_override, clock_services,
                     screen_hooks, weather,       weather_now,         Data,          Cre,
                     CreSlotRefs, ItemTypes,      player_x,            player_y,      target_x,
                     target_y,    character_name, last_hour,           last_hour_day, CreScratch,
                     console_plants_everywhere, console_morning_switch};
    // The order matters here: the date and hour in Plr must be set before the weather is started
    // from them and before last_hour and last_hour_day are taken. Clearing Plr first leaves every
    // field not named below at zero.
    void SetUp() override {
        std::memset(&Plr, 0, sizeof Plr);
        std::strcpy(Plr.name, "Tester");
        std::strcpy(Plr.map_name, "ZOOMMAP");
        Plr.day = 28;
        Plr.month = 4;
        Plr.winters = 3;
        Plr.hour = 10;
        Plr.days_played = 100;
        // The base the minute checks count from: three days on from here is 200000 + 3 * 1440 =
        // 204320.
        Plr.total_minutes = 200000;
        Plr.zoom_origin_x = 1000;
        Plr.zoom_origin_y = 700;
        player_x = 230;
        player_y = 230;
        play.write("Tester/keep.txt", "");
        copy_text(character_name, "Tester");
        skip_message_pauses = true;
        reset_last_message();
        hourly_runs = 0;
        clock_services.hourly_player_maintenance = count_hourly_run;
        clock_services.draw_sky_indicator = nullptr;
        screen_hooks.choose_target_location = fake_chooser;
        // Left so, the chooser acts as if ESC was pressed. A test that needs a place sets this to
        // true together with chooser_x and chooser_y.
        chooser_picks = false;
        weather.init_weather(weather.current, day_of_year(Plr.day, Plr.month), Plr.hour);
        weather_now = weather.current;
        // The clock's marks start at the present hour and day, so the fixture begins with no hour
        // waiting to be caught up.
        last_hour = Plr.hour;
        last_hour_day = calendar_day_count();
        std::memset(Data, 0, sizeof Data);
        std::memset(Cre, 0, sizeof Cre);
        std::memset(CreSlotRefs, 0, sizeof CreSlotRefs);
        // Runs after Cre and CreSlotRefs are cleared by hand, so whatever the creature code keeps
        // beside those arrays starts afresh with them.
        reset_creature_tables();
    }
    // gtest calls this before the fixture's members are destroyed, so the creature tables are
    // reset while kept still holds the globals.
    void TearDown() override { reset_creature_tables(); }

    // Runs the console on the keys (tokens one a line, after "*").
    void console(const std::string& keys) {
        // K and D lead every script and open the console; the caller's keys come after them. The
        // seam ends with this function, so a test that wants to read a key left over must hold a
        // seam of its own.
        KeyScriptSeam seam(play, "[K]\n[D]\n" + keys);
        developer_console();
    }
    // The texts the message log holds, in order.
    std::vector<std::string> shown() const {
        // A log line counts from its first "| " on, so a later bar stays part of the text. Lines
        // without one are skipped, and a log not yet written gives an empty list.
        std::vector<std::string> texts;
        if (!play.exists("Tester/msglog.txt")) return texts;
        std::istringstream in(play.read("Tester/msglog.txt"));
        for (std::string l; std::getline(in, l);) {
            const size_t bar = l.find("| ");
            if (bar != std::string::npos) texts.push_back(l.substr(bar + 2));
        }
        return texts;
    }
    // An empty log gives "", so a test that must prove nothing was shown asks shown().empty()
    // instead.
    std::string last_shown() const {
        const std::vector<std::string> t = shown();
        return t.empty() ? "" : t.back();
    }
    // Spells a line as key tokens with ENTER at the end: "13" becomes "[1]\n[3]\n[ENTER]\n". Two
    // calls joined together answer two questions in a row, as the 't' key needs.
    static std::string typed(const std::string& text) {
        std::string keys;
        for (char c : text) keys += std::string("[") + c + "]\n";
        return keys + "[ENTER]\n";
    }
};

TEST_F(ConsoleKeys, TheSuccessModeStepsRoundAndRulesTheRolls) {
    const char* texts[] = {"wizard suc - random", "wizard suc - ML 80%, random", "wizard suc - CF always",
                           "wizard suc - CS always", "wizard suc - off"};
    // Five presses make one full round, so the mode is back at 0 after the loop.
    for (const char* text : texts) {
        console("[s]\n");
        EXPECT_EQ(last_shown(), text);
    }
    EXPECT_EQ(roll_override, 0);
    // Mode 4 is the fourth text above, "CS always", and must give grade 3; mode 3 is "CF always"
    // and must give grade 0.
    struct Case {
        int mode, grade;
    } cases[] = {{4, 3}, {3, 0}};
    for (const Case& c : cases) {
        roll_override = c.mode;
        seed_random(77);
        int other = 0;
        // Counts the rolls with any other grade. A single stray among the 1000 fails the test, and
        // the fixed seed makes a failure repeat.
        for (int i = 0; i < 1000; ++i) other += roll_check(0, 50) != c.grade;
        EXPECT_EQ(other, 0) << "mode " << c.mode;
    }
}

TEST_F(ConsoleKeys, DaysPassWithTheirMinutesAndTheWeatherLivesThemThrough) {
    const int moon = weather.current.moon_cycle_pos;
    // Day 28 of month 4 plus three days is day 1 of month 5, as the month has 30 days. The moon
    // moves by 3 * 24 = 72 hours, taken round its cycle.
    console("[d]\n" + typed("3"));
    EXPECT_EQ(Plr.day, 1);
    EXPECT_EQ(Plr.month, 5);
    EXPECT_EQ(Plr.days_played, 103);
    EXPECT_EQ(Plr.total_minutes, 200000 + 4320);
    // The mark equals the new day, which tells the daily update that this day has already been
    // counted.
    EXPECT_EQ(Plr.day_change_mark, 1) << "the daily update adds no further day";
    EXPECT_EQ(weather.hours_until(weather_calendar_day(), Plr.hour), 0);
    EXPECT_EQ(weather.current.moon_cycle_pos, (moon + 72) % MOON_CYCLE_HOURS);
    EXPECT_EQ(hourly_runs, 2) << "the hourly update, before the weather's values are taken and after";

    // Longer than a year and than 255 hours: every hour is lived.
    const int moon2 = weather.current.moon_cycle_pos;
    // From day 1 of month 5, 400 days cross one new year, so winters goes from 3 to 4. They are
    // 9600 hours, far more than a byte could count, and the moon's place shows whether any were
    // dropped.
    console("[d]\n" + typed("400"));
    EXPECT_EQ(Plr.days_played, 503);
    EXPECT_EQ(Plr.winters, 4);
    EXPECT_EQ(weather.current.moon_cycle_pos, (moon2 + 24 * 400) % MOON_CYCLE_HOURS);
}

TEST_F(ConsoleKeys, TheClockKeysCarryTheDateAndCountTheMinutes) {
    // The '.' row goes from 10:00 to 8:00 the next morning: 14 hours to midnight and 8 after it,
    // 1320 minutes. The 'y' row goes from 10:20 to 23:20 on the same day, 13 hours or 780 minutes.
    struct Case {
        const char* key;
        int day, month, hour, minute;  // before
        int to_day, to_month, to_winters, to_hour, to_minute, added_minutes;
    } cases[] = {
        {"[+]\n", 30, 12, 23, 10, 1, 1, 4, 0, 30, 60},
        {"[.]\n", 12, 6, 10, 0, 13, 6, 3, 8, 0, 14 * 60 + 8 * 60},
        {"[y]\n", 12, 6, 10, 20, 12, 6, 3, 23, 20, 13 * 60},
        {"[a]\n", 12, 6, 10, 20, 12, 6, 3, 7, 55, 0},  // back in the day: no minutes pass
    };
    for (const Case& c : cases) {
        Plr.day = uint8_t(c.day);
        Plr.month = uint8_t(c.month);
        // Set again for each row because the row before may have moved the year and the minutes;
        // the expected values count from 3 winters and 500000 minutes.
        Plr.winters = 3;
        Plr.hour = uint8_t(c.hour);
        Plr.minute = uint8_t(c.minute);
        Plr.total_minutes = 500000;
        console(c.key);
        EXPECT_EQ(Plr.day, c.to_day) << c.key;
        EXPECT_EQ(Plr.month, c.to_month) << c.key;
        EXPECT_EQ(Plr.winters, c.to_winters) << c.key;
        EXPECT_EQ(Plr.hour, c.to_hour) << c.key;
        EXPECT_EQ(Plr.minute, c.to_minute) << c.key;
        EXPECT_EQ(Plr.total_minutes, 500000 + c.added_minutes) << c.key;
    }
    // Read after the loop, so these are the values the 'a' row leaves; a row added after it could
    // change them. The mark 31 differs from the present day, 12, so the daily update is still due.
    EXPECT_EQ(Plr.day_change_mark, 31) << "'a': the daily update runs at 8:00";
    EXPECT_EQ(console_morning_switch, 1);
}

TEST_F(ConsoleKeys, TheCreatureMenuBurdensACreatureOnce) {
    // A creature on the map is three linked entries: its record in Cre[3], the slot's reference in
    // CreSlotRefs[3], and a map object whose DATA is CRE_REF_BASE plus the slot. The 40 in the
    // slot's reference is a different number from the slot's 3.
    Cre[3].cre_class = 3;
    Cre[3].kind = 608;
    CreSlotRefs[3] = CRE_REF_BASE + 40;
    Data[0].TYPE = MK_CREATURE;
    Data[0].x = 232;
    Data[0].y = 230;
    Data[0].DATA = CRE_REF_BASE + 3;
    Data[0].amount = 1;
    chooser_picks = true;
    chooser_x = 232;
    chooser_y = 230;
    // The 0 key opens the menu on the chosen place, and y answers its first question.
    console("[0]\n[y]\n");
    const uint8_t burden = Cre[3].fear_countdown;
    EXPECT_GE(burden, 64);
    EXPECT_LE(burden, 127);
    EXPECT_TRUE(Cre[3].cre_flags & CRE_BURDENED);
    const std::vector<std::string> texts = shown();
    // Stops the test when fewer than two texts are logged; texts.size() - 2 is unsigned and would
    // wrap round to a huge index.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "onko_taistelutilanne: 0");
    EXPECT_EQ(texts.back(), "Burden") << "the first question, answered";
    // Were a value from 64 to 127 drawn afresh, one repeat might match by luck; five make that
    // unlikely.
    for (int i = 0; i < 5; ++i) console("[0]\n[y]\n");
    EXPECT_EQ(Cre[3].fear_countdown, burden) << "once per creature";
    // Every question answered no runs nothing and leaves the record be.
    const CreatureRecord before = Cre[3];
    // One n for each question the menu may ask, with 30 as a generous supply. The whole record is
    // then compared byte by byte, so a change in any field shows.
    std::string noes = "[0]\n";
    for (int i = 0; i < 30; ++i) noes += "[n]\n";
    console(noes);
    EXPECT_EQ(std::memcmp(&Cre[3], &before, sizeof before), 0);
}

TEST_F(ConsoleKeys, KeysThatChangeTheMapAtThePlayer) {
    // The fixture does not keep these two layers, and the keys below write to them, so this test
    // keeps them itself.
    KeptGlobals map_layers{terrain_layer, culture_grid};
    console("[n]\n");
    EXPECT_EQ(terrain_at(player_x, player_y), 30) << "a camp site";
    EXPECT_EQ(culture_at(player_x, player_y), 11);
    console("[2]\n");
    EXPECT_EQ(terrain_at(player_x + 5, player_y), 239);
    console("[5]\n" + typed("551"));
    const int group = find_map_object(MK_WORLD_CREATURE, player_x, player_y);
    // A place with no such object gives a negative index, which must not reach Data[group].
    ASSERT_GE(group, 0);
    EXPECT_EQ(Data[group].DATA, 551);
    EXPECT_EQ(Data[group].amount, 0);
    // Any number is taken as the record's DATA; a line that is no number is
    // refused.
    console("[5]\n" + typed("520"));
    // The 551 group already stands on the same place, so a search by place could find that one.
    // The whole table is scanned for DATA 520 instead.
    int records = 0;
    for (const MapObject& o : Data) records += o.TYPE == MK_WORLD_CREATURE && o.DATA == 520 && o.amount == 0;
    EXPECT_EQ(records, 1);
    // Starts as a number but does not end as one, and the whole line is refused rather than read
    // as 52.
    console("[5]\n" + typed("52x"));
    EXPECT_EQ(last_shown(), "Not possible.");
    console("[P]\n");
    // Both groups placed above must be gone, so this also shows that 'P' reaches records made by
    // '5'.
    for (const MapObject& o : Data) ASSERT_EQ(o.TYPE, 0);
}

// The place probe shows the heat of the fire there by both reckonings: the
// new one by its burning, the older one by its kind and place.
TEST_F(ConsoleKeys, ThePlaceProbeShowsAFiresHeatByBothReckonings) {
    KeptGlobals map_layers{terrain_layer};
    // The second row sets the two reckonings apart: the fire went out 5000 minutes ago, so the new
    // one gives 0, while the older one still gives 60 from the kind and the terrain.
    const struct {
        const char* what;
        uint8_t kind, terrain;
        int out_ago;
        int now_heat, old_heat;
    } cases[] = {
        {"a fire of many hours off the hearth", MK_FIRE, 250, 0, 90, 80},
        {"the site of a long cold hearth fire", MK_FIRE_SITE, 4, 5000, 0, 60},
        {"nothing there", 0, 250, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Takes away the fire of the row before. Data is cleared directly, so the table's own
        // state has to be reset along with it.
        std::memset(Data, 0, sizeof Data);
        reset_map_object_table();
        set_terrain_at(player_x + 1, player_y, c.terrain);
        if (c.kind) {
            // insert_map_object takes its record from map_object_staging, so that is cleared first
            // to keep fields of the last row out of it.
            clear_staging_object();
            map_object_staging.TYPE = c.kind;
            map_object_staging.x = uint16_t(player_x + 1);
            map_object_staging.y = uint16_t(player_y);
            map_object_staging.amount = 600;
            map_object_staging.DATA = 600;
            map_object_staging.time_stamp = Plr.total_minutes - 600;
            // With the clock at 200000 the first fire was lit at 199400 and goes out this very
            // minute; the second row's expiry is 195000.
            map_object_staging.expire_minute = uint32_t(Plr.total_minutes - c.out_ago);
            ASSERT_GE(insert_map_object(-1), 0);
        }
        chooser_picks = true;
        chooser_x = player_x + 1;
        chooser_y = player_y;
        console("[x]\n");
        const std::vector<std::string> t = shown();
        const std::string now = "Uusi Arvo: " + std::to_string(c.now_heat);
        const std::string old = "Vanha Arvo: " + std::to_string(c.old_heat);
        EXPECT_NE(std::find(t.begin(), t.end(), now), t.end()) << c.what;
        EXPECT_NE(std::find(t.begin(), t.end(), old), t.end()) << c.what;
        // Empties the log between rows. The second and third rows both expect "Uusi Arvo: 0", so a
        // line left over from the one would pass for the other.
        play.write("Tester/msglog.txt", "");
    }
}

TEST_F(ConsoleKeys, TheInspectorShowsACarriedItemLineByLine) {
    ObjectRecord helm;
    obj_clear_record(helm);
    helm.item_class = ITEM_ARMOUR;
    helm.kind = 77;
    std::strcpy(helm.name, "Iron helm");
    std::strcpy(helm.tile, "ar-helm");
    // The first of three coverage bytes: 0x81 is 10000001 in bits, and the other two stay zero
    // from the cleared record.
    helm.coverage[0] = 0x81;
    // One byte holds the grade and a flag that it is known. The flag is worth 128, so the report
    // shows grade 4, raw value 132 and known 1.
    helm.quality = 4 | OBJ_GRADE_KNOWN;
    // Two values in one byte, the low half shown first: 0x32 reads as "A/D: 2/3".
    helm.ad_class = 0x32;
    ItemTypes[9] = helm;
    // The carried slot holds an index into ItemTypes, here 9, and the count beside it makes it one
    // piece.
    Plr.plr_inv_id[0] = 9;
    Plr.plr_inv_count[0] = 1;
    QueuedKeys keys{'K', 'D', '7', KEY_ENTER};
    developer_console();
    const std::vector<std::string> texts = shown();
    auto holds = [&](const std::string& text) {
        for (const std::string& s : texts)
            if (s == text) return true;
        return false;
    };
    EXPECT_TRUE(holds("ocdescr: Iron helm")) << "its '=' the class mark";
    EXPECT_TRUE(holds("A/D: 2/3"));
    EXPECT_TRUE(holds("TILEGFX:ar-helm"));
    EXPECT_TRUE(holds("prot: 10000001 00000000 00000000"));
    EXPECT_TRUE(holds("Laatu: 4 (arvo 132) tiedossa: 1"));
}

TEST_F(ConsoleKeys, RefusedNumbersChangeNothing) {
    // The whole player record is compared with this copy after each refused number of days, so a
    // changed date, hour or minute count would show as well.
    const PlayerRecord before = Plr;
    const char* days[] = {"abc", "0", "-5", "99999999"};
    for (const char* n : days) {
        console("[d]\n" + typed(n));
        EXPECT_EQ(std::memcmp(&Plr, &before, sizeof Plr), 0) << "d " << n;
        EXPECT_EQ(last_shown(), "Not possible.") << "d " << n;
    }
    console("[m]\n" + typed("13"));
    EXPECT_EQ(Plr.month, 4);
    EXPECT_EQ(last_shown(), "Not possible.");
    // Both numbers are typed although the first is already out of range; player_x must keep its
    // 230.
    console("[t]\n" + typed("9999") + typed("230"));
    EXPECT_EQ(player_x, 230);
    EXPECT_EQ(last_shown(), "Not possible.");
    // A month in range is taken, and the weather follows it.
    console("[m]\n" + typed("7"));
    EXPECT_EQ(Plr.month, 7);
    EXPECT_EQ(last_shown(), "Day 28 Month 7");
    // A place inside the loaded window is taken.
    console("[t]\n" + typed("100") + typed("391"));
    EXPECT_EQ(player_x, 100);
    EXPECT_EQ(player_y, 391);
}

TEST_F(ConsoleKeys, TheCreatureMenuOnAnEmptyPlaceAsksNothing) {
    chooser_picks = true;
    chooser_x = 232;
    chooser_y = 230;
    // The seam is held here instead of using console(), so that the script is still open after the
    // console returns and read_key can fetch the y that was not used.
    KeyScriptSeam seam(play, "[K]\n[D]\n[0]\n[y]\n");
    developer_console();
    EXPECT_EQ(last_shown(), "nope!");
    EXPECT_EQ(read_key(), 'y') << "no question read the key";
}

TEST_F(ConsoleKeys, APlaceLeftWithEscapeChangesNothing) {
    chooser_picks = false;
    // Serves as the trace of the probe: each run of 'x' on a chosen place flips this switch.
    // Unchanged after ESC means the probe did not run, and a second run below brings the old value
    // back.
    const uint8_t plants = console_plants_everywhere;
    console("[x]\n");
    EXPECT_EQ(console_plants_everywhere, plants);
    EXPECT_TRUE(shown().empty());
    // A sea cell is a place like any other: the probe runs there.
    chooser_picks = true;
    chooser_x = 231;
    chooser_y = 231;
    console("[x]\n");
    EXPECT_NE(console_plants_everywhere, plants);
    console("[x]\n");
    EXPECT_EQ(console_plants_everywhere, plants);
}

TEST_F(ConsoleKeys, AFullCreatureTableKeepsEverySlot) {
    // Makes every slot taken: a reference other than 0 marks it so, and each has its own map
    // object. Slot 105 stands at (105, 101); x stays within 100 to 199, so none stands on (240,
    // 240), where the new creature is to go.
    for (int slot = 0; slot < CRE_SLOTS; ++slot) {
        CreSlotRefs[slot] = CRE_REF_BASE + 5000 + slot;
        Cre[slot].cre_class = 3;
        Data[slot].TYPE = MK_CREATURE;
        Data[slot].DATA = CRE_REF_BASE + slot;
        Data[slot].x = uint16_t(100 + slot % 100);
        Data[slot].y = uint16_t(100 + slot / 100);
        Data[slot].amount = 1;
    }
    // The character's creature file: ten empty records.
    const std::vector<CreatureRecord> empty(10);
    ASSERT_TRUE(write_file_atomic(play.file("Tester/Tester.CRS"), empty.data(), empty.size() * sizeof(CreatureRecord)));
    // The creature to be placed is handed over in CreScratch. Its kind, 611, is how the checks
    // below know it again, both in the file and in Cre[7].
    std::memset(&CreScratch, 0, sizeof CreScratch);
    CreScratch.cre_class = 3;
    CreScratch.kind = 611;
    std::strcpy(CreScratch.name, "Wolf");
    const size_t file_records = crs_records().size();
    ConsoleLine line;
    console_line_start(line, "");
    EXPECT_EQ(console_place_creature(line, 240, 240), -1);
    // Slot 0 and its map object are unchanged, so no creature was turned out to make room for the
    // new one.
    EXPECT_EQ(CreSlotRefs[0], CRE_REF_BASE + 5000);
    EXPECT_EQ(Data[0].DATA, CRE_REF_BASE);
    EXPECT_EQ(find_map_object(MK_CREATURE, 240, 240), -1);
    EXPECT_STREQ(line.text, "Not possible.");
    // The record stays in the file.
    size_t wolves = 0;
    // Exactly one: the refused placing neither loses the creature nor writes it twice.
    for (const CreatureRecord& r : crs_records()) wolves += r.kind == 611;
    EXPECT_EQ(wolves, 1u);
    EXPECT_GE(crs_records().size(), file_records);

    // With a free slot it is placed there.
    CreSlotRefs[7] = 0;
    Data[7].TYPE = KIND_FREED;
    const int slot = console_place_creature(line, 240, 240);
    EXPECT_EQ(slot, 7);
    const int i = find_map_object(MK_CREATURE, 240, 240);
    ASSERT_GE(i, 0);
    EXPECT_EQ(Data[i].DATA, CRE_REF_BASE + 7);
    EXPECT_EQ(Data[i].amount, 1);
    EXPECT_EQ(Cre[7].kind, 611);
}

TEST_F(ConsoleKeys, TheMapObjectReportListsAndCountsEveryUsedRecord) {
    std::strcpy(ItemTypes[5].name, "Knife");
    ItemTypes[5].item_class = ITEM_WEAPON;
    std::strcpy(ItemTypes[6].name, "Wooden cup");
    ItemTypes[6].item_class = ITEM_CONTAINER;
    // Fills the five fields the report needs and leaves the rest of the record at the zeros from
    // SetUp. For an item, data is the index into ItemTypes, so 5 is the knife and 6 the cup.
    auto put = [](int i, uint8_t kind, int x, int y, int data, int amount) {
        Data[i].TYPE = kind;
        Data[i].x = uint16_t(x);
        Data[i].y = uint16_t(y);
        Data[i].DATA = data;
        Data[i].amount = uint16_t(amount);
    };
    put(0, MK_ITEM, 230, 230, 5, 2);
    put(1, MK_TRACK, 231, 230, 611, 1);
    put(2, KIND_FREED, 0, 0, 0, 0);  // a freed record is no entry
    put(3, MK_WORLD_CREATURE, 300, 300, 551, 4);
    put(4, MK_TRAP, 232, 231, 392, 1);
    put(5, MK_ITEM, 100, 100, 6, 1);
    // The filter is matched against the name as shown, so two knives are found by their plural.
    console("[4]\n" + typed("knives"));
    const std::string file = play.read("datalist.txt");
    std::istringstream in(file);
    int records = 0, items = 0;
    for (std::string l; std::getline(in, l);) {
        // A record's line starts with "#" and has " T:" in it, while an item's further line starts
        // with "#--- ". Six records are put and one is freed, which leaves 5; two of those are
        // items.
        records += l.rfind("#", 0) == 0 && l.find(" T:") != std::string::npos;
        items += l.rfind("#--- ", 0) == 0;
    }
    EXPECT_EQ(records, 5);
    EXPECT_EQ(items, 2);
    EXPECT_NE(file.find("#0 T:1 x,y: 230,230 D:5 C:2 RD: 0\n#--- 2 "), std::string::npos) << file;
    const std::vector<std::string> texts = shown();
    auto holds = [&](const std::string& text) {
        for (const std::string& t : texts)
            if (t == text) return true;
        return false;
    };
    EXPECT_TRUE(holds("Robber 300,300 extra 0 count 4"));
    EXPECT_TRUE(holds("--- 2 knives 230,230")) << "the item the filter names is shown (its # a heading mark)";
    EXPECT_FALSE(holds("--- 1 wooden cup 100,100"));
    EXPECT_TRUE(holds("datalist.txt"));
    // The five are one world creature, one track, two items and one trap, and the lines below
    // count them by kind.
    EXPECT_TRUE(holds("entries: 5 wandering: 1 static: 1"));
    EXPECT_TRUE(holds("spiritdata: 0 tracks: 1 items: 2 avanto: 0 jaatyva_avanto: 0"));
    EXPECT_TRUE(holds("freezeitems: 0 item_in_process: 0 traps: 1 carcass: 0"));
    // The player's world cell holds the item, the track and the trap.
    EXPECT_TRUE(holds("This map entries: 3"));
}

TEST_F(ConsoleKeys, TheReportSaysSoWhenItsFileCannotBeWritten) {
    arm_file_fault(1, true);
    console("[4]\n" + typed("x"));
    // Disarmed as soon as the console returns, so the fault does not reach the file checks below
    // or a later test.
    disarm_file_fault();
    // The failed report leaves no file behind, and the message about it still gets into the log.
    EXPECT_FALSE(play.exists("datalist.txt"));
    EXPECT_EQ(last_shown(), "datalist.txt could not be written.");
}

}  // namespace
