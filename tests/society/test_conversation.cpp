// The talk command on a small open map, driven by key scripts through the
// real target chooser: who answers and who does not, the range, the
// player's own animals, the shout; the village's side of a talk; the chat
// options; and the words of both speakers on the chat screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/platform.h"
#include "base/stubs.h"
#include "creatures/creature_files.h"
#include "creatures/creature_makers.h"
#include "creatures/task_queue.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/turn_state.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_types.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/barter.h"
#include "society/chat_screen.h"
#include "society/conversation.h"
#include "society/talk_loop.h"
#include "society/village_debts.h"
#include "society/villages.h"
#include "creatures/creature_services.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/screen_session.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/message_line.h"

#include "village_ground.h"

namespace {

constexpr int CONV_PX = 200, CONV_PY = 200;

class TalkCommand : public ::testing::Test {
protected:
    void SetUp() override {
        kept_terrain.assign(terrain_layer, terrain_layer + MAP_CELLS);
        std::copy(TerrainTypes, TerrainTypes + 256, kept_types);
        kept_view.assign(view_layer, view_layer + MAP_CELLS);
        kept_x = player_x;
        kept_y = player_y;
        kept_half_w = view_half_w;
        kept_half_h = view_half_h;
        init_terrain_types_for_date(6, 1);
        std::memset(terrain_layer, GROUND, MAP_CELLS);
        std::memset(view_layer, ' ', MAP_CELLS);
        reset_creature_tables();
        reset_map_object_table();
        reset_object_store();
        reset_task_queue();
        reset_villages();
        reset_conversation();
        kept_plr = Plr;
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.map_name, "ZOOMMAP");
        copy_text(Plr.name, "Ari");
        Plr.zoom_origin_x = 1000;
        Plr.zoom_origin_y = 1000;
        Plr.days_played = 10;
        Plr.total_minutes = 10000;
        is_world_map();
        player_x = CONV_PX;
        player_y = CONV_PY;
        view_half_w = 20;
        view_half_h = 15;
        messages_suppressed = false;
        skip_message_pauses = true;
        reset_last_message();
        clear_stub_calls();
        VillageRecord v{};
        v.isox = world_x_of(CONV_PX);
        v.isoy = world_y_of(CONV_PY);
        ASSERT_TRUE(save_village(VILLAGE, v));
    }
    void TearDown() override {
        reset_map_object_table();
        reset_creature_tables();
        reset_villages();
        reset_conversation();
        skip_message_pauses = false;
        Plr = kept_plr;
        is_world_map();
        std::copy(kept_terrain.begin(), kept_terrain.end(), terrain_layer);
        std::copy(kept_types, kept_types + 256, TerrainTypes);
        std::copy(kept_view.begin(), kept_view.end(), view_layer);
        player_x = kept_x;
        player_y = kept_y;
        view_half_w = kept_half_w;
        view_half_h = kept_half_h;
    }

    // A creature of the kind in slot `slot` at (dx, dy) from the player.
    int place(int slot, int kind, int dx, int dy, uint8_t cls = CRE_CLASS_HUMAN) {
        CreatureRecord& c = Cre[slot];
        std::memset(&c, 0, sizeof c);
        c.cre_class = cls;
        c.kind = kind;
        copy_text(c.name, cls == CRE_CLASS_HUMAN ? "tribesman" : "dog");
        c.weight = 70.0f;
        c.sotu = uint32_t(2000 + slot);
        CreSlotRefs[slot] = int32_t(c.sotu);
        put_object_on_map(MK_CREATURE, CONV_PX + dx, CONV_PY + dy, CRE_REF_BASE + slot, 1);
        c.Viimeisin_X = CONV_PX + dx;
        c.Viimeisin_Y = CONV_PY + dy;
        return slot;
    }
    int villager(int slot, int dx, int dy) {
        place(slot, KIND_PERSON, dx, dy);
        Cre[slot].lauma = VILLAGE;
        return slot;
    }
    VillageRecord& village() {
        set_current_village(VILLAGE);
        return CurVillage;
    }
    static std::string said() { return std::string(last_message); }

    PlayFolder folder;  // the message catalogue
    PlayerRecord kept_plr;
    std::vector<uint8_t> kept_terrain, kept_view;
    TerrainType kept_types[256];
    int kept_x = 0, kept_y = 0, kept_half_w = 0, kept_half_h = 0;
};

