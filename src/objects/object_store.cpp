// The object store's tables, working records and operations, and its files.
#include "objects/object_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/stubs.h"
#include "base/text_ring.h"
#include "objects/item_commands.h"
#include "objects/object_ageing.h"
#include "objects/object_names.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"

// Keeps item types and object instances in two fixed arrays and turns ids into records and back. A
// new instance takes the first free slot, after a maintenance run if the table is full;
// obj_store_record first looks for an equal record to share. Writes to a slot end in slot_changed,
// which keeps two shared helpers true to the table: the free-slot hint and the hash index used for
// merging. Bulk changes call obj_store_changed instead, and the index is then rebuilt at the next
// merge search. Many operations also pass records through current_object and type_scratch, so a
// call can replace what a caller left there.
ObjectRecord ItemTypes[ITEM_TYPE_COUNT];
ObjectRecord Objects[OBJECT_INSTANCE_COUNT];
ObjectRecord current_object;
ObjectRecord type_scratch;
uint8_t obj_table_nearly_full = 0;
// Starts at the full spacing, so the first instance to land in a high slot can ask for maintenance
// at once.
int32_t obj_new_since_maintenance = OBJ_MAINTENANCE_SPACING;
int32_t template_excluded_class = 0;
int32_t template_random_choice = 0;

namespace {

// ------------------------------------------------------------ texts of fields

// Copies a fixed field (not necessarily terminated) into a terminated buffer.
template <size_t N>
void field_text(char (&out)[N], const char* field, size_t field_size) {
    copy_field(out, N, field, field_size);
}

// Two fields equal after both are lower-cased (Latin-1 and the font's own
// umlaut capitals alike).
bool fields_equal_no_case(const char* a, size_t a_size, const char* b, size_t b_size) {
    size_t i = 0;
    // Past its size a field reads as zero, so a name filling all its bytes compares like a
    // terminated one, and the loop ends at the latest one step past the longer field.
    for (;; ++i) {
        const unsigned char ca = i < a_size ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char cb = i < b_size ? static_cast<unsigned char>(b[i]) : 0;
        if (fold_lower(ca) != fold_lower(cb)) return false;
        if (ca == 0) return true;
    }
}

// Two fields equal as exact texts (each ends at its first zero or its size).
bool fields_equal(const char* a, size_t a_size, const char* b, size_t b_size) {
    const size_t la = strnlen(a, a_size);
    const size_t lb = strnlen(b, b_size);
    // Bytes after the first zero are ignored, so leftovers of a longer earlier text make no
    // difference.
    return la == lb && std::memcmp(a, b, la) == 0;
}

template <size_t N, size_t M>
bool same_text(const char (&a)[N], const char (&b)[M]) { return fields_equal(a, N, b, M); }
template <size_t N, size_t M>
bool same_text_no_case(const char (&a)[N], const char (&b)[M]) { return fields_equal_no_case(a, N, b, M); }

void clear_reserved(ObjectRecord& r) {
    std::memset(r.reserved_1, 0, sizeof r.reserved_1);
    r.reserved_91 = 0;
    r.reserved_103 = 0;
    std::memset(r.reserved_110, 0, sizeof r.reserved_110);
    std::memset(r.reserved_150, 0, sizeof r.reserved_150);
    std::memset(r.reserved_168, 0, sizeof r.reserved_168);
}

// ------------------------------------------------------------ the slot index
// Merging a record needs the used slots that could stack with it: those of
// the same class, kind and lower-cased name. The index keeps, for a hash of
// those three, the ascending list of such slots; every candidate is still
// compared in full. Alongside: a hint of the lowest free slot from 1 (every
// slot from 1 below it is in use).

uint64_t stack_key(const ObjectRecord& r) {
    // Only what obj_can_stack requires to be equal may go into the key. Mixing in a field with
    // exceptions, such as quality, would file stackable records under different keys and they
    // would never meet. Two unlike records sharing a key do no harm, as find_stackable compares
    // them in full.
    uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ULL;
    };
    mix(r.item_class);
    const uint32_t kind = uint32_t(r.kind);
    // The kind goes in low byte first: 430 is mixed as 174, 1, 0, 0.
    for (int i = 0; i < 4; ++i) mix(uint8_t(kind >> (8 * i)));
    for (size_t i = 0; i < sizeof r.name && r.name[i]; ++i) mix(fold_lower(static_cast<unsigned char>(r.name[i])));
    return h;
}

