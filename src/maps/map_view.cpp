// The view window of the map view. The map view's drawing sets the half
// sizes from its geometry; until then they keep the unzoomed defaults.
#include "maps/map_view.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "maps/map_layers.h"
#include "ui/input.h"

int32_t target_x = 0, target_y = 0;
int32_t target_cursor_x = 0, target_cursor_y = 0;
bool targeting_active = false;

int is_in_view(int x, int y) {
    if (x <= 0 || y <= 0 || x > WORLD_W - 1 || y > WORLD_H - 1) return 0;
    if (std::abs(x - player_x) > view_half_w || std::abs(y - player_y) > view_half_h) return 0;
    return view_layer[map_index(x, y)] != VIEW_UNSEEN ? 1 : 0;
}

// Ctrl+plus or the wheel in by 0.185 (from 0.5 straight to 0.63) up to 1,
// Ctrl+minus or the wheel out by 0.185 down to 0.5, Ctrl+0 between 1 and
// 0.5. A step that reaches its limit drops the wheel turns still waiting,
// and only those: a key pressed after them stays to be read.
float next_map_zoom(float zoom, int key) {
    constexpr float eps = 0.001f;
    switch (key) {
    case KEY_CTRL_0:
        return std::fabs(zoom - 1.0f) < eps ? 0.5f : 1.0f;
    case KEY_CTRL_PLUS:
        if (std::fabs(zoom - 0.5f) < eps) return 0.63f;
        zoom += 0.185f;
        if (zoom >= 1.0f - eps) zoom = 1.0f;
        break;
    case KEY_CTRL_MINUS:
        zoom -= 0.185f;
        if (zoom <= 0.5f + eps) zoom = 0.5f;
        break;
    default:
        return zoom;
    }
    const bool at_limit = key == KEY_CTRL_PLUS ? zoom == 1.0f : zoom == 0.5f;
    if (at_limit && SDL_WasInit(SDL_INIT_EVENTS)) SDL_FlushEvent(SDL_MOUSEWHEEL);
    return zoom;
}
