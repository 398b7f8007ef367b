// The whole life's view of a saved game: what the game wrote into the play
// folder after a run, read straight from the files (the character record,
// its pack, the stored local maps around the player, the creatures, the
// village records, the quests and the message log), with no game state.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_record.h"
#include "game/player.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/quest_records.h"
#include "society/villages.h"

namespace life {

// The local map's squares run from 72 to 391 on both axes, 64 to a world
// cell; the game's own coordinates are used throughout.
constexpr int AREA_FIRST = 72;
constexpr int AREA_SIDE = 320;

struct Carried {
    int slot = 0;
    int id = 0;
    int count = 0;
    ObjectRecord rec{};
    std::string name;
};

struct Placed {
    int x = 0, y = 0;
    MapObject o{};
    ObjectRecord rec{};  // items and the objects some records carry
    std::string name;    // items: the object's name
};

struct Being {
    int x = 0, y = 0;
    int ref = 0;  // 1000 + its record in the creature file
    CreatureRecord rec{};
    std::string name, personal;
};

std::string field_text(const char* field, size_t size);

// The blocks of a save's files read whole (megabytes each, read again after
// nearly every run of the life): on large pages of their own, so that their
// first fill costs the system a fault each 2 MB, not each 4 KB.
template <typename T>
struct LargeBlocks {
    using value_type = T;
    LargeBlocks() = default;
    template <typename U>
    LargeBlocks(const LargeBlocks<U>&) {}
    T* allocate(size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        void* block = allocate_large_buffer(n * sizeof(T));
        if (block == nullptr) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) {
        if (!release_large_buffer(block)) std::free(block);
    }
    // A record made by resize is left as it is: the file's bytes are read
    // over it (one by one, as a value, 30 MB a read cost seconds a life).
    template <typename U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const LargeBlocks&, const LargeBlocks&) { return true; }
};
template <typename T>
using LargeVector = std::vector<T, LargeBlocks<T>>;

class Save {
public:
    // Reads the character `who` (upper case, its folder's name) of the play
    // folder; false with the reason when the character cannot be read.
    bool read(const std::string& play_folder, const std::string& who, std::string* why);

    PlayerRecord p{};
    std::string msglog;
    std::vector<Carried> pack;
    std::vector<Placed> things;
    std::vector<Being> beings;
    std::vector<VillageRecord> villages;
    std::vector<QuestRecord> quests;

    bool on_local_map() const;
    // The area of the stored maps around the player's world cell.
    bool in_area(int x, int y) const;
    int terrain(int x, int y) const;  // 32 outside the area
    int height(int x, int y) const;
    bool object(int id, ObjectRecord& out) const;
    // The carried stack of that exact name (case-insensitive), null when none.
    const Carried* carried(const std::string& name) const;
    int carried_count(const std::string& name) const;
    const VillageRecord* village(int32_t id) const;
    // Hunger as the side panel reads it (255 starving, 0 sated).
    int hunger() const;
    // The terrain code of a world cell (32 outside the world).
    int world_terrain(int wx, int wy) const;
    // The player's world cell.
    int world_x() const;
    int world_y() const;

private:
    LargeVector<uint8_t> types_, store_, world_;
    std::vector<uint8_t> terrain_, height_;
};

// Lower case of Latin-1 text.
std::string lower(std::string s);
bool contains(const std::string& text, const std::string& part);

}  // namespace life
