// The small world the work tests stand in: a local map of open ground
// around the player, the clock at a fixed minute, an empty pack, object
// store, map-object table and requirement tables, a copy of the
// installation as the working folder (the message catalogue), and the
// message log written to "T/msglog.txt" there. Everything is put back
// afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/platform.h"
#include "console/console.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/play_folder.h"
#include "ui/message_line.h"
#include "work/equipment_selection.h"
#include "work/requirement_check.h"
#include "work/requirements.h"

namespace work_fixture {

constexpr int PX = 232, PY = 232;
constexpr int NOW = 100000;

// An item record of the class and kind (a weapon's skill, a grade).
inline ObjectRecord item(int item_class, int kind, const char* name, const char* skill = NO_SKILL, int grade = 3) {
    ObjectRecord r;
    obj_clear_record(r);
    r.item_class = uint8_t(item_class);
    r.kind = kind;
    copy_text(r.name, name);
    copy_text(r.skill, skill);
    r.weight = r.full_weight = 1.0f;
    r.spoilage_days = 10;
    obj_set_quality(grade, r);
    return r;
}

struct LocalWork : ::testing::Test {
    PlayFolder folder;
    PlayerRecord kept = Plr;
    void SetUp() override {
        reset_object_store();
        reset_map_object_table();
        reset_requirement_tables();
        reset_requirement_check();
        reset_equipment_selection();
        init_terrain_types_for_date(6, 1);
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.map_name, "ZOOMMAP");
        copy_text(Plr.name, "T");
        make_folder(folder.file("T"));
        Plr.month = 6;
        Plr.total_minutes = NOW;
        player_x = PX;
        player_y = PY;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) set_terrain_at(PX + dx, PY + dy, 250);
        skip_message_pauses = true;
        allow_repeated_message = true;
        last_message[0] = 0;
    }
    void TearDown() override {
        skip_message_pauses = false;
        allow_repeated_message = false;
        requirement_check_off = 0;
        reset_equipment_selection();
        reset_requirement_check();
        reset_requirement_tables();
        reset_map_object_table();
        reset_object_store();
        Plr = kept;
    }
    // Carries the record (as a new instance) in the first empty slot.
    int carry(const ObjectRecord& r, int count = 1) {
        int slot = 0;
        while (Plr.plr_inv_id[slot] != 0) ++slot;
        Plr.plr_inv_id[slot] = obj_store_new(r);
        Plr.plr_inv_count[slot] = count;
        return slot;
    }
    std::string log() const { return folder.read("T/msglog.txt"); }
    bool said(const std::string& text) const { return log().find(text) != std::string::npos; }
};

}  // namespace work_fixture
