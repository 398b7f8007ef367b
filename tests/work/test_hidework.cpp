// Hidework: the tanning stages' minutes by weight; a raw skin must be
// cleaned first; cleaning blends the new grade with the skin's; a refused
// body check keeps the skin in the pack; de-hairing leaves a soaking skin
// for days; a wolf's skin tans to fur, de-haired to leather.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "body/skills.h"
#include "console/console.h"
#include "creatures/creature_files.h"
#include "creatures/creature_species.h"
#include "game/player.h"
#include "game/spend_time.h"
#include "objects/item_catalogue.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/key_script.h"
#include "support/screen_session.h"
#include "ui/input.h"
#include "work/carcasses.h"
#include "work/hidework.h"
#include "work_fixture.h"

namespace {

using work_fixture::PX;
using work_fixture::PY;

using work_fixture::even_draw;

struct Hides : work_fixture::TimedWork {
    KeptGlobals kept_switches{roll_override, requirement_check_off, body_draw, CreScratch};
    ScreenSession screen;
    void SetUp() override {
        TimedWork::SetUp();
        build_item_catalogue();
        roll_override = 4;
        requirement_check_off = 1;
        body_draw = even_draw;
        set_skill_name(Plr, 2, "HIDEWORKING");
        Plr.skill_level[2] = 40;
    }
    // A wolf's skin of the grade at the stage, carried.
    ObjectRecord wolf_skin(int grade, int stage, float weight = 4.0f) {
        creature_template(611);
        const CreatureRecord wolf = CreScratch;
        ObjectRecord r;
        make_skin_record(grade, 1.0f, wolf, r);
        r.weight = r.full_weight = weight;
        r.coverage[SKIN_STAGE_BYTE] = uint8_t(stage);
        return r;
    }
    // The pack's one record of that name (its count in *count).
    bool carried(const char* name, ObjectRecord& out, int* count = nullptr) const {
        for (int s = 0; s < PLR_INV_SLOTS; ++s) {
            if (Plr.plr_inv_id[s] == 0 || Plr.plr_inv_count[s] <= 0) continue;
            obj_record(Plr.plr_inv_id[s], out);
            if (std::strncmp(out.name, name, sizeof out.name) != 0) continue;
            if (count) *count = Plr.plr_inv_count[s];
            return true;
        }
        return false;
    }
    // The preparation on the player's square and its record.
    int preparation(ObjectRecord& out) const {
        const int i = find_map_object(MK_PREPARATION, PX, PY);
        if (i >= 0) obj_record(Data[i].DATA, out);
        return i;
    }
};

TEST_F(Hides, TheTanningStagesTakeTheirBaseMinutesByWeight) {
    const int expected[4] = {9, 27, 18, 80};
    for (int stage = 1; stage <= 4; ++stage) EXPECT_EQ(tanning_base_minutes(stage, 4.0f), expected[stage - 1]) << stage;

    // A soaking for real: the best roll makes it 0.8 of the base, and the
    // skin is left on the square for 60 x 2 + 30 minutes.
    carry(wolf_skin(3, 1));
    QueuedKeys keys{'a'};
    const int before = Plr.total_minutes;
    tan_skin();
    EXPECT_EQ(Plr.total_minutes - before, 8);
    ObjectRecord soaked;
    const int i = preparation(soaked);
    ASSERT_GE(i, 0) << log();
    EXPECT_STREQ(soaked.name, "Soaked wolf-skin");
    EXPECT_EQ(soaked.coverage[SKIN_STAGE_BYTE], 2);
    EXPECT_EQ(int(Data[i].expire_minute), Plr.total_minutes + 150);
    EXPECT_TRUE(said("Tanning process now requires you to soak the skin.")) << log();
    EXPECT_FALSE(carried("Wolf-skin", soaked));
}

TEST_F(Hides, ARawSkinMustBeCleanedBeforeAnyOtherStep) {
    struct Row {
        std::function<void()> step;
        const char* then;
    };
    const Row rows[] = {{cure_skin, "cure the skin (for preservation)"},
                        {dehair_skin, "de-hair (for rawhide/leather)"},
                        {tan_skin, "tan the skin"}};
    carry(wolf_skin(3, 0), 2);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.then);
        QueuedKeys keys{'a'};
        row.step();
        EXPECT_TRUE(said(std::string("Do clean the skin first! Only then it is possible to ") + row.then + "."))
            << log();
        ObjectRecord r;
        int count = 0;
        ASSERT_TRUE(carried("Wolf-skin", r, &count));
        EXPECT_EQ(count, 2) << "the skin stays in the pack";
    }
}

