// The people's, animals' and spirits' turns and the hunters' searches on a
// small open map: visitors leave on their day, a villager far from the
// player sleeps in its rest hours, animals near the player never do, a
// migrant leaves unseen, a bird nests once; spirits speak, give once and
// vanish; prey and carcasses are chosen by the rules of distance and fear.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "base/files.h"
#include "base/stubs.h"
#include "creatures/animal_turn.h"
#include "creatures/creature_behaviour.h"
#include "creatures/creature_files.h"
#include "creatures/creature_queries.h"
#include "creatures/creature_steps.h"
#include "creatures/human_turn.h"
#include "creatures/hunting.h"
#include "creatures/spirit_turn.h"
#include "creatures/task_queue.h"
#include "creatures/turn_steps.h"
#include "creatures/villager_routines.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "society/society_services.h"
#include "society/village_debts.h"
#include "society/villages.h"
#include "ui/message_line.h"

#include "creature_ground.h"

namespace {

// Each test starts from the same flat, empty map at noon in June, day 100, with the player at
// (120, 120). A test puts its actor in slot 3 and others in slots 4 and 5, sets the fields that
// matter, runs one turn or search function, then reads the result from the task queue (Puuha,
// task_target) or from the map record's TYPE.
class CreatureTurns : public ::testing::Test {
protected:
    KeptGlobals kept_{messages_suppressed, skip_message_pauses, task_queue_services, weather};
    void SetUp() override {
        init_terrain_types_for_date(6, 1);
        // Whole layers are filled again before each test, so a test may paint water or trees and
        // leave them there; TearDown clears only the creature and object tables.
        std::memset(terrain_layer, GROUND, MAP_CELLS);
        std::memset(height_layer, 0, MAP_CELLS);
        std::memset(stored_world_terrain, GROUND, MAP_CELLS);
        // In these tests a space marks a square in view and ':' one out of view, so at the start
        // the whole map counts as seen.
        std::memset(view_layer, ' ', MAP_CELLS);
        std::memset(remembered_layer, ' ', MAP_CELLS);
        reset_creature_tables();
        reset_map_object_table();
        reset_object_store();
        reset_task_queue();
        reset_creature_steps();
        reset_animal_turns();
        task_queue_services = default_task_queue_services();
        // The player is wiped before its fields are set, never after. This also clears
        // forest_maids and plr_deed_flags, which the spirit tests need to find unset.
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.map_name, "ZOOMMAP");
        Plr.bodytemp = 37;
        Plr.spd = 12;
        Plr.end = 12;
        Plr.travel_mode = 1;
        Plr.hour = 12;
        Plr.month = 6;
        Plr.days_played = 100;
        // 100 days of 1440 minutes, 144000, to agree with days_played. Leaving days are counted
        // from that 100.
        Plr.total_minutes = 100 * 1440;
        Plr.zoom_origin_x = 500;
        Plr.zoom_origin_y = 500;
        player_x = 120;
        player_y = 120;
        weather.current.rain = 0;
        weather.current.ice = 0;  // open water stays open: a spirit dives into it
        messages_suppressed = true;
        clear_stub_calls();
        // A fixed seed makes the draws repeat from run to run. Tests that collect results over
        // many turns depend on it, so a change in the number of draws in a turn can shift what
        // their loops see.
        seed_random(11);
    }
    void TearDown() override {
        reset_creature_tables();
        reset_map_object_table();
    }

