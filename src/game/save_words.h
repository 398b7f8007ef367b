// The words of the notices about a saved game's files. They are read from
// the message catalogue ("messages/ksm_saves.txt"), where they may be
// changed; a text the catalogue lacks, or holds cut short (its file
// missing, emptied or cut), is taken from the game's own copy here, so that
// what a load found and did is always told in whole words.
#pragma once

#include <vector>

// The text of a save notice by its catalogue key ("SAVE_FILE_RESET"), with
// its "%s" places unfilled.
const char* save_words(const char* key);

// The game's own copy of every save notice, key and text, in the order of
// the catalogue file.
struct SaveWords {
    const char* key;
    const char* text;
};
const std::vector<SaveWords>& built_in_save_words();
