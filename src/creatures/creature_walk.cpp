// One step of a creature to a neighbouring cell: whether it can be made
// (leash and tether, the player's cell, terrain, fences, water and ice,
// trees, doors, traps, creatures and fire, height), and making it.
#include <algorithm>
#include <cstdlib>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/text_ring.h"
#include "body/body_condition.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_levels.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_queries.h"
#include "creatures/creature_record.h"
#include "creatures/creature_senses.h"
#include "creatures/creature_services.h"
#include "creatures/creature_species.h"
#include "creatures/creature_steps.h"
#include "creatures/creature_traits.h"
#include "creatures/creature_turn_index.h"
#include "creatures/movement_modes.h"
#include "creatures/player_step.h"
#include "creatures/turn_steps.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_queries.h"
#include "maps/terrain_types.h"
#include "maps/world_files.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "work/building.h"
#include "work/traps.h"
#include "work/work_services.h"

namespace {

constexpr int PLAY_FIRST = 74, PLAY_LAST = 389;
constexpr uint8_t FENCE = 42, FORD = 176;
constexpr uint8_t DOOR_CLOSED = 254, DOOR_OPEN = 22;
constexpr uint8_t BFDOM_TETHERED = 0x10;
constexpr int KIND_GLUTTON = 602, KIND_LYNX = 608;
constexpr int CULTURE_TRADERS = 12;

bool escapes(const CreatureRecord& c) {
    return c.move_mode == MODE_ESCAPES || c.move_mode == MODE_ESCAPES_5 || c.move_mode == MODE_ESCAPES_7;
}
bool is_water_cell(int x, int y) { return (terrain_flags_of(terrain_at(x, y)) & TF_WATER) != 0; }
bool in_play_area(int x, int y) { return x >= PLAY_FIRST && x <= PLAY_LAST && y >= PLAY_FIRST && y <= PLAY_LAST; }

void walk_debug(const char* text) {
    if (debug_logs_on) debug_log("cre", text);
}

// The cell behind the player, against its facing.
void cell_behind_player(int* x, int* y) {
    static const int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static const int dy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
    const int f = ((facing % 8) + 8) % 8;
    *x = player_x - dx[f];
    *y = player_y - dy[f];
}

// A cell a creature may be put on: open, in the play area, nobody there.
bool free_cell(int c, int x, int y) {
    if (!in_play_area(x, y) || (x == player_x && y == player_y)) return false;
    if (terrain_flags_of(terrain_at(x, y)) & (TF_OBSTACLE | TF_WATER)) return false;
    int found[16];
    const int n = rows_at_cell(x, y, found, 16);
    for (int k = 0; k < n; ++k) {
        const MapObject& o = Data[found[k]];
        if (o.TYPE == MK_FIRE || (o.TYPE == MK_CREATURE && map_object_creature(found[k]) != c)) return false;
    }
    return true;
}

// A hungry hunter or a roused animal of the fence-jumping kinds.
bool roused(const CreatureRecord& c) {
    if (in_fight_mode(c) || escapes(c) || c.cre_status == STATUS_ROBBER) return true;
    const int task = c.Puuha[0];
    if (task == 52 || task == 55 || task == 68 || task == 69) {
        const float need = c.weight * 35.0f;
        return need / 10.0f > float(c.energy);
    }
    return false;
}

// A fence that runs on through the cell: fence next to it along a row or a
// column.
bool fence_runs_through(int x, int y) {
    return terrain_at(x - 1, y) == FENCE || terrain_at(x + 1, y) == FENCE || terrain_at(x, y - 1) == FENCE ||
           terrain_at(x, y + 1) == FENCE;
}

// A roused bear tears the fence it crosses down, as taking a structure down
// does: the ground and the fence's materials are left there.
bool bear_tears_fence(const CreatureRecord& r, int x, int y) {
    return r.kind == KIND_BEAR && r.cre_class != CRE_CLASS_HUMAN && terrain_at(x, y) == FENCE &&
           fence_runs_through(x, y) && roused(r);
}

// Objects on the target and on the mover's own cell that the step minds.
struct CellFinds {
    int fire = -1, creature = -1, set_trap = -1, held_trap = -1;
};

CellFinds look_at_cells(int row, int x, int y, int fx, int fy) {
    CellFinds f;
    int found[16];
    int n = rows_at_cell(x, y, found, 16);
    for (int k = 0; k < n; ++k) {
        const int i = found[k];
        const MapObject& o = Data[i];
        if (o.TYPE == MK_FIRE) f.fire = i;
        else if (o.TYPE == MK_CREATURE && i != row && f.creature < 0) f.creature = map_object_creature(i);
        else if (o.TYPE == MK_TRAP && o.state == TRAP_SET) f.set_trap = i;
    }
    // The mover's own square matters only where a trap may hold it: with
    // no trap on the map it is not looked at again for each square weighed.
    n = traps_may_stand() ? rows_at_cell(fx, fy, found, 16) : 0;
    for (int k = 0; k < n; ++k)
        if (Data[found[k]].TYPE == MK_TRAP && Data[found[k]].state == TRAP_SPRUNG_WITH_CATCH) f.held_trap = found[k];
    return f;
}

void move_record(int c, int row, int x, int y) {
    CreatureRecord& r = Cre[c];
    turn_index_moved(row, Data[row].x, Data[row].y, x, y);
    Data[row].x = uint16_t(x);
    Data[row].y = uint16_t(y);
    if (r.Viimeisin_X == x && r.Viimeisin_Y == y) r.korkeus = 1;
    else r.korkeus = 0;
    r.Viimeisin_X = x;
    r.Viimeisin_Y = y;
}

}  // namespace

