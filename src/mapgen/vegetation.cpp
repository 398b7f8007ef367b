// Scatter and vegetation.
#include "mapgen/vegetation.h"

#include <cstdlib>
#include <cstring>

#include "base/files.h"
#include "base/platform.h"
#include "base/tag_text.h"
#include "console/console.h"
#include "mapgen/gen_grid.h"
#include "mapgen/rndhouse.h"
#include "maps/local_store.h"
#include "maps/terrain_types.h"
#include "objects/flora.h"
#include "objects/map_kinds.h"
#include "objects/object_store.h"

namespace {

// Dresses the working local map with rocks, wood, an ant nest and wild plants, all by chance.
// terrain_vegetation walks the item types, keeps the plants whose habitat, region and commonness
// suit the world cell, and hands each to setplant, which picks cells and adds the map objects.
// Both read a plant's tags from the shared asciidata, so hae_asciidata must load that plant's
// entry before a tag is read. The placing tests look at terrain, heights and ground types in the
// grid, so those must be laid down first.
int vegetation_roll(int n) { return random_below(n); }

// Plant entries are looked for among the first entries only: the last ten
// are kept for what the game adds later.
constexpr int PLANT_SEARCH_ENTRIES = 1990;

// Only entries of the plant patch type count as taking the cell; another kind of object there does
// not.
bool plant_entry_at(int x, int y) {
    for (int i = 0; i < PLANT_SEARCH_ENTRIES; ++i) {
        const MapObject& o = zoom_work.objects[i];
        if (o.TYPE == MK_PLANT_PATCH && o.x == x && o.y == y) return true;
    }
    return false;
}

// A tag of the entry last looked up, upper-cased, in a bounded buffer.
void upper_tag(const char* key, char (&out)[TAG_TEXT_BYTES]) {
    copy_text(out, tag_value(asciidata, key, ""));
    for (char* c = out; *c; ++c) *c = char(latin1_upper(static_cast<unsigned char>(*c)));
}

// Whether the name of a terrain in the 5 x 5 square around (x, y) occurs
// in the symbiosis text. A terrain without a name never does.
bool symbiosis_met(const char* symbiosis, int x, int y) {
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            if (!on_gen_grid(x + dx, y + dy)) continue;
            const TerrainType& t = TerrainTypes[gen_terrain(x + dx, y + dy)];
            // strstr finds an empty string in any text, so without this test an unnamed terrain
            // would count as a companion.
            if (t.name[0] == 0) continue;
            char name[sizeof t.name];
            copy_text(name, t.name);
            // The symbiosis text comes from upper_tag and strstr minds case, so the name must be
            // upper-cased the same way.
            for (char* c = name; *c; ++c) *c = char(latin1_upper(static_cast<unsigned char>(*c)));
            if (std::strstr(symbiosis, name)) return true;
        }
    }
    return false;
}

}  // namespace

// Makes a single try: when the drawn cell is refused, nothing changes and no other cell is drawn.
// The cell's present terrain is not looked at, so an accepted cell loses whatever code it had.
void scatter_terrain(int code) {
    const int x = vegetation_roll(64);
    const int y = vegetation_roll(64);
    if (scatter_cell_ok(x, y)) gen_terrain(x, y) = uint8_t(code);
}

// The answer for crag is rolled at each call, so two calls on the same cell can differ; ask once
// and act on that answer.
int scatter_cell_ok(int x, int y) {
    if (!on_gen_grid(x, y)) return 0;
    const int h = gen_height(x, y);
    static const int dx[4] = {-1, 1, 0, 0};
    static const int dy[4] = {0, 0, -1, 1};
    for (int i = 0; i < 4; ++i) {
        const int nx = x + dx[i], ny = y + dy[i];
        // A neighbour off the grid is passed over, so an edge cell needs to be level only with the
        // neighbours it has.
        if (on_gen_grid(nx, ny) && gen_height(nx, ny) != h) return 0;
    }
    switch (gen_ground_type(x, y)) {
    case GROUND_BASE_ROCK: return 0;
    case GROUND_CRAG: return vegetation_roll(10) == 0 ? 1 : 0;
    default: return 1;
    }
}

// The square takes in (x, y) itself, so a cell that carries the flag is near to itself. A radius
// of 2 looks at up to 25 cells.
int terrain_flag_near(int x, int y, int radius, uint32_t flag_mask) {
    for (int cy = y - radius; cy <= y + radius; ++cy)
        for (int cx = x - radius; cx <= x + radius; ++cx)
            if (on_gen_grid(cx, cy) && (terrain_flags_of(gen_terrain(cx, cy)) & flag_mask)) return 1;
    return 0;
}

