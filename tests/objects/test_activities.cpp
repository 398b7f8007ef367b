// The activity dispatcher: what it remembers for the repeat key, what the
// world map refuses, and which routine each code reaches.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "base/platform.h"
#include "base/stubs.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "maps/map_layers.h"
#include "objects/activities.h"
#include "support/kept_globals.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "ui/catalogue.h"
#include "ui/keyed_words.h"
#include "ui/message_line.h"

namespace {

char shown_command_line[128];
void note_command_line(const char* text) { copy_text(shown_command_line, text); }
// The place a task asked for; the pick is cancelled.
std::string asked_place;
int note_place_asked(int, const char* prompt) {
    asked_place = prompt;
    return 0;
}

constexpr const char* WILDERNESS =
    "!That's not allowed on the wilderness map! Press [ENTER] to zoom on the local terrain map.";

class Dispatcher : public ::testing::Test {
protected:
    // The tasks that run read the player's square: a placed one. They read
    // the player too: each test starts from an empty record (what an
    // earlier test carried would open a menu that waits for a key).
    KeptGlobals kept_place_{player_x, player_y, Plr};
    void SetUp() override {
        std::memset(&Plr, 0, sizeof Plr);
        player_x = player_y = 200;
        // Open ground all round: a tree an earlier test left beside the
        // player would be felled without the place being asked.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                kept_ground[dy + 1][dx + 1] = terrain_at(200 + dx, 200 + dy);
                set_terrain_at(200 + dx, 200 + dy, 250);
            }
        saved_hook = screen_hooks.show_command_line;
        saved_picker = screen_hooks.choose_target_location;
        screen_hooks.show_command_line = note_command_line;
        screen_hooks.choose_target_location = note_place_asked;
        shown_command_line[0] = 0;
        asked_place.clear();
        kept_month = Plr.month;
        Plr.month = 5;  // bark may be peeled
        on_local_map();
        last_activity_code = 7;
        last_activity_argument = 8;
        copy_text(last_activity_data, "before");
        reset_last_message();
        clear_stub_calls();
        skip_message_pauses = true;
    }
    void TearDown() override {
        skip_message_pauses = false;
        screen_hooks.show_command_line = saved_hook;
        screen_hooks.choose_target_location = saved_picker;
        Plr.month = kept_month;
        on_local_map();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) set_terrain_at(200 + dx, 200 + dy, kept_ground[dy + 1][dx + 1]);
    }
    static void on_world_map() { copy_text(Plr.map_name, "BIGMAP"); }
    static void on_local_map() { copy_text(Plr.map_name, "LOCAL"); }
    void expect_last(int32_t code, int32_t argument, const char* text) {
        EXPECT_EQ(last_activity_code, code);
        EXPECT_EQ(last_activity_argument, argument);
        EXPECT_STREQ(last_activity_data, text);
    }
    void (*saved_hook)(const char*) = nullptr;
    int (*saved_picker)(int, const char*) = nullptr;
    uint8_t kept_month = 0;
    uint8_t kept_ground[3][3] = {};
};

TEST_F(Dispatcher, CodeZeroDoesNothingAtAll) {
    EXPECT_EQ(perform_activity(0, 5, "x"), 0);
    EXPECT_STREQ(shown_command_line, "");
    expect_last(7, 8, "before");
    EXPECT_EQ(stub_call_count, 0);
}

// The item keys, the fire and the body's own commands ask anew each time:
// "r" never repeats them, and they leave the remembered action alone.
TEST_F(Dispatcher, TheSeventeenItemAndBodyCodesAreNeverRemembered) {
    const int32_t never[] = {33, 420, 423, 424, 425, 426, 451, 452, 453, 454, 455, 458, 459, 700, 701, 800, 900};
    for (int32_t code : never) {
        EXPECT_FALSE(activity_is_remembered(code)) << code;
        perform_activity(code, 99, "other");
        expect_last(7, 8, "before");
    }
    // Everything else is, with or without a routine of its own.
    for (int32_t code = -1; code <= 900; ++code) {
        bool listed = false;
        for (int32_t n : never) listed = listed || n == code;
        EXPECT_EQ(activity_is_remembered(code), !listed) << code;
    }
}

