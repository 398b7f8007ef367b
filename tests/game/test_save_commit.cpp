// A save is one commit: stopped at any of its file operations, as a killed
// program or a pulled plug would stop it, the next load finds the old save
// or the new one, whole, never a mix; a full disk during a save is reported,
// keeps the previous save whole, and the game goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "game/player.h"
#include "game/save_load.h"
#include "game/save_set.h"
#include "game/turn_state.h"
#include "creatures/creature_files.h"
#include "creatures/creature_services.h"
#include "maps/local_store.h"
#include "maps/map_change.h"
#include "maps/weather.h"
#include "maps/map_layers.h"
#include "maps/markers.h"
#include "maps/world_files.h"
#include "objects/object_store.h"
#include "society/villages.h"
#include "support/play_folder.h"
#include "support/saved_game.h"
#include "ui/message_line.h"
#include "base/platform.h"

namespace {

class SaveCommit : public ::testing::Test {
protected:
    void SetUp() override { world = make_saved_game("TESTER"); }
    void TearDown() override {
        disarm_file_fault();
        skip_message_pauses = false;
    }

    // The character folder without the message log (the message line
    // appends to it whatever happens to the save).
    FolderSnapshot save_files(bool keep_bytes = false) {
        FolderSnapshot s = snapshot_folder("TESTER", keep_bytes);
        s.files.erase("msglog.txt");
        s.bytes.erase("msglog.txt");
        return s;
    }

    // The folder as a load leaves the save itself: a load counts as a
    // rotation of the record's backups, which writes the record just loaded
    // into the next numbered backup and ".BAK" in a switch of its own, and
    // with it the list of the save's files and the list's copy. (The load
    // checks every other file against that list; expect_old_or_new checks
    // the copy against the list.)
    // Only the files' states are taken: the bytes a snapshot keeps are
    // tens of megabytes, and a copy of them at every stop of a save was
    // most of the memory these tests touched.
    static FolderSnapshot but_the_backups(const FolderSnapshot& whole) {
        FolderSnapshot s;
        s.files = whole.files;
        for (const std::string backup : {"TESTER.BK0", "TESTER.BK1", "TESTER.BK2", "TESTER.BK3", "TESTER.BK4", "TESTER.BAK",
                                         "SAVESET.DAT", "SAVESET.CPY"}) {
            s.files.erase(backup);
            s.files.erase(previous_name(backup.c_str()));
        }
        return s;
    }

    // A fresh start of the program loads the character (in a child process,
    // so that this test's memory stays as it was before the save): 0 when
    // the record, the objects, the markers and the local map where the
    // player stands all load, and (`full`) every check of the start passes
    // and the world and the cultures load too. Nothing may need repairing.
    static int load_after_restart(bool full) {
        return run_in_child([full] {
            std::memset(&Plr, 0, sizeof Plr);
            clear_load_notices();
            zoom_index_invalidate();
            if (full && !lost_character_files().empty()) return 2;
            readguy();  // the exit routine's 1 when the record or the objects fail
            if (full) {
                if (load_culture_grid() != 1) return 3;
                load_world_files();
            }
            zoom_index_invalidate();
            if (zoom_load_stored(Plr.zoom_origin_x, Plr.zoom_origin_y) != 1) return 4;
            for (const std::string& n : load_notices())
                if (n.find("interrupted") == std::string::npos) return 5;
            return 0;
        });
    }

    // What a load of the record puts in memory, kept aside so that the
    // load after a stop can run in this process and leave the game as it
    // was for the next run of the save. Taken into the same buffers each
    // time: the tables are megabytes, and fresh ones at every stop were a
    // large part of what these tests cost the system.
    struct Memory {
        PlayerRecord plr{};
        std::vector<ObjectRecord> objects;
        std::vector<ObjectRecord> item_types;
        std::vector<CreatureRecord> templates;
        std::vector<Marker> markers;
        std::vector<AreaEvent> areas;
        WeatherModel weather_model{};
        ZoomMap work{};
        VillageState villages{};
        int32_t face = 0, x = 0, y = 0, counter = 0;
        void take() {
            plr = Plr;
            objects.assign(Objects, Objects + OBJECT_INSTANCE_COUNT);
            item_types.assign(ItemTypes, ItemTypes + ITEM_TYPE_COUNT);
            templates.assign(CreTemplates, CreTemplates + CRE_TEMPLATE_COUNT);
            markers.assign(Markers, Markers + MARKER_COUNT);
            areas.assign(AreaEvents, AreaEvents + AREA_EVENT_COUNT);
            weather_model = weather;
            work = zoom_work;
            villages = village_state();
            face = facing;
            x = player_x;
            y = player_y;
            counter = backup_counter;
        }
        void put_back() const {
            Plr = plr;
            std::copy(objects.begin(), objects.end(), Objects);
            std::copy(item_types.begin(), item_types.end(), ItemTypes);
            std::copy(templates.begin(), templates.end(), CreTemplates);
            std::copy(markers.begin(), markers.end(), Markers);
            std::copy(areas.begin(), areas.end(), AreaEvents);
            weather = weather_model;
            zoom_work = work;
            restore_village_state(villages);
            facing = face;
            player_x = x;
            player_y = y;
            backup_counter = counter;
            zoom_index_invalidate();
        }
    };

