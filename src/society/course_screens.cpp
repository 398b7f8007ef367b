// The game-course screen and the end of a course.
#include "society/course_screens.h"

#include <cstring>

#include "base/platform.h"
#include "base/tag_text.h"
#include "game/player.h"
#include "game/shell_hooks.h"
#include "game/skill_setup.h"
#include "society/game_course.h"
#include "society/quest_commands.h"
#include "society/rituals.h"
#include "society/spell_screen.h"
#include "ui/backgrounds.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/font.h"
#include "ui/gfx.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "ui/message_line.h"

namespace {

Uint32 khaki() { return map_rgb(240, 230, 140); }
Uint32 steel_blue() { return map_rgb(176, 196, 222); }
Uint32 key_ink() { return map_rgb(238, 232, 170); }

// The four text blocks of a task laid out as one text from y, between x 20
// and 440: a block is only as long as a record's field allows, and a
// sentence runs on from one block into the next.
void draw_blocks(const char (*blocks)[200], int y) {
    // The word buffer is emptied first because words still in it would be laid out ahead of this
    // text.
    clear_word_buffer();
    for (int k = 0; k < 4; ++k) {
        // One byte more than a field, so a block that fills all 200 characters still has room for
        // its terminator.
        char block[201];
        copy_field(block, sizeof block, blocks[k], 200);
        if (block[0]) add_text_to_word_buffer(false, block);
    }
    draw_tagged_text(20, y, 420, 0, key_ink(), 1);
}

// A text of the course's pages wrapped between x 20 and 460, inside the
// windows of the left side (x 10 to 470).
void draw_wrapped_course_text(int y, const char* text) {
    clear_word_buffer();
    add_text_to_word_buffer(false, text);
    draw_tagged_text(20, y, 440, 0, key_ink(), 1);
}

}  // namespace

// The limit is tested for each attribute before the step: 17 becomes 18, while 18 or a value
// already above it stays as it is and is not pulled down.
void raise_all_attributes() {
    uint8_t* attributes[] = {&Plr.str, &Plr.agi, &Plr.spd, &Plr.dex, &Plr.end, &Plr.smt,
                             &Plr.tch, &Plr.wil, &Plr.eye, &Plr.intel, &Plr.hrg};
    for (uint8_t* a : attributes)
        if (*a < 18) ++*a;
}

// Each group is asked once, fishing first, and only the first ritual and part handed back is
// learned; the second pair is ignored. The result therefore runs from 0 to 2.
int learn_course_reward_spells() {
    int learned = 0;
    for (int group : {int(RITUAL_GROUP_FISHING), int(RITUAL_GROUP_HUNTING)}) {
        int ritual = 0, part = 0, second_ritual = 0, second_part = 0;
        if (pick_unknown_ritual_parts(group, "", &ritual, &part, &second_ritual, &second_part) == 0) continue;
        plr_learn_ritual_part(ritual, part);
        ++learned;
    }
    return learned;
}

// Draws one of two panels by Plr.course_done: 1 gives the completion text, and every other value
// is reset to 0 and gives the task itself. It is more than drawing, since a done task also sets
// course_pending_bonus and may run the whole end of the course. Otherwise the caller has to
// present the screen.
void course_task_screen() {
    if (Plr.course_done != 1) {
        Plr.course_done = 0;
        fill_canvas_rect(10, 30, 460, 15, map_rgb(56, 72, 88));
        draw_text_at(15, 33, "CURRENT TASK:", steel_blue(), 1);
        draw_window(10, 50, 460, 180, CourseTask.title, 0);
        draw_blocks(CourseTask.text, 75);
        // The first key line decides whether the window appears at all; an empty line after it
        // only leaves its 15-pixel row blank.
        if (CourseTask.keys[0][0]) {
            draw_window(10, 235, 460, 100, "RELATED KEY-COMMANDS", 0);
            KeyLabelColour colour(key_ink());
            for (int k = 0; k < 4; ++k) {
                const char* line = CourseTask.keys[k];
                if (!line[0]) continue;
                // "[g] or [,] Pick up ...": the text with its bracketed keys
                // on caps, as the key help shows the same lines, its words on
                // the row of a caption's label; any other line is one key
                // caption.
                if (line[0] == '[') draw_text_with_keycaps(20, 260 + 15 * k + 5, line, key_ink());
                else draw_key_caption(20, 260 + 15 * k, line);
            }
        }
        static const char* const advice =
            "There are several ways to accomplish each task. Sometimes you need to find a proper place or get "
            "specific equipment before it's even possible to accomplish the task. Therefore you should be aware of "
            "possibilities the game has got to offer, use your creativity and find alternative ways to get the tasks "
            "done. Sometimes it may take some time before circumstances are correct for the task to be done. Some "
            "extra work and patience will be also needed regularly. But as you advance - you will be rewarded...";
        draw_window(10, 440, 460, 155, "", 0);
        draw_wrapped_course_text(448, advice);
        draw_key_caption(15, 555, "F5.Shows this screen during the game");
    } else {
        fill_canvas_rect(10, 30, 460, 15, map_rgb(56, 72, 88));
        draw_text_at(15, 33, "TASK COMPLETED!", map_rgb(252, 252, 84), 1);
        draw_window(10, 50, 460, 150, CourseTask.title, 0);
        draw_blocks(CourseTask.done_text, 80);
        draw_window(10, 500, 460, 95, "", 0);
        draw_wrapped_course_text(520, "Congratulations! You have successfully accomplished this task.");
    }
    draw_key_caption(15, 570, "ESC.Exit and continue the game");
    // The task's end code becomes the pending bonus. For the code that ends a course, the panel is
    // presented first so the player sees the completed task before complete_course draws its
    // reward window over the lower part and waits for a choice. complete_course then sets the
    // bonus back to 0.
    if (Plr.course_done == 1) {
        course_pending_bonus = CourseTask.end_code;
        if (CourseTask.end_code == COURSE_END_CODE) {
            present_screen();
            complete_course();
        }
    }
}

