#include "creatures/creature_turn_index.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "creatures/creature_files.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_queries.h"
#include "creatures/creature_record.h"
#include "objects/map_cell_lists.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"

namespace {

std::vector<int> rows;
std::vector<int> dogs;
std::vector<int> people;
std::vector<int> items;
std::vector<int> foods;  // the items and the plant patches
bool built = false;
bool items_built = false;
int trap_rows = 0;  // the trap records when the index was built
int last_row = -1;
// The placements of the indexed kinds the index was built at.
uint32_t built_placements = 0;
uint32_t built_item_placements = 0;  // of items and plant patches
// The walk the index and the item rows were built in.
uint32_t built_walk = 0;
uint32_t items_walk = 0;

// The rows of one cell are a list in the order they joined it (the table's
// order when the index was built, then as creatures stepped in).
MapCellLists cells;

// The creatures again, by blocks of 16 x 16 squares, for the questions
// that reach further than one square (who is within the alarm's reach),
// apart by the sort of creature their record makes them (ROWS_PEOPLE ...).
// Creatures beyond the grid are kept in `far_creatures`, asked always.
constexpr int BLOCK_GRID = 512;  // the squares of a local map, and more
constexpr int BLOCK_SHIFT = 4;
constexpr int BLOCK_SIDE = BLOCK_GRID >> BLOCK_SHIFT;
constexpr int ROW_SORTS = 3;
std::vector<int> block_rows[ROW_SORTS][BLOCK_SIDE * BLOCK_SIDE];
std::vector<int> far_creatures[ROW_SORTS];
std::vector<int> filled_blocks;  // the blocks holding rows, as sort * blocks + block
// Which blocks of each sort hold rows, a bit a block, a word a row of
// blocks: a question near a square reads the few words of its rows of
// blocks, not the lists of every block it covers, most of them empty.
static_assert(BLOCK_SIDE <= 32);
uint32_t block_bits[ROW_SORTS][BLOCK_SIDE];
int row_block[MAP_OBJECT_COUNT];
uint8_t row_sort[MAP_OBJECT_COUNT];  // 0 people, 1 grazers, 2 the others
// The people of a block stand in its list by their group, the group the
// index holds for them (their record's when it was built, then as its
// writer told), so that one group's people are a run of the list.
int32_t row_group[MAP_OBJECT_COUNT];
// The people who are companions, or may have become one since the index
// was built: the party flag or the party's move mode (now or to come back
// to after a fight or a sleep) in their record then, or a party flag
// written since.
uint8_t row_companion[MAP_OBJECT_COUNT];
std::vector<int> companion_rows;
// Counts each change of a group, a party membership or a fight target
// told, and each build: the people an alarm left out as quiet may weigh
// again after one.
uint32_t index_changes = 0;

// The sort of a creature row: people; animals (and other creatures that
// are no people) with no prey in their diet; the others, rows of no
// creature among them. Only a creature's making writes these fields of a
// record on the map (its class becomes free when it goes, which moves it
// to no sort that is skipped more), and that builds the index again.
int sort_of_row(int row) {
    const int slot = map_object_creature(row);
    if (!cre_slot_valid(slot)) return 2;
    const CreatureRecord& c = Cre[slot];
    if (c.cre_class == CRE_CLASS_HUMAN) return 0;
    return cre_hunts_no_prey(c) ? 1 : 2;
}

// Who is set on whom: under each creature's slot, the slots of those whose
// fight target it was when the index was built or became since.
std::vector<int> fighters_of[CRE_SLOTS];
std::vector<int> targeted;  // the slots with fighters listed
// The rows of each creature's slot when the index was built: its first
// row, then the next row of the same slot (a creature has one living
// record, but the table is taken as it is).
constexpr int NO_ROW = -1;
int slot_first_row[CRE_SLOTS];
int slot_last_row[CRE_SLOTS];
int next_row_of_slot[MAP_OBJECT_COUNT];
std::vector<int> slots_with_rows;

void list_fighter(int fighter, int target) {
    std::vector<int>& v = fighters_of[target];
    if (std::find(v.begin(), v.end(), fighter) != v.end()) return;
    if (v.empty()) targeted.push_back(target);
    v.push_back(fighter);
}

void clear_fighters() {
    for (int t : targeted) fighters_of[t].clear();
    targeted.clear();
    for (int s : slots_with_rows) slot_first_row[s] = NO_ROW;
    slots_with_rows.clear();
}

// Who is of which group: (group, row) for every creature row of a group
// when the index was built, in that order, and the groups writers gave
// since, in the order given (a few in a walk).
struct TurnIndexGroupRow {
    int32_t group;
    int row;
    bool operator<(const TurnIndexGroupRow& o) const { return group != o.group ? group < o.group : row < o.row; }
};
std::vector<TurnIndexGroupRow> turn_index_group_rows;
std::vector<TurnIndexGroupRow> turn_index_groups_given;
// The last build's rows of the groups as the table listed them, and sorted:
// from walk to walk the crowd mostly keeps its rows and its groups, and a
// build that lists the same takes the sorted ones as they were.
std::vector<TurnIndexGroupRow> group_rows_listed_before;
std::vector<TurnIndexGroupRow> group_rows_sorted_before;

void sort_group_rows() {
    std::vector<TurnIndexGroupRow>& v = turn_index_group_rows;
    static_assert(sizeof(TurnIndexGroupRow) == sizeof(int32_t) + sizeof(int));
    if (v.size() == group_rows_listed_before.size() &&
        (v.empty() || std::memcmp(v.data(), group_rows_listed_before.data(), v.size() * sizeof v[0]) == 0)) {
        v = group_rows_sorted_before;
        return;
    }
    group_rows_listed_before = v;
    std::sort(v.begin(), v.end());
    group_rows_sorted_before = v;
}

// What an animal's search for kin reads of each creature row: the kind and
// group its record named when the index was built, and whether its record
// may name another group since (one was written to it, or its slot could
// not be read then).
struct RowKin {
    int32_t kind;
    int32_t group;
    bool any_group;
};
RowKin row_kin[MAP_OBJECT_COUNT];

// A creature's row, and the target its record names.
void note_creature_row(int row) {
    const int slot = map_object_creature(row);
    if (!cre_slot_valid(slot)) {
        row_kin[row] = RowKin{0, 0, true};
        return;
    }
    row_kin[row] = RowKin{Cre[slot].kind, Cre[slot].lauma, false};
    next_row_of_slot[row] = NO_ROW;
    if (slot_first_row[slot] == NO_ROW) {
        slot_first_row[slot] = row;
        slots_with_rows.push_back(slot);
    } else {
        next_row_of_slot[slot_last_row[slot]] = row;
    }
    slot_last_row[slot] = row;
    if (Cre[slot].kind == KIND_DOG) dogs.push_back(row);
    if (Cre[slot].lauma != 0) turn_index_group_rows.push_back({Cre[slot].lauma, row});
    const int target = Cre[slot].fight_target;
    if (cre_slot_valid(target) && target != slot) list_fighter(slot, target);
}

bool fighters_ready = false;

// The rows an answer gathers from several lists are marked in a bitmap of
// the table's rows and read out of it in the table's order.
uint64_t row_marks[(MAP_OBJECT_COUNT + 63) / 64];
int marked_lo = MAP_OBJECT_COUNT, marked_hi = -1;  // the words marked

void mark_row(int row) {
    const int w = row >> 6;
    row_marks[w] |= uint64_t(1) << (row & 63);
    marked_lo = std::min(marked_lo, w);
    marked_hi = std::max(marked_hi, w);
}

void take_marked_rows(std::vector<int>& out) {
    out.clear();
    for (int w = marked_lo; w <= marked_hi; ++w)
        for (uint64_t bits = row_marks[w]; bits != 0; bits &= bits - 1) out.push_back(w * 64 + std::countr_zero(bits));
    if (marked_hi >= marked_lo) std::fill(row_marks + marked_lo, row_marks + marked_hi + 1, uint64_t(0));
    marked_lo = MAP_OBJECT_COUNT;
    marked_hi = -1;
}

int block_of(int x, int y) {
    if (x < 0 || y < 0 || x >= BLOCK_GRID || y >= BLOCK_GRID) return -1;
    return (y >> BLOCK_SHIFT) * BLOCK_SIDE + (x >> BLOCK_SHIFT);
}

std::vector<int>& block_list(int sort, int block) {
    return block < 0 ? far_creatures[sort] : block_rows[sort][block];
}

bool group_before(int32_t group, int row) { return group < row_group[row]; }
bool before_group(int row, int32_t group) { return row_group[row] < group; }

// A block's rows are in no order (the answers put them in the table's),
// but for the people, who stand by their group (row_group set first). A
// build adds them at the end, in the table's order, and puts each block's
// people in order once at its end (group_blocks_in_order).
void block_add(int row, int sort, int block, bool in_build = false) {
    std::vector<int>& v = block_list(sort, block);
    if (v.empty() && block >= 0) {
        filled_blocks.push_back(sort * BLOCK_SIDE * BLOCK_SIDE + block);
        block_bits[sort][block / BLOCK_SIDE] |= uint32_t(1) << (block % BLOCK_SIDE);
    }
    if (sort == 0 && !in_build)
        v.insert(std::upper_bound(v.begin(), v.end(), row_group[row], group_before), row);
    else
        v.push_back(row);
    row_block[row] = block;
    row_sort[row] = uint8_t(sort);
}

void block_remove(int row) {
    const int sort = row_sort[row], block = row_block[row];
    std::vector<int>& v = block_list(sort, block);
    const auto it = std::find(v.begin(), v.end(), row);
    if (it == v.end()) return;
    if (sort == 0) {
        v.erase(it);
    } else {
        *it = v.back();
        v.pop_back();
    }
    if (v.empty() && block >= 0) block_bits[sort][block / BLOCK_SIDE] &= ~(uint32_t(1) << (block % BLOCK_SIDE));
}

void clear_companions() {
    for (int r : companion_rows) row_companion[r] = 0;
    companion_rows.clear();
}

void note_companion(int row) {
    if (row_companion[row]) return;
    row_companion[row] = 1;
    companion_rows.push_back(row);
}

bool may_be_companion(const CreatureRecord& c) {
    return (c.party_flags & PARTY_MEMBER) != 0 || c.move_mode == MOVE_MODE_PARTY || c.prev_move_mode == MOVE_MODE_PARTY;
}

// The people of each block by their group, those of a group in the order
// they were added, which in a build is the table's: as block_add would
// have put them one by one. Sorted by group and row, without the buffer a
// stable sort would ask for at each walk.
void group_blocks_in_order() {
    const auto by_group = [](int a, int b) {
        return row_group[a] != row_group[b] ? row_group[a] < row_group[b] : a < b;
    };
    for (int b : filled_blocks)
        if (b / (BLOCK_SIDE * BLOCK_SIDE) == 0) {
            std::vector<int>& v = block_rows[0][b % (BLOCK_SIDE * BLOCK_SIDE)];
            std::sort(v.begin(), v.end(), by_group);
        }
    std::sort(far_creatures[0].begin(), far_creatures[0].end(), by_group);
}

void clear_blocks() {
    for (int b : filled_blocks) block_rows[b / (BLOCK_SIDE * BLOCK_SIDE)][b % (BLOCK_SIDE * BLOCK_SIDE)].clear();
    filled_blocks.clear();
    std::fill(&block_bits[0][0], &block_bits[0][0] + ROW_SORTS * BLOCK_SIDE, uint32_t(0));
    for (std::vector<int>& v : far_creatures) v.clear();
}

bool indexed_kind(uint8_t kind) { return kind == MK_CREATURE || kind == MK_FIRE || kind == MK_TRAP; }

// The kinds a build stops at: the indexed ones, and the first record never
// used, where it ends. The rows of all others, most of a village's table,
// are passed over by one look at this table each.
constexpr auto build_stops_at = kind_set({MK_UNUSED, MK_CREATURE, MK_FIRE, MK_TRAP});

// A build in a walk stops at the kinds that take a turn in it as well.
constexpr auto build_and_walk_stop_at = [] {
    auto kinds = build_stops_at;
    for (int k = 0; k < 256; ++k) kinds[k] = kinds[k] || walk_turn_kinds[k];
    return kinds;
}();

// The rows of the kinds that take a turn in the walk, in the table's
// order, as the last build in a walk found them; the placements of those
// kinds, the table's replacements and the walk then.
std::vector<int> walk_rows;
size_t walk_rows_next = 0;  // where the last answer was found
bool walk_rows_kept = false;
uint32_t walk_rows_placements = 0;
uint32_t walk_rows_tables = 0;
uint32_t walk_rows_walk = 0;

uint32_t walk_kind_placements() {
    uint32_t n = 0;
    for (uint8_t kind : walk_turn_kind_list) n += map_records_placed(kind);
    return n;
}

// Whether every row whose record is now of a kind that takes a turn in the
// walk is among walk_rows: listed in this walk, and no record of those kinds
// written since (a row that left them is passed over by its kind).
bool walk_rows_fit() {
    return walk_rows_kept && map_object_walk_running() && walk_rows_walk == map_object_walk_number() &&
           walk_rows_placements == walk_kind_placements() && walk_rows_tables == map_tables_replaced();
}

uint32_t indexed_placements() {
    return map_records_placed(MK_CREATURE) + map_records_placed(MK_FIRE) + map_records_placed(MK_TRAP);
}

void build() {
    rows.clear();
    dogs.clear();
    people.clear();
    turn_index_group_rows.clear();
    turn_index_groups_given.clear();
    cells.clear();
    clear_blocks();
    if (!fighters_ready) {
        std::fill(slot_first_row, slot_first_row + CRE_SLOTS, NO_ROW);
        fighters_ready = true;
    }
    clear_fighters();
    clear_companions();
    ++index_changes;
    trap_rows = 0;
    // In a walk the rows of the kinds that take a turn in it are listed on
    // the way, to the table's end, that the walk need not pass over the
    // table again (next_walk_turn_row).
    const bool walking = map_object_walk_running();
    walk_rows.clear();
    walk_rows_next = 0;
    walk_rows_kept = false;
    const auto& stops = walking ? build_and_walk_stop_at : build_stops_at;
    int i = next_row_of_kinds(0, stops);
    for (; i < MAP_OBJECT_COUNT; i = next_row_of_kinds(i + 1, stops)) {
        const MapObject& o = Data[i];
        if (o.TYPE == MK_UNUSED) break;
        if (walk_turn_kinds[o.TYPE]) walk_rows.push_back(i);
        if (!indexed_kind(o.TYPE)) continue;
        if (o.TYPE == MK_TRAP) ++trap_rows;
        if (o.TYPE == MK_CREATURE) {
            rows.push_back(i);
            const int sort = sort_of_row(i);
            if (sort == 0) {
                people.push_back(i);
                const CreatureRecord& c = Cre[map_object_creature(i)];
                row_group[i] = c.lauma;
                if (may_be_companion(c)) note_companion(i);
            }
            block_add(i, sort, block_of(o.x, o.y), true);
            note_creature_row(i);
        }
        cells.link_last(i, o.x, o.y);
    }
    if (walking) {
        // The walk takes the rows past the first record never used as well
        // (a record written there by hand).
        for (i = next_row_of_kinds(i, walk_turn_kinds); i < MAP_OBJECT_COUNT;
             i = next_row_of_kinds(i + 1, walk_turn_kinds))
            walk_rows.push_back(i);
        walk_rows_placements = walk_kind_placements();
        walk_rows_tables = map_tables_replaced();
        walk_rows_walk = map_object_walk_number();
        walk_rows_kept = true;
    }
    group_blocks_in_order();
    sort_group_rows();
    built_placements = indexed_placements();
    built_walk = map_object_walk_number();
    built = true;
}

uint32_t item_placements() { return map_records_placed(MK_ITEM) + map_records_placed(MK_PLANT_PATCH); }

void build_items() {
    items.clear();
    foods.clear();
    // The kinds it stops at: the first record never used, the items and
    // the plant patches; the others are passed over by one look each.
    static constexpr auto stops_at = kind_set({MK_UNUSED, MK_ITEM, MK_PLANT_PATCH});
    for (int i = next_row_of_kinds(0, stops_at); i < MAP_OBJECT_COUNT; i = next_row_of_kinds(i + 1, stops_at)) {
        const uint8_t kind = Data[i].TYPE;
        if (kind == MK_UNUSED) break;
        if (kind == MK_ITEM) items.push_back(i);
        if (kind == MK_ITEM || kind == MK_PLANT_PATCH) foods.push_back(i);
    }
    built_item_placements = item_placements();
    items_walk = map_object_walk_number();
    items_built = true;
}

bool in_walk() { return map_object_walk_running(); }

// The index fit to answer: built in this walk, with nothing placed since
// that it would miss. Outside a walk it is made anew for each lookup.
void make_ready() {
    if (!in_walk()) {
        build();
        built = false;
    } else if (!built || built_walk != map_object_walk_number() || built_placements != indexed_placements()) {
        build();
    }
}

void make_items_ready() {
    if (!in_walk()) {
        build_items();
        items_built = false;
    } else if (!items_built || items_walk != map_object_walk_number() ||
               built_item_placements != item_placements()) {
        build_items();
    }
}

// The rows whose record stands within `reach` of (x, y), found through the
// blocks that hold those squares and among the creatures beyond the grid,
// marked. The record's own square decides, so that a block's rows further
// away cost the caller nothing. Whether a row is near is no better guessed
// than a coin in a crowd: its mark is set without a branch.
void mark_rows_within(const int* first, const int* last, int x, int y, int reach) {
    const unsigned span = unsigned(2 * reach);
    int lo = marked_lo, hi = marked_hi;
    for (const int* p = first; p != last; ++p) {
        const int r = *p;
        const MapObject& o = Data[r];
        const bool within = unsigned(int(o.x) - x + reach) <= span && unsigned(int(o.y) - y + reach) <= span;
        const int w = r >> 6;
        row_marks[w] |= uint64_t(within) << (r & 63);
        lo = std::min(lo, w);
        hi = std::max(hi, w);
    }
    marked_lo = lo;
    marked_hi = hi;
}

void mark_rows_within(const std::vector<int>& v, int x, int y, int reach) {
    mark_rows_within(v.data(), v.data() + v.size(), x, y, reach);
}

// The people of a list but those the index holds of `group`, marked as
// mark_rows_within marks them; those passed over are put in left_out.
void mark_people_beside_group(const std::vector<int>& v, int32_t group, int x, int y, int reach,
                              std::vector<int>& left_out) {
    const int* first = v.data();
    const int* last = first + v.size();
    // A block of a village holds mostly the people of one group: when its
    // first and its last are of the group, all of them are.
    if (row_group[*first] == group && row_group[last[-1]] == group) {
        left_out.insert(left_out.end(), first, last);
        return;
    }
    const int* run = std::lower_bound(first, last, group, before_group);
    const int* run_end = std::upper_bound(run, last, group, group_before);
    mark_rows_within(first, run, x, y, reach);
    mark_rows_within(run_end, last, x, y, reach);
    left_out.insert(left_out.end(), run, run_end);
}

// The rows of the sorts within reach of (x, y); with a group not 0, the
// people of that group are left out (into left_out).
void mark_rows_near(int x, int y, int reach, unsigned sorts, int32_t skipped_group = 0,
                    std::vector<int>* left_out = nullptr) {
    const int b0x = std::max(0, x - reach) >> BLOCK_SHIFT, b1x = std::min(BLOCK_GRID - 1, x + reach) >> BLOCK_SHIFT;
    const int b0y = std::max(0, y - reach) >> BLOCK_SHIFT, b1y = std::min(BLOCK_GRID - 1, y + reach) >> BLOCK_SHIFT;
    const auto mark = [&](int sort, const std::vector<int>& v) {
        if (v.empty()) return;  // most blocks of a sort hold nobody
        if (sort == 0 && skipped_group != 0)
            mark_people_beside_group(v, skipped_group, x, y, reach, *left_out);
        else
            mark_rows_within(v, x, y, reach);
    };
    // The blocks b0x to b1x of a row of blocks; the words are read from b0x.
    const int width = b1x - b0x + 1;
    const uint32_t span = width >= 32 ? ~uint32_t(0) : width <= 0 ? 0 : (uint32_t(1) << width) - 1;
    for (int sort = 0; sort < ROW_SORTS; ++sort) {
        if (!(sorts & (1u << sort))) continue;
        if (x + reach >= 0 && y + reach >= 0 && x - reach < BLOCK_GRID && y - reach < BLOCK_GRID)
            for (int by = b0y; by <= b1y; ++by)
                for (uint32_t held = (block_bits[sort][by] >> b0x) & span; held != 0; held &= held - 1)
                    mark(sort, block_rows[sort][by * BLOCK_SIDE + b0x + std::countr_zero(held)]);
        mark(sort, far_creatures[sort]);
    }
}

// The rows of the creatures set on `target` now, marked.
void mark_fighters_of(int target) {
    if (!cre_slot_valid(target)) return;
    for (int fighter : fighters_of[target]) {
        if (Cre[fighter].fight_target != target) continue;
        for (int r = slot_first_row[fighter]; r != NO_ROW; r = next_row_of_slot[r]) mark_row(r);
    }
}

}  // namespace

