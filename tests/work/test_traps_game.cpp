// Traps through the real program: the shared new character zooms in with a
// light lever trap set beside it, steps east into it (yes to the question),
// is hurt, and saves; the stored map keeps the trap sprung with its catch.
// Then, its pack emptied, it sets a loop snare in the mouth of a walled pen
// that holds a hare and rests until the hare runs into it: the saved snare
// holds its catch and the saved hare knows where it is caught. Traps set on
// land a hare keeps to bring hares on a later day, and traps on land it
// shuns never do. A reindeer running over a row of snares springs some of
// them; the player picks one up and sets it again.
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

using namespace work_game;

TEST(TrapsGame, ThePlayerWalksIntoASetLeverTrapAndIsHurt) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    ASSERT_EQ(run_with_scene(folder, "open 3\nweather clear\ntrap 392 1 0\n",
                             std::string(kLoadAndZoom) + "[UP]\n[y]\n" + kSaveAndQuit),
              0)
        << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    EXPECT_NE(log.find("You are caught in a light lever trap!"), std::string::npos) << tail;
    EXPECT_NE(log.find("gets hurt!"), std::string::npos) << tail;

    PlayerRecord p{};
    ASSERT_TRUE(load_saved_map(folder, p));
    int traps = 0;
    for (const MapObject& o : zoom_work.objects) {
        if (o.TYPE != MK_TRAP) continue;
        ++traps;
        EXPECT_EQ(o.DATA, 392);
        EXPECT_EQ(o.state, TRAP_SPRUNG_WITH_CATCH);
        EXPECT_EQ(o.x, inside(p.x)) << "the trap lies where the player stands";
        EXPECT_EQ(o.y, inside(p.y));
    }
    EXPECT_EQ(traps, 1);
}

TEST(TrapsGame, AHareRunsOutOfAPenIntoTheSnareSetInItsMouth) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_character_with_empty_pack(folder, &why)) << why;

    // The pen: a corridor of walls east of the player, closed at its far
    // end; its mouth, where the snare goes, is the square east of the player.
    std::string scene = "open 8\nweather clear\nitem Loop_snare\nskill TRAPPING 95\n";
    for (int dx = 0; dx <= 7; ++dx)
        scene += "wall " + std::to_string(dx) + " -1\nwall " + std::to_string(dx) + " 1\n";
    scene += "wall 7 0\ncreature 600 5 0\n";
    // Apply the snare, set it one square east (the hare, fleeing about its
    // pen, comes closer while the work goes on: no, the work is not broken
    // off), then rest turn after turn.
    std::string keys = std::string(kLoadAndZoom) + "[a]\n[a]\n[RIGHT]\n[n]\n";
    for (int i = 0; i < 100; ++i) keys += "[.]\n";
    ASSERT_EQ(run_with_scene(folder, scene, keys + kSaveAndQuit), 0) << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = log_tail(log);
    EXPECT_NE(log.find("The loop snare is now set and readied."), std::string::npos) << tail;
    EXPECT_NE(log.find("is caught in a loop snare!"), std::string::npos) << tail;

    PlayerRecord p{};
    ASSERT_TRUE(load_saved_map(folder, p));
    int snares = 0;
    for (const MapObject& o : zoom_work.objects) {
        if (o.TYPE != MK_TRAP) continue;
        ++snares;
        EXPECT_EQ(o.state, TRAP_SPRUNG_WITH_CATCH);
        EXPECT_EQ(o.x, inside(p.x + 1)) << "the snare lies in the pen's mouth";
    }
    EXPECT_EQ(snares, 1);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(read_whole_file(folder.file("ARI/ARI.CRS"), bytes));
    bool hare_trapped = false;
    for (size_t at = 0; at + sizeof(CreatureRecord) <= bytes.size(); at += sizeof(CreatureRecord)) {
        CreatureRecord c;
        std::memcpy(&c, &bytes[at], sizeof c);
        if (c.kind == 600 && c.cre_class != 0 && c.trapped_at != 0) hare_trapped = true;
    }
    EXPECT_TRUE(hare_trapped) << tail;
}

// ------------------------------------------------------------ a reindeer over the snares