    // The load of the record, the objects, the markers and the map where the
    // player stands, in this process; the game's memory is put back after.
    static int load_in_place() {
        static Memory kept;
        kept.take();
        clear_load_notices();
        zoom_index_invalidate();
        readguy();
        int code = 0;
        zoom_index_invalidate();
        if (zoom_load_stored(Plr.zoom_origin_x, Plr.zoom_origin_y) != 1) code = 4;
        for (const std::string& n : load_notices())
            if (n.find("interrupted") == std::string::npos) code = 5;
        clear_load_notices();
        kept.put_back();
        return code;
    }

    // After a stopped save: the load completes or drops what the stop left,
    // and the folder must then be byte for byte the old save or the new one;
    // counts which.
    void expect_old_or_new(const FolderSnapshot& old_save, const FolderSnapshot& new_save, int& olds, int& news) {
        ASSERT_EQ(load_in_place(), 0);
        // The list's copy stands in for the list: after a load it is the
        // list, byte for byte, whatever the stop left.
        EXPECT_EQ(folder.read("TESTER/SAVESET.CPY"), folder.read("TESTER/SAVESET.DAT"));
        const FolderSnapshot after = but_the_backups(save_files());
        std::string difference;
        if (after.same_as(but_the_backups(old_save))) {
            ++olds;
        } else {
            ++news;
            EXPECT_TRUE(after.same_as(but_the_backups(new_save), &difference)) << "a mix: " << difference << " is neither";
        }
    }

    PlayFolder folder{false};
    FixtureWorld world;
};

// A save leaves a file that already holds its bytes as it is, and knows so
// without reading it again when the file system shows it untouched; a file
// changed in place since (same size, same inode) is read and judged anew.
TEST(SaveSetFiles, AFileKnownWholeIsReadAgainOnceItChanges) {
    PlayFolder folder(false);
    const std::string path = folder.file("kept.dat");
    std::vector<uint8_t> bytes(4096, 7);
    ASSERT_TRUE(write_file_atomic(path, bytes.data(), bytes.size()));
    const uint32_t sum = crc32_of(bytes.data(), bytes.size());
    // Only a file changed more than a second ago is remembered.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_TRUE(file_matches(path, 4096, sum));
    EXPECT_TRUE(file_matches(path, 4096, sum));
    EXPECT_FALSE(file_matches(path, 4096, sum + 1));
    bytes[100] = 8;
    FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 100, SEEK_SET);
    std::fputc(8, f);
    std::fclose(f);
    EXPECT_FALSE(file_matches(path, 4096, sum));
    EXPECT_TRUE(file_matches(path, 4096, crc32_of(bytes.data(), bytes.size())));
}

