// Hiring a villager through the real program (fixed seed): the shared new
// character zooms in beside a villager (the scene makes the place a
// village, the man one of its people, and gives the player two salmon).
// "C", "+", ENTER pick him, "H" asks for help; "2" asks him to work for
// the player: he agrees but wants more food; "1" hands over the salmon
// and he joins the party ("is now your party member."). The save holds him
// as a party member and his identity among the village's recruits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_record.h"
#include "society/villages.h"
#include "support/created_character.h"
#include "support/key_script.h"
#include "support/play_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kHiringScene = "open 6\nweather clear\ncreature 530 2 0\nvillager\nfriendly\nitem Salmon 2\n";
// The debug logs on ("&", yes): the talk is written to "debug_talk.txt".
constexpr const char* kDebugLogs = "[&]\n[y]\n";
constexpr const char* kHire =
    "[C]\n[+]\n[ENTER]\n[H]\n{shot help}\n[2]\n{shot asked}\n[1]\n{shot give}\n[l]\n{shot amount}\n[2]\n{shot joined}\n"
    "[SPACE]\n{shot after}\n[ESC]\n[ESC]\n";

class HiringGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new PlayFolder;
        std::string why;
        if (!copy_created_character(*folder_, &why)) {
            why_ = why;
            return;
        }
        folder_->write("keys.txt", std::string(kLoadAndZoomIn) + kDebugLogs + kHire + kSaveAndQuit);
        folder_->write("scene.txt", kHiringScene);
        fs::create_directories(folder_->file("shots"));
        const std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder_->file("keys.txt") +
                                "' KSM_TEST_SCREENSHOT='" + folder_->file("shots") + "' KSM_TEST_SCENE='" +
                                folder_->file("scene.txt") + "'";
        if (run_game(folder_->path(), env) != 0) why_ = "the game failed: " + folder_->read("game_stderr.txt");
        else why_ = "";
        if (const char* keep = std::getenv("KSM_KEEP_SHOTS"))
            fs::copy(folder_->file("shots"), keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(why_, "") << why_;
        EXPECT_EQ(folder_->read("debug_scene!.txt"), "") << folder_->read("debug_scene!.txt");
    }

    // The people of the saved creature file who are members of the party.
    static std::vector<CreatureRecord> party_members() {
        std::vector<CreatureRecord> out;
        std::vector<uint8_t> bytes;
        if (!read_whole_file(folder_->file("ARI/ARI.CRS"), bytes)) return out;
        for (size_t at = 0; at + sizeof(CreatureRecord) <= bytes.size(); at += sizeof(CreatureRecord)) {
            CreatureRecord c;
            std::memcpy(&c, &bytes[at], sizeof c);
            if (c.cre_class == CRE_CLASS_HUMAN && (c.party_flags & PARTY_MEMBER)) out.push_back(c);
        }
        return out;
    }
    static std::vector<VillageRecord> villages() {
        std::vector<VillageRecord> out;
        std::vector<uint8_t> bytes;
        if (!read_whole_file(folder_->file("ARI/ARI.VIL"), bytes)) return out;
        for (size_t at = 0; at + sizeof(VillageRecord) <= bytes.size(); at += sizeof(VillageRecord)) {
            VillageRecord v;
            std::memcpy(&v, &bytes[at], sizeof v);
            out.push_back(v);
        }
        return out;
    }

    static PlayFolder* folder_;
    static std::string why_;
};
PlayFolder* HiringGame::folder_ = nullptr;
std::string HiringGame::why_ = "not played";

TEST_F(HiringGame, AVillagerHiredForWorkJoinsOnceHandedFood) {
    const std::string talk = folder_->read("debug_talk.txt");
    EXPECT_NE(talk.find("I think I'd like to have more food with me."), std::string::npos) << talk;
    EXPECT_NE(talk.find("is now your party member."), std::string::npos) << talk;
    const std::vector<CreatureRecord> members = party_members();
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].service_days, 5);
    EXPECT_EQ(members[0].party_flags & 0x404, 0x004) << "working for the player, no longer under contract";
    // Its identity among the recruits of its village, at 8700 of the record.
    bool recruited = false;
    for (const VillageRecord& v : villages()) {
        int32_t first = 0;
        std::memcpy(&first, reinterpret_cast<const char*>(&v) + 8700, sizeof first);
        if (first == int32_t(members[0].sotu) && v.soc == members[0].lauma) recruited = true;
    }
    EXPECT_TRUE(recruited);
}

}  // namespace
