// Fishing: the options menu, the rod and the spear, nets set and pulled up,
// and the catch drawn from the fish of the water.
#include "work/fishing.h"

#include <algorithm>
#include <cstring>

#include "base/files.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "body/body_condition.h"
#include "body/body_services.h"
#include "body/skills.h"
#include "creatures/creature_services.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "maps/world_files.h"
#include "objects/activities.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/item_selection.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_names.h"
#include "objects/object_store.h"
#include "society/game_course.h"
#include "society/spirits.h"
#include "ui/catalogue.h"
#include "ui/keyed_words.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "ui/sound.h"
#include "work/requirements.h"
#include "work/work_services.h"
#include "work/work_tasks.h"

// Fish are drawn by scoring the species of this table against hour, depth, current, method and
// bait; those that pass their roll go into the shared catch_list. go_fishing serves rod and spear
// and hands nets to set_net, which leaves a map record holding the grade and the minute of
// setting. retrieve_fishing_net later turns those two into a number of fish. Both ways end in
// fishing_catch_result, which fills catch_list, drops species without an item, and lets
// hand_out_catch lay the fish on the ground. Inventory slots may move while time passes, so they
// are looked up again by object id.
const FishSpecies fish_species[FISH_SPECIES_COUNT] = {
    {"BURBOT", {-10, 0, 1}, {-10, 1, 0, 1}, {1, 0, -10}, 0, {1, 2, 1}, {0, 1, 1}, 1},
    {"PIKE", {2, 1, 0}, {2, 0, 2, -10}, {2, -10, -10}, 1, {1, 0, 1}, {0, 0, 1}, 0},
    {"ROACH", {1, 2, 0}, {1, 2, 1, 0}, {2, 1, -10}, 2, {2, -10, -10}, {1, 1, 0}, 2},
    {"BREAM", {-2, 2, 0}, {1, 2, 2, 0}, {2, 0, -10}, 2, {0, 2, -10}, {0, 1, 0}, 1},
    {"PERCH", {2, 1, -10}, {2, 0, 1, -10}, {2, 1, 0}, 2, {2, 0, -10}, {1, 1, 0}, 2},
    {"PIKE-PERCH", {-10, 0, 2}, {-10, 0, 1, 2}, {2, -10, -10}, 0, {-1, 1, -10}, {0, 0, 1}, 0},
    {"TROUT", {-10, 2, 2}, {0, 1, 1, 1}, {-2, 2, 2}, 0, {0, 1, -10}, {0, 1, 1}, 0},
    {"LAVARET", {-10, 1, 2}, {0, 1, 1, 0}, {1, 0, -10}, 0, {-10, 1, -10}, {0, 1, 0}, 1},
    {"SALMON", {0, 2, 1}, {2, 1, 1, 0}, {-10, 2, 1}, -1, {0, 1, 0}, {0, 1, 1}, 0},
};

// Filled anew by each draw and valid up to catch_list_count. A species enters at most once per
// draw, so one entry per species is enough room.
CatchEntry catch_list[FISH_SPECIES_COUNT];
int catch_list_count = 0;
// Luck and blessing both end at a minute of the player's running count. The blessing also needs
// its state to be 3; the minute alone gives nothing.
int32_t rod_luck_until_minute = 0;
int32_t rod_blessing_until_minute = 0;
uint8_t rod_blessing_state = 0;

