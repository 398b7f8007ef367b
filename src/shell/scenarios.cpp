// The new world's files, start-up scenarios, the game course, starting gear
// and the portrait lists.
#include "shell/scenarios.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/culture_gear.h"
#include "mapgen/world_gen.h"
#include "screens/info_screens.h"
#include "screens/worldgen_screen.h"
#include "objects/flora.h"
#include "work/herblore.h"
#include "objects/inventory.h"
#include "objects/item_catalogue.h"
#include "objects/object_store.h"
#include "society/game_course.h"
#include "base/config.h"
#include "base/debug_log.h"
#include "shell/creation.h"
#include "shell/ending.h"
#include "shell/game_loop.h"
#include "game/player.h"
#include "game/save_set.h"
#include "game/turn_state.h"
#include "ui/message_line.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "base/files.h"
#include "ui/font.h"
#include "ui/gfx.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "base/platform.h"
#include "base/tag_text.h"

// Carries a new character from its folder to a playable start, and serves the scenario screen of a
// running game too. prepare_new_world is the spine: it clears leftovers, has the world made, lets
// a scenario be picked and confirmed, sets the player's place and writes the item and creature
// files. The course menu, the starting gear and the portrait list are entry points of their own.
// They share the player record, creation_mode and the ItemTypes table, which must be filled before
// gear is given. During creation a failed write of the story, item or creature files ends the
// program.
char portrait_list[MAX_PORTRAITS][100] = {};
int portrait_count = 0;

namespace {

// The length is tested first because the subtraction is unsigned: a one-letter name against ".MAP"
// would wrap to a huge offset and substr would throw. "World.map" gives offset 9 - 4 = 5, and
// ".map" matches in spite of its case.
bool ends_with_no_case(const std::string& name, const char* tail) {
    size_t n = std::strlen(tail);
    return name.size() >= n && compare_no_case(std::string_view(name).substr(name.size() - n), tail) == 0;
}

// The name carries no folder, so scenario files are looked for from the working folder, not the
// character's.
std::string scenario_file(int n) {
    char name[32];
    format_text(name, sizeof name, "RNDCAMP.%d", n);
    return name;
}

// The folder the new character lives in; during a game the character's own
// (its folder's name, which is not always the name as typed).
const char* new_folder() { return creation_folder[0] ? creation_folder : character_name; }

}  // namespace

// Counts only the files that really went: one that can't be removed is passed over and the rest
// are still tried. The match is by ending alone, so the story and the portrait stay in the folder.
int delete_old_map_files(const std::string& folder) {
    int removed = 0;
    for (const DirEntry& entry : list_matching(folder + "/*")) {
        if (entry.is_dir) continue;
        if (ends_with_no_case(entry.name, ".MAP") || ends_with_no_case(entry.name, ".DAT") ||
            ends_with_no_case(entry.name, ".PLM")) {
            if (remove_file(folder + "/" + entry.name)) ++removed;
        }
    }
    return removed;
}

// ------------------------------------------------------------ scenarios

bool read_scenario_heading(int n, char* title, int title_cap, char* description, int description_cap) {
    // The file is opened before the buffers are touched, so on false they still hold what the
    // caller had in them. Once it is open both are emptied, and a file with a title alone gives an
    // empty description and still true.
    FILE* file = open_file_ci(scenario_file(n), "rb");
    if (!file) return false;
    char line[1024];
    if (title_cap > 0) title[0] = 0;
    if (description_cap > 0) description[0] = 0;
    // The line is read before the capacity is tested, so the title line is used up even when the
    // caller wants no title. With the tests the other way round the title would be taken for the
    // description.
    if (read_data_line(line, sizeof line, file) && title_cap > 0) copy_text(title, size_t(title_cap), line);
    if (read_data_line(line, sizeof line, file) && description_cap > 0)
        copy_text(description, size_t(description_cap), line);
    std::fclose(file);
    return true;
}

// Stops at the first number that can't be opened, so the files must run on without a gap: with 0,
// 1 and 3 present the count is 2 and scenario 3 is never offered.
int count_scenarios() {
    int n = 0;
    while (n < MAX_SCENARIOS) {
        FILE* file = open_file_ci(scenario_file(n), "rb");
        if (!file) break;
        std::fclose(file);
        ++n;
    }
    return n;
}

