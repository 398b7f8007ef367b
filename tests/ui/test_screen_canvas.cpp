// The canvas, the renderer and presenting frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/platform.h"
#include "support/screen_session.h"
#include "ui/backgrounds.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/font.h"
#include "ui/kept_picture.h"

namespace {

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void fill(int x, int y, int w, int h, int r, int g, int b) { fill_canvas_rect(x, y, w, h, map_rgb(r, g, b)); }

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
struct LeakCheckPause {
    LeakCheckPause() { __lsan_disable(); }
    ~LeakCheckPause() { __lsan_enable(); }
};
#else
struct LeakCheckPause {};
#endif

TEST(ScreenCanvas, StartUpReportsTheSoftwareRendererAndLogsItsStepsInOrder) {
    PlayFolder play;
    ScreenSession screen;
    std::string report = read_all("debug_renderer.txt");
    EXPECT_NE(report.find("RenderDriverInfo #0\n\r"), std::string::npos);
    EXPECT_NE(report.find("NAME: software\n\r"), std::string::npos);
    EXPECT_NE(report.find("Used renderer: software\n\r"), std::string::npos);
    EXPECT_NE(report.find("renderer is software fallback\n\r"), std::string::npos);
    // Every driver lists all 16 texture-format slots.
    size_t drivers = 0, formats = 0;
    for (size_t p = 0; (p = report.find("RenderDriverInfo #", p)) != std::string::npos; ++p) ++drivers;
    for (size_t p = 0; (p = report.find(" pixelformat: ", p)) != std::string::npos; ++p) ++formats;
    EXPECT_GT(drivers, 0u);
    EXPECT_EQ(formats, drivers * 16);

    std::string log = read_all("init_log.txt");
    const char* steps[] = {"create screen\n", "guiInit\n", "create_surfaces\n", "lataa_gui\n",
                           "load_sprites\n", "getbackgrounds\n", "NewGfx_loadtiledata\n"};
    size_t at = 0;
    for (const char* step : steps) {
        size_t found = log.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << " missing or out of order in:\n" << log;
        at = found + std::strlen(step);
    }
}

// SDL's blocks of a megabyte and more are whole large pages from the start
// (the pixels lie at the head of a block aligned to 2 MB, where SDL's own
// alignment of pixel rows puts them); a small one is an ordinary block.
TEST(ScreenCanvas, SdlPixelsOfAMegabyteAndMoreStartALargePage) {
    pixels_on_large_pages();
    constexpr uintptr_t LARGE_PAGE = uintptr_t(2) << 20;
    for (const int side : {600, 1800}) {
        SDL_Surface* s = SDL_CreateRGBSurface(0, side, side, 32, 0, 0, 0, 0);
        ASSERT_NE(s, nullptr);
        EXPECT_LT(reinterpret_cast<uintptr_t>(s->pixels) % LARGE_PAGE, 128u) << side;
        SDL_FreeSurface(s);
    }
    // A large block grown keeps what it held, and so does one shrunk to an
    // ordinary block.
    auto* bytes = static_cast<unsigned char*>(SDL_malloc(3 << 20));
    ASSERT_NE(bytes, nullptr);
    for (size_t i = 0; i < (3 << 20); i += 4096) bytes[i] = static_cast<unsigned char>(i >> 12);
    for (const size_t size : {size_t(5) << 20, size_t(100) << 10}) {
        bytes = static_cast<unsigned char*>(SDL_realloc(bytes, size));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(large_buffer_length(bytes) != 0, size >= (size_t(1) << 20)) << size;
        for (size_t i = 0; i < (100 << 10); i += 4096) ASSERT_EQ(bytes[i], static_cast<unsigned char>(i >> 12)) << size;
    }
    SDL_free(bytes);
}

TEST(ScreenCanvas, OldHardwareModeSelectsTheSoftwareRenderer) {
    // The system's GL driver behind the offscreen video driver keeps a few
    // allocations to the end of the process; they are not ours to report.
    [[maybe_unused]] LeakCheckPause pause_leak_check;
    PlayFolder play;
    play.write("ksm_ini.txt", "[OLD_HARDWARE_MODE:YES]\n");
    // The offscreen driver gives an accelerated renderer where there is one.
    while (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    {
        ScreenSession screen;
        std::string report = read_all("debug_renderer.txt");
        EXPECT_NE(report.find("TARGETTEXTURE FAIL !!\n\r"), std::string::npos) << report;
        EXPECT_NE(report.find(" SELECTING SOFTWARE RENDERER\n\r"), std::string::npos);
        EXPECT_NE(report.find("Used renderer: software\n\r"), std::string::npos);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_InitSubSystem(SDL_INIT_VIDEO);
}

TEST(ScreenCanvas, ACanvasRectangleIsStretchedOverTheWindow) {
    struct Case {
        int w, h;
        bool logical;
        int px, py;
    } cases[] = {
        {800, 600, true, 600, 400},
        {1600, 1200, true, 1200, 800},
        {1600, 1200, false, 1200, 800},
    };
    for (const Case& c : cases) {
        PlayFolder play;
        ScreenSession screen(c.w, c.h, c.logical);
        ScreenshotSeam seam(play);
        SDL_FillRect(canvas, nullptr, map_rgb(0, 0, 0));
        fill(550, 350, 100, 100, 168, 0, 0);
        present_screen();
        SDL_Surface* frame = seam.last_frame();
        ASSERT_NE(frame, nullptr) << c.w;
        EXPECT_EQ(frame->w, c.w);
        EXPECT_TRUE(same_rgb(pixel_of(frame, c.px, c.py), 168, 0, 0)) << c.w << " logical " << c.logical;
        EXPECT_TRUE(same_rgb(pixel_of(frame, c.px / 4, c.py / 4), 0, 0, 0));
        SDL_FreeSurface(frame);
    }
}

TEST(ScreenCanvas, SwitchesHoldBackPresentsAndMapViewStateTwoLastsOneFrame) {
    PlayFolder play;
    ScreenSession screen;
    ScreenshotSeam seam(play);
    int before = test_screenshot_count();
    no_flush = true;
    present_screen();
    no_flush = false;
    present_hold = true;
    present_screen();
    present_hold = false;
    EXPECT_EQ(test_screenshot_count(), before);  // nothing was shown
    map_view_state = 2;
    EXPECT_EQ(present_screen(7), 7);
    EXPECT_EQ(map_view_state, 0);
    EXPECT_EQ(test_screenshot_count(), before + 1);
}

TEST(ScreenCanvas, ScalingFollowsTheOutputWithoutALogicalSize) {
    PlayFolder play;
    {
        ScreenSession screen(1600, 1200, false);
        SDL_Rect r = {10, 20, 30, 40};
        scale_rect_to_output(&r);
        EXPECT_EQ(r.x, 20);
        EXPECT_EQ(r.y, 40);
        EXPECT_EQ(r.w, 60);
        EXPECT_EQ(r.h, 80);
        EXPECT_EQ(mouse_x_to_canvas(1200), 600);
        EXPECT_EQ(mouse_y_to_canvas(800), 400);
    }
    {
        ScreenSession screen(1600, 1200, true);
        SDL_Rect r = {10, 20, 30, 40};
        scale_rect_to_output(&r);
        EXPECT_EQ(r.x, 10);
        EXPECT_EQ(r.w, 30);
        // SDL hands mouse positions over in canvas space already.
        EXPECT_EQ(mouse_x_to_canvas(600), 600);
    }
}

TEST(ScreenCanvas, SaveUnderRestoresTheExactPixels) {
    PlayFolder play;
    ScreenSession screen;
    ScreenshotSeam seam(play);
    for (int y = 0; y < CANVAS_H; y += 7)
        for (int x = 0; x < CANVAS_W; x += 5) put_pixel(x, y, map_rgb(x & 255, y & 255, (x ^ y) & 255));
    SDL_Surface* before = SDL_ConvertSurface(canvas, canvas->format, 0);
    save_screen_under("askcount");
    draw_window(100, 100, 300, 200, "Covering", WIN_PLAIN_FILL, map_rgb(10, 200, 30));
    restore_screen_under("askcount");
    EXPECT_EQ(std::memcmp(before->pixels, canvas->pixels, size_t(canvas->pitch) * CANVAS_H), 0);
    SDL_Surface* frame = seam.last_frame();
    ASSERT_NE(frame, nullptr);
    SDL_Color c = pixel_of(frame, 250, 203);
    SDL_Color want = pixel_of(before, 250, 203);
    EXPECT_TRUE(same_rgb(c, want.r, want.g, want.b));
    SDL_FreeSurface(frame);
    free_screen_under("askcount");
    EXPECT_EQ(find_screen_under("askcount"), -1);

    // A rectangle restores only that part.
    SDL_Rect part = {10, 10, 20, 20};
    save_screen_under("resource", &part);
    fill(0, 0, 100, 100, 1, 2, 3);
    restore_screen_under("resource");
    EXPECT_TRUE(same_rgb(canvas_colour(5, 5), 1, 2, 3));
    SDL_Color inside = pixel_of(before, 15, 14);
    EXPECT_TRUE(same_rgb(canvas_colour(15, 14), inside.r, inside.g, inside.b));
    free_screen_under("resource");

    // One over the canvas's corner restores its part on the canvas, to the
    // pixel, and nothing beside it.
    SDL_Rect corner = {CANVAS_W - 6, CANVAS_H - 4, 20, 20};
    save_screen_under("corner", &corner);
    fill(CANVAS_W - 10, CANVAS_H - 10, 10, 10, 1, 2, 3);
    restore_screen_under("corner");
    for (const SDL_Point p : {SDL_Point{CANVAS_W - 1, CANVAS_H - 1}, SDL_Point{CANVAS_W - 6, CANVAS_H - 4}}) {
        const SDL_Color was = pixel_of(before, p.x, p.y);
        EXPECT_TRUE(same_rgb(canvas_colour(p.x, p.y), was.r, was.g, was.b)) << p.x << " " << p.y;
    }
    EXPECT_TRUE(same_rgb(canvas_colour(CANVAS_W - 7, CANVAS_H - 1), 1, 2, 3));
    free_screen_under("corner");

    // Saved again under its name, a part gives back what was under it the
    // second time, of the same size or another, and the whole canvas too.
    SDL_Rect window = {40, 50, 30, 20};
    save_screen_under("spend0", &window);
    fill(40, 50, 30, 20, 7, 8, 9);
    save_screen_under("spend0", &window);
    fill(40, 50, 30, 20, 200, 0, 0);
    restore_screen_under("spend0");
    EXPECT_TRUE(same_rgb(canvas_colour(55, 60), 7, 8, 9));
    SDL_Rect wider = {40, 50, 40, 20};
    const SDL_Color right = canvas_colour(75, 55);
    save_screen_under("spend0", &wider);
    fill(40, 50, 40, 20, 0, 0, 200);
    restore_screen_under("spend0");
    EXPECT_TRUE(same_rgb(canvas_colour(55, 60), 7, 8, 9));
    EXPECT_TRUE(same_rgb(canvas_colour(75, 55), right.r, right.g, right.b));
    save_screen_under("spend0");
    fill(0, 0, CANVAS_W, CANVAS_H, 0, 0, 0);
    save_screen_under("spend0");
    fill(0, 0, CANVAS_W, CANVAS_H, 9, 9, 9);
    restore_screen_under("spend0");
    EXPECT_TRUE(same_rgb(canvas_colour(400, 300), 0, 0, 0));
    free_screen_under("spend0");
    SDL_FreeSurface(before);

    // A name saved again while a slot before its own is free keeps one slot:
    // once freed, nothing of it is left to restore.
    save_screen_under("first");
    save_screen_under("infoview");
    free_screen_under("first");
    fill(0, 0, CANVAS_W, CANVAS_H, 1, 1, 1);
    save_screen_under("infoview");
    EXPECT_EQ(find_screen_under("infoview"), 1);
    free_screen_under("infoview");
    EXPECT_EQ(find_screen_under("infoview"), -1);
    fill(0, 0, CANVAS_W, CANVAS_H, 2, 2, 2);
    restore_screen_under("infoview");
    EXPECT_TRUE(same_rgb(canvas_colour(400, 300), 2, 2, 2));
}

// A drawing kept by its pixels is drawn again whenever drawing it would
// change the canvas: when its inputs change, when a pixel it laid was
// painted over (but under a picture to be laid over it next), when it
// blended (a blend over itself is another picture), and after a font is
// loaded; otherwise it is left out.
TEST(ScreenCanvas, AKeptDrawingIsDrawnAgainOnlyWhenItWouldChangeTheCanvas) {
    ScreenSession screen;
    KeptCanvasDrawing<int> kept;
    int drawings = 0;
    bool blend = false;
    auto drawing = [&](int value) {
        return [&drawings, &blend, value] {
            ++drawings;
            fill_canvas_rect(40, 30, 20, 10, map_rgb(value, 0, 0));
            draw_text_at(44, 31, "Ok", map_rgb(255, 255, 255), 1);
            if (blend) draw_translucent_rect(40, 30, 5, 5, map_rgb(0, 0, 255), 100);
        };
    };
    struct Step {
        const char* what;
        void (*before)();
        int value;
        bool drawn;
        const SDL_Rect* covered = nullptr;  // by a picture laid next
    };
    static const SDL_Rect cover{50, 35, 20, 10}, narrow{42, 33, 6, 10};
    const Step steps[] = {
        {"the first drawing", [] {}, 10, true},
        {"the same again", [] {}, 10, false},
        {"another input", [] {}, 11, true},
        {"a pixel of its fill painted over", [] { put_pixel(59, 39, map_rgb(1, 2, 3)); }, 11, true},
        {"a pixel amid its text painted over", [] { put_pixel(44, 30, map_rgb(1, 2, 3)); }, 11, true},
        {"a pixel beside it painted over", [] { put_pixel(70, 35, map_rgb(1, 2, 3)); }, 11, false},
        {"a pixel painted over where a picture laid next covers it", [] { put_pixel(59, 39, map_rgb(1, 2, 3)); }, 11,
         false, &cover},
        {"that pixel with nothing laid over it", [] {}, 11, true},
        {"a pixel painted over beside the picture laid next", [] { put_pixel(41, 31, map_rgb(1, 2, 3)); }, 11, true,
         &cover},
        {"the rows beside the picture laid next painted over", [] { fill_canvas_rect(40, 36, 5, 2, map_rgb(1, 2, 3)); },
         11, true, &cover},
        {"a pixel painted over right of a narrow picture laid next", [] { put_pixel(55, 36, map_rgb(1, 2, 3)); }, 11,
         true, &narrow},
        {"a pixel painted over under the narrow picture", [] { put_pixel(45, 36, map_rgb(1, 2, 3)); }, 11, false,
         &narrow},
        {"another input under the picture laid next", [] {}, 12, true, &cover},
        {"a font loaded",
         [] {
             // Whatever the load finds, the font the other tests use stays.
             std::vector<uint8_t> glyphs(sizeof font_glyphs);
             std::memcpy(glyphs.data(), font_glyphs, sizeof font_glyphs);
             load_font();
             std::memcpy(font_glyphs, glyphs.data(), sizeof font_glyphs);
         },
         12, true},
    };
    for (const Step& step : steps) {
        step.before();
        const int before = drawings;
        EXPECT_EQ(kept.draw(canvas, step.value, drawing(step.value), step.covered), step.drawn) << step.what;
        EXPECT_EQ(drawings - before, step.drawn ? 1 : 0) << step.what;
        EXPECT_TRUE(same_rgb(canvas_colour(58, 38), step.value, 0, 0)) << step.what;
    }
    blend = true;
    KeptCanvasDrawing<int> blended;
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(blended.draw(canvas, 11, drawing(11))) << "a blended drawing, time " << i;
}

// A kept picture laid on the canvas leaves its pixels there, whether the
// canvas held them already (nothing is laid then) or a pixel of it was
// painted over since; the canvas beside it is left alone. The same for a
// picture in another format than the canvas's, laid through its copy.
TEST(ScreenCanvas, AKeptPictureLaidOnTheCanvasLeavesItsPixelsThere) {
    ScreenSession screen;
    const Uint32 formats[] = {canvas->format->format, SDL_PIXELFORMAT_ABGR8888};
    for (const Uint32 format : formats) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 32, format);
        ASSERT_NE(picture, nullptr);
        for (int y = 0; y < picture->h; ++y)
            for (int x = 0; x < picture->w; ++x)
                static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x] =
                    SDL_MapRGB(picture->format, Uint8(40 * x), Uint8(60 * y), 200);
        KeptPicture<int> kept;
        kept.keep(picture, 1);
        const auto laid_whole = [&] {
            for (int y = 0; y < picture->h; ++y)
                for (int x = 0; x < picture->w; ++x)
                    if (!same_rgb(canvas_colour(30 + x, 20 + y), 40 * x, 60 * y, 200)) return false;
            return true;
        };
        fill(0, 0, 100, 100, 9, 9, 9);
        kept.lay(picture, canvas, 30, 20, panel_surface_draws());
        EXPECT_TRUE(laid_whole()) << "laid on another picture";
        kept.lay(picture, canvas, 30, 20, panel_surface_draws());
        EXPECT_TRUE(laid_whole()) << "laid where it stands";
        put_pixel(35, 23, map_rgb(1, 2, 3));
        put_pixel(36, 23, map_rgb(1, 2, 3));
        kept.lay(picture, canvas, 30, 20, panel_surface_draws());
        EXPECT_TRUE(laid_whole()) << "its last pixel painted over";
        EXPECT_TRUE(same_rgb(canvas_colour(36, 23), 1, 2, 3)) << "the pixel beside it";
        SDL_FreeSurface(picture);
    }
}

