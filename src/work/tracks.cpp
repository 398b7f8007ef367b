#include "work/tracks.h"

#include <cstring>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "base/text_ring.h"
#include "body/body_condition.h"
#include "body/skills.h"
#include "console/console.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "creatures/creature_species.h"
#include "creatures/creature_traits.h"
#include "game/player.h"
#include "game/spend_time.h"
#include "maps/local_store.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/map_services.h"
#include "maps/map_view.h"
#include "maps/terrain_queries.h"
#include "maps/terrain_types.h"
#include "maps/world_files.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/track_index.h"
#include "society/game_course.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"

namespace {

constexpr int TERRAIN_TRAIL = 46;
constexpr int TERRAIN_NO_TRACKS = 237;
constexpr int CHILD_STATUS = 15;
constexpr int KIND_LYNX = 608;
// A creature with this bit of cre_bits leaves tracks a tracker reads more
// easily (marked TRACK_SPECIAL).
constexpr uint8_t CRE_BITS_SPECIAL_TRACKS = 0x80;
constexpr int COURSE_EVENT_TRACKS_READ = 25;
// The part of a stored local map the world search reads: the columns
// 18-46, the rows from 18 down.
constexpr int WORLD_SEARCH_FIRST = 18;
constexpr int WORLD_SEARCH_LAST = 46;

// The square described last, for the skill's advancement.
int last_described_x = -1, last_described_y = -1;

int at_most(int v, int most) { return v > most ? most : v; }

bool kind_is_human(int kind) { return kind >= 500 && kind < 600; }

void track_debug(const char* label, int value) {
    if (!debug_logs_on) return;
    char line[80];
    format_text(line, sizeof line, "%s: %d", label, value);
    debug_log("tracks", line);
}

// The gait flags of a track the creature leaves.
uint16_t track_gait_of(int creature, int strength, int tracking, int grade, bool special) {
    const CreatureRecord& r = Cre[creature];
    uint16_t gait = 0;
    if (cre_is_running(creature)) {
        gait |= TRACK_RUNNING;
        if (strength <= 14) gait |= TRACK_FAINT;
    }
    if (special) gait |= TRACK_SPECIAL;
    if (cre_locomotion_disability(creature) >= 0.35f && tracking > 24 && grade < GRADE_CRITICAL) gait |= TRACK_LIMPING;
    if (r.cre_class == CRE_CLASS_HUMAN) {
        if (r.cre_status == CHILD_STATUS) gait |= TRACK_SMALL;
    } else if (r.base_weight > 0.0f && tracking > 9) {
        if ((r.sex_age & SEX_YOUNG) || r.weight <= 0.8f * r.base_weight) gait |= TRACK_SMALL;
        else if (r.weight >= 1.2f * r.base_weight) gait |= TRACK_BIG;
    }
    return gait;
}

// A creature that walks behind a leader (a companion, an owned or tied
// animal) leaves tracks only when it is owned and roams at a gap of its own.
bool walks_unseen_behind(int creature) {
    const CreatureRecord& r = Cre[creature];
    const bool follows = r.cre_class == CRE_CLASS_HUMAN ? cre_is_companion(creature) != 0
                                                        : r.owner != 0 || r.cre_status == CRE_STATUS_TIED;
    if (!follows) return false;
    return !(r.owner != 0 && (r.bfdom & 0x01));
}

// The oldest tracks, found by one walk over the track rows and handed out
// one by one as new tracks take their places (a row renewed or freed
// since is passed over), so that a full map does not walk 3,000 rows for
// every step.
constexpr int OLDEST_BATCH = 256;
struct OldRow {
    int row;
    int32_t stamp;
};
OldRow oldest[OLDEST_BATCH];
int oldest_count = 0, oldest_next = 0;

void find_oldest() {
    oldest_count = oldest_next = 0;
    const int listed = track_rows_listed();
    for (int k = 0; k < listed; ++k) {
        const int row = track_listed_row(k);
        if (row < 0 || Data[row].TYPE != MK_TRACK) continue;
        const OldRow r{row, Data[row].time_stamp};
        // Kept sorted, oldest first; an insertion into a short list.
        int at = oldest_count;
        if (at == OLDEST_BATCH) {
            if (r.stamp >= oldest[OLDEST_BATCH - 1].stamp) continue;
            --at;
        } else {
            ++oldest_count;
        }
        while (at > 0 && oldest[at - 1].stamp > r.stamp) {
            oldest[at] = oldest[at - 1];
            --at;
        }
        oldest[at] = r;
    }
}

int take_oldest() {
    for (int pass = 0; pass < 2; ++pass) {
        while (oldest_next < oldest_count) {
            const OldRow& r = oldest[oldest_next++];
            if (Data[r.row].TYPE == MK_TRACK && Data[r.row].time_stamp == r.stamp) return r.row;
        }
        find_oldest();
    }
    return -1;
}

// The used records of each world cell of the local map, counted once and
// then kept by the tracks' own writes; counted again whenever another
// writer changed the table.
constexpr int CELLS_PER_SIDE = 5;
int cell_records[CELLS_PER_SIDE * CELLS_PER_SIDE];
uint64_t cells_counted_at = ~uint64_t(0);

uint64_t table_writes() {
    uint64_t n = 0;
    for (int k = 0; k < 256; ++k) n += map_records_placed(uint8_t(k));
    return n;
}

int cell_of(int x, int y) {
    const int bx = map_block_of(x), by = map_block_of(y);
    if (bx == MAP_NO_BLOCK || by == MAP_NO_BLOCK) return -1;
    return (by + 2) * CELLS_PER_SIDE + bx + 2;
}

void count_cell_records() {
    std::memset(cell_records, 0, sizeof cell_records);
    for (const MapObject& o : Data) {
        if (o.TYPE == KIND_UNUSED) break;
        if (!map_record_used(o)) continue;
        const int c = cell_of(o.x, o.y);
        if (c >= 0) ++cell_records[c];
    }
    cells_counted_at = table_writes();
}

// Puts the track into the row (free, or the track it replaces). A cell
// near its limit of records goes through the table's placement, which
// purges the cell or refuses.
void place_track(int row, const MapObject& fresh) {
    if (cells_counted_at != table_writes()) count_cell_records();
    const int to = cell_of(fresh.x, fresh.y);
    const bool was_used = map_record_used(Data[row]);
    const int from = was_used ? cell_of(Data[row].x, Data[row].y) : -1;
    if (to >= 0 && to != from && cell_records[to] + 1 > MAP_BLOCK_LIMIT) {
        map_object_staging = fresh;
        insert_map_object(row);
        cells_counted_at = ~uint64_t(0);
        return;
    }
    Data[row] = fresh;
    set_map_object_kind(row, MK_TRACK);
    if (from >= 0) --cell_records[from];
    if (to >= 0) ++cell_records[to];
    cells_counted_at = table_writes();
}

// The row a new track goes into: a free record below the table's last 500,
// while fewer than 3,000 tracks lie on the map; else the oldest track.
int row_for_new_track() {
    if (track_rows_listed() < TRACK_MOST_ROWS) {
        const int free = free_row_below(MAP_OBJECT_COUNT - TRACK_SPARE_ROWS);
        if (free >= 0) return free;
    }
    return take_oldest();
}

// A lynx marks the first track of its flight: the lynx rite lays the
// feather there. Its other tracks on the map are asked only while it flees.
bool first_flight_track(int creature) {
    const CreatureRecord& r = Cre[creature];
    if (r.kind != KIND_LYNX || r.flee_state == 0) return false;
    for (int k = 0; k < track_rows_listed(); ++k) {
        const int row = track_listed_row(k);
        if (row < 0 || Data[row].TYPE != MK_TRACK) continue;
        if (track_sotu(Data[row]) == r.sotu && (Data[row].subkind & TRACK_FIRST_FLIGHT)) return false;
    }
    return true;
}

// A later track on a square that holds one: see cre_leave_track.
void renew_track(int row, const MapObject& fresh, float weight) {
    MapObject& o = Data[row];
    const int old_kind = o.DATA;
    const bool same = old_kind == fresh.DATA || (kind_is_human(old_kind) && kind_is_human(fresh.DATA)) || console_trails;
    const bool taken = weight >= 0.9f * species_weight(old_kind) || Plr.days_played - o.day_stamp > 2;
    if (taken) {
        const uint8_t marks = o.subkind & (TRACK_NUMEROUS | TRACK_MIXED);
        const uint16_t passes = o.amount;
        o = fresh;
        o.subkind = uint8_t(o.subkind | marks);
        o.amount = passes;
    }
    if (same) {
        o.subkind |= TRACK_NUMEROUS;
        o.day_stamp = fresh.day_stamp;
        o.time_stamp = fresh.time_stamp;
    } else {
        o.subkind |= TRACK_MIXED;
    }
    if (same || taken) {
        if (o.amount < MAP_AMOUNT_MAX) ++o.amount;
    }
    track_index_note(row);
    if (same && (o.amount > 10 || console_trails)) track_to_trail(o.x, o.y, row);
}

const char* creature_word(const MapObject& t) {
    if (t.DATA == 0) return "unknown";
    const uint16_t gait = track_gait(t);
    const char* size = (gait & TRACK_SMALL) ? "small " : (gait & TRACK_BIG) ? "big " : "";
    const char* name = kind_is_human(t.DATA) ? "human" : species_name(t.DATA);
    char* out = next_ring_text();
    format_text(out, TEXT_RING_BYTES, "%s%s", size, name[0] ? lower_case_copy(name) : "unknown");
    return out;
}

// Tells a track (of the current map or of a stored one), counts the skill
// and the course event.
void tell_track(const MapObject& t, int x, int y) {
    show_message(track_sentence(t));
    const bool again = x == last_described_x && y == last_described_y;
    last_described_x = x;
    last_described_y = y;
    plr_use_skill(0, 0, "TRACKING", again ? -3 : 0);
    track_debug("Jaljen vahvuus", t.state);
    track_debug("Ik\xE4 p\xE4ivin\xE4", Plr.days_played - t.day_stamp);
    track_debug("Jaljen COUNT", t.amount);
    report_game_course_event(COURSE_EVENT_TRACKS_READ);
}

bool on_open_water(int x, int y) {
    return (terrain_flags_of(terrain_at(x, y)) & TF_WATER) && ice_holding_at(x, y) <= 0;
}

}  // namespace

