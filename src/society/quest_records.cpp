// Quest records, their files and the index of their headers.
#include "society/quest_records.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include "society/quest_commands.h"
#include "ui/message_line.h"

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
    return QuestHeader{r.id, r.type, r.valid, r.accepted, r.closed, r.created_days_played,
                       r.accept_days_played, r.completed_day, r.giver};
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

// The header fields read from a file without reading the whole record:
// the size is checked first. False for a file that is not one record.
bool read_header_of_file(const std::string& path, QuestHeader& out) {
    // The path is the name the folder listing gave: no look-up of its case.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    uint8_t head[32], tail[16];
    const bool ok = ::fstat(fd, &st) == 0 && st.st_size == off_t(sizeof(QuestRecord)) &&
                    ::pread(fd, head, sizeof head, 0) == ssize_t(sizeof head) &&
                    ::pread(fd, tail, sizeof tail, off_t(offsetof(QuestRecord, accepted))) == ssize_t(sizeof tail);
    ::close(fd);
    if (!ok) return false;
    out.id = get_le32s(head + offsetof(QuestRecord, id));
    out.type = int16_t(get_le16(head + offsetof(QuestRecord, type)));
    out.valid = head[offsetof(QuestRecord, valid)];
    out.accepted_day = get_le32s(head + offsetof(QuestRecord, accept_days_played));
    out.created_day = get_le32s(head + offsetof(QuestRecord, created_days_played));
    const size_t base = offsetof(QuestRecord, accepted);
    out.accepted = tail[offsetof(QuestRecord, accepted) - base];
    out.closed = tail[offsetof(QuestRecord, closed) - base];
    out.completed_day = get_le32s(tail + (offsetof(QuestRecord, completed_day) - base));
    out.giver = get_le32s(tail + (offsetof(QuestRecord, giver) - base));
    return true;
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
    if (id < 1) return 0;
    char name[24];
    quest_file_name(id, name, sizeof name);
    const FileVerdict v = read_character_file(name, &buffer, sizeof buffer);
    if (v == FileVerdict::Good || v == FileVerdict::Unlisted) return 1;
    std::memset(&buffer, 0, sizeof buffer);
    if (v == FileVerdict::Damaged) {
        char line[120];
        format_text(line, sizeof line, "quest #%d: %s is not a whole quest record; read as missing", int(id), name);
        log_quests(line);
        index_drop(id);
    }
    return 0;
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
    const std::string folder = character_folder();
    for (const DirEntry& d : list_matching(folder + "/*.QST")) {
        if (d.is_dir) continue;
        QuestHeader h{};
        if (!read_header_of_file(folder + "/" + d.name, h)) {
            char line[200];
            format_text(line, sizeof line, "%s is not one quest record long; it is left out", d.name.c_str());
            log_quests(line);
            continue;
        }
        // The record names its own quest; a file under another number
        // would be written back under the record's.
        char expected[24];
        quest_file_name(h.id, expected, sizeof expected);
        if (compare_no_case(expected, d.name) != 0) {
            char line[200];
            format_text(line, sizeof line, "%s holds quest #%d; it is left out", d.name.c_str(), int(h.id));
            log_quests(line);
            continue;
        }
        headers.push_back(h);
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
