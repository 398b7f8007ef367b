/*
 * Hands out text buffers in rotation and builds short English phrases in them. The phrase routines
 * turn a number, code or name into words by walking a ladder of limits or testing word endings,
 * then return a ring buffer, a static buffer of their own or a constant. Ring results can
 * therefore be held side by side for a while, whereas a static one is overwritten by the next call
 * that uses the same buffer. The name tally is separate shared state: clear it, add names one at a
 * time, then have it rendered as a single list whose plurals come from the same ending rules.
 */
#include "base/text_ring.h"

#include <cstdlib>
#include <cstring>

#include "base/platform.h"

char text_ring[TEXT_RING_SIZE][TEXT_RING_BYTES];
int32_t text_ring_index = 0;

// The index moves on before use, so the first buffer handed out is slot 1, and slot 0 follows slot
// 1023. Clearing the whole slot matters: lower_case_copy writes characters without a terminator,
// and append_text callers start from an empty string.
char* next_ring_text() {
    text_ring_index = (text_ring_index + 1) % TEXT_RING_SIZE;
    char* buffer = text_ring[text_ring_index];
    std::memset(buffer, 0, TEXT_RING_BYTES);
    return buffer;
}

char* ring_copy(const char* text) {
    char* out = next_ring_text();
    copy_text(out, TEXT_RING_BYTES, text);
    return out;
}

// ------------------------------------------------------------ word tables

char month_names[12][WORD_TEXT_BYTES] = {
    "january", "february", "march",     "april",   "may",      "june",
    "july",    "august",   "september", "october", "november", "december"};

// Each word covers ten levels centred on a multiple of ten, apart from the two ends;
// skill_level_word does the indexing.
const char skill_level_words[11][WORD_TEXT_BYTES] = {
    "unskilled", "untrained", "amateur", "novice", "adequate",   "competent",
    "skilled",   "talented",  "expert",  "master", "grandmaster"};

// These three tables start zeroed, so each row reads as an empty string until it is filled.
char carcass_damage_words[5][WORD_TEXT_BYTES];
char carcass_eaten_words[4][WORD_TEXT_BYTES];
char carcass_cut_words[4][WORD_TEXT_BYTES];
char adjective_big[WORD_TEXT_BYTES] = "big";
char adjective_small[WORD_TEXT_BYTES] = "small";
// The order must match PROFILE_AGGRESSIVE, PROFILE_ESCAPING and PROFILE_UNCONSCIOUS, which serve
// as row numbers.
char activity_profile_words[3][WORD_TEXT_BYTES] = {"aggressive", "escaping", "unconscious"};

namespace {

// The test for the terminator is needed because strchr also finds the '\0' that ends its search
// string; without it an empty word would count as starting with a vowel.
bool is_vowel(char c) { return c != '\0' && std::strchr("aeiouAEIOU", c) != nullptr; }

// The length is passed in rather than measured, so a caller can test the end of a leading part of
// the text, as reads_plural does with the words before " of ".
bool ends_with(const char* text, size_t length, const char* tail) {
    size_t n = std::strlen(tail);
    return length >= n && std::memcmp(text + length - n, tail, n) == 0;
}

}  // namespace

// ------------------------------------------------------ descriptive words

char* temperature_word(int degrees) {
    // Each limit belongs to the colder word: 18 is still "rather warm", 19 is "warm", and 22 or
    // more is "very warm". The tests must stay in rising order, since the first that holds wins.
    const char* word = degrees <= 3    ? "freezing cold"
                       : degrees <= 7  ? "really cold"
                       : degrees <= 10 ? "cold"
                       : degrees <= 13 ? "chilly"
                       : degrees <= 16 ? "cool"
                       : degrees <= 18 ? "rather warm"
                       : degrees <= 21 ? "warm"
                                       : "very warm";
    return ring_copy(word);
}

