// The console's map-object report ('4'): every used record of the map-object
// table is written to "datalist.txt" and counted by kind; the items whose
// names hold the tester's filter, the creatures and the treasures are shown
// on the message line as they are met.
#include "console/console_keys.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "base/platform.h"
#include "console/console_steps.h"
#include "creatures/creature_files.h"
#include "maps/map_layers.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_names.h"
#include "ui/message_line.h"

namespace {

// Walks the whole map-object table once and, for each used record, counts it, adds its lines to a
// text held in memory and shows some kinds at once on the message line. The text reaches the disk
// in a single write after the walk, and the totals are shown only if that write succeeds. The
// filter narrows which items are shown, not what the file holds.
constexpr const char* REPORT_FILE = "datalist.txt";
constexpr int FILTER_MAX = 60;
constexpr uint32_t FILTER_COLOUR = 10;

// The kinds the report counts apart.
enum ReportKind : uint8_t {
    RK_ITEM = 1,
    RK_CREATURE = 4,
    RK_GROWING_PLANT = 9,
    RK_TRACK = 10,
    RK_WANDERING = 11,
    RK_TRAP = 27,
    RK_CARCASS = 52,
    RK_WINTERING_PLANT = 65,
    RK_HARVESTED_PLANT = 66,
    RK_FREEZING_ICE_HOLE = 93,
    RK_ICE_HOLE = 94,
    RK_SPIRIT = 118,
    RK_TREASURE = 119,
    RK_ITEM_IN_PROCESS = 126,
    RK_FREEZING_ITEM = 127,
};

struct ReportCounts {
    int entries = 0, wandering = 0, statics = 0, spirits = 0, tracks = 0, items = 0, ice_holes = 0,
        freezing_ice_holes = 0, freezing_items = 0, in_process = 0, traps = 0, carcasses = 0, growing = 0,
        wintering = 0, harvested = 0, this_map = 0;
};

void count_kind(ReportCounts& n, uint8_t kind) {
    switch (kind) {
    case RK_TRACK: ++n.tracks; break;
    case RK_SPIRIT: ++n.spirits; break;
    case RK_ITEM: ++n.items; break;
    case RK_ICE_HOLE: ++n.ice_holes; break;
    case RK_FREEZING_ICE_HOLE: ++n.freezing_ice_holes; break;
    case RK_GROWING_PLANT: ++n.growing; break;
    case RK_WINTERING_PLANT: ++n.wintering; break;
    case RK_HARVESTED_PLANT: ++n.harvested; break;
    case RK_FREEZING_ITEM: ++n.freezing_items; break;
    case RK_ITEM_IN_PROCESS: ++n.in_process; break;
    case RK_TRAP: ++n.traps; break;
    case RK_CARCASS: ++n.carcasses; break;
    case RK_WANDERING: ++n.wandering; break;
    // Creatures, treasures and unlisted types raise no counter here, so the kinds need not add up
    // to entries: four items, five creatures and a trap give entries 10, items 4, traps 1.
    default: break;
    }
}

// Whether the record lies in the player's block of 64 squares on both axes
// (on a local map the world cell the player stands in).
bool in_player_block(const MapObject& o) {
    // Whole-number division names the block: with 64 squares, x 130 and 191 both give 2, and 192
    // gives 3.
    if (is_world_map()) return o.x / ZOOM_BLOCK == player_x / ZOOM_BLOCK && o.y / ZOOM_BLOCK == player_y / ZOOM_BLOCK;
    const int bx = map_block_of(player_x), by = map_block_of(player_y);
    // Two places without a block would both give MAP_NO_BLOCK and compare equal, so the player's
    // own block is checked first.
    return bx != MAP_NO_BLOCK && by != MAP_NO_BLOCK && map_block_of(o.x) == bx && map_block_of(o.y) == by;
}

void append_line(std::string& file, const char* format, ...) __attribute__((format(printf, 2, 3)));
void append_line(std::string& file, const char* format, ...) {
    // A buffer of its own, so that lines meant for the file leave line.text alone.
    char text[CONSOLE_LINE_BYTES];
    va_list args;
    va_start(args, format);
    vformat_text(text, sizeof text, format, args);
    va_end(args);
    file += text;
    file += '\n';
}

void show_creature(ConsoleLine& line, const MapObject& o) {
    // DATA holds the table slot plus CRE_REF_BASE; a reference that leads to no valid slot shows
    // nothing.
    const int slot = o.DATA - CRE_REF_BASE;
    if (!cre_slot_valid(slot)) return;
    const CreatureRecord& c = Cre[slot];
    // One byte more than each field, room for the closing zero when a name fills its field.
    char name[sizeof c.name + 1], personal[sizeof c.personal_name + 1], second[sizeof c.second_name + 1];
    copy_field(name, sizeof name, c.name, sizeof c.name);
    copy_field(personal, sizeof personal, c.personal_name, sizeof c.personal_name);
    copy_field(second, sizeof second, c.second_name, sizeof c.second_name);
    console_say(line, "%s %s (%d) (%s)", name, personal, int(c.kind), second);
}

}  // namespace

