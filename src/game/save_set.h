// The save set of a character folder: every file a save writes is written
// beside the old one, flushed, and the switch from the old save to the new
// one is made at a single point, the rename of the small manifest
// "SAVESET.DAT". The manifest names the generation of the save and, for
// each file, its size and checksum (and those of the previous generation's
// copy, kept as ".<name>.prev"). A stop anywhere before the switch leaves
// the old save whole; a stop after it is completed by the next load.
//
// Files rewritten in place (the local-map store) go through a journal
// ("SAVEJRNL.DAT") that the manifest vouches for; it is applied after the
// switch and again by a load that finds it still there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/platform.h"

constexpr const char* SAVE_MANIFEST_FILE = "SAVESET.DAT";
// The list's copy, written with it at every switch: a damaged or lost list
// is taken from it.
constexpr const char* SAVE_MANIFEST_COPY_FILE = "SAVESET.CPY";
constexpr const char* SAVE_JOURNAL_FILE = "SAVEJRNL.DAT";

struct SaveSetHeader {
    char magic[8];          // "KSMSET01"
    uint32_t generation;    // raised by every switch
    uint32_t entry_count;   // entries in use, at most SAVE_SET_ENTRIES
    uint32_t sum;           // CRC-32 of the whole manifest with this field zero
    uint32_t list_flags;    // LIST_REBUILT (0 in the lists of older games)
    uint32_t reserved[2];
};
KSM_RECORD(SaveSetHeader, 32);
KSM_OFFSET(SaveSetHeader, generation, 8);
KSM_OFFSET(SaveSetHeader, sum, 16);
KSM_OFFSET(SaveSetHeader, list_flags, 20);

// The list was put together anew after the list and its copy were lost (or
// found older than the files they would judge): a file it does not name is
// judged against the other copies the save keeps of it, never taken on
// trust. Every later switch keeps the mark.
constexpr uint32_t LIST_REBUILT = 1;

struct SaveSetEntry {
    char name[32];          // the file's name in the character folder
    int64_t size;
    uint32_t sum;           // CRC-32 of the file (with SET_SUM)
    uint32_t generation;    // the switch that wrote it last
    int64_t prev_size;      // the previous generation's copy (with SET_PREV)
    uint32_t prev_sum;
    uint32_t flags;
};
KSM_RECORD(SaveSetEntry, 64);
KSM_OFFSET(SaveSetEntry, size, 32);
KSM_OFFSET(SaveSetEntry, prev_size, 48);
KSM_OFFSET(SaveSetEntry, flags, 60);

constexpr uint32_t SET_SUM = 1;        // size and sum describe the file
constexpr uint32_t SET_SIZE_ONLY = 2;  // patched in place: only its size is known
constexpr uint32_t SET_PREV = 4;       // ".<name>.prev" holds prev_size bytes of sum prev_sum
constexpr uint32_t SET_ROTATE = 8;     // this switch moves the old copy to ".<name>.prev"
constexpr uint32_t SET_JOURNAL = 16;   // the journal of this switch
constexpr uint32_t SET_GONE = 32;      // deleted by the switch that wrote the entry: reads as missing
constexpr uint32_t SET_UNCHECKED = 64; // written from a file nothing vouched for at its load: its backups stay

// The manifest on disk: the header, then entry_count entries. A folder
// holds one file per quest besides its fixed files, so the list grows with
// the game; SAVE_SET_ENTRIES bounds what a manifest may claim before it is
// trusted. Manifests of the first form ("KSMSET01": always 64 entries, the
// unused ones zero) are still read; every switch writes the second form.
constexpr int SAVE_SET_ENTRIES = 65536;
constexpr int SAVE_SET_ENTRIES_V1 = 64;
constexpr long long SAVE_MANIFEST_V1_SIZE = 32 + 64LL * SAVE_SET_ENTRIES_V1;
struct SaveManifest {
    SaveSetHeader header{};
    std::vector<SaveSetEntry> entry;  // header.entry_count of them
};

// ------------------------------------------------------------ writing

// Opens a commit on the current character folder. Commits nest: only the
// outermost end makes the switch. Before the first, a half-finished switch
// left by an earlier stop is completed or discarded.
void begin_save_commit();
// Ends a commit. The outermost end writes the staged files beside the old
// ones, writes the manifest (the switch) and then moves the new files into
// place. True when the switch was made; false when the commit failed (or
// was spoiled by a failed write), which leaves the old save as it was.
bool end_save_commit();
// Ends the outermost commit without switching (the staged files are
// dropped).
void abandon_save_commit();
bool save_commit_open();
// True when a write of the open commit has failed (its end will not switch).
bool save_commit_spoiled();
// The name of the file whose write failed the last commit ("" if none).
const std::string& save_commit_failed_file();

