// Handcraft through the real program: the shared new character, its pack
// emptied, zooms in with a knife and a 15-foot rope and a fence on the
// square east. From the handcraft menu ("M") the tying equipment ("Y")
// cuts 6 feet off the rope ("S"), and joins the two pieces back into one
// ("J"); then the building menu of the same handcraft menu takes the fence
// down ("D"). The save keeps one rope of 15 feet, and ground where the
// fence stood. A loop snare is made from the trapping menu, and a raft's
// lashing refuses a rope piece too short for it and asks again.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/platform.h"
#include "game/player.h"
#include "maps/local_store.h"
#include "objects/map_kinds.h"
#include "objects/object_store.h"
#include "support/created_character.h"
#include "support/play_folder.h"
#include "support/shot_text.h"
#include "work_game.h"

namespace {


// An item type of the character's catalogue, as the save keeps it.
bool craft_game_catalogue_record(const PlayFolder& folder, int id, ObjectRecord& out) {
    std::vector<uint8_t> types;
    if (!read_whole_file(folder.file("ARI/CONSTANT.OBJ"), types)) return false;
    if (id <= 0 || size_t(id + 1) * sizeof out > types.size()) return false;
    std::memcpy(&out, &types[size_t(id) * sizeof out], sizeof out);
    return true;
}
namespace fs = std::filesystem;

TEST(CraftGame, ARopeIsCutAndJoinedAndAFenceTakenDown) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(work_game::copy_character_with_empty_pack(folder, &why)) << why;

    std::string keys = kLoadAndZoomIn;
    // Cut: the rope (the pack's second row, after the knife), 6 feet, the
    // knife at hand.
    keys += "[M]\n[Y]\n[S]\n[b]\n[6]\n[SPACE]\n";
    // Join: the two pieces.
    keys += "[M]\n[Y]\n[J]\n[b]\n[c]\n";
    // Take the fence east down.
    keys += "[M]\n[B]\n[D]\n[RIGHT]\n";
    keys += kSaveAndQuit;
    ASSERT_EQ(work_game::run_with_scene(folder, "open 3\nweather clear\nitem Knife 1\nitem Rope 1\nterrain 42 1 0\n", keys), 0)
        << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");

    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = work_game::log_tail(log);
    const size_t cut = log.find("You cut 6 ft piece from the rope.");
    ASSERT_NE(cut, std::string::npos) << tail;
    const size_t joined = log.find("After tying the two ropes together you now got 15 ft rope.", cut);
    ASSERT_NE(joined, std::string::npos) << tail;
    EXPECT_NE(log.find("You successfully deconstructed the fence.", joined), std::string::npos) << tail;

    PlayerRecord p{};
    ASSERT_TRUE(work_game::load_saved_map(folder, p));
    EXPECT_EQ(zoom_work.terrain[inside(p.y) * ZOOM_SIDE + inside(p.x + 1)], 250);
    // One rope of 15 feet in the pack.
    std::vector<uint8_t> store;
    ASSERT_TRUE(read_whole_file(folder.file("ARI/ARI.OBJ"), store));
    std::vector<int> ropes;
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        const int id = p.plr_inv_id[s];
        if (!obj_id_is_instance(id) || p.plr_inv_count[s] <= 0) continue;
        ObjectRecord r;
        std::memcpy(&r, &store[size_t(id - FIRST_INSTANCE_ID) * sizeof r], sizeof r);
        if (std::string(r.name) == "Rope") ropes.push_back(r.length * p.plr_inv_count[s]);
    }
    EXPECT_EQ(ropes, std::vector<int>{15});
}

// Joining a rope with no second one: "M", tying equipment ("Y"), join
// ("J") and the rope; the second piece is asked for, the same rope is
// refused as itself, and ESC ends the joining with the rope as it was.
TEST(CraftGame, ALoneRopeIsAskedAnotherToJoinUntilThePlayerCancels) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(work_game::copy_character_with_empty_pack(folder, &why)) << why;
    const std::string keys =
        std::string(kLoadAndZoomIn) + "[M]\n[Y]\n[J]\n[a]\n{shot second}\n[a]\n[ESC]\n" + kSaveAndQuit;
    ASSERT_EQ(work_game::run_with_scene(folder, "open 3\nweather clear\nitem Rope 1\n", keys, true), 0)
        << folder.read("game_stderr.txt");
    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = work_game::log_tail(log);
    const size_t about = log.find("You are about to join 15 ft rope to another piece of tying equipment.");
    ASSERT_NE(about, std::string::npos) << tail;
    const size_t asked = log.find("Now select another rope to join them together.", about);
    ASSERT_NE(asked, std::string::npos) << tail;
    EXPECT_NE(log.find("Huh? You can't join it to itself.", asked), std::string::npos) << tail;
    EXPECT_EQ(log.find("You have nothing to join"), std::string::npos) << tail;
    PlayerRecord p{};
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), p));
    int ropes = 0;
    for (int s = 0; s < PLR_INV_SLOTS; ++s) ropes += p.plr_inv_count[s];
    EXPECT_EQ(ropes, 1);
}