char* snow_depth_words(int depth) {
    // Here a limit belongs to the next word up, unlike in temperature_word: 129 gives "fist deep
    // snow" and 130 gives "less than ankle deep snow". Negative depths fall into the empty text.
    const char* word = depth < 10     ? ""
                       : depth < 30   ? "very faint snow"
                       : depth < 40   ? "faint snow"
                       : depth < 60   ? "very thin snow"
                       : depth < 80   ? "thin snow"
                       : depth < 130  ? "fist deep snow"
                       : depth < 150  ? "less than ankle deep snow"
                       : depth < 200  ? "ankle deep snow"
                       : depth < 300  ? "calf deep snow"
                       : depth < 400  ? "knee deep snow"
                       : depth < 600  ? "thigh deep snow"
                       : depth < 800  ? "waist deep snow"
                       : depth < 1000 ? "more than waist deep snow"
                                      : "chest deep snow";
    return ring_copy(word);
}

char* snow_crust_words(int crust) {
    const char* word = crust < 10    ? ""
                       : crust < 40  ? "faint crust"
                       : crust < 70  ? "thin crust"
                       : crust < 90  ? "mediocre crust"
                       : crust < 150 ? "hard crust"
                                     : "solid crust";
    return ring_copy(word);
}

char* date_phrase(int day_of_month, int month) {
    // Days 11 to 20 get no prefix, so day 15 of month 6 is plain "june", while day 25 gives "late
    // june" and day 28 "end of june".
    const char* part = day_of_month <= 3    ? "beginning of "
                       : day_of_month <= 10 ? "early "
                       : day_of_month <= 20 ? ""
                       : day_of_month <= 27 ? "late "
                                            : "end of ";
    // The clamp keeps the index month - 1 within the twelve rows.
    if (month < 1) month = 1;
    if (month > 12) month = 12;
    char* out = next_ring_text();
    format_text(out, TEXT_RING_BYTES, "%s%s", part, month_names[month - 1]);
    return out;
}

const char* skill_level_word(int level) {
    if (level <= 0) return skill_level_words[0];
    // Adding 5 before dividing rounds to the nearest ten: 4 gives row 0, 5 gives row 1 and 94
    // gives row 9. The cut-off at 95 keeps levels above 104 from indexing past row 10.
    if (level >= 95) return skill_level_words[10];
    return skill_level_words[(level + 5) / 10];
}

const char* direction_name(int code) {
    // Codes run anticlockwise from east in steps of an eighth of a turn, so 2 is north and 6 is
    // south.
    static const char* const names[8] = {"E", "NE", "N", "NW", "W", "SW", "S", "SE"};
    return code >= 0 && code < 8 ? names[code] : names[0];
}


const char* companion_role_phrase(int role_flags) {
    static char phrase[1024];
    const char* text = "wandering around with you";
    // The flags are tested from weakest to strongest and a later match replaces an earlier one: 8
    // beats 2, and 2 beats 4. With flags 6 the phrase is "hunting with you".
    if (role_flags & 4) text = "working for you";
    if (role_flags & 2) text = "hunting with you";
    if (role_flags & 8) text = "exploring the wilderness and adventuring with you";
    copy_text(phrase, sizeof phrase, text);
    return phrase;
}

namespace {

// Lowers the noun first, then takes a final 's' as the mark of a plural, which gets no article:
// "Trousers" becomes "trousers", "Axe" becomes "an axe". A null noun is handled as an empty one.
void article_phrase_into(char* out, size_t cap, const char* noun) {
    const char* lower = lower_case_copy(noun ? noun : "");
    size_t length = std::strlen(lower);
    if (length > 0 && lower[length - 1] == 's')
        copy_text(out, cap, lower);
    else
        format_text(out, cap, is_vowel(lower[0]) ? "an %s" : "a %s", lower);
}

}  // namespace

const char* article_phrase(const char* noun) {
    static char phrase[1024];
    article_phrase_into(phrase, sizeof phrase, noun);
    return phrase;
}

namespace {

// Nouns whose plural the ending rules get wrong: they simply take an "s".
const char* const plain_plural_words[] = {"roof", "chief", "belief", "proof", "reef", "brief"};

// True when the text ends in `word` as a whole word (after a blank or at
// the start).
bool ends_in_word(const char* text, size_t length, const char* word) {
    size_t n = std::strlen(word);
    if (!ends_with(text, length, word)) return false;
    // The length comparison comes first so that the character before the word is read only when
    // there is one. In "tile roof" it is the blank at index 4.
    return length == n || text[length - n - 1] == ' ';
}

}  // namespace