// A whole file of the character folder, by name. Inside a commit it joins
// the commit (a second write of the same name replaces the first); outside
// one it is a commit of its own. False when it could not be written (a
// commit of its own), or when the commit is already spoiled.
bool write_character_file(const char* name, const void* data, size_t size);
// The same for a repair made while loading (a damaged file put right from
// a good copy, a store made consistent): the old copy never takes the place
// of the previous generation's copy.
bool repair_character_file(const char* name, const void* data, size_t size);
// Bytes at `offset` of a file that is rewritten in place; `new_size` >= 0
// cuts the file to that size afterwards. Joins the open commit (or makes
// one of its own) through the journal. A whole copy of the file written or
// adopted later in the commit takes the place of its patches (it was made
// with them); a patch after such a copy goes into that copy.
bool patch_character_file(const char* name, long long offset, const void* data, size_t size,
                          long long new_size = -1);
// The bytes a patch of the open commit will put at `offset`, when one
// covers that whole range (the newest wins). False otherwise.
bool pending_patch_bytes(const char* name, long long offset, void* data, size_t size);
// Where the newest whole copy of a file of the current character folder
// lies: the copy the open commit has staged, else the file in the folder
// ("" when the commit deletes it). The commit's patches are not in it.
std::string character_file_to_read(const char* name);
// Takes a finished file of the character folder (a temporary of the
// caller's) as the new copy of `name` in the open commit; only its size is
// recorded. The temporary is moved into place at the switch.
bool adopt_character_file(const char* name, const std::string& temporary);
// Deletes a file of the character folder with the commit (or a commit of
// its own): the switch records it as gone, and the file and its previous
// copy are removed after the switch (a load that finds one still there
// removes it). A write of the same name later in the commit undoes the
// deletion; a deletion drops an earlier write of the commit. False when
// the commit is spoiled.
bool delete_character_file(const char* name);

// ------------------------------------------------------------ reading

enum class FileVerdict {
    Good,      // listed, and its size and sum match
    Unlisted,  // no manifest entry with a sum: only its size could be checked
    Missing,
    Damaged,   // wrong size, its sum does not match, or a folder stands in its place
};

// Reads `name`, which must be exactly `size` bytes, into `data` and judges
// it. Good and Unlisted fill `data`; Missing and Damaged leave it as it was.
FileVerdict read_character_file(const char* name, void* data, size_t size);
// The same for a file of any size up to max_size.
FileVerdict read_character_file(const char* name, std::vector<uint8_t>& out, size_t max_size);
// Judges bytes already read against the manifest entry of `name` (in the
// current character folder, or in `folder`).
FileVerdict judge_character_bytes(const char* name, const void* data, size_t size);
FileVerdict judge_bytes_in(const std::string& folder, const char* name, const void* data, size_t size);
using Plausibility = bool (*)(const void* data, size_t size);
// Reads the previous generation's copy of `name` when the manifest vouches
// for it (its sum matches) and it is `size` bytes long.
bool read_previous_copy(const char* name, void* data, size_t size);
// The same with no list to vouch for it (the list and its copy lost or too
// old, or a list written anew since that does not know it): the previous
// copy is then judged by its own checks (`plausible`), as the file itself
// is.
bool read_previous_by_own_checks(const char* name, void* data, size_t size, Plausibility plausible);
// Reads a file of exactly `size` bytes that must not be lost: `name` itself
// when it is good, else the first good copy of `backup` (a file of the
// folder, or nullptr) and the previous generation's copy. A copy that the
// manifest has no sum for must also pass `plausible` (when given). `source`
// tells where the bytes came from ("" when nothing good was found: `data`
// is then untouched) and `verdict` what was wrong with `name` itself.
struct GuardedRead {
    FileVerdict verdict = FileVerdict::Missing;
    std::string source;
    bool found() const { return !source.empty(); }
    bool restored() const { return found() && verdict != FileVerdict::Good && verdict != FileVerdict::Unlisted; }
};
GuardedRead read_guarded(const char* name, const char* backup, void* data, size_t size,
                         Plausibility plausible = nullptr);
// The same for a file of any size up to max_size (a table whose count of
// records changes): `name` itself when it is good (or, never listed, passes
// `plausible`), else the previous generation's copy when the manifest
// vouches for it. A folder in the file's place is damaged.
GuardedRead read_guarded(const char* name, std::vector<uint8_t>& out, size_t max_size,
                         Plausibility plausible = nullptr);
