// Using a skill by its name: each skill of the skill list leads to its task
// or to an option menu of activities; the option menus of timbercraft,
// agriculture and hidework; and the small tasks the skills reach directly:
// a hole in the ice, the weather foretold, wounds treated.
#pragma once

// Routes a skill picked from the skill list to what it does. The result of
// a route that has one (the spell command, cooking), else 0.
int use_skill_command(const char* skill);

// The three option menus: a command menu whose rows start activities.
void timbercraft_menu();
void agriculture_menu();
void hidework_menu();
// The option menu of a work named so: "BUILDING", "TEXTILECRAFT",
// "TRAPPING" or "FISHING".
void work_options_menu(const char* name);

// The player's small tasks: a hole in the ice (activity 35), the weather
// foretold with WEATHERLORE (one roll a day), and the worst bleeding wound
// of a companion or an own animal ahead treated, else the player's own
// wounds.
void make_ice_hole();
void predict_weather();
void treat_wounds_command();
// The wound treat_wounds_command offers: among the companions and the
// player's own animals on the cell ahead, the wound slot that bleeds most
// (the first found of equals); 0 when none bleeds.
int worst_bleeding_wound_ahead(int* creature, int* slot);
