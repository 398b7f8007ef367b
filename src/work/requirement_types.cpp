// The requirement-type table and the matching of objects to types.
#include "work/requirement_types.h"

#include <cstring>

#include "base/platform.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "body/fire_warmth.h"
#include "creatures/creature_services.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "objects/item_makers.h"
#include "objects/item_tags.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "ui/message_line.h"
#include "work/requirements.h"

// Holds the table of requirement types and decides whether an object, or the player's
// surroundings, meets one. A code is looked up through row_of for its title, help and item class,
// and requirement_from_type fills a Requirement from the same row. Matching runs from
// obj_meets_requirement through meets to match, which tests the record's words, kind and material,
// or ignores the record and looks at the squares around the player. Where match has no answer of
// its own, the object's kind code is compared with the type. Place tests report on the message
// line unless requirement_tests_quiet is set, so callers that merely probe go through
// obj_meets_requirement_quietly.
uint8_t requirement_tests_quiet = 0;

namespace {

// A single class is kept as its plain number, while classes() sets REQUIREMENT_CLASS_MASK and one
// bit per class. So one_class(5) is 5, but classes(2, 5) is the mask flag with bits 0x04 and 0x20,
// and a reader must test the flag before it interprets the value.
constexpr uint32_t one_class(int c) { return uint32_t(c); }
constexpr uint32_t classes(int a, int b) { return REQUIREMENT_CLASS_MASK | (1u << a) | (1u << b); }

// One row per titled code. `title` is the type's own title (nullptr: it is
// named through the item of its kind); `added` the title a line added with
// an empty title gets where it differs; `from_type` the title the line
// builder gives (nullptr: the builder has no row for the code).
struct TypeRow {
    int code;
    const char* title;
    const char* added;
    const char* from_type;
    const char* help;
    // Either a plain class number or a masked set of bits, as built by one_class and classes; 0
    // means the row names no class.
    uint32_t item_class;
    uint32_t flags;
};

// The texts as the game has always had them, slips and all.
constexpr const char* BY_HAND = "To do the this by hand just skip the item selection.";
// Works as a marker because requirement_from_type looks at the first character and copies `title`
// when it is empty. A row that uses SAME therefore needs a title of its own; rows 121 and 414 have
// none and spell the builder's title out.
constexpr const char* SAME = "";  // the builder's title is the own title

// Codes must be unique and lie in 0..999, since row_of uses each one unchecked as an array index
// and a repeated code would replace the earlier row. A type can be matched without a row here:
// 120, 170, 402, 530 and 531 have a case in match but no entry, so requirement_from_type returns 0
// for them.
const TypeRow type_rows[] = {
    {0, "A specific item", nullptr, nullptr, nullptr, 0, 0},
    {50, "Axe", nullptr, SAME, nullptr, one_class(1), 0},
    {51, "Knife", nullptr, SAME, nullptr, one_class(1), 0},
    {52, nullptr, "Carcass", nullptr, nullptr, 0, 0},
    {53, "Cutting weapon", nullptr, SAME, nullptr, one_class(1), 0},
    {54, "Cutting weapon or by hand", nullptr, SAME, BY_HAND, one_class(1), 0},
    {55, "Water", nullptr, SAME, nullptr, one_class(3), 0},
    {56, "Fire", nullptr, SAME, nullptr, one_class(7), 0},
    {57, nullptr, "Salt", nullptr, nullptr, 0, 0},
    {58, nullptr, "A heated room", nullptr, "You need to be in a heated room or a building, preferably a sauna.", 0,
     0},
    {59, nullptr, "Dry and cold weather", nullptr,
     "Winter months, especially those of early spring, are suitable for the task.", 0, 0},
    {60, nullptr, "A place for drying meat/fish", nullptr, "Drying rack or outer wall of a building is required", 0,
     0},
    {61, "Flour", nullptr, SAME, nullptr, one_class(7), 0},
    {62, nullptr, "Heated fireplace or embers", nullptr, nullptr, 0, 0},
    {63, nullptr, "Place for soaking", nullptr, "You need to be by open water for a proper soaking.", 0, 0},
    {64, nullptr, "Workbench or working surface", nullptr,
     "A table, bench or even a big tree trunk will do as a workbench at which manual work is done.", 0, 0},
    {65, "Heated fireplace", nullptr, SAME,
     "A fireplace can be used as an oven after burning proper amount of wood there, but not before the fire has "
     "completely burnt out.",
     0, 0},
    {66, nullptr, "Glowing embers", nullptr, "A good deal of embers remain from burning a fire for several hours.", 0,
     0},
    {69, "Milk", nullptr, SAME, nullptr, one_class(3), 0},
    {70, "Cover for kota", nullptr, SAME,
     "Leather, fur or cured skin of a large animal - typically a reindeer leather.", one_class(5), 0},
    {100, "Broad axe", nullptr, SAME, nullptr, one_class(1), 0},
    {101, "Carving axe", nullptr, SAME, nullptr, one_class(1), 0},
    {102, "Woodsman's axe", nullptr, SAME, nullptr, one_class(1), 0},
    {103, "Stone-axe", nullptr, SAME, nullptr, one_class(1), 0},
    {104, "Splitting axe", nullptr, SAME, nullptr, one_class(1), 0},
    {105, "Handaxe", nullptr, SAME, nullptr, one_class(1), 0},
    {121, nullptr, nullptr, "Bowstring", nullptr, one_class(1), 0},
    {140, "Flail", nullptr, SAME, nullptr, one_class(1), 0},
    {141, "Sickle", nullptr, nullptr, nullptr, 0, 0},
    {150, "Small knife", nullptr, SAME, nullptr, one_class(1), 0},
    {151, "Broad knife", nullptr, SAME, nullptr, one_class(1), 0},
    {153, "Northern knife", nullptr, SAME, nullptr, one_class(1), 0},
    {154, "Kaumolais knife", nullptr, SAME, nullptr, one_class(1), 0},
    {155, "Fisher's knife", nullptr, SAME, nullptr, one_class(1), 0},
    {200, "Log", nullptr, SAME, nullptr, one_class(8), 0},
    {201, "Slender trunk", nullptr, SAME, "Fell small trees to get these.", one_class(8), 0},
    {202, "Spruce twig", "Spruce twigs", SAME, "Use TIMBERCRAFT skill to cut twigs from a spruce.", one_class(8), 0},
    {203, nullptr, "Branch", nullptr, nullptr, 0, 0},
    {204, "Birch twig", nullptr, SAME, nullptr, one_class(8), 0},
    {220, "Beater", nullptr, SAME,
     "A club is the most useful beater but stones or pieces of firewood will work as a beater as well.",
     one_class(1), 0},
    {221, "Threshing tool", nullptr, SAME,
     "Almost any stave or staff and even a club can be used as a primitive threshing tool if no proper flail is "
     "available.",
     one_class(1), 0},
    {230, "Vasta", nullptr, nullptr, nullptr, 0, 0},
    {250, "Fishhook", nullptr, SAME, "You can craft simple fishhooks by yourself.", one_class(6), 0},
    {300, "Stone", nullptr, SAME, nullptr, one_class(1), 0},
    {309, "Shovel", nullptr, SAME, nullptr, one_class(6), 0},
    {311, "Wooden shovel", nullptr, SAME, nullptr, one_class(6), 0},
    {320, nullptr, "Weapon to break ice", nullptr, "A spear or an axe for example", 0, 0},
    {326, "Yarn", nullptr, SAME, "You can make yarn by youself using textilecraft skill.", one_class(6), 0},
    {327, "Cord", nullptr, SAME, nullptr, one_class(6), 0},
    {328, "Withe", nullptr, nullptr, nullptr, 0, 0},
    {329, "Thin cordage", nullptr, SAME,
     "Thin cordage such as yarn or cord. You can craft various tying equipment by yourself.", one_class(6), 0},
    {330, "Tying equipment", nullptr, SAME,
     "A rope, cord or withes. You can craft various tying equipment by yourself.", one_class(6), 0},
    {331, "Pot", nullptr, SAME, nullptr, one_class(3), 0},
    {332, "Strong cordage", nullptr, SAME, "Ropes, or strong spruce withes can be used.", one_class(6), 0},
    {333, "Rope", nullptr, SAME, nullptr, one_class(6), 0},
    {334, "Staff", nullptr, SAME, nullptr, one_class(1), 0},
    {335, nullptr, "Arrow shaft", nullptr, "A straight and stiff branch will work as an arrow shaft.", 0, 0},
    {336, nullptr, "Small rock", nullptr, nullptr, 0, 0},
    {337, "Cloth", nullptr, SAME, "Piece of clothing, leather or fur.", classes(2, 5), 0},
    {360, "Spindle or by hand", nullptr, SAME, BY_HAND, one_class(6), 0},
    {370, "Cooking pot", nullptr, SAME, nullptr, one_class(3), 0},
    {374, "Container", nullptr, SAME, nullptr, one_class(3), REQUIREMENT_FLAG_CONTAINER},
    {375, "Container", nullptr, SAME, nullptr, one_class(3), 0},
    {380, "Grinding stone", nullptr, SAME, "Almost any big stone can be used as a primitive grinding stone.",
     one_class(1), 0},
    {399, "Sapling", nullptr, SAME, "Like any trees, saplings can be felled by using timbercraft skill.",
     one_class(8), 0},
    {400, "Tree trunk", nullptr, SAME, "Fell down big trees for tree trunks", one_class(8), 0},
    {401, "Block of wood", nullptr, SAME, "You can chop a trunk into blocks by using timbercraft skill.",
     one_class(8), 0},
    {403, nullptr, "Board", nullptr, "You can split boards from big trunks by using a timbercraft skill.", 0, 0},
    {404, "Wooden stake", nullptr, SAME,
     "Wooden stakes can be made from slender tree trunks via [M]ake-menu.", one_class(8), 0},
    {407, "Birch-bark strip", nullptr, SAME, "Birch-bark can be harvested by using the TIMBERCRAFT skill.",
     one_class(8), 0},
    {408, "Tooth", nullptr, nullptr, nullptr, 0, 0},
    {410, nullptr, "Fresh animal skin", nullptr, nullptr, 0, 0},
    {412, "Animal hide", "Fur", "Fur",
     "Use your hideworking skill to tan a skin of a fur-bearing animal to get hide.", classes(2, 5), 0},
    {413, "Leather", nullptr, SAME,
     "Use your hideworking skill to tan a skin of non fur-bearing animal to get leather.", classes(2, 5), 0},
    {414, nullptr, "Tanning material", "Tanning material",
     "Either tree bark (harvested with timbercraft skill) or animal fat can be used as tanning material.",
     classes(7, 8), 0},
    {416, "Skull", nullptr, nullptr, nullptr, 0, 0},
    {417, "Antler", nullptr, nullptr, nullptr, 0, 0},
    {418, "Feather", nullptr, nullptr, nullptr, 0, 0},
    {419, "Bone", nullptr, nullptr, nullptr, 0, 0},
    {420, "Raw ingredients", nullptr, SAME, "Any unprepared meat, fish, mushrooms, berries, vegetables or herbs.",
     one_class(7), 0},
    {421, "Seasoning", nullptr, SAME,
     "Various seeds and leaves can be used to bring extra flavour or nutritional value to food.", one_class(7), 0},
    {430, "Grasses", nullptr, SAME, nullptr, one_class(11), 0},
    {431, "Berries", nullptr, SAME, nullptr, one_class(7), 0},
    {432, "Pods", nullptr, SAME, nullptr, one_class(7), 0},
    {433, "Root vegetables", nullptr, SAME, nullptr, one_class(7), 0},
    {434, "Seeds", nullptr, SAME, nullptr, one_class(7), 0},
    {435, "Grains", nullptr, SAME, nullptr, one_class(7), 0},
    {436, "Herbs", nullptr, SAME,
     "Flowers and leaves of various plants, which can be harvested by using the AGRICULTURE skill.", one_class(7),
     0},
    {437, "Flowers", nullptr, SAME, nullptr, one_class(7), 0},
    {461, "Fibre", nullptr, SAME, "Use textilecraft skill to extract fibres from certain plants.", one_class(11), 0},
    {480, "Turnip", nullptr, SAME, nullptr, one_class(7), 0},
    {481, "Vegetables", nullptr, SAME,
     "Turnips, beans, cabbages, peas or similar - excluding berries and mushrooms.", one_class(7), 0},
    {490, "Raw fish", nullptr, SAME, nullptr, one_class(7), 0},
    {495, "Raw meat or fish", nullptr, SAME, nullptr, one_class(7), 0},
    {500, "Raw meat", nullptr, SAME, nullptr, one_class(7), 0},
    {513, "Mushrooms", nullptr, SAME, nullptr, one_class(7), 0},
    {515, nullptr, "Fistful of peas", nullptr, nullptr, 0, 0},
    {516, nullptr, "Fistful of broad beans", nullptr, nullptr, 0, 0},
    {600, nullptr, "Bandages", nullptr, "You make bandages out of your clothes by using [M]ake command", 0, 0},
};

// The help the item screen shows with a line's type (requirement_from_type):
// where it has one, in its own words, which are not always those a line
// added with an empty title gets.
struct TypeHelp {
    int code;
    const char* help;
};
// Kept apart from TypeRow::help because the two texts can differ for one code: 250 speaks of
// simple fishhooks there and of wood or bone here. A change to a help text may have to be made in
// both tables.
const TypeHelp from_type_help[] = {
    {54, BY_HAND},
    {65, "A fireplace can be used as an oven after burning proper amount of wood there, but not before the fire has "
         "completely burnt out."},
    {70, "Leather, fur or cured skin of a large animal - typically a reindeer leather."},
    {121, "Bowstrings need to be crafted separately out of yarn or thin cord."},
    {201, "Fell small trees to get these."},
    {202, "Use TIMBERCRAFT skill to cut twigs from a spruce."},
    {204, "Use TIMBERCRAFT skill to cut twigs from a birch."},
    {220, "A club is the most useful beater but stones or pieces of firewood will work as a beater as well."},
    {221, "Almost any stave, staff and even a club can be used as a primitive threshing tool if proper flail isn't "
          "available."},
    {250, "You can make fishhooks by yourself from wood or bone."},
    {326, "You can make yarn by yourself using textilecraft skill."},
    {329, "Thin cordage such as yarn or cord. You can craft various tying equipment by yourself."},
    {330, "A rope, a cord and so on. You can make some tying equipment by yourself."},
    {332, "Relatively thin cord or thread. You can make some tying equipment by yourself."},
    {337, "Piece of clothing, leather or fur."},
    {360, BY_HAND},
    {380, "Almost any big stone can be used as a primitive grinding stone."},
    {399, "Felled tree sapling."},
    {404, "Wooden stakes can be made from slender tree trunks."},
    {407, "Birch-bark can be harvested by using the TIMBERCRAFT skill."},
    {412, "Use hideworking skill to tan a skin of a fur-bearing animal to get hide."},
    {413, "Use your hideworking skill to tan a skin of non fur-bearing animal to get leather."},
    {414, "Either alder/willow bark (peeled by using timbercraft skill) or animal fat can be used as a tanning "
          "material."},
    {420, "Any unprepared meat, fish, mushrooms, berries, vegetables or herbs."},
    {421, "Various seeds and leaves can be used to bring extra flavour or nutritional value to food."},
    {436, "Flowers and leaves of various plants, which can be harvested by using the AGRICULTURE skill."},
    {461, "Use textilecraft skill to extract fibres from certain plants."},
    {481, "Any vegetables excluding berries and mushrooms."},
};

// Searches from the top and returns nullptr where a code has no entry, unlike
// requirement_type_help, which returns an empty string. The caller has to test the result before
// copying it.
const char* type_help_of(int code) {
    for (const TypeHelp& h : from_type_help)
        if (h.code == code) return h.help;
    return nullptr;
}

// Codes run 0..999: a direct index of the rows, built on first use.
constexpr int CODE_LIMIT = 1000;
// The index is static, so it starts out all null and a code without a row yields nullptr just as
// one out of range does. Callers must check for that before they read a field.
const TypeRow* row_of(int code) {
    static const TypeRow* index[CODE_LIMIT];
    static bool built = false;
    if (!built) {
        for (const TypeRow& r : type_rows) index[r.code] = &r;
        built = true;
    }
    // The bounds test comes before the lookup because codes arrive here unfiltered from the public
    // functions; -1 or 1000 would otherwise read outside the index.
    if (code < 0 || code >= CODE_LIMIT) return nullptr;
    return index[code];
}

// ------------------------------------------------------------ matching

// The object's name upper-cased, and its skill field, for the tests by
// words.
struct Words {
    // Must be larger than ObjectRecord::name, because read_words writes a terminator after as many
    // as sizeof r.name characters.
    char name[48];
    char skill[32];
};
void read_words(const ObjectRecord& r, Words& w) {
    size_t n = 0;
    // Stops at the field's end as well as at a zero byte, so a name that fills its whole field
    // without a terminator is still read correctly.
    for (; n < sizeof r.name && r.name[n]; ++n) w.name[n] = char(fold_upper((unsigned char)r.name[n]));
    w.name[n] = 0;
    copy_field(w.skill, sizeof w.skill, r.skill, sizeof r.skill);
}
// Compares the whole text, where has() looks for a part of it. The choice matters in match: a name
// such as "BIRCH LOG" meets type 200, which uses has, but not the name test of type 400, which
// uses is.
bool is(const char* text, const char* word) { return std::strcmp(text, word) == 0; }
template <typename... Ws>
bool has_any(const char* text, Ws... words) {
    return (has(text, words) || ...);
}
template <typename... Ws>
bool is_any(const char* text, Ws... words) {
    return (is(text, words) || ...);
}
template <typename... Ks>
bool kind_in(const ObjectRecord& r, Ks... kinds) {
    return ((r.kind == kinds) || ...);
}
// The value 255 in spoilage_days is a mark for spoiled food, not a count of days.
bool spoiled(const ObjectRecord& r) { return r.spoilage_days == 255; }
bool no_skill(const char* skill) { return skill[0] == 0 || is(skill, NO_SKILL); }

// The place tests below send their messages through here, so this one check is enough to silence
// them.
void say(const char* text) {
    if (!requirement_tests_quiet) show_message(text);
}

// The player's square and the eight around it.
template <typename Test>
bool around_player(Test test) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (test(player_x + dx, player_y + dy)) return true;
    return false;
}
bool kind_near_player(uint8_t kind) { return is_object_kind_next_to_player(kind) != 0; }
bool terrain_near_player(int a, int b) {
    return around_player([&](int x, int y) {
        const int code = terrain_at(x, y);
        return code == a || code == b;
    });
}