int next_walk_turn_row(int from) {
    if (!walk_rows_fit()) return next_row_of_kinds(from, walk_turn_kinds);
    // The walk asks from the row after its last answer: the search goes on
    // from there, and starts afresh only when asked from further back.
    const size_t n = walk_rows.size();
    size_t k = walk_rows_next;
    if (k > n || (k > 0 && walk_rows[k - 1] >= from))
        k = size_t(std::lower_bound(walk_rows.begin(), walk_rows.end(), from) - walk_rows.begin());
    while (k < n && (walk_rows[k] < from || !walk_turn_kinds[Data[walk_rows[k]].TYPE])) ++k;
    walk_rows_next = k;
    const int row = k < n ? walk_rows[k] : MAP_OBJECT_COUNT;
#ifdef KSM_SELF_CHECKS
    const int passed_over = next_row_of_kinds(from, walk_turn_kinds);
    if (row != passed_over) {
        std::fprintf(stderr, "The walk's listed rows answer row %d from row %d where the table holds row %d.\n", row,
                     from, passed_over);
        std::abort();
    }
#endif
    return row;
}

void turn_index_note_act(int map_index) {
    if (!in_walk() || map_index <= last_row || !built) built = items_built = false;
    if (built && Data[map_index].TYPE == MK_CREATURE && !cells.listed(map_index))
        built = false;  // a creature the index never saw
    last_row = map_index;
}

