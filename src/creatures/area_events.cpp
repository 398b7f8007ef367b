#include "creatures/area_events.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "creatures/creature_services.h"
#include "game/player.h"
#include "maps/map_layers.h"

namespace {

bool covers(const AreaEvent& e, int x, int y, int radius) {
    return std::abs(e.x - x) + std::abs(e.y - y) < radius;
}

// The circles of the animal and group records, slot by slot, apart from
// the table (a tenth of its bytes), so that the look-up of what covers a
// cell reads them and only the records they find. A slot of any other
// record has radius 0, which covers nothing. Written at every write of a
// record's type, place or radius, and made anew from the table on load.
// The slots are weighed in stretches of a fixed length (the last one
// padded with empty circles).
constexpr int CIRCLE_STRETCH = 64;
constexpr int CIRCLE_SLOTS = (AREA_EVENT_COUNT + CIRCLE_STRETCH - 1) / CIRCLE_STRETCH * CIRCLE_STRETCH;
int32_t circle_x[CIRCLE_SLOTS];
int32_t circle_y[CIRCLE_SLOTS];
int32_t circle_radius[CIRCLE_SLOTS];
// Counts every write of a circle: what was found covering a cell holds
// while it stands.
unsigned circles_written = 0;

void note_area_circle(int slot) {
    ++circles_written;
    const AreaEvent& e = AreaEvents[slot];
    const bool kept = e.type == AREA_ANIMALS || e.type == AREA_HUMAN_GROUP;
    circle_x[slot] = e.x;
    circle_y[slot] = e.y;
    circle_radius[slot] = kept ? e.radius : 0;
}

// Whether a circle of the stretch from `start` covers (x, y): every slot
// is weighed, without a branch, so that the pass runs several at once.
bool stretch_covers(int start, int x, int y) {
    const int32_t* cx = circle_x + start;
    const int32_t* cy = circle_y + start;
    const int32_t* cr = circle_radius + start;
    int any = 0;
    for (int i = 0; i < CIRCLE_STRETCH; ++i) any |= int(std::abs(cx[i] - x) + std::abs(cy[i] - y) < cr[i]);
    return any != 0;
}

}  // namespace

int add_area_event(int type, int x, int y, int radius, int first_day, int last_day, int key, int count,
                   const int32_t* reserved) {
    // One pass: the records to merge into, the first free slot and, for a
    // full table, the earliest record.
    int free_slot = -1, oldest = 0;
    for (int i = 0; i < AREA_EVENT_COUNT; ++i) {
        AreaEvent& e = AreaEvents[i];
        if (e.type == 0) {
            if (free_slot < 0) free_slot = i;
            continue;
        }
        if (e.first_day < AreaEvents[oldest].first_day || AreaEvents[oldest].type == 0) oldest = i;
        if (e.type != type || e.key != key || !covers(e, x, y, radius)) continue;
        // Keeping the span whole: halving the new days into the old ones
        // would push a merged record's days far past both.
        if (first_day < e.first_day) e.first_day = first_day;
        if (last_day > e.last_day) e.last_day = last_day;
        e.count += count;
        if (type == AREA_ANIMALS || type == AREA_HUMAN_GROUP) return i;
    }
    const int slot = free_slot >= 0 ? free_slot : oldest;
    AreaEvent& e = AreaEvents[slot];
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.x = x;
    e.y = y;
    e.radius = radius;
    e.first_day = first_day;
    e.last_day = last_day;
    e.key = key;
    e.count = count;
    if (reserved) std::memcpy(e.reserved, reserved, sizeof e.reserved);
    note_area_circle(slot);
    return slot;
}

void add_animal_area_event(int kind) {
    const int today = Plr.days_played;
    add_area_event(AREA_ANIMALS, plr_world_x(), plr_world_y(), AREA_RADIUS, today,
                   today + AREA_ANIMAL_DAYS, kind, 1);
}

void add_group_area_record(int kind) {
    const int today = Plr.days_played;
    add_area_event(AREA_HUMAN_GROUP, plr_world_x(), plr_world_y(), AREA_RADIUS, today,
                   today + AREA_GROUP_DAYS, kind, 1);
}

namespace {

// The slots of the animal and group records that cover the cell asked last,
// in slot order: one encounter asks of every kind it weighs at one cell.
struct Covering {
    int x = -1, y = -1;
    unsigned written = 0;
    bool known = false;
    std::vector<int> slots;
};

const std::vector<int>& records_covering(int x, int y) {
    static Covering memo;
    if (!memo.known || memo.x != x || memo.y != y || memo.written != circles_written) {
        memo.slots.clear();
        for (int s = next_area_record_covering(x, y, 0); s >= 0; s = next_area_record_covering(x, y, s + 1))
            memo.slots.push_back(s);
        memo.x = x;
        memo.y = y;
        memo.written = circles_written;
        memo.known = true;
    }
    return memo.slots;
}

}  // namespace

void find_area_event(int x, int y, AreaEvent& out, int type, int key) {
    if (type == AREA_ANIMALS || type == AREA_HUMAN_GROUP) {
        for (int s : records_covering(x, y)) {
            const AreaEvent& e = AreaEvents[s];
            if (e.type == type && e.key == key) {
                out = e;
                return;
            }
        }
    } else if (type != 0) {
        for (const AreaEvent& e : AreaEvents)
            if (e.type == type && e.key == key && covers(e, x, y, e.radius)) {
                out = e;
                return;
            }
    }
    std::memset(&out, 0, sizeof out);
}

void drop_expired_area_events() {
    const int today = Plr.days_played;
    for (AreaEvent& e : AreaEvents)
        if (e.type != 0 && e.last_day < today) {
            std::memset(&e, 0, sizeof e);
            note_area_circle(int(&e - AreaEvents));
        }
}

int next_area_record_covering(int x, int y, int from) {
    if (from < 0) from = 0;
    for (int start = from / CIRCLE_STRETCH * CIRCLE_STRETCH; start < AREA_EVENT_COUNT; start += CIRCLE_STRETCH) {
        if (!stretch_covers(start, x, y)) continue;
        const int end = std::min(start + CIRCLE_STRETCH, AREA_EVENT_COUNT);
        for (int i = std::max(start, from); i < end; ++i) {
            const AreaEvent& e = AreaEvents[i];
            if ((e.type == AREA_ANIMALS || e.type == AREA_HUMAN_GROUP) && covers(e, x, y, e.radius)) return i;
        }
    }
    return -1;
}

void reindex_area_events() {
    for (int i = 0; i < AREA_EVENT_COUNT; ++i) note_area_circle(i);
}
