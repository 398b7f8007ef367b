// Damaged and missing files of a saved game: for each, the load uses a good
// copy and says so, or refuses with a message; either way every byte of
// every good file and backup stays as it was. And a bounded fuzz run of
// mutated saves that must never crash or hang the load.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "creatures/creature_files.h"
#include "creatures/creature_services.h"
#include "game/daily_update.h"
#include "game/player.h"
#include "game/save_load.h"
#include "game/save_set.h"
#include "game/turn_state.h"
#include "maps/local_store.h"
#include "maps/map_layers.h"
#include "maps/markers.h"
#include "maps/map_view_markers.h"
#include "maps/regions.h"
#include "maps/world_files.h"
#include "objects/flora.h"
#include "objects/map_kinds.h"
#include "objects/object_store.h"
#include "society/game_course.h"
#include "society/quest_records.h"
#include "society/villages.h"
#include "support/play_folder.h"
#include "support/saved_game.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"
#include "base/files.h"
#include "base/platform.h"
#include "work/herblore.h"

namespace {

enum class Damage { Zeroed, Random, Cut, Oversized, Deleted };
const char* damage_name(Damage d) {
    switch (d) {
    case Damage::Zeroed: return "zeroed";
    case Damage::Random: return "random";
    case Damage::Cut: return "cut";
    case Damage::Oversized: return "oversized";
    default: return "deleted";
    }
}
constexpr Damage ALL_DAMAGES[] = {Damage::Zeroed, Damage::Random, Damage::Cut, Damage::Oversized, Damage::Deleted};

void damage_file(const std::string& path, Damage d, uint32_t seed) {
    std::vector<uint8_t> bytes = read_fixture_file(path);
    seed_random(seed);
    auto noise = [](size_t n) {
        std::vector<uint8_t> out(n);
        for (uint8_t& b : out) b = uint8_t(ksm_rand() & 0xFF);
        return out;
    };
    switch (d) {
    case Damage::Zeroed: std::fill(bytes.begin(), bytes.end(), 0); break;
    case Damage::Random: bytes = noise(bytes.size()); break;
    case Damage::Cut: bytes.resize(bytes.size() / 2); break;
    case Damage::Oversized: {
        const std::vector<uint8_t> more = noise(1000);
        bytes.insert(bytes.end(), more.begin(), more.end());
        break;
    }
    case Damage::Deleted: remove_file(path); return;
    }
    write_fixture_file(path, bytes.data(), bytes.size());
}

// A load counts as a rotation of the backups: the numbered backup it rotated
// into and ".BAK" hold the record just loaded, the copies they replaced
// become their previous ones, and the list of the save's files says so.
bool rotated_by_the_load(const PlayFolder& folder, const std::string& name) {
    if (name == "SAVESET.DAT" || name == "SAVESET.CPY") return true;
    const std::string record = folder.read("TESTER/TESTER.KMS");
    for (const std::string backup : {"TESTER.BK0", "TESTER.BK1", "TESTER.BK2", "TESTER.BK3", "TESTER.BK4", "TESTER.BAK"}) {
        if (name == previous_name(backup.c_str())) return true;
        if (name == backup) return folder.read("TESTER/" + name) == record;
    }
    return false;
}

// What a load of the character made of it.
struct LoadResult {
    int code = -1;             // 0 loaded, 10 refused at the start menu, 1 the exit routine
    std::string told;          // the lines the player was shown (notices or the refusal)
};

class DamagedSaves : public ::testing::Test {
protected:
    void SetUp() override {
        world = make_saved_game("TESTER");
        // A second save, so that the files that changed have a previous
        // copy and the backups hold two different records.
        play_a_little(4);
        ASSERT_TRUE(save_character(SAVE_PLAYER));
        good = snapshot_folder("TESTER", true);
    }
    void TearDown() override { skip_message_pauses = false; }

    // The player's way in, as the start menu takes it: the record and the
    // files the load can't do without are checked; a damaged record with a
    // good backup is taken from it (the player says yes); then the game's
    // files are loaded, each from the disk. The checks come first, so the
    // load never has to end the program: it runs in this process.
    // (`world`: the world's files, the cultures and the local map too.)
    LoadResult load(bool world = true) {
        LoadResult r;
        alarm(60);  // a hang ends the test
        messages_suppressed = true;  // what the load tells is kept for the game screen
        clear_load_notices();
        zoom_index_invalidate();
        copy_text(character_name, sizeof character_name, "TESTER");
        std::vector<std::string> told;
        // What a stop or a stranger left in the folder is put right first.
        recover_save_set(character_folder(), &told);
        for (const std::string& t : told) tell_after_load(t);
        told.clear();
        const CharacterCheck check = check_character("TESTER");
        std::vector<std::string> missing;
        for (const LostFile& l : lost_character_files()) missing.push_back(l.line);
        const bool bad_record = check.record != RecordVerdict::Good;
        if (!missing.empty() || (bad_record && check.backup < 0) || check.record == RecordVerdict::TooOld) {
            told = missing;
            told.push_back(check.record_file + ": " + check.reason);
            r.code = 10;
        } else {
            r.code = 0;
            if (bad_record && !restore_empty_character_file()) r.code = 11;
            if (r.code == 0) {
                // As the start of a game: the creature tables of the last
                // load are dropped, the creature file is read at the first
                // map's load.
                reset_creature_tables();
                readguy();
                if (world) crs_records();
                if (world) {
                    if (load_culture_grid() != 1) r.code = 12;
                    load_world_files();
                    load_region_names();
                    zoom_index_invalidate();
                    if (zoom_load_stored(Plr.zoom_origin_x, Plr.zoom_origin_y) != 1 && load_notices().empty())
                        r.code = 13;  // a map lost without a word
                    // The area put together, and the things of the map
                    // judged against their own file.
                    const bool remade[5][5] = {};
                    Zoomer(Plr.zoom_origin_x, Plr.zoom_origin_y);
                    keep_current_map_objects(remade);
                }
            }
            told = load_notices();
        }
        clear_load_notices();
        messages_suppressed = false;
        alarm(0);
        for (const std::string& t : told) r.told += t + "\n";
        return r;
    }

