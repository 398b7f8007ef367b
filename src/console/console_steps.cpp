// The steps the console's commands share.
#include "console/console_steps.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "base/platform.h"
#include "console/console_table.h"
#include "creatures/creature_files.h"
#include "game/screen_hooks.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "ui/canvas.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

// One ConsoleLine carries a run. Starting it puts the typed line, cut to 20 characters and with
// null taken as empty, into both texts and zeroes the row. After that the steps overwrite text
// with what they read or show, and leave typed alone for the matching. The steps that place things
// work on the game's shared creature, item and map tables and answer -1 when they fail.
void console_line_start(ConsoleLine& line, const char* typed) {
    std::memset(&line, 0, sizeof line);
    if (typed == nullptr) typed = "";
    // The reader's limit holds for a line that came another way too.
    char cut[CONSOLE_TYPED_MAX + 1];
    copy_text(cut, sizeof cut, typed);
    copy_text(line.text, sizeof line.text, cut);
    copy_text(line.typed, sizeof line.typed, cut);
}

// ------------------------------------------------------------ texts

void console_say(ConsoleLine& line, const char* format, ...) {
    // No argument may point into line.text, which is being written here.
    va_list args;
    va_start(args, format);
    vformat_text(line.text, sizeof line.text, format, args);
    va_end(args);
    // The console's texts keep their case (file names, field labels).
    show_message_as_is(line.text);
}

void console_not_possible(ConsoleLine& line) { console_say(line, "Not possible."); }

// Keeps asking until a real key comes. A closed window comes out as a key too, so a caller that
// loops on this must treat it as an end.
int console_next_key() {
    for (;;) {
        // The game's key reader (a test's key queue stands in for it).
        const int key = menu_read_key();
        if (key == KEY_WINDOW_CLOSED && window_close_requested()) return key;
        // Nothing pressed: no key, the idle animation's wake or the pointer.
        if (key == 0 || key == KEY_IDLE_WAKE || key == KEY_MOUSE_MOVED) continue;
        return key;
    }
}

void console_page(void (*page)()) {
    take_screen_snapshot();
    // Counted before the page runs: restoring the picture wipes what the page wrote, and this mark
    // tells which messages to draw again.
    const uint32_t messages_before = message_count();
    {
        const MapViewHidden hidden;
        page();
    }
    if (canvas == nullptr) return;
    restore_screen_snapshot();
    redraw_messages_since(messages_before);
}

// ------------------------------------------------------------ numbers

bool console_parse_number(const char* text, long long min, long long max, long long* out) {
    if (text == nullptr) return false;
    const char* p = text;
    while (*p == ' ') ++p;
    const char* start = p;
    if (*p == '-' || *p == '+') ++p;
    // At least one digit must follow the sign, so an empty line, "+" and "- 5" are refused.
    if (*p < '0' || *p > '9') return false;
    while (*p >= '0' && *p <= '9') ++p;
    const char* end = p;
    while (*p == ' ') ++p;
    if (*p != 0) return false;
    // strtoll leaves errno alone on success, so an old error would make a good number fail; a
    // number too large for long long sets it.
    errno = 0;
    char* stop = nullptr;
    const long long value = std::strtoll(start, &stop, 10);
    if (errno != 0 || stop != end || value < min || value > max) return false;
    if (out) *out = value;
    return true;
}

// An empty line answers true; only null or a leading ESC (27) answers false. The buffer is
// overwritten in each case.
bool console_read_text(ConsoleLine& line, int max_chars, uint32_t colour) {
    const char* typed = input_text_line(colour, max_chars);
    copy_text(line.text, sizeof line.text, typed ? typed : "");
    return typed != nullptr && typed[0] != 27;
}

bool console_read_number(ConsoleLine& line, int max_chars, uint32_t colour, long long min, long long max,
                         long long* out) {
    if (!console_read_text(line, max_chars, colour)) return false;
    if (console_parse_number(line.text, min, max, out)) return true;
    // The message replaces the typed text in line.text; after an ESC or a good number that text is
    // still there.
    console_not_possible(line);
    return false;
}

// ------------------------------------------------------------ places

ConsoleCell console_world_cell() { return ConsoleCell{plr_world_x(), plr_world_y()}; }

bool console_choose_location(int mode, const char* prompt, int* x, int* y) {
    // The chooser answers the terrain code, which is 0 for the sea as for
    // a cancel: only a chosen cell moves the target off this mark.
    constexpr int32_t unchosen = -1000000;
    // Kept so that a cancel leaves the global target as it was; a chosen cell stays in it.
    const int32_t kept_x = target_x, kept_y = target_y;
    target_x = target_y = unchosen;
    screen_hooks.choose_target_location(mode, prompt ? prompt : "");
    const bool chosen = target_x != unchosen;
    if (chosen) {
        if (x) *x = target_x;
        if (y) *y = target_y;
    } else {
        target_x = kept_x;
        target_y = kept_y;
    }
    return chosen;
}

void console_clear_map_objects() {
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) clear_map_object(i);
}

// ------------------------------------------------------------ making things

int console_place_creature(ConsoleLine& line, int x, int y) {
    const int reference = append_creature_record(CreScratch);
    if (reference == CRE_NO_CREATURE) return -1;
    // A full table keeps every slot it has: the record stays unplaced in
    // the file.
    const int loaded = cre_load_into_slot(reference, 0);
    if (loaded == CRE_NO_CREATURE) {
        console_not_possible(line);
        return -1;
    }
    const int slot = loaded - CRE_REF_BASE;
    // The map record carries the reference, not the slot: slot 3 goes on the map as CRE_REF_BASE +
    // 3 and is returned as 3.
    if (put_object_on_map(MK_CREATURE, x, y, loaded, 1) == MAP_NO_RECORD) {
        // With no map object to stand for it, the creature must not keep its slot, so the
        // reference and the class are both cleared.
        CreSlotRefs[slot] = 0;
        Cre[slot].cre_class = CRE_CLASS_FREE;
        console_not_possible(line);
        return -1;
    }
    return slot;
}

int console_put_item(const ObjectRecord& record, int x, int y, int quantity) {
    // Stored first because the map record needs the id; id 0 ends the step before the map is
    // touched.
    const int id = obj_store_record(record);
    if (id == 0) return -1;
    const int i = put_object_on_map(MK_ITEM, x, y, id, quantity);
    return i == MAP_NO_RECORD ? -1 : i;
}

int console_put_player_item(const ObjectRecord& record, int x, int y, int quantity) {
    const int id = obj_store_record(record);
    if (id == 0) return -1;
    const int i = put_player_item_on_map(x, y, id, quantity);
    return i == MAP_NO_RECORD ? -1 : i;
}
