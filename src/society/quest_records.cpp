// Quest records, their files and the index of their headers.
#include "society/quest_records.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/debug_log.h"
#include "base/tag_text.h"
#include "creatures/creature_files.h"
#include "creatures/villager_routines.h"
#include "creatures/creature_traits.h"
#include "game/player.h"
#include "game/save_load.h"
#include "game/save_set.h"
#include "maps/map_layers.h"
#include "society/quest_commands.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"
#include "game/save_words.h"

QuestRecord quest_talk_buffer;
QuestRecord quest_generation_buffer;
QuestRecord quest_generation_copy;
QuestRecord quest_scan_buffer;

std::vector<int32_t> quest_scan_ids;
std::vector<int32_t> quest_scan_keys;
int quest_scan_count = 0;

namespace {

std::vector<QuestHeader> headers;  // in the order the folder lists the files
// The record that open_side_quest, complete_side_quest and close_quest read
// and write back: none of the shared buffers, whose readers may be in the
// middle of a scan.
QuestRecord side_buffer;

QuestHeader header_of(const QuestRecord& r) {
    QuestHeader h{r.id, r.type, r.valid, r.accepted, r.closed, r.created_days_played,
                  r.accept_days_played, r.completed_day, r.giver, {}};
    copy_field(h.title, sizeof h.title, r.title, sizeof r.title);
    return h;
}

// The folder's listing order of two quest files ("10.QST" before "2.QST").
bool listed_before(int32_t a, int32_t b) {
    char na[24], nb[24];
    quest_file_name(a, na, sizeof na);
    quest_file_name(b, nb, sizeof nb);
    return compare_no_case(na, nb) < 0;
}

void index_put(const QuestHeader& h) {
    auto at = std::lower_bound(headers.begin(), headers.end(), h.id,
                               [](const QuestHeader& e, int32_t id) { return listed_before(e.id, id); });
    if (at != headers.end() && at->id == h.id) *at = h;
    else headers.insert(at, h);
}

void index_drop(int32_t id) {
    headers.erase(std::remove_if(headers.begin(), headers.end(), [id](const QuestHeader& h) { return h.id == id; }),
                  headers.end());
}

// Whether a header passes the scan's filter, the tags in their fixed order.
bool passes(const QuestHeader& h, const char* filter) {
    bool keep = h.accepted != 0;
    if (std::strstr(filter, "[uncompleted]")) keep = h.accepted && !h.closed && h.completed_day == 0;
    if (std::strstr(filter, "[completed]")) keep = keep && !h.closed && h.completed_day != 0;
    if (std::strstr(filter, "[new]")) keep = !h.accepted && !h.closed;
    if (std::strstr(filter, "[nameid")) keep = h.type == std::atoi(tag_value(filter, "nameid", "0"));
    if (std::strstr(filter, "[igndaygap")) {
        const int gap = std::atoi(tag_value(filter, "igndaygap", "0"));
        if (Plr.days_played - gap >= 0) keep = keep && h.created_day >= Plr.days_played - gap;
    }
    return keep;
}

// ------------------------------------------------------------ judging a file

// The quest a file of its save never listed must name: its record names
// itself, and its flags are flags.
int32_t quest_file_judged = 0;
bool quest_record_plausible(const void* data, size_t size) {
    if (size != sizeof(QuestRecord)) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const auto flag = [bytes](size_t at) { return bytes[at] <= 1; };
    return get_le32s(bytes + offsetof(QuestRecord, id)) == quest_file_judged && flag(offsetof(QuestRecord, valid)) &&
           flag(offsetof(QuestRecord, accepted)) && flag(offsetof(QuestRecord, closed));
}

// Its places (x 0: none) lie in the world: the map and the journal draw and
// measure from them.
bool quest_places_on_map(const QuestRecord& q) {
    const auto place = [](int32_t x, int32_t y) { return x == 0 || in_world_grid(x, y); };
    return place(q.location_x, q.location_y) && place(q.area_x, q.area_y) && place(q.xarea_x, q.xarea_y);
}

void tell_quest(const char* key, std::initializer_list<const char*> values) {
    char text[CATALOGUE_TEXT_BYTES];
    fill_message_format(text, sizeof text, save_words(key), values);
    log_quests(text);
    tell_player(text);
}

// A quest file that can't be used is left out: kept aside with its damaged
// previous copy (nothing of it is thrown away), forgotten by the save so
// that the loss is told once, and told by the quest's title where one is
// known. `title`: the title of the quest's last whole load, from the index;
// the bytes of a damaged copy are never trusted for it (a flipped bit there
// would name another quest, or none), so without a whole load the quest is
// told by its file.
void leave_quest_out(const char* name, const std::string& title) {
    const std::string aside = keep_damaged_aside(name);
    keep_damaged_aside(previous_name(name).c_str());
    SaveSetEntry e;
    if (save_set_entry(name, e) && !(e.flags & SET_GONE)) delete_character_file(name);
    if (!aside.empty() && !title.empty())
        tell_quest("SAVE_QUEST_LEFT_OUT", {title.c_str(), aside.c_str()});
    else if (!aside.empty())
        tell_quest("SAVE_QUEST_FILE_LEFT_OUT", {name, verdict_words(FileVerdict::Damaged), aside.c_str()});
    else if (!title.empty())
        tell_quest("SAVE_QUEST_LOST", {title.c_str(), name});
    else
        tell_quest("SAVE_QUEST_FILE_LOST", {name});
}

enum class QuestFile { Whole, Restored, Absent, LeftOut };

// Reads quest `id` from its file into `buffer` and judges it: the file when
// whole; else its previous copy, written back in its place (the player
// told); a missing file its save never listed is simply no quest; anything
// else is left out (the buffer then cleared).
QuestFile judge_quest_file(int32_t id, QuestRecord& buffer, const std::string& known_title) {
    std::memset(&buffer, 0, sizeof buffer);
    char name[24];
    quest_file_name(id, name, sizeof name);
    SaveSetEntry e;
    const bool listed = save_set_entry(name, e) && (e.flags & (SET_SUM | SET_SIZE_ONLY)) && !(e.flags & SET_GONE);
    quest_file_judged = id;
    GuardedRead r = read_guarded(name, nullptr, &buffer, sizeof buffer, quest_record_plausible);
    // A quest whose places lie off the world is damaged, whoever vouched
    // for its bytes: its previous copy stands in when whole, else it is
    // left out.
    if (r.found() && !quest_places_on_map(buffer)) {
        const bool previous = !r.restored() && read_previous_copy(name, &buffer, sizeof buffer) &&
                              quest_record_plausible(&buffer, sizeof buffer) && quest_places_on_map(buffer);
        if (!previous) {
            std::memset(&buffer, 0, sizeof buffer);
            leave_quest_out(name, known_title);
            return QuestFile::LeftOut;
        }
        r.verdict = FileVerdict::Damaged;
    }
    if (r.found() && !r.restored()) return QuestFile::Whole;
    if (r.found()) {
        char title[sizeof buffer.title + 1];
        copy_field(title, sizeof title, buffer.title, sizeof buffer.title);
        tell_quest("SAVE_QUEST_RESTORED", {title, name, verdict_words(r.verdict)});
        repair_character_file(name, &buffer, sizeof buffer);
        return QuestFile::Restored;
    }
    std::memset(&buffer, 0, sizeof buffer);
    if (r.verdict == FileVerdict::Missing && !listed) return QuestFile::Absent;
    leave_quest_out(name, known_title);
    return QuestFile::LeftOut;
}

// The quest number a file name stands for: "<n>.QST" with n written as the
// game writes it and within the numbers it hands out; 0 otherwise.
int32_t quest_number_of(const std::string& file) {
    const size_t dot = file.find('.');
    if (dot == 0 || dot == std::string::npos || dot > 9 || compare_no_case(file.substr(dot), ".QST") != 0) return 0;
    if (file[0] == '0') return 0;
    long long n = 0;
    for (size_t i = 0; i < dot; ++i) {
        if (file[i] < '0' || file[i] > '9') return 0;
        n = n * 10 + (file[i] - '0');
    }
    return n >= 1 && n <= QUEST_ID_MOST ? int32_t(n) : 0;
}

}  // namespace