// Runs until a reward is chosen or the program window is closing. The completion bit is set before
// the choice, so closing the window loses the reward but not the completed mark.
void complete_course() {
    course_pending_bonus = 0;
    Plr.course_task = 0;
    Plr.course_target = 0;
    Plr.course_event = 0;
    CourseTaskRecord first;
    // The course is recognised by the title of its first task. The bit is OR-ed in so that a
    // course finished earlier stays marked: 0x02 followed by 0x04 gives 0x06.
    const bool water = read_course_task(0, first) && std::strcmp(first.title, "WATER") == 0;
    Plr.course_completion |= water ? 0x02 : 0x04;

    // Tells whether the screen was saved under the reward's own screens, so that the restore and
    // free below run only when there is something to put back.
    bool snapshot = false;
    for (;;) {
        draw_window(10, 450, 460, 145, "GAME-COURSE COMPLETED!", 0);
        draw_wrapped_course_text(472,
                                 "You have now succesfully lived through a complete game-course!<br>As a reward, you "
                                 "can choose one of the following ways to improve your character:");
        list_init(int32_t(khaki()), "", 0, 0, 800, 600, LIST_TYPE_PLACED);
        list_add_item_at(20, '1', 515, "1.Improve your skills");
        list_add_item_at(20, '2', 535, "2.Attribute increase (strength, endurance etc.)");
        list_add_item_at(20, '3', 555, "3.Learn two new spells");
        list_draw();
        present_screen();
        const int row = LIST_Go();
        // Rows count from 0, so "2." is row 1. A negative row means nothing was chosen and the
        // list is drawn again, unless the window is closing; that test has to come first or the
        // loop would never end.
        if (row < 0 && window_close_requested()) break;
        if (row < 0 || row > 2) continue;
        if (!snapshot) {
            save_screen_under("course reward");
            snapshot = true;
        }
        if (row == 0) {
            spend_option_points(0, 3, 3);
        } else if (row == 1) {
            raise_all_attributes();
            show_message("=Each of your attributes has grown by one step.");
        } else {
            learn_course_reward_spells();
            spell_screen(SPELL_SCREEN_GAME);
        }
        break;
    }
    if (snapshot) {
        restore_screen_under("course reward");
        free_screen_under("course reward");
    }
    draw_window(10, 450, 460, 145, "GAME-COURSE COMPLETED!", 0);
    draw_wrapped_course_text(480,
                             "You can select another game-course to complete anytime you like, or you can now carry "
                             "on a free, plotless game-play.");
    present_screen();
    // A negative task is what makes game_course_screen offer the choice of a course the next time
    // it is opened.
    Plr.course_task = -1;
    Plr.course_done = -1;
}

namespace {

// The course's page over the whole screen until ESC; the map view is not
// laid over it while it stands.
void show_course_page(bool was_done) {
    const MapViewHidden page;
    CourseTaskRecord record;
    draw_picture("bg-worldview.jpg", 0, 0, 800, 600);
    draw_screen_title_bar("GAME COURSE & TASK INFORMATION");
    draw_window(535, 30, 255, 560, "LIST OF TASKS TO COMPLETE", 0);
    const int current = Plr.course_task;
    for (int i = 0; read_course_task(i, record); ++i) {
        // The four extra bytes make room for the mark and the dot in front of the longest title.
        char text[sizeof record.title + 4];
        // Tasks before the current one get 'x', the current one 'X' once done, the rest a blank.
        // With task 2 current and done, the list reads x, x, X and then blanks.
        const char mark = i < current ? 'x' : (i == current && was_done ? 'X' : ' ');
        format_text(text, sizeof text, "%c.%s", mark, record.title);
        draw_text_at(540, 60 + 20 * i, text, i == current ? steel_blue() : khaki(), 1);
    }
    if (course_show_task()) course_task_screen();
    present_screen();
    for (;;) {
        const int key = menu_read_key();
        if (key == KEY_ESC || window_close_requested()) break;
    }
}

}  // namespace

// With no course running, this only opens the choice of one. Otherwise it shows the page over a
// saved copy of the screen, and a course whose first task cannot be read returns before anything
// is saved.
void game_course_screen() {
    if (Plr.course_task < 0) {
        const MapViewHidden page;
        choose_game_course();
        return;
    }
    CourseTaskRecord record;
    if (!read_course_task(0, record)) return;
    save_screen_under("course");
    // Taken before the page is shown, because the page can change it: finishing the last task
    // there leaves course_done at -1, and the acknowledgement below would be skipped.
    const bool was_done = Plr.course_done == 1;
    show_course_page(was_done);
    // The game's screen again, with its map view.
    restore_screen_under("course");
    free_screen_under("course");
    present_screen();
    // The task is acknowledged only after the page is closed and the game's screen is back, so the
    // message appears over the game.
    if (was_done && course_acknowledge_task())
        show_message(
            ":Live freely now and see the game-course information screen again when you are willing to take your next "
            "task.");
}
