// Filling the tables through which the lower floors ask the higher ones.
#include "shell/connect.h"

#include "base/debug_log.h"
#include "base/fatal.h"
#include "base/platform.h"
#include "base/text_ring.h"
#include "creatures/creature_services.h"
#include "creatures/creature_table.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/shell_hooks.h"
#include "game/turn_state.h"
#include "maps/culture_regions.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "objects/item_commands.h"
#include "objects/map_object_table.h"
#include "objects/object_looks.h"
#include "screens/far_look.h"
#include "screens/info_screens.h"
#include "screens/map_panel.h"
#include "screens/side_panel.h"
#include "screens/sky.h"
#include "screens/targets.h"
#include "society/standing.h"
#include "society/villages.h"
#include "shell/game_start.h"
#include "shell/scenarios.h"
#include "ui/catalogue.h"
#include "ui/input.h"
#include "ui/encyclopedia.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "maps/weather_messages.h"
#include "ui/sound.h"
#include "ui/notices.h"

// Connects the lower layers to the upper ones by storing functions in tables and hooks that the
// lower layers own, so those can ask for names, player data, drawing and choices without including
// upper headers. Where a function does not fit its slot as it is, a small adapter reads the player
// record or a table and returns plain values or text. connect_floors has to run before code that
// relies on these slots. The assertion stops the build if the two numberings of the standing
// categories drift apart, since category numbers cross the border without translation.
static_assert(CATALOGUE_STANDING_TRADE == STANDING_TRADE && CATALOGUE_STANDING_THEFT == STANDING_THEFT &&
                  CATALOGUE_STANDING_MISCHIEF == STANDING_MISCHIEF && CATALOGUE_STANDING_HELP == STANDING_HELP,
              "the catalogue numbers the standing categories as the villages do");

namespace {

// ------------------------------------------------------------ the exit

void close_sound_on_exit() {
    // The exit can come before sound was started or with it off, and then there is nothing to
    // close.
    if (sound_on) close_audio();
}

// ------------------------------------------------------------ the logs

void game_time_now(int* day, int* hour, int* minute) {
    *day = Plr.day;
    *hour = Plr.hour;
    *minute = Plr.minute;
}

// Fills a caller's record with the folder, the date and the place at the moment of the call;
// nothing is kept between calls.
void message_log_stamp_now(MessageLogStamp& out) {
    // The log lies in the character's folder, whose name is the character's
    // own made plain ("\xD6rn" lives in "0xd6RN"); before the folder is named,
    // the name is the folder's. No character, no folder.
    if (Plr.name[0] && character_name[0])
        copy_field(out.folder, sizeof out.folder, character_name, sizeof character_name);
    else
        copy_field(out.folder, sizeof out.folder, Plr.name, sizeof Plr.name);
    out.day = Plr.day;
    out.month = Plr.month;
    out.winters = Plr.winters;
    out.hour = Plr.hour;
    // World cells, not squares of the local map, so an entry's place means the same wherever it
    // was written.
    out.world_x = plr_world_x();
    out.world_y = plr_world_y();
}

// ------------------------------------------------------- the catalogue

int player_sex() { return Plr.sex; }

// Returns a copy in a ring buffer, so the text lasts only until the ring comes round to that slot;
// keep a copy if it is needed longer. The field's size is passed along to bound the read.
const char* player_first_name() {
    char* name = next_ring_text();
    copy_field(name, TEXT_RING_BYTES, Plr.name, sizeof Plr.name);
    return name;
}

const char* standing_title(int category) {
    // Only 0 to 5 index the table. Other numbers give an empty text, so the caller always gets a
    // usable pointer.
    if (category < 0 || category >= 6) return "";
    return talk_standing.category[category].phrase;
}

int standing_level(int category) {
    // The overall and familiarity codes are not table rows, so they are answered before the range
    // test. An unknown category gets level 3 instead of reading outside the table.
    if (category == CATALOGUE_STANDING_OVERALL) return talk_standing.overall_level;
    if (category == CATALOGUE_STANDING_FAMILIARITY) return talk_standing.familiarity_level;
    if (category < 0 || category >= 6) return 3;
    return talk_standing.category[category].level;
}

// Works in two steps: the creature's direction from the player as a number, then the word for it.
const char* direction_to_creature(int creature) { return direction_word(cre_direction_from_player(creature)); }
// Passes every argument explicitly, because default arguments are not carried through a function
// pointer.
const char* item_name(int item, int count, int flags) { return obj_name(item, count, flags); }
const char* item_name_with_unit(int item, int count, int flags) { return obj_name_with_unit(item, count, flags); }
int creature_is_female(int creature) { return cre_is_female(creature); }
const char* name_of_creature(int creature, int flags) { return creature_name(creature, flags); }

// ---------------------------------------------------- the command menu

const char* terrain_tile(int code) {
    // Terrain codes run from 0 to 255; 300, for example, gives an empty tile name. A valid one is
    // copied into a ring buffer, with the same short life as the player's name.
    if (code < 0 || code > 255) return "";
    char* tile = next_ring_text();
    copy_field(tile, TEXT_RING_BYTES, TerrainTypes[code].tile, sizeof TerrainTypes[code].tile);
    return tile;
}

// ---------------------------------------------------------- the sound

SoundListener player_listening() { return SoundListener{player_x, player_y, facing}; }

}  // namespace

