// Plant knowledge: the file and its dump, the first knowledge of a new
// character, disguise codes, finding a plant's record, identifying every
// item of a species, effects learnt by eating, and the yields of plants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/files.h"
#include "console/console.h"
#include "creatures/creature_species.h"
#include "game/player.h"
#include "herb_fixture.h"
#include "maps/map_view.h"
#include "support/kept_globals.h"
#include "support/key_script.h"
#include "support/screen_session.h"
#include "ui/message_line.h"

namespace {

using herb_fixture::PlantWork;
using work_fixture::item;
using work_fixture::PX;
using work_fixture::PY;

struct Herblore : PlantWork {
    // A knowledge record of the named plant in the slot.
    static void put(int slot, const char* name, int unid = 1) {
        HerbloreRecord& r = herblore[slot];
        std::memset(&r, 0, sizeof r);
        r.plant = item(ITEM_PLANT, 431, name, "berry/berries");
        r.unid = uint8_t(unid);
        r.ML = 40;
    }
};

TEST_F(Herblore, RecordsAreSavedPackedAndReadBackWhole) {
    put(0, "Cowberry");
    put(2, "Bilberry");
    put(5, "Crowberry");
    ASSERT_TRUE(write_herblore());
    const std::string file = folder.read("T/HERBLORE.DAT");
    ASSERT_EQ(file.size(), 1272u);
    EXPECT_EQ(std::string(file.c_str() + 4 + 9), "Cowberry");
    EXPECT_EQ(std::string(file.c_str() + 424 + 4 + 9), "Bilberry");
    EXPECT_EQ(std::string(file.c_str() + 848 + 4 + 9), "Crowberry");
    const std::string dump = folder.read("kasvio_debug.txt");
    EXPECT_EQ(dump.find("#0 "), 0u);
    EXPECT_NE(dump.find("\n#2 [tieto:0] Bilberry (unid:1) (ML:40) (HERBLORE:0) (COMMONNESS:25)\n"), std::string::npos);
    EXPECT_NE(dump.find("\n#5 "), std::string::npos);

    // Read back, the gap closes: the three records are slots 0-2.
    read_herblore();
    EXPECT_STREQ(herblore[0].plant.name, "Cowberry");
    EXPECT_STREQ(herblore[1].plant.name, "Bilberry");
    EXPECT_STREQ(herblore[2].plant.name, "Crowberry");
    EXPECT_EQ(herblore[5].plant.name[0], 0);
}

TEST_F(Herblore, WholeRecordsLoadNulEndedAMissingFileLeavesTheTableEmptyAndACutOneIsKeptAside) {
    put(7, "Cowberry");
    read_herblore();  // no file yet
    EXPECT_EQ(herblore[7].plant.name[0], 0);

    std::string bytes(3 * 424, '\0');
    for (int i = 0; i < 3; ++i) {
        HerbloreRecord r{};
        std::memset(r.plant.name, 'A' + i, sizeof r.plant.name);  // no NUL of its own
        r.unid = 1;
        std::memcpy(&bytes[size_t(i) * 424], &r, sizeof r);
    }
    folder.write("T/HERBLORE.DAT", bytes);
    read_herblore();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(strnlen(herblore[i].plant.name, sizeof herblore[i].plant.name), 39u) << i;
        EXPECT_EQ(herblore[i].plant.name[0], 'A' + i);
    }
    EXPECT_EQ(herblore[3].plant.name[0], 0);

    // The cut-off tail of a fourth: not whole, and no save vouches for an
    // earlier copy. It is kept aside, the player is told, and the knowledge
    // starts as a new character's, a record for each plant of the flora.
    bytes += std::string(28, 'Z');
    folder.write("T/HERBLORE.DAT", bytes);
    const int plants = load_flora_index();
    ASSERT_GT(plants, 0);
    read_herblore();
    EXPECT_EQ(folder.read("T/HERBLORE.DAT.BAD"), bytes);
    EXPECT_NE(std::string(last_message).find("HERBLORE.DAT.BAD"), std::string::npos) << last_message;
    int records = 0;
    for (const HerbloreRecord& r : herblore) {
        if (r.plant.name[0] == 0) continue;
        ++records;
        hae_asciidata(r.plant.name);
        EXPECT_STRNE(asciidata_header, "") << r.plant.name << " is no plant of the flora";
    }
    EXPECT_EQ(records, plants);
    EXPECT_NE(herblore[0].plant.name[0], 0) << "the records start at the first";
}

