// The senses, reactions, turn, step and death of creatures on a small open
// map: hearing and its reach, the hidden player's cover, who counts as an
// ally, a hare that never turns on the player, what the player is told of
// seen and heard doings, the checks of a creature's turn (the advantage,
// the player's cell, traps, drowning), the step's rules (the play area,
// obstacles, fire and creatures, heights, doors) and a death's carcass,
// dropped things and the log of the player's kills.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/platform.h"
#include "body/creature_fights.h"
#include "creatures/creature_behaviour.h"
#include "creatures/creature_death.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_events.h"
#include "creatures/creature_files.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_party.h"
#include "creatures/creature_queries.h"
#include "creatures/creature_senses.h"
#include "creatures/creature_society.h"
#include "creatures/creature_table.h"
#include "creatures/creature_traits.h"
#include "creatures/creature_turn_index.h"
#include "creatures/movement_modes.h"
#include "creatures/player_step.h"
#include "creatures/task_queue.h"
#include "game/player.h"
#include "game/save_set.h"
#include "game/turn_state.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/map_objects.h"
#include "objects/object_store.h"
#include "objects/track_index.h"
#include "support/fixture_world.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "society/villages.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"

#include "creature_ground.h"

namespace {

constexpr uint8_t OPEN_WATER = 247, DOOR_CLOSED = 254, DOOR_OPEN = 22;
constexpr int A = 3, B = 4;        // creature slots

uint8_t code_with(uint32_t want, uint32_t without) {
    for (int code = 1; code < 256; ++code) {
        const uint32_t f = terrain_flags_of(code);
        if ((f & want) == want && !(f & without)) return uint8_t(code);
    }
    return 0;
}

class CreatureSenses : public ::testing::Test {
protected:
    KeptGlobals kept_{messages_suppressed, skip_message_pauses, allow_repeated_message, weather};
    void SetUp() override {
        init_terrain_types_for_date(6, 1);
        std::memset(terrain_layer, GROUND, MAP_CELLS);
        std::memset(height_layer, 0, MAP_CELLS);
        std::memset(stored_world_terrain, GROUND, MAP_CELLS);
        std::memset(view_layer, '.', MAP_CELLS);
        reset_creature_tables();
        reset_map_object_table();
        reset_task_queue();
        reset_object_store();
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.map_name, "ZOOMMAP");
        Plr.bodytemp = 37;
        Plr.days_played = 40;
        Plr.month = 6;
        player_x = PX;
        player_y = PY;
        facing = 0;
        weather.current.snow = 0;
        weather.current.snowtopice = 0;
        tactical_advantage = ADVANTAGE_NOBODY;
        messages_suppressed = false;
        allow_repeated_message = true;
        skip_message_pauses = true;
        heard_message_text[0] = 0;
        reset_last_message();
        seed_random(11);
    }
    void TearDown() override {
        std::memset(view_layer, VIEW_UNSEEN, MAP_CELLS);
        reset_creature_tables();
        reset_map_object_table();
        reset_object_store();
        copy_text(Plr.map_name, "BIGMAP");
    }

    // A creature of the class and kind in slot s at (x, y).
    static CreatureRecord& place(int s, uint8_t cls, int kind, int x, int y) {
        std::memset(&Cre[s], 0, sizeof(CreatureRecord));
        CreatureRecord& c = Cre[s];
        c.cre_class = cls;
        c.kind = kind;
        c.sotu = uint32_t(5000 + s);
        c.attr_end = c.attr_dex = c.attr_agi = c.attr_str = 12;
        c.attr_hrg = 10;
        c.weight = 40.0f;
        c.body_temp = 37.0f;
        c.fight_target = FIGHT_TARGET_NONE;
        c.home_culture = 1;
        copy_text(c.name, sizeof c.name, "beast");
        CreSlotRefs[s] = 2000 + s;
        put_object_on_map(MK_CREATURE, x, y, CRE_REF_BASE + s, 1);
        return c;
    }
    static void move_to(int s, int x, int y) {
        const int i = cre_datapos(s);
        Data[i].x = uint16_t(x);
        Data[i].y = uint16_t(y);
    }
    static std::string told() { return last_message; }
    // A creature like the one of slot `from` (of its own identity) made in
    // slot s, as a creature's making writes it.
    static void make_anew_in_slot(int s, int from) {
        CreatureRecord made = Cre[from];
        made.sotu = 7777;
        Cre[s] = made;
        turn_index_creature_made(s);
    }
};

// ------------------------------------------------------------ hearing

TEST_F(CreatureSenses, HearingReachesHearingTimesNoiseAndNoFarther) {
    place(A, 2, 600, PX, PY);
    Cre[A].attr_hrg = 10;
    struct Case {
        int distance, noise;
        bool ever;
    } cases[] = {
        {1, 0, false},   // a perfect sneak, however close
        {10, 1, true},   // just within reach
        {11, 1, false},  // one cell beyond
        {21, 2, false},
        {20, 2, true},
    };
    for (const Case& c : cases) {
        int heard = 0;
        for (int i = 0; i < 2000; ++i) heard += cre_hears(A, PX + c.distance, PY, c.noise);
        EXPECT_EQ(heard > 0, c.ever) << "distance " << c.distance << " noise " << c.noise << ": " << heard;
    }
    // With perception off nothing is heard at all.
    perception_on = 0;
    int heard = 0;
    for (int i = 0; i < 200; ++i) heard += cre_hears(A, PX + 1, PY, 3);
    perception_on = 1;
    EXPECT_EQ(heard, 0);
}

TEST_F(CreatureSenses, AnAdjacentCreatureAlwaysSeesThroughTheHideout) {
    const uint8_t tree = code_with(TF_YOUNG_TREE, 0);
    ASSERT_NE(tree, 0);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) terrain_layer[map_index(PX + dx, PY + dy)] = tree;
    place(A, 2, 611, PX + 1, PY);
    Cre[A].attr_hrg = 1;
    for (int i = 0; i < 300; ++i) {
        Plr.hiding = 1;
        EXPECT_EQ(cre_notices_hideout(A, cre_datapos(A)), 1);
        EXPECT_EQ(Plr.hiding, 0);  // in view: the player is found out
    }
    // Six cells off, under nine trees, the poor ear seldom finds it.
    move_to(A, PX + 6, PY);
    int noticed = 0;
    for (int i = 0; i < 300; ++i) noticed += cre_notices_hideout(A, cre_datapos(A));
    EXPECT_LT(noticed, 60);
}

// ------------------------------------------------------------ allies

TEST_F(CreatureSenses, AlliesByKindGroupCultureAndOwner) {
    struct Side {
        uint8_t cls;
        int kind;
        int32_t lauma;
        uint8_t culture, status;
    };
    struct Case {
        Side a, b;
        int allies;
        const char* what;
    } cases[] = {
        {{3, 611, 0, 1, 0}, {3, 611, 0, 1, 0}, 1, "two wolves"},
        {{15, 618, 0, 1, 0}, {15, 618, 0, 1, 0}, 0, "two stray dogs"},
        {{20, 612, 0, 1, 0}, {20, 612, 0, 1, 0}, 0, "two ermines"},
        {{2, 600, 0, 1, 0}, {2, 600, 0, 1, 0}, 0, "two hares (not of the herd kinds)"},
        {{2, 600, 7, 1, 0}, {3, 611, 7, 1, 0}, 1, "one group"},
        {{1, 500, 0, 11, 0}, {1, 500, 0, 11, 0}, 1, "two Rororad warriors"},
        {{1, 540, 0, 3, 0}, {1, 540, 0, 3, 0}, 1, "one culture"},
        {{1, 540, 0, 3, 20}, {1, 540, 0, 3, 0}, 0, "a robber among them"},
        {{1, 540, 0, 3, 0}, {1, 540, 0, 4, 0}, 0, "two cultures"},
        {{1, 510, 0, 5, 0}, {1, 510, 0, 6, 0}, 1, "two foreign traders"},
    };
    for (const Case& c : cases) {
        CreatureRecord& a = place(A, c.a.cls, c.a.kind, PX + 5, PY);
        a.lauma = c.a.lauma, a.home_culture = c.a.culture, a.cre_status = c.a.status;
        CreatureRecord& b = place(B, c.b.cls, c.b.kind, PX + 6, PY);
        b.lauma = c.b.lauma, b.home_culture = c.b.culture, b.cre_status = c.b.status;
        EXPECT_EQ(cre_are_allies(A, B), c.allies) << c.what;
        EXPECT_EQ(cre_are_allies(B, A), c.allies) << c.what << " (swapped)";
        reset_map_object_table();
    }
    // A dog stands by its owner; the player's own wolf is nobody's ally.
    place(A, 1, 540, PX + 5, PY);
    CreatureRecord& dog = place(B, 15, 618, PX + 6, PY);
    dog.cre_bits |= CRE_BITS_OWNED;
    dog.owner = int32_t(Cre[A].sotu);
    EXPECT_EQ(cre_are_allies(B, A), 1);
    EXPECT_EQ(cre_are_allies(A, B), 1);
    reset_map_object_table();
    place(A, 3, 611, PX + 5, PY).owner = OWNER_PLAYER;
    place(B, 3, 611, PX + 6, PY);
    EXPECT_EQ(cre_are_allies(A, B), 0);
}

