// A village map with a hundred creatures through the real program: the
// shared new character zooms in with a village's crowd about it, takes
// twenty steps and rests ten times, and saves; loaded again and saved at
// once, every creature stands where the first save left it (or one step
// from there, the turn a load lets pass).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "game/save_load.h"
#include "game/turn_state.h"
#include "maps/local_store.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "support/created_character.h"
#include "support/key_script.h"
#include "support/play_folder.h"

namespace {

constexpr int CROWD = 100;

// The village and its crowd: hares about the fields and the village's
// cows, none in the column the player walks (the first, far north, turns
// the player that way).
std::string crowd_scene() {
    std::string scene = "open 40\nweather clear\nvillage\ncreature 600 0 -35\n";
    for (int k = 1; k < CROWD; ++k) {
        const int dx = (k % 2 ? 1 : -1) * (3 + (k * 7) % 30), dy = -30 + (k * 13) % 60;
        scene += "creature " + std::string(k % 3 ? "600 " : "609 ") + std::to_string(dx) + " " + std::to_string(dy) +
                 (k % 3 ? "\n" : " village\n");
    }
    return scene;
}

class CrowdGame : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(copy_created_character(folder_, &why)) << why;
        // The rests are the player's to finish: among a hundred animals a
        // rest would stop at each one noticed and ask to be given up.
        std::string ini = folder_.read("ksm_ini.txt");
        const size_t at = ini.find("[TASK_ABORT_ANIMALS:YES]");
        ASSERT_NE(at, std::string::npos);
        ini.replace(at, std::strlen("[TASK_ABORT_ANIMALS:YES]"), "[TASK_ABORT_ANIMALS:NO]");
        folder_.write("ksm_ini.txt", ini);
    }

    int run(const std::string& keys, bool scene) {
        folder_.write("keys.txt", keys);
        folder_.write("scene.txt", crowd_scene());
        // An animal faster than the player may take up to three steps in a
        // turn (on the run): seed 8 is one under which none runs so in
        // the turn the load lets pass.
        std::string env = "KSM_TEST_SEED=8 KSM_TEST_KEYS='" + folder_.file("keys.txt") + "'";
        if (scene) env += " KSM_TEST_SCENE='" + folder_.file("scene.txt") + "'";
        return run_game(folder_.path(), env);
    }

    // Where the stored maps about the saved player hold each creature
    // (its reference -> world cell and square).
    std::map<int32_t, std::pair<int, int>> stored_places() {
        PlayerRecord p;
        EXPECT_TRUE(read_player_record(folder_.file("ARI/ARI.KMS"), p));
        EXPECT_STREQ(p.map_name, "ZOOMMAP");
        std::map<int32_t, std::pair<int, int>> out;
        install_folder[0] = 0;
        copy_text(character_name, "ARI");
        zoom_index_invalidate();
        for (int by = -2; by <= 2; ++by)
            for (int bx = -2; bx <= 2; ++bx) {
                const int wx = p.zoom_origin_x + bx, wy = p.zoom_origin_y + by;
                if (zoom_load_stored(wx, wy) != 1) continue;
                for (const MapObject& o : zoom_work.objects)
                    if (o.TYPE == MK_CREATURE) out[o.DATA] = {wx * 64 + o.x, wy * 64 + o.y};
            }
        zoom_index_invalidate();
        character_name[0] = 0;
        return out;
    }

    PlayFolder folder_;
};

TEST_F(CrowdGame, AfterStepsAndRestsAmongAHundredCreaturesTheyStandWhereTheSaveLeftThem) {
    std::string keys = kLoadAndZoomIn;
    for (int i = 0; i < 10; ++i) keys += "[UP]\n";
    for (int i = 0; i < 10; ++i) keys += "[-]\n";
    for (int i = 0; i < 10; ++i) keys += "[DOWN]\n";
    keys += kSaveAndQuit;
    ASSERT_EQ(run(keys, true), 0) << folder_.read("game_stderr.txt");
    EXPECT_EQ(folder_.read("debug_scene!.txt"), "");
    const std::map<int32_t, std::pair<int, int>> saved = stored_places();
    EXPECT_GE(saved.size(), size_t(CROWD));

    // Loaded and saved again: the world catches up once with the last
    // command before the first new one is read, so each creature stands
    // where the save left it or one step from there; none is lost, none
    // doubled, none put back where the scene first set it.
    ASSERT_EQ(run(std::string(kChooseTheCharacter) + kSaveAndQuit, false), 0) << folder_.read("game_stderr.txt");
    const std::map<int32_t, std::pair<int, int>> loaded = stored_places();
    ASSERT_EQ(loaded.size(), saved.size());
    int stayed = 0;
    for (const auto& [ref, at] : saved) {
        const auto it = loaded.find(ref);
        ASSERT_NE(it, loaded.end()) << ref;
        const int dx = std::abs(it->second.first - at.first), dy = std::abs(it->second.second - at.second);
        EXPECT_LE(std::max(dx, dy), 1) << "creature " << ref;
        stayed += dx == 0 && dy == 0;
    }
    EXPECT_GT(stayed, 0);
}

}  // namespace
