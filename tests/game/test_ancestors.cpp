// The ancestors: the texts of a death, the slot folder and its record, the
// ring of 50 slots, a bad last-entry file, and the list orders.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_files.h"
#include "game/ancestors.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/culture_regions.h"
#include "maps/map_layers.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "ui/keyed_words.h"

namespace {

// Checks how a death is written to the ancestor slots and read back. Tests that write a slot set
// fields of the global Plr, call write_ancestor, and then look at the files in the play folder or
// load them again through scan_ancestors and read_ancestor. The order test fills the global
// ancestors table by hand and goes straight to ancestor_order. SetUp sets Plr and the character's
// name and folder afresh before each test, but it does not reset ancestors, so a test must scan or
// clear that table first.
class Ancestors : public ::testing::Test {
protected:
    void SetUp() override {
        ksm_textinit();
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.name, "Tester");
        Plr.sex = 1;
        Plr.bodytemp = 37;
        Plr.days_played = 12;
        // The fraction shows how the distance is cut: the scan must give 3, not 4.
        Plr.journeyed_km = 3.7f;
        // Starvation. Tests that set no cause of their own write their slots with this one.
        Plr.cause_of_death = -101;
        copy_text(character_name, "TESTER");
        install_folder[0] = 0;
        player_x = -1;  // no map: no place texts
        make_folder(folder_.file("TESTER"));
        folder_.write("TESTER/TESTER.CRS", "creatures");
        folder_.write("TESTER/msglog.txt", "the log");
    }
    void TearDown() override { character_name[0] = 0; }
    PlayFolder folder_;
};

TEST_F(Ancestors, AFirstDeathWritesSlotOneWithTheWholeRecord) {
    EXPECT_EQ(write_ancestor(), 1);
    EXPECT_EQ(folder_.read("ANCESTORS/lastentry.txt"), "1\n");
    EXPECT_EQ(folder_.read("ANCESTORS/1/charfile.txt"), "TESTER\n");
    EXPECT_EQ(folder_.read("ANCESTORS/1/TESTER.CRS"), "creatures");
    EXPECT_EQ(folder_.read("ANCESTORS/1/msglog.txt"), "the log");
    std::vector<uint8_t> anc;
    ASSERT_TRUE(read_whole_file(folder_.file("ANCESTORS/1/TESTER.ANC"), anc));
    // The texts come first and the player record starts at 16388, which leaves 22104 - 16388 =
    // 5716 bytes for it. The size is asserted because the checks below read at fixed offsets.
    ASSERT_EQ(anc.size(), 22104u);
    EXPECT_STREQ(reinterpret_cast<const char*>(anc.data()), "starved to death");
    EXPECT_STREQ(reinterpret_cast<const char*>(anc.data() + 1024), "He starved to death");
    // An ASSERT stops at the first bad byte instead of reporting up to 12288 of them.
    for (int i = 4096; i < 16384; ++i) ASSERT_EQ(anc[size_t(i)], 0) << i;
    EXPECT_EQ(anc[16384], 0x73);
    // The three bytes are joined with OR, so one check shows that they are all zero.
    EXPECT_EQ(anc[16385] | anc[16386] | anc[16387], 0);
    EXPECT_EQ(std::memcmp(anc.data() + 16388, &Plr, sizeof Plr), 0);
    // One line for each text, with the empty ones kept: the two place texts are missing here, yet
    // their lines stay.
    EXPECT_EQ(folder_.read("ANCESTORS/1/deathmsg.txt"), "starved to death\nHe starved to death\n\n\n");

    scan_ancestors();
    EXPECT_TRUE(ancestors.present[1]);
    EXPECT_EQ(ancestors.days[1], 12);
    EXPECT_EQ(ancestors.km[1], 3);
}