// The alarm check passes over the pairs it finds quiet: each such pair,
// asked the whole question, is answered 0 with every record, the table and
// the random draws left as they were; the pairs that may alarm are never
// found quiet.
TEST_F(CreatureSenses, AQuietAlarmPairLeavesAllAsItWas) {
    struct Side {
        uint8_t cls;
        int kind;
        int32_t lauma;
        uint8_t move_mode;
        int32_t party_flags;
        uint32_t diet;
        uint8_t flees = 30;  // its flight and avoidance thresholds: 0 makes an animal tame
    };
    constexpr Side PERSON{1, 540, 77, 0, 0, 0}, HARE{2, 600, 0, 0, 0, 0}, ELK{7, 613, 0, 0, 0, 0};
    constexpr Side WOLF_HUNTING{3, 611, 0, 0, 0, 0x02}, DOG{15, 618, 0, 0, 0, 0}, SPIRIT{50, 702, 0, 0, 0, 0};
    constexpr Side SHEEP{7, KIND_SHEEP, 0, 0, 0, 0}, TAME_HARE{2, 600, 0, 0, 0, 0, 0};
    struct Case {
        Side a, b;
        bool b_fights_a, quiet;
        const char* what;
    } cases[] = {
        {PERSON, HARE, false, true, "a person and a hare"},
        {PERSON, ELK, false, true, "a person and an elk"},
        {PERSON, PERSON, false, true, "two people of one group"},
        {PERSON, {1, 540, 78, 0, 0, 0}, false, false, "two people of two groups"},
        {{1, 540, 0, 0, 0, 0}, {1, 540, 0, 0, 0, 0}, false, false, "two people of no group"},
        {PERSON, {1, 540, 77, 0, PARTY_MEMBER, 0}, false, false, "a companion of the player"},
        {PERSON, {1, 540, 77, MOVE_MODE_PARTY, 0, 0}, false, false, "one asked to join the player"},
        {PERSON, {3, 611, 0, MODE_FIGHTS, 0, 0}, true, false, "a wolf fighting the person"},
        {PERSON, {1, 540, 77, MODE_FIGHTS_HARD, 0, 0}, true, false, "one of the group fighting the person"},
        {HARE, ELK, false, true, "a hare and an elk"},
        {HARE, WOLF_HUNTING, false, false, "a hare and a wolf that hunts"},
        {WOLF_HUNTING, HARE, false, false, "a wolf that hunts and a hare"},
        {HARE, PERSON, false, false, "a hare and a person"},
        {SHEEP, PERSON, false, true, "a sheep and a person"},
        {TAME_HARE, PERSON, false, true, "a tame hare and a person"},
        {SHEEP, {1, 540, 77, MODE_FIGHTS, 0, 0}, true, false, "a sheep and a person fighting it"},
        {SHEEP, WOLF_HUNTING, false, false, "a sheep and a wolf that hunts"},
        {SHEEP, HARE, false, true, "a sheep and a hare"},
        {PERSON, SHEEP, false, true, "a person and a sheep"},
        {DOG, HARE, false, false, "a dog and a hare"},
        {SPIRIT, HARE, false, false, "a spirit and a hare"},
    };
    for (const Case& c : cases) {
        const auto make = [](int s, const Side& side, int x) {
            CreatureRecord& r = place(s, side.cls, side.kind, x, PY);
            r.lauma = side.lauma;
            r.move_mode = side.move_mode;
            r.party_flags = side.party_flags;
            r.diet1 = side.diet;
            r.flee_threshold = r.avoid_threshold = side.flees;
            r.Suunta = 2;
            return &r;
        };
        make(A, c.a, PX + 5);
        CreatureRecord* b = make(B, c.b, PX + 6);
        if (c.b_fights_a) b->fight_target = A;
        EXPECT_EQ(cre_alarm_pair_is_quiet(A, B), c.quiet) << c.what;
        if (cre_alarm_pair_is_quiet(A, B)) {
            std::vector<unsigned char> before(sizeof Cre + sizeof Data);
            std::memcpy(before.data(), Cre, sizeof Cre);
            std::memcpy(before.data() + sizeof Cre, Data, sizeof Data);
            const uint64_t draws = random_state_now();
            EXPECT_EQ(cre_alarm_pair(A, B), 0) << c.what;
            EXPECT_EQ(std::memcmp(before.data(), Cre, sizeof Cre), 0) << c.what;
            EXPECT_EQ(std::memcmp(before.data() + sizeof Cre, Data, sizeof Data), 0) << c.what;
            EXPECT_EQ(random_state_now(), draws) << c.what;
        }
        reset_map_object_table();
    }
}

// Within a walk the turn index tells who stands within the alarm's reach
// from the records' squares as they are now: after steps into and out of
// the reach, a creature placed and one taken off the map in the walk, a
// fight target set on a creature far away, and in the next walk after a
// new game laid the table anew. Outside a walk it is every creature.
TEST_F(CreatureSenses, WhoStandsNearFollowsStepsPlacementsRemovalsFightsAndANewGame) {
    constexpr int REACH = 15, C = 5, D = 6, E = 7;
    const auto near = [](bool with_fighters) {
        std::vector<int> room, slots;
        const std::vector<int>& rows = with_fighters ? creature_rows_near_or_set_on(A, PX, PY, REACH, room)
                                                     : creature_rows_near(PX, PY, REACH, room);
        for (int row : rows)
            if (Data[row].TYPE == MK_CREATURE) slots.push_back(map_object_creature(row));
        return slots;
    };
    using Slots = std::vector<int>;
    place(A, 2, 600, PX, PY);
    place(B, 2, 600, PX + REACH, PY - REACH);  // the corner of the reach
    place(C, 2, 600, PX + 24, PY);             // beyond the blocks the reach touches
    place(D, 2, 600, PX - 40, PY + 3);         // far off, in another block
    EXPECT_EQ(near(false), (Slots{A, B, C, D})) << "outside a walk";

    begin_map_object_walk();
    turn_index_note_act(cre_datapos(A));
    EXPECT_EQ(near(false), (Slots{A, B}));
    // C walks into the reach and B steps out of it, as the creatures' turns
    // move them.
    for (int x = PX + 23; x > PX + REACH; --x) {
        EXPECT_EQ(Liikkuminen(C, x, PY, 1), STEP_FREE);
        EXPECT_EQ(near(false), (Slots{A, B})) << "C at " << x - PX;
    }
    EXPECT_EQ(Liikkuminen(C, PX + REACH, PY, 1), STEP_FREE);
    EXPECT_EQ(Liikkuminen(B, PX + REACH + 1, PY - REACH - 1, 1), STEP_FREE);
    EXPECT_EQ(near(false), (Slots{A, C}));
    // A creature placed in the walk, and one taken off the map.
    place(E, 2, 600, PX - 3, PY + 2);
    EXPECT_EQ(near(false), (Slots{A, C, E}));
    clear_map_object(cre_datapos(C));
    EXPECT_EQ(near(false), (Slots{A, E}));
    // A person's alarm also weighs those set on it, wherever they stand,
    // and no more once they let go.
    EXPECT_EQ(near(true), (Slots{A, E}));
    cre_set_target(D, A);
    EXPECT_EQ(near(true), (Slots{A, D, E}));
    cre_set_target(D, FIGHT_TARGET_NONE);
    EXPECT_EQ(near(true), (Slots{A, E}));
    end_map_object_walk();

    // A new game: other creatures on the squares, found in the next walk.
    reset_creature_tables();
    reset_map_object_table();
    place(B, 2, 600, PX + 1, PY + 1);
    place(A, 2, 600, PX, PY);
    place(C, 2, 600, PX + 60, PY);
    begin_map_object_walk();
    turn_index_note_act(cre_datapos(B));
    EXPECT_EQ(near(false), (Slots{B, A}));
    end_map_object_walk();
}

