// The player's own map markers: the records of "MVMARKER.DAT", the marker
// objects of the world's object list, and the dialog that edits them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/platform.h"
#include "game/player.h"
#include "game/save_set.h"
#include "maps/map_layers.h"
#include "maps/map_view_markers.h"
#include "maps/world_files.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "support/fixture_world.h"
#include "support/key_script.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "support/screen_session.h"
#include "ui/message_line.h"

namespace {

// Stores, edits and removes the player's markers and checks that the record file, the object list
// and the reading functions agree. write_map_view_marker() takes 0 to store and 1 to remove, and
// finds a marker by its cell. Its object goes into Data on the world map; on a local map it goes
// into world_data_copy and DATA.DAT instead, so Plr.map_name must be set before the call. Further
// tests damage the files and drive the dialog by scripted keys. Records are built from a zeroed
// struct, so fields not given are 0.
MapViewMarker marker(int x, int y, const char* line1, int colour = 1, const char* line2 = "") {
    MapViewMarker m{};
    m.x = x;
    m.y = y;
    m.colour = colour;
    copy_text(m.line1, line1);
    copy_text(m.line2, line2);
    return m;
}

// Scans the whole list and not just to the first hit, so that a doubled object shows as a size of
// 2. The pointers lead into the list passed in and show its later changes.
std::vector<const MapObject*> marker_objects(const MapObject* list, int x, int y) {
    std::vector<const MapObject*> found;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i)
        if (list[i].TYPE == MK_MARKER && list[i].x == x && list[i].y == y) found.push_back(&list[i]);
    return found;
}

class MapViewMarkers : public ::testing::Test {
protected:
    // Both object lists are globals, so they are emptied before each test and again after it.
    void SetUp() override {
        world = make_fixture_world("Marks");
        std::memset(Data, 0, sizeof Data);
        std::memset(world_data_copy, 0, sizeof world_data_copy);
    }
    void TearDown() override {
        std::memset(Data, 0, sizeof Data);
        std::memset(world_data_copy, 0, sizeof world_data_copy);
    }
    std::string path(const char* name) const { return world.folder + "/" + name; }
    std::vector<uint8_t> file() const { return read_fixture_file(path("MVMARKER.DAT")); }
    PlayFolder folder{false};
    // Built with the fixture, before SetUp and the tests change the map name and the player's
    // place.
    KeptGlobals kept{Plr, player_x, player_y};
    FixtureWorld world;
};

TEST_F(MapViewMarkers, ANewMarkerIsAppendedAndAnEditRewritesItsRecordInPlace) {
    ASSERT_TRUE(write_map_view_marker(0, marker(100, 200, "camp", 1)));
    // One record is 1456 bytes, and the file is records alone, with no header.
    EXPECT_EQ(file().size(), 1456u);
    ASSERT_TRUE(write_map_view_marker(0, marker(101, 200, "lake", 4, "fish")));
    EXPECT_EQ(file().size(), 2 * 1456u);
    // The cell (100, 200) is already in the file, so the size stays at two records and the first
    // is overwritten.
    ASSERT_TRUE(write_map_view_marker(0, marker(100, 200, "old camp", 3)));
    const std::vector<uint8_t> bytes = file();
    ASSERT_EQ(bytes.size(), 2 * 1456u);
    // The edited record is the first one, byte for byte as laid out.
    EXPECT_EQ(get_le32s(&bytes[0]), 100);
    // The numbers are little-endian: x at 0, y at 4, colour at 8. The first line starts at 16 and
    // the second at 116.
    EXPECT_EQ(get_le32s(&bytes[4]), 200);
    EXPECT_EQ(get_le32s(&bytes[8]), 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[16]), "old camp");
    // The second record starts at 1456, so its second line is at 1572.
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[1456 + 116]), "fish");

    EXPECT_STREQ(map_view_marker_text(100, 200), "old camp");
    // Only the first line is given, not "fish"; a cell without a marker gives an empty string.
    EXPECT_STREQ(map_view_marker_text(101, 200), "lake");
    EXPECT_STREQ(map_view_marker_text(5, 5), "");
    // One object a marker, its DATA the colour now set.
    const auto objects = marker_objects(Data, 100, 200);
    // Two writes for this cell must leave one object, its DATA changed from 1 to 3.
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->DATA, 3);
    EXPECT_EQ(objects[0]->amount, 1);
    std::vector<uint8_t> scratch;
    // The bytes being right is not enough: the reader must also judge the file whole.
    EXPECT_EQ(read_character_file("MVMARKER.DAT", scratch, 1 << 20), FileVerdict::Good);
}

