// The message line and the message log.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "maps/map_layers.h"
#include "play_folder.h"
#include "game/player.h"
#include "ui/canvas.h"
#include "ui/graphics.h"
#include "ui/input.h"
#include "ui/message_line.h"
#include "ui/sound.h"
#include "base/config.h"
#include "base/tag_text.h"

namespace {

// A newline at the end adds no empty last entry and an empty text gives no lines at all, so the
// size of the result is the number of logged messages.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A character "Tester" on world cell (1200, 800) on day 5 of month 3 in
// winter 16 at hour 14, with its folder in a play folder.
struct MessageLogTest : ::testing::Test {
    PlayFolder folder{false};
    void SetUp() override {
        // Clearing the whole record first leaves no field from an earlier test. The date set below
        // is what the log tag shows: day 5, month 3, winter 16 as g and hour 14 as e give "53ge".
        std::memset(&plr, 0, sizeof plr);
        std::strcpy(plr.name, "Tester");
        std::strcpy(plr.map_name, "BIGMAP");
        plr.day = 5;
        plr.month = 3;
        plr.winters = 16;
        plr.hour = 14;
        player_x = 1200;
        player_y = 800;
        folder.write("Tester/keep.txt", "");
        messages_suppressed = false;
        allow_repeated_message = false;
        message_keep_case = false;
        skip_message_pauses = true;  // no pause waits in these tests
        message_pause_count = 0;
        // The memory of the last message outlives a test. Without this reset, a test that opens
        // with the text the one before ended on would have its first message dropped as a repeat.
        reset_last_message();
    }
    void TearDown() override { skip_message_pauses = false; }
    // Reads the whole log anew at each call. Lines pile up during a test, so the newest message is
    // the last element.
    std::vector<std::string> log() const { return lines_of(folder.read("Tester/msglog.txt")); }
};

TEST_F(MessageLogTest, LogLineHasTheExactFormat) {
    show_message("!You can't do that.");
    auto lines = log();
    ASSERT_EQ(lines.size(), 1u);
    // In order: the class colour in hex, the date tag, the class mark, the cell as two four-digit
    // hex numbers (1200 is 04B0, 800 is 0320), then the text without its mark.
    EXPECT_EQ(lines[0], "(A80000):53ge:[!]{04B00320}      | You can't do that.");
}

TEST_F(MessageLogTest, ClassMarksColoursAndCapitals) {
    struct Case {
        const char* message;
        const char* line;
    };
    // The less obvious rules: "<" stays in the text while the other marks go, and a text without a
    // mark shows its first letter in the brackets. The first letter is raised even behind a number
    // ("5 Arrows"), but not behind "1.5". A pair of spaces shrinks to one, so two become one and
    // three become two, and "@" disappears.
    const Case cases[] = {
        {"<Look", "(B0C4DE):53ge:[<]{04B00320}      | <Look"},
        {"hello", "(000000):53ge:[H]{04B00320}      | Hello"},
        {"&You are bleeding!", "(CC3333):53ge:[&]{04B00320}      | You are bleeding!"},
        {"&You are bleeding.", "(663333):53ge:[&]{04B00320}      | You are bleeding."},
        {"!you see a hare. it flees", "(A80000):53ge:[!]{04B00320}      | You see a hare. It flees"},
        {"=5 arrows", "(008000):53ge:[=]{04B00320}      | 5 Arrows"},
        {"_1.5 pounds", "(575757):53ge:[_]{04B00320}      | 1.5 pounds"},
        {"#a  b   c@d", "(143270):53ge:[#]{04B00320}      | A b  cd"},
    };
    for (const Case& c : cases) {
        show_message(c.message);
        auto lines = log();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.line) << c.message;
    }
}

TEST_F(MessageLogTest, RepeatsAreDroppedUnlessAllowed) {
    show_message("+You find a coin.");
    show_message("+You find a coin.");
    EXPECT_EQ(log().size(), 1u);
    allow_repeated_message = true;
    show_message("+You find a coin.");
    allow_repeated_message = false;
    EXPECT_EQ(log().size(), 2u);
    // After the yes/no prompts' reset the same text shows again.
    reset_last_message();
    show_message("+You find a coin.");
    EXPECT_EQ(log().size(), 3u);
}

TEST_F(MessageLogTest, KeepCaseLastsOneMessage) {
    // Set only once here: the capital in the second line shows that show_message() itself clears
    // the flag after one message.
    message_keep_case = true;
    show_message("!you");
    show_message("!you");  // capitalised now, so not a repeat
    auto lines = log();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), "you");
    EXPECT_EQ(lines[1].substr(lines[1].size() - 3), "You");
}

