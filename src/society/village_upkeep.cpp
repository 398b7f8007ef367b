/*
 * Brings the villages near the player up to date with the days since the last visit. For one cell
 * the work takes in members who live there, clears old carcasses, passes news of the player
 * between villages, then wears down and renews the goods lying on the local map. The goods steps
 * share a Stock, built once per call from the village record and the cell, and each generator
 * compares a target (population times a culture factor) with what it counts on the map. The news
 * steps write into CurVillage, so the village has to be made current before them. Nothing is done
 * on the world map, since goods and creatures are handled through the local map's table.
 */
#include "society/village_upkeep.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_society.h"
#include "creatures/creature_turn_index.h"
#include "creatures/culture_goods.h"
#include "creatures/task_queue.h"
#include "game/goods_storage.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/markers.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/quest_trigger.h"
#include "society/standing.h"
#include "society/village_debts.h"
#include "work/requirement_types.h"

namespace {

// Takes the place of the day count on a first visit, and is large enough that the targets alone
// limit the stock: with 10 people, (10 / 5) * (1000 / 20) allows 100 pieces.
constexpr int FIRST_VISIT_GAP = 1000;
constexpr int NEWS_REACH = 50;       // world cells
constexpr int NEWS_AT_ONCE = 10;     // closer than this: no delay
constexpr int KIND_TANNED_HIDE = 412;
constexpr int KIND_SALT = 57;
constexpr int KIND_RAW_PLANT_STORE = 61;
constexpr int KIND_YARN = 326;
constexpr int CULTURE_RAIDERS = 11;

// The attribute lets GCC and Clang check the arguments against the format as they do for printf; 2
// and 3 are the positions of the format and of the first variable argument.
void upkeep_log(const char* channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
void upkeep_log(const char* channel, const char* format, ...) {
    char text[200];
    va_list args;
    va_start(args, format);
    vformat_text(text, sizeof text, format, args);
    va_end(args);
    debug_log(channel, text);
}

// ------------------------------------------------------------ the village's goods on the map

// What the upkeep of one village works with.
struct Stock {
    int32_t village;
    int world_x, world_y;
    int population;
    int culture;
    // Days to make up for; stock_of puts FIRST_VISIT_GAP here on a first visit, whatever the
    // caller passed.
    int gap;
    bool first;
    // A width of 0 makes village_restock and village_daily_wear stop before any goods are touched.
    MapRect area;  // the village's cell of the local map
};

// The far edges are exclusive, so neighbouring cells don't both claim an item on their border.
bool in_area(const MapObject& o, const MapRect& r) {
    return o.x >= r.x && o.x < r.x + r.w && o.y >= r.y && o.y < r.y + r.h;
}

// Every item lying loose (held by nobody) in the area, or on the whole
// local map when `whole_map`.
void for_each_item(const MapRect& area, bool whole_map, const std::function<void(int, const ObjectRecord&)>& visit) {
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE == MK_UNUSED) break;
        if (o.TYPE != MK_ITEM || o.ref != 0 || o.amount == 0) continue;
        if (!whole_map && !in_area(o, area)) continue;
        if (!obj_id_is_valid(o.DATA)) continue;
        // The visitor gets a copy of the object's record; amounts live in the map entry, so a
        // visitor that takes goods must change Data[i] itself.
        ObjectRecord r;
        obj_record(o.DATA, r);
        visit(i, r);
    }
}

int count_items(const MapRect& area, bool whole_map, const std::function<bool(const ObjectRecord&)>& wanted) {
    int n = 0;
    for_each_item(area, whole_map, [&](int i, const ObjectRecord& r) {
        // Units are counted, not stacks: one entry with an amount of 5 adds 5.
        if (wanted(r)) n += Data[i].amount;
    });
    return n;
}

// Takes `units` items the test accepts away from the area, first found
// first. The count taken.
int use_up(const MapRect& area, int units, const std::function<bool(const ObjectRecord&)>& wanted) {
    int taken = 0;
    for_each_item(area, false, [&](int i, const ObjectRecord& r) {
        // A visitor can't end the walk, so once enough is taken the remaining items are passed
        // over here. A count of 0 or less takes nothing.
        if (taken >= units || !wanted(r)) return;
        MapObject& o = Data[i];
        // Taking 5 from stacks of 3 and 4 empties and frees the first, then takes min(4, 2) = 2
        // and leaves 2 in the second.
        const int n = std::min(int(o.amount), units - taken);
        taken += n;
        o.amount = uint16_t(o.amount - n);
        if (o.amount == 0) free_map_object(i);
    });
    return taken;
}

// Only the name is put in upper case, so the word must be given in upper case. It is found
// anywhere in the name, also inside a longer word.
bool has_word(const ObjectRecord& r, const char* word) {
    char name[sizeof r.name + 1];
    copy_field(name, sizeof name, r.name, sizeof r.name);
    // The cast matters: toupper is undefined for a negative char, which letters outside ASCII can
    // be.
    for (char* p = name; *p; ++p) *p = char(std::toupper(static_cast<unsigned char>(*p)));
    return std::strstr(name, word) != nullptr;
}

// Compares the whole field and minds the case, unlike has_word.
bool skill_is(const ObjectRecord& r, const char* skill) {
    char text[sizeof r.skill + 1];
    copy_field(text, sizeof text, r.skill, sizeof r.skill);
    return std::strcmp(text, skill) == 0;
}

