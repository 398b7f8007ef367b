// Using carried things: leading and tying animals, digging pits, pouring,
// the sauna, and fitting or removing hooks and bowstrings. The player's
// choices come from the target and item hooks; long tasks run on a fake
// clock and can be broken off.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/platform.h"
#include "body/creature_fights.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "game/clock.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "game/turn_state.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_types.h"
#include "maps/markers.h"
#include "maps/weather.h"
#include "objects/containers.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/item_use.h"
#include "objects/leashes.h"
#include "objects/map_kinds.h"
#include "objects/map_marks.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "objects/shovel.h"
#include "support/kept_globals.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/screen_session.h"
#include "ui/message_line.h"
#include "work/work_services.h"

namespace {

constexpr int USE_PX = 232, USE_PY = 232;
constexpr int ANIMAL = 3;
constexpr uint8_t LED = 9, TIED = 0x10;

uint32_t fake_clock = 0;
int updates = 0;
int interrupt_at = 0;  // the update at which the task is broken off; 0 never
int chosen_x = 0, chosen_y = 0;
int target_prompts = 0;

int choose_square(int, const char*) {
    ++target_prompts;
    target_x = chosen_x;
    target_y = chosen_y;
    return terrain_at(chosen_x, chosen_y) | 0x100;  // never 0: chosen
}

class UsingThings : public ::testing::Test {
protected:
    KeptGlobals kept_{messages_suppressed, skip_message_pauses, allow_repeated_message, screen_hooks, spend_time_seams};
    void SetUp() override {
        saved_ = Plr;
        reset_object_store();
        reset_map_object_table();
        init_terrain_types_for_date(6, 1);
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.map_name, "ZOOMMAP");
        Plr.body_weight = 150;
        Plr.bodytemp = 37;
        Plr.str = 18;
        Plr.end = 12;
        Plr.month = 6;
        Plr.day = 10;
        // No part of a minute left by an earlier task: a finished task's
        // last ten seconds would make a whole one.
        clock_seconds = 0;
        player_x = USE_PX;
        player_y = USE_PY;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) set_terrain_at(USE_PX + dx, USE_PY + dy, 250);
        screen_hooks.choose_target_location = choose_square;
        screen_hooks.choose_open_location = [](const char* p) { return choose_square(0, p); };
        target_prompts = 0;
        skip_message_pauses = true;
        allow_repeated_message = true;
        // The messages are read back: they must reach the message line.
        messages_suppressed = false;
        last_message[0] = 0;
        updates = 0;
        interrupt_at = 0;
        SpendTimeSeams s{};
        s.now_ms = [] { return fake_clock; };
        s.sleep_ms = [](uint32_t ms) { fake_clock += ms; };
        s.poll_key = [] { return 0; };
        s.ask_yes_no = [](const char*) { return 1; };
        s.ask_yes_no_default_yes = s.ask_yes_no;
        s.update_map_objects = [] {
            if (++updates == interrupt_at) task_interrupt_request = 2;
        };
        s.body_check = [](int) {};
        spend_time_seams = s;
        std::memset(&Cre[ANIMAL], 0, sizeof Cre[ANIMAL]);
    }
    void TearDown() override {
        std::memset(&Cre[ANIMAL], 0, sizeof Cre[ANIMAL]);
        CreSlotRefs[ANIMAL] = 0;
        for (Marker& m : Markers) m = Marker{};
        reset_map_object_table();
        reset_object_store();
        Plr = saved_;
    }
    int carry(const ObjectRecord& r, int count = 1) {
        int slot = 0;
        while (Plr.plr_inv_id[slot] != 0) ++slot;
        Plr.plr_inv_id[slot] = obj_store_new(r);
        Plr.plr_inv_count[slot] = count;
        return slot;
    }
    ObjectRecord held(int slot) {
        ObjectRecord r;
        return obj_record(Plr.plr_inv_id[slot], r);
    }
    static ObjectRecord tool(const char* name, int kind, uint8_t subclass) {
        ObjectRecord r;
        obj_clear_record(r);
        r.item_class = ITEM_TOOL;
        r.kind = kind;
        r.subclass = subclass;
        copy_text(r.name, name);
        r.weight = r.full_weight = 1.0f;
        return r;
    }
    // An animal of the kind one square east, on the map.
    void place_animal(int kind, int32_t owner) {
        CreatureRecord& c = Cre[ANIMAL];
        std::memset(&c, 0, sizeof c);
        c.cre_class = 3;
        c.kind = kind;
        c.owner = owner;
        c.sotu = 1000 + ANIMAL;
        copy_text(c.name, "animal");
        copy_text(c.attack_name[0], "bite");
        CreSlotRefs[ANIMAL] = 1000 + ANIMAL;
        put_object_on_map(MK_CREATURE, USE_PX + 1, USE_PY, 1000 + ANIMAL, 1);
        chosen_x = USE_PX + 1;
        chosen_y = USE_PY;
    }
    // The player's world cell belongs to the village.
    void on_village_land(int32_t village) {
        const int m = marker_slot(plr_world_x(), plr_world_y());
        ASSERT_GE(m, 0);
        Markers[m].world_x = int16_t(plr_world_x());
        Markers[m].world_y = int16_t(plr_world_y());
        Markers[m].village_id = village;
    }
    PlayFolder folder_;
    PlayerRecord saved_;
};

