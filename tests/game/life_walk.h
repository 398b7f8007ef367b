// Keys of the whole life: a key script built token by token, the player's
// turns and steps in the game's own movement (the arrows turn, UP steps
// ahead), and routes over the land of a saved local map that keep off
// water, obstacles, slopes the player must climb, fires, traps and the
// creatures standing there when the game was saved.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "life_save.h"

namespace life {

// Facings as the game counts them: 0 east, counter-clockwise, y grows south.
constexpr int FACING_DX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int FACING_DY[8] = {0, -1, -1, -1, 0, 1, 1, 1};
int facing_of(int dx, int dy);  // -1 for (0, 0)

class Keys {
public:
    Keys& key(const std::string& token);  // "[UP]", "{F2}", "{text Sam}" ...
    Keys& keys(const std::string& text);  // several tokens, one a line
    Keys& repeat(const std::string& token, int times);
    Keys& shot(const std::string& name) { return key("{shot " + name + "}"); }
    // Turns from `facing` to `want` and updates `facing`.
    Keys& turn(int& facing, int want);
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

struct Square {
    int x = 0, y = 0;
};

// Where a step may go on the saved map: on land the player walks without a
// question (no water, obstacle, fence, door, trap, fire or creature, and a
// height change of at most 1), away from the edges of the loaded area.
bool walkable(const Save& s, int x, int y);
bool step_allowed(const Save& s, int x0, int y0, int x1, int y1);

// Squares a route may take, besides what walkable asks (none: any).
using Keep = std::function<bool(int, int)>;

// The shortest route from the player to a square where `goal` holds (the
// player's own square counts), over squares where `keep` holds when given;
// empty `route` and false when none within `limit` steps. The route holds
// the squares after the start.
bool find_route(const Save& s, const std::function<bool(int, int)>& goal, std::vector<Square>* route,
                int limit = 400, const Keep& keep = nullptr);

// The keys that walk the route from the saved facing; `facing` ends as the
// last step's.
std::string walk_keys(const std::vector<Square>& route, int sx, int sy, int& facing);

// The shortest route over the world map from the player's world cell to a
// cell where `goal` holds, over land cells that are no settlement (the goal
// may be one); the cells after the start.
bool find_world_route(const Save& s, const std::function<bool(int, int)>& goal, std::vector<Square>* route,
                      int limit = 12);
bool world_cell_walkable(const Save& s, int wx, int wy);

// Squares next to (x, y) (the eight around it).
bool next_to(int x, int y, int tx, int ty);

}  // namespace life
