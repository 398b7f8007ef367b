// A creature's steps on a small open map: the step choice by heading and
// tiers, a barred target beside it, the trail that boxes it in and thins,
// a turn's steps by speed, following whoever it follows, trying a walk out
// without a trace, and a shout that wakes the sleepers of its village.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include "base/files.h"
#include "body/creature_fights.h"
#include "creatures/creature_levels.h"
#include "creatures/turn_steps.h"
#include "creatures/creature_behaviour.h"
#include "creatures/creature_files.h"
#include "creatures/creature_species.h"
#include "creatures/creature_steps.h"
#include "creatures/creature_table.h"
#include "creatures/task_queue.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "support/kept_globals.h"
#include "ui/message_line.h"
#include "game/turn_state.h"
#include "support/play_folder.h"

#include "creature_ground.h"

namespace {

constexpr int HARE = 3;            // creature slots
constexpr int OTHER = 4;
constexpr int STEP_DX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int STEP_DY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

class CreatureSteps : public ::testing::Test {
protected:
    KeptGlobals kept_{messages_suppressed, weather};
    // What the steps write (a calf's creature file) goes to a folder of
    // the test's own, whichever test ran before.
    PlayFolder folder{false};

    void SetUp() override {
        install_folder[0] = '\0';
        copy_text(character_name, "STEPS");
        std::filesystem::create_directories(folder.file("STEPS"));
        init_terrain_types_for_date(6, 1);
        std::memset(terrain_layer, GROUND, MAP_CELLS);
        std::memset(height_layer, 0, MAP_CELLS);
        std::memset(stored_world_terrain, GROUND, MAP_CELLS);
        std::memset(view_layer, ' ', MAP_CELLS);
        reset_creature_tables();
        reset_map_object_table();
        reset_task_queue();
        reset_creature_steps();
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.map_name, "ZOOMMAP");
        Plr.spd = 12;  // a walking speed of 60
        Plr.end = 12;
        Plr.travel_mode = 1;
        player_x = 120;
        player_y = 120;
        weather.current.snow = 0;
        weather.current.snowtopice = 0;
        messages_suppressed = true;
        seed_random(7);
    }

    // A creature of the class in slot s at (x, y), walking at the speed
    // byte given (10 a turn per point: 6 keeps the player's pace).
    CreatureRecord& place(int s, uint8_t cre_class, int x = CX, int y = CY, uint8_t speed = 6) {
        std::memset(&Cre[s], 0, sizeof(CreatureRecord));
        Cre[s].cre_class = cre_class;
        Cre[s].sotu = uint32_t(5000 + s);
        Cre[s].walk_speed = speed;
        Cre[s].attr_end = 12;
        Cre[s].body_temp = 37.0f;
        CreSlotRefs[s] = 2000 + s;
        put_object_on_map(MK_CREATURE, x, y, CRE_REF_BASE + s, 1);
        return Cre[s];
    }

    void move_to(int s, int x, int y) {
        const int i = cre_datapos(s);
        Data[i].x = uint16_t(x);
        Data[i].y = uint16_t(y);
    }

    // The direction of the creature's last step from (x, y).
    int direction_from(int s, int x, int y) {
        for (int d = 0; d < 8; ++d)
            if (creature_x(s) == x + STEP_DX[d] && creature_y(s) == y + STEP_DY[d]) return d;
        return -1;
    }
};

TEST_F(CreatureSteps, AHeadingAllowsOnlyTheFiveDirectionsAheadWhileTheFirstTiersHaveCandidates) {
    place(HARE, 2);
    struct Case {
        int tx, ty;
        std::set<int> allowed;
    } cases[] = {
        {CX + 10, CY, {7, 0, 1}},          // east: nearer on x only
        {CX, CY - 10, {1, 2, 3}},          // north
        {CX - 10, CY - 10, {3}},           // north-west: the one both nearer
        {CX, CY + 10, {7}},                // south: only south-east is ahead
        {CX + 10, CY + 10, {7}},           // south-east, both nearer
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int k = 0; k < 40; ++k) {
            move_to(HARE, CX, CY);
            cre_clear_trail(HARE);
            Cre[HARE].Suunta = 1;
            EXPECT_EQ(askel_kohti_paikkaa(c.tx, HARE, c.ty), 0);
            const int d = direction_from(HARE, CX, CY);
            seen.insert(d);
            EXPECT_EQ(Cre[HARE].Suunta, d);
            EXPECT_EQ(Cre[HARE].trail_x[0], creature_x(HARE));
        }
        EXPECT_EQ(seen, c.allowed) << "target " << c.tx - CX << "," << c.ty - CY;
    }
}

