// A damaged file never costs the player the game: through the real program,
// from the start menu's list of saved characters. A table the game can do
// without is reset and told; a lost object store is offered to be reset
// (or the character left untouched); a list of files left from another save
// is offered to be set aside. Whatever is damaged is kept beside the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "creatures/creature_services.h"
#include "game/player.h"
#include "game/save_load.h"
#include "game/save_set.h"
#include "game/turn_state.h"
#include "maps/local_store.h"
#include "maps/map_layers.h"
#include "maps/markers.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/game_course.h"
#include "society/quest_records.h"
#include "support/kept_globals.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/saved_game.h"
#include "ui/message_line.h"
#include "work/herblore.h"

namespace {

// The intro pages, then LOAD SAVED CHARACTER and the only character.
// In the game: a key for the notices' pause, then Q and two yes answers
// save and quit, and a key for the farewell.
constexpr const char* kPageThenSaveAndQuit = "[SPACE]\n[Q]\n[y]\n[y]\n[SPACE]\n";
// From the start menu back out: QUIT.
constexpr const char* kQuitFromTheMenu = "[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[ENTER]\n";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The things lying on a map (kind 1) in a file of the map's objects, as
// (x, y, object id), in order.
std::vector<std::tuple<int, int, int>> things_in(const std::vector<uint8_t>& file) {
    std::vector<std::tuple<int, int, int>> out;
    const auto* records = reinterpret_cast<const MapObject*>(file.data());
    for (size_t i = 0; i < file.size() / sizeof(MapObject); ++i)
        if (records[i].TYPE == MK_ITEM) out.emplace_back(records[i].x, records[i].y, records[i].DATA);
    std::sort(out.begin(), out.end());
    return out;
}

class LostFilesGame : public ::testing::Test {
protected:
    KeptGlobals kept_{messages_suppressed, skip_message_pauses};
    void SetUp() override {
        make_saved_game("TESTER");
        // A second save: the files that changed get a previous copy.
        play_a_little(3);
        ASSERT_TRUE(save_character(SAVE_PLAYER));
        install_folder[0] = 0;
        character_name[0] = 0;
    }

    int run_with_keys(const std::string& name, const std::string& keys) {
        return run_game_with_keys(folder, name, keys);
    }
    std::string log() const { return folder.read("TESTER/msglog.txt"); }

    // Damages a file of the save as a flipped bit would.
    void flip_a_bit(const std::string& name, size_t at) {
        std::vector<uint8_t> bytes = read_fixture_file(folder.file("TESTER/" + name));
        ASSERT_GT(bytes.size(), at) << name;
        bytes[at] ^= 0x10;
        write_fixture_file(folder.file("TESTER/" + name), bytes.data(), bytes.size());
    }

    // The player drops the handaxe one square east on the local map and
    // saves: the things of the map as saved.
    std::vector<std::tuple<int, int, int>> things_with_a_dropped_axe() {
        copy_text(character_name, sizeof character_name, "TESTER");
        EXPECT_STREQ(Plr.map_name, "ZOOMMAP");
        EXPECT_GE(put_player_item_on_map(player_x + 1, player_y, 50003, 1), 0);
        EXPECT_TRUE(save_character(SAVE_PLAYER));
        character_name[0] = 0;
        const auto things = things_in(read_fixture_file(folder.file("TESTER/ZOOMMAP.DAT")));
        EXPECT_TRUE(std::count(things.begin(), things.end(), std::make_tuple(player_x + 1, player_y, 50003)) == 1);
        return things;
    }