namespace {

constexpr int WATER_SPIRIT = 701;
constexpr int SUBCLASS_NET = 1;
constexpr int ROD_WEAR_BYTE = 1;    // coverage byte of the rod's wear
// Wear is kept between 0 and this value. Reaching it does not break the hook at once; the next
// fishing finds it and snaps it.
constexpr int HOOK_SNAPS_AT = 100;
constexpr int NET_SPECIAL_CODE = 33;  // a net of the spirits: a few more fish
constexpr int NET_MIN_DEPTH = 4;
constexpr int FISHING_BODY_FLAGS = PHYSREQ_STANCE | PHYSREQ_ONE_ARM | PHYSREQ_ONE_HAND;
constexpr int NET_BODY_FLAGS = PHYSREQ_STANCE | PHYSREQ_BOTH_ARMS | PHYSREQ_BOTH_HANDS;
constexpr int TYPE_RAW_MEAT = 500;
constexpr int TYPE_RAW_FISH = 490;
constexpr int COURSE_FISH_CAUGHT = 26;
constexpr int COURSE_SALMON_CAUGHT = 27;
constexpr int COURSE_EVENT_FISHING = 7;
// One bit per item class with the top bit set as well. The mask is built unsigned, since bit 31
// does not fit a positive int, and then cast.
constexpr int EQUIPMENT_FILTER = int(0x80000000u | (1u << ITEM_WEAPON) | (1u << ITEM_TOOL));
constexpr int NET_FILTER = int(0x80000000u | (1u << ITEM_TOOL));
constexpr int FOOD_FILTER = int(0x80000000u | (1u << ITEM_FOOD));

// Grades are used as an index into by_pull and in sums such as 3 - grade, so rolls outside 0 to 3
// are brought into range first.
int clamp_grade(int g) { return std::clamp(g, 0, 3); }

bool is_net(const ObjectRecord& r) { return r.item_class == ITEM_TOOL && r.subclass == SUBCLASS_NET; }

// Goes by the name, whatever its case. go_fishing tests for a net first, so a net with the word in
// its name is not taken for a rod.
bool is_rod(const ObjectRecord& r) {
    char upper[sizeof r.name];
    copy_text(upper, sizeof upper, upper_case_copy(r.name));
    return std::strstr(upper, "FISHING") != nullptr;
}

// The deepest open water square around the player: where the line goes.
void fishing_water_square(int* x, int* y) {
    *x = player_x;
    *y = player_y;
    // Starting below zero lets open water of depth 0 be chosen. Among equally deep squares the
    // first one scanned wins, and with no open water around the player's own square is left in
    // place.
    int best = -1;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = player_x + dx, cy = player_y + dy;
            if (!is_open_water_at(cx, cy)) continue;
            const int depth = water_depth_at(cx, cy);
            if (depth > best) {
                best = depth;
                *x = cx;
                *y = cy;
            }
        }
}

void show_impairment() {
    const char* words = plr_skill_impairment_wording("FISHING");
    if (words && words[0]) show_message(words);
}

// A rod's one piece taken out of its stack, changed and put back in the
// same slot.
void rewrite_single_item(int slot, const ObjectRecord& changed) {
    // Compacting waits until the changed piece is back, so the slot number still means the same
    // place in between.
    plr_take_from_slot_in_place(slot, 1);
    const int id = obj_store_record(changed);
    if (id > 0) plr_insert_into_inventory(id, 1, 0, slot);
    plr_compact_inventory();
}

// The bait on the hook: its kind, the item used up whole or a piece of
// it taken. 0 without bait.
int bait_the_hook() {
    show_message(":You may now use piece of a food item as a bait.");
    const int slot =
        select_item("What do you want to use as a bait?", "bait the hook with", SEL_FILTER_INVALID, FOOD_FILTER, 0);
    if (slot == SEL_NOTHING) {
        show_message(out_of_items_text("use as a bait"));
        return 0;
    }
    if (slot < 0 || slot >= PLR_INV_SLOTS || Plr.plr_inv_count[slot] <= 0) {
        show_message("!You try fishing without any bait.");
        return 0;
    }
    const int object_id = Plr.plr_inv_id[slot];
    obj_load_current(object_id);
    ObjectRecord bait = current_object;
    const bool fish = current_object_meets_requirement(TYPE_RAW_FISH) != 0;
    int kind = fish || current_object_meets_requirement(TYPE_RAW_MEAT) ? 2 : 1;
    if (bait.spoilage_days == 255) kind = 0;
    // An item without a full weight counts as whole. A fish from which a piece was cut weighs less
    // than its full weight, so it no longer qualifies as whole bait.
    const bool whole = bait.full_weight <= 0 || bait.weight >= bait.full_weight;
    char line[200];
    // A small fish whole goes on the hook as a fish, spoiled or not.
    if (fish && bait.weight < 1.5f && whole) {
        kind = 3;
        format_text(line, sizeof line,
                    "+You use the whole %s as a bait, hoping for bigger fish to get attracted in it.",
                    obj_name(object_id, 1, 0));
        show_message(line);
        plr_take_from_slot(slot, 1);
        return kind;
    }
    format_text(line, sizeof line, "+You use pieces of %s as a bait.", obj_name(object_id, 1, 0));
    show_message(line);
    // A piece is a tenth of a pound; what is left of the item stays.
    constexpr float PIECE = 0.1f;
    plr_take_from_slot_in_place(slot, 1);
    // An item of 0.1 or less is used up by this one bait. A heavier one goes back 0.1 lighter, as
    // a record of its own, apart from the stack it came from.
    if (bait.weight > PIECE) {
        bait.weight -= PIECE;
        const int id = obj_store_record(bait);
        if (id > 0) plr_insert_into_inventory(id, 1, 0, slot);
    }
    plr_compact_inventory();
    return kind;
}