TEST_F(SaveCommit, AStopAtAnyFileOperationLeavesTheOldSaveOrTheNewOneWhole) {
    play_a_little(3);
    // A cell of the stored world changes too (as a settlement abandoned):
    // the world file joins this save.
    set_stored_world_terrain(world.settlement.x, world.settlement.y, 250);
    const FolderSnapshot old_save = save_files(true);
    ASSERT_EQ(load_after_restart(true), 0);
    ASSERT_TRUE(but_the_backups(save_files()).same_as(but_the_backups(old_save)));
    restore_folder("TESTER", old_save);

    // The save once through, counting its file operations. A save changes
    // nothing in memory that a second save of the same game would not change
    // alike, but for the backup counter, which each run starts from again.
    const int32_t counter = backup_counter;
    arm_file_fault(1 << 30);
    ASSERT_TRUE(save_character(SAVE_PLAYER));
    const int operations = counted_file_operations();
    disarm_file_fault();
    ASSERT_GT(operations, 20);
    const FolderSnapshot new_save = save_files();
    ASSERT_FALSE(new_save.same_as(old_save));
    ASSERT_EQ(load_after_restart(true), 0);
    ASSERT_TRUE(but_the_backups(save_files()).same_as(but_the_backups(new_save)));
    // Every kind of file of the save changed: record, objects, markers,
    // cultures, villages, the local map's store, a backup.
    for (const char* name : {"TESTER.KMS", "TESTER.OBJ", "MARKER.DAT", "EXTRAMARKER.DAT", "kulttuuri.dat",
                             "TESTER.VIL", "ZOOMMAPS.DAT", "WORLD.DAT", "SAVESET.DAT"})
        EXPECT_FALSE(old_save.files.at(name) == new_save.files.at(name)) << name;

    int olds = 0, news = 0;
    for (int stop = 1; stop <= operations + 1; ++stop) {
        SCOPED_TRACE(stop);
        restore_folder("TESTER", old_save);
        backup_counter = counter;
        zoom_index_invalidate();
        mark_stored_world_changed();  // the cell waits for this save again
        arm_file_stop(stop);
        save_character(SAVE_PLAYER);
        disarm_file_fault();
        // Wherever it stopped, every file of the save still stands under
        // its own name before the next load puts anything right: the old
        // copy makes room for the new one only by being renamed over.
        for (const auto& [name, state] : old_save.files)
            if (name[0] != '.') { EXPECT_TRUE(path_exists("TESTER/" + name)) << name << " is gone"; }
        // Each of the two saves loads whole.
        expect_old_or_new(old_save, new_save, olds, news);
    }
    std::printf("stops at %d file operations of a save: %d kept the old save, %d gave the new one\n",
                operations + 1, olds, news);
    // The switch lies between the two: early stops keep the old save, late
    // ones are completed to the new one.
    EXPECT_GT(olds, operations / 3);
    EXPECT_GT(news, 3);
}

// The map maintenance ("7") saves the game and prunes the store of local
// maps in one commit: stopped at any moment of it, the folder is the save
// before or the save after, and loads with every map of the place in play
// and not a word of lost maps.
TEST_F(SaveCommit, AStopAnywhereInTheMapMaintenanceLeavesTheSaveBeforeOrAfter) {
    // The player leaves the first place for another: the first place's
    // maps, never seen but one, are what the maintenance drops.
    terrain_map(0, -1);
    maploader(0);
    ASSERT_STREQ(Plr.map_name, "BIGMAP");
    player_x = world.conifer.x;
    player_y = world.conifer.y;
    terrain_map(0, -1);
    maploader(0);
    ASSERT_STREQ(Plr.map_name, "ZOOMMAP");
    play_a_little(2);
    ASSERT_TRUE(save_character(SAVE_PLAYER));
    const FolderSnapshot old_save = save_files(true);
    const long long stored_before = file_size(folder.file("TESTER/ZOOMINDEX.DAT"));

    // A load as the start of the game makes it, in a child process: the
    // record, the store with every map of the place in play, the local map
    // put together and its things judged against their own file.
    auto loads_whole = [] {
        return run_in_child([] {
            clear_load_notices();
            zoom_index_invalidate();
            readguy();
            zoom_index_invalidate();
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (zoom_index_find(Plr.zoom_origin_x + dx, Plr.zoom_origin_y + dy) == 0) return 4;
            const bool remade[5][5] = {};
            Zoomer(Plr.zoom_origin_x, Plr.zoom_origin_y);
            keep_current_map_objects(remade);
            for (const std::string& n : load_notices())
                if (n.find("interrupted") == std::string::npos) return 5;
            return 0;
        });
    };

    Memory kept;
    kept.take();
    const int32_t counter = backup_counter;
    arm_file_fault(1 << 30);
    ASSERT_TRUE(save_with_store_maintenance());
    const int operations = counted_file_operations();
    disarm_file_fault();
    const FolderSnapshot new_save = save_files();
    ASSERT_LT(file_size(folder.file("TESTER/ZOOMINDEX.DAT")), stored_before) << "nothing was pruned";
    ASSERT_EQ(loads_whole(), 0);

    int olds = 0, news = 0;
    for (int k = 0; k < 20; ++k) {
        const int stop = 1 + k * operations / 19;
        SCOPED_TRACE(stop);
        restore_folder("TESTER", old_save);
        kept.put_back();
        backup_counter = counter;
        arm_file_stop(stop);
        save_with_store_maintenance();
        disarm_file_fault();
        EXPECT_EQ(loads_whole(), 0);
        // The load in the child completed or dropped what the stop left;
        // this one does the same to the folder here.
        expect_old_or_new(old_save, new_save, olds, news);
    }
    std::printf("stops at 20 of %d file operations of the map maintenance: %d kept the old save, %d gave the new one\n",
                operations + 1, olds, news);
    EXPECT_GT(olds, 3);
    EXPECT_GT(news, 3);
}

