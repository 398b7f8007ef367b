// A character saved by the game itself on a local map of the fixture world,
// for the tests of the save's safety, and snapshots of a character folder
// (every file, hidden ones too) to compare it with and put it back.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/fixture_world.h"

// The fixture world of `name` (in the current folder), loaded, zoomed in to
// its local map and saved there (the map change's own save) and once more
// by the player. Messages scroll on without waiting.
FixtureWorld make_saved_game(const std::string& name = "TESTER");

// Changes the game in memory as a little play would: days pass, the player
// moves, a thing is made, a marker and the local map change.
void play_a_little(int days);

// What the files a later part of the game adds to the folder hold, each
// made by the game's own routines and saved twice with a change between, so
// that each has a whole previous copy: plant knowledge (from the flora),
// two accepted quests, two map markers, two days of the spirits' trace and
// the tasks of a game course. The quests' numbers.
struct PlayedTables {
    int32_t quest = 0;        // "Collecting branches"
    int32_t other_quest = 0;  // "The lost axe"
};
PlayedTables play_with_plants_quests_and_markers();

// The ways a file of a save is attacked in the tests: a flipped bit, cut
// short, emptied, removed, a folder in its place, or another quest's or
// character's whole file (`others`) in its place.
enum class Attack { FlippedBit, Cut, Empty, Missing, Folder, Others };
constexpr Attack ALL_ATTACKS[] = {Attack::FlippedBit, Attack::Cut,    Attack::Empty,
                                  Attack::Missing,    Attack::Folder, Attack::Others};
const char* attack_name(Attack a);
inline void PrintTo(Attack a, std::ostream* out) { *out << attack_name(a); }
void attack_file(const std::string& path, Attack a, const std::vector<uint8_t>& others = {});
// Whole records of `size` bytes in another order: a file as whole as this
// one, of another quest or character.
std::vector<uint8_t> in_another_order(std::vector<uint8_t> bytes, size_t size);

struct FileState {
    long long size = 0;
    uint32_t sum = 0;  // CRC-32
    bool operator==(const FileState&) const = default;
};
struct FolderSnapshot {
    std::map<std::string, FileState> files;             // name -> size and sum
    std::map<std::string, std::vector<uint8_t>> bytes;  // only when kept
    bool same_as(const FolderSnapshot& other, std::string* first_difference = nullptr) const;
    // The names of the files whose bytes differ (or that only one holds).
    std::vector<std::string> differences(const FolderSnapshot& other) const;
};
// Every file of the folder, hidden ones too. A file unchanged on the disk
// since it was last looked at is not read again.
FolderSnapshot snapshot_folder(const std::string& folder, bool keep_bytes = false);
// Puts the folder back as the snapshot (taken with its bytes) holds it:
// changed files rewritten, files the snapshot lacks removed.
void restore_folder(const std::string& folder, const FolderSnapshot& snapshot);

// Runs the game in the play folder at seed 5 with the key script `keys`
// (kept as "<name>.txt"), the shots it names kept in the folder
// "<name>_shots"; with `every_frame`, every frame it shows is kept there
// (a script that names no shot gets no folder otherwise).
class PlayFolder;
int run_game_with_keys(const PlayFolder& folder, const std::string& name, const std::string& keys,
                       bool every_frame = false);

// Runs `body` in a child process (a fork) so that nothing it does to the
// game's memory reaches the test; its result is the child's exit code (the
// exit routine's 1 included), or -1 when it did not exit normally (a crash).
int run_in_child(const std::function<int()>& body);
