// Barter: a village's history shifts its prices and notes generous offers;
// how close an offer comes in words; the reasons a person refuses an item,
// one fixture item for each check; what an offer comes to.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/platform.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/map_layers.h"
#include "objects/map_kinds.h"
#include "objects/flora.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "objects/ownership.h"
#include "society/barter.h"
#include "society/conversation.h"
#include "society/villages.h"
#include "support/kept_globals.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "ui/input.h"
#include "ui/message_line.h"

#include "village_ground.h"

namespace {

constexpr int PERSON = 3;

class Barter : public ::testing::Test {
protected:
    void SetUp() override {
        // Naming a carcass may read the creature file of the character.
        copy_text(kept_name, character_name);
        copy_text(character_name, "TESTER");
        make_folder("TESTER");
        reset_creature_tables();
        reset_map_object_table();
        reset_object_store();
        reset_villages();
        reset_conversation();
        kept_plr = Plr;
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.map_name, "ZOOMMAP");
        is_world_map();
        // An unknown plant goes by its kind here, not by a name an earlier
        // test's game drew from the unknown-names table.
        std::memset(unknown_plant_names, 0, sizeof unknown_plant_names);
        Plr.body_weight = 160;
        messages_suppressed = true;
        skip_message_pauses = true;
        CreatureRecord& c = Cre[PERSON];
        std::memset(&c, 0, sizeof c);
        c.cre_class = CRE_CLASS_HUMAN;
        copy_text(c.name, "tribesman");
        c.lauma = VILLAGE;
        c.weight = 70.0f;
        c.sotu = 2003;
        CreSlotRefs[PERSON] = 2003;
        put_object_on_map(MK_CREATURE, 200, 200, CRE_REF_BASE + PERSON, 1);
        talk.talk_target = PERSON;
        talk.chat_mode = CHAT_TRADE;
        talk.talk_village_id = VILLAGE;
        std::memset(&talk.talk_village, 0, sizeof talk.talk_village);
    }
    void TearDown() override {
        reset_conversation();
        reset_creature_tables();
        reset_map_object_table();
        reset_villages();
        Plr = kept_plr;
        messages_suppressed = false;
        skip_message_pauses = false;
        reset_creature_tables();
        copy_text(character_name, sizeof character_name, kept_name);
    }

    // A stored item worth `price` (whole, of grade 3).
    static int item(const char* name, uint8_t cls = ITEM_TOOL, float price = 40.0f, float weight = 1.0f) {
        ObjectRecord r;
        obj_clear_record(r);
        r.item_class = cls;
        r.kind = 300;
        copy_text(r.name, name);
        r.weight = r.full_weight = weight;
        r.price = price;
        return obj_store_new(r);
    }
    static int changed(int id, void (*change)(ObjectRecord&)) {
        ObjectRecord r;
        obj_record(id, r);
        change(r);
        return obj_store_new(r);
    }

    PlayFolder folder;  // the message catalogue, the character folder
    PlayerRecord kept_plr;
    char kept_name[sizeof character_name];
    KeptGlobals kept_{unknown_plant_names};
};