bool is_shooting_weapon(const ObjectRecord& r) {
    return r.item_class == ITEM_WEAPON && (skill_is(r, "BOW") || skill_is(r, "CROSSBOW"));
}
// Whatever is of the weapon class but neither shoots nor is a shield; stock_weapons counts the
// three sorts against separate targets.
bool is_hand_weapon(const ObjectRecord& r) {
    return r.item_class == ITEM_WEAPON && !is_shooting_weapon(r) && !obj_is_shield(r);
}

// Lays `count` of the object (an item type or an instance) into the
// storage places of the village's cell as the village's goods; `grade`
// above 0 gives the goods that quality grade. The count laid down.
int lay_goods(const Stock& s, int object_id, int count, int grade = 0) {
    // Callers pass their shortfall unchecked and rely on this: a count of 0 or less, or a type id
    // of 0 from a failed lookup, should simply lay nothing.
    if (count <= 0 || !obj_id_is_valid(object_id)) return 0;
    ObjectRecord r;
    obj_record(object_id, r);
    if (r.item_class == 0) return 0;
    // Owner, place and grade are set on the local copy, which is then stored to get the id the
    // goods are laid under.
    r.ownerID = s.village;
    r.x = int16_t(s.world_x);
    r.y = int16_t(s.world_y);
    if (grade > 0) obj_set_quality(grade, r);
    const int id = obj_store_record(r);
    if (id == 0) return 0;
    // The storing works by block of the local map, so the world cell is turned into an offset from
    // the map's origin cell.
    return store_goods_in_area(count, id, s.world_x - Plr.zoom_origin_x, s.world_y - Plr.zoom_origin_y);
}

// "n/2 + random-below(n/2)": a count around three quarters of n.
int about(int n) {
    if (n <= 0) return 0;
    // For 10 the result is 5 to 9, so n itself isn't reached. For 1 the half is 0 and the result
    // is 0: a target of one gives nothing on a first visit.
    const int half = n / 2;
    return half + (half > 0 ? random_below(half) : 0);
}

// The item types the generators ask for by name; missing ones give 0 (and
// were logged at start-up).
int catalogue_type(const char* name) { return obj_template_by_name(name, 1); }

// A random item type of the kind, 0 when none.
int type_of_kind(int kind) {
    template_random_choice = 1;
    // The search by kind fills in a record and gives no id, so the name found is looked up again
    // to get one. An item class left at 0 means that no type of the kind was found.
    ObjectRecord r;
    obj_template_by_kind(kind, r);
    if (r.item_class == 0) return 0;
    char name[sizeof r.name + 1];
    copy_field(name, sizeof name, r.name, sizeof r.name);
    return obj_template_by_name(name, 1);
}

// ------------------------------------------------------------ the culture tables

float fur_factor(int c) {
    // Pieces per inhabitant. Cultures 2, 6 and all from 10 on fall to the default.
    switch (c) {
    case 0: return 0.6f;
    case 1: return 0.1f;
    case 3: return 0.3f;
    case 4: return 0.4f;
    case 5: case 7: return 0.8f;
    case 8: return 1.0f;
    case 9: return 0.7f;
    default: return 0.5f;
    }
}

// Units per inhabitant: 20 people of culture 1 aim at 4. Where the factor is 0 the target is 0 and
// stock_type57_goods lays nothing.
float salt_factor(int c) {
    switch (c) {
    case 1: return 0.2f;
    case 4: return 0.15f;
    case 5: return 0.1f;
    default: return 0.0f;
    }
}

// Two factors per inhabitant. For food, a goes with requirement 530 and b with 531; for warrior
// gear, a is armour and b weapons.
struct Pair {
    float a, b;
};
Pair food_factors(int c) {
    static const Pair table[10] = {{2, 0.5f}, {1.6f, 1.8f}, {1.7f, 1.5f}, {2.8f, 2.6f}, {1.6f, 1.1f},
                                   {0.1f, 5.0f}, {1.8f, 1.4f}, {1.5f, 0.8f}, {4, 0}, {2.5f, 1.5f}};
    // The bounds check keeps a culture outside the table from reading past it; such a culture gets
    // the plain pair.
    return c >= 0 && c < 10 ? table[c] : Pair{1, 0.5f};
}

// Armour and weapons of the warrior gear; none for cultures not named.
Pair warrior_factors(int c) {
    switch (c) {
    case 0: case 2: return {0, 0.11f};
    case 1: return {0.1f, 0.2f};
    case 3: return {0.08f, 0.14f};
    case 4: return {0.09f, 0.16f};
    case 6: return {0.07f, 0.13f};
    case 11: return {0.1f, 0.1f};
    default: return {0, 0};
    }
}

float fishing_factor(int c) {
    switch (c) {
    case 1: return 0.2f;
    case 3: case 6: return 0.25f;
    case 4: case 7: return 0.15f;
    case 9: return 0.3f;
    // The default serves two groups: culture 8 and those above 9 have no fishing gear, while 0, 2
    // and 5 get the highest factor.
    default: return c == 8 || c > 9 ? 0.0f : 0.35f;
    }
}

// A factor of 0 means no tools at all, on a first visit or later.
float tool_factor(int c) {
    switch (c) {
    case 1: return 0.3f;
    case 2: return 0.1f;
    case 3: case 4: return 0.25f;
    case 5: case 6: case 11: return 0.15f;
    default: return 0.0f;
    }
}

float fibre_factor(int c) {
    switch (c) {
    case 1: case 5: return 0.3f;
    case 3: return 0.25f;
    case 4: case 6: case 9: return 0.2f;
    // Culture 8 and those above 9 get 0.1; that leaves 0, 2 and 7 with 0.15.
    default: return c == 8 || c > 9 ? 0.1f : 0.15f;
    }
}

