// Far look: pick a location and be told what is there.
#include "screens/far_look.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "creatures/creature_looks.h"
#include "creatures/creature_names.h"
#include "creatures/creature_queries.h"
#include "creatures/creature_services.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/map_view_markers.h"
#include "maps/markers.h"
#include "maps/terrain_queries.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "objects/item_commands.h"
#include "objects/map_kinds.h"
#include "objects/map_marks.h"
#include "objects/map_object_table.h"
#include "base/config.h"
#include "body/body_heat.h"
#include "game/player.h"
#include "base/debug_log.h"
#include "ui/message_line.h"
#include "base/platform.h"
#include "screens/targets.h"
#include "base/text_ring.h"
#include "work/building.h"
#include "work/plants.h"
#include "work/tracks.h"
#include "work/traps.h"

namespace {

// Map object indices whose amount is already part of a told stack total; -1 marks a free entry.
// The array starts as zeros, and 0 is a valid index, so clear_listed_objects must run before the
// list is used.
int listed[LISTED_OBJECTS];
bool describing = false;

// The mark becomes the first character of the line; "#", "_" and ":" as passed here are among the
// class marks that plant_phrase strips from a text before it is told again.
void say(const char* mark, const std::string& text) {
    std::string line = mark;
    line += text;
    show_message(line.c_str());
}

bool on_cell(const MapObject& m, int x, int y) {
    return m.TYPE != KIND_UNUSED && m.TYPE != KIND_FREED && m.x == x && m.y == y;
}

int objects_on_cell(int x, int y) {
    int n = 0;
    for (const MapObject& m : Data) {
        // The first KIND_UNUSED entry ends the used part of the table, while a KIND_FREED entry is
        // just a hole: on_cell rejects it and the scan goes on.
        if (m.TYPE == KIND_UNUSED) break;
        if (on_cell(m, x, y)) ++n;
    }
    return n;
}

// A plant patch's information text as a phrase: without its class mark
// and its full stop.
std::string plant_phrase(int index) {
    std::string text = set_day(index);
    // The phrase is placed inside a sentence or behind another mark, so a mark of its own would
    // show up in the middle of the line.
    if (!text.empty() && std::strchr("!#&+:<=>?_", text[0])) text.erase(0, 1);
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    return text;
}

// The phrase of one map object, empty for kinds that are not told.
std::string object_phrase(int index, int x, int y, bool& figure_told) {
    const MapObject& m = Data[index];
    switch (m.TYPE) {
    case 1:
        return obj_name_with_unit(m.DATA, m.amount, 0);
    case 4:
        // For this type DATA is the creature's index plus 1000: 1003 stands for creature 3.
        if (creature_altitude(m.DATA - 1000) == -100) return "";  // dived out of sight
        return describe_creature_look(m.DATA - 1000);
    case 6:
        // preparing_stack_text totals the whole stack and lists each of its entries, so the later
        // ones come out empty here. Two like entries of 3 and 4 are told once, as 7.
        if (object_listed(index)) return "";
        return std::string(preparing_stack_text(index)) + " (being prepared)";
    case 8:
        return "fire";
    case MK_PLANT_PATCH:
    case MK_OCCUPIER_66:
        return plant_phrase(index);
    case 11:
        if (figure_told || (x == player_x && y == player_y)) return "";
        if (!can_spot_world_creature(x, y, index)) return "";
        // Set after the spotting test, so an entry the player fails to spot leaves a later one on
        // the cell its chance.
        figure_told = true;
        // Its shape: the kind of animal, or "human".
        if (const CreatureRecord* r = world_entry_record(m.DATA))
            return std::string(creature_record_name(NAME_KIND_ONLY, *r)) + " shaped figure in the distance";
        return "figure in the distance";
    case 13: {
        const std::string line = map_view_marker_text(m.x, m.y);
        return line.empty() ? std::string("marked location") : "marked location - \"" + line + "\"";
    }
    case 27: {
        if (m.DATA < 10) {
            std::string text = m.amount == 10 ? "Covered " : "Uncovered ";
            text += m.DATA == 2 ? "trap-pit with pointed poles" : "trap-pit";
            return text;
        }
        return std::string(m.state == TRAP_SET ? "set " : "triggered ") + trap_name(m);
    }
    case 28:
        return std::string(obj_name_with_unit(m.DATA, 1, 0)) + " set to catch fish";
    case 52:
        return carcass_text(m.DATA - 1000);
    case 98: {
        // Its embers: glowing while the site still gives heat, else still
        // warm for a while after the fire went out (longer after a big one).
        std::string text = "burnt-out fire";
        // Minutes since expire_minute. The limit below is a quarter of the amount, rounded up,
        // plus 15: an amount of 10 gives 3 + 15 = 18, so the embers are told as warm through
        // minute 17, and an amount of 40 gives 25.
        const int out_for = Plr.total_minutes - int(m.expire_minute);
        if (fire_heat_at(m.x, m.y) >= 10) text += " with glowing embers";
        else if (out_for < (m.amount + 3) / 4 + 15) text += " with still warm embers";
        return text;
    }
    case 99:
        return "bloodscape";
    case MK_BUILDING_WORK:
        return construction_stage_text(index);
    default:
        return "";
    }
}

}  // namespace

