// The recipe index, its readers, the header and line grammar, and the
// recipe menus.
#include "work/recipes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/debug_log.h"
#include "base/platform.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "maps/terrain_types.h"
#include "objects/object_store.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "ui/prompts.h"
#include "work/requirement_types.h"
#include "work/requirements.h"

// The number of patches that parse_requirement_field multiplies a [patchwise] line by, so it must
// be set before the lines are parsed. At 1 the multiplied values stay as written.
int32_t recipe_patch_count = 1;

namespace {

// Indexed by family number, so the order must match the RECIPE_ constants.
const char* const family_patterns[RECIPE_FAMILIES] = {"diy_*.*", "biy_*.*", "cookery_*.*", "menudef_*.*"};

// A number out of range falls back to the handcraft, which keeps it usable as an index into the
// family tables.
int family_of(int family) { return family >= 0 && family < RECIPE_FAMILIES ? family : RECIPE_DIY; }
// The readers know the buildings and the cookery by their numbers; any
// other number reads the handcraft (the menu definitions are read whole,
// through the file listing below).
int reader_family(int family) { return family == RECIPE_BIY || family == RECIPE_COOKERY ? family : RECIPE_DIY; }

// Indexes into FamilyIndex::files and lines. They stay good while those vectors grow, as pointers
// would not.
struct EntryPlace {
    int file;
    int line;
};

// files and lines run side by side: lines[i] holds the text of files[i]. Both must grow together,
// since places in entries index the two alike.
struct FamilyIndex {
    bool loaded = false;
    std::vector<std::string> files;
    std::vector<std::vector<std::string>> lines;
    std::unordered_map<std::string, EntryPlace> entries;  // by upper-cased name: the first one
};
FamilyIndex families[RECIPE_FAMILIES];

std::string upper(const std::string& text) {
    std::string out = text;
    // The cast keeps bytes above 127 from reaching fold_upper as negative numbers.
    for (char& c : out) c = char(fold_upper((unsigned char)c));
    return out;
}

bool is_comment(const std::string& line) {
    return line.compare(0, 2, "//") == 0 || line.compare(0, 2, "##") == 0;
}

std::string header_name(const std::string& line) { return text_between_delimiters(line.c_str(), ".."); }

void read_family(int f) {
    FamilyIndex& index = families[f];
    if (index.loaded) return;
    // Set before the reading, so a family whose files are missing or unreadable is not tried again
    // until reset_recipe_index.
    index.loaded = true;
    std::vector<std::string> names;
    for (const DirEntry& e : list_matching(family_patterns[f]))
        if (!e.is_dir) names.push_back(e.name);
    // Byte order: the first file holding an entry is the same everywhere.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string text;
        if (!read_text_file(name, text)) {
            debug_log("tekodata!", ("could not read " + name).c_str());
            // Skipped before anything is added, which keeps files and lines the same length.
            continue;
        }
        const int file = int(index.files.size());
        index.files.push_back(name);
        index.lines.emplace_back();
        // Good for this file only: adding the next file may move the vectors.
        std::vector<std::string>& lines = index.lines.back();
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            // The last line counts even without a line break, and a closing break adds no empty
            // line: "a\nb\n" gives two lines.
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(at, end - at);
            at = end + 1;
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
            if (line.size() > size_t(RECIPE_LINE_MOST)) {
                char note[160];
                format_text(note, sizeof note, "%s line %d cut to %d characters", name.c_str(),
                            int(lines.size()) + 1, RECIPE_LINE_MOST);
                debug_log("tekodata!", note);
                // The cut lets every stored line fit the buffers sized by RECIPE_LINE_MOST, such
                // as tekodata_line.
                line.resize(RECIPE_LINE_MOST);
            }
            // Done before the name is taken, so the entry is indexed under the corrected spelling.
            fix_a_umlaut(line.data());
            if (line.size() > 0 && line[0] == '.') {
                const std::string entry = upper(header_name(line));
                // The line is not stored yet, so the present size is the index it will get. A name
                // seen before keeps its first place, and a header without a name is not indexed.
                if (!entry.empty() && !index.entries.count(entry))
                    index.entries.emplace(entry, EntryPlace{file, int(lines.size())});
            }
            lines.push_back(line);
        }
    }
}

