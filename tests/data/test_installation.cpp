// The installation check: data/ must hold every file and key that
// tools/datagen/manifest.txt names, in the formats the game reads.
// Run by ./test.sh; regenerate the data with tools/datagen/make_all.sh.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/turn_state.h"
#include "objects/item_catalogue.h"
#include "objects/item_makers.h"
#include "objects/object_store.h"
#include "support/latin1_check.h"
#include "support/play_folder.h"
#include "support/screen_session.h"
#include "ui/encyclopedia.h"
#include "ui/catalogue.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "maps/terrain_types.h"
#include "objects/flora.h"
#include "objects/object_names.h"
#include "society/game_course.h"
#include "work/herblore.h"
#include "base/platform.h"

namespace fs = std::filesystem;

namespace {

// Paths are built as kData + "/" + a relative name, so the macro's value needs no closing slash.
// The manifest comes from the source tree and the files it names from the data folder, two
// separate roots.
const std::string kData = KSM_DATA_DIR;
const std::string kManifest = std::string(KSM_SOURCE_DIR) + "/tools/datagen/manifest.txt";

// One manifest line cut at its first space. The value keeps any later spaces, so a topic such as
// FIRST TIMER INFO stays whole, and it keeps a ":variant" ending, which key_base cuts off where
// only the plain key is wanted.
struct Entry {
    std::string kind;   // "file", "key", "chat", "scrinfo", "topic", "coded", "portrait"
    std::string value;
};

// A file that cannot be opened gives an empty string and no error, so callers that need the file
// must check for emptiness or for expected content. Binary mode keeps carriage returns and every
// byte as stored, which the size and encoding checks rely on.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Blank lines are kept as empty strings, because callers report index + 1 as the line number and
// some formats give a blank line a meaning. "a\r\n\nb" gives "a", "" and "b"; a newline at the
// very end adds no extra empty line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == '\n') {
            if (!cur.empty() && cur.back() == '\r') cur.pop_back();
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// rfind with position 0 can only match at the start, so this is a prefix test. A single '#' is no
// comment here, unlike in the manifest, where one is enough.
bool is_comment(const std::string& line) {
    return line.rfind("//", 0) == 0 || line.rfind("##", 0) == 0;
}

// The file is read and parsed on the first call and kept for the rest of the run, so the reference
// stays valid and later calls cost nothing. An unreadable manifest gives an empty list, which the
// Installation fixture reports.
const std::vector<Entry>& manifest() {
    static std::vector<Entry> entries = [] {
        std::vector<Entry> out;
        for (std::string line : lines_of(slurp(kManifest))) {
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            // Only the first space splits the line: "topic FIRST TIMER INFO" gives the kind
            // "topic" and the value "FIRST TIMER INFO", while a bare "NOTES.STD" becomes a "file"
            // entry. A path that holds a space therefore needs the word "file" written before it.
            size_t sp = line.find(' ');
            if (sp == std::string::npos) out.push_back({"file", line});
            else out.push_back({line.substr(0, sp), line.substr(sp + 1)});
        }
        return out;
    }();
    return entries;
}

// Values come in manifest order with repeats kept. A kind that no line uses gives an empty list
// and not a failure, so a misspelt kind makes a loop over it check nothing.
std::vector<std::string> manifest_values(const std::string& kind) {
    std::vector<std::string> out;
    for (const Entry& e : manifest())
        if (e.kind == kind) out.push_back(e.value);
    return out;
}

// Exact-case existence: every component of the path must be listed by its
// folder under exactly that name.
bool exists_exact_case(const std::string& root, const std::string& rel) {
    // Names are compared with the folder listing and not simply opened, since a file system that
    // ignores case would open "notes.std" for "NOTES.STD" and hide a name that fails elsewhere.
    fs::path cur = root;
    std::stringstream parts(rel);
    std::string part;
    while (std::getline(parts, part, '/')) {
        bool found = false;
        std::error_code ec;
        // With the error code the iterator does not throw when the folder cannot be opened; it is
        // at its end at once, so the part counts as not found and the answer is false.
        for (const auto& de : fs::directory_iterator(cur, ec)) {
            if (de.path().filename().string() == part) {
                found = true;
                break;
            }
        }
        if (!found) return false;
        cur /= part;
    }
    // The last part must be a file: a path that names a folder is refused, and so is an empty
    // path, which leaves cur at the root folder.
    return fs::is_regular_file(cur);
}

// Works on a copy, one byte per letter, as Latin-1 allows. The cast to unsigned char matters for
// letters above 127, which are negative where plain char is signed.
std::string upper_latin1(std::string s) {
    for (char& c : s) c = static_cast<char>(latin1_upper(static_cast<unsigned char>(c)));
    return s;
}

// Lists the bare names of one folder, without its subfolders, whose ending matches in any case. A
// missing folder gives an empty list.
std::vector<std::string> files_in(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& de : fs::directory_iterator(kData + "/" + folder, ec)) {
        std::string name = de.path().filename().string();
        // The length test must come before the substr: for a name shorter than the suffix the
        // subtraction would wrap to a huge position and substr would throw.
        if (de.is_regular_file() && name.size() >= suffix.size() &&
            compare_no_case(name.substr(name.size() - suffix.size()), suffix) == 0)
            out.push_back(name);
    }
    // The system may list a folder in any order, so the names are sorted without regard to case.
    // The catalogue test needs this order to tell which file a key is found in first.
    std::sort(out.begin(), out.end(),
              [](const std::string& a, const std::string& b) { return compare_no_case(a, b) < 0; });
    return out;
}

// The catalogue files in the order the game searches them.
std::vector<std::string> catalogue_files() {
    std::vector<std::string> out;
    for (const std::string& name : files_in("messages", ".txt"))
        if (compare_no_case(name.substr(0, 4), "ksm_") == 0) out.push_back(name);
    return out;
}

// Keys opened in these two files are not counted as definitions, so they may repeat. Their lines
// still take part in the search order, where they can hide a key of a later file.
bool is_chat_or_names_file(const std::string& name) {
    return compare_no_case(name, "ksm_chat.txt") == 0 || compare_no_case(name, "ksm_uname_flora.txt") == 0;
}

// The key a catalogue line opens, or "" when it opens none: a key line
// starts with ".KEY." (upper-case letters, digits, '_' and '-').
std::string key_of_line(const std::string& line) {
    // ".CANT_PICK. text" gives "CANT_PICK". A line starting with ".." has nothing between its dots
    // and gives "", and so does ". some text.", because a blank is not a key character; running
    // text that happens to start with a dot is thus not taken for a key.
    if (line.size() < 3 || line[0] != '.') return "";
    size_t end = line.find('.', 1);
    if (end == std::string::npos || end == 1) return "";
    std::string key = line.substr(1, end - 1);
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return "";
    return key;
}

// "CANT_WIELD_INJURED:2" gives "CANT_WIELD_INJURED". Without a colon find returns npos and substr
// then takes the whole key.
std::string key_base(const std::string& key) { return key.substr(0, key.find(':')); }

class Installation : public ::testing::Test {
protected:
    // An unreadable manifest would leave the loops over its values with nothing to check, and they
    // would pass. This assertion turns that into a visible failure before the tests of the suite
    // start.
    static void SetUpTestSuite() {
        ASSERT_FALSE(manifest().empty()) << "cannot read " << kManifest;
    }
};

// ---------------------------------------------------------------- files

TEST_F(Installation, EveryManifestFileExistsWithExactCase) {
    std::vector<std::string> missing;
    for (const std::string& rel : manifest_values("file"))
        if (!exists_exact_case(kData, rel)) missing.push_back(rel);
    // The streamed part of a gtest check is evaluated only when the check fails, so front() is not
    // called on an empty list. The same pattern is used for the fault lists further down.
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, the first: " << missing.front();
}

// The first line proves that the file is there under its right name, so the second can fail only
// because of the case of the letters.
TEST_F(Installation, ExactCaseCheckRejectsAWrongCase) {
    EXPECT_TRUE(exists_exact_case(kData, "NOTES.STD"));
    EXPECT_FALSE(exists_exact_case(kData, "notes.std"));
    EXPECT_FALSE(exists_exact_case(kData, "truetile/TER-GROUND.png"));
}

