/*
 * Runs the window in which the player picks things that are carried or lie on the ground.
 * select_items fills the shared selection_list through build_list, which also marks entries that
 * may not be taken, then loops: draw a frame, wait for a key, change the list or page, until a
 * pick, a confirmation or a cancel ends it. Choices live in the chosen field of the entries, where
 * callers read them afterwards. Rendering a page records which row shows which entry, and the key
 * handling depends on that record. A filter change rebuilds the list, so choices are saved before
 * it and merged back after.
 */
#include "objects/item_selection.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/files.h"
#include "base/stubs.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "body/fighters.h"
#include "creatures/creature_files.h"
#include "creatures/creature_services.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/map_object_table.h"
#include "objects/object_names.h"
#include "objects/ownership.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/catalogue.h"
#include "ui/encyclopedia.h"
#include "ui/font.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "ui/prompts.h"
#include "work/eating.h"
#include "work/food_values.h"

// Both are positions in selection_list, not row numbers on the page: the first entry drawn and the
// highlighted one.
int selection_page_start = 0;
int selection_cursor = 0;
int last_row_hot_key = 0;
// Stays -1 while no row is drawn. Page down starts the next page at this position plus one, and
// the wheel compares the cursor with it to see whether the page must follow.
int last_row_position = -1;
// 0 stands for plain use; other values are the activity numbers answered by the option menus. The
// caller reads it after select_items returns.
int32_t chosen_activity = 0;
// Filled in quiet mode too, where nothing reaches the message line, so the reason of a refusal can
// still be read here.
char last_list_refusal[200] = "";

namespace {

constexpr const char* ROW_HOT_KEYS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
// Must equal the length of ROW_HOT_KEYS, because positions wrap by it: position 53 gives 53 % 52 =
// 1, the letter b again. Rows begin no higher than 62 and must end by 370, which leaves room for
// 25 at most, so no letter occurs twice on one page.
constexpr int ROW_KEY_COUNT = 52;
constexpr int ROW_STEP = 12;
constexpr int SECTION_GAP = 17;
constexpr int PAGE_END = 370;  // 25 pixels above the hint line at 395
constexpr int ROW_TEXT_LIMIT = 40;
// Counts entries, not units: a stack of twenty chosen whole uses up one of the ten.
constexpr int MOST_CHOSEN = 10;
constexpr uint8_t BFDOM_TIED_TO_TREE = 0x10;
constexpr int32_t KIND_PART_HOLDER = 249;
constexpr int32_t ACTIVE_FISHING = 500;

// The rows drawn on the page: the list-widget row of each, and its list
// position.
struct DrawnRow {
    // Index in list_items, the numbering in which LIST_Go answers; position is the index in
    // selection_list.
    int widget_row;
    int position;
};
DrawnRow drawn_rows[LIST_ROWS];
int drawn_count = 0;

// The choices remembered across filter changes.
struct Remembered {
    // Source, index and object together identify an entry after a rebuild. Its list position would
    // not do, since a filter change can shift it.
    int32_t source;
    int32_t index;
    int32_t object;
    int32_t chosen;
};
Remembered memory[SELECTION_ENTRIES];
int memory_count = 0;

// Where the last choice was made, for the next call with the same prompt
// and filter.
struct Position {
    char prompt[100];
    int filter;
    int cursor;
    int page;
    // False until a choice has been made, so that the zeroed record is not mistaken for a
    // remembered place with an empty prompt and filter 0.
    bool kept;
};
Position remembered{};

Uint32 grey() { return map_rgb(171, 171, 171); }
Uint32 steel() { return map_rgb(176, 196, 222); }

ObjectRecord record_of(const SelectionEntry& e) {
    ObjectRecord r;
    obj_record(e.object, r);
    return r;
}

}  // namespace

// Builds "key.name" or, when only part of a stack is chosen, "key.(n) name": 3 chosen of 8 at
// position 1 starts with "b.(3) ". The key must stay the first character, because render_item_list
// draws text[0] apart from the rest.
void item_row_text(int position, const SelectionEntry& e, char* out, size_t cap) {
    const ObjectRecord r = record_of(e);
    char name[200];
    copy_text(name, sizeof name, obj_name_with_unit(e.object, e.amount, NAME_WITH_COUNT));
    if (!obj_owner_status(r).free) {
        if (r.ownflag & OWN_UNPAID) append_text(name, sizeof name, " (unpaid)");
        if (r.ownflag & OWN_TAKEN) append_text(name, sizeof name, " (taken)");
    }
    const char key = ROW_HOT_KEYS[position % ROW_KEY_COUNT];
    if (e.chosen > 0 && e.chosen < e.amount) format_text(out, cap, "%c.(%d) %s", key, e.chosen, name);
    else format_text(out, cap, "%c.%s", key, name);
    // A text of 40 characters or more is cut to 38 and given two dots, so the result is 40 long;
    // 39 characters pass unchanged. The test on cap keeps the cut inside a smaller buffer.
    if (std::strlen(out) >= size_t(ROW_TEXT_LIMIT) && cap > size_t(ROW_TEXT_LIMIT)) {
        out[ROW_TEXT_LIMIT - 2] = 0;
        append_text(out, cap, "..");
    }
}

