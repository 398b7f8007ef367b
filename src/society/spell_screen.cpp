// The spell screen: every ritual the player knows, with its text; the ones
// the game performs itself stand out and are performed when chosen.
#include "society/spell_screen.h"

#include "base/tag_text.h"
#include "base/text_ring.h"
#include "society/quest_commands.h"
#include "society/ritual_performance.h"
#include "society/rituals.h"
#include "ui/backgrounds.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/encyclopedia.h"
#include "ui/font.h"
#include "ui/gfx.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "ui/sound.h"

namespace {

// Row k is drawn at y = 30 + 13 * k, so the last possible row, 29, sits at 407, clear of the Exit
// row at 515.
constexpr int FIRST_ROW_Y = 30;
constexpr int ROW_GAP = 13;
constexpr int TEXT_BOX_X = 535, TEXT_BOX_Y = 300;
// Moving onto one of the first 24 rows shows its text; a row below them
// shows its text only when chosen.
constexpr int ROWS_SHOWN_ON_MOVING = 24;

// Creation mode gets the introductory text alone; in the game the text on instant spells follows
// below it.
void draw_spell_panel(int mode) {
    const Uint32 ink = map_rgb(238, 232, 170);
    draw_window(530, 25, 265, 265, "", 0);
    load_screen_info_text(mode == SPELL_SCREEN_CREATION ? "SPELLS_INITIAL" : "SPELLS_GENERAL");
    draw_tagged_text(TEXT_BOX_X + 5, 40, 245, 0, ink, 1);
    if (mode == SPELL_SCREEN_CREATION) return;
    load_screen_info_text("SPELLS_INSTANT");
    // Starts 20 pixels below the text cursor, so it must be drawn after the general text, whose
    // length decides where that cursor stands.
    draw_tagged_text(TEXT_BOX_X + 5, text_cursor_y + 20, 245, 0, ink, 1);
}

// The ritual's description in the box below the panel.
void draw_ritual_text(int ritual) {
    draw_window(TEXT_BOX_X - 5, TEXT_BOX_Y - 5, 265, 135, "", 0);
    // The word buffer is shared, so it is emptied first; otherwise words left from an earlier text
    // could run into this one.
    clear_word_buffer();
    add_text_to_word_buffer(true, ritual_part_text(ritual, 0));
    draw_tagged_text(TEXT_BOX_X + 3, TEXT_BOX_Y + 10, 250, 0, map_rgb(238, 232, 170), 1);
}

}  // namespace

// Row 0 gives 'a', row 25 'z', row 26 '1' and row 29 '4'. Rows from 35 on would run past '9',
// which the cap of SPELL_SCREEN_ROWS prevents.
int spell_row_key(int row) { return row < 26 ? 'a' + row : '1' + (row - 26); }

// Each pass of the loop rebuilds the whole screen and list from `current` and `showing`, then
// waits for one input. In creation mode nothing sets `chosen`, so the result there is 0.
int spell_screen(int mode) {
    const MapViewHidden page;
    if (mode == SPELL_SCREEN_GAME) play_music("music_ritual.ogg");
    list_known_rituals();
    // Capped so that each row has its own key and a row number can index known_rituals directly.
    const int rows = known_ritual_count < SPELL_SCREEN_ROWS ? known_ritual_count : SPELL_SCREEN_ROWS;
    int current = 0;
    int showing = rows > 0 ? 0 : -1;  // the row whose text the box holds: the highlighted one
    int chosen = 0;
    for (;;) {
        fill_canvas_rect(0, 0, 800, 600, map_rgb(32, 40, 48));
        draw_screen_title_bar("SPELLS AND MAGIC MEANS");
        draw_spell_panel(mode);
        list_init(int32_t(map_rgb(240, 230, 140)), "", 0, 0, 800, 600, LIST_TYPE_PLACED);
        list_header.keep_case = 1;
        for (int k = 0; k < rows; ++k) {
            RitualRecord record;
            ritual_record(known_rituals[k].index, record);
            char upper[sizeof record.name];
            copy_text(upper, sizeof upper, record.name);
            // The cast to unsigned char keeps accented Latin-1 letters from turning into negative
            // values on their way to latin1_upper.
            for (char* c = upper; *c; ++c) *c = char(latin1_upper(static_cast<unsigned char>(*c)));
            char text[LIST_TEXT_BYTES];
            format_text(text, sizeof text, "%c.%s", spell_row_key(k), upper);
            const Uint32 ink = record.performable ? map_rgb(252, 252, 84) : map_rgb(240, 230, 140);
            KeyLabelColour colour(ink);
            list_add_item_at(12, spell_row_key(k), FIRST_ROW_Y + ROW_GAP * k, text);
        }
        // The count before adding is the index the new row will get. With 5 rituals Exit is row 5,
        // and f1_row below becomes 6.
        const int exit_row = list_header.count;
        list_add_item_at(12, KEY_ESC, 515, "ESC.Exit");
        const int f1_row = list_header.count;
        show_topic_hint("SPELLS", "");
        if (showing >= 0) draw_ritual_text(known_rituals[showing].index);
        list_set_options(-1, "", 1, 1);
        // The list was built anew, so the highlight is put back from `current`, or on the first
        // row if that index no longer exists.
        list_header.current = current < list_header.count ? current : 0;
        list_draw();
        present_screen();
        const int row = LIST_Go();
        // A -1 without a close request means the highlight moved and nothing was chosen. The box
        // text follows it for the first 24 rows, and the loop redraws.
        if (row == -1 && !window_close_requested()) {
            current = list_header.current;
            if (current < rows && current < ROWS_SHOWN_ON_MOVING && current != showing) showing = current;
            continue;
        }
        // A negative row that gets this far comes with a request to close the window, so it leaves
        // the screen just as Exit does.
        if (row < 0 || row == exit_row) break;
        // The F1 row counts as chosen only if the list really grew past f1_row, that is, if the
        // hint added a row there.
        if (row == f1_row && f1_row < list_header.count) {
            infobrowser("SPELLS");
            break;
        }
        if (row >= rows) continue;
        current = row;
        RitualRecord record;
        ritual_record(known_rituals[row].index, record);
        if (mode == SPELL_SCREEN_GAME && record.performable) {
            stop_all_sound();
            chosen = record.magicmeans;
            break;
        }
        // A ritual without a performance of its own is chosen on the second step: the first choice
        // shows its text, the next one on the same row takes it. If moving onto the row already
        // showed the text, one choice is enough.
        if (mode == SPELL_SCREEN_GAME && showing == row) {
            // The sound fades out first: every channel over half a second,
            // the music over a tenth.
            stop_all_sound();
            chosen = record.magicmeans;
            break;
        }
        showing = row;
    }
    if (mode == SPELL_SCREEN_GAME) stop_all_sound();
    return chosen;
}

int perform_spell_command() {
    save_screen_under("spells");
    const int ritual = spell_screen(SPELL_SCREEN_GAME);
    restore_screen_under("spells");
    free_screen_under("spells");
    present_screen();
    // 0 means the player left without choosing, so there is neither a message nor a performance.
    if (ritual == 0) return 0;
    RitualRecord record;
    ritual_record(ritual, record);
    if (record.performable) {
        speak_incantation(ritual);
        return ritual;
    }
    char text[300];
    format_text(text, sizeof text,
                "_This spell about %s is performed by following the given instructions by using the common game "
                "mechanics and actions.",
                record.name);
    show_message(text);
    // The player was only told how to do it, so the caller gets the same 0 as for no choice.
    return 0;
}
