// Fires as work: the fuel and kindling on a square, smoke reaching the
// food smoked by a fire, food roasted by one, and lighting a fire.
#include "work/fire_work.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "body/fire_warmth.h"
#include "body/body_heat.h"
#include "body/body_services.h"
#include "body/skills.h"
#include "creatures/village_reactions.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "game/turn_state.h"
#include "maps/terrain_queries.h"
#include "maps/terrain_types.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_ageing.h"
#include "objects/object_store.h"
#include "body/work_body_services.h"
#include "objects/map_marks.h"
#include "objects/track_index.h"
#include "society/game_course.h"
#include "society/ritual_performance.h"
#include "society/rituals.h"
#include "society/spirits.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"
#include "work/requirement_types.h"
#include "work/work_tasks.h"

namespace {

// Rates the fuel lying on a square, turns it into a fire, and looks after the food which that fire
// smokes or roasts. fuel_of rates one item and burn_items_at adds up a whole square; build_fire
// runs that sum twice without burning anything, once for fuel and once for kindling, before it
// spends time. help_to_light may then replace the player's own roll, and place_fire_object writes
// the map record and passes smoke on to batches nearby. The food functions take one record index
// each and check its type before they change it. An object record is changed as a copy, stored,
// and its new id put back on the map.
constexpr int ACTIVITY_BUILD_FIRE = 33;
constexpr int MISCHIEF_FIRE = 33;
constexpr int KIND_FEATHERS = 418;
constexpr int KIND_NEVER_BURNS_1 = 300;
constexpr int KIND_NEVER_BURNS_2 = 310;
constexpr int REQ_SPRUCE_TWIG = 202;
// One of these materials is enough to keep an item off the fuel sum, even when its name or another
// material made it burnable.
constexpr uint32_t NEVER_COUNTS = MATERIAL_ROCK | MATERIAL_IRON | MATERIAL_BRONZE | MATERIAL_SILVER;
constexpr int COVER_BURNS_AT = 10;
constexpr int SMOKE_REACH = 20;
constexpr int ROOM_REACH = 10;
constexpr int BURNING_WARNING_MINUTES = 180;
// Against the test in near_enough_to_smell this needs 2 * smt above 50, so on the world map food
// is noticed from a smt of 26 upward.
constexpr int WORLD_FOOD_DISTANCE = 50;
constexpr int RITE_SPRUCE_TWIGS = 25;
constexpr int RITE_RELEASE = 225;
constexpr int TWIGS_OF_THE_RITE = 7;
constexpr int SPIRIT_OF_THE_HEARTH = 700;
constexpr int COURSE_RITE = 11;
constexpr int COURSE_FIRE = 4;
constexpr int FIRE_STARTING_TOOL = 14;
constexpr int NEW_FIRE_MINUTES = 10;
constexpr int FIREPLACE_FUEL_NEEDED = 10;
constexpr int ICE_THICK_ENOUGH = 50;
constexpr int MOST_ROWS = 512;

int now() { return Plr.total_minutes; }

bool is_fireplace(int code) { return code == 4 || code == 5; }

// Whether the name holds the word, whatever the case.
bool name_has(const char* name, const char* word) {
    // The scan stops at the end of the name, and the p[k] test below keeps a partial match at the
    // tail from reading past it. An empty name gives false.
    const size_t n = std::strlen(word);
    for (const char* p = name; *p; ++p) {
        size_t k = 0;
        while (k < n && p[k] && fold_lower((unsigned char)p[k]) == fold_lower((unsigned char)word[k])) ++k;
        if (k == n) return true;
    }
    return false;
}

// Both food notices use this to stay silent about dried, salted or smoked food.
bool is_preserved_food(const char* name) {
    return name_has(name, "ried") || name_has(name, "alted") || name_has(name, "moked");
}

// What one item gives a fire: whether it counts, its fuel, and whether it
// is kindling.
struct Fuel {
    bool counts = false;
    double value = 0.0;
    bool kindling = false;
};

// The clauses add up: an item matching several of them, say by name and by material, collects fuel
// from each. The vetoes come last, so they override whatever was found before. An item can count
// and still give 0 fuel, as a plant or feathers do when no other clause fits; it is then a piece,
// and perhaps kindling, but no fuel.
Fuel fuel_of(const ObjectRecord& r, int count) {
    Fuel f;
    const double n = count, w = r.weight;
    bool burnable = false;
    double c = 0.0;
    const int cls = r.item_class;
    if (cls == 3 || cls == 4 || cls == 5 || cls == 7) {
        burnable = true;
        c = n * w * 0.5;
    }
    if (cls == ITEM_PLANT || r.kind == KIND_FEATHERS) burnable = true;
    if (cls == ITEM_WEAPON && !name_has(r.skill, "SWORD") && !name_has(r.skill, "DAGGER") &&
        !name_has(r.skill, "KNIFE") && !name_has(r.skill, "AXE") && !name_has(r.name, "Rock")) {
        burnable = true;
        c += n * w;
    }
    // The wooden clause hangs on an else, so timber made of wood gets this share once. Two pieces
    // weighing 3 add 2 * 3 * 2 = 12 here; bark as a material would add 12 more further down.
    if (cls == ITEM_TIMBER) {
        burnable = true;
        c += n * w * 2.0;
    } else if (name_has(r.name, "Wooden") || (r.material & MATERIAL_WOOD)) {
        burnable = true;
        c += n * w * 2.0;
    }
    if (name_has(r.name, "Bark") || name_has(r.name, "irch") || (r.material & MATERIAL_BARK)) {
        burnable = true;
        c += n * w * 2.0;
    }
    if (name_has(r.name, "Linen ") || name_has(r.name, "Nettle ") || name_has(r.name, "Woollen ") ||
        (r.material & (MATERIAL_CLOTH | MATERIAL_WOOL))) {
        burnable = true;
        c += n * w * 2.0;
    }
    if (name_has(r.name, "Fur ") || name_has(r.name, "Leather ") || (r.material & (MATERIAL_LEATHER | MATERIAL_FUR))) {
        burnable = true;
        c += n * w * 1.5;
    }
    if (r.kind == KIND_NEVER_BURNS_1 || r.kind == KIND_NEVER_BURNS_2) burnable = false;
    if (name_has(r.name, "Pot") || (r.material & NEVER_COUNTS)) burnable = false;
    if (!burnable) return f;
    f.counts = true;
    f.value = c;
    // Weight is that of one piece, not of the stack: ten twigs of 0.5 are ten pieces of kindling.
    // Heavier pieces qualify as firewood by name or through bark.
    f.kindling = w <= 1.0 || name_has(r.name, "irewood") || (r.material & MATERIAL_BARK);
    return f;
}

// Marks on the ground that vanish in a burning without adding any fuel.
bool burns_with_the_items(uint8_t kind) {
    return kind == MK_PLANT_PATCH || kind == MK_TRACK || kind == MK_DORMANT_PLANT || kind == MK_OCCUPIER_66 ||
           kind == MK_FIRE_SITE || kind == MK_BLOOD;
}

// The greater of the x and y distances from the player; the world map's
// food is always far.
int distance_from_player(int x, int y) {
    if (is_world_map()) return WORLD_FOOD_DISTANCE;
    return std::max(std::abs(x - player_x), std::abs(y - player_y));
}

// The limit itself is out of reach: with smt 5 food is noticed up to 9 squares away, not at 10.
bool near_enough_to_smell(int x, int y) { return distance_from_player(x, y) < 2 * int(Plr.smt); }

bool fire_beside(int x, int y) { return is_object_kind_adjacent(MK_FIRE, x, y) != 0; }

// One grade worse: a grade-1 piece is spoilt. The id of the worse record
// (the old one when it cannot get worse).
int burn_one_grade(int id) {
    if (!obj_id_is_valid(id)) return id;
    ObjectRecord r;
    obj_record(id, r);
    int grade = r.quality & OBJ_GRADE_MASK;
    // Grade 0 is treated as grade 3, so such a piece drops to 2 on its first burning.
    if (grade == 0) grade = 3;
    if (grade > 1) {
        obj_set_quality(grade - 1, r);
    } else {
        ObjectRecord spoilt;
        // Food that cannot spoil keeps its old record, so the caller may assign the result without
        // testing it.
        if (obj_decay_record(id, DECAY_SPOIL, 0, spoilt, 0) == DECAY_UNCHANGED) return id;
        r = spoilt;
    }
    const int stored = obj_store_record(r);
    return stored > 0 ? stored : id;
}

// Spruce twigs lying within one square of (x, y).
int spruce_twigs_around(int x, int y) {
    int twigs = 0;
    int rows[MOST_ROWS];
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int n = ground_rows_at(x + dx, y + dy, rows, MOST_ROWS);
            for (int k = 0; k < n; ++k) {
                const MapObject& o = Data[rows[k]];
                if (o.TYPE != MK_ITEM) continue;
                ObjectRecord r;
                obj_record(o.DATA, r);
                // Twigs are counted by the amount in each heap, so one heap of seven equals seven
                // single twigs.
                if (obj_meets_requirement_quietly(REQ_SPRUCE_TWIG, r)) twigs += o.amount;
            }
        }
    return twigs;
}