namespace {

void draw_section_head(int y, int item_class, bool carried) {
    // The columns are counted back from the right edge with the same offsets as in
    // render_item_list. Change both together, or the headings no longer stand over their values.
    const int right = SEL_LEFT + SEL_WIDTH;
    const int usage_x = right - 53, weight_x = usage_x - 64, state_x = weight_x - 128;
    draw_title_bar(SEL_LEFT + 5, y, SEL_WIDTH - 10, obj_category_name(item_class), 0);
    if (item_class == ITEM_FOOD || item_class == ITEM_CONTAINER) draw_text_at(usage_x, y + 3, "usage", grey(), 0);
    if (item_class == ITEM_WEAPON || item_class == ITEM_ARMOUR || item_class == ITEM_SKIN)
        draw_text_at(usage_x, y + 3, "wear", grey(), 0);
    draw_text_at(weight_x, y + 3, "weight", grey(), 0);
    // Things on the ground are neither held nor worn, so the state column is headed for carried
    // things only. The three words are padded to seven characters to line up.
    if (carried) {
        const char* state = item_class == ITEM_WEAPON ? "wielded" : item_class == ITEM_ARMOUR ? "  worn "
                            : item_class == ITEM_TOOL ? " in use" : "";
        if (state[0]) draw_text_at(state_x, y + 3, state, grey(), 0);
    }
}

// Counts entries with something chosen, whatever the amount: 5 of 8 arrows count as one.
int chosen_entries() {
    int n = 0;
    for (int i = 0; i < selection_count; ++i)
        if (selection_list[i].chosen > 0) ++n;
    return n;
}

// Has to run before build_list, which replaces the entries it reads. The memory starts empty, so
// it holds just the choices standing in the list at this moment.
void remember_choices() {
    memory_count = 0;
    for (int i = 0; i < selection_count; ++i) {
        const SelectionEntry& e = selection_list[i];
        if (e.chosen > 0 && memory_count < SELECTION_ENTRIES)
            memory[memory_count++] = {e.source, e.index, e.object, e.chosen};
    }
}

// The caller's test of what may serve, while it holds (select_items sets
// it; "*" lifts it): an item that fails it is left out of the list.
bool (*listing_fit_test)(int object_id) = nullptr;

// The marks of every entry for the purpose and flags; whether the list
// holds more than one class.
void mark_entries(int mode, int x, int y, int flags, int filter, int purpose) {
    // The marks are only ever added here, apart from worn, which is written each time. An entry
    // can collect several, and refuse_entry later picks the message from them.
    for (int i = 0; i < selection_count; ++i) {
        SelectionEntry& e = selection_list[i];
        const ObjectRecord r = record_of(e);
        // A watercraft on the player's own square, with open water beneath, can't be picked from
        // the ground list.
        if (mode == 1 && x == player_x && y == player_y && r.item_class == ITEM_VEHICLE &&
            r.subclass == SUBCLASS_WATERCRAFT && is_open_water_at(x, y))
            e.invalid = 1;
        if (r.item_class == ITEM_TOOL && r.subclass == SUBCLASS_LEASH && purpose != PURPOSE_PICK_UP) {
            // The slot must be found valid before Cre is indexed with it. A leash whose animal is
            // tied to a tree is barred for purposes other than picking up.
            const int animal = leash_creature(r);
            if (cre_slot_valid(animal) && (Cre[animal].bfdom & BFDOM_TIED_TO_TREE)) e.invalid = e.in_use = 1;
        }
        const bool worn = (r.state_bits & OBJ_WORN) != 0;
        const bool wielded = (r.state_bits & (OBJ_IN_FIRST_HAND | OBJ_IN_SECOND_HAND)) != 0;
        e.worn = worn ? 1 : 0;
        // The last argument 0 only asks about the conflict; refuse_entry repeats the call with 1
        // when the player is to be told. Clothes already worn are skipped here.
        if (purpose == PURPOSE_WEAR && !worn && wear_conflict(-1, e.object, 0)) e.invalid = e.wear_conflict = 1;
        // Something can be taken off if it is worn, held in either hand, or is a tied item whose
        // link is 1.
        if (purpose == PURPOSE_TAKE_OFF && !worn && !wielded && !(r.subclass == SUBCLASS_TIED_ITEM && r.link == 1))
            e.invalid = e.cant_take_off = 1;
        if (purpose == PURPOSE_WIELD && r.subclass == SUBCLASS_TIED_ITEM) e.invalid = 1;
        // Worn clothes can't be dropped: "select all" never strips the player.
        if (purpose == PURPOSE_DROP && worn) e.invalid = 1;
        if ((flags & SEL_WORN_INVALID) && worn) e.invalid = 1;
        if ((flags & SEL_IN_USE_INVALID) && r.item_class == ITEM_TOOL && r.link != 0) e.invalid = e.in_use = 1;
        // The filtered mark matters beyond the refusal: while a fit test is set, build_list
        // removes the entries that carry it.
        if ((flags & SEL_FILTER_INVALID) && !filter_accepts(filter, r)) e.invalid = e.filtered = 1;
        // The drink list's filter is what drinking takes (dropped with "*").
        if (purpose == PURPOSE_DRINK && filter != 0 && !drink_accepts(r)) e.invalid = e.filtered = 1;
        if (listing_fit_test && !listing_fit_test(e.object)) e.invalid = e.filtered = 1;
    }
}

// Fills and marks the list; the classes of the purpose that are missing.
int build_list(int mode, int creature, int x, int y, int flags, int filter, int purpose) {
    // Mode 1 lists the ground at x, y; other modes list what the creature carries, and x and y
    // then play no part in the listing.
    if (mode == 1) list_ground_items(x, y);
    else list_carried_items(creature, (flags & SEL_TRADE_SLOTS) ? LIST_TRADE_SELECTION : 0);
    mark_entries(mode, x, y, flags, filter, purpose);
    uint32_t present = 0;
    // One bit for each item class found, taken before filter_item_list narrows the list.
    for (int i = 0; i < selection_count; ++i) present |= 1u << record_of(selection_list[i]).item_class;
    // A negative filter is a set of class bits, and the mask 0x1FFE keeps classes 1 to 12. If bits
    // 2 and 5 are asked for (0x24) and only class 2 is present (0x04), 0x20 remains and class 5 is
    // reported as missing. A filter of 0 or above names no set, so nothing is reported.
    applicable_class_mask = filter < 0 ? (uint32_t(filter) & 0x1FFE & ~present) : 0;
    // The outsiders marked invalid show once the filter is dropped ("*").
    const int listed = filter_item_list(filter, flags & SEL_FILLED_AS_CONTAINER);
    if (!listing_fit_test) return listed;
    int kept = 0;
    // Closes the gaps in place and keeps the order; kept never runs ahead of i, so no entry is
    // overwritten before it is read. Entries filtered by the other tests in mark_entries go as
    // well.
    for (int i = 0; i < listed; ++i)
        if (!selection_list[i].filtered) selection_list[kept++] = selection_list[i];
    selection_count = kept;
    return kept;
}

// The refusal of an invalid entry for the purpose; in quiet mode nothing
// goes to the message line.
void refuse_entry(const SelectionEntry& e, const char* verb, int flags, int purpose) {
    const bool quiet = (flags & SEL_QUIET) != 0;
    // The item and the verb are put in place before message_by_key fetches the text.
    msg_item = e.object;
    copy_text(msg_var_text, sizeof msg_var_text, verb ? verb : "");
    const char* key = "ITEM_INVALID";
    // The later tests override the earlier ones, so the reason closest to the purpose wins: a worn
    // thing in a drop list with SEL_WORN_INVALID first gets ITEM_BEING_WORN, then CANT_DROP_WORN.
    if ((flags & SEL_WORN_INVALID) && e.worn) key = "ITEM_BEING_WORN";
    else if ((flags & SEL_IN_USE_INVALID) && e.in_use) key = "ITEM_IN_USE";
    if (purpose == PURPOSE_WEAR && e.wear_conflict) {
        // Here wear_conflict does the telling itself, so the function ends without
        // show_list_refusal and stores a fixed reason.
        wear_conflict(-1, e.object, quiet ? 0 : 1);
        copy_text(last_list_refusal, sizeof last_list_refusal, "wear conflict");
        return;
    }
    if (purpose == PURPOSE_WEAR && e.worn) key = "WEAR_ALREADY";
    if (purpose == PURPOSE_DROP && e.worn) key = "CANT_DROP_WORN";
    if (purpose == PURPOSE_TAKE_OFF && e.cant_take_off) key = "TAKEOFF_CANT";
    show_list_refusal(message_by_key(key), quiet);
}

// Asks only about stacks, and only if the flags call for an amount; SEL_ONE_OF_STACK overrules
// them. An answer of 0 or less means that nothing is chosen, which select_items handles.
int amount_for(const SelectionEntry& e, int flags) {
    if (e.amount <= 1) return 1;
    if ((flags & (SEL_SEVERAL | SEL_ASK_AMOUNT)) && !(flags & SEL_ONE_OF_STACK)) return ask_count(0, e.amount);
    return 1;
}

void choose_all(int flags) {
    int chosen = chosen_entries();
    for (int i = 0; i < selection_count; ++i) {
        SelectionEntry& e = selection_list[i];
        // Entries already chosen are left alone, so an amount the player picked by hand is not
        // raised to the whole stack.
        if (e.invalid || e.chosen > 0) continue;
        // The count includes earlier choices: with eight entries chosen, two more are taken and
        // the loop stops.
        if ((flags & SEL_AT_MOST_TEN) && chosen >= MOST_CHOSEN) break;
        e.chosen = (flags & SEL_ONE_OF_STACK) ? 1 : e.amount;
        ++chosen;
    }
}

void unchoose_all() {
    for (int i = 0; i < selection_count; ++i) selection_list[i].chosen = 0;
}

bool hand_holds_something() { return plr_wielded_slot(1) >= 0 || plr_wielded_slot(2) >= 0; }

// The screen around the page: title, the purpose line, hints and keys.
void draw_frame(const char* prompt, const char* verb, int flags, int filter, int purpose) {
    draw_window(SEL_LEFT, SEL_TOP, SEL_WIDTH, SEL_HEIGHT, prompt && prompt[0] ? prompt : "Items selection", 0);
    const bool several = (flags & SEL_SEVERAL) != 0;
    int x = SEL_LEFT + 10;
    const int y = SEL_TOP + 22;
    const char* lead = several ? "Select items to " : "Select an item to ";
    draw_text_at(x, y, lead, steel(), 0);
    // The sentence is drawn in three pieces of different colour, each moved on by 8 pixels a
    // character.
    x += 8 * int(std::strlen(lead));
    draw_text_at(x, y, verb ? verb : "", map_rgb(240, 230, 140), 0);
    x += 8 * int(std::strlen(verb ? verb : ""));
    draw_text_at(x, y, ".", steel(), 0);

    int line = 395;
    const char* hint = "Use hotkeys, mouse click or ";
    draw_text_at(SEL_LEFT + 10, line + 2, hint, grey(), 0);
    // The caption colour is shared by the whole interface, so it is changed for this one caption
    // and put back at once.
    const Uint32 keep_label = key_label_colour;
    key_label_colour = grey();
    draw_key_caption(SEL_LEFT + 10 + 8 * int(std::strlen(hint)), line, "ENTER.to select.");
    key_label_colour = keep_label;
    line += 18;
    const int chosen = chosen_entries();
    // From here on line moves down by 18 for each block that is shown, so later hints close up
    // when earlier ones are left out.
    if (several) {
        draw_key_caption(SEL_LEFT + 10, line, "+.Select all");
        if (chosen > 0) {
            draw_key_caption(SEL_LEFT + 150, line, "-.Deselect all");
            line += 18;
            const Uint32 keep = key_label_colour;
            key_label_colour = map_rgb(84, 252, 84);
            char done[60];
            format_text(done, sizeof done, "%s.Done - proceed with selected.", key_name(KEY_SPACE));
            draw_key_caption(SEL_LEFT + 10, line, done);
            key_label_colour = keep;
            if (flags & SEL_AT_MOST_TEN) {
                line += 18;
                if (chosen < MOST_CHOSEN) {
                    char text[80];
                    format_text(text, sizeof text, "...or select %d more entries.", MOST_CHOSEN - chosen);
                    draw_text_at(SEL_LEFT + 10, line, text, steel(), 0);
                } else {
                    draw_text_at(SEL_LEFT + 10, line, "You have selected the maximum number of entries.",
                                 map_rgb(168, 0, 0), 0);
                }
            }
        } else {
            draw_text_at(SEL_LEFT + 150, line + 2, "You can select multiple items here.", steel(), 0);
        }
        line += 18;
    }
    // With this purpose the minus key empties the hands rather than clearing the choices.
    if (purpose == PURPOSE_WIELD && hand_holds_something()) {
        draw_key_caption(SEL_LEFT + 10, line, "-.Take off all wielded items, go empty handed.");
        line += 18;
    }
    // Shown only while nothing is chosen, the same condition under which the keys 1 and 2 work.
    if (purpose == PURPOSE_TAKE_OFF && chosen == 0) {
        if (plr_wielded_slot(1) >= 0) draw_key_caption(SEL_LEFT + 10, line, "1.Unwield 1st weapon");
        if (plr_wielded_slot(2) >= 0) draw_key_caption(SEL_LEFT + 220, line, "2.Unwield 2nd weapon");
        line += 18;
    }
    const int keys_y = SEL_TOP + SEL_HEIGHT - 40;
    draw_key_caption(SEL_LEFT + 10, keys_y, "\x18\x19.Move");
    draw_key_caption(SEL_LEFT + 110, keys_y, "PgDn.Next page");
    draw_key_caption(SEL_LEFT + 250, keys_y, "PgUp.Prev page");
    draw_key_caption(SEL_LEFT + 380, keys_y, "ESC.Cancel");
    char viewing[80];
    if (filter == 0) copy_text(viewing, sizeof viewing, "Viewing: All items");
    else format_text(viewing, sizeof viewing, "Viewing: %s", obj_category_name(filter));
    draw_text_at(SEL_LEFT + 10, keys_y + 20, viewing, steel(), 0);
    if (filter != 0) draw_key_caption(SEL_LEFT + 220, keys_y + 18, "*.All types");
    draw_key_caption(SEL_LEFT + 340, keys_y + 18, "TAB.Filter");
}

// The encyclopedia topic of an item name: the whole name, its last two
// words or its last word, the first that is a topic.
const char* item_topic(const char* name) {
    // May answer the caller's own string, so the result is good only as long as name is. The
    // comparisons with name below avoid asking twice about a name that has no more words than
    // that.
    if (is_encyclopedia_topic(name)) return name;
    const char* two = last_two_words(name);
    if (two != name && is_encyclopedia_topic(two)) return two;
    const char* one = last_word(name);
    if (one != name && is_encyclopedia_topic(one)) return one;
    return "";
}

}  // namespace

