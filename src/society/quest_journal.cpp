// The quest journal: every accepted quest, newest acceptance first, five to
// a page; one quest's page shows what was heard about it.
#include "society/quest_journal.h"

#include <cstring>

#include "base/debug_log.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "creatures/creature_files.h"
#include "creatures/creature_names.h"
#include "creatures/creature_record.h"
#include "game/player.h"
#include "maps/culture_regions.h"
#include "maps/known_map.h"
#include "maps/regions.h"
#include "society/quest_commands.h"
#include "society/quest_records.h"
#include "ui/backgrounds.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/font.h"
#include "ui/gfx.h"
#include "ui/input.h"
#include "ui/menus.h"

namespace {

// Draws the quest list and the pages of single quests, and runs the key loops of both.
// quest_journal has draw_journal_page scan the quests and build the list, then turns the chosen
// row's key code back into an index into quest_scan_ids. quest_details serves both screens: by its
// flags it draws one heading as a list row and returns, or draws a full page and waits for a key.
// The item list, the word buffer and quest_scan_buffer are shared, so each screen refills them
// before use.
constexpr int JOURNAL_ROW_GAP = 90;
// Rows start at 30, 120, 210, 300 and 390; the last one's list box ends at 455, above the help
// window at 475.
constexpr int JOURNAL_FIRST_ROW = 30;
// Never drawn: a list row needs a text to be chosen.
constexpr const char* ROW_TEXT = "THIS IS TO DISABLE EMPTYTEXT SKIPPING IN LIST_GO";

void journal_title() {
    fill_canvas_rect(0, 0, 800, 600, map_rgb(32, 40, 48));
    draw_screen_title_bar("QUEST JOURNAL");
}

// The gap without its sign, so the order of the two days does not matter.
int days_between(int a, int b) { return a > b ? a - b : b - a; }

}  // namespace

// The inverse of the row layout: y 30 gives '1', 120 gives '2' and 390 gives '5'. quest_journal
// undoes it with key - '1'.
int journal_row_key(int y) { return '1' + (y - JOURNAL_FIRST_ROW) / JOURNAL_ROW_GAP; }

namespace {

bool line_qualifies(const TALKLINE& line) {
    if (!std::strstr(line.tags, "[info]")) return false;
    if (!quest_debug_on) return line.said != 0;
    // Debugging shows the unheard lines too, but only those for this sex.
    if (Plr.sex == 1 && std::strstr(line.tags, "[femalepc]")) return false;
    if (Plr.sex == 2 && std::strstr(line.tags, "[malepc]")) return false;
    return true;
}

// Uses the same test as add_quest_info_lines, so a side quest's heading is drawn only when lines
// will follow it.
bool has_info_lines(const QuestRecord& record) {
    for (const TALKLINE& line : record.line)
        if (line_qualifies(line)) return true;
    return false;
}

// A side quest read for its page (too big for the stack).
QuestRecord side_quest_buffer;

}  // namespace

// The counted form lives in a ring buffer that later calls reuse, so a caller that keeps the text
// must copy it.
const char* quest_age_words(int days) {
    if (days == 0) return "today";
    if (days == 1) return "yesterday";
    char* out = next_ring_text();
    format_text(out, TEXT_RING_BYTES, "%d days ago", days);
    return out;
}

const char* quest_dates_text(const QuestRecord& record) {
    char* out = next_ring_text();
    const int today = Plr.days_played;
    if (record.completed_day == 0) {
        // With a limit of 10 accepted on day 40, day 45 gives "expires in 5 days", day 50 still
        // gives "expires in 0 days", and day 51 gives "expired".
        const int since = days_between(today, record.accept_days_played);
        if (quest_debug_on) {
            format_text(out, TEXT_RING_BYTES, "[DEBUG_INFO: Assigned %d curday: %d]", int(record.accept_days_played),
                        today);
        } else if (record.time_limit == 0) {
            // No time limit: nothing expires.
            format_text(out, TEXT_RING_BYTES, "Assigned %s.", quest_age_words(since));
        } else if (record.time_limit - since < 0) {
            format_text(out, TEXT_RING_BYTES, "Assigned %s, expired.", quest_age_words(since));
        } else {
            format_text(out, TEXT_RING_BYTES, "Assigned %s, expires in %d days.", quest_age_words(since),
                        record.time_limit - since);
        }
        return out;
    }
    if (quest_debug_on) {
        format_text(out, TEXT_RING_BYTES, "[DEBUG_INFO: No: %d Assigned: %d Completed %d curday: %d]", int(record.id),
                    int(record.accept_days_played), int(record.completed_day), today);
    } else {
        format_text(out, TEXT_RING_BYTES, "Completed %s", quest_age_words(days_between(today, record.completed_day)));
    }
    return out;
}

