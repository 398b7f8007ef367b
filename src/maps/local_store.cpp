// The store of local maps. Records are rewritten in place at their slot or
// appended; the index is derived data (every record carries its own world
// cell), so a missing or stale index is rebuilt from the records and the
// records are never wiped.
#include "maps/local_store.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "mapgen/heights.h"
#include "maps/map_change.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/markers.h"
#include "maps/terrain_queries.h"
#include "maps/terrain_types.h"
#include "maps/world_files.h"
#include "game/save_load.h"
#include "game/save_set.h"
#include "creatures/creature_services.h"
#include "objects/map_kinds.h"
#include "objects/item_commands.h"
#include "base/debug_log.h"
#include "game/turn_state.h"
#include "game/player.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/font.h"
#include "base/files.h"
#include "ui/message_line.h"
#include "ui/catalogue.h"
#include "game/save_words.h"

#include <algorithm>

ZoomMap zoom_work;
bool zoom_settlement_rules_on = true;

// Strict placement and the scene rectangle belong to map generation; they
// are read here. Defaults: off.
int zoom_strict_placement = 0;
int zoom_scene_mode = 0;
int zoom_scene_x = 0, zoom_scene_y = 0, zoom_scene_w = 0, zoom_scene_h = 0;

namespace {

constexpr long long RECORD_SIZE = sizeof(ZoomMap);
constexpr long long ENTRY_SIZE = sizeof(ZoomIndexEntry);

// The previous copy of each stored map that a save changed, at its slot:
// a head that names the slot and the record's checksum, then the record.
// The store's index keeps each record's own checksum (its otherwise unused
// first field), so that damage inside a map is found when the map is
// looked up, and the map is then taken from here.
struct PreviousHead {
    char magic[8];  // "KSMZPRV1"
    uint32_t slot;
    uint32_t sum;   // CRC-32 of the record that follows
};
static_assert(sizeof(PreviousHead) == 16);
constexpr char PREVIOUS_MAGIC[8] = {'K', 'S', 'M', 'Z', 'P', 'R', 'V', '1'};
constexpr long long PREVIOUS_STRIDE = (long long)sizeof(PreviousHead) + RECORD_SIZE;

// Blocks of the current local map whose objects could not all be placed
// when it was loaded: their stored records must not be replaced by the
// incomplete copy in the layers.
bool block_incomplete[5][5];
// Blocks of the current local map that Zoomer found no stored map for.
bool block_unloaded[5][5];

void note(const char* channel, const char* text) { debug_log(channel, text); }

void local_store_report(const char* text) {
    show_message(text);
    debug_log("!maps", text);
}

std::string character_message(const char* key, std::initializer_list<const char*> values) {
    char text[CATALOGUE_TEXT_BYTES];
    fill_message_format(text, sizeof text, save_words(key), values);
    return text;
}

void tell_store(const std::string& text) {
    tell_player(text.c_str());
    note("!maps", text.c_str());
}

std::string index_path() { return character_file("ZOOMINDEX.DAT"); }
std::string maps_path() { return character_file("ZOOMMAPS.DAT"); }

// The index as it is in memory, valid for one character folder and as long
// as the files keep the sizes seen when it was read (or last written here).
struct IndexCache {
    bool valid = false;
    bool unavailable = false;  // the store could not be read or made
    bool maps_missing = false;  // the maps file is gone: it is made anew at the next store
    std::string folder;
    long long index_size = -1;
    long long maps_size = -1;
    std::vector<ZoomIndexEntry> entries;  // one per whole record
    // The slots whose records were found whole since the index was read.
    std::vector<bool> judged;
};
IndexCache cache;
// A batch of new maps under way (one zoom-in's): their index entries wait
// in the cache and the index is written once, as the batch ends.
int batch_depth = 0;
bool index_pending = false;

// The checksum of a record as its index entry keeps it; 0 there stands for
// a record whose checksum is not known (a store written before they were
// kept), which is judged by its cell and its things' places alone.
uint32_t record_seal(const ZoomMap& r) {
    const uint32_t sum = crc32_of(&r, sizeof r);
    return sum ? sum : 0xFFFFFFFFu;
}

ZoomIndexEntry make_entry(int32_t wx, int32_t wy, uint32_t seal = 0) {
    ZoomIndexEntry e{};
    e.unused = int32_t(seal);
    e.world_x = wx;
    e.world_y = wy;
    return e;
}
uint32_t seal_of(const ZoomIndexEntry& e) { return uint32_t(e.unused); }

bool read_at(FILE* f, long long offset, void* data, size_t size) {
    return fseeko(f, off_t(offset), SEEK_SET) == 0 && std::fread(data, 1, size, f) == size;
}

// The maps file as the save under way leaves it: its staged new copy when
// the save takes one (the maintenance's), else the file in the folder.
FILE* open_maps_to_read() {
    const std::string path = character_file_to_read("ZOOMMAPS.DAT");
    return path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
}

// The stored record of a slot as the save under way leaves it: a record
// written earlier in the save is not on the disk yet. `maps` is an open
// maps file to read from (nullptr: opened here).
bool read_stored_record(long long slot, ZoomMap& record, FILE* maps = nullptr) {
    if (pending_patch_bytes("ZOOMMAPS.DAT", slot * RECORD_SIZE, &record, sizeof record)) return true;
    if (maps) return read_at(maps, slot * RECORD_SIZE, &record, sizeof record);
    FILE* f = open_maps_to_read();
    if (!f) return false;
    const bool ok = read_at(f, slot * RECORD_SIZE, &record, sizeof record);
    std::fclose(f);
    return ok;
}

bool write_index_whole(const std::vector<ZoomIndexEntry>& entries, bool repair = false) {
    const size_t size = entries.size() * sizeof(ZoomIndexEntry);
    return repair ? repair_character_file("ZOOMINDEX.DAT", entries.data(), size)
                  : write_character_file("ZOOMINDEX.DAT", entries.data(), size);
}

void remember_sizes() {
    cache.index_size = file_size(resolve_path_ci(index_path()));
    cache.maps_size = file_size(resolve_path_ci(maps_path()));
}

// The dummy record 0: a blank map of cell (-1, -1). The working record is
// not touched, so a first look-up never clears a map being saved.
const ZoomMap& dummy_record() {
    static ZoomMap blank;
    std::memset(&blank, 0, sizeof blank);
    blank.world_x = -1;
    blank.world_y = -1;
    std::memset(blank.terrain, 250, sizeof blank.terrain);
    std::memset(blank.remembered, ' ', sizeof blank.remembered);
    return blank;
}

// The previous copy of a slot's record, when it is whole and of the
// entry's cell (as the save under way leaves the file).
bool read_previous_record(long long slot, const ZoomIndexEntry& e, ZoomMap& out) {
    static uint8_t bytes[PREVIOUS_STRIDE];
    const long long at = slot * PREVIOUS_STRIDE;
    if (!pending_patch_bytes(PREVIOUS_MAPS_FILE, at, bytes, sizeof bytes)) {
        const std::string path = character_file_to_read(PREVIOUS_MAPS_FILE);
        if (path.empty()) return false;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return false;
        const bool ok = read_at(f, at, bytes, sizeof bytes);
        std::fclose(f);
        if (!ok) return false;
    }
    PreviousHead h;
    std::memcpy(&h, bytes, sizeof h);
    if (std::memcmp(h.magic, PREVIOUS_MAGIC, sizeof h.magic) != 0 || h.slot != uint32_t(slot)) return false;
    std::memcpy(&out, bytes + sizeof h, sizeof out);
    return crc32_of(&out, sizeof out) == h.sum && out.world_x == e.world_x && out.world_y == e.world_y;
}

bool write_previous_record(long long slot, const ZoomMap& r) {
    static uint8_t bytes[PREVIOUS_STRIDE];
    PreviousHead h{};
    std::memcpy(h.magic, PREVIOUS_MAGIC, sizeof h.magic);
    h.slot = uint32_t(slot);
    h.sum = crc32_of(&r, sizeof r);
    std::memcpy(bytes, &h, sizeof h);
    std::memcpy(bytes + sizeof h, &r, sizeof r);
    return patch_character_file(PREVIOUS_MAPS_FILE, slot * PREVIOUS_STRIDE, bytes, sizeof bytes);
}

// The slots are numbered anew (a new store, the maintenance): the previous
// copies kept under the old numbers go with them.
void clear_previous_records() {
    SaveSetEntry e;
    if (!save_set_entry(PREVIOUS_MAPS_FILE, e) && !path_exists(resolve_path_ci(character_file(PREVIOUS_MAPS_FILE))))
        return;
    static const uint8_t nothing = 0;
    write_character_file(PREVIOUS_MAPS_FILE, &nothing, 0);
}

// Makes both files anew with their dummy (in one switch).
bool create_store() {
    const ZoomMap& blank = dummy_record();
    const ZoomIndexEntry dummy = make_entry(-1, -1, record_seal(blank));
    begin_save_commit();
    write_character_file("ZOOMMAPS.DAT", &blank, sizeof blank);
    write_index_whole({dummy});
    clear_previous_records();
    return end_save_commit() || save_commit_open();
}

// The cells the records of the maps file say they are of.
bool read_record_cells(const std::string& mpath, long long records, std::vector<ZoomIndexEntry>& own) {
    own.assign(size_t(records), make_entry(-1, -1));
    FILE* f = open_file_ci(mpath, "rb");
    if (!f) return false;
    for (long long n = 0; n < records; ++n) {
        int32_t xy[2] = {-1, -1};
        read_at(f, n * RECORD_SIZE, xy, sizeof xy);
        own[size_t(n)] = make_entry(xy[0], xy[1]);
    }
    std::fclose(f);
    return true;
}

// Brings the store into a consistent state and reads the index. What had
// to be repaired is told to the player; a whole file is never rewritten.
void load_index() {
    cache = IndexCache{};
    cache.folder = index_path();
    cache.valid = true;
    const std::string ipath = resolve_path_ci(index_path()), mpath = resolve_path_ci(maps_path());
    long long isize = file_size(ipath);
    long long msize = file_size(mpath);
    SaveSetEntry maps_entry{}, index_entry{};
    const bool maps_listed = save_set_entry("ZOOMMAPS.DAT", maps_entry);
    const bool index_listed = save_set_entry("ZOOMINDEX.DAT", index_entry) && (index_entry.flags & SET_SUM);
    char text[400];

    if (isize < 0 && msize < 0) {
        if (maps_listed || index_listed)
            tell_player("!The stored local maps (ZOOMMAPS.DAT and ZOOMINDEX.DAT) are missing; the places you have "
                        "visited will be made anew.");
        // A fresh character folder: both files with their dummy.
        if (!create_store()) {
            local_store_report("!The store of local maps could not be created.");
            cache.unavailable = true;
            return;
        }
        cache.entries.push_back(make_entry(-1, -1));
        remember_sizes();
        return;
    }
    if (msize < 0) {
        tell_player("!ZOOMMAPS.DAT is missing; the places you have visited will be made anew, and the store of "
                    "local maps is made again at the next save.");
        cache.maps_missing = true;
        cache.entries.push_back(make_entry(-1, -1));
        remember_sizes();
        return;
    }

    // The index: whole when its save vouches for it.
    std::vector<ZoomIndexEntry> stored;
    FileVerdict index_verdict = FileVerdict::Missing;
    if (isize >= 0) {
        std::vector<uint8_t> bytes;
        index_verdict = read_character_file("ZOOMINDEX.DAT", bytes, size_t(64) << 20);
        if (bytes.size() % sizeof(ZoomIndexEntry) != 0) index_verdict = FileVerdict::Damaged;
        if (index_verdict == FileVerdict::Good || index_verdict == FileVerdict::Unlisted) {
            stored.resize(bytes.size() / sizeof(ZoomIndexEntry));
            if (!stored.empty()) std::memcpy(stored.data(), bytes.data(), bytes.size());
        }
    }
    const bool index_damaged = index_verdict == FileVerdict::Damaged || (index_verdict == FileVerdict::Missing && index_listed);
    // An index nothing vouches for (the list of the save's files and its
    // copy lost) is no witness against the maps: its checksums could be the
    // damaged part. It is rebuilt from the maps themselves, as a damaged one.
    const bool index_unchecked = index_verdict == FileVerdict::Unlisted && nothing_vouches_for("ZOOMINDEX.DAT");

    // The maps file: whole records, and (when its save vouches for a size)
    // no more and no fewer bytes than that. A file cut short has lost the
    // maps past its last whole record: each is taken from its previous copy
    // when there is one (below), else made anew when entered. Without a
    // size from the save, a record cut off at the end that the index names
    // is such a loss too.
    const long long saved_records =
        maps_listed && (maps_entry.flags & SET_SIZE_ONLY) && maps_entry.size % RECORD_SIZE == 0
            ? maps_entry.size / RECORD_SIZE : -1;
    long long whole = msize - msize % RECORD_SIZE;
    if (saved_records >= 0 && whole > saved_records * RECORD_SIZE) whole = saved_records * RECORD_SIZE;
    const bool cut = saved_records >= 0 ? msize < saved_records * RECORD_SIZE
                                        : msize != whole && (long long)stored.size() > whole / RECORD_SIZE;
    if (whole != msize) {
        if (!patch_character_file("ZOOMMAPS.DAT", whole, nullptr, 0, whole)) {
            local_store_report("!ZOOMMAPS.DAT is damaged and could not be repaired.");
            cache.unavailable = true;
            return;
        }
        if (!cut) {
            format_text(text, sizeof text,
                        "!ZOOMMAPS.DAT had %lld bytes more than its stored maps; they were cut away and the maps kept.",
                        msize - whole);
            tell_player(text);
            note("!maps", text);
        }
        msize = whole;
    }
    if (msize == 0) {
        // Not even the dummy: put it back.
        const ZoomMap& blank = dummy_record();
        if (!patch_character_file("ZOOMMAPS.DAT", 0, &blank, sizeof blank)) {
            local_store_report("!ZOOMMAPS.DAT could not be repaired.");
            cache.unavailable = true;
            return;
        }
        msize = RECORD_SIZE;
    }
    long long records = msize / RECORD_SIZE;

    // The whole file as its save wrote it (a new store, or one written
    // whole): every record is vouched for with it, and its checksum is
    // what the index keeps.
    std::vector<ZoomIndexEntry> own;
    std::vector<uint32_t> seals;
    if (!read_record_cells(mpath, records, own)) {
        local_store_report("!ZOOMMAPS.DAT could not be read.");
        cache.unavailable = true;
        return;
    }
    if (maps_listed && (maps_entry.flags & SET_SUM) && maps_entry.size == msize) {
        FILE* f = open_file_ci(mpath, "rb");
        static ZoomMap record;
        uint32_t sum = 0;
        for (long long n = 0; f && n < records; ++n) {
            if (!read_at(f, n * RECORD_SIZE, &record, sizeof record)) break;
            sum = crc32_of(&record, sizeof record, sum);
            seals.push_back(record_seal(record));
        }
        if (f) std::fclose(f);
        if ((long long)seals.size() != records || sum != maps_entry.sum) seals.clear();
    }

    // The maps a cut took: the index its save wrote names them.
    std::string restored_cells, lost_cells;
    int restored = 0, lost = 0;
    std::vector<uint32_t> restored_seals;  // of the records put back, from `records` on
    if (cut || (index_verdict == FileVerdict::Good && (long long)stored.size() > records)) {
        const long long last = std::max<long long>(saved_records, (long long)stored.size());
        for (long long n = records; n < last; ++n) {
            const bool named = n < (long long)stored.size();
            const ZoomIndexEntry e = named ? stored[size_t(n)] : make_entry(-1, -1);
            static ZoomMap copy;
            if (named && n == records && read_previous_record(n, e, copy) &&
                patch_character_file("ZOOMMAPS.DAT", n * RECORD_SIZE, &copy, sizeof copy)) {
                own.push_back(make_entry(copy.world_x, copy.world_y));
                restored_seals.push_back(record_seal(copy));
                if (!seals.empty()) seals.push_back(record_seal(copy));
                if (restored++ > 0) restored_cells += "; ";
                restored_cells += position_text(e.world_x, e.world_y);
                ++records;
                continue;
            }
            ++lost;
            if (named && !(e.world_x == -1 && e.world_y == -1)) {
                if (!lost_cells.empty()) lost_cells += "; ";
                lost_cells += position_text(e.world_x, e.world_y);
            }
        }
    }

    bool rewrite = isize < 0 || isize != records * ENTRY_SIZE;
    bool mismatch = false;
    std::vector<ZoomIndexEntry> entries(static_cast<size_t>(records));
    for (long long n = 0; n < records; ++n) {
        const ZoomIndexEntry& mine = own[size_t(n)];
        if (size_t(n) < stored.size()) {
            const ZoomIndexEntry& e = stored[size_t(n)];
            const bool forgotten = e.world_x == -1 && e.world_y == -1;
            entries[size_t(n)] = e;
            if (!forgotten && n > 0 && (e.world_x != mine.world_x || e.world_y != mine.world_y)) {
                if (index_verdict == FileVerdict::Good) {
                    // The index is what its save wrote: the record is
                    // damaged. Its previous copy takes its place, else it
                    // is forgotten (and made anew when entered).
                    static ZoomMap copy;
                    const char* place = position_text(e.world_x, e.world_y);
                    if (read_previous_record(n, e, copy) &&
                        patch_character_file("ZOOMMAPS.DAT", n * RECORD_SIZE, &copy, sizeof copy)) {
                        entries[size_t(n)].unused = int32_t(record_seal(copy));
                        tell_store(character_message("SAVE_LOCAL_MAP_RESTORED", {place}));
                    } else {
                        entries[size_t(n)] = make_entry(-1, -1);
                        tell_store(character_message("SAVE_LOCAL_MAP_DAMAGED", {place}));
                    }
                    rewrite = true;
                } else {
                    mismatch = true;
                }
            }
        } else {
            // A record written without its index entry.
            entries[size_t(n)] = make_entry(mine.world_x, mine.world_y);
        }
    }
    if (index_damaged || index_unchecked || isize < 0 || mismatch) {
        // Rebuild from the records. A cell stored twice (forgotten and made
        // again) keeps its newest record.
        for (long long n = 0; n < records; ++n) entries[size_t(n)] = own[size_t(n)];
        for (long long n = records - 1; n > 0; --n) {
            const ZoomIndexEntry& later = entries[size_t(n)];
            if (later.world_x == -1 && later.world_y == -1) continue;
            if (!in_world_grid(later.world_x, later.world_y)) {
                entries[size_t(n)] = make_entry(-1, -1);
                continue;
            }
            for (long long m = 1; m < n; ++m) {
                ZoomIndexEntry& earlier = entries[size_t(m)];
                if (earlier.world_x == later.world_x && earlier.world_y == later.world_y)
                    earlier = make_entry(-1, -1);
            }
        }
        format_text(text, sizeof text, "ZOOMINDEX.DAT %s; rebuilt from %lld stored maps",
                    isize < 0 ? "was missing" : "did not match the maps", records);
        note("!maps", text);
        if (index_damaged || (isize < 0 && index_listed)) {
            format_text(text, sizeof text, "!ZOOMINDEX.DAT was %s; the index of your local maps was rebuilt from the "
                        "maps themselves.", isize < 0 ? "missing" : "damaged");
            tell_player(text);
        } else if (index_unchecked) {
            forget_unchecked_file("ZOOMINDEX.DAT");
            tell_player("!ZOOMINDEX.DAT could not be checked; the index of your local maps was rebuilt from the maps "
                        "themselves.");
        }
        rewrite = true;
    }
    // The records put back from their previous copies.
    for (size_t k = 0; k < restored_seals.size(); ++k) {
        const size_t n = size_t(records) - restored_seals.size() + k;
        entries[n].unused = int32_t(restored_seals[k]);
        rewrite = true;
    }
    // A file written whole vouches for its records: the index keeps their
    // checksums from now on.
    if (!seals.empty()) {
        for (long long n = 0; n < records; ++n) {
            if (seal_of(entries[size_t(n)]) == seals[size_t(n)]) continue;
            entries[size_t(n)].unused = int32_t(seals[size_t(n)]);
            rewrite = true;
        }
    }
    if (restored > 0) {
        char count[16];
        format_text(count, sizeof count, "%d", restored);
        char line[CATALOGUE_TEXT_BYTES];
        fill_message_format(line, sizeof line, save_words("SAVE_LOCAL_MAPS_CUT_RESTORED"),
                            {count, restored_cells.c_str()});
        tell_player(line);
        note("!maps", line);
    }
    if (lost > 0) {
        char count[16];
        format_text(count, sizeof count, "%d", lost);
        char line[CATALOGUE_TEXT_BYTES];
        fill_message_format(line, sizeof line, save_words("SAVE_LOCAL_MAPS_CUT_LOST"),
                            {count, lost_cells.empty() ? "not known" : lost_cells.c_str()});
        tell_player(line);
        note("!maps", line);
    }
    // A stored map of a cell off the world (its record and its entry agree
    // on it) is no place the player can reach: it is forgotten.
    int outside = 0;
    for (size_t n = 1; n < entries.size(); ++n) {
        const ZoomIndexEntry& e = entries[n];
        if ((e.world_x == -1 && e.world_y == -1) || in_world_grid(e.world_x, e.world_y)) continue;
        entries[n] = make_entry(-1, -1);
        ++outside;
        rewrite = true;
    }
    if (outside > 0) {
        char count[16];
        format_text(count, sizeof count, "%d", outside);
        tell_store(character_message("SAVE_MARKERS_OFF_MAP", {"ZOOMMAPS.DAT", count}));
    }
    entries[0] = make_entry(-1, -1, seal_of(entries[0]));
    if (rewrite && !write_index_whole(entries, true)) local_store_report("!ZOOMINDEX.DAT could not be rewritten.");
    cache.entries = std::move(entries);
    cache.judged.assign(cache.entries.size(), false);
    remember_sizes();
}

void ensure_index() {
    if (cache.valid && cache.folder == index_path() && file_size(resolve_path_ci(index_path())) == cache.index_size &&
        file_size(resolve_path_ci(maps_path())) == cache.maps_size)
        return;
    load_index();
}

// The slot the index names for the cell, as it stands (its record not
// judged): for the writers of the store.
int find_slot_as_listed(int wx, int wy) {
    ensure_index();
    if (cache.unavailable) return 0;
    for (size_t n = 1; n < cache.entries.size(); ++n) {
        if (cache.entries[n].world_x == wx && cache.entries[n].world_y == wy) return int(n);
    }
    return 0;
}

// Things of a record placed outside its 64 x 64 squares are dropped (a
// damaged record of a store whose checksums were not kept). Their count.
int drop_things_outside(ZoomMap& r) {
    int dropped = 0;
    for (MapObject& o : r.objects) {
        if (o.TYPE == KIND_UNUSED || (o.x < ZOOM_SIDE && o.y < ZOOM_SIDE)) continue;
        o = MapObject{};
        ++dropped;
    }
    return dropped;
}

// Puts a record right in the store, with its checksum in the index.
bool repair_record(int slot, const ZoomMap& r) {
    std::vector<ZoomIndexEntry> entries = cache.entries;
    entries[size_t(slot)].unused = int32_t(record_seal(r));
    const bool own = !save_commit_open();
    if (own) begin_save_commit();
    patch_character_file("ZOOMMAPS.DAT", slot * RECORD_SIZE, &r, sizeof r);
    write_index_whole(entries, true);
    const bool ok = own ? end_save_commit() : !save_commit_spoiled();
    if (!ok) return false;
    cache.entries = std::move(entries);
    if (own) remember_sizes();
    return true;
}

// Judges the record of a slot the first time it is looked up: its cell, its
// checksum (when the index keeps one) and its things' places. A damaged
// record is taken from its previous copy, else forgotten (the place is made
// anew when it is entered); either way the player is told. False when the
// slot no longer holds a map of its cell.
bool judge_slot(int slot) {
    static ZoomMap record;
    const ZoomIndexEntry e = cache.entries[size_t(slot)];
    const uint32_t seal = seal_of(e);
    const bool read = read_stored_record(slot, record);
    const bool whole = read && record.world_x == e.world_x && record.world_y == e.world_y &&
                       (seal == 0 || record_seal(record) == seal);
    const char* place = position_text(e.world_x, e.world_y);
    if (whole) {
        const int outside = seal == 0 ? drop_things_outside(record) : 0;
        if (outside > 0) {
            char count[16];
            format_text(count, sizeof count, "%d", outside);
            tell_store(character_message("SAVE_LOCAL_MAP_THINGS_OUTSIDE", {place, count}));
            repair_record(slot, record);
        }
        cache.judged[size_t(slot)] = true;
        return true;
    }
    static ZoomMap copy;
    if (read_previous_record(slot, e, copy) && repair_record(slot, copy)) {
        tell_store(character_message("SAVE_LOCAL_MAP_RESTORED", {place}));
        cache.judged[size_t(slot)] = true;
        return true;
    }
    // Forgotten: the damaged record stays in the file (until the next
    // maintenance), the index no longer names it.
    tell_store(character_message("SAVE_LOCAL_MAP_DAMAGED", {place}));
    std::vector<ZoomIndexEntry> entries = cache.entries;
    entries[size_t(slot)] = make_entry(-1, -1);
    const bool own = !save_commit_open();
    if (write_index_whole(entries, true)) {
        cache.entries = std::move(entries);
        if (own) remember_sizes();
    } else {
        // Not written: the damaged record is forgotten for this run all the
        // same, and found again by the next load.
        cache.entries[size_t(slot)] = make_entry(-1, -1);
    }
    return false;
}

// The cell's slot, its record judged whole (see judge_slot); 0 when none.
int find_slot(int wx, int wy) {
    const int slot = find_slot_as_listed(wx, wy);
    if (slot == 0) return 0;
    if (cache.judged.size() < cache.entries.size()) cache.judged.resize(cache.entries.size(), false);
    if (cache.judged[size_t(slot)]) return slot;
    return judge_slot(slot) ? slot : 0;
}

bool is_building_code(int code) {
    switch (code) {
    case 40: case 95: case 188: case 191: case 192: case 196: case 200: case 208: case 217: case 218:
        return true;
    default:
        return false;
    }
}

bool kept_kind(int kind) { return kind != KIND_UNUSED && kind != KIND_FREED; }

int count_block_objects(int dx, int dy) {
    int n = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (!kept_kind(o.TYPE)) continue;
        if (map_block_of(o.x) == dx && map_block_of(o.y) == dy) ++n;
    }
    return n;
}

