// The side panel, the status line, the calendar box and the screen titles.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "body/body_condition.h"
#include "maps/map_layers.h"
#include "game/clock.h"
#include "shell/commands.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "game/turn_state.h"
#include "support/canvas_pixels.h"
#include "support/kept_globals.h"
#include "support/screen_session.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/gfx.h"
#include "screens/side_panel.h"
#include "base/text_ring.h"

namespace {

TEST(SidePanelWords, VigourPenaltyAndBarRules) {
    struct Vigour {
        int x;
        const char* word;
    };
    const Vigour vigour[] = {{0, "Vigorous"},       {499, "Vigorous"}, {500, "Lively"},
                             {999, "Lively"},       {1000, "A bit tired"}, {1300, "Tired"},
                             {1600, "Weary"},       {1800, "Extremely tired"},
                             {1999, "Extremely tired"}, {2000, "Ready to drop"}, {9000, "Ready to drop"}};
    for (const Vigour& v : vigour) EXPECT_STREQ(vigour_word(v.x), v.word) << v.x;

    char text[16];
    bool none = false;
    EXPECT_STREQ(penalty_text(0, text, sizeof text, &none), "None");
    EXPECT_TRUE(none);
    EXPECT_STREQ(penalty_text(35, text, sizeof text, &none), "-35%");
    EXPECT_FALSE(none);

    struct Bar {
        int value, maximum, width;
    };
    const Bar bars[] = {{0, 100, 0},    {1, 100, 2},     {50, 100, 25},  {100, 100, 47},
                        {300, 100, 47}, {10, 0, 0},      {10, -4, 0},    {-5, 100, 0},
                        {49, 1001, 0},  {51, 1001, 4}};
    for (const Bar& b : bars) EXPECT_EQ(stat_bar_width(b.value, b.maximum), b.width) << b.value << "/" << b.maximum;
}

TEST(SidePanelWords, NeedsColoursAndPercents) {
    // Thirst colour: one rule, (d, 255 - d, 0) with d = thirst / 18 kept in 0..254.
    struct Thirst {
        int thirst, r, g, percent;
    };
    const Thirst thirsts[] = {{-400, 0, 255, 0}, {0, 0, 255, 0},     {150, 8, 247, 0},
                              {1575, 87, 168, 50}, {3000, 166, 89, 100}, {90000, 254, 1, 100}};
    for (const Thirst& t : thirsts) {
        SDL_Color c = thirst_colour(t.thirst);
        EXPECT_EQ(c.r, t.r) << t.thirst;
        EXPECT_EQ(c.g, t.g) << t.thirst;
        EXPECT_EQ(c.b, 0);
        EXPECT_EQ(thirst_percent(t.thirst), t.percent) << t.thirst;
    }
    EXPECT_EQ(hunger_percent(3000, 255), 0);
    EXPECT_EQ(hunger_percent(3000, 0), 48);
    EXPECT_EQ(hunger_percent(500, 0), 100);
    EXPECT_EQ(hunger_percent(100, 200), 24);  // the reserve counts as 500 at least
    SDL_Color full = hunger_colour(3000), starving = hunger_colour(100);
    EXPECT_EQ(full.r, 0);
    EXPECT_EQ(full.g, 255);
    EXPECT_EQ(starving.r, 245);
    EXPECT_EQ(starving.g, 10);
}

TEST(SidePanelWords, HandRowsSpeedAndSoundClues) {
    char out[120];
    const std::string n29(29, 'a'), n30(30, 'b');
    hand_row_text(n29.c_str(), false, 1, nullptr, out, sizeof out);
    EXPECT_EQ(std::string(out), n29);
    hand_row_text(n30.c_str(), false, 1, nullptr, out, sizeof out);
    EXPECT_EQ(std::string(out), std::string(28, 'b') + "..");

    uint8_t stance = 2 | 8;
    hand_row_text("Round shield", true, 2, &stance, out, sizeof out);
    EXPECT_STREQ(out, "Round shield -- CENTER -- LEFT");
    EXPECT_EQ(stance & 1, 1);
    stance = 4;
    hand_row_text(std::string(25, 's').c_str(), true, 1, &stance, out, sizeof out);
    EXPECT_EQ(std::string(out), std::string(23, 's') + ".. -- HIGH");

    EXPECT_EQ(shown_speed(90, false), 6);  // shown as " 6"
    EXPECT_EQ(shown_speed(90, true), 9);
    EXPECT_EQ(speed_colour_percent(50, 10), 50);
    EXPECT_EQ(speed_colour_percent(50, 0), 0);  // a speed attribute of 0 divides nothing

    EXPECT_EQ(sound_clue_alpha(4), 255);
    EXPECT_EQ(sound_clue_alpha(20), 55);
    EXPECT_EQ(sound_clue_alpha(21), -1);
}

struct PanelFixture : ::testing::Test {
    PlayFolder folder{true};
    PlayerRecord saved = Plr;
    std::unique_ptr<ScreenSession> screen;
    void SetUp() override {
        screen = std::make_unique<ScreenSession>();
        no_flush = true;  // nothing needs showing
        std::memset(&Plr, 0, sizeof Plr);
        std::strcpy(Plr.name, "Aino");
        std::strcpy(Plr.second_name, "Koskela");
        std::strcpy(Plr.map_name, "BIGMAP");
        Plr.day = 2;
        Plr.month = 3;
        Plr.hour = 12;
        Plr.str = 12;
        Plr.spd = 10;
        Plr.body_weight = 160;
        Plr.Energiavaranto = 3000;
        Plr.stomach = 200;
        facing = 2;
        reset_clock_state();
        clock_services = ClockServices{};
    }
    void TearDown() override {
        no_flush = false;
        clock_services = default_clock_services();
        screen.reset();
        Plr = saved;
    }
    // The length of the red run of a stat slot's bar.
    int red_run(int slot) {
        int n = 0;
        const int x = stat_slot_x[slot] + 1, y = stat_slot_y[slot] + 4;
        while (n < 60 && same_rgb(canvas_colour(x + n, y), 168, 0, 0)) ++n;
        return n;
    }
};

TEST_F(PanelFixture, BarsForFullHalfAndNearlyEmptyValues) {
    struct Case {
        float fatigue;
        int wound, starvation, fatigue_run, wound_run, starvation_run;
    };
    const Case cases[] = {{100.0f, 100, 100, 47, 47, 47},
                          {50.0f, 50, 50, 25, 25, 25},
                          {0.4f, 1, 1, 2, 2, 2},
                          {0.0f, 0, 0, 0, 0, 0}};
    draw_side_panel();
    for (const Case& c : cases) {
        Plr.fatigue = c.fatigue;
        Plr.wound_total = c.wound;
        Plr.starvation = uint8_t(c.starvation);
        refresh_status_panel();
        EXPECT_EQ(red_run(2), c.fatigue_run) << c.fatigue;
        EXPECT_EQ(red_run(4), c.wound_run) << c.wound;
        EXPECT_EQ(red_run(11), c.starvation_run) << c.starvation;
    }
    // The slots lie where the stat grid puts them.
    EXPECT_EQ(stat_slot_x[2], 9 * 57);
    EXPECT_EQ(stat_slot_y[2], int(11.75 * 5) + 12);
}

TEST_F(PanelFixture, TheDrawnPanelIsPresentedAsAFrame) {
    ScreenshotSeam shots(folder);
    no_flush = false;
    Plr.fatigue = 50.0f;
    draw_side_panel();
    refresh_status_panel();
    SDL_Surface* frame = shots.last_frame();
    ASSERT_NE(frame, nullptr);
    // The name bar and the fatigue bar as the player sees them.
    EXPECT_TRUE(same_rgb(pixel_of(frame, 506, 9), 56, 88, 120));
    EXPECT_TRUE(same_rgb(pixel_of(frame, stat_slot_x[2] + 10, stat_slot_y[2] + 4), 168, 0, 0));
    EXPECT_TRUE(same_rgb(pixel_of(frame, stat_slot_x[2] + 30, stat_slot_y[2] + 4), 0, 0, 0));
    SDL_FreeSurface(frame);
    no_flush = true;
}

TEST_F(PanelFixture, NeedBarsUseTheirOwnColours) {
    Plr.thirst = 1575;  // half: (87, 168, 0)
    Plr.Energiavaranto = 3000;
    Plr.stomach = 0;    // hunger 48 %, full reserve: green
    draw_side_panel();
    refresh_status_panel();
    EXPECT_TRUE(same_rgb(canvas_colour(570, 214), 87, 168, 0));
    EXPECT_TRUE(same_rgb(canvas_colour(570, 201), 0, 255, 0));
    EXPECT_TRUE(same_rgb(canvas_colour(568 + 1 + 40, 214), 0, 0, 0));  // 50 % of 75
    // The thirst colour is not left behind for the next bar.
    EXPECT_EQ(bar_colour_mode, 0);
}

TEST_F(PanelFixture, ZeroStrengthDrawsWithoutBarsOrPenalty) {
    Plr.str = 0;
    Plr.blood_loss = 40;
    Plr.carried_load = 60.0f;
    Plr.carry_allowance = 20.0f;
    Plr.spd = 0;
    Plr.end = 10;
    draw_side_panel();
    refresh_status_panel();
    EXPECT_EQ(red_run(6), 0);
    // The panel shows the body's own carrying penalty: by endurance, not
    // strength, and an endurance of 0 counts as 1.
    EXPECT_EQ(carrying_penalty(), 8);  // (60 - 20) x 2 / 10
    EXPECT_EQ(carrying_penalty(), cre_penalty(-1, 4));
    Plr.end = 0;
    EXPECT_EQ(carrying_penalty(), 80);
    Plr.end = 10;
    Plr.str = 10;
    Plr.carried_load = 241.0f;         // above 1.5 x body weight
    EXPECT_EQ(carrying_penalty(), 100);
    refresh_status_panel();
    EXPECT_EQ(red_run(6), 47);  // 40 of 4 x 10
}

TEST_F(PanelFixture, StatusWordsAndMovementModes) {
    struct Case {
        int body, travel, running, sleeping, hiding;
        const char* status;
        const char* mode;
    };
    const Case cases[] = {
        {0, 1, 0, 0, 0, "Walking", "   Walking"},   {0, 1, 1, 0, 0, "Running", "   Running"},
        {1, 1, 0, 1, 0, "Sleeping", "   Sleeping"}, {1, 1, 0, 0, 0, "Fallen", "   Fallen"},
        {3, 1, 0, 0, 0, "Shocked", "   Fainted"},   {4, 1, 0, 0, 0, "Fainted", "   Fainted"},
        {0, 7, 0, 0, 0, "Skiing", "   Skiing"},     {0, 2, 0, 0, 1, "Swimming", "   Swimming"},
        {0, 1, 1, 0, 1, "Hiding", "   Hiding"},
    };
    for (const Case& c : cases) {
        Plr.body_state = uint8_t(c.body);
        Plr.travel_mode = uint8_t(c.travel);
        Plr.running = uint8_t(c.running);
        Plr.sleeping = uint8_t(c.sleeping);
        Plr.hiding = uint8_t(c.hiding);
        EXPECT_STREQ(status_word(nullptr), c.status);
        Plr.running = uint8_t(c.running);
        EXPECT_STREQ(movement_mode_word(nullptr), c.mode);
    }
    draw_side_panel();
    refresh_status_panel();  // draws with the last state without trouble
}

TEST_F(PanelFixture, CalendarTextAndCommandLine) {
    char season[64], date[64], time_name[64];
    season_box_lines(season, date, time_name, 64);
    SeasonRecord rec{};
    season_of_date(2, 3, rec);
    std::string expected_season = rec.name;
    expected_season[0] = char(std::toupper(expected_season[0]));
    EXPECT_EQ(std::string(season), expected_season);
    EXPECT_EQ(std::string(date), "Beginning of " + std::string(month_names[2]));
    EXPECT_EQ(time_name[0], std::toupper(time_name[0]));
    draw_season_box();

    draw_side_panel();
    show_command_line("100% sure %s%n");
    EXPECT_STREQ(command_line_text, "100% sure %s%n");
    show_command_line(std::string(26, 'c').c_str());
    EXPECT_EQ(std::string(command_line_text), std::string(26, 'c'));
    show_command_line(std::string(27, 'c').c_str());
    EXPECT_EQ(std::string(command_line_text), std::string(24, 'c') + "..");
    // The field is black behind the text, the prompt's window around it.
    EXPECT_TRUE(same_rgb(canvas_colour(572, 540), 0, 0, 0));
}

TEST_F(PanelFixture, ScreenTitleBarAndSoundClues) {
    draw_screen_title("SKILLS");
    EXPECT_TRUE(same_rgb(canvas_colour(20, 12), 60, 90, 152));

    player_x = 100;
    player_y = 100;
    Plr.total_minutes = 10;
    mark_sound_clue(100, 90);  // north
    EXPECT_EQ(sound_clue_time[2], 600);
    clock_seconds = 25;  // 25 seconds later the clue is cleared as it is drawn
    draw_movement_box();
    EXPECT_EQ(sound_clue_time[2], 0);
    clock_seconds = 0;
}

// The panel's fields are drawn again at each step of a long task, and are
// left out while what they show stays: after each change, the panel
// refreshed is the panel drawn whole, and every pixel the fields lay lies
// where their drawing noted it (what decides whether it is drawn again).
TEST_F(PanelFixture, ThePanelsFieldsRefreshedAreTheFieldsDrawnWhole) {
    const SDL_Rect panel{472, 0, CANVAS_W - 472, 360};
    auto set_base = [] {
        Plr.fatigue = 20.0f;
        Plr.wound_total = 10;
        Plr.blood_loss = 4;
        Plr.carried_load = 30.0f;
        Plr.starvation = 0;
        Plr.thirst = 300;
        Plr.Energiavaranto = 3000;
        Plr.exhaustion = 0;
        Plr.running = 0;
        Plr.body_state = 0;
    };
    struct Change {
        const char* what;
        void (*apply)();
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"the fatigue", [] { Plr.fatigue = 21.5f; }},
        {"an injury", [] { Plr.wound_total = 11; }},
        {"the blood loss", [] { Plr.blood_loss = 9; }},
        {"the load", [] { Plr.carried_load = 31.0f; }},
        {"starving", [] { Plr.starvation = 30; }},
        {"thirst", [] { Plr.thirst = 2000; }},
        {"hunger", [] { Plr.Energiavaranto = 900; }},
        {"exhaustion", [] { Plr.exhaustion = 1500; }},
        {"running", [] { Plr.running = 1; }},
        {"the font's colours of the next text", [] { text_colour = map_rgb(1, 2, 3); }},
    };
    for (const Change& c : changes) {
        set_base();
        draw_side_panel();
        refresh_status_panel();
        c.apply();
        refresh_status_panel();
        const std::vector<Uint32> refreshed = canvas_pixels_in(panel);
        const int cursor_x = text_cursor_x, cursor_y = text_cursor_y;
        const Uint32 colour = text_colour;
        draw_side_panel();
        refresh_status_panel();
        EXPECT_EQ(refreshed, canvas_pixels_in(panel)) << "after a change of " << c.what;
        // The font is left as the drawing leaves it, drawn or not.
        EXPECT_EQ(cursor_x, text_cursor_x) << c.what;
        EXPECT_EQ(cursor_y, text_cursor_y) << c.what;
        EXPECT_EQ(colour, text_colour) << c.what;
    }

