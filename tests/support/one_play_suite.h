// A suite of game tests that share one play of the real program: the suite
// plays once, before its first test, in a play folder of its own (run after
// run of the game, each choosing the saved character and saving and quitting
// at its end), and its tests read what the runs left. A play that fails
// keeps its reason, and every test of the suite fails with it.
//
// A suite derives from it, has its own SetUpTestSuite call play_once with
// its play routine, and keeps its own snapshots in statics of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "play_folder.h"

class OnePlaySuite : public ::testing::Test {
protected:
    // A new play folder, then `play` (false through fail() when it fails).
    static void play_once(bool (*play)());
    static void TearDownTestSuite();
    void SetUp() override { ASSERT_TRUE(played_) << why_; }

    // False, with the reason the suite's tests tell.
    static bool fail(const std::string& why);
    // A run of the game in the folder under env_ with the key script
    // "keys.txt": the saved character chosen, `keys`, saved and quit. Its
    // exit code.
    static int run(const std::string& keys);
    // True when the last run laid its scene whole; else false through
    // fail(), with the lines it could not lay.
    static bool scene_laid();
    // The keys, each followed by `spaces` SPACEs: what is said in sight (a
    // greeting, a shout, a talk) may stop the game until SPACE is pressed,
    // and SPACE as a command does nothing.
    static std::string answered(const std::string& keys, int spaces = 2);
    // Turns of rest, ten seconds each.
    static std::string rests(int n);

    static PlayFolder* folder_;
    // The environment of every run: the seed and the seams.
    static std::string env_;
    static bool played_;
    static std::string why_;
};
