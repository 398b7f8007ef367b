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
// What the player does of the rites: the known-rituals screen (the chosen
// rite id, 1000 on ESC) and the performance of its choice (1 when something
// was done), a sacrifice (mode 0 for a new kill, 2 a general one, 9 the
// spell's; 1 when an offering was made), the incantations 6, 10, 16 and 42
// (1 when performed), the verses of the spells 9, 180, 192 and 200, and a
// ritual text file shown in its panel (the lines shown, 0 for no file).
int known_rituals_screen();
int perform_known_ritual();
int sacrifice(int mode);
int perform_incantation(int id);
void speak_incantation(int ritual);
int show_ritual_file(const char* name);
// An item came to rest at (x, y): a single capercaillie feather on the
// first tracks of a fleeing lynx burdens the lynx (1 when it did).
int lynx_feather_check(int x, int y);
// A fire was made at the target square: burning spruce twigs on the fresh
// tracks of a creature the forest holds bring it back (1 when it came).
int animal_release_check();
// The hunting incantation's boost to TRACKING: 30 below level 66, up to 95
// above, none from 96 or while a boost runs; four hours.
void plr_boost_tracking();