const std::vector<int>& creature_rows() {
    make_ready();
    return rows;
}

const std::vector<int>& dog_rows() {
    make_ready();
    return dogs;
}

const std::vector<int>& people_rows() {
    make_ready();
    return people;
}

const std::vector<int>& item_rows() {
    make_items_ready();
    return items;
}

const std::vector<int>& item_and_plant_rows() {
    make_items_ready();
    return foods;
}

int rows_at_cell(int x, int y, int* out, int cap) {
    int n = 0;
    if (in_walk()) {
        make_ready();
        for (int r = cells.first(x, y); r != MapCellLists::NONE; r = cells.next(r)) {
            const MapObject& o = Data[r];
            if (n < cap && indexed_kind(o.TYPE) && o.x == x && o.y == y) out[n++] = r;
        }
        return n;
    }
    for (int i = 0; i < MAP_OBJECT_COUNT && n < cap; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE == MK_UNUSED) break;
        if (indexed_kind(o.TYPE) && o.x == x && o.y == y) out[n++] = i;
    }
    return n;
}

bool trap_at(int x, int y) {
    if (!in_walk() || x == 0) return find_map_object(MK_TRAP, x, y) >= 0;
    make_ready();
    for (int r = cells.first(x, y); r != MapCellLists::NONE; r = cells.next(r)) {
        const MapObject& o = Data[r];
        if (o.TYPE == MK_TRAP && o.x == x && o.y == y) return true;
    }
    return false;
}

