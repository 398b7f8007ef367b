// The map view overlay: the base texture shown in the map rectangle, the
// night tint and glows, the fades and flashes, and the textures' lifetime.
#include <gtest/gtest.h>

#include <vector>

#include "base/platform.h"
#include "support/screen_session.h"
#include "ui/boxes.h"
#include "ui/gfx.h"
#include "ui/kept_ground.h"
#include "ui/map_overlay.h"
#include "ui/message_line.h"
#include "ui/font.h"

namespace {

constexpr int PX = 200, PY = 200;

void fill_base(int r, int g, int b) {
    set_render_target(map_base_texture);
    note_kept_target_drawn();
    SDL_SetRenderDrawColor(game_renderer, Uint8(r), Uint8(g), Uint8(b), 255);
    SDL_RenderClear(game_renderer);
    set_render_target(nullptr);
}

SDL_Color frame_pixel(int x, int y) {
    SDL_Surface* s = read_renderer_output();
    EXPECT_NE(s, nullptr);
    if (s == nullptr) return SDL_Color{};
    const SDL_Color c = pixel_of(s, x, y);
    SDL_FreeSurface(s);
    return c;
}

int brightness(SDL_Color c) { return c.r + c.g + c.b; }

// The renderer's whole output, pixel by pixel.
std::vector<Uint32> whole_frame() {
    SDL_Surface* s = read_renderer_output();
    EXPECT_NE(s, nullptr);
    std::vector<Uint32> out;
    if (s == nullptr) return out;
    const auto* p = static_cast<const Uint32*>(s->pixels);
    for (int y = 0; y < s->h; ++y) out.insert(out.end(), p + y * s->pitch / 4, p + y * s->pitch / 4 + s->w);
    SDL_FreeSurface(s);
    return out;
}

// Presents a frame, then the same frame with the canvas uploaded whole and
// the view laid over it: whether both show the same pixels.
bool frame_is_the_one_drawn_whole() {
    present_screen();
    const std::vector<Uint32> shown = whole_frame();
    auto* kept_cover = map_view_cover;
    map_view_cover = nullptr;
    present_screen();
    map_view_cover = kept_cover;
    return shown == whole_frame();
}

// The canvas in stripes, which any part copied amiss would show.
void stripe_canvas() {
    for (int y = 0; y < CANVAS_H; y += 8) fill_canvas_rect(0, y, CANVAS_W, 4, map_rgb(y % 256, 90, 200 - y % 200));
}

class MapOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        map_effect_frame_ms = 0;
        map_lighting_on = false;
        eyes_closed = false;
        flash_r = flash_g = flash_b = 0;
        map_texture_current = false;
        clear_map_lights();
        set_map_view_geometry(1.0f);
        map_view_centre_x = PX;
        map_view_centre_y = PY;
        fill_canvas_rect(0, 0, CANVAS_W, CANVAS_H, map_rgb(0, 0, 40));
        map_view_state = 1;
        // The tests draw into the textures themselves.
        make_map_textures_now();
    }
    void TearDown() override {
        map_view_state = 0;
        map_effect_frame_ms = 5;
        eyes_closed = false;
        flash_r = flash_g = flash_b = 0;
        map_lighting_on = false;
        clear_map_lights();
    }
    PlayFolder folder_{true};
    ScreenSession screen_;
};

TEST_F(MapOverlay, TheBaseTextureShowsInTheMapRectangleOnly) {
    ASSERT_NE(map_base_texture, nullptr);
    ASSERT_NE(map_view_texture, nullptr);
    fill_base(0, 200, 0);
    present_screen();
    EXPECT_TRUE(same_rgb(frame_pixel(20, 90), 0, 200, 0));
    EXPECT_TRUE(same_rgb(frame_pixel(460, 540), 0, 200, 0));
    EXPECT_TRUE(same_rgb(frame_pixel(600, 400), 0, 0, 40));
    EXPECT_TRUE(same_rgb(frame_pixel(10, 90), 0, 0, 40));

    // With the eyes closed and no flash the map is not drawn.
    eyes_closed = true;
    present_screen();
    EXPECT_TRUE(same_rgb(frame_pixel(20, 90), 0, 0, 40));
}

TEST_F(MapOverlay, AZoomedViewShowsTheMiddleOfTheTexture) {
    // A mark at the view centre of the texture (531, 590).
    fill_base(0, 0, 0);
    set_render_target(map_base_texture);
    note_kept_target_drawn();
    SDL_SetRenderDrawColor(game_renderer, 255, 0, 0, 255);
    SDL_Rect mark = {521, 580, 20, 20};
    SDL_RenderFillRect(game_renderer, &mark);
    set_render_target(nullptr);
    for (float z : {1.0f, 0.5f, 2.0f}) {
        set_map_view_geometry(z);
        present_screen();
        EXPECT_EQ(frame_pixel(240, 315).r, 255) << z;
    }
    set_map_view_geometry(1.0f);
}

TEST_F(MapOverlay, AFadeOutLeavesTheMapDarkUntilTheFadeIn) {
    fill_base(0, 200, 0);
    fade_out_map_view();
    EXPECT_EQ(flash_r, 52);
    present_screen();
    EXPECT_TRUE(same_rgb(frame_pixel(100, 200), 52, 0, 0));
    // The canvas holds the colour too, for presents without the map view.
    map_view_state = 0;
    present_screen();
    EXPECT_TRUE(same_rgb(frame_pixel(100, 200), 52, 0, 0));
    EXPECT_TRUE(same_rgb(canvas_colour(100, 200), 52, 0, 0));
    map_view_state = 1;
    // While the eyes are closed the flash still shows.
    eyes_closed = true;
    present_screen();
    EXPECT_TRUE(same_rgb(frame_pixel(100, 200), 52, 0, 0));
    eyes_closed = false;

    fade_in_map_view();
    EXPECT_EQ(flash_r + flash_g + flash_b, 0);
    present_screen();
    EXPECT_TRUE(same_rgb(frame_pixel(100, 200), 0, 200, 0));

    fade_to_sleep_tint();
    present_screen();
    EXPECT_TRUE(same_rgb(frame_pixel(100, 200), 0, 26, 51));
    fade_in_map_view();
}