const char* track_direction_word(int direction) {
    static const char* const words[8] = {"east", "north-east", "north", "north-west",
                                         "west", "south-west", "south", "south-east"};
    return words[direction & 7];
}

int step_direction(int x1, int y1, int x2, int y2) {
    const int dx = (x2 > x1) - (x2 < x1), dy = (y2 > y1) - (y2 < y1);
    // Rows grow southward.
    static const int by_step[3][3] = {{3, 2, 1}, {4, 0, 0}, {5, 6, 7}};
    return by_step[dy + 1][dx + 1];
}

const char* track_age_text(int32_t minute_stamp) {
    const int64_t age = int64_t(Plr.total_minutes) - minute_stamp;
    if (age < 15) return "very fresh";
    if (age < 30) return "fresh";
    if (age < 60) return "quite fresh";
    if (age <= 120) return "an hour old";
    if (age <= 240) return "some hours old";
    if (age <= 720) return "half a day old";
    const int64_t days = age / 1440;
    if (days <= 1) return "day old";
    if (days <= 3) return "few days old";
    return "old";
}

int track_chance_at(int x, int y, int weight) {
    const int code = terrain_at(x, y);
    const uint32_t flags = terrain_flags_of(code);
    if (flags & TF_WATER) {
        if (ice_holding_at(x, y) <= 0) return -100;
    } else if (!(flags & TF_WANDER)) {
        return -100;
    }
    if (flags & TF_ROOF) return -100;
    const int snow = snow_depth_at(x, y) / 10;
    if (snow <= 0) {
        const int ground = ground_type_at(x, y);
        if (ground == GROUND_BASE_ROCK || ground == GROUND_CRAG) return -100;
        if (code == TERRAIN_TRAIL || code == TERRAIN_NO_TRACKS) return -100;
    }
    // About a settlement the ground is trodden to trails, not tracks: unless
    // trails are being formed, its world cells keep none.
    if (!is_world_map() && !console_trails && world_cell_rejects_trap_catch(world_x_of(x), world_y_of(y)))
        return -100;
    int ground_term;
    if (snow > 0) {
        ground_term = at_most(2 * snow, 70);
    } else {
        const int cover = cover_byte_at(x, y) & 7;
        if (cover == 1) ground_term = random_below(7);
        else if (cover == 2) ground_term = random_below(5);
        else ground_term = random_below(5) - 30;
    }
    const int half = weight > 0 ? (weight + 1) / 2 : 0;
    int weight_term = 0;
    if (half > 0) {
        weight_term = random_below(half);
        weight_term = at_most(half + weight_term, 50);
    }
    return at_most(ground_term + weight_term, 95);
}

