// What the task runner does over a creature's turns: the three channel
// lines of a task that ends in its one turn, a hunter that attacks within
// nine squares and then eats its kill with its group, a search for a square
// it cannot reach that runs out, a conversation that opens only once, the
// marked wolf's bread that breaks the curse, an errand for the village's goods that ends, and a
// call over heard from where the caller stands.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "base/stubs.h"
#include "creatures/creature_behaviour.h"
#include "creatures/creature_files.h"
#include "creatures/creature_inventory.h"
#include "creatures/creature_steps.h"
#include "creatures/food_seeking.h"
#include "creatures/movement_commands.h"
#include "creatures/task_queue.h"
#include "creatures/turn_steps.h"
#include "creatures/villager_routines.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/sight.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/conversation.h"
#include "society/chat_screen.h"
#include "support/key_script.h"
#include "society/village_debts.h"
#include "society/villages.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "ui/message_line.h"

#include "creature_ground.h"

namespace {

constexpr int HUNTER = 3, MATE = 4, PREY = 5;
constexpr uint8_t ATTACKING = 99;

class TaskRuns : public ::testing::Test {
protected:
    KeptGlobals kept_{messages_suppressed, task_queue_services, weather};
    void SetUp() override {
        init_terrain_types_for_date(6, 1);
        std::memset(terrain_layer, GROUND, MAP_CELLS);
        std::memset(height_layer, 0, MAP_CELLS);
        std::memset(stored_world_terrain, GROUND, MAP_CELLS);
        std::memset(view_layer, ' ', MAP_CELLS);
        reset_creature_tables();
        reset_map_object_table();
        reset_task_queue();
        reset_creature_steps();
        task_queue_services = default_task_queue_services();
        std::memset(&Plr, 0, sizeof Plr);
        Plr.bodytemp = 37;
        copy_text(Plr.map_name, "ZOOMMAP");
        Plr.spd = 12;
        Plr.end = 12;
        Plr.travel_mode = 1;
        Plr.hour = 12;
        player_x = 120;
        player_y = 120;
        weather.current.rain = 0;
        messages_suppressed = true;
        clear_stub_calls();
        seed_random(11);
    }
    void TearDown() override { debug_logs_on = 0; }

