/*
 * Makes a saved character in the fixture world, changes it as play would, and damages, compares
 * and restores the files it leaves on disk. The game state is global to the process, so
 * make_saved_game has to run before the two routines that play on, and whatever they change stays
 * for later code unless it happens inside run_in_child. Snapshots reduce each file to its size and
 * CRC-32; restore_folder takes a fresh one and rewrites just the files that differ from the kept
 * one.
 */
#include "saved_game.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <filesystem>

#include "game/daily_update.h"
#include "game/player.h"
#include "game/save_load.h"
#include "game/turn_state.h"
#include "creatures/creature_files.h"
#include "creatures/creature_services.h"
#include "maps/local_store.h"
#include "maps/map_change.h"
#include "maps/map_layers.h"
#include "maps/map_view_markers.h"
#include "maps/markers.h"
#include "maps/regions.h"
#include "maps/terrain_types.h"
#include "maps/world_files.h"
#include "objects/object_store.h"
#include "shell/game_loop.h"
#include "shell/game_start.h"
#include "objects/flora.h"
#include "society/game_course.h"
#include "society/quest_issue.h"
#include "society/quest_records.h"
#include "society/villages.h"
#include "work/herblore.h"
#include "ui/message_line.h"
#include "base/platform.h"
#include "support/play_folder.h"

namespace fs = std::filesystem;

FixtureWorld make_saved_game(const std::string& name) {
    FixtureWorld world = make_fixture_world(name);
    // The texts and plant definitions a game reads as it starts belong to
    // the installation; a play folder without it gets them here.
    for (const fs::directory_entry& e : fs::directory_iterator(KSM_DATA_DIR)) {
        const std::string file = e.path().filename().string();
        // rfind with position 0 can match only at the start, so this accepts names beginning with
        // "flora_" and not names that merely contain it.
        const bool wanted = file == "messages" || file == "NOTES.STD" || file.rfind("flora_", 0) == 0;
        // The bare file name resolves against the current folder, so the process must already
        // stand in the play folder. What is there already is kept, which also lets a second call
        // in the same folder pass without a copy error.
        if (wanted && !fs::exists(file))
            fs::copy(e.path(), file, fs::copy_options::recursive);
    }
    // As the start of a game: nothing of an earlier game in this process
    // (its things, villages, markers, cultures) reaches this one's save.
    prepare_game_state();
    // The creature templates, as creation writes them.
    write_constant_cre();
    init_terrain_types_for_date(6, 1);
    message_pause_count = 0;
    skip_message_pauses = true;
    messages_suppressed = false;
    Plr.bodytemp = 37.0f;
    backup_counter = 0;
    load_world_files();
    // The region names, made as a load makes them for a world without them.
    init_region_name_parts();
    load_region_names();
    std::memcpy(remembered_layer, stored_world_remembered, MAP_CELLS);
    load_culture_grid();
    load_markers();
    zoom_index_invalidate();
    facing = 0;
    map_change_request = 0;
    recentre_request = 0;
    party_stack_count = 0;
    zoom_arrival_mode = 0;
    game_just_continued = 0;
    // The generator restarts here, after the loading, so the draws of the map change below do not
    // depend on how many were used before it.
    seed_random(5);
    // Set before the map change, so that the save at its end already holds the thing.
    Objects[3].item_class = 6;
    copy_text(Objects[3].name, sizeof Objects[3].name, "Handaxe");
    // Into the local map: the map loader ends with the full save.
    terrain_map(0, -1);
    maploader(0);
    save_character(SAVE_PLAYER);
    return world;
}

// The moduli keep the values small for any days of zero or more: strength 10 to 14, terrain 95 to
// 97, culture 1 to 9. With days = 3 the clock gains 4320 minutes, strength becomes 13, the terrain
// 95 and the culture 4. Day count, minutes and player_x add up over calls; the other values are
// overwritten, so calls with different days are needed to change them again.
void play_a_little(int days) {
    Plr.days_played += days;
    Plr.total_minutes += days * 24 * 60;
    Plr.str = uint8_t(10 + days % 5);
    player_x += 1;
    Objects[7].item_class = 3;
    format_text(Objects[7].name, sizeof Objects[7].name, "Birch-bark box %d", days);
    Markers[2].stocked_day = Plr.days_played;
    AreaEvents[5].type = days;
    terrain_layer[map_index(210, 212)] = uint8_t(95 + days % 3);
    remembered_layer[map_index(211, 211)] = 95;
    culture_grid[500] = uint8_t(1 + days % 9);
    // The village has to be chosen first, because the next line writes through CurVillage.
    set_current_village(3);
    CurVillage.meets = uint16_t(days);
}

