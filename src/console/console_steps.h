// What every console command shares: the run of one typed line (its
// working buffer and the copy the words are matched against), the answer an
// action gives the matcher, and the steps several actions take: the
// player's world cell, a chosen location, a made creature placed on the
// map, a made item put down, a typed number read whole, and the texts the
// console shows.
#pragma once

#include <cstdint>

struct ObjectRecord;

// The working buffer of one run: the typed line first, then each text an
// action shows is built here (the Part of the game that reads it after an
// action sees that text).
constexpr int CONSOLE_LINE_BYTES = 1024;
// The line reader takes at most this many characters.
constexpr int CONSOLE_TYPED_MAX = 20;

struct ConsoleLine {
    char text[CONSOLE_LINE_BYTES];
    // The line as typed (an ESC-cut line as the reader gave it): the words
    // are matched against this copy, so that no text an action shows can
    // run or hide a later word.
    char typed[CONSOLE_TYPED_MAX + 12];
    // The table row whose action runs (1..173), 0 for a single key.
    int row;
};

// What an action tells the matcher: go on with the next word, or end the
// console. Only the rows whose end depends on the action (a yes to the
// first weather question, no place chosen, the world map) read it; a row
// that always ends ends whatever it answers.
enum class ConsoleStep { go_on, end };

// A typed row's action.
using ConsoleAction = ConsoleStep (*)(ConsoleLine& line);

// A fresh run: both texts hold the typed line (cut to the reader's limit
// and the buffer), row 0.
void console_line_start(ConsoleLine& line, const char* typed);

// ------------------------------------------------------------ texts

// Formats into the working buffer and shows it on the message line.
void console_say(ConsoleLine& line, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Shows "Not possible." (a refused value; nothing was changed).
void console_not_possible(ConsoleLine& line);

// The next key pressed (no key, the idle animation's wake and the
// pointer's moves are passed over); KEY_WINDOW_CLOSED when the window goes.
int console_next_key();

// Runs a page of its own over the whole game screen (a list, a task's
// requirement screen, a memorial): the map view is not laid over it while
// it is up, and the screen comes back as it was after it, with the
// messages the page gave written again.
void console_page(void (*page)());

// ------------------------------------------------------------ numbers

// A whole number: optional blanks around an optional sign and decimal
// digits, nothing else; false for anything else (an ESC-cut line, an empty
// one, "12abc") and for a value outside min..max.
bool console_parse_number(const char* text, long long min, long long max, long long* out);
// Reads a line (at most max_chars, in the colour) and parses it whole
// within min..max; false, "Not possible." shown, when it is refused
// (an ESC leaves silently). The typed text is kept in the working buffer.
bool console_read_number(ConsoleLine& line, int max_chars, uint32_t colour, long long min, long long max,
                         long long* out);
// Reads a line of text (at most max_chars, in the colour) into the working
// buffer; false on ESC.
bool console_read_text(ConsoleLine& line, int max_chars, uint32_t colour);

// ------------------------------------------------------------ places

struct ConsoleCell {
    int x, y;
};
// The player's world cell: on the world map the player's own position; on
// a local map the local map's origin plus the block offset of the
// player's position on each axis.
ConsoleCell console_world_cell();
// What the wandering records of the Rororad warriors and of the robbers
// carry as their group.
constexpr int GROUP_RORORAD = 500, GROUP_ROBBERS = 551;

// The location chooser (mode bits of the target chooser, the prompt or
// none). True when a cell was chosen, its place in x, y (a sea cell,
// terrain 0, is chosen as any other); false when the chooser was left
// with ESC, x and y unchanged.
bool console_choose_location(int mode, const char* prompt, int* x, int* y);

// (The creature standing on a cell: creature_at, objects/map_object_table.h.)

// Every record of the map-object table cleared: nothing lies or stands on
// the map any more ("clear" and 'P').
void console_clear_map_objects();

// ------------------------------------------------------------ making things

// Places the creature made in CreScratch at (x, y): appended to the
// creature file (nothing more when the file takes no record), loaded into
// the first free slot of the creature table and put on the map as a
// creature object of amount 1. The slot, or -1: nothing placed ("Not
// possible." when the table or the map has no room; the record stays in
// the file).
int console_place_creature(ConsoleLine& line, int x, int y);

// Stores an item record (an identical stored instance is shared) and puts
// it down at (x, y) as an ordinary map item of that quantity: the map
// record's index, or -1 when the store or the map had no room.
int console_put_item(const ObjectRecord& record, int x, int y, int quantity);
// The same as the player's own item (it stacks with the player's things
// there and carries no village's claim).
int console_put_player_item(const ObjectRecord& record, int x, int y, int quantity);
