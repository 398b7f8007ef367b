// The typed console commands of items, work and the player, typed through
// the console's own key reading on a local map of a character whose game
// has its catalogue and its plants: the player's record fields, the things
// made and where they land, the copies northward, the store filled, a fatal
// roll, the weapons' wear, the plant mark, the scenes and the texts shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/tag_text.h"
#include "body/combat_state.h"
#include "body/fighters.h"
#include "body/strike_physics.h"
#include "body/wound_checks.h"
#include "console/console.h"
#include "console/console_typing.h"
#include "creatures/creature_files.h"
#include "creatures/culture_goods.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/shell_hooks.h"
#include "game/turn_state.h"
#include "maps/map_change.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "objects/flora.h"
#include "objects/inventory.h"
#include "objects/item_catalogue.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/key_script.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "ui/input.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"
#include "work/herblore.h"
#include "work/plants.h"
#include "work/recipes.h"

namespace {

// The place the chooser picks (the next test sets it); no place: ESC.
// What the shell was asked to do.
int scenarios_applied = 0, scenario_applied = -1, scenario_screens = 0;
// Hung on the shell's scenario hook in SetUp. It reads Plr.scenario at the moment of the call, so
// a scene has to set the scenario before it calls the hook; -1 in scenario_applied means the hook
// has not been called.
void note_scenario() {
    ++scenarios_applied;
    scenario_applied = Plr.scenario;
}
void note_scenario_screen() { ++scenario_screens; }

int deaths = 0;
// Takes the place of player_dies_of_wound, so a fatal roll ends in a count the test can read while
// the test itself goes on.
void note_death() { ++deaths; }

// A character "Tester" on a local map at 230,230 with the catalogue and
// the plants a new game has, no map objects, no creatures and an empty
// store of instances.
class ConsoleItems : public ConsoleTyping {
protected:
    // Being a member, this is built before SetUp runs and so sees the globals before they are
    // cleared and the hooks replaced. The map, store and creature tables are not listed; SetUp and
    // TearDown empty those through their own reset functions.
    KeptGlobals kept{Plr,          time_skip_mode, skip_message_pauses, screen_hooks,       shell_hooks,
                     player_dies_of_wound, player_x, player_y,          target_x,           target_y,
                     character_name, CreScratch,   console_object_count, party_stack,       party_stack_count,
                     weapon_damage};
    void SetUp() override {
        // The tests lean on this clearing: the inventory, the knowledge table and day_change_mark
        // start at zero, and a test sets just the fields its command is to change.
        std::memset(&Plr, 0, sizeof Plr);
        std::strcpy(Plr.name, "Tester");
        std::strcpy(Plr.map_name, "ZOOMMAP");
        Plr.day = 10;
        Plr.month = 6;
        Plr.hour = 12;
        // "bhunt" writes this day into bear_kill_day, which is why its test expects 100.
        Plr.days_played = 100;
        Plr.zoom_origin_x = 1000;
        Plr.zoom_origin_y = 700;
        Plr.end = 12;
        Plr.sex = 1;
        // The squares in the tests are written out from this place: 231,230 is east of the player
        // and 230,229 north. Moving the player here means changing those numbers too.
        player_x = 230;
        player_y = 230;
        play.write("Tester/keep.txt", "");
        copy_text(character_name, "Tester");
        skip_message_pauses = true;
        reset_last_message();
        // The fixture's chooser answers from chooser_picks, chooser_x and chooser_y. With
        // chooser_picks false it chooses no place, so a test that needs one sets all three before
        // it types.
        screen_hooks.choose_target_location = fake_chooser;
        shell_hooks.apply_startup_scenario = note_scenario;
        shell_hooks.select_startup_scenario = note_scenario_screen;
        player_dies_of_wound = note_death;
        chooser_picks = false;
        // These counters are globals of the file and outlast a single test, so without this the
        // counts of an earlier test would be added to the next one's.
        scenarios_applied = scenario_screens = deaths = 0;
        scenario_applied = -1;
        // The tables are emptied before the catalogue and templates are built, and the tests then
        // look up types by name. The empty store matters to the stress test, which expects its two
        // records in slots 0 and 1.
        reset_object_store();
        reset_map_object_table();
        reset_creature_tables();
        std::memset(party_stack, 0, sizeof party_stack);
        build_item_catalogue();
        make_creature_templates();
        load_flora_item_types();
        is_world_map();
    }
    void TearDown() override {
        reset_object_store();
        reset_map_object_table();
        reset_creature_tables();
        // Also forgets the last clash, which last_weapon_wear would otherwise still report.
        reset_combat_state();
        clear_herblore();
        clear_plant_yield_cache();
        clear_flora_index();
    }

