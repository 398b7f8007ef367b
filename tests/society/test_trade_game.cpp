// Trading with a villager through the real program: the shared new
// character loaded and zoomed in, a person of the village of its world cell
// two squares east on open ground (KSM_TEST_SCENE), picked with "C", "+" and
// ENTER.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/files.h"
#include "game/player.h"
#include "objects/object_store.h"
#include "support/created_character.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/shot_text.h"

namespace fs = std::filesystem;

namespace {

// "T" in the chat: a villager with goods to part with opens the barter, and
// the deal closes (a wooden cup of his for the player's mace); he keeps the
// first four things he carries for himself, so only what he carries beyond
// them is on offer. One with nothing beyond his own things says that he has
// nothing to trade, and, as a villager, points the player to the others and
// to the goods of the village's stores.
std::string pack_names(const PlayFolder& folder) {
    PlayerRecord p;
    std::vector<uint8_t> store;
    if (!read_player_record(folder.file("ARI/ARI.KMS"), p) || !read_whole_file(folder.file("ARI/ARI.OBJ"), store))
        return "?";
    std::string names;
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        const int id = p.plr_inv_id[s];
        if (!obj_id_is_instance(id) || p.plr_inv_count[s] <= 0) continue;
        ObjectRecord r;
        std::memcpy(&r, &store[size_t(id - FIRST_INSTANCE_ID) * sizeof r], sizeof r);
        names += std::string(r.name) + ";";
    }
    return names;
}

TEST(TradeGame, TradeItemsOpensTheBarterWithAVillagerWhoHasGoods) {
    const std::string villager = "open 6\nweather clear\ncreature 530 2 0\nvillager\n";
    // With the one thing the maker gave him, four things of his own.
    const std::string own = "carries Woollen_cloak 1\ncarries Branch 2\ncarries Knife 1\n";
    const std::string goods = own + "carries Rope 1\ncarries Wooden_cup 1\n";
    struct Case {
        const char* what;
        std::string scene, keys;
        bool has_goods;
    } cases[] = {
        // T; "Let's see what I can trade from you."; of the two things beyond
        // his own four (the rope, the cup), listed by class, the cup (a), done; offer an
        // item: the mace (c), done; "Let me think again...", which gives
        // the mace back; the mace offered again; "Ok. It's a deal."; the
        // closing words.
        {"with goods", villager + goods,
         "[T]\n[1]\n{shot his_goods}\n[a]\n[SPACE]\n[1]\n[c]\n[SPACE]\n{shot deal}\n[2]\n{shot again}\n[1]\n[c]\n"
         "[SPACE]\n[1]\n[SPACE]\n",
         true},
        {"without goods", villager + own, "[T]\n{shot nothing}\n[0]\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayFolder folder;
        std::string why;
        ASSERT_TRUE(copy_created_character(folder, &why)) << why;
        const std::string before = pack_names(folder);
        ASSERT_NE(before.find("Mace;"), std::string::npos) << before;
        folder.write("scene.txt", c.scene);
        folder.write("keys.txt", std::string(kLoadAndZoomIn) + "[C]\n[+]\n[ENTER]\n" + c.keys + "[ESC]\n[ESC]\n" +
                                     kSaveAndQuit);
        fs::create_directories(folder.file("shots"));
        const std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                "' KSM_TEST_SCREENSHOT='" + folder.file("shots") + "' KSM_TEST_SCENE='" +
                                folder.file("scene.txt") + "'";
        ASSERT_EQ(run_game(folder.path(), env), 0) << folder.read("game_stderr.txt");
        EXPECT_EQ(folder.read("debug_scene!.txt"), "");
        const std::string after = pack_names(folder);
        const SDL_Rect box{10, 250, 300, 160};
        const SDL_Color words{255, 255, 255, 255};  // a person's words
        if (c.has_goods) {
            EXPECT_NE(after.find("Wooden cup;"), std::string::npos) << after;
            EXPECT_EQ(after.find("Mace;"), std::string::npos) << after;
            // Thought over again, the offer is asked anew; the village owes
            // the player no reward, and none is spoken of.
            SDL_Surface* shot = SDL_LoadBMP(folder.file("shots/again.bmp").c_str());
            ASSERT_NE(shot, nullptr);
            EXPECT_TRUE(shot_shows_text(shot, box, "Well, give me another", words));
            EXPECT_FALSE(shot_shows_text(shot, box, "Your reward covers", words));
            SDL_FreeSurface(shot);
            continue;
        }
        EXPECT_EQ(after, before);
        // The person's box says the one line.
        SDL_Surface* shot = SDL_LoadBMP(folder.file("shots/nothing.bmp").c_str());
        ASSERT_NE(shot, nullptr);
        EXPECT_TRUE(shot_shows_text(shot, box, "I have nothing to trade.", words));
        // The line wraps: words of one of its rows.
        EXPECT_TRUE(shot_shows_text(shot, box, "from our stores, we settle in", words));
        SDL_FreeSurface(shot);
    }
}

}  // namespace
