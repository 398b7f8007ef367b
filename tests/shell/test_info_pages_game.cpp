// The help and information pages through the real program: a new
// character opens the help menu and the key help, the encyclopedia and one
// of its links, the armour coverage and the message log, and after each
// the map view is back as it was.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/play_folder.h"
#include "support/screen_session.h"
#include "support/shot_text.h"

namespace {

// Intro pages, quick creation of "Ari", the world accepted, the free game
// course, the farewell, the first-timer page (ESC) and the story. In the
// game: ESC (the help menu), "?" (the key help), ESC; F1 (the start page),
// ENTER (its first link), ESC; "A", ESC; "L" (a line for the log), "v",
// ESC; then Q saves and quits.
constexpr const char* kKeys =
    "[SPACE]\n[SPACE]\n[DOWN]\n[ENTER]\n[Q]\n[A]\n[r]\n[i]\n[ENTER]\n[ESC]\n[SPACE]\n[ESC]\n[SPACE]\n"
    "[ESC]\n[?]\n[ESC]\n"
    "[F1]\n[ENTER]\n[ESC]\n"
    "[A]\n[ESC]\n"
    "[L]\n[v]\n[ESC]\n"
    "[Q]\n[y]\n[y]\n[SPACE]\n";

struct Frame {
    std::vector<uint32_t> map;  // the map view (15, 85) 450 x 460
    char kind = '?';            // K key help, E encyclopedia, C coverage, L log, '-' other
};

uint32_t rgb_at(SDL_Surface* s, int x, int y) {
    SDL_Color c = pixel_of(s, x, y);
    return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
}

bool near(uint32_t c, int r, int g, int b, int tolerance = 24) {
    return std::abs(int(c >> 16) - r) <= tolerance && std::abs(int((c >> 8) & 255) - g) <= tolerance &&
           std::abs(int(c & 255) - b) <= tolerance;
}

char kind_of(SDL_Surface* s) {
    const bool title_bar = rgb_at(s, 400, 10) == 0x3C5A98 || near(rgb_at(s, 400, 7), 60, 90, 152, 40);
    if (rgb_at(s, 400, 300) == 0xE2C599) return 'L';                                // parchment
    if (title_bar && near(rgb_at(s, 745, 480), 221, 209, 186, 60)) return 'E';     // a birch page
    // The coverage page's yellow heading over the body figure (the figure
    // itself takes the colours of what the character wears).
    if (title_bar && rgb_at(s, 560, 42) == 0xFCFC54 && rgb_at(s, 660, 41) == 0xFCFC54) return 'C';
    bool white = false;
    for (int x = 10; x < 40 && !white; ++x)
        for (int y = 12; y < 22; ++y) white |= rgb_at(s, x, y) == 0xFFFFFF;
    bool heading = false;  // the first section's bar
    for (int y = 90; y < 140 && !heading; ++y) heading = rgb_at(s, 400, y) == 0x385878;
    if (white && heading) return 'K';  // the key page's first screenful
    return '-';
}

std::vector<Frame> read_frames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".bmp") names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    std::vector<Frame> frames;
    for (const std::string& n : names) {
        SDL_Surface* s = SDL_LoadBMP(n.c_str());
        if (s == nullptr) continue;
        Frame f;
        for (int y = 85; y < 545; y += 3)
            for (int x = 15; x < 465; x += 3) f.map.push_back(rgb_at(s, x, y));
        f.kind = kind_of(s);
        SDL_FreeSurface(s);
        frames.push_back(std::move(f));
    }
    return frames;
}

TEST(InfoPagesInGame, EachPageOpensAndTheMapViewComesBack) {
    PlayFolder folder;
    folder.write("keys.txt", kKeys);
    std::filesystem::create_directories(folder.file("shots"));
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCREENSHOT='" + folder.file("shots") + "'"),
              0)
        << folder.read("game_stderr.txt");
    std::vector<Frame> frames = read_frames(folder.file("shots"));
    ASSERT_GT(frames.size(), 20u);

    // The map view as the game showed it before the first page.
    size_t first_page = 0;
    while (first_page < frames.size() && frames[first_page].kind != 'K') ++first_page;
    ASSERT_LT(first_page, frames.size()) << "the key help never showed";
    ASSERT_GT(first_page, 0u);
    const std::vector<uint32_t> map_view = frames[first_page - 1].map;

    // What each frame showed from there: "=" the map view as before.
    std::string shown;
    for (size_t i = first_page; i < frames.size(); ++i) shown += frames[i].map == map_view ? '=' : frames[i].kind;
    SCOPED_TRACE(shown);

    // Each page in its turn, and the map view right after it.
    const std::string expected = "KECL";
    size_t at = first_page;
    for (char page : expected) {
        while (at < frames.size() && frames[at].kind != page) ++at;
        ASSERT_LT(at, frames.size()) << "page " << page << " never showed";
        // The page's frames up to its last one, and right after that the
        // map view as it was.
        size_t end = at, distinct = 1;
        for (size_t i = at + 1; i < frames.size() && frames[i].map != map_view; ++i)
            if (frames[i].kind == page) {
                if (frames[i].map != frames[end].map) ++distinct;
                end = i;
            }
        ASSERT_LT(end + 1, frames.size()) << "the game ended on page " << page;
        EXPECT_EQ(frames[end + 1].map, map_view) << "the map view did not come back at once after page " << page;
        // The encyclopedia showed its start page and then the linked page.
        if (page == 'E') {
            EXPECT_GE(distinct, 2u);
        }
        at = end + 1;
    }
    // The log line and the character's save.
    EXPECT_NE(folder.read("ARI/msglog.txt").find("Character log is no longer in use."), std::string::npos);
}

