// Traps: what each kind catches, setting one and the refusals that leave
// the map as it was, and stepping into one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/stubs.h"
#include "base/tag_text.h"
#include "body/work_body_services.h"
#include "body/wounds.h"
#include "creatures/creature_files.h"
#include "game/death.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "creatures/creature_levels.h"
#include "maps/map_layers.h"
#include "maps/map_services.h"
#include "maps/map_view.h"
#include "maps/markers.h"
#include "maps/world_files.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "screens/targets.h"
#include "society/spirits.h"
#include "support/key_script.h"
#include "support/kept_globals.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"
#include "work/traps.h"
#include "work/work_services.h"
#include "work_fixture.h"

namespace {

using work_fixture::PX;
using work_fixture::PY;

constexpr int HARE_CLASS = 2, FOX_CLASS = 18, BIRD_CLASS = 21;

struct Traps : work_fixture::TimedWork {
    CreatureRecord kept_scratch = CreScratch;
    int32_t kept_override = roll_override;
    void SetUp() override {
        TimedWork::SetUp();
        std::memset(&CreScratch, 0, sizeof CreScratch);
        load_coded_messages();
        // The square is picked east of the player.
        screen_hooks.choose_target_location = [](int, const char*) {
            target_x = PX + 1;
            target_y = PY;
            return 250;
        };
        screen_hooks.choose_open_location = [](const char* prompt) {
            return screen_hooks.choose_target_location(2, prompt);
        };
        clear_stub_calls();
    }
    void TearDown() override {
        CreScratch = kept_scratch;
        roll_override = kept_override;
        harm_cause_text[0] = 0;
        TimedWork::TearDown();
    }
    int trap(int data, int x = PX + 1, int y = PY, int quality = 1, uint8_t flags = 0) {
        const int i = put_object_on_map(MK_TRAP, x, y, data, quality);
        Data[i].subkind = flags;
        Data[i].state = TRAP_SET;
        return i;
    }
    int scratch(int cre_class, float weight, int kind = 600) {
        CreScratch.cre_class = uint8_t(cre_class);
        CreScratch.weight = weight;
        CreScratch.kind = kind;
        return -1;
    }
    std::vector<MapObject> table() const { return std::vector<MapObject>(Data, Data + MAP_OBJECT_COUNT); }
    static bool same(const std::vector<MapObject>& a, const std::vector<MapObject>& b) {
        return std::memcmp(a.data(), b.data(), a.size() * sizeof(MapObject)) == 0;
    }
    int snare(int kind) {
        ObjectRecord r = work_fixture::item(6, kind, kind == 801 ? "Loop snare" : "Paw-board fox trap");
        return obj_store_new(r);
    }
};

// ------------------------------------------------------------ what a trap catches

TEST_F(Traps, EachConstructionCatchesItsWeightWindow) {
    const float weights[] = {3, 5, 7, 7.5f, 10, 10.5f, 30, 30.5f, 45, 46};
    struct Row {
        int kind;
        const char* caught;  // one letter for each weight above
    } rows[] = {
        {392, "YYNNNNNNNN"}, {393, "NYYNNNNNNN"}, {394, "NNNNNYYYYN"},
        {395, "NNNNNNNYYY"}, {396, "NNNNNNYYYY"}, {397, "NNNNNNYYYY"},
    };
    for (const Row& r : rows) {
        reset_map_object_table();
        const int t = trap(r.kind);
        for (int w = 0; w < 10; ++w)
            EXPECT_EQ(trap_catches(t, scratch(HARE_CLASS, weights[w])), r.caught[w] == 'Y')
                << r.kind << " at weight " << weights[w];
    }
}

TEST_F(Traps, PeopleFallOnlyIntoPitsAndTheBearTrapOptionTakesOnlyBears) {
    const int deadfall = trap(394, PX + 1, PY), pit = trap(396, PX + 5, PY);
    EXPECT_FALSE(trap_catches(deadfall, scratch(1, 40)));
    EXPECT_TRUE(trap_catches(pit, scratch(1, 40)));
    const int bear_trap = trap(395, PX + 9, PY, 1, TRAP_OPTION);
    EXPECT_FALSE(trap_catches(bear_trap, scratch(40, 300, 604)));
    EXPECT_TRUE(trap_catches(bear_trap, scratch(40, 300, 605)));
}

// A creature on the map is passed over by who it is, never by its
// hunger: a spirit, one who may join the party again, one that left it and
// is on its way home; a person also near a second trap or near the ground
// that warns people.
TEST_F(Traps, ACreatureOnTheMapIsPassedOverByItsStandingNotByItsHunger) {
    struct Case {
        const char* what;
        int cre_class;
        uint32_t life_bits;
        uint8_t status;   // the record's status byte
        int near_trap;    // a second set trap this many squares east of the pit (0 none)
        int warning;      // terrain 42 this many squares east of the pit (0 none)
        bool caught;
    } cases[] = {
        {"a hare", HARE_CLASS, 0, 0, 0, 0, true},
        {"a hungry hare", HARE_CLASS, 0x1, 0, 0, 0, true},
        {"a starving hare", HARE_CLASS, 0x2, 0, 0, 0, true},
        {"a spirit", 50, 0, 0, 0, 0, false},
        {"one who may join the party again", HARE_CLASS, 0x40000000u, 0, 0, 0, false},
        {"one on its way home from the party", HARE_CLASS, 0, 0x1, 0, 0, false},
        {"a person", 1, 0, 0, 0, 0, true},
        {"a person by a second trap", 1, 0, 0, 1, 0, false},
        {"a person two squares from a warning", 1, 0, 0, 0, 2, false},
        {"a person three squares from a warning", 1, 0, 0, 0, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_creature_tables();
        reset_map_object_table();
        for (int dx = 0; dx <= 6; ++dx) set_terrain_at(PX + dx, PY, 250);
        if (c.warning) set_terrain_at(PX + 1 + c.warning, PY, 42);
        CreScratch.cre_class = uint8_t(c.cre_class);
        CreScratch.kind = c.cre_class == 1 ? 530 : 600;
        CreScratch.weight = 40;
        CreScratch.life_bits = c.life_bits;
        CreScratch.map_flags = c.status;
        const int ref = append_and_load_creature(CreScratch);
        ASSERT_NE(ref, CRE_NO_CREATURE);
        put_object_on_map(MK_CREATURE, PX + 1, PY, ref, 1);
        const int pit = trap(396, PX + 1, PY, 2);
        if (c.near_trap) trap(392, PX + 1 + c.near_trap, PY, 2);
        EXPECT_EQ(trap_catches(pit, ref - CRE_REF_BASE), c.caught ? 1 : 0);
    }
    reset_creature_tables();
    for (int dx = 0; dx <= 6; ++dx) set_terrain_at(PX + dx, PY, 250);
}

TEST_F(Traps, SingleItemsCatchByTheirKind) {
    struct Row {
        int item_kind;
        uint8_t option;
        int cre_class;
        bool caught;
    } rows[] = {
        {800, 0, FOX_CLASS, true},           {800, 0, HARE_CLASS, false},
        {801, 0, HARE_CLASS, true},          {801, 0, BIRD_CLASS, true},
        {801, TRAP_OPTION, BIRD_CLASS, false}, {801, TRAP_OPTION, HARE_CLASS, true},
        {801, 0, 1, false},                  {801, 0, FOX_CLASS, false},
    };
    for (const Row& r : rows) {
        reset_map_object_table();
        const int t = trap(snare(r.item_kind), PX + 1, PY, 1, uint8_t(TRAP_SINGLE_ITEM | r.option));
        EXPECT_EQ(trap_catches(t, scratch(r.cre_class, 4)), r.caught)
            << r.item_kind << " option " << int(r.option) << " class " << r.cre_class;
    }
}

TEST_F(Traps, AQualityZeroTrapCatchesOneTimeInTwenty) {
    const int t = trap(392, PX + 1, PY, 0);
    seed_random(7);
    int caught = 0;
    for (int i = 0; i < 20000; ++i) caught += trap_catches(t, scratch(HARE_CLASS, 4));
    EXPECT_NEAR(caught / 20000.0, 0.05, 0.005);
}

// ------------------------------------------------------------ names and springing

TEST_F(Traps, ANameIsLowerCasedAndASprungSnareIsAnItemAgain) {
    const int lever = trap(392), pit = trap(397, PX + 3, PY), old = trap(0, PX + 5, PY);
    EXPECT_STREQ(trap_name(Data[lever]), "light lever trap");
    EXPECT_STREQ(trap_name(Data[pit]), "trap pit with sharp stakes");
    EXPECT_STREQ(trap_name(Data[old]), "useless old trap");

    const int s = trap(snare(801), PX + 7, PY, 2, TRAP_SINGLE_ITEM);
    EXPECT_STREQ(trap_name(Data[s]), "loop snare");
    EXPECT_EQ(spring_trap(s), 1);
    EXPECT_EQ(Data[s].TYPE, MK_ITEM);
    EXPECT_EQ(Data[s].amount, 1);
    EXPECT_EQ(spring_trap(s), 0) << "an item is no trap";
    Data[lever].state = TRAP_SPRUNG;
    EXPECT_EQ(spring_trap(lever), 0) << "a sprung trap springs no more";
}

TEST_F(Traps, CountingTakesTheSetTrapsWithin32SquaresOrTheWholeMap) {
    trap(392, PX + 1, PY);
    trap(392, PX + 32, PY - 32);
    trap(392, PX + 33, PY);
    Data[trap(392, PX - 2, PY)].state = TRAP_SPRUNG;
    EXPECT_EQ(count_set_traps(PX, PY), 2);
    EXPECT_EQ(count_set_traps(0, 0), 3);
    EXPECT_EQ(count_set_traps(PX, 0), 3);
    EXPECT_EQ(count_set_traps(-1, -1), 0) << "no square of the map";
}

// ------------------------------------------------------------ setting

TEST_F(Traps, ALightLeverTrapTakesTwentyMinutesAndLeavesOneSetRecord) {
    requirement_check_off = 1;
    roll_override = 4;  // every check critical: grade 3
    const int start = Plr.total_minutes;
    set_trap(392, -1);
    int found = 0, index = -1;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i)
        if (Data[i].TYPE == MK_TRAP) {
            ++found;
            index = i;
        }
    ASSERT_EQ(found, 1);
    EXPECT_EQ(Data[index].DATA, 392);
    EXPECT_EQ(Data[index].subkind, 0);
    EXPECT_EQ(Data[index].state, TRAP_SET);
    EXPECT_EQ(Data[index].amount, 3);
    EXPECT_EQ(Data[index].x, PX + 1);
    EXPECT_EQ(Plr.total_minutes - start, 20);
    EXPECT_TRUE(said("The light lever trap is now set and readied."));
}

TEST_F(Traps, AnAwkwardStanceTakesFourTimesAsLongAndSetsTheTrapNoBetterThanOne) {
    requirement_check_off = 1;
    roll_override = 4;  // grade 3, were the stance right
    // The right arm is lost: the work is done with the left one alone.
    Plr.end = 12;
    Plr.wounds[PW_KIND][0] = WOUND_CUT;
    Plr.wounds[PW_SEVERITY][0] = 1;
    Plr.wounds[PW_PART][0] = PART_SHOULDER;
    Plr.wounds[PW_DAMAGE][0] = 20;
    Plr.wounds[PW_SIDE][0] = SIDE_RIGHT;
    const uint32_t start = Plr.total_minutes;
    set_trap(392, -1);
    const int t = find_map_object(MK_TRAP, PX + 1, PY);
    ASSERT_GE(t, 0);
    EXPECT_EQ(Plr.total_minutes - start, 80u);
    EXPECT_EQ(Data[t].amount, 1);
    EXPECT_TRUE(said("It will be slow and difficult"));
}

TEST_F(Traps, AConstructionKeepsItsMaterialsAtTheTrapUntilItIsTakenApart) {
    roll_override = 4;
    required_item_selector = work_fixture::take_first_fitting;
    carry(work_fixture::item(ITEM_TIMBER, 201, "Slender tree trunk"), 1);
    carry(work_fixture::item(ITEM_TIMBER, 203, "Branch"), 2);
    carry(work_fixture::item(ITEM_TOOL, 300, "Stone"), 1);
    {
        QueuedKeys keys({KEY_SPACE});
        set_trap(392, -1);
    }
    ASSERT_GE(find_map_object(MK_TRAP, PX + 1, PY), 0);
    EXPECT_EQ(carried_count("Branch") + carried_count("Slender tree trunk") + carried_count("Stone"), 0);
    // Each material lies at the trap set aside, marked as the trap's, never
    // due to come back by itself.
    std::vector<std::string> names;
    int pieces = 0;
    for (const MapObject& o : Data) {
        if (o.TYPE != MK_SET_ASIDE) continue;
        EXPECT_EQ(o.x, PX + 1);
        EXPECT_EQ(o.y, PY);
        EXPECT_EQ(o.subkind, SET_ASIDE_FOR_TRAP);
        EXPECT_EQ(o.expire_minute, 0u);
        EXPECT_EQ(o.state, 0);
        ObjectRecord r;
        names.push_back(obj_record(o.DATA, r).name);
        pieces += o.amount;
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Branch", "Slender tree trunk", "Stone"}));
    EXPECT_EQ(pieces, 4);

    disassemble_trap();
    EXPECT_TRUE(said("Ok, you have disassembled the light lever trap now."));
    EXPECT_LT(find_map_object(MK_TRAP, PX + 1, PY), 0);
    EXPECT_EQ(lying_count(PX + 1, PY, "Branch"), 2);
    EXPECT_EQ(lying_count(PX + 1, PY, "Slender tree trunk"), 1);
    EXPECT_EQ(lying_count(PX + 1, PY, "Stone"), 1);
}

TEST_F(Traps, TheForestMindsMoreThanThirtyFiveTrapsNearAndMoreAtAHundred) {
    requirement_check_off = 1;
    roll_override = 4;
    // Traps already set near the player, and the mood the new one leaves.
    const struct {
        int near, change;
    } cases[] = {{34, 0}, {35, -1}, {98, -1}, {99, -3}};
    for (const auto& c : cases) {
        reset_map_object_table();
        for (int i = 0; i < c.near; ++i) trap(392, PX - 20 + i % 40, PY - 10 - i / 40);
        const int before = spirit_mood(PX, PY, 702);
        set_trap(392, -1);
        EXPECT_EQ(count_set_traps(PX, PY), c.near + 1);
        EXPECT_EQ(spirit_mood(PX, PY, 702) - before, c.change) << c.near << " traps near";
    }
}

TEST_F(Traps, RefusalsLeaveTheMapAsItWas) {
    requirement_check_off = 1;
    trap(snare(801), PX + 1, PY, 2, TRAP_SINGLE_ITEM);
    struct Case {
        const char* what;
        int kind;
        int x;
        bool world;
        const char* said;
    } cases[] = {
        {"world map", 392, PX + 2, true, "not allowed on the wilderness map"},
        {"pit without a dug pit", 396, PX + 2, false, "First you need to dig a pit over there!"},
        {"a trap already there", 392, PX + 1, false, "There's a trap already!"},
        {"re-trigger a single item", 400, PX + 1, false, "Only trap constructions that are fixed"},
        {"re-trigger a set trap", 400, PX + 3, false, "The trap is in use"},
        {"nothing to re-trigger", 400, PX + 2, false, "There's no trap construction!"},
    };
    trap(392, PX + 3, PY);
    static int pick_x = 0;
    screen_hooks.choose_target_location = [](int, const char*) {
        target_x = pick_x;
        target_y = PY;
        return 250;
    };
    for (const Case& c : cases) {
        pick_x = c.x;
        copy_text(Plr.map_name, c.world ? "BIGMAP" : "ZOOMMAP");
        const std::vector<MapObject> before = table();
        const int minutes = Plr.total_minutes;
        set_trap(c.kind, -1);
        EXPECT_TRUE(same(before, table())) << c.what;
        EXPECT_EQ(Plr.total_minutes, minutes) << c.what;
        EXPECT_TRUE(said(c.said)) << c.what;
    }
}

// A bait is one of the chosen stack laid on the trap's square as an
// ordinary item; with no trap there nothing is asked, and an empty pack
// is told as such.
TEST_F(Traps, ABaitIsOneItemLaidOnTheTrap) {
    for (int s = 0; s < PLR_INV_SLOTS; ++s) Plr.plr_inv_id[s] = Plr.plr_inv_count[s] = 0;
    bait_trap();
    EXPECT_TRUE(said("There is no trap!"));

    trap(392);
    bait_trap();
    EXPECT_TRUE(said("You are not carrying anything.")) << log();

    const int slot = carry(work_fixture::item(ITEM_FOOD, 500, "Elk cut"), 3);
    const int id = Plr.plr_inv_id[slot];
    {
        QueuedKeys keys{'a'};
        bait_trap();
    }
    EXPECT_TRUE(said("Ok. The bait has been set.")) << log();
    EXPECT_EQ(Plr.plr_inv_count[slot], 2);
    const int bait = find_map_object(MK_ITEM, PX + 1, PY);
    ASSERT_GE(bait, 0);
    EXPECT_EQ(Data[bait].DATA, id);
    EXPECT_EQ(Data[bait].amount, 1);
}

// A trap is set on open ground: the square is asked for as the game asks
// for an open one, and a tree or a rock there is refused before any work.
TEST_F(Traps, ATrapIsSetOnlyOnOpenGround) {
    requirement_check_off = 1;
    roll_override = 4;
    screen_hooks.choose_open_location = choose_open_location;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) view_layer[map_index(PX + dx, PY + dy)] = 1;
    const struct {
        const char* what;
        uint8_t terrain;
        bool set;
    } cases[] = {{"ground", 250, true}, {"a spruce", 13, false}, {"a big rock", 39, false}};
    for (const auto& c : cases) {
        reset_map_object_table();
        set_terrain_at(PX + 1, PY, c.terrain);
        const int minutes = Plr.total_minutes;
        {
            QueuedKeys keys{'6'};
            set_trap(392, -1);
        }
        EXPECT_EQ(find_map_object(MK_TRAP, PX + 1, PY) >= 0, c.set) << c.what;
        if (!c.set) {
            EXPECT_EQ(Plr.total_minutes, minutes) << c.what;
            EXPECT_STREQ(last_message, "!That won't do! You need to pick an open space location.") << c.what;
        }
    }
    set_terrain_at(PX + 1, PY, 250);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) view_layer[map_index(PX + dx, PY + dy)] = 0;
}