bool traps_may_stand() {
    // A trap made since the build counts among the placements, and the
    // index is built again before it answers.
    if (!in_walk()) return true;
    make_ready();
    return trap_rows > 0;
}

const std::vector<int>& creature_rows_near(int x, int y, int reach, std::vector<int>& out, unsigned sorts) {
    if (!in_walk()) return creature_rows();
    make_ready();
    mark_rows_near(x, y, reach, sorts);
    take_marked_rows(out);
    return out;
}

const std::vector<int>& creature_rows_near_or_set_on(int target, int x, int y, int reach, std::vector<int>& out,
                                                     unsigned sorts) {
    if (!in_walk()) return creature_rows();
    make_ready();
    mark_rows_near(x, y, reach, sorts);
    mark_fighters_of(target);
    take_marked_rows(out);
    return out;
}

const std::vector<int>& people_near_beside_group(int target, int32_t group, int x, int y, int reach,
                                                 std::vector<int>& out, std::vector<int>& left_out) {
    left_out.clear();
    if (!in_walk()) return creature_rows();
    make_ready();
    if (group == 0) {
        mark_rows_near(x, y, reach, ROWS_PEOPLE);
    } else {
        mark_rows_near(x, y, reach, ROWS_PEOPLE, group, &left_out);
        // The companions among those passed over are asked all the same.
        const unsigned span = unsigned(2 * reach);
        for (int r : companion_rows) {
            const MapObject& o = Data[r];
            if (row_sort[r] == 0 && row_group[r] == group && unsigned(int(o.x) - x + reach) <= span &&
                unsigned(int(o.y) - y + reach) <= span)
                mark_row(r);
        }
    }
    mark_fighters_of(target);
    take_marked_rows(out);
    return out;
}