// The question near a square keeps to the sorts of creature asked for, as
// their records make them now (people; creatures that hunt no prey; the
// others), through steps and a creature made anew in its slot in the walk:
// the same rows as a pass over the whole table.
TEST_F(CreatureSenses, TheRowsNearKeepToTheSortsTheRecordsMakeThem) {
    constexpr int REACH = 15, C = 5, D = 6;
    const auto sort_of = [](int slot) {
        const CreatureRecord& r = Cre[slot];
        return r.cre_class == CRE_CLASS_HUMAN ? ROWS_PEOPLE : cre_hunts_no_prey(r) ? ROWS_GRAZERS : ROWS_OTHERS;
    };
    const auto expect_as_the_table = [&](const char* stage) {
        for (unsigned sorts = 1; sorts <= ROWS_ALL; ++sorts) {
            std::vector<int> room, whole;
            for (int i = 0; i < MAP_OBJECT_COUNT && Data[i].TYPE != MK_UNUSED; ++i) {
                const MapObject& o = Data[i];
                if (o.TYPE == MK_CREATURE && std::abs(o.x - PX) <= REACH && std::abs(o.y - PY) <= REACH &&
                    (sort_of(map_object_creature(i)) & sorts))
                    whole.push_back(i);
            }
            EXPECT_EQ(creature_rows_near(PX, PY, REACH, room, sorts), whole) << stage << ", sorts " << sorts;
        }
    };
    place(A, CRE_CLASS_HUMAN, 530, PX, PY);
    place(B, 2, 600, PX + 3, PY);                    // hunts no prey
    place(C, 2, 611, PX - 4, PY + 2).diet1 = 0x10;   // hunts hares
    place(D, CRE_CLASS_HUMAN, 530, PX + 40, PY);     // far off
    begin_map_object_walk();
    turn_index_note_act(cre_datapos(A));
    expect_as_the_table("laid out");
    for (int x = PX + 39; x >= PX + 10; --x) ASSERT_EQ(Liikkuminen(D, x, PY, 1), STEP_FREE);
    EXPECT_EQ(Liikkuminen(C, PX + 20, PY, 1), STEP_FREE);  // out of reach
    expect_as_the_table("after steps");
    // The hare's slot takes a person, as a creature's making writes it.
    make_anew_in_slot(B, A);
    expect_as_the_table("a person made in the hare's slot");
    end_map_object_walk();
}

// The walk over the map objects finds its next row among those the index
// listed once it is built in the walk: the row a pass over the table finds,
// through a row written past the table's end by hand, a row that left the
// walk's kinds, a record placed in the walk and the table put back whole
// from a copy.
TEST_F(CreatureSenses, TheWalksNextRowIsThePassOverTheTablesAsTheTableChanges) {
    constexpr int BY_HAND = 50, BY_HAND_LATER = 40;
    const auto expect_as_the_table = [](const char* stage) {
        for (int from = 0; from <= BY_HAND + 2; ++from)
            ASSERT_EQ(next_walk_turn_row(from), next_row_of_kinds(from, walk_turn_kinds)) << stage << ", from " << from;
        EXPECT_EQ(next_walk_turn_row(MAP_OBJECT_COUNT - 1), MAP_OBJECT_COUNT) << stage;
    };
    place(A, 2, 600, PX, PY);
    put_object_on_map(MK_BLOOD, PX + 1, PY, 1, 1);
    const int set_aside = put_object_on_map(MK_SET_ASIDE, PX + 2, PY, 7, 1);
    put_object_on_map(MK_BLOOD, PX + 3, PY, 2, 1);
    ASSERT_EQ(Data[BY_HAND].TYPE, MK_UNUSED);
    Data[BY_HAND] = Data[set_aside];
    begin_map_object_walk();
    expect_as_the_table("before the index is built");
    turn_index_note_act(cre_datapos(A));
    ASSERT_FALSE(creature_rows().empty());
    expect_as_the_table("the index built");
    EXPECT_EQ(next_walk_turn_row(set_aside + 1), BY_HAND);
    free_map_object(set_aside);
    expect_as_the_table("a row freed");
    put_object_on_map(MK_ITEM, PX + 4, PY, 9, 1);
    expect_as_the_table("an item placed");
    end_map_object_walk();

    // The next walk's index lists the item; then the table is put back
    // from a copy holding one more row of the walk's kinds.
    std::vector<MapObject> copy(Data, Data + MAP_OBJECT_COUNT);
    copy[BY_HAND_LATER] = Data[BY_HAND];
    begin_map_object_walk();
    turn_index_note_act(cre_datapos(A));
    ASSERT_FALSE(creature_rows().empty());
    expect_as_the_table("the next walk");
    std::copy(copy.begin(), copy.end(), Data);
    rebuild_track_index();
    EXPECT_EQ(next_walk_turn_row(BY_HAND_LATER), BY_HAND_LATER);
    expect_as_the_table("the table put back");
    end_map_object_walk();
}

// A led animal that its own step could not bring along is pulled to the
// player's heels in its turn: in the walk's index it leaves its old square
// and block for the new ones, as a pass over the whole table finds it.
TEST_F(CreatureSenses, ALedAnimalPulledToThePlayerMovesInTheTurnIndex) {
    const auto table_rows_at = [](int x, int y) {
        std::vector<int> v;
        for (int i = 0; i < MAP_OBJECT_COUNT && Data[i].TYPE != MK_UNUSED; ++i)
            if (Data[i].TYPE == MK_CREATURE && Data[i].x == x && Data[i].y == y) v.push_back(i);
        return v;
    };
    const auto index_rows_at = [](int x, int y) {
        int out[8];
        const int n = rows_at_cell(x, y, out, 8);
        return std::vector<int>(out, out + n);
    };
    place(B, 2, 600, PX + 2, PY);
    place(A, 2, 600, PX + 40, PY + 3).cre_status = CRE_STATUS_TIED;
    const int row = cre_datapos(A);
    begin_map_object_walk();
    turn_index_note_act(cre_datapos(B));
    std::vector<int> room;
    const std::vector<int>& before = creature_rows_near(PX, PY, 15, room);
    EXPECT_EQ(std::count(before.begin(), before.end(), row), 0);
    cre_pull_led_animal(0, A);
    const int nx = Data[row].x, ny = Data[row].y;
    ASSERT_LE(std::max(std::abs(nx - PX), std::abs(ny - PY)), 1);
    EXPECT_EQ(index_rows_at(nx, ny), table_rows_at(nx, ny));
    EXPECT_EQ(index_rows_at(PX + 40, PY + 3), table_rows_at(PX + 40, PY + 3));
    const std::vector<int>& after = creature_rows_near(PX, PY, 15, room);
    EXPECT_EQ(std::count(after.begin(), after.end(), row), 1);
    end_map_object_walk();
}

