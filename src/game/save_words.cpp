// The save notices' words: the catalogue's, else the game's own.
#include "game/save_words.h"

#include <cstring>

#include "ui/catalogue.h"

namespace {

// The number of "%s" places of a text.
int places_in(const char* text) {
    // The result stays 0 for a text with nothing to fill in, which holds for the SAVE_COST texts
    // below and for the plain question lines.
    int n = 0;
    // Each search starts two characters after the last hit, just past that "%s", so no place is
    // counted twice: "%s (%s)" gives 2. Only this exact pair of characters is looked for.
    for (const char* p = std::strstr(text, "%s"); p; p = std::strstr(p + 2, "%s")) ++n;
    return n;
}

// A catalogue text stands for the game's own when it is there at all (the
// catalogue answers a key it lacks with the key itself, or with an error
// line when its files are gone), fills as many places and ends as it does:
// a text cut short ends elsewhere.
bool whole_words(const char* found, const char* own) {
    // The null test has to come first, since the tests after it read the text, and the empty test
    // keeps the last-character lookup below inside the text. A text that begins with '.' or
    // "!ERROR:" is refused whatever else it holds.
    if (!found || found[0] == 0 || found[0] == '.' || std::strncmp(found, "!ERROR:", 7) == 0) return false;
    // The caller fills the places, so a text with more of them than the built-in one would ask for
    // values nobody passes. This also turns away most bare keys: "SAVE_FILE_RESET" coming back as
    // its own text has 0 places where the built-in text has 3.
    if (places_in(found) != places_in(own)) return false;
    // The text found is known to be non-empty here, so its length is at least 1 and the index a -
    // 1 below is valid.
    const size_t a = std::strlen(found), b = std::strlen(own);
    // Only the last character is compared, case included, so a catalogue text may be reworded
    // freely as long as it keeps its ending. For SAVE_FILE_RESET, a text cut after "so it was"
    // ends in 's' instead of '.' and is refused. The key "SAVE_COST_WORLD" sent back as a text has
    // the right number of places, 0, but ends in 'D' where "the land of your world" ends in 'd'.
    // The test of b comes first so that an empty built-in text is not read before its start.
    return b == 0 || found[a - 1] == own[b - 1];
}

}  // namespace

