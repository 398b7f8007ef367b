// Plant knowledge: the herb effects, the table of 100 knowledge records and
// its file, the first knowledge of a new character, and plants by name.
#include "work/herblore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "body/skills.h"
#include "creatures/creature_species.h"
#include "game/player.h"
#include "game/save_load.h"
#include "game/save_set.h"
#include "mapgen/vegetation.h"
#include "objects/flora.h"
#include "ui/message_line.h"
#include "work/plants.h"
#include "work/work_services.h"

// Holds what the player knows of the plant species, one record for each, and is the state the
// functions here share. A record with an empty plant name is free. The table is filled from the
// character file or, failing that, anew from the flora; register_herbs then carries its
// identification state over to the item types and stored objects. Other code refers to a species
// by its index here, found with herblore_index_of.
HerbloreRecord herblore[HERBLORE_RECORDS];
// Filled by init_herb_effects. Entry i describes bit i of the effect masks, and entries beyond
// HERB_EFFECTS_USED keep an empty name.
HerbEffect HerbEffects[HERB_EFFECT_COUNT];

namespace {

// The source text of one effect. The description is the wording for a plant the player recognises,
// the impression the vaguer one for an effect he has felt from a plant still disguised. The
// topical flag sends a raw effect to the list of outward uses.
struct EffectText {
    const char* name;
    const char* description;
    const char* impression;
    const char* message;
    uint8_t topical, internal;
};

// In bit order: bit i of every effect mask is entry i.
const EffectText EFFECTS[HERB_EFFECTS_USED] = {
    {"psychoactive", "makes you fall into a trance and journey to the spirit world",
     "makes the world feel like a vivid dream", "Suddenly you seem to have entered into a dream-like world.", 0, 1},
    {"nausea", "causes nausea and urge to vomit", "makes you sick in your stomach",
     "You overcome with a feeling of nausea.", 0, 1},
    {"stimulant", "increases physical activity", "cheers you up", "You feel more lively.", 0, 1},
    {"appetizing", "increases appetite", "makes you want to eat", "You feel like wanting to eat something.", 0, 1},
    {"deadly_poisonous", "is deadly poisonous", "makes you deadly sick", "You feel deadly sick.", 0, 1},
    {"poisonous", "is poisonous", "makes you very sick", "You feel very sick.", 0, 1},
    {"gut_irritating", "is mildly poisonous and irritates the stomach and throat", "makes your stomach hurt inside",
     "You feel a burning sensation in your stomach.", 0, 1},
    {"antiemetic", "reduces nausea and vomiting", "soothes a churning stomach", "Your churning stomach calms a moment.",
     0, 1},
    {"analgesic", "reduces pain", "makes you feel numb", "You feel a bit numb.", 0, 1},
    {"refrigerant", "is cooling remedy which can be helpful in the case of fevers", "makes you feel a bit cooler", "",
     0, 1},
    {"diaphoretic", "promotes sweating which can cool the body during fever and remove toxins through the skin",
     "makes you sweat more", "You notice yourself sweating unexpectedly.", 0, 1},
    {"astringent", "stops bleeding and constricts body tissues creating a barrier to infection in wounds and burns",
     "seems to do good for the wounds", "", 1, 0},
    {"anti-inflammatory", "prevents and reduces inflammation caused by sickness or in wounds",
     "seems to aid healing of wounds", "", 1, 1},
    {"vulnerary", "helps wounds to heal", "seems to be good for wounds", "", 1, 0},
    {"tonic", "nourishes the whole body helping to restore normal tone after poor diet or in convalescense",
     "seems to do good for your body", "", 0, 1},
    {"alterative", "restores normal health in long-standing conditions and bodily disorders",
     "seems to do good for your body", "", 0, 1},
    {"pectoral", "strengthens the lungs and relieves disorders of the chest", "seems to do good for the chest",
     "You find it easier to breath.", 0, 1},
    {"anti-catarrhall", "expels foul matter from the chest and throat when suffering from coughing sickness or cold",
     "makes it easier to breath", "You find it easier to breath.", 0, 1},
    {"sedative", "soothes and relaxes mind and body and is conducive to sleep", "makes you relaxed",
     "You feel pleasantly calm and relaxed.", 0, 1},
    {"depurative", "purifies and cleanses the blood helping the body to remove toxins and poisononous substances",
     "seems to help when sick", "", 0, 1},
    {"anti-microbial", "guards wounds against festering and helps to rid the body of disease-causing matter",
     "makes the wounds stay cleaner", "", 1, 1},
    {"antiseptic", "cleans wounds and prevents dirt from doing harm to damaged skin", "makes the wounds feel cleaner",
     "", 1, 0},
};

constexpr const char* HERBLORE_FILE = "HERBLORE.DAT";
constexpr const char* HERBLORE_DUMP = "kasvio_debug.txt";
// The table holds 100 records and a save writes no more: a longer file is
// not the game's, and is taken as damaged rather than read over itself.
constexpr size_t HERBLORE_FILE_MOST = sizeof(HerbloreRecord) * HERBLORE_RECORDS;

bool record_empty(const HerbloreRecord& r) { return r.plant.name[0] == 0; }

// Field comparisons: a field's text ends at its NUL or its last byte.
template <size_t N, size_t M>
bool same_field(const char (&a)[N], const char (&b)[M]) {
    // A field filled to its last byte has no NUL, so the length is bounded by the array; strcmp
    // would read on into the next field. The lengths must agree, so a name that merely begins like
    // another does not match.
    const size_t la = strnlen(a, N), lb = strnlen(b, M);
    return la == lb && std::memcmp(a, b, la) == 0;
}

// Gives up the last byte of each text field, so that code which passes the field as a plain C
// string stops inside it.
void make_nul_ended(ObjectRecord& r) {
    r.name[sizeof r.name - 1] = 0;
    r.skill[sizeof r.skill - 1] = 0;
    r.tile[sizeof r.tile - 1] = 0;
}

// The record kept by make_plant_object.
ObjectRecord kept_plant_object;

}  // namespace

