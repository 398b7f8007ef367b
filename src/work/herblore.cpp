// Plant knowledge. Not built yet beyond keeping and saving the table.
#include "work/herblore.h"

#include <cstring>
#include <vector>

#include "base/stubs.h"
#include "base/text_ring.h"
#include "console/console.h"
#include "game/save_set.h"
#include "maps/world_files.h"
#include "ui/message_line.h"

HerbloreRecord herblore[HERBLORE_RECORDS];
HerbEffect HerbEffects[HERB_EFFECT_COUNT];

// Not built yet: there are no herb effects to set up.
void init_herb_effects() { KSM_STUB("init_herb_effects"); }

bool write_herblore() {
    static const HerbloreRecord empty{};
    std::vector<HerbloreRecord> used;
    for (const HerbloreRecord& r : herblore)
        if (std::memcmp(&r, &empty, sizeof r) != 0) used.push_back(r);
    return write_character_file("HERBLORE.DAT", used.data(), used.size() * sizeof(HerbloreRecord));
}

// Not built yet: there is no herb table.
void register_herbs() { KSM_STUB("register_herbs"); }

// Not built yet: the plant knowledge is kept as it is.
void read_herblore() { KSM_STUB("read_herblore"); }

// Not built yet: no plant is known from the start.
HerbKnowledge roll_initial_herb_knowledge(const ObjectRecord&) {
    KSM_STUB("roll_initial_herb_knowledge");
    return HerbKnowledge{0, 0};
}

// Not built yet: the player knows no plant.
int herblore_index_of(const ObjectRecord&) {
    KSM_STUB("herblore_index_of");
    return -1;
}
bool herblore_known_object(int, ObjectRecord&) {
    KSM_STUB("herblore_known_object");
    return false;
}

// Not built yet: no plant knowledge is consulted.
const char* herb_known_name(const ObjectRecord& record) {
    KSM_STUB("herb_known_name");
    char* out = next_ring_text();
    if (record.item_class == ITEM_PLANT)
        copy_field(out, TEXT_RING_BYTES, record.name, sizeof record.name);
    else
        copy_text(out, TEXT_RING_BYTES, "unknown");
    return out;
}

void pick_random_region_herb(int, int, ObjectRecord& out) {
    KSM_STUB("pick_random_region_herb");
    obj_clear_record(out);
}
void show_herb_list() {
    KSM_STUB("show_herb_list");
    show_message("!Not available yet.");
}

void make_plant_object(const char* plant_name, ObjectRecord& out) {
    (void)plant_name;
    (void)out;
    KSM_STUB("make_plant_object");
}

void make_turnip_object(ObjectRecord& out) {
    (void)out;
    KSM_STUB("make_turnip_object");
}

// Not built yet: the plant knowledge learns nothing from what was felt.
void mark_herb_effect_known(int) { KSM_STUB("mark_herb_effect_known"); }
void record_felt_effects(const ObjectRecord&, uint32_t, int) { KSM_STUB("record_felt_effects"); }