    // A creature of the class in slot s at (x, y): its map entry.
    int place(int s, uint8_t cre_class, int x, int y) {
        std::memset(&Cre[s], 0, sizeof(CreatureRecord));
        Cre[s].cre_class = cre_class;
        Cre[s].sotu = uint32_t(5000 + s);
        Cre[s].walk_speed = 6;
        Cre[s].attr_end = 12;
        Cre[s].body_temp = 37.0f;
        Cre[s].Viimeisin_X = x;
        Cre[s].Viimeisin_Y = y;
        CreSlotRefs[s] = 2000 + s;
        return put_object_on_map(MK_CREATURE, x, y, CRE_REF_BASE + s, 1);
    }
    int give(int s, int task, int turns, int x = 0, int y = 0) {
        task_target_point = {x, y};
        return push_task(s, task, turns);
    }
};

TEST_F(TaskRuns, ATaskEndingInItsOneTurnWritesAllThreeLinesThen) {
    PlayFolder folder(false);
    const int i = place(HUNTER, 2, CX, CY);
    ASSERT_GE(give(HUNTER, TASK_WAIT, 1), 0);
    debug_logs_on = 1;
    EXPECT_EQ(Tee_Puuha(i), 1);
    debug_logs_on = 0;
    const std::string log = folder.read("debug_cre.txt");
    const std::string lines[] = {"Tee_Puuha (dp " + std::to_string(i) + ") Cre[3].Puuha[0] = 2", "puuha 2 timeout",
                                 "#3 puuha on 0"};
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = log.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << "\n" << log;
        if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(Cre[HUNTER].Puuha[0], 0);
}

TEST_F(TaskRuns, AHunterAttacksWithinNineSquaresAndItsGroupEatsTheKill) {
    const int hunter = place(HUNTER, 2, CX, CY);
    Cre[HUNTER].predator = 1;
    Cre[HUNTER].lauma = 77;
    Cre[HUNTER].lstatus = 1;  // the pack's leader
    copy_text(Cre[HUNTER].attack_name[0], "BITE");
    place(MATE, 2, CX - 2, CY);
    Cre[MATE].lauma = 77;
    const int prey = place(PREY, 2, CX + 11, CY);

    // Eleven squares off it stalks; nine off it attacks.
    ASSERT_GE(give(HUNTER, 55, 50), 0);
    Cre[HUNTER].task_target[0] = int32_t(Cre[PREY].sotu);
    Tee_Puuha(hunter);
    EXPECT_NE(Cre[HUNTER].move_mode, ATTACKING);
    Cre[HUNTER].Viimeisin_X = creature_x(HUNTER);
    Cre[HUNTER].Viimeisin_Y = creature_y(HUNTER);
    Data[prey].x = uint16_t(Cre[HUNTER].Viimeisin_X + 9);
    Cre[PREY].Viimeisin_X = Data[prey].x;
    Tee_Puuha(hunter);
    EXPECT_EQ(Cre[HUNTER].move_mode, ATTACKING);

    // The prey lies dead: the hunter takes to eating it, and so does its
    // group.
    Cre[HUNTER].move_mode = 0;
    Data[prey].TYPE = MK_CARCASS;
    push_task(HUNTER, 55, 50);  // the attack dropped the hunt; it comes back to it
    Cre[HUNTER].task_target[0] = int32_t(Cre[PREY].sotu);
    EXPECT_EQ(Tee_Puuha(hunter), 1);
    EXPECT_EQ(Cre[HUNTER].Puuha[0], TASK_EAT_CARCASS);
    EXPECT_EQ(Cre[HUNTER].task_turns[0], 50);
    EXPECT_EQ(Cre[HUNTER].task_target[0], int32_t(Cre[PREY].sotu));
    EXPECT_EQ(Cre[MATE].Puuha[0], TASK_EAT_CARCASS);
}

TEST_F(TaskRuns, AFloorItCannotReachIsSoughtOnlyUntilItsTurnsRunOut) {
    const int i = place(HUNTER, 2, CX, CY);
    // Terrain 95 twelve squares east, walled in all round.
    const uint8_t wall = barred_code();
    ASSERT_NE(wall, 0);
    for (int y = CY - 3; y <= CY + 3; ++y)
        for (int x = CX + 9; x <= CX + 15; ++x) terrain_layer[map_index(x, y)] = wall;
    terrain_layer[map_index(CX + 12, CY)] = 95;
    ASSERT_GE(give(HUNTER, 100, 50), 0);
    int turns = 0;
    while (Cre[HUNTER].Puuha[0] == 100 && turns < 150) {
        Tee_Puuha(i);
        ++turns;
    }
    EXPECT_EQ(Cre[HUNTER].Puuha[0], 0);
    EXPECT_EQ(turns, 100);  // the search set 100 turns; the walk never arrived
    EXPECT_LT(creature_x(HUNTER), CX + 9);
}

TEST_F(TaskRuns, AConversationOpensOnceAndTheTaskIsDone) {
    // A visitor next to the player, facing the player, who can be seen.
    double numbers[SIGHT_RAYS];
    for (double& n : numbers) n = 1.0;
    fill_sight_table(numbers, 50);
    view_half_w = 12;
    view_half_h = 11;
    player_x = CX + 1;
    player_y = CY;
    PlayFolder folder;
    // No key is waiting: the talk ends at its first question.
    KeyScriptSeam keys(folder, "");
    talk_transcript.clear();
    const int i = place(HUNTER, CRE_CLASS_HUMAN, CX, CY);
    Cre[HUNTER].Suunta = 0;
    ASSERT_GE(give(HUNTER, 150, 30), 0);
    EXPECT_EQ(Tee_Puuha(i), 1);
    // The visitor greeted the player.
    ASSERT_FALSE(talk_transcript.empty());
    const size_t lines = talk_transcript.size();
    EXPECT_EQ(talk.talk_target, HUNTER);
    EXPECT_EQ(talk.opening, OPENING_GREETING);
    EXPECT_EQ(talk.chat_mode, CHAT_GREET);
    EXPECT_EQ(Cre[HUNTER].Puuha[0], 0);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Tee_Puuha(i), 0);
    EXPECT_EQ(talk_transcript.size(), lines) << "one talk only";
}

// ------------------------------------------------------------ village life

// Item types the tests below lay down, put back as they were afterwards.
class VillageTaskRuns : public TaskRuns {
protected:
    void SetUp() override {
        TaskRuns::SetUp();
        reset_villages();
        reset_object_store();
        saved_[0] = ItemTypes[BREAD];
        saved_[1] = ItemTypes[AXE];
        obj_clear_record(ItemTypes[BREAD]);
        ItemTypes[BREAD].item_class = ITEM_FOOD;
        ItemTypes[BREAD].weight = 1.0f;
        copy_text(ItemTypes[BREAD].name, "Barley bread");
        obj_clear_record(ItemTypes[AXE]);
        ItemTypes[AXE].item_class = ITEM_WEAPON;
        ItemTypes[AXE].weight = 2.0f;
        copy_text(ItemTypes[AXE].name, "Axe");
        Plr.zoom_origin_x = 1000;
        Plr.zoom_origin_y = 1000;
        Plr.plr_event_bits = 0;
    }
    void TearDown() override {
        ItemTypes[BREAD] = saved_[0];
        ItemTypes[AXE] = saved_[1];
        reset_villages();
        reset_object_store();
        TaskRuns::TearDown();
    }
    static constexpr int BREAD = 7, AXE = 9;
    static constexpr int VILLAGE = 41;
    ObjectRecord saved_[2];
};

