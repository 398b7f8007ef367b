// The message catalogue against small fixture catalogues.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "play_folder.h"
#include "support/kept_globals.h"
#include "support/key_script.h"
#include "game/player.h"
#include "ui/catalogue.h"
#include "ui/input.h"

namespace {

const char* const kFileA =
    "// a comment line\n"
    "## another comment\n"
    ".PLAIN.\n"
    "You see a hare.\n"
    "\n"
    ".HITTER. (attacker)\n"
    "[MASC:He hits you.]\n"
    "[FEM:She hits you.]\n"
    "[PC:You hit yourself.]\n"
    "[*:It bites you.]\n"
    "[HEAR:You hear a fight over by %s.]\n"
    "\n"
    ".ROLE.\n"
    "[PC:You.]\n"
    "[MASC:Him.]\n"
    "\n"
    ".REF.\n"
    "Look: [PLAIN] Done.\n"
    "\n"
    ".REFMISSING.\n"
    "Gone: [NOWHERE]\n"
    "\n"
    ".REFHEARD.\n"
    "Seen.\n"
    "[HEAR:Heard [PLAIN]]\n"
    "\n"
    ".SELF.\n"
    "Again [SELF]\n"
    "\n"
    ".NAMED.\n"
    "Hello <plr_name>, [PLAIN]\n"
    "\n"
    ".PERCENT.\n"
    "Something happens.\n"
    "[HEAR:50% %s]\n"
    "\n"
    ".COUNT.\n"
    "You have <num> arrows and <nothing_known>.\n"
    "\n"
    ".DUP.\n"
    "From a.\n";

const char* const kFileB =
    ".DUP.\n"
    "From b.\n"
    "\n"
    ".ONLYB.\n"
    "Only in b.\n";

const char* const kChat =
    ".CHATKEY.\n"
    "xx-Chat text.\n";

struct CatalogueTest : ::testing::Test {
    PlayFolder folder{false};
    void SetUp() override {
        // Written in reverse order of their names: the first by name must
        // win whatever order the folder lists them in.
        folder.write("messages/ksm_chat.txt", kChat);
        folder.write("messages/ksm_b.txt", kFileB);
        folder.write("messages/ksm_a.txt", kFileA);
        std::memset(&plr, 0, sizeof plr);
        msg_attacker = -1;
        msg_num = 0;
        message_argument[0] = 0;
    }
};

struct KeyCase {
    const char* key;
    const char* expected;
};

TEST_F(CatalogueTest, LooksUpKeysAsTheFilesSay) {
    const KeyCase cases[] = {
        {"PLAIN", "You see a hare."},
        {"NOPE", ".NOPE."},
        {"NOPE:PC", ".NOPE.(PC)"},
        {"ROLE:PC", "You."},
        {"ROLE:MASC", "Him."},
        {"ROLE:FEM", ".ROLE.(FEM)"},  // no variant matches: the preset stands
        {"HITTER", "You hit yourself."},  // the player attacks
        {"REF", "Look: You see a hare. Done."},
        {"REFMISSING", "Gone: .NOWHERE."},
        {"DUP", "From a."},  // the first file by name wins
        {"ONLYB", "Only in b."},
        {"CHATKEY", ".CHATKEY."},  // the chat file holds no message keys
    };
    for (const KeyCase& c : cases) {
        EXPECT_STREQ(message_by_key(c.key), c.expected) << c.key;
    }
}

TEST_F(CatalogueTest, FillsVariablesAndNamesUnknownOnes) {
    msg_num = 7;
    EXPECT_STREQ(message_by_key("COUNT"), "You have 7 arrows and ?nothing_known?.");
}

TEST_F(CatalogueTest, HeardTextTakesTheArgumentOnceAndClearsIt) {
    std::strcpy(message_argument, "the lake");
    EXPECT_STREQ(message_by_key("HITTER"), "You hit yourself.");
    EXPECT_STREQ(heard_message_text, "You hear a fight over by the lake.");
    EXPECT_STREQ(message_argument, "");

    // The next lookup clears the heard text of a block that has none.
    message_by_key("PLAIN");
    EXPECT_STREQ(heard_message_text, "");

    // A reference inside the heard text is expanded; looking up the
    // referenced block does not replace the heard text being built.
    message_by_key("REFHEARD");
    EXPECT_STREQ(heard_message_text, "Heard You see a hare.");
}

TEST_F(CatalogueTest, PercentSignsAreNeverFormats) {
    message_by_key("PERCENT");
    EXPECT_STREQ(heard_message_text, "50% %s");

    std::strcpy(message_argument, "100% %d %n");
    message_by_key("PERCENT");
    EXPECT_STREQ(heard_message_text, "50% 100% %d %n");
}

TEST_F(CatalogueTest, SelfReferenceEndsAfterABoundedNumberOfExpansions) {
    std::string result = message_by_key("SELF");
    size_t count = 0;
    for (size_t at = result.find("Again"); at != std::string::npos; at = result.find("Again", at + 1)) ++count;
    EXPECT_EQ(count, 17u);  // the block's own text and 16 expansions
    EXPECT_NE(result.find("[SELF]"), std::string::npos);
    EXPECT_LT(result.size(), size_t(CATALOGUE_TEXT_BYTES));
}

TEST_F(CatalogueTest, PlayerNamesAreNeverExpandedAgain) {
    std::strcpy(plr.name, "<plr_name>");
    EXPECT_STREQ(message_by_key("NAMED"), "Hello <plr_name>, You see a hare.");
    std::strcpy(plr.name, "[PLAIN]");
    EXPECT_STREQ(message_by_key("NAMED"), "Hello [PLAIN], You see a hare.");
    std::strcpy(plr.name, "Ilmari");
    EXPECT_STREQ(message_by_key("NAMED"), "Hello Ilmari, You see a hare.");
}

TEST_F(CatalogueTest, KeyMayHoldAVariable) {
    std::strcpy(plr.name, "PLAIN");
    EXPECT_STREQ(message_by_key("<plr_name>"), "You see a hare.");
}

// The files are kept in memory between lookups: whatever changes on disk
// between two steps (a play folder's write stands for a change made between
// two keys of the game) is what the next lookup reads.
TEST_F(CatalogueTest, ChangedFilesAreReadAnew) {
    EXPECT_STREQ(message_by_key("PLAIN"), "You see a hare.");
    EXPECT_STREQ(message_by_key("ONLYB"), "Only in b.");
    EXPECT_STREQ(message_by_key("NEWKEY"), ".NEWKEY.");
    // Written in place: the same names, other texts.
    folder.write("messages/ksm_a.txt", ".PLAIN.\nYou see a fox.\n");
    EXPECT_STREQ(message_by_key("PLAIN"), "You see a fox.");
    // Written again at once, as many bytes: the disk's clock may not have
    // moved since the last write, so the stamp alone can't tell them apart.
    folder.write("messages/ksm_a.txt", ".PLAIN.\nYou see a cat.\n");
    EXPECT_STREQ(message_by_key("PLAIN"), "You see a cat.");
    folder.write("messages/ksm_b.txt", ".ONLYB.\nChanged in b.\n\n.NEWKEY.\nNew in b.\n");
    EXPECT_STREQ(message_by_key("ONLYB"), "Changed in b.");
    EXPECT_STREQ(message_by_key("NEWKEY"), "New in b.");
    // A file added before the others by name decides its keys.
    folder.write("messages/ksm_0.txt", ".ONLYB.\nFrom the first file.\n");
    EXPECT_STREQ(message_by_key("ONLYB"), "From the first file.");
    // Another folder has its own catalogue.
    PlayFolder other(false);
    other.write("messages/ksm_a.txt", ".PLAIN.\nYou see a lynx.\n");
    EXPECT_STREQ(message_by_key("PLAIN"), "You see a lynx.");
}

// A file the game holds as settled and that another program then writes in
// place is read anew once the game has read its next key: the lookups
// between two keys share the copy held, a key starts a new step.
TEST_F(CatalogueTest, AFileWrittenBehindTheGamesBackIsReadAtTheNextKey) {
    KeyScriptSeam keys(folder, "[q]\n");
    // Files written well before their reading are trusted while their
    // stamps stand (the disk's clock may not move between two writes close
    // together, so a fresh file is read again at every lookup instead).
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_STREQ(message_by_key("PLAIN"), "You see a hare.");
    {
        std::ofstream out(folder.file("messages/ksm_a.txt"), std::ios::binary | std::ios::trunc);
        out << ".PLAIN.\nYou see an elk.\n";
    }
    EXPECT_EQ(read_key(), 'q');
    EXPECT_STREQ(message_by_key("PLAIN"), "You see an elk.");
}

TEST(CatalogueMissing, NoCatalogueGivesAnErrorRefusal) {
    PlayFolder folder(false);
    std::string result = message_by_key("PLAIN");
    EXPECT_EQ(result.rfind("!ERROR: ", 0), 0u) << result;
    EXPECT_NE(result.find(" is missing!"), std::string::npos) << result;
}

TEST(CatalogueMissing, LongVariableValuesAreBounded) {
    PlayFolder folder(false);
    folder.write("messages/ksm_x.txt", ".LONG.\n<var><var><var><var><var><var><var><var><var><var><var><var>\n");
    std::memset(msg_var_text, 'v', sizeof msg_var_text - 1);
    msg_var_text[sizeof msg_var_text - 1] = 0;
    std::string result = message_by_key("LONG");
    EXPECT_EQ(result.size(), size_t(CATALOGUE_TEXT_BYTES - 1));
    std::strcpy(msg_var_text, "none");
}

// The words that agree with the thing a text names: the item variable
// filled before them decides, and a text that names the thing through "%s"
// takes the message item and count.
TEST(CatalogueAgreement, WordsAgreeWithTheNumberOfTheThingNamed) {
    PlayFolder folder(false);
    KeptGlobals kept{catalogue_questions, msg_item, msg_num};
    folder.write("messages/ksm_x.txt",
                 ".WORN.\n!You are wearing <the_item>. Take <it> off first.\n\n"
                 ".READY.\n+<the_item> <is> ready and <has> <its> smell. <It> <was> worth it.\n\n"
                 ".MADE.\n+You have made %s. <It> lie<s> on the ground.\n");
    static const char* shown_name;
    catalogue_questions.item_name = [](int, int, int) { return shown_name; };
    catalogue_questions.item_name_with_unit = catalogue_questions.item_name;
    struct Case {
        const char* key;
        const char* name;
        int count;
        const char* expected;
    } cases[] = {
        {"WORN", "woollen trousers", 0, "!You are wearing the woollen trousers. Take them off first."},
        {"WORN", "woollen cloak", 5, "!You are wearing the woollen cloak. Take it off first."},
        {"READY", "fish soup", 0, "+the fish soup is ready and has its smell. It was worth it."},
        {"READY", "roasted mushrooms", 0, "+the roasted mushrooms are ready and have their smell. They were worth it."},
        {"MADE", "firewood", 23, "+You have made %s. They lie on the ground."},
        {"MADE", "club", 1, "+You have made %s. It lies on the ground."},
        {"MADE", "birch-bark shoes", 1, "+You have made %s. They lie on the ground."},
    };
    for (const Case& c : cases) {
        shown_name = c.name;
        msg_item = 7;
        msg_num = c.count;
        EXPECT_STREQ(message_by_key(c.key), c.expected) << c.key << " " << c.name;
    }
}

TEST(MessageFormat, FillsPlacesWithoutReadingTheTextAsAFormat) {
    char out[64];
    struct Case {
        const char* text;
        std::initializer_list<const char*> values;
        const char* expected;
    };
    const Case cases[] = {
        {"You have %d %s.", {"5", "arrows"}, "You have 5 arrows."},
        {"100%% sure: %s", {"%s%n"}, "100% sure: %s%n"},
        {"%s and %s", {"one"}, "one and %s"},
        {"50% off %s", {"x"}, "50% off x"},
        {"%5.2f kg", {"1.50"}, "1.50 kg"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(fill_message_format(out, sizeof out, c.text, c.values), c.expected) << c.text;
    }
    // Cut at the buffer, always terminated.
    char small[8];
    EXPECT_STREQ(fill_message_format(small, sizeof small, "%s!", {"abcdefghij"}), "abcdefg");
}

}  // namespace

namespace {

// Chat lines at a neutral standing.
struct ChatTest : ::testing::Test {
    PlayFolder folder{false};
    void SetUp() override {
        folder.write("messages/ksm_chat.txt",
                     "// people's talk\n"
                     ".WEATHER. (trade)\n"
                     ":(-Go away.\n"
                     ":|-It rains.\n"
                     ":)-Lovely day, friend.\n"
                     "\n"
                     ".SILENT.\n"
                     "x-\n"
                     "\n"
                     ".NAMED.\n"
                     "::-Greetings, <plr_name>.\n");
        std::memset(&plr, 0, sizeof plr);
        std::strcpy(plr.name, "Aino");
    }
};

TEST_F(ChatTest, ChoosesTheEntryOfTheStanding) {
    const KeyCase cases[] = {
        {"WEATHER", "It rains."},
        {"WEATHER:friend", "Lovely day, friend."},  // the filter keeps one entry, which is the default
        {"NAMED", "Greetings, Aino."},
        {"SILENT", "I can't talk about SILENT."},
        {"FISHING", "I haven't been taught to talk about FISHING."},
    };
    for (const KeyCase& c : cases) EXPECT_STREQ(chat_line(c.key), c.expected) << c.key;
}

// A topic line that names two standings takes the one tested last (the
// familiarity after the trade), wherever each stands on the line.
TEST_F(ChatTest, TheStandingTestedLastDecides) {
    folder.write("messages/ksm_chat.txt",
                 ".MIXED. (fam) (trade)\n"
                 ":(-Go away.\n"
                 ":|-Hm.\n"
                 ":)-Welcome back.\n");
    const CatalogueQuestions kept = catalogue_questions;
    catalogue_questions.standing_level = [](int category) {
        return category == CATALOGUE_STANDING_FAMILIARITY ? 5 : category == CATALOGUE_STANDING_TRADE ? 1 : 3;
    };
    EXPECT_STREQ(chat_line("MIXED"), "Welcome back.");
    catalogue_questions = kept;
}

TEST(ChatMissing, NoChatFile) {
    PlayFolder folder(false);
    EXPECT_STREQ(chat_line("WEATHER"), "I haven't been taught to talk about WEATHER.");
}

}  // namespace
