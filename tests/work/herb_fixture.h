// The plant tests' world: the work fixture with a character folder of its
// own ("T"), the herb effects, a flora file of the test's plants read into
// the index, and a HERBLORE level for the player.
#pragma once

#include <cstring>
#include <string>

#include "game/turn_state.h"
#include "objects/flora.h"
#include "work/herblore.h"
#include "work/plants.h"
#include "work_fixture.h"

namespace herb_fixture {

struct PlantWork : work_fixture::TimedWork {
    char kept_name[sizeof character_name] = {};
    void SetUp() override {
        TimedWork::SetUp();
        std::memcpy(kept_name, character_name, sizeof character_name);
        copy_text(character_name, "T");
        init_herb_effects();
        clear_herblore();
        clear_plant_yield_cache();
        set_herblore(0);
    }
    void TearDown() override {
        clear_herblore();
        clear_plant_yield_cache();
        clear_flora_index();
        std::memcpy(character_name, kept_name, sizeof character_name);
        TimedWork::TearDown();
    }
    static void set_herblore(int level) {
        int slot = find_skill_exact(Plr, "HERBLORE");
        if (slot < 0) {
            slot = 0;
            set_skill_name(Plr, slot, "HERBLORE");
        }
        Plr.skill_level[slot] = uint8_t(level);
    }
    // The test's plants join the installed ones in the index.
    void flora(const std::string& entries) {
        folder.write("flora_zz_test.txt", entries);
        load_flora_index();
    }
    // The plant item type of an entry, made as a new game makes it.
    static ObjectRecord plant(const char* name) {
        hae_asciidata(name);
        ObjectRecord r;
        make_plant_type(asciidata_header, asciidata, r);
        return r;
    }
};

}  // namespace herb_fixture