    PlayFolder folder{true};
};

TEST_F(LostFilesGame, AWildlifeTableReplacedByAFolderIsResetAndTheGameGoesOnAndSaves) {
    // Its previous copy damaged too, and a folder where the file was.
    flip_a_bit(".EXTRAMARKER.DAT.prev", 100);
    remove_file(folder.file("TESTER/EXTRAMARKER.DAT"));
    std::filesystem::create_directories(folder.file("TESTER/EXTRAMARKER.DAT/inside"));
    ASSERT_EQ(run_with_keys("wildlife", std::string(kChooseTheCharacter) + kPageThenSaveAndQuit), 0)
        << folder.read("game_stderr.txt");
    const std::string told = log();
    EXPECT_TRUE(contains(told, "EXTRAMARKER.DAT is damaged and has no whole earlier copy, so it was reset, and the "
                               "records of the wildlife"))
        << told;
    EXPECT_TRUE(contains(told, "moved beside your save as EXTRAMARKER.DAT.BAD")) << told;
    EXPECT_TRUE(contains(told, "Your character has been saved.")) << told;
    // Nothing of the folder was thrown away, and the table is whole again.
    EXPECT_TRUE(is_folder(folder.file("TESTER/EXTRAMARKER.DAT.BAD/inside")));
    std::vector<uint8_t> table;
    copy_text(character_name, sizeof character_name, "TESTER");
    EXPECT_EQ(read_character_file("EXTRAMARKER.DAT", table, size_t(1) << 22), FileVerdict::Good);
    character_name[0] = 0;
}

TEST_F(LostFilesGame, ALostObjectStoreIsOfferedToBeResetOrLeftUntouched) {
    // The store and its previous copy both damaged: no good copy is left.
    flip_a_bit("TESTER.OBJ", 5000);
    flip_a_bit(".TESTER.OBJ.prev", 5000);
    const std::vector<uint8_t> damaged = read_fixture_file(folder.file("TESTER/TESTER.OBJ"));
    const FolderSnapshot before = snapshot_folder("TESTER");

    // No: the character is left as it is, byte for byte.
    ASSERT_EQ(run_with_keys("no", std::string(kChooseTheCharacter) + "{shot offer}\n[n]\n" + kQuitFromTheMenu), 0)
        << folder.read("game_stderr.txt");
    std::string difference;
    EXPECT_TRUE(snapshot_folder("TESTER").same_as(before, &difference)) << difference;
    EXPECT_TRUE(folder.exists("no_shots/offer.bmp"));

    // Yes: the game goes on with no things and saves; the damaged store is
    // kept aside, never deleted.
    ASSERT_EQ(run_with_keys("yes", std::string(kChooseTheCharacter) + "[y]\n" + kPageThenSaveAndQuit), 0)
        << folder.read("game_stderr.txt");
    const std::string told = log();
    EXPECT_TRUE(contains(told, "TESTER.OBJ was reset, as you chose: Going on without it, the ")) << told;
    EXPECT_TRUE(contains(told, "things it held are gone.")) << told;
    EXPECT_TRUE(contains(told, "kept beside your save as TESTER.OBJ.BAD")) << told;
    EXPECT_TRUE(contains(told, "Your character has been saved.")) << told;
    EXPECT_EQ(read_fixture_file(folder.file("TESTER/TESTER.OBJ.BAD")), damaged);
    copy_text(character_name, sizeof character_name, "TESTER");
    EXPECT_TRUE(lost_character_files().empty());
    character_name[0] = 0;
}

// The record gone and every backup of it damaged: the character is still
// listed, and choosing it names each file found and what is wrong with it,
// and what the player can do; "No saved files!" is for a folder with no
// record and no backup at all. Nothing of the character is changed.
TEST_F(LostFilesGame, ARecordGoneWithEveryBackupDamagedIsListedAndItsFilesNamed) {
    remove_file(folder.file("TESTER/TESTER.KMS"));
    std::vector<std::string> backups;
    for (const DirEntry& d : list_matching(folder.file("TESTER/TESTER.B*"))) {
        flip_a_bit(d.name, 40);
        backups.push_back(d.name);
    }
    ASSERT_GE(backups.size(), 3u);
    const FolderSnapshot before = snapshot_folder("TESTER");
    ASSERT_EQ(run_with_keys("gone", std::string(kChooseTheCharacter) + "{shot refused}\n[SPACE]\n" + kQuitFromTheMenu),
              0)
        << folder.read("game_stderr.txt");
    EXPECT_TRUE(folder.exists("gone_shots/refused.bmp"));
    const std::string page = folder.read("debug_!saves.txt");
    EXPECT_TRUE(contains(page, "This character cannot be loaded:")) << page;
    EXPECT_TRUE(contains(page, "TESTER.KMS is missing, and none of its backups is whole.")) << page;
    for (const std::string& b : backups)
        EXPECT_TRUE(contains(page, b + " is damaged (its contents do not match its save).")) << b << "\n" << page;
    EXPECT_TRUE(contains(page, "named above back into its folder \"TESTER\", or start a new character.")) << page;
    std::string difference;
    EXPECT_TRUE(snapshot_folder("TESTER").same_as(before, &difference)) << difference;

    // With no record and no backup left, there is no saved character.
    for (const std::string& b : backups) remove_file(folder.file("TESTER/" + b));
    ASSERT_EQ(run_with_keys("none", std::string(kChooseTheCharacter) + "[SPACE]\n" + kQuitFromTheMenu), 0);
    // (Each start of the program begins the debug logs anew.)
    EXPECT_FALSE(folder.exists("debug_!saves.txt") && contains(folder.read("debug_!saves.txt"), "cannot be loaded"));
}

// Without the catalogue file of the save's notices, or with it cut short,
// the player is still told in whole words what the load found and did.
TEST_F(LostFilesGame, TheSaveNoticesKeepTheirWordsWithoutTheirCatalogueFile) {
    const std::string catalogue = folder.read("messages/ksm_saves.txt");
    const FolderSnapshot good = snapshot_folder("TESTER", true);
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "missing");
        restore_folder("TESTER", good);
        remove_file(folder.file("messages/ksm_saves.txt"));
        if (cut) folder.write("messages/ksm_saves.txt", catalogue.substr(0, catalogue.size() / 3));
        flip_a_bit("EXTRAMARKER.DAT", 100);
        flip_a_bit(".EXTRAMARKER.DAT.prev", 100);
        remove_file(folder.file("TESTER/SAVESET.CPY"));
        std::filesystem::create_directories(folder.file("TESTER/SAVESET.CPY/inside"));
        const size_t from = log().size();
        ASSERT_EQ(run_with_keys(cut ? "cut" : "missing", std::string(kChooseTheCharacter) + "[SPACE]\n" +
                                                           kPageThenSaveAndQuit),
                  0)
            << folder.read("game_stderr.txt");
        const std::string told = log().substr(from);
        EXPECT_TRUE(contains(told, "A folder stood in the place of SAVESET.CPY; it was moved beside your save as "
                                   "SAVESET.CPY.BAD (nothing in it was thrown away)"))
            << told;
        EXPECT_TRUE(contains(told, "EXTRAMARKER.DAT is damaged and has no whole earlier copy, so it was reset, and the "
                                   "records of the wildlife of each area start empty"))
            << told;
        EXPECT_TRUE(contains(told, "The damaged EXTRAMARKER.DAT was kept beside your save as EXTRAMARKER.DAT.BAD")) << told;
        EXPECT_FALSE(contains(told, "ERROR")) << told;
        EXPECT_TRUE(contains(told, "Your character has been saved.")) << told;
        std::filesystem::remove_all(folder.file("TESTER/SAVESET.CPY.BAD"));
    }
}