// Who is of which group, as the walk's index lists it: after each writer
// of a creature's group in a walk (a leader search that gives lone allies
// a group, people joining groups, the people of a stretch of the map
// joining a village, a group given outright, a creature made anew in its
// slot), the rows it gives for every group, read against their records,
// are those of a pass over the whole table, in its order.
TEST_F(CreatureSenses, TheGroupsOfTheTurnIndexFollowEveryWriterOfTheGroup) {
    constexpr int C = 5, D = 6, E = 7, F = 8, G = 9, DOG = 10, LATE = 11;
    const auto expect_as_the_table = [](const char* stage) {
        std::vector<int> groups{999};
        for (int i = 0; i < MAP_OBJECT_COUNT && Data[i].TYPE != MK_UNUSED; ++i)
            if (Data[i].TYPE == MK_CREATURE && Cre[map_object_creature(i)].lauma != 0)
                groups.push_back(Cre[map_object_creature(i)].lauma);
        for (int group : groups)
            for (bool dogs : {false, true}) {
                const auto belongs = [&](int row) {
                    const CreatureRecord& c = Cre[map_object_creature(row)];
                    return c.lauma == group || (dogs && c.kind == KIN_DOG);
                };
                std::vector<int> whole, found, room;
                for (int i = 0; i < MAP_OBJECT_COUNT && Data[i].TYPE != MK_UNUSED; ++i)
                    if (Data[i].TYPE == MK_CREATURE && belongs(i)) whole.push_back(i);
                for (int row : creature_rows_of_group(group, dogs, room))
                    if (Data[row].TYPE == MK_CREATURE && belongs(row)) found.push_back(row);
                EXPECT_EQ(found, whole) << stage << ", group " << group << (dogs ? " with the dogs" : "");
            }
    };
    place(A, 2, 619, PX, PY);                        // two reindeer of no group
    place(B, 2, 619, PX + 2, PY);
    place(C, CRE_CLASS_HUMAN, 530, PX + 4, PY);      // two people of no group
    place(D, CRE_CLASS_HUMAN, 530, PX + 5, PY + 1);
    place(E, 2, 600, PX - 3, PY).lauma = 30;         // hares of two groups
    place(F, 2, 600, PX - 4, PY + 1).lauma = 31;
    place(G, 2, 600, PX - 5, PY + 2).lauma = 31;
    Cre[G].lstatus = 1;
    place(DOG, 2, KIN_DOG, PX + 8, PY + 8);
    Plr.quest_id_counter = 700;
    begin_map_object_walk();
    turn_index_note_act(cre_datapos(A));
    expect_as_the_table("laid out");
    EXPECT_EQ(cre_find_group_leader(A), A);
    ASSERT_NE(Cre[A].lauma, 0);
    EXPECT_EQ(Cre[B].lauma, Cre[A].lauma);
    expect_as_the_table("reindeer grouped by their leader search");
    cre_join_group(C, 0);
    ASSERT_NE(Cre[C].lauma, 0);
    expect_as_the_table("people grouped");
    cre_join_group(D, 44);
    expect_as_the_table("a person joins a group by its id");
    place(LATE, CRE_CLASS_HUMAN, 530, PX + 6, PY + 2);
    expect_as_the_table("a person placed in the walk");
    cre_join_group(LATE, 52);
    EXPECT_EQ(Cre[LATE].lauma, 52);
    expect_as_the_table("a person joins a village");
    // The hares' leader changes groups: the one left behind finds it.
    EXPECT_EQ(cre_find_group_leader(E), -1);
    cre_set_group(G, 30);
    expect_as_the_table("a hare given another group");
    EXPECT_EQ(cre_find_group_leader(E), G);
    EXPECT_EQ(cre_find_group_leader(F), -1);
    // A reindeer's slot takes a hare of group 31.
    make_anew_in_slot(B, F);
    expect_as_the_table("a hare made in a reindeer's slot");
    end_map_object_walk();
    expect_as_the_table("outside a walk");
}

// An animal's leader search in a walk passes over, by what the index holds
// of them, the creatures that cannot be its kin; it answers, and leaves the
// groups and leaders, as the pass over every creature does (the search with
// relations the game does not own). The crowd holds a leader of the
// searcher's group of another kind, a leader of the group that a searcher
// of no group is given on the way (the next number of the quest counter),
// a dog that belongs to a searcher of no group, and a group given after
// the index was built.
TEST_F(CreatureSenses, AnAnimalsLeaderSearchFindsWhatThePassOverEveryCreatureFinds) {
    struct Beast {
        int kind;
        int32_t group;
        uint8_t leads;
    };
    const Beast crowd[] = {
        {600, 0, 0},        // 0 hare, given group 9 and the lead later on
        {613, 0, 0},        // 1 elk of no group
        {613, 0, 0},        // 2 its first kin: both take the group 41
        {600, 41, 1},       // 3 a hare leading group 41
        {611, 9, 0},        // 4 wolf of group 9
        {613, 9, 1},        // 5 an elk leading group 9
        {KIN_DOG, 0, 1},    // 6 a dog that leads, belonging to the reindeer
        {611, 9, 1},        // 7 a wolf leading group 9
        {619, 0, 0},        // 8 reindeer of no group
    };
    const auto search = [&] {
        for (int s = 0; s < int(std::size(crowd)); ++s) {
            place(s, 2, crowd[s].kind, PX + 3 * s, PY + 2).lauma = crowd[s].group;
            Cre[s].lstatus = crowd[s].leads;
        }
        Cre[6].cre_bits |= CRE_BITS_OWNED;
        Cre[6].owner = int32_t(Cre[8].sotu);
        Plr.quest_id_counter = 40;
        begin_map_object_walk();
        turn_index_note_act(cre_datapos(0));
        std::vector<int> found;
        for (int s : {4, 1, 8}) found.push_back(cre_find_group_leader(s));
        cre_set_group(0, 9);
        Cre[0].lstatus = 1;
        found.push_back(cre_find_group_leader(4));
        for (int s = 0; s < int(std::size(crowd)); ++s) {
            found.push_back(Cre[s].lauma);
            found.push_back(Cre[s].lstatus);
        }
        end_map_object_walk();
        reset_creature_tables();
        reset_map_object_table();
        return found;
    };
    const std::vector<int> by_kin = search();
    const TaskQueueServices kept = task_queue_services;
    task_queue_services.is_human = [](int c) { return cre_is_human(c); };
    const std::vector<int> by_all = search();
    task_queue_services = kept;
    EXPECT_EQ(by_kin, by_all);
    // The leaders the pass over all finds: of group 9 the elk, the hare of
    // group 41, the dog, then the hare given group 9.
    ASSERT_GE(by_all.size(), 4u);
    EXPECT_EQ(std::vector<int>(by_all.begin(), by_all.begin() + 4), (std::vector<int>{5, 3, 6, 0}));
}

