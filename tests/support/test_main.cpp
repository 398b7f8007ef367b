// The test programs' entry: every test runs headless unless it chooses
// another driver itself, and every test must leave the process as it found
// it, so that a program run whole, in any order, gives each test the start
// a program of its own would.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "base/config.h"
#include "base/debug_log.h"
#include "base/platform.h"
#include "base/fatal.h"
#include "body/melee_exchange.h"
#include "body/skills.h"
#include "body/wound_checks.h"
#include "console/console.h"
#include "creatures/creature_senses.h"
#include "creatures/task_queue.h"
#include "game/clock.h"
#include "game/daily_update.h"
#include "game/screen_hooks.h"
#include "game/shell_hooks.h"
#include "game/spend_time.h"
#include "game/turn_state.h"
#include "maps/weather_messages.h"
#include "maps/local_store.h"
#include "objects/map_object_table.h"
#include "objects/ownership.h"
#include "shell/connect.h"
#include "shell/creation.h"
#include "shell/game_loop.h"
#include "support/created_character.h"
#include "support/play_folder.h"
#include "ui/catalogue.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "ui/sound.h"

namespace {

// A global a test may set for itself but must give back: the switches of
// the message line, the key reader and the quit request, the switches of
// the museum mode, the debug logs, the console, perception and the
// settlement rules, the character and installation folders the game's
// files go to, and the tables
// through which the floors are connected (a test that fills one with a fake
// of its own puts the real one back).
struct WatchedGlobal {
    const char* name;
    void* at;
    size_t size;
    bool text;
};

template <typename T>
WatchedGlobal watched(const char* name, T& global) {
    static_assert(std::is_trivially_copyable_v<T>, "a watched global is compared and put back byte for byte");
    return WatchedGlobal{name, &global, sizeof global, std::is_same_v<std::remove_extent_t<T>, char>};
}
#define KSM_WATCH(global) watched(#global, global)

const WatchedGlobal kWatched[] = {
    KSM_WATCH(messages_suppressed),
    KSM_WATCH(skip_message_pauses),
    KSM_WATCH(allow_repeated_message),
    KSM_WATCH(message_log_stamp),
    KSM_WATCH(quit_request),
    KSM_WATCH(museum_mode),
    KSM_WATCH(debug_logs_on),
    KSM_WATCH(debug_messages_on),
    KSM_WATCH(key_debug_on),
    KSM_WATCH(no_damage_switch),
    KSM_WATCH(time_skip_mode),
    KSM_WATCH(society_switch),
    KSM_WATCH(perception_on),
    KSM_WATCH(zoom_settlement_rules_on),
    KSM_WATCH(character_name),
    KSM_WATCH(install_folder),
    KSM_WATCH(menu_key_reader),
    KSM_WATCH(input_notice),
    KSM_WATCH(exit_services),
    KSM_WATCH(debug_game_time),
    KSM_WATCH(catalogue_questions),
    KSM_WATCH(command_menu_services),
    KSM_WATCH(sound_listener),
    KSM_WATCH(ambience_chooser),
    KSM_WATCH(sounds_playing),
    KSM_WATCH(screen_hooks),
    KSM_WATCH(shell_hooks),
    KSM_WATCH(map_objects_renumbered),
    KSM_WATCH(game_services),
    KSM_WATCH(task_queue_services),
    KSM_WATCH(clock_services),
    KSM_WATCH(daily_services),
    KSM_WATCH(spend_time_seams),
    KSM_WATCH(ownership_services),
    KSM_WATCH(player_dies_of_wound),
    KSM_WATCH(body_draw),
    KSM_WATCH(exchange_sound),
    KSM_WATCH(exchange_pause),
    KSM_WATCH(creation_dice),
    KSM_WATCH(held_air),
};

#undef KSM_WATCH

// The environment the game's test seams and SDL's drivers read.
const char* const kWatchedEnvironment[] = {
    "KSM_TEST_KEYS",   "KSM_TEST_SCREENSHOT", "KSM_TEST_SEED",      "KSM_TEST_SCENE",
    "SDL_VIDEODRIVER", "SDL_AUDIODRIVER",     "SDL_RENDER_DRIVER",  "SDL_DISKAUDIOFILE",
    "KSM_TEST_LINK_HOST",
};

struct ProcessState {
    std::vector<std::vector<unsigned char>> globals;
    std::vector<std::optional<std::string>> environment;
    std::string working_folder;
};

ProcessState take_state() {
    ProcessState s;
    for (const WatchedGlobal& g : kWatched) {
        const auto* bytes = static_cast<const unsigned char*>(g.at);
        s.globals.emplace_back(bytes, bytes + g.size);
    }
    for (const char* name : kWatchedEnvironment) {
        const char* value = std::getenv(name);
        s.environment.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    char folder[4096];
    s.working_folder = getcwd(folder, sizeof folder) ? folder : "";
    return s;
}

// A flag, a number or a text as its value; a table or a function as
// changed.
std::string shown(const std::vector<unsigned char>& bytes, bool text) {
    if (text) return "'" + std::string(reinterpret_cast<const char*>(bytes.data()), strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size())) + "'";
    if (bytes.size() == 1) return bytes[0] == 0 ? "false/0" : bytes[0] == 1 ? "true/1" : std::to_string(bytes[0]);
    if (bytes.size() == 4) {
        int32_t v;
        std::memcpy(&v, bytes.data(), sizeof v);
        return std::to_string(v);
    }
    return "";
}

std::string shown(const std::optional<std::string>& value) { return value ? "'" + *value + "'" : "unset"; }

// Names every watched thing that differs from `before`, as a failure of
// the running test (or test suite), and puts it back.
void check_and_restore(const ProcessState& before, const char* who) {
    const ProcessState now = take_state();
    for (size_t i = 0; i < std::size(kWatched); ++i) {
        if (now.globals[i] == before.globals[i]) continue;
        // A text is its words: what lies behind the terminator is no one's.
        if (kWatched[i].text && shown(now.globals[i], true) == shown(before.globals[i], true)) continue;
        const std::string was = shown(before.globals[i], kWatched[i].text),
                          is = shown(now.globals[i], kWatched[i].text);
        ADD_FAILURE() << who << " left the global " << kWatched[i].name << " changed"
                      << (was.empty() ? std::string() : " (" + was + " when it began, " + is + " now)")
                      << ": a fixture restores every global it sets. It is put back for the tests that follow.";
        std::memcpy(kWatched[i].at, before.globals[i].data(), kWatched[i].size);
    }
    bool keys_changed = false;
    for (size_t i = 0; i < std::size(kWatchedEnvironment); ++i) {
        if (now.environment[i] == before.environment[i]) continue;
        const char* name = kWatchedEnvironment[i];
        ADD_FAILURE() << who << " left the environment variable " << name << " " << shown(now.environment[i])
                      << " (" << shown(before.environment[i])
                      << " when it began): a test unsets the seams it sets. It is put back for the tests that follow.";
        if (before.environment[i])
            setenv(name, before.environment[i]->c_str(), 1);
        else
            unsetenv(name);
        keys_changed = keys_changed || std::strcmp(name, "KSM_TEST_KEYS") == 0;
    }
    if (keys_changed) reset_test_keys();
    if (now.working_folder != before.working_folder) {
        ADD_FAILURE() << who << " left the working folder at " << now.working_folder << " (it began in "
                      << before.working_folder << "): a play folder gives the old one back when it goes.";
        if (chdir(before.working_folder.c_str()) != 0)
            ADD_FAILURE() << "could not go back to " << before.working_folder;
    }
}

// Each test starts with the message line's pause count and the random
// numbers a fresh program has (messages shown by the tests before it must
// not make its first message wait for a key that no one will press, nor
// their draws change its own), and ends with every watched
// global, seam and the working folder as it began; a test suite gives back
// at its end what its own set-up changed.
class ProcessStateCheck : public ::testing::EmptyTestEventListener {
public:
    explicit ProcessStateCheck(ProcessState start)
        : program_start_(std::move(start)), program_random_(random_state_now()) {}

private:
    void OnTestStart(const ::testing::TestInfo&) override {
        message_pause_count = 0;
        // The first lookup looks at the disk, as in a fresh program.
        look_again_at_files();
        // The draws of the suite's own set-up stand, as they would before
        // a test run alone.
        if (!suite_random_) suite_random_ = random_state_now();
        restore_random_state(*suite_random_);
        test_start_ = take_state();
    }
    void OnTestSuiteStart(const ::testing::TestSuite&) override {
        restore_random_state(program_random_);
        suite_random_.reset();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { check_and_restore(test_start_, "This test"); }
    void OnTestSuiteEnd(const ::testing::TestSuite& suite) override {
        check_and_restore(program_start_, ("The test suite " + std::string(suite.name())).c_str());
    }

    ProcessState program_start_;
    const uint64_t program_random_;
    std::optional<uint64_t> suite_random_;
    ProcessState test_start_;
};

// Where a test program keeps its play folders: the machine's memory folder
// when it has one with room to spare, else the system's temporary folder
// (TMPDIR). The play folders are copied, saved into, synced and removed
// thousands of times a run; in memory no sync waits for a disk. A TMPDIR
// set by hand keeps them there.
std::filesystem::path memory_folder() {
    std::error_code ec;
    const char* chosen = std::getenv("TMPDIR");
    const std::filesystem::path memory = "/dev/shm";
    struct statvfs room {};
    if ((chosen == nullptr || *chosen == '\0') && std::filesystem::is_directory(memory, ec) &&
        access(memory.c_str(), W_OK | X_OK) == 0 && statvfs(memory.c_str(), &room) == 0 &&
        uint64_t(room.f_bavail) * room.f_frsize >= (uint64_t(1) << 30))
        return memory;
    return std::filesystem::temp_directory_path(ec);
}

}  // namespace

int main(int argc, char** argv) {
    // As the game does, it keeps freed memory for its next blocks (its
    // tables ask for large pages before main, as the game's do).
    keep_freed_memory_for_reuse();
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    // A request to stop (SIGTERM, or Ctrl+C) ends a test program as it ends
    // any program. Left to the library, it would become a closed window at
    // the next look at the events: the program would go on, and whichever
    // test was reading keys would see its menu closed and fail, saying
    // nothing of why.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    connect_floors();
    ::testing::InitGoogleTest(&argc, argv);
    // What a test leaves in the working folder (the game's logs of a test
    // without a play folder) goes into a temporary folder of the program's
    // own, never into the folder it was started in (a build tree).
    //
    // A death test's child is this program run anew to die, and one that
    // dies removes nothing. It makes its folder inside its parent's (named
    // to it in KSM_TESTS_FOLDER) and its play folders inside that, so that
    // all it leaves goes when the parent removes its own. The shared test
    // cache stays where the parent finds it.
    std::error_code ec;
    const char* parent = std::getenv("KSM_TESTS_FOLDER");
    const bool child = parent != nullptr && *parent != '\0';
    if (!child && std::getenv("KSM_TEST_CACHE") == nullptr) setenv("KSM_TEST_CACHE", test_cache_folder().c_str(), 1);
    std::string own = ((child ? std::filesystem::path(parent) : memory_folder()) / "ksm-tests-XXXXXX").string();
    bool made = mkdtemp(own.data()) != nullptr;
    if (!made && !child) {
        own = (std::filesystem::temp_directory_path(ec) / "ksm-tests-XXXXXX").string();
        made = mkdtemp(own.data()) != nullptr;
    }
    if (!made || chdir(own.c_str()) != 0) {
        std::fprintf(stderr, "no temporary folder for the tests: %s\n", std::strerror(errno));
        return 1;
    }
    set_play_folders_root(own);
    if (child) setenv("TMPDIR", own.c_str(), 1);
    else setenv("KSM_TESTS_FOLDER", own.c_str(), 1);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateCheck(take_state()));
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(own, ec);
    return result;
}
