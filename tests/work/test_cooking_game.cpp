// Cooking through the real program. A new character starts with its
// culture's meat already prepared: dried, smoked, salted or roasted, a
// pound's cut weighed down by its method. Carrying only a raw cut, salt and
// a knife, it salts the cut from the skills screen's COOKERY: the cookery
// menu's "S", the cut and the salt chosen on the requirement screen, SPACE;
// the salted cut is in the saved pack and keeps for good.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/platform.h"
#include "game/player.h"
#include "objects/object_store.h"
#include "support/created_character.h"
#include "support/play_folder.h"
#include "support/stored_cell.h"

namespace {

constexpr const char* kLoad = "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n";
constexpr const char* kSaveAndQuit = "[Q]\n[y]\n[y]\n[SPACE]\n";

// The carried instances of a saved game, with their counts.
std::vector<std::pair<ObjectRecord, int>> saved_pack(const PlayFolder& folder) {
    std::vector<std::pair<ObjectRecord, int>> out;
    PlayerRecord saved;
    std::vector<uint8_t> store;
    if (!read_player_record(folder.file("ARI/ARI.KMS"), saved) ||
        !read_whole_file(folder.file("ARI/ARI.OBJ"), store))
        return out;
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        const int id = saved.plr_inv_id[s];
        if (!obj_id_is_instance(id) || saved.plr_inv_count[s] <= 0) continue;
        const size_t at = size_t(id - FIRST_INSTANCE_ID) * sizeof(ObjectRecord);
        if (at + sizeof(ObjectRecord) > store.size()) continue;
        ObjectRecord r;
        std::memcpy(&r, &store[at], sizeof r);
        out.push_back({r, saved.plr_inv_count[s]});
    }
    return out;
}

TEST(CookingGame, TheStartingMeatIsPreparedAndACutIsSaltedFromTheSkillsScreen) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    // The starting gear's meat: each a pound's cut, prepared by a method.
    int prepared = 0;
    for (const auto& [r, count] : saved_pack(folder)) {
        const std::string name = r.name;
        const struct {
            const char* word;
            float weight;
        } methods[] = {{"Dried ", 0.1f}, {"Smoked ", 0.125f}, {"Salted ", 1.0f}, {"Roasted ", 1.0f / 1.34f}};
        for (const auto& m : methods) {
            if (name.rfind(m.word, 0) != 0) continue;
            ++prepared;
            EXPECT_NEAR(r.weight, m.weight, 1e-3f) << name;
            EXPECT_GE(count, 1);
        }
    }
    EXPECT_GE(prepared, 1) << "the culture's meat food";

    ASSERT_TRUE(save_created_character_on_local_map(folder, &why)) << why;
    SavedLocalGame game;
    ASSERT_TRUE(game.open(folder, &why)) << why;
    ObjectRecord cut, salt, knife;
    ASSERT_TRUE(game.catalogue_item("Roach", cut));  // a raw fish of the catalogue
    ASSERT_TRUE(game.catalogue_item("Salt", salt));
    ASSERT_TRUE(game.catalogue_item("Knife", knife));
    game.carry_only({{game.add_instance(cut), 1}, {game.add_instance(salt), 1}, {game.add_instance(knife), 1}});
    ASSERT_TRUE(game.write());

    folder.write("keys.txt", std::string(kLoad) + "[s]\n[o]\n{shot menu}\n[s]\n{shot food}\n[a]\n{shot salt}\n[a]\n{shot asked}\n[SPACE]\n{shot done}\n" + kSaveAndQuit);
    folder.write("scene.txt", "weather clear\n");
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCENE='" + folder.file("scene.txt") +
                                          "' KSM_TEST_SCREENSHOT='" + folder.path() + "'"),
              0)
        << folder.read("game_stderr.txt");

    // "o" is COOKERY on the skills screen; the roach and then the salt
    // (each the only row of the screen that lists what fits) are chosen,
    // the knife is found at once.
    const std::string log = folder.read("ARI/msglog.txt");
    EXPECT_NE(log.find("The cooking is done: A salted roach."), std::string::npos) << log;
    ObjectRecord salted{};
    int salted_count = 0, raw_left = 0;
    float salt_left = 0.0f;
    for (const auto& [r, count] : saved_pack(folder)) {
        if (std::strcmp(r.name, "Salted roach") == 0) {
            salted = r;
            salted_count += count;
        }
        if (std::strcmp(r.name, "Roach") == 0) raw_left += count;
        if (std::strcmp(r.name, "Salt") == 0) salt_left = r.weight;
    }
    EXPECT_EQ(salted_count, 1) << log;
    EXPECT_EQ(salted.spoilage_days, 254) << "salted food keeps";
    EXPECT_EQ(raw_left, 0);
    // A tenth of the fish's weight of salt went into it.
    EXPECT_NEAR(salt_left, salt.weight - 0.1f * cut.weight, 0.01f);
    EXPECT_NEAR(salted.weight, cut.weight + 0.1f * cut.weight, 0.01f);
}

}  // namespace
