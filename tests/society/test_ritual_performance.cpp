// What rites ask of the place and of what the player wears: the bear skull
// in its pine and the ritual garments.
#include <gtest/gtest.h>

#include <cstring>

#include "base/files.h"
#include "base/platform.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/ritual_performance.h"

namespace {

constexpr int X = 100, Y = 100;

class RitualGarments : public ::testing::Test {
protected:
    PlayerRecord kept = Plr;
    void SetUp() override {
        reset_object_store();
        reset_map_object_table();
        std::memset(terrain_layer, 250, MAP_CELLS);
        std::memset(&Plr, 0, sizeof Plr);
        seed_random(5);
    }
    void TearDown() override {
        reset_object_store();
        reset_map_object_table();
        Plr = kept;
    }
    static int item(const char* name, int kind, int garment, bool worn, uint32_t material = 0, int source = 0) {
        ObjectRecord r{};
        r.item_class = kind == 416 ? ITEM_VALUABLE : ITEM_ARMOUR;
        copy_text(r.name, sizeof r.name, name);
        r.kind = kind;
        r.MAGIC = uint8_t(garment);
        r.state_bits = worn ? OBJ_WORN : 0;
        r.material = material;
        r.extra_value = source;
        return obj_store_new(r);
    }
    static void carry(int slot, int id) {
        Plr.plr_inv_id[slot] = id;
        Plr.plr_inv_count[slot] = 1;
    }
};

TEST_F(RitualGarments, ABearsSkullHangsOnlyInAPine) {
    const int bear_skull = item("Bear skull", 416, 0, false, 0, 605);
    const int elk_skull = item("Elk skull", 416, 0, false, 0, 603);
    struct Case {
        int terrain, skull, expect;
    } cases[] = {{18, bear_skull, 1}, {13, bear_skull, 0}, {18, elk_skull, 0}, {18, 0, 0}};
    for (const Case& c : cases) {
        reset_map_object_table();
        set_terrain_at(X, Y, uint8_t(c.terrain));
        if (c.skull) ASSERT_GE(put_object_on_map(MK_ITEM, X, Y, c.skull, 1), 0);
        EXPECT_EQ(bear_skull_in_pine(X, Y), c.expect) << c.terrain << " " << c.skull;
        EXPECT_EQ(bear_skull_in_pine(X + 1, Y), 0) << "the square beside";
    }
}

// Each requirement by what the player carries and wears; the first fitting
// item decides, other creatures wear none.
TEST_F(RitualGarments, WornOrCarriedByTheRequirement) {
    struct Case {
        const char* name;
        int garment;
        bool worn;
        uint32_t material;
        int code;
        const char* requirement;
        int expect;
    } cases[] = {
        {"Hare charm", 17, false, 0, 17, "", 1},                          // code 17 counts carried
        {"Bear fur cap", 16, false, 0, 16, "", 0},                        // other codes only worn
        {"Bear fur cap", 16, true, 0, 16, "", 1},
        {"Bear fur cap", 16, true, 0, 15, "", 0},
        {"Leather shirt", 0, true, 0, 0, "", 0},                          // code 0 is no garment
        {"Dog fur mittens", 0, true, MATERIAL_FUR, 2, "[dog fur mittens]", 1},
        {"Dog fur mittens", 0, false, MATERIAL_FUR, 2, "[dog fur mittens]", 0},
        {"Elk hide mittens", 0, true, MATERIAL_LEATHER, 2, "[dog fur mittens]", 0},
        {"Woollen mittens", 0, true, 0, 0, "[haresnare mittens]", 1},
        {"Mittens", 0, true, MATERIAL_WOOL, 0, "[haresnare mittens]", 1},
        {"Woollen mittens", 0, false, 0, 0, "[haresnare mittens]", 0},
    };
    for (const Case& c : cases) {
        std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
        carry(3, item(c.name, 300, c.garment, c.worn, c.material));
        EXPECT_EQ(plr_has_ritual_garment(-1, c.code, c.requirement), c.expect) << c.name << " " << c.requirement;
        EXPECT_EQ(plr_has_ritual_garment(5, c.code, c.requirement), 0) << "a creature";
    }
    std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
    EXPECT_EQ(plr_has_ritual_garment(-1, 17, "[haresnare mittens]"), 0) << "nothing carried";
}

// Other worn mittens do for the hare snares about one time in five.
TEST_F(RitualGarments, OtherMittensDoForTheHareSnaresNowAndThen) {
    carry(0, item("Elk hide mittens", 300, 0, true, MATERIAL_LEATHER));
    int yes = 0;
    for (int i = 0; i < 5000; ++i) yes += plr_has_ritual_garment(-1, 0, "[haresnare mittens]");
    EXPECT_GT(yes, 850);
    EXPECT_LT(yes, 1150);
}

}  // namespace
