// Traps through the real program: the shared new character zooms in with a
// light lever trap set beside it, steps east into it (yes to the question),
// is hurt, and saves; the stored map keeps the trap sprung with its catch.
#include <gtest/gtest.h>

#include <string>

#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "support/created_character.h"
#include "work_game.h"

namespace {

using namespace work_game;

TEST(TrapsGame, ThePlayerWalksIntoASetLeverTrapAndIsHurt) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    ASSERT_EQ(run_with_scene(folder, "open 3\nweather clear\ntrap 392 1 0\n",
                             std::string(kLoadAndZoom) + "[UP]\n[y]\n" + kSaveAndQuit),
              0)
        << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    EXPECT_NE(log.find("caught in a trap"), std::string::npos) << tail;
    EXPECT_NE(log.find("gets hurt!"), std::string::npos) << tail;

    PlayerRecord p{};
    ASSERT_TRUE(load_saved_map(folder, p));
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

}  // namespace
