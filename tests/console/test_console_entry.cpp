// The console's entry and its word table: the access keys, the typed line
// and which rows a line runs, in which order, and where it ends.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_keys.h"
#include "console/console_steps.h"
#include "console/console_table.h"
#include "game/player.h"
#include "support/key_script.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "ui/input.h"
#include "ui/message_line.h"

namespace {

// A registry that runs nothing and notes the rows it was asked to run.
std::vector<int> rows_run;
ConsoleStep note_row(ConsoleLine& line) {
    rows_run.push_back(line.row);
    return ConsoleStep::go_on;
}
struct Recorded {
    std::vector<int> rows;
    bool ended;
};
Recorded record_line(const char* typed) {
    ConsoleAction recording[CONSOLE_ROW_COUNT];
    for (ConsoleAction& a : recording) a = note_row;
    rows_run.clear();
    ConsoleLine line;
    console_line_start(line, typed);
    const bool ended = run_console_rows(line, recording) == ConsoleStep::end;
    return Recorded{rows_run, ended};
}

TEST(ConsoleTable, ALineRunsEveryMatchingRowInOrderUntilOneEnds) {
    struct Case {
        const char* typed;
        std::vector<int> rows;
        bool ended;
    } cases[] = {
        {"sumsaa", {12, 13}, false},  // "saa" is in it; its end waits for a yes
        {"sleepy", {129, 137}, false},
        {"grab", {29, 40}, false},  // the whole word and the part
        {"unl", {44, 54}, false},
        {"soccer", {68, 98, 164}, false},
        {"locname", {100, 118}, false},
        {"wallbuild", {113, 138}, false},
        {"killme ", {}, false},  // a whole word with a blank after it
        {"killme", {28}, false},
        {"aarreset", {66}, false},
        {"aarre", {67}, false},
        {"qlog", {}, false},  // row 96 needs "ogger" too
        {"qlogger", {96}, false},
        {"qpialla", {97}, false},
        {"robscene sqcrt", {159}, true},  // the first scene ends it; "sqcrt" is not reached
        {"lonely sqcrt", {161}, true},
        {"x sqcrt", {162}, false},
        {"setnpc", {101}, false},
        {"wool tuohityo", {87}, true},  // an ending row stops the rest
        {"ihmisuhka", {}, false},       // row 60 has no action
        {"flora", {}, false},           // nor has 146
        {"", {}, false},
        {"\x1b", {}, false},  // an ESC-cut line is tested as it stands
    };
    for (const Case& c : cases) {
        const Recorded r = record_line(c.typed);
        EXPECT_EQ(r.rows, c.rows) << '"' << c.typed << '"';
        EXPECT_EQ(r.ended, c.ended) << '"' << c.typed << '"';
    }
}

TEST(ConsoleTable, RowsAreNumberedInOrderAndKeepTheirWords) {
    for (int i = 0; i < CONSOLE_ROW_COUNT; ++i) EXPECT_EQ(console_rows[i].number, i + 1);
    EXPECT_STREQ(console_rows[87].word, "janne");
    const int no_action[] = {60, 141, 146};
    for (int n : no_action) EXPECT_EQ(console_rows[n - 1].action, nullptr) << n;
}

// The page of docs/ that lists the console's commands says what the two
// tables hold: every typed row with its number, word, second word, way of
// matching and ending, and every single key, each in the tables' order and
// each with a text of what it does.
struct PageRow {
    std::vector<std::string> cells;
};
std::vector<PageRow> page_rows(const std::string& section) {
    std::ifstream in(std::string(KSM_SOURCE_DIR) + "/docs/developer-console.md");
    std::vector<PageRow> rows;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) inside = line == "## " + section;
        if (!inside || line.rfind("| ", 0) != 0 || line.rfind("|---", 0) == 0) continue;
        PageRow row;
        size_t at = 1;
        for (size_t bar; (bar = line.find(" |", at)) != std::string::npos; at = bar + 2) {
            std::string cell = line.substr(at, bar - at);
            cell.erase(0, cell.find_first_not_of(' '));
            if (cell.size() >= 2 && cell.front() == '`' && cell.back() == '`') cell = cell.substr(1, cell.size() - 2);
            row.cells.push_back(cell);
        }
        rows.push_back(row);
    }
    if (!rows.empty()) rows.erase(rows.begin());  // the heading row
    return rows;
}