// An effect's frames lay the map view's copy with its fills over a frame
// whose canvas went up around it: with the window painted over before,
// the last frame of each effect shows the canvas as it was everywhere
// outside the rectangle the fades fill (the map and the line above and
// left of it).
TEST_F(MapOverlay, AnEffectsFramesShowTheCanvasAllAroundTheMap) {
    struct Case {
        const char* what;
        void (*run)();
    };
    const Case cases[] = {
        {"a fade out", fade_out_map_view},
        {"a fade in", fade_in_map_view},
        {"a fade to the sleep tint", fade_to_sleep_tint},
        {"a flash of light", flash_map_view_light},
    };
    fill_base(0, 200, 0);
    rebuild_map_view_texture();
    const SDL_Rect m = map_view.view;
    for (const Case& c : cases) {
        for (int y = 0; y < CANVAS_H; y += 8) fill_canvas_rect(0, y, CANVAS_W, 4, map_rgb(y % 256, 90, 200 - y % 200));
        // (A fade out leaves its colour on the canvas after its last frame.)
        SDL_Surface* before = SDL_ConvertSurface(canvas, canvas->format, 0);
        ASSERT_NE(before, nullptr);
        SDL_SetRenderDrawColor(game_renderer, 250, 250, 0, 255);
        SDL_RenderClear(game_renderer);
        SDL_SetRenderDrawColor(game_renderer, 0, 0, 0, 255);
        c.run();
        SDL_Surface* shown = read_renderer_output();
        ASSERT_NE(shown, nullptr);
        int wrong = 0;
        for (int y = 0; y < CANVAS_H; ++y)
            for (int x = 0; x < CANVAS_W; ++x) {
                if (x >= m.x - 1 && x < m.x + m.w && y >= m.y - 1 && y < m.y + m.h) continue;
                const SDL_Color a = pixel_of(shown, x, y), b = pixel_of(before, x, y);
                if (a.r != b.r || a.g != b.g || a.b != b.b) ++wrong;
            }
        SDL_FreeSurface(shown);
        SDL_FreeSurface(before);
        EXPECT_EQ(wrong, 0) << c.what;
    }
    flash_r = flash_g = flash_b = 0;
}

TEST_F(MapOverlay, TheOtherEffectsEndWithTheMapAsBefore) {
    fill_base(0, 200, 0);
    flash_steam();
    flash_map_view_light();
    EXPECT_FALSE(map_fade_running);
    present_screen();
    EXPECT_TRUE(same_rgb(frame_pixel(100, 200), 0, 200, 0));
}

TEST_F(MapOverlay, ALitFireGlowsAtNightAndNotByDay) {
    ASSERT_NE(firelight_glow, nullptr);
    fill_base(60, 60, 60);
    map_lights[0] = MapLight{PX + 2, PY, 3, true};
    map_lighting_on = true;
    // The glow's centre: view cell (32, 30) in the texture, shown from (306, 360).
    const int gx = 15 + (32 * 18 - 8 - 306), gy = 85 + (30 * 20 - 9 - 360);

    night_tint_r = 40;
    night_tint_g = 40;
    night_tint_b = 70;
    present_screen();
    const int night_far = brightness(frame_pixel(60, 120));
    const int night_glow = brightness(frame_pixel(gx, gy));
    EXPECT_GT(night_glow, night_far + 30);

    night_tint_r = night_tint_g = night_tint_b = 255;
    present_screen();
    EXPECT_EQ(brightness(frame_pixel(gx, gy)), brightness(frame_pixel(60, 120)));
    // The night tint darkens the whole map; lighting off leaves it as drawn.
    EXPECT_LT(night_far, brightness(frame_pixel(60, 120)) / 2);
    map_lighting_on = false;
    night_tint_r = night_tint_g = night_tint_b = 40;
    present_screen();
    EXPECT_TRUE(same_rgb(frame_pixel(gx, gy), 60, 60, 60));
}

TEST_F(MapOverlay, GlowsOutsideTheWindowAreLeftOut) {
    view_half_w = 6;
    view_half_h = 3;
    struct Case {
        MapLight light;
        bool drawn;
        int column, row;
    } cases[] = {
        {{PX + 2, PY + 2, 3, false}, true, 32, 32},   // the player stands within its radius
        {{PX, PY + 5, 5, false}, false, 0, 0},        // near, but below the window
        {{PX + 9, PY, 5, false}, false, 0, 0},        // near, but right of it
        {{PX + 4, PY + 1, 1, false}, false, 0, 0},    // far and not in view
        {{PX + 4, PY + 1, 1, true}, true, 34, 31},    // far but seen
    };
    for (const Case& c : cases) {
        const GlowPlace g = glow_place(c.light, PX, PY);
        EXPECT_EQ(g.drawn, c.drawn) << c.light.x - PX << "," << c.light.y - PY;
        if (c.drawn) {
            EXPECT_EQ(g.column, c.column);
            EXPECT_EQ(g.row, c.row);
        }
    }
    set_map_view_geometry(1.0f);
}

TEST_F(MapOverlay, RecreatingTheTexturesKeepsTheirNumber) {
    const int tiles = live_tile_textures();
    for (int i = 0; i < 50; ++i) {
        SDL_SetWindowSize(game_window, 640 + i * 4, 480 + i * 3);
        create_map_textures();
    }
    // Both made again at their first use, for the renderer of now.
    make_map_textures_now();
    EXPECT_NE(map_base_texture, nullptr);
    EXPECT_NE(map_view_texture, nullptr);
    EXPECT_EQ(live_tile_textures(), tiles);
    ASSERT_NE(map_base_texture, nullptr);
    SDL_SetWindowSize(game_window, 800, 600);
    create_map_textures();
}