// The abandonment of a settlement site: clears its culture blocks around
// when no other live site is near.
void abandon_site(int wx, int wy, int marker) {
    if (marker != MARKER_NONE) Markers[marker].important = 100;
    const int culture = world_culture_at(wx, wy);
    const int bx = wx / 32, by = wy / 32;
    bool abandoned = true;
    for (int cy = by - 1; cy <= by + 1; ++cy) {
        for (int cx = bx - 1; cx <= bx + 1; ++cx) {
            if (cx < 0 || cy < 0 || cx >= CULTURE_COLS || cy >= CULTURE_ROWS) continue;
            bool live = false;
            for (int y = cy * 32; y < cy * 32 + 32 && !live; ++y) {
                for (int x = cx * 32; x < cx * 32 + 32; ++x) {
                    if (x == wx && y == wy) continue;
                    if (!is_world_site_code(stored_world_terrain_at(x, y))) continue;
                    const int m = marker_slot(x, y);
                    if (m != MARKER_NONE && Markers[m].world_x == x && Markers[m].world_y == y &&
                        Markers[m].important != 0)
                        continue;
                    live = true;
                    break;
                }
            }
            if (live) {
                abandoned = false;
            } else if (culture_grid[cy * CULTURE_COLS + cx] == culture) {
                culture_grid[cy * CULTURE_COLS + cx] = 10;
            }
        }
    }
    if (abandoned) culture_grid[by * CULTURE_COLS + bx] = 10;
}

}  // namespace

