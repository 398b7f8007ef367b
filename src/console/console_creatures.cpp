// The typed console commands of creatures, spirits and rituals: people,
// animals and spirits made and placed, creatures killed, moved and driven
// out of turn, the creature table and files looked into, and the spirits'
// moods and the rituals tried.
#include "console/console_creatures.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/platform.h"
#include "base/text_ring.h"
#include "body/hit_wounds.h"
#include "body/wounds.h"
#include "creatures/creature_death.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_names.h"
#include "creatures/creature_species.h"
#include "creatures/creature_steps.h"
#include "creatures/creature_table.h"
#include "creatures/personal_names.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "maps/culture_regions.h"
#include "maps/happenings.h"
#include "maps/local_store.h"
#include "maps/map_change.h"
#include "maps/map_layers.h"
#include "maps/map_services.h"
#include "maps/world_files.h"
#include "objects/item_makers.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/craft_orders.h"
#include "society/person_search.h"
#include "society/quest_toolkit.h"
#include "society/ritual_performance.h"
#include "society/rituals.h"
#include "society/spirits.h"
#include "society/village_catch_up.h"
#include "society/villages.h"
#include "ui/canvas.h"
#include "ui/message_line.h"
#include "work/tracks.h"

namespace {

// Colours of the typed values, as the commands ask for them.
constexpr uint32_t TYPED_COLOUR_SOTU = 0;
// Number prompts use this colour, while the sotu prompt has its own above.
constexpr uint32_t TYPED_COLOUR_NUMBER = 15;
// Twenty characters are ample for the largest sotu accepted, 4294967295, which has ten digits.
constexpr int SOTU_CHARS = 20;
// Five characters hold at most 99999 or -9999, so a prompt that allows the whole int32_t range is
// limited by the length of the line and not by its bounds.
constexpr int NUMBER_CHARS = 5;

// The chooser's mode for a cell of the map.

// Where made creatures stand: 2 east and 2 south of the player.
constexpr int PLACE_OFFSET = 2;
// The world cell a camp or a moved animal goes to, this far east (and for
// the moved animal south) of the player's.
constexpr int CELL_OFFSET = 3;

constexpr int KIND_HUNTER = 540;
constexpr int KIND_ENCOUNTER_PERSON = 550;
constexpr int KIND_ELK = 607;
constexpr int SHOOT_COUNT = 1000;
constexpr int SPAWN_PASSES = 40;
constexpr int NAMES_EACH = 100;
constexpr int NAME_WOMAN = 70;  // 'F'
constexpr int NAME_NORTH_CULTURE = 8, NAME_WEST_CULTURE = 1;
// A camp has the least size plus a draw of 0 to 3, so it numbers 3 to 6 members.
constexpr int CAMP_SIZE_LEAST = 3, CAMP_SIZE_SPREAD = 4;
constexpr int CAMP_CULTURE_TYPE = 0;
constexpr int CAMP_FLAGS = 3;  // no camp site; the culture of the cell
constexpr uint32_t MOVED_ANIMAL = 0x80;
constexpr uint8_t DOG_OWNED = 0x01;
constexpr int RITUAL_GROUP_FIRST = 100, RITUAL_GROUP_SECOND = 50;
constexpr int WOUND_KIND_CUT = 2, WOUND_IMPACT = 18, WOUND_ZONE = 2, WOUND_CAUSE = -1001;
constexpr int TASK_COLUMNS = 6;
constexpr int ERRAND_MINUTES = 10;
constexpr uint8_t ERRAND_MAGIC = 3;
constexpr int ERRAND_LOG_OFFSET = 5;
// The kill log is read with this cap, counted in whole creature records so that it follows any
// change in the record's size.
constexpr size_t KILL_LOG_MOST_BYTES = size_t(200000) * sizeof(CreatureRecord);
constexpr const char* CREATURE_LOG_FILE = "crslog.txt";

// The world cell of the player, moved.
ConsoleCell cell_from_player(int dx, int dy) {
    // The sum is not checked here and may lie outside the world near its edge, so callers pass it
    // through cell_inside_world before using it.
    ConsoleCell c = console_world_cell();
    c.x += dx;
    c.y += dy;
    return c;
}

// A cell an action goes to: refused ("Not possible.") outside the world.
bool cell_inside_world(ConsoleLine& line, const ConsoleCell& c) {
    if (in_world_grid(c.x, c.y)) return true;
    // The refusal is shown here, so a caller only has to return when the answer is false.
    console_not_possible(line);
    return false;
}

// The made creature (in the working record) placed 2 east and 2 south of
// the player: its slot or -1.
int place_beside_player(ConsoleLine& line) {
    return console_place_creature(line, player_x + PLACE_OFFSET, player_y + PLACE_OFFSET);
}

// A spirit made by its maker stands where the spirit search puts it; when
// it finds no place, 2 east and 2 south of the player ("forcing loc").
void place_spirit(ConsoleLine& line, int kind, void (*make)()) {
    int x = 0, y = 0;
    // The search comes first and the maker second, because the maker fills the working record that
    // is placed straight afterwards. A position is taken from the search only when it reports
    // success.
    if (!find_apparition_place(kind, &x, &y)) {
        console_say(line, "forcing loc");
        x = player_x + PLACE_OFFSET;
        y = player_y + PLACE_OFFSET;
    }
    make();
    console_place_creature(line, x, y);
}

// An item type of the catalogue by its exact name, made with the magic
// value and the quest number it carries (0 none): the record, false when
// the catalogue has no such type.
bool errand_item(const char* name, int32_t quest_number, ObjectRecord& out) {
    const int type = obj_template_by_name(name, 1);
    // Type 0 means the name was not found. The output record is then left untouched, so callers
    // must not use it after a false answer.
    if (type == 0) return false;
    obj_record(type, out);
    out.MAGIC = ERRAND_MAGIC;
    out.extra_value = quest_number;
    return true;
}

void add_log_line(std::string& file, int index, const CreatureRecord& r) {
    // The buffer is one byte longer than the record's name field, which leaves room for the end
    // mark when the name fills the whole field.
    char name[sizeof r.name + 1];
    copy_field(name, sizeof name, r.name, sizeof r.name);
    char line[96];
    // The log keeps the line ends the other debug files have.
    format_text(line, sizeof line, "#%d = %s\n\r", index, name);
    file += line;
}

}  // namespace