TEST_F(CreatureSteps, ATargetReachedOrBarredBesideItAnswersReachedWithoutAStep) {
    const uint8_t wall = barred_code();
    ASSERT_NE(wall, 0);
    place(HARE, 2);
    // On the target: reached, nothing moves.
    EXPECT_EQ(askel_kohti_paikkaa(CX, HARE, CY), 1);
    EXPECT_EQ(Kulje_Paikkaan(HARE, CX, CY), 1);
    EXPECT_EQ(creature_x(HARE), CX);
    EXPECT_EQ(Cre[HARE].trail_x[0], 0);
    // A barred square beside it is as near as it gets.
    terrain_layer[map_index(CX + 1, CY + 1)] = wall;
    EXPECT_EQ(askel_kohti_paikkaa(CX + 1, HARE, CY + 1), 1);
    EXPECT_EQ(creature_x(HARE), CX);
    EXPECT_EQ(creature_y(HARE), CY);
    // Another creature on it bars it too.
    place(OTHER, 2, CX - 1, CY);
    EXPECT_EQ(askel_kohti_paikkaa(CX - 1, HARE, CY), 1);
    EXPECT_EQ(creature_x(HARE), CX);
    // Two squares off, a step is taken and the target not reached.
    EXPECT_EQ(askel_kohti_paikkaa(CX + 2, HARE, CY), 0);
    EXPECT_NE(creature_x(HARE), CX);
}

// With the alternative pathing a track a little aside beats the plain
// square straight on. A track left, and one purged, while the creatures
// take their turn counts at the very next step.
TEST_F(CreatureSteps, ATrackLeftOrPurgedDuringTheWalkSteersTheNextStep) {
    place(HARE, 2);
    place(OTHER, 2, CX - 40, CY);
    alternative_pathing = 1;
    auto step = [&] {
        move_to(HARE, CX, CY);
        cre_clear_trail(HARE);
        Cre[HARE].Suunta = 0;
        askel_kohti_paikkaa(CX + 10, HARE, CY + 10);
        return direction_from(HARE, CX, CY);
    };
    begin_map_object_walk();
    EXPECT_EQ(step(), 7);  // south-east, nearer on both axes
    const int east = put_object_on_map(MK_TRACK, CX + 1, CY, 0, 1);
    ASSERT_GE(east, 0);
    EXPECT_EQ(step(), 0);  // along the track
    free_map_object(east);
    EXPECT_EQ(step(), 7);
    // A track on the south square, purged with the other marks of the table.
    ASSERT_GE(put_object_on_map(MK_TRACK, CX, CY + 1, 0, 1), 0);
    EXPECT_EQ(step(), 6);
    EXPECT_GT(purge_map_objects(), 0);
    EXPECT_EQ(step(), 7);
    end_map_object_walk();
    alternative_pathing = 0;
}

TEST_F(CreatureSteps, AFailedStepThinsTheTrail) {
    place(HARE, 2);
    CreatureRecord& c = Cre[HARE];
    // Pacing over a few squares (x equals the fourth entry): everything
    // but the newest forgotten.
    for (int i = 0; i < TRAIL_LENGTH; ++i) {
        c.trail_x[i] = i % 2 ? CX + 1 : CX;
        c.trail_y[i] = CY;
    }
    c.trail_x[3] = CX;
    cre_thin_trail(HARE);
    EXPECT_EQ(c.trail_x[0], 0);
    EXPECT_EQ(c.trail_y[0], 0);
    for (int i = 1; i < TRAIL_LENGTH; ++i) {
        EXPECT_EQ(c.trail_x[i], CX) << i;
        EXPECT_EQ(c.trail_y[i], CY) << i;
    }
    // Otherwise the trail moves back by one, the oldest entry dropping off.
    for (int i = 0; i < TRAIL_LENGTH; ++i) {
        c.trail_x[i] = 300 + i;
        c.trail_y[i] = 100 + i;
    }
    cre_thin_trail(HARE);
    EXPECT_EQ(c.trail_x[0], 0);
    for (int i = 1; i < TRAIL_LENGTH; ++i) EXPECT_EQ(c.trail_x[i], 300 + i - 1) << i;
}

