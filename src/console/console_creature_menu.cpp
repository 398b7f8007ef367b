// The console's creature menu ('0'): the creature at a chosen place is put
// through one test after another, each asked with a yes/no question. Most
// end the menu on a yes; a few go on to the next question.
#include "console/console_keys.h"

#include <string>
#include <vector>

#include "base/files.h"
#include "base/platform.h"
#include "body/attack_resolver.h"
#include "body/creature_fights.h"
#include "body/hit_wounds.h"
#include "console/console_steps.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_party.h"
#include "creatures/creature_society.h"
#include "creatures/creature_table.h"
#include "creatures/creature_traits.h"
#include "creatures/food_seeking.h"
#include "creatures/task_queue.h"
#include "maps/markers.h"
#include "maps/map_layers.h"
#include "objects/map_object_table.h"
#include "society/standing.h"
#include "society/village_debts.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

namespace {

constexpr int TASK_HUNT = 69;
constexpr int TASK_ROAST_MEAT = 110;
constexpr int TASK_COOK_CARRIED = 130;
constexpr int TASK_COME_TO_TALK = 150;
// Both party states are assigned to map_flags as the whole value, which drops whatever else stood
// there. MAP_FLAG_LEAVING is or-ed into the same field and leaves the other bits alone.
constexpr uint8_t PARTY_STATE_DEBT_TRY = 2;
constexpr uint8_t PARTY_STATE_JOINED = 3;
constexpr uint8_t MAP_FLAG_LEAVING = 0x10;
constexpr uint8_t SOCIAL_MOCKS = 0x02;
constexpr uint8_t BFDOM_FOLLOWS = 0x01;
constexpr int ESCORT_WAGE = 3;

// The normal and the mocking address of every meeting count that gives a
// new pair; the creature's own count and marks stay as they were.
void show_address_terms(int c) {
    CreatureRecord& cr = Cre[c];
    // The address terms are read off the live record, so the count and the social bits are changed
    // in place for the trial and must be put back before returning.
    const int32_t kept_meetings = cr.acquaintance;
    const uint8_t kept_social = cr.social_bits;
    // The first pass has the mocking bit cleared and the second has it set. Lines of the second
    // pass begin with ":" so the two lists can be told apart.
    for (int mocking = 0; mocking < 2; ++mocking) {
        if (mocking) cr.social_bits |= SOCIAL_MOCKS;
        else cr.social_bits &= uint8_t(~SOCIAL_MOCKS);
        std::vector<std::string> shown;
        // Counts 0 to 99 are tried in turn. A pair is shown only at the first count that gives it,
        // so if counts 0 to 4 gave the same pair, one line would stand for all five. The list of
        // shown pairs starts empty again for the mocking pass.
        for (int meetings = 0; meetings < 100; ++meetings) {
            cr.acquaintance = meetings;
            // The normal term is held in a string of its own before the second term is asked for,
            // so the second call cannot change it.
            const std::string normal = plr_address_term(c, 0);
            const std::string pair = normal + " / " + plr_address_term(c, 1);
            bool seen = false;
            for (const std::string& s : shown) seen = seen || s == pair;
            if (seen) continue;
            shown.push_back(pair);
            char text[CONSOLE_LINE_BYTES];
            format_text(text, sizeof text, "%s%s", mocking ? ":" : "", pair.c_str());
            show_message_as_is(text);
        }
    }
    cr.acquaintance = kept_meetings;
    cr.social_bits = kept_social;
}

// A companion's debt as it would stand had it asked the player to carry
// its goods.
void try_companion_debt(int c) {
    CreatureRecord& cr = Cre[c];
    // The gear is marked with 0 before the carried value is taken and with 1 only after the
    // creature has joined the party. pay_value therefore holds the value as it was before joining.
    cre_mark_companion_gear(c, 0);
    cr.wage_shortfall = 50.0f;
    cr.map_flags = PARTY_STATE_DEBT_TRY;
    cr.pay_value = cre_carried_value(c);
    cre_set_party_member(c);
    cre_mark_companion_gear(c, 1);
}

// The creature attacks whoever stands on the chosen square. A target of -1 means the player and is
// passed only when no creature is found there and the square is the player's own. An empty square,
// or the creature's own square, starts nothing.
void attack_chosen(int c) {
    int x = 0, y = 0;
    if (!console_choose_location(1, "", &x, &y)) return;
    const int target = creature_at(x, y);
    if (target >= 0 && target != c) cre_begin_attack(c, target, 0);
    else if (target < 0 && x == player_x && y == player_y) cre_begin_attack(c, -1, 0);
}

// Answering no is not neutral: it clears BFDOM_COMES_ALONG. A yes flips only the follow bit, so
// bfdom 0x04 becomes 0x05 with "set", and a second yes brings it back to 0x04 with "clred" and
// empties map_flags.
void toggle_follow(ConsoleLine& line, int c) {
    CreatureRecord& cr = Cre[c];
    if (!ask_yes_no("bfdom follow")) {
        cr.bfdom &= uint8_t(~BFDOM_COMES_ALONG);
        return;
    }
    cr.bfdom ^= BFDOM_FOLLOWS;
    if (cr.bfdom & BFDOM_FOLLOWS) {
        console_say(line, "set");
    } else {
        console_say(line, "clred");
        cr.map_flags = 0;
    }
}

// The creature is put into the village group of its home cell and loses its owner. Nothing changes
// when the home has no marker of its own or the marker belongs to no village.
void join_home_village(int c) {
    CreatureRecord& cr = Cre[c];
    const int slot = marker_slot(cr.home_x, cr.home_y);
    // The slot found may hold the marker of another cell, so its coordinates must equal the home
    // exactly before its village is used.
    if (slot < 0 || Markers[slot].world_x != cr.home_x || Markers[slot].world_y != cr.home_y) return;
    if (Markers[slot].village_id == 0) return;
    cre_set_group(c, Markers[slot].village_id);
    cr.owner = 0;
}

// Animals and people are switched by different fields. A creature that is not human only changes
// its owner between the player and 0, while a human joins or leaves the party through the party
// flags, map_flags and life bits, and its owner is not touched here.
void toggle_ownership(ConsoleLine& line, int c) {
    CreatureRecord& cr = Cre[c];
    if (cr.cre_class != CRE_CLASS_HUMAN) {
        if (cr.owner == OWNER_PLAYER) {
            cr.owner = 0;
            console_say(line, "wild!");
        } else {
            cr.owner = OWNER_PLAYER;
            console_say(line, "Yours!");
            console_say(line, "Player owned!");
        }
        return;
    }
    // A human already in the party leaves it. The three fields are cleared together so that none
    // of them still shows membership.
    if (cr.party_flags & PARTY_MEMBER) {
        cr.party_flags &= ~(PARTY_MEMBER | PARTY_WAITS);
        cr.map_flags = 0;
        cr.life_bits &= ~LIFE_IN_PARTY;
        return;
    }
    cre_set_party_member(c);
    // The joined state is written after cre_set_party_member, so it is the value that stands
    // whatever that call leaves in map_flags.
    cr.map_flags = PARTY_STATE_JOINED;
    if (ask_yes_no("Escortee?")) cre_make_escortee(c, ESCORT_WAGE);
    else cr.life_bits &= ~LIFE_ESCORTEE;
}

// The questions from "friendship?" on: a yes to either of the first two
// leads to "Faint?"; the menu then goes on unless "Faint?" was answered yes.
bool befriend_or_faint(int c) {
    CreatureRecord& cr = Cre[c];
    // "foeship?" is asked only after a no to "friendship?", but "Faint?" follows in every case.
    // Friendship stops at 255, so another yes there does not wrap it to 0.
    if (ask_yes_no("friendship?")) {
        if (cr.friendship < 255) ++cr.friendship;
    } else if (ask_yes_no("foeship?")) {
        cre_make_foe(c);
    }
    if (!ask_yes_no("Faint?")) return false;
    cr.body_state = 4;
    return true;
}

}  // namespace

