// Lighting a fire through the real program: the shared new character zooms
// in with four pieces of firewood on the square east, presses "f" and the
// right arrow until the fire catches, and stands by a while; the stored map
// keeps the fire, timed by its first turns, with the firewood in it.
//
// The frame of the flames is what docs/screen-fire.png shows: with
// KSM_DOCS_OUT naming a folder the test leaves it there as
// "screen-fire.bmp", and tools/update_docs_pictures.py makes the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/files.h"
#include "base/platform.h"
#include "game/player.h"
#include "maps/local_store.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "support/created_character.h"
#include "support/play_folder.h"
#include "work_game.h"

namespace {

namespace fs = std::filesystem;

TEST(FireGame, FirewoodLitBesideThePlayerBurnsOnTheSquare) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    std::string keys = work_game::kLoadAndZoom;
    // Under this seed the first try fails (it costs its minutes) and the
    // second lights it.
    for (int attempt = 0; attempt < 2; ++attempt) keys += "[f]\n[RIGHT]\n";
    keys += "{shot fire}\n";
    keys += "[-]\n";
    keys += work_game::kSaveAndQuit;
    folder.write("scene.txt", "open 3\nweather clear\nground Firewood 4 1 0\n");
    folder.write("keys.txt", keys);
    const std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") + "' KSM_TEST_SCENE='" +
                            folder.file("scene.txt") + "' KSM_TEST_SCREENSHOT='" + folder.path() + "'";
    ASSERT_EQ(run_game(folder.path(), env), 0) << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    if (const char* docs = std::getenv("KSM_DOCS_OUT"))
        fs::copy_file(folder.file("fire.bmp"), std::string(docs) + "/screen-fire.bmp",
                      fs::copy_options::overwrite_existing);
    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    const size_t made = log.find("You managed to make a fire.");
    ASSERT_NE(made, std::string::npos) << tail;

    PlayerRecord p;
    ASSERT_TRUE(work_game::load_saved_map(folder, p));
    const int fx = work_game::inside(p.x + 1), fy = work_game::inside(p.y);
    int fires = 0, firewood = 0;
    for (const MapObject& o : zoom_work.objects) {
        if (o.x != fx || o.y != fy) continue;
        if (o.TYPE == MK_FIRE) {
            ++fires;
            // Ten minutes of its lighting and twice the fuel of four pieces
            // of firewood of a pound and a half.
            EXPECT_EQ(o.amount, 10 + 2 * 12);
            EXPECT_EQ(int64_t(o.expire_minute), int64_t(o.time_stamp) + 10 + 2 * 12);
        }
        firewood += o.TYPE == MK_ITEM;
    }
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(firewood, 0);  // it all went into the fire
}

}  // namespace
