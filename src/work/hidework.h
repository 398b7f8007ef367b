// Hidework: a raw skin made into fur or leather in steps. It is cleaned,
// then cured for keeping or de-haired, then tanned in four stages (soak,
// tanning material, rinse and dry, soften). The skin's own record carries
// its state; several steps leave it on the ground to be ready later.
#pragma once

struct ObjectRecord;

// The bytes of a skin's record that carry its state (coverage[0..2]): the
// cured mark, the hair (non-zero while it keeps its fur) and the tanning
// stage (0 raw, 1 to soak, 2 cleaned, 3 to rinse, 4 to soften).
constexpr int SKIN_CURED_BYTE = 0;
constexpr int SKIN_HAIR_BYTE = 1;
constexpr int SKIN_STAGE_BYTE = 2;

// The player's steps (activities 43, 37, 39 and 38).
void clean_skin();
void cure_skin();
void dehair_skin();
void tan_skin();

// The base minutes of tanning stage 1..4 (soak, tanning material, rinse,
// soften) for a skin of that weight.
int tanning_base_minutes(int stage, float weight);

// The finished fur or leather of a skin: its grade (1..5), its weight.
void make_tanned_hide_record(int grade, float weight, const ObjectRecord& hide, ObjectRecord& out);