// "r" runs the remembered action again, as the key reader does: after
// felling a tree and dropping something, the tree again.
TEST_F(Dispatcher, RepeatRunsTheLastRememberedActionAgain) {
    perform_activity(1, 0, "");
    EXPECT_FALSE(activity_is_remembered(424));
    expect_last(1, 0, "");
    asked_place.clear();
    perform_activity(last_activity_code, last_activity_argument, last_activity_data);
    EXPECT_EQ(asked_place, "a tree to fell");
    EXPECT_STREQ(shown_command_line, "Fell a tree");
}

TEST_F(Dispatcher, RememberedCodesKeepArgumentAndText) {
    // A structure kind rides in the argument, so "r" builds the same again.
    perform_activity(240, 0x1234, "Lean-to");
    expect_last(240, 0x1234, "Lean-to");
    EXPECT_EQ(asked_place, "location of construction");
    EXPECT_STREQ(shown_command_line, "Build something");

    // A code without a routine is still remembered, -1 included.
    perform_activity(612, 3, nullptr);
    expect_last(612, 3, "");
    perform_activity(-1, 4, "Birch-bark box");
    expect_last(-1, 4, "Birch-bark box");
    // The crafting task ran: no recipe of that name stands here.
    EXPECT_NE(std::strstr(last_message, "Object header not found"), nullptr) << last_message;
}

TEST_F(Dispatcher, ALongTextIsCutToTheBuffer) {
    const std::string long_text(300, 'k');
    perform_activity(122, 0, long_text.c_str());
    EXPECT_EQ(std::strlen(last_activity_data), size_t(LAST_ACTIVITY_TEXT - 1));
    EXPECT_EQ(std::string(last_activity_data), long_text.substr(0, LAST_ACTIVITY_TEXT - 1));
    // Repeating with the remembered text itself leaves it whole.
    perform_activity(last_activity_code, last_activity_argument, last_activity_data);
    EXPECT_EQ(std::string(last_activity_data), long_text.substr(0, LAST_ACTIVITY_TEXT - 1));
}

TEST_F(Dispatcher, DisplayOnlyCodesShowTheirNameAndDoNothingElse) {
    EXPECT_EQ(perform_activity(456, 0, ""), 0);
    EXPECT_STREQ(shown_command_line, "Pack an animal");
    expect_last(456, 0, "");
    EXPECT_EQ(stub_call_count, 0);

    // The bowstring runs (to its requirement screen, where nothing is
    // chosen) under the name the handcraft menu gives it.
    copy_text(shown_command_line, "old");
    perform_activity(330, 0, "");
    EXPECT_STREQ(shown_command_line, "Bowstring");
    expect_last(330, 0, "");
}

// Moving goods, hauling, throwing and fishing are refused on the world map
// before anything is remembered; the previous last action stays.
TEST_F(Dispatcher, TheWorldMapRefusesBeforeRemembering) {
    on_world_map();
    for (int32_t code : {500, 501, 502, 700, 701, 800}) {
        reset_last_message();
        clear_stub_calls();
        EXPECT_EQ(perform_activity(code, 1, "x"), 0) << code;
        EXPECT_STREQ(last_message, WILDERNESS) << code;
        EXPECT_EQ(stub_call_count, 0) << code;
    }
    expect_last(7, 8, "before");

    // A "W" row is remembered first, then refused by its own check. The
    // tree tasks are built: they are known by the place they ask for.
    struct Row {
        int32_t code;
        const char* routine;  // a stub, or
        const char* place;    // the place the built task asks for
    };
    const Row rows[] = {{1, nullptr, "a tree to fell"},
                        {5, nullptr, "tree to peel bark from"},
                        {15, nullptr, "a young spruce to fell"},
                        {28, "thresh_harvest", nullptr},
                        {29, "harvest_command", nullptr},
                        {30, "prepare_soil", nullptr},
                        {31, "sow_or_plant", nullptr},
                        {32, nullptr, "preferred tree"},
                        {33, nullptr, "where to build a fire"},
                        {240, nullptr, "location of construction"},
                        {601, nullptr, "work under construction"}};
    for (const Row& r : rows) {
        reset_last_message();
        clear_stub_calls();
        asked_place.clear();
        perform_activity(r.code, 2, "y");
        EXPECT_STREQ(last_message, WILDERNESS) << r.code;
        if (r.routine) { EXPECT_FALSE(stub_was_called(r.routine)) << r.code; }
        EXPECT_EQ(asked_place, "") << r.code;
        if (r.code != 33) expect_last(r.code, 2, "y");
    }
    // The ice hole is the player's own task now: refused here all the same.
    reset_last_message();
    perform_activity(35, 2, "y");
    EXPECT_STREQ(last_message, WILDERNESS);
    expect_last(35, 2, "y");
    // Rows without the mark run anywhere; on the local map every row runs.
    // A built routine may ask something: no key comes (the window counts
    // as closed), so it gives up. A routine still standing in for a later
    // part shows its call.
    PlayFolder play{false};
    KeyScriptSeam no_script(play, "");
    QueuedKeys no_keys;
    reset_last_message();
    clear_stub_calls();
    perform_activity(27, 0, "");
    EXPECT_STRNE(last_message, WILDERNESS);
    if (stub_slot("grind_flour") >= 0) { EXPECT_TRUE(stub_was_called("grind_flour")); }

    on_local_map();
    for (const Row& r : rows) {
        reset_last_message();
        clear_stub_calls();
        asked_place.clear();
        perform_activity(r.code, 2, "y");
        EXPECT_STRNE(last_message, WILDERNESS) << r.code;
        if (!r.routine) { EXPECT_EQ(asked_place, r.place) << r.code; }
        else if (stub_slot(r.routine) >= 0) { EXPECT_TRUE(stub_was_called(r.routine)) << r.code; }
    }
}