TEST_F(Traps, ASnareFromThePackIsSetAndTheGoneItemIsNoticed) {
    roll_override = 4;
    const int slot = carry(work_fixture::item(6, 801, "Loop snare"), 2);
    const int id = Plr.plr_inv_id[slot];
    set_trap(390, slot);
    const int t = find_map_object(MK_TRAP, PX + 1, PY);
    ASSERT_GE(t, 0);
    EXPECT_EQ(Data[t].DATA, id);
    EXPECT_EQ(Data[t].subkind, TRAP_SINGLE_ITEM);
    EXPECT_EQ(Plr.plr_inv_count[slot], 1);
    EXPECT_TRUE(said("The loop snare is now set and readied."));

    // The pack loses the snare while the work goes on: nothing is set.
    reset_map_object_table();
    spend_time_seams.update_map_objects = [] {
        for (int s = 0; s < PLR_INV_SLOTS; ++s) Plr.plr_inv_id[s] = Plr.plr_inv_count[s] = 0;
    };
    set_trap(390, slot);
    EXPECT_LT(find_map_object(MK_TRAP, PX + 1, PY), 0);
    EXPECT_TRUE(said("You no longer have the"));
}

// A snare of the special make (the mark the course's ant-nest snare gets
// when it is picked up) is set at least well; any other trap, on an ant
// nest or not, keeps the grade of its roll.
TEST_F(Traps, OnlyASnareOfTheSpecialMakeIsSetAtLeastWell) {
    requirement_check_off = 1;
    struct Case {
        const char* what;
        int kind;         // 390 a snare from the pack, else a construction
        uint8_t mark;     // the snare's special-item byte
        bool ant_nest;    // an ant nest's record on the square
        int roll;         // roll_override: 3 a fumble, 4 a critical
        int quality;
    };
    const Case cases[] = {
        {"marked snare, fumbled", 390, '!', false, 3, 2},
        {"marked snare, critical", 390, '!', false, 4, 3},
        {"plain snare, fumbled", 390, 0, false, 3, 0},
        {"plain snare on an ant nest, fumbled", 390, 0, true, 3, 0},
        {"lever trap on an ant nest, fumbled", 392, 0, true, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_map_object_table();
        for (int s = 0; s < PLR_INV_SLOTS; ++s) Plr.plr_inv_id[s] = Plr.plr_inv_count[s] = 0;
        if (c.ant_nest) put_object_on_map(MK_ANT_NEST, PX + 1, PY, 0, 1);
        ObjectRecord r = work_fixture::item(6, 801, "Loop snare");
        r.MAGIC = c.mark;
        const int slot = carry(r, 1);
        roll_override = c.roll;
        set_trap(c.kind, c.kind == 390 ? slot : -1);
        const int t = find_map_object(MK_TRAP, PX + 1, PY);
        ASSERT_GE(t, 0);
        EXPECT_EQ(Data[t].amount, c.quality);
    }
}

// ------------------------------------------------------------ stepping in

TEST_F(Traps, ThePlayerIsCaughtAndHurtByALeverTrapButNotByASnare) {
    const int lever = trap(392, PX, PY);
    seed_random(3);
    EXPECT_EQ(step_into_trap(-1, PX, PY), 1);
    EXPECT_EQ(Data[lever].state, TRAP_SPRUNG_WITH_CATCH);
    EXPECT_NE(std::string(harm_cause_text).find("Walked into a light lever trap"), std::string::npos)
        << harm_cause_text;
    const std::string first = log();
    EXPECT_NE(first.find("gets hurt!"), std::string::npos);
    EXPECT_EQ(step_into_trap(-1, PX, PY), 0) << "a sprung trap fires no more";

    reset_map_object_table();
    const int s = trap(snare(801), PX, PY, 2, TRAP_SINGLE_ITEM);
    EXPECT_EQ(step_into_trap(-1, PX, PY), 1);
    EXPECT_EQ(Data[s].state, TRAP_SPRUNG_WITH_CATCH);
    const std::string after = log();
    EXPECT_EQ(after.substr(first.size()).find("gets hurt!"), std::string::npos) << "a snare hurts nobody";
    // Walking free springs the snare: it lies there as an item again.
    EXPECT_EQ(struggle_in_trap(s, -1), 0);
    EXPECT_EQ(Data[s].TYPE, MK_ITEM);
}

// The texts of being caught and breaking free name the trap, with its
// article when caught and "the" when free.
TEST_F(Traps, BeingCaughtAndBreakingFreeNameTheTrap) {
    const int lever = trap(392, PX, PY);
    seed_random(3);
    ASSERT_EQ(step_into_trap(-1, PX, PY), 1);
    EXPECT_TRUE(said("You are caught in a light lever trap!")) << log();
    EXPECT_EQ(struggle_in_trap(lever, -1), 0);
    EXPECT_TRUE(said("You break free of the light lever trap.")) << log();

    // A hare in sight steps into a snare set beside the player.
    KeptGlobals kept_view{view_half_w, view_half_h};
    view_half_w = view_half_h = 10;
    reset_creature_tables();
    reset_map_object_table();
    CreScratch.cre_class = HARE_CLASS;
    CreScratch.kind = 600;
    CreScratch.weight = 4;
    copy_text(CreScratch.name, "Hare");
    const int ref = append_and_load_creature(CreScratch);
    ASSERT_NE(ref, CRE_NO_CREATURE);
    put_object_on_map(MK_CREATURE, PX + 1, PY, ref, 1);
    trap(snare(801), PX + 1, PY, 2, TRAP_SINGLE_ITEM);
    ASSERT_EQ(step_into_trap(ref - CRE_REF_BASE, PX + 1, PY), 1);
    EXPECT_TRUE(said("is caught in a loop snare!")) << log();
    reset_creature_tables();
}

// A creature held in a trap is held on the ground: a bird caught aloft or a
// climber up a tree comes down; one under the water stays as it is.
TEST_F(Traps, ACreatureHeldInATrapIsBroughtToTheGround) {
    const struct {
        int32_t before, after;
    } cases[] = {{AIR_GROUND, AIR_GROUND}, {AIR_ALOFT, AIR_GROUND}, {AIR_IN_TREE, AIR_GROUND},
                 {AIR_UNDER_WATER, AIR_UNDER_WATER}};
    for (const auto& c : cases) {
        reset_creature_tables();
        reset_map_object_table();
        CreScratch.cre_class = BIRD_CLASS;
        CreScratch.kind = 640;
        CreScratch.weight = 2;
        const int ref = append_and_load_creature(CreScratch);
        ASSERT_NE(ref, CRE_NO_CREATURE);
        const int slot = ref - CRE_REF_BASE;
        put_object_on_map(MK_CREATURE, PX + 1, PY, ref, 1);
        const int s = trap(snare(801), PX + 1, PY, 2, TRAP_SINGLE_ITEM);
        Data[s].state = TRAP_SPRUNG_WITH_CATCH;
        Cre[slot].air_state = c.before;
        EXPECT_EQ(struggle_in_trap(s, slot), 1) << c.before;
        EXPECT_EQ(Cre[slot].air_state, c.after) << c.before;
        EXPECT_NE(Cre[slot].trapped_at, 0u) << c.before;
    }
    reset_creature_tables();
}

// ------------------------------------------------------------ the catch pass

// A map of open ground with one kind of animal that any lever trap takes
// and that always comes (its frequency is the whole draw), and the marker
// of the player's world cell left `days` ago.
struct TrapPass : Traps {
    CreatureRecord kept_template = CreTemplates[600];
    std::vector<Marker> kept_markers{Markers, Markers + MARKER_COUNT};
    void SetUp() override {
        Traps::SetUp();
        reset_creature_tables();
        for (int y = 64; y < 400; ++y)
            for (int x = 64; x < 400; ++x) set_terrain_at(x, y, 250);
        CreatureRecord& hare = CreTemplates[600];
        std::memset(&hare, 0, sizeof hare);
        hare.cre_class = HARE_CLASS;
        hare.kind = 600;
        hare.weight = 4;
        hare.frequency = 5000;
        copy_text(hare.name, "Hare");
        Plr.days_played = 40;
        Plr.zoom_origin_x = 500;
        Plr.zoom_origin_y = 400;
    }
    void TearDown() override {
        CreTemplates[600] = kept_template;
        reset_creature_tables();
        std::copy(kept_markers.begin(), kept_markers.end(), Markers);
        Traps::TearDown();
    }
    void left_days_ago(int days) {
        const int m = marker_slot(plr_world_x(), plr_world_y());
        ASSERT_NE(m, MARKER_NONE);
        Markers[m].world_x = int16_t(plr_world_x());
        Markers[m].world_y = int16_t(plr_world_y());
        Markers[m].last_visit = uint16_t(Plr.days_played - days);
    }
    int creatures_on_map() const {
        int n = 0;
        for (int i = 0; i < MAP_OBJECT_COUNT; ++i) n += Data[i].TYPE == MK_CREATURE;
        return n;
    }
};

TEST_F(TrapPass, AnAnimalComesOnlyAfterADayAwayAndNotToALandFullOfTraps) {
    trap(392, PX + 1, PY, 3);
    left_days_ago(0);
    seed_random(11);
    check_traps();
    EXPECT_EQ(creatures_on_map(), 0) << "back the same day";

    left_days_ago(5);
    check_traps();
    ASSERT_EQ(creatures_on_map(), 1);
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i)
        if (Data[i].TYPE == MK_CREATURE) {
            EXPECT_EQ(Cre[Data[i].DATA - CREATURE_REF_BASE].kind, 600);
            EXPECT_GT(std::abs(Data[i].x - PX), 31) << "out of the player's sight";
        }
    // The hare is on the map now and the trap would take it: no second one.
    check_traps();
    EXPECT_EQ(creatures_on_map(), 1);

    reset_map_object_table();
    for (int i = 0; i < 50; ++i) trap(392, PX - 20 + i, PY + 10, 3);
    check_traps();
    EXPECT_EQ(creatures_on_map(), 0) << "fifty traps: nothing comes";
}

