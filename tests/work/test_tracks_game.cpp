// Tracks through the real program: the shared new character zooms in with
// an elk one square north, rests while the elk flees from her, steps onto
// the square the elk left and reads the tracks there with the TRACKING
// skill ("q" on the skills page): they lead away from her, never south.
// The saved map keeps the elk's tracks. A track is left at odds: the seed
// is one under which the elk's first step leaves one.
#include <gtest/gtest.h>

#include <string>

#include "base/files.h"
#include "base/platform.h"
#include "game/player.h"
#include "maps/local_store.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "support/created_character.h"
#include "support/play_folder.h"
#include "work_game.h"

namespace {

constexpr int TRACKED_ELK = 660;

TEST(TracksGame, ThePlayerReadsTheTracksOfAFleeingElk) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    folder.write("scene.txt", "open 4\nweather clear\ncreature 660 0 -1\n");
    folder.write("keys.txt", std::string(kLoadAndZoomIn) + "[.]\n[.]\n[UP]\n[s]\n[q]\n" + kSaveAndQuit);
    const std::string env = "KSM_TEST_SEED=17 KSM_TEST_KEYS='" + folder.file("keys.txt") + "' KSM_TEST_SCENE='" +
                            folder.file("scene.txt") + "'";
    ASSERT_EQ(run_game(folder.path(), env), 0) << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    EXPECT_NE(log.find("Using: TRACKING"), std::string::npos) << tail;
    // Away from her (she stands south of the square): never south.
    bool away = false;
    for (const char* d : {"east", "north-east", "north", "north-west", "west"})
        away = away || log.find(std::string("elk running tracks leading to ") + d + ".") != std::string::npos;
    EXPECT_TRUE(away) << tail;

    PlayerRecord p{};
    ASSERT_TRUE(work_game::load_saved_map(folder, p));
    const int px = (p.x - MAP_BLOCK_FIRST) % MAP_BLOCK_SIDE, py = (p.y - MAP_BLOCK_FIRST) % MAP_BLOCK_SIDE;
    int elk_tracks = 0, read_here = 0;
    for (const MapObject& o : zoom_work.objects) {
        if (o.TYPE != MK_TRACK || o.DATA != TRACKED_ELK) continue;
        ++elk_tracks;
        EXPECT_NE(track_sotu(o), 0u) << "the elk's identity";
        EXPECT_EQ(o.day_stamp, p.days_played);
        if (o.x == px && o.y == py) {
            ++read_here;
            EXPECT_FALSE(o.subkind & TRACK_UNNOTICED);
            const int d = track_direction(o);
            EXPECT_TRUE(d >= 0 && d <= 4) << d << ": not southward";
        }
    }
    EXPECT_GE(elk_tracks, 1);
    EXPECT_EQ(read_here, 1) << "the square the elk left, where the player stands";
}

}  // namespace
