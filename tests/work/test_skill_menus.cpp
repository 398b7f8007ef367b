// Skills used by name: every route of the skill list in its order, the
// world map's refusal, the option menus' rows and what a chosen row starts;
// a hole cut in thin, thick and barely workable ice; the weather foretold
// with one roll a day; and the worst bleeding wound of an animal ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/platform.h"
#include "base/stubs.h"
#include "base/tag_text.h"
#include "body/skills.h"
#include "body/work_body_services.h"
#include "body/wounds.h"
#include "console/console.h"
#include "creatures/creature_files.h"
#include "game/clock.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "maps/map_view.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "society/rituals.h"
#include "society/quest_commands.h"
#include "support/key_script.h"
#include "support/screen_session.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "work/skill_menus.h"
#include "work_fixture.h"

namespace {

using work_fixture::PX;
using work_fixture::PY;

constexpr const char* WILDERNESS =
    "!That's not allowed on the wilderness map! Press [ENTER] to zoom on the local terrain map.";

struct SkillUse : work_fixture::TimedWork {
    void SetUp() override {
        TimedWork::SetUp();
        Plr.winters = 2;
        menu_over_map = 0;
        clear_stub_calls();
    }
    void TearDown() override {
        menu_over_map = 0;
        TimedWork::TearDown();
    }
    std::vector<std::string> menu_labels() const {
        std::vector<std::string> out;
        for (int i = 0; i < menu_count; ++i) out.push_back(menu_entries[i].label);
        return out;
    }
};

// ------------------------------------------------------------ routes

TEST_F(SkillUse, EachSkillTakesItsRouteInOrder) {
    ScreenSession screen;
    struct Route {
        const char* skill;
        const char* stub;       // the service it ends in, or
        const char* row;        // a row of the menu it opens, or
        const char* told = nullptr;  // what the task itself says ("" nothing)
    } routes[] = {
        {"FISHING", nullptr, "1.Active fishing"},
        {"RITUAL", nullptr, nullptr, ""},  // the spell screen, closed with ESC
        {"AGRICULTURE", nullptr, "S.Prepare the soil"},
        {"BUILDING", nullptr, "S.Shelter"},
        {"SWIMMING", nullptr, nullptr,
         "!There is no water in front of you! Make sure you are facing towards the water and try again."},
        {"CLIMBING", nullptr, nullptr, ""},  // where to climb: the pick is cancelled
        {"TIMBERCRAFT", nullptr, "F.Fell a tree"},
        {"TIMBERC", nullptr, "F.Fell a tree"},
        {"TRAPPING", nullptr, "1.Light lever trap"},
        {"TEXTILECRAFT", nullptr, "R.Retting"},
        {"CARPENTRY", nullptr, "V.Wooden shovel"},  // a recipe of the skill whose product is an item type
        {"HIDEWORKING", nullptr, "S.Skin an animal"},
        {"PHYSICIAN", nullptr, nullptr, ""},  // the injuries screen: none without a screen
        {"COOKERY", nullptr, "S.Salt (for preservation)"},
    };
    for (const Route& r : routes) {
        clear_stub_calls();
        menu_clear();
        QueuedKeys keys{KEY_ESC};
        reset_last_message();
        const std::string quiet = last_message;
        EXPECT_EQ(use_skill_command(r.skill), 0) << r.skill;
        if (r.told) {
            EXPECT_EQ(last_message, r.told[0] ? std::string(r.told) : quiet) << r.skill;
            EXPECT_EQ(stub_call_count, 0) << r.skill;
        } else if (r.stub) {
            EXPECT_TRUE(stub_was_called(r.stub)) << r.skill;
            EXPECT_EQ(stub_call_count, stub_calls_of(r.stub)) << r.skill << ": only its own service";
        } else {
            const std::vector<std::string> rows = menu_labels();
            std::string all;
            for (const std::string& row : rows) all += row + " | ";
            EXPECT_NE(std::find(rows.begin(), rows.end(), r.row), rows.end()) << r.skill << ": " << all;
            EXPECT_EQ(keys.left(), 0u) << r.skill << ": the menu ran";
        }
    }
    // Swimming chosen from the list names no water: nobody swims on land.
    EXPECT_NE(Plr.travel_mode, 2);

    // Skills used on their own when needed say so and open nothing.
    load_coded_messages();
    for (const char* skill : {"BOW", "DODGE", "SKIING", "AXE"}) {
        clear_stub_calls();
        reset_last_message();
        QueuedKeys keys;
        EXPECT_EQ(use_skill_command(skill), 0);
        EXPECT_STREQ(last_message, "!That skill is used automatically when needed.") << skill;
        EXPECT_EQ(stub_call_count, 0) << skill;
    }
    // Tracks are looked for where the player stands.
    use_skill_command("TRACKING");
    EXPECT_STREQ(last_message, ":You find no tracks.");
    // Herblore examines a plant around or in the pack: here there is none.
    use_skill_command("HERBLORE");
    EXPECT_TRUE(said("No plants around. You can examine something in your inventory."));
    // The weather is the player's own task.
    use_skill_command("WEATHERLORE");
    EXPECT_TRUE(said("You attempt to predict the weather..."));
}

// RITUAL opens the spell screen as the skill list's own: a ritual the game
// performs itself is performed, and the skill's use answers which.
TEST_F(SkillUse, ARitualPerformedFromTheSkillListIsItsAnswer) {
    ScreenSession screen;
    plr_learn_ritual_part(9, 0);  // the general sacrifice
    QueuedKeys keys{'a'};
    EXPECT_EQ(use_skill_command("RITUAL"), 9);
    EXPECT_EQ(spell_from_skill_menu, 0);
}

TEST_F(SkillUse, TheWorldMapRefusesTheWorkOfTheGroundOnly) {
    copy_text(Plr.map_name, "BIGMAP");
    for (const char* skill : {"FISHING", "AGRICULTURE", "BUILDING", "SWIMMING", "CLIMBING", "TIMBERCRAFT",
                              "TRAPPING", "TEXTILECRAFT"}) {
        clear_stub_calls();
        reset_last_message();
        menu_clear();
        QueuedKeys keys;
        use_skill_command(skill);
        EXPECT_STREQ(last_message, WILDERNESS) << skill;
        EXPECT_EQ(stub_call_count, 0) << skill;
        EXPECT_EQ(menu_count, 0) << skill;
    }
    // Tracks are looked for on the world map in its own way.
    use_skill_command("TRACKING");
    EXPECT_TRUE(said("You walk around a little looking for tracks..."));
    // Plants are examined anywhere.
    use_skill_command("HERBLORE");
    EXPECT_TRUE(said("No plants around. You can examine something in your inventory."));
}

TEST_F(SkillUse, TheOptionMenusListTheirActivitiesAndStartTheChosenOne) {
    ScreenSession screen;
    struct Menu {
        void (*run)();
        std::vector<std::string> rows;
        std::vector<int> activities;
        const char* topic;
        int overlay_after;
        int key;
        const char* started;  // the stub reached, the place the task asks for ("?..."), or what it says ("!...")
    } menus[] = {
        {timbercraft_menu,
         {"F.Fell a tree", "C.Chop felled tree into blocks", "S.Split firewood from a block",
          "L.Carve trunk into a log", "B.Split a trunk into boards", "P.Peel bark from a tree",
          "T.Cut branches/twigs from a tree"},
         {1, 3, 4, 2, 6, 5, 32}, "", 0, 'C', "?trunk to work with"},
        {agriculture_menu,
         {"S.Prepare the soil", "P.Plant/sow", "H.Harvest", "T.Thresh (for grain/seeds/leaves)", "G.Grind flour"},
         {30, 31, 29, 28, 27}, "AGRICULTURE", 1, 'G', nullptr},
        {hidework_menu,
         {"S.Skin an animal", "C.Clean the skin", "U.Cure the skin (for preservation)", "T.Tan the skin",
          "D.De-hair (for rawhide/leather)"},
         {36, 43, 37, 38, 39}, "HIDEWORKING", 1, 'S', "!There is no carcass next to you."},
    };
    // A built task asks for its place; the pick is cancelled.
    KeptGlobals kept{screen_hooks};
    static std::string asked;
    screen_hooks.choose_target_location = [](int, const char* prompt) {
        asked = prompt;
        return 0;
    };
    for (const Menu& m : menus) {
        clear_stub_calls();
        asked.clear();
        QueuedKeys keys{m.key};
        m.run();
        EXPECT_EQ(menu_labels(), m.rows);
        for (int i = 0; i < menu_count; ++i) {
            EXPECT_EQ(menu_entries[i].action, m.activities[size_t(i)]) << menu_entries[i].label;
            EXPECT_STREQ(menu_entries[i].topic, m.topic) << menu_entries[i].label;
        }
        EXPECT_EQ(menu_over_map, m.overlay_after) << m.rows[0];
        if (!m.started) EXPECT_TRUE(said("Choose the grain to grind into flour.")) << m.rows[0];  // grinding began
        else if (m.started[0] == '?') EXPECT_EQ(asked, m.started + 1) << m.rows[0];
        else if (m.started[0] == '!') EXPECT_TRUE(said(m.started + 1)) << m.rows[0];  // the task began
        else EXPECT_TRUE(stub_was_called(m.started)) << m.rows[0];
    }
}

// ------------------------------------------------------------ ice holes

struct IceHole : SkillUse {
    void SetUp() override {
        SkillUse::SetUp();
        // The place is picked ahead: east of the player.
        screen_hooks.choose_target_location = [](int, const char*) {
            target_x = PX + 1;
            target_y = PY;
            return 247;
        };
    }
    void TearDown() override {
        requirement_check_off = 0;
        task_slow_flag = 0;
        SkillUse::TearDown();
    }
    // Cuts a hole in ice of that thickness: the seconds the work took (the
    // task's clock counts ten-second steps and one more at its end).
    int cut(int thickness, uint32_t seed) {
        reset_map_object_table();
        put_object_on_map(MK_REFREEZING_HOLE, PX + 1, PY, 0, thickness);
        seed_random(seed);
        const int ticks = Plr.tick_count;
        make_ice_hole();
        return (Plr.tick_count - ticks - 1) * 10;
    }
    bool hole_made() const { return find_map_object(MK_ICE_HOLE, PX + 1, PY) >= 0; }
};

TEST_F(IceHole, ThinIceTakesTwentyThirtyOrFortySecondsWithoutATool) {
    std::set<int> seconds;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        QueuedKeys keys;  // no screen may ask anything
        seconds.insert(cut(5, seed));
        ASSERT_TRUE(hole_made());
        EXPECT_EQ(keys.left(), 0u);
        EXPECT_FALSE(quit_request) << "nothing asked for a key";
    }
    EXPECT_EQ(seconds, (std::set<int>{20, 30, 40}));
    EXPECT_TRUE(said("You made a hole in the ice."));
}

