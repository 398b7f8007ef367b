// The start menu, its pages and the intro, driven by key scripts in a play
// folder; the version text; the list of saved characters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/config.h"
#include "shell/ending.h"
#include "shell/game_loop.h"
#include "game/player.h"
#include "shell/start_menu.h"
#include "support/kept_globals.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "base/platform.h"
#include "support/saved_game.h"
#include "support/screen_session.h"

namespace {

// Gives the raw bytes of a zeroed record with the name filled in. The length is passed explicitly
// because the zero bytes inside would otherwise end the string at the name.
std::string record_named(const char* name) {
    PlayerRecord rec{};
    copy_text(rec.name, name);
    return std::string(reinterpret_cast<const char*>(&rec), sizeof rec);
}

// The folder name also names the .KMS file, while the name inside the record may differ, as with
// the folder ANNA and the name "Anna".
void make_character(const PlayFolder& play, const std::string& folder, const char* name) {
    make_folder(play.file(folder));
    play.write(folder + "/" + folder + ".KMS", record_named(name));
}

// Each token gets its own line, and the last one ends with a newline too, so more script can be
// appended directly.
std::string repeat(const std::string& token, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += token + "\n";
    return out;
}

TEST(StartMenuRows, ByModeAndBonusFolder) {
    using Rows = std::vector<std::string>;
    EXPECT_EQ(start_menu_rows(false, false),
              (Rows{"LOAD SAVED CHARACTER", "CREATE A CHARACTER", "SETUP", "ANCESTORS", "ABOUT", "CREDITS", "QUIT"}));
    EXPECT_EQ(start_menu_rows(false, true),
              (Rows{"LOAD SAVED CHARACTER", "CREATE A CHARACTER", "SETUP", "ANCESTORS", "ABOUT", "CREDITS", "QUIT",
                    "BONUS MATERIAL"}));
    // The first argument outweighs the second: no bonus row appears even with the folder there.
    // Empty strings hold places 0 and 2, so the later rows keep their numbers and the
    // row-to-action mapping below fits both modes.
    EXPECT_EQ(start_menu_rows(true, true), (Rows{"", "CREATE A CHARACTER", "", "ANCESTORS", "ABOUT", "CREDITS"}));
    for (int row = 0; row <= 7; ++row) EXPECT_EQ(start_menu_action(row), row);
    // One step outside either end of rows 0 to 7 gives -1, not a neighbouring action.
    EXPECT_EQ(start_menu_action(-1), -1);
    EXPECT_EQ(start_menu_action(8), -1);
}

TEST(StartMenuFiles, VersionTextAndBonusFolder) {
    PlayFolder play{false};
    EXPECT_STREQ(version_text(), "1.0 (stable)");
    // Both kinds of comment line are skipped, the first remaining line is taken without its
    // carriage return, and what follows is not read as version text.
    play.write("verno.ksm", "// our version\n## note\n2.3 (test)\r\nignored\n");
    EXPECT_STREQ(version_text(), "2.3 (test)");

    EXPECT_EQ(bonus_material_folder(), "");
    play.write("bonusmaterial", "a file, not a folder");
    EXPECT_EQ(bonus_material_folder(), "");
    // The plain file has to go first: where file names ignore letter case, it would stand in the
    // way of the folder made next.
    remove_file("bonusmaterial");
    make_folder(play.file("BonusMaterial"));
    // The folder is found whatever its letter case, and the answer keeps the spelling on disk.
    EXPECT_EQ(bonus_material_folder(), "BonusMaterial");
}

TEST(StartMenuFiles, SavedCharacterListIsBoundedAndLeavesTheLiveRecord) {
    PlayFolder play{false};
    std::memset(&Plr, 0, sizeof Plr);
    copy_text(Plr.name, "LIVE");
    for (int i = 0; i < 34; ++i) {
        char folder[16];
        format_text(folder, sizeof folder, "HERO%02d", i);
        make_character(play, folder, folder);
    }
    // A folder without a record is left out. By name it would sort between AAALONG and HERO00, so
    // finding HERO00 at index 1 below shows that it was passed over.
    make_folder(play.file("EMPTYDIR"));
    // A name that fills its whole field is cut at 12 characters.
    make_folder(play.file("AAALONG"));
    std::string overlong(5716, '\0');
    std::memset(&overlong[0], 'L', 40);
    play.write("AAALONG/AAALONG.KMS", overlong);

    const std::vector<SavedCharacter> list = list_saved_characters();
    // There are 35 folders with a record, but the list stops at 32: AAALONG at 0, then HERO00 to
    // HERO30 at 1 to 31. HERO31 to HERO33 fall off the end.
    ASSERT_EQ(list.size(), 32u);
    EXPECT_EQ(list[0].folder, "AAALONG");
    EXPECT_STREQ(list[0].name, "LLLLLLLLLLLL");
    EXPECT_EQ(list[1].folder, "HERO00");
    EXPECT_STREQ(list[1].name, "HERO00");
    EXPECT_EQ(list[31].folder, "HERO30");
    // Listing reads other characters' records, and must not do so through the record of the
    // current player.
    EXPECT_STREQ(Plr.name, "LIVE");
}

class StartMenuTest : public ::testing::Test {
protected:
    KeptGlobals kept_{messages_suppressed, skip_message_pauses, quit_request};
    void SetUp() override {
        quit_state = 0;
        quit_request = 0;
        museum_mode = 0;
        // Starts empty so that a test can tell from it whether the menu picked a character.
        character_name[0] = 0;
    }
    void TearDown() override {
        // Leaving through the quit row keeps this flag at 1, so it is cleared here for the tests
        // that follow.
        in_start_menu = 0;
        museum_mode = 0;
        character_name[0] = 0;
    }
    // Declared before the screen session, so the folder exists when the session is built and
    // outlives it on destruction.
    PlayFolder play{true};
    ScreenSession screen;
};

TEST_F(StartMenuTest, QuitRowEndsTheMenu) {
    // Six steps down from row 0 reach row 6, QUIT.
    KeyScriptSeam keys(play, repeat("[DOWN]", 6) + "[ENTER]\n");
    start_menu();
    EXPECT_EQ(quit_state, 1);
    EXPECT_EQ(in_start_menu, 1);
    EXPECT_TRUE(test_keys_used_up());
}

TEST_F(StartMenuTest, PagesReturnToTheMenu) {
    // About, credits, then quit: after each page the highlight stays on the
    // row that opened it, so one step down reaches the next row.
    KeyScriptSeam keys(play, repeat("[DOWN]", 4) + "[ENTER]\n[x]\n[DOWN]\n[ENTER]\n[x]\n[DOWN]\n[ENTER]\n");
    // Row 4 is ABOUT, 5 is CREDITS and 6 is QUIT. If the highlight went back to the top after a
    // page, the single steps down would open the wrong rows.
    start_menu();
    EXPECT_EQ(quit_state, 1);
    EXPECT_TRUE(test_keys_used_up());
}

// A character the game can load: saved by the game itself. A folder with
// only a record in it is listed by its name but refused when chosen.
void make_loadable_character(const std::string& folder) {
    make_saved_game(folder);
    // Cleared after saving, so a name found there later comes from the menu's choice.
    character_name[0] = 0;
}

TEST_F(StartMenuTest, LoadingPicksTheChosenFolderAndRefusesOneThatCannotLoad) {
    make_character(play, "ANNA", "Anna");
    make_loadable_character("BERTIL");
    const std::string anna_record = play.read("ANNA/ANNA.KMS");
    // Anna first: refused with its reasons, a key back to the menu, whose
    // highlight stays on the load row; then Bertil.
    KeyScriptSeam keys(play, "[ENTER]\n[ENTER]\n[x]\n[ENTER]\n[DOWN]\n[ENTER]\n");
    start_menu();
    EXPECT_TRUE(test_keys_used_up());
    // Zero here means that the menu ended by loading a character, not by quitting.
    EXPECT_EQ(quit_state, 0);
    EXPECT_STREQ(character_name, "BERTIL");
    EXPECT_EQ(play.read("ANNA/ANNA.KMS"), anna_record) << "nothing of a refused character changes";
}

TEST_F(StartMenuTest, ThirtyFourCharactersShowThirtyTwo) {
    // The script picks the first entry, so this one must be loadable; the others just have to fill
    // the list.
    make_loadable_character("HERO00");
    for (int i = 1; i < 34; ++i) {
        char folder[16];
        format_text(folder, sizeof folder, "HERO%02d", i);
        make_character(play, folder, folder);
    }
    KeyScriptSeam keys(play, "[ENTER]\n[ENTER]\n");
    start_menu();
    EXPECT_TRUE(test_keys_used_up());
    EXPECT_STREQ(character_name, "HERO00");
    // The header still describes the last list shown, the one of characters.
    EXPECT_EQ(list_header.count, 32 + 2);  // the characters, a blank row and Exit
}

TEST_F(StartMenuTest, NoSavedCharactersAndEscapeChangeNothing) {
    // With nothing to load, a key closes the notice and the menu goes on to QUIT.
    KeyScriptSeam keys(play, "[ENTER]\n[x]\n" + repeat("[DOWN]", 6) + "[ENTER]\n");
    start_menu();
    EXPECT_STREQ(character_name, "");
    EXPECT_EQ(quit_state, 1);

    make_character(play, "ANNA", "Anna");
    // This time there is a character to choose, and Escape leaves the list without taking it.
    KeyScriptSeam again(play, "[ENTER]\n[ESC]\n" + repeat("[DOWN]", 6) + "[ENTER]\n");
    start_menu();
    EXPECT_STREQ(character_name, "");
    EXPECT_EQ(quit_state, 1);
}

TEST_F(StartMenuTest, CreationMenuEscapeGoesBackWithoutCreating) {
    KeyScriptSeam keys(play, "[DOWN]\n[ENTER]\n[ESC]\n" + repeat("[DOWN]", 6) + "[ENTER]\n");
    start_menu();
    EXPECT_STREQ(character_name, "");
    // Reaching the quit row shows that Escape led back to the start menu.
    EXPECT_EQ(quit_state, 1);
}

TEST_F(StartMenuTest, MuseumModeBlanksLoadAndSetupAndStartsOnCreate) {
    museum_mode = 1;
    // The folder exists in both halves of the test, so the change from 6 rows to 8 comes from the
    // mode alone.
    make_folder(play.file("BONUSMATERIAL"));
    ASSERT_EQ(build_start_menu(), 6);
    EXPECT_EQ(list_header.count, 6);
    // Row 0 is disabled in this mode, so the highlight starts on the first row that can be chosen.
    EXPECT_EQ(list_header.current, 1);
    EXPECT_TRUE(list_items[0].disabled);
    EXPECT_TRUE(list_items[2].disabled);
    EXPECT_STREQ(list_items[1].text, "CREATE A CHARACTER");
    EXPECT_STREQ(list_items[5].text, "CREDITS");

    museum_mode = 0;
    ASSERT_EQ(build_start_menu(), 8);
    EXPECT_STREQ(list_items[7].text, "BONUS MATERIAL");
    EXPECT_EQ(list_header.current, 0);
}

TEST_F(StartMenuTest, TheFirstKeyCutsTheIntro) {
    // Two keys are scripted so that the test can see the intro take one and leave the other.
    KeyScriptSeam keys(play, "[x]\n[y]\n");
    const Uint32 start = SDL_GetTicks();
    intro_scren();
    EXPECT_LT(SDL_GetTicks() - start, 5000u);
    EXPECT_TRUE(test_keys_active());  // "y" is still waiting
    EXPECT_EQ(quit_request, 0);
}

// ------------------------------------------------------------ whole program

TEST(StartMenuBlackBox, ClosingTheWindowAtTheStartMenuExitsWithZero) {
    PlayFolder play;
    play.write("keys.txt", "[x]\n");  // cuts the intro; then the script is used up
    // The game runs as a program of its own, so the key script reaches it through its environment,
    // and its error output is shown if the exit code is wrong.
    EXPECT_EQ(run_game(play.path(), "KSM_TEST_KEYS=" + play.file("keys.txt")), 0) << play.read("game_stderr.txt");
}

TEST(StartMenuBlackBox, QuitRowLeavesThroughTheFarewellWithZero) {
    PlayFolder play;
    // The first key is spent on the intro; the six steps after it count from the menu's top row.
    play.write("keys.txt", "[x]\n" + repeat("[DOWN]", 6) + "[ENTER]\n");
    EXPECT_EQ(run_game(play.path(), "KSM_TEST_KEYS=" + play.file("keys.txt")), 0) << play.read("game_stderr.txt");
}

}  // namespace
