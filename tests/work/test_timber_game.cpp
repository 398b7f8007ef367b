// Felling and climbing through the real program: the shared new character
// zooms in with a woodsman's axe, a pine ahead and another behind, opens
// the skills screen, picks TIMBERCRAFT and "F"ell, chooses the axe and
// fells the pine ahead; then picks CLIMBING, climbs the pine to the west,
// looks out from its top and comes down with ESC. The stored map keeps
// open ground and a tree trunk where the felled pine stood. A young spruce
// is felled to lean on a grown one as a post spruce.
#include <gtest/gtest.h>

#include <string>

#include "base/files.h"
#include "base/platform.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/local_store.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/created_character.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/stored_cell.h"

namespace {

// Intro pages, LOAD SAVED CHARACTER, the only character, ENTER zooms in.

TEST(TimberGame, OnePineIsFelledAndAnotherClimbedToLookOut) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    // A skilled climber: a tall pine is a long climb, where only skill keeps
    // a grip.
    folder.write("scene.txt", "open 3\nweather clear\nitem Woodsman's_axe 1\nskill CLIMBING 95\nterrain 18 1 0\n"
                              "terrain 18 -1 0\n");
    // "m" is TIMBERCRAFT's key on the skills screen; SPACE takes the axe
    // the requirement screen chose. "l" is CLIMBING's, the left arrow the
    // pine to the west; ESC ends the look from its top.
    // The climb comes first, while the climber is fresh.
    folder.write("keys.txt", std::string(kLoadAndZoomIn) + "[s]\n[l]\n[LEFT]\n{shot treetop}\n[ESC]\n{shot down}\n" +
                                 "[s]\n[m]\n[F]\n{shot axe}\n[SPACE]\n{shot felled}\n" + kSaveAndQuit);
    const std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") + "' KSM_TEST_SCENE='" +
                            folder.file("scene.txt") + "' KSM_TEST_SCREENSHOT='" + folder.path() + "'";
    ASSERT_EQ(run_game(folder.path(), env), 0) << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    EXPECT_NE(log.find("This is a big tree."), std::string::npos) << tail;
    const size_t climbed = log.find("You climbed successfully.");
    EXPECT_NE(climbed, std::string::npos) << tail;
    EXPECT_NE(log.find("Now observe the terrain and press [ESC] to climb down.", climbed), std::string::npos) << tail;
    const size_t down = log.find("You climb down from the tree.", climbed);
    EXPECT_NE(down, std::string::npos) << tail;
    EXPECT_NE(log.find("The tree falls with a crash.", down), std::string::npos) << tail;

    SavedLocalGame game;
    ASSERT_TRUE(game.open(folder, &why)) << why;
    const PlayerRecord& p = game.record;
    install_folder[0] = 0;
    copy_text(character_name, "ARI");
    zoom_index_invalidate();
    const bool loaded = zoom_load_stored(p.zoom_origin_x + block_of(p.x + 1), p.zoom_origin_y + block_of(p.y)) == 1;
    zoom_index_invalidate();
    character_name[0] = 0;
    ASSERT_TRUE(loaded);
    const int fx = inside(p.x + 1), fy = inside(p.y);
    EXPECT_EQ(zoom_work.terrain[fy * ZOOM_SIDE + fx], 250);
    // The trunk (a record of its own when it rained meanwhile).
    int trunks = 0;
    for (const MapObject& o : zoom_work.objects) {
        ObjectRecord r;
        if (o.TYPE == MK_ITEM && o.x == fx && o.y == fy && game.object(o.DATA, r) &&
            std::string(r.name) == "Tree trunk")
            trunks += o.amount;
    }
    EXPECT_EQ(trunks, 1);
}

// The post spruce through the real program: a young spruce ahead, a grown
// spruce beyond it; from the skills screen BUILDING ("3") and its "O"ption
// of the post spruce the young one is felled to lean on the other, with the
// knife the character carries. The stored map keeps the post spruce
// (terrain 14) and the spruce twigs cut at its foot.
TEST(TimberGame, AYoungSpruceIsFelledToLeanOnTheSpruceBesideIt) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    folder.write("scene.txt", "open 3\nweather clear\nskill BUILDING 30\nterrain 12 1 0\nterrain 13 2 0\n");
    folder.write("keys.txt", std::string(kLoadAndZoomIn) + "[s]\n[3]\n[O]\n[SPACE]\n[SPACE]\n" + kSaveAndQuit);
    const std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") + "' KSM_TEST_SCENE='" +
                            folder.file("scene.txt") + "'";
    ASSERT_EQ(run_game(folder.path(), env), 0) << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    const size_t asked = log.find("Now fell a young spruce to lean against another spruce on its' east or west side.");
    EXPECT_NE(asked, std::string::npos) << tail;
    EXPECT_NE(log.find("The spruce is now felled leaning against another spruce.", asked), std::string::npos) << tail;

    SavedLocalGame game;
    ASSERT_TRUE(game.open(folder, &why)) << why;
    const PlayerRecord& p = game.record;
    install_folder[0] = 0;
    copy_text(character_name, "ARI");
    zoom_index_invalidate();
    const bool loaded = zoom_load_stored(p.zoom_origin_x + block_of(p.x + 1), p.zoom_origin_y + block_of(p.y)) == 1;
    zoom_index_invalidate();
    character_name[0] = 0;
    ASSERT_TRUE(loaded);
    const int fx = inside(p.x + 1), fy = inside(p.y);
    EXPECT_EQ(zoom_work.terrain[fy * ZOOM_SIDE + fx], 14);
    int twigs = 0;
    for (const MapObject& o : zoom_work.objects) {
        ObjectRecord r;
        if (o.TYPE == MK_ITEM && o.x == fx && o.y == fy && game.object(o.DATA, r) &&
            std::string(r.name) == "Spruce twig")
            twigs += o.amount;
    }
    EXPECT_GE(twigs, 10);
    EXPECT_LE(twigs, 19);
}

}  // namespace
