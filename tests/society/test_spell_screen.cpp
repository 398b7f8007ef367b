// The spell screen: the rituals the player knows as rows of their own
// keys, a ritual the game performs itself performed at once when chosen,
// another shown first and chosen again, and the read-only list of
// character creation.
#include <gtest/gtest.h>

#include <cstring>

#include "game/player.h"
#include "society/quest_commands.h"
#include "society/rituals.h"
#include "society/spell_screen.h"
#include "support/key_script.h"
#include "support/screen_session.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "../work/work_fixture.h"

namespace {

struct SpellScreen : work_fixture::TimedWork {
    ScreenSession screen;  // the fixture's record knows no ritual
    // The keys of the list the screen left behind.
    static bool list_has_key(int key) {
        for (int r = 0; r < list_header.count; ++r)
            if (list_items[r].code == key) return true;
        return false;
    }
    // Every ritual of the table with a name, known (part 0).
    static int know_every_ritual() {
        int known = 0;
        for (int i = 0; i < 255; ++i) {
            if (!ritual_name(i)[0]) continue;
            plr_learn_ritual_part(i, 0);
            ++known;
        }
        return known;
    }
};

TEST_F(SpellScreen, WithNoRitualKnownOnlyExitIsOffered) {
    QueuedKeys keys{'a', KEY_ESC};
    EXPECT_EQ(spell_screen(SPELL_SCREEN_GAME), 0);
    EXPECT_TRUE(list_has_key(KEY_ESC));
    EXPECT_FALSE(list_has_key('a'));
}

TEST_F(SpellScreen, EveryDrawnRowCanBeChosen) {
    ASSERT_GT(know_every_ritual(), 0);
    list_known_rituals();
    const int rows = known_ritual_count < SPELL_SCREEN_ROWS ? known_ritual_count : SPELL_SCREEN_ROWS;
    QueuedKeys keys{KEY_ESC};
    EXPECT_EQ(spell_screen(SPELL_SCREEN_CREATION), 0);
    for (int r = 0; r < rows; ++r) EXPECT_TRUE(list_has_key(spell_row_key(r))) << r;
    // The last row drawn is chosen by its key and shown: read only, the
    // screen goes on until ESC.
    keys.add({spell_row_key(rows - 1), spell_row_key(rows - 1), KEY_ESC});
    EXPECT_EQ(spell_screen(SPELL_SCREEN_CREATION), 0);
    EXPECT_TRUE(keys.queue().empty());
}

// Moving onto one of the first 24 rows shows its text, so that choosing it
// then takes it; a row below them is shown by the first choice and taken
// by the second.
TEST_F(SpellScreen, OnlyTheFirstTwentyFourRowsShowTheirTextWhenMovedOnto) {
    ASSERT_GT(know_every_ritual(), 24);
    list_known_rituals();
    struct Case {
        int row, ritual;
        bool taken_at_once;
    } cases[] = {{21, 190, true}, {24, 225, false}};
    for (const Case& c : cases) {
        ASSERT_EQ(known_rituals[c.row].index, c.ritual);
        QueuedKeys keys;
        for (int k = 0; k < c.row; ++k) keys.add({KEY_DOWN});
        keys.add({KEY_ENTER});
        if (!c.taken_at_once) keys.add({KEY_ESC});
        EXPECT_EQ(spell_screen(SPELL_SCREEN_GAME), c.taken_at_once ? c.ritual : 0) << c.row;
        EXPECT_EQ(keys.left(), 0u) << c.row;
        if (c.taken_at_once) continue;
        for (int k = 0; k < c.row; ++k) keys.add({KEY_DOWN});
        keys.add({KEY_ENTER, KEY_ENTER});
        EXPECT_EQ(spell_screen(SPELL_SCREEN_GAME), c.ritual) << c.row << ": shown, then taken";
    }
}

TEST_F(SpellScreen, APerformableRitualIsPerformedAtOnce) {
    // The general sacrifice (9) with nothing to give: the sacrifice itself
    // asks for an offering and finds none.
    plr_learn_ritual_part(9, 0);
    QueuedKeys keys{'a'};
    EXPECT_EQ(perform_spell_command(), 9);
    EXPECT_TRUE(said("You are not carrying anything.")) << log();
}

TEST_F(SpellScreen, AnotherRitualIsShownThenChosenAndToldHowItIsDone) {
    plr_learn_ritual_part(9, 0);
    plr_learn_ritual_part(40, 0);  // bear trapping, done by ordinary means
    list_known_rituals();
    ASSERT_EQ(known_ritual_count, 2);
    QueuedKeys keys{'b', KEY_ESC};
    EXPECT_EQ(spell_screen(SPELL_SCREEN_GAME), 0) << "shown, not chosen";
    keys.add({'b', 'b'});
    EXPECT_EQ(spell_screen(SPELL_SCREEN_GAME), 40);
    keys.add({'b', 'b'});
    EXPECT_EQ(perform_spell_command(), 0);
    EXPECT_TRUE(said("This spell about bear trapping is performed by following the given instructions")) << log();
}

}  // namespace