// The first data line is the title, the second the description and the rest the story. The
// description is left out: lines "A", "B", "C" and "D" become "Scenario: A", "C" and "D", each
// ended by a line break.
bool write_story_file(const std::string& folder, int n) {
    FILE* file = open_file_ci(scenario_file(n), "rb");
    if (!file) return false;
    std::string story = "Scenario: ";
    char line[1024];
    int index = 0;
    while (read_data_line(line, sizeof line, file)) {
        if (index == 0) {
            story += line;
            story += "\n";
        } else if (index >= 2) {
            story += line;
            story += "\n";
        }
        ++index;
    }
    std::fclose(file);
    return write_file_atomic(folder + "/story.txt", story);
}

// Dims what is already on the canvas, so it must come after the background picture and before the
// rows and texts of the screen.
void show_screen_title(const char* title) {
    draw_translucent_rect(0, 0, 800, 600, map_rgb(0, 0, 0), 128);
    draw_window(0, 0, 800, 600, title, 0);
}

// Returns 1 when the scenario is taken and 0 when the player wants to pick again. The story is
// written before the question because the story page is shown under it; the story of a refused
// scenario is replaced when the next pick comes through here.
int apply_scenario(int n, bool in_game) {
    if (!write_story_file(new_folder(), n)) {
        // A new character can't start without its story; a game going on
        // goes on without the new one.
        if (!in_game) exit_with_message(scenario_file(n).c_str());
        show_message("!The scenario's story could not be written.");
    }
    // Quick creation asks nothing, and this 1 also ends the caller's loop on its first round.
    if (creation_mode == 1) return 1;
    // The story page of the scenario, with the question over it.
    draw_picture("bg-worldview.jpg", 0, 0, 800, 600);
    show_story_screen();
    // The cap positions are chained from the values the drawing calls return, so the click test
    // below uses the same edges as the caps on screen and follows a change of the wording.
    const int end = draw_text_at(10, 30, "Select this scenario? ", map_rgb(240, 230, 140), 1);
    const int no_x = draw_key_caption(end, 25, "<Y>es") + 4;
    const int no_end = draw_key_caption(no_x, 25, "<N>o");
    present_screen();
    // N, or a click on its cap, refuses; any other key or click takes the
    // scenario. The pointer's moves, the idle wake and a changed window
    // are no answer.
    for (;;) {
        const int key = read_key();
        if (key == 'n' || key == 'N') return 0;
        // A click comes as Enter with mouse_flag set, while a real Enter has no flag and falls
        // through to the acceptance. The flag is cleared so that the same click isn't taken again
        // by the next screen.
        if (key == KEY_ENTER && mouse_flag) {
            mouse_flag = false;
            const bool on_no = mouse_x >= no_x && mouse_x < no_end && mouse_y >= 25 && mouse_y < 45;
            return on_no ? 0 : 1;
        }
        if (key == KEY_IDLE_WAKE || key == KEY_WINDOW_CHANGED) continue;
        // While the window is being closed a mouse move is let through and counts as acceptance,
        // so the loop can't hold up the closing.
        if (key == KEY_MOUSE_MOVED && !window_close_requested()) continue;
        return 1;
    }
}

const char* select_startup_scenario(bool in_game) {
    // Static, since its address is returned: the text holds until the next call. It also serves as
    // scratch for the row titles, which is why the chosen heading is read once more at the end.
    static char title[100];
    char description[400];
    int chosen = 1;
    for (;;) {
        int count = count_scenarios();
        // Without scenario files the title is empty, and neither the record's scenario nor a story
        // is written.
        if (count == 0) {
            title[0] = 0;
            return title;
        }
        if (creation_mode == 1) {
            // Quick creation takes scenario 1 when there are at least two files, and otherwise
            // falls back to scenario 0.
            chosen = count > 1 ? 1 : 0;
        } else {
            draw_picture("bg-worldview.jpg", 0, 0, 800, 600);
            show_screen_title("SELECT A START-UP SCENARIO");
            list_init(int32_t(map_rgb(240, 230, 140)), "", 0, 0, 800, 600, LIST_TYPE_PLACED);
            list_header.caption_colours = 1;  // the titles in the list's own khaki
            for (int n = 0; n < count; ++n) {
                read_scenario_heading(n, title, sizeof title, description, sizeof description);
                char row[140];
                format_text(row, sizeof row, "%d.%s", n, title);
                // The hotkeys run through the digits and then the letters: row 9 gets '9', row 10
                // 'A' and row 12 'C'. The row and its description share the same y, 35 pixels
                // further down for each scenario, so row 2 stands at 110.
                list_add_item_at(20, n < 10 ? '0' + n : 'A' + n - 10, 40 + 35 * n, row);
                clear_word_buffer();
                add_text_to_word_buffer(true, description);
                draw_tagged_text(270, 40 + 35 * n, 500, 0, map_rgb(176, 196, 222), 1);
            }
            draw_window(5, 545, 790, 50, "", 0);
            draw_text_centered_wrapped(10, 552, 780,
                                       "Now pick and select a start-up scenario you wish to start with. All the other "
                                       "scenarios except the first one, The Kesmorra, give you a rough background "
                                       "and a plot you can start to follow.",
                                       map_rgb(255, 255, 255), 1);
            list_draw();
            int row = LIST_Go();
            // Leaving the list without a choice means scenario 0, not a cancel; the player can
            // still refuse it on the story page.
            chosen = row >= 0 && row < count ? row : 0;
        }
        // Set before the question is answered. A refusal leads to another round, which overwrites
        // it, so the loop ends with the number of the accepted scenario: 102 for RNDCAMP.2.
        Plr.scenario = 100 + chosen;
        if (apply_scenario(chosen, in_game)) break;
    }
    read_scenario_heading(chosen, title, sizeof title, description, sizeof description);
    return title;
}

