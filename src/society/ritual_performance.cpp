/*
 * Carries out the player's rituals: offerings, incantations, spoken verses, and the checks for
 * things laid on the ground or on tracks. From the list of known rituals the chosen id goes to an
 * incantation, to the sacrifice or to the greeting of the sleeping place, and the rites other than
 * incantations are then weighed for whether they meant anything. Results land in shared player
 * state (rite occasions, recent offerings, Methaltij, Vesjhaltij) and in the moods of the forest
 * and water spirits at a place. The recent offerings must be looked up before a new one is stored,
 * or a rite would count as its own repeat.
 */
#include "society/ritual_performance.h"

#include <cstring>

#include "base/platform.h"
#include "base/files.h"
#include "body/skills.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/object_store.h"
#include "objects/track_index.h"
#include "creatures/creature_files.h"
#include "creatures/creature_table.h"
#include "creatures/creature_traits.h"
#include "work/requirement_types.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "maps/map_draw.h"
#include "maps/map_view.h"
#include "maps/terrain_queries.h"
#include "body/wounds.h"
#include "base/text_ring.h"
#include "society/game_course.h"
#include "society/rituals.h"
#include "society/spirits.h"
#include "ui/backgrounds.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/keyed_words.h"
#include "ui/catalogue.h"
#include "ui/encyclopedia.h"
#include "ui/font.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "ui/sound.h"
#include "work/tracks.h"

namespace {

constexpr int TERRAIN_PINE = 18;
constexpr int CREATURE_BEAR = 605;
// Carried, not worn, it still counts: the hare-hunt charm.
constexpr int GARMENT_CARRIED_CHARM = 17;

// The copy has one byte more than the field, which leaves room for an end when the name fills the
// field.
bool name_matches(const ObjectRecord& r, const char* pattern) {
    char name[sizeof r.name + 1];
    copy_field(name, sizeof name, r.name, sizeof r.name);
    return match_wildcards(pattern, name) != 0;
}

// Tries the garment code first and falls back on the names of worn mittens. Code 0 means no code
// is asked; without that test any worn object with MAGIC 0 would match.
bool garment_satisfies(const ObjectRecord& r, int code, const char* requirement) {
    const bool worn = (r.state_bits & OBJ_WORN) != 0;
    if (code == GARMENT_CARRIED_CHARM && r.MAGIC == GARMENT_CARRIED_CHARM) return true;
    if (worn && code != 0 && r.MAGIC == code) return true;
    if (!worn || !name_matches(r, "*mittens*")) return false;
    if (std::strstr(requirement, "[dog fur mittens]") != nullptr && name_matches(r, "*dog fur*")) return true;
    // Wool is known by the material bit or by the name; the pattern leaves out the first letter,
    // so "Woollen" and "woollen" both fit. Other mittens roll one chance in five at every call, so
    // the same pair may fail now and pass later.
    if (std::strstr(requirement, "[haresnare mittens]") != nullptr) {
        if ((r.material & MATERIAL_WOOL) != 0 || name_matches(r, "*oollen *")) return true;
        // Any other mittens may do, now and then.
        return random_below(5) == 0;
    }
    return false;
}

}  // namespace

// The terrain is tested first, so a square without pine costs no search. Unused rows are passed
// over, not taken as the end of the table.
int bear_skull_in_pine(int x, int y) {
    if (terrain_at(x, y) != TERRAIN_PINE) return 0;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE != MK_ITEM || o.x != x || o.y != y || !obj_id_is_valid(o.DATA)) continue;
        ObjectRecord r;
        obj_record(o.DATA, r);
        // The kind alone is not enough: extra_value must name the bear as the animal.
        if (r.kind == KIND_BEAR_SKULL && r.extra_value == CREATURE_BEAR) return 1;
    }
    return 0;
}

// Answers for the player only (creature -1); any other creature gets 0. The first carried object
// that fits settles it.
int plr_has_ritual_garment(int creature, int garment_code, const char* requirement) {
    if (creature != -1) return 0;
    // The mittens test searches this text, so a null must become an empty one.
    if (requirement == nullptr) requirement = "";
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        const int id = Plr.plr_inv_id[s];
        if (!obj_id_is_valid(id)) continue;
        ObjectRecord r;
        obj_record(id, r);
        if (garment_satisfies(r, garment_code, requirement)) return 1;
    }
    return 0;
}