    // A creature of the class in the slot at (x, y): its map index.
    int place(int slot, uint8_t cls, int kind, int x, int y) {
        // The slot is wiped first, so a loop can use it again without old tasks, flags or leaving
        // day. Anything a test wants in the record must therefore be set after place, not before.
        std::memset(&Cre[slot], 0, sizeof(CreatureRecord));
        CreatureRecord& c = Cre[slot];
        c.cre_class = cls;
        c.kind = kind;
        // Queued tasks name their target by this number, not by slot: a hunter after slot 5 holds
        // 5005 in task_target. The slot reference set further down is a different number, 2005.
        c.sotu = uint32_t(5000 + slot);
        c.walk_speed = 6;
        c.attr_end = 12;
        c.weight = 4.0f;
        c.flee_threshold = 40;  // wild: not to be leashed
        c.avoid_threshold = 20;
        c.Viimeisin_X = x;
        c.Viimeisin_Y = y;
        copy_text(c.name, sizeof c.name, "Creature");
        CreSlotRefs[slot] = 2000 + slot;
        // The result is an index into Data, while the record stays at Cre[slot]; turn functions
        // such as Ela_Ihminen take the former, queue helpers the latter. An earlier map record of
        // the slot is not removed, so loops reset the map table before placing again.
        return put_object_on_map(MK_CREATURE, x, y, CRE_REF_BASE + slot, 1);
    }
    // Looks through the whole queue, for a turn may put another task in front of the one asked
    // about. Tests that care about the order read Puuha[0] instead. Code 0 would match a slot that
    // place has just cleared.
    static bool queued(int slot, int code) {
        for (int s = 0; s < TASK_SLOTS; ++s)
            if (Cre[slot].Puuha[s] == code) return true;
        return false;
    }
};

// ------------------------------------------------------------ people

TEST_F(CreatureTurns, VisitorsLeaveOnTheirDayAndPassingOnesAfterThirty) {
    struct Case {
        uint8_t status;
        int first, last;
    } cases[] = {{5, 105, 109}, {20, 130, 130}};
    // Status 5 draws a day from 100 + 5 to 100 + 9, status 20 gets 100 + 30 each time. The set is
    // sorted, so its first and last entries are the earliest and latest day drawn, and both ends
    // must turn up within the 60 runs.
    for (const Case& k : cases) {
        std::set<int> days;
        for (int run = 0; run < 60; ++run) {
            reset_map_object_table();
            const int i = place(3, CRE_CLASS_HUMAN, 550, CX, CY);
            Cre[3].cre_status = k.status;
            Cre[3].activity = 4;  // always awake
            // place left leave_day at 0, so this turn is the one that sets it. Setting the day
            // must not yet start the leaving, hence the check that flag 0x10 is still clear.
            Ela_Ihminen(i);
            days.insert(int(Cre[3].leave_day));
            EXPECT_FALSE(Cre[3].map_flags & 0x10);
        }
        EXPECT_EQ(*days.begin(), k.first) << int(k.status);
        EXPECT_EQ(*days.rbegin(), k.last) << int(k.status);
        // On the day it leaves: the task of leaving, towards a point it may
        // stand on.
        reset_map_object_table();
        const int i = place(3, CRE_CLASS_HUMAN, 550, CX, CY);
        Cre[3].cre_status = k.status;
        Cre[3].activity = 4;
        // The day is set to today, 100, so the turn has nothing to draw and acts on it at once.
        Cre[3].leave_day = uint32_t(Plr.days_played);
        Ela_Ihminen(i);
        EXPECT_TRUE(Cre[3].map_flags & 0x10);
        EXPECT_EQ(Cre[3].Puuha[0], TASK_LEAVE_MAP);
    }
}

