// The game's screen for the benchmarks that time what a player waits on:
// the window (hidden), the software renderer and the game's pictures, made
// once in a play folder of their own; and the key script that such waits
// run under in the game tests, so that the fades and the pauses meant for
// the player's eye take no time.
#pragma once

#include <string>

// Opens the screen once (later calls find it open, whoever opened it).
// False when there is no video.
bool open_game_screen();

// A key script plays while it lives (one key that none of the timed waits
// reads); the seam is put back as it was when it goes.
class ScriptedPlay {
public:
    ScriptedPlay();
    ~ScriptedPlay();
    ScriptedPlay(const ScriptedPlay&) = delete;
    ScriptedPlay& operator=(const ScriptedPlay&) = delete;

private:
    bool had_ = false;
    std::string old_, path_;
};

// The floors connected as the game's start-up connects them (the side panel
// drawn by the status refreshes, the message line's stamps ...) while it
// lives; the tables are put back as they were when it goes, so that the
// benchmarks run after it find what they found before.
class ConnectedFloors {
public:
    ConnectedFloors();
    ~ConnectedFloors();
    ConnectedFloors(const ConnectedFloors&) = delete;
    ConnectedFloors& operator=(const ConnectedFloors&) = delete;

private:
    struct Kept;
    Kept* kept_;
};