void zoom_index_invalidate() { cache.valid = false; }

void zoom_clear_work() {
    std::memset(zoom_work.objects, 0, sizeof zoom_work.objects);
    std::memset(zoom_work.terrain, 250, sizeof zoom_work.terrain);
    std::memset(zoom_work.remembered, ' ', sizeof zoom_work.remembered);
    std::memset(zoom_work.cover, 0, sizeof zoom_work.cover);
}

int zoom_index_find(int wx, int wy) { return find_slot(wx, wy); }

int zoom_load_stored(int wx, int wy) {
    zoom_clear_work();
    const int slot = find_slot(wx, wy);
    if (slot == 0) return 0;
    static ZoomMap record;
    auto as_judged = [&] {
        const uint32_t seal = seal_of(cache.entries[size_t(slot)]);
        return read_stored_record(slot, record) && record.world_x == wx && record.world_y == wy &&
               (seal == 0 || record_seal(record) == seal);
    };
    if (!as_judged()) {
        // Changed since it was judged: it is judged again (taken from its
        // previous copy, or forgotten, and told).
        char text[200];
        format_text(text, sizeof text, "zoom_load_stored(%d,%d): slot %d no longer holds the map it was judged to",
                    wx, wy, slot);
        note("!maps", text);
        cache.judged[size_t(slot)] = false;
        if (!judge_slot(slot) || !as_judged()) return 0;
    }
    // Whatever a record holds, nothing of it lands outside its squares.
    drop_things_outside(record);
    std::memcpy(&zoom_work, &record, sizeof record);
    return 1;
}