// Of a village's people, only those of a village whose goods lie out of
// place go for them, and only one given something new looks at what to put
// on; a look that finds nothing ends the mark.
TEST_F(CreatureTurns, OnlyAnErrandVillageFetchesAndOnlyTheMarkedDress) {
    // One number ties the case together: it owns the axe, it is the group of the person, and it is
    // the village made current before the turn.
    constexpr int VILLAGE = 41;
    reset_object_store();
    ObjectRecord axe{};
    axe.item_class = ITEM_WEAPON;
    axe.weight = 2.0f;
    axe.ownerID = VILLAGE;
    axe.x = 1;  // its home is another world cell: out of place here
    axe.y = 1;
    copy_text(axe.name, "Axe");
    ObjectRecord cloak{};
    cloak.item_class = ITEM_ARMOUR;
    cloak.weight = 1.0f;
    copy_text(cloak.name, "Cloak");
    // Both objects are stored once, outside the loop. The loop resets the map and the villages but
    // not the store, so the two ids hold for all four cases.
    const int axe_id = obj_store_new(axe);
    const int cloak_id = obj_store_new(cloak);
    struct Case {
        bool errand, dress;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "errand " << k.errand << ", dress " << k.dress);
        reset_map_object_table();
        reset_villages();
        VillageRecord v{};
        // The village lies in the world cell of (CX, CY), where the person stands, while the axe's
        // home is cell (1, 1). That difference is what puts the axe out of place.
        v.isox = world_x_of(CX);
        v.isoy = world_y_of(CY);
        save_village(VILLAGE, v);
        put_object_on_map(MK_ITEM, CX + 4, CY, axe_id, 1);
        const int i = place(3, CRE_CLASS_HUMAN, 550, CX, CY);
        Cre[3].activity = 4;  // always awake
        Cre[3].lauma = VILLAGE;
        Cre[3].inv_id[0] = cloak_id;
        Cre[3].inv_count[0] = 1;
        if (k.dress) Cre[3].dress_bits |= DRESS_MARK;
        // The goods lie out of place either way; the flag alone sends people.
        set_current_village(VILLAGE);
        // Set after the village is made current, because the record saved above does not carry the
        // flag.
        CurVillage.displaced_goods = k.errand ? 1 : 0;
        Ela_Ihminen(i);
        EXPECT_EQ(queued(3, TASK_FETCH_GOODS), k.errand);
        EXPECT_EQ(Cre[3].worn[0] == cloak_id, k.dress);
        // Dressing moves the cloak from the pack to the first worn slot, so the count in the pack
        // falls from 1 to 0; an unmarked person keeps it there.
        EXPECT_EQ(Cre[3].inv_count[0], k.dress ? 0 : 1);
        // Without an errand to run, the next turn finds nothing more to put
        // on and ends the mark.
        if (!k.errand) {
            // With the cloak worn and the pack empty, this second look finds nothing, and that is
            // what clears the mark. In the unmarked case it only confirms that the turn does not
            // set one.
            Ela_Ihminen(i);
            EXPECT_FALSE(Cre[3].dress_bits & DRESS_MARK);
        }
    }
    reset_villages();
    reset_object_store();
}

TEST_F(CreatureTurns, ARestingVillagerFarFromThePlayerQueuesItsRestThenSleeps) {
    // Two at night lies outside the waking hours of rhythm 1, so the rest rule applies.
    Plr.hour = 2;
    const int i = place(3, CRE_CLASS_HUMAN, 550, CX, CY);
    Cre[3].activity = 1;  // awake 8-21
    Cre[3].lauma = 77;
    Cre[3].cre_status = 15;
    stored_world_terrain[map_index(Plr.zoom_origin_x, Plr.zoom_origin_y)] = 30;  // its village
    Ela_Ihminen(i);
    EXPECT_EQ(Cre[3].Puuha[0], 100);
    // Task 101 may or may not stand between task 100 and sleep, task 4. Sleep is therefore looked
    // for in queue slot 2 when 101 is in slot 1, and in slot 1 otherwise.
    const int sleep_at = Cre[3].Puuha[1] == 101 ? 2 : 1;
    EXPECT_EQ(Cre[3].Puuha[sleep_at], 4);
    EXPECT_EQ(Cre[3].task_turns[sleep_at], 1000);
}