// A frame with the map view laid over it leaves out the canvas under the
// map when the view hides it: in every state of the view the frame shown
// is the frame drawn whole (the canvas uploaded and copied entire), and the
// view says it hides the canvas only where its copy hides it whole.
TEST_F(MapOverlay, AFrameLeavingOutTheHiddenCanvasIsTheFrameDrawnWhole) {
    struct Case {
        const char* state;
        void (*set)();
        bool hidden;  // the view hides the canvas under it
    };
    const Case cases[] = {
        {"the base shown as it is", [] { map_texture_current = false; }, true},
        {"the composed view", [] { map_texture_current = true; }, true},
        {"a night-tinted view",
         [] { map_lighting_on = true, night_tint_r = 90, night_tint_g = 90, night_tint_b = 140; }, true},
        {"zoomed in", [] { set_map_view_geometry(2.0f); }, true},
        {"zoomed out", [] { set_map_view_geometry(0.5f); }, true},
        {"zoomed out past the texture", [] { set_map_view_geometry(0.2f); }, false},
        {"the eyes closed", [] { eyes_closed = true; }, false},
        {"a flash", [] { flash_r = 52; }, true},
        {"the eyes closed under a flash", [] { eyes_closed = true, flash_b = 51; }, true},
        {"a flash fading in", [] { flash_r = 52, map_fade_running = true; }, false},
        {"a view blended in",
         [] {
             SDL_SetTextureBlendMode(map_view_texture, SDL_BLENDMODE_BLEND);
             map_texture_current = true;
         },
         false},
    };
    fill_base(0, 200, 0);
    set_render_target(map_base_texture);
    note_kept_target_drawn();
    SDL_SetRenderDrawColor(game_renderer, 255, 0, 0, 255);
    const SDL_Rect mark = {521, 580, 20, 20};
    SDL_RenderFillRect(game_renderer, &mark);
    set_render_target(nullptr);
    rebuild_map_view_texture();
    for (const Case& c : cases) {
        c.set();
        SDL_Rect covered;
        EXPECT_EQ(map_view_covers(&covered), c.hidden) << c.state;
        const bool kept_current = map_texture_current;
        // The canvas: stripes, that any part copied amiss would show; the
        // window painted over (told), that any part left out would show.
        for (int y = 0; y < CANVAS_H; y += 8) fill_canvas_rect(0, y, CANVAS_W, 4, map_rgb(y % 256, 90, 200 - y % 200));
        note_window_drawn();
        SDL_SetRenderDrawColor(game_renderer, 250, 250, 0, 255);
        SDL_RenderClear(game_renderer);
        SDL_SetRenderDrawColor(game_renderer, 0, 0, 0, 255);
        present_screen();
        const std::vector<Uint32> shown = whole_frame();
        map_texture_current = kept_current;
        auto* kept_cover = map_view_cover;
        map_view_cover = nullptr;
        present_screen();
        map_view_cover = kept_cover;
        map_texture_current = kept_current;
        EXPECT_TRUE(shown == whole_frame()) << c.state;
        // Drawn over (a night, a flash) the view is composed anew for the next case.
        SDL_SetTextureBlendMode(map_view_texture, SDL_BLENDMODE_NONE);
        map_lighting_on = false;
        eyes_closed = false;
        map_fade_running = false;
        flash_r = flash_g = flash_b = 0;
        set_map_view_geometry(1.0f);
        rebuild_map_view_texture();
    }
}

// A frame over the map view lays only the canvas's rows that the window
// does not show already: whatever changed since the last frame, on the
// canvas or on the window itself, the frame is the one drawn whole.
TEST_F(MapOverlay, AFrameOverTheMapViewIsTheFrameDrawnWholeWhateverChangedBefore) {
    struct Case {
        const char* what;
        void (*change)();
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"a row above the map", [] { fill_canvas_rect(100, 30, 300, 1, map_rgb(250, 10, 10)); }},
        {"rows below the map", [] { fill_canvas_rect(0, 560, CANVAS_W, 20, map_rgb(10, 250, 10)); }},
        {"a pixel left of it", [] { fill_canvas_rect(3, 300, 1, 1, map_rgb(1, 2, 3)); }},
        {"the side panel's rows", [] {
             for (int y = 90; y < 540; y += 3) fill_canvas_rect(470 + y % 300, y, 7, 2, map_rgb(y % 256, 7, 9));
         }},
        {"the window drawn on (told)", [] {
             note_window_drawn();
             SDL_SetRenderDrawColor(game_renderer, 200, 200, 0, 255);
             const SDL_Rect on_window[] = {{0, 0, 800, 4}, {600, 300, 50, 50}, {2, 500, 5, 5}};
             SDL_RenderFillRects(game_renderer, on_window, 3);
             SDL_SetRenderDrawColor(game_renderer, 0, 0, 0, 255);
         }},
    };
    fill_base(0, 200, 0);
    rebuild_map_view_texture();
    map_texture_current = true;
    stripe_canvas();
    present_screen();
    for (const Case& c : cases) {
        c.change();
        EXPECT_TRUE(frame_is_the_one_drawn_whole()) << c.what;
    }
}

// Frame after frame over the map view, only the canvas's rows drawn since
// the last such frame are compared with the window: whatever drew them,
// the frame is the one drawn whole (a build with the self-checks compares
// the other rows too, and stops at one that differs).
TEST_F(MapOverlay, AFrameAfterAFrameLaysWhatEveryDrawingLaidOnTheCanvas) {
    struct Case {
        const char* what;
        void (*draw)();
    };
    const Case cases[] = {
        {"a rectangle above the map", [] { fill_canvas_rect(100, 30, 300, 2, map_rgb(250, 10, 10)); }},
        {"text in the side panel", [] { draw_text_at(480, 300, "Some words", map_rgb(255, 255, 0), 1); }},
        {"a line across the panel", [] { draw_line(470, 100, 790, 140, map_rgb(1, 250, 3)); }},
        {"a box laid over everything",
         [] { draw_translucent_rect(0, 550, CANVAS_W, 30, map_rgb(200, 0, 200), 128); }},
        {"a picture laid below the map",
         [] {
             SDL_Surface* p = SDL_CreateRGBSurfaceWithFormat(0, 60, 20, 32, canvas->format->format);
             ASSERT_NE(p, nullptr);
             SDL_FillRect(p, nullptr, SDL_MapRGB(p->format, 9, 200, 200));
             lay_surface(p, canvas, 600, 570);
             SDL_FreeSurface(p);
         }},
        {"a snapshot laid back",
         [] {
             take_screen_snapshot();
             fill_canvas_rect(0, 0, CANVAS_W, CANVAS_H, map_rgb(90, 90, 90));
             restore_screen_snapshot_with_map();
             fill_canvas_rect(0, 0, CANVAS_W, CANVAS_H, map_rgb(30, 60, 90));
             take_screen_snapshot();
             map_view_state = 0;
             restore_screen_snapshot();
             map_view_state = 1;
         }},
        {"the message line", [] {
             show_message("Words on the message line.");
             show_message("And more of them, scrolled up.");
         }},
    };
    fill_base(0, 200, 0);
    rebuild_map_view_texture();
    map_texture_current = true;
    stripe_canvas();
    for (const Case& c : cases) {
        present_screen();  // compared whole: the window showed a frame drawn whole
        present_screen();
        c.draw();
        EXPECT_TRUE(frame_is_the_one_drawn_whole()) << c.what;
    }
}

