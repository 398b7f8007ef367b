// What several creature tests share: where the player and the creature
// stand, the terrain codes they lay, and small questions of the records
// and tables.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "creatures/encounter_species.h"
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

// The encounter table lists the kind.
inline bool in_table(int kind) {
    for (int r = 0; r < encounter_row_count(); ++r)
        if (encounter_row_kind(r) == kind) return true;
    return false;
}
