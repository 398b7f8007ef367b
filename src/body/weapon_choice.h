// What a fighting person takes in hand: the best weapon it carries, a
// shield held high or to the side against a shooter, a bow and arrows at
// range, and the arrow it takes from its pack for a shot. The player's
// hands are asked of here too: which hand holds the bow and which the
// arrow.
#pragma once

// 2 when the player's first hand holds a shooting weapon and the second a
// missile, 1 for the opposite, else 0.
int plr_bow_hand();

// The creature's weapon-skill slot (0-3) with the highest level, the first
// on ties; with which 2 the best slot of another skill than that one. A
// slot named "DAGGER" is renamed "KNIFE" on the way. -1 when none.
int cre_best_weapon_skill_slot(int creature, int which);
// Puts what the creature holds back into its pack: which 1 the first-hand
// weapon, 0 the first hand and the second-hand item. What its pack cannot
// take falls at its feet.
void cre_unwield(int creature, int which);
// The object id of a missile taken off the creature's first carried stack
// of them (its load recomputed); 0 when it carries none.
int cre_take_missile(int creature);
// Whether the creature's target holds a shooting weapon in either hand.
bool cre_target_has_missile_weapon(int creature);
// With something in its second hand and a target: the shield comes down,
// and against a shooter it is raised high or to the side on a coin toss.
void cre_raise_shield(int creature);
// 1 when the creature takes up what it needs before a shield (a weapon in
// an empty first hand) or the shield itself; the turn is spent.
int cre_wield_shield(int creature);
// A shooting weapon (held or carried) and more than one missile; with
// check_range also a target 4-15 squares away (nearer when it is aloft or
// up a tree), and never while fighters stand beside the player it aims at.
bool cre_wants_missile_attack(int creature, int check_range);
// A person's weapon for this turn: 1 when it changed what it holds (the
// turn is spent).
int cre_choose_weapon(int creature);
