/*
 * Answers what village code asks about people: who belongs to a group, who stands nearest the
 * player, who holds a role or mark. Most group questions follow one path: a row from the turn
 * index leads to its map object, slot_of turns that into a creature slot, and the record in Cre
 * decides. The membership test gates the nearest-member searches and everything done with roles.
 * Roles live as bits in each member's soc_value, and asking about a role can hand it out, so that
 * question may change records.
 */
#include "creatures/creature_society.h"

#include <algorithm>
#include <cstdlib>

#include "base/debug_log.h"
#include "base/platform.h"
#include "base/stubs.h"
#include "creatures/creature_files.h"
#include "creatures/creature_inventory.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_record.h"
#include "creatures/creature_traits.h"
#include "creatures/creature_turn_index.h"
#include "creatures/task_queue.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "objects/inventory.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "ui/message_line.h"

namespace {

constexpr uint8_t STATUS_TRADER = 5;
constexpr uint8_t NO_HOME_CULTURE = 255;
constexpr uint8_t MOVE_FLEEING = 4;
constexpr uint8_t MAP_FLAG_OUT_OF_SOCIETIES = 0x04;
constexpr int ROLE_LIST_SIZE = 100;

// DATA holds the slot shifted up by CRE_REF_BASE. Other objects and slots out of the table give
// -1, which callers must test before indexing Cre.
int slot_of(const MapObject& o) {
    if (o.TYPE != MK_CREATURE) return -1;
    const int slot = o.DATA - CRE_REF_BASE;
    return cre_slot_valid(slot) ? slot : -1;
}

// The social marks are bits of social_bits beside the spirits' 0x01.
uint8_t social_bit(int mark) {
    switch (mark) {
    case CRE_MARK_NUISANCE: return 0x02;  // mocks the player
    case CRE_MARK_TRAVELLER: return 0x04;
    case CRE_MARK_ACQUAINTANCE: return 0x08;
    case CRE_MARK_NOT_TRADING: return 0x10;
    case CRE_MARK_TRADED_WITH: return 0x20;
    // An unknown mark has no bit, so asking for it answers 0 and setting it changes nothing.
    default: return 0;
    }
}

// Sleep is not covered here; callers that need someone awake also test move_mode.
bool up(const CreatureRecord& c) { return c.body_state != 3 && c.body_state != 4; }

int distance_to_player_of(const MapObject& o) {
    // A diagonal step counts as one: offsets of 3 and -5 give 5.
    return std::max(std::abs(int(o.x) - player_x), std::abs(int(o.y) - player_y));
}

// The questions below walk the rows that the turn index keeps (in the
// table's order), not the whole table: several are asked in every person's
// turn. Only a person is of a society, and only a creature's making makes
// one, so the people's rows are all they read.
bool member_of(int slot, int society) {
    // Group 0 means no group, so it must never match the many records whose lauma is 0.
    return society != 0 && Cre[slot].lauma == society && cre_is_society_member(slot);
}

// A list of members, kept in the order they were found.
struct RoleList {
    int slot[ROLE_LIST_SIZE];
    int count = 0;
    void add(int s) {
        // Entries past the 100th are dropped, which keeps count a valid bound for the array.
        if (count < ROLE_LIST_SIZE) slot[count++] = s;
    }
};

}  // namespace

// ------------------------------------------------------------ societies

int cre_is_society_member(int creature) {
    if (!cre_slot_valid(creature)) return 0;
    const CreatureRecord& c = Cre[creature];
    if (c.cre_class != CRE_CLASS_HUMAN || c.lauma == 0 || c.cre_status == STATUS_TRADER) return 0;
    if (cre_is_companion(creature)) return 0;
    if ((c.map_flags & MAP_FLAG_OUT_OF_SOCIETIES) || (c.party_flags & PARTY_MEMBER)) return 0;
    return 1;
}

// Differs from cre_is_society_member: it also refuses the tied and those in MOVE_FLEEING, but does
// not look at map_flags or party_flags. The two can disagree about one person.
int cre_is_villager(int creature) {
    if (!cre_slot_valid(creature)) return 0;
    const CreatureRecord& c = Cre[creature];
    if (c.cre_class != CRE_CLASS_HUMAN || c.lauma == 0 || c.cre_status == STATUS_TRADER) return 0;
    if (c.cre_status == CRE_STATUS_TIED || c.move_mode == MOVE_FLEEING) return 0;
    return cre_is_companion(creature) ? 0 : 1;
}

int count_group_on_map(int group) {
    if (group == 0) return 0;
    int n = 0;
    // Walks the slots, not the people's rows, and counts any class of creature, so animals,
    // traders and companions sharing the group id are included.
    for (int c = 0; c < CRE_SLOTS; ++c)
        if (CreSlotRefs[c] != 0 && Cre[c].cre_class != 0 && Cre[c].lauma == group && Cre[c].move_mode != MOVE_MODE_DEAD)
            ++n;
    return n;
}