// A person's alarm in a walk passes over the people of its own group whom
// the index holds quiet, and no one else: after each writer that can make
// a pair of one group weigh (a group given elsewhere or taken away, a party
// joined, a fight begun on the person), every person within reach with
// whom the pair is not quiet is among the rows given, and as many of the
// quiet are passed over as the records make quiet.
TEST_F(CreatureSenses, APersonsAlarmPassesOverOnlyTheQuietOfItsOwnGroup) {
    constexpr int REACH = 15, GROUP = 77, OTHER_GROUP = 78;
    constexpr int FIRST = 5, LAST = 14, STRANGER = 15, FAR = 16, LEFT_PARTY = 17;
    const auto expect_passed_over = [&](int passed, const char* stage) {
        std::vector<int> room, left_out;
        const std::vector<int>& rows = people_near_beside_group(A, GROUP, PX, PY, REACH, room, left_out);
        int quiet_left_out = 0;
        for (int i = 0; i < MAP_OBJECT_COUNT && Data[i].TYPE != MK_UNUSED; ++i) {
            const MapObject& o = Data[i];
            const int slot = map_object_creature(i);
            if (o.TYPE != MK_CREATURE || slot == A || std::abs(o.x - PX) > REACH || std::abs(o.y - PY) > REACH) continue;
            const bool listed = std::find(rows.begin(), rows.end(), i) != rows.end();
            const bool quiet = cre_alarm_pair_is_quiet(A, slot);
            if (!quiet) {
                EXPECT_TRUE(listed) << stage << ": slot " << slot << " is not quiet";
            }
            if (!listed) {
                EXPECT_NE(std::find(left_out.begin(), left_out.end(), i), left_out.end()) << stage << ", slot " << slot;
                ++quiet_left_out;
            }
        }
        EXPECT_EQ(quiet_left_out, passed) << stage;
    };
    place(A, CRE_CLASS_HUMAN, 540, PX, PY).lauma = GROUP;
    // Ten of the group about A, in four blocks, the last on the reach's edge.
    for (int s = FIRST; s <= LAST; ++s) place(s, CRE_CLASS_HUMAN, 540, PX - 6 + 2 * (s - FIRST), PY + (s % 3) * 7 - 7).lauma = GROUP;
    move_to(LAST, PX + REACH, PY - REACH);
    place(STRANGER, CRE_CLASS_HUMAN, 540, PX + 2, PY + 2).lauma = OTHER_GROUP;
    place(FAR, CRE_CLASS_HUMAN, 540, PX + 40, PY).lauma = GROUP;
    // One of the group who would come back to the player's party after a
    // fight is counted among the companions from the start.
    CreatureRecord& left_party = place(LEFT_PARTY, CRE_CLASS_HUMAN, 540, PX - 2, PY - 2);
    left_party.lauma = GROUP;
    left_party.prev_move_mode = MOVE_MODE_PARTY;
    begin_map_object_walk();
    turn_index_note_act(cre_datapos(A));
    expect_passed_over(10, "laid out");
    cre_set_group(FIRST, OTHER_GROUP);
    expect_passed_over(9, "one given another group");
    cre_set_group(FIRST + 1, 0);
    expect_passed_over(8, "one of no group any more");
    cre_make_escortee(FIRST + 2, 3);
    expect_passed_over(7, "one hired as the player's escort");
    // One asked to join (a record made so: no writer in a walk gives that
    // move mode), then taken in.
    Cre[FIRST + 3].move_mode = MOVE_MODE_PARTY;
    turn_index_creature_made(FIRST + 3);
    expect_passed_over(6, "one asked to join the party");
    ASSERT_EQ(cre_is_companion(FIRST + 3), 1);
    expect_passed_over(6, "one taken into the party");
    cre_set_target(FIRST + 4, A);
    expect_passed_over(5, "one set on A");
    cre_set_group(FIRST, GROUP);
    expect_passed_over(6, "one back in the group");
    for (int x = PX + 39; x >= PX + 11; --x) ASSERT_EQ(Liikkuminen(FAR, x, PY, 1), STEP_FREE);
    expect_passed_over(7, "one of the group walked into reach");
    end_map_object_walk();
}

// A person's alarm in a walk leaves all as it does outside one, where it
// weighs every creature of the map in the table's order: among a crowd of
// its own group, and when a pair weighed wakes it into the party it was
// asked to join, so that the people of its group after that pair weigh
// after all (the first of them takes it into the party).
TEST_F(CreatureSenses, APersonsAlarmInAWalkLeavesWhatItLeavesOverTheWholeTable) {
    constexpr int GROUP = 77;
    for (const bool wakes_into_party : {false, true}) {
        const char* what = wakes_into_party ? "woken into the party" : "among its group";
        const auto after_alarm = [&](bool in_walk) {
            reset_creature_tables();
            reset_map_object_table();
            reset_task_queue();
            CreatureRecord& a = place(A, CRE_CLASS_HUMAN, 540, PX, PY);
            a.lauma = GROUP;
            if (wakes_into_party) {
                a.move_mode = MOVE_MODE_ASLEEP;
                a.prev_move_mode = MOVE_MODE_PARTY;
            }
            CreatureRecord& wolf = place(B, 3, 611, PX + 1, PY);  // set on A
            wolf.fight_target = A;
            wolf.move_mode = MODE_FIGHTS;
            wolf.diet1 = 0x02;
            for (int s = 5; s < 12; ++s) place(s, CRE_CLASS_HUMAN, 540, PX - 8 + 2 * s, PY + 2).lauma = GROUP;
            seed_random(11);
            if (in_walk) {
                begin_map_object_walk();
                turn_index_note_act(cre_datapos(A));
            }
            const int raised = cre_alarm_check(A);
            if (in_walk) end_map_object_walk();
            const uint64_t draws = random_state_now();
            std::vector<unsigned char> state(sizeof Cre + sizeof Data + sizeof draws + sizeof raised);
            std::memcpy(state.data(), Cre, sizeof Cre);
            std::memcpy(state.data() + sizeof Cre, Data, sizeof Data);
            std::memcpy(state.data() + sizeof Cre + sizeof Data, &draws, sizeof draws);
            std::memcpy(state.data() + sizeof Cre + sizeof Data + sizeof draws, &raised, sizeof raised);
            return state;
        };
        const std::vector<unsigned char> whole = after_alarm(false);
        if (wakes_into_party) {
            EXPECT_NE(Cre[A].party_flags & PARTY_MEMBER, 0) << "the scene takes A into the party";
        }
        EXPECT_TRUE(after_alarm(true) == whole) << what;
    }
}

TEST_F(CreatureSenses, HowAnAnimalSeesThePlayerAndTheAlarmCooldown) {
    struct Case {
        uint8_t cls;
        int kind;
        uint8_t flee, avoid;
        int relation;
        const char* what;
    } cases[] = {
        {15, 618, 0, 0, 4, "a dog and a stranger"},
        {2, 600, 79, 89, 1, "a wild hare and a person"},
        {9, 616, 0, 0, 0, "a sheep minds nobody"},
        {CRE_CLASS_SPIRIT, 702, 50, 50, 0, "a spirit"},
    };
    for (const Case& c : cases) {
        CreatureRecord& r = place(A, c.cls, c.kind, PX + 4, PY);
        r.flee_threshold = c.flee, r.avoid_threshold = c.avoid;
        EXPECT_EQ(cre_relation_animal(A, -1), c.relation) << c.what;
        reset_map_object_table();
    }
    // A cooldown above 60 counts as run out: the dog may bark again at once.
    place(A, 15, 618, PX + 4, PY);
    struct Cooldown {
        uint8_t before;
        int answer;
        uint8_t after;
    } cooldowns[] = {{0, 1, 0}, {5, 0, 5}, {60, 0, 60}, {61, 1, 0}, {200, 1, 0}};
    for (const Cooldown& c : cooldowns) {
        Cre[A].sound_cooldown = c.before;
        EXPECT_EQ(cre_set_alarm_cooldown(A, 0), c.answer) << int(c.before);
        EXPECT_EQ(Cre[A].sound_cooldown, c.after) << int(c.before);
    }
    EXPECT_EQ(cre_set_alarm_cooldown(A, 30), 30);
    EXPECT_EQ(Cre[A].sound_cooldown, 30);
    EXPECT_EQ(cre_set_alarm_cooldown(-1, 0), 1);
}

// ------------------------------------------------------------ reactions

TEST_F(CreatureSenses, AHareInViewNeverAttacksButRunsWhenClose) {
    int fled = 0;
    for (int i = 0; i < 1000; ++i) {
        const int d = 1 + i % 15;
        CreatureRecord& hare = place(A, 2, 600, PX + d, PY);
        hare.flee_threshold = 79;
        hare.avoid_threshold = 89;
        hare.alert = 1;
        cre_react(A, -1);
        EXPECT_NE(hare.move_mode, 2) << "at " << d;
        EXPECT_NE(hare.move_mode, 99) << "at " << d;
        fled += hare.move_mode == 4;
        reset_map_object_table();
    }
    EXPECT_GT(fled, 400);  // within its flight radius of 8 it runs
}