// The same judgement without reading the files into memory (a listed
// copy's sum is taken as it streams by).
GuardedRead probe_guarded(const char* name, const char* backup, size_t size, Plausibility plausible = nullptr);
// The words for a verdict in a message: "missing", "damaged".
const char* verdict_words(FileVerdict v);

// While one lives, the judging of files tells the player nothing (the start
// menu's look at every character's record, which only reads).
struct QuietJudging {
    QuietJudging();
    ~QuietJudging();
    QuietJudging(const QuietJudging&) = delete;
    QuietJudging& operator=(const QuietJudging&) = delete;
};

// The manifest entry of `name` in the current folder's manifest.
bool save_set_entry(const char* name, SaveSetEntry& out);
// The current folder's manifest: the list, else (lost or damaged) its copy.
// False when neither is there whole.
bool read_save_manifest(SaveManifest& out);
bool read_save_manifest_in(const std::string& folder, SaveManifest& out);
// True when the file on disk matches the size and sum.
bool file_matches(const std::string& path, long long size, uint32_t sum);

// ------------------------------------------------------------ load time

// The first step of every load. Whatever stands in the place of a file of
// the save and is no file (a folder, a pipe) is kept aside as "<name>.BAD";
// the list that judges the save is chosen: the list, else its copy, neither
// when it is older than the files it would judge (a backup of the record or
// a previous copy already holds what it says the file holds), and of a list
// and a copy that differ, the one more files match. With neither, every
// file is judged against the other copies the save keeps of it for the rest
// of the game, a list too old to judge vouching for the files it still
// matches, and the next switch writes the list anew (LIST_REBUILT), keeping
// the old ones aside. Then a switch that a stop left half-finished is
// completed (or the files of one that never reached its switch dropped), and
// the temporary files of interrupted writes are removed. Appends a line for
// the player to `told` (or, without it, tells the player) when it had to do
// something worth telling. False when a committed switch could not be
// completed.
bool recover_save_set(const std::string& folder, std::vector<std::string>* told = nullptr);
// Whether a non-file standing in the place of `name` of the current folder
// was kept aside by this game's load (the file then counts as damaged).
bool displaced_at_load(const char* name);
// A new load begins (the load's notices are cleared): what the last one
// kept aside, and the lists it found too old, are forgotten.
void forget_load_findings();
// Whether the load took `name` as it was with nothing to vouch for it (the
// list and its copy lost, and no other copy of the save the same).
bool nothing_vouches_for(const char* name);
// The load judged `name` by its own checks alone and found it wanting: it
// is no longer among the files nothing vouched for (a good copy takes its
// place, which the caller tells).
void forget_unchecked_file(const char* name);

// ------------------------------------------------------------ what each file is worth

// What the loss of a file of the character folder costs, when neither the
// file nor any good copy of it is left.
enum class FileLoss {
    Essential,  // the game cannot simply go on: the start menu says so first
    Reset,      // its table starts empty (or is rebuilt from the rest of the save)
    Remade,     // made anew from the world and the installation
    Backup,     // a copy of another file; the file itself is what counts
};
struct CharacterFileKind {
    const char* pattern;  // the file's name; "*" any run ("*.KMS": the record of any name)
    FileLoss loss;
    // An essential file that a load can go on without, reset, when the
    // player chooses to (with its loss told).
    bool player_may_reset;
    // Catalogue key of what losing it costs, in words for the player.
    const char* cost_key;
};
// Every kind of file a save of the character folder writes, in one table
// (the first row that matches a name counts).
const std::vector<CharacterFileKind>& character_file_kinds();
// The row of a file name, nullptr for a name no save writes.
const CharacterFileKind* character_file_kind(const char* name);
// What losing the file costs, in the player's words (from the catalogue);
// "" for a name no save writes.
std::string file_loss_words(const char* name);

// Moves a damaged file (or whatever stands in its place, a folder too) out
// of the way of the next save, beside it as "<name>.BAD" (".BAD2", ... when
// that is taken), so that nothing of it is lost. With all
// DAMAGED_COPIES_KEPT names taken, the copy kept aside longest ago makes
// room for it, and the player is told so. The name it got, "" when there
// was nothing to move or it could not be moved.
constexpr int DAMAGED_COPIES_KEPT = 99;
std::string keep_damaged_aside(const char* name);

// Names of the files beside a file: the staged new copy and the previous
// generation's copy.
std::string staged_name(const char* name);
std::string previous_name(const char* name);
