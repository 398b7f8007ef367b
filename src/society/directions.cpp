// Directions, the village's water supply and sage, and the sage's healing.
#include "society/directions.h"

#include <algorithm>
#include <cstdlib>

#include "base/platform.h"
#include "base/files.h"
#include "body/wounds.h"
#include "creatures/creature_record.h"
#include "creatures/creature_files.h"
#include "creatures/creature_traits.h"
#include "creatures/culture_goods.h"
#include "game/player.h"
#include "game/player_words.h"
#include "maps/culture_regions.h"
#include "maps/map_layers.h"
#include "maps/terrain_queries.h"
#include "maps/terrain_types.h"
#include "maps/world_files.h"
#include "society/chat_screen.h"
#include "society/conversation.h"
#include "society/standing.h"
#include "society/standing_talk.h"
#include "society/talk_topics.h"

namespace {

// Answers the player's questions about the land and its people, and treats the player's wounds.
// The speaker is the creature in talk.talk_target, and its talk_value decides both whether it can
// help and how far its knowledge reaches. Villages, lakes and caves are searched for in the stored
// world terrain, water on the local map, and a sage among the creature slots; the answers are then
// spoken and new choices offered through the talk box. Healing raises only the care levels in
// Plr.wounds and ends the talk.
constexpr uint8_t STATUS_UNAVAILABLE = 5;
// A talk_value of 3 gives a side of 300, which reaches 150 cells each way from the player.
constexpr int SEARCH_SIDE = 100;  // a square of this side for each step of knowledge
// Sides of the inner square that is left out: 5 starts the search at ring 3, 100 at ring 51. A
// speaker with a talk_value of 1 reaches only ring 50, so it knows of no distant village.
constexpr int NEAR_INNER = 5, DISTANT_INNER = 100;

CreatureRecord& speaker() { return Cre[talk.talk_target]; }

bool marked_companion(const CreatureRecord& c) {
    return (c.party_flags & PARTY_MEMBER) || (c.life_bits & LIFE_IN_PARTY) || (c.life_bits & LIFE_ESCORTEE);
}

bool player_has_wounds() {
    for (int s = 0; s < PLR_WOUND_SLOTS; ++s)
        if (Plr.wounds[PW_KIND][s] != 0) return true;
    return false;
}

// A number 0..n-1 drawn again until it differs from a first draw (the
// tenth try is taken as it is).
int redrawn_below(int n) {
    // With n at 1 both draws are always equal, and the limit on tries is what ends the loop.
    const int first = random_below(n);
    int second = random_below(n);
    for (int tries = 1; second == first && tries < 10; ++tries) second = random_below(n);
    return second;
}

void offer_directions_again() {
    chat_options_clear();
    chat_option_add("\"Well, do you know about ... ?\"", "[DIRECTIONS]");
}

}  // namespace

// A knowledge of 1, 0 or below gets the last remark.
const char* region_remark(int knowledge) {
    if (knowledge >= 5) return "I'm familiar with this region and I'm pretty sure of it.";
    switch (knowledge) {
    case 2: return "But I really haven't wandered too far from here.";
    case 3: return "It might be that someone else would know better.";
    case 4: return "And I've been wandering around here a lot.";
    default: return "This is strange region to me too.";
    }
}

// When nothing is found, found_x and found_y are left as they were, so callers must look at the
// result first.
bool find_world_code(int wx, int wy, int code, int inner, int outer, int& found_x, int& found_y) {
    const int first = inner / 2 + 1;  // the ring just outside the inner square
    const int last = outer / 2;
    // Farther than this every ring lies outside the world.
    const int reach = std::max(std::max(wx, WORLD_W - 1 - wx), std::max(wy, WORLD_H - 1 - wy));
    const uint8_t want = uint8_t(code);
    for (int r = first; r <= std::min(last, reach); ++r) {
        const int top = wy - r, bottom = wy + r;
        const int left = std::max(wx - r, 0), right = std::min(wx + r, WORLD_W - 1);
        for (int y = std::max(top, 0); y <= std::min(bottom, WORLD_H - 1); ++y) {
            const uint8_t* row = &stored_world_terrain[map_index(0, y)];
            // The top and bottom rows belong to the ring in full, the rows between them only with
            // their two end cells. Cells further in were already looked at by a smaller ring or
            // lie in the inner square.
            if (y == top || y == bottom) {
                for (int x = left; x <= right; ++x)
                    if (row[x] == want) {
                        found_x = x;
                        found_y = y;
                        return true;
                    }
                continue;
            }
            for (int x : {wx - r, wx + r})
                if (x >= 0 && x < WORLD_W && row[x] == want) {
                    // The side columns are not clipped to the world beforehand, hence the range
                    // test before row[x] is read.
                    found_x = x;
                    found_y = y;
                    return true;
                }
        }
    }
    return false;
}

bool find_water_supply(int& x, int& y) {
    if (is_world_map()) return false;
    const MapRect cell = world_cell_local_rect(plr_world_x(), plr_world_y());
    bool found = false;
    for (int ly = cell.y; ly < cell.y + cell.h; ++ly)
        for (int lx = cell.x; lx < cell.x + cell.w; ++lx) {
            if (!(TerrainTypes[terrain_at(lx, ly)].flags & TF_WATER)) continue;
            // Each later row with water overwrites the answer. With water at (12, 4), (15, 4) and
            // (9, 7), the first row gives (12, 4) and the last one replaces it with (9, 7).
            x = lx;
            y = ly;
            found = true;
            break;  // the leftmost of this row; a lower row replaces it
        }
    return found;
}

