// The villagers' requests and the stories that put people and beasts into
// the world: what each generator writes, what it makes, and that a request
// that can't be made leaves the character folder and the game as they were.
// The fixture is a game saved on a local map of the fixture world, with a
// village in the player's world cell and its people beside the player.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "base/stubs.h"
#include "body/bleeding.h"
#include "body/body_condition.h"
#include "body/fighters.h"
#include "body/skills.h"
#include "console/console.h"
#include "creatures/creature_files.h"
#include "creatures/creature_inventory.h"
#include "creatures/creature_record.h"
#include "creatures/creature_species.h"
#include "creatures/culture_goods.h"
#include "creatures/turn_steps.h"
#include "creatures/villager_routines.h"
#include "maps/culture_regions.h"
#include "game/player.h"
#include "game/save_load.h"
#include "game/save_set.h"
#include "maps/local_store.h"
#include "maps/map_layers.h"
#include "maps/markers.h"
#include "maps/world_files.h"
#include "maps/terrain_types.h"
#include "objects/map_objects.h"
#include "creatures/encounter_species.h"
#include "creatures/creature_errands.h"
#include "objects/item_catalogue.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_names.h"
#include "objects/object_store.h"
#include "objects/ownership.h"
#include "society/conversation.h"
#include "society/craft_orders.h"
#include "society/quest_generators.h"
#include "society/talk_markup.h"
#include "society/talk_topics.h"
#include "society/village_catch_up.h"
#include "society/quest_issue.h"
#include "society/quest_records.h"
#include "society/quest_toolkit.h"
#include "society/rituals.h"
#include "society/villages.h"
#include "shell/game_start.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "support/saved_game.h"
#include "ui/message_line.h"

namespace {

// Kinds handed to person(), which passes them to creature_template_for_culture. The kind alone
// does not settle the sex: person() takes that from its female flag, so KIND_OLD_MAN can be made a
// woman, as the "wolf: no man" refusal does.
constexpr int KIND_WOMAN = 520, KIND_MAN = 530, KIND_OLD_MAN = 560, KIND_SAGE = 570, KIND_WOODSMAN = 540;
// The fixture's land is of people 3; people 1 and 5 count them among their
// neighbours, people 2 and 4 don't. A cell of the sea's people 1 far west.
constexpr int NEIGHBOUR = 1, NOT_NEIGHBOUR = 2;
// Integer division puts this cell in row 3, column 3 of culture_grid (100 / 32 = 3), the entry
// that the "settlement of wanderers" refusal overwrites with people 11.
constexpr FixturePoint FOREIGN_CELL{100, 100};
// A village 10 cells from the player's cell (the fixture's own is 30 away).
constexpr FixturePoint THIEVES_VILLAGE{1010, 490};
// Grades that carry() writes into ObjectRecord::quality. The gear request copies the grade into
// wanted_grade, so GOOD is also the number the test expects there.
constexpr uint8_t GOOD = 5, PLAIN = 3;

// Turns a fixed-size character field into a std::string, so that assertions compare contents and
// not addresses. The array decays to a pointer on the way in, which is why each caller passes
// sizeof the field beside it.
std::string text(const char* field, size_t size) {
    char out[600];
    copy_field(out, sizeof out, field, size);
    return out;
}

// Gives each test a saved game, a village id and helpers that put people, goods and terrain into
// it. SetUp() starts one game; tests that try several cases call start() again for a new folder
// and player, while the map layers and the culture grid go back only in TearDown(). The members
// are public because the set-up lambdas of the refusal tables reach them through a QuestGenerators
// reference.
class QuestGenerators : public ::testing::Test {
public:
    // Lists the globals that tests here change directly, such as no_damage_switch, debug_logs_on
    // and the culture masks in CreTemplates. A global that a new test changes belongs in this list
    // or needs putting back by hand.
    KeptGlobals kept_{messages_suppressed, skip_message_pauses, no_damage_switch, debug_logs_on, TerrainTypes,
                      CreTemplates};

    // The copies are taken before start(), so they hold what the layers and the culture grid were
    // before this test's game. Taken afterwards they would hold the fixture game's own map, and
    // TearDown() would hand that to the next test.
    void SetUp() override {
        kept_layers.assign(terrain_layer, terrain_layer + MAP_CELLS);
        kept_heights.assign(height_layer, height_layer + MAP_CELLS);
        kept_cover.assign(cover_layer, cover_layer + MAP_CELLS);
        kept_cultures.assign(culture_grid, culture_grid + CULTURE_CELLS);
        start();
    }
    // Nothing of this game reaches the next test's.
    void TearDown() override {
        // The game state is reset first and the kept layers are copied back last, so nothing the
        // reset does to the layers outlasts this function. Plr is zeroed whole, which also clears
        // its map name; the name is therefore written again right after.
        prepare_game_state();
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.map_name, "BIGMAP");
        zoom_index_invalidate();
        std::memset(Markers, 0, sizeof(Marker) * MARKER_COUNT);
        std::copy(kept_layers.begin(), kept_layers.end(), terrain_layer);
        std::copy(kept_heights.begin(), kept_heights.end(), height_layer);
        std::copy(kept_cover.begin(), kept_cover.end(), cover_layer);
        std::copy(kept_cultures.begin(), kept_cultures.end(), culture_grid);
    }

    // A new saved game in a new play folder.
    void start() {
        // The old folder is destroyed before the new one is made, so two play folders never exist
        // at once, however many times a test calls start().
        folder.reset();
        folder.emplace();
        // The game has to exist before the lines below, because the player's people and the
        // village id are both worked out from the world cell where the saved game puts the player.
        make_saved_game("TESTER");
        build_item_catalogue();
        messages_suppressed = true;
        // The player takes the people of the land he stands in. person() uses Plr.culture when it
        // is given no culture, so a villager made without one is of the player's own people.
        Plr.culture = uint8_t(world_culture_at(plr_world_x(), plr_world_y()));
        village = assign_village_id(plr_world_x(), plr_world_y(), 0);
        // A failed ASSERT returns from start() alone. When SetUp() made the call, GoogleTest then
        // skips the test body; a test that calls start() itself runs on, with the failure
        // recorded.
        ASSERT_GT(village, 0);
        // Empties the pack, so that a gear request sees only what the test adds with carry().
        for (int i = 0; i < PLR_INV_SLOTS; ++i) Plr.plr_inv_id[i] = Plr.plr_inv_count[i] = 0;
        // The saved folder is what a refused request must leave alone.
        save_character(SAVE_PLAYER);
    }

    // A person of the village `dx` east of the player: its slot.
    int person(int kind, int dx, const char* name = nullptr, int culture = -1, bool female = false) {
        // The wanted sex goes to the template maker through a global text, with
        // keep_creation_options raised around the call. Both are cleared straight afterwards, so
        // that the choice holds for this one creature and not for those a generator makes later.
        copy_text(creation_options, female ? "[female]" : "[male]");
        keep_creation_options = 1;
        CreatureRecord c;
        // A negative culture stands for the player's people; 0 is a people of its own, which the
        // traveller test uses, so it can't serve as the default.
        creature_template_for_culture(kind, culture < 0 ? Plr.culture : culture, c, village);
        keep_creation_options = 0;
        creation_options[0] = 0;
        if (name) copy_text(c.name, sizeof c.name, name);
        // The creature file speaks in references and the Cre table in slots, CRE_REF_BASE apart.
        // The map object gets the reference, while the caller gets the slot, which is what the
        // generators take as the giver.
        const int ref = append_and_load_creature(c);
        EXPECT_NE(ref, CRE_NO_CREATURE);
        const int slot = ref - CRE_REF_BASE;
        // People stand in one row, two squares south of the player, and dx picks the square.
        // Callers give each person another dx to keep them apart, and the row stays clear of the
        // floor that lay_floor() puts to the north.
        EXPECT_GE(put_object_on_map(MK_CREATURE, player_x + dx, player_y + 2, ref, 1), 0);
        // Set on the loaded record after it is made, so the person belongs to the fixture's
        // village whatever the template chose. A test that needs a stranger overwrites it again,
        // with 0 or with another village's id.
        Cre[slot].lauma = village;
        return slot;
    }
    // A stack of an item in the player's pack.
    int carry(int slot, const char* type_name, int count, uint8_t grade, uint8_t ownflag = 0) {
        // Copies the catalogue type's record, changes grade and ownership on the copy and stores
        // that as a new instance, so the type itself keeps its values. The pack slot is
        // overwritten and not added to: a second call with the same slot replaces the stack.
        const int type = obj_template_by_name(type_name, 1);
        EXPECT_GT(type, 0) << type_name;
        ObjectRecord r;
        obj_record(type, r);
        r.quality = grade;
        r.ownflag = ownflag;
        const int id = obj_store_new(r);
        Plr.plr_inv_id[slot] = id;
        Plr.plr_inv_count[slot] = count;
        return id;
    }
    // A house floor beside the player, where a wounded man is laid.
    static void lay_floor() {
        // Three squares, two to four east of the player and two north, become floor. The
        // adventurer quest is refused in a village without any, so each of its tests lays this
        // first unless the lack of floor is the case itself.
        for (int dx = 2; dx <= 4; ++dx) terrain_layer[map_index(player_x + dx, player_y - 2)] = '_';
    }
    // Asks for a quest in the player's own world cell and returns 1 when one was given, 0 when it
    // was refused. Tests about another cell call DoQuestForNPC themselves.
    int quest(int type, int giver) { return DoQuestForNPC(type, giver, plr_world_x(), plr_world_y()); }
    static void know_every_spell() {
        // Learns all six parts of every ritual, which leaves a generator no spell to offer as its
        // reward.
        for (int index = 0; index < RITUAL_COUNT; ++index)
            for (int part = 0; part < 6; ++part) plr_learn_ritual_part(index, part);
    }
    // Every skill a lesson could teach is above 80.
    static void master_every_skill() {
        for (const char* s : {"STEALTH", "TRACKING", "BOW", "SWORD", "SPEAR", "KNIFE", "TRAPPING", "FISHING",
                              "HIDEWORKING", "HERBLORE"}) {
            // A skill the character lacks has no slot. The loop then takes the first slot with an
            // empty name, and stops there because k is no longer negative.
            int k = plr_skill_slot(s);
            for (int free = 0; k < 0 && free < PLR_SKILLS; ++free)
                if (Plr.skill_name[free][0] == 0) {
                    // The name is copied below without its terminator, so the whole field is
                    // zeroed first; otherwise bytes of an earlier, longer name could follow it.
                    std::memset(Plr.skill_name[free], 0, PLR_SKILL_NAME_BYTES);
                    std::memcpy(Plr.skill_name[free], s, std::strlen(s));
                    k = free;
                }
            EXPECT_GE(k, 0);
            if (k >= 0) Plr.skill_level[k] = 90;
        }
    }
    // Every cave and cliff of the land has its map already: no treasure can
    // be hidden there.
    static void no_treasure_place() {
        // The work map is cleared once, and that same content is then saved for every cell in the
        // list. What counts is that a map is stored for the cell at all, not what lies on it.
        zoom_clear_work();
        for (int y = 580; y <= 595; ++y)
            for (int x = 1128; x <= 1129; ++x) save_zoommap(x, y, 1);
        save_zoommap(1140, 590, 1);
    }
    // The cave and the cliff of the land's south-east corner belong to the
    // people (a treasure is hidden only among the giver's people).
    static void south_east_of_people(int people) {
        // One entry of the grid covers 32 by 32 world cells. Here 587 / 32 = 18 and 1128 / 32 =
        // 35, so the entry spans x 1120 to 1151 and y 576 to 607, which holds every cell that
        // no_treasure_place() fills.
        culture_grid[(587 / 32) * CULTURE_COLS + 1128 / 32] = uint8_t(people);
    }
    // The giver's own dog beside him.
    int dog_of(int giver) {
        // creature_template() leaves its result in the shared CreScratch, so it is copied before
        // anything is changed. Ownership takes both the bit and the owner's sotu; the giver must
        // therefore be made before his dog.
        CreatureRecord d;
        creature_template(618);
        d = CreScratch;
        d.cre_bits |= CRE_BITS_OWNED;
        d.owner = int32_t(Cre[giver].sotu);
        const int ref = append_and_load_creature(d);
        EXPECT_NE(ref, CRE_NO_CREATURE);
        EXPECT_GE(put_object_on_map(MK_CREATURE, player_x - 2, player_y + 1, ref, 1), 0);
        return ref - CRE_REF_BASE;
    }
    // Terrain 5 over the middle of the player's world cell, or nowhere in it.
    static void shore_in_the_middle(bool there) {
        // Every square of terrain 5 in the player's cell becomes 15 first, so the cell's own rock
        // can't decide the test. What remains is at most the single square set below.
        const MapRect r = world_cell_local_rect(plr_world_x(), plr_world_y());
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (terrain_layer[map_index(x, y)] == 5) terrain_layer[map_index(x, y)] = 15;
        // Three squares east and two north of the cell's centre: near the middle, as the stones
        // request needs, without being the centre itself.
        if (there) terrain_layer[map_index(r.x + r.w / 2 + 3, r.y + r.h / 2 - 2)] = 5;
    }

