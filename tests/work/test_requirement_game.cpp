// The requirement screen through the real program: the shared new
// character, saved on its local map, carries nothing but an unlit torch
// of the catalogue, and a camp fire burns two squares from it. Applying
// the torch there is refused for want of a fire; one step on, beside the
// fire, the screen asks, ESC cancels, and SPACE at the next try lights
// the torch, which the save keeps lit. No working file of the screen is
// left behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/platform.h"
#include "game/player.h"
#include "maps/local_store.h"
#include "objects/item_makers.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/stored_cell.h"

namespace {

size_t find_after(const std::string& log, const std::string& text, size_t from) {
    const size_t at = log.find(text, from);
    return at == std::string::npos ? at : at + text.size();
}

TEST(RequirementGame, ATorchIsLitOnlyBesideAFireAndEscCancels) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(save_created_character_on_local_map(folder, &why)) << why;
    SavedLocalGame game;
    ASSERT_TRUE(game.open(folder, &why)) << why;
    ObjectRecord torch;
    ASSERT_TRUE(game.catalogue_item("Torch", torch));
    ASSERT_EQ(torch.link, 0) << "unlit";
    game.carry_only({{game.add_instance(torch), 1}});
    // A camp fire two squares to one side, laid as a camp's fire is: its
    // fuel, the rest stamped at its first turn.
    const bool east = game.cell.lx + 2 < 64;
    MapObject fire{};
    fire.TYPE = MK_FIRE;
    fire.amount = 255;
    ASSERT_TRUE(game.put(fire, east ? 2 : -2, 0));
    ASSERT_TRUE(game.write());

    // Apply the torch (the first row) two squares from the fire: refused,
    // with a pause; a step on, beside it: the screen, ESC; again, SPACE.
    const std::string step = east ? "{CTRL+Right}\n" : "{CTRL+Left}\n";
    const std::string keys = std::string(kChooseTheCharacter) + "[a]\n[a]\n{shot refused}\n[SPACE]\n" + step +
                             "[a]\n[a]\n{shot asked}\n[ESC]\n[a]\n[a]\n[SPACE]\n{shot lit}\n" + kSaveAndQuit;
    folder.write("keys.txt", keys);
    folder.write("scene.txt", "open 3\nweather clear\n");
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCENE='" + folder.file("scene.txt") +
                                          "' KSM_TEST_SCREENSHOT='" + folder.path() + "'"),
              0)
        << folder.read("game_stderr.txt");

    const std::string log = folder.read("ARI/msglog.txt");
    size_t at = find_after(log, "There's no fire! You should stand next to an open fire or a burning fireplace.", 0);
    ASSERT_NE(at, std::string::npos) << log;
    at = find_after(log, "The setting you are at now doesn't meet the requirements!", at);
    ASSERT_NE(at, std::string::npos) << log;
    at = find_after(log, "Canceled.", at);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("You light your torch.", 0), log.find("You light your torch.", at)) << log;
    ASSERT_NE(log.find("You light your torch.", at), std::string::npos) << log;

    PlayerRecord after;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), after));
    std::vector<uint8_t> store;
    ASSERT_TRUE(read_whole_file(folder.file("ARI/ARI.OBJ"), store));
    int lit = 0;
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        if (!obj_id_is_instance(after.plr_inv_id[s]) || after.plr_inv_count[s] <= 0) continue;
        ObjectRecord r;
        std::memcpy(&r, &store[size_t(after.plr_inv_id[s] - FIRST_INSTANCE_ID) * sizeof r], sizeof r);
        if (std::strcmp(r.name, "Torch") == 0 && r.link == 1) ++lit;
    }
    EXPECT_EQ(lit, 1) << "the saved torch is lit";
    for (const char* name : {"COLLECT.PLR", "COLLECT2.PLR", "ARI/COLLECT.PLR", "ARI/COLLECT2.PLR"})
        EXPECT_FALSE(folder.exists(name)) << name;
}