// Reads the family on first use and ignores case. The pointer leads into the index and is good
// until reset_recipe_index. A null name is looked up as an empty one, which is not indexed, so it
// finds nothing.
const EntryPlace* find_entry(int f, const char* name) {
    read_family(f);
    const auto found = families[f].entries.find(upper(name ? name : ""));
    return found == families[f].entries.end() ? nullptr : &found->second;
}

// The entry standing open after read_tekodata's mode 0.
struct OpenEntry {
    // next is the index of the line that the following read starts at.
    bool open = false;
    int family = 0, file = 0, next = 0;
};
// There is a single open entry for all callers, so opening one ends the reading of another.
OpenEntry tekodata_f;
// Room for the longest line, the line break that mode 0 adds, and the terminator. The next
// successful read overwrites the text.
char tekodata_line[RECIPE_LINE_MOST + 2];

// ------------------------------------------------------------ fields

// The header with its names and tags cut out.
std::string fields_of(const char* header) {
    // Field marks such as '/' or '-' may also occur inside names and tags. Cutting those out first
    // keeps them from being read as fields: from .Half-a-bow. /30/ [patch] just the /30/ and
    // blanks remain.
    std::string line = header ? header : "";
    auto cut_between = [&line](size_t from, char open, char close) {
        const size_t a = line.find(open, from);
        if (a == std::string::npos) return false;
        // With equal marks the search skips one character, so at least one must stand between the
        // two; an empty pair is not closed by its own second mark.
        const size_t b = line.find(close, a + (open == close ? 2 : 1));
        if (b == std::string::npos) return false;
        line.erase(a, b - a + 1);
        return true;
    };
    if (!line.empty() && line[0] == '.') cut_between(0, '.', '.');
    cut_between(0, '"', '"');
    // Each round removes one tag, so the loop ends when no closed pair is left.
    while (cut_between(0, '[', ']')) {
    }
    return line;
}

// The pair is the opening and the closing mark, such as "//" or "()". The result is empty when the
// field is absent.
std::string field(const char* header, const char* pair) {
    return text_between_delimiters(fields_of(header).c_str(), pair);
}

// Absent is the value for an empty field; text that is not a number gives 0.
int number_of(const std::string& text, int absent) { return text.empty() ? absent : std::atoi(text.c_str()); }

bool has_flag_tag(const char* header, const char* word) { return std::strstr(header ? header : "", word) != nullptr; }

// The title of each code, first come first kept, as it stands and
// upper-cased; the terrain codes by upper-cased name. Built once a game.
std::unordered_map<std::string, int> titles, upper_titles, terrain_codes;
// Cleared by reset_recipe_index, so the maps are built again from the titles and terrain names of
// that time.
bool titles_built = false;

void build_title_maps() {
    if (titles_built) return;
    titles.clear();
    upper_titles.clear();
    terrain_codes.clear();
    for (int code = 0; code < 1000; ++code) {
        const std::string title = requirement_type_name(code);
        // emplace keeps what is already there, so of several codes with one title the lowest wins.
        titles.emplace(title, code);
        // Code 0 means that nothing was found, and "A specific item" is no type to look up by
        // name, so neither can be reached by the search that ignores case.
        if (code != 0 && title != "A specific item") upper_titles.emplace(upper(title), code);
    }
    for (int code = 0; code < 255; ++code) terrain_codes.emplace(upper(terrain_name(code)), code);
    titles_built = true;
}

}  // namespace

// ------------------------------------------------------------ readers

