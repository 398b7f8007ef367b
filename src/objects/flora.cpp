// The flora files, their index, the plant item types and the unknown
// mushroom names.
#include "objects/flora.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/debug_log.h"
#include "base/fatal.h"
#include "base/files.h"
#include "base/platform.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "objects/object_names.h"
#include "work/herblore.h"
#include "work/plants.h"
#include "work/work_services.h"

// Turns the text of the flora files into an in-memory index, and the index into plant item types
// and records of plant knowledge. Loading groups the lines of a file into entries; hae_asciidata
// then copies one entry into the two global buffers, and make_plant_type reads tags from the data
// text. The buffers hold just the entry last looked up, so a caller must finish with them before
// the next lookup. The start-up check parses the same files on its own, more strictly, and leaves
// the index alone. Effect words are matched against the herb effect table, which must be filled
// before plants are made.
char asciidata[FLORA_DATA_BYTES + 1];
char asciidata_header[FLORA_LINE_MOST + 1];
char unknown_plant_names[UNKNOWN_PLANT_NAME_SLOTS][UNKNOWN_PLANT_NAME_BYTES];

namespace {

constexpr const char* UNKNOWN_NAMES_FILE = "messages/ksm_uname_flora.txt";

// One plant as read from a file. The header stays whole because its symbol, count and flags are
// parsed later, when the item type is made; the data lines are joined with nothing between them.
struct FloraEntry {
    char name[FLORA_NAME_MOST + 1];
    std::string header;
    std::string data;
};

// The entries in file order, and for each name its first entry (the one a
// lookup by name finds, as a search through the files would).
struct FloraIndex {
    // The positions in this vector are the values of first_of_name, so entries are appended and
    // not moved, and the two are cleared together.
    std::vector<FloraEntry> entries;
    std::string file_past_limit;  // the file holding the first plant past FLORA_PLANTS_MOST
    std::unordered_map<std::string, size_t> first_of_name;
};
FloraIndex flora;

void log_line(const char* text) { debug_log("!flora", text); }

// The entry name of a header line: from after its first "." to the next
// ("" when the line holds none). Longer names are cut; `cut` tells.
void header_name(const char* header, char (&out)[FLORA_NAME_MOST + 1], bool* cut = nullptr) {
    // Set before the search, so a header without a dot leaves an empty string behind and not old
    // text.
    out[0] = 0;
    if (cut) *cut = false;
    const char* start = std::strchr(header, '.');
    if (!start) return;
    ++start;
    const char* end = std::strchr(start, '.');
    // Without a second dot the rest of the line is the name. ".Rye. :116: (5)" gives "Rye", while
    // ".Rye" also gives "Rye".
    size_t length = end ? size_t(end - start) : std::strlen(start);
    if (length > size_t(FLORA_NAME_MOST)) {
        length = FLORA_NAME_MOST;
        if (cut) *cut = true;
    }
    std::memcpy(out, start, length);
    out[length] = 0;
}

// The decimal number between the first `open` and the next `close` of a
// line (leading digits, 0 when there are none or no such pair).
long header_number(const char* header, char open, char close) {
    const char* start = std::strchr(header, open);
    if (!start) return 0;
    ++start;
    // The search starts after the opening character, so the same character can serve for both
    // ends: with ':' twice, ":116:" gives the field "116".
    const char* end = std::strchr(start, close);
    if (!end) return 0;
    char field[32];
    // A field longer than 31 characters is clipped to fit the buffer and its closing zero.
    const size_t length = std::min(size_t(end - start), sizeof field - 1);
    std::memcpy(field, start, length);
    field[length] = 0;
    // strtol skips leading blanks and stops at the first character that is no digit, so "12ab"
    // gives 12. It also takes a sign, so callers must expect negative numbers.
    return std::strtol(field, nullptr, 10);
}

// A plain search for the text, case included. The flag words carry their brackets, so "[root]"
// does not match inside "[rootstock]".
bool has_flag(const char* header, const char* flag) { return std::strstr(header, flag) != nullptr; }

// A tag's value as a number (leading digits, 0 when none).
long tag_number(const char* data, const char* key, const char* default_value) {
    // The default is text because it goes through the same conversion as a value from the file; it
    // must not be null, since strtol would read through it.
    return std::strtol(tag_value(data, key, default_value), nullptr, 10);
}

// Holds a number to what a byte can store: 300 becomes 255 and -4 becomes 0, where a bare cast
// would wrap them to 44 and 252.
uint8_t byte_of(long value) { return uint8_t(value < 0 ? 0 : value > 255 ? 255 : value); }

// The lines of one flora file, comments left out; false when it can't be
// opened.
bool read_flora_lines(const std::string& path, std::vector<std::string>& lines) {
    FILE* f = open_file_ci(path, "rb");
    if (!f) return false;
    char line[FLORA_LINE_MOST + 1];
    while (read_data_line(line, int(sizeof line), f)) lines.emplace_back(line);
    std::fclose(f);
    return true;
}

// Builds entries from the lines of one file. The outer loop visits each line and starts an entry
// at a leading dot; the inner loop gathers the data lines that follow, up to a short line or the
// end of the file. Lines without a leading dot that belong to no entry are passed over.
void index_file(const std::string& path, const std::vector<std::string>& lines) {
    char text[600];
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty() || lines[i][0] != '.') continue;
        FloraEntry entry;
        bool cut = false;
        header_name(lines[i].c_str(), entry.name, &cut);
        if (cut) {
            format_text(text, sizeof text, "%s: the plant name of \"%s\" is cut to %d characters", path.c_str(),
                        lines[i].c_str(), FLORA_NAME_MOST);
            log_line(text);
        }
        entry.header = lines[i];
        for (size_t j = i + 1; j < lines.size() && lines[j].size() > size_t(FLORA_SHORT_LINE); ++j)
            entry.data += lines[j];
        if (entry.data.size() > size_t(FLORA_DATA_BYTES)) {
            format_text(text, sizeof text, "%s: the data of %s is cut to %d bytes (it had %d)", path.c_str(),
                        entry.name, FLORA_DATA_BYTES, int(entry.data.size()));
            log_line(text);
            // The cut leaves exactly FLORA_DATA_BYTES characters, which with a closing zero fill
            // the asciidata buffer.
            entry.data.resize(FLORA_DATA_BYTES);
        }
        // Must come before the push_back: the size is still the position the new entry will get,
        // and the name has not been moved away. emplace leaves an existing key as it is, so the
        // first entry of a name keeps the lookup.
        flora.first_of_name.emplace(entry.name, flora.entries.size());
        flora.entries.push_back(std::move(entry));
        // Equality makes this true once, when plant 101 is added, so later files do not replace
        // the name kept for the message.
        if (flora.entries.size() == size_t(FLORA_PLANTS_MOST) + 1) flora.file_past_limit = path;
    }
}

}  // namespace

