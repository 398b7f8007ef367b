// Files, strings and random numbers: the small services the whole game uses.
#pragma once

#include <cstdio>
#include <string>

// Files -------------------------------------------------------------------
void delete_files_matching(const std::string& pattern);
int file_exists(const std::string& pattern);        // 1 when anything matches
bool directory_exists(const std::string& pattern);  // a match that is a folder
// Copies source to destination byte for byte; the result of closing the
// destination (0), or -1 when either file can't be opened.
int copy_file(const std::string& source, const std::string& destination);
// The next data line: CR and LF cut, lines beginning "//" or "##" skipped.
// A line longer than size - 1 is discarded whole (and logged), never split.
// Returns buffer, or nullptr at the end of the file.
char* read_data_line(char* buffer, int size, FILE* file);

// Strings -----------------------------------------------------------------
char* escape_high_bytes(const char* text);      // ring text
const char* last_word(const char* text);
// The part after the second blank counted from the end (the first
// character is never taken for a blank); the whole text with fewer than two.
const char* last_two_words(const char* text);
char* first_word(const char* text);             // ring text
char* key_char_text(int key);                   // ring text

// Tokenizer state shared with the text layout code.
struct TokenizerState {
    char text[1024];
    char delimiters[32];
    char* last_token;
    int count;  // 0 before the first token, -1 when used up
};
extern TokenizerState tokenizer;
void tokenizer_begin(const char* text, const char* delimiters);

// Random numbers ------------------------------------------------------------
int random_below(int n);
// The last of `times` draws below n (0 when none is drawn); the generator
// moves on as that many draws would move it.
int random_below_last_of(int n, int times);
// The direction 0 to 7 of an angle in degrees, floored to whole degrees:
// 23 to 67 gives 7, each further 45 degrees one less down to 1 (293 to
// 337); 0 to 22 and from 338 on give 0.
int direction_from_angle(double degrees);
