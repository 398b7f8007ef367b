// The quest journal: the dates a quest's heading shows, the heard
// information lines of a quest's page, pages of five quests newest first,
// and a quest chosen on the second page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/debug_log.h"
#include "base/platform.h"
#include "base/tag_text.h"
#include "game/player.h"
#include "game/save_load.h"
#include "game/turn_state.h"
#include "society/quest_commands.h"
#include "society/quest_journal.h"
#include "society/quest_records.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/screen_session.h"
#include "ui/input.h"
#include "ui/menus.h"

namespace {

class QuestJournal : public ::testing::Test {
protected:
    void SetUp() override {
        copy_text(kept_name, character_name);
        copy_text(character_name, "TESTER");
        make_folder("TESTER");
        Plr.days_played = 100;
        Plr.sex = 1;
        reset_quests();
    }
    void TearDown() override {
        quest_debug_on = kept_debug;
        reset_quests();
        Plr = kept_plr;
        copy_text(character_name, sizeof character_name, kept_name);
    }

    static QuestRecord quest(int32_t id, int accepted_day, int limit = 30, int completed = 0) {
        QuestRecord r;
        std::memset(&r, 0, sizeof r);
        r.id = id;
        r.valid = 1;
        r.accepted = 1;
        r.accept_days_played = accepted_day;
        r.time_limit = uint8_t(limit);
        r.completed_day = completed;
        r.created_day = r.created_month = 1;
        format_text(r.title, sizeof r.title, "Quest %d", int(id));
        return r;
    }
    static void line(QuestRecord& r, int n, const char* text, const char* tags, bool said) {
        copy_text(r.line[n].text, sizeof r.line[n].text, text);
        copy_text(r.line[n].tags, sizeof r.line[n].tags, tags);
        r.line[n].said = said;
    }
    static bool list_has_key(int key) {
        for (int r = 0; r < list_header.count; ++r)
            if (list_items[r].code == key) return true;
        return false;
    }

    PlayFolder folder{false};
    ScreenSession screen;
    char kept_name[sizeof character_name];
    PlayerRecord kept_plr = Plr;
    int32_t kept_debug = quest_debug_on;
};

TEST_F(QuestJournal, TheHeadingTellsWhenAQuestWasTakenAndHowLongItRuns) {
    struct Case {
        int accepted, limit, completed;
        const char* text;
    };
    const Case cases[] = {
        {100, 30, 0, "Assigned today, expires in 30 days."},
        {99, 30, 0, "Assigned yesterday, expires in 29 days."},
        {70, 30, 0, "Assigned 30 days ago, expires in 0 days."},
        {69, 30, 0, "Assigned 31 days ago, expired."},
        {95, 0, 0, "Assigned 5 days ago."},
        {90, 30, 99, "Completed yesterday"},
        {90, 30, 100, "Completed today"},
        {90, 30, 97, "Completed 3 days ago"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(quest_dates_text(quest(1, c.accepted, c.limit, c.completed)), c.text) << c.text;
    quest_debug_on = 1;
    EXPECT_STREQ(quest_dates_text(quest(1, 95)), "[DEBUG_INFO: Assigned 95 curday: 100]");
    EXPECT_STREQ(quest_dates_text(quest(4, 95, 30, 98)), "[DEBUG_INFO: No: 4 Assigned: 95 Completed 98 curday: 100]");
}

TEST_F(QuestJournal, OnlyHeardInformationIsWrittenOnTheQuestsPage) {
    QuestRecord r = quest(1, 100);
    line(r, 0, "The wolves came from the north.", "[info]", true);
    line(r, 1, "Thank you, friend.", "[accept]", true);
    line(r, 2, "My brother knows the way.", "[info]", false);
    line(r, 3, "Only a woman would ask that.", "[info] [femalepc]", false);
    clear_word_buffer();
    EXPECT_EQ(add_quest_info_lines(r), 1);
    EXPECT_EQ(std::string(word_buffer_text()), "\"The wolves came from the north.\" ");
    // Debugging shows the unheard lines too, but not the other sex's.
    quest_debug_on = 1;
    clear_word_buffer();
    EXPECT_EQ(add_quest_info_lines(r), 2);
    EXPECT_NE(std::string(word_buffer_text()).find("\"My brother knows the way.\""), std::string::npos);
}

TEST_F(QuestJournal, QuestsComeFiveToAPageNewestFirst) {
    for (int id = 1; id <= 5; ++id) {
        QuestRecord r = quest(id, 90 + id);
        ASSERT_TRUE(write_quest_record(r));
    }
    EXPECT_EQ(draw_journal_page(0), 5);
    EXPECT_FALSE(list_has_key(KEY_PGDN)) << "five fill one page";
    EXPECT_FALSE(list_has_key(KEY_PGUP));
    QuestRecord sixth = quest(6, 80);  // taken on first: listed last
    line(sixth, 4, "The old trail starts at the split pine.", "[info]", true);
    ASSERT_TRUE(write_quest_record(sixth));
    EXPECT_EQ(draw_journal_page(0), 5);
    EXPECT_TRUE(list_has_key(KEY_PGDN));
    EXPECT_EQ(draw_journal_page(5), 1);
    EXPECT_TRUE(list_has_key(KEY_PGUP));
    EXPECT_FALSE(list_has_key(KEY_PGDN));

    // The second page's quest is opened, its page left, then the journal.
    QueuedKeys keys{KEY_PGDN, '1', KEY_ESC, KEY_ESC};
    quest_journal();
    EXPECT_EQ(quest_scan_buffer.id, 6);
    EXPECT_TRUE(keys.queue().empty());
}

// The quest whose own page waits for a key (its list holds "F6.Map
// locations"): the quest the journal opened.
int32_t quest_page_shown = 0;
int read_key_noting_the_quest_page() {
    for (int row = 0; row < list_header.count; ++row)
        if (list_items[row].code == KEY_F6) quest_page_shown = quest_scan_buffer.id;
    return QueuedKeys::next();
}

// A row's key is its place on the page: a quest whose file can no longer
// be read leaves its place empty, and the rows after it keep their keys and
// open their own quests.
TEST_F(QuestJournal, EachRowOpensTheQuestAtItsPlaceOnThePage) {
    struct Case {
        int key;
        int32_t opens;  // 0: nothing opens
    } cases[] = {{'1', 4}, {'2', 0}, {'3', 2}, {'4', 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(char(k.key));
        // Newest first: quests 4, 3, 2, 1; the file of quest 3 is spoilt.
        reset_quests();
        for (int id = 1; id <= 4; ++id) {
            QuestRecord r = quest(id, 90 + id);
            ASSERT_TRUE(write_quest_record(r));
        }
        char name[24];
        quest_file_name(3, name, sizeof name);
        folder.write(std::string("TESTER/") + name, "not a quest");
        quest_page_shown = 0;
        QueuedKeys keys{k.key, KEY_ESC, KEY_ESC};
        menu_key_reader = read_key_noting_the_quest_page;
        quest_journal();
        EXPECT_EQ(quest_page_shown, k.opens);
    }
}

TEST_F(QuestJournal, AnEmptyJournalSaysSoAndWaitsForAKey) {
    EXPECT_EQ(draw_journal_page(0), 0);
    QueuedKeys keys{' ', KEY_ESC};
    quest_journal();
    EXPECT_EQ(keys.queue().size(), 1u) << "one key closes it";
}

}  // namespace
