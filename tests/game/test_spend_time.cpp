// Long tasks, run with a fake real-time clock and scripted keys: steps,
// pacing, refusals, interruptions and the result codes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "maps/weather.h"
#include "game/clock.h"
#include "shell/game_loop.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "maps/map_layers.h"
#include "support/key_script.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "support/screen_session.h"
#include "ui/canvas.h"
#include "ui/input.h"
#include "ui/message_line.h"
#include "ui/prompts.h"
#include "base/platform.h"

namespace {

struct TaskWorld {
    uint32_t now = 1000;
    uint32_t slept = 0;
    int updates = 0;
    int body_checks = 0;
    int fighters = 0;
    int helpers = 0;
    // Keys by step: the key read after the n-th map-object update.
    std::deque<std::pair<int, int>> keys;
    std::deque<int> answers;  // yes/no answers, in order
    std::string last_question;
    int questions = 0;
    // Something happens after the n-th update.
    int event_at = -1;
    void (*event)() = nullptr;
};
TaskWorld world;

class SpendTimeTest : public ::testing::Test {
protected:
    KeptGlobals kept_{clock_services, spend_time_seams};
    void SetUp() override {
        saved_ = Plr;
        saved_weather_ = std::make_unique<WeatherModel>(weather);
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.map_name, "BIGMAP");
        copy_text(Plr.name, "Tester");  // the message log goes to "Tester/msglog.txt"
        make_folder("Tester");
        Plr.day = 1;
        Plr.month = 1;
        Plr.hour = 8;
        Plr.travel_mode = 1;
        Plr.fatigue = 50.0f;
        Plr.total_minutes = 1000;
        reset_clock_state();
        last_hour = 8;
        quit_state = 0;
        turn_time_state = 0;
        task_interrupt_request = 0;
        task_key_request = 0;
        message_pause_count = 0;
        last_message[0] = 0;
        world = TaskWorld{};
        clock_services = ClockServices{};
        SpendTimeSeams s{};
        s.now_ms = [] { return world.now; };
        s.sleep_ms = [](uint32_t ms) {
            world.now += ms;
            world.slept += ms;
        };
        s.poll_key = [] {
            if (!world.keys.empty() && world.keys.front().first == world.updates) {
                int k = world.keys.front().second;
                world.keys.pop_front();
                return k;
            }
            return 0;
        };
        s.ask_yes_no = [](const char* q) {
            world.last_question = q;
            ++world.questions;
            int a = world.answers.empty() ? 0 : world.answers.front();
            if (!world.answers.empty()) world.answers.pop_front();
            return a;
        };
        s.ask_yes_no_default_yes = s.ask_yes_no;
        s.update_map_objects = [] {
            ++world.updates;
            if (world.updates == world.event_at && world.event) world.event();
        };
        s.body_check = [](int) { ++world.body_checks; };
        s.adjacent_fighters = [] { return world.fighters; };
        s.count_helping_companions = [] { return world.helpers; };
        spend_time_seams = s;
    }
    void TearDown() override {
        Plr = saved_;
        weather = *saved_weather_;
        reset_clock_state();
        turn_time_state = 0;
        quit_state = 0;
    }
    // Everything shown on the message line since the start of the test.
    std::string messages() const { return folder_.exists("Tester/msglog.txt") ? folder_.read("Tester/msglog.txt") : ""; }
    PlayFolder folder_{false};

private:
    PlayerRecord saved_;
    std::unique_ptr<WeatherModel> saved_weather_;
};

TEST_F(SpendTimeTest, OneMinuteTaskIsOneStep) {
    EXPECT_EQ(spend_time_on_task(0, 1, "gathering", 0, 0), 1);
    EXPECT_EQ(Plr.total_minutes, 1001);
    EXPECT_EQ(Plr.minute, 1);
    EXPECT_EQ(world.updates, 1);
    EXPECT_EQ(world.slept, 0u);
    EXPECT_EQ(turn_time_state, TURN_ONE_TURN);
}

