// The console's single keys: the key that follows the access keys when it
// is not Enter. Each key runs one action; a key not listed does nothing.
#pragma once

#include "console/console_steps.h"

void run_console_key(int key);

// One single key and what it runs.
struct ConsoleKeyRow {
    int key;
    void (*action)(ConsoleLine& line);
};
constexpr int CONSOLE_KEY_COUNT = 39;
extern const ConsoleKeyRow console_key_rows[CONSOLE_KEY_COUNT];

// '0': the creature at a chosen place answers the test questions
// (console_creature_menu.cpp).
void run_creature_menu(ConsoleLine& line);
// '4': every used map object listed in "datalist.txt" and counted by kind
// (console_report.cpp): the filter asked for, then the report, in which
// the items whose names hold the filter are shown.
void run_map_object_report(ConsoleLine& line);
void write_map_object_report(ConsoleLine& line, const char* filter);
// '7': every field of a carried item shown (console_inspector.cpp).
void run_item_inspector(ConsoleLine& line);