    // The item records lying at a square, by the name of their object.
    struct Lying {
        std::string name;
        int amount;
        ObjectRecord record;
        int index;
    };
    // Walks the whole map table and returns the matches in table order, which is what lets a test
    // speak of here[1] as the second thing made. The records are copies, so changing one leaves
    // the store as it was. Another kind can be passed, as "trs" does for its structure mark.
    static std::vector<Lying> items_at(int x, int y, uint8_t kind = MK_ITEM) {
        std::vector<Lying> found;
        for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
            const MapObject& o = Data[i];
            if (o.TYPE != kind || o.x != x || o.y != y) continue;
            ObjectRecord r;
            obj_record(o.DATA, r);
            // One byte longer than the field, leaving room for the end mark when a name fills the
            // field completely.
            char name[sizeof r.name + 1];
            copy_field(name, sizeof name, r.name, sizeof r.name);
            found.push_back(Lying{name, o.amount, r, i});
        }
        return found;
    }
    // Adds up the amounts over all stacks of that name, ignoring case, and gives 0 when there is
    // none. A thousand in one stack and two stacks of five hundred count alike.
    static int amount_named(const std::vector<Lying>& items, const std::string& name) {
        int n = 0;
        for (const Lying& l : items)
            if (compare_no_case(l.name, name) == 0) n += l.amount;
        return n;
    }
    // Counts records of every kind on the whole map, so it also notices things that landed on a
    // square a test does not look at.
    static int used_records() {
        int n = 0;
        for (const MapObject& o : Data) n += map_record_used(o);
        return n;
    }
};

TEST_F(ConsoleItems, ThePlayersRecordFieldsTakeTheirValues) {
    // One level with room to rise and one at the top: "skillboost" must turn 40 into 41 and leave
    // 255 alone.
    Plr.skill_level[0] = 40;
    Plr.skill_level[1] = 255;
    // A flag set beforehand shows that "bhunt" adds its own bit and keeps the rest: 0x40 with 0x08
    // gives 0x48.
    Plr.plr_deed_flags = 0x40;
    Plr.forest_maids = 2;
    Plr.plr_knowledge[7] = 3;
    Plr.fatigue = 10.0f;

    type("sleepy");
    EXPECT_EQ(Plr.plr_sleepiness, 3000) << "1500, then the second row's 3000";
    type("tired");
    EXPECT_EQ(Plr.plr_sleepiness, 1400);
    type("fat");
    EXPECT_EQ(Plr.fatigue, 100.0f);
    type("faint");
    EXPECT_EQ(Plr.body_state, BODY_FAINTED);
    type("bhunt");
    EXPECT_EQ(Plr.plr_deed_flags, 0x48);
    EXPECT_EQ(Plr.bear_kill_day, 100);
    type("skillboost");
    EXPECT_EQ(Plr.skill_level[0], 41);
    EXPECT_EQ(Plr.skill_level[1], 255) << "the highest level stays";
    // The flags stand at 0x48 and the maids at 2 when this is typed, so the zeros below are the
    // command's work and not left over from SetUp.
    type("zerospells");
    for (uint8_t b : Plr.plr_knowledge) ASSERT_EQ(b, 0);
    EXPECT_EQ(Plr.plr_deed_flags, 0);
    EXPECT_EQ(Plr.forest_maids, 0);
    type("allspells");
    for (uint8_t b : Plr.plr_knowledge) ASSERT_EQ(b, 0xFF);
    // It is zero since SetUp; a fill that ran one byte too far would leave 0xFF here.
    EXPECT_EQ(Plr.day_change_mark, 0) << "the byte after the table is untouched";

    for (uint8_t sex : {1, 2}) {
        Plr.sex = sex;
        type("sex");
        // The two values swap by subtraction: 3 - 1 is 2 and 3 - 2 is 1.
        EXPECT_EQ(Plr.sex, 3 - sex);
        type("sex");
        EXPECT_EQ(Plr.sex, sex) << "twice: unchanged";
    }
}