void zoom_forget_stored(int wx, int wy) {
    const int slot = find_slot_as_listed(wx, wy);
    if (slot == 0) return;
    std::vector<ZoomIndexEntry> entries = cache.entries;
    entries[size_t(slot)] = make_entry(-1, -1);
    const bool own = !save_commit_open();
    if (write_index_whole(entries)) {
        cache.entries = std::move(entries);
        if (own) remember_sizes();
    } else {
        cache.valid = false;
    }
    delete_marker(wx, wy);
}

int zoom_add_data(int x, int y, int kind, int data, int amount) {
    if (x == -1) {
        for (int tries = 1;; ++tries) {
            x = 1 + random_below(63);
            y = 1 + random_below(63);
            if (!(terrain_flags_of(zoom_work.terrain[y * 64 + x]) & TF_OBSTACLE)) break;
            if (tries >= 100) {
                if (zoom_strict_placement) return ZOOM_FAIL;
                break;
            }
        }
    }
    if (x < 0 || y < 0 || x > 63 || y > 63) return ZOOM_FAIL;
    if (kind != MK_CREATURE && kind != MK_PLANT_PATCH) {
        for (int i = 0; i < ZOOM_OBJECTS; ++i) {
            MapObject& o = zoom_work.objects[i];
            if (o.TYPE == kind && o.DATA == data && o.x == x && o.y == y) {
                o.amount = uint16_t(o.amount + amount);
                return i;
            }
        }
    }
    for (int i = 0; i < ZOOM_OBJECTS; ++i) {
        MapObject& o = zoom_work.objects[i];
        if (o.TYPE != MK_UNUSED) continue;
        o = MapObject{};
        o.x = uint16_t(x);
        o.y = uint16_t(y);
        o.TYPE = uint8_t(kind);
        o.DATA = data;
        o.amount = uint16_t(amount);
        return i;
    }
    return ZOOM_FAIL;
}

