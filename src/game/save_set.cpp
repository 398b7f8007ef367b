// The save set: staged writes, the manifest switch, the journal of in-place
// writes, and the completion or removal of what an interrupted save left.
#include "game/save_set.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "base/debug_log.h"
#include "game/save_load.h"
#include "game/save_words.h"
#include "game/turn_state.h"
#include "ui/catalogue.h"

namespace {

constexpr char MANIFEST_MAGIC_V1[8] = {'K', 'S', 'M', 'S', 'E', 'T', '0', '1'};
constexpr char MANIFEST_MAGIC[8] = {'K', 'S', 'M', 'S', 'E', 'T', '0', '2'};
constexpr char JOURNAL_MAGIC[8] = {'K', 'S', 'M', 'J', 'R', 'N', '0', '1'};

struct JournalHead {
    char name[32];
    int64_t offset;
    int64_t size;
    int64_t new_size;  // -1: the file keeps its size
};
static_assert(sizeof(JournalHead) == 56);

// A file of the commit, already written beside the old one.
struct PendingFile {
    std::string name;
    long long size = 0;
    uint32_t sum = 0;
    bool adopted = false;  // a finished temporary taken as it is: size only
    bool repair = false;   // the old copy never becomes the previous one
};

struct PendingPatch {
    std::string name;
    long long offset = 0;
    std::vector<uint8_t> bytes;
    long long new_size = -1;
};

struct Commit {
    int depth = 0;
    bool spoiled = false;
    std::string folder;
    bool listed = false;  // the folder had a manifest when the commit began
    SaveManifest manifest{};
    std::vector<PendingFile> files;
    std::vector<PendingPatch> patches;
    std::vector<std::string> deletions;
};

Commit commit;
std::string failed_file;
bool recover_in(const std::string& folder, std::vector<std::string>* told, bool at_load);
// The folder whose leftovers were last looked at; a failed completion
// makes the next commit look again.
std::string recovered_folder;
bool recovery_needed = true;

std::string current_folder_path() {
    std::string folder;
    if (install_folder[0]) {
        folder = install_folder;
        folder += '/';
    }
    folder += character_name;
    return folder;
}

std::string in_folder(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

bool ends_with_no_case(const std::string& text, const char* tail) {
    const size_t n = std::strlen(tail);
    return text.size() >= n && compare_no_case(std::string_view(text).substr(text.size() - n), tail) == 0;
}

// Backups have no previous copy of their own, nor has the record (its
// backups are that), the big store of local maps or the journal.
bool keeps_previous(const std::string& name) {
    if (ends_with_no_case(name, ".KMS") || ends_with_no_case(name, ".BAK")) return false;
    if (name.size() >= 4 && compare_no_case(std::string_view(name).substr(name.size() - 4, 3), ".BK") == 0)
        return false;
    return compare_no_case(name, "ZOOMMAPS.DAT") != 0 && compare_no_case(name, "ZOOMPREV.DAT") != 0 &&
           compare_no_case(name, SAVE_JOURNAL_FILE) != 0;
}

// The manifest as it lies on disk: the header with its sum field zero (the
// caller sets it), then the entries.
std::vector<uint8_t> manifest_bytes(const SaveManifest& m) {
    std::vector<uint8_t> out(sizeof(SaveSetHeader) + m.entry.size() * sizeof(SaveSetEntry));
    SaveSetHeader h = m.header;
    h.entry_count = uint32_t(m.entry.size());
    h.sum = 0;
    std::memcpy(out.data(), &h, sizeof h);
    if (!m.entry.empty()) std::memcpy(out.data() + sizeof h, m.entry.data(), m.entry.size() * sizeof(SaveSetEntry));
    return out;
}

SaveSetEntry* find_entry(SaveManifest& m, const std::string& name) {
    for (SaveSetEntry& e : m.entry)
        if (compare_no_case(e.name, name) == 0) return &e;
    return nullptr;
}

SaveSetEntry* add_entry(SaveManifest& m, const std::string& name) {
    if (SaveSetEntry* e = find_entry(m, name)) return e;
    if (m.entry.size() >= size_t(SAVE_SET_ENTRIES) || name.size() >= sizeof(SaveSetEntry::name)) return nullptr;
    SaveSetEntry e;
    std::memset(&e, 0, sizeof e);
    copy_text(e.name, sizeof e.name, name.c_str());
    m.entry.push_back(e);
    m.header.entry_count = uint32_t(m.entry.size());
    return &m.entry.back();
}

void remove_entry(SaveManifest& m, const std::string& name) {
    for (size_t i = 0; i < m.entry.size(); ++i) {
        if (compare_no_case(m.entry[i].name, name) != 0) continue;
        m.entry.erase(m.entry.begin() + long(i));
        m.header.entry_count = uint32_t(m.entry.size());
        return;
    }
}

// The switch: the list's copy first (the list's own write makes its name
// durable with the list's), then the list. A copy that can't be written
// fails the switch: a copy older than its list would judge newer files
// wrongly, should the list be lost.
bool write_manifest(const std::string& folder, SaveManifest& m) {
    // Whatever stands in the place of the list or its copy and is no file
    // would stop every switch: it is kept aside, and the player told.
    for (const char* name : {SAVE_MANIFEST_FILE, SAVE_MANIFEST_COPY_FILE}) {
        const std::string path = resolve_path_ci(in_folder(folder, name));
        if (file_size(path) >= 0 || !path_exists(path)) continue;
        const bool a_folder = is_folder(path);
        const std::string aside = keep_damaged_aside(name);
        if (aside.empty()) return false;
        char text[CATALOGUE_TEXT_BYTES];
        fill_message_format(text, sizeof text,
                            save_words(a_folder ? "SAVE_FOLDER_MOVED_ASIDE" : "SAVE_NOT_A_FILE_MOVED_ASIDE"),
                            {name, aside.c_str()});
        tell_player(text);
    }
    std::memcpy(m.header.magic, MANIFEST_MAGIC, sizeof MANIFEST_MAGIC);
    m.header.entry_count = uint32_t(m.entry.size());
    std::vector<uint8_t> bytes = manifest_bytes(m);
    m.header.sum = crc32_of(bytes.data(), bytes.size());
    put_le32(bytes.data() + offsetof(SaveSetHeader, sum), m.header.sum);
    // The old copy is kept under a temporary name until the list is
    // written: a switch that fails puts it back (by a rename, which a full
    // disk still allows), so the copy never runs ahead of its list. A stop
    // in between is put right by the next load (recover_save_set).
    const std::string copy = resolve_path_ci(in_folder(folder, SAVE_MANIFEST_COPY_FILE));
    const std::string kept = in_folder(folder, std::string(".") + SAVE_MANIFEST_COPY_FILE + ".tmpKEPTCP");
    if (path_exists(kept)) remove_file(kept);
    const bool kept_old = path_exists(copy) && link_file(copy, kept);
    const bool copied = write_file_unsynced(copy, bytes.data(), bytes.size());
    if (copied && write_file_atomic(in_folder(folder, SAVE_MANIFEST_FILE), bytes.data(), bytes.size())) {
        if (kept_old) remove_file(kept);
        return true;
    }
    if (!copied) {
        // The old copy still stands under its name (the kept name is a
        // second name of it).
        if (kept_old) remove_file(kept);
    } else if (kept_old) {
        rename_file(kept, copy);
    } else {
        remove_file(copy);
    }
    return false;
}

// Removes a deleted file and its previous copy; true when neither is left.
bool remove_deleted(const std::string& folder, const char* name) {
    const std::string target = resolve_path_ci(in_folder(folder, name));
    const std::string prev = resolve_path_ci(in_folder(folder, previous_name(name)));
    bool ok = true;
    if (path_exists(target)) ok = remove_file(target) && ok;
    if (path_exists(prev)) ok = remove_file(prev) && ok;
    return ok;
}

// Reads a file in blocks for its sum; false when it can't be read whole.
bool sum_of_file(const std::string& path, long long* size, uint32_t* sum) {
    if (file_size(resolve_path_ci(path)) < 0) return false;  // only a file has a sum
    FILE* f = open_file_ci(path, "rb");
    if (!f) return false;
    static std::vector<uint8_t> block(1u << 20);
    uint32_t crc = 0;
    long long total = 0;
    bool ok = true;
    for (;;) {
        const size_t n = std::fread(block.data(), 1, block.size(), f);
        crc = crc32_of(block.data(), n, crc);
        total += (long long)n;
        if (n < block.size()) {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    if (ok) {
        *size = total;
        *sum = crc;
    }
    return ok;
}

bool journal_bytes(const std::vector<PendingPatch>& patches, std::vector<uint8_t>& out) {
    // Sized once: a zoom-in's patches are megabytes, and a journal grown
    // piece by piece is copied over and over.
    size_t total = 16;
    for (const PendingPatch& p : patches) total += sizeof(JournalHead) + p.bytes.size();
    out.clear();
    out.reserve(total);
    out.assign(JOURNAL_MAGIC, JOURNAL_MAGIC + 8);
    uint8_t count[8] = {};
    put_le32(count, uint32_t(patches.size()));
    out.insert(out.end(), count, count + 8);
    for (const PendingPatch& p : patches) {
        JournalHead h{};
        if (p.name.size() >= sizeof h.name) return false;
        copy_text(h.name, sizeof h.name, p.name.c_str());
        h.offset = p.offset;
        h.size = int64_t(p.bytes.size());
        h.new_size = p.new_size;
        const auto* hb = reinterpret_cast<const uint8_t*>(&h);
        out.insert(out.end(), hb, hb + sizeof h);
        out.insert(out.end(), p.bytes.begin(), p.bytes.end());
    }
    return true;
}

// Applies a journal; every field is checked before it is used.
bool apply_journal(const std::string& folder, const std::vector<uint8_t>& j) {
    if (j.size() < 16 || std::memcmp(j.data(), JOURNAL_MAGIC, 8) != 0) return false;
    const uint32_t count = get_le32(&j[8]);
    size_t at = 16;
    bool ok = true;
    // Each file is synced once, when all its pieces are written: a zoom-in
    // patches its 25 maps into one file.
    std::vector<std::string> written;
    for (uint32_t i = 0; i < count; ++i) {
        if (j.size() - at < sizeof(JournalHead)) return false;
        JournalHead h;
        std::memcpy(&h, &j[at], sizeof h);
        at += sizeof h;
        if (h.size < 0 || h.offset < 0 || uint64_t(h.size) > j.size() - at) return false;
        h.name[sizeof h.name - 1] = 0;
        if (h.name[0] == 0 || std::strchr(h.name, '/') || std::strstr(h.name, "..")) return false;
        const std::string path = resolve_path_ci(in_folder(folder, h.name));
        ok = write_file_at(path, h.offset, &j[at], size_t(h.size), h.new_size, false) && ok;
        if (std::find(written.begin(), written.end(), path) == written.end()) written.push_back(path);
        at += size_t(h.size);
    }
    for (const std::string& path : written) ok = sync_file(path) && ok;
    return ok;
}

void drop_staged(const Commit& c) {
    for (const PendingFile& f : c.files) remove_file(in_folder(c.folder, staged_name(f.name.c_str())));
    if (!c.patches.empty()) remove_file(in_folder(c.folder, SAVE_JOURNAL_FILE));
}

bool pending_in(const Commit& c, const std::string& name) {
    for (const PendingFile& f : c.files)
        if (compare_no_case(f.name, name) == 0) return true;
    return false;
}

PendingFile* pending_file(const std::string& name) {
    for (PendingFile& f : commit.files)
        if (compare_no_case(f.name, name) == 0) return &f;
    return nullptr;
}

// A whole new copy of a file was made with what the commit patched into it
// before: those patches must not be applied to it again after the switch.
void drop_patches_of(const std::string& name) {
    std::erase_if(commit.patches, [&](const PendingPatch& p) { return compare_no_case(p.name, name) == 0; });
}

// The file's new copy staged by this commit, if any, is thrown away: the
// switch leaves the old one as it is.
void unstage(const char* name) {
    for (size_t i = 0; i < commit.files.size(); ++i) {
        if (compare_no_case(commit.files[i].name, name) != 0) continue;
        remove_file(in_folder(commit.folder, staged_name(name)));
        commit.files.erase(commit.files.begin() + long(i));
        return;
    }
}

bool fail(const std::string& name) {
    failed_file = name;
    commit.spoiled = true;
    return false;
}

// The new size of a file after the patches, starting from its size on disk.
long long size_after_patches(const std::string& folder, const std::string& name,
                             const std::vector<PendingPatch>& patches) {
    long long size = file_size(resolve_path_ci(in_folder(folder, name)));
    if (size < 0) size = 0;
    for (const PendingPatch& p : patches) {
        if (compare_no_case(p.name, name) != 0) continue;
        const long long end = p.offset + (long long)p.bytes.size();
        if (end > size) size = end;
        if (p.new_size >= 0) size = p.new_size;
    }
    return size;
}

// Moves the staged copy of an entry into place, the old copy to the
// previous generation's place when the switch says so and it is still the
// copy the manifest vouches for (`verified`: already checked).
bool move_into_place(const std::string& folder, const SaveSetEntry& e, bool verified) {
    const std::string target = resolve_path_ci(in_folder(folder, e.name));
    const std::string staged = in_folder(folder, staged_name(e.name));
    if ((e.flags & SET_ROTATE) && (e.flags & SET_PREV) && path_exists(target) &&
        (verified || file_matches(target, e.prev_size, e.prev_sum))) {
        // The old copy takes its previous-copy name as a second name first,
        // and the new one is then renamed over it: a stop at any point
        // leaves the file's own name standing (the old copy or the new).
        // The second name is made under a temporary name (which a load
        // removes) and renamed over the previous copy.
        const std::string prev = in_folder(folder, previous_name(e.name));
        const std::string linked = prev + ".tmpLINKED";
        struct stat a, b;
        const bool linked_already = ::stat(target.c_str(), &a) == 0 && ::stat(resolve_path_ci(prev).c_str(), &b) == 0 &&
                                    a.st_dev == b.st_dev && a.st_ino == b.st_ino;
        if (!linked_already) {
            if (path_exists(linked)) remove_file(linked);
            if (link_file(target, linked)) {
                if (!rename_file(linked, prev)) return false;
            } else if (!rename_file(target, prev)) {
                // A folder on a file system without second names: the old way.
                return false;
            }
        }
    }
    return rename_file(staged, target);
}

}  // namespace

std::string staged_name(const char* name) { return std::string(".") + name + ".next"; }
std::string previous_name(const char* name) { return std::string(".") + name + ".prev"; }

namespace {

// The files whose sums this program has read, by what the file system
// tells of them: a file whose inode, size and change times are as they were
// holds the same bytes (every write, cut or rename over it moves its change
// time), so an unchanged file is not read again at every save. The clock
// of those times is coarse: only a file last changed more than a second
// before its sum was taken is remembered, so that a change after that can't
// fall on the same tick.
struct KnownFile {
    std::string path;
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified, changed;
    uint32_t sum;
};
std::vector<KnownFile> known_files;

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool same_file(const KnownFile& k, const struct stat& st) {
    return k.device == st.st_dev && k.inode == st.st_ino && k.size == st.st_size && same_time(k.modified, st.st_mtim) &&
           same_time(k.changed, st.st_ctim);
}

}  // namespace

bool file_matches(const std::string& path, long long size, uint32_t sum) {
    const std::string real = resolve_path_ci(path);
    struct stat before;
    if (::stat(real.c_str(), &before) != 0 || !S_ISREG(before.st_mode) || before.st_size != size) return false;
    auto known = std::find_if(known_files.begin(), known_files.end(), [&](const KnownFile& k) { return k.path == real; });
    if (known != known_files.end() && same_file(*known, before)) return known->sum == sum;
    long long got = 0;
    uint32_t crc = 0;
    if (!sum_of_file(real, &got, &crc) || got != size) return false;
    // Kept only when nothing touched the file while it was read.
    struct stat after;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (::stat(real.c_str(), &after) == 0 && after.st_ino == before.st_ino && after.st_size == before.st_size &&
        same_time(after.st_mtim, before.st_mtim) && same_time(after.st_ctim, before.st_ctim) &&
        before.st_ctim.tv_sec + 1 < now.tv_sec) {
        const KnownFile k{real, before.st_dev, before.st_ino, before.st_size, before.st_mtim, before.st_ctim, crc};
        if (known != known_files.end()) *known = k;
        else known_files.push_back(k);
    }
    return crc == sum;
}

namespace {

// Reads and checks one manifest file (the list or its copy).
bool read_manifest_file(const std::string& path, SaveManifest& out) {
    constexpr size_t most = sizeof(SaveSetHeader) + size_t(SAVE_SET_ENTRIES) * sizeof(SaveSetEntry);
    std::vector<uint8_t> bytes;
    // Only a file is read (a pipe in its place would wait for ever).
    const std::string real = resolve_path_ci(path);
    if (file_size(real) < 0 || !read_whole_file(real, bytes, most)) return false;
    if (bytes.size() < sizeof(SaveSetHeader)) return false;
    SaveManifest m;
    std::memcpy(&m.header, bytes.data(), sizeof m.header);
    const bool first_form = std::memcmp(m.header.magic, MANIFEST_MAGIC_V1, sizeof MANIFEST_MAGIC_V1) == 0;
    if (!first_form && std::memcmp(m.header.magic, MANIFEST_MAGIC, sizeof MANIFEST_MAGIC) != 0) return false;
    // Every size is checked before a byte of the entries is trusted.
    const size_t limit = first_form ? size_t(SAVE_SET_ENTRIES_V1) : size_t(SAVE_SET_ENTRIES);
    if (m.header.entry_count > limit) return false;
    const size_t expected = first_form ? size_t(SAVE_MANIFEST_V1_SIZE)
                                       : sizeof(SaveSetHeader) + size_t(m.header.entry_count) * sizeof(SaveSetEntry);
    if (bytes.size() != expected) return false;
    put_le32(bytes.data() + offsetof(SaveSetHeader, sum), 0);
    if (crc32_of(bytes.data(), bytes.size()) != m.header.sum) return false;
    m.entry.resize(m.header.entry_count);
    if (!m.entry.empty())
        std::memcpy(m.entry.data(), bytes.data() + sizeof(SaveSetHeader), m.entry.size() * sizeof(SaveSetEntry));
    for (const SaveSetEntry& e : m.entry) {
        if (strnlen(e.name, sizeof e.name) == sizeof e.name) return false;
        if (e.size < 0 || e.prev_size < 0) return false;
    }
    out = std::move(m);
    return true;
}

}  // namespace

namespace {
bool distrusted(const std::string& folder);
}

bool read_save_manifest_in(const std::string& folder, SaveManifest& out) {
    // The list, else its copy: the copy is written just before the list at
    // every switch, so it is never older than a list it stands in for. A
    // list the load found too old to judge its files is not read.
    if (distrusted(folder)) return false;
    return read_manifest_file(in_folder(folder, SAVE_MANIFEST_FILE), out) ||
           read_manifest_file(in_folder(folder, SAVE_MANIFEST_COPY_FILE), out);
}

bool read_save_manifest(SaveManifest& out) { return read_save_manifest_in(current_folder_path(), out); }

// ------------------------------------------------------------ a lost list

namespace {

// The file whose backup `name` is ("" when it is none): the record of a
// character ("<name>.BAK", "<name>.BK0" ...), the world, the cultures.
std::string main_of_backup(const std::string& name) {
    if (compare_no_case(name, "WORLD.BAK") == 0) return "WORLD.DAT";
    if (compare_no_case(name, "kulttuuri.bak") == 0) return "kulttuuri.dat";
    if (ends_with_no_case(name, ".BAK")) return name.substr(0, name.size() - 4) + ".KMS";
    if (name.size() > 4 && compare_no_case(std::string_view(name).substr(name.size() - 4, 3), ".BK") == 0)
        return name.substr(0, name.size() - 4) + ".KMS";
    return "";
}

// The files a load took as they were, with neither the list nor its copy
// to judge them and no other copy of the save to vouch for them, in the
// folder they belong to; those of them the player was told of; and the
// files another copy vouched for, which a list written anew names.
std::string unchecked_folder;
std::vector<std::string> unchecked;
std::vector<std::string> unchecked_told;
std::vector<std::string> vouched;

bool named_in(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names)
        if (compare_no_case(n, name) == 0) return true;
    return false;
}

// A folder by its full path: a name relative to the working folder names
// another folder once the working folder changes.
std::string full_path(const std::string& folder) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::weakly_canonical(folder.empty() ? "." : folder, ec);
    return ec ? folder : p.string();
}

// Judging that only looks (the start menu's list of characters): it tells
// the player nothing.
int quiet_judging = 0;

bool is_unchecked(const std::string& name) {
    if (unchecked.empty() || unchecked_folder != full_path(current_folder_path())) return false;
    return named_in(unchecked, name);
}

void take_folder(const std::string& folder) {
    if (unchecked_folder == full_path(folder)) return;
    unchecked_folder = full_path(folder);
    unchecked.clear();
    unchecked_told.clear();
    vouched.clear();
}

// (`tell`: the player hears of it; a file its list marks as written from
// one nothing vouched for was told of at the load that found it.)
void note_unchecked(const std::string& folder, const char* name, bool tell = true) {
    take_folder(folder);
    if (!named_in(unchecked, name)) unchecked.push_back(name);
    // A backup nothing vouches for is used only when its file is lost,
    // which the player is told of then.
    if (!tell || quiet_judging > 0 || !main_of_backup(name).empty() || named_in(unchecked_told, name)) return;
    unchecked_told.push_back(name);
    tell_unchecked_file(name);
}

void note_vouched(const std::string& folder, const char* name) {
    take_folder(folder);
    if (!named_in(vouched, name)) vouched.push_back(name);
}

// The folder whose lists could not judge its files at this game's load
// (both lost, or older than the files): until the game ends, a file the
// list written since does not name is judged by its witnesses.
std::string list_lost_folder;
// The folder whose list and copy on the disk are not read: found older than
// its files while the game was loaded, until the next switch writes a list
// anew (and keeps them aside). Whether the player was told of it.
std::string distrusted_folder;
bool distrust_told = false;
// Whole lists too old to judge the files: a file that is what such a list
// says it is has not changed since, and is vouched for.
std::vector<SaveManifest> vouching_lists;
// The names whose non-file the load kept aside, in the folder they belong
// to: the file counts as damaged, not as missing.
std::string displaced_folder;
std::vector<std::string> displaced;

// At each look at a folder by the load (the start menu's checks and the
// game's own load of one character each begin with one). What the load
// kept aside, and the lists too old to judge that still vouch, stay known
// through the looks of one load (forget_load_findings ends it): a list
// written anew since no longer says what the old one said.
void forget_unchecked(const std::string& folder) {
    unchecked.clear();
    unchecked_told.clear();
    vouched.clear();
    unchecked_folder.clear();
    list_lost_folder.clear();
    distrusted_folder.clear();
    distrust_told = false;
    if (displaced_folder != full_path(folder)) {
        vouching_lists.clear();
        displaced.clear();
        displaced_folder = full_path(folder);
    }
}

// Whether the save set has kept this folder: a backup of the record, a
// previous copy, the list or its copy (even damaged) stand in it. A folder
// without any (a character just made, saved before the list existed) has
// no list to have lost.
bool save_set_was_here(const std::string& folder) {
    for (const DirEntry& d : list_matching(in_folder(folder, "*"))) {
        const std::string& n = d.name;
        if (compare_no_case(n, SAVE_MANIFEST_FILE) == 0 || compare_no_case(n, SAVE_MANIFEST_COPY_FILE) == 0) return true;
        if (n.size() > 6 && n[0] == '.' && ends_with_no_case(n, ".prev")) return true;
        const std::string main = main_of_backup(n);
        if (!main.empty() && ends_with_no_case(main, ".KMS")) return true;
    }
    return false;
}

// The other copies the save keeps of a file: its previous copy, and the
// backups of the record, the world and the cultures (or, for a backup, its
// file and the other backups).
std::vector<std::string> witnesses_of(const std::string& name) {
    std::vector<std::string> w;
    std::string main = main_of_backup(name);
    if (main.empty()) main = name;
    else w.push_back(main);
    w.push_back(previous_name(main.c_str()));
    if (compare_no_case(main, "WORLD.DAT") == 0) w.push_back("WORLD.BAK");
    if (compare_no_case(main, "kulttuuri.dat") == 0) w.push_back("kulttuuri.bak");
    if (ends_with_no_case(main, ".KMS")) {
        const std::string base = main.substr(0, main.size() - 4);
        w.push_back(base + ".BAK");
        for (int n = 0; n < 5; ++n) w.push_back(base + ".BK" + std::to_string(n));
    }
    std::erase_if(w, [&](const std::string& x) { return compare_no_case(x, name) == 0; });
    return w;
}

void tell_list_distrusted() {
    if (distrust_told || quiet_judging > 0) return;
    distrust_told = true;
    tell_player(save_words("SAVE_LIST_OLDER"));
    debug_log("!saves", "the list of the save's files is older than its files; each file is judged by its witnesses");
}

// With the list and its copy both lost (or too old to judge), a file is
// judged against every other copy the save keeps of it: the same bytes
// there, or a list too old to judge that says the same, vouch for it
// (Good). A file none vouches for is taken as it is (Unlisted) and named to
// the player, and its backups and previous copy are kept as they are while
// the game goes on (see stage_file and end_save_commit).
FileVerdict judge_by_witnesses(const std::string& folder, const char* name, const void* data, size_t size) {
    if (!save_set_was_here(folder)) return FileVerdict::Unlisted;
    if (distrusted_folder == full_path(folder)) tell_list_distrusted();
    const uint32_t sum = crc32_of(data, size);
    for (const SaveManifest& m : vouching_lists)
        for (const SaveSetEntry& e : m.entry)
            if (compare_no_case(e.name, name) == 0 && (e.flags & SET_SUM) && !(e.flags & SET_GONE) &&
                e.size == (long long)size && e.sum == sum) {
                note_vouched(folder, name);
                return FileVerdict::Good;
            }
    for (const std::string& w : witnesses_of(name)) {
        const std::string path = resolve_path_ci(in_folder(folder, w));
        if (file_size(path) != (long long)size) continue;
        std::vector<uint8_t> other;
        if (read_whole_file(path, other, size + 1) && other.size() == size &&
            (size == 0 || std::memcmp(other.data(), data, size) == 0)) {
            note_vouched(folder, name);
            return FileVerdict::Good;
        }
    }
    note_unchecked(folder, name);
    return FileVerdict::Unlisted;
}

const SaveSetEntry* entry_in(const SaveManifest& m, const std::string& name) {
    for (const SaveSetEntry& e : m.entry)
        if (compare_no_case(e.name, name) == 0) return &e;
    return nullptr;
}

// What a list says a file holds, when it says so by a sum.
bool listed_with_sum(const SaveSetEntry* e) { return e && (e->flags & SET_SUM) && !(e->flags & SET_GONE); }

// Whether a whole list is older than the files it would judge: a copy the
// save keeps of a file's past already holds what the list says the file
// itself holds, and is not what the list says that copy holds, so a switch
// the list never saw made it. The backups of the record are written at
// every save and every load, so any list older than the last of those
// shows it there; a file's previous copy shows it for that file (`name`,
// when given). A kill or a full disk never leaves the list's copy older
// than the list (the copy is written first, and put back when the list
// can't be written); a copy put back from elsewhere, or a list, can be.
std::vector<std::pair<std::string, uint32_t>> records_outdating;  // (folder, list sum) found older

bool record_outdated(const std::string& folder, const SaveManifest& m) {
    const std::string key = full_path(folder);
    for (const auto& [f, sum] : records_outdating)
        if (f == key && sum == m.header.sum) return true;
    for (const SaveSetEntry& e : m.entry) {
        if (!listed_with_sum(&e) || !ends_with_no_case(e.name, ".KMS")) continue;
        if (file_matches(in_folder(folder, e.name), e.size, e.sum)) continue;
        const std::string base(e.name, std::strlen(e.name) - 4);
        for (int n = -1; n < 5; ++n) {
            const std::string backup = base + (n < 0 ? std::string(".BAK") : ".BK" + std::to_string(n));
            const SaveSetEntry* b = entry_in(m, backup);
            if (listed_with_sum(b) && b->size == e.size && b->sum == e.sum) continue;
            if (!file_matches(in_folder(folder, backup), e.size, e.sum)) continue;
            records_outdating.emplace_back(key, m.header.sum);
            return true;
        }
    }
    return false;
}

bool list_outdated(const std::string& folder, const SaveManifest& m, const char* name) {
    if (record_outdated(folder, m)) return true;
    if (!name || !keeps_previous(name)) return false;
    const SaveSetEntry* e = entry_in(m, name);
    if (!listed_with_sum(e)) return false;
    const std::string prev = in_folder(folder, previous_name(name));
    if ((e->flags & SET_PREV) && file_matches(prev, e->prev_size, e->prev_sum)) return false;
    return file_matches(prev, e->size, e->sum);
}

// A list found older than the files while the game is loaded: from now on
// it only vouches, and the next switch writes the list anew.
void distrust_list(const std::string& folder, const SaveManifest& m) {
    const std::string key = full_path(folder);
    if (distrusted_folder == key) return;
    distrusted_folder = key;
    list_lost_folder = key;
    distrust_told = false;
    for (const SaveManifest& k : vouching_lists)
        if (k.header.sum == m.header.sum) return;
    vouching_lists.push_back(m);
}

bool distrusted(const std::string& folder) {
    return !distrusted_folder.empty() && distrusted_folder == full_path(folder);
}

}  // namespace

void forget_unchecked_file(const char* name) {
    std::erase_if(unchecked, [&](const std::string& u) { return compare_no_case(u, name) == 0; });
    if (named_in(unchecked_told, name)) untell_unchecked_file(name);
    std::erase_if(unchecked_told, [&](const std::string& u) { return compare_no_case(u, name) == 0; });
}

bool nothing_vouches_for(const char* name) { return is_unchecked(name); }

void forget_load_findings() {
    vouching_lists.clear();
    displaced.clear();
    displaced_folder.clear();
}

bool displaced_at_load(const char* name) {
    return displaced_folder == full_path(current_folder_path()) && named_in(displaced, name);
}

QuietJudging::QuietJudging() { ++quiet_judging; }
QuietJudging::~QuietJudging() { --quiet_judging; }

bool save_set_entry(const char* name, SaveSetEntry& out) {
    SaveManifest m;
    if (!read_save_manifest(m)) return false;
    const SaveSetEntry* e = find_entry(m, name);
    if (!e) return false;
    out = *e;
    return true;
}

// ------------------------------------------------------------ writing

bool save_commit_open() { return commit.depth > 0; }
bool save_commit_spoiled() { return commit.depth > 0 && commit.spoiled; }
const std::string& save_commit_failed_file() { return failed_file; }

void begin_save_commit() {
    if (commit.depth++ > 0) return;
    commit.spoiled = false;
    commit.folder = current_folder_path();
    commit.files.clear();
    commit.patches.clear();
    commit.deletions.clear();
    failed_file.clear();
    if (recovery_needed || recovered_folder != commit.folder) {
        // A switch that could not be completed must be finished before a
        // new one may stage files of the same names.
        if (!recover_in(commit.folder, nullptr, false)) {
            fail(SAVE_MANIFEST_FILE);
            return;
        }
    }
    commit.listed = read_save_manifest_in(commit.folder, commit.manifest);
}

void abandon_save_commit() {
    if (commit.depth == 0) return;
    commit.depth = 0;
    commit = Commit{};
}

namespace {
bool stage_file(const char* name, const void* data, size_t size, bool repair);
}

bool write_character_file(const char* name, const void* data, size_t size) {
    return stage_file(name, data, size, false);
}

bool repair_character_file(const char* name, const void* data, size_t size) {
    return stage_file(name, data, size, true);
}

namespace {

// A folder standing in a file's place would stop every save from writing
// the file: it is moved beside the save, once, and the player is told.
bool move_folder_aside(const char* name) {
    const std::string aside = keep_damaged_aside(name);
    if (aside.empty()) return false;
    char text[CATALOGUE_TEXT_BYTES];
    fill_message_format(text, sizeof text, save_words("SAVE_FOLDER_MOVED_ASIDE"), {name, aside.c_str()});
    tell_player(text);
    return true;
}

bool stage_file(const char* name, const void* data, size_t size, bool repair) {
    const bool own = commit.depth == 0;
    if (own) begin_save_commit();
    if (commit.spoiled) {
        if (own) end_save_commit();
        return false;
    }
    for (size_t i = 0; i < commit.deletions.size(); ++i)
        if (compare_no_case(commit.deletions[i], name) == 0) {
            commit.deletions.erase(commit.deletions.begin() + long(i));
            break;
        }
    drop_patches_of(name);
    // A backup keeps what it holds while its file is one that nothing could
    // vouch for when it was loaded.
    if (const std::string main = main_of_backup(name); !main.empty() && is_unchecked(main)) {
        unstage(name);
        return own ? end_save_commit() : true;
    }
    // Written beside the old file at once (a second write of the same
    // name replaces the first); the old one stays until the switch. A file
    // whose save already holds these very bytes is left as it is.
    const std::string target = resolve_path_ci(in_folder(commit.folder, name));
    const uint32_t sum = crc32_of(data, size);
    const SaveSetEntry* old = commit.listed ? find_entry(commit.manifest, name) : nullptr;
    if (old && (old->flags & SET_SUM) && !(old->flags & SET_GONE) && old->size == (long long)size && old->sum == sum &&
        file_matches(target, old->size, old->sum)) {
        unstage(name);
        return own ? end_save_commit() : true;
    }
    // The staged name is made durable with the others, once, before the
    // switch.
    if ((is_folder(target) && !move_folder_aside(name)) ||
        !write_file_unsynced(in_folder(commit.folder, staged_name(name)), data, size)) {
        fail(name);
        if (own) end_save_commit();
        return false;
    }
    PendingFile* f = pending_file(name);
    if (!f) {
        commit.files.push_back(PendingFile{name, 0, 0, false, false});
        f = &commit.files.back();
    }
    f->size = (long long)size;
    f->sum = sum;
    f->adopted = false;
    f->repair = repair;
    return own ? end_save_commit() : true;
}

}  // namespace

bool adopt_character_file(const char* name, const std::string& temporary) {
    if (commit.depth == 0 || commit.spoiled) return false;
    const long long size = file_size(temporary);
    if (size < 0 || !rename_file(temporary, in_folder(commit.folder, staged_name(name)))) return fail(name);
    drop_patches_of(name);
    PendingFile* f = pending_file(name);
    if (!f) {
        commit.files.push_back(PendingFile{name, 0, 0, true, false});
        f = &commit.files.back();
    }
    f->size = size;
    f->sum = 0;
    f->adopted = true;
    return true;
}

bool delete_character_file(const char* name) {
    const bool own = commit.depth == 0;
    if (own) begin_save_commit();
    if (commit.spoiled) {
        if (own) end_save_commit();
        return false;
    }
    unstage(name);
    bool listed = false;
    for (const std::string& d : commit.deletions) listed = listed || compare_no_case(d, name) == 0;
    if (!listed) commit.deletions.push_back(name);
    return own ? end_save_commit() : true;
}

bool patch_character_file(const char* name, long long offset, const void* data, size_t size, long long new_size) {
    const bool own = commit.depth == 0;
    if (own) begin_save_commit();
    if (commit.spoiled) {
        if (own) end_save_commit();
        return false;
    }
    // A file the commit takes whole is patched in its staged copy, which is
    // not in place yet: the journal is for files in place.
    if (PendingFile* f = pending_file(name)) {
        const std::string staged = in_folder(commit.folder, staged_name(f->name.c_str()));
        long long patched = 0;
        uint32_t sum = 0;
        bool ok = write_file_at(staged, offset, data, size, new_size);
        if (ok && f->adopted) patched = file_size(staged);  // only its size is recorded
        else if (ok) ok = sum_of_file(staged, &patched, &sum);
        if (!ok || patched < 0) {
            fail(name);
            if (own) end_save_commit();
            return false;
        }
        f->size = patched;
        f->sum = sum;
        return own ? end_save_commit() : true;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    commit.patches.push_back(PendingPatch{name, offset, std::vector<uint8_t>(bytes, bytes + size), new_size});
    return own ? end_save_commit() : true;
}

std::string character_file_to_read(const char* name) {
    if (commit.depth > 0) {
        for (const std::string& d : commit.deletions)
            if (compare_no_case(d, name) == 0) return "";
        if (const PendingFile* f = pending_file(name)) return in_folder(commit.folder, staged_name(f->name.c_str()));
    }
    return resolve_path_ci(in_folder(current_folder_path(), name));
}

bool pending_patch_bytes(const char* name, long long offset, void* data, size_t size) {
    if (commit.depth == 0) return false;
    for (auto p = commit.patches.rbegin(); p != commit.patches.rend(); ++p) {
        if (compare_no_case(p->name, name) != 0) continue;
        if (p->offset <= offset && offset + (long long)size <= p->offset + (long long)p->bytes.size()) {
            std::memcpy(data, p->bytes.data() + (offset - p->offset), size);
            return true;
        }
    }
    return false;
}

bool end_save_commit() {
    if (commit.depth == 0) return false;
    if (--commit.depth > 0) return !commit.spoiled;
    Commit c = std::move(commit);
    commit = Commit{};
    if (c.spoiled) {
        drop_staged(c);
        return false;
    }
    if (c.files.empty() && c.patches.empty() && c.deletions.empty()) return true;
    const std::string& folder = c.folder;
    auto failed = [&](const std::string& name) {
        failed_file = name;
        drop_staged(c);
        return false;
    };

    // 1. The new files are beside the old ones already, each flushed; their
    // names are made durable here, once for all of them.
    if (!c.files.empty()) sync_folder(folder);
    std::vector<uint8_t> journal;
    if (!c.patches.empty()) {
        if (!journal_bytes(c.patches, journal)) return failed(c.patches.front().name);
        if (!write_file_atomic(in_folder(folder, SAVE_JOURNAL_FILE), journal.data(), journal.size()))
            return failed(SAVE_JOURNAL_FILE);
    }

    // 2. The manifest of the new generation. Without a list that judges the
    // folder (both lost, or too old), it is put together anew, and whatever
    // list and copy stand there are kept aside first.
    SaveManifest m;
    if (!read_save_manifest_in(folder, m)) {
        m = SaveManifest{};
        if (list_lost_folder == full_path(folder) || save_set_was_here(folder)) {
            m.header.list_flags |= LIST_REBUILT;
            keep_damaged_aside(SAVE_MANIFEST_FILE);
            keep_damaged_aside(SAVE_MANIFEST_COPY_FILE);
        }
    }
    const bool rebuilt = (m.header.list_flags & LIST_REBUILT) != 0;
    const uint32_t generation = m.header.generation + 1;
    m.header.generation = generation;
    remove_entry(m, SAVE_JOURNAL_FILE);
    // A deletion recorded by an earlier switch is forgotten once its file
    // is gone from the disk.
    for (size_t i = m.entry.size(); i-- > 0;) {
        const SaveSetEntry& e = m.entry[i];
        if ((e.flags & SET_GONE) && !path_exists(resolve_path_ci(in_folder(folder, e.name))))
            m.entry.erase(m.entry.begin() + long(i));
    }
    m.header.entry_count = uint32_t(m.entry.size());
    for (SaveSetEntry& e : m.entry) e.flags &= ~SET_ROTATE;
    std::vector<bool> verified;
    for (const PendingFile& f : c.files) {
        SaveSetEntry* e = add_entry(m, f.name);
        if (!e) return failed(f.name);
        const std::string target = resolve_path_ci(in_folder(folder, f.name));
        // The old copy becomes the previous generation only when it is the
        // whole file the old manifest vouched for: a damaged file never
        // takes the place of a good previous copy.
        bool rotate = false;
        if (!f.repair && keeps_previous(f.name) && !is_unchecked(f.name) && (e->flags & SET_SUM) &&
            file_matches(target, e->size, e->sum)) {
            rotate = true;
            e->prev_size = e->size;
            e->prev_sum = e->sum;
            e->flags |= SET_PREV | SET_ROTATE;
        }
        verified.push_back(rotate);
        // A file the game goes on from after nothing vouched for it keeps
        // that mark in the games that follow, so that no later load or save
        // writes it over the backups the player was told are kept; a whole
        // copy put in its place (a repair, a reset) ends it.
        if (is_unchecked(f.name)) e->flags |= SET_UNCHECKED;
        else if (f.repair) e->flags &= ~SET_UNCHECKED;
        e->flags &= ~SET_GONE;
        e->size = f.size;
        e->sum = f.sum;
        if (f.adopted)
            e->flags = (e->flags & ~SET_SUM) | SET_SIZE_ONLY;
        else
            e->flags = (e->flags & ~SET_SIZE_ONLY) | SET_SUM;
        e->generation = generation;
    }
    // A file nothing vouched for that this switch leaves as it is goes into
    // the list with its mark all the same (a list put together anew after
    // the list and its copy were lost holds only what the switch wrote).
    // So does, in a list put together anew, a file another copy vouched for.
    if (unchecked_folder == full_path(folder) && rebuilt) {
        for (const std::string& v : vouched) {
            if (pending_in(c, v) || named_in(unchecked, v) || find_entry(m, v)) continue;
            long long size = 0;
            uint32_t sum = 0;
            if (!sum_of_file(resolve_path_ci(in_folder(folder, v)), &size, &sum)) continue;
            SaveSetEntry* e = add_entry(m, v);
            if (!e) return failed(v);
            e->size = size;
            e->sum = sum;
            e->flags = SET_SUM;
            e->generation = generation;
        }
    }
    if (unchecked_folder == full_path(folder)) {
        for (const std::string& u : unchecked) {
            if (!main_of_backup(u).empty() || pending_in(c, u)) continue;
            SaveSetEntry* e = find_entry(m, u);
            if (!e) {
                long long size = 0;
                uint32_t sum = 0;
                if (!sum_of_file(resolve_path_ci(in_folder(folder, u)), &size, &sum)) continue;
                e = add_entry(m, u);
                if (!e) return failed(u);
                e->size = size;
                e->sum = sum;
                e->flags = SET_SUM;
                e->generation = generation;
            }
            e->flags |= SET_UNCHECKED;
        }
    }
    for (const PendingPatch& p : c.patches) {
        SaveSetEntry* e = add_entry(m, p.name);
        if (!e) return failed(p.name);
        e->size = size_after_patches(folder, p.name, c.patches);
        e->sum = 0;
        e->flags = (e->flags & ~(SET_SUM | SET_ROTATE | SET_GONE)) | SET_SIZE_ONLY;
        e->generation = generation;
    }
    for (const std::string& d : c.deletions) {
        SaveSetEntry* e = add_entry(m, d);
        if (!e) return failed(d);
        std::memset(reinterpret_cast<char*>(e) + sizeof e->name, 0, sizeof *e - sizeof e->name);
        e->flags = SET_GONE;
        e->generation = generation;
    }
    if (!journal.empty()) {
        SaveSetEntry* e = add_entry(m, SAVE_JOURNAL_FILE);
        if (!e) return failed(SAVE_JOURNAL_FILE);
        e->size = (long long)journal.size();
        e->sum = crc32_of(journal.data(), journal.size());
        e->flags = SET_SUM | SET_JOURNAL;
        e->generation = generation;
    }

    // 3. The switch. The list written judges the folder from now on.
    if (!write_manifest(folder, m)) return failed(SAVE_MANIFEST_FILE);
    if (distrusted(folder)) distrusted_folder.clear();

    // 4. The new files into place. A stop from here on is completed by the
    // next load (or the next commit), so the moves need no flush of their
    // own: the next sync of the folder (the next commit's) carries them.
    bool placed = true;
    for (size_t i = 0; i < c.files.size(); ++i) {
        const SaveSetEntry* e = find_entry(m, c.files[i].name);
        placed = e && move_into_place(folder, *e, verified[i]) && placed;
    }
    for (const std::string& d : c.deletions) placed = remove_deleted(folder, d.c_str()) && placed;
    if (!journal.empty()) {
        if (apply_journal(folder, journal))
            placed = remove_file(in_folder(folder, SAVE_JOURNAL_FILE)) && placed;
        else
            placed = false;
    }
    if (!placed) {
        recovery_needed = true;
        debug_log("!saves", "a switch was made but its files could not all be moved into place");
    } else {
        recovered_folder = folder;
        recovery_needed = false;
    }
    return true;
}

// ------------------------------------------------------------ reading

FileVerdict judge_character_bytes(const char* name, const void* data, size_t size) {
    return judge_bytes_in(current_folder_path(), name, data, size);
}

FileVerdict judge_bytes_in(const std::string& folder, const char* name, const void* data, size_t size) {
    SaveManifest m;
    if (!read_save_manifest_in(folder, m)) return judge_by_witnesses(folder, name, data, size);
    const SaveSetEntry* found = find_entry(m, name);
    if (!found) {
        if ((m.header.list_flags & LIST_REBUILT) || (!list_lost_folder.empty() && list_lost_folder == full_path(folder)))
            return judge_by_witnesses(folder, name, data, size);
        return FileVerdict::Unlisted;
    }
    const SaveSetEntry e = *found;
    // A list older than the file it would condemn only vouches from now on.
    auto condemned = [&](FileVerdict verdict) {
        if (!list_outdated(folder, m, name)) return verdict;
        distrust_list(folder, m);
        return judge_by_witnesses(folder, name, data, size);
    };
    if (e.flags & SET_GONE) return condemned(FileVerdict::Missing);
    if (e.flags & SET_SUM) {
        if ((long long)size != e.size || crc32_of(data, size) != e.sum) return condemned(FileVerdict::Damaged);
        if (e.flags & SET_UNCHECKED) note_unchecked(folder, name, false);
        return FileVerdict::Good;
    }
    if (e.flags & SET_SIZE_ONLY)
        return (long long)size == e.size ? FileVerdict::Unlisted : condemned(FileVerdict::Damaged);
    return FileVerdict::Unlisted;
}

namespace {

// A buffer for whole files that grows to the largest file read and is used
// again: reading a save's files does not clear megabytes each time. Its
// block is on large pages from a megabyte up, and a larger one replaces it
// without copying what it held.
struct Scratch {
    uint8_t* block = nullptr;
    size_t room = 0;
    size_t length = 0;
    const uint8_t* data() const { return block; }
    bool make_room(size_t size) {
        if (size <= room) return true;
        void* larger = allocate_large_buffer(size);
        if (larger == nullptr) return false;
        if (!release_large_buffer(block)) std::free(block);
        block = static_cast<uint8_t*>(larger);
        room = size;
        return true;
    }
};
Scratch scratch;

// Reads a whole file of at most max_size bytes into the scratch buffer.
bool read_into_scratch(const std::string& path, size_t max_size) {
    scratch.length = 0;
    if (file_size(resolve_path_ci(path)) < 0) return false;  // a pipe would wait for ever
    FILE* f = open_file_ci(path, "rb");
    if (!f) return false;
    struct stat st;
    if (::fstat(fileno(f), &st) != 0 || st.st_size < 0 || size_t(st.st_size) > max_size) {
        std::fclose(f);
        return false;
    }
    const size_t size = size_t(st.st_size);
    if (!scratch.make_room(size + 1)) {
        std::fclose(f);
        return false;
    }
    // One byte more than the file holds: a file that grew meanwhile shows.
    const size_t got = std::fread(scratch.block, 1, size + 1, f);
    const bool ok = !std::ferror(f) && got == size;
    std::fclose(f);
    if (ok) scratch.length = size;
    return ok;
}

// Reads and judges a file of the folder into the scratch buffer.
FileVerdict read_judged(const char* name, size_t max_size) {
    scratch.length = 0;
    // A file written earlier in the commit under way is read as written.
    if (commit.depth > 0) {
        for (const std::string& d : commit.deletions)
            if (compare_no_case(d, name) == 0) return FileVerdict::Missing;
        if (const PendingFile* f = pending_file(name)) {
            const std::string staged = in_folder(commit.folder, staged_name(f->name.c_str()));
            if (f->size > (long long)max_size || !read_into_scratch(staged, max_size)) return FileVerdict::Damaged;
            return FileVerdict::Good;
        }
    }
    const std::string path = resolve_path_ci(in_folder(current_folder_path(), name));
    const long long size = file_size(path);
    // A folder (or anything else that is not a file) in a file's place is
    // no copy of it, nor is what the load kept aside from there.
    if (size < 0) return path_exists(path) || displaced_at_load(name) ? FileVerdict::Damaged : FileVerdict::Missing;
    if (size > (long long)max_size || !read_into_scratch(path, max_size)) return FileVerdict::Damaged;
    return judge_character_bytes(name, scratch.data(), scratch.length);
}

// Reads the previous generation's copy of `name` into the scratch buffer
// when the manifest vouches for it and it is at most max_size bytes long.
bool previous_into_scratch(const char* name, size_t max_size) {
    scratch.length = 0;
    SaveSetEntry e;
    if (!save_set_entry(name, e) || !(e.flags & SET_PREV) || e.prev_size > (long long)max_size) return false;
    if (!read_into_scratch(resolve_path_ci(in_folder(current_folder_path(), previous_name(name))), max_size))
        return false;
    return (long long)scratch.length == e.prev_size && crc32_of(scratch.data(), scratch.length) == e.prev_sum;
}

}  // namespace

FileVerdict read_character_file(const char* name, std::vector<uint8_t>& out, size_t max_size) {
    const FileVerdict v = read_judged(name, max_size);
    if (v == FileVerdict::Good || v == FileVerdict::Unlisted) out.assign(scratch.data(), scratch.data() + scratch.length);
    return v;
}

FileVerdict read_character_file(const char* name, void* data, size_t size) {
    const FileVerdict v = read_judged(name, size);
    if (v != FileVerdict::Good && v != FileVerdict::Unlisted) return v;
    if (scratch.length != size) return FileVerdict::Damaged;
    if (size) std::memcpy(data, scratch.data(), size);
    return v;
}

bool read_previous_copy(const char* name, void* data, size_t size) {
    if (!previous_into_scratch(name, size) || scratch.length != size) return false;
    if (size) std::memcpy(data, scratch.data(), size);
    return true;
}

const char* verdict_words(FileVerdict v) {
    switch (v) {
    case FileVerdict::Missing: return "missing";
    case FileVerdict::Damaged: return "damaged";
    default: return "whole";
    }
}

namespace {

// With no list to vouch for it (the list and its copy lost or too old, or a
// list written anew since that does not know it), a previous copy is judged
// by its own checks, as the file itself is then: into the scratch buffer.
bool previous_judged_alone(const char* name, size_t max_size, size_t exact, Plausibility plausible) {
    const std::string folder = current_folder_path();
    SaveManifest m;
    if (read_save_manifest_in(folder, m)) {
        const SaveSetEntry* e = entry_in(m, name);
        if (e && (e->flags & SET_PREV)) return false;  // its list judges it
        if (!(m.header.list_flags & LIST_REBUILT) && list_lost_folder != full_path(folder)) return false;
    } else if (!save_set_was_here(folder)) {
        return false;
    }
    if (!keeps_previous(name) || !read_into_scratch(in_folder(folder, previous_name(name)), max_size)) return false;
    if (exact && scratch.length != exact) return false;
    return plausible == nullptr || plausible(scratch.data(), scratch.length);
}

}  // namespace

bool read_previous_by_own_checks(const char* name, void* data, size_t size, Plausibility plausible) {
    if (!previous_judged_alone(name, size, size, plausible)) return false;
    std::memcpy(data, scratch.data(), size);
    return true;
}

GuardedRead read_guarded(const char* name, const char* backup, void* data, size_t size, Plausibility plausible) {
    GuardedRead r;
    auto acceptable = [&](FileVerdict v) {
        if (scratch.length != size) return false;
        if (v == FileVerdict::Good) return true;
        return v == FileVerdict::Unlisted && (plausible == nullptr || plausible(scratch.data(), size));
    };
    r.verdict = read_judged(name, size);
    if (r.verdict == FileVerdict::Unlisted && !acceptable(r.verdict)) {
        // Its own checks condemn it: it is not taken as it is after all.
        r.verdict = FileVerdict::Damaged;
        forget_unchecked_file(name);
    }
    if ((r.verdict == FileVerdict::Good || r.verdict == FileVerdict::Unlisted) && acceptable(r.verdict)) {
        std::memcpy(data, scratch.data(), size);
        r.source = name;
        return r;
    }
    if (backup) {
        const FileVerdict b = read_judged(backup, size);
        if ((b == FileVerdict::Good || b == FileVerdict::Unlisted) && acceptable(b)) {
            std::memcpy(data, scratch.data(), size);
            r.source = backup;
            return r;
        }
    }
    if (read_previous_copy(name, data, size)) {
        r.source = previous_name(name);
    } else if (previous_judged_alone(name, size, size, plausible)) {
        std::memcpy(data, scratch.data(), size);
        r.source = previous_name(name);
    }
    return r;
}

GuardedRead read_guarded(const char* name, std::vector<uint8_t>& out, size_t max_size, Plausibility plausible) {
    GuardedRead r;
    r.verdict = read_judged(name, max_size);
    if (r.verdict == FileVerdict::Unlisted && plausible && !plausible(scratch.data(), scratch.length)) {
        r.verdict = FileVerdict::Damaged;
        forget_unchecked_file(name);
    }
    if (r.verdict == FileVerdict::Good || r.verdict == FileVerdict::Unlisted) {
        out.assign(scratch.data(), scratch.data() + scratch.length);
        r.source = name;
        return r;
    }
    if (previous_into_scratch(name, max_size) || previous_judged_alone(name, max_size, 0, plausible)) {
        out.assign(scratch.data(), scratch.data() + scratch.length);
        r.source = previous_name(name);
    }
    return r;
}

GuardedRead probe_guarded(const char* name, const char* backup, size_t size, Plausibility plausible) {
    const std::string folder = current_folder_path();
    SaveManifest m;
    bool listed = read_save_manifest_in(folder, m);
    auto judge = [&](const char* file) {
        const std::string path = resolve_path_ci(in_folder(folder, file));
        const long long on_disk = file_size(path);
        if (on_disk < 0) return path_exists(path) || displaced_at_load(file) ? FileVerdict::Damaged : FileVerdict::Missing;
        if (on_disk != (long long)size) return FileVerdict::Damaged;
        const SaveSetEntry* e = listed ? entry_in(m, file) : nullptr;
        if (listed_with_sum(e)) {
            if (file_matches(path, e->size, e->sum)) return FileVerdict::Good;
            // A list older than its files judges none of them.
            if (!list_outdated(folder, m, file)) return FileVerdict::Damaged;
            listed = false;
        }
        if (!plausible) return FileVerdict::Unlisted;
        if (!read_into_scratch(path, size) || scratch.length != size) return FileVerdict::Damaged;
        return plausible(scratch.data(), size) ? FileVerdict::Unlisted : FileVerdict::Damaged;
    };
    GuardedRead r;
    r.verdict = judge(name);
    if (r.verdict == FileVerdict::Good || r.verdict == FileVerdict::Unlisted) {
        r.source = name;
        return r;
    }
    if (backup) {
        const FileVerdict b = judge(backup);
        if (b == FileVerdict::Good || b == FileVerdict::Unlisted) {
            r.source = backup;
            return r;
        }
    }
    const SaveSetEntry* e = listed ? entry_in(m, name) : nullptr;
    if (e && (e->flags & SET_PREV) && e->prev_size == (long long)size &&
        file_matches(in_folder(folder, previous_name(name)), e->prev_size, e->prev_sum))
        r.source = previous_name(name);
    else if (previous_judged_alone(name, size, size, plausible))
        r.source = previous_name(name);
    return r;
}

// ------------------------------------------------------------ load time

namespace {

// Whether a name is one a save of the character folder writes: a file of
// the table, the save set's own, or a staged or previous copy of one.
bool save_file_name(const std::string& name) {
    if (name.find(".BAD") != std::string::npos || name.find(".bad") != std::string::npos) return false;
    if (compare_no_case(name, SAVE_MANIFEST_FILE) == 0 || compare_no_case(name, SAVE_MANIFEST_COPY_FILE) == 0 ||
        compare_no_case(name, SAVE_JOURNAL_FILE) == 0)
        return true;
    if (name.size() > 6 && name[0] == '.' && (ends_with_no_case(name, ".prev") || ends_with_no_case(name, ".next")))
        return save_file_name(name.substr(1, name.size() - 6));
    return character_file_kind(name.c_str()) != nullptr;
}

// Whatever stands in the place of a file of the save and is no file (a
// folder, a pipe, a link to nothing a file can be) would stop the file from
// being read or written: it is kept aside, and the player told.
void keep_non_files_aside(const std::string& folder, const std::function<void(const std::string&)>& tell) {
    for (const DirEntry& d : list_matching(in_folder(folder, "*"))) {
        if (!save_file_name(d.name)) continue;
        const std::string path = in_folder(folder, d.name);
        struct stat st;
        const bool is_link = ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
        if (::stat(path.c_str(), &st) == 0 ? S_ISREG(st.st_mode) : !is_link) continue;
        const bool a_folder = d.is_dir;
        const std::string aside = keep_damaged_aside(d.name.c_str());
        if (aside.empty()) continue;
        if (!named_in(displaced, d.name)) displaced.push_back(d.name);
        char text[CATALOGUE_TEXT_BYTES];
        fill_message_format(text, sizeof text,
                            save_words(a_folder ? "SAVE_FOLDER_MOVED_ASIDE" : "SAVE_NOT_A_FILE_MOVED_ASIDE"),
                            {d.name.c_str(), aside.c_str()});
        tell(text);
    }
}

// What one of the two lists is to the load.
enum class ListState { Whole, Missing, Damaged, Older, Outmatched };

const char* list_state_words(ListState s) {
    switch (s) {
    case ListState::Missing: return "missing";
    case ListState::Older: return "older than the files your last save wrote";
    case ListState::Outmatched: return "out of date";
    default: return "damaged";
    }
}

// How many of the files a list vouches for by their sums are as it says.
int files_matching(const std::string& folder, const SaveManifest& m) {
    int n = 0;
    for (const SaveSetEntry& e : m.entry)
        if (listed_with_sum(&e) && file_matches(in_folder(folder, e.name), e.size, e.sum)) ++n;
    return n;
}

// Chooses the list that judges the folder's files (see recover_save_set):
// true with it in `m`, false when neither can judge them.
bool choose_list(const std::string& folder, SaveManifest& m, const std::function<void(const std::string&)>& tell) {
    const std::string list = resolve_path_ci(in_folder(folder, SAVE_MANIFEST_FILE));
    const std::string copy = resolve_path_ci(in_folder(folder, SAVE_MANIFEST_COPY_FILE));
    SaveManifest lm, cm;
    const bool list_whole = read_manifest_file(list, lm);
    const bool copy_whole = read_manifest_file(copy, cm);
    auto state_of = [&](bool whole, const std::string& path, const char* name) {
        if (whole) return ListState::Whole;
        return path_exists(path) || named_in(displaced, name) ? ListState::Damaged : ListState::Missing;
    };
    ListState ls = state_of(list_whole, list, SAVE_MANIFEST_FILE);
    ListState cs = state_of(copy_whole, copy, SAVE_MANIFEST_COPY_FILE);
    if (ls == ListState::Whole && cs == ListState::Whole && manifest_bytes(lm) != manifest_bytes(cm)) {
        // A stop between the two writes of a switch leaves the copy a switch
        // ahead of files never moved into place; a list put back from
        // elsewhere stands behind its files. The one more files match is the
        // save's.
        if (files_matching(folder, cm) > files_matching(folder, lm)) ls = ListState::Outmatched;
    }
    if (ls == ListState::Whole && list_outdated(folder, lm, nullptr)) ls = ListState::Older;
    if (ls == ListState::Whole) {
        m = std::move(lm);
        // A copy that differs from a whole list (a stop between the two
        // writes of a switch) is made its copy again.
        std::vector<uint8_t> list_bytes, copy_bytes;
        if (path_exists(copy) && read_whole_file(list, list_bytes) &&
            (file_size(copy) < 0 || !read_whole_file(copy, copy_bytes) || copy_bytes != list_bytes))
            write_file_atomic(copy, list_bytes.data(), list_bytes.size());
        return true;
    }
    if (cs == ListState::Whole && list_outdated(folder, cm, nullptr)) cs = ListState::Older;
    if (cs == ListState::Whole) {
        // The list is put back from its copy; what stood in its place is
        // kept aside.
        m = std::move(cm);
        const std::string aside = ls == ListState::Missing ? std::string() : keep_damaged_aside(SAVE_MANIFEST_FILE);
        if (write_manifest(folder, m)) {
            char text[CATALOGUE_TEXT_BYTES];
            fill_message_format(text, sizeof text, save_words("SAVE_LIST_FROM_COPY"), {list_state_words(ls)});
            tell(text);
            // A whole list that lost to its copy is worth a word of where
            // it is; a damaged one is only kept.
            if (!aside.empty() && ls != ListState::Damaged) {
                fill_message_format(text, sizeof text, save_words("SAVE_LIST_KEPT_ASIDE"), {aside.c_str()});
                tell(text);
            }
        }
        return true;
    }
    // Neither judges the files: each is judged against the other copies the
    // save keeps of it, a whole list vouching for what it still matches.
    if (!save_set_was_here(folder)) return false;
    const std::string key = full_path(folder);
    list_lost_folder = key;
    distrusted_folder = key;
    distrust_told = true;
    auto vouches = [&](SaveManifest& v) {
        for (const SaveManifest& k : vouching_lists)
            if (k.header.sum == v.header.sum) return;
        vouching_lists.push_back(std::move(v));
    };
    if (list_whole) vouches(lm);
    if (copy_whole) vouches(cm);
    char what[200], text[CATALOGUE_TEXT_BYTES];
    if (ls == cs)
        format_text(what, sizeof what, "both %s", list_state_words(ls));
    else
        format_text(what, sizeof what, "lost (the list is %s, its copy %s)", list_state_words(ls), list_state_words(cs));
    fill_message_format(text, sizeof text, save_words("SAVE_LIST_AND_COPY_LOST"), {what});
    tell(text);
    return false;
}

bool recover_in(const std::string& folder, std::vector<std::string>* told, bool at_load) {
    if (!is_folder(folder.empty() ? "." : folder)) return true;
    // (A commit that completes an earlier one tells nothing.)
    auto tell = [&](const std::string& text) {
        if (told) told->push_back(text);
        else if (at_load) tell_player(text.c_str());
    };
    SaveManifest m;
    bool have = false;
    if (at_load) {
        // Each load judges its files anew.
        forget_unchecked(folder);
        keep_non_files_aside(folder, tell);
        have = choose_list(folder, m, tell);
    } else {
        have = read_save_manifest_in(folder, m);
    }
    bool ok = true;
    int completed = 0, dropped = 0;
    const std::vector<DirEntry> entries = list_matching(in_folder(folder, "*"));
    for (const DirEntry& d : entries) {
        if (d.is_dir || d.name.size() < 7 || d.name[0] != '.') continue;
        if (!ends_with_no_case(d.name, ".next")) continue;
        const std::string target = d.name.substr(1, d.name.size() - 6);
        const std::string staged = in_folder(folder, d.name);
        // Only the newest switch can have left files to move: every earlier
        // one was completed before the next began.
        const SaveSetEntry* e = have ? find_entry(m, target) : nullptr;
        if (e && e->generation != m.header.generation) e = nullptr;
        bool committed = false;
        if (e && (e->flags & SET_SUM)) committed = file_matches(staged, e->size, e->sum);
        else if (e && (e->flags & SET_SIZE_ONLY)) committed = file_size(staged) == e->size;
        if (committed) {
            if (move_into_place(folder, *e, false)) ++completed;
            else ok = false;
        } else {
            ++dropped;
            remove_file(staged);
        }
    }
    // Files a switch deleted that a stop left behind.
    if (have)
        for (const SaveSetEntry& e : m.entry)
            if ((e.flags & SET_GONE) && !remove_deleted(folder, e.name)) ok = false;
    const std::string journal = resolve_path_ci(in_folder(folder, SAVE_JOURNAL_FILE));
    if (path_exists(journal)) {
        const SaveSetEntry* e = have ? find_entry(m, SAVE_JOURNAL_FILE) : nullptr;
        std::vector<uint8_t> bytes;
        if (e && (e->flags & SET_JOURNAL) && e->generation == m.header.generation &&
            read_whole_file(journal, bytes, size_t(e->size) + 1) && (long long)bytes.size() == e->size &&
            crc32_of(bytes.data(), bytes.size()) == e->sum) {
            if (apply_journal(folder, bytes) && remove_file(journal)) ++completed;
            else ok = false;
        } else {
            ++dropped;
            remove_file(journal);
        }
    }
    // Temporaries of interrupted writes and of an interrupted maintenance.
    for (const DirEntry& d : entries) {
        if (d.is_dir) continue;
        const bool temporary = d.name[0] == '.' && d.name.size() > 10 &&
                               d.name.compare(d.name.size() - 10, 4, ".tmp") == 0;
        const bool maintenance =
            compare_no_case(d.name, "TEMPINDEX.DAT") == 0 || compare_no_case(d.name, "TEMPMAPS.DAT") == 0;
        if (temporary || maintenance) remove_file(in_folder(folder, d.name));
    }
    sync_folder(folder);
    if (completed > 0) tell("#Your last save was interrupted after it was made; it has been completed now.");
    if (dropped > 0 && completed == 0)
        tell("!Your last save was interrupted before it was complete; the save before it is loaded.");
    if (ok) {
        recovered_folder = folder;
        recovery_needed = false;
    }
    return ok;
}

}  // namespace

bool recover_save_set(const std::string& folder, std::vector<std::string>* told) {
    return recover_in(folder, told, true);
}

// ------------------------------------------------------------ what each file is worth

const std::vector<CharacterFileKind>& character_file_kinds() {
    // Exact names before the patterns that would also match them.
    static const std::vector<CharacterFileKind> kinds = {
        {"WORLD.DAT", FileLoss::Essential, false, "SAVE_COST_WORLD"},
        {"kulttuuri.dat", FileLoss::Essential, false, "SAVE_COST_CULTURES"},
        {"CONSTANT.OBJ", FileLoss::Remade, false, "SAVE_COST_ITEM_TYPES"},
        {"CONSTANT.CRE", FileLoss::Remade, false, "SAVE_COST_CREATURE_TEMPLATES"},
        {"*.KMS", FileLoss::Essential, false, "SAVE_COST_RECORD"},
        {"*.OBJ", FileLoss::Essential, true, "SAVE_COST_OBJECTS"},
        {"WORLD.BAK", FileLoss::Backup, false, "SAVE_COST_BACKUP"},
        {"kulttuuri.bak", FileLoss::Backup, false, "SAVE_COST_BACKUP"},
        {"*.BAK", FileLoss::Backup, false, "SAVE_COST_BACKUP"},
        {"*.BK?", FileLoss::Backup, false, "SAVE_COST_BACKUP"},
        {"WORLD.PLM", FileLoss::Reset, false, "SAVE_COST_WORLD_SEEN"},
        {"DATA.DAT", FileLoss::Reset, false, "SAVE_COST_WORLD_OBJECTS"},
        {"ZOOMMAP.DAT", FileLoss::Reset, false, "SAVE_COST_CURRENT_MAP"},
        {"BIGMAP.DAT", FileLoss::Reset, false, "SAVE_COST_CURRENT_MAP"},
        {"ZOOMMAPS.DAT", FileLoss::Remade, false, "SAVE_COST_LOCAL_MAPS"},
        {"ZOOMINDEX.DAT", FileLoss::Remade, false, "SAVE_COST_LOCAL_INDEX"},
        {"ZOOMPREV.DAT", FileLoss::Backup, false, "SAVE_COST_BACKUP"},
        {"SAVESET.CPY", FileLoss::Backup, false, "SAVE_COST_BACKUP"},
        {"names.dat", FileLoss::Remade, false, "SAVE_COST_REGION_NAMES"},
        {"GLOBWEATHER.DAT", FileLoss::Reset, false, "SAVE_COST_WEATHER"},
        {"MARKER.DAT", FileLoss::Reset, false, "SAVE_COST_MARKERS"},
        {"MVMARKER.DAT", FileLoss::Reset, false, "SAVE_COST_MAP_MARKERS"},
        {"EXTRAMARKER.DAT", FileLoss::Reset, false, "SAVE_COST_WILDLIFE"},
        {"HERBLORE.DAT", FileLoss::Reset, false, "SAVE_COST_HERBLORE"},
        {"EQUIP.DAT", FileLoss::Reset, false, "SAVE_COST_SPIRIT_TRACE"},
        {"KILL.LOG", FileLoss::Reset, false, "SAVE_COST_KILLS"},
        {"taskdata.ksm", FileLoss::Reset, false, "SAVE_COST_COURSE"},
        {"*.CRS", FileLoss::Reset, false, "SAVE_COST_CREATURES"},
        {"*.VIL", FileLoss::Reset, false, "SAVE_COST_VILLAGES"},
        {"*.QST", FileLoss::Reset, false, "SAVE_COST_QUEST"},
        {"QUEST-*.TXT", FileLoss::Reset, false, "SAVE_COST_QUEST_TEXT"},
    };
    return kinds;
}

const CharacterFileKind* character_file_kind(const char* name) {
    for (const CharacterFileKind& k : character_file_kinds())
        if (match_wildcards(k.pattern, name)) return &k;
    return nullptr;
}

std::string file_loss_words(const char* name) {
    const CharacterFileKind* k = character_file_kind(name);
    return k ? std::string(save_words(k->cost_key)) : std::string();
}

std::string keep_damaged_aside(const char* name) {
    const std::string folder = current_folder_path();
    const std::string path = resolve_path_ci(in_folder(folder, name));
    if (!path_exists(path)) return "";
    auto aside_name = [&](int n) {
        char aside[64];
        format_text(aside, sizeof aside, n == 1 ? "%s.BAD" : "%s.BAD%d", name, n);
        return std::string(aside);
    };
    auto moved = [&](const std::string& aside) {
        sync_folder(folder);
        char line[160];
        format_text(line, sizeof line, "%s was kept aside as %s", name, aside.c_str());
        debug_log("!saves", line);
        return aside;
    };
    // The first free name; when every name is taken, the copy kept aside
    // longest ago (a rename stamps a file's change time) gives its name to
    // this one: the newest damage is the one worth looking at.
    int oldest = 0;
    timespec oldest_time{};
    for (int n = 1; n <= DAMAGED_COPIES_KEPT; ++n) {
        const std::string aside = aside_name(n);
        const std::string target = resolve_path_ci(in_folder(folder, aside));
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0) {
            if (!rename_file(path, in_folder(folder, aside))) return "";
            return moved(aside);
        }
        if (oldest == 0 || st.st_ctim.tv_sec < oldest_time.tv_sec ||
            (st.st_ctim.tv_sec == oldest_time.tv_sec && st.st_ctim.tv_nsec < oldest_time.tv_nsec)) {
            oldest = n;
            oldest_time = st.st_ctim;
        }
    }
    const std::string aside = aside_name(oldest);
    const std::string target = resolve_path_ci(in_folder(folder, aside));
    const bool gone = is_folder(target) ? remove_folder_tree(target) : remove_file(target);
    if (!gone || !rename_file(path, target)) return "";
    char text[CATALOGUE_TEXT_BYTES];
    char count[16];
    format_text(count, sizeof count, "%d", DAMAGED_COPIES_KEPT);
    fill_message_format(text, sizeof text, save_words("SAVE_OLDEST_DAMAGED_REPLACED"),
                        {count, name, aside.c_str()});
    tell_player(text);
    return moved(aside);
}
