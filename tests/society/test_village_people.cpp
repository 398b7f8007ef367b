// The people of a village's cell as the game makes them: made from their
// templates and standing in the cell when the village is first visited, the
// villagers join it and know who they are, while a trader, an animal and a
// companion stay apart; the term a villager addresses the player by; a
// villager who dies leaves the village's members, also in the saved file;
// goods a villager takes back from the player are carried home as the
// village's and stored there; who greets the player on a visit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/platform.h"
#include "base/stubs.h"
#include "body/body_upkeep.h"
#include "creatures/creature_inventory.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_party.h"
#include "creatures/creature_society.h"
#include "creatures/village_reactions.h"
#include "creatures/creature_species.h"
#include "creatures/task_queue.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/markers.h"
#include "maps/world_files.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "objects/ownership.h"
#include "society/conversation.h"
#include "society/village_debts.h"
#include "society/standing.h"
#include "society/village_upkeep.h"
#include "society/villages.h"
#include "support/fixture_world.h"
#include "support/play_folder.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"

namespace {

class VillagePeople : public ::testing::Test {
protected:
    void SetUp() override {
        world = make_fixture_world("TESTER");
        load_world_files();
        std::memset(Markers, 0, sizeof Markers);
        reset_object_store();
        reset_villages();
        reset_creature_tables();
        reset_map_object_table();
        reset_task_queue();
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.name, "TESTER");
        Plr.days_played = 10;
        Plr.total_minutes = 10000;
        Plr.sex = 1;
        messages_suppressed = true;
        seed_random(3);
        // On the local map of the village's cell, its people not yet counted.
        v = world.village;
        id = assign_village_id(v.x, v.y, MARK_PEOPLE_PENDING);
        copy_text(Plr.map_name, "ZOOMMAP");
        Plr.zoom_origin_x = v.x;
        Plr.zoom_origin_y = v.y;
        cell = world_cell_local_rect(v.x, v.y);
        player_x = cell.x + 1;
        player_y = cell.y + 1;
    }
    void TearDown() override {
        messages_suppressed = false;
        std::memset(view_layer, 0, MAP_CELLS);
        reset_villages();
        reset_creature_tables();
        reset_map_object_table();
        std::memset(Markers, 0, sizeof Markers);
        copy_text(Plr.map_name, "BIGMAP");
    }

    // A creature of the kind made from its template, standing dx squares
    // into the cell: its slot.
    int make(int kind, int dx) {
        creature_template(kind);
        const int ref = append_and_load_creature(CreScratch);
        EXPECT_NE(ref, CRE_NO_CREATURE) << kind;
        const int slot = ref - CRE_REF_BASE;
        put_object_on_map(MK_CREATURE, cell.x + dx, cell.y + 10, ref, 1);
        return slot;
    }

    PlayFolder folder;
    FixtureWorld world;
    FixturePoint v{};
    int id = 0;
    MapRect cell{};
};

TEST_F(VillagePeople, TheCellsPeopleJoinTheVillageAndKnowWhoTheyAre) {
    ASSERT_GT(cell.w, 0);
    const int villager = make(KIND_PERSON, 3);
    const int trader = make(KIND_TRADER, 5);
    const int hare = make(KIND_HARE, 7);
    const int companion = make(KIND_PERSON, 9);
    cre_make_escortee(companion, 5);
    update_village_of_cell(v.x, v.y);

    struct Case {
        int slot;
        const char* what;
        int is_villager;
        int group;
        bool has_culture;
    } cases[] = {
        {villager, "a tribesman of the cell", 1, id, true},
        {trader, "a foreign trader", 0, 0, true},
        {hare, "a hare", 0, 0, false},
        {companion, "a companion", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cre_is_villager(c.slot), c.is_villager);
        EXPECT_EQ(cre_group_id(c.slot), c.group);
        EXPECT_EQ(cre_sotu(c.slot), Cre[c.slot].sotu);
        EXPECT_NE(cre_sotu(c.slot), 0u);
        if (c.has_culture) EXPECT_EQ(cre_culture(c.slot), Cre[c.slot].home_culture);
        else EXPECT_EQ(cre_culture(c.slot), -1);
    }
    EXPECT_NE(cre_culture(trader), cre_culture(villager));
    // The people joined: the cell's village no longer waits for them, and
    // only the villager is on its list.
    EXPECT_EQ(Markers[marker_slot(v.x, v.y)].village_flags & MARK_PEOPLE_PENDING, 0);
    EXPECT_EQ(village_population(id), 1);
    EXPECT_EQ(count_villagers_on_map(id), 1);
    // An empty slot or one out of range is nobody.
    EXPECT_EQ(cre_sotu(-1), 0u);
    EXPECT_EQ(cre_culture(CRE_SLOTS), -1);
    EXPECT_EQ(cre_is_villager(CRE_SLOTS), 0);
}