// A list of files left from another save in front of the whole save.
TEST_F(LostFilesGame, AListOfFilesLeftFromAnotherSaveGivesWayToItsCopyOrIsOfferedToBeSetAside) {
    // An old list of the first form stands in front of the whole save: the
    // same names, none of their sums.
    SaveManifest m;
    ASSERT_TRUE(read_save_manifest_in("TESTER", m));
    std::vector<uint8_t> old(size_t(SAVE_MANIFEST_V1_SIZE), 0);
    SaveSetHeader h = m.header;
    std::memcpy(h.magic, "KSMSET01", 8);
    h.generation = 2;
    h.entry_count = 0;
    h.sum = 0;
    for (const SaveSetEntry& e : m.entry) {
        if (h.entry_count == uint32_t(SAVE_SET_ENTRIES_V1)) break;
        SaveSetEntry stale = e;
        stale.sum ^= 0x5A5A5A5Au;
        stale.flags &= ~SET_PREV;
        std::memcpy(old.data() + 32 + 64 * h.entry_count++, &stale, sizeof stale);
    }
    std::memcpy(old.data(), &h, sizeof h);
    put_le32(old.data() + 16, crc32_of(old.data(), old.size()));

    // Its copy still the save's own: the copy, which the files match, takes
    // its place without a question, and the old list is kept aside.
    write_fixture_file(folder.file("TESTER/SAVESET.DAT"), old.data(), old.size());
    ASSERT_EQ(run_with_keys("copy", std::string(kChooseTheCharacter) + kPageThenSaveAndQuit), 0)
        << folder.read("game_stderr.txt");
    std::string told = log();
    EXPECT_TRUE(contains(told, "SAVESET.DAT, the list of your save's files, was out of date; its copy SAVESET.CPY was "
                               "whole and took its place"))
        << told;
    EXPECT_TRUE(contains(told, "kept beside your save as SAVESET.DAT.BAD")) << told;
    EXPECT_TRUE(contains(told, "Your character has been saved.")) << told;
    EXPECT_FALSE(contains(told, "damaged")) << told;
    EXPECT_EQ(read_fixture_file(folder.file("TESTER/SAVESET.DAT.BAD")), old);
    remove_file(folder.file("TESTER/SAVESET.DAT.BAD"));

    // The list and its copy both left from another save: the player is asked.
    write_fixture_file(folder.file("TESTER/SAVESET.DAT"), old.data(), old.size());
    write_fixture_file(folder.file("TESTER/SAVESET.CPY"), old.data(), old.size());
    const size_t from = log().size();
    ASSERT_EQ(run_with_keys("stale", std::string(kChooseTheCharacter) + "{shot offer}\n[y]\n[SPACE]\n" +
                                         kPageThenSaveAndQuit),
              0)
        << folder.read("game_stderr.txt");
    EXPECT_TRUE(folder.exists("stale_shots/offer.bmp"));
    told = log().substr(from);
    EXPECT_TRUE(contains(told, "was left from another save; it was kept aside as SAVESET.DAT.BAD")) << told;
    EXPECT_TRUE(contains(told, "Your character has been saved.")) << told;
    EXPECT_FALSE(contains(told, "not whole")) << told;
    EXPECT_EQ(read_fixture_file(folder.file("TESTER/SAVESET.DAT.BAD")), old);
    EXPECT_EQ(read_fixture_file(folder.file("TESTER/SAVESET.CPY.BAD")), old);
    // The save wrote a new list, which vouches for the files again.
    copy_text(character_name, sizeof character_name, "TESTER");
    EXPECT_FALSE(save_list_is_stale());
    EXPECT_EQ(check_character("TESTER").record, RecordVerdict::Good);
    character_name[0] = 0;
}

TEST_F(LostFilesGame, FlippedBitsInTheCurrentMapsThingsAndTheRegionNamesAreToldAndPutRight) {
    const auto before = things_with_a_dropped_axe();
    // A bit of the place of the first thing flipped.
    std::vector<uint8_t> file = read_fixture_file(folder.file("TESTER/ZOOMMAP.DAT"));
    const auto* records = reinterpret_cast<const MapObject*>(file.data());
    size_t first = 0;
    while (first < file.size() / sizeof(MapObject) && records[first].TYPE != MK_ITEM) ++first;
    flip_a_bit("ZOOMMAP.DAT", first * sizeof(MapObject));
    // And one of the region names, written once with the world: the file
    // keeps its size, so only its judgement can tell.
    const std::vector<uint8_t> names = read_fixture_file(folder.file("TESTER/names.dat"));
    flip_a_bit("names.dat", 2 * 1000 + 1);

    ASSERT_EQ(run_with_keys("flipped", std::string(kChooseTheCharacter) + kPageThenSaveAndQuit), 0)
        << folder.read("game_stderr.txt");
    const std::string told = log();
    EXPECT_TRUE(contains(told, "ZOOMMAP.DAT, the things on the map you stand on, was damaged; they were taken from "
                               "your stored local maps"))
        << told;
    EXPECT_EQ(things_in(read_fixture_file(folder.file("TESTER/ZOOMMAP.DAT"))), before);
    EXPECT_TRUE(contains(told, "names.dat is damaged and has no whole earlier copy, so the regions of the world "
                               "map are named anew"))
        << told;
    EXPECT_TRUE(contains(told, "kept beside your save as names.dat.BAD")) << told;
    EXPECT_EQ(read_fixture_file(folder.file("TESTER/names.dat.BAD")).size(), names.size());
    copy_text(character_name, sizeof character_name, "TESTER");
    std::vector<uint8_t> again;
    EXPECT_EQ(read_character_file("ZOOMMAP.DAT", again, size_t(1) << 20), FileVerdict::Good);
    EXPECT_EQ(read_character_file("names.dat", again, names.size()), FileVerdict::Good);
    character_name[0] = 0;
}