const char* read_tekodata(int family, const char* name, int mode) {
    // Mode 0 opens the named entry and returns its header. Any other mode returns the next '{'
    // line of the open entry, whatever family and name are passed, and closes the entry at its
    // end. So a caller asks once with mode 0 and then repeats until RECIPE_NOT_FOUND.
    const int f = reader_family(family);
    if (mode == 0) {
        // Comes before the search, so a name that is not found still leaves nothing open.
        close_tekodata();
        const EntryPlace* place = find_entry(f, name);
        if (place == nullptr) return RECIPE_NOT_FOUND;
        tekodata_f = {true, f, place->file, place->line + 1};
        // The header is returned with a line break at its end; the body lines below come without
        // one.
        format_text(tekodata_line, sizeof tekodata_line, "%s\n", families[f].lines[place->file][place->line].c_str());
        return tekodata_line;
    }
    if (!tekodata_f.open) return RECIPE_NOT_FOUND;
    const std::vector<std::string>& lines = families[tekodata_f.family].lines[tekodata_f.file];
    while (tekodata_f.next < int(lines.size())) {
        const std::string& line = lines[tekodata_f.next++];
        // Comments and further headers are passed over and do not end the entry. What ends it is
        // any other line without '{' in front, such as an empty one, so entries have to be set
        // apart that way.
        if (is_comment(line) || (!line.empty() && line[0] == '.')) continue;
        if (!line.empty() && line[0] == '{') {
            copy_text(tekodata_line, line.c_str());
            return tekodata_line;
        }
        break;
    }
    close_tekodata();
    return RECIPE_NOT_FOUND;
}

// Nothing but the flag changes, since the text stays in the index. Returns 1 when an entry was
// open, so closing twice does no harm.
int close_tekodata() {
    if (!tekodata_f.open) return 0;
    tekodata_f.open = false;
    if (debug_messages_on) debug_log("tekodata", "TEKODATA_F suljettu");
    return 1;
}

int read_tekodata_entry(int family, const char* name, RecipeEntry& out) {
    // Cleared first, so an unknown name leaves an empty entry behind and unused body lines read as
    // empty.
    std::memset(&out, 0, sizeof out);
    const int f = reader_family(family);
    const EntryPlace* place = find_entry(f, name);
    if (place == nullptr) return 0;
    const std::vector<std::string>& lines = families[f].lines[place->file];
    copy_text(out.header, lines[place->line].c_str());
    int kept = 0;
    // Unlike read_tekodata, this keeps every line but comments, whatever it starts with, up to
    // RECIPE_BODY_LINES. A line of fewer than two characters ends the entry. The entry opened by
    // read_tekodata is not disturbed.
    for (size_t i = size_t(place->line) + 1; i < lines.size() && kept < RECIPE_BODY_LINES; ++i) {
        const std::string& line = lines[i];
        if (is_comment(line)) continue;
        if (line.size() < 2) break;
        if (line.size() > size_t(RECIPE_BODY_LINE_MOST)) {
            char note[160];
            format_text(note, sizeof note, "%s: a line of entry %s cut to %d characters",
                        families[f].files[place->file].c_str(), name ? name : "", RECIPE_BODY_LINE_MOST);
            debug_log("tekodata!", note);
        }
        copy_text(out.lines[kept++], line.c_str());
    }
    return 1;
}

// ------------------------------------------------------------ header fields

const char* recipe_entry_name(const char* header) {
    // A header without a name gives RECIPE_NOT_FOUND rather than an empty text, and
    // build_recipe_menu tests for that. The result is ring text, so a caller that keeps it needs a
    // copy.
    const char* name = text_between_delimiters(header ? header : "", "..");
    return ring_copy(name[0] ? name : RECIPE_NOT_FOUND);
}

const char* recipe_product_name(const char* header) {
    return ring_copy(text_between_delimiters(header ? header : "", "\"\""));
}

// The field between slashes: /30/ is 30 minutes, /2h/ is 120, and a missing field means 15.
int recipe_work_minutes(const char* header) {
    const std::string value = field(header, "//");
    if (value.empty()) return 15;
    const int n = std::atoi(value.c_str());
    return value.find('h') != std::string::npos ? n * 60 : n;
}

// The field between backslashes, in minutes unless it holds an h or a d: 3h is 180 and 2d is 2880.
// A missing field means no wait.
int recipe_wait_minutes(const char* header) {
    const std::string value = field(header, "\\\\");
    int n = number_of(value, 0);
    if (value.find('h') != std::string::npos) n *= 60;
    if (value.find('d') != std::string::npos) n *= 1440;
    return n;
}