// ------------------------------------------------------------ leashes

TEST_F(UsingThings, ALeashLeadsTiesAndFreesAndEachStepNamesTheOther) {
    place_animal(609, OWNER_PLAYER);
    const int rope = carry(tool("Rope", 333, 9));
    lead_on_leash(rope);
    EXPECT_EQ(Cre[ANIMAL].cre_status, LED);
    EXPECT_EQ(Cre[ANIMAL].disposition, 2);
    EXPECT_EQ(Cre[ANIMAL].attitude, ATTITUDE_TO_PLAYER);
    EXPECT_EQ(held(rope).link & 0xFFFF, 1000 + ANIMAL);
    EXPECT_TRUE(cre_led_by_player_leash(ANIMAL));

    // Applying it again while it leads an animal on the map does nothing.
    last_message[0] = 0;
    target_prompts = 0;
    lead_on_leash(rope);
    EXPECT_EQ(target_prompts, 0);
    EXPECT_STREQ(last_message, "");

    // Facing a tree ties at once, without asking; the rope stays there.
    set_terrain_at(USE_PX, USE_PY - 1, 13);  // spruce
    Plr.facing = 2;                  // north
    const int rope_id = Plr.plr_inv_id[rope];
    tie_leashed_animal(rope);
    EXPECT_EQ(target_prompts, 0);
    EXPECT_EQ(Cre[ANIMAL].cre_status, 0);
    EXPECT_EQ(Cre[ANIMAL].bfdom & TIED, TIED);
    EXPECT_EQ(Plr.plr_inv_id[rope], 0);
    const int lying = find_map_object(MK_ITEM, USE_PX, USE_PY - 1);
    ASSERT_GE(lying, 0);
    EXPECT_EQ(Data[lying].DATA, rope_id);
    EXPECT_NE(std::string(last_message).find("spruce"), std::string::npos) << last_message;

    // Picked up: led again.
    untie_from_leash(rope_id);
    EXPECT_EQ(Cre[ANIMAL].cre_status, LED);
    EXPECT_EQ(Cre[ANIMAL].bfdom & TIED, 0);

    // Taken off an animal that has left the map: only the leash forgets.
    Plr.plr_inv_id[0] = rope_id;
    Plr.plr_inv_count[0] = 1;
    CreSlotRefs[ANIMAL] = 0;
    last_message[0] = 0;
    take_off_leash(0);
    EXPECT_EQ(held(0).link, 0);
    EXPECT_EQ(Cre[ANIMAL].cre_status, LED) << "the absent animal is not touched";
    EXPECT_STREQ(last_message, "");
    // An unknown leash unties nobody and says nothing.
    untie_from_leash(Plr.plr_inv_id[0]);
    EXPECT_STREQ(last_message, "");
}

