// The whole life: one character lived through the real program for several
// game days, phase after phase, each phase continuing the game the phase
// before saved. Every phase is a test of its own and reports each step it
// did not reach. The life is lived on seeds whose lands give her
// water with fish, trunks and trees within reach of her village; each seed
// makes its own land and its own luck, and each seed's life is kept apart
// from the others'. Phases run in order: each is a ctest test of its own,
// started after the phase before it of the same seed.
#include <gtest/gtest.h>

#include <string>

#include "life_chain.h"

namespace {

class WholeLife : public ::testing::TestWithParam<int> {
protected:
    void expect_phase(const std::string& name) {
        const life::PhaseOutcome out = life::lived_phase(GetParam(), name);
        ASSERT_TRUE(out.why.empty()) << "the phase " << name << " was not lived: " << out.why;
        ASSERT_FALSE(out.verdicts.empty()) << "the phase " << name << " found nothing";
        for (const life::Verdict& v : out.verdicts) {
            EXPECT_TRUE(v.ok) << "not reached: " << v.step << "\n" << v.detail;
            if (v.ok && v.step.rfind("(", 0) == 0) std::printf("%s\n", v.step.c_str());
        }
    }
};

TEST_P(WholeLife, Created) { expect_phase("created"); }
TEST_P(WholeLife, CraftsASpear) { expect_phase("spear"); }
TEST_P(WholeLife, FishesWithTheSpear) { expect_phase("fishing"); }
TEST_P(WholeLife, MakesAFireCooksAndEats) { expect_phase("fire and food"); }
TEST_P(WholeLife, TalksAndBarters) { expect_phase("barter"); }
TEST_P(WholeLife, TakesAQuest) { expect_phase("quest"); }
TEST_P(WholeLife, CutsHalfTheBranches) { expect_phase("quest branches"); }
TEST_P(WholeLife, BringsTheRestAndIsRewarded) { expect_phase("quest done"); }
TEST_P(WholeLife, SetsATrap) { expect_phase("trap"); }
TEST_P(WholeLife, GoesAwayToACamp) { expect_phase("away"); }
TEST_P(WholeLife, SleepsANightAtTheCamp) { expect_phase("camp"); }
TEST_P(WholeLife, StaysUntilTheWoundHeals) { expect_phase("camp heals"); }
TEST_P(WholeLife, FindsACatchInTheTrap) { expect_phase("catch"); }
TEST_P(WholeLife, DiesOfWoundsAndIsRemembered) { expect_phase("death"); }

INSTANTIATE_TEST_SUITE_P(Seed, WholeLife, ::testing::Values(5, 66, 54),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

}  // namespace