// Appends to the word buffer without clearing it: the caller clears it first, or the lines of the
// quest before would show again.
int add_quest_info_lines(const QuestRecord& record) {
    int added = 0;
    for (const TALKLINE& line : record.line) {
        if (!line_qualifies(line)) continue;
        // The quotes and the two breaks add 10 characters, so the 32 spare bytes keep a full line
        // from being cut.
        char text[sizeof line.text + 32];
        format_text(text, sizeof text, "\"%s\"<br><br>", line.text);
        add_text_to_word_buffer(false, text);
        ++added;
    }
    return added;
}

void draw_quest_header(int y, int32_t giver, int world_x, int world_y) {
    draw_picture("quest-heading.png", 10, y, 60, 60);
    CreatureRecord person;
    get_creature_record(uint32_t(giver), 0, person);
    // A kind of 0 marks a giver with no record to name.
    const char* name = person.kind ? creature_record_name(NAME_LONG, person) : "Unknown";
    draw_text_at(80, y, name, map_rgb(240, 230, 140), 1);
    if (quest_debug_on) {
        char line[64];
        format_text(line, sizeof line, "[DEBUG_INFO] sotu: %d", int(giver));
        draw_text_at(80, y + 10, line, map_rgb(176, 196, 222), 1);
    }
    // Cell (0, 0) stands for no known place, so the place and area lines are left out.
    if (world_x == 0 && world_y == 0) return;
    draw_text_at(80, y + 20, world_place_text(world_x, world_y, 1), map_rgb(176, 196, 222), 1);
    // Copied so that the first letter can be raised without writing into the text
    // culture_area_text returned.
    char area[TEXT_RING_BYTES];
    copy_text(area, sizeof area, culture_area_text(world_x, world_y, 0));
    if (area[0] >= 'a' && area[0] <= 'z') area[0] = char(area[0] - 'a' + 'A');
    draw_text_at(80, y + 30, area, map_rgb(176, 196, 222), 1);
}

// Returns 1 only when the map is asked for from the full page, otherwise 0. With QUEST_PAGE_ROW
// the caller must have started the list already, since the row is added to it.
int quest_details(int y, const QuestRecord& record, int flags) {
    if (flags & QUEST_PAGE_FRESH) journal_title();
    if (record.completed_day != 0) {
        draw_framed_box(5, y, 794, y + 15, map_rgb(0, 0, 0), map_rgb(96, 96, 64), map_rgb(252, 252, 84));
    } else {
        fill_canvas_rect(5, y, 790, 16, map_rgb(56, 72, 88));
    }
    char title[sizeof record.title];
    copy_text(title, sizeof title, record.title);
    for (char* c = title; *c; ++c)
        if (*c >= 'a' && *c <= 'z') *c = char(*c - 'a' + 'A');
    const Uint32 ink = record.completed_day != 0 ? map_rgb(0, 0, 0) : map_rgb(255, 255, 255);
    draw_text_at(10, y + 4, title, ink, record.completed_day == 0);
    draw_text_at(400, y + 4, quest_dates_text(record), ink, record.completed_day == 0);
    draw_quest_header(y + 20, record.giver, record.location_x, record.location_y);
    if (flags & QUEST_PAGE_ROW) {
        // The row's key is its place on the page (1 to 5), whatever rows
        // before it were left out: the journal finds the quest by it.
        list_add_item_at(-100, journal_row_key(y), -100, "");
        // The item was added off the screen at -100; its box is now set over the heading just
        // drawn.
        ListItem& row = list_items[list_header.count - 1];
        row.x = 5;
        row.y = y - 5;
        row.width = 790;
        row.height = 70;
        copy_text(row.text, sizeof row.text, ROW_TEXT);
    }
    if (flags & QUEST_PAGE_HEADING) return 0;

    clear_word_buffer();
    add_quest_info_lines(record);
    int text_y = y + 85;
    // An empty first word means no line qualified, so the side quests start right under the
    // heading.
    if (word_buffer[0][0]) {
        draw_tagged_text(10, text_y, 780, 0, map_rgb(238, 232, 170), 1);
        text_y = text_cursor_y + 10;
    }
    for (int32_t side : record.side_quest) {
        // Read into a buffer of its own: record is the journal's quest_scan_buffer, and reading
        // over that would change the side_quest list this loop is walking.
        if (side == 0 || !read_quest_record(side, side_quest_buffer)) continue;
        if (!has_info_lines(side_quest_buffer)) continue;
        draw_quest_header(text_y, side_quest_buffer.giver, side_quest_buffer.location_x,
                          side_quest_buffer.location_y);
        text_y += 65;
        clear_word_buffer();
        add_quest_info_lines(side_quest_buffer);
        draw_tagged_text(10, text_y, 780, 0, map_rgb(238, 232, 170), 1);
        text_y = text_cursor_y + 10;
    }

    fill_canvas_rect(5, 572, 790, 24, map_rgb(252, 252, 84));
    // This replaces the journal's list, which is why the journal builds its own again after each
    // page.
    list_init(int32_t(map_rgb(0, 0, 0)), "", 0, 0, 800, 600, LIST_TYPE_PLACED);
    list_add_item_at(10, KEY_ESC, 575, "ESC.Back to quest list");
    list_add_item_at(250, KEY_F6, 575, "F6.Map locations");
    list_draw();
    present_screen();
    for (;;) {
        // Rows are numbered in the order added, so 0 is ESC and 1 is F6; adding an item before
        // them would shift both. Other results wait again unless the window is closing.
        const int row = LIST_Go();
        if (row == 1) return 1;
        if (row == 0 || window_close_requested()) return 0;
    }
}

