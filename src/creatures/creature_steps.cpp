#include "creatures/creature_steps.h"

#include "creatures/player_step.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/files.h"
#include "body/exertion.h"
#include "creatures/creature_files.h"
#include "creatures/creature_queries.h"
#include "creatures/creature_services.h"
#include "creatures/movement_modes.h"
#include "creatures/player_step.h"
#include "creatures/task_queue.h"
#include "creatures/task_runner.h"
#include "creatures/turn_steps.h"
#include "creatures/creature_record.h"
#include "game/clock.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/sight.h"
#include "maps/terrain_queries.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/track_index.h"
#include "ui/message_line.h"

int32_t creatures_frozen = 0;
int32_t alternative_pathing = 0;
int32_t movement_trial = 0;

namespace {

constexpr uint8_t TERRAIN_ROAD = 46;
constexpr uint8_t MOVE_MODE_LEASHED = 2;
constexpr uint8_t MOVE_MODE_HURRIED = 99;
constexpr int REACH_TRIAL_STEPS = 100;

CreatureRecord* record_of(int creature) { return cre_slot_valid(creature) ? &Cre[creature] : nullptr; }

// Whether a heading allows a step in direction d: the five directions
// ahead of it (a spirit may step in all eight, askel_kohti_paikkaa).
constexpr bool direction_ahead(int heading, int d) {
    const int diff = ((d - heading) % 8 + 8) % 8;
    return diff <= 2 || diff >= 6;
}

// The directions from (x, y) whose next square lies on the creature's
// trail, a bit each: the trail's places beside (x, y) are found in one pass
// without a branch, then only those are turned into directions.
unsigned trail_directions(const CreatureRecord& c, int x, int y) {
    static constexpr auto direction_at = [] {
        std::array<std::array<int8_t, 3>, 3> at{};
        for (auto& row : at) row.fill(-1);
        for (int d = 0; d < 8; ++d) at[FACING_DY[d] + 1][FACING_DX[d] + 1] = int8_t(d);
        return at;
    }();
    // The places are tested four at a time, both axes at once and without a
    // branch (a branch on whether each place is near would be guessed wrong
    // half the time). (x, y) is the walker's square, whose coordinates fit
    // 16 bits: a place's difference from it, taken in 32-bit lanes that
    // wrap, is -1, 0 or 1 only where the true difference is.
    static_assert(TRAIL_LENGTH % 4 == 0);
    typedef uint32_t Lanes __attribute__((vector_size(16)));
    const Lanes from_x = Lanes{} + (1u - uint32_t(x)), from_y = Lanes{} + (1u - uint32_t(y));
    unsigned beside = 0;
    for (int i = 0; i < TRAIL_LENGTH; i += 4) {
        Lanes tx, ty;
        std::memcpy(&tx, c.trail_x + i, sizeof tx);
        std::memcpy(&ty, c.trail_y + i, sizeof ty);
        const Lanes near = ((tx + from_x) <= 2u) & ((ty + from_y) <= 2u);
        const Lanes bit = near & Lanes{1u, 2u, 4u, 8u};
        beside |= (bit[0] | bit[1] | bit[2] | bit[3]) << i;
    }
    unsigned bits = 0;
    for (; beside != 0; beside &= beside - 1) {
        const int i = std::countr_zero(beside);
        const int d = direction_at[size_t(c.trail_y[i] - y + 1)][size_t(c.trail_x[i] - x + 1)];
        if (d >= 0) bits |= 1u << d;
    }
    return bits;
}

// The directions ahead of each heading, a bit each.
constexpr auto ahead_directions = [] {
    std::array<uint8_t, 8> at{};
    for (int heading = 0; heading < 8; ++heading)
        for (int d = 0; d < 8; ++d)
            if (direction_ahead(heading, d)) at[size_t(heading)] |= uint8_t(1u << d);
    return at;
}();

// Whether a step brings a walker nearer its target on an axis rests only on
// which side of the target it stands there: a step toward the target's side
// is nearer, a step along the axis keeps the distance, anything else is
// further, and standing level with the target no step is nearer. The
// directions nearer on both axes, on either (the plain walk), and on one
// with the other not further (the alternative pathing), a bit each, by the
// side on each axis (-1, 0, 1, as cx - tx and cy - ty).
struct NearerDirections {
    uint8_t both, nearer, nearer_by_path;
};
constexpr auto nearer_directions = [] {
    std::array<std::array<NearerDirections, 3>, 3> at{};
    for (int sx = -1; sx <= 1; ++sx)
        for (int sy = -1; sy <= 1; ++sy) {
            NearerDirections& n = at[size_t(sx + 1)][size_t(sy + 1)];
            n = {};
            for (int d = 0; d < 8; ++d) {
                const bool x_less = sx != 0 && FACING_DX[d] == -sx, x_kept = x_less || FACING_DX[d] == 0;
                const bool y_less = sy != 0 && FACING_DY[d] == -sy, y_kept = y_less || FACING_DY[d] == 0;
                const uint8_t bit = uint8_t(1u << d);
                if (x_less && y_less) n.both |= bit;
                if (x_less || y_less) n.nearer |= bit;
                if ((x_less && y_kept) || (y_less && x_kept)) n.nearer_by_path |= bit;
            }
        }
    return at;
}();

int path_score(int x, int y) {
    if (terrain_at(x, y) == TERRAIN_ROAD) return 3;
    return track_at(x, y) ? 1 : 0;
}

// A draw among the directions of a tier (a bit each), or with the
// alternative pathing the best-scored one (the first of equal ones).
int pick_direction(const int (&score)[8], unsigned in_tier, bool by_score) {
    if (in_tier == 0) return -1;
    if (by_score) {
        int best = -1;
        for (unsigned bits = in_tier; bits != 0; bits &= bits - 1) {
            const int d = std::countr_zero(bits);
            if (best < 0 || score[d] > score[best]) best = d;
        }
        return best;
    }
    // The directions counted by a table: without a processor's own count
    // the library's is a call.
    static constexpr auto ones = [] {
        std::array<uint8_t, 256> t{};
        for (unsigned v = 0; v < 256; ++v) t[v] = uint8_t(std::popcount(v));
        return t;
    }();
    unsigned bits = in_tier;
    for (int n = random_below(ones[in_tier & 0xFFu]); n > 0; --n) bits &= bits - 1;
    return std::countr_zero(bits);
}

// The exertion of the step: wading deep snow, running, or swimming.
void set_step_exertion(int creature, CreatureRecord& c, int cx, int cy, int nx, int ny, int tx, int ty) {
    const int snow = snow_depth_at(cx, cy);
    if (snow >= DEEP_SNOW && check_crust_breaks(creature, cx, 0, cy) <= 0)
        c.exertion = uint8_t(cre_exertion_in_snow(creature, snow));
    if (c.move_mode == MODE_ESCAPES || c.move_mode == MOVE_MODE_HURRIED) c.exertion = c.air_state == 100 ? 2 : 10;
    const bool water_mover = c.kind == 701 || c.mobility == MOBILITY_SWIMMER || c.mobility == MOBILITY_DIVER;
    if (water_mover && is_open_water_at(tx, ty)) c.exertion = 1;
    (void)nx;
    (void)ny;
}

// The speed the walk compares: the player's own, the creature's, a spirit
// half as fast again as the player.
void walk_speeds(int creature, const CreatureRecord& c, double& s, double& p) {
    p = std::max(0, cre_movement_speed(-1));
    s = std::max(0, cre_movement_speed(creature));
    if (c.cre_class == CRE_CLASS_SPIRIT) s = 1.5 * p;
    const bool kept = c.cre_status == CRE_STATUS_TIED || c.owner == OWNER_PLAYER;
    const bool own_pace =
        c.move_mode == MOVE_MODE_LEASHED || c.move_mode == MODE_ESCAPES || c.move_mode == MOVE_MODE_HURRIED;
    if (c.cre_class != CRE_CLASS_HUMAN && kept && !own_pace) s = std::min(s, p);
}

}  // namespace