// ------------------------------------------------------------ the check at start-up

namespace {

// The tags whose values are numbers, and the range each must lie in (the
// field the value goes into).
struct FloraNumber {
    const char* key;
    long least, most;
};
// The upper limits follow the record's fields: 255 for those stored in a byte, 32767 for
// FLOWERING_PERIOD, which goes into a signed 16-bit field. QUANTITY is the one make_plant_type
// refuses outright; the other byte values it clamps, so this check is what reports them.
constexpr FloraNumber FLORA_NUMBERS[] = {
    {"QUANTITY", 0, 255}, {"FREQUENCY", 0, 255}, {"MATURE", 0, 255},    {"SPROUT", 1, 12},
    {"WITHER", 1, 12},    {"CARB", 0, 255},      {"FAT", 0, 255},       {"PROTEIN", 0, 255},
    {"WATER", 0, 255},    {"COMMONNESS", 0, 255}, {"FLOWERING_PERIOD", 0, 32767},
};

// The words for a flora file's fault: "<file> (plants of the installation) is <what>".
std::string flora_fault(const std::string& file, const char* what, const std::string& detail = "") {
    std::string out = file + " (plants of the installation) is " + what;
    if (!detail.empty()) out += ": " + detail;
    return out;
}

// The line number counts from one, so callers add one to their index.
std::string flora_line_fault(const std::string& file, size_t line, const char* what) {
    char text[200];
    format_text(text, sizeof text, "line %d %s", int(line), what);
    return flora_fault(file, "garbled", text);
}

// A data line: closed tags one after another, blanks between them.
bool flora_tags_whole(const std::string& line) {
    size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ' || line[at] == '\t') {
            ++at;
            continue;
        }
        if (line[at] != '[') return false;
        const size_t close = line.find(']', at);
        // An opening bracket before the closing one means the first tag was left open. In
        // "[A:1[B:2]" the ']' is at 8 but another '[' at 4, so the line fails. With no further '['
        // the search gives npos, which is not below close.
        if (close == std::string::npos || line.find('[', at + 1) < close) return false;
        at = close + 1;
    }
    return true;
}

