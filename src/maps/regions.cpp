// Region names: the part tables, choosing a block's name from its terrain,
// "names.dat", and composing names in both languages.
#include "maps/regions.h"

#include <cstring>
#include <string>

#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "maps/world_files.h"
#include "base/debug_log.h"
#include "game/save_load.h"
#include "game/save_set.h"
#include "game/turn_state.h"
#include "ui/message_line.h"
#include "base/platform.h"
#include "base/text_ring.h"

// Gives each block of 32 by 32 world cells a two-part name in two languages. The terrain of a
// block decides which parts may be drawn, and the two drawn indexes are packed into one 16-bit
// code; only these codes go to the file, never the words. When a name is asked for, the code is
// unpacked and the words are looked up in the part tables, so init_region_name_parts must have run
// before a name is composed, and the world's terrain must be loaded before codes are made. The
// place text builds on the same names.
char first_parts[2][NAME_PART_COUNT][NAME_PART_BYTES];
// Indexed by language (0 the world's own, 1 English), then by part index. Indexes the list leaves
// out, such as 22 to 31, hold empty strings.
char second_parts[2][NAME_PART_COUNT][NAME_PART_BYTES];
// Whole names that are used as they stand, in both languages, by codes with the top bit set.
char custom_region_names[CUSTOM_REGION_NAMES][CUSTOM_NAME_BYTES];
// One code a block, row by row. With the top bit clear, the low byte is the first part and the
// high byte the second; with it set, the low 15 bits index custom_region_names.
uint16_t region_name_codes[CULTURE_CELLS];
// The name region_name composed last, in whichever language that call asked for.
char last_region_name[CUSTOM_NAME_BYTES];