// The course's tasks of the trap pass are counted wherever they stand in
// the course: checking a trap after a day away (task 22, the sixteenth of
// the first course) and prey brought to a trap (task 45, the seventh of
// the second).
TEST_F(TrapPass, TheCoursesTrapTasksCountWhereverTheTaskStands) {
    struct Case {
        int event, task_index;
    } cases[] = {{22, 15}, {22, 22}, {45, 6}, {45, 45}};
    for (const Case& c : cases) {
        reset_map_object_table();
        reset_creature_tables();
        trap(392, PX + 1, PY, 3);
        left_days_ago(5);
        Plr.course_task = c.task_index;
        Plr.course_event = c.event;
        Plr.course_target = 0;
        Plr.course_done = 0;
        seed_random(11);
        check_traps();
        EXPECT_EQ(creatures_on_map(), 1);
        EXPECT_EQ(Plr.course_done, 1) << "task " << c.event << " at " << c.task_index;
    }
    Plr.course_task = -1;
    Plr.course_event = 0;
}

TEST_F(TrapPass, ATrapTriesByItsDaysAwayAndItsQualityWhenNothingComes) {
    KeptGlobals kept_debug{debug_logs_on};
    debug_logs_on = 1;
    // The hare keeps to a season that never comes: no try finds a catch.
    CreTemplates[600].season_from = 13;
    CreTemplates[600].season_to = 13;
    struct Case {
        int days, quality, tries;
    } cases[] = {{1, 1, 0}, {1, 2, 1}, {2, 1, 1}, {4, 0, 1}, {5, 1, 2}, {5, 2, 3}, {5, 3, 4}};
    for (const Case& c : cases) {
        reset_map_object_table();
        trap(392, PX + 1, PY, c.quality);
        left_days_ago(c.days);
        debug_log("traps", "remove");
        check_traps();
        const std::string lines = folder.read("debug_traps.txt");
        int tries = 0;
        for (size_t at = lines.find(": try "); at != std::string::npos; at = lines.find(": try ", at + 1)) ++tries;
        EXPECT_EQ(tries, c.tries) << c.days << " days, quality " << c.quality;
        EXPECT_EQ(creatures_on_map(), 0);
    }
}