// Takes the result of craftquality, not the raw grade. Quality 3 has no case of its own and falls
// under the default of 15 minutes.
int net_setting_minutes(int quality) {
    switch (quality) {
    case 1: return 30;
    case 2: return 20;
    case 4:
    case 5: return 10;
    default: return 15;
    }
}

int net_pulling_minutes(int quality) {
    switch (quality) {
    case 2: return 13;
    case 3: return 10;
    case 4: return 8;
    case 5: return 5;
    default: return 15;
    }
}

void set_net(int slot, int object_id) {
    ObjectRecord net;
    obj_record(object_id, net);
    // A net that has lost more than 30 percent of its full weight is beyond use: with a full
    // weight of 10, one of 6.9 is refused and one of 7.5 is not.
    if (net.weight < 0.7f * net.full_weight) {
        show_message(message_by_key("NET_DESTROYED"));
        return;
    }
    if (task_body_check(-1, NET_BODY_FLAGS, 0, 501, false)) return;
    const int grade = clamp_grade(plr_use_skill(1, 25, "FISHING", -3));
    const int minutes = net_setting_minutes(craftquality(cre_skill_level(-1, "FISHING"), grade));
    if (!screen_hooks.choose_target_location(TARGET_FREE | TARGET_DIRECTION, "where to set this net")) return;
    const int x = target_x, y = target_y;
    if (!(terrain_flags_of(terrain_at(x, y)) & TF_WATER)) {
        show_message(message_by_key("GOOF_NO_WATER"));
        return;
    }
    if (find_map_object(MK_NET, x, y) >= 0) {
        show_message("!There's already a net. Can't set another one to same location.");
        return;
    }
    if (water_depth_at(x, y) < NET_MIN_DEPTH) {
        show_message("!You can't set the net over there. The water is not deep enough.");
        return;
    }
    show_impairment();
    // The checks on the square come before this, so a badly chosen place costs no time.
    if (!task_spend(minutes, 0, "Setting the net", 0, false, TaskUndo{})) return;
    plr_use_skill(0, 0, "FISHING", 0);
    // The net may have changed its slot during the work, or be gone, in which case nothing is set.
    slot = task_item_slot(object_id, slot);
    if (slot < 0) return;
    const int i = put_object_on_map(MK_NET, x, y, object_id, 1);
    // The net leaves the inventory further down, after the map has taken it, so a full map costs
    // the player nothing but time.
    if (i < 0) {
        warn_map_item_limit();
        return;
    }
    // The record keeps what pulling up needs: subkind the grade of setting, expire_minute the
    // minute of setting. Here the latter is a starting point for counting hours, not an end.
    Data[i].subkind = uint8_t(grade);
    Data[i].day_stamp = int16_t(Plr.days_played);
    Data[i].expire_minute = uint32_t(Plr.total_minutes);
    plr_take_from_slot(slot, 1);
    play_sample("splash", 0);
    show_message(":@You set your net into the water.");
    show_message("*sD");
}