// Stricter than strtol: the whole text must be digits, so an empty text, a sign, a blank or a
// trailing letter fails. On failure the caller's value is left untouched.
bool flora_number_text(const char* text, long* value) {
    if (!text[0]) return false;
    long n = 0;
    for (const char* c = text; *c; ++c) {
        // The limit is tested before the multiplication, which keeps the sum from overflowing:
        // from 1000000 the next step gives at most 10000009, and one more digit is then refused.
        if (*c < '0' || *c > '9' || n > 1000000) return false;
        n = n * 10 + (*c - '0');
    }
    *value = n;
    return true;
}

// What is wrong with one plant's values, "" when they fit their fields.
std::string flora_values_problem(const char* name, const std::string& data) {
    char text[300];
    if (data.empty()) {
        format_text(text, sizeof text, "the plant %s has no data (the file may be cut)", name);
        return text;
    }
    if (data.size() > size_t(FLORA_DATA_BYTES)) {
        format_text(text, sizeof text, "the data of the plant %s are longer than %d bytes", name, FLORA_DATA_BYTES);
        return text;
    }
    // A null default tells a missing NAME from an empty one.
    const char* product = tag_value(data.c_str(), "NAME", nullptr);
    if (!product) {
        format_text(text, sizeof text, "the plant %s has no NAME", name);
        return text;
    }
    // The field size includes the closing zero, so a text as long as the field is already one
    // character too long.
    if (std::strlen(product) >= sizeof ObjectRecord::skill) {
        format_text(text, sizeof text, "the NAME of the plant %s (\"%s\") is longer than its %d characters", name,
                    product, int(sizeof ObjectRecord::skill) - 1);
        return text;
    }
    const char* tile = tag_value(data.c_str(), "TILEGFX", "");
    if (std::strlen(tile) >= sizeof ObjectRecord::tile) {
        format_text(text, sizeof text, "the TILEGFX of the plant %s (\"%s\") is longer than its %d characters", name,
                    tile, int(sizeof ObjectRecord::tile) - 1);
        return text;
    }
    for (const FloraNumber& n : FLORA_NUMBERS) {
        const char* value = tag_value(data.c_str(), n.key, nullptr);
        // A missing number passes, because make_plant_type fills in its own default.
        if (!value) continue;
        long v = 0;
        if (!flora_number_text(value, &v) || v < n.least || v > n.most) {
            format_text(text, sizeof text, "the %s of the plant %s (\"%s\") is no number from %ld to %ld", n.key,
                        name, value, n.least, n.most);
            return text;
        }
    }
    return "";
}

