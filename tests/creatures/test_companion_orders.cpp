// Orders to the player's animals and companions on a small open map: what
// the pet menu offers by distance and state, the stay and come orders,
// whether an ordered creature attacks, the chores, and the person who will
// not join the party.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/platform.h"
#include "body/creature_fights.h"
#include "body/fighters.h"
#include "creatures/companion_joining.h"
#include "creatures/companion_orders.h"
#include "creatures/creature_files.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_services.h"
#include "creatures/task_queue.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_types.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "society/conversation.h"
#include "society/society_services.h"
#include "support/key_script.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "ui/message_line.h"

#include "creature_ground.h"

namespace {

// Sets up an open local map, feeds queued keys to the menus or calls the order functions directly,
// and reads the outcome from the creature's record and the last message. SetUp copies aside the
// terrain, the view and the terrain types before overwriting them, and TearDown puts them back
// along with the player. place() and dog() fill a slot in Cre and put it on the map; offered()
// reads the rows a menu left behind, and said() the latest message.
class Orders : public ::testing::Test {
protected:
    PlayFolder folder;  // the message catalogue
    // Member initialisers run when the fixture is built, ahead of SetUp, so this copy and those of
    // the globals below hold what stood before the test.
    PlayerRecord kept_plr = Plr;
    std::vector<uint8_t> kept_terrain, kept_view;
    TerrainType kept_types[256];
    KeptGlobals kept_{screen_hooks, messages_suppressed, skip_message_pauses, allow_repeated_message};
    int kept_x = player_x, kept_y = player_y;

    void SetUp() override {
        kept_terrain.assign(terrain_layer, terrain_layer + MAP_CELLS);
        kept_view.assign(view_layer, view_layer + MAP_CELLS);
        std::copy(TerrainTypes, TerrainTypes + 256, kept_types);
        init_terrain_types_for_date(6, 1);
        std::memset(terrain_layer, 250, MAP_CELLS);
        std::memset(view_layer, ' ', MAP_CELLS);
        reset_creature_tables();
        reset_map_object_table();
        reset_task_queue();
        reset_conversation();
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.map_name, "ZOOMMAP");
        copy_text(Plr.name, "Ari");
        Plr.days_played = 100;
        Plr.total_minutes = 10000;
        // The result is not used, yet the call follows each change of Plr.map_name in these tests:
        // here, in TearDown and around the world map check. Keep the two together.
        is_world_map();
        player_x = PX;
        player_y = PY;
        messages_suppressed = false;
        skip_message_pauses = true;
        allow_repeated_message = true;
        reset_last_message();
        seed_random(3);
    }
    void TearDown() override {
        reset_map_object_table();
        reset_creature_tables();
        reset_conversation();
        Plr = kept_plr;
        is_world_map();
        std::copy(kept_terrain.begin(), kept_terrain.end(), terrain_layer);
        std::copy(kept_view.begin(), kept_view.end(), view_layer);
        std::copy(kept_types, kept_types + 256, TerrainTypes);
        player_x = kept_x;
        player_y = kept_y;
    }
    // Puts a fresh creature in the slot at an offset from the player. Zeroing the record first
    // lets one slot be used again with nothing left from the case before, so callers must set
    // their own fields after this call. The record and CreSlotRefs hold the same number, 2000 +
    // slot, while the map object carries CRE_REF_BASE + slot.
    static int place(int slot, int kind, int dx, int dy, uint8_t cls) {
        CreatureRecord& c = Cre[slot];
        std::memset(&c, 0, sizeof c);
        c.cre_class = cls;
        c.kind = kind;
        copy_text(c.name, cls == CRE_CLASS_HUMAN ? "tribesman" : "dog");
        c.weight = 30.0f;
        c.attr_end = 10;
        c.energy = 100;
        c.flee_threshold = 10;  // a wild animal flees; a tame one does not
        c.fight_target = FIGHT_TARGET_NONE;
        c.sotu = uint32_t(2000 + slot);
        CreSlotRefs[slot] = int32_t(c.sotu);
        put_object_on_map(MK_CREATURE, PX + dx, PY + dy, CRE_REF_BASE + slot, 1);
        c.Viimeisin_X = PX + dx;
        c.Viimeisin_Y = PY + dy;
        return slot;
    }
    static int dog(int slot, int dx, int dy) {
        place(slot, KIND_DOG, dx, dy, 2);
        Cre[slot].owner = OWNER_PLAYER;
        Cre[slot].bfdom = 0x01;
        Cre[slot].diet1 = 1;
        return slot;
    }
    // Menu rows stay in menu_entries after the menu has closed, so they can be read once the keys
    // have run. Rows whose hot key is -1 are left out, and each label ends in a bar, as in
    // "A.Attack|C.Come|".
    static std::string offered() {
        std::string rows;
        for (int i = 0; i < menu_count; ++i)
            if (menu_entries[i].hot_key != -1) rows += std::string(menu_entries[i].label) + "|";
        return rows;
    }
    static std::string said() { return last_message; }
};

