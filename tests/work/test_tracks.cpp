// Tracks: their words, where they stay, laying one as a creature steps and
// over an old one, the bound on their number, reading them and the purge.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/files.h"
#include "body/skills.h"
#include "console/console.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "game/player.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/weather.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/track_index.h"
#include "screens/far_look.h"
#include "ui/message_line.h"
#include "work/tracks.h"
#include "work_fixture.h"

namespace {

using work_fixture::NOW;
using work_fixture::PX;
using work_fixture::PY;

// Creature kinds. animal() gives kinds 500 to 599 the human class, so MAN and MAN + 1 are people
// while ELK and HARE are not.
constexpr int ELK = 660, HARE = 600, MAN = 520;
// The one entry of Cre that these tests borrow; the fixture puts its old content back.
constexpr int TRACKS_SLOT = 7;

// The kept_ members copy the globals when the fixture is constructed, before SetUp changes them,
// and TearDown writes them back. A test that changes another global, such as stored_world_terrain,
// has to restore it itself.
struct Tracks : work_fixture::LocalWork {
    CreatureRecord kept_creature = Cre[TRACKS_SLOT];
    WeatherModel kept_weather = weather;
    int32_t kept_override = roll_override;
    uint8_t kept_trails = console_trails;
    void SetUp() override {
        // The base set-up runs first and its tear-down last, so the changes made here lie inside
        // its own.
        LocalWork::SetUp();
        // Lichen: a ground that keeps the tracks of the lightest.
        std::memset(cover_layer, 1, MAP_CELLS);
        copy_text(Plr.skill_name[0], sizeof Plr.skill_name[0], "TRACKING");
        Plr.skill_level[0] = 50;
        // With no snow the cover layer decides the ground term; tests that want a fixed term set
        // snow themselves.
        weather.current.snow = 0;
        weather.current.rain = 0;
        weather.current.ice = 0;  // no water freezes
        // The day that a new track's day_stamp is checked against.
        Plr.days_played = 50;
        // A fixed seed makes the tests that draw chances give the same result on each run.
        seed_random(11);
        reset_track_reading();
    }
    void TearDown() override {
        Cre[TRACKS_SLOT] = kept_creature;
        weather = kept_weather;
        roll_override = kept_override;
        console_trails = kept_trails;
        // The ground cover goes as the other tests expect it: bare.
        std::memset(cover_layer, 0, MAP_CELLS);
        LocalWork::TearDown();
    }
    // An animal of the kind in the test's slot, walking unless `running`.
    CreatureRecord& animal(int kind, float weight, float kind_weight, bool running = false) {
        // Each call wipes and refills the same slot, owner and flags included, so a reference from
        // an earlier call then shows the new animal.
        CreatureRecord& c = Cre[TRACKS_SLOT];
        std::memset(&c, 0, sizeof c);
        c.cre_class = kind >= 500 && kind < 600 ? CRE_CLASS_HUMAN : 10;
        c.kind = kind;
        c.weight = weight;
        c.base_weight = kind_weight;
        // An identity that can be worked out from the kind: an elk has 1660, which its track must
        // carry.
        c.sotu = 1000 + uint32_t(kind);
        c.move_mode = running ? 2 : 0;
        return c;
    }
    // A step east from (x, y) that always leaves its track.
    static void step_from(int x, int y) {
        // The forced roll covers just this step; setting it back to 0 lets later draws be random
        // again.
        roll_override = 4;
        cre_leave_track(TRACKS_SLOT, x, y, x + 1, y);
        roll_override = 0;
    }
    static int tracks_on_map() {
        int n = 0;
        for (const MapObject& o : Data) n += o.TYPE == MK_TRACK;
        return n;
    }
};

// The limits are not all of one sort: 15, 30 and 60 minutes already take the next word, while 120,
// 240 and 720 still keep the earlier one. Two days, 2880 minutes, again begin a new word.
TEST_F(Tracks, AgeAndDirectionWords) {
    struct Case {
        int minutes_ago;
        const char* word;
    } ages[] = {{0, "very fresh"},        {14, "very fresh"},      {15, "fresh"},
                {29, "fresh"},            {30, "quite fresh"},     {59, "quite fresh"},
                {60, "an hour old"},      {90, "an hour old"},     {120, "an hour old"},
                {121, "some hours old"},  {240, "some hours old"}, {241, "half a day old"},
                {720, "half a day old"},  {721, "day old"},        {2 * 1440 - 1, "day old"},
                {2 * 1440, "few days old"}, {3 * 1440, "few days old"}, {4 * 1440, "old"}};
    for (const Case& c : ages)
        EXPECT_STREQ(track_age_text(NOW - c.minutes_ago), c.word) << c.minutes_ago << " minutes";

    // y grows southward, so dy = -1 is north. The rows follow the direction codes, from east as 0
    // round by north, so north-east is 1.
    struct Step {
        int dx, dy;
        const char* word;
    } steps[] = {{1, 0, "east"}, {1, -1, "north-east"}, {0, -1, "north"}, {-1, -1, "north-west"},
                 {-1, 0, "west"}, {-1, 1, "south-west"}, {0, 1, "south"}, {1, 1, "south-east"}};
    for (const Step& s : steps)
        EXPECT_STREQ(track_direction_word(step_direction(PX, PY, PX + s.dx, PY + s.dy)), s.word);
}

TEST_F(Tracks, GroundThatKeepsNoTrack) {
    // The kind of rock sits in the cover byte from bit 3 up: 1 << 3 is 8 and 2 << 3 is 16, while
    // lichen is the plain value 1.
    struct Case {
        const char* what;
        int terrain;
        uint8_t cover;
    } cases[] = {{"base rock", 250, 1 << 3}, {"crag", 250, 2 << 3}, {"a trail", 46, 0},
                 {"terrain 237", 237, 0},    {"a roofed bunk", 19, 0}, {"open water", 247, 0}};
    for (const Case& c : cases) {
        set_terrain_at(PX, PY, uint8_t(c.terrain));
        cover_layer[map_index(PX, PY)] = c.cover;
        // -100 is a refusal and not a sum: a weight of 100 does not lift it.
        EXPECT_EQ(track_chance_at(PX, PY, 100), -100) << c.what;
    }
    // Snow keeps the tracks even on rock.
    set_terrain_at(PX, PY, 250);
    cover_layer[map_index(PX, PY)] = 1 << 3;
    weather.current.snow = 300;
    // With no weight the chance is the snow term alone, 300 / 5 = 60.
    EXPECT_EQ(track_chance_at(PX, PY, 0), 60);

    // About a settlement (a site within one world cell) nothing keeps a
    // track, unless trails are being formed.
    const size_t site = map_index(world_x_of(PX) + 1, world_y_of(PY));
    // The fixture does not keep the world terrain, so the test saves this cell and restores it at
    // the end. The checks between are EXPECTs, which do not leave the test early.
    const uint8_t kept_site = stored_world_terrain[site];
    stored_world_terrain[site] = 210;
    EXPECT_EQ(track_chance_at(PX, PY, 0), -100);
    console_trails = 1;
    EXPECT_EQ(track_chance_at(PX, PY, 0), 60);
    console_trails = 0;
    stored_world_terrain[site] = kept_site;
}

// Snow 100 gives a fixed 20, so the spread seen is that of the weight: for 40 it runs from 20,
// half the weight, to 39, one below it. Both ends have to turn up in the 2000 draws.
TEST_F(Tracks, TheChanceOfGroundAndWeight) {
    weather.current.snow = 100;  // a ground term of 20
    int low = 1000, high = -1000;
    for (int i = 0; i < 2000; ++i) {
        const int c = track_chance_at(PX, PY, 40);
        low = std::min(low, c);
        high = std::max(high, c);
    }
    EXPECT_EQ(low, 20 + 20);
    EXPECT_EQ(high, 20 + 39);
    EXPECT_EQ(track_chance_at(PX, PY, 0), 20) << "no weight, no weight term";

    weather.current.snow = 0;
    cover_layer[map_index(PX, PY)] = 1;  // lichen: 0..6
    high = -1000;
    for (int i = 0; i < 10000; ++i) high = std::max(high, track_chance_at(PX, PY, 500));
    EXPECT_LE(high, 95);
    weather.current.snow = 900;
    // Snow 900 alone would give 180, so the result is exactly the upper bound of 95.
    EXPECT_EQ(track_chance_at(PX, PY, 500), 95);
}

TEST_F(Tracks, AStepLeavesTheCreaturesTrack) {
    animal(ELK, 320, 250, true);
    cover_layer[map_index(PX, PY)] = 1;
    roll_override = 4;
    // The track lies on the square that is left, not the one entered, and points the way of the
    // step: one east and one up is direction 1.
    cre_leave_track(TRACKS_SLOT, PX, PY, PX + 1, PY - 1);
    roll_override = 0;
    const int row = track_row_at(PX, PY);
    // An ASSERT, because row is used as an index next and a negative one would read outside the
    // table.
    ASSERT_GE(row, 0);
    const MapObject& t = Data[row];
    EXPECT_EQ(t.DATA, ELK);
    EXPECT_EQ(t.amount, 1);
    EXPECT_EQ(track_direction(t), 1);
    EXPECT_EQ(track_sotu(t), 1000u + ELK);
    EXPECT_EQ(t.day_stamp, 50);
    EXPECT_EQ(t.time_stamp, NOW);
    EXPECT_FALSE(t.subkind & TRACK_UNNOTICED);
    EXPECT_TRUE(track_gait(t) & TRACK_RUNNING);
    EXPECT_TRUE(track_gait(t) & TRACK_BIG) << "1.28 of the kind's weight";
    EXPECT_STREQ(track_sentence(t), "You notice here very fresh big elk running tracks leading to north-east.");

    // Who leaves none: a spirit, an animal walking behind its owner, and
    // every creature on bare rock.
    reset_map_object_table();
    // animal() gives 701 the class 10, so the spirit class has to be set afterwards.
    animal(701, 50, 0).cre_class = CRE_CLASS_SPIRIT;
    step_from(PX, PY);
    CreatureRecord& dog = animal(618, 30, 30);
    dog.owner = OWNER_PLAYER;
    step_from(PX, PY);
    EXPECT_EQ(tracks_on_map(), 0);
    // `dog` refers to the slot itself, so this one bit is all that differs from the step before,
    // which left nothing.
    dog.bfdom |= 0x01;  // a dog that roams at its own gap does
    step_from(PX, PY);
    EXPECT_EQ(tracks_on_map(), 1);
    reset_map_object_table();
    animal(ELK, 250, 250);
    cover_layer[map_index(PX, PY)] = 1 << 3;
    step_from(PX, PY);
    EXPECT_EQ(tracks_on_map(), 0);
}

TEST_F(Tracks, ALaterPassOverATrack) {
    // Same kind: numerous, a pass more, renewed.
    animal(HARE, 4, 4);
    step_from(PX, PY);
    // The clock moves 100 minutes so that a renewed stamp shows: had the old one stayed, the
    // sentence would say "an hour old" instead of "very fresh".
    Plr.total_minutes = NOW + 100;
    step_from(PX, PY);
    int row = track_row_at(PX, PY);
    EXPECT_EQ(Data[row].amount, 2);
    EXPECT_TRUE(Data[row].subkind & TRACK_NUMEROUS);
    EXPECT_EQ(Data[row].time_stamp, NOW + 100);
    EXPECT_EQ(tracks_on_map(), 1);
    EXPECT_STREQ(track_sentence(Data[row]), "You notice here very fresh hare tracks which are numerous and mixed.");

    // A heavier kind takes the square over.
    animal(ELK, 250, 250);
    step_from(PX, PY);
    row = track_row_at(PX, PY);
    EXPECT_EQ(Data[row].DATA, ELK);
    EXPECT_EQ(Data[row].amount, 3);
    EXPECT_TRUE(Data[row].subkind & TRACK_MIXED);

    // A lighter kind only mixes the elk's track.
    Plr.total_minutes = NOW + 200;
    animal(HARE, 4, 4);
    step_from(PX, PY);
    EXPECT_EQ(Data[row].DATA, ELK);
    // The lighter animal's pass neither counts nor renews. The stamp stays at NOW + 100, so at NOW
    // + 200 the track is 100 minutes old and reads "an hour old".
    EXPECT_EQ(Data[row].amount, 3);
    EXPECT_EQ(Data[row].time_stamp, NOW + 100);
    EXPECT_STREQ(track_sentence(Data[row]), "You notice here an hour old elk tracks which are numerous and mixed.");

    // People over people count as the same.
    reset_map_object_table();
    animal(MAN, 70, 0);
    step_from(PX, PY);
    // Another kind, and a lighter one, which among animals would merely mix the track.
    animal(MAN + 1, 40, 0);
    step_from(PX, PY);
    EXPECT_TRUE(Data[track_row_at(PX, PY)].subkind & TRACK_NUMEROUS);
}

// With the switch on, months 4 and 11 still wear a trail while 3 and 12 do not, so both ends of
// the season are checked.
TEST_F(Tracks, ManyPassesWearATrailOnlyWithTheSwitchInItsMonths) {
    struct Case {
        int month;
        uint8_t trails;
        bool trail;
    } cases[] = {{6, 0, false}, {6, 1, true}, {4, 1, true}, {11, 1, true}, {3, 1, false}, {12, 1, false}};
    for (const Case& c : cases) {
        reset_map_object_table();
        // A trail worn in the case before would still be terrain 46, which keeps no track, so the
        // ground is set anew.
        set_terrain_at(PX, PY, 250);
        Plr.month = uint8_t(c.month);
        console_trails = c.trails;
        animal(HARE, 4, 4);
        for (int pass = 0; pass < 11; ++pass) step_from(PX, PY);
        EXPECT_EQ(terrain_at(PX, PY) == 46, c.trail) << "month " << c.month << " switch " << int(c.trails);
        // Track and trail exclude each other: once the square turns to terrain 46 its track is
        // gone.
        EXPECT_EQ(track_at(PX, PY), !c.trail);
        if (!c.trail) {
            EXPECT_EQ(Data[track_row_at(PX, PY)].amount, 11);
        }
    }
}

TEST_F(Tracks, TheirNumberIsBounded) {
    // An area of 81 by 81 squares gives 6561 places, enough for 5000 steps from different squares,
    // all of one terrain so that none is refused for its ground.
    for (int dy = -40; dy <= 40; ++dy)
        for (int dx = -40; dx <= 40; ++dx) set_terrain_at(PX + dx, PY + dy, 250);
    animal(HARE, 4, 4);
    int steps = 0;
    for (int dy = -40; dy <= 40 && steps < 5000; ++dy)
        for (int dx = -40; dx <= 40 && steps < 5000; ++dx, ++steps) {
            // Each step is a minute later than the last, which makes the first squares' tracks the
            // oldest.
            Plr.total_minutes = NOW + steps;
            step_from(PX + dx, PY + dy);
        }
    EXPECT_LE(tracks_on_map(), TRACK_MOST_ROWS);
    // Making room must not take too much: more than half of the permitted number has to remain.
    EXPECT_GT(tracks_on_map(), TRACK_MOST_ROWS / 2);
    // The first squares' tracks gave way to the last ones.
    EXPECT_FALSE(track_at(PX - 40, PY - 40));
    // The last step has index 4999 = 61 * 81 + 58, which is column 58 of row 61, or (PX + 18, PY +
    // 21).
    EXPECT_TRUE(track_at(PX - 40 + (4999 % 81), PY - 40 + 4999 / 81));

    // A table that is nearly full keeps its last records for other things.
    reset_map_object_table();
    for (int i = 0; i < MAP_OBJECT_COUNT - TRACK_SPARE_ROWS; ++i) Data[i].TYPE = MK_BLOOD;
    // The rows were written straight into Data, past the track index, so the index has to be
    // rebuilt before the step consults it.
    rebuild_track_index();
    step_from(PX, PY);
    EXPECT_EQ(tracks_on_map(), 0) << "no track where none lies to give way";
}

TEST_F(Tracks, ReadingTheTracksAround) {
    std::memset(view_layer, ' ', MAP_CELLS);
    animal(ELK, 250, 250);
    step_from(PX + 1, PY);
    // The flag is set by hand on a track beside the player. Reading with reach 1 then reports it
    // in general words and clears the flag, so that it counts as noticed from then on.
    Data[track_row_at(PX + 1, PY)].subkind |= TRACK_UNNOTICED;
    EXPECT_EQ(examine_tracks_at(PX, PY, 1), 1);
    EXPECT_TRUE(said("You notice some tracks nearby."));
    EXPECT_FALSE(Data[track_row_at(PX + 1, PY)].subkind & TRACK_UNNOTICED);

    step_from(PX, PY);
    EXPECT_EQ(examine_tracks_at(PX, PY, 1), 1);
    EXPECT_TRUE(said("You notice here very fresh elk tracks leading to east."));

    reset_map_object_table();
    EXPECT_EQ(examine_tracks_at(PX, PY, 1), 0);
    EXPECT_TRUE(said("You find no tracks."));
    set_terrain_at(PX, PY, 247);
    EXPECT_EQ(examine_tracks_at(PX, PY, 1), 0);
}

// The look command reads the ground of a cell beside the player as the
// tracker does: tracks told there stand for the ground's words, tracks
// unnoticed around the player are found, and no word says none are there.
TEST_F(Tracks, TheLookAtACellBesideThePlayerTellsItsTracks) {
    std::memset(view_layer, ' ', MAP_CELLS);
    char ground[1024] = {};
    // The ground's words are taken while no track lies there and compared with the log later; an
    // empty text would make those comparisons worthless, hence the ASSERT.
    cell_description_text(PX + 1, PY, ground, sizeof ground);
    ASSERT_NE(ground[0], 0);
    const struct {
        const char* what;
        bool track, unnoticed;
        int look_x, mode;
        const char* told;
        bool ground_told;
    } cases[] = {
        {"a track east, looked at", true, false, PX + 1, 1, "You notice here very fresh elk tracks leading to east.",
         false},
        {"a track east, looked at from afar", true, false, PX + 1, 2,
         "You notice here very fresh elk tracks leading to east.", false},
        {"an unnoticed track east, the own cell looked at", true, true, PX, 1, "You notice some tracks nearby.",
         false},
        {"no track", false, false, PX + 1, 1, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_map_object_table();
        // The log is emptied for each case, since a sentence left by an earlier one would satisfy
        // or spoil the checks.
        folder.write("T/msglog.txt", "");
        animal(ELK, 250, 250);
        if (c.track) step_from(PX + 1, PY);
        if (c.unnoticed) Data[track_row_at(PX + 1, PY)].subkind |= TRACK_UNNOTICED;
        describe_location(c.look_x, PY, c.mode);
        if (c.told) {
            EXPECT_TRUE(said(c.told)) << log();
        }
        // The stored words describe the cell east of the player, so they are not checked when the
        // own cell is looked at.
        if (c.look_x == PX + 1) {
            EXPECT_EQ(said(ground), c.ground_told) << log();
        }
        EXPECT_FALSE(said("You find no tracks.")) << log();
    }
}

TEST_F(Tracks, ThePurgeTakesTheOldAndTheDrowned) {
    animal(HARE, 4, 4);
    struct Case {
        // Both sides of the age limit: a track of exactly TRACK_LONGEST_MINUTES stays, one a
        // minute older goes.
        int x, age;
        bool stays;
    } cases[] = {{PX - 2, TRACK_LONGEST_MINUTES, true}, {PX - 1, TRACK_LONGEST_MINUTES + 1, false}, {PX, 10, true}};
    for (const Case& c : cases) {
        // The clock is turned back before each step so that the track gets its age from its own
        // stamp.
        Plr.total_minutes = NOW - c.age;
        step_from(c.x, PY);
    }
    Plr.total_minutes = NOW;
    step_from(PX + 1, PY);
    // The water comes after the step, because a step on open water would leave no track to purge.
    set_terrain_at(PX + 1, PY, 247);  // the square has thawed into water
    purge_old_tracks();
    for (const Case& c : cases) EXPECT_EQ(track_at(c.x, PY), c.stays) << c.age;
    EXPECT_FALSE(track_at(PX + 1, PY));
    EXPECT_EQ(tracks_on_map(), 2);
    // Four tracks were laid and the second and fourth are removed; the two left must fill rows 0
    // and 1 with no gap between them.
    EXPECT_EQ(Data[0].TYPE, MK_TRACK) << "packed";
    EXPECT_EQ(Data[1].TYPE, MK_TRACK);
}

}  // namespace