// Pixels drawn on the canvas with nothing told are not compared with the
// window's, whether nothing of their row was told or only other columns of
// it: a build with the self-checks stops the program there, naming the row
// and the columns; any other leaves the window's pixels as they were.
TEST_F(MapOverlay, PixelsDrawnWithNothingToldAreLeftOutOrCaughtByTheSelfChecks) {
    struct Case {
        const char* what;
        void (*tell)();
    };
    const Case cases[] = {
        {"nothing of the row told", [] {}},
        {"other columns of the row told", [] { canvas_area_drawn(100, 40, 10, 1); }},
    };
    fill_base(0, 200, 0);
    rebuild_map_view_texture();
    map_texture_current = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill_canvas_rect(0, 0, CANVAS_W, CANVAS_H, map_rgb(0, 0, 40));
        present_screen();
        present_screen();
        const auto paint = [] {
            static_cast<Uint32*>(canvas->pixels)[size_t(40) * size_t(canvas->pitch) / 4 + 500] = map_rgb(250, 0, 0);
        };
#ifdef KSM_SELF_CHECKS
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_DEATH(
            {
                c.tell();
                paint();
                present_screen();
            },
            "canvas's row 40 was drawn with nothing told: it differs from the window's in columns 500 to 500");
        paint();  // (the death test's child painted its own canvas)
#else
        c.tell();
        paint();
        present_screen();
        EXPECT_TRUE(same_rgb(frame_pixel(500, 40), 0, 0, 40));
#endif
        // Told, it goes up.
        canvas_area_drawn(500, 40, 1, 1);
        present_screen();
        EXPECT_TRUE(same_rgb(frame_pixel(500, 40), 250, 0, 0));
    }
}

// Frame after frame of an unchanged view (a long task's steps between two
// redraws of the map) the window keeps the view's copy the last frame laid:
// a mark drawn on the window's map part, untold, stays. Whatever changed
// the view or drew over the window since, the next frame is the one drawn
// whole.
TEST_F(MapOverlay, AFrameOfAnUnchangedViewKeepsTheCopyTheWindowShows) {
    const SDL_Rect over_map = {100, 200, 40, 30};  // inside the map rectangle
    const auto mark_window = [&](Uint8 red) {
        SDL_SetRenderDrawColor(game_renderer, red, 0, 250, 255);
        SDL_RenderFillRect(game_renderer, &over_map);
        SDL_SetRenderDrawColor(game_renderer, 0, 0, 0, 255);
    };
    struct Case {
        const char* what;
        void (*change)();
    };
    const Case cases[] = {
        {"the base drawn on", [] {
             set_render_target(map_base_texture);
             note_kept_target_drawn();
             SDL_SetRenderDrawColor(game_renderer, 250, 0, 0, 255);
             const SDL_Rect r = {400, 450, 60, 60};
             SDL_RenderFillRect(game_renderer, &r);
             set_render_target(nullptr);
         }},
        {"the view composed anew", [] { map_texture_current = false; }},
        {"a night falling", [] {
             map_lighting_on = true, night_tint_r = 90, night_tint_g = 90, night_tint_b = 140;
             map_texture_current = false;
         }},
        {"the view zoomed", [] { set_map_view_geometry(2.0f); }},
        {"the view's colour changed", [] { SDL_SetTextureColorMod(map_view_texture, 200, 100, 50); }},
        {"a flash", [] { flash_g = 80; }},
        {"the eyes closed", [] { eyes_closed = true; }},
        {"a frame of an effect shown over the map", [] {
             SDL_SetRenderDrawColor(game_renderer, 9, 99, 9, 255);
             const SDL_Rect r = {20, 90, 400, 400};
             SDL_RenderFillRect(game_renderer, &r);
             present_renderer();
         }},
        {"a draw over the map told", [] {
             note_window_drawn();
             SDL_SetRenderDrawColor(game_renderer, 99, 9, 9, 255);
             const SDL_Rect r = {20, 90, 400, 400};
             SDL_RenderFillRect(game_renderer, &r);
         }},
        {"a frame held", [] {
             present_hold = true;
             fill_canvas_rect(0, 0, CANVAS_W, CANVAS_H, map_rgb(70, 0, 0));
             map_view_state = 0;
             present_screen();
             map_view_state = 1;
             present_hold = false;
         }},
        {"the whole canvas shown without the view", [] {
             map_view_state = 0;
             present_screen();
             map_view_state = 1;
         }},
    };
    for (const Case& c : cases) {
        fill_base(0, 200, 0);
        rebuild_map_view_texture();
        map_texture_current = true;
        for (int y = 0; y < CANVAS_H; y += 8) fill_canvas_rect(0, y, CANVAS_W, 4, map_rgb(y % 256, 90, 200 - y % 200));
        present_screen();
        present_screen();
        // Nothing changed: the window's map part is left as it is.
        mark_window(1);
        present_screen();
        EXPECT_TRUE(same_rgb(frame_pixel(over_map.x + 5, over_map.y + 5), 1, 0, 250)) << c.what;
        c.change();
        present_screen();
        const std::vector<Uint32> shown = whole_frame();
        auto* kept_cover = map_view_cover;
        map_view_cover = nullptr;  // the canvas uploaded whole, and the view laid over it
        present_screen();
        map_view_cover = kept_cover;
        EXPECT_TRUE(shown == whole_frame()) << c.what;
        map_lighting_on = false;
        eyes_closed = false;
        flash_r = flash_g = flash_b = 0;
        set_map_view_geometry(1.0f);
        SDL_SetTextureColorMod(map_view_texture, 255, 255, 255);
    }
}

