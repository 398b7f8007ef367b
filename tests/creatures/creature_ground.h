// What several creature tests share: where the player and the creature
// stand, the terrain codes they lay, and small questions of the records
// and tables.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "creatures/creature_species.h"
#include "maps/terrain_types.h"

constexpr int PX = 200, PY = 200;  // the player
constexpr int CX = 200, CY = 200;  // where the creature starts
constexpr uint8_t GROUND = 250, WATER = 247;

// A fixed-size text field of a record.
inline std::string field(const char* f, size_t n) { return std::string(f, strnlen(f, n)); }
// A record's fixed-size text field by its name.
#define FIELD(r, f) field((r).f, sizeof (r).f)

// A terrain code that bars a step (an obstacle).
inline uint8_t barred_code() {
    for (int code = 1; code < 256; ++code)
        if (!terrain_is_open(code) && !(terrain_flags_of(code) & TF_WATER)) return uint8_t(code);
    return 0;
}

// The kinds of the encounter table's rows, in its order (the elk stands
// twice, as it does there).
constexpr int ENCOUNTER_ROW_KINDS[] = {605, 613, 614, 608, 611, 660, 660, 604, 600, 601, 622, 623, 602, 620,
                                       628, 632, 629, 630, 631, 612, 625, 627, 626, 624, 603, 510, 550, 540};

// The animal kinds that have a species maker (those the species table names).
inline std::vector<int> species_kinds() {
    std::vector<int> kinds;
    for (int kind = 0; kind < 1000; ++kind)
        if (species_name(kind)[0] != 0) kinds.push_back(kind);
    return kinds;
}

// The encounter table lists the kind.
inline bool in_table(int kind) {
    for (int k : ENCOUNTER_ROW_KINDS)
        if (k == kind) return true;
    return false;
}