    // Refused quests: each case in a new game; nothing of the folder, the
    // counter, the giver, the creature file or the objects changes.
    struct Refusal {
        // Printed with every failure inside the loop, which is how a failed check is traced back
        // to its case, since all the cases share the same assertions.
        const char* what;
        int type;
        // Runs in a game that start() has just made and changes only what the case needs. It must
        // return a valid Cre slot, because the giver's record is copied and compared afterwards.
        std::function<int(QuestGenerators&)> set_up;  // the giver
        // Only x is tested against 0, and y is ignored in that case, so a cell in world column 0
        // can't be asked for here.
        FixturePoint cell{0, 0};                       // the quest's world cell; 0 the player's
        bool writes_fail = false;                      // the disk refuses every write meanwhile
    };
    // Taking the array by reference lets the compiler work out its length, so a case can be added
    // to a table without a count to keep in step.
    template <size_t N>
    void expect_refusals(const Refusal (&cases)[N]) {
        // Each case goes through the same order: new game, set-up, save, copies of the state, the
        // refused request, comparison. The copies have to come after the set-up, or the people and
        // goods it adds would count as changes made by the request.
        for (const Refusal& c : cases) {
            SCOPED_TRACE(c.what);
            start();
            const int giver = c.set_up(*this);
            // start() saved the game before the set-up placed anyone. Saving again brings the
            // folder level with memory, so the snapshot below shows the folder as the request
            // finds it.
            save_character(SAVE_PLAYER);
            const FolderSnapshot before = snapshot_folder("TESTER");
            const int32_t counter = Plr.quest_id_counter;
            const CreatureRecord giver_before = Cre[giver];
            // The counts of creatures and object instances catch a half-made quest that the folder
            // would not show: a person or a reward created in memory before the generator gave up.
            const size_t creatures = crs_records().size();
            int used_before = count_object_instances();
            const int wx = c.cell.x ? c.cell.x : plr_world_x(), wy = c.cell.x ? c.cell.y : plr_world_y();
            // The fault is armed only after the save and the snapshot, so that the request alone
            // meets it, and it is disarmed before the folder is read again for the comparison.
            if (c.writes_fail) arm_file_fault(1, true);
            EXPECT_EQ(DoQuestForNPC(c.type, giver, wx, wy), 0);
            disarm_file_fault();
            std::string difference;
            EXPECT_TRUE(snapshot_folder("TESTER").same_as(before, &difference)) << difference;
            EXPECT_EQ(Plr.quest_id_counter, counter);
            // The record is compared byte for byte, so a flag, a quest id or an expiry day left on
            // the giver fails the case without a check for each field.
            EXPECT_EQ(std::memcmp(&Cre[giver], &giver_before, sizeof giver_before), 0);
            EXPECT_EQ(crs_records().size(), creatures);
            EXPECT_EQ(count_object_instances(), used_before);
            // A refusal must not use up the day's quest: the day of the last quest stays 0, as the
            // new game left it.
            EXPECT_EQ(Plr.last_quest_day, 0);
            // One adventurer case turns wounds off and start() does not turn them on again, so it
            // is undone here, before the next case.
            no_damage_switch = 0;
        }
    }

    std::optional<PlayFolder> folder;
    std::vector<uint8_t> kept_layers, kept_heights, kept_cover, kept_cultures;
    int32_t village = 0;
};

// ------------------------------------------------------------ refusals

TEST_F(QuestGenerators, ARequestThatCantBeMadeLeavesTheFolderAndTheGameAsTheyWere) {
    const Refusal cases[] = {
        {"gear: a giver without a bow, 20 good arrows", 40,
         [](QuestGenerators& t) {
             // Twenty good arrows would do for a giver with a bow, as the gear test below shows.
             // This woman has none, and the pack holds no knives to ask for instead.
             t.carry(0, "ARROW", 20, GOOD);
             return t.person(KIND_WOMAN, 1, nullptr, -1, true);
         }},
        {"gear: one good knife", 40,
         [](QuestGenerators& t) {
             // A knife is asked for only from a player with two good ones, so that he keeps one; a
             // single knife falls just short.
             t.carry(0, "KNIFE", 1, GOOD);
             return t.person(KIND_MAN, 1);
         }},
        {"gear: grade-3 arrows only, and unpaid good ones", 40,
         [](QuestGenerators& t) {
             // Three stacks, each unfit for its own reason: the first by its grade, the other two
             // by their ownership flag although their grade is good. Enough pieces are carried in
             // each, so the count is not what refuses them.
             t.carry(0, "ARROW", 20, PLAIN);
             t.carry(1, "ARROW", 20, GOOD, OWN_UNPAID);
             t.carry(2, "KNIFE", 2, GOOD, OWN_NOT_VILLAGE_GOODS);
             return t.person(540, 1);
         }},
        {"gear: every spell known", 40,
         [](QuestGenerators& t) {
             // Two good knives are enough for the request itself. What fails here is the other
             // side of the bargain, as the giver has no spell left to offer.
             t.carry(0, "KNIFE", 2, GOOD);
             know_every_spell();
             return t.person(KIND_MAN, 1);
         }},
        {"wolf: the story was lived already", 20,
         [](QuestGenerators& t) {
             // The village has everyone the tale needs, so the refusal must come from the player's
             // own record of the wolf story.
             Plr.plr_wolf_quest = WOLF_DIED;
             t.person(KIND_MAN, 2);
             t.person(KIND_OLD_MAN, 3);
             return t.person(KIND_WOMAN, 1, nullptr, -1, true);
         }},
        {"wolf: a woman of a northern people", 20,
         [](QuestGenerators& t) {
             t.person(KIND_MAN, 2);
             t.person(KIND_OLD_MAN, 3);
             return t.person(KIND_WOMAN, 1, nullptr, 8, true);
         }},
        {"wolf: no man", 20,
         [](QuestGenerators& t) {
             // The old man's kind is made female, so that kind is present while nobody in the
             // village passes for a man.
             t.person(KIND_OLD_MAN, 3, "Old woman", -1, true);
             return t.person(KIND_WOMAN, 1, nullptr, -1, true);
         }},
        {"wolf: the only man is the old one", 20,
         [](QuestGenerators& t) {
             // An old man would pass for the man of the tale, but he is needed as the elder and
             // can't fill both parts.
             t.person(KIND_OLD_MAN, 3);
             return t.person(KIND_WOMAN, 1, nullptr, -1, true);
         }},
        {"robbers: a giver of another people", 30,
         [](QuestGenerators& t) {
             // A second man is there as a witness, so that only the giver's people can refuse it.
             // The choice between 4 and 5 keeps that people different from the player's whatever
             // his is.
             t.person(KIND_MAN, 2);
             return t.person(KIND_MAN, 1, nullptr, Plr.culture == 4 ? 5 : 4);
         }},
        {"robbers: a wanderer's warning", 30,
         [](QuestGenerators& t) {
             // Player, giver and witness are all made people 10, so the rule about a giver of
             // another people does not apply and the wanderers' own rule is what refuses.
             Plr.culture = 10;
             t.person(KIND_MAN, 2, nullptr, 10);
             return t.person(KIND_MAN, 1, nullptr, 10);
         }},
        {"robbers: no witness", 30, [](QuestGenerators& t) { return t.person(KIND_MAN, 1); }},
        {"adventurer: no floor in the village", 5, [](QuestGenerators& t) { return t.person(KIND_MAN, 1); }},
        {"adventurer: no weapon for his people", 5,
         [](QuestGenerators& t) {
             lay_floor();
             // Blanks the class and the name of every item type, starting from 1. The comma makes
             // both assignments the body of the loop. start() calls build_item_catalogue() again
             // for the next case.
             for (int i = 1; i < ITEM_TYPE_COUNT; ++i) ItemTypes[i].item_class = 0, ItemTypes[i].name[0] = 0;
             return t.person(KIND_MAN, 1);
         }},
        {"adventurer: the wounds leave him walking", 5,
         [](QuestGenerators& t) {
             // With wounds switched off the adventurer could still walk, and then he would not be
             // lying in the village waiting for help. expect_refusals() resets the switch after
             // the case.
             lay_floor();
             no_damage_switch = 1;
             return t.person(KIND_MAN, 1);
         }},
        {"adventurer: nothing to teach and no treasure drawn", 5,
         [](QuestGenerators& t) {
             // The floor is there and wounds work; both kinds of reward are closed instead. Every
             // lesson is above its limit, and every hiding place for a treasure already has a map.
             lay_floor();
             master_every_skill();
             no_treasure_place();
             return t.person(KIND_MAN, 1);
         }},
    };
    expect_refusals(cases);
}

// The second table of refusals, for quests that depend on the land around the giver: settlements,
// shore, open ground and the people who own a cell. Many cases therefore change the stored world
// terrain before they make the giver.
TEST_F(QuestGenerators, AnErrandThatCantBeMadeLeavesTheFolderAndTheGameAsTheyWere) {
    const Refusal cases[] = {
        {"wanderer: a settlement 10 cells away", 38,
         [](QuestGenerators& t) {
             // A lost wanderer asks only where no settlement is near. This one lies ten cells east
             // and seven north, close enough to refuse him.
             set_stored_world_terrain(plr_world_x() + 10, plr_world_y() - 7, 239);
             return t.person(KIND_WOODSMAN, 1);
         }},
        {"wanderer: his dog is with him", 38,
         [](QuestGenerators& t) {
             // The dog's owner field is filled from the giver's sotu, so the giver has to be made
             // first.
             const int giver = t.person(KIND_WOODSMAN, 1);
             t.dog_of(giver);
             return giver;
         }},
        {"wanderer: nothing left to teach", 38,
         [](QuestGenerators& t) {
             know_every_spell();
             master_every_skill();
             return t.person(KIND_WOODSMAN, 1);
         }},
        {"traveller: a giver of the player's people", 37,
         [](QuestGenerators& t) { return t.person(KIND_MAN, 1, nullptr, Plr.culture); }, FOREIGN_CELL},
        {"traveller: a settlement of the player's people", 37,
         [](QuestGenerators& t) { return t.person(KIND_MAN, 1, nullptr, NEIGHBOUR); }},
        {"traveller: a settlement of wanderers", 37,
         [](QuestGenerators& t) {
             // FOREIGN_CELL's entry of the culture grid is given to people 11. The giver is of a
             // neighbouring people, as in the quest that succeeds, so what refuses him is whose
             // settlement he stands in.
             culture_grid[(FOREIGN_CELL.y / 32) * CULTURE_COLS + FOREIGN_CELL.x / 32] = 11;
             return t.person(KIND_MAN, 1, nullptr, NEIGHBOUR);
         },
         FOREIGN_CELL},
        {"traveller: a people that are no neighbours", 37,
         [](QuestGenerators& t) { return t.person(KIND_MAN, 1, nullptr, NOT_NEIGHBOUR); }, FOREIGN_CELL},
        {"traveller: no treasure place", 37,
         [](QuestGenerators& t) {
             // The corner is first given to the giver's own people, which would allow a treasure
             // there, and then every place in it is used up. Without the first step the case would
             // be refused for the wrong owner and not for the want of a place.
             south_east_of_people(NEIGHBOUR);
             no_treasure_place();
             return t.person(KIND_MAN, 1, nullptr, NEIGHBOUR);
         },
         FOREIGN_CELL},
        {"stones: no shore near the middle of the cell", 70,
         [](QuestGenerators& t) {
             // Removes each square of terrain 5 from the cell. The test of the four counts uses
             // the same helper with true, and there the request is made.
             shore_in_the_middle(false);
             return t.person(KIND_MAN, 1);
         }},
        {"stones: a cell with no local map", 70, [](QuestGenerators& t) { return t.person(KIND_MAN, 1); },
         FOREIGN_CELL},
        {"bird thief: no village of his people 5 to 25 cells away", 15,
         [](QuestGenerators& t) {
             // The old man is present, so the village is what lacks: the fixture's own other one
             // is 30 cells off, beyond the 25 allowed.
             t.person(KIND_OLD_MAN, 2);
             return t.person(KIND_MAN, 1);
         }},
        {"bird thief: no old man or sage", 15,
         [](QuestGenerators& t) {
             // The thief's village is put within reach, so that only the missing old man or sage
             // can refuse the quest.
             set_stored_world_terrain(THIEVES_VILLAGE.x, THIEVES_VILLAGE.y, 239);
             return t.person(KIND_MAN, 1);
         }},
        {"bird thief: no open ground 10 to 40 cells away for the snares", 15,
         [](QuestGenerators& t) {
             // Settlements every 20 cells: no cell near enough lies 10
             // cells clear of one.
             for (int dy = -40; dy <= 40; dy += 20)
                 for (int dx = -40; dx <= 40; dx += 20)
                     if (dx != 0 || dy != 0) set_stored_world_terrain(plr_world_x() + dx, plr_world_y() + dy, 30);
             // Written after the ring of settlements, so that a village in reach of the thief
             // still exists and the case does not end at that earlier condition.
             set_stored_world_terrain(THIEVES_VILLAGE.x, THIEVES_VILLAGE.y, 239);
             t.person(KIND_OLD_MAN, 2);
             return t.person(KIND_MAN, 1);
         }},
        {"bird thief: his people snare no birds", 15,
         [](QuestGenerators& t) {
             set_stored_world_terrain(THIEVES_VILLAGE.x, THIEVES_VILLAGE.y, 239);
             // Village and old man are both in place. What is taken away is the birds' culture
             // mask in every template of the bird class, which leaves no bird that the giver's
             // people snare.
             t.person(KIND_OLD_MAN, 2);
             for (CreatureRecord& kind : CreTemplates)
                 if (kind.cre_class == CRE_CLASS_BIRD) kind.culture_mask2 = 0;
             return t.person(KIND_MAN, 1);
         }},
        {"bird thief: nothing can be written", 15,
         [](QuestGenerators& t) {
             set_stored_world_terrain(THIEVES_VILLAGE.x, THIEVES_VILLAGE.y, 239);
             t.person(KIND_OLD_MAN, 2);
             return t.person(KIND_MAN, 1);
         },
         {0, 0}, true},
        {"message: no village of his people 30 to 60 cells away", 71,
         [](QuestGenerators& t) { return t.person(KIND_MAN, 1, nullptr, NOT_NEIGHBOUR); }},
    };
    expect_refusals(cases);
}

