// Directions, water and healing: what a person's knowledge of the region
// lets it tell, searched in the stored world ring by ring; the village's
// water supply on the local map; the village's sage; and the sage's
// treatment of the player's wounds. A villager of village 41 stands beside
// the player; what he says is read from the talk transcript.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/platform.h"
#include "body/wounds.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "society/chat_screen.h"
#include "society/conversation.h"
#include "society/directions.h"
#include "society/standing.h"
#include "society/talk_topics.h"
#include "support/play_folder.h"
#include "ui/message_line.h"

#include "village_ground.h"

namespace {

// The player's square on the local map. The villager is put one square to the east, and the sage
// test puts its second person four squares east.
constexpr int DIR_PX = 200, DIR_PY = 200;

class Directions : public ::testing::Test {
protected:
    // Every global the talk code reads is set to a known state: one flat terrain code on each map,
    // empty tables, a zeroed player, and one villager already chosen as the partner. The tests
    // call the answers directly, so no key script or target chooser runs.
    void SetUp() override {
        kept_stored.assign(stored_world_terrain, stored_world_terrain + MAP_CELLS);
        kept_terrain.assign(terrain_layer, terrain_layer + MAP_CELLS);
        // The fill code 1 is none of the codes the tests search for (239, 247 and 60), so only the
        // cells a test plants itself can be found. The local map's 250 does the same for the water
        // search.
        std::memset(stored_world_terrain, 1, MAP_CELLS);
        std::memset(terrain_layer, 250, MAP_CELLS);
        reset_creature_tables();
        reset_map_object_table();
        reset_conversation();
        init_terrain_types_for_date(6, 1);
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.map_name, "ZOOMMAP");
        Plr.zoom_origin_x = 1000;
        Plr.zoom_origin_y = 1000;
        // The result is dropped; the call is made for its effect and has to come after the map
        // name is set. TearDown repeats it once the kept player record is back.
        is_world_map();
        player_x = DIR_PX;
        player_y = DIR_PY;
        messages_suppressed = true;
        skip_message_pauses = true;
        person(S, "Juhan", DIR_PX + 1, DIR_PY);
        talk.talk_target = S;
        talk_transcript.clear();
        // A fixed seed makes the random choices the same on each run; the care given to a cut, for
        // one, is drawn by chance.
        seed_random(7);
    }
    void TearDown() override {
        reset_conversation();
        reset_map_object_table();
        reset_creature_tables();
        talk_transcript.clear();
        messages_suppressed = false;
        skip_message_pauses = false;
        Plr = kept_plr;
        is_world_map();
        player_x = kept_x;
        player_y = kept_y;
        std::copy(kept_stored.begin(), kept_stored.end(), stored_world_terrain);
        std::copy(kept_terrain.begin(), kept_terrain.end(), terrain_layer);
    }
    // Puts a villager in slot s and on the map. The number in sotu and the slot's entry in
    // CreSlotRefs have to agree, and the map object refers to the slot through CRE_REF_BASE. The
    // cleared record leaves talk_value at 0, so a person knows nothing of the region until a test
    // raises it.
    static void person(int s, const char* own, int x, int y) {
        CreatureRecord& c = Cre[s];
        std::memset(&c, 0, sizeof c);
        c.cre_class = CRE_CLASS_HUMAN;
        c.kind = 530;
        copy_text(c.name, "tribesman");
        copy_text(c.personal_name, sizeof c.personal_name, own);
        c.lauma = VILLAGE;
        c.sotu = uint32_t(2000 + s);
        CreSlotRefs[s] = int32_t(c.sotu);
        put_object_on_map(MK_CREATURE, x, y, CRE_REF_BASE + s, 1);
    }
    // Returns the partner's lines, marked "< " in the transcript, without the mark and each ended
    // by a newline. It then empties the whole transcript, so a call gives only what was said since
    // the one before; a test that skips a call finds the older words in its next check.
    static std::string said() {
        std::string out;
        for (const std::string& line : talk_transcript)
            if (line.rfind("< ", 0) == 0) out += line.substr(2) + "\n";
        talk_transcript.clear();
        return out;
    }
    static bool offered(const char* tag) {
        // A slot counts as in use by its text, so a tag in a slot without text is not taken for an
        // offer.
        for (const ChatOption& o : ChatOptions)
            if (o.text[0] && std::strcmp(o.tag, tag) == 0) return true;
        return false;
    }
    static int options() {
        int n = 0;
        for (const ChatOption& o : ChatOptions) n += o.text[0] != 0;
        return n;
    }