// ------------------------------------------------------------ rites

namespace {

struct RiteText {
    int id;
    const char* title;
    const char* description;
};

constexpr RiteText RITE_TEXTS[] = {
    {1, "SACRIFICE FOR A NEWLY KILLED ANIMAL",
     "Used to keep the forest guardians pleased after taking a prey from them."},
    {2, "GENERAL SACRIFICE", "Used to thank or reward the supernatural guardian for its favourableness."},
    {6, "HUNTING INCANTATION", "Incantantation for successful hunting."},
    {10, "BLOOD-STANCHING INCANTATION", "Used to immediately stop all your wounds from bleeding."},
    {16, "SAFETY OF THE NIGHT", "Used to ask protection so that nothing bad will happen while you sleep."},
};

constexpr int RITE_SLEEPING_PLACE = 4;
constexpr int RITE_GENERAL_SACRIFICE = 2;
// From this value on an occasion no longer counts as pending. The sleeping place marks itself with
// it once greeted.
constexpr uint8_t OCCASION_DONE = 200;
// An occasion of 5 to 199 is used up by the rite and pays a gain; one of 1 to 4 counts but stays
// as it is and pays nothing.
constexpr int OCCASION_RESET_FROM = 5;
// Kept in a single byte, so it can't go above 255.
constexpr int TRACKING_BOOST_MINUTES = 240;

// Only the first hundred rite ids have an occasion; a higher id reads none.
int occasion(int id) { return id >= 0 && id < 100 ? Plr.rite_occasion[id] : 0; }
// Ids outside 0 to 99 are ignored, and the value is cut to one byte.
void set_occasion(int id, int value) {
    if (id >= 0 && id < 100) Plr.rite_occasion[id] = uint8_t(value);
}
bool pending(int value) { return value >= 1 && value < OCCASION_DONE; }

}  // namespace

// With `which` 0 the title, otherwise the description; an id without a row gives an empty text,
// never null.
const char* rite_title(int id, int which) {
    for (const RiteText& r : RITE_TEXTS)
        if (r.id == id) return which == 0 ? r.title : r.description;
    return "";
}

// Zero marks a free slot, so id 0 is never found recent.
bool is_recent_offering(int id) {
    for (int32_t v : Plr.recent_offerings)
        if (v != 0 && v == id) return true;
    return false;
}

// 200 is the id of the sleeping verses: once it is gone from the list, speaking them lifts the
// forest spirit's mood again.
void clear_offering_200() {
    for (int32_t& v : Plr.recent_offerings)
        if (v == 200) v = 0;
}

// Weighs a finished rite: uses up its occasion, pays the gain to the counters chosen by `kind`,
// and tells whether the rite meant anything. A general sacrifice of kind 0 always counts and adds
// 2 to both counters.
bool rite_meaningful(int kind, int id) {
    int gain = 0;
    bool counted = false;
    if (id == 0) {
        gain = 1;
        counted = true;
    } else if (id == RITE_SLEEPING_PLACE) {
        // Counts once, until the occasion is set back below 200, and pays no gain. The greeting is
        // still reported as meaningful afterwards, through the return below.
        counted = occasion(id) < OCCASION_DONE;
        if (counted) set_occasion(id, OCCASION_DONE);
    } else {
        if (id == RITE_GENERAL_SACRIFICE) {
            // The general sacrifice settles one other debt on its way: the pending occasion with
            // the lowest id is cleared.
            for (int i = 0; i < 100; ++i)
                if (pending(Plr.rite_occasion[i])) {
                    Plr.rite_occasion[i] = 0;
                    break;
                }
            // Setting 5 makes the rite pending at the reset threshold, so the test below always
            // counts it, pays the gain and clears it again.
            set_occasion(id, OCCASION_RESET_FROM);
        }
        // Ids of 100 and more read 0 here and so never count.
        const int o = occasion(id);
        counted = pending(o);
        if (counted && o >= OCCASION_RESET_FROM) {
            set_occasion(id, 0);
            gain = 1;
        }
    }
    // Kind 0 pays both counters double, 1 and 2 pay a single one once; another kind pays nothing.
    if (kind == 0) {
        Plr.Methaltij += 2 * gain;
        Plr.Vesjhaltij += 2 * gain;
    } else if (kind == 1) {
        Plr.Methaltij += gain;
    } else if (kind == 2) {
        Plr.Vesjhaltij += gain;
    }
    if (counted) ++Plr.supercounter;
    return counted || id == RITE_SLEEPING_PLACE;
}

