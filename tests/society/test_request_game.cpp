// A villager's request through the real program: the shared new character
// zoomed in beside a villager, with two excellent knives in the pack. The
// villager's request for one of them is made as a village's day makes it
// (the scene's "quest 40"); the player greets him, agrees, hands one knife
// over through the delivery option and is taught a spell in return.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_record.h"
#include "game/player.h"
#include "objects/object_store.h"
#include "society/quest_records.h"
#include "support/created_character.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/saved_records.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kRequestScene =
    "open 6\nweather clear\ncreature 530 2 0\nvillager\nitem Knife 2 quality 5\nquest 40 1\n";

class RequestGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new PlayFolder;
        std::string why;
        ASSERT_TRUE(copy_created_character(*folder_, &why)) << why;
        std::string keys = kLoadAndZoomIn;
        keys += "{shot start}\n[C]\n[+]\n[ENTER]\n{shot modes}\n[G]\n{shot asked}\n[1]\n{shot agreed}\n[1]\n{shot picker}\n";
        // The scene's two knives: the fourth line of the list, after the starting weapons.
        keys += "[d]\n{shot amount}\n[1]\n{shot given}\n[1]\n{shot reward}\n[1]\n{shot after}\n[ESC]\n";
        keys += kSaveAndQuit;
        folder_->write("keys.txt", keys);
        folder_->write("scene.txt", kRequestScene);
        fs::create_directories(folder_->file("shots"));
        // A seed under which the reward is a spell (one time in ten a
        // villager of these people offers a treasure instead).
        const std::string env = "KSM_TEST_SEED=1 KSM_TEST_KEYS='" + folder_->file("keys.txt") +
                                "' KSM_TEST_SCREENSHOT='" + folder_->file("shots") + "' KSM_TEST_SCENE='" +
                                folder_->file("scene.txt") + "'";
        exit_code_ = run_game(folder_->path(), env);
        if (const char* keep = std::getenv("KSM_KEEP_SHOTS"))
            fs::copy(folder_->file("shots"), keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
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
PlayFolder* RequestGame::folder_ = nullptr;
int RequestGame::exit_code_ = -1;

TEST_F(RequestGame, TheKnifeAskedForIsHandedOverAndTheSpellIsLearnt) {
    QuestRecord q;
    ASSERT_TRUE(saved_quest(*folder_, q));
    EXPECT_EQ(std::string(q.title), "Need for nice knives");
    EXPECT_EQ(q.wanted_count, 1);
    EXPECT_EQ(q.accepted, 1);
    EXPECT_NE(q.completed_day, 0);
    EXPECT_EQ(q.line[25].said, 1);
    EXPECT_EQ(q.line[19].said, 1);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(read_whole_file(folder_->file("ARI/ARI.KMS"), bytes));
    ASSERT_GE(bytes.size(), sizeof(PlayerRecord));
    PlayerRecord p;
    std::memcpy(&p, bytes.data(), sizeof p);
    // One of the two knives is left; the other is the villager's.
    int knives = 0;
    for (int i = 0; i < PLR_INV_SLOTS; ++i) {
        if (p.plr_inv_id[i] < 50000 || p.plr_inv_count[i] <= 0) continue;
        std::vector<uint8_t> store;
        ASSERT_TRUE(read_whole_file(folder_->file("ARI/ARI.OBJ"), store));
        ObjectRecord r;
        std::memcpy(&r, &store[size_t(p.plr_inv_id[i] - 50000) * sizeof r], sizeof r);
        if (std::string(r.name) == "Knife" && (r.quality & 7) == 5) knives += p.plr_inv_count[i];
    }
    EXPECT_EQ(knives, 1);
    // The spell of the reward's tags is known.
    const std::string tags = q.line[19].tags;
    const size_t means = tags.find("[magicmeans:");
    const size_t var = tags.find("[magicvar:");
    ASSERT_NE(means, std::string::npos) << tags;
    ASSERT_NE(var, std::string::npos) << tags;
    const int ritual = std::atoi(tags.c_str() + means + 12);
    const int part = std::atoi(tags.c_str() + var + 10);
    EXPECT_TRUE((p.plr_knowledge[ritual] >> part) & 1) << ritual << "." << part;
}

}  // namespace