    PlayFolder folder{false};
    FixtureWorld world;
    FolderSnapshot good;
};

bool contains(const std::string& text, const std::string& word) { return text.find(word) != std::string::npos; }
// One of the words separated by '|'.
bool contains_any(const std::string& text, const std::string& words) {
    size_t from = 0;
    for (;;) {
        const size_t bar = words.find('|', from);
        if (contains(text, words.substr(from, bar == std::string::npos ? std::string::npos : bar - from))) return true;
        if (bar == std::string::npos) return false;
        from = bar + 1;
    }
}

TEST_F(DamagedSaves, EachDamagedFileIsTakenFromAGoodCopyOrRefusedAndGoodFilesStayAsTheyWere) {
    struct Row {
        std::vector<const char*> files;  // damaged together
        const char* named;               // the file the player is told of
        const char* copy;                // the good copy used ("" the load refuses)
        std::vector<const char*> repaired;  // files the load may write (the damaged ones)
    } rows[] = {
        // The newest backup: ".BAK" or the numbered copy of the same switch.
        {{"TESTER.KMS"}, "TESTER.KMS", "TESTER.BAK|TESTER.BK3", {"TESTER.KMS"}},
        // The newest backups damaged too: the newest good one is used.
        {{"TESTER.KMS", "TESTER.BAK", "TESTER.BK3"}, "TESTER.KMS", "TESTER.BK2", {"TESTER.KMS"}},
        {{"TESTER.KMS", "TESTER.BAK", "TESTER.BK3", "TESTER.BK2"}, "TESTER.KMS", "", {}},
        {{"WORLD.DAT"}, "WORLD.DAT", "WORLD.BAK", {"WORLD.DAT"}},
        {{"WORLD.DAT", "WORLD.BAK"}, "WORLD.DAT", "", {}},
        {{"kulttuuri.dat"}, "kulttuuri.dat", "kulttuuri.bak", {"kulttuuri.dat"}},
        {{"MARKER.DAT"}, "MARKER.DAT", "save before", {"MARKER.DAT"}},
        {{"TESTER.OBJ"}, "TESTER.OBJ", "save before", {"TESTER.OBJ"}},
        {{"TESTER.VIL"}, "TESTER.VIL", "save before", {"TESTER.VIL", "TESTER.VIL.bad"}},
        {{"ZOOMMAPS.DAT"}, "ZOOMMAPS.DAT", "made anew|maps kept", {"ZOOMMAPS.DAT", "ZOOMINDEX.DAT"}},
        {{"ZOOMINDEX.DAT"}, "ZOOMINDEX.DAT", "rebuilt", {"ZOOMINDEX.DAT"}},
        // The things of the current map: the store's copy of them stands.
        {{"ZOOMMAP.DAT"}, "ZOOMMAP.DAT", "taken from your stored local maps", {}},
        // A backup damaged beside its good file: the good file loads, and
        // nothing else is touched.
        {{"TESTER.BAK"}, "", "", {}},
        {{"TESTER.BK3"}, "", "", {}},
        {{"WORLD.BAK"}, "", "", {}},
        {{"kulttuuri.bak"}, "", "", {}},
        {{"EXTRAMARKER.DAT"}, "EXTRAMARKER.DAT", "save before", {"EXTRAMARKER.DAT"}},
        // Tables the game can do without, with no good copy left: reset,
        // told with what it costs, the damaged file kept aside as ".BAD".
        // (A previous copy of zeros is whole when the table was empty then.)
        {{"EXTRAMARKER.DAT", ".EXTRAMARKER.DAT.prev"}, "EXTRAMARKER.DAT",
         "was reset, and the records of the wildlife|save before", {}},
        {{"MARKER.DAT", ".MARKER.DAT.prev"}, "MARKER.DAT", "was reset, and your marks on the world map|save before", {}},
        // The object store and its previous copy: refused here (the start
        // menu then offers the choice), nothing changed.
        {{"TESTER.OBJ", ".TESTER.OBJ.prev"}, "TESTER.OBJ", "", {}},
        // Files that changed in no save of this game have no earlier copy:
        // their tables start empty or anew, and the next save writes them.
        {{"DATA.DAT"}, "DATA.DAT", "save before|without its objects", {}},
        {{"WORLD.PLM"}, "WORLD.PLM", "save before|starts empty", {}},
        {{"GLOBWEATHER.DAT"}, "GLOBWEATHER.DAT", "save before|starts anew", {}},
        {{"CONSTANT.OBJ"}, "CONSTANT.OBJ", "save before|start blank", {}},
        {{"CONSTANT.CRE"}, "CONSTANT.CRE", "made anew", {"CONSTANT.CRE"}},
        // The region names are written once, with the world: no earlier
        // copy, so the regions are named anew from the land.
        {{"names.dat"}, "names.dat", "named anew", {"names.dat"}},
        {{"TESTER.CRS"}, "TESTER.CRS", "save before|used as they are|made anew", {}},
    };
    uint32_t seed = 1;
    for (const Row& row : rows) {
        for (Damage d : ALL_DAMAGES) {
            std::string label = std::string(row.files.front()) + (row.files.size() > 1 ? "+" : "") + " " +
                                damage_name(d);
            SCOPED_TRACE(label);
            restore_folder("TESTER", good);
            for (const char* f : row.files) damage_file(folder.file(std::string("TESTER/") + f), d, ++seed);
            const FolderSnapshot damaged = snapshot_folder("TESTER");
            // A file of zeros already (blank templates, empty records) is
            // not damaged by zeroing it.
            if (damaged.same_as(good)) continue;
            const LoadResult r = load();
            if (row.named[0] == 0) {
                // Loaded from the good file without a word; only the damaged
                // backup differs from the save.
                EXPECT_EQ(r.code, 0) << r.told;
                EXPECT_EQ(r.told, "");
                for (const std::string& name : snapshot_folder("TESTER").differences(good)) {
                    bool allowed = name == "msglog.txt" || rotated_by_the_load(folder, name);
                    for (const char* f : row.files) allowed = allowed || name == f;
                    EXPECT_TRUE(allowed) << name << " changed";
                }
                continue;
            }
            if (row.copy[0] == 0) {
                // Refused, with the file named, and nothing changed at all.
                EXPECT_EQ(r.code, 10) << r.told;
                EXPECT_TRUE(contains(r.told, row.named)) << r.told;
                std::string difference;
                EXPECT_TRUE(snapshot_folder("TESTER").same_as(damaged, &difference)) << difference;
                continue;
            }
            EXPECT_EQ(r.code, 0) << r.told;
            // The player is told which file was bad and what was used.
            EXPECT_TRUE(contains(r.told, row.named)) << r.told;
            EXPECT_TRUE(contains_any(r.told, row.copy)) << r.told;
            // Every good file and backup is byte for byte as it was; only
            // the damaged files, the manifest (and its copy) and the message
            // log may change.
            const FolderSnapshot after = snapshot_folder("TESTER");
            for (const std::string& name : after.differences(good)) {
                bool allowed = name == "SAVESET.DAT" || name == "SAVESET.CPY" || name == "msglog.txt" ||
                               rotated_by_the_load(folder, name);
                for (const char* f : row.files) allowed = allowed || name == f || name == std::string(f) + ".BAD";
                for (const char* f : row.repaired) allowed = allowed || name == f;
                EXPECT_TRUE(allowed) << name << " changed";
            }
            // A repaired file is whole again: a second load needs no repair.
            if (!row.repaired.empty() && std::string(row.named) != "ZOOMMAPS.DAT") {
                const LoadResult again = load();
                EXPECT_EQ(again.code, 0);
                EXPECT_EQ(again.told, "") << again.told;
            }
        }
    }
}

// The files a later part of the game added to the folder: plant knowledge,
// quests, map markers, the spirits' daily trace and the game course's tasks.
class DamagedTables : public DamagedSaves {
protected:
    void SetUp() override {
        DamagedSaves::SetUp();
        played = play_with_plants_quests_and_markers();
        good = snapshot_folder("TESTER", true);
    }
    // Folders a case left (a folder in a file's place, kept aside) go with it.
    void clear_folders() {
        for (const DirEntry& d : list_matching("TESTER/*"))
            if (d.is_dir) std::filesystem::remove_all("TESTER/" + d.name);
    }
    PlayedTables played;
};

TEST_F(DamagedTables, EachDamagedFileIsTakenFromTheSaveBeforeOrKeptAsideResetAndToldOnce) {
    char quest_file[24], other_file[24];
    quest_file_name(played.quest, quest_file, sizeof quest_file);
    quest_file_name(played.other_quest, other_file, sizeof other_file);
    struct Row {
        std::string file;
        std::string named;   // what the player is told of
        std::vector<uint8_t> others;  // another quest's or character's file
    } rows[] = {
        {"HERBLORE.DAT", "HERBLORE.DAT", in_another_order(good.bytes.at("HERBLORE.DAT"), sizeof(HerbloreRecord))},
        {quest_file, "Collecting branches", good.bytes.at(other_file)},
        {"MVMARKER.DAT", "MVMARKER.DAT", in_another_order(good.bytes.at("MVMARKER.DAT"), sizeof(MapViewMarker))},
        {"EQUIP.DAT", "EQUIP.DAT", {'7', '\n'}},
        {"taskdata.ksm", "taskdata.ksm", in_another_order(good.bytes.at("taskdata.ksm"), sizeof(CourseTaskRecord))},
    };
    for (const Row& row : rows) {
        const std::string prev = previous_name(row.file.c_str());
        ASSERT_TRUE(good.bytes.count(prev)) << row.file << " has no previous copy to test with";
        const std::vector<uint8_t>& before = good.bytes.at(prev);
        for (Attack a : ALL_ATTACKS) {
            for (bool copy_whole : {true, false}) {
                SCOPED_TRACE(row.file + ", " + attack_name(a) + (copy_whole ? "" : ", no whole copy"));
                clear_folders();
                restore_folder("TESTER", good);
                attack_file(folder.file("TESTER/" + row.file), a, row.others);
                if (!copy_whole) attack_file(folder.file("TESTER/" + prev), Attack::FlippedBit, {});
                const FolderSnapshot damaged = snapshot_folder("TESTER");
                const LoadResult r = load(false);
                ASSERT_EQ(r.code, 0) << r.told;
                // Told on the game screen, by the file's name or its quest's
                // title; a quest with no whole copy has no title to trust.
                EXPECT_TRUE(contains(r.told, copy_whole ? row.named : row.file)) << r.told;
                const bool whole_again = copy_whole;
                const std::string on_disk = folder.exists("TESTER/" + row.file) && !is_folder(folder.file("TESTER/" + row.file))
                                                ? folder.read("TESTER/" + row.file) : std::string("(none)");
                if (whole_again) {
                    EXPECT_TRUE(contains(r.told, "taken from the save before")) << r.told;
                    EXPECT_EQ(on_disk, std::string(before.begin(), before.end()));
                } else {
                    EXPECT_TRUE(contains_any(r.told, "was reset|left out")) << r.told;
                    if (a != Attack::Missing) {
                        EXPECT_TRUE(contains(r.told, row.file + ".BAD")) << r.told;
                        EXPECT_TRUE(folder.exists("TESTER/" + row.file + ".BAD"));
                    }
                }
                // A folder in the file's place is moved aside, once.
                if (a == Attack::Folder) { EXPECT_TRUE(is_folder(folder.file("TESTER/" + row.file + ".BAD/inside"))); }
                // What the game holds now.
                if (row.file == "HERBLORE.DAT") {
                    std::vector<uint8_t> table;
                    for (const HerbloreRecord& h : herblore)
                        if (h.plant.name[0]) {
                            const auto* b = reinterpret_cast<const uint8_t*>(&h);
                            table.insert(table.end(), b, b + sizeof h);
                        }
                    // The knowledge of the save before survives; with no
                    // whole copy it starts as a new character's.
                    if (whole_again) EXPECT_EQ(table, before);
                    else EXPECT_EQ(table.size() / sizeof(HerbloreRecord), size_t(load_flora_index()));
                    // The file in its place is that table, whole: damaged
                    // again, it is what comes back.
                    EXPECT_EQ(on_disk, std::string(table.begin(), table.end()));
                }
                if (row.file == quest_file) {
                    QuestHeader h;
                    EXPECT_EQ(find_quest_header(played.quest, h), whole_again);
                    const int listed = scan_quest_files("[uncompleted]");
                    EXPECT_EQ(std::count(quest_scan_ids.begin(), quest_scan_ids.begin() + listed, played.quest),
                              whole_again ? 1 : 0);
                    EXPECT_TRUE(find_quest_header(played.other_quest, h));
                }
                if (row.file == "taskdata.ksm") {
                    EXPECT_EQ(Plr.course_task >= 0, whole_again);
                    // An ended course leaves no task file, never an empty one.
                    EXPECT_NE(on_disk, "");
                }
                // Every whole file and backup byte for byte as it was.
                for (const std::string& name : snapshot_folder("TESTER").differences(damaged)) {
                    const bool allowed = name == "SAVESET.DAT" || name == "SAVESET.CPY" || name == "msglog.txt" ||
                                         rotated_by_the_load(folder, name) || name == row.file ||
                                         name == row.file + ".BAD" || name == prev || name == prev + ".BAD";
                    EXPECT_TRUE(allowed) << name << " changed";
                    if (name == prev) { EXPECT_FALSE(whole_again) << "a whole previous copy is never touched"; }
                }
                // Told once: the next load finds nothing to tell.
                const LoadResult again = load(false);
                EXPECT_EQ(again.code, 0);
                EXPECT_EQ(again.told, "") << again.told;
                // And the next save and load work.
                if (a == Attack::Folder) {
                    ASSERT_TRUE(save_character(SAVE_QUIET));
                    EXPECT_EQ(load(false).told, "");
                }
            }
        }
    }
}

// The list of the save's files and its copy both damaged, together with
// files whose damage their own format can't see: each file is judged against
// the other copies the save keeps of it, the player is told which files
// nothing vouches for, and the saves that follow, in this game and the next,
// never write them over their backups (the record's, the world's, the
// cultures').
TEST_F(DamagedSaves, WithTheListAndItsCopyLostNoBackupTakesAFileNothingVouchesFor) {
    auto spoil = [&](const char* name, size_t at, size_t count, uint8_t value, bool flip) {
        std::vector<uint8_t> bytes = read_fixture_file(folder.file(std::string("TESTER/") + name));
        EXPECT_GE(bytes.size(), at + count) << name;
        for (size_t i = at; i < at + count && i < bytes.size(); ++i) bytes[i] = flip ? uint8_t(bytes[i] ^ value) : value;
        write_fixture_file(folder.file(std::string("TESTER/") + name), bytes.data(), bytes.size());
        return bytes;
    };
    spoil("SAVESET.DAT", 40, 1, 0x04, true);
    spoil("SAVESET.CPY", 40, 1, 0x04, true);
    const std::vector<uint8_t> record = spoil("TESTER.KMS", offsetof(PlayerRecord, plr_inv_id), 101, 0xFF, false);
    const std::vector<uint8_t> cultures = spoil("kulttuuri.dat", 3000, 1, 0x01, true);
    const std::vector<uint8_t> land = spoil("WORLD.DAT", size_t(map_index(1500, 1000)), 1, 0x01, true);

    const LoadResult r = load();
    ASSERT_EQ(r.code, 0) << r.told;
    EXPECT_TRUE(contains(r.told, "SAVESET.DAT, the list of your save's files, and its copy SAVESET.CPY are both "
                                 "damaged"))
        << r.told;
    EXPECT_TRUE(contains(r.told, "No copy of your save vouches for these files, so they could not be checked")) << r.told;
    // Each named once, in one line.
    for (const char* name : {"TESTER.KMS", "kulttuuri.dat", "WORLD.DAT"}) {
        const size_t at = r.told.find(name);
        EXPECT_TRUE(at != std::string::npos && r.told.find(name, at + 1) == std::string::npos) << name << r.told;
    }

    // The game goes on: the start refreshes the world's backup, the cultures
    // are written with their backup, and the player saves twice.
    messages_suppressed = true;
    std::vector<uint8_t> world;
    if (read_character_file("WORLD.DAT", world, size_t(WORLD_FILE_SIZE)) != FileVerdict::Damaged)
        write_character_file("WORLD.BAK", world.data(), world.size());
    save_culture_grid();
    ASSERT_TRUE(save_character(SAVE_QUIET));
    ASSERT_TRUE(save_character(SAVE_QUIET));
    messages_suppressed = false;
    clear_load_notices();
    const FolderSnapshot after = snapshot_folder("TESTER", true);
    for (const char* name : {"TESTER.BAK", "TESTER.BK0", "TESTER.BK1", "TESTER.BK2", "TESTER.BK3", "TESTER.BK4",
                             "kulttuuri.bak", "WORLD.BAK"}) {
        if (!good.bytes.count(name)) continue;
        EXPECT_TRUE(after.bytes.at(name) == good.bytes.at(name)) << name << " was written over";
    }
    for (const auto& [name, bytes] : after.bytes) {
        if (name == "TESTER.KMS" || name == "kulttuuri.dat" || name == "WORLD.DAT") continue;
        EXPECT_NE(bytes, record) << name;
        EXPECT_NE(bytes, cultures) << name;
        EXPECT_NE(bytes, land) << name;
    }

    // The next game loads what those saves wrote, without a word, and its
    // load and saves keep the backups as the player was told they are kept.
    const LoadResult next = load();
    ASSERT_EQ(next.code, 0) << next.told;
    EXPECT_EQ(next.told, "");
    messages_suppressed = true;
    std::vector<uint8_t> world_again;
    if (read_character_file("WORLD.DAT", world_again, size_t(WORLD_FILE_SIZE)) != FileVerdict::Damaged)
        write_character_file("WORLD.BAK", world_again.data(), world_again.size());
    save_culture_grid();
    ASSERT_TRUE(save_character(SAVE_QUIET));
    messages_suppressed = false;
    clear_load_notices();
    const FolderSnapshot later = snapshot_folder("TESTER", true);
    for (const char* name : {"TESTER.BAK", "TESTER.BK0", "TESTER.BK1", "TESTER.BK2", "TESTER.BK3", "TESTER.BK4",
                             "kulttuuri.bak", "WORLD.BAK"}) {
        if (!good.bytes.count(name)) continue;
        EXPECT_TRUE(later.bytes.at(name) == good.bytes.at(name)) << name << " was written over in the next game";
    }
}

TEST_F(DamagedSaves, TheTableOfFilesKnowsEveryFileASaveWritesAndWhatLosingItCosts) {
    // The files of a save made on a local map, then on the world map.
    std::set<std::string> written;
    auto take = [&] {
        SaveManifest m;
        ASSERT_TRUE(read_save_manifest_in("TESTER", m));
        for (const SaveSetEntry& e : m.entry)
            if (!(e.flags & SET_JOURNAL)) written.insert(e.name);  // the save set's own
        for (const DirEntry& d : list_matching("TESTER/*"))
            if (d.name[0] != '.' && d.name != SAVE_MANIFEST_FILE && d.name != SAVE_JOURNAL_FILE && d.name != "msglog.txt") written.insert(d.name);
    };
    take();
    copy_text(Plr.map_name, "BIGMAP");
    ASSERT_TRUE(save_character(SAVE_PLAYER));
    take();
    for (const std::string& name : written) {
        const CharacterFileKind* kind = character_file_kind(name.c_str());
        ASSERT_NE(kind, nullptr) << name << " is written by a save but not in the table";
        // Its cost is in the catalogue, in words.
        const std::string words = file_loss_words(name.c_str());
        EXPECT_FALSE(words.empty() || words[0] == '.' || words[0] == '!') << name << ": " << words;
    }
    // The three the game cannot simply go on without, and only the object
    // store may be reset at the player's word.
    for (const char* name : {"TESTER.KMS", "WORLD.DAT", "TESTER.OBJ"}) {
        ASSERT_TRUE(written.count(name)) << name;
        EXPECT_EQ(character_file_kind(name)->loss, FileLoss::Essential) << name;
        EXPECT_EQ(character_file_kind(name)->player_may_reset, std::string(name) == "TESTER.OBJ") << name;
    }
    for (const char* name : {"CONSTANT.OBJ", "WORLD.BAK", "TESTER.BK2", "EXTRAMARKER.DAT", "ZOOMMAPS.DAT"})
        EXPECT_NE(character_file_kind(name)->loss, FileLoss::Essential) << name;
    // The region names are written with the world and listed by the save.
    ASSERT_TRUE(written.count("names.dat"));
    SaveSetEntry names;
    copy_text(character_name, sizeof character_name, "TESTER");
    EXPECT_TRUE(save_set_entry("names.dat", names) && (names.flags & SET_SUM));
    EXPECT_EQ(character_file_kind("names.dat")->loss, FileLoss::Remade);
    // Every row's words are in the catalogue (quest files and logs included,
    // which this save has none of).
    for (const CharacterFileKind& k : character_file_kinds()) {
        const std::string words = message_by_key(k.cost_key);
        EXPECT_NE(words[0], '.') << k.pattern << ": " << words;
    }
}

TEST_F(DamagedSaves, TooOldOnlyForARecordReallyOfAnOldFormat) {
    PlayerRecord rec;
    ASSERT_TRUE(read_player_record(folder.file("TESTER/TESTER.KMS"), rec));
    struct Case {
        const char* label;
        int32_t version;
        bool garble_map;
        RecordVerdict expected;
    } cases[] = {
        {"format 300", 300, false, RecordVerdict::TooOld},
        {"format 317", 317, false, RecordVerdict::TooOld},
        {"format 318", 318, false, RecordVerdict::Good},
        {"format 300 with a garbled map name", 300, true, RecordVerdict::Damaged},
        {"format far in the future", 90000, false, RecordVerdict::Damaged},
        {"negative format", -5, false, RecordVerdict::Damaged},
    };
    for (const Case& c : cases) {
        PlayerRecord r = rec;
        r.plr_version = c.version;
        if (c.garble_map) r.map_name[2] = char(200);
        EXPECT_EQ(record_fields_verdict(r), c.expected) << c.label;
    }
    // A random body behind a good name is damaged, never too old.
    seed_random(99);
    for (int i = 0; i < 50; ++i) {
        PlayerRecord r;
        auto* bytes = reinterpret_cast<uint8_t*>(&r);
        for (size_t k = 0; k < sizeof r; ++k) bytes[k] = uint8_t(ksm_rand());
        std::memcpy(r.name, rec.name, sizeof r.name);
        EXPECT_EQ(record_fields_verdict(r), RecordVerdict::Damaged) << i;
    }
}

TEST_F(DamagedSaves, AMissingRecordWithGoodBackupsIsListedAndOffered) {
    remove_file(folder.file("TESTER/TESTER.KMS"));
    const CharacterCheck c = check_character("TESTER");
    EXPECT_EQ(c.record, RecordVerdict::Missing);
    EXPECT_EQ(c.name, "TESTER");
    EXPECT_TRUE(c.backup_file == "TESTER.BAK" || c.backup_file == "TESTER.BK3") << c.backup_file;
    EXPECT_GE(c.backup_days, 1);
    // But a dead character (whose folder could not be removed) stays dead.
    folder.write("TESTER/TESTER.KMS.DEAD", "");
    const CharacterCheck dead = check_character("TESTER");
    EXPECT_EQ(dead.record, RecordVerdict::Missing);
    EXPECT_EQ(dead.backup, -1);
}

// Mutated saves: bytes flipped, runs overwritten, files cut, grown or
// swapped for another file of the save; stored local maps damaged one by
// one inside the store (their bytes, a thing's place, their cell); one file
// or several, the list of the save's files among them in every fourth run;
// and the installation's flora files mutated the same ways. The load may
// refuse, repair or end through the exit routine with a message, but never
// crash or hang; a single damaged file of the later tables (plant
// knowledge, quests, markers, the trace, the course) and a single damaged
// stored map of the area are always told, a flora file the start-up check
// finds broken is named by it, and neither the load nor the save after it
// ever copies damaged bytes into another file of the save.
// A place a save holds off the map, whether its file is vouched for (the
// game's own commit wrote the bytes) or nothing vouches for it (the list and
// its copy lost): the load leaves the record out, or forgets the place where
// the record can do without it, and says so; nothing it keeps in memory
// points off the map, and the next load of what the game saved is silent.
TEST_F(DamagedTables, PlacesOffTheMapAreLeftOutOrForgottenAndTold) {
    char quest_file[24];
    quest_file_name(played.quest, quest_file, sizeof quest_file);
    // The file's bytes as the game's own commit writes them: its save
    // vouches for them.
    auto seal = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        begin_save_commit();
        write_character_file(name.c_str(), bytes.data(), bytes.size());
        ASSERT_TRUE(end_save_commit()) << name;
    };
    auto lose_the_lists = [&] {
        for (const char* name : {"SAVESET.DAT", "SAVESET.CPY"}) {
            std::vector<uint8_t> bytes = read_fixture_file(folder.file(std::string("TESTER/") + name));
            bytes[40] ^= 0x04;
            write_fixture_file(folder.file(std::string("TESTER/") + name), bytes.data(), bytes.size());
        }
    };
    auto file = [&](const std::string& name) { return read_fixture_file(folder.file("TESTER/" + name)); };
    constexpr int32_t FAR = 40000, NEGATIVE = -7, LOWEST = INT32_MIN;
    auto on_map = [](int x, int y) { return (x == 0 && y == 0) || in_world_grid(x, y); };
    // A creature of the file (its first record made a person of the place
    // when the file holds none).
    auto plant_creature = [&](size_t field, int32_t x, int32_t y) {
        std::vector<uint8_t> bytes = file("TESTER.CRS");
        ASSERT_GE(bytes.size(), sizeof(CreatureRecord));
        size_t at = 0;
        while (at + sizeof(CreatureRecord) < bytes.size() && bytes[at + offsetof(CreatureRecord, cre_class)] == 0)
            at += sizeof(CreatureRecord);
        if (bytes[at + offsetof(CreatureRecord, cre_class)] == 0) {
            at = 0;
            bytes[offsetof(CreatureRecord, cre_class)] = CRE_CLASS_HUMAN;
            put_le32(&bytes[offsetof(CreatureRecord, sotu)], uint32_t(CRE_REF_BASE));
        }
        put_le32(&bytes[at + field], uint32_t(x));
        put_le32(&bytes[at + field + (field == offsetof(CreatureRecord, trail_x) ? 80 : field ==
                                      offsetof(CreatureRecord, task_x) ? 40 : 4)], uint32_t(y));
        seal("TESTER.CRS", bytes);
    };
    auto creatures_on_map = [&] {
        for (const CreatureRecord& r : crs_records()) {
            if (r.cre_class == 0) continue;
            if (!on_map(r.home_x, r.home_y) || !on_map(r.Viimeisin_X, r.Viimeisin_Y) || !on_map(r.flee_x, r.flee_y))
                return false;
            for (int i = 0; i < 20; ++i)
                if (!on_map(r.trail_x[i], r.trail_y[i])) return false;
            for (int k = 0; k < 10; ++k)
                if (!on_map(r.task_x[k], r.task_y[k])) return false;
        }
        return true;
    };
    auto markers_on_map = [&] {
        for (const Marker& m : Markers)
            if (m.world_x != 0 && (!in_world_grid(m.world_x, m.world_y) || m.zoomout_x < 0 || m.zoomout_x > 64))
                return false;
        for (const AreaEvent& e : AreaEvents)
            if (e.type != 0 && !in_world_grid(e.x, e.y)) return false;
        return true;
    };
    auto marker_record = [&](int16_t wx, int16_t wy, int32_t zoomout) {
        std::vector<uint8_t> bytes = file("MARKER.DAT");
        Marker m{};
        m.world_x = wx;
        m.world_y = wy;
        m.last_visit = 3;
        m.zoomout_x = m.zoomout_y = zoomout;
        std::memcpy(&bytes[size_t(MARKER_COUNT - 1) * sizeof m], &m, sizeof m);
        seal("MARKER.DAT", bytes);
    };
    struct Case {
        const char* what;
        std::function<void()> plant;
        std::string told;  // words of the line (one of several, '|')
        std::function<bool()> whole;
    };
    const std::vector<Case> cases = {
        {"the record's local map lies off the world",
         [&] {
             std::vector<uint8_t> bytes = file("TESTER.KMS");
             put_le32(&bytes[offsetof(PlayerRecord, zoom_origin_x)], uint32_t(FAR));
             seal("TESTER.KMS", bytes);
         },
         "its position is garbled", [&] { return in_world_grid(Plr.zoom_origin_x, Plr.zoom_origin_y); }},
        {"the player stands on the column past the world's last",
         [&] {
             std::vector<uint8_t> bytes = file("TESTER.KMS");
             put_le32(&bytes[offsetof(PlayerRecord, x)], uint32_t(WORLD_W));
             seal("TESTER.KMS", bytes);
         },
         "its position is garbled", [&] { return in_world_grid(player_x, player_y); }},
        {"a creature's home lies off the world",
         [&] { plant_creature(offsetof(CreatureRecord, home_x), FAR, 5); },
         "held creatures whose places lay outside the world (1 of them); they were left out", creatures_on_map},
        {"a creature stood at the lowest number",
         [&] { plant_creature(offsetof(CreatureRecord, Viimeisin_X), LOWEST, LOWEST); },
         "held creatures whose places lay outside the world (1 of them)", creatures_on_map},
        {"a creature remembers a trail square off the map",
         [&] { plant_creature(offsetof(CreatureRecord, trail_x), NEGATIVE, 100); },
         "1 creatures remembered squares outside the world; they forgot those squares", creatures_on_map},
        {"a creature's task leads off the map",
         [&] { plant_creature(offsetof(CreatureRecord, task_x), 100, FAR); },
         "remembered squares outside the world", creatures_on_map},
        {"a creature's refuge lies off the map",
         [&] { plant_creature(offsetof(CreatureRecord, flee_x), LOWEST, 3); },
         "remembered squares outside the world", creatures_on_map},
        {"a creature template's home lies off the world",
         [&] {
             std::vector<uint8_t> bytes = file("CONSTANT.CRE");
             put_le32(&bytes[3 * sizeof(CreatureRecord) + offsetof(CreatureRecord, home_x)], uint32_t(FAR));
             seal("CONSTANT.CRE", bytes);
         },
         "CONSTANT.CRE was damaged; the creature templates are made anew",
         [&] {
             for (const CreatureRecord& t : CreTemplates)
                 if (!on_map(t.home_x, t.home_y)) return false;
             return true;
         }},
        {"a stored map and its index entry of a cell off the world",
         [&] {
             std::vector<uint8_t> index = file("ZOOMINDEX.DAT"), maps = file("ZOOMMAPS.DAT");
             const size_t n = index.size() / sizeof(ZoomIndexEntry) - 1;
             ASSERT_GE(n, size_t(1));
             ASSERT_GE(maps.size(), (n + 1) * sizeof(ZoomMap));
             put_le32(&index[n * sizeof(ZoomIndexEntry) + offsetof(ZoomIndexEntry, world_x)], uint32_t(LOWEST));
             put_le32(&maps[n * sizeof(ZoomMap)], uint32_t(LOWEST));
             begin_save_commit();
             write_character_file("ZOOMINDEX.DAT", index.data(), index.size());
             write_character_file("ZOOMMAPS.DAT", maps.data(), maps.size());
             ASSERT_TRUE(end_save_commit());
         },
         "ZOOMMAPS.DAT held records of places outside the world (1 of them); they were left out",
         [&] {
             const std::vector<uint8_t> index = file("ZOOMINDEX.DAT");
             for (size_t at = sizeof(ZoomIndexEntry); at + sizeof(ZoomIndexEntry) <= index.size();
                  at += sizeof(ZoomIndexEntry)) {
                 const int x = int32_t(get_le32(&index[at + 4])), y = int32_t(get_le32(&index[at + 8]));
                 if (!(x == -1 && y == -1) && !in_world_grid(x, y)) return false;
             }
             return true;
         }},
        {"an owned thing was taken at a cell off the world",
         [&] {
             std::vector<uint8_t> bytes = file("TESTER.OBJ");
             size_t at = 0;
             while (at + sizeof(ObjectRecord) < bytes.size() && bytes[at + offsetof(ObjectRecord, item_class)] == 0)
                 at += sizeof(ObjectRecord);
             ASSERT_NE(bytes[at + offsetof(ObjectRecord, item_class)], 0) << "a thing in the file";
             const int16_t x = 30000, y = 5;
             std::memcpy(&bytes[at + offsetof(ObjectRecord, x)], &x, 2);
             std::memcpy(&bytes[at + offsetof(ObjectRecord, y)], &y, 2);
             seal("TESTER.OBJ", bytes);
         },
         "TESTER.OBJ held places outside the world (1 of them); they were forgotten",
         [&] {
             for (const ObjectRecord& o : Objects)
                 if (o.item_class != 0 && !on_map(o.x, o.y)) return false;
             return true;
         }},
        {"a marker of a cell off the world", [&] { marker_record(-300, 12, 0); },
         "MARKER.DAT held records of places outside the world (1 of them); they were left out", markers_on_map},
        {"a marker's way out lies off its cell", [&] { marker_record(1500, 1000, 70000); },
         "MARKER.DAT held places outside the world (1 of them); they were forgotten", markers_on_map},
        {"a happening centred off the world",
         [&] {
             std::vector<uint8_t> bytes = file("EXTRAMARKER.DAT");
             AreaEvent e{};
             e.type = AREA_ANIMALS;
             e.x = LOWEST;
             e.y = 40;
             e.radius = 100;
             e.last_day = 1 << 30;
             std::memcpy(&bytes[0], &e, sizeof e);
             seal("EXTRAMARKER.DAT", bytes);
         },
         "EXTRAMARKER.DAT held records of places outside the world (1 of them)", markers_on_map},
        {"a village's centre and a cell off the world",
         [&] {
             VillageRecord v{};
             v.isox = FAR;
             v.isoy = 7;
             v.cell_x[0] = 65000;
             v.cell_y[0] = 3;
             v.cell_x[1] = 1500;
             v.cell_y[1] = 1001;
             ASSERT_TRUE(save_village(777, v));
             messages_suppressed = true;
             ASSERT_TRUE(save_character(SAVE_QUIET));
             messages_suppressed = false;
         },
         "TESTER.VIL held places outside the world (2 of them); they were forgotten",
         [&] {
             const VillageRecord v = load_village(777);
             return v.soc == 777 && v.isox == 0 && v.isoy == 0 && v.cell_x[0] == 0 && v.cell_x[1] == 1500;
         }},
        {"a quest's area off the world",
         [&] {
             QuestRecord q;
             ASSERT_EQ(read_quest_record(played.quest, q), 1);
             q.area_x = 5;
             q.area_y = LOWEST;
             begin_save_commit();
             ASSERT_TRUE(write_quest_record(q));
             ASSERT_TRUE(end_save_commit());
         },
         "The quest 'Collecting branches' (" + std::string(quest_file) + ") was damaged; it was taken from the save "
         "before",
         [&] {
             QuestRecord q;
             return read_quest_record(played.quest, q) == 1 && q.area_x != 5 && in_world_grid(q.area_x, q.area_y);
         }},
        {"with the lists lost, a quest's place off the world",
         [&] {
             QuestRecord q;
             ASSERT_EQ(read_quest_record(played.quest, q), 1);
             q.location_x = FAR;
             ASSERT_TRUE(write_quest_record(q));
             lose_the_lists();
         },
         ("quest 'Collecting branches' could not be read|quest 'Collecting branches' (|quest file " +
          std::string(quest_file) + " is damaged"),
         [&] {
             QuestRecord q;
             return read_quest_record(played.quest, q) == 0 || in_world_grid(q.location_x, q.location_y);
         }},
        {"a map marker off the world",
         [&] {
             std::vector<uint8_t> bytes = file("MVMARKER.DAT");
             put_le32(&bytes[offsetof(MapViewMarker, y)], uint32_t(FAR));
             seal("MVMARKER.DAT", bytes);
         },
         "MVMARKER.DAT held records of places outside the world (1 of them); they were left out", [&] {
             for (const MapViewMarker& m : read_map_view_markers())
                 if (!on_map(m.x, m.y)) return false;
             return true;
         }},
        {"with the lists lost, a map marker off the world",
         [&] {
             std::vector<uint8_t> bytes = file("MVMARKER.DAT");
             put_le32(&bytes[offsetof(MapViewMarker, x)], uint32_t(LOWEST));
             write_fixture_file(folder.file("TESTER/MVMARKER.DAT"), bytes.data(), bytes.size());
             lose_the_lists();
         },
         "MVMARKER.DAT is damaged|MVMARKER.DAT was damaged", [&] {
             for (const MapViewMarker& m : read_map_view_markers())
                 if (!on_map(m.x, m.y)) return false;
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restore_folder("TESTER", good);
        c.plant();
        const LoadResult r = load();
        clear_folders();
        EXPECT_EQ(r.code, 0) << r.told;
        if (r.code != 0) continue;
        EXPECT_TRUE(contains_any(r.told, c.told)) << r.told;
        EXPECT_TRUE(c.whole());
        // What the game saves next holds nothing off the map: its load is
        // silent.
        messages_suppressed = true;
        const bool saved = save_character(SAVE_QUIET);
        messages_suppressed = false;
        clear_load_notices();
        EXPECT_TRUE(saved);
        const LoadResult again = load();
        clear_folders();
        EXPECT_EQ(again.code, 0) << again.told;
        EXPECT_EQ(again.told, "");
        EXPECT_TRUE(c.whole());
    }
}

// What a load and the save after it did to a folder attacked from `before`:
// no file but an attacked one (and what was kept aside) holds the bytes an
// attack left (`left`: name, size and sum); every file the attacks left
// whole is still whole somewhere the game loads it from, or was loaded as
// it was (the save then wrote the game that went on from it: no word of
// the load but the line of the files nothing vouched for names it).
// (The lists, the rotating backups and previous copies, which every load and
// save moves on, and the store of local maps, written in place, are left
// to the other checks.)
struct Left {
    std::string name;
    FileState state;
};
void expect_nothing_lost(const FolderSnapshot& before, const std::set<std::string>& attacked,
                         const std::vector<Left>& left, const std::string& told, const std::string& what) {
    const FolderSnapshot after = snapshot_folder("TESTER");
    std::set<std::pair<long long, uint32_t>> whole, had;
    for (const auto& [name, state] : after.files)
        if (name.find(".BAD") == std::string::npos && name.find(".bad") == std::string::npos)
            whole.insert({state.size, state.sum});
    for (const auto& [name, state] : before.files) had.insert({state.size, state.sum});
    // (An attacked file left as the attack left it is no copy of another's
    // damage, though two attacks may leave the same bytes.)
    auto as_attacked = [&](const std::string& name, const FileState& state) {
        for (const Left& l : left)
            if (l.name == name && l.state == state) return true;
        return false;
    };
    for (const Left& l : left)
        for (const auto& [name, state] : after.files) {
            if (name == l.name || name.find(".BAD") != std::string::npos || name.find(".bad") != std::string::npos ||
                had.count({state.size, state.sum}) || as_attacked(name, state))
                continue;
            EXPECT_FALSE(state == l.state) << what << ": " << name << " took the damaged bytes of " << l.name;
        }
    auto loaded_as_it_was = [&](const std::string& name) {
        if (!after.files.count(name)) return false;
        for (size_t from = 0; from < told.size();) {
            const size_t end = std::min(told.find('\n', from), told.size());
            const std::string line = told.substr(from, end - from);
            if (contains(line, name) && !contains(line, "No copy of your save vouches for these files")) return false;
            from = end + 1;
        }
        return true;
    };
    for (const auto& [name, state] : before.files) {
        const CharacterFileKind* kind = character_file_kind(name.c_str());
        if (attacked.count(name) || !kind || kind->loss == FileLoss::Backup || name.rfind("ZOOM", 0) == 0) continue;
        EXPECT_TRUE(whole.count({state.size, state.sum}) || loaded_as_it_was(name)) << what << ": " << name
                                                                                    << " was lost\n" << told;
    }
    // Every place of the store of local maps is stored still, while the
    // attacks left the maps themselves alone.
    if (attacked.count("ZOOMMAPS.DAT") || attacked.count("ZOOMPREV.DAT")) return;
    auto cells = [](const std::vector<uint8_t>& index) {
        std::set<std::pair<int32_t, int32_t>> out;
        for (size_t at = sizeof(ZoomIndexEntry); at + sizeof(ZoomIndexEntry) <= index.size(); at += sizeof(ZoomIndexEntry)) {
            ZoomIndexEntry e;
            std::memcpy(&e, &index[at], sizeof e);
            if (!(e.world_x == -1 && e.world_y == -1)) out.insert({e.world_x, e.world_y});
        }
        return out;
    };
    const std::set<std::pair<int32_t, int32_t>> now = cells(read_fixture_file("TESTER/ZOOMINDEX.DAT"));
    for (const auto& cell : cells(before.bytes.at("ZOOMINDEX.DAT")))
        EXPECT_TRUE(now.count(cell)) << what << ": the stored map of " << cell.first << "," << cell.second
                                     << " was lost\n" << told;
}

// With the list of the save's files and its copy lost, the index of the
// stored local maps is no witness against them: checksums damaged in it
// never cost a stored map; the index is rebuilt from the maps, and told.
TEST_F(DamagedSaves, WithTheListsLostADamagedIndexNeverCostsAStoredMap) {
    remove_file(folder.file("TESTER/SAVESET.DAT"));
    remove_file(folder.file("TESTER/SAVESET.CPY"));
    std::vector<uint8_t> index = read_fixture_file(folder.file("TESTER/ZOOMINDEX.DAT"));
    std::set<std::pair<int32_t, int32_t>> cells;
    for (size_t at = sizeof(ZoomIndexEntry); at + sizeof(ZoomIndexEntry) <= index.size(); at += sizeof(ZoomIndexEntry)) {
        ZoomIndexEntry e;
        std::memcpy(&e, &index[at], sizeof e);
        if (e.world_x != -1) cells.insert({e.world_x, e.world_y});
        index[at + offsetof(ZoomIndexEntry, unused)] ^= 0x01;  // the map's checksum
    }
    ASSERT_FALSE(cells.empty());
    write_fixture_file(folder.file("TESTER/ZOOMINDEX.DAT"), index.data(), index.size());
    const LoadResult r = load();
    ASSERT_EQ(r.code, 0) << r.told;
    EXPECT_TRUE(contains(r.told, "ZOOMINDEX.DAT could not be checked; the index of your local maps was rebuilt from "
                                 "the maps themselves"))
        << r.told;
    EXPECT_FALSE(contains_any(r.told, "stored local map|made anew")) << r.told;
    index = read_fixture_file(folder.file("TESTER/ZOOMINDEX.DAT"));
    for (size_t at = sizeof(ZoomIndexEntry); at + sizeof(ZoomIndexEntry) <= index.size(); at += sizeof(ZoomIndexEntry)) {
        ZoomIndexEntry e;
        std::memcpy(&e, &index[at], sizeof e);
        cells.erase({e.world_x, e.world_y});
    }
    EXPECT_TRUE(cells.empty()) << cells.size() << " stored maps were forgotten";
}

// A disk full while the game is loaded: the record taken from its backup
// is loaded all the same and the player told; the next save, with room on
// the disk, writes it. The load never ends the game.
TEST_F(DamagedSaves, AFullDiskWhileLoadingEndsInTheGameAndTheNextSaveWritesTheRecord) {
    attack_file(folder.file("TESTER/TESTER.KMS"), Attack::Cut);
    const int code = run_in_child([this] {
        arm_disk_full(1);
        const LoadResult r = load();
        disarm_file_fault();
        if (r.code != 0 || std::strcmp(Plr.name, "TESTER") != 0) return 2;
        if (!contains(r.told, "It could not be copied into its place now; your next save writes it.")) return 3;
        messages_suppressed = true;
        const bool saved = save_character(SAVE_QUIET);
        messages_suppressed = false;
        if (!saved) return 4;
        return check_character("TESTER").record == RecordVerdict::Good ? 0 : 5;
    });
    EXPECT_EQ(code, 0);
}

// Files and lists attacked together, each file every way: the list and its
// copy whole, both missing, both damaged, both one save older than the files,
// or the list damaged and its copy one save older; three or four files at
// once, each missing, cut short, a run overwritten with 0xFF, a folder or a
// pipe in its place. Every load ends in the game or refuses with its words,
// tells the player, never hangs; the game saves after it; no damaged bytes
// reach another file; nothing whole of the save is lost; and the next load
// of what was saved loads.
TEST_F(DamagedTables, AttacksOnManyFilesAndTheListsAtOnceLoseNothingAndAreTold) {
    // The lists of the save before: one save older than the files.
    const std::vector<uint8_t> older_list = good.bytes.at("SAVESET.DAT");
    play_a_little(1);
    messages_suppressed = true;
    ASSERT_TRUE(save_character(SAVE_QUIET));
    messages_suppressed = false;
    clear_load_notices();
    const FolderSnapshot newer = snapshot_folder("TESTER", true);
    ASSERT_NE(newer.bytes.at("SAVESET.DAT"), older_list);

    std::vector<std::string> targets;
    for (const auto& [name, state] : newer.files)
        if (character_file_kind(name.c_str()) && name != "SAVESET.CPY") targets.push_back(name);
    for (const char* prev : {".TESTER.OBJ.prev", ".MARKER.DAT.prev"})
        if (newer.files.count(prev)) targets.push_back(prev);
    ASSERT_GE(targets.size(), size_t(25));
    enum class Lists { Whole, Missing, Damaged, Older, CopyOlder };
    static const char* const list_names[] = {"lists whole", "lists missing", "lists damaged", "lists older",
                                             "copy older"};
    enum class Hit { Missing, Cut, Ones, Folder, Pipe };
    static const char* const hit_names[] = {"missing", "cut", "0xFF", "a folder", "a pipe"};
    auto path = [&](const std::string& name) { return folder.file("TESTER/" + name); };
    auto clear_non_files = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(folder.file("TESTER")))
            if (!entry.is_regular_file()) std::filesystem::remove_all(entry.path());
    };
    // Every target is hit every way but the pipe, three at a run, and every
    // other run a fourth; the lists take their states in turn.
    const size_t runs = (targets.size() * 4 + 2) / 3;
    std::mt19937 rng(77);
    int loaded = 0, refused = 0;
    for (size_t run = 0; run < runs; ++run) {
        clear_non_files();
        restore_folder("TESTER", newer);
        const Lists lists = Lists(run % 5);
        std::vector<std::pair<std::string, Hit>> hits;
        for (size_t k = 0; k < 3; ++k) {
            const size_t c = run * 3 + k;
            hits.emplace_back(targets[c % targets.size()], Hit((c / targets.size()) % 4));
        }
        if (run % 2) hits.emplace_back(targets[rng() % targets.size()], Hit(rng() % 5));
        if (run % 7 == 3) hits.back().second = Hit::Pipe;
        std::string what = list_names[int(lists)];
        std::set<std::string> attacked;
        std::vector<Left> left;
        switch (lists) {
        case Lists::Whole: break;
        case Lists::Missing:
            remove_file(path("SAVESET.DAT"));
            remove_file(path("SAVESET.CPY"));
            break;
        case Lists::Damaged:
            for (const char* n : {"SAVESET.DAT", "SAVESET.CPY"}) attack_file(path(n), Attack::FlippedBit);
            break;
        case Lists::Older:
        case Lists::CopyOlder:
            write_fixture_file(path("SAVESET.CPY"), older_list.data(), older_list.size());
            if (lists == Lists::Older) write_fixture_file(path("SAVESET.DAT"), older_list.data(), older_list.size());
            else attack_file(path("SAVESET.DAT"), Attack::FlippedBit);
            break;
        }
        for (const auto& [name, hit] : hits) {
            if (attacked.count(name)) continue;
            attacked.insert(name);
            what += std::string(", ") + name + " " + hit_names[int(hit)];
            std::vector<uint8_t> bytes = read_fixture_file(path(name));
            switch (hit) {
            case Hit::Missing: remove_file(path(name)); continue;
            case Hit::Folder: attack_file(path(name), Attack::Folder); continue;
            case Hit::Pipe:
                remove_file(path(name));
                ASSERT_EQ(::mkfifo(path(name).c_str(), 0644), 0) << name;
                continue;
            case Hit::Cut: bytes.resize(bytes.size() / 2); break;
            case Hit::Ones: {
                const size_t at = bytes.size() / 2, n = std::min<size_t>(101, bytes.size() - at);
                std::fill(bytes.begin() + long(at), bytes.begin() + long(at + n), uint8_t(0xFF));
                break;
            }
            }
            write_fixture_file(path(name), bytes.data(), bytes.size());
            if (!(bytes == newer.bytes.at(name)))
                left.push_back({name, FileState{(long long)bytes.size(), crc32_of(bytes.data(), bytes.size())}});
        }
        SCOPED_TRACE(what);
        const LoadResult r = load();
        ASSERT_TRUE(r.code == 0 || r.code == 10) << what << " ended the load (" << r.code << "): " << r.told;
        // The player is told, unless only backups of whole files were hit.
        bool silent_may = lists == Lists::Whole;
        for (const std::string& name : attacked) {
            const CharacterFileKind* kind = character_file_kind(name.c_str());
            if (name[0] != '.' && (!kind || kind->loss != FileLoss::Backup)) silent_may = false;
        }
        if (!silent_may) { EXPECT_NE(r.told, "") << "nothing was told"; }
        if (r.code == 10) {
            ++refused;
            continue;
        }
        ++loaded;
        // The game goes on and saves.
        messages_suppressed = true;
        const bool saved = save_character(SAVE_QUIET);
        messages_suppressed = false;
        clear_load_notices();
        EXPECT_TRUE(saved) << "the save after the load failed: " << save_commit_failed_file();
        expect_nothing_lost(newer, attacked, left, r.told, what);
        // What was saved loads.
        const LoadResult again = load();
        EXPECT_EQ(again.code, 0) << again.told;
    }
    clear_non_files();
    std::printf("attacks on the lists and several files at once: %zu runs, %d loaded, %d refused with their words\n",
                runs, loaded, refused);
    EXPECT_GT(loaded, int(runs) / 2);
}