// Lifts TRACKING for a while but never past 95: 65 gets 30 and 66 gets 29, both reaching 95, while
// 95 or more gets nothing. A boost still running blocks a second one, so they don't add up.
void plr_boost_tracking() {
    const int s = plr_skill_slot("TRACKING");
    if (s < 0 || Plr.skill_boost[s] != 0) return;
    const int level = Plr.skill_level[s];
    int boost = 0;
    if (level < 66) boost = 30;
    else if (level <= 95) boost = 95 - level;
    if (boost == 0) return;
    Plr.skill_level[s] = uint8_t(level + boost);
    // The amount is kept beside the raised level, because the level alone no longer shows what was
    // added.
    Plr.skill_boost[s] = uint8_t(boost);
    Plr.skill_boost_timer[s] = uint8_t(TRACKING_BOOST_MINUTES);
}

// ------------------------------------------------------------ performing

namespace {

constexpr int SPIRIT_FOREST = 702;
constexpr int SPIRIT_WATER = 701;
constexpr int COURSE_EVENT_RITE_COUNTED = 49;
constexpr int KIND_RAW_FISH = 490;
constexpr int KIND_FEATHER = 418;
constexpr int REQUIREMENT_BURNING_SPRUCE_TWIGS = 202;
constexpr int CREATURE_LYNX = 608;
constexpr int TERRAIN_ANT_NEST = 29;
constexpr uint32_t MATERIAL_CARVABLE = 0x800;
// A knowledge bit; the rite below shares the number but is kept among the recent offerings.
constexpr int RITUAL_SHARDS_TO_ANTS = 190;
constexpr int RITE_SHARDS = 190;
constexpr int RITE_RAW_FISH = 8;
// An id among the recent offerings, unrelated to the occasion value 200.
constexpr int RITE_SPEAK_SLEEP = 200;
constexpr int RITE_SPEAK_HUNT = 192;
constexpr int RITE_HUNTING = 6;
constexpr int RITE_BLOOD = 10;
constexpr int RITE_NIGHT = 16;
constexpr int RITE_TRAP = 42;
constexpr int RITE_NEW_KILL = 1;
constexpr int RITE_FILE_MOST_LINES = 45;
constexpr int RITE_FILE_LINE_BYTES = 80;  // 79 characters and the end
constexpr int RITE_FILE_SHOWN_WIDTH = 45;
constexpr const char* PERFORMING = "PERFORMING RITUAL";
// The target cursor's modes (as the screens read them): free, a direction
// key, the player's own square.
constexpr int PICK_FREE = 1, PICK_DIRECTION = 2, PICK_OWN_CELL = 16;

// Spends the minutes as a ritual's own task; false when the player broke
// it off.
bool spend_ritual_minutes(int minutes) { return spend_time_on_task(0, minutes, PERFORMING, 0, 0) == 1; }

// Clears only the bleeding entry of each wound slot; the other entries stay.
void stop_all_bleeding() {
    for (int s = 0; s < PLR_WOUND_SLOTS; ++s) Plr.wounds[PW_BLEEDING][s] = 0;
}

// Stores the rite among the recent offerings (none when all ten are in
// use).
void remember_offering(int id) {
    // Doesn't look for the id first: sacrifice stores its rite even when it is already there, so
    // one id may fill several slots.
    for (int32_t& v : Plr.recent_offerings)
        if (v == 0) {
            v = id;
            return;
        }
}

// The name is lowered before the search, so `part` must be in lower case or it never matches. An
// invalid id is simply not a match.
bool object_named(int id, const char* part) {
    if (!obj_id_is_valid(id)) return false;
    ObjectRecord r;
    obj_record(id, r);
    char name[sizeof r.name + 1];
    copy_field(name, sizeof name, r.name, sizeof r.name);
    return std::strstr(lower_case_copy(name), part) != nullptr;
}

// The first item record within one square of (x, y) whose object's name
// holds `part` (lower case); -1.
int item_near(int x, int y, const char* part) {
    // The first unused row ends the search, so the item must stand before it. The square itself
    // and its eight neighbours count as near.
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE == KIND_UNUSED) break;
        if (o.TYPE != MK_ITEM || std::abs(int(o.x) - x) > 1 || std::abs(int(o.y) - y) > 1) continue;
        if (object_named(o.DATA, part)) return i;
    }
    return -1;
}