// A row of eight loop snares between two walls two squares south of the
// player, and a reindeer walking along the row to a place past its end: a
// big animal that a snare does not take springs it harmlessly one time in
// three. The sprung snares lie on the map as snares, no longer set (the
// map shows them so); the player picks one up and sets it again.
TEST(TrapsGame, SnaresAReindeerSprangLieThereAndOneIsSetAgain) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_character_with_empty_pack(folder, &why)) << why;

    // The row runs between two log walls, open at both ends.
    std::string scene = "open 10\nweather clear\n";
    for (int dx = 2; dx <= 9; ++dx) scene += "trap Loop_snare " + std::to_string(dx) + " 2\n";
    for (int dx = -6; dx <= 14; ++dx) scene += "wall " + std::to_string(dx) + " 1\nwall " + std::to_string(dx) + " 3\n";
    scene += "creature 619 -4 2\ntask 60 60 14 2\n";
    std::string keys = std::string(kLoadAndZoom) + "{shot snares}\n";
    for (int i = 0; i < 30; ++i) keys += "[.]\n";
    keys += "{shot sprung}\n";
    ASSERT_EQ(run_with_scene(folder, scene, keys + kSaveAndQuit, true), 0) << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(read_whole_file(folder.file("ARI/ARI.CRS"), bytes));
    float reindeer = 0.0f;
    for (size_t at = 0; at + sizeof(CreatureRecord) <= bytes.size(); at += sizeof(CreatureRecord)) {
        CreatureRecord c;
        std::memcpy(&c, &bytes[at], sizeof c);
        if (c.kind == 619 && c.cre_class != 0) reindeer = c.weight;
    }
    ASSERT_GT(reindeer, 100.0f) << "a big animal";

    PlayerRecord p{};
    ASSERT_TRUE(load_saved_map(folder, p));
    const int row = inside(p.y + 2);
    std::vector<int> set, sprung;
    for (const MapObject& o : zoom_work.objects) {
        if (o.y != row || o.x < inside(p.x + 2) || o.x > inside(p.x + 9)) continue;
        if (o.TYPE == MK_TRAP) {
            EXPECT_EQ(o.state, TRAP_SET) << "a snare is set, or it lies there sprung as a snare";
            set.push_back(o.x);
        } else if (o.TYPE == MK_ITEM && o.amount == 1) {
            sprung.push_back(o.x);
        }
    }
    EXPECT_EQ(set.size() + sprung.size(), 8u);
    ASSERT_FALSE(sprung.empty()) << "the reindeer sprang none of the eight";

    // A gap in the wall north of the first sprung snare. The player walks
    // east along the wall into the gap and looks down the row (a square is
    // seen, and picked, only where the player looks: LEFT turns one step
    // counter-clockwise, RIGHT one clockwise, HOME two counter-clockwise,
    // PGUP two clockwise): the set snares carry the mark of a set trap, the
    // sprung ones none. The player steps onto the snare, picks it up, goes
    // back through the gap and sets it north of the wall.
    static const char* const turns[8] = {"", "[LEFT]\n", "[HOME]\n", "[HOME]\n[LEFT]\n",
                                         "[HOME]\n[HOME]\n", "[PGUP]\n[RIGHT]\n", "[PGUP]\n", "[RIGHT]\n"};
    constexpr int NORTH = 2, SOUTH = 6;
    auto turn = [&](int from, int to) { return std::string(turns[((to - from) % 8 + 8) % 8]); };
    const int k = sprung.front() - inside(p.x);
    std::string again = kLoad;
    for (int i = 0; i < k; ++i) again += "{CTRL+Right}\n";
    again += "{CTRL+Down}\n" + turn(p.facing, SOUTH) + "{shot row}\n";
    again += "{CTRL+Down}\n[g]\n{CTRL+Up}\n{CTRL+Up}\n" + turn(SOUTH, NORTH) + "[a]\n[a]\n[8]\n{shot setagain}\n";
    ASSERT_EQ(run_with_scene(folder, "terrain 250 " + std::to_string(k) + " 1\n", again + kSaveAndQuit, true), 0)
        << folder.read("game_stderr.txt");
    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = log_tail(log);
    EXPECT_NE(log.find("The loop snare is now set and readied."), std::string::npos) << tail;
    ASSERT_TRUE(load_saved_map(folder, p));
    bool again_set = false;
    for (const MapObject& o : zoom_work.objects)
        if (o.TYPE == MK_TRAP && o.x == sprung.front() && o.y == row - 3 && o.state == TRAP_SET &&
            (o.subkind & TRAP_SINGLE_ITEM))
            again_set = true;
    EXPECT_TRUE(again_set) << tail;
}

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
// the traps it looked at after days away, and the hares it brought (a try
// that found one names kind 600).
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
        out.hares += line.size() >= 11 && line.compare(line.size() - 11, 11, ", catch 600") == 0;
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