// Standing up to the player is the aggressiveness roll: villagers are made
// with no urge to attack at all, yet a bold one mostly stands up, a meek
// one never, and a sleeper not at all.
TEST_F(CreatureSenses, APersonStandsUpToThePlayerByItsAggressiveness) {
    struct Case {
        uint8_t aggressiveness, move_mode;
        int least, most;
        const char* what;
    } cases[] = {
        {0, 0, 0, 0, "meek"},
        {90, 0, 800, 950, "bold"},
        {99, MOVE_MODE_ASLEEP, 0, 0, "bold but asleep"},
    };
    for (const Case& c : cases) {
        CreatureRecord& r = place(A, CRE_CLASS_HUMAN, 530, PX + 2, PY);
        r.attack_threshold = 0;
        r.hyokkaavyys = c.aggressiveness;
        r.move_mode = c.move_mode;
        int stood = 0;
        for (int i = 0; i < 1000; ++i) stood += cre_threat_test(A) != 0;
        EXPECT_GE(stood, c.least) << c.what;
        EXPECT_LE(stood, c.most) << c.what;
        reset_map_object_table();
    }
}

// A person's standing toward the player is read from the attitude flags, the
// last byte of its attitude block; the `attitude` byte (drawn below 5 for
// every villager) never makes anyone hostile.
TEST_F(CreatureSenses, APersonsStandingTowardThePlayerComesFromItsAttitudeFlags) {
    struct Case {
        uint8_t flags, culture;
        int relation;
        const char* what;
    } cases[] = {
        {0x00, 1, 0, "no flags"},      {0x08, 1, 1, "lasting hatred"}, {0x0A, 1, 1, "hatred over hostility"},
        {0x02, 1, 3, "hostile"},       {0x01, 1, 2, "wary"},           {0x04, 1, 0, "at peace"},
        {0x00, 11, 1, "a Rororad warrior"}, {0x04, 11, 0, "a Rororad warrior at peace"},
    };
    for (const Case& c : cases)
        for (uint8_t temper = 0; temper < 5; ++temper) {
            CreatureRecord& r = place(A, CRE_CLASS_HUMAN, 540, PX + 2, PY);
            r.home_culture = c.culture;
            r.attitude = temper;
            r.attitude_block[sizeof r.attitude_block - 1] = c.flags;
            EXPECT_EQ(cre_relation_human(A, -1), c.relation) << c.what << ", attitude " << int(temper);
            reset_map_object_table();
        }
    // A villager with no grudge who sees the player beside it neither
    // threatens nor attacks, whatever its drawn attitude.
    for (uint8_t temper = 0; temper < 5; ++temper)
        for (int i = 0; i < 50; ++i) {
            CreatureRecord& r = place(A, CRE_CLASS_HUMAN, 540, PX + 1, PY);
            r.attitude = temper;
            r.attack_threshold = 90;
            r.alert = 1;
            reset_last_message();
            const std::string none = told();
            EXPECT_EQ(cre_react(A, -1), 0) << "attitude " << int(temper);
            EXPECT_NE(r.move_mode, 2) << "attitude " << int(temper);
            EXPECT_EQ(told(), none) << "attitude " << int(temper);
            reset_map_object_table();
        }
}

// ------------------------------------------------------------ seen and heard

TEST_F(CreatureSenses, AFighterKeepsItsEyeOnItsTargetAndLooksNoFurther) {
    constexpr int A = 1, B = 2;
    const uint8_t perceiving = perception_on;
    perception_on = 1;
    CreatureRecord& warrior = place(A, CRE_CLASS_HUMAN, 500, PX + 4, PY);  // a warrior
    // At rest it has no target to keep: the perception goes on.
    EXPECT_EQ(cre_update_target(A), 0);

    // On the player: the player's new square is its target square, and
    // the rest of its perception is left out (its alert stays as it was).
    warrior.move_mode = 99;  // attacking, as an attack sets it
    cre_set_target(A, -1);
    player_x = PX - 2;
    player_y = PY + 1;
    warrior.alert = 7;
    EXPECT_EQ(cre_update_target(A), 1);
    EXPECT_EQ(warrior.target_dx, PX - 2);
    EXPECT_EQ(warrior.target_dy, PY + 1);
    cre_perceive(A, cre_datapos(A));
    EXPECT_EQ(warrior.alert, 7);

    // On a creature that is gone: no target, and it perceives anew.
    place(B, 2, 600, PX + 6, PY);
    cre_set_target(A, B);
    CreSlotRefs[B] = 0;
    Cre[B].cre_class = 0;
    EXPECT_EQ(cre_update_target(A), 0);
    cre_perceive(A, cre_datapos(A));
    EXPECT_NE(warrior.alert, 7);
    perception_on = perceiving;
}

TEST_F(CreatureSenses, WhatIsSeenAndWhatIsHeardFromAfar) {
    struct Case {
        uint8_t cls;
        int32_t lauma;
        int distance;
        bool in_view;
        const char* options;
        const char* heard_variant;
        const char* expected;  // "" nothing shown
        int32_t air_state = 0;
    } cases[] = {
        {21, 0, 80, false, "HEARD", "", "HEARD"},   // a bird carries far
        {21, 0, 101, false, "HEARD", "", ""},       // but not that far
        {2, 0, 30, false, "HEARD", "", ""},         // an animal is not heard at 30
        {2, 0, 30, false, "ALWAYS_HEAR", "A cry.", "A cry."},
        {1, 9, 30, false, "HEARD", "", "HEARD"},    // a villager is
        {2, 0, 3, true, "FORCE_HEAR", "", ""},      // no heard version: nothing
        {2, 0, 3, true, "FORCE_HEAR", "A howl.", "A howl."},
        {2, 0, 3, true, "HEARD", "", "SEEN"},       // in view the seen text wins
        {2, 0, 20, false, "", "A rustle.", "A rustle."},
        {2, 0, 3, true, "HEARD", "", "HEARD", -100},  // dived under water: heard though in view
        {2, 0, 30, false, "HEARD", "", "", -100},      // and as far as any other animal
    };
    for (const Case& c : cases) {
        CreatureRecord& r = place(A, c.cls, c.cls == 1 ? 540 : 601, PX + c.distance, PY);
        r.lauma = c.lauma;
        r.air_state = c.air_state;
        view_layer[map_index(PX + c.distance, PY)] = c.in_view ? '.' : VIEW_UNSEEN;
        copy_text(heard_message_text, sizeof heard_message_text, c.heard_variant);
        copy_text(last_message, sizeof last_message, "");
        const int shown = cre_action_message(A, "SEEN", c.options);
        EXPECT_EQ(shown, c.expected[0] ? 1 : 0) << c.distance << " " << c.options;
        if (c.expected[0]) {
            EXPECT_NE(told().find(c.expected), std::string::npos) << told();
        }
        view_layer[map_index(PX + c.distance, PY)] = '.';
        reset_map_object_table();
    }
    // A forced range counts for one call only.
    place(A, 2, 601, PX + 40, PY);
    view_layer[map_index(PX + 40, PY)] = VIEW_UNSEEN;
    forced_hearing_range = 50;
    EXPECT_EQ(cre_action_message(A, "SEEN", "HEARD"), 1);
    EXPECT_EQ(forced_hearing_range, 0);
    EXPECT_EQ(cre_action_message(A, "SEEN", "HEARD"), 0);
}

// ------------------------------------------------------------ the turn

TEST_F(CreatureSenses, TheAdvantageHolderActsAloneAndThePlayersCellIsLeftAtOnce) {
    place(A, 3, 611, PX + 5, PY);
    place(B, 3, 611, PX + 7, PY);
    Cre[B].LastActionBit = 0xFF;
    tactical_advantage = A;
    CreatureAct(cre_datapos(B));
    EXPECT_EQ(Cre[B].LastActionBit, 0xFF);  // its turn ended after the first step
    EXPECT_EQ(Cre[B].Viimeisin_X, PX + 7);
    CreatureAct(cre_datapos(A));
    EXPECT_EQ(tactical_advantage, ADVANTAGE_NOBODY);

    // On the player's cell it flees before its wounds are looked at.
    CreatureRecord& hurt = place(5, 3, 611, PX, PY);
    hurt.injury = 250;
    hurt.attr_end = 1;
    CreatureAct(cre_datapos(5));
    EXPECT_NE(hurt.move_mode, MOVE_MODE_DEAD);
}

