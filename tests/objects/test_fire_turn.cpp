// The per-turn pass over the map objects on a small open map: a fire burns
// out on the turn after its minute, never burns far ahead, burns the player
// once a command, spreads only beside another fire; marks expire; the world
// map's tracks count down; stale fire sites go at a map load.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>
#include <string>

#include "base/files.h"
#include "base/platform.h"
#include "base/stubs.h"
#include "creatures/creature_files.h"
#include "game/clock.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/map_services.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "objects/fire_turn.h"
#include "objects/item_commands.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/map_objects.h"
#include "objects/object_store.h"
#include "objects/ownership.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "support/log_text.h"
#include "ui/message_line.h"

#include "object_fixture.h"

namespace {

// The test square lies 80 squares from the player on both axes, since SetUp puts him at 120, 120;
// he is burnt only where a test moves him here.
constexpr int FX = 200, FY = 200;
// Expiry minutes in these tests are offsets from this one figure, so NOW - 1 is already past and
// NOW + 500 lies well ahead.
constexpr int NOW = 100000;

// Serves as the log's stamp callback: it clears the whole stamp, then names the folder, so
// messages end up in the file that logged() reads.
void stamp_fire(MessageLogStamp& out) {
    out = MessageLogStamp{};
    copy_text(out.folder, sizeof out.folder, "FIRELOG");
}

// The lines logged since the folder was made, as one text.
std::string logged() {
    std::vector<uint8_t> bytes;
    // A log that was never written reads as empty text, so counting a message in it gives zero
    // instead of failing.
    if (!read_whole_file("FIRELOG/msglog.txt", bytes)) return "";
    return std::string(bytes.begin(), bytes.end());
}

class FireTurn : public ::testing::Test {
protected:
    // SetUp overwrites three of these globals and the burning test sets allow_repeated_message; a
    // new test that changes another global of this sort should add it here.
    KeptGlobals kept_{messages_suppressed, skip_message_pauses, allow_repeated_message, message_log_stamp};
    void SetUp() override {
        init_terrain_types_for_date(6, 1);
        std::memset(terrain_layer, 10, MAP_CELLS);  // forest: it burns
        std::memset(view_layer, ' ', MAP_CELLS);
        reset_creature_tables();
        reset_map_object_table();
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.map_name, "ZOOMMAP");
        Plr.bodytemp = 37;
        // The minute and the day are set apart from each other: fires are judged by total_minutes,
        // while carcass marks are judged by days_played, 50.
        Plr.total_minutes = NOW;
        Plr.days_played = 50;
        player_x = 120;
        player_y = 120;
        // This flag stops a second burn within one command, so a value left by an earlier test
        // would hide the first burn.
        fire_burned_player = 0;
        weather.current.rain = 0;
        messages_suppressed = false;
        skip_message_pauses = true;
        reset_last_message();
        clear_stub_calls();
        // A fixed seed makes the spreading rolls the same on each run of a test.
        seed_random(3);
        make_folder("FIRELOG");
        // logged() returns the whole file, so old lines have to go before a test counts messages.
        std::remove("FIRELOG/msglog.txt");
        message_log_stamp = stamp_fire;
    }

    // Stages a fire and inserts it, returning its index in Data. The fuel and heat figures are
    // both 60; a burns_out_at of 0 leaves the expiry unset, which the turn pass then fills in from
    // the amount.
    int fire(int x, int y, int burns_out_at) {
        clear_staging_object();
        map_object_staging.TYPE = MK_FIRE;
        map_object_staging.x = uint16_t(x);
        map_object_staging.y = uint16_t(y);
        map_object_staging.amount = 60;
        map_object_staging.DATA = 60;
        map_object_staging.expire_minute = uint32_t(burns_out_at);
        map_object_staging.time_stamp = NOW - 60;
        map_object_staging.day_stamp = 50;
        return insert_map_object(-1);
    }
    // Walks the whole table and adds one for each entry of the kind, wherever it lies; a burnt-out
    // fire no longer counts because its TYPE has changed.
    int count(uint8_t kind) {
        int n = 0;
        for (const MapObject& o : Data) n += o.TYPE == kind;
        return n;
    }
    // The log folder of these fires: each run its own, never shared with a test running beside it.
    PlayFolder folder_{false};
};

