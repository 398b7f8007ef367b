// Pictures and tiles.
#include "ui/gfx.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ui/canvas.h"
#include "base/platform.h"

// Keeps the tile table and draws pictures onto the canvas and the panel sheet. A tile passes
// through two stages: load_tile fills a record with path, name, tints and frame geometry from the
// file's header, and tile_textures later reads the pixels and makes up to three textures from
// them. NewGfx_loadtiledata runs the first stage over the tile folder and then looks up the tile
// numbers used by name. Interface textures are made together by lataa_gui, while backgrounds are
// read one at a time on request. Textures can only be made once game_renderer exists.
TileRecord tiles[MAX_TILES];

int tile_snowgnd = -1, tile_ground = -1, tile_gcmoss = -1, tile_iceblue = -1, tile_ice = -1,
    tile_pc_male = -1, tile_pc_female = -1, tile_skis = -1, tile_facedirs = -1, tile_pcdirs = -1,
    tile_gcfloor = -1, tile_locsel = -1, tile_elev1 = -1, tile_elev2 = -1, tile_elev3 = -1,
    tile_flee = -1, tile_ele_rain = -1, tile_ele_snow = -1;

// load_tile copies these into a record, so a change here affects only tiles loaded afterwards. The
// alpha of 255 in both switches the tint off until NewGfx_loadtiledata sets real values.
TileTint load_tints[2] = {{0, 0, 0, 255}, {0, 0, 0, 255}};
bool big_tiles_on = false;
bool scale_big_tiles = false;
bool picture_frame_on = false;

SDL_Texture *sky_sun = nullptr, *sky_moon = nullptr, *sky_clouds = nullptr, *sky_rain = nullptr,
            *sky_snowfall = nullptr, *sky_horizon = nullptr;
SDL_Texture* firelight_glow = nullptr;
SDL_Texture *compass_arrow = nullptr, *compass_sound_clue = nullptr;
namespace {
// read is set after a failed attempt too, so a missing picture is tried once and not at each
// request.
struct HeldBackground {
    const char* path;
    SDL_Surface* surface;
    bool read;  // tried since getbackgrounds
};
// Indexed by BackgroundPicture, so the order here must match the enum.
HeldBackground held_backgrounds[BG_PICTURES] = {
    {"truegfx/bg-backstory.png", nullptr, false},    {"truegfx/bg-deathscene.png", nullptr, false},
    {"truegfx/bg-supernatural.jpg", nullptr, false}, {"truegfx/bg-wideworld.jpg", nullptr, false},
    {"truegfx/bg-profile.jpg", nullptr, false},
};
}  // namespace

namespace {

int tile_texture_count = 0;  // tile textures alive, for leak checks
// Unlike tile_texture_count this never goes down: one texture destroyed and another made leaves
// the live count equal but moves this one by two.
uint32_t tile_texture_change_count = 0;  // made or destroyed, ever

SDL_Texture* make_tile_texture(SDL_Surface* s) {
    // A null surface is accepted, so tile_textures can pass on the result of a failed recolouring
    // without testing it. Both counters move only when a texture was really made.
    if (game_renderer == nullptr || s == nullptr) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(game_renderer, s);
    if (t == nullptr) {
        std::printf("Unable to create texture! SDL Error: %s\n", SDL_GetError());
        std::fflush(stdout);
        SDL_ClearError();
        return nullptr;
    }
    ++tile_texture_count;
    ++tile_texture_change_count;
    return t;
}

// Takes the pointer by reference and clears it, so a second call on the same field does nothing
// and the counters stay right.
void destroy_tile_texture(SDL_Texture*& t) {
    if (t == nullptr) return;
    SDL_DestroyTexture(t);
    --tile_texture_count;
    ++tile_texture_change_count;
    t = nullptr;
}

void free_tile(TileRecord& r) {
    destroy_tile_texture(r.texture);
    destroy_tile_texture(r.grey);
    destroy_tile_texture(r.silhouette);
    // Zeroing the whole record empties its name, which is what marks a slot as free for tile_index
    // and tile_textures.
    std::memset(&r, 0, sizeof r);
}

Uint32 read_pixel32(SDL_Surface* s, int x, int y) {
    // The pitch is in bytes and can be larger than the row's pixels, so the row is found on a byte
    // pointer before indexing by pixel. The surface must have 32-bit pixels, and x and y are not
    // checked.
    return reinterpret_cast<Uint32*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
}

// A copy of the picture where every pixel but the key colour is changed.
template <class Change>
SDL_Surface* recoloured(SDL_Surface* s, Uint32 key, Change change) {
    // Works on a converted copy, so the source stays as it was and the caller must free the
    // result. The key has to be an ARGB8888 value, since it is compared with the converted pixels.
    // Leaving key pixels alone keeps the transparent area the same as in the source.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (copy == nullptr) return nullptr;
    SDL_LockSurface(copy);
    for (int y = 0; y < copy->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(copy->pixels) + y * copy->pitch);
        for (int x = 0; x < copy->w; ++x)
            if (row[x] != key) row[x] = change(row[x]);
    }
    SDL_UnlockSurface(copy);
    SDL_SetColorKey(copy, SDL_TRUE, key);
    return copy;
}

