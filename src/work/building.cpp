// Building structures square by square, the work records of paused
// constructions (kind 126: structure in DATA and subkind, minutes needed in
// expire_minute, minutes spent in time_stamp), taking structures down, and
// the building options menu.
#include "work/building.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/debug_log.h"
#include "base/platform.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "body/body_condition.h"
#include "body/skills.h"
#include "creatures/village_reactions.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "game/turn_state.h"
#include "maps/map_change.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_types.h"
#include "objects/activities.h"
#include "objects/item_commands.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "objects/track_index.h"
#include "society/game_course.h"
#include "ui/catalogue.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "work/recipes.h"
#include "work/requirement_check.h"
#include "work/requirements.h"
#include "work/tool_rating.h"
#include "work/work_services.h"

namespace {

const char* stage_word(int share) {
    if (share > 80) return "finishing";
    if (share > 60) return "semi-finished";
    if (share > 40) return "half-finished";
    if (share > 20) return "partially built";
    return "initially prepared";
}

}  // namespace

const char* construction_stage_text(int index) {
    char* out = next_ring_text();
    if (!map_index_valid(index) || Data[index].TYPE != MK_BUILDING_WORK) return out;
    const MapObject& o = Data[index];
    const int needed = int(o.expire_minute);
    int share = needed > 0 ? int(std::ceil(double(o.time_stamp) * 100.0 / needed)) : 100;
    if (share > 100) share = 100;
    format_text(out, TEXT_RING_BYTES, "%s %s (under construction)", stage_word(share),
                lower_case_copy(terrain_name(o.DATA & 0xFF)));
    return out;
}

void free_kind126_objects_at(int x, int y) {
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i)
        if (Data[i].TYPE == MK_BUILDING_WORK && Data[i].x == x && Data[i].y == y) free_map_object(i);
}

void build_pause(int x, int y, int structure, int minutes_done, int minutes_needed) {
    char line[80];
    format_text(line, sizeof line, "build_pause (%d,%d) - mc: %d", x, y, structure);
    debug_log("building", line);
    format_text(line, sizeof line, "rakennusaika %d/%d", minutes_done, minutes_needed);
    debug_log("building", line);
    free_kind126_objects_at(x, y);
    const int i = put_object_on_map(MK_BUILDING_WORK, x, y, structure, 1);
    if (i == MAP_NO_RECORD) return;
    Data[i].expire_minute = uint32_t(minutes_needed < 0 ? 0 : minutes_needed);
    Data[i].time_stamp = minutes_done;
    Data[i].subkind = uint8_t(structure);
}

// ------------------------------------------------------------ building