TEST(ConsolePage, ListsEveryTypedWordAndEverySingleKeyAsTheTablesHoldThem) {
    static const char* const endings[] = {"", "always", "on a yes", "when no place is chosen", "on the world map"};
    const std::vector<PageRow> typed = page_rows("Typed commands");
    ASSERT_EQ(typed.size(), size_t(CONSOLE_ROW_COUNT)) << "docs/developer-console.md, typed commands";
    for (int i = 0; i < CONSOLE_ROW_COUNT; ++i) {
        const ConsoleRow& row = console_rows[i];
        const std::vector<std::string>& c = typed[size_t(i)].cells;
        ASSERT_EQ(c.size(), 6u) << "row " << row.number;
        EXPECT_EQ(c[0], std::to_string(row.number));
        EXPECT_EQ(c[1], row.word) << "row " << row.number;
        EXPECT_EQ(c[2], row.also ? row.also : "") << "row " << row.number;
        EXPECT_EQ(c[3], row.match == ConsoleMatch::whole ? "whole" : "part") << "row " << row.number;
        EXPECT_EQ(c[4], endings[int(row.ends)]) << "row " << row.number;
        EXPECT_FALSE(c[5].empty()) << "row " << row.number << " says nothing of what it does";
    }
    const std::vector<PageRow> keys = page_rows("Single keys");
    ASSERT_EQ(keys.size(), size_t(CONSOLE_KEY_COUNT)) << "docs/developer-console.md, single keys";
    for (int i = 0; i < CONSOLE_KEY_COUNT; ++i) {
        const std::vector<std::string>& c = keys[size_t(i)].cells;
        ASSERT_EQ(c.size(), 2u) << "key row " << i;
        EXPECT_EQ(c[0], std::string(1, char(console_key_rows[i].key))) << "key row " << i;
        EXPECT_FALSE(c[1].empty()) << "key " << c[0] << " says nothing of what it does";
    }
}

// An action that shows a text in the working buffer hides no later word and
// runs none: matching reads the line as typed.
ConsoleStep print_saa(ConsoleLine& line) {
    std::strcpy(line.text, "avgtemp: 3 avgrain 1 saa");
    rows_run.push_back(line.row);
    return ConsoleStep::go_on;
}
TEST(ConsoleTable, TextsShownByAnActionDoNotChangeWhatMatches) {
    ConsoleAction printing[CONSOLE_ROW_COUNT];
    for (ConsoleAction& a : printing) a = print_saa;
    rows_run.clear();
    ConsoleLine line;
    console_line_start(line, "sotu");
    run_console_rows(line, printing);
    EXPECT_EQ(rows_run, std::vector<int>{11});
}

TEST(ConsoleNumbers, OnlyAWholeNumberInItsRangeIsTaken) {
    struct Case {
        const char* text;
        long long min, max;
        bool taken;
        long long value;
    } cases[] = {
        {"3", 1, 3650, true, 3},       {" 12 ", 1, 3650, true, 12}, {"+7", 1, 12, true, 7},
        {"abc", 1, 3650, false, 0},    {"0", 1, 3650, false, 0},    {"-5", 1, 3650, false, 0},
        {"99999999", 1, 3650, false, 0}, {"12abc", 1, 3650, false, 0}, {"", 1, 3650, false, 0},
        {"\x1b", 1, 3650, false, 0},   {"1 2", 1, 3650, false, 0},
        {"99999999999999999999999", 0, 1LL << 40, false, 0}, {"-", 0, 10, false, 0},
    };
    for (const Case& c : cases) {
        long long v = -1;
        EXPECT_EQ(console_parse_number(c.text, c.min, c.max, &v), c.taken) << c.text;
        if (c.taken) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

// The console through its own key reading: a character "Tester" whose
// message log lies in the play folder.
class ConsoleEntry : public ::testing::Test {
protected:
    PlayFolder play{false};
    // No window: the console draws nothing a test reads.
    KeptGlobals kept{Plr, time_skip_mode, skip_message_pauses};
    void SetUp() override {
        std::memset(&Plr, 0, sizeof Plr);
        std::strcpy(Plr.name, "Tester");
        std::strcpy(Plr.map_name, "BIGMAP");
        play.write("Tester/keep.txt", "");
        skip_message_pauses = true;
        reset_last_message();
    }
    std::string log() const { return play.exists("Tester/msglog.txt") ? play.read("Tester/msglog.txt") : ""; }
};

TEST_F(ConsoleEntry, AWrongAccessKeyEndsSilentlyAndLeavesTheNextKey) {
    const char* scripts[] = {"[X]\n[q]\n", "[K]\n[X]\n[q]\n", "[D]\n[q]\n", "[k]\n[q]\n"};
    for (const char* script : scripts) {
        KeyScriptSeam keys(play, script);
        developer_console();
        EXPECT_EQ(log(), "") << script;
        EXPECT_EQ(read_key(), 'q') << script << ": the key after the wrong one reaches the dispatch";
    }
}

TEST_F(ConsoleEntry, TheTypedLineKeepsTwentyCharacters) {
    struct Case {
        const char* typed;
        int skip_mode;
    } cases[] = {
        {"xxxxxxxxxxxxxxxxaika", 1},    // twenty: the word is whole
        {"xxxxxxxxxxxxxxxxxaika", 0},   // the 21st is refused: "...aik"
        {"aika", 1},
    };
    for (const Case& c : cases) {
        time_skip_mode = 0;
        std::string script = "[K]\n[D]\n[ENTER]\n";
        for (const char* p = c.typed; *p; ++p) script += std::string("[") + *p + "]\n";
        script += "[ENTER]\n";
        KeyScriptSeam keys(play, script);
        developer_console();
        EXPECT_EQ(time_skip_mode, c.skip_mode) << c.typed;
    }
    // Cut with ESC: nothing runs.
    time_skip_mode = 0;
    KeyScriptSeam keys(play, "[K]\n[D]\n[ENTER]\n[a]\n[i]\n[k]\n[a]\n[ESC]\n");
    developer_console();
    EXPECT_EQ(time_skip_mode, 0);
}

}  // namespace