TEST_F(CreatureTurns, AnExitPointLiesInThePlayAreaOrIsNone) {
    place(3, CRE_CLASS_HUMAN, 550, CX, CY);
    for (int run = 0; run < 50; ++run) {
        // The point is drawn, so fifty tries are checked against the range and not against one
        // value. (0, 0) is the answer for no point. The bounds follow from the drawn range and the
        // search around it: 82 - 4 = 78 and 381 + 4 = 385.
        const TaskPoint p = cre_find_exit_point(3);
        const bool none = p.x == 0 && p.y == 0;
        // A drawn point in 82..381, or open ground up to four squares off it.
        EXPECT_TRUE(none || (p.x >= 78 && p.x <= 385 && p.y >= 78 && p.y <= 385)) << p.x << "," << p.y;
    }
    // A swimmer on dry land has nowhere to stand: none.
    place(4, 2, 640, CX + 2, CY);
    // Mobility 96 makes it a swimmer, and SetUp left no water on the map, so no square near any
    // drawn point will bear it.
    Cre[4].mobility = 96;
    Cre[4].flee_threshold = 40;
    const TaskPoint p = cre_find_exit_point(4);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
}

// ------------------------------------------------------------ animals

TEST_F(CreatureTurns, NoAnimalNearThePlayerSleepsByTheRestRule) {
    Plr.hour = 2;
    // 40 and 41 stand on either side of the limit: at 40 squares the animal stays up, at 41 it is
    // put to sleep.
    for (int d : {5, 40, 41, 80}) {
        reset_map_object_table();
        const int i = place(3, 2, 600, player_x + d, player_y);
        Cre[3].activity = 1;
        EXPECT_EQ(cre_rest_if_rest_time(3, i), d > 40 ? 1 : 0) << d;
        EXPECT_EQ(queued(3, 4), d > 40) << d;
    }
    // Seeded turns of a hare 20 squares off never put it to sleep.
    for (int run = 0; run < 200; ++run) {
        reset_map_object_table();
        const int i = place(3, 2, 600, player_x + 20, player_y);
        Cre[3].activity = 1;
        // The loop above asks the rest rule directly. This runs the whole animal turn, to show
        // that no other branch of it queues sleep near the player either.
        Ela_Elain(i);
        EXPECT_FALSE(queued(3, 4));
    }
}

TEST_F(CreatureTurns, AMigratoryBirdLeavesOnlyUnseen) {
    struct Case {
        int month, from, to;
        bool seen;
        bool leaves;
    } cases[] = {
        {6, 4, 9, false, false}, {10, 4, 9, false, true}, {10, 4, 9, true, false},
        {1, 11, 2, false, false}, {12, 11, 2, false, false}, {3, 11, 2, false, true},
    };
    // A season may run over the new year: 11..2 holds months 12 and 1 but not 3, while 4..9 holds
    // 6 but not 10. Birds inside their season stay, and so does one outside it that the player can
    // see.
    for (const Case& k : cases) {
        int left = 0;
        for (int run = 0; run < 30; ++run) {
            reset_map_object_table();
            Plr.month = uint8_t(k.month);
            const int i = place(3, 21, 630, player_x + 5, player_y);
            Cre[3].season_from = uint8_t(k.from);
            Cre[3].season_to = uint8_t(k.to);
            Cre[3].activity = 4;
            Cre[3].sound_kind = 0x02;  // silent
            std::memset(view_layer, k.seen ? ' ' : ':', MAP_CELLS);
            Ela_Elain(i);
            // A bird that has left no longer has a creature's type in its map record, so the index
            // from place is enough to tell.
            left += Data[i].TYPE != MK_CREATURE;
        }
        // A bird sometimes finds food or calls first; most turns it goes.
        if (k.leaves) EXPECT_GT(left, 10) << k.month << " " << k.from << ".." << k.to;
        else EXPECT_EQ(left, 0) << k.month << " " << k.from << ".." << k.to << (k.seen ? " seen" : "");
    }
}