void show_list_refusal(const char* text, int quiet) {
    // Null counts as an empty text. The message line gets the text whole, while the stored copy
    // loses a leading '!', '_' or '#': "!Too heavy" is kept as "Too heavy".
    const char* t = text ? text : "";
    if (!quiet) show_message(t);
    copy_text(last_list_refusal, sizeof last_list_refusal, t[0] == '!' || t[0] == '_' || t[0] == '#' ? t + 1 : t);
}

void merge_selection_memory() {
    for (int m = 0; m < memory_count; ++m) {
        const Remembered& r = memory[m];
        // The first search wants the very same entry; only if it is gone does the second take an
        // unchosen entry with the same object. A choice that finds neither is dropped.
        int at = -1;
        for (int i = 0; i < selection_count && at < 0; ++i)
            if (selection_list[i].source == r.source && selection_list[i].index == r.index &&
                selection_list[i].object == r.object)
                at = i;
        for (int i = 0; i < selection_count && at < 0; ++i)
            if (selection_list[i].chosen == 0 && selection_list[i].object == r.object) at = i;
        // The stack may be smaller in the new list: 5 remembered against an amount of 3 gives 3.
        if (at >= 0) selection_list[at].chosen = std::min(r.chosen, selection_list[at].amount);
    }
}

// Draws from selection_page_start until the page is full and adds each row to the list widget, so
// list_init must have run before. Answers the number of rows drawn, which page up uses as its
// step.
int render_item_list() {
    const int right = SEL_LEFT + SEL_WIDTH;
    const int usage_x = right - 53, weight_x = usage_x - 64, state_x = weight_x - 128;
    int y = std::max(SEL_TOP + 25, 45);
    // No class matches -1, so a page that begins in the middle of a class still gets its heading.
    int previous_class = -1;
    bool first = true;
    int looked = 0;
    drawn_count = 0;
    last_row_hot_key = 0;
    last_row_position = -1;
    for (int pos = selection_page_start; pos < selection_count; ++pos) {
        const SelectionEntry& e = selection_list[pos];
        const ObjectRecord r = record_of(e);
        if (r.item_class != previous_class) {
            const int head = y + (first ? 0 : SECTION_GAP);
            // A heading is drawn only if a row fits under it. With y at 330 a new class would have
            // its heading at 347, and 347 + 17 + 12 = 376 is past 370, so the page ends there.
            if (head + SECTION_GAP + ROW_STEP > PAGE_END) break;
            draw_section_head(head, r.item_class, e.source == LIST_SOURCE_CARRIED);
            y = head + SECTION_GAP;
            previous_class = r.item_class;
            first = false;
        }
        if (y + ROW_STEP > PAGE_END) break;
        char text[120];
        item_row_text(pos, e, text, sizeof text);
        // A worn or wielded thing's icon stands in the row: the name ends
        // before it.
        const size_t before_icons = size_t(state_x - (SEL_LEFT + 8)) / 8;
        // Works on the finished row text at 8 pixels a character; the last two places before the
        // icons are given to the dots.
        if (item_has_icons(r) && std::strlen(text) > before_icons) {
            text[before_icons - 2] = 0;
            append_text(text, sizeof text, "..");
        }
        const int key = ROW_HOT_KEYS[pos % ROW_KEY_COUNT];
        // Rows stand 12 pixels apart, closer than key caps: the row is a
        // plain line of text, its hot key letter lit, and the list widget
        // gets the row's rectangle for the highlight and the mouse.
        const int widget_row = list_header.count;
        // The item is added off the canvas at -100 and then given its real rectangle. If the list
        // had no room, the count has not grown and no item is touched.
        list_add_item_at(-100, key, -100, "");
        if (widget_row < list_header.count) {
            ListItem& it = list_items[widget_row];
            it.x = SEL_LEFT + 6;
            it.y = y - 1;
            it.width = weight_x - SEL_LEFT - 10;
            it.height = ROW_STEP;
            copy_text(it.text, sizeof it.text, "TEXTSPOT");
        }
        // The green bar of a chosen row has the widget's rectangle and must be painted first, or
        // it would cover the text.
        if (e.chosen > 0) fill_canvas_rect(SEL_LEFT + 6, y - 1, weight_x - SEL_LEFT - 10, ROW_STEP, map_rgb(0, 168, 0));
        const char letter[2] = {text[0], 0};
        draw_text_at(SEL_LEFT + 8, y + 1, letter, map_rgb(255, 255, 255), 1);
        draw_text_at(SEL_LEFT + 16, y + 1, text + 1, e.invalid ? map_rgb(168, 0, 0) : map_rgb(238, 232, 170), 1);
        if (drawn_count < LIST_ROWS) drawn_rows[drawn_count++] = {widget_row, pos};
        // The bar shows what is left of a thing that has lost weight: 0.5 of 2.0 gives 25 percent.
        // The test for a positive full weight guards the division.
        if (r.weight != r.full_weight && r.full_weight > 0.0f) {
            draw_percent_bar(usage_x, y + 2, 30, int(r.weight / r.full_weight * 100.0f));
        } else if (obj_is_container(r) && r.contents == 0) {
            draw_text_at(usage_x, y + 1, "empty", grey(), 1);
        }
        draw_text_at(weight_x, y + 1, item_weight_text(e.object, e.amount), map_rgb(238, 232, 170), 1);
        draw_item_icons(state_x, y, r);
        y += ROW_STEP;
        last_row_hot_key = key;
        last_row_position = pos;
        ++looked;
    }
    // Missing classes are listed under the rows while there is room; one block takes 17 + 17 + 12
    // = 46 pixels. The range covers the bits that build_list can set.
    for (int c = 0; c <= 12; ++c) {
        if (!(applicable_class_mask & (1u << c))) continue;
        const int head = y + SECTION_GAP;
        if (head + SECTION_GAP + ROW_STEP > PAGE_END) break;
        draw_title_bar(SEL_LEFT + 5, head, SEL_WIDTH - 10, obj_category_name(c), 0);
        draw_text_at(SEL_LEFT + 10, head + SECTION_GAP + 2, "Applicable, but none available.", map_rgb(168, 0, 0), 0);
        y = head + SECTION_GAP + ROW_STEP;
    }
    return looked;
}

