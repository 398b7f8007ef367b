// The party stack put down after a map change.
#include "creatures/party_stack.h"

#include <cstring>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "maps/map_change.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"

namespace {

constexpr int DIR_DX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int DIR_DY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

void party_note(const char* text) { debug_log("party!", text); }

bool square_taken_by_creature(int x, int y) {
    for (const MapObject& o : Data)
        if (o.TYPE == MK_CREATURE && o.x == x && o.y == y) return true;
    return false;
}

// The first square around the player on which a companion can stand: open
// ground with no creature; the square east of the player when none is.
void companion_square(int& x, int& y) {
    // The order of the direction tables sets the preference: with the player at (10, 10), the
    // square (11, 10) is tried first, then (11, 9), and so on counter-clockwise.
    for (int d = 0; d < 8; ++d) {
        const int cx = player_x + DIR_DX[d], cy = player_y + DIR_DY[d];
        if (terrain_is_open(terrain_at(cx, cy)) && !square_taken_by_creature(cx, cy)) {
            x = cx;
            y = cy;
            return;
        }
    }
    x = player_x + 1;
    y = player_y;
}

// True once the entry is on the map; on false the caller keeps it on the stack. For creatures and
// carcasses the map object carries the slot reference from loading, not the number in e.data.
bool put_entry(const PartyEntry& e) {
    if (e.kind == MK_CREATURE || e.kind == MK_CARCASS) {
        const int ref = cre_load_into_slot(e.data, 0);
        if (ref == CRE_NO_CREATURE) {
            char text[100];
            format_text(text, sizeof text, "could not load creature %d: kept on the stack", e.data);
            party_note(text);
            return false;
        }
        int x = player_x, y = player_y;
        if (e.kind == MK_CREATURE) companion_square(x, y);
        if (put_object_on_map(e.kind, x, y, ref, 1) >= 0) return true;
        // Loading has already taken a slot, so a failed placement must release it. Otherwise the
        // entry kept on the stack would leave a loaded creature behind with no object on the map.
        CreSlotRefs[ref - CRE_REF_BASE] = 0;
        Cre[ref - CRE_REF_BASE].cre_class = 0;
        return false;
    }
    // The cap holds for MK_PARTY_ENTRY alone: an amount of 45 becomes 30, while other kinds keep
    // theirs.
    const int amount = e.kind == MK_PARTY_ENTRY && e.amount > 30 ? 30 : e.amount;
    return put_object_on_map(e.kind, player_x, player_y, e.data, amount) >= 0;
}

}  // namespace

void unpack_party_stack() {
    char text[120];
    for (int i = 0; i < party_stack_count; ++i) {
        const PartyEntry& e = party_stack[i];
        if (e.kind == 0) continue;
        format_text(text, sizeof text, "partystack #%d T:%d D:%d C:%d", i, e.kind, e.data, e.amount);
        party_note(text);
    }
    int kept = 0;
    for (int i = 0; i < party_stack_count; ++i) {
        const PartyEntry e = party_stack[i];
        if (e.kind == 0) continue;
        // Later copies of the same creature are blanked before this one is placed, so it is not
        // loaded twice. The blanked entries have kind 0 and are skipped when the loop reaches
        // them.
        if (e.kind == MK_CREATURE) {
            for (int k = i + 1; k < party_stack_count; ++k) {
                if (party_stack[k].kind != MK_CREATURE || party_stack[k].data != e.data) continue;
                party_note("duplicate entry!");
                format_text(text, sizeof text, "remove duplo #%d: T:%d D:%d", k, party_stack[k].kind, party_stack[k].data);
                party_note(text);
                party_stack[k] = PartyEntry{};
            }
        }
        // The stack is compacted in place. kept never passes i, so this write cannot touch an
        // entry still to be read.
        if (!put_entry(e)) party_stack[kept++] = e;
    }
    for (int i = kept; i < PARTY_STACK_SIZE; ++i) party_stack[i] = PartyEntry{};
    party_stack_count = kept;
    if (kept > 0) warn_map_item_limit();
}
