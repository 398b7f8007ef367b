/*
 * Keeps the player's debts to a village and the pool of goods its people bring home. Functions
 * given a village number make it current first and then work on CurVillage, while those given a
 * record change only that record's entries. The state of a debt (has_debt, its age and level, the
 * ban for special goods) is derived from the entries by refresh_village_debts, so a change to the
 * entries needs that call after it. Goods go from cre_store_goods to the village's stores, what
 * finds no place waits in the pool, and flush_village_pool tries again once the village lies on
 * the loaded map.
 */
#include "society/village_debts.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/text_ring.h"
#include "creatures/creature_inventory.h"
#include "creatures/creature_society.h"
#include "game/goods_storage.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "objects/object_values.h"
#include "objects/ownership.h"
#include "society/standing.h"

namespace {

// Pool counts are kept in a byte, so no slot can hold more than this.
constexpr int POOL_SLOT_MOST = 255;
constexpr uint8_t OBJ_UNPAID = 0x01;

void logd(const char* text) { debug_log("villages", text); }

// A formatted line on the villages' debug channel (the format a literal).
#define VILLAGE_LOG(...)                                  \
    do {                                                  \
        char village_log_text_[300];                      \
        format_text(village_log_text_, sizeof village_log_text_, __VA_ARGS__); \
        logd(village_log_text_);                          \
    } while (0)

// Zeroing the entry also zeroes in_use, which is what makes it free for the next debt.
void clear_debt(VillageDebt& d) { std::memset(&d, 0, sizeof d); }

// Whether a debt entry is for the same thing as the object paid with.
bool debt_matches(const VillageDebt& d, int object_id, const ObjectRecord& paid) {
    // The same id matches before any record is read, so a debt can be paid off even when its id is
    // no longer valid.
    if (d.object_id == object_id) return true;
    if (!obj_id_is_valid(d.object_id) || !obj_id_is_valid(object_id)) return false;
    ObjectRecord owed;
    obj_record(d.object_id, owed);
    if (owed.item_class == 0 || paid.item_class == 0) return false;
    // Held in hand or worn, a thing is still the same thing.
    ObjectRecord as_paid = paid;
    // Both sides are local copies: the masking serves the comparison alone and never reaches the
    // stored objects.
    owed.state_bits &= uint8_t(~(HELD_BITS | OBJ_WORN));
    as_paid.state_bits &= uint8_t(~(HELD_BITS | OBJ_WORN));
    if (obj_can_stack(owed, as_paid)) return true;
    // Two objects of kind 55 that don't stack still match when they hold the same contents.
    return owed.kind == 55 && paid.kind == 55 && owed.contents == paid.contents;
}

// The village's centre, or its first listed cell; false with neither.
bool village_cell(const VillageRecord& v, int& wx, int& wy) {
    // A centre at 0, 0 counts as no centre; in the list of cells an x of 0 marks an unused one.
    if (!(v.isox == 0 && v.isoy == 0)) {
        wx = v.isox;
        wy = v.isoy;
        return true;
    }
    for (int i = 0; i < VILLAGE_CELLS; ++i)
        if (v.cell_x[i] != 0) {
            wx = v.cell_x[i];
            wy = v.cell_y[i];
            return true;
        }
    return false;
}

// Raw yields that villagers bring home (kinds 432-435) become their
// products; the count is changed to what the yield gives.
void make_products(ObjectRecord& rec, int& count) {
    if (rec.kind < 432 || rec.kind > 435 || count < 1) return;
    // A quarter of the count is sure, and three draws of 0 to quarter - 1 come on top: 40 gives 10
    // to 37. Fewer than 4 make the quarter 0, and the guard keeps random_below from being asked
    // for a number below 0.
    const int quarter = count / 4;
    int q = quarter;
    for (int i = 0; i < 3; ++i) q += quarter > 0 ? random_below(quarter) : 0;
    const float factor = rec.rating > 0 ? float(rec.rating) : 1.0f;
    const float r = float(q) * factor;
    // Kind 433 keeps its record and only its count changes; the count may become 0, which
    // flush_village_pool takes as nothing gained.
    if (rec.kind == 433) {
        count = q;
    } else if (rec.kind == 434) {
        // Kind 434 gives 1 to 3 pieces, by the yield times the rating. At r = 12, subclass 2 gives
        // 1 to 3 pieces and the others just 1, since their first step is at 15.
        int n = 1;
        if (rec.subclass == 2) {
            if (r >= 15) n = 2;
            else if (r >= 10) n = 1 + random_below(3);
            else if (r >= 5) n = 1 + random_below(2);
        } else {
            if (r >= 45) n = 2 + random_below(2);
            else if (r >= 30) n = 1 + random_below(3);
            else if (r >= 15) n = 1 + random_below(2);
        }
        count = n;
    } else {
        // Kinds 432 and 435 turn into a single object 350, however many there were. Its weight is
        // its full rating when the yield beats half of that, otherwise the half: with a rating of
        // 8, r = 10 gives 8 and r = 3 gives 4.
        ObjectRecord made;
        obj_record(350, made);
        if (made.item_class != 0) {
            const float type_factor = made.rating > 0 ? float(made.rating) : 1.0f;
            const float half = type_factor / 2.0f;
            made.weight = r > half ? type_factor : half;
            rec = made;
        }
        count = 1;
    }
}

}  // namespace