TEST_F(CreatureTurns, ABirdNestsOnceWithTwoToSevenEggs) {
    // Trees on two sides of every other column.
    for (int y = CY - 50; y <= CY + 50; ++y)
        for (int x = CX - 50; x <= CX + 50; x += 2) terrain_layer[map_index(x, y)] = 10;
    std::set<int> clutches;
    for (int run = 0; run < 40; ++run) {
        reset_map_object_table();
        reset_object_store();
        const int i = place(3, 21, 630, CX, CY);
        // Bit 0x01 lets the bird nest and 0x02 marks the chance as used. With nest_month 5 and the
        // player's month 6 the bird nests; with nest_month 6 below it does not.
        Cre[3].nest_flags = 0x01;
        Cre[3].nest_month = 5;
        Cre[3].base_weight = 1.0f;
        cre_nesting_step(3, i);
        EXPECT_TRUE(Cre[3].nest_flags & 0x02);
        // The map and the store were reset for this run, so the items on the map are this bird's
        // eggs. Amounts are added up because one map record can stand for several.
        int eggs = 0;
        for (const MapObject& o : Data)
            if (o.TYPE == MK_ITEM) eggs += o.amount;
        clutches.insert(eggs);
        // Never twice.
        cre_nesting_step(3, i);
        int again = 0;
        for (const MapObject& o : Data)
            if (o.TYPE == MK_ITEM) again += o.amount;
        EXPECT_EQ(again, eggs);
    }
    EXPECT_EQ(*clutches.begin() >= 2, true);
    EXPECT_LE(*clutches.rbegin(), 7);
    // Of the six sizes from 2 to 7 at least four must appear in the forty runs, which a fixed
    // clutch would fail.
    EXPECT_GE(clutches.size(), 4u);
    // Out of its months, or with no site, the chance is spent all the same.
    reset_map_object_table();
    // The trees go and the month changes together, so this case shows that the used mark is set
    // without a nest, not which of the two prevented it.
    std::memset(terrain_layer, GROUND, MAP_CELLS);
    const int i = place(3, 21, 630, CX, CY);
    Cre[3].nest_flags = 0x01;
    Cre[3].nest_month = 6;
    cre_nesting_step(3, i);
    EXPECT_TRUE(Cre[3].nest_flags & 0x02);
    for (const MapObject& o : Data) EXPECT_NE(o.TYPE, MK_ITEM);
}

TEST_F(CreatureTurns, APackWolfsHowlAndAFarCallCarryThreeHundredSquares) {
    PlayFolder folder;  // the message catalogue
    messages_suppressed = false;
    skip_message_pauses = true;
    std::memset(view_layer, ':', MAP_CELLS);  // heard, never seen
    // From 80 the farthest caller, 310 squares off, stands at 390; from the usual 120 it would be
    // at 430.
    player_x = 80;
    struct Case {
        int kind;
        int32_t flags;
        int off;
        bool heard;
    } cases[] = {
        {611, 0x02, 200, true},    // a wolf of a pack howls
        {600, 0x100, 200, true},   // a far caller
        {611, 0x02, 310, false},   // beyond the howl's reach
        {611, 0x00, 200, false},   // a lone wolf's call carries the usual way
    };
    for (const Case& k : cases) {
        int heard = 0;
        // Calls come by chance. One heard call in 300 turns is enough for a caller within reach,
        // while the other cases must stay silent through all 300.
        for (int run = 0; run < 300; ++run) {
            reset_map_object_table();
            const int i = place(3, 2, k.kind, player_x + k.off, player_y);
            Cre[3].cre_flags = k.flags;
            Cre[3].activity = 4;
            push_task(3, TASK_WAIT, 1000);  // the turn ends with its task
            reset_last_message();
            // Taken after the reset, so any message of this turn shows as a difference, even one
            // that repeats the last run's words.
            const std::string before = last_message;
            Ela_Elain(i);
            heard += last_message != before;
        }
        if (k.heard) EXPECT_GT(heard, 0) << k.kind << " at " << k.off;
        else EXPECT_EQ(heard, 0) << k.kind << " at " << k.off << ": " << last_message;
    }
}

