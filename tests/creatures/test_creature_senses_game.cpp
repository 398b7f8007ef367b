// Creatures notice the player and react, through the real program: the
// shared new character loaded and zoomed in to its local map, a scene
// (KSM_TEST_SCENE) of open ground with a hare 8 squares east in the
// player's view and a dog kept by the village of the player's world cell.
// The player walks three steps toward the hare and rests ten turns: the
// hare runs off and the dog barks.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_files.h"
#include "creatures/creature_makers.h"
#include "game/player.h"
#include "game/save_load.h"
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

// The dog stands behind a wall, out of sight of the player but not out of
// hearing.
constexpr const char* kSensesScene =
    "open 18\nweather clear\ncreature 600 8 0\ncreature 618 -5 0 village\n"
    "terrain 20 -3 -2\nterrain 20 -3 -1\nterrain 20 -3 0\nterrain 20 -3 1\nterrain 20 -3 2\n";
constexpr int SENSES_HARE_START = 8;

class CreatureSensesGame : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(copy_created_character(folder_, &why)) << why;
        idle_animation_off(folder_);
    }

    int run(const std::string& keys, const std::string& scene) {
        folder_.write("keys.txt", keys);
        fs::create_directories(folder_.file("shots"));
        folder_.write("scene.txt", scene);
        // The scene opens the ground but leaves the local map's stones,
        // whose shading counts as brown: seed 6 rolls a map with none in
        // the cells the frames look at.
        const std::string env = "KSM_TEST_SEED=6 KSM_TEST_KEYS='" + folder_.file("keys.txt") +
                                "' KSM_TEST_SCREENSHOT='" + folder_.file("shots") + "' KSM_TEST_SCENE='" +
                                folder_.file("scene.txt") + "'";
        return run_game(folder_.path(), env);
    }

    std::vector<CreatureRecord> creature_file() const {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(read_whole_file(folder_.file("ARI/ARI.CRS"), bytes));
        std::vector<CreatureRecord> file(bytes.size() / sizeof(CreatureRecord));
        if (!file.empty()) std::memcpy(file.data(), bytes.data(), file.size() * sizeof(CreatureRecord));
        return file;
    }

    // Where the stored maps around the player hold the creature, from the
    // player; false when none of the nine holds it.
    bool stored_place(const PlayerRecord& p, uint32_t sotu, int& x, int& y) {
        install_folder[0] = 0;
        copy_text(character_name, "ARI");
        bool found = false;
        for (int dy = -MAP_BLOCK_SIDE; dy <= MAP_BLOCK_SIDE && !found; dy += MAP_BLOCK_SIDE)
            for (int dx = -MAP_BLOCK_SIDE; dx <= MAP_BLOCK_SIDE && !found; dx += MAP_BLOCK_SIDE) {
                const int wx = p.zoom_origin_x + block_of(p.x + dx), wy = p.zoom_origin_y + block_of(p.y + dy);
                const int base_x = p.x + dx - inside(p.x + dx), base_y = p.y + dy - inside(p.y + dy);
                zoom_index_invalidate();
                if (zoom_load_stored(wx, wy) != 1) continue;
                for (const MapObject& o : zoom_work.objects)
                    if (o.TYPE == MK_CREATURE && o.DATA == int(sotu)) {
                        x = base_x + o.x - p.x;
                        y = base_y + o.y - p.y;
                        found = true;
                    }
            }
        zoom_index_invalidate();
        character_name[0] = 0;
        return found;
    }

    // The stored terrain of the square (dx, dy) from the player and the
    // items lying there.
    struct StoredSquare {
        int terrain = -1;
        int items = 0;
    };
    StoredSquare stored_square(const PlayerRecord& p, int dx, int dy) {
        install_folder[0] = 0;
        copy_text(character_name, "ARI");
        StoredSquare out;
        const int x = p.x + dx, y = p.y + dy;
        zoom_index_invalidate();
        if (zoom_load_stored(p.zoom_origin_x + block_of(x), p.zoom_origin_y + block_of(y)) == 1) {
            out.terrain = zoom_work.terrain[inside(y) * 64 + inside(x)];
            for (const MapObject& o : zoom_work.objects)
                if (o.TYPE == MK_ITEM && o.x == inside(x) && o.y == inside(y)) ++out.items;
        }
        zoom_index_invalidate();
        character_name[0] = 0;
        return out;
    }

    PlayFolder folder_;
};

// Brown pixels (a hare's fur, not the green of the ground) of the cell
// (dx, dy) from the player.
int brown_pixels(SDL_Surface* frame, int dx, int dy) {
    const int cx = PLAYER_X - MAP_X + dx * CELL_W, cy = PLAYER_Y - MAP_Y + dy * CELL_H;
    int n = 0;
    for (int y = cy - 16; y < cy + CELL_H / 2; ++y)
        for (int x = cx - CELL_W / 2; x < cx + CELL_W / 2; ++x) {
            const SDL_Color c = pixel(frame, x, y);
            n += c.r > c.g;
        }
    return n;
}