void log_quests(const char* text) { debug_log("!quests", text); }

void quest_file_name(int32_t id, char* out, size_t cap) { format_text(out, cap, "%d.QST", int(id)); }

bool write_quest_record(QuestRecord& record) {
    if (record.created_day == 0 && record.created_month == 0) {
        record.created_day = Plr.day;
        record.created_month = Plr.month;
        record.created_winters = Plr.winters;
        record.created_days_played = Plr.days_played;
    }
    char name[24];
    quest_file_name(record.id, name, sizeof name);
    if (record.id < 1 || !write_character_file(name, &record, sizeof record)) {
        char line[120];
        format_text(line, sizeof line, "quest #%d could not be written; its file is as it was", int(record.id));
        log_quests(line);
        return false;
    }
    index_put(header_of(record));
    return true;
}

int read_quest_record(int32_t id, QuestRecord& buffer) {
    std::memset(&buffer, 0, sizeof buffer);
    if (id < 1 || id > QUEST_ID_MOST) return 0;
    QuestHeader known{};
    const bool indexed = find_quest_header(id, known);
    switch (judge_quest_file(id, buffer, indexed ? std::string(known.title) : std::string())) {
    case QuestFile::Whole:
    case QuestFile::Restored: return 1;
    case QuestFile::LeftOut: index_drop(id); return 0;
    default: return 0;
    }
}