    // A group that draws no percentage bar leaves their settings for the
    // next bar, drawn or left out.
    set_base();
    for (int time = 0; time < 2; ++time) {
        bar_colour_mode = -1;
        bar_colour_value = 77;
        draw_penalty_bars();
        EXPECT_EQ(bar_colour_mode, -1) << time;
        EXPECT_EQ(bar_colour_value, 77u) << time;
    }
    bar_colour_mode = 0;

    // On a canvas spoilt all over, the fields lay their pixels where their
    // drawing notes them, and nowhere else.
    ASSERT_NE(compass_surface, nullptr);
    set_base();
    Plr.fatigue = 60.0f;
    Plr.starvation = 50;
    Plr.thirst = 2000;
    spoil_surface(canvas);
    const Uint32 spoilt = reinterpret_cast<const Uint32*>(canvas->pixels)[0];
    CanvasWriteLog log;
    canvas_write_log = &log;
    draw_penalty_bars();
    draw_starvation_stat();
    draw_needs_panel(1);
    refresh_status_panel();  // the status word
    canvas_write_log = nullptr;
    EXPECT_FALSE(log.blended);
    const SDL_Rect unkept[] = {{665, 25, compass_surface->w, compass_surface->h},  // the movement box
                               {503, 263, 287, 66}, {507, 320, 284, 66}};         // the wielded tools
    auto inside = [](const SDL_Rect& r, int x, int y) {
        return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
    };
    int laid = 0, unnoted = 0;
    for (int y = 0; y < CANVAS_H; ++y)
        for (int x = 0; x < CANVAS_W; ++x) {
            if (reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(canvas->pixels) + y * canvas->pitch)[x] ==
                spoilt)
                continue;
            bool noted = false;
            for (const SDL_Rect& r : log.rects) noted = noted || inside(r, x, y);
            for (const SDL_Rect& r : unkept) noted = noted || inside(r, x, y);
            ++laid;
            if (!noted) ++unnoted;
        }
    EXPECT_GT(laid, 1000);
    EXPECT_EQ(unnoted, 0);
    // And they come back over paint: the fatigue bar and the status word.
    EXPECT_TRUE(draws_back_over_paint(SDL_Rect{stat_slot_x[2] + 1, stat_slot_y[2], 48, 9}, refresh_status_panel));
    EXPECT_TRUE(draws_back_over_paint(SDL_Rect{670, 155, 115, 13}, refresh_status_panel));
    set_base();
}

