// The console's typed words of creatures, spirits and rituals, typed
// through the console's own key reading on a fixture character: made
// creatures and where they stand, the thousand people of "ishoot", the
// robbers' camp, the creature log, the kills, typed numbers refused, the
// water spirit's entry, the searches for a lost person and the punt errand.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/platform.h"
#include "console/console.h"
#include "console/console_steps.h"
#include "console/console_typing.h"
#include "creatures/creature_death.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "creatures/creature_species.h"
#include "creatures/creature_table.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/turn_state.h"
#include "maps/local_store.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/markers.h"
#include "maps/regions.h"
#include "maps/world_files.h"
#include "objects/item_catalogue.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/spirits.h"
#include "support/key_script.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "support/screen_session.h"
#include "ui/message_line.h"

namespace {

// The place the chooser picks (the test sets it); no place: ESC.
CreatureRecord person(const char* name, int kind = 550) {
    CreatureRecord r{};
    r.cre_class = CRE_CLASS_HUMAN;
    r.kind = kind;
    copy_text(r.name, sizeof r.name, name);
    copy_text(r.personal_name, sizeof r.personal_name, name);
    return r;
}

// A character "Tester" on a local map of origin (1000, 700), standing in
// the middle block at (230, 230), on day 28 of month 4, with the creature
// templates made, the catalogue's item types, no map objects or creatures
// and a stored world of open ground.
class ConsoleCreatures : public ConsoleTyping {
protected:
    ConsoleCreatures() : ConsoleTyping(false) {}
    KeptGlobals kept{Plr,         skip_message_pauses, screen_hooks, Data,         Cre,          CreSlotRefs,
                     CreScratch,  player_x,            player_y,     target_x,     target_y,     character_name,
                     culture_grid, map_kind,           zoom_work,    CultureBounds};
    KeptGlobals big{CreTemplates, ItemTypes, stored_world_terrain, Markers};
    void SetUp() override {
        std::memset(&Plr, 0, sizeof Plr);
        std::strcpy(Plr.name, "Tester");
        std::strcpy(Plr.map_name, "ZOOMMAP");
        Plr.day = 28;
        Plr.month = 4;
        Plr.winters = 3;
        Plr.hour = 10;
        Plr.days_played = 100;
        Plr.zoom_origin_x = 1000;
        Plr.zoom_origin_y = 700;
        Plr.quest_id_counter = 40;
        player_x = 230;
        player_y = 230;
        is_world_map();
        play.write("Tester/keep.txt", "");
        copy_text(character_name, "Tester");
        skip_message_pauses = true;
        reset_last_message();
        screen_hooks.choose_target_location = fake_chooser;
        chooser_picks = false;
        chooser_asked = 0;
        std::memset(Data, 0, sizeof Data);
        std::memset(stored_world_terrain, 250, MAP_CELLS);
        std::memset(culture_grid, 0, sizeof culture_grid);
        std::memset(Markers, 0, sizeof(Marker) * MARKER_COUNT);
        reset_creature_tables();
        reset_object_store();
        make_creature_templates();
        build_item_catalogue();
        zoom_index_invalidate();
    }
    void TearDown() override {
        zoom_index_invalidate();
        reset_creature_tables();
        reset_object_store();
    }

    void on_world_map(int x, int y) {
        std::strcpy(Plr.map_name, "BIGMAP");
        is_world_map();
        player_x = x;
        player_y = y;
    }
    // The creature file on the disk, as the game reads it at its first use.
    void write_creature_file(const std::vector<CreatureRecord>& records) {
        std::vector<CreatureRecord> file = records;
        for (size_t i = 0; i < file.size(); ++i)
            if (file[i].cre_class != CRE_CLASS_FREE) file[i].sotu = uint32_t(CRE_REF_BASE + i);
        std::string bytes(file.size() * sizeof(CreatureRecord), '\0');
        if (!file.empty()) std::memcpy(bytes.data(), file.data(), bytes.size());
        play.write("Tester/Tester.CRS", bytes);
        reset_creature_tables();
    }
    // Stores a local map of open ground for a world cell.
    static void store_map(int wx, int wy) {
        zoom_clear_work();
        ASSERT_TRUE(save_zoommap(wx, wy, 0));
    }
    // The slots of the creatures standing on the map, by kind.
    static std::vector<int> slots_of_kind(int kind) {
        std::vector<int> slots;
        for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
            const int slot = map_object_creature(i);
            if (Data[i].TYPE == MK_CREATURE && cre_slot_valid(slot) && Cre[slot].kind == kind) slots.push_back(slot);
        }
        return slots;
    }
    static int object_at(int slot, int* x, int* y) {
        for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
            if (Data[i].TYPE == MK_CREATURE && map_object_creature(i) == slot) {
                *x = Data[i].x;
                *y = Data[i].y;
                return i;
            }
        }
        return -1;
    }
};

