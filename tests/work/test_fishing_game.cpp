// Fishing through the real program: the shared new character, its starting
// gear put away, zooms in beside a pond four deep with a fishing rod (its
// hook on) and roaches for bait, applies the rod (three times: not every
// try brings a bite), and saves; the log tells the catch and the stored map
// keeps the fish at its feet.
#include <gtest/gtest.h>

#include <string>

#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "support/created_character.h"
#include "work_game.h"

namespace {

// Apply, the rod (the list's only row), F to fish with it, a roach for bait.
constexpr const char* kFishOnce = "[a]\n[a]\n[F]\n[a]\n";

TEST(FishingGame, ARodAndBaitByADeepPondLayFishAtThePlayersFeet) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character_changed(folder, gear_put_away, &why)) << why;

    ASSERT_EQ(work_game::run_with_scene(folder,
                             "open 3\nweather clear\nwater 2 0 4 1\nitem Fishing_rod\nitem Roach 8\n"
                             "skill FISHING 95\n",
                             std::string(kLoadAndZoomIn) + kFishOnce + kFishOnce + kFishOnce + kSaveAndQuit),
              0)
        << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    EXPECT_NE(log.find("You use the whole roach as a bait"), std::string::npos) << tail;
    EXPECT_NE(log.find("You catch "), std::string::npos) << tail;

    PlayerRecord p{};
    ASSERT_TRUE(work_game::load_saved_map(folder, p));
    int fish = 0;
    for (const MapObject& o : zoom_work.objects)
        if (o.TYPE == MK_ITEM && o.x == inside(p.x) && o.y == inside(p.y)) fish += o.amount;
    EXPECT_GT(fish, 0) << "the catch lies at the player's feet\n" << tail;
}

}  // namespace
