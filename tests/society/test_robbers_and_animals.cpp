// Robbers and animals for sale. A robber band of three stands by the
// player: its talk demands the player's goods and ends in a robbery, a
// fight or the player sent off. A village's animals: the first two of
// each kind kept, the third sold at a price of its meat, handed over with
// a rope; and a pet's name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/platform.h"
#include "base/text_ring.h"
#include "creatures/creature_files.h"
#include "creatures/creature_names.h"
#include "creatures/creature_record.h"
#include "creatures/task_queue.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/map_layers.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/item_catalogue.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/chat_screen.h"
#include "society/conversation.h"
#include "society/talk_ground.h"
#include "society/talk_loop.h"
#include "society/talk_topics.h"
#include "society/villages.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "ui/message_line.h"

namespace {

// Builds small scenes in the global creature, object and terrain tables, then drives the talk and
// sale routines over them and checks the transcript, the offered answers and the records left
// behind. The robber tests lay a band, load the player's pack, open the talk and feed it answer
// tags one at a time. The animal tests turn the player's world cell into a settlement and rebuild
// the sale list after each change of the herd, since names, prices and the handing over are read
// from that list. The last two check the price sum and the naming of a pet on their own.
constexpr int BAND = 77;
constexpr int ROBBER = 3;  // the one who talks; 4 and 5 are of its band

class RobbersAndAnimals : public TalkGround {
protected:
    void SetUp() override {
        TalkGround::SetUp();
        // Copied after the base has set up its ground, and put back before the base tears down,
        // because settlement_here() writes into this global layer and a left-over village would
        // reach later tests.
        kept_stored.assign(stored_world_terrain, stored_world_terrain + MAP_CELLS);
        build_item_catalogue();
    }
    void TearDown() override {
        std::copy(kept_stored.begin(), kept_stored.end(), stored_world_terrain);
        TalkGround::TearDown();
    }

    // Lays one creature in slot s, wiping what was there, so tied status, owner, tasks and
    // attitude start at zero. The record, its slot reference (slot 3 gets 2003) and its map object
    // are set together. The reference returned points into Cre itself, so a test may alter fields
    // afterwards and also see what the game changes.
    static CreatureRecord& place(int s, uint8_t cre_class, int kind, const char* name, int x, int y) {
        CreatureRecord& c = Cre[s];
        std::memset(&c, 0, sizeof c);
        c.cre_class = cre_class;
        c.kind = kind;
        copy_text(c.name, name);
        c.weight = 50.0f;
        c.base_weight = 50.0f;
        c.sotu = uint32_t(2000 + s);
        c.flee_threshold = 50;
        c.avoid_threshold = 50;
        CreSlotRefs[s] = int32_t(c.sotu);
        put_object_on_map(MK_CREATURE, x, y, CRE_REF_BASE + s, 1);
        c.Viimeisin_X = x;
        c.Viimeisin_Y = y;
        return c;
    }
    // Slots 3, 4 and 5 stand one, two and three squares east of the player. The shared lauma ties
    // them together, and each starts with a wandering task so that a test can see it dropped.
    void band() {
        for (int s = ROBBER; s <= ROBBER + 2; ++s) {
            CreatureRecord& c = place(s, CRE_CLASS_HUMAN, 530, "robber", PX + 1 + s - ROBBER, PY);
            c.cre_status = STATUS_ROBBER;
            c.lauma = BAND;
            c.Puuha[0] = 1;  // wandering about
            c.task_turns[0] = 9;
        }
        talk.talk_target = ROBBER;
    }
    // Stores the object and gives back its id only; the caller still has to put it in the pack.
    static int valuable(const char* name, float price) {
        ObjectRecord r;
        obj_clear_record(r);
        r.item_class = ITEM_VALUABLE;
        r.kind = 300;
        copy_text(r.name, name);
        r.price = price;
        r.weight = r.full_weight = 1.0f;
        return obj_store_new(r);
    }
    // Slot 0 is a valid find, so the test is for zero or more.
    static bool carries(int id) { return plr_find_inventory_item(id) >= 0; }
    // The player's world cell becomes a settlement site.
    static void settlement_here() { stored_world_terrain[map_index(plr_world_x(), plr_world_y())] = 239; }

