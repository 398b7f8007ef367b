// The start-up log and the debug channels.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "base/debug_log.h"
#include "ui/notices.h"
#include "game/player.h"
#include "support/play_folder.h"

namespace {

// These tests write log entries into a temporary working folder and read the resulting files back,
// comparing their text exactly or by pattern. The debug channel tests share this fixture, which
// starts each of them at day 1, 8:00 with both debug switches off, and afterwards puts the player
// record back and turns the switches off again. The start-up log tests at the end use neither the
// clock nor the switches, so they make their own folders and do without the fixture.
class DebugChannels : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Plr;
        Plr.day = 1;
        Plr.hour = 8;
        Plr.minute = 0;
        debug_logs_on = 0;
        key_debug_on = 0;
    }
    void TearDown() override {
        Plr = saved_;
        debug_logs_on = 0;
        key_debug_on = 0;
    }
    // As a member it exists before SetUp runs and outlasts TearDown, and gtest builds a new
    // fixture object for each test, so no log file carries over.
    PlayFolder folder_{false};
    PlayerRecord saved_;
};

TEST_F(DebugChannels, BangChannelIsWrittenWithDebuggingOff) {
    debug_log("!quests", "hello");
    ASSERT_TRUE(folder_.exists("debug_!quests.txt"));
    std::string text = folder_.read("debug_!quests.txt");
    // The two numbers in braces vary from run to run, so only their shape is matched. Hour and
    // minute are written without padding: 8 and 0 give "8:0".
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\{\d+:\d+\} Day/H:M 1/8:0 hello\n)"))) << text;
    // The last entry names the date as asctime does, two blanks and the text.
    std::string last = folder_.read("debug_lastentry.txt");
    EXPECT_TRUE(std::regex_match(last, std::regex(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ \d]\d \d\d:\d\d:\d\d \d{4}\n  hello\n)")))
        << last;
    // The two files are equal only after the first entry: debug_all.txt grows with later ones,
    // while debug_lastentry.txt is replaced.
    EXPECT_EQ(folder_.read("debug_all.txt"), last);

    Plr.day = 30;
    Plr.hour = 23;
    Plr.minute = 59;
    debug_log("!quests", "second");
    text = folder_.read("debug_!quests.txt");
    EXPECT_TRUE(std::regex_match(
        text, std::regex(R"(\{\d+:\d+\} Day/H:M 1/8:0 hello\n\{\d+:\d+\} Day/H:M 30/23:59 second\n)")))
        << text;
    EXPECT_EQ(folder_.read("debug_lastentry.txt").find("  second\n") != std::string::npos, true);
    // A shorter entry after a longer one leaves nothing of the longer.
    debug_log("!quests", "x");
    // Writing "x" over "second" without cutting the file would leave "cond" and a line break
    // behind, and regex_match fails on leftovers because it must cover the whole text.
    last = folder_.read("debug_lastentry.txt");
    EXPECT_TRUE(std::regex_match(last, std::regex(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ \d]\d \d\d:\d\d:\d\d \d{4}\n  x\n)")))
        << last;
    std::string all = folder_.read("debug_all.txt");
    EXPECT_NE(all.find("  hello\n"), std::string::npos);
    EXPECT_NE(all.find("  second\n"), std::string::npos);
}

TEST_F(DebugChannels, WhichChannelsAreWritten) {
    struct Case {
        const char* channel;
        int logs_on;
        int key_debug;
        bool written;
    } cases[] = {
        {"maploader", 0, 0, false}, {"maploader", 1, 0, true},
        {"!keydebug", 0, 0, false}, {"!keydebug", 0, 1, true},
        {"vegetation", 1, 0, false}, {"!vegetation", 1, 0, false},
        {"setplant", 1, 0, false},   {"x!setplant", 0, 0, false},
        {"../escape", 1, 0, false},  {"a/b", 1, 0, false},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so that debug_all.txt from a written case can't be
        // mistaken for output of the next.
        PlayFolder folder(false);
        debug_logs_on = c.logs_on;
        key_debug_on = c.key_debug;
        debug_log(c.channel, "entry");
        EXPECT_EQ(folder.exists(std::string("debug_") + c.channel + ".txt"), c.written) << c.channel;
        // A refused channel must leave no trace here either: the entry is dropped altogether, not
        // just kept out of its own file.
        EXPECT_EQ(folder.exists("debug_all.txt"), c.written) << c.channel;
    }
}

TEST_F(DebugChannels, RemoveDeletesOnlyThatChannel) {
    debug_logs_on = 1;
    debug_log("alpha", "one");
    debug_log("beta", "two");
    std::string all = folder_.read("debug_all.txt");
    std::string last = folder_.read("debug_lastentry.txt");
    // The text "remove" acts as a command. It deletes the channel's file and is not logged itself,
    // which the unchanged copies taken above confirm.
    debug_log("alpha", "remove");
    EXPECT_FALSE(folder_.exists("debug_alpha.txt"));
    EXPECT_TRUE(folder_.exists("debug_beta.txt"));
    EXPECT_EQ(folder_.read("debug_all.txt"), all);
    EXPECT_EQ(folder_.read("debug_lastentry.txt"), last);
}

// The channels' files are kept open between lines too, but each line lands
// in the files the working folder names now: a channel file removed or
// replaced behind the game's back, another working folder, and more
// channels written in turn than are kept open.
TEST_F(DebugChannels, EachLineLandsInTheFilesTheFolderNamesNow) {
    debug_logs_on = 1;
    auto entries = [](const std::string& text) {
        std::string words;
        for (size_t at = text.find("  "); at != std::string::npos; at = text.find("  ", at + 2))
            words += text.substr(at + 2, text.find('\n', at) - at - 2) + ";";
        return words;
    };
    // Collects the text after each clock stamp, restarting the search behind the previous match. A
    // line "{1:2} Day/H:M 1/8:0 one" adds "one;", and lines without a stamp, such as "written
    // over", add nothing.
    auto channel_words = [](const std::string& text) {
        std::string words;
        std::smatch m;
        for (auto it = text.cbegin(); std::regex_search(it, text.cend(), m, std::regex(R"(\} Day/H:M \S+ ([^\n]*)\n)"));
             it = m.suffix().first)
            words += m[1].str() + ";";
        return words;
    };
    debug_log("alpha", "one");
    debug_log("alpha", "two");
    // On POSIX a removed file that is still open goes on taking writes under no name, so a handle
    // reused unchecked would lose the next line.
    std::remove("debug_alpha.txt");
    std::remove("debug_all.txt");
    std::remove("debug_lastentry.txt");
    debug_log("alpha", "after removal");
    EXPECT_EQ(channel_words(folder_.read("debug_alpha.txt")), "after removal;");
    EXPECT_EQ(entries(folder_.read("debug_all.txt")), "after removal;");
    EXPECT_EQ(entries(folder_.read("debug_lastentry.txt")), "after removal;");
    folder_.write("debug_alpha.txt", "written over\n");
    debug_log("alpha", "after replacing");
    EXPECT_EQ(channel_words(folder_.read("debug_alpha.txt")), "after replacing;");
    // "written over" and its line break are 13 characters; finding them still in front shows that
    // the entry was appended.
    EXPECT_EQ(folder_.read("debug_alpha.txt").substr(0, 13), "written over\n");
    {
        PlayFolder second(false);
        debug_log("alpha", "elsewhere");
        EXPECT_EQ(channel_words(second.read("debug_alpha.txt")), "elsewhere;");
        EXPECT_EQ(entries(second.read("debug_all.txt")), "elsewhere;");
        EXPECT_EQ(entries(second.read("debug_lastentry.txt")), "elsewhere;");
    }
    debug_log("alpha", "back");
    // "elsewhere" must be missing here, and the entry from before the change of folder must still
    // be there.
    EXPECT_EQ(channel_words(folder_.read("debug_alpha.txt")), "after replacing;back;");
    EXPECT_EQ(entries(folder_.read("debug_all.txt")), "after removal;after replacing;back;");
    EXPECT_EQ(entries(folder_.read("debug_lastentry.txt")), "back;");
    // Twenty channels written in turn, three rounds: every line in its own.
    for (int round = 0; round < 3; ++round)
        for (int c = 0; c < 20; ++c) debug_log(("c" + std::to_string(c)).c_str(), ("r" + std::to_string(round)).c_str());
    // Each channel comes round again after 19 others. Reopening a file with truncation would leave
    // only "r2;".
    for (int c = 0; c < 20; ++c)
        EXPECT_EQ(channel_words(folder_.read("debug_c" + std::to_string(c) + ".txt")), "r0;r1;r2;") << c;
}

TEST(InitLog, StepsAreAppendedAndLongTextsCut) {
    PlayFolder folder(false);
    init_log_line("first");
    char text[100];
    // The 85 characters are logged as their first 70, "start" and 65 x, yet the 80 y below go in
    // whole, so the cut is not a plain limit of 70.
    std::string long_text(85, 'x');
    long_text.replace(0, 5, "start");
    copy_text(text, long_text.c_str());
    show_init_step(text);
    EXPECT_EQ(std::string(text), long_text);  // the caller's text stays whole
    show_init_step(std::string(80, 'y').c_str());
    EXPECT_EQ(folder.read("init_log.txt"),
              "first\n" + long_text.substr(0, 70) + "\n" + std::string(80, 'y') + "\n");
}

// The log's file is kept open between lines, but a line always lands in
// the "init_log.txt" of the working folder as it stands: after the file is
// removed, replaced, or the working folder changed.
TEST(InitLog, EachLineLandsInTheLogTheFolderNamesNow) {
    PlayFolder first(false);
    init_log_line("one");
    init_log_line("two");
    EXPECT_EQ(first.read("init_log.txt"), "one\ntwo\n");
    std::remove("init_log.txt");
    init_log_line("after removal");
    // Comparing the whole file shows that it was made anew, with neither earlier line brought
    // back.
    EXPECT_EQ(first.read("init_log.txt"), "after removal\n");
    first.write("init_log.txt", "written over\n");
    init_log_line("after replacing");
    EXPECT_EQ(first.read("init_log.txt"), "written over\nafter replacing\n");
    {
        PlayFolder second(false);
        init_log_line("elsewhere");
        EXPECT_EQ(second.read("init_log.txt"), "elsewhere\n");
    }
    init_log_line("back");
    // Coming back to the first folder appends to its log: the earlier lines stay, and "elsewhere"
    // is not among them.
    EXPECT_EQ(first.read("init_log.txt"), "written over\nafter replacing\nback\n");
}

}  // namespace
