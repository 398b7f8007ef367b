/*
 * Opens a hidden window for the benchmarks that draw, and swaps the game's global state for that
 * of a timed wait and back again. The screen lives in globals and stays open once made, while a
 * WaitScene holds its changes only for its own lifetime. Both use one play folder, for the
 * start-up's output and for the key script. A scene does not open the screen itself, so a caller
 * that draws must call open_game_screen first and check its result. Scenes that overlap must end
 * in reverse order, because each puts back what it found.
 */
#include "bench_game_screen.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "bench_folder.h"
#include "base/debug_log.h"
#include "base/fatal.h"
#include "game/screen_hooks.h"
#include "game/shell_hooks.h"
#include "maps/weather.h"
#include "maps/weather_messages.h"
#include "objects/map_object_table.h"
#include "shell/connect.h"
#include "ui/catalogue.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "ui/sound.h"
#include "ui/canvas.h"
#include "ui/graphics.h"
#include "ui/input.h"

namespace {
BenchFolder& screen_folder() {
    static BenchFolder folder("game_screen");
    return folder;
}
}  // namespace

bool open_game_screen() {
    if (canvas != nullptr && game_renderer != nullptr) return true;
    // The last argument decides who wins: 0 keeps a video driver already chosen in the
    // environment, 1 forces the software renderer.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    if (!screen_folder().ok()) return false;
    // The start-up's reports go to the folder; the caller's folder is
    // taken again afterwards.
    char here[4096];
    const bool back = getcwd(here, sizeof here) != nullptr;
    screen_folder().enter();
    // SDL's video may already be running for another group, and then it is not started again.
    bool ok = (SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) || SDL_Init(SDL_INIT_VIDEO) == 0;
    if (ok && game_window == nullptr)
        game_window = SDL_CreateWindow("Kesmorra", 0, 0, CANVAS_W, CANVAS_H, SDL_WINDOW_HIDDEN);
    if (ok && game_window != nullptr) InitGr();
    // Failing to get back counts as failure even with the screen open, since the caller's relative
    // paths would lead into the wrong folder.
    if (back && chdir(here) != 0) return false;
    return canvas != nullptr && game_renderer != nullptr;
}

// The member initialisers do the saving: creating a Kept copies the globals as they stand at that
// moment. Another global to be preserved needs a member here and a line in the destructor.
struct WaitScene::Kept {
    decltype(exit_services) exits = exit_services;
    decltype(input_notice) notice = input_notice;
    decltype(debug_game_time) game_time = debug_game_time;
    decltype(message_log_stamp) stamp = message_log_stamp;
    decltype(catalogue_questions) questions = catalogue_questions;
    decltype(command_menu_services) menus = command_menu_services;
    decltype(sound_listener) listener = sound_listener;
    decltype(screen_hooks) screens = screen_hooks;
    decltype(shell_hooks) shell = shell_hooks;
    decltype(map_objects_renumbered) renumbered = map_objects_renumbered;
    HeldAir air = held_air;
    // The weather model: a wait steps it with the clock, and a scene that
    // sets the clock back steps it round a whole year to catch up.
    WeatherModel model = weather;
    WeatherRecord now = weather_now, before = weather_before;
    // Tells a variable that was not set from one set to an empty text; the first must be unset
    // again.
    bool had_keys = false;
    std::string old_keys;
};

// The initialiser list runs before the body, so the tables are copied before connect_floors
// changes them.
WaitScene::WaitScene() : kept_(new Kept) {
    connect_floors();
    const char* old = std::getenv("KSM_TEST_KEYS");
    kept_->had_keys = old != nullptr;
    // Copied as text, because the setenv below may invalidate the pointer getenv gave.
    if (old != nullptr) kept_->old_keys = old;
    const std::string path = screen_folder().path() + "/bench_keys.txt";
    // The unnamed stream closes at the end of this statement, so the script is fully written
    // before the key reading is reset.
    std::ofstream(path) << "[ESC]\n";
    setenv("KSM_TEST_KEYS", path.c_str(), 1);
    reset_test_keys();
}

WaitScene::~WaitScene() {
    if (kept_->had_keys) setenv("KSM_TEST_KEYS", kept_->old_keys.c_str(), 1);
    else unsetenv("KSM_TEST_KEYS");
    // The reset comes after the variable has its old value back, in the same order as in the
    // constructor.
    reset_test_keys();
    exit_services = kept_->exits;
    input_notice = kept_->notice;
    debug_game_time = kept_->game_time;
    message_log_stamp = kept_->stamp;
    catalogue_questions = kept_->questions;
    command_menu_services = kept_->menus;
    sound_listener = kept_->listener;
    screen_hooks = kept_->screens;
    shell_hooks = kept_->shell;
    map_objects_renumbered = kept_->renumbered;
    held_air = kept_->air;
    weather = kept_->model;
    weather_now = kept_->now;
    weather_before = kept_->before;
    // Set to false, not to a remembered value; a benchmark that wants silence sets the flag in its
    // own layout.
    messages_suppressed = false;
    delete kept_;
}