TEST_F(MessageLogTest, QuietFlagShowsAndLogsNothing) {
    messages_suppressed = true;
    show_message("!Nobody sees this.");
    messages_suppressed = false;
    EXPECT_FALSE(folder.exists("Tester/msglog.txt"));
}

TEST_F(MessageLogTest, NoCharacterNameWritesNoLog) {
    plr.name[0] = 0;
    show_message("!Nameless.");
    // With an empty name, the folder part of the log's path is empty too, so both spellings of a
    // log outside a character's folder are checked.
    EXPECT_FALSE(folder.exists("msglog.txt"));
    EXPECT_FALSE(folder.exists("/msglog.txt"));
}

TEST_F(MessageLogTest, PartsAreJoinedWithinTheBuffer) {
    // The mark and the two parts make 1,801 characters. The limit counts the mark, which is why
    // one character less than MESSAGE_MAX_CHARS is expected in the log.
    std::string big(900, 'a');
    show_message_parts("!", big.c_str(), big.c_str());
    auto lines = log();
    ASSERT_EQ(lines.size(), 1u);
    size_t bar = lines[0].find("| ");
    // Must stop the test here: npos + 2 wraps round to 1, and substr() would then quietly return
    // nearly the whole line.
    ASSERT_NE(bar, std::string::npos);
    std::string text = lines[0].substr(bar + 2);
    EXPECT_EQ(text.size(), size_t(MESSAGE_MAX_CHARS - 1));  // the mark is not logged
    EXPECT_EQ(text[0], 'A');
}

TEST_F(MessageLogTest, DateTagClampsLongGames) {
    plr.winters = 200;
    show_message("!Old.");
    auto lines = log();
    ASSERT_EQ(lines.size(), 1u);
    // The first 14 characters end just behind the tag. Winter 200 has no single character of its
    // own and comes out as Z, so the tag keeps its width.
    EXPECT_EQ(lines[0].substr(0, 14), "(A80000):53Ze:");
}

TEST_F(MessageLogTest, SoundMarkIsRemovedAndPlayed) {
    // The part in braces is taken off before the class is read, so the "+" behind it still decides
    // the colour and the bracketed mark.
    show_message("{kling}+You find a coin.");
    auto lines = log();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "(AB5700):53ge:[+]{04B00320}      | You find a coin.");
}

TEST_F(MessageLogTest, CodedMessagesComeFromTheNotes) {
    // "*A" opens a section and the number at the end of a line is its key there, so *A1 and *B1
    // name different lines. Only the number is cut off: "noise.1" is shown as "noise."
    folder.write("NOTES.STD", "*A\n!you hear a noise.1\n=a result.2\n*B\n#other section.1\n");
    load_coded_messages();
    show_message("*A1");
    show_message("*B1");
    show_message("*");  // too short to name a line: nothing is read past it
    auto lines = log();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "(A80000):53ge:[!]{04B00320}      | You hear a noise.");
    EXPECT_EQ(lines[1], "(143270):53ge:[#]{04B00320}      | Other section.");
}

TEST(MessageLine, HexValueReadsColoursBack) {
    EXPECT_EQ(hex_value("A80000"), 0xA80000);
    EXPECT_EQ(hex_value("cc3333"), 0xCC3333);
    // Each character shifts the value by one hex place, and one that is no digit adds 0: "(" gives
    // 0, "A" gives A, "8" gives A8 and ")" gives A80.
    EXPECT_EQ(hex_value("(A8)"), 0xA8 * 16);  // other characters still count as places
    EXPECT_EQ(hex_value(""), 0);
}

TEST(MessageLine, ClassColours) {
    struct Case {
        const char* text;
        uint32_t rgb;
    };
    const Case cases[] = {
        {"!x", 0xA80000}, {"#x", 0x143270}, {"&x", 0x663333}, {"&x!", 0xCC3333}, {"+x", 0xAB5700},
        {":x", 0x3C5A98}, {"<x", 0xB0C4DE}, {"=x", 0x008000}, {">x", 0xFFFFFF}, {"?x", 0x147870},
        {"_x", 0x575757}, {"x", 0x000000},
    };
    for (const Case& c : cases) EXPECT_EQ(message_class_colour(c.text), c.rgb) << c.text;
}

}  // namespace

