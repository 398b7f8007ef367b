// Building through the real program: the shared new character, saved on
// its local map with nothing in its pack, stands between two log walls a
// step to one side (north and south of the square beside it), with boards,
// stakes and a carving axe at hand. From the skills screen's BUILDING: going
// on with work where nothing is under construction is refused; a door by
// one wall is refused; a door between the two walls reaches the
// requirement screen, is begun and broken off; going on with it asks only
// for the axe and finishes it. The save keeps the door in the terrain, its
// materials built into it, and no construction left.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/platform.h"
#include "game/player.h"
#include "maps/local_store.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/stored_cell.h"

namespace {

size_t end_of_text_in(const std::string& log, const std::string& text, size_t from) {
    const size_t at = log.find(text, from);
    return at == std::string::npos ? at : at + text.size();
}

TEST(BuildingGame, ADoorStandsOnlyBetweenTwoWallsAndIsFinishedWhenGoneOnWith) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(save_created_character_on_local_map(folder, &why)) << why;
    SavedLocalGame game;
    ASSERT_TRUE(game.open(folder, &why)) << why;
    game.carry_only({});
    ASSERT_TRUE(game.write());
    const int dx = game.cell.lx + 1 < 64 ? 1 : -1;
    const std::string side = std::to_string(dx);
    const std::string beside = dx > 0 ? "[RIGHT]\n" : "[LEFT]\n";

    // "3" is BUILDING on the skills screen; "P" goes on with paused work, "W"
    // opens the wooden building's menu and "D" is its door. The square north
    // of the player has one wall beside it; the square beside the player two.
    // The door's work breaks off at its first step (yes to the question).
    const std::string keys = std::string(kChooseTheCharacter) + "[s]\n[3]\n[P]\n" + beside + "{shot nothing}\n" +
                             "[s]\n[3]\n[W]\n[D]\n[UP]\n{shot one_wall}\n" + "[s]\n[3]\n[W]\n[D]\n" + beside +
                             "{shot needs}\n{busy Escape}\n[SPACE]\n[y]\n" + "[s]\n[3]\n[P]\n" + beside +
                             "{shot tools}\n[SPACE]\n{shot built}\n" + kSaveAndQuit;
    folder.write("keys.txt", keys);
    folder.write("scene.txt", "open 4\nweather clear\nwait 1 fed\nitem Carving_axe\nground Board 5\n"
                              "ground Wooden_stake 2\nwall " + side + " -1\nwall " + side + " 1\n");
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCENE='" + folder.file("scene.txt") +
                                          "' KSM_TEST_SCREENSHOT='" + folder.path() + "'"),
              0)
        << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");

    const std::string log = folder.read("ARI/msglog.txt");
    const char* const in_order[] = {
        "There's nothing to continue, nothing under construction.",
        "You can build a door only to a location in between two solid walls or structures!",
        "You use the boards lying nearby.",
        "You use the wooden stakes lying nearby.",
        "You use the carving axe you carry.",
        "You start building...",
        "Task cancelled!",
        "You go on with the initially prepared door (under construction).",
        "You use the carving axe you carry.",
        "Ok. You finish the current building job.",
    };
    size_t at = 0;
    for (const char* text : in_order) {
        at = end_of_text_in(log, text, at);
        ASSERT_NE(at, std::string::npos) << text << "\n" << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    }
    // Going on took no boards or stakes again.
    const size_t again = log.find("You go on with");
    EXPECT_EQ(log.find("You use the boards", again), std::string::npos);

    SavedLocalGame saved;
    ASSERT_TRUE(saved.open(folder, &why)) << why;
    std::vector<uint8_t> maps;
    ASSERT_TRUE(read_whole_file(folder.file("ARI/ZOOMMAPS.DAT"), maps));
    static ZoomMap stored;
    std::memcpy(&stored, &maps[size_t(saved.cell.slot) * sizeof stored], sizeof stored);
    const int door_x = saved.cell.lx + dx, door_y = saved.cell.ly;
    EXPECT_EQ(stored.terrain[door_y * ZOOM_SIDE + door_x], 254);
    EXPECT_EQ(stored.terrain[(door_y - 1) * ZOOM_SIDE + saved.cell.lx], 250) << "no door by one wall";
    const auto name_of = [&](int id) -> std::string {
        ObjectRecord r;
        if (!saved.object(id, r)) return "";
        return std::string(r.name, strnlen(r.name, sizeof r.name));
    };
    int works = 0, built_boards = 0, built_stakes = 0, lying = 0;
    for (const MapObject& o : stored.objects) {
        if (o.TYPE == MK_BUILDING_WORK) ++works;
        if (o.TYPE == MK_SET_ASIDE && o.x == door_x && o.y == door_y && o.subkind == 254) {
            if (name_of(o.DATA) == "Board") built_boards += o.amount;
            if (name_of(o.DATA) == "Wooden stake") built_stakes += o.amount;
        }
        if (o.TYPE == MK_ITEM && o.x == saved.cell.lx && o.y == saved.cell.ly) lying += o.amount;
    }
    EXPECT_EQ(works, 0) << "no construction left";
    EXPECT_EQ(built_boards, 5);
    EXPECT_EQ(built_stakes, 2);
    EXPECT_EQ(lying, 0) << "the boards and stakes went into the door";
}

}  // namespace