TEST_F(VillagePeople, AVillagerOfThePlayersPeopleAndVillageSpeaksAsOneOfItsOwn) {
    const int villager = make(KIND_PERSON, 3);
    update_village_of_cell(v.x, v.y);
    ASSERT_EQ(cre_group_id(villager), id);
    set_current_village(id);
    CurVillage.befriended = 1;  // the village counts the player its own
    Plr.culture = uint8_t(cre_culture(villager));
    EXPECT_STREQ(plr_address_term(villager, 0), "fellow");
    // Of another people, the same villager sees a well-known guest.
    Plr.culture = uint8_t(cre_culture(villager) + 1);
    EXPECT_STRNE(plr_address_term(villager, 0), "fellow");
    EXPECT_STRNE(plr_address_term(villager, 0), "stranger");
}

TEST_F(VillagePeople, AVillagerWhoDiesLeavesTheMembersAlsoInTheSavedFile) {
    const int first = make(KIND_PERSON, 3);
    const int second = make(KIND_PERSON, 5);
    update_village_of_cell(v.x, v.y);
    ASSERT_EQ(village_population(id), 2);
    const int32_t gone = int32_t(cre_sotu(first)), stays = int32_t(cre_sotu(second));
    cre_die(first, 0);
    ASSERT_TRUE(save_village_file());
    reset_villages();
    load_village_file();
    const VillageRecord r = load_village(id);
    int listed_gone = 0, listed_stays = 0;
    for (int32_t m : r.members) {
        listed_gone += m == gone;
        listed_stays += m == stays;
    }
    EXPECT_EQ(listed_gone, 0);
    EXPECT_EQ(listed_stays, 1);
}

