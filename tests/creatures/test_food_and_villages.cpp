// Food seeking on a small open map, the companions' hunger, and the
// village's records of the player's thefts, mischief and warnings.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <functional>
#include <string>

#include "base/platform.h"
#include "base/stubs.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_turn_index.h"
#include "creatures/food_seeking.h"
#include "creatures/task_queue.h"
#include "creatures/village_reactions.h"
#include "creatures/villager_routines.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_types.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "game/turn_state.h"
#include "creatures/creature_behaviour.h"
#include "society/conversation.h"
#include "society/quest_records.h"
#include "society/villages.h"
#include "society/chat_screen.h"
#include "support/kept_globals.h"
#include "support/key_script.h"
#include "ui/input.h"
#include "support/play_folder.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"
#include "work/eating.h"
#include "work/requirement_types.h"
#include "work/work_services.h"

#include "creature_ground.h"

namespace {

constexpr int VILLAGER_SLOT = 3;
constexpr int BREAD = 7;  // an item type of plain food
constexpr int VILLAGE = 41;
constexpr uint32_t PREY_HARE = 0x10, EATS_CARRION = 0x10000;

class FoodSeeking : public ::testing::Test {
protected:
    KeptGlobals kept_{messages_suppressed, skip_message_pauses};
    void SetUp() override {
        init_terrain_types_for_date(6, 1);
        std::memset(terrain_layer, GROUND, MAP_CELLS);
        std::memset(view_layer, ' ', MAP_CELLS);
        reset_creature_tables();
        reset_map_object_table();
        reset_object_store();
        reset_task_queue();
        reset_villages();
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.map_name, "ZOOMMAP");
        Plr.bodytemp = 37;
        Plr.zoom_origin_x = 1000;
        Plr.zoom_origin_y = 1000;
        Plr.days_played = 10;
        player_x = 120;
        player_y = 120;
        messages_suppressed = true;
        skip_message_pauses = true;
        clear_stub_calls();
        ObjectRecord& t = ItemTypes[BREAD];
        obj_clear_record(t);
        t.item_class = ITEM_FOOD;
        t.weight = 1.0f;
        t.spoilage_days = 10;
        copy_text(t.name, "Barley bread");
        std::memset(&Cre[VILLAGER_SLOT], 0, sizeof(CreatureRecord));
        Cre[VILLAGER_SLOT].cre_class = 2;
        Cre[VILLAGER_SLOT].kind = 601;
        copy_text(Cre[VILLAGER_SLOT].name, "Fox");
        Cre[VILLAGER_SLOT].weight = 10.0f;  // a stomach of 350
        Cre[VILLAGER_SLOT].diet2 = DIET_PLAIN_FOOD;
        Cre[VILLAGER_SLOT].sotu = 2003;
        CreSlotRefs[VILLAGER_SLOT] = 2003;
        at_ = put_object_on_map(MK_CREATURE, CX, CY, CRE_REF_BASE + VILLAGER_SLOT, 1);
    }
    void TearDown() override {
        reset_map_object_table();
        reset_creature_tables();
        reset_villages();
    }
    CreatureRecord& c() { return Cre[VILLAGER_SLOT]; }
    int at_ = -1;
};

TEST_F(FoodSeeking, NeedStartsBelowHalfTheStomachInAnOrdinaryLook) {
    const int capacity = cre_stomach_capacity(VILLAGER_SLOT);
    put_object_on_map(MK_ITEM, CX + 3, CY, BREAD, 1);
    c().energy = int16_t(capacity / 2);
    EXPECT_EQ(ravinnonhankinta(VILLAGER_SLOT, 0), 0);
    EXPECT_EQ(c().Puuha[0], 0);
    // After eating the need lasts up to 95 per cent.
    EXPECT_EQ(ravinnonhankinta(VILLAGER_SLOT, 1), 1);
    EXPECT_EQ(c().Puuha[0], TASK_EAT_AT_SPOT);
    EXPECT_EQ(c().task_x[0], CX + 3);
    EXPECT_EQ(c().task_target[0], BREAD);
    // Without a diet nothing is looked for.
    pop_task(VILLAGER_SLOT, -1);
    c().diet2 = 0;
    c().energy = -100;
    EXPECT_EQ(ravinnonhankinta(VILLAGER_SLOT, 0), 0);
}

TEST_F(FoodSeeking, ALeashedPetLooksFiveSquaresAndCallsOnceInTwentyTurns) {
    c().cre_status = CRE_STATUS_TIED;
    put_object_on_map(MK_ITEM, CX + 6, CY, BREAD, 1);
    EXPECT_EQ(ravinnonhankinta(VILLAGER_SLOT, 0), -1);
    EXPECT_EQ(c().sound_cooldown, 20);
    c().sound_cooldown = 19;  // the turns count it down
    put_object_on_map(MK_ITEM, CX - 5, CY + 5, BREAD, 1);
    EXPECT_EQ(ravinnonhankinta(VILLAGER_SLOT, 0), 1);
    EXPECT_EQ(c().sound_cooldown, 19) << "no second call while the first one echoes";
    EXPECT_EQ(c().task_x[0], CX - 5);
}