    std::vector<uint8_t> kept_stored, kept_terrain;
    // These initialisers run when the fixture is built, before SetUp clears the player and moves
    // him, so they hold the state from before the test.
    PlayerRecord kept_plr = Plr;
    int kept_x = player_x, kept_y = player_y;
};

TEST_F(Directions, WhatAPersonKnowsOfTheRegion) {
    // One remark for each knowledge from 0 to 6. The two lowest share their words, and so do the
    // two highest.
    const char* const remarks[] = {"This is strange region to me too.",
                                   "This is strange region to me too.",
                                   "But I really haven't wandered too far from here.",
                                   "It might be that someone else would know better.",
                                   "And I've been wandering around here a lot.",
                                   "I'm familiar with this region and I'm pretty sure of it.",
                                   "I'm familiar with this region and I'm pretty sure of it."};
    for (int k = 0; k <= 6; ++k) EXPECT_STREQ(region_remark(k), remarks[k]) << k;

    // The partner's talk_value is still 0 here: he refuses, adds his remark for knowledge 0 and
    // offers no lines.
    directions_menu();
    EXPECT_EQ(options(), 0);
    EXPECT_EQ(said(), "Sorry, but I can't help you with any directions.\nThis is strange region to me too.\n");
    Cre[S].talk_value = 1;
    directions_menu();
    EXPECT_TRUE(offered("[LOOKING FOR VILLAGE]") && offered("[LOOKING FOR LAKE]") && offered("[LOOKING FOR CAVE]"));
    EXPECT_FALSE(offered("[LOOKING FOR WELL]")) << "not on a settlement site";
    EXPECT_EQ(said(), "What do you need to know?\n");
}

TEST_F(Directions, TheNearVillageLeadsToTheDistantOne) {
    const int wx = plr_world_x(), wy = plr_world_y();
    // Two settlements: one 3 cells east, for the near search, and one 60 columns west and 10 rows
    // down, for the distant search. Their different directions show in the answer which of them
    // was found.
    stored_world_terrain[map_index(wx + 3, wy)] = 239;
    stored_world_terrain[map_index(wx - 60, wy + 10)] = 239;
    Cre[S].talk_value = 1;
    give_directions(239, "settlement", 0);
    std::string words = said();
    EXPECT_EQ(words.rfind("There is a settlement in the east ", 0), 0u) << words;
    EXPECT_NE(words.find(" village.\n"), std::string::npos) << words;
    EXPECT_TRUE(offered("[LOOKING FOR DISTANT VILLAGE]"));
    EXPECT_EQ(options(), 1);

    // Knowledge 1 reaches 50 cells, which the distant search leaves out.
    give_directions(239, "settlement", 1);
    EXPECT_EQ(said(), "I have no idea if there are any.\nThis is strange region to me too.\n");
    EXPECT_TRUE(offered("[DIRECTIONS]"));
    // With knowledge 2 the distant search reaches the village 60 columns away. The answer must say
    // west, as the near village in the east still lies in the part this search leaves out.
    Cre[S].talk_value = 2;
    give_directions(239, "settlement", 1);
    words = said();
    EXPECT_EQ(words.rfind("There is a settlement in the west ", 0), 0u) << words;
    EXPECT_TRUE(offered("[DIRECTIONS]"));
    // A lake ends with its distance and leaves the lines as they were.
    stored_world_terrain[map_index(wx, wy - 4)] = 247;
    give_directions(247, "lake", 0);
    words = said();
    EXPECT_EQ(words.rfind("There is a lake in the north ", 0), 0u) << words;
    EXPECT_EQ(words.find("village"), std::string::npos) << words;
    EXPECT_TRUE(offered("[DIRECTIONS]"));
}