int find_society_witness(int society) {
    int best = CRE_NO_CREATURE, best_d = 0;
    for (int row : people_rows()) {
        const MapObject& o = Data[row];
        const int slot = slot_of(o);
        if (slot < 0 || !member_of(slot, society)) continue;
        const CreatureRecord& c = Cre[slot];
        if (!up(c) || c.move_mode == MOVE_MODE_ASLEEP) continue;
        if (!cre_can_see_point_from(slot, o.x, o.y, player_x, player_y)) continue;
        // A witness in the player's view ends the search at once, even when a nearer one out of
        // view was already found.
        if (is_in_view(o.x, o.y)) return slot;
        const int d = distance_to_player_of(o);
        if (best == CRE_NO_CREATURE || d < best_d) {
            best = slot;
            best_d = d;
        }
    }
    return best;
}

int find_nearest_society_member(int society) {
    int best = CRE_NO_CREATURE, best_d = 0;
    // Every person of a village asks it in each turn: a row no nearer than
    // the best found is passed over before its record is read.
    for (int row : people_rows()) {
        const MapObject& o = Data[row];
        const int d = distance_to_player_of(o);
        // Skipping equal distances leaves a tie with the earlier row. cre_is_nearest_of_society
        // relies on the same rule.
        if (best != CRE_NO_CREATURE && d >= best_d) continue;
        const int slot = slot_of(o);
        if (slot < 0 || !member_of(slot, society)) continue;
        const CreatureRecord& c = Cre[slot];
        if (!up(c) || c.move_mode == MOVE_MODE_ASLEEP) continue;
        best = slot;
        best_d = d;
    }
    return best;
}

int cre_is_nearest_of_society(int creature) {
    // A child never gets 1, yet the loop below still counts children as rivals. When an awake
    // child is nearest, no grown member gets 1 either.
    if (!cre_is_society_member(creature) || Cre[creature].cre_status == STATUS_CHILD) return 0;
    // The person is the nearest member unless an awake member stands
    // nearer the player, or as near in an earlier row (the nearest is the
    // first of the nearest): the first such one found settles it.
    const CreatureRecord& me = Cre[creature];
    const int own = cre_datapos(creature);
    // Without a row of its own the creature has no position, and Data[own] must not be read.
    if (own < 0 || !up(me) || me.move_mode == MOVE_MODE_ASLEEP) return 0;
    const int own_d = distance_to_player_of(Data[own]);
    for (int row : people_rows()) {
        const MapObject& o = Data[row];
        const int d = distance_to_player_of(o);
        // With own row 20 at distance 4, a member at distance 4 in row 12 wins, while one in row
        // 30 is passed over.
        if (row == own || d > own_d || (d == own_d && row > own)) continue;
        const int slot = slot_of(o);
        if (slot < 0 || slot == creature || !member_of(slot, me.lauma)) continue;
        const CreatureRecord& c = Cre[slot];
        if (up(c) && c.move_mode != MOVE_MODE_ASLEEP) return 0;
    }
    return 1;
}

int society_member_distance(int society) {
    // The start value is also a ceiling: a member 1200 squares away would still read as 1000.
    int best = 1000;
    for (int row : people_rows()) {
        const MapObject& o = Data[row];
        const int slot = slot_of(o);
        if (slot >= 0 && member_of(slot, society)) best = std::min(best, distance_to_player_of(o));
    }
    return best;
}

int find_unpaid_server(int group) {
    for (int row : creature_rows()) {
        const MapObject& o = Data[row];
        const int slot = slot_of(o);
        // Compares lauma directly with no membership test, so a trader or companion of the group
        // can be found too.
        if (slot >= 0 && Cre[slot].lauma == group && (Cre[slot].life_bits & LIFE_AWAITS_PAY)) return slot;
    }
    return CRE_NO_CREATURE;
}

// ------------------------------------------------------------ social roles

int cre_has_socrole(int creature, int role) {
    if (role < 0 || role > 7 || !cre_is_society_member(creature)) return 0;
    const uint8_t bit = uint8_t(1u << role);
    if (Cre[creature].soc_value & bit) return 1;
    const int group = Cre[creature].lauma;
    for (int row : people_rows()) {
        const MapObject& o = Data[row];
        const int slot = slot_of(o);
        // Any other holder settles it, even one asleep or down, and nothing is handed out.
        if (slot >= 0 && slot != creature && member_of(slot, group) && (Cre[slot].soc_value & bit)) return 0;
    }
    // The answer stays 0 even if this creature has just been chosen; the next call finds its bit
    // and returns 1.
    assign_socrole(group, role);
    return 0;
}

