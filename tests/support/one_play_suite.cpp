/*
 * Plays the game in one shared folder and keeps the result in statics for the suite's tests.
 * play_once resets that state and calls the play routine, which can use run and scene_laid;
 * TearDownTestSuite deletes the folder. So run and scene_laid need play_once to have made the
 * folder first.
 */
#include "one_play_suite.h"

#include "key_script.h"

PlayFolder* OnePlaySuite::folder_ = nullptr;
std::string OnePlaySuite::env_;
bool OnePlaySuite::played_ = false;
std::string OnePlaySuite::why_ = "not played";

void OnePlaySuite::play_once(bool (*play)()) {
    delete folder_;
    folder_ = new PlayFolder;
    env_.clear();
    played_ = false;
    why_ = "not played";
    played_ = play();
}

void OnePlaySuite::TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
}

bool OnePlaySuite::fail(const std::string& why) {
    why_ = why;
    return false;
}

int OnePlaySuite::run(const std::string& keys) {
    folder_->write("keys.txt", std::string(kChooseTheCharacter) + keys + kSaveAndQuit);
    return run_game(folder_->path(), env_);
}

bool OnePlaySuite::scene_laid() {
    const std::string unlaid = folder_->read("debug_scene!.txt");
    return unlaid.empty() || fail("scene: " + unlaid);
}

// Only text ended by a newline is kept: with spaces 1, "[.]\n[Q]\n" becomes [.], [SPACE], [Q],
// [SPACE].
std::string OnePlaySuite::answered(const std::string& keys, int spaces) {
    std::string out;
    size_t from = 0;
    for (size_t at = keys.find('\n'); at != std::string::npos; from = at + 1, at = keys.find('\n', from)) {
        out += keys.substr(from, at + 1 - from);
        for (int i = 0; i < spaces; ++i) out += "[SPACE]\n";
    }
    return out;
}

std::string OnePlaySuite::rests(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += "[.]\n";
    return keys;
}