TEST_F(ConsoleItems, WoolIsOneItemAndEndsTheLine) {
    // Both "wool" and "sex" are parts of this line. The wool row ends the console, so the sex row
    // must not be reached and Plr.sex keeps the 1 from SetUp.
    type("woolsex");
    const std::vector<Lying> here = items_at(230, 230);
    ASSERT_EQ(here.size(), 1u);
    EXPECT_EQ(here[0].amount, 1);
    const ObjectRecord& w = here[0].record;
    EXPECT_EQ(here[0].name, "wool");
    EXPECT_EQ(w.item_class, ITEM_TOOL);
    EXPECT_EQ(w.kind, 409);
    EXPECT_EQ(w.unit, 4);
    EXPECT_EQ(w.unit_price, 0.5f);
    EXPECT_EQ(w.weight, 3.0f);
    EXPECT_TRUE(w.material & MATERIAL_WOOL);
    EXPECT_STREQ(w.tile, "it-rawwool");
    EXPECT_EQ(Plr.sex, 1) << "the console ended before \"sex\"";
}

TEST_F(ConsoleItems, MadeThingsLieAtThePlayersFeet) {
    type("tuohi");
    std::vector<Lying> here = items_at(230, 230);
    ASSERT_EQ(here.size(), 2u);
    EXPECT_EQ(here[1].name, "alder bark");
    EXPECT_EQ(here[1].record.unit, 7);
    EXPECT_EQ(here[1].record.item_class, ITEM_TIMBER);
    EXPECT_TRUE(here[1].record.material & MATERIAL_WOOD);
    // The map is emptied between commands, so that each count at the player's square takes in the
    // things of one command alone.
    reset_map_object_table();

    type("art");
    EXPECT_EQ(amount_named(items_at(230, 230), "Molotov blend"), 1);
    reset_map_object_table();

    type("amulet");
    here = items_at(230, 230);
    EXPECT_EQ(here.size(), 4u);
    EXPECT_EQ(amount_named(here, "Wedge of Ukko"), 1);
    EXPECT_EQ(amount_named(here, "Ihmeyrtti"), 1);
    reset_map_object_table();

    type("board");
    here = items_at(230, 230);
    ASSERT_EQ(here.size(), 1u) << "fifty boards, the player's own, in one stack";
    EXPECT_EQ(here[0].amount, 50);
    EXPECT_EQ(here[0].name, "Board");
    reset_map_object_table();

    type("nosale");
    here = items_at(230, 230);
    ASSERT_EQ(here.size(), 1u);
    EXPECT_EQ(here[0].name, "Branch");
    EXPECT_TRUE(here[0].record.special_kind & OBJ_SPECIAL_KIND) << "not for trade";
    reset_map_object_table();

    type("tub");
    here = items_at(230, 230);
    ASSERT_EQ(here.size(), 1u);
    EXPECT_NE(here[0].record.contents, 0) << "the tub holds its water";
    reset_map_object_table();

    type("stockpile");
    // A stockpile is a storage record and not an item, so items_at with its default kind would
    // miss it. The search gives an index into Data, and the check below must come before that
    // index is used.
    const int i = find_map_object(MK_STORAGE, 230, 230);
    ASSERT_GE(i, 0);
    EXPECT_EQ(Data[i].DATA, 2);
}

TEST_F(ConsoleItems, FibrePlantsYarnsAndRettedHemp) {
    type("kuitu");
    const std::vector<Lying> here = items_at(230, 230);
    for (const char* plant : {"Flax", "Hemp", "Nettle"}) EXPECT_EQ(amount_named(here, plant), 1000) << plant;
    int fibres = 0, yarns = 0, retted = 0;
    for (const Lying& l : here) {
        // Fibres and yarns are found by a part of the name, in lower case as written, since
        // several sorts are counted together; the retted hemp must match its whole name.
        if (l.name.find("fibre") != std::string::npos) fibres += l.amount;
        if (l.name.find("yarn") != std::string::npos) yarns += l.amount;
        if (l.name == "dried retted hemp") {
            retted += l.amount;
            EXPECT_EQ(l.record.kind, 463);
        }
    }
    EXPECT_EQ(fibres, 20) << "ten after the hemp, ten after the nettle";
    EXPECT_EQ(yarns, 3);
    EXPECT_EQ(retted, 3000);
}