TEST_F(SpendTimeTest, RefusalsCostNoTime) {
    struct Case {
        const char* what;
        int minutes, flags, travel_mode, fighters;
        const char* message;
    } cases[] = {
        {"too long", 721, 0, 1, 0,
         "!It takes far too long to accomplish this task like that! It's practically impossible."},
        {"too long in ticks", 721, TASK_FINE_TICKS, 1, 0,
         "!It takes far too long to accomplish this task like that! It's practically impossible."},
        {"swimming", 10, 0, 2, 0, "!That's something you can not do while swimming!"},
        {"combat", 10, 0, 1, 1, "!Get rid of the combat situation first!"},
    };
    for (const Case& c : cases) {
        Plr.travel_mode = uint8_t(c.travel_mode);
        world.fighters = c.fighters;
        turn_time_state = 0;
        last_message[0] = 0;
        const int32_t before = Plr.total_minutes;
        const int32_t ticks = Plr.tick_count;
        EXPECT_EQ(spend_time_on_task(0, c.minutes, "resting", 0, c.flags), 0) << c.what;
        EXPECT_STREQ(last_message, c.message) << c.what;
        EXPECT_EQ(Plr.total_minutes, before) << c.what;
        EXPECT_EQ(Plr.tick_count, ticks) << c.what;
        EXPECT_EQ(world.updates, 0) << c.what;
        EXPECT_EQ(turn_time_state, 0) << c.what;
    }
}

TEST_F(SpendTimeTest, TwelveHoursRunAndEndWithTenSeconds) {
    EXPECT_EQ(spend_time_on_task(0, 720, "waiting", 0, 0), 1);
    EXPECT_EQ(world.updates, 720);
    EXPECT_EQ(world.body_checks, 720);
    EXPECT_EQ(Plr.total_minutes, 1000 + 720);
    EXPECT_EQ(clock_seconds, 10);  // the completed task adds 10 seconds
    EXPECT_EQ(Plr.tick_count, 1);
    EXPECT_EQ(turn_time_state, TURN_LONG_TASK);
    normalize_game_clock();
    EXPECT_EQ(Plr.hour, 20);
    EXPECT_EQ(Plr.minute, 0);
    // Paced in real time: one step each 1000 / 720 ms, at least 1 ms.
    EXPECT_GE(world.slept, 719u);
}

TEST_F(SpendTimeTest, LongFlagAllowsMoreThanTwelveHours) {
    EXPECT_EQ(spend_time_on_task(0, 800, "felling", 0, TASK_LONG_RESUMABLE), 1);
    EXPECT_EQ(world.updates, 800);
    EXPECT_EQ(task_resumable, 1);
}

TEST_F(SpendTimeTest, StepsAndPauses) {
    struct Case {
        int seconds, minutes, flags, steps, pause;
    } cases[] = {
        {30, 2, TASK_FINE_TICKS, 15, 83},   // 3 + 12 ticks; 1000 / 2 / 6
        {0, 10, 0, 10, 100},
        {0, 3, 0, 3, 200},                  // at most 200 ms
        {240, 0, TASK_FINE_TICKS, 24, 166}, // no minutes: 1000 / 6
        {50, 30, 0, 30, 33},                // seconds count only in ticks
    };
    for (const Case& c : cases) {
        EXPECT_EQ(task_step_count(c.seconds, c.minutes, c.flags), c.steps);
        EXPECT_EQ(task_step_pause_ms(c.minutes, c.flags), c.pause);
    }
}

TEST_F(SpendTimeTest, FineTicksAdvanceTenSecondsEach) {
    EXPECT_EQ(spend_time_on_task(30, 2, "cooking", 0, TASK_FINE_TICKS), 1);
    EXPECT_EQ(world.updates, 15);
    // 15 ticks of 10 s = 150 s: two full minutes counted, then the final 10 s.
    EXPECT_EQ(Plr.total_minutes, 1002);
    EXPECT_EQ(Plr.tick_count, 16);
    EXPECT_EQ(world.slept, 15u * 83u);
}

