// Names told in a talk, through the real program (fixed seed). The shared
// new character zooms in, and a scene puts a villager beside it, holding
// a hand-written quest that he brings up only with one who knows his name.
//  - "C", "+", ENTER and "G" greet him: he keeps his quest to himself;
//  - "3" ("I am Ari."): the player introduces himself, and the village
//    remembers it;
//  - "1" ("Who are you?"): he tells his name, and the list made anew holds
//    the quest's opening line; "4" chooses it and he speaks the quest's
//    first line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_record.h"
#include "society/quest_records.h"
#include "society/villages.h"
#include "support/created_character.h"
#include "support/one_play_suite.h"
#include "support/play_folder.h"
#include "support/saved_records.h"

namespace fs = std::filesystem;

namespace {

// A quest offered only to one who knows the giver's name ("[ok]" without
// "[noname_ok]"): its opening line leads to line 0.
QuestRecord quest_asked_by_name() {
    QuestRecord q;
    std::memset(&q, 0, sizeof q);
    q.valid = 1;
    copy_text(q.title, "The lost axe");
    q.opening_flag = 1;
    copy_text(q.opening_option, sizeof q.opening_option, "Is something troubling you?|TALKLINE 0");
    copy_text(q.permissions, sizeof q.permissions, "[ok]");
    copy_text(q.line[0].text, sizeof q.line[0].text, "My axe is gone. Have you seen it?");
    copy_text(q.line[0].option[0].text, sizeof q.line[0].option[0].text, "I will look for it.|TALKLINE 1:Good.");
    copy_text(q.line[1].text, sizeof q.line[1].text, "It lies by the river, I think.");
    return q;
}

class SmallTalkGame : public OnePlaySuite {
protected:
    static void SetUpTestSuite() { play_once(play); }
    static bool play();


    static VillageRecord after_;
    static std::string talk_;
};
VillageRecord SmallTalkGame::after_{};
std::string SmallTalkGame::talk_;

bool SmallTalkGame::play() {
    std::string why;
    if (!copy_created_character(*folder_, &why)) return fail(why);
    const QuestRecord q = quest_asked_by_name();
    if (!write_file_atomic(folder_->file("fixture.qst"), &q, sizeof q)) return fail("no quest fixture");
    folder_->write("scene.txt", "weather clear\nopen 6\ncreature 530 2 0\nvillager\nquest fixture.qst\n");
    fs::create_directories(folder_->file("shots"));
    env_ = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder_->file("keys.txt") + "' KSM_TEST_SCENE='" +
           folder_->file("scene.txt") + "' KSM_TEST_SCREENSHOT='" + folder_->file("shots") + "'";

    // ENTER zooms in beside him; the debug logs ("&", yes) keep the talk.
    if (run("[ENTER]\n[&]\n[y]\n[C]\n[+]\n[ENTER]\n[G]\n{shot greeted}\n[3]\n{shot introduced}\n[1]\n{shot named}\n"
            "[4]\n{shot quest}\n[ESC]\n") != 0)
        return fail("the talk failed: " + folder_->read("game_stderr.txt"));
    if (!scene_laid()) return false;
    std::vector<CreatureRecord> people;
    if (!saved_creatures(*folder_, people)) return fail("no creature file saved");
    int32_t id = 0;
    for (const CreatureRecord& c : people)
        if (c.cre_class == CRE_CLASS_HUMAN && c.lauma > 0) id = c.lauma;
    if (id <= 0) return fail("nobody of a village");
    if (!saved_village(*folder_, id, after_)) return fail("no village record saved");
    talk_ = folder_->read("debug_talk.txt");
    if (const char* keep = std::getenv("KSM_KEEP_SHOTS"))
        fs::copy(folder_->file("shots"), keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    return true;
}

TEST_F(SmallTalkGame, APlayerWhoIntroducesHimselfIsKnownToTheVillage) {
    EXPECT_NE(talk_.find("I am "), std::string::npos) << talk_;
    EXPECT_EQ(after_.introduced, 1);
}

TEST_F(SmallTalkGame, AQuestAskedOfByNameOffersItselfOnceTheNameIsTold) {
    const size_t named = talk_.find("Who are you?");
    ASSERT_NE(named, std::string::npos) << talk_;
    EXPECT_EQ(talk_.find("My axe is gone", 0), talk_.find("My axe is gone", named)) << "not before his name";
    EXPECT_NE(talk_.find("Is something troubling you?", named), std::string::npos) << talk_;
    EXPECT_NE(talk_.find("My axe is gone", named), std::string::npos) << talk_;
    QuestRecord q;
    ASSERT_TRUE(saved_quest(*folder_, q));
    EXPECT_EQ(q.line[0].said, 1);
}

}  // namespace
