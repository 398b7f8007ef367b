// Start-up: window geometry, window flags, the exit codes, and the whole
// program run in a play folder.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "shell/ending.h"
#include "shell/startup.h"
#include "ui/font.h"
#include "ui/graphics.h"
#include "ui/window.h"
#include "ui/keyed_words.h"
#include "support/play_folder.h"
#include "support/shot_text.h"
#include "base/platform.h"
#include "objects/flora.h"

namespace {

// A font file of the right size whose bytes are noise.
std::string random_font() {
    // The length is exactly FONT_FILE_SIZE, so a check of the size passes and only a look at the
    // bytes themselves can reject this font.
    std::string bytes(size_t(FONT_FILE_SIZE), '\0');
    uint32_t x = 12345;
    for (char& b : bytes) {
        // The fixed seed gives the same noise on each run, so a failure can be repeated. Unsigned
        // arithmetic wraps at 32 bits by definition, and the top byte is taken because the low
        // bits of such a generator repeat after short periods.
        x = x * 1103515245u + 12345u;
        b = char(x >> 24);
    }
    return bytes;
}

// The installation's font (in the current folder) with one glyph wiped.
std::string font_without(char letter) {
    // The file is opened by its bare name, so a PlayFolder must already be alive when this is
    // called. EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
    // value.
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(read_whole_file("KSM.FNT", bytes, size_t(FONT_FILE_SIZE)));
    std::string font(bytes.begin(), bytes.end());
    // Glyphs lie in order of character code, one byte for each pixel, so 'q' (113) starts at 113 *
    // GLYPH_W * GLYPH_H. As many zero bytes go in as come out, which keeps the file size right.
    // The cast to uint8_t stops a letter above 127 from giving a negative offset.
    font.replace(size_t(uint8_t(letter)) * GLYPH_W * GLYPH_H, size_t(GLYPH_W) * GLYPH_H, size_t(GLYPH_W) * GLYPH_H, '\0');
    return font;
}

// SDL defines this value as unsigned; the cast lets it stand in the signed fields of WindowRecord
// and be compared with them without a sign mismatch.
constexpr int32_t C = int32_t(SDL_WINDOWPOS_CENTERED);
const std::vector<SDL_Rect> one_display(int w, int h) { return {SDL_Rect{0, 0, w, h}}; }

TEST(WindowGeometry, SizeByDisplayHeightWithoutASavedFile) {
    // The heights sit on both sides of each limit: above 1000 gives 1200 x 900, from 801 to 1000
    // gives 1000 x 750, and 800 or less gives 800 x 600, even where the display is only 600 high.
    struct Case {
        int display_h, w, h;
    } cases[] = {{1080, 1200, 900}, {1001, 1200, 900}, {1000, 1000, 750}, {801, 1000, 750},
                 {800, 800, 600},   {768, 800, 600},   {600, 800, 600}};
    for (const Case& c : cases) {
        WindowRecord r = choose_window_geometry(nullptr, 1920, c.display_h, one_display(1920, c.display_h));
        EXPECT_EQ(r.w, c.w) << c.display_h;
        EXPECT_EQ(r.h, c.h) << c.display_h;
        EXPECT_EQ(r.x, C);
        EXPECT_EQ(r.y, C);
    }
}

TEST(WindowGeometry, SavedPositionNearTheEdgeIsReplaced) {
    // The limits on a 1920 x 1080 display are x = 1860 and y = 1020, and only a larger value is
    // replaced. The replacement is 800 x 600, not the 1200 x 900 this display gets without a saved
    // file. C is itself a number far above 1860, so a centred x has to be told apart from a real
    // position.
    struct Case {
        WindowRecord saved;
        WindowRecord expected;
    } cases[] = {
        {{1860, 100, 1000, 750}, {1860, 100, 1000, 750}},  // display width - 60 stays
        {{1861, 100, 1000, 750}, {C, C, 800, 600}},        // one more: centred 800 x 600
        {{100, 1020, 1000, 750}, {100, 1020, 1000, 750}},
        {{100, 1021, 1000, 750}, {C, C, 800, 600}},
        {{-300, -20, 1000, 750}, {-300, -20, 1000, 750}},  // left of and above the screen stay
        {{C, 5000, 1000, 750}, {C, 5000, 1000, 750}},      // a centred x keeps the rule off
    };
    for (const Case& c : cases) {
        WindowRecord r = choose_window_geometry(&c.saved, 1920, 1080, one_display(1920, 1080));
        EXPECT_EQ(r.x, c.expected.x) << c.saved.x << "," << c.saved.y;
        EXPECT_EQ(r.y, c.expected.y) << c.saved.x << "," << c.saved.y;
        EXPECT_EQ(r.w, c.expected.w);
        EXPECT_EQ(r.h, c.expected.h);
    }
}

TEST(WindowGeometry, AbsurdSavedGeometryFallsBackToTheCentredDefault) {
    // Sizes of zero, below zero or far too large, and positions that touch no display, are treated
    // as if nothing had been saved. The result is therefore the 1200 x 900 of a 1080 high display,
    // unlike the 800 x 600 of the edge rule above.
    const WindowRecord absurd[] = {
        {100, 100, 0, 0},          {100, 100, 1000, -5},   {100, 100, 100000, 750},
        {100, 100, 1000, 100000},  {-9000, 100, 1000, 750},  // off every display
        {100, -9000, 1000, 750},
    };
    for (const WindowRecord& saved : absurd) {
        WindowRecord r = choose_window_geometry(&saved, 1920, 1080, one_display(1920, 1080));
        EXPECT_EQ(r.x, C) << saved.x << "," << saved.y << " " << saved.w << "x" << saved.h;
        EXPECT_EQ(r.y, C);
        EXPECT_EQ(r.w, 1200);
        EXPECT_EQ(r.h, 900);
    }
    // A window on a second display is not off every display.
    std::vector<SDL_Rect> two = {{0, 0, 1920, 1080}, {-1280, 0, 1280, 1024}};
    // This window covers x from -1000 to -200. That misses the first display entirely but lies
    // within the second, which runs from -1280 to 0, so the saved x must survive.
    WindowRecord left{-1000, 100, 800, 600};
    WindowRecord r = choose_window_geometry(&left, 1280, 1024, two);
    EXPECT_EQ(r.x, -1000);
}

TEST(WindowFlags, ByFullscreenAndMuseum) {
    const uint32_t R = SDL_WINDOW_RESIZABLE, F = SDL_WINDOW_FULLSCREEN_DESKTOP, M = SDL_WINDOW_MAXIMIZED;
    WindowRecord centred{C, C, 800, 600};
    // At the top left corner and as wide as the display: such a geometry asks for a maximized
    // window even when the setting says NO.
    WindowRecord top_left_wide{0, 0, 1920, 1080};
    // The two settings act apart from each other: the first chooses F or M, and the second takes R
    // away, but only when it is exactly "YES". With "yes" the window stays resizable.
    struct Case {
        const char* fullscreen;
        const char* museum;
        const WindowRecord* geometry;
        uint32_t flags;
    } cases[] = {
        {"YES", "YES", &centred, F},
        {"YES", "NO", &centred, F | R},
        {"yes", "NO", &centred, R},  // lower case is not YES
        {"MAXIMIZED", "NO", &centred, M | R},
        {"MAXIMIZED", "YES", &centred, M},
        {"NO", "NO", &centred, R},
        {"NO", "yes", &centred, R},
        {"NO", "NO", &top_left_wide, M | R},
        {"NO", "YES", &top_left_wide, M},
    };
    for (const Case& c : cases)
        EXPECT_EQ(window_flags_for(c.fullscreen, c.museum, *c.geometry, 1920), c.flags)
            << c.fullscreen << "/" << c.museum;
}

TEST(ExitRoutine, FatalMessagesExitNonZeroOrderlyExitsZero) {
    EXPECT_EQ(exit_code_for_message(""), 0);
    EXPECT_EQ(exit_code_for_message(nullptr), 0);
    EXPECT_NE(exit_code_for_message("Couldn't open object data!"), 0);
    // In this style each death test starts the test program afresh instead of only forking it,
    // which matters once libraries have started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The call runs in a child process, so its exit doesn't end the tests. The last argument is a
    // pattern for the child's stderr; an empty one matches whatever is there.
    EXPECT_EXIT(exit_with_message(""), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(exit_with_message("Couldn't open object data!"), ::testing::ExitedWithCode(1),
                "Couldn't open object data!");
}

// ------------------------------------------------------------ black box

std::vector<std::string> lines_of(const std::string& text) {
    // A newline at the end adds no empty line, but empty lines in between are kept: "a\n\nb\n"
    // gives "a", "" and "b".
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        // A last line without a newline still counts. The position then becomes size + 1, which
        // ends the loop.
        if (nl == std::string::npos) nl = text.size();
        out.push_back(text.substr(pos, nl - pos));
        pos = nl + 1;
    }
    return out;
}

// The offscreen video driver loads graphics libraries that leak at exit on
// their own; the game's own leaks are checked by the dummy-driver runs.
const char* const offscreen =
    "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0";

TEST(BlackBox, StartsQuitsAndLeavesItsFiles) {
    PlayFolder folder;
    folder.write("debug_old.txt", "left over\n");
    folder.write("debug_.txt", "left over\n");
    // The copy from defaults/ is only proved below if the file is absent before the run.
    ASSERT_FALSE(folder.exists("ksm_ini.txt"));

    ASSERT_EQ(run_game(folder.path(), offscreen), 0) << folder.read("game_stderr.txt");

    EXPECT_EQ(folder.read("ksm_ini.txt"), folder.read("defaults/ksm_ini.def"));
    EXPECT_FALSE(folder.exists("debug_old.txt"));
    EXPECT_FALSE(folder.exists("debug_.txt"));
    EXPECT_EQ(folder.read("audio.txt"), "start\n");

    // Four little-endian 32-bit numbers: x at byte 0, y at 4, width at 8 and height at 12.
    std::string winpos = folder.read("winpos.dat");
    ASSERT_EQ(winpos.size(), 16u);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(winpos.data());
    int32_t x = get_le32s(p), y = get_le32s(p + 4);
    EXPECT_EQ(get_le32s(p + 8), 800);
    EXPECT_EQ(get_le32s(p + 12), 600);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    // With the checks for zero above, this keeps the whole window on a 1024 x 768 display: x at
    // most 224 and y at most 168.
    EXPECT_LE(x, 1024 - 800);
    EXPECT_LE(y, 768 - 600);

    std::vector<std::string> log = lines_of(folder.read("init_log.txt"));
    ASSERT_FALSE(log.empty());
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(log[0].rfind("main() version ", 0), 0u) << log[0];
    const std::vector<std::string> steps = {
        "copy ksm_ini.txt from defaults/", "SDL_Init", "GetVideoDisplays()", "Secure Window Position",
        "Read FullScreen config", "Create Window", "SetWindowIcon", "Get Topics", "GetConfig",
        "InitGr", "intro_scren ...", "ksm_textinit ...",
    };
    size_t at = 1;
    for (const std::string& step : steps) {
        while (at < log.size() && log[at] != step) ++at;
        EXPECT_LT(at, log.size()) << "missing or out of order: " << step;
    }

    // A second run (on the dummy driver, leak checks on): the configuration
    // is there already, nothing is copied, and the window comes back where
    // the first run left it.
    ASSERT_EQ(run_game(folder.path()), 0) << folder.read("game_stderr.txt");
    std::string second = folder.read("init_log.txt");
    // This also shows that the log is begun anew on each run; had it been appended to, the first
    // run's copy line would still be found.
    EXPECT_EQ(second.find("copy ksm_ini.txt"), std::string::npos);
    EXPECT_EQ(second.rfind("main() version ", 0), 0u);
    EXPECT_EQ(folder.read("winpos.dat"), winpos);
}

TEST(BlackBox, BadWindowFileAndMissingDefaultsDontStopTheStart) {
    PlayFolder folder;
    remove_file("defaults/ksm_ini.def");
    // The length is given because the text holds zero bytes; without it the string would end after
    // its first byte.
    folder.write("winpos.dat", std::string("\x10\x00\x00", 3));  // short
    ASSERT_EQ(run_game(folder.path(), offscreen), 0) << folder.read("game_stderr.txt");
    EXPECT_FALSE(folder.exists("ksm_ini.txt"));
    // The three bytes have been replaced by a full record.
    EXPECT_EQ(folder.read("winpos.dat").size(), 16u);
}

TEST(Essentials, EachMissingOrDamagedOneIsNamed) {
    PlayFolder folder;
    EXPECT_EQ(installation_essentials_problem(), "");
    // The expected text need only occur somewhere in the reported problem. The table is built
    // while the installation is still whole, which font_without() needs. In the last case the bad
    // line is number 4 because the blank line before it counts.
    struct Case {
        const char* file;
        bool folder;
        std::string damaged;  // "" removes it
        const char* expected;
    } cases[] = {
        {"KSM.FNT", false, "", "KSM.FNT (the font) is missing"},
        {"KSM.FNT", false, std::string(100, 'x'), "KSM.FNT (the font) is damaged"},
        // Of the right size, but nothing in it is a glyph; and a whole font
        // with one letter wiped.
        {"KSM.FNT", false, random_font(), "KSM.FNT (the font) is damaged: its pixels"},
        {"KSM.FNT", false, font_without('q'), "KSM.FNT (the font) is damaged: a letter or digit"},
        {"palette.nfo", false, "", "palette.nfo (the palette) is missing"},
        {"palette.nfo", false, std::string(3071, '\0'), "palette.nfo (the palette) is damaged"},
        {"truetile", true, "", "truetile (the tiles) is missing"},
        {"linedist.arr", false, "", "linedist.arr"},
        {"linedist.arr", false, "0.5\nnot a number\n", "linedist.arr is damaged: line 2"},
        {"ini_skills.txt", false, "", "ini_skills.txt (the skill table) is missing"},
        {"ini_skills.txt", false, ".DODGE. [def:2]\n[ATTRIBS:str dex]\n\ngarbage\n", "ini_skills.txt (the skill table) is damaged: line 4"},
    };
    for (const Case& c : cases) {
        const std::string saved = c.folder ? "" : folder.read(c.file);
        if (c.folder) {
            // The folder is moved aside rather than deleted, so that a rename can bring it back
            // with its contents.
            rename_file(c.file, "moved_away");
        } else if (c.damaged.empty()) {
            remove_file(c.file);
        } else {
            folder.write(c.file, c.damaged);
        }
        const std::string problem = installation_essentials_problem();
        EXPECT_NE(problem.find(c.expected), std::string::npos) << c.file << ": " << problem;
        if (c.folder)
            rename_file("moved_away", c.file);
        else
            folder.write(c.file, saved);
        // Each case must leave a whole installation behind, or its damage would be blamed on the
        // next one.
        EXPECT_EQ(installation_essentials_problem(), "") << c.file;
    }
}

// The flora files: one of the installation's gone, cut, garbled, or a
// plant whose values do not fit their fields, is named (the file, and the
// plant where one is to blame); every change put back passes again.
TEST(Essentials, EachBrokenFloraFileIsNamedWithThePlantToBlame) {
    PlayFolder folder;
    ASSERT_EQ(flora_files_problem(), "");
    const std::string wetland = folder.read("flora_wetland.txt");
    const size_t cloudberry = wetland.find("[NAME:cloudberry/cloudberries]");
    ASSERT_NE(cloudberry, std::string::npos);
    // Only the first occurrence is replaced, and it has to exist: replace() throws out_of_range
    // when find() comes back empty-handed. Each case starts from the untouched text, so changes
    // don't add up.
    auto changed = [&](const std::string& from, const std::string& to) {
        std::string text = wetland;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The longer NAME has 32 characters against a limit of 26, while the original has 23. The text
    // with \x01 is split in two because the "be" that follows would otherwise be read as more hex
    // digits.
    struct Case {
        const char* file;
        std::string text;  // "" removes the file
        const char* expected;
    } cases[] = {
        {"flora_forest.txt", "", "flora_forest.txt (plants of the installation) is missing"},
        {"flora_wetland.txt", wetland.substr(0, cloudberry + 20), "flora_wetland.txt (plants of the installation) is cut"},
        {"flora_wetland.txt", std::string(), ""},  // placeholder, replaced below
        {"flora_wetland.txt", changed("[NAME:cloudberry/cloudberries]", "[NAME:cloud\x01" "berry]"),
         "flora_wetland.txt (plants of the installation) is garbled: line"},
        {"flora_wetland.txt", changed("[NAME:cloudberry/cloudberries]", "[NAME:cloudberry/cloudberries"),
         "is garbled: line"},
        {"flora_wetland.txt", changed("[NAME:cloudberry/cloudberries]", "[NAME:northern cloudberry/cloudberries]"),
         "the NAME of the plant Cloudberry (\"northern cloudberry/cloudberries\") is longer than its 26 characters"},
        {"flora_wetland.txt", changed("[SPROUT:5]", "[SPROUT:13]"), "the SPROUT of the plant Cloudberry"},
        {"flora_wetland.txt", changed("[QUANTITY:6]", "[QUANTITY:six]"), "the QUANTITY of the plant Cloudberry"},
        {"flora_wetland.txt", changed(".Cloudberry.", ".Bilberry."), "the plant Bilberry is named twice"},
        {"flora_wetland.txt", changed("[NAME:cloudberry/cloudberries]", "[SIZE:M]"), "the plant Cloudberry has no NAME"},
    };
    // The cut at the end of a whole line: the plant is left without data.
    cases[2].text = wetland.substr(0, wetland.find('\n', wetland.find(".Cloudberry.")) + 1);
    // The cut falls just after a newline, so the last line is whole and the complaint is about the
    // plant, not about a cut file.
    cases[2].expected = "the plant Cloudberry has no data";
    for (const Case& c : cases) {
        const std::string saved = folder.read(c.file);
        if (c.text.empty())
            remove_file(c.file);
        else
            folder.write(c.file, c.text);
        const std::string problem = flora_files_problem();
        EXPECT_NE(problem.find(c.expected), std::string::npos) << c.expected << "\n" << problem;
        // Writing the saved text also brings back a file that was removed.
        folder.write(c.file, saved);
        EXPECT_EQ(flora_files_problem(), "") << c.file;
    }
}

TEST(BlackBox, ABrokenFloraFileEndsTheStartWithItsName) {
    PlayFolder folder;
    const std::string forest = folder.read("flora_forest.txt");
    // Losing the last ten bytes is enough for the file to be reported as cut.
    folder.write("flora_forest.txt", forest.substr(0, forest.size() - 10));
    EXPECT_EQ(run_game(folder.path()), 1);
    const std::string told = folder.read("game_stderr.txt");
    EXPECT_NE(told.find("Kesmorra can't start: flora_forest.txt (plants of the installation) is cut"),
              std::string::npos)
        << told;
}

TEST(BlackBox, AMissingOrUnreadableFontEndsTheStartWithItsName) {
    const struct {
        std::string font;  // "" removes it
        const char* told;
    } cases[] = {
        {"", "Kesmorra can't start: KSM.FNT (the font) is missing."},
        {random_font(), "Kesmorra can't start: KSM.FNT (the font) is damaged: its pixels are not ink or blank."},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so the log and stderr read below come from this run alone.
        PlayFolder folder;
        if (c.font.empty())
            remove_file("KSM.FNT");
        else
            folder.write("KSM.FNT", c.font);
        EXPECT_EQ(run_game(folder.path()), 1);
        EXPECT_NE(folder.read("game_stderr.txt").find(c.told), std::string::npos) << folder.read("game_stderr.txt");
        EXPECT_NE(folder.read("init_log.txt").find("KSM.FNT"), std::string::npos);
    }
}

TEST(BlackBox, WithoutASoundDeviceThePlayerIsToldAndTheGameGoesOnSilently) {
    PlayFolder folder;
    // The message waits for a key; the script's first key answers it and
    // the game goes on to its intro.
    folder.write("keys.txt", "{shot no_audio}\n[SPACE]\n{shot next_wait}\n");
    // Made before the run, since the game is given this path for its pictures.
    make_folder(folder.file("shots"));
    ASSERT_EQ(run_game(folder.path(), "SDL_AUDIODRIVER=no_such_driver KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCREENSHOT='" + folder.file("shots") + "'"),
              0)
        << folder.read("game_stderr.txt");
    const std::string log = folder.read("init_log.txt");
    const size_t told = log.find("Could not open audio! -- Press a key to continue --");
    ASSERT_NE(told, std::string::npos) << log;
    // The player is told before the intro step is reached, not after it.
    EXPECT_LT(told, log.find("intro_scren ...")) << log;
    EXPECT_EQ(log.find("Loading intro"), std::string::npos) << log;
    SDL_Surface* shot = SDL_LoadBMP(folder.file("shots/no_audio.bmp").c_str());
    ASSERT_NE(shot, nullptr);
    // The message is looked for in the strip from y = 20 to 50 across the 800 pixel width, in
    // light grey.
    EXPECT_TRUE(shot_shows_text(shot, {0, 20, 800, 30}, "Could not open audio! -- Press a key to continue --",
                                {171, 171, 171, 255}));
    SDL_FreeSurface(shot);
    // This picture is asked for after the key press, so its being there shows that the game went
    // on to wait for another key.
    EXPECT_TRUE(folder.exists("shots/next_wait.bmp"));
}

// True once the file is there, false when it did not come in time.
bool appears(const std::string& path, int timeout_ms) {
    // Looks every 20 ms, so 120000 ms allows 6000 looks; a timeout of 0 never looks at all. Only
    // the sleeps are counted, so the real wait can be somewhat longer. A file that exists may
    // still be being written, which is enough for a caller that uses it as a signal.
    for (int waited = 0; waited < timeout_ms; waited += 20) {
        if (path_exists(path)) return true;
        usleep(20 * 1000);
    }
    return false;
}

TEST(BlackBox, TerminationEndsAnyScreenTheOrderlyWay) {
    // The script leads to a screen and leaves the game waiting there for
    // the real keyboard; SIGTERM ends the run with the orderly exit (code 0)
    // on a page of the start menu and in character creation (the gallery
    // ends a game the same way).
    struct Case {
        const char* screen;
        const char* keys;
    } cases[] = {
        {"about page", "[SPACE]\n[SPACE]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[ENTER]\n"},
        {"character name", "[SPACE]\n[SPACE]\n[DOWN]\n[ENTER]\n[C]\n"},
    };
    for (const Case& c : cases) {
        PlayFolder folder;
        // The picture tells the test that the screen has been reached; {wait} then keeps the game
        // there instead of letting the script run out.
        folder.write("keys.txt", std::string(c.keys) + "{shot waiting}\n{wait}\n");
        make_folder(folder.file("shots"));
        const int pid = start_game(folder.path(), "KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                                      "' KSM_TEST_SCREENSHOT='" + folder.file("shots") + "'");
        // A failed start must stop the test here: kill() with 0 or a negative number signals whole
        // groups of processes, the test's own among them.
        ASSERT_GT(pid, 0);
        // Sending the signal before the picture exists could hit the game during its start instead
        // of on the screen being tested.
        ASSERT_TRUE(appears(folder.file("shots/waiting.bmp"), 120000)) << c.screen;
        kill(pid, SIGTERM);
        // Code 0 means the game handled the signal itself, since the default action of SIGTERM
        // would end it without an exit code.
        EXPECT_EQ(wait_game(pid, 30000), 0) << c.screen << ": " << folder.read("game_stderr.txt");
    }
}

TEST(BlackBox, NoVideoEndsWithAClearMessageAndNonZeroCode) {
    PlayFolder folder;
    int code = run_game(folder.path(), "SDL_VIDEODRIVER=no_such_driver");
    // Unlike the font and flora cases, which expect exactly 1, any code other than 0 will do here.
    EXPECT_NE(code, 0);
    EXPECT_NE(folder.read("game_stderr.txt").find("Could not"), std::string::npos)
        << folder.read("game_stderr.txt");
}

}  // namespace