// Works on a lower-case ring copy, so the result loses any capitals. The rules are tried in order
// and the first that fits returns at once; this also keeps length valid, as it is not updated
// after an append.
char* plural_form(const char* name) {
    char* out = lower_case_copy(name ? name : "");
    const size_t cap = TEXT_RING_BYTES;
    size_t length = std::strlen(out);

    // The name's own plural after '/', as in "knife/knives".
    if (const char* slash = std::strchr(out, '/')) {
        // The two ranges overlap within one buffer, hence memmove; the + 1 carries the terminator
        // along.
        std::memmove(out, slash + 1, std::strlen(slash + 1) + 1);
        return out;
    }
    // The rules below read the last character, which an empty name does not have.
    if (length == 0) return out;

    // These must be tried before the 'f' rule, which would otherwise turn "roof" into "rooves",
    // since a vowel stands before the 'f'.
    for (const char* word : plain_plural_words) {
        if (ends_in_word(out, length, word)) {
            append_text(out, cap, "s");
            return out;
        }
    }
    // "knife" is cut to "kni" and becomes "knives".
    if (ends_with(out, length, "fe")) {
        out[length - 2] = '\0';
        append_text(out, cap, "ves");
        return out;
    }
    if (length >= 2 && out[length - 1] == 'f') {
        char before = out[length - 2];
        // Covers "wolf", "scarf" and "leaf", giving "wolves", "scarves" and "leaves". A double f
        // does not pass, so "cliff" goes on to the final rule and becomes "cliffs".
        if (before == 'l' || before == 'r' || is_vowel(before)) {
            out[length - 1] = '\0';
            append_text(out, cap, "ves");
            return out;
        }
        if (ends_with(out, length, "staff")) {
            // Both f's go: "staff" is cut to "sta" and becomes "staves".
            out[length - 2] = '\0';
            append_text(out, cap, "ves");
            return out;
        }
    }
    if (std::strstr(out, "tooth") && ends_with(out, length, "ooth")) {
        // The new ending is as long as the old one, so the terminator stays where it is.
        std::memcpy(out + length - 4, "eeth", 4);
        return out;
    }
    if (char* block = std::strstr(out, "lock of wood")) {
        // "block of wood" -> "blocks of wood", whatever stands before it.
        char rest[TEXT_RING_BYTES];
        // The tail " of wood" has to be saved first, because ending the text at block[4] and
        // appending the "s" overwrite its beginning.
        copy_text(rest, sizeof rest, block + 4);
        block[4] = '\0';
        append_text(out, cap, "s");
        append_text(out, cap, rest);
        return out;
    }
    if (out[length - 1] == 'x') {
        append_text(out, cap, "es");
        return out;
    }
    if (length >= 3 && ends_with(out, length, "ch")) {
        append_text(out, cap, "es");
        return out;
    }
    if (length >= 3 && ends_with(out, length, "ry")) {
        out[length - 1] = '\0';
        append_text(out, cap, "ies");
        return out;
    }
    // A name that already ends in 's' is taken as plural and left unchanged.
    if (out[length - 1] != 's') append_text(out, cap, "s");
    return out;
}

bool reads_plural(const char* shown_name) {
    char text[TEXT_RING_BYTES];
    // A private copy is needed because the text is cut below, and it keeps the caller's string
    // intact.
    copy_text(text, sizeof text, lower_case_copy(shown_name ? shown_name : ""));
    // What follows in brackets describes the thing, as "(wet)" does.
    if (char* bracket = std::strchr(text, '(')) *bracket = '\0';
    const char* head = text;
    while (*head == ' ') ++head;
    if (*head >= '0' && *head <= '9') {
        // A count other than 1 settles the matter, including 0. After a count of 1 the digits and
        // blanks are skipped and the noun itself decides.
        if (std::atoi(head) != 1) return true;
        while ((*head >= '0' && *head <= '9') || *head == ' ') ++head;
    }
    size_t length = std::strlen(head);
    // Only the length shrinks; the text stays whole. "fistful of peas" is judged by its first 7
    // characters, "fistful", and so is not plural.
    if (const char* of = std::strstr(head, " of ")) length = size_t(of - head);
    while (length > 0 && head[length - 1] == ' ') --length;
    static const char* const irregular[] = {"teeth", "feet", "people", "geese", "mice"};
    for (const char* word : irregular)
        if (ends_with(head, length, word)) return true;
    if (length < 3 || head[length - 1] != 's') return false;
    // "cuirass", "dress", "walrus", "iris" are one thing each.
    return !ends_with(head, length, "ss") && !ends_with(head, length, "us") && !ends_with(head, length, "is");
}

