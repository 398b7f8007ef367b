// Naming a pet through the real program: the shared new character, zoomed
// in to its local map, has a dog of its own beside it (a scene). "!", "+"
// and ENTER pick the dog and open its command menu, "N" asks the name: an
// empty line cancels and the dog keeps its name; "Halli" typed becomes its
// name, which the player knows, and the dog answers with its sound.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/platform.h"
#include "creatures/creature_names.h"
#include "creatures/creature_record.h"
#include "game/player.h"
#include "support/created_character.h"
#include "support/key_script.h"
#include "support/play_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int KIND_DOG = 618;

class PetNamesGame : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(copy_created_character_changed(folder_, stays_where_made, &why)) << why;
        fs::create_directories(folder_.file("shots"));
    }
    int run(const std::string& keys) {
        folder_.write("keys.txt", std::string(kLoadAndZoomIn) + keys + kSaveAndQuit);
        folder_.write("scene.txt", "open 3\nweather clear\ncreature 618 1 0 own\n");
        return run_game(folder_.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder_.file("keys.txt") +
                                            "' KSM_TEST_SCENE='" + folder_.file("scene.txt") +
                                            "' KSM_TEST_SCREENSHOT='" + folder_.file("shots") + "'");
    }
    // The player's dogs in the creature file.
    std::vector<CreatureRecord> dogs() {
        std::vector<uint8_t> bytes;
        read_whole_file(folder_.file("ARI/ARI.CRS"), bytes);
        std::vector<CreatureRecord> out;
        for (size_t at = 0; at + sizeof(CreatureRecord) <= bytes.size(); at += sizeof(CreatureRecord)) {
            CreatureRecord c;
            std::memcpy(&c, &bytes[at], sizeof c);
            if (c.kind == KIND_DOG && c.owner == OWNER_PLAYER) out.push_back(c);
        }
        return out;
    }
    PlayFolder folder_;
};

TEST_F(PetNamesGame, ThePetMenuNamesThePetAndAnEmptyLineCancels) {
    ASSERT_EQ(run("[!]\n[+]\n[ENTER]\n{shot pets}\n[N]\n{shot asked}\n[ENTER]\n{shot cancelled}\n[!]\n[+]\n[ENTER]\n[N]\n"
                  "{text Halli}\n[ENTER]\n{shot named}\n"),
              0)
        << folder_.read("game_stderr.txt");
    const std::string log = folder_.read("ARI/msglog.txt");
    const size_t asked = log.find("What do you want to call");
    ASSERT_NE(asked, std::string::npos) << log;
    const size_t cancelled = log.find("Canceled.", asked);
    EXPECT_NE(cancelled, std::string::npos) << log;
    EXPECT_NE(log.find("What do you want to call", cancelled), std::string::npos) << log;
    const std::vector<CreatureRecord> own = dogs();
    ASSERT_EQ(own.size(), 1u);
    EXPECT_STREQ(own[0].personal_name, "Halli");
    EXPECT_EQ(own[0].name_known & (NAME_KNOWN | NAME_GIVEN_BY_PLAYER), NAME_KNOWN | NAME_GIVEN_BY_PLAYER);
    // The dog answers to its name.
    EXPECT_NE(log.find("Halli", cancelled), std::string::npos) << log;
}

}  // namespace
