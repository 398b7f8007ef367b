// Traps through the real program: the shared new character zooms in with a
// light lever trap set beside it, steps east into it (yes to the question),
// is hurt, and saves; the stored map keeps the trap sprung with its catch.
// Then, its pack emptied, it sets a loop snare in the mouth of a walled pen
// that holds a hare and rests until the hare runs into it: the saved snare
// holds its catch and the saved hare knows where it is caught.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "creatures/creature_record.h"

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
    EXPECT_NE(log.find("caught in a trap"), std::string::npos) << tail;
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
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    PlayerRecord record;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), record));
    for (int s = 0; s < PLR_INV_SLOTS; ++s) record.plr_inv_id[s] = record.plr_inv_count[s] = 0;
    plant_character_files({{"ARI.KMS", &record, sizeof record}});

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
    const std::string tail = log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    EXPECT_NE(log.find("The loop snare is now set and readied."), std::string::npos) << tail;
    EXPECT_NE(log.find("caught in a trap"), std::string::npos) << tail;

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

}  // namespace
