// Cooking through the real program. A new character starts with its
// culture's meat already prepared: dried, smoked, salted or roasted, a
// pound's cut weighed down by its method. Carrying only a raw cut, salt and
// a knife, it salts the cut from the skills screen's COOKERY: the cookery
// menu's "S", the cut and the salt chosen on the requirement screen, SPACE;
// the salted cut is in the saved pack and keeps for good. A fish is cooked
// on a stick over a camp fire by its cookery recipe.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/platform.h"
#include "game/player.h"
#include "objects/map_kinds.h"
#include "objects/object_store.h"
#include "support/created_character.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/stored_cell.h"
#include "work_game.h"

namespace {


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

    const std::string keys = std::string(kChooseTheCharacter) +
                             "[s]\n[o]\n{shot menu}\n[s]\n{shot food}\n[a]\n{shot salt}\n[a]\n{shot asked}\n"
                             "[SPACE]\n{shot done}\n" + kSaveAndQuit;
    ASSERT_EQ(work_game::run_with_scene(folder, "weather clear\n", keys, true), 0) << folder.read("game_stderr.txt");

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

// A dish of the cookery recipes over a camp fire: the skills screen's
// COOKERY, the fish recipes ("F") and the fish on a stick ("T"); the fire
// beside the player and the roach in the pack are found at once, SPACE
// goes on. The saved pack holds the dish and no raw fish.
TEST(CookingGame, AFishIsCookedOnAStickOverACampFireByItsRecipe) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(save_created_character_on_local_map(folder, &why)) << why;
    SavedLocalGame game;
    ASSERT_TRUE(game.open(folder, &why)) << why;
    ObjectRecord roach;
    ASSERT_TRUE(game.catalogue_item("Roach", roach));
    game.carry_only({{game.add_instance(roach), 1}});
    const bool east = game.cell.lx + 1 < 64;
    MapObject fire{};
    fire.TYPE = MK_FIRE;
    fire.amount = 255;
    ASSERT_TRUE(game.put(fire, east ? 1 : -1, 0));
    ASSERT_TRUE(game.write());

    const std::string keys = std::string(kChooseTheCharacter) + "[s]\n[o]\n{shot menu}\n[F]\n{shot fish}\n[T]\n{shot asked}\n" +
                             "[SPACE]\n{shot done}\n" + kSaveAndQuit;
    ASSERT_EQ(work_game::run_with_scene(folder, "weather clear\n", keys, true), 0) << folder.read("game_stderr.txt");
    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = work_game::log_tail(log);
    EXPECT_NE(log.find("The cooking is done:"), std::string::npos) << tail;
    EXPECT_NE(log.find("fish on a stick."), std::string::npos) << tail;
    int dishes = 0, raw = 0;
    for (const auto& [r, count] : saved_pack(folder)) {
        if (std::strcmp(r.name, "Fish on a stick") == 0) {
            dishes += count;
            EXPECT_EQ(r.item_class, ITEM_FOOD);
            EXPECT_EQ(r.spoilage_days, 5) << "a recipe's dish keeps five days, whatever it is made of";
        }
        if (std::strcmp(r.name, "Roach") == 0) raw += count;
    }
    EXPECT_EQ(dishes, 1) << tail;
    EXPECT_EQ(raw, 0) << tail;
}

}  // namespace