// A burning fire within reach passes at once and without a message. Otherwise a fire site counts
// if terrain 6 or 4 is also near; the two are looked for separately and need not share a square,
// unlike in heated_fireplace.
int fire_place() {
    if (kind_near_player(MK_FIRE)) return 1;
    if (terrain_near_player(6, 4) && (kind_near_player(MK_FIRE_SITE) || kind_near_player(MK_FIRE))) {
        say("Ok. There's a fire near you.");
        return 1;
    }
    say("!There's no fire! You should stand next to an open fire or a burning fireplace.");
    return 0;
}

// Both conditions must hold: a computed temperature of exactly 3 and a non-zero room_heat. No
// message is given either way.
int heated_room() {
    if (compute_room_temperature(player_x, player_y) != 3) return 0;
    return room_heat != 0 ? 1 : 0;
}

int dry_cold_weather() {
    // Months 5 to 9 are refused with both ends included: month 4 passes, 5 and 9 fail, 10 passes.
    if (Plr.month < 5 || Plr.month > 9) {
        say("Ok. The weather now is suitable for the task.");
        return 1;
    }
    say("!The weather doesn't suite the task. It's too warm and humid at the moment!");
    return 0;
}

int drying_place() {
    // The player's own square has to be ruled out first. The search below includes it, so without
    // this test anyone standing under a roof would pass; after it, a hit must be one of the eight
    // neighbouring squares, such as the edge of a building.
    if (is_roofed_at(player_x, player_y)) {
        say("!You should be outside of the building!");
        return 0;
    }
    if (around_player([](int x, int y) { return is_roofed_at(x, y) != 0; })) {
        say("Ok. There's a proper place for the dried meat/fish here.");
        return 1;
    }
    say("!There's no proper place or rig here to where to set the meat/fish to dry!");
    return 0;
}

