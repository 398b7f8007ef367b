// The ritual table and what the player knows of it: lookups by index and
// part, the knowledge bits, the choice of parts not known yet (never a rite
// that is not taught, never one already offered, none when all are known),
// the list of the rituals known, and a people's lore at creation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/platform.h"
#include "game/player.h"
#include "game/skill_setup.h"
#include "society/game_course.h"
#include "society/quest_commands.h"
#include "society/rituals.h"

namespace {

struct Rituals : ::testing::Test {
    PlayerRecord kept = Plr;
    void SetUp() override {
        std::memset(&Plr, 0, sizeof Plr);
        seed_random(11);
    }
    void TearDown() override { Plr = kept; }
};

TEST_F(Rituals, TheTableAnswersByIndexAndPart) {
    RitualRecord r;
    ritual_record(10, r);
    EXPECT_EQ(r.magicmeans, 10);
    EXPECT_STREQ(r.name, "bear skull rite");
    EXPECT_EQ(r.group, RITUAL_GROUP_QUEST);
    EXPECT_EQ(r.part_count, 1);
    EXPECT_EQ(r.not_taught, 1);
    EXPECT_EQ(std::string(r.part_text[0]).rfind("After the bear is brought down", 0), 0u);
    EXPECT_STREQ(r.part_text[1], "");

    // An index the table does not hold: empty, group 50.
    ritual_record(8, r);
    EXPECT_EQ(r.magicmeans, 8);
    EXPECT_EQ(r.group, RITUAL_GROUP_HUNTING);
    EXPECT_EQ(r.part_count, 0);
    EXPECT_STREQ(r.name, "");
    EXPECT_STREQ(ritual_name(8), "");
    EXPECT_STREQ(ritual_name(-3), "");
    EXPECT_STREQ(ritual_name(300), "");

    EXPECT_STREQ(ritual_name(180), "blood-stanching incantation");
    EXPECT_STREQ(ritual_part_text(9, 0),
                 "All-round way to sacrifice something in order to please or thank the spirits and otherworldy "
                 "beings in various occasions.");
    EXPECT_STREQ(ritual_part_text(9, 5), "");
    EXPECT_STREQ(ritual_part_text(9, 1), "");
    EXPECT_STREQ(ritual_part_text(9, -1), "");
    EXPECT_STREQ(ritual_part_text(8, 0), "");
}

TEST_F(Rituals, KnowledgeBitsAreKeptInTheRecordAndOutOfRangeIsIgnored) {
    plr_learn_ritual_part(110, 0);
    plr_learn_ritual_part(110, 5);
    EXPECT_EQ(Plr.plr_knowledge[110], 0x21);
    EXPECT_EQ(plr_knowledge_bit(110, 0), 1);
    EXPECT_EQ(plr_knowledge_bit(110, 5), 1);
    EXPECT_EQ(plr_knowledge_bit(110, 1), 0);
    const PlayerRecord before = Plr;
    const int cases[][2] = {{256, 0}, {-1, 0}, {9, 6}, {9, -1}};
    for (const auto& c : cases) {
        plr_learn_ritual_part(c[0], c[1]);
        EXPECT_EQ(plr_knowledge_bit(c[0], c[1]), 0) << c[0] << "." << c[1];
    }
    EXPECT_EQ(std::memcmp(&before, &Plr, sizeof Plr), 0) << "nothing else was written";
}

TEST_F(Rituals, LearningWhileTheCourseAwaitsItCountsOneStepACall) {
    Plr.course_event = 30;
    Plr.course_target = 10;
    course_counter = 0;
    plr_learn_ritual_part(40, 0);
    EXPECT_EQ(course_counter, 1);
    plr_learn_ritual_part(40, 0);
    EXPECT_EQ(course_counter, 2) << "each call counts, even a part known already";
    Plr.course_event = 48;
    plr_learn_ritual_part(60, 0);
    EXPECT_EQ(course_counter, 2);
    course_counter = 0;
}

TEST_F(Rituals, OnlyUnknownTaughtPartsNotYetOfferedArePicked) {
    // Rites not taught never come, whatever the draws.
    for (uint32_t seed = 1; seed <= 10000; ++seed) {
        seed_random(seed);
        int a = -1, ap = -1, b = -1, bp = -1;
        const int n = pick_unknown_ritual_parts(0, nullptr, &a, &ap, &b, &bp);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 10);
        RitualRecord r;
        EXPECT_EQ(ritual_record(a, r).not_taught, 0) << a;
        EXPECT_EQ(ap, 0);
        if (n > 1) {
            EXPECT_EQ(ritual_record(b, r).not_taught, 0) << b;
            EXPECT_NE(b, a) << "the picks are distinct";
        }
        ASSERT_NE(a, 190);
        ASSERT_NE(b, 190);
    }