TEST_F(CreatureSteps, ACreatureBoxedInByWallsAndItsTrailGetsFree) {
    const uint8_t wall = barred_code();
    place(HARE, 2);
    // Walls all round but the east; it came in from the east and paced.
    for (int d = 0; d < 8; ++d)
        if (d != 0) terrain_layer[map_index(CX + STEP_DX[d], CY + STEP_DY[d])] = wall;
    CreatureRecord& c = Cre[HARE];
    for (int i = 0; i < TRAIL_LENGTH; ++i) {
        c.trail_x[i] = CX + i;
        c.trail_y[i] = CY;
    }
    c.Suunta = 4;
    int turns = 0;
    while (creature_x(HARE) == CX && turns < 20) {
        askel_kohti_paikkaa(CX - 30, HARE, CY);
        ++turns;
    }
    EXPECT_EQ(creature_x(HARE), CX + 1) << "still boxed after " << turns << " turns";
}

// In the turn's walk a step asks only the squares of the tiers it tries
// where asking changes nothing else; the squares it never asks (its trail,
// the tiers after the one it took) leave its count of fences met as asking
// them would have, as a step outside the walk (which asks all) leaves it.
TEST_F(CreatureSteps, TheSquaresAStepLeavesUnaskedCountTheFencesAsAskingThemWould) {
    const uint8_t wall = barred_code();
    constexpr uint8_t FENCE = 42;
    constexpr int WEST = 4;  // the open square lies behind, on the trail
    struct Case {
        const char* what;
        uint8_t around;   // the squares all round
        uint8_t behind;   // the square to the west
        bool crowded;     // other creatures stand all round
        int obstacle;     // the count afterwards (3 before)
    } cases[] = {
        {"open ground, other creatures all round", GROUND, GROUND, true, 0},
        {"walls, open ground behind on the trail", wall, GROUND, false, 0},
        {"walls, a fence behind on the trail", wall, FENCE, false, 4},
        {"walls all round", wall, wall, false, 3},
    };
    for (const Case& c : cases) {
        for (const bool in_walk : {false, true}) {
            SetUp();
            for (int d = 0; d < 8; ++d)
                terrain_layer[map_index(CX + STEP_DX[d], CY + STEP_DY[d])] = d == WEST ? c.behind : c.around;
            CreatureRecord& hare = place(HARE, 2);
            hare.weight = 40.0f;  // too heavy to slip through a fence
            hare.obstacle = 3;
            hare.Suunta = 0;
            for (int i = 0; i < TRAIL_LENGTH; ++i) {
                hare.trail_x[i] = CX + STEP_DX[WEST];
                hare.trail_y[i] = CY;
            }
            if (c.crowded)
                for (int d = 0; d < 8; ++d) place(OTHER + d, 2, CX + STEP_DX[d], CY + STEP_DY[d]);
            if (in_walk) begin_map_object_walk();
            const int reached = askel_kohti_paikkaa(CX + 30, HARE, CY);
            if (in_walk) end_map_object_walk();
            const char* where = in_walk ? " (in the walk)" : " (outside it)";
            EXPECT_EQ(reached, 0) << c.what << where;
            EXPECT_EQ(creature_x(HARE), CX) << c.what << where;
            EXPECT_EQ(int(Cre[HARE].obstacle), c.obstacle) << c.what << where;
        }
    }
}