// What helps a fire catch, looked for around the player: 1 when found (the
// player told how).
bool help_to_light() {
    if (is_object_kind_next_to_player(MK_FIRE)) {
        village_note_mischief(0, MISCHIEF_FIRE, 0, 5);
        show_message("_The nearby fire helps to start this one.");
        return true;
    }
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = player_x + dx, y = player_y + dy;
            // Embers count on the player's own square too, and need a heat above 10; at exactly 10
            // they no longer help.
            if (find_map_object(MK_FIRE_SITE, x, y) >= 0 && fire_heat_at(x, y) > 10) {
                show_message("_Embers from the nearby burnt-out fire helps to start this one.");
                return true;
            }
        }
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        const int id = Plr.plr_inv_id[s];
        if (id == 0 || Plr.plr_inv_count[s] <= 0) continue;
        ObjectRecord r;
        obj_record(id, r);
        if (r.item_class == ITEM_TOOL && r.subclass == FIRE_STARTING_TOOL && r.link != 0) {
            char line[120];
            format_text(line, sizeof line, "_You use the %s to start the fire.", r.name);
            show_message(line);
            return true;
        }
    }
    return false;
}

// The rows of the food preparations (kind 6): within one pass over the map
// objects made once, and again when a preparation was placed since; outside
// it made anew. Every row is checked by the caller.
const std::vector<int>& preparation_rows() {
    static std::vector<int> rows;
    static uint32_t walk = 0, placed = 0;
    static bool made = false;
    const uint32_t w = map_object_walk_number(), p = map_records_placed(MK_PREPARATION);
    if (made && map_object_walk_running() && w == walk && p == placed) return rows;
    rows.clear();
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        // The first unused record ends the part of the table in use, so the scan stops there.
        if (Data[i].TYPE == MK_UNUSED) break;
        if (Data[i].TYPE == MK_PREPARATION) rows.push_back(i);
    }
    walk = w;
    placed = p;
    // A list made outside a pass is marked as not made, so the next call builds it again instead
    // of trusting old rows.
    made = map_object_walk_running();
    return rows;
}

}  // namespace