// Each case plants its cells, searches from (cx, cy) and checks which cell is found first.
// Nearness goes by square rings, so (504, 505) on ring 5 beats (490, 490) on ring 10, though the
// latter comes first in reading order.
TEST_F(Directions, TheSearchStopsAtTheFirstRingThatHoldsTheCode) {
    struct Cell {
        int x, y;
    };
    struct Case {
        int cx, cy;
        std::vector<Cell> cells;
        // Both are full widths of squares around the centre, not distances. An inner 5 skips cells
        // up to 2 away, so 502 is missed and 503 found from 500; an outer 100 reaches 50 cells, so
        // 560 needs the outer 200.
        int inner, outer;
        bool found;
        // Compared only when the search succeeds; the cases that find nothing hold zeros here as
        // filler.
        Cell at;
    };
    const Case cases[] = {
        {500, 500, {{502, 500}}, 5, 100, false, {0, 0}},            // inside the inner square
        {500, 500, {{503, 500}}, 5, 100, true, {503, 500}},         // just outside it
        {500, 500, {{490, 490}, {504, 505}}, 5, 100, true, {504, 505}},  // the nearer ring, lower down
        {500, 500, {{503, 497}, {497, 497}}, 5, 100, true, {497, 497}},  // one ring: its top row from the left
        {500, 500, {{500, 503}, {503, 501}}, 5, 100, true, {503, 501}},  // a side before the bottom row
        {500, 500, {{560, 500}}, 5, 100, false, {0, 0}},            // beyond the outer square
        {500, 500, {{560, 500}}, 100, 200, true, {560, 500}},
        {500, 500, {{540, 500}}, 100, 200, false, {0, 0}},          // inside the distant search's hole
        {2, 2, {{0, 40}}, 5, 100, true, {0, 40}},                   // rings cut by the world's edge
    };
    for (const Case& c : cases) {
        for (const Cell& cell : c.cells) stored_world_terrain[map_index(cell.x, cell.y)] = 60;
        int x = 0, y = 0;
        const bool found = find_world_code(c.cx, c.cy, 60, c.inner, c.outer, x, y);
        EXPECT_EQ(found, c.found) << c.cells[0].x << "," << c.cells[0].y;
        if (found && c.found) {
            EXPECT_EQ(x, c.at.x);
            EXPECT_EQ(y, c.at.y);
        }
        // Back to the fill code, or the next case would also find this one's cells.
        for (const Cell& cell : c.cells) stored_world_terrain[map_index(cell.x, cell.y)] = 1;
    }
}

TEST_F(Directions, TheWaterSupplyIsTheLeftmostWaterOfTheLowestRow) {
    // The part of the local map that belongs to the player's world cell. The search is held to it,
    // so the water below is placed relative to its corner.
    const MapRect cell = world_cell_local_rect(plr_world_x(), plr_world_y());
    ASSERT_GT(cell.w, 0);
    int x = 0, y = 0;
    EXPECT_FALSE(find_water_supply(x, y));
    water_supply_answer();
    EXPECT_EQ(said(), "We don't really have a water supply here within the village.\n");
    terrain_layer[map_index(cell.x + 40, cell.y + 5)] = 247;
    terrain_layer[map_index(cell.x + 30, cell.y + 50)] = 247;
    terrain_layer[map_index(cell.x + 20, cell.y + 50)] = 247;
    terrain_layer[map_index(cell.x + 10, cell.y + 20)] = 247;
    terrain_layer[map_index(cell.x + 5, cell.y + cell.h)] = 247;  // the next cell's
    // The lowest row with water inside the cell is +50, which beats +20 and +5. It holds water at
    // columns +20 and +30, and the left one wins. The water at row +h lies one row past the cell's
    // last and must not count, though it is lower still.
    ASSERT_TRUE(find_water_supply(x, y));
    EXPECT_EQ(x, cell.x + 20);
    EXPECT_EQ(y, cell.y + 50);
    water_supply_answer();
    EXPECT_EQ(said().rfind("Our water supply is ", 0), 0u);
}