// The verses: the intro with the mark "&", each verse a narration line,
// the first opening with a double quote and the last closing with a full
// stop and one.
void say_verses(const char* intro, const char* const* verses, int count) {
    // With a single verse the same line gets both the opening and the closing quote.
    char line[200];
    format_text(line, sizeof line, "&%s", intro);
    show_message(line);
    for (int i = 0; i < count; ++i) {
        format_text(line, sizeof line, ":%s%s%s", i == 0 ? "\"" : "", verses[i], i == count - 1 ? ".\"" : "");
        show_message(line);
    }
    screen_hooks.refresh_status_panel();
}

}  // namespace

// Tests a feather laid on a lynx's tracks: the track must carry the first-flight mark, and exactly
// one feather must lie on that very square. Only when lynx_burden accepts the animal does the
// forest spirit's mood rise by 3.
int lynx_feather_check(int x, int y) {
    const int track = track_row_at(x, y);
    if (track < 0) return 0;
    const MapObject& t = Data[track];
    if (t.DATA != CREATURE_LYNX || !(t.subkind & TRACK_FIRST_FLIGHT)) return 0;
    int feathers = 0;
    for (const MapObject& o : Data) {
        if (o.TYPE == KIND_UNUSED) break;
        if (o.TYPE != MK_ITEM || o.x != x || o.y != y || !obj_id_is_valid(o.DATA)) continue;
        ObjectRecord r;
        obj_record(o.DATA, r);
        // The amounts are summed, so one heap of two and two single feathers both come to 2 and
        // fail.
        if (r.kind == KIND_FEATHER && object_named(o.DATA, "apercaillie")) feathers += o.amount;
    }
    // The feather is laid alone, not a handful of them.
    if (feathers != 1) return 0;
    const int lynx = cre_by_sotu(track_sotu(t));
    if (!lynx_burden(lynx)) return 0;
    spirit_mood_add(x, y, SPIRIT_FOREST, 3);
    report_game_course_event(COURSE_EVENT_RITE);
    return 1;
}

// Works on the target square chosen beforehand. One pass over the map's objects gathers three
// facts: whether the track's creature is held, whether burning spruce twigs lie on the square, and
// how new its latest track is.
int animal_release_check() {
    const int x = target_x, y = target_y;
    const int track = track_row_at(x, y);
    if (track < 0) return 0;
    const uint32_t sotu = track_sotu(Data[track]);
    bool held = false, twigs = false;
    // Starts from the chosen track's own stamp, so the difference is never negative. With a chosen
    // track of 100, a newest one of 130 still passes and 131 fails.
    int32_t newest = Data[track].time_stamp;
    for (const MapObject& o : Data) {
        if (o.TYPE == KIND_UNUSED) break;
        if (o.TYPE == MK_HELD_CREATURE && uint32_t(o.DATA) == sotu) held = true;
        if (o.TYPE == MK_ITEM && o.x == x && o.y == y && obj_id_is_valid(o.DATA)) {
            ObjectRecord r;
            obj_record(o.DATA, r);
            if (obj_meets_requirement_quietly(REQUIREMENT_BURNING_SPRUCE_TWIGS, r)) twigs = true;
        }
        if (o.TYPE == MK_TRACK && track_sotu(o) == sotu && o.time_stamp > newest) newest = o.time_stamp;
    }
    // Only the creature's latest tracks still lead to it.
    if (!held || !twigs || newest - Data[track].time_stamp > 30) return 0;
    report_game_course_event(COURSE_EVENT_RITE);
    release_held_creature(sotu);
    return 1;
}

