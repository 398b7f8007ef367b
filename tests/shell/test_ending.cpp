// Ending a game: the quit confirmation by scripted answers, the character's
// death, and the removal of a dead character's folder.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>

#include "console/console.h"
#include "objects/map_object_table.h"
#include "base/config.h"
#include "shell/commands.h"
#include "shell/ending.h"
#include "shell/game_loop.h"
#include "game/player.h"
#include "game/save_load.h"
#include "support/fixture_world.h"
#include "support/play_folder.h"
#include "ui/input.h"
#include "ui/map_overlay.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "base/platform.h"
#include "base/stubs.h"
#include "ui/canvas.h"

namespace {

// Answers for the next questions, taken from the front by ending_key. Each test assigns the whole
// list in the order the questions come, for example {'Y', 'N', 'Y'} for sure, save and die.
std::deque<int> ending_script;

// Stands in for the keyboard through menu_key_reader. When the answers run out it acts as a closed
// window, so a question that no test foresaw gets an answer instead of waiting forever.
int ending_key() {
    if (ending_script.empty()) {
        quit_request = 1;
        return KEY_WINDOW_CLOSED;
    }
    int k = ending_script.front();
    ending_script.pop_front();
    mouse_flag = false;
    return k;
}

// The ancestors' slots written.
int ancestor_slots() {
    // Looks at all 50 slot numbers rather than stopping at the first free one, so a gap between
    // slots does not cut the count short.
    int n = 0;
    for (int slot = 0; slot < 50; ++slot)
        if (path_exists("ANCESTORS/" + std::to_string(slot))) ++n;
    return n;
}

class QuitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hint must come before SDL_Init, which picks the video driver; the dummy driver needs
        // no display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_Init(SDL_INIT_EVENTS);
        world = make_fixture_world("TESTER");
        Plr.bodytemp = 37.0f;
        ending_script.clear();
        // These flags are globals that outlive a test, so what an earlier quit or death left in
        // them is cleared before the next one.
        quit_request = 0;
        quit_state = 0;
        quit_now = 0;
        museum_mode = 0;
        menu_key_reader = ending_key;
        skip_message_pauses = true;
        messages_suppressed = false;
        clear_stub_calls();
        // The death message's pause reads the keyboard: an empty key script
        // answers it (as a closed window, then ESC).
        folder.write("keys.txt", "");
        setenv("KSM_TEST_KEYS", folder.file("keys.txt").c_str(), 1);
        // Must follow the setenv, so that the keys are taken from this test's script and not from
        // one read before.
        reset_test_keys();
        // Puts a good record on disk first: the tests of failed or cancelled quits compare against
        // it, and the removal tests need a character folder to remove.
        ASSERT_TRUE(save_character(SAVE_QUIET));
        // Names without an extension, so that the tests expecting the whole folder to go also
        // cover files that a pattern with a dot would miss.
        folder.write("TESTER/LOG", "no dot\n");
        folder.write("TESTER/notes", "no dot either\n");
        // Emptied so that a message found here later can only come from the test itself.
        last_message[0] = 0;
    }
    void TearDown() override {
        unsetenv("KSM_TEST_KEYS");
        reset_test_keys();
        menu_key_reader = nullptr;
        quit_request = 0;
        quit_state = 0;
        museum_mode = 0;
        skip_message_pauses = false;
        SDL_Quit();
    }
    std::string log() const { return folder.exists("TESTER/msglog.txt") ? folder.read("TESTER/msglog.txt") : ""; }

    // Declared before the world, so it is destroyed after it and the folder outlasts the world.
    PlayFolder folder{false};
    FixtureWorld world;
};

TEST_F(QuitTest, NoOrEscAtAreYouSureKeepsPlaying) {
    for (int answer : {int('N'), KEY_ESC}) {
        ending_script = {answer};
        // Changed in memory only: a save made by mistake would carry the 5 into the record and
        // show up in the comparison below.
        Plr.days_played = 5;
        const std::string before = folder.read("TESTER/TESTER.KMS");
        EXPECT_EQ(confirm_quit(0), 0) << answer;
        EXPECT_NE(log().find("Quit cancelled, the gameplay continues."), std::string::npos) << log();
        EXPECT_EQ(folder.read("TESTER/TESTER.KMS"), before);
        EXPECT_EQ(quit_state, 0);
    }
}

TEST_F(QuitTest, YesAndSaveSavesAndEnds) {
    ending_script = {'Y', 'Y'};
    Plr.days_played = 12;
    EXPECT_EQ(confirm_quit(0), 1);
    PlayerRecord saved;
    ASSERT_TRUE(read_player_record(folder.file("TESTER/TESTER.KMS"), saved));
    EXPECT_EQ(saved.days_played, 12);
    EXPECT_NE(log().find("Your character has been saved."), std::string::npos);
    // Leaving by a save keeps quit_state at 0; the tests of a death expect -1 instead.
    EXPECT_EQ(quit_state, 0);
    EXPECT_TRUE(folder.exists("TESTER"));
}