// Hand weapons, shields and bows per inhabitant.
struct WeaponFactors {
    float hand, shield, bow;
};
// Only culture 1 has a bow factor above 0, so bows and their arrows are laid for no other.
WeaponFactors weapon_factors(int c) { return c == 1 ? WeaponFactors{0.3f, 0.1f, 0.1f} : WeaponFactors{0.1f, 0.07f, 0}; }

// Chances in ten for one restock: stock_jewellery goes on when a draw of 0 to 9 falls below this
// number, so 3 means 30 percent.
int jewellery_chance(int c) {
    switch (c) {
    case 1: case 6: return 3;
    case 3: case 4: case 7: case 9: case 11: return 2;
    default: return 1;
    }
}

// The capped draw of the vessels and tools: random-below(k + 1) for k =
// population x f, random-below(cap) once k reaches the cap.
int capped_draw(int population, float f, int cap) {
    // The result stays below the cap. With factor 0.125 and cap 3, 16 people give k = 2 and a draw
    // of 0 to 2; 24 people give k = 3 and still 0 to 2. With k = 0 the draw is 0.
    const int k = int(float(population) * f);
    return k >= cap ? random_below(cap) : random_below(k + 1);
}

float pot_factor(int c) {
    switch (c) {
    case 0: return 0.125f;
    case 1: case 4: return 0.2f;
    case 2: return 0.14f;
    case 3: case 6: case 11: return 0.16f;
    case 5: return 0.1f;
    default: return 0.0f;
    }
}
// The limit can be reached, since the caller draws below limit + 1; the same holds for bowl_limit.
int tub_limit(int c) {
    if (c == 0 || c == 11) return 1;
    if ((c >= 1 && c <= 4) || c == 6) return 2;
    return 0;
}
int bowl_limit(int c) {
    switch (c) {
    case 0: case 3: case 5: return 3;
    case 1: case 4: return 1;
    case 2: case 6: case 7: case 8: case 9: case 11: return 2;
    default: return 0;
    }
}
float rope_factor(int c) {
    switch (c) {
    case 0: case 6: case 11: return 0.16f;
    case 1: case 3: return 0.14f;
    case 7: case 8: case 9: return 0.25f;
    // Left for the default are 2, 4, 5 and 12 with 0.2, and 10 and those above 12 with none.
    default: return c == 10 || c > 12 ? 0.0f : 0.2f;
    }
}
float sickle_factor(int c) {
    switch (c) {
    case 0: return 0.12f;
    case 1: return 0.1f;
    case 2: return 0.2f;
    case 3: case 4: return 0.14f;
    case 6: return 0.16f;
    default: return 0.0f;
    }
}
// The same as the sickle's factors except for culture 1.
float shovel_factor(int c) {
    switch (c) {
    case 0: return 0.12f;
    case 1: return 0.08f;
    case 2: return 0.2f;
    case 3: case 4: return 0.14f;
    case 6: return 0.16f;
    default: return 0.0f;
    }
}

// Boards, stakes, slender trunks and logs.
struct TimberLimits {
    // Exclusive limits, unlike those of tubs and bowls: 15 means 0 to 14 pieces, and 1 would mean
    // none.
    int board, stake, trunk, log;
};
TimberLimits timber_limits(int c) {
    static const TimberLimits table[12] = {{3, 0, 10, 3}, {15, 0, 3, 0}, {5, 10, 10, 5}, {10, 0, 5, 5},
                                           {15, 15, 0, 8}, {3, 0, 15, 0}, {10, 10, 0, 0}, {0, 15, 5, 0},
                                           {0, 10, 15, 0}, {0, 0, 5, 0}, {0, 0, 0, 0}, {5, 0, 5, 0}};
    return c >= 0 && c < 12 ? table[c] : TimberLimits{0, 0, 0, 0};
}

// The names the generators look up in the catalogue.
const char* const STOCK_NAMES[] = {"PUNT", "PADDLE", "POT", "WOODEN TUB", "WOODEN BOWL", "LEATHER ROPE",
                                   "SICKLE", "WOODEN SHOVEL", "BOARD", "WOODEN STAKE", "SLENDER TREE TRUNK",
                                   "LOG", "ROUNDSHIELD"};

// ------------------------------------------------------------ the stock generators

void stock_fur_goods(const Stock& s) {
    // The target is for the whole village. Later visits count what lies anywhere on the local map,
    // not just in the cell, so hides lying outside it also hold back new ones.
    const float f = fur_factor(s.culture);
    const int wanted = int(float(s.population) * f);
    int n;
    if (s.first) {
        n = about(wanted);
    } else {
        const int present = count_items(s.area, true, [](const ObjectRecord& r) { return r.kind == KIND_TANNED_HIDE; });
        if (present >= wanted) return;
        // About a fifth of the population in pieces per seven days, cut to what is missing from
        // the target.
        n = pool_yield_factor(float(s.population) / 5.0f, 7, float(s.gap), present, wanted);
    }
    for (int i = 0; i < n; ++i) {
        // Each piece is made on its own, so quality varies within a batch; a failed make ends the
        // batch.
        const int id = make_culture_fur_item(s.culture, random_item_quality(culture_gear_level(s.culture)));
        if (id == 0) break;
        lay_goods(s, id, 1);
    }
}