// Shows the text and waits for a key. A missing file gives 0 without a window; the callers here
// ignore that, so a rite takes effect even without its text.
int show_ritual_file(const char* name) {
    FILE* f = open_file_ci(name, "rb");
    if (f == nullptr) return 0;
    char lines[RITE_FILE_MOST_LINES][RITE_FILE_LINE_BYTES];
    int count = 0;
    // A longer file shows its first 45 lines: the window holds no more.
    while (count < RITE_FILE_MOST_LINES && read_data_line(lines[count], RITE_FILE_LINE_BYTES, f) != nullptr) ++count;
    std::fclose(f);
    // Twelve pixels a line and 40 for the title and edges: ten lines make 160. The same rectangle
    // is saved, drawn and presented, so these must change together.
    const int height = 12 * count + 40;
    const SDL_Rect under{45, 30, 370, height};
    save_screen_under("ritualfile", &under);
    draw_highlight_window(45, 30, 370, height, "RITUAL PERFORMANCE", 0);
    for (int i = 0; i < count; ++i) {
        // The window holds 45 characters a line.
        lines[i][RITE_FILE_SHOWN_WIDTH] = 0;
        draw_text_at(50, 60 + 12 * i, lines[i], map_rgb(252, 252, 84), 1);
    }
    present_rect(45, 30, 370, height, 1);
    play_sample("manaus", 0);
    // A request to close the window ends the wait as well; otherwise the game could not be quit
    // from here.
    for (;;) {
        const int key = menu_read_key();
        if (key > 0 || window_close_requested()) break;
    }
    // The saved picture must be put back before it is freed.
    restore_screen_under("ritualfile");
    free_screen_under("ritualfile");
    present_screen();
    return count;
}

// `mode` is the rite id that is remembered for an ordinary offering; raw fish and carved shards
// replace it with their own. Gives 0 when nothing was offered and 1 once the rite is done.
int sacrifice(int mode) {
    if (is_world_map()) {
        show_message("!Sacrifices are not be performed on the wilderness map!");
        show_message("_Press [ENTER] to zoom on the local terrain map if you want to sacrifice now.");
        return 0;
    }
    const int slot = select_item("What do you want to sacrifice?", "sacrifice", 0, 0, PURPOSE_USE);
    if (slot < 0) {
        if (slot == SEL_NOTHING) show_message(out_of_items_text("sacrifice"));
        return 0;
    }
    const int id = Plr.plr_inv_id[slot];
    if (!obj_id_is_valid(id)) return 0;
    // A copy, so name, weight and spoilage can still be read after the item has left the
    // inventory.
    ObjectRecord r;
    obj_record(id, r);
    char name[sizeof r.name + 1];
    copy_field(name, sizeof name, r.name, sizeof r.name);
    int spirit = SPIRIT_FOREST;
    int rite = mode;
    if (r.item_class == ITEM_FOOD) {
        msg_item = id;
        show_message(message_by_key("SACRIFICE_ITEM"));
        if (r.kind == KIND_RAW_FISH) {
            spirit = SPIRIT_WATER;
            rite = RITE_RAW_FISH;
        }
        plr_take_from_slot(slot, 1);
    } else if (r.item_class == ITEM_VALUABLE) {
        // Three things must hold together: the knowledge, an ant nest within one square and a
        // carvable material. Failing any of them, the item stays with the player.
        if (!plr_knowledge_bit(RITUAL_SHARDS_TO_ANTS, 0) ||
            !terrain_within_radius(player_x, player_y, TERRAIN_ANT_NEST, 1) || !(r.material & MATERIAL_CARVABLE)) {
            char text[200];
            format_text(text, sizeof text,
                        "!For some reason, this doesn't feel like the right place nor time to sacrifice the %s.", name);
            show_message(text);
            return 0;
        }
        char text[200];
        format_text(text, sizeof text, "+You carve some shards of the %s into an ant nest as a sacrifice.", name);
        show_message(text);
        // One piece leaves the inventory and comes back as a new record that is a third lighter,
        // so the rest of a stack keeps its weight.
        plr_take_from_slot(slot, 1);
        const float third = r.full_weight / 3.0f;
        r.weight -= third;
        // An item of full weight 3 goes to 2, then to 1, and at the third offering to 0, which is
        // below a third, so it is gone.
        if (r.weight < third) {
            format_text(text, sizeof text, "The %s got used completely.", name);
            show_message(text);
        } else {
            plr_add_to_inventory(obj_store_new(r), 1);
        }
        // Comes on top of the reaction below and before its mood test, so it can lift an angry
        // forest spirit and turn the 5 of that test into 2.
        spirit_mood_add(player_x, player_y, SPIRIT_FOREST, 10);
        spirit_stir(player_x, player_y, SPIRIT_FOREST);
        rite = RITE_SHARDS;
    }
    // The order matters: a spoilage of 255 costs mood even for a new rite, and a repeat earns
    // nothing even from an angry spirit. Otherwise either spirit below 0 makes the gift worth 5
    // instead of 2, though it goes to the spirit of the item offered.
    if (r.spoilage_days == 255) {
        spirit_mood_add(player_x, player_y, spirit, -1);
        show_message("#You feel foolish.");
    } else if (is_recent_offering(rite)) {
        show_message("#You feel a bit unsteady.");
    } else if (spirit_mood(player_x, player_y, SPIRIT_FOREST) < 0 || spirit_mood(player_x, player_y, SPIRIT_WATER) < 0) {
        spirit_mood_add(player_x, player_y, spirit, 5);
        show_message("#You feel comfortable.");
    } else {
        spirit_mood_add(player_x, player_y, spirit, 2);
        show_message("#You feel at ease.");
    }
    remember_offering(rite);
    report_game_course_event(COURSE_EVENT_RITE);
    return 1;
}

