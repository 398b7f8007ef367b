// The shared test main and the test cache, seen from outside: this program
// runs itself (or a copy of itself) on planted tests that are disabled in an
// ordinary run, and reads what the run printed and what it wrote.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "game/screen_hooks.h"
#include "support/created_character.h"
#include "support/play_folder.h"
#include "ui/message_line.h"

namespace fs = std::filesystem;

namespace {

std::string this_program() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).string();
}

// Runs `program` on the disabled suite `suite` in `folder`, its output in
// folder/out.txt; the exit code.
int run_planted(const std::string& program, const PlayFolder& folder, const std::string& suite,
                const std::string& env = "") {
    const std::string cmd = "cd '" + folder.path() + "' && env " + env + " '" + program +
                            "' --gtest_also_run_disabled_tests --gtest_filter='" + suite +
                            ".*' >out.txt 2>&1";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Every file under `root` with its size and time, ctest's own records left
// out (ctest writes them while the tests run).
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files_under(const fs::path& root) {
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it.depth() == 0 && it->path().filename() == "Testing") {
            it.disable_recursion_pending();
            continue;
        }
        std::error_code one;
        const uintmax_t size = it->is_regular_file(one) ? it->file_size(one) : 0;
        files[it->path().string()] = {size, it->last_write_time(one)};
    }
    return files;
}

}  // namespace

// ---------------------------------------------------- planted faults

// Each of these leaves something changed that the next test would find.
class DISABLED_PlantedLeaks : public ::testing::Test {};

TEST_F(DISABLED_PlantedLeaks, ASwitchOfTheMessageLine) { messages_suppressed = true; }
TEST_F(DISABLED_PlantedLeaks, ATestSeam) { setenv("KSM_TEST_SEED", "77", 1); }
TEST_F(DISABLED_PlantedLeaks, AHookTable) { screen_hooks.refresh_status_panel = nullptr; }
TEST_F(DISABLED_PlantedLeaks, TheWorkingFolder) { ASSERT_EQ(chdir("/"), 0); }
// Runs last: it finds everything as the program began.
TEST_F(DISABLED_PlantedLeaks, ZTheNextTestStartsAsTheProgramDid) {
    EXPECT_FALSE(messages_suppressed);
    EXPECT_EQ(std::getenv("KSM_TEST_SEED"), nullptr);
    EXPECT_NE(screen_hooks.refresh_status_panel, nullptr);
    EXPECT_NE(fs::current_path().string(), "/");
}

// A suite whose set-up changes a switch and never gives it back.
class DISABLED_PlantedSuiteLeak : public ::testing::Test {
protected:
    static void SetUpTestSuite() { skip_message_pauses = true; }
};
TEST_F(DISABLED_PlantedSuiteLeak, RunsUnderTheSuitesSwitch) { EXPECT_TRUE(skip_message_pauses); }

// The play folders share their installation files: one written into in
// place, not replaced, would change it for every later folder.
TEST(DISABLED_PlantedInstallationWrite, AFileWrittenIntoInPlace) {
    PlayFolder folder;
    std::ofstream(folder.file("GAME.NFO"), std::ios::binary | std::ios::trunc) << "changed";
}
TEST(DISABLED_PlantedInstallationWrite, ZTheNextFolderHasTheInstallationsOwn) {
    PlayFolder folder;
    std::ifstream own(std::string(KSM_DATA_DIR) + "/GAME.NFO", std::ios::binary);
    std::ostringstream text;
    text << own.rdbuf();
    EXPECT_EQ(folder.read("GAME.NFO"), text.str());
}

// Makes a copy of the shared character, as a game test does.
TEST(DISABLED_PlantedCacheUser, CopiesTheCreatedCharacter) {
    PlayFolder folder(false);
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    EXPECT_TRUE(folder.exists("ARI/ARI.KMS"));
}