    std::vector<uint8_t> kept_stored;
};

// ------------------------------------------------------------ robbers

TEST_F(RobbersAndAnimals, RobbersWithNothingToTakeSendTheWholeBandOff) {
    band();
    robbers_open();
    EXPECT_TRUE(said("You have to go away now and I mean it.")) << transcript();
    EXPECT_TRUE(said("You have few moments to leave this area if your life is precious to you. Now run!"));
    EXPECT_TRUE(said("waves at you to go away."));
    EXPECT_EQ(talk.exit_talk, 1);
    for (int s = ROBBER; s <= ROBBER + 2; ++s) {
        bool leaving = false;
        // The leaving task may sit in any slot of the queue but must have its 50 turns; the check
        // after the loop then wants it in front, where the wandering was.
        for (int k = 0; k < TASK_SLOTS; ++k)
            if (Cre[s].Puuha[k] == 151 && Cre[s].task_turns[k] == 50) leaving = true;
        EXPECT_TRUE(leaving) << "member " << s;
        EXPECT_EQ(Cre[s].Puuha[0], 151) << "the wandering is dropped, member " << s;
    }
}

TEST_F(RobbersAndAnimals, TheRobbersTalkDemandsNamesAndTakesTheGoods) {
    band();
    const int ring = valuable("Silver ring", 200.0f), cup = valuable("Gold cup", 300.0f);
    plr_give_item(ring, 1);
    plr_give_item(cup, 1);
    plr_recompute_carried_weight();
    robbers_open();
    EXPECT_TRUE(said("You carry something we want - and we will take it.")) << transcript();
    EXPECT_EQ(talk.no_goodbye, 1);
    for (const char* tag : {"[ROB QUERY]", "[ROB DEMAND]", "[ROB ALLOW]"}) EXPECT_TRUE(offered(tag)) << tag;
    dispatch_response("[ROB QUERY]");
    // The answers are made anew after each dispatch, so every step checks the set it leads to:
    // fighting is offered only once the player has resisted or heard the demand.
    EXPECT_TRUE(offered("[ROB RESIST]") && offered("[ROB DEMAND]") && offered("[ROB ALLOW]"));
    dispatch_response("[ROB RESIST]");
    EXPECT_TRUE(offered("[ROB FIGHT]") && offered("[ROB DEMAND]") && offered("[ROB ALLOW]"));
    EXPECT_FALSE(offered("[ROB QUERY]"));
    dispatch_response("[ROB DEMAND]");
    std::string lower;
    // The lines are joined in lower case so that capitals do not matter, with a newline after each
    // so that no match runs from one line into the next. The cup is named before the ring, though
    // the ring was given first.
    for (const std::string& line : talk_transcript) lower += lower_case_copy(line.c_str()) + std::string("\n");
    EXPECT_NE(lower.find("we want your gold cup and silver ring."), std::string::npos) << transcript();
    EXPECT_TRUE(offered("[ROB FIGHT]") && offered("[ROB ALLOW]"));
    EXPECT_EQ(talk.no_goodbye, 1);
    dispatch_response("[ROB ALLOW]");
    EXPECT_TRUE(said("snatches some of your items."));
    EXPECT_FALSE(carries(ring) || carries(cup));
    // The mark is the load left after the taking, not the load before it; the second meeting below
    // depends on that.
    EXPECT_FLOAT_EQ(Plr.robbery_load_mark, Plr.carried_load);
    EXPECT_EQ(Cre[ROBBER + 1].Puuha[0], 151);
    // Robbed, the player is let be until carrying more again.
    talk_transcript.clear();
    // Laying the band again wipes the leaving tasks and puts the wandering back. The robbery mark
    // is in the player's record and so outlives it.
    band();
    robbers_open();
    EXPECT_TRUE(said("You have to go away now and I mean it.")) << transcript();
}

TEST_F(RobbersAndAnimals, GivingInAtOnceTakesTheGoodsUnnamedAndAFightTurnsTheWholeBand) {
    band();
    const int ring = valuable("Silver ring", 200.0f);
    plr_give_item(ring, 1);
    plr_recompute_carried_weight();
    robbers_open();
    dispatch_response("[ROB ALLOW]");
    EXPECT_FALSE(carries(ring));
    EXPECT_FALSE(said("We want your")) << transcript();

    band();
    // The ring's robbery set the mark at the load then left; the cup's weight of 1 lifts the
    // player above it, so the band has a reason to stop him again.
    plr_give_item(valuable("Gold cup", 300.0f), 1);
    plr_recompute_carried_weight();
    robbers_open();
    dispatch_response("[ROB FIGHT]");
    EXPECT_TRUE(said("So'll be it, you fool!"));
    EXPECT_TRUE(said("lets out a loud whistle."));
    EXPECT_EQ(talk.exit_talk, 1);
    // place() zeroed the attitudes, so this bit can come only from the fight, and it must reach
    // the two who did not talk as well.
    for (int s = ROBBER; s <= ROBBER + 2; ++s) EXPECT_EQ(Cre[s].attitude_block[19] & 0x08, 0x08) << s;
}

// ------------------------------------------------------------ animals

TEST_F(RobbersAndAnimals, AVillageKeepsTwoOfAKindAndSellsTheThird) {
    EXPECT_EQ(list_animals_for_sale(), 0) << "no settlement here";
    // An empty list alone does not mean the animals are kept back: with none here this stays
    // false, and with the two cows below it turns true.
    EXPECT_FALSE(animals_kept_for_themselves());
    settlement_here();
    place(10, 8, 609, "cow", PX + 3, PY);
    place(11, 8, 609, "cow", PX + 4, PY);
    // A person marked domestic, a tied cow and the player's own are never
    // for sale.
    place(12, CRE_CLASS_HUMAN, 530, "tribesman", PX + 5, PY).bfdom = 0x02;
    place(13, 8, 609, "cow", PX + 6, PY).cre_status = CRE_STATUS_TIED;
    place(14, 8, 609, "cow", PX + 7, PY).owner = OWNER_PLAYER;
    EXPECT_EQ(list_animals_for_sale(), 0);
    EXPECT_TRUE(animals_kept_for_themselves());
    EXPECT_EQ(sale_animal_count(), 0);

    CreatureRecord& third = place(15, 8, 609, "cow", PX + 8, PY);
    third.sex_age = SEX_MALE;
    // Five cows now stand here, but the tied one and the player's own count for nothing. Of slots
    // 10, 11 and 15 the first two are kept, which leaves 15.
    ASSERT_EQ(list_animals_for_sale(), 1);
    ASSERT_EQ(sale_animal_count(), 1);
    EXPECT_EQ(first_sale_animal(), 15);
    EXPECT_NE(std::string(sale_animal_name(0)).find("cow"), std::string::npos) << sale_animal_name(0);
    EXPECT_GE(sale_animal_price(0), 0.0f);
    // A row past the end of the list gives an empty name.
    EXPECT_STREQ(sale_animal_name(5), "");

    // Bought: it comes to the player, is the player's, and a rope with it.
    talk.trade_subject = 0;
    // The trade subject is a row of the sale list, not a creature slot: row 0 is the cow in slot
    // 15.
    hand_over_animal();
    EXPECT_EQ(third.owner, OWNER_PLAYER);
    EXPECT_EQ(creature_x(15), PX);
    EXPECT_EQ(creature_y(15), PY);
    // Checked first, so that a catalogue without a rope is not taken for a failed handing over.
    ASSERT_NE(obj_template_by_name("ROPE", 1), 0) << "the catalogue has a rope";
    bool roped = false;
    ObjectRecord r;
    for (int s = 0; s < PLR_INV_SLOTS; ++s)
        if (Plr.plr_inv_id[s] != 0 && upper_case_copy(obj_record(Plr.plr_inv_id[s], r).name) == std::string("ROPE"))
            roped = true;
    EXPECT_TRUE(roped);
}

TEST_F(RobbersAndAnimals, TheSaleTopicSaysWhyNothingIsSold) {
    settlement_here();
    place(3, CRE_CLASS_HUMAN, 530, "tribesman", PX + 1, PY);
    talk.talk_target = 3;
    // The pass without animals must come first, since the cows laid in the second stay on the map.
    for (bool kept : {false, true}) {
        if (kept) {
            place(10, 8, 609, "cow", PX + 3, PY);
            place(11, 8, 609, "cow", PX + 4, PY);
        }
        list_animals_for_sale();
        talk.chat_mode = CHAT_BUY_ANIMAL;
        talk_transcript.clear();
        {
            // ESC ends the conversation loop, and the inner block ends the key script before the
            // next pass makes its own.
            KeyScriptSeam keys(folder, "[ESC]\n");
            conversation_loop();
        }
        EXPECT_TRUE(said(kept ? "Sorry, but the animals we have are kept for ourselves."
                              : "We don't have animals to sell here."))
            << transcript();
    }
}

TEST_F(RobbersAndAnimals, ADogCostsThreeTimesItsMeatThreeTimesOver) {
    struct Case {
        int kind;
        float weight, meat_price, price;
    };
    // A cow of 50 at 0.5 is 25 of meat, three times that 75, and a dog three times again, 225. For
    // 10.5 the plain product would be 15.75; the 18 expected is 6 times 3, so the rounding up
    // comes before the tripling.
    for (const Case k : {Case{618, 50.0f, 0.5f, 225.0f}, Case{609, 50.0f, 0.5f, 75.0f}, Case{609, 10.5f, 0.5f, 18.0f},
                         Case{609, 0.0f, 0.5f, 0.0f}})
        EXPECT_FLOAT_EQ(animal_sale_price(k.kind, k.weight, k.meat_price), k.price) << k.kind << " " << k.weight;
}

TEST_F(RobbersAndAnimals, APetKeepsItsNameUnlessANewOneIsTyped) {
    CreatureRecord& dog = place(9, 8, 618, "dog", PX + 1, PY);
    copy_text(dog.personal_name, sizeof dog.personal_name, "Musti");
    // Neither an empty entry nor a lone ESC character counts as a name: both return false and
    // leave the old name and the name_known bits alone.
    EXPECT_FALSE(give_pet_name(9, ""));
    const char esc[] = {27, 0};
    EXPECT_FALSE(give_pet_name(9, esc));
    EXPECT_STREQ(dog.personal_name, "Musti");
    EXPECT_EQ(dog.name_known, 0);
    EXPECT_TRUE(give_pet_name(9, "Halli the Third of the North"));
    // The long name is cut to its first 15 characters, and the call still counts as a success.
    EXPECT_STREQ(dog.personal_name, "Halli the Third");
    EXPECT_EQ(dog.name_known & 3, 3);
}

}  // namespace