void zoom_add_data_on_floor(int kind, int data) {
    for (int tries = 0; tries < 10000; ++tries) {
        int x, y;
        if (zoom_scene_mode == 1 && zoom_scene_w > 0 && zoom_scene_h > 0) {
            x = zoom_scene_x + random_below(zoom_scene_w);
            y = zoom_scene_y + random_below(zoom_scene_h);
            if (x < 0 || y < 0 || x > 63 || y > 63) continue;
        } else {
            x = 1 + random_below(47);
            y = 1 + random_below(47);
        }
        if (zoom_work.terrain[y * 64 + x] == 96) {
            zoom_add_data(x, y, kind, data, 1);
            return;
        }
    }
}

void zoom_copy_height_block(int bx, int by) {
    if (bx < 0 || by < 0 || bx >= BAND_BLOCKS || by >= BAND_BLOCKS) return;
    for (int y = 0; y < 64; ++y) {
        std::memcpy(&zoom_work.height[y * 64], &band_grid[(64 * by + y) * BAND_GRID_STRIDE + 64 * bx], 64);
    }
}

bool dataextract(int dx, int dy) {
    const int x0 = ZOOM_MIDDLE + ZOOM_BLOCK * dx, y0 = ZOOM_MIDDLE + ZOOM_BLOCK * dy;
    for (int y = 0; y < 64; ++y) {
        const size_t at = map_index(x0, y0 + y);
        std::memcpy(&zoom_work.terrain[y * 64], &terrain_layer[at], 64);
        std::memcpy(&zoom_work.remembered[y * 64], &remembered_layer[at], 64);
        std::memcpy(&zoom_work.cover[y * 64], &cover_layer[at], 64);
        std::memcpy(&zoom_work.height[y * 64], &height_layer[at], 64);
    }
    int count = count_block_objects(dx, dy);
    for (int round = 0; round < 10 && count >= 1901; ++round) {
        note("zoomsave", "dataextract: cleanup entries initialized");
        // Only this block's own leftovers go: freeing elsewhere would not
        // make this block fit its record.
        if (purge_map_objects_in_block(x0, y0) > 0) compact_map_objects();
        count = count_block_objects(dx, dy);
    }
    std::memset(zoom_work.objects, 0, sizeof zoom_work.objects);
    int taken = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT && taken < ZOOM_OBJECTS; ++i) {
        const MapObject& o = Data[i];
        if (!kept_kind(o.TYPE)) continue;
        if (map_block_of(o.x) != dx || map_block_of(o.y) != dy) continue;
        MapObject& w = zoom_work.objects[taken++];
        w = o;
        w.x = uint16_t(o.x - zoom_block_of(o.x).first);
        w.y = uint16_t(o.y - zoom_block_of(o.y).first);
    }
    return count <= ZOOM_OBJECTS;
}

void reset_local_store_state() {
    std::memset(block_incomplete, 0, sizeof block_incomplete);
    std::memset(block_unloaded, 0, sizeof block_unloaded);
    batch_depth = 0;
    index_pending = false;
}

bool zoomsave() {
    char text[200];
    note("zoomsave", "zoomsave starts");
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        if (Data[i].TYPE != MK_CREATURE) continue;
        format_text(text, sizeof text, "zoomsave datascan #%d cr %d", i, Data[i].DATA);
        note("zoomsave", text);
    }
    bool all = true;
    for (int dy = -2; dy <= 2; ++dy) {
        format_text(text, sizeof text, "zoomsave row --- %d", dy);
        note("zoomsave", text);
        for (int dx = -2; dx <= 2; ++dx) {
            const int wx = Plr.zoom_origin_x + dx, wy = Plr.zoom_origin_y + dy;
            format_text(text, sizeof text, "zoomsave extract & proceed %d,%d", dx, dy);
            note("zoomsave", text);
            if (block_incomplete[dy + 2][dx + 2]) {
                // Its objects did not all fit in the table when it was loaded:
                // the stored record is the whole one and stays.
                format_text(text, sizeof text, "zoomsave keeps the stored map of %d,%d (loaded incomplete)", wx, wy);
                note("!maps", text);
                all = false;
                continue;
            }
            if (!dataextract(dx, dy)) {
                format_text(text, sizeof text,
                            "!Too many things lie in one part of this area (%d,%d) to be stored; that part was not saved.",
                            wx, wy);
                local_store_report(text);
                all = false;
                continue;
            }
            format_text(text, sizeof text, "zoomsave extracted %d,%d", dx, dy);
            note("zoomsave", text);
            const int m = marker_slot(wx, wy);
            if (m != MARKER_NONE) {
                Markers[m].last_visit = uint16_t(Plr.days_played & 0xFFFF);
                Markers[m].world_x = int16_t(wx);
                Markers[m].world_y = int16_t(wy);
                if (zoom_block_of(player_x).d == dx && zoom_block_of(player_y).d == dy) {
                    Markers[m].zoomout_x = player_x - zoom_block_of(player_x).first + 1;
                    Markers[m].zoomout_y = player_y - zoom_block_of(player_y).first + 1;
                }
            }
            format_text(text, sizeof text, "zoomsave markers done %d,%d", dx, dy);
            note("zoomsave", text);
            format_text(text, sizeof text, "zoomsave approaching save_zoommap %d,%d", wx, wy);
            note("zoomsave", text);
            if (!save_zoommap(wx, wy, 0)) all = false;
            format_text(text, sizeof text, "zoomsave save_zoommap done %d,%d", wx, wy);
            note("zoomsave", text);
            format_text(text, sizeof text, "zoomsave tx,ty now %d,%d", wx, wy);
            note("zoomsave", text);
        }
    }
    return all;
}

bool zoom_blocks_fit() {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (!block_incomplete[dy + 2][dx + 2] && count_block_objects(dx, dy) > ZOOM_OBJECTS) return false;
    return true;
}

