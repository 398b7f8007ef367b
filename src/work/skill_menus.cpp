// Skills used by name, the option menus they open and the small tasks they
// start.
#include "work/skill_menus.h"

#include <cstring>

#include "base/platform.h"
#include "base/files.h"
#include "base/tag_text.h"
#include "body/body_queries.h"
#include "body/work_body_services.h"
#include "creatures/creature_files.h"
#include "creatures/creature_names.h"
#include "creatures/creature_services.h"
#include "creatures/creature_traits.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_queries.h"
#include "maps/weather.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "society/quest_commands.h"
#include "ui/catalogue.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "ui/prompts.h"
#include "work/cooking.h"
#include "work/herblore.h"
#include "work/recipes.h"
#include "work/requirement_check.h"
#include "work/requirements.h"
#include "work/tool_rating.h"
#include "work/work_services.h"
#include "work/work_tasks.h"

namespace {

// The skills a player never uses by choice: they work by themselves when a
// fight or a trip on skis needs them.
constexpr const char* AUTOMATIC_SKILLS =
    "UNARMED SHIELD DODGE KNIFE DAGGER SWORD BOW CROSSBOW CLUB FLAIL WHIP AXE SPEAR SKIING";

// The target chooser's mode: a direction key picks the neighbour at once.
constexpr int PICK_A_DIRECTION = 2;

// Plain case-sensitive substring search, so a route may hold just the stem of a name: "TIMBERC" is
// found in "TIMBERCRAFT".
bool names(const char* skill, const char* word) { return std::strstr(skill, word) != nullptr; }

// One row: the key that picks it and the activity number, which gives both the row's text and what
// the row starts.
struct MenuRow {
    int key;
    int activity;
};

// One option menu: its rows are the activities' own names.
void run_option_menu(const char* title, const char* topic, const MenuRow* rows, int count) {
    menu_clear();
    for (int i = 0; i < count; ++i) menu_add_action(activity_name(rows[i].activity), rows[i].key, rows[i].activity);
    // A null topic leaves the default topic unset here; the timbercraft menu passes none.
    if (topic) menu_set_default_topic(topic);
    // Raised before the menu runs and not lowered here, so the value left behind afterwards is up
    // to each caller.
    menu_over_map = 1;
    menu_run(title);
}

// Unlike the fixed tables of run_option_menu, the rows here come from build_recipe_menu, and the
// map flag is lowered again once the menu returns.
void carpentry_menu() {
    menu_clear();
    build_recipe_menu("diy_", "CARPENTRY", "allmenu");
    menu_over_map = 1;
    menu_run("CARPENTRY OPTIONS");
    menu_over_map = 0;
}

// On the world map this starts a search; on the ground it looks at the player's own square
// instead.
void tracking_command() {
    if (is_world_map()) search_tracks_on_world_map(0);
    else examine_tracks_at(player_x, player_y, 1);
}

// The remembered grade belongs to one calendar day.
int calendar_day_key() { return int(Plr.winters) * 360 + (int(Plr.month) - 1) * 30 + int(Plr.day); }

// The ice cover next to the player that a hole can be cut in: an old hole
// freezing over, in view, one beside the player before one underfoot.
bool ice_cover_near(int* out_x, int* out_y) {
    int i = find_object_kind_near_player(MK_REFREEZING_HOLE, 1);
    if (i < 0) i = find_object_kind_near_player(MK_REFREEZING_HOLE, 0);
    // The out values stay unwritten on failure, so the caller must test the result before using
    // them.
    if (i < 0) return false;
    *out_x = Data[i].x;
    *out_y = Data[i].y;
    return true;
}

// The route of a skill: the first whose word the skill's name holds.
struct SkillRoute {
    const char* word;
    // When set, use_skill_command asks world_map_refusal first and does not run the route if that
    // refuses.
    bool local_only;
    // A plain function pointer, which works because the lambdas in the table capture nothing. Its
    // result becomes the result of use_skill_command.
    int (*run)();
};
// Searched from the top, and the first match ends the search. An entry whose word also occurs in
// another skill's name must therefore stand below that skill's own entry.
const SkillRoute skill_routes[] = {
    {"HERBLORE", false, [] { examine_with_herblore(); return 0; }},
    {"FISHING", true, [] { work_options_menu("FISHING"); return 0; }},
    {"RITUAL", false,
     [] {
         // The flag is up just for the length of the spell command. It must be lowered before
         // returning, which is why the result is held in a local first.
         spell_from_skill_menu = 1;
         const int performed = perform_spell_command();
         spell_from_skill_menu = 0;
         return performed;
     }},
    {"AGRICULTURE", true, [] { agriculture_menu(); return 0; }},
    {"BUILDING", true, [] { work_options_menu("BUILDING"); return 0; }},
    {"WEATHERLORE", false, [] { predict_weather(); return 0; }},
    {"SWIMMING", true, [] { start_swimming(0, 0); return 0; }},
    {"CLIMBING", true, [] { do_climbing(0, 0); return 0; }},
    {"TIMBERC", true, [] { timbercraft_menu(); return 0; }},
    {"TRAPPING", true, [] { work_options_menu("TRAPPING"); return 0; }},
    {"TEXTILECRAFT", true, [] { work_options_menu("TEXTILECRAFT"); return 0; }},
    {"CARPENTRY", false, [] { carpentry_menu(); return 0; }},
    {"HIDEWORKIN", false, [] { hidework_menu(); return 0; }},
    {"TRACKING", false, [] { tracking_command(); return 0; }},
    {"PHYSICIAN", false, [] { treat_wounds_command(); return 0; }},
    {"COOKERY", false, [] { return cookery_menu(); }},
};

}  // namespace

