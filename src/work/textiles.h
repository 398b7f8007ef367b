// Textilecraft: fibre plants retted in water and dried, fibre broken out of
// them (or pulled out of nettles by hand), spun into yarn, and a bowstring
// twisted of thin cordage; the menu that leads to them.
#pragma once

struct ObjectRecord;

// The player's tasks (activities 281, 282, 283, 280; the bowstring 330 is
// declared in work/clothes.h).
void ret_plants();
void dry_retted_plants();
void extract_fibre();
void spin_yarn();
// "TEXTILECRAFT OPTIONS": retting, drying, extracting, spinning and the
// textile recipes.
void textilecraft_options_menu();

// The fibre yield (0..3) of a plant, or of the retted and dried plants made
// of it.
int fibre_yield_of(const ObjectRecord& plant);
// The days retting takes at the warmth level of the water (0 when it is too
// cold: below 6).
int retting_days(int warmth);
// The feet of yarn one bundle of fibre of that weight spins into.
int feet_per_bundle(float weight);