bool save_zoommap(int wx, int wy, int flag) {
    char text[200];
    zoom_work.world_x = wx;
    zoom_work.world_y = wy;
    const int slot = find_slot_as_listed(wx, wy);
    if (cache.unavailable) {
        local_store_report("!The local map could not be stored: the store of local maps is not available.");
        return false;
    }
    const int m = marker_slot(wx, wy);
    Marker* mk = m != MARKER_NONE ? &Markers[m] : nullptr;
    if (mk) {
        mk->world_x = int16_t(wx);
        mk->world_y = int16_t(wy);
        mk->object_flags = 0;
        mk->structure_flags = 0;
    }
    for (const MapObject& o : zoom_work.objects) {
        if (o.TYPE == MK_TRAP && mk) mk->object_flags |= MARK_TRAPS;
        if (o.TYPE == MK_NET && mk) mk->object_flags |= MARK_NETS;
        if (o.TYPE == MK_CREATURE) {
            format_text(text, sizeof text, "savecr: %d for zoommap %d,%d", o.DATA, wx, wy);
            note("zoomsave", text);
        }
    }
    const int world_code = stored_world_terrain_at(wx, wy);
    const bool site = is_world_site_code(world_code) != 0;
    int buildings = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int code = zoom_work.terrain[y * 64 + x];
            if (!site && mk) {
                if (code == 31 && zoom_work.remembered[y * 64 + x] != ' ') {
                    mk->structure_flags |= MARK_SHELTER;
                    mk->shelter_x = uint16_t(x);
                    mk->shelter_y = uint16_t(y);
                } else if (code == 41) {
                    mk->structure_flags |= MARK_KOTA;
                    mk->shelter_x = uint16_t(x);
                    mk->shelter_y = uint16_t(y);
                }
            }
            if (is_building_code(code)) ++buildings;
        }
    }
    if (!site) {
        if (buildings > 3 && mk) {
            mk->structure_flags |= MARK_OWN_SETTLEMENT;
            mk->shelter_x = 64;
            mk->shelter_y = 64;
        }
    } else if (zoom_settlement_rules_on) {
        bool abandoned = false;
        const bool to_ground = buildings < 4;
        if (to_ground && world_culture_at(wx, wy) != 10) abandoned = true;
        if (!is_world_map() && !site_has_resident_humans(wx, wy)) abandoned = true;
        if (to_ground) set_stored_world_terrain(wx, wy, 250);
        if (flag == 0 && abandoned) abandon_site(wx, wy, m);
    }

    // The record and (for a new map) its index entry go to the disk in one
    // switch: the save under way, or one of their own.
    const bool own = !save_commit_open();
    if (own) begin_save_commit();
    std::vector<ZoomIndexEntry> entries = cache.entries;
    long long at = slot * RECORD_SIZE;
    const uint32_t seal = record_seal(zoom_work);
    bool index_changed = false;
    if (cache.maps_missing) {
        // The maps file was lost: it is made anew, from its dummy on.
        const ZoomMap& blank = dummy_record();
        patch_character_file("ZOOMMAPS.DAT", 0, &blank, sizeof blank, RECORD_SIZE);
        entries.assign(1, make_entry(-1, -1, record_seal(blank)));
        clear_previous_records();
    }
    if (slot == 0 || cache.maps_missing) {
        at = (long long)entries.size() * RECORD_SIZE;
        entries.push_back(make_entry(wx, wy, seal));
        index_changed = true;
    }
    // A stored map that is already as it is now is not written again; one
    // that changes keeps what it was as its previous copy, when that was
    // whole.
    bool same = false;
    if (slot != 0 && !cache.maps_missing) {
        static ZoomMap stored;
        const bool read = read_stored_record(slot, stored);
        same = read && std::memcmp(&stored, &zoom_work, sizeof stored) == 0 && seal_of(entries[size_t(slot)]) == seal;
        if (!same) {
            const ZoomIndexEntry& e = entries[size_t(slot)];
            if (read && seal_of(e) != 0 && record_seal(stored) == seal_of(e) && stored.world_x == wx &&
                stored.world_y == wy && std::memcmp(&stored, &zoom_work, sizeof stored) != 0)
                write_previous_record(slot, stored);
            entries[size_t(slot)].unused = int32_t(seal);
            index_changed = true;
        }
    }
    if (index_changed) {
        if (batch_depth > 0 && !cache.maps_missing) index_pending = true;
        else write_index_whole(entries);
    }
    if (!same) patch_character_file("ZOOMMAPS.DAT", at, &zoom_work, sizeof zoom_work);
    const bool ok = own ? end_save_commit() : !save_commit_spoiled();
    if (!ok) {
        format_text(text, sizeof text, "!The local map of %d,%d could not be written.", wx, wy);
        local_store_report(text);
        cache.valid = false;
        return false;
    }
    cache.entries = std::move(entries);
    cache.judged.resize(cache.entries.size(), false);
    cache.judged[size_t(at / RECORD_SIZE)] = true;
    cache.maps_missing = false;
    if (own) remember_sizes();
    return true;
}

void begin_local_map_batch() {
    begin_save_commit();
    ++batch_depth;
}

bool end_local_map_batch() {
    if (batch_depth == 0) return false;
    if (--batch_depth > 0) return end_save_commit();
    bool ok = true;
    if (index_pending) {
        index_pending = false;
        // An index read again meanwhile has lost the batch's entries; the
        // records written stand without them, as after a stop between the
        // two, and the next load takes them in.
        ok = cache.valid && write_index_whole(cache.entries);
    }
    ok = end_save_commit() && ok;
    if (!ok) cache.valid = false;
    else if (!save_commit_open()) remember_sizes();
    return ok;
}

bool zoomset_maailma(int dx, int dy) {
    const int x0 = ZOOM_MIDDLE + ZOOM_BLOCK * dx, y0 = ZOOM_MIDDLE + ZOOM_BLOCK * dy;
    for (int y = 0; y < 64; ++y) {
        const size_t at = map_index(x0, y0 + y);
        std::memcpy(&terrain_layer[at], &zoom_work.terrain[y * 64], 64);
        std::memcpy(&remembered_layer[at], &zoom_work.remembered[y * 64], 64);
        std::memcpy(&cover_layer[at], &zoom_work.cover[y * 64], 64);
        std::memcpy(&height_layer[at], &zoom_work.height[y * 64], 64);
    }
    static int next = 0;
    if (dx == -2 && dy == -2) next = 0;
    bool complete = true;
    for (int i = 0; i < ZOOM_OBJECTS; ++i) {
        const MapObject& o = zoom_work.objects[i];
        if (!kept_kind(o.TYPE) || o.x >= ZOOM_SIDE || o.y >= ZOOM_SIDE) continue;
        while (next < MAP_OBJECT_COUNT && Data[next].TYPE != KIND_UNUSED) ++next;
        // The last hundred records are left for what the game makes on the
        // map: past them the leftovers go, and without any the rest of the
        // block stays in its stored map.
        while (next > MAP_PURGE_INDEX && purge_map_objects() > 0) {
            compact_map_objects();
            next = 0;
            while (next < MAP_OBJECT_COUNT && Data[next].TYPE != KIND_UNUSED) ++next;
        }
        if (next > MAP_PURGE_INDEX) {
            debug_log("_system", "!zoomset_maailma! Data-struct full");
            complete = false;
            break;
        }
        MapObject& d = Data[next++];
        d = o;
        d.x = uint16_t(o.x + x0);
        d.y = uint16_t(o.y + y0);
    }
    block_incomplete[dy + 2][dx + 2] = !complete;
    return complete;
}

void Zoomer(int wx, int wy) {
    bool all_placed = true;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            block_unloaded[dy + 2][dx + 2] = zoom_load_stored(wx + dx, wy + dy) != 1;
            all_placed = zoomset_maailma(dx, dy) && all_placed;
        }
    }
    // What did not fit stays in its stored map (see zoomsave); the player
    // is told that no more things fit here.
    if (!all_placed) warn_map_item_limit();
    char text[120];
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        if (Data[i].TYPE != MK_CREATURE) continue;
        format_text(text, sizeof text, "Zoomer(%d,%d) DATA #%d cr:%d", wx, wy, i, Data[i].DATA);
        note("zoomer", text);
    }
    note("zoomer", "zoomer end");
}

