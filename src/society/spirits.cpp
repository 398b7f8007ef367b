// The spirits' moods, what the player feels of them, and their
// apparitions.
#include "society/spirits.h"

#include <algorithm>
#include <cstdlib>

#include "base/files.h"
#include "base/platform.h"
#include "base/text_ring.h"
#include "console/console.h"
#include "creatures/creature_files.h"
#include "creatures/creature_names.h"
#include "creatures/creature_species.h"
#include "creatures/creature_table.h"
#include "creatures/creature_traits.h"
#include "game/player.h"
#include "game/spend_time.h"
#include "game/turn_state.h"
#include "maps/culture_regions.h"
#include "maps/map_layers.h"
#include "maps/terrain_queries.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "objects/inventory.h"
#include "objects/map_kinds.h"
#include "objects/track_index.h"
#include "society/game_course.h"
#include "society/rituals.h"
#include "ui/message_line.h"

namespace {

constexpr int32_t DEED_BEAR_KILLED = 0x08;
// The lowest mood spirit_mood returns for the forest once the bear penalty applies.
constexpr int BEAR_PENALTY_FLOOR = -25;
constexpr int COURSE_EVENT_SPELL = 11;
constexpr int COURSE_EVENT_PLEASE_FOREST = 49;
constexpr uint8_t TERRAIN_ANT_HILL = 29;
constexpr uint8_t DRAWN_OPEN_GROUND = 32;
constexpr int KIND_FIRE = 8;
// The long task's interruption request that tells "Your task is interrupted."
constexpr int32_t TASK_INTERRUPTED = 2;

// For moods written outright: a value out of range stops at the limit, so -130 is stored as -100.
// moved_mood below treats the lower end differently.
int clamp_mood(int mood) { return std::clamp(mood, SPIRIT_MOOD_MIN, SPIRIT_MOOD_MAX); }

// A mood or a standing moved by a deed: above 100 it stays at 100, but
// pushed below -100 the spirit's anger is spent and it starts again at 0.
int moved_mood(int mood) {
    if (mood > SPIRIT_MOOD_MAX) return SPIRIT_MOOD_MAX;
    // For example -95 changed by -10 gives -105 and so 0, while 95 changed by 10 stops at 100.
    if (mood < SPIRIT_MOOD_MIN) return 0;
    return mood;
}

// The entries come from the index of spirit rows (in no order), so a mood
// change never walks the table; of two entries as near, the one first in
// the table wins, and on the world map the first one.
int nearest_index(int kind) {
    const bool world = is_world_map() != 0;
    // The starting distance is larger than any on a map, so the first matching entry is taken
    // whatever its distance.
    int best = -1, best_distance = 1 << 30;
    const int listed = spirit_rows_listed();
    for (int k = 0; k < listed; ++k) {
        const int i = spirit_listed_row(k);
        if (i < 0) continue;
        const MapObject& o = Data[i];
        if (o.TYPE != MK_SPIRIT || spirit_entry_kind(o) != kind) continue;
        // Distance is the larger of the two axis differences, so a diagonal step counts as one. On
        // the world map each entry gets 0, which leaves the choice to the tie rule below.
        const int d = world ? 0 : std::max(std::abs(int(o.x) - player_x), std::abs(int(o.y) - player_y));
        if (d < best_distance || (d == best_distance && i < best)) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

// The nearest entry, made at (x, y) with mood 0 when there is none; -1 on
// the world map or with no room.
int entry_or_new(int x, int y, int kind) {
    // An existing entry is used however far away it lies; (x, y) matters only when a new one has
    // to be made.
    const int i = nearest_index(kind);
    if (i >= 0) return i;
    return write_spirit_entry(kind, x, y, 0, 0, 0, 0);
}

// Set by hourly_spirits and consumed by spirit_mood_message, so the report is shown later than the
// hour's check that asked for it.
bool pending_feeling_report = false;

}  // namespace

// `out` receives a copy, zeroed when there is no entry, so changing it does not alter the table.
// The returned row is the way to the entry itself, -1 for none.
int nearest_spirit_entry(int kind, MapObject& out) {
    const int i = nearest_index(kind);
    out = i >= 0 ? Data[i] : MapObject{};
    return i;
}

// Writes all fields of an entry. One of the same kind on the same square is replaced, so repeated
// writes do not pile up rows; of several matches the lowest row is taken.
int write_spirit_entry(int kind, int x, int y, int mood, int appear_day, int32_t stirred_minute, uint8_t state) {
    if (is_world_map()) return -1;
    int at = -1;
    const int listed = spirit_rows_listed();
    for (int k = 0; k < listed; ++k) {
        const int i = spirit_listed_row(k);
        if (i < 0) continue;
        const MapObject& o = Data[i];
        if (o.TYPE == MK_SPIRIT && spirit_entry_kind(o) == kind && o.x == x && o.y == y && (at < 0 || i < at)) at = i;
    }
    // The staging object is shared: it is cleared, filled and inserted in one go, and nothing may
    // use it in between.
    MapObject& e = map_object_staging;
    clear_staging_object();
    e.x = uint16_t(x);
    e.y = uint16_t(y);
    e.TYPE = MK_SPIRIT;
    e.DATA = kind;
    set_spirit_entry_mood(e, clamp_mood(mood));
    e.day_stamp = int16_t(appear_day);
    e.time_stamp = stirred_minute;
    e.state = state;
    const int i = insert_map_object(at);
    return i >= 0 ? i : -1;
}

// Changes the stored mood of the nearest entry of the kind and returns the new value. Without an
// entry, as on the world map with none listed, the result is worked out from 0 and not kept.
int spirit_mood_add(int x, int y, int kind, int change) {
    const int i = entry_or_new(x, y, kind);
    const int mood = moved_mood((i >= 0 ? spirit_entry_mood(Data[i]) : 0) + change);
    if (i >= 0) set_spirit_entry_mood(Data[i], mood);
    // Counts each change, good or bad; hourly_spirits waits for more than 15 of them before it
    // asks for a feeling report.
    Plr.supercounter += 1;
    if (change > 0) {
        report_game_course_event(COURSE_EVENT_SPELL);
        if (kind == SPIRIT_KIND_FOREST) report_game_course_event(COURSE_EVENT_PLEASE_FOREST);
    }
    // The water's general standing moves by the same change and under the same limits as the local
    // mood: at -98, a change of -5 brings it to 0.
    if (kind == SPIRIT_KIND_WATER) Plr.Vesjhaltij = moved_mood(Plr.Vesjhaltij + change);
    return mood;
}

// Reading a mood can also create an entry, because entry_or_new makes one with mood 0 when the
// kind has none on a local map.
int spirit_mood(int x, int y, int kind) {
    const int i = entry_or_new(x, y, kind);
    const int mood = i >= 0 ? spirit_entry_mood(Data[i]) : 0;
    if (kind != SPIRIT_KIND_FOREST || !(Plr.plr_deed_flags & DEED_BEAR_KILLED)) return mood;
    // The kill weighs on the forest until its skull hangs in a pine: two
    // points a day, and while it weighs the forest reads -25 at worst.
    const int days = Plr.days_played - int(Plr.bear_kill_day);
    // Nothing is taken on the day of the kill or the day after. On day 5 a mood of 10 reads 10 -
    // 10 = 0; on day 30 a mood of 0 would read -60 and is held at -25. The stored mood stays as it
    // was.
    if (days <= 1) return mood;
    return std::max(mood - 2 * days, BEAR_PENALTY_FLOOR);
}

// Clearing the flag is enough: the penalty is worked out on each reading, so the forest's stored
// mood shows again at once and bear_kill_day can stay.
void spirit_bear_rite_done() { Plr.plr_deed_flags &= ~DEED_BEAR_KILLED; }

// The day kept here is what find_apparition_place checks to hold the same kind back for a while.
void spirit_mark_appearance(int x, int y, int kind, int day) {
    const int i = entry_or_new(x, y, kind);
    if (i >= 0) Data[i].day_stamp = int16_t(day);
}

// Both fields are needed: the state tells that the spirit was stirred, the time tells when.
// minutes_since_stirred reads them back, and a later stir restarts the count.
void spirit_stir(int x, int y, int kind) {
    const int i = entry_or_new(x, y, kind);
    if (i < 0) return;
    Data[i].time_stamp = Plr.total_minutes;
    Data[i].state = 1;
}

int minutes_since_stirred(int kind) {
    const int i = nearest_index(kind);
    if (i < 0 || !spirit_entry_stirred(Data[i])) return 0;
    // At least 1, so that a spirit stirred this very minute is not mistaken for one not stirred,
    // which gives 0. Callers test for `> 0`.
    return std::max(1, Plr.total_minutes - spirit_entry_stirred_minute(Data[i]));
}

const char* spirit_mood_word(int x, int y, int kind) {
    // The maids' word does not depend on a mood, so it is settled before an entry is looked up or
    // made.
    if (kind == SPIRIT_KIND_MAIDS) return ring_copy("flirty");
    const int standing = kind == SPIRIT_KIND_WATER ? Plr.Vesjhaltij : Plr.Methaltij;
    // Half of the general standing is added to the local mood: 20 with a standing of 30 gives 35,
    // which reads "pleased". The division drops fractions toward zero, so -5 counts as -2.
    const int v = spirit_mood(x, y, kind) + standing / 2;
    // The later test wins.
    const char* word = "calm";
    // The limits themselves belong to the milder word: -10 to 10 is "calm", and -25 is still
    // "upset".
    if (v < -10) word = "upset";
    if (v < -25) word = "angry";
    if (v < -50) word = "gloomy";
    if (v < -75) word = "furious";
    if (v > 10) word = "gentle";
    if (v > 25) word = "pleased";
    if (v > 50) word = "appreciative";
    if (v > 75) word = "appreciative and friendly";
    return ring_copy(word);
}

// Tells the player one feeling, of the forest or of the waters, whichever is stronger in either
// direction.
void spirit_feeling_report() {
    // Goes through spirit_mood, so the weight of a killed bear is felt here too.
    const int g = spirit_mood(player_x, player_y, SPIRIT_KIND_FOREST) + Plr.Methaltij / 2;
    MapObject water;
    if (nearest_spirit_entry(SPIRIT_KIND_WATER, water) < 0)
        write_spirit_entry(SPIRIT_KIND_WATER, player_x, player_y, 0, 0, 0, 0);
    const int w = spirit_entry_mood(water) + Plr.Vesjhaltij / 2;

    const char* forest = nullptr;
    // Zero counts as the good side. As in spirit_mood_word the last test that holds wins: 40
    // passes those for 5, 20 and 35 and ends as "comfortable and safe".
    if (g >= 0) {
        forest = "&You feel at ease.";
        if (g > 5) forest = "&You feel pleasant.";
        if (g > 20) forest = "&You feel comfortable.";
        if (g > 35) forest = "&You feel comfortable and safe.";
        if (g > 50) forest = "&You feel unity with the forest around.";
    } else {
        forest = "&You feel a bit uneasy.";
        if (g < -10) forest = "&You feel scared.";
        if (g < -20) forest = "&You feel frightened.";
        if (g < -35) forest = "!The forest around looks frightening.";
        if (g < -50) forest = "!The forest around looks extremely hostile.";
    }
    const char* waters = nullptr;
    if (w >= 0) {
        waters = "&You feel at ease.";
        if (w > 5) waters = "&You feel pleasant.";
        if (w > 20) waters = "&You sense a soothing wind.";
        if (w > 35) waters = "&You feel comfortable breeze on your face.";
        if (w > 50) waters = "&You feel unity with the waters around.";
    } else {
        waters = "&You feel a bit uneasy.";
        if (w < -10) waters = "&You feel scared.";
        if (w < -20) waters = "&You feel an angry wind passing by.";
        if (w < -35) waters = "&You feel strangely frightened about the waters around.";
        if (w < -50) waters = "!The waters around feel extremely hostile to you.";
    }
    // Strength is compared without sign: forest -30 against water 12 tells of the forest, "You
    // feel frightened". When both are equally strong the waters speak.
    show_message(std::abs(w) < std::abs(g) ? forest : waters);
    // Starts the count of mood changes over, so the next report needs another 16 or more.
    Plr.supercounter = 0;
    if (!skip_message_pauses) pause_prompt();
}

// Picks a saying by the forest's mood and, for a well-pleased forest with game nearby, replaces it
// with a promise telling what animal to seek and in which direction.
const char* forest_spirit_saying() {
    static const char* const base[3] = {
        "Appreciate what you are given and the forest will be pleased.",
        "The forest is fair to those who are fair to the the forest.",
        "Roam and hunt freely, but always remember that in the woods you are a guest in my house.",
    };
    static const char* const cross[3] = {
        "The time has come to close my gates and hide the trails from you.",
        "Don't be surprised if you find the animals evading your traps and your arrows.",
        "I will keep what is mine - the animals. You can keep what is yours - your empty hands.",
    };
    static const char* const kind[3] = {
        "My flock will roam on your path.",
        "The doors of my storehouses are open for you - take what you need.",
        "May your tracking be successful, your traps bountiful, and your arrows accurate!",
    };
    const int m = spirit_mood(player_x, player_y, SPIRIT_KIND_FOREST);
    // Moods from -4 to 2 keep this neutral line; the two tests below replace it outside that
    // range.
    const char* line = base[random_below(3)];
    if (m < -4) line = cross[random_below(3)];
    // Draws of 2, 3 and 4 all give the last line, so it comes three times in five and each of the
    // other two once in five.
    if (m > 2) line = kind[std::min(random_below(5), 2)];
    char* out = ring_copy(line);

    CreatureRecord game{};
    const GamePlace place = find_largest_game_nearby(game);
    // The place (0, 0) stands for no game found, and the plain saying is returned.
    if (place.x == 0 && place.y == 0) return out;
    const int form = random_below(3);
    // Only a mood of 15 or more earns a promise. The form is drawn before this test, so a random
    // number is used up even when no promise follows.
    if (m <= 14) return out;
    char animal[120];
    copy_text(animal, with_indefinite_article(creature_record_name(0, game)));
    const char* where = direction_word(direction_between(player_x, player_y, place.x, place.y));
    char* promise = next_ring_text();
    if (form == 0)
        format_text(promise, TEXT_RING_BYTES, "I promise you %s from my flock to be found in the %s.", animal, where);
    else if (form == 1)
        format_text(promise, TEXT_RING_BYTES, "Set your traps and wield your weapons, for there is %s in the %s for you.",
                    animal, where);
    else
        format_text(promise, TEXT_RING_BYTES, "Seek in the %s and %s you shall find.", where, animal);
    return promise;
}

namespace {

// The humans (the player included) within `reach` squares of the player.
int humans_within(int reach) {
    // Starts at one for the player, so a result of 1 means nobody else is near.
    int count = 1;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        // The first unused row is taken as the end of the table, so the scan relies on the rows in
        // use lying together at its start.
        if (o.TYPE == KIND_UNUSED) break;
        // A creature row at or above CRE_REF_BASE refers to a loaded creature, and the difference
        // is its slot, which the human test below needs. Lower values are passed over.
        if (o.TYPE != MK_CREATURE || o.DATA < CRE_REF_BASE) continue;
        if (std::max(std::abs(int(o.x) - player_x), std::abs(int(o.y) - player_y)) > reach) continue;
        if (cre_is_human(o.DATA - CRE_REF_BASE)) ++count;
    }
    return count;
}

// Looks at the whole square around the player, the player's own cell included: a reach of 3 covers
// 7 x 7 = 49 cells.
bool terrain_within(uint8_t code, int reach) {
    for (int y = player_y - reach; y <= player_y + reach; ++y)
        for (int x = player_x - reach; x <= player_x + reach; ++x)
            if (terrain_at(x, y) == code) return true;
    return false;
}

bool is_water(int x, int y) { return (terrain_flags_of(terrain_at(x, y)) & TF_WATER) != 0; }

// Remote spruce-and-moss forest with open ground around a fire.
bool maids_may_come() {
    // Every condition must hold: September to November, the sun below the horizon, no site within
    // 10 world cells, a fire beside the player and the right forest on the world map.
    if (Plr.month < 9 || Plr.month > 11) return false;
    if (weather.sun.degrees >= 0) return false;
    const int wx = plr_world_x(), wy = plr_world_y();
    if (site_within_radius(wx, wy, 10)) return false;
    if (!is_object_kind_next_to_player(KIND_FIRE)) return false;
    const int world = stored_world_terrain_at(wx, wy);
    return (world == 15 || world == 235) && (terrain_flags_of(world) & TF_CONIFEROUS);
}

// Needs at least 20 open cells in the 41 x 41 around the player, then a spot by the fire. The
// outputs are written only when a spot is found.
bool maids_place(int* out_x, int* out_y) {
    int open = 0;
    for (int y = player_y - 20; y <= player_y + 20; ++y)
        for (int x = player_x - 20; x <= player_x + 20; ++x)
            if (in_world_grid(x, y) && drawn_layer[map_index(x, y)] == DRAWN_OPEN_GROUND) ++open;
    if (open < 20) return false;
    bool found = false;
    for (int y = player_y - 2; y <= player_y + 2; ++y)
        for (int x = player_x - 2; x <= player_x + 2; ++x) {
            // Skips the player's cell and its eight neighbours, which leaves the 16 cells exactly
            // two steps away.
            if (std::max(std::abs(x - player_x), std::abs(y - player_y)) < 2) continue;
            if (!is_object_kind_adjacent(KIND_FIRE, x, y)) continue;
            if (terrain_flags_of(terrain_at(x, y)) & TF_OBSTACLE) continue;
            *out_x = x;
            *out_y = y;
            found = true;  // the last one found
        }
    return found;
}

bool forest_spirit_place(int* out_x, int* out_y) {
    // Leaves the hours from 21 through 4.
    if (Plr.hour >= 5 && Plr.hour <= 20) return false;
    if (site_within_radius(plr_world_x(), plr_world_y(), 5)) return false;
    if (!terrain_within(TERRAIN_ANT_HILL, 3)) return false;
    for (int y = player_y - 8; y <= player_y + 8; ++y)
        for (int x = player_x - 8; x <= player_x + 8; ++x) {
            // Keeps the spirit 4 to 8 squares away. The first fitting cell ends the search, so the
            // row 8 squares up is tried first, from its left end.
            if (std::max(std::abs(x - player_x), std::abs(y - player_y)) < 4) continue;
            if (!in_world_grid(x, y) || (terrain_flags_of(terrain_at(x, y)) & (TF_WATER | TF_OBSTACLE))) continue;
            *out_x = x;
            *out_y = y;
            return true;
        }
    return false;
}

bool water_folk_place(int* out_x, int* out_y) {
    // Leaves only the hours 23, 0 and 1.
    if (Plr.hour >= 2 && Plr.hour <= 22) return false;
    if (!plr_wears_no_armour()) return false;
    // A lone rock or islet: water on every side.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx || dy) && !is_water(player_x + dx, player_y + dy)) return false;
    for (int y = player_y - 3; y <= player_y + 3; ++y)
        for (int x = player_x - 3; x <= player_x + 3; ++x) {
            // The neighbours are all water by now, but they are skipped so that the water folk
            // appear two or three squares off and not right beside the player.
            if (std::max(std::abs(x - player_x), std::abs(y - player_y)) < 2) continue;
            if (!in_world_grid(x, y) || !is_water(x, y)) continue;
            *out_x = x;
            *out_y = y;
            return true;
        }
    return false;
}

}  // namespace

// Decides whether a spirit of the kind may show itself now and where. `x` and `y` are set only
// when the answer is true.
bool find_apparition_place(int kind, int* x, int* y) {
    if (is_world_map()) return false;
    MapObject entry;
    // A day of 0 means no appearance yet. After one on day 10 the kind stays away through day 12
    // and may come again on day 13.
    if (nearest_spirit_entry(kind, entry) >= 0 && spirit_entry_appear_day(entry) != 0 &&
        std::abs(Plr.days_played - spirit_entry_appear_day(entry)) < 3)
        return false;
    if (kind == SPIRIT_KIND_MAIDS && !maids_may_come()) return false;
    // The count includes the player, so more than 1 means that someone else is within 30 squares,
    // and spirits show themselves only to one alone.
    if (humans_within(30) > 1) return false;
    if (kind == SPIRIT_KIND_MAIDS) return maids_place(x, y);
    if (kind == SPIRIT_KIND_FOREST) return forest_spirit_place(x, y);
    if (kind == SPIRIT_KIND_WATER) return water_folk_place(x, y);
    return false;
}

// Creates the creature, puts it on the map and records the day. Returns 1 only if all of it
// worked, and 0 otherwise.
int spawn_apparition(int x, int y, int kind) {
    if (is_world_map() || !in_world_grid(x, y)) return 0;
    // The template is read from the shared CreScratch, so its home must be set after this call and
    // before the record is appended.
    creature_template(kind);
    if (CreScratch.cre_class == CRE_CLASS_FREE) return 0;
    CreScratch.home_x = world_x_of(x);
    CreScratch.home_y = world_y_of(y);
    const int ref = append_and_load_creature(CreScratch);
    if (ref == CRE_NO_CREATURE) return 0;
    if (put_object_on_map(MK_CREATURE, x, y, ref, 1) < 0) {
        const int slot = ref - CRE_REF_BASE;
        // The creature is already loaded but found no place on the map. Its slot is given back by
        // clearing both the reference and the class, or it would stay taken by a creature that
        // stands nowhere.
        CreSlotRefs[slot] = 0;
        Cre[slot].cre_class = CRE_CLASS_FREE;
        return 0;
    }
    // Stamped only after success, so a failed attempt does not start the days of waiting.
    spirit_mark_appearance(x, y, kind, Plr.days_played);
    return 1;
}

// Tries the maids, then the water folk, then the forest spirit, and stops at the first that
// appears, so at most one comes in an hour. An hour without a visit may ask for a feeling report
// instead.
void hourly_spirits() {
    if (!society_switch || is_world_map()) return;
    int x = 0, y = 0;
    bool spawned = false;
    // The forest maids come only to one awake by the fire; the water folk
    // and a stirred forest spirit come whether the player sleeps or not.
    if (!plr_asleep && plr_knowledge_bit(25, 0)) {
        const int stirred = minutes_since_stirred(SPIRIT_KIND_MAIDS);
        // Maids stirred less than ten hours ago are tried without a draw; otherwise the chance is
        // 1 in 36 each hour. The place must fit in either case.
        if (((stirred > 0 && stirred < 600) || random_below(36) == 0) &&
            find_apparition_place(SPIRIT_KIND_MAIDS, &x, &y))
            spawned = spawn_apparition(x, y, SPIRIT_KIND_MAIDS) != 0;
    }
    // One chance in three each hour. Stirring plays no part for the water folk.
    if (!spawned && plr_wears_no_armour() && random_below(3) == 0 && plr_knowledge_bit(135, 0) &&
        find_apparition_place(SPIRIT_KIND_WATER, &x, &y))
        spawned = spawn_apparition(x, y, SPIRIT_KIND_WATER) != 0;
    if (!spawned) {
        const int stirred = minutes_since_stirred(SPIRIT_KIND_FOREST);
        // The forest spirit does not come by chance: it must have been stirred within the last two
        // hours.
        if (stirred > 0 && stirred < 120 && find_apparition_place(SPIRIT_KIND_FOREST, &x, &y))
            spawned = spawn_apparition(x, y, SPIRIT_KIND_FOREST) != 0;
    }
    if (spawned) {
        show_message("&You feel strong presence of the spirits.");
        // A long task stops: the spirit is there to be met. It is an
        // interruption, not an attack.
        task_interrupt_request = TASK_INTERRUPTED;
        // Leaves before the night check, so a visit and a feeling report are not started in the
        // same hour.
        return;
    }
    const bool night = Plr.hour < 5 || Plr.hour >= 23;
    // The report waits for a night hour, 23 through 4, for at least 16 counted mood changes, and
    // for a place with no site within one world cell.
    if (night && Plr.supercounter > 15 && !site_within_radius(plr_world_x(), plr_world_y(), 1)) {
        pending_feeling_report = true;
        encounter_state = 3;
    }
}

void spirit_mood_message() {
    if (!pending_feeling_report) return;
    // Cleared before the report, which can pause for the player, so one request gives one report.
    pending_feeling_report = false;
    spirit_feeling_report();
}