// A character made with the "Living in the wild" course (A) at seed 5,
// who then plays `keys`, with a shot folder (and a scene, when one is
// given, set up at the first local map); the game's exit status.
int run_wild_course_character(PlayFolder& folder, const std::string& keys, const std::string& scene = "") {
    folder.write("keys.txt", std::string("[SPACE]\n[SPACE]\n[DOWN]\n[ENTER]\n[Q]\n[A]\n[r]\n[i]\n[ENTER]\n[A]\n"
                                         "[ENTER]\n[SPACE]\n[ESC]\n[SPACE]\n[ESC]\n[ESC]\n") +
                                 keys);
    std::filesystem::create_directories(folder.file("shots"));
    std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") + "' KSM_TEST_SCREENSHOT='" +
                      folder.file("shots") + "'";
    if (!scene.empty()) {
        folder.write("scene.txt", scene);
        env += " KSM_TEST_SCENE='" + folder.file("scene.txt") + "'";
    }
    return run_game(folder.path(), env);
}

// The game course's page, which the game opens by itself after a few
// commands of a new course, stands whole: the map view is not drawn over
// its task window and its advice, the advice keeps inside its window and
// reads as words ("offer, use"), and a key line written with bracketed
// keys ("[l] or [F3] Look ...") shows its keys on caps, as every other key
// line does, not its brackets. A character made with "Living in the wild"
// (A) passes a few turns on the wilderness map; the page opens; ESC.
TEST(InfoPagesInGame, TheCoursePageOpenedByTheGameIsNotUnderTheMap) {
    PlayFolder folder;
    ASSERT_EQ(run_wild_course_character(folder, "[ENTER]\n[.]\n[.]\n{shot course}\n[ESC]\n[Q]\n[y]\n[y]\n[SPACE]\n"), 0)
        << folder.read("game_stderr.txt");
    SDL_Surface* shot = SDL_LoadBMP(folder.file("shots/course.bmp").c_str());
    ASSERT_NE(shot, nullptr);
    const SDL_Color ink{238, 232, 170, 255};  // the page's advice and keys
    EXPECT_TRUE(shot_shows_text(shot, {15, 445, 455, 25}, "There are several ways to accomplish each task.", ink));
    // The advice wraps inside its window (x 10 to 470): its last words
    // stand whole, and none of its letters reaches past the window's edge.
    EXPECT_TRUE(shot_shows_text(shot, {15, 440, 455, 110}, "But as you advance - you will be rewarded...", ink));
    int past_the_edge = 0;
    for (int y = 440; y < 595; ++y)
        for (int x = 466; x < 535; ++x) past_the_edge += same_rgb(pixel_of(shot, x, y), ink.r, ink.g, ink.b);
    EXPECT_EQ(past_the_edge, 0);
    EXPECT_TRUE(shot_shows_text(shot, {15, 440, 455, 110}, "has got to offer, use your", ink));
    // The first task's second key line: its words, with "l" and "F3" on
    // key caps (the caps' light face) and no bracket drawn as text.
    const SDL_Rect second_key_line{15, 268, 455, 22};
    EXPECT_TRUE(shot_shows_text(shot, second_key_line, "Look what is at chosen location", ink));
    EXPECT_FALSE(shot_shows_text(shot, second_key_line, "[l]", ink));
    EXPECT_FALSE(shot_shows_text(shot, second_key_line, "[F3]", ink));
    // "F3" on its cap after "l" and "or" (the first line's cap stands
    // further left).
    int cap_face = 0;
    for (int y = second_key_line.y; y < second_key_line.y + second_key_line.h; ++y)
        for (int x = 60; x < 130; ++x) cap_face += same_rgb(pixel_of(shot, x, y), 200, 196, 180);
    EXPECT_GT(cap_face, 100) << "the keys of the line stand on caps";
    SDL_FreeSurface(shot);
}

