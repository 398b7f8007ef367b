// Climbing and swimming as tasks of the body: getting up a slope, a rock,
// a fence or a tall tree in stages that may end in a fall (and looking far
// from a tree top), entering deep water, and how tired the swimmer is.
#pragma once

#include <cstdint>

// Warnings of a swimmer at the end of the strength: counted from the entry
// into the water; past four the swimmer sinks.
extern uint8_t swim_warning_count;

// The swimmer's fatigue against the SWIMMING level (at least 5): -1 when
// the player is too tired to swim (over the level, and either not told or
// warned more than four times); otherwise, told when `show` is set, the
// wording of the ratio, and the swimming roll on open water, else 2.
int swim_fatigue_check(int show);
// The player enters the water at (x, y), or ahead for 0, 0: refused while
// swimming, rowing with floating gear, skiing or in any other way of
// moving than walking or wading, with skis worn, without deep unfrozen
// water there, or when too tired; else, after the cold-water question, the
// player swims there.
void start_swimming(int x, int y);
// Climbs to (x, y), or to the cell the player picks for 0, 0: 1 when the
// player got there (or came back down from a tree after looking out), 0
// when refused, cancelled or fallen back.
int do_climbing(int x, int y);

// Where a climber at that progress loses the grip: "at N meters" above
// one whole metre (three points a metre), else "early on" (ring text).
const char* climbing_fall_words(int progress);

// The per-game reset: no warnings counted.
void reset_climbing_state();
