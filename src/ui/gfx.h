// Pictures and tiles: the tile table, interface pictures, backgrounds and
// picture drawing into the canvas or onto textures.
#pragma once

#include <SDL.h>
#include <cstdint>

constexpr int MAX_TILES = 1024;

struct TileTint {
    uint8_t r, g, b, a;  // a == 255: no tint
};

// One tile picture of the table. Lives only in memory (it holds texture
// handles). Loading the table reads each picture's size only; its pixels
// are read and its textures made when it is first drawn (tile_textures).
struct TileRecord {
    SDL_Texture* texture;     // main texture, once made
    SDL_Texture* grey;        // "ter-" tiles only: the grey variant (variant 8)
    SDL_Texture* silhouette;  // every non-key pixel white, for tinted overlays
    uint8_t anchor_x, anchor_y;
    uint8_t frame_w, frame_h;
    uint8_t frame_count;
    char name[32];  // file name cut at the first '.', at most 24 characters; empty in a free record
    uint8_t small;  // drawn at 0.6 of its size (known once the pixels are read)
    char path[256];
    int8_t centre_x, centre_y;  // frame width / 2 - 9, frame height / 2 - 10
    // How the pixels are to be read: the veils laid over them (tinted) and
    // whether a picture marked small is drawn small, as when the table was
    // loaded; then whether they have been read, and whether that failed.
    bool tinted;
    TileTint tints[2];
    bool scale_small;
    bool read;
    bool unreadable;
};

extern TileRecord tiles[MAX_TILES];

// Tile numbers looked up by name after loading (-1 when missing).
extern int tile_snowgnd, tile_ground, tile_gcmoss, tile_iceblue, tile_ice, tile_pc_male,
    tile_pc_female, tile_skis, tile_facedirs, tile_pcdirs, tile_gcfloor, tile_locsel,
    tile_elev1, tile_elev2, tile_elev3, tile_flee, tile_ele_rain, tile_ele_snow;

extern TileTint load_tints[2];

extern bool big_tiles_on;      // look in "truetile/big_truetile/" first
extern bool scale_big_tiles;   // big tiles marked by their picture are drawn small
extern bool picture_frame_on;  // draw_picture frames what it draws

// Interface textures loaded by lataa_gui.
extern SDL_Texture *sky_sun, *sky_moon, *sky_clouds, *sky_rain, *sky_snowfall, *sky_horizon;
extern SDL_Texture* firelight_glow;
extern SDL_Texture *compass_arrow, *compass_sound_clue;

// The backgrounds of the whole-screen pages, each read from its picture
// when a page first asks for it (the start-up does not wait for them);
// null when the picture can't be read.
enum BackgroundPicture { BG_BACKSTORY, BG_DEATHSCENE, BG_SUPERNATURAL, BG_WIDEWORLD, BG_PROFILE, BG_PICTURES };
SDL_Surface* background_picture(BackgroundPicture which);

// Frame geometry for a tile picture of the given size.
struct TileGeometry {
    int frame_w, frame_h, anchor_x, anchor_y, frame_count;
};
TileGeometry tile_geometry(int picture_w, int picture_h);

void NewGfx_loadtiledata();
TileRecord* load_tile(const char* file_name, bool big_tiles, TileRecord* record, bool tint);
// The tile's pixels read and its textures made, at its first drawing; the
// main texture (null when the picture can't be read or drawn).
SDL_Texture* tile_textures(TileRecord& t);
void reload_tile_tinted(const char* tile_name, TileTint tint1, TileTint tint2);
int tile_index(const char* name);
void destroy_tiles();
// Live tile textures (for leak checks).
int live_tile_textures();
// Counts each tile texture made or destroyed: a texture at the address of
// one gone is told apart by it.
uint32_t tile_texture_changes();

void lataa_gui();
void getbackgrounds();

// Loads a picture ("IMG_Load: ..." on stdout when it fails).
SDL_Surface* load_picture(const char* path);

void draw_picture(const char* name, int x, int y, int w = 0, int h = 0);
void draw_picture_fitted(const char* name, SDL_Surface* surface, int x, int y, int w, int h);
void draw_picture_spec(const char* spec, int x, int y);
SDL_Texture* load_picture_texture(const char* name);

// Frees everything lataa_gui, getbackgrounds and the tile loader made.
void free_pictures();