TEST(ScreenCanvas, SaveUnderSlotsReuseNamesAndTheFifthNameTakesSlotZero) {
    PlayFolder play;
    ScreenSession screen;
    const char* names[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        fill(0, 0, 1, 1, 10 * (i + 1), 0, 0);
        save_screen_under(names[i]);
        EXPECT_EQ(find_screen_under(names[i]), i);
    }
    fill(0, 0, 1, 1, 99, 0, 0);
    save_screen_under("b");  // same name: replaces that slot's copy
    EXPECT_EQ(find_screen_under("b"), 1);
    fill(0, 0, 1, 1, 0, 0, 0);
    restore_screen_under("b");
    EXPECT_TRUE(same_rgb(canvas_colour(0, 0), 99, 0, 0));
    save_screen_under("e");
    EXPECT_EQ(find_screen_under("e"), 0);
    EXPECT_EQ(find_screen_under("a"), -1);
    for (const char* n : {"b", "c", "d", "e"}) free_screen_under(n);
}

TEST(ScreenCanvas, SnapshotIsTakenOnceUntilRestored) {
    PlayFolder play;
    ScreenSession screen;
    fill(0, 0, 10, 10, 50, 60, 70);
    take_screen_snapshot();
    fill(0, 0, 10, 10, 1, 1, 1);
    take_screen_snapshot();  // pending: the first picture stays
    restore_screen_snapshot();
    EXPECT_TRUE(same_rgb(canvas_colour(3, 3), 50, 60, 70));
    fill(0, 0, 10, 10, 1, 1, 1);
    take_screen_snapshot();
    fill(0, 0, 10, 10, 9, 9, 9);
    restore_screen_snapshot();
    EXPECT_TRUE(same_rgb(canvas_colour(3, 3), 1, 1, 1));
}