// ------------------------------------------------------------ debts

int add_item_debt(int object_id, int count) {
    // Failure is -1000, for a count below 1 or a full list. A debt added to an existing entry
    // returns 1, a new one the index of its entry. The derived debt state is not refreshed here;
    // add_village_item_debt does that.
    if (count < 1) return -1000;
    VillageRecord& v = CurVillage;
    ObjectRecord rec;
    obj_record(object_id, rec);
    const float value = obj_id_is_valid(object_id) ? obj_value(rec) : 0.0f;
    // The whole list is searched for the same id before a free entry is taken, or a gap early in
    // the list would split one debt in two. The old stamp stays, so the debt's age runs from the
    // first piece. Value is added at today's price: 3 pieces at 2.0 and later 2 at 2.5 make 5
    // pieces worth 11.0.
    for (int i = 0; i < VILLAGE_DEBTS; ++i) {
        VillageDebt& d = v.item_debts[i];
        if (!d.in_use || d.object_id != object_id) continue;
        d.count += count;
        d.total_value += value * float(count);
        return 1;
    }
    for (int i = 0; i < VILLAGE_DEBTS; ++i) {
        VillageDebt& d = v.item_debts[i];
        if (d.in_use) continue;
        clear_debt(d);
        d.in_use = 1;
        d.object_id = object_id;
        d.count = count;
        d.total_value = value * float(count);
        d.stamp = Plr.total_minutes;
        return i;
    }
    return -1000;
}

// Applies to one entry the test remitemdebt uses, so both agree on what pays for what. With the
// class zeroed, an invalid id can match by equal id alone.
bool debt_entry_matches(const VillageDebt& debt, int object_id) {
    if (!debt.in_use) return false;
    ObjectRecord paid;
    obj_record(object_id, paid);
    if (!obj_id_is_valid(object_id)) paid.item_class = 0;
    return debt_matches(debt, object_id, paid);
}

int add_village_item_debt(int32_t village, int object_id, int count) {
    if (village < 1) return -1000;
    set_current_village(village);
    const int entry = add_item_debt(object_id, count);
    refresh_village_debts(CurVillage);
    return entry;
}

// Returns 1 when the whole count went into debts, 0 when some was left over or the village
// couldn't be made current. Paying 5 against matching entries of 2 and 4 clears the first and
// leaves 1 in the second.
int remitemdebt(int32_t village, int object_id, int count) {
    if (village < 0) return 0;
    set_current_village(village);
    // Village 0 passes the test above, so the switch itself is checked before any entry is
    // touched.
    if (cur_village_id != village) return 0;
    logd("rem itemdebt");
    VillageRecord& v = CurVillage;
    int left = count;
    // Object -1 with a count of 1 is the call for wiping every debt of the village, whatever it
    // was for.
    if (object_id == -1 && count == 1) {
        for (VillageDebt& d : v.item_debts) clear_debt(d);
        left = 0;
    } else {
        ObjectRecord paid;
        obj_record(object_id, paid);
        if (!obj_id_is_valid(object_id)) paid.item_class = 0;
        for (int i = 0; i < VILLAGE_DEBTS && left > 0; ++i) {
            VillageDebt& d = v.item_debts[i];
            if (!d.in_use || !debt_matches(d, object_id, paid)) continue;
            if (d.count <= left) {
                left -= d.count;
                clear_debt(d);
                continue;
            }
            // What is left of the debt keeps the unit value it was made with.
            const float unit = d.count > 0 ? d.total_value / float(d.count) : 0.0f;
            d.count -= left;
            d.total_value = unit * float(d.count);
            left = 0;
        }
    }
    refresh_village_debts(v);
    logd(v.has_debt ? "still got debt" : "no debt no more");
    return left <= 0 ? 1 : 0;
}