namespace {

constexpr int TERRAIN_FLOOR = 95;
constexpr int TERRAIN_FRAMEWORK = 41;
constexpr int TERRAIN_DOOR = 254;
constexpr int TERRAIN_SHELTER = 31;
constexpr int SESSION_MOST = 720;
constexpr int STRAIN_DEFAULT = 5;
constexpr int COURSE_WALL = 17;
constexpr int COURSE_ENCLOSED = 38;
constexpr int COURSE_SHELTER = 9;
constexpr int COURSE_SHELTER_IN_FOREST = 24;

bool is_open(int x, int y) { return (terrain_flags_of(terrain_at(x, y)) & TF_OBSTACLE) == 0; }
bool is_roofed(int x, int y) { return (terrain_flags_of(terrain_at(x, y)) & TF_ROOF) != 0; }

bool is_indoor_furniture(int code) { return code == 4 || code == 5 || code == 19 || code == 28 || code == 240; }

// Where a kota part's framework centre must stand, relative to the part.
struct KotaReach {
    int code, x0, x1, y0, y1;
};
constexpr KotaReach kKotaReach[] = {
    {40, -1, 1, -1, 1},  {43, -2, 2, -2, 2},   {136, 1, 2, -1, 1},  {138, 1, 2, 1, 2},  {139, -2, -1, 1, 2},
    {140, 1, 2, -2, -1}, {141, -2, -1, -2, -1}, {142, -1, 1, 1, 2}, {143, -1, 1, -2, -1}, {144, -2, -1, -1, 1},
};

const KotaReach* kota_reach(int code) {
    for (const KotaReach& k : kKotaReach)
        if (k.code == code) return &k;
    return nullptr;
}

// Whether the name holds the word, whatever the case.
bool has_word(const char* name, const char* word) {
    // upper_case_copy answers one buffer of its own: the name is kept first.
    const char* upper_name = ring_copy(upper_case_copy(name));
    return std::strstr(upper_name, upper_case_copy(word)) != nullptr;
}

// The helpers that may assist: none or 0 one flag, up to three.
int assist_flags(const char* header) {
    const int n = std::atoi(tag_value(header, "assist", "0"));
    if (n <= 0) return TASK_COMPANIONS;
    if (n == 1) return TASK_COMPANIONS | TASK_HELP_ONE;
    if (n == 2) return TASK_COMPANIONS | TASK_HELP_TWO;
    return TASK_COMPANIONS | TASK_HELP_ONE | TASK_HELP_TWO;
}

int body_strain(const char* header) {
    const char* value = tag_value(header, "phys", nullptr);
    if (value == nullptr || value[0] < '0' || value[0] > '9') return STRAIN_DEFAULT;
    return std::clamp(std::atoi(value), 0, 9);
}

bool has_items(int x, int y) { return collect_pickable_at(x, y) > 0; }

// The placement rules of the structure at (x, y): true when it may stand
// there, else the player is told why.
bool placement_allowed(int code, int x, int y, const char* lower_name, bool indoors) {
    static const char* const kIndoors =
        "!You can build that only inside of a building, in a location that has a floor and ceiling present!";
    if (indoors && terrain_at(x, y) != TERRAIN_FLOOR) {
        show_message(kIndoors);
        return false;
    }
    if (const KotaReach* k = kota_reach(code)) {
        if (terrain_at(x, y) == TERRAIN_FRAMEWORK) {
            show_message("!The framework center here should be left open and intact.");
            return false;
        }
        if (!framework_center_in_rect(x + k->x0, y + k->y0, x + k->x1, y + k->y1)) {
            char line[200];
            format_text(line, sizeof line,
                        "!Placing %s there is either too far or incorrectly aligned from the framework center!",
                        lower_name);
            show_message(line);
            return false;
        }
    }
    if (is_indoor_furniture(code)) {
        if (terrain_at(x, y) == TERRAIN_FLOOR) return true;
        show_message(kIndoors);
        return false;
    }
    if (code == TERRAIN_FLOOR) {
        int roofed = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) roofed += is_roofed(x + dx, y + dy);
        if (is_open(x, y) && roofed >= 3) return true;
        show_message(
            "!You can't build a ceiling there yet! There needs to be more solid structures, walls or surrounding "
            "ceiling around first.");
        return false;
    }
    if (code == TERRAIN_DOOR) {
        const int solid = !is_open(x + 1, y) + !is_open(x - 1, y) + !is_open(x, y + 1) + !is_open(x, y - 1);
        if (solid >= 2) return true;
        show_message("!You can build a door only to a location in between two solid walls or structures!");
        return false;
    }
    if (code == TERRAIN_FRAMEWORK) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (!is_open(x + dx, y + dy)) {
                    show_message(
                        "!The chosen location being the framework center there should also be open area all around "
                        "it!");
                    return false;
                }
        return true;
    }
    if (is_open(x, y)) return true;
    show_message("!The location must be an open area and free of obstacles!");
    return false;
}

// The requirement lines of the entry into the tables: building asks for
// every line, and work continued only for the tools (the materials went
// into the structure when it began); taking the structure down reads every
// line, and its materials (the used-up lines) are what it gives back.
void read_building_lines(const RecipeEntry& entry, bool continuing, bool deconstructing) {
    clear_requirement_tables();
    bool first = true;
    for (const auto& line : entry.lines) {
        if (line[0] != '{') continue;
        debug_log("building", first ? "reading first tekodata entry" : "read next Tekodata");
        first = false;
        clear_requirement_scratch();
        parse_requirement_field(line);
        const bool material = requirement_scratch.remove != 0;
        if (!deconstructing && continuing && material) continue;
        // A material becomes part of the structure where it stands.
        if (material) requirement_scratch.placed = 1;
        if (add_requirement() == 0) break;
    }
}