TEST_F(QuitTest, AFailedSaveKeepsTheGameGoing) {
    ending_script = {'Y', 'Y'};
    arm_file_fault(1, true);  // nothing of the save reaches the disk
    EXPECT_EQ(confirm_quit(0), 0);
    // Lifted before the log is read. The check above is an EXPECT, which goes on after a failure,
    // so the fault cannot stay armed for the next test.
    disarm_file_fault();
    EXPECT_NE(std::strstr(last_message, "could not be saved"), nullptr) << last_message;
    EXPECT_EQ(log().find("Your character has been saved."), std::string::npos);
    EXPECT_EQ(quit_state, 0);
}

// Ctrl+S saves and ends the game; a save that failed keeps the game going
// and the record on disk as it was.
TEST_F(QuitTest, CtrlSWhoseSaveFailedKeepsTheGameGoing) {
    Plr.days_played = 31;
    arm_file_fault(1, true);
    // The result runs opposite to confirm_quit: here 1 means the game goes on and 0 that it ends,
    // while confirm_quit returns 1 for the end.
    EXPECT_EQ(run_command_key(KEY_CTRL_S, false), 1);
    disarm_file_fault();
    EXPECT_NE(std::strstr(last_message, "could not be saved"), nullptr) << last_message;
    EXPECT_EQ(quit_state, 0);
    PlayerRecord on_disk;
    ASSERT_TRUE(read_player_record(folder.file("TESTER/TESTER.KMS"), on_disk));
    EXPECT_NE(on_disk.days_played, 31);

    // The same key with the fault gone: the 31 days that were only in memory now reach the disk.
    EXPECT_EQ(run_command_key(KEY_CTRL_S, false), 0);
    ASSERT_TRUE(read_player_record(folder.file("TESTER/TESTER.KMS"), on_disk));
    EXPECT_EQ(on_disk.days_played, 31);
}

TEST_F(QuitTest, RefusingToSaveAndNotWishingToDieStillSaves) {
    // Sure, yes; save, no; die, no. Refusing both ways out ends in a save, so the call returns 1
    // and the 13 days are on disk.
    ending_script = {'Y', 'N', 'N'};
    Plr.days_played = 13;
    EXPECT_EQ(confirm_quit(0), 1);
    PlayerRecord saved;
    ASSERT_TRUE(read_player_record(folder.file("TESTER/TESTER.KMS"), saved));
    EXPECT_EQ(saved.days_played, 13);
    EXPECT_NE(log().find("Your character will die if you don't save now!"), std::string::npos);
}

TEST_F(QuitTest, WishingToDieRemovesTheFolderAndMakesOneAncestor) {
    ending_script = {'Y', 'N', 'Y'};
    // Marks one entry of the object table, to show below that the death empties it.
    Data[7].TYPE = 1;
    Data[7].x = 3;
    EXPECT_EQ(confirm_quit(0), 1);
    EXPECT_FALSE(folder.exists("TESTER"));
    EXPECT_EQ(ancestor_slots(), 1);
    EXPECT_EQ(quit_state, -1);
    EXPECT_EQ(Plr.cause_of_death, -103);
    EXPECT_EQ(Data[7].TYPE, 0);
    EXPECT_EQ(Data[7].x, 0);
    // Dying again in the same turn does nothing more.
    plr_die();
    EXPECT_EQ(ancestor_slots(), 1);
}

TEST_F(QuitTest, MuseumModeCanOnlyQuitByDying) {
    museum_mode = 1;
    // Only two questions come here, sure and die, with no offer to save. The N to the second
    // returns to the game, where outside museum mode the same refusal would save and quit.
    ending_script = {'Y', 'N'};
    EXPECT_EQ(confirm_quit(0), 0);
    EXPECT_TRUE(folder.exists("TESTER"));
    ending_script = {'Y', 'Y'};
    EXPECT_EQ(confirm_quit(0), 1);
    EXPECT_FALSE(folder.exists("TESTER"));
    EXPECT_EQ(quit_state, -1);
}

TEST_F(QuitTest, AClosedWindowBehindTheQuitEndsTheProgramAfterwards) {
    // The request is pending before the questions start. They are still asked, and the finished
    // quit turns the request into quit_now, so that the program ends after the save.
    quit_request = 1;
    ending_script = {'Y', 'Y'};
    EXPECT_EQ(confirm_quit(0), 1);
    EXPECT_EQ(quit_now, 1);
    EXPECT_EQ(quit_request, 0);
}

TEST_F(QuitTest, TheSaveCommandSavesWithoutAsking) {
    Plr.days_played = 21;
    // With the argument 1 no question is asked, so the script stays empty.
    EXPECT_EQ(confirm_quit(1), 1);
    EXPECT_TRUE(ending_script.empty());
    PlayerRecord saved;
    ASSERT_TRUE(read_player_record(folder.file("TESTER/TESTER.KMS"), saved));
    EXPECT_EQ(saved.days_played, 21);
}