// ------------------------------------------------------------ making creatures

ConsoleStep console_creatures_vete(ConsoleLine& line) {
    // The kind given to the place search must match the maker, since the first decides where the
    // spirit stands and the second what it is.
    place_spirit(line, KIND_WATER_FOLK, make_water_folk_creature);
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_tapio(ConsoleLine& line) {
    place_spirit(line, KIND_FOREST_SPIRIT, make_forest_spirit_creature);
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_neito(ConsoleLine& line) {
    // The search runs as the maids' own would; the maid stands beside the
    // player wherever it points.
    int x = 0, y = 0;
    find_apparition_place(KIND_FOREST_MAID, &x, &y);
    make_forest_maid_creature();
    place_beside_player(line);
    return ConsoleStep::go_on;
}

// Makes a hunter and then a dog that belongs to him. Both are built in CreScratch, so the man must
// be placed before the dog is made over him, and the dog takes its owner from the placed record in
// Cre. The man stands 2 east and 2 south of the player and the dog one square further east. If the
// man finds no slot, no dog is made.
ConsoleStep console_creatures_koiramies(ConsoleLine& line) {
    creature_template(KIND_HUNTER);
    const int man = place_beside_player(line);
    if (man < 0) return ConsoleStep::go_on;
    make_dog_creature();
    CreScratch.owner = int32_t(Cre[man].sotu);
    CreScratch.cre_bits |= DOG_OWNED;
    console_place_creature(line, player_x + PLACE_OFFSET + 1, player_y + PLACE_OFFSET);
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_werewolf(ConsoleLine& line) {
    // The wolf needs a local map to stand on, so on the world map the command ends before anything
    // is made.
    if (is_world_map()) return ConsoleStep::end;
    make_wolf_creature(CreScratch);
    place_beside_player(line);
    return ConsoleStep::go_on;
}

// The place is chosen before the kind is typed, and the creature is made only once both are known.
// Leaving either prompt makes nothing.
ConsoleStep console_creatures_setnpc(ConsoleLine& line) {
    console_say(line, "setnpc | select loc");
    int x = 0, y = 0;
    if (!console_choose_location(TARGET_FREE, "", &x, &y)) return ConsoleStep::go_on;
    console_say(line, "setmc | mc num?");
    long long kind = 0;
    // The bounds keep the number a valid index into CreTemplates, which is read with it just
    // below; kind 0 cannot be chosen.
    if (!console_read_number(line, NUMBER_CHARS, TYPED_COLOUR_NUMBER, 1, CRE_TEMPLATE_COUNT - 1, &kind))
        return ConsoleStep::go_on;
    // A kind without a template makes no creature.
    if (CreTemplates[kind].cre_class == CRE_CLASS_FREE) {
        console_not_possible(line);
        return ConsoleStep::go_on;
    }
    creature_template(int(kind));
    console_place_creature(line, x, y);
    return ConsoleStep::go_on;
}

// Adds a thousand people to the creature records without placing them on the map here. The
// template is loaded anew in each pass, so every person's values are rolled from the same start
// and not on top of the last one's.
ConsoleStep console_creatures_ishoot(ConsoleLine&) {
    for (int i = 0; i < SHOOT_COUNT; ++i) {
        creature_template(KIND_ENCOUNTER_PERSON);
        cre_roll_personal_values(CreScratch);
        append_creature_record(CreScratch);
    }
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_fcover(ConsoleLine& line) {
    // The animal goes 3 cells east and 3 south of the player, so from cell 100,100 it lands in
    // 103,103.
    const ConsoleCell c = cell_from_player(CELL_OFFSET, CELL_OFFSET);
    if (!cell_inside_world(line, c)) return ConsoleStep::go_on;
    // The cell must have a local map before the animal can be written into it. After that the
    // order is fixed: the record is appended to get its reference, the stored map is loaded, the
    // reference is added to it as a map object and the map is saved.
    ensure_local_map_at(c.x, c.y);
    make_sheep_creature();
    CreScratch.cre_flags |= MOVED_ANIMAL;
    const int ref = append_creature_record(CreScratch);
    if (ref == CRE_NO_CREATURE) return ConsoleStep::go_on;
    if (!zoom_load_stored(c.x, c.y)) return ConsoleStep::go_on;
    if (zoom_add_data(-1, 0, MK_CREATURE, ref, 1) == ZOOM_FAIL) return ConsoleStep::go_on;
    // The object was added to the loaded copy of the map, and this call writes that copy back to
    // the cell.
    save_zoommap(c.x, c.y, 1);
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_robberspot(ConsoleLine& line) {
    const ConsoleCell c = cell_from_player(CELL_OFFSET, 0);
    if (!cell_inside_world(line, c)) return ConsoleStep::go_on;
    // The counter is raised only after the cell has been accepted, so a refused camp uses up no
    // quest number. The camp carries the new value.
    Plr.quest_id_counter += 1;
    const int members = CAMP_SIZE_LEAST + random_below(CAMP_SIZE_SPREAD);
    create_npc_camp(c.x, c.y, Plr.quest_id_counter, CAMP_CULTURE_TYPE, members, CAMP_FLAGS);
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_anipop(ConsoleLine&) {
    // Forty passes of the spawner are run in a row to fill the local map, and then the command
    // ends.
    for (int i = 0; i < SPAWN_PASSES; ++i) spawn_local_creatures();
    return ConsoleStep::end;
}

ConsoleStep console_creatures_encounter(ConsoleLine&) {
    world_map_encounter();
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_crswap(ConsoleLine&) {
    creature_swap();
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_cama(ConsoleLine&) {
    retire_stale_creature_records();
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_name(ConsoleLine& line) {
    // A hundred women's names of one culture are followed by a hundred of the other, each line
    // tagged with its group, so the two name stocks can be compared in the message log.
    for (int i = 0; i < NAMES_EACH; ++i)
        console_say(line, "Northf %s", random_personal_name(NAME_WOMAN, NAME_NORTH_CULTURE));
    for (int i = 0; i < NAMES_EACH; ++i)
        console_say(line, "Westf %s", random_personal_name(NAME_WOMAN, NAME_WEST_CULTURE));
    return ConsoleStep::go_on;
}

// ------------------------------------------------------------ acting on creatures

ConsoleStep console_creatures_killall(ConsoleLine&) {
    // Creatures are found through the map's object table and not through the slots. DATA holds a
    // slot only from CRE_REF_BASE upwards, so CRE_REF_BASE + 7 means slot 7, and smaller values
    // are passed over. The slot is worked out before cre_die runs, so the object entry is not
    // needed afterwards.
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE != MK_CREATURE || int(o.DATA) < CRE_REF_BASE) continue;
        const int slot = int(o.DATA) - CRE_REF_BASE;
        // The slot number comes from map data, so it is checked before it is handed on to be
        // killed.
        if (!cre_slot_valid(slot)) continue;
        cre_die(slot, 1);
    }
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_hear(ConsoleLine&) {
    hear_distant_creature();
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_relcover(ConsoleLine& line) {
    // Only the first track object found is used. Its DATA is taken as the sotu of the creature to
    // release.
    const int i = find_map_object(MK_TRACK, 0, 0);
    if (i < 0) return ConsoleStep::go_on;
    // The value is copied out before the release, which may change the map objects. It is printed
    // as a signed number, so a sotu of 4294967295 would show as -1, but the release gets it back
    // as unsigned.
    const int32_t sotu = Data[i].DATA;
    console_say(line, "data, sotu: %d", int(sotu));
    console_say(line, "rel:%d", release_held_creature(uint32_t(sotu)));
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_reach(ConsoleLine& line) {
    int x = 0, y = 0;
    if (!console_choose_location(TARGET_FREE, "", &x, &y)) return ConsoleStep::go_on;
    const int c = creature_at(x, y);
    if (c < 0) return ConsoleStep::go_on;
    // The creature is told to follow before the question of reach is put, so the number shown
    // describes it after that call. The check for companions left behind comes last.
    cre_follow_leader(c, 0);
    console_say(line, "canreach: %d", cre_can_reach_place(c, player_x, player_y));
    confirm_companions_left_behind(1);
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_cp(ConsoleLine&) {
    int x = 0, y = 0;
    if (!console_choose_location(TARGET_FREE, "", &x, &y)) return ConsoleStep::go_on;
    // The choice is handed to the screen through its hook, so the console needs no knowledge of
    // how the screen treats a chosen creature.
    screen_hooks.choose_creature_at(x, y, 0);
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_npcdmg(ConsoleLine&) {
    int x = 0, y = 0;
    if (!console_choose_location(TARGET_FREE, "", &x, &y)) return ConsoleStep::go_on;
    const int c = creature_at(x, y);
    // A square without a creature does not cancel the command: the wound is still rolled and
    // written, with -1 as the victim.
    const int victim = c >= 0 ? c : -1;
    // The body part is rolled before the wound is written, because both the part and last_hit_side
    // are arguments of the wound.
    const int part = roll_body_part_hit(WOUND_ZONE, victim, 0);
    cre_inflict_wound(victim, WOUND_KIND_CUT, WOUND_IMPACT, part, last_hit_side, WOUND_CAUSE);
    // The wound may have killed the creature, so the slot is checked again before its record is
    // touched. With victim -1 there is no record in Cre to change.
    if (victim < 0 || !cre_slot_valid(victim)) return ConsoleStep::go_on;
    // The first wound in use bleeds the more.
    CreatureRecord& cr = Cre[victim];
    // Slots with kind 0 are free and skipped. Only the first one in use is raised, by 1 and to at
    // most 255, and that may be an older wound than the one just made.
    for (int s = 0; s < 20; ++s) {
        if (cr.wounds[CW_KIND][s] == 0) continue;
        if (cr.wounds[CW_BLEEDING][s] < 255) ++cr.wounds[CW_BLEEDING][s];
        break;
    }
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_maketrack(ConsoleLine& line) {
    console_say(line, "Valitse j\xE4lki\xE4 j\xE4tt\xE4v\xE4 el\xE4in?");
    int x = 0, y = 0;
    if (!console_choose_location(TARGET_FREE, "", &x, &y)) return ConsoleStep::go_on;
    // The creature must be looked up before the second choice, which writes the target square into
    // the same x and y.
    const int c = creature_at(x, y);
    if (c < 0) return ConsoleStep::go_on;
    console_say(line, "Valitse mihin j\xE4ljet laitetaan.");
    if (!console_choose_location(TARGET_FREE, "", &x, &y)) return ConsoleStep::go_on;
    // The last two coordinates lie one square east of the track's own, so the track is laid as if
    // the creature were passing from x,y to x+1,y.
    cre_leave_track(c, x, y, x + 1, y);
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_npcdo(ConsoleLine& line) {
    // A fresh number ties the log to the order. With the counter at 41, the log gets 42 as its
    // extra value and the order gets 42 as its craft_value, so the two can be matched. The counter
    // is moved on at once, before the creature is chosen.
    const int32_t quest_number = Plr.quest_id_counter + 1;
    Plr.quest_id_counter = quest_number;
    ObjectRecord log{};
    // The log is laid 5 east and 5 south of the player. If the catalogue has no such item the
    // command still goes on, and the creature gets its order without a new log.
    if (errand_item("Log", quest_number, log))
        console_put_item(log, player_x + ERRAND_LOG_OFFSET, player_y + ERRAND_LOG_OFFSET, 1);
    int x = 0, y = 0;
    if (!console_choose_location(TARGET_FREE, "", &x, &y)) return ConsoleStep::go_on;
    const int c = creature_at(x, y);
    if (c < 0) return ConsoleStep::go_on;
    CreatureRecord& cr = Cre[c];
    int32_t* columns[TASK_COLUMNS] = {cr.Puuha, cr.task_turns, cr.task_state, cr.task_x, cr.task_y, cr.task_target};
    // The first entry of each task column is zeroed together, because the columns describe one
    // task between them. This drops the present task so that the errand does not wait behind it.
    for (int32_t* column : columns) column[0] = 0;
    ObjectRecord punt{};
    if (!errand_item("Punt", 0, punt)) {
        console_not_possible(line);
        return ConsoleStep::go_on;
    }
    // The errand is a craft order as a carver's quest gives it: the punt
    // made of the log that carries the number, in ten minutes.
    static QuestRecord order;
    // The order is static and outlives the call, so it still holds the last errand's values.
    // Clearing it first makes every field not set below zero.
    std::memset(&order, 0, sizeof order);
    order.craft_item = obj_store_record(punt);
    order.craft_value = quest_number;
    order.craft_value2 = ERRAND_MINUTES;
    start_craft_order(c, order);
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_antlers(ConsoleLine&) {
    // make_antler_item works from the creature in CreScratch. The elk's pair must therefore be
    // made before the reindeer replaces it there. All four antlers land on the player's square.
    creature_template(KIND_ELK);
    ObjectRecord antler{};
    for (int i = 0; i < 2; ++i) console_put_item(make_antler_item(antler, CreScratch), player_x, player_y, 1);
    make_reindeer_creature();
    for (int i = 0; i < 2; ++i) console_put_item(make_antler_item(antler, CreScratch), player_x, player_y, 1);
    return ConsoleStep::go_on;
}

// ------------------------------------------------------------ reports and files

ConsoleStep console_creatures_sotu(ConsoleLine& line) {
    long long sotu = 0;
    // The upper bound is the largest uint32_t, and the number is read as a long long so that the
    // whole range fits before the cast.
    if (!console_read_number(line, SOTU_CHARS, TYPED_COLOUR_SOTU, 0, 0xFFFFFFFFLL, &sotu)) return ConsoleStep::go_on;
    // The record found is loaded into the working record, replacing whatever was being made there;
    // the command shows nothing itself.
    get_creature_record(uint32_t(sotu), 4, CreScratch);
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_gamefind(ConsoleLine& line) {
    CreatureRecord game{};
    const GamePlace place = find_largest_game_nearby(game);
    // The place 0,0 stands for nothing found, so it is tested before the record and the direction
    // are used.
    if (place.x == 0 && place.y == 0) {
        console_say(line, "nope!");
        return ConsoleStep::go_on;
    }
    const ConsoleCell here = console_world_cell();
    char name[64];
    // The name is copied out because it is used in two later messages, with other text-making
    // calls in between.
    copy_text(name, sizeof name, creature_record_name(0, game));
    console_say(line, "%d,%d (nyt %d,%d) %s", place.x, place.y, here.x, here.y, name);
    char where[128];
    // The direction runs from the player's cell to the game's. It is kept in a buffer of its own
    // because it is shown alone and then again inside the sentence below.
    copy_text(where, sizeof where, direction_text(here.x, here.y, place.x, place.y, 4));
    console_say(line, "%s", where);
    console_say(line, "I promise you %s from my flock to be found in the %s.", with_indefinite_article(name), where);
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_oliot(ConsoleLine&) {
    list_creature_yields();
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_def(ConsoleLine& line) {
    console_say(line, "laumaid: ");
    long long group = 0;
    if (!console_read_number(line, NUMBER_CHARS, TYPED_COLOUR_NUMBER, INT32_MIN, INT32_MAX, &group))
        return ConsoleStep::go_on;
    // The count fills five entries, of which the first three are shown: dead, alive and met.
    uint8_t counts[5] = {};
    count_group_in_crs(int32_t(group), counts);
    console_say(line, "dead: %d alive: %d met: %d", counts[0], counts[1], counts[2]);
    return ConsoleStep::go_on;
}

// Gives two reports. The first goes through the loaded slots, naming each reference and every map
// object that points to that slot; the second writes the records of the creature file to the log.
// Reading the references overwrites CreScratch, so a creature being made there is lost.
ConsoleStep console_creatures_rc(ConsoleLine& line) {
    for (int slot = 0; slot < CRE_SLOTS; ++slot) {
        // Reference 0 marks an empty slot. A reference whose record cannot be read is passed over
        // too, since CreScratch would not hold its name.
        const int ref = CreSlotRefs[slot];
        if (ref == 0) continue;
        if (!read_creature_ref(ref)) continue;
        char name[sizeof CreScratch.name + 1];
        copy_field(name, sizeof name, CreScratch.name, sizeof CreScratch.name);
        console_say(line, "rcpos[%d] = %d(%s)", slot, ref, name);
        for (int i = 0; i < MAP_OBJECT_COUNT; ++i)
            if (Data[i].TYPE == MK_CREATURE && int(Data[i].DATA) == CRE_REF_BASE + slot)
                console_say(line, " Data ref: %d", i);
    }
    // The records of the creature file; without a file the log is empty
    // (no file is made for a look).
    std::string file;
    if (path_exists(resolve_path_ci(character_file(creature_file_name().c_str())))) {
        const std::vector<CreatureRecord>& records = crs_records();
        // Free records are left out but the others keep their own index, so if record 1 is free
        // the log goes from #0 to #2.
        for (size_t i = 0; i < records.size(); ++i)
            if (records[i].cre_class != CRE_CLASS_FREE) add_log_line(file, int(i), records[i]);
    }
    // The file is written even when the text is empty, which replaces the log of an earlier run.
    if (!write_passing_file(CREATURE_LOG_FILE, file)) console_say(line, "!%s could not be written.", CREATURE_LOG_FILE);
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_kills(ConsoleLine& line) {
    std::vector<uint8_t> bytes;
    // A log that cannot be read ends the command without a message, as happens when nothing has
    // been killed yet and no file exists.
    if (!read_whole_file(character_file(KILL_LOG_FILE), bytes, KILL_LOG_MOST_BYTES)) return ConsoleStep::go_on;
    // A torn last record is no kill.
    const size_t records = bytes.size() / sizeof(CreatureRecord);
    // The count above is a whole-number division, so a file of two records and ten more bytes
    // gives 2 and the ten bytes are ignored.
    for (size_t i = 0; i < records; ++i) {
        CreatureRecord r;
        // The bytes are copied into a real record because a position in the byte buffer need not
        // be aligned for one.
        std::memcpy(&r, bytes.data() + i * sizeof r, sizeof r);
        char name[sizeof r.name + 1];
        copy_field(name, sizeof name, r.name, sizeof r.name);
        console_say(line, "%s AgeInMonths: %d", name, cre_age_months(r));
    }
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_missing(ConsoleLine&) {
    debug_find_person();
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_sotufind(ConsoleLine&) {
    debug_find_sotu();
    return ConsoleStep::go_on;
}

// ------------------------------------------------------------ spirits and rituals

ConsoleStep console_creatures_smood(ConsoleLine& line) {
    console_say(line, "Methaltij: %d", spirit_mood(player_x, player_y, SPIRIT_KIND_FOREST));
    MapObject water{};
    // When there is no water spirit entry near, one is written at the player's square so that
    // there is a mood to read. Asking for the moods can therefore add an object to the map. If
    // none can be written, the zeroed record is the one read.
    if (nearest_spirit_entry(SPIRIT_KIND_WATER, water) < 0) {
        const int i = write_spirit_entry(SPIRIT_KIND_WATER, player_x, player_y, 0, 0, 0, 0);
        if (i >= 0) water = Data[i];
    }
    console_say(line, "Vesjhaltij: %d", spirit_entry_mood(water));
    console_say(line, "Global Methaltij: %d", int(Plr.Methaltij));
    console_say(line, "Global Vesjhaltij: %d", int(Plr.Vesjhaltij));
    console_say(line, "supercounter: %d", int(Plr.supercounter));
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_fomo(ConsoleLine&) {
    // Each use raises the forest mood at the player's square by 1; "smood" shows the result in its
    // first line.
    spirit_mood_add(player_x, player_y, SPIRIT_KIND_FOREST, 1);
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_fspot(ConsoleLine& line) {
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i)
        if (Data[i].TYPE == MK_SPIRIT) console_say(line, "sup %d,%d", Data[i].x, Data[i].y);
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_oldrit(ConsoleLine&) {
    // The screen comes back again after each rite until it is left.
    save_screen_backup();
    // The rite is performed by the condition itself, so the body is empty. A result of 0 means the
    // player has left the screen.
    while (perform_known_ritual() != 0) {
    }
    // The saved picture is put back first and then presented, so the ritual screen does not stay
    // on display after the command ends.
    restore_screen_backup();
    present_screen();
    return ConsoleStep::end;
}

ConsoleStep console_creatures_keino(ConsoleLine&) {
    int ritual = 0, part = 0, ritual2 = 0, part2 = 0;
    // Both picks write to the same four variables, first for group 100 and then for group 50, so
    // only the second pick's parts remain at the end.
    pick_unknown_ritual_parts(RITUAL_GROUP_FIRST, "", &ritual, &part, &ritual2, &part2);
    pick_unknown_ritual_parts(RITUAL_GROUP_SECOND, "", &ritual, &part, &ritual2, &part2);
    return ConsoleStep::go_on;
}

ConsoleStep console_creatures_rewspell(ConsoleLine&) {
    // The offer starts zeroed, so any field the spell reward does not fill stays 0.
    RewardOffer offer{};
    reward_offer_spell("[hunting] [fishing]", offer);
    return ConsoleStep::go_on;
}