const char* singular_form(const char* name) {
    // Longer names are cut to the buffer: 47 characters at most.
    static char singular[48];
    copy_text(singular, sizeof singular, name ? name : "");
    // Keeps the part before the slash, the counterpart of plural_form, which takes the part after
    // it: "knife/knives" gives "knife".
    if (char* slash = std::strchr(singular, '/')) *slash = '\0';
    return singular;
}

void time_of_day_name(int hour, char* out, size_t cap) {
    const char* name;
    switch (hour) {
        case 1: name = "After midnight"; break;
        case 2: case 3: name = "Small hours"; break;
        case 4: case 5: case 6: name = "Early morning"; break;
        case 7: case 8: name = "Morning"; break;
        case 9: case 10: name = "Late morning"; break;
        case 11: case 12: name = "Noon"; break;
        case 13: name = "Early afternoon"; break;
        case 14: name = "Afternoon"; break;
        case 15: case 16: name = "Late afternoon"; break;
        case 17: case 18: name = "Early evening"; break;
        case 19: name = "Evening"; break;
        case 20: case 21: name = "Late evening"; break;
        case 22: name = "Night"; break;
        case 23: name = "Late night"; break;
        default: name = "Midnight"; break;
    }
    if (out != nullptr && cap > 0) copy_text(out, cap, name);
}

// Looks up one band and takes both the wording and the colour from it, so the two cannot disagree.
// A null rgb just skips the colour.
char* body_temperature_words_for(float celsius, bool sentence, uint8_t* rgb) {
    struct Band {
        float top;
        const char* word;
        const char* sentence;
        uint8_t r, g, b;
    };
    static const Band bands[] = {
        {31.5f, "Freezing to death", "You are freezing to death!", 140, 140, 255},
        {32.5f, "Freezing", "You are freezing.", 150, 150, 230},
        {33.5f, "Numbingly cold", "You are numbingly cold.", 160, 160, 235},
        {34.5f, "Bitterly cold", "You feel bitterly cold.", 171, 171, 219},
        {35.5f, "Cold", "You feel cold.", 171, 171, 203},
        {36.0f, "Chilly", "You feel chilly.", 171, 171, 187},
        {36.5f, "Cool", "You feel a bit cool.", 171, 171, 179},
        {37.5f, "Comfortably warm", "You feel comfortably warm.", 187, 171, 171},
        {38.0f, "Rather warm", "You are feeling rather warm.", 203, 171, 171},
        {38.5f, "Warm", "You feel warm.", 219, 171, 171},
        {39.0f, "Hot", "You are feeling hot.", 235, 171, 171},
        {40.0f, "Sweaty", "You are sweaty.", 230, 160, 160},
    };
    // Used when no band matches, that is above 40.0; its top value is never compared.
    static const Band hottest = {0.0f, "Sweating a lot", "You are sweating a lot.", 255, 150, 150};
    const Band* band = &hottest;
    if (static_cast<double>(celsius) <= 31.5) {
        band = &bands[0];
    } else {
        // The bands must stay sorted by rising top, since the first one whose top is not exceeded
        // wins: 36.8 passes 36.5 and stops at 37.5, "Comfortably warm".
        for (const Band& b : bands) {
            if (celsius <= b.top) {
                band = &b;
                break;
            }
        }
    }
    if (rgb != nullptr) {
        rgb[0] = band->r;
        rgb[1] = band->g;
        rgb[2] = band->b;
    }
    return ring_copy(sentence ? band->sentence : band->word);
}