// ------------------------------------------------------------ effects

void init_herb_effects() {
    // Clears the whole table first, so that the entries without a text stay empty and the loop
    // below can skip them.
    std::memset(HerbEffects, 0, sizeof HerbEffects);
    for (int i = 0; i < HERB_EFFECTS_USED; ++i) {
        HerbEffect& e = HerbEffects[i];
        copy_text(e.name, EFFECTS[i].name);
        copy_text(e.description, EFFECTS[i].description);
        copy_text(e.impression, EFFECTS[i].impression);
        copy_text(e.message, EFFECTS[i].message);
        e.topical = EFFECTS[i].topical;
        e.internal = EFFECTS[i].internal;
    }
    // The names are a developer's check of the table: they go to the debug
    // channel rather than pausing the player's start 22 times.
    for (const HerbEffect& e : HerbEffects)
        if (e.name[0]) debug_log("herbs", e.name);
}

// ------------------------------------------------------------ the file

void clear_herblore() {
    // The plant kept by make_plant_object goes too, since it was made from a record that is now
    // gone.
    std::memset(herblore, 0, sizeof herblore);
    obj_clear_record(kept_plant_object);
}

namespace {
// A file its save never listed is taken when it holds whole records.
bool herblore_file_plausible(const void*, size_t size) { return size % sizeof(HerbloreRecord) == 0; }

// The records in use, as the file holds them.
std::vector<uint8_t> herblore_file_bytes() {
    std::vector<uint8_t> bytes;
    for (const HerbloreRecord& r : herblore) {
        // Free records are left out, so the file is packed and a reload numbers the species from 0
        // in the order they stand.
        if (record_empty(r)) continue;
        const auto* b = reinterpret_cast<const uint8_t*>(&r);
        bytes.insert(bytes.end(), b, b + sizeof r);
    }
    return bytes;
}

// The knowledge of a new character, as the file of a reset holds it.
ResetFile herblore_anew() {
    // Works in the live table and hands back its bytes. read_herblore then takes them in by the
    // same path as a file read from the save.
    clear_herblore();
    herblore_from_flora();
    return ResetFile{herblore_file_bytes()};
}
}  // namespace

void read_herblore() {
    clear_herblore();
    std::vector<uint8_t> bytes;
    // A damaged file is taken from the save before; with no whole copy the
    // knowledge starts as a new character's, and the player is told.
    load_file_or_reset(HERBLORE_FILE, bytes, HERBLORE_FILE_MOST, herblore_file_plausible, herblore_anew);
    // Cleared a second time, because a reset has filled the live table by now and its records must
    // not mix with those copied in below.
    clear_herblore();
    // Bytes of an unfinished last record are dropped, and no more than the table holds are taken.
    const size_t whole = std::min<size_t>(bytes.size() / sizeof(HerbloreRecord), HERBLORE_RECORDS);
    for (size_t i = 0; i < whole; ++i) {
        HerbloreRecord& r = herblore[i];
        std::memcpy(&r, bytes.data() + i * sizeof(HerbloreRecord), sizeof r);
        // The bytes of a file need not end their text fields, so this is done before any record is
        // used.
        make_nul_ended(r.plant);
    }
}