TEST_F(TalkCommand, WhoIsPickedAndHowFarDecidesTheAnswer) {
    struct Case {
        const char* what;
        int mode;
        const char* keys;
        const char* expected;  // in the last message; "" for none expected
    };
    const Case cases[] = {
        {"a villager 11 squares away diagonally", TALK_PLAYER, "[+]\n[ENTER]\n", "is too far away to talk with"},
        {"nobody at the chosen square", TALK_PLAYER, "[RIGHT]\n[RIGHT]\n[ENTER]\n", "There is nobody there."},
        {"the shout with no pets or companions", TALK_SHOUT, "", "There's no one to command! No pets or companions around."},
        {"the cancelled target", TALK_PLAYER, "[ESC]\n", ""},
    };
    villager(3, 11, 11);
    for (const Case& c : cases) {
        KeyScriptSeam keys(folder, c.keys);
        reset_last_message();
        const std::string untold = said();
        talk_command(c.mode);
        if (c.expected[0]) EXPECT_NE(said().find(c.expected), std::string::npos) << c.what << ": " << said();
        else EXPECT_EQ(said(), untold) << c.what;
        EXPECT_TRUE(talk_transcript.empty()) << c.what;
    }
    // The world map refuses at once.
    copy_text(Plr.map_name, "BIGMAP");
    is_world_map();
    talk_command(TALK_PLAYER);
    EXPECT_NE(said().find("That's not allowed on the wilderness map!"), std::string::npos) << said();
    copy_text(Plr.map_name, "ZOOMMAP");
    is_world_map();
}

TEST_F(TalkCommand, TheOwnDogAnswersFromAnyDistanceWithThePetMenu) {
    const int dog = place(4, KIND_DOG, 11, 11, 10);
    Cre[dog].owner = OWNER_PLAYER;
    {
        // Eleven squares off the dog hears only what can be shouted.
        KeyScriptSeam keys(folder, "[+]\n[ENTER]\n");
        talk_command(TALK_PLAYER);
    }
    EXPECT_NE(said().find("It's too far to respond, but you can still shout these commands."), std::string::npos)
        << said();
    // Out of sight it is called by name from the shout menu: its range is
    // 50 squares, and the menu's first row is the dog itself; its own menu
    // then offers the attack, which wants a square.
    std::memset(view_layer, ':', MAP_CELLS);
    view_layer[map_index(CONV_PX, CONV_PY)] = ' ';
    const ScreenHooks hooks = screen_hooks;
    screen_hooks.choose_target_location = [](int, const char*) { return 0; };
    QueuedKeys menu({latin1_upper((unsigned char)creature_name(dog, 0)[0]), 'A'});
    talk_command(TALK_SHOUT);
    screen_hooks = hooks;
    EXPECT_NE(said().find("Canceled."), std::string::npos) << said();
}

TEST_F(TalkCommand, ATalkWithAVillagerIsCountedByItsVillageUnlessItsPeopleAct) {
    const int v = villager(3, 1, 0);
    {
        // "G" greets; ESC says goodbye and ends the talk.
        KeyScriptSeam keys(folder, "[+]\n[ENTER]\n[G]\n[ESC]\n");
        talk_command(TALK_PLAYER);
    }
    EXPECT_FALSE(talk_transcript.empty()) << "the villager greeted";
    EXPECT_EQ(talk.talk_target, v);
    EXPECT_EQ(talk.chat_mode, CHAT_GREET);
    EXPECT_EQ(village().talks, 1);
    EXPECT_EQ(village().meets, 1) << "the talk records the day's visit";

    // A theft mark: the villager shouts instead, and nothing is counted.
    village().theft_mark = 1;
    clear_stub_calls();
    talk_transcript.clear();
    {
        KeyScriptSeam keys(folder, "[+]\n[ENTER]\n[ESC]\n");
        talk_command(TALK_PLAYER);
    }
    EXPECT_TRUE(talk_transcript.empty());
    EXPECT_EQ(village().talks, 1);
    // Word of a theft in a village nearby that nobody has put to the player
    // yet: the villager he speaks to says it, and the talk is not counted;
    // said once, it is said no more.
    village().theft_mark = 0;
    village().theft_news.count = 1;
    village().theft_news.village = VILLAGE + 1;
    village().theft_news.level = 3;
    village().theft_news.weight = 1;
    village().pending_theft_news = 1;
    village().wom_pending = 1;
    {
        KeyScriptSeam keys(folder, "[+]\n[ENTER]\n");
        talk_command(TALK_PLAYER);
    }
    bool told = false;
    for (const std::string& line : talk_transcript) told |= line == "< Things have gone missing since you came.";
    EXPECT_TRUE(told);
    EXPECT_EQ(talk.opening, OPENING_WORD_OF_MOUTH);
    EXPECT_EQ(village().talks, 1);
    EXPECT_EQ(village().wom_pending, 0);
    EXPECT_EQ(village().pending_theft_news, 0);
    talk_transcript.clear();
    // An open debt under collection: the villager opens the debt talk.
    ObjectRecord axe;
    obj_clear_record(axe);
    axe.item_class = ITEM_TOOL;
    copy_text(axe.name, "axe");
    axe.ownerID = VILLAGE;
    ASSERT_GE(add_village_item_debt(VILLAGE, obj_store_new(axe), 1), 0);
    village().perinta = 2;
    {
        KeyScriptSeam keys(folder, "[+]\n[ENTER]\n");
        talk_command(TALK_PLAYER);
    }
    // The villager opens with the debt and puts it on the table.
    bool reminded = false;
    for (const std::string& line : talk_transcript) reminded |= line == "< You need to pay your debt right now.";
    EXPECT_TRUE(reminded);
    EXPECT_EQ(talk.opening, OPENING_DEBT);
    EXPECT_EQ(talk.chat_mode, CHAT_DEBT);
}