// Derives the debt state afresh from the entries, and on the way frees those whose object is gone,
// has no class or has no name. Such a debt vanishes unpaid and adds nothing to the total or the
// age.
void refresh_village_debts(VillageRecord& v) {
    v.has_debt = 0;
    bool special = false;
    bool any = false;
    int32_t oldest = 0;
    float total = 0.0f;
    for (VillageDebt& d : v.item_debts) {
        if (!d.in_use) continue;
        ObjectRecord rec;
        obj_record(d.object_id, rec);
        if (!obj_id_is_valid(d.object_id) || rec.item_class == 0 || rec.name[0] == 0) {
            clear_debt(d);
            continue;
        }
        if (rec.special_kind & OBJ_SPECIAL_KIND) special = true;
        // The first entry kept sets the oldest stamp whatever its value, so the starting 0 is
        // never mistaken for a real time.
        if (!any || d.stamp < oldest) oldest = d.stamp;
        any = true;
        total += d.total_value;
        VILLAGE_LOG("debti: %s * %d", rec.name, int(d.count));
    }
    // A ban for a special item holds while any such debt is open.
    if (special && v.trade_ban == 0) v.trade_ban = 2;
    // Only the value 2 is set and lifted here. A ban of another value is neither overwritten nor
    // ended by paying the debt.
    if (!special && v.trade_ban == 2) v.trade_ban = 0;
    if (any) {
        v.has_debt = 1;
        v.debt_age = Plr.total_minutes - oldest;
        // The bounds belong to the lower level: a total of exactly 16 is level 1 and exactly 400
        // is level 2.
        v.debt_level = total > 400.0f ? 3 : total > 16.0f ? 2 : 1;
        logd("debtrefresh: got debt");
    } else {
        v.debt_age = 0;
        v.debt_level = 0;
    }
}

// Adds up the values as they were entered, without pricing the objects again.
float total_debt_value(const VillageRecord& v) {
    float total = 0.0f;
    for (const VillageDebt& d : v.item_debts)
        if (d.in_use) total += d.total_value;
    return total;
}

// Drops the debts without payment: an instance loses its unpaid bit, but its ownerID is left as it
// was. The derived debt state stays old until refresh_village_debts runs.
void remove_all_item_debts(VillageRecord& v) {
    for (VillageDebt& d : v.item_debts) {
        if (!d.in_use) continue;
        if (obj_id_is_instance(d.object_id)) {
            ObjectRecord rec;
            obj_record(d.object_id, rec);
            if (rec.item_class != 0) {
                rec.ownflag &= uint8_t(~OBJ_UNPAID);
                obj_write_record(d.object_id, rec);
            }
        }
        clear_debt(d);
    }
}

namespace {

// Clears the village's marks of the given bits from the instance: true when
// it carried one.
bool clear_owed_marks(int id, int32_t village, uint8_t bits) {
    // Callers may pass whatever a record's contents field holds, so an id that is no instance is
    // turned away here before any record is read or written.
    if (!obj_id_is_instance(id)) return false;
    ObjectRecord rec;
    obj_record(id, rec);
    if (rec.item_class == 0 || rec.ownerID != village || !(rec.ownflag & bits)) return false;
    rec.ownflag &= uint8_t(~bits);
    obj_write_record(id, rec);
    return true;
}

}  // namespace

