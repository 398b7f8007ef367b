// The console's typed words of villages, quests, conversation and
// diagnostics, typed through the console's own key reading on a fixture
// character: the village report and its questions, the village changes,
// the quest files cleared and read, a forced quest, the chat lines, and the
// size check with its two small files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/platform.h"
#include "console/console.h"
#include "console/console_steps.h"
#include "console/console_typing.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/turn_state.h"
#include "maps/local_store.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/markers.h"
#include "objects/map_kinds.h"
#include "objects/item_catalogue.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "objects/ownership.h"
#include "society/quest_commands.h"
#include "society/quest_records.h"
#include "society/standing.h"
#include "society/villages.h"
#include "support/fixture_world.h"
#include "support/key_script.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"

namespace {

// The place the chooser picks (the test sets it); no place: ESC.
constexpr int32_t VILLAGE = 41;
constexpr int ORIGIN_X = 1000, ORIGIN_Y = 700;

// A character "Tester" on a local map of origin (1000, 700), standing in
// the middle block, on day 20 of month 6, with no map objects, no
// creatures, no villages and no markers; the installation's texts are in
// the play folder.
class ConsoleVillages : public ConsoleTyping {
protected:
    KeptGlobals kept{Plr,        skip_message_pauses, screen_hooks, Data,          Cre,        CreSlotRefs,
                     player_x,   player_y,            target_x,     target_y,      character_name,
                     map_kind,   talk_standing,       msg_npc,      msg_item,      society_switch,
                     quest_debug_on};
    KeptGlobals big{Markers, stored_world_terrain};
    void SetUp() override {
        std::memset(&Plr, 0, sizeof Plr);
        std::strcpy(Plr.name, "Tester");
        std::strcpy(Plr.map_name, "ZOOMMAP");
        Plr.day = 20;
        Plr.month = 6;
        Plr.winters = 3;
        Plr.hour = 10;
        Plr.days_played = 100;
        Plr.total_minutes = 200000;
        Plr.quest_id_counter = 60;
        Plr.zoom_origin_x = ORIGIN_X;
        Plr.zoom_origin_y = ORIGIN_Y;
        player_x = 230;
        player_y = 230;
        is_world_map();
        play.write("Tester/keep.txt", "");
        copy_text(character_name, "Tester");
        skip_message_pauses = true;
        reset_last_message();
        screen_hooks.choose_target_location = fake_chooser;
        chooser_picks = false;
        society_switch = 1;
        quest_debug_on = 0;
        std::memset(Data, 0, sizeof Data);
        std::memset(Cre, 0, sizeof Cre);
        std::memset(CreSlotRefs, 0, sizeof CreSlotRefs);
        std::memset(Markers, 0, sizeof Markers);
        std::memset(stored_world_terrain, 250, MAP_CELLS);
        reset_creature_tables();
        reset_villages();
        reset_object_store();
        reset_quests();
        zoom_index_invalidate();
    }
    void TearDown() override {
        disarm_file_fault();
        reset_creature_tables();
        reset_villages();
        reset_object_store();
        reset_quests();
        zoom_index_invalidate();
    }