namespace {

// The options of a chosen item are entries without an action of their own:
// the menu runner would start an entry's activity itself, and the caller
// of the selection runs the one chosen. The menu writes each entry's key
// in front of its label itself.
// An entry of an option menu: its activity is what the menu answers.
void add_option(const char* label, int key, int32_t action) { menu_add_action(label, key, action); }

}  // namespace

// The three option menus share their answers: PURPOSE_USE means that this menu does not apply to
// the item and the next may be tried, 0 that no option was taken, and other values are the
// activity chosen.
int container_options_menu(int slot, int x, int y) {
    if (slot < 0 || slot >= PLR_INV_SLOTS) return PURPOSE_USE;
    ObjectRecord r;
    obj_record(Plr.plr_inv_id[slot], r);
    // A thing with contents gets the menu even if it does not count as a container.
    if (!obj_is_container(r) && r.contents == 0) return PURPOSE_USE;
    menu_clear();
    if (r.kind == KIND_WATER) {
        bool stove = false;
        // Looks at the player's own square and the eight around it.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (terrain_at(player_x + dx, player_y + dy) == TERRAIN_SAUNA_STOVE) stove = true;
        if (stove) add_option("Throw water on the sauna stove", 'T', 465);
    }
    add_option(activity_name(451), 'F', 451);
    add_option("Pour or put something into", 'P', 458);
    if (r.contents != 0) add_option(activity_name(459), 'E', 459);
    return menu_run_resource("CONTAINER OPTIONS", x, y);
}

