// The place text of a world cell as the map panel and the quest journal
// write it: the terrain ("Kaumolainen village" for a village of a people)
// and the names of its region.
#pragma once

// The place text of a world cell; given 0 takes the player's position (on
// the world map the region's names alone). The same buffer each call.
const char* world_place_text(int world_x, int world_y, int given);