TEST_F(SpendTimeTest, PacingWaitsForRealTime) {
    SpendTimeSeams s = spend_time_seams;
    s.sleep_ms = [](uint32_t ms) {
        // A sleep that wakes early: the loop must wait on.
        uint32_t part = (ms + 1) / 2;
        world.now += part;
        world.slept += part;
    };
    spend_time_seams = s;
    const uint32_t start = world.now;
    EXPECT_EQ(spend_time_on_task(0, 10, "resting", 0, 0), 1);
    EXPECT_EQ(world.now - start, 10u * 100u);
}

TEST_F(SpendTimeTest, ConfiguredDelayIsAddedToEachStep) {
    struct Case {
        const char* value;
        uint32_t slept;
    } cases[] = {{"50", 10u * 150u}, {"-40", 10u * 100u}, {"junk", 10u * 100u}};
    for (const Case& c : cases) {
        folder_.write("ksm_ini.txt", std::string("[SPEND_DELAY_ADD:") + c.value + "]\n");
        world = TaskWorld{};
        EXPECT_EQ(spend_time_on_task(0, 10, "resting", 0, 0), 1);
        EXPECT_EQ(world.slept, c.slept) << c.value;
    }
}

TEST_F(SpendTimeTest, EscWithTheCancelFlagStopsAtOnce) {
    world.keys.push_back({3, KEY_ESC});
    EXPECT_EQ(spend_time_on_task(0, 30, "carving", 0, TASK_ESC_STOPS), 0);
    EXPECT_STREQ(last_message, "!Task cancelled!");
    EXPECT_EQ(world.questions, 0);
    EXPECT_EQ(world.updates, 3);
    EXPECT_EQ(Plr.total_minutes, 1002);  // the time spent is kept
    EXPECT_EQ(turn_time_state, TURN_LONG_TASK);
}

TEST_F(SpendTimeTest, EscAsksBeforeCancelling) {
    // "No" goes on, "yes" stops.
    world.keys.push_back({2, KEY_ESC});
    world.keys.push_back({5, KEY_ESC});
    world.answers = {0, 1};
    EXPECT_EQ(spend_time_on_task(0, 30, "carving", 0, 0), 0);
    EXPECT_EQ(world.questions, 2);
    EXPECT_EQ(world.last_question, "Cancel current task?");
    EXPECT_EQ(world.updates, 5);
    EXPECT_STREQ(last_message, "!Task cancelled!");
}

TEST_F(SpendTimeTest, ResumableTaskTakesABreak) {
    world.keys.push_back({10, KEY_ESC});
    world.answers = {1};
    EXPECT_EQ(spend_time_on_task(0, 100, "weaving", 0, TASK_LONG_RESUMABLE), 0);
    EXPECT_EQ(task_resumable, 1);
    EXPECT_EQ(world.last_question, "Take a break?");
    EXPECT_STREQ(last_message, "_Task paused, to be continued at will.");
}

TEST_F(SpendTimeTest, RestedAwayTheFatigue) {
    Plr.fatigue = 0.0f;
    EXPECT_EQ(spend_time_on_task(240, 0, "standing by until not fatigued", 0, 0x6C), 1);
    EXPECT_EQ(world.updates, 1);
    EXPECT_STREQ(last_message, "&You have rested away the fatigue.");
    EXPECT_EQ(turn_time_state, TURN_LONG_TASK);
}