// In a walk, around a quiet mover, the step is taken with what asking its
// square found; outside one every square is asked again before the step.
// Both steps must play alike: the same draws in the same order (a steep
// climb's, the track's), the same record, the same table and terrain.
TEST_F(CreatureSteps, AStepTakenWithWhatItsAskingFoundPlaysAsOneAskedAfresh) {
    constexpr uint8_t DOOR_OPEN = 22;
    struct Case {
        const char* what;
        uint8_t cre_class;
        int height_ahead;  // of the squares east of the start
        uint8_t under;     // the square the creature starts on
        uint32_t seed;
        bool moves;        // whether the step is made (a steep climb fails 9 in 10)
        bool track;        // whether it leaves a track
    } cases[] = {
        {"an animal on level ground", 2, 0, GROUND, 8, true, true},
        {"an animal failing a climb of two", 2, 2, GROUND, 7, false, false},
        {"an animal making a climb of two", 2, 2, GROUND, 13, true, true},
        {"a person leaving an open door, which it shuts", CRE_CLASS_HUMAN, 0, DOOR_OPEN, 7, true, false},
    };
    struct Outcome {
        int reached, x, y, next_draw;
        uint8_t behind;
        CreatureRecord record;
        std::vector<MapObject> table;
    };
    for (const Case& k : cases) {
        Outcome seen[2];
        for (const bool in_walk : {false, true}) {
            SetUp();
            seed_random(k.seed);
            for (int d = 0; d < 8; ++d)
                if (STEP_DX[d] == 1) height_layer[map_index(CX + 1, CY + STEP_DY[d])] = uint8_t(k.height_ahead);
            terrain_layer[map_index(CX, CY)] = k.under;
            // A heavy walker and a keen tracker: most steps leave a track.
            copy_text(Plr.skill_name[0], sizeof Plr.skill_name[0], "TRACKING");
            Plr.skill_level[0] = 95;
            CreatureRecord& walker = place(HARE, k.cre_class);
            walker.weight = 200.0f;
            walker.attr_agi = 21;  // climbs up to three
            walker.Suunta = 0;
            walker.obstacle = 2;
            if (in_walk) begin_map_object_walk();
            Outcome& o = seen[in_walk];
            o.reached = askel_kohti_paikkaa(CX + 10, HARE, CY);
            if (in_walk) end_map_object_walk();
            o.x = creature_x(HARE);
            o.y = creature_y(HARE);
            o.behind = terrain_layer[map_index(CX, CY)];
            o.record = Cre[HARE];
            o.table.assign(Data, Data + MAP_OBJECT_COUNT);
            o.next_draw = random_below(1000000);
        }
        SCOPED_TRACE(k.what);
        EXPECT_EQ(seen[1].x != CX, k.moves);
        EXPECT_EQ(std::count_if(seen[1].table.begin(), seen[1].table.end(),
                                [](const MapObject& m) { return m.TYPE == MK_TRACK; }),
                  k.track ? 1 : 0);
        EXPECT_EQ(seen[1].reached, seen[0].reached);
        EXPECT_EQ(seen[1].x, seen[0].x);
        EXPECT_EQ(seen[1].y, seen[0].y);
        EXPECT_EQ(int(seen[1].behind), int(seen[0].behind));
        EXPECT_EQ(seen[1].next_draw, seen[0].next_draw);
        EXPECT_EQ(std::memcmp(&seen[1].record, &seen[0].record, sizeof(CreatureRecord)), 0);
        EXPECT_EQ(std::memcmp(seen[1].table.data(), seen[0].table.data(), sizeof(MapObject) * MAP_OBJECT_COUNT), 0);
    }
}

TEST_F(CreatureSteps, AFasterCreatureTakesMoreStepsAndStopsWhereItArrives) {
    // Towards the north-east, heading that way, each step is the one both
    // nearer.
    struct Case {
        uint8_t speed;
        int target;  // squares north-east
        int steps;
        int reached;
    } cases[] = {
        {6, 10, 1, 0},   // the player's pace
        {12, 10, 2, 0},  // twice the player's speed
        {18, 10, 3, 0},  // three times
        {18, 1, 1, 1},   // a target one square off: it stops there
        {18, 2, 2, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << int(k.speed) << " target " << k.target);
        reset_map_object_table();
        place(HARE, 2, CX, CY, k.speed);
        Cre[HARE].Suunta = 1;
        EXPECT_EQ(Kulje_Paikkaan(HARE, CX + k.target, CY - k.target), k.reached);
        EXPECT_EQ(creature_x(HARE) - CX, k.steps);
        EXPECT_EQ(CY - creature_y(HARE), k.steps);
    }
}

