// The requirement types: the codes a task names what it needs by, with
// their titles, the item class each admits and the help shown to a player
// who lacks it; whether an object meets a type (tools, materials, and the
// places, fires and weather a task needs); and the small material questions
// other work asks of an item.
#pragma once

#include <cstdint>

struct ObjectRecord;
struct Requirement;

// The class column: a single item class, or with this bit a mask of
// classes (bit n admits class n); 0 admits none.
constexpr uint32_t REQUIREMENT_CLASS_MASK = 0x80000000u;
// The flags column: "Container" (374) has it.
constexpr uint32_t REQUIREMENT_FLAG_CONTAINER = 0x2000;

// Types the code names.
constexpr int REQ_KNIFE = 51, REQ_CUTTING_WEAPON = 53, REQ_WATER = 55, REQ_SOAKING_PLACE = 63, REQ_WORKBENCH = 64;
constexpr int REQ_BOWSTRING = 121, REQ_BEATER = 220, REQ_FISHHOOK = 250, REQ_TYING = 330, REQ_COOKING_POT = 370;
constexpr int REQ_FUR = 412, REQ_LEATHER = 413;

// The title of a type: its own, else the name of the one item type of that
// kind code, else "A specific item" (none, or several).
const char* requirement_type_name(int code);
// The title a line added with an empty title gets (the type's own default
// where the table gives one), and its help ("" when none).
const char* requirement_default_title(int code);
const char* requirement_type_help(int code);
uint32_t requirement_type_class(int code);
// Fills `out` as a line of the type: a cleared record with the type, its
// title and its help. 1001 with "SAPLING" in the item name counts as a
// sapling (399). 0, and `out` left as it was, for a code with no row here.
int requirement_from_type(int code, const char* item_name, Requirement& out);

// 1 when the object meets the type, else 0. The place, fire and weather
// types (56, 58-60, 62-66) test the player's surroundings and say what they
// found, unless the tests are quiet. A carcass meets nothing; 1001 (a named
// item) is matched by its name elsewhere, never here.
int obj_meets_requirement(int type, const ObjectRecord& record);
// The same without a word on the message line: what lists of candidates use.
int obj_meets_requirement_quietly(int type, const ObjectRecord& record);
// While set, the place types say nothing.
extern uint8_t requirement_tests_quiet;

// Non-zero when the item stays afloat in water or bog; 0 when it is lost.
int obj_floats(int object_id);
// The requirement type a garment is patched with: 413 leather, 412 fur; 0
// when it can't be mended (or is no garment).
int repair_patch_material(int object_id);