// The goods the player took unpaid, taken back by a villager: carried by
// it, else by one of its people, else kept in the village's pool; carried
// home, they go to the village's stores and nobody carries them any more.
TEST_F(VillagePeople, GoodsTakenBackAreCarriedHomeAndStored) {
    struct Case {
        const char* what;
        bool taker_carries, ally_near;
        int carrier;  // 0 the taker, 1 its ally, -1 nobody: the pool
    } cases[] = {
        {"the taker carries them", true, true, 0},
        {"its arms are full, another of its people carries them", false, true, 1},
        {"nobody can, the pool keeps them", false, false, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        reset_creature_tables();
        reset_map_object_table();
        reset_villages();
        std::memset(Markers, 0, sizeof Markers);
        id = assign_village_id(v.x, v.y, MARK_PEOPLE_PENDING);
        const int taker = make(KIND_PERSON, 3);
        const int ally = k.ally_near ? make(KIND_PERSON, 5) : -1;
        update_village_of_cell(v.x, v.y);
        ASSERT_EQ(cre_group_id(taker), id);
        if (!k.taker_carries) Cre[taker].weight = 1.0f;  // too slight to carry anything
        ObjectRecord r{};
        r.item_class = ITEM_TOOL;
        r.weight = r.full_weight = 1.0f;
        r.price = 20.0f;
        copy_text(r.name, "Village pot");
        r.ownerID = id;
        r.x = int16_t(v.x);
        r.y = int16_t(v.y);
        r.ownflag = OWN_UNPAID;
        std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
        std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
        Plr.plr_inv_id[0] = obj_store_new(r);
        Plr.plr_inv_count[0] = 2;

        EXPECT_EQ(return_village_property(taker), 2);
        EXPECT_EQ(Plr.plr_inv_count[0], 0);
        const int carrier = k.carrier == 0 ? taker : k.carrier == 1 ? ally : -1;
        auto carried_goods = [](int slot) {
            int n = 0;
            for (int s = 0; s < 20; ++s)
                if (Cre[slot].inv_id[s] != 0 && (Cre[slot].inv_state[s] & CRE_GOODS_NOT_OWN)) n += Cre[slot].inv_count[s];
            return n;
        };
        set_current_village(id);
        int pooled = 0;
        for (int i = 0; i < VILLAGE_POOL_SLOTS; ++i) pooled += CurVillage.pool_counts[i];
        if (carrier < 0) {
            EXPECT_EQ(pooled, 2);
            continue;
        }
        EXPECT_EQ(pooled, 0);
        ASSERT_EQ(carried_goods(carrier), 2);
        ObjectRecord back{};
        for (int s = 0; s < 20; ++s)
            if (Cre[carrier].inv_state[s] & CRE_GOODS_NOT_OWN) obj_record(Cre[carrier].inv_id[s], back);
        EXPECT_EQ(back.ownflag & (OWN_UNPAID | OWN_TAKEN), 0) << "no longer owed";

        // Home again, the carrier puts them in the village's stores.
        EXPECT_EQ(cre_store_goods(carrier), 1);
        EXPECT_EQ(carried_goods(carrier), 0);
        int stored = 0;
        for (const MapObject& o : Data) {
            if (o.TYPE != MK_ITEM || !obj_id_is_valid(o.DATA)) continue;
            ObjectRecord lying{};
            obj_record(o.DATA, lying);
            if (lying.ownerID == id) stored += o.amount;
        }
        set_current_village(id);
        for (int i = 0; i < VILLAGE_POOL_SLOTS; ++i) stored += CurVillage.pool_counts[i];
        EXPECT_EQ(stored, 2);
    }
}

// Goods a villager brings home that find no storage place go to the
// village's pool; when the pool is full he carries them on as the village's,
// and nothing is lost.
TEST_F(VillagePeople, GoodsAFullPoolCantTakeStayWithTheirCarrier) {
    ASSERT_GT(cell.w, 0);
    const int carrier = make(KIND_PERSON, 3);
    update_village_of_cell(v.x, v.y);
    ASSERT_EQ(cre_group_id(carrier), id);
    ObjectRecord r{};
    r.item_class = ITEM_TOOL;
    r.weight = r.full_weight = 1.0f;
    r.price = 20.0f;
    copy_text(r.name, "Village pot");
    const int pot = obj_store_new(r);
    copy_text(r.name, "Stone");
    set_current_village(id);
    for (int i = 0; i < VILLAGE_POOL_SLOTS; ++i) {
        CurVillage.pool_ids[i] = obj_store_new(r);
        CurVillage.pool_counts[i] = 1;
    }
    std::memset(Cre[carrier].inv_id, 0, sizeof Cre[carrier].inv_id);
    std::memset(Cre[carrier].inv_count, 0, sizeof Cre[carrier].inv_count);
    ASSERT_TRUE(cre_add_item_tagged(carrier, pot, 2, CRE_GOODS_NOT_OWN));
    // On the world map no storage place takes anything.
    copy_text(Plr.map_name, "BIGMAP");
    is_world_map();
    EXPECT_EQ(cre_store_goods(carrier), 1);
    copy_text(Plr.map_name, "ZOOMMAP");
    is_world_map();
    int carried = 0;
    for (int s = 0; s < 20; ++s)
        if (Cre[carrier].inv_id[s] == pot && (Cre[carrier].inv_state[s] & CRE_GOODS_NOT_OWN))
            carried += Cre[carrier].inv_count[s];
    EXPECT_EQ(carried, 2);
}

// A villager greets a player the village knows well, or one who told the
// villager who he is, on a later visit, within eight squares and in view;
// once (a greeting in a talk counts), and no more than three of them a
// stay.
TEST_F(VillagePeople, VillagersGreetAPlayerTheyKnowOnceAndThreeAStay) {
    struct Case {
        const char* what;
        uint16_t meets, talks;
        int distance;
        bool seen;
        uint8_t marks;  // the villager's greeting bits before
        bool greets;
    } cases[] = {
        {"well known, near and seen", 20, 10, 8, true, 0, true},
        {"the first visit", 1, 10, 3, true, 0, false},
        {"no more than a guest", 9, 9, 3, true, 0, false},
        {"a guest who told the villager who he is", 9, 9, 3, true, PLAYER_INTRODUCED, true},
        {"introduced, but on the first visit", 1, 9, 3, true, PLAYER_INTRODUCED, false},
        {"greeted in a talk already", 20, 10, 3, true, GREETED_IN_TALK, false},
        {"nine squares away", 20, 10, 9, true, 0, false},
        {"out of view", 20, 10, 3, false, 0, false},
    };
    player_y = cell.y + 10;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        reset_creature_tables();  // a new stay
        reset_map_object_table();
        const int villager = make(KIND_PERSON, 1 + k.distance);
        Cre[villager].lauma = id;
        Cre[villager].greeting_bits = k.marks;
        set_current_village(id);
        CurVillage.meets = k.meets;
        CurVillage.talks = k.talks;
        std::memset(view_layer, k.seen ? ' ' : VIEW_UNSEEN, MAP_CELLS);
        villager_greet(villager);
        EXPECT_EQ((Cre[villager].greeting_bits & GREETED_ON_VISIT) != 0, k.greets);
    }
    // Five known villagers near the player: the first three greet, each
    // once.
    reset_creature_tables();
    reset_map_object_table();
    std::memset(view_layer, ' ', MAP_CELLS);
    set_current_village(id);
    CurVillage.meets = 20;
    CurVillage.talks = 10;
    int people[5];
    for (int n = 0; n < 5; ++n) {
        people[n] = make(KIND_PERSON, 2 + n);
        Cre[people[n]].lauma = id;
    }
    for (int round = 0; round < 2; ++round)
        for (int slot : people) villager_greet(slot);
    int greeted = 0;
    for (int n = 0; n < 5; ++n) {
        const bool did = Cre[people[n]].greeting_bits & GREETED_ON_VISIT;
        EXPECT_EQ(did, n < 3) << n;
        greeted += did;
    }
    EXPECT_EQ(greeted, 3);
}