PlayedTables play_with_plants_quests_and_markers() {
    PlayedTables t;
    // A day passes as the day change makes it, its neighbours left out.
    auto a_day = [](int standing) {
        // The services are global: they are emptied for this one call and put back after it, so
        // that later code in the process finds them as they were.
        const DailyServices kept = daily_services;
        daily_services = DailyServices{};
        Plr.Methaltij = standing;
        start_new_day();
        daily_services = kept;
    };
    auto accepted_quest = [](const char* title) {
        QuestRecord q;
        // Clears the padding and the unused fields too, so that the record written to disk holds
        // no chance bytes.
        std::memset(&q, 0, sizeof q);
        q.id = next_quest_id();
        q.type = 30;
        q.valid = 1;
        q.accepted = 1;
        q.accept_days_played = Plr.days_played;
        q.time_limit = 30;
        copy_text(q.title, sizeof q.title, title);
        copy_text(q.line[0].text, sizeof q.line[0].text, "\"Bring me dry branches.\"");
        write_quest_record(q);
        return q;
    };
    // Comes first, since the second save below changes the entry herblore[0].
    herblore_from_flora();
    QuestRecord quest = accepted_quest("Collecting branches");
    const QuestRecord other = accepted_quest("The lost axe");
    t.quest = quest.id;
    t.other_quest = other.id;
    MapViewMarker m{};
    m.x = 120;
    m.y = 130;
    m.colour = 2;
    copy_text(m.line1, sizeof m.line1, "berries here");
    write_map_view_marker(0, m);
    a_day(-3);
    start_course(2);
    start_course(1);
    save_character(SAVE_QUIET);

    // The second save: each file changed once more.
    herblore[0].experienced_effects |= 1u << 1;
    mark_herb_effect_known(1);
    // The copy kept from the first write still carries its id, so this rewrites the same quest and
    // adds none.
    quest.line[0].said = 1;
    write_quest_record(quest);
    m.x = 121;
    copy_text(m.line1, sizeof m.line1, "a good spring");
    write_map_view_marker(0, m);
    a_day(-2);
    save_character(SAVE_QUIET);
    return t;
}

const char* attack_name(Attack a) {
    switch (a) {
    case Attack::FlippedBit: return "a flipped bit";
    case Attack::Cut: return "cut";
    case Attack::Empty: return "empty";
    case Attack::Missing: return "missing";
    case Attack::Folder: return "a folder";
    // Others lands here; a new kind of attack would get this name too until it has a case of its
    // own.
    default: return "another's file";
    }
}

void attack_file(const std::string& path, Attack a, const std::vector<uint8_t>& others) {
    std::vector<uint8_t> bytes = read_fixture_file(path);
    switch (a) {
    case Attack::FlippedBit:
        // The middle byte changes in one bit and the length stays: in a file of 101 bytes it is
        // byte 50. An empty file has no byte to change and is written back empty.
        if (!bytes.empty()) bytes[bytes.size() / 2] ^= 0x08;
        break;
    case Attack::Cut: bytes.resize(bytes.size() - std::max<size_t>(1, bytes.size() / 3)); break;
    case Attack::Empty: bytes.clear(); break;
    // Returns at once, as the write after the switch would create the file again.
    case Attack::Missing: remove_file(path); return;
    case Attack::Folder:
        remove_file(path);
        // The inner folder keeps the one at `path` from being empty, so a plain remove or a rename
        // of a file over it fails.
        fs::create_directories(path + "/inside");
        return;
    case Attack::Others: bytes = others; break;
    }
    write_fixture_file(path, bytes.data(), bytes.size());
}

std::vector<uint8_t> in_another_order(std::vector<uint8_t> bytes, size_t size) {
    // Moves the first record to the end: A B C becomes B C A, each record whole and the length
    // unchanged.
    if (bytes.size() >= 2 * size) std::rotate(bytes.begin(), bytes.begin() + long(size), bytes.end());
    else bytes.insert(bytes.end(), bytes.begin(), bytes.end());
    return bytes;
}

// The difference named is a changed or lost file of this snapshot, if there is one, before a file
// only the other holds. The string is left alone when the two agree.
bool FolderSnapshot::same_as(const FolderSnapshot& other, std::string* first_difference) const {
    const std::vector<std::string> d = differences(other);
    if (!d.empty() && first_difference) *first_difference = d.front();
    return d.empty();
}

// Two passes, so that a name missing on either side is found and none is listed twice. Files a and
// b here against a changed b and a new c there give a, b, c. Only size and sum are compared, so
// snapshots with and without kept bytes can be mixed.
std::vector<std::string> FolderSnapshot::differences(const FolderSnapshot& other) const {
    std::vector<std::string> out;
    for (const auto& [name, state] : files) {
        auto it = other.files.find(name);
        if (it == other.files.end() || !(it->second == state)) out.push_back(name);
    }
    for (const auto& [name, state] : other.files)
        if (!files.count(name)) out.push_back(name);
    return out;
}