namespace {

// The kept objects of block (dx, dy) of a table, their places made
// relative to the block and in byte order: two blocks hold the same things
// when these are equal.
std::vector<MapObject> block_objects(const MapObject* table, int dx, int dy) {
    std::vector<MapObject> out;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        MapObject o = table[i];
        if (!kept_kind(o.TYPE) || map_block_of(o.x) != dx || map_block_of(o.y) != dy) continue;
        o.x = uint16_t(o.x - zoom_block_of(o.x).first);
        o.y = uint16_t(o.y - zoom_block_of(o.y).first);
        out.push_back(o);
    }
    std::sort(out.begin(), out.end(),
              [](const MapObject& a, const MapObject& b) { return std::memcmp(&a, &b, sizeof a) < 0; });
    return out;
}

}  // namespace

void keep_current_map_objects(const bool remade[5][5]) {
    static MapObject saved[MAP_OBJECT_COUNT];
    const FileVerdict v = read_character_file(CURRENT_MAP_OBJECTS_FILE, saved, sizeof saved);
    SaveSetEntry own{};
    const bool listed = save_set_entry(CURRENT_MAP_OBJECTS_FILE, own) && (own.flags & SET_SUM);
    if (v == FileVerdict::Damaged || (v == FileVerdict::Missing && listed)) {
        // The store's own copy of the things stands; the next save writes
        // the file anew (damaged bytes never become the previous copy).
        tell_player(
            character_message("SAVE_CURRENT_MAP_DAMAGED", {CURRENT_MAP_OBJECTS_FILE, verdict_words(v)}).c_str());
        return;
    }
    if (v != FileVerdict::Good) return;
    // Only a file written with the record as it stands (or after it: a save
    // leaves an unchanged record as it was) speaks for this map; an older
    // one is of a map left since.
    SaveSetEntry record{};
    const std::string record_name = std::string(character_name) + ".KMS";
    if (!listed || !save_set_entry(record_name.c_str(), record) || own.generation < record.generation)
        return;
    int taken = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            // A stored map that was there stands as it is: the store may
            // have been written after the file (a creature sent home).
            if (!remade[dy + 2][dx + 2] && !block_unloaded[dy + 2][dx + 2]) continue;
            if (block_incomplete[dy + 2][dx + 2]) continue;
            const std::vector<MapObject> then = block_objects(saved, dx, dy);
            // A block too full to be stored keeps what its stored map holds.
            if (int(then.size()) > ZOOM_OBJECTS) continue;
            const std::vector<MapObject> now = block_objects(Data, dx, dy);
            if (then.size() == now.size() &&
                (then.empty() || std::memcmp(then.data(), now.data(), then.size() * sizeof(MapObject)) == 0))
                continue;
            // The stored map was lost (and made anew): the things lie where
            // the save left them.
            for (MapObject& o : Data)
                if (kept_kind(o.TYPE) && map_block_of(o.x) == dx && map_block_of(o.y) == dy) o = MapObject{};
            int slot = 0;
            for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
                const MapObject& o = saved[i];
                if (!kept_kind(o.TYPE) || map_block_of(o.x) != dx || map_block_of(o.y) != dy) continue;
                while (slot < MAP_OBJECT_COUNT && Data[slot].TYPE != KIND_UNUSED) ++slot;
                if (slot == MAP_OBJECT_COUNT) break;
                Data[slot++] = o;
            }
            ++taken;
        }
    }
    if (taken == 0) return;
    char count[16];
    format_text(count, sizeof count, "%d", taken);
    const std::string text = character_message("SAVE_CURRENT_MAP_KEPT", {count, CURRENT_MAP_OBJECTS_FILE});
    tell_player(text.c_str());
    note("!maps", text.c_str());
}

int zoom_move_creature_to_stored(int creature, int wx, int wy) {
    if (find_slot(wx, wy) == 0) return 0;
    const int sotu = store_creature_for_map(creature, wx, wy);
    if (sotu == 0) return 0;
    zoom_load_stored(wx, wy);
    for (int i = 0; i < ZOOM_OBJECTS; ++i) {
        MapObject& o = zoom_work.objects[i];
        if (o.TYPE != MK_UNUSED) continue;
        o = MapObject{};
        o.x = 30;
        o.y = 30;
        o.TYPE = MK_CREATURE;
        o.DATA = sotu;
        o.amount = 1;
        break;
    }
    save_zoommap(wx, wy, 1);
    return 1;
}

int zoom_put_object_in_stored(int reference, int wx, int wy) {
    zoom_load_stored(wx, wy);
    zoom_add_data(-1, 0, 4, reference, 1);
    save_zoommap(wx, wy, 1);
    return 1;
}

namespace {

void zi_debug(const char* fmt_kind, int lag, int m, int o, int l) {
    if (!debug_logs_on) return;
    char text[200];
    format_text(text, sizeof text, "%s%d --  memloc: %d   obj: %d   life: %d\n", fmt_kind, lag, m, o, l);
    FILE* f = open_file_ci("zi_debug.txt", "ab");
    if (!f) return;
    std::fputs(text, f);
    std::fclose(f);
}

}  // namespace

int zoom_map_worth_keeping(int lag) {
    int M = 0, L = 0, O = 0;
    for (uint8_t c : zoom_work.remembered)
        if (c != ' ') ++M;
    for (const MapObject& o : zoom_work.objects) {
        switch (o.TYPE) {
        case MK_UNUSED: case MK_PLANT_PATCH: case MK_TRACK: case MK_DORMANT_PLANT: case MK_OCCUPIER_66: case MK_GONE:
        case MK_BLOOD:
            continue;
        default:
            break;
        }
        if (o.TYPE == MK_STRUCTURE_MARK) {
            zi_debug("IMPORTANT\t\t\t", lag, M, O, L);
            return 1;
        }
        if (o.TYPE == MK_CREATURE) ++L;
        if (o.DATA >= 50000) ++O;
    }
    // A map never seen that holds objects is kept: they were put there for
    // the player to find.
    if (M == 0 && O > 0) {
        zi_debug("  ", lag, M, O, L);
        return 1;
    }
    bool drop = M == 0 && L == 0;
    if (!drop && lag >= 150 && lag < 220) {
        drop = (M == 0 && L <= 1 && O == 0) || (M <= 64 && L == 0 && O <= 1);
    }
    if (!drop && lag >= 180) {
        drop = (M == 0 && (L <= 1 || (L == 2 && O == 0))) || (M <= 64 && L <= 1 && O == 0) ||
               (M <= 128 && L == 0 && O <= 1) || (M <= 256 && L == 0 && O == 0);
        if (!drop && M <= 192) zi_debug("REJ (daylag>=180)   ", lag, M, O, L);
    }
    if (!drop && lag >= 280) {
        drop = (M <= 384 && L == 0 && O == 0) || (M <= 256 && L <= 1 && O < 2) || (M <= 128 && L <= 1 && O == 0) ||
               (M == 0 && L <= 2 && O < 2);
        if (!drop && M <= 300) zi_debug("REJ (daylag>=280)   ", lag, M, O, L);
    }
    if (!drop && lag >= 365) {
        drop = (M == 0 && L <= 2) || (M <= 64 && L <= 1 && O <= 2) || (M <= 256 && L == 0 && O <= 1) ||
               (M <= 512 && L == 0 && O == 0);
    }
    if (!drop && lag >= 547) {
        drop = (M <= 512 && L <= 1 && O <= 2) || (M <= 1024 && L == 0 && O < 2);
    }
    if (!drop && lag >= 730) {
        drop = (M <= 256 && L <= 1 && O <= 2) || (M <= 1024 && L <= 1 && O < 2) || (M <= 2048 && L == 0 && O == 0);
    }
    if (!drop && lag >= 1460) {
        drop = (M <= 512 && L <= 1 && O <= 2) || (M <= 2048 && L <= 1 && O < 2) || (M <= 3096 && L == 0 && O == 0);
    }
    zi_debug(drop ? "XXX  " : "  ", lag, M, O, L);
    return drop ? 0 : 1;
}