int recipe_count(const char* header) { return number_of(field(header, "::"), 1); }

int recipe_hotkey(const char* header) {
    // Read from the cut header, so a name with two hyphens is not taken for a key.
    const std::string line = fields_of(header);
    if (std::strlen(header ? header : "") == 2) return 0;
    // The first single character with a hyphen on both sides is the key; 0 means the header names
    // none.
    for (size_t i = 0; i + 2 < line.size(); ++i)
        if (line[i] == '-' && line[i + 2] == '-') return (unsigned char)line[i + 1];
    return 0;
}

int recipe_pieces(const char* header) {
    const int n = number_of(field(header, "()"), 1);
    // Zero and negative numbers count as one piece, so a caller may multiply or divide by the
    // result.
    return n < 1 ? 1 : n;
}

int recipe_roll_bonus(const char* header) { return number_of(field(header, "%%"), 0); }
int recipe_advance_mode(const char* header) { return number_of(field(header, "||"), 0); }

const char* recipe_skill(const char* header) {
    const std::string value = field(header, "**");
    // A header without a skill field belongs to "UNARMED", so a menu built for that skill lists
    // such entries too.
    return ring_copy(value.empty() ? "UNARMED" : value.c_str());
}

int recipe_effort(const char* header) {
    const int n = std::atoi(tag_value(header ? header : "", "effort", "0"));
    // Efforts 0..5 become 2..7. A missing tag counts as effort 0 and gives 2, while a number
    // outside the range gives 0.
    return n >= 0 && n <= 5 ? n + 2 : 0;
}

int recipe_assist_flags(const char* header) {
    const int n = std::atoi(tag_value(header ? header : "", "assist", "0"));
    if (n <= 0) return 0;
    // Bit 0x80 is set for any positive number; 1 adds 0x100 and 2 adds 0x200.
    if (n == 1) return 0x180;
    if (n == 2) return 0x280;
    return 0x80;
}

int recipe_patch_total(const char* header) {
    if (has_flag_tag(header, "[patch]")) return 10;
    // The null fallback tells a missing tag, which means no patches, from one whose number is
    // empty or not positive, which means 10 like the bare [patch].
    const char* value = tag_value(header ? header : "", "patch", nullptr);
    if (value == nullptr) return 0;
    const int n = std::atoi(value);
    return n > 0 ? n : 10;
}

int ask_recipe_patches(const char* header) {
    const int total = recipe_patch_total(header);
    // Work that is not divided into patches counts as one, and nothing is asked.
    if (total <= 0) return 1;
    // The count prompt names only the total: the message line names the work.
    char ask[RECIPE_LINE_MOST + 60];
    format_text(ask, sizeof ask, "?How many patches of the %s do you make?",
                lower_case_copy(recipe_entry_name(header)));
    show_message(ask);
    return ask_count(0, total);
}

bool recipe_no_quality(const char* header) { return has_flag_tag(header, "[noquality]"); }

const char* recipe_physical_words(const char* header) { return ring_copy(tag_value(header ? header : "", "phys", "")); }

bool recipe_picture_cell(const char* header, int* x, int* y) {
    const int gx = std::atoi(tag_value(header ? header : "", "GFX_X", "-1"));
    const int gy = std::atoi(tag_value(header ? header : "", "GFX_Y", "-1"));
    // Both numbers are needed: with one missing or negative the result is false and x and y stay
    // untouched. Either pointer may be null.
    if (gx < 0 || gy < 0) return false;
    if (x) *x = gx;
    if (y) *y = gy;
    return true;
}

// The title must match in full and in case. 0 means that there is no such type.
int requirement_type_by_title(const char* title) {
    build_title_maps();
    const auto found = titles.find(title ? title : "");
    return found == titles.end() ? 0 : found->second;
}