TEST_F(SaveCommit, AFullDiskIsReportedKeepsThePreviousSaveAndTheGameGoesOn) {
    play_a_little(2);
    const FolderSnapshot before = save_files(true);
    // The disk fills up at each point of the save in turn (every write from
    // there on fails; renames and removals still work).
    const int32_t counter = backup_counter;
    arm_file_fault(1 << 30);
    save_character(SAVE_PLAYER);
    const int operations = counted_file_operations();
    disarm_file_fault();
    int reported = 0;
    for (int full_from = 1; full_from <= operations; ++full_from) {
        SCOPED_TRACE(full_from);
        restore_folder("TESTER", before);
        backup_counter = counter;
        zoom_index_invalidate();
        last_message[0] = 0;
        arm_disk_full(full_from);
        const bool saved = save_character(SAVE_PLAYER);
        disarm_file_fault();
        if (!saved) {
            ++reported;
            const std::string log = folder.read("TESTER/msglog.txt");
            EXPECT_NE(log.rfind("Your game was NOT saved"), std::string::npos);
            std::string difference;
            EXPECT_TRUE(save_files().same_as(before, &difference)) << difference;
        }
        ASSERT_EQ(load_in_place(), 0);
        // The game goes on: the next save, with room on the disk, is whole.
        ASSERT_TRUE(save_character(SAVE_PLAYER));
        ASSERT_EQ(load_in_place(), 0);
        EXPECT_NE(std::string(last_message).find("has been saved"), std::string::npos) << last_message;
    }
    EXPECT_GT(reported, 2);
}

// A cell of the stored world changed on a local map waits in memory: the
// world file on the disk stays the save's until the next save, a save that
// fails keeps the cell waiting, the next one writes it in its switch, and
// the world map met on zooming out shows it.
TEST_F(SaveCommit, AChangedWorldCellWaitsForTheNextSaveAndGoesWithIt) {
    const std::vector<uint8_t> saved_world = read_fixture_file(folder.file("TESTER/WORLD.DAT"));
    const FixturePoint cell = world.fortified_village;
    ASSERT_STREQ(Plr.map_name, "ZOOMMAP");
    set_stored_world_terrain(cell.x, cell.y, 250);
    EXPECT_TRUE(read_fixture_file(folder.file("TESTER/WORLD.DAT")) == saved_world);

    arm_disk_full(1);
    EXPECT_FALSE(save_character(SAVE_QUIET));
    disarm_file_fault();
    EXPECT_TRUE(read_fixture_file(folder.file("TESTER/WORLD.DAT")) == saved_world);
    EXPECT_TRUE(stored_world_unsaved());

    ASSERT_TRUE(save_character(SAVE_QUIET));
    EXPECT_FALSE(stored_world_unsaved());
    std::vector<uint8_t> bytes;
    ASSERT_EQ(read_character_file("WORLD.DAT", bytes, size_t(WORLD_FILE_SIZE)), FileVerdict::Good);
    EXPECT_EQ(bytes[map_index(cell.x, cell.y)], 250);

    // A second change goes with the zoom-out's own save of the local map.
    set_stored_world_terrain(cell.x + 1, cell.y, 250);
    terrain_map(0, -1);
    maploader(0);
    ASSERT_STREQ(Plr.map_name, "BIGMAP");
    EXPECT_EQ(terrain_at(cell.x, cell.y), 250);
    EXPECT_EQ(terrain_at(cell.x + 1, cell.y), 250);
    EXPECT_EQ(read_fixture_file(folder.file("TESTER/WORLD.DAT"))[map_index(cell.x + 1, cell.y)], 250);
    EXPECT_FALSE(stored_world_unsaved());
}

}  // namespace