TEST_F(UsingThings, ALedAnimalWhoseLeashWasLeftBehindGoesFree) {
    place_animal(609, OWNER_PLAYER);
    Cre[ANIMAL].cre_status = LED;  // led, but no carried leash names it
    const int rope = carry(tool("Rope", 333, 9));
    lead_on_leash(rope);
    EXPECT_EQ(Cre[ANIMAL].cre_status, 0);
    EXPECT_EQ(held(rope).link, 0);
    // Led by a carried leash: refused.
    ObjectRecord other = tool("Rope", 333, 9);
    other.link = 1000 + ANIMAL;
    carry(other);
    Cre[ANIMAL].cre_status = LED;
    lead_on_leash(rope);
    EXPECT_STREQ(last_message, "!It's already leashed.");
}

TEST_F(UsingThings, AnimalsTakenFromAVillagesLandRefuseOrTurnOnThePlayer) {
    place_animal(618, 0);
    on_village_land(7);
    const int rope = carry(tool("Rope", 333, 9));
    // The village dog always refuses and attacks.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        seed_random(seed);
        Cre[ANIMAL].move_mode = 0;
        Cre[ANIMAL].fight_target = FIGHT_TARGET_NONE;
        lead_on_leash(rope);
        EXPECT_EQ(Cre[ANIMAL].cre_status, 0) << seed;
        EXPECT_EQ(held(rope).link, 0) << seed;
        EXPECT_NE(Cre[ANIMAL].move_mode, 0) << seed;
    }
    // A cow is led and becomes the player's; one in four turns on the
    // player.
    int turned = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        place_animal(609, 0);
        Plr.plr_inv_id[rope] = obj_store_record(tool("Rope", 333, 9));
        seed_random(seed);
        lead_on_leash(rope);
        ASSERT_EQ(Cre[ANIMAL].cre_status, LED) << seed;
        ASSERT_EQ(Cre[ANIMAL].owner, OWNER_PLAYER) << seed;
        turned += Cre[ANIMAL].move_mode != 0;
        reset_map_object_table();
    }
    EXPECT_GE(turned, 72);
    EXPECT_LE(turned, 128);
}

// ------------------------------------------------------------ digging

TEST_F(UsingThings, DigTimeByStrengthShovelAndFrost) {
    const struct {
        double mean;
        int frost;
    } frosts[] = {{-0.5, GROUND_FROZEN}, {0.0, GROUND_FROSTY}, {3.0, GROUND_FROSTY}, {3.1, GROUND_SOFT}};
    for (const auto& f : frosts) EXPECT_EQ(ground_frost_class(f.mean), f.frost) << f.mean;
    const struct {
        int strength, kind, frost, minutes;
    } cases[] = {
        {18, 311, GROUND_SOFT, 300}, {18, 311, GROUND_FROSTY, 450}, {18, 310, GROUND_SOFT, 90},
        {18, 310, GROUND_FROSTY, 135}, {48, 310, GROUND_SOFT, 10}, {60, 311, GROUND_SOFT, 34},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dig_work_minutes(c.strength, c.kind, c.frost), c.minutes) << c.strength << " " << c.kind;
}

