// Texts shown on a bare screen.
#include "ui/notices.h"

#include <cstring>

#include "base/debug_log.h"
#include "base/platform.h"
#include "ui/canvas.h"
#include "ui/font.h"
#include "ui/input.h"

// Works on a local copy of the text, so that the same cut serves the screen and the log. While the
// screen is not up the step is still logged; a null text counts as empty.
void show_init_step(const char* text) {
    char shown[81];
    if (text == nullptr) text = "";
    // Long texts are shown and logged cut to 70 characters.
    size_t cut = std::strlen(text) > 80 ? 70 : 80;
    // The limit counts the terminator: a text of 81 characters gets 71 bytes, one of 80 the whole
    // buffer.
    copy_text(shown, cut + 1, text);
    if (graphics_initialised && canvas != nullptr) {
        // Clears the strip first, or a short step would leave the tail of a longer one standing.
        fill_canvas_rect(5, 30, 396, 11, map_rgb(0, 0, 0));
        draw_text_at(10, 30, shown, map_rgb(171, 171, 171), 0);
        present_screen();
    }
    init_log_line(shown);
}

void show_fatal_text(const char* text) {
    if (!graphics_initialised || canvas == nullptr) return;
    Uint32 white = map_rgb(255, 255, 255);
    clear_screen();
    draw_text_at(10, 10, text, white, 0);
    draw_text_at(10, 30, "Thank you for playing Kesmorra.", white, 0);
    draw_text_at(10, 40, "For latest news & updates visit Ksm homepage:", white, 0);
    draw_text_at(10, 50, "https://kesmorra.example.org", white, 0);
    draw_text_at(10, 80, "Press a key ... ", white, 0);
    present_screen();
    wait_key();
    clear_screen();
}