TEST_F(FoodSeeking, OfEquallyNearFoodTheLaterIsTakenAndAFullQueueFallsThroughToCarcassesAndPrey) {
    put_object_on_map(MK_ITEM, CX + 4, CY, BREAD, 1);
    put_object_on_map(MK_ITEM, CX, CY - 4, BREAD, 2);
    put_object_on_map(MK_ITEM, CX + 9, CY, BREAD, 1);
    EXPECT_EQ(ravinnonhankinta(VILLAGER_SLOT, 0), 1);
    EXPECT_EQ(c().task_y[0], CY - 4);
    for (int i = 1; i < TASK_SLOTS; ++i) c().Puuha[i] = TASK_WAIT;
    // A carrion eater and hunter of hares, with a carcass and a hare near.
    c().diet1 = EATS_CARRION;
    c().diet2 |= PREY_HARE;
    c().flee_threshold = 50;  // wild: one that never flees is taken for a tame one
    c().Viimeisin_X = int16_t(CX);
    c().Viimeisin_Y = int16_t(CY);
    const int dead = 4, hare = 5;
    for (int slot : {dead, hare}) {
        std::memset(&Cre[slot], 0, sizeof(CreatureRecord));
        Cre[slot].cre_class = 2;
        Cre[slot].kind = 600;
        Cre[slot].weight = 3.0f;
        Cre[slot].sotu = uint32_t(2000 + slot);
        CreSlotRefs[slot] = int32_t(2000 + slot);
    }
    const int carcass = put_object_on_map(MK_CARCASS, CX + 6, CY, CRE_REF_BASE + dead, 1);
    Cre[hare].Viimeisin_X = int16_t(CX - 7);
    Cre[hare].Viimeisin_Y = int16_t(CY);
    put_object_on_map(MK_CREATURE, CX - 7, CY, CRE_REF_BASE + hare, 1);
    // The full queue takes nothing more: not the food, the carcass nor the prey.
    CreatureRecord before = c();
    EXPECT_EQ(ravinnonhankinta(VILLAGER_SLOT, 0), -1);
    EXPECT_EQ(std::memcmp(before.Puuha, c().Puuha, sizeof before.Puuha), 0);
    // The food gone and the queue free, the search falls through to the
    // carcass, and with the carcass gone to the hare.
    for (int i = 0; i < TASK_SLOTS; ++i) c().Puuha[i] = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT && Data[i].TYPE != MK_UNUSED; ++i)
        if (Data[i].TYPE == MK_ITEM) Data[i].DATA = 0;
    EXPECT_EQ(ravinnonhankinta(VILLAGER_SLOT, 0), 1);
    EXPECT_EQ(c().Puuha[0], TASK_EAT_CARCASS);
    EXPECT_EQ(c().task_target[0], 2000 + dead);
    c().Puuha[0] = 0;
    Data[carcass].DATA = 0;
    EXPECT_EQ(ravinnonhankinta(VILLAGER_SLOT, 0), 1);
    EXPECT_EQ(c().Puuha[0], 55) << "the hunt";
    EXPECT_EQ(c().task_target[0], 2000 + hare);
}

// A plant patch still growing feeds only those who eat its green (plain
// plants, and pods and roots for the eaters of those); ripe or flowering,
// its fruit is there for every eater of it, unless a trap is set there.
// The wither count the patch keeps has no part in it.
TEST_F(FoodSeeking, AGrowingPatchFeedsOnlyTheEatersOfItsGreenAndARipeOneEveryEaterOfItsFruit) {
    constexpr int BERRY_PLANT = 9, GRASS = 10;
    ObjectRecord& berry = ItemTypes[BERRY_PLANT];
    obj_clear_record(berry);
    berry.item_class = ITEM_PLANT;
    berry.kind = 431;
    copy_text(berry.name, "Bilberry");
    ObjectRecord& grass = ItemTypes[GRASS];
    obj_clear_record(grass);
    grass.item_class = ITEM_PLANT;
    grass.kind = 430;
    copy_text(grass.name, "Meadow grass");
    struct Case {
        const char* what;
        int plant;
        uint32_t diet;
        uint8_t stage, withering;
        bool eaten;
        bool trap = false;  // a set trap on the patch
    } cases[] = {
        {"berries ripe", BERRY_PLANT, DIET_BERRIES, 1, 0, true},
        {"berries ripe, a trap set there", BERRY_PLANT, DIET_BERRIES, 1, 0, false, true},
        {"berries flowering", BERRY_PLANT, DIET_BERRIES, 2, 0, true},
        {"berries growing", BERRY_PLANT, DIET_BERRIES, 0, 0, false},
        {"berries growing, withering", BERRY_PLANT, DIET_BERRIES, 0, 3, false},
        {"berries ripe, withering", BERRY_PLANT, DIET_BERRIES, 1, 3, true},
        {"grass growing", GRASS, DIET_PLANTS, 0, 0, true},
        {"grass growing, withering", GRASS, DIET_PLANTS, 0, 3, true},
    };
    for (const Case& k : cases) {
        reset_map_object_table();
        reset_task_queue();
        at_ = put_object_on_map(MK_CREATURE, CX, CY, CRE_REF_BASE + VILLAGER_SLOT, 1);
        c().diet1 = 0;
        c().diet2 = k.diet;
        c().energy = 0;
        const int patch = put_object_on_map(MK_PLANT_PATCH, CX + 3, CY, k.plant, 1);
        Data[patch].subkind = k.stage;
        Data[patch].state = k.withering;
        if (k.trap) put_object_on_map(MK_TRAP, CX + 3, CY, BREAD, 1);
        const int got = ravinnonhankinta(VILLAGER_SLOT, 0);
        EXPECT_EQ(got == 1 && c().Puuha[0] == TASK_EAT_AT_SPOT, k.eaten) << k.what;
    }
}

