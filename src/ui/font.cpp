// The bitmap font, the palette and text drawing.
#include "ui/font.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "base/debug_log.h"
#include "base/files.h"
#include "ui/canvas.h"
#include "base/platform.h"
#include "base/tag_text.h"
#include "base/text_ring.h"

// One byte per pixel, and just the value 1 is ink. The first index is a code of the font's own
// set, so text goes through font_glyph_for once before it gets here.
uint8_t font_glyphs[FONT_GLYPHS][GLYPH_H][GLYPH_W];
uint8_t palette[256][3];
// Shared by the text routines: -1 as a coordinate means "go on here", and the canvas layout reads
// the x back after each word to place the next one.
int text_cursor_x = 0, text_cursor_y = 0;
Uint32 text_colour = 0;
// Used for the canvas outline; the renderer variant outlines with colour 0 instead.
Uint32 outline_colour = 0;
// The step of draw_text_centered_wrapped; the tagged text layouts bring their own step of 10 or 9.
int line_height = 10;

namespace {

// Latin-1 characters from 160 up, as the font's code page 437 glyphs. Where
// the font has the letter it is used; other letters fall back to their
// plain form and signs to the nearest sign.
const unsigned char latin1_high_glyphs[96] = {
    255, 173, 155, 156, '?', 157, '|', 21,  '"', 'c', 166, 174, 170, '-', 'R', '-',   // 160
    248, 241, 253, '3', '\'', 230, 20, 250, ',', '1', 167, 175, 172, 171, '?', 168,   // 176
    'A', 'A', 'A', 'A', 142, 143, 146, 128, 'E', 144, 'E', 'E', 'I', 'I', 'I', 'I',   // 192
    'D', 165, 'O', 'O', 'O', 'O', 153, 'x', 'O', 'U', 'U', 'U', 154, 'Y', 'P', 225,   // 208
    133, 160, 131, 'a', 132, 134, 145, 135, 138, 130, 136, 137, 141, 161, 140, 139,   // 224
    'd', 164, 149, 162, 147, 'o', 148, 246, 'o', 151, 163, 150, 129, 'y', 'p', 152,   // 240
};

// The classic 256-colour VGA palette, used when "palette.nfo" is missing.
void builtin_palette() {
    // Components here and in the tables below run from 0 to 63, and are scaled to 0..255 at the
    // end.
    static const uint8_t ega[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                       {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                       {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                       {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    static const uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    static const uint8_t groups[9][5] = {{0, 16, 31, 47, 63}, {31, 39, 47, 55, 63},
                                         {45, 49, 54, 58, 63}, {0, 7, 14, 21, 28},
                                         {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
                                         {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},
                                         {11, 12, 13, 15, 16}};
    // These are not intensities but indexes into the five levels of a group: with the first group,
    // {2, 0, 4} becomes (31, 0, 63).
    static const uint8_t hues[24][3] = {
        {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
        {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
        {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
    // The tables fill 16 + 16 + 9 * 24 = 248 entries; the zero start leaves the last 8 black.
    uint8_t six[256][3] = {};
    int n = 0;
    for (auto& e : ega) { std::memcpy(six[n++], e, 3); }
    for (uint8_t g : greys) { six[n][0] = six[n][1] = six[n][2] = g; ++n; }
    for (auto& levels : groups)
        for (auto& h : hues) {
            for (int k = 0; k < 3; ++k) six[n][k] = levels[h[k]];
            ++n;
        }
    // Adding 31, half of 63, rounds to the nearest value: 42 gives (10710 + 31) / 63 = 170, and 63
    // gives exactly 255.
    for (int i = 0; i < 256; ++i)
        for (int k = 0; k < 3; ++k) palette[i][k] = uint8_t((six[i][k] * 255 + 31) / 63);
}

// Clips each pixel, so a glyph may hang over an edge of the canvas. The canvas must hold 32-bit
// pixels; its pitch is in bytes, hence the byte pointer for the row.
inline void plot(int x, int y, Uint32 colour) {
    if (x < 0 || y < 0 || x >= CANVAS_W || y >= CANVAS_H) return;
    auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(canvas->pixels) + y * canvas->pitch);
    row[x] = colour;
}

void plot_glyph(int x, int y, unsigned char c, Uint32 colour) {
    // Skips a glyph that lies wholly outside before the area is reported; one that is partly
    // visible goes on and is clipped in plot.
    if (x <= -GLYPH_W || y <= -GLYPH_H || x >= CANVAS_W || y >= CANVAS_H) return;
    canvas_area_drawn(x, y, GLYPH_W, GLYPH_H);
    for (int r = 0; r < GLYPH_H; ++r)
        for (int k = 0; k < GLYPH_W; ++k)
            if (font_glyphs[c][r][k] == 1) plot(x + k, y + r, colour);
}

// The characters of a text up to its first newline.
int line_length(const char* text) {
    // A newline ends the text for drawing and for the cursor alike: what follows it is neither
    // drawn nor counted.
    int n = 0;
    while (text[n] && text[n] != '\n') ++n;
    return n;
}

// Maps in place, byte for byte, and no table entry is 0, so the length stays the same. It must run
// only once on a text: 161 becomes 173, and a second pass would turn that 173 into "-".
void map_text(char* buffer) {
    for (unsigned char* p = reinterpret_cast<unsigned char*>(buffer); *p; ++p) *p = font_glyph_for(*p);
}

// The renderer variant of one line: each character through a small texture.
void render_glyphs(SDL_Renderer* renderer, int x, int y, const unsigned char* text, Uint32 colour) {
    // One small surface serves the whole line; each character is painted on it and then copied
    // into a texture of its own.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, GLYPH_W, GLYPH_H, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) return;
    note_if_on_window(renderer);
    // The colour comes with red in the lowest byte, as word_rgb packs it, and is repacked here for
    // the surface's ARGB order.
    Uint32 ink = SDL_MapRGBA(s->format, Uint8(colour & 0xFF), Uint8((colour >> 8) & 0xFF),
                             Uint8((colour >> 16) & 0xFF), 255);
    for (int i = 0; text[i] && text[i] != '\n'; ++i) {
        // Without this the ink of the previous character would show through the next one.
        SDL_FillRect(s, nullptr, 0);  // transparent
        auto* px = static_cast<Uint32*>(s->pixels);
        // The pitch is in bytes, while the pixels are addressed as 4-byte words.
        int stride = s->pitch / 4;
        for (int r = 0; r < GLYPH_H; ++r)
            for (int k = 0; k < GLYPH_W; ++k)
                if (font_glyphs[text[i]][r][k] == 1) px[r * stride + k] = ink;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        // A character without a texture leaves a gap; the others keep their places, since x is
        // computed from the index.
        if (t == nullptr) continue;
        // Blending keeps the background visible around the ink, where alpha is 0.
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_Rect dst = {x + 8 * i, y, GLYPH_W, GLYPH_H};
        SDL_RenderCopy(renderer, t, nullptr, &dst);
        SDL_DestroyTexture(t);
    }
    SDL_FreeSurface(s);
}

}  // namespace

// Counts attempts, so a failed load adds to it too.
int font_loads = 0;

bool load_font(const char* path) {
    ++font_loads;
    std::memset(font_glyphs, 0, sizeof font_glyphs);
    if (!read_file_exact(resolve_path_ci(path), font_glyphs, sizeof font_glyphs)) {
        // Whatever a failed read left in the table is wiped, so after a failure text draws as
        // blanks, not as partial glyphs.
        std::memset(font_glyphs, 0, sizeof font_glyphs);
        return false;
    }
    return true;
}

// Judges the bytes of a font without touching the loaded one; "" means no problem was found. The
// size test comes first because the glyph offsets further down rely on it.
const char* font_bytes_problem(const uint8_t* bytes, size_t size) {
    if (size != size_t(FONT_FILE_SIZE)) return "it is not of the font's size";
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] > 1) return "its pixels are not ink or blank";
    constexpr size_t glyph_bytes = size_t(GLYPH_W) * GLYPH_H;
    // Each string holds the first and the last character of a range, and each glyph in between
    // needs at least one ink pixel.
    for (const char* range : {"AZ", "az", "09"}) {
        for (int c = range[0]; c <= range[1]; ++c) {
            const uint8_t* glyph = bytes + size_t(c) * glyph_bytes;
            bool ink = false;
            for (size_t k = 0; k < glyph_bytes && !ink; ++k) ink = glyph[k] == 1;
            if (!ink) return "a letter or digit in it is blank";
        }
    }
    return "";
}

// The palette is usable either way: false only tells that the built-in colours were taken.
bool load_palette(const char* path) {
    std::vector<uint8_t> bytes;
    if (!read_whole_file(resolve_path_ci(path), bytes, PALETTE_FILE_SIZE) ||
        bytes.size() != size_t(PALETTE_FILE_SIZE)) {
        builtin_palette();
        init_log_line("palette.nfo missing or damaged: using the built-in palette");
        return false;
    }
    // A colour takes 12 bytes in the file, 4 for each component, of which the first is used: green
    // of colour 5 is byte 5 * 12 + 4 = 64.
    for (int i = 0; i < 256; ++i)
        for (int k = 0; k < 3; ++k) palette[i][k] = bytes[i * 12 + k * 4];
    return true;
}

// Codes below 160 pass unchanged, so 128 to 159 reach the font as its own glyph numbers. From 160
// up the table decides: 228 reads entry 68 and gives glyph 132.
unsigned char font_glyph_for(unsigned char c) {
    if (c < 160) return c;
    return latin1_high_glyphs[c - 160];
}

// Draws one line and returns the x after it: "ABC" at x 60 gives 84. The text is copied first
// because the mapping overwrites it, and -1 for x or y takes the cursor's value.
int draw_text_at(int x, int y, const char* text, Uint32 colour, int outline) {
    char work[300];
    copy_text(work, sizeof work, text ? text : "");
    map_text(work);
    if (x == -1) x = text_cursor_x;
    if (y == -1) y = text_cursor_y;
    // The outline is four copies shifted by one pixel, drawn first so that the text itself lies on
    // top of them.
    if (outline == 1) {
        text_colour = outline_colour;
        draw_text_line_raw(x, y - 1, work);
        draw_text_line_raw(x, y + 1, work);
        draw_text_line_raw(x - 1, y, work);
        draw_text_line_raw(x + 1, y, work);
    }
    // draw_glyph takes its colour from this global, which keeps the value after the call; a caller
    // that needs the old colour has to save it, as draw_key_caption does.
    text_colour = colour;
    if (x >= 0) {
        text_cursor_x = x;
        text_cursor_y = y;
    }
    draw_text_line_raw(x, y, work);
    const int n = line_length(work);
    text_cursor_y = y;
    text_cursor_x += 8 * n;
    return text_cursor_x;
}

// Unlike draw_text_at this leaves the cursor at the start of the text, not behind it. A caller
// that chains words must advance x itself, as layout_words does with local_x.
void render_text_at(SDL_Renderer* renderer, int x, int y, const char* text, Uint32 colour,
                    int flags) {
    if (renderer == nullptr) return;
    char work[300];
    copy_text(work, sizeof work, text ? text : "");
    map_text(work);
    const auto* mapped = reinterpret_cast<const unsigned char*>(work);
    if (x == -1) x = text_cursor_x;
    if (y == -1) y = text_cursor_y;
    if (flags & 1) {
        render_glyphs(renderer, x, y - 1, mapped, 0);
        render_glyphs(renderer, x, y + 1, mapped, 0);
        render_glyphs(renderer, x - 1, y, mapped, 0);
        render_glyphs(renderer, x + 1, y, mapped, 0);
    }
    if (x >= 0) {
        text_cursor_x = x;
        text_cursor_y = y;
    }
    render_glyphs(renderer, x, y, mapped, colour);
}

// Takes a glyph number that is already mapped and draws it in text_colour. The surface is unlocked
// only if this call locked it.
void draw_glyph(int x, int y, unsigned char c) {
    if (canvas == nullptr) return;
    bool locked = SDL_MUSTLOCK(canvas) && SDL_LockSurface(canvas) == 0;
    plot_glyph(x, y, c, text_colour);
    note_canvas_write(x, y, GLYPH_W, GLYPH_H);
    if (locked) SDL_UnlockSurface(canvas);
}

// Expects mapped text; it neither maps nor moves the cursor, which lets draw_text_at call it
// repeatedly for the outline.
void draw_text_line_raw(int x, int y, const char* text) {
    if (text == nullptr || canvas == nullptr) return;
    const int n = line_length(text);
    for (int i = 0; i < n; ++i) draw_glyph(x + 8 * i, y, static_cast<unsigned char>(text[i]));
}

namespace {

// A tag matches only as a whole word of the buffer, brackets included.
struct LayoutColours {
    const char* tag;
    Uint8 r, g, b;
};

// Shared layout of the canvas and renderer variants. draw(word, x, y,
// colour) draws one word (nullptr when only measuring).
template <class Draw>
int layout_words(int x, int y, int width, int mode, Uint32 colour, int lh,
                 const LayoutColours* tags, int tag_count, const char* const* closers,
                 int closer_count, Uint32 (*make)(Uint8, Uint8, Uint8), Draw draw,
                 bool local_x) {
    // The words must already stand in word_buffer, ended by an empty slot or the buffer's end. The
    // copy of the drawn text is rebuilt on each call, also when only measuring.
    drawn_text_copy[0] = 0;
    int cx = x, cy = y, height = 0;
    text_cursor_x = x;
    text_cursor_y = y;
    Uint32 current = colour;
    for (int i = 0; i < WORD_BUFFER_SLOTS && word_buffer[i][0] != 0; ++i) {
        const char* entry = word_buffer[i];
        if (entry[0] == '<') {
            if (std::strcmp(entry, "<br>") == 0) {
                cy += lh;
                cx = x;
                height += lh;
                text_cursor_x = x;
                text_cursor_y = cy;
                continue;
            }
            bool known = false;
            for (int t = 0; t < tag_count && !known; ++t)
                if (std::strcmp(entry, tags[t].tag) == 0) {
                    current = make(tags[t].r, tags[t].g, tags[t].b);
                    known = true;
                }
            for (int t = 0; t < closer_count && !known; ++t)
                if (std::strcmp(entry, closers[t]) == 0) {
                    // Colours do not nest: a closing tag goes back to the colour of the call,
                    // whichever tag was open before.
                    current = colour;
                    known = true;
                }
            continue;  // other tags are neither drawn nor shown
        }
        int n = int(strnlen(entry, WORD_BYTES));
        // On the canvas, draw_text_at has moved the cursor past the last word, so x is read from
        // there. The renderer variant keeps its own cx.
        if (!local_x) cx = text_cursor_x;
        // The blank after a word is not counted, and a single character never wraps, so a lone
        // punctuation mark stays on its line. With x 60 and width 680, five letters at 700 end at
        // 740 and stay; at 708 they wrap.
        if (cx + 8 * n > x + width && n > 1) {
            cy += lh;
            cx = x;
            height += lh;
            text_cursor_x = x;
            text_cursor_y = cy;
        }
        char word[WORD_BYTES + 2];
        copy_text(word, sizeof word, entry);
        const char* next = (i + 1 < WORD_BUFFER_SLOTS) ? word_buffer[i + 1] : "";
        // The blank belongs to the word before it, and is left out at the end of the text and
        // before an entry that starts with ".".
        if (next[0] != 0 && next[0] != '.') append_text(word, sizeof word, " ");
        // A word that would not fit with its end mark is left out whole, not cut.
        if (std::strlen(drawn_text_copy) + std::strlen(word) < size_t(DRAWN_TEXT_BYTES))
            append_text(drawn_text_copy, sizeof drawn_text_copy, word);
        int len = int(std::strlen(word));
        // Measuring moves the cursor as drawing would, so the wrapping comes out from the same
        // positions.
        if (mode == -1) {
            cx += 8 * len;
            text_cursor_x = cx;
        } else {
            draw(word, cx, cy, current);
            cx += 8 * len;
            if (local_x) text_cursor_x = cx;
        }
        text_cursor_y = cy;
    }
    // The two variants measure differently: for three lines of 10 px the renderer one answers 30,
    // with the last line included, and the canvas one 20. When drawing, both return only the line
    // steps taken, here 20.
    if (mode == -1) return local_x ? cy + lh - y : cy - y;
    return height;
}

Uint32 canvas_rgb(Uint8 r, Uint8 g, Uint8 b) { return map_rgb(r, g, b); }
// Red goes in the lowest byte, the order render_glyphs unpacks: (168, 0, 0) becomes 0xFF0000A8.
Uint32 word_rgb(Uint8 r, Uint8 g, Uint8 b) {
    return Uint32(r) | (Uint32(g) << 8) | (Uint32(b) << 16) | 0xFF000000u;
}

}  // namespace

// Lays out the words waiting in word_buffer on the canvas; mode -1 only measures. The final false
// makes the layout follow the cursor that draw_text_at moves.
int draw_tagged_text(int x, int y, int width, int mode, Uint32 colour, int outline) {
    static const LayoutColours tags[] = {{"<blue>", 0, 0, 255},
                                         {"<red>", 168, 0, 0},
                                         {"<green>", 0, 168, 0},
                                         {"<lightgray>", 171, 171, 171},
                                         {"<black>", 0, 0, 0}};
    static const char* const closers[] = {"</green>", "</lightgray>", "</red>"};
    return layout_words(
        x, y, width, mode, colour, 10, tags, 5, closers, 3, canvas_rgb,
        [outline](const char* word, int wx, int wy, Uint32 c) { draw_text_at(wx, wy, word, c, outline); },
        false);
}

int render_tagged_text(SDL_Renderer* renderer, int x, int y, int width, int mode, Uint32 colour,
                       int flags) {
    static const LayoutColours tags[] = {{"<blue>", 0, 0, 168},         {"<indblue>", 76, 81, 109},
                                         {"<infoblue>", 60, 90, 152},   {"<red>", 168, 0, 0},
                                         {"<green>", 0, 168, 0},        {"<lightgray>", 171, 171, 171},
                                         {"<black>", 0, 0, 0}};
    static const char* const closers[] = {"</blue>", "</indblue>", "</infoblue>", "</green>",
                                          "</lightgray>", "</red>"};
    // Bit 2 of the flags selects the tighter line step, while bit 1 is passed on as the outline.
    int lh = (flags & 2) ? 9 : 10;
    return layout_words(
        x, y, width, mode, colour, lh, tags, 7, closers, 6, word_rgb,
        [renderer, flags](const char* word, int wx, int wy, Uint32 c) {
            render_text_at(renderer, wx, wy, word, c, flags & 1);
        },
        true);
}

// Returns the x after the last line drawn, or 0 when the text is null or has no words.
int draw_text_centered_wrapped(int x, int y, int width, const char* text, Uint32 colour,
                               int outline) {
    if (text == nullptr) return 0;
    char line[300] = "";
    int result = 0;
    auto flush = [&]() {
        int len = int(std::strlen(line));
        // An empty line draws nothing and does not move y, so a first word that is too wide causes
        // no blank line above it.
        if (len == 0) return false;
        // Half of the line's 8 * len pixels is 4 * len: ten characters in a width of 200 from x
        // 100 start at 160.
        result = draw_text_at(x + width / 2 - 4 * len, y, line, colour, outline);
        y += line_height;
        line[0] = 0;
        return true;
    };
    // The words at blanks, through the shared tokenizer.
    tokenizer_begin(text, " ");
    // strtok keeps a single position for the whole program and cuts the tokenizer's text in place,
    // so nothing inside this loop may start another strtok scan.
    for (char* word = std::strtok(tokenizer.text, tokenizer.delimiters); word != nullptr;
         word = std::strtok(nullptr, tokenizer.delimiters)) {
        tokenizer.last_token = word;
        ++tokenizer.count;
        const int n = int(std::strlen(word));
        int line_len = int(std::strlen(line));
        if (8 * (line_len + n) <= width) {
            if (line_len) append_text(line, sizeof line, " ");
            append_text(line, sizeof line, word);
        } else {
            flush();
            // The word opens a new line whatever its width; one wider than the area is not split
            // and sticks out on both sides.
            copy_text(line, sizeof line, word);
        }
    }
    tokenizer.count = -1;
    // The last line is still waiting here, since the loop draws a line only when the next word
    // does not fit.
    flush();
    return result;
}

// Text collects in plain until a "]" closes a key; then the text and its cap are drawn in that
// order. A "[" inside a key and a "]" outside one count as ordinary characters.
int draw_text_with_keycaps(int x, int y, const char* text, Uint32 colour) {
    char plain[300] = "", key[300] = "";
    bool in_key = false;
    int cx = x;
    for (const char* p = text ? text : ""; *p; ++p) {
        char c[2] = {*p, 0};
        if (*p == '[' && !in_key) {
            in_key = true;
            key[0] = 0;
        } else if (*p == ']' && in_key) {
            in_key = false;
            cx = draw_text_at(cx, y, plain, colour, 1);
            plain[0] = 0;
            // The caption's letters are drawn 5 px below the cap's y, so raising the cap by 5 puts
            // them level with the text around it.
            draw_key_caption(text_cursor_x, y - 5, key);
            cx = text_cursor_x;
        } else if (in_key) {
            append_text(key, sizeof key, c);
        } else {
            append_text(plain, sizeof plain, c);
        }
    }
    // Runs even when nothing is left over, so the result is the x behind the last piece, be it
    // text or cap.
    return draw_text_at(cx, y, plain, colour, 1);
}

// ------------------------------------------------------------ key caps

Uint32 key_label_colour = 0x00FFFFFF;
// Applies to the label after the caption's ".", not to the letters on the cap.
int key_label_outline = 1;

// Draws a cap, its caption and an optional label: "F1.Launch" puts "F1" on the cap and "Launch"
// beside it. The result and the cursor give the place after the cap; the label is not counted.
int draw_key_caption(int x, int y, const char* text) {
    if (text == nullptr) text = "";
    // The caption ends at the first "." after its first character.
    const char* dot = text[0] ? std::strchr(text + 1, '.') : nullptr;
    int caption_len = dot ? int(dot - text) : int(std::strlen(text));
    // "<" and ">" only switch the letter colour, so they add no width: "F1" and "<F>1" both make a
    // cap of 7 + 16 + 7 = 30 px.
    int counted = 0;
    for (int i = 0; i < caption_len; ++i)
        if (text[i] != '<' && text[i] != '>') ++counted;
    if (panel_sheet != nullptr && canvas != nullptr) {
        // Captions stand in rows closer than a cap is high: the top edge of
        // this cap lies on the last row of the glyphs of a caption right
        // above it, whose ink (the tails of g, j, p, q and y) stays.
        const int width = 7 + 8 * counted + 7;
        // Ink is a pixel on a cap's face in a colour of its own (the letter's
        // colour runs up from it to the face): a line under the cap is none.
        const int edge_y = y + 2;  // the cap picture's top edge row
        // Colours are compared without the bits outside red, green and blue, which may differ
        // between equal colours.
        const Uint32 rgb_mask = canvas->format->Rmask | canvas->format->Gmask | canvas->format->Bmask;
        const Uint32 face = map_rgb(200, 196, 180) & rgb_mask;
        // Has to be collected before the blits below, which paint over this row.
        std::vector<std::pair<int, Uint32>> ink;
        if (edge_y >= 1 && edge_y < CANVAS_H)
            for (int ex = std::max(x, 0); ex < std::min(x + width, CANVAS_W); ++ex) {
                const Uint32 pixel = get_pixel(ex, edge_y);
                if ((pixel & rgb_mask) == face) continue;
                bool on_face = false;
                // Climbs at most 8 rows through pixels of the same colour. Reaching the face
                // colour proves that the pixel belongs to a letter; another colour ends the search
                // and the pixel is not kept.
                for (int above = edge_y - 1; above >= std::max(0, edge_y - 8) && !on_face; --above) {
                    const Uint32 p = get_pixel(ex, above) & rgb_mask;
                    if (p == face) on_face = true;
                    else if (p != (pixel & rgb_mask)) break;
                }
                if (on_face) ink.push_back({ex, pixel});
            }
        SDL_Rect src = {0, 0, 7, 32}, dst = {x, y, 7, 32};
        canvas_area_drawn(x, y, width, 32);  // the left end, the middles and the right end
        SDL_BlitSurface(panel_sheet, &src, canvas, &dst);
        for (int i = 0; i < counted; ++i) {
            // Both rectangles are set anew for each piece because SDL_BlitSurface writes the
            // clipped result back into the destination.
            src = {7, 0, 8, 32};
            dst = {x + 7 + 8 * i, y, 8, 32};
            SDL_BlitSurface(panel_sheet, &src, canvas, &dst);
        }
        src = {22, 0, 7, 32};
        dst = {x + 7 + 8 * counted, y, 7, 32};
        SDL_BlitSurface(panel_sheet, &src, canvas, &dst);
        // Puts the saved tails of the caption above back on top of the new cap's edge.
        for (const auto& [ex, pixel] : ink) put_pixel(ex, edge_y, pixel);
    }
    // draw_text_at overwrites text_colour for each letter, so it is kept here and restored at the
    // end.
    Uint32 saved_colour = text_colour;
    bool khaki = false;
    int cx = x + 8;
    for (int i = 0; i < caption_len; ++i) {
        char c[2] = {text[i], 0};
        if (text[i] == '<') { khaki = true; continue; }
        if (text[i] == '>') { khaki = false; continue; }
        if (khaki) draw_text_at(cx, y + 5, c, map_rgb(240, 230, 140), 1);
        else draw_text_at(cx, y + 5, c, map_rgb(0, 0, 0), 0);
        // Reached only for drawn letters, as the colour marks continue the loop earlier and take
        // no space.
        cx += 8;
    }
    int next_x = cx + 4;
    if (dot) draw_text_at(cx + 8, y + 5, dot + 1, key_label_colour, key_label_outline);
    text_colour = saved_colour;
    // Set last because drawing the label has moved the cursor; draw_text_with_keycaps goes on from
    // this value.
    text_cursor_x = next_x;
    return next_x;
}
