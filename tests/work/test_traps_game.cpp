// Traps through the real program: the shared new character zooms in with a
// light lever trap set beside it, steps east into it (yes to the question),
// is hurt, and saves; the stored map keeps the trap sprung with its catch.
// Then, its pack emptied, it sets a loop snare in the mouth of a walled pen
// that holds a hare and rests until the hare runs into it: the saved snare
// holds its catch and the saved hare knows where it is caught. A reindeer
// running over a row of snares springs some of them; the player picks one
// up and sets it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "maps/map_layers.h"
#include "maps/terrain_queries.h"
#include "maps/terrain_types.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "support/created_character.h"
#include "work_game.h"

namespace {

TEST(TrapsGame, ThePlayerWalksIntoASetLeverTrapAndIsHurt) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    ASSERT_EQ(work_game::run_with_scene(folder, "open 3\nweather clear\ntrap 392 1 0\n",
                             std::string(kLoadAndZoomIn) + "[UP]\n[y]\n" + kSaveAndQuit),
              0)
        << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    EXPECT_NE(log.find("You are caught in a light lever trap!"), std::string::npos) << tail;
    EXPECT_NE(log.find("gets hurt!"), std::string::npos) << tail;

    PlayerRecord p{};
    ASSERT_TRUE(work_game::load_saved_map(folder, p));
    int traps = 0;
    for (const MapObject& o : zoom_work.objects) {
        if (o.TYPE != MK_TRAP) continue;
        ++traps;
        EXPECT_EQ(o.DATA, 392);
        EXPECT_EQ(o.state, TRAP_SPRUNG_WITH_CATCH);
        EXPECT_EQ(o.x, inside(p.x)) << "the trap lies where the player stands";
        EXPECT_EQ(o.y, inside(p.y));
    }
    EXPECT_EQ(traps, 1);
}

TEST(TrapsGame, AHareRunsOutOfAPenIntoTheSnareSetInItsMouth) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(work_game::copy_character_with_empty_pack(folder, &why)) << why;

    // The pen: a corridor of walls east of the player, closed at its far
    // end; its mouth, where the snare goes, is the square east of the player.
    std::string scene = "open 8\nweather clear\nitem Loop_snare\nskill TRAPPING 95\n";
    for (int dx = 0; dx <= 7; ++dx)
        scene += "wall " + std::to_string(dx) + " -1\nwall " + std::to_string(dx) + " 1\n";
    scene += "wall 7 0\ncreature 600 5 0\n";
    // Apply the snare, set it one square east (the hare, fleeing about its
    // pen, comes closer while the work goes on: no, the work is not broken
    // off), then rest turn after turn.
    std::string keys = std::string(kLoadAndZoomIn) + "[a]\n[a]\n[RIGHT]\n[n]\n";
    for (int i = 0; i < 100; ++i) keys += "[.]\n";
    ASSERT_EQ(work_game::run_with_scene(folder, scene, keys + kSaveAndQuit), 0) << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = work_game::log_tail(log);
    EXPECT_NE(log.find("The loop snare is now set and readied."), std::string::npos) << tail;
    EXPECT_NE(log.find("is caught in a loop snare!"), std::string::npos) << tail;

    PlayerRecord p{};
    ASSERT_TRUE(work_game::load_saved_map(folder, p));
    int snares = 0;
    for (const MapObject& o : zoom_work.objects) {
        if (o.TYPE != MK_TRAP) continue;
        ++snares;
        EXPECT_EQ(o.state, TRAP_SPRUNG_WITH_CATCH);
        EXPECT_EQ(o.x, inside(p.x + 1)) << "the snare lies in the pen's mouth";
    }
    EXPECT_EQ(snares, 1);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(read_whole_file(folder.file("ARI/ARI.CRS"), bytes));
    bool hare_trapped = false;
    for (size_t at = 0; at + sizeof(CreatureRecord) <= bytes.size(); at += sizeof(CreatureRecord)) {
        CreatureRecord c;
        std::memcpy(&c, &bytes[at], sizeof c);
        if (c.kind == 600 && c.cre_class != 0 && c.trapped_at != 0) hare_trapped = true;
    }
    EXPECT_TRUE(hare_trapped) << tail;
}

// ------------------------------------------------------------ a bait

// The trapping menu's bait: "M", the trapping menu ("T"), bait ("B"), the
// trap one square east, and the first thing of the pack, here a cup: the
// list asks what to bait the trap with and lays the cup on the trap, as
// anything the player carries may be laid there.
TEST(TrapsGame, ACupFromThePackIsLaidOnTheTrapAsItsBait) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(work_game::copy_character_with_empty_pack(folder, &why)) << why;
    const std::string keys =
        std::string(kLoadAndZoomIn) + "[M]\n[T]\n[B]\n[RIGHT]\n{shot list}\n[a]\n{shot baited}\n" + kSaveAndQuit;
    ASSERT_EQ(work_game::run_with_scene(folder, "open 3\nweather clear\ntrap 392 1 0\nitem Wooden_cup 1\n", keys, true), 0)
        << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = work_game::log_tail(log);
    EXPECT_NE(log.find("Ok. The bait has been set."), std::string::npos) << tail;

    PlayerRecord p{};
    ASSERT_TRUE(work_game::load_saved_map(folder, p));
    bool trap = false, bait = false;
    for (const MapObject& o : zoom_work.objects) {
        if (o.x != inside(p.x + 1) || o.y != inside(p.y)) continue;
        trap = trap || (o.TYPE == MK_TRAP && o.state == TRAP_SET);
        bait = bait || (o.TYPE == MK_ITEM && o.amount == 1);
    }
    EXPECT_TRUE(trap) << tail;
    EXPECT_TRUE(bait) << tail;
    for (int s = 0; s < PLR_INV_SLOTS; ++s) EXPECT_EQ(p.plr_inv_count[s], 0) << "the cup left the pack";
}

