// The spell screen through the real program: the shared character, made
// to know every ritual of the table, opens it with F4 on its local map.
// Moving onto one of the first 24 rows shows that ritual's text, so that
// ENTER then takes it; moving onto the 25th row shows nothing new, and
// ENTER there only shows its text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/player.h"
#include "society/rituals.h"
#include "support/created_character.h"
#include "support/key_script.h"
#include "support/play_folder.h"

namespace fs = std::filesystem;

namespace {

std::string spell_row_downs(int n) {
    std::string keys;
    for (int k = 0; k < n; ++k) keys += "[DOWN]\n";
    return keys;
}

TEST(SpellScreenGame, ARowBelowTheTwentyFourthIsShownByItsFirstChoiceNotByMovingOntoIt) {
    PlayFolder folder;
    std::string why;
    const auto every_ritual = [](PlayerRecord& p) {
        for (int i = 0; i < RITUAL_COUNT - 1; ++i)
            if (ritual_name(i)[0]) p.plr_knowledge[i] |= 1;
    };
    ASSERT_TRUE(copy_created_character_changed(folder, every_ritual, &why)) << why;
    // Row 22 (the spirit of the forest) is moved onto and taken; row 25
    // (an animal freed from the forest cover) is moved onto, chosen once
    // and left.
    std::string keys = kLoadAndZoomIn;
    keys += "{F4}\n" + spell_row_downs(21) + "[ENTER]\n";
    keys += "{F4}\n" + spell_row_downs(24) + "{shot moved}\n[ENTER]\n{shot chosen}\n[ESC]\n";
    keys += kSaveAndQuit;
    folder.write("keys.txt", keys);
    fs::create_directories(folder.file("shots"));
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCREENSHOT='" + folder.file("shots") + "'"),
              0)
        << folder.read("game_stderr.txt");
    if (const char* keep = std::getenv("KSM_KEEP_SHOTS"))
        fs::copy(folder.file("shots"), keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    const std::string log = folder.read("ARI/msglog.txt");
    EXPECT_NE(log.find("This spell about meeting the spirit of the forest is performed"), std::string::npos) << log;
    EXPECT_EQ(log.find("This spell about releasing animal from the forest cover"), std::string::npos) << log;
}

}  // namespace