// For interface textures, which are not part of the tile counters; tile textures must go through
// destroy_tile_texture instead.
void free_texture(SDL_Texture*& t) {
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
}

// A name containing "/" is a path, else a picture of "truegfx/".
std::string picture_path(const char* name) {
    if (name == nullptr) return "";
    if (std::strchr(name, '/') != nullptr) return name;
    return std::string("truegfx/") + name;
}

SDL_Texture* load_texture_keyed(const char* path, bool keyed) {
    if (game_renderer == nullptr) return nullptr;
    SDL_Surface* s = load_picture(path);
    if (s == nullptr) return nullptr;
    // The top left pixel gives the colour that becomes transparent. The conversion comes first
    // because read_pixel32 needs 32-bit pixels; if it fails, the picture is used without a key.
    if (keyed) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (c) {
            SDL_SetColorKey(c, SDL_TRUE, read_pixel32(c, 0, 0));
            SDL_FreeSurface(s);
            s = c;
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(game_renderer, s);
    if (t == nullptr) {
        std::printf("Unable to create texture! SDL Error: %s\n", SDL_GetError());
        std::fflush(stdout);
    }
    SDL_FreeSurface(s);
    return t;
}

void blit_to_sheet(const char* path, int x, int y) {
    SDL_Surface* s = load_picture(path);
    if (s == nullptr || panel_sheet == nullptr) {
        free_surface(s);
        return;
    }
    // Only the position matters here: SDL_BlitSurface ignores the width and height of the target
    // and copies the picture at its own size.
    SDL_Rect dst = {x, y, 0, 0};
    SDL_BlitSurface(s, nullptr, panel_sheet, &dst);
    SDL_FreeSurface(s);
}

void frame_rect(int x, int y, int w, int h) {
    Uint32 black = map_rgb(0, 0, 0);
    // The frame lies just outside the rectangle, so it covers none of the picture. For x = 10, y =
    // 10, w = 4, h = 4 the top line is at y = 9 and runs 6 pixels from x = 9; the extra 2 fill the
    // corners.
    fill_canvas_rect(x - 1, y - 1, w + 2, 1, black);
    fill_canvas_rect(x - 1, y + h, w + 2, 1, black);
    fill_canvas_rect(x - 1, y, 1, h, black);
    fill_canvas_rect(x + w, y, 1, h, black);
}

}  // namespace

// ------------------------------------------------------------ tiles

TileGeometry tile_geometry(int picture_w, int picture_h) {
    // Used for picture heights that have no case below. Each case's height is its frame height
    // plus 2, for example 50 for frames of 48. The two tallest-for-width sizes, 72 and 96, have
    // their anchor well below the middle.
    TileGeometry g{32, 32, 16, 16, 1};
    switch (picture_h) {
        case 50: g = {48, 48, 24, 24, 1}; break;
        case 66: g = {64, 64, 32, 32, 1}; break;
        case 74: g = {64, 72, 32, 66, 1}; break;
        case 82: g = {80, 80, 40, 40, 1}; break;
        case 98: g = {64, 96, 32, 82, 1}; break;
        case 130: g = {80, 128, 40, 64, 1}; break;
        default: break;
    }
    // Frames lie side by side, each followed by a one-pixel gutter after a
    // one-pixel border; counting by the frame width keeps every frame of a
    // strip whose frames are not square.
    if (picture_w > picture_h) {
        // A strip 133 wide with frames of 32 gives 132 / 33 = 4. The count is held between 1 and
        // 255 because the record keeps it in one byte. A picture no wider than it is high skips
        // this and stays a single frame.
        int count = (picture_w - 1) / (g.frame_w + 1);
        g.frame_count = count < 1 ? 1 : count > 255 ? 255 : count;
    }
    return g;
}

