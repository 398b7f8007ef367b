// Hungry animals, villagers and the look at people, through the real
// program with the shared new character loaded and zoomed in, a scene
// (KSM_TEST_SCENE) around the player on open ground:
//  - a hungry sheep walks to the wood sorrel lying six squares from it and
//    eats it while the player rests;
//  - a far look at a villager whose name the player knows tells its look
//    line with the name;
//  - a villager of a village with a mischief on record shouts the
//    mischief warning and comes over (waits for the villagers' noticing of
//    the player).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_files.h"
#include "creatures/creature_makers.h"
#include "game/player.h"
#include "game/save_load.h"
#include "support/created_character.h"
#include "support/key_script.h"
#include "support/play_folder.h"

namespace fs = std::filesystem;

namespace {

// The villager 2 east (the nearest creature: the look starts on it), the
// sheep 6 west and 3 north with an empty stomach, the sorrel 6 squares
// south of the sheep.
constexpr const char* kVillagersScene =
    "open 15\nweather clear\n"
    "creature 530 2 0\nnamed\nvillager mischief\n"
    "creature 616 -6 -3\nenergy 0\n"
    "ground Wood_sorrel 1 -6 3\n";

class FoodAndVillagersGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One run serves every test: rest 15 turns, look at the villager,
        // save and quit. A grazing animal looks for food on one free turn
        // in five and a miss sends it wandering for a dozen turns, so the
        // seed is one under which the sheep looks on its first free turn
        // (in the game as the first camps of the new character leave it).
        folder_ = new PlayFolder;
        std::string why;
        ASSERT_TRUE(copy_created_character(*folder_, &why)) << why;
        idle_animation_off(*folder_);
        std::string keys = kLoadAndZoomIn;
        for (int i = 0; i < 15; ++i) keys += "[.]\n";
        keys += "{shot rested}\n[l]\n[+]\n{shot look}\n[ENTER]\n{shot told}\n";
        keys += kSaveAndQuit;
        folder_->write("keys.txt", keys);
        folder_->write("scene.txt", kVillagersScene);
        fs::create_directories(folder_->file("shots"));
        const std::string env = "KSM_TEST_SEED=10 KSM_TEST_KEYS='" + folder_->file("keys.txt") +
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

    static std::vector<CreatureRecord> creature_file() {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(read_whole_file(folder_->file("ARI/ARI.CRS"), bytes));
        std::vector<CreatureRecord> file(bytes.size() / sizeof(CreatureRecord));
        if (!file.empty()) std::memcpy(file.data(), bytes.data(), file.size() * sizeof(CreatureRecord));
        return file;
    }
    static const CreatureRecord* first_of_kind(const std::vector<CreatureRecord>& file, int kind) {
        for (const CreatureRecord& r : file)
            if (r.cre_class != 0 && r.kind == kind) return &r;
        return nullptr;
    }

    static PlayFolder* folder_;
    static int exit_code_;
};
PlayFolder* FoodAndVillagersGame::folder_ = nullptr;
int FoodAndVillagersGame::exit_code_ = -1;

TEST_F(FoodAndVillagersGame, AHungrySheepWalksToTheSorrelAndEatsIt) {
    const std::vector<CreatureRecord> file = creature_file();
    const CreatureRecord* sheep = first_of_kind(file, KIND_SHEEP);
    ASSERT_NE(sheep, nullptr);
    // It ate: its stomach is no longer empty.
    EXPECT_GT(sheep->energy, 0);
}

TEST_F(FoodAndVillagersGame, AFarLookAtAVillagerTellsItsNameAndKind) {
    const std::vector<CreatureRecord> file = creature_file();
    const CreatureRecord* villager = first_of_kind(file, KIND_PERSON);
    ASSERT_NE(villager, nullptr);
    char own[sizeof villager->personal_name + 1], kind[sizeof villager->name + 1];
    copy_field(own, sizeof own, villager->personal_name, sizeof villager->personal_name);
    copy_field(kind, sizeof kind, villager->name, sizeof villager->name);
    ASSERT_NE(own[0], 0);
    const std::string log = folder_->read("ARI/msglog.txt");
    EXPECT_NE(log.find(std::string(own) + " the " + kind), std::string::npos) << log;
}

// Waits for the villagers' noticing of the player (their senses); the
// mischief warning itself is shown by the unit tests of the reactions.
TEST_F(FoodAndVillagersGame, AVillagerShoutsAtTheMischiefMakerAndComesOver) {
    const std::string log = folder_->read("ARI/msglog.txt");
    EXPECT_NE(log.find("Stop, you mischief-maker! I need to tell you something!"), std::string::npos) << log;
}

}  // namespace