TEST_F(CreatureSenses, ATrappedPersonDiesAfterFiveDays) {
    CreatureRecord& man = place(A, 1, 540, PX + 5, PY);
    man.trapped_at = 1000;
    Plr.total_minutes = 1000 + 7199;
    CreatureAct(cre_datapos(A));
    EXPECT_NE(man.move_mode, MOVE_MODE_DEAD);
    Plr.total_minutes = 1000 + 7200;
    CreatureAct(cre_datapos(A));
    EXPECT_EQ(man.move_mode, MOVE_MODE_DEAD);
    EXPECT_EQ(Data[corpse_object_index(A)].TYPE, MK_CARCASS);
}

TEST_F(CreatureSenses, TheUnconsciousDrownInOpenWaterOnlyWhenNoSwimmers) {
    terrain_layer[map_index(PX + 5, PY)] = OPEN_WATER;
    messages_suppressed = true;
    for (int seed = 1; seed <= 30; ++seed) {
        seed_random(uint32_t(seed));
        CreatureRecord& c = place(A, 3, 611, PX + 5, PY);
        c.body_state = 4;
        c.attr_end = 1;  // never comes round
        int turns = 0;
        while (c.move_mode != MOVE_MODE_DEAD && turns < 40) {
            CreatureAct(cre_datapos(A));
            ++turns;
        }
        EXPECT_GE(turns, 12) << "seed " << seed;  // its count passed 10 at the least
        EXPECT_LE(turns, 21) << "seed " << seed;  // and never lasted past 20
        reset_map_object_table();
    }
    CreatureRecord& otter = place(A, 3, 611, PX + 5, PY);
    otter.mobility = 96;
    otter.body_state = 4;
    otter.attr_end = 1;
    for (int i = 0; i < 60; ++i) CreatureAct(cre_datapos(A));
    EXPECT_NE(otter.move_mode, MOVE_MODE_DEAD);

    // A wounded spirit without endurance neither crashes nor bleeds to death.
    CreatureRecord& spirit = place(B, CRE_CLASS_SPIRIT, 702, PX + 8, PY);
    spirit.attr_end = 0;
    spirit.injury = 200;
    spirit.body_state = 3;
    for (int i = 0; i < 5; ++i) CreatureAct(cre_datapos(B));
    EXPECT_NE(spirit.move_mode, MOVE_MODE_DEAD);
}

// ------------------------------------------------------------ the step

TEST_F(CreatureSenses, AStepKeepsToThePlayAreaAndAroundObstaclesFireAndCreatures) {
    const uint8_t rock = code_with(TF_OBSTACLE, TF_WATER | TF_YOUNG_TREE);
    ASSERT_NE(rock, 0);
    place(A, 3, 611, 74, 74);
    EXPECT_EQ(Liikkuminen(A, 73, 74, 1), STEP_REFUSED);
    EXPECT_EQ(Liikkuminen(A, 74, 73, 1), STEP_REFUSED);
    move_to(A, PX + 5, PY);
    terrain_layer[map_index(PX + 6, PY)] = rock;
    EXPECT_EQ(Liikkuminen(A, PX + 6, PY, 1), STEP_OBSTACLE);
    put_object_on_map(MK_FIRE, PX + 5, PY + 1, 1, 1);
    EXPECT_EQ(Liikkuminen(A, PX + 5, PY + 1, 1), STEP_REFUSED);
    place(B, 3, 611, PX + 4, PY);
    EXPECT_EQ(Liikkuminen(A, PX + 4, PY, 1), STEP_REFUSED);
    EXPECT_EQ(creature_x(A), PX + 5);
    // Free ground: asked, nothing moves; made, it moves.
    EXPECT_EQ(Liikkuminen(A, PX + 5, PY - 1, 0), STEP_FREE);
    EXPECT_EQ(creature_y(A), PY);
    EXPECT_EQ(Liikkuminen(A, PX + 5, PY - 1, 1), STEP_FREE);
    EXPECT_EQ(creature_y(A), PY - 1);
    EXPECT_EQ(Cre[A].LastActionBit & 0x02, 0x02);
}

// A set trap that does not take the one who steps on it is sprung as the
// trap's own springing springs it: a warrior of the raiders always springs
// it, a big animal one time in three. A construction stays, sprung, to be
// set again; a snare is a snare lying on the ground again.
TEST_F(CreatureSenses, ATrapSteppedOnButNotCatchingIsSprungAsTrapsAreSprung) {
    ObjectRecord snare;
    obj_clear_record(snare);
    snare.item_class = ITEM_TOOL;
    snare.kind = 801;
    copy_text(snare.name, "Loop snare");
    const int snare_id = obj_store_new(snare);
    messages_suppressed = true;
    auto set_trap_at = [](int x, int y, int data, bool single) {
        const int t = put_object_on_map(MK_TRAP, x, y, data, 1);
        Data[t].subkind = single ? TRAP_SINGLE_ITEM : 0;
        Data[t].state = TRAP_SET;
        return t;
    };
    const struct {
        const char* what;
        bool single;
    } traps[] = {{"a light lever trap", false}, {"a loop snare", true}};
    for (const auto& t : traps) {
        SCOPED_TRACE(t.what);
        reset_map_object_table();
        CreatureRecord& warrior = place(A, CRE_CLASS_HUMAN, 540, PX + 20, PY);
        warrior.home_culture = 11;
        const int trap = set_trap_at(PX + 21, PY, t.single ? snare_id : 392, t.single);
        ASSERT_EQ(Liikkuminen(A, PX + 21, PY, 1), STEP_FREE);
        const MapObject& o = Data[trap];
        EXPECT_EQ(o.state, TRAP_SPRUNG);
        EXPECT_EQ(o.TYPE, t.single ? MK_ITEM : MK_TRAP);
        if (t.single) {
            EXPECT_EQ(o.DATA, snare_id);
            EXPECT_EQ(o.amount, 1);
        }
    }
    // A reindeer of 130 pounds over a snare, step after step.
    int sprung = 0;
    for (int i = 0; i < 300; ++i) {
        reset_map_object_table();
        CreatureRecord& deer = place(A, 8, 619, PX + 20, PY);
        deer.weight = 130.0f;
        const int trap = set_trap_at(PX + 21, PY, snare_id, true);
        ASSERT_EQ(Liikkuminen(A, PX + 21, PY, 1), STEP_FREE);
        if (Data[trap].state == TRAP_SET) continue;
        ++sprung;
        EXPECT_EQ(Data[trap].TYPE, MK_ITEM);
    }
    EXPECT_GE(sprung, 70);
    EXPECT_LE(sprung, 130);
}

TEST_F(CreatureSenses, AClimbOfTwoSucceedsOneTimeInTen) {
    CreatureRecord& c = place(A, 3, 611, PX + 5, PY);
    c.attr_agi = 14;  // may climb 2
    height_layer[map_index(PX + 6, PY)] = 2;
    int made = 0;
    for (int i = 0; i < 4000; ++i) {
        move_to(A, PX + 5, PY);
        // The step stands open whether or not the climb is made.
        ASSERT_EQ(Liikkuminen(A, PX + 6, PY, 1), STEP_FREE);
        made += creature_x(A) == PX + 6;
    }
    EXPECT_GE(made, 320);
    EXPECT_LE(made, 480);
}

TEST_F(CreatureSenses, APersonOpensADoorAndShutsItBehind) {
    CreatureRecord& man = place(A, 1, 540, PX + 20, PY);
    terrain_layer[map_index(PX + 21, PY)] = DOOR_CLOSED;
    messages_suppressed = true;
    EXPECT_EQ(Liikkuminen(A, PX + 21, PY, 1), STEP_BLOCKED);
    EXPECT_EQ(terrain_at(PX + 21, PY), DOOR_OPEN);
    EXPECT_EQ(creature_x(A), PX + 20);  // it stays this turn
    EXPECT_EQ(Liikkuminen(A, PX + 21, PY, 1), STEP_FREE);
    EXPECT_EQ(Liikkuminen(A, PX + 22, PY, 1), STEP_FREE);
    EXPECT_EQ(terrain_at(PX + 21, PY), DOOR_CLOSED);
    // Without dexterity a door is a wall.
    man.attr_dex = 0;
    move_to(A, PX + 20, PY);
    EXPECT_EQ(Liikkuminen(A, PX + 21, PY, 1), STEP_OBSTACLE);
}