struct SlotIndex {
    bool valid = false;
    std::unordered_map<uint64_t, std::vector<int32_t>> slots_of_key;
    // The key each slot was filed under. By the time a slot is taken out its record has been
    // overwritten, so the old key can no longer be worked out from it.
    std::vector<uint64_t> key_of_slot = std::vector<uint64_t>(OBJECT_INSTANCE_COUNT, 0);
    std::vector<uint8_t> indexed = std::vector<uint8_t>(OBJECT_INSTANCE_COUNT, 0);
};

SlotIndex& slot_index() {
    // Constructed at the first call, so it is ready whatever the order of static initialisation.
    static SlotIndex index;
    return index;
}

// Equals OBJECT_INSTANCE_COUNT once a scan has found nothing free; slot 0 is outside it and tested
// separately.
int32_t free_hint = 1;
bool table_full_warned = false;

void index_remove(SlotIndex& ix, int slot) {
    // A slot that was free before has no entry, so removing it does nothing and slot_changed need
    // not know the earlier state.
    if (!ix.indexed[size_t(slot)]) return;
    ix.indexed[size_t(slot)] = 0;
    auto found = ix.slots_of_key.find(ix.key_of_slot[size_t(slot)]);
    if (found == ix.slots_of_key.end()) return;
    std::vector<int32_t>& list = found->second;
    auto at = std::lower_bound(list.begin(), list.end(), slot);
    if (at != list.end() && *at == slot) list.erase(at);
    // Empty lists go, or the map would keep an entry for every name ever stored.
    if (list.empty()) ix.slots_of_key.erase(found);
}

// The slot must not be in the index already, or it would be listed twice; slot_changed removes it
// first and rebuild_index starts from nothing.
void index_add(SlotIndex& ix, int slot) {
    const uint64_t key = stack_key(Objects[slot]);
    ix.key_of_slot[size_t(slot)] = key;
    ix.indexed[size_t(slot)] = 1;
    std::vector<int32_t>& list = ix.slots_of_key[key];
    // A rebuild walks the slots upwards and so appends; only a reused lower slot needs the sorted
    // insert. The ascending order is what lets find_stackable stop early.
    if (list.empty() || list.back() < slot) list.push_back(slot);
    else list.insert(std::lower_bound(list.begin(), list.end(), slot), slot);
}

void rebuild_index() {
    SlotIndex& ix = slot_index();
    ix.slots_of_key.clear();
    // The old keys can stay in key_of_slot: they count only where indexed is set.
    std::fill(ix.indexed.begin(), ix.indexed.end(), 0);
    for (int slot = 0; slot < OBJECT_INSTANCE_COUNT; ++slot)
        if (Objects[slot].item_class != 0) index_add(ix, slot);
    ix.valid = true;
}

// After Objects[slot] was written through the store.
void slot_changed(int slot) {
    SlotIndex& ix = slot_index();
    if (ix.valid) {
        // Taken out and put back even when the slot stays in use, since the new record may have
        // another class, kind or name.
        index_remove(ix, slot);
        if (Objects[slot].item_class != 0) index_add(ix, slot);
    }
    // The hint only moves down here: with the hint at 120, freeing slot 37 makes it 37. Filling
    // the slot at the hint leaves it alone, and the next scan steps over it.
    if (Objects[slot].item_class == 0 && slot >= 1 && slot < free_hint) free_hint = slot;
}

