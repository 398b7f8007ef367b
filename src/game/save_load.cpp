// Saving and loading the character.
#include "game/save_load.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "creatures/creature_death.h"
#include "creatures/creature_files.h"
#include "creatures/creature_table.h"
#include "game/daily_update.h"
#include "game/save_set.h"
#include "maps/local_store.h"
#include "maps/map_change.h"
#include "maps/map_layers.h"
#include "maps/markers.h"
#include "maps/weather.h"
#include "maps/world_files.h"
#include "objects/object_store.h"
#include "game/turn_state.h"
#include "base/debug_log.h"
#include "body/wounds.h"
#include "base/fatal.h"
#include "society/game_course.h"
#include "society/quest_records.h"
#include "society/villages.h"
#include "ui/boxes.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"
#include "work/herblore.h"
#include "game/save_words.h"

int32_t backup_counter = 0;

namespace {

// The record's name as terminated text (the field is 13 bytes).
bool record_has_name(const PlayerRecord& rec) { return rec.name[0] != 0; }

std::vector<std::string> notices;

// A warning about the save: while a game is being loaded (messages
// suppressed) it is kept for the game screen, never lost.
void warn(const char* text) {
    tell_player(text);
    pause_prompt();
}

std::string record_file_name() { return std::string(character_name) + ".KMS"; }

std::string backup_file_name(const std::string& folder_name, int n) {
    char suffix[16];
    if (n < 0 || n >= CHARACTER_BACKUPS) return folder_name + ".BAK";
    format_text(suffix, sizeof suffix, ".BK%d", n);
    return folder_name + suffix;
}

// The path of a file of a character folder given relative to the
// installation ("" when the installation folder is the working folder).
std::string folder_path(const std::string& folder) {
    if (!install_folder[0]) return folder;
    return std::string(install_folder) + "/" + folder;
}

// The bytes of a file as they are on disk (at most 1 MB; more counts as
// damaged). False when it can't be read.
bool disk_bytes(const std::string& path, std::vector<uint8_t>& out, bool* too_big = nullptr) {
    if (too_big) *too_big = false;
    const long long size = file_size(resolve_path_ci(path));
    if (size < 0) return false;
    if (size > (1 << 20)) {
        if (too_big) *too_big = true;
        out.clear();
        return true;
    }
    return read_whole_file(resolve_path_ci(path), out, 1u << 20);
}

bool printable_text(const char* field, size_t cap, bool may_be_empty) {
    const size_t n = strnlen(field, cap);
    if (n == cap) return false;
    if (n == 0) return may_be_empty;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(field[i]);
        if (c < 32 || c == 127) return false;
    }
    return true;
}

}  // namespace

RecordVerdict record_fields_verdict(const PlayerRecord& rec, std::string* why) {
    auto damaged = [&](const char* reason) {
        if (why) *why = reason;
        return RecordVerdict::Damaged;
    };
    if (rec.name[0] == 0) return damaged("it holds no name");
    if (!printable_text(rec.name, sizeof rec.name, false)) return damaged("its name is garbled");
    if (!printable_text(rec.map_name, sizeof rec.map_name, false) ||
        (std::strcmp(rec.map_name, "BIGMAP") != 0 && std::strcmp(rec.map_name, "ZOOMMAP") != 0))
        return damaged("its map name is garbled");
    if (rec.plr_version <= 0 || rec.plr_version > PLR_FORMAT_VERSION) return damaged("its format number is garbled");
    if (rec.month > 12 || rec.day > 30 || rec.hour > 23 || rec.minute > 59) return damaged("its date is garbled");
    // The square the player stands on, and the world cell of the local
    // map around it, lie on the map (a local map's squares lie within the
    // world's grid too).
    if (rec.facing > 7 || !in_world_grid(rec.x, rec.y) || !in_world_grid(rec.zoom_origin_x, rec.zoom_origin_y))
        return damaged("its position is garbled");
    if (rec.days_played < 0 || rec.total_minutes < 0) return damaged("its day count is garbled");
    // The counter numbers quests, villages and groups one by one: it never
    // comes near the end of the numbers, and nothing may count past it.
    if (rec.quest_id_counter < 0 || rec.quest_id_counter > QUEST_ID_MOST) return damaged("its quest counter is garbled");
    if (!std::isfinite(rec.bodytemp) || !std::isfinite(rec.map_zoom)) return damaged("its body values are garbled");
    if (rec.plr_version < PLR_OLDEST_FORMAT) {
        if (why) *why = "it is of a format too old to continue";
        return RecordVerdict::TooOld;
    }
    return RecordVerdict::Good;
}