// The sound clues' arrows are turned once for each direction and laid with
// their alpha: the box shows the pixels the renderer lays when it turns the
// arrow at each drawing, with every scaling the set-up offers.
TEST_F(PanelFixture, SoundClueArrowsAreTheArrowsTheRendererTurns) {
    ASSERT_NE(compass_surface, nullptr);
    SDL_Surface* loaded = load_picture("truetile/gui-sndclue.png");
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* arrow = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(arrow, nullptr);
    SDL_SetColorKey(arrow, SDL_TRUE, static_cast<Uint32*>(arrow->pixels)[0]);
    const std::string quality = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY) ? SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY) : "";
    const int dx[8] = {40, 40, 0, -40, -40, -40, 0, 40}, dy[8] = {0, -40, -40, -40, 0, 40, 40, 40};
    const double angle[8] = {90, 45, 0, -45, -90, -135, 180, 135};
    const SDL_Rect box{0, 0, compass_surface->w, compass_surface->h};
    facing = 2;
    Plr.total_minutes = 10;
    clock_seconds = 0;
    // The box with the clues (direction, age) the renderer lays, in the
    // order of their directions, as the game draws it; and the box drawn.
    struct Clue {
        int direction, age;
    };
    const auto check = [&](const std::vector<Clue>& clues, const std::string& what) {
        for (int32_t& t : sound_clue_time) t = 0;
        draw_movement_box();
        SDL_Surface* want = SDL_ConvertSurface(compass_surface, compass_surface->format, 0);
        ASSERT_NE(want, nullptr);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(want);
        for (int d = 0; d < 8; ++d)
            for (const Clue& c : clues) {
                if (c.direction != d) continue;
                SDL_Texture* t = SDL_CreateTextureFromSurface(r, arrow);
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                SDL_SetTextureAlphaMod(t, Uint8(sound_clue_alpha(c.age)));
                const SDL_Rect src{0, 0, 32, 32}, dst{46 + dx[d], 56 + dy[d], 32, 32};
                SDL_RenderCopyEx(r, t, &src, &dst, angle[d], nullptr, SDL_FLIP_NONE);
                SDL_RenderFlush(r);
                SDL_DestroyTexture(t);
            }
        SDL_DestroyRenderer(r);

        for (const Clue& c : clues) sound_clue_time[c.direction] = 600 - c.age;
        draw_movement_box();
        bool same = true;
        for (int y = 0; y < box.h && same; ++y)
            same = std::memcmp(static_cast<uint8_t*>(want->pixels) + y * want->pitch,
                               static_cast<uint8_t*>(compass_surface->pixels) + y * compass_surface->pitch,
                               size_t(box.w) * 4) == 0;
        EXPECT_TRUE(same) << what;
        SDL_FreeSurface(want);
    };
    for (const char* scaling : {"0", "1", "2"}) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, scaling);
        // Twice: the second time each arrow is laid as it was the first.
        for (int pass = 0; pass < 2; ++pass)
            for (int d = 0; d < 8; ++d)
                for (const int age : {0, 7, 13, 20})
                    check({{d, age}}, std::string("scaling ") + scaling + ", direction " + std::to_string(d) +
                                          ", age " + std::to_string(age) + ", pass " + std::to_string(pass));
        // Two neighbours, whose arrows overlap: the second over the first,
        // or over the box alone, as it was laid before.
        for (int d = 0; d < 8; ++d)
            for (const int age : {0, 13}) {
                const int next = (d + 1) % 8;
                const std::string what = std::string("scaling ") + scaling + ", directions " + std::to_string(d) +
                                         " and " + std::to_string(next) + ", age " + std::to_string(age);
                check({{d, age}, {next, 7}}, what);
                check({{next, 7}}, what + ", the second alone");
                check({{d, 20}, {next, 7}}, what + ", the first fading");
            }
        // A clue over the facing arrow, which points its way, and over the
        // box without it.
        for (const int d : {0, 5}) {
            facing = d;
            check({{d, 0}}, std::string("scaling ") + scaling + ", facing its way " + std::to_string(d));
            facing = 2;
            check({{d, 0}}, std::string("scaling ") + scaling + ", facing away " + std::to_string(d));
        }
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, quality.c_str());
    for (int32_t& t : sound_clue_time) t = 0;
    SDL_FreeSurface(arrow);
}