// Works in two passes: the first clears the marks on the objects in the debts and on their
// contents, noting kind and name before each entry is wiped; the second uses those notes to find
// pieces split off. The caller has to refresh the derived debt state.
void settle_all_item_debts(VillageRecord& v) {
    struct Paid {
        int32_t kind;
        char name[sizeof(ObjectRecord{}.name)];
    };
    std::vector<Paid> paid;
    for (VillageDebt& d : v.item_debts) {
        if (!d.in_use) continue;
        ObjectRecord rec;
        obj_record(d.object_id, rec);
        if (obj_id_is_valid(d.object_id) && rec.item_class != 0) {
            Paid p{rec.kind, {}};
            std::memcpy(p.name, rec.name, sizeof p.name);
            paid.push_back(p);
            clear_owed_marks(d.object_id, v.soc, OWN_OWED_BITS);
            clear_owed_marks(rec.contents, v.soc, OWN_OWED_BITS);
        }
        clear_debt(d);
    }
    // With nothing noted there is nothing to compare, and the walk over the whole instance table
    // is spared.
    if (paid.empty()) return;
    // The goods paid for may have split into records of their own since
    // (worn, or one taken in hand): those still marked unpaid are paid too.
    // Goods of the same name taken out of sight were never in the debt and
    // stay the village's.
    for (int id = FIRST_INSTANCE_ID; id <= LAST_INSTANCE_ID; ++id) {
        const ObjectRecord& rec = Objects[id - FIRST_INSTANCE_ID];
        if (rec.item_class == 0 || rec.ownerID != v.soc || !(rec.ownflag & OWN_UNPAID)) continue;
        for (const Paid& p : paid)
            if (rec.kind == p.kind && std::strncmp(rec.name, p.name, sizeof p.name) == 0) {
                clear_owed_marks(id, v.soc, OWN_UNPAID);
                break;
            }
    }
}

// Setting the state also drops a running deadline, so it must come before
// set_debt_collection_deadline, not after it.
void set_debt_collection_state(int32_t village, int state) {
    if (village < 1) return;
    set_current_village(village);
    CurVillage.perinta = uint8_t(std::clamp(state, 0, 255));
    CurVillage.collection_deadline = 0;
    CurVillage.collection_level = 0;
}

void set_debt_collection_deadline(int32_t village, int minutes, int level) {
    if (village < 1) return;
    set_current_village(village);
    // A deadline of 0 means none is set. The first one stands: later calls change neither time nor
    // level until the state is set again or the collection is cleared.
    if (CurVillage.collection_deadline != 0) return;
    CurVillage.collection_deadline = Plr.total_minutes + minutes;
    CurVillage.collection_level = uint8_t(std::clamp(level, 0, 255));
}

// Unlike set_debt_collection_state, this also takes the collecting flag off the village.
void clear_debt_collection(int32_t village) {
    if (village < 1) return;
    set_current_village(village);
    CurVillage.state_flags &= ~VILLAGE_COLLECTING;
    CurVillage.collection_level = 0;
    CurVillage.perinta = 0;
    CurVillage.collection_deadline = 0;
}

// Returns how badly the village takes it, 0 to 3. The count maksuhairiot grows by 1, or by the
// debt level + 1 when there was a debt. Up to 1 gives 0, 2 to 4 give 1, 5 to 9 give 2 and 10 or
// more give 3; debt level 2 gives at least 2, and level 3 gives 3. A level 1 debt on a count of 3
// makes 5, so the result is 2.
int forgive_village_debt(int32_t village) {
    if (village < 1) return 0;
    set_current_village(village);
    VillageRecord& v = CurVillage;
    stamp_village_incident();
    refresh_village_debts(v);
    // The level is read after one refresh, so dead entries don't count, and before the debts are
    // wiped, since the second refresh brings it down to 0.
    const int b = v.debt_level;
    v.suspicion = uint8_t(std::min(255, v.suspicion + b + 1));
    int c = 0, d = 1;
    if (v.has_debt) {
        logd("Still got debt!");
        // The sum must be taken before the entries are cleared, or nothing would be added to
        // everdebt.
        v.everdebt += total_debt_value(v);
        remove_all_item_debts(v);
        refresh_village_debts(v);
        VILLAGE_LOG("debt forgiven - everdebt now %.2f (debt level before: %d after %d)", double(v.everdebt), b,
             int(v.debt_level));
        clear_debt_collection(village);
        // Called for its side effect: it brings displaced_goods up to date, and the result is not
        // needed.
        village_has_displaced_items(village);
        c = b == 2 ? 2 : b == 3 ? 3 : 0;
        d = b + 1;
    }
    const int D = std::min(255, v.maksuhairiot + d);
    v.maksuhairiot = uint8_t(D);
    if (D > 1 && c < 1) c = D < 5 ? 1 : 2;
    else if (c < 2 && D > 4) c = 2;
    const int result = (c < 3 && D > 9) ? 3 : c;
    // Only a village with thefts on record banishes, and only for results 2 and 3.
    if (v.theft_mark || v.thefts) {
        if (result == 2) banish_player(result, 7);
        else if (result == 3) banish_player(result, 30);
    }
    VILLAGE_LOG("maksuhairiot: %d", D);
    return result;
}