int terrain_near(int x, int y, int code, int radius) {
    for (int cy = y - radius; cy <= y + radius; ++cy)
        for (int cx = x - radius; cx <= x + radius; ++cx)
            if (cx >= 1 && cx <= 63 && cy >= 1 && cy <= 63 && gen_terrain(cx, cy) == code) return 1;
    return 0;
}

// Step 0 tests the cell itself, so a cell that is not water gives 0. A water cell whose nearest
// land in the four straight directions is three cells to the right gives 3; land lying only
// diagonally is not noticed.
int water_reach(int x, int y) {
    auto water = [](int cx, int cy) { return !on_gen_grid(cx, cy) || is_water_code(gen_terrain(cx, cy)); };
    for (int i = 0; i <= 24; ++i)
        if (!(water(x - i, y) && water(x + i, y) && water(x, y - i) && water(x, y + i))) return i;
    return 1000;
}

// The words are alternatives: one that fits is enough. The bounds overlap, so (1100, 870) is
// admitted by "north", "east" and "west" alike. "north east" means either of the two, not their
// common corner.
int region_matches(const char* region_text, int x, int y) {
    if (!region_text) return 1;
    bool any_word = false;
    const char* at = region_text;
    while (*at) {
        while (*at && !((*at >= 'a' && *at <= 'z') || (*at >= 'A' && *at <= 'Z'))) ++at;
        const char* end = at;
        while ((*end >= 'a' && *end <= 'z') || (*end >= 'A' && *end <= 'Z')) ++end;
        const std::string_view word(at, size_t(end - at));
        at = end;
        // The word is empty only when the text ended while skipping characters that are not
        // letters; the outer loop then stops.
        if (word.empty()) continue;
        any_word = true;
        if (compare_no_case(word, "north") == 0 && y < 900) return 1;
        if (compare_no_case(word, "south") == 0 && y > 2500) return 1;
        if (compare_no_case(word, "east") == 0 && x > 1000 && y > 850) return 1;
        if (compare_no_case(word, "west") == 0 && x < 1200 && y > 850) return 1;
    }
    // Text without a single word admits every place, but a text whose words are all unknown or
    // unfitting admits none.
    return any_word ? 0 : 1;
}

void scatter_rocks_and_wood(int mode) {
    // Rolled once for the whole call, not for each try, so mode 3 has one chance in five however
    // many cells it draws.
    const int b = vegetation_roll(5);
    const int rock = obj_template_by_name("ROCK", 1);
    const int stone = obj_template_by_name("STONE", 1);
    const int branch = obj_template_by_name("BRANCH", 1);
    const int trunk = obj_template_by_name("TREE TRUNK", 1);
    const int slender_trunk = obj_template_by_name("SLENDER TREE TRUNK", 1);
    const int world_code = generation_world_code(generation_world_x, generation_world_y);
    // Open and pine mires have no stones on them.
    const bool stoneless = world_code == 233 || world_code == 236;
    for (int i = 0; i < 409; ++i) {
        const int x = vegetation_roll(64);
        const int y = vegetation_roll(64);
        int big_rock = 1, rocks = 15, stones = 5;
        switch (gen_ground_type(x, y)) {
        case GROUND_BASE_ROCK: big_rock = 20; rocks = 15; stones = 35; break;
        case GROUND_CRAG: big_rock = 10; rocks = 40; stones = 30; break;
        default: break;
        }
        // The water bonus adds to the ground's own figures: on base rock by the water, stones go
        // from 35 to 75, which is an even chance on the roll of 150.
        if (terrain_flag_near(x, y, 2, TF_WATER)) {
            big_rock += 15;
            rocks += 50;
            stones += 40;
        }
        // This must follow the water bonus, or mires by the water would get stones after all.
        if (stoneless) big_rock = rocks = stones = 0;
        if (gen_terrain(x, y) != T_GROUND) continue;
        if (mode == 2 && !terrain_flag_near(x, y, 1, TF_YOUNG_TREE)) continue;
        if (mode == 1) {
            // The three rolls are independent, so one cell can become a big rock and also get a
            // loose rock and a stone.
            if (vegetation_roll(150) < big_rock) gen_terrain(x, y) = T_BIG_ROCK;
            if (vegetation_roll(150) < rocks && rock) zoom_add_data(x, y, 1, rock, 1);
            if (vegetation_roll(150) < stones && stone) zoom_add_data(x, y, 1, stone, 1);
        } else if (mode == 2) {
            if (vegetation_roll(150) < 2) {
                // Two times in three the thick trunk is picked. A template id of 0 places nothing,
                // and the other trunk is not tried instead.
                const int id = vegetation_roll(3) != 0 ? trunk : slender_trunk;
                if (id) zoom_add_data(x, y, 1, id, 1);
            }
            if (vegetation_roll(150) < 5 && branch) zoom_add_data(x, y, 1, branch, 1);
        } else if (mode == 3) {
            if ((terrain_class_at(generation_world_x, generation_world_y) & HAB_CONIFEROUS) && b == 1)
                gen_terrain(x, y) = T_ANT_NEST;
            // Mode 3 ends at the first plain ground cell, whether or not it got the nest, so a
            // call makes at most one.
            return;
        }
    }
}