int scan_quest_files(const char* filter) {
    if (!filter) filter = "";
    quest_scan_ids.clear();
    quest_scan_keys.clear();
    for (const QuestHeader& h : headers) {
        if (!h.valid || !passes(h, filter)) continue;
        quest_scan_ids.push_back(h.id);
        quest_scan_keys.push_back(h.accepted_day);
    }
    // Newest acceptance first; equal days keep the order they were found in.
    std::vector<size_t> order(quest_scan_ids.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [](size_t a, size_t b) { return quest_scan_keys[a] > quest_scan_keys[b]; });
    std::vector<int32_t> ids(order.size()), keys(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        ids[i] = quest_scan_ids[order[i]];
        keys[i] = quest_scan_keys[order[i]];
    }
    quest_scan_ids.swap(ids);
    quest_scan_keys.swap(keys);
    quest_scan_count = int(quest_scan_ids.size());
    return quest_scan_count;
}

void open_side_quest(int32_t id) {
    if (id == 0 || !read_quest_record(id, side_buffer)) return;
    const size_t before = std::strlen(side_buffer.permissions);
    if (append_text(side_buffer.permissions, sizeof side_buffer.permissions, "[ok]") < before + 4) {
        char line[120];
        format_text(line, sizeof line, "quest #%d: no room for \"[ok]\" in its permissions", int(id));
        log_quests(line);
    }
    write_quest_record(side_buffer);
}

void complete_side_quest(int32_t id) {
    if (id == 0 || !read_quest_record(id, side_buffer) || side_buffer.completion_lock) return;
    side_buffer.completed_day = Plr.days_played;
    write_quest_record(side_buffer);
}

void close_quest(int32_t id) {
    if (!read_quest_record(id, side_buffer)) return;
    side_buffer.accepted = 0;
    side_buffer.closed = 1;
    side_buffer.completed_day = 0;
    write_quest_record(side_buffer);
    for (int32_t side : side_buffer.side_quest) {
        if (side == 0) continue;
        if (!delete_quest_file(side)) {
            char name[24];
            quest_file_name(side, name, sizeof name);
            char line[120];
            format_text(line, sizeof line, "quest #%d: the side quest file %s could not be deleted", int(id), name);
            log_quests(line);
        }
    }
}

bool delete_quest_file(int32_t id) {
    char name[24];
    quest_file_name(id, name, sizeof name);
    if (!delete_character_file(name)) return false;
    index_drop(id);
    return true;
}

void clear_npc_quest_link(int creature) {
    if (creature < 0 || creature >= CRE_SLOTS) return;
    CreatureRecord& c = Cre[creature];
    c.quest_id = 0;
    c.quest_done = 0;
    c.expiry_day = 0;
    c.cre_flags &= ~CRE_HAS_NEWS;
}

void drop_npc_quest(int creature, int32_t id) {
    if (creature >= 0 && creature < CRE_SLOTS) {
        clear_npc_quest_link(creature);
        if (cre_is_companion(creature)) cre_leave_party(creature);
    }
    close_quest(id);
}