// Gives 1 when the rite was carried out and 0 when a condition failed or the player broke it off.
// Where minutes are spent, the price is taken after them, so a broken-off rite costs no Methaltij
// or Vesjhaltij.
int perform_incantation(int id) {
    switch (id) {
    case RITE_HUNTING:
        // Both ends count: the hours 4 to 8 are allowed.
        if (Plr.hour < 4 || Plr.hour > 8) {
            show_message("!This incantation must be performed early in the morning.");
            return 0;
        }
        if (!spend_ritual_minutes(15)) return 0;
        // One point comes back after the text, so the hunting rite costs 3 in all.
        Plr.Methaltij -= 4;
        show_ritual_file("HUNT.RIT");
        report_game_course_event(COURSE_EVENT_RITE);
        Plr.Methaltij += 1;
        ++Plr.supercounter;
        plr_boost_tracking();
        return 1;
    // Takes no time and can't be broken off, so the bleeding stops at once. Nothing of the price
    // comes back.
    case RITE_BLOOD:
        Plr.Methaltij -= 4;
        Plr.Vesjhaltij -= 4;
        show_ritual_file("BLOODS.RIT");
        report_game_course_event(COURSE_EVENT_RITE);
        stop_all_bleeding();
        return 1;
    case RITE_NIGHT:
        if (!spend_ritual_minutes(15)) return 0;
        Plr.Methaltij -= 4;
        Plr.Vesjhaltij -= 4;
        show_ritual_file("NSAFE.RIT");
        report_game_course_event(COURSE_EVENT_RITE);
        return 1;
    case RITE_TRAP: {
        rebuild_view();
        show_message("+Now select to which trap you wish to target the ritual to.");
        if (!screen_hooks.choose_target_location(PICK_FREE | PICK_DIRECTION | PICK_OWN_CELL, "where is the trap")) return 0;
        // Looked up before the minutes are spent, so pointing at a square without a trap costs no
        // time.
        const int trap = find_map_object(MK_TRAP, target_x, target_y);
        if (trap < 0) {
            show_message("!You must have a trap set before you can do this ritual!");
            return 0;
        }
        if (!spend_ritual_minutes(15)) return 0;
        Plr.Methaltij -= 4;
        show_ritual_file("FTRAP.RIT");
        report_game_course_event(COURSE_EVENT_RITE);
        Plr.Methaltij += 1;
        ++Plr.supercounter;
        // Set, not added, so repeating the ritual doesn't build up.
        Data[trap].amount = 3;
        return 1;
    }
    default:
        return 0;
    }
}