// ------------------------------------------------------------ death

class CreatureDeaths : public CreatureSenses {
protected:
    void SetUp() override {
        CreatureSenses::SetUp();
        world_ = make_fixture_world("Kills");
        copy_text(Plr.map_name, "ZOOMMAP");
        Plr.days_played = 40;
        messages_suppressed = false;
        std::memset(view_layer, '.', MAP_CELLS);
        player_x = PX;
        player_y = PY;
    }
    void TearDown() override {
        CreatureSenses::TearDown();
        reset_creature_tables();  // the creature file of the fixture goes with its folder
        character_name[0] = 0;
    }
    int stored_item(const char* name) {
        ObjectRecord r;
        obj_clear_record(r);
        copy_text(r.name, name);
        r.item_class = 4;
        r.weight = 1.0f;
        return obj_store_record(r);
    }
    PlayFolder folder_;  // with the installation: the catalogue's texts
    FixtureWorld world_;
};

TEST_F(CreatureDeaths, AHunterLeavesACarcassAndAllHeCarriedAndWore) {
    CreatureRecord& hunter = place(A, 1, 540, PX + 5, PY);
    for (int s = 0; s < 3; ++s) {
        hunter.inv_id[s] = stored_item("arrow");
        hunter.inv_count[s] = uint8_t(2 + s);
    }
    hunter.worn[0] = stored_item("coat");
    hunter.worn[3] = stored_item("boots");
    cre_die(A, 1);
    EXPECT_EQ(hunter.move_mode, MOVE_MODE_DEAD);
    EXPECT_EQ(hunter.day_mark, 40);
    const int body = corpse_object_index(A);
    ASSERT_GE(body, 0);
    EXPECT_EQ(Data[body].x, PX + 5);
    EXPECT_EQ(Data[body].day_stamp, 40);
    int arrows = 0, coats = 0, boots = 0;
    for (const MapObject& o : Data) {
        if (o.TYPE != MK_ITEM || o.x != PX + 5 || o.y != PY) continue;
        ObjectRecord r;
        obj_record(o.DATA, r);
        const std::string name = r.name;
        if (name == "arrow") arrows += o.amount;
        if (name == "coat") coats += o.amount;
        if (name == "boots") boots += o.amount;
        // What it wore comes down worn by the death: lighter by 10 to 89 percent.
        if (name == "coat" || name == "boots") {
            EXPECT_LE(r.weight, 0.9f) << name;
            EXPECT_GE(r.weight, 0.11f) << name;
        }
    }
    EXPECT_EQ(arrows, 2 + 3 + 4);
    EXPECT_EQ(coats, 1);
    EXPECT_EQ(boots, 1);
    for (int s = 0; s < 20; ++s) EXPECT_EQ(hunter.inv_id[s], 0);
    EXPECT_EQ(hunter.worn[0], 0);
    EXPECT_NE(told().find("dies"), std::string::npos) << told();

    // Killed out cold, it passes away peacefully; with show 0 nothing is
    // told but it dies all the same. (The death rebuilt the view, which
    // sees nothing without sight tables: the cells are made seen again.)
    std::memset(view_layer, '.', MAP_CELLS);
    place(B, 3, 611, PX + 7, PY).body_state = 4;
    cre_die(B, 1);
    EXPECT_NE(told().find("passes away"), std::string::npos) << told();
    copy_text(last_message, sizeof last_message, "");
    place(5, 3, 611, PX + 9, PY);
    cre_die(5, 0);
    EXPECT_EQ(told(), "");
    EXPECT_EQ(Cre[5].move_mode, MOVE_MODE_DEAD);
}

// The kills a course waits for complete its task wherever the task stands
// in the course: a bear (task 31) and any animal (task 12) killed by the
// player.
TEST_F(CreatureDeaths, TheCoursesKillTasksCountWhereverTheTaskStands) {
    struct Case {
        int kind, task_index, event;
    } cases[] = {{605, 12, 31}, {605, 3, 31}, {611, 12, 12}, {611, 20, 12}};
    int slot = A;
    for (const Case& c : cases) {
        Plr.course_task = c.task_index;
        Plr.course_event = c.event;
        Plr.course_target = 0;
        Plr.course_done = 0;
        place(slot, 3, c.kind, PX + 5, PY + slot).killer = -1;
        cre_die(slot, 0);
        EXPECT_EQ(Plr.course_done, 1) << c.kind << " at task " << c.task_index;
        ++slot;
    }
    Plr.course_task = -1;
}

TEST_F(CreatureDeaths, OnlyThePlayersKillsGoToTheKillLog) {
    place(A, 3, 611, PX + 5, PY).killer = -1;
    place(B, 3, 611, PX + 6, PY).killer = -105;
    place(5, 3, 611, PX + 7, PY).killer = B;
    cre_die(A, 0);
    cre_die(B, 0);
    cre_die(5, 0);
    ASSERT_TRUE(save_kill_log());
    std::vector<uint8_t> log;
    ASSERT_TRUE(read_whole_file(world_.folder + "/KILL.LOG", log));
    ASSERT_EQ(log.size(), 2u * 1384u);
    int32_t kind = 0;
    std::memcpy(&kind, log.data() + 188, 4);
    EXPECT_EQ(kind, 611);
    // The next kill adds one whole record.
    place(6, 2, 600, PX + 8, PY).killer = -1;
    cre_die(6, 0);
    ASSERT_TRUE(save_kill_log());
    ASSERT_TRUE(read_whole_file(world_.folder + "/KILL.LOG", log));
    EXPECT_EQ(log.size(), 3u * 1384u);
    std::memcpy(&kind, log.data() + 2 * 1384 + 188, 4);
    EXPECT_EQ(kind, 600);
}

TEST_F(CreatureDeaths, AVillageCountsItsKilledAndALeashGoesSlack) {
    // A villager killed by the player: the village counts the killing and
    // the news goes round.
    CreatureRecord& man = place(A, 1, 540, PX + 5, PY);
    man.lauma = 31;
    man.killer = -1;
    save_village(31, load_village(31));
    cre_die(A, 0);
    set_current_village(31);
    EXPECT_EQ(CurVillage.killing, 1);
    EXPECT_EQ(CurVillage.pending_murder_news, 1);
    clear_current_village();

    // The leashed dog dies: the player's leash is tied to nothing now.
    ObjectRecord leash;
    obj_clear_record(leash);
    copy_text(leash.name, "leash");
    leash.item_class = ITEM_TOOL;
    leash.subclass = 9;
    CreatureRecord& dog = place(B, 15, 618, PX + 1, PY);
    dog.cre_status = CRE_STATUS_TIED;
    leash.link = int16_t(dog.sotu);
    const int id = obj_store_record(leash);
    ASSERT_NE(id, 0);
    Plr.plr_inv_id[0] = id;
    Plr.plr_inv_count[0] = 1;
    std::memset(view_layer, '.', MAP_CELLS);
    cre_die(B, 0);
    ObjectRecord after;
    obj_record(id, after);
    EXPECT_EQ(after.link, 0);
    EXPECT_NE(told().find("leash off"), std::string::npos) << told();
}

TEST_F(CreatureSenses, ACreatureDyingInTheWalkLeavesTheNextOneItsTurn) {
    // Two creatures in neighbouring records: the first freezes to death in
    // its turn, the second still takes its own.
    place(A, 3, 611, PX + 5, PY).body_temp = 20.0f;
    CreatureRecord& next = place(B, 3, 611, PX + 7, PY);
    ASSERT_EQ(cre_datapos(B), cre_datapos(A) + 1);
    next.LastActionBit = 0xFF;
    messages_suppressed = true;
    update_map_objects();
    EXPECT_EQ(Cre[A].move_mode, MOVE_MODE_DEAD);
    EXPECT_GE(corpse_object_index(A), 0);
    EXPECT_EQ(next.LastActionBit & 0xFD, 0);  // cleared by its own turn
    EXPECT_NE(next.move_mode, MOVE_MODE_DEAD);
}

}  // namespace
