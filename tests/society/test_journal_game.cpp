// The quest journal, the spell screen and the course screen through the
// real program: the shared new character zoomed in beside six villagers,
// each the giver of an accepted quest, the newest completed today. F2
// lists the completed one first in its yellow band, PgDn the sixth, whose
// page holds its heard words; F4 lists the spells the character knows and
// F5 offers the course choice while no course runs. The developer console's
// "taskreward" opens the course's end and reward over the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/platform.h"
#include "society/quest_records.h"
#include "support/created_character.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/screen_session.h"
#include "support/shot_text.h"

namespace fs = std::filesystem;

namespace {

QuestRecord journal_quest(const char* title) {
    QuestRecord q;
    std::memset(&q, 0, sizeof q);
    copy_text(q.title, title);
    q.time_limit = 30;
    copy_text(q.line[0].text, sizeof q.line[0].text, "The old trail starts at the split pine.");
    copy_text(q.line[0].tags, sizeof q.line[0].tags, "[info]");
    q.line[0].said = 1;
    return q;
}

class JournalGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new PlayFolder;
        std::string why;
        ASSERT_TRUE(copy_created_character(*folder_, &why)) << why;
        // Five taken on the day before; the last taken on and done today.
        std::string scene = "open 6\nweather clear\n";
        for (int k = 0; k < 6; ++k) {
            const std::string name = "q" + std::to_string(k) + ".qst";
            const QuestRecord q = journal_quest(k == 5 ? "Wolves at the pens" : "An errand");
            ASSERT_TRUE(write_file_atomic(folder_->file(name), &q, sizeof q));
            scene += "creature 530 " + std::to_string(2 + k % 3) + " " + std::to_string(k / 3 + 1) + "\n";
            scene += "quest " + name + (k == 5 ? " accepted 0 completed 0" : " accepted 1") + "\n";
        }
        std::string keys = kLoadAndZoomIn;
        keys += "{F2}\n{shot journal}\n[PGDN]\n{shot second}\n[1]\n{shot page}\n[ESC]\n[ESC]\n";
        keys += "{F4}\n{shot spells}\n[ESC]\n{F5}\n{shot course}\n[ESC]\n";
        keys += "[*]\n[K]\n[D]\n[ENTER]\n{text taskreward}\n[ENTER]\n{shot reward}\n[2]\n{shot parting}\n[ESC]\n"
                "{shot after_reward}\n";
        keys += kSaveAndQuit;
        folder_->write("keys.txt", keys);
        folder_->write("scene.txt", scene);
        fs::create_directories(folder_->file("shots"));
        const std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder_->file("keys.txt") +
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
    struct Shot {
        SDL_Surface* s;
        explicit Shot(const std::string& name) : s(SDL_LoadBMP(folder_->file("shots/" + name + ".bmp").c_str())) {}
        ~Shot() { SDL_FreeSurface(s); }
        // Pixels of the colour in the row band [y0, y1) between x0 and x1.
        int count(int x0, int x1, int y0, int y1, int r, int g, int b) const {
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) n += same_rgb(pixel_of(s, x, y), r, g, b);
            return n;
        }
        // Pixels of the journal's background, and of yellow (under a
        // highlight too).
        int background(int x0, int x1, int y0, int y1) const { return count(x0, x1, y0, y1, 32, 40, 48); }
        int yellowish(int x0, int x1, int y0, int y1) const {
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const SDL_Color c = pixel_of(s, x, y);
                    n += c.r > 150 && c.g > 150 && c.b < 120;
                }
            return n;
        }
        // Pixels of light text in the area.
        int light(int x0, int x1, int y0, int y1) const {
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const SDL_Color c = pixel_of(s, x, y);
                    n += c.r + c.g + c.b > 400;
                }
            return n;
        }
    };

    static PlayFolder* folder_;
    static int exit_code_;
};
PlayFolder* JournalGame::folder_ = nullptr;
int JournalGame::exit_code_ = -1;

TEST_F(JournalGame, TheCompletedQuestComesFirstInItsBandAndTheSixthOnThePageAfter) {
    Shot journal("journal"), second("second"), page("page");
    ASSERT_TRUE(journal.s && second.s && page.s);
    const int band = 780 * 12;
    // The first block, highlighted as the list's current row, is the
    // completed quest's yellow band; the others are open quests' bands.
    EXPECT_GT(journal.yellowish(10, 790, 32, 44), band / 2) << "the completed quest first";
    EXPECT_GT(journal.count(10, 790, 122, 134, 56, 72, 88), band / 2) << "the second is open";
    EXPECT_GT(journal.count(10, 790, 392, 404, 56, 72, 88), band / 2) << "five blocks on the first page";
    EXPECT_EQ(journal.yellowish(10, 790, 122, 470), 0);
    EXPECT_EQ(second.background(10, 790, 32, 44), 0) << "the sixth quest";
    EXPECT_EQ(second.background(10, 790, 122, 134), band) << "alone on its page";
    // Its page: the heard words below the heading, in the text's khaki.
    EXPECT_GT(page.count(10, 790, 115, 130, 238, 232, 170), 50);
    EXPECT_EQ(journal.count(10, 790, 115, 130, 238, 232, 170), 0) << "the list shows no words";
}

TEST_F(JournalGame, TheSpellAndCourseKeysOpenTheirScreens) {
    Shot spells("spells"), course("course");
    ASSERT_TRUE(spells.s && course.s);
    // The spells' title bar over its blue; the course choice's title.
    EXPECT_GT(spells.count(200, 600, 8, 18, 252, 252, 84), 30);
    EXPECT_GT(course.light(8, 200, 6, 18), 30);
    // The spells the character knows from home are listed from y 30, and
    // the map view is hidden under both pages.
    EXPECT_GT(spells.light(36, 400, 33, 45), 30);
    EXPECT_EQ(spells.count(0, 530, 100, 500, 32, 40, 48), 530 * 400);
    EXPECT_LT(course.count(15, 395, 100, 200, 0, 0, 0), 1000) << "no unseen squares of the map";
}

// The course's end opened from the console stands over the game, not under
// the map view: its reward choice, then its parting words until a key; the
// key gives the game back with the reward's word on the message lines.
TEST_F(JournalGame, TheCoursesEndFromTheConsoleIsNotUnderTheMap) {
    Shot reward("reward"), parting("parting"), after("after_reward");
    ASSERT_TRUE(reward.s && parting.s && after.s);
    const SDL_Color white{255, 255, 255, 255}, ink{238, 232, 170, 255};
    EXPECT_TRUE(shot_shows_text(reward.s, {15, 470, 455, 40}, "You have now succesfully lived through", ink));
    EXPECT_TRUE(shot_shows_text(reward.s, {15, 535, 455, 30}, "Attribute increase", white));
    EXPECT_TRUE(shot_shows_text(parting.s, {15, 470, 455, 40}, "You can select another game-course", ink));
    EXPECT_FALSE(shot_shows_text(after.s, {15, 470, 455, 40}, "You can select another game-course", ink));
    EXPECT_NE(folder_->read("ARI/msglog.txt").find("Each of your attributes has grown by one step."), std::string::npos);
}

}  // namespace
