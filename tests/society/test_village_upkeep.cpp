// A village living on while the player is away: its goods made on the first
// visit and left alone on a second the same day, the first-visit goods a
// small village lacks, the quest trigger's refusals and its log, the amount
// rule of the goods, dead people's records, and news of the player's deeds
// travelling between villages by distance.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/platform.h"
#include "base/stubs.h"
#include "base/text_ring.h"
#include "console/console.h"
#include "creatures/creature_files.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_species.h"
#include "creatures/creature_table.h"
#include "creatures/task_queue.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/local_store.h"
#include "maps/markers.h"
#include "maps/world_files.h"
#include "objects/flora.h"
#include "objects/item_catalogue.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/conversation.h"
#include "society/quest_records.h"
#include "society/quest_trigger.h"
#include "society/village_catch_up.h"
#include "society/village_upkeep.h"
#include "society/society_services.h"
#include "work/requirement_types.h"
#include "work/tracks.h"
#include "society/villages.h"
#include "support/fixture_world.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "ui/message_line.h"

namespace {

constexpr uint8_t OPEN_GROUND = 250;

class VillageUpkeep : public ::testing::Test {
protected:
    void SetUp() override {
        world = make_fixture_world("TESTER");
        load_world_files();
        std::memset(Markers, 0, sizeof Markers);
        reset_object_store();
        build_item_catalogue();
        reset_villages();
        reset_quests();
        reset_creature_tables();
        reset_map_object_table();
        reset_task_queue();
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.name, "TESTER");
        Plr.days_played = 40;
        Plr.month = 6;
        Plr.day = 10;
        Plr.total_minutes = 40 * 1440;
        messages_suppressed = true;
        seed_random(7);
        v = world.village;
        id = assign_village_id(v.x, v.y, MARK_PEOPLE_PENDING);
        copy_text(Plr.map_name, "ZOOMMAP");
        Plr.zoom_origin_x = v.x;
        Plr.zoom_origin_y = v.y;
        cell = world_cell_local_rect(v.x, v.y);
        for (int y = cell.y; y < cell.y + cell.h; ++y)
            for (int x = cell.x; x < cell.x + cell.w; ++x) terrain_layer[map_index(x, y)] = OPEN_GROUND;
        player_x = cell.x + 1;
        player_y = cell.y + 1;
    }
    void TearDown() override {
        messages_suppressed = false;
        std::memset(terrain_layer, 0, MAP_CELLS);
        reset_villages();
        reset_creature_tables();
        reset_map_object_table();
        reset_object_store();
        reset_quests();
        std::memset(Markers, 0, sizeof Markers);
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.map_name, "BIGMAP");
    }

    // `people` villagers standing in the cell, joined to the village, of
    // the culture given.
    void populate(int people, int culture) {
        for (int i = 0; i < people; ++i) {
            creature_template(KIND_PERSON);
            const int ref = append_and_load_creature(CreScratch);
            ASSERT_NE(ref, CRE_NO_CREATURE);
            put_object_on_map(MK_CREATURE, cell.x + 2 + i, cell.y + 40, ref, 1);
            slots.push_back(ref - CRE_REF_BASE);
        }
        update_village_of_cell(v.x, v.y);
        set_current_village(id);
        CurVillage.culture = uint8_t(culture);
        ASSERT_EQ(village_population(id), people);
    }

    // Item counts on the map by upper-cased name.
    static std::map<std::string, int> goods() {
        std::map<std::string, int> out;
        for (const MapObject& o : Data) {
            if (o.TYPE != MK_ITEM || !obj_id_is_valid(o.DATA)) continue;
            ObjectRecord r;
            obj_record(o.DATA, r);
            char name[sizeof r.name + 1];
            copy_field(name, sizeof name, r.name, sizeof r.name);
            std::string upper(name);
            for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
            out[upper] += o.amount;
        }
        return out;
    }
    // The pieces of dried or smoked fish that lie on the map: preserved
    // food made of the catalogue's raw fish ("Dried pike", "Smoked pike").
    static int fish_products() {
        ObjectRecord fish;
        obj_template_by_kind(490, fish);
        char fish_name[sizeof fish.name + 1];
        copy_field(fish_name, sizeof fish_name, fish.name, sizeof fish.name);
        const std::string raw = std::string(" ") + lower_case_copy(fish_name);
        int n = 0;
        for (const MapObject& o : Data) {
            if (o.TYPE != MK_ITEM || !obj_id_is_valid(o.DATA)) continue;
            ObjectRecord r;
            obj_record(o.DATA, r);
            const std::string name = lower_case_copy(r.name);
            const bool of_fish = name.size() > raw.size() && name.compare(name.size() - raw.size(), raw.size(), raw) == 0;
            if (of_fish && obj_meets_requirement_quietly(531, r)) n += o.amount;
        }
        return n;
    }
    static int of_kind(int kind) {
        int n = 0;
        for (const MapObject& o : Data) {
            if (o.TYPE != MK_ITEM || !obj_id_is_valid(o.DATA)) continue;
            ObjectRecord r;
            obj_record(o.DATA, r);
            if (r.kind == kind) n += o.amount;
        }
        return n;
    }

    PlayFolder folder;
    FixtureWorld world;
    FixturePoint v{};
    int id = 0;
    MapRect cell{};
    std::vector<int> slots;
};