TEST_F(UsingThings, ABrokenOffDigKeepsItsWorkAndTheFinishedPitShowsWhatWasBuried) {
    ObjectRecord spade = tool("Shovel", 310, 0);
    const int shovel = obj_store_new(spade);
    chosen_x = USE_PX + 1;
    chosen_y = USE_PY;
    // Something buried there: one that comes to light, one that stays.
    const int found = put_object_on_map(MK_STRUCTURE_MARK, USE_PX + 1, USE_PY, shovel, 1);
    const int hidden = put_object_on_map(MK_STRUCTURE_MARK, USE_PX + 1, USE_PY, shovel, 1);
    ASSERT_GE(hidden, 0);
    Data[hidden].subkind = 3;

    // Frosty ground (a fortnight of 1 degree): 135 minutes.
    WeatherRecord kept_plan[WEATHER_PLAN_DAYS];
    std::memcpy(kept_plan, weather.weather_plan, sizeof kept_plan);
    for (WeatherRecord& day : weather.weather_plan) day.temp = 1;
    interrupt_at = 60;
    EXPECT_EQ(applyShovel(shovel), 0);
    EXPECT_EQ(terrain_at(USE_PX + 1, USE_PY), 250);
    const int work = find_map_object(MK_BUILDING_WORK, USE_PX + 1, USE_PY);
    ASSERT_GE(work, 0) << "the work was past the point where it may be continued";
    EXPECT_EQ(Data[work].DATA, 21);
    EXPECT_EQ(int(Data[work].expire_minute), 135);
    const int spent = work_time_spent(work);
    EXPECT_GT(spent, 0);
    EXPECT_LT(spent, 135);

    interrupt_at = 0;
    updates = 0;
    const int32_t before = Plr.total_minutes;
    EXPECT_EQ(applyShovel(shovel), 1);
    EXPECT_EQ(Plr.total_minutes - before, 135 - spent) << "only the rest";
    EXPECT_EQ(terrain_at(USE_PX + 1, USE_PY), 21);
    EXPECT_EQ(find_map_object(MK_BUILDING_WORK, USE_PX + 1, USE_PY), -1);
    EXPECT_EQ(Data[found].TYPE, MK_ITEM);
    EXPECT_EQ(Data[hidden].TYPE, MK_STRUCTURE_MARK);
    EXPECT_STREQ(last_message, "+You find some buried items at the bottom of the pit!");

    // Applied at the pit, the shovel fills it up.
    EXPECT_EQ(applyShovel(shovel), 0);
    EXPECT_EQ(terrain_at(USE_PX + 1, USE_PY), 250);

    // Other work under way there is left alone.
    build_pause(USE_PX + 1, USE_PY, 95, 10, 100);
    EXPECT_EQ(applyShovel(shovel), 0);
    EXPECT_NE(std::string(last_message).find("!Not possible! There's "), std::string::npos) << last_message;
    std::memcpy(weather.weather_plan, kept_plan, sizeof kept_plan);
}

// Rock under the snow can't be dug: the refusal names the ground, not the
// snow on it.
TEST_F(UsingThings, RockRefusesTheShovelByItsGroundNotItsSnow) {
    chosen_x = USE_PX + 1;
    chosen_y = USE_PY;
    WeatherRecord kept_plan[WEATHER_PLAN_DAYS];
    std::memcpy(kept_plan, weather.weather_plan, sizeof kept_plan);
    for (WeatherRecord& day : weather.weather_plan) day.temp = 5;
    const int kept_snow = weather.current.snow;
    weather.current.snow = 40;
    uint8_t& cover = cover_layer[map_index(USE_PX + 1, USE_PY)];
    const uint8_t kept_cover = cover;
    cover = uint8_t((cover & ~0x38) | (1 << 3));  // base rock
    char described[200];
    cell_description_text(USE_PX + 1, USE_PY, described, sizeof described);
    EXPECT_NE(std::string(described).find("now"), std::string::npos) << "the square is told with its snow: "
                                                                       << described;
    EXPECT_EQ(applyShovel(obj_store_new(tool("Shovel", 310, 0))), 0);
    const std::string said = last_message;
    EXPECT_NE(said.find("That's not possible because the ground is "), std::string::npos) << said;
    EXPECT_NE(said.find("base rock"), std::string::npos) << said;
    EXPECT_EQ(said.find("now"), std::string::npos) << said;
    cover = kept_cover;
    weather.current.snow = kept_snow;
    std::memcpy(weather.weather_plan, kept_plan, sizeof kept_plan);
}

TEST_F(UsingThings, TheWorldMapRefusesDigging) {
    copy_text(Plr.map_name, "BIGMAP");
    EXPECT_EQ(applyShovel(obj_store_new(tool("Shovel", 310, 0))), 0);
    EXPECT_EQ(target_prompts, 0);
}