TEST_F(ConsoleCreatures, MadeCreaturesStandBesideThePlayer) {
    struct Case {
        const char* word;
        int kind;
        int dx, dy;
    } cases[] = {
        {"werewolf", 611, 2, 2},
        {"neito", 700, 2, 2},
        {"koiramies", 540, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        std::memset(Data, 0, sizeof Data);
        reset_creature_tables();
        type(c.word);
        const std::vector<int> made = slots_of_kind(c.kind);
        ASSERT_EQ(made.size(), 1u);
        int x = 0, y = 0;
        object_at(made[0], &x, &y);
        EXPECT_EQ(x, player_x + c.dx);
        EXPECT_EQ(y, player_y + c.dy);
        EXPECT_EQ(Cre[made[0]].sotu, uint32_t(CreSlotRefs[made[0]]));
    }
    // The werewolf is the marked wolf; the man's dog is his, a square east
    // of him.
    std::memset(Data, 0, sizeof Data);
    reset_creature_tables();
    type("werewolf");
    ASSERT_EQ(slots_of_kind(611).size(), 1u);
    EXPECT_TRUE(Cre[slots_of_kind(611)[0]].cre_flags & 0x02);
    type("koiramies");
    const std::vector<int> men = slots_of_kind(540), dogs = slots_of_kind(618);
    ASSERT_EQ(men.size(), 1u);
    ASSERT_EQ(dogs.size(), 1u);
    EXPECT_EQ(uint32_t(Cre[dogs[0]].owner), Cre[men[0]].sotu);
    EXPECT_TRUE(Cre[dogs[0]].cre_bits & CRE_BITS_OWNED);
    int mx = 0, my = 0, dx = 0, dy = 0;
    object_at(men[0], &mx, &my);
    object_at(dogs[0], &dx, &dy);
    EXPECT_EQ(dx, mx + 1);
    EXPECT_EQ(dy, my);
}

TEST_F(ConsoleCreatures, ASpiritStandsWhereTheSearchPutsItOrIsForcedBesideThePlayer) {
    const char* words[] = {"vete", "tapio"};
    const int kinds[] = {701, 702};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(words[k]);
        std::memset(Data, 0, sizeof Data);
        reset_creature_tables();
        play.write("Tester/msglog.txt", "");
        type(words[k]);
        const std::vector<int> made = slots_of_kind(kinds[k]);
        ASSERT_EQ(made.size(), 1u);
        int x = 0, y = 0;
        object_at(made[0], &x, &y);
        const bool forced = was_shown("forcing loc");
        EXPECT_EQ(forced, x == player_x + 2 && y == player_y + 2) << x << "," << y;
    }
}

TEST_F(ConsoleCreatures, TheWerewolfOnTheWorldMapEndsTheConsole) {
    // Without the name lists every name is the same: each is logged.
    KeptGlobals repeats{allow_repeated_message};
    allow_repeated_message = true;
    on_world_map(1000, 700);
    type("werewolf name");
    EXPECT_TRUE(shown().empty()) << "no later word runs";
    EXPECT_TRUE(slots_of_kind(611).empty());
    // On a local map the names follow the wolf.
    std::strcpy(Plr.map_name, "ZOOMMAP");
    is_world_map();
    player_x = player_y = 230;
    type("werewolf name");
    EXPECT_EQ(slots_of_kind(611).size(), 1u);
    const std::vector<std::string> t = shown();
    ASSERT_GE(t.size(), 200u);
    for (size_t i = 0; i < 200; ++i) {
        const std::string& name = t[t.size() - 200 + i];
        EXPECT_EQ(name.rfind(i < 100 ? "Northf " : "Westf ", 0), 0u) << name;
    }
}