// ------------------------------------------------------------ gear

// Where a record of the creature file stands on a stored map: true when the
// map of the cell names the reference.
bool stored_map_holds(int wx, int wy, int ref) {
    // Loading replaces the contents of the shared zoom_work, so a caller that was reading another
    // stored map has to load it again. A cell without a stored map counts as not holding the
    // creature.
    if (!zoom_load_stored(wx, wy)) return false;
    // Both tests are needed: DATA holds an item id for items and a reference for creatures, and
    // the two must not be mistaken for each other.
    for (const MapObject& o : zoom_work.objects)
        if (o.TYPE == MK_CREATURE && int(o.DATA) == ref) return true;
    return false;
}

// Two rules share this test. Below twenty arrows the request is half of them, rounded down; from
// twenty on it is a small number drawn at random, whatever the stack.
TEST_F(QuestGenerators, AVillagerWithABowAsksForHalfTheGoodArrowsOrAFewOfAFullQuiver) {
    struct Case {
        int arrows;
        int least, most;
    };
    // 6 arrows give exactly 3, and 19 give 19 / 2 = 9. At 20 the rule changes: half would be 10,
    // yet the request stays between 3 and 7, as it does for 40.
    const Case cases[] = {{6, 3, 3}, {19, 9, 9}, {20, 3, 7}, {40, 3, 7}};
    const int giver = person(KIND_MAN, 1);
    // The bow is chosen for the player's people, which is also the giver's, and put among his
    // goods. Without it arrows would not count and the knives below would be asked for.
    const int bow = random_bow_name(Plr.culture);
    ASSERT_GT(bow, 0);
    ASSERT_TRUE(cre_add_item(giver, bow, 1));
    std::set<int> asked;
    for (const Case& c : cases)
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(c.arrows);
            // The same giver is asked again in each round, so his link, his marks and the day of
            // the last quest are cleared first. Otherwise what the last round left on him could
            // decide this one.
            clear_npc_quest_link(giver);
            Cre[giver].cre_flags = 0;
            Plr.last_quest_day = 0;
            // Slot 4 is overwritten in each round, so the pack holds exactly c.arrows good arrows
            // and not the sum of all rounds.
            carry(4, "ARROW", c.arrows, GOOD);
            carry(0, "KNIFE", 3, GOOD);  // arrows win
            seed_random(seed);
            // Read anew in every round, because each quest given moves the counter on by one.
            const int32_t counter = Plr.quest_id_counter;
            ASSERT_EQ(quest(40, giver), 1);
            const QuestRecord& q = quest_generation_copy;
            EXPECT_EQ(q.id, counter + 1);
            EXPECT_EQ(text(q.title, sizeof q.title), "Need for quality arrows");
            EXPECT_GE(q.wanted_count, c.least);
            EXPECT_LE(q.wanted_count, c.most);
            asked.insert(q.wanted_count);
            EXPECT_EQ(q.wanted_grade, GOOD);
            // The count and the grade are bytes: nothing between them.
            EXPECT_EQ(q.delivered_count, 0);
            EXPECT_EQ(q.fetch, 0);
            EXPECT_EQ(q.fetch_tip, 0);
            EXPECT_EQ(q.time_limit, 3);
            EXPECT_EQ(q.offer_period, 7);
            EXPECT_EQ(Cre[giver].quest_id, q.id);
            EXPECT_EQ(Cre[giver].cre_flags & 0x70u, 0x70u);  // the giver's marks and the notice
            // The offer lapses with the quest's offer_period of seven days, counted from today.
            EXPECT_EQ(Cre[giver].expiry_day, Plr.days_played + 7);
            EXPECT_EQ(dump_quest_text(q), 0);
        }
    EXPECT_GT(asked.size(), 4u);  // a full quiver's request varies
}

TEST_F(QuestGenerators, AKnifeIsAskedForOnlyFromAPlayerWithTwoGoodOnes) {
    const int giver = person(KIND_MAN, 1);  // no bow: arrows don't count
    carry(0, "ARROW", 30, GOOD);
    carry(1, "KNIFE", 1, GOOD);
    // The two knives lie in separate pack slots, one in each. They count together, so the rule
    // looks at the pack as a whole and not at a single stack of two.
    const int second = carry(2, "KNIFE", 1, GOOD);
    ASSERT_EQ(quest(40, giver), 1);
    const QuestRecord& q = quest_generation_copy;
    EXPECT_EQ(text(q.title, sizeof q.title), "Need for nice knives");
    EXPECT_EQ(q.wanted_count, 1);
    // The count is written out as a word in the villager's speech, so the text holds "one" and not
    // the figure 1.
    EXPECT_NE(text(q.line[0].text, sizeof q.line[0].text).find("one "), std::string::npos);
    // The delivery matches the knife by its name whatever its quality word.
    EXPECT_TRUE(match_wildcards(q.wanted_item, obj_name(second, 1, 0)));
    EXPECT_EQ(text(q.line[3].option[0].text, sizeof q.line[3].option[0].text),
              "\"So let me give it to you...\"|DELIVER");
    EXPECT_NE(text(q.line[3].tags, sizeof q.line[3].tags).find("[accept]"), std::string::npos);
}

// ------------------------------------------------------------ wolf

TEST_F(QuestGenerators, TheWolfTaleWritesThreeQuestsAndPutsTheMarkedWolfNearItsMark) {
    // Three people are needed: the woman who gives the quest, the elder and the man. The elder is
    // made before the man, so a search that took the first man it met would find the elder for
    // both parts.
    const int woman = person(KIND_WOMAN, 1, nullptr, -1, true);
    // An old man passes for a man too: he is the elder, never both.
    const int elder = person(KIND_OLD_MAN, 2);
    const int man = person(KIND_MAN, 3);
    // The three quests take the next three ids. With a counter of 10 the woman's would be 11, the
    // man's 12 and the elder's 13, and side_quest lists the last two in that order.
    const int32_t counter = Plr.quest_id_counter;
    ASSERT_EQ(quest(20, woman), 1);
    const QuestRecord& q = quest_generation_copy;
    EXPECT_EQ(q.id, counter + 1);
    EXPECT_EQ(q.side_quest[0], counter + 2);
    EXPECT_EQ(q.side_quest[1], counter + 3);
    EXPECT_EQ(Cre[woman].quest_id, counter + 1);
    EXPECT_EQ(Cre[woman].expiry_day, Plr.days_played + 60);
    EXPECT_EQ(Cre[elder].quest_id, counter + 3);
    EXPECT_EQ(Cre[man].quest_id, counter + 2);
    EXPECT_TRUE(Cre[man].cre_flags & CRE_HAS_NEWS);
    EXPECT_EQ(q.gen_value_a, int32_t(Cre[man].sotu));
    EXPECT_EQ(q.objective_line[0], 25);
    ObjectRecord strip;
    obj_record(q.reward_item, strip);
    EXPECT_EQ(text(strip.name, sizeof strip.name), "Strip of garment");
    // Taking it on enters the journal.
    EXPECT_NE(text(q.line[16].option[0].tags, sizeof q.line[16].option[0].tags).find("[accept]"), std::string::npos);
    QuestRecord elder_quest;
    // The side quests are read back from the stored records, because quest_generation_copy holds
    // only the woman's.
    ASSERT_EQ(read_quest_record(counter + 3, elder_quest), 1);
    EXPECT_EQ(elder_quest.opening_flag, 1);
    EXPECT_EQ(elder_quest.giver, int32_t(Cre[elder].sotu));
    // The one marked wolf of the creature file, on the stored map of a cell
    // one step at most from the mark.
    int wolves = 0;
    // The loop runs over the whole creature file and not the loaded table, since the wolf lies on
    // a stored map and need not have a slot in Cre.
    for (size_t i = 0; i < crs_records().size(); ++i) {
        const CreatureRecord& w = crs_records()[i];
        // Free records have class 0 and are skipped. Bit 0x02 tells the tale's wolf from others of
        // kind 611 that the world may hold, and exactly one may carry it.
        if (w.cre_class == 0 || w.kind != 611 || !(w.cre_flags & 0x02)) continue;
        ++wolves;
        bool near = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) near = near || stored_map_holds(q.area_x + dx, q.area_y + dy, int(w.sotu));
        EXPECT_TRUE(near);
    }
    EXPECT_EQ(wolves, 1);
}

// The wolf tale's files (its three quests, the wolf's stored map and the
// index) reach the folder in one switch. A full disk anywhere in it, before
// the switch is made, leaves the folder, the counter and the givers
// as they were, and no quest is given; after the switch the quest stands.
TEST_F(QuestGenerators, TheWolfTaleIsOneSwitchAndAFailedWriteLeavesTheFolderAsItWas) {
    // Each round needs a game untouched by the one before, so this starts a new one, makes the
    // tale's three people and saves them into the folder. It returns the woman's slot.
    auto set_up = [this] {
        start();
        const int woman = person(KIND_WOMAN, 1, nullptr, -1, true);
        person(KIND_OLD_MAN, 2);
        person(KIND_MAN, 3);
        save_character(SAVE_PLAYER);
        return woman;
    };
    // The generation in the save's manifest rises by one with each switch, so its difference
    // counts the switches. 0 stands for a manifest that could not be read.
    auto generation = [] {
        SaveManifest m;
        return read_save_manifest(m) ? m.header.generation : 0u;
    };
    int woman = set_up();
    uint32_t before = generation();
    // The fault is set at operation 1 << 30, over a thousand million, which the tale never
    // reaches. Nothing fails in this run; it only counts the file operations, which give the loop
    // below its upper end.
    arm_file_fault(1 << 30);
    ASSERT_EQ(quest(20, woman), 1);
    const int operations = counted_file_operations();
    disarm_file_fault();
    // All the tale's files together raise the generation by exactly one. Two separate switches
    // would show as two, with a state between them in which only part of the tale exists.
    EXPECT_EQ(generation(), before + 1);
    bool refused = false, made = false;
    // The disk fills up at every third operation of the tale in turn.
    for (int nth = 1; nth <= operations; nth += 3) {
        SCOPED_TRACE(nth);
        woman = set_up();
        before = generation();
        const FolderSnapshot folder_before = snapshot_folder("TESTER");
        const int32_t counter = Plr.quest_id_counter;
        const CreatureRecord woman_before = Cre[woman];
        const size_t creatures = crs_records().size();
        // Armed after the snapshot and the copies, so that operation nth is counted from the start
        // of the quest's own work. The loop tries operations 1, 4, 7 and so on.
        arm_disk_full(nth);
        const int given = quest(20, woman);
        disarm_file_fault();
        // There are just two outcomes. Refused means that nothing changed, and given means that
        // the whole tale stands; a mixture fails in either branch.
        if (given == 0) {
            refused = true;
            std::string difference;
            EXPECT_TRUE(snapshot_folder("TESTER").same_as(folder_before, &difference)) << difference;
            EXPECT_EQ(Plr.quest_id_counter, counter);
            EXPECT_EQ(std::memcmp(&Cre[woman], &woman_before, sizeof woman_before), 0);
            EXPECT_EQ(crs_records().size(), creatures);
            QuestHeader header{};
            // The id the quest would have had must not be found either, so no header of the undone
            // quest is left behind.
            EXPECT_FALSE(find_quest_header(counter + 1, header));
        } else {
            // The switch was made; what failed after it is finished later.
            made = true;
            EXPECT_EQ(generation(), before + 1);
            EXPECT_EQ(Cre[woman].quest_id, counter + 1);
        }
    }
    // Both outcomes must have been seen. If every round ended the same way, one of the two
    // branches above would never have run and the loop would prove only half of the rule.
    EXPECT_TRUE(refused);
    EXPECT_TRUE(made);
}