// The developer's list of the records leaves every listed species
// untested (taken as identified from then on).
TEST_F(Herblore, TheDevelopersListLeavesEverySpeciesUntested) {
    put(0, "Cowberry", 7);
    put(3, "Bilberry", 1);
    ScreenSession screen;
    KeyScriptSeam keys(folder, "[ESC]\n");
    show_herb_list();
    EXPECT_EQ(herblore[0].unid, 0);
    EXPECT_EQ(herblore[3].unid, 0);
    EXPECT_EQ(herblore[1].plant.name[0], 0) << "an empty record stays empty";
}

// The table has room for 100 records and a save writes no more: a file of
// 101 whole records is no save's, and the 101st never lands on the first.
TEST_F(Herblore, AFileOfMoreRecordsThanTheTableHoldsIsKeptAsideNotReadOverItself) {
    std::string bytes(101 * 424, '\0');
    for (int i = 0; i < 101; ++i) {
        HerbloreRecord r{};
        format_text(r.plant.name, sizeof r.plant.name, "Plant %d", i);
        r.unid = 1;
        std::memcpy(&bytes[size_t(i) * 424], &r, sizeof r);
    }
    folder.write("T/HERBLORE.DAT", bytes);
    ASSERT_GT(load_flora_index(), 0);
    read_herblore();
    EXPECT_STRNE(herblore[0].plant.name, "Plant 100");
    EXPECT_EQ(folder.read("T/HERBLORE.DAT.BAD"), bytes);
    EXPECT_NE(std::string(last_message).find("HERBLORE.DAT.BAD"), std::string::npos) << last_message;
}

TEST_F(Herblore, TheFirstKnowledgeFollowsCommonnessCultureAndLevel) {
    flora(".Wildherb. [flower]\n[NAME:wildherb][COMMONNESS:25]\n\n"
          ".Commonherb. [flower]\n[NAME:commonherb][COMMONNESS:25][HERB_COMMON:eastern]\n\n"
          ".Ownherb. [flower]\n[NAME:ownherb][HERB_KNOWN:eastern]\n\n");
    Plr.culture = 0;  // an eastern culture
    ASSERT_TRUE(text_mentions_culture("eastern", Plr.culture));
    seed_random(11);
    const ObjectRecord wild = plant("Wildherb"), common = plant("Commonherb"), own = plant("Ownherb");
    constexpr int ROLLS = 100000;
    int wild_known = 0, common_known = 0, own_known = 0, least = 100, most = 0;
    for (int i = 0; i < ROLLS; ++i) {
        const HerbKnowledge k = roll_initial_herb_knowledge(wild);
        if (k.known) ++wild_known;
        else {
            least = std::min(least, k.difficulty);
            most = std::max(most, k.difficulty);
        }
        common_known += roll_initial_herb_knowledge(common).known;
        own_known += roll_initial_herb_knowledge(own).known;
    }
    EXPECT_NEAR(100.0 * wild_known / ROLLS, 13.0, 0.3);
    EXPECT_NEAR(100.0 * common_known / ROLLS, 32.95, 0.4);
    EXPECT_EQ(own_known, ROLLS);
    EXPECT_EQ(least, 2);
    EXPECT_EQ(most, 76);

    // A skilled herbalist's unknown plant is harder than the level.
    set_herblore(90);
    for (int i = 0; i < 200; ++i) {
        const HerbKnowledge k = roll_initial_herb_knowledge(wild);
        if (!k.known) {
            EXPECT_EQ(k.difficulty, 95);
        }
    }
}