// ------------------------------------------------------------ displaced goods

int is_displaced_village_item(int map_index, int32_t village) {
    // An item counts only when it belongs to this village and its record names a home cell (x not
    // 0). In another world cell it is displaced; in its own cell it is still displaced unless it
    // lies on one of the five terrain codes listed at the end.
    if (!map_index_valid(map_index) || village < 1) return 0;
    const MapObject& o = Data[map_index];
    if (o.TYPE != MK_ITEM || !obj_id_is_valid(o.DATA)) return 0;
    ObjectRecord rec;
    obj_record(o.DATA, rec);
    if (rec.item_class == 0 || rec.ownerID != village || rec.x == 0) return 0;
    const int wx = world_x_of(o.x), wy = world_y_of(o.y);
    if (wx != rec.x || wy != rec.y) return 1;
    const uint8_t code = terrain_at(o.x, o.y);
    return (code == 19 || code == 28 || code == 40 || code == 95 || code == 240) ? 0 : 1;
}

// Stops at the first displaced item and keeps the answer in displaced_goods. It sees just the
// objects in the map's table, so the answer holds for the map now loaded.
int village_has_displaced_items(int32_t village) {
    if (village < 1) return 0;
    set_current_village(village);
    int found = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT && !found; ++i) {
        if (Data[i].TYPE == KIND_UNUSED) break;
        if (is_displaced_village_item(i, village)) found = 1;
    }
    CurVillage.displaced_goods = uint8_t(found);
    return found;
}

// ------------------------------------------------------------ goods pool

bool add_to_village_pool(int object_id, int32_t village, int count) {
    if (count < 1 || village < 1 || !obj_id_is_valid(object_id)) return false;
    set_current_village(village);
    VillageRecord& v = CurVillage;
    ObjectRecord rec;
    obj_record(object_id, rec);
    for (int i = 0; i < VILLAGE_POOL_SLOTS; ++i) {
        if (v.pool_counts[i] == 0 || v.pool_ids[i] != object_id) continue;
        // A slot is topped up only while the sum stays below 255: 200 takes 54 more, but 55 go to
        // a fresh slot as a whole.
        if (v.pool_counts[i] + count < POOL_SLOT_MOST) {
            v.pool_counts[i] = uint8_t(v.pool_counts[i] + count);
            VILLAGE_LOG("vilpool #%d: %s count incr. to %d", i, rec.name, int(v.pool_counts[i]));
            return true;
        }
    }
    // Counts above a slot's most spill into further slots; all of it fits
    // or none of it is taken.
    int free_slots = 0;
    for (int i = 0; i < VILLAGE_POOL_SLOTS; ++i)
        if (v.pool_counts[i] == 0) ++free_slots;
    // Rounds up: 600 pieces need 854 / 255 = 3 slots, filled with 255, 255 and 90. Checking this
    // before the first write is what keeps a refusal from leaving half the goods behind.
    const int needed = (count + POOL_SLOT_MOST - 1) / POOL_SLOT_MOST;
    if (needed > free_slots) return false;
    int left = count;
    for (int i = 0; i < VILLAGE_POOL_SLOTS && left > 0; ++i) {
        if (v.pool_counts[i] != 0) continue;
        const int n = std::min(left, POOL_SLOT_MOST);
        v.pool_ids[i] = object_id;
        v.pool_counts[i] = uint8_t(n);
        left -= n;
        VILLAGE_LOG("vilpool #%d: %s add %d", i, rec.name, n);
    }
    return true;
}

