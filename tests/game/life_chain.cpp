/*
 * Lives one character's life phase by phase and caches each phase's result per seed. lived_phase
 * locks the seed's cache folder, empties it when the build stamp differs, runs the phases still
 * needed up to the one asked for, and returns that phase's verdicts from a text file. run_phase
 * works in a temporary folder: the installation, with the folder left by the phase before laid
 * over it; on success that folder becomes the kept one. LifeFolder::run starts the game inside it
 * with a script of keys, and Phase collects what the phase found.
 */
#include "life_chain.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/created_character.h"
#include "support/play_folder.h"

namespace fs = std::filesystem;

namespace life {

namespace {

// A file that cannot be opened reads as an empty string; lived_phase relies on this when the stamp
// or folder.phase does not exist yet.
std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_all(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// The game and installation of the build, and this test program itself: a
// change of the phases' keys makes the kept life stale too.
std::string life_stamp() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    std::ostringstream s;
    s << test_build_stamp() << ":" << fs::file_size(self, ec) << ":"
      << fs::last_write_time(self, ec).time_since_epoch().count();
    return s.str();
}

// Keeps each verdict on one line of its file. The backslash is doubled so that a typed backslash
// and n do not come back as a line break.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            // Both characters of a pair are used up at once: backslash, backslash, n gives one
            // backslash and then a plain n. A lone backslash at the very end is kept as it is.
            out += text[i + 1] == 'n' ? '\n' : text[i + 1];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string verdicts_text(const std::vector<Verdict>& verdicts) {
    std::string out;
    for (const Verdict& v : verdicts) out += (v.ok ? "1|" : "0|") + escape(v.step) + "|" + escape(v.detail) + "\n";
    return out;
}

std::vector<Verdict> parse_verdicts(const std::string& text) {
    std::vector<Verdict> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t a = line.find('|');
        // Only the first two bars split the line, so a detail may hold bars of its own. A line
        // with fewer than two is skipped.
        const size_t b = a == std::string::npos ? a : line.find('|', a + 1);
        if (b == std::string::npos) continue;
        out.push_back({unescape(line.substr(a + 1, b - a - 1)), line.substr(0, a) == "1", unescape(line.substr(b + 1))});
    }
    return out;
}

// Files of the installation the game never changed need not be kept.
bool same_as_installed(const fs::path& file, const fs::path& root) {
    std::error_code ec;
    const fs::path installed = fs::path(KSM_DATA_DIR) / fs::relative(file, root, ec);
    if (ec || !fs::is_regular_file(installed, ec)) return false;
    if (fs::file_size(installed, ec) != fs::file_size(file, ec)) return false;
    return read_all(installed) == read_all(file);
}

void prune_installation(const fs::path& root) {
    std::error_code ec;
    // Collected first and removed after the walk, so that the iterator never runs over a folder
    // that is being changed under it.
    std::vector<fs::path> unchanged;
    for (const auto& e : fs::recursive_directory_iterator(root, ec))
        if (e.is_regular_file(ec) && same_as_installed(e.path(), root)) unchanged.push_back(e.path());
    for (const fs::path& p : unchanged) fs::remove(p, ec);
}

// Moves a folder to another name, across file systems as well: copied beside
// its new name first, which it then takes in one step.
void move_folder(const fs::path& from, const fs::path& to, std::error_code& ec) {
    fs::rename(from, to, ec);
    // Success and every other error go back to the caller in ec; only a move between file systems
    // goes on to the copy.
    if (ec != std::errc::cross_device_link) return;
    const fs::path beside = to.string() + ".new";
    fs::remove_all(beside, ec);
    fs::copy(from, beside, fs::copy_options::recursive, ec);
    if (!ec) fs::rename(beside, to, ec);
    // The clean-up has an error code of its own, so that it cannot overwrite the result the caller
    // reads.
    std::error_code ignored;
    if (ec) fs::remove_all(beside, ignored);
    else fs::remove_all(from, ignored);
}

// Runs one phase in a fresh folder: the installation, then what the phase
// before left (none for the first phase).
bool run_phase(int seed, int index, const fs::path& chain, std::string* why) {
    const PhaseRow& row = life_phases()[size_t(index)];
    std::error_code ec;
    // The phase is lived where the play folders are (in memory where the
    // machine has it: a phase saves and syncs dozens of times), and its
    // folder kept in the cache afterwards.
    std::string work = (fs::path(play_folders_place()) / "living-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in place, so work holds the real path from
    // here on.
    if (!mkdtemp(work.data())) {
        *why = "no folder to live the phase in";
        return false;
    }
    fs::copy(KSM_DATA_DIR, work, fs::copy_options::recursive, ec);
    const fs::path kept = chain / "folder";
    // Phase 0 takes nothing from a kept folder, so a life begun again inherits nothing from the
    // one before.
    if (index > 0 && fs::exists(kept, ec))
        fs::copy(kept, work, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    fs::remove_all(fs::path(work) / "shots", ec);
    if (ec) {
        *why = "could not lay out the phase's folder: " + ec.message();
        fs::remove_all(work, ec);
        return false;
    }
    LifeFolder folder(work, seed);
    Phase phase;
    const auto start = std::chrono::steady_clock::now();
    row.body(folder, phase);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Save s;
    std::ostringstream facts;
    facts << "wall seconds " << seconds;
    if (s.read(work, kFolder, nullptr)) facts << ", game day " << s.p.days_played;
    phase.check("(the phase took " + facts.str() + ")", true);

    const std::string number = std::to_string(index);
    // A rename cannot replace a folder that has files in it, so shots of an earlier living of this
    // phase go first.
    fs::remove_all(chain / ("shots-" + number), ec);
    if (fs::exists(fs::path(work) / "shots")) move_folder(fs::path(work) / "shots", chain / ("shots-" + number), ec);
    // The pruned files are not lost to the next phase, which lays out the whole installation
    // before it copies this folder over it.
    prune_installation(work);
    fs::remove_all(kept, ec);
    move_folder(work, kept, ec);
    if (ec) {
        *why = "could not keep the phase's folder: " + ec.message();
        fs::remove_all(work, ec);
        return false;
    }
    write_all(chain / "folder.phase", number);
    // Written last, because lived_phase takes this file as the sign that the phase has been lived.
    write_all(chain / ("verdicts-" + number + ".txt"), verdicts_text(phase.verdicts()));
    // True means the folder was kept, not that the steps passed: the next phase goes on from it
    // even after failed verdicts.
    return true;
}

size_t saved_lines(const std::string& log) {
    size_t n = 0;
    for (size_t at = log.find("Your character has been saved."); at != std::string::npos;
         at = log.find("Your character has been saved.", at + 1))
        ++n;
    return n;
}

}  // namespace

std::string LifeFolder::read(const std::string& name) const { return read_all(file(name)); }

int LifeFolder::run(const std::string& name, const std::string& keys, const std::string& scene) {
    ++runs_;
    std::error_code ec;
    char number[8];
    // The third run of a phase, named walk, gets "03-walk". Shots of repeated runs thus stay
    // apart, while keys-walk.txt and stderr-walk.txt hold only the latest one.
    std::snprintf(number, sizeof number, "%02d-", runs_);
    last_run_ = number + name;
    const std::string shots = path_ + "/shots/" + last_run_;
    fs::create_directories(shots, ec);
    write_all(file("keys-" + name + ".txt"), keys);
    std::string env = "KSM_TEST_SEED=" + std::to_string(seed_) + " KSM_TEST_KEYS='" + file("keys-" + name + ".txt") +
                      "' KSM_TEST_SCREENSHOT='" + shots + "'";
    if (!scene.empty()) {
        write_all(file("scene-" + name + ".txt"), scene);
        env += " KSM_TEST_SCENE='" + file("scene-" + name + ".txt") + "'";
    }
    // A run whose keys end in saving must leave one more "saved" line in
    // the message log: a message that waits for a key takes the next key of
    // the script, and the keys after it then miss their screens.
    const std::string log_name = std::string(kFolder) + "/msglog.txt";
    const size_t saved_before = saved_lines(read(log_name));
    // These keys must match the end of the phases' save-and-quit script; a script without them is
    // not held to a new "saved" line.
    const bool saves = keys.find("[Q]\n[y]\n[y]\n") != std::string::npos;
    const auto start = std::chrono::steady_clock::now();
    int rc = run_game(path_, env);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string log = read(log_name);
    if (rc == 0 && saves && saved_lines(log) <= saved_before) {
        // Only an exit code of 0 is replaced, so the game's own failure code survives. The note is
        // added before the error output is copied below, and so reaches that copy too.
        rc = 99;
        std::ofstream(file("game_stderr.txt"), std::ios::app)
            << "the run " << name << " ended without saving the game; the message log ends:\n"
            << (log.size() > 2000 ? log.substr(log.size() - 2000) : log) << "\n";
    }
    // The folder passes from phase to phase, so this list grows over the whole life.
    std::ofstream(file("runs.txt"), std::ios::app) << name << " exit " << rc << " seconds " << seconds << "\n";
    // Keep each run's error output beside its keys.
    fs::copy_file(file("game_stderr.txt"), file("stderr-" + name + ".txt"), fs::copy_options::overwrite_existing, ec);
    return rc;
}

bool LifeFolder::read_save(Save& s, std::string* why) const { return s.read(path_, kFolder, why); }

// Hands ok back, so that a phase can note a step and leave in one condition.
bool Phase::check(const std::string& step, bool ok, const std::string& detail) {
    verdicts_.push_back({step, ok, detail});
    return ok;
}

bool Phase::failed() const {
    for (const Verdict& v : verdicts_)
        if (!v.ok) return true;
    return false;
}

int phase_index(const std::string& name) {
    const auto& rows = life_phases();
    for (size_t i = 0; i < rows.size(); ++i)
        if (name == rows[i].name) return int(i);
    return -1;
}

PhaseOutcome lived_phase(int seed, const std::string& name) {
    PhaseOutcome out;
    const int index = phase_index(name);
    if (index < 0) {
        out.why = "no phase named " + name;
        return out;
    }
    std::error_code ec;
    const fs::path chain = test_cache_folder() / ("life-" + std::to_string(seed));
    fs::create_directories(chain, ec);
    // The lock makes a second process asking for the same seed wait until the phases are lived;
    // other seeds have folders and locks of their own.
    const int lock = open((chain / ".lock").c_str(), O_CREAT | O_RDWR, 0644);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) {
        out.why = "no lock on the life's cache";
        if (lock >= 0) close(lock);
        return out;
    }
    const std::string stamp = life_stamp();
    if (read_all(chain / ".stamp") != stamp) {
        // The lock file stays: with it deleted, another process could create a new one and lock
        // that while this one still works here.
        for (const auto& e : fs::directory_iterator(chain, ec))
            if (e.path().filename() != ".lock") fs::remove_all(e.path(), ec);
        // Stamped only after the emptying, so a clearing that was broken off is done again next
        // time.
        write_all(chain / ".stamp", stamp);
    }
    const std::string number = std::to_string(index);
    if (!fs::exists(chain / ("verdicts-" + number + ".txt"))) {
        // Live on from the last phase kept, or from the start.
        int next = 0;
        const std::string done = read_all(chain / "folder.phase");
        // With "2" in folder.phase and phase 4 asked for, next is 3, and phases 3 and 4 are lived.
        if (!done.empty() && fs::exists(chain / "folder")) next = std::atoi(done.c_str()) + 1;
        // Only the latest folder is kept, so there is no way back to an earlier phase: with "5"
        // kept and phase 3 asked for, next would be 6, and the life starts over at 0.
        if (next > index) next = 0;
        for (int i = next; i <= index && out.why.empty(); ++i) run_phase(seed, i, chain, &out.why);
    }
    if (out.why.empty()) out.verdicts = parse_verdicts(read_all(chain / ("verdicts-" + number + ".txt")));
    // The shots of this phase alone; the folder is absent when the phase made none.
    out.folder = (chain / ("shots-" + number)).string();
    flock(lock, LOCK_UN);
    close(lock);
    return out;
}

}  // namespace life