namespace {
// Shared by hunger_words and nutrition_word.
char hunger_buffer[100];
}  // namespace

const char* thirst_words(int thirst) {
    static char buffer[100];
    // The limits are exclusive, so 700 still gives an empty text and 701 gives "a bit thirsty."
    const char* text = thirst > 5000   ? "dying of thirst!"
                       : thirst > 3500 ? "in serious need of water!"
                       : thirst > 2700 ? "craving for water!"
                       : thirst > 2300 ? "very thirsty."
                       : thirst > 1500 ? "thirsty."
                       : thirst > 700  ? "a bit thirsty."
                                       : "";
    copy_text(buffer, sizeof buffer, text);
    return buffer;
}

const char* nutrition_word(uint32_t energy_reserve) {
    // The lower limits exclude their own value but the last two include it: 2700 and 3200 are both
    // "Nourished", 3201 is "Well-fed" and 3701 "Abundant".
    const char* text = energy_reserve < 200    ? "Starving"
                       : energy_reserve < 700  ? "Malnourished"
                       : energy_reserve < 1200 ? "Insufficient"
                       : energy_reserve < 1700 ? "Scarce"
                       : energy_reserve < 2200 ? "Temperate"
                       : energy_reserve < 2700 ? "Good"
                       : energy_reserve <= 3200 ? "Nourished"
                       : energy_reserve <= 3700 ? "Well-fed"
                                                : "Abundant";
    copy_text(hunger_buffer, sizeof hunger_buffer, text);
    return hunger_buffer;
}

char* with_indefinite_article(const char* phrase) {
    char* out = next_ring_text();
    const char* p = phrase ? phrase : "";
    // A phrase that is empty, already has an article or starts with a digit is copied as it is, so
    // "3 wolves" stays unchanged. Unlike article_phrase, this keeps the capitals and adds an
    // article to words ending in 's'.
    if (p[0] == '\0' || std::strncmp(p, "a ", 2) == 0 || std::strncmp(p, "an ", 3) == 0 ||
        (p[0] >= '0' && p[0] <= '9'))
        copy_text(out, TEXT_RING_BYTES, p);
    else
        format_text(out, TEXT_RING_BYTES, is_vowel(p[0]) ? "an %s" : "a %s", p);
    return out;
}

char* with_definite_article(const char* phrase) {
    char* out = next_ring_text();
    format_text(out, TEXT_RING_BYTES, "the %s", phrase ? phrase : "");
    return out;
}

// Expects a comma after the last item too. The second comma from the end then stands before the
// last item and is replaced by " and "; in "bread, fish, berries," that is the one after "fish".
// With fewer than two commas there is nothing to join, and "bread," becomes "bread".
char* join_list_with_and(const char* list) {
    char* out = next_ring_text();
    const char* text = list ? list : "";
    size_t length = std::strlen(text);
    // The limit leaves room in the 1024-byte buffer for the inserted " and "; a longer list is
    // replaced by the notice rather than cut.
    if (length > 1000) {
        copy_text(out, TEXT_RING_BYTES, "text buffer overflow");
        return out;
    }
    // The second comma from the end.
    const char* second = nullptr;
    int commas = 0;
    for (size_t i = length; i-- > 0;) {
        if (text[i] == ',' && ++commas == 2) {
            second = text + i;
            break;
        }
    }
    if (second == nullptr) {
        copy_text(out, TEXT_RING_BYTES, text);
    } else {
        size_t before = static_cast<size_t>(second - text);
        std::memcpy(out, text, before);
        out[before] = '\0';
        append_text(out, TEXT_RING_BYTES, " and ");
        const char* after = second + 1;
        if (*after == ' ') ++after;
        append_text(out, TEXT_RING_BYTES, after);
    }
    // Removes the trailing comma that the list brought with it, along with any blanks around it.
    size_t n = std::strlen(out);
    while (n > 0 && (out[n - 1] == ',' || out[n - 1] == ' ')) out[--n] = '\0';
    return out;
}

// ------------------------------------------------------------ name tally

NameTallySlot name_tally[NAME_TALLY_SLOTS];

void clear_name_tally() { std::memset(name_tally, 0, sizeof name_tally); }

