// Plants through the real program: the shared new character, saved on its
// local map in August with HERBLORE 30 and an empty pack, stands on a ripe
// bilberry patch. A look at its own square (":") tells the patch; "g" picks
// the berries; two steps away, the skills screen's HERBLORE examines them
// (the player knows bilberries: the known text, then the information page);
// the save keeps the berries, the picked patch (kind 66) and a knowledge
// record for every plant of the flora.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/platform.h"
#include "game/player.h"
#include "maps/local_store.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/created_character.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/stored_cell.h"
#include "work/herblore.h"

namespace {

// The kinds of the records the stored maps hold within `reach` squares of
// the saved player.
std::vector<int> stored_kinds_near_player(const PlayFolder& folder, int reach) {
    std::vector<int> kinds;
    PlayerRecord saved;
    std::vector<uint8_t> maps;
    if (!read_player_record(folder.file("ARI/ARI.KMS"), saved) || !read_whole_file(folder.file("ARI/ZOOMMAPS.DAT"), maps))
        return kinds;
    const int bx = map_block_of(saved.x), by = map_block_of(saved.y);
    const int px = (saved.zoom_origin_x + bx) * MAP_BLOCK_SIDE + saved.x - (MAP_BLOCK_FIRST + (bx + 2) * MAP_BLOCK_SIDE);
    const int py = (saved.zoom_origin_y + by) * MAP_BLOCK_SIDE + saved.y - (MAP_BLOCK_FIRST + (by + 2) * MAP_BLOCK_SIDE);
    static ZoomMap stored;
    for (size_t at = 0; at + sizeof stored <= maps.size(); at += sizeof stored) {
        std::memcpy(&stored, &maps[at], sizeof stored);
        if (stored.world_x < 0) continue;
        for (const MapObject& o : stored.objects) {
            const int x = stored.world_x * MAP_BLOCK_SIDE + o.x, y = stored.world_y * MAP_BLOCK_SIDE + o.y;
            if (std::abs(x - px) <= reach && std::abs(y - py) <= reach) kinds.push_back(o.TYPE);
        }
    }
    return kinds;
}

int flora_entries(const PlayFolder& folder) {
    int n = 0;
    for (const char* file : {"flora_crops.txt", "flora_forest.txt", "flora_mushrooms.txt", "flora_wetland.txt"}) {
        const std::string text = folder.read(file);
        for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
            if (text[at] == '.') ++n;
            if (text.find('\n', at) == std::string::npos) break;
        }
    }
    return n;
}

TEST(PlantGame, BerriesArePickedExaminedAndThePickedPatchIsSaved) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(save_created_character_on_local_map(folder, &why)) << why;
    SavedLocalGame game;
    ASSERT_TRUE(game.open(folder, &why)) << why;
    game.record.month = 8;
    game.record.day = 10;
    int slot = find_skill_exact(game.record, "HERBLORE");
    ASSERT_GE(slot, 0);
    game.record.skill_level[slot] = 30;
    game.carry_only({});
    ObjectRecord bilberry;
    ASSERT_TRUE(game.catalogue_item("Bilberry", bilberry));
    MapObject patch{};
    patch.TYPE = MK_PLANT_PATCH;
    patch.DATA = game.add_instance(bilberry);
    patch.amount = 3;
    patch.subkind = 1;  // ripe
    patch.expire_day = uint16_t(game.record.days_played > 1 ? game.record.days_played - 1 : 1);
    ASSERT_TRUE(game.put(patch, 0, 0));
    const bool east = game.cell.lx + 2 < 64;
    ASSERT_TRUE(game.write());

    const std::string step = east ? "{CTRL+Right}\n" : "{CTRL+Left}\n";
    folder.write("keys.txt", std::string(kChooseTheCharacter) + "[:]\n{shot looked}\n[g]\n{shot picked}\n" + step +
                                 step + "[s]\n[v]\n[a]\n{shot examined}\n[SPACE]\n" + kSaveAndQuit);
    folder.write("scene.txt", "open 3\nweather clear\n");
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCENE='" + folder.file("scene.txt") +
                                          "' KSM_TEST_SCREENSHOT='" + folder.path() + "'"),
              0)
        << folder.read("game_stderr.txt");

    const std::string log = folder.read("ARI/msglog.txt");
    // A look at the player's own square tells the ripe patch (a berry patch
    // by its single plant, a ripe one with no word of its state) before it
    // is picked.
    const size_t looked = log.find("| A bilberry\n");
    ASSERT_NE(looked, std::string::npos) << log;
    const size_t picked = log.find("You pick");
    ASSERT_NE(picked, std::string::npos) << log;
    EXPECT_LT(looked, picked);
    EXPECT_NE(log.find("bilberries", picked), std::string::npos) << log;
    EXPECT_NE(log.find("You know this plant well.", picked), std::string::npos) << log;

    PlayerRecord after;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), after));
    std::vector<uint8_t> store;
    ASSERT_TRUE(read_whole_file(folder.file("ARI/ARI.OBJ"), store));
    int berries = 0;
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        if (!obj_id_is_instance(after.plr_inv_id[s]) || after.plr_inv_count[s] <= 0) continue;
        ObjectRecord r;
        std::memcpy(&r, &store[size_t(after.plr_inv_id[s] - FIRST_INSTANCE_ID) * sizeof r], sizeof r);
        if (std::strcmp(r.name, "bilberries") == 0) berries += after.plr_inv_count[s];
    }
    EXPECT_GE(berries, 3);
    EXPECT_LE(berries, 24);

    const std::vector<int> kinds = stored_kinds_near_player(folder, 3);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), int(MK_OCCUPIER_66)), kinds.end());
    EXPECT_EQ(std::find(kinds.begin(), kinds.end(), int(MK_PLANT_PATCH)), kinds.end());

    const std::string knowledge = folder.read("ARI/HERBLORE.DAT");
    EXPECT_EQ(knowledge.size(), size_t(flora_entries(folder)) * sizeof(HerbloreRecord));
}