// The woman tells where her beloved went: the way and the distance to the
// wolf's own cell, not to the mark on the map, which may lie a cell off.
TEST_F(QuestGenerators, TheWomanTellsTheWayToTheWolfsOwnCell) {
    // Several seeds, because the mark is shifted by chance and may happen to lie on the wolf's own
    // cell, where a direction worked out from the mark would pass as well.
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        start();
        const int woman = person(KIND_WOMAN, 1, nullptr, -1, true);
        person(KIND_OLD_MAN, 2);
        person(KIND_MAN, 3);
        seed_random(seed);
        ASSERT_EQ(quest(20, woman), 1);
        const QuestRecord& q = quest_generation_copy;
        // 0 stands for not found. The wolf's cell is looked for on the stored maps of the nine
        // cells around the mark, as the quest record keeps only the mark.
        int wolf_x = 0, wolf_y = 0;
        for (const CreatureRecord& w : crs_records()) {
            if (w.cre_class == 0 || w.kind != 611 || !(w.cre_flags & 0x02)) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (stored_map_holds(q.area_x + dx, q.area_y + dy, int(w.sotu))) {
                        wolf_x = q.area_x + dx;
                        wolf_y = q.area_y + dy;
                    }
        }
        ASSERT_NE(wolf_x, 0) << "the wolf lies near its mark";
        const std::string told = text(q.line[14].text, sizeof q.line[14].text);
        EXPECT_NE(told.find(direction_distance_text(q.location_x, q.location_y, wolf_x, wolf_y, 0)),
                  std::string::npos)
            << told;
    }
}

// ------------------------------------------------------------ robbers

TEST_F(QuestGenerators, TheRobbersCampHoldsThreeToSixOfOneGroupAndTheWitnessKnowsWhere) {
    std::set<int> counts;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        start();
        const int giver = person(KIND_MAN, 1);
        const int witness = person(KIND_MAN, 2);
        seed_random(seed);
        // Logging is on only while the quest is made, so that the generator writes the two camp
        // entries that the end of the loop looks for in debug_quest.txt.
        debug_logs_on = 1;
        const int32_t counter = Plr.quest_id_counter;
        ASSERT_EQ(quest(30, giver), 1);
        debug_logs_on = 0;
        const QuestRecord& q = quest_generation_copy;
        // The ids are drawn in a fixed order: the band counter + 1, the camp + 2, the witness's
        // quest + 3 and the giver's quest + 4. From a counter of 10 these are 11, 12, 13 and 14.
        const int32_t group = counter + 1;
        EXPECT_EQ(q.village, group);
        EXPECT_EQ(q.side_quest[0], counter + 3);  // the camp took counter + 2
        EXPECT_EQ(q.id, counter + 4);
        EXPECT_EQ(Cre[witness].quest_id, counter + 3);
        // All three objectives watch the same band by its group id; they differ in objective_type,
        // which asks about the band in three ways. The ending test shows how the results choose
        // the line.
        for (int s = 0; s < 3; ++s) EXPECT_EQ(q.objective_target[s], group);
        EXPECT_EQ(q.objective_type[0], 3);
        EXPECT_EQ(q.objective_type[1], 4);
        EXPECT_EQ(q.objective_type[2], 2);
        EXPECT_EQ(q.reward_kind, 2);
        EXPECT_EQ(q.reward_count, 100);
        int robbers = 0;
        // The band has no list of its own. Its members are the records whose lauma is the group
        // id, so the same field that ties a villager to his village ties a robber to his band.
        for (const CreatureRecord& c : crs_records())
            if (c.cre_class != 0 && c.lauma == group) {
                ++robbers;
                EXPECT_EQ(c.kind, 551);
                EXPECT_EQ(c.leave_day, Plr.days_played + 90);
                EXPECT_TRUE(c.map_flags & 0x04);
            }
        EXPECT_EQ(robbers, q.gen_count);
        EXPECT_GE(robbers, 3);
        EXPECT_LE(robbers, 6);
        counts.insert(robbers);
        QuestRecord told;
        ASSERT_EQ(read_quest_record(q.side_quest[0], told), 1);
        EXPECT_EQ(told.opening_flag, 1);
        EXPECT_NE(text(told.line[7].tags, sizeof told.line[7].tags).find("[area]"), std::string::npos);
        std::string log;
        read_text_file("debug_quest.txt", log);
        EXPECT_NE(log.find("do r_lair"), std::string::npos);
        EXPECT_NE(log.find("r_lair done"), std::string::npos);
    }
    // At least two sizes must turn up over the six seeds, which a generator with a fixed number of
    // robbers would fail.
    EXPECT_GT(counts.size(), 1u);
}

// What the player may tell of the band, by what became of it: the line its
// option leads to and the village's credit (eight times the hides) once the
// reward is claimed.
TEST_F(QuestGenerators, TheRobbersEndingFollowsWhatBecameOfTheBand) {
    struct Case {
        const char* what;
        int dead, fled;  // of the band, the rest met but unhurt
        int told;        // the line the one report offered leads to
        int then;        // a further line its option leads to, 0 none
        float credit;
    };
    // At eight a hide, 800 is the full reward of 100 hides, 400 is half of it and 160 is 20 hides.
    // Six is the largest band, so six dead or six fled covers every member whatever size was
    // drawn.
    const Case cases[] = {
        {"all dead", 6, 0, 18, 0, 800.0f},
        {"some dead", 1, 0, 17, 0, 400.0f},
        {"none dead, most fled", 0, 6, 19, 17, 160.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        const int giver = person(KIND_MAN, 1);
        person(KIND_MAN, 2);
        ASSERT_EQ(quest(30, giver), 1);
        const int32_t group = quest_generation_copy.village;
        int n = 0;
        // Writes a fate on each member in the order of the file: the first c.dead are dead, the
        // next c.fled get move mode 4 and the rest are only met. In the second case one robber
        // dies and the remaining two to five are alive.
        for (CreatureRecord& r : crs_records()) {
            if (r.cre_class == 0 || r.lauma != group) continue;
            r.acquaintance = 1;
            if (n < c.dead) r.move_mode = MOVE_MODE_DEAD;
            else if (n < c.dead + c.fled) r.move_mode = 4;
            ++n;
        }
        // Builds the state a conversation has: who is spoken to, his quest in quest_talk_buffer
        // and the village loaded for its credit. The steps below read these globals and take no
        // arguments for them.
        talk.talk_target = giver;
        ASSERT_EQ(read_quest_record(Cre[giver].quest_id, quest_talk_buffer), 1);
        load_talk_village(village);
        const float credit_before = load_village(village).credit;
        update_quest_objectives(quest_talk_buffer);
        chat_options_clear();
        show_talkline("TALKLINE 16");
        std::vector<int> offered;
        for (const ChatOption& o : ChatOptions)
            if (o.text[0] && o.talkline == 16) offered.push_back(o.reply_slot);
        ASSERT_EQ(offered.size(), 1u);
        const TalkOption& report = quest_talk_buffer.line[16].option[offered[0]];
        const std::string action = report.text;
        EXPECT_NE(action.find("TALKLINE " + std::to_string(c.told)), std::string::npos) << action;
        // Showing the line is what carries out its tags, so the credit changes here and no
        // separate claim is made. When c.then is set the payment comes with the further line
        // instead.
        show_talkline(("TALKLINE " + std::to_string(c.told)).c_str());
        if (c.then) {
            bool offered_then = false;
            for (const ChatOption& o : ChatOptions)
                offered_then = offered_then || (o.text[0] && o.talkline == c.told &&
                                                std::string(quest_talk_buffer.line[c.told].option[o.reply_slot].text)
                                                        .find("TALKLINE " + std::to_string(c.then)) != std::string::npos);
            EXPECT_TRUE(offered_then);
            show_talkline(("TALKLINE " + std::to_string(c.then)).c_str());
        }
        // The difference is checked, not the total, as the village's credit before the talk is not
        // this test's concern.
        EXPECT_EQ(load_village(village).credit - credit_before, c.credit);
        EXPECT_NE(quest_talk_buffer.completed_day, 0);
        // Ends the conversation before the next case starts a new game, which would otherwise
        // begin with the old talk still open.
        reset_conversation();
    }
}

// ------------------------------------------------------------ the wounded adventurer

TEST_F(QuestGenerators, TheWoundedAdventurerLiesInTheVillageAndHisHeirloomAtTheShelter) {
    lay_floor();
    const int32_t counter = Plr.quest_id_counter;
    // There is no giver, hence -1: the generator makes the wounded man himself. He is then found
    // through q.giver, which holds his sotu and not a slot.
    ASSERT_EQ(quest(5, -1), 1);
    const QuestRecord& q = quest_generation_copy;
    const int man = cre_by_sotu(uint32_t(q.giver));
    ASSERT_TRUE(cre_slot_valid(man));
    const CreatureRecord& c = Cre[man];
    EXPECT_EQ(c.kind, 550);
    EXPECT_EQ(c.quest_id, q.id);
    // The heirloom's mark is taken from the same counter as the quest ids and before the quest's
    // own, so the mark is counter + 1 and the quest counter + 2.
    EXPECT_EQ(q.wanted_mark, counter + 1);
    EXPECT_EQ(q.id, counter + 2);
    EXPECT_EQ(c.cre_flags & 0x61u, 0x61u);
    EXPECT_TRUE(c.map_flags & 0x04);
    EXPECT_EQ(c.cre_status, 18);
    // 1.0 or more means that he can't walk. A generator that wounded him less would have to
    // decline, since the quest rests on his lying there.
    EXPECT_GE(cre_locomotion_disability(man), 1.0f);
    int carried = 0;
    // Each comparison adds 0 or 1, so this counts the filled places among his twenty. One is left:
    // he was robbed of the rest of what a person is made with.
    for (int i = 0; i < 20; ++i) carried += c.inv_id[i] != 0;
    EXPECT_EQ(carried, 1);
    EXPECT_EQ(q.opening_flag, 1);
    EXPECT_EQ(text(q.permissions, sizeof q.permissions), "[ok] [noname_ok]");
    // The heirloom, with its mark, lies at the shelter near the map area.
    bool found = false;
    // Searches 17 by 17 world cells around the marked area, as the mark only lies near the
    // shelter. Both loops stop as soon as the heirloom is found.
    for (int dy = -8; dy <= 8 && !found; ++dy)
        for (int dx = -8; dx <= 8 && !found; ++dx) {
            // Most of these cells need not have a stored map; those without one are passed over.
            if (!zoom_load_stored(q.area_x + dx, q.area_y + dy)) continue;
            for (const MapObject& o : zoom_work.objects)
                if (o.TYPE == MK_ITEM && obj_id_is_instance(o.DATA) && Objects[o.DATA - FIRST_INSTANCE_ID].extra_value == q.wanted_mark)
                    found = true;
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(dump_quest_text(q), 0);
}

// The generator alone, without the undo around it: what it declines it
// declines before he is made (his gear, made with him as the template
// makes a person, is left to the store's own upkeep); whom it makes is
// awake and lives through his wounds (a man of little endurance would
// bleed to death on his first turn).
TEST_F(QuestGenerators, TheAdventurerIsJudgedBeforeHeIsMadeAndTheOneMadeLivesAwake) {
    // Each case says only whether an adventurer may be made. Even where he may, a seed is allowed
    // to decline, and the count at the end limits how often.
    struct Case {
        const char* what;
        std::function<void(QuestGenerators&)> set_up;
        bool may_make;
    };
    const Case cases[] = {
        {"as a village's day finds him", [](QuestGenerators&) {}, true},
        {"the wounds leave him walking", [](QuestGenerators&) { no_damage_switch = 1; }, false},
        {"nothing to teach and no treasure",
         [](QuestGenerators&) {
             master_every_skill();
             no_treasure_place();
         },
         false},
    };
    for (const Case& c : cases) {
        start();
        lay_floor();
        int made = 0;
        // The thirty seeds share one game. Each round therefore compares with the state just
        // before its own call and not with the start of the case.
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
            // Run again for every seed, because the wounds switch is put back after each call.
            c.set_up(*this);
            // Whole copies of the creature table and the map objects. A declined call must leave
            // both byte for byte the same, since without the undo nothing would clear away a man
            // made too early.
            const std::vector<CreatureRecord> table(Cre, Cre + CRE_SLOTS);
            const std::vector<MapObject> objects(Data, Data + MAP_OBJECT_COUNT);
            const size_t creatures = crs_records().size();
            const int32_t counter = Plr.quest_id_counter;
            seed_random(seed);
            // Set to no holder before the call, so the slot read afterwards is the one this call
            // filled and not that of an earlier adventurer.
            quest_generated_holder = -1;
            QuestRecord& q = quest_generation_buffer;
            quest_wounded_adventurer(5, -1, plr_world_x(), plr_world_y(), q);
            no_damage_switch = 0;
            // Called directly, the generator returns no success value here: an empty title is the
            // sign that it declined.
            if (q.title[0] == 0) {
                EXPECT_EQ(crs_records().size(), creatures);
                EXPECT_EQ(std::memcmp(table.data(), Cre, sizeof(CreatureRecord) * CRE_SLOTS), 0);
                EXPECT_EQ(std::memcmp(objects.data(), Data, sizeof(MapObject) * MAP_OBJECT_COUNT), 0);
                // Only a treasure that could not be hidden took the mark.
                EXPECT_LE(Plr.quest_id_counter - counter, 1);
                continue;
            }
            // Reached only when someone was made, so a case that may not make anyone fails here at
            // the first seed that does.
            ASSERT_TRUE(c.may_make);
            ++made;
            const int man = quest_generated_holder;
            ASSERT_TRUE(cre_slot_valid(man));
            EXPECT_NE(Cre[man].body_state, BODY_SHOCKED);
            EXPECT_NE(Cre[man].body_state, BODY_FAINTED);
            EXPECT_LT(cre_injury_percent(man), 100);
            EXPECT_GE(cre_locomotion_disability(man), 1.0f);
            EXPECT_EQ(q.wanted_mark, counter + 1);
        }
        if (c.may_make) {
            // At least 21 of the 30 seeds must give a man. Without this limit a generator that
            // declined every time would pass each check above.
            EXPECT_GT(made, 20) << c.what;
        }
    }
}

// ------------------------------------------------------------ chores

bool has_text(const char* field, size_t size, const char* part) { return text(field, size).find(part) != std::string::npos; }

// The two chores share their whole structure and differ in what is gathered, where and how much,
// so one body checks both against a row of the table.
TEST_F(QuestGenerators, ChoresAskForOneOfFourCountsOfStonesByTheShoreOrBranchesInTheVillage) {
    struct Case {
        int type;
        const char* title;
        int requirement, area;
        std::set<int> counts;
    };
    const Case cases[] = {{70, "Sauna stones", 300, 11, {25, 30, 35, 40}},
                          {72, "Collecting branches", 203, 12, {100, 120, 140, 160}}};
    // Only the stones need a shore; the branches are gathered in the village. It is laid once
    // because both chores are asked for in the same game.
    shore_in_the_middle(true);
    const int giver = person(KIND_MAN, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::set<int> seen;
        std::set<std::string> openers;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            // Frees the giver of the last round's quest, so that he can be asked again.
            clear_npc_quest_link(giver);
            seed_random(seed);
            ASSERT_EQ(quest(c.type, giver), 1);
            const QuestRecord& q = quest_generation_copy;
            EXPECT_EQ(text(q.title, sizeof q.title), c.title);
            EXPECT_EQ(q.objective_requirement[0], c.requirement);
            EXPECT_EQ(q.objective_area[0], c.area);
            EXPECT_EQ(q.objective_type[0], 1);
            EXPECT_EQ(q.objective_line[0], 15);
            EXPECT_EQ(q.time_limit, 5);
            EXPECT_EQ(q.offer_period, 7);
            EXPECT_EQ(q.reward_kind, 2);
            EXPECT_EQ(q.reward_count, 5);
            // The cast matters only for the failure message, where a byte would be printed as a
            // character and not as a number.
            EXPECT_TRUE(c.counts.count(q.objective_count[0])) << int(q.objective_count[0]);
            seen.insert(q.objective_count[0]);
            // The count drawn must also be the count spoken, so the player is not told one number
            // and held to another.
            EXPECT_TRUE(has_text(q.line[3].text, sizeof q.line[3].text, std::to_string(q.objective_count[0]).c_str()));
            EXPECT_TRUE(has_text(q.line[4].tags, sizeof q.line[4].tags, "[accept]"));
            openers.insert(text(q.line[2].option[0].text, sizeof q.line[2].option[0].text));
            EXPECT_EQ(dump_quest_text(q), 0);
        }
        // Equality works both ways: no count outside the four appears, and over forty seeds each
        // of the four does. The opening words likewise come in exactly two forms.
        EXPECT_EQ(seen, c.counts);
        EXPECT_EQ(openers.size(), 2u);
    }
}

