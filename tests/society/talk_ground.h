// The ground the talk tests stand on: a character "TESTER" in a play
// folder, a local map of open ground (origin 1000, 1000) with the player
// "Ari" at (200, 200) at noon of day 10, and the tables of creatures, map
// objects, objects, tasks, villages, quests and the conversation empty.
// What is said is read from the talk transcript. Whatever the ground
// changes is given back when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_files.h"
#include "creatures/task_queue.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/map_layers.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/chat_screen.h"
#include "society/conversation.h"
#include "society/quest_records.h"
#include "society/villages.h"
#include "support/play_folder.h"
#include "ui/message_line.h"

class TalkGround : public ::testing::Test {
protected:
    static constexpr uint8_t GROUND = 250;
    static constexpr int PX = 200, PY = 200;

    void SetUp() override {
        copy_text(kept_name, character_name);
        copy_text(character_name, "TESTER");
        make_folder("TESTER");
        kept_terrain.assign(terrain_layer, terrain_layer + MAP_CELLS);
        std::memset(terrain_layer, GROUND, MAP_CELLS);
        reset_creature_tables();
        reset_map_object_table();
        reset_object_store();
        reset_task_queue();
        reset_villages();
        reset_quests();
        reset_conversation();
        kept_plr = Plr;
        std::memset(&Plr, 0, sizeof Plr);
        copy_text(Plr.map_name, "ZOOMMAP");
        copy_text(Plr.name, "Ari");
        Plr.hour = 12;
        Plr.days_played = 10;
        Plr.zoom_origin_x = 1000;
        Plr.zoom_origin_y = 1000;
        is_world_map();
        kept_x = player_x;
        kept_y = player_y;
        player_x = PX;
        player_y = PY;
        messages_suppressed = true;
        skip_message_pauses = true;
        talk_transcript.clear();
    }
    void TearDown() override {
        reset_conversation();
        reset_quests();
        reset_map_object_table();
        reset_creature_tables();
        reset_villages();
        reset_object_store();
        talk_transcript.clear();
        messages_suppressed = false;
        skip_message_pauses = false;
        Plr = kept_plr;
        is_world_map();
        player_x = kept_x;
        player_y = kept_y;
        std::copy(kept_terrain.begin(), kept_terrain.end(), terrain_layer);
        copy_text(character_name, sizeof character_name, kept_name);
    }

    // Whether a line of the transcript holds the words.
    static bool said(const std::string& words) {
        for (const std::string& line : talk_transcript)
            if (line.find(words) != std::string::npos) return true;
        return false;
    }
    static std::string transcript() {
        std::string all;
        for (const std::string& line : talk_transcript) all += line + "\n";
        return all;
    }
    // Whether a reply option of the tag is offered.
    static bool offered(const char* tag) {
        for (const ChatOption& o : ChatOptions)
            if (o.text[0] && std::strcmp(o.tag, tag) == 0) return true;
        return false;
    }

    PlayFolder folder;
    char kept_name[sizeof character_name]{};
    PlayerRecord kept_plr{};
    std::vector<uint8_t> kept_terrain;
    int kept_x = 0, kept_y = 0;
};