// The creatures' search for an item meeting a requirement looks 20 squares
// about; the companions' search for what a chore needs, 19.
TEST_F(FoodSeeking, TheItemSearchesReachTwentyAndNineteenSquares) {
    constexpr int FISH = 11;
    ObjectRecord& fish = ItemTypes[FISH];
    obj_clear_record(fish);
    fish.item_class = ITEM_FOOD;
    fish.kind = 490;
    fish.weight = 1.0f;
    copy_text(fish.name, "Roach");
    ASSERT_TRUE(obj_meets_requirement(490, fish));
    for (const int off : {19, 20, 21}) {
        reset_map_object_table();
        put_object_on_map(MK_ITEM, CX + off, CY, FISH, 1);
        const AreaFind f = find_item_meeting_requirement_near(CX, CY, 490);
        EXPECT_EQ(f.x == CX + off, off <= 20) << off;
        int at[3];
        EXPECT_EQ(find_requisite_near(CX, CY, at, 0, 490, 490), off <= 19 ? 1 : 0) << off;
    }
}

// Within a walk over the map objects the search goes through the rows of
// the items and the plant patches that the turn index keeps: what the
// table's writers place or turn into food during the walk is found, the
// later of two equally near as down the table, and what they free is gone.
TEST_F(FoodSeeking, InAWalkTheFoodWrittenDuringItIsFoundAndTheFoodFreedIsNot) {
    c().energy = -100;
    const int track = put_object_on_map(MK_TRACK, CX, CY + 3, 0, 1);
    begin_map_object_walk();
    turn_index_note_act(at_);
    EXPECT_EQ(ravinnonhankinta(VILLAGER_SLOT, 0), -1) << "nothing to eat yet";
    const int placed = put_object_on_map(MK_ITEM, CX + 3, CY, BREAD, 1);
    EXPECT_EQ(ravinnonhankinta(VILLAGER_SLOT, 0), 1) << "food placed in the walk";
    EXPECT_EQ(c().task_x[0], CX + 3);
    pop_task(VILLAGER_SLOT, -1);
    // A record of another kind made food in place, as near and earlier in
    // the table: the later of the two is still taken.
    Data[track].DATA = BREAD;
    set_map_object_kind(track, MK_ITEM);
    EXPECT_EQ(ravinnonhankinta(VILLAGER_SLOT, 0), 1);
    EXPECT_EQ(c().task_x[0], CX + 3);
    pop_task(VILLAGER_SLOT, -1);
    free_map_object(placed);
    EXPECT_EQ(ravinnonhankinta(VILLAGER_SLOT, 0), 1) << "the freed food is gone";
    EXPECT_EQ(c().task_y[0], CY + 3);
    pop_task(VILLAGER_SLOT, -1);
    free_map_object(track);
    EXPECT_EQ(ravinnonhankinta(VILLAGER_SLOT, 0), -1);
    end_map_object_walk();
}

