// Wounds that heal by days and a dog that stays, through the real program.
// The shared new character, saved on its local map worn out, has a cut in
// the right hand on a mild day: it sleeps through three day changes, the
// cut heals, and F7 lists the injuries. A frostbitten foot beside a warm
// hearth is chosen on the injuries screen and warmed up. Then its own dog
// beside it is told with "!" to stay, and named: the save keeps the dog
// waiting, for an hour, under its name.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/platform.h"
#include "body/wounds.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_record.h"
#include "game/player.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/stored_cell.h"

namespace fs = std::filesystem;

namespace {

constexpr int CUT_DAMAGE = 6;

class CareGame : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(save_created_character_on_local_map(folder, &why)) << why;
        fs::create_directories(folder.file("shots"));
    }
    int run(const std::string& keys, const std::string& scene) {
        folder.write("keys.txt", keys);
        folder.write("scene.txt", scene);
        std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") + "' KSM_TEST_SCENE='" +
                          folder.file("scene.txt") + "'";
        return run_game(folder.path(), env + shot_folder_entry(keys, folder.file("shots")));
    }
    std::string log_tail() const {
        const std::string log = folder.read("ARI/msglog.txt");
        return log.substr(log.size() > 9000 ? log.size() - 9000 : 0);
    }
    PlayFolder folder;
};

TEST_F(CareGame, ACutHealsOverThreeNightsAndTheInjuriesAreListed) {
    // Three days, one a run: the saved game is loaded tired enough for two
    // nights' sleep (a night ends at 12 hours) too deep for the rain to
    // break, fed and watered; "Z" twice sleeps round the clock to the next
    // morning, and a short stand-by ("-") lets the world take its first pass
    // of the new day, which heals.
    // The cut comes with the first run's scene; the last run shows F7.
    int32_t start_day = 0;
    for (int run_number = 0; run_number < 3; ++run_number) {
        SavedLocalGame game;
        std::string why;
        ASSERT_TRUE(game.open(folder, &why)) << why;
        // The new character has had its first turn: its first day, which has
        // no update of its own, is settled.
        if (run_number == 0) {
            start_day = game.record.days_played;
            game.record.day_change_mark = game.record.day;
        }
        game.record.plr_sleepiness = 6300;
        game.record.stomach = 255;
        game.record.Energiavaranto = 20000;
        game.record.thirst = 0;
        ASSERT_TRUE(game.write());
        std::string keys = std::string(kChooseTheCharacter) + "[Z]\n[SPACE]\n[Z]\n[SPACE]\n[-]\n";
        if (run_number == 2) keys += "{F7}\n{shot injuries}\n[ESC]\n";
        keys += kSaveAndQuit;
        const std::string scene = run_number == 0 ? "open 3\nweather clear\nair 10\nwound 2 1 8 6\n" : "air 10\n";
        ASSERT_EQ(run(keys, scene), 0) << folder.read("game_stderr.txt");
        EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    }

    PlayerRecord after;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), after));
    EXPECT_EQ(after.days_played - start_day, 3) << log_tail();
    EXPECT_EQ(after.day_change_mark, after.day) << "the last day's update ran";
    int damage = -1;
    for (int s = 0; s < WOUND_SLOTS; ++s)
        if (after.wounds[PW_KIND][s] == WOUND_CUT && after.wounds[PW_PART][s] == PART_HAND)
            damage = after.wounds[PW_DAMAGE][s];
    const bool healed = folder.read("ARI/msglog.txt").find("has fully healed") != std::string::npos;
    EXPECT_TRUE(healed || (damage >= 0 && damage < CUT_DAMAGE)) << "damage " << damage << "\n" << log_tail();
    EXPECT_TRUE(fs::exists(folder.file("shots/injuries.bmp")));
}

TEST_F(CareGame, TheWoundChosenOnTheInjuriesScreenIsTreated) {
    // The frostbite is the first row ("A"), a bruise the second; "W" warms
    // the foot up at the hearth beside the player (a fireplace with the
    // remains of a fire), and SPACE takes the requirement screen's answer.
    const std::string keys =
        std::string(kChooseTheCharacter) + "{F7}\n{shot chosen}\n[A]\n[W]\n{shot asked}\n[SPACE]\n{shot treated}\n" + kSaveAndQuit;
    const std::string scene =
        "open 3\nweather clear\nair 10\nwound 5 1 16 4\nwound 1 1 13 3\nterrain 4 1 0\nfiresite 1 0\n";
    ASSERT_EQ(run(keys, scene), 0) << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");

    PlayerRecord after;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), after));
    int frost = -1, bruise = -1;
    for (int s = 0; s < WOUND_SLOTS; ++s) {
        if (after.wounds[PW_KIND][s] == WOUND_FROST) frost = s;
        if (after.wounds[PW_KIND][s] == WOUND_BLUNT) bruise = s;
    }
    ASSERT_GE(frost, 0) << log_tail();
    ASSERT_GE(bruise, 0) << log_tail();
    EXPECT_EQ(after.wound_treatments[frost], 1 << 6) << "warmed up\n" << log_tail();
    EXPECT_NE(after.wounds[PW_CARE][frost], 0) << log_tail();
    EXPECT_EQ(after.wound_treatments[bruise], 0) << "the other wound is left as it was";
    EXPECT_NE(log_tail().find("There's a fire near you."), std::string::npos) << log_tail();
}

TEST_F(CareGame, ADogToldToStayWaitsAnHourAndIsNamed) {
    // A few minutes with the player make the dog a follower that answers
    // the stay order. "!" with the dog in sight: the target chooser starts
    // on it; "S" in its menu.
    // Asked again, the waiting dog is given a name.
    const std::string keys = std::string(kChooseTheCharacter) + "[!]\n[+]\n[ENTER]\n{shot dog}\n[S]\n" +
                             "[!]\n[+]\n[ENTER]\n[N]\n{text Rex}\n[ENTER]\n" + kSaveAndQuit;
    ASSERT_EQ(run(keys, "open 3\nweather clear\ncreature 618 1 0 own\nwait 5\n"), 0) << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");

    PlayerRecord p;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), p));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(read_whole_file(folder.file("ARI/ARI.CRS"), bytes));
    std::vector<CreatureRecord> file(bytes.size() / sizeof(CreatureRecord));
    std::memcpy(file.data(), bytes.data(), file.size() * sizeof(CreatureRecord));
    int dogs = 0;
    for (const CreatureRecord& c : file) {
        if (c.kind != KIND_DOG || c.owner != OWNER_PLAYER) continue;
        ++dogs;
        EXPECT_TRUE(c.party_flags & PARTY_WAITS) << log_tail();
        EXPECT_GT(c.leader_ref, p.total_minutes) << "the stay still holds at the save";
        EXPECT_LE(c.leader_ref, p.total_minutes + 60) << "for an hour at most";
        EXPECT_STREQ(c.personal_name, "Rex") << log_tail();
        EXPECT_EQ(c.name_known & 0x03, 0x03);
    }
    EXPECT_EQ(dogs, 1) << log_tail();
}

}  // namespace