// Writes the readable dump first and then the packed records. Only the result of the character
// file is returned; a dump that cannot be written does not fail the save.
bool write_herblore() {
    std::string dump;
    const int level = cre_skill_level(-1, "HERBLORE");
    char line[300];
    for (int i = 0; i < HERBLORE_RECORDS; ++i) {
        const HerbloreRecord& r = herblore[i];
        if (record_empty(r)) continue;
        char name[sizeof r.plant.name + 1];
        copy_field(name, sizeof name, r.plant.name, sizeof r.plant.name);
        // Loads the definition of this species, which the COMMONNESS lookup below reads from.
        hae_asciidata(name);
        format_text(line, sizeof line, "#%d [tieto:%d] %s (unid:%d) (ML:%d) (HERBLORE:%d) (COMMONNESS:%s)\n", i,
                    int(r.tieto), name, int(r.unid), int(r.ML), level, tag_value(asciidata, "COMMONNESS", "25"));
        dump += line;
    }
    // The dump is the developer's; the character file is what counts.
    write_file_atomic(HERBLORE_DUMP, dump);
    const std::vector<uint8_t> bytes = herblore_file_bytes();
    return write_character_file(HERBLORE_FILE, bytes.data(), bytes.size());
}

// Brings the item types and stored objects in line with the table, so it has to run once the table
// is filled.
void register_herbs() {
    for (int i = 0; i < HERBLORE_RECORDS; ++i)
        if (!record_empty(herblore[i])) aseta_kasvitieto(i, herblore[i].unid);
}

// ------------------------------------------------------------ making records

HerbKnowledge roll_initial_herb_knowledge(const ObjectRecord& plant) {
    hae_asciidata(plant_species_name(plant));
    int k = int(std::strtol(tag_value(asciidata, "COMMONNESS", "25"), nullptr, 10));
    int level = cre_skill_level(-1, "HERBLORE");
    if (level > 100) level = 0;
    char known_by[TAG_TEXT_BYTES];
    copy_text(known_by, tag_value(asciidata, "HERB_KNOWN", ""));
    char common_to[TAG_TEXT_BYTES];
    copy_text(common_to, tag_value(asciidata, "HERB_COMMON", ""));
    // A culture named under HERB_KNOWN knows the plant outright. One named under HERB_COMMON has
    // one chance in ten of that, and otherwise 25 more commonness for the roll below.
    if (known_by[0] && text_mentions_culture(known_by, Plr.culture)) return {1, 0};
    if (common_to[0] && text_mentions_culture(common_to, Plr.culture)) {
        if (random_below(10) == 0) return {1, 0};
        k += 25;
    }
    // The cap of 95 keeps at least five values in the draw of 100 - k further down.
    if (k > 95) k = 95;
    if (k < 0) k = 0;
    const int q = random_below(100);
    const int roll = random_below(k + level);
    // Commonness and skill widen the roll that must reach q. With k 25 and level 20 the roll is 0
    // to 44, so a q of 45 or more leaves the plant unknown.
    if (roll >= q) return {1, 0};
    // The rarer the plant, the higher the ML can be: k 25 gives 2 to 76, k 95 only 2 to 6.
    int v = random_below(100 - k) + 2;
    // A difficulty below the skill of the player is drawn again just above it, so that there is
    // something left to learn: level 40 with v 12 ends between 45 and 54.
    if (v < level) {
        const int extra = random_below(10);
        v = level + extra + 5;
    }
    if (v > 95) v = 95;
    return {0, v};
}

// A disguise code no other record carries; once all 98 are taken a repeat
// is unavoidable and the last draw stands.
static int unused_disguise_code() {
    // Codes run from 2 to 99, since 1 stands for identified. Random draws keep the codes
    // unpredictable; the scan after them finds a free one the draws have missed.
    bool used[100] = {};
    for (const HerbloreRecord& r : herblore)
        if (!record_empty(r) && r.unid >= 2 && r.unid <= 99) used[r.unid] = true;
    int code = 2;
    for (int tries = 0; tries < 1000; ++tries) {
        code = 2 + random_below(98);
        if (!used[code]) return code;
    }
    for (int c = 2; c <= 99; ++c)
        if (!used[c]) return c;
    return code;
}