void clear_listed_objects() {
    for (int& i : listed) i = -1;
}

bool object_listed(int index) {
    for (int i : listed) {
        if (i == index) return true;
    }
    return false;
}

// Takes the first free entry. With none left the index is not recorded, and object_listed goes on
// answering false for it.
void mark_object_listed(int index) {
    for (int& i : listed) {
        if (i == -1) {
            i = index;
            return;
        }
    }
}

// Sums the entries of type 6 that share the cell and the DATA of the given one, and lists them as
// it goes, so asking for the text also changes what object_listed answers. The result lies in a
// shared text ring: a caller that keeps it must copy it, as object_phrase does.
char* preparing_stack_text(int index) {
    char* out = next_ring_text();
    if (index < 0 || index >= MAP_OBJECT_COUNT) return out;
    const MapObject& first = Data[index];
    long total = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& m = Data[i];
        if (m.TYPE == KIND_UNUSED) break;
        if (m.TYPE == 6 && m.x == first.x && m.y == first.y && m.DATA == first.DATA) {
            total += m.amount;
            mark_object_listed(i);
        }
    }
    copy_text(out, TEXT_RING_BYTES, obj_name_with_unit(first.DATA, int(total), 0));
    return out;
}

// Returns the number of map objects on the cell; lines told from a world map marker don't count
// towards it. A nonzero flag lifts the limits on a crowded cell: the heading stays "Things that
// are" above six objects, and no phrase is held back.
int describe_location_contents(int x, int y, int flag) {
    const bool here = x == player_x && y == player_y;
    const char* where = here ? "here" : "there";
    if (is_world_map() && in_world_grid(x, y)) {
        const int slot = marker_slot(x, y);
        // The slot's own coordinates must match the cell before its flags are believed. The flags
        // are tested one by one, so one marker can give several lines.
        if (slot != MARKER_NONE && Markers[slot].world_x == x && Markers[slot].world_y == y) {
            const Marker& mk = Markers[slot];
            if (mk.structure_flags & MARK_OWN_SETTLEMENT) say("#", "There's your settlement at this location.");
            if (mk.structure_flags & MARK_SHELTER) say("#", "There is a shelter at this location.");
            if (mk.structure_flags & MARK_KOTA) say("#", "There is a kota at this location.");
            if (mk.object_flags & 4) say("#", "There is set trap(s) at this location.");
            if (mk.object_flags & 2) say("#", "There is net(s) set for catch at this location.");
        }
    }
    const int n = objects_on_cell(x, y);
    if (n == 0) return 0;
    char text[160];
    if (n >= 2) {
        if (n <= 6 || flag) format_text(text, sizeof text, "Things that are %s:", where);
        else format_text(text, sizeof text, "There are several objects %s:", where);
        say("#", text);
    }
    // Entries left from an earlier look would silence stacks that have not been told in this one.
    clear_listed_objects();
    describing = true;
    // Each phrase, and the growing plant patch whose times are told after it
    // or the fire whose burning time is (-1 none).
    struct Phrase {
        std::string text;
        int growing_patch;
        int fire;
    };
    std::vector<Phrase> phrases;
    bool figure_told = false;
    bool first_is_person = false;  // a creature told by its personal name
    bool first_is_plant = false;   // a plant patch's text has its article
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        if (Data[i].TYPE == KIND_UNUSED) break;
        if (!on_cell(Data[i], x, y)) continue;
        std::string phrase = object_phrase(i, x, y, figure_told);
        if (phrase.empty()) continue;
        const uint8_t kind = Data[i].TYPE;
        if (phrases.empty()) {
            // An upper-case first letter is what tells a personal name from a kind of creature;
            // the single-object sentence then leaves out the article.
            first_is_person = kind == 4 && std::isupper(static_cast<unsigned char>(phrase[0]));
            first_is_plant = kind == MK_PLANT_PATCH || kind == MK_OCCUPIER_66;
        }
        // MK_OCCUPIER_66 shares the plant phrase but gets -1 here, so no growing times follow it.
        phrases.push_back({phrase, kind == MK_PLANT_PATCH ? i : -1, kind == 8 ? i : -1});
    }
    describing = false;
    auto tell_times = [](const Phrase& p) {
        if (p.growing_patch >= 0) show_plant_times(p.growing_patch);
        if (p.fire >= 0) {
            char burns[120];
            format_text(burns, sizeof burns, "This fire will burn %s.", remaining_time_phrase(p.fire));
            say(":", burns);
        }
    };
    // One object makes a full sentence. With two or more the heading has already been said, so the
    // phrases follow it as a list.
    if (n == 1 && phrases.size() == 1) {
        std::string first = phrases[0].text;
        // The phrase moves into the middle of a sentence. Reading first[0] is sound because empty
        // phrases were never stored.
        if (first_is_plant) first[0] = char(std::tolower(static_cast<unsigned char>(first[0])));
        format_text(text, sizeof text, "You see %s %s.",
                    first_is_person || first_is_plant ? first.c_str() : article_phrase(first.c_str()), where);
        say("#", text);
        tell_times(phrases[0]);
        return n;
    }
    int held = 0;
    const Phrase* last_held = nullptr;
    for (size_t k = 0; k < phrases.size(); ++k) {
        // Without the flag, a cell of nine or more objects tells its first eight phrases and
        // counts the rest: eleven phrases give eight lines and "...and 3 more."
        if (!flag && n >= 9 && k >= 8) {
            ++held;
            // The pointer stays good because phrases no longer grows after the loop that filled
            // it.
            last_held = &phrases[k];
            continue;
        }
        say("_", phrases[k].text);
        tell_times(phrases[k]);
    }
    // A single held phrase is told itself, with its times, since a line saying that one more
    // exists would take as much room.
    if (held == 1) {
        say("_", last_held->text);
        tell_times(*last_held);
    } else if (held >= 2) {
        format_text(text, sizeof text, "...and %d more.", held);
        say("_", text);
    }
    return n;
}

