// Files, strings and random numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "play_folder.h"
#include "base/files.h"
#include "base/text_ring.h"
#include "base/platform.h"

TEST(Files, DirectionFromAngle) {
    struct Case { double angle; int dir; } cases[] = {
        {22.9, 0}, {23, 7}, {67.5, 7}, {68, 6}, {180, 4}, {270, 2}, {337.5, 1}, {338, 0}, {0, 0}, {359.9, 0},
    };
    for (auto c : cases) EXPECT_EQ(direction_from_angle(c.angle), c.dir) << c.angle;
}

TEST(Files, MatchWildcards) {
    struct Case { const char* pattern; const char* text; int match; } cases[] = {
        {"*.TXT", "notes.txt", 1}, {"a?c", "ac", 0}, {"a?c", "abc", 1}, {"*", "", 1},
        {"*.*", "LOG", 0},  // plain matching: a dot is needed; listings treat "*.*" as everything
        {"msg_*.txt", "MSG_ui.TXT", 1}, {"*a*b", "xxaxxbxxb", 1}, {"*a*b", "xxaxxbxxc", 0},
        {"ksm_*.txt", "ksm_.txt", 1}, {"\xC4*", "\xE4ij\xE4", 1}, {"abc**", "abc", 1},
    };
    for (auto c : cases) EXPECT_EQ(match_wildcards(c.pattern, c.text), c.match) << c.pattern << " vs " << c.text;
}

TEST(Files, RandomBelowFollowsTheRedrawRule) {
    EXPECT_EQ(random_below(0), 0);
    EXPECT_EQ(random_below(-5), 0);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(random_below(1), 0);
    // With n = 2 the result differs from the first draw unless ten redraws all
    // equal it; replay the generator to check.
    seed_random(1234);
    std::vector<int> raw;
    for (int i = 0; i < 2000; ++i) raw.push_back(ksm_rand() % 2);
    seed_random(1234);
    size_t at = 0;
    for (int trial = 0; trial < 100; ++trial) {
        int r = random_below(2);
        int first = raw[at++];
        int expect = first;
        for (int k = 0; k < 10; ++k) {
            expect = raw[at++];
            if (expect != first) break;
        }
        ASSERT_EQ(r, expect);
    }
    for (int i = 0; i < 1000; ++i) {
        int r = random_below(7);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 7);
    }
    // A draw below 1 takes the first value and all ten redraws.
    seed_random(99);
    for (int i = 0; i < 11; ++i) ksm_rand();
    const int after_eleven = ksm_rand();
    seed_random(99);
    EXPECT_EQ(random_below(1), 0);
    EXPECT_EQ(ksm_rand(), after_eleven);
}

// The ways this processor takes a check's run of draws below 100: eight at
// a time in its wide registers where it has them, and two at a time; each
// given back as found.
class RunWays {
public:
    RunWays() : kept_(wide_random_runs) {}
    ~RunWays() { wide_random_runs = kept_; }
    RunWays(const RunWays&) = delete;
    RunWays& operator=(const RunWays&) = delete;
    std::vector<bool> ways() const { return kept_ ? std::vector<bool>{true, false} : std::vector<bool>{false}; }

private:
    bool kept_;
};

// The last of a run of draws, and the generator where the run leaves it,
// are what the draws one by one give, whichever way the run is taken.
TEST(Files, LastOfARunOfDrawsIsTheDrawsOneByOne) {
    RunWays run_ways;
    for (const bool wide : run_ways.ways()) {
        wide_random_runs = wide;
        SCOPED_TRACE(wide ? "eight at a time" : "two at a time");
        struct Case { int n, times; } cases[] = {
            {100, 9}, {100, 18}, {100, 1}, {2, 12}, {7, 5}, {101, 9}, {1, 3}, {0, 4}, {-3, 2}, {100, 0},
        };
        for (const Case c : cases) {
            for (uint32_t seed : {1u, 77u, 4242u}) {
                seed_random(seed);
                int expect = 0;
                for (int i = 0; i < c.times; ++i) expect = random_below(c.n);
                const uint64_t expect_state = random_state_now();
                seed_random(seed);
                EXPECT_EQ(random_below_last_of(c.n, c.times), expect) << c.n << " x " << c.times << " seed " << seed;
                EXPECT_EQ(random_state_now(), expect_state) << c.n << " x " << c.times << " seed " << seed;
            }
        }
    }
}