TEST_F(FireTurn, AFireDueNowBurnsThisTurnAndIsASiteTheNext) {
    // The comparison is strict: due at 100000, the fire still burns when the clock reads 100000
    // and becomes a site when it reads 100001.
    const int f = fire(FX, FY, NOW);
    update_map_objects();
    EXPECT_EQ(Data[f].TYPE, MK_FIRE);
    Plr.total_minutes = NOW + 1;
    update_map_objects();
    EXPECT_EQ(count(MK_FIRE), 0);
    const int site = find_map_object(MK_FIRE_SITE, FX, FY);
    ASSERT_GE(site, 0);
    // The site keeps the fire's figures for the body heat.
    EXPECT_EQ(Data[site].DATA, 60);
    EXPECT_EQ(Data[site].amount, 60);
    // The site keeps the minute at which the fire was due, not the later minute at which the pass
    // turned it into a site.
    EXPECT_EQ(Data[site].expire_minute, uint32_t(NOW));
    // Forest burns to ash.
    EXPECT_EQ(terrain_at(FX, FY), GROUND);
}

TEST_F(FireTurn, ABurntOutFireOnTerrainFourOrFiveLeavesASiteButNoAsh) {
    for (uint8_t code : {uint8_t(4), uint8_t(5)}) {
        // Without a fresh table the site left by code 4 would satisfy the search made for code 5.
        reset_map_object_table();
        terrain_layer[map_index(FX, FY)] = code;
        fire(FX, FY, NOW - 1);
        update_map_objects();
        EXPECT_GE(find_map_object(MK_FIRE_SITE, FX, FY), 0) << int(code);
        EXPECT_EQ(terrain_at(FX, FY), code);
    }
}

TEST_F(FireTurn, NoFireBurnsMoreThanTwentyHoursAhead) {
    const int f = fire(FX, FY, NOW + 5000);
    update_map_objects();
    // The cap is 20 hours of 60 minutes, counted from the present minute: 105000 is pulled back to
    // 101200.
    EXPECT_EQ(Data[f].expire_minute, uint32_t(NOW + 1200));
    // One filled in from its fuel minutes when unset.
    const int g = fire(FX + 5, FY, 0);
    // fire() stages 60 minutes of fuel; changing it to 30 shows that the expiry comes from the
    // amount: 100000 + 30 = 100030.
    Data[g].amount = 30;
    update_map_objects();
    EXPECT_EQ(Data[g].expire_minute, uint32_t(NOW + 30));
}

TEST_F(FireTurn, ThePlayerInAFireIsBurntOnceACommandThriceOnTheWorldMap) {
    struct Case {
        const char* map;
        int burns;
    } cases[] = {{"ZOOMMAP", 1}, {"BIGMAP", 3}};
    for (const Case& k : cases) {
        reset_map_object_table();
        copy_text(Plr.map_name, k.map);
        // Both cases start unhurt, so wounds from the local map do not carry over to the world
        // map.
        std::memset(&Plr.wounds, 0, sizeof Plr.wounds);
        player_x = FX;
        player_y = FY;
        // Clearing the flag stands for a new command; the second pass below leaves it at 1 and
        // therefore adds no burn.
        fire_burned_player = 0;
        // On the world map one pass can log the same line up to three times, so repeats must be
        // let through to be counted.
        allow_repeated_message = true;
        fire(FX, FY, NOW + 100);
        fire(FX, FY, NOW + 100);  // a second fire on the square burns no more
        std::remove("FIRELOG/msglog.txt");
        update_map_objects();
        EXPECT_EQ(times_in(logged(), "The fire burns your"), k.burns) << k.map;
        EXPECT_EQ(fire_burned_player, 1);
        // The next turn of the same command burns no more.
        update_map_objects();
        // The log still holds the first pass's lines, so an unchanged total means that the second
        // pass added none.
        EXPECT_EQ(times_in(logged(), "The fire burns your"), k.burns) << k.map;
    }
}