int recipe_requirement_type(const char* header) {
    const char* name = recipe_entry_name(header);
    // The exact title goes first, so that titles differing in case alone stay apart. This call
    // also builds the maps, which the search in upper_titles below relies on.
    const int exact = requirement_type_by_title(name);
    if (exact != 0) return exact;
    const auto found = upper_titles.find(upper(name));
    return found == upper_titles.end() ? 0 : found->second;
}

// Ignores case. 0 means no such terrain, and build_recipe_menu leaves such an entry out.
int recipe_terrain_type(const char* header) {
    build_title_maps();
    const auto found = terrain_codes.find(upper(recipe_entry_name(header)));
    return found == terrain_codes.end() ? 0 : found->second;
}

// ------------------------------------------------------------ requirement lines

void parse_requirement_field(const char* line) {
    // The result goes into the shared requirement_scratch, so it must be used or copied before the
    // next line is parsed. The steps below build on each other: the minimum length takes the count
    // before [ask_num] clears it, and [patchwise] comes last to multiply the finished values.
    clear_requirement_scratch();
    Requirement& r = requirement_scratch;
    const char* text = line ? line : "";
    const std::string braces = text_between_delimiters(text, "{}");
    r.type = requirement_type_by_title(braces.c_str());
    if (r.type == 0) {
        // Braces that hold no known title name an item, and their text is kept as its name.
        r.type = REQUIREMENT_NAMED_ITEM;
        copy_text(r.item_name, braces.c_str());
    }
    copy_text(r.title, text_between_delimiters(text, "''"));
    const std::string count = text_between_delimiters(text, "()");
    // Without the field the count stays as clear_requirement_scratch left it.
    if (!count.empty()) r.count = std::atoi(count.c_str());
    r.amount = float(std::atof(text_between_delimiters(text, "##")));
    r.length = std::atoi(text_between_delimiters(text, "=="));
    // For a line with (3) and =10= the length is 10 and the minimum length 3. Type 407 and lines
    // marked [nominlen] get no minimum from the count.
    if (r.length > 0 && r.type != 407 && !std::strstr(text, "[nominlen]")) r.min_length = r.count;
    const std::string rating = text_between_delimiters(text, "<>");
    r.rating_type = rating.empty() ? 0 : requirement_type_by_title(rating.c_str());
    if (std::strstr(text, "[ask_num]")) {
        // When the player is to be asked for the number, the written count becomes the upper limit
        // and the count itself starts at 0.
        r.limit = r.count;
        r.count = 0;
    }
    // A container is marked for removal as well, with or without a [remove] of its own.
    if (std::strstr(text, "[container]")) r.container = r.remove = 1;
    if (std::strstr(text, "[remove]")) r.remove = 1;
    if (std::strstr(text, "[ground]")) r.ground = 1;
    if (std::strstr(text, "[optional]")) r.optional = 1;
    if (std::strstr(text, "[noquality]")) r.no_quality = 1;
    const char* name = tag_value(text, "name", nullptr);
    if (name) {
        // The naming tag below may replace this 1 by 98, 99 or 100; the text of the name is kept
        // either way.
        r.naming = 1;
        copy_text(r.name_text, name);
    }
    const char* naming = tag_value(text, "naming", nullptr);
    if (naming) {
        // The later word of this order wins.
        if (std::strstr(naming, "original")) r.naming = 100;
        if (std::strstr(naming, "last word")) r.naming = 99;
        if (std::strstr(naming, "first word")) r.naming = 98;
    }
    if (std::strstr(text, "[patchwise]")) {
        const int p = recipe_patch_count;
        // With three patches, (1) =10= keeps its length of 10 and gets a minimum length of 3. If
        // it has no minimum, the length becomes 30 instead.
        if (r.length > 0 && r.count <= 1) {
            if (r.min_length > 0)
                r.min_length = p;
            else
                r.length *= p;
        } else {
            // A count of 2 becomes 6 for three patches. After [ask_num] the count is 0 and stays
            // so, and the limit is multiplied in its place.
            r.count *= p;
            if (r.limit > 0 && r.count == 0) r.limit *= p;
        }
        r.amount *= float(p);
    }
}