// Asks for a fire site near the player on whatever terrain, so an old campfire will do;
// heated_fireplace is the stricter test.
int burnt_out_fire() {
    if (kind_near_player(MK_FIRE_SITE)) {
        say("Ok. There's a burnt-out fire near you.");
        return 1;
    }
    say("!You should be standing next to a heated, not burning fireplace or a burnt-out campfire with still warm "
        "remains!");
    return 0;
}

// The terrain code and the fire site must be on the same square. A fire site beside an empty
// fireplace square is not enough. It gives no message.
int heated_fireplace() {
    return around_player([](int x, int y) {
        const int code = terrain_at(x, y);
        return (code == 4 || code == 5) && find_map_object(MK_FIRE_SITE, x, y) >= 0;
    }) ? 1 : 0;
}

constexpr int EMBERS_HEAT = 45;
int glowing_embers() {
    // Only an answer of 1 passes. 0 is told as too few embers, and for other values the message
    // depends on whether a fire is burning near the player.
    const int embers = fire_nearby(player_x, player_y, EMBERS_HEAT);
    if (embers == 1) {
        say("Ok. There's decent amount of glowing embers.");
        return 1;
    }
    if (embers == 0)
        say("!There's too little amount of embers. That won't keep hot for long enough.");
    else if (kind_near_player(MK_FIRE))
        say("!The fire is still burning briskly. You need to wait for the embers.");
    else
        say("!There are no glowing embers around!");
    return 0;
}