TEST_F(Herblore, RegisteringGivesEachUnknownPlantItsOwnCodeAndRefreshesAKnownName) {
    seed_random(3);
    std::set<int> codes;
    for (int i = 0; i < 60; ++i) {
        char name[20];
        format_text(name, sizeof name, "Plant%d", i);
        herblore_store_plant(0, 30, item(ITEM_PLANT, 430, name));
    }
    for (int i = 0; i < 60; ++i) {
        EXPECT_GE(herblore[i].unid, 2);
        EXPECT_LE(herblore[i].unid, 99);
        EXPECT_EQ(herblore[i].ML, 30);
        codes.insert(herblore[i].unid);
    }
    EXPECT_EQ(codes.size(), 60u);
    // The same name again only refreshes the plant record.
    ObjectRecord again = item(ITEM_PLANT, 430, "Plant7");
    again.weight = 9.0f;
    herblore_store_plant(1, 0, again);
    EXPECT_FLOAT_EQ(herblore[7].plant.weight, 9.0f);
    EXPECT_GE(herblore[7].unid, 2);
    EXPECT_EQ(herblore[60].plant.name[0], 0);
    herblore_store_plant(1, 0, item(ITEM_PLANT, 430, "Known"));
    EXPECT_EQ(herblore[60].unid, 1);
}

TEST_F(Herblore, PlantsAndProductsFindTheirRecordAndName) {
    put(0, "Cowberry");
    put(1, "Turnip");
    const ObjectRecord berries = item(ITEM_FOOD, 431, "cowberries", "Cowberry");
    const ObjectRecord root = item(ITEM_FOOD, 433, "Turnip root", "Turnip");
    const ObjectRecord axe = item(ITEM_TOOL, 141, "axe", "AXE");
    EXPECT_EQ(herblore_index_of(herblore[1].plant), 1);
    EXPECT_EQ(herblore_index_of(berries), 0);
    EXPECT_EQ(herblore_index_of(root), 1);
    EXPECT_EQ(herblore_index_of(axe), -1);
    EXPECT_STREQ(herb_known_name(berries), "Cowberry");
    EXPECT_STREQ(herb_known_name(herblore[1].plant), "Turnip");
    EXPECT_STREQ(herb_known_name(axe), "unknown");
}

TEST_F(Herblore, IdentifyingASpeciesReachesItsTypesAndInstancesOnly) {
    put(0, "Cowberry", 17);
    put(1, "Bilberry", 18);
    ItemTypes[5] = item(ITEM_FOOD, 431, "cowberries", "Cowberry");
    ItemTypes[5].un_id = 17;
    ItemTypes[6] = item(ITEM_FOOD, 431, "bilberries", "Bilberry");
    ItemTypes[6].un_id = 18;
    ObjectRecord picked = ItemTypes[5];
    const int mine = obj_store_new(picked);
    ObjectRecord other = ItemTypes[6];
    const int theirs = obj_store_new(other);
    aseta_kasvitieto(0, 1);
    ObjectRecord r;
    EXPECT_EQ(ItemTypes[5].un_id, 1);
    EXPECT_EQ(obj_record(mine, r).un_id, 1);
    EXPECT_EQ(ItemTypes[6].un_id, 18);
    EXPECT_EQ(obj_record(theirs, r).un_id, 18);
    // register_herbs hands every record's code to its items.
    ItemTypes[5].un_id = 0;
    herblore[0].unid = 23;
    register_herbs();
    EXPECT_EQ(ItemTypes[5].un_id, 23);
}

TEST_F(Herblore, AFeltEffectBecomesKnownForEveryPlantThatCausedIt) {
    put(0, "Cowberry");
    put(1, "Bilberry");
    const ObjectRecord berries = item(ITEM_FOOD, 431, "cowberries", "Cowberry");
    record_felt_effects(berries, (1u << 5) | (1u << 1), 14);
    EXPECT_EQ(herblore[0].experience_hour[5], 14);
    mark_herb_effect_known(5);
    EXPECT_EQ(herblore[0].known_effects, 1u << 5);
    EXPECT_EQ(herblore[1].known_effects, 0u);
}

TEST_F(Herblore, TheEffectTableHasItsWordsInBitOrder) {
    EXPECT_STREQ(HerbEffects[0].name, "psychoactive");
    EXPECT_STREQ(HerbEffects[21].name, "antiseptic");
    EXPECT_EQ(HerbEffects[22].name[0], 0);
    EXPECT_EQ(HerbEffects[11].topical, 1);
    EXPECT_EQ(HerbEffects[11].internal, 0);
    EXPECT_EQ(effect_words_to_bits(0, "poisonous astringent  anti-microbial nonsense"),
              (1u << 5) | (1u << 11) | (1u << 20));
}

// ------------------------------------------------------------ examining