// Registers a species or refreshes it. Known and ml are the pair rolled by
// roll_initial_herb_knowledge and count only for a species that is new to the table.
void herblore_store_plant(int known, int ml, const ObjectRecord& plant) {
    ObjectRecord copy = plant;
    make_nul_ended(copy);
    for (HerbloreRecord& r : herblore) {
        if (record_empty(r) || !same_field(r.plant.name, copy.name)) continue;
        // Only the plant itself is replaced. The ML, the disguise code and the effects already
        // learnt stay, so a refresh costs the player no knowledge.
        r.plant = copy;
        return;
    }
    for (HerbloreRecord& r : herblore) {
        if (!record_empty(r)) continue;
        // Wiping the free record also sets its unid to 0, so it takes up no code while
        // unused_disguise_code looks through the table.
        std::memset(&r, 0, sizeof r);
        r.plant = copy;
        r.ML = uint8_t(ml < 0 ? 0 : ml > 255 ? 255 : ml);
        r.unid = known ? 1 : uint8_t(unused_disguise_code());
        return;
    }
    // The flora's plant count is checked at start-up: a full table here
    // means a plant was registered twice under different names.
    debug_log("!herblore", "the plant-knowledge table is full");
}

// ------------------------------------------------------------ plants by name

const char* plant_species_name(const ObjectRecord& item) {
    // A whole plant carries its species in the name; other items, such as a leaf, carry it in the
    // skill field. The text lives in the ring and is overwritten once the ring comes round.
    char* out = next_ring_text();
    if (item.item_class == ITEM_PLANT) copy_field(out, TEXT_RING_BYTES, item.name, sizeof item.name);
    else copy_field(out, TEXT_RING_BYTES, item.skill, sizeof item.skill);
    return out;
}

int herblore_index_of(const ObjectRecord& plant) {
    if (plant.item_class == ITEM_PLANT) {
        for (int i = 0; i < HERBLORE_RECORDS; ++i)
            if (!record_empty(herblore[i]) && same_field(herblore[i].plant.name, plant.name)) return i;
        return -1;
    }
    // Two separate passes, so that a match on the first name of any species comes before a match
    // on the second name of one standing earlier in the table. The result is -1 when neither is
    // found.
    for (int i = 0; i < HERBLORE_RECORDS; ++i)
        if (!record_empty(herblore[i]) && same_field(herblore[i].plant.name, plant.skill)) return i;
    for (int i = 0; i < HERBLORE_RECORDS; ++i)
        if (!record_empty(herblore[i]) && same_field(herblore[i].plant.skill, plant.skill)) return i;
    return -1;
}

// Gives the plant record of the species whatever the player knows of it. On false the record of
// the caller is left untouched.
bool herblore_known_object(int index, ObjectRecord& out) {
    if (index < 0 || index >= HERBLORE_RECORDS || record_empty(herblore[index])) return false;
    out = herblore[index].plant;
    return true;
}

const char* herb_known_name(const ObjectRecord& record) {
    char* out = next_ring_text();
    if (record.item_class == ITEM_PLANT) {
        copy_field(out, TEXT_RING_BYTES, record.name, sizeof record.name);
        return out;
    }
    const int i = herblore_index_of(record);
    // An item matched by the second name gets the first name of its species here, where
    // plant_species_name would return the second.
    if (i < 0) copy_text(out, TEXT_RING_BYTES, "unknown");
    else copy_field(out, TEXT_RING_BYTES, herblore[i].plant.name, sizeof herblore[i].plant.name);
    return out;
}

// Sets the state of one species on every matching item type and stored object: 1 for identified, 2
// or more for its disguise code. The table record is not changed, so the caller sets its unid
// itself.
void aseta_kasvitieto(int index, int unid) {
    if (index < 0 || index >= HERBLORE_RECORDS || record_empty(herblore[index])) return;
    const HerbloreRecord& r = herblore[index];
    char text[200];
    format_text(text, sizeof text, "aseta_kasvitieto(%d,%d)", index, unid);
    debug_log("aktieto", text);
    char primary[sizeof r.plant.name + 1], secondary[sizeof r.plant.skill + 1];
    copy_field(primary, sizeof primary, r.plant.name, sizeof r.plant.name);
    copy_field(secondary, sizeof secondary, r.plant.skill, sizeof r.plant.skill);
    format_text(text, sizeof text, "pri: %s sec: %s", primary, secondary);
    debug_log("aktieto", text);
    const bool logging = debug_logs_on != 0;
    auto belongs = [&](const ObjectRecord& o) {
        // An item already recognised is left out, so passing a disguise code cannot take back what
        // the player has recognised.
        if (o.un_id == 1 || !obj_is_plant(o)) return false;
        return same_field(o.skill, r.plant.name) || same_field(o.skill, r.plant.skill) ||
               (o.item_class == ITEM_PLANT && same_field(o.name, r.plant.name));
    };
    char name[sizeof r.plant.name + 1];
    for (int t = 0; t < ITEM_TYPE_COUNT; ++t) {
        ObjectRecord& o = ItemTypes[t];
        if (!belongs(o)) continue;
        o.un_id = uint8_t(unid);
        // The texts are made only when they will be logged, as this runs inside a pass over the
        // whole table.
        if (logging) {
            copy_field(name, sizeof name, o.name, sizeof o.name);
            format_text(text, sizeof text, "constantobj #%d %s sai unidn %d", t, name, unid);
            debug_log("aktieto", text);
        }
    }
    bool changed = false;
    for (int s = 0; s < OBJECT_INSTANCE_COUNT; ++s) {
        ObjectRecord& o = Objects[s];
        // Class 0 marks a free place among the stored objects.
        if (o.item_class == 0 || !belongs(o)) continue;
        o.un_id = uint8_t(unid);
        changed = true;
        if (logging) {
            copy_field(name, sizeof name, o.name, sizeof o.name);
            format_text(text, sizeof text, "playerobj #%d %s sai unidn %d", s, name, unid);
            debug_log("aktieto", text);
        }
    }
    // Reported once after the pass, and only if a stored object changed; changes to the item types
    // do not count.
    if (changed) obj_store_changed();
}