// The composed view is the base picture with each channel scaled by the
// night tint and a dream's colours, whatever the view texture held before.
TEST_F(MapOverlay, TheComposedViewIsTheBaseScaledByItsTint) {
    struct Case {
        const char* name;
        bool lighting, dreaming;
        int tint_r, tint_g, tint_b;
        int r, g, b;  // the base's (200, 160, 120) as shown
    };
    const Case cases[] = {
        {"a white tint", true, false, 255, 255, 255, 200, 160, 120},
        {"a night tint", true, false, 90, 90, 140, 70, 56, 65},
        {"a dream by day", false, true, 90, 90, 140, 184, 94, 120},
        {"a dream at night", true, true, 90, 90, 140, 64, 32, 65},
    };
    for (const Case& c : cases) {
        fill_base(200, 160, 120);
        set_render_target(map_view_texture);
        note_kept_target_drawn();
        SDL_SetRenderDrawColor(game_renderer, 250, 10, 10, 255);
        SDL_RenderClear(game_renderer);
        set_render_target(nullptr);
        map_lighting_on = c.lighting;
        map_dreaming = c.dreaming;
        night_tint_r = c.tint_r, night_tint_g = c.tint_g, night_tint_b = c.tint_b;
        rebuild_map_view_texture();
        map_texture_current = true;
        present_screen();
        map_texture_current = false;
        const SDL_Color shown = frame_pixel(60, 120);
        EXPECT_TRUE(same_rgb(shown, c.r, c.g, c.b))
            << c.name << ": " << int(shown.r) << "," << int(shown.g) << "," << int(shown.b);
    }
    map_dreaming = false;
    night_tint_r = night_tint_g = night_tint_b = 255;
}

// The view laid now is the one composed last, over the canvas uploaded,
// and no frame is shown; a refresh leaves both textures dark grey.
TEST_F(MapOverlay, TheViewLaidNowIsTheOneComposedAndARefreshGreysTheTextures) {
    ScreenshotSeam seam(folder_);
    map_lighting_on = true;
    night_tint_r = 90, night_tint_g = 90, night_tint_b = 140;
    fill_base(200, 160, 120);
    rebuild_map_view_texture();
    fill_base(0, 200, 0);  // drawn after the composition
    fill_canvas_rect(600, 400, 10, 10, map_rgb(1, 2, 3));
    const int shown = test_screenshot_count();
    render_map_view_now();
    EXPECT_EQ(test_screenshot_count(), shown);
    EXPECT_TRUE(same_rgb(frame_pixel(60, 120), 70, 56, 65));
    EXPECT_TRUE(same_rgb(frame_pixel(605, 405), 1, 2, 3));

    map_lighting_on = false;
    night_tint_r = night_tint_g = night_tint_b = 255;
    refresh_map_textures();
    for (SDL_Texture* t : {map_base_texture, map_view_texture})
        for (const SDL_Rect at : {SDL_Rect{5, 5, 1, 1}, SDL_Rect{400, 500, 1, 1}}) {
            Uint32 p = 0;
            ASSERT_TRUE(read_target_pixels(t, at, &p));
            EXPECT_EQ(p & 0xFFFFFF, 0x0A0A0Au) << at.x;
        }
    present_screen();
    EXPECT_TRUE(same_rgb(frame_pixel(60, 120), 10, 10, 10));
}

// A flash over the map view is its colour, pixel for pixel, over the whole
// map rectangle and its frame line, whatever the canvas and the view hold.
TEST_F(MapOverlay, AFlashCoversTheMapWithItsColourExactly) {
    fill_base(0, 200, 0);
    const SDL_Rect m = map_view.view;
    const SDL_Rect flashed = {m.x - 1, m.y - 1, m.w + 1, m.h + 1};
    const SDL_Color colours[] = {{52, 0, 0, 255}, {0, 26, 51, 255}, {1, 127, 255, 255}, {255, 255, 254, 255}};
    for (const SDL_Color& c : colours) {
        flash_r = c.r, flash_g = c.g, flash_b = c.b;
        present_screen();
        SDL_Surface* shot = read_renderer_output();
        ASSERT_NE(shot, nullptr);
        int wrong = 0;
        for (int y = flashed.y; y < flashed.y + flashed.h; ++y)
            for (int x = flashed.x; x < flashed.x + flashed.w; ++x)
                wrong += !same_rgb(pixel_of(shot, x, y), c.r, c.g, c.b);
        SDL_FreeSurface(shot);
        EXPECT_EQ(wrong, 0) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
    flash_r = flash_g = flash_b = 0;
}

}  // namespace

// The ground of a redraw kept: whatever was drawn over the base since, the
// ground laid at the end is, in the part shown, the ground its copies make
// when drawn one by one on a cleared part, and the tiles keep their look.
namespace {

struct GroundTile {
    int texture;  // 0 or 1
    SDL_Rect src, dst;
    double angle;
    SDL_BlendMode blend;
    Uint8 r, g, b, a;
};

// A 16 x 16 tile picture of translucent stripes, different for each seed.
SDL_Texture* striped_tile(int seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) return nullptr;
    auto* p = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const Uint32 a = Uint32((x * 17 + y * 5 + seed * 40) & 255);
            p[y * s->pitch / 4 + x] = (a << 24) | (Uint32((x * 16 + seed * 70) & 255) << 16) |
                                      (Uint32((y * 16) & 255) << 8) | Uint32((seed * 90 + x * y) & 255);
        }
    SDL_Texture* t = SDL_CreateTextureFromSurface(game_renderer, s);
    SDL_FreeSurface(s);
    if (t != nullptr) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

struct Look {
    SDL_BlendMode blend;
    Uint8 r, g, b, a;
    bool operator==(const Look&) const = default;
};

Look look(SDL_Texture* t) {
    Look l{SDL_BLENDMODE_NONE, 0, 0, 0, 0};
    SDL_GetTextureBlendMode(t, &l.blend);
    SDL_GetTextureColorMod(t, &l.r, &l.g, &l.b);
    SDL_GetTextureAlphaMod(t, &l.a);
    return l;
}