    // The player's world cell becomes the village's (its marker names it).
    static void mark_village(int wx, int wy, int32_t id) {
        Marker& m = Markers[marker_slot(wx, wy)];
        m.world_x = int16_t(wx);
        m.world_y = int16_t(wy);
        m.village_id = id;
    }
    // A person of the village in slot `slot` standing at (x, y).
    static void person(int slot, int x, int y, int32_t village) {
        Cre[slot].cre_class = CRE_CLASS_HUMAN;
        Cre[slot].lauma = village;
        CreSlotRefs[slot] = CRE_REF_BASE + slot;
        put_object_on_map(MK_CREATURE, x, y, CRE_REF_BASE + slot, 1);
    }
    // A quest file of the character folder.
    void quest_file(int32_t id, const char* title) const {
        QuestRecord q;
        std::memset(&q, 0, sizeof q);
        q.id = id;
        q.valid = 1;
        copy_text(q.title, title);
        write_fixture_file(play.file("Tester/" + std::to_string(id) + ".QST"), &q, sizeof q);
    }

};

// ------------------------------------------------------------ the village report

TEST_F(ConsoleVillages, TheReportOffAVillageTellsOnlyItsNumber) {
    type("soc", "[y]\n[y]\n[y]\n[y]\n[y]\n");
    EXPECT_EQ(shown(), std::vector<std::string>{"Socarea: 0"});
    EXPECT_EQ(cur_village_id, NO_VILLAGE);
    EXPECT_EQ(village_count(), 0) << "nothing saved";
}

TEST_F(ConsoleVillages, TheReportTellsTheVillageAndItsAnswersChangeIt) {
    mark_village(ORIGIN_X, ORIGIN_Y, VILLAGE);
    set_current_village(VILLAGE);
    CurVillage.isox = ORIGIN_X;
    CurVillage.isoy = ORIGIN_Y;
    CurVillage.credit = 2.5f;
    CurVillage.whole_reward = 4.0f;
    CurVillage.trade_ban = 1;
    CurVillage.trade_ban_end_day = 130;
    CurVillage.everdebt = 1.25f;
    CurVillage.meets = 12;
    CurVillage.talks = 12;
    CurVillage.lastday = 95;
    CurVillage.meetgap = 3;
    CurVillage.suspicion = 4;
    CurVillage.thefts = 3;
    CurVillage.assaults = 1;
    CurVillage.members[0] = 1234;
    CurVillage.members[1] = 1235;
    CurVillage.payments = 30;  // a fine tradesman, as far as familiarity lets
    clear_current_village();
    reset_last_message();

    // borrow axe: yes; credit: yes; Clear credit: no; fetch news: no; maint soc news: no.
    type("soc", "[y]\n[y]\n[n]\n[n]\n[n]\n");
    const StandingBlock expected = village_reputation(load_village(VILLAGE));
    auto category = [&](const char* label, int c) {
        return std::string(label) + ": " + std::to_string(expected.category[c].level) + " " +
               expected.category[c].phrase;
    };
    // The second "murder" line repeats the one before: the message line
    // drops a repeat. The questions are logged as the prompt asks them.
    const std::vector<std::string> want = {
        "Socarea: 41",
        "credit: 2.50",
        "soccenter: 1",
        "EMBARGO nfs: 1 reset: 130",
        "everdebt: 1.25 generosity: 0.00",
        "socfam: 3",
        "population: 2",
        "lastday: 95 meets: 12 meetgap: 3",
        "suspicion: 4",
        "soc isox,y: 1000,700",
        "suspicion: 4",
        "theft: 3",
        "murder: 0",
        "violence: 1",
        category("trade", STANDING_TRADE),
        category("steal", STANDING_THEFT),
        category("mischief", STANDING_MISCHIEF),
        category("help", STANDING_HELP),
        "Borrow axe",
        "Credit",
        "Clear credit",
        "Fetch news",
        "Maint soc news",
    };
    EXPECT_EQ(shown(), want);
    EXPECT_EQ(expected.category[STANDING_THEFT].level, 1) << "three thefts make a thief";
    EXPECT_EQ(cur_village_id, VILLAGE);
    EXPECT_EQ(std::memcmp(&talk_standing, &expected, sizeof expected), 0) << "the standing is the talk's";
    const VillageRecord saved = load_village(VILLAGE);
    EXPECT_EQ(saved.axe_loan_day, 101);
    EXPECT_FLOAT_EQ(saved.credit, 12.5f);
    EXPECT_FLOAT_EQ(saved.whole_reward, 14.0f);

    // No to the axe, yes to clearing the credit.
    type("soc", "[n]\n[n]\n[y]\n[n]\n[n]\n");
    EXPECT_EQ(load_village(VILLAGE).axe_loan_day, 0);
    EXPECT_FLOAT_EQ(load_village(VILLAGE).credit, 0.0f);
    EXPECT_FLOAT_EQ(load_village(VILLAGE).whole_reward, 0.0f);
}

// ------------------------------------------------------------ village changes

TEST_F(ConsoleVillages, TheVillageOfTheCellIsMadeCurrentSavedAndMarked) {
    // The dump of the villages is written with the debug switch off too.
    debug_logs_on = 0;
    const auto dump = [] {
        std::string text;
        read_text_file("debug_vil.txt", text);
        return text;
    };
    type("vilchk");
    EXPECT_EQ(dump(), "not found - created\n");
    mark_village(ORIGIN_X, ORIGIN_Y, VILLAGE);
    type("debt");
    EXPECT_EQ(shown(), (std::vector<std::string>{"cur_village_id: -1000", "cur_village_id: 41"}));

    type("nfs");
    EXPECT_EQ(CurVillage.trade_ban, 1);
    EXPECT_EQ(find_village_index(VILLAGE), NO_VILLAGE) << "not saved yet";
    type("vilsave");
    ASSERT_NE(find_village_index(VILLAGE), NO_VILLAGE);
    EXPECT_EQ(load_village(VILLAGE).trade_ban, 1);
    type("vilchk");
    EXPECT_EQ(dump(), "#0 - ID: 41\n\r - debt 1: 0\n\r");
}

TEST_F(ConsoleVillages, ABanishmentHoldsSevenDaysAndKeepsItsEnd) {
    type("banish");
    EXPECT_EQ(cur_village_id, NO_VILLAGE) << "no village here: nothing";
    mark_village(ORIGIN_X, ORIGIN_Y, VILLAGE);
    set_current_village(VILLAGE);
    CurVillage.welcome = 1;
    CurVillage.state_flags = VILLAGE_WELCOMING | VILLAGE_COLLECTING;
    clear_current_village();
    type("banish");
    ASSERT_EQ(cur_village_id, VILLAGE);
    const VillageRecord& v = CurVillage;
    EXPECT_EQ(v.banish, 1);
    EXPECT_EQ(v.banished_until, 107);
    EXPECT_GT(v.banished_from, 200000);
    EXPECT_EQ(v.incident_flag, 1);
    EXPECT_EQ(v.incident_day, 100);
    EXPECT_EQ(v.incident_minute, 200000);
    EXPECT_EQ(v.welcome, 0);
    EXPECT_EQ(v.state_flags, VILLAGE_COLLECTING);
    // Three days on: the mark is stamped anew, the banishment keeps its end.
    Plr.days_played = 103;
    Plr.total_minutes += 3 * 1440;
    type("banish");
    EXPECT_EQ(v.banished_until, 107);
    EXPECT_EQ(v.incident_day, 103);
}

TEST_F(ConsoleVillages, ABorrowedKnifeIsTheVillagesAndFreeToUse) {
    build_item_catalogue();
    type("borrow");
    EXPECT_EQ(count_objects_at(player_x, player_y), 0) << "no village here: no knife";
    mark_village(ORIGIN_X, ORIGIN_Y, VILLAGE);
    type("borrow");
    ASSERT_EQ(count_objects_at(player_x, player_y), 1);
    const MapObject& o = Data[0];
    EXPECT_EQ(o.TYPE, MK_ITEM);
    ObjectRecord knife;
    obj_record(o.DATA, knife);
    EXPECT_STREQ(knife.name, "Knife");
    EXPECT_EQ(knife.ownerID, VILLAGE);
    EXPECT_EQ(knife.ownflag & OWN_FREE_AGAIN, OWN_FREE_AGAIN);
    EXPECT_TRUE(obj_owner_status(knife).free) << "a lent knife may be used";
}

TEST_F(ConsoleVillages, GoodsHereAreStoredAndUnownedThingsClaimed) {
    mark_village(ORIGIN_X, ORIGIN_Y, VILLAGE);
    ObjectRecord r;
    obj_clear_record(r);
    r.item_class = ITEM_TOOL;
    r.kind = 300;
    copy_text(r.name, "Wooden cup");
    r.weight = r.full_weight = 1.0f;
    r.price = 80.0f;
    const int cup = obj_store_new(r);
    // Two stacks at the player's feet, a storage place in the origin's
    // block, and a cup lying elsewhere in that block.
    put_object_on_map(MK_ITEM, player_x, player_y, cup, 2);
    const int store = put_object_on_map(MK_STORAGE, 250, 250, 0, 1);
    ASSERT_NE(store, MAP_NO_RECORD);
    const int lying = put_object_on_map(MK_ITEM, 210, 240, cup, 1);

    type("stock");
    int stored = 0;
    for (const MapObject& o : Data)
        if (o.TYPE == MK_ITEM && o.x == 250 && o.y == 250 && o.DATA == cup) {
            stored += o.amount;
            EXPECT_EQ(o.ref, MAP_REF_CLAIMED) << "the village's goods";
        }
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(count_objects_at(player_x, player_y), 1) << "what lay here stays";

    type("socown");
    ObjectRecord claimed;
    obj_record(Data[lying].DATA, claimed);
    EXPECT_EQ(claimed.ownerID, VILLAGE);
    EXPECT_EQ(claimed.x, ORIGIN_X);
}

TEST_F(ConsoleVillages, AChosenSettlementWithoutAMapGetsItsVillage) {
    // Chosen on the local map: the block east of the origin, world cell
    // (1001, 700), stored nowhere and of no village. "soccer" also runs
    // "soc" for the player's own cell, which has no village.
    chooser_picks = true;
    chooser_x = 270;
    chooser_y = 230;
    type("soccer");
    const Marker* m = marker_of_cell(ORIGIN_X + 1, ORIGIN_Y);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->village_id, 61);
    EXPECT_EQ(Plr.quest_id_counter, 61);
    EXPECT_NE(find_village_index(61), NO_VILLAGE);
    // A cell that has its village keeps it.
    type("soccer");
    EXPECT_EQ(Plr.quest_id_counter, 61);
    // Left with ESC: nothing.
    chooser_picks = false;
    type("soccer");
    EXPECT_EQ(Plr.quest_id_counter, 61);
}

