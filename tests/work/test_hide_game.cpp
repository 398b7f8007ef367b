// A kill worked into fur through the real program: the shared new character
// zooms in beside a wolf's carcass with a knife and a club, open water to
// the west and a table to the south. From the skills screen (HIDEWORKING)
// it skins the carcass, cuts it with "b", cleans the skin and rubs the
// wolf's own fat into it; the game is saved. Twice the game is continued
// after the skin has lain its time (the scene's wait), the skin picked up
// and the next stage of tanning done: rinsing, then softening on the table
// with the club. The pack holds "Wolf fur" and the saved object store its
// record of kind 412. With KSM_DOCS_OUT naming a folder the frame of the
// finished fur is left there as "screen-fur.bmp".
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/player.h"
#include "objects/object_store.h"
#include "support/created_character.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/stored_cell.h"
#include "work_game.h"

namespace {

// Intro pages, LOAD SAVED CHARACTER, the only character (saved on its
// local map).

int carried(const SavedLocalGame& game, const char* name, ObjectRecord* out = nullptr) {
    int n = 0;
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        ObjectRecord r;
        if (game.record.plr_inv_count[s] > 0 && game.object(game.record.plr_inv_id[s], r) &&
            std::strncmp(r.name, name, sizeof r.name) == 0) {
            n += game.record.plr_inv_count[s];
            if (out) *out = r;
        }
    }
    return n;
}

int run(const PlayFolder& folder, const std::string& scene, const std::string& keys) {
    folder.write("scene.txt", scene);
    folder.write("keys.txt", keys);
    const std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") + "' KSM_TEST_SCENE='" +
                            folder.file("scene.txt") + "'" +
                            (keys.find("{shot") != std::string::npos ? " KSM_TEST_SCREENSHOT='" + folder.path() + "'" : "");
    return run_game(folder.path(), env);
}

TEST(HideGame, AWolfIsSkinnedCutAndItsSkinTannedIntoFur) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    // The work is the player's to finish: an animal that wanders by while
    // the skin is scraped or tanned breaks no task off.
    std::string ini = folder.read("ksm_ini.txt");
    const size_t abort_key = ini.find("[TASK_ABORT_ANIMALS:YES]");
    ASSERT_NE(abort_key, std::string::npos);
    ini.replace(abort_key, std::strlen("[TASK_ABORT_ANIMALS:YES]"), "[TASK_ABORT_ANIMALS:NO]");
    folder.write("ksm_ini.txt", ini);
    // "z" is HIDEWORKING's key on the skills screen: "S" skins, "C" cleans,
    // "T" tans; "k" is the skin among the carried things, "a" the fat, the
    // one tanning material the screen of tanning materials lists. The
    // work's messages (and what is heard meanwhile) fill the message panel:
    // its page of "more" takes a SPACE before the save's keys.
    const std::string first =
        std::string(kLoadAndZoomIn) +
        "[s]\n[z]\n[S]\n[SPACE]\n[b]\n[SPACE]\n[s]\n[z]\n[C]\n[k]\n[SPACE]\n[s]\n[z]\n[T]\n[k]\n[a]\n[SPACE]\n[SPACE]\n" +
        kSaveAndQuit;
    ASSERT_EQ(run(folder,
                  "open 3\nweather clear\nitem Knife 1\nitem Club 1\nskill HIDEWORKING 60\ncarcass 611 1 0\n"
                  "water -1 0\nterrain 240 0 1\n",
                  first),
              0)
        << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    std::string log = folder.read("ARI/msglog.txt");
    const auto tail = [&log] { return log.substr(log.size() > 2000 ? log.size() - 2000 : 0); };
    // The skin's grade is the skill roll's.
    const size_t skinned = log.find(" wolf-skin.", log.find("You have made a"));
    EXPECT_NE(skinned, std::string::npos) << tail();
    const size_t cut = log.find("You start to cut the wolf carcass...", skinned);
    EXPECT_NE(log.find("edible cuts of wolf meat.", cut), std::string::npos) << tail();
    const size_t cleaned = log.find("The skin is clean.", cut);
    EXPECT_NE(cleaned, std::string::npos) << tail();
    EXPECT_NE(log.find("The tanning material is worked into the skin.", cleaned), std::string::npos) << tail();

    // Rinsing, after the skin has lain its time.
    const std::string pick_and_tan =
        std::string(kChooseTheCharacter) + "[g]\n[s]\n[z]\n[T]\n[k]\n[SPACE]\n" + kSaveAndQuit;
    ASSERT_EQ(run(folder, "wait 400\n", pick_and_tan), 0) << folder.read("game_stderr.txt");
    log = folder.read("ARI/msglog.txt");
    EXPECT_NE(log.find("The skin is rinsed and dried."), std::string::npos) << tail();

    // Softening on the table with the club: the fur.
    const std::string soften =
        std::string(kChooseTheCharacter) + "[g]\n[s]\n[z]\n[T]\n[k]\n[SPACE]\n{shot fur}\n" + kSaveAndQuit;
    ASSERT_EQ(run(folder, "wait 400\n", soften), 0) << folder.read("game_stderr.txt");
    log = folder.read("ARI/msglog.txt");
    EXPECT_NE(log.find("The skin is soft now."), std::string::npos) << tail();
    // The frame of docs/screen-fur.png (tools/update_docs_pictures.py).
    if (const char* out = std::getenv("KSM_DOCS_OUT"))
        std::filesystem::copy_file(folder.file("fur.bmp"), std::string(out) + "/screen-fur.bmp",
                                   std::filesystem::copy_options::overwrite_existing);

    SavedLocalGame game;
    ASSERT_TRUE(game.open(folder, &why)) << why;
    ObjectRecord fur;
    EXPECT_EQ(carried(game, "Wolf fur", &fur), 1);
    EXPECT_EQ(fur.kind, 412);
    EXPECT_GT(carried(game, "Wolf cut"), 0);
}

}  // namespace
