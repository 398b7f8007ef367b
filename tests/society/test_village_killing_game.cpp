// A villager killed in a fight with the player, through the real program
// (fixed seed): the shared new character, where it was made, has a battleaxe
// in hand, and a scene puts a person of the village of its world cell one
// square east. Back on that map the village counts the person among its
// members. The player strikes at the person, run after run, until the save
// holds the person dead; then the village record as the game saved it holds
// what the killing left: the dead one gone from the members, the killing
// counted and its word about to spread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_record.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/map_layers.h"
#include "maps/local_store.h"
#include "objects/map_kinds.h"
#include "society/villages.h"
#include "support/created_character.h"
#include "support/one_play_suite.h"
#include "support/play_folder.h"
#include "support/saved_records.h"

namespace {


// The people of the scene, as the save keeps them.
struct Person {
    int x = 0, y = 0;
    bool dead = false;
    uint32_t sotu = 0;
    int32_t lauma = 0;
};

class VillageKillingGame : public OnePlaySuite {
protected:
    static void SetUpTestSuite() { play_once(play); }

    // The villagers of the scene on the saved local map (kinds 530 of the
    // village), living or dead.
    static std::vector<Person> people(const PlayerRecord& p) {
        std::vector<Person> out;
        std::vector<CreatureRecord> file;
        saved_creatures(*folder_, file);
        install_folder[0] = 0;
        copy_text(character_name, "ARI");
        zoom_index_invalidate();
        if (zoom_load_stored(p.zoom_origin_x, p.zoom_origin_y) != 1) return out;
        for (const MapObject& o : zoom_work.objects) {
            if ((o.TYPE != MK_CREATURE && o.TYPE != MK_CARCASS) || o.DATA < 1000) continue;
            if (size_t(o.DATA - 1000) >= file.size()) continue;
            const CreatureRecord& c = file[size_t(o.DATA - 1000)];
            if (c.kind != 530 || c.lauma <= 0 || (village_id_ != 0 && c.lauma != village_id_)) continue;
            out.push_back({CELL_FIRST + o.x, CELL_FIRST + o.y, o.TYPE == MK_CARCASS, c.sotu, c.lauma});
        }
        return out;
    }
    static bool play();

    static constexpr int CELL_FIRST = 200;  // the player's cell on the local map
    static int32_t village_id_;
    static VillageRecord before_, after_;
    static uint32_t killed_;
};

int32_t VillageKillingGame::village_id_ = 0;
VillageRecord VillageKillingGame::before_, VillageKillingGame::after_;
uint32_t VillageKillingGame::killed_ = 0;

// The arrow or keypad key of a step (dx, dy) (-1..1 each).
std::string direction_key(int dx, int dy) {
    if (dx == 1 && dy == 0) return "[RIGHT]\n";
    if (dx == -1 && dy == 0) return "[LEFT]\n";
    if (dx == 0 && dy == -1) return "[UP]\n";
    if (dx == 0 && dy == 1) return "[DOWN]\n";
    if (dx == 1 && dy == -1) return "{Keypad 9}\n";
    if (dx == -1 && dy == -1) return "{Keypad 7}\n";
    if (dx == 1 && dy == 1) return "{Keypad 3}\n";
    return "{Keypad 1}\n";
}

bool VillageKillingGame::play() {
    std::string why;
    if (!copy_created_character_changed(*folder_, stays_where_made, &why)) return fail(why);
    env_ = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder_->file("keys.txt") + "' KSM_TEST_SCENE='" +
           folder_->file("scene.txt") + "'";
    folder_->write("scene.txt",
                   "open 5\nweather clear\nitem Battleaxe 1 wield 1\nskill AXE 95\ncreature 530 1 0\nvillager\n");
    if (run("[ENTER]\n[.]\n") != 0) return fail("zooming in failed: " + folder_->read("game_stderr.txt"));
    if (!scene_laid()) return false;
    // Back on the village's map the village counts its people.
    folder_->write("scene.txt", "weather clear\n");
    if (run("[.]\n") != 0) return fail("the second run failed: " + folder_->read("game_stderr.txt"));
    PlayerRecord p;
    read_player_record(folder_->file("ARI/ARI.KMS"), p);
    // The village the scene's person lives in.
    const std::vector<Person> one = people(p);
    if (one.size() != 1) return fail("the scene's villager is not on the map");
    village_id_ = one[0].lauma;
    killed_ = one[0].sotu;
    saved_village(*folder_, village_id_, before_);

    // Blows, six a run, at wherever it stands beside the player: "1", the
    // direction, the edge and the body (the belly of one lying senseless);
    // "D" dodges its blows. After a blow at nothing the keys may have opened
    // a list: ESC closes it before the save. The runs go on until the save
    // holds the person dead.
    bool dead = false;
    for (int round = 0; round < 12 && !dead; ++round) {
        read_player_record(folder_->file("ARI/ARI.KMS"), p);
        const Person* foe = nullptr;
        const std::vector<Person> now = people(p);
        for (const Person& x : now)
            if (x.sotu == killed_) foe = &x;
        if (!foe) return fail("the villager is gone from the map");
        if (foe->dead) {
            dead = true;
            break;
        }
        std::string keys;
        const int dx = std::clamp(foe->x - p.x, -1, 1), dy = std::clamp(foe->y - p.y, -1, 1);
        if (std::max(std::abs(foe->x - p.x), std::abs(foe->y - p.y)) > 1) {
            keys += "[.]\n[.]\n";  // it comes back to the fight
        } else {
            for (int blow = 0; blow < 6; ++blow) keys += "[1]\n" + direction_key(dx, dy) + "[E]\n[B]\n[D]\n";
        }
        if (run(keys + "[ESC]\n[ESC]\n[ESC]\n") != 0) return fail("a fighting run failed: " + folder_->read("game_stderr.txt"));
    }
    if (!dead) return fail("the villager still lives:\n" + folder_->read("ARI/msglog.txt"));
    saved_village(*folder_, village_id_, after_);
    return true;
}

TEST_F(VillageKillingGame, TheSavedVillageRecordHoldsTheKilling) {
    auto listed = [](const VillageRecord& v, uint32_t sotu) {
        for (int32_t m : v.members)
            if (m == int32_t(sotu)) return true;
        return false;
    };
    ASSERT_TRUE(listed(before_, killed_)) << "the person was one of its people";
    EXPECT_EQ(before_.killing, 0);
    EXPECT_EQ(before_.pending_murder_news, 0);
    EXPECT_FALSE(listed(after_, killed_)) << "the dead one is no member any more";
    EXPECT_EQ(after_.killing, 1);
    EXPECT_EQ(after_.pending_murder_news, 1) << "the word of it is to spread";
}

}  // namespace
