// Making a new character.
#include "shell/creation.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "body/body_services.h"
#include "objects/object_store.h"
#include "shell/ending.h"
#include "shell/game_loop.h"
#include "game/player.h"
#include "shell/profile.h"
#include "shell/scenarios.h"
#include "game/skill_setup.h"
#include "society/spell_screen.h"
#include "screens/skills_screen.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "base/debug_log.h"
#include "base/files.h"
#include "base/text_ring.h"
#include "ui/font.h"
#include "ui/prompts.h"
#include "ui/gfx.h"
#include "ui/input.h"
#include "ui/encyclopedia.h"
#include "ui/menus.h"
#include "base/platform.h"
#include "base/tag_text.h"

// Builds a new player character in Plr and writes the files a new game needs. create_character
// resets the record, then creation_steps walks the name, culture, sex, portrait and season
// screens, which answer 1 to go on or 0 to go back. After the last screen the folder is made, the
// body and attributes are rolled until accepted, and the skills are set. The world, the starting
// gear, the object store and the player record follow. The order matters, because later steps read
// what earlier ones put in Plr and creation_folder.
int creation_mode = 0;
int body_accepted = 0;
// Empty outside a creation. The name screen fills it, and it is cleared again on a cancel, on a
// failed world and at the end. The 33 bytes match the 32-character limit in folder_name_for plus
// the closing zero.
char creation_folder[33] = "";
// Body and attribute rolls go through this pointer, but the random culture and rolled_1_10 call
// random_below directly, so scripted dice do not fix those.
int (*creation_dice)(int count) = roll_dice;

