// The recipe files of the installation: handcraft ("diy_*.*"), buildings
// ("biy_*.*"), cookery ("cookery_*.*") and menu definitions
// ("menudef_*.*"). Each family is read once a game into an index of its
// entries by upper-cased name (the files in byte order of their names, so
// the first file that holds an entry gives it everywhere); the readers
// answer from the index.
//
// An entry is a header line ".Name. fields..." and its following lines:
// further "." lines, requirement lines "{...}", product tag lines "[...]",
// up to a line shorter than two characters. Lines beginning "//" or "##"
// are comments.
#pragma once

#include <cstdint>

// The families by their number (read_tekodata's and read_tekodata_entry's
// first argument): any other number is the handcraft family.
enum RecipeFamily { RECIPE_DIY = 0, RECIPE_BIY = 1, RECIPE_COOKERY = 2, RECIPE_MENUDEF = 3, RECIPE_FAMILIES = 4 };

constexpr int RECIPE_LINE_MOST = 449;       // characters of a line as read
constexpr int RECIPE_BODY_LINE_MOST = 254;  // characters of a body line kept
constexpr int RECIPE_BODY_LINES = 100;

// A whole entry: its header and up to 100 following lines.
struct RecipeEntry {
    char header[RECIPE_LINE_MOST + 1];
    char lines[RECIPE_BODY_LINES][RECIPE_BODY_LINE_MOST + 1];
};

constexpr const char* RECIPE_NOT_FOUND = "NOT FOUND";

// Mode 0: the header line of the entry of that name (upper-cased match) in
// the family, the entry then standing open (as TEKODATA_F) after its
// header; mode 1: the next requirement line "{..." of the open entry,
// passing over "." lines; any other line, or the end of its file, closes
// the entry and gives "NOT FOUND". "NOT FOUND" also when there is no such
// entry. One static buffer, valid until the next call.
const char* read_tekodata(int family, const char* name, int mode);
// 1 when an entry stood open (it is closed now), else 0.
int close_tekodata();
// The whole entry (header and up to 100 lines of at most 254 characters,
// comments passed over) into out, cleared first; 1 when it was found.
int read_tekodata_entry(int family, const char* name, RecipeEntry& out);

// ------------------------------------------------------------ header fields

// Each takes a header line. The entry name ("NOT FOUND" when empty) and the
// product name are read from the line as it stands; the other delimited
// fields from a copy with the two names and the bracket tags cut out, so
// that a name or a tag never reads as a field.
const char* recipe_entry_name(const char* header);   // ring text
const char* recipe_product_name(const char* header); // ring text
int recipe_work_minutes(const char* header);          // /45/, /2h/; 15
int recipe_wait_minutes(const char* header);          // \1d\, \2h3d\; 0
int recipe_count(const char* header);                 // :2:; 1
int recipe_hotkey(const char* header);                // -B-; 0 none
int recipe_pieces(const char* header);                // (3); 1, also for (0)
int recipe_roll_bonus(const char* header);            // %10%; 0
int recipe_advance_mode(const char* header);          // |1|; 0
const char* recipe_skill(const char* header);         // *TIMBERCRAFT*; "UNARMED"; ring text
int recipe_effort(const char* header);                // [effort:N] 0..5 -> N + 2; absent 2; else 0
int recipe_assist_flags(const char* header);          // [assist:N] 0x180, 0x280, 0x80 or 0
int recipe_patch_total(const char* header);           // [patch:N] N, [patch] 10; 0 without
// The patches of a [patch] recipe, asked of the player with the work named
// (0: none, the work is off); 1 for a recipe without patches.
int ask_recipe_patches(const char* header);
bool recipe_no_quality(const char* header);           // [noquality]
const char* recipe_physical_words(const char* header);  // [phys:...]; "" without; ring text
// [GFX_X:x] [GFX_Y:y]: false unless both are given.
bool recipe_picture_cell(const char* header, int* x, int* y);
// The requirement type whose title the entry name is (exactly, else without
// regard to case), 0 when none.
int recipe_requirement_type(const char* header);
// The terrain code 0..254 whose name is the entry name (upper-cased), 0
// when none.
int recipe_terrain_type(const char* header);

// The requirement type a title names: the first code 0..999 whose title
// (its own, the one item type of its kind, or "A specific item") equals the
// text exactly; 0 when none. Code 0 never names a line: its title gives 0.
int requirement_type_by_title(const char* title);

// ------------------------------------------------------------ requirement lines

// The patch count of the work being set up: the lines marked [patchwise]
// are scaled by it. 1 unless the crafting task has asked for patches.
extern int32_t recipe_patch_count;
// Fills the requirement scratch (cleared first) from a "{...}" line of a
// recipe: building, handcraft and cookery alike.
void parse_requirement_field(const char* text);

// ------------------------------------------------------------ menus

// Adds one command-menu row for each entry listed by the files of the
// family whose pattern begins the text ("diy_", "biy_", "cookery",
// "menudef_"), with the skill filter ("" any) and the submenu ("" the
// entries outside every submenu, "allmenu" all). The rows added; at the
// menu's capacity the rest are left out with a debug line.
int build_recipe_menu(const char* pattern, const char* skill, const char* submenu);

// The named menu definitions of the "menudef_*.*" files: the entries whose
// skill is the upper-cased name, at most 25, in reading order, each with
// its name ("NOT FOUND" when empty) and hot key, read from the first 300
// characters of its line. The count found.
struct MenuDefinition {
    char name[50];
    uint8_t hot_key;
};
constexpr int MENU_DEFINITIONS = 25;
constexpr int MENU_DEFINITION_LINE_MOST = 300;
extern MenuDefinition menu_definitions[MENU_DEFINITIONS];
int load_menu_definitions(const char* name);

// The index is read anew for the next game (the per-game reset), and the
// title map with it.
void reset_recipe_index();
// The index's files of a family in reading order (reading it when it has
// not been read), and each file's lines as read: the menu definitions are
// read from them.
int recipe_file_count(int family);
int recipe_file_line_count(int family, int file);
const char* recipe_file_line(int family, int file, int line);
