#include "life_walk.h"

#include <cstdlib>
#include <deque>
#include <map>
#include <vector>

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

bool area_square(int x, int y) {
    return x >= AREA_FIRST && y >= AREA_FIRST && x < AREA_FIRST + AREA_SIDE && y < AREA_FIRST + AREA_SIDE;
}
size_t area_index(int x, int y) { return size_t(y - AREA_FIRST) * AREA_SIDE + size_t(x - AREA_FIRST); }

// What stands on the loaded area's squares and bars a step there (a trap,
// a fire, a creature), marked once for a whole route search: looking each
// square up in the save's lists took most of a long walk's search.
class StandingThings {
public:
    explicit StandingThings(const Save& s) : marks_(size_t(AREA_SIDE) * AREA_SIDE, 0) {
        for (const Placed& t : s.things)
            if (t.o.TYPE == MK_TRAP || t.o.TYPE == MK_FIRE) mark(t.x, t.y);
        for (const Being& b : s.beings) mark(b.x, b.y);
    }
    bool at(int x, int y) const { return area_square(x, y) && marks_[area_index(x, y)] != 0; }

private:
    void mark(int x, int y) {
        if (area_square(x, y)) marks_[area_index(x, y)] = 1;
    }
    std::vector<uint8_t> marks_;
};

// A square a step may enter; what stands on it is read from `standing`
// when given, else from the save's lists.
bool open_square(const Save& s, const StandingThings* standing, int x, int y) {
    ensure_terrain_table();
    // Two squares from the loaded area's edges: a step over it changes the map.
    if (x < AREA_FIRST + 2 || y < AREA_FIRST + 2 || x >= AREA_FIRST + AREA_SIDE - 2 || y >= AREA_FIRST + AREA_SIDE - 2)
        return false;
    if (!terrain_walkable(s.terrain(x, y))) return false;
    if (standing) return !standing->at(x, y);
    for (const Placed& t : s.things)
        if (t.x == x && t.y == y && (t.o.TYPE == MK_TRAP || t.o.TYPE == MK_FIRE)) return false;
    for (const Being& b : s.beings)
        if (b.x == x && b.y == y) return false;
    return true;
}

bool step_open(const Save& s, const StandingThings* standing, int x0, int y0, int x1, int y1) {
    if (!open_square(s, standing, x1, y1)) return false;
    if (std::abs(s.height(x1, y1) - s.height(x0, y0)) > 1) return false;
    // A diagonal step between two blocked squares is not taken.
    if (x0 != x1 && y0 != y1 && (!open_square(s, standing, x1, y0) || !open_square(s, standing, x0, y1)))
        return false;
    return true;
}

}  // namespace

bool walkable(const Save& s, int x, int y) { return open_square(s, nullptr, x, y); }

bool step_allowed(const Save& s, int x0, int y0, int x1, int y1) { return step_open(s, nullptr, x0, y0, x1, y1); }

bool next_to(int x, int y, int tx, int ty) { return std::abs(x - tx) <= 1 && std::abs(y - ty) <= 1 && (x != tx || y != ty); }

// Breadth first over the loaded area, the eight directions in facing order:
// the first route found is the shortest, and always the same one.
bool find_route(const Save& s, const std::function<bool(int, int)>& goal, std::vector<Square>* route, int limit,
                const Keep& keep) {
    route->clear();
    const int sx = s.p.x, sy = s.p.y;
    if (goal(sx, sy)) return true;
    if (!area_square(sx, sy)) return false;
    const StandingThings standing(s);
    const size_t cells = size_t(AREA_SIDE) * AREA_SIDE;
    std::vector<int> from(cells, -1);  // the square a square was reached from
    std::vector<int> depth(cells, 0);
    std::deque<std::pair<int, int>> open;
    open.push_back({sx, sy});
    from[area_index(sx, sy)] = int(area_index(sx, sy));
    while (!open.empty()) {
        const auto [x, y] = open.front();
        open.pop_front();
        const size_t here = area_index(x, y);
        if (depth[here] >= limit) continue;
        for (int f = 0; f < 8; ++f) {
            const int nx = x + FACING_DX[f], ny = y + FACING_DY[f];
            // A square a step may enter lies inside the area.
            if (!step_open(s, &standing, x, y, nx, ny) || (keep && !keep(nx, ny))) continue;
            const size_t next = area_index(nx, ny);
            if (from[next] >= 0) continue;
            from[next] = int(here);
            depth[next] = depth[here] + 1;
            if (goal(nx, ny)) {
                std::vector<Square> back;
                const size_t start = area_index(sx, sy);
                for (size_t at = next; at != start; at = size_t(from[at]))
                    back.push_back({AREA_FIRST + int(at % AREA_SIDE), AREA_FIRST + int(at / AREA_SIDE)});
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