TEST_F(Hides, CleaningKeepsTheSkinsGradeWithinTheGapAndLowersItBeyond) {
    struct Row {
        int level;  // the new grade a critical success gives: 2 at 10, 4 at 40
        int grade;
        bool lowered;
    };
    for (const Row& row : {Row{10, 3, true}, Row{40, 5, false}}) {
        SCOPED_TRACE(row.level);
        std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
        std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
        folder.write("T/msglog.txt", "");
        Plr.skill_level[2] = uint8_t(row.level);
        carry(wolf_skin(5, 0));
        QueuedKeys keys{'a'};
        clean_skin();
        ObjectRecord clean;
        ASSERT_TRUE(carried("clean Wolf-skin", clean)) << log();
        EXPECT_EQ(clean.quality & OBJ_GRADE_MASK, row.grade);
        EXPECT_EQ(clean.coverage[SKIN_STAGE_BYTE], 2);
        EXPECT_EQ(clean.spoilage_days, 3);
        EXPECT_EQ(said("The poor material lowers the quality of your work."), row.lowered) << log();
        EXPECT_TRUE(said("The skin is clean."));
    }
}

TEST_F(Hides, ARefusedBodyCheckLeavesTheSkinInThePack) {
    carry(wolf_skin(3, 2));
    Plr.body_state = 1;  // lying down: curing needs the player standing
    QueuedKeys keys{'a'};
    const int before = Plr.total_minutes;
    cure_skin();
    ObjectRecord r;
    int count = 0;
    EXPECT_TRUE(carried("Wolf-skin", r, &count)) << log();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Plr.total_minutes, before);
    EXPECT_LT(preparation(r), 0);
}

TEST_F(Hides, AWolfSkinTansToFurAndDeHairedToLeather) {
    // De-haired: a soaking skin without its hair and its winter, ready on
    // the day after tomorrow's start for a skin of 4 pounds (two days).
    Plr.month = 11;
    ObjectRecord winter = wolf_skin(3, 2);
    ASSERT_NE(winter.material & MATERIAL_WINTER, 0u);
    carry(winter);
    QueuedKeys keys{'a'};
    dehair_skin();
    ObjectRecord dehaired;
    const int i = preparation(dehaired);
    ASSERT_GE(i, 0) << log();
    EXPECT_STREQ(dehaired.name, "De-haired Wolf-skin");
    EXPECT_EQ(dehaired.kind, 415);
    EXPECT_EQ(dehaired.coverage[SKIN_HAIR_BYTE], 0);
    EXPECT_EQ(dehaired.coverage[SKIN_STAGE_BYTE], 1);
    EXPECT_EQ(dehaired.material & MATERIAL_WINTER, 0u);
    const int tomorrow = Plr.total_minutes - (Plr.hour * 60 + Plr.minute) + 1440;
    EXPECT_EQ(int(Data[i].expire_minute), tomorrow + 2 * 1440);

    ObjectRecord out;
    make_tanned_hide_record(4, 3.5f, dehaired, out);
    EXPECT_STREQ(out.name, "Wolf leather");
    EXPECT_EQ(out.kind, 413);
    EXPECT_NE(out.material & MATERIAL_LEATHER, 0u);

    make_tanned_hide_record(7, 3.5f, winter, out);
    EXPECT_STREQ(out.name, "Wolf fur");
    EXPECT_EQ(out.kind, 412);
    EXPECT_NE(out.material & MATERIAL_FUR, 0u);
    EXPECT_EQ(out.quality & OBJ_GRADE_MASK, 5) << "the grade is at most 5";
    EXPECT_EQ(out.coverage[SKIN_CURED_BYTE], 1);
    EXPECT_EQ(out.spoilage_days, 0);
    EXPECT_FLOAT_EQ(out.weight, 3.5f);
    EXPECT_FLOAT_EQ(out.price, winter.price * 1.5f) << "a winter fur is worth half as much again";
}

}  // namespace