int cre_fence_pass(int x, int c, int y) {
    if (!cre_slot_valid(c) || terrain_at(x, y) != FENCE) return STEP_OBSTACLE;
    const CreatureRecord& r = Cre[c];
    if (r.cre_class == CRE_CLASS_HUMAN || r.weight < 10.0f) return STEP_FREE;
    const int k = r.kind;
    if ((k == KIND_WOLF || k == KIND_LYNX || k == KIND_GLUTTON || k == KIND_BEAR) && roused(r)) {
        // The bear goes through the fence (the step itself tears it down).
        if (bear_tears_fence(r, x, y)) return STEP_FREE;
        const int row = cre_datapos(c);
        if (row >= 0 && terrain_at(Data[row].x, Data[row].y) != FENCE) return STEP_FREE;
    }
    return STEP_OBSTACLE;
}

int cre_doorway_clear(int c, int x, int y) {
    if (x == player_x && y == player_y) return 0;
    if (!cre_is_companion(c) && chebyshev_distance(x, y, player_x, player_y) <= 2 && !Plr.sleeping &&
        !is_indoors_at(player_x, player_y) && is_in_view(x, y))
        return 0;
    const std::vector<int>& rows = creature_rows();
    for (size_t n = 0; n < rows.size(); ++n) {
        const int i = rows[n];
        const MapObject& o = Data[i];
        if (o.TYPE != MK_CREATURE) continue;
        const int k = map_object_creature(i);
        if (k == c || !cre_slot_valid(k)) continue;
        if (o.x == x && o.y == y) return 0;
        if (cre_is_own_animal(k) && chebyshev_distance(o.x, o.y, x, y) <= 5 &&
            (!is_indoors_at(o.x, o.y) || chebyshev_distance(player_x, player_y, x, y) <= 5))
            return 0;
    }
    return 1;
}

StepMover step_mover(int c) {
    StepMover m;
    m.creature = c;
    if (!cre_slot_valid(c) || !CreSlotRefs[c]) return m;
    m.row = cre_datapos(c);
    if (m.row < 0) return m;
    m.ok = true;
    m.record = &Cre[c];
    m.fx = Data[m.row].x;
    m.fy = Data[m.row].y;
    m.climb = climb_start(c, m.fx, m.fy);
    return m;
}