TEST_F(IceHole, ThickIceTakesTwoOrThreeMinutesWithAFittingTool) {
    requirement_check_off = 1;  // the screen lets the work go on; nothing is graded: 100
    std::set<int> minutes;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const int s = cut(40, seed);
        ASSERT_TRUE(hole_made());
        minutes.insert(s / 60);
    }
    EXPECT_EQ(minutes, (std::set<int>{2, 3}));
}

TEST_F(IceHole, ABodyThatCanBarelyDoItIsSlowerNeverFaster) {
    // A disabled right elbow: the left arm does the work, slowly.
    Plr.end = 10;
    Plr.wounds[PW_KIND][0] = 1;
    Plr.wounds[PW_DAMAGE][0] = 16;
    Plr.wounds[PW_PART][0] = PART_ELBOW;
    Plr.wounds[PW_SIDE][0] = SIDE_RIGHT;
    std::set<int> seconds;
    for (uint32_t seed = 1; seed <= 40; ++seed) seconds.insert(cut(5, seed));
    EXPECT_EQ(seconds, (std::set<int>{60, 90, 120}));
    EXPECT_TRUE(said("It will be slow and difficult to make a hole in the ice now."));
}

TEST_F(IceHole, WithoutIceNothingIsDone) {
    reset_map_object_table();
    reset_last_message();
    const int ticks = Plr.tick_count;
    make_ice_hole();
    EXPECT_STREQ(last_message, "!There's no ice!");
    EXPECT_EQ(Plr.tick_count, ticks);
    EXPECT_FALSE(hole_made());

    // The picker cancelled: nothing at all.
    screen_hooks.choose_target_location = [](int, const char*) { return 0; };
    reset_last_message();
    const std::string before = last_message;
    make_ice_hole();
    EXPECT_EQ(last_message, before);
}