// ------------------------------------------------------------ hooks and strings

TEST_F(UsingThings, HooksAndStringsChangeOnlyWhenTheWorkIsDone) {
    // The holder is chosen on the selection screen: its hot key.
    ScreenSession screen;
    auto fit = [](int (*command)(int), int part_slot, int holder_key) {
        QueuedKeys keys({holder_key});
        return command(part_slot);
    };
    ObjectRecord rod = tool("Fishing rod", 249, 2);
    ObjectRecord hook = tool("bone fishhook", 250, 0);
    hook.weight = hook.full_weight = 0.01f;
    ObjectRecord bow;
    obj_clear_record(bow);
    bow.item_class = ITEM_WEAPON;
    bow.kind = 120;
    copy_text(bow.name, "Bow");
    bow.weight = bow.full_weight = 2.0f;
    ObjectRecord string = bow;
    string.kind = 121;
    copy_text(string.name, "Bowstring");
    string.weight = string.full_weight = 0.2f;
    string.coverage[1] = 20;

    // The string in slot 0, something in slot 1, the bow in slot 2.
    const int string_slot = carry(string);
    carry(tool("Rope", 333, 9));
    const int bow_slot = carry(bow);
    const int rope_id = Plr.plr_inv_id[1];
    const int string_id = Plr.plr_inv_id[string_slot];

    // Broken off: nothing changes.
    const PlayerRecord before = Plr;
    interrupt_at = 1;
    EXPECT_EQ(fit(string_bow, string_slot, 'b'), 1);
    EXPECT_EQ(std::memcmp(before.plr_inv_id, Plr.plr_inv_id, sizeof Plr.plr_inv_id), 0);
    EXPECT_EQ(held(bow_slot).effect_raw, 0u);

    interrupt_at = 0;
    EXPECT_EQ(fit(string_bow, string_slot, 'b'), 1);
    // Only the two slots changed: the bow, strung, is the pack's second
    // item; the rope stays first.
    EXPECT_EQ(Plr.plr_inv_id[0], rope_id);
    const int strung_slot = 1;
    EXPECT_EQ(held(strung_slot).effect_raw, uint32_t(string_id));
    EXPECT_EQ(held(strung_slot).coverage[1], 20);
    EXPECT_EQ(Plr.plr_inv_id[2], 0);

    // Unstrung, the worn string comes back lighter.
    interrupt_at = 1;
    updates = 0;
    EXPECT_EQ(remove_hook_or_string(strung_slot), 0);
    EXPECT_EQ(held(strung_slot).effect_raw, uint32_t(string_id));
    interrupt_at = 0;
    EXPECT_EQ(remove_hook_or_string(strung_slot), 1);
    EXPECT_EQ(held(strung_slot).effect_raw, 0u);
    ObjectRecord back;
    bool found = false;
    for (int s = 0; s < PLR_INV_SLOTS; ++s)
        if (Plr.plr_inv_id[s] && held(s).kind == 121) found = true, back = held(s);
    ASSERT_TRUE(found);
    EXPECT_NEAR(back.weight, 0.2f - 0.2f * 0.2f * 0.5f, 1e-6f);  // 20 % worn

    // A hook onto the rod, and off again.
    carry(rod);
    const int hook_slot = carry(hook);
    const int hook_id = Plr.plr_inv_id[hook_slot];
    EXPECT_EQ(fit(attach_hook, hook_slot, 'b'), 1);
    int rod_now = -1;
    for (int s = 0; s < PLR_INV_SLOTS; ++s)
        if (Plr.plr_inv_id[s] && held(s).kind == 249) rod_now = s;
    ASSERT_GE(rod_now, 0);
    EXPECT_EQ(held(rod_now).effect_raw, uint32_t(hook_id));
    for (int s = 0; s < PLR_INV_SLOTS; ++s) EXPECT_FALSE(Plr.plr_inv_id[s] && held(s).kind == 250) << "the hook is on";
    EXPECT_EQ(remove_hook_or_string(rod_now), 1);
    EXPECT_EQ(held(rod_now).effect_raw, 0u);
}