int draw_journal_page(int first) {
    journal_title();
    const int count = scan_quest_files("");
    if (count == 0) {
        draw_text_at(20, 60, "You are not currently involved in any quests.", map_rgb(240, 230, 140), 1);
        draw_text_at(20, 75, "Quests may come in your way by talking and interacting with people.",
                     map_rgb(240, 230, 140), 1);
        return 0;
    }
    draw_window(5, 475, 790, 123, "", 0);
    load_screen_info_text("QUEST_JOURNAL");
    draw_tagged_text(15, 485, 520, 0, map_rgb(238, 232, 170), 1);
    list_init(int32_t(map_rgb(240, 230, 140)), "", 0, 0, 800, 600, LIST_TYPE_PLACED);
    int shown = 0;
    // An unreadable record still uses up its place, because continue runs both increments. The gap
    // keeps each row's key in step with its index in quest_scan_ids.
    for (int k = first; k < count && shown < JOURNAL_PAGE_QUESTS; ++k, ++shown) {
        if (!read_quest_record(quest_scan_ids[size_t(k)], quest_scan_buffer)) continue;
        quest_details(JOURNAL_FIRST_ROW + JOURNAL_ROW_GAP * shown, quest_scan_buffer,
                      QUEST_PAGE_ROW | QUEST_PAGE_HEADING);
    }
    list_add_item_at(560, KEY_ESC, 530, "ESC.Exit");
    if (first > 0) list_add_item_at(560, KEY_PGUP, 548, "PgUp.Previous page");
    // With 7 quests the first page offers PgDn (5 < 7) and the second does not (10 < 7 fails).
    if (first + JOURNAL_PAGE_QUESTS < count) list_add_item_at(560, KEY_PGDN, 566, "PgDn.Next page");
    return shown;
}

void quest_journal() {
    save_screen_under("journal");
    int first = 0;
    for (;;) {
        const int shown = draw_journal_page(first);
        // A page can also be empty of rows while quests exist, so the scan count is what decides
        // that there is nothing to choose.
        if (shown == 0 && quest_scan_count == 0) {
            present_screen();
            menu_read_key();
            break;
        }
        list_draw();
        present_screen();
        const int row = LIST_Go();
        if (row < 0 && window_close_requested()) break;
        if (row < 0 || row >= list_header.count) continue;
        const int key = list_items[row].code;
        if (key == KEY_ESC) break;
        if (key == KEY_PGDN) {
            first += JOURNAL_PAGE_QUESTS;
            continue;
        }
        if (key == KEY_PGUP) {
            first = first >= JOURNAL_PAGE_QUESTS ? first - JOURNAL_PAGE_QUESTS : 0;
            continue;
        }
        // On the second page first is 5, so key '3' picks index 7, the eighth quest.
        const int pick = first + (key - '1');
        if (key < '1' || key > '5' || pick >= quest_scan_count) continue;
        const int32_t id = quest_scan_ids[size_t(pick)];
        // Read again because drawing the list left the last row's record in the buffer.
        if (!read_quest_record(id, quest_scan_buffer)) continue;
        // A result of 1 opens the map for this quest; either way the loop then goes back to the
        // same list page.
        if (quest_details(JOURNAL_FIRST_ROW, quest_scan_buffer, QUEST_PAGE_FRESH)) {
            save_screen_under("journal page");
            known_areas_map_screen(id);
            restore_screen_under("journal page");
            free_screen_under("journal page");
        }
        if (window_close_requested()) break;
    }
    // Each way out of the loop comes through here, so the screen saved at the start is put back
    // and freed once.
    restore_screen_under("journal");
    free_screen_under("journal");
    present_screen();
}