// ------------------------------------------------------------ quests

TEST_F(ConsoleVillages, QuestFilesAreDeletedAndTheLinksOfTheMapCleared) {
    quest_file(1, "Fetch herbs");
    quest_file(2, "Bird thief");
    load_quest_index();
    quest_file(7, "Old man's punt");  // written after the index was read
    // The creature file: record 5 is on the map (slot 5), record 7 on
    // another map; both hold quests.
    std::vector<CreatureRecord> crs(10);
    for (CreatureRecord& c : crs) std::memset(&c, 0, sizeof c);
    crs[5].cre_class = crs[7].cre_class = CRE_CLASS_HUMAN;
    crs[5].quest_id = 2;
    crs[7].quest_id = 7;
    write_fixture_file(play.file("Tester/Tester.CRS"), crs.data(), sizeof(CreatureRecord) * crs.size());
    person(5, 235, 230, 0);
    Cre[5].quest_id = 2;
    Cre[9].quest_id = 1;  // a slot no map record names

    type("qkill");
    EXPECT_EQ(shown(), std::vector<std::string>{"qkilled"});
    for (const char* f : {"Tester/1.QST", "Tester/2.QST", "Tester/7.QST"}) EXPECT_FALSE(play.exists(f)) << f;
    EXPECT_TRUE(list_matching(play.file("Tester/*.QST")).empty());
    EXPECT_EQ(Cre[5].quest_id, 0);
    EXPECT_EQ(Cre[9].quest_id, 0);
    EXPECT_EQ(crs_records()[5].quest_id, 0) << "the map's creature in the file";
    EXPECT_EQ(crs_records()[7].quest_id, 7) << "another map's keeps its id";
    EXPECT_TRUE(quest_index().empty());
}