// Besides being the fallback, each row is the measure its catalogue text is held to: the row's
// number of "%s" places and its last character decide whether the catalogue's wording is accepted.
// Changing either in a row makes the matching catalogue text fall out of use until it is changed
// the same way.
const std::vector<SaveWords>& built_in_save_words() {
    // The list is built on the first call and lives until the program ends, so the reference, and
    // the pointers to string literals in the rows, can be kept without being freed. The SAVE_COST
    // texts carry no closing full stop, so a catalogue text for them must not add one. Notices
    // spread over numbered keys, such as SAVE_LIST_STALE_1 to SAVE_LIST_STALE_4, are checked row
    // by row, so one line can come from the catalogue and the next from here.
    static const std::vector<SaveWords> words = {
        {"SAVE_FILE_RESET",
         "!%s is %s and has no whole earlier copy, so it was reset, and %s. The game goes on."},
        {"SAVE_FILE_REMADE",
         "!%s is %s and has no whole earlier copy, so %s. The game goes on."},
        {"SAVE_FILE_KEPT_ASIDE",
         "!The damaged %s was kept beside your save as %s; nothing of it was thrown away."},
        {"SAVE_COST_RECORD",
         "your character itself"},
        {"SAVE_COST_WORLD",
         "the land of your world"},
        {"SAVE_COST_CULTURES",
         "which peoples live where in your world"},
        {"SAVE_COST_OBJECTS",
         "everything your character carries and every thing lying on the maps"},
        {"SAVE_COST_ITEM_TYPES",
         "the item types are made anew from the game's own list"},
        {"SAVE_COST_CREATURE_TEMPLATES",
         "the kinds of creatures are made anew from the game's own list"},
        {"SAVE_COST_BACKUP",
         "it was only a backup of another file"},
        {"SAVE_COST_WORLD_SEEN",
         "what you have seen of the world map is forgotten"},
        {"SAVE_COST_WORLD_OBJECTS",
         "the things on the world map are gone"},
        {"SAVE_COST_CURRENT_MAP",
         "the things on the map you stand on are taken from the stored local maps"},
        {"SAVE_COST_LOCAL_MAPS",
         "the places you have visited are made anew"},
        {"SAVE_COST_REGION_NAMES",
         "the regions of the world map are named anew, and the names you knew them by are gone"},
        {"SAVE_COST_LOCAL_INDEX",
         "the index is rebuilt from the stored maps themselves"},
        {"SAVE_COST_WEATHER",
         "the weather starts anew from the season"},
        {"SAVE_COST_MARKERS",
         "your marks on the world map and when you last visited each place are forgotten"},
        {"SAVE_COST_MAP_MARKERS",
         "the markers you set with your own notes on the map of known areas are lost"},
        {"SAVE_COST_WILDLIFE",
         "the records of the wildlife of each area start empty, and the animals return as time passes"},
        {"SAVE_COST_HERBLORE",
         "what you have learnt of herbs is forgotten: you know the plants as you did when you set out"},
        {"SAVE_COST_SPIRIT_TRACE",
         "the day-by-day record of your standing with the forest spirits starts empty (your standing itself is kept)"},
        {"SAVE_COST_KILLS",
         "the list of the creatures you have killed starts empty"},
        {"SAVE_COST_COURSE",
         "the game course you followed has ended; choose it again on the game-course screen (F5) and its tasks start anew"},
        {"SAVE_COST_COURSE_REMADE",
         "the tasks of the game course you follow were made anew from the course itself, and the course goes on where you were"},
        {"SAVE_COST_CREATURES",
         "the creatures of the maps are made anew where they are met"},
        {"SAVE_COST_VILLAGES",
         "what the villages know of you is forgotten"},
        {"SAVE_COST_QUEST",
         "a quest you were given is forgotten"},
        {"SAVE_COST_QUEST_TEXT",
         "it was only a written-out copy of a quest for the game's makers"},
        {"SAVE_OLDEST_DAMAGED_REPLACED",
         "!%s damaged copies of %s are kept beside your save already; the one kept longest ago, %s, made room for this newest one."},
        {"SAVE_FILE_RESTORED",
         "!%s was %s; it was taken from the save before, and only what changed in it at your last save is lost. The game goes on."},
        {"SAVE_FOLDER_MOVED_ASIDE",
         "!A folder stood in the place of %s; it was moved beside your save as %s (nothing in it was thrown away), and the file is written in its place."},
        {"SAVE_NOT_A_FILE_MOVED_ASIDE",
         "!Something that is not a file stood in the place of %s; it was moved beside your save as %s, and the file is written in its place."},
        {"SAVE_QUEST_RESTORED",
         "!The quest '%s' (%s) was %s; it was taken from the save before, and only its last change is lost. The game goes on."},
        {"SAVE_QUEST_LEFT_OUT",
         "!The quest '%s' could not be read and is left out; its file is kept as %s. The game goes on without it."},
        {"SAVE_QUEST_LOST",
         "!The quest '%s' could not be read and is left out: its file %s is missing, and no earlier copy of it is whole. The game goes on without it."},
        {"SAVE_QUEST_FILE_LEFT_OUT",
         "!The quest file %s is %s and has no whole earlier copy, so its quest is left out; the file is kept as %s. The game goes on without it."},
        {"SAVE_QUEST_FILE_LOST",
         "!The quest file %s is missing and has no whole earlier copy, so its quest is left out. The game goes on without it."},
        {"SAVE_QUEST_NUMBER_OUT_OF_RANGE",
         "!%s is numbered outside the quests the game hands out, so it is left out; it was kept beside your save as %s."},
        {"SAVE_FILE_RESET_CHOSEN",
         "!%s was reset, as you chose: %s"},
        {"SAVE_LOST_HEAD",
         "!Part of this character's save is lost, and no good copy of it is left:"},
        {"SAVE_LOST_OBJECTS_COUNT",
         "Going on without it, the %s things it held are gone."},
        {"SAVE_LOST_OBJECTS_ALL",
         "Going on without it, every thing it held is gone."},
        {"SAVE_LOST_KEPT",
         "The damaged file is never deleted: it is kept beside the save, its name ending in \".BAD\"."},
        {"SAVE_LOST_ASK",
         "Reset what is lost and go on, or leave the character untouched on disk?"},
        {"SAVE_REFUSED_WHAT_TO_DO_1",
         "Nothing of the character was changed. To play it again, put a whole copy of the files"},
        {"SAVE_REFUSED_WHAT_TO_DO_2",
         "named above back into its folder \"%s\", or start a new character."},
        {"SAVE_LIST_STALE_1",
         "!The list of this save's files (SAVESET.DAT) matches none of them,"},
        {"SAVE_LIST_STALE_2",
         "though each file looks whole on its own: the list is left from another save."},
        {"SAVE_LIST_STALE_3",
         "Loading the files as they are keeps the list aside; a file damaged since"},
        {"SAVE_LIST_STALE_4",
         "that save would not be noticed. Load the files as they are?"},
        {"SAVE_LIST_SET_ASIDE",
         "!SAVESET.DAT, the list of your save's files, was left from another save; it was kept aside as %s and your files were loaded as they are. Your next save writes the list anew."},
        {"SAVE_CURRENT_MAP_DAMAGED",
         "!%s, the things on the map you stand on, was %s; they were taken from your stored local maps, and your next save writes it anew."},
        {"SAVE_CURRENT_MAP_KEPT",
         "!The stored local maps did not hold what your last save left on the map you stand on (%s parts of it); those things were taken from %s and lie where they lay."},
        {"SAVE_LOCAL_MAPS_REMADE",
         "!Of the stored local maps around you, %s were lost and have been made anew (those of the world cells %s)."},
        {"SAVE_LOCAL_MAP_RESTORED",
         "!The stored local map of the world cell %s in ZOOMMAPS.DAT was damaged; it was taken from the save before, and only what changed there at your last save is lost."},
        {"SAVE_LOCAL_MAP_DAMAGED",
         "!The stored local map of the world cell %s in ZOOMMAPS.DAT was damaged and has no whole earlier copy; the place is made anew when you enter it."},
        {"SAVE_LOCAL_MAP_THINGS_OUTSIDE",
         "!Things of the stored local map of the world cell %s lay outside the map (%s of them); they were left out."},
        {"SAVE_CREATURES_OFF_MAP",
         "!%s held creatures whose places lay outside the world (%s of them); they were left out."},
        {"SAVE_CREATURE_SQUARES_OFF_MAP",
         "!In %s, %s creatures remembered squares outside the world; they forgot those squares."},
        {"SAVE_MARKERS_OFF_MAP",
         "!%s held records of places outside the world (%s of them); they were left out."},
        {"SAVE_PLACES_FORGOTTEN",
         "!%s held places outside the world (%s of them); they were forgotten."},
        {"SAVE_LOCAL_MAPS_CUT_RESTORED",
         "!ZOOMMAPS.DAT was cut short; %s of the stored local maps it lost were taken from the save before (those of the world cells %s), and only what changed there at your last save is lost."},
        {"SAVE_LOCAL_MAPS_CUT_LOST",
         "!ZOOMMAPS.DAT was cut short: %s stored local maps were lost with no whole earlier copy (those of the world cells %s); those places are made anew when you enter them."},
        {"SAVE_COURSE_TASKS_MISSING",
         "!%s does not hold the task your game course is at, so %s. The game goes on."},
        {"SAVE_LIST_FROM_COPY",
         "!SAVESET.DAT, the list of your save's files, was %s; its copy SAVESET.CPY was whole and took its place, and every file was judged by it."},
        {"SAVE_LIST_KEPT_ASIDE",
         "!The list that stood there was kept beside your save as %s; nothing of it was thrown away."},
        {"SAVE_LIST_AND_COPY_LOST",
         "!SAVESET.DAT, the list of your save's files, and its copy SAVESET.CPY are %s: each file was judged against the other copies your save keeps of it, and your next save writes the list anew."},
        {"SAVE_LIST_OLDER",
         "!SAVESET.DAT, the list of your save's files, is older than the files your last save wrote: each file was judged against the other copies your save keeps of it, and your next save writes the list anew, keeping the old one beside your save."},
        {"SAVE_FILES_UNCHECKED",
         "!No copy of your save vouches for these files, so they could not be checked and were loaded as they are (their backups are kept as they were): %s."},
    };
    // Every call hands out the same list, in the order written above.
    return words;
}

// Looks the key up in both sources and lets the built-in text judge the catalogue's. The key must
// not be null, because it is compared as a string. The result belongs to the catalogue or to the
// built-in list, so the caller must not free or change it.
const char* save_words(const char* key) {
    // Null stands for a key that has no row in the built-in list, and it is tested before the
    // texts are compared.
    const char* own = nullptr;
    // The walk compares the key exactly, case included, and goes on to the end of the list after a
    // hit, so if a key stood in two rows the later one would win. A new row therefore needs a key
    // of its own.
    for (const SaveWords& w : built_in_save_words())
        if (std::strcmp(w.key, key) == 0) own = w.text;
    // The catalogue is asked even when a built-in text was found, since its wording has precedence
    // whenever it passes the check.
    const char* found = message_by_key(key);
    // The null test must stay in front: whole_words counts places in the built-in text and
    // measures it, which needs a real string. A key without a row gets the catalogue's answer as
    // it is, with no check, so a new notice is only covered against a cut catalogue once it has
    // its row above.
    if (own == nullptr || whole_words(found, own)) return found;
    // Only a key with a row gets this far, so for such a key the result is never null and never
    // empty, whatever state the catalogue is in.
    return own;
}