int use_skill_command(const char* skill) {
    if (!skill || !skill[0]) return 0;
    // The search runs the other way round from names(): the skill is looked for inside the list,
    // so a name has to occur there whole.
    if (std::strstr(AUTOMATIC_SKILLS, skill)) {
        show_message("*SB");
        return 0;
    }
    for (const SkillRoute& route : skill_routes) {
        // "TIMBERCRAFT" passes the eight entries from HERBLORE to CLIMBING and stops at TIMBERC.
        if (!names(skill, route.word)) continue;
        // This work is done on the ground, not on the world map.
        if (route.local_only && world_map_refusal()) return 0;
        return route.run();
    }
    // A skill without a route does nothing and gives no message.
    return 0;
}

// The names are compared whole here, not by substring as in the routes; another name opens no
// menu.
void work_options_menu(const char* name) {
    if (!name) return;
    if (std::strcmp(name, "BUILDING") == 0) building_options_menu();
    else if (std::strcmp(name, "TEXTILECRAFT") == 0) textilecraft_options_menu();
    else if (std::strcmp(name, "TRAPPING") == 0) trap_menu();
    else if (std::strcmp(name, "FISHING") == 0) fishing_options_menu();
}

void timbercraft_menu() {
    static const MenuRow rows[] = {{'F', 1}, {'C', 3}, {'S', 4}, {'L', 2}, {'B', 6}, {'P', 5}, {'T', 32}};
    run_option_menu("Timbercraft option", nullptr, rows, int(sizeof rows / sizeof *rows));
    // Lowered after the menu, whereas the agriculture and hidework menus leave the flag at 1.
    menu_over_map = 0;
}

void agriculture_menu() {
    static const MenuRow rows[] = {{'S', 30}, {'P', 31}, {'H', 29}, {'T', 28}, {'G', 27}};
    run_option_menu("Agriculture option", "AGRICULTURE", rows, int(sizeof rows / sizeof *rows));
    menu_over_map = 1;
}

void hidework_menu() {
    static const MenuRow rows[] = {{'S', 36}, {'C', 43}, {'U', 37}, {'T', 38}, {'D', 39}};
    run_option_menu("Hidework option", "HIDEWORKING", rows, int(sizeof rows / sizeof *rows));
    menu_over_map = 1;
}