TEST_F(Orders, ThePetMenuOffersByDistanceAndState) {
    // Pairs of rows straddle the limits: 10 squares still offers the near orders and 11 only the
    // shouted ones, while Come appears at 3 squares but not at 2.
    const struct {
        const char* what;
        int dx, shouted;
        uint8_t status;
        int32_t party;
        const char* rows;
        bool too_far;
    } cases[] = {
        {"ten squares: near", 10, 0, 0, 0, "E.Eat now|A.Attack|S.Stay|C.Come|N.I shall name you...|", false},
        {"eleven: only what is shouted", 11, 0, 0, 0, "A.Attack|C.Come|", true},
        {"two squares: no need to come", 2, 0, 0, 0, "E.Eat now|A.Attack|S.Stay|N.I shall name you...|", false},
        {"three squares", 3, 0, 0, 0, "E.Eat now|A.Attack|S.Stay|C.Come|N.I shall name you...|", false},
        {"staying", 3, 0, 0, PARTY_WAITS, "E.Eat now|A.Attack|F.Follow|N.I shall name you...|", false},
        {"shouted from afar", 30, 1, 0, 0, "A.Attack|C.Come|", false},
        {"on a leash", 1, 0, CRE_STATUS_TIED, 0, "E.Eat now|A.Attack|N.I shall name you...|", false},
    };
    for (const auto& c : cases) {
        // Each case places slot 1 again, and dog() adds a map object without taking the old one
        // off, so the table is emptied first.
        reset_map_object_table();
        const int d = dog(1, c.dx, 0);
        Cre[d].cre_status = c.status;
        Cre[d].party_flags = c.party;
        reset_last_message();
        QueuedKeys keys{KEY_ESC};
        pet_command_menu(d, c.shouted);
        EXPECT_EQ(offered(), c.rows) << c.what;
        EXPECT_EQ(said().find("It's too far to respond") != std::string::npos, c.too_far) << c.what << ": " << said();
    }
    // A cow has no attack; two dogs make a group.
    reset_map_object_table();
    place(1, KIND_COW, 1, 0, 2);
    Cre[1].owner = OWNER_PLAYER;
    {
        QueuedKeys keys{KEY_ESC};
        pet_command_menu(1, 0);
    }
    EXPECT_EQ(offered(), "N.I shall name you...|");
    dog(2, 2, 0);
    dog(3, -2, 0);
    {
        // Plus switches the menu to the whole group and keeps it open, so Escape is still needed;
        // offered() then sees the second set of rows, with the orders marked (all).
        QueuedKeys keys{'+', KEY_ESC};
        pet_command_menu(2, 0);
    }
    EXPECT_EQ(offered(), "E.Eat now (all)|A.Attack (all)|-.Group command off|");
}

TEST_F(Orders, StayHoldsAnHourButNotOnTheWorldMapAndComeCallsBack) {
    const int d = dog(1, 1, 0);
    Cre[d].Puuha[0] = 40;  // wandering
    {
        QueuedKeys keys{'S'};
        pet_command_menu(d, 0);
    }
    EXPECT_TRUE(Cre[d].party_flags & PARTY_WAITS);
    // For a waiting animal this field holds the minute at which the stay ends: 10000 + 60 = 10060.
    EXPECT_EQ(Cre[d].leader_ref, Plr.total_minutes + 60);
    EXPECT_EQ(Cre[d].Puuha[0], 2) << "the wander was dropped for a wait";
    EXPECT_EQ(Cre[d].task_turns[0], 60);
    // Come: the stay ends and the dog hurries back.
    {
        // A waiting dog is offered Follow in place of Stay and Come, so F is the key that ends the
        // wait.
        QueuedKeys keys{'F'};
        pet_command_menu(d, 0);
    }
    EXPECT_FALSE(Cre[d].party_flags & PARTY_WAITS);
    EXPECT_TRUE(Cre[d].bfdom & 0x04);
    EXPECT_EQ(Cre[d].Puuha[0], 0);
    // On the world map the order is refused and nothing changes.
    copy_text(Plr.map_name, "BIGMAP");
    is_world_map();
    EXPECT_EQ(cre_order_stay(d), 0);
    EXPECT_FALSE(Cre[d].party_flags & PARTY_WAITS);
    copy_text(Plr.map_name, "ZOOMMAP");
    // Back on the local map before the companion is tried, or its stay would be refused as well.
    is_world_map();
    // A companion stays without a wait task of its own.
    const int p = place(2, KIND_PERSON, 2, 0, CRE_CLASS_HUMAN);
    Cre[p].party_flags = PARTY_MEMBER;
    Cre[p].Puuha[0] = 40;
    EXPECT_EQ(cre_order_stay(p), 1);
    EXPECT_TRUE(Cre[p].party_flags & PARTY_WAITS);
    EXPECT_EQ(Cre[p].Puuha[0], 40);
}

