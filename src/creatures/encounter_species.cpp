/*
 * Draws the kind of animal or people an encounter brings, and answers what a species' pelt and
 * meat are worth and how its call sounds. For a draw, each table row's weight is first adjusted by
 * the area's records, then tested against one roll and the mode. Rows that pass have their
 * template copied to CreScratch, where the habitat and season tests read it, and one survivor is
 * picked. The last pick is kept between calls, so results depend on earlier draws. The remaining
 * functions work from a name, kind code or record and take no part in the draw.
 */
#include "creatures/encounter_species.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/platform.h"
#include "base/files.h"
#include "base/text_ring.h"
#include "creatures/area_events.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "creatures/creature_services.h"
#include "creatures/creature_traits.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/terrain_queries.h"
#include "maps/terrain_types.h"
#include "objects/object_store.h"
#include "work/food_values.h"

namespace {

struct EncounterRow {
    int kind;
    // One weight per region column, compared with a roll of 1 to 9: a 3 passes on rolls 1 to 3, a
    // 9 on every roll, a 0 on none until the area's records raise it.
    int weight[3];
};
// The elk stands twice: twice the chance among the candidates.
const EncounterRow kEncounterRows[] = {
    {605, {3, 2, 3}}, {613, {1, 0, 0}}, {614, {1, 0, 0}}, {608, {2, 3, 3}}, {611, {2, 1, 2}},
    {660, {5, 4, 1}}, {660, {5, 4, 1}}, {604, {9, 9, 9}}, {600, {7, 6, 7}}, {601, {6, 5, 5}},
    {622, {2, 3, 1}}, {623, {4, 4, 1}}, {602, {2, 1, 3}}, {620, {4, 6, 7}}, {628, {8, 6, 6}},
    {632, {6, 6, 6}}, {629, {7, 7, 7}}, {630, {8, 7, 7}}, {631, {7, 6, 5}}, {612, {4, 3, 4}},
    {625, {3, 3, 3}}, {627, {1, 2, 1}}, {626, {3, 2, 2}}, {624, {5, 4, 3}}, {603, {2, 0, 5}},
    {510, {2, 3, 1}}, {550, {3, 3, 2}}, {540, {3, 1, 3}},
};
constexpr int ENCOUNTER_ROWS = int(sizeof kEncounterRows / sizeof kEncounterRows[0]);
// Adding or removing a row means changing this count too.
static_assert(ENCOUNTER_ROWS == 28);

// 0 means no previous pick; no row has kind 0, so it can never block a candidate. All modes share
// it.
int last_pick = 0;

bool is_predator_kind(int kind) { return kind == 602 || kind == 605 || kind == 608 || kind == 611; }
bool is_human_kind(int kind) {
    return kind == 500 || kind == 510 || kind == 540 || kind == 550 || kind == 551;
}

// The row's weight after what the area remembers at the world cell: the
// kills of the kind lower it, the groups of it met raise it.
int area_weight(int wx, int wy, int kind, int weight) {
    AreaEvent found;
    find_area_event(wx, wy, found, AREA_ANIMALS, kind);
    // The floor of 0 applies before groups are added: weight 3 with 5 kills and 2 groups ends at
    // 2, not 0.
    if (found.type != 0) weight = weight > found.count ? weight - found.count : 0;
    find_area_event(wx, wy, found, AREA_HUMAN_GROUP, kind);
    if (found.type != 0) weight += found.count;
    return weight;
}

// The place's answers, asked once per call: the land reach of the world
// cell, and each habitat mode when a template first asks for it.
struct PlaceAnswers {
    int x, y;
    // -2 marks the reach as not yet asked, and -1 does the same for a habitat mode, whose answers
    // are stored as 0 or 1. The answers hold for this x and y only.
    int reach = -2;
    int habitat[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

// Judges the template in CreScratch, so the caller must load it first.
bool suits_place_and_season(PlaceAnswers& place) {
    const CreatureRecord& t = CreScratch;
    if (t.habitat_mode != 0) {
        const int mode = t.habitat_mode;
        if (mode >= 0 && mode < 8) {
            if (place.habitat[mode] < 0) place.habitat[mode] = suits_habitat_mode(place.x, place.y, mode) ? 1 : 0;
            if (!place.habitat[mode]) return false;
        } else if (!suits_habitat_mode(place.x, place.y, mode)) {
            return false;
        }
    } else {
        // Templates without a habitat mode are turned down where the reach is 1 to 15; 0, negative
        // and larger values let them through.
        if (place.reach == -2) place.reach = world_land_reach_at(world_x_of(place.x), world_y_of(place.y));
        if (place.reach > 0 && place.reach <= 15) return false;
    }
    // A season_from of 0 means all year. Otherwise both end months count: 5 to 9 admits May and
    // September.
    if (t.season_from != 0 && (Plr.month < t.season_from || Plr.month > t.season_to)) return false;
    return true;
}

// A null name becomes an empty string, which matches no word in the tables below.
std::string upper_of(const char* name) {
    std::string s = name ? name : "";
    for (char& ch : s) ch = char(latin1_upper(static_cast<unsigned char>(ch)));
    return s;
}

}  // namespace

int choose_encounter_species(int column, int x, int y, int mode) {
    // One roll serves all rows, so a high roll thins the whole field together: in column 1 with no
    // area records, an 8 leaves only kinds 604, 628 and 630.
    const int roll = random_below(9) + 1;
    const int col = column == 2 || column == 3 ? column - 1 : 0;
    const int wx = plr_world_x(), wy = plr_world_y();
    PlaceAnswers place;
    place.x = x;
    place.y = y;
    int candidates[ENCOUNTER_ROWS];
    int n = 0;
    for (int r = 0; r < ENCOUNTER_ROWS; ++r) {
        const EncounterRow& row = kEncounterRows[r];
        const int w = area_weight(wx, wy, row.kind, row.weight[col]);
        if (mode == ENCOUNTER_PREDATORS) {
            // Weight and roll are ignored here, so a predator whose weight has fallen to 0 can
            // still come.
            if (!is_predator_kind(row.kind)) continue;
        } else {
            if (w == 0 || w < roll) continue;
            if (mode == ENCOUNTER_ANIMALS && is_human_kind(row.kind)) continue;
        }
        // The copy must come before the tests below, which read the scratch record.
        CreScratch = CreTemplates[row.kind];
        if (mode == ENCOUNTER_BIRDS && !cre_is_bird(-1)) continue;
        if (!suits_place_and_season(place)) continue;
        candidates[n++] = row.kind;
    }
    if (n == 0) return 0;
    // With one kind to choose from (the elk twice is one kind) the last
    // pick can't be avoided: it is forgotten rather than drawn for ever.
    bool one_kind = true;
    for (int i = 1; i < n; ++i)
        if (candidates[i] != candidates[0]) one_kind = false;
    if (one_kind) last_pick = 0;
    int pick;
    // This ends because the candidates now hold at least two kinds or last_pick is 0. With 660,
    // 660 and 604, a last pick of 604 forces 660; with neither picked last, 660 comes two times in
    // three.
    do pick = candidates[random_below(n)];
    while (pick == last_pick);
    last_pick = pick;
    // The scratch record still holds the last row tested, so the chosen template is loaded again.
    CreScratch = CreTemplates[pick];
    return pick;
}

void reset_encounter_species() { last_pick = 0; }

const char* bird_call_sound(const CreatureRecord& c) {
    char name[sizeof c.name + 1];
    copy_field(name, sizeof name, c.name, sizeof c.name);
    char text[80];
    format_text(text, sizeof text, "birdcall_%s", name);
    for (char* p = text; *p; ++p) {
        *p = char(latin1_lower(static_cast<unsigned char>(*p)));
        if (*p == ' ') *p = '_';
    }
    return ring_copy(text);
}

float pelt_price(const char* name) {
    struct Word {
        const char* word;
        float price;
    };
    // Later matches win: "ARCTIC FOX" after "FOX", "BULL" after "ELK".
    static const Word kWords[] = {
        {"LYNX", 400},      {"BEAR", 360},        {"GLUTTON", 360},    {"WOLF", 240},    {"REINDEER", 200},
        {"STAG", 200},      {"ELK", 200},         {"FOX", 80},         {"ARCTIC FOX", 112}, {"BEAVER", 160},
        {"PINE-MARTEN", 120}, {"GREY SEAL", 176}, {"RINGED SEAL", 160}, {"POLECAT", 80},  {"HORSE", 48},
        {"COW", 32},        {"BULL", 32},         {"SHEEP", 32},       {"RAM", 32},      {"BADGER", 32},
        {"PIG", 24},        {"BOAR", 24},         {"SOW", 24},         {"HARE", 16},     {"ERMINE", 16},
        {"WEASEL", 16},     {"SQUIRREL", 8},
    };
    const std::string up = upper_of(name);
    float price = 4;
    // The loop runs to the end so that the last match wins: "Arctic fox" first gets 80 from "FOX",
    // then 112. A name with no match keeps 4.
    for (const Word& w : kWords)
        if (up.find(w.word) != std::string::npos) price = w.price;
    return price;
}

// Any word found within the name is enough, in either case, so order doesn't matter here. Horse,
// cow and pig have pelt prices but give 0.
int is_fur_bearer(const char* name) {
    static const char* const kFur[] = {"DOG",     "LYNX",   "SEAL",        "SHEEP",   "RAM",    "REINDEER",
                                       "STAG",    "ELK",    "BEAR",        "WOLF",    "FOX",    "HARE",
                                       "GLUTTON", "SQUIRREL", "ERMINE",    "WEASEL",  "PINE-MARTEN",
                                       "POLECAT", "BADGER", "ARCTIC FOX",  "BEAVER"};
    const std::string up = upper_of(name);
    for (const char* w : kFur)
        if (up.find(w) != std::string::npos) return 1;
    return 0;
}

int has_seasonal_coat(int kind) {
    static const int kKinds[] = {600, 601, 602, 603, 604, 608, 611, 612, 619, 620, 625, 626, 627};
    for (int k : kKinds)
        if (k == kind) return 1;
    return 0;
}

float cre_meat_value(CreatureRecord c) {
    char name[sizeof c.name + 1];
    copy_field(name, sizeof name, c.name, sizeof c.name);
    const ObjectRecord cut = make_meat_cut_object(name, c.kind, 1.0f);
    // Rounding comes before the tripling: a unit price of 0.25 and a weight of 10 give 2.5, then
    // 3, then 9, and 27 for kind 618.
    float value = std::ceil(cut.unit_price * c.weight) * 3.0f;
    if (c.kind == 618) value *= 3.0f;
    return value;
}

float animal_value(const CreatureRecord& c) {
    // cre_meat_value doesn't look at the class, so people and class 0 records are given no worth
    // here.
    if (c.cre_class == 0 || c.cre_class == CRE_CLASS_HUMAN) return 0.0f;
    return cre_meat_value(c);
}