TEST_F(VillageUpkeep, AFirstVisitStocksTheVillageAndASecondTheSameDayChangesNothing) {
    populate(10, 5);  // a people of fishers: 5 fish a head
    Marker& mk = Markers[marker_slot(v.x, v.y)];
    ASSERT_EQ(mk.last_visit, 0) << "never visited";
    maintain_villages_around(v.x, v.y);
    const auto first = goods();
    const int fish = fish_products();
    EXPECT_GE(fish, 25);
    EXPECT_LE(fish, 49);
    // Every piece is the village's, laid in its own cell.
    for (const MapObject& o : Data) {
        if (o.TYPE != MK_ITEM) continue;
        ObjectRecord r;
        obj_record(o.DATA, r);
        EXPECT_EQ(r.ownerID, id) << r.name;
        EXPECT_TRUE(o.x >= cell.x && o.x < cell.x + cell.w && o.y >= cell.y && o.y < cell.y + cell.h);
    }
    // The entry's save stamps the marker; the same day nothing is made again.
    mk.last_visit = uint16_t(Plr.days_played);
    maintain_villages_around(v.x, v.y);
    EXPECT_EQ(goods(), first);
}

TEST_F(VillageUpkeep, FirstVisitGoodsFollowThePeopleAndTheirNumber) {
    struct Case {
        const char* what;
        int people, culture;
        std::vector<const char*> never;  // upper-cased names
        int fish_from, fish_to;
    } cases[] = {
        {"ten of a people who eat no fish", 10, 8, {}, 0, 0},
        {"three people lay out no vessels or timber", 3, 4,
         {"POT", "WOODEN TUB", "BOARD", "LOG", "WOODEN BOWL", "SLENDER TREE TRUNK"}, 1, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (int run = 0; run < 20; ++run) {
            reset_creature_tables();
            reset_map_object_table();
            reset_villages();
            std::memset(Markers, 0, sizeof Markers);
            slots.clear();
            id = assign_village_id(v.x, v.y, MARK_PEOPLE_PENDING);
            populate(k.people, k.culture);
            seed_random(uint32_t(100 + run));
            village_restock(v.x, v.y, id, 0, true);
            const auto made = goods();
            for (const char* name : k.never) EXPECT_EQ(made.count(name), 0u) << name;
            EXPECT_GE(fish_products(), k.fish_from);
            EXPECT_LE(fish_products(), k.fish_to);
        }
    }
}

// The yarn of a people's fibre plants is among a village's first goods: a
// village of eight of the eastern people lays out a skein.
TEST_F(VillageUpkeep, AFirstVisitLaysOutYarnOfThePeoplesFibrePlants) {
    load_flora_item_types();
    populate(8, 0);
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE(run);
        reset_map_object_table();
        seed_random(uint32_t(run));
        village_restock(v.x, v.y, id, 0, true);
        EXPECT_EQ(of_kind(326), 1) << "yarn";
    }
    clear_flora_index();
}

TEST_F(VillageUpkeep, AVillageOfTenLaysOutTimberOnlyOnItsFirstVisit) {
    populate(10, 4);
    int tubs = 0, boards = 0;
    for (int run = 0; run < 10; ++run) {
        reset_map_object_table();
        seed_random(uint32_t(run));
        village_restock(v.x, v.y, id, 0, true);
        tubs += goods()["WOODEN TUB"];
        boards += goods()["BOARD"];
        reset_map_object_table();
        village_restock(v.x, v.y, id, 30, false);
        // Later visits make food, tools and weapons, never timber or tubs.
        const auto later = goods();
        for (const char* name : {"BOARD", "LOG", "WOODEN STAKE", "SLENDER TREE TRUNK", "WOODEN TUB"})
            EXPECT_EQ(later.count(name), 0u) << name;
        EXPECT_FALSE(later.empty());
    }
    EXPECT_GT(tubs, 0);
    EXPECT_GT(boards, 0);
}

TEST_F(VillageUpkeep, TheAmountRuleStopsAtItsLimit) {
    struct Case {
        float a, b, c;
        int d, e, want;
    } cases[] = {
        {2, 7, 70, 0, 0, 20},   // no limit
        {2, 7, 70, 5, 30, 20},  // within it
        {2, 7, 70, 15, 30, 15}, // cut to the limit
        {2, 7, 70, 40, 30, 0},  // past it already
        {2, 7, 3, 0, 30, 0},    // nothing stays nothing
        {2, 0, 3, 0, 30, 0},    // no divisor
    };
    for (const Case& k : cases)
        EXPECT_EQ(pool_yield_factor(k.a, k.b, k.c, k.d, k.e), k.want) << k.c << " " << k.d << " " << k.e;
}