void cre_clear_trail(int creature) {
    CreatureRecord* c = record_of(creature);
    if (!c) return;
    std::memset(c->trail_x, 0, sizeof c->trail_x);
    std::memset(c->trail_y, 0, sizeof c->trail_y);
}

namespace {

// The places of a trail moved on by one, the last falling off: through a
// copy of fixed size, which the compiler lays inline where a move of
// overlapping places is a call.
void shift_trail(int32_t (&places)[TRAIL_LENGTH]) {
    int32_t kept[TRAIL_LENGTH - 1];
    std::memcpy(kept, places, sizeof kept);
    std::memcpy(places + 1, kept, sizeof kept);
}

}  // namespace

void cre_push_trail(int creature, int x, int y) {
    CreatureRecord* c = record_of(creature);
    if (!c) return;
    shift_trail(c->trail_x);
    shift_trail(c->trail_y);
    c->trail_x[0] = x;
    c->trail_y[0] = y;
}

void cre_thin_trail(int creature) {
    CreatureRecord* c = record_of(creature);
    if (!c) return;
    const int x = creature_x(creature);
    if (x == c->trail_x[3]) {
        // Going to and fro over a few squares: forget all but where it
        // stands, so that it may go back the way it came.
        for (int i = 1; i < TRAIL_LENGTH; ++i) {
            c->trail_x[i] = c->trail_x[0];
            c->trail_y[i] = c->trail_y[0];
        }
    } else {
        shift_trail(c->trail_x);
        shift_trail(c->trail_y);
    }
    c->trail_x[0] = 0;
    c->trail_y[0] = 0;
}