// ------------------------------------------------------------ files of a new game

bool write_object_store(const char* folder) {
    char path[96];
    // The folder name goes in twice, so the path takes twice its length plus 5: a name of 45
    // characters makes 95 and just leaves room for the closing zero.
    format_text(path, sizeof path, "%s/%s.OBJ", folder, folder);
    return save_object_store(path);
}

// Fills ItemTypes in memory and then writes it whole. The function returns only when the herblore
// file and the character's own table are written; otherwise the program ends here.
void write_constant_objects() {
    build_item_catalogue();
    // The plants of the flora files join the item types after the
    // built-in catalogue, before either file is written.
    load_flora_item_types();
    if (!write_herblore()) exit_with_message("ERROR! Couldn't write HERBLORE.DAT");

    // The character folder's file is the one the game reads: without it
    // there is no character (its record is written last). The working
    // folder's copy is for the developer and may fail.
    if (!write_character_file("CONSTANT.OBJ", ItemTypes, sizeof ItemTypes))
        exit_with_message("ERROR! Couldn't write CONSTANT.OBJ");
    if (!save_item_types("CONSTANT.OBJ")) debug_log("objtable!", "CONSTANT.OBJ of the working folder not written");
}

// The order matters: old files go before the new world is made, and the world comes before the
// scenario so that a failed or closed world screen can return false with no story or item files
// written.
bool prepare_new_world() {
    const char* folder = new_folder();
    delete_old_map_files(folder);
    if (!world_generation_screen(creation_mode == 1)) return false;
    select_startup_scenario();
    // The zoom origin starts on the same cell as the player, so the two pairs must be set
    // together.
    Plr.x = start_x;
    Plr.y = start_y;
    Plr.zoom_origin_x = start_x;
    Plr.zoom_origin_y = start_y;
    copy_text(Plr.map_name, "BIGMAP");
    write_constant_objects();
    // The creature file of 3,000 empty records and the templates.
    if (!create_creature_file()) exit_with_message("Failed to save character!");
    if (!write_constant_cre()) exit_with_message("ERROR! Couldn't write CONSTANT.CRE");
    return true;
}