TEST_F(Barter, AVillagesHistoryShiftsItsPricesAndNotesGenerosity) {
    VillageRecord& v = talk.talk_village;
    // Generous: at least 1.2 times a price above 40.
    EXPECT_TRUE(note_generosity(50, 41));
    EXPECT_NEAR(v.generosity, 7.2f, 1e-4);
    EXPECT_FALSE(note_generosity(60, 40));
    EXPECT_NEAR(v.generosity, 7.2f, 1e-4);
    // With forgiven debt a surplus pays it down, never below 0.
    v.everdebt = 100;
    EXPECT_FALSE(note_generosity(130, 100));
    EXPECT_FLOAT_EQ(v.everdebt, 70);
    EXPECT_FALSE(note_generosity(200, 100));
    EXPECT_FLOAT_EQ(v.everdebt, 0);

    struct Case {
        float credit, everdebt, generosity, value, quoted;
    } cases[] = {
        {0, 100, 0, 150, 180}, {0, 100, 0, 250, 275},  // half the value below the forgiven debt: x 1.2
        {30, 100, 0, 100, 70},                         // a credit comes first
        {0, 0, 60, 100, 80},   {0, 0, 40, 100, 90},    // generosity above half the value: x 0.8
        {0, 0, 0, 100, 100},
    };
    for (const Case& c : cases) {
        v.credit = c.credit;
        v.everdebt = c.everdebt;
        v.generosity = c.generosity;
        EXPECT_NEAR(quote(c.value), c.quoted, 1e-3) << c.value << " " << c.credit << " " << c.everdebt;
    }
    // Only a village's trader goes by its history.
    v.everdebt = 100;
    Cre[PERSON].lauma = 0;
    EXPECT_FLOAT_EQ(quote(150), 150);
    EXPECT_FALSE(note_generosity(100, 41));
}

TEST_F(Barter, AnOfferIsToldInWordsByHowCloseItComes) {
    struct Case {
        float offered, asked;
        const char* words;
    } cases[] = {
        {19, 20, "is just a few more things away"}, {17, 20, "is pleasantly close"},
        {5, 10, "needs to be doubled"},             {3, 10, "is a good start"},
        {1, 20, "is very marginal"},                {5, 0, "is just a few more things away"},
    };
    for (const Case& c : cases) EXPECT_STREQ(closeness_text(c.offered, c.asked), c.words) << c.offered << "/" << c.asked;
    struct Part {
        float part, whole;
        const char* words;
    } parts[] = {{95, 100, "almost all"}, {35, 100, "less than half"}, {3, 10, "one third"},
                 {6, 100, "just a little"}, {1, 20, "very, very little"}, {5, 0, "almost all"}};
    for (const Part& p : parts) EXPECT_STREQ(fraction_text(p.part, p.whole), p.words) << p.part << "/" << p.whole;
}