// A net next to the player: the first of the eight squares around and the
// player's own.
int net_next_to_player(int* x, int* y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int i = find_map_object(MK_NET, player_x + dx, player_y + dy);
            if (i >= 0) {
                *x = player_x + dx;
                *y = player_y + dy;
                return i;
            }
        }
    return -1;
}

}  // namespace

// The second + 24 and % 24 repair negative remainders. Ten hours before 3 o'clock: 3 - 10 = -7,
// the remainder stays -7, plus 24 gives 17.
int step_hour(int hour, int steps) { return ((hour + steps) % 24 + 24) % 24; }

int fishing_hour_period(int hour) {
    // The night wraps past midnight, so it is the default: 22 to 23 and 0 to 5 stay at 3.
    int p = 3;
    if (hour >= 6 && hour <= 11) p = 0;
    if (hour >= 12 && hour <= 18) p = 1;
    if (hour >= 19 && hour <= 21) p = 2;
    return p;
}

// Class 1 covers depths 4 and 5. set_net refuses anything below 4, the whole of class 0.
int fishing_depth_class(int depth) { return depth < 4 ? 0 : depth <= 5 ? 1 : 2; }

int fishing_water_class(int terrain) {
    const uint32_t flags = terrain_flags_of(terrain);
    // Rapids are tested first, so water flagged both as rapids and as flowing counts as rapids.
    if (flags & TF_RAPIDS) return 2;
    if (flags & TF_FLOWING) return 1;
    return 0;
}

bool is_fishing_tool(const ObjectRecord& record) {
    // Subclass 1 is also what is_net looks for, so nets pass here. The skill text has to equal
    // CLUB exactly, in capitals.
    if (record.subclass == 1 || record.subclass == 2) return true;
    return std::strcmp(record.skill, "CLUB") == 0;
}

bool is_fishing_spot() {
    // Looks at the world map, not the local one: the player's world square or one of the eight
    // around it must be water. go_fishing tests for open water close by separately.
    const int wx = plr_world_x(), wy = plr_world_y();
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (terrain_flags_of(stored_world_terrain_at(wx + dx, wy + dy)) & (TF_WATER | TF_RAPIDS | TF_FLOWING))
                return true;
    return false;
}

int choose_fish_catch(int x, int y, int start_hour, int spread, int method, int bait) {
    const int d = fishing_depth_class(water_depth_at(x, y));
    const int w = fishing_water_class(terrain_at(x, y));
    const int m = std::clamp(method, 0, 2);
    debug_message_format("Veden syvyys 0-2 arvona: %d", d);
    catch_list_count = 0;
    for (const FishSpecies& s : fish_species) {
        // Each species draws its own hour from the spread, so a net left for 12 hours can catch
        // fish of the morning and of the evening. Without a spread the starting hour holds for
        // all.
        const int r = spread > 0 ? random_below(spread) : 0;
        const int p = fishing_hour_period(step_hour(start_hour, r));
        // The draw runs from 0 to 99, so a sum of 5 gives 35 and succeeds on 0 to 35. No other
        // score exceeds 2, so one -10 leaves at most -10 + 8 = -2, which is -14 and cannot
        // succeed.
        int chance = 7 * (s.hour[p] + s.base + s.water[w] + s.method[m] + s.depth[d]);
        bool mismatch = false;
        if (m == FISH_BY_ROD) {
            if (bait >= 1 && bait <= 3) {
                mismatch = s.bait[bait - 1] == 0;
            } else if (s.bait[0] == 0) {
                mismatch = true;
            } else if (random_below(10) != 0) {
                // Without bait, species that take ordinary bait still get their normal chance one
                // time in ten. The other nine times the negative chance shuts them out.
                chance = -10;
            }
            if (mismatch) chance = -100;
        }
        const int draw = random_below(100);
        const bool got = chance >= draw;
        debug_message_format("%s - %d - %s%s", s.name, chance, mismatch ? "BAIT MISMATCH - " : "", got ? " GOT" : "");
        if (!got) continue;
        CatchEntry& e = catch_list[catch_list_count++];
        copy_text(e.name, sizeof e.name, s.name);
        e.shoal = s.shoal;
    }
    return catch_list_count;
}