// ------------------------------------------------------------ weather lore

int draws = 0;
int (*kept_draw)(int) = nullptr;
int counted_draw(int n) {
    ++draws;
    return kept_draw(n);
}

TEST_F(SkillUse, TheWeatherIsForetoldWithOneRollADay) {
    set_skill_name(Plr, 4, "WEATHERLORE");
    Plr.skill_level[4] = 50;
    kept_draw = body_draw;
    body_draw = counted_draw;
    auto foretell = [&] {
        draws = 0;
        reset_last_message();
        predict_weather();
        const std::string log_now = log();
        const size_t end = log_now.rfind("That's how you think the weather will be like.");
        const size_t start = log_now.rfind("You attempt to predict the weather...");
        EXPECT_NE(end, std::string::npos);
        EXPECT_NE(start, std::string::npos);
        return log_now.substr(start, end - start);
    };
    const std::string first = foretell();
    EXPECT_GT(draws, 0) << "the first prediction of the day rolls";
    const int grade = Plr.weatherlore_grade;
    EXPECT_EQ(Plr.weatherlore_day, 2 * 360 + 5 * 30 + 10);
    EXPECT_NE(first.find("During the"), std::string::npos) << first;

    const std::string second = foretell();
    EXPECT_EQ(draws, 0) << "the second one remembers the grade";
    EXPECT_EQ(Plr.weatherlore_grade, grade);
    EXPECT_EQ(second, first);

    // The next day rolls anew.
    ++Plr.day;
    foretell();
    EXPECT_GT(draws, 0);
    body_draw = kept_draw;
}

