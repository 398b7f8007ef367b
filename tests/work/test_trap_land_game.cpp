// Traps through the real program on the land of the world: traps set on
// land a hare keeps bring hares to the map on a later day, and traps on
// land it shuns never do, game after game. What the pass brings is counted
// here; the catch itself is a brought animal's step onto a trap, which the
// trap games show (a hare runs out of its pen into a snare). It plays many
// games and runs in the first pass only; the trap pass's land rules are run
// under the sanitizers by the trap pass's own tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "maps/map_layers.h"
#include "maps/terrain_queries.h"
#include "maps/terrain_types.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "support/created_character.h"
#include "work_game.h"

namespace {

// ------------------------------------------------------------ land and catch

// The world of the shared character with the game's own hare: the cells
// whose land it keeps to, and those it shuns.
struct HareLand {
    uint32_t mask = 0;
    int need = 0;
    std::vector<uint8_t> kept_world;
    std::vector<CreatureRecord> kept_templates;
    HareLand() : kept_world(stored_world_terrain, stored_world_terrain + MAP_CELLS),
                 kept_templates(std::begin(CreTemplates), std::end(CreTemplates)) {
        make_creature_templates();
        mask = CreTemplates[600].terrain_mask;
        need = CreTemplates[600].terrain_need;
        init_terrain_types_for_date(6, 1);
    }
    ~HareLand() {
        std::copy(kept_world.begin(), kept_world.end(), stored_world_terrain);
        std::copy(kept_templates.begin(), kept_templates.end(), CreTemplates);
    }
    bool load(const PlayFolder& folder) {
        std::vector<uint8_t> world;
        if (!read_whole_file(folder.file("ARI/WORLD.DAT"), world) || world.size() != MAP_CELLS) return false;
        std::copy(world.begin(), world.end(), stored_world_terrain);
        return true;
    }
    // The land of a local map: the world cells its animals may come from
    // (the cell and the two rings around it) with their neighbours, all of
    // one kind for the hare, no water among the first and no settlement
    // near.
    bool land_of(int wx, int wy, bool suits) const {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int x = wx + dx, y = wy + dy;
                const int code = stored_world_terrain_at(x, y);
                if (is_world_site_code(code) || code == 251) return false;
                if (std::max(std::abs(dx), std::abs(dy)) <= 2 && (terrain_flags_of(code) & TF_WATER)) return false;
                if (((terrain_class_at(x, y) & mask) != 0) != suits) return false;
            }
        return true;
    }
    // The nearest such cell to (x, y) at least `apart` cells from each of
    // `away`; false when the world has none.
    bool nearest(int x, int y, bool suits, const std::vector<std::pair<int, int>>& away, int apart,
                 std::pair<int, int>* out) const {
        for (int r = 0; r < 600; ++r)
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                    const int cx = x + dx, cy = y + dy;
                    if (cx < 8 || cy < 8 || cx > WORLD_W - 8 || cy > WORLD_H - 8) continue;
                    bool far = true;
                    for (const auto& a : away)
                        far = far && std::max(std::abs(cx - a.first), std::abs(cy - a.second)) >= apart;
                    if (!far || !land_of(cx, cy, suits)) continue;
                    *out = {cx, cy};
                    return true;
                }
        return false;
    }
};

// What the trap pass told of the traps of a world cell in its debug lines:
// the traps it looked at after days away, and the hares it brought to the
// map (a try that brings one names kind 600), not yet caught.
struct PassLines {
    int looked = 0, tries = 0, hares = 0;
};
PassLines pass_lines(const std::string& lines, std::pair<int, int> cell, int days) {
    const std::string of = "of world cell " + std::to_string(cell.first) + "," + std::to_string(cell.second);
    const std::string looked = of + ": " + std::to_string(days) + " days since the last look";
    PassLines out;
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find(looked) != std::string::npos) ++out.looked;
        if (line.find(of + " (") == std::string::npos || line.find(": try ") == std::string::npos) continue;
        ++out.tries;
        out.hares += line.size() >= 12 && line.compare(line.size() - 12, 12, ", brings 600") == 0;
    }
    return out;
}