constexpr uint32_t NAUSEA = 1u << 1, POISONOUS = 1u << 5, ASTRINGENT = 1u << 11, SEDATIVE = 1u << 18;

TEST_F(Herblore, TheInformationListsShowWhatIsKnownOrWhatTheLevelAllows) {
    flora(".Testbrew. [flower]\n[NAME:testbrew][EFFECT_BOILED:sedative]\n\n");
    put(0, "Cowberry");
    put(1, "Testbrew");
    ObjectRecord berries = item(ITEM_FOOD, 431, "cowberries", "Cowberry");
    berries.un_id = 1;
    berries.effect_raw = NAUSEA | POISONOUS | ASTRINGENT;
    ObjectRecord brew = item(ITEM_PLANT, 437, "Testbrew", "testbrew");
    brew.un_id = 1;

    // Identified, 25 above the plant's difficulty: four lines allowed.
    set_herblore(65);
    EXPECT_EQ(herb_effect_lists(0, berries), 4) << "three effects and the edibility";
    EXPECT_EQ(herb_info.counts[HERB_ANY_FORM], 2);
    EXPECT_EQ(herb_info.counts[HERB_TOPICAL], 1);
    EXPECT_EQ(herb_info.edibility, 1);
    std::string page = herb_info_text(1);
    EXPECT_EQ(page.rfind("<red>It is not edible.<black><br><br>", 0), 0u) << page;
    EXPECT_NE(page.find("When applied topically"), std::string::npos) << page;
    EXPECT_NE(page.find("It's completely known to you."), std::string::npos) << page;

    // Unidentified and nothing known: nothing shown, the lines still counted.
    herblore[0].unid = 17;
    berries.un_id = 17;
    EXPECT_EQ(herb_effect_lists(0, berries), 0);
    EXPECT_EQ(herb_info.total, 3);
    // What was felt shows as it felt.
    herblore[0].known_effects = POISONOUS;
    EXPECT_EQ(herb_effect_lists(0, berries), 2);
    EXPECT_STREQ(herb_info.lines[HERB_ANY_FORM][0], HerbEffects[5].impression);

    // Effects only of the boiled plant come under "When boiled" only.
    EXPECT_EQ(herb_effect_lists(1, brew), 2);
    EXPECT_EQ(herb_info.counts[HERB_BOILED], 1);
    EXPECT_EQ(herb_info.edibility, 3);
    page = herb_info_text(2);
    EXPECT_NE(page.find("<blue>When boiled<black> it"), std::string::npos) << page;
    EXPECT_NE(page.find("not confident about recognizing it"), std::string::npos) << page;
    EXPECT_EQ(page.find("When eaten raw"), std::string::npos) << page;
}

struct Examining : Herblore {
    KeptGlobals kept_switches{roll_override};
    int cow_slot = -1, other_slot = -1;
    void SetUp() override {
        Herblore::SetUp();
        roll_override = 4;  // every roll superior: +10 to the score
        // Cowberries under their disguise, three effects felt; bilberries
        // carrying the same code (an older save) are another species.
        put(0, "Cowberry", 17);
        put(1, "Bilberry", 18);
        herblore[0].known_effects = NAUSEA | POISONOUS | ASTRINGENT;
        herblore[0].exam_hour = -1;
        ObjectRecord cow = item(ITEM_FOOD, 431, "cowberries", "Cowberry");
        cow.un_id = 17;
        cow.effect_raw = NAUSEA | POISONOUS | ASTRINGENT;
        ObjectRecord look_alike = item(ITEM_FOOD, 431, "bilberries", "Bilberry");
        look_alike.un_id = 17;
        cow_slot = carry(cow, 3);
        other_slot = carry(look_alike, 2);
    }
    int unid_in(int slot) const {
        ObjectRecord r;
        return obj_record(Plr.plr_inv_id[slot], r).un_id;
    }
};