TEST_F(TalkCommand, PeopleWhoWontTalkSayWhy) {
    struct Case {
        const char* what;
        void (*set)(CreatureRecord&);
        const char* expected;
    };
    const Case cases[] = {
        {"a foe", [](CreatureRecord& c) { c.foe_count = 1; }, "We are not talking. Go."},
        {"a fainted person", [](CreatureRecord& c) { c.body_state = 4; }, "doesn't respond"},
        {"an aggressive person", [](CreatureRecord& c) { c.move_mode = 2; }, "doesn't respond"},
        {"a busy person", [](CreatureRecord& c) { c.activity = 11; }, "doesn't respond"},
        {"a spirit", [](CreatureRecord& c) { c.cre_class = CRE_CLASS_SPIRIT; }, "doesn't respond"},
        {"a startled spirit",
         [](CreatureRecord& c) {
             c.cre_class = CRE_CLASS_SPIRIT;
             c.kind = 700;
         },
         "manages to escape!"},  // startled, it flees: its escape is told last
    };
    for (const Case& k : cases) {
        const int p = place(5, KIND_PERSON, 2, 0);
        k.set(Cre[p]);
        KeyScriptSeam keys(folder, "[+]\n[ENTER]\n");
        reset_last_message();
        talk_transcript.clear();
        talk_command(TALK_PLAYER);
        EXPECT_NE(said().find(k.expected), std::string::npos) << k.what << ": " << said();
        EXPECT_TRUE(talk_transcript.empty()) << k.what;
        reset_map_object_table();
        reset_creature_tables();
    }
}

// ------------------------------------------------------------ options

TEST(ChatOptions, TheTableGivesHotKeysAndAddsEachLineOnce) {
    chat_options_clear();
    EXPECT_EQ(chat_option_add("\"Who are you?\"", "[WHO ARE YOU]"), 0);
    EXPECT_EQ(chat_option_add("\"Who are you?\"", "[WHO ARE YOU]"), 0) << "the same action stands once";
    EXPECT_EQ(chat_option_add("\"Yes.\"", "[TALKLINE 3]"), 1);
    EXPECT_EQ(chat_option_add("\"No.\"", "[TALKLINE 3]"), 2) << "a quest line with new words is a new line";
    EXPECT_EQ(chat_option_add("\"Yes.\"", "[TALKLINE 3]"), 1) << "the same words are not";
    EXPECT_STREQ(ChatOptions[2].text, "3.\"No.\"");
    EXPECT_EQ(ChatOptions[2].talkline, NO_TALKLINE);
    for (int i = 3; i < 10; ++i) {
        char tag[20];
        format_text(tag, sizeof tag, "[T%d]", i);
        EXPECT_EQ(chat_option_add("line", tag), i);
    }
    EXPECT_EQ(ChatOptions[9].hotkey, ':');
    EXPECT_EQ(ChatOptions[9].text[0], ':');
    EXPECT_EQ(chat_option_add("one too many", "[MORE]"), -1);

    // A line too long for the table is cut, and stays terminated.
    chat_options_clear();
    const std::string long_line(300, 'x');
    ASSERT_EQ(chat_option_add(long_line.c_str(), long_line.c_str()), 0);
    EXPECT_EQ(std::strlen(ChatOptions[0].text), sizeof ChatOptions[0].text - 1);
    EXPECT_EQ(std::strlen(ChatOptions[0].tag), sizeof ChatOptions[0].tag - 1);

    chat_options_clear();
    chat_option_add("a", "[A]");
    chat_option_add("b", "[B]");
    chat_option_add("c", "[C]");
    chat_options_keep_only(2);
    EXPECT_EQ(ChatOptions[0].text[0], 0);
    EXPECT_STREQ(ChatOptions[1].text, "3.c") << "its hot key and words go along unchanged";
    EXPECT_EQ(ChatOptions[1].hotkey, '3');
    EXPECT_EQ(ChatOptions[2].text[0], 0);
    // From the first place, whose key the next line takes, it takes the
    // key of its new place.
    chat_options_clear();
    chat_option_add("a", "[A]");
    chat_option_add("b", "[B]");
    chat_options_keep_only(0);
    EXPECT_STREQ(ChatOptions[1].text, "2.a");
    EXPECT_EQ(ChatOptions[1].hotkey, '2');
    EXPECT_EQ(chat_option_add("oops", "[OOPS]"), 0);
    EXPECT_EQ(ChatOptions[0].hotkey, '1');
    chat_options_clear();
}