// The draws below the numbers the game asks most (taken by multiplications)
// and below any other, and the last of a check's run of draws below 100
// (whose repeats are told by the values' difference), against the rule
// itself: the generator's values one by one, a value repeating the first
// drawn again, up to nine times. Below 2 a repeat is every other draw, and
// over the many runs below 100 (taken either way) a repeat, and two in a
// row, come too.
TEST(Files, EveryDrawKeepsTheRedrawRuleOverManyValues) {
    RunWays run_ways;
    const auto rule_below = [](int n) {
        const int first = ksm_rand() % n;
        int r = ksm_rand() % n;
        for (int redraw = 1; redraw < 10 && r == first; ++redraw) r = ksm_rand() % n;
        return r;
    };
    int repeats = 0, double_repeats = 0;  // of the runs below 100
    for (uint32_t seed : {3u, 5u, 4096u}) {
        for (int n : {2, 3, 5, 7, 10, 17, 35, 100, 101, 200, 1000}) {
            seed_random(seed);
            std::vector<int> want;
            for (int i = 0; i < 3000; ++i) want.push_back(rule_below(n));
            const uint64_t want_state = random_state_now();
            seed_random(seed);
            for (int i = 0; i < 3000; ++i) ASSERT_EQ(random_below(n), want[size_t(i)]) << n << " draw " << i;
            EXPECT_EQ(random_state_now(), want_state) << n;
        }
        for (const bool wide : run_ways.ways()) {
            wide_random_runs = wide;
            seed_random(seed);
            for (int run = 0; run < 4000; ++run) {
                const int times = 9 + run % 10;
                const uint64_t start = random_state_now();
                int want = 0;
                for (int i = 0; i < times; ++i) {
                    const int first = ksm_rand() % 100;
                    want = ksm_rand() % 100;
                    int redraws = 0;
                    for (int redraw = 1; redraw < 10 && want == first; ++redraw, ++redraws) want = ksm_rand() % 100;
                    repeats += redraws > 0;
                    double_repeats += redraws > 1;
                }
                const uint64_t want_state = random_state_now();
                restore_random_state(start);
                ASSERT_EQ(random_below_last_of(100, times), want)
                    << "run " << run << " seed " << seed << " wide " << wide;
                ASSERT_EQ(random_state_now(), want_state) << "run " << run << " seed " << seed << " wide " << wide;
            }
        }
    }
    EXPECT_GT(repeats, 100);
    EXPECT_GT(double_repeats, 0);
}

TEST(Files, ReadDataLine) {
    PlayFolder folder(false);
    std::string longline(300, 'x');
    folder.write("t.txt", "//x\n##x\na//b\r\n" + longline + "\nlast");
    FILE* f = std::fopen("t.txt", "rb");
    ASSERT_TRUE(f);
    char buf[100];
    ASSERT_TRUE(read_data_line(buf, sizeof buf, f));
    EXPECT_STREQ(buf, "a//b");
    ASSERT_TRUE(read_data_line(buf, sizeof buf, f));  // the over-long line is dropped whole
    EXPECT_STREQ(buf, "last");
    EXPECT_EQ(read_data_line(buf, sizeof buf, f), nullptr);
    std::fclose(f);

    // Over-long lines of many blocks, zero bytes and line breaks at block
    // edges among them, are skipped to their very end.
    for (size_t length : {size_t(65535), size_t(65536), size_t(65537), size_t(300000)}) {
        std::string huge(length, 'y');
        huge[1000] = '\0';
        huge[70000 % length] = '\0';
        folder.write("v.txt", "first\n" + huge + "\n[KEY:after]\n" + huge + "\nend\n");
        f = std::fopen("v.txt", "rb");
        ASSERT_TRUE(read_data_line(buf, sizeof buf, f));
        EXPECT_STREQ(buf, "first");
        ASSERT_TRUE(read_data_line(buf, sizeof buf, f)) << length;
        EXPECT_STREQ(buf, "[KEY:after]") << length;
        ASSERT_TRUE(read_data_line(buf, sizeof buf, f)) << length;
        EXPECT_STREQ(buf, "end") << length;
        EXPECT_EQ(read_data_line(buf, sizeof buf, f), nullptr);
        std::fclose(f);
    }

    // A line that exactly fills the buffer at the end of the file is kept.
    folder.write("u.txt", "abcd");
    f = std::fopen("u.txt", "rb");
    char small[5];
    ASSERT_TRUE(read_data_line(small, sizeof small, f));
    EXPECT_STREQ(small, "abcd");
    std::fclose(f);
}