// Reads catch_list as the last draw left it, so fishing_catch_result has to run first. Returns the
// number of fish laid down, which may be less than count.
int hand_out_catch(int count) {
    int type_of[FISH_SPECIES_COUNT] = {};
    int caught[FISH_SPECIES_COUNT] = {};
    for (int e = 0; e < catch_list_count; ++e) type_of[e] = obj_template_by_name(catch_list[e].name, 1);
    for (int n = 0; n < count && catch_list_count > 0; ++n) {
        const int e = random_below(catch_list_count);
        if (type_of[e] > 0) ++caught[e];
        // A species with shoal 0 is limited to one fish. Further draws of it are lost rather than
        // passed to another species, so four draws may yield two fish.
        if (catch_list[e].shoal == 0 && caught[e] > 1) caught[e] = 1;
        // The course's tasks count wherever they stand in the course.
        if (std::strcmp(catch_list[e].name, "SALMON") == 0 || std::strcmp(catch_list[e].name, "TROUT") == 0)
            report_game_course_event(COURSE_SALMON_CAUGHT);
    }
    char names[FISH_SPECIES_COUNT][80];
    int named = 0, laid = 0;
    for (int e = 0; e < catch_list_count; ++e) {
        if (caught[e] == 0) continue;
        // When the map is full that species is skipped, and it is left out of both the message and
        // the returned number.
        if (put_object_on_map(MK_ITEM, player_x, player_y, type_of[e], caught[e]) < 0) {
            warn_map_item_limit();
            continue;
        }
        laid += caught[e];
        copy_text(names[named++], sizeof names[0],
                  caught[e] == 1 ? with_indefinite_article(obj_name(type_of[e], 1, 0))
                                 : obj_name_with_unit(type_of[e], caught[e], NAME_WITH_COUNT));
    }
    if (named == 0) {
        show_message(message_by_key("FISHING_NO_CATCH"));
        return 0;
    }
    char list[400] = "";
    for (int i = 0; i < named; ++i) {
        if (i > 0) append_text(list, sizeof list, i == named - 1 ? " and " : ", ");
        append_text(list, sizeof list, names[i]);
    }
    char line[500];
    fill_message_format(line, sizeof line, message_by_key("FISHING_CATCH"), {list});
    show_message(line);
    show_message(message_by_key("CATCH_PICK_INFO"));
    return laid;
}

int fishing_catch_result(int x, int y, int count, int method, int start_hour, int spread, int bait) {
    if (method == FISH_BY_NET) {
        if (spread <= 0) {
            // A net given no spread has no hours to draw from, so an hour from 5 to 14 is picked.
            // Rod and spear ignore the hour handed in and use the current one.
            start_hour = 5 + random_below(10);
            spread = 0;
        }
        choose_fish_catch(x, y, start_hour, spread, FISH_BY_NET, 0);
    } else {
        choose_fish_catch(x, y, Plr.hour, 0, method, method == FISH_BY_ROD ? bait : 0);
    }
    // A species the catalogue has no item for is no catch at all.
    int kept = 0;
    for (int e = 0; e < catch_list_count; ++e)
        if (obj_template_by_name(catch_list[e].name, 1) > 0) catch_list[kept++] = catch_list[e];
    catch_list_count = kept;
    // This ends the call before the spirit's mood, the spring days and the course events, so an
    // empty catch touches none of them.
    if (count <= 0 || catch_list_count == 0) {
        show_message(message_by_key(method == FISH_BY_NET ? "NET_NO_CATCH" : "FISHING_NO_CATCH"));
        return 0;
    }
    spirit_mood_add(player_x, player_y, WATER_SPIRIT, -1);
    if (weather.current.ice >= 0 && Plr.month < 10) {
        int32_t& day = method == FISH_BY_NET ? Plr.net_catch_day : Plr.line_catch_day;
        // The day is that of the first catch, and later catches leave it alone. Once it is over
        // 120 days old, or still 0, a new count starts and the flag for that way of fishing is
        // cleared.
        if (day == 0 || Plr.days_played - day > 120) {
            day = Plr.days_played;
            Plr.catch_flags &= uint8_t(~(method == FISH_BY_NET ? CATCH_FLAG_NET : CATCH_FLAG_LINE));
        }
        // The first fish of the spring, by any means: cooked on the shore
        // within a day, the water spirit may have its first taste.
        if (Plr.cook_rite_day <= 0 || Plr.days_played - Plr.cook_rite_day > 120) {
            Plr.cook_rite_day = Plr.days_played;
            Plr.cook_rite_done = 0;
        }
    }
    for (int n = 0; n < count; ++n) report_game_course_event(COURSE_FISH_CAUGHT);
    play_sample("splash", 0);
    return hand_out_catch(count);
}