TEST_F(ConsoleVillages, AQuestIsLoadedByItsNumberAndAMissingOneShowsNoTitle) {
    quest_file(12, "The lost axe");
    type("qload", keys("12"));
    EXPECT_EQ(shown().back(), "The lost axe");
    // A number without a file: the record is empty, and so is its title,
    // which the message line does not show. The title read before is not
    // shown again (the message line would show it: no repeat to drop).
    const size_t before = shown().size();
    reset_last_message();
    type("qload", keys("13"));
    EXPECT_EQ(shown().size(), before);
    type("qload", keys("1x"));
    EXPECT_EQ(shown().back(), "Not possible.");
}

TEST_F(ConsoleVillages, TheQuestAskedForIsForcedOnTheChosenPerson) {
    person(3, 235, 230, 0);
    chooser_picks = true;
    chooser_x = 235;
    chooser_y = 230;
    // "water folk?" is asked fourth and fifth.
    struct Case {
        int noes;
        const char* tags;
    } cases[] = {
        {0, "[forcequest:37] [forcenpc:3]"}, {3, "[forcequest:51] [forcenpc:3]"},
        {4, "[forcequest:51] [forcenpc:3]"}, {5, "[forcequest:71] [forcenpc:3]"},
        {17, "[forcequest:20] [forcenpc:3]"},
    };
    for (const Case& c : cases) {
        std::remove("debug_!quests.txt");
        std::string answers;
        for (int i = 0; i < c.noes; ++i) answers += "[n]\n";
        type("dq", answers + "[y]\n");
        ASSERT_TRUE(play.exists("debug_!quests.txt")) << c.noes;
        EXPECT_NE(play.read("debug_!quests.txt").find("SocQuestCreator (1000,700) soc: 0 tags: " + std::string(c.tags)),
                  std::string::npos)
            << c.noes;
    }
    // Every question answered no, and a place without anybody: no quest.
    std::remove("debug_!quests.txt");
    std::string every_no;
    for (int i = 0; i < 18; ++i) every_no += "[n]\n";
    type("dq", every_no);
    EXPECT_FALSE(play.exists("debug_!quests.txt"));
    chooser_x = 240;
    type("dq", "[y]\n");
    EXPECT_FALSE(play.exists("debug_!quests.txt"));
}

