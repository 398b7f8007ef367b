// The map of known areas through the real program: F6 on the world map,
// a marker added at the character's cell with two lines of text, and the
// save that follows keeps the marker's record and its world-map object.
// Before it, quests are switched off at the developer console ('e'): the
// journal (F2) says so and the map's legend leaves out the quests' rows.
#include <SDL.h>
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

// Intro pages, LOAD SAVED CHARACTER, the only character; the map with
// quests on and out; the console's 'e' and the journal; the map, A, the
// two lines typed, out of the dialog and the map; save and quit.
constexpr const char* kMarkerKeys =
    "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n{F6}\n{shot quests_on}\n[ESC]\n[*]\n[K]\n[D]\n[e]\n{F2}\n"
    "{F6}\n{shot known_map}\n[a]\n[ENTER]\n{text my}\n[ENTER]\n{text note}\n"
    "[ENTER]\n{shot marker_dialog}\n[ESC]\n{shot map_with_marker}\n[ESC]\n[Q]\n[y]\n[y]\n[SPACE]\n";

// The white pixels of a shot where the legend's quest rows stand ("Quest
// location", "Quest related area" and their symbols); -1 without the shot.
int white_in_quest_rows(const std::string& bmp) {
    SDL_Surface* loaded = SDL_LoadBMP(bmp.c_str());
    if (!loaded) return -1;
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (!shot) return -1;
    int white = 0;
    for (int y = 45 + 138; y < 45 + 172; ++y)
        for (int x = 545 + 10; x < 545 + 200; ++x) {
            const uint32_t p = static_cast<const uint32_t*>(shot->pixels)[y * (shot->pitch / 4) + x];
            if ((p & 0xFFFFFF) == 0xFFFFFF) ++white;
        }
    SDL_FreeSurface(shot);
    return white;
}

// The shared character, on the world map and kept on his cell, plays the
// keys; the run's record of him.
void play_on_the_world_map(PlayFolder& folder, const std::string& keys, PlayerRecord& record) {
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), record));
    ASSERT_STREQ(record.map_name, "BIGMAP");
    record.scenario = 0;  // the start-up walk would take him off his cell
    plant_character_files({{"ARI.KMS", &record, sizeof record}});

    folder.write("keys.txt", keys);
    make_folder(folder.file("shots"));
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCREENSHOT='" + folder.file("shots") + "'"),
              0)
        << folder.read("game_stderr.txt");
}

// The one marker the file holds.
void read_the_marker(PlayFolder& folder, MapViewMarker& m) {
    const std::vector<uint8_t> bytes = read_fixture_file(folder.file("ARI/MVMARKER.DAT"));
    ASSERT_EQ(bytes.size(), sizeof(MapViewMarker));
    std::memcpy(&m, bytes.data(), sizeof m);
}

TEST(KnownMapGame, AMarkerAddedOnTheMapIsSavedWithItsWorldObject) {
    PlayFolder folder;
    PlayerRecord record;
    ASSERT_NO_FATAL_FAILURE(play_on_the_world_map(folder, kMarkerKeys, record));
    MapViewMarker m;
    ASSERT_NO_FATAL_FAILURE(read_the_marker(folder, m));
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
    const std::string log = folder.read("ARI/msglog.txt");
    EXPECT_EQ(log.find("damaged"), std::string::npos);

    // Quests switched off: F2 does nothing (no journal), and the legend's
    // quest rows, there before, are gone.
    EXPECT_NE(log.find("| dea"), std::string::npos) << log;
    EXPECT_GT(white_in_quest_rows(folder.file("shots/quests_on.bmp")), 50);
    EXPECT_EQ(white_in_quest_rows(folder.file("shots/known_map.bmp")), 0);
}

// A marker's line is typed in a box of its own over the line, 64
// characters at most; edited again, it starts with its text, and ESC in the
// second line keeps that line as it was. (The one named shot keeps the run
// from writing every frame it shows.)
TEST(KnownMapGame, AMarkersLineHoldsSixtyFourCharactersAndIsEditedFromItsText) {
    const std::string seventy(70, 'k');
    const std::string keys = "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n{F6}\n[a]\n[ENTER]\n{text " + seventy +
                             "}\n[ENTER]\n{text b}\n[ENTER]\n[ESC]\n[a]\n[ENTER]\n{BACKSPACE}\n{text Z}\n"
                             "[ENTER]\n{shot second_line}\n[ESC]\n[ESC]\n[ESC]\n[Q]\n[y]\n[y]\n[SPACE]\n";
    PlayFolder folder;
    PlayerRecord record;
    ASSERT_NO_FATAL_FAILURE(play_on_the_world_map(folder, keys, record));
    MapViewMarker m;
    ASSERT_NO_FATAL_FAILURE(read_the_marker(folder, m));
    EXPECT_EQ(std::string(m.line1), std::string(63, 'k') + "Z");
    EXPECT_STREQ(m.line2, "b");
}

}  // namespace