// On a local map the area is that of the world cell under the player, not
// of the local map's middle cell, which may lie in another culture's land.
TEST_F(Ancestors, TheAreaIsThatOfTheWorldCellUnderThePlayer) {
    KeptGlobals kept{culture_grid, player_x, player_y};
    copy_text(Plr.map_name, "ZOOMMAP");
    Plr.zoom_origin_x = 1023;  // the last column of culture block 31
    Plr.zoom_origin_y = 500;
    // One block plus 5 squares from the middle gives world column 1023 + 1 = 1024, while the row
    // stays 500.
    player_x = ZOOM_MIDDLE + ZOOM_BLOCK + 5;  // one world cell east: block 32
    player_y = ZOOM_MIDDLE + 5;
    std::memset(culture_grid, 0, sizeof culture_grid);
    // A grid cell covers 32 by 32 world cells: row 500 / 32 = 15, column 1024 / 32 = 32. Column
    // 31, where the map's middle lies, stays 0.
    culture_grid[(500 / 32) * CULTURE_COLS + 1024 / 32] = 6;
    ASSERT_EQ(plr_world_x(), 1024);
    const std::string under = culture_area_text(1024, 500, 1);
    // If both cells had the same area text, the test could not tell which one was used.
    ASSERT_NE(under, std::string(culture_area_text(1023, 500, 1)));
    const int slot = write_ancestor();
    ASSERT_GE(slot, 0);
    const std::string messages = folder_.read("ANCESTORS/" + std::to_string(slot) + "/deathmsg.txt");
    // The line breaks on both sides ask for a whole line, so a longer line that merely contains
    // the text does not count.
    EXPECT_NE(messages.find("\n" + under + "\n"), std::string::npos) << messages;
}

// The next slot is the stored number plus one within 0 to 49, so 49 leads to 0. A number outside
// that range, or no number, counts as 0 and leads to slot 1.
TEST_F(Ancestors, TheRingWrapsAndAStrangeLastEntryCountsAsZero) {
    folder_.write("ANCESTORS/lastentry.txt", "49\n");
    // The slot that is reused is emptied whatever its files are called.
    make_folder(folder_.file("ANCESTORS/0"));
    folder_.write("ANCESTORS/0/old name.txt", "x");
    EXPECT_EQ(write_ancestor(), 0);
    EXPECT_FALSE(folder_.exists("ANCESTORS/0/old name.txt"));
    EXPECT_TRUE(folder_.exists("ANCESTORS/0/TESTER.ANC"));
    for (const char* text : {"73\n", "-4\n", "junk", ""}) {
        // Written anew each round because write_ancestor stores its own slot number there.
        folder_.write("ANCESTORS/lastentry.txt", text);
        EXPECT_EQ(write_ancestor(), 1) << text;
    }
}

TEST_F(Ancestors, DeathTextsFollowTheCauses) {
    // Two codes point on to another field: -106 takes its cause from the fatal wound, -99 from the
    // bleeding. So -106, -99, -107 goes through both and ends as "bled to death after getting a
    // frostbite".
    struct Case {
        int death, fatal, bleeding, fainting;
        const char* cause;
        const char* sentence;
    } cases[] = {
        {-104, 0, 0, 0, "died from severe injuries", "He died from severe injuries"},
        {-107, 0, 0, 0, "froze to death", "He froze to death"},
        {-99, 0, -105, 0, "bled to death after felling into a trap", "He bled to death after felling into a trap"},
        {-106, -111, 0, 0, "burned to death", "He was burned by fire and got a fatal wound"},
        {-106, -108, 0, -111, "died from a fall while unconscious",
         "He fainted after being burned by fire. While unconscious he was hurt while falling and got a fatal wound"},
        {-99, 0, -110, -99, "bled to death after treating a wound",
         "He started to bleed after treating a wound and fainted from the bloodloss. While unconscious he bled to "
         "death after treating a wound"},
        {-106, -99, -107, 0, "bled to death after getting a frostbite",
         "He got a fatal wound"},
    };
    for (const Case& c : cases) {
        // All four codes are set each round, since Plr carries over and a leftover fainting code
        // would change the next sentence.
        Plr.cause_of_death = c.death;
        Plr.cause_of_fatal_wound = c.fatal;
        Plr.cause_of_bleeding = c.bleeding;
        Plr.cause_of_fainting = c.fainting;
        const int slot = write_ancestor();
        ASSERT_GE(slot, 0);
        std::vector<uint8_t> anc;
        ASSERT_TRUE(read_whole_file(folder_.file("ANCESTORS/" + std::to_string(slot) + "/TESTER.ANC"), anc));
        EXPECT_STREQ(reinterpret_cast<const char*>(anc.data()), c.cause) << c.death << " " << c.fatal;
        EXPECT_STREQ(reinterpret_cast<const char*>(anc.data() + 1024), c.sentence) << c.death << " " << c.fatal;
    }
    // A creature slot that holds nobody reads "a creature"; an unknown
    // code the general texts.
    EXPECT_STREQ(cause_text(CRE_SLOTS - 1, 10), "killed by a creature");
    // The code is the same as on the next line, so the second argument alone picks the wording: 0
    // gives the reason, 10 the way of dying.
    EXPECT_STREQ(cause_text(-5000, 0), "being hurt");
    EXPECT_STREQ(cause_text(-5000, 10), "killed by death");
}