void stock_type57_goods(const Stock& s) {
    const int n = int(float(s.population) * salt_factor(s.culture));
    const int type = n > 0 ? type_of_kind(KIND_SALT) : 0;
    if (type == 0) return;
    if (s.first) {
        // The max keeps the bound of the draw at 1 or more. A target of 4 gives 0 or 1, so a first
        // visit may find none.
        lay_goods(s, type, random_below(std::max(1, n / 2)));
        return;
    }
    const int present = count_items(s.area, false, [](const ObjectRecord& r) { return r.kind == KIND_SALT; });
    // Refilled to the target at once, however few days have passed. A surplus makes the difference
    // negative, which lay_goods takes as nothing to do.
    lay_goods(s, type, n - present);
}

void stock_food_stores(const Stock& s) {
    const Pair f = food_factors(s.culture);
    const int meat_n = int(float(s.population) * f.a);
    const int fish_n = int(float(s.population) * f.b);
    const auto more = [&](int n, const std::function<bool(const ObjectRecord&)>& sort) {
        if (s.first) return about(n);
        const int present = count_items(s.area, true, sort);
        if (present >= n) return 0;
        // Whole weeks only: 14 days with 20 people allow 2 * 4 = 8, while under 7 days allow none.
        // The max lets a village of fewer than five still get one a week.
        const int add = (s.gap / 7) * std::max(1, s.population / 5);
        return std::min(add, n - present);
    };
    // The culture's meat foods and the fish products (dried or smoked
    // fish) are laid down a stack of random size at a time.
    const int meat = more(meat_n, [](const ObjectRecord& r) { return obj_meets_requirement_quietly(530, r) != 0; });
    // Each stack is drawn from 1 to what is still missing, so the total can't pass the target. A
    // stack of which nothing could be laid ends the loop, which would otherwise go on without
    // progress.
    for (int laid = 0; laid < meat;) {
        const int id = random_culture_meat_food(s.culture);
        if (id == 0) break;
        const int n = lay_goods(s, id, 1 + random_below(meat - laid));
        if (n == 0) break;
        laid += n;
    }
    const int fish = more(fish_n, [](const ObjectRecord& r) { return obj_meets_requirement_quietly(531, r) != 0; });
    for (int laid = 0; laid < fish;) {
        const int id = make_preserved_food();
        if (id == 0) break;
        const int n = lay_goods(s, id, 1 + random_below(fish - laid));
        if (n == 0) break;
        laid += n;
    }
}

// The village's raw stores are eaten and used up over the days.
void use_up_raw_stores(const Stock& s) {
    if (s.first) return;
    // Kind 433 is eaten by weight.
    float eat = float(s.population) * 0.25f * float(s.gap);
    for_each_item(s.area, false, [&](int i, const ObjectRecord& r) {
        if (eat <= 0 || r.kind != 433) return;
        MapObject& o = Data[i];
        // The floor keeps the division below from being by zero for a weightless item.
        const float unit = std::max(r.weight, 0.001f);
        const float whole = unit * float(o.amount);
        if (whole <= eat) {
            eat -= whole;
            free_map_object(i);
            return;
        }
        // Whole units go, rounded up. Ten people over 4 days eat a weight of 10; a stack of 5
        // units of weight 4 loses ceil(10 / 4) = 3 and keeps 2, and the rest of the walk takes
        // nothing.
        const int units = int(std::ceil(eat / unit));
        eat = 0;
        o.amount = uint16_t(std::max(0, int(o.amount) - units));
        if (o.amount == 0) free_map_object(i);
    });
    if (s.gap < 2) return;
    // Kinds 61 and 432 lose weight, one unit per item in turn.
    for (int kind : {KIND_RAW_PLANT_STORE, 432}) {
        // Twenty people over 10 days lose a weight of 10 of each kind.
        float loss = float(s.population) * 0.05f * float(s.gap);
        bool took = true;
        // Each pass takes one unit from each matching stack, so the loss is spread over them. With
        // units of weight 4, a loss of 10 costs three units. A pass that finds nothing leaves took
        // false and ends the loop even though some loss remains.
        while (loss > 0 && took) {
            took = false;
            for_each_item(s.area, false, [&](int i, const ObjectRecord& r) {
                if (loss <= 0 || r.kind != kind) return;
                MapObject& o = Data[i];
                // The floor makes the loss shrink even for weightless items, so the passes come to
                // an end.
                loss -= std::max(r.weight, 0.001f);
                took = true;
                o.amount = uint16_t(o.amount - 1);
                if (o.amount == 0) free_map_object(i);
            });
        }
    }
}

// Turns one unit of kind 435 heavier than 10 into one item of kind 61, at most one per restock and
// only while fewer than two of kind 61 lie on the local map.
void stock_type61_goods(const Stock& s) {
    if (s.first || s.gap <= 2) return;
    const int present = count_items(s.area, true, [](const ObjectRecord& r) { return r.kind == KIND_RAW_PLANT_STORE; });
    if (present >= 2) return;
    const int type = type_of_kind(KIND_RAW_PLANT_STORE);
    // Looked up before the source item is touched, so that none is used up when there is no type
    // to make.
    if (type == 0) return;
    bool made = false;
    for_each_item(s.area, false, [&](int i, const ObjectRecord& r) {
        if (made || r.kind != 435 || r.weight <= 10.0f) return;
        MapObject& o = Data[i];
        o.amount = uint16_t(o.amount - 1);
        if (o.amount == 0) free_map_object(i);
        made = true;
    });
    // Laid after the walk, so that no goods are put on the map while its table is being gone
    // through.
    if (made) lay_goods(s, type, 1);
}

bool is_armour_piece(const ObjectRecord& r) {
    return r.item_class == ITEM_ARMOUR &&
           (has_word(r, "IRON") || has_word(r, "LAMELLAR") || has_word(r, "MAIL") || has_word(r, "LEATHER"));
}

