// The character's plant knowledge: 100 records of 424 bytes, one per plant
// species of the flora, kept in "HERBLORE.DAT" of the character folder
// (non-empty records, packed); the table of herb effects whose bits every
// effect mask uses; recognising plants and their products by name; the
// examination with herblore and its information page.
//
// A plant item carries its own identification byte `un_id`: 1 identified,
// 2..99 the disguise code of its unidentified species (an index of the
// unknown plant names), 0 not tested.
#pragma once

#include <cstdint>

#include "base/platform.h"
#include "objects/object_store.h"

struct HerbloreRecord {
    uint8_t tieto;                   // knowledge level; 0 in a new record
    uint8_t ML;                      // identification difficulty 2..95
    uint8_t reserved_2[2];
    ObjectRecord plant;              // its name is the key, its skill text the second key
    uint8_t unid;                    // 1 identified, 2..99 disguise code, 0 not tested
    uint8_t reserved_177[183];
    int32_t exam_hour;               // clock hour of the last examination
    uint8_t reserved_364[8];
    uint8_t exam_level;              // HERBLORE level at the last examination
    uint8_t exam_grade;              // its grade 0..3
    uint8_t lc;                      // shown by the herb list
    uint8_t reserved_375;
    uint32_t known_effects_at_exam;
    uint32_t experienced_effects;    // bit i: eaten while effect i could act
    uint8_t experience_hour[32];     // the hour effect i was last felt
    uint32_t known_effects;          // bit i: the player knows the plant has effect i
    uint8_t reserved_420[4];
};
KSM_RECORD(HerbloreRecord, 424);
KSM_OFFSET(HerbloreRecord, tieto, 0);
KSM_OFFSET(HerbloreRecord, ML, 1);
KSM_OFFSET(HerbloreRecord, reserved_2, 2);
KSM_OFFSET(HerbloreRecord, plant, 4);
KSM_OFFSET(HerbloreRecord, unid, 176);
KSM_OFFSET(HerbloreRecord, reserved_177, 177);
KSM_OFFSET(HerbloreRecord, exam_hour, 360);
KSM_OFFSET(HerbloreRecord, reserved_364, 364);
KSM_OFFSET(HerbloreRecord, exam_level, 372);
KSM_OFFSET(HerbloreRecord, exam_grade, 373);
KSM_OFFSET(HerbloreRecord, lc, 374);
KSM_OFFSET(HerbloreRecord, reserved_375, 375);
KSM_OFFSET(HerbloreRecord, known_effects_at_exam, 376);
KSM_OFFSET(HerbloreRecord, experienced_effects, 380);
KSM_OFFSET(HerbloreRecord, experience_hour, 384);
KSM_OFFSET(HerbloreRecord, known_effects, 416);
KSM_OFFSET(HerbloreRecord, reserved_420, 420);

constexpr int HERBLORE_RECORDS = 100;
extern HerbloreRecord herblore[HERBLORE_RECORDS];

// One herb effect; bit i of every herb-effect mask (a plant's raw and
// boiled effects, the player's effects) is entry i of HerbEffects. The
// names are the words of the plant definitions' effect lists.
struct HerbEffect {
    char name[100];
    char description[1024];  // the full statement, once the item is identified
    char impression[1024];   // how it feels, while it is not
    char message[1024];      // shown when the effect takes hold on the player
    char further[100];
    uint8_t topical;   // 1: acts when applied to wounds
    uint8_t internal;  // 1: acts when eaten
    uint8_t spare;
};
constexpr int HERB_EFFECT_COUNT = 32;
constexpr int HERB_EFFECTS_USED = 22;
// Filled by init_herb_effects at the start of every game.
extern HerbEffect HerbEffects[HERB_EFFECT_COUNT];

// Builds the herb-effect table at the start of a game; each name goes to
// the "herbs" debug channel.
void init_herb_effects();

// ------------------------------------------------------------ the table