TEST_F(CreatureSensesGame, TheHareRunsFromThePlayerAndTheVillageDogBarks) {
    std::string keys = kLoadAndZoomIn;
    keys += "{shot start}\n[UP]\n[UP]\n[UP]\n{shot stepped}\n";
    for (int i = 0; i < 10; ++i) keys += "[.]\n";
    keys += "{shot rested}\n";
    keys += kSaveAndQuit;
    ASSERT_EQ(run(keys, kSensesScene), 0) << folder_.read("game_stderr.txt");
    EXPECT_EQ(folder_.read("debug_scene!.txt"), "") << folder_.read("debug_scene!.txt");

    PlayerRecord after;
    ASSERT_TRUE(read_player_record(folder_.file("ARI/ARI.KMS"), after));
    ASSERT_STREQ(after.map_name, "ZOOMMAP");
    const std::vector<CreatureRecord> file = creature_file();
    const CreatureRecord* hare = nullptr;
    for (const CreatureRecord& r : file)
        if (r.cre_class != 0 && r.kind == KIND_HARE) hare = &r;
    ASSERT_NE(hare, nullptr);
    // The hare is farther from the player than it stood at the start.
    int x = 0, y = 0;
    if (stored_place(after, hare->sotu, x, y)) {
        EXPECT_GT(std::max(std::abs(x), std::abs(y)), SENSES_HARE_START) << x << "," << y;
    }
    // The village dog barked at the stranger.
    const std::string log = folder_.read("ARI/msglog.txt");
    EXPECT_NE(log.find("bark"), std::string::npos) << log;

    // The frames show the hare gone from its square once the player came
    // three squares nearer (the view moved with the player): the
    // ground shows nothing brown there.
    SDL_Surface* start = map_area_of(folder_.file("shots/start.bmp"));
    SDL_Surface* stepped = map_area_of(folder_.file("shots/stepped.bmp"));
    ASSERT_NE(start, nullptr);
    ASSERT_NE(stepped, nullptr);
    EXPECT_GT(brown_pixels(start, SENSES_HARE_START, 0), 30);
    EXPECT_LT(brown_pixels(stepped, SENSES_HARE_START - 3, 0), 5);
    // Nor does it stand anywhere nearer the player than where it started.
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = 1; dx <= SENSES_HARE_START - 3; ++dx)
            EXPECT_LT(brown_pixels(stepped, dx, dy), 5) << dx << "," << dy;
    SDL_FreeSurface(start);
    SDL_FreeSurface(stepped);
    if (const char* keep = std::getenv("KSM_KEEP_SHOTS"))
        fs::copy(folder_.file("shots"), keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
}

// The player's own dogs, before and behind him, give no alarm at their
// master.
TEST_F(CreatureSensesGame, ThePlayersOwnDogGivesNoAlarmAtItsMaster) {
    std::string keys = kLoadAndZoomIn;
    for (int i = 0; i < 12; ++i) keys += "[.]\n";
    keys += kSaveAndQuit;
    ASSERT_EQ(run(keys, "open 12\nweather clear\ncreature 618 -3 0\nfollow\ncreature 618 3 1\nfollow\n"), 0)
        << folder_.read("game_stderr.txt");
    EXPECT_EQ(folder_.read("debug_scene!.txt"), "") << folder_.read("debug_scene!.txt");
    const std::string log = folder_.read("ARI/msglog.txt");
    EXPECT_EQ(log.find("alarm"), std::string::npos) << log;
}

// A bear set on the player goes through the fence between them, taking
// down the one fence square it crosses as the building work takes one
// down: the ground and the fence's materials are left there, and the rest
// of the fence stands.
TEST_F(CreatureSensesGame, ABearSetOnThePlayerTakesDownTheFenceSquareItCrosses) {
    // Each turn the player rests and, when the bear strikes, takes the blow
    // from the defence menu ("I", a key with no command elsewhere).
    std::string keys = kLoadAndZoomIn;
    for (int i = 0; i < 3; ++i) keys += "[.]\n[I]\n";
    keys += kSaveAndQuit;
    std::string scene = "open 10\nweather clear\n";
    for (int dy = -4; dy <= 4; ++dy) scene += "terrain 42 2 " + std::to_string(dy) + "\n";
    scene += "creature 605 5 0 attack\n";
    ASSERT_EQ(run(keys, scene), 0) << folder_.read("game_stderr.txt");
    EXPECT_EQ(folder_.read("debug_scene!.txt"), "") << folder_.read("debug_scene!.txt");
    PlayerRecord after;
    ASSERT_TRUE(read_player_record(folder_.file("ARI/ARI.KMS"), after));
    ASSERT_STREQ(after.map_name, "ZOOMMAP");
    int fences = 0, opened = 0;
    for (int dy = -4; dy <= 4; ++dy) {
        const StoredSquare sq = stored_square(after, 2, dy);
        if (sq.terrain == 42) {
            ++fences;
            continue;
        }
        ++opened;
        EXPECT_EQ(sq.terrain, 250) << dy;
        EXPECT_GT(sq.items, 0) << "the fence's materials at " << dy;
    }
    EXPECT_GE(opened, 1) << "the bear came through";
    EXPECT_GE(fences, 7) << "the rest of the fence stands";
}

}  // namespace
