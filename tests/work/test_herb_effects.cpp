// What eaten plants do once an hour: poisons become one ailment however
// often they were eaten, a full stomach without the antiemetic throws up,
// ailment damage saturates, a trance loses hours on the clock itself.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/debug_log.h"
#include "base/files.h"
#include "body/wounds.h"
#include "game/clock.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "ui/message_line.h"
#include "work/herb_effects.h"

namespace {

struct HourlyHerbEffects : ::testing::Test {
    KeptGlobals kept_{skip_message_pauses, screen_hooks};
    PlayFolder folder;  // the message catalogue
    void SetUp() override {
        std::memset(&Plr, 0, sizeof Plr);
        Plr.wil = 12;
        Plr.stomach = 100;
        skip_message_pauses = true;
        screen_hooks.refresh_status_panel = [] {};
        seed_random(5);
    }
    static int slots_of_kind(int kind) {
        int n = 0;
        for (int s = 0; s < PLR_WOUND_SLOTS; ++s) n += Plr.wounds[PW_KIND][s] == kind;
        return n;
    }
};

TEST_F(HourlyHerbEffects, TwoPoisonousPlantsBeforeTheHourGiveOnePoisoning) {
    Plr.food_effects |= FOOD_POISONOUS;  // the first plant
    Plr.food_effects |= FOOD_POISONOUS;  // the second
    apply_herb_effects();
    EXPECT_EQ(slots_of_kind(AILMENT_POISONING_2), 1);
    EXPECT_EQ(Plr.food_effects & FOOD_POISONOUS, 0u);
    // The next hour adds none: the bit was used.
    apply_herb_effects();
    EXPECT_EQ(slots_of_kind(AILMENT_POISONING_2), 1);
}

// With the debug messages on, every hour's pass names the effects that
// act, then says that they are set, even when none does.
TEST_F(HourlyHerbEffects, TheDebugLinesTellEveryHoursPass) {
    KeptGlobals kept_debug{debug_messages_on};
    debug_messages_on = 1;
    copy_text(Plr.name, "T");  // the message log's folder
    make_folder(folder.file("T"));
    const struct {
        uint32_t effects;
        const char* listed;  // nullptr: no effect named
    } rows[] = {{FOOD_STIMULANT, "Yrttivaikutus #2"}, {0, nullptr}};
    for (const auto& r : rows) {
        remove_file(folder.file("T/msglog.txt"));
        reset_last_message();  // a repeat of the last message is not said again
        Plr.food_effects = r.effects;
        apply_herb_effects();
        const std::string log = folder.read("T/msglog.txt");
        if (r.listed) EXPECT_NE(log.find(r.listed), std::string::npos) << log;
        else EXPECT_EQ(log.find("Yrttivaikutus #"), std::string::npos) << log;
        EXPECT_NE(log.find("Yrttivaikutukset asetetaan"), std::string::npos) << log;
    }
}

TEST_F(HourlyHerbEffects, AFullStomachWithoutTheAntiemeticNearlyAlwaysVomits) {
    struct Case {
        int stomach;
        uint32_t effects;
        double least, most;  // share of checks that vomit
    } cases[] = {
        {201, 0, 0.93, 1.0},               // WILL x 0: only the 5 % floor keeps it down
        {201, FOOD_ANTIEMETIC, 0.0, 0.10},  // WILL x 8 = 96: 95 % keep it down
    };
    for (const Case& c : cases) {
        int vomited = 0;
        for (int i = 0; i < 2000; ++i) {
            Plr.stomach = uint8_t(c.stomach);
            Plr.thirst = 0;
            Plr.food_effects = c.effects;
            plr_vomit_check();
            if (Plr.stomach == 0) {
                ++vomited;
                EXPECT_EQ(Plr.thirst, 300);
            }
        }
        EXPECT_GE(vomited / 2000.0, c.least) << c.effects;
        EXPECT_LE(vomited / 2000.0, c.most) << c.effects;
    }
}

TEST_F(HourlyHerbEffects, AilmentDamageSaturatesAndTheStimulantHalvesTheSleepNeedOnce) {
    Plr.wounds[PW_KIND][3] = uint8_t(AILMENT_DEADLY_POISONING);
    Plr.wounds[PW_SEVERITY][3] = 2;
    Plr.wounds[PW_DAMAGE][3] = 254;
    for (int hour = 0; hour < 20; ++hour) apply_herb_effects();
    EXPECT_EQ(Plr.wounds[PW_DAMAGE][3], 255);

    Plr.plr_sleepiness = 1600;
    Plr.food_effects = FOOD_STIMULANT;
    apply_herb_effects();
    EXPECT_EQ(Plr.plr_sleepiness, 800);
    EXPECT_EQ(Plr.stimulant_mark, 1);
    Plr.food_effects = FOOD_STIMULANT;
    apply_herb_effects();
    EXPECT_EQ(Plr.plr_sleepiness, 800) << "the mark keeps a second one from acting";
}

TEST_F(HourlyHerbEffects, ATranceLosesHoursOnTheClockItselfAcrossTheYearsEnd) {
    const ClockServices kept = clock_services;
    clock_services = ClockServices{};  // the clock alone
    Plr.day = 30;
    Plr.month = 12;
    Plr.winters = 3;
    Plr.hour = 22;
    Plr.total_minutes = 500000;
    reset_clock_state();
    auto clock_minutes = [] { return calendar_day_count() * 1440 + Plr.hour * 60 + Plr.minute; };
    const int64_t start = clock_minutes();
    const int32_t total = Plr.total_minutes;
    int dreams = 0;
    for (int hour = 0; hour < 200; ++hour) {
        Plr.food_effects |= FOOD_PSYCHOACTIVE;
        plr_trance_step();
        normalize_game_clock();
        dreams += Plr.dreaming;
        ASSERT_EQ(clock_minutes() - start, int64_t(Plr.total_minutes) - total) << "hour " << hour;
    }
    EXPECT_GT(Plr.total_minutes - total, 0) << "some hours were lost";
    EXPECT_EQ(Plr.winters, 4) << "the year turned on the clock";
    EXPECT_GT(dreams, 0);
    clock_services = kept;
    reset_clock_state();
}

}  // namespace
