// Lighting a fire and building a shelter through the real program: the
// shared new character zooms in with four pieces of firewood on the square
// east and what a shelter needs in its pack, presses "f" and the right
// arrow until the fire catches (a try on the burning fire is refused), stands by, begins a shelter north from the skills screen's
// BUILDING, breaks the work off at once, looks at it half-built and goes
// on with it to the end. The stored map keeps the fire site and the
// shelter.
//
// The frame of the flames is what docs/screen-fire.png shows: with
// KSM_DOCS_OUT naming a folder the test leaves it there as
// "screen-fire.bmp", and tools/update_docs_pictures.py makes the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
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

TEST(FireGame, AFireBurnsDownWhileAShelterIsBuiltInTwoGoes) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    // The shelter is the player's to finish: an animal that comes by while
    // it is built breaks no work off.
    std::string ini = folder.read("ksm_ini.txt");
    const size_t abort_key = ini.find("[TASK_ABORT_ANIMALS:YES]");
    ASSERT_NE(abort_key, std::string::npos);
    ini.replace(abort_key, std::strlen("[TASK_ABORT_ANIMALS:YES]"), "[TASK_ABORT_ANIMALS:NO]");
    folder.write("ksm_ini.txt", ini);
    std::string keys = kLoadAndZoomIn;
    // A try may fail to light it and leaves the firewood for the next; once
    // it burns, a try on it is refused. Six tries light it.
    for (int attempt = 0; attempt < 6; ++attempt) keys += "[f]\n[RIGHT]\n";
    keys += "{shot fire}\n";
    // Standing by a while, then the skills screen's BUILDING ("3"): a
    // shelter north, its needs at hand; the work breaks off at its first
    // step and is left; the far look north tells of it; BUILDING again and
    // "P" goes on with it to the end. The fire burns down meanwhile.
    keys += "[-]\n[s]\n[3]\n{shot menu}\n[S]\n[UP]\n{shot needs}\n{busy Escape}\n[SPACE]\n{shot asked}\n[y]\n";
    // The work's messages fill the message window: its "more" takes a SPACE
    // before the save's keys.
    keys += "[x]\n[UP]\n{shot looked}\n[s]\n[3]\n[P]\n[UP]\n{shot tools}\n[SPACE]\n{shot built}\n[SPACE]\n";
    keys += kSaveAndQuit;
    folder.write("scene.txt", "open 3\nweather clear\nground Firewood 4 1 0\nitem Woodsman's_axe 1\nitem Slender_tree_trunk 2\nitem Spruce_twig 6\n");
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
    const size_t begun = log.find("You start building...", made);
    ASSERT_NE(begun, std::string::npos) << tail;
    const size_t looked = log.find("shelter (under construction)", begun);
    EXPECT_NE(looked, std::string::npos) << tail;
    EXPECT_NE(log.find("Ok. You finish the current building job.", looked), std::string::npos) << tail;

    PlayerRecord p;
    ASSERT_TRUE(work_game::load_saved_map(folder, p));
    const int fx = inside(p.x + 1), fy = inside(p.y);
    const int sx = inside(p.x), sy = inside(p.y - 1);
    int fires = 0, sites = 0, firewood = 0, works = 0;
    for (const MapObject& o : zoom_work.objects) {
        if (o.x == sx && o.y == sy) works += o.TYPE == MK_BUILDING_WORK;
        if (o.x != fx || o.y != fy) continue;
        fires += o.TYPE == MK_FIRE;
        sites += o.TYPE == MK_FIRE_SITE;
        firewood += o.TYPE == MK_ITEM;
    }
    // The fire burnt its firewood and went out while the shelter was built.
    EXPECT_EQ(fires, 0);
    EXPECT_EQ(sites, 1);
    EXPECT_EQ(firewood, 0);
    EXPECT_EQ(zoom_work.terrain[sy * ZOOM_SIDE + sx], 31);
    EXPECT_EQ(works, 0);
}

}  // namespace