namespace {

// The index is the slot in the part table, not the position in the list. Saved codes hold these
// indexes, so renumbering an entry renames regions in existing worlds.
struct NamePart {
    int index;
    const char* own;
    // An underscore at the joining end asks for a space there; region_name turns it into one, and
    // the pair never gives two.
    const char* english;
};

// Index, world's language, English.
const NamePart first_part_list[] = {
    {0, "Avo", "Open_"},
    {1, "Siika", "Whitefish_"},
    {2, "Hauki", "Pike_"},
    {3, "Matikka", "Burbot_"},
    {4, "Ahven", "Perch_"},
    {5, "Lohi", "Salmon_"},
    {6, "Ahdin", "Ahti's_"},
    {7, "Tuura", "Ice pick_"},
    {8, "N\xE4kin", "N\xE4kki's_"},
    {9, "Soutu", "Rowing_"},
    {10, "Sesta", "Sesta"},
    {11, "Raakku", "Mussel_"},
    {12, "Syv\xE4", "Deep_"},
    {13, "Matala", "Shallow_"},
    {14, "Kuohu", "Foam_"},
    {15, "Tippu", "Fall_"},
    {16, "Verkko", "Net_"},
    {17, "Rys\xE4", "Trappin'_"},
    {18, "Ruona", "Catching_"},
    {19, "Ruuhi", "Punt_"},
    {20, "Rauta", "Iron"},
    {21, "Vaski", "Bronze"},
    {22, "Ruoste", "Rust"},
    {23, "Musta", "Black"},
    {24, "Valkia", "White"},
    {25, "Pisto", "Point"},
    {26, "Miekka", "Sword"},
    {27, "Malmi", "Ore"},
    {28, "Malmi", "Ore"},
    {29, "Miilu", "Kiln"},
    {30, "Terva", "Tar"},
    {31, "Tervas", "Tar"},
    {32, "Piki", "Pitch"},
    {33, "Puula", "Woody"},
    {34, "Kannos", "Fallen"},
    {35, "Kanto", "Stump"},
    {36, "K\xE4\xE4nt\xF6", "Turning_"},
    {37, "Taival", "Passage"},
    {38, "Lepo", "Rest"},
    {39, "Nukkuma", "Sleeping"},
    {40, "Tuutima", "Lulling"},
    {41, "Uni", "Dream"},
    {42, "Y\xF6", "Night"},
    {43, "Sy\xF6m\xE4", "Munch"},
    {44, "Velli", "Gruel"},
    {45, "Puoli", "Half"},
    {46, "Pala", "Piece"},
    {47, "Nuokku", "Nod"},
    {48, "Kutu", "Spawning_"},
    {49, "Naima", "Marry"},
    {50, "Juupa", "Juupa"},
    {51, "\xC4ij\xF6n", "\xC4ij\xF6's_"},
    {52, "Iso", "Big_"},
    {53, "Hirmu", "Huge_"},
    {54, "Suur", "Great_"},
    {55, "Ukon", "Old man's_"},
    {56, "Akan", "Wive's_"},
    {57, "Kauko", "Far"},
    {58, "Kova", "Hard"},
    {59, "Kipu", "Pain"},
    {60, "Surma", "Slaughter_"},
    {61, "Murhi", "Murder_"},
    {62, "Tappo", "Killing_"},
    {63, "Veri", "Blood_"},
    {64, "Hurme", "Gore_"},
    {65, "Sota", "War"},
    {66, "Ly\xF6m\xE4", "Beating_"},
    {67, "Nyrkki", "Fist"},
    {68, "Kaha", "Quarrel_"},
    {69, "Raito", "Striped_"},
    {70, "Tuuli", "Windy"},
    {71, "Viima", "Draught"},
    {72, "Tyyni", "Calm"},
    {73, "Tyynys", "Pacific_"},
    {74, "Suoja", "Safe"},
    {75, "Usva", "Fog"},
    {76, "Usvi", "Misty"},
    {77, "Kilo", "Sunny"},
    {78, "P\xE4iv\xE4", "Day"},
    {79, "Suvi", "Summer"},
    {80, "Terhen", "Misty"},
    {81, "P\xE4iv\xF6", "Sun"},
    {82, "Pyry", "Blizzard"},
    {83, "Vihma", "Drizzle"},
    {84, "Vihmo", "Drizzly"},
    {85, "Myrsky", "Storm"},
    {86, "Myrryn", "Storm's"},
    {87, "Tuisku", "Whirl"},
    {88, "Pilvi", "Cloud"},
    {89, "Kumo", "Noisy"},
    {90, "Lurun", "Luru's_"},
    {91, "Appo", "Gaping"},
    {92, "Juuku", "Still"},
    {93, "Hitu", "Flake"},
    {94, "Keski", "Middle_"},
    {95, "Pahto", "Cliffen"},
    {96, "Toppo", "Quilt"},
    {97, "Kailo", "Holler"},
    {98, "Lappa", "Packing"},
    {99, "Varho", "Upright_"},
    {100, "Muku", "Boulder"},
    {101, "Mukku", "Bouldery"},
    {102, "Pata", "Pot"},
    {103, "\xC4mmin", "Wife's_"},
    {104, "Vito", "Scutch"},
    {105, "P\xE4nn\xE4", "Moron"},
    {106, "Mutti", "Block"},
    {107, "\xC4yr\xE4", "Slopen"},
    {108, "Ruma", "Ugly"},
    {109, "Siku", "Sweet"},
    {110, "Hiisi", "Hiisi"},
    {111, "Louhi", "Louhi"},
    {112, "Hiiden", "Hiisi's_"},
    {113, "Louhen", "Louhi's_"},
    {114, "Pyh\xE4", "Sacred_"},
    {115, "Hiito", "Hiito"},
    {116, "Hiton", "Darn"},
    {117, "Siita", "Holy_"},
    {118, "Kaalo", "Troll"},
    {119, "Pyhin", "Hallowin'_"},
    {120, "Paasi", "Boulder_"},
    {121, "Noitu", "Spell"},
    {122, "Elon", "Crop"},
    {123, "Pirun", "Damn"},
    {124, "Pahin", "Bad"},
    {125, "Pelon", "Fear"},
    {126, "Jumin", "Jumi's_"},
    {127, "Noijun", "Spellin'_"},
    {128, "Julma", "Cruel"},
    {129, "V\xE4ki", "Force"},
    {130, "Kivi", "Stone"},
    {131, "Pisan", "Pisa's_"},
    {132, "Laavu", "Shelter"},
    {133, "Roisto", "Robber"},
    {134, "Hyv\xE4", "Good"},
    {135, "Hyv\xF6s", "Goodish"},
    {136, "Niini", "Bast"},
    {137, "Hintan", "Hintta's_"},
    {138, "Santa", "Sand"},
    {139, "Heimon", "Heimo's_"},
    {140, "Ulmin", "Ulmi's_"},
    {141, "Kivis", "Stonish_"},
    {142, "Harmo", "Grey"},
    {143, "Per\xE4", "Rear"},
    {144, "Pers", "Rump"},
    {145, "P\xE4rrin", "Hissing_"},
    {146, "Murto", "Break"},
    {147, "K\xE4p\xE4l\xE4", "Paw"},
    {148, "Nappi", "Button"},
    {149, "Kiuru", "Lark"},
    {150, "Rasin", "Rasi"},
    {151, "Kurun", "Gorge"},
    {152, "Kustu", "Slashed_"},
    {153, "Hallin", "Hound's_"},
    {154, "Kirrin", "Kirri's_"},
    {155, "Neidon", "Maiden's_"},
    {156, "Niska", "Neck"},
    {157, "Tukka", "Hair"},
    {158, "Parta", "Beard"},
    {159, "L\xE4pi", "Hole"},
    {160, "Jousi", "Bow"},
    {161, "Jouhi", "Horsehair_"},
    {162, "Hevon", "Horse's_"},
    {163, "Ori", "Stallion_"},
    {164, "Tammain", "Mares_"},
    {165, "Hummas", "Horsie"},
    {166, "Hummain", "Horses_"},
    {167, "Art", "Art"},
    {168, "Aito", "True"},
    {169, "Otra", "Barley_"},
    {170, "Otrin", "Barley's_"},
    {171, "Kaura", "Oat_"},
    {172, "Kauri", "Oats_"},
    {173, "Pahna", "Straw"},
    {174, "Kako", "Daft_"},
    {175, "K\xE4si", "Hand_"},
    {176, "Pula", "Trouble_"},
    {177, "Liina", "Linen"},
    {178, "Kimo", "Grey"},
    {179, "Kato", "Loss"},
    {180, "Jyv\xE4s", "Grain"},
    {181, "Makkara", "Sausage_"},
    {182, "Kaisan", "Kaisa's_"},
    {183, "Raja", "Border"},
    {184, "Raato", "Carcass_"},
    {185, "Kalmo", "Death"},
    {186, "Kuono", "Snout"},
    {187, "K\xE4mmen", "Palm"},
    {188, "Mutka", "Curve"},
    {189, "Oivan", "Oiva's_"},
    {190, "Uhtu", "Thread_"},
    {191, "Juan", "Mixed"},
    {192, "Karttu", "Club"},
    {193, "Tervon", "Tervo's_"},
    {194, "Vanhan", "Old one's_"},
    {195, "Unho", "Oblivion_"},
    {196, "Pertun", "Perttu's_"},
    {197, "Enon", "Uncle's_"},
    {198, "Pieli", "Post"},
    {199, "Panka", "Pine"},
    {200, "Mullin", "Bullock's_"},
    {201, "Lehmin", "Cow"},
    {202, "Lampo", "Sheep"},
    {203, "Pasko", "Shitty_"},
    {204, "Pehku", "Litter"},
    {205, "Huhti", "Spring"},
    {206, "Huhta", "Conifer_"},
    {207, "Haka", "Pasture_"},
    {208, "Karku", "Flee_"},
    {209, "Miehi", "Men"},
    {210, "Visa", "Birch"},
    {211, "Vihta", "Whisk"},
    {212, "Vesa", "Sprout"},
    {213, "Mesi", "Honey"},
    {214, "Sima", "Mead"},
    {215, "Ruma", "Ugly"},
    {216, "Kallo", "Skull"},
    {217, "Hirtto", "Hanging"},
    {218, "Hopsun", "Hopsu's_"},
    {219, "Lorun", "Loru's_"},
    {220, "Kolun", "Kolu's_"},
    {221, "Hyhkyn", "Hyhky's_"},
    {222, "Hirvas", "Stag"},
    {223, "Penin", "Hound's_"},
    {224, "Riista", "Game"},
    {225, "Saama", "Gain"},
    {226, "Tapion", "Tapio's_"},
    {227, "Sini", "Blue_"},
    {228, "Kopsun", "Knocken"},
    {229, "Kirves", "Axe"},
    {230, "Kuusi", "Spruce"},
    {231, "M\xE4nty", "Pine"},
    {232, "Lepp\xE4", "Alder"},
    {233, "Kataja", "Juniper"},
    {234, "Pihlaja", "Rowan"},
    {235, "Haapa", "Aspen"},
    {236, "N\xE4re", "Fir"},
    {237, "Kelo", "Dead-tree_"},
    {238, "Pet\xE4j\xE4", "Pine"},
    {239, "Honka", "Pine"},
    {240, "Riuku", "Pole"},
    {241, "Risu", "Twig"},
    {242, "Paju", "Willow"},
    {243, "Koivu", "Birch"},
    {244, "Kukkais", "Flower"},
    {245, "Hako", "Conifer"},
    {246, "Hirvi", "Elk"},
    {247, "Karhu", "Bear"},
    {248, "Kettu", "Fox"},
    {249, "Ilves", "Lynx"},
    {250, "M\xE4yr\xE4", "Badger"},
    {251, "Hukan", "Wolf's_"},
    {252, "Oravin", "Squirrel"},
    {253, "Revon", "Fox"},
    {254, "Kontio", "Bruin"},
    {255, "Peura", "Deer"},
};
// The indexes run in groups by kind of land, with gaps between them. The draws in
// make_region_name_code pick from fixed ranges (32-41 for ordinary land, 60-69 for hills, 80-89
// for mountains), so a group that is moved or shortened needs its draw changed too, or names come
// out without a second part.
const NamePart second_part_list[] = {
    {0, "meri", "_sea"},
    {1, "vesi", "_water"},
    {2, "selk\xE4", "wide"},
    {3, "j\xE4rvi", "_lake"},
    {4, "koski", "_rapid"},
    {5, "kosket", "_rapids"},
    {6, "virta", "_stream"},
    {7, "vuolle", "_flow"},
    {8, "ranta", "shore"},
    {9, "per\xE4", "rear"},
    {10, "pohja", "bottom"},
    {11, "lahti", "cove"},
    {12, "salmi", "strait"},
    {13, "saaret", "islands"},
    {14, "kallio", "cliff"},
    {15, "niemi", "_peninsula"},
    {16, "aapa", "open"},
    {17, "neva", "bog"},
    {18, "letto", "fen"},
    {19, "suo", "swamp"},
    {20, "rahka", "peat"},
    {21, "r\xE4me", "marsh"},
    {32, "mets\xE4", "_forest"},
    {33, "mett\xE4", "wood"},
    {34, "maa", "land"},
    {35, "korpi", "mire"},
    {36, "laaja", "wide"},
    {37, "kolkka", "_corner"},
    {38, "kangas", "_heath"},
    {39, "er\xE4", "_wild"},
    {40, "reitti", "_trail"},
    {41, "taival", "_passage"},
    {42, "salo", "_wilds"},
    {60, "m\xE4ki", "hill"},
    {61, "p\xE4\xE4", "head"},
    {62, "tunturi", "fjeld"},
    {63, "vaara", "fell"},
    {64, "jyrkk\xE4", "steep"},
    {65, "kunnas", "mound"},
    {66, "kumpu", "hillock"},
    {67, "laet", "summits"},
    {68, "nousu", "climb"},
    {69, "niska", "neck"},
    {70, "rinne", "slope"},
    {80, "kallio", "cliff"},
    {81, "vuori", "_mountain"},
    {82, "huippu", "top"},
    {83, "vuoret", "_mountains"},
    {84, "nousu", "climb"},
    {85, "otsa", "front"},
    {86, "p\xE4\xE4", "head"},
    {87, "laki", "_summit"},
    {88, "nuppi", "point"},
    {89, "k\xE4rki", "tip"},
    {90, "naula", "nail"},
};

// Fills the custom names until they are given, and stands in for a custom index beyond the table.
constexpr const char* FALLBACK_NAME = "JOKUMAA";

// One draw of the game's generator in the 0..32767 range, modulo n.
int region_roll(int n) { return ((ksm_rand() >> 16) & 0x7FFF) % n; }

}  // namespace