// The first free slot: 0 when free, else the first from 1; -1 when none.
int first_free_slot() {
    if (Objects[0].item_class == 0) return 0;
    for (int slot = std::max(free_hint, 1); slot < OBJECT_INSTANCE_COUNT; ++slot)
        if (Objects[slot].item_class == 0) {
            free_hint = slot;
            return slot;
        }
    // Later calls on a full table then skip the scan until slot_changed or obj_store_changed
    // lowers the hint.
    free_hint = OBJECT_INSTANCE_COUNT;
    return -1;
}

// The lowest used slot below `limit` whose record stacks with r; -1 none.
int find_stackable(const ObjectRecord& r, int limit) {
    SlotIndex& ix = slot_index();
    if (!ix.valid) rebuild_index();
    // The key only narrows the search to a short list; without it each store would compare against
    // every used slot.
    auto found = ix.slots_of_key.find(stack_key(r));
    if (found == ix.slots_of_key.end()) return -1;
    for (int32_t slot : found->second) {
        // The list ascends, so nothing after this slot can lie below the limit.
        if (slot >= limit) break;
        // The stored record goes first and the new one second: obj_can_stack treats their ratings
        // differently.
        if (Objects[slot].item_class != 0 && obj_can_stack(Objects[slot], r)) return slot;
    }
    return -1;
}

void place(int slot, const ObjectRecord& r) {
    // The record must be in the slot before slot_changed runs, which reads the class and the name
    // from there.
    Objects[slot] = r;
    clear_reserved(Objects[slot]);
    slot_changed(slot);
    // Stops at 500, which means that enough new instances have come for another maintenance
    // request.
    if (obj_new_since_maintenance < OBJ_MAINTENANCE_SPACING) ++obj_new_since_maintenance;
}

void note_high_slot(int slot) {
    if (slot < OBJ_NEARLY_FULL_SLOT || obj_table_nearly_full) return;
    // Without this spacing a table that stays nearly full would ask again at every new instance.
    // After a request in slot 49,851, the next can come only when 500 more have been placed.
    if (obj_new_since_maintenance < OBJ_MAINTENANCE_SPACING) return;
    obj_table_nearly_full = 1;
    obj_new_since_maintenance = 0;
}

// No free slot: the maintenance frees what nothing refers to.
void run_maintenance_for_room() {
    object_maintenance();
    obj_new_since_maintenance = 0;
    // Any slot may have been freed, so both the index and the hint are dropped.
    obj_store_changed();
}

void report_table_full(const char* what) {
    char line[120];
    format_text(line, sizeof line, "%s: all %d object slots are in use; nothing was stored", what,
                OBJECT_INSTANCE_COUNT);
    // Logged for each failure, even when the player is not told.
    debug_log("objtable!", line);
    // While messages are suppressed the flag stays down, so a later failure can still warn the
    // player.
    if (table_full_warned || messages_suppressed) return;  // told once, when it can be seen
    table_full_warned = true;
    show_message(message_by_key("WARNING_OBJECT_TABLE_FULL"));
}

// The first free slot, after one maintenance run when there is none; -1
// (reported) when the table stays full.
int free_slot_or_report(const char* what) {
    int slot = first_free_slot();
    // Slot 0 is a real result, so the test is for zero or above.
    if (slot >= 0) return slot;
    run_maintenance_for_room();
    slot = first_free_slot();
    if (slot < 0) report_table_full(what);
    return slot;
}

bool is_blank_type(const ObjectRecord& t) {
    // One byte more than the field, as a name of 40 characters has no terminating zero.
    char name[sizeof t.name + 1];
    field_text(name, t.name, sizeof t.name);
    // Blankness goes by the name alone: a named type of class 0 is not blank and will not be
    // overwritten as a free place.
    return name[0] == 0 || std::strstr(name, "*unmatchable") != nullptr;
}

