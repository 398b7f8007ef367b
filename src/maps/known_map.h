// The map of known areas: the world as far as the character has seen it,
// one pixel a world cell, with the cultural regions, sites, the player's
// markers and the places of quests laid over it; scrolled, zoomed and
// clicked for what is known of a spot.
#pragma once

#include <SDL.h>
#include <cstdint>

constexpr int KNOWN_MAP_SIZE = 1024;  // cells of the map surface per side
constexpr int KNOWN_MAP_ZOOM_STEP = 72;
constexpr int KNOWN_MAP_ZOOM_MAX = 432;
constexpr int QUEST_NOTES = 20;
constexpr int QUEST_NOTE_BYTES = 1024;

// The view, kept for the whole run (the centre is set anew at each opening).
struct KnownMapView {
    int32_t centre_x, centre_y;  // world cell at the middle of the surface
    int zoom;                    // 0..432 in steps of 72
    bool show_cultural_regions;
    bool show_map_markers;
    int quest_marker_mode;       // 0 none, 1 the one quest opened for, 2 all
};
extern KnownMapView known_map_view;

struct QuestNote {
    uint16_t x, y;  // world cell; x 0: empty
    int16_t size;
    char text[4][QUEST_NOTE_BYTES];
};
extern QuestNote quest_notes[QUEST_NOTES];

// Quest 0: all quests of the character; else that quest only. Returns on ESC.
void known_areas_map_screen(int quest);

// (1024 - 2 x zoom) / 1024.
float known_map_zoom_factor();
// Cells an arrow key scrolls: ceil(factor x 128).
int known_map_scroll_step();
// Moves the centre a step along each axis (-1, 0, 1), kept so the window
// never leaves the world.
void scroll_known_map(int dx, int dy);
// Keeps the centre within the world's edges for the zoom.
void clamp_known_map_centre();
// Zoom in (+1), out (-1) or reset (0: 432 from 0, else 0).
void zoom_known_map(int direction);
// The world cell under canvas point (px, py) of the map area.
void known_map_cell_at(int px, int py, int& wx, int& wy);

// Composes the map surface (1024 x 1024) from what the character knows.
void draw_known_areas_map();
// A seam for the tests that read the picture: the surface drawn last
// (nullptr before the first).
SDL_Surface* known_map_picture();
// A symbol centred on (x, y): types 1-10 (see the legend); colour
// 0xRRGGBB for the types that take one; size 0 the type's default.
void draw_map_symbol(SDL_Renderer* renderer, int x, int y, int type, uint32_t colour, int size);
// The same straight into a surface of the map's own format (32-bit RGB),
// byte for byte as draw_map_symbol draws it through a renderer of that
// surface: each kind of symbol is drawn by the primitives once, on grounds
// of every grey, and stamped from then on (composing the map draws its
// hundreds of sites and markers so). Another format is drawn as it was.
void stamp_map_symbol(SDL_Surface* surface, int x, int y, int type, uint32_t colour, int size);
// A marker's cross in its colour code on the canvas.
void draw_marker_cross_on_canvas(int x, int y, int32_t colour_code, int size);

void clear_quest_notes();
// The note of a cell: its entry, else the first empty one (entry 0 when
// all are used); the text goes into the first empty of its four texts
// (the fourth is overwritten when all are full).
void add_quest_note(int x, int y, int size, const char* text);

// The information box of a world cell on the canvas; 1 when one was made.
int show_map_info_box(int wx, int wy);

// The cultural-region legend window at (545, 355) of the canvas.
void draw_culture_legend_box();

// What a new game starts with: no notes, no box, the view as at start-up.
void reset_known_map();
