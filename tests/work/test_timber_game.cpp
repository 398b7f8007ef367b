// Felling through the real program: the shared new character zooms in
// with a woodsman's axe and a pine ahead, opens the skills screen, picks
// TIMBERCRAFT and "F"ell, chooses the axe and fells the pine; the stored
// map keeps open ground and a tree trunk where the pine stood.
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
#include "support/play_folder.h"
#include "support/stored_cell.h"

namespace {

// Intro pages, LOAD SAVED CHARACTER, the only character, ENTER zooms in.
constexpr const char* kLoadAndZoom = "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n[ENTER]\n";
constexpr const char* kSaveAndQuit = "[Q]\n[y]\n[y]\n[SPACE]\n";

int block_of(int local) { return map_block_of(local); }
int inside(int local) { return (local - MAP_BLOCK_FIRST) % MAP_BLOCK_SIDE; }

TEST(TimberGame, ThePineAheadIsFelledAndTheStoredMapKeepsItsTrunk) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    folder.write("scene.txt", "open 3\nweather clear\nitem Woodsman's_axe 1\nterrain 18 1 0\n");
    // "m" is TIMBERCRAFT's key on the skills screen; SPACE takes the axe
    // the requirement screen chose.
    folder.write("keys.txt", std::string(kLoadAndZoom) + "[s]\n[m]\n[F]\n{shot axe}\n[SPACE]\n{shot felled}\n" +
                                 kSaveAndQuit);
    const std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") + "' KSM_TEST_SCENE='" +
                            folder.file("scene.txt") + "' KSM_TEST_SCREENSHOT='" + folder.path() + "'";
    ASSERT_EQ(run_game(folder.path(), env), 0) << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    EXPECT_NE(log.find("This is a big tree."), std::string::npos) << tail;
    EXPECT_NE(log.find("The tree falls with a crash."), std::string::npos) << tail;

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

}  // namespace