int burn_items_at(int x, int y, int burn, const char* mode) {
    const bool light = mode && compare_no_case(mode, "[light]") == 0;
    int rows[MOST_ROWS];
    // The rows are gathered before anything is freed, so the loop does not search the square while
    // it is changing.
    const int found = ground_rows_at(x, y, rows, MOST_ROWS);
    double sum = 0.0;
    int pieces = 0, kindling = 0;
    for (int k = 0; k < found; ++k) {
        const int i = rows[k];
        MapObject& o = Data[i];
        if (burn && burns_with_the_items(o.TYPE)) {
            free_map_object(i);
            continue;
        }
        // Items with an expiry minute are passed over entirely: they give no fuel and do not burn.
        if (o.TYPE != MK_ITEM || o.expire_minute != 0) continue;
        ObjectRecord r;
        obj_record(o.DATA, r);
        const Fuel f = fuel_of(r, o.amount);
        if (!f.counts) continue;
        sum += f.value;
        pieces += o.amount;
        if (f.kindling) kindling += o.amount;
        if (burn) free_map_object(i);
    }
    if (light) {
        // Pieces are counted, not weighed. Three twigs give 1; two twigs with a log give -1; two
        // twigs alone give 0. build_fire accepts only a positive verdict.
        if (kindling == 0) return -2;
        if (kindling > 2) return 1;
        return pieces > kindling ? -1 : 0;
    }
    // The test uses the sum before rounding: 9.5 leaves the ground cover alone although the
    // function returns 10.
    if (burn && sum >= COVER_BURNS_AT && in_world_grid(x, y))
        cover_layer[map_index(x, y)] &= uint8_t(~COVER_SURFACE_MASK);
    return int(std::ceil(sum));
}