TEST_F(SpendTimeTest, InterruptionsStopTheTask) {
    struct Case {
        const char* what;
        void (*event)();
        const char* message;
    } cases[] = {
        {"interrupt request", [] { task_interrupt_request = 2; }, "Your task is interrupted."},
        {"attack request", [] { task_interrupt_request = 3; }, "You have been attacked..."},
        {"combat", [] { world.fighters = 1; }, "You're engaged with a hostile creature..."},
        {"injury", [] { Plr.wounds[0][3] = 7; }, "You got injured!"},
        {"key request that stops", [] { task_key_request = -2; }, "Task cancelled!"},
        {"fainted", [] { Plr.body_state = 4; }, "Task cancelled!"},
        {"dead", [] { quit_state = -1; }, "Task cancelled!"},
    };
    for (const Case& c : cases) {
        world = TaskWorld{};
        world.event_at = 4;
        world.event = c.event;
        Plr.body_state = 0;
        quit_state = 0;
        std::memset(Plr.wounds, 0, sizeof Plr.wounds);
        remove_file("Tester/msglog.txt");
        last_message[0] = 0;
        EXPECT_EQ(spend_time_on_task(0, 20, "digging", 0, TASK_ESC_STOPS), 0) << c.what;
        EXPECT_EQ(world.updates, 4) << c.what;
        EXPECT_NE(messages().find(c.message), std::string::npos) << c.what << ": " << messages();
        EXPECT_STREQ(last_message, "!Task cancelled!") << c.what;
        EXPECT_EQ(task_interrupt_request, 0) << c.what;
        EXPECT_EQ(task_key_request, 0) << c.what;
    }
}

TEST_F(SpendTimeTest, TirednessStopsOnlyAResumableTask) {
    Plr.fatigue = 100.0f;
    EXPECT_EQ(spend_time_on_task(0, 10, "sewing", 0, 0), 1);
    EXPECT_EQ(world.updates, 10);
    world = TaskWorld{};
    EXPECT_EQ(spend_time_on_task(0, 40, "sewing", 0, TASK_LONG_RESUMABLE), 0);
    EXPECT_EQ(world.updates, 2);  // 5 % of 40 steps
    EXPECT_STREQ(last_message, "_Task paused, to be continued at will.");
}

TEST_F(SpendTimeTest, CompanionsShortenTheTask) {
    world.helpers = 1;
    EXPECT_EQ(spend_time_on_task(0, 100, "building", 0, TASK_COMPANIONS | TASK_HELP_TWO), 1);
    EXPECT_LT(world.updates, 100);
    EXPECT_GT(world.updates, 50);
    world = TaskWorld{};
    EXPECT_EQ(spend_time_on_task(0, 100, "building", 0, TASK_COMPANIONS), 1);
    EXPECT_EQ(world.updates, 100);  // nobody to help
}

// One creature of the map, in the player's sight, that walks in from 10
// squares to 2 during the task and may turn on the player.
struct Walker {
    bool dangerous = false;
    int turns_hostile_at = -1;  // the update from which it comes at the player
} walker;

