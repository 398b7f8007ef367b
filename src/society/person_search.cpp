// Searches for a lost person: by name in the creature file, by identity in
// the store of local maps.
#include "society/person_search.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "base/platform.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "maps/local_store.h"
#include "maps/map_layers.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

namespace {

constexpr int NAME_MAX = 20;
// Ten characters are enough for the largest 32-bit identity, 4294967295.
constexpr int SOTU_MAX = 10;
constexpr uint32_t TYPED_COLOUR = 0;
constexpr int MAPS_NAMED_MOST = 64;

void search_say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void search_say(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    vformat_text(text, sizeof text, format, args);
    va_end(args);
    show_message_as_is(text);
}

// Passed through the void pointer of the map reader to its callback. The two coordinate arrays
// belong to the caller and must outlive the reading.
struct Holding {
    int reference;
    int* wx;
    int* wy;
    int capacity;
    int count;
};

// Called with the things of one stored map. It stops at the first match, so a map with two entries
// of the person still counts once.
void note_holding_map(int wx, int wy, const MapObject* objects, int count, void* context) {
    Holding& h = *static_cast<Holding*>(context);
    for (int i = 0; i < count; ++i) {
        const MapObject& o = objects[i];
        if (o.TYPE != MK_CREATURE || int(o.DATA) != h.reference) continue;
        if (h.count < h.capacity) {
            h.wx[h.count] = wx;
            h.wy[h.count] = wy;
        }
        // The count rises even when the arrays are full, so it can exceed the capacity. Callers
        // that walk the arrays must clamp it first.
        ++h.count;
        return;
    }
}

// A typed identity: digits only (blanks around them), within 32 bits.
bool parse_identity(const char* text, uint32_t* out) {
    const char* p = text;
    while (*p == ' ') ++p;
    const char* start = p;
    while (*p >= '0' && *p <= '9') ++p;
    if (p == start) return false;
    const char* end = p;
    while (*p == ' ') ++p;
    // Anything left after the digits and trailing blanks refuses the text, so "12a", "1 2" and
    // "-5" all fail.
    if (*p != 0) return false;
    // strtoull reports overflow through errno and never clears it, so an older error would
    // otherwise be taken for one of this call.
    errno = 0;
    char* stop = nullptr;
    const unsigned long long v = std::strtoull(start, &stop, 10);
    if (errno != 0 || stop != end || v > 0xFFFFFFFFull) return false;
    *out = uint32_t(v);
    return true;
}

// The person's entries leave the stored map of the cell.
void remove_from_stored_map(int reference, int wx, int wy) {
    // The stored map is loaded into the shared zoom_work, changed there and saved back from it, so
    // whatever zoom_work held before is lost.
    if (!zoom_load_stored(wx, wy)) return;
    bool changed = false;
    for (MapObject& o : zoom_work.objects) {
        if (o.TYPE != MK_CREATURE || int(o.DATA) != reference) continue;
        // The entry is zeroed in place rather than erased, so the others keep their positions. The
        // loop runs on because the person may have several entries.
        std::memset(&o, 0, sizeof o);
        changed = true;
    }
    if (changed) save_zoommap(wx, wy, 1);
}

// The person of the reference stands one square east of the player.
bool bring_to_player(int reference) {
    const int loaded = cre_load_into_slot(reference, 1);
    if (loaded == CRE_NO_CREATURE) return false;
    // When the map takes no further record, the slot just filled is released again. The loaded
    // value is a reference, so CRE_REF_BASE comes off to give the slot index.
    if (put_object_on_map(MK_CREATURE, player_x + 1, player_y, loaded, 1) == MAP_NO_RECORD) {
        const int slot = loaded - CRE_REF_BASE;
        CreSlotRefs[slot] = 0;
        Cre[slot].cre_class = CRE_CLASS_FREE;
        return false;
    }
    return true;
}

}  // namespace

int stored_maps_holding(int reference, int* wx, int* wy, int capacity) {
    Holding h{reference, wx, wy, capacity, 0};
    zoom_read_stored_maps(note_holding_map, &h);
    return h.count;
}

void debug_find_person() {
    show_message_as_is("Looking for ");
    const char* typed = input_text_line(TYPED_COLOUR, NAME_MAX);
    // No input, Escape (27) or an empty line ends the search quietly.
    if (typed == nullptr || typed[0] == 27 || typed[0] == 0) return;
    char name[NAME_MAX + 1];
    copy_text(name, sizeof name, typed);
    CreatureRecord found;
    find_crs_record_by_text(name, found);
    if (found.cre_class == CRE_CLASS_FREE) {
        search_say("not found in crs");
        return;
    }
    // One byte more than the field, so that a name filling it completely still gets its
    // terminator.
    char personal[sizeof found.personal_name + 1];
    copy_field(personal, sizeof personal, found.personal_name, sizeof found.personal_name);
    search_say("FOUND!");
    search_say("name: %s", personal);
    search_say("viim x,y: %d,%d", int(found.Viimeisin_X), int(found.Viimeisin_Y));
    search_say("meet: %d now: %u", int(found.first_met_day), unsigned(Plr.days_played));
    search_say("sotu: %u", unsigned(found.sotu));
    // The answer is taken first but acted on last, so the maps are named whether or not the person
    // is brought back.
    const bool bring = ask_yes_no("Bring back?") != 0;
    const int reference = int(found.sotu);
    int wx[MAPS_NAMED_MOST], wy[MAPS_NAMED_MOST];
    const int maps = std::min(stored_maps_holding(reference, wx, wy, MAPS_NAMED_MOST), MAPS_NAMED_MOST);
    for (int i = 0; i < maps; ++i) search_say("found in zooms");
    // Brought back: the person stands here and nowhere else. The world
    // map holds no person of the creature table, and one already here
    // stays where it is.
    if (!bring || is_world_map() || cre_by_sotu(found.sotu) != CRE_NO_CREATURE) return;
    for (int i = 0; i < maps; ++i) remove_from_stored_map(reference, wx[i], wy[i]);
    if (!bring_to_player(reference)) search_say("Not possible.");
}

void debug_find_sotu() {
    const char* typed = input_text_line(TYPED_COLOUR, SOTU_MAX);
    // An empty line is not a cancel here: it goes on to parse_identity, which refuses it, and the
    // player reads "Not possible."
    if (typed == nullptr || typed[0] == 27) return;
    uint32_t sotu = 0;
    // References are compared as signed ints, so the upper half of the 32-bit range is refused:
    // 3000000000 passes parse_identity but stops here.
    if (!parse_identity(typed, &sotu) || sotu > 0x7FFFFFFFu) {
        search_say("Not possible.");
        return;
    }
    search_say("searching sotu %d", int(sotu));
    int wx[MAPS_NAMED_MOST], wy[MAPS_NAMED_MOST];
    const int maps = std::min(stored_maps_holding(int(sotu), wx, wy, MAPS_NAMED_MOST), MAPS_NAMED_MOST);
    for (int i = 0; i < maps; ++i) {
        search_say("found in zooms");
        search_say("found isox,isoy zoommap: %d,%d", wx[i], wy[i]);
    }
}