// Fills both part tables from the lists. Every custom name is set back to the fallback as well, so
// names put there earlier are lost.
void init_region_name_parts() {
    // Clearing first makes the unlisted indexes empty strings instead of leftovers from an earlier
    // fill.
    std::memset(first_parts, 0, sizeof first_parts);
    std::memset(second_parts, 0, sizeof second_parts);
    for (auto& name : custom_region_names) copy_text(name, FALLBACK_NAME);
    for (const NamePart& p : first_part_list) {
        copy_text(first_parts[0][p.index], p.own);
        copy_text(first_parts[1][p.index], p.english);
    }
    for (const NamePart& p : second_part_list) {
        copy_text(second_parts[0][p.index], p.own);
        copy_text(second_parts[1][p.index], p.english);
    }
}

// Counts the terrain of the block, then goes through a chain of tests in which a later match
// replaces an earlier one. Each match makes its own draws, so the order of the tests also settles
// how many random numbers a block uses up.
void make_region_name_code(int bx, int by) {
    // A block off the grid is left alone and uses no random numbers.
    if (bx < 0 || by < 0 || bx >= CULTURE_COLS || by >= CULTURE_ROWS) return;
    // Tallies over the block's 1024 cells. Terrain codes not listed below count for nothing, so
    // the sum may be less than 1024.
    int sea = 0, water = 0, mire = 0, rapids = 0, hill = 0, mountain = 0;
    for (int y = by * 32; y < by * 32 + 32; ++y) {
        // Takes the row's first cell and reads the next 32 bytes from it, which relies on the
        // cells of a row lying side by side in the layer.
        const uint8_t* row = &terrain_layer[map_index(bx * 32, y)];
        for (int x = 0; x < 32; ++x) {
            switch (row[x]) {
            case 180: ++sea; break;
            case 181: case 182: case 183: case 247: ++water; break;
            case 233: case 236: ++mire; break;
            case 177: ++rapids; break;
            case 91: ++hill; break;
            case 94: ++mountain; break;
            default: break;
            }
        }
    }
    // The choice for land without a special feature: first part 20 to 254, which passes over the
    // water and fishing words at the start of the list, and second part 32 to 41.
    int first = 20 + region_roll(235);
    int second = 32 + region_roll(10);
    if (sea > 800) { first = region_roll(199); second = region_roll(2); }
    if (water > 400 || sea > 400) { first = region_roll(199); second = 8 + region_roll(7); }
    // Comes after the test for 400 so that it wins: with 900 water cells the line above draws a
    // second part of 8 to 14, and this one replaces it with 0 to 2.
    if (water > 850) { first = region_roll(199); second = region_roll(3); }
    // A block of nothing but sea always gets code 0, "Avomeri" or "Open sea". The tests below
    // cannot match then, since no cell is left for them.
    if (sea == 1024) { first = 0; second = 0; }
    if (mire > 512) { first = 20 + region_roll(235); second = 16 + region_roll(5); }
    // A single rapids cell is enough to override the water and mire names.
    if (rapids >= 1) { first = 1 + region_roll(254); second = 4 + region_roll(3); }
    if (hill > 4) { first = 20 + region_roll(235); second = 60 + region_roll(10); }
    // Tested last, so mountains beat hills: 5 hill and 3 mountain cells give a second part of 80
    // to 89.
    if (mountain > 2) { first = 20 + region_roll(235); second = 80 + region_roll(10); }
    // Second part 60 with first part 130 gives 60 * 256 + 130 = 15490, "Kivimäki" or "Stonehill".
    // The largest second part drawn is 89, so the top bit stays clear and a drawn code is never
    // taken for a custom one.
    region_name_codes[by * CULTURE_COLS + bx] = uint16_t(second * 256 + first);
}