TEST_F(CreatureTurns, AWaterAnimalAshoreMakesForWaterOnlyWhenThereIsSomeBeyondFiveSquares) {
    struct Case {
        int water_off;  // 0: no water on the map
        bool goes;
    } cases[] = {{0, false}, {4, false}, {5, false}, {6, true}, {30, true}};
    // The water is a column 81 squares tall centred on the animal's row, so the nearest water lies
    // straight east and task_x must be exactly CX + water_off. At 5 squares the animal still
    // waits; at 6 it goes.
    for (const Case& k : cases) {
        std::memset(terrain_layer, GROUND, MAP_CELLS);
        if (k.water_off)
            for (int y = CY - 40; y <= CY + 40; ++y) terrain_layer[map_index(CX + k.water_off, y)] = WATER;
        reset_map_object_table();
        place(3, CRE_CLASS_WATER_BODY, 640, CX, CY);
        Cre[3].mobility = 96;
        water_animal_step(3);
        if (k.goes) {
            EXPECT_EQ(Cre[3].Puuha[0], TASK_GO_TO_POINT) << k.water_off;
            EXPECT_EQ(Cre[3].task_x[0], CX + k.water_off) << k.water_off;
        } else {
            EXPECT_EQ(Cre[3].Puuha[0], TASK_WAIT) << k.water_off;
        }
    }
}

// ------------------------------------------------------------ spirits

TEST_F(CreatureTurns, TheMaidSaysOneOfHerPhrasesAndGivesOncePerCharacter) {
    const std::set<std::string> phrases = {"I have something for you.", "Come get what is now yours.",
                                           "Come, I want you to have it.", "Follow me and get your gift.",
                                           "Catch me, and I'm yours.", "Come play with me.",
                                           "You want to follow me. Yes, you do.", "Can you catch me?"};
    PlayFolder folder;  // the message catalogue
    messages_suppressed = false;
    skip_message_pauses = true;
    int gifts_promised = 0;
    for (int run = 0; run < 60; ++run) {
        reset_map_object_table();
        const int i = place(3, CRE_CLASS_SPIRIT, 700, player_x + 4, player_y);
        Cre[3].spirit_turns = 20;
        reset_last_message();
        spirit_creature_turn(i);
        // place left the state at 0, so any other value means she has spoken. State 2 is the one
        // that comes with the promise of a gift.
        ASSERT_NE(lure_state(Cre[3]), 0);
        int said = 0;
        // No phrase is contained in another, so a count of exactly 1 means one whole phrase was
        // said.
        for (const std::string& p : phrases) said += std::string(last_message).find(p) != std::string::npos;
        EXPECT_EQ(said, 1) << last_message;
        gifts_promised += lure_state(Cre[3]) == 2;
    }
    EXPECT_GT(gifts_promised, 0);
    // Out of sight with her promise: the shirt, once.
    for (int time = 0; time < 2; ++time) {
        reset_map_object_table();
        const int i = place(3, CRE_CLASS_SPIRIT, 700, player_x + 4, player_y);
        Cre[3].spirit_turns = 20;
        lure_state(Cre[3]) = 2;
        std::memset(view_layer, ':', MAP_CELLS);
        spirit_creature_turn(i);
        EXPECT_NE(Data[i].TYPE, MK_CREATURE);
        int items = 0;
        for (const MapObject& o : Data) items += o.TYPE == MK_ITEM;
        EXPECT_EQ(items, time == 0 ? 1 : 0) << time;
        EXPECT_TRUE(Plr.forest_maids & MAIDS_GIFT_GIVEN);
        std::memset(view_layer, ' ', MAP_CELLS);
    }
    messages_suppressed = true;
    skip_message_pauses = false;
}

