// The gear of the cultures.
#include "creatures/culture_gear.h"

#include "creatures/culture_goods.h"

#include <cstring>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "objects/object_store.h"

namespace {


// One line of a picker: its names ("|" between them; a name led by "*" is
// left out when the picker's flag is set) added for the region groups or
// the cultures of the mask.
enum LineKind { ALWAYS, GROUP, CULTURE };
struct NameLine {
    // ALWAYS lines go in for everyone, GROUP lines are matched against the culture's region group,
    // and CULTURE lines against the culture number itself.
    LineKind kind;
    // Bits are numbered by region group on a GROUP line and by culture on a CULTURE line; pick
    // does not read the mask of an ALWAYS line.
    unsigned mask;
    const char* names;
};
constexpr unsigned of(int a) { return 1u << a; }
// Sets one bit per number, folding in the rest by recursion until the one-number form above ends
// it: of(4, 6) is 16 | 64 = 80. Each number must be 0..31 to fit the mask.
template <typename... More>
constexpr unsigned of(int a, More... more) { return (1u << a) | of(more...); }

const NameLine kKnives[] = {
    {ALWAYS, 0, "KNIFE|BROAD KNIFE"},
    {GROUP, of(1), "HUNTING KNIFE"},
    {GROUP, of(3), "NORTHERN KNIFE"},
    {CULTURE, of(0), "KAUMOLAIS KNIFE"},
    {CULTURE, of(7), "FISHER'S KNIFE|HUNTING KNIFE"},
    {CULTURE, of(1, 4, 6, 8, 11), "HUNTING KNIFE"},
    {CULTURE, of(9), "FISHER'S KNIFE"},
};
// A name repeated in a line, or across lines that both apply, is added again and weighs more. With
// group 3 and no culture line the list holds SHORTBOW, SPRUCE QUICK-BOW and NORTHERN BOW twice, so
// the northern bow comes up half the time.
const NameLine kBows[] = {
    {ALWAYS, 0, "SHORTBOW"},
    {GROUP, of(1), "SPRUCE QUICK-BOW|LONGBOW|HUNTING BOW"},
    {GROUP, of(2), "SHORTBOW|LONGBOW"},
    {GROUP, of(3), "SPRUCE QUICK-BOW|NORTHERN BOW|NORTHERN BOW"},
    {CULTURE, of(1), "HUNTING BOW|CROSSBOW|HEAVY CROSSBOW"},
    {CULTURE, of(4, 6), "HUNTING BOW|CROSSBOW"},
    {CULTURE, of(3), "CROSSBOW"},
    {CULTURE, of(8, 11), "HUNTING BOW"},
    {CULTURE, of(12), "LONGBOW|CROSSBOW|HEAVY CROSSBOW"},
};
// The starred names matter only in this table, since random_weapon_name is the one caller that can
// set pick's flag. With the flag set, a line made of starred names alone, such as that of culture
// 3, adds nothing.
const NameLine kWeapons[] = {
    {ALWAYS, 0, "HANDAXE"},
    {GROUP, of(1), "WOODSMAN'S AXE|SPEAR|*STAFF"},
    {GROUP, of(2), "WOODSMAN'S AXE|SPEAR"},
    {GROUP, of(3), "*STAFF|NORTHERN SPEAR"},
    {CULTURE, of(0), "KAUMOLAIS SPEAR"},
    {CULTURE, of(1), "*JAVELIN|*HARD STAFF"},
    {CULTURE, of(2, 7), "*CLUB|SMALL TRIDENT"},
    {CULTURE, of(3), "*HARD STAFF"},
    {CULTURE, of(4), "*CLUB"},
    {CULTURE, of(5), "SMALL TRIDENT|TRIDENT|TRIDENT|ANGO"},
    {CULTURE, of(6), "*STAFF"},
    {CULTURE, of(8), "WOODSMAN'S AXE"},
    {CULTURE, of(9), "SMALL TRIDENT|TRIDENT"},
    {CULTURE, of(11), "WOODSMAN'S AXE|SPEAR|CLUB"},
    {CULTURE, of(12), "WOODSMAN'S AXE|*JAVELIN|SPEAR|*CLUB|MACE"},
};
const NameLine kCultureWeapons[] = {
    {ALWAYS, 0, "HANDAXE"},
    {GROUP, of(1), "CLUB|MACE|HANDAXE|CARVING AXE|SPLITTING AXE|WOODSMAN'S AXE|SPEAR"},
    {GROUP, of(2), "HANDAXE|SPLITTING AXE|CARVING AXE|WOODSMAN'S AXE|STAFF|SPEAR"},
    {GROUP, of(3), "CLUB|STAFF|NORTHERN SPEAR|NORTHERN KNIFE|HANDAXE"},
    {CULTURE, of(0), "KAUMOLAIS SPEAR|SHORTSWORD|SKRAMASAKSI"},
    {CULTURE, of(1), "BATTLEAXE|SHORTSWORD|BROADSWORD|BASTARD SWORD|BATTLESWORD"},
    {CULTURE, of(2), "SPEAR|JAVELIN|HARD STAFF|MAUL"},
    {CULTURE, of(3), "SPEAR|JAVELIN|HARD STAFF|SHORTSWORD|BROADSWORD"},
    {CULTURE, of(4), "SKRAMASAKSI|HARD STAFF|JAVELIN|SHORTSWORD|BROADSWORD"},
    {CULTURE, of(5), "HARD STAFF|WIDE TRIDENT|MAUL"},
    {CULTURE, of(6), "BROAD AXE|SHORTSWORD|BROADSWORD|BASTARD SWORD"},
    {CULTURE, of(7), "SMALL TRIDENT"},
    {CULTURE, of(8), "WOODSMAN'S AXE"},
    {CULTURE, of(9), "TRIDENT"},
    {CULTURE, of(11), "SPEAR|HANDAXE|WOODSMAN'S AXE|CLUB|MACE|BASTARD SWORD|RORORAD SCIMITAR|SCIMITAR|SHORTSWORD"},
    {CULTURE, of(12), "SPEAR|BATTLEAXE|SHORTSWORD|BROADSWORD|BATTLESWORD|MACE"},
};
const NameLine kGearSundries[] = {
    {ALWAYS, 0, "LEATHER CORD|SKIN|WOODEN MUG|LOOP SNARE|ROPE"},
    {GROUP, of(1), "LEATHER CORD|WOODEN SHOVEL|PAW-BOARD FOX TRAP"},
    {GROUP, of(2), "TORCH|LEATHER CORD|SHOVEL"},
    {GROUP, of(3), "LEATHER CORD"},
    {CULTURE, of(2), "FISHING ROD|NET|LEATHER ROPE"},
    {CULTURE, of(0, 6, 8), "LEATHER ROPE"},
    {CULTURE, of(3, 5), "FISHING ROD|NET"},
    {CULTURE, of(4), "HUNTING HORN"},
    {CULTURE, of(9), "NET|FISHING ROD|WOODEN SHOVEL"},
    {CULTURE, of(7), "FISHING ROD|WOODEN SHOVEL"},
    {CULTURE, of(11), "LEATHER CORD|SHOVEL|TORCH"},
    {CULTURE, of(12), "LEATHER CORD"},
};

// Adds the names of a line, each by itself.
void add_gear_names(const char* names, bool leave_out_starred) {
    const char* p = names;
    while (*p) {
        // Null at the last name of the line, where the length then runs to the end of the string.
        const char* end = std::strchr(p, '|');
        const size_t length = end ? size_t(end - p) : std::strlen(p);
        const bool starred = *p == '*';
        char name[ITEM_NAME_BYTES];
        const char* from = starred ? p + 1 : p;
        const size_t n = starred ? length - 1 : length;
        // The size passed is the name's length plus one for the terminator, which makes the copy
        // stop before the next "|". For "*STAFF|NORTHERN SPEAR" the first length is 6, n is 5 and
        // the copy is "STAFF".
        copy_text(name, n + 1 < sizeof name ? n + 1 : sizeof name, from);
        if (!(starred && leave_out_starred)) add_item_name(name);
        // Steps over the "|", or lands on the terminator after the last name, which ends the loop.
        p = end ? end + 1 : p + length;
    }
}

// Gathers the names of the lines that apply to the culture and lets Arvo_Esine_Listasta draw one.
// A culture with no matching GROUP or CULTURE line still gets the ALWAYS names.
template <size_t N>
int pick(const NameLine (&lines)[N], int culture, bool flag = false) {
    // The list is shared by all the pickers, so names left by the previous one would be drawn too
    // if it were not emptied first.
    clear_item_name_list();
    const int group = culture_region(culture);
    for (const LineKind kind : {ALWAYS, GROUP, CULTURE}) {
        for (const NameLine& line : lines) {
            if (line.kind != kind) continue;
            const int code = kind == GROUP ? group : culture;
            // The range test must come before of(code), because shifting by a negative number or
            // by 32 and more is undefined.
            if (kind != ALWAYS && (code < 0 || code >= 32 || !(line.mask & of(code)))) continue;
            add_gear_names(line.names, flag);
        }
    }
    return Arvo_Esine_Listasta();
}

// The outfit pickers: a chance in percent and three names per level.
struct GearOutfitRow {
    int chance;
    const char* names[3];
};
// Indexed by OutfitPicker and then by level, so the rows must keep the order of the enum. The
// words are looked up as parts of item names, and a repeated word is likelier: footwear at level 0
// is "footrags" in two draws of three.
const GearOutfitRow kOutfits[OUTFIT_PICKERS][3] = {
    {{50, {"footrags", "shoes", "footrags"}}, {90, {"shoes", "footwear", "boots"}}, {100, {"footwear", "boots", "boots"}}},
    {{90, {"trousers", "woollen leggings", "trousers"}},
     {100, {"trousers", "linen trousers", "linen trousers"}},
     {100, {"woollen trousers", "linen trousers", "trousers"}}},
    {{50, {"undershirt", "undershirt", "nettle cloak"}},
     {75, {"undershirt", "linen shirt", "cloak"}},
     {90, {"undershirt", "fur shirt", "woollen undershirt"}}},
    {{20, {"Nettle shirt", "Linen shirt", "tunic"}},
     {70, {"tunic", "woollen shirt", "overcoat"}},
     {90, {"overcoat", "cloak", "tunic"}}},
    {{10, {"cap", "Linen cowl", "Nettle cowl"}}, {40, {"hood", "cap", "woollen cowl"}}, {50, {"hood", "hood", "cap"}}},
    {{10, {"belt", "woollen mittens", "fur mittens"}},
     {30, {"belt", "fur mittens", "socks"}},
     {40, {"belt", "mittens", "socks"}}},
};

}  // namespace

