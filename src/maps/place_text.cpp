// The place text of a world cell.
#include "maps/place_text.h"

#include <string>

#include "base/platform.h"
#include "maps/culture_regions.h"
#include "maps/map_layers.h"
#include "maps/regions.h"
#include "maps/terrain_types.h"
#include "maps/world_files.h"

namespace {

// Builds one line of text for a world cell: an adjective for its people where the terrain calls
// for one, the terrain name, then the region's names. The terrain and culture layers supply the
// codes, and culture_adjective turns a culture code into a word or "". The result lies in this one
// buffer, which the next call overwrites, so a caller that needs two texts must copy the first.
char place_text_buffer[1024];

// Culture adjectives for the place texts of villages.
const char* culture_adjective(int code) {
    static const char* const words[CULTURE_CODES] = {
        "Kaumolainen", "Driikil\xE4inen", "Kiessel\xE4inen", "Reemil\xE4inen", "Sartolainen",
        "Islander",    "Koivulainen",     "Kuikka-tribe",    "Owl-tribe",      "Seal-tribe",
        "",            "Rororad",         "",                ""};
    return (code >= 0 && code < CULTURE_CODES) ? words[code] : "";
}

}  // namespace

const char* world_place_text(int x, int y, int given) {
    if (is_world_map() && given == 0) {
        copy_text(place_text_buffer, region_names_text(player_x, player_y));
        return place_text_buffer;
    }
    const int wx = given == 0 ? plr_world_x() : x;
    const int wy = given == 0 ? plr_world_y() : y;
    const int culture = world_culture_at(wx, wy);
    std::string text;
    const int code = stored_world_terrain_at(wx, wy);
    // Only code 239 takes an adjective; an empty one adds no space either.
    if (code == 239) {
        const char* adjective = culture_adjective(culture);
        if (adjective[0]) {
            text = adjective;
            text[0] = char(latin1_upper(static_cast<unsigned char>(text[0])));
            text += " ";
        }
    }
    text += terrain_name(code);
    if (!text.empty()) text += " at ";
    text += region_names_text(wx, wy);
    copy_text(place_text_buffer, text.c_str());
    return place_text_buffer;
}
