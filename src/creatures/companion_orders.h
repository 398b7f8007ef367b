// Orders to the player's animals and companions: the pet command menu and
// the companion command menu (given to one or, in group mode, to all like
// ones near), whether an ordered creature attacks a target, the chores a
// companion takes on, and whether a person will join the party.
#pragma once

// The pet command menu for one of the player's animals; shouted = 1 when
// the command is called out from afar.
void pet_command_menu(int creature, int shouted);
// The companion command menu; always 1 (the talk ends).
int companion_command_menu(int creature);
// 1 when the creature will attack the target; 0 after showing its refusal
// (a hurt animal lies down).
int cre_attack_order_ok(int creature, int target);

// The chores: each drops the companion's current task first, queues its
// work and has the companion say how it goes.
void companion_light_fire(int creature);
void companion_fell_trees(int creature);
void companion_carve_trunks(int creature);
void companion_split_trunks(int creature);
void companion_butcher(int creature);
void companion_roast_meat(int creature);

