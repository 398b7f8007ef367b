// The game's screen for the benchmarks that time what a player waits on:
// the window (hidden), the software renderer and the game's pictures, made
// once in a play folder of their own; and the scene such waits run in.
#pragma once

// Opens the screen once (later calls find it open, whoever opened it).
// False when there is no video.
bool open_game_screen();

// The scene of a timed wait while it lives: the floors connected as the
// game's start-up connects them (the side panel drawn by the status
// refreshes, the message line's stamps ...) and a key script playing, as
// the game tests run such waits (one key that none of the timed waits
// reads), so that the fades and the pauses meant for the player's eye take
// no time. When it goes, the tables, the key-script seam and the held air
// are put back as they were and the message line speaks again, so that the
// benchmarks run after it find what they found before.
class WaitScene {
public:
    WaitScene();
    ~WaitScene();
    WaitScene(const WaitScene&) = delete;
    WaitScene& operator=(const WaitScene&) = delete;

private:
    struct Kept;
    Kept* kept_;
};
