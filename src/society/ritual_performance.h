// What a rite asks of the place and of what the player wears: the bear
// skull hung in a pine, and the garments some rites and hunts call for.
#pragma once

// 1 when a bear skull hangs in the pine at the square.
int bear_skull_in_pine(int x, int y);

// 1 when a carried item of the player (creature -1) meets the garment code
// (the item's garment byte; 17 counts carried, others only worn) or the
// requirement text ("[dog fur mittens]", "[haresnare mittens]": worn
// mittens). Other creatures wear no ritual garment: 0.
int plr_has_ritual_garment(int creature, int garment_code, const char* requirement);