TEST_F(ConsoleCreatures, AThousandPeopleGrowTheCreatureFileAndNoneIsPlaced) {
    write_creature_file({person("Aino"), person("Eino"), person("Ilmari"), person("Kyllikki")});
    type("ishoot");
    ASSERT_TRUE(save_creature_file());
    EXPECT_EQ(file_size(play.file("Tester/Tester.CRS")), 4LL * 1384 + 1384000);
    const std::vector<CreatureRecord>& file = crs_records();
    ASSERT_EQ(file.size(), 1004u);
    EXPECT_STREQ(file[0].personal_name, "Aino");
    for (size_t i = 4; i < file.size(); ++i) {
        EXPECT_EQ(file[i].kind, 550) << i;
        EXPECT_EQ(file[i].sotu, uint32_t(CRE_REF_BASE + i)) << i;
    }
    for (const MapObject& o : Data) EXPECT_NE(o.TYPE, MK_CREATURE);
}

TEST_F(ConsoleCreatures, TheRobbersCampTakesThreeToSixPeopleOfANewGroup) {
    const int wx = 1003, wy = 700;  // 3 east of the player's cell
    write_creature_file({});
    std::set<int> sizes;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        store_map(wx, wy);
        const int32_t counter = Plr.quest_id_counter;
        seed_random(seed);
        type("robberspot");
        EXPECT_EQ(Plr.quest_id_counter, counter + 2) << seed;
        ASSERT_EQ(zoom_load_stored(wx, wy), 1);
        int people = 0;
        for (const MapObject& o : zoom_work.objects) {
            if (o.TYPE != MK_CREATURE) continue;
            const CreatureRecord& r = crs_records().at(size_t(o.DATA - CRE_REF_BASE));
            EXPECT_EQ(r.kind, 551) << seed;
            EXPECT_EQ(r.lauma, counter + 1) << seed << ": the group is the raised counter";
            ++people;
        }
        EXPECT_GE(people, 3) << seed;
        EXPECT_LE(people, 6) << seed;
        sizes.insert(people);
    }
    EXPECT_EQ(sizes, (std::set<int>{3, 4, 5, 6}));
    // At the world's east edge the cell 3 away lies outside.
    on_world_map(3070, 700);
    const int32_t counter = Plr.quest_id_counter;
    type("robberspot");
    EXPECT_EQ(last_shown(), "Not possible.");
    EXPECT_EQ(Plr.quest_id_counter, counter);
}

TEST_F(ConsoleCreatures, TheMovedSheepJoinsTheStoredMapThreeCellsAway) {
    write_creature_file({});
    store_map(1003, 703);
    type("fcover");
    ASSERT_EQ(zoom_load_stored(1003, 703), 1);
    int sheep = 0;
    for (const MapObject& o : zoom_work.objects) {
        if (o.TYPE != MK_CREATURE) continue;
        const CreatureRecord& r = crs_records().at(size_t(o.DATA - CRE_REF_BASE));
        EXPECT_EQ(r.kind, 616);
        EXPECT_TRUE(r.cre_flags & 0x80);
        ++sheep;
    }
    EXPECT_EQ(sheep, 1);
    on_world_map(3070, 2046);
    type("fcover");
    EXPECT_EQ(last_shown(), "Not possible.");
}

TEST_F(ConsoleCreatures, TheCreatureLogHasALinePerUsedRecord) {
    // No creature file: an empty log, and no file is made for the look.
    type("rc");
    ASSERT_TRUE(play.exists("crslog.txt"));
    EXPECT_EQ(play.read("crslog.txt"), "");
    EXPECT_FALSE(play.exists("Tester/Tester.CRS"));

    write_creature_file({person("Hare"), CreatureRecord{}, person("Elk"), person("Wolf"), CreatureRecord{}});
    // The elk stands on the map in slot 3.
    ASSERT_EQ(cre_load_into_slot(CRE_REF_BASE + 2, 0), CRE_REF_BASE + 0);
    const int i = put_object_on_map(MK_CREATURE, 240, 240, CRE_REF_BASE + 0, 1);
    ASSERT_NE(i, MAP_NO_RECORD);
    type("rc");
    EXPECT_EQ(play.read("crslog.txt"), "#0 = Hare\n\r#2 = Elk\n\r#3 = Wolf\n\r");
    const std::vector<std::string> t = shown();
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[t.size() - 2], "rcpos[0] = 1002(Elk)");
    EXPECT_EQ(t.back(), " Data ref: " + std::to_string(i));
}