TEST(ScreenCanvas, FadesEndWithoutTimeAndDarkenTheCanvas) {
    PlayFolder play;
    ScreenSession screen;
    fill(0, 0, CANVAS_W, CANVAS_H, 200, 200, 200);
    fade(canvas, 0.0f, 1);  // no time: straight to black, no division by zero
    EXPECT_TRUE(same_rgb(canvas_colour(400, 300), 0, 0, 0));
    SDL_Surface* picture = SDL_ConvertSurface(canvas, canvas->format, 0);
    SDL_FillRect(picture, nullptr, map_rgb(200, 100, 50));
    fade(picture, 0.05f, 0);  // from black to the picture
    EXPECT_TRUE(same_rgb(canvas_colour(400, 300), 200, 100, 50));
    SDL_FreeSurface(picture);
    fade_to_black_and_clear(0.0f);
    EXPECT_TRUE(same_rgb(canvas_colour(10, 10), 0, 0, 0));
}

TEST(ScreenCanvas, MissingPaletteFallsBackToTheBuiltInOne) {
    PlayFolder play(false);
    EXPECT_FALSE(load_palette("palette.nfo"));
    EXPECT_EQ(palette[15][0], 255);  // white
    EXPECT_EQ(palette[4][0], 170);   // dark red
    EXPECT_NE(read_all("init_log.txt").find("built-in palette"), std::string::npos);
    play.write("palette.nfo", std::string(100, '\x01'));  // short: not trusted
    EXPECT_FALSE(load_palette("palette.nfo"));
    EXPECT_EQ(palette[15][0], 255);
    // The installed palette is the same table.
    std::string real = read_all(std::string(KSM_DATA_DIR) + "/palette.nfo");
    ASSERT_EQ(real.size(), 3072u);
    play.write("palette.nfo", real);
    uint8_t builtin[256][3];
    std::memcpy(builtin, palette, sizeof builtin);
    EXPECT_TRUE(load_palette("palette.nfo"));
    EXPECT_EQ(std::memcmp(builtin, palette, sizeof builtin), 0);
}