TEST_F(Examining, TheScoreReckonsTheSpecimensAndTheLevelIdentifiesTheSpecies) {
    ScreenSession screen;
    // Level 30 against 40: the score (superior +10, four lines shown x 5)
    // carries it, the level does not.
    set_herblore(30);
    const int start = Plr.total_minutes;
    {
        KeyScriptSeam keys(folder, "[a]\n[SPACE]\n");
        examine_with_herblore();
    }
    EXPECT_TRUE(said("You reckon this plant could be")) << log();
    EXPECT_EQ(unid_in(cow_slot), 1);
    EXPECT_EQ(unid_in(other_slot), 17) << "another species keeps its code";
    EXPECT_EQ(herblore[0].unid, 17) << "the species is not identified";
    EXPECT_EQ(Plr.total_minutes - start, 2);
    EXPECT_EQ(herblore[0].exam_grade, 3);

    // Again within the hour at the same level: the grade is kept, no roll
    // and no time.
    roll_override = 3;
    const int again = Plr.total_minutes;
    {
        KeyScriptSeam keys(folder, "[a]\n[SPACE]\n");
        examine_with_herblore();
    }
    EXPECT_EQ(Plr.total_minutes, again);
    EXPECT_EQ(herblore[0].exam_grade, 3);

    // At level 45 the species itself is known: every item of it, types
    // and instances.
    roll_override = 4;
    set_herblore(45);
    ItemTypes[5] = item(ITEM_FOOD, 431, "cowberries", "Cowberry");
    ItemTypes[5].un_id = 17;
    ItemTypes[5].effect_raw = NAUSEA | POISONOUS | ASTRINGENT;
    Plr.plr_inv_id[cow_slot] = obj_store_new(ItemTypes[5]);
    const std::string before = log();
    {
        KeyScriptSeam keys(folder, "[a]\n[SPACE]\n");
        examine_with_herblore();
    }
    EXPECT_NE(log().find("You recognise the plant", before.size()), std::string::npos) << log().substr(before.size());
    EXPECT_EQ(herblore[0].unid, 1);
    EXPECT_EQ(ItemTypes[5].un_id, 1);
    EXPECT_EQ(unid_in(cow_slot), 1);
    EXPECT_EQ(unid_in(other_slot), 17);
}

// The two minutes of an examination pass in ten-second steps, the world
// going on at each; the debug messages tell the level and the score
// against the plant's difficulty.
TEST_F(Examining, AnExaminationTakesTwoMinutesInTenSecondSteps) {
    ScreenSession screen;
    KeptGlobals kept_debug{debug_messages_on};
    debug_messages_on = 1;
    set_herblore(30);
    static int steps = 0;
    steps = 0;
    spend_time_seams.update_map_objects = [] { ++steps; };
    const int start = Plr.total_minutes;
    {
        KeyScriptSeam keys(folder, "[a]\n[SPACE]\n");
        examine_with_herblore();
    }
    EXPECT_EQ(Plr.total_minutes - start, 2);
    EXPECT_EQ(steps, 12);
    // Superior (+10) and four lines shown (x 5): 30 + 30 against 40.
    EXPECT_TRUE(said("HERBML 30+30 = 60 kasviML 40")) << log();
}

// A patch beside the player examined at a level the score carries: every
// patch of its kind whose plant carries the species' code within ten
// columns of the player is recognised, however far north or south; one
// eleven columns off, a withered patch and another species' look-alike
// keep their code.
TEST_F(Examining, TheScoreReckonsThePatchesWithinTenColumnsOfThePlayer) {
    ScreenSession screen;
    set_herblore(30);
    ObjectRecord cow = item(ITEM_PLANT, 431, "Cowberry", "berry/berries");
    cow.un_id = 17;
    cow.effect_raw = NAUSEA | POISONOUS | ASTRINGENT;
    const int cow_id = obj_store_new(cow);
    ObjectRecord bil = item(ITEM_PLANT, 431, "Bilberry", "berry/berries");
    bil.un_id = 17;
    const int bil_id = obj_store_new(bil);
    struct Patch {
        const char* what;
        int dx, dy;
        uint8_t kind;
        int plant;
        bool recognised;
    } patches[] = {
        {"the one examined", 1, 0, MK_PLANT_PATCH, cow_id, true},
        {"ten columns east, far south", 10, 60, MK_PLANT_PATCH, cow_id, true},
        {"ten columns west, far north", -10, -60, MK_PLANT_PATCH, cow_id, true},
        {"eleven columns east", 11, 0, MK_PLANT_PATCH, cow_id, false},
        {"withered beside him", 0, 1, MK_OCCUPIER_66, cow_id, false},
        {"a look-alike of another species", 2, 0, MK_PLANT_PATCH, bil_id, false},
    };
    int index[6];
    for (int i = 0; i < 6; ++i) {
        const Patch& p = patches[i];
        index[i] = put_object_on_map(p.kind, PX + p.dx, PY + p.dy, p.plant, 5);
        ASSERT_GE(index[i], 0);
    }
    screen_hooks.choose_target_location = [](int, const char*) {
        target_x = PX + 1;
        target_y = PY;
        return 250;
    };
    {
        KeyScriptSeam keys(folder, "[SPACE]\n");
        examine_with_herblore();
    }
    EXPECT_TRUE(said("You reckon this plant could be")) << log();
    for (int i = 0; i < 6; ++i) {
        ObjectRecord r;
        obj_record(Data[index[i]].DATA, r);
        EXPECT_EQ(r.un_id, patches[i].recognised ? 1 : 17) << patches[i].what;
    }
    EXPECT_EQ(herblore[0].unid, 17) << "the species is not identified";
}