// The upper-cased name of a type (the name search's view of it).
void upper_name(const ObjectRecord& t, char (&out)[sizeof(ObjectRecord::name) + 1]) {
    size_t i = 0;
    for (; i < sizeof t.name && t.name[i]; ++i) out[i] = char(fold_upper(static_cast<unsigned char>(t.name[i])));
    out[i] = 0;
}

bool random_pick_qualifies(const ObjectRecord& t) {
    char name[sizeof t.name + 1];
    field_text(name, t.name, sizeof t.name);
    // The star also rules out the unmatchable name of a blank slot.
    if (name[0] == 0 || std::strchr(name, '*') != nullptr) return false;
    if (t.item_class == ITEM_PLANT) return false;
    return t.kind != 55 && t.kind != 61 && t.kind != 69 && t.kind != 434;
}

constexpr int RANDOM_TYPE_DRAWS = 4000;

int random_item_type() {
    // Drawing until one qualifies gives each ordinary type the same chance without building a
    // list. The limit keeps a table with few or no such types from looping for ever; the ordered
    // scan below then finds one if there is any. current_object is overwritten at each try and
    // ends up holding the type returned.
    for (int draw = 0; draw < RANDOM_TYPE_DRAWS; ++draw) {
        const int id = 1 + random_below(ITEM_TYPE_COUNT - 1);
        current_object = ItemTypes[id];
        if (random_pick_qualifies(current_object)) return id;
    }
    for (int id = 1; id < ITEM_TYPE_COUNT; ++id) {
        current_object = ItemTypes[id];
        if (random_pick_qualifies(current_object)) return id;
    }
    return 0;
}

bool name_matches(const char* upper, const char* pattern, int exact) {
    // Only the value 1 asks for an exact match; any other value searches within the name.
    if (exact == 1) return std::strcmp(upper, pattern) == 0;
    const char* at = std::strstr(upper, pattern);
    if (at == nullptr) return false;
    // The pattern must end at a space or at the end of the name, but may begin inside a word:
    // "AXE" is found in "POLEAXE" and "AXE HANDLE", not in "AXES".
    const char after = at[std::strlen(pattern)];
    return after == ' ' || after == 0;
}

bool within(float a, float b, double limit) {
    // Weights are decimal amounts kept as floats: 1.002 and 1.000 differ by
    // 0.002 as the player reads them, a few millionths less as stored.
    return std::fabs(double(a) - double(b)) < limit - 1e-6;
}

}  // namespace

// ------------------------------------------------------------ lookups

ObjectRecord& obj_record(int id, ObjectRecord& out) {
    if (obj_id_is_type(id)) {
        // The type stays behind in type_scratch, so an invalid id looked up next yields it again:
        // after id 12, id 0 gives the record of type 12.
        type_scratch = ItemTypes[id];
        out = type_scratch;
    } else if (obj_id_is_instance(id)) {
        out = Objects[id - FIRST_INSTANCE_ID];
    } else {
        out = type_scratch;
    }
    return out;
}

void obj_load_current(int id) {
    // Other invalid ids, such as 0 or 400, are not cleared but receive type_scratch through
    // obj_record.
    if (id > LAST_INSTANCE_ID) std::memset(&current_object, 0, sizeof current_object);
    else obj_record(id, current_object);
}

void obj_type_to_scratch(int id) {
    if (obj_id_is_type(id)) type_scratch = ItemTypes[id];
}

// ------------------------------------------------------------ storing

int obj_new_instance(int t) {
    // An instance id comes back without a look at its slot, so it may name a free one.
    if (t >= FIRST_INSTANCE_ID) return t <= LAST_INSTANCE_ID ? t : 0;
    if (t < 0 || t >= ITEM_TYPE_COUNT) return 0;
    const int slot = free_slot_or_report("new instance");
    if (slot < 0) return 0;
    if (slot != 0) note_high_slot(slot);
    // With t = 0 the record prepared in type_scratch is stored; any other t replaces it.
    if (t > 0) type_scratch = ItemTypes[t];
    place(slot, type_scratch);
    return FIRST_INSTANCE_ID + slot;
}