TEST_F(ConsoleItems, ThingsOfTheCulturesLandWhereTheyShould) {
    type("trs");
    EXPECT_FALSE(items_at(231, 230, MK_STRUCTURE_MARK).empty()) << "east: treasure";
    EXPECT_FALSE(items_at(230, 229).empty()) << "north: items";
    EXPECT_FALSE(items_at(229, 230).empty()) << "west: items";
    reset_map_object_table();

    // A people whose lands' animals the templates name (the wolf's).
    Plr.culture = 11;
    type("hide");
    // Sums every stack on the square whatever its name, because the furs may come from different
    // animals; the total is what has to be fifty.
    int furs = 0;
    for (const Lying& l : items_at(230, 230)) furs += l.amount;
    EXPECT_EQ(furs, 50);
    reset_map_object_table();

    // "hide" is a part of this line too, yet the fifty furs must not appear: two records are all
    // that may lie here.
    type("small hide");
    std::vector<Lying> here = items_at(230, 230);
    EXPECT_EQ(here.size(), 2u) << "the tanned hide and the bag of grains";
    bool bag = false;
    for (const Lying& l : here) bag = bag || l.record.contents != 0;
    EXPECT_TRUE(bag);
}

TEST_F(ConsoleItems, CopiesGoNorthwardToTheMapsEdge) {
    type("objshoot");
    EXPECT_EQ(used_records(), 0) << "nothing lies here: nothing is copied";

    const int knife = obj_template_by_name("KNIFE", 1);
    ASSERT_GT(knife, 0);
    put_object_on_map(MK_ITEM, 230, 230, knife, 1);
    type("objshoot");
    // The knife put down by the test and its hundred copies. The copies lie at y 229 down to 130,
    // one to a square, so 129 is the first square that must stay empty.
    EXPECT_EQ(used_records(), 101);
    for (int n = 1; n <= 100; ++n) {
        const std::vector<Lying> there = items_at(230, 230 - n);
        ASSERT_EQ(there.size(), 1u) << n;
        EXPECT_EQ(there[0].amount, 1);
        EXPECT_EQ(there[0].name, "Knife");
    }
    EXPECT_TRUE(items_at(230, 129).empty());

    // Near the edge the last copy lies on the map's first row.
    reset_map_object_table();
    // Ten squares are left to the north, so ten copies fit; with the knife itself that makes 11
    // records, and the tenth copy lies on ZOOM_FIRST.
    player_y = ZOOM_FIRST + 10;
    put_object_on_map(MK_ITEM, 230, player_y, knife, 1);
    type("objshoot");
    EXPECT_EQ(used_records(), 11);
    EXPECT_EQ(items_at(230, ZOOM_FIRST).size(), 1u);
}

TEST_F(ConsoleItems, AHundredDiceKillThePlayer) {
    type("killme");
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Plr.cause_of_death, -106);
    EXPECT_FALSE(last_shown().empty()) << "the fatal wound is told";
    // Cleared so that the second line is judged alone: its trailing blank keeps the whole-word row
    // from matching.
    deaths = 0;
    type("killme ");
    EXPECT_EQ(deaths, 0) << "only the whole word";
}

TEST_F(ConsoleItems, TheStressFillsEveryFreeSlotOnce) {
    ObjectRecord a;
    obj_clear_record(a);
    a.item_class = ITEM_TOOL;
    std::strcpy(a.name, "Stress awl");
    // The two records differ in name only, so each filled slot can be traced to one of them by its
    // name.
    ObjectRecord b = a;
    std::strcpy(b.name, "Stress bowl");
    ASSERT_NE(obj_store_new(a), 0);
    ASSERT_NE(obj_store_new(b), 0);
    // The command flips this switch each time it is typed: it differs from the saved value after
    // the first run and equals it again after the second.
    const uint8_t count_switch = console_object_count;
    type("itemstress");
    EXPECT_NE(console_object_count, count_switch);
    EXPECT_EQ(count_object_instances(), OBJECT_INSTANCE_COUNT);
    // Slots 0 and 1 hold the originals, so the copies begin at 2. Prices from 1 to 100 and extra_b
    // from 1 to 10 are accepted as ranges, since the command varies them from copy to copy.
    for (int slot = 2; slot < OBJECT_INSTANCE_COUNT; ++slot) {
        const ObjectRecord& r = Objects[slot];
        ASSERT_TRUE(std::strcmp(r.name, "Stress awl") == 0 || std::strcmp(r.name, "Stress bowl") == 0) << slot;
        ASSERT_GE(r.unit_price, 1.0f);
        ASSERT_LE(r.unit_price, 100.0f);
        ASSERT_GE(r.extra_b, 1);
        ASSERT_LE(r.extra_b, 10);
    }
    EXPECT_EQ(Objects[0].unit_price, 0.0f) << "the records copied keep theirs";
    EXPECT_TRUE(obj_store_check());

    // A full store: nothing changes but the switch.
    std::vector<ObjectRecord> before(Objects, Objects + OBJECT_INSTANCE_COUNT);
    type("itemstress");
    EXPECT_EQ(console_object_count, count_switch);
    // Compares the whole store byte for byte, so a change in any field of any slot would show.
    EXPECT_EQ(std::memcmp(before.data(), Objects, sizeof Objects), 0);
}