// Three small deadfalls set on land of forests and fields, and three on
// land the hare shuns (hills, fells or open mires); the player goes back to
// where the game began, five days pass, and the player comes back to each
// land. With the game's own animals, hares come to the first traps in most
// of the games and never to the second: a table of seeds, each a game of
// its own.
TEST(TrapLandGame, TrapsOnLandAHareKeepsToBringHaresOnALaterDayAndOthersNever) {
    PlayFolder base;
    std::string why;
    ASSERT_TRUE(copy_created_character(base, &why)) << why;
    PlayerRecord start;
    ASSERT_TRUE(read_player_record(base.file("ARI/ARI.KMS"), start));
    HareLand land;
    ASSERT_TRUE(land.load(base));
    std::pair<int, int> good, bad;
    const std::pair<int, int> home{start.x, start.y};
    ASSERT_TRUE(land.nearest(home.first, home.second, true, {home}, 6, &good)) << "no forest land";
    ASSERT_TRUE(land.nearest(home.first, home.second, false, {home, good}, 6, &bad)) << "no land the hare shuns";

    auto at = [](std::pair<int, int> c) { return std::to_string(c.first) + " " + std::to_string(c.second); };
    const std::string traps = "trap 393 2 0 3\ntrap 393 -2 0 3\ntrap 393 0 2 3\n";
    // Away at the land of the first zoom-in, five days pass.
    const std::string scene = "goto " + at(good) + "\n" + traps + "goto " + at(bad) + "\n" + traps + "goto " +
                              at(home) + "\ndays 5\ngoto " + at(good) + "\ngoto " + at(bad) + "\n";
    // The debug logs on before the zoom-in that sets the scene: the trap
    // pass tells of each trap and each try.
    const std::string keys = "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n[&]\n[y]\n[ENTER]\n" + std::string(kSaveAndQuit);
    const std::vector<int> seeds = {1, 2, 3, 4, 5, 6};
    std::vector<std::unique_ptr<PlayFolder>> folders;
    for (size_t i = 0; i < seeds.size(); ++i) {
        folders.push_back(std::make_unique<PlayFolder>());
        ASSERT_TRUE(copy_created_character(*folders.back(), &why)) << why;
        folders.back()->write("scene.txt", scene);
        folders.back()->write("keys.txt", keys);
    }
    // The games are played side by side, three at a time.
    std::vector<int> exits(seeds.size(), -1);
    for (size_t first = 0; first < seeds.size(); first += 3) {
        std::vector<std::thread> running;
        for (size_t i = first; i < std::min(seeds.size(), first + 3); ++i)
            running.emplace_back([&, i] {
                const PlayFolder& f = *folders[i];
                exits[i] = run_game(f.path(), "KSM_TEST_SEED=" + std::to_string(seeds[i]) + " KSM_TEST_KEYS='" +
                                                  f.file("keys.txt") + "' KSM_TEST_SCENE='" + f.file("scene.txt") +
                                                  "'");
            });
        for (std::thread& t : running) t.join();
    }
    int good_hares = 0, bad_hares = 0;
    std::string report = "forest land " + at(good) + ", other land " + at(bad) + "\n";
    for (size_t i = 0; i < seeds.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "seed " << seeds[i]);
        const PlayFolder& f = *folders[i];
        ASSERT_EQ(exits[i], 0) << f.read("game_stderr.txt");
        ASSERT_EQ(f.read("debug_scene!.txt"), "");
        const std::string lines = f.read("debug_traps.txt");
        const PassLines g = pass_lines(lines, good, 5), b = pass_lines(lines, bad, 5);
        EXPECT_EQ(g.looked, 3) << lines;
        EXPECT_EQ(b.looked, 3) << lines;
        good_hares += g.hares;
        bad_hares += b.hares;
        report += "seed " + std::to_string(seeds[i]) + ": " + std::to_string(g.hares) + " in " +
                  std::to_string(g.tries) + " tries on forest land, " + std::to_string(b.hares) + " in " +
                  std::to_string(b.tries) + " on the other\n";
    }
    EXPECT_GT(good_hares, bad_hares) << report;
    EXPECT_EQ(bad_hares, 0) << report;
}

}  // namespace