// The answer of a row, or -1 when its tests failed and the general rule
// (the kind code equals the type) decides.
constexpr int GENERAL = -1;
// Never returns 0: a failed test hands the decision to the kind code. A record of kind 51 thus
// meets type 51 even if its skill is neither "DAGGER" nor "KNIFE". A case that must refuse
// outright has to return 0 itself.
int yes_or_general(bool met) { return met ? 1 : GENERAL; }

// Declared ahead because match and meets call each other: type 420 asks meets about type 495.
int match(int type, const ObjectRecord& r, const Words& w);
// Turns the three-way answer of match into yes or no. Use this rather than match for a nested
// question, since GENERAL is -1 and would count as true if taken as a bool.
bool meets(int type, const ObjectRecord& r, const Words& w) {
    const int answer = match(type, r, w);
    return answer == GENERAL ? r.kind == type : answer != 0;
}

// Returns 1 for met, 0 for refused with no second chance, or GENERAL to let the kind code decide.
// The words must come from the same record as r. Types that test a place return 0 or 1 without
// looking at the record, so whichever object is passed, the answer is the same.
int match(int type, const ObjectRecord& r, const Words& w) {
    switch (type) {
    case 50:
        // The sickle's kind is refused before the skill is read; a sickle whose skill is "AXE"
        // would otherwise serve as an axe.
        if (r.kind == 141) return 0;
        return yes_or_general(is(w.skill, "AXE"));
    case 51: return yes_or_general(is_any(w.skill, "DAGGER", "KNIFE"));
    case 53:
    case 54: return yes_or_general(is_any(w.skill, "KNIFE", "DAGGER", "SWORD", "AXE"));
    case 55:
        // Water is the liquid's own record, which a filled container is.
        if (r.kind == 55) return r.item_class != ITEM_CONTAINER || r.subclass != 100;
        // A plain 0 and not GENERAL, as the kind has already been compared above.
        return 0;
    case 56: return fire_place();
    case 57: return r.kind == 57;
    case 58: return heated_room();
    case 59: return dry_cold_weather();
    case 60: return drying_place();
    case 62: return burnt_out_fire();
    case 63: return around_player([](int x, int y) { return is_open_water_at(x, y) != 0; }) ? 1 : 0;
    // Met by an object or by a place: a trunk or log passes wherever the player is, and beside
    // terrain 240 or 28 any record passes.
    case 64: return yes_or_general(is_any(w.name, "TREE TRUNK", "LOG") || terrain_near_player(240, 28));
    case 65: return heated_fireplace();
    case 66: return glowing_embers();
    // The weight must be above 7, not equal to it: a 412 of weight 7.0 fails and one of 7.5
    // passes. The fallback to kind 70 has no weight limit.
    case 70: return yes_or_general(kind_in(r, 412, 413, 411) && r.weight > 7.0f);
    case 120: return yes_or_general(r.subclass == 5);
    case 141: return yes_or_general(has(w.name, "SICKLE"));
    case 170:
        return yes_or_general(r.item_class == ITEM_ARMOUR && has_any(w.name, "SHOES", "BOOTS", "FOOTWEAR"));
    case 200: return yes_or_general(has(w.name, "LOG"));
    case 201: return yes_or_general(is(w.name, "SLENDER TREE TRUNK"));
    case 202: return yes_or_general(is(w.name, "SPRUCE TWIG"));
    case 203: return yes_or_general(has(w.name, "BRANCH"));
    case 220: return yes_or_general(is(w.skill, "CLUB") || is(w.name, "FIREWOOD"));
    // Here the skill is searched for "CLUB" or "SPEAR" as a part, while types 220 and 320 want the
    // whole skill to match.
    case 221: return yes_or_general(kind_in(r, 140, 203, 404) || has_any(w.skill, "CLUB", "SPEAR"));
    case 300: return yes_or_general(r.kind == 300);
    case 309: return yes_or_general(kind_in(r, 310, 311));
    // A spear counts unless its name holds "STAFF" or "JAVELIN", so an item with the spear skill
    // that is really a staff cannot break ice by that skill alone.
    case 320:
        return yes_or_general(r.kind == 300 || is_any(w.skill, "AXE", "DAGGER", "KNIFE", "SWORD") ||
                              (is(w.skill, "SPEAR") && !has_any(w.name, "STAFF", "JAVELIN")));
    case 326: return yes_or_general(has(w.name, "YARN"));
    case 329: return yes_or_general(kind_in(r, 326, 327) || has_any(w.name, "STRING", "YARN", "THREAD"));
    case 330:
        return yes_or_general(kind_in(r, 326, 327, 328, 333) || r.subclass == 9 ||
                              has_any(w.name, "STRING", "YARN", "THREAD"));
    case 332: return yes_or_general(r.kind == 333 || (r.kind == 328 && has(w.name, "SPRUCE")));
    case 333: return yes_or_general(has(w.name, "-BARK ROPE"));
    case 334: return yes_or_general(has(w.name, "STAFF"));
    case 335: return yes_or_general(has(w.name, "BRANCH"));
    case 336: return yes_or_general(has(w.name, "ROCK"));
    case 337:
        // Fur and leather kinds pass first, whatever their class. Armour is then settled here with
        // a 1 or 0, and bark or metal-sounding names are refused: an armour named "IRON HELMET"
        // gets 0. Everything else falls to the kind code.
        if (kind_in(r, 412, 413)) return 1;
        if (r.item_class == ITEM_ARMOUR)
            return !(r.material & MATERIAL_BARK) && !has_any(w.name, "RING", "LAMELLAR", "MAIL", "IRON");
        return GENERAL;
    case 360: return yes_or_general(r.kind == 460);
    case 370: return yes_or_general(r.kind == 331);
    case 374:
    case 375: return yes_or_general(obj_container_type(r) != 0);
    case 380: return yes_or_general(r.kind == 300);
    case 399: return yes_or_general(is(w.name, "SAPLING"));
    case 400: return yes_or_general(is_any(w.name, "TREE TRUNK", "LOG"));
    case 401: return yes_or_general(is(w.name, "BLOCK OF WOOD"));
    case 402: return yes_or_general(is(w.name, "TREE TRUNK"));
    case 410: return yes_or_general(kind_in(r, 411, 415));
    // Needs no GENERAL, because the comparison with the type's own kind is written into the test;
    // the same goes for 413.
    case 412: return has(w.name, "FUR") || r.kind == 412;
    case 413: return has(w.name, "LEATHER") || r.kind == 413;
    case 414: return yes_or_general(has_any(w.name, "BARK", "FAT") || (r.material & MATERIAL_BARK) || r.kind == 407);
    case 420:
        // Takes in whatever meets type 495 and adds the plant and mushroom kinds. The nesting ends
        // there, as 495 asks no further question.
        return yes_or_general(meets(495, r, w) || kind_in(r, 431, 432, 433, 434, 436, 437, 513));
    case 421: return yes_or_general(kind_in(r, 434, 436, 437));
    case 436: return yes_or_general(r.kind == 437);
    case 480: return yes_or_general(r.item_class == ITEM_FOOD && is(w.name, "TURNIP"));
    case 481: return yes_or_general(kind_in(r, 432, 433) || has_any(w.name, "BEANS", "PEAS", "CABBAGE"));
    // A spoiled 490 or 500 is truly refused: it fails this test, and the fallback then asks for
    // kind 495, which it is not.
    case 495: return yes_or_general(kind_in(r, 490, 500) && !spoiled(r));
    case 500: return yes_or_general(r.item_class == ITEM_FOOD && r.subclass == 27 && !spoiled(r));
    case 513: return yes_or_general(has(w.name, "MUSHROOM"));
    case 516: return yes_or_general(has(w.name, "BEANS"));
    // Both types return 0 or 1, so a kind code of 530 or 531 alone does not meet them. A food
    // named just "DRIED" can pass 530 but not 531, which wants the space after it.
    case 530:
    case 531: {
        // 530 takes "DRIED" anywhere in the name, 531 only "DRIED " before
        // another word.
        if (r.item_class != ITEM_FOOD ||
            !has_any(w.name, "SALTED ", type == 530 ? "DRIED" : "DRIED ", "ROASTED ", "SMOKED "))
            return 0;
        // 530: a preserved food the player has named; 531: one that isn't.
        return (type == 531) == no_skill(w.skill);
    }
    case 600: return yes_or_general(has(w.name, "BANDAGE"));
    default: return GENERAL;
    }
}

}  // namespace