void add_smoke_to_food(int x, int y, int minutes) {
    // The room is filled once, and only when some batch is smoked near.
    int room = -1;
    // The cheap distance tests run first, because working out the room is needed only for a batch
    // within 19 squares. The first such batch settles it for the whole call: without an enclosed
    // room the function returns at once.
    for (int i : preparation_rows()) {
        MapObject& o = Data[i];
        if (o.TYPE != MK_PREPARATION || o.subkind != MAP_SUBKIND_SMOKING) continue;
        const int dx = std::abs(int(o.x) - x), dy = std::abs(int(o.y) - y);
        if (dx >= SMOKE_REACH || dy >= SMOKE_REACH) continue;
        if (room < 0) room = (compute_room_temperature(x, y) & 1) ? 1 : 0;
        if (room == 0) return;
        if (dx >= ROOM_REACH || dy >= ROOM_REACH || !room_fill_holds(o.x, o.y)) continue;
        // For a smoking batch day_stamp holds minutes of smoke, not a day. The clamp keeps a long
        // smoking from wrapping round in the 16-bit field.
        o.day_stamp = int16_t(std::clamp(int(o.day_stamp) + minutes, -32768, 32767));
    }
}

// The preparation is finished before the tests on class, name and distance, so those decide about
// the message alone. Food far away gets ready just the same.
void report_food_ready(int index) {
    if (!map_index_valid(index)) return;
    const MapObject& o = Data[index];
    if ((o.TYPE != MK_PREPARATION && o.TYPE != MK_SET_ASIDE) || !is_preparation_done(index)) return;
    const int id = finish_food_preparation(index);
    ObjectRecord r;
    obj_record(id, r);
    if (r.item_class != ITEM_FOOD || is_preserved_food(r.name)) return;
    if (!near_enough_to_smell(Data[index].x, Data[index].y)) return;
    msg_item = id;
    show_message(message_by_key("FOOD_READY"));
}

void check_food_burning(int index) {
    if (!map_index_valid(index)) return;
    MapObject& o = Data[index];
    if (o.TYPE != MK_ITEM || o.state != MAP_STATE_OVER_FIRE) return;
    // The minute is up, and the over-fire state is cleared whether or not a fire is still there,
    // so one roasting costs at most one grade. Without a fire beside it the food keeps its grade.
    if (now() >= o.time_stamp) {
        if (fire_beside(o.x, o.y)) o.DATA = burn_one_grade(o.DATA);
        o.state = 0;
        o.time_stamp = 0;
        return;
    }
    // The warning may come in the last 180 minutes, on one call in three. With 181 minutes left
    // nothing is said.
    if (o.time_stamp - now() > BURNING_WARNING_MINUTES) return;
    if (random_below(3) != 0) return;
    ObjectRecord r;
    obj_record(o.DATA, r);
    if (r.item_class != ITEM_FOOD || is_preserved_food(r.name)) return;
    if (!near_enough_to_smell(o.x, o.y) || !fire_beside(o.x, o.y)) return;
    msg_item = o.DATA;
    show_message(message_by_key("FOOD_BURNING"));
}

int fire_heat_value(int x, int y) {
    // Starting from 0 means cold surroundings give 0, and the upper limit of 255 lets the value
    // fit the one-byte state field of the fire.
    int best = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) best = std::max(best, fire_site_warmth(x + dx, y + dy, 1));
    return std::clamp(best, 0, 255);
}

int place_fire_object(int x, int y, int value) {
    const int site = find_map_object(MK_FIRE_SITE, x, y);
    const int heat = fire_heat_value(x, y);
    clear_staging_object();
    MapObject& f = map_object_staging;
    f.TYPE = MK_FIRE;
    f.x = uint16_t(x);
    f.y = uint16_t(y);
    f.amount = uint16_t(std::clamp(value, 0, MAP_AMOUNT_MAX));
    f.expire_minute = 0;  // the fire's first turn sets it
    // An old fire site hands over its day and its DATA, so relighting continues the same fire; a
    // fresh square starts with today and 0.
    f.day_stamp = site >= 0 ? Data[site].day_stamp : int16_t(Plr.days_played);
    f.DATA = site >= 0 ? Data[site].DATA : 0;
    f.time_stamp = now();
    f.state = uint8_t(heat);
    const int i = insert_map_object(-1);
    // Smoke is added after this test, so a fire that found no room in the table smokes nothing.
    if (i == MAP_NO_RECORD) return -1;
    add_smoke_to_food(x, y, value);
    return i;
}

