// What the quests of old lore and lost things find in the installation as
// a new game builds it: the old man's punt and the log it is carved from,
// the spruce twigs that free an animal from the forest cover, the old men,
// sages and carvers of every people, the beasts of the forest and the
// village animals that can go missing; the birds a thief snares, the
// jewellery and the land name of every people with lands of its own, and
// the stones and branches a village gathers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/platform.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_species.h"
#include "creatures/culture_goods.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/culture_regions.h"
#include "objects/item_catalogue.h"
#include "objects/object_store.h"
#include "support/play_folder.h"
#include "work/requirement_types.h"

namespace {

class QuestData : public ::testing::Test {
protected:
    void SetUp() override {
        reset_object_store();
        ASSERT_TRUE(make_folder("ITEMS"));
        install_folder[0] = 0;
        copy_text(character_name, "ITEMS");
        build_item_catalogue();
        character_name[0] = 0;
    }
    void TearDown() override { reset_object_store(); }
    PlayFolder play{false};
};

std::string name_of(const ObjectRecord& r) {
    char name[sizeof r.name + 1];
    copy_field(name, sizeof name, r.name, sizeof r.name);
    return name;
}

// The first item type meeting the requirement: its name, "" none.
std::string first_meeting(int requirement) {
    for (int i = 1; i < ITEM_TYPE_COUNT; ++i)
        if (ItemTypes[i].item_class != 0 && obj_meets_requirement_quietly(requirement, ItemTypes[i]))
            return name_of(ItemTypes[i]);
    return "";
}

TEST_F(QuestData, TheCatalogueHoldsThePuntTheLogAndTheSpruceTwigs) {
    // The old man's punt is made from this very name, exactly.
    const int punt = obj_template_by_name("Punt", 1);
    ASSERT_GT(punt, 0) << "the old man's punt has no \"Punt\" in the item catalogue";
    EXPECT_EQ(name_of(ItemTypes[punt]), "Punt");
    const int log = obj_template_by_name("LOG", 1);
    ASSERT_GT(log, 0) << "no \"LOG\" in the item catalogue";
    EXPECT_TRUE(obj_meets_requirement_quietly(200, ItemTypes[log]));
    EXPECT_NE(first_meeting(202), "") << "nothing meets requirement 202 (spruce twigs)";
}

TEST_F(QuestData, EveryPeopleHasItsOldMenSagesAndCarversAndTheForestItsBeasts) {
    for (int culture = 1; culture < 10; ++culture) {
        for (int kind : {560, 570, 580}) {
            SCOPED_TRACE(std::to_string(culture) + " " + std::to_string(kind));
            CreatureRecord c{};
            creature_template_for_culture(kind, culture, c, 0);
            EXPECT_EQ(c.kind, kind);
            EXPECT_EQ(c.cre_class, CRE_CLASS_HUMAN);
            EXPECT_NE(c.name[0], 0);
        }
    }
    for (int kind : {602, 605, 608, 611}) {
        creature_template(kind);
        EXPECT_EQ(CreScratch.kind, kind);
        EXPECT_NE(CreScratch.cre_class, 0) << kind;
        EXPECT_NE(CreScratch.cre_class, CRE_CLASS_HUMAN) << kind;
    }
    // Village animals are worth something to the village that misses them.
    for (int kind : {609, 610, 615, 616, 617, 619, 621}) {
        creature_template(kind);
        const CreatureRecord animal = CreScratch;
        EXPECT_EQ(animal.kind, kind);
        EXPECT_GT(animal_value(animal), 0.0f) << kind;
    }
}

// Every people with lands of its own has villages: the bird thief snares
// a bird of its lands, the thief's thanks are its jewellery, and an
// escorted traveller names its land. The failure lists the peoples that
// lack one of them.
TEST_F(QuestData, EveryPeopleWithLandsHasBirdsJewelleryAndALandName) {
    make_creature_templates();
    std::string no_birds, no_jewellery, no_land;
    for (int culture = 0; culture < CULTURE_NAME_CODES; ++culture) {
        if (!culture_has_area(culture)) continue;
        const std::string who = std::to_string(culture) + " (" + culture_name(culture) + ") ";
        bool birds = true, jewellery = true;
        // The pickers draw: every draw must find something.
        for (int draw = 0; draw < 40; ++draw) {
            const int bird = random_culture_template(culture, 4);
            if (bird == 0) {
                birds = false;
            } else {
                cre_template_to_scratch(bird, 0);
                birds = birds && CreScratch.name[0] != 0;
            }
            const int jewel = random_jewellery_name(culture);
            jewellery = jewellery && jewel > 0 && ItemTypes[jewel].item_class != 0;
        }
        if (!birds) no_birds += who;
        if (!jewellery) no_jewellery += who;
        if (culture_area_name(culture)[0] == 0) no_land += who;
    }
    EXPECT_EQ(no_birds, "") << "peoples without a bird to steal";
    EXPECT_EQ(no_jewellery, "") << "peoples without jewellery in the catalogue";
    EXPECT_EQ(no_land, "") << "peoples without a land name";
}

TEST_F(QuestData, TheCatalogueHoldsTheStonesAndBranchesAVillageGathers) {
    EXPECT_NE(first_meeting(300), "") << "nothing meets requirement 300 (sauna stones)";
    EXPECT_NE(first_meeting(203), "") << "nothing meets requirement 203 (branches)";
}

}  // namespace