static void describe_location_parts(int x, int y, int mode);

void describe_location(int x, int y, int mode) {
    // The player asked: the answer is told even when it repeats the last
    // message (two looks at like ground say the same words).
    const bool old_repeat = allow_repeated_message;
    allow_repeated_message = true;
    describe_location_parts(x, y, mode);
    // The earlier value is put back rather than false, so a caller that had already allowed
    // repeats keeps its setting.
    allow_repeated_message = old_repeat;
}

static void describe_location_parts(int x, int y, int mode) {
    if (debug_logs_on) {
        char text[200];
        format_text(text, sizeof text, "%s (%d,%d) code %d", terrain_name_at(x, y), x, y, terrain_at(x, y));
        show_message_as_is(text);
    }
    const int found = describe_location_contents(x, y, 1);
    bool describe_terrain = true;
    const int code = terrain_at(x, y);
    // On these terrain codes the objects found stand in for the ground's description.
    if (found && (code == '(' || code == '_' || code == 250)) describe_terrain = false;
    if (!is_world_map()) {
        const int dx = std::abs(x - player_x), dy = std::abs(y - player_y);
        // The larger of the two offsets, so diagonal steps count as one: offsets of 3 and 1 give a
        // distance of 3.
        const int d = dx > dy ? dx : dy;
        // A cell beside the player is looked at for tracks as the tracker
        // looks (without the word that none are there): tracks told are
        // what is seen of the ground.
        if ((mode == 1 || d <= 1) && examine_tracks_at(x, y, 0)) describe_terrain = false;
        if (mode == 2 && d >= 2 && d <= 5 && !found) {
            for (const MapObject& m : Data) {
                if (m.TYPE == KIND_UNUSED) break;
                if (m.TYPE == 10 && m.x == x && m.y == y && !(m.subkind & 0x80)) {
                    show_message("There are some tracks over there.");
                    describe_terrain = false;
                    break;
                }
            }
        }
    }
    if (describe_terrain) {
        char text[1024] = {};
        // The buffer starts zeroed, so when no description is written the test below shows
        // nothing.
        cell_description_text(x, y, text, sizeof text);
        if (text[0]) show_message(text);
    }
    const int dx = std::abs(x - player_x), dy = std::abs(y - player_y);
    // Told for the player's own cell and the eight around it, whether or not the terrain was
    // described.
    if (dx <= 1 && dy <= 1 && is_open_water_at(x, y)) {
        const int v = weather.current.ice;
        char text[200];
        // The word's index is a tenth of the value but at least 3: 45 gives 4, while 12 gives 3.
        format_text(text, sizeof text, "_The water is %s.", temperature_word(v > 29 ? v / 10 : 3));
        show_message(text);
    }
}

void far_look_command() {
    // Read once, before the loop, and compared exactly: "yes" in lower case doesn't repeat the
    // look.
    const bool repeat = std::strcmp(ini_get_string("FAR_LOOK_REPEAT", ""), "YES") == 0;
    do {
        if (!choose_target_location(17, "")) return;
        // The location (0,0) counts as no choice. This and a failed choice above are the two ways
        // out of a repeating look.
        if (target_x == 0 && target_y == 0) return;
        describe_location(target_x, target_y, 2);
        choose_creature_at(target_x, target_y, 0);
    } while (repeat);
}