int dump_quest_text(const QuestRecord& record) {
    if (!debug_logs_on) return 0;
    std::string out;
    int errors = 0;
    char line[600];
    format_text(line, sizeof line, " BigLoc: %d,%d\n", int(record.location_x), int(record.location_y));
    out += line;
    for (int n = 0; n < TALK_LINES; ++n) {
        const TALKLINE& t = record.line[n];
        char text[sizeof t.text + 1], tags[sizeof t.tags + 1];
        copy_field(text, sizeof text, t.text, sizeof t.text);
        copy_field(tags, sizeof tags, t.tags, sizeof t.tags);
        if (!text[0]) continue;
        format_text(line, sizeof line, "\nTALKLINE %d\n", n);
        out += line;
        out += text;
        out += '\n';
        if (std::strlen(text) > size_t(QUEST_TEXT_LIMIT)) {
            out += "*** TOO LONG! ***\nMAXSTRING WOULD BE:\n";
            out.append(text, size_t(QUEST_TEXT_LIMIT));
            out += '\n';
            ++errors;
        }
        if (tags[0]) {
            out += tags;
            out += '\n';
            if (std::strlen(tags) > size_t(QUEST_TAGS_LIMIT)) {
                out += "*** TOO LONG! ***\n";
                ++errors;
            }
        }
        for (const TalkOption& o : t.option) {
            char words[sizeof o.text + 1], otags[sizeof o.tags + 1];
            copy_field(words, sizeof words, o.text, sizeof o.text);
            copy_field(otags, sizeof otags, o.tags, sizeof o.tags);
            if (!words[0]) continue;
            out += " -";
            out += words;
            out += ' ';
            out += otags;
            out += '\n';
            const char* bar = std::strchr(words, '|');
            if (bar && bar - words >= QUEST_BAR_LIMIT) {
                out += "*** ERROR! LINE TOO LONG! ***\nMAXSTRING WOULD BE:\n";
                out.append(words, size_t(QUEST_BAR_LIMIT));
                out += '\n';
                ++errors;
            }
            if (std::strlen(otags) > size_t(QUEST_OPTION_TAGS_LIMIT)) {
                out += "*** ERROR! TAGS LINE TOO LONG! ***\n";
                ++errors;
            }
        }
        out += '\n';
    }
    char name[32];
    format_text(name, sizeof name, "QUEST-%d.TXT", int(record.id));
    write_character_file(name, out.data(), out.size());
    if (errors > 0) {
        format_text(line, sizeof line, "Quest #%d - ERRORS: %d", int(record.id), errors);
        log_quests(line);
        char shown[620];
        format_text(shown, sizeof shown, "? %s", line);
        show_message(shown);
    }
    return errors;
}

void load_quest_index() {
    headers.clear();
    // The quest files on the disk, and those the save lists that are gone
    // from it.
    std::vector<std::string> names;
    for (const DirEntry& d : list_matching(character_folder() + "/*.QST")) names.push_back(d.name);
    SaveManifest m;
    if (read_save_manifest(m))
        for (const SaveSetEntry& e : m.entry) {
            const std::string name(e.name, strnlen(e.name, sizeof e.name));
            if ((e.flags & SET_GONE) || !match_wildcards("*.QST", name.c_str())) continue;
            bool on_disk = false;
            for (const std::string& n : names) on_disk = on_disk || compare_no_case(n, name) == 0;
            if (!on_disk) names.push_back(name);
        }
    static QuestRecord record;
    for (const std::string& name : names) {
        const int32_t id = quest_number_of(name);
        if (id == 0) {
            // A number the game never hands out: the next quest's number
            // must not follow it.
            const std::string aside = keep_damaged_aside(name.c_str());
            SaveSetEntry e;
            if (save_set_entry(name.c_str(), e) && !(e.flags & SET_GONE)) delete_character_file(name.c_str());
            if (!aside.empty()) tell_quest("SAVE_QUEST_NUMBER_OUT_OF_RANGE", {name.c_str(), aside.c_str()});
            continue;
        }
        const QuestFile got = judge_quest_file(id, record, "");
        if (got == QuestFile::Whole || got == QuestFile::Restored) index_put(header_of(record));
    }
}

const std::vector<QuestHeader>& quest_index() { return headers; }

bool find_quest_header(int32_t id, QuestHeader& out) {
    for (const QuestHeader& h : headers)
        if (h.id == id) {
            out = h;
            return true;
        }
    return false;
}

bool quest_number_in_use(int32_t id) {
    QuestHeader h;
    if (find_quest_header(id, h)) return true;
    char name[24];
    quest_file_name(id, name, sizeof name);
    return path_exists(resolve_path_ci(character_folder() + "/" + name));
}

int32_t highest_quest_id() {
    int32_t top = 0;
    for (const QuestHeader& h : headers) top = std::max(top, h.id);
    return top;
}

void reset_quests() {
    headers.clear();
    std::memset(&quest_talk_buffer, 0, sizeof quest_talk_buffer);
    std::memset(&quest_generation_buffer, 0, sizeof quest_generation_buffer);
    std::memset(&quest_generation_copy, 0, sizeof quest_generation_copy);
    std::memset(&quest_scan_buffer, 0, sizeof quest_scan_buffer);
    quest_scan_ids.clear();
    quest_scan_keys.clear();
    quest_scan_count = 0;
}