namespace {

// The width and height a PNG file's header gives; false when the file
// can't be read or is no PNG.
bool png_picture_size(const std::string& path, int& w, int& h) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    unsigned char head[24];
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A file shorter than 24 bytes fails here, before any size is taken from the buffer. The chunk
    // type stands at byte 12, with the width and height right after it at 16 and 20.
    if (got != sizeof head || std::memcmp(head, signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    // Each byte is widened to 32 unsigned bits before its shift, so a high first byte can't
    // overflow a signed int. The bytes 0, 0, 1, 2 give 258.
    const auto big_endian = [&](int at) {
        return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) | (uint32_t(head[at + 2]) << 8) |
               uint32_t(head[at + 3]);
    };
    const uint32_t pw = big_endian(16), ph = big_endian(20);
    // A tile strip is never near this; a larger claim is no picture to trust.
    constexpr uint32_t MOST = 1u << 16;
    if (pw == 0 || ph == 0 || pw > MOST || ph > MOST) return false;
    // Written only on success, so the caller's values are untouched after any failure.
    w = int(pw);
    h = int(ph);
    return true;
}

void set_tile_geometry(TileRecord& r, int w, int h) {
    // Every size tile_geometry returns fits these narrow fields: the largest frame is 80 by 128,
    // which gives centre offsets of 31 and 54. A larger frame size added there has to be checked
    // against uint8_t and int8_t here.
    const TileGeometry g = tile_geometry(w, h);
    r.frame_w = uint8_t(g.frame_w);
    r.frame_h = uint8_t(g.frame_h);
    r.anchor_x = uint8_t(g.anchor_x);
    r.anchor_y = uint8_t(g.anchor_y);
    r.frame_count = uint8_t(g.frame_count);
    r.centre_x = int8_t(g.frame_w / 2 - 9);
    r.centre_y = int8_t(g.frame_h / 2 - 10);
}

}  // namespace

TileRecord* load_tile(const char* file_name, bool big_tiles, TileRecord* record, bool tint) {
    if (record == nullptr) return record;
    // The old content is overwritten, not freed, so a record that owns textures must go through
    // free_tile first. An empty name on return means that no tile was loaded; names containing
    // "gui-" end that way on purpose.
    std::memset(record, 0, sizeof *record);
    if (file_name == nullptr || std::strstr(file_name, "gui-") != nullptr) return record;

    // The picture's size is all the table needs now: the pixels are read
    // at the tile's first drawing.
    int w = 0, h = 0;
    bool sized = false;
    // The big picture is taken only when its header can be read. Otherwise sized stays false and
    // the path is written again for the ordinary folder.
    if (big_tiles) {
        format_text(record->path, sizeof record->path, "truetile/big_truetile/%s", file_name);
        const std::string p = resolve_path_ci(record->path);
        sized = path_exists(p) && png_picture_size(p, w, h);
    }
    if (!sized) {
        format_text(record->path, sizeof record->path, "truetile/%s", file_name);
        const std::string p = resolve_path_ci(record->path);
        if (!path_exists(p)) {
            record->path[0] = 0;
            return record;
        }
        sized = png_picture_size(p, w, h);
    }
    // The tint and scale settings are stored because the pixels are read later, when the globals
    // may hold other values; reload_tile_tinted, for one, puts the old tints back straight after
    // loading.
    record->tinted = tint;
    record->tints[0] = load_tints[0];
    record->tints[1] = load_tints[1];
    record->scale_small = scale_big_tiles;
    // The name: the file name's first 24 characters, cut at the first '.'.
    char name[25];
    copy_text(name, sizeof name, file_name);
    if (char* dot = std::strchr(name, '.')) *dot = 0;
    copy_text(record->name, sizeof record->name, name);
    // The name must already be set at this point, because tile_textures returns at once for a
    // nameless record. Without a renderer it reads nothing and leaves unreadable false, so the
    // record is kept and gets its geometry when the pixels are read.
    if (sized) {
        set_tile_geometry(*record, w, h);
    } else if (tile_textures(*record) == nullptr && record->unreadable) {
        // Not a PNG by its header: read whole now, and left out of the
        // table when even that fails, as a picture that can't be read.
        std::memset(record, 0, sizeof *record);
    }
    return record;
}

