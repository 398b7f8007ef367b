// A thrown item's landing, and what the items on a square make of it.
#include "objects/map_marks.h"

#include <cstring>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "body/body_queries.h"
#include "body/combat_commands.h"
#include "body/weapon_tests.h"
#include "creatures/creature_files.h"
#include "creatures/creature_queries.h"
#include "creatures/creature_services.h"
#include "creatures/creature_makers.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_queries.h"
#include "maps/terrain_types.h"
#include "objects/inventory.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "society/game_course.h"
#include "society/ritual_performance.h"
#include "society/society_services.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"
#include "ui/sound.h"
#include "work/work_services.h"

namespace {

// The most draws a bounce makes for a landing square; when all of them fail, the item stays where
// it struck.
constexpr int BOUNCE_TRIES = 10;
constexpr int TERRAIN_PINE = 18;
constexpr int TERRAIN_SNARE_GROUND = 29;
constexpr int TERRAIN_OPEN_4 = 4, TERRAIN_OPEN_5 = 5;
constexpr int KIND_FEATHER = 418;
constexpr int KIND_SNARE = 801;
constexpr int KIND_FOX_TRAP = 800;
constexpr int KIND_OFFERED_FOOD_A = 490, KIND_OFFERED_FOOD_B = 500;
constexpr int TRAP_OFFERING_PIT = 395;
constexpr uint8_t PART_FEATHER_RITE = 4;  // the feather's part code (MAGIC)
constexpr uint32_t CRE_WAITS_BY_FIRE = 0x8;
constexpr int REQUIREMENT_WATER_GIFT = 490;
constexpr int WATER_OFFERING_MINUTES = 360;
constexpr int COURSE_EVENT_BURIED_IN_BOG = 41;
constexpr uint32_t TF_BOG = 0x100;  // the world cell under the player sinks what falls in
constexpr uint8_t TRAP_BAITED = 0x4;

// Decides whether the item springs back from the square. The exceptions are asked before the
// obstacle flag, so the two open terrain codes and water take an item even if they also carry that
// flag, and a missile stays in what it hits. A bear skull must stay on the pine, because
// settle_items_at looks for it on that very square.
bool bounces_off(int x, int y, const ObjectRecord& r) {
    const int code = terrain_at(x, y);
    const uint32_t flags = terrain_flags_of(code);
    if (code == TERRAIN_OPEN_4 || code == TERRAIN_OPEN_5) return false;
    if (flags & TF_WATER) return false;
    if (r.subclass == SUBCLASS_MISSILE) return false;
    if (code == TERRAIN_PINE && r.kind == KIND_BEAR_SKULL) return false;  // it is hung there
    return (flags & TF_OBSTACLE) != 0;
}

// A square that can receive a bounced item: inside the grid with both coordinates at least 1, in
// view, and no obstacle. The grid test comes before terrain_at, so no terrain is read for a square
// outside.
bool can_land_on(int x, int y) {
    if (x < 1 || y < 1 || !in_world_grid(x, y)) return false;
    if (!is_in_view(x, y)) return false;
    return (terrain_flags_of(terrain_at(x, y)) & TF_OBSTACLE) == 0;
}

// Row 0 is a valid find, so the test is for 0 or more.
bool square_has(uint8_t kind, int x, int y) { return find_map_object(kind, x, y) >= 0; }

// The feather of the fire rite: the bird it came from waits by the fire.
void feather_by_fire(const ObjectRecord& r) {
    // The record is a local copy: the flag and the minute count only once write_crs_record has
    // stored it at the end. A reference that gives a free record changes nothing.
    CreatureRecord bird;
    get_creature_record(uint32_t(r.extra_value), 4, bird);
    if (bird.cre_class == CRE_CLASS_FREE) return;
    bird.cre_flags |= CRE_WAITS_BY_FIRE;
    bird.leader_ref = Plr.total_minutes;  // offset 1312: the minute it began to wait
    write_crs_record(int(bird.sotu), bird);
}

// Traps at the square that an offering of food or a snare's bait pleases.
void offering_at_traps(int x, int y) {
    for (int t = 0; t < MAP_OBJECT_COUNT; ++t) {
        MapObject& trap = Data[t];
        // For this trap DATA holds the code 395, while fox_traps_in_the_afternoon reads DATA as an
        // object id. Each looks at its own mark before it takes the field for one or the other.
        if (trap.TYPE != MK_TRAP || trap.x != x || trap.y != y || trap.DATA != TRAP_OFFERING_PIT) continue;
        if (!plr_knowledge_bit(40, 0) || !plr_wears_no_armour()) continue;
        report_game_course_event(COURSE_EVENT_RITE);
        trap.subkind |= TRAP_BAITED;
    }
}

void fox_traps_in_the_afternoon(int x, int y) {
    for (int t = 0; t < MAP_OBJECT_COUNT; ++t) {
        MapObject& trap = Data[t];
        if (trap.TYPE != MK_TRAP || trap.x != x || trap.y != y || !(trap.subkind & TRAP_SINGLE_ITEM)) continue;
        // DATA names an object only in a trap marked TRAP_SINGLE_ITEM, and even then the id is
        // checked before its record is read.
        if (!obj_id_is_valid(trap.DATA)) continue;
        ObjectRecord r;
        if (obj_record(trap.DATA, r).kind != KIND_FOX_TRAP) continue;
        if (!afternoon_weather_test() || !plr_knowledge_bit(82, 0)) continue;
        // The amount is raised to 2 but never lowered: 1 becomes 2, while 3 stays 3.
        if (trap.amount < 2) trap.amount = 2;
        trap.subkind |= TRAP_BAITED;
        spirit_mood_add(player_x, player_y, SPIRIT_KIND_FOREST, 3);
        report_game_course_event(COURSE_EVENT_RITE);
    }
}

// An item in open water: it floats, is given to the water, or sinks. True
// when its record was freed.
bool into_the_water(int i, int x, int y) {
    // The id and the record are taken first, since the row may be freed further down and the bog
    // message still needs the id.
    const int id = Data[i].DATA;
    ObjectRecord r;
    obj_record(id, r);
    play_sample("splash", 0);
    const bool floats = obj_floats(id) != 0;
    // Armour only starts the offering here and then goes on through the tests below, so it can
    // still float, be given or sink.
    if (r.item_class == ITEM_ARMOUR && plr_knowledge_bit(130, 0)) {
        start_water_offering(WATER_OFFERING_MINUTES);
        spirit_mood_add(player_x, player_y, SPIRIT_KIND_WATER, 2);
    }
    // Day 0 means that no offering is set. Otherwise the day before, the day itself and the day
    // after all count: with offered_day 12, days 11, 12 and 13 pass and day 14 fails, as 14 - 12
    // is 2.
    const int offered_day = water_offering_day;
    const bool offering_day = offered_day != 0 && offered_day - Plr.days_played <= 1 &&
                              Plr.days_played - offered_day <= 1;
    // The gift must lie as a single item, and the spirit flag set below keeps the mood gain of 25
    // from being given again while it stands.
    if (obj_meets_requirement(REQUIREMENT_WATER_GIFT, r) && Data[i].amount == 1 && plr_knowledge_bit(110, 0) &&
        offering_day && !plr_spirit_flag(SPIRIT_FLAG_WATER_GIFT)) {
        spirit_mood_add(x, y, SPIRIT_KIND_WATER, 25);
        set_plr_spirit_flag(SPIRIT_FLAG_WATER_GIFT, 1);
        free_map_object(i);
        return true;
    }
    // A floating item keeps its row. This comes after the gift test, so a fitting gift is accepted
    // whether it floats or not.
    if (floats) return false;
    if (terrain_flags_of(stored_world_terrain_at(plr_world_x(), plr_world_y())) & TF_BOG) {
        msg_item = id;
        show_message(message_by_key("BURIED_IN_BOG"));
        report_game_course_event(COURSE_EVENT_BURIED_IN_BOG);
    }
    free_map_object(i);
    return true;
}

// A settling under way: the ice that breaks beneath the items settles the
// square again, which must not start over.
bool settling = false;

}  // namespace

