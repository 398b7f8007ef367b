// The chat screen and the words of both speakers.
#include "society/chat_screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "base/debug_log.h"
#include "creatures/creature_files.h"
#include "creatures/creature_looks.h"
#include "creatures/creature_names.h"
#include "creatures/creature_services.h"
#include "game/player.h"
#include "game/save_load.h"
#include "society/conversation.h"
#include "ui/backgrounds.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/font.h"
#include "ui/gfx.h"
#include "ui/input.h"
#include "ui/menus.h"

// The cursors outlive a call, so a second line runs on in the row where the last one stopped. The
// two reset functions move a cursor back together with a fresh box; draw_npc_talk_box and
// draw_player_talk_box alone leave it where it was.
int npc_say_x = NPC_SAY_LEFT, npc_say_y = NPC_SAY_TOP;
int player_say_x = PLAYER_SAY_LEFT, player_say_y = PLAYER_SAY_TOP;

std::vector<std::string> talk_transcript;

namespace {

// The boxes span y 31 to 221 and 231 to 421. The lowest rows start at 205 and 405 and are 10 high,
// so they end at 215 and 415, inside the frames. The speech limits in chat_screen.h must move
// along with these numbers.
constexpr int BOX_LEFT = 7, BOX_WIDTH = 460, BOX_HEIGHT = 190;
constexpr int PLAYER_BOX_TOP = 31, NPC_BOX_TOP = 231;
constexpr int BOX_STYLE = 34;
constexpr int PICTURE_SIZE = 160;
constexpr int LINE_H = 10;

Uint32 speech_colour() { return map_rgb(255, 255, 255); }

// An invalid slot or a record of class 0 gives an empty name, so titles can be drawn without a
// person.
const char* chat_person_name() {
    const int c = talk.talk_target;
    return cre_slot_valid(c) && Cre[c].cre_class != 0 ? creature_name(c, 0) : "";
}

// A picture kept in its proportions inside a framed square.
void draw_framed_square(int x, int y) {
    draw_sunken_box(x, y, PICTURE_SIZE, PICTURE_SIZE);
}

void draw_player_picture() {
    draw_framed_square(12, 55);
    const std::string path = resolve_path_ci(character_folder() + "/portrait.png");
    // Without a portrait that loads, the frame stays empty. The surface is freed here because the
    // picture is loaded anew at each drawing.
    if (SDL_Surface* picture = load_picture(path.c_str())) {
        draw_picture_fitted(nullptr, picture, 12, 55, PICTURE_SIZE, PICTURE_SIZE);
        SDL_FreeSurface(picture);
    }
}

void draw_person_picture() {
    const int x = 302, y = 255;
    draw_framed_square(x, y);
    const int c = talk.talk_target;
    if (!cre_slot_valid(c)) return;
    const int tile = tile_index(cre_avatar_name(c));
    // A frame size of 0 must stop here, since the scale below divides by it.
    if (tile < 0 || tiles[tile].frame_w == 0 || tiles[tile].frame_h == 0) return;
    const int fw = tiles[tile].frame_w, fh = tiles[tile].frame_h;
    // Whole-number scaling with a margin of 8: a 48 by 64 frame gives min(152 / 48, 152 / 64) =
    // min(3, 2) = 2, so it is drawn 96 by 128 and set in by 32 and 16. A frame larger than 152
    // would give 0 and is held at 1.
    const int scale = std::max(1, std::min((PICTURE_SIZE - 8) / fw, (PICTURE_SIZE - 8) / fh));
    const int w = fw * scale, h = fh * scale;
    draw_tile_icon(tile, x + (PICTURE_SIZE - w) / 2, y + (PICTURE_SIZE - h) / 2, w, h);
}

// Writes one word at the cursor; `wrap` the x the word may not reach.
void put_word(const std::string& word, int& x, int& y, int left, int top, int bottom, int wrap, bool npc) {
    if (word.empty()) return;
    const int width = GLYPH_W * int(word.size());
    // The person's word must end before the wrap x, while the player's may end exactly on it: 300
    // already wraps for the person, 458 still fits for the player.
    if (x + width >= wrap + (npc ? 0 : 1)) {
        x = left;
        y += LINE_H;
    }
    // The person's rows run from 255 to 405, sixteen of them; the next would be 415 and starts the
    // box anew. This test comes after the wrap, which is what moves y past the bottom.
    if (y > bottom) {
        // The box is full: it is drawn anew and the words go on at its top.
        if (npc) reset_npc_talk_box();
        else reset_player_talk_box();
        x = left;
        y = top;
    }
    draw_text_at(x, y, word.c_str(), speech_colour(), 1);
    x += width;
}

void note_said(const char* who, const char* text) {
    // The oldest line goes before the new one is added, so the list never grows past its limit.
    if (talk_transcript.size() >= TALK_TRANSCRIPT_LINES) talk_transcript.erase(talk_transcript.begin());
    talk_transcript.push_back(std::string(who) + text);
    debug_log("talk", talk_transcript.back().c_str());
}

bool ends_word(char c) { return c == ' ' || c == '.' || c == ',' || c == '!' || c == '?'; }

}  // namespace

