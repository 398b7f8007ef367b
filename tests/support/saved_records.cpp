/*
 * Looks up single records in the files of a save by reading them as plain arrays of structs, so
 * the structs must have the very layout the game wrote. Each call opens its file afresh and keeps
 * nothing, so it sees the latest save.
 */
#include "saved_records.h"

#include <filesystem>

#include "play_folder.h"

bool saved_object(const PlayFolder& folder, int32_t id, ObjectRecord& r) {
    // Instances are counted from FIRST_INSTANCE_ID, so that id is record 0 of the store; a type's
    // id is its record number itself. Zero and negative ids find nothing.
    const bool found = id >= FIRST_INSTANCE_ID
                           ? read_nth(folder.file("ARI/ARI.OBJ"), size_t(id - FIRST_INSTANCE_ID), r)
                           : id > 0 && read_nth(folder.file("ARI/CONSTANT.OBJ"), size_t(id), r);
    if (!found) r = ObjectRecord{};
    return found;
}

ObjectRecord saved_object(const PlayFolder& folder, int32_t id) {
    ObjectRecord r;
    saved_object(folder, id, r);
    return r;
}

namespace {

// The first village record of the save that `is` takes.
template <typename Match>
bool first_saved_village(const PlayFolder& folder, VillageRecord& v, Match is) {
    std::vector<uint8_t> bytes;
    if (read_whole_file(folder.file("ARI/ARI.VIL"), bytes))
        for (size_t at = 0; at + sizeof v <= bytes.size(); at += sizeof v) {
            std::memcpy(&v, &bytes[at], sizeof v);
            if (is(v)) return true;
        }
    // The search copies every record into v, so without this a failed one would leave the last
    // village in it.
    v = VillageRecord{};
    return false;
}

}  // namespace

bool saved_village(const PlayFolder& folder, int32_t id, VillageRecord& v) {
    return first_saved_village(folder, v, [id](const VillageRecord& r) { return r.soc == id; });
}

bool saved_village_at(const PlayFolder& folder, int32_t x, int32_t y, VillageRecord& v) {
    return first_saved_village(folder, v, [x, y](const VillageRecord& r) { return r.isox == x && r.isoy == y; });
}

int32_t saved_village_id_at(const PlayFolder& folder, int32_t x, int32_t y) {
    VillageRecord v;
    return saved_village_at(folder, x, y, v) ? v.soc : 0;
}

bool saved_creatures(const PlayFolder& folder, std::vector<CreatureRecord>& out) {
    std::vector<uint8_t> bytes;
    out.clear();
    if (!read_whole_file(folder.file("ARI/ARI.CRS"), bytes)) return false;
    // The division drops an incomplete record at the end.
    out.resize(bytes.size() / sizeof(CreatureRecord));
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(CreatureRecord));
    return true;
}

int debts_in_use(const VillageRecord& v) {
    int n = 0;
    for (const VillageDebt& d : v.item_debts) n += d.in_use;
    return n;
}

bool saved_quest(const PlayFolder& folder, QuestRecord& q) {
    // The folder is listed in no fixed order, so the result is certain only when the character has
    // a single quest file.
    for (const auto& e : std::filesystem::directory_iterator(folder.file("ARI"))) {
        const std::string name = e.path().filename().string();
        if (name.size() < 4 || name.substr(name.size() - 4) != ".QST") continue;
        std::vector<uint8_t> bytes;
        if (!read_whole_file(e.path().string(), bytes) || bytes.size() != sizeof q) return false;
        std::memcpy(&q, bytes.data(), sizeof q);
        return true;
    }
    return false;
}