// For kinds outside the ailment range, untreated means a random level from 2 to 4, and a level of
// 1 to 4 rises by one. Ailments rise by 2 with no chance involved, so an untreated one gets 2.
// From 5 on, neither changes.
int healed_care(int kind, int care) {
    if (kind < AILMENT_FIRST || kind > AILMENT_LAST) {
        if (care == 0) return redrawn_below(3) + 2;
        return care < 5 ? care + 1 : care;
    }
    return care < 5 ? care + 2 : care;
}

// ------------------------------------------------------------ the talk

void directions_menu() {
    reset_npc_talk_box();
    const CreatureRecord& c = speaker();
    // Only one of the village's own people is asked after its water: not
    // the people of a camp, whose group is no village.
    if (talks_for_a_village(talk.talk_target) && is_world_site_at(plr_world_x(), plr_world_y(), 1))
        chat_option_add("\"Where is your village water supply?\"", "[LOOKING FOR WELL]");
    if (c.talk_value > 0) {
        chat_option_add("\"I'm looking for a village.\"", "[LOOKING FOR VILLAGE]");
        chat_option_add("\"I need to find a lake.\"", "[LOOKING FOR LAKE]");
        chat_option_add("\"Are there any caves around here?\"", "[LOOKING FOR CAVE]");
    } else {
        npc_say("Sorry, but I can't help you with any directions.");
        npc_say(region_remark(c.talk_value));
    }
    // Asks the question only if there is something to choose. A speaker who knows no directions
    // may still have the water supply to offer, so this can follow the apology above.
    for (const ChatOption& o : ChatOptions)
        if (o.text[0]) {
            npc_say("What do you need to know?");
            break;
        }
}

void give_directions(int world_code, const char* kind_name, int distant) {
    const CreatureRecord& c = speaker();
    const int wx = plr_world_x(), wy = plr_world_y();
    int fx = 0, fy = 0;
    // A talk_value of zero or less skips the search and ends in the same answer as a search
    // without result.
    const bool found = c.talk_value > 0 && find_world_code(wx, wy, world_code, distant ? DISTANT_INNER : NEAR_INNER,
                                                           SEARCH_SIDE * c.talk_value, fx, fy);
    if (!found) {
        reset_npc_talk_box();
        npc_say("I have no idea if there are any.");
        npc_say(region_remark(c.talk_value));
        offer_directions_again();
        return;
    }
    char text[400];
    format_text(text, sizeof text, "There is a %s in the %s %s.", kind_name,
                direction_word(direction_between(wx, wy, fx, fy)), place_phrase(fx, fy));
    npc_say(text);
    // The larger of the two differences is the same measure as the ring number in find_world_code,
    // so the cell told of is also the nearest by this distance.
    const int distance = std::max(std::abs(fx - wx), std::abs(fy - wy));
    format_text(text, sizeof text, "It is %s.", distance_text(distance, 0, 0, 0, 8 | 2));
    npc_say(text);
    if (world_code != 239) return;
    format_text(text, sizeof text, "It is %s village.", culture_name(world_culture_at(fx, fy)));
    npc_say(text);
    if (!distant) {
        // A nearby village leaves only the question for more distant ones, which leads back here
        // with distant set; that answer then offers the general question again.
        chat_options_clear();
        chat_option_add("\"Yes, I know. How about more distant settlements?\"", "[LOOKING FOR DISTANT VILLAGE]");
        return;
    }
    offer_directions_again();
}

void water_supply_answer() {
    int x = 0, y = 0;
    if (!find_water_supply(x, y)) {
        npc_say("We don't really have a water supply here within the village.");
        return;
    }
    char text[300];
    format_text(text, sizeof text, "Our water supply is %s.", near_distance_text(x, y));
    npc_say(text);
}

void sage_answer() {
    const int p = talk.talk_target;
    const int32_t village = speaker().lauma;
    for (int i = 0; i < CRE_SLOTS; ++i) {
        const CreatureRecord& c = Cre[i];
        // The speaker never names itself, and a sage counts only if its lauma equals the
        // speaker's. The first slot that fits is the answer.
        if (i == p || c.cre_class != CRE_CLASS_HUMAN || c.cre_status != STATUS_SAGE || c.lauma != village) continue;
        if (c.move_mode == MOVE_MODE_DEAD || c.cre_status == STATUS_UNAVAILABLE) continue;
        // A sage who travels with the player is not named as the village's own.
        if (cre_is_companion(i) || marked_companion(c)) continue;
        // One byte more than the field, so that a name filling it entirely still has room for the
        // closing zero.
        char name[sizeof c.personal_name + 1];
        copy_field(name, sizeof name, c.personal_name, sizeof c.personal_name);
        char text[200];
        format_text(text, sizeof text, "Yes. We have our %s.", name);
        npc_say(text);
        where_is(int32_t(c.sotu));
        return;
    }
    npc_say("No, unfortunately not.");
}

// The standing decides only whether help is offered in words. The choice is there for any wounded
// player, and a refusal comes from heal_player.
void healing_offer() {
    if (!player_has_wounds()) return;
    if (talk_standing.overall_level > 2) npc_say("I could try to help you with those injuries.");
    chat_option_add("\"Please, do heal me.\"", "[HEALING]");
}

void heal_player() {
    // 1. A player in low standing is refused.
    if (low_standing_refusal()) return;
    emote_box(1, "carefully examines your condition and starts treating your wounds and ailments.");
    for (int s = 0; s < PLR_WOUND_SLOTS; ++s) {
        const int kind = Plr.wounds[PW_KIND][s];
        if (kind == 0) continue;
        // The kind stays in place, so the wound itself is not removed; only its care level
        // changes.
        Plr.wounds[PW_CARE][s] = uint8_t(healed_care(kind, Plr.wounds[PW_CARE][s]));
    }
    npc_say("I've done the best I can for you. The time will show how well I succeeded. Try to rest now.");
    talk.end_now = 1;
    emote_box(0, "");
}