void aseta_heitetty_esine(int x, int y, int object_id) {
    char line[100];
    format_text(line, sizeof line, "aseta_heitetty_esine %d,%d - %d", x, y, object_id);
    debug_log("throw", line);
    if (debug_messages_on) {
        // The debug line is shown even while messages are suppressed, and the caller's setting is
        // put back afterwards.
        const bool muted = messages_suppressed;
        messages_suppressed = false;
        debug_message(line);
        messages_suppressed = muted;
    }
    ObjectRecord r;
    obj_record(object_id, r);
    if (obj_id_is_valid(object_id) && bounces_off(x, y, r)) {
        play_sample("thump", 0);
        // Each try draws one of nine offsets from the square that was struck, as x and y change
        // only on success. The draw (0, 0) just uses up a try, since that square is an obstacle.
        // With a single free neighbour and even draws, all ten tries fail about 31 times in 100.
        for (int attempt = 0; attempt < BOUNCE_TRIES; ++attempt) {
            const int dx = random_below(3) - 1;
            const int dy = random_below(3) - 1;
            if (can_land_on(x + dx, y + dy)) {
                x += dx;
                y += dy;
                break;
            }
        }
    }
    // The shared target follows the bounce, so it names the square the item ended on and not the
    // one aimed at.
    target_x = x;
    target_y = y;
    if (put_object_on_map(MK_ITEM, x, y, object_id, 1) < 0) {
        // No record for it on this map: it is not lost but back in hand.
        warn_map_item_limit();
        plr_add_to_inventory(object_id, 1);
        cre_compute_load(-1);
        return;
    }
    settle_items_at(x, y);
}