// The copies as the tile drawing makes them: the look set, the copy handed
// to the kept ground (or made, told as every drawing on a texture is), the
// tile's resting look put back.
void lay_tiles(SDL_Texture* const (&tiles)[2], const std::vector<GroundTile>& copies, const Look& resting) {
    for (const GroundTile& g : copies) {
        SDL_Texture* t = tiles[g.texture];
        SDL_SetTextureBlendMode(t, g.blend);
        SDL_SetTextureColorMod(t, g.r, g.g, g.b);
        SDL_SetTextureAlphaMod(t, g.a);
        if (!hold_ground_copy(t, g.src, g.dst, g.angle)) {
            note_kept_target_drawn();
            if (g.angle != 0.0) SDL_RenderCopyEx(game_renderer, t, &g.src, &g.dst, g.angle, nullptr, SDL_FLIP_NONE);
            else SDL_RenderCopy(game_renderer, t, &g.src, &g.dst);
        }
        SDL_SetTextureBlendMode(t, resting.blend);
        SDL_SetTextureColorMod(t, resting.r, resting.g, resting.b);
        SDL_SetTextureAlphaMod(t, resting.a);
    }
}

// The base's part, pixel by pixel.
std::vector<Uint32> base_part(const SDL_Rect& part) {
    std::vector<Uint32> out(size_t(part.w) * size_t(part.h));
    SDL_Texture* old = SDL_GetRenderTarget(game_renderer);
    set_render_target(map_base_texture);
    EXPECT_EQ(SDL_RenderReadPixels(game_renderer, &part, SDL_PIXELFORMAT_ARGB8888, out.data(), part.w * 4), 0);
    set_render_target(old);
    return out;
}

}  // namespace

