// One saved game of the shared new character played in several runs of the
// real program, for the quests that take the player from place to place:
// each run continues the game the run before saved, with a scene and keys
// made from what that game holds, and the tests read the saved folder
// between and after the runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "creatures/creature_record.h"
#include "game/player.h"
#include "maps/local_store.h"
#include "objects/object_store.h"
#include "society/quest_records.h"
#include "society/villages.h"
#include "support/play_folder.h"

// The talk command on the nearest creature in sight (or, when the player
// has not moved since the last talk, on the next one after it), its chat
// mode Greet.
constexpr const char* kTalk = "[C]\n[+]\n[ENTER]\n[G]\n";

// The talk command on the creature a scene's "goto ... sotu n" stood the
// player beside (he stands east of it, the first square it tries), its chat
// mode Greet: whoever else of a village walks up as near, the talk is his.
constexpr const char* kTalkBeside = "[C]\n[LEFT]\n[ENTER]\n[G]\n";

// A settlement site of the world map: its cell, terrain code and people.
struct WorldSite {
    int32_t x = 0, y = 0;
    int code = 0, culture = 0;
};

// A village's credit counts eighths of a squirrel hide.
constexpr float HIDE_EIGHTHS = 8.0f;

// The world map's terrain code of a village.
constexpr int VILLAGE_SITE = 239;

class QuestRuns {
public:
    // The runs play under that fixed seed (KSM_TEST_SEED).
    explicit QuestRuns(int seed = 5);
    // A run; the first starts the saved game on the world map and zooms in,
    // every run saves and quits at its end. False when the program failed,
    // the scene had a line it could not carry out or the run ended without
    // saving (each also fails the test that asked).
    // A run after the first begins with a turn on arrival (the company that
    // came along arrives in it); AtOnce: the keys start at once, before the
    // people of the place walk away from where the scene stood the player.
    enum class Arrival { AfterATurn, AtOnce };
    bool run(const std::string& scene, const std::string& keys, Arrival arrival = Arrival::AfterATurn);
    bool ok() const { return ok_; }

    // The saved quest of that id.
    bool quest(int32_t id, QuestRecord& q) const;
    // The saved quest of that title that lists a side quest (the giver's).
    bool main_quest(const std::string& title, QuestRecord& q) const;
    // The first saved quest of that type (with a side quest, when asked:
    // the giver's of a quest that writes others).
    bool quest_of_type(int type, QuestRecord& q, bool with_side_quest = false) const;
    bool player(PlayerRecord& p) const;
    // The creature file's record of that identity.
    bool creature(uint32_t sotu, CreatureRecord& c) const;
    // An object instance of the store.
    bool object(int32_t id, ObjectRecord& r) const;
    // The village record of that id.
    bool village(int32_t id, VillageRecord& v) const;
    // The village record of the quest giver's village.
    bool giver_village(const QuestRecord& q, VillageRecord& v) const;
    // The stored local map of a world cell.
    bool stored_map(int32_t wx, int32_t wy, ZoomMap& map) const;
    // The names of the things the player carries.
    std::vector<std::string> carried() const;
    // A file of the play folder, "" when missing ("ARI/msglog.txt").
    std::string file(const std::string& name) const { return folder_.read(name); }
    // The settlement sites of the saved world, nearest to (x, y) first.
    std::vector<WorldSite> world_sites(int32_t x, int32_t y) const;
    // The village of that people (-1: of any people) nearest to the world
    // cell (x, y); false when the saved world has none.
    bool nearest_village(int32_t x, int32_t y, int culture, WorldSite& out) const;
    // The village of the player's people nearest to the player, where the
    // quests of his own people are laid out; false when there is none.
    bool home_village(WorldSite& out) const;

private:
    PlayFolder folder_;
    bool ok_ = false;
    int runs_ = 0;
    int seed_ = 5;
};

// "x y" of a world cell, as the scene's goto line takes it.
std::string cell_words(int32_t x, int32_t y);