void stock_warrior_gear(const Stock& s) {
    if (s.gap < 90) return;
    const Pair f = warrior_factors(s.culture);
    // The caps hold for villages of any size: 40 people of culture 1 would come to 4 pieces of
    // armour and 8 weapons, and get 3 and 7.
    const int armour_n = std::min(int(float(s.population) * f.a), 3);
    const int weapon_n = std::min(int(float(s.population) * f.b), 7);
    // The most that can be made in the time, for armour and for weapons separately. Fewer than
    // five people give 0, so such a village makes neither.
    const int h = (s.population / 5) * (s.gap / 20);
    const int style = s.culture == CULTURE_RAIDERS ? 11 : 12;
    const int armour_present = count_items(s.area, false, is_armour_piece);
    // With more present than the target this is negative, and the loop below doesn't run.
    const int armour = std::min(h, armour_n - armour_present);
    for (int i = 0; i < armour; ++i) {
        int type;
        switch (random_below(3)) {
        case 0: type = random_headgear_name(style, 1); break;
        case 1: type = random_limb_armour_name(style, 1); break;
        default: type = random_body_armour_name(style, 1); break;
        }
        lay_goods(s, type, 1);
    }
    const int weapons_present = count_items(s.area, false, is_hand_weapon);
    const int weapons = std::min(h, weapon_n - weapons_present);
    for (int i = 0; i < weapons; ++i) lay_goods(s, random_culture_weapon_name(s.culture), 1);
}

void stock_fishing_gear_and_tools(const Stock& s) {
    const int grade_level = culture_gear_level(s.culture);
    const int tools_n = int(float(s.population) * tool_factor(s.culture));
    if (s.first) {
        // Fishing gear is laid on the first visit only; later visits renew just the tools.
        const int gear = about(int(float(s.population) * fishing_factor(s.culture)));
        int laid = 0;
        for (int i = 0; i < gear; ++i) laid += lay_goods(s, random_fishing_gear_name(), 1, random_item_quality(grade_level));
        const int tools = about(tools_n);
        for (int i = 0; i < tools; ++i) lay_goods(s, random_tool_name(s.culture), 1, random_item_quality(grade_level));
        // The boat and its paddle go with fishing gear that really found a place, in larger
        // villages of cultures 1 to 6.
        if (laid > 0 && s.population > 15 && s.culture >= 1 && s.culture <= 6) {
            lay_goods(s, catalogue_type("PUNT"), 1);
            lay_goods(s, catalogue_type("PADDLE"), 1);
        }
        return;
    }
    const int present = count_items(s.area, false, [](const ObjectRecord& r) { return r.item_class == ITEM_TOOL; });
    // Both divisions drop the remainder: 10 people over 40 days add up to 2 * 2 = 4 tools, while
    // under 20 days or under five people add none.
    const int add = std::min((s.population / 5) * (s.gap / 20), tools_n - present);
    for (int i = 0; i < add; ++i) lay_goods(s, random_tool_name(s.culture), 1, random_item_quality(grade_level));
}

void stock_fibre_plants(const Stock& s) {
    const int n = int(float(s.population) * fibre_factor(s.culture));
    if (n <= 0) return;
    int count;
    if (s.first) {
        // From 1 to the full target, so a culture with a target has at least one to lay on a first
        // visit.
        count = random_below(n) + 1;
    } else {
        const int present = count_items(s.area, false, [](const ObjectRecord& r) { return r.kind == KIND_YARN; });
        // Slow to renew: under 100 days nothing is added, and 250 days with 10 people allow 2 * 2
        // = 4.
        count = std::min((s.gap / 100) * (s.population / 5), n - present);
    }
    // Yarn spun of the people's own fibre plants, a skein at a time.
    for (int i = 0; i < count; ++i) {
        const int id = make_fibre_plant_item(s.culture);
        if (id == 0) break;
        lay_goods(s, id, 1);
    }
}

void stock_weapons(const Stock& s) {
    const WeaponFactors f = weapon_factors(s.culture);
    // There is no separate branch for a first visit; its gap of 1000 makes this step so large that
    // the targets decide.
    const int step = (s.population / 5) * (s.gap / 20);
    const auto top_up = [&](float factor, const std::function<bool(const ObjectRecord&)>& sort) {
        const int n = int(float(s.population) * factor);
        // May be negative when there is a surplus; the loops and lay_goods then do nothing.
        return std::min(step, n - count_items(s.area, false, sort));
    };
    const int hand = top_up(f.hand, is_hand_weapon);
    for (int i = 0; i < hand; ++i) lay_goods(s, random_culture_weapon_name(s.culture), 1);
    const int shields = top_up(f.shield, [](const ObjectRecord& r) { return has_word(r, "SHIELD"); });
    lay_goods(s, catalogue_type("ROUNDSHIELD"), shields);
    // Each bow comes with a sheaf of arrows.
    const int bows = top_up(f.bow, is_shooting_weapon);
    for (int i = 0; i < bows; ++i) {
        // A bow that found no place brings no arrows either.
        if (lay_goods(s, random_bow_name(s.culture), 1) == 0) continue;
        lay_goods(s, random_arrow_name(s.culture), 1 + random_below(10));
    }
}

void stock_jewellery(const Stock& s) {
    if (s.population <= 5 || random_below(10) >= jewellery_chance(s.culture)) return;
    const int pieces = 1 + random_below(3);
    for (int i = 0; i < pieces; ++i) lay_goods(s, random_jewellery_name(s.culture), 1);
}