TEST_F(VillageUpkeep, ADeadPersonsRecordGoesAfterTwoDays) {
    populate(2, 1);
    const int slot = slots[0];
    const int record = put_object_on_map(MK_CARCASS, cell.x + 5, cell.y + 5, slot + CRE_REF_BASE, 1);
    ASSERT_NE(record, MAP_NO_RECORD);
    Cre[slot].day_mark = Plr.days_played - 1;
    EXPECT_EQ(remove_dead_member_record(2, record), 0);
    EXPECT_EQ(remove_dead_member_record(0, record), 0) << "an empty village keeps it";
    Cre[slot].day_mark = Plr.days_played - 2;
    EXPECT_EQ(remove_dead_member_record(2, record), 1);
    EXPECT_NE(Data[record].TYPE, MK_CARCASS);
}

// A file of the working folder (the play folder), "" when missing.
std::string folder_text(const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The "!quests" channel's lines, in order.
std::vector<std::string> quest_log() {
    std::vector<std::string> lines;
    std::istringstream in(folder_text("debug_!quests.txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The days since the last visit count from day 0 on a first visit: a
// village first met on the first day has no quest to give (a day away is
// not enough), one first met on day 40 may have one at once; a second
// visit the same day tries nothing.
TEST_F(VillageUpkeep, AVillageFirstMetAfterDaysInTheLandTriesForAQuest) {
    populate(4, 1);
    struct Case {
        const char* what;
        int day;
        bool tries;
    } cases[] = {{"first met on the first day", 1, false}, {"first met on day 40", 40, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Plr.days_played = k.day;
        Plr.total_minutes = k.day * 1440;
        Marker& mk = Markers[marker_slot(v.x, v.y)];
        mk.last_visit = 0;
        std::remove("debug_!quests.txt");
        maintain_villages_around(v.x, v.y);
        EXPECT_EQ(folder_text("debug_!quests.txt").find("SocQuestCreator (") != std::string::npos, k.tries);
        mk.last_visit = uint16_t(k.day);
        std::remove("debug_!quests.txt");
        maintain_villages_around(v.x, v.y);
        EXPECT_EQ(folder_text("debug_!quests.txt").find("SocQuestCreator ("), std::string::npos) << "the same day";
    }
}

TEST_F(VillageUpkeep, TheQuestTriggerLogsItsStepsAndARaidingPeopleGivesNoQuests) {
    populate(4, 1);
    char tags[64];
    format_text(tags, sizeof tags, "[force] [forcequest:5] [forcenpc:%d]", slots[0]);
    EXPECT_EQ(SocQuestCreator(v.x, v.y, id, tags), 0) << "the generators decline";
    const std::vector<std::string> lines = quest_log();
    const char* order[] = {"SocQuestCreator (", " quest gen try 1 / 5", "SocQuestCreatore trying to generate quest #5",
                           "precond months 1-12 (now 6)", "precond population 3-100 (now 4)",
                           "precond minimum socfamiliarity 0 (now", "precond minimum overall rep 1 (now",
                           "precond min days played 2 (now 40)", "SocQuestCreat: picked npc #",
                           "[nameid:5] [igndaygap:90]", "  SocQuestCreator -- DoQuestForNPC: 5",
                           "   -- not generated, quest function returned 0.", " quest gen try 2 / 5"};
    size_t at = 0;
    for (const char* want : order) {
        while (at < lines.size() && lines[at].find(want) == std::string::npos) ++at;
        ASSERT_LT(at, lines.size()) << "missing, or out of order: " << want;
    }
    char head[80];
    format_text(head, sizeof head, "SocQuestCreator (%d,%d) soc: %d tags: %s", v.x, v.y, id, tags);
    EXPECT_NE(folder_text("debug_!quests.txt").find(head), std::string::npos);

    // A type asked for by its number has its own preconditions too.
    std::remove("debug_!quests.txt");
    format_text(tags, sizeof tags, "[force] [forcequest:100] [forcenpc:%d]", slots[0]);
    SocQuestCreator(v.x, v.y, id, tags);
    const std::string asked = folder_text("debug_!quests.txt");
    for (const char* want : {"precond minimum socfamiliarity 2 (now", "precond minimum overall rep 4 (now",
                             "precond min days played 30 (now 40)"})
        EXPECT_NE(asked.find(want), std::string::npos) << want;

    // Without the force the quest switch and the limits hold.
    std::remove("debug_!quests.txt");
    {
        KeptGlobals kept(society_switch);
        society_switch = 0;
        EXPECT_EQ(SocQuestCreator(v.x, v.y, id, ""), 0);
        EXPECT_EQ(folder_text("debug_!quests.txt"), "") << "switched off, nothing is tried";
    }

    set_current_village(id);
    CurVillage.culture = 11;
    std::remove("debug_!quests.txt");
    for (int run = 0; run < 200; ++run) {
        seed_random(uint32_t(run));
        EXPECT_EQ(SocQuestCreator(v.x, v.y, id, "[force]"), 0);
    }
    EXPECT_EQ(folder_text("debug_!quests.txt").find("DoQuestForNPC"), std::string::npos);
}

TEST_F(VillageUpkeep, NewsOfATheftTravelsByDistanceAndArrivesOnce) {
    struct Case {
        const char* what;
        int apart;
        int minutes_to_arrive;
    } cases[] = {
        {"8 cells: at once", 8, 0},
        {"12 cells: an hour later", 12, 60},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        reset_villages();
        std::memset(Markers, 0, sizeof Markers);
        const int32_t here = assign_village_id(v.x, v.y, 1);
        const int32_t there = assign_village_id(v.x + k.apart, v.y, 1);
        ASSERT_NE(here, there);
        VillageRecord source = load_village(there);
        source.thefts = 2;
        source.incident_minute = Plr.total_minutes;
        ASSERT_TRUE(save_village(there, source));

        if (k.minutes_to_arrive > 0) {
            Plr.total_minutes += k.minutes_to_arrive - 1;
            EXPECT_EQ(propagate_news(here, v.x, v.y).delivered, 0) << "not yet";
            Plr.total_minutes += 1;
        }
        const NewsResult news = propagate_news(here, v.x, v.y);
        ASSERT_EQ(news.delivered, 1);
        EXPECT_EQ(news.sources[0], there);
        refresh_village_incidents(news, here);
        set_current_village(here);
        EXPECT_EQ(CurVillage.theft_news.count, 2);
        EXPECT_EQ(CurVillage.theft_news.village, there);
        EXPECT_EQ(CurVillage.theft_news.weight, 2);
        EXPECT_EQ(CurVillage.pending_theft_news, 2) << "the count noted";
        EXPECT_EQ(CurVillage.wom_pending, 1);
        EXPECT_GT(CurVillage.suspicion, 0);
        EXPECT_EQ(CurVillage.news_heard[0].source, there);
        const uint8_t suspicion = CurVillage.suspicion;
        // Heard once, it is not delivered again.
        Plr.total_minutes += 600;
        const NewsResult again = propagate_news(here, v.x, v.y);
        EXPECT_EQ(again.delivered, 0);
        refresh_village_incidents(again, here);
        EXPECT_EQ(CurVillage.suspicion, suspicion);
        EXPECT_EQ(CurVillage.wom_pending, 1) << "not told yet";
        // Told by a villager, who clears the notes: the record stays, and
        // the upkeeps after it bring nobody over to tell it again.
        CurVillage.pending_theft_news = 0;
        CurVillage.wom_pending = 0;
        refresh_village_incidents(propagate_news(here, v.x, v.y), here);
        EXPECT_EQ(CurVillage.theft_news.count, 2);
        EXPECT_EQ(CurVillage.wom_pending, 0);
        Plr.total_minutes -= 600 + k.minutes_to_arrive;
    }
    // News of fewer thefts than the village knows of itself is dropped, and
    // its people have nothing of it to tell.
    const int32_t here = assign_village_id(v.x, v.y, 1);
    const int32_t there = assign_village_id(v.x + 12, v.y, 1);  // the last source, its news due
    Plr.total_minutes += 600;
    set_current_village(here);
    CurVillage.thefts = 3;
    CurVillage.news_heard[0] = {};
    CurVillage.suspicion = 0;
    refresh_village_incidents(propagate_news(here, v.x, v.y), here);
    set_current_village(here);
    EXPECT_EQ(CurVillage.news_heard[0].source, there);
    EXPECT_EQ(CurVillage.theft_news.count, 0);
    EXPECT_EQ(CurVillage.pending_theft_news, 0);
    EXPECT_EQ(CurVillage.wom_pending, 0);
    EXPECT_EQ(CurVillage.suspicion, 0);
}

TEST_F(VillageUpkeep, NewsOfAKillingRaisesSuspicionUnlessTheVillageLostOneItself) {
    const int32_t here = assign_village_id(v.x, v.y, 1);
    const int32_t there = assign_village_id(v.x + 5, v.y, 1);
    VillageRecord source = load_village(there);
    source.killing = 1;
    source.incident_minute = Plr.total_minutes;
    ASSERT_TRUE(save_village(there, source));
    refresh_village_incidents(propagate_news(here, v.x, v.y), here);
    set_current_village(here);
    EXPECT_EQ(CurVillage.murder_news.level, 2);
    EXPECT_EQ(CurVillage.suspicion, 5 + 1 + 1);
    EXPECT_EQ(CurVillage.pending_murder_news, 1);

    // A village that suffered a killing of its own drops the news.
    CurVillage.killing = 1;
    CurVillage.news_heard[0] = {};
    refresh_village_incidents(propagate_news(here, v.x, v.y), here);
    EXPECT_EQ(CurVillage.murder_news.count, 0);
    EXPECT_EQ(CurVillage.pending_murder_news, 0) << "nothing of it left to tell";
    EXPECT_EQ(CurVillage.wom_pending, 0);
}

}  // namespace

namespace {

TEST_F(VillageUpkeep, ADeadBodysRecordLastsAMonthInSummerAndTwoInWinter) {
    populate(1, 1);
    const int slot = slots[0];
    struct Case {
        int month, died, today;
        bool stays;
    } cases[] = {
        {6, 10, 40, true}, {6, 10, 41, false}, {1, 10, 70, true}, {1, 10, 71, false}, {11, 10, 41, false}, {12, 10, 41, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.month * 1000 + k.today);
        reset_map_object_table();
        const int record = put_object_on_map(MK_CARCASS, cell.x + 5, cell.y + 5, slot + CRE_REF_BASE, 1);
        ASSERT_NE(record, MAP_NO_RECORD);
        Cre[slot].day_mark = k.died;
        Plr.month = uint8_t(k.month);
        Plr.days_played = k.today;
        retire_stale_creature_records();
        EXPECT_EQ(Data[record].TYPE == MK_CARCASS, k.stays);
        // What is left of the body lies where it lay.
        int left = 0;
        for (const MapObject& o : Data) left += o.TYPE == MK_ITEM && o.x == cell.x + 5 && o.y == cell.y + 5;
        EXPECT_EQ(left, k.stays ? 0 : 1);
    }
}

// A body left lying too long leaves what is made of it where it lay: the
// skin nobody took (rotten with the body), antlers, the bones and a skull;
// a person leaves bones.
TEST_F(VillageUpkeep, ABodyLeftLyingLeavesItsSkinAndRemains) {
    constexpr int KIND_BEAR = 605, KIND_REINDEER = 619;
    constexpr int32_t SKIN = 410, SKULL = 416, BONE = 419;
    struct Case {
        const char* what;
        int kind;
        bool skinned;
        std::map<int32_t, int> left;  // item kind code: amount
    } cases[] = {
        {"a person", KIND_PERSON, false, {{BONE, 4}}},
        {"a bear", KIND_BEAR, false, {{SKIN, 1}, {BONE, 4}, {SKULL, 1}}},
        {"a bear skinned before", KIND_BEAR, true, {{BONE, 4}, {SKULL, 1}}},
        {"a reindeer", KIND_REINDEER, false, {{SKIN, 1}, {BONE, 4}}},
    };
    Plr.month = 6;
    Plr.days_played = 100;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        reset_map_object_table();
        reset_creature_tables();
        creature_template(k.kind);
        CreScratch.sex_age = 0;  // grown: a reindeer of age carries antlers
        const int ref = append_and_load_creature(CreScratch);
        ASSERT_NE(ref, CRE_NO_CREATURE);
        const int slot = ref - CRE_REF_BASE;
        Cre[slot].day_mark = 10;
        if (k.skinned) mark_carcass_skinned(Cre[slot]);
        const int x = cell.x + 5, y = cell.y + 5;
        ASSERT_NE(put_object_on_map(MK_CARCASS, x, y, ref, 1), MAP_NO_RECORD);
        retire_stale_creature_records();
        std::map<int32_t, int> left;
        int antlers = 0;
        for (const MapObject& o : Data) {
            if (o.TYPE == MK_CARCASS) ADD_FAILURE() << "the body's record stays";
            if (o.TYPE != MK_ITEM || o.x != x || o.y != y || !obj_id_is_valid(o.DATA)) continue;
            ObjectRecord r;
            obj_record(o.DATA, r);
            if (std::strstr(r.name, "antler")) {
                antlers += o.amount;
                continue;
            }
            left[r.kind] += o.amount;
            if (r.kind == SKIN) { EXPECT_EQ(r.spoilage_days, 255) << "the skin rotted with the body"; }
        }
        EXPECT_EQ(left, k.left);
        EXPECT_EQ(antlers, k.kind == KIND_REINDEER ? 2 : 0);
    }
}

TEST_F(VillageUpkeep, RecruitsFillTheFirstFreeSlotOnceEachUpToTen) {
    populate(11, 1);
    const int32_t before = talk.talk_target;
    auto join = [&](int person) {
        talk.talk_target = slots[size_t(person)];
        return add_village_recruit(id);
    };
    for (int i = 0; i < 10; ++i) EXPECT_EQ(join(i), i);
    EXPECT_EQ(join(3), 3) << "already on the list";
    EXPECT_EQ(join(10), 10) << "the list is full";
    for (int i = 0; i < 10; ++i) EXPECT_EQ(CurVillage.recruits[i], int32_t(Cre[slots[size_t(i)]].sotu));
    // A freed slot is taken first; a village that is not current keeps
    // the entry in its record of the table.
    CurVillage.recruits[4] = 0;
    EXPECT_EQ(join(10), 4);
    clear_current_village();
    VillageRecord rec = load_village(id);
    rec.recruits[7] = 0;
    save_village(id, rec);
    EXPECT_EQ(join(0), 0);
    EXPECT_EQ(join(7), 7);
    EXPECT_EQ(load_village(id).recruits[7], int32_t(Cre[slots[7]].sotu));
    EXPECT_EQ(add_village_recruit(NO_VILLAGE), 10);
    talk.talk_target = before;
}

// Once a year the field's soil is turned and the map stamped and saved,
// whatever the month; its crops are sown once a year, from the sowing
// season on.
// A field is tended once a year: the soil turned and, in the sowing
// season, the crops sown; a field tended before the season waits, unsown,
// for the next year.
TEST_F(VillageUpkeep, AFieldIsTendedOnceAYearAndSownWhenThatIsInTheSowingSeason) {
    // The crops are the cultivated plants of the flora files.
    load_flora_item_types();
    populate(3, 8);
    clear_current_village();
    // The cell east of the village is its field, in the loaded local map.
    const int fx = v.x + 1, fy = v.y;
    set_stored_world_terrain(fx, fy, 251);
    const MapRect field = world_cell_local_rect(fx, fy);
    ASSERT_GT(field.w, 0);
    for (int y = field.y; y < field.y + field.h; ++y)
        for (int x = field.x; x < field.x + field.w; ++x) terrain_layer[map_index(x, y)] = OPEN_GROUND;
    auto prepared = [&] {
        int n = 0;
        for (int y = field.y; y < field.y + field.h; ++y)
            for (int x = field.x; x < field.x + field.w; ++x) n += terrain_layer[map_index(x, y)] == 82;
        return n;
    };
    auto crops = [&] {
        int n = 0;
        for (const MapObject& o : Data)
            n += o.TYPE == MK_PLANT_PATCH && o.x >= field.x && o.x < field.x + field.w && o.y >= field.y &&
                 o.y < field.y + field.h;
        return n;
    };
    struct Visit {
        const char* when;
        int winters, month;
        bool turned, sown;
    };
    const Visit visits[] = {
        {"spring: the soil turned before the sowing season", 3, 4, true, false},
        {"spring again: nothing more", 3, 4, false, false},
        {"summer of the same year: tended already", 3, 6, false, false},
        {"autumn of the same year", 3, 9, false, false},
        {"the next summer: turned and sown at once", 4, 7, true, true},
        {"the same summer again", 4, 8, false, false},
    };
    int times = 0;
    for (const Visit& k : visits) {
        SCOPED_TRACE(k.when);
        Plr.winters = uint8_t(k.winters);
        Plr.month = uint8_t(k.month);
        const int soil_before = prepared(), crops_before = crops();
        // A mark on the soil as it lies: turning it anew lays it out afresh.
        std::vector<uint8_t> soil;
        for (int y = field.y; y < field.y + field.h; ++y)
            for (int x = field.x; x < field.x + field.w; ++x) soil.push_back(terrain_layer[map_index(x, y)]);
        const int tended = update_village_field(fx, fy);
        EXPECT_EQ(tended, k.turned || k.sown ? 1 : 0);
        times += tended;
        std::vector<uint8_t> after;
        for (int y = field.y; y < field.y + field.h; ++y)
            for (int x = field.x; x < field.x + field.w; ++x) after.push_back(terrain_layer[map_index(x, y)]);
        EXPECT_EQ(after != soil, k.turned) << "the soil turned";
        if (k.turned) EXPECT_GT(prepared(), 0);
        else EXPECT_EQ(prepared(), soil_before);
        // Sown: crops stand; turned only: last year's unripe crop is cleared
        // away; neither: the crops are left as they are.
        if (k.sown) EXPECT_GT(crops(), 0) << "the crops sown";
        else EXPECT_EQ(crops(), k.turned ? 0 : crops_before);
    }
    EXPECT_EQ(times, 2);
    clear_flora_index();
    // The field stands in the store as it was tended.
    ASSERT_EQ(zoom_load_stored(fx, fy), 1);
    int stored = 0;
    for (uint8_t code : zoom_work.terrain) stored += code == 82;
    EXPECT_EQ(stored, prepared());
    // A cell that is no field is never tended; nor the field of a village
    // of one.
    Plr.winters = 9;
    EXPECT_EQ(update_village_field(v.x, v.y), 0);
    set_current_village(id);
    for (int i = 1; i < VILLAGE_MEMBERS; ++i) CurVillage.members[i] = 0;
    ASSERT_EQ(village_population(id), 1);
    EXPECT_EQ(update_village_field(fx, fy), 0);
}

TEST_F(VillageUpkeep, AReturnAfterMoreThanAYearCatchesUpAYear) {
    Marker& mk = Markers[marker_slot(v.x, v.y)];
    mk.last_visit = uint16_t(Plr.days_played);
    Plr.days_played += 400;
    EXPECT_EQ(days_away_from_local_map(), 360);
    mk.last_visit = 0;
    EXPECT_EQ(days_away_from_local_map(), 0) << "a first visit";
    // The plants are stepped once a day, at most sixty times; items age
    // by the days, less in the cold.
    EXPECT_EQ(catch_up_map_aging(400), 60);
    // The map's creatures live through the days in turns of the map's
    // update, which the creature upkeep of the same entry runs.
    EXPECT_EQ(pending_catch_up_turns, 600);
    pending_catch_up_turns = 0;
    EXPECT_EQ(catch_up_map_aging(12), 12);
    pending_catch_up_turns = 0;
    // A track too old to read, and a fresh one: a return the same day
    // clears away the old one.
    const auto tracks = [] {
        int n = 0;
        for (const MapObject& o : Data) n += o.TYPE == MK_TRACK;
        return n;
    };
    const int old_track = put_object_on_map(MK_TRACK, cell.x + 3, cell.y + 3, 1, 1);
    const int new_track = put_object_on_map(MK_TRACK, cell.x + 4, cell.y + 3, 1, 1);
    ASSERT_GE(old_track, 0);
    ASSERT_GE(new_track, 0);
    Data[old_track].time_stamp = Plr.total_minutes - TRACK_LONGEST_MINUTES - 60;
    Data[new_track].time_stamp = Plr.total_minutes - 60;
    ASSERT_EQ(tracks(), 2);
    EXPECT_EQ(catch_up_map_aging(0), 0);
    EXPECT_EQ(pending_catch_up_turns, 150) << "a visit the same day still runs the least";
    EXPECT_EQ(tracks(), 1) << "the old track gone";
    pending_catch_up_turns = 0;
    catch_up_map_aging(5, false);
    EXPECT_EQ(pending_catch_up_turns, 0) << "a load or re-centring is no return";
    struct Turns {
        int days, turns;
    } turns[] = {{0, 150}, {1, 250}, {2, 500}, {3, 600}, {360, 600}, {400, 600}, {-5, 150}};
    for (const Turns& k : turns) EXPECT_EQ(catch_up_creature_turns(k.days), k.turns) << k.days << " days";
    // Each day away is one step of every patch on the map: a patch past
    // its last fortnight, deep in the table, withers by one step a day.
    ObjectRecord grass{};
    grass.item_class = ITEM_PLANT;
    grass.kind = 430;
    copy_text(grass.name, "Testgrass");
    grass.length = 5;
    grass.full_length = 9;
    grass.protection4 = 60;
    const int plant = obj_store_new(grass);
    Plr.month = 9;
    Plr.day = 20;
    for (int i = 0; i < 300; ++i) Data[i].TYPE = MK_FREED;
    clear_staging_object();
    map_object_staging.x = uint16_t(player_x);
    map_object_staging.y = uint16_t(player_y);
    map_object_staging.TYPE = MK_PLANT_PATCH;
    map_object_staging.DATA = plant;
    map_object_staging.amount = 5;
    const int patch = insert_map_object(250);
    ASSERT_EQ(patch, 250);
    catch_up_map_aging(4);
    // The catch-up ends by packing the table: the patch is found anew.
    const MapObject* after = nullptr;
    for (const MapObject& o : Data)
        if (o.TYPE == MK_PLANT_PATCH && o.DATA == plant) after = &o;
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->state & 15, 4);
    struct Case {
        int days, mean, ages;
    } cases[] = {{360, 10, 360}, {360, 3, 360}, {360, 2, 72}, {360, -15, 72}, {360, -16, 36}, {4, 0, 0}};
    for (const Case& k : cases) EXPECT_EQ(map_ageing_days(k.days, k.mean), k.ages) << k.days << " " << k.mean;
}

// A creature long unseen, after a long absence, has gone its own ways and
// leaves the map, unless it matters (a quest) or stands near the player or
// a settlement; a short absence or a recent sighting keeps it.
TEST_F(VillageUpkeep, ALongUnseenCreatureAwayFromEverybodyLeavesTheMap) {
    constexpr int KIND_HARE = 600;
    struct Case {
        const char* what;
        int days, unseen;
        bool quest, by_player, in_village, leaves;
    } cases[] = {
        {"a month unseen after eleven days away", 11, 31, false, false, false, true},
        {"ten days away", 10, 40, false, false, false, false},
        {"seen thirty days ago", 20, 30, false, false, false, false},
        {"holding a quest", 20, 40, true, false, false, false},
        {"beside the player", 20, 40, false, true, false, false},
        {"in the village", 20, 40, false, false, true, false},
    };
    for (const Case& c : cases) {
        reset_creature_tables();
        reset_map_object_table();
        creature_template(KIND_HARE);
        const int ref = append_and_load_creature(CreScratch);
        ASSERT_NE(ref, CRE_NO_CREATURE);
        const int slot = ref - CRE_REF_BASE;
        // At the village's far corner or two cells west of it: both over a
        // hundred squares from the player at the near corner.
        const int x = c.in_village ? cell.x + 60 : cell.x - 2 * 64 + 10;
        const int y = cell.y + 60;
        put_object_on_map(MK_CREATURE, x, y, ref, 1);
        Cre[slot].first_met_day = 1;
        Cre[slot].day_mark = Plr.days_played - c.unseen;
        Cre[slot].quest_id = c.quest ? 61 : 0;
        player_x = c.by_player ? x + 30 : cell.x + 1;
        player_y = c.by_player ? y + 30 : cell.y + 1;
        cre_catch_up_days(slot, c.days);
        int on_map = 0;
        for (const MapObject& o : Data) on_map += o.TYPE == MK_CREATURE && o.DATA == ref;
        EXPECT_EQ(on_map, c.leaves ? 0 : 1) << c.what;
    }
}

// What the village gathered in its pool reaches its stores with the upkeep
// of a visit on the first meeting or after more than a day away; a visit
// the next day leaves the pool as it is, whether the player met its people
// or not.
TEST_F(VillageUpkeep, ThePoolIsStoredOnAFirstVisitAndAfterMoreThanADayAway) {
    populate(4, 1);
    const int pot = obj_template_by_name("POT", 1);
    ASSERT_GT(pot, 0);
    const auto pooled = [&] {
        set_current_village(id);
        int n = 0;
        for (int i = 0; i < VILLAGE_POOL_SLOTS; ++i) n += CurVillage.pool_counts[i];
        return n;
    };
    const auto pots_lying = [&] { return goods()["POT"]; };
    // The entry of the local map: the village of the cell, then its upkeep;
    // the entry's save stamps the marker's last visit.
    const auto enter_on = [&](int day) {
        Plr.days_played = day;
        Plr.total_minutes = day * 1440;
        update_villages_around(v.x, v.y);
        maintain_villages_around(v.x, v.y);
        Markers[marker_slot(v.x, v.y)].last_visit = uint16_t(day);
    };
    ASSERT_TRUE(add_to_village_pool(pot, id, 3));
    const int laid_before = pots_lying();
    enter_on(40);
    EXPECT_EQ(pooled(), 0) << "the first visit";
    const int after_first = pots_lying();
    EXPECT_GE(after_first, laid_before + 3);

    ASSERT_TRUE(add_to_village_pool(pot, id, 2));
    enter_on(41);
    EXPECT_EQ(pooled(), 2) << "a day away: the pool waits";
    EXPECT_EQ(pots_lying(), after_first);
    record_village_visit(id);  // the player met the people that day
    enter_on(42);
    EXPECT_EQ(pooled(), 2) << "a day away again";
    enter_on(44);
    EXPECT_EQ(pooled(), 0) << "two days away";
    EXPECT_EQ(pots_lying(), after_first + 2);
}

// Somebody who has eaten all he carries is given two to four pieces of his
// people's meat after days away: a villager, and a companion too (who eats
// only once of the days); a child is not.
TEST_F(VillageUpkeep, APersonWithNothingLeftToEatIsGivenMeatOfHisPeople) {
    struct Case {
        const char* what;
        bool companion, child, given;
    } cases[] = {
        {"a villager", false, false, true},
        {"a companion", true, false, true},
        {"a child", false, true, false},
    };
    make_creature_templates();  // the animals whose meat the peoples eat
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        reset_creature_tables();
        reset_map_object_table();
        creature_template(KIND_PERSON);
        const int ref = append_and_load_creature(CreScratch);
        ASSERT_NE(ref, CRE_NO_CREATURE);
        const int slot = ref - CRE_REF_BASE;
        put_object_on_map(MK_CREATURE, cell.x + 5, cell.y + 5, ref, 1);
        CreatureRecord& c = Cre[slot];
        for (int s = 0; s < 20; ++s) {
            c.inv_id[s] = 0;
            c.inv_count[s] = 0;
        }
        c.first_met_day = 1;
        c.day_mark = Plr.days_played - 3;
        c.home_culture = 1;
        if (k.companion) c.party_flags |= PARTY_MEMBER;
        if (k.child) c.cre_status = STATUS_CHILD;
        cre_catch_up_days(slot, 3);
        int food = 0;
        for (int s = 0; s < 20; ++s) {
            if (!obj_id_is_valid(c.inv_id[s])) continue;
            ObjectRecord r;
            obj_record(c.inv_id[s], r);
            if (r.item_class == ITEM_FOOD) food += c.inv_count[s];
        }
        if (k.given) {
            EXPECT_GE(food, 2);
            EXPECT_LE(food, 4);
        } else {
            EXPECT_EQ(food, 0);
        }
    }
}

// The meat a first visit lays out lies in stacks of random size, a few
// products of the people's game, not a product a piece.
TEST_F(VillageUpkeep, AFirstVisitLaysOutMeatInStacks) {
    make_creature_templates();  // the animals whose meat the peoples eat
    populate(10, 8);            // a people of hunters: 4 pieces of meat a head
    maintain_villages_around(v.x, v.y);
    std::map<int, int> products;
    int pieces = 0;
    for (const MapObject& o : Data) {
        if (o.TYPE != MK_ITEM || !obj_id_is_valid(o.DATA)) continue;
        ObjectRecord r;
        obj_record(o.DATA, r);
        // Cooked cuts of the people's game ("Dried reindeer cut").
        const std::string name = lower_case_copy(r.name);
        if (r.item_class != ITEM_FOOD || name.size() < 4 || name.compare(name.size() - 4, 4, " cut") != 0) continue;
        products[o.DATA] += o.amount;
        pieces += o.amount;
    }
    EXPECT_GE(pieces, 20);
    EXPECT_LE(pieces, 39);
    EXPECT_LE(products.size(), 8u) << "stacks, not a product a piece";
}

}  // namespace