// The raft's lashing is taken in pieces of three feet or more. A rope cut
// to a two-foot piece is refused by name and the item screen opens again;
// the longer pieces are taken one after another until none is left, and ESC
// then cancels the raft: the pack is as it was, the logs lie where they lay.
TEST(CraftGame, ARaftsLashingRefusesARopeTooShortAndTheScreenOpensAgain) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(work_game::copy_character_with_empty_pack(folder, &why)) << why;

    std::string keys = kLoadAndZoomIn;
    // Two feet cut off one of the two ropes, the knife at hand.
    keys += "[M]\n[Y]\n[S]\n[b]\n[2]\n[SPACE]\n{shot cut}\n";
    // The raft from the transport menu: the logs beside, then the lashing.
    // The screen lists the 15, 2 and 13 foot ropes; the two-foot piece is
    // refused, the others taken (the messages of what was used fill their
    // window after the second: SPACE for more), and ESC when only it is
    // left tells how many feet are still wanted.
    keys += "[M]\n[R]\n[R]\n{shot lashing}\n[b]\n{shot refused}\n[a]\n[b]\n[SPACE]\n{shot short}\n[ESC]\n";
    keys += kSaveAndQuit;
    ASSERT_EQ(work_game::run_with_scene(folder, "open 3\nweather clear\nitem Knife 1\nitem Rope 2\nground Log 6 1 0\n", keys, true),
              0)
        << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = work_game::log_tail(log);
    const size_t refused = log.find("That rope (2 ft) is too short for the purpose.");
    ASSERT_NE(refused, std::string::npos) << tail;
    const size_t taken = log.find("You use the rope (15 ft) you carry.", refused);
    ASSERT_NE(taken, std::string::npos) << "the screen opened again\n" << tail;
    const size_t more = log.find("You use the rope (13 ft) you carry.", taken);
    ASSERT_NE(more, std::string::npos) << tail;
    EXPECT_NE(log.find("You need 2 ft more of tying equipment.", more), std::string::npos) << tail;
    EXPECT_NE(log.find("Canceled.", more), std::string::npos) << tail;

    // The pack as it was: the knife and the three ropes; the logs lie there.
    PlayerRecord p{};
    ASSERT_TRUE(work_game::load_saved_map(folder, p));
    std::vector<uint8_t> store;
    ASSERT_TRUE(read_whole_file(folder.file("ARI/ARI.OBJ"), store));
    std::vector<int> ropes;
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        if (!obj_id_is_instance(p.plr_inv_id[s]) || p.plr_inv_count[s] <= 0) continue;
        ObjectRecord r;
        std::memcpy(&r, &store[size_t(p.plr_inv_id[s] - FIRST_INSTANCE_ID) * sizeof r], sizeof r);
        if (std::strcmp(r.name, "Rope") == 0) ropes.push_back(r.length * p.plr_inv_count[s]);
    }
    std::sort(ropes.begin(), ropes.end());
    EXPECT_EQ(ropes, (std::vector<int>{2, 13, 15}));
    int logs = 0;
    for (const MapObject& o : zoom_work.objects)
        if (o.TYPE == MK_ITEM && o.x == inside(p.x + 1) && o.y == inside(p.y)) logs += o.amount;
    EXPECT_EQ(logs, 6);
}