// The course's second task asks the player to zoom in to the terrain map:
// a turn there completes it, and a turn on the wilderness map does not. A
// character of the "Living in the wild" course drinks from the lake beside
// it on the wilderness map (the first task), takes the next task (F5),
// rests on the wilderness map and then zooms in; the page the game opens
// after a few commands tells the second task done.
TEST(InfoPagesInGame, ZoomingInCompletesTheCoursesSecondTask) {
    PlayFolder folder;
    ASSERT_EQ(run_wild_course_character(folder,
                                        "[ENTER]\n[.]\n[.]\n[ESC]\n[q]\n[y]\n[.]\n[.]\n[.]\n{shot water}\n[ESC]\n"
                                        "[F5]\n{shot next}\n[ESC]\n[.]\n[.]\n[.]\n[.]\n{shot world}\n"
                                        "[ENTER]\n[.]\n[.]\n[.]\n[.]\n{shot local}\n[ESC]\n[Q]\n[y]\n[y]\n[SPACE]\n"),
              0)
        << folder.read("game_stderr.txt");
    const SDL_Color yellow{252, 252, 84, 255};  // "TASK COMPLETED!"
    const SDL_Color ink{238, 232, 170, 255};    // the task's texts
    const SDL_Rect heading{10, 28, 460, 20}, texts{15, 75, 455, 40};
    struct Shot {
        const char* name;
        bool completed;
        const char* text;
    } shots[] = {
        {"water", true, "You can stay alive without food for weeks, but"},
        {"next", false, "The wilderness map shows the land in broad"},
        {"world", false, nullptr},
        {"local", true, "Everything you do with your hands happens on the"},
    };
    for (const Shot& s : shots) {
        SDL_Surface* shot = SDL_LoadBMP(folder.file(std::string("shots/") + s.name + ".bmp").c_str());
        ASSERT_NE(shot, nullptr) << s.name;
        EXPECT_EQ(shot_shows_text(shot, heading, "TASK COMPLETED!", yellow), s.completed) << s.name;
        if (s.text) {
            EXPECT_TRUE(shot_shows_text(shot, texts, s.text, ink)) << s.name;
        }
        SDL_FreeSurface(shot);
    }
}

// The course's tasks count what the player did as the player meets them.
// A character of the "Living in the wild" course zooms in while the first
// task (water) is still current, and drinks from the water beside him on
// the terrain map; F5 takes the next task, "A CLOSER LOOK", with no zoom
// after it: being on the terrain map already does it. F5 takes "PICKING
// UP", and G unpacks a cup from the player's own cow (the message "You pick
// up a wooden cup." as from the ground): the task is done.
TEST(InfoPagesInGame, ACloserLookAndPickingUpCountWhatTheCoursesPlayerDid) {
    PlayFolder folder;
    ASSERT_EQ(run_wild_course_character(folder,
                                        "[ENTER]\n[.]\n[.]\n[ESC]\n"     // the first task's page
                                        "[ENTER]\n[q]\n[y]\n[.]\n[.]\n[.]\n"  // zoom in, drink
                                        "{shot water}\n[ESC]\n"
                                        "[F5]\n{shot look}\n[ESC]\n[F5]\n{shot look_done}\n[ESC]\n"
                                        "[F5]\n{shot picking}\n[ESC]\n"
                                        "[G]\n[DOWN]\n[a]\n[ENTER]\n"
                                        "[F5]\n{shot picked}\n[ESC]\n[Q]\n[y]\n[y]\n[SPACE]\n",
                                        "water 1 0\ncreature 609 0 1 own\ncarries Wooden_cup 1\nunnoticed\n"),
              0)
        << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    EXPECT_NE(folder.read("ARI/msglog.txt").find("You pick up a wooden cup."), std::string::npos);
    const SDL_Color yellow{252, 252, 84, 255};  // "TASK COMPLETED!"
    const SDL_Color blue{176, 196, 222, 255};   // "CURRENT TASK:"
    const SDL_Rect heading{10, 28, 460, 20}, title{15, 55, 455, 16};
    const SDL_Color title_ink{252, 252, 84, 255};
    struct Shot {
        const char* name;
        bool completed;
        const char* task;
    } shots[] = {
        {"water", true, "WATER"},
        {"look", false, "A CLOSER LOOK"},
        {"look_done", true, "A CLOSER LOOK"},
        {"picking", false, "PICKING UP"},
        {"picked", true, "PICKING UP"},
    };
    for (const Shot& s : shots) {
        SDL_Surface* shot = SDL_LoadBMP(folder.file(std::string("shots/") + s.name + ".bmp").c_str());
        ASSERT_NE(shot, nullptr) << s.name;
        EXPECT_EQ(shot_shows_text(shot, heading, "TASK COMPLETED!", yellow), s.completed) << s.name;
        EXPECT_EQ(shot_shows_text(shot, heading, "CURRENT TASK:", blue), !s.completed) << s.name;
        EXPECT_TRUE(shot_shows_text(shot, title, s.task, title_ink)) << s.name;
        SDL_FreeSurface(shot);
    }
}

}  // namespace