// Writes the codes as two bytes each. A failure is told here only when no save commit is open;
// either way the codes in memory stay as they are.
bool save_region_names() {
    uint8_t bytes[CULTURE_CELLS * 2];
    // Low byte first whatever the machine's own byte order; load_region_names reads them back the
    // same way.
    for (int i = 0; i < CULTURE_CELLS; ++i) put_le16(&bytes[2 * i], region_name_codes[i]);
    if (write_character_file(REGION_NAMES_FILE, bytes, sizeof bytes)) return true;
    if (save_commit_open()) return false;  // the commit names what failed
    char text[300];
    format_text(text, sizeof text, "!Could not write %s.", REGION_NAMES_FILE);
    show_message(text);
    debug_log("!maps", text);
    return false;
}

// Replaces every code, including those that pointed to custom names.
void name_every_region() {
    for (int by = 0; by < CULTURE_ROWS; ++by) {
        for (int bx = 0; bx < CULTURE_COLS; ++bx) make_region_name_code(bx, by);
    }
}

// The seeding has to come before the naming, which takes its draws from that generator. False
// means only that the file was not written; the new names are in memory and can be used.
bool generate_region_names() {
    seed_random_from_clock();
    init_region_name_parts();
    name_every_region();
    return save_region_names();
}

// True when the codes came from a file, the present one or an earlier copy; false when they had to
// be made anew, even if writing them then succeeded. The codes are usable in both cases. The part
// tables are not filled here.
bool load_region_names() {
    // Read into a cleared buffer and take it only when the file (or the
    // previous save's copy of it) is whole.
    uint8_t bytes[CULTURE_CELLS * 2] = {};
    SaveSetEntry entry;
    // Tells a file that the save had recorded and that has since gone from one that was never
    // there; only the first is worth a message when the file is missing.
    const bool listed = save_set_entry(REGION_NAMES_FILE, entry) && (entry.flags & SET_SUM);
    const GuardedRead r = read_guarded(REGION_NAMES_FILE, nullptr, bytes, sizeof bytes);
    if (r.found()) {
        // The table is touched only once a whole copy has been read, so a failed read cannot leave
        // it half replaced.
        for (int i = 0; i < CULTURE_CELLS; ++i) region_name_codes[i] = get_le16(&bytes[2 * i]);
        if (r.restored()) {
            char text[300];
            format_text(text, sizeof text, "!%s was %s; the region names were taken from %s.", REGION_NAMES_FILE,
                        verdict_words(r.verdict), r.source.c_str());
            tell_player(text);
            debug_log("!maps", text);
            // Also writes the good bytes under the file's own name, in place of the damaged or
            // missing one.
            repair_character_file(REGION_NAMES_FILE, bytes, sizeof bytes);
        }
        return true;
    }
    // No good copy: the regions are named anew from the land of the world
    // (loaded before), so that no name is garbled or left from another
    // character. A file its save never listed is simply made.
    if (listed || r.verdict != FileVerdict::Missing) tell_file_remade(REGION_NAMES_FILE, r.verdict);
    // Draws from the generator in its present state; unlike generate_region_names, nothing is
    // seeded here.
    name_every_region();
    // The buffer was meant for the failed read, so it is filled again from the new codes before
    // writing.
    for (int i = 0; i < CULTURE_CELLS; ++i) put_le16(&bytes[2 * i], region_name_codes[i]);
    if (!repair_character_file(REGION_NAMES_FILE, bytes, sizeof bytes)) {
        char text[300];
        format_text(text, sizeof text, "!Could not write %s.", REGION_NAMES_FILE);
        tell_player(text);
    }
    return false;
}

