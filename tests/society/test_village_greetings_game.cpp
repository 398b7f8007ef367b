// Greetings of a village's people, through the real program (fixed seed).
// The shared new character zooms in at the western edge of a village of its
// world, where the village has taken the player as a friend (as the end of a
// quest leaves it; the one thing set up in the save): its people greet the
// player when they first see the player on a visit.
//  - Visit after visit, a day apart (a day's rest eight cells west, then
//    back beside one of them), the people greet the player as one they
//    saw yesterday: never the words for a long absence, also from the fifth
//    visit on.
//  - Then the player journeys away and rests six days out there, and comes
//    back: the people greet the player as after a long absence. The village
//    may give a quest on such a return, and its giver comes up to talk at
//    once: each run ends with ESC (goodbye in a talk, the game's menu on
//    the map, whose Q quits), and the player stays a second run among them.
// The days pass by the game's own waiting: a day a run among the people
// (the day counts at the game's first turn of a new day), the six days
// away in one wait that counts each of them; the journeys are the game's
// own (a scene's "wait" and "goto" lines). A greeting after a long absence has
// the words for it one time in two: the seed is one under which the
// people greeting on the return say them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/platform.h"
#include "game/player.h"
#include "society/villages.h"
#include "support/created_character.h"
#include "support/fixture_world.h"
#include "support/one_play_suite.h"
#include "support/play_folder.h"
#include "support/saved_records.h"
#include "support/village_walk.h"

namespace {


// The words of a long absence, as the chat texts give them.
const char* const kLongAbsence[] = {"It has been a while since we saw you.", "It has been a long time!",
                                    "We thought the forest had taken you.", "we had nearly forgotten your face!"};

bool tells_of_long_absence(const std::string& log) {
    for (const char* words : kLongAbsence)
        if (log.find(words) != std::string::npos) return true;
    return false;
}

struct Visit {
    PlayerRecord player{};
    VillageRecord village{};
    std::string log;  // what the log gained on the visit
};

class VillageGreetingsGame : public OnePlaySuite {
protected:
    static void SetUpTestSuite() { play_once(play); }

    // The keys, each followed by SPACEs: a greeting said in sight may stop
    // the game until SPACE is pressed.
    static int run(const std::string& keys) { return OnePlaySuite::run(answered(keys)); }
    // What the log gained in the last run: the lines after the save that
    // ended the run before it (the log keeps only its newest lines).
    static std::string last_run_log() {
        const std::string log = folder_->read("ARI/msglog.txt");
        const std::string saved = "Your character has been saved.";
        const size_t last = log.rfind(saved);
        if (last == std::string::npos || last == 0) return log;
        const size_t before = log.rfind(saved, last - 1);
        return before == std::string::npos ? log : log.substr(before + saved.size());
    }
    // One run with the scene given; what it left.
    static bool visit(const std::string& scene, Visit& out) {
        folder_->write("scene.txt", scene);
        // One of the people may come up to talk (one with a quest to give,
        // after a long absence): ESC says goodbye to him, and on the map it
        // opens the game's menu, whose Q is the quit that ends the run.
        if (OnePlaySuite::run(answered(rests(8)) + "[ESC]\n") != 0)
            return fail("a visit failed: " + folder_->read("game_stderr.txt"));
        if (!scene_laid()) return false;
        read_player_record(folder_->file("ARI/ARI.KMS"), out.player);
        saved_village_at(*folder_, village_.x, village_.y, out.village);
        out.log = last_run_log();
        return true;
    }
    // A day's rest eight cells west, out of the people's sight (a day
    // in the village would have the game play every one of its people
    // through the day), then back beside one of them.
    static std::string a_day_later() {
        PlayerRecord p;
        read_player_record(folder_->file("ARI/ARI.KMS"), p);
        const std::vector<StoredPerson> people = people_of_village(*folder_, p);
        const uint32_t sotu = people.empty() ? 0 : people[0].sotu;
        return "weather clear\ngoto " + std::to_string(village_.x - 8) + " " + std::to_string(village_.y) +
               "\nwait 1440 fed\ngoto " + std::to_string(village_.x) + " " + std::to_string(village_.y) + " sotu " +
               std::to_string(sotu) + " 2\nweather clear\n";
    }
    static bool play();