// One flora file's faults, and its plants (name, file) added to `plants`.
std::string flora_file_problem(const std::string& file, const std::vector<uint8_t>& bytes,
                               std::vector<std::pair<std::string, std::string>>& plants) {
    if (bytes.empty()) return flora_fault(file, "empty");
    // A whole file ends in a newline. Without this test a file broken off inside its last line
    // could pass as complete.
    if (bytes.back() != '\n') return flora_fault(file, "cut", "its last line is not whole");
    std::vector<std::string> lines;
    std::string line;
    for (uint8_t b : bytes) {
        if (b == '\n') {
            // Drops the carriage return of a line ending in CR LF, so that line lengths and tag
            // checks come out the same for both kinds of line end.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else if (b < 32 && b != '\t' && b != '\r') {
            // The line being gathered is not in the vector yet, hence the plus one.
            return flora_line_fault(file, lines.size() + 1, "holds a byte that is no text");
        } else {
            line += char(b);
        }
    }
    // These carry the open entry from line to line: its name, the data joined so far, whether a
    // header has been met, and whether a short line has ended the data.
    char name[FLORA_NAME_MOST + 1] = "";
    std::string data;
    bool in_entry = false, data_ended = false;
    // Checks the entry gathered so far. It runs at each new header and once after the last line,
    // since an entry's values can be judged only when its data are complete. Before the first
    // header there is nothing to check.
    auto close_entry = [&]() -> std::string {
        if (!in_entry) return "";
        const std::string why = flora_values_problem(name, data);
        return why.empty() ? why : flora_fault(file, "damaged", why);
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        // Comment lines are skipped before the other tests, so one standing between two data lines
        // does not end the data.
        if (l.rfind("//", 0) == 0 || l.rfind("##", 0) == 0) continue;
        if (l.size() > size_t(FLORA_LINE_MOST)) return flora_line_fault(file, i + 1, "is longer than 400 characters");
        if (!l.empty() && l[0] == '.') {
            const std::string why = close_entry();
            if (!why.empty()) return why;
            // The search starts at 1 to pass the leading dot. For ".Rye." it finds 4, and the name
            // length is 4 - 1 = 3.
            const size_t end = l.find('.', 1);
            if (end == std::string::npos) return flora_line_fault(file, i + 1, "names a plant without the closing dot");
            if (end == 1 || end - 1 > size_t(FLORA_NAME_MOST))
                return flora_line_fault(file, i + 1, "names a plant of no characters or of more than 29");
            // A header without a symbol gives 0 here and passes; make_plant_type then uses its
            // default symbol.
            const long symbol = header_number(l.c_str(), ':', ':');
            if (symbol < 0 || symbol > 255) return flora_line_fault(file, i + 1, "gives a symbol outside 0 to 255");
            copy_text(name, sizeof name, l.substr(1, end - 1).c_str());
            // The list spans the files checked so far, so a name repeated in another file is found
            // too. A lookup by name could reach just one of the two.
            for (const auto& p : plants)
                if (p.first == name) {
                    char text[200];
                    format_text(text, sizeof text, "the plant %s is named twice (also in %s)", name, p.second.c_str());
                    return flora_fault(file, "damaged", text);
                }
            plants.emplace_back(name, file);
            in_entry = true;
            data_ended = false;
            data.clear();
            continue;
        }
        if (l.size() <= size_t(FLORA_SHORT_LINE)) {
            // A tag such as "[A:1]" has five characters and would end the data instead of joining
            // it, so a bracket in a short line counts as a fault.
            if (l.find('[') != std::string::npos || l.find(']') != std::string::npos)
                return flora_line_fault(file, i + 1, "holds a tag too short to be one");
            // Short lines before the first header end nothing, so the flag is raised only inside
            // an entry.
            data_ended = data_ended || in_entry;
            continue;
        }
        if (!in_entry) return flora_line_fault(file, i + 1, "stands before the first plant");
        // index_file would pass over such a line in silence and the plant would lose those tags,
        // so it is reported here.
        if (data_ended) return flora_line_fault(file, i + 1, "stands after the end of its plant's data");
        if (!flora_tags_whole(l)) return flora_line_fault(file, i + 1, "holds a tag that is not closed, or text outside its tags");
        data += l;
    }
    // The last entry has no header after it to close it.
    return close_entry();
}

}  // namespace

std::string flora_files_problem() {
    for (const char* file : INSTALLATION_FLORA_FILES)
        if (file_size(resolve_path_ci(file)) < 0) return flora_fault(file, "missing");
    // Shared by the calls for each file, so that duplicates and the total count are judged across
    // the whole installation.
    std::vector<std::pair<std::string, std::string>> plants;
    int files = 0;
    for (const DirEntry& e : list_matching("flora_*.*")) {
        if (e.is_dir) continue;
        // Counts first and compares after, so 50 files pass and the 51st is reported. Directories
        // are skipped before they count.
        if (++files > FLORA_FILES_MOST) {
            char text[200];
            format_text(text, sizeof text, "one flora file too many (at most %d are read)", FLORA_FILES_MOST);
            return flora_fault(e.name, "not read", text);
        }
        std::vector<uint8_t> bytes;
        // The limit is 1 << 20, or 1,048,576 bytes.
        if (!read_whole_file(e.name, bytes, size_t(1) << 20)) return flora_fault(e.name, "unreadable or too large");
        const std::string why = flora_file_problem(e.name, bytes, plants);
        if (!why.empty()) return why;
    }
    if (plants.size() > size_t(FLORA_PLANTS_MOST)) {
        char text[200];
        format_text(text, sizeof text, "the flora files hold %d plants, and at most %d can be known",
                    int(plants.size()), FLORA_PLANTS_MOST);
        return text;
    }
    return "";
}