// ------------------------------------------------------------ the screen

// Pixels of the canvas that differ from a copy taken before.
struct Changed {
    int left = 10000, right = -1, top = 10000, bottom = -1, count = 0;
};
Changed changed_since(SDL_Surface* before) {
    Changed c;
    for (int y = 0; y < CANVAS_H; ++y)
        for (int x = 0; x < CANVAS_W; ++x) {
            const SDL_Color a = pixel_of(before, x, y), b = canvas_colour(x, y);
            if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
            ++c.count;
            c.left = std::min(c.left, x);
            c.right = std::max(c.right, x);
            c.top = std::min(c.top, y);
            c.bottom = std::max(c.bottom, y);
        }
    return c;
}

TEST(ChatScreen, LongLinesWrapInsideTheirBoxes) {
    PlayFolder folder;
    ScreenSession screen;
    reset_conversation();
    KeyScriptSeam keys(folder, "");  // no delay between the words
    draw_chat_screen();
    std::string line;
    for (int i = 0; i < 60; ++i) line += "wanderings ";
    line += "end.";

    SDL_Surface* before = SDL_ConvertSurface(canvas, canvas->format, 0);
    npc_say(line.c_str());
    const Changed npc = changed_since(before);
    // The words stay left of the picture and above the box's foot; sixty
    // words fill the box, so it was drawn anew and the words went on at
    // its top.
    EXPECT_GE(npc.left, NPC_SAY_LEFT);
    EXPECT_LT(npc.right, NPC_SAY_WRAP);
    EXPECT_GE(npc.top, NPC_SAY_TOP);
    EXPECT_LE(npc.bottom, 415);
    EXPECT_LE(npc_say_y, NPC_SAY_BOTTOM);
    EXPECT_LT(npc_say_y, NPC_SAY_TOP + 100) << "the words went on at the top of the box drawn anew";

    // The player's words wrap at 458, going on at x 175.
    SDL_BlitSurface(canvas, nullptr, before, nullptr);
    player_say("\"I have walked a long way through the forest and over the fells to see you today.\"");
    const Changed player = changed_since(before);
    EXPECT_GE(player.left, PLAYER_SAY_LEFT);
    EXPECT_LT(player.right, PLAYER_SAY_WRAP + 12);
    EXPECT_EQ(player_say_y, PLAYER_SAY_TOP + 20) << "two wraps";
    EXPECT_LT(player.bottom, 231);
    SDL_FreeSurface(before);
    reset_conversation();
}

TEST(ChatScreen, ABargainGivenUpForTheGreetingLeavesThePanelPlain) {
    PlayFolder folder;
    ScreenSession screen;
    reset_conversation();
    draw_chat_screen();
    // Khaki words in the panel.
    const auto words = [] {
        int n = 0;
        for (int y = 45; y < 305; ++y)
            for (int x = 520; x < 775; ++x) {
                const SDL_Color c = canvas_colour(x, y);
                n += c.r > 230 && c.g > 230 && c.b < 120;
            }
        return n;
    };
    talk.chat_mode = CHAT_DEBT;
    talk.trade_state = 1;
    copy_text(talk.trade_subject_text, "paying your debt");
    draw_bargain_panel();
    EXPECT_GT(words(), 100);
    // "This doesn't please me. It's no deal." in a debt payment: back to the
    // greeting, and the panel says nothing of the payment any more.
    dispatch_response("[NODEAL]");
    EXPECT_EQ(talk.chat_mode, CHAT_GREET);
    EXPECT_EQ(words(), 0);
    reset_conversation();
}

}  // namespace