TEST_F(MapOverlay, AKeptGroundIsTheGroundItsCopiesMake) {
    ASSERT_NE(map_base_texture, nullptr);
    SDL_Texture* tiles[2] = {striped_tile(1), striped_tile(2)};
    ASSERT_NE(tiles[0], nullptr);
    ASSERT_NE(tiles[1], nullptr);
    // The look the tiles are left with between drawings, not the default.
    const Look resting{SDL_BLENDMODE_BLEND, 250, 240, 230, 220};
    for (SDL_Texture* t : tiles) {
        SDL_SetTextureColorMod(t, resting.r, resting.g, resting.b);
        SDL_SetTextureAlphaMod(t, resting.a);
    }
    SDL_Rect part = map_shown_part();
    const int x0 = part.x, y0 = part.y;
    const std::vector<GroundTile> ground_a = {
        {0, {0, 0, 16, 16}, {x0 + 3, y0 + 4, 16, 16}, 0.0, SDL_BLENDMODE_BLEND, 255, 255, 255, 255},
        {1, {0, 0, 16, 16}, {x0 + 10, y0 + 9, 16, 16}, 0.0, SDL_BLENDMODE_BLEND, 200, 120, 90, 160},
        {0, {4, 4, 8, 8}, {x0 + 12, y0 + 12, 8, 8}, 0.0, SDL_BLENDMODE_ADD, 90, 90, 200, 128},
        {1, {0, 0, 16, 16}, {x0 + 20, y0 + 2, 16, 16}, 30.0, SDL_BLENDMODE_BLEND, 255, 255, 255, 200},
        // Over the part's edge: only what is inside is seen.
        {0, {0, 0, 16, 16}, {x0 - 6, y0 + 20, 16, 16}, 0.0, SDL_BLENDMODE_BLEND, 255, 255, 255, 255},
    };
    std::vector<GroundTile> ground_b = ground_a;
    ground_b[1].a = 161;  // one alpha apart
    std::vector<GroundTile> ground_c = ground_a;
    ground_c.pop_back();

    const auto clear_part = [&] {
        note_kept_target_drawn();
        SDL_SetRenderDrawBlendMode(game_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(game_renderer, 0, 0, 0, 255);
        SDL_RenderFillRect(game_renderer, &part);
    };
    // What the redraw draws over its ground: a creature somewhere else each
    // time.
    int step = 0;
    const auto draw_over = [&] {
        ++step;
        const SDL_Rect src = {0, 0, 16, 16}, dst = {x0 + (step * 7) % 30, y0 + (step * 5) % 25, 16, 16};
        note_kept_target_drawn();
        SDL_RenderCopy(game_renderer, tiles[step % 2], &src, &dst);
    };
    // A redraw: the ground kept (the part cleared first), or drawn plainly.
    const auto redraw = [&](const std::vector<GroundTile>& ground, bool kept, bool spill) {
        set_render_target(map_base_texture);
        if (kept) begin_kept_ground(map_base_texture, nullptr, part);
        else clear_part();
        lay_tiles(tiles, std::vector<GroundTile>(ground.begin(), ground.begin() + 2), resting);
        if (spill) {
            // Something drawn elsewhere meanwhile: the ground listed so far
            // is made at once.
            set_render_target(map_view_texture);
            const SDL_Rect r = {0, 0, 16, 16};
            EXPECT_FALSE(hold_ground_copy(tiles[0], r, r, 0.0));
            note_kept_target_drawn();
            SDL_RenderCopy(game_renderer, tiles[0], &r, &r);
            set_render_target(map_base_texture);
        }
        lay_tiles(tiles, std::vector<GroundTile>(ground.begin() + 2, ground.end()), resting);
        if (kept) {
            end_kept_ground(part);
            end_kept_frame();
        }
        const std::vector<Uint32> pixels = base_part(part);
        draw_over();
        set_render_target(nullptr);
        return pixels;
    };

    struct Round {
        const char* what;
        const std::vector<GroundTile>* ground;
        bool spill;
    };
    const Round rounds[] = {
        {"a first ground", &ground_a, false},
        {"the same again (now kept)", &ground_a, false},
        {"the same a third time (laid back)", &ground_a, false},
        {"the same a fourth time", &ground_a, false},
        {"one alpha changed", &ground_b, false},
        {"that again", &ground_b, false},
        {"and again", &ground_b, false},
        {"back to the first", &ground_a, false},
        {"a copy fewer", &ground_c, false},
        {"the first, with a drawing elsewhere meanwhile", &ground_a, true},
        {"the first", &ground_a, false},
        {"the first", &ground_a, false},
    };
    for (const Round& r : rounds) {
        const std::vector<Uint32> plain = redraw(*r.ground, false, false);
        const std::vector<Uint32> kept = redraw(*r.ground, true, r.spill);
        EXPECT_TRUE(plain == kept) << r.what;
        for (SDL_Texture* t : tiles) EXPECT_TRUE(look(t) == resting) << r.what;
    }
    // Another part shown (a zoomed view) is never given the old part's
    // picture.
    const SDL_Rect unzoomed = part;
    set_map_view_geometry(2.0f);
    part = map_shown_part();
    set_map_view_geometry(1.0f);
    ASSERT_FALSE(part.w == unzoomed.w && part.h == unzoomed.h);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(redraw(ground_a, false, false) == redraw(ground_a, true, false)) << i;
    part = unzoomed;

    // Laid back, not drawn: a tile picture changed behind the tile table's
    // back (which tells every texture it makes or destroys) does not show
    // in the ground kept, until the ground changes.
    redraw(ground_a, true, false);
    redraw(ground_a, true, false);
    const std::vector<Uint32> before = redraw(ground_a, true, false);
    std::vector<Uint32> black(16 * 16, 0xFF000000u);
    ASSERT_EQ(SDL_UpdateTexture(tiles[0], nullptr, black.data(), 16 * 4), 0);
    EXPECT_TRUE(redraw(ground_a, true, false) == before);
    EXPECT_FALSE(redraw(ground_a, false, false) == before);

    forget_kept_ground();
    for (SDL_Texture* t : tiles) SDL_DestroyTexture(t);
}

// A whole redraw kept: the part cleared, the ground, then the rest listed up
// to its end. Whatever the redraws before it were and whatever was drawn on
// the base in between (told, as every drawing on it is), the part shown is
// the one the clear and the copies make drawn one by one; a redraw that
// lists what the last one left draws nothing at all.
TEST_F(MapOverlay, AWholeRedrawLikeTheLastLeavesThePictureItWouldDraw) {
    ASSERT_NE(map_base_texture, nullptr);
    ASSERT_NE(map_view_texture, nullptr);
    SDL_Texture* tiles[2] = {striped_tile(3), striped_tile(4)};
    ASSERT_NE(tiles[0], nullptr);
    ASSERT_NE(tiles[1], nullptr);
    const SDL_Rect part = map_shown_part();
    const int x0 = part.x, y0 = part.y;
    const std::vector<GroundTile> ground = {
        {0, {0, 0, 16, 16}, {x0 + 3, y0 + 4, 16, 16}, 0.0, SDL_BLENDMODE_BLEND, 255, 255, 255, 255},
        {1, {0, 0, 16, 16}, {x0 + 10, y0 + 9, 16, 16}, 0.0, SDL_BLENDMODE_BLEND, 200, 120, 90, 160},
    };
    std::vector<GroundTile> ground_moved = ground;
    ground_moved[1].dst.x += 1;
    const std::vector<GroundTile> rest_a = {
        {1, {0, 0, 16, 16}, {x0 + 30, y0 + 20, 16, 16}, 0.0, SDL_BLENDMODE_BLEND, 255, 255, 255, 255},
        {0, {0, 0, 16, 16}, {x0 + 5, y0 + 7, 16, 16}, 0.0, SDL_BLENDMODE_ADD, 90, 90, 200, 128},
    };
    std::vector<GroundTile> rest_b = rest_a;
    rest_b[0].dst.y += 2;  // a creature a step away
    const Look resting{SDL_BLENDMODE_BLEND, 255, 255, 255, 255};
    const auto lay = [&](const std::vector<GroundTile>& copies) { lay_tiles(tiles, copies, resting); };
    // The picture drawn one by one, on the view texture.
    const auto plain = [&](const std::vector<GroundTile>& g, const std::vector<GroundTile>& r) {
        set_render_target(map_view_texture);
        note_kept_target_drawn();
        SDL_SetRenderDrawBlendMode(game_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(game_renderer, 0, 0, 0, 255);
        SDL_RenderFillRect(game_renderer, &part);
        lay(g);
        lay(r);
        std::vector<Uint32> out(size_t(part.w) * size_t(part.h));
        EXPECT_EQ(SDL_RenderReadPixels(game_renderer, &part, SDL_PIXELFORMAT_ARGB8888, out.data(), part.w * 4), 0);
        set_render_target(nullptr);
        return out;
    };
    enum Between { NOTHING, TOLD_FILL, SPILL };
    // The redraw kept on the base; `between`: what happens before it, or amid
    // its rest (a copy aimed at another target).
    const auto kept = [&](const std::vector<GroundTile>& g, const std::vector<GroundTile>& r, Between between) {
        set_render_target(map_base_texture);
        if (between == TOLD_FILL) {
            note_kept_target_drawn();
            SDL_SetRenderDrawColor(game_renderer, 250, 0, 0, 255);
            const SDL_Rect spot = {x0 + 40, y0 + 40, 5, 5};
            SDL_RenderFillRect(game_renderer, &spot);
        }
        begin_kept_ground(map_base_texture, nullptr, part);
        lay(g);
        end_kept_ground(part);
        lay(std::vector<GroundTile>(r.begin(), r.begin() + 1));
        if (between == SPILL) {
            set_render_target(map_view_texture);
            const SDL_Rect q = {0, 0, 16, 16};
            EXPECT_FALSE(hold_ground_copy(tiles[0], q, q, 0.0));
            set_render_target(map_base_texture);
        }
        lay(std::vector<GroundTile>(r.begin() + 1, r.end()));
        end_kept_frame();
        return base_part(part);
    };
    struct Round {
        const char* what;
        const std::vector<GroundTile>* ground;
        const std::vector<GroundTile>* rest;
        Between between;
    };
    const Round rounds[] = {
        {"a first redraw", &ground, &rest_a, NOTHING},
        {"the same (the ground kept)", &ground, &rest_a, NOTHING},
        {"the same (nothing drawn)", &ground, &rest_a, NOTHING},
        {"the same again", &ground, &rest_a, NOTHING},
        {"a creature moved", &ground, &rest_b, NOTHING},
        {"that again", &ground, &rest_b, NOTHING},
        {"a fill told in between", &ground, &rest_b, TOLD_FILL},
        {"the same after it", &ground, &rest_b, NOTHING},
        {"the ground moved", &ground_moved, &rest_b, NOTHING},
        {"that again", &ground_moved, &rest_b, NOTHING},
        {"a copy elsewhere amid the rest", &ground_moved, &rest_b, SPILL},
        {"the same after it", &ground_moved, &rest_b, NOTHING},
        {"and again", &ground_moved, &rest_b, NOTHING},
    };
    for (const Round& r : rounds) {
        const std::vector<Uint32> want = plain(*r.ground, *r.rest);
        EXPECT_TRUE(kept(*r.ground, *r.rest, r.between) == want) << r.what;
    }

    // Nothing is drawn: a mark left on the base untold stays (the self
    // checks of the test builds stop at it).
    const auto mark = [&] {
        set_render_target(map_base_texture);
        SDL_SetRenderDrawColor(game_renderer, 0, 250, 0, 255);
        const SDL_Rect spot = {x0 + 60, y0 + 60, 3, 3};
        SDL_RenderFillRect(game_renderer, &spot);
        set_render_target(nullptr);
    };
    const std::vector<Uint32> before = kept(ground_moved, rest_b, NOTHING);
#ifdef KSM_SELF_CHECKS
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            mark();
            kept(ground_moved, rest_b, NOTHING);
        },
        "A map redraw left out as the last one's differs from it");
    mark();  // (the death test's child marked its own base)
#else
    mark();
    EXPECT_FALSE(kept(ground_moved, rest_b, NOTHING) == before);
#endif
    // Told, the next redraw draws it whole.
    set_render_target(map_base_texture);
    note_kept_target_drawn();
    EXPECT_TRUE(kept(ground_moved, rest_b, NOTHING) == before);
    set_render_target(nullptr);

    forget_kept_ground();
    for (SDL_Texture* t : tiles) SDL_DestroyTexture(t);
}

