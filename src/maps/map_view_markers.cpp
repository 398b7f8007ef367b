// The player's own map markers: the file of records, the marker objects of
// the world map, and the dialogs that add, edit, remove and choose them.
#include "maps/map_view_markers.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "base/debug_log.h"
#include "base/platform.h"
#include "base/text_ring.h"
#include "game/player.h"
#include "game/save_load.h"
#include "game/save_set.h"
#include "game/save_words.h"
#include "maps/known_map.h"
#include "maps/map_layers.h"
#include "maps/world_files.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/catalogue.h"
#include "ui/font.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

namespace {

constexpr size_t RECORD = sizeof(MapViewMarker);

// The file's records, and where the wanted cell's record stands (-1 none).
int find_record(const std::vector<MapViewMarker>& all, int x, int y) {
    if (x == 0 && y == 0) return -1;  // the mark of a removed record
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].x == x && all[i].y == y) return int(i);
    return -1;
}

bool write_marker_records(const std::vector<MapViewMarker>& all) {
    if (write_character_file(MAP_VIEW_MARKER_FILE, all.data(), all.size() * RECORD)) return true;
    show_message("!Your map markers could not be saved.");
    return false;
}

// The world's objects: on the world map the live list; on a local map the
// copy kept of the world, written back to "DATA.DAT" with it (a file of
// any other size than a whole list is left alone, the copy with it).
bool update_world_objects(int remove, const MapViewMarker& record) {
    if (is_world_map()) {
        update_marker_object(Data, MAP_OBJECT_COUNT, remove, record);
        return true;
    }
    const long long size = file_size(character_file("DATA.DAT"));
    if (size != WORLD_DATA_FILE_SIZE) {
        char line[160];
        format_text(line, sizeof line, "DATA.DAT is %lld bytes, not %lld: the marker object is not written",
                    size, WORLD_DATA_FILE_SIZE);
        debug_log("!markers", line);
        return false;
    }
    if (!update_marker_object(world_data_copy, MAP_OBJECT_COUNT, remove, record)) return true;
    return write_character_file("DATA.DAT", world_data_copy, sizeof world_data_copy);
}

}  // namespace

MarkerRgb map_view_marker_rgb(int32_t colour) {
    switch (colour & 0xFF) {
    case 2: return {0, 168, 0};
    case 3: return {60, 90, 152};
    case 4: return {252, 252, 84};
    case 5: return {255, 255, 255};
    default: return {168, 0, 0};
    }
}

namespace {
// Far more markers than anyone sets: a file that claims more is damaged.
constexpr size_t MAP_VIEW_MARKER_FILE_MOST = RECORD * 20000;
// A file its save never listed is taken when it holds whole records.
// Whole records, each a removed one (0, 0) or a world cell.
bool map_view_markers_plausible(const void* data, size_t size) {
    if (size % RECORD != 0) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t at = 0; at < size; at += RECORD) {
        const int32_t x = get_le32s(bytes + at + offsetof(MapViewMarker, x));
        const int32_t y = get_le32s(bytes + at + offsetof(MapViewMarker, y));
        if (!(x == 0 && y == 0) && !in_world_grid(x, y)) return false;
    }
    return true;
}
}  // namespace

std::vector<MapViewMarker> read_map_view_markers() {
    std::vector<MapViewMarker> all;
    std::vector<uint8_t> bytes;
    // Judged at every read like every file of the save: a damaged file is
    // taken from the save before, or kept aside and the markers start
    // empty, and the player is told either way.
    load_file_or_reset(MAP_VIEW_MARKER_FILE, bytes, MAP_VIEW_MARKER_FILE_MOST, map_view_markers_plausible);
    all.resize(bytes.size() / RECORD);
    if (!all.empty()) std::memcpy(all.data(), bytes.data(), all.size() * RECORD);
    // A file its save vouches for is checked too: a marker off the world is
    // removed, the file put right and the player told, once.
    int dropped = 0;
    for (MapViewMarker& m : all) {
        if ((m.x == 0 && m.y == 0) || in_world_grid(m.x, m.y)) continue;
        m = MapViewMarker{};
        ++dropped;
    }
    if (dropped > 0) {
        repair_character_file(MAP_VIEW_MARKER_FILE, all.data(), all.size() * RECORD);
        char count[16], text[CATALOGUE_TEXT_BYTES];
        format_text(count, sizeof count, "%d", dropped);
        fill_message_format(text, sizeof text, save_words("SAVE_MARKERS_OFF_MAP"), {MAP_VIEW_MARKER_FILE, count});
        tell_player(text);
        debug_log("!maps", text);
    }
    return all;
}