TEST_F(CreatureSteps, FollowersKeepTheirGapToThePlayer) {
    struct Case {
        const char* who;
        uint8_t cre_class;
        int32_t owner;
        uint8_t status;
        int32_t party;
        int distance;
        int follows;    // mode 0
        int stepped;    // mode 1
    } cases[] = {
        {"a companion two off steps", CRE_CLASS_HUMAN, 0, 0, PARTY_MEMBER, 2, 1, 1},
        {"a companion beside the player stays", CRE_CLASS_HUMAN, 0, 0, PARTY_MEMBER, 1, 1, 0},
        {"a stranger does not follow", CRE_CLASS_HUMAN, 0, 0, 0, 3, 0, 0},
        {"a leashed animal keeps within one", 2, 0, CRE_STATUS_TIED, 0, 2, 1, 1},
        {"a pet that is neither a dog nor leashed does not follow", 2, OWNER_PLAYER, 0, 0, 6, 0, 0},
        {"a free animal does not follow", 2, 0, 0, 0, 6, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.who);
        reset_map_object_table();
        CreatureRecord& c = place(HARE, k.cre_class, player_x + k.distance, player_y);
        c.owner = k.owner;
        c.cre_status = k.status;
        c.party_flags = k.party;
        c.Suunta = 4;
        EXPECT_EQ(cre_follow_leader(HARE, 0), k.follows);
        EXPECT_EQ(cre_follow_leader(HARE, 1), k.stepped);
        EXPECT_EQ(creature_x(HARE), player_x + k.distance - k.stepped);
    }
    // A leader that is not on the map leads nobody.
    reset_map_object_table();
    CreatureRecord& led = place(HARE, 2, player_x + 4, player_y);
    led.owner = 7777;
    led.cre_bits = CRE_BITS_OWNED;
    led.bfdom = BFDOM_RANDOM_GAP;
    EXPECT_EQ(cre_follow_leader(HARE, 0), 0);
    place(OTHER, 2, player_x + 20, player_y).sotu = 7777;
    EXPECT_EQ(cre_follow_leader(HARE, 0), 1);
    EXPECT_EQ(cre_follow_leader(HARE, 1), 1);  // far from its leader, not from the player
    EXPECT_EQ(creature_x(HARE), player_x + 5);
    // The player's own dog keeps a gap of 1 to 5.
    reset_map_object_table();
    CreatureRecord& dog = place(HARE, 3, player_x + 6, player_y);
    dog.kind = 618;
    dog.owner = OWNER_PLAYER;
    EXPECT_EQ(cre_follow_leader(HARE, 1), 1);
    EXPECT_NE(dog.bfdom & BFDOM_RANDOM_GAP, 0);
}

TEST_F(CreatureSteps, TryingAWalkOutLeavesTheMapAndTheCreatureAsTheyWereButForItsTrail) {
    const uint8_t wall = barred_code();
    CreatureRecord& c = place(HARE, 2);
    place(OTHER, 2, CX + 40, CY + 3);
    c.Suunta = 2;
    c.trail_x[0] = CX - 1;
    c.trail_y[0] = CY;
    c.exertion = 3;
    // As it stands after the trial: all as it was, but the trail cleared
    // for the walk.
    CreatureRecord before = c;
    std::memset(before.trail_x, 0, sizeof before.trail_x);
    std::memset(before.trail_y, 0, sizeof before.trail_y);
    std::vector<MapObject> data(Data, Data + MAP_OBJECT_COUNT);
    messages_suppressed = false;

    // Far off on open ground: 100 steps would not get there.
    EXPECT_EQ(cre_can_reach_place(HARE, CX + 150, CY), 0);
    EXPECT_EQ(std::memcmp(&before, &c, sizeof c), 0);
    EXPECT_EQ(std::memcmp(data.data(), Data, sizeof Data), 0);
    EXPECT_FALSE(messages_suppressed);
    // Within reach, even where the trial walk moved it 40 squares.
    EXPECT_EQ(cre_can_reach_place(HARE, CX + 40, CY), 1);
    EXPECT_EQ(std::memcmp(&before, &c, sizeof c), 0);
    EXPECT_EQ(std::memcmp(data.data(), Data, sizeof Data), 0);
    // Walled in, the target beyond the wall is out of reach.
    for (int y = CY - 30; y <= CY + 30; ++y) terrain_layer[map_index(CX + 5, y)] = wall;
    EXPECT_EQ(cre_can_reach_place(HARE, CX + 10, CY), 0);
    EXPECT_EQ(std::memcmp(data.data(), Data, sizeof Data), 0);
}