int askel_kohti_paikkaa(int tx, int creature, int ty) {
    if (creatures_frozen) return 0;
    CreatureRecord* cp = record_of(creature);
    if (!cp || cre_datapos(creature) < 0) return 0;
    CreatureRecord& c = *cp;
    const int cx = creature_x(creature), cy = creature_y(creature);
    // Standing on the target already: reached, and nothing moves.
    if (cx == tx && cy == ty) return 1;
    const int dx0 = std::abs(cx - tx), dy0 = std::abs(cy - ty);
    // The squares are only asked: the mover is read once for all of them.
    const StepMover mover = step_mover(creature);
    if (dx0 <= 1 && dy0 <= 1 && step_onto(mover, tx, ty, 0) != STEP_FREE) return 1;

    const bool spirit = c.cre_class == CRE_CLASS_SPIRIT;
    const int heading = ((c.Suunta % 8) + 8) % 8;
    // What each direction's square is, a bit each: ahead of the heading,
    // nearer the target on both axes, nearer at all (as the pathing counts
    // it), nearer on one axis only; open to the step, scored for a road or
    // track.
    const unsigned ahead = spirit ? 0xFFu : ahead_directions[heading];
    const NearerDirections& by_side = nearer_directions[(cx > tx) - (cx < tx) + 1][(cy > ty) - (cy < ty) + 1];
    const unsigned both_nearer = by_side.both;
    const unsigned nearer = alternative_pathing ? by_side.nearer_by_path : by_side.nearer;
    const unsigned only_nearer = nearer & ~both_nearer;
    unsigned open = 0, scored = 0, asked = 0;
    int score[8] = {};
    // What the asking found of each open square, for the step onto it.
    StepAsked found[8];
    // Asks the squares of the directions not asked yet, in the order of the
    // directions.
    auto ask = [&](unsigned directions) {
        for (unsigned bits = directions & ~asked; bits != 0; bits &= bits - 1) {
            const int d = std::countr_zero(bits);
            if (ask_step_onto(mover, cx + FACING_DX[d], cy + FACING_DY[d], found[d]) == STEP_FREE) open |= 1u << d;
        }
        asked |= directions;
    };
    // Where asking a square changes nothing but the mover's count of fences
    // met, only the squares of the tiers tried are asked, and the count is
    // set as asking them all would leave it.
    bool open_ground = false;
    const bool only_needed = !alternative_pathing && steps_around_quiet(mover, &open_ground);
    if (only_needed) {
        if (open_ground) c.obstacle = 0;
    } else {
        ask(0xFFu);
        // Only the alternative pathing weighs roads and tracks; the plain
        // walk draws among the tier and looks at no track.
        if (alternative_pathing) {
            for (unsigned bits = open; bits != 0; bits &= bits - 1) {
                const int d = std::countr_zero(bits);
                score[d] = path_score(cx + FACING_DX[d], cy + FACING_DY[d]);
                if (score[d] > 0) scored |= 1u << d;
            }
        }
    }

    // The tiers, tried in turn: ahead and nearer on both axes, ahead and
    // nearer, ahead, anywhere; never back onto the trail.
    const unsigned visited = trail_directions(c, cx, cy);
    const unsigned off_trail = ~visited & 0xFFu;
    const unsigned tiers[4] = {off_trail & ahead & both_nearer, off_trail & ahead & nearer, off_trail & ahead,
                               off_trail};
    int chosen = -1;
    for (int tier = 1; tier <= 4 && chosen < 0; ++tier) {
        const bool by_score = alternative_pathing && tier <= 3;
        if (only_needed) ask(tiers[tier - 1]);
        chosen = pick_direction(score, open & tiers[tier - 1], by_score);
        // A road or track a little aside beats a plain square straight on.
        if (chosen >= 0 && by_score && tier == 1 && score[chosen] == 0 &&
            (open & off_trail & ahead & only_nearer & scored))
            chosen = -1;
    }
    if (chosen < 0) {
        cre_thin_trail(creature);
        return 0;
    }

    const int nx = cx + FACING_DX[chosen], ny = cy + FACING_DY[chosen];
    c.Suunta = chosen;
    if (spirit) c.Suunta = facing_toward(cx, cy, player_x, player_y);
    set_step_exertion(creature, c, cx, cy, nx, ny, tx, ty);
    // Where asking the squares changed nothing but the record's count of
    // fences (and the exertion and heading only the record), the mover read
    // above and what asking the square found still hold, and the step is
    // taken with them; else both are read anew.
    if (only_needed) take_asked_step(mover, nx, ny, found[chosen]);
    else Liikkuminen(creature, nx, ny, 1);
    cre_push_trail(creature, nx, ny);
    return creature_x(creature) == tx && creature_y(creature) == ty ? 1 : 0;
}