// Places off the map in files the save vouches for (the game's own commit
// wrote them): a creature whose home lies off the world, a happening centred
// off it and a marker's way out of its cell. The game loads, tells each, goes
// on and saves; what it saved holds none of them, and the next game is silent
// about them.
TEST_F(LostFilesGame, PlacesOffTheMapAreLeftOutOrForgottenToldAndNotSavedAgain) {
    copy_text(character_name, sizeof character_name, "TESTER");
    std::vector<uint8_t> creatures = read_fixture_file(folder.file("TESTER/TESTER.CRS"));
    ASSERT_GE(creatures.size(), sizeof(CreatureRecord));
    size_t at = 0;
    while (at + sizeof(CreatureRecord) < creatures.size() && creatures[at + offsetof(CreatureRecord, cre_class)] == 0)
        at += sizeof(CreatureRecord);
    if (creatures[at + offsetof(CreatureRecord, cre_class)] == 0) {
        at = 0;
        creatures[offsetof(CreatureRecord, cre_class)] = CRE_CLASS_HUMAN;
        put_le32(&creatures[offsetof(CreatureRecord, sotu)], uint32_t(CRE_REF_BASE));
    }
    put_le32(&creatures[at + offsetof(CreatureRecord, home_x)], uint32_t(INT32_MIN));
    std::vector<uint8_t> events = read_fixture_file(folder.file("TESTER/EXTRAMARKER.DAT"));
    AreaEvent e{};
    e.type = AREA_ANIMALS;
    e.x = INT32_MIN;
    e.y = 10;
    e.radius = 100;
    e.last_day = 1 << 30;
    std::memcpy(events.data(), &e, sizeof e);
    std::vector<uint8_t> markers = read_fixture_file(folder.file("TESTER/MARKER.DAT"));
    Marker m{};
    m.world_x = int16_t(Plr.zoom_origin_x);
    m.world_y = int16_t(Plr.zoom_origin_y + 3);
    m.last_visit = 2;
    m.zoomout_x = m.zoomout_y = 1 << 30;
    std::memcpy(&markers[size_t(MARKER_COUNT - 1) * sizeof m], &m, sizeof m);
    begin_save_commit();
    write_character_file("TESTER.CRS", creatures.data(), creatures.size());
    write_character_file("EXTRAMARKER.DAT", events.data(), events.size());
    write_character_file("MARKER.DAT", markers.data(), markers.size());
    ASSERT_TRUE(end_save_commit());
    character_name[0] = 0;

    ASSERT_EQ(run_with_keys("off", std::string(kChooseTheCharacter) + kPageThenSaveAndQuit), 0)
        << folder.read("game_stderr.txt");
    const std::string told = log();
    EXPECT_TRUE(contains(told, "TESTER.CRS held creatures whose places lay outside the world (1 of them); they were "
                               "left out."))
        << told;
    EXPECT_TRUE(contains(told, "EXTRAMARKER.DAT held records of places outside the world (1 of them); they were "
                               "left out."))
        << told;
    EXPECT_TRUE(contains(told, "MARKER.DAT held places outside the world (1 of them); they were forgotten.")) << told;
    EXPECT_TRUE(contains(told, "Your character has been saved.")) << told;

    // What the game saved holds no place off the map.
    creatures = read_fixture_file(folder.file("TESTER/TESTER.CRS"));
    for (size_t r = 0; r + sizeof(CreatureRecord) <= creatures.size(); r += sizeof(CreatureRecord)) {
        CreatureRecord c;
        std::memcpy(&c, &creatures[r], sizeof c);
        if (c.cre_class != 0) {
            EXPECT_TRUE((c.home_x == 0 && c.home_y == 0) || in_world_grid(c.home_x, c.home_y)) << r;
        }
    }
    events = read_fixture_file(folder.file("TESTER/EXTRAMARKER.DAT"));
    for (size_t r = 0; r + sizeof(AreaEvent) <= events.size(); r += sizeof(AreaEvent)) {
        std::memcpy(&e, &events[r], sizeof e);
        if (e.type != 0) {
            EXPECT_TRUE(in_world_grid(e.x, e.y)) << r;
        }
    }
    markers = read_fixture_file(folder.file("TESTER/MARKER.DAT"));
    std::memcpy(&m, &markers[size_t(MARKER_COUNT - 1) * sizeof m], sizeof m);
    EXPECT_TRUE(m.zoomout_x >= 0 && m.zoomout_x <= ZOOM_BLOCK);

    const size_t from = told.size();
    ASSERT_EQ(run_with_keys("again", std::string(kChooseTheCharacter) + kPageThenSaveAndQuit), 0)
        << folder.read("game_stderr.txt");
    const std::string next = log().substr(from);
    EXPECT_FALSE(contains(next, "outside the world")) << next;
    EXPECT_TRUE(contains(next, "Your character has been saved.")) << next;
}

TEST_F(LostFilesGame, ACutStoreOfLocalMapsCostsOnlyTheMapsAndNamesThemMadeAnew) {
    const auto before = things_with_a_dropped_axe();
    // The store cut in its third last record: the last three maps of the
    // area are lost.
    std::vector<uint8_t> maps = read_fixture_file(folder.file("TESTER/ZOOMMAPS.DAT"));
    maps.resize(maps.size() - 2 * sizeof(ZoomMap) - 1000);
    write_fixture_file(folder.file("TESTER/ZOOMMAPS.DAT"), maps.data(), maps.size());

    ASSERT_EQ(run_with_keys("cut", std::string(kChooseTheCharacter) + kPageThenSaveAndQuit), 0)
        << folder.read("game_stderr.txt");
    const std::string told = log();
    EXPECT_TRUE(contains(told, "Of the stored local maps around you, 3 were lost and have been made anew (those "
                               "of the world cells "))
        << told;
    EXPECT_TRUE(contains(told, "those things were taken from ZOOMMAP.DAT and lie where they lay")) << told;
    EXPECT_TRUE(contains(told, "Your character has been saved.")) << told;
    // The things of the map lie where they lay, the dropped axe among them.
    EXPECT_EQ(things_in(read_fixture_file(folder.file("TESTER/ZOOMMAP.DAT"))), before);
}

// The files a later part of the game added, each attacked one way along
// with its previous copy, so that no whole copy is left: the game loads,
// tells on its screen what each cost and where the damaged file is, and
// saves; what it saved loads again without a word.
class LostTablesGame : public LostFilesGame, public ::testing::WithParamInterface<Attack> {
protected:
    void SetUp() override {
        LostFilesGame::SetUp();
        copy_text(character_name, sizeof character_name, "TESTER");
        played = play_with_plants_quests_and_markers();
        character_name[0] = 0;
    }
    PlayedTables played;
};