// ------------------------------------------------------------ a message

TEST_F(QuestGenerators, AMessagesPayGrowsWithTheDistanceAndNeverFallsBelowThreeHides) {
    // The cases fit two hides and one more for every full ten cells, with three as the least. 59
    // cells give 2 + 5 = 7 and 60 give 8, while 0 would give 2 and is raised to 3.
    const std::pair<int, int> cases[] = {{0, 3}, {10, 3}, {30, 5}, {45, 6}, {59, 7}, {60, 8}};
    for (const auto& [distance, hides] : cases) EXPECT_EQ(message_delivery_hides(distance), hides) << distance;
}

TEST_F(QuestGenerators, TheMessagesRecipientWaitsInTheOtherVillageHoldingHisOwnQuest) {
    const int giver = person(KIND_MAN, 1, "Peasant");
    // His own name is fixed because it is quoted in the recipient's opening line, which is
    // compared word for word further down.
    copy_text(Cre[giver].personal_name, sizeof Cre[giver].personal_name, "Aarni");
    ASSERT_EQ(quest(71, giver), 1);
    const QuestRecord& q = quest_generation_copy;
    // The only village of his people within reach is 30 cells north; its
    // new map took ids of its own before the recipient's.
    const int32_t linked_id = q.side_quest[0];
    // The ids are compared with each other and not with the counter, as an unknown number were
    // drawn before them. The recipient's quest comes first and the giver's straight after it.
    EXPECT_EQ(q.id, linked_id + 1);
    EXPECT_EQ(q.reward_kind, 2);
    // Five hides is the pay for 30 cells, the distance to the only village within reach.
    EXPECT_EQ(q.reward_count, 5);
    EXPECT_EQ(q.time_limit, 3);
    EXPECT_EQ(text(q.pending_reply, sizeof q.pending_reply), "TALKLINE 8");
    const std::string title = text(q.title, sizeof q.title);
    // The title is taken apart below by cutting a character off each end; on a shorter string
    // size() - 2 would wrap round to a huge unsigned number.
    ASSERT_GT(title.size(), 2u);
    EXPECT_EQ(title.front(), '"');
    EXPECT_TRUE(has_text(q.line[4].text, sizeof q.line[4].text, "three days"));
    EXPECT_TRUE(has_text(q.line[5].text, sizeof q.line[5].text, title.substr(1, title.size() - 2).c_str()));
    const std::string heard = "[ifheard " + std::to_string(linked_id) + ".2]";
    bool reply_offered = false;
    for (const TalkOption& o : q.line[8].option) reply_offered = reply_offered || text(o.tags, sizeof o.tags) == heard;
    EXPECT_TRUE(reply_offered);
    // The recipient: a record of the creature file holding the quest, on
    // the village's map.
    CreatureRecord man{};
    // He is found by the quest he holds. If nobody holds it, man stays zeroed and the class check
    // below stops the test before his fields are read.
    for (const CreatureRecord& c : crs_records())
        if (c.cre_class != 0 && c.quest_id == linked_id) man = c;
    ASSERT_NE(man.cre_class, 0);
    EXPECT_EQ(man.kind, 530);
    EXPECT_EQ(man.home_culture, Plr.culture);
    // The marker of the cell carries its village's id. The recipient's lauma must be the same, or
    // he would stand in the village without belonging to it.
    const int slot = marker_slot(1005, 470);
    ASSERT_NE(slot, MARKER_NONE);
    EXPECT_NE(man.lauma, 0);
    EXPECT_EQ(man.lauma, Markers[slot].village_id);
    EXPECT_TRUE(stored_map_holds(1005, 470, int(man.sotu)));
    QuestRecord linked;
    ASSERT_EQ(read_quest_record(linked_id, linked), 1);
    EXPECT_EQ(linked.giver, int32_t(man.sotu));
    EXPECT_EQ(linked.opening_flag, 1);
    EXPECT_EQ(text(linked.opening_option, sizeof linked.opening_option),
              "Erm, I have a message to you from Aarni.|TALKLINE 0");
    for (int n = 0; n <= 3; ++n) EXPECT_NE(linked.line[n].text[0], 0) << n;
    EXPECT_TRUE(has_text(linked.line[1].text, sizeof linked.line[1].text, "Aarni"));
    // The busy man's line 2: his own answers lead on to the task (line 3)
    // or to the offer of work (line 1); the player's words only ask.
    const auto answer_of = [&](int option) {
        // An option reads as the player's words, a bar, then the action. Only what follows the
        // first bar is returned; without a bar, find() gives npos, and npos + 1 wraps to 0, so the
        // whole text comes back.
        const std::string o = text(q.line[2].option[option].text, sizeof q.line[2].option[option].text);
        return o.substr(o.find('|') + 1);
    };
    EXPECT_EQ(answer_of(0), "TALKLINE 3:Hmmm... Thinking of it, I might have a task for you.");
    EXPECT_EQ(answer_of(1), "TALKLINE 1:Or a pair of extra legs, actually.");
    EXPECT_EQ(dump_quest_text(q), 0);
    EXPECT_EQ(dump_quest_text(linked), 0);
}

// ------------------------------------------------------------ a lost wanderer

TEST_F(QuestGenerators, ALostWandererOffersASpellOrALessonAndFollowsToAnyVillage) {
    // Records which kinds of reward were seen, 0 for a spell and 1 for a lesson. Both must turn up
    // within the eight seeds.
    std::set<int> kinds;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        const int giver = person(KIND_WOODSMAN, int(seed));
        // Given a value other than 0 so that the check at the end of the loop means something: the
        // generator has to set it back to 0.
        Cre[giver].talk_value = 4;
        seed_random(seed);
        ASSERT_EQ(quest(38, giver), 1);
        const QuestRecord& q = quest_generation_copy;
        const CreatureRecord& c = Cre[giver];
        EXPECT_EQ(text(q.title, sizeof q.title), "Disoriented " + quest_lowered(text(c.name, sizeof c.name)));
        EXPECT_EQ(q.objective_mode, 3);
        EXPECT_EQ(q.objective_type[0], 6);
        EXPECT_EQ(q.objective_line[0], 15);
        EXPECT_EQ(q.time_limit, 5);
        EXPECT_EQ(q.offer_period, 5);
        EXPECT_EQ(text(q.pending_reply, sizeof q.pending_reply), "TALKLINE 10");
        EXPECT_TRUE(has_text(q.line[6].tags, sizeof q.line[6].tags, "[escort:5]"));
        EXPECT_NE(q.line[9].text[0], 0);
        const std::string reward = text(q.line[16].tags, sizeof q.line[16].tags);
        const bool spell = reward.find("[magicmeans:") != std::string::npos;
        EXPECT_TRUE(spell || q.reward_kind == 1) << reward;
        kinds.insert(spell ? 0 : 1);
        EXPECT_EQ(c.cre_flags & 0x60u, 0x60u);
        uint16_t escort;
        // Two neighbouring bytes are read as one number, starting at seek_region. 256 is 0x0100,
        // so on a little-endian machine the first byte is 0 and the one after it is 1.
        std::memcpy(&escort, &c.seek_region, 2);
        EXPECT_EQ(escort, 256);
        EXPECT_EQ(c.talk_value, 0);
    }
    EXPECT_EQ(kinds.size(), 2u);
}

// A woodsman met alone in the wild, days after the player was last here,
// asks to be walked to a village: his quest is of the world cell where he
// stands (what the catch-up passes), not of the player's.
TEST_F(QuestGenerators, ALostWanderersQuestIsOfTheCellWhereHeWasMet) {
    const int giver = person(KIND_WOODSMAN, 70);
    Cre[giver].lauma = 0;
    const int at = cre_datapos(giver);
    ASSERT_GE(at, 0);
    // The map object's own square is turned into a world cell, because the man stands seventy
    // squares off and the player's position says nothing of his cell.
    const int wx = world_x_of(Data[at].x), wy = world_y_of(Data[at].y);
    ASSERT_NE(wx, plr_world_x()) << "seventy squares east lie in another cell";
    seed_random(3);
    // The quest has to come out of the catch-up itself. No generator is called by the test, so the
    // cell stored in the quest is the one the catch-up passed on.
    cre_catch_up_days(giver, 3);
    QuestRecord q;
    ASSERT_GT(Cre[giver].quest_id, 0) << "the catch-up made him a quest";
    ASSERT_EQ(read_quest_record(Cre[giver].quest_id, q), 1);
    EXPECT_EQ(q.type, 38);
    EXPECT_EQ(q.location_x, wx);
    EXPECT_EQ(q.location_y, wy);
}