void flush_village_pool(int32_t village) {
    if (village < 1) return;
    set_current_village(village);
    VillageRecord& v = CurVillage;
    int wx, wy;
    // The pool stays untouched on the world map, for a village without any cell, and when its cell
    // has no part in the loaded map.
    if (is_world_map() || !village_cell(v, wx, wy)) return;
    if (world_cell_local_rect(wx, wy).w == 0) return;
    const int dx = wx - Plr.zoom_origin_x, dy = wy - Plr.zoom_origin_y;
    for (int i = 0; i < VILLAGE_POOL_SLOTS; ++i) {
        if (v.pool_counts[i] == 0) continue;
        if (!obj_id_is_valid(v.pool_ids[i])) {
            v.pool_ids[i] = 0;
            v.pool_counts[i] = 0;
            continue;
        }
        ObjectRecord rec;
        obj_record(v.pool_ids[i], rec);
        int count = v.pool_counts[i];
        // Works on a copy of the record, so the result has to be stored as an object of its own
        // before it can be laid down.
        make_products(rec, count);
        rec.ownflag &= uint8_t(~0x07);
        const int id = count > 0 ? obj_store_record(rec) : 0;
        // Two cases meet here: a yield that came to nothing, such as 3 pieces of kind 433, empties
        // its slot, while goods that could not be stored as a record keep theirs for another try.
        if (id == 0) {
            if (count <= 0) {
                v.pool_ids[i] = 0;
                v.pool_counts[i] = 0;
            }
            continue;
        }
        VILLAGE_LOG("flush %s * %d", rec.name, count);
        const int stored = std::clamp(store_goods_in_area(count, id, dx, dy), 0, count);
        if (stored >= count) {
            v.pool_ids[i] = 0;
            v.pool_counts[i] = 0;
        } else {
            // Kept for a later flush, as the goods they have become.
            v.pool_ids[i] = id;
            v.pool_counts[i] = uint8_t(std::min(count - stored, POOL_SLOT_MOST));
        }
    }
}

// Every lot taken from the villager must end somewhere: in the stores, the pool, his own load
// again, or on the ground at his feet. The result 1 says only that he belongs to a village, not
// that anything was stored.
int cre_store_goods(int creature) {
    if (creature < 0 || !cre_is_villager(creature)) return 0;
    const int32_t village = cre_group_id(creature);
    if (village < 1) return 0;
    int ids[20], counts[20];
    const int n = cre_take_stored_goods(creature, ids, counts, 20);
    set_current_village(village);
    int wx = 0, wy = 0;
    // A village with no cell has nowhere to store, so everything goes straight to the pool.
    const bool placed = village_cell(CurVillage, wx, wy);
    for (int i = 0; i < n; ++i) {
        const int stored = placed ? store_goods_in_area(counts[i], ids[i], wx - Plr.zoom_origin_x, wy - Plr.zoom_origin_y) : 0;
        const int left = counts[i] - stored;
        // What finds no place is gathered for the village to store later;
        // what a full pool can't take the villager carries on as the
        // village's goods (or, when he can't, leaves where he stands).
        if (left <= 0 || add_to_village_pool(ids[i], village, left)) continue;
        if (cre_add_item_tagged(creature, ids[i], left, CRE_GOODS_NOT_OWN)) continue;
        put_object_on_map(MK_ITEM, creature_x(creature), creature_y(creature), ids[i], left);
    }
    return 1;
}

// ------------------------------------------------------------ terrain tests

bool letter_terrain_near(int x, int y) {
    // Looks at 7 columns by 5 rows, from the square's own row downwards; rows above it are not
    // searched. The letter h is not among the codes.
    for (int yy = y; yy <= y + 4; ++yy)
        for (int xx = x - 3; xx <= x + 3; ++xx) {
            const uint8_t c = terrain_at(xx, yy);
            if ((c >= 'a' && c <= 'g') || c == 'i' || c == 'l') return true;
        }
    return false;
}

bool dwelling_furniture_near(int x, int y) {
    // Here the square is in the middle: 3 squares each way, 7 by 7 in all.
    for (int yy = y - 3; yy <= y + 3; ++yy)
        for (int xx = x - 3; xx <= x + 3; ++xx) {
            const uint8_t c = terrain_at(xx, yy);
            if (c == 4 || c == 5 || c == 19 || c == 240) return true;
        }
    return false;
}
