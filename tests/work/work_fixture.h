// The small world the work tests stand in: a local map of open ground
// around the player, the clock at a fixed minute, an empty pack, object
// store, map-object table and requirement tables, a copy of the
// installation as the working folder (the message catalogue), and the
// message log written to "T/msglog.txt" there. Everything is put back
// afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/platform.h"
#include "console/console.h"
#include "game/clock.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/weather_messages.h"
#include "maps/terrain_types.h"
#include "objects/inventory.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "ui/message_line.h"
#include "work/equipment_selection.h"
#include "work/requirement_check.h"
#include "work/requirements.h"

namespace work_fixture {

constexpr int PX = 232, PY = 232;
constexpr int NOW = 100000;

// The body's draw with the working time's draw (n 10: 95..104 per cent)
// landing on 100 per cent; any other draw is 0.
inline int even_draw(int n) { return n == 10 ? 5 : 0; }

// A copy of the bytes of a record.
inline std::vector<uint8_t> bytes_of(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return std::vector<uint8_t>(b, b + n);
}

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
    KeptGlobals kept_air{held_air};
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
        // A living body in mild air: the hourly heat check of a long task
        // finds nothing to say of the cold.
        Plr.bodytemp = 37.0f;
        Plr.felt_temperature = 20;
        held_air = {true, 20};
        apply_held_air();
        player_x = PX;
        player_y = PY;
        // Open ground about the player, all of it in view (an earlier test's
        // view may have left it unseen).
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                set_terrain_at(PX + dx, PY + dy, 250);
                view_layer[map_index(PX + dx, PY + dy)] = ' ';
            }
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
    // How many things of exactly that name the pack holds, and lie at (x, y).
    static int carried_count(const char* name) {
        int n = 0;
        for (int s = 0; s < PLR_INV_SLOTS; ++s) {
            if (Plr.plr_inv_id[s] == 0 || Plr.plr_inv_count[s] <= 0) continue;
            ObjectRecord r;
            obj_record(Plr.plr_inv_id[s], r);
            if (std::strncmp(r.name, name, sizeof r.name) == 0) n += Plr.plr_inv_count[s];
        }
        return n;
    }
    static int lying_count(int x, int y, const char* name) {
        int n = 0;
        for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
            const MapObject& o = Data[i];
            if (o.TYPE != MK_ITEM || o.x != x || o.y != y) continue;
            ObjectRecord r;
            obj_record(o.DATA, r);
            if (std::strncmp(r.name, name, sizeof r.name) == 0) n += o.amount;
        }
        return n;
    }
    std::string log() const { return folder.read("T/msglog.txt"); }
    bool said(const std::string& text) const { return log().find(text) != std::string::npos; }
};

// A choice of the requirement screen that takes the first carried knife for
// the line: the slot is emptied and the knife's record worn, as a real
// choice changes them. Each call is counted.
inline int knife_selections = 0;
inline int take_a_knife(int row) {
    ++knife_selections;
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        if (!obj_id_is_instance(Plr.plr_inv_id[s])) continue;
        ObjectRecord& r = Objects[Plr.plr_inv_id[s] - FIRST_INSTANCE_ID];
        if (std::strcmp(r.skill, "KNIFE") != 0) continue;
        r.weight -= 0.25f;
        requirements[row].found_item = Plr.plr_inv_id[s];
        Plr.plr_inv_state[s] |= 1;
        Plr.plr_inv_id[s] = 0;
        Plr.plr_inv_count[s] = 0;
        return 1;
    }
    return -1;
}

// The requirement screen's choice, as a player makes it: the first carried
// item that the line accepts, the whole stack for a line that asks how
// many; a used-up line is taken from the pack and entered as chosen.
inline int take_first_fitting(int row) {
    Requirement& line = requirements[row];
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        if (Plr.plr_inv_count[s] <= 0 || (Plr.plr_inv_state[s] & 1) || !inventory_item_acceptable(s, row)) continue;
        Requirement used = line;
        used.found_item = Plr.plr_inv_id[s];
        used.source = REQ_SOURCE_PACK;
        const bool measured = line.amount > 0.0f || line.length > 0;
        used.count = measured ? 1 : line.count > 0 ? std::min(line.count, Plr.plr_inv_count[s]) : Plr.plr_inv_count[s];
        if (line.amount > 0.0f) used.count = 0;
        line.found_item = used.found_item;
        if (!line.remove) {
            Plr.plr_inv_state[s] |= 1;
            return 1;
        }
        add_to_use_list(used);
        plr_take_from_slot_in_place(s, std::max(1, used.count));
        return 1;
    }
    return -1;
}

// The same world with a clock that long tasks run on: the task's pauses
// take no real time, no map object or body changes while it runs, and no
// key breaks it off unless a test says so.
inline uint32_t task_clock = 0;
struct TimedWork : LocalWork {
    KeptGlobals kept_seams{screen_hooks, clock_services, spend_time_seams, task_interrupt_request, task_key_request};
    void SetUp() override {
        LocalWork::SetUp();
        reset_clock_state();
        // A request an earlier test's spirit, villager or wound left would
        // stop the first task here at its first step.
        task_interrupt_request = 0;
        task_key_request = 0;
        Plr.hour = 8;
        Plr.day = 10;
        last_hour = 8;
        screen_hooks.refresh_status_panel = [] {};
        clock_services = ClockServices{};
        SpendTimeSeams s{};
        s.now_ms = [] { return task_clock; };
        s.sleep_ms = [](uint32_t ms) { task_clock += ms; };
        s.poll_key = [] { return 0; };
        s.update_map_objects = [] {};
        s.body_check = [](int) {};
        spend_time_seams = s;
    }
    void TearDown() override {
        required_item_selector = select_required_item;
        reset_clock_state();
        LocalWork::TearDown();
    }
};

}  // namespace work_fixture