RecordVerdict judge_character_record(const std::string& folder, const char* file_name, const uint8_t* bytes,
                                     size_t size, std::string* why) {
    if (size != PLR_RECORD_SIZE) {
        if (why) {
            char text[120];
            if (size == 0)
                format_text(text, sizeof text, "it is empty");
            else
                format_text(text, sizeof text, "it is %zu bytes long instead of %zu", size, PLR_RECORD_SIZE);
            *why = text;
        }
        return RecordVerdict::Damaged;
    }
    PlayerRecord rec;
    std::memcpy(&rec, bytes, sizeof rec);
    const RecordVerdict fields = record_fields_verdict(rec, why);
    if (fields == RecordVerdict::Damaged) return fields;
    if (judge_bytes_in(folder, file_name, bytes, size) == FileVerdict::Damaged) {
        if (why) *why = "its contents do not match its save";
        return RecordVerdict::Damaged;
    }
    return fields;
}

CharacterCheck check_character(const std::string& folder) {
    // It only looks: what the load finds, the load tells.
    const QuietJudging quiet;
    CharacterCheck c;
    const std::string path = folder_path(folder);
    c.record_file = folder + ".KMS";
    std::vector<uint8_t> bytes;
    bool too_big = false;
    if (!disk_bytes(path + "/" + c.record_file, bytes, &too_big)) {
        const bool in_place = path_exists(resolve_path_ci(path + "/" + c.record_file));
        const bool kept_aside = compare_no_case(folder, character_name) == 0 && displaced_at_load(c.record_file.c_str());
        c.record = in_place || kept_aside ? RecordVerdict::Damaged : RecordVerdict::Missing;
        c.reason = in_place     ? "something that is not a file stands in its place"
                   : kept_aside ? "something that was not a file stood in its place"
                                : "it is missing";
    } else if (too_big) {
        c.record = RecordVerdict::Damaged;
        c.reason = "it is far too large";
    } else {
        c.record = judge_character_record(path, c.record_file.c_str(), bytes.data(), bytes.size(), &c.reason);
    }
    // A character that died and whose folder could not be removed is never
    // brought back from its backups.
    if (c.record == RecordVerdict::Missing && path_exists(resolve_path_ci(path + "/" + c.record_file + ".DEAD")))
        return c;
    if (c.record == RecordVerdict::Good || c.record == RecordVerdict::TooOld) {
        PlayerRecord rec;
        std::memcpy(&rec, bytes.data(), sizeof rec);
        c.name = std::string(rec.name, strnlen(rec.name, sizeof rec.name));
        if (c.record == RecordVerdict::Good) return c;
    }

    // The newest good backup: the newest switch that wrote it, then the
    // newest on the disk.
    SaveManifest m;
    const bool listed = read_save_manifest_in(path, m);
    struct Candidate {
        int number;
        uint32_t generation;
        std::filesystem::file_time_type when;
        PlayerRecord rec;
    };
    std::vector<Candidate> good;
    for (int n = 0; n <= CHARACTER_BACKUPS; ++n) {
        const std::string name = backup_file_name(folder, n);
        const std::string file = resolve_path_ci(path + "/" + name);
        std::vector<uint8_t> b;
        bool big = false;
        std::string why = "it is far too large";
        const bool read = disk_bytes(file, b, &big);
        if (!read && !path_exists(file)) continue;
        if (!read || big || judge_character_record(path, name.c_str(), b.data(), b.size(), &why) != RecordVerdict::Good) {
            if (!read) why = "something that is not a file stands in its place";
            c.damaged_backups.push_back(name + " is damaged (" + why + ")");
            continue;
        }
        Candidate k{n, 0, {}, {}};
        std::memcpy(&k.rec, b.data(), sizeof k.rec);
        if (listed)
            for (uint32_t i = 0; i < m.header.entry_count; ++i)
                if (compare_no_case(m.entry[i].name, name) == 0) k.generation = m.entry[i].generation;
        std::error_code ec;
        k.when = std::filesystem::last_write_time(file, ec);
        good.push_back(k);
    }
    // Newest first: the switch that wrote it, then ".BAK" (the copy of the
    // last rotation), then the time on the disk.
    std::stable_sort(good.begin(), good.end(), [](const Candidate& a, const Candidate& b) {
        if (a.generation != b.generation) return a.generation > b.generation;
        const bool a_bak = a.number == CHARACTER_BACKUPS, b_bak = b.number == CHARACTER_BACKUPS;
        if (a_bak != b_bak) return a_bak;
        return a.when > b.when;
    });
    if (!good.empty()) {
        const Candidate& best = good.front();
        c.backup = best.number;
        c.backup_file = backup_file_name(folder, best.number);
        c.backup_days = best.rec.days_played;
        if (c.name.empty()) c.name = std::string(best.rec.name, strnlen(best.rec.name, sizeof best.rec.name));
    }
    if (c.name.empty() && bytes.size() >= sizeof(PlayerRecord::name)) {
        // A damaged record may still carry a readable name (at most 12
        // characters of it).
        char name[sizeof(PlayerRecord::name)];
        copy_field(name, sizeof name, reinterpret_cast<const char*>(bytes.data()), sizeof name - 1);
        if (printable_text(name, sizeof name, false)) c.name = name;
    }
    return c;
}