// Marks the effect on all plants whose felt effects include it, because the body does not tell
// which one caused it: if two eaten plants both carry nausea, both are marked. Plants not eaten
// stay as they were.
void mark_herb_effect_known(int effect) {
    if (effect < 0 || effect >= HERB_EFFECT_COUNT) return;
    const uint32_t bit = 1u << effect;
    for (HerbloreRecord& r : herblore)
        if (!record_empty(r) && (r.experienced_effects & bit)) r.known_effects |= bit;
}

void record_felt_effects(const ObjectRecord& plant, uint32_t effects, int hour) {
    const int i = herblore_index_of(plant);
    if (i < 0) return;
    HerbloreRecord& r = herblore[i];
    // Only noted as felt here. It becomes known when the effect acts and mark_herb_effect_known
    // finds this bit.
    r.experienced_effects |= effects;
    for (int b = 0; b < HERB_EFFECT_COUNT; ++b)
        if (effects & (1u << b)) r.experience_hour[b] = uint8_t(hour);
}

// The first species that matches gives the plant. With no match, or a null name, the caller gets
// the plant of the last successful call, or a cleared record if there was none since
// clear_herblore.
void make_plant_object(const char* plant_name, ObjectRecord& out) {
    for (const HerbloreRecord& r : herblore) {
        if (record_empty(r) || !plant_name || !match_wildcards(r.plant.name, plant_name)) continue;
        PlantYields y;
        plant_yields(y, r.plant);
        kept_plant_object = y.slot[SLOT_PLANT].item;
        break;
    }
    out = kept_plant_object;
}

void pick_random_region_herb(int world_x, int world_y, ObjectRecord& out) {
    // Cleared first, so the caller gets an empty record when nothing grows here this month.
    obj_clear_record(out);
    int candidates[HERBLORE_RECORDS];
    int count = 0;
    const int month = Plr.month;
    for (int i = 0; i < HERBLORE_RECORDS; ++i) {
        const HerbloreRecord& r = herblore[i];
        if (record_empty(r)) continue;
        // The tag lookups below read the definition loaded here. The name can be passed as it
        // stands because make_nul_ended has closed the field.
        hae_asciidata(r.plant.name);
        if (tag_value(asciidata, "CULTIVATED", "")[0]) continue;
        char region[TAG_TEXT_BYTES];
        copy_text(region, tag_value(asciidata, "REGION", ""));
        if (!region_matches(region, world_x, world_y)) continue;
        // For a plant, length and full_length bound the season: 4 and 8 give months 5 to 7.
        if (!(r.plant.length + 1 <= month && month < r.plant.full_length)) continue;
        PlantYields y;
        plant_yields(y, r.plant);
        // A species with neither leaf nor flower to pick is passed over, since the result is one
        // of those two.
        if (y.slot[SLOT_LEAF].quantity <= 0 && y.slot[SLOT_FLOWER].quantity <= 0) continue;
        candidates[count++] = i;
    }
    if (count == 0) return;
    const int pick = candidates[random_below(count)];
    // Only indices were kept, so the yields of the chosen species are worked out again. The leaf
    // is preferred, and the flower is given when there is no leaf.
    PlantYields y;
    plant_yields(y, herblore[pick].plant);
    out = y.slot[SLOT_LEAF].quantity > 0 ? y.slot[SLOT_LEAF].item : y.slot[SLOT_FLOWER].item;
}