namespace {

struct Seen {
    uintmax_t inode;
    long long size;
    long long mtime;
    uint32_t sum;
};
// Sums by path, kept for the life of the process. An entry counts only while inode, size and time
// stamp all match; the inode tells a file replaced by a rename from the one it replaced.
std::map<std::string, Seen> seen_files;

bool stat_of(const std::string& path, Seen& out) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    out.inode = st.st_ino;
    out.size = st.st_size;
    // In nanoseconds: 2 s and 5 ns give 2000000005. The sum is left for the caller to fill.
    out.mtime = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    return true;
}

}  // namespace

FolderSnapshot snapshot_folder(const std::string& folder, bool keep_bytes) {
    FolderSnapshot s;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Subfolders are passed over, so a folder standing in a file's place shows up as that file
        // missing.
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        const std::string path = entry.path().string();
        Seen now{};
        if (!stat_of(path, now)) continue;
        auto it = seen_files.find(path);
        const bool known = it != seen_files.end() && it->second.inode == now.inode && it->second.size == now.size &&
                           it->second.mtime == now.mtime;
        // The table holds sums and no contents, so a snapshot that keeps bytes reads the file
        // whatever is known of it.
        if (known && !keep_bytes) {
            s.files[name] = FileState{now.size, it->second.sum};
            continue;
        }
        if (keep_bytes) {
            std::vector<uint8_t> bytes = read_fixture_file(path);
            now.sum = crc32_of(bytes.data(), bytes.size());
            s.bytes[name] = std::move(bytes);
        } else {
            // The sum as the file streams by, through one buffer.
            static std::vector<uint8_t> block(1u << 20);
            FILE* f = std::fopen(path.c_str(), "rb");
            // Each block's sum feeds the next call, so a file of 2.5 MiB takes three blocks and
            // ends in one sum. It must equal the sum of the whole file taken in the other branch,
            // as restore_folder compares the two kinds.
            uint32_t sum = 0;
            size_t n;
            while (f && (n = std::fread(block.data(), 1, block.size(), f)) > 0) sum = crc32_of(block.data(), n, sum);
            if (f) std::fclose(f);
            now.sum = sum;
        }
        // A file's time stamp moves in coarse steps: a file written within
        // the last moments could be written again under the same stamp, so
        // only files older than that are taken as known next time.
        struct timespec clock_now;
        clock_gettime(CLOCK_REALTIME, &clock_now);
        const long long now_ns = (long long)clock_now.tv_sec * 1000000000LL + clock_now.tv_nsec;
        // 200 ms. A file stamped 50 ms ago is read again next time, one stamped 3 s ago is not.
        if (now_ns - now.mtime > 200000000LL)
            seen_files[path] = now;
        else
            seen_files.erase(path);
        s.files[name] = FileState{now.size, now.sum};
    }
    return s;
}

void restore_folder(const std::string& folder, const FolderSnapshot& snapshot) {
    const FolderSnapshot now = snapshot_folder(folder);
    for (const auto& [name, state] : now.files)
        if (!snapshot.files.count(name)) fs::remove(fs::path(folder) / name);
    for (const auto& [name, state] : snapshot.files) {
        auto it = now.files.find(name);
        if (it != now.files.end() && it->second == state) continue;
        // at() throws when the snapshot was taken without its bytes, before the file on disk is
        // touched.
        const std::vector<uint8_t>& bytes = snapshot.bytes.at(name);
        // A file of its own (a stopped save may have left two names on one).
        fs::remove(fs::path(folder) / name);
        write_fixture_file((fs::path(folder) / name).string(), bytes.data(), bytes.size());
    }
}

int run_in_child(const std::function<int()>& body) {
    // Text still in the buffers would be copied by the fork and written twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const int code = body();
        std::fflush(nullptr);
        // Leaves without the exit handlers and static destructors, which belong to the test
        // process; that is why the buffers are flushed by hand just before.
        _exit(code);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // An exit code keeps only its low 8 bits: a body returning 256 gives 0 and one returning -1
    // gives 255, so -1 here means a signal or a failed fork or wait.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int run_game_with_keys(const PlayFolder& folder, const std::string& name, const std::string& keys,
                       bool every_frame) {
    folder.write(name + ".txt", keys);
    fs::create_directories(folder.file(name + "_shots"));
    return run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file(name + ".txt") + "'" +
                                       shot_folder_entry(keys, folder.file(name + "_shots"), every_frame));
}