// Filled from the front without gaps; the first entry with an empty name marks the end, and both
// adding and counting rely on that.
char item_name_list[ITEM_NAME_LIST_SIZE][ITEM_NAME_BYTES];


int random_item_quality(int grade) {
    if (grade == 0) return 3;
    if (grade == 5) {
        // The second draw is a fresh one, made only when the first fails: grade 5 gives quality 5
        // in 10% of cases, 4 in 27% (30% of the other 90) and 3 in 63%.
        if (random_below(100) < 10) return 5;
        return random_below(100) < 30 ? 4 : 3;
    }
    if (grade == 4) {
        if (random_below(100) < 5) return 5;
        return random_below(100) < 25 ? 4 : 3;
    }
    const int draw = random_below(4);
    // Half the draws keep the grade, a quarter lower it and a quarter raise it. Grade 3 so gives
    // 2, 3, 3 or 4, while the limits below make grade 1 always come out as 2.
    const int q = grade + (draw == 2 ? -1 : draw == 3 ? 1 : 0);
    return q < 2 ? 2 : q > 5 ? 5 : q;
}

int random_clothing_variant(int grade) {
    // Grades 3 and 4 give variant 1 or 2 evenly; grades 1, 2 and 5 are fixed at 2, and any other
    // grade, 0 included, draws from all three.
    if (grade == 3 || grade == 4) return 1 + random_below(2);
    if (grade == 1 || grade == 2 || grade == 5) return 2;
    return random_below(3);
}