TEST_F(FoodSeeking, VillageGoodsAreLeftWhileAVillagerIsAwake) {
    // The item lies in the village's own cell and is its.
    const int wx = world_x_of(CX), wy = world_y_of(CY);
    VillageRecord v{};
    v.isox = wx;
    v.isoy = wy;
    ASSERT_TRUE(save_village(VILLAGE, v));
    ObjectRecord bread = ItemTypes[BREAD];
    bread.ownerID = VILLAGE;
    const int owned = obj_store_record(bread);
    ASSERT_GT(owned, 0);
    put_object_on_map(MK_ITEM, CX + 2, CY, owned, 1);
    const int villager = 5;
    std::memset(&Cre[villager], 0, sizeof(CreatureRecord));
    Cre[villager].cre_class = CRE_CLASS_HUMAN;
    copy_text(Cre[villager].name, "tribesman");
    Cre[villager].lauma = VILLAGE;
    Cre[villager].sotu = 2005;
    CreSlotRefs[villager] = 2005;
    put_object_on_map(MK_CREATURE, CX + 20, CY, CRE_REF_BASE + villager, 1);
    EXPECT_EQ(ravinnonhankinta(VILLAGER_SLOT, 0), -1);
    Cre[villager].move_mode = MOVE_MODE_ASLEEP;
    EXPECT_EQ(ravinnonhankinta(VILLAGER_SLOT, 0), 1);
    EXPECT_EQ(c().task_x[0], CX + 2);
}

TEST_F(FoodSeeking, AFedCompanionHasNoNeedAndAHungryOneEatsFromItsPack) {
    c().cre_class = CRE_CLASS_HUMAN;
    c().party_flags = PARTY_MEMBER;
    c().service_days = 5;
    c().energy = 5000;
    EXPECT_EQ(cre_update_hunger(VILLAGER_SLOT), 0);
    EXPECT_EQ(c().life_bits, 0u);
    c().energy = 0;
    c().service_days = 2;
    EXPECT_EQ(cre_update_hunger(VILLAGER_SLOT), 1);
    EXPECT_EQ(c().life_bits, NEED_STARVING | NEED_LOW_LEVEL | NEED_SOME);
    // Bread in the pack: it eats until fed or out of bread.
    c().inv_id[0] = BREAD;
    c().inv_count[0] = 3;
    c().energy = -900;
    cre_eat_carried_food(VILLAGER_SLOT, 0);
    EXPECT_EQ(c().inv_count[0], 0);
    EXPECT_EQ(c().inv_id[0], 0);
    EXPECT_GE(c().energy, -500) << "a starving body's energy is raised first";
    // Only companions are looked after.
    c().party_flags = 0;
    EXPECT_EQ(cre_update_hunger(VILLAGER_SLOT), 0);
}

TEST_F(FoodSeeking, ASatedPetRefusesTheOrderToEat) {
    PlayFolder folder;  // the message catalogue
    c().owner = OWNER_PLAYER;
    c().energy = 30000;
    // Beside the player, where its sound is seen.
    Data[at_].x = uint16_t(player_x + 2);
    Data[at_].y = uint16_t(player_y);
    c().Viimeisin_X = int16_t(player_x + 2);
    c().Viimeisin_Y = int16_t(player_y);
    messages_suppressed = false;
    reset_last_message();
    order_pet_to_eat(VILLAGER_SLOT);
    messages_suppressed = true;
    EXPECT_EQ(c().Puuha[0], 0);
    // An animal refuses with its unhappy sound, told as its action.
    EXPECT_NE(std::string(last_message).find("lets out an unhappy"), std::string::npos) << last_message;
}

// ------------------------------------------------------------ villages

class VillageReactions : public FoodSeeking {
protected:
    void SetUp() override {
        FoodSeeking::SetUp();
        VillageRecord v{};
        v.isox = world_x_of(player_x);
        v.isoy = world_y_of(player_y);
        v.offence_level = 3;
        ASSERT_TRUE(save_village(VILLAGE, v));
        std::memset(&Cre[VILLAGER_SLOT], 0, sizeof(CreatureRecord));
        Cre[VILLAGER_SLOT].cre_class = CRE_CLASS_HUMAN;
        copy_text(Cre[VILLAGER_SLOT].name, "tribesman");
        Cre[VILLAGER_SLOT].lauma = VILLAGE;
        Cre[VILLAGER_SLOT].sotu = 2003;
        Data[at_].x = uint16_t(player_x + 3);
        Data[at_].y = uint16_t(player_y);
        view_half_w = view_half_h = 20;
        messages_suppressed = false;
    }
    VillageRecord& village() {
        set_current_village(VILLAGE);
        return CurVillage;
    }
};

TEST_F(VillageReactions, ATheftMarkedTwiceAddsTheOffenceOnce) {
    village_mark_theft(VILLAGE);
    village_mark_theft(VILLAGE);
    EXPECT_EQ(village().thefts, 3);
    EXPECT_EQ(village().theft_mark, 1);
    EXPECT_EQ(village().incident_flag, 1);
    // The theft count saturates.
    village().theft_mark = 0;
    village().thefts = 254;
    village_mark_theft(VILLAGE);
    EXPECT_EQ(village().thefts, 255);
}