void debug_line(const char* text) { debug_log("building", text); }

}  // namespace

int build_structure(int structure, int deconstruct) {
    char line[200];
    format_text(line, sizeof line, "rakenna: [%d] pura: [%d]", structure, deconstruct);
    debug_line(line);
    const bool deconstructing = deconstruct != 0;
    int code = structure;
    int x = 0, y = 0;
    int record = -1;
    int done_before = 0, needed = 0;
    if (!deconstructing) {
        if (world_map_refusal()) return 0;
        if (!screen_hooks.choose_target_location(6, code == 0 ? "work under construction" : "location of construction"))
            return 0;
        x = target_x;
        y = target_y;
        record = find_map_object(MK_BUILDING_WORK, x, y);
        if (record >= 0) {
            const int building = Data[record].DATA & 0xFF;
            if (code != 0 && building != code) {
                format_text(line, sizeof line, "!Not possible! There's %s.", construction_stage_text(record));
                show_message(line);
                return 0;
            }
            code = building;
            char told[300];
            show_message(fill_message_format(told, sizeof told, message_by_key("BIY_CONTINUE"),
                                             {construction_stage_text(record)}));
            needed = int(Data[record].expire_minute);
            done_before = Data[record].time_stamp;
            format_text(line, sizeof line, "#%d MCinprocess %d,%d", record, x, y);
            debug_line(line);
            format_text(line, sizeof line, "spent: %d needed: %d", done_before, needed);
            debug_line(line);
        } else if (code == 0) {
            show_message("!There's nothing to continue, nothing under construction.");
            return 0;
        }
        if (code == TERRAIN_FLOOR && terrain_at(x, y) == TERRAIN_FLOOR) {
            show_message("!There's a built structure already!");
            return 0;
        }
    }
    const bool continuing = record >= 0;

    // The entry named as the structure's terrain.
    char name[60];
    copy_text(name, terrain_name(code));
    debug_line("searching tekodata header for:");
    debug_line(name);
    static RecipeEntry entry;
    if (code <= 0 || name[0] == 0 || !read_tekodata_entry(RECIPE_BIY, name, entry)) {
        show_message(deconstructing ? "!That is something you can't deconstruct!" : "!Error! Object header not found!");
        return 0;
    }
    debug_line("header got:");
    debug_line(entry.header);
    read_building_lines(entry, continuing, deconstructing);
    const int strain = body_strain(entry.header);
    const int assist = assist_flags(entry.header);
    if (deconstructing) {
        debug_line("pura_esinetarvinta done");
        return std::max(1, recipe_work_minutes(entry.header));
    }

    if (check_physical_requirements(-1, PHYSREQ_STANCE | PHYSREQ_BOTH_ARMS | PHYSREQ_BOTH_HANDS, 0, "build that"))
        return 0;
    const bool indoors = std::strstr(entry.header, "[indoors]") != nullptr;
    if (!placement_allowed(code, x, y, lower_case_copy(name), indoors)) return 0;
    if (has_items(x, y)) {
        show_message("!The chosen location must be clear of any objects.");
        return 0;
    }
    if (!Kay_Tarvikelista(name)) return 0;

    // The work: the whole of it, or what is left; at most half a day a time.
    if (!continuing) {
        const int pace = plr_use_skill(0, 0, "BUILDING", 0);
        needed = std::max(1, TYOAIKA_mod(recipe_work_minutes(entry.header), rate_tools(-1), pace));
    }
    const int left = std::max(0, needed - done_before);
    const int session = std::min(left, SESSION_MOST);
    format_text(line, sizeof line, "leftmins: %d spentmins: %d", left, done_before);
    debug_line(line);
    screen_hooks.show_command_line("BUILDING");
    show_message("You start building...");
    copy_text(task_sound_name, "TREECHOP");
    Plr.exertion = uint8_t(strain);
    const int completed = spend_time_on_task(0, session, "BUILDING", 0, assist);
    const int spent = completed ? session : std::min(task_minutes_spent, session);
    if (!completed && spent <= 0) {
        restore_collect_snapshot();
        return 0;
    }
    const bool finished = done_before + spent >= needed;
    if (!finished) {
        if (record < 0) {
            build_pause(x, y, code, done_before + spent, needed);
        } else {
            Data[record].time_stamp += spent;
            format_text(line, sizeof line, "after add spent: %d needed: %d", Data[record].time_stamp, needed);
            debug_line(line);
        }
    }
    place_reserved_items(x, y, code);
    consume_reserved_ground_items();
    drop_collect_snapshot();
    if (!finished) {
        view_rebuild_request = 1;
        return 0;
    }

    free_kind126_objects_at(x, y);
    set_terrain_at(x, y, uint8_t(code));
    if (in_world_grid(x, y)) cover_layer[map_index(x, y)] &= uint8_t(~COVER_SURFACE_MASK);
    show_message(code == TERRAIN_FRAMEWORK
                     ? "Ok. Kota may be now built around the framework in a free form with maximum diameter of six "
                       "meters from wall to wall."
                     : "Ok. You finish the current building job.");
    if (has_word(name, " wall") || has_word(name, " corner")) report_game_course_event(COURSE_WALL);
    if (compute_room_temperature(player_x, player_y) & 1) report_game_course_event(COURSE_ENCLOSED);
    if (code == TERRAIN_SHELTER) {
        report_game_course_event(COURSE_SHELTER);
        const int under = terrain_at(player_x, player_y);
        if (under == 10 || under == 13) report_game_course_event(COURSE_SHELTER_IN_FOREST);
    }
    view_rebuild_request = 1;
    return 1;
}