// The stored-map records of kind 9 of the saved player's cell, with the
// disguise byte of each one's plant as the save keeps it: (dx, dy) from the
// player -> un_id.
std::vector<std::pair<std::pair<int, int>, int>> saved_patches(const PlayFolder& folder) {
    std::vector<std::pair<std::pair<int, int>, int>> out;
    PlayerRecord p{};
    std::vector<uint8_t> store;
    if (!read_whole_file(folder.file("ARI/ARI.OBJ"), store)) return out;
    static ZoomMap stored;
    std::vector<uint8_t> index;
    if (!read_player_record(folder.file("ARI/ARI.KMS"), p) || !read_whole_file(folder.file("ARI/ZOOMINDEX.DAT"), index))
        return out;
    const PlayerCell cell = player_cell(p, index);
    std::vector<uint8_t> maps;
    if (!read_whole_file(folder.file("ARI/ZOOMMAPS.DAT"), maps) || size_t(cell.slot + 1) * sizeof stored > maps.size())
        return out;
    std::memcpy(&stored, &maps[size_t(cell.slot) * sizeof stored], sizeof stored);
    for (const MapObject& o : stored.objects) {
        if (o.TYPE != MK_PLANT_PATCH || !obj_id_is_instance(o.DATA)) continue;
        ObjectRecord r;
        std::memcpy(&r, &store[size_t(o.DATA - FIRST_INSTANCE_ID) * sizeof r], sizeof r);
        out.push_back({{int(o.x) - cell.lx, int(o.y) - cell.ly}, int(r.un_id)});
    }
    return out;
}

// A fly agaric of a species the player does not know (its knowledge record
// under the disguise 17, its three effects felt, a difficulty of 31 against
// HERBLORE 30) examined beside the player: the score carries it, the level
// does not, and the same-looking patches within ten columns of the player
// are recognised, one twelve rows off as well; one eleven columns off is not.
TEST(PlantGame, ARecognisedMushroomMakesItsPatchesWithinTenColumnsRecognised) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(save_created_character_on_local_map(folder, &why)) << why;
    SavedLocalGame game;
    ASSERT_TRUE(game.open(folder, &why)) << why;
    game.record.month = 8;
    game.record.day = 10;
    const int slot = find_skill_exact(game.record, "HERBLORE");
    ASSERT_GE(slot, 0);
    game.record.skill_level[slot] = 30;
    game.carry_only({});
    ObjectRecord agaric;
    ASSERT_TRUE(game.catalogue_item("Fly agaric", agaric));
    agaric.un_id = 17;
    const int sx = game.cell.lx + 11 < 64 ? 1 : -1;  // east when the cell has room, else west
    const int sy = game.cell.ly + 12 < 64 ? 1 : -1;
    struct Patch {
        int dx, dy;
        bool recognised;
    } patches[] = {{sx, 0, true}, {10 * sx, 12 * sy, true}, {11 * sx, 0, false}};
    for (const Patch& at : patches) {
        MapObject patch{};
        patch.TYPE = MK_PLANT_PATCH;
        patch.DATA = game.add_instance(agaric);
        patch.amount = 2;
        ASSERT_TRUE(game.put(patch, at.dx, at.dy));
    }
    ASSERT_TRUE(game.write());
    std::string knowledge = folder.read("ARI/HERBLORE.DAT");
    bool found = false;
    for (size_t at = 0; at + sizeof(HerbloreRecord) <= knowledge.size(); at += sizeof(HerbloreRecord)) {
        HerbloreRecord r;
        std::memcpy(&r, &knowledge[at], sizeof r);
        if (std::strcmp(r.plant.name, "Fly agaric") != 0) continue;
        r.unid = 17;
        r.ML = 31;
        r.known_effects = (1u << 0) | (1u << 1) | (1u << 5);
        r.exam_hour = -1;
        std::memcpy(&knowledge[at], &r, sizeof r);
        found = true;
    }
    ASSERT_TRUE(found);
    plant_character_files({{"HERBLORE.DAT", knowledge.data(), knowledge.size()}});

    const std::string toward = sx > 0 ? "[RIGHT]\n" : "[LEFT]\n";
    folder.write("keys.txt", std::string(kChooseTheCharacter) + "[s]\n[v]\n" + toward + "[ENTER]\n{shot examined}\n[SPACE]\n" +
                                 kSaveAndQuit);
    folder.write("scene.txt", "weather clear\n");
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCENE='" + folder.file("scene.txt") +
                                          "' KSM_TEST_SCREENSHOT='" + folder.path() + "'"),
              0)
        << folder.read("game_stderr.txt");
    const std::string log = folder.read("ARI/msglog.txt");
    EXPECT_NE(log.find("You reckon this plant could be"), std::string::npos) << log;
    const auto saved = saved_patches(folder);
    for (const Patch& at : patches) {
        int unid = -1;
        for (const auto& [where, code] : saved)
            if (where.first == at.dx && where.second == at.dy) unid = code;
        EXPECT_EQ(unid, at.recognised ? 1 : 17) << at.dx << ", " << at.dy;
    }
}

}  // namespace