TEST_F(ConsoleItems, TheWeaponsWearIsShown) {
    type("wpdam");
    EXPECT_EQ(last_shown(), "AD: 0 BD: 0") << "no weapons: no test";

    // A new axe in the first hand, a new club in the second.
    auto wield_new_pair = [] {
        // Empties the inventory first, so that the second call starts again with two unworn
        // weapons instead of the pair the console has already worn.
        std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
        std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
        const int axe_type = obj_template_by_name("BATTLEAXE", 1), club_type = obj_template_by_name("CLUB", 1);
        ASSERT_GT(axe_type, 0);
        ASSERT_GT(club_type, 0);
        const int axe = obj_new_instance(axe_type), club = obj_new_instance(club_type);
        ASSERT_NE(axe, 0);
        ASSERT_NE(club, 0);
        ObjectRecord r;
        obj_record(axe, r);
        // The hand is marked in the instance itself, so the record is read, changed and written
        // back. cre_wielded_item(-1, 1) then finds the axe and cre_wielded_item(-1, 2) the club.
        r.state_bits = OBJ_IN_FIRST_HAND;
        obj_write_record(axe, r);
        obj_record(club, r);
        r.state_bits = OBJ_IN_SECOND_HAND;
        obj_write_record(club, r);
        Plr.plr_inv_id[3] = axe;
        Plr.plr_inv_count[3] = 1;
        Plr.plr_inv_id[5] = club;
        Plr.plr_inv_count[5] = 1;
    };
    // The console's two clashes wear the weapons; the second's wear is
    // shown.
    wield_new_pair();
    type("wpdam");
    ObjectRecord axe, club;
    obj_record(cre_wielded_item(-1, 1), axe);
    obj_record(cre_wielded_item(-1, 2), club);
    // The axe may come through unhurt, but the club must have lost weight.
    EXPECT_LE(axe.weight, axe.full_weight);
    EXPECT_LT(club.weight, club.full_weight);
    const WeaponWear wear = last_weapon_wear();
    EXPECT_EQ(last_shown(), "AD: " + std::to_string(wear.attacker) + " BD: " + std::to_string(wear.defender));

    // What one clash deals is what the check keeps.
    wield_new_pair();
    // The clash answers with a text of tags, AD for the attacker's wear and BD for the defender's;
    // a tag that is absent is read as 0.
    char tags[64];
    copy_text(tags, weapon_clash_damage(cre_wielded_item(-1, 1), cre_wielded_item(-1, 2), 2, 3));
    const int ad = std::atoi(tag_value(tags, "AD", "0")), bd = std::atoi(tag_value(tags, "BD", "0"));
    // Without some wear the two comparisons below could agree on zeros and prove nothing.
    EXPECT_GT(ad + bd, 0) << tags;
    // The same pair with the same 2 and 3 as in the call above, so the wear it remembers must
    // equal the numbers just read.
    cre_weapon_break_check(-1, 1, 2, 3, -1, 2);
    EXPECT_EQ(last_weapon_wear().attacker, ad);
    EXPECT_EQ(last_weapon_wear().defender, bd);
    // A new game remembers no clash.
    reset_combat_state();
    EXPECT_EQ(last_weapon_wear().attacker, 0);
    EXPECT_EQ(last_weapon_wear().defender, 0);
}

TEST_F(ConsoleItems, AYoungTreeIsMarkedWhereChosen) {
    type("taimi");
    EXPECT_EQ(last_shown(), "taimi | select loc");
    EXPECT_EQ(used_records(), 0) << "no place chosen: nothing";
    chooser_picks = true;
    // A square away from the player's 230,230, so that finding the mark here shows the chosen
    // place was used.
    chooser_x = 240;
    chooser_y = 225;
    type("taimi");
    EXPECT_EQ(last_shown(), "taimi set.");
    const int i = find_map_object(MK_PLANT_MARK, 240, 225);
    ASSERT_GE(i, 0);
    EXPECT_TRUE(Data[i].subkind & PLANT_MARK_YOUNG_TREE);
}