// The questions run in a fixed order, and each one is reached only if no earlier yes has ended the
// menu. A yes to "flush?", "aantele?", "plridentity string" or "cubgenerate" acts and goes on, so
// several of these can be combined in one run.
void run_creature_menu(ConsoleLine& line) {
    int x = 0, y = 0;
    if (!console_choose_location(1, "", &x, &y)) return;
    const int c = creature_at(x, y);
    // The slot is tested before Cre is indexed, since creature_at gives a negative number for a
    // square without a creature.
    if (c < 0 || c >= CRE_SLOTS) {
        console_say(line, "nope!");
        return;
    }
    CreatureRecord& cr = Cre[c];
    console_say(line, "onko_taistelutilanne: %d", plr_count_adjacent_fighters(c, 0));

    if (ask_yes_no("burden")) {
        lynx_burden(c);
        return;
    }
    if (ask_yes_no("flush?")) cre_store_goods(c);
    if (ask_yes_no("aantele?")) cre_make_sound(c);
    if (ask_yes_no("break a leg?")) {
        // The last but one argument is drawn as 0 or 1, so the side of the wound changes from one
        // try to the next.
        cre_inflict_wound(c, 3, 18, 13, random_below(2), -1001);
        return;
    }
    if (ask_yes_no("Comp debt try?")) {
        try_companion_debt(c);
        return;
    }
    if (ask_yes_no("Varasta?")) {
        cre_snatch_player_items(c, 0);
        return;
    }
    if (ask_yes_no("Saalista?")) {
        // Here and in the task tests below, the present task is popped before the new one is
        // given, so the new one does not have to wait behind it.
        pop_task(c, -1);
        cr.sound_cooldown = 0;
        ravinnonhankinta(c, 0);
        return;
    }
    if (ask_yes_no("Metsasta?")) {
        pop_task(c, -1);
        cr.main_task = TASK_HUNT;
        return;
    }
    if (ask_yes_no("Paista lihaa?")) {
        pop_task(c, -1);
        push_task(c, TASK_ROAST_MEAT, 150);
        // The second task is pushed only when the search finds a slot; -1000 is its answer for
        // none. Without one the creature gets the roasting task alone.
        if (cre_find_requisite_slot(c) != -1000) push_task(c, TASK_COOK_CARRIED, 150);
        return;
    }
    if (ask_yes_no("Rosmoa?")) {
        pop_task(c, -1);
        push_task(c, TASK_COME_TO_TALK, 50);
        return;
    }
    if (ask_yes_no("plridentity string")) {
        const std::string normal = plr_address_term(c, 0);
        console_say(line, "normal: %s - mock: %s", normal.c_str(), plr_address_term(c, 1));
    }
    if (ask_yes_no("plraddress")) {
        show_address_terms(c);
        return;
    }
    if (ask_yes_no("pakene?")) {
        cre_begin_escape(c, -1, 0);
        return;
    }
    if (ask_yes_no("pukeudu?")) {
        cr.dress_bits |= DRESS_MARK;
        return;
    }
    if (ask_yes_no("cubgenerate")) console_say(line, "%d", cre_spawn_kin(c, 1));
    if (ask_yes_no("Poistu alueelta?")) {
        cr.map_flags |= MAP_FLAG_LEAVING;
        return;
    }
    if (ask_yes_no("hyokkaa?")) {
        attack_chosen(c);
        return;
    }
    if (ask_yes_no("fcover")) {
        cr.cre_flags |= CRE_AWAY;
        return;
    }
    if (ask_yes_no("rauhoitu?")) {
        cr.alarm_value = 0;
        cre_calm_down(c);
        return;
    }
    if (ask_yes_no("syo?")) {
        cr.sound_cooldown = 0;
        pop_task(c, -1);
        cre_eat_carried_food(c, 1);
        return;
    }
    // Only a yes to "Faint?" ends the menu here. Otherwise the follow question comes next, and a
    // no to that one still changes the record.
    if (befriend_or_faint(c)) return;
    toggle_follow(line, c);
    if (ask_yes_no("yhteisoelain?")) join_home_village(c);
    if (ask_yes_no("kumppanuus toggle?")) toggle_ownership(line, c);
}