// ------------------------------------------------------------ the table

const char* requirement_type_name(int code) {
    const TypeRow* row = row_of(code);
    if (row && row->title) return row->title;
    const int t = obj_unique_template_of_kind(code);
    if (t < 0) return "A specific item";
    char* out = next_ring_text();
    copy_field(out, TEXT_RING_BYTES, ItemTypes[t].name, sizeof ItemTypes[t].name);
    return out;
}

// Prefers the `added` title and falls back to the type's name: 202 gives "Spruce twigs" here and
// "Spruce twig" from requirement_type_name.
const char* requirement_default_title(int code) {
    const TypeRow* row = row_of(code);
    if (row && row->added) return row->added;
    return requirement_type_name(code);
}

const char* requirement_type_help(int code) {
    const TypeRow* row = row_of(code);
    return row && row->help ? row->help : "";
}

uint32_t requirement_type_class(int code) {
    const TypeRow* row = row_of(code);
    return row ? row->item_class : 0;
}

// Returns 0 and leaves `out` untouched when the builder has no title for the code. On success
// `out` starts as a cleared scratch requirement and gets its type, title and, where there is one,
// its help.
int requirement_from_type(int code, const char* item_name, Requirement& out) {
    // A named item whose name contains "SAPLING" is turned into type 399, so `out.type` can differ
    // from the code passed in. The name is cut to 63 characters for this test, and a null name
    // skips it.
    if (code == REQUIREMENT_NAMED_ITEM && item_name) {
        char upper[64];
        size_t n = 0;
        for (; item_name[n] && n + 1 < sizeof upper; ++n) upper[n] = char(fold_upper((unsigned char)item_name[n]));
        upper[n] = 0;
        if (has(upper, "SAPLING")) code = 399;
    }
    const TypeRow* row = row_of(code);
    if (row == nullptr || row->from_type == nullptr || code == 0) return 0;
    clear_requirement_scratch();
    out = requirement_scratch;
    out.type = code;
    copy_text(out.title, row->from_type[0] ? row->from_type : row->title);
    if (const char* help = type_help_of(code)) copy_text(out.help, help);
    return 1;
}