namespace {

struct Culture {
    const char* row;
    const char* second_name;
    const char* prefix;
    const char* topic;
};
// The position here is the value stored in Plr.culture. The bonus tables in height_for and
// build_roll_for, the pairs in roll_attributes and culture_topics use the same numbering, so a row
// moved here must move there too. The menu key is '0' plus the position and has to agree with the
// digit in the row text.
const Culture cultures[10] = {
    {"0.Kaumolainen", "Kaumolainen", "east", "KAUMOLAISET"},
    {"1.Driikil\xE4inen", "Driikil\xE4inen", "west", "DRIIKIL\xC4ISET"},
    {"2.Kiessel\xE4inen", "Kiessel\xE4inen", "east", "KIESSEL\xC4ISET"},
    {"3.Reemil\xE4inen", "Reemil\xE4inen", "east", "REEMIL\xC4ISET"},
    {"4.Sartolainen", "Sartolainen", "west", "SARTOLAISET"},
    {"5.Islander", "Islander", "west", "ISLANDERS"},
    {"6.Koivulainen", "Koivulainen", "west", "KOIVULAISET"},
    {"7.Kuikka-tribe", "of Kuikka-tribe", "north", "KUIKKA-TRIBE"},
    {"8.Owl-tribe", "of Owl-tribe", "north", "OWL-TRIBE"},
    {"9.Seal-tribe", "of Seal-tribe", "north", "SEAL-TRIBE"},
};

// A letter of a name: ASCII letters and the Latin-1 letters.
bool is_name_letter(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the Latin-1
    // letters.
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

// True when a folder of that name exists in the working folder, in any
// letter case.
bool folder_exists_any_case(const char* folder) {
    for (const DirEntry& entry : list_matching("*"))
        if (entry.is_dir && compare_no_case(entry.name, folder) == 0) return true;
    return false;
}

Uint32 white() { return map_rgb(255, 255, 255); }

// Holds a pointer, not a copy: the text must still exist at the next draw_creation_hint. Literals
// and the static refusal_text meet that, a local buffer would not.
const char* hint_text = "";
char refusal_text[400];

int clamp_attribute(int value) { return value > 18 ? 18 : (value < 1 ? 1 : value); }

}  // namespace

const char* culture_portrait_prefix(int culture) {
    return culture >= 0 && culture < 10 ? cultures[culture].prefix : "east";
}

// ------------------------------------------------------------ names

const char* name_refusal(const char* name) {
    // Length is counted in bytes, which equals letters because names are Latin-1. The folder is
    // looked for last, so only a name made wholly of letters, without dots or slashes, is turned
    // into a folder name.
    size_t n = std::strlen(name);
    if (n <= 2) return "Too short character name.";
    for (size_t i = 0; i < n; ++i)
        if (!is_name_letter((unsigned char)name[i]))
            return "Character name can't contain spaces or special characters.";
    if (n > 12) return "Character name can't contain spaces or special characters.";
    char folder[33];
    folder_name_for(name, folder, sizeof folder);
    if (folder_exists_any_case(folder)) return "File folder for a character with that name already exists!";
    return "";
}

// Builds the folder name piece by piece, one piece for each byte of the upper-cased name. The
// result is cut at 32 characters or at cap - 1, whichever is smaller, and a cap of zero or less
// leaves out untouched.
const char* folder_name_for(const char* name, char* out, int cap) {
    if (cap <= 0) return out;
    out[0] = 0;
    int limit = cap - 1 < 32 ? cap - 1 : 32;
    const char* upper = upper_case_copy(name);
    int len = 0;
    for (const unsigned char* p = (const unsigned char*)upper; *p; ++p) {
        char piece[8];
        if (*p > 127) {
            // Written out in ASCII: "S\xe4mp\xf6" -> "S0xc4MP0xd6".
            const char one[2] = {char(*p), 0};
            copy_text(piece, sizeof piece, escape_high_bytes(one));
        } else {
            piece[0] = char(*p);
            piece[1] = 0;
        }
        int plen = int(std::strlen(piece));
        // Stops at the first piece that does not fit instead of trying shorter ones after it. With
        // 30 characters written and a limit of 32, a four-character piece ends the name at 30.
        if (len + plen > limit) break;  // never half an escape
        std::memcpy(out + len, piece, size_t(plen) + 1);
        len += plen;
    }
    return out;
}

// ------------------------------------------------------------ body rolls

int height_for(int culture, int roll_5d6) {
    // The result is in inches. A roll of 18 gives 73 for culture 0 and 63 for culture 8; a culture
    // outside the table gets no bonus.
    static const int bonus[10] = {5, 0, 0, 3, 4, 0, 0, -4, -5, 0};
    return roll_5d6 + 50 + (culture >= 0 && culture < 10 ? bonus[culture] : 0);
}

// The sum is not clamped, so it can leave the 3 to 18 of the dice: a roll of 10 gives 17 for
// culture 0 but 5 for culture 8. build_class_for turns these into classes 5 and 1.
int build_roll_for(int culture, int roll_3d6) {
    static const int bonus[10] = {7, 0, 0, 3, 4, 0, 0, -4, -5, 0};
    return roll_3d6 + (culture >= 0 && culture < 10 ? bonus[culture] : 0);
}

int build_class_for(int b) {
    if (b >= 16) return 5;
    if (b >= 13) return 4;
    if (b >= 9) return 3;
    if (b >= 6) return 2;
    return 1;
}

// Each band adds more weight per inch than the one before, from 1 up to 5, and the constants keep
// the result rising across the borders: 63 gives 133 and 64 gives 137.
int weight_for_height(int h) {
    if (h < 40) return h + 34;
    if (h <= 51) return 2 * h - 5;
    if (h <= 63) return 3 * h - 56;
    if (h <= 69) return 4 * h - 119;
    if (h <= 71) return 5 * h - 188;
    return 5 * h - 189;
}

// Scales the weight by build class in whole numbers, dropping the fraction: 109 in class 1 is 8720
// / 100, so 87. Class 3 leaves the weight as it is.
int weight_with_build(int w, int build_class, int b) {
    // roll_body gives class 5 only for a build roll of 16 or more, so this matters only to a
    // caller that passes a class and a roll that do not belong together.
    if (build_class == 5 && b <= 15) return w;
    switch (build_class) {
        case 1: return w * 80 / 100;
        case 2: return w * 90 / 100;
        case 4: return w * 110 / 100;
        case 5: return w * 120 / 100;
        default: return w;
    }
}

// The bands leave out 146 to 155, the middle weights, which fall through to 0. So do weights under
// 21 or over 320.
int strength_weight_bonus(int w) {
    struct Band { int low, high, bonus; };
    static const Band bands[] = {{21, 55, -5},   {56, 85, -4},   {86, 110, -3},  {111, 130, -2},
                                 {131, 145, -1}, {156, 170, 1},  {171, 190, 2},  {191, 215, 3},
                                 {216, 245, 4},  {246, 280, 5},  {281, 320, 6}};
    for (const Band& band : bands)
        if (w >= band.low && w <= band.high) return band.bonus;
    return 0;
}

// Needs Plr.culture. The height is rolled before the build, and dice scripted through
// creation_dice must follow that order: five dice, then three.
void roll_body() {
    int c = Plr.culture;
    Plr.height_in = height_for(c, creation_dice(5));
    int b = build_roll_for(c, creation_dice(3));
    Plr.build = build_class_for(b);
    Plr.body_weight = weight_with_build(weight_for_height(Plr.height_in), Plr.build, b);
}

// Call after roll_body, since strength reads Plr.body_weight. The rolls are made in a fixed order
// that scripted dice rely on, so a roll added or moved shifts the ones after it.
void roll_attributes() {
    int c = Plr.culture;
    // Looks up the culture's bonus in a list of culture and bonus pairs. A culture that is not
    // listed gets 0, so the lists name only those that differ.
    auto by = [c](std::initializer_list<std::pair<int, int>> rows) {
        for (const auto& row : rows)
            if (row.first == c) return row.second;
        return 0;
    };
    // Strength alone can fall below zero (a light body's minus): such a
    // value becomes 1; a strength of exactly 0 stays.
    int str = creation_dice(3) + by({{0, 3}, {1, -1}, {3, 2}, {4, 1}}) + strength_weight_bonus(Plr.body_weight);
    // For example, a roll of 3 for culture 1 at weight 87 makes 3 - 1 - 3 = -1, which is stored as
    // 1. The limit must come before the cast, as a negative number would wrap round in uint8_t.
    Plr.str = uint8_t(str < 0 ? 1 : (str > 18 ? 18 : str));
    int agi = clamp_attribute(creation_dice(3) + by({{0, 3}, {1, -2}, {2, 1}, {7, 4}, {9, 4}, {8, 5}}));
    Plr.agi = uint8_t(agi);
    int spd = creation_dice(3);
    // Speed is held within 4 of the agility already clamped above: with agility 18 a roll of 6
    // becomes 14, and with agility 3 a roll of 18 becomes 7.
    if (spd > agi + 4) spd = agi + 4;
    if (spd < agi - 4) spd = agi - 4;
    Plr.spd = uint8_t(clamp_attribute(spd));
    Plr.dex = uint8_t(clamp_attribute(creation_dice(3) + by({{2, 3}, {3, 2}, {5, 2}, {7, 5}, {8, 5}, {9, 4}})));
    Plr.end = uint8_t(clamp_attribute(creation_dice(3) + by({{0, 4}, {6, 4}, {2, 2}, {3, 2}})));
    Plr.smt = uint8_t(clamp_attribute(creation_dice(3) + by({{0, 4}, {7, 4}, {2, 3}, {9, 3}, {6, 2}, {8, 5}})));
    Plr.tch = uint8_t(clamp_attribute(creation_dice(3) + by({{0, 2}, {5, 2}, {9, 2}, {2, 3}, {7, 3}, {8, 4}})));
    Plr.wil = uint8_t(clamp_attribute(
        creation_dice(3) + by({{0, 1}, {2, 1}, {3, 3}, {6, 3}, {7, 3}, {9, 3}, {4, 4}, {8, 4}})));
    Plr.eye = uint8_t(clamp_attribute(creation_dice(3) + by({{0, 2}, {2, 1}, {5, 3}, {7, 4}, {9, 4}, {8, 5}})));
    Plr.intel = uint8_t(clamp_attribute(creation_dice(3) + by({{1, 3}})));
    Plr.hrg = uint8_t(clamp_attribute(creation_dice(3) + by({{0, 3}, {7, 3}, {9, 3}, {2, 2}, {8, 4}})));
    // The mean of three draws from 0 to 9, rounded down, plus 1, so middle values come up more
    // often than 1 or 10. Draws of 4, 7 and 9 make 20 / 3 + 1 = 7.
    Plr.rolled_1_10 = (random_below(10) + random_below(10) + random_below(10)) / 3 + 1;
    Plr.rolled_5d6 = creation_dice(5);
}

// ------------------------------------------------------------ record

void new_character_record() {
    // Clears everything left of an earlier character; the lines below then set the fields whose
    // starting value is not zero. This has to run before the choice screens, or it would wipe
    // their answers.
    std::memset(&Plr, 0, sizeof Plr);
    Plr.winters = 16;
    Plr.day = 1;
    Plr.hour = 8;
    Plr.minute = 0;
    Plr.days_played = 1;
    Plr.bodytemp = 37.0f;
    Plr.Energiavaranto = 3000;
    Plr.course_task = -1;
    Plr.skill_level[0] = 50;
    Plr.plr_version = PLR_FORMAT_VERSION;
    Plr.travel_mode = 1;
    Plr.map_zoom = 1.0f;
}

// ------------------------------------------------------------ screens

void draw_creation_hint(int style) {
    Uint32 fill = style == 2 ? map_rgb(252, random_below(100) + 100, 0) : map_rgb(40, 40, 40);
    if (style == 2) {
        // Green and blue share one random value from 100 to 199, so a refusal shows in a shade of
        // red that varies from one drawing to the next.
        int g = random_below(100) + 100;
        fill = map_rgb(252, g, g);
    }
    draw_window(5, 545, 790, 50, "", 0, fill);
    draw_text_centered_wrapped(10, 552, 780, hint_text, white(), 1);
}

namespace {
void set_hint(const char* text) { hint_text = text; }
}  // namespace

// Asks until a name passes name_refusal, and returns 0 on Escape or when the window is closed with
// nothing typed. Success fills Plr.name and creation_folder but makes nothing on disk yet.
int choose_character_name() {
    int style = 0;
    set_hint("Choose a name for your character. Name must be 3 - 12 letters. No spaces or special characters allowed.");
    for (;;) {
        draw_creation_hint(style);
        draw_window(15, 30, 170, 50, "CHARACTER NAME", 0);
        draw_sunken_box(20, 55, 160, 20);
        present_screen();
        text_cursor_x = 25;
        text_cursor_y = 60;
        char* typed = input_text_line(map_rgb(238, 232, 170), 12);
        if (typed[0] == 27) return 0;
        if (window_close_requested() && !typed[0]) return 0;
        const char* refusal = name_refusal(typed);
        if (!refusal[0]) {
            copy_text(Plr.name, typed);
            folder_name_for(typed, creation_folder, sizeof creation_folder);
            // The name stands, dimmed, beside the screens that follow.
            draw_translucent_rect(20, 55, 160, 20, map_rgb(0, 0, 0), 128);
            present_screen();
            return 1;
        }
        format_text(refusal_text, sizeof refusal_text,
                    "%s Please choose a different name for your character. Name must be 3 - 12 letters. "
                    "No spaces or special characters allowed.",
                    refusal);
        // The hint now points at the refusal, and style 2 colours the bar when the loop draws it
        // again.
        set_hint(refusal_text);
        style = 2;
    }
}

namespace {

// The encyclopedia topic of each culture row.
const char* const culture_topics[10] = {
    "KAUMOLAISET", "DRIIKIL\xC4ISET", "KIESSEL\xC4ISET", "REEMIL\xC4ISET", "SARTOLAISET",
    "ISLANDERS",   "KOIVULAISET",      "KUIKKA-TRIBE",     "OWL-TRIBE",       "SEAL-TRIBE",
};
// These are positions in the list choose_culture builds: ten cultures at 0 to 9, then a blank row
// before each of the three. Adding or removing an entry there means changing them here.
constexpr int CULTURE_RANDOM_ROW = 11, CULTURE_HELP_ROW = 13, CULTURE_BACK_ROW = 15;

const char* culture_row_topic(int row) {
    if (row >= 0 && row < 10) return culture_topics[row];
    return row == CULTURE_HELP_ROW ? "CULTURES" : "-";
}

// The encyclopedia over the chooser; the list is kept in "MENULIST.SAV"
// meanwhile and read back afterwards.
void look_up_culture_topic(const char* topic) {
    save_menu_list();
    infobrowser(topic);
    load_menu_list();
}

}  // namespace

// The list is built anew on each pass, because the highlight has moved or the encyclopedia has
// been open; highlighted carries the player's place across.
int choose_culture() {
    set_hint("");
    int highlighted = 0;
    int c = -1;
    while (c < 0) {
        list_init(-1, "Choose a culture", 15, 90, 170, 230, 6);
        for (int i = 0; i < 10; ++i) list_add_entry('0' + i, cultures[i].row);
        list_add_entry(-1, "");
        list_add_entry('R', "R.Random");
        list_add_entry(-1, "");
        list_add_entry('?', "?.Cultures");
        list_add_entry(-1, "");
        list_add_entry(KEY_ESC, "ESC.Back");
        // Every move of the highlight is reported, so the hint bar follows
        // it; the arrows stop at the last row above the hint's F1 row.
        list_set_options(-1, "", 0, 1);
        list_header.row_limit = CULTURE_BACK_ROW + 1;
        list_header.current = highlighted;
        list_draw();
        if (creation_mode == 1) {
            // Quick creation draws from the first four cultures only, shows the pick and leaves
            // without waiting. The Random row further down draws from all ten.
            c = random_below(4);
            list_header.current = c;
            list_draw();
            show_topic_hint(culture_row_topic(c), "");
            present_screen();
            break;
        }
        show_topic_hint(culture_row_topic(highlighted), "");
        int row = LIST_Go();
        // A -1 normally means the highlight moved. When the window is being closed it falls
        // through to the last else and returns 0.
        if (row == -1 && !window_close_requested()) {
            highlighted = list_header.current;
            continue;
        }
        if (row >= 0 && row < 10) c = row;
        else if (row == CULTURE_RANDOM_ROW) c = random_below(10);
        else if (row == CULTURE_HELP_ROW) look_up_culture_topic("CULTURES");
        else if (row >= 0 && row < list_header.count && list_items[row].code == KEY_F1)
            look_up_culture_topic(culture_row_topic(highlighted));
        else return 0;
    }
    Plr.culture = uint8_t(c);
    copy_text(Plr.second_name, cultures[c].second_name);
    return 1;
}

// Stores 1 for male and 2 for female; quick creation takes male. It must follow choose_culture,
// because the male portraits are listed by the culture's prefix while the female ones share "fem".
int choose_sex() {
    set_hint("Choose your characters sex.");
    draw_creation_hint(0);
    int sex = 1;
    if (creation_mode != 1) {
        list_init(-1, "Choose sex", 15, 325, 170, 85, 6);
        list_add_entry('M', "M.Male");
        list_add_entry('F', "F.Female");
        list_add_entry(-1, "");
        list_add_entry(KEY_ESC, "ESC.Back");
        list_draw();
        for (;;) {
            int row = LIST_Go();
            if (row == 0 || row == 1) { sex = row + 1; break; }
            if (row == 3 || row < 0) return 0;
        }
    }
    Plr.sex = uint8_t(sex);
    // Refills the list choose_portrait reads. Going back to change the culture leads through this
    // screen again, so the list follows the new choice.
    list_portrait_files(sex == 2 ? "fem" : culture_portrait_prefix(Plr.culture));
    return 1;
}

int choose_portrait() {
    // With no pictures the field stays empty, and the copying to portrait.png is later skipped.
    if (portrait_count <= 0) {
        Plr.portrait[0] = 0;
        return 1;
    }
    if (creation_mode == 1) {
        copy_text(Plr.portrait, portrait_list[0]);
        return 1;
    }
    set_hint("Select a portrait for your character.");
    int shown = 0;
    for (;;) {
        draw_creation_hint(0);
        draw_window(190, 30, 220, 260, Plr.name, 0);
        draw_picture(portrait_list[shown], 200, 55, 200, 200);
        draw_text_at(200, 265, "<- previous", map_rgb(238, 232, 170), 0);
        draw_text_at(320, 265, "next ->", map_rgb(238, 232, 170), 0);
        draw_text_at(260, 278, "ENTER", map_rgb(238, 232, 170), 0);
        present_screen();
        int key = read_key();
        if (key == KEY_ESC) return 0;
        if (key == KEY_ENTER) {
            copy_text(Plr.portrait, portrait_list[shown]);  // bounded to the 20-byte field
            return 1;
        }
        // Adding portrait_count first keeps the index from going negative: from 0 of 5, left gives
        // 4.
        if (key == KEY_LEFT) shown = (shown + portrait_count - 1) % portrait_count;
        if (key == KEY_RIGHT) shown = (shown + 1) % portrait_count;
        if (window_close_requested()) {
            copy_text(Plr.portrait, portrait_list[shown]);
            return 1;
        }
    }
}

int choose_season() {
    // Both tables follow the order of the menu rows, spring to winter. Quick creation keeps index
    // 1, so it starts in month 6 with a previous air temperature of 18.
    static const int months[4] = {4, 6, 8, 11};
    static const float temps[4] = {10.0f, 18.0f, 5.0f, -5.0f};
    int season = 1;
    if (creation_mode != 1) {
        set_hint("Now you have to choose a starting season from where on you wish to begin play. Summer is the "
                 "easiest and winter the hardest season to start.");
        draw_creation_hint(0);
        list_init(-1, "Choose a season", 415, 30, 170, 105, 6);
        list_add_entry('1', "1.Spring");
        list_add_entry('2', "2.Summer");
        list_add_entry('3', "3.Autumn");
        list_add_entry('4', "4.Winter");
        list_add_entry(-1, "");
        list_add_entry(KEY_ESC, "ESC.Back");
        list_draw();
        for (;;) {
            int row = LIST_Go();
            if (row >= 0 && row < 4) { season = row; break; }
            if (row == 5 || row < 0) return 0;
        }
    }
    Plr.month = uint8_t(months[season]);
    Plr.previous_air_temp = temps[season];
    return 1;
}

int creation_steps() {
    // The screens stand side by side over the creation's window: each draws
    // its own, and what was chosen stays in sight.
    int step = 0;
    // An answer of 1 moves one screen on and 0 one screen back; 0 on the name screen cancels the
    // creation.
    while (step < 5) {
        int go = 0;
        switch (step) {
            case 0: go = choose_character_name(); break;
            case 1: go = choose_culture(); break;
            case 2: go = choose_sex(); break;
            case 3: go = choose_portrait(); break;
            default: go = choose_season(); break;
        }
        if (go) ++step;
        else if (step == 0) return 1;
        else --step;
    }
    // The folder is made only after all five choices, so cancelling before this leaves none
    // behind.
    if (!make_folder(creation_folder)) exit_with_message("COULDN'T _TMKDIR CHARDIR!");
    if (Plr.portrait[0]) {
        char from[128], to[128];
        format_text(from, sizeof from, "truegfx/%s", Plr.portrait);
        format_text(to, sizeof to, "%s/portrait.png", creation_folder);
        copy_file(from, to);
    }
    body_accepted = 0;
    // Body and attributes are rolled together each time, since strength depends on the weight.
    // Quick creation takes the first roll; otherwise the loop runs until body_accepted is set
    // during physical_profile.
    do {
        roll_body();
        roll_attributes();
        if (creation_mode == 1) body_accepted = 1;
        else physical_profile(1);
    } while (!body_accepted);
    setup_skills();
    // The spells the character knows from the start, to read.
    if (creation_mode != 1) spell_screen(SPELL_SCREEN_CREATION);
    if (creation_mode == 1) {
        for (int slot = 0; slot < PLR_SKILLS; ++slot) {
            if (!skill_name_text(Plr, slot)[0] || skill_name_is(Plr, slot, "DODGE")) continue;
            // Adds the attribute base to the level, for named skills other than DODGE. The sum is
            // held to 100 before the cast: 70 + 45 is stored as 100.
            int level = Plr.skill_level[slot] + Plr.skill_attr_base[slot];
            Plr.skill_level[slot] = uint8_t(level > 100 ? 100 : level);
        }
    } else {
        // Indexed by creation_mode. Entry 1 is only a filler, as quick creation takes the other
        // branch; mode 0 passes 0, 5, 1 and mode 3 passes 2, 5, 3.
        static const int up[4] = {1, 0, 2, 3};
        static const int down[4] = {0, 0, 1, 2};
        spend_option_points(down[creation_mode], 5, up[creation_mode]);
    }
    // Taken after both branches, so the starting levels include the raises made above.
    std::memcpy(Plr.skill_start_level, Plr.skill_level, sizeof Plr.skill_start_level);
    return 0;
}

// ------------------------------------------------------------ the whole creation

namespace {

// No world could be made or written for the new character: its folder (new,
// as the name screen refuses a folder that exists) goes with whatever part
// of the world reached it, so that no character without a world is left to
// load, and the player is told before the start menu comes back.
void give_up_without_world() {
    char line[200];
    format_text(line, sizeof line, "%s %s", Plr.name, Plr.second_name);
    // A copy is needed because creation_folder is emptied before the removal. The test for an
    // empty name below keeps remove_folder_tree from being called without a folder.
    const std::string folder = creation_folder;
    character_name[0] = 0;
    creation_folder[0] = 0;
    if (!folder.empty() && !remove_folder_tree(folder)) {
        debug_log("worldgen!", ("the folder of a character without a world could not be removed: " + folder).c_str());
    }
    debug_log("worldgen!", "creation ended: no world was made or written");
    draw_picture("bg-worldview.jpg", 0, 0, 800, 600);
    auto centred = [](int y, const char* text, Uint32 colour) {
        draw_text_at(400 - int(std::strlen(text)) * GLYPH_W / 2, y, text, colour, 1);
    };
    char who[240];
    format_text(who, sizeof who, "%s was not brought into Kesmorra: nothing of the character was kept.", line);
    const int widest = std::max(int(std::strlen(who)), 46) * GLYPH_W;
    draw_translucent_rect(400 - widest / 2 - 8, 214, widest + 16, 44, map_rgb(0, 0, 0), 144);
    centred(220, "No new world could be made or written.", map_rgb(252, 252, 84));
    centred(240, who, map_rgb(176, 196, 222));
    draw_text_at(350, 575, "Press a key", white(), 1);
    present_screen();
    wait_key();
}

}  // namespace

// Runs a creation from the first screen to the files; a mode outside 0 to 3 counts as 0.
// character_name stays set only when the whole creation succeeds, so a caller can tell a cancel or
// a failed world by its being empty.
void create_character(int mode) {
    creation_mode = mode < 0 || mode > 3 ? 0 : mode;
    character_name[0] = 0;
    creation_folder[0] = 0;
    body_accepted = 0;
    draw_picture("bg-origin.jpg", 0, 0, 800, 600);
    draw_window(0, 0, 800, 600, "A NEW CHARACTER WILL BE BROUGHT INTO THE KESMORRA ... ", 48);
    present_screen();
    new_character_record();
    if (creation_steps()) {
        // Nothing of the name given before the cancel is kept: the next
        // character's pages look in that character's own folder.
        creation_folder[0] = 0;
        return;
    }
    // Copied after the steps because the month is only known once the season is chosen.
    Plr.start_winters = Plr.winters;
    Plr.start_month = Plr.month;
    Plr.start_day = Plr.day;
    copy_text(character_name, sizeof character_name, creation_folder);
    if (!prepare_new_world()) {
        give_up_without_world();
        return;
    }
    draw_picture("bg-worldview.jpg", 0, 0, 800, 600);
    select_game_course();
    // The store holds this character's gear and nothing of an earlier one.
    clear_object_store();
    give_starting_gear();
    if (!write_object_store(creation_folder)) exit_with_message("Failed to save character!");
    char path[128];
    format_text(path, sizeof path, "%s/%s.KMS", creation_folder, creation_folder);
    Plr.plr_version = PLR_FORMAT_VERSION;
    // Written after the course and the gear, so the record holds whatever those calls changed in
    // Plr. A failed write ends the program.
    if (!write_player_record(path, Plr)) exit_with_message("Failed to save character!");
    if (Plr.portrait[0]) {
        char from[128], to[128];
        format_text(from, sizeof from, "truegfx/%s", Plr.portrait);
        format_text(to, sizeof to, "%s/portrait.png", creation_folder);
        copy_file(from, to);
    }
    draw_picture("bg-worldview.jpg", 0, 0, 800, 600);
    auto centred = [](int y, const char* text, Uint32 colour) {
        draw_text_at(400 - int(std::strlen(text)) * GLYPH_W / 2, y, text, colour, 1);
    };
    char line[200];
    format_text(line, sizeof line, "%s %s is about to enter Kesmorra.", Plr.name, Plr.second_name);
    // The pale lines stand over the picture's sky: on a shade of their own.
    const int widest = std::max(int(std::strlen(line)), 53) * GLYPH_W;
    draw_translucent_rect(400 - widest / 2 - 8, 214, widest + 16, 64, map_rgb(0, 0, 0), 144);
    centred(220, "Character creation completed.", map_rgb(176, 196, 222));
    centred(230, line, map_rgb(100, 149, 237));
    centred(250, "\"Walk slowly, and the forest will show you the way.\"", map_rgb(176, 196, 222));
    centred(265, "- A saying of the North", map_rgb(171, 171, 171));
    draw_text_at(350, 575, "Press a key", white(), 1);
    present_screen();
    wait_key();
    copy_text(character_name, sizeof character_name, creation_folder);
    creation_folder[0] = 0;
    present_screen();
    fade_to_black_and_clear(1.0f);
}