// Clears the table and reads "HERBLORE.DAT" of the character folder: whole
// 424-byte records into slots 0, 1, ...; past slot 99 it goes on at slot 0.
// A missing file leaves the table empty; a damaged one is told and leaves
// it empty. Names are made NUL-ended.
void read_herblore();
// Writes the non-empty records packed to "HERBLORE.DAT" (through the save
// set) and a line a record to "kasvio_debug.txt"; false when the character
// file could not be written.
bool write_herblore();
// Hands each record's identification to the item types and instances of
// its species (aseta_kasvitieto), at the start of a game.
void register_herbs();
// Forgets the table (the per-game reset).
void clear_herblore();

// Whether the character knows a plant from the start, and when not, how
// hard it is to tell (2..95).
struct HerbKnowledge {
    int known;
    int difficulty;
};
HerbKnowledge roll_initial_herb_knowledge(const ObjectRecord& plant);
// Stores a plant kind of the flora in the plant knowledge as the plant
// definitions are read: the record of the same name takes the new
// definition and keeps its knowledge, else the first empty one takes the
// plant and the skill value `ml`, identified when `known`, else under a
// disguise code no other record carries.
void herblore_store_plant(int known, int ml, const ObjectRecord& plant);

// The species key of a plant item: a plant's own name, a product's `skill`
// text (the plant it comes from); NUL-ended, ring text.
const char* plant_species_name(const ObjectRecord& item);
// The plant-knowledge record of an object: a plant by its name, a product
// by its `skill` text against the record's name or second key; -1 when none.
int herblore_index_of(const ObjectRecord& plant);
// The plant record a knowledge record keeps; false for an empty index.
bool herblore_known_object(int index, ObjectRecord& out);
// A plant's own name; anything else the matching record's name, "unknown"
// when none matches. A ring text.
const char* herb_known_name(const ObjectRecord& record);
// Sets `un_id` of every plant item type and instance of the record's
// species that is not identified yet (1) to the value.
void aseta_kasvitieto(int index, int unid);
// Every record that experienced the effect knows it now.
void mark_herb_effect_known(int effect);
// The knowledge record of an eaten or drunk plant notes the effect bits it
// could show, each stamped with the hour.
void record_felt_effects(const ObjectRecord& plant, uint32_t effects, int hour);
// The plant item of the first record whose name (a wildcard pattern)
// matches the name; out gets the record kept by the last successful call
// when nothing matches.
void make_plant_object(const char* plant_name, ObjectRecord& out);
// A wild leaf or flower herb of the world cell's region growing this month;
// out is cleared when none qualifies.
void pick_random_region_herb(int world_x, int world_y, ObjectRecord& out);

// ------------------------------------------------------------ examining

// The information lists of a record and an item; the number of lines shown.
constexpr int HERB_LIST_COUNT = 5;
constexpr int HERB_LIST_LINES = 32;
constexpr int HERB_LINE_BYTES = 100;
enum HerbList { HERB_RAW = 0, HERB_ANY_FORM = 1, HERB_UNLESS_BOILED = 2, HERB_BOILED = 3, HERB_TOPICAL = 4 };
struct HerbInfoLists {
    char lines[HERB_LIST_COUNT][HERB_LIST_LINES][HERB_LINE_BYTES];
    int counts[HERB_LIST_COUNT];
    int edibility;  // 0 none, 1 not edible, 2 not edible raw, 3 edible
    int shown;
    int total;
};
extern HerbInfoLists herb_info;
int herb_effect_lists(int index, const ObjectRecord& item);
// The page's text for a mode (1 the species is identified, 2 only this
// specimen, 0 neither), and the page itself in the information window.
const char* herb_info_text(int mode);
void herb_info_page(const char* title, int mode);
// The player's examination of a plant next to them or of a plant item.
void examine_with_herblore();
// The developer's list of the records; it only reads them.
void show_herb_list();
