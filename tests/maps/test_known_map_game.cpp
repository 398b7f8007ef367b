// The map of known areas through the real program: F6 on the world map,
// a marker added at the character's cell with two lines of text, and the
// save that follows keeps the marker's record and its world-map object.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/platform.h"
#include "game/player.h"
#include "maps/map_view_markers.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "support/created_character.h"
#include "support/fixture_world.h"
#include "support/play_folder.h"

namespace {

// Intro pages, LOAD SAVED CHARACTER, the only character; the map, A, the
// two lines typed, out of the dialog and the map; save and quit.
constexpr const char* kMarkerKeys =
    "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n{F6}\n{shot known_map}\n[a]\n[ENTER]\n{text my}\n[ENTER]\n{text note}\n"
    "[ENTER]\n{shot marker_dialog}\n[ESC]\n{shot map_with_marker}\n[ESC]\n[Q]\n[y]\n[y]\n[SPACE]\n";

TEST(KnownMapGame, AMarkerAddedOnTheMapIsSavedWithItsWorldObject) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    PlayerRecord record;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), record));
    ASSERT_STREQ(record.map_name, "BIGMAP");
    record.scenario = 0;  // the start-up walk would take him off his cell
    plant_character_files({{"ARI.KMS", &record, sizeof record}});

    folder.write("keys.txt", kMarkerKeys);
    make_folder(folder.file("shots"));
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCREENSHOT='" + folder.file("shots") + "'"),
              0)
        << folder.read("game_stderr.txt");

    const std::vector<uint8_t> bytes = read_fixture_file(folder.file("ARI/MVMARKER.DAT"));
    ASSERT_EQ(bytes.size(), sizeof(MapViewMarker));
    MapViewMarker m;
    std::memcpy(&m, bytes.data(), sizeof m);
    EXPECT_EQ(m.x, record.x);
    EXPECT_EQ(m.y, record.y);
    EXPECT_STREQ(m.line1, "my");
    EXPECT_STREQ(m.line2, "note");
    EXPECT_EQ(m.colour, 1);

    const std::vector<uint8_t> data = read_fixture_file(folder.file("ARI/DATA.DAT"));
    ASSERT_EQ(data.size(), sizeof(MapObject) * MAP_OBJECT_COUNT);
    int found = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        MapObject o;
        std::memcpy(&o, &data[size_t(i) * sizeof o], sizeof o);
        if (o.TYPE == MK_MARKER && o.x == record.x && o.y == record.y && o.amount == 1 && o.DATA == 1) ++found;
    }
    EXPECT_EQ(found, 1);
    // The save that followed vouches for every file it wrote.
    EXPECT_EQ(folder.read("ARI/msglog.txt").find("damaged"), std::string::npos);
}

}  // namespace