// The journeys of the dead, as their records keep them, order the list by
// distance, and each memorial tells its own numbers in the page's words.
TEST_F(Ancestors, JourneysOrderTheListAndEachTellsItsOwn) {
    // The two texts are only parts of the page's lines, found with strstr. Kilometres are cut to
    // whole numbers, 12.9 to 12.
    struct Dead {
        float km;
        int days;
        const char* journey;
        const char* lived;
    } dead[] = {
        {4.2f, 1, "distance of 4 kilometers.", "spent 1 days of"},
        {1.5f, 2, "distance of 1 kilometers.", "spent 2 days of"},
        {12.9f, 30, "distance of 12 kilometers.", "spent 30 days of"},
        {0.3f, 0, "distance of 0 kilometers.", "spent 0 days of"},
    };
    for (const Dead& d : dead) {
        Plr.journeyed_km = d.km;
        Plr.days_played = d.days;
        ASSERT_GE(write_ancestor(), 0);
        make_folder(folder_.file("TESTER"));  // the next death's folder
    }
    scan_ancestors();
    // Room for every slot; only the entries below the returned count are read.
    int out[ANCESTOR_SLOTS];
    ASSERT_EQ(ancestor_order('J', out), 4);
    // The dead lie in slots 1 to 4 in the order written, and the farthest comes first: 12 km (3),
    // 4 km (1), 1 km (2), 0 km (4).
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{3, 1, 2, 4}));
    for (int i = 0; i < 4; ++i) {
        char name[64], lived[200], journey[200];
        PlayerRecord rec;
        // Read from the slot into rec, because Plr by now holds the numbers of the last dead only.
        ASSERT_TRUE(read_ancestor(i + 1, name, sizeof name, rec, nullptr, nullptr, nullptr, nullptr));
        memorial_life_lines(rec, lived, sizeof lived, journey, sizeof journey);
        EXPECT_NE(std::strstr(journey, dead[i].journey), nullptr) << journey;
        EXPECT_NE(std::strstr(lived, dead[i].lived), nullptr) << lived;
    }
}

TEST_F(Ancestors, TheListOrdersAreStable) {
    std::memset(&ancestors, 0, sizeof ancestors);
    ancestors.last = 2;
    const int slots[] = {0, 1, 2, 7, 49};
    const int days[] = {5, 9, 5, 1, 9};
    const int km[] = {4, 4, 8, 0, 4};
    for (int i = 0; i < 5; ++i) {
        ancestors.present[slots[i]] = true;
        ancestors.days[slots[i]] = days[i];
        ancestors.km[slots[i]] = km[i];
    }
    int out[ANCESTOR_SLOTS];
    ASSERT_EQ(ancestor_order('P', out), 5);
    // Newest first: from the last slot, 2, down to 0, then round the ring to 49 and 7.
    EXPECT_EQ(std::vector<int>(out, out + 5), (std::vector<int>{2, 1, 0, 49, 7}));
    ancestor_order('L', out);
    // Most days first. Equal days keep the newest-first order: 1 and 49 have 9 days, 2 and 0 have
    // 5.
    EXPECT_EQ(std::vector<int>(out, out + 5), (std::vector<int>{1, 49, 2, 0, 7}));
    ancestor_order('J', out);
    const std::vector<int> first(out, out + 5);
    EXPECT_EQ(first, (std::vector<int>{2, 1, 0, 49, 7}));
    // Leaves 1, 49, 2, 0, 7 in out. A distance sort that started from that order would put 49
    // before 0 among the equal 4 km, so the result must not depend on what out held.
    ancestor_order('L', out);
    ancestor_order('J', out);
    EXPECT_EQ(std::vector<int>(out, out + 5), first) << "two distance sorts disagree";
}

}  // namespace