TEST_F(Orders, WhomAnOrderedCreatureAttacks) {
    // The dog must be slot 1: the row of the villager fighting the dog names its opponent by that
    // number.
    const int me = dog(1, 1, 0);
    const int person = place(2, KIND_PERSON, 2, 0, CRE_CLASS_HUMAN);
    const int target = 3;
    constexpr int32_t NOBODY = -1000;  // the table's mark: the target fights nobody
    const struct {
        const char* what;
        bool human_ordered, hurt, starving;
        int kind;
        uint8_t cls, culture, status, move_mode;
        int32_t fights;  // the target's opponent: a slot, -1 the player
        bool tame;
        int ok;
    } cases[] = {
        {"a wolf", false, false, false, KIND_WOLF, 2, 0, 0, 0, NOBODY, false, 1},
        {"a wolf, the dog hurt", false, true, false, KIND_WOLF, 2, 0, 0, 0, NOBODY, false, 0},
        {"a wolf, the dog starving", false, false, true, KIND_WOLF, 2, 0, 0, 0, NOBODY, false, 0},
        {"a leashed cow", false, false, false, KIND_COW, 2, 0, 0, 0, NOBODY, true, 0},
        {"a spirit", false, false, false, 700, CRE_CLASS_SPIRIT, 0, 0, 0, NOBODY, false, 0},
        {"a warrior", false, false, false, 500, CRE_CLASS_HUMAN, 11, 0, 0, NOBODY, false, 1},
        {"a robber", false, false, false, 530, CRE_CLASS_HUMAN, 0, 20, 0, NOBODY, false, 1},
        {"a peaceful villager", false, false, false, 530, CRE_CLASS_HUMAN, 0, 0, 0, NOBODY, false, 0},
        {"a villager at the player", false, false, false, 530, CRE_CLASS_HUMAN, 0, 0, 2, -1, false, 0},
        {"a villager at the dog", false, false, false, 530, CRE_CLASS_HUMAN, 0, 0, 2, 1, false, 1},
        {"a companion told to hit a villager", true, false, false, 530, CRE_CLASS_HUMAN, 0, 0, 0,
         NOBODY, false, 0},
        {"a hurt companion at a warrior", true, true, false, 500, CRE_CLASS_HUMAN, 11, 0, 0, NOBODY,
         false, 1},
    };
    for (const auto& c : cases) {
        const int ordered = c.human_ordered ? person : me;
        // The ordered creature is kept from case to case, and a refusal for wounds or hunger
        // leaves the dog lying down, so its injury, energy and stance are set anew each time.
        Cre[ordered].injury = c.hurt ? 25 : 0;
        Cre[ordered].energy = c.starving ? -5 : 100;
        Cre[ordered].body_state = BODY_UPRIGHT;
        place(target, c.kind, 3, 1, c.cls);
        Cre[target].home_culture = c.culture;
        Cre[target].cre_status = c.status;
        Cre[target].move_mode = c.move_mode;
        Cre[target].fight_target = FIGHT_TARGET_NONE;
        // Called only when the row names an opponent. The mark for nobody has to be other than -1,
        // since that stands for the player.
        if (c.fights != NOBODY) cre_set_target(target, c.fights);
        if (c.tame) Cre[target].flee_threshold = 0;
        reset_last_message();
        EXPECT_EQ(cre_attack_order_ok(ordered, target), c.ok) << c.what;
        // Only an animal lies down, and only when refused while hurt or starving. The hurt
        // companion in the last row attacks the warrior all the same, and a person who refuses
        // answers in words instead.
        const bool lies_down = !c.ok && (c.hurt || c.starving) && !c.human_ordered;
        EXPECT_EQ(Cre[ordered].body_state == BODY_FALLEN, lies_down) << c.what;
        if (!c.ok && c.human_ordered) { EXPECT_NE(said().find("I won't do that!"), std::string::npos) << c.what; }
    }
}