int load_flora_index() {
    // Starting from an empty index lets the load be repeated within a game without doubling the
    // entries.
    clear_flora_index();
    char text[300];
    int files = 0;
    for (const DirEntry& e : list_matching("flora_*.*")) {
        if (e.is_dir) continue;
        // Compared before the count goes up, so this is met at the 51st file, and the 50 already
        // indexed stay.
        if (files == FLORA_FILES_MOST) {
            format_text(text, sizeof text, "more than %d flora files: %s and the files after it are not read",
                        FLORA_FILES_MOST, e.name.c_str());
            log_line(text);
            break;
        }
        ++files;
        std::vector<std::string> lines;
        if (!read_flora_lines(e.name, lines)) {
            format_text(text, sizeof text, "%s can't be opened: the flora files after it are not read", e.name.c_str());
            log_line(text);
            break;
        }
        index_file(e.name, lines);
    }
    // Each plant takes one of the 100 plant-knowledge records: more cannot
    // be known, and the game must not start as if they could.
    if (flora.entries.size() > size_t(FLORA_PLANTS_MOST)) {
        format_text(text, sizeof text, "Too many plants: the flora files hold %d, at most %d can be known (%s).",
                    int(flora.entries.size()), FLORA_PLANTS_MOST, flora.file_past_limit.c_str());
        exit_with_message(text);
    }
    return int(flora.entries.size());
}

void clear_flora_index() {
    flora.entries.clear();
    flora.first_of_name.clear();
    flora.file_past_limit.clear();
    // The buffers are emptied with the index, so no text of an earlier lookup outlives the entries
    // it came from.
    asciidata[0] = 0;
    asciidata_header[0] = 0;
}

void hae_asciidata(const char* name) {
    debug_log("asciidata", "remove");
    debug_log("asciidata", "hae_asciidata start");
    char text[100];
    format_text(text, sizeof text, "start: (%d %s)", 1, name ? name : "");
    debug_log("asciidata", text);
    // Emptied before the lookup, so a null or unknown name leaves both texts empty and not those
    // of the previous plant.
    asciidata[0] = 0;
    asciidata_header[0] = 0;
    // Has to stand before the find, which makes a std::string of the name and cannot do so from a
    // null pointer.
    if (!name) return;
    const auto found = flora.first_of_name.find(name);
    if (found == flora.first_of_name.end()) return;
    const FloraEntry& entry = flora.entries[found->second];
    copy_text(asciidata_header, entry.header.c_str());
    copy_text(asciidata, entry.data.c_str());
}

uint32_t effect_words_to_bits(uint32_t bits, const char* words) {
    if (!words) return bits;
    // Walks the list word by word and compares each word with the whole effect table. A match at
    // index 3 adds 1 << 3, so bits of 1 become 9. Unknown words add nothing, and a repeated word
    // sets the same bit again.
    const char* at = words;
    while (*at) {
        while (*at == ' ') ++at;
        const char* end = at;
        while (*end && *end != ' ') ++end;
        const size_t length = size_t(end - at);
        // Blanks at the end of the list leave an empty word, which is skipped.
        if (length > 0) {
            for (int i = 0; i < HERB_EFFECT_COUNT; ++i) {
                const char* effect = HerbEffects[i].name;
                // strnlen keeps within the name field even if a name fills it without a closing
                // zero. Equal length is required, so the start of a longer name does not match.
                if (effect[0] && strnlen(effect, sizeof HerbEffects[i].name) == length &&
                    std::memcmp(effect, at, length) == 0)
                    bits |= 1u << i;
            }
        }
        at = end;
    }
    return bits;
}