// The record is taken by value, so the maintenance between the two attempts cannot change it, even
// if the caller passed a working record or a slot.
int obj_store_record(ObjectRecord record) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        // With slot 0 free there is no lower slot to search, so the record goes straight in.
        if (Objects[0].item_class == 0) {
            place(0, record);
            return FIRST_INSTANCE_ID;
        }
        const int free = first_free_slot();
        // The search stops at the first free slot. With slots 0 to 9 used, 10 free and an equal
        // record in 25, the new one goes into 10 and gets its own id. In a full table every slot
        // is searched, so a record can still merge when nothing more could be placed.
        const int match = find_stackable(record, free < 0 ? OBJECT_INSTANCE_COUNT : free);
        if (match >= 0) return FIRST_INSTANCE_ID + match;
        if (free >= 0) {
            note_high_slot(free);
            place(free, record);
            return FIRST_INSTANCE_ID + free;
        }
        if (attempt == 0) run_maintenance_for_room();
    }
    report_table_full("store record");
    return 0;
}

int obj_store_new(ObjectRecord record) {
    const int slot = free_slot_or_report("store new");
    if (slot < 0) return 0;
    place(slot, record);
    return FIRST_INSTANCE_ID + slot;
}

// A record of class 0 frees the slot. The id keeps its own slot even if the record now equals
// another instance, since nothing is merged here.
bool obj_write_record(int id, ObjectRecord record) {
    if (!obj_id_is_instance(id)) return false;
    const int slot = id - FIRST_INSTANCE_ID;
    Objects[slot] = record;
    clear_reserved(Objects[slot]);
    slot_changed(slot);
    return true;
}

int obj_store_template(int s) {
    int target = -1;
    // A slot given outright is overwritten whatever it holds; 400 and above leave no target and
    // end in -1.
    if (s >= 0) {
        if (s < ITEM_TYPE_COUNT) target = s;
    } else {
        const bool by_kind_and_class = s < -1;
        for (int i = 1; i < ITEM_TYPE_COUNT && target < 0; ++i) {
            const ObjectRecord& t = ItemTypes[i];
            if (!same_text_no_case(t.name, current_object.name)) continue;
            if (by_kind_and_class && (t.kind != current_object.kind || t.item_class != current_object.item_class))
                continue;
            target = i;
        }
        // Runs only when no type matched, so defining a known name again replaces that type and
        // uses up no blank one.
        for (int i = 1; i < ITEM_TYPE_COUNT && target < 0; ++i)
            if (is_blank_type(ItemTypes[i])) target = i;
    }
    // Comes before the test for a target, so current_object is changed even when -1 is returned.
    if (current_object.weight > current_object.full_weight) current_object.full_weight = current_object.weight;
    if (target < 0) return -1;
    ItemTypes[target] = current_object;
    clear_reserved(ItemTypes[target]);
    return target;
}

// ------------------------------------------------------------ comparisons