int leash_options_menu(int slot, int x, int y) {
    if (is_world_map() == 1) {
        show_message("!That's not allowed on the wilderness map! Press [ENTER] to zoom on the local terrain map.");
        return 0;
    }
    if (slot < 0 || slot >= PLR_INV_SLOTS) return PURPOSE_USE;
    ObjectRecord r;
    obj_record(Plr.plr_inv_id[slot], r);
    // The leash must hold a valid creature; one without an animal falls through to the next menu.
    if (r.item_class != ITEM_TOOL || r.subclass != SUBCLASS_LEASH || !cre_slot_valid(leash_creature(r)))
        return PURPOSE_USE;
    menu_clear();
    add_option("Unleash", 'U', 481);
    add_option("Tie to a tree", 'T', 480);
    return menu_run_resource("LEASHING OPTIONS", x, y);
}

int part_options_menu(int slot, int x, int y) {
    if (slot < 0 || slot >= PLR_INV_SLOTS) return PURPOSE_USE;
    ObjectRecord r;
    obj_record(Plr.plr_inv_id[slot], r);
    // For these two kinds effect_raw holds the object number of the attached part. Without a valid
    // part there is nothing to remove and no menu.
    if ((r.kind != KIND_BOW && r.kind != KIND_PART_HOLDER) || !obj_id_is_valid(int(r.effect_raw))) return PURPOSE_USE;
    menu_clear();
    char text[120];
    // A rod with its hook on goes fishing, as a rod without one would try to.
    if (r.kind == KIND_PART_HOLDER) add_option(activity_name(ACTIVE_FISHING), 'F', ACTIVE_FISHING);
    format_text(text, sizeof text, "Remove the %s", obj_name(int(r.effect_raw), 1, NAME_NO_QUALITY));
    add_option(text, 'R', 490);
    return menu_run_resource("ITEM PART OPTIONS", x, y);
}

