// Healing: how each wound's care decides its daily healing, how ailments
// run their course day by day, the treatments a wound needs and the
// treating of a wound with the PHYSICIAN skill; the injuries screen.
#pragma once

#include <cstdint>

// Treatments (bit n of a slot's done and needed words is treatment n).
enum Treatment {
    TREAT_STOP_BLEEDING = 1,
    TREAT_COMPRESS = 2,
    TREAT_CLEAN = 3,
    TREAT_DRESS = 4,
    TREAT_SPLINT = 5,
    TREAT_WARM = 6,
};
inline uint32_t treatment_bit(int treatment) { return 1u << treatment; }
// Marks an ailment, which no treatment reaches.
constexpr uint32_t TREAT_AILMENT_BIT = 1u << 11;
constexpr int CAUSE_DISEASE = -109;
constexpr int CAUSE_TREATMENT = -110;

// The treatments a wound needs (bits), by its kind, severity and part.
uint32_t treatments_needed(int kind, int severity, int part);
// "Stop the wound from bleeding", ..., "Treat the wound".
const char* treatment_name(int treatment);
// The care value a wound of the player's slot gets: `untreated` takes grade
// 1, a bonus of 100 grade 3, else a PHYSICIAN roll with the bonus.
int wound_outlook(int slot, int bonus, bool untreated);
// The same for a wound of that kind, severity and damage (a creature's).
int wound_outlook_of(int kind, int severity, int damage, int bonus, bool untreated);
// The day change: every wound heals by its care, every ailment grows or
// fades by a roll, and the blood comes back.
void plr_daily_healing();
// Treats a wound slot of the player (-1) or of a creature with the
// treatment chosen from those it needs: its materials, its time and a
// PHYSICIAN roll; herbs that suit the wound help, and teach the plant's
// effects.
void treat_wound(int creature, int slot);
// The player's injuries: the slot chosen, -1 for ESC.
int injuries_screen();
// The injuries screen, then the treatment of the wound chosen there (ESC
// treats nothing): the wound command and the activity of the wounds.
void treat_wound_chosen_on_injuries_screen();
// The rows of the injuries list: one per wound at 11-pixel steps, with its
// care colour, its damage and how far it is treated; "You have no
// injuries." without any. Also the list's rows to choose from.
void draw_injury_list();
// Seven outlined boxes 15 px apart, from (x, y) down, in the legend colours.
void draw_colour_legend(int x, int y);
// Legend colour k (0-6) as 0xRRGGBB: the protection grade k + 1 on the
// armour page; a wound's care value on the injuries list (2 colour 1, 3 and
// 30 colour 2, 4 and 20 colour 3, 5 colour 4, 6 colour 5, 100 colour 6).
uint32_t legend_colour_rgb(int k);
