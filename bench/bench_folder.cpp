// The benchmarks' play folders.
#include "bench_folder.h"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "base/platform.h"
#include "game/turn_state.h"
#include "shell/startup.h"

BenchFolder::BenchFolder(const char* tag) {
    namespace fs = std::filesystem;
    std::error_code ec;
    old_cwd_ = fs::current_path(ec).string();
    std::string tmpl = (fs::temp_directory_path() / (std::string("ksm-bench-") + tag + "-XXXXXX")).string();
    if (mkdtemp(tmpl.data()) == nullptr) return;
    root_ = tmpl;
    fs::copy(KSM_DATA_DIR, root_, fs::copy_options::recursive, ec);
    ok_ = !ec && chdir(root_.c_str()) == 0;
    // The configuration a player's folder has from the game's first start.
    if (ok_) copy_default_config_if_missing();
    // A player's installation was written long before the game reads it.
    // A copy made moments ago is one whose files the game may not trust by
    // their stamps yet (it would read them again at every look), so the
    // benchmarks start only when the copy has settled.
    FileStamp copied;
    copied.modified_ns = stamp_clock_ns();
    while (!stamp_settled(copied, stamp_clock_ns()))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

BenchFolder::~BenchFolder() {
    std::error_code ec;
    if (!old_cwd_.empty()) std::filesystem::current_path(old_cwd_, ec);
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
}

void BenchFolder::enter() const {
    if (!root_.empty() && chdir(root_.c_str()) != 0) return;
    // The game's working folder at its start-up: the characters' folders
    // are found here, not in the folder of the group that ran before.
    copy_text(install_folder, root_.c_str());
    // Another folder: its catalogue is looked at by the next lookup.
    look_again_at_files();
}