TEST_F(VillageReactions, TheMischiefListKeepsTheFourNewestKindsOnceAndCountsRepeatsAfterATellingOff) {
    for (int kind : {29, 240, 600, 701, 5}) EXPECT_EQ(village_note_mischief(0, kind, VILLAGE, 2), 1);
    const int16_t expected[4] = {5, 701, 600, 240};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(village().mischief_stamps[i], expected[i]);
    EXPECT_EQ(village().mischief_mark, 1);
    // The repeats are counted only once a telling-off has summed the
    // severities into the count.
    EXPECT_EQ(village().mischief, 0);
    village_note_mischief(0, 600, VILLAGE, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(village().mischief_stamps[i], expected[i]);
    village().mischief = 6;
    village_note_mischief(0, 240, VILLAGE, 1);
    EXPECT_EQ(village().mischief, 7);
    // Away from the village's land, with none of its people here: not seen.
    player_x = 120 + 64;
    EXPECT_EQ(village_note_mischief(0, 33, VILLAGE, 1), -1000);
}

TEST_F(VillageReactions, EachWarningIsShoutedOnceUnlessForced) {
    const struct {
        int kind;
        const char* words;
    } cases[] = {{WARN_LEAVE, "Leave now, or we will have to force you to leave!"},
                 {WARN_BEATING, "You have begged for beating, troublemaker!"},
                 {WARN_MISCHIEF, "Stop, you mischief-maker! I need to tell you something!"},
                 {WARN_GO_AWAY, "Go away, now!"}};
    for (const auto& k : cases) {
        EXPECT_EQ(village_confront_troublemaker(0, k.kind, VILLAGER_SLOT, 0), 1) << k.kind;
        EXPECT_STREQ(msg_var_text, k.words);  // the words the shout was filled with
        EXPECT_EQ(village_confront_troublemaker(0, k.kind, VILLAGER_SLOT, 0), 0) << k.kind;
        EXPECT_EQ(village_confront_troublemaker(0, k.kind, VILLAGER_SLOT, WARN_FORCE), 1) << k.kind;
        EXPECT_EQ(village_confront_troublemaker(0, k.kind, VILLAGER_SLOT, WARN_RESET), 0);
    }
    // Under flag 0x8 only an alerted villager shouts.
    EXPECT_EQ(village_confront_troublemaker(0, WARN_MISCHIEF, VILLAGER_SLOT, WARN_IF_ALERT), 0);
    Cre[VILLAGER_SLOT].alert = 1;
    EXPECT_EQ(village_confront_troublemaker(0, WARN_MISCHIEF, VILLAGER_SLOT, WARN_IF_ALERT), 1);
    EXPECT_EQ(village().said_mischief, 1);
}

TEST_F(VillageReactions, ACollectorWhoCannotReachAPlayerFarFromTheVillageMarksATheft) {
    village().perinta = 2;
    village().has_debt = 1;
    // The player has gone two world cells away; the collector is far behind.
    player_x = 120 + 64 * 2;
    EXPECT_EQ(villager_collect_debt(VILLAGER_SLOT), 1);
    EXPECT_EQ(village().theft_mark, 1);
    EXPECT_EQ(village().perinta, 0) << "the theft mark ends the collection";
    // Without an open debt a collection just ends.
    village().theft_mark = 0;
    village().perinta = 2;
    village().has_debt = 0;
    EXPECT_EQ(villager_collect_debt(VILLAGER_SLOT), 0);
    EXPECT_EQ(village().perinta, 0);
    EXPECT_EQ(village().theft_mark, 0);
}

TEST_F(VillageReactions, TheVillageIsNearWhileThePlayerIsOnItsLand) {
    EXPECT_EQ(plr_near_village(VILLAGE), 1);
    player_x = 120 + 64 * 2;  // two cells away, the villager 131 squares off
    EXPECT_EQ(plr_near_village(VILLAGE), 0);
}

// ------------------------------------------------------------ routines

class VillagerRoutines : public VillageReactions {
protected:
    void SetUp() override {
        VillageReactions::SetUp();
        Cre[VILLAGER_SLOT].Viimeisin_X = CX;
        Cre[VILLAGER_SLOT].Viimeisin_Y = CY;
        Cre[VILLAGER_SLOT].weight = 80.0f;
        Cre[VILLAGER_SLOT].attr_int = Cre[VILLAGER_SLOT].attr_dex = 10;
        Data[at_].x = CX;
        Data[at_].y = CY;
        ObjectRecord& axe = ItemTypes[AXE];
        obj_clear_record(axe);
        axe.item_class = ITEM_WEAPON;
        axe.weight = 2.0f;
        axe.price = 200.0f;
        copy_text(axe.name, "Axe");
    }
    // An instance of the axe that belongs to the village, taken from the
    // cell at (1, 1): lying here it is displaced.
    int village_axe() {
        ObjectRecord r = ItemTypes[AXE];
        r.ownerID = VILLAGE;
        r.x = 1;
        r.y = 1;
        return obj_store_new(r);
    }
    static constexpr int AXE = 9;
};

TEST_F(VillagerRoutines, OfTwoDisplacedGoodsEquallyNearTheEarlierIsFetched) {
    const int a = put_object_on_map(MK_ITEM, CX + 5, CY, village_axe(), 1);
    const int b = put_object_on_map(MK_ITEM, CX - 5, CY, village_axe(), 1);
    ASSERT_GE(b, 0);
    villager_queue_fetch_goods(VILLAGER_SLOT);
    EXPECT_EQ(Cre[VILLAGER_SLOT].Puuha[0], TASK_FETCH_GOODS);
    EXPECT_EQ(Cre[VILLAGER_SLOT].task_target[0], a);
    // None left: the village's flag is cleared.
    pop_task(VILLAGER_SLOT, -1);
    free_map_object(a);
    free_map_object(b);
    village().displaced_goods = 1;
    villager_queue_fetch_goods(VILLAGER_SLOT);
    EXPECT_EQ(Cre[VILLAGER_SLOT].Puuha[0], 0);
    EXPECT_EQ(village().displaced_goods, 0);
}

TEST_F(VillagerRoutines, AValuableNearerThan48SquaresIsPickedUp) {
    put_object_on_map(MK_ITEM, CX + 48, CY, AXE, 1);
    EXPECT_EQ(villager_queue_pick_up(VILLAGER_SLOT), 0);
    const int near = put_object_on_map(MK_ITEM, CX + 47, CY, AXE, 1);
    EXPECT_EQ(villager_queue_pick_up(VILLAGER_SLOT), 1);
    EXPECT_EQ(Cre[VILLAGER_SLOT].Puuha[0], TASK_PICK_UP);
    EXPECT_EQ(Cre[VILLAGER_SLOT].task_target[0], near);
}

TEST_F(VillagerRoutines, MainTasksRunOutAndUnknownOnesAreDropped) {
    Cre[VILLAGER_SLOT].main_task = MAIN_TASK_HUNT;
    Plr.total_minutes = 1000;
    cre_run_main_task(VILLAGER_SLOT);
    EXPECT_EQ(Cre[VILLAGER_SLOT].main_task_until, 1720);
    Plr.total_minutes = 1720;
    EXPECT_EQ(cre_run_main_task(VILLAGER_SLOT), 0);
    EXPECT_EQ(Cre[VILLAGER_SLOT].main_task, 0);
    Cre[VILLAGER_SLOT].main_task = 42;
    EXPECT_EQ(cre_run_main_task(VILLAGER_SLOT), 0);
    EXPECT_EQ(Cre[VILLAGER_SLOT].main_task, 0);
    EXPECT_EQ(cre_run_main_task(VILLAGER_SLOT), 0);
    // A fetched thing set down beside the fetcher waits until the task's
    // own deadline, not as long again past it.
    Cre[VILLAGER_SLOT].main_task = MAIN_TASK_FETCH;
    Cre[VILLAGER_SLOT].main_task_until = 0;
    Cre[VILLAGER_SLOT].main_task_object = 0;
    Cre[VILLAGER_SLOT].main_task_value = ItemTypes[AXE].extra_value;
    Plr.total_minutes = 2000;
    put_object_on_map(MK_ITEM, CX + 1, CY, AXE, 1);
    EXPECT_EQ(cre_run_main_task(VILLAGER_SLOT), 1);
    const int staged = find_map_object(MK_PREPARATION, CX + 1, CY);
    ASSERT_GE(staged, 0);
    EXPECT_EQ(Data[staged].expire_minute, 2000u + 720u);  // twelve hours
}

TEST_F(VillagerRoutines, ALeavingCompanionsWageShortfallIsKept) {
    CreatureRecord& c = Cre[VILLAGER_SLOT];
    c.party_flags = PARTY_MEMBER;
    c.pay_value = 10.0f;
    c.served = 2;
    c.service_days = 3;
    cre_leave_party(VILLAGER_SLOT);
    EXPECT_FLOAT_EQ(c.wage_shortfall, 26.0f);  // 10 + 2 x 8, carrying nothing
    EXPECT_TRUE(c.life_bits & STATUS_UNPAID);
    EXPECT_TRUE(c.life_bits & STATUS_LEFT);
    EXPECT_FALSE(c.party_flags & PARTY_MEMBER);
    EXPECT_EQ(c.leave_day, Plr.days_played);
    // One seeking a settlement leaves without a claim.
    c.life_bits = STATUS_SEEKS_SETTLEMENT;
    cre_leave_party(VILLAGER_SLOT);
    EXPECT_EQ(c.wage_shortfall, 0.0f);
    EXPECT_FALSE(c.life_bits & (STATUS_UNPAID | STATUS_SEEKS_SETTLEMENT));
}

TEST_F(VillagerRoutines, ArmourIsPutOnFromThePack) {
    ObjectRecord& cap = ItemTypes[10];
    obj_clear_record(cap);
    cap.item_class = ITEM_ARMOUR;
    cap.weight = 1.0f;
    copy_text(cap.name, "Cap");
    Cre[VILLAGER_SLOT].inv_id[2] = 10;
    Cre[VILLAGER_SLOT].inv_count[2] = 2;
    EXPECT_EQ(cre_wear_armour(VILLAGER_SLOT), 1);
    EXPECT_EQ(Cre[VILLAGER_SLOT].worn[0], 10);
    EXPECT_EQ(Cre[VILLAGER_SLOT].inv_count[2], 1);
    // Beyond the table nothing is worn.
    EXPECT_EQ(cre_wear_armour(500), 0);
    EXPECT_EQ(cre_wear_armour(-2), 0);
}

// ------------------------------------------------------------ the day

TEST(CreatureDay, ALedAnimalAndOneWhoseTaskLostItsTargetCatchUpWithTheDay) {
    const struct {
        const char* what;
        uint8_t cre_class, status;
        int32_t target;
        int catch_ups;
    } cases[] = {
        {"a led cow", 8, CRE_STATUS_TIED, 0, 1},
        {"a hare whose task lost its target", 2, 0, -1, 1},
        {"a hare about its own business", 2, 0, 7, 0},
        {"a free slot", 0, CRE_STATUS_TIED, -1, 0},
    };
    // A creature that catches up is seen from today on.
    const int32_t days = Plr.days_played;
    Plr.days_played = 12;
    for (const auto& c : cases) {
        reset_creature_tables();
        Cre[3].cre_class = c.cre_class;
        Cre[3].cre_status = c.status;
        Cre[3].task_target[0] = c.target;
        CreSlotRefs[3] = 1003;
        creature_day(3);
        EXPECT_EQ(Cre[3].first_met_day, c.catch_ups ? 12 : 0) << c.what;
    }
    Plr.days_played = days;
    reset_creature_tables();
}

TEST(CreatureDay, EachDayInThePartyAddsADayServedUpTo255) {
    // On the world map nobody comes over to talk about the days left.
    const PlayerRecord kept = Plr;
    copy_text(Plr.map_name, "BIGMAP");
    const struct {
        uint8_t served, days_left, served_after, days_after;
    } cases[] = {{1, 5, 2, 4}, {7, 0, 8, 0}, {254, 1, 255, 0}, {255, 3, 255, 2}, {0, 3, 0, 2}};
    for (const auto& k : cases) {
        reset_creature_tables();
        CreatureRecord& c = Cre[3];
        c.cre_class = CRE_CLASS_HUMAN;
        c.party_flags = PARTY_MEMBER;
        c.served = k.served;
        c.service_days = k.days_left;
        c.energy = 30000;  // fed: nobody comes to talk
        CreSlotRefs[3] = 1003;
        creature_day(3);
        EXPECT_EQ(c.served, k.served_after) << int(k.served);
        EXPECT_EQ(c.service_days, k.days_after) << int(k.served);
    }
    reset_creature_tables();
    Plr = kept;
    is_world_map();
}

}  // namespace