TEST_F(ConsoleItems, ReportsShowTheirLines) {
    // SetUp cleared the stack, so entries 2 and 7 are the only ones in use. Each line shows the
    // entry's index and its third value.
    party_stack[2] = PartyEntry{MK_ITEM, 1, 50123};
    party_stack[7] = PartyEntry{MK_CREATURE, 1, 1004};
    type("pstack");
    std::vector<std::string> t = shown();
    ASSERT_GE(t.size(), 2u);
    // The log may hold earlier messages, so the report's lines are counted back from the end.
    EXPECT_EQ(t[t.size() - 2], "2 pstack D:50123");
    EXPECT_EQ(t.back(), "7 pstack D:1004");

    // A rod lying here and one a creature on the map carries.
    const int rod = obj_template_by_name("FISHING ROD", 1);
    ASSERT_GT(rod, 0);
    // Three rods in one stack count once: the report adds up records, not amounts. With the one
    // carried by creature 4 that gives 1+1 = 2.
    put_object_on_map(MK_ITEM, 235, 235, rod, 3);
    // A reference in this table puts creature 4 on the map. Creature 9 gets none, so the rod it
    // carries is left out.
    CreSlotRefs[4] = CRE_REF_BASE + 77;
    Cre[4].inv_id[6] = rod;
    Cre[9].inv_id[0] = rod;  // a free slot: no creature on the map
    type("rod");
    EXPECT_EQ(last_shown(), "rods 1+1 = 2");

    // Each bit stands for the entry of HerbEffects with the same number, so bits 0 and 5 must show
    // the names of entries 0 and 5, in that order.
    Plr.food_effects = (1u << 0) | (1u << 5);
    type("herb");
    t = shown();
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t[t.size() - 3], "Plr.Yrttivaikutus:");
    EXPECT_EQ(t[t.size() - 2], HerbEffects[0].name);
    EXPECT_EQ(t.back(), HerbEffects[5].name);

    type("tyo");
    t = shown();
    ASSERT_GE(t.size(), 7u);
    const char* expected[] = {"TYOAIKA_mod: 120 -> ", "og: 60 CF muutos: ", "TYOAIKA_mod: 120 -> ",
                              "og: 60 MF muutos: ", "TYOAIKA_mod: 120 -> ", "og: 60 CS muutos: ",
                              "og: 60 MS muutos: "};
    for (int k = 0; k < 7; ++k) {
        // Only the start of each of the last seven lines is compared, because the number that
        // follows "muutos: " is not settled here. The size check above keeps the index from going
        // below zero.
        const std::string& line = t[t.size() - 7 + k];
        EXPECT_EQ(line.rfind(std::string(" ") + expected[k], 0), 0u) << line;
    }

    type("fys");
    EXPECT_EQ(last_shown(), "Oikeakasi: 0.24 Vasen: 0.24 Jompikumpi: 0.24");
    type("embers");
    EXPECT_EQ(last_shown(), "60 minute embers: -1");
}

// What the commands read by name is installed: the recipe "raw" reads, the
// fatal wound's message and the catalogue's item types.
TEST_F(ConsoleItems, TheNamesTheCommandsReadAreInstalled) {
    RecipeEntry club;
    ASSERT_EQ(read_tekodata_entry(RECIPE_DIY, "Club", club), 1);
    EXPECT_STREQ(recipe_entry_name(club.header), "Club");
    // A key between dots is what a message that was not found reads as, so any other text means it
    // is installed.
    EXPECT_STRNE(message_by_key("FATAL_WOUND"), ".FATAL_WOUND.");
    for (const char* name : {"BOARD", "BRANCH", "WOODEN TUB", "BATTLEAXE", "CLUB", "KNIFE", "FISHING ROD"})
        EXPECT_GT(obj_template_by_name(name, 1), 0) << name;
}

TEST_F(ConsoleItems, ScenesApplyTheirScenarioAndEnd) {
    type("robscene");
    EXPECT_EQ(scenarios_applied, 1);
    EXPECT_EQ(scenario_applied, 3);
    type("lonely");
    EXPECT_EQ(scenario_applied, 4);
    type("aniscene");
    // The count stays at the 2 reached by "robscene" and "lonely", so the hook was not called a
    // third time.
    EXPECT_EQ(scenarios_applied, 2) << "no scenario begins with animals";
    EXPECT_EQ(last_shown(), "Not possible.");
    // This goes through the other hook, the one for the selection screen, and so has its own
    // counter.
    type("camp");
    EXPECT_EQ(scenario_screens, 1);
}

}  // namespace
