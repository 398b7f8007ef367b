// A led animal and a dream through the real program, with the shared new
// character zoomed in to its local map with a scene: open ground, a rope
// and the player's own bull beside the player. The rope leads it and
// the player walks ten squares away from it; it keeps up, within two
// squares, when the game is saved at the end of the walk. Loaded
// again dreaming, the same view is drawn in a dream's colours.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/platform.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_record.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/local_store.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "support/created_character.h"
#include "support/key_script.h"
#include "support/map_pictures.h"
#include "support/play_folder.h"
#include "support/stored_cell.h"

namespace fs = std::filesystem;

namespace {

constexpr int STEPS = 10;
constexpr int WATER_FROM = 3;  // the first square of water east of the player

class LedAnimalGame : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // The starting gear is put away: the rope is the apply list's first
        // row. The idle animation would redraw the view between frames.
        ASSERT_TRUE(copy_created_character_changed(folder_, gear_put_away, &why)) << why;
        idle_animation_off(folder_);
        fs::create_directories(folder_.file("shots"));
    }
    int run(const std::string& keys, const std::string& scene) {
        folder_.write("keys.txt", keys);
        folder_.write("scene.txt", scene);
        return run_game(folder_.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder_.file("keys.txt") +
                                            "' KSM_TEST_SCENE='" + folder_.file("scene.txt") +
                                            "' KSM_TEST_SCREENSHOT='" + folder_.file("shots") + "'");
    }
    std::vector<uint8_t> read_game_file(const std::string& name) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(read_whole_file(folder_.file(name), bytes)) << name;
        return bytes;
    }
    std::string log_tail() {
        const std::string log = folder_.read("ARI/msglog.txt");
        return log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    }
    PlayFolder folder_;
};

// The mean of each colour channel over the map view of a shot.
struct Means {
    double r = 0, g = 0, b = 0;
};
Means view_means(const std::string& bmp) {
    Means m;
    SDL_Surface* s = map_area_of(bmp);
    if (s == nullptr) return m;
    for (int y = 0; y < MAP_H; ++y)
        for (int x = 0; x < MAP_W; ++x) {
            const SDL_Color c = pixel(s, x, y);
            m.r += c.r;
            m.g += c.g;
            m.b += c.b;
        }
    SDL_FreeSurface(s);
    const double n = double(MAP_W) * MAP_H;
    m.r /= n;
    m.g /= n;
    m.b /= n;
    return m;
}

TEST_F(LedAnimalGame, ALeashedCowKeepsUpTenStepsAndADreamShiftsTheColours) {
    // ENTER zooms in (the scene is set up there) at the west edge of the
    // player's world cell; "a", the rope, the cow west; then ten steps east
    // without turning.
    std::string keys = std::string(kChooseTheCharacter) + "[ENTER]\n[a]\n[a]\n[LEFT]\n";
    for (int i = 0; i < STEPS; ++i) keys += i == WATER_FROM - 1 ? "{CTRL+Right}\n[y]\n" : "{CTRL+Right}\n";
    keys += "{shot awake}\n";
    keys += kSaveAndQuit;
    // A ford of still water across the way, three squares wide and taller
    // than the bull would walk round: the player wades it (yes to the
    // question), the bull does not step into water by itself.
    std::string scene = "open 14\nweather clear\nitem Rope 1\ncreature 609 -1 0 own\n";
    for (int dx = WATER_FROM; dx < WATER_FROM + 3; ++dx)
        for (int dy = -6; dy <= 6; ++dy) scene += "water " + std::to_string(dx) + " " + std::to_string(dy) + "\n";
    ASSERT_EQ(run(keys, scene), 0)
        << folder_.read("game_stderr.txt");
    EXPECT_EQ(folder_.read("debug_scene!.txt"), "");
    ASSERT_NE(folder_.read("ARI/msglog.txt").find("on a leash"), std::string::npos) << log_tail();

    PlayerRecord p;
    ASSERT_TRUE(read_player_record(folder_.file("ARI/ARI.KMS"), p));
    ASSERT_STREQ(p.map_name, "ZOOMMAP");
    // The stored local map of the player's world cell holds the cow.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(read_whole_file(folder_.file("ARI/ARI.CRS"), bytes));
    std::vector<CreatureRecord> file(bytes.size() / sizeof(CreatureRecord));
    std::memcpy(file.data(), bytes.data(), file.size() * sizeof(CreatureRecord));
    install_folder[0] = 0;
    copy_text(character_name, "ARI");
    zoom_index_invalidate();
    const bool loaded = zoom_load_stored(p.zoom_origin_x + map_block_of(p.x), p.zoom_origin_y + map_block_of(p.y)) == 1;
    zoom_index_invalidate();
    character_name[0] = 0;
    ASSERT_TRUE(loaded);
    const int px = inside(p.x), py = inside(p.y);
    int cows = 0;
    for (const MapObject& o : zoom_work.objects) {
        if (o.TYPE != MK_CREATURE || o.DATA < 1000 || size_t(o.DATA - 1000) >= file.size()) continue;
        if (file[size_t(o.DATA - 1000)].kind != KIND_COW) continue;
        ++cows;
        EXPECT_LE(std::max(std::abs(o.x - px), std::abs(o.y - py)), 2)
            << "cow at " << o.x << "," << o.y << ", player at " << px << "," << py;
    }
    EXPECT_EQ(cows, 1);
    EXPECT_GE(px, STEPS) << "the player walked the ten squares east";

    // Loaded again, dreaming: the same view with the green drawn out.
    ASSERT_EQ(run(std::string(kChooseTheCharacter) + "{shot dream}\n" + kSaveAndQuit, "dream\n"), 0)
        << folder_.read("game_stderr.txt");
    EXPECT_EQ(folder_.read("debug_scene!.txt"), "");
    const Means awake = view_means(folder_.file("shots/awake.bmp"));
    const Means dream = view_means(folder_.file("shots/dream.bmp"));
    ASSERT_GT(awake.g, 20.0);
    EXPECT_LT(dream.g / awake.g, 0.7);
    EXPECT_GT(dream.b / std::max(awake.b, 1.0), 0.9);
}

}  // namespace