SDL_Texture* tile_textures(TileRecord& t) {
    if (t.read || t.name[0] == 0 || game_renderer == nullptr) return t.texture;
    // Set before the attempt, so a picture that fails is not read again at each drawing. A call
    // made without a renderer returns earlier and leaves it false, so a later call can still do
    // the work.
    t.read = true;
    SDL_Surface* loaded = IMG_Load(resolve_path_ci(t.path).c_str());
    SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    free_surface(loaded);
    if (s == nullptr) {
        SDL_ClearError();
        t.unreadable = true;
        return nullptr;
    }
    if (t.tinted) {
        for (const TileTint& tint : t.tints) {
            // Strength grows with alpha, but 255 means no veil at all and not a full cover. With
            // grey 171 at alpha 64, a white pixel becomes about 171 * 64 / 255 + 255 * 191 / 255 =
            // 234.
            if (tint.a == 255) continue;
            SDL_Surface* veil = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (veil == nullptr) continue;
            SDL_FillRect(veil, nullptr, SDL_MapRGBA(veil->format, tint.r, tint.g, tint.b, 255));
            SDL_SetSurfaceBlendMode(veil, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceAlphaMod(veil, tint.a);
            SDL_BlitSurface(veil, nullptr, s, nullptr);
            SDL_FreeSurface(veil);
        }
    }
    SDL_LockSurface(s);
    // Read after the veils, which cover the background too: a key taken before them would no
    // longer match the tinted background pixels.
    Uint32 key = read_pixel32(s, 0, 0);
    Uint32 white = SDL_MapRGBA(s->format, 255, 255, 255, 255);
    // A pure white third pixel in the top row marks a picture as small. The width test keeps the
    // read inside the row.
    bool small = s->w > 2 && read_pixel32(s, 2, 0) == white;
    SDL_UnlockSurface(s);
    SDL_SetColorKey(s, SDL_TRUE, key);
    t.small = (small && t.scale_small) ? 1 : 0;
    // Set again from the real pixels, which is the first time for a record whose header could not
    // be read.
    set_tile_geometry(t, s->w, s->h);

    t.texture = make_tile_texture(s);
    // The text is looked for anywhere in the name, not only at its start. Other tiles keep a null
    // grey texture.
    if (std::strstr(t.name, "ter-") != nullptr) {
        SDL_Surface* grey = recoloured(s, key, [](Uint32 p) {
            int r = (p >> 16) & 0xFF, gr = (p >> 8) & 0xFF, b = p & 0xFF;
            // The three weights add up to 1, so the result is the pixel's brightness at three
            // quarters: white gives 191 and pure red 57. Alpha is kept.
            int v = int(0.75 * (0.299 * r + 0.587 * gr + 0.114 * b));
            return (p & 0xFF000000u) | (Uint32(v) << 16) | (Uint32(v) << 8) | Uint32(v);
        });
        t.grey = make_tile_texture(grey);
        free_surface(grey);
    }
    SDL_Surface* sil = recoloured(s, key, [](Uint32 p) { return (p & 0xFF000000u) | 0x00FFFFFFu; });
    t.silhouette = make_tile_texture(sil);
    free_surface(sil);
    SDL_FreeSurface(s);
    SDL_ClearError();
    return t.texture;
}

// Test seam: how many tiles have their textures made.
int live_tile_textures() { return tile_texture_count; }

uint32_t tile_texture_changes() { return tile_texture_change_count; }

void destroy_tiles() {
    // The tile_ numbers are not reset here; they refer to emptied records until
    // NewGfx_loadtiledata looks them up again.
    for (auto& t : tiles) free_tile(t);
}

int tile_index(const char* name) {
    if (name == nullptr || name[0] == 0) return -1;
    size_t name_len = std::strlen(name);
    for (int i = 0; i < MAX_TILES; ++i) {
        const char* n = tiles[i].name;
        if (n[0] != name[0]) continue;
        // A cheap test before the full comparison, useful because many names share their first
        // four characters: "ter-ice" and "ter-ground" already differ at the fifth. The length test
        // keeps name[4] within the string or on its end mark. Stored names of four characters or
        // fewer go straight to the full comparison.
        bool fifth_ok = (name_len >= 4 && n[4] == name[4]) || strnlen(n, sizeof tiles[i].name) <= 4;
        if (!fifth_ok) continue;
        // The whole name must match, with case, and the first matching slot wins. Stored names are
        // cut at 24 characters, so a longer name is never found.
        if (std::strncmp(n, name, sizeof tiles[i].name) == 0) return i;
    }
    return -1;
}

void reload_tile_tinted(const char* tile_name, TileTint tint1, TileTint tint2) {
    int i = tile_index(tile_name);
    if (i < 0) return;
    // The file name is the last part of the stored path.
    const char* slash = std::strrchr(tiles[i].path, '/');
    char file[256];
    copy_text(file, sizeof file, slash ? slash + 1 : tiles[i].path);
    if (file[0] == 0) return;
    // load_tile takes its tints from the globals, so they are swapped for this one call and put
    // back before any return.
    TileTint old[2] = {load_tints[0], load_tints[1]};
    load_tints[0] = tint1;
    load_tints[1] = tint2;
    TileRecord fresh;
    load_tile(file, big_tiles_on, &fresh, true);
    load_tints[0] = old[0];
    load_tints[1] = old[1];
    if (fresh.name[0] == 0) return;  // the file is gone: keep what we have
    // The old textures go before the record is replaced.
    free_tile(tiles[i]);
    // The plain copy hands over any textures fresh holds, so fresh must not be freed. The tile
    // keeps its slot, and tile numbers held elsewhere stay valid.
    tiles[i] = fresh;
}

void NewGfx_loadtiledata() {
    // Must come first, as the loop below overwrites records without freeing them.
    destroy_tiles();
    int filled = 0;
    // Only the ordinary folder is listed, so a picture present only among the big tiles never
    // enters the table. Files past MAX_TILES are left out.
    for (const DirEntry& e : list_matching("truetile/*.png")) {
        if (filled >= MAX_TILES) break;
        if (e.is_dir) continue;
        TileRecord r;
        load_tile(e.name.c_str(), big_tiles_on, &r, false);
        // Refused files take no slot, so the used records stay together at the front of the table.
        if (r.name[0] != 0) tiles[filled++] = r;
        else free_tile(r);
    }
    // Set only after the untinted pass and left in place afterwards. In this function just the
    // snow ground is loaded with them.
    load_tints[0] = {171, 171, 171, 64};
    load_tints[1] = {255, 255, 255, 218};
    int snow = tile_index("ter-snowgnd");
    if (snow >= 0) {
        const char* slash = std::strrchr(tiles[snow].path, '/');
        char file[256];
        copy_text(file, sizeof file, slash ? slash + 1 : tiles[snow].path);
        TileRecord r;
        load_tile(file, big_tiles_on, &r, true);
        // The untinted record is replaced only when the second load worked, so a failure still
        // leaves a usable snow tile.
        if (r.name[0] != 0) {
            free_tile(tiles[snow]);
            tiles[snow] = r;
        }
    }
    // The numbers depend on the order in which the files were listed, so they have to be looked up
    // anew after each load.
    tile_snowgnd = tile_index("ter-snowgnd");
    tile_ground = tile_index("ter-ground");
    tile_gcmoss = tile_index("ter-gcmoss");
    tile_iceblue = tile_index("ter-iceblue");
    tile_ice = tile_index("ter-ice");
    tile_pc_male = tile_index("pc-male");
    tile_pc_female = tile_index("pc-female");
    tile_skis = tile_index("it-skis");
    tile_facedirs = tile_index("cur-facedirs");
    tile_pcdirs = tile_index("cur-pcdirs");
    tile_gcfloor = tile_index("ter-gcfloor");
    tile_locsel = tile_index("cur-locsel");
    tile_elev1 = tile_index("ter-elev1");
    tile_elev2 = tile_index("ter-elev2");
    tile_elev3 = tile_index("ter-elev3");
    tile_flee = tile_index("cur-flee");
    tile_ele_rain = tile_index("ele-rain");
    tile_ele_snow = tile_index("ele-snow");

    std::string report;
    char line[300];
    // Goes through all the slots, so a free one adds an empty name and the anchor 0,0.
    for (const TileRecord& t : tiles) {
        report += t.name;
        report += "\n";
        format_text(line, sizeof line, " tpx,tpy: %d,%d\n", t.anchor_x, t.anchor_y);
        report += line;
    }
    write_file_atomic("debug_tileloader.txt", report);
}

// ------------------------------------------------------------ pictures

SDL_Surface* load_picture(const char* path) {
    if (path == nullptr) return nullptr;
    // The caller owns the surface and must free it, and must be ready for null.
    SDL_Surface* s = IMG_Load(resolve_path_ci(path).c_str());
    if (s == nullptr) {
        std::printf("IMG_Load: %s\n", IMG_GetError());
        std::fflush(stdout);
    }
    return s;
}

void lataa_gui() {
    // The sheet is wiped to white and white made its key, so parts no picture covers, and white
    // pixels within the pictures, are transparent when the sheet is copied.
    if (panel_sheet) {
        Uint32 white = SDL_MapRGB(panel_sheet->format, 255, 255, 255);
        SDL_FillRect(panel_sheet, nullptr, white);
        SDL_SetColorKey(panel_sheet, SDL_TRUE, white);
    }
    // The order matters when a picture is wider than its place: the next one covers the excess,
    // here from x = 40 on.
    blit_to_sheet("truegfx/nappain.png", 0, 0);
    blit_to_sheet("truegfx/texture_vaalea.png", 40, 0);
    blit_to_sheet("truegfx/texture_tuohi.png", 200, 0);
    blit_to_sheet("truegfx/texture_kivi.png", 400, 0);
    blit_to_sheet("truegfx/texture_savuseina.png", 600, 0);
    // Each old texture is freed before its new one is loaded, so the function can be called again
    // without leaking.
    free_texture(sky_sun);
    sky_sun = load_texture_keyed("truetile/gui-sun.png", false);
    free_texture(sky_moon);
    sky_moon = load_texture_keyed("truetile/gui-moon.png", false);
    free_texture(sky_clouds);
    sky_clouds = load_texture_keyed("truetile/gui-clouds.png", true);
    free_texture(sky_rain);
    sky_rain = load_texture_keyed("truetile/gui-rain.png", true);
    free_texture(sky_snowfall);
    sky_snowfall = load_texture_keyed("truetile/gui-snowfall.png", true);
    free_texture(sky_horizon);
    sky_horizon = load_texture_keyed("truetile/gui-horizon.png", true);
    free_texture(firelight_glow);
    firelight_glow = load_texture_keyed("truetile/gui-firelit.png", false);
    free_texture(compass_arrow);
    // Both are cleared before the tests below, so a picture that is absent leaves null. Testing
    // first also avoids the message load_picture prints for a file it can't read.
    free_texture(compass_sound_clue);
    // The compass pictures are optional.
    if (path_exists(resolve_path_ci("truetile/gui-arrow.png")))
        compass_arrow = load_texture_keyed("truetile/gui-arrow.png", true);
    if (path_exists(resolve_path_ci("truetile/gui-sndclue.png")))
        compass_sound_clue = load_texture_keyed("truetile/gui-sndclue.png", true);
}

void getbackgrounds() {
    for (HeldBackground& b : held_backgrounds) {
        // Nothing is loaded here: clearing read makes the next background_picture call read the
        // file again. Surfaces handed out earlier must not be used after this.
        free_surface(b.surface);
        b.read = false;
    }
}

SDL_Surface* background_picture(BackgroundPicture which) {
    if (which < 0 || which >= BG_PICTURES) return nullptr;
    HeldBackground& b = held_backgrounds[which];
    if (!b.read) {
        b.surface = load_picture(b.path);
        b.read = true;
    }
    // The surface stays owned by the table, so callers must not free it.
    return b.surface;
}

void free_pictures() {
    // Call this while the renderer still exists, because SDL_DestroyRenderer takes its textures
    // with it and the handles held here would then be stale.
    destroy_tiles();
    for (SDL_Texture** t : {&sky_sun, &sky_moon, &sky_clouds, &sky_rain,
                            &sky_snowfall, &sky_horizon, &firelight_glow, &compass_arrow,
                            &compass_sound_clue})
        free_texture(*t);
    getbackgrounds();
}

void draw_picture(const char* name, int x, int y, int w, int h) {
    if (canvas == nullptr || name == nullptr) return;
    std::string path = std::string("truegfx/") + name;
    SDL_Surface* s = load_picture(path.c_str());
    if (s == nullptr) return;
    SDL_Rect dst = {x, y, s->w, s->h};
    canvas_area_drawn(x, y, w != 0 ? w : s->w, w != 0 ? h : s->h);
    // A width of 0 asks for the picture's own size; only the width decides this.
    if (w != 0) {
        dst.w = w;
        dst.h = h;
        SDL_BlitScaled(s, nullptr, canvas, &dst);
        // SDL writes the clipped rectangle back into dst, so the full one is restored for the
        // frame. Otherwise a picture partly off the canvas would get its frame at the canvas edge.
        dst = {x, y, w, h};
    } else {
        SDL_BlitSurface(s, nullptr, canvas, &dst);
        dst = {x, y, s->w, s->h};
    }
    SDL_FreeSurface(s);
    if (picture_frame_on) frame_rect(dst.x, dst.y, dst.w, dst.h);
}

void draw_picture_fitted(const char* name, SDL_Surface* surface, int x, int y, int w, int h) {
    if (canvas == nullptr || w <= 0 || h <= 0) return;
    SDL_Surface* s = surface;
    if (s == nullptr) {
        std::string path = std::string("truegfx/") + (name ? name : "");
        s = load_picture(path.c_str());
        if (s == nullptr) return;
    }
    // Fill the rectangle: scale to its width and cut the picture's height
    // evenly at top and bottom (or its width at the sides when it is taller).
    SDL_Rect src = {0, 0, s->w, s->h};
    // A 400 by 300 picture for a 200 by 100 area has have = 1.33 and want = 2, so 400 / 2 = 200
    // rows are kept, starting at row 50. A 400 by 200 picture for a square area keeps 200 columns
    // starting at 100. The test on s->h avoids a division by zero.
    double want = double(w) / h, have = double(s->w) / (s->h ? s->h : 1);
    if (have < want) {
        src.h = int(s->w / want);
        src.y = (s->h - src.h) / 2;
    } else if (have > want) {
        src.w = int(s->h * want);
        src.x = (s->w - src.w) / 2;
    }
    SDL_Rect dst = {x, y, w, h};
    canvas_area_drawn(x, y, w, h);
    SDL_BlitScaled(s, &src, canvas, &dst);
    // Only a surface loaded here is freed; one passed in still belongs to the caller.
    if (s != surface) SDL_FreeSurface(s);
}

void draw_picture_spec(const char* spec, int x, int y) {
    if (spec == nullptr) return;
    char name[256];
    copy_text(name, sizeof name, spec);
    int w = 0, h = 0;
    // "a.png 320x200" draws a.png at 320 by 200. Without a size, or with one that doesn't parse,
    // both values are 0 and the picture keeps its own size. The cut is at the first blank, so a
    // file name can't contain one.
    if (char* blank = std::strchr(name, ' ')) {
        *blank = 0;
        if (std::sscanf(blank + 1, "%dx%d", &w, &h) != 2) w = h = 0;
    }
    draw_picture(name, x, y, w, h);
}

SDL_Texture* load_picture_texture(const char* name) {
    // The caller owns the texture and must destroy it. A null name becomes an empty path.
    return load_texture_keyed(picture_path(name).c_str(), false);
}