TEST_F(ConsoleVillages, QuestsAreAskedOfTheVillageOrOfTheWild) {
    mark_village(ORIGIN_X, ORIGIN_Y, VILLAGE);
    type("sqcrt");
    EXPECT_EQ(shown(), std::vector<std::string>{"Creating quest for this soc area: 41"});
    EXPECT_NE(play.read("debug_!quests.txt").find("SocQuestCreator (1000,700) soc: 41 tags: "), std::string::npos);

    std::remove("debug_!quests.txt");
    type("iniq");
    EXPECT_NE(play.read("debug_!quests.txt").find("SocQuestCreator (1000,700) soc: 0 tags: "), std::string::npos);
    // A settlement two cells away: no quest of the wild.
    std::remove("debug_!quests.txt");
    stored_world_terrain[map_index(ORIGIN_X + 2, ORIGIN_Y)] = 210;
    type("iniq");
    EXPECT_FALSE(play.exists("debug_!quests.txt"));
}

TEST_F(ConsoleVillages, ATreasureNowhereNearIsNotPossible) {
    // Open ground all round: no cave, cliff or islet within a cell.
    type("aarreset");
    EXPECT_EQ(shown(), std::vector<std::string>{"Not possible."});
}

// ------------------------------------------------------------ conversation

TEST_F(ConsoleVillages, ChatLinesAreShownAtTheVillagesStanding) {
    Plr.plr_inv_id[0] = 50007;
    type("chattest");
    EXPECT_EQ(shown(), (std::vector<std::string>{"Let's see what you have to offer.", "That is generous of you. Thank you!",
                                                 "Pay what you owe us."}));
    EXPECT_EQ(msg_npc, 0);
    EXPECT_EQ(msg_item, 50007);
    EXPECT_EQ(talk_standing.overall_level, 3);

    reset_last_message();
    type("chatmsg");
    const std::vector<std::string> t = shown();
    ASSERT_EQ(t.size(), 5u);
    EXPECT_NE(t[3].find("many"), std::string::npos) << t[3];
    EXPECT_EQ(t[4], "Have you heard? %s.");
}

// ------------------------------------------------------------ the size check

TEST_F(ConsoleVillages, TheSizesAndTheSmallFilesAreShownAndWritten) {
    type("var");
    const std::vector<std::string> want = {
        "queststruct: 61920",
        "QUALIST: 2436",
        "zx,zy:72,72 zrx,zry:392,392",
        "Uint32: 4 Sint32: 4",
        "zoomextra 156",
        "int: 4 - unsigned int: 4 - Uint16: 2 - Sint16: 2 - short int: 2 - char: 1",
        "float: 4",
        "creature: 1384",
        "item: 172",
        "data: 36",
        "obj: 172",
        "plr: 5716",
        "vil: 11428",
        "a 11000000000000000000000000000000",
        "b 0000000000000000",
        "a: 3 b: 0",
    };
    EXPECT_EQ(shown(), want);
    std::vector<uint8_t> expected(24, 0);
    expected[0] = 3;
    EXPECT_EQ(read_fixture_file(play.file("test.dat")), expected);
    EXPECT_EQ(read_fixture_file(play.file("testb.dat")), expected);
}

TEST_F(ConsoleVillages, AFileThatCannotBeWrittenIsSaidSo) {
    arm_file_fault(1, true);
    type("var");
    disarm_file_fault();
    EXPECT_EQ(shown().back(), "test.dat could not be written.");
    EXPECT_FALSE(play.exists("test.dat"));
    EXPECT_FALSE(play.exists("testb.dat"));
}

}  // namespace