namespace {

// The pause: 15 lines scroll by freely, the 16th waits for a key.
struct MessagePauseTest : MessageLogTest {
    void SetUp() override {
        MessageLogTest::SetUp();
        // Has to follow the base SetUp(), which turns the pauses off.
        skip_message_pauses = false;
        set_message_box_layout(true);
    }
    void TearDown() override {
        // The variable goes first and the reset second, the same order as in script(), so that the
        // reset already meets the new state and no later test goes on with this script.
        unsetenv("KSM_TEST_KEYS");
        reset_test_keys();
        MessageLogTest::TearDown();
    }
    void script(const char* keys) {
        folder.write("keys.txt", keys);
        setenv("KSM_TEST_KEYS", folder.file("keys.txt").c_str(), 1);
        reset_test_keys();
    }
    void burst(int count, const char* tag) {
        for (int i = 0; i < count; ++i) {
            // The running number makes neighbouring messages differ. Equal ones would be dropped
            // as repeats and would not add up to the expected log size.
            std::string text = std::string("!") + tag + " message " + std::to_string(i);
            show_message(text.c_str());
        }
    }
};

TEST_F(MessagePauseTest, SixteenthLineWaitsForSpace) {
    // Two keys for 32 lines: 15 run freely, the 16th takes the first key, 15 more run freely and
    // the 32nd takes the second.
    script("[SPACE]\n[SPACE]\n");
    burst(15, "first");
    EXPECT_TRUE(test_keys_active());  // nothing read yet
    burst(1, "sixteenth");
    // SPACE ends just this one pause; ESC would have set the flag and let everything after it
    // through.
    EXPECT_FALSE(skip_message_pauses);
    burst(15, "second");  // the next 15 lines scroll freely again
    EXPECT_TRUE(test_keys_active());
    burst(1, "thirty-second");
    EXPECT_TRUE(test_keys_used_up());
    EXPECT_EQ(log().size(), 32u);
}

TEST_F(MessagePauseTest, EscapeLetsTheRestOfTheTurnThrough) {
    script("[ESC]\n");
    burst(16, "turn");
    EXPECT_TRUE(test_keys_used_up());
    EXPECT_TRUE(skip_message_pauses);
    burst(40, "more");  // no further key is read
    EXPECT_EQ(message_pause_count, 0);
    EXPECT_EQ(log().size(), 56u);
}

TEST_F(MessagePauseTest, ForcedPauseWaitsAtTheNextLine) {
    script("[SPACE]\n");
    // No message is shown in this test, so it is pause_prompt() itself that takes the key and
    // leaves the count at zero.
    pause_prompt();
    EXPECT_TRUE(test_keys_used_up());
    EXPECT_EQ(message_pause_count, 0);
}

TEST_F(MessagePauseTest, APauseNoKeyCanEndPassesAtOnce) {
    // No key script, no controller and no window shown: a run such as a
    // benchmark's, where a wait would never end.
    ASSERT_EQ(game_window, nullptr);
    ASSERT_EQ(controller_enabled, 0);
    // The variable may also be set in the environment the tests were started from, and a key
    // script would give the pause something to read.
    unsetenv("KSM_TEST_KEYS");
    reset_test_keys();
    pause_prompt();
    burst(40, "headless");
    EXPECT_EQ(log().size(), 40u);
    EXPECT_EQ(message_pause_count, 0);
    // Still false, so the 40 lines did not pass in the way ESC lets them through; each pause that
    // came due ended by itself.
    EXPECT_FALSE(skip_message_pauses);
}

TEST_F(MessagePauseTest, QuietFlagNeverWaits) {
    script("[SPACE]\n");
    messages_suppressed = true;
    // Far beyond the 15 free lines, so that only the quiet flag can hold back the wait. The unread
    // script below proves that neither call took a key.
    message_pause_count = 100;
    pausescr(0);
    pause_prompt();
    messages_suppressed = false;
    EXPECT_TRUE(test_keys_active());
    message_pause_count = 0;
}

// Pixels through the screenshot seam: the frame presented after a message
// holds the text in the colour of its class.
struct MessagePixelTest : ::testing::Test {
    PlayFolder folder{true};
    std::string shots;
    void SetUp() override {
        shots = folder.file("shots");
        folder.write("shots/keep.txt", "");
        setenv("KSM_TEST_SCREENSHOT", shots.c_str(), 1);
        // The window needs the video subsystem and InitGr() comes after the window. A failed
        // ASSERT skips the test body, but TearDown() still runs, hence its check for a null
        // window.
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        game_window = SDL_CreateWindow("Kesmorra", 0, 0, CANVAS_W, CANVAS_H, SDL_WINDOW_HIDDEN);
        ASSERT_NE(game_window, nullptr) << SDL_GetError();
        InitGr();
        ASSERT_NE(canvas, nullptr);
        std::memset(&plr, 0, sizeof plr);
        messages_suppressed = false;
        skip_message_pauses = true;
        reset_last_message();
        set_message_box_layout(true);
    }
    void TearDown() override {
        skip_message_pauses = false;
        // Graphics go before the window they draw to, and the video subsystem last. The pointer is
        // then cleared because other tests take a null game_window to mean that no window is
        // there.
        shutdown_graphics();
        if (game_window) SDL_DestroyWindow(game_window);
        game_window = nullptr;
        unsetenv("KSM_TEST_SCREENSHOT");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Pixels of the last frame in the message window's bottom line (or its
    // whole text area) that have the colour.
    int pixels_of(int r, int g, int b, bool whole_window = false) {
        char name[64];
        // The newest frame carries the current count, padded to six digits: count 7 is read from
        // frame_000007.bmp.
        std::snprintf(name, sizeof name, "/frame_%06d.bmp", test_screenshot_count());
        SDL_Surface* frame = SDL_LoadBMP((shots + name).c_str());
        EXPECT_NE(frame, nullptr) << name;
        if (!frame) return 0;
        // A bitmap may load with another pixel size. After this conversion each pixel is one
        // 32-bit value, which the index below relies on.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(frame);
        int count = 0;
        // The bottom line is the strip 10 pixels high that ends 5 above the lower edge of the box.
        int y0 = whole_window ? message_box.y + 5 : message_box.y + message_box.h - 15;
        int y1 = message_box.y + message_box.h - 5;
        for (int y = y0; y < y1; ++y) {
            for (int x = message_box.x; x < message_box.x + message_box.w; ++x) {
                // The pitch is in bytes, so it is divided by 4 to count in pixels: with a pitch of
                // 3200, row 2 starts at index 1600.
                Uint32 p = static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x];
                Uint8 pr, pg, pb;
                SDL_GetRGB(p, argb->format, &pr, &pg, &pb);
                // Only exact matches count. Shades blended at the edges of letters are left out,
                // so the tests ask for a minimum and not for an exact number.
                if (pr == r && pg == g && pb == b) ++count;
            }
        }
        SDL_FreeSurface(argb);
        return count;
    }
};

TEST_F(MessagePixelTest, TextIsDrawnInItsClassColour) {
    struct Case {
        const char* message;
        int r, g, b;
    };
    const Case cases[] = {
        {"!You can't.", 168, 0, 0},
        {"&You are bleeding!", 204, 51, 51},
        {"&You are bleeding.", 102, 51, 51},
        {"+You find a coin.", 171, 87, 0},
    };
    for (const Case& c : cases) {
        int before = test_screenshot_count();
        show_message(c.message);
        // Without a new frame, pixels_of() would measure the picture of the message before.
        ASSERT_GT(test_screenshot_count(), before) << c.message;
        EXPECT_GT(pixels_of(c.r, c.g, c.b), 20) << c.message;
    }
    // The bleeding warning is not drawn in the plain condition colour.
    show_message("&You are cold!");
    // Looks at the bottom line only, because the "&You are bleeding." from the loop above was
    // drawn in this very colour and may still stand higher up.
    EXPECT_EQ(pixels_of(102, 51, 51), 0);
}

TEST_F(MessagePixelTest, OldTextFadesAtTheNextTurn) {
    show_message("!First turn.");
    EXPECT_GT(pixels_of(168, 0, 0), 20);
    show_message("=Same turn.");  // scrolls the first line up, colour kept
    EXPECT_GT(pixels_of(168, 0, 0, true), 20);
    fade_old_messages = true;
    show_message("=Next turn.");
    EXPECT_FALSE(fade_old_messages);
    EXPECT_EQ(pixels_of(168, 0, 0, true), 0);
    // Equal counts for the whole window and its bottom line mean that the green of "Same turn."
    // has faded as well, not just the red.
    EXPECT_EQ(pixels_of(0, 128, 0, true), pixels_of(0, 128, 0));  // only the new line is green
    EXPECT_GT(pixels_of(0, 128, 0), 20);
}

}  // namespace

// The message sounds look for the phrases of a pattern in a message.
TEST(WildcardMatch, APhraseIsWhatStandsBeforeAStar) {
    // A phrase may stand anywhere in the text, and one hit is enough: "FOX*BEAR*" finds BEAR. In
    // "FOX*BEAR" only FOX has a star behind it, so the text BEAR gives 0, as does a pattern
    // without a star.
    const struct {
        const char* pattern;
        const char* text;
        int match;
    } patterns[] = {{"SKULL*", "BEAR SKULL", 1}, {"SKULL*", "SKULLS OF OLD", 1}, {"SKULL", "SKULL", 0},
                    {"", "ANY", 0},             {"FOX*", "BEAR SKULL", 0},     {"FOX*BEAR*", "BEAR", 1},
                    {"FOX*BEAR", "BEAR", 0}};
    for (const auto& p : patterns) EXPECT_EQ(wildcard_match(p.pattern, p.text), p.match) << p.pattern;
}
