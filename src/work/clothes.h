// Clothes and cords: sewing a garment from hide or leather, mending a worn
// one, cutting a piece off a rope or cord and tying two pieces together,
// and twisting a bowstring. Lengths of ropes and cords are kept in feet.
#pragma once

// Sews the garment of that item-type name (the whole name, any case): a fur
// garment from animal hide, any other from leather, with a knife.
void make_clothes(const char* garment_name);
// Mends a worn garment with a patch of its own material: back to 97 per
// cent of its full weight.
void repair_clothing();
// Ties two pieces of the same tying equipment into one, at most 255 feet.
void join_tying_equipment();
// Cuts a piece off a rope or cord; in metric units whole metres of 3 feet.
void shorten_tying_equipment();
// Twists a bowstring of thin cordage (work/textiles.cpp).
void make_bowstring();

// The longest a piece of tying equipment can be, in feet.
constexpr int TYING_MOST_FEET = 255;
// The activities of the clothes menu that sew a garment, and the garment
// each sews (the item type's whole name).
constexpr int SEW_FIRST_ACTIVITY = 350;
constexpr int SEW_LAST_ACTIVITY = 365;
// The activities of mending, joining and shortening.
constexpr int ACTIVITY_REPAIR = 370, ACTIVITY_JOIN = 219, ACTIVITY_SHORTEN = 220;
const char* sewn_garment_name(int activity);