TEST(Files, CopyFile) {
    PlayFolder folder(false);
    folder.write("short", std::string(10, 's'));
    folder.write("long", std::string(100, 'l'));
    EXPECT_EQ(copy_file("short", "long"), 0);
    EXPECT_EQ(folder.read("long"), std::string(10, 's'));
    EXPECT_EQ(copy_file("missing", "x"), -1);
    EXPECT_EQ(copy_file("short", "no/such/folder/x"), -1);
    folder.write("big", std::string(2500, 'b'));
    EXPECT_EQ(copy_file("BIG", "big2"), 0);  // the source is found whatever its case
    EXPECT_EQ(folder.read("big2").size(), 2500u);
}

TEST(Files, ListingDeleteAndExistence) {
    PlayFolder folder(false);
    folder.write("Z.png", "1");
    folder.write("a.PNG", "2");
    folder.write("b.png", "3");
    folder.write("c.jpg", "4");
    std::vector<std::string> names;
    for (auto& e : list_matching("*.png")) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a.PNG", "b.png", "Z.png"}));

    folder.write("x/LOG", "1");
    folder.write("x/a.txt", "1");
    make_folder("x/sub");
    EXPECT_EQ(file_exists("x/*.*"), 1);
    EXPECT_TRUE(directory_exists("x/s*"));
    EXPECT_FALSE(directory_exists("x/a*"));
    delete_files_matching("x/*.*");
    EXPECT_FALSE(folder.exists("x/LOG"));
    EXPECT_FALSE(folder.exists("x/a.txt"));
    EXPECT_TRUE(folder.exists("x/sub"));  // folders are not files
    EXPECT_EQ(file_exists("nothing*"), 0);
    delete_files_matching("nothing*");  // no effect, no failure
}

TEST(Strings, CaseConversion) {
    // Both character sets' a and o with diaeresis come out as Latin-1.
    EXPECT_STREQ(upper_case_copy("\xE4\x84\xF6\x94 abc"), "\xC4\xC4\xD6\xD6 ABC");
    EXPECT_STREQ(lower_case_copy("\xC4\x8E\xD6\x99 ABC"), "\xE4\xE4\xF6\xF6 abc");
    std::string huge(800, 'a');
    EXPECT_EQ(std::strlen(upper_case_copy(huge.c_str())), 499u);
    EXPECT_EQ(std::strlen(lower_case_copy(huge.c_str())), 500u);
}

TEST(Strings, Words) {
    EXPECT_STREQ(last_word("one two three"), "three");
    EXPECT_STREQ(last_word("single"), "single");
    EXPECT_STREQ(first_word("one two"), "one");
    EXPECT_STREQ(first_word(" leading blank"), " leading blank");
    struct {
        const char* text;
        const char* last_two;
    } two[] = {
        {"a long bone knife", "bone knife"},  // four words: the last two
        {"wooden cup", "wooden cup"},          // fewer than two blanks: all of it
        {"helm", "helm"},
        {" x y", " x y"},  // the first character is never taken for a blank
        {"a  b", " b"},
    };
    for (const auto& c : two) EXPECT_STREQ(last_two_words(c.text), c.last_two) << c.text;

    EXPECT_STREQ(escape_high_bytes("a\xE4z"), "a0xe4z");
    EXPECT_STREQ(key_char_text(32), "SPACE");
    EXPECT_STREQ(key_char_text(1072), "\x18");
    EXPECT_STREQ(key_char_text(1080), "\x19");
    EXPECT_STREQ(key_char_text('q'), "q");
}

TEST(Strings, Tokenizer) {
    std::string huge(2000, 'z');
    tokenizer_begin(huge.c_str(), " ,");
    EXPECT_EQ(std::strlen(tokenizer.text), 1023u);
    EXPECT_EQ(tokenizer.count, 0);
    EXPECT_EQ(tokenizer.last_token, nullptr);
}
