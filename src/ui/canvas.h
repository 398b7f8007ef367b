// The canvas, the renderer and presenting frames.
//
// Everything the game shows is drawn first into one 800 x 600 software
// canvas; a present uploads it into the screen texture, lets the renderer
// stretch it over the window, lays the map view over it and shows the frame.
#pragma once

#include <SDL.h>
#include <cstdint>
#include <vector>

constexpr int CANVAS_W = 800;
constexpr int CANVAS_H = 600;

// ------------------------------------------------------------ the objects

extern SDL_Window* game_window;      // made by the start-up before InitGr
extern SDL_Renderer* game_renderer;  // made by InitGr
extern SDL_Surface* canvas;          // 800 x 600, 32-bit, no alpha
extern SDL_Texture* screen_texture;  // 800 x 600, static, in the canvas's format
extern SDL_PixelFormat* canvas_format;
extern bool graphics_initialised;

// 0: the map view is not laid over the canvas; 1: on every present;
// 2: on the next present only.
extern int map_view_state;
// A full page drawn over the game screen: while it stands the map view is
// not laid over it; the view's state comes back when it closes.
struct MapViewHidden {
    int kept;
    MapViewHidden() : kept(map_view_state) { map_view_state = 0; }
    ~MapViewHidden() { map_view_state = kept; }
    MapViewHidden(const MapViewHidden&) = delete;
    MapViewHidden& operator=(const MapViewHidden&) = delete;
};
// What lays the map view over the frame at a present (the map view's
// textures set it when they are made); null: nothing is laid.
extern void (*map_view_layer)();
// Whether the map view laid over the frame now hides the whole of a
// rectangle of the output, which it gives; null: nothing is known hidden.
extern bool (*map_view_cover)(SDL_Rect* covered);
// While set, laying the map view over the frame does not rebuild it first.
extern bool map_texture_current;
// The mouse position in canvas coordinates (kept by the input).
extern int mouse_x, mouse_y;
// While set, present operations do nothing at all.
extern bool no_flush;
// While set, frames are uploaded and composed but not shown.
extern bool present_hold;

// Work surfaces made by create_surfaces.
extern SDL_Surface* translucency_surface;  // 800 x 600, canvas format
extern SDL_Surface* prompt_backup_surface;
extern SDL_Surface* background_surface;
extern SDL_Surface* snapshot_surface;
extern SDL_Surface* panel_sheet;           // key caps and panel textures
extern SDL_Surface* sky_surface;           // 96 x 74, with its own renderer
extern SDL_Renderer* sky_renderer;
extern SDL_Surface* compass_surface;       // the compass box, own renderer
extern SDL_Renderer* compass_renderer;
// Drawings on the sky's and the compass box's surfaces, their making and
// their freeing are counted (every drawing on them tells it first): a
// picture kept on one stands while the count does.
void note_panel_surfaces_drawn();
uint64_t panel_surface_draws();
// How many times the sky's and the compass box's renderers have been made
// (create_surfaces): a texture made for one of them stands while the count
// does.
uint64_t work_renderers_made();

// Named colours, mapped once into the canvas format by init_colours.
struct CanvasColours {
    Uint32 black, outline;
    Uint32 c64_64_32, c96_96_64, c80_80_32, c32_32_32;
    Uint32 c48_64_80, c48_64_80_b;  // held twice
    Uint32 c80_96_128, c56_88_120, c160_48_0, c80_32_0, c144_96_32;
    Uint32 c56_72_88, c80_96_160, c208_208_192, c212_148_116, c84_60_28, c168_116_76;
};
extern CanvasColours colours;

// ------------------------------------------------------------ start-up

// Gives SDL's blocks of a megabyte and more (the canvas, the work surfaces,
// the map view's two textures of 13 MB, the pictures) large pages; called
// before any other call to SDL.
void pixels_on_large_pages();
// The canvas's part of the graphics start-up (ui/graphics.h starts the
// rest): the renderer (software fallback), the screen texture, the canvas
// and the named colours; then the work surfaces (the compass box's size
// comes from the panel layout).
void start_canvas();
void create_surfaces(int compass_w, int compass_h);
void init_colours();
// Releases what the canvas made.
void stop_canvas();
// Frees a surface, if there is one, and leaves its pointer null.
void free_surface(SDL_Surface*& s);
// Lays `from` whole on `to` with its corner at (x, y), with no blending: the
// pixels SDL_BlitSurface would leave. Between 32-bit surfaces whose colours
// (and alpha, if any) are whole bytes, in any order, the bytes are put in
// place here a row at a time, where SDL converts pixel by pixel through a
// general path; other surfaces, and a picture not wholly inside the clip
// rectangle of `to`, go through SDL's blit.
void lay_surface(SDL_Surface* from, SDL_Surface* to, int x, int y);
// Whether there is a canvas to draw on: a game run without graphics (the
// tests, a start that failed) skips what it would show.
inline bool screen_ready() { return graphics_initialised && canvas != nullptr; }

