// Choosing a task's tool through the real program: the shared new
// character, saved on its local map, carries a bear's skull with its teeth
// and a knife, and an equally good handaxe lies beside it. Applying the
// skull and going on with SPACE uses the handaxe from the ground (a tie
// keeps the ground's), the teeth come out, and the handaxe lies where it
// was, free for the next work.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_record.h"
#include "game/player.h"
#include "maps/local_store.h"
#include "objects/item_makers.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/play_folder.h"
#include "support/stored_cell.h"

namespace {

TEST(EquipmentGame, TheSkullsTeethComeOutWithTheHandaxeLyingBeside) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(save_created_character_on_local_map(folder, &why)) << why;
    SavedLocalGame game;
    ASSERT_TRUE(game.open(folder, &why)) << why;
    CreatureRecord bear{};
    bear.kind = 605;
    copy_text(bear.name, "bear");
    bear.weight = 200;
    ObjectRecord skull, knife, handaxe;
    make_skull_item(bear, skull);
    ASSERT_EQ(skull.coverage[0], 4) << "a skull with its teeth";
    ASSERT_TRUE(game.catalogue_item("Knife", knife));
    ASSERT_TRUE(game.catalogue_item("Handaxe", handaxe));
    const int skull_id = game.add_instance(skull);
    game.carry_only({{skull_id, 1}, {game.add_instance(knife), 1}});
    const int axe_id = game.add_instance(handaxe);
    const int dx = game.cell.lx + 1 < 64 ? 1 : -1;
    MapObject lying{};
    lying.TYPE = MK_ITEM;
    lying.DATA = axe_id;
    lying.amount = 1;
    ASSERT_TRUE(game.put(lying, dx, 0));
    ASSERT_TRUE(game.write());

    // Load; apply the skull (the only thing the apply list shows), SPACE to
    // go on; save and quit.
    folder.write("keys.txt",
                 "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n[a]\n[a]\n{shot asked}\n[SPACE]\n{shot done}\n"
                 "[Q]\n[y]\n[y]\n[SPACE]\n");
    folder.write("scene.txt", "weather clear\n");
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCENE='" + folder.file("scene.txt") +
                                          "' KSM_TEST_SCREENSHOT='" + folder.path() + "'"),
              0)
        << folder.read("game_stderr.txt");
    const std::string log = folder.read("ARI/msglog.txt");
    const size_t used = log.find("You use the handaxe lying nearby.");
    ASSERT_NE(used, std::string::npos) << log;
    EXPECT_NE(log.find("You got 4 bear teeth.", used), std::string::npos) << log;

    // The handaxe lies where it was, reserved by nobody.
    SavedLocalGame after;
    ASSERT_TRUE(after.open(folder, &why)) << why;
    std::vector<uint8_t> maps;
    ASSERT_TRUE(read_whole_file(folder.file("ARI/ZOOMMAPS.DAT"), maps));
    static ZoomMap stored;
    std::memcpy(&stored, &maps[size_t(after.cell.slot) * sizeof stored], sizeof stored);
    int lying_axes = 0;
    for (const MapObject& o : stored.objects)
        if (o.TYPE == MK_ITEM && o.DATA == axe_id) {
            EXPECT_EQ(o.x, after.cell.lx + dx);
            EXPECT_EQ(o.state, 0) << "unreserved";
            lying_axes += o.amount;
        }
    EXPECT_EQ(lying_axes, 1);
}

}  // namespace
