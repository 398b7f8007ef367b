// A village living on while the player is away, through the real program
// (fixed seed): the shared new character zooms in beside a villager (the
// scene makes the place a village and the man one of its people) and saves
// there; five days later the game is continued on that local map: the
// village is brought up to date and its quest trigger runs, which the
// "!quests" debug channel shows, and its people live through the days
// away: they go about their days in the turns the return runs (the man is
// no longer where the player left him), the greetings of the last visit
// are forgotten, the day's counter is cleared, an ailment eases two points
// a day, and one who carries nothing to eat is given meat. Then the player talks with the villager
// and asks who he is: he tells his name, and the saved creature file knows
// that the player knows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_names.h"
#include "body/wounds.h"
#include "creatures/creature_record.h"
#include "game/player.h"
#include "support/created_character.h"
#include "support/one_play_suite.h"
#include "support/play_folder.h"
#include "support/saved_records.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kZoomIn = "[ENTER]\n";
constexpr const char* kVillageLifeScene = "open 6\nweather clear\ncreature 530 2 0\nvillager\n";
constexpr int DAYS_AWAY = 5;
// An ailment of the villager's first slot, with its points left.
constexpr uint8_t AILMENT = 10, AILMENT_LEFT = 25;
// The mark of people out of the villages' societies (map_flags).
constexpr uint8_t OUT_OF_SOCIETIES = 0x04;

class VillageLifeGame : public OnePlaySuite {
protected:
    static void SetUpTestSuite() { play_once(play); }