// ------------------------------------------------------------ presenting

void upload_screen();
// upload_screen for a frame whose part `covered` (in output pixels) a
// picture laid after it hides whole: only the canvas around it goes up
// where the output shows the canvas pixel for pixel. Where the window's
// picture can be read, only rows that differ from it go up; and where
// nothing but this has drawn on the window since the last such frame
// around the same part, only the rows drawn on the canvas since are
// compared (a build with KSM_SELF_CHECKS compares the others too, and
// stops the program when one differs: a writer that told nothing).
void upload_screen_except(const SDL_Rect& covered);
int present_screen(int value = 0);  // returns value unchanged
void present_screen_with_map();
void present_rect(int x, int y, int w, int h, int present);
// Between gather_presents and show_gathered_presents (they nest) the
// presents only note the frame they owe, which the end of the outermost
// gathering shows once: a step of a long task draws many parts of the
// screen and shows the player one frame. present_owed_frame shows the owed
// frame at once (the input does before it waits for a key).
void gather_presents();
void show_gathered_presents();
void present_owed_frame();
// The presents of its lifetime gathered into one frame.
struct GatheredPresents {
    GatheredPresents() { gather_presents(); }
    ~GatheredPresents() { show_gathered_presents(); }
    GatheredPresents(const GatheredPresents&) = delete;
    GatheredPresents& operator=(const GatheredPresents&) = delete;
};
void clear_screen();
void scale_rect_to_output(SDL_Rect* rect);

// What the window holds from frame to frame. With the software renderer
// the window's picture stays as the last frame left it, so a copy that
// would lay again what the window shows may be left out. For that the
// renderer's target is set only through set_render_target, which counts a
// texture set as drawn on, and a draw on the window other than a present's
// canvas bands is told with note_window_drawn.
int set_render_target(SDL_Texture* target);  // as SDL_SetRenderTarget on the game's renderer
void note_window_drawn();
// note_window_drawn when `renderer` is the game's and draws on the window now.
void note_if_on_window(SDL_Renderer* renderer);
struct WindowMark {
    const void* surface = nullptr;  // the window's picture
    uint32_t frames = 0;            // frames shown
    uint32_t window_draws = 0;      // draws told by note_window_drawn
    uint32_t texture_draws = 0;     // textures set as the target
    bool in_present = false;        // a present is laying the map view, which it shows next
};
// The window's mark now; false when its picture is not kept as drawn (no
// software renderer, or an output that does not show the canvas pixel for
// pixel), or a texture is the target.
bool window_mark(WindowMark* out);
// The output size of the renderer (the window when there is no renderer).
void output_size(int* w, int* h);

// The last mouse position in canvas space.
int mouse_x_to_canvas(int raw_x);
int mouse_y_to_canvas(int raw_y);

// ------------------------------------------------------------ save-unders

constexpr int SAVE_UNDER_SLOTS = 4;
void save_screen_under(const char* name, const SDL_Rect* rect = nullptr);
void restore_screen_under(const char* name);
void free_screen_under(const char* name);
// The slot that holds the name, or -1 (for tests and diagnosis).
int find_screen_under(const char* name);

void take_screen_snapshot();
void restore_screen_snapshot();
void restore_screen_snapshot_with_map();

void save_screen_backup();
void restore_screen_backup();

// A rectangle of the canvas as it was when this was made, laid back on the
// canvas on demand (a window that keeps a strip of what it stands over).
class KeptCanvasArea {
public:
    explicit KeptCanvasArea(const SDL_Rect& rect);
    ~KeptCanvasArea();
    void lay_back() const;
    KeptCanvasArea(const KeptCanvasArea&) = delete;
    KeptCanvasArea& operator=(const KeptCanvasArea&) = delete;

private:
    SDL_Rect rect_;
    SDL_Surface* copy_ = nullptr;
};

// Shows what the renderer drew on the window (the render target reset
// first): for the drawings made on the renderer, not on the canvas.
void present_renderer();

// ------------------------------------------------------------ effects

// picture: a surface, canvas itself, or nullptr (blend black over the
// current canvas, so the darkening accumulates). direction 1 fades to
// black, 0 fades from black.
void fade(SDL_Surface* picture, float seconds, int direction);
void fade_to_black_and_clear(float seconds);

// ------------------------------------------------------------ developer

void save_screenshot();  // "screenshot.bmp" of the renderer's output
void save_renderer_copy();
void restore_renderer_copy();

// ------------------------------------------------------------ colours

