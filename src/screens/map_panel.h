// The map information panel beside the map view, the place texts, the
// terrain picture of a world cell and the cultural-region legend.
#pragma once

#include "maps/culture_regions.h"  // the region colours
#include "maps/regions.h"          // world_place_text

#include <cstdint>

// The last place text shown (the panel redraws its name part on a change),
// and its placeholder before any place has been named in a game.
extern char last_place_text[100];
extern const char* const LAST_PLACE_PLACEHOLDER;

void draw_map_info_panel();
// The panel after a step (drawn anew when the place changed) or, with
// `force`, at each hour (the date and the scale whatever the place); not
// drawn where the side panel's boxes own its ground.
void update_map_info_panel(int force);
void refresh_map_panel();
// The picture name of a world cell's terrain ("terrain-..." with ".jpg").
const char* terrain_picture_name(int world_x, int world_y);
// The arrival picture of a world cell (its 400 x 300 form when there is
// one) in a frame over the map; false for plain ground or without a picture.
bool show_arrival_picture(int world_x, int world_y);
int count_fell_cells(int x, int y);
void draw_scale_bar(int x, int y, int length, const char* legend);