TEST(ScreenCanvas, CachedBackgroundsAreWrittenAndAMissingOneIsDrawnAgain) {
    PlayFolder play;
    ScreenSession screen;
    render_cached_backgrounds();
    EXPECT_FALSE(no_flush);
    EXPECT_TRUE(play.exists("SKILLSBG.BMP"));
    ASSERT_TRUE(play.exists("RITUALSBG.BMP"));
    SDL_Surface* cached = SDL_LoadBMP("RITUALSBG.BMP");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->w, 800);
    SDL_FreeSurface(cached);
    // The title bar of the rituals page is in the cached picture.
    show_rituals_background();
    SDL_Color with_cache = canvas_colour(20, 12);
    remove_file("RITUALSBG.BMP");
    SDL_FillRect(canvas, nullptr, 0);
    show_rituals_background();
    SDL_Color drawn = canvas_colour(20, 12);
    EXPECT_TRUE(same_rgb(drawn, with_cache.r, with_cache.g, with_cache.b));
    EXPECT_FALSE(same_rgb(drawn, 0, 0, 0));
}

TEST(ScreenCanvas, ScreenshotWritesTheRendererOutput) {
    PlayFolder play;
    ScreenSession screen;
    fill(0, 0, 800, 600, 0, 168, 0);
    present_screen();
    save_screenshot();
    SDL_Surface* shot = SDL_LoadBMP("screenshot.bmp");
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(same_rgb(pixel_of(shot, 400, 300), 0, 168, 0));
    SDL_FreeSurface(shot);
}