// A load, and the first save after it (which writes the list anew), stopped
// at any of their file operations (the program killed, the plug pulled),
// with the lists lost or too old and files damaged: the load after it ends
// in the game and saves, and nothing of the save is lost.
TEST_F(DamagedSaves, ALoadKilledAtAnyFileOperationLosesNothing) {
    const std::vector<uint8_t> older_list = good.bytes.at("SAVESET.DAT");
    play_a_little(1);
    messages_suppressed = true;
    ASSERT_TRUE(save_character(SAVE_QUIET));
    messages_suppressed = false;
    clear_load_notices();
    const FolderSnapshot newer = snapshot_folder("TESTER", true);
    auto path = [&](const std::string& name) { return folder.file("TESTER/" + name); };
    auto spoil = [&](const char* name, size_t at, size_t count) {
        std::vector<uint8_t> bytes = read_fixture_file(path(name));
        for (size_t i = at; i < at + count && i < bytes.size(); ++i) bytes[i] = 0xFF;
        write_fixture_file(path(name), bytes.data(), bytes.size());
        return Left{name, FileState{(long long)bytes.size(), crc32_of(bytes.data(), bytes.size())}};
    };
    struct Scene {
        const char* what;
        std::function<std::vector<Left>()> attack;
        std::set<std::string> attacked;
    };
    const std::vector<Scene> scenes = {
        {"both lists missing and the record damaged",
         [&] {
             remove_file(path("SAVESET.DAT"));
             remove_file(path("SAVESET.CPY"));
             return std::vector<Left>{spoil("TESTER.KMS", offsetof(PlayerRecord, plr_inv_id), 101)};
         },
         {"SAVESET.DAT", "SAVESET.CPY", "TESTER.KMS"}},
        {"the list damaged, its copy older, the world damaged",
         [&] {
             write_fixture_file(path("SAVESET.CPY"), older_list.data(), older_list.size());
             attack_file(path("SAVESET.DAT"), Attack::FlippedBit);
             return std::vector<Left>{spoil("WORLD.DAT", size_t(map_index(1500, 1000)), 1)};
         },
         {"SAVESET.DAT", "SAVESET.CPY", "WORLD.DAT"}},
        {"a folder in the list's place and the record cut",
         [&] {
             attack_file(path("SAVESET.DAT"), Attack::Folder);
             attack_file(path("TESTER.KMS"), Attack::Cut);
             return std::vector<Left>{};
         },
         {"SAVESET.DAT", "TESTER.KMS"}},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.what);
        auto lay_out = [&] {
            for (const auto& entry : std::filesystem::directory_iterator(folder.file("TESTER")))
                if (!entry.is_regular_file()) std::filesystem::remove_all(entry.path());
            restore_folder("TESTER", newer);
            return scene.attack();
        };
        auto load_and_save = [&] {
            if (load().code != 0) return;
            messages_suppressed = true;
            save_character(SAVE_QUIET);
            messages_suppressed = false;
            clear_load_notices();
        };
        lay_out();
        const int32_t counter = backup_counter;
        arm_file_fault(1 << 30);
        load_and_save();
        const int operations = counted_file_operations();
        disarm_file_fault();
        ASSERT_GT(operations, 10);
        const int stops = std::min(operations, 12);
        for (int k = 0; k < stops; ++k) {
            const int stop = 1 + k * (operations - 1) / std::max(1, stops - 1);
            SCOPED_TRACE(stop);
            const std::vector<Left> left = lay_out();
            backup_counter = counter;
            arm_file_stop(stop);
            load_and_save();
            disarm_file_fault();
            const LoadResult r = load();
            ASSERT_EQ(r.code, 0) << r.told;
            messages_suppressed = true;
            const bool saved = save_character(SAVE_QUIET);
            messages_suppressed = false;
            clear_load_notices();
            EXPECT_TRUE(saved);
            expect_nothing_lost(newer, scene.attacked, left, r.told, scene.what);
        }
    }
}