TEST_F(MapViewMarkers, RemovingLeavesAZeroRecordAndFreesTheObject) {
    ASSERT_TRUE(write_map_view_marker(0, marker(100, 200, "camp")));
    ASSERT_TRUE(write_map_view_marker(0, marker(300, 40, "ford")));
    // The cell alone picks the marker to remove; the text passed here is empty.
    ASSERT_TRUE(write_map_view_marker(1, marker(100, 200, "")));
    const std::vector<uint8_t> bytes = file();
    // The file does not shrink, so the second record stays at offset 1456.
    ASSERT_EQ(bytes.size(), 2 * 1456u);
    for (size_t i = 0; i < 1456; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
    EXPECT_TRUE(marker_objects(Data, 100, 200).empty());
    int freed = 0;
    // A freed slot has its own TYPE and a zeroed cell, which tells it from the never-used slots
    // that SetUp left all zero.
    for (const MapObject& o : Data) freed += o.TYPE == MK_FREED && o.x == 0 && o.y == 0;
    EXPECT_EQ(freed, 1);
    MapViewMarker out;
    EXPECT_EQ(read_map_view_marker(100, 200, out), 0);
    EXPECT_EQ(read_map_view_marker(0, 0, out), 0);  // a removed record is no marker of (0, 0)

    // A marker the file does not hold changes nothing.
    ASSERT_TRUE(write_map_view_marker(1, marker(7, 7, "")));
    EXPECT_EQ(file(), bytes);
    // And a freed slot is not taken again: the next marker takes a never-used one.
    ASSERT_TRUE(write_map_view_marker(0, marker(8, 8, "new")));
    EXPECT_EQ(marker_objects(Data, 8, 8).size(), 1u);
    int still_freed = 0;
    for (const MapObject& o : Data) still_freed += o.TYPE == MK_FREED;
    EXPECT_EQ(still_freed, 1);
}

TEST_F(MapViewMarkers, WithoutANeverUsedSlotTheRecordIsKeptButNoObjectMade) {
    // Every slot is marked freed, which leaves none that was never used.
    for (MapObject& o : Data) o.TYPE = MK_FREED;
    // Success here speaks for the record only; that no object was made is not reported.
    ASSERT_TRUE(write_map_view_marker(0, marker(50, 60, "cairn")));
    EXPECT_EQ(file().size(), 1456u);
    EXPECT_TRUE(marker_objects(Data, 50, 60).empty());
}

TEST_F(MapViewMarkers, OnALocalMapTheWorldObjectsFileChangesWithItsCopy) {
    // With this name the current map is a local one, so Data holds that map's objects and not the
    // world's.
    copy_text(Plr.map_name, "ZOOMMAP");
    ASSERT_TRUE(write_map_view_marker(0, marker(70, 80, "berries", 2)));
    const std::vector<uint8_t> data = read_fixture_file(path("DATA.DAT"));
    ASSERT_EQ(data.size(), 360000u);
    EXPECT_EQ(marker_objects(world_data_copy, 70, 80).size(), 1u);
    // The file and the copy in memory must be equal over all 360000 bytes, not only in the new
    // object.
    EXPECT_TRUE(std::memcmp(data.data(), world_data_copy, data.size()) == 0);
    EXPECT_TRUE(marker_objects(Data, 70, 80).empty());  // the local map's own list is left alone
    std::vector<uint8_t> scratch;
    EXPECT_EQ(read_character_file("DATA.DAT", scratch, 1 << 20), FileVerdict::Good);

    // A file of another size is not written back, nor is the copy changed.
    write_fixture_file(path("DATA.DAT"), data.data(), 1000);
    // The marker's own record is still added, so MVMARKER.DAT grows to two records although the
    // object is skipped.
    ASSERT_TRUE(write_map_view_marker(0, marker(71, 80, "more berries", 2)));
    EXPECT_EQ(read_fixture_file(path("DATA.DAT")).size(), 1000u);
    EXPECT_TRUE(marker_objects(world_data_copy, 71, 80).empty());
    EXPECT_EQ(file().size(), 2 * 1456u);
}

TEST_F(MapViewMarkers, AFileCutShortIsTakenFromTheSaveBeforeOrKeptAsideAndTold) {
    // What the player is told comes from the catalogue.
    std::filesystem::copy(std::string(KSM_DATA_DIR) + "/messages", "messages", std::filesystem::copy_options::recursive);
    copy_text(Plr.map_name, "BIGMAP");
    ASSERT_TRUE(write_map_view_marker(0, marker(9, 10, "first")));
    ASSERT_TRUE(write_map_view_marker(0, marker(11, 12, "second")));
    // Cut in the middle of its second record: the save before it (the
    // first marker alone) is taken, written back, and the player told.
    std::vector<uint8_t> bytes = file();
    // 1556 bytes is no whole number of 1456-byte records.
    bytes.resize(1456 + 100);
    write_fixture_file(path("MVMARKER.DAT"), bytes.data(), bytes.size());
    std::vector<MapViewMarker> all = read_map_view_markers();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_STREQ(all[0].line1, "first");
    EXPECT_NE(std::string(last_message).find("MVMARKER.DAT was damaged; it was taken from the save before"),
              std::string::npos)
        << last_message;
    // Reading has repaired the file as well: it is back to one whole record, and the next read
    // finds that one.
    EXPECT_EQ(file().size(), 1456u);
    EXPECT_EQ(read_map_view_markers().size(), 1u);

    // Cut again with no whole copy left: kept aside, the markers start
    // empty, and the loss is told once.
    ASSERT_TRUE(write_map_view_marker(0, marker(11, 12, "second")));
    bytes = file();
    bytes.resize(1456 + 100);
    write_fixture_file(path("MVMARKER.DAT"), bytes.data(), bytes.size());
    // The earlier copy is cut to 10 bytes too, so there is nothing left to restore from.
    write_fixture_file(path(".MVMARKER.DAT.prev"), bytes.data(), 10);
    EXPECT_TRUE(read_map_view_markers().empty());
    EXPECT_NE(std::string(last_message).find("kept beside your save as MVMARKER.DAT.BAD"), std::string::npos)
        << last_message;
    // The file set aside holds the damaged bytes unchanged.
    EXPECT_EQ(read_fixture_file(path("MVMARKER.DAT.BAD")), bytes);
    // Emptied so that a second telling would show; the next read must leave it empty.
    last_message[0] = 0;
    EXPECT_TRUE(read_map_view_markers().empty());
    EXPECT_EQ(last_message[0], 0) << last_message;
}

// The dialog through its keys: what each way of leaving stores.
TEST_F(MapViewMarkers, TheDialogStoresOnlyAMarkerWithText) {
    ScreenSession screen;
    copy_text(Plr.map_name, "BIGMAP");
    // A new marker is passed to the dialog blank, yet is looked up at (120, 130) below, so its
    // cell must come from the player's place.
    player_x = 120;
    player_y = 130;
    const MapViewMarker existing = marker(120, 130, "my", 1, "note");
    // The keys are played in order. ESC while a line is typed drops that line, and another leaves
    // the dialog; "g" gives colour 2 and "y" colour 4. The Backspaces match the old texts, two for
    // "my" and four for "note". The last three fields count only when stored is true.
    struct Case {
        const char* what;
        bool exists;
        const char* keys;
        bool stored;
        const char* line1;
        const char* line2;
        int colour;
    } cases[] = {
        {"new, left at once", false, "[ESC]\n", false, "", "", 0},
        {"new, a colour and a line", false, "[g]\n[ENTER]\n{text hut}\n[ENTER]\n[ENTER]\n[ESC]\n", true, "hut", "", 2},
        {"new, line typed then ESC", false, "[ENTER]\n{text lost}\n[ESC]\n[ESC]\n", false, "", "", 0},
        {"existing, recoloured", true, "[y]\n[ESC]\n", true, "my", "note", 4},
        {"existing, both lines emptied", true,
         "[ENTER]\n{Backspace}\n{Backspace}\n[ENTER]\n{Backspace}\n{Backspace}\n{Backspace}\n{Backspace}\n[ENTER]\n[ESC]\n",
         false, "", "", 0},
        {"existing, removed", true, "{Delete}\n", false, "", "", 0},
    };
    for (const Case& c : cases) {
        // File and list are emptied for each case, so a marker stored by one case can't satisfy
        // the next.
        remove_file(path("MVMARKER.DAT"));
        std::memset(Data, 0, sizeof Data);
        if (c.exists) { ASSERT_TRUE(write_map_view_marker(0, existing)); }
        {
            KeyScriptSeam keys(folder, c.keys);
            edit_map_view_marker(c.exists ? existing : MapViewMarker{});
        }
        MapViewMarker out{};
        EXPECT_EQ(read_map_view_marker(120, 130, out), c.stored ? 1 : 0) << c.what;
        EXPECT_EQ(marker_objects(Data, 120, 130).size(), c.stored ? 1u : 0u) << c.what;
        // A case that stores nothing has no record to compare, so only the absence checks above
        // apply.
        if (!c.stored) continue;
        EXPECT_STREQ(out.line1, c.line1) << c.what;
        EXPECT_STREQ(out.line2, c.line2) << c.what;
        EXPECT_EQ(out.colour, c.colour) << c.what;
    }
}

}  // namespace