void wear_fishing_rod(int slot, int wear) {
    // Zero wear is common, since go_fishing rolls it from 0, and then the rod's record is left as
    // it is.
    if (wear <= 0 || slot < 0 || slot >= PLR_INV_SLOTS || Plr.plr_inv_count[slot] <= 0) return;
    ObjectRecord rod;
    obj_record(Plr.plr_inv_id[slot], rod);
    if (wear >= HOOK_SNAPS_AT) {
        // effect_raw holds the record of the hook. At 0 the rod has none, and go_fishing refuses
        // it until one is attached; the wear starts again from 0 with it.
        rod.effect_raw = 0;
        rod.coverage[ROD_WEAR_BYTE] = 0;
        show_message("!Drawing the line out of the water you notice the hook has snapped off.");
    } else {
        rod.coverage[ROD_WEAR_BYTE] = uint8_t(std::min(HOOK_SNAPS_AT, rod.coverage[ROD_WEAR_BYTE] + wear));
    }
    rewrite_single_item(slot, rod);
}

int net_fish_count(int grade, int hours, int special_code) {
    // Negative hours count as 0. Grade 0 matches no case and catches nothing by itself.
    const int h = std::max(0, hours);
    int o = 0;
    switch (grade) {
    case 1:
        if (h < 6) o = 0;
        else if (h <= 23) o = random_below(2);
        else o = random_below(3);
        break;
    case 2:
        // From hour 5 on at least one fish is sure. After 20 hours the draw is 0 to 5 plus 1, so 1
        // to 6 fish.
        if (h <= 4) o = random_below(h + 1);
        else if (h < 49) o = random_below(h / 4 + 1) + 1;
        else o = roll_dice(2);
        break;
    case 3:
        if (h <= 6) o = random_below(h + 1);
        else if (h < 49) o = random_below(h / 2) + roll_dice(1);
        else o = roll_dice(4);
        break;
    default: break;
    }
    // Very large numbers are drawn again from 10 to 24, so the result may turn out lower or still
    // exceed 20.
    if (o > 20) o = 10 + random_below(15);
    // Adds 1 for a draw of 0 or 1 and 2 for a draw of 2, even to a net that would have come up
    // empty.
    if (special_code == NET_SPECIAL_CODE) o += std::max(1, random_below(3));
    return o;
}