TEST_F(SpendTimeTest, ACreatureIsAskedAboutOnceForEachWayItCallsForAttention) {
    // The game's texts of the questions.
    std::ifstream texts(std::string(KSM_DATA_DIR) + "/messages/ksm_shell.txt");
    folder_.write("messages/ksm_shell.txt", std::string(std::istreambuf_iterator<char>(texts), {}));
    KeptGlobals kept{player_x, player_y, view_half_w, view_half_h};
    player_x = 1000;
    player_y = 500;
    view_half_w = view_half_h = 30;
    for (int dx = 0; dx <= 10; ++dx) view_layer[map_index(player_x + dx, player_y)] = ' ';
    spend_time_seams.creature_view = [](int slot, TaskCreatureView& out) {
        if (slot != 0) return false;
        out = TaskCreatureView{};
        out.x = player_x + std::max(2, 10 - world.updates);
        out.y = player_y;
        out.dangerous = walker.dangerous;
        out.hostile = out.targets_player = walker.turns_hostile_at >= 0 && world.updates >= walker.turns_hostile_at;
        return true;
    };
    struct Case {
        const char* what;
        bool dangerous;
        int turns_hostile_at;
        std::vector<const char*> asked;  // the texts of the questions, in order
    } cases[] = {
        // Noticed at 10 squares, asked again once it comes within 5.
        {"a harmless creature coming closer", false, -1, {"nearby.", "is getting closer."}},
        {"a dangerous creature coming closer", true, -1, {"nearby. It may be dangerous.", "nearby. It may be dangerous."}},
        {"a dangerous creature that then attacks", true, 12,
         {"nearby. It may be dangerous.", "nearby. It may be dangerous.", "with hostile intent!"}},
    };
    for (const Case& c : cases) {
        world = TaskWorld{};
        walker = Walker{c.dangerous, c.turns_hostile_at};
        world.answers = std::deque<int>(c.asked.size(), 0);  // "No" each time
        remove_file("Tester/msglog.txt");
        last_message[0] = 0;
        EXPECT_EQ(spend_time_on_task(0, 20, "standing by", 0, 0), 1) << c.what << ": the task goes on";
        EXPECT_EQ(world.updates, 20) << c.what;
        EXPECT_EQ(world.questions, int(c.asked.size())) << c.what << ": " << messages();
        size_t from = 0;
        for (const char* text : c.asked) {
            from = messages().find(text, from);
            EXPECT_NE(from, std::string::npos) << c.what << ": " << text << "\n" << messages();
        }
        if (!c.dangerous) {
            EXPECT_EQ(messages().find("dangerous"), std::string::npos) << c.what;
        }
    }
    // An attack that another part of the game tells of is told after the
    // questions about what is in sight: the creature first noticed in the
    // same step is asked about first, then the attack stops the task.
    world = TaskWorld{};
    walker = Walker{};
    world.event_at = 1;
    world.event = [] { task_interrupt_request = 3; };
    remove_file("Tester/msglog.txt");
    EXPECT_EQ(spend_time_on_task(0, 20, "standing by", 0, 0), 0);
    EXPECT_EQ(world.questions, 1) << messages();
    const size_t noticed = messages().find("nearby.");
    ASSERT_NE(noticed, std::string::npos) << messages();
    EXPECT_NE(messages().find("You have been attacked...", noticed), std::string::npos) << messages();
    for (int dx = 0; dx <= 10; ++dx) view_layer[map_index(player_x + dx, player_y)] = VIEW_UNSEEN;
}

// The task's window stands in the side panel right above the message
// window. Messages shown while it stands must neither scroll over it nor
// vanish under it, and once it closes the message window must read as if
// it had never stood there, the answer to "Abort task?" with it.
std::vector<Uint32> pixels_in(const SDL_Rect& r) {
    std::vector<Uint32> out;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(canvas->pixels) + y * canvas->pitch);
        out.insert(out.end(), row + r.x, row + r.x + r.w);
    }
    return out;
}

