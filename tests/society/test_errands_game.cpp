// Errands through the real program. The shared new character zoomed in
// beside a villager of the village made in the player's cell; the
// villager's quest is made as a village's day makes it (the scene's "quest
// 72"): he asks for branches for firewood, the player agrees, drops the
// branches carried in the village and is paid in the village's goods.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_record.h"
#include "society/quest_records.h"
#include "society/villages.h"
#include "support/created_character.h"
#include "support/play_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLoadAndZoomIn = "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n[ENTER]\n";
constexpr const char* kSaveAndQuit = "[Q]\n[y]\n[y]\n[SPACE]\n";

// A run of the shared character with a scene and keys; its saved folder
// is read by the tests of one suite.
class ErrandRun {
public:
    ErrandRun(const std::string& scene, const std::string& keys) {
        std::string why;
        ok_ = copy_created_character(folder_, &why);
        EXPECT_TRUE(ok_) << why;
        if (!ok_) return;
        folder_.write("keys.txt", std::string(kLoadAndZoomIn) + keys + kSaveAndQuit);
        folder_.write("scene.txt", scene);
        fs::create_directories(folder_.file("shots"));
        const std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder_.file("keys.txt") +
                                "' KSM_TEST_SCREENSHOT='" + folder_.file("shots") + "' KSM_TEST_SCENE='" +
                                folder_.file("scene.txt") + "'";
        exit_code_ = run_game(folder_.path(), env);
        if (const char* keep = std::getenv("KSM_KEEP_SHOTS"))
            fs::copy(folder_.file("shots"), keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    }
    void expect_clean_run() const {
        ASSERT_TRUE(ok_);
        ASSERT_EQ(exit_code_, 0) << folder_.read("game_stderr.txt");
        EXPECT_EQ(folder_.read("debug_scene!.txt"), "") << folder_.read("debug_scene!.txt");
    }
    // The saved quest of that title.
    bool quest(const std::string& title, QuestRecord& q) const {
        for (const auto& e : fs::directory_iterator(folder_.file("ARI"))) {
            const std::string name = e.path().filename().string();
            if (name.size() < 4 || name.substr(name.size() - 4) != ".QST") continue;
            std::vector<uint8_t> bytes;
            if (!read_whole_file(e.path().string(), bytes) || bytes.size() != sizeof q) continue;
            std::memcpy(&q, bytes.data(), sizeof q);
            if (title == q.title) return true;
        }
        return false;
    }
    // The saved record of the village of the quest's giver.
    bool giver_village(const QuestRecord& q, VillageRecord& v) const {
        std::vector<uint8_t> bytes;
        if (!read_whole_file(folder_.file("ARI/ARI.CRS"), bytes)) return false;
        int32_t village = 0;
        for (size_t at = 0; at + sizeof(CreatureRecord) <= bytes.size(); at += sizeof(CreatureRecord)) {
            CreatureRecord c;
            std::memcpy(&c, &bytes[at], sizeof c);
            if (c.cre_class != 0 && int32_t(c.sotu) == q.giver) village = c.lauma;
        }
        if (village <= 0 || !read_whole_file(folder_.file("ARI/ARI.VIL"), bytes)) return false;
        for (size_t at = 0; at + sizeof(VillageRecord) <= bytes.size(); at += sizeof(VillageRecord)) {
            std::memcpy(&v, &bytes[at], sizeof v);
            if (v.soc == village) return true;
        }
        return false;
    }

private:
    PlayFolder folder_;
    bool ok_ = false;
    int exit_code_ = -1;
};

// ------------------------------------------------------------ branches

class ChoresGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string scene =
            "open 6\nweather clear\ncreature 530 2 0\nvillager\nitem Branch 160\nquest 72 1\n";
        std::string keys = "{shot start}\n[C]\n[+]\n[ENTER]\n[G]\n{shot opening}\n[1]\n{shot busy}\n[1]\n{shot task}\n";
        keys += "[1]\n{shot where}\n[1]\n{shot agreed}\n[ESC]\n{shot back}\n";
        keys += "[d]\n[l]\n[SPACE]\n{text 160}\n[ENTER]\n[SPACE]\n{shot dropped}\n";
        keys += "[C]\n[+]\n[ENTER]\n[G]\n{shot done}\n[1]\n{shot paid}\n[SPACE]\n{shot thanks}\n[1]\n{shot after}\n[ESC]\n";
        run_ = new ErrandRun(scene, keys);
    }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    void SetUp() override { run_->expect_clean_run(); }
    static ErrandRun* run_;
};
ErrandRun* ChoresGame::run_ = nullptr;

TEST_F(ChoresGame, BranchesDroppedInTheVillageEarnFiveHidesOfItsGoods) {
    QuestRecord q;
    ASSERT_TRUE(run_->quest("Collecting branches", q));
    EXPECT_EQ(q.accepted, 1);
    EXPECT_EQ(q.line[4].said, 1);
    EXPECT_EQ(q.line[15].said, 1);
    EXPECT_EQ(q.line[16].said, 1);
    EXPECT_NE(q.completed_day, 0);
    VillageRecord v;
    ASSERT_TRUE(run_->giver_village(q, v));
    // The village is new in this run: five hides are 40 on both totals.
    EXPECT_EQ(v.credit, 40.0f);
    EXPECT_EQ(v.whole_reward, 40.0f);
}

}  // namespace