bool steps_around_quiet(const StepMover& m, bool* open_ground) {
    *open_ground = false;
    // A mover that can't step is refused every square before anything is read.
    if (!m.ok) return true;
    if (debug_logs_on) return false;
    const CreatureRecord& r = *m.record;
    if (r.cre_status == CRE_STATUS_TIED || (r.bfdom & BFDOM_TETHERED) || r.air_state == AIR_ALOFT ||
        r.mobility == MOBILITY_SWIMMER || r.trapped_at != 0 || traps_may_stand())
        return false;
    for (int d = 0; d < 8; ++d) {
        const int x = m.fx + FACING_DX[d], y = m.fy + FACING_DY[d];
        // Refused before its terrain is read (as step_onto's first rule).
        if (!m.climb.world && !in_play_area(x, y)) continue;
        if (x == player_x && y == player_y) return false;
        const uint8_t code = terrain_at(x, y);
        const uint32_t flags = terrain_flags_of(code);
        if (code == FENCE || code == DOOR_CLOSED || (flags & TF_WATER)) return false;
        if (!(flags & TF_OBSTACLE)) *open_ground = true;
    }
    return true;
}

int Liikkuminen(int c, int x, int y, int apply) {
    return step_onto(step_mover(c), x, y, apply);
}

namespace {

// The step itself, once every rule let it be made (13 to 17 below).
void make_step(const StepMover& m, int x, int y, uint8_t code, uint32_t flags, int set_trap, bool springs_trap,
               bool into_trap) {
    const int c = m.creature, row = m.row, fx = m.fx, fy = m.fy;
    CreatureRecord& r = *m.record;
    const bool logs = debug_logs_on;
    // 13. The step.
    if (logs) walk_debug("  Liikkuminen.liiku");
    if (code == FENCE && bear_tears_fence(r, x, y)) deconstruct_structure(x, y, c);
    move_record(c, row, x, y);
    // Sprung harmlessly: a snare lies there as an item again.
    if (springs_trap) spring_trap(set_trap);
    if (into_trap) step_into_trap(c, x, y);
    // 14. A rite could make the player's sheep spend what it walks over;
    // no rite sets such a mark, so nothing is spent here.
    if (logs) walk_debug("  Liikkuminen.magics");
    // 15. A person shuts the door behind it.
    if (logs) walk_debug("  Liikkuminen.humans");
    if (cre_is_human(c) && terrain_at(fx, fy) == DOOR_OPEN && !(fx == player_x && fy == player_y) && !escapes(r) &&
        !in_fight_mode(r) && cre_doorway_clear(c, fx, fy)) {
        set_terrain_at(fx, fy, DOOR_CLOSED);
        if (is_in_view(fx, fy) || chebyshev_distance(fx, fy, player_x, player_y) <= 10) cre_tell(c, "DO_CLOSE_DOOR");
    }
    // 16. Done; down from a tree where no tree stands.
    r.LastActionBit |= 0x02;
    if (r.air_state == AIR_IN_TREE && !(flags & TF_YOUNG_TREE)) r.air_state = AIR_GROUND;
    // 17. Tracks.
    if (!is_world_map() && r.air_state == AIR_GROUND) {
        if (logs) {
            char line[120];
            format_text(line, sizeof line, "Liikkuminen.tee_zoomjalki %d,%d,%d,%d,%d", c, fx, fy, x, y);
            walk_debug(line);
        }
        cre_leave_track(c, fx, fy, x, y);
    }
    if (logs) walk_debug("  Liikkuminen.return");
}

// The rules of a step in their order; an open square asked keeps in *asked
// its terrain and the climb onto it.
int weigh_step(const StepMover& m, int x, int y, int apply, StepAsked* asked) {
    if (!m.ok) return STEP_REFUSED;
    const int c = m.creature, row = m.row, fx = m.fx, fy = m.fy;
    CreatureRecord& r = *m.record;
    // The trace is read once a square: the crowd's walk weighs eight.
    const bool logs = debug_logs_on;
    if (logs) {
        char line[120];
        format_text(line, sizeof line, "Liikkuminen (%d,%d,%d,%d)", x, c, y, apply);
        walk_debug(line);
        format_text(line, sizeof line, "  datapos %d from_x,from_y %d,%d", row, fx, fy);
        walk_debug(line);
    }
    // 1. The play area.
    if (!m.climb.world && !in_play_area(x, y)) return STEP_REFUSED;

    // 2. On the player's leash: kept close behind.
    if (logs) walk_debug("  Liikkuminen.onko_lieassa");
    if (r.cre_status == CRE_STATUS_TIED) {
        if (chebyshev_distance(fx, fy, player_x, player_y) > 2) {
            int bx = 0, by = 0;
            cell_behind_player(&bx, &by);
            if (!apply || !free_cell(c, bx, by)) return STEP_REFUSED;
            move_record(c, row, bx, by);
            return STEP_FREE;
        }
        if (chebyshev_distance(x, y, player_x, player_y) > 1) return STEP_REFUSED;
    }
    // 3. Tied to something.
    if (logs) walk_debug("  Liikkuminen.onko_tied");
    if (r.bfdom & BFDOM_TETHERED) {
        int hx = 0, hy = 0;
        if (cre_find_leash_holder(c, &hx, &hy) && chebyshev_distance(x, y, hx, hy) > 1) return STEP_REFUSED;
    }
    // 4. The player's cell.
    if (x == player_x && y == player_y) {
        const bool own = cre_is_companion(c) || cre_is_own_animal(c);
        if (!(own && is_water_cell(fx, fy) && !is_water_cell(x, y))) return STEP_REFUSED;
    }
    // 5. Terrain.
    const uint8_t code = terrain_at(x, y);
    const uint32_t flags = terrain_flags_of(code);
    const bool flying = r.air_state == AIR_ALOFT;
    const bool water = (flags & TF_WATER) != 0;
    if (flying) {
        if (is_roofed_at(x, y)) return STEP_OBSTACLE;
    } else if (code == FENCE) {
        bool pass;
        if (r.cre_class == CRE_CLASS_HUMAN)
            pass = in_fight_mode(r) || escapes(r) || cre_follow_leader(c, 0) || r.obstacle > 3;
        else
            pass = cre_fence_pass(x, c, y) == STEP_FREE;
        if (!pass) {
            if (r.obstacle < 255) ++r.obstacle;
            return STEP_OBSTACLE;
        }
    } else if (code == DOOR_CLOSED) {
        if (r.attr_dex == 0) return STEP_OBSTACLE;
    } else if (!water && (flags & TF_OBSTACLE)) {
        if (!((flags & TF_YOUNG_TREE) && is_sapling_at(x, y))) return STEP_OBSTACLE;
    } else if (!water) {
        r.obstacle = 0;
    }
    // 6. Swimmers keep to the water.
    if (r.mobility == MOBILITY_SWIMMER) {
        if (is_water_cell(fx, fy)) {
            if (escapes(r) && !water) return STEP_REFUSED;
        } else if (r.cre_class == CRE_CLASS_WATER_BODY) {
            int wx = 0, wy = 0;
            if (find_nearest_water(fx, fy, &wx, &wy) < NO_WATER_NEAR && chebyshev_distance(fx, fy, wx, wy) >= 3 &&
                chebyshev_distance(x, y, wx, wy) > chebyshev_distance(fx, fy, wx, wy)) {
                cre_drop_tasks(c);
                cre_go_towards(c, wx, wy, 100);
                if (!escapes(r)) return STEP_REFUSED;
            }
        }
    }
    // 7. Water and ice.
    if (water && !flying && !cre_is_aquatic(c) && code != FORD) {
        const bool ice = ice_holding_at(x, y) > 0;
        const bool from_open_water = is_open_water_at(fx, fy) != 0;
        if (!ice) {
            bool pass = false;
            if (r.follow_sotu != 0 && cre_follow_leader(c, 2)) pass = from_open_water;
            else if (r.weight > 6.0f) {
                const int depth = water_depth_at(x, y);
                if (depth <= 1) pass = r.cre_status == STATUS_ROBBER || in_fight_mode(r) || from_open_water;
                else pass = from_open_water && water_depth_at(fx, fy) > 1;
            }
            if (!pass) return STEP_OBSTACLE;
        } else if (!from_open_water) {
            if (r.move_value == Plr.month) return STEP_OBSTACLE;
            float pounds = float(cre_total_weight_lb(c));
            if (r.cre_class != CRE_CLASS_HUMAN) pounds *= 1.25f;
            if (check_ice_breaks(x, y, std::max(1, int(pounds)), 0) == 1) return STEP_OBSTACLE;
        } else if (apply) {
            const int chance = cre_total_weight_lb(c) < 100 ? 41 : 11;
            if (random_below(100) >= chance) return STEP_OBSTACLE;
            cre_tell(c, "ICE_CLIMB_SUCCESS");
        }
    }
    // 8. Up a tree, only from tree to tree.
    if (logs) walk_debug("  Liikkuminen.lentaakochecks");
    if (r.air_state == AIR_IN_TREE && !(flags & TF_YOUNG_TREE)) {
        if (escapes(r)) return STEP_REFUSED;
    }
    // 9. A closed door is opened; the opener stays this turn.
    if (code == DOOR_CLOSED) {
        if (!apply) return STEP_FREE;
        set_terrain_at(x, y, DOOR_OPEN);
        if (is_in_view(x, y) || chebyshev_distance(x, y, player_x, player_y) <= 10) cre_tell(c, "DO_OPEN_DOOR");
        return STEP_BLOCKED;
    }
    // 10. Fire, creatures and traps.
    if (logs) walk_debug("  Liikkuminen.trapchecks");
    const CellFinds found = look_at_cells(row, x, y, fx, fy);
    if (found.fire >= 0) return STEP_REFUSED;
    if (found.creature >= 0 && !(cre_is_stunned(found.creature) && (in_fight_mode(r) || escapes(r))))
        return STEP_REFUSED;
    if (found.held_trap >= 0) {
        if (apply) {
            if (struggle_in_trap(found.held_trap, c)) {
                r.exertion = 2;
                return STEP_HELD;
            }
            spring_trap(found.held_trap);
            r.trapped_at = 0;
        }
    } else if (r.trapped_at != 0) {
        r.trapped_at = 0;
    }
    bool into_trap = false, springs_trap = false;
    if (found.set_trap >= 0) {
        if (!trap_catches(found.set_trap, c)) {
            if (!cre_is_human(c) && r.weight > 100.0f && !cre_is_own_animal(c) && random_below(3) == 0)
                springs_trap = true;
            else if (r.home_culture == CULTURE_TRADERS && cre_is_human(c)) return STEP_REFUSED;
            else if (r.home_culture == CULTURE_WARRIORS && cre_is_human(c)) springs_trap = true;
        } else {
            into_trap = true;
        }
    }
    // 11. Height.
    bool stays = false;
    int climb = 0;
    if (!flying) {
        climb = climb_onto(m.climb, x, y);
        if (climb >= CLIMB_TOO_STEEP) return STEP_REFUSED;
        if (climb >= 2 && apply && random_below(10) != 0) stays = true;
    }
    // 12. Only asked.
    if (logs) walk_debug("  Liikkuminen.valuesets");
    if (!apply) {
        if (asked) *asked = {code, climb};
        return STEP_FREE;
    }
    // A steep climb fails nine times in ten: the step stood open, the
    // creature only did not make it.
    if (stays) return STEP_FREE;
    make_step(m, x, y, code, flags, found.set_trap, springs_trap, into_trap);
    return STEP_FREE;
}

}  // namespace

int step_onto(const StepMover& m, int x, int y, int apply) { return weigh_step(m, x, y, apply, nullptr); }

int ask_step_onto(const StepMover& m, int x, int y, StepAsked& asked) { return weigh_step(m, x, y, 0, &asked); }

int take_asked_step(const StepMover& m, int x, int y, const StepAsked& asked) {
    // Around a quiet mover the rules that let the square be asked open
    // answer the same again, and of those that act on a step only the
    // terrain's (open ground zeroes the count of fences) and the climb's
    // (its draw) can: no fence, door, water, trap, leash or tether is near,
    // and the mover is not aloft.
    if (!m.ok) return STEP_REFUSED;
    CreatureRecord& r = *m.record;
    const uint32_t flags = terrain_flags_of(asked.code);
    if (!(flags & TF_OBSTACLE)) r.obstacle = 0;
    if (asked.climb >= 2 && random_below(10) != 0) return STEP_FREE;
    make_step(m, x, y, asked.code, flags, -1, false, false);
    return STEP_FREE;
}
