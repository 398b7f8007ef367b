// Saving and loading the character: the character record, its rotating
// backups, the plausibility check, and every store of the character folder
// whose state lives only in memory (objects, item types, creature
// templates, weather, markers, the culture grid, the current village).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/player.h"
#include "game/save_set.h"

// Rotating backup counter: starts at 0 with the program, never saved.
extern int32_t backup_counter;
constexpr int CHARACTER_BACKUPS = 5;  // "%s/%s.BK0" .. "%s/%s.BK4"

// Save kinds.
constexpr int SAVE_QUIET = 0;    // any save without messages
constexpr int SAVE_PLAYER = 1;   // the player's save, with its messages
constexpr int SAVE_QUICK = 27;   // the record and the object store only

// The character folder "<installation>/<name>" and the paths in it.
std::string character_folder();
std::string character_record_path();         // "<folder>/<name>.KMS"

// Counter + 1 mod 5; the character file is copied to that numbered backup,
// and to ".BAK" when it holds a record with a name. A missing, short or
// nameless character file never replaces a backup.
void rotate_character_backups();

// 1 when the record's skills or attributes are too good for its days.
int character_values_implausible(const PlayerRecord& rec = Plr);

// Saves the character as one commit across its files (see game/save_set.h):
// true when the switch to the new save was made. Any failure before it is
// reported on the message line, leaves the previous save whole and the game
// going. The backups rotate in the same switch, after the new record, and
// only a whole, vouched-for old record is ever rotated into them. An empty
// character name saves nothing at all; an empty record name leaves the
// record unwritten (and the save reported as failed) but writes the rest.
// The current village is written back and forgotten.
bool save_character(int kind);

// The exit routine's text for a record of a format too old to migrate.
constexpr const char* CANT_MIGRATE_TEXT =
    "Can't migrate! This savegame needs a remedy. Report the issue at forums or by e-mail.";

// Loads the character named by character_name (record, objects, creature
// templates, markers, weather). A damaged or missing record is taken from
// its newest good backup (and the player is told); with none, or with a
// missing object file that has no good copy, the program ends with a
// message and no file is changed.
void readguy();

// What is wrong with a character record, if anything.
enum class RecordVerdict { Good, Missing, Damaged, TooOld };
// Judges the bytes of a character file named `file_name` in `folder`: its
// size, the plausibility of its fields and, when the save set lists it,
// its checksum. `why` (when given) gets a short reason.
RecordVerdict judge_character_record(const std::string& folder, const char* file_name, const uint8_t* bytes,
                                     size_t size, std::string* why = nullptr);
// The plausibility of the fields alone: Good, Damaged or TooOld.
RecordVerdict record_fields_verdict(const PlayerRecord& rec, std::string* why = nullptr);

// A saved character as the start menu sees it.
struct CharacterCheck {
    RecordVerdict record = RecordVerdict::Missing;
    std::string reason;        // why the record is not good
    std::string record_file;   // "<name>.KMS"
    std::string name;          // the name to list ("" when nothing names it)
    int backup = -1;           // the newest good backup: 0..4 numbered, 5 ".BAK", -1 none
    std::string backup_file;   // its file name
    int backup_days = 0;       // days played in the backup
    // The backups found but not whole, each in words ("<name>.BAK is
    // damaged (it is empty)"), the numbered ones first.
    std::vector<std::string> damaged_backups;
};
// Checks the record of the character folder `folder` (relative to the
// installation) and its backups; reads only.
CharacterCheck check_character(const std::string& folder);
// A file of the chosen character (character_name) that a load cannot do
// without and that has no good copy left.
struct LostFile {
    std::string name;
    FileVerdict verdict = FileVerdict::Missing;
    std::string line;       // "<name> is damaged, and no earlier copy of it is whole."
    bool may_reset = false; // the load can go on with it reset, if the player chooses
    std::string cost;       // what going on without it costs, in the player's words
};
// Those files; empty when the game can be loaded. Reads only (besides
// completing a switch that an interrupted save had made).
std::vector<LostFile> lost_character_files();
// The player chose to go on without the lost files: each is kept aside
// (never deleted), and the load that follows starts their tables empty and
// tells what was lost. False (nothing changed) when one of them can't be
// reset or kept aside.
bool go_on_without(const std::vector<LostFile>& lost);
// True when the list of the save's files ("SAVESET.DAT") matches none of
// them while the files themselves look whole, each on its own: a list left
// from another save. Reads only.
bool save_list_is_stale();
// The player chose to load the files as they are: the stale list and its
// copy are kept aside, and every file is then judged against the other
// copies the save keeps of it. False when the list could not be moved.
bool set_stale_save_list_aside();

// Messages of the load for the player (repairs made, copies used); shown
// once the game screen is up, then cleared. Part of the per-game state.
void tell_after_load(const std::string& text);
const std::vector<std::string>& load_notices();
void show_load_notices();
// A message for the player about the save's files: on the message line,
// or kept for after the load while a game is being loaded.
void tell_player(const char* text);
void clear_load_notices();
// A file that a load took as it was, with the list of the save's files and
// its copy both lost and no other copy of the save to vouch for it: named
// to the player, once, in one line with the others.
void tell_unchecked_file(const char* name);
// The load found such a file wanting after all (a good copy takes its
// place): its name leaves that line.
void untell_unchecked_file(const char* name);
// A file the game can do without has neither a whole copy nor a good
// earlier one: its table has been reset by the caller. Whatever stands in
// its place is kept aside (keep_damaged_aside), and the player is told what was reset,
// what it costs and where the damaged file is. The reset table is written
// by the next save, with the rest of it.
void tell_file_reset(const char* name, FileVerdict verdict, const char* cost_key = nullptr);
// The same for a file that is made anew from the rest of the save and the
// installation (the caller makes and writes it): the player is told what
// was made anew and where the damaged file is.
void tell_file_remade(const char* name, FileVerdict verdict);

// What a load made of a file of the character folder that the game can do
// without, a table whose records come and go (plant knowledge, map
// markers, the daily trace, the game course's tasks).
enum class LoadedFile {
    Read,      // the file itself, whole
    Restored,  // its previous copy, which is written back in its place; the player is told
    NotSaved,  // missing, and its save never listed it: a table never saved, nothing to tell
    Reset,     // no whole copy: the damaged file kept aside, an empty file in its place, the player told
};
// What a reset puts in the file's place: the whole file of its kind that the
// table starts from (no bytes for a table that starts with no records, as
// the game writes it then), or no file at all (`remove`: a table nothing
// reads any more); and, when the kind's own words (character_file_kinds)
// would not say what happened, the catalogue key of the words that do.
struct ResetFile {
    std::vector<uint8_t> bytes;
    bool remove = false;
    const char* cost_key = nullptr;
};
using ResetMaker = ResetFile (*)();
// Reads such a file of at most max_size bytes into `out` (a file its save
// never listed must also pass `plausible`). With NotSaved `out` is empty:
// the caller starts the table anew. With Reset `out` holds what `reset`
// made (nothing without one), and that is the file from now on.
LoadedFile load_file_or_reset(const char* name, std::vector<uint8_t>& out, size_t max_size,
                              Plausibility plausible = nullptr, ResetMaker reset = nullptr);

// A character file that is damaged or missing is replaced by the newest
// good backup (numbered ones and ".BAK", newest first). True when a backup
// was copied; the player is told which.
bool restore_empty_character_file();
// An all-zero "WORLD.DAT" is replaced by "WORLD.BAK". True when copied.
bool restore_empty_world_file();

