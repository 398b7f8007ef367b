#include "life_walk.h"

#include <cstdlib>
#include <deque>
#include <map>

#include "maps/terrain_types.h"
#include "objects/map_kinds.h"

namespace life {

int facing_of(int dx, int dy) {
    const int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
    for (int f = 0; f < 8; ++f)
        if (FACING_DX[f] == sx && FACING_DY[f] == sy) return f;
    return -1;
}

Keys& Keys::key(const std::string& token) {
    text_ += token;
    text_ += '\n';
    return *this;
}

Keys& Keys::keys(const std::string& text) {
    text_ += text;
    if (!text.empty() && text.back() != '\n') text_ += '\n';
    return *this;
}

Keys& Keys::repeat(const std::string& token, int times) {
    for (int i = 0; i < times; ++i) key(token);
    return *this;
}

Keys& Keys::turn(int& facing, int want) {
    // LEFT turns one step counter-clockwise, RIGHT one clockwise, HOME two
    // counter-clockwise and PGUP two clockwise.
    static const char* const kTurns[8] = {"", "[LEFT]\n", "[HOME]\n", "[HOME]\n[LEFT]\n",
                                          "[HOME]\n[HOME]\n", "[PGUP]\n[RIGHT]\n", "[PGUP]\n", "[RIGHT]\n"};
    const int diff = ((want - facing) % 8 + 8) % 8;
    text_ += kTurns[diff];
    facing = want;
    return *this;
}

namespace {

bool terrain_walkable(int code) {
    const uint32_t f = terrain_flags_of(code);
    if (f & (TF_OBSTACLE | TF_WATER | TF_FENCE)) return false;
    return code != 254;  // a door
}

bool ensure_terrain_table() {
    static const bool ready = [] {
        init_terrain_types();
        return true;
    }();
    return ready;
}

}  // namespace

bool walkable(const Save& s, int x, int y) {
    ensure_terrain_table();
    // Two squares from the loaded area's edges: a step over it changes the map.
    if (x < AREA_FIRST + 2 || y < AREA_FIRST + 2 || x >= AREA_FIRST + AREA_SIDE - 2 || y >= AREA_FIRST + AREA_SIDE - 2)
        return false;
    if (!terrain_walkable(s.terrain(x, y))) return false;
    for (const Placed& t : s.things)
        if (t.x == x && t.y == y && (t.o.TYPE == MK_TRAP || t.o.TYPE == MK_FIRE)) return false;
    for (const Being& b : s.beings)
        if (b.x == x && b.y == y) return false;
    return true;
}

bool step_allowed(const Save& s, int x0, int y0, int x1, int y1) {
    if (!walkable(s, x1, y1)) return false;
    if (std::abs(s.height(x1, y1) - s.height(x0, y0)) > 1) return false;
    // A diagonal step between two blocked squares is not taken.
    if (x0 != x1 && y0 != y1 && (!walkable(s, x1, y0) || !walkable(s, x0, y1))) return false;
    return true;
}

bool next_to(int x, int y, int tx, int ty) { return std::abs(x - tx) <= 1 && std::abs(y - ty) <= 1 && (x != tx || y != ty); }

bool find_route(const Save& s, const std::function<bool(int, int)>& goal, std::vector<Square>* route, int limit) {
    route->clear();
    const int sx = s.p.x, sy = s.p.y;
    if (goal(sx, sy)) return true;
    std::map<std::pair<int, int>, std::pair<int, int>> from;
    std::deque<std::pair<int, int>> open;
    std::map<std::pair<int, int>, int> depth;
    open.push_back({sx, sy});
    from[{sx, sy}] = {sx, sy};
    depth[{sx, sy}] = 0;
    while (!open.empty()) {
        const auto [x, y] = open.front();
        open.pop_front();
        if (depth[{x, y}] >= limit) continue;
        for (int f = 0; f < 8; ++f) {
            const int nx = x + FACING_DX[f], ny = y + FACING_DY[f];
            if (from.count({nx, ny}) || !step_allowed(s, x, y, nx, ny)) continue;
            from[{nx, ny}] = {x, y};
            depth[{nx, ny}] = depth[{x, y}] + 1;
            if (goal(nx, ny)) {
                std::vector<Square> back;
                for (std::pair<int, int> at{nx, ny}; at != std::make_pair(sx, sy); at = from[at])
                    back.push_back({at.first, at.second});
                route->assign(back.rbegin(), back.rend());
                return true;
            }
            open.push_back({nx, ny});
        }
    }
    return false;
}

bool world_cell_walkable(const Save& s, int wx, int wy) {
    ensure_terrain_table();
    const int code = s.world_terrain(wx, wy);
    if (code == 239) return false;  // a village
    return (terrain_flags_of(code) & (TF_WATER | TF_OBSTACLE)) == 0;
}

bool find_world_route(const Save& s, const std::function<bool(int, int)>& goal, std::vector<Square>* route,
                      int limit) {
    route->clear();
    const int sx = s.world_x(), sy = s.world_y();
    if (goal(sx, sy)) return true;
    std::map<std::pair<int, int>, std::pair<int, int>> from;
    std::map<std::pair<int, int>, int> depth;
    std::deque<std::pair<int, int>> open;
    open.push_back({sx, sy});
    from[{sx, sy}] = {sx, sy};
    depth[{sx, sy}] = 0;
    while (!open.empty()) {
        const auto [x, y] = open.front();
        open.pop_front();
        if (depth[{x, y}] >= limit) continue;
        for (int f = 0; f < 8; ++f) {
            const int nx = x + FACING_DX[f], ny = y + FACING_DY[f];
            if (from.count({nx, ny})) continue;
            const bool target = goal(nx, ny);
            if (!target && !world_cell_walkable(s, nx, ny)) continue;
            from[{nx, ny}] = {x, y};
            depth[{nx, ny}] = depth[{x, y}] + 1;
            if (target) {
                std::vector<Square> back;
                for (std::pair<int, int> at{nx, ny}; at != std::make_pair(sx, sy); at = from[at])
                    back.push_back({at.first, at.second});
                route->assign(back.rbegin(), back.rend());
                return true;
            }
            open.push_back({nx, ny});
        }
    }
    return false;
}

std::string walk_keys(const std::vector<Square>& route, int sx, int sy, int& facing) {
    Keys k;
    int x = sx, y = sy;
    for (const Square& q : route) {
        k.turn(facing, facing_of(q.x - x, q.y - y));
        k.key("[UP]");
        x = q.x;
        y = q.y;
    }
    return k.text();
}

}  // namespace life