// The rows whose routine is still a stub, and the built ones (dropping, hauling and pushing
// are shown by their own game tests).
TEST_F(Dispatcher, EachCodeReachesItsRoutine) {
    if (stub_slot("injuries_screen") >= 0) {
        clear_stub_calls();
        perform_activity(453, 0, "");
        EXPECT_TRUE(stub_was_called("injuries_screen"));
    }
    // Ropes and clothes are built: with nothing carried there is nothing
    // to choose; taking down asks for the structure.
    for (int32_t code : {219, 220, 370}) {
        reset_last_message();
        perform_activity(code, 0, "");
        EXPECT_STRCASEEQ(last_message, message_by_key("CARRY_NOTHING")) << code;
    }
    perform_activity(600, 0, "");
    EXPECT_EQ(asked_place, "what to deconstruct");
    // Hidework and textiles are built: with nothing carried, the player is
    // told there is nothing to work.
    const std::pair<int32_t, const char*> tasks[] = {{37, "cure"}, {38, "tan"}, {39, "de-hair"}, {43, "clean"},
                                                     {280, "spin"}, {281, "ret"}, {282, "dry"},
                                                     {283, "extract fibres from"}};
    for (const auto& [code, verb] : tasks) {
        reset_last_message();
        perform_activity(code, 0, "");
        EXPECT_STRCASEEQ(last_message, out_of_items_text(verb)) << code;
    }
    // Skinning and cutting are built: with no carcass about, the player is told.
    for (int32_t code : {36, 454}) {
        reset_last_message();
        perform_activity(code, 0, "");
        EXPECT_STRCASEEQ(last_message, message_by_key("CARCASS_NOT_FOUND")) << code;
    }
    // A recipe row cooks the dish its text names: this one is in no file.
    reset_last_message();
    perform_activity(122, 0, "No such dish");
    EXPECT_STREQ(last_message, "!Error! Object header not found!");
    // The timber crafts are built: a log is carved of the trunk asked for.
    perform_activity(2, 0, "");
    EXPECT_EQ(asked_place, "trunk to work with");
    // Sleep is built: a rested player is told so, and no time passes.
    Plr.plr_sleepiness = 0;
    const int32_t minutes = Plr.total_minutes;
    reset_last_message();
    perform_activity(455, 0, "");
    EXPECT_STRNE(last_message, "");
    EXPECT_EQ(Plr.total_minutes, minutes);
}

TEST_F(Dispatcher, FishingHasItsOwnRefusal) {
    const std::string before = last_message;
    EXPECT_EQ(wilderness_refusal_fishing(), 0);
    EXPECT_EQ(wilderness_refusal(), 0);
    EXPECT_EQ(last_message, before);
    on_world_map();
    EXPECT_EQ(wilderness_refusal_fishing(), 1);
    EXPECT_STREQ(last_message, "_Press [ENTER] to zoom on the local terrain map.");
    EXPECT_EQ(world_map_refusal(), 1);
    EXPECT_STREQ(last_message, WILDERNESS);
}

}  // namespace