// ------------------------------------------------------------ menus

namespace {

// Whether an item type is named so (the whole name, any case).
bool catalogue_has(const char* name) {
    if (name == nullptr || name[0] == 0) return false;
    for (const ObjectRecord& t : ItemTypes) {
        char type_name[sizeof t.name + 1];
        // The copy gets a terminator even when the name fills its whole field. Records of item
        // class 0 do not count.
        copy_field(type_name, sizeof type_name, t.name, sizeof t.name);
        if (t.item_class != 0 && compare_no_case(type_name, name) == 0) return true;
    }
    return false;
}

bool key_taken(int key) {
    // An entry without a label is a free place, so a key left in it does not count as taken.
    for (const CommandMenuEntry& e : menu_entries)
        if (e.label[0] && e.hot_key == key) return true;
    return false;
}

bool menu_full() {
    for (const CommandMenuEntry& e : menu_entries)
        if (e.label[0] == 0) return false;
    return true;
}

std::string pieces_text(const char* header) {
    const int n = recipe_pieces(header);
    if (n <= 1) return "";
    char text[32];
    format_text(text, sizeof text, " (%d pieces)", n);
    return text;
}

}  // namespace

int build_recipe_menu(const char* pattern, const char* skill, const char* submenu) {
    // The start of the pattern chooses the family, and every file of that family is searched. The
    // entries are added to the menu as it stands; it is not cleared here.
    const std::string p = pattern ? pattern : "";
    const int f = p.rfind("biy_", 0) == 0       ? RECIPE_BIY
                  : p.rfind("cookery", 0) == 0  ? RECIPE_COOKERY
                  : p.rfind("menudef_", 0) == 0 ? RECIPE_MENUDEF
                                                : RECIPE_DIY;
    read_family(f);
    // Three ways to choose: "allmenu" takes every header, a name takes those within that submenu,
    // and an empty name takes those outside any submenu.
    const std::string wanted = submenu ? submenu : "";
    const bool all = wanted == "allmenu";
    const std::string start = "SUBMENU_START:" + wanted, end = "SUBMENU_END:" + wanted;
    int added = 0;
    for (const std::vector<std::string>& lines : families[f].lines) {
        // Begins anew for each file, so a submenu left open ends with its file.
        bool inside = false;
        for (const std::string& line : lines) {
            bool counts;
            if (all) {
                counts = true;
            } else if (!wanted.empty()) {
                // The line with the start mark already counts as inside, the line with the end
                // mark no longer does.
                if (!inside && line.find(start) != std::string::npos) inside = true;
                else if (inside && line.find(end) != std::string::npos) inside = false;
                counts = inside;
            } else {
                // The start is tested before counting and the end after it, so the lines with the
                // marks themselves are left out of the main menu.
                if (line.find("[SUBMENU_START") != std::string::npos) inside = true;
                counts = !inside;
                if (line.find("[SUBMENU_END") != std::string::npos) inside = false;
            }
            if (!counts || line.empty() || line[0] != '.') continue;
            const char* header = line.c_str();
            const std::string name = recipe_entry_name(header);
            if (name == RECIPE_NOT_FOUND) continue;
            if (skill && skill[0] && std::strcmp(recipe_skill(header), skill) != 0) continue;
            // Tested before each addition. A full menu ends the whole search, and the entries
            // added so far remain.
            if (menu_full()) {
                char note[160];
                format_text(note, sizeof note, "%s: the menu is full at %s", families[f].files.empty() ? "" : pattern,
                            name.c_str());
                debug_log("tekodata!", note);
                return added;
            }
            int key = std::toupper(recipe_hotkey(header));
            // The first entry to claim a key keeps it; a later one, or one without a key, gets a
            // free key.
            if (key == 0 || key_taken(key)) key = menu_free_hotkey();
            if (f == RECIPE_BIY) {
                const int code = recipe_terrain_type(header);
                // A building must name a known terrain, since its code is what the menu entry
                // carries.
                if (code == 0) continue;
                const std::string product = recipe_product_name(header);
                menu_add_item(product.empty() ? terrain_name(code) : product.c_str(), key, 240, code);
                int gx = 0, gy = 0;
                // Cells are 18 wide and 20 high: cell (2, 1) is at 501 + 36 = 537 and 482 + 20 =
                // 502.
                if (recipe_picture_cell(header, &gx, &gy)) menu_set_icon(501 + 18 * gx, 482 + 20 * gy);
            } else if (f == RECIPE_COOKERY) {
                // The label may carry the number of pieces, but the data is the bare name, by
                // which the entry can be found again.
                menu_add_with_data((name + pieces_text(header)).c_str(), key, 122, name.c_str());
            } else {
                const int type = recipe_requirement_type(header);
                // A known requirement type is carried by its code. Otherwise an item type of that
                // name, or of the product's name, must exist and the recipe is carried by name; an
                // entry with neither is left out and not counted.
                if (type != 0) {
                    menu_add_item((std::string(requirement_type_name(type)) + pieces_text(header)).c_str(), key, -1,
                                  type);
                } else if (catalogue_has(name.c_str()) || catalogue_has(recipe_product_name(header))) {
                    menu_add_with_data((name + pieces_text(header)).c_str(), key, -1, name.c_str());
                } else {
                    continue;
                }
            }
            ++added;
        }
    }
    return added;
}