void tell_after_load(const std::string& text) {
    for (const std::string& n : notices)
        if (n == text) return;  // the checks before the load and the load itself may both find it
    notices.push_back(text);
    debug_log("!saves", text.c_str());
}
// A test seam: what the load has kept to tell, read before it is shown.
const std::vector<std::string>& load_notices() { return notices; }

// The texts about the save's files name them as they are on disk
// ("kulttuuri.dat", "names.dat.BAD"): they are shown as written, never
// capitalised after the dot of a file name.
void tell_player(const char* text) {
    if (messages_suppressed) {
        tell_after_load(text);
        return;
    }
    show_message_as_is(text);
}
void clear_load_notices() {
    notices.clear();
    forget_load_findings();
}

void tell_unchecked_file(const char* name) {
    // The catalogue's line up to the names, which follow it one by one.
    const std::string words = save_words("SAVE_FILES_UNCHECKED");
    const std::string head = words.substr(0, words.find("%s"));
    if (!messages_suppressed) {
        show_message_as_is((head + name + ".").c_str());
        return;
    }
    // One line, kept after the other notices of the load (which say why).
    std::string line = head + name + ".";
    for (size_t i = 0; i < notices.size(); ++i) {
        std::string& n = notices[i];
        if (n.compare(0, head.size(), head) != 0) continue;
        const std::string names = ", " + n.substr(head.size(), n.size() - head.size() - 1) + ",";
        if (names.find(std::string(", ") + name + ",") != std::string::npos) return;
        line = n.substr(0, n.size() - 1) + ", " + name + ".";
        notices.erase(notices.begin() + long(i));
        break;
    }
    tell_after_load(line);
}

