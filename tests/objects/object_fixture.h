// What several object tests share: the player's square, in the middle
// world cell (200..263); the code of open ground; the texts of a record's
// fields; and the byte comparison of two records.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "objects/object_store.h"

constexpr int PX = 230, PY = 230;
constexpr uint8_t GROUND = 250;

inline std::string name_of(const ObjectRecord& r) { return std::string(r.name, strnlen(r.name, sizeof r.name)); }
inline std::string skill_of(const ObjectRecord& r) { return std::string(r.skill, strnlen(r.skill, sizeof r.skill)); }
inline std::string tile_of(const ObjectRecord& r) { return std::string(r.tile, strnlen(r.tile, sizeof r.tile)); }
inline bool same_bytes(const ObjectRecord& a, const ObjectRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