int obj_meets_requirement(int type, const ObjectRecord& record) {
    // Carcasses and the named-item type are refused before any test runs. Even a place type such
    // as 56 gives 0 when the record is a carcass, and no message is shown.
    if (record.item_class == ITEM_CARCASS || type == REQUIREMENT_NAMED_ITEM) return 0;
    Words w;
    read_words(record, w);
    return meets(type, record, w) ? 1 : 0;
}

int obj_meets_requirement_quietly(int type, const ObjectRecord& record) {
    // The former value is put back instead of 0, so a quiet call made while messages are already
    // off does not switch them on again.
    const uint8_t was = requirement_tests_quiet;
    requirement_tests_quiet = 1;
    const int met = obj_meets_requirement(type, record);
    requirement_tests_quiet = was;
    return met;
}

// ------------------------------------------------------------ material questions

int obj_floats(int object_id) {
    if (!obj_id_is_valid(object_id)) return 1;
    ObjectRecord r;
    obj_record(object_id, r);
    // Food floats if it meets type 500 or 490, raw meat or raw fish, and all other food sinks.
    // Material bits are not looked at for food.
    if (r.item_class == ITEM_FOOD)
        return obj_meets_requirement_quietly(500, r) || obj_meets_requirement_quietly(490, r) ? 1 : 0;
    if (r.material & (MATERIAL_ROCK | MATERIAL_BONE | MATERIAL_ANTLER)) return 0;
    Words w;
    read_words(r, w);
    if (r.item_class == ITEM_ARMOUR) return has_any(w.name, "MAIL", "RING", "IRON", "LAMELLAR") ? 0 : 1;
    if (r.item_class == ITEM_WEAPON && is_any(w.skill, "SWORD", "DAGGER", "KNIFE", "AXE")) return 0;
    // Last come small rocks, stones and pots, tested by type so that names count too: an item with
    // "ROCK" in its name sinks through type 336 whatever its kind.
    for (int heavy : {336, 300, 331})
        if (obj_meets_requirement_quietly(heavy, r)) return 0;
    return 1;
}

// Returns 413 for leather, 412 for fur, or 0 when the id is invalid, the object is not armour or
// nothing points to either. Leather is tested first at both stages, so armour with both bytes at 5
// gives 413.
int repair_patch_material(int object_id) {
    if (!obj_id_is_valid(object_id)) return 0;
    ObjectRecord r;
    obj_record(object_id, r);
    if (r.item_class != ITEM_ARMOUR) return 0;
    // The armour-material bytes say it first; a name says it otherwise.
    if (r.length == 5) return 413;
    if (r.full_length == 5) return 412;
    Words w;
    read_words(r, w);
    // The space after the word is part of the test, so another word must follow: "LEATHER CAP"
    // gives 413, while a name that ends in "LEATHER" does not match.
    if (has(w.name, "LEATHER ")) return 413;
    if (has(w.name, "FUR ")) return 412;
    return 0;
}