TEST_F(Barter, EachRefusalHasItsReasonInItsOrder) {
    const int axe = item("axe");
    // What the player asked of the person.
    wanted_list[0] = WantedEntry{1, item("fishing net"), 1, 0, {}};
    wanted_count = 1;
    // A tied animal on a leash: the leash names it by its identity, as
    // tying it does. A rope with nothing on it is a trade good like any
    // other, whoever stands in the first slots of the creature table.
    CreatureRecord& sheep = Cre[7];
    std::memset(&sheep, 0, sizeof sheep);
    sheep.cre_class = 10;
    sheep.sotu = 2007;
    CreSlotRefs[7] = 2007;
    put_object_on_map(MK_CREATURE, 201, 200, CRE_REF_BASE + 7, 1);
    CreatureRecord& dog = Cre[0];
    std::memset(&dog, 0, sizeof dog);
    dog.cre_class = 10;
    dog.sotu = 2000;
    CreSlotRefs[0] = 2000;
    put_object_on_map(MK_CREATURE, 202, 200, CRE_REF_BASE, 1);
    const int leash = changed(item("leash"), [](ObjectRecord& r) {
        r.subclass = 9;
        r.link = 2007;
    });
    const int rope = changed(item("rope"), [](ObjectRecord& r) { r.subclass = 9; });
    // A leash whose animal is gone holds nothing either.
    const int loose = changed(item("leash"), [](ObjectRecord& r) {
        r.subclass = 9;
        r.link = 7;
    });
    struct Case {
        const char* what;
        int id;
        int count;
        int flags;
        bool taken;
        const char* reason;
    } cases[] = {
        {"the village's own unpaid goods for a debt",
         changed(axe, [](ObjectRecord& r) { r.ownerID = VILLAGE; r.ownflag = OWN_UNPAID; }), 1, ACCEPT_FOR_DEBT, true, ""},
        {"what the player wants", item("fishing net"), 1, 0, false, "It's you who wants fishing nets, not me."},
        {"a leash with its animal", leash, 1, 0, false, ""},
        {"a rope with nothing on it", rope, 1, 0, true, ""},
        {"a leash whose animal is gone", loose, 1, 0, true, ""},
        {"too heavy", item("boulder", ITEM_TOOL, 40, 500), 1, 0, false,
         "I'm afraid that boulder is too much for me to carry right now."},
        {"too heavy, several", item("log", ITEM_TIMBER, 40, 150), 3, 0, false,
         "I wouldn't want to reject those logs, but I'm too burdened to carry them."},
        {"spoilt", changed(item("bread", ITEM_FOOD), [](ObjectRecord& r) { r.spoilage_days = SPOILED; }), 1, 0, false,
         "Spoiled bread? No thank you."},
        {"a rotten hide", changed(item("hide", ITEM_SKIN), [](ObjectRecord& r) { r.spoilage_days = SPOILED; }), 1, 0,
         false, "Rotten hide? No thank you."},
        {"poor food", changed(item("bread", ITEM_FOOD), [](ObjectRecord& r) { r.quality = 1; }), 1, 0, false,
         "Stale bread? No thank you."},
        {"not needed", changed(item("bark"), [](ObjectRecord& r) { r.kind = 434; }), 1, 0, false,
         "Bark? Those aren't needed."},
        {"a carcass", item("hare", ITEM_CARCASS), 1, 0, false, "You try to trade with carcass? No thanks."},
        {"another village's", changed(axe, [](ObjectRecord& r) { r.ownerID = OTHER_VILLAGE; r.ownflag = OWN_UNPAID; }),
         1, 0, false, "That axe is not yours."},
        {"poor quality", changed(axe, [](ObjectRecord& r) { r.quality = 1; }), 1, 0, false,
         "That axe is not of quality I expect."},
        {"an unknown plant", changed(item("herb", ITEM_PLANT), [](ObjectRecord& r) { r.un_id = 2; }), 1, 0, false,
         "I certainly don't want your unknown herb."},
        {"an untanned hide", item("hide", ITEM_SKIN), 1, 0, false, "Have that hide tanned first then let's see about it."},
        {"worth too little", item("pebble", ITEM_TOOL, 0.1f), 1, 0, false, "That pebble is unworthy in this barter."},
        {"a good axe", axe, 1, 0, true, ""},
        {"spoilt, but skipping the wants",
         changed(item("bread", ITEM_FOOD), [](ObjectRecord& r) { r.spoilage_days = SPOILED; }), 1, ACCEPT_SKIP_WANTS,
         false, "Spoiled bread? No thank you."},
        {"poor quality, skipping the wants", changed(axe, [](ObjectRecord& r) { r.quality = 1; }), 1,
         ACCEPT_SKIP_WANTS, true, ""},
    };
    talk.asking_value = 100;
    for (const Case& c : cases) {
        EXPECT_EQ(accept_offered_item(c.id, c.count, c.flags), c.taken) << c.what;
        EXPECT_STREQ(goods_refusal, c.reason) << c.what;
    }
    // A foreign trader wants tanned furs only.
    Cre[PERSON].cre_status = 5;
    EXPECT_FALSE(accept_offered_item(axe, 1, 0));
    EXPECT_STREQ(goods_refusal, "We want furs - tanned furs. Thick and fine furs of the north. You understand?");
    const int fur = changed(item("fur", ITEM_SKIN), [](ObjectRecord& r) { r.kind = 412; });
    EXPECT_TRUE(accept_offered_item(fur, 1, 0));
    Cre[PERSON].cre_status = 0;
    // A person who carries fifty of a cheap thing wants no more.
    Cre[PERSON].inv_id[0] = axe;
    Cre[PERSON].inv_count[0] = 50;
    EXPECT_FALSE(accept_offered_item(axe, 1, 0));
    EXPECT_STREQ(goods_refusal, "I don't need any more axes.");
    wanted_count = 0;
}