// Mode 1 offers the ground at x, y, other modes what the creature carries, with -1 for the player.
// A single pick answers its position in selection_list, the space key the number of chosen
// entries, and SEL_COUNT_ONLY the number listed. fits may be null.
int select_items(int mode, int creature, int x, int y, const char* prompt, const char* verb, int flags,
                 int type_filter, int purpose, bool (*fits)(int object_id)) {
    listing_fit_test = fits;
    // Clears the fit test on whichever return is taken, so it can't leak into the next call.
    struct FitTestEnds {
        ~FitTestEnds() { listing_fit_test = nullptr; }
    } fit_test_ends;
    selection_count = 0;
    chosen_activity = 0;
    last_list_refusal[0] = 0;
    memory_count = 0;
    // A fainted player chooses nothing.
    if (Plr.body_state == BODY_FAINTED) return SEL_CANCELLED;
    // Checked before listing, so that empty pockets get a message of their own instead of a bare
    // SEL_NOTHING.
    if (mode == 2 && creature == -1) {
        bool carries = false;
        for (int s = 0; s < PLR_INV_SLOTS; ++s)
            if (Plr.plr_inv_id[s] > 0 && Plr.plr_inv_count[s] > 0) carries = true;
        if (!carries) {
            show_list_refusal(message_by_key("CARRY_NOTHING"), flags & SEL_QUIET);
            return SEL_CANCELLED;
        }
    }
    int filter = type_filter;
    const int listed = build_list(mode, creature, x, y, flags, filter, purpose);
    // An empty list ends the call only when no filter is to blame. With a filter the window opens
    // all the same, since the player can lift it with "*"; SEL_FILTER_INVALID rules that out two
    // tests below.
    if (listed == 0 && filter == 0) return SEL_NOTHING;
    if (flags & SEL_COUNT_ONLY) return listed;
    if (listed == 0 && (flags & SEL_FILTER_INVALID)) return SEL_NOTHING;

    const char* title = prompt ? prompt : "";
    selection_page_start = 0;
    selection_cursor = 0;
    if (remembered.kept && remembered.filter == filter && std::strcmp(remembered.prompt, title) == 0) {
        // The list may have shrunk since: a remembered cursor of 14 in a list of 9 becomes 8. The
        // inner max keeps the upper bound at 0 for an empty list, as std::clamp needs bounds in
        // order.
        selection_page_start = std::clamp(remembered.page, 0, std::max(0, selection_count - 1));
        selection_cursor = std::clamp(remembered.cursor, 0, std::max(0, selection_count - 1));
    }
    const bool several = (flags & SEL_SEVERAL) != 0;
    int pending_choice = -1;
    // A lone entry is taken in the first round without drawing the window. If it is refused or no
    // amount is given, the next round draws it.
    if ((flags & SEL_AUTO_SINGLE) && selection_count == 1) pending_choice = 0;

    // Every frame is drawn over this saved screen. It is freed after the loop, so leave the loop
    // with break, not with return.
    save_screen_under("gamebuffer");
    // What is said while the window stands (a refusal, a question) is
    // written again over the screen put back under it, so that it stays in
    // sight until the next key.
    const uint32_t messages_at_open = message_count();
    // The window stands over the map view: the view is not laid over it
    // while the window is drawn (a single thing taken at once draws none,
    // and the amount asked for it stands beside the map view).
    std::unique_ptr<MapViewHidden> window;
    // The screen under the hint bar as the list found it: a thing without a
    // topic leaves it there (an empty bar would stand over the command line).
    const KeptCanvasArea under_bar(HINT_BAR);
    const bool saved_duplicates = list_duplicate_keys;
    list_duplicate_keys = true;
    // Each break that does not set an answer counts as a cancel, including those after unwielding.
    int answer = SEL_CANCELLED;
    bool shown = false;
    for (;;) {
        int position = pending_choice;
        int special = 0;
        if (position < 0) {
            // The order matters: these keys are added to the widget right after the rows, and a
            // row number less first_special is the index here.
            static const int specials[] = {'+', '=', '-', '1', '2', KEY_SPACE, '*', '.', KEY_TAB,
                                           KEY_PGUP, KEY_PGDN, KEY_HOME, KEY_F1, KEY_ESC,
                                           KEY_WHEEL_UP, KEY_WHEEL_DOWN};
            int page = 0, rows = 0, first_special = 0, current = 0;
            if (!window) window = std::make_unique<MapViewHidden>();
            {
                // One frame: the screen put back, the messages, the window.
                const GatheredPresents one_frame;
                restore_screen_under("gamebuffer");
                redraw_messages_since(messages_at_open);
                draw_frame(title, verb, flags, filter, purpose);
                list_init(0, "", SEL_LEFT, SEL_TOP, SEL_WIDTH, SEL_HEIGHT, LIST_TYPE_PLACED);
                // Small and capital letters are different hot keys, so the widget must tell them
                // apart.
                list_header.keep_case = 1;
                page = render_item_list();
                rows = drawn_count;
                // Taken after the rows and before the special keys, this number separates the two
                // in LIST_Go's answer.
                first_special = list_header.count;
                for (int k : specials) list_add_item_at(-100, k, -100, "");
                list_set_options(-1, "", 0, 1);
                for (int i = 0; i < rows; ++i)
                    if (drawn_rows[i].position == selection_cursor) current = i;
                // If the cursor is not on this page, current is still 0 and the first row is lit.
                // A page without rows puts the highlight on the first special key.
                list_header.current = rows > 0 ? drawn_rows[current].widget_row : first_special;
                list_draw();
                if (rows > 0) {
                    char name[200];
                    // Copied into a buffer of its own, because item_topic may answer a pointer to
                    // the name it was given.
                    copy_text(name, sizeof name, obj_name(selection_list[selection_cursor].object, 1, NAME_NO_QUALITY));
                    const char* topic = item_topic(name);
                    show_topic_hint(topic, "");
                    if (!topic[0]) under_bar.lay_back();
                }
                present_screen();
            }
            shown = true;
            const int row = LIST_Go();
            if (row == -1) {
                if (window_close_requested()) break;
                // The highlight moved: past the page's edges the page scrolls
                // by one row.
                const int now = list_header.current;
                // Leaving the last row counts as moving down, leaving another row as moving up.
                // With rows 0 to 19 of 30 on show, a step below 19 makes the page start at 1 and
                // the cursor 20. At either end of the list nothing moves.
                if (now >= 0 && now < rows) {
                    selection_cursor = drawn_rows[now].position;
                } else if (rows > 0 && current == rows - 1) {
                    if (drawn_rows[rows - 1].position + 1 < selection_count) {
                        ++selection_page_start;
                        selection_cursor = drawn_rows[rows - 1].position + 1;
                    }
                } else if (selection_page_start > 0) {
                    --selection_page_start;
                    selection_cursor = selection_page_start;
                }
                continue;
            }
            if (row < 0 || row >= list_header.count) break;
            if (row < first_special) {
                for (int i = 0; i < rows; ++i)
                    if (drawn_rows[i].widget_row == row) position = drawn_rows[i].position;
            } else {
                special = specials[row - first_special];
            }
            if (special == KEY_PGUP) {
                // Steps back by the rows now on show, at least one: a start of 30 with 18 rows
                // becomes 12. Headings take space too, so the page reached may hold another number
                // of rows.
                selection_page_start = std::max(0, selection_page_start - std::max(1, page));
                selection_cursor = selection_page_start;
                continue;
            }
            if (special == KEY_PGDN) {
                // On the last page the start stays put and only the cursor jumps to the last row.
                if (last_row_position + 1 < selection_count) {
                    selection_page_start = last_row_position + 1;
                    selection_cursor = selection_page_start;
                } else if (last_row_position >= 0) {
                    selection_cursor = last_row_position;
                }
                continue;
            }
            if ((special == KEY_WHEEL_UP || special == KEY_WHEEL_DOWN) && selection_count > 0) {
                // Four rows at a time, the page following the cursor.
                const int moved = selection_cursor + (special == KEY_WHEEL_UP ? -4 : 4);
                // If the cursor passes the last row, the page moves on by the excess: from 18 to
                // 22 with row 19 last shifts the start by 3.
                selection_cursor = std::clamp(moved, 0, selection_count - 1);
                if (selection_cursor < selection_page_start) selection_page_start = selection_cursor;
                else if (last_row_position >= 0 && selection_cursor > last_row_position)
                    selection_page_start += selection_cursor - last_row_position;
                continue;
            }
            if (special == KEY_HOME) {
                selection_page_start = selection_cursor = 0;
                continue;
            }
            if (special == KEY_F1) {
                // Has a name of its own, so the help does not overwrite the screen kept as
                // "gamebuffer".
                save_screen_under("itemlist_help");
                infobrowser("FILE");
                restore_screen_under("itemlist_help");
                free_screen_under("itemlist_help");
                continue;
            }
            if (special == '+' || special == '=') {
                if (several) choose_all(flags);
                continue;
            }
            if (special == '-') {
                if (purpose == PURPOSE_WIELD) {
                    unchoose_all();
                    // Both slots are read before either hand is emptied, so the second call does
                    // not rely on what the first one changed.
                    const int first_hand = plr_wielded_slot(1), second_hand = plr_wielded_slot(2);
                    if (second_hand >= 0) take_off_or_unwield(second_hand, 1);
                    if (first_hand >= 0) take_off_or_unwield(first_hand, 1);
                    break;
                }
                if (several) unchoose_all();
                continue;
            }
            if ((special == '1' || special == '2') && purpose == PURPOSE_TAKE_OFF && chosen_entries() == 0) {
                const int slot = plr_wielded_slot(special == '1' ? 1 : 2);
                if (slot < 0) continue;
                unchoose_all();
                take_off_or_unwield(slot, 1);
                break;
            }
            if (special == KEY_SPACE) {
                if (several && chosen_entries() > 0) {
                    // Confirms the choices already marked in the list; with none marked the key
                    // does nothing.
                    answer = chosen_entries();
                    break;
                }
                continue;
            }
            if (special == '*') {
                // Remember, rebuild, merge: the order is fixed, because the rebuild replaces the
                // entries that hold the choices. The page goes back to the top, as old positions
                // mean nothing in the new list.
                remember_choices();
                filter = 0;
                listing_fit_test = nullptr;
                build_list(mode, creature, x, y, flags, filter, purpose);
                merge_selection_memory();
                selection_page_start = selection_cursor = 0;
                continue;
            }
            if (special == '.' || special == KEY_TAB) {
                // Collects the types to offer from the list as it stands. Unpaid or taken goods
                // add a bit of their own, so they can be asked for across classes.
                uint32_t present = 0;
                bool unpaid = false;
                for (int i = 0; i < selection_count; ++i) {
                    const ObjectRecord r = record_of(selection_list[i]);
                    present |= 1u << r.item_class;
                    if (r.ownflag & (OWN_UNPAID | OWN_TAKEN)) unpaid = true;
                }
                if (unpaid) present |= 1u << FILTER_UNPAID;
                const int chosen_filter = choose_item_type(present);
                // A negative answer leaves the filter and list as they were. Unlike "*", this
                // change keeps the fit test in force.
                if (chosen_filter >= 0) {
                    remember_choices();
                    filter = chosen_filter;
                    build_list(mode, creature, x, y, flags, filter, purpose);
                    merge_selection_memory();
                    selection_page_start = selection_cursor = 0;
                }
                continue;
            }
            if (special == KEY_ESC) {
                // Only a cancel that would lose choices is questioned. An answer of no goes back
                // to the list with the choices intact.
                if (chosen_entries() > 0 && !(flags & SEL_NO_CANCEL_QUESTION)) {
                    show_message("!You have some items selected.");
                    if (!ask_yes_no_default_yes("Are you sure to cancel?")) continue;
                }
                unchoose_all();
                break;
            }
            // Catches special keys with no effect in this list, such as 1 outside the take-off
            // list, before position is used as an index.
            if (special != 0 || position < 0) continue;
        }
        // Cleared at once, so that the automatic pick is tried only once and later rounds wait for
        // a key.
        pending_choice = -1;

        // A row's hot key.
        SelectionEntry& e = selection_list[position];
        selection_cursor = position;
        // Picking a chosen row again takes the whole choice back, whatever its amount.
        if (e.chosen > 0) {
            e.chosen = 0;
            continue;
        }
        if (e.invalid) {
            refuse_entry(e, verb, flags, purpose);
            // With no message on screen there is no point in staying: the call ends as a cancel
            // and last_list_refusal holds the reason.
            if (flags & SEL_QUIET) break;
            continue;
        }
        if ((flags & SEL_AT_MOST_TEN) && chosen_entries() >= MOST_CHOSEN) continue;
        if (purpose == PURPOSE_USE || purpose == PURPOSE_USE_2) {
            // The option menus open at the row.
            int row_y = SEL_TOP + 40;
            for (int i = 0; i < drawn_count; ++i)
                if (drawn_rows[i].position == position) row_y = list_items[drawn_rows[i].widget_row].y;
            const int menu_x = SEL_LEFT + 150, menu_y = std::min(row_y + 12, CANVAS_H - 170);
            // The menus are tried in turn until one applies. If none does, act is still
            // PURPOSE_USE and chosen_activity becomes 0.
            int act = container_options_menu(e.index, menu_x, menu_y);
            if (act == PURPOSE_USE) act = leash_options_menu(e.index, menu_x, menu_y);
            if (act == PURPOSE_USE) act = part_options_menu(e.index, menu_x, menu_y);
            if (act == 0) continue;
            chosen_activity = act == PURPOSE_USE ? 0 : act;
        }
        e.chosen = amount_for(e, flags);
        if (e.chosen <= 0) {
            e.chosen = 0;
            continue;
        }
        // Stored once an amount is settled, so cancelled or refused picks do not move the
        // remembered place.
        copy_text(remembered.prompt, sizeof remembered.prompt, title);
        remembered.filter = filter;
        remembered.cursor = selection_cursor;
        remembered.page = selection_page_start;
        remembered.kept = true;
        // With more entries to choose from, a pick in a multiple-choice list only marks the row,
        // and the space key ends the selection.
        if (several && selection_count > 1) continue;
        answer = position;
        break;
    }
    list_duplicate_keys = saved_duplicates;
    {
        const GatheredPresents one_frame;
        // The old screen goes back before the map view is released and the result presented, all
        // gathered into one frame. If the window was never drawn, there are no messages to repeat
        // and nothing to present.
        restore_screen_under("gamebuffer");
        free_screen_under("gamebuffer");
        window.reset();
        if (shown) redraw_messages_since(messages_at_open);
        if (shown) present_screen_with_map();
    }
    return answer;
}

// Picks from the player's own things. For a single choice the answer is the entry's index, not its
// list position, and select_item_count holds the amount. A negative answer is passed on with the
// count left at 0.
int select_item(const char* prompt, const char* verb, int flags, int filter, int purpose) {
    select_item_count = 0;
    const int answer = select_items(2, -1, 0, 0, prompt, verb, flags, filter, purpose);
    if (answer < 0) return answer;
    if (flags & SEL_SEVERAL) {
        // Several may be chosen: the answer is how many (the choices stand
        // in the selection list).
        select_item_count = answer;
        return answer;
    }
    select_item_count = selection_list[answer].chosen;
    return selection_list[answer].index;
}

void reset_item_selection() {
    // Also turns kept off, so the next selection opens at the top even with the same prompt and
    // filter.
    remembered = Position{};
    memory_count = 0;
    selection_count = 0;
    selection_page_start = selection_cursor = 0;
    chosen_activity = 0;
    last_list_refusal[0] = 0;
    trade_selection_mask = 0;
    applicable_class_mask = 0;
}