TEST_P(LostTablesGame, TheGameLoadsTellsWhatWasLostKeepsItAsideAndSaves) {
    const Attack attack = GetParam();
    char quest_file[24], other_file[24];
    quest_file_name(played.quest, quest_file, sizeof quest_file);
    quest_file_name(played.other_quest, other_file, sizeof other_file);
    const std::vector<uint8_t> other_quest = read_fixture_file(folder.file(std::string("TESTER/") + other_file));
    struct Target {
        std::string file;
        std::vector<uint8_t> others;  // another quest's or character's file
        const char* told;             // the player's words for it
    } targets[] = {
        {"HERBLORE.DAT", in_another_order(read_fixture_file(folder.file("TESTER/HERBLORE.DAT")), 424),
         "so it was reset, and what you have learnt of herbs is forgotten"},
        // No whole copy of the quest was read in this run: told by its file.
        {quest_file, other_quest, "so its quest is left out"},
        {"MVMARKER.DAT", in_another_order(read_fixture_file(folder.file("TESTER/MVMARKER.DAT")), 1456),
         "so it was reset, and the markers you set with your own notes"},
        {"EQUIP.DAT", {'7', '\n'}, "so it was reset, and the day-by-day record of your standing"},
    };
    for (const Target& t : targets) {
        attack_file(folder.file("TESTER/" + t.file), attack, t.others);
        attack_file(folder.file("TESTER/" + previous_name(t.file.c_str())), Attack::FlippedBit);
    }
    const std::string name = std::string("tables_") + std::to_string(int(attack));
    ASSERT_EQ(run_with_keys(name, std::string(kChooseTheCharacter) + "{shot notices}\n[ESC]\n" +
                                      (kSaveAndQuit + 8)),  // the notices' pauses skipped
              0)
        << folder.read("game_stderr.txt");
    EXPECT_TRUE(folder.exists(name + "_shots/notices.bmp"));
    const std::string told = log();
    for (const Target& t : targets) {
        EXPECT_TRUE(contains(told, t.told)) << t.file << ":\n" << told;
        if (attack != Attack::Missing) {
            EXPECT_TRUE(contains(told, t.file + ".BAD")) << t.file << ":\n" << told;
            EXPECT_TRUE(folder.exists("TESTER/" + t.file + ".BAD") || is_folder(folder.file("TESTER/" + t.file + ".BAD")))
                << t.file;
        }
    }
    EXPECT_TRUE(contains(told, "Your character has been saved.")) << told;
    // The other quest's file is whole and as it was.
    EXPECT_EQ(read_fixture_file(folder.file(std::string("TESTER/") + other_file)), other_quest);

    // What was saved loads again, and nothing is left to tell.
    copy_text(character_name, sizeof character_name, "TESTER");
    EXPECT_TRUE(lost_character_files().empty());
    const int quiet = run_in_child([] {
        messages_suppressed = true;
        clear_load_notices();
        readguy();
        return int(load_notices().size());
    });
    EXPECT_EQ(quiet, 0);
    std::vector<uint8_t> bytes;
    for (const char* f : {"HERBLORE.DAT", "MVMARKER.DAT", "EQUIP.DAT"})
        EXPECT_EQ(read_character_file(f, bytes, size_t(1) << 24), FileVerdict::Good) << f;
    character_name[0] = 0;
}

std::string attack_case_name(const ::testing::TestParamInfo<Attack>& info) {
    static const char* const names[] = {"FlippedBit", "Cut", "Empty", "Missing", "Folder", "OthersFile"};
    return names[int(info.param)];
}
INSTANTIATE_TEST_SUITE_P(EachAttack, LostTablesGame, ::testing::ValuesIn(ALL_ATTACKS), attack_case_name);

// Two faults at once, through the real program: the list of the save's files
// damaged together with a file the list would have judged, a table reset
// for want of a whole copy and damaged again, a file lost with its previous
// copy, the store of local maps cut by a byte. Each load tells the player in
// words that match what it did, never writes damaged bytes over a good copy,
// and the save it makes loads and saves again without a word.
class PairedFaultsGame : public LostFilesGame {
protected:
    void SetUp() override {
        LostFilesGame::SetUp();
        copy_text(character_name, sizeof character_name, "TESTER");
        played = play_with_plants_quests_and_markers();
        character_name[0] = 0;
        good = snapshot_folder("TESTER", true);
    }

    // A run that loads, pages past the notices, saves and quits; what it
    // wrote to the message log.
    // (`answer`: the keys for the start menu's question, when it asks one.)
    std::string load_and_save(const std::string& name, const std::string& answer = "") {
        const size_t from = log().size();
        EXPECT_EQ(run_with_keys(name, std::string(kChooseTheCharacter) + answer + kPageThenSaveAndQuit), 0)
            << folder.read("game_stderr.txt");
        const std::string told = log().substr(from);
        EXPECT_TRUE(contains(told, "Your character has been saved.")) << name << ":\n" << told
                                                                      << folder.read("game_stderr.txt");
        return told;
    }

    std::vector<uint8_t> file(const std::string& name) { return read_fixture_file(folder.file("TESTER/" + name)); }
    void put(const std::string& name, const std::vector<uint8_t>& bytes) {
        write_fixture_file(folder.file("TESTER/" + name), bytes.data(), bytes.size());
    }
    // Bytes of a file changed in place (the file keeps its size).
    std::vector<uint8_t> spoil(const std::string& name, size_t at, size_t count, uint8_t value, bool flip) {
        std::vector<uint8_t> bytes = file(name);
        EXPECT_GE(bytes.size(), at + count) << name;
        for (size_t i = at; i < at + count && i < bytes.size(); ++i) bytes[i] = flip ? uint8_t(bytes[i] ^ value) : value;
        put(name, bytes);
        return bytes;
    }

    // The slot of the stored map of the player's own world cell.
    size_t own_map_slot() {
        PlayerRecord rec;
        EXPECT_TRUE(read_player_record(folder.file("TESTER/TESTER.KMS"), rec));
        const std::vector<uint8_t> index = file("ZOOMINDEX.DAT");
        for (size_t n = 1; (n + 1) * sizeof(ZoomIndexEntry) <= index.size(); ++n) {
            ZoomIndexEntry e;
            std::memcpy(&e, &index[n * sizeof e], sizeof e);
            if (e.world_x == rec.zoom_origin_x && e.world_y == rec.zoom_origin_y) return n;
        }
        ADD_FAILURE() << "the player's cell has no stored map";
        return 0;
    }

