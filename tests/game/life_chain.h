// The whole life: one character lived through the real program, phase
// after phase, each phase a few runs of the game that continue the same
// saved game. A phase runs once per build and seed: its play folder and
// what it found are kept in the test cache, and the next phase starts from
// that folder. A phase's test asks for the phase (running whatever of the
// life before it is not yet kept) and reads its verdicts.
#pragma once

#include <string>
#include <vector>

#include "life_save.h"

namespace life {

// The character's name as typed, and its folder.
constexpr const char* kName = "Sam";
constexpr const char* kFolder = "SAM";

// One thing the phase looked for, and what it found.
struct Verdict {
    std::string step;
    bool ok = false;
    std::string detail;
};

// The play folder of a phase while it runs.
class LifeFolder {
public:
    LifeFolder(std::string path, int seed) : path_(std::move(path)), seed_(seed) {}
    const std::string& path() const { return path_; }
    int seed() const { return seed_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::string read(const std::string& name) const;
    // Runs the game with the key script (and scene), its named shots kept in
    // "shots/<run>"; the exit code. Every run is noted in "runs.txt".
    int run(const std::string& name, const std::string& keys, const std::string& scene = "");
    // The folder under "shots" of the last run ("03-walk").
    const std::string& last_run_prefix() const { return last_run_; }
    // The saved game as the last run left it; false (noted) when unreadable.
    bool read_save(Save& s, std::string* why = nullptr) const;

private:
    std::string path_;
    int seed_;
    int runs_ = 0;
    std::string last_run_;
};

// What a phase found, in the order it looked.
class Phase {
public:
    // Notes a step; false steps are the phase's failures.
    bool check(const std::string& step, bool ok, const std::string& detail = "");
    bool fail(const std::string& step, const std::string& detail) { return check(step, false, detail); }
    const std::vector<Verdict>& verdicts() const { return verdicts_; }
    std::vector<Verdict>& verdicts() { return verdicts_; }
    bool failed() const;

private:
    std::vector<Verdict> verdicts_;
};

using PhaseBody = void (*)(LifeFolder& folder, Phase& phase);

struct PhaseRow {
    const char* name;
    PhaseBody body;
};

// The phases of the life, in the order they are lived.
const std::vector<PhaseRow>& life_phases();
int phase_index(const std::string& name);

// The verdicts of the phase of that name for the seed (run now when not
// kept), with the game days and wall seconds the life has taken up to it.
struct PhaseOutcome {
    std::vector<Verdict> verdicts;
    std::string folder;  // the kept play folder after the phase (in the cache)
    std::string why;     // set when the phase could not be reached at all
};
PhaseOutcome lived_phase(int seed, const std::string& name);

}  // namespace life