void assign_socrole(int group, int role) {
    if (role < 0 || role > 7) return;
    const uint8_t bit = uint8_t(1u << role);
    RoleList all, grown, men, chosen;
    for (int row : people_rows()) {
        const MapObject& o = Data[row];
        const int slot = slot_of(o);
        // Those who are down neither receive a role nor count toward the number wanted.
        if (slot < 0 || !member_of(slot, group) || !up(Cre[slot])) continue;
        const uint8_t status = Cre[slot].cre_status;
        all.add(slot);
        if (status == STATUS_CHILD) continue;
        grown.add(slot);
        if (status == STATUS_WOMAN) continue;
        men.add(slot);
        // The men list only leaves out the child and woman statuses, so role 0 checks the sex
        // separately.
        if (role == 0 && !cre_is_female(slot)) chosen.add(slot);
        if (role == 2 && cre_has_two_weapons(slot)) chosen.add(slot);
    }
    // Role 2 goes to a third of the members who are up: 10 give 3, while 2 give 0, raised to 1.
    int wanted = role == 1 ? 2 : role == 2 ? std::max(1, all.count / 3) : 1;
    wanted = std::min(wanted, all.count);
    char text[120];
    // The role's own candidates first, then the men, the grown-ups and
    // everybody, each list from its end.
    for (const RoleList* list : {&chosen, &men, &grown, &all}) {
        for (int i = list->count - 1; i >= 0 && wanted > 0; --i) {
            CreatureRecord& c = Cre[list->slot[i]];
            // The lists overlap, so this stops one person being counted twice. Earlier holders do
            // not lower the number wanted, so calling this while the role is held adds further
            // holders.
            if (c.soc_value & bit) continue;
            c.soc_value |= bit;
            --wanted;
            if (debug_messages_on) {
                format_text(text, sizeof text, "Socrole %d for %.*s", role, int(sizeof c.name), c.name);
                debug_message(text);
            }
        }
    }
}

void cre_drop_socroles(int creature) {
    if (!cre_is_society_member(creature)) return;
    // Copied first, because the loop may clear this creature's own bits before it reaches the
    // others.
    const uint8_t held = Cre[creature].soc_value;
    const int group = Cre[creature].lauma;
    if (held == 0) return;
    for (int row : people_rows()) {
        const MapObject& o = Data[row];
        const int slot = slot_of(o);
        // Only the roles this creature held are cleared: held 0x05 turns a member's 0x07 into
        // 0x02. With no holder left, a later cre_has_socrole hands the role out afresh.
        if (slot >= 0 && member_of(slot, group)) Cre[slot].soc_value &= uint8_t(~held);
    }
    // Covers a creature that has no row among the people.
    Cre[creature].soc_value &= uint8_t(~held);
}

// ------------------------------------------------------------ who a creature is

uint32_t cre_sotu(int creature) { return cre_slot_valid(creature) ? Cre[creature].sotu : 0; }

int cre_culture(int creature) {
    if (!cre_slot_valid(creature)) return -1;
    const uint8_t culture = Cre[creature].home_culture;
    // Culture 0 is a real code, so absence has to be -1.
    return culture == NO_HOME_CULTURE ? -1 : culture;
}

int cre_group_id(int creature) { return cre_slot_valid(creature) ? Cre[creature].lauma : 0; }

int cre_meeting_count(int creature) {
    // A negative acquaintance reads as no meetings.
    return cre_slot_valid(creature) ? std::max<int32_t>(0, Cre[creature].acquaintance) : 0;
}

int cre_has_social_mark(int creature, int mark) {
    if (!cre_slot_valid(creature)) return 0;
    return (Cre[creature].social_bits & social_bit(mark)) ? 1 : 0;
}

void cre_set_social_mark(int creature, int mark) {
    if (cre_slot_valid(creature)) Cre[creature].social_bits |= social_bit(mark);
}

// ------------------------------------------------------------ groups on the map

int cre_take_stored_goods(int creature, int* ids, int* counts, int capacity) {
    // Both arrays must have room for capacity entries.
    if (!cre_slot_valid(creature) || capacity <= 0) return 0;
    CreatureRecord& c = Cre[creature];
    int n = 0;
    for (int s = 0; s < CRE_INV_SLOTS && n < capacity; ++s) {
        if (c.inv_id[s] == 0 || c.inv_count[s] == 0 || !(c.inv_state[s] & CRE_GOODS_NOT_OWN)) continue;
        // The id is noted before the taking, which may empty the slot. If nothing comes out, n
        // stays put and the next stack overwrites this entry, so only entries below the returned
        // number count.
        ids[n] = c.inv_id[s];
        counts[n] = cre_take_from_slot(creature, s, c.inv_count[s]);
        if (counts[n] > 0) ++n;
    }
    return n;
}