bool make_plant_type(const char* header, const char* data, ObjectRecord& out) {
    if (!header) header = "";
    if (!data) data = "";
    // Read as a plain number and not through byte_of, which would hide a value out of range by
    // clamping it.
    const long quantity = tag_number(data, "QUANTITY", "1");
    if (quantity < 0 || quantity > 255) return false;

    ObjectRecord r;
    // Fields that are not set below keep the values of a cleared record.
    obj_clear_record(r);
    char name[FLORA_NAME_MOST + 1];
    header_name(header, name);
    copy_text(r.name, sizeof r.name, name);
    r.item_class = ITEM_PLANT;

    // The defaults, then the flags in their fixed order (a later flag wins
    // whatever their order in the line), then the size.
    int kind = 430;
    // These starting values stay when the header has no known flag: kind 430, 18 days and a weight
    // of 1.
    int spoilage = 18;
    float weight = 1.0f;
    struct Flag {
        const char* word;
        int kind, spoilage;
        float weight;
    };
    static const Flag flags[] = {
        {"[mushroom]", 513, 7, 0.2f},  {"[berry]", 431, 30, 0.1f},   {"[pod]", 432, 120, 35.0f / 453.0f},
        {"[root]", 433, 120, 0.25f},   {"[grass]", 430, 50, 0.15f},  {"[flower]", 437, 50, 0.15f},
        {"[grain]", 438, 50, 0.2f},
    };
    // There is no break, so the last matching row of the table wins. A header with both [grass]
    // and [berry] ends as 430 with 50 days, because [grass] stands further down.
    for (const Flag& f : flags) {
        if (!has_flag(header, f.word)) continue;
        kind = f.kind;
        spoilage = f.spoilage;
        weight = f.weight;
    }
    char size[32];
    copy_text(size, tag_value(data, "SIZE", "M"));
    // The first letter alone decides. A [berry] of weight 0.1 becomes 0.2 with L and 0.05 with S;
    // anything else leaves it.
    if (size[0] == 'L') weight *= 2.0f;
    else if (size[0] == 'S') weight *= 0.5f;
    // For a root the weight comes from its size class, which replaces the table weight and the
    // doubling or halving above.
    if (kind == 433) weight = size_class_weight(size);
    r.kind = kind;
    r.spoilage_days = uint8_t(spoilage);
    r.weight = weight;

    const long symbol = header_number(header, ':', ':');
    // A missing, zero or negative symbol becomes 116; one above 255 is held to 255.
    r.symbol = symbol <= 0 ? 116 : byte_of(symbol);
    const long count = header_number(header, '(', ')');
    // Kept within 1 to 50: no count gives 1, and (80) gives 50.
    r.coverage[0] = uint8_t(count <= 0 ? 1 : count > 50 ? 50 : count);

    copy_text(r.skill, sizeof r.skill, tag_value(data, "NAME", "unknown fruit"));
    const char* tile = tag_value(data, "TILEGFX", "");
    if (tile[0]) copy_text(r.tile, sizeof r.tile, tile);
    // A plant reuses general item fields for its own values: length holds SPROUT, full_length
    // WITHER and protection4 MATURE, while coverage holds the header's count, QUANTITY and
    // FREQUENCY in that order. Code that reads these fields must look at the item class first.
    r.length = byte_of(tag_number(data, "SPROUT", "5"));
    r.full_length = byte_of(tag_number(data, "WITHER", "10"));
    r.protection4 = byte_of(tag_number(data, "MATURE", "60"));
    r.coverage[1] = uint8_t(quantity);
    r.coverage[2] = byte_of(tag_number(data, "FREQUENCY", "20"));
    char words[TAG_TEXT_BYTES];
    copy_text(words, tag_value(data, "EFFECT_RAW", ""));
    r.effect_raw = effect_words_to_bits(0, words);
    copy_text(words, tag_value(data, "EFFECT_BOILED", ""));
    r.effect_boiled = effect_words_to_bits(0, words);
    // The three fields blunt, edge and point hold carbohydrate, fat and protein for a plant.
    r.blunt = byte_of(tag_number(data, "CARB", "1"));
    r.edge = byte_of(tag_number(data, "FAT", "0"));
    r.point = byte_of(tag_number(data, "PROTEIN", "1"));
    // Tests the values and not the presence of the tags, so a mushroom that spells out 1, 0 and 1
    // is changed as well.
    if (kind == 513 && r.blunt == 1 && r.edge == 0 && r.point == 1) {
        // A mushroom left at the defaults gets a mushroom's own nutrients.
        r.blunt = 3;
        r.edge = 1;
        r.point = 2;
    }
    r.water = byte_of(tag_number(data, "WATER", "0"));
    const char* flowering = tag_value(data, "FLOWERING_PERIOD", "");
    if (flowering[0]) r.link = int16_t(std::strtol(flowering, nullptr, 10));
    // The record is built apart and copied at the end, so the early return leaves the caller's
    // record as it was.
    out = r;
    return true;
}

int store_flour_type(const ObjectRecord& part) {
    // Overwrites current_object, so whatever the caller had there must be stored before this call.
    flour_item(current_object, part, 1.0f);
    return obj_store_template(-2);
}