// What the requirement screen asks for stays in words on the message line
// when its window is gone: a roast with nothing to roast, a recipe that
// wants three mushrooms of one carried, and a rope made in patches of
// birch bark the pack lacks (its count prompt names the work first). Each
// refusal comes with the line that names the thing and how much, after the
// help that speaks of it.
TEST(RequirementGame, ARefusalFollowsTheWordsOfWhatIsMissingAndHowMuch) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(save_created_character_on_local_map(folder, &why)) << why;
    SavedLocalGame game;
    ASSERT_TRUE(game.open(folder, &why)) << why;
    game.carry_only({});
    const bool east = game.cell.lx + 1 < 64;
    MapObject fire{};
    fire.TYPE = MK_FIRE;
    fire.amount = 255;
    ASSERT_TRUE(game.put(fire, east ? 1 : -1, 0));
    ASSERT_TRUE(game.write());

    // The cookery menu: R roasts; V, R the roasted mushrooms. The handcraft
    // menu: Y, R the birch-bark rope, one patch.
    const std::string keys = std::string(kChooseTheCharacter) + "[s]\n[o]\n[R]\n[s]\n[o]\n[V]\n[R]\n[M]\n[Y]\n[R]\n" +
                             "{shot patches}\n[1]\n{shot refused}\n" + kSaveAndQuit;
    folder.write("keys.txt", keys);
    folder.write("scene.txt", "open 3\nweather clear\nitem Chanterelle 1\n");
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCENE='" + folder.file("scene.txt") +
                                          "' KSM_TEST_SCREENSHOT='" + folder.path() + "'"),
              0)
        << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");

    const std::string log = folder.read("ARI/msglog.txt");
    const char* const in_order[] = {
        "You need Raw meat or fish.",
        "You have nothing to use.",
        "You use the chanterelle you carry.",
        "You need Mushrooms * 2 (of 3).",
        "Canceled.",
        "How many patches of the birch-bark rope do you make?",
        "(Birch-bark can be harvested by using the TIMBERCRAFT skill.)",
        "You need 30 ft of Birch-bark strip.",
        "You have nothing to use.",
    };
    size_t at = 0;
    for (const char* text : in_order) {
        at = find_after(log, text, at);
        ASSERT_NE(at, std::string::npos) << text << "\n" << log;
    }
}