TEST_F(FireTurn, ALoneFireNeverSpreadsOneBesideAnotherSpreadsNorthAndSouth) {
    // Spreading lights new fires of 30-59 minutes one north and one south.
    const auto spread_fires = [] {
        // Looks only at the squares directly north and south and returns how many hold a fire, 0
        // to 2, checking the fuel of each one found.
        int n = 0;
        for (int dy : {-1, 1}) {
            const int f = find_map_object(MK_FIRE, FX, FY + dy);
            if (f < 0) continue;
            EXPECT_GE(Data[f].amount, 30);
            EXPECT_LT(Data[f].amount, 60);
            ++n;
        }
        return n;
    };
    for (int run = 0; run < 20; ++run) {
        reset_map_object_table();
        // Already past its minute, the fire burns out in this single pass; a count of zero
        // afterwards also shows that it lit nothing.
        fire(FX, FY, NOW - 1);
        update_map_objects();
        EXPECT_EQ(count(MK_FIRE), 0);
    }
    int spread = 0;
    for (int run = 0; run < 20; ++run) {
        reset_map_object_table();
        fire(FX, FY, NOW - 1);
        // The neighbour stands to the east and outlasts the pass, so it keeps burning without
        // being mistaken for a new fire at 200, 199 or 200, 201.
        fire(FX + 1, FY, NOW + 500);
        update_map_objects();
        const int placed = spread_fires();
        // Spreading is one roll for the pair: either both squares are lit or neither, and a single
        // new fire is an error.
        EXPECT_TRUE(placed == 0 || placed == 2) << placed;
        // At 49 in 50, twenty runs should give about 19.6 spreads; the limit of 17 allows for
        // three misses.
        spread += placed == 2;
    }
    // 49 chances in 50.
    EXPECT_GE(spread, 17);
    // Not in a crowd of more than 25 fires.
    reset_map_object_table();
    fire(FX, FY, NOW - 1);
    // Lays 26 fires in rows of five, x 201 to 205 and y 201 to 206, the last alone at 201, 206.
    // The square north of the dying fire stays empty for the check.
    for (int k = 0; k < 26; ++k) fire(FX + 1 + k % 5, FY + 1 + k / 5, NOW + 500);
    update_map_objects();
    EXPECT_EQ(find_map_object(MK_FIRE, FX, FY - 1), -1);
}

TEST_F(FireTurn, ACarcassMarkGoesAtFiveDaysAndItsBodyIsLeftForTheNextLoad) {
    for (int age : {4, 5}) {
        reset_map_object_table();
        const int body = put_object_on_map(MK_CARCASS, FX, FY, CRE_REF_BASE + 7, 1);
        // A mark's data is the day it was made: with day 50 now, 46 is four days old and stays,
        // while 45 is five days old and goes.
        const int mark = put_object_on_map(MK_CARCASS_MARK, FX, FY, Plr.days_played - age, 1);
        ASSERT_GE(mark, 0);
        update_map_objects();
        if (age == 4) {
            EXPECT_EQ(Data[mark].TYPE, MK_CARCASS_MARK);
            EXPECT_EQ(Data[body].TYPE, MK_CARCASS);
        } else {
            EXPECT_NE(Data[mark].TYPE, MK_CARCASS_MARK);
            // At five days the body is only retyped as MK_GONE and keeps its slot; the mark's slot
            // is merely required to hold a mark no longer.
            EXPECT_EQ(Data[body].TYPE, MK_GONE);
        }
    }
    // A mark with no body under it just goes.
    reset_map_object_table();
    const int lone = put_object_on_map(MK_CARCASS_MARK, FX, FY, Plr.days_played - 9, 1);
    update_map_objects();
    EXPECT_NE(Data[lone].TYPE, MK_CARCASS_MARK);
}

TEST_F(FireTurn, WorldTracksCountDownAndLastingOnesStay) {
    copy_text(Plr.map_name, "BIGMAP");
    const int brief = put_object_on_map(MK_TRACK, 500, 500, 600, 1);
    const int lasting = put_object_on_map(MK_TRACK, 501, 500, 600, 1);
    // An amount of zero marks a track that does not count down. The brief one keeps the amount it
    // was placed with and is gone after a single pass.
    Data[lasting].amount = 0;
    update_map_objects();
    EXPECT_NE(Data[brief].TYPE, MK_TRACK);
    EXPECT_EQ(Data[lasting].TYPE, MK_TRACK);
}

TEST_F(FireTurn, StaleFireSitesAndBloodGoAtAMapLoad) {
    // With an expiry set, a site stays within 2880 minutes, two days, on either side of now: 97120
    // stays, 97119 and 102881 go. With an expiry of 0 the amount is read as a day instead: on day
    // 50, 48 stays and 47 goes.
    struct Case {
        uint32_t expire_minute;
        int amount_day;
        bool stays;
    } cases[] = {
        {NOW - 2880, 0, true}, {NOW - 2881, 0, false}, {NOW + 2881, 0, false},
        {0, 48, true},         {0, 47, false},
    };
    for (const Case& k : cases) {
        reset_map_object_table();
        const int site = put_object_on_map(MK_FIRE_SITE, FX, FY, 1, 1);
        Data[site].expire_minute = k.expire_minute;
        Data[site].amount = uint16_t(k.amount_day);
        areal_itemizer();
        EXPECT_EQ(Data[site].TYPE == MK_FIRE_SITE, k.stays) << k.expire_minute << " " << k.amount_day;
    }
}