int read_map_view_marker(int x, int y, MapViewMarker& out) {
    const std::vector<MapViewMarker> all = read_map_view_markers();
    const int i = find_record(all, x, y);
    if (i < 0) return 0;
    out = all[size_t(i)];
    return 1;
}

const char* map_view_marker_text(int x, int y) {
    char* text = next_ring_text();
    text[0] = 0;
    MapViewMarker m;
    if (read_map_view_marker(x, y, m)) copy_field(text, TEXT_RING_BYTES, m.line1, sizeof m.line1);
    return text;
}

bool update_marker_object(MapObject* objects, int count, int remove, const MapViewMarker& record) {
    bool found = false, changed = false;
    for (int i = 0; i < count; ++i) {
        MapObject& o = objects[i];
        if (o.TYPE != MK_MARKER || o.x != record.x || o.y != record.y) continue;
        found = true;
        changed = true;
        if (remove) {
            o.TYPE = MK_FREED;
            o.x = o.y = 0;
        } else {
            o.DATA = record.colour;
        }
    }
    if (found || remove) return changed;
    for (int i = 0; i < count; ++i) {
        MapObject& o = objects[i];
        if (o.TYPE != 0) continue;  // a freed slot (33) is not taken
        o = MapObject{};
        o.TYPE = MK_MARKER;
        o.x = uint16_t(record.x);
        o.y = uint16_t(record.y);
        o.amount = 1;
        o.DATA = record.colour;
        return true;
    }
    return false;
}

bool write_map_view_marker(int remove, const MapViewMarker& record) {
    std::vector<MapViewMarker> all = read_map_view_markers();
    const int at = find_record(all, record.x, record.y);
    if (at >= 0) {
        all[size_t(at)] = remove ? MapViewMarker{} : record;
    } else if (remove) {
        return true;  // nothing to remove: the file stays as it is
    } else {
        all.push_back(record);
    }
    if (!write_marker_records(all)) return false;
    update_world_objects(remove, record);
    return true;
}

// ------------------------------------------------------------ the dialogs

namespace {

constexpr int DIALOG_X = 100, DIALOG_Y = 100, DIALOG_W = 600, DIALOG_H = 130;

Uint32 line_colour() { return map_rgb(60, 90, 152); }

void draw_marker_dialog(const MapViewMarker& m, bool is_new) {
    draw_window(DIALOG_X, DIALOG_Y, DIALOG_W, DIALOG_H,
                is_new ? "ADD MARKER AT CHARACTER'S LOCATION" : "EDIT MARKER", WIN_PLAIN_FILL,
                map_rgb(226, 197, 153));
    draw_marker_cross_on_canvas(DIALOG_X + 15, DIALOG_Y + 40, m.colour, 5);
    char line[MAP_VIEW_MARKER_LINE + 1];
    copy_field(line, sizeof line, m.line1, sizeof m.line1);
    draw_text_at(DIALOG_X + 30, DIALOG_Y + 30, line, line_colour(), 0);
    copy_field(line, sizeof line, m.line2, sizeof m.line2);
    draw_text_at(DIALOG_X + 30, DIALOG_Y + 45, line, line_colour(), 0);
    std::string text = is_new ? "A new marker will be added at your character's present location. "
                              : "You can now edit the marker text and color, or remove it. ";
    text += "Markers can contain two lines of text filled with information you prefer.";
    draw_text_centered_wrapped(DIALOG_X + 10, DIALOG_Y + 88, DIALOG_W - 20, text.c_str(),
                               map_rgb(40, 40, 40), 0);
    list_init(-1, "", 0, 0, 0, 0, LIST_TYPE_PLACED);
    list_add_item_at(DIALOG_X + 5, KEY_ENTER, DIALOG_Y + 65, "ENTER.Edit text");
    list_add_item_at(DIALOG_X + 140, 'R', DIALOG_Y + 65, "R.");
    list_add_item_at(DIALOG_X + 160, 'G', DIALOG_Y + 65, "G.");
    list_add_item_at(DIALOG_X + 180, 'B', DIALOG_Y + 65, "B.");
    list_add_item_at(DIALOG_X + 200, 'Y', DIALOG_Y + 65, "Y.");
    list_add_item_at(DIALOG_X + 220, 'W', DIALOG_Y + 65, "W.");
    draw_text_at(DIALOG_X + 245, DIALOG_Y + 68, "Set color", map_rgb(40, 40, 40), 0);
    list_add_item_at(DIALOG_X + 360, KEY_DELETE, DIALOG_Y + 65, "DEL.Remove");
    list_add_item_at(DIALOG_X + 500, KEY_ESC, DIALOG_Y + 65, "ESC.Exit");
}

// One line typed over its place, in the typed line's own box; ESC keeps
// the old text. False on ESC.
bool edit_line(char* field, size_t size, int y) {
    char old[MAP_VIEW_MARKER_LINE + 1];
    copy_field(old, sizeof old, field, size);
    const char* typed = render_input_text_line(DIALOG_X + 28, y, old, line_colour(), map_rgb(255, 255, 255));
    if (typed[0] == 27) return false;
    std::memset(field, 0, size);
    copy_text(field, size, typed);
    return true;
}

bool has_text(const MapViewMarker& m) { return m.line1[0] != 0 || m.line2[0] != 0; }

}  // namespace