void building_options_menu() {
    menu_clear();
    menu_add('W', "Wooden building");
    menu_set_topic("BUILDINGS");
    menu_add('K', "Kota");
    menu_set_topic("KOTA");
    menu_add_action(activity_name(15), 'O', 15);
    menu_set_topic("POST SPRUCE");
    build_recipe_menu("biy_", "BUILDING", "");
    menu_add(' ', "");
    menu_add_action(activity_name(601), 'P', 601);
    menu_add_action(activity_name(600), 'D', 600);
    menu_add(' ', "");
    menu_add('?', "General building information");
    menu_set_default_topic("BUILDING");
    const int key = menu_run("BUILDING OPTIONS");
    if (key == 'W' || key == 'K') {
        menu_clear();
        build_recipe_menu("biy_", "", key == 'W' ? "building" : "kota");
        menu_set_default_topic("BUILDING");
        menu_run(key == 'W' ? "WOODEN BUILDING" : "KOTA");
    } else if (key == '?' && command_menu_services.open_encyclopedia) {
        command_menu_services.open_encyclopedia("BUILDING");
    }
}

// ------------------------------------------------------------ taking down

namespace {

constexpr int MISCHIEF_DECONSTRUCTING = 600;
constexpr int MISCHIEF_SEVERITY = 5;
constexpr int DEFAULT_TAKING_DOWN_MINUTES = 5;
constexpr int TERRAIN_FLAG_SOLID = TF_OBSTACLE;

const char* const kNothingThere = "!There's nothing you could deconstruct there.";

// Whether something solid that the framework may hold up stands in the
// 3 x 3 block around it.
bool framework_supports(int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (terrain_flags_of(terrain_at(x + dx, y + dy)) & TERRAIN_FLAG_SOLID) return true;
    return false;
}

// The materials set aside in the structure at (x, y) become things lying
// there again: those tagged with its code, or with a structure whose name
// the structure's own name matches as a pattern. How many records.
int free_structure_materials(int x, int y, int code, const char* name) {
    int found = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE != MK_SET_ASIDE || o.x != x || o.y != y) continue;
        const bool ours = o.subkind == code || match_wildcards(name, terrain_name(o.subkind));
        if (!ours) continue;
        set_map_object_kind(i, MK_ITEM);
        Data[i].subkind = 0;
        Data[i].expire_minute = 0;
        track_index_note(i);
        ++found;
    }
    return found;
}