TEST_F(FireTurn, AnHourThroughTheClockFinishesAPreparationAndAgesTheIceHoles) {
    Plr.day = 1;
    Plr.month = 6;
    Plr.hour = 10;
    Plr.minute = 0;
    Plr.Energiavaranto = 5000;
    // The hour runs as in the game; the sight table is not read here.
    const ClockServices kept = clock_services;
    clock_services.load_sight_table = nullptr;
    // Puts the clock services back even when an ASSERT leaves the test early; kept is declared
    // first and so outlives the reference held here.
    struct Restore {
        const ClockServices& kept;
        ~Restore() { clock_services = kept; }
    } restore{kept};
    reset_clock_state();
    normalize_game_clock();  // the clock's first hour: nothing is due yet
    auto place = [](uint8_t kind, int x, uint32_t ready, uint16_t amount) {
        clear_staging_object();
        map_object_staging.TYPE = kind;
        map_object_staging.x = uint16_t(x);
        map_object_staging.y = FY;
        map_object_staging.DATA = 777;
        map_object_staging.amount = amount;
        map_object_staging.expire_minute = ready;
        return insert_map_object(-1);
    };
    // Ready after 30 minutes, yet still a preparation at the half-hour check: finishing waits for
    // the hour to turn, not for the ready minute.
    const int drying = place(MK_PREPARATION, FX, uint32_t(NOW + 30), 3);
    const int open = place(MK_ICE_HOLE, FX + 2, 0, 40);
    const int freezing = place(MK_REFREEZING_HOLE, FX + 4, 0, 40);
    ASSERT_GE(drying, 0);
    ASSERT_GE(open, 0);
    ASSERT_GE(freezing, 0);
    clear_stub_calls();

    // Half an hour: the hour has not turned, nothing ages.
    advance_minutes(30, 1);
    normalize_game_clock();
    EXPECT_EQ(Data[drying].TYPE, MK_PREPARATION);
    EXPECT_EQ(Data[open].TYPE, MK_ICE_HOLE);
    EXPECT_EQ(Data[freezing].TYPE, MK_REFREEZING_HOLE);

    // The next half: a new hour, and the pass of the hour runs.
    advance_minutes(30, 1);
    // advance_minutes is followed by this call both times; here 10:60 becomes 11:00, and that
    // change of hour sets off the ageing.
    normalize_game_clock();
    EXPECT_EQ(Plr.hour, 11);
    EXPECT_EQ(Data[drying].TYPE, MK_ITEM) << "the dried food is ready";
    // The preparation becomes the item in its own slot, with its data carried over as the item's
    // reference.
    EXPECT_EQ(Data[drying].DATA, 777);
    // Holes where no ice is left are gone with the hour.
    EXPECT_EQ(Data[open].TYPE, KIND_FREED);
    EXPECT_EQ(Data[freezing].TYPE, KIND_FREED);
}

TEST_F(FireTurn, TerrainThatBurns) {
    struct Case {
        int code;
        int burns;
    } cases[] = {{10, 1}, {4, 0}, {250, 0}, {233, 0}, {247, 0}, {12, 1}};
    // Code 10 is the forest that SetUp lays, and 4 is one of the two codes that leave no ash; the
    // result must be exactly 1 or 0.
    for (const Case& k : cases) EXPECT_EQ(terrain_burns(k.code), k.burns) << k.code;
}

}  // namespace

