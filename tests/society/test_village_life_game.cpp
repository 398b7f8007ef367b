// A village living on while the player is away, through the real program
// (fixed seed): the shared new character zooms in beside a villager (the
// scene makes the place a village and the man one of its people) and saves
// there; five days later the game is continued on that local map: the
// village is brought up to date and its quest trigger runs, which the
// "!quests" debug channel shows. Then the player talks with the villager
// and asks who he is: he tells his name, and the saved creature file knows
// that the player knows it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_names.h"
#include "creatures/creature_record.h"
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

    static int run(const std::string& keys, bool scene, bool shots = false) {
        folder_->write("keys.txt", keys);
        std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder_->file("keys.txt") + "'";
        if (shots) env += " KSM_TEST_SCREENSHOT='" + folder_->file("shots") + "'";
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
        quest_log_ = folder_->read("debug_!quests.txt");
        before_talk_ = villagers_named();
        fs::create_directories(folder_->file("shots"));
        const std::string talk = std::string(kLoad) + "[C]\n[+]\n[ENTER]\n[G]\n{shot greeted}\n[1]\n{shot named}\n[ESC]\n";
        if (run(talk + kSaveAndQuit, false, true) != 0) return "the talk failed: " + folder_->read("game_stderr.txt");
        if (const char* keep = std::getenv("KSM_KEEP_SHOTS"))
            fs::copy(folder_->file("shots"), keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        return "";
    }

    // The villagers of the saved creature file whose names the player knows.
    static int villagers_named() {
        std::vector<uint8_t> bytes;
        if (!read_whole_file(folder_->file("ARI/ARI.CRS"), bytes)) return -1;
        int named = 0;
        for (size_t at = 0; at + sizeof(CreatureRecord) <= bytes.size(); at += sizeof(CreatureRecord)) {
            CreatureRecord c;
            std::memcpy(&c, &bytes[at], sizeof c);
            if (c.cre_class == CRE_CLASS_HUMAN && c.lauma > 0 && (c.name_known & NAME_KNOWN)) ++named;
        }
        return named;
    }

    static PlayFolder* folder_;
    static std::string why_;
    static PlayerRecord before_;
    static std::string quest_log_;
    static int before_talk_;
};
PlayFolder* VillageLifeGame::folder_ = nullptr;
std::string VillageLifeGame::why_ = "not played";
PlayerRecord VillageLifeGame::before_{};
std::string VillageLifeGame::quest_log_;
int VillageLifeGame::before_talk_ = -1;

TEST_F(VillageLifeGame, AReturnAfterDaysRunsTheVillagesQuestTrigger) {
    EXPECT_NE(quest_log_.find("SocQuestCreator ("), std::string::npos) << quest_log_;
    EXPECT_NE(quest_log_.find("tags: "), std::string::npos) << quest_log_;
}

TEST_F(VillageLifeGame, AskedWhoHeIsTheVillagerTellsHisName) {
    EXPECT_EQ(before_talk_, 0) << "nobody's name was known before";
    EXPECT_EQ(villagers_named(), 1);
    EXPECT_TRUE(fs::exists(folder_->file("shots/named.bmp")));
}

}  // namespace