int Kulje_Paikkaan(int creature, int x, int y) {
    CreatureRecord* cp = record_of(creature);
    if (!cp || cre_datapos(creature) < 0) return 0;
    if (creature_x(creature) == x && creature_y(creature) == y) return 1;
    const CreatureRecord& c = *cp;
    double s = 0, p = 0;
    walk_speeds(creature, c, s, p);

    int steps = 1;
    if (s > p) {
        if (s >= 3 * p) steps = 3;
        else if (s >= 2 * p) steps = 2;
        else if (p < random_below(int(s))) steps = 2;
    }
    if (c.move_mode == MODE_ESCAPES && cre_slot_valid(c.fight_target)) {
        const double q = std::max(0, cre_movement_speed(c.fight_target));
        if (q < s) {
            if (s >= 1.5 * q) ++steps;
            else if (s >= 1.2 * q && random_below(3) == 0) ++steps;
        }
    }
    if (s < p && s < random_below(int(p))) {
        // A slow walker keeps up only now and then.
        if (random_below(3) < 2) return 0;
    }
    for (int i = 0; i < steps; ++i)
        if (askel_kohti_paikkaa(x, creature, y)) return 1;  // the walk ends where it arrived
    return 0;
}

int Elain_Eteenpain(int map_index) {
    const int creature = map_index_valid(map_index) ? map_object_creature(map_index) : -1000;
    CreatureRecord* c = record_of(creature);
    if (!c) return 0;
    const int d = ((c->Suunta % 8) + 8) % 8;
    const int x = Data[map_index].x + FACING_DX[d], y = Data[map_index].y + FACING_DY[d];
    if (Liikkuminen(creature, x, y, 0) != STEP_FREE) return 0;
    Kulje_Paikkaan(creature, x, y);
    return 1;
}