void cre_leave_track(int creature, int x1, int y1, int x2, int y2) {
    if (!cre_slot_valid(creature) || is_world_map()) return;
    const CreatureRecord& r = Cre[creature];
    if (r.cre_class == CRE_CLASS_SPIRIT || r.cre_class == CRE_CLASS_FREE) return;
    if (walks_unseen_behind(creature)) return;
    int strength = track_chance_at(x1, y1, int(r.weight));
    if (strength < 0) return;
    // Asked only where a track can be left: the lookup by name is slow
    // beside the crowd's steps.
    int tracking = cre_skill_level(-1, "TRACKING");
    const bool special = (r.cre_bits & CRE_BITS_SPECIAL_TRACKS) != 0;
    if (special) {
        if (tracking < 70) tracking += 30;
        if (strength < 50) strength += 10 + random_below(10);
    }
    const int chance = at_most((strength + tracking + 1) / 2, 100);
    const int grade = roll_check(0, chance);
    if (grade == GRADE_FUMBLE) return;
    bool unnoticed = false;
    if (grade == GRADE_FAILURE) {
        if (roll_check(0, chance) <= GRADE_FAILURE) return;
        unnoticed = true;
    }
    MapObject fresh{};
    fresh.x = uint16_t(x1);
    fresh.y = uint16_t(y1);
    fresh.TYPE = MK_TRACK;
    fresh.amount = 1;
    fresh.DATA = r.kind;
    fresh.subkind = uint8_t(step_direction(x1, y1, x2, y2) | (unnoticed ? TRACK_UNNOTICED : 0) |
                            (first_flight_track(creature) ? TRACK_FIRST_FLIGHT : 0));
    fresh.day_stamp = int16_t(Plr.days_played);
    fresh.expire_minute = r.sotu;
    // A creature that walks in the catch-up after the player's absence
    // walked that many minutes ago.
    const int offset = r.catch_up_count > 0 ? r.catch_up_count : 0;
    fresh.time_stamp = Plr.total_minutes > offset ? Plr.total_minutes - offset : 0;
    fresh.state = uint8_t(strength);
    set_track_gait(fresh, track_gait_of(creature, strength, tracking, grade, special));

    const int existing = track_row_at(x1, y1);
    if (existing >= 0) {
        renew_track(existing, fresh, r.weight);
        return;
    }
    const int row = row_for_new_track();
    if (row >= 0) place_track(row, fresh);
}