// The movement box is drawn anew only when what it shows has changed:
// after each change of the table, the box drawn again from the kept picture
// is the box drawn whole (its surface spoilt first, so that the picture
// kept is not used), and a canvas painted over gets the box back. When only
// the sound clues change, the box under them is laid back from its own
// layer kept and the clues drawn over it.
TEST_F(PanelFixture, AMovementBoxDrawnAgainIsTheBoxDrawnWhole) {
    ASSERT_NE(compass_surface, nullptr);
    const SDL_Rect box{665, 25, compass_surface->w, compass_surface->h};
    auto set_base = [] {
        facing = 2;
        Plr.body_state = 0;
        Plr.running = 0;
        Plr.hiding = 0;
        Plr.sleeping = 0;
        Plr.travel_mode = 1;
        Plr.total_minutes = 10;
        clock_seconds = 0;
        player_x = player_y = 100;
        for (int32_t& t : sound_clue_time) t = 0;
    };
    struct Change {
        const char* what;
        void (*apply)();
        bool clue_before = false;
        bool clues_only = false;  // only the sound clues change
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"the facing", [] { facing = 5; }},
        {"running", [] { Plr.running = 1; }},
        {"sleeping", [] { Plr.body_state = 1, Plr.sleeping = 1; }},
        {"hiding", [] { Plr.hiding = 1; }},
        {"skiing", [] { Plr.travel_mode = 7; }},
        {"a sound heard", [] { mark_sound_clue(110, 100); }, false, true},
        {"a sound fading", [] { clock_seconds = 12; }, true, true},
        {"a second sound", [] { mark_sound_clue(90, 100); }, true, true},
        {"a sound gone", [] { Plr.total_minutes = 11; }, true, true},
    };
    for (const Change& c : changes) {
        set_base();
        if (c.clue_before) mark_sound_clue(100, 110);
        draw_movement_box();
        c.apply();
        const DrawnTwice drawn = draw_again_and_whole(compass_surface, box, draw_movement_box);
        EXPECT_EQ(drawn.again, drawn.whole) << "after a change of " << c.what;
        EXPECT_EQ(drawn.whole, drawn.held) << "after a change of " << c.what;
        if (!c.clues_only) continue;
        // The box under the clues was laid back from the layer kept: it is
        // the box whose every layer is drawn anew (after one of another
        // facing).
        facing = 3;
        draw_movement_box();
        facing = 2;
        draw_movement_box();
        EXPECT_EQ(drawn.again, canvas_pixels_in(box)) << "under the clues after a change of " << c.what;
    }
    EXPECT_TRUE(draws_back_over_paint(box, draw_movement_box));
    set_base();
}