void clear_item_name_list() { std::memset(item_name_list, 0, sizeof item_name_list); }

void add_item_name(const char* name) {
    for (auto& entry : item_name_list) {
        if (entry[0] != 0) continue;
        copy_text(entry, sizeof entry, name ? name : "");
        return;
    }
}

int item_name_list_count() {
    int n = 0;
    while (n < ITEM_NAME_LIST_SIZE && item_name_list[n][0] != 0) ++n;
    return n;
}

int Arvo_Esine_Listasta() {
    const int n = item_name_list_count();
    // Answered before the draw, so random_below is not asked for a number below 0.
    if (n == 0) return obj_template_by_name("BRANCH", 1);
    // Draws over entries, not over different names, which is how repeats raise the odds.
    const char* name = item_name_list[random_below(n)];
    const int type = obj_template_by_name(name, 1);
    if (type == 0) {
        // A name the catalogue lacks is a fault of the lists, not of the
        // player's game: noted, and the picker gives nothing.
        char line[160];
        format_text(line, sizeof line, "no item type named %s", name);
        debug_log("gear!", line);
    }
    return type;
}

int random_knife_name(int culture) { return pick(kKnives, culture); }
int random_weapon_name(int culture, int flag) { return pick(kWeapons, culture, flag != 0); }
int random_culture_weapon_name(int culture) { return pick(kCultureWeapons, culture); }
int random_sundry_item_name(int culture) { return pick(kGearSundries, culture); }
int random_bow_name(int culture) { return pick(kBows, culture); }

int outfit_item_type(int picker, int level) {
    if (picker < 0 || picker >= OUTFIT_PICKERS) return 0;
    // A level outside 0..2 is moved to the nearest end, whereas an unknown picker gives 0 above.
    const GearOutfitRow& row = kOutfits[picker][level < 0 ? 0 : level > 2 ? 2 : level];
    // The draw is shifted to 1..100, so a chance of 50 passes on 1..50 and a chance of 100 cannot
    // fail.
    if (random_below(100) + 1 > row.chance) return 0;
    return obj_template_by_name(row.names[random_below(3)], 0);
}

int pick_npc_footwear(int level) { return outfit_item_type(OUTFIT_FOOTWEAR, level); }
int pick_npc_legwear(int level) { return outfit_item_type(OUTFIT_LEGWEAR, level); }
int pick_npc_undershirt(int level) { return outfit_item_type(OUTFIT_UNDERSHIRT, level); }
int pick_npc_shirt(int level) { return outfit_item_type(OUTFIT_SHIRT, level); }
int pick_npc_headwear(int level) { return outfit_item_type(OUTFIT_HEADWEAR, level); }
int pick_npc_belt_or_mittens(int level) { return outfit_item_type(OUTFIT_BELT, level); }