// Unlike the other generators this one doesn't count what is there, so running it on each restock
// would pile goods up; village_restock calls it on a first visit only. stock_timber and
// stock_jewellery are the same.
void stock_vessels_and_tools(const Stock& s) {
    if (s.population < 4) return;
    const int c = s.culture;
    const int p = s.population;
    lay_goods(s, catalogue_type("POT"), capped_draw(p, pot_factor(c), 3));
    lay_goods(s, catalogue_type("WOODEN TUB"), random_below(tub_limit(c) + 1));
    lay_goods(s, catalogue_type("WOODEN BOWL"), random_below(bowl_limit(c) + 1));
    lay_goods(s, catalogue_type("LEATHER ROPE"), capped_draw(p, rope_factor(c), 4));
    lay_goods(s, catalogue_type("SICKLE"), capped_draw(p, sickle_factor(c), 2));
    lay_goods(s, catalogue_type("WOODEN SHOVEL"), capped_draw(p, shovel_factor(c), 2));
}

void stock_timber(const Stock& s) {
    if (s.population < 4) return;
    const TimberLimits t = timber_limits(s.culture);
    // A limit of 0 in the table means none, and is kept away from the random draw.
    const auto draw = [](int limit) { return limit > 0 ? random_below(limit) : 0; };
    lay_goods(s, catalogue_type("BOARD"), draw(t.board));
    lay_goods(s, catalogue_type("WOODEN STAKE"), draw(t.stake));
    lay_goods(s, catalogue_type("SLENDER TREE TRUNK"), draw(t.trunk));
    lay_goods(s, catalogue_type("LOG"), draw(t.log));
}

Stock stock_of(int wx, int wy, int32_t village, int gap, bool first) {
    Stock s{};
    s.village = village;
    s.world_x = wx;
    s.world_y = wy;
    s.population = village_population(village);
    const VillageRecord rec = load_village(village);
    // For the current village the culture comes from the record in hand, CurVillage; the loaded
    // one serves a village that isn't current.
    s.culture = cur_village_id == village ? CurVillage.culture : rec.culture;
    s.gap = first ? FIRST_VISIT_GAP : gap;
    s.first = first;
    s.area = world_cell_local_rect(wx, wy);
    return s;
}

// ------------------------------------------------------------ news

struct Source {
    int32_t id;
    // In world cells, and the smallest over the village's cells when it has several.
    int distance;
};

}  // namespace

// Yields a per b days over c days, cut so that d present doesn't grow past the limit e; an e of 0
// sets no limit. With a = 4, b = 7, c = 14, d = 15 and e = 20, the yield of 8 is cut to 5. Part
// pieces are dropped, so short gaps can give 0.
int pool_yield_factor(float a, float b, float c, int d, int e) {
    if (b == 0) return 0;
    int amount = int(a * (c / b));
    if (amount == 0) return 0;
    if (e != 0 && d + amount > e) amount = std::max(0, e - d);
    return amount;
}

int remove_dead_member_record(int population, int map_index) {
    if (population <= 0 || map_index < 0 || map_index >= MAP_OBJECT_COUNT) return 0;
    const MapObject& o = Data[map_index];
    if (o.TYPE != MK_CARCASS) return 0;
    const int slot = o.DATA - CRE_REF_BASE;
    if (!cre_slot_valid(slot)) return 0;
    // A carcass stays until two days past the creature's day mark, so a fresh one is still found
    // by the player.
    if (Plr.days_played - Cre[slot].day_mark < 2) return 0;
    free_map_object(map_index);
    return 1;
}

void village_daily_wear(int32_t village, int wx, int wy, int gap) {
    if (village < 1 || gap <= 0 || is_world_map()) return;
    const Stock s = stock_of(wx, wy, village, gap, false);
    if (s.area.w == 0) return;
    // One unit of food per person in 20 days: 10 people over 4 days eat 2. Anything under a whole
    // unit is dropped.
    const int food = int(float(s.population) * float(gap) * 0.05f);
    use_up(s.area, food, [](const ObjectRecord& r) { return r.item_class == ITEM_FOOD; });
    // These divisions give 0 for the gaps of up to 6 days with which vilmaint calls directly;
    // hides and weapons wear only through village_restock's longer gaps.
    use_up(s.area, gap / 20, [](const ObjectRecord& r) { return r.kind == KIND_TANNED_HIDE; });
    use_up(s.area, gap / 90, is_shooting_weapon);
    use_up(s.area, gap / 90, is_hand_weapon);
    // Spoiled goods are thrown away.
    use_up(s.area, 1 << 30, [](const ObjectRecord& r) { return r.spoilage_days == SPOILED; });
}

void village_restock(int wx, int wy, int32_t village, int gap, bool first) {
    if (village < 1 || is_world_map()) return;
    const Stock s = stock_of(wx, wy, village, gap, first);
    if (s.population <= 0 || s.area.w == 0) return;
    // The goods are used up first: what is made anew makes up for it.
    if (!first) village_daily_wear(village, wx, wy, gap);
    stock_fur_goods(s);
    stock_type61_goods(s);
    use_up_raw_stores(s);
    stock_food_stores(s);
    stock_type57_goods(s);
    // Before stock_weapons, which counts the hand weapons then lying in the cell against a target
    // of its own.
    stock_warrior_gear(s);
    stock_fishing_gear_and_tools(s);
    stock_fibre_plants(s);
    stock_weapons(s);
    // What follows doesn't look at the goods present and is meant to happen once.
    if (!first) return;
    stock_jewellery(s);
    stock_vessels_and_tools(s);
    stock_timber(s);
}