TEST_F(Installation, FontAndPaletteHaveTheirSizes) {
    EXPECT_EQ(file_size(kData + "/KSM.FNT"), 20480);
    EXPECT_EQ(file_size(kData + "/palette.nfo"), 3072);
    // The arrows 24-27 (up, down, right, left) that the map of known areas
    // prints as its scrolling spots have ink: 8 x 10 bytes a glyph.
    const std::string font = slurp(kData + "/KSM.FNT");
    // The size must be settled before the cutting below: substr throws when its start lies past
    // the end. 20,480 bytes are 256 glyphs of 80 bytes.
    ASSERT_EQ(font.size(), 20480u);
    // A glyph's bytes start at its number times 80, so glyph 24 covers bytes 1920 to 1999 and
    // glyph 27 ends at byte 2239. A byte of value 1 is ink, and one such byte is enough to pass.
    for (int glyph = 24; glyph <= 27; ++glyph) {
        const std::string pixels = font.substr(size_t(glyph) * 80, 80);
        EXPECT_NE(pixels.find('\x01'), std::string::npos) << "glyph " << glyph << " is blank";
    }
}

TEST_F(Installation, TextFilesAreLatin1) {
    // The check itself tells a UTF-8 letter from a Latin-1 one.
    ASSERT_TRUE(has_utf8_sequence("k\xC3\xA4si", 5));
    ASSERT_FALSE(has_utf8_sequence("k\xE4si", 4));
    // The endings are in lower case because each file's ending is lowered before the lookup. A
    // file type missing from this set is read as text, so a new binary format has to be added
    // here.
    const std::set<std::string> binary = {".png", ".jpg", ".wav", ".ogg", ".fnt", ".bmp"};
    std::vector<std::string> bad;
    for (const auto& de : fs::recursive_directory_iterator(kData)) {
        if (!de.is_regular_file()) continue;
        std::string ext = de.path().extension().string();
        // The lambda takes an unsigned char because tolower is undefined for negative values other
        // than EOF, which bytes above 127 would be where char is signed.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        std::string name = de.path().filename().string();
        // palette.nfo is left out by its full name and not by its ending, since GAME.NFO, a text
        // file that must be checked, has the same ending once lowered.
        if (binary.count(ext) || name == "palette.nfo") continue;
        std::string text = slurp(de.path().string());
        if (has_utf8_sequence(text.data(), text.size()))
            bad.push_back(fs::relative(de.path(), kData).string());
    }
    EXPECT_TRUE(bad.empty()) << "UTF-8 in " << bad.size() << " file(s), the first: " << bad.front();
}

// ---------------------------------------------------------------- tiles

struct Geometry {
    // The size of one frame's inside, without the one-pixel gutter around it.
    int frame_w, frame_h;
};

// A picture's height is its frame height plus a gutter row above and below, so 66 means 64 and 74
// means 72. Other heights fall to 32 x 32; tile_fault then accepts only 34 of them, so 40 is
// reported as fitting no frame size.
Geometry geometry_for_height(int h) {
    switch (h) {
        case 50: return {48, 48};
        case 66: return {64, 64};
        case 74: return {64, 72};
        case 82: return {80, 80};
        case 98: return {64, 96};
        case 130: return {80, 128};
        default: return {32, 32};
    }
}

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB
    // Pixels are stored row by row and the position is not checked, so x must be below w and y
    // below h.
    uint32_t at(int x, int y) const { return rgb[size_t(y) * w + x]; }
};

// Returns false, with out left as it was, when the picture cannot be read or converted. The
// conversion to one 32-bit format lets the copy below treat palette, alpha and plain pictures
// alike.
bool load_test_picture(const std::string& path, Picture& out) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return false;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    out.w = c->w;
    out.h = c->h;
    out.rgb.resize(size_t(c->w) * c->h);
    SDL_LockSurface(c);
    for (int y = 0; y < c->h; ++y) {
        // Rows are found by the surface's pitch, counted in bytes, because a row may be padded
        // beyond its pixels. The mask drops the unused top byte, so that equal colours compare
        // equal.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(c->pixels) + y * c->pitch);
        for (int x = 0; x < c->w; ++x) out.rgb[size_t(y) * c->w + x] = row[x] & 0xFFFFFF;
    }
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return true;
}

// What is wrong with a tile picture, "" when nothing: the geometry rule,
// the gutter in the key colour, no near-key colour inside a frame (it
// would show as a fringe), and no empty frame.
std::string tile_fault(const Picture& p) {
    Geometry g = geometry_for_height(p.h);
    if (p.h != g.frame_h + 2) return "height " + std::to_string(p.h) + " fits no frame size";
    // Neighbouring frames share one gutter column. For a picture 67 wide and 34 high the count is
    // 67 / 33 = 2, and the width must then be 2 * 33 + 1 = 67. A picture no wider than it is high
    // holds one frame.
    int count = p.w > p.h ? p.w / (p.h - 1) : 1;
    if (p.w != count * (g.frame_w + 1) + 1)
        return "width " + std::to_string(p.w) + " is not a whole number of frames";
    // The top left pixel lies in the gutter, so each picture names its own key colour and the rest
    // of its gutter is measured against that.
    uint32_t key = p.at(0, 0);
    // Near means that all three channels lie within 40 of the key without being equal to it.
    // Against 0xFF00FF the colour 0xF010F0 differs by 15, 16 and 15 and is near; one channel
    // further off than 40 is enough to make a colour acceptable.
    auto near_key = [key](uint32_t c) {
        int dr = int((c >> 16) & 255) - int((key >> 16) & 255);
        int dg = int((c >> 8) & 255) - int((key >> 8) & 255);
        int db = int(c & 255) - int(key & 255);
        return c != key && std::abs(dr) <= 40 && std::abs(dg) <= 40 && std::abs(db) <= 40;
    };
    for (int n = 0; n < count; ++n) {
        // The first column inside frame n: with 32-pixel frames, 1 for frame 0 and 34 for frame 1.
        // The loop below starts one column earlier and ends one later to take in both gutters, and
        // the width check above keeps its last column, p.w - 1, inside the picture.
        int x0 = n * (g.frame_w + 1) + 1;
        bool any = false;
        for (int y = 0; y < p.h; ++y) {
            for (int x = x0 - 1; x <= x0 + g.frame_w; ++x) {
                bool gutter = y == 0 || y == p.h - 1 || x == x0 - 1 || x == x0 + g.frame_w;
                uint32_t c = p.at(x, y);
                if (gutter && c != key) return "frame " + std::to_string(n) + " has a gutter pixel off the key colour";
                if (!gutter && near_key(c))
                    return "frame " + std::to_string(n) + " has a pixel close to the key colour";
                if (!gutter && c != key) any = true;
            }
        }
        // Only pixels inside the gutter that differ from the key set the flag, so a frame filled
        // with the key colour counts as empty.
        if (!any) return "frame " + std::to_string(n) + " is empty";
    }
    return "";
}

class Tiles : public Installation {
protected:
    // This hides the fixture function of the same name in Installation, so the suite starts the
    // picture library here and does not run the manifest check.
    static void SetUpTestSuite() {
        ASSERT_NE(IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), 0) << IMG_GetError();
    }
};