namespace {

void draw_progress(int percent) {
    if (!canvas) return;
    SDL_Rect frame{250, 300, 300, 16};
    canvas_rows_drawn(frame.y, frame.h);
    SDL_FillRect(canvas, &frame, SDL_MapRGB(canvas->format, 40, 40, 40));
    SDL_Rect bar{252, 302, 296 * percent / 100, 12};
    SDL_FillRect(canvas, &bar, SDL_MapRGB(canvas->format, 200, 180, 90));
    present_screen();
}

bool write_whole_stream(FILE* f, const void* data, size_t size) { return std::fwrite(data, 1, size, f) == size; }

bool finish_stream(FILE* f, const std::string& path) {
    bool ok = std::fflush(f) == 0;
    ok = !file_operation_fails(FileOperation::Flush, path) && sync_open_file(fileno(f)) && ok;
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

}  // namespace

bool zoom_prune_store() {
    char text[200];
    show_message("#Ksm needs to perform map maintenance now. That will take a few moments.");
    // The box stands over the map view while the maps are gone through.
    const MapViewHidden page;
    if (canvas) {
        draw_window(150, 230, 500, 110, "MAINTENANCING MAPS", 0);
        draw_text_at(165, 262, "You may continue playing after this process is complete.", colour_white(), 1);
        draw_text_at(165, 276, "Please wait patiently ...", colour_white(), 1);
        draw_progress(0);
    }
    ensure_index();
    if (cache.unavailable || cache.maps_missing || save_commit_spoiled()) return false;
    const std::vector<ZoomIndexEntry> entries = cache.entries;
    const int total = int(entries.size());
    if (debug_messages_on) {
        format_text(text, sizeof text, "? Maps total: %d", total);
        show_message(text);
    }
    // The kept maps go to a temporary file, read as the save under way
    // leaves them (the local map in play was just written back); the new
    // maps file, its index and the markers of the dropped maps then join
    // that save's switch.
    const std::string temp_maps = character_file("TEMPMAPS.DAT");
    FILE* in = open_maps_to_read();
    FILE* out_maps = nullptr;
    if (!file_operation_fails(FileOperation::Write, temp_maps))
        out_maps = std::fopen(resolve_path_ci(temp_maps).c_str(), "wb");
    bool ok = out_maps != nullptr;
    std::vector<ZoomIndexEntry> kept;
    std::vector<ZoomIndexEntry> dropped;
    const bool local = !is_world_map();
    for (int n = 0; ok && n < total; ++n) {
        const ZoomIndexEntry& e = entries[size_t(n)];
        if (!read_stored_record(n, zoom_work, in)) {
            // A record only the save under way holds is read from it; one
            // neither holds is a store that can't be read whole.
            ok = false;
            break;
        }
        bool keep;
        if (n == 0) {
            keep = true;
        } else if (e.world_x == -1 && e.world_y == -1) {
            keep = false;
        } else if (local && std::abs(e.world_x - Plr.zoom_origin_x) <= 2 && std::abs(e.world_y - Plr.zoom_origin_y) <= 2) {
            // The local map in play is loaded from these maps: a save
            // without them would not load as it was left.
            keep = true;
        } else {
            int lag = 0;
            const int m = marker_slot(e.world_x, e.world_y);
            if (m != MARKER_NONE && Markers[m].world_x == e.world_x && Markers[m].world_y == e.world_y &&
                Markers[m].last_visit != 0)
                lag = std::abs(int(Plr.days_played & 0xFFFF) - int(Markers[m].last_visit));
            keep = zoom_map_worth_keeping(lag) != 0;
            if (!keep) dropped.push_back(e);
        }
        if (keep) {
            ok = write_whole_stream(out_maps, &zoom_work, sizeof zoom_work);
            kept.push_back(e);
        }
        if (n % 50 == 0 && canvas) {
            int percent = (n * 100 + total - 1) / (total ? total : 1);
            draw_progress(percent > 100 ? 100 : percent);
        }
    }
    if (in) std::fclose(in);
    if (out_maps) ok = finish_stream(out_maps, temp_maps) && ok;
    if (!ok) {
        // Nothing was replaced: the store stays as it was.
        remove_file(temp_maps);
        local_store_report("!Map maintenance could not write its files; the maps were kept as they were.");
        return false;
    }
    for (const ZoomIndexEntry& e : dropped) delete_marker(e.world_x, e.world_y);
    begin_save_commit();
    adopt_character_file("ZOOMMAPS.DAT", resolve_path_ci(temp_maps));
    write_index_whole(kept);
    clear_previous_records();
    save_markers();
    ok = end_save_commit();
    if (!ok) {
        // The save that holds the maintenance failed (and says so): its
        // caller puts the markers back.
        remove_file(temp_maps);
        cache.valid = false;
        return false;
    }
    // The store as the save leaves it; the files on the disk switch to it
    // with the save (the sizes kept are the ones they have until then).
    cache.entries = std::move(kept);
    cache.judged.assign(cache.entries.size(), false);
    cache.valid = true;
    cache.folder = index_path();
    remember_sizes();
    if (debug_messages_on) {
        format_text(text, sizeof text, "? Remove %d maps", int(dropped.size()));
        show_message(text);
    }
    view_rebuild_request = 1;
    show_message("#Ok, map maintenance done.");
    return true;
}

void zoom_dump_store() {
    ensure_index();
    FILE* out = std::fopen("debug_zoommaps.txt", "wb");
    if (!out) return;
    FILE* in = open_maps_to_read();
    static ZoomMap record;
    for (size_t n = 0; n < cache.entries.size(); ++n) {
        std::fprintf(out, "ZoomIndex = %d,%d\n", cache.entries[n].world_x, cache.entries[n].world_y);
        if (!in || !read_at(in, (long long)n * RECORD_SIZE, &record, sizeof record)) continue;
        std::fprintf(out, "Zoom:     = %d,%d\n", record.world_x, record.world_y);
        if (record.world_x == 0 && record.world_y == 0) {
            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int c = record.terrain[y * 64 + x];
                    if (c) std::fprintf(out, "(%d)", c);
                    else std::fputs("?", out);
                }
                std::fputs("\n", out);
            }
        }
    }
    if (in) std::fclose(in);
    std::fclose(out);
}

int zoom_read_stored_objects(void (*visit)(const MapObject* objects, int count, void* context), void* context) {
    FILE* f = open_maps_to_read();
    if (f == nullptr) return -1;
    static MapObject block[ZOOM_OBJECTS];
    int maps = 0;
    for (long long n = 1;; ++n) {
        if (!read_at(f, n * RECORD_SIZE + static_cast<long long>(offsetof(ZoomMap, objects)), block, sizeof block)) break;
        ++maps;
        visit(block, ZOOM_OBJECTS, context);
    }
    std::fclose(f);
    return maps;
}

int zoom_read_stored_maps(void (*visit)(int wx, int wy, const MapObject* objects, int count, void* context),
                          void* context) {
    FILE* f = open_maps_to_read();
    if (f == nullptr) return -1;
    static MapObject block[ZOOM_OBJECTS];
    int maps = 0;
    for (long long n = 1;; ++n) {
        int32_t cell[2];
        if (!read_at(f, n * RECORD_SIZE, cell, sizeof cell)) break;
        if (!read_at(f, n * RECORD_SIZE + static_cast<long long>(offsetof(ZoomMap, objects)), block, sizeof block)) break;
        if (zoom_index_find(cell[0], cell[1]) != n) continue;
        for (MapObject& o : block)
            if (o.x >= ZOOM_SIDE || o.y >= ZOOM_SIDE) o = MapObject{};
        ++maps;
        visit(cell[0], cell[1], block, ZOOM_OBJECTS, context);
    }
    std::fclose(f);
    return maps;
}