// Only assigns and calls none of the functions, so running it again sets the same values. A new
// slot in one of these tables needs its line here, or it keeps its initial value.
void connect_floors() {
    exit_services.show_fatal_text = show_fatal_text;
    exit_services.close_sound = close_sound_on_exit;
    input_notice = show_message;
    debug_game_time = game_time_now;
    message_log_stamp = message_log_stamp_now;

    // A reference, so the assignments below fill the global table itself.
    CatalogueQuestions& q = catalogue_questions;
    q.player_sex = player_sex;
    q.player_first_name = player_first_name;
    q.address_term = plr_address_term;
    q.standing_title = standing_title;
    q.standing_level = standing_level;
    q.direction_to_creature = direction_to_creature;
    q.item_name = item_name;
    q.item_name_with_unit = item_name_with_unit;
    q.creature_class = cre_class;
    q.creature_is_female = creature_is_female;
    q.creature_kind = creature_kind;
    q.creature_name = name_of_creature;
    q.creature_aggression_sound = cre_aggression_sound;
    q.creature_sound = cre_sound;

    command_menu_services.terrain_name = terrain_name;
    command_menu_services.terrain_tile = terrain_tile;
    // The lambda captures nothing and hands all three arguments on unchanged.
    command_menu_services.perform_activity = [](int code, int argument, const char* data) {
        perform_activity(code, argument, data);
    };
    command_menu_services.is_topic = is_encyclopedia_topic;
    command_menu_services.show_topic_hint = show_topic_hint;
    command_menu_services.open_encyclopedia = infobrowser;

    // The listener is a function, not a stored position, so each question gets the player's
    // current square and facing.
    sound_listener = player_listening;
    ambience_chooser = play_weather_ambience;
    sounds_playing = playing_samples;

    screen_hooks.refresh_status_panel = refresh_status_panel;
    screen_hooks.draw_movement_box = draw_movement_box;
    screen_hooks.draw_sky_indicator = draw_sky_indicator;
    screen_hooks.show_arrival_picture = show_arrival_picture;
    screen_hooks.show_command_line = show_command_line;
    screen_hooks.describe_location_contents = describe_location_contents;
    screen_hooks.choose_adjacent_square = choose_adjacent_square;
    screen_hooks.choose_target_location = choose_target_location;
    screen_hooks.choose_creature_at = choose_creature_at;
    screen_hooks.choose_open_location = choose_open_location;
    screen_hooks.mark_sound_clue = mark_sound_clue;
    screen_hooks.show_armour_item = armour_item_screen;
    screen_hooks.draw_map_info_panel = update_map_info_panel;
    screen_hooks.choose_work_location = choose_work_location;
    screen_hooks.show_missile_in_flight = show_missile_in_flight;
    // The lower layers ask for one redraw and get two: the side panel first, then the status panel
    // refreshed after it.
    screen_hooks.draw_side_panel = [] {
        draw_side_panel();
        refresh_status_panel();
    };
    screen_hooks.draw_wounds_page = draw_wounds_page;
    // The same function that the command preparation runs for a pending scenario.
    shell_hooks.apply_startup_scenario = run_start_scenario;
    shell_hooks.choose_game_course = select_game_course;
    shell_hooks.select_startup_scenario = select_and_run_start_scenario;

    // Lets the creature tasks follow when map objects get new numbers.
    map_objects_renumbered = creature_tasks_renumbered;
}