Uint32 map_rgb(int r, int g, int b);        // canvas pixel value
inline Uint32 rgb(int r, int g, int b) { return map_rgb(r, g, b); }
Uint32 map_vga_colour(int r, int g, int b);  // 6-bit components
Uint32 colour_white();

// ------------------------------------------------------------ test seam

// With KSM_TEST_SCREENSHOT set, every present first writes the composed
// frame as "<folder>/frame_NNNNNN.bmp". The number of the last one written
// (0 before the first).
int test_screenshot_count();
// A key script that names its shots turns the numbered frames off: the frame
// on screen is only kept, and save_test_shot writes it as "<folder>/NAME.bmp"
// (false without a folder, a frame, or with a name that is not plain).
void set_named_test_shots(bool on);
bool save_test_shot(const char* name);
// Reads the composed frame of the renderer (output size) into a new
// ARGB8888 surface; the caller frees it. nullptr on failure.
SDL_Surface* read_renderer_output();
// The same into a surface of the caller's, made or remade when it is missing
// or of another size; false when the output could not be read.
bool read_renderer_output_into(SDL_Surface*& surface);
// Reads `rect` of a texture the renderer draws on (null: the window's
// picture) as ARGB8888 into out (rect.w * rect.h pixels): only read, so no
// drawing is counted, and the render target is put back. False on failure.
bool read_target_pixels(SDL_Texture* target, const SDL_Rect& rect, Uint32* out);
#ifdef KSM_SELF_CHECKS
// The two pictures a self-check compares (a part before and after it is
// drawn again), each sized for `rect` and kept from one check to the next:
// the checks run at most frames, and buffers of the map view's size made
// afresh each time cost a build under the sanitizers most of a turn in
// page faults. Their old pixels are left: read_target_pixels fills them.
struct CheckedPixels {
    std::vector<Uint32>& before;
    std::vector<Uint32>& after;
};
CheckedPixels checked_pixels(const SDL_Rect& rect);
#endif

// ------------------------------------------------------------ pixels

void put_pixel(int x, int y, Uint32 colour);
Uint32 get_pixel(int x, int y);
void put_surface_pixel(int x, int y, Uint32 colour, SDL_Surface* surface);
Uint32 get_surface_pixel(int x, int y, SDL_Surface* surface);
void fill_canvas_rect(int x, int y, int w, int h, Uint32 colour);

// While a write log is open, the canvas's plain writes, those that lay one
// colour whatever was under it (filled rectangles and the font's glyphs),
// note the rectangles they cover, and a write that blends notes that it was
// made. A drawing of plain writes alone, drawn again from the same inputs
// over what it laid, lays every pixel over itself.
struct CanvasWriteLog {
    std::vector<SDL_Rect> rects;
    bool blended = false;
};
extern CanvasWriteLog* canvas_write_log;
inline void note_canvas_write(int x, int y, int w, int h) {
    if (canvas_write_log != nullptr) canvas_write_log->rects.push_back(SDL_Rect{x, y, w, h});
}
inline void note_canvas_blend() {
    if (canvas_write_log != nullptr) canvas_write_log->blended = true;
}

// The canvas's pixels drawn since a present last compared the canvas
// around the map view with the window: the next compares only those, as
// the others show on the window as they are (see upload_screen_except).
// Every writer of the canvas's pixels tells the rectangle it may have drawn
// (canvas_area_drawn), or the rows, from y, h of them, across the canvas.
void canvas_area_drawn(int x, int y, int w, int h);
// The count of the drawings told on the canvas so far, and whether one told
// since that count was `mark` may have touched `r`.
uint64_t canvas_draw_mark();
bool canvas_drawn_since(uint64_t mark, const SDL_Rect& r);
inline void canvas_rows_drawn(int y, int h) { canvas_area_drawn(0, y, CANVAS_W, h); }
inline void canvas_drawn() { canvas_rows_drawn(0, CANVAS_H); }
// canvas_area_drawn where `surface` is the canvas.
inline void surface_area_drawn(const SDL_Surface* surface, int x, int y, int w, int h) {
    if (surface != nullptr && surface == canvas) canvas_area_drawn(x, y, w, h);
}

// ------------------------------------------------------------ the map view

// The map view geometry for a zoom factor.
struct MapViewGeometry {
    float zoom;
    SDL_Rect view;             // (15, 85, 450, 460)
    int centre_x, centre_y;    // (240, 315)
    float cell_w, cell_h;      // 18z x 20z
    int half_w, half_h;        // in cells
    int tex_centre_x, tex_centre_y;  // (531, 590)
    int src_x, src_y;          // zoom-1 source origin (306, 360)
    float cells_across, cells_down;
};
extern MapViewGeometry map_view;
// Half-width and half-height of the map view in cells, set with its
// geometry (the view window around the player).
extern int32_t view_half_w;
extern int32_t view_half_h;
void set_map_view_geometry(float zoom);