TEST_F(QuitTest, ASaveCommandThatFailsKeepsTheGameGoing) {
    Plr.days_played = 21;
    arm_file_fault(1, true);  // nothing reaches the disk
    EXPECT_EQ(confirm_quit(1), 0);
    disarm_file_fault();
    EXPECT_STREQ(last_message, "!The game goes on, as your character could not be saved.");
    PlayerRecord saved;
    ASSERT_TRUE(read_player_record(folder.file("TESTER/TESTER.KMS"), saved));
    EXPECT_NE(saved.days_played, 21);  // the good save of before stays
    // A save that works ends the game with the map view off, so that the
    // start menu is not painted over.
    map_view_state = 1;
    // The same call as above, now without the fault, returns 1 instead of 0.
    EXPECT_EQ(confirm_quit(1), 1);
    EXPECT_EQ(map_view_state, 0);
}

TEST_F(QuitTest, PlrDieTwiceMakesOneAncestor) {
    plr_die();
    // The second call of the turn only clears the closed eyes and blackens
    // the map view.
    eyes_closed = true;
    plr_die();
    EXPECT_FALSE(eyes_closed);
    EXPECT_EQ(ancestor_slots(), 1);
    EXPECT_EQ(quit_state, -1);
    EXPECT_FALSE(folder.exists("TESTER"));
}

// ------------------------------------------------------------ folder removal

TEST(FolderRemoval, RefusesWhatIsNotACharacterFolder) {
    PlayFolder folder{false};
    const std::string cwd = current_folder();
    folder.write("game.txt", "the game's own file\n");
    make_folder(folder.file("HERO"));
    // A proper character folder, so that "HERO/..", "../HERO" and "HE\RO" are refused for the form
    // of the name and not for lack of a character.
    folder.write("HERO/HERO.KMS", std::string(5716, 'h'));
    make_folder(folder.file("NOKMS"));
    folder.write("NOKMS/other.txt", "x");
    make_folder(folder.file("PROGRAM"));
    folder.write("PROGRAM/PROGRAM.KMS", "x");
    // This folder has its own .KMS file and would pass as a character; the program file beside it
    // is what makes it refused.
    folder.write("PROGRAM/kesmorra.exe", "x");
    make_folder(folder.file("PROGRAM2"));
    folder.write("PROGRAM2/PROGRAM2.KMS", "x");
    // Here the program's name belongs to a folder and has no extension, and that is enough for a
    // refusal too.
    make_folder(folder.file("PROGRAM2/kesmorra"));

    const char* refused[] = {"", ".", "..", "HERO/..", "../HERO", "HE\\RO", "/tmp", "NOKMS", "MISSING",
                             "PROGRAM", "PROGRAM2"};
    for (const char* name : refused) {
        EXPECT_EQ(remove_character_folder_at("", name), FolderRemoval::Refused) << name;
        // Checked after every name, as a refusal must leave the current folder where it was.
        EXPECT_EQ(current_folder(), cwd) << name;
    }
    EXPECT_EQ(remove_character_folder_at("", nullptr), FolderRemoval::Refused);
    EXPECT_TRUE(folder.exists("game.txt"));
    EXPECT_TRUE(folder.exists("HERO/HERO.KMS"));
    EXPECT_TRUE(folder.exists("NOKMS/other.txt"));
    EXPECT_TRUE(folder.exists("PROGRAM/kesmorra.exe"));
    EXPECT_TRUE(folder.exists("PROGRAM2/PROGRAM2.KMS"));
}

TEST(FolderRemoval, DeletesEveryFileAndTheFolderButNothingOutside) {
    PlayFolder folder{false};
    const std::string cwd = current_folder();
    folder.write("outside.txt", "stays\n");
    make_folder(folder.file("HERO"));
    for (const char* f : {"HERO/HERO.KMS", "HERO/HERO.OBJ", "HERO/LOG", "HERO/LOG2", "HERO/nodot", "HERO/.hidden"})
        folder.write(f, "x");
    // Removing the character must delete the link itself and not follow it: outside.txt keeps its
    // text.
    std::filesystem::create_symlink(folder.file("outside.txt"), folder.file("HERO/link"));
    // The lower-case name still finds HERO, and the parent folder is given as a path here instead
    // of the empty string of the other tests.
    EXPECT_EQ(remove_character_folder_at(folder.path(), "hero"), FolderRemoval::Removed);
    EXPECT_FALSE(folder.exists("HERO"));
    EXPECT_EQ(folder.read("outside.txt"), "stays\n");
    EXPECT_EQ(current_folder(), cwd);
}

TEST(FolderRemoval, AFolderThatStaysLosesItsCharacterFile) {
    PlayFolder folder{false};
    make_folder(folder.file("HERO"));
    folder.write("HERO/HERO.KMS", "x");
    // A subfolder with a file in it is not emptied, so HERO cannot be deleted and the result is
    // Failed. HERO.KMS is gone all the same, so what remains no longer holds a character.
    make_folder(folder.file("HERO/sub"));
    folder.write("HERO/sub/keep", "x");
    EXPECT_EQ(remove_character_folder_at("", "HERO"), FolderRemoval::Failed);
    EXPECT_FALSE(folder.exists("HERO/HERO.KMS"));
    EXPECT_TRUE(folder.exists("HERO/sub/keep"));
}

}  // namespace
