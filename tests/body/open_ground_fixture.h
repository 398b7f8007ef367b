// The player alone on open ground of a local map at (60, 60), whole and
// warm at 37 degrees, with the air and the water of the weather at hand:
// the body-heat and sleep tests start here.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "base/files.h"
#include "base/platform.h"
#include "body/wounds.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "maps/weather_messages.h"
#include "objects/map_object_table.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "ui/message_line.h"

struct OpenGround : ::testing::Test {
    static constexpr int PX = 60, PY = 60;
    static constexpr int NOW = 100000;
    KeptGlobals kept_{messages_suppressed, skip_message_pauses, screen_hooks, plr_exposure_state};
    PlayFolder folder;  // the message catalogue and the body-part names
    WeatherRecord saved_weather_ = weather.current;
    void SetUp() override {
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.map_name, "ZOOMMAP");
        Plr.total_minutes = NOW;
        Plr.days_played = 10;
        Plr.bodytemp = 37.0f;
        Plr.travel_mode = 1;
        Plr.end = 12;
        player_x = PX;
        player_y = PY;
        init_terrain_types_for_date(6, 1);
        std::memset(terrain_layer, 250, MAP_CELLS);
        reset_map_object_table();
        reset_body_state();
        weather.current.temp = 0;
        weather.current.ice = 0;
        weather.current.rain = 0;
        weather.current.raintype = 0;
        screen_hooks.refresh_status_panel = [] {};
        skip_message_pauses = true;
        messages_suppressed = false;
        plr_exposure_state = 0;
        last_message[0] = 0;
    }
    void TearDown() override {
        weather.current = saved_weather_;
        reset_map_object_table();
        reset_body_state();
    }
};