TEST_F(Barter, AVillageThatHasEnoughOfAThingRefusesMore) {
    // Four villagers on the map: at most two of kind 403.
    for (int s = 10; s < 14; ++s) {
        CreatureRecord& c = Cre[s];
        std::memset(&c, 0, sizeof c);
        c.cre_class = CRE_CLASS_HUMAN;
        c.lauma = VILLAGE;
        CreSlotRefs[s] = 2000 + s;
    }
    const int pot = changed(item("pot"), [](ObjectRecord& r) { r.kind = 403; });
    Cre[10].inv_id[0] = pot;
    Cre[10].inv_count[0] = 2;
    talk.asking_value = 10;
    EXPECT_TRUE(accept_offered_item(pot, 1, 0)) << "two are not more than two";
    // The count is kept through the talk until the goods change.
    Cre[11].inv_id[0] = pot;
    Cre[11].inv_count[0] = 1;
    EXPECT_TRUE(accept_offered_item(pot, 1, 0)) << goods_refusal;
    forget_village_stock();
    EXPECT_FALSE(accept_offered_item(pot, 1, 0));
    EXPECT_STREQ(goods_refusal, "No thanks. We have enough pots already.");
}

TEST_F(Barter, AnOfferThatMeetsThePriceMakesADealAndAFullPileAsksForANewOffer) {
    const int axe = item("axe", ITEM_TOOL, 8);
    // A full pile: nothing more can be added, and it is short of the price.
    for (int i = 0; i < OFFER_PILE_SLOTS; ++i) {
        talk.offer_id[i] = axe;
        talk.offer_count[i] = 1;
    }
    EXPECT_NEAR(pile_value(), 20 * 8, 1e-3);
    EXPECT_NEAR(pile_weight(), 20, 1e-3);
    talk.asking_value = 1000;
    evaluate_offer(0);
    EXPECT_EQ(talk.trade_state, 0);
    // A credit that covers the rest makes the deal in a trade.
    talk.talk_village.credit = 900;
    evaluate_offer(0);
    EXPECT_EQ(talk.trade_state, 2);
    // Nothing asked: any offer will do, with nothing divided by it.
    talk.trade_state = 1;
    talk.talk_village.credit = 0;
    talk.asking_value = 0;
    evaluate_offer(0);
    EXPECT_EQ(talk.trade_state, 2);
    clear_trade_piles();
    EXPECT_EQ(talk.offer_id[0], 0);
    EXPECT_EQ(talk.third_list[19], -1000);
}

TEST_F(Barter, OfferedItemsLeaveThePackAndEachReasonIsSaidOnce) {
    const int axe = item("axe");
    const int pebble = item("pebble", ITEM_TOOL, 0.1f);
    const int stone = item("stone", ITEM_TOOL, 0.1f);
    Plr.plr_inv_id[0] = axe;
    Plr.plr_inv_count[0] = 1;
    Plr.plr_inv_id[1] = pebble;
    Plr.plr_inv_count[1] = 1;
    Plr.plr_inv_id[2] = stone;
    Plr.plr_inv_count[2] = 1;
    talk.asking_value = 100;
    {
        QueuedKeys keys({'+', KEY_SPACE});
        offer_items(0);
    }
    EXPECT_EQ(talk.offer_id[0], axe);
    EXPECT_EQ(talk.offer_count[0], 1);
    EXPECT_EQ(talk.offer_id[1], 0);
    EXPECT_EQ(Plr.plr_inv_id[0], pebble) << "the axe left the pack";
    EXPECT_EQ(Plr.plr_inv_id[1], stone);
    EXPECT_STREQ(goods_refusal, "That stone is unworthy in this barter.");
}

}  // namespace