// Null and empty names are ignored, the latter because an empty name marks a free slot. A new name
// is dropped without notice when all 100 slots are taken.
void tally_name(const char* name) {
    if (name == nullptr || name[0] == '\0') return;
    // Compared as it would be stored, so that long names count together.
    char stored[WORD_TEXT_BYTES];
    copy_text(stored, sizeof stored, name);
    NameTallySlot* free_slot = nullptr;
    for (NameTallySlot& slot : name_tally) {
        if (slot.name[0] == '\0') {
            // The first free slot is only remembered here; the search goes on so that a match in a
            // later slot is still found and no name gets two entries.
            if (free_slot == nullptr) free_slot = &slot;
        } else if (std::strcmp(slot.name, stored) == 0) {
            ++slot.count;
            return;
        }
    }
    if (free_slot != nullptr) {
        copy_text(free_slot->name, sizeof free_slot->name, stored);
        free_slot->count = 1;
    }
}

char* tally_text() {
    char* out = next_ring_text();
    // The last used slot must be known beforehand, because the entry there is the one joined with
    // " and " instead of a comma.
    int last = -1;
    for (int i = 0; i < NAME_TALLY_SLOTS; ++i)
        if (name_tally[i].name[0] != '\0') last = i;
    bool first = true;
    for (int i = 0; i <= last; ++i) {
        const NameTallySlot& slot = name_tally[i];
        if (slot.name[0] == '\0') continue;
        char entry[TEXT_RING_BYTES];
        // Only counts of two or more pass through plural_form, so those names come out in lower
        // case while single ones keep their capitals. Each such call takes one ring buffer, at
        // most 100 here, so out is not reused while it is being filled.
        if (slot.count >= 2)
            format_text(entry, sizeof entry, "%u %s", slot.count, plural_form(slot.name));
        else
            copy_text(entry, sizeof entry, slot.name);
        const char* separator = first ? "" : (i == last ? " and " : ", ");
        // Checked before anything is appended, so the text stays under 1000 characters and " and
        // more" always fits in the buffer.
        if (std::strlen(out) + std::strlen(separator) + std::strlen(entry) >= 1000) {
            append_text(out, TEXT_RING_BYTES, first ? "and more" : " and more");
            return out;
        }
        append_text(out, TEXT_RING_BYTES, separator);
        append_text(out, TEXT_RING_BYTES, entry);
        first = false;
    }
    return out;
}

const char* hunger_words_for(int stomach, uint32_t energy_reserve) {
    const char* text = stomach > 225   ? "hungry as a bear"
                       : stomach > 200 ? "very hungry"
                       : stomach > 160 ? "hungry"
                       : stomach > 120 ? "getting hungry"
                       : stomach > 80  ? "a bit hungry"
                                       : "";
    // The energy reserve tells more than the stomach once it runs low; a
    // player who wants nothing more is not hungry, whatever the reserve.
    if (stomach > 80) {
        // The limits fall from test to test so that the most severe match is written last: with
        // stomach 100 and reserve 650, "a bit hungry" becomes "famished" and then "desperately
        // hungry".
        if (energy_reserve < 1000) text = "famished";
        if (energy_reserve < 700) text = "desperately hungry";
        if (energy_reserve < 200) text = "starving";
    }
    copy_text(hunger_buffer, sizeof hunger_buffer, text);
    return hunger_buffer;
}

const char* upper_case_copy(const char* text) {
    static char buffer[500];
    size_t i = 0;
    // Stops at 499 characters, leaving the last byte for the terminator; a null text gives an
    // empty string.
    for (; text && text[i] && i < sizeof buffer - 1; ++i)
        buffer[i] = static_cast<char>(fold_upper(static_cast<unsigned char>(text[i])));
    buffer[i] = 0;
    return buffer;
}

char* lower_case_copy(const char* text) {
    char* out = next_ring_text();
    // Copies at most 500 characters. No terminator is written, since the ring buffer arrives
    // cleared.
    for (size_t i = 0; text && text[i] && i < 500; ++i)
        out[i] = static_cast<char>(fold_lower(static_cast<unsigned char>(text[i])));
    return out;
}
