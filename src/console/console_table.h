// The typed words of the console in their order of testing, and the
// matcher that runs a typed line through them.
#pragma once

#include <cstdint>

#include "console/console_steps.h"

enum class ConsoleMatch : uint8_t {
    part,   // the word occurs anywhere in the line (case counts)
    whole,  // the line is exactly the word
};

// When a matching row ends the console after its action.
enum class ConsoleEnds : uint8_t {
    never,          // testing goes on with the next word
    always,         // the console ends
    on_yes,         // when the action answers end (the weather's first question answered yes)
    when_no_place,  // when the action answers end (no place chosen)
    on_world_map,   // when the action answers end (it ran on the world map)
};

struct ConsoleRow {
    int16_t number;      // 1..173, the row's place in the order
    const char* word;
    const char* also;    // a second word the line must hold too, or nullptr
    ConsoleMatch match;
    ConsoleEnds ends;
    ConsoleAction action;  // nullptr: the row does nothing (its number kept)
};

constexpr int CONSOLE_ROW_COUNT = 173;
extern const ConsoleRow console_rows[CONSOLE_ROW_COUNT];

// Whether the typed line matches the row's word (and its second word).
bool console_row_matches(const ConsoleRow& row, const char* typed);

// Runs the line through every row in order: each matching row with an
// action runs it (line.row set to its number) and testing goes on, until a
// row ends the console. `actions` (one per row, index = number - 1) stands
// in for the table's own actions when given; a row without an action in
// the table stays without. The answer: end when a row ended the console.
ConsoleStep run_console_rows(ConsoleLine& line, const ConsoleAction* actions = nullptr);