TEST_F(Orders, ChoresDropTheOldTaskAndSayHowTheyGo) {
    const int p = place(1, KIND_PERSON, 1, 0, CRE_CLASS_HUMAN);
    Cre[p].party_flags = PARTY_MEMBER;
    // No trunk anywhere: the carving is refused, and the old task is gone.
    Cre[p].Puuha[0] = 40;
    Cre[p].task_turns[0] = 99;
    // The old task is given up even when the chore cannot be started: 40 becomes 0 although no
    // trunk is found.
    companion_carve_trunks(p);
    EXPECT_EQ(Cre[p].Puuha[0], 0);
    EXPECT_NE(said().find("there are proper trunks around."), std::string::npos) << said();
    // Nothing to butcher, and nothing to roast.
    companion_butcher(p);
    EXPECT_NE(said().find("I'm afraid there is nothing to butcher here. Bring me to a carcass if there is one."),
              std::string::npos)
        << said();
    companion_roast_meat(p);
    EXPECT_NE(said().find("I don't have anything to cook."), std::string::npos) << said();
    // The companion menu stops the tasks on X.
    Cre[p].Puuha[0] = 40;
    {
        QueuedKeys keys{'X'};
        EXPECT_EQ(companion_command_menu(p), 1);
    }
    EXPECT_EQ(Cre[p].Puuha[0], 0);
    EXPECT_NE(said().find("As you wish."), std::string::npos) << said();
    // Stay, then follow again.
    {
        QueuedKeys keys{'S'};
        companion_command_menu(p);
    }
    EXPECT_TRUE(Cre[p].party_flags & PARTY_WAITS);
    EXPECT_NE(said().find("don't let it take too long."), std::string::npos) << said();
    {
        // The same key undoes the order: S on a companion already waiting clears PARTY_WAITS,
        // where the pet menu has F for it.
        QueuedKeys keys{'S'};
        companion_command_menu(p);
    }
    EXPECT_FALSE(Cre[p].party_flags & PARTY_WAITS);
    EXPECT_NE(said().find("Alright, let's move together again."), std::string::npos) << said();
}

TEST_F(Orders, WhoWillJoinTheParty) {
    const int p = place(1, KIND_PERSON, 1, 0, CRE_CLASS_HUMAN);
    talk.talk_target = p;
    // Each refused row differs from the accepted last one in a single condition, so the reply can
    // be put down to that condition alone.
    const struct {
        const char* what;
        uint32_t life, flags;
        int32_t quest, party_value;
        uint8_t status, attitude;
        int kind;
        int ok;
        const char* reply;
    } cases[] = {
        {"still unpaid", LIFE_AWAITS_PAY, 0, 0, 0, 0, 3, KIND_PERSON, 0, "I don't think so."},
        {"own duties", 0, 0x40, 0, 0, 0, 3, KIND_PERSON, 0,
         "That doesn't suit me. I have things of my own to take care of."},
        {"holds a quest", 0, 0, 7, 0, 0, 3, KIND_PERSON, 0, "Not now, but maybe in the future."},
        {"left once, no society", LIFE_LEFT_PARTY, 0, 0, 0, 0, 3, KIND_PERSON, 0,
         "Not now, but maybe in the future."},
        // Waiting for a while is asked only of one who left the party
        // before: a stranger who never served may join at once.
        {"a stranger outside any society", 0, 0, 0, 0, 0, 3, KIND_PERSON, 1, ""},
    };
    for (const auto& c : cases) {
        // All rows use one record, so every condition is written each time; a flag left from the
        // row before could bring the wrong reply.
        Cre[p].life_bits = c.life;
        Cre[p].cre_flags = c.flags;
        Cre[p].quest_id = c.quest;
        Cre[p].party_value = c.party_value;
        Cre[p].cre_status = c.status;
        Cre[p].attitude2 = c.attitude;
        Cre[p].kind = c.kind;
        char reply[1024];
        // Despite its name the function returns 1 when the person will join, and it then writes an
        // empty reply: the buffer starts out unset, so the comparison below needs it.
        EXPECT_EQ(cre_companion_refusal(p, 0, reply, sizeof reply), c.ok) << c.what;
        EXPECT_STREQ(reply, c.reply) << c.what;
    }
}

}  // namespace