// The verses are shown at every speaking, but a rite still among the recent offerings lifts no
// mood. An unknown number does nothing.
void speak_incantation(int ritual) {
    switch (ritual) {
    case 9:
        sacrifice(9);
        return;
    case RITE_SPEAK_SLEEP: {
        static const char* const verses[] = {"Greetings earth, and", "the dwellers underground.",
                                             "Allow me to lay here", "in good health"};
        say_verses("Before laying down to sleep you first greet the place and its spirits with these verses:",
                   verses, 4);
        if (!is_recent_offering(RITE_SPEAK_SLEEP)) {
            remember_offering(RITE_SPEAK_SLEEP);
            spirit_mood_add(player_x, player_y, SPIRIT_FOREST, 3);
        }
        return;
    }
    case RITE_SPEAK_HUNT: {
        const int cell = stored_world_terrain_at(world_x_of(player_x), world_y_of(player_y));
        // On the world map the search is skipped and -1 stands for no bread.
        const int bread = is_world_map() ? -1 : item_near(player_x, player_y, "bread");
        if (is_world_map() || (cell != 91 && cell != 93) ||
            !(terrain_within_radius(player_x, player_y, 12, 1) || terrain_within_radius(player_x, player_y, 13, 1)) ||
            bread < 0) {
            show_message("!Conditions to speak the verses of this incantation now are not quite right here.");
            return;
        }
        // Taken only after the conditions have passed, but even when the rite is a repeat and
        // brings no mood.
        free_map_object(bread);
        static const char* const verses[] = {"Woods, be good to me.", "Mires, bring me favor.",
                                             "Be gracious, mighty spirit of the forest,", "when I enter the hunt"};
        say_verses("As preparing to hunt you persuade the forest with offerings and these verses:", verses, 4);
        if (!is_recent_offering(RITE_SPEAK_HUNT)) {
            remember_offering(RITE_SPEAK_HUNT);
            // Draws 15 to 29.
            const int gain = 15 + random_below(15);
            spirit_mood_add(player_x, player_y, SPIRIT_FOREST, gain);
        }
        return;
    }
    case 180: {
        static const char* const verses[] = {"Stop blood, still, blood", "stand like a wall", "be like a fence",
                                             "as a stake in the swamp", "like a grass in the moss"};
        say_verses("You speak these verses to command the blood to stop from running:", verses, 5);
        stop_all_bleeding();
        // The effort is charged only while the sum stays under 90: 79 becomes 89, but 80 stays 80.
        if (Plr.fatigue + 10.0f < 90.0f) Plr.fatigue += 10.0f;
        return;
    }
    default:
        return;
    }
}

// ------------------------------------------------------------ the known rituals

namespace {

// The row of a rite on the screen: its title, or for the rites without one
// what they are.
const char* screen_row_title(int id) {
    // These two have no row among the rite texts, so their titles are given here. An id with no
    // title at all is shown by its number.
    if (id == RITE_SLEEPING_PLACE) return "GREETING OF THE SLEEPING PLACE";
    if (id == RITE_TRAP) return "TRAP RITUAL";
    const char* title = rite_title(id, 0);
    if (title[0]) return title;
    // A ring buffer and not a local array, which would be gone once the function returns.
    char* out = next_ring_text();
    format_text(out, TEXT_RING_BYTES, "RITE %d", id);
    return out;
}

}  // namespace