TEST_F(CreatureSteps, AVillagersShoutWakesTheSleepersOfItsVillageAnywhere) {
    struct Case {
        const char* who;
        uint8_t status;
        int32_t party;
        int woken;
    } cases[] = {
        {"a villager wakes its own", 0, 0, 1},
        {"a visitor wakes nobody", 5, 0, 0},
        {"a companion wakes nobody", 0, PARTY_MEMBER, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.who);
        reset_map_object_table();
        CreatureRecord& shouter = place(HARE, CRE_CLASS_HUMAN);
        shouter.lauma = 44;
        shouter.cre_status = k.status;
        shouter.party_flags = k.party;
        CreatureRecord& sleeper = place(OTHER, CRE_CLASS_HUMAN, CX + 150, CY + 150);
        sleeper.lauma = 44;
        sleeper.move_mode = MOVE_MODE_ASLEEP;
        CreatureRecord& stranger = place(5, CRE_CLASS_HUMAN, CX + 3, CY);
        stranger.lauma = 45;
        stranger.move_mode = MOVE_MODE_ASLEEP;
        cre_shout(HARE, "Wake up, 100% now!");
        EXPECT_EQ(sleeper.move_mode != MOVE_MODE_ASLEEP, bool(k.woken));
        EXPECT_EQ(stranger.move_mode, MOVE_MODE_ASLEEP);
    }
    // The player's shout wakes nobody.
    Cre[OTHER].move_mode = MOVE_MODE_ASLEEP;
    cre_shout(-1, "Hey!");
    EXPECT_EQ(Cre[OTHER].move_mode, MOVE_MODE_ASLEEP);
}

}  // namespace

namespace {

TEST_F(CreatureSteps, AnElkCowBringsForthACalfThatSharesANewGroupWithHer) {
    struct Case {
        int kind;
        uint8_t sex_age;
        int made;
        bool group;
    } cases[] = {
        {660, 0, 1, true},          // an elk cow
        {605, 0, 1, true},          // a she-bear
        {620, 0, 1, false},         // a forest reindeer: no group
        {660, SEX_MALE, 0, false},  // a bull
        {660, SEX_YOUNG, 0, false},
        {611, 0, 0, false},         // a wolf has no young here
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        reset_creature_tables();
        reset_map_object_table();
        Plr.quest_id_counter = 40;
        creature_template(k.kind);
        CreScratch.sex_age = k.sex_age;
        const int ref = append_and_load_creature(CreScratch);
        ASSERT_NE(ref, CRE_NO_CREATURE);
        const int mother = ref - CRE_REF_BASE;
        put_object_on_map(MK_CREATURE, CX, CY, ref, 1);
        const uint32_t sotu = Cre[mother].sotu;
        EXPECT_EQ(cre_spawn_kin(mother, 1), k.made);
        int young = -1;
        for (int s = 0; s < CRE_SLOTS; ++s)
            if (s != mother && CreSlotRefs[s] != 0 && uint32_t(Cre[s].follow_sotu) == sotu) young = s;
        if (!k.made) {
            EXPECT_EQ(young, -1);
            continue;
        }
        ASSERT_GE(young, 0);
        EXPECT_EQ(Cre[young].kind, k.kind);
        EXPECT_EQ(creature_x(young), CX);
        EXPECT_EQ(creature_y(young), CY);
        EXPECT_EQ(cre_by_sotu(Cre[young].sotu), young);
        if (k.group) {
            EXPECT_EQ(Cre[mother].lauma, 41);
            EXPECT_EQ(Cre[young].lauma, 41);
            EXPECT_EQ(Cre[mother].lstatus, 1);
        } else {
            EXPECT_EQ(Plr.quest_id_counter, 40);
        }
    }
}

}  // namespace