// Settles a square in a fixed order: the ice first, then any craft, then each item row by its
// kind, and last the lynx feather check. The item rules look at everything lying on the square,
// not just at what was thrown last.
void settle_items_at(int x, int y) {
    if (settling) return;
    settling = true;
    // The ice must break before the terrain code is read and before the water test in the loop, so
    // that both see the square as it is afterwards.
    if (check_ice_breaks(x, y, 0, 0) == 1) do_break_ice(x, y);
    // Things in a boat lie in the boat: nothing sinks below it.
    const int craft = find_watercraft_at(x, y);
    // After the move only the sign of craft is used, because the row number was found before it.
    if (craft >= 0) move_map_object_to_bottom(craft);
    const bool carried = craft >= 0;
    const int code = terrain_at(x, y);

    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        MapObject& o = Data[i];
        if (o.TYPE != MK_ITEM || o.x != x || o.y != y || !obj_id_is_valid(o.DATA)) continue;
        ObjectRecord r;
        obj_record(o.DATA, r);
        if (r.kind == KIND_SNARE && code == TERRAIN_SNARE_GROUND && plr_knowledge_bit(89, 0)) {
            o.day_stamp = int16_t(Plr.days_played);
        } else if (r.kind == KIND_FEATHER && o.amount == 3 && square_has(MK_FIRE_SITE, x, y) &&
                   (code == TERRAIN_OPEN_5 || ground_type_at(x, y) == GROUND_BASE_ROCK) &&
                   r.MAGIC == PART_FEATHER_RITE) {
            feather_by_fire(r);
        } else if (r.kind == KIND_OFFERED_FOOD_A || r.kind == KIND_OFFERED_FOOD_B) {
            offering_at_traps(x, y);
        } else if (r.kind == KIND_BEAR_SKULL && code == TERRAIN_PINE) {
            // The extra byte leaves room for the closing zero when the name fills its whole field.
            char name[sizeof r.name + 1];
            copy_field(name, sizeof name, r.name, sizeof r.name);
            // Leaving out the first letter lets both "Bear skull" and "bear skull" match. The name
            // counts only when extra_value doesn't already say bear.
            if (r.extra_value == KIND_BEAR || std::strstr(name, "ear skull") != nullptr) {
                spirit_bear_rite_done();
                show_message("&You gracefully hang the bear skull in the pine.");
                spirit_mood_add(x, y, SPIRIT_KIND_FOREST, 20);
            }
        }
        fox_traps_in_the_afternoon(x, y);
        // Water comes last because it may free row i; nothing after it in the loop may use o.
        if (!carried && is_open_water_at(x, y)) into_the_water(i, x, y);
    }
    if (plr_ritual_flag(0)) lynx_feather_check(x, y);
    settling = false;
}
