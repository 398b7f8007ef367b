// The records of the character "ARI" as the game's last save in a play
// folder left them, read straight from the saved files for the game tests
// that look at what a run of the real program did.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/platform.h"
#include "creatures/creature_record.h"
#include "objects/object_store.h"
#include "society/quest_records.h"
#include "society/villages.h"

class PlayFolder;

// Record n of a file of records; false when the file is missing or ends
// before it.
// Only that record is read: a test looks up records one by one in stores of
// megabytes.
template <typename Record>
bool read_nth(const std::string& path, size_t n, Record& r) {
    std::FILE* f = open_file_ci(path, "rb");
    if (!f) return false;
    Record read{};
    const bool ok = fseeko(f, 0, SEEK_END) == 0 && ftello(f) >= off_t((n + 1) * sizeof r) &&
                    fseeko(f, off_t(n * sizeof r), SEEK_SET) == 0 && std::fread(&read, sizeof r, 1, f) == 1;
    std::fclose(f);
    if (ok) r = read;
    return ok;
}

// The record of an object id: an instance of the object store or an item
// type of the character's catalogue. False (and an empty record) when the
// save holds none.
bool saved_object(const PlayFolder& folder, int32_t id, ObjectRecord& r);
// The same as a value: item_class 0 when there is none.
ObjectRecord saved_object(const PlayFolder& folder, int32_t id);

// The village record of that id, or of the village on the world cell
// (x, y). False (and an empty record) when the save holds none.
bool saved_village(const PlayFolder& folder, int32_t id, VillageRecord& v);
bool saved_village_at(const PlayFolder& folder, int32_t x, int32_t y, VillageRecord& v);
// The id of the village on the world cell (x, y); 0 when the save holds none.
int32_t saved_village_id_at(const PlayFolder& folder, int32_t x, int32_t y);

// The first quest file (*.QST) of the character's folder; false when there
// is none or it is not one whole quest record.
bool saved_quest(const PlayFolder& folder, QuestRecord& q);

// Every record of the creature file; false when it is missing.
bool saved_creatures(const PlayFolder& folder, std::vector<CreatureRecord>& out);

// The village's debts that stand.
int debts_in_use(const VillageRecord& v);