// The marked wolf that eats bread bears the mark of the broken curse, and
// the player's event bit tells of it; no other eater is marked.
TEST_F(VillageTaskRuns, OnlyTheMarkedWolfsBreadBreaksTheCurse) {
    struct Case {
        int kind;
        uint32_t flags;
        uint32_t event_bits;
        uint32_t flags_after;
        const char* what;
    } cases[] = {
        {611, 0x2, PLR_EVENT_WOLF_ATE_BREAD, 0x2 | 0x4, "the marked wolf"},
        {611, 0, 0, 0, "a wolf of the woods"},
        {601, 0x2, 0, 0x2, "a fox with the mark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_map_object_table();
        Plr.plr_event_bits = 0;
        const int i = place(HUNTER, 3, CX, CY);
        Cre[HUNTER].kind = c.kind;
        Cre[HUNTER].cre_flags = c.flags;
        Cre[HUNTER].weight = 40.0f;
        Cre[HUNTER].diet2 = DIET_BREAD;
        put_object_on_map(MK_ITEM, CX, CY, BREAD, 1);
        ASSERT_TRUE(queue_task(HUNTER, TASK_EAT_AT_SPOT, 10, CX, CY, BREAD));
        EXPECT_EQ(Tee_Puuha(i), 1);
        EXPECT_EQ(find_map_object(MK_ITEM, CX, CY), -1) << "the bread was eaten";
        EXPECT_EQ(Plr.plr_event_bits, c.event_bits);
        EXPECT_EQ(Cre[HUNTER].cre_flags, c.flags_after);
    }
}

TEST_F(VillageTaskRuns, AFinishedErrandForTheVillagesGoodsEndsTheErrandFlag) {
    struct Case {
        float weight;     // below 2 kilograms a creature carries nothing
        int stack;
        int carried;      // the axes the fetcher carries after the errand
    } cases[] = {{80.0f, 1, 1}, {1.0f, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        reset_map_object_table();
        reset_villages();
        VillageRecord v{};
        v.isox = world_x_of(player_x);
        v.isoy = world_y_of(player_y);
        save_village(VILLAGE, v);
        const int i = place(HUNTER, CRE_CLASS_HUMAN, CX, CY);
        Cre[HUNTER].lauma = VILLAGE;
        Cre[HUNTER].weight = c.weight;
        Cre[HUNTER].attr_int = Cre[HUNTER].attr_dex = 10;
        // The village's axe, taken from another cell: lying here it is out of
        // its place.
        ObjectRecord axe = ItemTypes[AXE];
        axe.ownerID = VILLAGE;
        axe.x = 1;
        axe.y = 1;
        const int item = put_object_on_map(MK_ITEM, CX + 1, CY, obj_store_new(axe), c.stack);
        ASSERT_EQ(village_has_displaced_items(VILLAGE), 1);
        villager_queue_fetch_goods(HUNTER);
        ASSERT_EQ(Cre[HUNTER].Puuha[0], 80);
        EXPECT_EQ(Cre[HUNTER].task_target[0], item);
        // The fetcher's steps wander a little on the way: a bounded walk.
        for (int turn = 0; turn < 60 && Cre[HUNTER].Puuha[0] == 80; ++turn) Tee_Puuha(i);
        EXPECT_EQ(Cre[HUNTER].Puuha[0], 0) << "the errand is over";
        set_current_village(VILLAGE);
        EXPECT_EQ(CurVillage.displaced_goods, 0);
        int carried = 0;
        for (int s = 0; s < 20; ++s)
            if (Cre[HUNTER].inv_id[s] != 0) {
                carried += Cre[HUNTER].inv_count[s];
                EXPECT_TRUE(Cre[HUNTER].inv_state[s] & CRE_GOODS_NOT_OWN) << "carried as the village's";
            }
        EXPECT_EQ(carried, c.carried);
    }
}

TEST_F(VillageTaskRuns, ACallOverIsHeardFromTheCallersSquareUnlessALouderNoiseWasMade) {
    struct Case {
        uint8_t before;
        bool heard_here;  // the noise stands at the caller's square after its step
        int level;
    } cases[] = {{0, true, 3}, {3, true, 3}, {4, false, 4}};
    for (const Case& c : cases) {
        reset_map_object_table();
        noise_level = c.before;
        noise_x = 7;
        noise_y = 7;
        const int i = place(HUNTER, 3, CX, CY);
        Cre[HUNTER].owner = OWNER_PLAYER;  // only the player's own call
        give(HUNTER, 50, 20, CX + 30, CY);
        Cre[HUNTER].sound_cooldown = 0;  // the call is due this turn
        Tee_Puuha(i);
        SCOPED_TRACE(int(c.before));
        EXPECT_EQ(noise_x, c.heard_here ? creature_x(HUNTER) : 7);
        EXPECT_EQ(noise_y, c.heard_here ? creature_y(HUNTER) : 7);
        EXPECT_EQ(noise_level, c.level);
    }
    noise_level = 0;
}

}  // namespace