NewsResult propagate_news(int32_t village, int wx, int wy) {
    NewsResult out{};
    if (village < 1) return out;
    // News stays within one culture region: a nearer village of another region is no source.
    const int region = culture_region(world_culture_at(wx, wy));
    // The nearest settlement cell of every other village in reach.
    std::vector<Source> sources;
    for (int i = 0; i < MARKER_COUNT; ++i) {
        const Marker& m = Markers[i];
        if (m.world_x == 0 || m.village_id < 1 || m.village_id == village) continue;
        // The larger of the two offsets: 3 cells across and 7 down are a distance of 7.
        const int d = std::max(std::abs(m.world_x - wx), std::abs(m.world_y - wy));
        if (d > NEWS_REACH || !in_world_grid(m.world_x, m.world_y)) continue;
        if (culture_region(world_culture_at(m.world_x, m.world_y)) != region) continue;
        // A village with several marked cells is one source, heard from its nearest cell.
        auto it = std::find_if(sources.begin(), sources.end(), [&](const Source& s) { return s.id == m.village_id; });
        if (it == sources.end()) sources.push_back({m.village_id, d});
        else it->distance = std::min(it->distance, d);
    }
    // The order decides the speed of the news below; equal distances keep the order of the
    // markers, so the result is the same each time.
    std::stable_sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) { return a.distance < b.distance; });
    // The nearest ten remain, which also bounds how many ids can go into out.sources.
    if (sources.size() > 10) sources.resize(10);

    set_current_village(village);
    const int now = Plr.total_minutes;
    for (size_t rank = 0; rank < sources.size(); ++rank) {
        const Source& src = sources[rank];
        upkeep_log("soc check", "newscheck; #%d dist %d", int(src.id), src.distance);
        const VillageRecord source = load_village(src.id);
        if (source.incident_minute == 0) {
            upkeep_log("soc check", "no news delivery");
            continue;
        }
        // Minutes per cell by rank: the two nearest take 5, the next three 10, the rest 15. At
        // distance 20 the news takes 100 minutes from the nearest village and 200 from the fourth.
        // Villages with nothing to tell also hold a rank.
        const int per_cell = rank < 2 ? 5 : rank < 5 ? 10 : 15;
        const int delay = src.distance < NEWS_AT_ONCE ? 0 : src.distance * per_cell;
        upkeep_log("soc check", "tiledist: %d minutedist: %d", src.distance, delay);
        upkeep_log("soc check", "news created: %d min - now %d min", int(source.incident_minute), now);
        if (now < source.incident_minute + delay) {
            upkeep_log("soc check", "news not reached yet");
            upkeep_log("soc check", "created:%d mindist:%d (now: %d)", int(source.incident_minute), delay, now);
            continue;
        }
        VillageRecord& v = CurVillage;
        int slot = -1, free_slot = -1;
        for (int k = 0; k < VILLAGE_NEWS_SLOTS; ++k) {
            if (v.news_heard[k].source == src.id) slot = k;
            else if (v.news_heard[k].source == 0 && free_slot < 0) free_slot = k;
        }
        // The minute of the incident tells one piece of news from the next, so the same incident
        // isn't delivered twice while its slot lasts.
        if (slot >= 0 && v.news_heard[slot].minute == source.incident_minute) {
            upkeep_log("soc check", "newstick in sync: created:%d, got:%d", int(source.incident_minute),
                       int(v.news_heard[slot].minute));
            continue;
        }
        if (slot >= 0) {
            upkeep_log("soc check", "newstick updated: created:%d, got:%d", int(source.incident_minute),
                       int(v.news_heard[slot].minute));
        } else {
            // With every slot taken the oldest news is forgotten.
            slot = free_slot;
            if (slot < 0) {
                slot = 0;
                for (int k = 1; k < VILLAGE_NEWS_SLOTS; ++k)
                    if (v.news_heard[k].minute < v.news_heard[slot].minute) slot = k;
            }
        }
        // Keeps the minute of the incident, not of its arrival, as the comparison above needs.
        v.news_heard[slot] = {src.id, source.incident_minute};
        upkeep_log("soc check", "news delivery: knowledge #%d", slot);
        // The news carries what the source knows of the player.
        if (source.thefts > 0) {
            const StandingBlock standing = village_reputation(source);
            // There is one theft record for all sources. They come nearest first, so when several
            // deliver thefts in one call the farthest of them is what remains; murder_news works
            // the same way.
            v.theft_news.count = source.thefts;
            v.theft_news.village = src.id;
            v.theft_news.level = standing.category[STANDING_THEFT].level;
            v.theft_news.weight = source.thefts;
        }
        if (source.killing > 0) {
            v.murder_news.count = source.killing;
            v.murder_news.village = src.id;
            v.murder_news.level = 2;
            v.murder_news.weight = source.killing;
        }
        // Counted as delivered even when the source had neither thefts nor killings to pass on.
        out.sources[out.delivered++] = src.id;
    }
    return out;
}

