// A village living on while the player is away, through the real program
// (fixed seed): the shared new character zooms in beside a villager (the
// scene makes the place a village and the man one of its people) and saves
// there; five days later the game is continued on that local map: the
// village is brought up to date and its quest trigger runs, which the
// "!quests" debug channel shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/platform.h"
#include "game/player.h"
#include "support/created_character.h"
#include "support/play_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLoad = "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n";
constexpr const char* kZoomIn = "[ENTER]\n";
constexpr const char* kSaveAndQuit = "[Q]\n[y]\n[y]\n[SPACE]\n";
constexpr const char* kScene = "open 6\nweather clear\ncreature 530 2 0\nvillager\n";
constexpr int DAYS_AWAY = 5;

class VillageLifeGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new PlayFolder;
        why_ = play();
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override { ASSERT_EQ(why_, "") << why_; }

    static int run(const std::string& keys, bool scene) {
        folder_->write("keys.txt", keys);
        std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder_->file("keys.txt") + "'";
        if (scene) {
            folder_->write("scene.txt", kScene);
            env += " KSM_TEST_SCENE='" + folder_->file("scene.txt") + "'";
        }
        return run_game(folder_->path(), env);
    }

    static std::string play() {
        std::string why;
        if (!copy_created_character(*folder_, &why)) return why;
        if (run(std::string(kLoad) + kZoomIn + kSaveAndQuit, true) != 0)
            return "the first visit failed: " + folder_->read("game_stderr.txt");
        if (folder_->read("debug_scene!.txt") != "") return "scene: " + folder_->read("debug_scene!.txt");
        // The player comes back five days later.
        std::vector<uint8_t> bytes;
        if (!read_whole_file(folder_->file("ARI/ARI.KMS"), bytes) || bytes.size() != sizeof(PlayerRecord))
            return "no character record";
        std::memcpy(&before_, bytes.data(), sizeof before_);
        PlayerRecord later = before_;
        later.days_played += DAYS_AWAY;
        later.total_minutes += DAYS_AWAY * 24 * 60;
        later.day = uint8_t(later.day + DAYS_AWAY);
        if (later.day > 30) {
            later.day = uint8_t(later.day - 30);
            later.month = uint8_t(later.month % 12 + 1);
        }
        plant_character_files({{"ARI.KMS", &later, sizeof later}});
        fs::remove(folder_->file("debug_!quests.txt"));
        if (run(std::string(kLoad) + kSaveAndQuit, false) != 0)
            return "the return failed: " + folder_->read("game_stderr.txt");
        return "";
    }

    static PlayFolder* folder_;
    static std::string why_;
    static PlayerRecord before_;
};
PlayFolder* VillageLifeGame::folder_ = nullptr;
std::string VillageLifeGame::why_ = "not played";
PlayerRecord VillageLifeGame::before_{};

TEST_F(VillageLifeGame, AReturnAfterDaysRunsTheVillagesQuestTrigger) {
    const std::string log = folder_->read("debug_!quests.txt");
    EXPECT_NE(log.find("SocQuestCreator ("), std::string::npos) << log;
    EXPECT_NE(log.find("tags: "), std::string::npos) << log;
    if (std::getenv("KSM_SHOW_LOG")) std::printf("%s\n", log.c_str());
}

}  // namespace