TEST_F(DamagedTables, FuzzedSavesNeverCrashOrHangTheLoad) {
    char quest_file[24], other_file[24];
    quest_file_name(played.quest, quest_file, sizeof quest_file);
    quest_file_name(played.other_quest, other_file, sizeof other_file);
    // A target is a whole file, or one stored map of the area (a record of
    // the store, by its slot).
    struct Target {
        std::string name;
        size_t slot = 0;
        std::string label() const { return slot ? name + "#" + std::to_string(slot) : name; }
    };
    std::vector<Target> targets;
    for (const std::string& name : std::vector<std::string>{
             "TESTER.KMS", "TESTER.BAK", "TESTER.BK2", "TESTER.OBJ", "SAVESET.DAT", "SAVESET.CPY", "ZOOMINDEX.DAT",
             "ZOOMMAPS.DAT", "ZOOMPREV.DAT", "MARKER.DAT", "EXTRAMARKER.DAT", "kulttuuri.dat", "kulttuuri.bak",
             "WORLD.DAT", "WORLD.BAK", "WORLD.PLM", "DATA.DAT", "GLOBWEATHER.DAT", "CONSTANT.OBJ", "CONSTANT.CRE",
             "ZOOMMAP.DAT", "TESTER.CRS", "TESTER.VIL",
             // The later tables, and the plants of the installation.
             "HERBLORE.DAT", quest_file, other_file, "MVMARKER.DAT", "EQUIP.DAT", "taskdata.ksm", "flora_forest.txt",
             "flora_wetland.txt"})
        targets.push_back({name});
    // The stored maps of the player's cell and of four cells around it.
    {
        const std::vector<uint8_t> index = good.bytes.at("ZOOMINDEX.DAT");
        for (size_t n = 1; (n + 1) * sizeof(ZoomIndexEntry) <= index.size(); ++n) {
            ZoomIndexEntry e;
            std::memcpy(&e, &index[n * sizeof e], sizeof e);
            const int dx = e.world_x - Plr.zoom_origin_x, dy = e.world_y - Plr.zoom_origin_y;
            if (std::abs(dx) + std::abs(dy) <= 1) targets.push_back({"ZOOMMAPS.DAT", n});
        }
        ASSERT_GE(targets.size(), size_t(30)) << "the area's stored maps";
    }
    const std::set<std::string> tables = {"HERBLORE.DAT", quest_file, other_file, "MVMARKER.DAT", "EQUIP.DAT",
                                          "taskdata.ksm"};
    auto path_of = [&](const std::string& name) {
        return name.rfind("flora_", 0) == 0 ? folder.file(name) : folder.file("TESTER/" + name);
    };
    std::map<std::string, std::vector<uint8_t>> flora_good;
    for (const Target& t : targets)
        if (t.name.rfind("flora_", 0) == 0) flora_good[t.name] = read_fixture_file(path_of(t.name));
    ASSERT_EQ(flora_files_problem(), "");
    // Where the records of each file hold places (record size, field
    // offsets, bytes a field).
    struct Places {
        size_t record;
        std::vector<size_t> fields;
        size_t width = 4;
    };
    const std::map<std::string, Places> places = {
        {"TESTER.KMS", {sizeof(PlayerRecord), {offsetof(PlayerRecord, x), offsetof(PlayerRecord, zoom_origin_x)}}},
        {"TESTER.CRS",
         {sizeof(CreatureRecord),
          {offsetof(CreatureRecord, home_x), offsetof(CreatureRecord, Viimeisin_X), offsetof(CreatureRecord, trail_x),
           offsetof(CreatureRecord, task_x), offsetof(CreatureRecord, flee_x), offsetof(CreatureRecord, stay_world_x)}}},
        {"CONSTANT.CRE", {sizeof(CreatureRecord), {offsetof(CreatureRecord, home_x)}}},
        {"MARKER.DAT", {sizeof(Marker), {offsetof(Marker, zoomout_x), offsetof(Marker, zoomout_y)}}},
        {"EXTRAMARKER.DAT", {sizeof(AreaEvent), {offsetof(AreaEvent, x), offsetof(AreaEvent, y)}}},
        {"TESTER.VIL", {sizeof(VillageRecord), {offsetof(VillageRecord, isox), offsetof(VillageRecord, isoy)}}},
        {"TESTER.OBJ", {sizeof(ObjectRecord), {offsetof(ObjectRecord, x), offsetof(ObjectRecord, y)}, 2}},
        {"ZOOMINDEX.DAT", {sizeof(ZoomIndexEntry), {offsetof(ZoomIndexEntry, world_x)}}},
        {"MVMARKER.DAT", {sizeof(MapViewMarker), {offsetof(MapViewMarker, x), offsetof(MapViewMarker, y)}}},
        {quest_file, {sizeof(QuestRecord), {offsetof(QuestRecord, location_x), offsetof(QuestRecord, area_y)}}},
        {other_file, {sizeof(QuestRecord), {offsetof(QuestRecord, xarea_x), offsetof(QuestRecord, location_y)}}},
    };
    constexpr int RUNS = 200;
    constexpr size_t R = sizeof(ZoomMap);
    int loaded = 0, refused = 0, ended = 0, told_tables = 0, told_maps = 0, flora_named = 0;
    int damaged_runs = 0, damaged_files = 0, told_runs = 0, saved = 0, replaced = 0, told_off_map = 0;
    // The mutations have a generator of their own: what the loads draw
    // from the game's does not change them.
    std::mt19937 rng(2024);
    auto below = [&](int n) { return int(rng() % uint32_t(n)); };
    // The files of each run are read into one buffer: some are megabytes.
    std::vector<uint8_t> bytes;
    for (int run = 0; run < RUNS; ++run) {
        restore_folder("TESTER", good);
        // One to three files of the save, each mutated one way; every
        // fourth run the list of the save's files and one other.
        std::vector<Target> picked;
        if (run % 4 == 0) {
            picked.push_back({"SAVESET.DAT"});
            picked.push_back(targets[size_t(below(int(targets.size())))]);
        } else {
            for (int k = 1 + below(3); k > 0; --k) picked.push_back(targets[size_t(below(int(targets.size())))]);
        }
        std::string what;
        std::set<std::string> changed;
        // What each mutation left (a stored map: its record alone): its
        // size and sum, and whether it is the good save's own.
        struct Left {
            Target target;
            size_t size;
            uint32_t sum;
            bool same;
        };
        std::vector<Left> spoilt;
        for (const Target& t : picked) {
            const std::string path = path_of(t.name);
            if (!read_fixture_file_into(path, bytes) || bytes.empty()) continue;
            int how = below(7);
            if (t.slot) {
                // Inside one stored map: bytes flipped, a run overwritten, a
                // thing placed far outside, the record's cell changed.
                if ((t.slot + 1) * R > bytes.size()) continue;
                uint8_t* record = bytes.data() + t.slot * R;
                how = below(4);
                switch (how) {
                case 0:
                    for (int n = 0; n < 1 + below(8); ++n) record[size_t(rng()) % R] ^= uint8_t(1 + below(255));
                    break;
                case 1: {
                    const size_t at = size_t(rng()) % R, len = std::min(R - at, size_t(1 + below(4096)));
                    for (size_t i = 0; i < len; ++i) record[at + i] = uint8_t(rng());
                    break;
                }
                case 2: {
                    MapObject o;
                    const size_t at = offsetof(ZoomMap, objects) + size_t(below(ZOOM_OBJECTS)) * sizeof o;
                    std::memcpy(&o, record + at, sizeof o);
                    o.TYPE = uint8_t(below(2) ? MK_TRAP : 1 + below(120));
                    o.x = uint16_t(below(2) ? 0xFFFF : 64 + below(60000));
                    o.y = uint16_t(below(64));
                    o.DATA = below(2) ? 5 : 50000 + below(1000);
                    std::memcpy(record + at, &o, sizeof o);
                    break;
                }
                default: put_le32(record, get_le32(record) + 1 + uint32_t(below(5))); break;
                }
            } else {
                switch (how) {
                case 0:  // a few bytes flipped
                    for (int n = 0; n < 1 + below(8); ++n) bytes[size_t(rng()) % bytes.size()] ^= uint8_t(1 + below(255));
                    break;
                case 1: {  // a run overwritten
                    const size_t at = size_t(rng()) % bytes.size();
                    const size_t len = std::min(bytes.size() - at, size_t(1 + below(4096)));
                    for (size_t i = 0; i < len; ++i) bytes[at + i] = uint8_t(rng());
                    break;
                }
                case 2: bytes.resize(size_t(rng()) % bytes.size()); break;
                case 3: bytes.resize(bytes.size() + 1 + size_t(below(100000)), uint8_t(rng())); break;
                case 4: {  // the size field-like head of the file set to extremes
                    for (size_t i = 0; i + 4 <= std::min<size_t>(bytes.size(), 64); i += 4)
                        put_le32(&bytes[i], i % 8 ? 0x7fffffffu : 0xffffffffu);
                    break;
                }
                case 5: read_fixture_file_into(path_of(targets[size_t(below(int(targets.size())))].name), bytes); break;
                default: {  // a place a record holds set far off the map
                    const auto it = places.find(t.name);
                    if (it == places.end()) {
                        bytes[size_t(rng()) % bytes.size()] ^= 0x40;
                        break;
                    }
                    const Places& p = it->second;
                    const size_t records = bytes.size() / p.record;
                    if (records == 0) break;
                    const size_t record = size_t(rng()) % records;
                    const size_t at = record * p.record + p.fields[size_t(below(int(p.fields.size())))];
                    static const uint32_t far[] = {0x80000000u, 0xFFFFFFFFu, uint32_t(WORLD_W), 0x40000000u, 0x7FFF};
                    const uint32_t value = far[below(5)];
                    if (p.width == 2 && at + 2 <= bytes.size()) {
                        bytes[at] = uint8_t(value);
                        bytes[at + 1] = uint8_t(value >> 8);
                    } else if (at + 4 <= bytes.size()) {
                        put_le32(&bytes[at], value);
                    }
                    break;
                }
                }
            }
            write_fixture_file(path, bytes.data(), bytes.size());
            what += t.label() + ":" + std::to_string(how) + " ";
            changed.insert(t.label());
            // (A file swapped for another of the save holds bytes that are
            // whole in that other file: no copy of them is a fault.)
            if (t.name.rfind("flora_", 0) == 0 || (!t.slot && how == 5)) continue;
            const uint8_t* left = t.slot ? bytes.data() + t.slot * R : bytes.data();
            const size_t size = t.slot ? R : bytes.size();
            const std::vector<uint8_t>& was = good.bytes.at(t.name);
            const bool same = t.slot ? std::equal(left, left + R, was.begin() + long(t.slot * R))
                                     : bytes == was;
            spoilt.push_back({t, size, crc32_of(left, size), same});
        }
        // A flora file broken on the way is named by the start-up's check
        // (a file that still reads as plants is no fault of it).
        bool flora_changed = false;
        for (const auto& [name, bytes] : flora_good) {
            if (!changed.count(name)) continue;
            flora_changed = true;
            const std::string problem = flora_files_problem();
            if (!problem.empty()) {
                ++flora_named;
                EXPECT_TRUE(contains(problem, "flora_")) << what << problem;
            }
            write_fixture_file(path_of(name), bytes.data(), bytes.size());
        }
        if (flora_changed) { EXPECT_EQ(flora_files_problem(), ""); }
        // What the mutations really changed in the save.
        std::vector<Left> damage;
        for (const Left& l : spoilt)
            if (!l.same) damage.push_back(l);
        const std::string single = changed.size() == 1 ? *changed.begin() : std::string();
        const bool single_table = damage.size() == 1 && tables.count(single);
        const bool single_map = damage.size() == 1 && damage.front().target.slot != 0;
        // The record, objects, markers, weather and the later tables load
        // every time; the world's files when one of them (or the manifest)
        // was mutated.
        bool world = false;
        for (const char* w : {"SAVESET", "WORLD", "DATA", "kulttuuri", "ZOOM", "CRS"}) world = world || contains(what, w);
        const FolderSnapshot before = snapshot_folder("TESTER");
        const LoadResult r = load(world);
        ASSERT_NE(r.code, -1) << "run " << run << " crashed or hung: " << what;
        if (r.code == 0) ++loaded;
        else if (r.code == 10) ++refused;
        else ++ended;
        if (!damage.empty()) {
            ++damaged_runs;
            damaged_files += int(damage.size());
            if (!r.told.empty()) ++told_runs;
            if (contains(r.told, "outside the world")) ++told_off_map;
        }
        // One damaged later table alone: the player is told of it.
        if (single_table && r.code == 0) {
            ++told_tables;
            const bool quest = single == quest_file || single == other_file;
            EXPECT_TRUE(contains(r.told, single) || (quest && contains_any(r.told, "Collecting branches|The lost axe")))
                << "run " << run << ": " << what << "\n" << r.told;
        }
        // One damaged stored map of the area alone: told by its place.
        if (single_map && r.code == 0) {
            ++told_maps;
            EXPECT_TRUE(contains(r.told, "stored local map")) << "run " << run << ": " << what << "\n" << r.told;
        }
        // The game goes on and saves (after the runs that damaged the list
        // with another file, or a stored map: a save is what would copy
        // such damage into a backup or a previous copy): no file the load
        // and the save wrote holds what a mutation left, as a whole file or
        // as a stored map.
        bool map_damaged = false;
        for (const Left& l : damage) map_damaged = map_damaged || l.target.slot != 0;
        if (r.code == 0 && world && (run % 4 == 0 || map_damaged)) {
            messages_suppressed = true;
            if (save_character(SAVE_QUIET)) ++saved;
            messages_suppressed = false;
            clear_load_notices();
        }
        const FolderSnapshot after = snapshot_folder("TESTER");
        for (const Left& l : damage) {
            const Target& t = l.target;
            const uint32_t sum = l.sum;
            for (const auto& [name, state] : after.files) {
                // (What is kept aside holds the damage on purpose.)
                if (name == t.name || name.find(".BAD") != std::string::npos || name.find(".bad") != std::string::npos)
                    continue;
                auto was = before.files.find(name);
                if (was != before.files.end() && was->second == state) continue;
                bool holds = state.size == (long long)l.size && state.sum == sum;
                if (t.slot && (name == "ZOOMMAPS.DAT" || name == "ZOOMPREV.DAT" || name == t.name)) {
                    std::vector<uint8_t>& other = bytes;
                    read_fixture_file_into("TESTER/" + name, other);
                    const size_t stride = name == "ZOOMPREV.DAT" ? R + 16 : R, head = name == "ZOOMPREV.DAT" ? 16 : 0;
                    for (size_t at = head; !holds && at + R <= other.size(); at += stride)
                        holds = (name != t.name || at != t.slot * R) && crc32_of(&other[at], R) == sum;
                }
                if (holds) {
                    ++replaced;
                    ADD_FAILURE() << "run " << run << " (" << what << "): " << name << " took the damaged bytes of "
                                  << t.label();
                }
            }
        }
        clear_folders();
    }
    // The figures of the run.
    std::printf("fuzzed saves: %d loads (%d loaded, %d refused, %d ended with a message), %d saves after them; %d runs "
                "damaged %d files of the save, %d of those runs told the player; %d single damaged tables and %d "
                "single damaged stored maps told; %d runs told of places off the map; %d broken flora files named; %d "
                "good files took damaged bytes\n",
                RUNS, loaded, refused, ended, saved, damaged_runs, damaged_files, told_runs, told_tables, told_maps,
                told_off_map, flora_named, replaced);
    EXPECT_EQ(loaded + refused + ended, RUNS);
    EXPECT_GT(loaded, 0);
    EXPECT_GT(told_tables, 0);
    EXPECT_GT(told_maps, 0);
    EXPECT_GT(saved, 0);
}

}  // namespace