bool obj_can_stack(const ObjectRecord& a, const ObjectRecord& b) {
    // Every rule must hold, so the order of the tests is free: the plain
    // numbers first, the case-blind texts last.
    if (a.item_class != b.item_class) return false;
    if (a.kind != b.kind || a.subclass != b.subclass || a.extra_a != b.extra_a || a.extra_b != b.extra_b ||
        a.symbol != b.symbol || a.MAGIC != b.MAGIC || a.extra_value != b.extra_value)
        return false;
    if (std::memcmp(a.coverage, b.coverage, sizeof a.coverage) != 0) return false;
    // state_bits, link and contents are among these, so a worn or held item, a tied leash or a
    // filled container does not merge with a plain one.
    if (a.ad_class != b.ad_class || a.state_bits != b.state_bits || a.link != b.link || a.blunt != b.blunt ||
        a.edge != b.edge || a.point != b.point || a.protection4 != b.protection4 || a.length != b.length ||
        a.full_length != b.full_length || a.effect_raw != b.effect_raw || a.contents != b.contents ||
        a.unit_price != b.unit_price || a.unit != b.unit || a.material != b.material ||
        a.ownerID != b.ownerID || a.x != b.x || a.y != b.y)
        return false;
    if (a.price != b.price) return false;
    // Weights of 1.000 and 1.002 stack for most materials but not for silver. Testing a is enough,
    // as both materials are equal by now.
    const double weight_limit = (a.material & MATERIAL_SILVER) ? 0.002 : 0.003;
    if (!within(a.weight, b.weight, weight_limit) || !within(a.full_weight, b.full_weight, 0.003)) return false;
    if (a.quality != b.quality) {
        // An ungraded record stacks with a known grade of 0 or 3.
        auto known_zero_or_three = [](uint8_t q) {
            // The grade must be marked as known: quality 0 stacks with 0x80 and 0x83, but not with
            // 0x03 or 0x84.
            const int grade = q & OBJ_GRADE_MASK;
            return (q & OBJ_GRADE_KNOWN) != 0 && (grade == 0 || grade == 3);
        };
        const bool excepted = (a.quality == 0 && known_zero_or_three(b.quality)) ||
                              (b.quality == 0 && known_zero_or_three(a.quality));
        if (!excepted) return false;
    }
    // Food keeps well for 50 days and more: such ages count as one.
    if (a.spoilage_days != b.spoilage_days &&
        !(a.item_class == ITEM_FOOD && a.spoilage_days >= 50 && b.spoilage_days >= 50))
        return false;
    // Class and kind already agree, so b is a plant whenever a is.
    if (obj_is_plant(a) && a.un_id != b.un_id) return false;
    if (a.rating != b.rating) {
        const bool lenient_class =
            a.item_class != ITEM_SKIN && a.item_class != ITEM_TOOL && a.item_class != ITEM_FOOD;
        // Only the new record's rating is limited, so the order of the arguments matters: a stored
        // weapon rated 150 takes in a new one rated 100, but not the other way round.
        if (!(b.rating <= 140 && lenient_class)) return false;
    }
    if (a.ownflag != b.ownflag) {
        // Excuses only a record with no ownership bits against one marked so; two different
        // non-zero flags never stack.
        const bool excepted = (a.ownflag == 0 && (b.ownflag & OWN_NOT_VILLAGE_GOODS)) ||
                              (b.ownflag == 0 && (a.ownflag & OWN_NOT_VILLAGE_GOODS));
        if (!excepted) return false;
    }
    if ((a.tile[0] != 0 || b.tile[0] != 0) && !same_text(a.tile, b.tile)) return false;
    // The name is compared again although the index already grouped by it, because equal keys do
    // not prove equal names.
    return same_text_no_case(a.name, b.name) && same_text_no_case(a.skill, b.skill);
}

void obj_set_quality(int grade, ObjectRecord& record) {
    const int g = std::clamp(grade, 0, 5);
    // Grade 7 on a quality of 0x81 is clamped to 5 and gives 0x85: the known bit survives.
    record.quality = uint8_t((record.quality & ~OBJ_GRADE_MASK) | g);
}

// ------------------------------------------------------------ item types

ObjectRecord& obj_template_by_kind(int k, ObjectRecord& out) {
    // Only name, class and kind are cleared; with no match the other fields keep what out held
    // before, so test item_class first.
    std::memset(out.name, 0, sizeof out.name);
    out.item_class = 0;
    out.kind = 0;
    int matches[100];
    int count = 0;
    // Starts at slot 0, unlike the searches by name, so a type that no id names can be found here.
    for (int i = 0; i < ITEM_TYPE_COUNT && count < 100; ++i) {
        const ObjectRecord& t = ItemTypes[i];
        if (t.kind != k || t.item_class == 0 || int(t.item_class) == template_excluded_class) continue;
        matches[count++] = i;
        if (!template_random_choice) break;
    }
    if (count > 0) out = ItemTypes[matches[template_random_choice ? random_below(count) : 0]];
    template_excluded_class = 0;
    template_random_choice = 0;
    return out;
}