void untell_unchecked_file(const char* name) {
    const std::string words = save_words("SAVE_FILES_UNCHECKED");
    const std::string head = words.substr(0, words.find("%s"));
    for (size_t i = 0; i < notices.size(); ++i) {
        std::string& n = notices[i];
        if (n.compare(0, head.size(), head) != 0) continue;
        // The names, each followed by ", " but the last, by ".".
        std::vector<std::string> names;
        const std::string list = n.substr(head.size(), n.size() - head.size() - 1);
        for (size_t from = 0; from <= list.size();) {
            const size_t comma = list.find(", ", from);
            names.push_back(list.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (comma == std::string::npos) break;
            from = comma + 2;
        }
        std::erase_if(names, [&](const std::string& x) { return x == name; });
        if (names.empty()) {
            notices.erase(notices.begin() + long(i));
            return;
        }
        std::string line = head;
        for (size_t k = 0; k < names.size(); ++k) line += (k ? ", " : "") + names[k];
        n = line + ".";
        return;
    }
}

namespace {

// Tells the player that a file with no good copy left was given up, with
// what that costs (the catalogue text `key`), after keeping whatever stood
// in its place aside.
void tell_file_given_up(const char* name, FileVerdict verdict, const char* key, const char* cost_key = nullptr) {
    // Whatever stands in the file's place (a folder too) would stop the
    // next save from writing it.
    const std::string aside = keep_damaged_aside(name);
    if (!aside.empty()) verdict = FileVerdict::Damaged;
    char text[CATALOGUE_TEXT_BYTES];
    const std::string cost = cost_key ? std::string(save_words(cost_key)) : file_loss_words(name);
    fill_message_format(text, sizeof text, save_words(key), {name, verdict_words(verdict), cost.c_str()});
    tell_player(text);
    if (!aside.empty()) {
        fill_message_format(text, sizeof text, save_words("SAVE_FILE_KEPT_ASIDE"), {name, aside.c_str()});
        tell_player(text);
    }
}

}  // namespace

void tell_file_reset(const char* name, FileVerdict verdict, const char* cost_key) {
    tell_file_given_up(name, verdict, "SAVE_FILE_RESET", cost_key);
}

LoadedFile load_file_or_reset(const char* name, std::vector<uint8_t>& out, size_t max_size, Plausibility plausible,
                              ResetMaker reset) {
    out.clear();
    SaveSetEntry e;
    const bool listed = save_set_entry(name, e) && (e.flags & SET_SUM);
    const GuardedRead r = read_guarded(name, out, max_size, plausible);
    char text[CATALOGUE_TEXT_BYTES];
    if (r.found() && !r.restored()) return LoadedFile::Read;
    if (r.found()) {
        fill_message_format(text, sizeof text, save_words("SAVE_FILE_RESTORED"), {name, verdict_words(r.verdict)});
        tell_player(text);
        // Should the repair fail, the copy is in memory all the same, and
        // the next save writes it.
        repair_character_file(name, out.data(), out.size());
        return LoadedFile::Restored;
    }
    out.clear();
    if (r.verdict == FileVerdict::Missing && !listed) return LoadedFile::NotSaved;
    // The table as the reset leaves it is what the save holds from now on,
    // a whole file of its kind: a loss is told once, never again at the
    // next load, and what a later damage takes from the save before is
    // that table, never a placeholder.
    ResetFile f = reset ? reset() : ResetFile{};
    tell_file_reset(name, r.verdict, f.cost_key);
    if (f.remove) {
        delete_character_file(name);
    } else {
        static const uint8_t nothing = 0;
        repair_character_file(name, f.bytes.empty() ? &nothing : f.bytes.data(), f.bytes.size());
    }
    out = std::move(f.bytes);
    return LoadedFile::Reset;
}

void tell_file_remade(const char* name, FileVerdict verdict) { tell_file_given_up(name, verdict, "SAVE_FILE_REMADE"); }

void show_load_notices() {
    if (notices.empty()) return;
    bool warning = false;
    for (const std::string& n : notices) {
        show_message_as_is(n.c_str());
        warning = warning || n[0] == '!';
    }
    notices.clear();
    if (warning) pause_prompt();
}

std::string character_folder() {
    std::string folder;
    if (install_folder[0]) {
        folder = install_folder;
        folder += '/';
    }
    folder += character_name;
    return folder;
}

std::string character_record_path() { return character_folder() + "/" + character_name + ".KMS"; }

void rotate_character_backups() {
    backup_counter = (backup_counter + 1) % CHARACTER_BACKUPS;
    // The record as it is on the disk now (not a newer one staged in an
    // open save): only a whole, named record that its save vouches for is
    // worth keeping; anything else never replaces a backup.
    std::vector<uint8_t> bytes;
    if (!disk_bytes(character_record_path(), bytes)) return;
    const std::string file = record_file_name();
    if (judge_character_record(character_folder(), file.c_str(), bytes.data(), bytes.size()) == RecordVerdict::Damaged)
        return;
    // Both copies switch together (a commit of their own at a load, the
    // save's own inside a save).
    begin_save_commit();
    write_character_file(backup_file_name(character_name, backup_counter).c_str(), bytes.data(), bytes.size());
    write_character_file(backup_file_name(character_name, -1).c_str(), bytes.data(), bytes.size());
    end_save_commit();
}

int character_values_implausible(const PlayerRecord& rec) {
    int named = 0, high = 0;
    for (int i = 0; i < PLR_SKILLS; ++i) {
        if (rec.skill_name[i][0] == 0) continue;
        ++named;
        if (rec.skill_level[i] > 94) ++high;
    }
    if (high > named / 2 && rec.days_played < 30) return 1;
    if (high == named && rec.days_played < 100) return 1;
    const uint8_t attributes[] = {rec.str, rec.agi, rec.dex, rec.spd, rec.end, rec.smt,
                                  rec.eye, rec.tch, rec.wil, rec.intel, rec.hrg};
    bool all_high = true;
    for (uint8_t a : attributes) all_high = all_high && a > 17;
    return all_high && rec.days_played < 30 ? 1 : 0;
}

bool save_character(int kind) {
    if (character_name[0] == 0) {
        // Without a character folder the files would land among the
        // installation's (or another character's): nothing is written.
        warn("!The character's name is blank, so nothing was saved. Please report this!");
        return false;
    }
    if (character_values_implausible(Plr)) {
        tell_player("!CHARACTER DATA CHECKSUM FAILURE! MESSED UP vALUES, CORRUPT ENTRIES.");
        if (!messages_suppressed) pause_prompt();
    }
    if (kind == SAVE_PLAYER) show_message("#Saving your character...");

    // Every file of the save joins one commit: nothing replaces the
    // previous save until all of them are on the disk.
    begin_save_commit();
    bool partial = false;  // a part of the local map too full to store
    // The creatures are written back, and the stored map names them by
    // their references.
    cre_save_to_crs();
    if (kind != SAVE_QUICK) {
        write_herblore();
        save_equip_trace();
        creature_references_begin();
        if (!save_world_layers(Plr.map_name) && !save_commit_spoiled()) partial = true;
        // The things of the local map, whole and checksummed beside the
        // store, in the same switch as the record: a load that finds the
        // store lost or damaged takes them from here.
        if (!is_world_map()) save_map_objects_file(Plr.map_name);
        creature_references_end();
    }
    save_creature_file();
    save_kill_log();

    Plr.facing = uint8_t(facing);
    Plr.x = player_x;
    Plr.y = player_y;
    if (is_world_map()) {
        Plr.zoom_arrival_x = 0;
        Plr.zoom_arrival_y = 0;
    } else {
        Plr.zoom_arrival_x = player_x;
        Plr.zoom_arrival_y = player_y;
    }
    Plr.map_zoom = map_view.zoom;
    Plr.plr_version = PLR_FORMAT_VERSION;

    // A record that lost its name is not written (it could never be
    // loaded again); the rest of the save still goes to the folder.
    const bool named = record_has_name(Plr);
    if (named)
        write_character_file(record_file_name().c_str(), &Plr, sizeof Plr);
    else
        warn("!The character record's name is blank, so the record was not saved. Please report this!");
    obj_store_check();
    write_character_file((std::string(character_name) + ".OBJ").c_str(), Objects, sizeof Objects);
    // The villages belong to the same moment as the character and its things.
    // The current village is forgotten: whoever needs it next makes it
    // current again from the table just written.
    save_village_file();
    clear_current_village();
    // A culture grid damaged in memory with no whole copy on the disk to
    // go back to: such a save is refused whole.
    bool refused = false;
    if (kind != SAVE_QUICK) {
        write_character_file("CONSTANT.OBJ", ItemTypes, sizeof ItemTypes);
        const std::vector<uint8_t> weather_bytes = weather.weather_file_bytes();
        write_character_file("GLOBWEATHER.DAT", weather_bytes.data(), weather_bytes.size());
        message_pause_count = 0;
        if (!save_culture_grid() && !save_commit_spoiled()) refused = true;
        save_markers();
        save_area_events();
    }
    // The backups rotate in the same switch, after the new record: the
    // old record joins them only once the new save is whole.
    rotate_character_backups();

    bool switched = false;
    if (refused)
        abandon_save_commit();
    else
        switched = end_save_commit();
    if (!switched) {
        // The store of local maps forgets what it was told of this save,
        // and the stored world is written again by the next one.
        zoom_index_invalidate();
        mark_stored_world_changed();
        const std::string& failed = save_commit_failed_file();
        char text[300];
        if (!failed.empty()) {
            if (compare_no_case(failed, record_file_name()) == 0)
                format_text(text, sizeof text, "!Write error with .KMS file. Report!");
            else
                format_text(text, sizeof text, "!Could not write %s.", failed.c_str());
            tell_player(text);
        }
        warn("!Your game was NOT saved (is the disk full?). Your previous save is kept whole.");
        return false;
    }
    if (partial) {
        if (kind == SAVE_PLAYER)
            warn("!Your character could not be saved completely; the part of the map named above keeps its last save.");
        return false;
    }
    if (!named) return false;
    if (kind == SAVE_PLAYER) show_message("=Your character has been saved.");
    return true;
}

namespace {
// Where the load reads the record from when its backup could not be
// copied into its place ("" the record file itself).
std::string record_read_from;
}  // namespace

bool restore_empty_character_file() {
    record_read_from.clear();
    const CharacterCheck c = check_character(character_name);
    if (c.record == RecordVerdict::Good || c.record == RecordVerdict::TooOld || c.backup < 0) return false;
    std::vector<uint8_t> bytes;
    const std::string backup = character_folder() + "/" + c.backup_file;
    if (!disk_bytes(backup, bytes) || bytes.size() != PLR_RECORD_SIZE) return false;
    char line[500];
    format_text(line, sizeof line, "!%s was %s (%s); the character was loaded from its backup %s.",
                c.record_file.c_str(), c.record == RecordVerdict::Missing ? "missing" : "damaged", c.reason.c_str(),
                c.backup_file.c_str());
    if (!repair_character_file(c.record_file.c_str(), bytes.data(), bytes.size())) {
        // The backup is loaded all the same, and the next save writes the
        // record: a full disk never ends the load.
        record_read_from = backup;
        append_text(line, sizeof line, " It could not be copied into its place now; your next save writes it.");
    }
    tell_after_load(line);
    return true;
}

bool restore_empty_world_file() {
    const std::string world = character_file("WORLD.DAT");
    FILE* file = open_file_ci(world, "rb");
    if (file == nullptr) return false;  // nothing to repair
    bool all_zero = true;
    uint8_t buffer[65536];
    size_t got;
    while (all_zero && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        for (size_t i = 0; i < got; ++i)
            if (buffer[i] != 0) {
                all_zero = false;
                break;
            }
    std::fclose(file);
    if (!all_zero) return false;
    // Only a whole backup may take its place.
    std::vector<uint8_t> bytes;
    const FileVerdict v = read_character_file("WORLD.BAK", bytes, size_t(WORLD_FILE_SIZE));
    if ((v != FileVerdict::Good && v != FileVerdict::Unlisted) || bytes.size() != size_t(WORLD_FILE_SIZE)) return false;
    if (!repair_character_file("WORLD.DAT", bytes.data(), bytes.size())) return false;
    tell_after_load("!WORLD.DAT was empty; the world was taken from WORLD.BAK.");
    return true;
}

namespace {

// The files the player chose to go on without (the start menu's choice),
// for the load that follows.
std::vector<std::string> resets_chosen;

bool reset_chosen(const std::string& name) {
    for (const std::string& n : resets_chosen)
        if (compare_no_case(n, name) == 0) return true;
    return false;
}

// The used records of an object store file as far as it holds whole ones;
// -1 when it can't be read.
int objects_in_file(const std::string& path) {
    FILE* f = open_file_ci(path, "rb");
    if (!f) return -1;
    int used = 0;
    ObjectRecord rec;
    for (int i = 0; i < OBJECT_INSTANCE_COUNT && std::fread(&rec, sizeof rec, 1, f) == 1; ++i)
        if (rec.item_class != 0) ++used;
    std::fclose(f);
    return used;
}

// The world cell an owned thing was taken at is checked against the world
// before it is used: one off it is forgotten (0, not stamped), as for a
// thing never taken, and the player told.
void forget_stamps_off_the_world(const char* name) {
    int forgot = 0;
    for (ObjectRecord& o : Objects) {
        if (o.item_class == 0 || (o.x == 0 && o.y == 0) || in_world_grid(o.x, o.y)) continue;
        o.x = o.y = 0;
        ++forgot;
    }
    if (forgot == 0) return;
    char count[16], text[CATALOGUE_TEXT_BYTES];
    format_text(count, sizeof count, "%d", forgot);
    fill_message_format(text, sizeof text, save_words("SAVE_PLACES_FORGOTTEN"), {name, count});
    tell_player(text);
}

}  // namespace

std::vector<LostFile> lost_character_files() {
    std::vector<LostFile> lost;
    std::vector<std::string> told;
    recover_save_set(character_folder(), &told);
    for (const std::string& t : told) tell_after_load(t);
    char text[300];
    auto add = [&](const std::string& name, FileVerdict v, const char* copies) {
        LostFile l;
        l.name = name;
        l.verdict = v;
        format_text(text, sizeof text, "%s is %s, and %s.", name.c_str(), verdict_words(v), copies);
        l.line = text;
        const CharacterFileKind* kind = character_file_kind(name.c_str());
        l.may_reset = kind && kind->player_may_reset;
        l.cost = file_loss_words(name.c_str());
        lost.push_back(l);
        return &lost.back();
    };
    // The object store: a missing one, or a damaged one its save vouches
    // for, needs its previous copy.
    {
        const std::string name = std::string(character_name) + ".OBJ";
        SaveSetEntry e;
        const bool listed = save_set_entry(name.c_str(), e) && (e.flags & SET_SUM);
        const GuardedRead r = probe_guarded(name.c_str(), nullptr, sizeof Objects);
        if (!r.found() && (listed || r.verdict == FileVerdict::Missing)) {
            LostFile* l = add(name, r.verdict, "no earlier copy of it is whole");
            const int things = r.verdict == FileVerdict::Missing ? -1 : objects_in_file(character_folder() + "/" + name);
            if (things >= 0) {
                char count[24];
                format_text(count, sizeof count, "%d", things);
                fill_message_format(text, sizeof text, save_words("SAVE_LOST_OBJECTS_COUNT"), {count});
            } else {
                copy_text(text, sizeof text, save_words("SAVE_LOST_OBJECTS_ALL"));
            }
            l->cost = text;
        }
    }
    {
        const GuardedRead r = probe_guarded("WORLD.DAT", "WORLD.BAK", size_t(WORLD_FILE_SIZE), world_file_plausible);
        if (!r.found()) add("WORLD.DAT", r.verdict, "neither WORLD.BAK nor an earlier copy of it is whole");
    }
    {
        const GuardedRead r =
            probe_guarded("kulttuuri.dat", "kulttuuri.bak", size_t(CULTURE_FILE_SIZE), culture_file_plausible);
        if (!r.found()) add("kulttuuri.dat", r.verdict, "neither kulttuuri.bak nor an earlier copy of it is whole");
    }
    return lost;
}

bool go_on_without(const std::vector<LostFile>& lost) {
    for (const LostFile& l : lost)
        if (!l.may_reset) return false;
    for (const LostFile& l : lost) {
        const std::string aside = keep_damaged_aside(l.name.c_str());
        if (l.verdict == FileVerdict::Damaged && aside.empty()) return false;
        resets_chosen.push_back(l.name);
        char text[CATALOGUE_TEXT_BYTES];
        fill_message_format(text, sizeof text, save_words("SAVE_FILE_RESET_CHOSEN"),
                            {l.name.c_str(), l.cost.c_str()});
        tell_after_load(text);
        if (!aside.empty()) {
            fill_message_format(text, sizeof text, save_words("SAVE_FILE_KEPT_ASIDE"),
                                {l.name.c_str(), aside.c_str()});
            tell_after_load(text);
        }
    }
    return true;
}

bool save_list_is_stale() {
    SaveManifest m;
    if (!read_save_manifest(m)) return false;
    const std::string folder = character_folder();
    int checked = 0, matching = 0;
    for (const SaveSetEntry& e : m.entry) {
        if (!(e.flags & SET_SUM) || (e.flags & SET_GONE)) continue;
        const std::string path = resolve_path_ci(folder + "/" + e.name);
        if (file_size(path) < 0) continue;
        ++checked;
        if (file_matches(path, e.size, e.sum)) ++matching;
    }
    if (checked < 3 || matching > 0) return false;
    // The files themselves must look whole, each on its own: the record's
    // fields, the world, the object store's size; and no save of theirs may
    // have been left half made.
    std::vector<uint8_t> bytes;
    if (!disk_bytes(character_record_path(), bytes) || bytes.size() != PLR_RECORD_SIZE) return false;
    PlayerRecord rec;
    std::memcpy(&rec, bytes.data(), sizeof rec);
    if (record_fields_verdict(rec) != RecordVerdict::Good) return false;
    if (file_size(resolve_path_ci(folder + "/" + character_name + ".OBJ")) != (long long)sizeof Objects) return false;
    std::vector<uint8_t> world;
    if (!read_whole_file(resolve_path_ci(folder + "/WORLD.DAT"), world, size_t(WORLD_FILE_SIZE)) ||
        !world_file_plausible(world.data(), world.size()))
        return false;
    for (const DirEntry& d : list_matching(folder + "/*"))
        if (!d.is_dir && d.name[0] == '.' && d.name.size() > 5 &&
            compare_no_case(std::string_view(d.name).substr(d.name.size() - 5), ".next") == 0)
            return false;
    return true;
}

bool set_stale_save_list_aside() {
    const std::string aside = keep_damaged_aside(SAVE_MANIFEST_FILE);
    if (aside.empty()) return false;
    // Its copy goes with it: the load that follows would put it back in the
    // list's place (a copy that matched the files better would already
    // stand there).
    keep_damaged_aside(SAVE_MANIFEST_COPY_FILE);
    char text[CATALOGUE_TEXT_BYTES];
    fill_message_format(text, sizeof text, save_words("SAVE_LIST_SET_ASIDE"), {aside.c_str()});
    tell_after_load(text);
    return true;
}

void readguy() {
    recentre_request = 0;
    remove_file("TEMP.PLR");
    const std::string folder = character_folder();
    const std::string record = character_record_path();
    std::vector<std::string> told;
    recover_save_set(folder, &told);
    for (const std::string& t : told) tell_after_load(t);

    char text[1400];
    CharacterCheck check = check_character(character_name);
    // A record of a format too old is refused before anything of the
    // character is written.
    if (check.record == RecordVerdict::TooOld) exit_with_message(CANT_MIGRATE_TEXT);
    if (check.record == RecordVerdict::Damaged || check.record == RecordVerdict::Missing) {
        if (!restore_empty_character_file()) {
            if (check.record == RecordVerdict::Missing)
                copy_text(text, sizeof text, "Wrong character file specified as a command-line parameter.");
            else
                format_text(text, sizeof text,
                            "The character file %s is damaged (%s), and none of its backups is whole.",
                            record.c_str(), check.reason.c_str());
            exit_with_message(text);
        }
    }
    PlayerRecord loaded;
    const std::string source = record_read_from.empty() ? record : record_read_from;
    record_read_from.clear();
    if (!read_player_record(source, loaded)) {
        format_text(text, sizeof text, "The character file %s is damaged and could not be read.", source.c_str());
        exit_with_message(text);
    }
    Plr = loaded;
    // A wound slot that makes no sense (a damaged byte) goes, with a log line.
    check_player_wound_slots(Plr);
    // Loading counts as a rotation: the record just read joins the backups.
    rotate_character_backups();
    facing = Plr.facing;
    player_x = Plr.x;
    player_y = Plr.y;

    const std::string objects = std::string(character_name) + ".OBJ";
    SaveSetEntry entry;
    const bool listed = save_set_entry(objects.c_str(), entry) && (entry.flags & SET_SUM);
    const GuardedRead r = read_guarded(objects.c_str(), nullptr, Objects, sizeof Objects);
    if (r.found()) objects_loaded();
    if (r.restored()) {
        format_text(text, sizeof text, "!%s was %s; your things were taken from the save before.", objects.c_str(),
                    verdict_words(r.verdict));
        tell_after_load(text);
        repair_character_file(objects.c_str(), Objects, sizeof Objects);
    } else if (!r.found() && reset_chosen(objects)) {
        // The player chose to go on without the things (the start menu).
        std::memset(Objects, 0, sizeof Objects);
        objects_loaded();
    } else if (!r.found()) {
        // A file its save never listed is read as it is; records past its
        // end are cleared.
        if (listed || load_object_store(folder + "/" + objects) < 0) exit_with_message("Couldn't open object data!");
    }
    resets_chosen.clear();
    forget_stamps_off_the_world(objects.c_str());
    // The item types: a damaged or lost file is taken from the save before;
    // with no whole copy the types start blank (never the last game's).
    {
        const GuardedRead t = read_guarded("CONSTANT.OBJ", nullptr, ItemTypes, sizeof ItemTypes);
        if (t.restored()) {
            format_text(text, sizeof text, "!CONSTANT.OBJ was %s; the item types were taken from the save before.",
                        verdict_words(t.verdict));
            tell_after_load(text);
            repair_character_file("CONSTANT.OBJ", ItemTypes, sizeof ItemTypes);
        } else if (!t.found()) {
            std::memset(ItemTypes, 0, sizeof ItemTypes);
            format_text(text, sizeof text,
                        "!CONSTANT.OBJ is %s and has no whole earlier copy; the item types start blank.",
                        verdict_words(t.verdict));
            tell_after_load(text);
        }
    }

    // The creatures of each map are loaded with that map; the templates
    // are read here (the upper kinds made afresh).
    load_constant_cre();

    load_markers();
    load_village_file();
    load_quest_index();
    read_herblore();
    load_equip_trace();
    check_course_tasks();

    // The weather: a file its save does not vouch for, or that the model
    // refuses, is taken from the save before; with none, the weather starts
    // anew from the season, and the player is told either way.
    const std::string weather_file = folder + "/GLOBWEATHER.DAT";
    bool loaded_weather = false;
    {
        SaveSetEntry w;
        const bool weather_listed = save_set_entry("GLOBWEATHER.DAT", w) && (w.flags & SET_SUM);
        std::vector<uint8_t> bytes;
        FileVerdict v = read_character_file("GLOBWEATHER.DAT", bytes, WEATHER_FILE_V2_SIZE);
        if (v == FileVerdict::Good || v == FileVerdict::Unlisted) {
            weather.load_weather(weather.current, weather_file, &loaded_weather);
            if (!loaded_weather) v = FileVerdict::Damaged;
        }
        if (!loaded_weather && (weather_listed || v == FileVerdict::Damaged)) {
            bytes.assign(WEATHER_FILE_V2_SIZE, 0);
            if (read_previous_copy("GLOBWEATHER.DAT", bytes.data(), bytes.size()) &&
                repair_character_file("GLOBWEATHER.DAT", bytes.data(), bytes.size()))
                weather.load_weather(weather.current, weather_file, &loaded_weather);
            if (loaded_weather)
                format_text(text, sizeof text, "!GLOBWEATHER.DAT was %s; the weather was taken from the save before.",
                            verdict_words(v));
            else
                format_text(text, sizeof text,
                            "!GLOBWEATHER.DAT is %s and has no whole earlier copy; the weather starts anew from the "
                            "season.",
                            verdict_words(v));
            tell_after_load(text);
        }
    }
    if (!loaded_weather) {
        int day_of_year = Plr.day + 30 * Plr.month - 30;
        if (day_of_year < 0 || day_of_year > 359) day_of_year = 0;
        weather.init_weather(weather.current, day_of_year, Plr.hour % 24);
    }
}