// Composes the name of the block that holds the cell. Language 0 is the world's own and any other
// value is English. With a null `out` or a `cap` of 0 nothing is handed back, but last_region_name
// is still set.
void region_name(int wx, int wy, int language, char* out, size_t cap) {
    char name[CUSTOM_NAME_BYTES] = {};
    // A cell off the world gets two spaces, not an empty text, and this check also keeps the index
    // below inside the table.
    if (!in_world_grid(wx, wy)) {
        copy_text(name, "  ");
    } else {
        // Whole division finds the block: cell (70, 40) lies in column 2 of row 1, so its code is
        // at CULTURE_COLS + 2.
        const uint16_t code = region_name_codes[(wy / 32) * CULTURE_COLS + wx / 32];
        if (code & 0x8000) {
            const int index = code & 0x7FFF;
            // The index comes from stored data and may exceed the table, hence the check before it
            // is used.
            copy_text(name, index < CUSTOM_REGION_NAMES ? custom_region_names[index] : FALLBACK_NAME);
        } else {
            const int lang = language == 0 ? 0 : 1;
            const char* first = first_parts[lang][code & 0xFF];
            const char* second = second_parts[lang][(code >> 8) & 0xFF];
            // The world's own words carry no underscores and are simply run together: "Kivi" and
            // "järvi" make "Kivijärvi".
            if (lang == 0) {
                copy_text(name, first);
                append_text(name, sizeof name, second);
            } else {
                const size_t n = std::strlen(first);
                copy_text(name, first);
                // The first part ends in an underscore: it becomes the space, and one at the start
                // of the second part is skipped, so "Salmon_" and "_lake" give "Salmon lake". The
                // test of n keeps an empty first part from being read before its start.
                if (n > 0 && first[n - 1] == '_') {
                    name[n - 1] = ' ';
                    // Stepping past the second underscore is what prevents a double space.
                    append_text(name, sizeof name, second[0] == '_' ? second + 1 : second);
                } else if (second[0] == '_') {
                    // Only the second part asks for a space: "Iron" and "_lake" give "Iron lake",
                    // while "Iron" and "hill" below give "Ironhill".
                    append_text(name, sizeof name, " ");
                    append_text(name, sizeof name, second + 1);
                } else {
                    append_text(name, sizeof name, second);
                }
            }
        }
    }
    copy_text(last_region_name, name);
    if (out && cap) copy_text(out, cap, name);
}