void terrain_vegetation() {
    // The channel is never written, but a file left by an older run would
    // read as this map's log: it goes at each call.
    remove_file("debug_vegetation.txt");
    // The plants of the cell's own place: its world code, its region.
    const int wx = generation_world_x, wy = generation_world_y;
    const int world_code = generation_world_code(wx, wy);
    const bool small_lake = is_small_lake(wx, wy) != 0;
    char text[TAG_TEXT_BYTES];
    for (int t = 0; t < ITEM_TYPE_COUNT; ++t) {
        const ObjectRecord& type = ItemTypes[t];
        if (type.item_class != ITEM_PLANT) continue;
        char name[sizeof type.name + 1];
        copy_field(name, sizeof name, type.name, sizeof type.name);
        // Every tag read below in this round depends on this load. setplant loads the same entry
        // again for itself.
        hae_asciidata(name);
        copy_text(text, tag_value(asciidata, "TERRAIN", ""));
        const uint32_t mask = parse_terrain_keywords(text);
        // With the console switch on, the roll below cannot fail, but the habitat and region tests
        // still apply.
        const int commonness =
            console_plants_everywhere ? 100 : int(std::strtol(tag_value(asciidata, "COMMONNESS", "25"), nullptr, 10));
        uint32_t habitat = TerrainTypes[world_code & 255].habitat;
        // For a wetland plant the neighbour's habitat, when there is one, takes the place of the
        // cell's own, and the wetland bit is added, so such a plant passes the mask test.
        if ((mask & HAB_WETLAND) && neighbour_habitat != 0) habitat = neighbour_habitat | HAB_WETLAND;
        // The pond bit is taken from the small lake test alone, never from the terrain table or
        // the neighbour.
        habitat &= ~HAB_POND;
        if ((mask & HAB_POND) && small_lake) habitat |= HAB_POND;
        // On a small lake a plant that lists only the lake is refused, while one that lists both
        // lake and pond still enters by the pond bit.
        if ((mask & HAB_LAKE) && small_lake) habitat &= ~HAB_LAKE;
        // A plant whose TERRAIN gives no habitat bits has a mask of 0 and stops here.
        if ((mask & habitat) == 0) continue;
        copy_text(text, tag_value(asciidata, "REGION", ""));
        if (!region_matches(text, wx, wy)) continue;
        if (vegetation_roll(100) < commonness) setplant(T_GROUND, type.coverage[1], t);
    }
}