void draw_player_talk_box() {
    char title[40];
    format_text(title, sizeof title, "%.13s", Plr.name);
    draw_window(BOX_LEFT, PLAYER_BOX_TOP, BOX_WIDTH, BOX_HEIGHT, title, BOX_STYLE);
    draw_player_picture();
}

void draw_npc_talk_box() {
    draw_window(BOX_LEFT, NPC_BOX_TOP, BOX_WIDTH, BOX_HEIGHT, chat_person_name(), BOX_STYLE);
    draw_person_picture();
}

void reset_npc_talk_box() {
    draw_npc_talk_box();
    npc_say_x = NPC_SAY_LEFT;
    npc_say_y = NPC_SAY_TOP;
}

void reset_player_talk_box() {
    draw_player_talk_box();
    player_say_x = PLAYER_SAY_LEFT;
    player_say_y = PLAYER_SAY_TOP;
}

// Both boxes are reset, not just drawn, because the new background wipes the words already said.
void draw_chat_screen() {
    if (canvas == nullptr) return;
    draw_picture_fitted("bg-heritage.jpg", nullptr, 0, 0, CANVAS_W, CANVAS_H);
    char title[120];
    format_text(title, sizeof title, "Chatting with %s", chat_person_name());
    draw_screen_title_bar(title);
    reset_player_talk_box();
    reset_npc_talk_box();
}

void npc_say(const char* text) {
    if (text == nullptr) return;
    note_said("< ", text);
    // The words come one by one for a player who watches. Without a canvas,
    // under a key script or with the window out of sight, no word waits and
    // the line is shown whole at its end.
    const bool watched = canvas != nullptr && !test_keys_active() && game_window != nullptr &&
                         !(SDL_GetWindowFlags(game_window) & SDL_WINDOW_HIDDEN);
    std::string word;
    auto flush = [&] {
        put_word(word, npc_say_x, npc_say_y, NPC_SAY_LEFT, NPC_SAY_TOP, NPC_SAY_BOTTOM, NPC_SAY_WRAP, true);
        word.clear();
        if (!watched) return;
        SDL_Delay(3);
        if (!present_hold) present_screen();
    };
    for (const char* p = text; *p; ++p) {
        word += *p;
        // A break waits until the blanks after a mark are taken in: "Hi, you" is put as "Hi, " and
        // "you", so a row does not begin with the blank after a comma.
        if (ends_word(*p) && p[1] != ' ') flush();
    }
    // What follows the last break, if anything: a text ending in "." was already flushed, and
    // put_word ignores the empty word.
    put_word(word, npc_say_x, npc_say_y, NPC_SAY_LEFT, NPC_SAY_TOP, NPC_SAY_BOTTOM, NPC_SAY_WRAP, true);
    // One blank's width, so that several calls in a row read as one sentence.
    npc_say_x += GLYPH_W;
    if (!present_hold) present_screen();
}

void npc_say_new_row() {
    if (npc_say_x == NPC_SAY_LEFT) return;
    npc_say_x = NPC_SAY_LEFT;
    // This may pass the bottom row; put_word then renews the box at the next word.
    npc_say_y += LINE_H;
}

void player_say(const char* text) {
    if (text == nullptr) return;
    note_said("> ", text);
    std::string word;
    for (const char* p = text; *p; ++p) {
        word += *p;
        // The blank after a comma is a word of its own here, as there is no look ahead.
        if (!ends_word(*p)) continue;
        put_word(word, player_say_x, player_say_y, PLAYER_SAY_LEFT, PLAYER_SAY_TOP, PLAYER_SAY_BOTTOM,
                 PLAYER_SAY_WRAP, false);
        word.clear();
    }
    // The rest goes on the line as it is.
    if (!word.empty()) {
        if (player_say_y > PLAYER_SAY_BOTTOM) reset_player_talk_box();
        draw_text_at(player_say_x, player_say_y, word.c_str(), speech_colour(), 1);
        player_say_x += GLYPH_W * int(word.size());
    }
    // Nothing is presented here; the words appear when the screen is next presented.
    player_say_x += GLYPH_W;
}

void emote_box(int with_name, const char* text) {
    // Noted before the canvas test, so the transcript has the action even when nothing can be
    // drawn.
    note_said("* ", text ? text : "");
    if (canvas == nullptr) return;
    // The box begins at y 450, below the person's box that ends at 421, so the last words stay
    // readable.
    SDL_Rect area = {15, 450, 440, 120};
    save_screen_under("emotescr", &area);
    draw_window(area.x, area.y, area.w, area.h, "", WIN_PLAIN_FILL, map_rgb(56, 88, 120));
    char shown[600];
    if (with_name) format_text(shown, sizeof shown, "%s %s", chat_person_name(), text ? text : "");
    else copy_text(shown, text ? text : "");
    draw_text_centered_wrapped(25, 460, 420, shown, map_rgb(252, 252, 84), 1);
    draw_key_caption(65, 540, " Press [SPACE] or click mouse to continue. ");
    present_screen();
    for (;;) {
        const int key = menu_read_key();
        // A close request must end the wait too, or closing the window would leave the talk stuck
        // here.
        if (key > 0 || window_close_requested()) break;
    }
    restore_screen_under("emotescr");
    free_screen_under("emotescr");
    present_screen();
}