// A picture laid with lay_surface leaves the pixels SDL's blit with no
// blending leaves, byte for byte, between every pair of 32-bit orders the
// game's surfaces come in and more, wholly inside the target, over its
// edges, and outside its clip rectangle.
TEST(ScreenCanvas, ALaidPictureLeavesThePixelsOfAPlainBlit) {
    const Uint32 formats[] = {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888,
                              SDL_PIXELFORMAT_BGR888,   SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_RGB565};
    struct Place {
        int x, y;
        bool clipped;
    };
    const Place places[] = {{2, 3, false}, {0, 0, false}, {9, 7, false}, {-2, 1, false}, {2, 3, true}};
    uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    const auto scramble = [&next](SDL_Surface* s) {
        auto* bytes = static_cast<uint8_t*>(s->pixels);
        for (int i = 0; i < s->h * s->pitch; ++i) bytes[i] = uint8_t(next() >> 24);
    };
    for (Uint32 from_format : formats)
        for (Uint32 to_format : formats)
            for (const Place& place : places) {
                SCOPED_TRACE(std::string(SDL_GetPixelFormatName(from_format)) + " on " +
                             SDL_GetPixelFormatName(to_format) + " at " + std::to_string(place.x) + "," +
                             std::to_string(place.y) + (place.clipped ? " clipped" : ""));
                SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, from_format);
                SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, 12, 9, 32, to_format);
                SDL_Surface* laid = SDL_CreateRGBSurfaceWithFormat(0, 12, 9, 32, to_format);
                ASSERT_TRUE(from && expected && laid);
                scramble(from);
                scramble(expected);
                std::memcpy(laid->pixels, expected->pixels, size_t(laid->h) * size_t(laid->pitch));
                if (place.clipped) {
                    const SDL_Rect clip{3, 2, 8, 7};
                    SDL_SetClipRect(expected, &clip);
                    SDL_SetClipRect(laid, &clip);
                }
                SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
                SDL_Rect dst{place.x, place.y, from->w, from->h};
                ASSERT_EQ(SDL_BlitSurface(from, nullptr, expected, &dst), 0) << SDL_GetError();
                SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
                lay_surface(from, laid, place.x, place.y);
                EXPECT_EQ(std::memcmp(laid->pixels, expected->pixels, size_t(laid->h) * size_t(laid->pitch)), 0);
                SDL_BlendMode mode = SDL_BLENDMODE_NONE;
                SDL_GetSurfaceBlendMode(from, &mode);
                EXPECT_EQ(mode, SDL_BLENDMODE_BLEND) << "the picture's own blend mode is left as it was";
                SDL_FreeSurface(from);
                SDL_FreeSurface(expected);
                SDL_FreeSurface(laid);
            }
}
