// Traps through the real program: the shared new character zooms in with a
// light lever trap set beside it, steps east into it (yes to the question),
// is hurt, and saves; the stored map keeps the trap sprung with its catch.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/files.h"
#include "base/platform.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/local_store.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "support/created_character.h"
#include "support/play_folder.h"
#include "support/stored_cell.h"

namespace {

// Intro pages, LOAD SAVED CHARACTER, the only character, ENTER zooms in.
constexpr const char* kLoadAndZoom = "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n[ENTER]\n";
constexpr const char* kSaveAndQuit = "[Q]\n[y]\n[y]\n[SPACE]\n";

int inside(int local) { return (local - MAP_BLOCK_FIRST) % MAP_BLOCK_SIDE; }

TEST(TrapsGame, ThePlayerWalksIntoASetLeverTrapAndIsHurt) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    folder.write("scene.txt", "open 3\nweather clear\ntrap 392 1 0\n");
    folder.write("keys.txt", std::string(kLoadAndZoom) + "[UP]\n[y]\n" + kSaveAndQuit);
    const std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") + "' KSM_TEST_SCENE='" +
                            folder.file("scene.txt") + "'";
    ASSERT_EQ(run_game(folder.path(), env), 0) << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    EXPECT_NE(log.find("caught in a trap"), std::string::npos) << tail;
    EXPECT_NE(log.find("gets hurt!"), std::string::npos) << tail;

    PlayerRecord p{};
    ASSERT_TRUE(load_saved_player_map(folder, p));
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