// ------------------------------------------------------------ a traveller

TEST_F(QuestGenerators, ATravellerAsksOnlyANeighbourOfHisPeopleToWalkHimToTheirLand) {
    // Every people over many days: only those whose neighbours the player's
    // people are ever ask, and most days they do.
    for (int people = 0; people <= 9; ++people) {
        if (people == Plr.culture) continue;
        const bool neighbour = people == 0 || people == 1 || people == 5 || people == 7 || people == 8;
        // Each treasure offered keeps its hiding place: a new game gives
        // the next people the land's cliffs anew.
        if (neighbour) start();
        const int giver = person(KIND_MAN, 1, nullptr, people);
        // What counts for the quest is the home culture on the record, so the test first makes
        // sure that the template kept the people it was asked for.
        const int home = Cre[giver].home_culture;
        SCOPED_TRACE(home);
        ASSERT_EQ(home, people);
        // A traveller offers a treasure, and it may be hidden only on his own people's land.
        // Giving him the corner makes sure that a refusal is not for want of a place.
        south_east_of_people(home);
        int asked = 0;
        // A neighbour need only ask on half of eight days, while the others are tried for 200,
        // since one request among them would already break the rule.
        const int days = neighbour ? 8 : 200;
        for (int seed = 1; seed <= days; ++seed) {
            seed_random(uint32_t(seed));
            clear_npc_quest_link(giver);
            asked += DoQuestForNPC(37, giver, FOREIGN_CELL.x, FOREIGN_CELL.y);
        }
        if (neighbour) EXPECT_GE(asked, days / 2);
        else EXPECT_EQ(asked, 0);
    }
    // A new game again, because the travellers of the loop have used up hiding places and one more
    // is needed here.
    start();
    seed_random(3);
    south_east_of_people(NEIGHBOUR);
    const int giver = person(KIND_MAN, 2, nullptr, NEIGHBOUR);
    ASSERT_EQ(DoQuestForNPC(37, giver, FOREIGN_CELL.x, FOREIGN_CELL.y), 1);
    const QuestRecord& q = quest_generation_copy;
    const CreatureRecord& c = Cre[giver];
    EXPECT_EQ(text(q.title, sizeof q.title),
              std::string("From ") + culture_area_name(1) + " to " + culture_area_name(Plr.culture));
    EXPECT_EQ(q.objective_type[0], 6);
    EXPECT_EQ(q.objective_line[0], 15);
    EXPECT_EQ(q.time_limit, 15);
    EXPECT_EQ(q.offer_period, 30);
    EXPECT_NE(q.xarea_label[0], 0);
    EXPECT_EQ(c.cre_flags & 0x60u, 0x60u);
    // He seeks a village of the player's people: the people go in seek_region and mode 3 in
    // seek_flags, the same pair that the arrival test below sets by hand.
    EXPECT_EQ(c.seek_region, Plr.culture);
    EXPECT_EQ(c.seek_flags, 3);
    EXPECT_EQ(c.talk_value, 0);
    // The claim is offered only after the reward was explained.
    EXPECT_EQ(text(q.line[15].option[0].tags, sizeof q.line[15].option[0].tags), "[ifsaid 7]");
    EXPECT_EQ(text(q.line[15].option[1].tags, sizeof q.line[15].option[1].tags), "[ifnsaid 7]");
    EXPECT_TRUE(has_text(q.line[11].tags, sizeof q.line[11].tags, "[escort:10]"));
    EXPECT_EQ(dump_quest_text(q), 0);
}