void track_to_trail(int x, int y, int record) {
    if (Plr.month < 4 || Plr.month > 11 || !console_trails) return;
    set_terrain_at(x, y, TERRAIN_TRAIL);
    if (map_index_valid(record) && Data[record].TYPE == MK_TRACK) free_map_object(record);
}

const char* track_sentence(const MapObject& t) {
    const uint16_t gait = track_gait(t);
    const char* pace = (gait & TRACK_RUNNING) && !(gait & TRACK_FAINT) ? "running " : (gait & TRACK_LIMPING) ? "limping " : "";
    char tail[80];
    if (t.subkind & TRACK_NUMEROUS) {
        copy_text(tail, sizeof tail, " which are numerous and mixed");
    } else if (t.subkind & TRACK_MIXED) {
        copy_text(tail, sizeof tail, " mixed with some other unclear tracks");
    } else {
        format_text(tail, sizeof tail, " leading to %s", track_direction_word(track_direction(t)));
    }
    char* out = next_ring_text();
    format_text(out, TEXT_RING_BYTES, "You notice here %s %s %stracks%s.", track_age_text(t.time_stamp), creature_word(t),
                pace, tail);
    return out;
}

void describe_track(int record) {
    if (!map_index_valid(record) || Data[record].TYPE != MK_TRACK) return;
    tell_track(Data[record], Data[record].x, Data[record].y);
}

