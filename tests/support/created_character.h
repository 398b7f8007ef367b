// A character made once through the real program and shared by the
// end-to-end tests: the quick creation of "Ari" at seed 5 (the start menu,
// the name, the world accepted, free play, the page after creation, the
// encyclopedia's first-timer page left with ESC, the story page), run
// by the game binary in a play folder of its own. The first test of a build
// to ask makes it while the others wait; the made folder is kept in the
// build's test cache and made again when the game binary or the installation
// changes. Each test gets a copy in its own play folder, so none sees
// another's changes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

#include "game/player.h"
#include "play_folder.h"

// The test cache, shared by the test programs of one build and taken under
// its lock: the folder KSM_TEST_CACHE names, else one in the system's
// temporary folder named for the user and the build's game binary.
std::filesystem::path test_cache_folder();
// Which game binary and installation made what the cache keeps: the
// binary's size and time, and the newest time in the installation.
std::string test_build_stamp();

// The key script of the creation run.
extern const char* const kCreateAriKeys;

// Copies the created character's play folder (the character folder "ARI"
// and the files the run left in the working folder) over `into`'s. False,
// with the reason in `why`, when the character could not be made.
bool copy_created_character(const PlayFolder& into, std::string* why = nullptr);

// The same, the copied character's record then changed by `change` and
// planted as a save would leave it. False, with the reason, when the
// character could not be made or has no record.
bool copy_created_character_changed(const PlayFolder& into, const std::function<void(PlayerRecord&)>& change,
                                    std::string* why = nullptr);
// Changes for it: the character stays where it was made (no start-up scene
// moves it off first); the starting gear is put away (what a scene gives
// is the first row of the item lists).
void stays_where_made(PlayerRecord& record);
void gear_put_away(PlayerRecord& record);

// The play folder's settings with the idle animation off: it would redraw
// the view between the frames a test looks at. False when the settings had
// no idle animation to turn off.
bool idle_animation_off(const PlayFolder& folder);

// One file of a character folder, as a test lays it out.
struct CharacterFile {
    const char* name;
    const void* data;
    size_t size;
};
// Writes files of the character "ARI" in the current folder as one save
// would, so that the save's manifest vouches for them.
void plant_character_files(std::initializer_list<CharacterFile> files);