void select_game_course() {
    bool museum = museum_mode != 0;
    // The completion bits follow the course numbers: bit 1 (0x02) is course 1 and bit 2 (0x04) is
    // course 2, so a value of 6 means both are done.
    bool wild_done = (Plr.course_completion & 0x02) != 0;
    bool advanced_done = (Plr.course_completion & 0x04) != 0;
    save_screen_under("gamecourse");
    draw_picture("bg-worldview.jpg", 0, 0, 800, 600);
    show_screen_title("SELECT A GAME COURSE");
    Uint32 text = map_rgb(238, 232, 170);
    auto describe = [text](int y, const char* picture, const char* lines) {
        draw_picture(picture, 15, y, 380, 160);
        clear_word_buffer();
        add_text_to_word_buffer(true, lines);
        draw_tagged_text(400, y + 25, 380, 0, text, 1);
    };
    describe(30, "coursepic_1.png",
             "Free gameplay - everything is up to you. You have no tasks or duties except the ones you decide to "
             "do or try out by yourself. This is the ultimate way of gaming for experienced, freedom desiring "
             "players - but suitable also for rookies to get to know the game mechanics first before trying task "
             "based game-courses.");
    describe(200, "coursepic_2.png",
             "Tasks to teach you the basics of wilderness survival and to test your survival skills as you roam "
             "across the land and explore the wide world. This game-course starts with easy and fundamental "
             "wilderness survival tasks and slowly gets you accustomed to living in the wild, eventually bringing "
             "you among people and ways of more settled life.");
    if (!museum)
        describe(370, "coursepic_3.png",
                 "Adventures further out in the wide world, among people and their settlements, with tasks that "
                 "ask for everything you have learned. This is a game-course for more experienced players.");
    Uint32 yellow = map_rgb(252, 252, 84);
    list_init(int32_t(yellow), "", 0, 0, 800, 600, LIST_TYPE_PLACED);
    list_header.caption_colours = 1;  // the rows in the list's own yellow
    list_add_item_at(400, KEY_ESC, 35, museum ? "ESC.KESMORRA" : "ESC.THE KESMORRA");
    // -1 marks a course that has no row. Completed courses are drawn as plain text and not added,
    // so row numbers shift: B is row 2 normally but row 1 once course 1 is done. That is why the
    // index is taken from the list's count just before adding.
    int wild_row = -1, advanced_row = -1;
    if (wild_done) {
        draw_text_at(400, 205, "LIVING IN THE WILD -- COMPLETED", map_rgb(255, 255, 0), 1);
    } else {
        wild_row = list_header.count;
        list_add_item_at(400, 'A', 205, museum ? "A.TUTORIAL GAME COURSE" : "A.LIVING IN THE WILD");
    }
    if (!museum) {
        if (advanced_done) {
            draw_text_at(400, 375, "ADVANCED ADVENTURES -- COMPLETED", map_rgb(255, 255, 0), 1);
        } else {
            advanced_row = list_header.count;
            list_add_item_at(400, 'B', 375, "B.ADVANCED ADVENTURES");
        }
    }
    draw_window(5, 545, 790, 50, "", 0);
    if (wild_done && (advanced_done || museum)) {
        draw_text_at(10, 552, "You have completed both game courses. Now proceed with free gameplay in the Kesmorra.",
                     map_rgb(255, 255, 255), 1);
    } else {
        draw_text_centered_wrapped(10, 550, 780,
                                   "You can choose to play a tutorial like game-course, or have completely freeform "
                                   "adventures in Kesmorra. Game courses give you different kind of tasks and duties "
                                   "to perform. As you advance you'll be rewarded with bonus features and additions "
                                   "that are unique for each game course.",
                                   map_rgb(255, 255, 255), 1);
    }
    list_draw();
    int row = LIST_Go();
    // Cleared first, so that ESC or a closed list leaves free play; start_course runs only
    // afterwards.
    Plr.course_task = -1;
    // The test for row >= 0 is needed because a cancelled list may give -1, which would equal the
    // -1 of an absent course and start one already completed.
    if (row >= 0 && row == wild_row) start_course(1);
    else if (row >= 0 && row == advanced_row) start_course(2);
    restore_screen_under("gamecourse");
}

// ------------------------------------------------------------ starting gear

bool give_item(int item_type, int amount) {
    // Adds to a held stack when kind and name agree, whatever its quality, and only then looks for
    // an empty slot. A slot with a count of 0 or less is empty, whatever id it still holds.
    if (item_type < 0 || item_type >= ITEM_TYPE_COUNT || amount <= 0) return false;
    const ObjectRecord& type = ItemTypes[item_type];
    if (!type.item_class) return false;  // a blank type is nothing to carry
    for (int slot = 0; slot < PLR_INV_SLOTS; ++slot) {
        const int id = Plr.plr_inv_id[slot];
        // Only instance ids may index Objects: 50007 becomes entry 7, while a lower id would give
        // a negative index.
        if (Plr.plr_inv_count[slot] <= 0 || !obj_id_is_instance(id)) continue;
        const ObjectRecord& held = Objects[id - FIRST_INSTANCE_ID];
        // The comparison is bounded by the field's size, so a name that fills its field without a
        // closing zero isn't read past its end.
        if (held.kind == type.kind && std::strncmp(held.name, type.name, sizeof type.name) == 0) {
            Plr.plr_inv_count[slot] += amount;
            return true;
        }
    }
    int free_slot = -1;
    for (int slot = 0; slot < PLR_INV_SLOTS && free_slot < 0; ++slot)
        if (Plr.plr_inv_count[slot] <= 0) free_slot = slot;
    // The room is checked before the instance is made, so a full inventory leaves no unowned
    // object in the store.
    if (free_slot < 0) return false;  // a full inventory takes nothing more
    // The inventory holds the instance's id (50000 and up), never a bare
    // slot number, which would name an item type.
    const int id = obj_new_instance(item_type);
    if (id == 0) return false;
    Plr.plr_inv_id[free_slot] = id;
    Plr.plr_inv_count[free_slot] = amount;
    return true;
}