TEST_F(CreatureTurns, AnySpiritVanishesPastOneHundredAndFiftyTurns) {
    for (int kind : {700, 701, 702}) {
        // The value is the count before the turn: with 149 the spirit is still there afterwards,
        // with 150 it is gone. Kind 701 is tried on dry ground here, so diving plays no part.
        for (int turns : {149, 150}) {
            reset_map_object_table();
            const int i = place(3, CRE_CLASS_SPIRIT, kind, player_x + 6, player_y);
            Cre[3].spirit_turns = uint8_t(turns);
            lure_state(Cre[3]) = 1;
            spirit_creature_turn(i);
            EXPECT_EQ(Data[i].TYPE == MK_CREATURE, turns == 149) << kind << " " << turns;
        }
    }
}

TEST_F(CreatureTurns, ASpiritVanishesOnlyWhenItLeavesTheViewWindow) {
    KeptGlobals kept{view_half_w, view_half_h};
    struct Case {
        int half, off;
        bool stays;
    } cases[] = {{12, 10, true}, {12, 16, false}, {40, 34, true}, {40, 45, false}};
    // Two window sizes show that the limit follows the view and is no fixed distance: 16 squares
    // is too far with a half size of 12, yet 34 is near enough with 40. The offsets keep 2 to 6
    // squares from the edge, so the exact edge is not tested.
    for (const Case& k : cases) {
        view_half_w = view_half_h = k.half;
        reset_map_object_table();
        const int i = place(3, CRE_CLASS_SPIRIT, 702, player_x + k.off, player_y);
        Cre[3].spirit_turns = 20;
        lure_state(Cre[3]) = 3;  // it has spoken: it keeps away
        spirit_creature_turn(i);
        EXPECT_EQ(Data[i].TYPE == MK_CREATURE, k.stays) << k.half << " " << k.off;
    }
}

TEST_F(CreatureTurns, AWaterSpiritOnOpenWaterDivesAndVanishes) {
    for (int y = player_y - 2; y <= player_y + 2; ++y)
        for (int x = player_x + 4; x <= player_x + 12; ++x) terrain_layer[map_index(x, y)] = 247;
    // The water covers x 124 to 132 and y 118 to 122, and the spirit starts in its middle at (128,
    // 120), with water on all sides.
    const int i = place(3, CRE_CLASS_SPIRIT, 701, player_x + 8, player_y);
    Cre[3].spirit_turns = 20;
    lure_state(Cre[3]) = 1;
    spirit_creature_turn(i);
    EXPECT_NE(Data[i].TYPE, MK_CREATURE);
    // The player's mark of having seen it.
    EXPECT_TRUE(Plr.plr_deed_flags & DEED_WATER_SPIRIT_SEEN);
}

// ------------------------------------------------------------ hunting

TEST_F(CreatureTurns, APredatorTakesTheLaterOfTwoEquallyNearPreyAndNothingBeyondReach) {
    const int wolf_at = place(3, 3, 611, CX, CY);
    (void)wolf_at;
    Cre[3].weight = 40.0f;
    // The diet bit, the value cre_prey_match returns and the mask given to Saalista are all 2
    // here. A search with mask 1 must therefore find nothing among the same animals.
    Cre[3].diet2 = 0x2;
    place(4, 2, 600, CX + 10, CY);
    place(5, 2, 600, CX - 10, CY);
    EXPECT_EQ(cre_prey_match(3, 4), 2);
    ASSERT_EQ(Saalista(3, 2), 1);
    EXPECT_EQ(Cre[3].Puuha[0], 55);
    // Slots 4 and 5 are both 10 squares away, so the choice falls to the one met later, slot 5. A
    // scan that replaced its best only on a strictly smaller distance would pick slot 4.
    EXPECT_EQ(Cre[3].task_target[0], int32_t(Cre[5].sotu));
    // None of the other mask; none beyond 125 squares.
    pop_task(3, -1);
    EXPECT_EQ(Saalista(3, 1), 0);
    reset_map_object_table();
    place(3, 3, 611, CX, CY);
    // place wiped the wolf's record, so weight and diet are given again. Without them the empty
    // result could come from the diet and not from the distance of 126.
    Cre[3].weight = 40.0f;
    Cre[3].diet2 = 0x2;
    place(4, 2, 600, CX + 126, CY);
    EXPECT_EQ(Saalista(3, 2), 0);
    // Its own group is not prey.
    reset_map_object_table();
    place(3, 3, 611, CX, CY);
    Cre[3].weight = 40.0f;
    Cre[3].diet2 = 0x2;
    Cre[3].lauma = 9;
    place(4, 2, 600, CX + 5, CY);
    Cre[4].lauma = 9;
    EXPECT_EQ(Saalista(3, 2), 0);
}