namespace {

TEST_F(FireTurn, OnlyCreatureRecordsOfLoadedSlotsTakeTurnsAndABadReferenceIsFreed) {
    // A zeroed record makes the check below telling: a turn would write the creature's square,
    // 201, over the zero.
    std::memset(&Cre[5], 0, sizeof Cre[5]);
    // A reference in CreSlotRefs is what makes slot 4 count as loaded; slot 5 is given none.
    CreSlotRefs[4] = 2004;
    Cre[4].cre_class = 2;
    const int good = put_object_on_map(MK_CREATURE, FX, FY, CRE_REF_BASE + 4, 1);
    const int unloaded = put_object_on_map(MK_CREATURE, FX + 1, FY, CRE_REF_BASE + 5, 1);
    const int beyond = put_object_on_map(MK_CREATURE, FX + 2, FY, CRE_REF_BASE + 700, 1);
    const int negative = put_object_on_map(MK_CREATURE, FX + 3, FY, -3, 1);
    const int template_ref = put_object_on_map(MK_CREATURE, FX + 4, FY, 611, 1);
    update_map_objects();
    // A creature's turn starts by noting where it stands.
    EXPECT_EQ(Cre[4].Viimeisin_X, FX);
    EXPECT_EQ(Cre[5].Viimeisin_X, 0);
    EXPECT_EQ(Data[good].TYPE, MK_CREATURE);
    EXPECT_EQ(Data[unloaded].TYPE, MK_CREATURE);
    EXPECT_EQ(Data[beyond].TYPE, MK_CREATURE);
    EXPECT_EQ(Data[template_ref].TYPE, MK_CREATURE);
    // Only the negative reference costs an entry its place; the unloaded, out-of-range and
    // template ones take no turn but stay on the map.
    EXPECT_NE(Data[negative].TYPE, MK_CREATURE);
}

TEST_F(FireTurn, AMoveToTheTopDuringTheWalkWaitsForItsEnd) {
    const int a = put_object_on_map(MK_BLOOD, FX, FY, 1, 1);
    put_object_on_map(MK_BLOOD, FX + 1, FY, 2, 1);
    begin_map_object_walk();
    // While the walk is open the move is only noted and the same index comes back, so a loop over
    // the table does not meet the entry twice.
    EXPECT_EQ(move_map_object_to_top(a), a);
    EXPECT_EQ(Data[a].TYPE, MK_BLOOD);
    EXPECT_EQ(Data[a].DATA, 1);
    // Ending the walk carries out the noted move: the blood with data 1 is then in slot 2 with its
    // square unchanged, and indexes taken before this are stale.
    end_map_object_walk();
    EXPECT_NE(Data[a].DATA, 1);
    EXPECT_EQ(Data[2].DATA, 1);
    EXPECT_EQ(Data[2].x, FX);
}

}  // namespace

namespace {

TEST_F(FireTurn, WorldEntriesFarFromThePlayerAreDropped) {
    copy_text(Plr.map_name, "BIGMAP");
    player_x = 1000;
    player_y = 800;
    // The limit is 100 squares on each axis separately: -100, 100 stays although it is about 141
    // squares away in a straight line, while 101 on one axis is enough to be dropped.
    struct Case {
        int dx, dy;
        bool stays;
    } cases[] = {{100, 0, true}, {101, 0, false}, {0, -101, false}, {-100, 100, true}};
    int at[4];
    for (int k = 0; k < 4; ++k)
        at[k] = put_object_on_map(MK_WORLD_CREATURE, player_x + cases[k].dx, player_y + cases[k].dy, 611, 0);
    drop_far_world_entries();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Data[at[k]].TYPE == MK_WORLD_CREATURE, cases[k].stays) << k;
    // Nothing on a local map.
    copy_text(Plr.map_name, "ZOOMMAP");
    const int local = put_object_on_map(MK_WORLD_CREATURE, player_x + 300, player_y, 611, 0);
    drop_far_world_entries();
    EXPECT_EQ(Data[local].TYPE, MK_WORLD_CREATURE);
}

TEST_F(FireTurn, TakenGoodsLeftOnTheGroundLoseTheirClaimAfterTenDays) {
    reset_object_store();
    ObjectRecord r;
    obj_clear_record(r);
    r.item_class = ITEM_TOOL;
    copy_text(r.name, sizeof r.name, "knife");
    r.ownflag = OWN_TAKEN;
    r.ownerID = 5;
    const int id = obj_store_new(r);
    ASSERT_GT(id, 0);
    const int i = put_object_on_map(MK_ITEM, FX, FY, id, 1);
    for (int day = 1; day <= 10; ++day) {
        age_map_items(1);
        ObjectRecord now;
        // The record is fetched through the map entry's present data each day, not through the
        // first id, so the check follows whichever record the entry refers to.
        obj_record(Data[i].DATA, now);
        // The taken bit and the owner go together: both hold through day 9 and are cleared by the
        // tenth one-day step.
        EXPECT_EQ((now.ownflag & OWN_TAKEN) != 0, day < 10) << day;
        EXPECT_EQ(now.ownerID, day < 10 ? 5 : 0) << day;
    }
    // No days, no change.
    const int kept = Data[i].DATA;
    age_map_items(0);
    EXPECT_EQ(Data[i].DATA, kept);
}

}  // namespace
