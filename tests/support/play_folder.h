// A temporary play folder for tests: a fresh folder, optionally filled with a
// copy of the installation data, made the working folder for the test's
// lifetime and removed afterwards. The character and installation folders
// the game's files go to are given back as they were when it goes, as is
// the working folder: nothing is left pointing into the removed folder.
#pragma once

#include <string>

#include "support/kept_globals.h"

// The folder play folders are made in: the test program's own temporary
// folder, which its main names here; until then the system's temporary
// folder.
void set_play_folders_root(const std::string& folder);
// Where the play folders are made: that folder, or the system's temporary
// folder when none was set.
std::string play_folders_place();

class PlayFolder {
public:
    // with_data: copy the installation (data/) into the folder first.
    explicit PlayFolder(bool with_data = true);
    ~PlayFolder();
    PlayFolder(const PlayFolder&) = delete;
    PlayFolder& operator=(const PlayFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Small helpers for fixtures.
    void write(const std::string& name, const std::string& contents) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    KeptGlobals kept_;
    std::string path_;
    std::string old_cwd_;
};

// Runs the game binary in `folder` with the given extra environment
// ("NAME=value" entries, a value with spaces in single quotes) and returns
// its exit code (128 and the signal's number when a signal ended it, as a
// shell tells it; -1 on a failure to run). The game is started directly;
// an environment written with more of the shell's syntax goes through the
// shell. A run given no KSM_TEST_KEYS gets an empty key script.
int run_game(const std::string& folder, const std::string& env = "");

// The environment entry that gives a run of the key script `keys` the shot
// folder `shots` (" KSM_TEST_SCREENSHOT='...'"), when the script names a
// shot or `every_frame` asks for all the frames; else nothing, as a run
// with a shot folder and no named shot keeps every frame it shows.
std::string shot_folder_entry(const std::string& keys, const std::string& shots, bool every_frame = false);

// The same started in the background: the process id of the game itself
// (a shell, where one is needed, execs it), or -1.
int start_game(const std::string& folder, const std::string& env = "");
// Waits up to `timeout_ms` for a started game: its exit code, or -1 when it
// did not end in time (it is then killed) or did not exit normally.
int wait_game(int pid, int timeout_ms);