// A loop snare made from the handcraft menus: "M", the trapping menu ("T")
// and its loop snare ("8"); the cord is chosen on the item screen (all of
// it goes into the snare), the knife is found at once, SPACE goes on. The
// saved pack holds the knife and a snare of the work's quality, no cord.
TEST(CraftGame, ALoopSnareIsMadeFromTheHandcraftMenus) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(work_game::copy_character_with_empty_pack(folder, &why)) << why;

    std::string keys = kLoadAndZoomIn;
    // The work's messages fill the message window: its "more" takes a
    // SPACE before the save's keys.
    keys += "[M]\n{shot menu}\n[T]\n{shot traps}\n[8]\n{shot cord}\n[a]\n{shot asked}\n[SPACE]\n{shot made}\n[SPACE]\n";
    ASSERT_EQ(work_game::run_with_scene(folder, "open 3\nweather clear\nitem Knife 1\nitem Cord 1\nskill TRAPPING 60\n",
                             keys + kSaveAndQuit, true),
              0)
        << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    const std::string log = folder.read("ARI/msglog.txt");
    const std::string tail = work_game::log_tail(log);
    const size_t all = log.find("All of the cord (15 ft) will be used which is far more than needed.");
    ASSERT_NE(all, std::string::npos) << tail;
    const size_t knife = log.find("You use the knife you carry.", all);
    ASSERT_NE(knife, std::string::npos) << tail;
    const size_t made = log.find("You have made a", knife);
    ASSERT_NE(made, std::string::npos) << tail;
    EXPECT_NE(log.find("loop snare.", made), std::string::npos) << tail;

    PlayerRecord p{};
    ASSERT_TRUE(read_player_record(folder.file("ARI/ARI.KMS"), p));
    std::vector<uint8_t> store;
    ASSERT_TRUE(read_whole_file(folder.file("ARI/ARI.OBJ"), store));
    std::vector<std::string> pack;
    int snare_grade = 0;
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        if (p.plr_inv_count[s] <= 0 || p.plr_inv_id[s] == 0) continue;
        ObjectRecord r;
        if (obj_id_is_instance(p.plr_inv_id[s]))
            std::memcpy(&r, &store[size_t(p.plr_inv_id[s] - FIRST_INSTANCE_ID) * sizeof r], sizeof r);
        else
            ASSERT_TRUE(craft_game_catalogue_record(folder, p.plr_inv_id[s], r));
        pack.push_back(std::string(r.name) + " x" + std::to_string(p.plr_inv_count[s]));
        if (std::strcmp(r.name, "Loop snare") == 0) snare_grade = r.quality & 0x07;
    }
    std::sort(pack.begin(), pack.end());
    EXPECT_EQ(pack, (std::vector<std::string>{"Knife x1", "Loop snare x1"})) << tail;
    EXPECT_GE(snare_grade, 1) << "a graded snare";
}

// A work refused for want of what it needs says so on the message line,
// where it stays for the player to read: firewood, a club and a snare
// from the handcraft menu without their materials, and a wound to clean
// without water or cloth. Each refusal is read in the shot's pixels, in
// the refusals' red, in the message window.
TEST(CraftGame, AWorkWithoutWhatItNeedsSaysSoOnTheMessageLine) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    struct Case {
        const char* what;
        const char* keys;
    } cases[] = {
        {"firewood", "[M]\n[L]\n[F]\n"},
        {"club", "[M]\n[W]\n[C]\n"},
        {"snare", "[M]\n[T]\n[8]\n"},
        {"clean", "{F7}\n[DOWN]\n[ENTER]\n[C]\n"},
    };
    std::string keys = kLoadAndZoomIn;
    for (const Case& c : cases) keys += std::string(c.keys) + "{shot " + c.what + "}\n";
    keys += kSaveAndQuit;
    fs::create_directories(folder.file("shots"));
    folder.write("scene.txt", "open 6\nweather clear\nwound 2 1 8 6 0\n");
    folder.write("keys.txt", keys);
    const std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") + "' KSM_TEST_SCENE='" +
                            folder.file("scene.txt") + "' KSM_TEST_SCREENSHOT='" + folder.file("shots") + "'";
    ASSERT_EQ(run_game(folder.path(), env), 0) << folder.read("game_stderr.txt");
    EXPECT_EQ(folder.read("debug_scene!.txt"), "");
    const SDL_Rect messages{498, 355, 296, 170};
    for (const Case& c : cases) {
        SDL_Surface* shot = SDL_LoadBMP(folder.file(std::string("shots/") + c.what + ".bmp").c_str());
        ASSERT_NE(shot, nullptr) << c.what;
        EXPECT_TRUE(shot_shows_text(shot, messages, "You have nothing to use.", SDL_Color{168, 0, 0, 255})) << c.what;
        SDL_FreeSurface(shot);
    }
}

}  // namespace