TEST_F(CreatureTurns, AWildFoxRejectsACarcassFiveSquaresFromThePlayerAndTakesOneAtSix) {
    for (int d : {5, 6}) {
        reset_map_object_table();
        place(3, 3, 602, CX, CY);
        Cre[3].diet1 = 0x10;     // hares
        Cre[3].diet2 = 0x10000;  // carrion
        // The hare's record is filled by hand and not with place, which would also put a living
        // hare on the map. The carcass finds its kind through the slot number in its DATA.
        std::memset(&Cre[4], 0, sizeof Cre[4]);
        Cre[4].cre_class = 2;
        Cre[4].kind = 600;
        CreSlotRefs[4] = 2004;
        put_object_on_map(MK_CARCASS, player_x + d, player_y, CRE_REF_BASE + 4, 1);
        // The distance that counts is from the carcass to the player, not to the fox. With 1 as
        // the last argument the search also queues the eating.
        EXPECT_EQ(Haaskasta(3, 2, 1), d == 6 ? 1 : 0) << d;
        EXPECT_EQ(queued(3, TASK_EAT_CARCASS), d == 6) << d;
    }
    // On its own square the distance answers 1.
    reset_map_object_table();
    place(3, 3, 602, CX, CY);
    Cre[3].diet1 = 0x10;
    Cre[3].diet2 = 0x10000;
    put_object_on_map(MK_CARCASS, CX, CY, CRE_REF_BASE + 4, 1);
    EXPECT_EQ(Haaskasta(3, 2, 0), 1);
}

TEST_F(CreatureTurns, AHunterWithOneWeaponNeverHunts) {
    reset_object_store();
    ObjectRecord spear{};
    spear.item_class = ITEM_WEAPON;
    copy_text(spear.name, sizeof spear.name, "spear");
    const int a = obj_store_record(spear);
    copy_text(spear.name, sizeof spear.name, "bow");
    const int b = obj_store_record(spear);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    place(3, CRE_CLASS_HUMAN, 550, CX, CY);
    Cre[3].home_culture = 2;
    place(4, 2, 600, CX + 8, CY);
    // The mask has one bit for each culture: 1 << 2 is 4, which fits a hunter of culture 2.
    Cre[4].culture_mask1 = 1 << 2;
    Cre[3].inv_id[0] = a;
    Cre[3].inv_count[0] = 1;
    // Between this call and the next only the second weapon is added, so the change from 0 to 1
    // can come from nothing else.
    EXPECT_EQ(cre_seek_game(3), 0);
    Cre[3].inv_id[1] = b;
    Cre[3].inv_count[1] = 1;
    EXPECT_EQ(cre_seek_game(3), 1);
    EXPECT_EQ(Cre[3].Puuha[0], 69);
    EXPECT_EQ(Cre[3].task_target[0], int32_t(Cre[4].sotu));
    // Game of another culture is none.
    pop_task(3, -1);
    // 1 << 5 is 32 and shares no bit with the hunter's 4. Both weapons are still carried, so the
    // refusal comes from the culture alone.
    Cre[4].culture_mask1 = 1 << 5;
    EXPECT_EQ(cre_seek_game(3), 0);
}

}  // namespace