    static bool play() {
        std::string why;
        if (!copy_created_character(*folder_, &why)) return fail(why);
        const std::string key_script = " KSM_TEST_KEYS='" + folder_->file("keys.txt") + "'";
        folder_->write("scene.txt", kVillageLifeScene);
        env_ = "KSM_TEST_SEED=5" + key_script + " KSM_TEST_SCENE='" + folder_->file("scene.txt") + "'";
        if (run(kZoomIn) != 0) return fail("the first visit failed: " + folder_->read("game_stderr.txt"));
        if (!scene_laid()) return false;
        // The player comes back five days later.
        std::vector<uint8_t> bytes;
        if (!read_whole_file(folder_->file("ARI/ARI.KMS"), bytes) || bytes.size() != sizeof(PlayerRecord))
            return fail("no character record");
        std::memcpy(&before_, bytes.data(), sizeof before_);
        PlayerRecord later = before_;
        later.days_played += DAYS_AWAY;
        later.total_minutes += DAYS_AWAY * 24 * 60;
        later.day = uint8_t(later.day + DAYS_AWAY);
        if (later.day > 30) {
            later.day = uint8_t(later.day - 30);
            later.month = uint8_t(later.month % 12 + 1);
        }
        // What the last visit left on the villagers: greeted, a day's count
        // of service, an ailment, and nothing to eat.
        std::vector<uint8_t> people;
        if (!read_whole_file(folder_->file("ARI/ARI.CRS"), people)) return fail("no creature file");
        int planted = 0;
        for (size_t at = 0; at + sizeof(CreatureRecord) <= people.size(); at += sizeof(CreatureRecord)) {
            CreatureRecord c;
            std::memcpy(&c, &people[at], sizeof c);
            if (!villager(c)) continue;
            c.greeting_bits |= GREETED_IN_TALK | GREETED_ON_VISIT;
            c.service_days = 3;
            c.wounds[CW_KIND][0] = AILMENT;
            c.wounds[CW_DAMAGE][0] = AILMENT_LEFT;
            std::memset(c.inv_id, 0, sizeof c.inv_id);
            std::memset(c.inv_count, 0, sizeof c.inv_count);
            std::memcpy(&people[at], &c, sizeof c);
            ++planted;
        }
        if (planted != 1) return fail("villagers in the creature file: " + std::to_string(planted));
        villager_left_ = the_villager();
        plant_character_files({{"ARI.KMS", &later, sizeof later}, {"ARI.CRS", people.data(), people.size()}});
        fs::remove(folder_->file("debug_!quests.txt"));
        env_ = "KSM_TEST_SEED=5" + key_script;
        if (run("") != 0) return fail("the return failed: " + folder_->read("game_stderr.txt"));
        quest_log_ = folder_->read("debug_!quests.txt");
        villager_back_ = the_villager();
        before_talk_ = villagers_named();
        fs::create_directories(folder_->file("shots"));
        env_ = "KSM_TEST_SEED=5" + key_script + " KSM_TEST_SCREENSHOT='" + folder_->file("shots") + "'";
        if (run("[C]\n[+]\n[ENTER]\n[G]\n{shot greeted}\n[1]\n{shot named}\n[ESC]\n") != 0)
            return fail("the talk failed: " + folder_->read("game_stderr.txt"));
        if (const char* keep = std::getenv("KSM_KEEP_SHOTS"))
            fs::copy(folder_->file("shots"), keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        return true;
    }

    // One of a village's people: the first camps of a new game hold people
    // of societies of their own, who live out of the villages' societies.
    static bool villager(const CreatureRecord& c) {
        return c.cre_class == CRE_CLASS_HUMAN && c.lauma > 0 && !(c.map_flags & OUT_OF_SOCIETIES);
    }

    // The villager of the saved creature file (cre_class 0 when none).
    static CreatureRecord the_villager() {
        std::vector<CreatureRecord> file;
        saved_creatures(*folder_, file);
        for (const CreatureRecord& c : file)
            if (villager(c)) return c;
        return CreatureRecord{};
    }

    // The villagers of the saved creature file whose names the player knows.
    static int villagers_named() {
        std::vector<CreatureRecord> file;
        if (!saved_creatures(*folder_, file)) return -1;
        int named = 0;
        for (const CreatureRecord& c : file) named += villager(c) && (c.name_known & NAME_KNOWN);
        return named;
    }

    static PlayerRecord before_;
    static std::string quest_log_;
    static int before_talk_;
    static CreatureRecord villager_back_;
    static CreatureRecord villager_left_;
};
PlayerRecord VillageLifeGame::before_{};
std::string VillageLifeGame::quest_log_;
int VillageLifeGame::before_talk_ = -1;
CreatureRecord VillageLifeGame::villager_back_{};
CreatureRecord VillageLifeGame::villager_left_{};

TEST_F(VillageLifeGame, AReturnAfterDaysRunsTheVillagesQuestTrigger) {
    EXPECT_NE(quest_log_.find("SocQuestCreator ("), std::string::npos) << quest_log_;
    EXPECT_NE(quest_log_.find("tags: "), std::string::npos) << quest_log_;
}

TEST_F(VillageLifeGame, TheVillagerLivedThroughTheDaysAway) {
    const CreatureRecord& c = villager_back_;
    ASSERT_EQ(c.cre_class, CRE_CLASS_HUMAN);
    EXPECT_EQ(c.greeting_bits & (GREETED_IN_TALK | GREETED_ON_VISIT), 0) << "greets the player anew";
    EXPECT_EQ(c.service_days, 0);
    EXPECT_EQ(c.wounds[CW_KIND][0], AILMENT);
    EXPECT_EQ(c.wounds[CW_DAMAGE][0], AILMENT_LEFT - 2 * DAYS_AWAY);
    EXPECT_NE(c.first_met_day, 0);
    // He went about his days: further than the one step that a load lets
    // pass before the first command.
    const int walked = std::max(std::abs(c.Viimeisin_X - villager_left_.Viimeisin_X),
                                std::abs(c.Viimeisin_Y - villager_left_.Viimeisin_Y));
    EXPECT_GT(walked, 1) << "left at " << villager_left_.Viimeisin_X << "," << villager_left_.Viimeisin_Y;
    // Given meat of his people: 2-4 pieces of one thing.
    int carried = 0, kinds = 0;
    for (int s = 0; s < 20; ++s) {
        if (c.inv_id[s] == 0 || c.inv_count[s] == 0) continue;
        carried += c.inv_count[s];
        ++kinds;
    }
    EXPECT_EQ(kinds, 1);
    EXPECT_GE(carried, 2);
    EXPECT_LE(carried, 4);
}

TEST_F(VillageLifeGame, AskedWhoHeIsTheVillagerTellsHisName) {
    EXPECT_EQ(before_talk_, 0) << "nobody's name was known before";
    EXPECT_EQ(villagers_named(), 1);
    EXPECT_TRUE(fs::exists(folder_->file("shots/named.bmp")));
}

}  // namespace