TEST_F(Tiles, EveryTileFollowsTheFrameRule) {
    std::vector<std::string> faults;
    for (const std::string& name : files_in("truetile", ".png")) {
        // Interface pictures do not follow the frame rule, so they are passed over by the "gui-"
        // in their names, here and in the checks of name lengths and of the loader's list.
        if (name.find("gui-") != std::string::npos) continue;  // interface pictures are no tiles
        Picture p;
        if (!load_test_picture(kData + "/truetile/" + name, p)) {
            faults.push_back(name + ": does not load");
            continue;
        }
        std::string f = tile_fault(p);
        if (!f.empty()) faults.push_back(name + ": " + f);
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faulty tile(s), the first: " << faults.front();
}

TEST_F(Tiles, FaultCheckCatchesBrokenPictures) {
    // The smallest sound strip of two frames: 2 * 33 + 1 = 67 wide and 32 + 2 = 34 high. The pixel
    // at column 40 lies in the second frame, which covers columns 34 to 65, so each frame has ink.
    // Every broken picture below starts as a copy with one thing changed.
    Picture good;
    good.w = 67;
    good.h = 34;
    good.rgb.assign(size_t(good.w) * good.h, 0xFF00FF);
    good.rgb[size_t(10) * good.w + 10] = 0x336633;
    good.rgb[size_t(10) * good.w + 40] = 0x336633;
    EXPECT_EQ(tile_fault(good), "");

    Picture gutter = good;
    // Column 33 is the one both frames share, so a stray pixel here is found while the first frame
    // is checked.
    gutter.rgb[size_t(5) * good.w + 33] = 0x000000;  // the gutter between the frames
    EXPECT_NE(tile_fault(gutter), "");

    Picture fringe = good;
    fringe.rgb[size_t(12) * good.w + 12] = 0xF010F0;  // almost the key colour
    EXPECT_NE(tile_fault(fringe), "");

    Picture empty = good;
    // Wipes the only ink of the second frame; the first keeps its own, which shows that each frame
    // is judged by itself.
    empty.rgb[size_t(10) * good.w + 40] = 0xFF00FF;
    EXPECT_NE(tile_fault(empty), "");

    Picture odd = good;
    odd.h = 40;
    odd.rgb.assign(size_t(odd.w) * odd.h, 0xFF00FF);
    EXPECT_NE(tile_fault(odd), "");
}

TEST_F(Tiles, NamesFitTheirFieldsAndTheTableHoldsThemAll) {
    int count = 0;
    for (const std::string& name : files_in("truetile", ".png")) {
        if (name.find("gui-") != std::string::npos) continue;
        ++count;
        std::string stem = name.substr(0, name.find('.'));
        // The tile record keeps the first 24 characters of the file name.
        EXPECT_LE(stem.size(), 24u) << name;
        // Terrain types keep their tile name in 14 bytes, creatures their
        // picture key in 12.
        if (stem.rfind("ter-", 0) == 0) {
            // One byte of the 14 is the closing zero, so 13 characters are left for the name; the
            // 12-byte field below likewise leaves 11.
            EXPECT_LE(stem.size(), 13u) << name;
        }
        if (stem.rfind("av-", 0) == 0 || stem.rfind("npc-", 0) == 0) {
            EXPECT_LE(stem.size(), 11u) << name;
        }
    }
    EXPECT_LE(count, 1024);
}

// Every picture the item catalogue and the item makers name is listed in
// the manifest and lies in the installation (the map draws a record
// without a tile by its symbol).
TEST_F(Tiles, ItemTypesAndMadeItemsNameListedTiles) {
    PlayFolder play(false);
    reset_object_store();
    ASSERT_TRUE(make_folder("ITEMS"));
    install_folder[0] = 0;
    copy_text(character_name, "ITEMS");
    build_item_catalogue();
    // The catalogue is copied out of the global table, so the made items can be added behind it
    // and one loop below can judge both.
    std::vector<ObjectRecord> records(ItemTypes, ItemTypes + ITEM_TYPE_COUNT);
    character_name[0] = 0;

    ObjectRecord r;
    // The makers are all handed the same r, so each result has to be copied into the list before
    // the next call overwrites it.
    auto add = [&records](const ObjectRecord& made) { records.push_back(made); };
    add(make_herb_item("herb", r));
    add(make_hare_paw_item(nullptr, r));
    add(make_wedge_item(r));
    add(make_garment_strip_item(nullptr, r));
    add(make_brooch_item("[small]", r));
    add(make_embroidered_shirt(r));
    ObjectRecord flax;
    obj_clear_record(flax);
    copy_text(flax.skill, "flax");
    add(make_yarn_item(10, r, flax));
    add(make_fibre_item(flax, r));
    add(make_bark_strip_item(10, r));
    add(make_bark_item("birch", r));
    add(make_sapling_item("birch", r));
    add(make_sapling_item("spruce", r));
    // Six kinds with six makers add 36 records. The animal is built anew for each kind, so nothing
    // a maker might change in it carries over to the next one.
    for (int kind : {605, 606, 619, 616, 650, 1}) {
        CreatureRecord animal{};
        animal.kind = kind;
        animal.base_weight = 10;
        copy_text(animal.name, "bear");
        add(make_feather_item(animal, r));
        add(make_egg_item(animal, r));
        add(make_antler_item(r, animal));
        add(make_bone_item(animal, r));
        add(make_skull_item(animal, r));
        add(make_tooth_item(r, r));
    }
    reset_object_store();

    const std::vector<std::string> listed = manifest_values("file");
    const std::set<std::string> manifest_files(listed.begin(), listed.end());
    std::set<std::string> tiles;
    for (const ObjectRecord& item : records) {
        // strnlen stops at the field's size, so a tile name that fills the field without a closing
        // zero is still read within its bounds.
        const std::string tile(item.tile, strnlen(item.tile, sizeof item.tile));
        if (item.item_class != 0 && !tile.empty()) tiles.insert(tile);
    }
    // Guards the loop below: had the catalogue not been built, there would be few or no tiles to
    // look up and the test would pass without checking much.
    EXPECT_GT(tiles.size(), 150u);
    for (const std::string& tile : tiles) {
        const std::string rel = "truetile/" + tile + ".png";
        EXPECT_TRUE(manifest_files.count(rel)) << rel << " is not in the manifest";
        EXPECT_TRUE(exists_exact_case(kData, rel)) << rel << " is missing";
    }
}

TEST_F(Tiles, CreatureTilesHaveEveryFrameTheMapAsksFor) {
    // Facings 0-7, lying 8-9, swimming or flying from 11, wading from 19.
    for (const std::string& rel : manifest_values("file")) {
        std::string name = rel.substr(rel.find('/') + 1);
        if (!(name.rfind("av-", 0) == 0 || name.rfind("npc-", 0) == 0 || name.rfind("pc-", 0) == 0)) continue;
        Picture p;
        ASSERT_TRUE(load_test_picture(kData + "/" + rel, p)) << rel;
        // Eight facings of wading from frame 19 end at frame 26, hence 27 frames. A strip of
        // 32-pixel frames is then 27 * 33 + 1 = 892 wide, and 892 / 33 gives 27.
        EXPECT_GE(p.w / (p.h - 1), 27) << rel;
    }
}

TEST_F(Tiles, PortraitPrefixesHaveTwoDistinctPictures) {
    for (const std::string& prefix : manifest_values("portrait")) {
        // The set holds whole file contents and not names, so one picture saved under two names
        // counts once and does not satisfy the check.
        std::set<std::string> contents;
        for (const std::string& name : files_in("truegfx", ".png"))
            if (compare_no_case(name.substr(0, prefix.size()), prefix) == 0)
                contents.insert(slurp(kData + "/truegfx/" + name));
        EXPECT_GE(contents.size(), 2u) << "portrait prefix " << prefix;
    }
}

// ---------------------------------------------------------------- sound

TEST_F(Installation, SamplesFitTheSampleTable) {
    // The fixed list takes 60 slots; every sound file of the folder is then
    // loaded once more under its own name. The table has 200 slots.
    const int fixed_slots = 60;
    // With 60 of the 200 slots taken by the fixed list, 140 are left for the folder. A sound added
    // to data/audio uses one of them, except a file with smear.wav in its name.
    int files = 0;
    for (const char* ext : {".wav", ".ogg"})
        for (const std::string& name : files_in("audio", ext))
            if (name.find("smear.wav") == std::string::npos) ++files;
    EXPECT_LE(fixed_slots + files, 200);
}

TEST_F(Installation, SoundsAreNotSilent) {
    for (const std::string& name : files_in("audio", ".wav")) {
        std::string wav = slurp(kData + "/audio/" + name);
        ASSERT_GT(wav.size(), 44u) << name;
        int peak = 0;
        // Skips the 44 bytes of a plain WAV header and reads 16-bit samples, low byte first. The
        // cast restores the sign: the bytes 0x18 and 0xFC make 0xFC18, which is -1000. A sound in
        // another sample format would be misread here.
        for (size_t i = 44; i + 1 < wav.size(); i += 2) {
            int v = int16_t(uint8_t(wav[i]) | (uint8_t(wav[i + 1]) << 8));
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_GT(peak, 1000) << name << " is silent";
    }
}

// ------------------------------------------------------------- catalogue

TEST_F(Installation, CatalogueKeysAreDefinedOnceAndFoundFirstWhereDefined) {
    // The test works in two passes. The first records which file opens each key; the second
    // replays the game's search for each key of the manifest and compares the place found with the
    // recorded one.
    std::map<std::string, std::string> defined;  // key -> file
    std::vector<std::string> twice;
    std::vector<std::pair<std::string, std::vector<std::string>>> files;
    for (const std::string& name : catalogue_files()) {
        std::vector<std::string> ls = lines_of(slurp(kData + "/messages/" + name));
        if (!is_chat_or_names_file(name)) {
            for (const std::string& line : ls) {
                if (is_comment(line)) continue;
                std::string key = key_of_line(line);
                if (key.empty()) continue;
                // emplace leaves an existing entry alone, so after a repeat the map still names
                // the first file that defined the key.
                if (!defined.emplace(key, name).second) twice.push_back(key);
            }
        }
        // The chat and names files are kept here as well, although their keys are not recorded,
        // because the search goes through them too.
        files.emplace_back(name, std::move(ls));
    }
    EXPECT_TRUE(twice.empty()) << "defined twice: " << twice.front();

    std::vector<std::string> missing, shadowed;
    for (const std::string& key : manifest_values("key")) {
        std::string base = key_base(key);
        if (!defined.count(base)) {
            missing.push_back(base);
            continue;
        }
        // The game takes the first line of any catalogue file, in listing
        // order, that holds ".KEY."; that must be the key's own line.
        std::string search = "." + base + ".";
        for (const auto& [name, ls] : files) {
            auto it = std::find_if(ls.begin(), ls.end(), [&](const std::string& l) {
                return !is_comment(l) && l.find(search) != std::string::npos;
            });
            if (it == ls.end()) continue;
            // Two things can go wrong: the hit lies in another file, or in the right file but on a
            // line that only mentions the key. A text reading "see .FOO." ahead of the line that
            // opens FOO is such a mention. The break follows because the game stops at its first
            // hit.
            if (name != defined[base] || key_of_line(*it) != base) shadowed.push_back(base + " in " + name);
            break;
        }
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " key(s) missing, the first: " << missing.front();
    EXPECT_TRUE(shadowed.empty()) << "found first elsewhere: " << shadowed.front();
}

TEST_F(Installation, ChatTopicsAreNoCatalogueKeys) {
    // ksm_chat.txt is among the files searched for message keys, so a topic that shares its name
    // with a key could answer a message lookup with a line of talk. Variants are cut off on both
    // sides, as the lines carry only the plain name.
    std::set<std::string> keys;
    for (const std::string& k : manifest_values("key")) keys.insert(key_base(k));
    std::string chat = slurp(kData + "/messages/ksm_chat.txt");
    for (const std::string& topic : manifest_values("chat")) {
        // "TOPIC:filter" asks for the lines of the topic that hold the filter.
        const std::string base = key_base(topic);
        EXPECT_FALSE(keys.count(base)) << topic;
        EXPECT_NE(chat.find("." + base + "."), std::string::npos) << "chat topic " << topic;
    }
}

TEST_F(Installation, ManifestKeysResolveThroughTheCatalogue) {
    PlayFolder play;
    std::vector<std::string> unresolved;
    for (const std::string& key : manifest_values("key")) {
        std::string text = message_by_key(key.c_str());
        std::string miss = "." + key_base(key) + ".";
        // A lookup that fails still returns text, so each shape of failure is tested: nothing at
        // all, the key between dots, and a text starting with "!ERROR". Only the start is
        // compared, so a good message may hold such words further on.
        if (text.empty() || text.rfind(miss, 0) == 0 || text.rfind("!ERROR", 0) == 0)
            unresolved.push_back(key + " -> \"" + text + "\"");
    }
    EXPECT_TRUE(unresolved.empty()) << unresolved.size() << " unresolved, the first: " << unresolved.front();
    // A key that is nowhere comes back between dots: the check above is real.
    EXPECT_EQ(std::string(message_by_key("NO_SUCH_KEY_ANYWHERE")), ".NO_SUCH_KEY_ANYWHERE.");
}

TEST_F(Installation, ItemMessagesHoldThePlacesTheirCallersFill) {
    PlayFolder play;
    // The ready phrase of a preparation goes into the one "%s".
    const std::string preparing = find_message_text("CANT_PICK_PREPARING");
    EXPECT_NE(preparing.find("%s"), std::string::npos) << preparing;
    // The first and the last "%s" being at the same place proves that there is exactly one. A
    // second one would make the formatting read an argument that is not passed.
    EXPECT_EQ(preparing.find("%s"), preparing.rfind("%s")) << preparing;
    for (const char* key : {"BURIED_IN_BOG", "CANT_WIELD_INJURED:1", "CANT_WIELD_INJURED:2"})
        EXPECT_NE(std::string(find_message_text(key)).find("<the_item>"), std::string::npos) << key;
}

TEST_F(Installation, SymbolFallbackPicturesAreInstalledAndListed) {
    const char* tiles[512];
    const int n = symbol_fallback_tiles(tiles, 512);
    ASSERT_GT(n, 0);
    // Has to stand before the loop, which would otherwise read past the array if the count were
    // larger than its 512 places.
    ASSERT_LE(n, 512);
    const std::vector<std::string> files = manifest_values("file");
    for (int i = 0; i < n; ++i) {
        const std::string rel = std::string("truetile/") + tiles[i] + ".png";
        EXPECT_TRUE(exists_exact_case(kData, rel)) << rel;
        EXPECT_NE(std::find(files.begin(), files.end(), rel), files.end()) << rel << " is not in the manifest";
    }
}

TEST_F(Installation, TheDefaultSettingsGiveTheUnitsOfWeightsAndLengths) {
    const std::string defaults = slurp(kData + "/defaults/ksm_ini.def");
    const bool imperial = defaults.find("[UNITS:IMPERIAL]") != std::string::npos;
    const bool metric = defaults.find("[UNITS:METRIC]") != std::string::npos;
    // The inequality holds when exactly one of the two is set, so a file with both settings fails
    // just like a file with neither.
    EXPECT_TRUE(imperial != metric) << "one UNITS setting";
    bool precision = false;
    for (const char* p : {"[UNITS_PRECISION:0]", "[UNITS_PRECISION:1]", "[UNITS_PRECISION:2]"})
        precision = precision || defaults.find(p) != std::string::npos;
    EXPECT_TRUE(precision) << "UNITS_PRECISION 0, 1 or 2";
}

TEST_F(Installation, ChatTopicsGiveLines) {
    PlayFolder play;
    for (const std::string& topic : manifest_values("chat")) {
        std::string line = chat_line(topic.c_str());
        // A topic without lines is answered with an ordinary sentence and not with an error, so
        // the refusals are recognised by their wording. If those sentences change in the game,
        // these two checks must change with them.
        EXPECT_EQ(line.find("haven't been taught"), std::string::npos) << topic;
        EXPECT_EQ(line.find("can't talk about"), std::string::npos) << topic;
        // A variant ("TOPIC:filter") is one of the lines that hold the filter.
        const size_t colon = topic.find(':');
        if (colon != std::string::npos) { EXPECT_NE(line.find(topic.substr(colon + 1)), std::string::npos) << topic; }
    }
}

// ------------------------------------------------------------ text files

TEST_F(Installation, ScreenInfoTextsExist) {
    std::vector<std::string> ls = lines_of(slurp(kData + "/gameinfo/ksm_scrinfo.txt"));
    for (const std::string& screen : manifest_values("scrinfo")) {
        auto it = std::find_if(ls.begin(), ls.end(), [&](const std::string& l) {
            return l.find("." + screen + ".") != std::string::npos;
        });
        ASSERT_NE(it, ls.end()) << screen;
        // The iterator must be known to have a successor before the next line reads it. A header
        // followed by a blank line or by "***" counts as having no text.
        ASSERT_NE(it + 1, ls.end()) << screen;
        EXPECT_FALSE((it + 1)->empty() || (it + 1)->find("***") != std::string::npos) << screen << " has no text";
    }
}

// ---------------------------------------------------------- encyclopedia

// One page of "GAME.NFO": its header's names, its text lines and pictures.
struct EncyclopediaPage {
    size_t line_no = 0;               // the header's line (1-based)
    std::vector<std::string> names;   // as written
    std::vector<std::string> text;    // page text lines
    std::vector<std::string> pictures;  // the specs after "%POP" lines
};

// The pages, and every fault of the file's format: header lines of
// dot-closed names, two first lines with a sentence, pages closed by
// "***", no header inside a page, text lines of at most 150 characters.
std::vector<EncyclopediaPage> read_encyclopedia(const std::string& file_text, std::vector<std::string>& faults) {
    // A small two-state reader: outside a page it waits for a header, inside it gathers text until
    // "***". Faults are collected and reading goes on, so one run reports them all.
    std::vector<EncyclopediaPage> pages;
    std::vector<std::string> ls = lines_of(file_text);
    bool inside = false;
    int first_lines = 0;
    std::string first_text;
    // Takes an index from 0 and prints a line number from 1. A page keeps its line number from 1,
    // which is why the call for a whole page passes line_no - 1.
    auto fault = [&](size_t i, const std::string& what) { faults.push_back("line " + std::to_string(i + 1) + ": " + what); };
    for (size_t i = 0; i < ls.size(); ++i) {
        const std::string& l = ls[i];
        if (is_comment(l)) continue;
        if (!inside) {
            if (l.empty()) continue;
            if (l[0] != '.') {
                fault(i, "text outside a page");
                continue;
            }
            EncyclopediaPage page;
            page.line_no = i + 1;
            if (l.size() > 200) fault(i, "header longer than 200 characters");
            if (l.size() < 3 || l.back() != '.') fault(i, "header not closed by a dot");
            // The leading dot is cut off first, so ".A..B." is read as "A", "" and "B", and the
            // closing dot leaves no empty name behind it. A name with a fault is reported and not
            // added to the page.
            std::stringstream parts(l.substr(1));
            std::string name;
            while (std::getline(parts, name, '.')) {
                if (name.empty()) fault(i, "an empty name in the header");
                else if (name != upper_latin1(name)) fault(i, "name not in upper case: " + name);
                else page.names.push_back(name);
            }
            pages.push_back(page);
            inside = true;
            first_lines = 0;
            first_text.clear();
            continue;
        }
        EncyclopediaPage& page = pages.back();
        if (l.find("***") != std::string::npos) {
            // Checked only at the page's end, when both lines have been seen, and reported at its
            // header. "no dot here" followed by a blank line has its two lines but no dot, so it
            // fails.
            if (first_lines < 2 || first_text.find('.') == std::string::npos)
                fault(page.line_no - 1, "page without two first lines holding a sentence");
            inside = false;
            continue;
        }
        if (!l.empty() && l[0] == '.') {
            // The reader stays in the page above and the next "***" closes that one. A forgotten
            // "***" thus gives one fault here, and the second page's names are not recorded.
            fault(i, "a header inside a page (the page above has no ***)");
            continue;
        }
        // A blank line counts as one of the two, so a page with a single sentence and a blank line
        // before its "***" is accepted.
        if (first_lines < 2) {
            ++first_lines;
            first_text += l + " ";
        }
        // A "%" line takes the following line as its argument, whatever that holds. The extra ++i
        // steps over it, so a picture's spec is not measured or kept as text; only "POP" lines add
        // to the pictures.
        if (!l.empty() && l[0] == '%') {
            if (i + 1 >= ls.size()) fault(i, "picture line without a picture");
            else if (l.find("POP") != std::string::npos) page.pictures.push_back(ls[i + 1]);
            ++i;
            continue;
        }
        if (l.size() > 150) fault(i, "text line longer than 150 characters");
        page.text.push_back(l);
    }
    if (inside) faults.push_back("the last page has no ***");
    return pages;
}

std::set<std::string> encyclopedia_names(const std::vector<EncyclopediaPage>& pages) {
    std::set<std::string> names;
    for (const EncyclopediaPage& p : pages) names.insert(p.names.begin(), p.names.end());
    return names;
}

// Whether the upper-cased text names `name` where the game makes a link.
bool links_name(const std::string& upper_text, const std::string& name) {
    // Each occurrence is tried, since an early one may lie inside a longer word. In "RESTART,
    // START." the first hit has an E before it and is refused, while the second stands between a
    // space and a dot and makes a link.
    for (size_t at = upper_text.find(name); at != std::string::npos; at = upper_text.find(name, at + 1)) {
        char before = at == 0 ? ' ' : upper_text[at - 1];
        char after = at + name.size() < upper_text.size() ? upper_text[at + name.size()] : ' ';
        // After a "[" the character behind the name does not matter. Otherwise both neighbours
        // must be separators, and the edges of the text count as spaces.
        if (before == '[' || (std::strchr(",.' ", before) && std::strchr("<,.' ", after))) return true;
    }
    return false;
}

TEST_F(Installation, EncyclopediaPagesFollowTheirFormat) {
    std::string raw = slurp(kData + "/GAME.NFO");
    EXPECT_FALSE(has_utf8_sequence(raw.data(), raw.size())) << "GAME.NFO must be Latin-1";
    std::vector<std::string> faults;
    std::vector<EncyclopediaPage> pages = read_encyclopedia(raw, faults);
    EXPECT_TRUE(faults.empty()) << faults.size() << " fault(s), the first: " << faults.front();
    // Every name once (a second page of the same name could never be
    // reached), and no more names than the topic table holds.
    std::set<std::string> seen;
    size_t count = 0;
    for (const EncyclopediaPage& p : pages)
        for (const std::string& n : p.names) {
            EXPECT_TRUE(seen.insert(n).second) << "topic named twice: " << n;
            ++count;
        }
    EXPECT_LE(count, 1000u);
    // The check is real: a broken little file shows each of its faults.
    const std::string broken =
        "stray text\n"                 // outside a page
        ".GOOD.Lower.\nOne. Two.\n\n***\n"  // a name not in upper case
        ".OPEN\nText.\n\n***\n"         // header not closed by a dot
        ".A..B.\nText.\n\n***\n"        // an empty name
        ".NOSENTENCE.\nno dot here\n\n***\n"
        ".LONG.\nText.\n\n" + std::string(151, 'x') + "\n***\n"
        ".UNCLOSED.\nText.\n\n.NEXT.\nText.\n\n***\n";
    std::vector<std::string> found;
    read_encyclopedia(broken, found);
    // Fragments of the fault messages made above; rewording a message in read_encyclopedia means
    // changing its fragment here.
    const char* expected[] = {"outside a page", "upper case", "not closed", "empty name", "sentence",
                              "longer than 150", "inside a page"};
    for (const char* what : expected) {
        bool seen_it = false;
        for (const std::string& f : found) seen_it |= f.find(what) != std::string::npos;
        EXPECT_TRUE(seen_it) << what;
    }
}

TEST_F(Installation, EncyclopediaHasEveryRequiredTopic) {
    std::vector<std::string> faults;
    // The faults are gathered and left unread, because the format test reports them; here only the
    // names count.
    std::set<std::string> names = encyclopedia_names(read_encyclopedia(slurp(kData + "/GAME.NFO"), faults));
    std::vector<std::string> required;
    for (const std::string& t : manifest_values("topic"))
        if (t != "FIRST TIMER INFO") required.push_back(t);  // drawn by the program over "THE KESMORRA"
    // Every skill of the skill table has its page (the skills screen's hint).
    for (const std::string& l : lines_of(slurp(kData + "/ini_skills.txt"))) {
        // A skill's header is ".NAME." at the start of a line, and the part between the first two
        // dots is the topic asked for. Other lines of the table are passed over.
        if (l.size() < 3 || l[0] != '.') continue;
        size_t end = l.find('.', 1);
        if (end != std::string::npos) required.push_back(l.substr(1, end - 1));
    }
    std::vector<std::string> missing;
    for (const std::string& t : required)
        if (!names.count(upper_latin1(t))) missing.push_back(t);
    EXPECT_TRUE(missing.empty()) << missing.size() << " topic(s) without a page, the first: " << missing.front();
    // The cultures' names carry the Latin-1 a with diaeresis, as the
    // culture chooser asks for them.
    EXPECT_TRUE(names.count("DRIIKIL\xC4ISET"));
}

TEST_F(Installation, EncyclopediaLinksResolveAndLeadHome) {
    std::vector<std::string> faults;
    std::vector<EncyclopediaPage> pages = read_encyclopedia(slurp(kData + "/GAME.NFO"), faults);
    std::set<std::string> names = encyclopedia_names(pages);
    std::vector<std::string> dead, no_home, no_picture;
    for (const EncyclopediaPage& p : pages) {
        std::string text;
        // Lines are joined with a space, so a name broken over two lines can still match. The
        // closing space also means that the position after a "[" lies within the text for the
        // compare below.
        for (const std::string& l : p.text) text += upper_latin1(l) + " ";
        // A "[" forces a link: it must stand before a topic name.
        for (size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1)) {
            bool resolves = false;
            for (const std::string& n : names)
                if (text.compare(at + 1, n.size(), n) == 0) resolves = true;
            if (!resolves) dead.push_back(p.names.front() + ": " + text.substr(at, 20));
        }
        // The START page is home itself and needs no link to itself; every other page must name
        // START where a link is made.
        bool own = std::find(p.names.begin(), p.names.end(), "START") != p.names.end();
        if (!own && !links_name(text, "START")) no_home.push_back(p.names.front());
        for (const std::string& spec : p.pictures) {
            // A spec is a file name and perhaps a size, as in "bear.png 200x150"; without a space
            // the whole spec is the name.
            std::string file = spec.substr(0, spec.find(' '));
            if (!exists_exact_case(kData, "truegfx/" + file)) no_picture.push_back(p.names.front() + ": " + file);
        }
    }
    EXPECT_TRUE(dead.empty()) << dead.size() << " forced link(s) to no topic, the first: " << dead.front();
    EXPECT_TRUE(no_home.empty()) << no_home.size() << " page(s) without a link to START, the first: " << no_home.front();
    EXPECT_TRUE(no_picture.empty()) << "missing picture: " << no_picture.front();
}

TEST(EncyclopediaLayout, EveryPageFitsItsWindowThroughTheGame) {
    PlayFolder play;
    ScreenSession screen;
    // The topics must be loaded before a page can be asked for by name. The pages are then shown
    // by the game's own code, so the height and the links measured below are those of the real
    // layout.
    load_encyclopedia_topics();
    std::vector<std::string> faults;
    std::vector<EncyclopediaPage> pages = read_encyclopedia(slurp(kData + "/GAME.NFO"), faults);
    for (const EncyclopediaPage& p : pages) {
        ASSERT_EQ(show_encyclopedia_page(p.names.front().c_str()), 1) << p.names.front();
        int bottom = page_text_y + 10;
        for (const std::string& spec : p.pictures) {
            int w = 0, h = 0;
            ASSERT_EQ(std::sscanf(spec.c_str() + spec.find(' ') + 1, "%dx%d", &w, &h), 2)
                << p.names.front() << ": a picture on a page needs its size";
            // Each picture adds its height and a gap of 15 below the text. With page_text_y at
            // 300, a picture 150 high ends at 310 + 165 = 475 and fits, while one 180 high ends at
            // 505 and does not.
            bottom += 15 + h;
            EXPECT_LE(70 + w, 740) << p.names.front();
        }
        // The page window ends at y 500 (and the navigation window starts at 505).
        EXPECT_LE(bottom, 498) << p.names.front() << " runs past its window";
        // The link slots run from PAGE_LINK_FIRST to PAGE_LINK_LAST with both ends included, hence
        // the + 1.
        EXPECT_LE(page_link_count - PAGE_LINK_FIRST, PAGE_LINK_LAST - PAGE_LINK_FIRST + 1) << p.names.front();
    }
}

TEST_F(Installation, CodedMessagesExist) {
    std::vector<std::string> ls;
    for (const std::string& l : lines_of(slurp(kData + "/NOTES.STD")))
        if (!is_comment(l)) ls.push_back(l);
    EXPECT_LE(ls.size(), 300u);
    for (const std::string& code : manifest_values("coded")) {
        // A code is a section letter followed by a line letter. "A3" is looked for among the lines
        // after one that starts with "*A", as a line whose last character is 3; the next "*" line
        // of another letter ends the section.
        ASSERT_EQ(code.size(), 2u);
        bool in_section = false, found = false;
        for (const std::string& l : ls) {
            if (l.size() < 2) continue;
            if (l[0] == '*') {
                in_section = l[1] == code[0];
            } else if (in_section && l.back() == code[1]) {
                found = true;
                EXPECT_LE(l.size(), 120u) << code;
            }
        }
        EXPECT_TRUE(found) << "coded message " << code;
    }
}

TEST_F(Installation, ScenariosSkillsAndSightTableAreComplete) {
    for (int n = 0; n <= 6; ++n) {
        std::vector<std::string> ls;
        for (const std::string& l : lines_of(slurp(kData + "/RNDCAMP." + std::to_string(n))))
            if (!is_comment(l)) ls.push_back(l);
        // Comments are dropped before counting, so the picture stays at index 2 however many
        // comment lines a file has. The assertion has to come before ls[2] is read.
        ASSERT_GE(ls.size(), 4u) << "RNDCAMP." << n << " needs a title, a description, a picture and a story";
        EXPECT_TRUE(exists_exact_case(kData, "truegfx/" + ls[2])) << "RNDCAMP." << n << " picture " << ls[2];
    }
    // Each skill is searched for with a newline before its dot, so that a name inside a
    // description does not count. The skill table therefore cannot have a skill on its very first
    // line.
    std::string skills = slurp(kData + "/ini_skills.txt");
    for (const char* skill : {"DODGE", "AGRICULTURE", "SHIELD", "KNIFE", "SWORD", "CLUB", "AXE", "FLAIL", "SPEAR",
                              "BOW", "CROSSBOW", "UNARMED", "PHYSICIAN", "CLIMBING", "STEALTH", "COOKERY",
                              "SKIING", "TIMBERCRAFT", "SWIMMING", "FISHING", "WEATHERLORE", "CARPENTRY",
                              "HERBLORE", "HIDEWORKING", "TRACKING", "TRAPPING", "BUILDING", "TEXTILECRAFT"})
        EXPECT_NE(skills.find(std::string("\n.") + skill + "."), std::string::npos) << skill;
    int rays = 0;
    for (const std::string& l : lines_of(slurp(kData + "/linedist.arr"))) {
        if (is_comment(l) || l.empty()) continue;
        // atof gives 0 for a line that is not a number, so stray text fails the lower limit
        // instead of passing as a value.
        double v = std::atof(l.c_str());
        EXPECT_GT(v, 0.5) << l;
        EXPECT_LE(v, 1.0) << l;
        ++rays;
    }
    EXPECT_EQ(rays, 46);
}

TEST_F(Installation, CourseTasksHaveTheirTitlesAndTexts) {
    std::map<int, std::string> titles;
    std::map<int, int> texts, dones;
    int task = 0;
    for (const std::string& l : lines_of(slurp(kData + "/coursetasks.txt"))) {
        if (is_comment(l) || l.empty()) continue;
        if (l[0] == '.') {
            const size_t dot = l.find('.', 1);
            ASSERT_NE(dot, std::string::npos) << l;
            task = std::atoi(l.substr(1, dot - 1).c_str());
            EXPECT_EQ(titles.count(task), 0u) << "task " << task << " twice";
            titles[task] = l.substr(dot + 1);
            continue;
        }
        // No line may come before the first header. A header whose number cannot be read gives
        // task 0 and is caught here too, at its first text line.
        ASSERT_GT(task, 0) << "a line before the first task: " << l;
        // Five is the length of "TEXT:" and of "DONE:". The min keeps substr from throwing on a
        // shorter line, which is then reported as not understood.
        const std::string block = l.substr(std::min<size_t>(5, l.size()));
        if (l.rfind("TEXT:", 0) == 0) ++texts[task];
        else if (l.rfind("DONE:", 0) == 0) ++dones[task];
        else ADD_FAILURE() << "not understood: " << l;
        EXPECT_LE(block.size(), 199u) << "task " << task << ": " << l;
        EXPECT_FALSE(block.empty()) << "task " << task;
    }
    for (int id = 1; id <= COURSE_TASK_MAX_ID; ++id) {
        if (id == 23) {
            EXPECT_EQ(titles.count(id), 0u) << "there is no task 23";
            continue;
        }
        ASSERT_EQ(titles.count(id), 1u) << "task " << id;
        // fill_course_task writes into the global CourseTask, so its content is put aside and
        // restored, leaving other tests the state they had.
        const CourseTaskRecord kept = CourseTask;
        fill_course_task(id);
        EXPECT_EQ(titles[id], CourseTask.title) << "task " << id;
        CourseTask = kept;
        EXPECT_GE(texts[id], 1) << "task " << id;
        EXPECT_LE(texts[id], 4) << "task " << id;
        EXPECT_GE(dones[id], 1) << "task " << id;
        EXPECT_LE(dones[id], 4) << "task " << id;
    }
    // The loop checks the numbers up to the highest id without 23; the total also catches a title
    // whose number lies outside that range.
    EXPECT_EQ(titles.size(), 48u);
}

// The item types the game asks for by name: the course's bonus items, the
// felled and worked timber (bark is made by its own maker), and the snares
// of the bird theft.
TEST_F(Installation, ItemTypesAskedForByNameAreInTheCatalogue) {
    PlayFolder play(false);
    reset_object_store();
    build_item_catalogue();
    for (const char* name : {"FISHING ROD", "PIKE", "HANDAXE", "Shovel", "TREE TRUNK", "SLENDER TREE TRUNK", "LOG",
                             "BLOCK OF WOOD", "BOARD", "FIREWOOD", "BRANCH", "SPRUCE TWIG", "BIRCH TWIG", "LOOP SNARE"})
        EXPECT_GT(obj_template_by_name(name, 1), 0) << name;
    reset_object_store();
}

// The timber work knows a tree by the words of its terrain's name: the
// trees it fells are named with BIRCH, SPRUCE or PINE, a sapling with
// YOUNG, and bark is peeled from Birch, Alder and Rowan as written.
TEST_F(Installation, TreeTerrainsAreNamedWithTheWordsTheTimberWorkReads) {
    init_terrain_types();
    struct Tree {
        int code;
        const char* words;  // each word the name must hold, as written
    } trees[] = {{10, "Birch"}, {13, "Spruce"}, {18, "Pine"}, {12, "Young spruce"}, {17, "Young pine"},
                 {24, "Alder"}, {8, "Rowan"}};
    // The words are compared as written, since strstr heeds the case: "Young spruce" must have its
    // small s.
    for (const Tree& t : trees) EXPECT_NE(std::strstr(terrain_name(t.code), t.words), nullptr) << t.code;
    int fellable = 0;
    for (int code = 0; code < 256; ++code) {
        char upper[100];
        copy_text(upper, upper_case_copy(terrain_name(code)));
        // The or gives 0 or 1, so a name holding two of the words counts once. Young trees count
        // as well, so the two saplings of the list above and its Birch, Spruce and Pine already
        // make five.
        fellable += std::strstr(upper, "BIRCH") || std::strstr(upper, "SPRUCE") || std::strstr(upper, "PINE");
    }
    EXPECT_GE(fellable, 5);
}

TEST_F(Installation, NameListsHaveNamesAfterTheirFirstLine) {
    for (const char* group : {"east", "west", "north"})
        for (const char* sex : {"m", "f"}) {
            std::string file = std::string(group) + sex + ".dat";
            std::vector<std::string> ls = lines_of(slurp(kData + "/" + file));
            // The first line is never drawn; a hundred names keep a village
            // from repeating them, and a name fits the record's 15 letters.
            ASSERT_GE(ls.size(), 101u) << file;
            for (size_t i = 1; i < ls.size(); ++i) {
                EXPECT_FALSE(ls[i].empty()) << file << " line " << i + 1;
                EXPECT_LE(ls[i].size(), 15u) << file << " line " << i + 1;
                EXPECT_EQ(ls[i].find("' the "), std::string::npos) << file << " line " << i + 1;
            }
        }
}

// ----------------------------------------------------------------- flora

// One plant entry of a flora file, as the game reads it.
struct FloraEntry {
    std::string file;
    size_t line_no = 0;
    std::string header, name, data;
};

// A word must match one of these in full: "for" is known and "forest" is not.
const char* const kCultureWords[] = {"kau", "dri", "kie", "ree", "sar", "isl", "koi", "kui", "owl", "sea", "vag",
                                     "nje", "for", "woo", "eastern", "western", "northern", "all"};

// Runs of blanks separate words and an empty text gives no words, so the loops over an absent
// tag's value do nothing.
std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// The entries of a flora file and every fault of its format: a header of a
// name between dots (at most 29 characters), a product NAME that fits the
// item field it is kept in (both its forms, "berry/berries", whole), a
// line of at most 400
// characters, data of at most 2,048 bytes ended by a line of five
// characters or fewer before the next header, QUANTITY within 0..255,
// TERRAIN of habitat words, CULTIVATED of culture words, a TILEGFX that is
// a tile of the installation.
std::vector<FloraEntry> read_flora(const std::string& file, const std::string& text,
                                   const std::set<std::string>& tiles, std::vector<std::string>& faults) {
    std::vector<FloraEntry> entries;
    init_herb_effects();  // the effect words
    // Each line is kept with its original number, so a fault still points at the right line after
    // the comments are taken out.
    std::vector<std::pair<size_t, std::string>> ls;  // comments left out
    const std::vector<std::string> raw = lines_of(text);
    for (size_t i = 0; i < raw.size(); ++i)
        if (!is_comment(raw[i])) ls.emplace_back(i + 1, raw[i]);
    auto fault = [&](size_t line, const std::string& what) {
        faults.push_back(file + " line " + std::to_string(line) + ": " + what);
    };
    for (size_t i = 0; i < ls.size(); ++i) {
        const auto& [line_no, line] = ls[i];
        if (line.size() > 400) fault(line_no, "longer than 400 characters");
        if (line.empty() || line[0] != '.') continue;
        FloraEntry e;
        e.file = file;
        e.line_no = line_no;
        e.header = line;
        const size_t end = line.find('.', 1);
        if (end == std::string::npos) fault(line_no, "the name is not closed by a dot");
        e.name = line.substr(1, end == std::string::npos ? std::string::npos : end - 1);
        if (e.name.empty() || e.name.size() > 29) fault(line_no, "a name of 1 to 29 characters: " + e.name);
        size_t j = i + 1;
        // The data ends at the first line of five characters or fewer, not only at a blank one.
        // When that line is missing, the next header is swallowed into the data and reported; i
        // does not move on with j, so the swallowed header is still read as an entry of its own.
        for (; j < ls.size() && ls[j].second.size() > 5; ++j) {
            if (ls[j].second[0] == '.') fault(ls[j].first, "a header inside the data of " + e.name);
            e.data += ls[j].second;
        }
        if (e.data.size() > 2048) fault(line_no, e.name + ": data longer than 2,048 bytes");
        const std::string product = tag_value(e.data.c_str(), "NAME", "");
        // The + 1 is the closing zero. sizeof does not evaluate its operand, so no record is built
        // just to learn the field's size.
        if (product.size() + 1 > sizeof ObjectRecord{}.skill)
            fault(line_no, e.name + ": a NAME longer than its field: " + product);
        char* rest = nullptr;
        const std::string quantity = tag_value(e.data.c_str(), "QUANTITY", "1");
        const long q = std::strtol(quantity.c_str(), &rest, 10);
        // strtol gives 0 for text that is no number, and 0 is within the range. Only rest still
        // pointing at the start shows that no digit was read. A plant without the tag has the
        // quantity 1.
        if (q < 0 || q > 255 || rest == quantity.c_str()) fault(line_no, e.name + ": QUANTITY " + quantity);
        // Each word is parsed by itself, since a known word beside an unknown one could hide it:
        // in "coniferous marsh" only the single parse of "marsh" comes to 0.
        for (const std::string& w : words_of(tag_value(e.data.c_str(), "TERRAIN", "")))
            if (parse_terrain_keywords(w.c_str()) == 0) fault(line_no, e.name + ": no habitat " + w);
        for (const std::string& w : words_of(tag_value(e.data.c_str(), "CULTIVATED", "")))
            if (std::find(std::begin(kCultureWords), std::end(kCultureWords), w) == std::end(kCultureWords))
                fault(line_no, e.name + ": no culture " + w);
        const std::string tile = tag_value(e.data.c_str(), "TILEGFX", "");
        // The tag may be left out; if it is there, the name must have at most 12 characters and be
        // one of the given tiles. The set is a parameter so that a test can pass its own small
        // list.
        if (!tile.empty() && (tile.size() > 12 || !tiles.count(tile))) fault(line_no, e.name + ": no tile " + tile);
        // The words of the effect lists are the herb effects' own names.
        for (const char* key : {"EFFECT_RAW", "EFFECT_BOILED", "REMOVE_BOILED"})
            for (const std::string& w : words_of(tag_value(e.data.c_str(), key, "")))
                if (effect_words_to_bits(0, w.c_str()) == 0) fault(line_no, e.name + ": no effect " + w);
        const std::string nutrition = tag_value(e.data.c_str(), "NOSEED_NUTRITION", "");
        if (!nutrition.empty()) {
            const double f = std::strtod(nutrition.c_str(), &rest);
            if (rest == nutrition.c_str() || f < 0 || f > 10) fault(line_no, e.name + ": NOSEED_NUTRITION " + nutrition);
        }
        // A fibre plant yields 1 to 3 (the reader clamps anything else).
        const std::string fibre = tag_value(e.data.c_str(), "FIBRE_YIELD", "");
        if (!fibre.empty()) {
            const long y = std::strtol(fibre.c_str(), &rest, 10);
            // Besides the range, the number must fill the whole value: *rest has to be the closing
            // zero, so "2x" is refused.
            if (rest == fibre.c_str() || *rest != 0 || y < 1 || y > 3) fault(line_no, e.name + ": FIBRE_YIELD " + fibre);
        }
        for (const char* key : {"ROOT_SIZE", "SEED_SIZE", "LEAF_SIZE", "FLOWER_SIZE"}) {
            const std::string w = tag_value(e.data.c_str(), key, "");
            if (!w.empty() && w != "XS" && w != "S" && w != "M" && w != "L" && w != "XL")
                fault(line_no, e.name + ": no size " + w);
        }
        for (const char* key : {"SEED_VOLUME", "LEAF_VOLUME", "FLOWER_VOLUME"}) {
            const std::string w = tag_value(e.data.c_str(), key, "");
            if (!w.empty() && w != "fistful" && w != "pinch" && w != "bunch") fault(line_no, e.name + ": no volume " + w);
        }
        // An absent tag gets the same treatment as a written one, with 5 and 10 as its values. An
        // entry with [SPROUT:11] alone thus fails, since 11 is later than 10, and so does
        // [WITHER:4] alone.
        const long sprout = std::strtol(tag_value(e.data.c_str(), "SPROUT", "5"), nullptr, 10);
        const long wither = std::strtol(tag_value(e.data.c_str(), "WITHER", "10"), nullptr, 10);
        if (sprout < 1 || wither > 12 || sprout > wither) fault(line_no, e.name + ": SPROUT after WITHER");
        // An entry with faults is still returned, so counts and checks for repeated names cover
        // it.
        entries.push_back(e);
    }
    return entries;
}

std::set<std::string> tile_names() {
    std::set<std::string> out;
    // Cuts the four characters of ".png", which files_in has already made sure are there.
    for (const std::string& name : files_in("truetile", ".png")) out.insert(name.substr(0, name.size() - 4));
    return out;
}

TEST_F(Installation, FloraEntriesFollowTheirFormat) {
    const std::set<std::string> tiles = tile_names();
    std::vector<std::string> faults;
    std::vector<FloraEntry> all;
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& de : fs::directory_iterator(kData, ec)) {
        const std::string name = de.path().filename().string();
        if (de.is_regular_file() && compare_no_case(name.substr(0, 6), "flora_") == 0) files.push_back(name);
    }
    ASSERT_FALSE(files.empty());
    EXPECT_LE(files.size(), 50u);
    for (const std::string& f : files) {
        std::vector<FloraEntry> e = read_flora(f, slurp(kData + "/" + f), tiles, faults);
        all.insert(all.end(), e.begin(), e.end());
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " fault(s), the first: " << faults.front();
    EXPECT_LE(all.size(), 100u) << "one plant-knowledge record each";
    std::set<std::string> names;
    // Names are compared over all the flora files together, so two files may not each hold the
    // same plant.
    for (const FloraEntry& e : all) EXPECT_TRUE(names.insert(e.name).second) << e.name << " twice";

    // The land has its plants: wild ones of each main habitat, a water plant,
    // a rocky one, one of watery soil, and crops of every culture group.
    auto any = [&all](auto&& test) { return std::any_of(all.begin(), all.end(), test); };
    // One plant can answer for several habitats: the masks only need a bit in common, so an entry
    // with "coniferous dry" serves both of those words.
    for (const char* habitat : {"coniferous", "dry", "fresh", "grove", "wetland", "lake"})
        EXPECT_TRUE(any([habitat](const FloraEntry& e) {
            return parse_terrain_keywords(tag_value(e.data.c_str(), "TERRAIN", "")) & parse_terrain_keywords(habitat);
        })) << "no plant of " << habitat;
    for (const char* kind : {"SHALLOW_WATER", "ROCKY", "WATERY_SOIL"})
        EXPECT_TRUE(any([kind](const FloraEntry& e) {
            return std::string(tag_value(e.data.c_str(), "SYMBIOSIS", "")).find(kind) != std::string::npos;
        })) << "no plant of " << kind;
    for (const char* crop : {"Turnip", "Barley", "Flax", "Hemp", "Nettle"})
        EXPECT_TRUE(names.count(crop)) << crop;
    // The group's own word has to be there. A crop listed only for a single culture such as "kau",
    // or for "all", does not count for its group.
    for (const char* group : {"eastern", "western", "northern"})
        EXPECT_TRUE(any([group](const FloraEntry& e) {
            const std::vector<std::string> w = words_of(tag_value(e.data.c_str(), "CULTIVATED", ""));
            return std::find(w.begin(), w.end(), group) != w.end();
        })) << "no crop of the " << group << " cultures";
}

TEST_F(Installation, FloraCheckCatchesBrokenEntries) {
    const std::set<std::string> tiles = {"flo-berry"};
    struct Case {
        const char* text;
        const char* fault;
    };
    // Several cases sit right at a limit: a NAME of 26 characters fits its field and one of 27
    // does not, a header name has 30 where 29 are allowed, and 256 is one past the largest
    // QUANTITY. An empty fault means that the entry must pass.
    const Case cases[] = {
        {".Good. [berry]\n[NAME:x][TILEGFX:flo-berry][TERRAIN:coniferous dry][CULTIVATED:eastern kau]\n\n", ""},
        {".Unclosed [berry]\n[NAME:x]\n\n", "not closed"},
        {".A name of thirty characters xx.\n[NAME:x]\n\n", "a name of 1 to 29"},
        {".Fits.\n[NAME:cranberry/cranberries abcd]\n\n", ""},
        {".Long.\n[NAME:bog bilberry/bog bilberries]\n\n", "a NAME longer than its field"},
        {".Much.\n[QUANTITY:256]\n\n", "QUANTITY 256"},
        {".Few.\n[QUANTITY:-1]\n\n", "QUANTITY -1"},
        {".Where.\n[TERRAIN:coniferous marsh]\n\n", "no habitat marsh"},
        {".Whose.\n[CULTIVATED:forest]\n\n", "no culture forest"},
        {".Look.\n[TILEGFX:flo-nothing]\n\n", "no tile flo-nothing"},
        {".First.\n[NAME:a]\n.Second.\n[NAME:b]\n\n", "a header inside the data"},
        {".Bad.\n[EFFECT_RAW:poisonous deadly]\n\n", "no effect deadly"},
        {".Rich.\n[NOSEED_NUTRITION:11]\n\n", "NOSEED_NUTRITION 11"},
        {".Strong.\n[FIBRE_YIELD:4]\n\n", "FIBRE_YIELD 4"},
        {".Weak.\n[FIBRE_YIELD:0]\n\n", "FIBRE_YIELD 0"},
        {".Huge.\n[ROOT_SIZE:XXL]\n\n", "no size XXL"},
        {".Heap.\n[LEAF_VOLUME:basket]\n\n", "no volume basket"},
        {".Late.\n[SPROUT:9][WITHER:5]\n\n", "SPROUT after WITHER"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> faults;
        read_flora("flora_t.txt", c.text, tiles, faults);
        if (c.fault[0] == 0) {
            EXPECT_TRUE(faults.empty()) << faults.front();
        } else {
            ASSERT_FALSE(faults.empty()) << c.text;
            // Only the first fault is compared, so a case must be written so that the intended
            // fault comes first in the order in which read_flora checks.
            EXPECT_NE(faults.front().find(c.fault), std::string::npos) << faults.front();
        }
    }
    std::vector<std::string> faults;
    // The data line has 6 + 2,100 + 1 = 2,107 characters, enough to break the line limit, the data
    // limit and the field's size at once.
    read_flora("flora_t.txt", ".Long.\n[NAME:" + std::string(2100, 'x') + "]\n\n", tiles, faults);
    EXPECT_EQ(faults.size(), 3u);  // a line over 400 characters, data over 2,048 bytes, a NAME too long
}

// ------------------------------------------------------------- start-up

TEST(InstallationStartUp, GameLoadsEverySampleAndTile) {
    PlayFolder play;
    play.write("keys.txt", "");  // an empty key script closes the window at the first wait
    // Runs the game itself in the play folder and judges it by the logs it leaves there, so the
    // folder has to be prepared before and the logs read after.
    run_game(play.path(), "KSM_TEST_KEYS=keys.txt KSM_TEST_SEED=1");
    std::string log = play.read("init_log.txt");
    if (log.find("load_samples()") == std::string::npos)
        GTEST_SKIP() << "the start-up does not load the samples yet";
    // The substr is evaluated only on a failure, when the words have been found. With find giving
    // npos it would throw.
    EXPECT_EQ(log.find("FAILED TO LOAD"), std::string::npos) << log.substr(log.find("FAILED TO LOAD"), 120);
    std::string tiles = play.read("debug_tileloader.txt");
    ASSERT_FALSE(tiles.empty()) << "no debug_tileloader.txt";
    std::set<std::string> listed;
    // Each line is cut at " tpx" and freed of trailing blanks, which leaves the bare tile name to
    // compare with the manifest's.
    for (std::string l : lines_of(tiles)) {
        size_t at = l.find(" tpx");
        if (at != std::string::npos) l.erase(at);
        while (!l.empty() && l.back() == ' ') l.pop_back();
        if (!l.empty()) listed.insert(l);
    }
    for (const std::string& rel : manifest_values("file")) {
        if (rel.rfind("truetile/", 0) != 0 || rel.find("gui-") != std::string::npos) continue;
        // "truetile/" has 9 characters, so "truetile/ter-ground.png", with its dot at 19, gives
        // the 10 characters "ter-ground".
        std::string name = rel.substr(9, rel.find('.') - 9);
        EXPECT_TRUE(listed.count(name)) << name << " is not in debug_tileloader.txt";
    }
}

}  // namespace
