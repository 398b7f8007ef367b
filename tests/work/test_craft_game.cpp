// Handcraft through the real program: the shared new character, its pack
// emptied, zooms in with a knife and a 15-foot rope and a fence on the
// square east. From the handcraft menu ("M") the tying equipment ("Y")
// cuts 6 feet off the rope ("S"), and joins the two pieces back into one
// ("J"); then the building menu of the same handcraft menu takes the fence
// down ("D"). The save keeps one rope of 15 feet, and ground where the
// fence stood.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/platform.h"
#include "game/player.h"
#include "maps/local_store.h"
#include "objects/object_store.h"
#include "support/created_character.h"
#include "support/play_folder.h"
#include "support/shot_text.h"
#include "work_game.h"

namespace {

using namespace work_game;
namespace fs = std::filesystem;

TEST(CraftGame, ARopeIsCutAndJoinedAndAFenceTakenDown) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    PlayerRecord record;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), record));
    for (int s = 0; s < PLR_INV_SLOTS; ++s) record.plr_inv_id[s] = record.plr_inv_count[s] = 0;
    plant_character_files({{"ARI.KMS", &record, sizeof record}});

    std::string keys = kLoadAndZoom;
    // Cut: the rope (the pack's second row, after the knife), 6 feet, the
    // knife at hand.
    keys += "[M]\n[Y]\n[S]\n[b]\n[6]\n[SPACE]\n";
    // Join: the two pieces.
    keys += "[M]\n[Y]\n[J]\n[b]\n[c]\n";
    // Take the fence east down.
    keys += "[M]\n[B]\n[D]\n[RIGHT]\n";
    keys += kSaveAndQuit;
    folder.write("keys.txt", keys);
    folder.write("scene.txt", "open 3\nweather clear\nitem Knife 1\nitem Rope 1\nterrain 42 1 0\n");
    const std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") + "' KSM_TEST_SCENE='" +
                            folder.file("scene.txt") + "'";
    ASSERT_EQ(run_game(folder.path(), env), 0) << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");

    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    const size_t cut = log.find("You cut 6 ft piece from the rope.");
    ASSERT_NE(cut, std::string::npos) << tail;
    const size_t joined = log.find("After tying the two ropes together you now got 15 ft rope.", cut);
    ASSERT_NE(joined, std::string::npos) << tail;
    EXPECT_NE(log.find("You successfully deconstructed the fence.", joined), std::string::npos) << tail;

    PlayerRecord p{};
    ASSERT_TRUE(load_saved_map(folder, p));
    EXPECT_EQ(zoom_work.terrain[inside(p.y) * ZOOM_SIDE + inside(p.x + 1)], 250);
    // One rope of 15 feet in the pack.
    std::vector<uint8_t> store;
    ASSERT_TRUE(read_whole_file(folder.file("ARI/ARI.OBJ"), store));
    std::vector<int> ropes;
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        const int id = p.plr_inv_id[s];
        if (!obj_id_is_instance(id) || p.plr_inv_count[s] <= 0) continue;
        ObjectRecord r;
        std::memcpy(&r, &store[size_t(id - FIRST_INSTANCE_ID) * sizeof r], sizeof r);
        if (std::string(r.name) == "Rope") ropes.push_back(r.length * p.plr_inv_count[s]);
    }
    EXPECT_EQ(ropes, std::vector<int>{15});
}

// A work refused for want of what it needs says so on the message line,
// where it stays for the player to read: firewood, a club and a snare
// from the handcraft menu without their materials, and a wound to clean
// without water or cloth. Each refusal is read in the shot's pixels, in
// the refusals' red, in the message window.
TEST(CraftGame, AWorkWithoutWhatItNeedsSaysSoOnTheMessageLine) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    struct Case {
        const char* what;
        const char* keys;
    } cases[] = {
        {"firewood", "[M]\n[L]\n[F]\n"},
        {"club", "[M]\n[W]\n[C]\n"},
        {"snare", "[M]\n[T]\n[8]\n"},
        {"clean", "{F7}\n[DOWN]\n[ENTER]\n[C]\n"},
    };
    std::string keys = kLoadAndZoom;
    for (const Case& c : cases) keys += std::string(c.keys) + "{shot " + c.what + "}\n";
    keys += kSaveAndQuit;
    fs::create_directories(folder.file("shots"));
    folder.write("scene.txt", "open 6\nweather clear\nwound 2 1 8 6 0\n");
    folder.write("keys.txt", keys);
    const std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") + "' KSM_TEST_SCENE='" +
                            folder.file("scene.txt") + "' KSM_TEST_SCREENSHOT='" + folder.file("shots") + "'";
    ASSERT_EQ(run_game(folder.path(), env), 0) << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    const SDL_Rect messages{498, 355, 296, 170};
    for (const Case& c : cases) {
        SDL_Surface* shot = SDL_LoadBMP(folder.file(std::string("shots/") + c.what + ".bmp").c_str());
        ASSERT_NE(shot, nullptr) << c.what;
        EXPECT_TRUE(shot_shows_text(shot, messages, "You have nothing to use.", SDL_Color{168, 0, 0, 255})) << c.what;
        SDL_FreeSurface(shot);
    }
}

}  // namespace