    static FixturePoint village_;
    static std::vector<Visit> daily_;
    static Visit after_absence_;
};

FixturePoint VillageGreetingsGame::village_{0, 0};
std::vector<Visit> VillageGreetingsGame::daily_;
Visit VillageGreetingsGame::after_absence_;

bool VillageGreetingsGame::play() {
    std::string why;
    village_ = created_character_at_village(*folder_, &why);
    if (village_.x == 0) return fail(why);
    env_ = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder_->file("keys.txt") + "' KSM_TEST_SCENE='" +
           folder_->file("scene.txt") + "'";

    // The first visit: ENTER zooms in.
    folder_->write("scene.txt", "weather clear\nopen 4\n");
    if (OnePlaySuite::run("[ENTER]\n" + rests(8)) != 0)
        return fail("zooming in failed: " + folder_->read("game_stderr.txt"));
    // The village holds the player a friend.
    std::vector<uint8_t> bytes;
    read_whole_file(folder_->file("ARI/ARI.VIL"), bytes);
    bool found = false;
    for (size_t i = 0; i + sizeof(VillageRecord) <= bytes.size(); i += sizeof(VillageRecord)) {
        VillageRecord v;
        std::memcpy(&v, &bytes[i], sizeof v);
        if (v.isox != village_.x || v.isoy != village_.y) continue;
        v.befriended = 1;
        std::memcpy(&bytes[i], &v, sizeof v);
        found = true;
    }
    if (!found) return fail("the village has no record");
    plant_character_files({{"ARI.VIL", bytes.data(), bytes.size()}});

    // Four more visits, a day apart.
    for (int day = 2; day <= 5; ++day) {
        Visit v;
        if (!visit(a_day_later(), v)) return false;
        daily_.push_back(v);
    }
    // Six days away, out west, each of them counted, and back.
    PlayerRecord p;
    read_player_record(folder_->file("ARI/ARI.KMS"), p);
    const std::vector<StoredPerson> people = people_of_village(*folder_, p);
    if (people.empty()) return fail("nobody in the village");
    Visit away;
    if (!visit("weather clear\ngoto " + std::to_string(village_.x - 8) + " " + std::to_string(village_.y) +
                   "\nwait 8640 fed days\nweather clear\n",
               away))
        return false;
    // Back among the people, and a while with them: one who comes up to
    // talk on the return (a quest to give) takes the first run's turns.
    Visit back;
    if (!visit("weather clear\ngoto " + std::to_string(village_.x) + " " + std::to_string(village_.y) + " sotu " +
                   std::to_string(people[0].sotu) + " 2\nweather clear\n",
               back))
        return false;
    if (!visit("weather clear\n", after_absence_)) return false;
    after_absence_.log = back.log + after_absence_.log;
    return true;
}

TEST_F(VillageGreetingsGame, PeopleWhoSawThePlayerYesterdayGreetWithoutTheWordsOfALongAbsence) {
    ASSERT_EQ(daily_.size(), 4u);
    EXPECT_GE(daily_.back().village.meets, 5) << "five visits";
    std::string all;
    for (const Visit& v : daily_) {
        EXPECT_EQ(v.village.meetgap, 1) << "a day apart";
        all += v.log;
    }
    EXPECT_NE(all.find(" says: "), std::string::npos) << "somebody greets";
    EXPECT_FALSE(tells_of_long_absence(all)) << all;
}

TEST_F(VillageGreetingsGame, AfterSixDaysAwayThePeopleGreetAsAfterALongAbsence) {
    EXPECT_GE(after_absence_.village.meetgap, 6);
    EXPECT_TRUE(tells_of_long_absence(after_absence_.log)) << after_absence_.log;
}

}  // namespace
