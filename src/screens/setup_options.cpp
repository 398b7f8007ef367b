// The set-up options screen: the common settings of "ksm_ini.txt", each
// written at once when chosen and, where it can, taking effect at once.
#include "screens/setup_options.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/config.h"
#include "base/platform.h"
#include "base/tag_text.h"
#include "ui/backgrounds.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/controller.h"
#include "ui/font.h"
#include "ui/gfx.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "ui/settings.h"
#include "ui/sound.h"

namespace {

// Shows the common settings as a list and changes one each time its row is chosen.
// setup_options_screen draws the page, waits in LIST_Go, hands the chosen row to choose and draws
// again until ESC. The Row value ties the parts together: it is the index into the help table, the
// offset in the list code and the case in row_label and choose, so the enum and the table must
// keep the same order. The configuration holds the state; labels are read from it anew at each
// drawing, which is why choose writes there first.
enum Row {
    ROW_FULLSCREEN, ROW_LOGICAL_RESIZE, ROW_AUDIO, ROW_VOLUME, ROW_MUSIC, ROW_TRADITIONAL,
    ROW_HOMESTEAD, ROW_LIGHTING, ROW_NIGHT, ROW_UNITS, ROW_RIGHT_ALT, ROW_GRID, ROW_OLD_HARDWARE,
    ROW_CONTROLLER, ROW_COUNT
};
constexpr int ROW_CODE = 3000;  // row r answers code 3000 + r (no key types it)

// Unused help places are null and end the drawing loop early. A row with all three lines filled
// has no null, and there the array's size ends the loop.
struct RowText {
    const char* key;
    const char* help[3];
};
// The configuration key of each row and its help lines (the two leading
// blanks are the lines' own indent under their row).
constexpr RowText rows[ROW_COUNT] = {
    {"FULLSCREEN", {}},
    {"LOGICAL_RESIZE",
     {"  On widescreen displays you can set LOGICAL RESIZE to NO for full, although stretched output.",
      "  You need to restart the game for value changes to these video settings to take effect."}},
    {"AUDIO", {}},
    {"VOLUME", {}},
    {"BACKGROUND_MUSIC", {}},
    {"TRADITIONAL_MOVEMENT", {"  If heading based movement feels tricky you can switch to traditional roguelike movement here."}},
    {"AUTO_ENTER_HOMESTEAD", {"  Do you want to automatically zoom in when moving onto your settlement tile on world map."}},
    {"MAP_LIGHTING_EFFECTS", {"  Day and night tint and fire lighting. Disable if found troublesome, or for more retro outlook."}},
    {"NIGHT_BRIGHTNESS", {"  If the night time color scheme appears too dark on your monitor increase the brightness here."}},
    {"UNITS", {"  Use imperial (lb, foot, etc.) or metric (kg, meter, etc.) system of measurements."}},
    {"RIGHT_ALT_HOTKEYS", {"  Disable if you need AltGr key to produce keyboard layout related letters instead."}},
    {"MAP_GRID", {"  You can enable map grid here if you have trouble figuring out which map tile you are at."}},
    {"OLD_HARDWARE_MODE",
     {"  If you've got an older computer and rendering fails try enabling old hardware mode here.",
      "  This mode uses software rendering and should be used only if absolutely necessary.",
      "  You need to restart the game for value changes here to take effect."}},
    {"KSM_CONTROLLER", {"  Enable this to use Ksm mobile controller app."}},
};

const char* yes_no(bool on) { return on ? "YES" : "NO"; }

// Rounds down to tens with 10 as the least: 57 shows as 50, while 7 and text that is not a number
// show as 10. There is no upper limit here; choose deals with values over 100.
int shown_volume() {
    const int v = std::atoi(ini_get_string("VOLUME", "50"));
    const int tens = v / 10 * 10;
    return tens < 10 ? 10 : tens;
}

// The volume and music rows vanish while sound is off, so a row's place in the list is not fixed.
bool row_shown(int row) { return sound_on || (row != ROW_VOLUME && row != ROW_MUSIC); }

std::string row_label(int row) {
    char text[120];
    switch (row) {
    case ROW_FULLSCREEN: format_text(text, sizeof text, "FULLSCREEN: %s", ini_get_string("FULLSCREEN", "NO")); break;
    case ROW_LOGICAL_RESIZE:
        format_text(text, sizeof text, "LOGICAL RESIZE: %s", ini_get_string("LOGICAL_RESIZE", "YES"));
        break;
    case ROW_AUDIO: format_text(text, sizeof text, "AUDIO: %s", yes_no(ini_flag_default_yes("AUDIO"))); break;
    case ROW_VOLUME: format_text(text, sizeof text, "VOLUME: %d", shown_volume()); break;
    case ROW_MUSIC:
        format_text(text, sizeof text, "BACKGROUND MUSICS: %s", yes_no(ini_flag_default_yes("BACKGROUND_MUSIC")));
        break;
    case ROW_TRADITIONAL:
        format_text(text, sizeof text, "TRADITIONAL MOVEMENT: %s", yes_no(ini_flag_default_no("TRADITIONAL_MOVEMENT")));
        break;
    case ROW_HOMESTEAD:
        format_text(text, sizeof text, "AUTO ENTER HOMESTEAD: %s",
                    yes_no(compare_no_case(ini_get_string("AUTO_ENTER_HOMESTEAD", "NO"), "YES") == 0));
        break;
    case ROW_LIGHTING:
        format_text(text, sizeof text, "MAP LIGHTING EFFECTS: %s",
                    yes_no(std::strcmp(ini_get_string("MAP_LIGHTING_EFFECTS", "YES"), "NO") != 0));
        break;
    case ROW_NIGHT: {
        const int v = night_brightness_from(ini_get_string("NIGHT_BRIGHTNESS", "0"));
        if (v == 0) copy_text(text, "NIGHT BRIGHTNESS: 0 (default)");
        else if (v == 60) copy_text(text, "NIGHT BRIGHTNESS: 60 (maximum)");
        else format_text(text, sizeof text, "NIGHT BRIGHTNESS: %d", v);
        break;
    }
    case ROW_UNITS:
        format_text(text, sizeof text, "UNITS: %s",
                    std::strcmp(ini_get_string("UNITS", "IMPERIAL"), "METRIC") == 0 ? "METRIC" : "IMPERIAL");
        break;
    case ROW_RIGHT_ALT:
        format_text(text, sizeof text, "RIGHT ALT HOTKEYS: %s", yes_no(ini_flag_default_yes("RIGHT_ALT_HOTKEYS")));
        break;
    case ROW_GRID:
        format_text(text, sizeof text, "MAP GRID: %s",
                    yes_no(std::strcmp(ini_get_string("MAP_GRID", "NO"), "NO") != 0));
        break;
    case ROW_OLD_HARDWARE:
        format_text(text, sizeof text, "OLD HARDWARE MODE: %s", yes_no(ini_flag_default_no("OLD_HARDWARE_MODE")));
        break;
    // The controller row has no case of its own. A new Row value without a case would show this
    // label too.
    default:
        format_text(text, sizeof text, "MOBILE CONTROLLER: %s", yes_no(ini_flag_default_no("KSM_CONTROLLER")));
        break;
    }
    return text;
}

// Sound off: everything fades and the music is freed; on: the mixer is
// opened as the start-up opens it when it is not open yet.
void switch_audio(bool on) {
    if (!on) {
        // Sound is stopped while sound_on is still true; the flag is cleared after that.
        stop_all_sound();
        sound_on = false;
        return;
    }
    // An open mixer only needs the flag back. Otherwise samples are loaded only if opening
    // succeeded, sound_on is set and they are not in memory yet.
    if (mixer_is_open()) {
        sound_on = true;
    } else if (open_audio() && sound_on && !samples_loaded) {
        load_samples();
    }
    // Reads the settings again before the music volume is set, so a volume changed meanwhile is
    // the one used.
    read_sound_settings();
    set_music_volume();
}

// Steps by 5 and wraps after 60. A value between steps goes up to the next one: 7 gives (1 + 1) *
// 5 = 10, 10 gives 15, and 60 gives 65, which becomes 0.
int next_night_brightness(int v) {
    const int next = v % 5 != 0 ? (v / 5 + 1) * 5 : v + 5;
    return next > 60 ? 0 : next;
}

// Each case writes the new value first. Settings with a live variable are then read back from what
// was written, so the program and the configuration agree.
void choose(int row) {
    char value[16];
    switch (row) {
    case ROW_FULLSCREEN: {
        const std::string now = ini_get_string("FULLSCREEN", "NO");
        // Goes round NO, YES, MAXIMIZED and back to NO; a value that is none of these also becomes
        // NO.
        ini_set_value("FULLSCREEN", now == "NO" ? "YES" : now == "YES" ? "MAXIMIZED" : "NO");
        break;
    }
    case ROW_LOGICAL_RESIZE:
        // Only exactly "YES" turns to "NO": a value set by hand ("yes") becomes "YES".
        ini_set_value("LOGICAL_RESIZE", std::strcmp(ini_get_string("LOGICAL_RESIZE", "YES"), "YES") == 0 ? "NO" : "YES");
        break;
    case ROW_AUDIO: {
        const bool on = !ini_flag_default_yes("AUDIO");
        ini_set_value("AUDIO", yes_no(on));
        // Called after AUDIO is written, as switch_audio reads the sound settings again. The next
        // drawing then shows or hides the volume and music rows.
        switch_audio(on);
        break;
    }
    case ROW_VOLUME: {
        // Starts from the rounded volume, not the stored one: 57 counts as 50 and becomes 60. 100
        // would give 110 and wraps to 10, so this row never writes 0.
        const int v = shown_volume() + 10;
        format_text(value, sizeof value, "%d", v > 100 ? 10 : v);
        ini_set_value("VOLUME", value);
        read_sound_settings();
        set_music_volume();
        break;
    }
    case ROW_MUSIC: {
        const bool on = !ini_flag_default_yes("BACKGROUND_MUSIC");
        ini_set_value("BACKGROUND_MUSIC", yes_no(on));
        read_sound_settings();
        if (on) resume_music();
        else pause_music();
        break;
    }
    case ROW_TRADITIONAL:
        ini_set_value("TRADITIONAL_MOVEMENT", yes_no(!ini_flag_default_no("TRADITIONAL_MOVEMENT")));
        traditional_movement = ini_flag_default_no("TRADITIONAL_MOVEMENT");
        break;
    case ROW_HOMESTEAD:
        ini_set_value("AUTO_ENTER_HOMESTEAD",
                      yes_no(compare_no_case(ini_get_string("AUTO_ENTER_HOMESTEAD", "NO"), "YES") != 0));
        break;
    case ROW_LIGHTING:
        ini_set_value("MAP_LIGHTING_EFFECTS", yes_no(std::strcmp(ini_get_string("MAP_LIGHTING_EFFECTS", "YES"), "NO") == 0));
        map_lighting = std::strcmp(ini_get_string("MAP_LIGHTING_EFFECTS", "YES"), "NO") != 0;
        break;
    case ROW_NIGHT:
        // The stored text passes through night_brightness_from before the step, and the new text
        // does so again for the live value.
        format_text(value, sizeof value, "%d",
                    next_night_brightness(night_brightness_from(ini_get_string("NIGHT_BRIGHTNESS", "0"))));
        ini_set_value("NIGHT_BRIGHTNESS", value);
        night_brightness = night_brightness_from(value);
        break;
    case ROW_UNITS:
        // Only exactly "METRIC" turns to IMPERIAL. A missing or different value, which the label
        // shows as IMPERIAL, becomes METRIC.
        ini_set_value("UNITS", std::strcmp(ini_get_string("UNITS", ""), "METRIC") == 0 ? "IMPERIAL" : "METRIC");
        GetConfig();
        break;
    case ROW_RIGHT_ALT:
        ini_set_value("RIGHT_ALT_HOTKEYS", yes_no(!ini_flag_default_yes("RIGHT_ALT_HOTKEYS")));
        GetConfig();
        break;
    case ROW_GRID:
        // Only exactly "NO", or no entry at all, turns the grid on; other values count as on and
        // become NO.
        ini_set_value("MAP_GRID", yes_no(std::strcmp(ini_get_string("MAP_GRID", "NO"), "NO") == 0));
        map_grid = std::strcmp(ini_get_string("MAP_GRID", "NO"), "NO") != 0;
        break;
    case ROW_OLD_HARDWARE:
        ini_set_value("OLD_HARDWARE_MODE", yes_no(!ini_flag_default_no("OLD_HARDWARE_MODE")));
        break;
    // Just writes the setting. The link itself is opened or closed by setup_options_screen when
    // the page is left.
    case ROW_CONTROLLER:
        ini_set_value("KSM_CONTROLLER", yes_no(!ini_flag_default_no("KSM_CONTROLLER")));
        break;
    default: break;
    }
}

// A row of the list: its label drawn here, the list told where it stands.
void add_row(int x, int y, int code, const std::string& label) {
    draw_text_at(x, y, label.c_str(), colour_white(), 1);
    // A count below zero means an empty list; without this the first row would be written before
    // the start of list_items.
    if (list_header.count < 0) list_header.count = 0;
    // With the list full the label is already on the page but gets no entry, so it can't be
    // chosen.
    if (list_header.count >= LIST_ROWS) return;
    ListItem& it = list_items[list_header.count];
    std::memset(&it, 0, sizeof it);
    it.code = code;
    // The spot reaches 4 pixels past the label on both sides: 10 letters give 8 * 10 + 8 = 88
    // pixels. It is 14 high and rows stand at least 17 apart, so spots do not overlap.
    it.x = x - 4;
    it.y = y - 3;
    it.width = 8 * int(label.size()) + 8;
    it.height = 14;
    // The visible label was drawn above; the entry carries this fixed text in place of it.
    copy_text(it.text, "NOTEXTSPOT");
    ++list_header.count;
}

void draw_screen(int current) {
    draw_picture("bg-origin.jpg", 0, 0, CANVAS_W, CANVAS_H);
    draw_translucent_rect(10, 24, 780, 570, map_rgb(0, 0, 0), 150);
    draw_screen_title_bar("SETUP OPTIONS");
    const Uint32 help_colour = map_rgb(176, 196, 222);
    add_text_to_word_buffer(true, "Point and click, or use cursor keys and [ENTER] to change values of setup options.<br>");
    draw_tagged_text(24, 32, 760, 0, colour_white(), 1);
    add_text_to_word_buffer(true, "For advanced configuration options edit ksm_ini.txt in your installation folder:<br>");
    draw_tagged_text(24, 44, 760, 0, colour_white(), 1);
    char folder[96];
    copy_text(folder, current_folder().c_str());
    draw_text_at(24, 56, folder, help_colour, 1);

    // The list is started anew at each drawing, before the rows are added, or the old entries
    // would stay beside the new ones.
    list_init(-1, "", 0, 0, 0, 0, LIST_TYPE_PLACED);
    int y = 76;
    for (int r = 0; r < ROW_COUNT; ++r) {
        if (!row_shown(r)) continue;
        add_row(24, y, ROW_CODE + r, row_label(r));
        y += 11;
        for (const char* help : rows[r].help) {
            if (help == nullptr) break;
            draw_text_at(16, y, help, help_colour, 1);  // the blanks bring it under its row
            y += 10;
        }
        y += 6;
    }
    list_add_item_at(24, KEY_ESC, 566, "ESC.Exit");
    // The cursor is found again by code, not by place: TRADITIONAL MOVEMENT is entry 5 with sound
    // on but entry 3 once the volume and music rows are gone.
    for (int i = 0; i < list_header.count; ++i)
        if (list_items[i].code == current) list_header.current = i;
}

}  // namespace

void setup_options_screen() {
    const MapViewHidden page;
    save_screen_under("setupscr");
    int current = ROW_CODE;
    for (;;) {
        // The whole page is drawn again after each choice, since a choice can change a label and
        // also which rows there are.
        draw_screen(current);
        present_screen();
        const int row = LIST_Go();
        // A result outside the list counts as ESC, so list_items is never read past its entries.
        const int code = row >= 0 && row < list_header.count ? list_items[row].code : KEY_ESC;
        if (code == KEY_ESC) break;
        if (code >= ROW_CODE && code < ROW_CODE + ROW_COUNT) {
            choose(code - ROW_CODE);
            // Remembered so that the next drawing puts the cursor back on the row just changed.
            current = code;
        }
    }
    // Restored before it is freed, under the same name it was saved with.
    restore_screen_under("setupscr");
    free_screen_under("setupscr");
    // Comes before the controller test, so that controller_enabled is compared after the
    // configuration has been read. The link is touched only when its state differs from the
    // setting.
    GetConfig();
    if (controller_enabled && !controller_link_open()) openPort();
    else if (!controller_enabled && controller_link_open()) close_controller_link();
}
