// Making a new character: names, folders and the body and attribute rolls.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

#include "shell/creation.h"
#include "game/player.h"
#include "support/play_folder.h"
#include "base/platform.h"

namespace {

// Length is settled before content: two letters are too short, three are enough, and the
// forbidden-character rows have at least three bytes so they get past that check. Digits, dots and
// slashes are refused like spaces. An empty refusal means the name is accepted.
TEST(CharacterName, RefusalsAndAcceptedNames) {
    PlayFolder folder(false);
    // Both "Aino" and "AINO" must collide with this folder, so the clash check has to ignore case
    // even where the file system doesn't.
    ASSERT_TRUE(make_folder("aino"));  // an existing folder in lower case
    struct Row { const char* name; const char* refusal; } rows[] = {
        {"Al", "Too short character name."},
        {"", "Too short character name."},
        {"A B", "Character name can't contain spaces or special characters."},
        {"A*B", "Character name can't contain spaces or special characters."},
        {"Bob1", "Character name can't contain spaces or special characters."},
        {"Bo.b", "Character name can't contain spaces or special characters."},
        {"Bo/b", "Character name can't contain spaces or special characters."},
        {"..\\x", "Character name can't contain spaces or special characters."},
        {"Aino", "File folder for a character with that name already exists!"},
        {"AINO", "File folder for a character with that name already exists!"},
        {"Ari", ""},
        {"\xC4ij\xE4", ""},  // Latin-1 letters are letters
    };
    for (const Row& row : rows) EXPECT_STREQ(name_refusal(row.name), row.refusal) << row.name;
}

TEST(CharacterName, FolderNamesAreCapitalsWithOtherBytesWrittenOut) {
    // Room for 32 characters and the terminating zero.
    char out[33];
    struct Row {
        const char* name;
        const char* folder;
    } rows[] = {
        {"Aino", "AINO"},
        {"\xE4ij\xE4", "0xc4IJ0xc4"},  // umlauts are capitalised first
        {"S\xE4mp\xF6", "S0xc4MP0xd6"},
        {"\xC5se", "0xc5SE"},
    };
    for (const Row& row : rows) EXPECT_STREQ(folder_name_for(row.name, out, sizeof out), row.folder) << row.folder;
    // Names that differ only by their dots have folders of their own.
    PlayFolder folder(false);
    // The plain name's folder must not block "S\xE4mp\xF6", which maps to "S0xc4MP0xd6", while
    // "sampo" maps straight onto it.
    ASSERT_TRUE(make_folder("SAMPO"));
    EXPECT_STREQ(name_refusal("S\xE4mp\xF6"), "");
    EXPECT_STREQ(name_refusal("sampo"), "File folder for a character with that name already exists!");
    // At most 32 characters, and never half an escape.
    std::string many = "AB", expected = "AB";
    for (int i = 0; i < 10; ++i) many += "\xC4";
    // Two letters and seven four-character escapes make 30; an eighth would need 34, so the name
    // stops short of 32.
    for (int i = 0; i < 7; ++i) expected += "0xc4";
    EXPECT_EQ(std::string(folder_name_for(many.c_str(), out, sizeof out)), expected);
    char small[8];
    // Eight bytes hold seven characters: "B" and one escape take five, and a second escape would
    // need nine.
    EXPECT_STREQ(folder_name_for("B\xC4\xC4", small, sizeof small), "B0xc4");
}

TEST(BodyRoll, HeightBuildAndWeightTables) {
    // The dice sum is passed in and a culture offset added: 20 gives 65 with +45, 75 with +55 and
    // 70 with +50.
    EXPECT_EQ(height_for(8, 20), 65);  // 5d6 + 45 for culture 8
    EXPECT_EQ(height_for(0, 20), 75);
    EXPECT_EQ(height_for(1, 20), 70);
    EXPECT_EQ(build_roll_for(0, 10), 17);
    EXPECT_EQ(build_roll_for(7, 10), 6);
    // Rows sit on both sides of each class boundary, so a limit shifted by one fails.
    struct Build { int b, cls; } builds[] = {{3, 1}, {5, 1}, {6, 2}, {8, 2}, {9, 3}, {12, 3},
                                             {13, 4}, {15, 4}, {16, 5}, {25, 5}};
    for (const Build& row : builds) EXPECT_EQ(build_class_for(row.b), row.cls) << row.b;
    // Weight climbs faster with height: the rows fit 2h - 5 up to 51, 3h - 56 from 52 and 4h - 119
    // from 64. The rows at 70 and 71 are one above 5h - 189, which fits again at 72.
    struct Weight { int h, w; } weights[] = {{39, 73},  {40, 75},  {51, 97},  {52, 100}, {63, 133},
                                             {64, 137}, {69, 157}, {70, 162}, {71, 167}, {72, 171}};
    for (const Weight& row : weights) EXPECT_EQ(weight_for_height(row.h), row.w) << row.h;
    EXPECT_EQ(weight_with_build(155, 1, 4), 124);
    // Class 2 takes off a tenth: 139.5 is cut to 139, not rounded up. Class 4 likewise turns 170.5
    // into 170.
    EXPECT_EQ(weight_with_build(155, 2, 7), 139);
    EXPECT_EQ(weight_with_build(155, 3, 10), 155);
    EXPECT_EQ(weight_with_build(155, 4, 14), 170);
    EXPECT_EQ(weight_with_build(155, 5, 16), 186);
    // The end rows pin the range: 20 and 321 give 0, though their neighbours 21 and 320 give -5
    // and 6.
    struct Band { int w, bonus; } bands[] = {{20, 0},  {21, -5}, {55, -5}, {56, -4}, {145, -1}, {146, 0},
                                             {155, 0}, {156, 1}, {245, 4}, {320, 6}, {321, 0}};
    for (const Band& row : bands) EXPECT_EQ(strength_weight_bonus(row.w), row.bonus) << row.w;
}

// Dice that give the scripted sums in order.
std::deque<int> scripted;
// The argument is ignored, so a script must list its sums in the order the code rolls them. Once
// the script runs out every roll is 10, which lets a test script just the first few.
int scripted_dice(int) {
    int v = scripted.empty() ? 10 : scripted.front();
    if (!scripted.empty()) scripted.pop_front();
    return v;
}

// Swaps the global dice function for the scripted one and resets Plr before each test. The script
// is not cleared here, so a test assigns its own before rolling.
struct ScriptedDice : ::testing::Test {
    int (*saved)(int) = nullptr;
    void SetUp() override {
        saved = creation_dice;
        creation_dice = scripted_dice;
        new_character_record();
    }
    // Runs even when an assertion ends the test early, so later tests don't inherit the scripted
    // dice.
    void TearDown() override { creation_dice = saved; }
};

TEST_F(ScriptedDice, RollBodyUsesCultureAndBuild) {
    Plr.culture = 0;
    // Height is rolled first, then build.
    scripted = {20, 10};  // height 75, build roll 17: class 5 (+20%)
    roll_body();
    EXPECT_EQ(Plr.height_in, 75);
    EXPECT_EQ(Plr.build, 5);
    // Whole-number arithmetic: 186 * 120 / 100 gives 223.
    EXPECT_EQ(Plr.body_weight, (5 * 75 - 189) * 120 / 100);
    Plr.culture = 8;
    scripted = {10, 8};  // height 55, build roll 3: class 1 (-20%)
    roll_body();
    EXPECT_EQ(Plr.height_in, 55);
    EXPECT_EQ(Plr.build, 1);
    // The shorter height falls in the 3h - 56 part of the table: 109 * 80 / 100 gives 87.
    EXPECT_EQ(Plr.body_weight, (3 * 55 - 56) * 80 / 100);
}

TEST_F(ScriptedDice, AttributesTakeCultureBonusesAndLimits) {
    Plr.culture = 8;
    // A weight of 150 carries no strength bonus, so strength stays at its roll of 10.
    Plr.body_weight = 150;
    // str agi spd dex end smt tch wil eye int hrg 5d6
    scripted = {10, 16, 3, 15, 10, 10, 10, 10, 10, 10, 10, 22};
    roll_attributes();
    EXPECT_EQ(Plr.str, 10);
    EXPECT_EQ(Plr.agi, 18);  // 16 + 5, at most 18
    // The limit uses agility after its cap: 18 - 4 = 14, where the uncapped 21 would give 17.
    EXPECT_EQ(Plr.spd, 14);  // held within agility - 4
    EXPECT_EQ(Plr.dex, 18);
    EXPECT_EQ(Plr.end, 10);
    EXPECT_EQ(Plr.smt, 15);
    EXPECT_EQ(Plr.tch, 14);
    EXPECT_EQ(Plr.wil, 14);
    EXPECT_EQ(Plr.eye, 15);
    EXPECT_EQ(Plr.intel, 10);
    EXPECT_EQ(Plr.hrg, 14);
    EXPECT_EQ(Plr.rolled_5d6, 22);
    // This value is not among the scripted sums, so just its range is checked.
    EXPECT_GE(Plr.rolled_1_10, 1);
    EXPECT_LE(Plr.rolled_1_10, 10);

    // A light culture-1 weakling: 3 - 1 - 5 is below zero and becomes 1.
    Plr.culture = 1;
    Plr.body_weight = 40;
    // Strength, agility and speed; the remaining rolls fall back to 10.
    scripted = {3, 3, 18};
    roll_attributes();
    EXPECT_EQ(Plr.str, 1);
    EXPECT_EQ(Plr.agi, 1);
    // The roll of 18 is pulled down to 1 + 4.
    EXPECT_EQ(Plr.spd, 5);  // held within agility + 4
    // 6 - 1 - 5 is exactly 0, which is not below zero: it stays.
    scripted = {6, 10};
    // Culture 1 and weight 40 still apply from the case above, giving the same -1 and -5.
    roll_attributes();
    EXPECT_EQ(Plr.str, 0);
}

TEST(NewCharacterRecord, StartValues) {
    // Filling the record with non-zero bytes first makes the zero checks meaningful: a field the
    // reset forgot would hold 0xAB bytes instead.
    std::memset(&Plr, 0xAB, sizeof Plr);
    new_character_record();
    EXPECT_EQ(Plr.name[0], 0);
    EXPECT_EQ(Plr.winters, 16);
    EXPECT_EQ(Plr.day, 1);
    EXPECT_EQ(Plr.hour, 8);
    EXPECT_EQ(Plr.minute, 0);
    EXPECT_EQ(Plr.days_played, 1);
    EXPECT_FLOAT_EQ(Plr.bodytemp, 37.0f);
    EXPECT_EQ(Plr.Energiavaranto, 3000u);
    EXPECT_EQ(Plr.course_task, -1);
    EXPECT_EQ(Plr.skill_level[0], 50);
    EXPECT_EQ(Plr.plr_version, 371);
    EXPECT_EQ(Plr.scenario, 0);
}

// Samples one culture for each of three prefixes.
TEST(Cultures, PortraitPrefixes) {
    EXPECT_STREQ(culture_portrait_prefix(0), "east");
    EXPECT_STREQ(culture_portrait_prefix(4), "west");
    EXPECT_STREQ(culture_portrait_prefix(9), "north");
}

}  // namespace