// A structure with no materials set aside in it (one that stood there from
// the start) gives back what its recipe uses up, each as the first item
// type that meets the line.
void lay_recipe_materials(int x, int y, int code) {
    if (build_structure(code, 1) == 0) return;
    for (int row = 0; row < REQUIREMENT_ROWS && requirements[row].type != 0; ++row) {
        const Requirement& line = requirements[row];
        if (!line.remove) continue;
        int type_id;
        if (line.type == REQUIREMENT_NAMED_ITEM) {
            char wanted[sizeof line.item_name + 1];
            copy_field(wanted, sizeof wanted, line.item_name, sizeof line.item_name);
            type_id = item_type_by_name(wanted);
        } else {
            type_id = first_template_meeting(line.type);
        }
        if (!obj_id_is_valid(type_id)) continue;
        if (put_object_on_map(MK_ITEM, x, y, type_id, std::max(1, line.count)) == MAP_NO_RECORD) warn_map_item_limit();
    }
    clear_requirement_tables();
}

}  // namespace

int deconstruct_structure(int x, int y, int worker) {
    const bool player = worker < 0;
    // 1. The cell: an x of 0 gives none, and the player is asked for it; a
    // creature names the cell it works on, and without one does nothing.
    if (x <= 0 || y < 0) {
        if (!player || !screen_hooks.choose_target_location(6, "what to deconstruct")) return 0;
        x = target_x;
        y = target_y;
    }
    // 2. A construction under way stands for its own structure.
    char line[200];
    const int record = find_map_object(MK_BUILDING_WORK, x, y);
    int code = terrain_at(x, y);
    int spent = 0, left = 0;
    if (record >= 0) {
        code = Data[record].DATA & 0xFF;
        spent = Data[record].time_stamp;
        left = int(Data[record].expire_minute) - spent;
        format_text(line, sizeof line, "spent: %d left: %d", spent, left);
        debug_message(line);
    }
    // Only a structure standing on the cell gives way to ground; forest,
    // water and the like have no recipe and are never taken down.
    const bool standing = terrain_at(x, y) == code;
    char name[60];
    copy_text(name, lower_case_copy(terrain_name(code)));
    static RecipeEntry entry;
    if (code <= 0 || !read_tekodata_entry(RECIPE_BIY, terrain_name(code), entry)) {
        if (player) show_message(kNothingThere);
        return 0;
    }
    // 3. The ground left behind.
    const int ground = is_indoor_furniture(code) ? TERRAIN_FLOOR : TERRAIN_GROUND;
    // 4. The time: two thirds of the building's, or the work a construction
    // under way holds.
    int minutes = DEFAULT_TAKING_DOWN_MINUTES;
    if (player) {
        const int building = build_structure(code, 1);
        clear_requirement_tables();
        if (building == 0) {
            show_message(kNothingThere);
            return 0;
        }
        minutes = int(std::ceil(building / 1.5));
    }
    if (record >= 0 && (spent != 0 || left != 0)) minutes = std::max(0, spent);
    // 5. A framework that holds up a kota stays.
    if (code == TERRAIN_FRAMEWORK && framework_supports(x, y)) {
        if (player) show_message("!The framework may not be disassembled as long as it's supporting construction!");
        return 0;
    }
    // 6. The work, a mischief on a village's land.
    if (player) {
        village_note_mischief(0, MISCHIEF_DECONSTRUCTING, 0, MISCHIEF_SEVERITY);
        const bool done = minutes <= 0 || spend_time_on_task(0, minutes, "DECONSTRUCTING", 0, TASK_LONG_RESUMABLE0);
        if (!done) {
            const int elapsed = std::clamp(int(task_minutes_spent), 0, minutes);
            // The record is found anew: the world went on meanwhile.
            const int work = record >= 0 ? find_map_object(MK_BUILDING_WORK, x, y) : MAP_NOT_FOUND;
            if (work >= 0) Data[work].time_stamp = std::max(0, Data[work].time_stamp - elapsed);
            else build_pause(x, y, code, minutes - elapsed, minutes);
            view_rebuild_request = 1;
            return 0;
        }
    }
    // 7. The cell is cleared and the materials lie there again.
    free_kind126_objects_at(x, y);
    if (standing) set_terrain_at(x, y, uint8_t(ground));
    // 8. What stood there from the start gives back its recipe's materials.
    if (free_structure_materials(x, y, code, name) == 0) lay_recipe_materials(x, y, code);
    // 9. The player is told of the player's own work.
    if (player) {
        format_text(line, sizeof line, "You successfully deconstructed the %s.", name);
        show_message(line);
    }
    view_rebuild_request = 1;
    return 1;
}