// The smallest rectangle holding every pixel that differs from `before`
// (the whole canvas); empty when none does.
SDL_Rect changed_rect(const std::vector<Uint32>& before) {
    const std::vector<Uint32> now = pixels_in({0, 0, canvas->w, canvas->h});
    int x0 = canvas->w, y0 = canvas->h, x1 = -1, y1 = -1;
    for (int y = 0; y < canvas->h; ++y)
        for (int x = 0; x < canvas->w; ++x)
            if (now[size_t(y) * canvas->w + x] != before[size_t(y) * canvas->w + x]) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

const char* const kDuringTheTask[] = {"!Hare is getting closer.", "#You keep still and watch the hare.",
                                      "_The wind turns."};

struct TaskWindowSeen {
    std::vector<Uint32> canvas_before;
    SDL_Rect window{};
    bool window_kept = false;
} seen;

TEST_F(SpendTimeTest, MessagesShownDuringATaskStayClearOfItsWindow) {
    PlayFolder installation{true};
    ScreenSession screen;
    KeptGlobals kept{skip_message_pauses, message_box, message_cursor, screen_hooks};
    skip_message_pauses = true;
    QueuedKeys keys;  // the answers to the real question
    // The side panel's status draws nothing here: what changes is the task's.
    screen_hooks.refresh_status_panel = [] {};
    screen_hooks.draw_movement_box = [] {};
    set_message_box_layout(true);
    const SDL_Rect box{message_box.x, message_box.y, message_box.w, message_box.h};
    auto fresh_panel = [&box] {
        SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, 40, 40, 40));
        SDL_Rect parchment = box;
        SDL_FillRect(canvas, &parchment, SDL_MapRGB(canvas->format, 226, 187, 153));
        set_message_box_layout(true);
        // Lines enough to fill the window, up to the rows the task's window will cover.
        for (int line = 0; line < 14; ++line) show_message(("=You stand still, " + std::to_string(line) + ".").c_str());
    };
    // The message window when the same messages come with no task.
    fresh_panel();
    for (const char* text : kDuringTheTask) show_message(text);
    keys.add({'n'});
    ASSERT_EQ(ask_yes_no_default_yes("Abort task?"), 0);
    show_message(":The hare is gone.");
    const std::vector<Uint32> expected = pixels_in(box);

    fresh_panel();
    seen = TaskWindowSeen{};
    seen.canvas_before = pixels_in({0, 0, canvas->w, canvas->h});
    spend_time_seams.update_map_objects = [] {
        ++world.updates;
        if (world.updates == 1) seen.window = changed_rect(seen.canvas_before);
        if (world.updates != 3) return;
        const std::vector<Uint32> window = pixels_in(seen.window);
        for (const char* text : kDuringTheTask) show_message(text);
        seen.window_kept = pixels_in(seen.window) == window;
        task_interrupt_request = 4;  // the task asks whether to go on
    };
    spend_time_seams.ask_yes_no_default_yes = ask_yes_no_default_yes;
    keys.add({'n'});
    EXPECT_EQ(spend_time_on_task(0, 10, "standing by", 0, 0), 1);
    show_message(":The hare is gone.");
    SDL_Rect overlap;
    ASSERT_FALSE(SDL_RectEmpty(&seen.window)) << "no window was drawn";
    EXPECT_FALSE(SDL_IntersectRect(&seen.window, &box, &overlap)) << "the window stands over the message window";
    EXPECT_TRUE(seen.window_kept) << "messages scrolled over the task's window";
    EXPECT_TRUE(pixels_in(box) == expected) << "the message window after the task differs";
}

// A task that starts another while it runs: the inner one's window closes
// on the outer one's, which stands on and still counts as standing, and
// when the outer one ends the canvas is as it was before either.
TEST_F(SpendTimeTest, ATaskWithinATaskGivesBackEachWindowInTurn) {
    PlayFolder installation{true};
    ScreenSession screen;
    KeptGlobals kept{skip_message_pauses, message_box, message_cursor, screen_hooks};
    skip_message_pauses = true;
    screen_hooks.refresh_status_panel = [] {};
    screen_hooks.draw_movement_box = [] {};
    SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, 40, 40, 40));
    set_message_box_layout(true);
    seen = TaskWindowSeen{};
    seen.canvas_before = pixels_in({0, 0, canvas->w, canvas->h});
    static std::vector<Uint32> outer_window;
    static bool inner_ran = false, outer_stood_after = false;
    inner_ran = outer_stood_after = false;
    spend_time_seams.update_map_objects = [] {
        ++world.updates;
        if (world.updates == 1) seen.window = changed_rect(seen.canvas_before);
        if (world.updates != 2 || inner_ran) return;
        inner_ran = true;
        outer_window = pixels_in(seen.window);
        EXPECT_EQ(spend_time_on_task(0, 2, "tying a knot", 0, TASK_NO_PROGRESS), 1);
        outer_stood_after = long_task_window_open();
        seen.window_kept = pixels_in(seen.window) == outer_window;
    };
    EXPECT_EQ(spend_time_on_task(0, 5, "standing by", 0, TASK_NO_PROGRESS), 1);
    EXPECT_TRUE(inner_ran);
    ASSERT_FALSE(SDL_RectEmpty(&seen.window)) << "no window was drawn";
    EXPECT_TRUE(outer_stood_after) << "the inner task's end took the outer window's place";
    EXPECT_TRUE(seen.window_kept) << "the outer window was not whole after the inner one closed";
    EXPECT_FALSE(long_task_window_open());
    EXPECT_TRUE(pixels_in({0, 0, canvas->w, canvas->h}) == seen.canvas_before) << "a window was left on the canvas";
}