void go_fishing(int slot, int net) {
    if (slot < 0 || slot >= PLR_INV_SLOTS) {
        slot = select_item(net ? "Choose a net?" : "Choose your fishing equipment?", "fish with", SEL_FILTER_INVALID,
                           net ? NET_FILTER : EQUIPMENT_FILTER, 0);
        if (slot == SEL_NOTHING) show_message(out_of_items_text("fish with"));
        if (slot < 0 || slot >= PLR_INV_SLOTS) return;
    }
    if (Plr.plr_inv_count[slot] <= 0) return;
    const int object_id = Plr.plr_inv_id[slot];
    ObjectRecord tool;
    obj_record(object_id, tool);
    const bool net_tool = is_net(tool);
    const bool rod = !net_tool && is_rod(tool);
    // Refused before any roll or time, as a rod without a hook has nothing to fish with.
    if (rod && tool.effect_raw == 0) {
        show_message("!You can't fish with this rod as there's no hook attached.");
        show_message("?If you have a spare fishhook use apply command to attach it to a fishing rod.");
        return;
    }
    if (!is_open_water_at(-1, -1)) {
        show_message("!There's no open water around here!");
        return;
    }
    if (fishing_world_map_refusal()) return;
    if (!is_fishing_spot()) {
        show_message("!You should find a better spot! From this very location you can't expect to catch any fish");
        return;
    }
    if (!is_fishing_tool(tool)) {
        show_message("!You can't fish with that!");
        return;
    }
    // This roll sets the time spent with rod or spear. The roll for the catch is made separately
    // below, so a quick session may still end with nothing.
    const int time_grade = clamp_grade(plr_use_skill(0, 0, "FISHING", -3));
    if (net_tool) {
        set_net(slot, object_id);
        return;
    }
    if (task_body_check(-1, FISHING_BODY_FLAGS, 0, 500, false)) return;
    int grade = 0, bait = 0;
    if (rod) {
        ObjectRecord hook;
        obj_record(int(tool.effect_raw), hook);
        // A bone hook costs 10 and a wooden one 25. Bone is tested first, so a hook of both
        // materials costs 10.
        const int penalty = (hook.material & MATERIAL_BONE) ? 10 : (hook.material & MATERIAL_WOOD) ? 25 : 0;
        grade = plr_use_skill(penalty, 0, "FISHING", -3);
        const bool lucky = Plr.total_minutes < rod_luck_until_minute ||
                           (rod_blessing_state == 3 && Plr.total_minutes < rod_blessing_until_minute);
        // Under luck or blessing a new roll with a bonus of 20 replaces the first one, while the
        // hook's penalty still applies.
        if (lucky) grade = plr_use_skill(penalty, 20, "FISHING", -3);
        bait = bait_the_hook();
        // Baiting takes food out of the inventory and compacts it, so the rod may have moved to
        // another slot.
        slot = task_item_slot(object_id, slot);
        if (slot < 0) return;
    } else {
        show_message("*SP");
        grade = plr_use_skill(1, 0, "FISHING", -3);
        show_impairment();
    }
    grade = clamp_grade(grade);
    int fishing_x = 0, fishing_y = 0;
    fishing_water_square(&fishing_x, &fishing_y);
    show_message(message_by_key("ANGLE_START"));
    // Grade 0 takes 180 to 269 minutes and grade 2 takes 60 to 149. Grade 3 could fall below an
    // hour and is then raised to 60 to 79.
    int minutes = random_below(90) + (3 - time_grade) * 60;
    if (minutes < 60) minutes = 60 + random_below(20);
    if (!task_spend(minutes, 0, "fishing", 8, false, TaskUndo{})) return;
    plr_use_skill(0, 0, "FISHING", 0);
    report_game_course_event(COURSE_EVENT_FISHING);
    slot = task_item_slot(object_id, slot);
    if (slot < 0) return;
    if (rod) {
        ObjectRecord now;
        obj_record(Plr.plr_inv_id[slot], now);
        // Wear gathered on earlier trips snaps the hook here. Setting the grade to 1 sends the
        // player home without a catch, whatever was rolled.
        if (now.coverage[ROD_WEAR_BYTE] >= HOOK_SNAPS_AT) {
            wear_fishing_rod(slot, HOOK_SNAPS_AT);
            grade = 1;
        }
    }
    if (grade <= 1) {
        show_message(message_by_key("FISHING_NO_CATCH"));
        return;
    }
    int count = grade == 2 ? roll_dice(1) : roll_dice(2);
    if (!rod) count = 1;
    if (rod) {
        // Grade 2 adds 0 or 1 wear and grade 3 adds 0 to 2. This happens on successful trips; a
        // failed one has returned above.
        wear_fishing_rod(slot, random_below(grade));
        if (bait == 0) count = 1;
    }
    fishing_catch_result(fishing_x, fishing_y, count, rod ? FISH_BY_ROD : FISH_BY_SPEAR, Plr.hour, 0, bait);
}

