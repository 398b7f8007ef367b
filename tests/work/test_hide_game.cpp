// A kill worked through the real program: the shared new character zooms in
// beside a wolf's carcass with a knife, skins it from the skills screen
// (HIDEWORKING, "S") and cuts it with "b". The saved pack holds the
// wolf's skin and its cuts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/player.h"
#include "objects/object_store.h"
#include "support/created_character.h"
#include "support/play_folder.h"
#include "support/stored_cell.h"
#include "work_game.h"

namespace {

int carried(const SavedLocalGame& game, const char* name) {
    int n = 0;
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        ObjectRecord r;
        if (game.record.plr_inv_count[s] > 0 && game.object(game.record.plr_inv_id[s], r) &&
            std::strncmp(r.name, name, sizeof r.name) == 0)
            n += game.record.plr_inv_count[s];
    }
    return n;
}

TEST(HideGame, AWolfIsSkinnedAndCutFromItsCarcass) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    const std::string scene = "open 3\nweather clear\nitem Knife 1\nskill HIDEWORKING 60\ncarcass 611 1 0\n";
    // "z" is HIDEWORKING's key on the skills screen, "S" its skinning; each
    // requirement screen takes the knife with SPACE.
    const std::string keys = std::string(work_game::kLoadAndZoom) + "[s]\n[z]\n[S]\n[SPACE]\n[b]\n[SPACE]\n" +
                             work_game::kSaveAndQuit;
    ASSERT_EQ(work_game::run_with_scene(folder, scene, keys), 0) << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    const size_t skinned = log.find("You have made a fine wolf-skin.");
    EXPECT_NE(skinned, std::string::npos) << tail;
    const size_t cut = log.find("You start to cut the wolf carcass...", skinned);
    EXPECT_NE(cut, std::string::npos) << tail;
    EXPECT_NE(log.find("edible cuts of wolf meat.", cut), std::string::npos) << tail;

    SavedLocalGame game;
    ASSERT_TRUE(game.open(folder, &why)) << why;
    EXPECT_EQ(carried(game, "Wolf-skin"), 1);
    EXPECT_GT(carried(game, "Wolf cut"), 0);
    EXPECT_EQ(carried(game, "wolf fat"), 1);
}

}  // namespace