// A step that shows the same time spent and progress as the last leaves
// the task's window as it stands; what every step shows, and the text
// settings it leaves, are those of the fields drawn whole at each step.
TEST_F(SpendTimeTest, EachStepShowsTheProgressAsIfDrawnWhole) {
    PlayFolder installation{true};
    ScreenSession screen;
    KeptGlobals kept{screen_hooks};
    screen_hooks.refresh_status_panel = [] {};
    screen_hooks.draw_movement_box = [] {};
    struct Step {
        uint64_t window;  // a digest of its pixels
        Uint32 colour;
        int cursor_x, cursor_y;
    };
    static std::vector<Step> steps;
    static bool paint_over = false;
    static SDL_Rect window{};
    static std::vector<Uint32> before;
    auto run = [](bool paint) {
        SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, 40, 40, 40));
        canvas_drawn();
        before = pixels_in({0, 0, canvas->w, canvas->h});
        steps.clear();
        paint_over = paint;
        world = TaskWorld{};
        Plr.total_minutes = 1000;
        spend_time_seams.update_map_objects = [] {
            ++world.updates;
            if (world.updates == 1) window = changed_rect(before);
            uint64_t digest = 1469598103934665603ULL;
            for (const Uint32 pixel : pixels_in(window)) digest = (digest ^ pixel) * 1099511628211ULL;
            steps.push_back(Step{digest, text_colour, text_cursor_x, text_cursor_y});
            // Other drawings of the step move the text settings on.
            text_colour = 7;
            text_cursor_x = text_cursor_y = 3;
            if (!paint_over) return;
            // The fields (the time spent's and the bar's) painted over: the
            // next step draws them whole.
            for (SDL_Rect field : {SDL_Rect{window.x + 104, window.y + 22, window.w - 110, 12},
                                   SDL_Rect{window.x + 104, window.y + 38, 182, 8}}) {
                SDL_FillRect(canvas, &field, SDL_MapRGB(canvas->format, 1, 2, 3));
                canvas_area_drawn(field.x, field.y, field.w, field.h);
            }
        };
        // Two hours of ten-second steps: the time spent shown changes at
        // every sixth, the bar at about every seventh.
        EXPECT_EQ(spend_time_on_task(0, 120, "carving", 0, TASK_FINE_TICKS), 1);
        return steps;
    };
    const std::vector<Step> kept_steps = run(false);
    const std::vector<Step> whole_steps = run(true);
    ASSERT_FALSE(SDL_RectEmpty(&window)) << "no window was drawn";
    ASSERT_EQ(kept_steps.size(), whole_steps.size());
    ASSERT_GT(kept_steps.size(), 700u);
    for (size_t i = 0; i < kept_steps.size(); ++i) {
        EXPECT_EQ(kept_steps[i].window, whole_steps[i].window) << "the window at step " << i + 1;
        EXPECT_EQ(kept_steps[i].colour, whole_steps[i].colour) << "the text colour at step " << i + 1;
        EXPECT_EQ(kept_steps[i].cursor_x, whole_steps[i].cursor_x) << "the text cursor at step " << i + 1;
        EXPECT_EQ(kept_steps[i].cursor_y, whole_steps[i].cursor_y) << "the text cursor at step " << i + 1;
    }
}

}  // namespace