TEST_F(ConsoleCreatures, TheKillsStopAtAShortLastRecord) {
    CreatureRecord kills[2] = {person("Hare", 600), person("Elk", 607)};
    std::string bytes(sizeof kills + 100, '\x01');
    std::memcpy(bytes.data(), kills, sizeof kills);
    play.write("Tester/KILL.LOG", bytes);
    type("kills");
    const std::vector<std::string> t = shown();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], "Hare AgeInMonths: " + std::to_string(cre_age_months(kills[0])));
    EXPECT_EQ(t[1], "Elk AgeInMonths: " + std::to_string(cre_age_months(kills[1])));
}

TEST_F(ConsoleCreatures, TypedNumbersAreTakenWholeOrRefused) {
    CreatureRecord dead = person("Dead"), alive = person("Alive"), met = person("Met");
    dead.lauma = alive.lauma = met.lauma = 77;
    dead.move_mode = MOVE_MODE_DEAD;
    met.acquaintance = 3;
    write_creature_file({dead, alive, met, person("Other")});

    // "setnpc": a kind 1..999 whose template is made; the place first.
    chooser_picks = true;
    chooser_x = 240;
    chooser_y = 236;
    const char* refused[] = {"abc", "0", "1000", "12x", "3", "-611"};
    for (const char* kind : refused) {
        type("setnpc", keys(kind));
        EXPECT_EQ(last_shown(), "Not possible.") << kind;
        EXPECT_EQ(creature_at(240, 236), -1) << kind;
    }
    type("setnpc", keys("611"));
    const int c = creature_at(240, 236);
    ASSERT_GE(c, 0);
    EXPECT_EQ(Cre[c].kind, 611);
    // Left at the place: no number is asked.
    chooser_picks = false;
    play.write("Tester/msglog.txt", "");
    type("setnpc", keys("600"));
    EXPECT_EQ(shown(), std::vector<std::string>{"setnpc | select loc"});

    // "def": the group's counts.
    type("def", keys("7x"));
    EXPECT_EQ(last_shown(), "Not possible.");
    type("def", keys("77"));
    EXPECT_EQ(last_shown(), "dead: 1 alive: 2 met: 1");

    // "sotu": the working record takes the person, or stays.
    CreScratch = person("Kept");
    type("sotu", keys("10a1"));
    EXPECT_EQ(last_shown(), "Not possible.");
    EXPECT_STREQ(CreScratch.name, "Kept");
    type("sotu", keys("1001"));
    EXPECT_STREQ(CreScratch.name, "Alive");
}

TEST_F(ConsoleCreatures, TheMoodsAreShownAndTheWaterSpiritGetsAnEntry) {
    Plr.Methaltij = 5;
    Plr.Vesjhaltij = -3;
    Plr.supercounter = 9;
    type("smood");
    EXPECT_EQ(shown(), (std::vector<std::string>{"Methaltij: 0", "Vesjhaltij: 0", "Global Methaltij: 5",
                                                 "Global Vesjhaltij: -3", "supercounter: 9"}));
    int water = 0;
    for (const MapObject& o : Data)
        if (o.TYPE == MK_SPIRIT && spirit_entry_kind(o) == SPIRIT_KIND_WATER) {
            ++water;
            EXPECT_EQ(o.x, player_x);
            EXPECT_EQ(o.y, player_y);
        }
    EXPECT_EQ(water, 1);
    type("smood");
    water = 0;
    for (const MapObject& o : Data) water += o.TYPE == MK_SPIRIT && spirit_entry_kind(o) == SPIRIT_KIND_WATER;
    EXPECT_EQ(water, 1) << "the entry is found again";
    type("fspot");
    EXPECT_EQ(last_shown(), "sup 230,230");
}