// ------------------------------------------------------------ wounds

struct Wounds : SkillUse {
    static constexpr int S = 6;
    CreatureRecord kept_creature = Cre[S];
    void SetUp() override {
        SkillUse::SetUp();
        Plr.facing = 0;  // east
        std::memset(&Cre[S], 0, sizeof Cre[S]);
        Cre[S].cre_class = 10;
        Cre[S].owner = OWNER_PLAYER;
        copy_text(Cre[S].name, "dog");
        put_object_on_map(MK_CREATURE, PX + 1, PY, 1000 + S, 1);
    }
    void TearDown() override {
        Cre[S] = kept_creature;
        SkillUse::TearDown();
    }
};

TEST_F(Wounds, TheWorstBleedingWoundOfAnOwnAnimalAheadIsOffered) {
    Cre[S].wounds[CW_BLEEDING][2] = 1;
    Cre[S].wounds[CW_BLEEDING][5] = 3;
    Cre[S].wounds[CW_BLEEDING][9] = 3;  // as bad: the first found is offered
    int creature = -1, slot = -1;
    ASSERT_EQ(worst_bleeding_wound_ahead(&creature, &slot), 1);
    EXPECT_EQ(creature, S);
    EXPECT_EQ(slot, 5);

    // "Yes": the dog's bite is treated (the treatment's menu is left).
    ScreenSession screen;
    Cre[S].wounds[CW_KIND][5] = WOUND_BITE;
    Cre[S].wounds[CW_SEVERITY][5] = 2;
    Cre[S].wounds[CW_PART][5] = PART_CALF;
    list_header.title[0] = 0;
    {
        QueuedKeys keys{'y', KEY_ESC};
        treat_wounds_command();
    }
    EXPECT_TRUE(said("is bleeding.")) << log();
    EXPECT_TRUE(said("You set about treating the wound.")) << log();
    EXPECT_STRNE(list_header.title, "INJURIES");

    // "No": the player's own injuries instead.
    {
        QueuedKeys keys{'n', KEY_ESC};
        treat_wounds_command();
    }
    EXPECT_STREQ(list_header.title, "INJURIES");
}

TEST_F(Wounds, WithNobodyBleedingAheadTheInjuriesScreenOpens) {
    struct Case {
        const char* what;
        void (*set)(CreatureRecord&);
    } cases[] = {
        {"an own animal that does not bleed", [](CreatureRecord&) {}},
        {"a wild animal that bleeds",
         [](CreatureRecord& c) {
             c.owner = 0;
             c.wounds[CW_BLEEDING][0] = 4;
         }},
    };
    ScreenSession screen;
    for (const Case& c : cases) {
        c.set(Cre[S]);
        list_header.title[0] = 0;
        reset_last_message();
        QueuedKeys keys{KEY_ESC};
        treat_wounds_command();
        EXPECT_STREQ(list_header.title, "INJURIES") << c.what;
        EXPECT_FALSE(said("You set about treating the wound.")) << c.what;
    }
    // A bleeding animal that stands elsewhere is not ahead.
    Plr.facing = 4;
    Cre[S].owner = OWNER_PLAYER;
    EXPECT_EQ(worst_bleeding_wound_ahead(nullptr, nullptr), 0);
}

}  // namespace