// The land the trap stands on decides its catch: the hare of the game's
// own templates keeps to forest and fields. The world cells of the local
// map and those around it are one land, every other cell of the world the
// other; hares come to a trap in forest and never to one in an open mire,
// whether the trap pass brings them or the map is stocked anew.
TEST_F(TrapPass, HaresComeToTheTrapsOfForestLandAndNeverOfAMire) {
    const std::vector<CreatureRecord> kept_templates(std::begin(CreTemplates), std::end(CreTemplates));
    make_creature_templates();
    constexpr uint8_t FOREST = 15, MIRE = 233;
    const int ox = Plr.zoom_origin_x, oy = Plr.zoom_origin_y;
    auto fill = [](int x0, int y0, int x1, int y1, uint8_t code) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) set_stored_world_terrain(x, y, code);
    };
    const struct {
        const char* land;
        uint8_t here, elsewhere;
        bool hares;
    } cases[] = {{"forest here, mire elsewhere", FOREST, MIRE, true},
                 {"mire here, forest elsewhere", MIRE, FOREST, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.land);
        fill(40, 40, 440, 440, c.elsewhere);
        fill(ox - 4, oy - 4, ox + 4, oy + 4, c.here);
        reset_map_object_table();
        const int t = trap(392, PX + 1, PY, 3);
        seed_random(9);
        int caught = 0;
        for (int i = 0; i < 1500; ++i) {
            int x = 0, y = 0;
            caught += random_trap_catch(t, &x, &y) == 600;
        }
        EXPECT_EQ(caught > 0, c.hares) << caught << " hares of 1500 tries";
        // A map stocked anew after two weeks away, a hundred times.
        int stocked = 0;
        for (int visit = 0; visit < 100; ++visit) {
            reset_creature_tables();
            reset_map_object_table();
            Plr.days_played += 15;
            spawn_local_creatures();
            for (int s = 0; s < CRE_SLOTS; ++s) stocked += CreSlotRefs[s] != 0 && Cre[s].kind == 600;
        }
        EXPECT_EQ(stocked > 0, c.hares) << stocked << " hares in 100 stockings";
    }
    fill(ox - 4, oy - 4, ox + 4, oy + 4, 0);
    fill(40, 40, 440, 440, 0);
    std::copy(kept_templates.begin(), kept_templates.end(), CreTemplates);
}

}  // namespace
