/*
 * Runs the game binary once with a scripted key sequence to create a character, keeps what the run
 * left in a cache folder, and copies it into the play folders of tests. A request takes the
 * cache's file lock, compares the stored stamp with one computed from the present binary and
 * installation, makes the character again if they differ, and copies while still holding the lock.
 * The variant that changes the record copies first, then reads the record, edits it in memory and
 * writes it back through the game's own save commit.
 */
#include "created_character.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "base/platform.h"
#include "game/save_set.h"
#include "game/turn_state.h"

namespace fs = std::filesystem;

const char* const kCreateAriKeys =
    "[SPACE]\n[SPACE]\n[DOWN]\n[ENTER]\n[Q]\n[A]\n[r]\n[i]\n[ENTER]\n[ENTER]\n[SPACE]\n[ESC]\n[SPACE]\n";

fs::path test_cache_folder() {
    // A variable that is set but empty counts as unset.
    if (const char* named = std::getenv("KSM_TEST_CACHE"); named && *named) return named;
    // FNV-1a of the game binary's path: the same name in every run of one
    // build, another for another build.
    uint64_t key = 0xcbf29ce484222325ULL;
    // The cast to uint8_t stops a negative char from being sign-extended into the upper bits of
    // the key.
    for (const char* p = KSM_GAME_BINARY; *p; ++p) key = (key ^ uint8_t(*p)) * 0x100000001b3ULL;
    char name[64];
    std::snprintf(name, sizeof name, "ksm-test-cache-%u-%016llx", unsigned(getuid()), (unsigned long long)key);
    std::error_code ec;
    return fs::temp_directory_path(ec) / name;
}

// The stamp is compared for equality, not age, so a binary with an older time also causes a new
// creation run.
std::string test_build_stamp() {
    std::error_code ec;
    const auto size = fs::file_size(KSM_GAME_BINARY, ec);
    const auto time = fs::last_write_time(KSM_GAME_BINARY, ec).time_since_epoch().count();
    auto newest = fs::file_time_type::min();
    for (const auto& entry : fs::recursive_directory_iterator(KSM_DATA_DIR, ec)) {
        const auto t = entry.last_write_time(ec);
        if (!ec && t > newest) newest = t;
    }
    std::ostringstream s;
    s << size << ":" << time << ":" << newest.time_since_epoch().count();
    return s.str();
}

namespace {

// The character and what the run left beside it; never the installation
// files, which every play folder has already.
const char* const kMade[] = {"ARI", "CONSTANT.OBJ", "ksm_ini.txt", "game_stderr.txt"};

// A file that can't be opened reads as an empty string. A missing .stamp therefore never matches,
// since a real stamp holds at least its two colons.
std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes the character in a fresh folder beside the cache and moves it in.
bool make_character(const fs::path& cache, std::string* why) {
    // The work folder shares the cache's parent so that the later rename stays within one file
    // system. mkdtemp replaces the six X's in place, so the string afterwards names the real
    // folder.
    std::string work = (cache.parent_path() / "making-XXXXXX").string();
    if (!mkdtemp(work.data())) {
        if (why) *why = "no folder to make the character in";
        return false;
    }
    std::error_code ec;
    fs::copy(KSM_DATA_DIR, work, fs::copy_options::recursive, ec);
    std::ofstream(fs::path(work) / "create_keys.txt") << kCreateAriKeys;
    const int rc = run_game(work, "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + work + "/create_keys.txt'");
    if (ec || rc != 0 || !fs::exists(fs::path(work) / "ARI" / "ARI.KMS")) {
        if (why) *why = "the creation run failed (exit " + std::to_string(rc) + "): " + read_all(fs::path(work) / "game_stderr.txt");
        fs::remove_all(work, ec);
        return false;
    }
    // Only what the tests copy is kept.
    std::vector<fs::path> unwanted;
    // Names are gathered first and removed afterwards, because deleting entries during the
    // iteration could disturb it.
    for (const fs::directory_entry& e : fs::directory_iterator(work, ec))
        if (std::find(std::begin(kMade), std::end(kMade), e.path().filename().string()) == std::end(kMade))
            unwanted.push_back(e.path());
    for (const fs::path& p : unwanted) fs::remove_all(p, ec);
    // The old cache has to go first: a folder can't be renamed onto one that isn't empty.
    fs::remove_all(cache, ec);
    fs::rename(work, cache, ec);
    if (ec) {
        if (why) *why = "could not keep the made character: " + ec.message();
        fs::remove_all(work, ec);
        return false;
    }
    // Written last, so a run cut short before this point leaves a folder without a stamp, which
    // the next request makes again.
    std::ofstream(cache / ".stamp") << test_build_stamp();
    return true;
}

}  // namespace

bool copy_created_character(const PlayFolder& into, std::string* why) {
    std::error_code ec;
    const fs::path root = test_cache_folder();
    fs::create_directories(root, ec);
    const fs::path cache = root / "created-ari";
    // One test makes the character at a time; the others wait, then copy.
    const int lock = open((root / ".lock").c_str(), O_CREAT | O_RDWR, 0644);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) {
        if (why) *why = "no lock on the test cache";
        if (lock >= 0) close(lock);
        return false;
    }
    bool ok = read_all(cache / ".stamp") == test_build_stamp() || make_character(cache, why);
    if (ok) {
        for (const char* name : kMade) {
            const fs::path from = cache / name;
            if (!fs::exists(from)) continue;
            fs::copy(from, fs::path(into.path()) / name,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
            if (ec) {
                if (why) *why = std::string("could not copy ") + name + ": " + ec.message();
                ok = false;
                break;
            }
        }
    }
    // Held until the copying is over, so that no other test program replaces the cache folder
    // halfway through.
    flock(lock, LOCK_UN);
    close(lock);
    return ok;
}

bool copy_created_character_changed(const PlayFolder& into, const std::function<void(PlayerRecord&)>& change,
                                    std::string* why) {
    if (!copy_created_character(into, why)) return false;
    PlayerRecord record;
    if (!read_player_record(into.file("ARI/ARI.KMS"), record)) {
        if (why) *why = "no character record";
        return false;
    }
    change(record);
    // The record was read through `into`, but this writes relative to the current folder, so
    // `into` must be the current folder here.
    plant_character_files({{"ARI.KMS", &record, sizeof record}});
    return true;
}

void stays_where_made(PlayerRecord& record) { record.scenario = 0; }

void gear_put_away(PlayerRecord& record) {
    for (int s = 0; s < PLR_INV_SLOTS; ++s) record.plr_inv_id[s] = record.plr_inv_count[s] = 0;
}

bool idle_animation_off(const PlayFolder& folder) {
    std::string ini = folder.read("ksm_ini.txt");
    const std::string on = "[IDLE_ANIMATION:YES]";
    const size_t at = ini.find(on);
    if (at == std::string::npos) return false;
    // Only the first exact match is changed; with none, the function has already returned false
    // and the file is untouched.
    ini.replace(at, on.size(), "[IDLE_ANIMATION:NO]");
    folder.write("ksm_ini.txt", ini);
    return true;
}

void plant_character_files(std::initializer_list<CharacterFile> files) {
    install_folder[0] = 0;
    copy_text(character_name, "ARI");
    begin_save_commit();
    // A failed write is reported to the running test, not to the caller, and the remaining files
    // and the commit still go ahead.
    for (const CharacterFile& f : files) EXPECT_TRUE(write_character_file(f.name, f.data, f.size)) << f.name;
    EXPECT_TRUE(end_save_commit());
    // The name is left empty, not put back, so a test that needs a current character must set it
    // again.
    character_name[0] = 0;
}