uint32_t turn_index_changes() { return index_changes; }

const std::vector<int>& creature_rows_of_group(int group, bool with_dogs, std::vector<int>& out) {
    if (!in_walk()) return creature_rows();
    make_ready();
    const std::vector<TurnIndexGroupRow>& listed = turn_index_group_rows;
    const auto first = std::lower_bound(listed.begin(), listed.end(), TurnIndexGroupRow{group, -1});
    for (auto it = first; it != listed.end() && it->group == group; ++it) mark_row(it->row);
    for (const TurnIndexGroupRow& g : turn_index_groups_given)
        if (g.group == group) mark_row(g.row);
    if (with_dogs)
        for (int r : dogs) mark_row(r);
    take_marked_rows(out);
    return out;
}

void turn_index_group_set(int slot) {
    // Between walks, and before a walk's index is built, the next build
    // reads the records themselves.
    if (!built || !in_walk() || built_walk != map_object_walk_number() || !cre_slot_valid(slot)) return;
    ++index_changes;
    const int32_t group = Cre[slot].lauma;
    for (int r = slot_first_row[slot]; r != NO_ROW; r = next_row_of_slot[r]) {
        row_kin[r].any_group = true;
        if (group != 0) turn_index_groups_given.push_back({group, r});
        // A person stands among the people of its new group.
        if (row_sort[r] == 0 && row_group[r] != group) {
            block_remove(r);
            row_group[r] = group;
            block_add(r, 0, row_block[r]);
        }
    }
}