// Builds the page and its list anew on every pass, because the hint depends on the current row.
// Gives the chosen rite's id, or 1000 when the player leaves without one.
int known_rituals_screen() {
    save_screen_under("rites");
    int chosen = 1000;
    {
        // The screen stands over the map view: the view is not laid over it.
        const MapViewHidden page;
        play_music("music_ritual.ogg");
        int current = 0;
        for (;;) {
            // The rituals' own page, kept as a picture since start-up.
            const bool held = no_flush;
            no_flush = true;
            show_rituals_background();
            no_flush = held;
            draw_text_at(12, 30, "KNOWN RITUALS AND INCANTATIONS:", map_rgb(176, 196, 222), 1);
            static const char* const panel[] = {"Here you can see a list of", "rituals known to you. Choose",
                                                "and select a ritual to", "perform it."};
            for (int i = 0; i < 4; ++i) draw_text_at(535, 55 + 11 * i, panel[i], map_rgb(240, 230, 140), 1);
            list_init(int32_t(map_rgb(252, 252, 84)), "", 0, 0, 800, 600, LIST_TYPE_PLACED);
            list_header.caption_colours = 1;
            int rows = 0;
            // Links a rite's place on the page to its row in the list. The two differ once a rite
            // is blocked: with the second of three blocked the entries are 0, -1 and 1, and the
            // information row is 2.
            int list_row_of[50];
            // A zero id ends the known rites. The limit is tested first, so nothing past the
            // fiftieth is read.
            for (; rows < 50 && Plr.rite_list[rows] != 0; ++rows) {
                const int y = 55 + 11 * rows;
                char text[LIST_TEXT_BYTES];
                // The letters start again after 26 rows, so the 27th rite has the key "a" once
                // more.
                format_text(text, sizeof text, "%c.%s", 'a' + rows % 26, screen_row_title(Plr.rite_list[rows]));
                if (Plr.rite_blocked[rows]) {
                    // Shown in red where a row's title stands, with no key: it
                    // can't be chosen.
                    list_row_of[rows] = -1;
                    draw_text_at(36, y + 6, text + 2, map_rgb(168, 0, 0), 1);
                } else {
                    // The count before the row is added is the index that row will get.
                    list_row_of[rows] = list_header.count;
                    list_add_item_at(12, 'a' + rows % 26, y, text);
                }
            }
            const int info_row = list_header.count;
            list_add_item_at(12, 'R', 55 + 11 * rows + 11, "R.General ritual information");
            const int exit_row = list_header.count;
            list_add_item_at(12, KEY_ESC, 55 + 11 * rows + 22, "ESC.Exit");
            // Moving over a row shows its title and description in the hint bar,
            // whose F1 row opens the encyclopedia at the hint's topic.
            int shown = 0;
            for (int k = 0; k < rows; ++k)
                if (list_row_of[k] == current) shown = Plr.rite_list[k];
            // Taken before the hint is shown, as the hint may add its own row at this index. The
            // later comparison with the count tells whether it did.
            const int f1_row = list_header.count;
            show_topic_hint(shown ? screen_row_title(shown) : "RITUALS", shown ? rite_title(shown, 1) : "");
            list_set_options(-1, "", 1, 1);
            // The list was begun afresh in this pass, so the row the player stood on must be set
            // again before drawing.
            list_header.current = current;
            list_draw();
            const int row = LIST_Go();
            if (row == -1 && !window_close_requested()) {
                current = list_header.current;  // moved: the hint follows
                continue;
            }
            if (row == f1_row && f1_row < list_header.count) {
                infobrowser("FILE");
                continue;
            }
            if (row == info_row) {
                infobrowser("RITUALS");
                continue;
            }
            // The test for 0 or more matters when the window is being closed: row is then -1 and
            // would match a blocked rite.
            for (int k = 0; k < rows; ++k)
                if (row >= 0 && list_row_of[k] == row) chosen = Plr.rite_list[k];
            // A row that is neither the exit nor a rite returns to the page, unless the window is
            // closing.
            if (row != exit_row && chosen == 1000 && !window_close_requested()) continue;
            break;
        }
        stop_all_sound();
    }
    // The inner block has ended, so the guard on the map view is gone before the old screen is put
    // back.
    restore_screen_under("rites");
    free_screen_under("rites");
    present_screen();
    return chosen;
}

// Gives 0 only when no rite was chosen; a rite that was broken off or refused still gives 1.
int perform_known_ritual() {
    const int id = known_rituals_screen();
    // Catches the 1000 that the screen gives for leaving.
    if (id > 250) return 0;
    // The incantations report their own event and handle their own counters, so they must not go
    // on to the weighing below.
    if (id == RITE_HUNTING || id == RITE_BLOOD || id == RITE_NIGHT || id == RITE_TRAP) {
        perform_incantation(id);
        return 1;
    }
    if (id == RITE_NEW_KILL || id == RITE_GENERAL_SACRIFICE) {
        // The new kill is passed as 0, an id the recent offerings can't hold, so unless raw fish
        // or shards are offered it never counts as a repeat. A sacrifice not made skips the event
        // and the weighing.
        if (!sacrifice(id == RITE_NEW_KILL ? 0 : 2)) return 1;
    } else if (id == RITE_SLEEPING_PLACE) {
        if (!spend_ritual_minutes(10)) return 1;
        show_ritual_file("SLEEPP.RIT");
    }
    report_game_course_event(COURSE_EVENT_RITE);
    // A new kill with a pending occasion of 5 or more adds 1 to Methaltij alone, while a rite of
    // kind 0 would add 2 to both counters.
    const int kind = id == RITE_NEW_KILL || id == RITE_SLEEPING_PLACE ? 1 : 0;
    if (rite_meaningful(kind, id)) report_game_course_event(COURSE_EVENT_RITE_COUNTED);
    else show_message("!Doing this ritual feels meaningless.");
    return 1;
}