void retrieve_fishing_net(int x, int y) {
    int i = -1;
    // No square given (x 0, or below): the net next to the player.
    if (x <= 0) i = net_next_to_player(&x, &y);
    else i = find_map_object(MK_NET, x, y);
    if (i < 0) {
        show_message(message_by_key("GOOF_NO_NET"));
        return;
    }
    const int pull_grade = clamp_grade(plr_use_skill(0, 0, "FISHING", -3));
    const int base = net_pulling_minutes(craftquality(cre_skill_level(-1, "FISHING"), pull_grade));
    // A copy, not a reference: the record in the table may change while time is spent, and the
    // copy serves afterwards to tell whether it is still the same net.
    const MapObject set = Data[i];
    int hours = 0;
    // Part hours are dropped, so a net pulled after 90 minutes counts as 1 hour. Without a stored
    // minute the whole days since setting count as 24 hours each.
    if (set.expire_minute != 0) hours = std::max(0, (Plr.total_minutes - int(set.expire_minute)) / 60);
    else hours = std::max(0, (Plr.days_played - set.day_stamp) * 1440 / 60);
    ObjectRecord net;
    obj_record(set.DATA, net);
    int fish = net_fish_count(set.subkind, hours, net.MAGIC);
    show_message(message_by_key("NET_PULL"));
    // The catch is worked out beforehand because each fish adds a minute to the work. An
    // interrupted pull leaves the net and its record where they were.
    if (!task_spend(base + (hours != 0 ? fish : 0), 0, "Retrieving the net", 0, false, TaskUndo{})) return;
    // The net may have been taken meanwhile.
    if (Data[i].TYPE != MK_NET || Data[i].DATA != set.DATA || Data[i].x != set.x || Data[i].y != set.y) {
        show_message(message_by_key("GOOF_NO_NET"));
        return;
    }
    // More fish and poor setting wear the net more, and the grade of pulling scales the sum. Ten
    // fish in a net set at grade 1 give 0.2 + 0.1 = 0.3, which becomes 0.6 for pulling at grade 0
    // and 0.1 at grade 3.
    double wear = fish / 50.0 + (set.subkind == 0 ? 0.2 : set.subkind == 1 ? 0.1 : 0.0);
    static const double by_pull[4] = {2.0, 1.5, 0.5, 1.0 / 3.0};
    wear *= by_pull[pull_grade];
    wear_object(net, 5, wear, 50);
    const int worn = obj_store_record(net);
    free_map_object(i);
    // If the worn record could not be stored, the player gets the net back with its old one.
    plr_give_item(worn > 0 ? worn : int(set.DATA), 1);
    // Up to 50 hours the catch is whole. From 51 to 96 half is left, rounded down but at least
    // one, so 5 become 2. From 97 on everything is lost.
    if (hours > 50) {
        if (fish == 0) {
            show_message(message_by_key("NET_NO_CATCH"));
        } else if (hours < 97) {
            show_message("!You find some of the fish in the net dead and spoiled, but some are good and edible.");
            if (fish > 1) fish /= 2;
        } else {
            show_message("!All the fish in the net appear to be dead and spoiled beyond edible.");
            fish = 0;
        }
        show_message("_You should probably check your nets more often.");
        // The player has been told already, so fishing_catch_result with its own message about an
        // empty net is skipped.
        if (fish == 0) return;
    }
    // The draw starts at the hour when the net was set and spreads over the hours it lay. Pulled
    // at 8 after 12 hours, it draws hours from 20 to 7.
    fishing_catch_result(x, y, fish, FISH_BY_NET, step_hour(Plr.hour, -hours), hours, 0);
}

void fishing_options_menu() {
    static const struct {
        int key;
        int activity;
    } rows[] = {{'1', 500}, {'2', 501}, {'3', 502}, {'H', 35}};
    menu_clear();
    for (const auto& r : rows) menu_add_action(activity_name(r.activity), r.key, r.activity);
    // Set around the run of the menu alone and put back to 0 after it, so that later menus do not
    // inherit it.
    menu_over_map = 1;
    menu_run("FISHING");
    menu_over_map = 0;
}

// These values live outside the player's record, so they have to be cleared separately. The old
// catch entries may stay, as a count of 0 hides them.
void reset_fishing() {
    catch_list_count = 0;
    rod_luck_until_minute = 0;
    rod_blessing_until_minute = 0;
    rod_blessing_state = 0;
}