// The map view laid straight from the base: frame after frame in which the
// base was made the target but nothing was drawn on it (a redraw like the
// last), the window keeps the view's copy; a drawing on the base, told,
// shows at the next frame.
TEST_F(MapOverlay, AViewWhoseBaseNothingDrewOnStaysOnTheWindow) {
    // Drawings on the base, told as every one is.
    const auto fill_base_told = [](Uint8 r, Uint8 g, Uint8 b) {
        set_render_target(map_base_texture);
        note_kept_target_drawn();
        SDL_SetRenderDrawColor(game_renderer, r, g, b, 255);
        SDL_RenderClear(game_renderer);
        set_render_target(nullptr);
    };
    fill_base_told(0, 200, 0);
    map_texture_current = false;  // as after a redraw: the base is laid as the view
    present_screen();
    present_screen();
    const SDL_Rect over_map = {100, 200, 40, 30};
    const auto target_base_and_mark = [&] {
        set_render_target(map_base_texture);
        set_render_target(nullptr);
        SDL_SetRenderDrawColor(game_renderer, 1, 0, 250, 255);
        SDL_RenderFillRect(game_renderer, &over_map);
        SDL_SetRenderDrawColor(game_renderer, 0, 0, 0, 255);
    };
#ifdef KSM_SELF_CHECKS
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            target_base_and_mark();
            present_screen();
        },
        "The map view left on the window differs from its texture");
#else
    target_base_and_mark();
    present_screen();
    EXPECT_TRUE(same_rgb(frame_pixel(over_map.x + 5, over_map.y + 5), 1, 0, 250));
#endif
    fill_base_told(250, 0, 0);
    present_screen();
    EXPECT_TRUE(same_rgb(frame_pixel(over_map.x + 5, over_map.y + 5), 250, 0, 0));
}

// The view composed again over a base nothing drew on, in the same colours
// and with no glow to lay, is left as it was; a change of the tint, a
// drawing on the base (told) or a glow composes it anew, and each glow
// draws from the random numbers at every composition, as it always did.
TEST_F(MapOverlay, AViewComposedAgainOverAnUnchangedBaseIsLeftAsItWas) {
    fill_base(100, 100, 100);
    map_lighting_on = true;
    night_tint_r = night_tint_g = night_tint_b = 128;
    rebuild_map_view_texture();
    const SDL_Rect spot = {521, 580, 4, 4};  // in the part shown
    const auto view_pixel = [&] {
        Uint32 p[16];
        EXPECT_TRUE(read_target_pixels(map_view_texture, spot, p));
        return p[0];
    };
    const Uint32 tinted = view_pixel();
    const auto mark_view = [&] {
        set_render_target(map_view_texture);
        SDL_SetRenderDrawColor(game_renderer, 0, 250, 0, 255);
        SDL_RenderFillRect(game_renderer, &spot);
        set_render_target(nullptr);
    };
#ifdef KSM_SELF_CHECKS
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            mark_view();
            rebuild_map_view_texture();
        },
        "A composition of the map view left out differs from it");
#else
    mark_view();
    rebuild_map_view_texture();
    EXPECT_NE(view_pixel(), tinted);  // nothing composed: the mark stays
#endif
    night_tint_b = 127;
    rebuild_map_view_texture();
    EXPECT_NE(view_pixel(), tinted);
    night_tint_b = 128;
    rebuild_map_view_texture();
    EXPECT_EQ(view_pixel(), tinted);
    fill_base(100, 100, 100);
    rebuild_map_view_texture();
    EXPECT_EQ(view_pixel(), tinted);

    // A fire in view: every composition lays its glow, drawing anew.
    map_lights[0] = MapLight{PX + 2, PY, 3, true};
    for (int i = 0; i < 3; ++i) {
        const uint64_t before = random_state_now();
        rebuild_map_view_texture();
        EXPECT_NE(random_state_now(), before) << i;
    }
    map_lights[0] = MapLight{};
    map_lighting_on = false;
}