    // No file of the folder but `damaged` itself and what was kept aside
    // (".BAD") holds the damaged bytes: as a whole file, or (a stored map)
    // as a record of the store or of its previous copies.
    void expect_damage_nowhere_else(const std::string& damaged, const std::vector<uint8_t>& bytes) {
        const size_t n = bytes.size();
        for (const DirEntry& d : list_matching(folder.file("TESTER/*"))) {
            if (d.is_dir || d.name == damaged || d.name.find(".BAD") != std::string::npos) continue;
            const std::vector<uint8_t> other = file(d.name);
            auto holds_at = [&](size_t at) {
                return at + n <= other.size() && std::memcmp(other.data() + at, bytes.data(), n) == 0;
            };
            bool found = other.size() == n && holds_at(0);
            if (n == sizeof(ZoomMap))
                for (size_t k = 0; k * n < other.size(); ++k) found = found || holds_at(k * n) || holds_at(k * (n + 16) + 16);
            EXPECT_FALSE(found) << "the damaged bytes of " << damaged << " were copied into " << d.name;
        }
    }

    PlayedTables played;
    FolderSnapshot good;
};

bool silent(const std::string& told) {
    for (const char* word : {"damaged", "reset", "could not be checked", "lost", "taken from", "made anew", "cut short",
                             "ended"})
        if (contains(told, word)) return false;
    return true;
}

TEST_F(PairedFaultsGame, TheLoadNeverWritesADamagedFileOverAGoodOneAndTellsWhatWasLost) {
    char quest_file[24];
    quest_file_name(played.quest, quest_file, sizeof quest_file);
    struct Damage {
        std::string file;
        size_t at, count;
        uint8_t value;
        bool flip;
    };
    struct Row {
        const char* label;
        std::vector<Damage> damages;
        std::vector<std::string> told;  // all of these, in the log of the load
        std::vector<std::string> kept;  // byte for byte as in the good save afterwards
        std::string answer;             // to the start menu's offer of a backup
    };
    const size_t slot = own_map_slot();
    const size_t quest_text = offsetof(QuestRecord, line) + offsetof(TALKLINE, text) + 3;
    Row rows[] = {
        {"the list and the record",
         {{"SAVESET.DAT", 40, 1, 0x04, true}, {"TESTER.KMS", offsetof(PlayerRecord, plr_inv_id), 101, 0xFF, false}},
         {"SAVESET.DAT, the list of your save's files, was damaged; its copy SAVESET.CPY was whole",
          "TESTER.KMS was damaged", "the character was loaded from its backup"},
         {},
         "[y]\n"},
        {"the list, its copy and the culture file",
         {{"SAVESET.DAT", 40, 1, 0x04, true}, {"SAVESET.CPY", 40, 1, 0x04, true}, {"kulttuuri.dat", 3000, 1, 0x01, true}},
         {"SAVESET.DAT, the list of your save's files, and its copy SAVESET.CPY are both damaged",
          "No copy of your save vouches for these files", "kulttuuri.dat"},
         {"kulttuuri.bak", "WORLD.BAK"},
         "[SPACE]\n"},
        {"the list and the culture file",
         {{"SAVESET.DAT", 40, 1, 0x04, true}, {"kulttuuri.dat", 3000, 1, 0x01, true}},
         {"its copy SAVESET.CPY was whole", "kulttuuri.dat is damaged; the cultures were taken from kulttuuri.bak"},
         {"kulttuuri.bak", "WORLD.BAK", "WORLD.DAT"},
         ""},
        {"the list and a quest",
         {{"SAVESET.DAT", 40, 1, 0x04, true}, {quest_file, quest_text, 1, 0x01, true}},
         {"its copy SAVESET.CPY was whole", "The quest 'Collecting branches'", "taken from the save before"},
         {previous_name(quest_file)},
         ""},
        {"the list and a stored map",
         {{"SAVESET.DAT", 40, 1, 0x04, true}, {"ZOOMMAPS.DAT", slot * sizeof(ZoomMap) + 8 + 100, 1, 0x01, true}},
         {"its copy SAVESET.CPY was whole", "The stored local map of the world cell", "was damaged"},
         {},
         ""},
        {"the list and the store of local maps cut by one byte",
         {{"SAVESET.DAT", 40, 1, 0x04, true}, {"ZOOMMAPS.DAT", 0, 0, 0, false}},
         {"its copy SAVESET.CPY was whole", "ZOOMMAPS.DAT was cut short"},
         {},
         ""},
        {"the course's tasks and their previous copy",
         {{"taskdata.ksm", 100, 1, 0x10, true}, {".taskdata.ksm.prev", 100, 1, 0x10, true}},
         {"taskdata.ksm is damaged and has no whole earlier copy",
          "the game course you followed has ended; choose it again on the game-course screen"},
         {},
         ""},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.label);
        restore_folder("TESTER", good);
        std::vector<std::pair<std::string, std::vector<uint8_t>>> spoilt;
        for (const Damage& d : row.damages) {
            if (d.count == 0) {
                // Cut by its last byte.
                std::vector<uint8_t> bytes = file(d.file);
                bytes.pop_back();
                put(d.file, bytes);
                continue;
            }
            spoilt.emplace_back(d.file, spoil(d.file, d.at, d.count, d.value, d.flip));
        }
        const std::string told = load_and_save(std::string("pair_") + std::to_string(&row - rows), row.answer);
        for (const std::string& t : row.told) EXPECT_TRUE(contains(told, t)) << t << "\n" << told;
        auto expect_kept = [&] {
            for (const std::string& k : row.kept)
                if (good.bytes.count(k)) { EXPECT_EQ(file(k), good.bytes.at(k)) << k << " changed"; }
        };
        expect_kept();
        for (const auto& [name, bytes] : spoilt) {
            if (name == "ZOOMMAPS.DAT") {
                // The damaged map, not the whole store.
                const std::vector<uint8_t> record(bytes.begin() + long(slot * sizeof(ZoomMap)),
                                                  bytes.begin() + long((slot + 1) * sizeof(ZoomMap)));
                expect_damage_nowhere_else(name, record);
                const std::vector<uint8_t> maps = file(name);
                ASSERT_GE(maps.size(), (slot + 1) * sizeof(ZoomMap));
                EXPECT_NE(std::vector<uint8_t>(maps.begin() + long(slot * sizeof(ZoomMap)),
                                               maps.begin() + long((slot + 1) * sizeof(ZoomMap))),
                          record)
                    << "the damaged map is still in its place";
            } else if (name != "SAVESET.DAT") {
                expect_damage_nowhere_else(name, bytes);
            }
        }
        if (std::string(row.label).find("course") != std::string::npos) {
            // The course ended in the record too, and no empty task file
            // stands in for one.
            PlayerRecord rec;
            ASSERT_TRUE(read_player_record(folder.file("TESTER/TESTER.KMS"), rec));
            EXPECT_EQ(rec.course_task, -1);
            EXPECT_FALSE(folder.exists("TESTER/taskdata.ksm") && file("taskdata.ksm").empty());
        }
        // What was saved loads and saves again without a word.
        const std::string again = load_and_save(std::string("again_") + std::to_string(&row - rows));
        EXPECT_TRUE(silent(again)) << again;
        // And the next game keeps what was kept.
        expect_kept();
    }
}