TEST(TestMain, ATestThatLeavesAGlobalChangedFailsNamingItAndTheNextStartsClean) {
    PlayFolder folder(false);
    EXPECT_EQ(run_planted(this_program(), folder, "DISABLED_PlantedLeaks"), 1);
    const std::string out = folder.read("out.txt");
    const struct {
        const char* test;
        const char* said;
    } leaks[] = {
        {"ASwitchOfTheMessageLine", "left the global messages_suppressed changed (false/0 when it began, true/1 now)"},
        {"ATestSeam", "left the environment variable KSM_TEST_SEED '77' (unset when it began)"},
        {"AHookTable", "left the global screen_hooks changed"},
        {"TheWorkingFolder", "left the working folder at / (it began in "},
    };
    for (const auto& leak : leaks) {
        EXPECT_NE(out.find(leak.said), std::string::npos) << leak.test << "\n" << out;
        EXPECT_NE(out.find(std::string("[  FAILED  ] DISABLED_PlantedLeaks.") + leak.test), std::string::npos)
            << leak.test;
    }
    EXPECT_NE(out.find("[       OK ] DISABLED_PlantedLeaks.ZTheNextTestStartsAsTheProgramDid"), std::string::npos)
        << out;

    // A suite's set-up is answered at the suite's end, and the suite fails.
    EXPECT_EQ(run_planted(this_program(), folder, "DISABLED_PlantedSuiteLeak"), 1);
    const std::string suite_out = folder.read("out.txt");
    EXPECT_NE(suite_out.find("The test suite DISABLED_PlantedSuiteLeak left the global skip_message_pauses changed"),
              std::string::npos)
        << suite_out;
}

TEST(TestMain, AnInstallationFileWrittenIntoInPlaceFailsItsTestAndTheNextFolderHasItWhole) {
    PlayFolder folder(false);
    EXPECT_EQ(run_planted(this_program(), folder, "DISABLED_PlantedInstallationWrite"), 1);
    const std::string out = folder.read("out.txt");
    EXPECT_NE(out.find("the installation file GAME.NFO of a play folder was written into in place"), std::string::npos)
        << out;
    EXPECT_NE(out.find("[  FAILED  ] DISABLED_PlantedInstallationWrite.AFileWrittenIntoInPlace"), std::string::npos)
        << out;
    EXPECT_NE(out.find("[       OK ] DISABLED_PlantedInstallationWrite.ZTheNextFolderHasTheInstallationsOwn"),
              std::string::npos)
        << out;
}

// A test program asked to stop is stopped. Were the request turned into a
// closed window instead, the program would run on, and the next menu that
// read a scripted key would close at once, failing its test with nothing
// said.
TEST(TestMain, ARequestToStopEndsTheProgramAndClosesNoWindow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SDL_InitSubSystem(SDL_INIT_EVENTS);
            std::raise(SIGTERM);
            SDL_Event ev;
            while (SDL_PollEvent(&ev) == 1)
                if (ev.type == SDL_QUIT) std::fputs("the request came as a closed window\n", stderr);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

TEST(TestCache, AProgramCopiedOutOfItsBuildTreeWritesNothingThere) {
    // The character is made (or found) first, so that the copy finds it.
    PlayFolder folder(false);
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;

    const fs::path build_tree = fs::path(KSM_GAME_BINARY).parent_path();
    fs::create_directories(folder.file("elsewhere"));
    const std::string copy = folder.file("elsewhere/test_program");
    ASSERT_TRUE(fs::copy_file(this_program(), copy));
    fs::permissions(copy, fs::perms::owner_exec, fs::perm_options::add);

    const auto before = files_under(build_tree);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(run_planted(copy, folder, "DISABLED_PlantedCacheUser",
                          "KSM_TEST_CACHE='" + test_cache_folder().string() + "'"),
              0)
        << folder.read("out.txt");
    const auto after = files_under(build_tree);
    for (const auto& [path, state] : after) {
        auto it = before.find(path);
        EXPECT_TRUE(it != before.end() && it->second == state) << path << " was written";
    }
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(fs::exists(test_cache_folder() / "created-ari" / "ARI" / "ARI.KMS"));
}