// A line counted in pieces takes more of the item it chose while its count
// is short. A new trapper fells a young tree, picks up its three trunks and
// drops one, too heavy to carry: the small deadfall trap takes the trunk
// lying at his feet and then one of the two he carries (the same record),
// the cord he chooses, the branches and the stone lying beside him, and is
// set east of him.
TEST(RequirementGame, ADeadfallTakesTheTrunkLyingBesideAndOneCarried) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(save_created_character_on_local_map(folder, &why)) << why;
    SavedLocalGame game;
    ASSERT_TRUE(game.open(folder, &why)) << why;
    game.carry_only({});
    ASSERT_TRUE(game.write());
    const bool east = game.cell.lx + 1 < 64;
    const std::string side = east ? "1" : "-1";

    // Pick up the three trunks, drop one (the cord is "a", the trunks "b");
    // TRAPPING ("2" on the skills page), the small deadfall ("2"), the
    // square beside; the cord on the screen; SPACE.
    const std::string keys = std::string(kChooseTheCharacter) + "[g]\n[3]\n[d]\n[b]\n[1]\n[SPACE]\n[s]\n[2]\n[2]\n" +
                             (east ? "[RIGHT]\n" : "[LEFT]\n") + "[a]\n{shot asked}\n[SPACE]\n{shot set}\n[SPACE]\n" + kSaveAndQuit;
    folder.write("keys.txt", keys);
    folder.write("scene.txt", "open 3\nweather clear\nwait 1 fed\nskill TRAPPING 95\nitem Cord\nground Slender_tree_trunk 3\n"
                              "ground Branch 2 " + side + " 0\nground Stone 1 " + side + " 0\n");
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCENE='" + folder.file("scene.txt") +
                                          "' KSM_TEST_SCREENSHOT='" + folder.path() + "'"),
              0)
        << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");

    const std::string log = folder.read("ARI/msglog.txt");
    const char* const in_order[] = {
        "You drop a slender tree trunk.",
        "You use the slender tree trunk lying nearby.",
        "You use the slender tree trunk you carry.",
        "The small deadfall trap is now set and readied.",
    };
    size_t at = 0;
    for (const char* text : in_order) {
        at = find_after(log, text, at);
        ASSERT_NE(at, std::string::npos) << text << "\n" << log;
    }
    EXPECT_EQ(log.find("You can not select that."), std::string::npos) << log;

    // The trap stands beside the player; one trunk is still carried.
    PlayerRecord after;
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), after));
    SavedLocalGame saved;
    ASSERT_TRUE(saved.open(folder, &why)) << why;
    std::vector<uint8_t> maps;
    ASSERT_TRUE(read_whole_file(folder.file("ARI/ZOOMMAPS.DAT"), maps));
    static ZoomMap stored;
    std::memcpy(&stored, &maps[size_t(saved.cell.slot) * sizeof stored], sizeof stored);
    int traps = 0;
    for (const MapObject& o : stored.objects)
        if (o.TYPE == MK_TRAP && o.DATA == 393 && o.state == TRAP_SET) {
            EXPECT_EQ(o.x, saved.cell.lx + (east ? 1 : -1));
            ++traps;
        }
    EXPECT_EQ(traps, 1) << log;
    std::vector<uint8_t> store;
    ASSERT_TRUE(read_whole_file(folder.file("ARI/ARI.OBJ"), store));
    int trunks = 0;
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        const int id = after.plr_inv_id[s];
        if (after.plr_inv_count[s] <= 0 || !obj_id_is_instance(id)) continue;
        ObjectRecord r;
        std::memcpy(&r, &store[size_t(id - FIRST_INSTANCE_ID) * sizeof r], sizeof r);
        if (std::string(r.name) == "Slender tree trunk") trunks += after.plr_inv_count[s];
    }
    EXPECT_EQ(trunks, 1);
}

// A rope of birch bark wants 30 feet of strips: the one strip of 10 feet
// carried is taken, the screen opens again for the rest, and ESC there
// tells the 20 feet still wanted, once, before the task is cancelled.
TEST(RequirementGame, TheLengthStillWantedIsToldOnceNothingMoreIsChosen) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(save_created_character_on_local_map(folder, &why)) << why;
    SavedLocalGame game;
    ASSERT_TRUE(game.open(folder, &why)) << why;
    ObjectRecord strip;
    make_bark_strip_item(10, strip);
    game.carry_only({{game.add_instance(strip), 1}});
    ASSERT_TRUE(game.write());

    // The handcraft menu: Y, R the birch-bark rope, one patch; the strip;
    // ESC at the screen that opens again.
    const std::string keys = std::string(kChooseTheCharacter) + "[M]\n[Y]\n[R]\n[1]\n[a]\n{shot again}\n[ESC]\n" +
                             "{shot cancelled}\n" + kSaveAndQuit;
    folder.write("keys.txt", keys);
    folder.write("scene.txt", "open 3\nweather clear\n");
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCENE='" + folder.file("scene.txt") +
                                          "' KSM_TEST_SCREENSHOT='" + folder.path() + "'"),
              0)
        << folder.read("game_stderr.txt");
    const std::string log = folder.read("ARI/msglog.txt");
    const char* const in_order[] = {
        "You use the ball of birch-bark strip (10 ft) you carry.",
        "You need 20 ft more of birch-bark strip.",
        "Canceled.",
    };
    size_t at = 0;
    for (const char* text : in_order) {
        at = find_after(log, text, at);
        ASSERT_NE(at, std::string::npos) << text << "\n" << log;
    }
    const size_t more = log.find(" more of ");
    EXPECT_EQ(log.find(" more of ", more + 1), std::string::npos) << log;
}

}  // namespace