// The list of the save's files and its copy lost together with other files,
// a copy older than the files it would judge, and folders where the list
// stands, through the real program: each load tells the player what it found
// and what it did, the game saves, and every file the damage left whole
// survives the load and the save as a whole copy the game can load it from
// (itself, its previous copy, or a backup of the record), or was loaded as it
// was; no damaged bytes reach any other file; the backups of a file nothing
// vouches for are kept as they were, in this game and the next; and the next
// game loads what was saved without a word.
class LostListsGame : public PairedFaultsGame {
protected:
    struct Row {
        const char* label;
        std::function<void()> prepare;                     // what the player did before (a save), or nothing
        std::function<std::vector<std::string>()> attack;  // the files it damaged
        std::vector<std::string> told;
        std::vector<std::string> kept;  // byte for byte as before, after two games
        std::string answer;
    };
    const std::vector<std::string> backups = {"TESTER.BAK", "TESTER.BK0", "TESTER.BK1",
                                              "TESTER.BK2", "TESTER.BK3", "TESTER.BK4"};

    // Folders a row left (kept aside as ".BAD") go with it.
    void clear_folders() {
        for (const DirEntry& d : list_matching(folder.file("TESTER/*")))
            if (d.is_dir) std::filesystem::remove_all(folder.file("TESTER/" + d.name));
    }
    void folder_in_place_of(const std::string& name) {
        remove_file(folder.file("TESTER/" + name));
        std::filesystem::create_directories(folder.file("TESTER/" + name + "/inside"));
    }

    void play(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.label);
            clear_folders();
            restore_folder("TESTER", good);
            if (row.prepare) row.prepare();
            const FolderSnapshot before = snapshot_folder("TESTER", true);
            const std::vector<std::string> attacked = row.attack();
            std::vector<std::pair<std::string, std::vector<uint8_t>>> spoilt;
            for (const std::string& name : attacked)
                if (name.rfind("SAVESET", 0) != 0 && folder.exists("TESTER/" + name) &&
                    !is_folder(folder.file("TESTER/" + name)))
                    spoilt.emplace_back(name, file(name));
            const std::string label = std::to_string(&row - rows.data());
            const std::string told = load_and_save("lists_" + label, row.answer);
            for (const std::string& t : row.told) EXPECT_TRUE(contains(told, t)) << t << "\n" << told;
            for (const auto& [name, bytes] : spoilt) expect_damage_nowhere_else(name, bytes);
            // Every file the damage left whole is still whole somewhere the
            // game loads it from, or was loaded as it was (the save then
            // wrote the game that went on from it): no word but the line of
            // the files nothing vouched for names it. (The rotating backups
            // and the previous copies, which every save moves on by one, are
            // checked where the row keeps them; the store of local maps is
            // written in place.)
            const FolderSnapshot after = snapshot_folder("TESTER");
            std::set<std::pair<long long, uint32_t>> whole;
            for (const auto& [name, state] : after.files)
                if (name.find(".BAD") == std::string::npos) whole.insert({state.size, state.sum});
            auto loaded_as_it_was = [&](const std::string& name) {
                if (!after.files.count(name)) return false;
                for (size_t from = 0; from < told.size();) {
                    const size_t end = std::min(told.find('\n', from), told.size());
                    const std::string line = told.substr(from, end - from);
                    if (contains(line, name) && !contains(line, "No copy of your save vouches for these files"))
                        return false;
                    from = end + 1;
                }
                return true;
            };
            for (const auto& [name, state] : before.files) {
                const bool skip = std::find(attacked.begin(), attacked.end(), name) != attacked.end() ||
                                  std::find(backups.begin(), backups.end(), name) != backups.end() ||
                                  name.rfind("SAVESET", 0) == 0 || name == "msglog.txt" ||
                                  name.rfind("ZOOM", 0) == 0 || name[0] == '.' ||
                                  name.find(".BAD") != std::string::npos;
                if (skip) continue;
                EXPECT_TRUE(whole.count({state.size, state.sum}) || loaded_as_it_was(name)) << name << " was lost";
            }
            auto expect_kept = [&](const char* when) {
                for (const std::string& k : row.kept)
                    if (before.bytes.count(k)) { EXPECT_EQ(file(k), before.bytes.at(k)) << k << " changed " << when; }
            };
            expect_kept("in the game");
            // The next game loads what was saved without a word, and keeps
            // what was kept.
            const std::string again = load_and_save("lists_again_" + label);
            EXPECT_TRUE(silent(again)) << again;
            expect_kept("in the next game");
        }
        clear_folders();
    }
};