int examine_tracks_at(int x, int y, int report) {
    if (on_open_water(x, y)) {
        if (report) show_message(message_by_key(water_depth_at(x, y) > 2 ? "TRACKING_GOOF_DEEP" : "TRACKING_GOOF_SHALLOW"));
        return 0;
    }
    bool found_here = false, found_near = false;
    const int own = track_row_at(x, y);
    if (own < 0 || (Data[own].subkind & TRACK_UNNOTICED)) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int tx = player_x + dx, ty = player_y + dy;
                const int row = track_row_at(tx, ty);
                if (row < 0 || !(Data[row].subkind & TRACK_UNNOTICED) || !is_in_view(tx, ty)) continue;
                Data[row].subkind &= uint8_t(~TRACK_UNNOTICED);
                track_index_note(row);
                if (dx == 0 && dy == 0) found_here = true;
                else found_near = true;
            }
    }
    if (found_here) {
        rebuild_view();
        show_message(message_by_key("TRACKS_FOUND"));
    }
    bool described = false;
    const int row = track_row_at(x, y);
    if (row >= 0 && !(Data[row].subkind & TRACK_UNNOTICED)) {
        describe_track(row);
        described = true;
    }
    if (found_near) {
        rebuild_view();
        show_message(message_by_key("TRACKS_FOUND_NEARBY"));
    }
    if (found_here || found_near) plr_use_skill(0, 0, "TRACKING", 2);
    if (found_here || found_near || described) return 1;
    if (report) show_message(message_by_key("TRACKS_NOT_FOUND"));
    return 0;
}

void search_tracks_on_world_map(int mode) {
    if (!is_world_map()) return;
    if (terrain_flags_of(terrain_at(player_x, player_y)) & TF_WATER) {
        if (mode == 0) show_message(message_by_key("TRACKING_GOOF_DEEP"));
        return;
    }
    if (mode == 0) {
        show_message("You walk around a little looking for tracks...");
        if (!spend_time_on_task(0, 5, "TRACKING", 0, TASK_NO_PROGRESS)) return;
        rebuild_view();
    }
    const MapObject* freshest = nullptr;
    if (zoom_index_find(player_x, player_y) > 0 && zoom_load_stored(player_x, player_y)) {
        for (const MapObject& o : zoom_work.objects) {
            if (o.TYPE != MK_TRACK || o.x < WORLD_SEARCH_FIRST || o.x > WORLD_SEARCH_LAST || o.y < WORLD_SEARCH_FIRST)
                continue;
            if (!freshest || o.time_stamp > freshest->time_stamp) freshest = &o;
        }
    }
    if (freshest && mode == 1 && int64_t(Plr.total_minutes) - freshest->time_stamp > 60) freshest = nullptr;
    if (!freshest) {
        if (mode == 0) show_message(message_by_key("TRACKS_NOT_FOUND"));
        return;
    }
    if (mode == 1) show_message(":As roaming ahead something suddenly captures your attention.");
    // The stored track keeps its place on the stored map, not on this one.
    tell_track(*freshest, -1, -1);
    if (mode == 1) message_pause_count = 100;
}

void show_world_creature_tracks(int map_index) {
    if (!map_index_valid(map_index) || Data[map_index].TYPE != MK_WORLD_CREATURE) return;
    const MapObject& entry = Data[map_index];
    MapObject t{};
    t.TYPE = MK_TRACK;
    t.x = entry.x;
    t.y = entry.y;
    t.amount = 1;
    // A human group (500) and a species entry name their kind; an entry of
    // a creature reference names none.
    t.DATA = entry.DATA >= 500 && entry.DATA < 1000 ? entry.DATA : 0;
    // A group's tracks cross one another; a lone creature went its own way,
    // which the entry does not keep.
    t.subkind = entry.DATA == 500 ? TRACK_NUMEROUS : uint8_t(random_below(8));
    t.time_stamp = entry.time_stamp;
    t.day_stamp = int16_t(Plr.days_played);
    tell_track(t, entry.x, entry.y);
}

void purge_old_tracks() {
    const int64_t oldest = int64_t(Plr.total_minutes) - TRACK_LONGEST_MINUTES;
    bool any = false;
    // Freeing a row takes it out of the list: walk from the end.
    for (int k = track_rows_listed() - 1; k >= 0; --k) {
        const int row = track_listed_row(k);
        if (row < 0 || Data[row].TYPE != MK_TRACK) continue;
        const MapObject& o = Data[row];
        if (o.time_stamp < oldest || on_open_water(o.x, o.y)) {
            free_map_object(row);
            any = true;
        }
    }
    if (any) compact_map_objects();
}

void reset_track_reading() {
    last_described_x = last_described_y = -1;
    oldest_count = oldest_next = 0;
    cells_counted_at = ~uint64_t(0);
}