TEST_F(ConsoleCreatures, KillAllTakesOnlyTheCreaturesOfTheTable) {
    write_creature_file({person("Hare", 600), person("Elk", 607)});
    ASSERT_EQ(cre_load_into_slot(CRE_REF_BASE + 0, 0), CRE_REF_BASE + 0);
    ASSERT_NE(put_object_on_map(MK_CREATURE, 240, 240, CRE_REF_BASE + 0, 1), MAP_NO_RECORD);
    // A creature object that names a template, not a slot.
    ASSERT_NE(put_object_on_map(MK_CREATURE, 244, 240, 611, 1), MAP_NO_RECORD);
    type("killall");
    EXPECT_EQ(Cre[0].move_mode, MOVE_MODE_DEAD);
    int left = 0;
    for (const MapObject& o : Data) left += o.TYPE == MK_CREATURE && o.DATA == 611 && o.x == 244 && o.y == 240;
    EXPECT_EQ(left, 1);
}

TEST_F(ConsoleCreatures, DamageWithoutACreatureThereWoundsThePlayer) {
    chooser_picks = true;
    chooser_x = 250;
    chooser_y = 250;
    seed_random(5);
    type("npcdmg");
    int wounds = 0;
    for (int s = 0; s < 20; ++s) wounds += Plr.wounds[0][s] != 0 || Plr.wounds[1][s] != 0;
    EXPECT_GT(wounds, 0);
}

TEST_F(ConsoleCreatures, ALostPersonIsFoundInTheStoreAndBroughtBack) {
    write_creature_file({person("Hare", 600), person("Ilmatar")});
    // Ilmatar (1001) stands on the stored map of a far cell.
    store_map(1040, 720);
    ASSERT_NE(zoom_add_data(30, 30, MK_CREATURE, CRE_REF_BASE + 1, 1), ZOOM_FAIL);
    ASSERT_TRUE(save_zoommap(1040, 720, 1));
    type("sotufind", keys("1001"));
    EXPECT_EQ(shown(), (std::vector<std::string>{"searching sotu 1001", "found in zooms",
                                                 "found isox,isoy zoommap: 1040,720"}));
    play.write("Tester/msglog.txt", "");
    type("sotufind", keys("1000"));
    EXPECT_EQ(shown(), std::vector<std::string>{"searching sotu 1000"});

    play.write("Tester/msglog.txt", "");
    type("missing", keys("matar") + "[y]\n");
    const std::vector<std::string> t = shown();
    ASSERT_GE(t.size(), 6u);
    EXPECT_EQ(t[0], "Looking for ");
    EXPECT_EQ(t[1], "FOUND!");
    EXPECT_EQ(t[2], "name: Ilmatar");
    EXPECT_EQ(t[5], "sotu: 1001");
    EXPECT_TRUE(was_shown("found in zooms"));
    const int c = creature_at(player_x + 1, player_y);
    ASSERT_GE(c, 0);
    EXPECT_EQ(Cre[c].sotu, 1001u);
    ASSERT_EQ(zoom_load_stored(1040, 720), 1);
    for (const MapObject& o : zoom_work.objects) EXPECT_FALSE(o.TYPE == MK_CREATURE && o.DATA == CRE_REF_BASE + 1);
    play.write("Tester/msglog.txt", "");
    type("missing", keys("Nobody"));
    EXPECT_EQ(last_shown(), "not found in crs");
}

TEST_F(ConsoleCreatures, ThePuntErrandGoesToTheChosenPerson) {
    write_creature_file({person("Carver", 540)});
    ASSERT_EQ(cre_load_into_slot(CRE_REF_BASE + 0, 0), CRE_REF_BASE + 0);
    ASSERT_NE(put_object_on_map(MK_CREATURE, 240, 240, CRE_REF_BASE + 0, 1), MAP_NO_RECORD);
    Cre[0].Viimeisin_X = 240;
    Cre[0].Viimeisin_Y = 240;
    Cre[0].Puuha[0] = 60;
    Cre[0].task_turns[0] = 30;
    Cre[0].task_x[0] = 5;
    Plr.total_minutes = 5000;
    chooser_picks = true;
    chooser_x = 240;
    chooser_y = 240;
    type("npcdo");
    EXPECT_EQ(Plr.quest_id_counter, 41);
    const CreatureRecord& cr = Cre[0];
    EXPECT_EQ(cr.Puuha[0], 0);
    EXPECT_EQ(cr.task_turns[0], 0);
    EXPECT_EQ(cr.task_x[0], 0);
    // The carver's order: the punt of the log numbered 41, ten minutes'
    // work, told ready for a day after.
    EXPECT_EQ(cr.main_task, 1);
    ObjectRecord punt{};
    obj_record(cr.main_task_object, punt);
    EXPECT_STREQ(punt.name, "Punt");
    EXPECT_EQ(punt.MAGIC, 3);
    EXPECT_EQ(punt.extra_value, 0);
    EXPECT_EQ(cr.main_task_value, 41);
    EXPECT_EQ(cr.main_task_until, 5000 + 10 + 1440);
    // The log, put 5 east and 5 south of the player, is taken for the work
    // in progress that holds the punt.
    int logs = 0, works = 0;
    for (const MapObject& o : Data) {
        if (o.TYPE == MK_ITEM) ++logs;
        if (o.TYPE != MK_PREPARATION) continue;
        ++works;
        EXPECT_EQ(o.DATA, cr.main_task_object);
        EXPECT_EQ(o.x, player_x + 5);
        EXPECT_EQ(o.y, player_y + 5);
    }
    EXPECT_EQ(logs, 0);
    EXPECT_EQ(works, 1);
}

}  // namespace

