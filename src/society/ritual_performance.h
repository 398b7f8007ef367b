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

// The title (which 0) or the description (1) of a rite of the known-rituals
// screen; "" for other ids.
const char* rite_title(int id, int which);
// Whether the rite id was offered lately (the day change clears them, the
// sleeping place's 200 also waking).
bool is_recent_offering(int id);
void clear_offering_200();
// Whether the performance counted: its occasion (rite ids below 100), the
// standings it raises (kind 0 both, 1 the forest, 2 the waters) and the
// spirit counter. The sleeping place's greeting counts once for good.
bool rite_meaningful(int kind, int id);
// The hunting incantation's boost to TRACKING: 30 below level 66, up to 95
// above, none from 96 or while a boost runs; four hours.
void plr_boost_tracking();
