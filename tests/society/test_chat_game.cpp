// Talking to a villager through the real program: the shared new character
// loaded and zoomed in, a person of the village of its world cell two
// squares east on open ground (KSM_TEST_SCENE). "C", "+" takes the cursor
// to the person, ENTER picks him: the chat screen shows with the chat-mode
// menu; ESC ends the talk and the save holds the talk in the village's
// record.
//
// The chat screen is what docs/screen-chat.png shows: with KSM_DOCS_OUT
// naming a folder the test leaves the frame there as "screen-chat.bmp",
// and tools/update_docs_pictures.py makes the picture of it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_record.h"
#include "game/player.h"
#include "objects/object_store.h"
#include "society/villages.h"
#include "support/created_character.h"
#include "support/key_script.h"
#include "support/map_pictures.h"
#include "support/play_folder.h"
#include "support/shot_text.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kScene = "open 6\nweather clear\ncreature 530 2 0\nvillager\n";

class ChatGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new PlayFolder;
        std::string why;
        ASSERT_TRUE(copy_created_character(*folder_, &why)) << why;
        std::string keys = kLoadAndZoomIn;
        keys += "{shot before}\n[C]\n[+]\n[ENTER]\n{shot chat}\n[ESC]\n{shot after}\n";
        keys += kSaveAndQuit;
        folder_->write("keys.txt", keys);
        folder_->write("scene.txt", kScene);
        fs::create_directories(folder_->file("shots"));
        const std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder_->file("keys.txt") +
                                "' KSM_TEST_SCREENSHOT='" + folder_->file("shots") + "' KSM_TEST_SCENE='" +
                                folder_->file("scene.txt") + "'";
        exit_code_ = run_game(folder_->path(), env);
        if (const char* keep = std::getenv("KSM_KEEP_SHOTS"))
            fs::copy(folder_->file("shots"), keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        if (const char* docs = std::getenv("KSM_DOCS_OUT"))
            fs::copy_file(folder_->file("shots/chat.bmp"), std::string(docs) + "/screen-chat.bmp",
                          fs::copy_options::overwrite_existing);
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(exit_code_, 0) << folder_->read("game_stderr.txt");
        EXPECT_EQ(folder_->read("debug_scene!.txt"), "") << folder_->read("debug_scene!.txt");
    }

    static PlayFolder* folder_;
    static int exit_code_;
};
PlayFolder* ChatGame::folder_ = nullptr;
int ChatGame::exit_code_ = -1;

TEST_F(ChatGame, PickingAVillagerOpensTheChatScreenOverTheGame) {
    SDL_Surface* before = SDL_LoadBMP(folder_->file("shots/before.bmp").c_str());
    SDL_Surface* chat = SDL_LoadBMP(folder_->file("shots/chat.bmp").c_str());
    SDL_Surface* after = SDL_LoadBMP(folder_->file("shots/after.bmp").c_str());
    ASSERT_NE(before, nullptr);
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(after, nullptr);
    // The chat screen covers the whole game screen; after the talk the
    // game screen is back.
    int covered = 0, left = 0, total = 0;
    for (int y = 40; y < 560; y += 4)
        for (int x = 10; x < 790; x += 4) {
            ++total;
            covered += channel_gap(pixel(before, x, y), pixel(chat, x, y)) > 30;
            left += channel_gap(pixel(before, x, y), pixel(after, x, y)) > 30;
        }
    EXPECT_GT(covered, total * 6 / 10);
    EXPECT_LT(left, total / 10);
    // The chat-mode menu stands at the right, in its window.
    int menu_changed = 0;
    for (int y = 60; y < 190; ++y)
        for (int x = 530; x < 760; ++x) menu_changed += channel_gap(pixel(before, x, y), pixel(chat, x, y)) > 30;
    EXPECT_GT(menu_changed, 2000);
    // Beside the boxes and below the menu the backdrop shows its grass and
    // birches: no pale cloud lies on the ground.
    int pale = 0;
    for (int y = 300; y < 600; ++y)
        for (int x = 470; x < 800; ++x) {
            const SDL_Color c = pixel(chat, x, y);
            const int lo = std::min({c.r, c.g, c.b}), hi = std::max({c.r, c.g, c.b});
            pale += lo >= 180 && hi <= 225 && std::abs(c.r - c.g) < 14 && std::abs(c.g - c.b) < 14;
        }
    EXPECT_LT(pale, 100) << "pale patches on the ground";
    SDL_FreeSurface(before);
    SDL_FreeSurface(chat);
    SDL_FreeSurface(after);
}

TEST_F(ChatGame, TheVillageCountsTheTalkInItsRecord) {
    // The villager's village, from the creature file the save wrote.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(read_whole_file(folder_->file("ARI/ARI.CRS"), bytes));
    int32_t village = 0;
    for (size_t at = 0; at + sizeof(CreatureRecord) <= bytes.size(); at += sizeof(CreatureRecord)) {
        CreatureRecord c;
        std::memcpy(&c, &bytes[at], sizeof c);
        if (c.cre_class != 0 && c.kind == KIND_PERSON && c.lauma > 0) village = c.lauma;
    }
    ASSERT_GT(village, 0);
    ASSERT_TRUE(read_whole_file(folder_->file("ARI/ARI.VIL"), bytes));
    bool found = false;
    for (size_t at = 0; at + sizeof(VillageRecord) <= bytes.size(); at += sizeof(VillageRecord)) {
        VillageRecord v;
        std::memcpy(&v, &bytes[at], sizeof v);
        if (v.soc != village) continue;
        found = true;
        EXPECT_EQ(v.talks, 1) << "one talk";
        EXPECT_GE(v.meets, 1) << "the day's meeting";
    }
    EXPECT_TRUE(found) << "the village " << village << " has a record";
}

}  // namespace