// ------------------------------------------------------------ the sauna

TEST_F(UsingThings, SteamWarmsTheBodyByTheStovesHeatButNeverPastTheLimit) {
    ObjectRecord water;
    obj_clear_record(water);
    water.item_class = ITEM_CONTAINER;
    water.kind = 55;
    copy_text(water.name, "Water");
    water.weight = water.full_weight = 3.0f;
    ObjectRecord cup = tool("Wooden cup", 331, 0);
    cup.item_class = ITEM_CONTAINER;
    cup.full_weight = 3.0f;
    water.contents = obj_store_new(cup);
    // The steam room is hot: the body heat that follows the steam lets the
    // body keep its warmth.
    const int32_t kept_air = weather.current.temp;
    weather.current.temp = 95;
    reset_clock_state();  // and no hour turns to bring other weather
    last_hour = Plr.hour;
    last_hour_day = calendar_day_count();
    const struct {
        int stoves, heat;
        float before, after, water_left;
    } cases[] = {
        {0, 60, 37.0f, 37.0f, 3.0f},   {1, 9, 37.0f, 37.0f, 3.0f},    {1, 10, 37.0f, 37.0f, 2.75f},
        {1, 30, 37.0f, 38.5f, 2.75f},  {1, 60, 37.0f, 39.0f, 2.75f},  {1, 60, 41.5f, 42.5f, 2.75f},
        {1, 60, 40.5f, 42.5f, 2.75f},  {1, 30, 42.5f, 42.5f, 2.75f},  {1, 60, 42.4f, 42.5f, 2.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.heat) + " at " + std::to_string(c.before));
        std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
        std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
        const int slot = carry(water);
        Plr.bodytemp = c.before;
        throw_water_at_heat(slot, c.stoves, c.heat);
        EXPECT_NEAR(Plr.bodytemp, c.after, 1e-4f);
        EXPECT_NEAR(held(0).weight, c.water_left, 1e-4f);
    }
    weather.current.temp = kept_air;
    reset_clock_state();
}

// Applying what fishing is done with goes fishing (here on dry land, where
// the fishing says so); other things have their own ways or none.
TEST_F(UsingThings, WhatFishesGoesFishing) {
    ObjectRecord spear = tool("Spear", 0, 2);
    spear.item_class = ITEM_WEAPON;
    ObjectRecord club = tool("Club", 0, 0);
    club.item_class = ITEM_WEAPON;
    copy_text(club.skill, "CLUB");
    const struct {
        const char* what;
        ObjectRecord r;
        int answer;
        const char* said;
    } cases[] = {
        {"a net", tool("Net", 0, 1), 1, "There's no open water around here!"},
        {"a spear", spear, 1, "There's no open water around here!"},
        {"a club", club, 1, "There's no open water around here!"},
        {"a horn", tool("Hunting Horn", 601, 10), 1, "You produce a fancy sound."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
        std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
        last_message[0] = 0;
        EXPECT_EQ(apply_item(carry(c.r)), c.answer);
        EXPECT_NE(std::string(last_message).find(c.said), std::string::npos) << last_message;
    }
}

TEST_F(UsingThings, AStrokedCharmGivesLuckWhileItsStrokesLast) {
    ObjectRecord charm = tool("Bear tooth", 0, 0);
    charm.item_class = ITEM_VALUABLE;
    charm.MAGIC = 10;
    charm.length = 1;
    const int slot = carry(charm, 2);
    EXPECT_EQ(apply_item(slot), 1);
    EXPECT_EQ(Plr.luck_uses, 3);
    EXPECT_EQ(held(slot).length, 0);
    Plr.luck_uses = 0;
    turn_time_state = 0;
    // The other one of the two still has its stroke; this one has none.
    EXPECT_EQ(apply_item(slot), 1);
    EXPECT_EQ(turn_time_state, TURN_ONE_TURN);
}

}  // namespace
