// Textilecraft through the real program: the shared new character zooms in
// carrying a cord of 15 feet, opens the handcraft options ("M"), the
// weapons ("W") and the bowstring, chooses the cord on the requirement
// screen and twists the bowstring of it. The saved pack holds the
// bowstring and no cord.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/player.h"
#include "objects/object_store.h"
#include "support/stored_cell.h"
#include "work_game.h"

namespace {

int pack_count(const SavedLocalGame& game, const char* name) {
    int n = 0;
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        ObjectRecord r;
        if (game.record.plr_inv_count[s] > 0 && game.object(game.record.plr_inv_id[s], r) &&
            std::strncmp(r.name, name, sizeof r.name) == 0)
            n += game.record.plr_inv_count[s];
    }
    return n;
}

TEST(TextileGame, ACordOfFifteenFeetIsTwistedIntoABowstring) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    // "1" is the bowstring's key among the weapons; SPACE opens the choice
    // of the cordage, ENTER takes the cord, the next ENTER and SPACE pass
    // the messages of the choice and go on with the cord. The work's
    // messages fill the message panel: its page of "more" takes a SPACE
    // before the save's keys.
    ASSERT_EQ(work_game::run_with_scene(folder, "open 3\nweather clear\nitem Cord 1\nskill TEXTILECRAFT 60\n",
                                        std::string(kLoadAndZoomIn) + "[M]\n[W]\n[1]\n[SPACE]\n[ENTER]\n[ENTER]\n[SPACE]\n[SPACE]\n" +
                                            kSaveAndQuit),
              0)
        << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    const std::string log = folder.read("ARI/msglog.txt");
    const size_t used = log.find("You use the cord (15 ft) you carry.");
    EXPECT_NE(used, std::string::npos) << work_game::log_tail(log);
    EXPECT_EQ(log.find("too short for the purpose."), std::string::npos) << work_game::log_tail(log);
    EXPECT_NE(log.find("bowstring.", log.find("You have made a", used)), std::string::npos) << work_game::log_tail(log);

    SavedLocalGame game;
    ASSERT_TRUE(game.open(folder, &why)) << why;
    EXPECT_EQ(pack_count(game, "Bowstring"), 1);
    EXPECT_EQ(pack_count(game, "Cord"), 0);
}

}  // namespace