// ------------------------------------------------------------ menu definitions

MenuDefinition menu_definitions[MENU_DEFINITIONS];

int load_menu_definitions(const char* name) {
    // The table is emptied first, so results of an earlier call are gone even when nothing is
    // found. The search stops once the table is full.
    std::memset(menu_definitions, 0, sizeof menu_definitions);
    const std::string wanted = upper_case_copy(name ? name : "");
    int found = 0;
    const int files = recipe_file_count(RECIPE_MENUDEF);
    for (int f = 0; f < files && found < MENU_DEFINITIONS; ++f) {
        const int lines = recipe_file_line_count(RECIPE_MENUDEF, f);
        for (int l = 0; l < lines && found < MENU_DEFINITIONS; ++l) {
            // A definition is read from the first 300 characters of its line.
            char line[MENU_DEFINITION_LINE_MOST + 1];
            copy_text(line, recipe_file_line(RECIPE_MENUDEF, f, l));
            // The field between asterisks names the menu a definition belongs to. Only the wanted
            // name is upper-cased, so the files must write theirs in capitals.
            if (line[0] != '.' || wanted != recipe_skill(line)) continue;
            MenuDefinition& d = menu_definitions[found++];
            copy_text(d.name, recipe_entry_name(line));
            d.hot_key = uint8_t(std::toupper(recipe_hotkey(line)));
        }
    }
    return found;
}

// ------------------------------------------------------------ index

void reset_recipe_index() {
    std::memset(menu_definitions, 0, sizeof menu_definitions);
    // Must go with the clearing of the families: the open entry holds indexes into their lines,
    // and a later read would use them on an empty index.
    close_tekodata();
    for (FamilyIndex& index : families) index = FamilyIndex{};
    titles.clear();
    upper_titles.clear();
    terrain_codes.clear();
    // Makes the next lookup build the three maps again.
    titles_built = false;
    recipe_patch_count = 1;
}

int recipe_file_count(int family) {
    const int f = family_of(family);
    // Reads the files on first use, so the line functions below, which ask for this count first,
    // need no loading of their own.
    read_family(f);
    return int(families[f].files.size());
}

int recipe_file_line_count(int family, int file) {
    const int f = family_of(family);
    if (file < 0 || file >= recipe_file_count(f)) return 0;
    return int(families[f].lines[size_t(file)].size());
}

const char* recipe_file_line(int family, int file, int line) {
    const int f = family_of(family);
    // The line count is 0 for a bad file number, so this one test covers both indexes. The text
    // returned belongs to the index and is good until reset_recipe_index.
    if (line < 0 || line >= recipe_file_line_count(f, file)) return "";
    return families[f].lines[size_t(file)][size_t(line)].c_str();
}