int obj_template_by_name(const char* pattern, int exact) {
    char wanted[500];
    copy_text(wanted, upper_case_copy(pattern ? pattern : ""));
    // An empty pattern would be found at the start of every name and so match the blank ones.
    // current_object is left alone here.
    if (wanted[0] == 0) return 0;
    if (std::strcmp(wanted, "*RANDOM*") == 0) return random_item_type();
    char upper[sizeof(ObjectRecord::name) + 1];
    int count = 0;
    for (int i = 1; i < ITEM_TYPE_COUNT; ++i) {
        upper_name(ItemTypes[i], upper);
        if (name_matches(upper, wanted, exact)) ++count;
    }
    if (count == 0) {
        // Go by the returned 0, not by current_object, which now holds type 399 whether or not it
        // resembles the pattern.
        current_object = ItemTypes[ITEM_TYPE_COUNT - 1];  // the last one examined
        return 0;
    }
    // The first pass counts, the second stops at the chosen match: with three matches and a draw
    // of 1, the second is returned. Both passes must use the same test, or the count would not
    // fit.
    const int nth = random_below(count) + 1;
    int seen = 0;
    for (int i = 1; i < ITEM_TYPE_COUNT; ++i) {
        upper_name(ItemTypes[i], upper);
        if (name_matches(upper, wanted, exact) && ++seen == nth) {
            current_object = ItemTypes[i];
            return i;
        }
    }
    return 0;
}

void obj_clear_record(ObjectRecord& record) {
    std::memset(&record, 0, sizeof record);
    copy_text(record.skill, NO_SKILL);
    // The address tells whether the record is a slot of Objects or a working copy; integers are
    // compared because ordering pointers into unrelated objects is unspecified. An offset of 344
    // bytes is slot 2. The zeroing above must come first, so that slot_changed sees class 0 and
    // frees the slot.
    const auto at = reinterpret_cast<uintptr_t>(&record);
    const auto first = reinterpret_cast<uintptr_t>(&Objects[0]);
    const auto end = reinterpret_cast<uintptr_t>(&Objects[OBJECT_INSTANCE_COUNT]);
    if (at >= first && at < end) slot_changed(int((at - first) / sizeof(ObjectRecord)));
}

void obj_clear_staging() {
    obj_clear_record(current_object);
    // Set after the clearing, which would wipe it.
    copy_text(current_object.name, UNMATCHABLE_NAME);
}

void obj_clear_reserved(ObjectRecord& record) { clear_reserved(record); }

bool obj_is_plant(const ObjectRecord& record) {
    if (record.item_class == ITEM_PLANT) return true;
    const int k = record.kind;
    return k == 61 || (k >= 430 && k <= 438) || k == 513;
}

bool obj_is_shield(const ObjectRecord& record) {
    char skill[sizeof record.skill + 1];
    field_text(skill, record.skill, sizeof record.skill);
    return std::strcmp(skill, "SHIELD") == 0;
}

int count_object_instances() {
    // Counted from the table itself, a walk over all slots, so the result does not depend on the
    // index.
    int used = 0;
    for (const ObjectRecord& r : Objects)
        if (r.item_class != 0) ++used;
    return used;
}

// ------------------------------------------------------------ the store's state

void obj_store_changed() {
    // Nothing is rebuilt yet, so repeated calls cost little; the next find_stackable does the
    // work.
    slot_index().valid = false;
    free_hint = 1;
}