// The lists lost or older than the files, with other files damaged.
TEST_F(LostListsGame, TheListsLostOrOlderThanTheFilesNeverCostAGoodFile) {
    const size_t inventory = offsetof(PlayerRecord, plr_inv_id);
    const size_t land = size_t(map_index(1500, 1000));
    play({
        {"both lists missing and the record damaged", nullptr,
         [&] {
             remove_file(folder.file("TESTER/SAVESET.DAT"));
             remove_file(folder.file("TESTER/SAVESET.CPY"));
             spoil("TESTER.KMS", inventory, 101, 0xFF, false);
             return std::vector<std::string>{"SAVESET.DAT", "SAVESET.CPY", "TESTER.KMS"};
         },
         {"SAVESET.CPY are both missing", "No copy of your save vouches for these files", "TESTER.KMS"},
         backups,
         "[SPACE]\n"},
        {"both lists damaged, the record cut short and the world damaged", nullptr,
         [&] {
             spoil("SAVESET.DAT", 40, 1, 0x04, true);
             spoil("SAVESET.CPY", 40, 1, 0x04, true);
             std::vector<uint8_t> record = file("TESTER.KMS");
             record.resize(record.size() - 3);
             put("TESTER.KMS", record);
             spoil("WORLD.DAT", land, 1, 0x01, true);
             return std::vector<std::string>{"SAVESET.DAT", "SAVESET.CPY", "TESTER.KMS", "WORLD.DAT"};
         },
         {"SAVESET.CPY are both damaged", "TESTER.KMS was damaged", "No copy of your save vouches for these files",
          "WORLD.DAT"},
         {"WORLD.BAK"},
         "[y]\n[SPACE]\n"},
        {"the list damaged and its copy one save older",
         [&] {
             // One more save: the copy of the list before it is what a stale
             // copy holds.
             copy_text(character_name, sizeof character_name, "TESTER");
             play_a_little(1);
             ASSERT_TRUE(save_character(SAVE_QUIET));
             character_name[0] = 0;
         },
         [&] {
             put("SAVESET.CPY", good.bytes.at("SAVESET.CPY"));
             spoil("SAVESET.DAT", 40, 1, 0x04, true);
             return std::vector<std::string>{"SAVESET.DAT", "SAVESET.CPY"};
         },
         {"its copy older than the files your last save wrote"},
         {},
         "[SPACE]\n"},
    });
}

// A folder where the list stands, alone and with other files lost.
TEST_F(LostListsGame, AFolderWhereTheListStandsIsMovedAsideAndTheGameSaves) {
    play({
        {"a folder in the list's place", nullptr,
         [&] {
             folder_in_place_of("SAVESET.DAT");
             return std::vector<std::string>{"SAVESET.DAT"};
         },
         {"stood in the place of SAVESET.DAT", "SAVESET.DAT.BAD"},
         {},
         ""},
        {"the list a folder, its copy empty and the creature file deleted", nullptr,
         [&] {
             folder_in_place_of("SAVESET.DAT");
             put("SAVESET.CPY", {});
             remove_file(folder.file("TESTER/TESTER.CRS"));
             return std::vector<std::string>{"SAVESET.DAT", "SAVESET.CPY", "TESTER.CRS"};
         },
         {"stood in the place of SAVESET.DAT", "TESTER.CRS"},
         {},
         "[SPACE]\n"},
    });
}

// A table reset for want of a whole copy starts from a whole file of its
// kind: damaged again, what comes back is that table, never an empty
// placeholder, and the words say so.
TEST_F(PairedFaultsGame, AResetTableDamagedAgainNeverComesBackEmpty) {
    spoil("HERBLORE.DAT", 10, 1, 0x10, true);
    spoil(".HERBLORE.DAT.prev", 10, 1, 0x10, true);
    std::string told = load_and_save("reset");
    EXPECT_TRUE(contains(told, "HERBLORE.DAT is damaged and has no whole earlier copy, so it was reset, and what you "
                               "have learnt of herbs is forgotten"))
        << told;
    const std::vector<uint8_t> reset = file("HERBLORE.DAT");
    EXPECT_FALSE(reset.empty());
    EXPECT_EQ(reset.size() % sizeof(HerbloreRecord), 0u);

    // Damaged again, and saved.
    spoil("HERBLORE.DAT", 10, 1, 0x10, true);
    told = load_and_save("again");
    EXPECT_TRUE(contains(told, "HERBLORE.DAT")) << told;
    const std::vector<uint8_t> now = file("HERBLORE.DAT");
    EXPECT_EQ(now.size(), reset.size()) << "the plants known after the reset are known still";
    EXPECT_TRUE(silent(load_and_save("quiet")));
}

// The map maintenance key is a save: a game that ends right after it,
// unsaved (the key script ends there, as a closed window or a killed program
// would end it), loads with every map of the place it was left in.
TEST_F(LostFilesGame, AGameEndedRightAfterTheMapMaintenanceLoadsWithAllItsMaps) {
    const auto before = things_with_a_dropped_axe();
    ASSERT_EQ(run_with_keys("maintenance", std::string(kChooseTheCharacter) + "[SPACE]\n[7]\n"), 0)
        << folder.read("game_stderr.txt");
    EXPECT_TRUE(contains(log(), "Ok, map maintenance done.")) << log();
    ASSERT_EQ(run_with_keys("again", std::string(kChooseTheCharacter) + kSaveAndQuit), 0)
        << folder.read("game_stderr.txt");
    const std::string told = log();
    EXPECT_FALSE(contains(told, "were lost")) << told;
    EXPECT_FALSE(contains(told, "did not hold what your last save left")) << told;
    EXPECT_TRUE(contains(told, "Your character has been saved.")) << told;
    EXPECT_EQ(things_in(read_fixture_file(folder.file("TESTER/ZOOMMAP.DAT"))), before);
}

}  // namespace