namespace {

// The pelt and meat view: a page of 60 lines at a time, each page waiting
// for a key, so that no line runs off the screen.
TEST_F(ConsoleCreatures, TheYieldsOfTheKindsComeAPageAtATime) {
    // More kinds than a page holds (the test's own: nothing else reads them).
    for (int t = 100; t < 200; ++t) {
        CreTemplates[t].cre_class = 3;
        copy_text(CreTemplates[t].name, sizeof CreTemplates[t].name, "Beast");
    }
    int lines = 0;
    for (const CreatureRecord& t : CreTemplates) lines += t.cre_class != CRE_CLASS_FREE;
    ASSERT_GT(lines, 120);
    const int pages = (lines + 59) / 60;
    std::string keys;
    for (int p = 0; p < pages; ++p) keys += "[SPACE]\n";
    KeyScriptSeam seam(play, "[K]\n[D]\n[ENTER]\n[o]\n[l]\n[i]\n[o]\n[t]\n[ENTER]\n" + keys + "[q]\n");
    developer_console();
    EXPECT_EQ(read_key(), 'q') << pages << " pages, a key each";
}

}  // namespace

namespace {

// "oldrit": the known rites come back after each one performed, until the
// screen is left; then the console ends.
TEST_F(ConsoleCreatures, TheRitesComeBackUntilTheScreenIsLeft) {
    ScreenSession screen;
    on_world_map(1000, 700);
    Plr.rite_list[0] = 2;  // the general sacrifice: refused on the world map
    KeyScriptSeam seam(play, "[K]\n[D]\n[ENTER]\n" + keys("oldrit name") + "[a]\n[a]\n[ESC]\n[q]\n");
    developer_console();
    int refusals = 0, names = 0;
    for (const std::string& t : shown()) {
        refusals += t == "Sacrifices are not be performed on the wilderness map!";
        names += t.rfind("Northf", 0) == 0;
    }
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(names, 0) << "the console ended";
    EXPECT_EQ(read_key(), 'q');
}

}  // namespace

namespace {

TEST_F(ConsoleCreatures, SmallWordsCallTheGamesOwnRoutines) {
    // No game known near: "nope!".
    type("gamefind");
    EXPECT_EQ(last_shown(), "nope!");
    // Two antlers of an elk and two of a reindeer on the player's square.
    type("antlers");
    int antlers = 0;
    for (const MapObject& o : Data)
        if (o.TYPE == MK_ITEM && o.x == player_x && o.y == player_y) antlers += o.amount;
    EXPECT_EQ(antlers, 4);
    // The forest's mood here rises by one.
    const int mood = spirit_mood(player_x, player_y, SPIRIT_KIND_FOREST);
    type("fomo");
    EXPECT_EQ(spirit_mood(player_x, player_y, SPIRIT_KIND_FOREST), mood + 1);
    // A track beside the player names whom the forest holds.
    ASSERT_NE(put_object_on_map(MK_TRACK, player_x + 1, player_y, 1234, 1), MAP_NO_RECORD);
    type("relcover");
    const std::vector<std::string> t = shown();
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[t.size() - 2], "data, sotu: 1234");
    EXPECT_EQ(t.back(), "rel:0");
}

}  // namespace