void setplant(int platform, int count_base, int type_index) {
    remove_file("debug_setplant.txt");
    if (type_index < 0 || type_index >= ITEM_TYPE_COUNT) return;
    const ObjectRecord& type = ItemTypes[type_index];
    const int id = obj_store_record(type);
    if (id == 0) return;  // no room for its object: nothing is placed
    char name[sizeof type.name + 1];
    copy_field(name, sizeof name, type.name, sizeof type.name);
    hae_asciidata(name);

    char symbiosis[TAG_TEXT_BYTES];
    upper_tag("SYMBIOSIS", symbiosis);
    bool rocky = false, watery_soil = false, water_plant = false;
    // The three soil words turn on a placing rule instead of naming a companion. The text is
    // emptied so that the companion test further down is skipped, along with any other names in
    // it. The first word found in this order wins.
    if (std::strstr(symbiosis, "ROCKY")) {
        rocky = true;
        symbiosis[0] = 0;
    } else if (std::strstr(symbiosis, "WATERY_SOIL")) {
        watery_soil = true;
        symbiosis[0] = 0;
    } else if (std::strstr(symbiosis, "SHALLOW_WATER")) {
        water_plant = true;
        symbiosis[0] = 0;
    }
    char text[TAG_TEXT_BYTES];
    copy_text(text, tag_value(asciidata, "TERRAIN", ""));
    if (parse_terrain_keywords(text) & HAB_LAKE) water_plant = true;
    const long group = std::strtol(tag_value(asciidata, "POPULATION", "1"), nullptr, 10);
    const int quantity = type.coverage[1];

    const int extra = vegetation_roll(count_base / 4);
    // A base of 40 gives 10 + (0 to 9) + 20 + 1, so 31 to 40 plants are attempted.
    const int plants = count_base / 4 + extra + count_base / 2 + 1;
    // The group: each try is drawn near the one before until the group's
    // size of tries is spent; then a try anywhere starts the next group.
    bool have_last = false;
    int last_x = 0, last_y = 0;
    long grouped = 0;
    for (int p = 0; p < plants; ++p) {
        bool placed = false, given_up = false;
        for (int tries = 0; tries < 100 && !placed && !given_up; ++tries) {
            int x, y;
            // The count is of tries, not of plants placed, and it runs on from one plant to the
            // next. A POPULATION of 5 gives one free try, then five near ones, then a free one
            // again.
            if (have_last && grouped < group) {
                // From 4 to 60 the step of at most 2 either way stays within 2 to 62. Closer to
                // the edge that coordinate is drawn anew over the whole map.
                x = last_x >= 4 && last_x <= 60 ? last_x + vegetation_roll(5) - 2 : vegetation_roll(64);
                y = last_y >= 4 && last_y <= 60 ? last_y + vegetation_roll(5) - 2 : vegetation_roll(64);
                ++grouped;
            } else {
                grouped = 0;
                x = vegetation_roll(64);
                y = vegetation_roll(64);
            }
            // Refused cells are remembered too, so the group wanders from try to try rather than
            // staying around its first plant.
            last_x = x;
            last_y = y;
            have_last = true;
            // Cells on the map's edge take no plant (and nothing is read
            // off the map).
            if (x <= 0 || y <= 0 || x >= 64 || y >= 64) continue;
            const int code = gen_terrain(x, y);
            bool ok = code == platform || (rocky && code == T_BIG_ROCK);
            // For a water plant this replaces the platform test: only the listed water codes can
            // pass.
            if (water_plant) {
                if (code == T_RIVER || code == T_SHALLOW_WATER || code == T_WATER) {
                    // The limit is 3, 4 or 5 steps, so a cell with land four steps away passes two
                    // times in three. Plants thin out away from the shore.
                    const int depth = 3 + vegetation_roll(3);
                    ok = depth >= water_reach(x, y);
                } else if (code == T_DEEP_WATER) {
                    const int depth = 1 + vegetation_roll(2);
                    ok = depth >= water_reach(x, y);
                } else {
                    ok = false;
                }
            }
            // This overrides the platform test as well: the plant stands in water less than four
            // steps from land, or on a cell touching water.
            if (watery_soil) {
                if (code == T_WATER || code == T_SHALLOW_WATER)
                    ok = water_reach(x, y) < 4;
                else
                    ok = terrain_near(x, y, T_WATER, 1) || terrain_near(x, y, T_SHALLOW_WATER, 1);
            }
            const int ground = gen_ground_type(x, y);
            // Rock and crag belong to rocky plants alone, and this verdict replaces the terrain
            // tests above.
            if (ground == GROUND_BASE_ROCK || ground == GROUND_CRAG) ok = rocky;
            else if (rocky) ok = false;
            if (ok && plant_entry_at(x, y)) ok = false;
            // Tested last, so only a cell that is otherwise good can make the plant give up its
            // remaining tries.
            if (ok && symbiosis[0] && !symbiosis_met(symbiosis, x, y)) {
                // A plant without its companions nearby is given up.
                given_up = true;
                break;
            }
            if (!ok) continue;
            const int amount = 1 + vegetation_roll(quantity);
            // A failed add ends the whole call; the patches already placed stay.
            if (zoom_add_data(x, y, MK_PLANT_PATCH, id, amount) == ZOOM_FAIL) return;
            placed = true;
        }
        // After a failure the next plant starts with a free try instead of searching on around a
        // bad spot.
        if (!placed) {
            have_last = false;
            grouped = 0;
        }
    }
}