void edit_map_view_marker(MapViewMarker m) {
    const bool is_new = m.x == 0;
    const bool existed = !is_new;
    if (is_new) {
        m = MapViewMarker{};
        m.x = plr_world_x();
        m.y = plr_world_y();
        m.day = Plr.day;
        m.month = Plr.month;
        m.winters = Plr.winters;
        m.hour = Plr.hour;
        m.minute = Plr.minute;
        m.colour = 1;
    }
    save_screen_under("mvmarker");
    for (;;) {
        restore_screen_under("mvmarker");
        draw_marker_dialog(m, is_new);
        present_screen();
        const int row = LIST_Go();
        const int key = row >= 0 && row < list_header.count ? list_items[row].code : KEY_ESC;
        if (key == KEY_ESC) break;
        if (key == KEY_DELETE) {
            if (existed) write_map_view_marker(1, m);
            restore_screen_under("mvmarker");
            free_screen_under("mvmarker");
            return;
        }
        static const char colours[] = "RGBYW";
        if (const char* c = key > 0 && key < 256 ? std::strchr(colours, key) : nullptr) {
            m.colour = int32_t(c - colours) + 1;
            continue;
        }
        if (key == KEY_ENTER && edit_line(m.line1, sizeof m.line1, DIALOG_Y + 30)) {
            restore_screen_under("mvmarker");
            draw_marker_dialog(m, is_new);
            edit_line(m.line2, sizeof m.line2, DIALOG_Y + 45);
        }
    }
    if (has_text(m)) {
        write_map_view_marker(0, m);
    } else if (existed) {
        write_map_view_marker(1, m);  // both lines emptied: the marker goes
    }
    restore_screen_under("mvmarker");
    free_screen_under("mvmarker");
}

int select_map_view_marker(const std::vector<MapViewMarker>& markers) {
    const int count = int(markers.size() < 10 ? markers.size() : 10);
    const int row_h = line_height * 3 / 2;
    const int h = 40 + count * row_h + 25;
    save_screen_under("mvselect");
    draw_window(DIALOG_X, DIALOG_Y, DIALOG_W, h, "SELECT MARKER TO EDIT", WIN_PLAIN_FILL,
                map_rgb(226, 197, 153));
    list_init(-1, "", 0, 0, 0, 0, LIST_TYPE_PLACED);
    for (int i = 0; i < count; ++i) {
        char line[MAP_VIEW_MARKER_LINE + 1];
        copy_field(line, sizeof line, markers[size_t(i)].line1, sizeof markers[size_t(i)].line1);
        char text[LIST_TEXT_BYTES];
        format_text(text, sizeof text, "%c.%s", 'A' + i, line);
        list_add_item_at(DIALOG_X + 10, 'A' + i, DIALOG_Y + 30 + i * row_h, text);
    }
    list_add_item_at(DIALOG_X + 10, KEY_ESC, DIALOG_Y + h - 22, "ESC.Exit");
    present_screen();
    const int row = LIST_Go();
    const int key = row >= 0 && row < list_header.count ? list_items[row].code : KEY_ESC;
    restore_screen_under("mvselect");
    free_screen_under("mvselect");
    return key >= 'A' && key < 'A' + count ? key - 'A' : -1;
}
