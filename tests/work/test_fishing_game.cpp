// Fishing through the real program: the shared new character, its starting
// gear put away, zooms in beside a pond four deep with a fishing rod (its
// hook on) and roaches for bait, applies the rod twice, and saves;
// the log tells the catch and the stored map keeps the fish at its feet.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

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

namespace {

// Intro pages, LOAD SAVED CHARACTER, the only character, ENTER zooms in.
constexpr const char* kLoadAndZoom = "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n[ENTER]\n";
constexpr const char* kSaveAndQuit = "[Q]\n[y]\n[y]\n[SPACE]\n";
// Apply, the rod (the list's only row), F to fish with it, a roach for bait.
constexpr const char* kFishOnce = "[a]\n[a]\n[F]\n[a]\n";

int block_of(int local) { return map_block_of(local); }
int inside(int local) { return (local - MAP_BLOCK_FIRST) % MAP_BLOCK_SIDE; }

TEST(FishingGame, ARodAndBaitByADeepPondLayFishAtThePlayersFeet) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    PlayerRecord record;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), record));
    for (int s = 0; s < PLR_INV_SLOTS; ++s) record.plr_inv_id[s] = record.plr_inv_count[s] = 0;
    plant_character_files({{"ARI.KMS", &record, sizeof record}});

    folder.write("scene.txt",
                 "open 3\nweather clear\nwater 2 0 4 1\nitem Fishing_rod\nitem Roach 8\nskill FISHING 95\n");
    std::string keys = kLoadAndZoom;
    for (int i = 0; i < 2; ++i) keys += kFishOnce;
    folder.write("keys.txt", keys + kSaveAndQuit);
    const std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") + "' KSM_TEST_SCENE='" +
                            folder.file("scene.txt") + "'";
    ASSERT_EQ(run_game(folder.path(), env), 0) << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    EXPECT_NE(log.find("You use the whole roach as a bait"), std::string::npos) << tail;
    EXPECT_NE(log.find("You catch "), std::string::npos) << tail;

    PlayerRecord p{};
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), p));
    install_folder[0] = 0;
    copy_text(character_name, "ARI");
    zoom_index_invalidate();
    const bool loaded = zoom_load_stored(p.zoom_origin_x + block_of(p.x), p.zoom_origin_y + block_of(p.y)) == 1;
    zoom_index_invalidate();
    character_name[0] = 0;
    ASSERT_TRUE(loaded);
    int fish = 0;
    for (const MapObject& o : zoom_work.objects)
        if (o.TYPE == MK_ITEM && o.x == inside(p.x) && o.y == inside(p.y)) fish += o.amount;
    EXPECT_GT(fish, 0) << "the catch lies at the player's feet\n" << log;
}

}  // namespace