// The steps go from free to costly: the place, the ice, the body and the tool are settled before
// time is spent, and the map changes last. Each refusal before that leaves the ice as it was.
void make_ice_hole() {
    if (world_map_refusal()) return;
    int x = 0, y = 0;
    // An old hole freezing over is taken without asking; the player is asked for a direction when
    // none is near.
    if (!ice_cover_near(&x, &y)) {
        if (!screen_hooks.choose_target_location(PICK_A_DIRECTION, "where to make a hole")) return;
        x = target_x;
        y = target_y;
    }
    const int thickness = ice_holding_at(x, y);
    if (thickness <= 0) {
        show_message("!There's no ice!");
        return;
    }
    // A true result means the body cannot do the work, so the task ends here.
    if (task_body_check(-1, 36, 5, 35, false)) return;

    // Thin ice gives way to anything: only thicker ice asks for a tool.
    int suitability = 100;
    // Below 10 no requirement is set up and the suitability stays at 100, so the tool does not
    // affect the time.
    if (thickness >= 10) {
        clear_requirement_tables();
        clear_requirement_scratch();
        requirement_scratch.type = SUIT_ICE_HOLE;
        requirement_scratch.rating_type = SUIT_ICE_HOLE;
        add_requirement();
        if (!Kay_Tarvikelista(activity_name(35))) return;
        suitability = task_tool_suitability(-1);
    }
    // Whole-number division: a thickness of 19 gives 57 / 60 = 0 minutes, 20 gives 1 and 100 gives
    // 5, before the suitability is applied.
    int minutes = TYOAIKA_mod(thickness * 3 / 60, suitability, GRADE_SUCCESS);
    int seconds = 0;
    // Without this, thin ice would take no time at all, so the work is counted in seconds instead.
    if (minutes == 0) {
        seconds = random_below(3) * 10 + 20;
        // A body that can barely do it is slower, never faster than a sound one.
        if (task_slow_flag) seconds *= 3;
    } else if (task_slow_flag) {
        // The seconds must be taken from the minutes before these are tripled: 2 minutes become 6
        // minutes and 18 seconds, while the other order would give 54 seconds.
        seconds = 9 * minutes;
        minutes *= 3;
    }
    task_set_exertion(-1, EXERTION_HARD);
    // When the time was not spent to its end, no hole is made.
    if (!task_spend(minutes, seconds, activity_name(35), 0, true, TaskUndo{})) return;
    do_break_ice(x, y);
    show_message("You made a hole in the ice.");
}

void predict_weather() {
    // Winter 2, month 3, day 5 gives 720 + 60 + 5 = 785, so the same date in another winter has
    // another key.
    const int today = calendar_day_key();
    if (Plr.weatherlore_day != today) {
        Plr.weatherlore_grade = uint8_t(plr_use_skill(0, 0, "WEATHERLORE", 0));
        // Stored before the time is spent, so an attempt broken off still uses up the day's roll,
        // and a later one that day reuses the grade.
        Plr.weatherlore_day = today;
    }
    show_message(":You attempt to predict the weather...");
    if (!spend_time_on_task(0, 1, "PREDICTING THE WEATHER", 0, TASK_FINE_TICKS)) return;
    // Counts from 1 with months of 30 days: day 5 of month 3 is 5 + 90 - 30 = 65.
    const int day_of_year = int(Plr.day) + 30 * int(Plr.month) - 30;
    char line[700];
    format_text(line, sizeof line, ":%s", weather.weather_forecast_text(Plr.weatherlore_grade, day_of_year, Plr.hour));
    show_message(line);
    show_message("_That's how you think the weather will be like.");
}

int worst_bleeding_wound_ahead(int* out_creature, int* out_slot) {
    int x = 0, y = 0;
    task_cell_ahead(-1, &x, &y);
    int patient = -1, wound = -1, worst = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        // Creature objects carry their creature number raised by 1000, so a value of 1003 means
        // Cre[3]; smaller values are passed over.
        if (o.TYPE != MK_CREATURE || o.x != x || o.y != y || o.DATA < 1000) continue;
        const int c = o.DATA - 1000;
        if (!cre_slot_valid(c) || !(cre_is_companion(c) || cre_is_own_animal(c))) continue;
        for (int slot = 0; slot < 20; ++slot) {
            const int bleeding = Cre[c].wounds[CW_BLEEDING][slot];
            // Starting from 0 with a strict comparison, a slot that does not bleed is never
            // picked.
            if (bleeding > worst) {
                worst = bleeding;
                patient = c;
                wound = slot;
            }
        }
    }
    // Either pointer may be null. When nothing bleeds both values are -1.
    if (out_creature) *out_creature = patient;
    if (out_slot) *out_slot = wound;
    return patient >= 0 ? 1 : 0;
}

void treat_wounds_command() {
    int patient = -1, wound = -1;
    if (worst_bleeding_wound_ahead(&patient, &wound)) {
        char line[200];
        format_text(line, sizeof line, ":You see %s is bleeding.", creature_name(patient, NAME_DEFINITE));
        show_message(line);
        // Set before the text is looked up, since the <npc> tag in it refers to this creature.
        msg_npc = patient;
        char whose[64];
        copy_text(whose, message_by_key("PP_GEN:<npc>"));
        format_text(line, sizeof line, "Try to treat %s wounds?", whose);
        if (ask_yes_no(line)) {
            treat_wound(patient, wound);
            return;
        }
    }
    // Reached both when no companion or own animal ahead bleeds and when the player answers no.
    treat_wound_chosen_on_injuries_screen();
}