bool give_made_item(int item_type, int amount, int quality) {
    if (item_type < 0 || item_type >= ITEM_TYPE_COUNT || amount <= 0) return false;
    // Works on a copy, so the quality set below marks this piece and not the item type that later
    // pieces are made from.
    ObjectRecord made = ItemTypes[item_type];
    if (!made.item_class) return false;
    obj_set_quality(quality > 5 ? 5 : quality, made);
    made.quality |= OBJ_GRADE_KNOWN;
    const int id = obj_store_record(made);
    if (id == 0) return false;
    // One pass does both searches: the first empty slot is remembered but used only if no stack
    // has the id. With slot 2 empty and the id in slot 7, the amount goes to slot 7.
    int free_slot = -1;
    for (int slot = 0; slot < PLR_INV_SLOTS; ++slot) {
        if (Plr.plr_inv_count[slot] > 0 && Plr.plr_inv_id[slot] == id) {
            Plr.plr_inv_count[slot] += amount;
            return true;
        }
        if (free_slot < 0 && Plr.plr_inv_count[slot] <= 0) free_slot = slot;
    }
    if (free_slot < 0) return false;
    Plr.plr_inv_id[free_slot] = id;
    Plr.plr_inv_count[free_slot] = amount;
    return true;
}

// The results of the giving calls are ignored, so a piece that finds no template or no room is
// simply left out and the rest still follow. The culture's grade steers the clothes; weapons and
// tools roll their quality from a fixed 3.
void give_starting_gear() {
    const int culture = Plr.culture;
    const int grade = culture_gear_level(culture);
    // One of the catalogue's breads.
    const int bread = obj_template_by_name("BREAD", 0);
    give_item(bread, 1 + random_below(2));
    // Clothes of the culture's level: each picker may give nothing, and a
    // garment two pickers chose is given once (two cloaks would not both be
    // put on).
    int given[OUTFIT_PICKERS] = {};
    int given_count = 0;
    for (const int picker : {OUTFIT_FOOTWEAR, OUTFIT_LEGWEAR, OUTFIT_UNDERSHIRT, OUTFIT_SHIRT, OUTFIT_HEADWEAR,
                             OUTFIT_BELT}) {
        const int variant = random_clothing_variant(grade);
        const int type = outfit_item_type(picker, variant);
        // Type 0 means the picker chose nothing. The search covers only the filled part of the
        // array, since the unused entries are zeros.
        if (type == 0 || std::find(given, given + given_count, type) != given + given_count) continue;
        given[given_count++] = type;
        give_made_item(type, 1, random_item_quality(grade));
    }
    // A knife and a weapon, perhaps a better weapon, a sundry and a bow.
    give_made_item(random_knife_name(culture), 1, random_item_quality(3));
    give_made_item(random_weapon_name(culture, 0), 1, random_item_quality(3));
    if (random_below(100) < 50) give_made_item(random_culture_weapon_name(culture), 1, random_item_quality(3));
    if (random_below(100) < 50) give_made_item(random_sundry_item_name(culture), 1, random_item_quality(3));
    // Arrows are rolled only together with a bow, 5 to 10 of them, so nobody starts with arrows
    // from here and no bow rolled.
    if (random_below(100) < 25) {
        give_made_item(random_bow_name(culture), 1, random_item_quality(3));
        const int arrows = 5 + random_below(6);
        give_made_item(obj_template_by_name("ARROW", 1), arrows, random_item_quality(3));
    }
    // Two meat foods of the culture.
    for (int food = 0; food < 2; ++food) {
        const int id = random_culture_meat_food(culture);
        const int pieces = 1 + random_below(3);
        if (id != 0) plr_give_item(id, pieces);
    }
}

// ------------------------------------------------------------ portraits

void list_portrait_files(const char* prefix) {
    // The list is rebuilt from nothing on each call, so names from an earlier prefix don't linger.
    // An empty prefix takes in every PNG of the folder, up to the limits below.
    std::memset(portrait_list, 0, sizeof portrait_list);
    portrait_count = 0;
    std::string pattern = "truegfx/";
    pattern += prefix;
    pattern += "*.png";
    for (const DirEntry& entry : list_matching(pattern)) {
        if (entry.is_dir || portrait_count >= MAX_PORTRAITS) continue;
        // The character record keeps 19 characters of a portrait name.
        if (entry.name.size() > 19) continue;
        // The name is stored with its ending, so of the 19 characters ".png" takes 4 and 15 are
        // left for the rest.
        copy_text(portrait_list[portrait_count++], sizeof portrait_list[0], entry.name.c_str());
    }
}