// ------------------------------------------------------------ yields

struct Yields : PlantWork {};

TEST_F(Yields, EachKindYieldsItsPartsByTheDefinition) {
    flora(".Beet. (4) [root]\n[NAME:beet][ROOT_SIZE:L][ROOT_QUANTITY:2][CARB:9][PROTEIN:1]\n\n"
          ".Oat. [grain] [thresh] [straw]\n[NAME:oat][SEED_VOLUME:fistful][SEED_QUANTITY:3][CARB:60]\n\n"
          ".Mint. [flower]\n[NAME:mint][LEAF_VOLUME:pinch][NOSEED_NUTRITION:3][CARB:100][FAT:1]\n\n"
          ".Crowberry. [berry]\n[NAME:crowberry/crowberries][QUANTITY:4][CARB:10][FAT:1][PROTEIN:1]\n\n"
          ".Bare. [grass]\n[NAME:bare]\n\n");
    PlantYields y;
    plant_yields(y, plant("Beet"));
    EXPECT_EQ(y.slot[SLOT_FRUIT].item.kind, 433);
    EXPECT_STREQ(y.slot[SLOT_FRUIT].item.name, "Beet root");
    EXPECT_STREQ(y.slot[SLOT_FRUIT].item.skill, "Beet");
    EXPECT_FLOAT_EQ(y.slot[SLOT_FRUIT].item.weight, 100.0f / 151);
    EXPECT_EQ(y.slot[SLOT_FRUIT].quantity, 2);
    EXPECT_EQ(y.slot[SLOT_FRUIT].item.spoilage_days, 254);
    EXPECT_EQ(y.slot[SLOT_PLANT].quantity, HARVEST_PULL);

    plant_yields(y, plant("Oat"));
    EXPECT_EQ(y.slot[SLOT_PLANT].quantity, HARVEST_GRAIN);
    EXPECT_EQ(y.threshing, 2);
    EXPECT_EQ(y.thresh_flag, 1);
    EXPECT_EQ(y.slot[SLOT_SEED].item.kind, 435);
    EXPECT_STREQ(y.slot[SLOT_SEED].item.name, "Oat grains");
    EXPECT_FLOAT_EQ(y.slot[SLOT_SEED].item.weight, 50.0f / 453);
    EXPECT_EQ(y.slot[SLOT_SEED].quantity, 3);
    EXPECT_EQ(y.slot[SLOT_STRAW].quantity, 1);
    EXPECT_EQ(y.slot[SLOT_STRAW].item.kind, 429);
    EXPECT_STREQ(y.slot[SLOT_STRAW].item.name, "Oat straw");
    EXPECT_EQ(y.slot[SLOT_FRUIT].quantity, 0);

    // A pinch of leaves; three times the nutrients, clamped to a byte.
    plant_yields(y, plant("Mint"));
    const ObjectRecord& leaf = y.slot[SLOT_LEAF].item;
    EXPECT_EQ(leaf.kind, 436);
    EXPECT_EQ(leaf.unit, 2);
    EXPECT_FLOAT_EQ(leaf.weight, 0.05f);
    EXPECT_EQ(leaf.blunt, 255);
    EXPECT_EQ(leaf.edge, 3);
    EXPECT_STREQ(leaf.name, "Mint leaves");

    // Berries: the plural of the fruit, a count drawn up to QUANTITY.
    std::set<int> counts;
    for (int i = 0; i < 200; ++i) {
        plant_yields(y, plant("Crowberry"));
        counts.insert(y.slot[SLOT_FRUIT].quantity);
    }
    EXPECT_EQ(counts, (std::set<int>{1, 2, 3, 4}));
    EXPECT_STREQ(y.slot[SLOT_FRUIT].item.name, "crowberries");
    EXPECT_EQ(y.slot[SLOT_FRUIT].item.item_class, ITEM_FOOD);
    EXPECT_EQ(y.gather_minutes, 5);
    EXPECT_FLOAT_EQ(y.slot[SLOT_FRUIT].item.unit_price, 12 * 0.04f);

    // A plant with no part tags yields only its kind's slot.
    plant_yields(y, plant("Bare"));
    for (int s = SLOT_FRUIT; s < SLOT_PLANT; ++s) EXPECT_EQ(y.slot[s].quantity, 0) << s;
    EXPECT_EQ(y.slot[SLOT_PLANT].quantity, HARVEST_CUT);
}