// What a villager's greeting says follows the days since the player's last
// visit, not the number of visits: a player seen yesterday or four days ago
// is greeted plainly, also on the twentieth visit; after five days and more
// the words of a long absence come (one greeting in two).
TEST_F(VillagePeople, AGreetingTellsOfALongAbsenceByTheDaysAwayNotByTheVisits) {
    const char* const long_absence[] = {"It has been a while since we saw you.", "It has been a long time!",
                                        "We thought the forest had taken you.", "we had nearly forgotten your face!"};
    struct Case {
        const char* what;
        uint16_t meets;
        uint16_t days_away;
        bool long_words;
    } cases[] = {
        {"seen yesterday, the twentieth visit", 20, 1, false},
        {"four days away, the fortieth visit", 40, 4, false},
        {"five days away, the third visit", 3, 5, true},
        {"six days away, the twentieth visit", 20, 6, true},
        {"a month away", 20, 31, true},
    };
    player_y = cell.y + 10;
    std::memset(view_layer, ' ', MAP_CELLS);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        bool said_long = false;
        int greetings = 0;
        for (int visit = 0; visit < 12; ++visit) {
            reset_creature_tables();
            reset_map_object_table();
            reset_village_greetings();
            const int villager = make(KIND_PERSON, 3);
            Cre[villager].lauma = id;
            set_current_village(id);
            CurVillage.meets = k.meets;
            CurVillage.talks = 10;
            CurVillage.befriended = 1;  // a friend: greeted from the second visit
            CurVillage.meetgap = k.days_away;
            msg_var_text[0] = 0;
            villager_greet(villager);
            if (!(Cre[villager].greeting_bits & GREETED_ON_VISIT)) continue;
            ++greetings;
            for (const char* words : long_absence) said_long |= std::strstr(msg_var_text, words) != nullptr;
        }
        EXPECT_EQ(greetings, 12);
        EXPECT_EQ(said_long, k.long_words);
    }
}