// ------------------------------------------------------------ a reindeer over the snares

// A row of eight loop snares between two walls two squares south of the
// player, and a reindeer walking along the row to a place past its end: a
// big animal that a snare does not take springs it harmlessly one time in
// three. The sprung snares lie on the map as snares, no longer set (the
// map shows them so); the player picks one up and sets it again.
TEST(TrapsGame, SnaresAReindeerSprangLieThereAndOneIsSetAgain) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(work_game::copy_character_with_empty_pack(folder, &why)) << why;

    // The row runs between two log walls, open at both ends.
    std::string scene = "open 10\nweather clear\n";
    for (int dx = 2; dx <= 9; ++dx) scene += "trap Loop_snare " + std::to_string(dx) + " 2\n";
    for (int dx = -6; dx <= 14; ++dx) scene += "wall " + std::to_string(dx) + " 1\nwall " + std::to_string(dx) + " 3\n";
    scene += "creature 619 -4 2\ntask 60 60 14 2\n";
    std::string keys = std::string(kLoadAndZoomIn) + "{shot snares}\n";
    for (int i = 0; i < 30; ++i) keys += "[.]\n";
    keys += "{shot sprung}\n";
    ASSERT_EQ(work_game::run_with_scene(folder, scene, keys + kSaveAndQuit, true), 0) << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(read_whole_file(folder.file("ARI/ARI.CRS"), bytes));
    float reindeer = 0.0f;
    for (size_t at = 0; at + sizeof(CreatureRecord) <= bytes.size(); at += sizeof(CreatureRecord)) {
        CreatureRecord c;
        std::memcpy(&c, &bytes[at], sizeof c);
        if (c.kind == 619 && c.cre_class != 0) reindeer = c.weight;
    }
    ASSERT_GT(reindeer, 100.0f) << "a big animal";

    PlayerRecord p{};
    ASSERT_TRUE(work_game::load_saved_map(folder, p));
    const int row = inside(p.y + 2);
    std::vector<int> set, sprung;
    for (const MapObject& o : zoom_work.objects) {
        if (o.y != row || o.x < inside(p.x + 2) || o.x > inside(p.x + 9)) continue;
        if (o.TYPE == MK_TRAP) {
            EXPECT_EQ(o.state, TRAP_SET) << "a snare is set, or it lies there sprung as a snare";
            set.push_back(o.x);
        } else if (o.TYPE == MK_ITEM && o.amount == 1) {
            sprung.push_back(o.x);
        }
    }
    EXPECT_EQ(set.size() + sprung.size(), 8u);
    ASSERT_FALSE(sprung.empty()) << "the reindeer sprang none of the eight";

    // A gap in the wall north of the first sprung snare. The player walks
    // east along the wall into the gap and looks down the row (a square is
    // seen, and picked, only where the player looks: LEFT turns one step
    // counter-clockwise, RIGHT one clockwise, HOME two counter-clockwise,
    // PGUP two clockwise): the set snares carry the mark of a set trap, the
    // sprung ones none. The player steps onto the snare, picks it up, goes
    // back through the gap and sets it north of the wall.
    static const char* const turns[8] = {"", "[LEFT]\n", "[HOME]\n", "[HOME]\n[LEFT]\n",
                                         "[HOME]\n[HOME]\n", "[PGUP]\n[RIGHT]\n", "[PGUP]\n", "[RIGHT]\n"};
    constexpr int NORTH = 2, SOUTH = 6;
    auto turn = [&](int from, int to) { return std::string(turns[((to - from) % 8 + 8) % 8]); };
    const int k = sprung.front() - inside(p.x);
    std::string again = kChooseTheCharacter;
    for (int i = 0; i < k; ++i) again += "{CTRL+Right}\n";
    again += "{CTRL+Down}\n" + turn(p.facing, SOUTH) + "{shot row}\n";
    again += "{CTRL+Down}\n[g]\n{CTRL+Up}\n{CTRL+Up}\n" + turn(SOUTH, NORTH) + "[a]\n[a]\n[8]\n{shot setagain}\n";
    ASSERT_EQ(work_game::run_with_scene(folder, "terrain 250 " + std::to_string(k) + " 1\n", again + kSaveAndQuit, true), 0)
        << folder.read("game_stderr.txt");
    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = work_game::log_tail(log);
    EXPECT_NE(log.find("The loop snare is now set and readied."), std::string::npos) << tail;
    ASSERT_TRUE(work_game::load_saved_map(folder, p));
    bool again_set = false;
    for (const MapObject& o : zoom_work.objects)
        if (o.TYPE == MK_TRAP && o.x == sprung.front() && o.y == row - 3 && o.state == TRAP_SET &&
            (o.subkind & TRAP_SINGLE_ITEM))
            again_set = true;
    EXPECT_TRUE(again_set) << tail;
}

}  // namespace