// ------------------------------------------------------------ talks

namespace {

// Each routine by which a person starts a talk opens it with that person
// and the opening the talk is about; the talk goes on through the chat,
// whose opening topics (stubs here) show that its pass ran.
class TalkOpenings : public VillagerRoutines {
protected:
    void SetUp() override {
        VillagerRoutines::SetUp();
        copy_text(kept_name, character_name);
        copy_text(character_name, "TESTER");
        make_folder("TESTER");
        skip_message_pauses = true;
        messages_suppressed = true;
        player_x = CX + 1;
        player_y = CY;
        Cre[VILLAGER_SLOT].Viimeisin_X = CX;
        Cre[VILLAGER_SLOT].Viimeisin_Y = CY;
        VillageRecord v{};
        v.isox = world_x_of(player_x);
        v.isoy = world_y_of(player_y);
        ASSERT_TRUE(save_village(VILLAGE, v));
        reset_conversation();
        clear_stub_calls();
    }
    void TearDown() override {
        reset_quests();
        copy_text(character_name, sizeof character_name, kept_name);
        VillagerRoutines::TearDown();
    }
    PlayFolder folder{false};  // the character folder is made here, never in the caller's folder
    char kept_name[sizeof character_name];
};

TEST_F(TalkOpenings, EachPersonWhoStartsATalkOpensItWithItsOpening) {
    struct Case {
        const char* caller;
        int opening;
        int chat_mode;
        // The pass of the opening reached its topic (nullptr: the quest's turn).
        std::function<bool()> reached;
        std::function<int()> start;
    };
    const Case cases[] = {
        {"a collecting villager", OPENING_DEBT, CHAT_DEBT,
         [] {
             // It reminds the player of the debt and puts it on the table.
             return std::find(talk_transcript.begin(), talk_transcript.end(),
                              "< You need to pay your debt right now.") != talk_transcript.end();
         },
         [] {
             set_current_village(VILLAGE);
             CurVillage.perinta = 2;
             CurVillage.has_debt = 1;
             return villager_collect_debt(VILLAGER_SLOT);
         }},
        {"a companion in need", OPENING_COMPANION, CHAT_PERSON_STARTED,
         [] {
             // It tells what it lacks.
             return std::find(talk_transcript.begin(), talk_transcript.end(),
                              "< I am starving. Some food needs to come my way, and soon!") != talk_transcript.end();
         },
         [] {
             Cre[VILLAGER_SLOT].service_days = 5;
             Cre[VILLAGER_SLOT].life_bits |= LIFE_STARVING;
             return cre_come_to_talk(VILLAGER_SLOT);
         }},
        {"the mischief telling-off", OPENING_TELLING_OFF, CHAT_PERSON_STARTED,
         [] {
             // The village reacts to the mischief told off: an incident.
             set_current_village(VILLAGE);
             return CurVillage.incident_flag == 1;
         },
         [] {
             set_current_village(VILLAGE);
             CurVillage.mischief_mark = 1;
             CurVillage.said_mischief = 1;
             Cre[VILLAGER_SLOT].alert = 1;
             Cre[VILLAGER_SLOT].hyokkaavyys = 200;  // it always stands up to the player
             return villager_react_to_player(VILLAGER_SLOT);
         }},
        {"a person with a quest to tell", OPENING_GREETING, CHAT_GREET, nullptr,
         [] {
             QuestRecord q{};
             q.id = 7;
             q.valid = 1;
             write_quest_record(q);
             Cre[VILLAGER_SLOT].quest_id = 7;
             Cre[VILLAGER_SLOT].cre_flags |= CRE_HAS_NEWS;
             push_task(VILLAGER_SLOT, 70, 30);
             Tee_Puuha(cre_datapos(VILLAGER_SLOT));
             return 1;
         }},
    };
    // No key is waiting (an empty key script): each talk ends at its first
    // question.
    write_file_atomic("no_keys.txt", std::string_view(""));
    setenv("KSM_TEST_KEYS", "no_keys.txt", 1);
    reset_test_keys();
    for (const Case& c : cases) {
        reset_conversation();
        clear_stub_calls();
        talk_transcript.clear();
        talk.opening = -1;
        c.start();
        // The pass ran: the topic of its opening was reached.
        if (c.reached) EXPECT_TRUE(c.reached()) << c.caller;
        // The quest took the talk over: the person's notice of it is spent.
        else EXPECT_FALSE(Cre[VILLAGER_SLOT].cre_flags & CRE_HAS_NEWS) << c.caller;
        EXPECT_EQ(talk.talk_target, VILLAGER_SLOT) << c.caller;
        EXPECT_EQ(talk.opening, c.opening) << c.caller;
        EXPECT_EQ(talk.chat_mode, c.chat_mode) << c.caller;
    }
    unsetenv("KSM_TEST_KEYS");
    reset_test_keys();
    quit_request = 0;
    std::remove("no_keys.txt");
}

// A quest offered a week ago and never taken up is no longer told of: the
// person who would come to talk lets it be.
TEST_F(TalkOpenings, AQuestNotTakenUpInAWeekIsNoLongerToldOf) {
    for (const int days_after : {7, 8}) {
        reset_conversation();
        talk.talk_target = -1;
        QuestRecord q{};
        q.id = 7;
        q.valid = 1;
        write_quest_record(q);  // stamped today
        const int32_t today = Plr.days_played;
        Plr.days_played = today + days_after;
        Cre[VILLAGER_SLOT].quest_id = 7;
        Cre[VILLAGER_SLOT].cre_flags |= CRE_HAS_NEWS;
        pop_task(VILLAGER_SLOT, -1);
        push_task(VILLAGER_SLOT, 70, 30);
        write_file_atomic("no_keys.txt", std::string_view(""));
        setenv("KSM_TEST_KEYS", "no_keys.txt", 1);
        reset_test_keys();
        Tee_Puuha(cre_datapos(VILLAGER_SLOT));
        unsetenv("KSM_TEST_KEYS");
        reset_test_keys();
        quit_request = 0;
        std::remove("no_keys.txt");
        Plr.days_played = today;
        const bool told = days_after <= 7;
        EXPECT_EQ(talk.talk_target == VILLAGER_SLOT, told) << days_after;
        if (!told) {
            EXPECT_FALSE(Cre[VILLAGER_SLOT].cre_flags & CRE_HAS_NEWS);
            EXPECT_EQ(Cre[VILLAGER_SLOT].Puuha[0], 0);
        }
        reset_quests();
    }
}

}  // namespace