    // Of a group only its rituals; what the text offered already is left out.
    std::string offered;
    int a = 0, ap = 0, b = 0, bp = 0;
    for (int round = 0; round < 3; ++round) {
        ASSERT_GE(pick_unknown_ritual_parts(RITUAL_GROUP_FISHING, offered.c_str(), &a, &ap, &b, &bp), 1);
        EXPECT_EQ(offered.find("[" + std::to_string(a) + ".0]"), std::string::npos) << offered;
        RitualRecord r;
        EXPECT_EQ(ritual_record(a, r).group, RITUAL_GROUP_FISHING) << a;
        offered += "[" + std::to_string(a) + ".0]";
    }

    // Every hunting ritual known: nothing, and the outputs are 0.
    for (int i = 0; i < RITUAL_COUNT; ++i) {
        RitualRecord r;
        if (ritual_record(i, r).group == RITUAL_GROUP_HUNTING && r.name[0]) Plr.plr_knowledge[i] = 1;
    }
    a = ap = b = bp = 7;
    EXPECT_EQ(pick_unknown_ritual_parts(RITUAL_GROUP_HUNTING, nullptr, &a, &ap, &b, &bp), 0);
    EXPECT_EQ(a + ap + b + bp, 0);
}

TEST_F(Rituals, TheKnownListHoldsNamedRitualsInIndexOrder) {
    Plr.plr_knowledge[200] = 1;
    Plr.plr_knowledge[8] = 1;    // no such ritual: never listed
    Plr.plr_knowledge[9] = 3;
    Plr.plr_knowledge[255] = 1;  // the last byte is not looked at
    list_known_rituals();
    ASSERT_EQ(known_ritual_count, 2);
    EXPECT_EQ(known_rituals[0].index, 9);
    EXPECT_EQ(known_rituals[0].knowledge, 3);
    EXPECT_EQ(known_rituals[1].index, 200);
}

TEST_F(Rituals, EveryGameStartsWithTwoRitesAndWhatTheRiteListGives) {
    const uint8_t rites[] = {20, 3, 7, 21, 4, 0, 22};  // 7 gives nothing; the list ends at 0
    std::memcpy(Plr.rite_list, rites, sizeof rites);
    Plr.course_event = 30;
    Plr.course_target = 50;
    course_counter = 0;
    grant_start_rituals();
    for (int i = 0; i < RITUAL_COUNT; ++i) {
        const bool known = i == 9 || i == 10 || i == 82 || i == 110 || i == 115 || i == 200;
        EXPECT_EQ(Plr.plr_knowledge[i], known ? 1 : 0) << i;
    }
    EXPECT_EQ(course_counter, 6) << "each grant counts once";
    // The game continued later: nothing is learnt anew, nothing counted.
    grant_start_rituals();
    EXPECT_EQ(course_counter, 6);
    course_counter = 0;
}

TEST_F(Rituals, APeopleHandsDownTwoPartsOfItsLoreGroups) {
    struct Case {
        int culture;
        int hunting, fishing;  // parts learned of each group
    } cases[] = {{0, 2, 0}, {2, 1, 1}, {5, 0, 2}, {7, 1, 1}, {10, 0, 0}};
    for (const Case& c : cases) {
        std::memset(Plr.plr_knowledge, 0, sizeof Plr.plr_knowledge);
        learn_culture_rituals(c.culture);
        int hunting = 0, fishing = 0;
        for (int i = 0; i < RITUAL_COUNT; ++i) {
            if (!Plr.plr_knowledge[i]) continue;
            RitualRecord r;
            ritual_record(i, r);
            EXPECT_EQ(r.not_taught, 0) << i;
            (r.group == RITUAL_GROUP_FISHING ? fishing : hunting) += 1;
        }
        EXPECT_EQ(hunting, c.hunting) << "culture " << c.culture;
        EXPECT_EQ(fishing, c.fishing) << "culture " << c.culture;
    }
}

}  // namespace