bool obj_store_check() {
    int stray = -1;
    // Every slot from 1 below the hint must be in use; a free one there would never be handed out.
    for (int slot = 1; slot < free_hint && slot < OBJECT_INSTANCE_COUNT && stray < 0; ++slot)
        if (Objects[slot].item_class == 0) stray = slot;
    const SlotIndex& ix = slot_index();
    // An index marked invalid has nothing to check, as it will be rebuilt before use.
    for (int slot = 0; ix.valid && slot < OBJECT_INSTANCE_COUNT && stray < 0; ++slot) {
        const bool used = Objects[slot].item_class != 0;
        // Finds a direct change only if it touched the class, kind or name; the index does not
        // depend on the other fields.
        if (used != (ix.indexed[size_t(slot)] != 0) || (used && ix.key_of_slot[size_t(slot)] != stack_key(Objects[slot])))
            stray = slot;
    }
    if (stray < 0) return true;
    // A writer went round the store: its hint and index no longer describe
    // the table, so new records would skip a free slot or miss their stack.
    char line[120];
    format_text(line, sizeof line, "object slot %d was changed without the store knowing; its index is made anew",
                stray);
    debug_log("objstore!", line);
    obj_store_changed();
    return false;
}

void reset_object_store() {
    std::memset(ItemTypes, 0, sizeof ItemTypes);
    std::memset(Objects, 0, sizeof Objects);
    std::memset(&current_object, 0, sizeof current_object);
    std::memset(&type_scratch, 0, sizeof type_scratch);
    std::memset(&naming_scratch, 0, sizeof naming_scratch);
    obj_table_nearly_full = 0;
    obj_new_since_maintenance = OBJ_MAINTENANCE_SPACING;
    template_excluded_class = 0;
    template_random_choice = 0;
    // Lets the next game warn once again.
    table_full_warned = false;
    reset_object_maintenance();
    obj_store_changed();
}

// ------------------------------------------------------------ files

bool save_object_store(const std::string& path) {
    // Cleared in the live table; the stacking key ignores these bytes, so the index stays valid.
    for (ObjectRecord& r : Objects) clear_reserved(r);
    return write_records(path, Objects, OBJECT_INSTANCE_COUNT);
}

bool save_item_types(const std::string& path) {
    for (ObjectRecord& r : ItemTypes) clear_reserved(r);
    return write_records(path, ItemTypes, ITEM_TYPE_COUNT);
}

void clear_object_store() {
    std::memset(Objects, 0, sizeof Objects);
    obj_store_changed();
}

int load_object_store(const std::string& path) {
    FILE* file = open_file_ci(path, "rb");
    if (file == nullptr) return -1;
    // Only whole records count. A file of 430 bytes gives 2, and the half record read into slot 2
    // is zeroed with the rest below. If the file did not open, Objects still holds its earlier
    // contents.
    const size_t count = std::fread(Objects, sizeof(ObjectRecord), OBJECT_INSTANCE_COUNT, file);
    std::fclose(file);
    if (count < size_t(OBJECT_INSTANCE_COUNT))
        std::memset(&Objects[count], 0, sizeof(ObjectRecord) * (size_t(OBJECT_INSTANCE_COUNT) - count));
    objects_loaded(int(count));
    return int(count);
}

void objects_loaded(int records) {
    char name[sizeof(ObjectRecord::name) + 1];
    char line[100];
    if (records > OBJECT_INSTANCE_COUNT) records = OBJECT_INSTANCE_COUNT;
    for (int i = 0; i < records; ++i) {
        // Copied before the test for a free slot, so current_object ends up as the last record
        // read, even a blank one.
        current_object = Objects[i];
        if (current_object.item_class == 0) continue;
        field_text(name, current_object.name, sizeof current_object.name);
        format_text(line, sizeof line, "#%d/%d %s", i, OBJECT_INSTANCE_COUNT, name);
        debug_log("readguy", line);
    }
    // Without this, merging would search an index that still describes the table before the load.
    obj_store_changed();
}