void refresh_village_incidents(const NewsResult& news, int32_t village) {
    if (village < 1) return;
    set_current_village(village);
    VillageRecord& v = CurVillage;
    // Lifts suspicion to a value but doesn't lower it, and stops at 255, the most its byte holds.
    const auto raise = [&](float to) {
        const int value = std::min(255, int(to));
        if (value > v.suspicion) v.suspicion = uint8_t(value);
    };
    if (news.delivered > 0) {
        // A record the village drops leaves nothing for the people to tell;
        // one it keeps is noted by its count for their talk.
        VillageNews& theft = v.theft_news;
        if (theft.count > 0) {
            // A village that has suffered more thefts itself than the news tells of drops the
            // news.
            if (theft.weight < v.thefts) {
                std::memset(&theft, 0, sizeof theft);
                v.pending_theft_news = 0;
            } else {
                v.pending_theft_news = theft.count;
                // Level 2 counts in full, other levels below 6 by half, the rest by a quarter. The
                // two additions below add up: 6 thefts at level 2 give 6 * 1.3 = 7.8, so suspicion
                // is raised to 7 at least.
                float f = theft.level == 2 ? 1.0f : theft.level < 6 ? 0.5f : 0.25f;
                if (theft.count > 3) f += 0.1f;
                if (theft.count > 5) f += 0.2f;
                raise(float(theft.weight) * f);
            }
        }
        // A killing of its own the village tells of as it saw it.
        VillageNews& murder = v.murder_news;
        if (murder.count > 0) {
            if (v.killing != 0) {
                std::memset(&murder, 0, sizeof murder);
                v.pending_murder_news = 0;
            } else {
                v.pending_murder_news = murder.count;
                // Unlike theft, this adds to the suspicion already there, counted from 5 at least.
                // With count and weight both 2, a suspicion of 0 becomes 9 and one of 20 becomes
                // 24.
                const int base = std::max(int(v.suspicion), 5);
                v.suspicion = uint8_t(std::min(255, base + murder.count + murder.weight));
            }
        }
    }
    // Word of mouth waits while news is noted and not yet told: a villager
    // who put it to the player cleared the notes, and the records that stay
    // behind bring nobody over again.
    v.wom_pending = (v.pending_theft_news > 0 || v.pending_murder_news > 0) ? 1 : 0;
}

void vilmaint(int wx, int wy) {
    // The marker must still hold the day of the previous visit at this point, as the gap and the
    // first-visit test are read from it.
    Marker* mk = marker_of_cell(wx, wy);
    if (!mk || mk->village_id < 1 || is_world_map()) return;
    const int32_t id = mk->village_id;
    set_current_village(id);
    // People whose home is this cell join the village.
    for (int row : creature_rows()) {
        const MapObject& o = Data[row];
        if (o.TYPE != MK_CREATURE) continue;
        const int slot = o.DATA - CRE_REF_BASE;
        if (!cre_slot_valid(slot) || !CreSlotRefs[slot]) continue;
        CreatureRecord& c = Cre[slot];
        if (c.lauma == id || c.home_x != wx || c.home_y != wy) continue;
        const int32_t before = c.lauma;
        cre_set_group(slot, id);
        // The villager test is made with the new group already set; whoever fails it goes back to
        // the group held before.
        if (!cre_is_villager(slot)) cre_set_group(slot, before);
    }
    // Comes after the joining above, so that newcomers are entered too, and before the population
    // is read.
    enter_village_members(id);
    // Without a villager on the map the rest is skipped: no news, no goods and no quest.
    if (count_villagers_on_map(id) == 0) return;
    const int population = village_population(id);
    if (population > 0)
        for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
            if (Data[i].TYPE == MK_UNUSED) break;
            remove_dead_member_record(population, i);
        }
    // The days since the player last came to the cell, counted from day 0
    // on a first visit: a village met first after days in the land may
    // have a quest at once.
    const int gap = std::abs(int(mk->last_visit) - int(Plr.days_played));
    upkeep_log("villages", "vilmaint | gap: %d | pop: %d | lastday: %d", gap, population, int(mk->last_visit));
    // The news is gathered first, as the refresh weighs what was just delivered against the
    // village's own incidents.
    refresh_village_incidents(propagate_news(id, wx, wy), id);
    const bool first = mk->last_visit == 0;
    // A village known before and now empty gets no more upkeep.
    if (!first && population == 0) return;
    // From the seventh day on the goods are made anew. A first visit on day 30 has a gap of 30 for
    // the quest test below, yet restocks with 1000.
    if (gap > 6 || first) village_restock(wx, wy, id, first ? FIRST_VISIT_GAP : gap, first);
    if (gap > 0) {
        // A restock wore the goods down already.
        if (!first && gap <= 6) village_daily_wear(id, wx, wy, gap);
        if (gap > 1 || first) flush_village_pool(id);
    } else if (first) {
        // A first visit on day 0 has no gap, so the branch above is skipped and the pool is stored
        // here.
        flush_village_pool(id);
    }
    if (gap > 1) SocQuestCreator(wx, wy, id, "");
}

// Goes over the 5 by 5 cells around the given one; cells without a village return at once from
// vilmaint, and each village handled becomes the current one.
void maintain_villages_around(int ox, int oy) {
    for (int y = oy - 2; y <= oy + 2; ++y)
        for (int x = ox - 2; x <= ox + 2; ++x) vilmaint(x, y);
}

int check_stock_names() {
    // A plain look through the catalogue: the start-up draws no random
    // numbers (a seeded game makes the same world with or without it).
    const auto listed = [](const char* name) {
        for (const ObjectRecord& t : ItemTypes) {
            // An item class of 0 marks an empty entry of the catalogue.
            if (t.item_class == 0) continue;
            char own[sizeof t.name + 1];
            copy_field(own, sizeof own, t.name, sizeof t.name);
            if (compare_no_case(own, name) == 0) return true;
        }
        return false;
    };
    int missing = 0;
    // A generator that asks catalogue_type for a new name needs it in STOCK_NAMES too, or its
    // absence goes unreported. Types found by kind aren't checked here.
    for (const char* name : STOCK_NAMES) {
        if (listed(name)) continue;
        upkeep_log("!villages", "village goods: no item type \"%s\"; that stock is not made", name);
        ++missing;
    }
    return missing;
}
