// The requirement screen through the real program: the shared new
// character, saved on its local map, carries nothing but an unlit torch
// of the catalogue, and a camp fire burns two squares from it. Applying
// the torch there is refused for want of a fire; one step on, beside the
// fire, the screen asks, ESC cancels, and SPACE at the next try lights
// the torch, which the save keeps lit. No working file of the screen is
// left behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/platform.h"
#include "game/player.h"
#include "game/save_set.h"
#include "game/turn_state.h"
#include "maps/local_store.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/created_character.h"
#include "support/play_folder.h"
#include "support/stored_cell.h"

namespace {

// Intro pages, LOAD SAVED CHARACTER, the only character; ENTER zooms in to
// the local map, Q and two yes answers save and quit, SPACE leaves the
// farewell page.
constexpr const char* kZoomInKeys = "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n[ENTER]\n[Q]\n[y]\n[y]\n[SPACE]\n";
constexpr const char* kLoad = "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n";
constexpr const char* kSaveAndQuit = "[Q]\n[y]\n[y]\n[SPACE]\n";

// The torch of the character's catalogue.
bool catalogue_torch(const PlayFolder& folder, ObjectRecord& torch) {
    std::vector<uint8_t> types;
    if (!read_whole_file(folder.file("CONSTANT.OBJ"), types) || types.size() != size_t(ITEM_TYPE_FILE_SIZE))
        return false;
    for (int t = 1; t < ITEM_TYPE_COUNT; ++t) {
        std::memcpy(&torch, &types[size_t(t) * sizeof torch], sizeof torch);
        if (std::strcmp(torch.name, "Torch") == 0) return true;
    }
    return false;
}

size_t find_after(const std::string& log, const std::string& text, size_t from) {
    const size_t at = log.find(text, from);
    return at == std::string::npos ? at : at + text.size();
}

TEST(RequirementGame, ATorchIsLitOnlyBesideAFireAndEscCancels) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    folder.write("zoom.txt", kZoomInKeys);
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("zoom.txt") + "'"), 0)
        << folder.read("game_stderr.txt");

    PlayerRecord saved;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), saved));
    ASSERT_STREQ(saved.map_name, "ZOOMMAP");
    ObjectRecord torch;
    ASSERT_TRUE(catalogue_torch(folder, torch));
    ASSERT_EQ(torch.link, 0) << "unlit";

    // The torch is all the player carries.
    std::vector<uint8_t> store, index, maps;
    ASSERT_TRUE(read_whole_file(folder.file("ARI/ARI.OBJ"), store));
    ASSERT_EQ(store.size(), size_t(OBJECT_STORE_FILE_SIZE));
    int torch_id = 0;
    for (int slot = 0; slot < OBJECT_INSTANCE_COUNT && torch_id == 0; ++slot) {
        if (store[size_t(slot) * sizeof(ObjectRecord)] != 0) continue;
        std::memcpy(&store[size_t(slot) * sizeof(ObjectRecord)], &torch, sizeof torch);
        torch_id = FIRST_INSTANCE_ID + slot;
    }
    for (int s = 0; s < PLR_INV_SLOTS; ++s) saved.plr_inv_id[s] = saved.plr_inv_count[s] = 0;
    saved.plr_inv_id[0] = torch_id;
    saved.plr_inv_count[0] = 1;

    // A camp fire two squares to one side, in the stored map of the cell.
    ASSERT_TRUE(read_whole_file(folder.file("ARI/ZOOMINDEX.DAT"), index));
    ASSERT_TRUE(read_whole_file(folder.file("ARI/ZOOMMAPS.DAT"), maps));
    const PlayerCell cell = player_cell(saved, index);
    ASSERT_GT(cell.slot, 0);
    ASSERT_LE((size_t(cell.slot) + 1) * sizeof(ZoomMap), maps.size());
    const bool east = cell.lx + 2 < MAP_BLOCK_SIDE;
    static ZoomMap stored;
    std::memcpy(&stored, &maps[size_t(cell.slot) * sizeof stored], sizeof stored);
    bool put = false;
    for (MapObject& o : stored.objects) {
        if (o.TYPE != KIND_UNUSED) continue;
        // As a camp's fire is laid: its fuel, the rest stamped at its first turn.
        o = MapObject{};
        o.TYPE = MK_FIRE;
        o.x = uint16_t(cell.lx + (east ? 2 : -2));
        o.y = uint16_t(cell.ly);
        o.amount = 255;
        put = true;
        break;
    }
    ASSERT_TRUE(put);
    std::memcpy(&maps[size_t(cell.slot) * sizeof stored], &stored, sizeof stored);
    install_folder[0] = 0;
    copy_text(character_name, "ARI");
    begin_save_commit();
    ASSERT_TRUE(write_character_file("ARI.OBJ", store.data(), store.size()));
    ASSERT_TRUE(write_character_file("ZOOMMAPS.DAT", maps.data(), maps.size()));
    ASSERT_TRUE(write_character_file("ARI.KMS", &saved, sizeof saved));
    ASSERT_TRUE(end_save_commit());
    character_name[0] = 0;

    // Apply the torch (the first row) two squares from the fire: refused,
    // with a pause; a step on, beside it: the screen, ESC; again, SPACE.
    const std::string step = east ? "{CTRL+Right}\n" : "{CTRL+Left}\n";
    const std::string keys = std::string(kLoad) + "[a]\n[a]\n{shot refused}\n[SPACE]\n" + step +
                             "[a]\n[a]\n{shot asked}\n[ESC]\n[a]\n[a]\n[SPACE]\n{shot lit}\n" + kSaveAndQuit;
    folder.write("keys.txt", keys);
    folder.write("scene.txt", "open 3\nweather clear\n");
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCENE='" + folder.file("scene.txt") +
                                          "' KSM_TEST_SCREENSHOT='" + folder.path() + "'"),
              0)
        << folder.read("game_stderr.txt");

    const std::string log = folder.read("ARI/msglog.txt");
    size_t at = find_after(log, "There's no fire! You should stand next to an open fire or a burning fireplace.", 0);
    ASSERT_NE(at, std::string::npos) << log;
    at = find_after(log, "The setting you are at now doesn't meet the requirements!", at);
    ASSERT_NE(at, std::string::npos) << log;
    at = find_after(log, "Canceled.", at);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("You light your torch.", 0), log.find("You light your torch.", at)) << log;
    ASSERT_NE(log.find("You light your torch.", at), std::string::npos) << log;

    PlayerRecord after;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), after));
    ASSERT_TRUE(read_whole_file(folder.file("ARI/ARI.OBJ"), store));
    int lit = 0;
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        if (!obj_id_is_instance(after.plr_inv_id[s]) || after.plr_inv_count[s] <= 0) continue;
        ObjectRecord r;
        std::memcpy(&r, &store[size_t(after.plr_inv_id[s] - FIRST_INSTANCE_ID) * sizeof r], sizeof r);
        if (std::strcmp(r.name, "Torch") == 0 && r.link == 1) ++lit;
    }
    EXPECT_EQ(lit, 1) << "the saved torch is lit";
    for (const char* name : {"COLLECT.PLR", "COLLECT2.PLR", "ARI/COLLECT.PLR", "ARI/COLLECT2.PLR"})
        EXPECT_FALSE(folder.exists(name)) << name;
}

}  // namespace