// While a long task is spent its window stands over the wielded tools' box:
// the box is not drawn then, its frame no more than its rows.
TEST_F(PanelFixture, ThePanelDrawnDuringALongTaskLeavesItsWindowWhole) {
    draw_side_panel();
    KeptGlobals kept{spend_time_seams, screen_hooks};
    screen_hooks.refresh_status_panel = [] {};
    screen_hooks.draw_movement_box = [] {};
    static std::vector<Uint32> before;
    static bool kept_whole = false;
    static int steps = 0;
    static SDL_Rect window;
    before = canvas_pixels_in({0, 0, canvas->w, canvas->h});
    kept_whole = false;
    steps = 0;
    // The task's own clock and no keys: its pauses pass at once.
    static uint32_t task_clock = 0;
    spend_time_seams = SpendTimeSeams{};
    spend_time_seams.now_ms = [] { return task_clock; };
    spend_time_seams.sleep_ms = [](uint32_t ms) { task_clock += ms; };
    spend_time_seams.poll_key = [] { return 0; };
    spend_time_seams.body_check = [](int) {};
    spend_time_seams.update_map_objects = [] {
        if (++steps != 1) return;
        // The task's window: where the canvas changed at its opening.
        const std::vector<Uint32> now = canvas_pixels_in({0, 0, canvas->w, canvas->h});
        int top = canvas->h, bottom = -1;
        for (int y = 0; y < canvas->h; ++y)
            for (int x = 0; x < canvas->w; ++x)
                if (now[size_t(y) * size_t(canvas->w) + size_t(x)] != before[size_t(y) * size_t(canvas->w) + size_t(x)])
                    top = std::min(top, y), bottom = std::max(bottom, y);
        window = SDL_Rect{480, top, 310, bottom - top + 1};
        const std::vector<Uint32> standing = canvas_pixels_in(window);
        draw_wielded_panel(0);
        draw_wielded_panel(1);
        kept_whole = canvas_pixels_in(window) == standing;
    };
    EXPECT_EQ(spend_time_on_task(0, 3, "standing by", 0, TASK_NO_PROGRESS), 1);
    ASSERT_GT(steps, 0);
    EXPECT_TRUE(kept_whole) << "the wielded tools' box was drawn over the task's window";
}

}  // namespace