// The text lies in a slot of the shared ring, so a caller that keeps it for long should copy it.
char* region_name_text(int world_x, int world_y, int language) {
    char* text = next_ring_text();
    region_name(world_x, world_y, language, text, TEXT_RING_BYTES);
    return text;
}

// Both names are composed in local buffers, so one ring slot is enough for the pair, as in:
// Kivimäki "Stonehill". English is composed last and is therefore what last_region_name holds
// afterwards.
char* region_names_text(int world_x, int world_y) {
    char own[CUSTOM_NAME_BYTES], english[CUSTOM_NAME_BYTES];
    region_name(world_x, world_y, 0, own, sizeof own);
    region_name(world_x, world_y, 1, english, sizeof english);
    char* text = next_ring_text();
    format_text(text, TEXT_RING_BYTES, "%s \"%s\"", own, english);
    return text;
}


// Off the world this leaves `out` and last_region_name unchanged, where region_name would write
// two spaces; the caller must give `out` a value beforehand.
void region_name_at(int wx, int wy, int flag, char* out, size_t cap) {
    if (!in_world_grid(wx, wy)) return;
    region_name(wx, wy, flag, out, cap);
}

// ------------------------------------------------------------ place texts

namespace {

// Culture adjectives for the place texts of villages.
const char* culture_adjective(int code) {
    // Indexed by culture code. An empty word means that the culture adds no adjective.
    static const char* const words[CULTURE_CODES] = {
        "Kaumolainen", "Driikil\xE4inen", "Kiessel\xE4inen", "Reemil\xE4inen", "Sartolainen",
        "Islander",    "Koivulainen",     "Kuikka-tribe",    "Owl-tribe",      "Seal-tribe",
        "",            "Rororad",         "",                ""};
    // A code outside the table gives "" too, so callers need to test only the first character.
    return (code >= 0 && code < CULTURE_CODES) ? words[code] : "";
}

}  // namespace