int cre_follow_leader(int creature, int mode) {
    CreatureRecord* cp = record_of(creature);
    if (!cp) return 0;
    CreatureRecord& c = *cp;
    int gap = 1;
    int leader = -1;  // the player
    bool follows = false;
    if (c.cre_class == CRE_CLASS_HUMAN) {
        if (!cre_is_companion(creature)) return 0;
        follows = true;
    } else {
        if (c.kind == 618 && cre_is_own_animal(creature)) c.bfdom |= BFDOM_RANDOM_GAP;
        if (c.owner != 0 && c.owner != OWNER_PLAYER && c.owner != -1000 && (c.cre_bits & CRE_BITS_OWNED)) {
            leader = cre_by_sotu(uint32_t(c.owner));
            // A leader that is not on this map leads nobody.
            if (leader < 0 || cre_datapos(leader) < 0) return 0;
        } else if (c.cre_status != CRE_STATUS_TIED && c.owner != OWNER_PLAYER && !(c.cre_flags & CRE_BROUGHT_BACK)) {
            return 0;
        }
        gap = 5;
    }
    if (c.life_bits & LIFE_BOUND_TO_CELL) {
        if (world_x_of(player_x) != c.stay_world_x || world_y_of(player_y) != c.stay_world_y) return 0;
    }
    if (c.bfdom & BFDOM_RANDOM_GAP) {
        gap = 1 + random_below(5);
        follows = true;
    }
    if (c.party_flags & PARTY_WAITS) {
        if (Plr.total_minutes < c.leader_ref) return 0;
        c.leader_ref = 0;
        c.party_flags &= ~PARTY_WAITS;
    }
    if (c.bfdom & BFDOM_CATCH_UP) gap = 1;
    bool tight = false;
    if (leader == -1) {
        if (c.cre_class != CRE_CLASS_HUMAN && c.cre_status == CRE_STATUS_TIED) {
            gap = 1;
            follows = tight = true;
        }
        if (Plr.travel_mode == 2 || Plr.travel_mode == 3) {
            gap = 0;
            tight = true;
        }
    }
    if (!follows) return 0;

    const int lx = creature_x(leader), ly = creature_y(leader);
    const int cx = creature_x(creature), cy = creature_y(creature);
    const int distance = chebyshev_distance(cx, cy, lx, ly);
    const bool on_water = is_open_water_at(cx, cy) != 0;
    const bool too_far = (on_water || is_world_map()) ? distance > 0 : distance > gap;
    if ((c.bfdom & BFDOM_CATCH_UP) && !too_far) c.bfdom &= ~BFDOM_CATCH_UP;
    if (mode == 1) {
        if (!too_far) return 0;
        askel_kohti_paikkaa(lx, creature, ly);
        // A leash pulls along what its own step could not bring.
        if (leader == -1 && c.cre_class != CRE_CLASS_HUMAN && c.cre_status == CRE_STATUS_TIED)
            cre_pull_led_animal(0, creature);
        return 1;
    }
    if (mode == 2) return too_far && (on_water || tight) ? 1 : 0;
    return 1;
}

int cre_can_reach_place(int creature, int x, int y) {
    if (is_world_map() || creature == -1) return 1;
    CreatureRecord* c = record_of(creature);
    if (!c || cre_datapos(creature) < 0) return 0;
    // The trial walks on copies: every map record and the creature's own
    // record go back as they were, but for its trail, cleared before the
    // trial as any new walk clears it; nothing is told.
    static MapObject saved_data[MAP_OBJECT_COUNT];
    std::memcpy(saved_data, Data, sizeof Data);
    const CreatureRecord saved = *c;
    cre_clear_trail(creature);
    const bool was_quiet = messages_suppressed;
    const int32_t was_trial = movement_trial;
    messages_suppressed = true;
    movement_trial = 1;
    for (int i = 0; i < REACH_TRIAL_STEPS; ++i)
        if (askel_kohti_paikkaa(x, creature, y)) break;
    const int ex = creature_x(creature), ey = creature_y(creature);
    movement_trial = was_trial;
    messages_suppressed = was_quiet;
    std::memcpy(Data, saved_data, sizeof Data);
    rebuild_track_index();
    *c = saved;
    cre_clear_trail(creature);
    return chebyshev_distance(ex, ey, x, y) < 2 ? 1 : 0;
}

int cre_go_to_favourite_place(int creature) {
    if (!cre_slot_valid(creature) || cre_datapos(creature) < 0) return 0;
    constexpr int KIND_FAVOURITE_PLACE = 85, FAVOURITE_RANGE = 200, FAVOURITE_TURNS = 100;
    const int cx = creature_x(creature), cy = creature_y(creature);
    static constexpr auto places = kind_set({KIND_FAVOURITE_PLACE});
    for (int i = next_row_of_kinds(0, places); i < MAP_OBJECT_COUNT; i = next_row_of_kinds(i + 1, places)) {
        const MapObject& o = Data[i];
        if (chebyshev_distance(o.x, o.y, cx, cy) > FAVOURITE_RANGE) continue;
        task_target_point = {o.x, o.y};
        return push_task(creature, TASK_GO_TO_POINT, FAVOURITE_TURNS) >= 0 ? 1 : 0;
    }
    return 0;
}

void cre_clear_main_task(int creature) {
    CreatureRecord* c = record_of(creature);
    if (!c) return;
    c->main_task = 0;
    c->main_task_object = 0;
    c->main_task_value = 0;
    c->main_task_flags = 0;
    c->main_task_until = 0;
}

void reset_creature_steps() {
    creatures_frozen = 0;
    alternative_pathing = 0;
    movement_trial = 0;
    talk_held_switch = 0;
}