namespace {

// The plant item type of an entry of the index; false (logged) when its
// QUANTITY does not fit.
bool plant_of_flora_entry(const FloraEntry& entry, ObjectRecord& plant) {
    // Leaves this lookup's text in asciidata, which the log line below reads again for the refused
    // QUANTITY.
    hae_asciidata(entry.name);
    if (make_plant_type(entry.header.c_str(), asciidata, plant)) return true;
    char text[300];
    format_text(text, sizeof text, "%s: QUANTITY %s lies outside 0..255; the plant is left out", entry.name,
                tag_value(asciidata, "QUANTITY", ""));
    log_line(text);
    return false;
}

// The plant's record of knowledge, with the first knowledge a character
// has of it.
void register_first_knowledge(const ObjectRecord& plant) {
    // The starting knowledge is rolled, so repeating this for the same plant can give another
    // result.
    const HerbKnowledge knowledge = roll_initial_herb_knowledge(plant);
    herblore_store_plant(knowledge.known, knowledge.difficulty, plant);
}

}  // namespace

void herblore_from_flora() {
    // Works from the index as it stands, so the index must be loaded first; an empty one stores
    // nothing. Plants with a refused QUANTITY are skipped, as they are when the item types are
    // made.
    for (const FloraEntry& entry : flora.entries) {
        ObjectRecord plant;
        if (plant_of_flora_entry(entry, plant)) register_first_knowledge(plant);
    }
}

void load_flora_item_types() {
    // The effect words of the definitions are read through the effect
    // table: a new character's plants are made before its game starts.
    init_herb_effects();
    read_herblore();
    load_flora_index();
    char text[300];
    for (const FloraEntry& entry : flora.entries) {
        obj_clear_staging();
        ObjectRecord plant;
        if (!plant_of_flora_entry(entry, plant)) continue;
        PlantYields yields;
        plant_yields(yields, plant);
        // Remembers the slot of the first part stored, from which a grain's flour is made; it
        // stays -1 while no part has been stored.
        int first_part = -1;
        for (int s = 0; s < SLOT_PLANT; ++s) {
            if (yields.slot[s].quantity <= 0) continue;
            // The item to store is handed over in current_object, so it is set right before each
            // store.
            current_object = yields.slot[s].item;
            const int slot = obj_store_template(-1);
            if (first_part < 0) first_part = slot;
        }
        current_object = plant;
        // With no free slot the plant is logged and the loop goes on; its knowledge record is
        // still made below.
        if (obj_store_template(-2) < 0) {
            format_text(text, sizeof text, "no item type slot is free for the plant %s", entry.name);
            log_line(text);
        }
        register_first_knowledge(plant);
        // Kind 438 is the one the [grain] flag sets. This comes after the plant has been stored,
        // because making the flour overwrites current_object.
        if (plant.kind == 438 && first_part > 0) store_flour_type(ItemTypes[first_part]);
    }
}

void load_unknown_plant_names() {
    std::memset(unknown_plant_names, 0, sizeof unknown_plant_names);
    char message[200];
    FILE* f = open_file_ci(UNKNOWN_NAMES_FILE, "rb");
    if (!f) {
        format_text(message, sizeof message, "%s missing!", UNKNOWN_NAMES_FILE);
        exit_with_message(message);
    }
    char line[FLORA_LINE_MOST + 1];
    int filled = 0;
    bool any = false;
    // Runs until the slots are full. With 30 names in the file, slots 0 to 29, 30 to 59 and 60 to
    // 89 hold full rounds, and 90 to 99 the first ten names again.
    while (filled < UNKNOWN_PLANT_NAME_SLOTS) {
        if (!read_data_line(line, int(sizeof line), f)) {
            // The end of the file: the names repeat from its top.
            if (!any) break;
            std::rewind(f);
            continue;
        }
        // Lines of fewer than two characters do not count as names. A file of nothing else leaves
        // `any` false, and the loop then stops at the end of the file instead of rewinding without
        // end.
        if (std::strlen(line) < 2) continue;
        any = true;
        copy_text(unknown_plant_names[filled++], line);
    }
    std::fclose(f);
    if (!any) {
        format_text(message, sizeof message, "%s holds no names!", UNKNOWN_NAMES_FILE);
        exit_with_message(message);
    }
    std::string dump;
    for (const auto& name : unknown_plant_names) {
        dump += name;
        dump += "\n\r";
    }
    write_file_atomic("debug_uflora.txt", dump);
}