TEST_F(Yields, SizeWordsWeighAndFlourIsNamedAsTheGrainIsKnown) {
    const struct {
        const char* word;
        float pounds;
    } sizes[] = {{"XS", 50.0f / 453}, {"S", 25.0f / 151}, {"M", 50.0f / 151},
                 {"L", 100.0f / 151}, {"XL", 150.0f / 151}, {"Q", 50.0f / 453}};
    for (const auto& s : sizes) EXPECT_FLOAT_EQ(size_class_weight(s.word), s.pounds) << s.word;

    herblore_store_plant(1, 0, item(ITEM_PLANT, 438, "Oat", "oat"));
    ObjectRecord grain = item(ITEM_FOOD, 435, "Oat grains", "Oat");
    grain.blunt = 60;
    ObjectRecord flour;
    flour_item(flour, grain, 2.0f);
    EXPECT_STREQ(flour.name, "oat-flour");
    EXPECT_EQ(flour.kind, 61);
    EXPECT_EQ(flour.quality & OBJ_GRADE_MASK, 3);
    EXPECT_TRUE(flour.quality & OBJ_GRADE_KNOWN);
    EXPECT_FLOAT_EQ(flour.weight, 2.0f);
    EXPECT_FLOAT_EQ(flour.unit_price, 60 * 0.04f * 1.5f);
    EXPECT_FLOAT_EQ(flour.price, flour.unit_price * 2.0f);
}

TEST_F(Yields, NamedPlantsComeFromTheirRecords) {
    flora(".Stingweed. [flower]\n[NAME:stingweed][FIBRE_YIELD:7]\n\n");
    herblore_store_plant(1, 0, plant("Stingweed"));
    ObjectRecord out = item(ITEM_TOOL, 1, "left alone");
    make_plant_object("stingweed", out);
    EXPECT_STREQ(out.name, "Stingweed");
    EXPECT_EQ(plant_fibre_yield(out), 3);
    // No match: the record kept by the last call.
    make_plant_object("hemp", out);
    EXPECT_STREQ(out.name, "Stingweed");
}

TEST_F(Yields, MoreThanAHundredPlantsStopTheStart) {
    std::string many;
    for (int i = 0; i < 101; ++i) many += ".P" + std::to_string(i) + ". [grass]\n[NAME:p]\n\n";
    folder.write("flora_zz_many.txt", many);
    EXPECT_EXIT(load_flora_index(), ::testing::ExitedWithCode(1), "flora_zz_many.txt");
}

}  // namespace

namespace {

TEST_F(Yields, ANewCharactersPlantsKnowTheirEffectWords) {
    std::memset(HerbEffects, 0, sizeof HerbEffects);  // as before any game has started
    folder.write("flora_zz_test.txt", ".Bitterleaf. [flower]\n[NAME:bitterleaf][EFFECT_RAW:poisonous astringent]\n\n");
    reset_object_store();
    load_flora_item_types();
    int found = 0;
    for (const ObjectRecord& t : ItemTypes) {
        if (std::strcmp(t.name, "Bitterleaf") != 0) continue;
        ++found;
        EXPECT_EQ(t.effect_raw, (1u << 5) | (1u << 11));
    }
    EXPECT_EQ(found, 1);
}

}  // namespace