size_t next_row_of_possible_kin(const std::vector<int>& rows, size_t from, int32_t kind, int32_t group) {
    for (size_t k = from; k < rows.size(); ++k) {
        const int row = rows[k];
        if (row < 0 || row >= MAP_OBJECT_COUNT) return k;
        const RowKin& r = row_kin[row];
        if (r.kind == kind || r.kind == KIND_DOG || (group != 0 && (r.any_group || r.group == group))) return k;
    }
    return rows.size();
}

void turn_index_companion_set(int slot) {
    // Between walks, and before a walk's index is built, the next build
    // reads the records themselves.
    if (!built || !in_walk() || built_walk != map_object_walk_number() || !cre_slot_valid(slot)) return;
    ++index_changes;
    for (int r = slot_first_row[slot]; r != NO_ROW; r = next_row_of_slot[r]) note_companion(r);
}

bool turn_index_may_fight(int fighter, int target) {
    if (!built || !in_walk() || built_walk != map_object_walk_number() || !cre_slot_valid(target)) return true;
    const std::vector<int>& v = fighters_of[target];
    return std::find(v.begin(), v.end(), fighter) != v.end();
}

void turn_index_fight_target(int fighter, int target) {
    // Between walks, and before a walk's index is built, the next build
    // reads the records themselves.
    if (!built || !in_walk() || built_walk != map_object_walk_number()) return;
    if (!cre_slot_valid(fighter) || !cre_slot_valid(target) || fighter == target) return;
    ++index_changes;
    list_fighter(fighter, target);
}

void turn_index_moved(int row, int, int, int x, int y) {
    if (!built || !in_walk() || !indexed_kind(Data[row].TYPE)) return;
    cells.unlink(row);
    cells.link_last(row, x, y);
    if (Data[row].TYPE != MK_CREATURE) return;
    const int block = block_of(x, y);
    if (block == row_block[row]) return;
    block_remove(row);
    block_add(row, row_sort[row], block);
}

void turn_index_creature_made(int) {
    // Rare: the next look-up builds the index again from the records.
    built = false;
}

void reset_turn_index() {
    rows.clear();
    dogs.clear();
    people.clear();
    trap_rows = 0;
    turn_index_group_rows.clear();
    turn_index_groups_given.clear();
    items.clear();
    cells.clear();
    clear_blocks();
    if (fighters_ready) clear_fighters();
    clear_companions();
    ++index_changes;
    built = items_built = false;
    walk_rows.clear();
    walk_rows_next = 0;
    walk_rows_kept = false;
    last_row = -1;
}