// An escorted person arrives only in another village than his own, and
// only in one of the people he asked for; the quest's objective is met
// when the player talks to him there, also before a turn of his own on
// the map noticed the arrival.
TEST_F(QuestGenerators, AnEscortArrivesOnlyInAVillageItWasAskedToReachAndNotItsOwn) {
    // Makes the player's cell a settlement, so that there is a village to arrive in at all.
    // Whether it counts as another village is then decided by the escort's own lauma.
    set_stored_world_terrain(plr_world_x(), plr_world_y(), 239);
    struct Case {
        const char* what;
        bool own_village;
        uint8_t mode, people;
        int reached;
    };
    // Mode 1 takes any village but his own, and its people value is not used. Mode 3 also asks for
    // the people in seek_region: with the player's people it is met, with the next number it is
    // not.
    const Case cases[] = {
        {"any village, his own", true, 1, 0, 0},
        {"any village, another", false, 1, 0, 1},
        {"a village of the player's people, his own", true, 3, uint8_t(Plr.culture), 0},
        {"a village of the player's people, another", false, 3, uint8_t(Plr.culture), 1},
        {"a village of another people", false, 3, uint8_t(Plr.culture + 1), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int slot = person(KIND_MAN, 1);
        // The village on the map stays the same and the person's own changes. An id 1000 higher
        // makes him a stranger here without a second village having to be built.
        Cre[slot].lauma = c.own_village ? village : village + 1000;
        Cre[slot].seek_flags = c.mode;
        Cre[slot].seek_region = c.people;
        // A record made by hand with just the fields this objective needs. It is never stored, so
        // the result is read from q itself.
        QuestRecord q{};
        q.id = 7;
        q.giver = int32_t(Cre[slot].sotu);
        q.objective_type[0] = 6;  // the giver home
        update_quest_objectives(q);
        EXPECT_EQ(q.objective_result[0], c.reached) << "met as the player talks to him";
        EXPECT_EQ((Cre[slot].cre_flags & CRE_SETTLEMENT_REACHED) != 0, c.reached == 1);
        // The flag left by the first way is cleared, so that the second way, his own turn on the
        // map, has to notice the arrival again and not find it already marked.
        Cre[slot].cre_flags &= ~CRE_SETTLEMENT_REACHED;
        EXPECT_EQ(cre_reached_settlement(slot, player_x, player_y), c.reached);
        EXPECT_EQ((Cre[slot].cre_flags & CRE_SETTLEMENT_REACHED) != 0, c.reached == 1);
    }
}

// ------------------------------------------------------------ the bird thief

// The bird thief's three quests, the thief in his village and the emptied
// snares; then the fire rite: three of the site's feathers dropped on a
// fire site on open rock mark him, and three days after the mark the
// giver's objective is met.
TEST_F(QuestGenerators, TheBirdThiefIsMarkedByHisOwnFeathersAndConfessesThreeDaysLater) {
    set_stored_world_terrain(THIEVES_VILLAGE.x, THIEVES_VILLAGE.y, 239);
    const int giver = person(KIND_MAN, 1);
    const int old_man = person(KIND_OLD_MAN, 2);
    ASSERT_EQ(quest(15, giver), 1);
    // A copy and not a reference: the test goes on to read other quests and run the rite, and the
    // ids and places in q must stay those of the moment it was made.
    const QuestRecord q = quest_generation_copy;
    EXPECT_EQ(text(q.title, sizeof q.title), "Bird thief");
    // Here the giver's quest takes the lowest id and the two side quests follow, unlike the
    // robbers' quest, whose own id is the last drawn.
    EXPECT_EQ(q.side_quest[0], q.id + 1);
    EXPECT_EQ(q.side_quest[1], q.id + 2);
    EXPECT_EQ(Cre[old_man].quest_id, q.id + 1);
    EXPECT_EQ(Cre[giver].quest_id, q.id);
    EXPECT_EQ(q.time_limit, 30);
    EXPECT_EQ(q.offer_period, 15);
    EXPECT_EQ(text(q.pending_reply, sizeof q.pending_reply), "TALKLINE 18");
    EXPECT_EQ(q.objective_line[0], 25);
    ObjectRecord paw;
    obj_record(q.reward_item, paw);
    EXPECT_EQ(text(paw.name, sizeof paw.name), "Hare's paw");
    // The thief: in the creature file holding his quest, on his village's map.
    const CreatureRecord thief = crs_records()[size_t(q.bird_sotu - CRE_REF_BASE)];
    // The record's place in the creature file is its sotu less CRE_REF_BASE. This check confirms
    // that the index led to the right man before the rest of his fields are trusted.
    EXPECT_EQ(thief.sotu, uint32_t(q.bird_sotu));
    EXPECT_EQ(thief.kind, 530);
    EXPECT_EQ(thief.quest_id, q.id + 2);
    EXPECT_NE(text(thief.name, sizeof thief.name).find(" called "), std::string::npos);
    EXPECT_TRUE(stored_map_holds(THIEVES_VILLAGE.x, THIEVES_VILLAGE.y, q.bird_sotu));
    QuestRecord held, old_quest;
    ASSERT_EQ(read_quest_record(q.id + 2, held), 1);
    EXPECT_EQ(held.giver, q.bird_sotu);
    EXPECT_EQ(held.completion_lock, 1);
    EXPECT_EQ(held.opening_flag, 1);
    EXPECT_EQ(text(held.wanted_item, sizeof held.wanted_item), "Hare's paw");
    EXPECT_GT(held.reward_item, 0);
    ASSERT_EQ(read_quest_record(q.id + 1, old_quest), 1);
    EXPECT_EQ(text(old_quest.wanted_item, sizeof old_quest.wanted_item), "[bird]");
    EXPECT_TRUE(has_text(old_quest.line[15].tags, sizeof old_quest.line[15].tags, "[magicmeans:160] [magicvar:0]"));
    EXPECT_NE(old_quest.line[15].text[0], 0);
    // The site is marked where it is, and holds the snares and feathers.
    EXPECT_EQ(text(q.area_label, sizeof q.area_label), "Trapping site from where the birds were stolen");
    ASSERT_TRUE(zoom_load_stored(q.area_x, q.area_y));
    int snares = 0, feathers = 0, feather_id = 0;
    // One pass over the site's map gathers both kinds of evidence. Snares are counted as objects,
    // feathers by the amount in each stack, since several can lie in one.
    for (const MapObject& o : zoom_work.objects) {
        if (o.TYPE != MK_ITEM || !obj_id_is_valid(o.DATA)) continue;
        ObjectRecord r;
        obj_record(o.DATA, r);
        if (text(r.name, sizeof r.name) == "LOOP SNARE" || text(r.name, sizeof r.name) == "Loop snare") ++snares;
        // extra_value ties a feather to the thief by his sotu. The id is kept because the rite
        // below must burn these very feathers, and others would not point to him.
        if (r.kind == 418 && r.MAGIC == 4 && r.extra_value == q.bird_sotu) {
            feathers += o.amount;
            feather_id = o.DATA;
        }
    }
    EXPECT_GE(snares, 2);
    EXPECT_LE(snares, 4);
    EXPECT_GE(feathers, 3);
    ASSERT_NE(feather_id, 0);
    EXPECT_EQ(dump_quest_text(q), 0);

    // The rite: three feathers on a fire site on open rock.
    const int fx = player_x + 2, fy = player_y - 2;
    // The ground, the fire site and the feathers must all be on the square before
    // settle_items_at() looks at it, as that call is what recognises the rite.
    terrain_layer[map_index(fx, fy)] = 5;
    ASSERT_GE(put_object_on_map(MK_FIRE_SITE, fx, fy, 10, 1), 0);
    ASSERT_GE(put_object_on_map(MK_ITEM, fx, fy, feather_id, 3), 0);
    // A round minute is set before the rite, because the moment of the marking is what the three
    // days are counted from.
    Plr.total_minutes = 100000;
    settle_items_at(fx, fy);
    QuestRecord check;
    const int32_t marked = Plr.total_minutes;
    // Three days are 3 * 24 * 60 = 4320 minutes. One minute less leaves the objective unmet, and
    // the full number meets it.
    const std::pair<int, int> waits[] = {{4319, 0}, {4320, 1}};
    for (const auto& [minutes, met] : waits) {
        SCOPED_TRACE(minutes);
        Plr.total_minutes = marked + minutes;
        // Read afresh for each waiting time, so that a result written into the record by the last
        // round can't pass for this one's.
        ASSERT_EQ(read_quest_record(q.id, check), 1);
        update_quest_objectives(check);
        EXPECT_EQ(check.objective_result[0], met);
    }
    EXPECT_EQ(text(check.pending_reply, sizeof check.pending_reply), "TALKLINE 25");
}

// ------------------------------------------------------------ old lore

// The player's skill of that name at `level`, risen `advancement` since the
// character was made.
void set_skill(const char* name, int level, int advancement) {
    // Finds the skill, or takes the first slot with an empty name for it. The later loop ends once
    // k is set, and a full table is caught by the assertion below.
    int k = plr_skill_slot(name);
    for (int free = 0; k < 0 && free < PLR_SKILLS; ++free)
        if (Plr.skill_name[free][0] == 0) {
            std::memset(Plr.skill_name[free], 0, PLR_SKILL_NAME_BYTES);
            std::memcpy(Plr.skill_name[free], name, std::strlen(name));
            k = free;
        }
    ASSERT_GE(k, 0);
    Plr.skill_level[k] = uint8_t(level);
    // The generators look at how far a skill has risen, which is the level less the starting
    // level. Level 79 risen by 3 is stored as a start of 76.
    Plr.skill_start_level[k] = uint8_t(level - advancement);
}

// A giver with a young man and a maiden beside him in the village.
int maids_village(QuestGenerators& t, bool young_man = true, bool maiden = true) {
    // Leaving out either of the two lets a refusal test show that both are needed. The names are
    // given because the template's own could differ from run to run.
    if (young_man) t.person(KIND_MAN, 2, "Peasant");
    if (maiden) t.person(KIND_WOMAN, 3, "Young maiden", -1, true);
    return t.person(KIND_OLD_MAN, 1, "Old man");
}

// Every fishing spell is known but `left` (0: none left out).
void know_fishing_spells_but(int left) {
    for (int index = 0; index < RITUAL_COUNT; ++index) {
        RitualRecord r;
        // Part 0 alone is learnt. The spell in left is passed over, so that exactly one of the
        // fishing group stays unknown to the player.
        if (ritual_record(index, r).group == RITUAL_GROUP_FISHING && index != left) plr_learn_ritual_part(index, 0);
    }
}

void no_punt_in_the_catalogue() {
    // Emptying the first character is enough to keep the type from being found by name; its other
    // fields stay as they are.
    for (int i = 1; i < ITEM_TYPE_COUNT; ++i)
        if (text(ItemTypes[i].name, sizeof ItemTypes[i].name) == "Punt") ItemTypes[i].name[0] = 0;
}

// Each case misses one condition by as little as the rule allows where it is a number, and the
// tests after this one give the matching cases that pass.
TEST_F(QuestGenerators, OldLoreThatCantBeToldLeavesTheFolderAndTheGameAsTheyWere) {
    const Refusal cases[] = {
        {"water folk: FISHING 79 risen 3", 51,
         [](QuestGenerators& t) {
             // Just short on both counts: the lore is told at level 80, or to one whose skill has
             // risen by 4.
             set_skill("FISHING", 79, 3);
             return t.person(KIND_OLD_MAN, 1);
         }},
        {"water folk: met already", 51,
         [](QuestGenerators& t) {
             // The skill is more than enough, so the refusal comes from the deed bit that the
             // meeting with the spirit leaves behind.
             set_skill("FISHING", 95, 10);
             Plr.plr_deed_flags |= 0x04;
             return t.person(KIND_OLD_MAN, 1);
         }},
        {"forest spirit: TRAPPING risen 1 only", 52,
         [](QuestGenerators& t) {
             set_skill("TRAPPING", 41, 1);
             return t.person(KIND_OLD_MAN, 1);
         }},
        {"forest spirit: met already", 52,
         [](QuestGenerators& t) {
             set_skill("TRACKING", 90, 0);
             Plr.plr_deed_flags |= 0x10;
             return t.person(KIND_OLD_MAN, 1);
         }},
        {"maids: day 14 of month 9", 50,
         [](QuestGenerators& t) {
             // One day too early: the test of the tale itself makes it on day 15 of the same
             // month.
             Plr.month = 9;
             Plr.day = 14;
             return maids_village(t);
         }},
        {"maids: met already", 50,
         [](QuestGenerators& t) {
             Plr.forest_maids |= 0x02;
             return maids_village(t);
         }},
        {"maids: no young man", 50, [](QuestGenerators& t) { return maids_village(t, false, true); }},
        {"maids: no maiden", 50, [](QuestGenerators& t) { return maids_village(t, true, false); }},
        {"maids: no village of his people 10 to 50 cells away", 50,
         [](QuestGenerators& t) {
             // All three are of the same people, so young man and maiden are found as usual and
             // the tale fails only when it looks for the uncle's village.
             t.person(KIND_MAN, 2, "Peasant", NOT_NEIGHBOUR);
             t.person(KIND_WOMAN, 3, "Young maiden", NOT_NEIGHBOUR, true);
             return t.person(KIND_OLD_MAN, 1, "Old man", NOT_NEIGHBOUR);
         }},
        {"animal: only dogs in the village", 35,
         [](QuestGenerators& t) {
             // Three dogs, each with an owner, and a sage to ask. Dogs don't count as animals that
             // could go missing, so there is nothing to lose.
             for (int i = 0; i < 3; ++i) t.dog_of(t.person(KIND_MAN, 4 + i));
             t.person(KIND_SAGE, 3);
             return t.person(KIND_MAN, 1);
         }},
        {"animal: no sage", 35, [](QuestGenerators& t) { return t.person(KIND_MAN, 1); }},
        {"animal: not on a settlement cell", 35, [](QuestGenerators& t) { return t.person(KIND_MAN, 1); },
         FOREIGN_CELL},
        {"punt: no village of his people 5 to 50 cells away", 10,
         [](QuestGenerators& t) { return t.person(KIND_OLD_MAN, 1, nullptr, NOT_NEIGHBOUR); }},
        {"punt: no punt in the catalogue", 10,
         [](QuestGenerators& t) {
             // The giver is of the player's people, who do have a village in reach; what is
             // missing is the boat that the carver would make.
             no_punt_in_the_catalogue();
             return t.person(KIND_OLD_MAN, 1);
         }},
    };
    expect_refusals(cases);
}

TEST_F(QuestGenerators, TheSpiritLoreIsToldToAFisherOrAWoodsmanOnlyBeforeTheyMeetTheSpirit) {
    struct Case {
        const char* what;
        int type;
        const char* skill;
        int level, advancement;
    };
    // Either way in is tried alone: a level of 80 that has not risen at all, or a rise at a low
    // level. Fishing needs a rise of 4, the woodland skills only 2.
    const Case cases[] = {
        {"water folk: FISHING 40 risen 4", 51, "FISHING", 40, 4},
        {"water folk: FISHING 80", 51, "FISHING", 80, 0},
        {"forest spirit: TRAPPING risen 2", 52, "TRAPPING", 42, 2},
        {"forest spirit: TRACKING 80", 52, "TRACKING", 80, 0},
        {"forest spirit: HIDEWORKING risen 2", 52, "HIDEWORKING", 30, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        set_skill(c.skill, c.level, c.advancement);
        const int giver = person(KIND_OLD_MAN, 1);
        ASSERT_EQ(quest(c.type, giver), 1);
        const QuestRecord& q = quest_generation_copy;
        const bool water = c.type == 51;
        EXPECT_EQ(q.type, c.type);
        EXPECT_EQ(text(q.title, sizeof q.title), water ? "The water folk" : "Spirit of the Forest");
        EXPECT_EQ(text(q.summary, sizeof q.summary), water ? "fishing related matters" : "forest manners");
        EXPECT_EQ(q.time_limit, water ? 90 : 240);
        EXPECT_EQ(q.offer_period, 30);
        EXPECT_EQ(q.gen_a, 7);
        EXPECT_EQ(text(q.pending_reply, sizeof q.pending_reply), "TALKLINE 15");
        EXPECT_EQ(q.giver, int32_t(Cre[giver].sotu));
        const int means = water ? 135 : 190, spell = water ? 111 : 192;
        EXPECT_EQ(text(q.line[6].tags, sizeof q.line[6].tags),
                  "[info] [magicmeans:" + std::to_string(means) + "] [magicvar:0]");
        EXPECT_TRUE(has_text(q.line[6].text, sizeof q.line[6].text, ritual_part_text(means, 0)));
        EXPECT_TRUE(has_text(q.line[8].tags, sizeof q.line[8].tags, "[accept]"));
        EXPECT_EQ(text(q.line[15].option[1].tags, sizeof q.line[15].option[1].tags), "[ifcond 0]");
        EXPECT_TRUE(has_text(q.line[16].text, sizeof q.line[16].text, ritual_name(spell)));
        EXPECT_EQ(text(q.line[17].tags, sizeof q.line[17].tags),
                  "[completed] [info] [tk:" + std::to_string(spell) + ".0]");
        EXPECT_TRUE(has_text(q.line[17].text, sizeof q.line[17].text, ritual_part_text(spell, 0)));
        EXPECT_EQ(dump_quest_text(q), 0);
        // The meeting is the objective: the bit the apparition sets opens line 16.
        QuestRecord held;
        // Checked on the stored record before and after the deed bit is set, which shows that the
        // bit alone, and nothing else in the game, fulfils the objective.
        ASSERT_EQ(read_quest_record(q.id, held), 1);
        update_quest_objectives(held);
        EXPECT_EQ(held.objective_result[0], 0);
        Plr.plr_deed_flags |= water ? 0x04 : 0x10;
        update_quest_objectives(held);
        EXPECT_EQ(held.objective_result[0], 1);
    }
}

TEST_F(QuestGenerators, TheForestMaidsBindFourPeopleAndTheUncleWaitsInAnotherVillage) {
    // The first day on which the tale can be told; the refusal table tries the day before.
    Plr.month = 9;
    Plr.day = 15;
    const int young_man = person(KIND_MAN, 2, "Peasant");
    const int maiden = person(KIND_WOMAN, 3, "Young maiden", -1, true);
    const int giver = person(KIND_OLD_MAN, 1, "Old man");
    // The name is fixed because the maiden's and the uncle's opening lines quote it and are
    // compared in full.
    copy_text(Cre[young_man].personal_name, sizeof Cre[young_man].personal_name, "Untamo");
    ASSERT_EQ(quest(50, giver), 1);
    const QuestRecord q = quest_generation_copy;
    EXPECT_EQ(text(q.title, sizeof q.title), "Forest Maids");
    EXPECT_EQ(q.time_limit, 60);
    EXPECT_EQ(q.offer_period, 15);
    EXPECT_EQ(q.gen_a, 3);
    EXPECT_EQ(text(q.pending_reply, sizeof q.pending_reply), "TALKLINE 15");
    const int32_t young_id = q.side_quest[0], uncle_id = q.side_quest[1], maiden_id = q.side_quest[2];
    // The uncle's id is taken first, then the young man's and the maiden's.
    EXPECT_EQ(young_id, uncle_id + 1);
    // The giver's own quest is numbered last, after the three people it refers to, so their ids
    // are known when its openQno tags are written.
    EXPECT_EQ(maiden_id, young_id + 1);
    EXPECT_EQ(q.id, maiden_id + 1);
    EXPECT_EQ(Cre[young_man].quest_id, young_id);
    EXPECT_EQ(Cre[maiden].quest_id, maiden_id);
    EXPECT_EQ(text(q.line[12].tags, sizeof q.line[12].tags),
              "[once] [info] [keep options] [openQno:" + std::to_string(young_id) + "]");
    EXPECT_TRUE(has_text(q.line[13].tags, sizeof q.line[13].tags, "[accept]"));
    EXPECT_TRUE(has_text(q.line[16].tags, sizeof q.line[16].tags, "[completed]"));
    EXPECT_EQ(dump_quest_text(q), 0);

    // Each person opens the way to the next through an openQno tag: the old man to the young man,
    // he to the maiden and to the uncle. The tags must carry the ids drawn in this run.
    QuestRecord young, maid, uncle_quest;
    ASSERT_EQ(read_quest_record(young_id, young), 1);
    ASSERT_EQ(read_quest_record(maiden_id, maid), 1);
    ASSERT_EQ(read_quest_record(uncle_id, uncle_quest), 1);
    // He waits to be sent by the old man, as the others do.
    EXPECT_EQ(young.opening_flag, 1);
    EXPECT_EQ(maid.opening_flag, 1);
    EXPECT_EQ(uncle_quest.opening_flag, 1);
    EXPECT_EQ(text(young.opening_option, sizeof young.opening_option), "I heard you have met a forest maid.|TALKLINE 0");
    EXPECT_EQ(text(maid.opening_option, sizeof maid.opening_option),
              "You know about Untamo and the forest maid?|TALKLINE 0:Heh, sure I do. Doesn't everybody?");
    EXPECT_EQ(text(uncle_quest.opening_option, sizeof uncle_quest.opening_option),
              "Untamo's uncle, right? And you know about forest maids?|TALKLINE 1");
    EXPECT_EQ(text(young.line[1].tags, sizeof young.line[1].tags), "[openQno:" + std::to_string(maiden_id) + "]");
    EXPECT_EQ(text(young.line[5].tags, sizeof young.line[5].tags), "[openQno:" + std::to_string(uncle_id) + "]");
    EXPECT_EQ(text(uncle_quest.line[3].tags, sizeof uncle_quest.line[3].tags),
              "[once] [keep options] [info] [magicmeans:25] [magicvar:0]");
    EXPECT_EQ(text(uncle_quest.line[3].text, sizeof uncle_quest.line[3].text), ritual_part_text(25, 0));
    for (const QuestRecord* side : {&young, &maid, &uncle_quest}) EXPECT_EQ(dump_quest_text(*side), 0);
    // The uncle: an old man of the giver's people, of the village 30 cells north.
    const CreatureRecord uncle = crs_records()[size_t(uncle_quest.giver - CRE_REF_BASE)];
    EXPECT_EQ(uncle.kind, 560);
    EXPECT_EQ(uncle.quest_id, uncle_id);
    // The uncle's quest is of the cell where he lives and not of the giver's, and his record, the
    // marker and the stored map must agree on that village.
    EXPECT_EQ(uncle_quest.location_x, 1005);
    EXPECT_EQ(uncle_quest.location_y, 470);
    const int slot = marker_slot(1005, 470);
    ASSERT_NE(slot, MARKER_NONE);
    EXPECT_EQ(uncle.lauma, Markers[slot].village_id);
    EXPECT_TRUE(stored_map_holds(1005, 470, uncle_quest.giver));
    EXPECT_TRUE(has_text(young.line[6].text, sizeof young.line[6].text, quest_person_name(uncle).c_str()));
}

TEST_F(QuestGenerators, AMissingAnimalsFinderEarnsAThirdOfItsWorthInHidesFromOneTo255) {
    // At eight a hide, a third of the worth is the value divided by 24, rounded up: 24 gives 1, 25
    // gives 2 and 49 gives 3. 6120 / 24 is exactly 255, where the reward stops, and even a
    // worthless animal earns one hide.
    const std::pair<float, int> cases[] = {{0.0f, 1}, {1.0f, 1}, {24.0f, 1}, {25.0f, 2}, {48.0f, 2},
                                           {49.0f, 3}, {6120.0f, 255}, {6121.0f, 255}, {1e7f, 255}};
    for (const auto& [value, hides] : cases) EXPECT_EQ(missing_animal_reward(value), hides) << value;
    // An animal's worth is its price as the village asks it; a person has none.
    creature_template(609);
    // Copied out of CreScratch because the second template, loaded below, overwrites it.
    const CreatureRecord cow = CreScratch;
    EXPECT_GT(animal_value(cow), 0.0f);
    EXPECT_FLOAT_EQ(animal_value(cow), cre_meat_value(cow));
    creature_template(KIND_MAN);
    const CreatureRecord man = CreScratch;
    EXPECT_EQ(animal_value(man), 0.0f);
}

TEST_F(QuestGenerators, AMissingAnimalIsMovedToTheForestCoverWithABeastBesideIt) {
    clear_stub_calls();
    const int giver = person(KIND_MAN, 1);
    person(KIND_SAGE, 2);
    // Three animals are put into the village, so that one can go missing. They are creatures of
    // the file, which is what lets the chosen one be moved to another cell's map.
    for (int i = 0; i < 3; ++i) {
        CreatureRecord sheep;
        creature_template(609);
        sheep = CreScratch;
        const int ref = append_and_load_creature(sheep);
        ASSERT_NE(ref, CRE_NO_CREATURE);
        ASSERT_GE(put_object_on_map(MK_CREATURE, player_x - 2 - i, player_y - 2, ref, 1), 0);
    }
    // The village sells animals only where it stands; the forest cover is
    // a spruce mire 40 cells off.
    set_stored_world_terrain(plr_world_x(), plr_world_y(), 239);
    // A block of nine by nine cells, centred 40 cells east, is given terrain 235, so the search
    // for cover has more than a single cell to find.
    for (int y = -4; y <= 4; ++y)
        for (int x = -4; x <= 4; ++x) set_stored_world_terrain(plr_world_x() + 40 + x, plr_world_y() + y, 235);
    const int made = quest(35, giver);
    ASSERT_EQ(made, 1);
    const QuestRecord q = quest_generation_copy;
    EXPECT_EQ(q.objective_type[0], 5);
    EXPECT_EQ(q.objective_line[0], 25);
    EXPECT_EQ(q.reward_kind, 2);
    EXPECT_GE(q.reward_count, 1);
    // The sage's quest is stored first and so has the id just below the giver's.
    EXPECT_EQ(q.side_quest[0], q.id - 1);
    const CreatureRecord animal = crs_records()[size_t(q.objective_target[0] - CRE_REF_BASE)];
    EXPECT_EQ(animal.sotu, uint32_t(q.objective_target[0]));
    EXPECT_NE(animal.cre_flags & 0x80u, 0u);
    QuestRecord sage;
    ASSERT_EQ(read_quest_record(q.side_quest[0], sage), 1);
    EXPECT_EQ(sage.area_shown, 1);
    EXPECT_TRUE(stored_map_holds(sage.area_x, sage.area_y, q.objective_target[0]));
    // Together with the line before, this shows a move and not a copy: the animal is on the map of
    // the cell the sage points to and no longer on that of the village.
    EXPECT_FALSE(stored_map_holds(plr_world_x(), plr_world_y(), q.objective_target[0]));
    EXPECT_EQ(text(sage.line[8].tags, sizeof sage.line[8].tags), "[info] [magicmeans:225] [magicvar:0]");
}

TEST_F(QuestGenerators, ThePuntIsMadeAheadAndTheCarverWaitsForAProperLog) {
    // Collects the craft times drawn over the seeds. At the end all three must have appeared:
    // 7200, 8640 and 10080 minutes, which are five, six and seven days.
    std::set<int> minutes;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        start();
        const int giver = person(KIND_OLD_MAN, 1, "Old fisherman");
        seed_random(seed);
        ASSERT_EQ(quest(10, giver), 1);
        const QuestRecord q = quest_generation_copy;
        EXPECT_EQ(text(q.title, sizeof q.title), "Old man's punt");
        EXPECT_EQ(text(q.summary, sizeof q.summary), "wistful for his old fishing days");
        EXPECT_EQ(q.time_limit, 30);
        EXPECT_EQ(q.offer_period, 30);
        EXPECT_EQ(q.objective_mode, 1);
        EXPECT_EQ(q.gen_a, 3);
        EXPECT_EQ(q.wanted_count, 1);
        EXPECT_EQ(q.fetch_tip, 1);
        // The carver's id, the log's tag and the punt's tag come before the quest's id.
        const int32_t carver_id = q.side_quest[0];
        // Four numbers are drawn in a row: the carver's quest, the log's mark, the punt's mark and
        // the old man's quest. With a carver's id of 20 they are 20, 21, 22 and 23.
        EXPECT_EQ(q.wanted_mark, carver_id + 2);
        EXPECT_EQ(q.id, carver_id + 3);
        QuestRecord carver_quest;
        ASSERT_EQ(read_quest_record(carver_id, carver_quest), 1);
        EXPECT_EQ(carver_quest.objective_requirement[0], 200);
        EXPECT_EQ(carver_quest.objective_state[0], 3);
        // The log's mark stands twice in the carver's quest: in the objective, which waits for
        // that log, and in craft_value, by which the work finds the log it uses up.
        EXPECT_EQ(carver_quest.objective_mark[0], carver_id + 1);
        EXPECT_EQ(carver_quest.objective_type[0], 1);
        EXPECT_EQ(carver_quest.craft_value, carver_id + 1);
        minutes.insert(carver_quest.craft_value2);
        EXPECT_EQ(carver_quest.opening_flag, 1);
        EXPECT_EQ(text(carver_quest.line[2].tags, sizeof carver_quest.line[2].tags), "[claim craft] [close]");
        ObjectRecord punt;
        obj_record(carver_quest.craft_item, punt);
        EXPECT_EQ(text(punt.name, sizeof punt.name), "Punt");
        EXPECT_EQ(punt.MAGIC, 3);
        // The punt exists as an object before any work begins and already bears the mark the old
        // man waits for, so an ordinary punt does not match his quest.
        EXPECT_EQ(punt.extra_value, q.wanted_mark);
        const CreatureRecord carver = crs_records()[size_t(carver_quest.giver - CRE_REF_BASE)];
        EXPECT_EQ(carver.kind, 580);
        EXPECT_EQ(carver.quest_id, carver_id);
        EXPECT_TRUE(stored_map_holds(carver_quest.location_x, carver_quest.location_y, carver_quest.giver));
        EXPECT_TRUE(has_text(q.line[8].text, sizeof q.line[8].text, ritual_part_text(100, 0)));
        EXPECT_TRUE(has_text(q.line[19].tags, sizeof q.line[19].tags, "[magicmeans:"));
        EXPECT_TRUE(has_text(q.line[20].tags, sizeof q.line[20].tags, "[magicmeans:"));
        EXPECT_EQ(q.reward_kind, 0);
        EXPECT_EQ(dump_quest_text(q), 0);
        EXPECT_EQ(dump_quest_text(carver_quest), 0);
    }
    EXPECT_EQ(minutes, (std::set<int>{7200, 8640, 10080}));
}

TEST_F(QuestGenerators, AFisherWhoKnowsEveryFishingSpellButOneIsTaughtFishingInstead) {
    const int left = 111;
    know_fishing_spells_but(left);
    const int giver = person(KIND_OLD_MAN, 1);
    ASSERT_EQ(quest(10, giver), 1);
    const QuestRecord& q = quest_generation_copy;
    EXPECT_EQ(q.reward_kind, 1);
    EXPECT_EQ(text(q.reward_skill, sizeof q.reward_skill), "FISHING");
    EXPECT_EQ(text(q.line[19].tags, sizeof q.line[19].tags), "[claim reward]");
    EXPECT_EQ(q.line[20].text[0], 0);
    EXPECT_TRUE(has_text(q.line[9].text, sizeof q.line[9].text, "improve those skills"));
    // The one spell left out is still unknown, so making the quest teaches nothing by itself.
    EXPECT_FALSE(plr_knowledge_bit(left, 0));
}

TEST_F(QuestGenerators, TheCarverUsesUpTheMarkedLogAndThePuntLiesReadyAfterTheCraftTime) {
    const int carver = person(580, 1);
    const int log_type = obj_template_by_name("LOG", 1);
    ASSERT_GT(log_type, 0);
    ObjectRecord log;
    obj_record(log_type, log);
    // The mark makes this log the one the order asks for. It is the same number that goes into
    // craft_value below; any other log lying about would not match.
    log.extra_value = 4321;
    const int log_id = obj_store_new(log);
    ASSERT_GE(put_object_on_map(MK_ITEM, player_x + 1, player_y + 1, log_id, 1), 0);
    ObjectRecord punt;
    obj_record(obj_template_by_name("Punt", 1), punt);
    punt.extra_value = 4322;
    const int punt_id = obj_store_new(punt);
    // Built by hand with only the three fields an order needs: the finished object, the mark of
    // the material and the minutes of work. No quest is stored or given.
    QuestRecord q{};
    q.craft_item = punt_id;
    q.craft_value = 4321;
    q.craft_value2 = 7200;
    Plr.total_minutes = 50000;
    ASSERT_EQ(start_craft_order(carver, q), 1);
    EXPECT_EQ(Cre[carver].main_task, 1);
    EXPECT_EQ(Cre[carver].main_task_object, punt_id);
    int logs = 0, work = -1;
    // Goes through the whole object table, because the work may take any slot. The log must be
    // gone, and the slot that holds the punt as work in progress is kept for the checks below.
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        if (Data[i].TYPE == MK_ITEM && Data[i].DATA == log_id) ++logs;
        if (Data[i].TYPE == MK_PREPARATION && Data[i].DATA == punt_id) work = i;
    }
    EXPECT_EQ(logs, 0);
    ASSERT_GE(work, 0);
    // The work ends at 50000 + 7200 = 57200 minutes.
    EXPECT_EQ(Data[work].expire_minute, 57200u);
    const std::pair<int32_t, uint8_t> times[] = {{57199, MK_PREPARATION}, {57200, MK_ITEM}};
    for (const auto& [minute, kind] : times) {
        Plr.total_minutes = minute;
        // Finished work is turned into an item by this pass over the map, so it is run once a
        // minute too early and once on the minute. The same slot changes its type and nothing new
        // is placed.
        areal_itemizer();
        EXPECT_EQ(Data[work].TYPE, kind) << minute;
    }
    ObjectRecord ready;
    // The object keeps its mark through the change, and that mark is what the quest's delivery
    // would be matched by.
    EXPECT_EQ(obj_record(Data[work].DATA, ready).extra_value, 4322);
    // Asked again, nothing is brought: only the main task is set.
    EXPECT_EQ(start_craft_order(carver, q), 0);
}

}  // namespace