namespace {

TEST_F(CreatureSteps, ARefugeHoldsAFewTurnsAndTheFlightEndsBeyondTheSafeDistance) {
    CreatureRecord& c = place(HARE, 2, CX, CY, 12);
    std::set<int> turns;
    for (int k = 0; k < 200; ++k) {
        c.flee_x = c.flee_y = 0;
        const TaskPoint r = Hae_Pakopaikka(HARE, CX + 3, CY + 1);
        turns.insert(c.flee_state);
        // Away from the threat on x (it lies more along x), 25 squares in
        // all on the two axes.
        EXPECT_LT(r.x, CX);
        EXPECT_EQ(std::abs(r.x - CX) + std::abs(r.y - CY), 25);
    }
    EXPECT_EQ(*turns.begin(), 3);
    EXPECT_EQ(*turns.rbegin(), 22);

    // Fleeing from the player: it runs until the player is beyond 30
    // squares (and 2 more for each point of caution).
    reset_map_object_table();
    CreatureRecord& h = place(HARE, 2, player_x + 5, player_y, 12);
    h.threat_x = uint16_t(player_x);
    h.threat_y = uint16_t(player_y);
    h.caution = 1;
    int runs = 0;
    while (!Pakene(HARE) && runs < 60) ++runs;
    EXPECT_LT(runs, 60);
    const int away = std::max(std::abs(creature_x(HARE) - player_x), std::abs(creature_y(HARE) - player_y));
    EXPECT_GT(away, 32);
    EXPECT_LE(away, 35);
    EXPECT_EQ(h.flee_x, 0);
}

// A stored refuge is kept while it is worth running for, and dropped once
// the creature is near it on either axis, when its turns run out, or when
// it lies by the threat or no farther from it than the creature itself.
TEST_F(CreatureSteps, AStoredRefugeIsDroppedWhenNearOnEitherAxisOrNoLongerAway) {
    CreatureRecord& c = place(HARE, 2, CX, CY, 12);
    struct Case {
        const char* what;
        int fx, fy;
        uint8_t turns;
        int tx, ty;
        bool kept;
    } cases[] = {
        {"far on both axes", CX - 20, CY + 10, 5, CX + 3, CY, true},
        {"near on x", CX - 2, CY - 10, 5, CX + 3, CY + 30, false},
        {"near on y", CX - 20, CY + 2, 5, CX + 3, CY, false},
        {"its turns run out", CX - 20, CY + 10, 0, CX + 3, CY, false},
        {"more turns than a refuge gets", CX - 20, CY + 10, 51, CX + 3, CY, false},
        {"by the threat", CX - 20, CY + 10, 5, CX - 22, CY + 12, false},
        {"no farther from the threat", CX + 20, CY + 10, 5, CX + 10, CY, false},
    };
    for (const Case& k : cases) {
        c.flee_x = k.fx;
        c.flee_y = k.fy;
        c.flee_state = k.turns;
        const TaskPoint r = Hae_Pakopaikka(HARE, k.tx, k.ty);
        EXPECT_EQ(r.x == k.fx && r.y == k.fy, k.kept) << k.what;
        EXPECT_EQ(c.flee_x == k.fx && c.flee_y == k.fy, k.kept) << k.what;
        EXPECT_GE(c.flee_state, k.kept ? k.turns : 3) << k.what;
    }
}

// A swimmer caught on land runs for the nearest open water; without water
// in reach it runs away from the threat as others do.
TEST_F(CreatureSteps, ASwimmerOnLandTakesTheNearestWaterForItsRefuge) {
    CreatureRecord& b = place(HARE, 19, CX, CY, 12);
    b.mobility = MOBILITY_SWIMMER;
    TaskPoint r = Hae_Pakopaikka(HARE, CX + 3, CY);
    EXPECT_LT(r.x, CX) << "no water: away from the threat";
    for (int y = CY - 2; y <= CY + 2; ++y)
        for (int x = CX + 6; x <= CX + 9; ++x) terrain_layer[map_index(x, y)] = WATER;
    b.flee_x = b.flee_y = 0;
    r = Hae_Pakopaikka(HARE, CX - 3, CY);
    EXPECT_EQ(r.x, CX + 6);
    EXPECT_EQ(r.y, CY);
    EXPECT_GE(b.flee_state, 3);
    // In the water it runs from the threat as any creature.
    move_to(HARE, CX + 7, CY);
    b.flee_x = b.flee_y = 0;
    r = Hae_Pakopaikka(HARE, CX + 10, CY);
    EXPECT_LT(r.x, CX + 7);
}

// A turn of flight lowers the creature's fear; one startled up its tree
// stays there while its tree turns last; one engaged with an opponent
// holds its guard at its side (stance 8), which slows it.
TEST_F(CreatureSteps, FlightCountsFearAndTreeTurnsAndSetsTheStanceOfOneEngaged) {
    player_x = CX + 3;
    player_y = CY;
    CreatureRecord& s = place(HARE, 13, CX, CY, 12);
    s.kind = 604;
    s.air_state = AIR_IN_TREE;
    s.tree_turns = 2;
    s.fear_countdown = 5;
    for (int turn = 0; turn < 2; ++turn) {
        EXPECT_EQ(Pakene(HARE), 0);
        EXPECT_EQ(creature_x(HARE), CX) << "it stays up its tree";
        EXPECT_EQ(creature_y(HARE), CY);
    }
    EXPECT_EQ(s.tree_turns, 0);
    EXPECT_EQ(s.fear_countdown, 3);
    Pakene(HARE);
    EXPECT_NE(creature_x(HARE), CX) << "the tree turns over, it runs";
    EXPECT_EQ(s.fear_countdown, 2);
    EXPECT_EQ(s.shield_cover, 0) << "no opponent";

    reset_map_object_table();
    CreatureRecord& h = place(OTHER, 2, CX, CY, 12);
    h.fight_target = FIGHT_TARGET_NONE;
    cre_set_target(OTHER, -1);
    Pakene(OTHER);
    EXPECT_EQ(h.shield_cover, 8);
}

// A squirrel climbs a tree beside it unless its wounds are more than its
// endurance bears; how often it was struck in the fight does not count.
TEST_F(CreatureSteps, ASquirrelClimbsATreeBesideItUnlessBadlyWounded) {
    uint8_t tree = 0;
    for (int code = 1; code < 256 && tree == 0; ++code)
        if (terrain_flags_of(code) & TF_YOUNG_TREE) tree = uint8_t(code);
    ASSERT_NE(tree, 0);
    struct Case {
        const char* what;
        bool tree_beside;
        uint8_t injury, struck;
        bool climbs;
    } cases[] = {
        {"unhurt beside a tree", true, 0, 0, true},
        {"struck often, lightly hurt", true, 5, 20, true},
        {"wounds as much as its endurance", true, 12, 0, true},
        {"wounds beyond its endurance", true, 13, 0, false},
        {"no tree beside it", false, 0, 0, false},
    };
    for (const Case& k : cases) {
        std::memset(terrain_layer, GROUND, MAP_CELLS);
        if (k.tree_beside) terrain_layer[map_index(CX - 1, CY + 1)] = tree;
        reset_map_object_table();
        CreatureRecord& s = place(HARE, 13, CX, CY);
        s.kind = 604;
        s.injury = k.injury;
        s.haavat = k.struck;
        EXPECT_EQ(cre_climb_tree(HARE), k.climbs ? 1 : 0) << k.what;
        EXPECT_EQ(s.air_state, k.climbs ? AIR_IN_TREE : 0) << k.what;
        if (k.climbs) {
            EXPECT_EQ(creature_x(HARE), CX - 1) << k.what;
            EXPECT_EQ(creature_y(HARE), CY + 1) << k.what;
        }
    }
}

// A creature that takes flight runs away from where its threat stands now,
// whichever side that is: the flight itself notes the threat's square (the
// record's square starts unset, and a flight from it ran every creature
// toward the same corner of the map, the player's side or not).
TEST_F(CreatureSteps, AFleeingCreatureRunsAwayFromThePlayerOnAnySide) {
    struct Case {
        const char* side;
        int px, py;  // the player's offset from the hare
    };
    const Case cases[] = {
        {"north-east", 3, -3}, {"south-east", 3, 3}, {"south-west", -3, 3}, {"north-west", -3, -3},
        {"east", 4, 1},        {"south", -1, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.side);
        reset_map_object_table();
        CreatureRecord& h = place(HARE, 2, CX, CY, 12);
        h.fight_target = FIGHT_TARGET_NONE;
        player_x = CX + k.px;
        player_y = CY + k.py;
        for (int turn = 0; turn < 4; ++turn) Pakene(HARE);
        const int hx = creature_x(HARE) - CX, hy = creature_y(HARE) - CY;
        EXPECT_GT(std::max(std::abs(hx - k.px), std::abs(hy - k.py)), 4) << hx << "," << hy;
        // Along each axis the player lies more on, never toward the player.
        if (std::abs(k.px) >= std::abs(k.py)) {
            EXPECT_LT(hx * k.px, 0) << hx << "," << hy;
        }
        if (std::abs(k.py) >= std::abs(k.px)) {
            EXPECT_LT(hy * k.py, 0) << hx << "," << hy;
        }
        EXPECT_EQ(h.threat_x, player_x);
        EXPECT_EQ(h.threat_y, player_y);
    }
}

}  // namespace
