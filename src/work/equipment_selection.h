// Choosing the items of a task's requirement lines: found at once among the
// items lying within a step of the player and then in the pack (the fittest
// tool, the ground's on a tie), or chosen by the player on the item
// selection screen; every item taken is entered in the chosen table, and
// what was used is told.
#pragma once

#include <cstdint>

struct ObjectRecord;
struct Requirement;

// Line `row` of the task's requirements: 1 met (or skipped), 0 part of it
// still needed (the caller asks again), -1 cancelled or nothing to choose.
int select_required_item(int row);
// Whether the carried item of the slot, or the item record from the
// ground, may serve the line. Nothing is changed by the test; a carried
// item refused (chosen already, spoiled, tying something) is told of
// unless the test is quiet, as the automatic search asks it.
int inventory_item_acceptable(int slot, int row, bool quiet = false);
int ground_item_acceptable(const ObjectRecord& record, int row);
// Enters the line in the first record of the chosen table without a found
// item: its index, -1 when all 100 are used.
int add_to_use_list(Requirement line);
// The texts of what was used: list 1 from nearby, 2 from the pack (100
// each; when full the last is replaced); an empty text or list 0 clears
// both. The list's texts joined with ", " and " and " (a ring text).
void report_used_item(const char* text, int list);
const char* report_used_list_text(int list);
// Shows REQ_NEARBY and REQ_INV with the lists (each when not empty), then
// clears them.
void show_used_items();

// What the item selection screen lists for a line: the item class (the
// type's class column), a title, a help text and a value.
struct SelectionContext {
    uint32_t item_class;
    char title[100];
    char help[200];
    int32_t value;
};
extern SelectionContext selection_context;
void set_selection_context(uint32_t item_class, const char* title, const char* help, int value);
// The context of a requirement type (its class column, its title or the
// given name, its help).
void requirement_selection_context(int type, const char* name);

// After the requirement screen is confirmed: a pot chosen for a Pot or
// Cooking pot line is emptied, the player asked first ("Empty the %s?")
// when it holds food. 0 when the player would not have it emptied.
int empty_chosen_pots();

// The per-game reset: the report lists and the context.
void reset_equipment_selection();