TEST_F(Directions, OnlyASageOfTheSameVillageIsNamed) {
    person(7, "Aino", DIR_PX + 4, DIR_PY);
    Cre[7].cre_status = STATUS_SAGE;
    Cre[7].lauma = VILLAGE + 1;
    sage_answer();
    EXPECT_EQ(said(), "No, unfortunately not.\n");
    Cre[7].lauma = VILLAGE;
    sage_answer();
    EXPECT_EQ(said().rfind("Yes. We have our Aino.\n", 0), 0u);
    // The roles are swapped: the sage now speaks, and the first villager becomes a sage of the
    // other village. Neither can be named, one being the speaker and the other from elsewhere.
    Cre[S].cre_status = STATUS_SAGE;  // the speaker never names itself
    talk.talk_target = 7;
    Cre[S].lauma = VILLAGE + 1;
    sage_answer();
    EXPECT_EQ(said(), "No, unfortunately not.\n");
}

TEST_F(Directions, TheSagesTreatmentRaisesEachWoundsCare) {
    struct Case {
        int kind, care, after;
    };
    // Care of 5 is not raised in these cases. Below that, kind 50 gains 2, so 4 becomes 6, while
    // kinds 5 and 120 gain 1.
    for (const Case c : {Case{50, 4, 6}, Case{50, 5, 5}, Case{50, 0, 2}, Case{5, 4, 5}, Case{5, 5, 5}, Case{120, 3, 4}})
        EXPECT_EQ(healed_care(c.kind, c.care), c.after) << c.kind << " at " << c.care;
    // A cut's first care is drawn by chance, so many draws are checked against the range 2 to 4
    // instead of one value.
    for (int n = 0; n < 200; ++n) {
        const int first = healed_care(WOUND_CUT, 0);
        EXPECT_TRUE(first >= 2 && first <= 4) << first;
    }

    // The offer: nothing without a wound; the words only in good standing.
    talk_standing.overall_level = 3;
    healing_offer();
    EXPECT_EQ(options(), 0);
    // Wounds in slots 0 and 4 leave empty slots between them, and slot 1 is checked after the
    // treatment. The cut starts with care 0 from the cleared player record.
    Plr.wounds[PW_KIND][0] = WOUND_CUT;
    Plr.wounds[PW_SEVERITY][0] = 1;
    Plr.wounds[PW_KIND][4] = 50;
    Plr.wounds[PW_SEVERITY][4] = 2;
    Plr.wounds[PW_CARE][4] = 4;
    healing_offer();
    EXPECT_EQ(said(), "I could try to help you with those injuries.\n");
    EXPECT_TRUE(offered("[HEALING]"));
    // Without this the line from the first offer would still stand and the check below would pass
    // whatever the second offer did.
    chat_options_clear();
    talk_standing.overall_level = 2;
    healing_offer();
    EXPECT_EQ(said(), "");
    EXPECT_TRUE(offered("[HEALING]"));

    // A sage of a village that thinks little of the player treats nothing.
    heal_player();
    EXPECT_NE(said().find("LOWREP_REFUSAL"), std::string::npos) << "the chat line of low standing";
    EXPECT_EQ(Plr.wounds[PW_CARE][0], 0);
    EXPECT_EQ(Plr.wounds[PW_CARE][4], 4);
    EXPECT_EQ(talk.end_now, 0);

    talk_standing.overall_level = 3;
    // At level 3 both wounds are treated in one call, each by its own kind's rule: the cut goes
    // from 0 to between 2 and 4, the other from 4 to 6. The treatment also ends the talk.
    heal_player();
    EXPECT_GE(Plr.wounds[PW_CARE][0], 2);
    EXPECT_LE(Plr.wounds[PW_CARE][0], 4);
    EXPECT_EQ(Plr.wounds[PW_CARE][4], 6);
    EXPECT_EQ(Plr.wounds[PW_CARE][1], 0) << "an empty slot stays empty";
    EXPECT_EQ(talk.end_now, 1);
    EXPECT_EQ(said(), "I've done the best I can for you. The time will show how well I succeeded. Try to rest now.\n");
}

}  // namespace
