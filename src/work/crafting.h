// The products of a making task and how good they came out: the quality
// record that grades each piece against the limits the tools and materials
// set, the product text that names what was made, the finishing step that
// stores the products and hands them out, garments put together from their
// leather and fur, and the daily check of the food in the pack.
#pragma once

#include <cstdint>

#include "base/platform.h"
#include "objects/object_store.h"

struct QualityRecord {
    int32_t grade_counts[6];  // pieces of grade 1..5 (entry 0 is never counted)
    uint8_t no_quality;       // 1: every piece counts as grade 3
    uint8_t tool_limit;       // highest grade the tools allow, 1..5
    uint8_t material_limit;   // highest grade the materials allow, 1..5
    uint8_t tool_limited;     // a piece was lowered by the tools
    uint8_t material_limited; // a piece was lowered by the materials
    uint8_t reserved_29[3];
    int32_t wait_minutes;     // until a product left on the map is ready
    uint8_t ungraded_text;    // 1: the product text gives the count without quality words
    uint8_t keep_ungraded;    // 1: the stored products are not marked graded
    uint8_t spread;           // pull toward the template's own grade, 0 none
    uint8_t reserved_39;
    ObjectRecord template_record;
    uint8_t lowered;          // the spread lowered a piece below the template's grade
    uint8_t reserved_213[3];
    ObjectRecord product;
    char done_text[1024];     // replaces the done message when set (one %s: the product text)
    char ready_text[1024];    // replaces the ready sentence when set (one %s: when)
};
KSM_RECORD(QualityRecord, 2436);
KSM_OFFSET(QualityRecord, no_quality, 24);
KSM_OFFSET(QualityRecord, wait_minutes, 32);
KSM_OFFSET(QualityRecord, template_record, 40);
KSM_OFFSET(QualityRecord, lowered, 212);
KSM_OFFSET(QualityRecord, product, 216);
KSM_OFFSET(QualityRecord, done_text, 388);
KSM_OFFSET(QualityRecord, ready_text, 1412);

// Slots of the pool: 0..98 for tasks that run side by side, the spare last.
constexpr int QUALITY_POOL_SLOTS = 101;
constexpr int QUALITY_POOL_SPARE = 100;

// Where finish_production puts the products.
constexpr int PRODUCE_TO_GROUND = 1;
constexpr int PRODUCE_TO_PACK = 2;
constexpr int PRODUCE_COOKING = 3;
constexpr int PRODUCE_COOKED_TO_GROUND = 4;
constexpr int PRODUCE_PREPARING = 5;

// Zeroes the record with both limits 5; with take_limits the tool limit of
// the last tool rating and the materials' limit of the chosen table.
void quality_record_init(QualityRecord& record, int take_limits);
// A zeroed slot of the pool: -1 the spare, 0..98 that slot; any other index
// gives the spare after "!OUT OF QUABUFS! REPORT!".
QualityRecord& quality_record_from_pool(int index);
// Counts one piece of grade g after the record's limits and spread.
void record_piece_quality(QualityRecord& record, int grade);
// The highest grade the chosen materials allow (1..5; 5 when none counts):
// amounts weigh by weight, counted pieces by number.
int material_quality_limit();
// "a fine bowl", "2 fine bowls, and 4 bowls", "6 bowls" (ring text).
const char* quality_list_text(int product_id, const QualityRecord& record);
// Stores the graded products and hands them to `who` (-1 the player, else
// a creature slot), onto the ground at x, y, or onto the map to be ready
// later (PRODUCE_*); the player is told. The number of pieces handed out.
int finish_production(int who, QualityRecord& record, int destination, int x, int y, int cooking_mode);
// A garment made of the chosen leather and fur lines: the material word by
// weight, the six armour bytes averaged over the pieces (rounded up). The
// template unchanged without pieces.
ObjectRecord garment_from_materials(int keep_word, const ObjectRecord& template_record);
// The material word of the last garment made ("mixed" for mixed pieces).
extern char garment_material_word[20];
// The name a garment of that name takes from its materials (ring text):
// the material word of the last garment made before the name, unless the
// pieces were mixed or of no known material, or the name already begins
// with the word ("leather" before "Leather shirt" says nothing new).
const char* garment_product_name(const char* name);
// Every used-up chosen line taken from the ground that a village owns
// counts as mischief against that village. The count of such lines.
int steal_check_chosen_ground_items(int value);

// The daily check of the pack, rot_pack_food: work/work_services.h.

// The per-game reset of the pool.
void reset_quality_pool();