// The village has word of the player's deeds: a villager who notices the
// player comes over and the talk opens on that word, once.
TEST_F(VillagePeople, TheVillagesWordIsToldOnceByAVillagerWhoNoticesThePlayer) {
    player_y = cell.y + 10;
    struct Case {
        const char* what;
        uint8_t alert;
        bool told;
    } cases[] = {{"it notices the player", 1, true}, {"it pays no heed", 0, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        reset_creature_tables();
        reset_map_object_table();
        const int villager = make(KIND_PERSON, 3);  // two squares east
        Cre[villager].lauma = id;
        Cre[villager].alert = k.alert;
        Cre[villager].attack_threshold = 100;  // one who stands up to the player
        // Facing the player: its step comes nearer whatever the draw (one
        // facing away may step aside and stay out of speaking range).
        Cre[villager].Suunta = 4;
        set_current_village(id);
        CurVillage.wom_pending = 1;
        talk.opening = 0;
        EXPECT_EQ(villager_react_to_player(villager), k.told ? 1 : 0);
        EXPECT_EQ(talk.opening, k.told ? OPENING_WORD_OF_MOUTH : 0);  // the talk of its opening
        if (k.told) {
            EXPECT_EQ(talk.opening, OPENING_WORD_OF_MOUTH);
            EXPECT_EQ(talk.talk_target, villager);
        }
        set_current_village(id);
        EXPECT_EQ(CurVillage.wom_pending, k.told ? 0 : 1);
        // Told, the word brings nobody over again.
        talk.opening = 0;
        villager_react_to_player(villager);
        EXPECT_EQ(talk.opening, 0);
    }
}

// The news of the player's thefts in a village nearby reaches the village:
// one of its people comes over and tells it, and on the player's next visit
// the news, told already, brings nobody over again (the village still
// holds it: nothing new came to be told).
TEST_F(VillagePeople, NewsOfTheftsIsComeOverWithOnceAndNotAtEveryVisit) {
    player_y = cell.y + 10;
    const int32_t source = assign_village_id(v.x + 8, v.y, 1);
    ASSERT_NE(source, id);
    VillageRecord robbed = load_village(source);
    robbed.soc = source;
    robbed.thefts = 3;
    robbed.incident_minute = Plr.total_minutes;
    ASSERT_TRUE(save_village(source, robbed));
    refresh_village_incidents(propagate_news(id, v.x, v.y), id);
    set_current_village(id);
    ASSERT_EQ(CurVillage.theft_news.count, 3);
    ASSERT_EQ(CurVillage.wom_pending, 1) << "word to tell";

    const int villager = make(KIND_PERSON, 3);  // two squares east
    Cre[villager].lauma = id;
    Cre[villager].alert = 1;
    Cre[villager].attack_threshold = 100;  // one who stands up to the player
    Cre[villager].Suunta = 4;              // facing the player
    talk.opening = 0;
    EXPECT_EQ(villager_react_to_player(villager), 1);
    EXPECT_EQ(talk.opening, OPENING_WORD_OF_MOUTH);
    set_current_village(id);
    EXPECT_EQ(CurVillage.pending_theft_news, 0) << "the word is told";
    EXPECT_EQ(CurVillage.trade_ban, 1) << "a thief's trade is stopped";

    // The next day's visit: the village's news is looked at anew as the
    // player enters its map.
    Plr.days_played += 1;
    Plr.total_minutes += 1440;
    refresh_village_incidents(propagate_news(id, v.x, v.y), id);
    set_current_village(id);
    EXPECT_EQ(CurVillage.theft_news.count, 3) << "the news stands";
    EXPECT_EQ(CurVillage.wom_pending, 0) << "nothing left to tell";
    talk.opening = 0;
    villager_react_to_player(villager);
    EXPECT_EQ(talk.opening, 0) << "nobody comes over with the told word";
}

}  // namespace