void build_fire() {
    if (task_body_check(-1, 48, 0, ACTIVITY_BUILD_FIRE, false)) return;
    const int code = screen_hooks.choose_target_location(6, "where to build a fire");
    if (!code) return;
    const int x = target_x, y = target_y;
    // A second fire on a burning one would burn the same fuel twice.
    if (find_map_object(MK_FIRE, x, y) >= 0) {
        show_message("!There's a fire burning there already.");
        return;
    }
    const int t = terrain_at(x, y);
    const bool fireplace = is_fireplace(t);
    if (!fireplace && !(terrain_flags_of(t) & TF_WANDER)) {
        // Ice is asked about only where the terrain itself does not allow a fire. Below 1 there is
        // no ice to build on, 1 to 49 is too thin, and from 50 on the work goes ahead.
        const int ice = ice_holding_at(x, y);
        if (ice < 1) {
            show_message("!You can't build a fire over there.");
            show_message("_There should be an open space or a fireplace.");
            return;
        }
        if (ice < ICE_THICK_ENOUGH) {
            show_message("!Trying to build a fire on such a thin ice is not a good idea.");
            return;
        }
    }
    // Both calls pass burn 0, so they merely look. The fuel stays on the square if the player is
    // refused or interrupted later on.
    const int fuel = burn_items_at(x, y, 0, "");
    if (fuel == 0) {
        show_message("!There's nothing to set on fire.");
        show_message("_Place some firewood over there first and then try to build a fire.");
        return;
    }
    const int kindling = burn_items_at(x, y, 0, "[light]");
    if (kindling <= 0) {
        show_message(message_by_key(kindling == -2   ? "FIRE_NEEDS_KINDLING"
                                    : kindling == -1 ? "FIRE_NEEDS_MORE_KINDLING"
                                                     : "FIRE_NEEDS_FIREWOOD"));
        return;
    }
    if (!fireplace) {
        // Making a fire on open ground is noted as mischief, but not where a fire site already
        // lies or in a fireplace.
        if (find_map_object(MK_FIRE_SITE, x, y) < 0) village_note_mischief(0, MISCHIEF_FIRE, 0, 2);
    } else if (fuel < FIREPLACE_FUEL_NEEDED) {
        show_message("!Fireplace needs to be filled with more firewood in order to get it heated up properly.");
        return;
    }
    const int grade = roll_check(0, 50);
    // Outside help replaces the player's own grade by 3, which also rules out the failure tested
    // below.
    const int dice = help_to_light() ? 3 : grade;
    const int sum = roll_dice(dice);
    // A higher roll is quicker: a sum of 4 takes 6 minutes, 8 takes 2, and anything above stays at
    // 2. The slow flag turns those 6 into 24.
    int minutes = sum > 8 ? 2 : 10 - sum;
    if (task_slow_flag) minutes *= 4;
    screen_hooks.draw_movement_box();
    if (!spend_time_on_task_finely(0, minutes, "building a fire", 0)) return;
    // The outcome was settled before the time was spent, but the player learns of a failure only
    // now, with the minutes gone.
    if (dice <= 1) {
        show_message(message_by_key("FIRE_FAILED"));
        return;
    }
    const int fire = place_fire_object(x, y, NEW_FIRE_MINUTES);
    if (fire < 0) {
        show_message("!There's no room for a fire here.");
        return;
    }
    show_message(message_by_key("FIRE_MADE"));
    // The rite wants exactly seven twigs around the fire; six or eight do not stir the spirit.
    if (plr_knowledge_bit(RITE_SPRUCE_TWIGS, 0) && spruce_twigs_around(x, y) == TWIGS_OF_THE_RITE) {
        spirit_stir(x, y, SPIRIT_OF_THE_HEARTH);
        report_game_course_event(COURSE_RITE);
    }
    if (plr_knowledge_bit(RITE_RELEASE, 0)) animal_release_check();
    report_game_course_event(COURSE_FIRE);
    screen_hooks.draw_movement_box();
    view_rebuild_request = 1;
}