const char* world_place_text(int x, int y, int given) {
    // This slot is held while region_names_text takes another, so two ring texts are in use at
    // once before the result is copied in.
    char* out = next_ring_text();
    // On the world map the player's own coordinates already are world cells, so they are used
    // directly and no terrain is named.
    if (is_world_map() && given == 0) {
        copy_text(out, TEXT_RING_BYTES, region_names_text(player_x, player_y));
        return out;
    }
    // With `given` 0 the passed x and y are ignored in favour of the player's world cell.
    const int wx = given == 0 ? plr_world_x() : x;
    const int wy = given == 0 ? plr_world_y() : y;
    std::string text;
    const int code = stored_world_terrain_at(wx, wy);
    // The culture is looked up for this terrain code alone; other cells show the bare terrain
    // name.
    if (code == 239) {
        const char* adjective = culture_adjective(world_culture_at(wx, wy));
        if (adjective[0]) {
            text = adjective;
            // The cast keeps letters above 127 from turning negative where char is signed.
            text[0] = char(latin1_upper(static_cast<unsigned char>(text[0])));
            text += " ";
        }
    }
    text += terrain_name(code);
    // Without a terrain name or adjective the " at " is left out, and the text is just the
    // region's names.
    if (!text.empty()) text += " at ";
    text += region_names_text(wx, wy);
    copy_text(out, TEXT_RING_BYTES, text.c_str());
    return out;
}