void run_map_object_report(ConsoleLine& line) {
    show_message_as_is("items:");
    console_read_text(line, FILTER_MAX, FILTER_COLOUR);
    char filter[FILTER_MAX + 1];
    // console_say rebuilds line.text for each message, so the filter is copied out before the
    // report starts.
    copy_text(filter, sizeof filter, line.text);
    write_map_object_report(line, filter);
}

// The filter must not be null or point into line.text. An empty one matches every item, since
// strstr finds an empty text anywhere.
void write_map_object_report(ConsoleLine& line, const char* filter) {
    ReportCounts n;
    std::string file;
    file.reserve(size_t(MAP_OBJECT_COUNT) * 48);
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE == RK_TREASURE) {
            console_say(line, "TRES %d,%d!", o.x, o.y);
            pause_prompt();
        }
        // Unused records are skipped while i still advances, so the numbers in the file are table
        // indexes and may have gaps.
        if (!map_record_used(o)) continue;
        ++n.entries;
        if (in_player_block(o)) ++n.this_map;
        count_kind(n, o.TYPE);
        // Record 12, an item of amount 3 at 70,130 with DATA 45 and ref 0, gives "#12 T:1 x,y:
        // 70,130 D:45 C:3 RD: 0".
        append_line(file, "#%d T:%d x,y: %d,%d D:%d C:%d RD: %d", i, o.TYPE, o.x, o.y, int(o.DATA), o.amount,
                    o.ref);
        if (o.TYPE == RK_WANDERING && o.DATA == GROUP_RORORAD)
            console_say(line, "!Rororad %d,%d extra %d count %d", o.x, o.y, o.subkind, o.amount);
        if (o.TYPE == RK_WANDERING && o.DATA == GROUP_ROBBERS)
            console_say(line, "!Robber %d,%d extra %d count %d", o.x, o.y, o.subkind, o.amount);
        if (o.TYPE == RK_ITEM) {
            const char* name = obj_name_with_unit(o.DATA, o.amount, 0);
            append_line(file, "#--- %d %s %d,%d", o.amount, name, o.x, o.y);
            if (std::strstr(name, filter) != nullptr) {
                // Counts the items the filter let through, which are already in n.items, so the
                // "static" total never exceeds "items".
                ++n.statics;
                console_say(line, "#--- %d %s %d,%d", o.amount, name, o.x, o.y);
            }
        }
        if (o.TYPE == RK_CREATURE || o.TYPE == RK_CARCASS) show_creature(line, o);
    }
    if (!write_passing_file(REPORT_FILE, file)) {
        console_say(line, "!%s could not be written.", REPORT_FILE);
        return;
    }
    console_say(line, "%s", REPORT_FILE);
    console_say(line, "entries: %d wandering: %d static: %d", n.entries, n.wandering, n.statics);
    console_say(line, "spiritdata: %d tracks: %d items: %d avanto: %d jaatyva_avanto: %d", n.spirits, n.tracks,
                n.items, n.ice_holes, n.freezing_ice_holes);
    console_say(line, "freezeitems: %d item_in_process: %d traps: %d carcass: %d", n.freezing_items, n.in_process,
                n.traps, n.carcasses);
    console_say(line, "growing plants: %d wintering plants: %d harvested: %d", n.growing, n.wintering, n.harvested);
    console_say(line, "This map entries: %d", n.this_map);
}
