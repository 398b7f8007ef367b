// Leashes: the leash and the animal it leads point at each other. The
// leash's `link` holds the animal's sotu; the animal's status says it is led
// (cre_status 9) or tied in place (bfdom 0x10, the leash lying at the tree).
#include "objects/leashes.h"

#include <cstring>

#include "base/platform.h"
#include "base/files.h"
#include "base/text_ring.h"
#include "body/creature_fights.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "creatures/creature_traits.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/markers.h"
#include "maps/terrain_queries.h"
#include "maps/terrain_types.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/item_use.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "society/game_course.h"
#include "society/villages.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"

namespace {

constexpr int KIND_VILLAGE_DOG = 618;
constexpr uint8_t STATUS_FREE = 0;
constexpr uint8_t ON_ITS_WAY_HOME = 0x01;   // map_flags
constexpr uint8_t LEASHED_PET_MODE = 2;     // the record's pet mode byte
constexpr int COURSE_EVENT_LEASHED = 19;
constexpr int TARGET_ANY_SQUARE = 2;
// The terrain code read for squares beyond the grid, so that terrain_at is not asked about them.
constexpr int TERRAIN_OUTSIDE = 32;
// When the target chooser answers with this code, tie_leashed_animal accepts the square even
// without a tree.
constexpr int MAP_CODE_TIE_POINT = 42;

// A binding shares the leash's class and subclass but can't lead an animal, so it is ruled out by
// kind.
bool is_leash(const ObjectRecord& r) {
    return r.item_class == ITEM_TOOL && r.subclass == SUBCLASS_LEASH && r.kind != KIND_BINDING;
}

// Only the low 16 bits name the animal, and 0 means the leash leads none. The creature's sotu must
// be cut the same way before comparing: 65541 is stored as 5 and matches only as 5.
uint32_t leash_sotu(const ObjectRecord& r) { return uint16_t(r.link & 0xFFFF); }

// The creature the leash in the slot names, on the map; CRE_NO_CREATURE.
int creature_of_slot_leash(int slot, ObjectRecord& leash) {
    // The record is filled in before any test, so the caller has it even when no creature is
    // found; lead_on_leash relies on this.
    obj_record(Plr.plr_inv_id[slot], leash);
    if (!is_leash(leash) || leash_sotu(leash) == 0) return CRE_NO_CREATURE;
    return cre_by_sotu(leash_sotu(leash));
}

// A changed leash is a record of its own: one leash is split off the stack
// and the changed record is stored for that one.
void store_leash(int slot, const ObjectRecord& leash) {
    // The split must come before the slot gets its new id, or a stack of three leashes would all
    // seem to lead the same animal. If storing gives no id, the slot keeps the old one.
    plr_split_off_single_item(slot);
    const int id = obj_store_record(leash);
    if (id > 0) Plr.plr_inv_id[slot] = id;
}

// The village whose marker stands on the player's world cell; 0 none.
int32_t village_of_player_cell() {
    const int wx = plr_world_x(), wy = plr_world_y();
    const int m = marker_slot(wx, wy);
    // The slot found may hold a marker of another cell, so its coordinates are compared before its
    // village is believed.
    if (m < 0 || Markers[m].world_x != wx || Markers[m].world_y != wy) return 0;
    return Markers[m].village_id;
}

void refuse_with_a_sound(int c) {
    msg_npc = c;
    show_message(message_by_key("SOUND_DISAGREEMENT"));
}

bool tree_square(int x, int y) {
    const int code = in_world_grid(x, y) ? terrain_at(x, y) : TERRAIN_OUTSIDE;
    return (terrain_flags_of(code) & TF_YOUNG_TREE) != 0;
}

}  // namespace

bool cre_led_by_player_leash(int creature) {
    if (!cre_slot_valid(creature)) return false;
    const uint32_t sotu = uint16_t(Cre[creature].sotu & 0xFFFF);
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        if (Plr.plr_inv_id[s] == 0) continue;
        ObjectRecord r;
        obj_record(Plr.plr_inv_id[s], r);
        // Unused leashes have link 0, so without the last test a creature whose low bits are 0
        // would seem to be led by every one of them.
        if (is_leash(r) && leash_sotu(r) == sotu && sotu != 0) return true;
    }
    return false;
}

// Nothing is changed on the leash until the animal has passed all the refusals. Then both sides
// are set together: the leash's link names the animal, and the animal's status says it is led.
void lead_on_leash(int slot) {
    if (slot < 0 || slot >= PLR_INV_SLOTS || Plr.plr_inv_id[slot] == 0) return;
    ObjectRecord leash;
    if (creature_of_slot_leash(slot, leash) != CRE_NO_CREATURE) return;
    if (!screen_hooks.choose_target_location ||
        !screen_hooks.choose_target_location(TARGET_ANY_SQUARE, "creature to be tied"))
        return;
    const int c = creature_at(target_x, target_y);
    if (!cre_slot_valid(c)) {
        show_message(message_by_key("GOOF_NO_CREATURE"));
        return;
    }
    CreatureRecord& animal = Cre[c];
    // An animal of a village's land is taken only when none of the village
    // is here to see it.
    bool taken = false;
    if (cre_is_leashable(0, c) && !cre_is_own_animal(c)) {
        const int32_t village = village_of_player_cell();
        if (village > 0) taken = count_villagers_on_map(village) == 0;
    }
    const bool human = animal.cre_class == CRE_CLASS_HUMAN;
    // An animal already led passes whatever its owner, so that the next branch can answer for it.
    // A human is refused here unless taken is set.
    const bool accepts =
        (!human && (animal.cre_status == CRE_STATUS_TIED || animal.owner == OWNER_PLAYER)) || taken;
    if (!accepts) {
        refuse_with_a_sound(c);
        return;
    }
    if ((animal.bfdom & BFDOM_TIED) || animal.cre_status == CRE_STATUS_TIED) {
        // On the world map the tie to a tree is dropped before the status is looked at; the status
        // itself is handled separately below.
        if (is_world_map()) animal.bfdom &= uint8_t(~BFDOM_TIED);
        if (animal.cre_status == CRE_STATUS_TIED && !cre_led_by_player_leash(c)) {
            // Its leash was left behind: the animal goes free.
            animal.cre_status = STATUS_FREE;
            msg_npc = c;
            show_message(message_by_key("PET_UNLEASHED"));
        } else {
            show_message("!It's already leashed.");
        }
        // Even an animal just set free is not led at once: the leash must be applied again.
        return;
    }
    // This comes before the link is written, so a village dog turns on the player while the leash
    // and the dog's owner stay as they were.
    if (taken && animal.kind == KIND_VILLAGE_DOG) {
        refuse_with_a_sound(c);
        cre_begin_attack(c, -1, 0);
        return;
    }
    msg_npc = c;
    show_message(message_by_key("PET_LEASHED"));
    leash.link = int32_t(uint16_t(animal.sotu & 0xFFFF));
    animal.cre_status = CRE_STATUS_TIED;
    animal.disposition = LEASHED_PET_MODE;
    animal.attitude = ATTITUDE_TO_PLAYER;
    animal.move_mode = 0;
    // The link is set on the local copy above, so the copy has to be stored here or the leash
    // would not know its animal.
    store_leash(slot, leash);
    if (taken) {
        animal.map_flags &= uint8_t(~ON_ITS_WAY_HOME);
        animal.owner = OWNER_PLAYER;
        animal.cre_bits = 0;  // the tie flags: it no longer follows a village creature
        // One animal in four taken from a village fights back; the last argument is then 5 to 19,
        // from 5 plus a draw of 0 to 14.
        if (random_below(4) == 0) {
            const int steps = 5 + random_below(15);
            cre_begin_attack(c, -1, steps);
        }
    }
    report_game_course_event(COURSE_EVENT_LEASHED);
}

// Frees the animal if it is in one of the creature slots, and clears the leash's link in any case.
// The id is read from the slot again at the end, because storing the changed leash may have given
// it a new one; 0 means the slot was bad or empty.
int take_off_leash(int slot) {
    if (slot < 0 || slot >= PLR_INV_SLOTS || Plr.plr_inv_id[slot] == 0) return 0;
    ObjectRecord leash;
    obj_record(Plr.plr_inv_id[slot], leash);
    const uint32_t sotu = leash_sotu(leash);
    if (sotu != 0) {
        for (int c = 0; c < CRE_SLOTS; ++c) {
            // A slot without a reference is skipped, so an old record left in it can't match.
            if (CreSlotRefs[c] == 0 || uint16_t(Cre[c].sotu & 0xFFFF) != sotu) continue;
            msg_npc = c;
            Cre[c].cre_status = STATUS_FREE;
            show_message(message_by_key("PET_UNLEASHED"));
            break;
        }
    }
    leash.link = 0;
    store_leash(slot, leash);
    return Plr.plr_inv_id[slot];
}

void tie_leashed_animal(int slot) {
    if (slot < 0 || slot >= PLR_INV_SLOTS || Plr.plr_inv_id[slot] == 0) return;
    ObjectRecord leash;
    const int c = creature_of_slot_leash(slot, leash);
    if (c == CRE_NO_CREATURE || !cre_slot_valid(c)) return;
    int x = 0, y = 0;
    cre_cell_ahead(-1, &x, &y);
    // The player is asked only when the square ahead has no tree.
    if (!tree_square(x, y)) {
        if (!screen_hooks.choose_target_location) return;
        const int code = screen_hooks.choose_target_location(TARGET_ANY_SQUARE, "where to tie");
        if (code == 0) return;
        x = target_x;
        y = target_y;
        if (!tree_square(x, y) && code != MAP_CODE_TIE_POINT) {
            msg_npc = c;
            show_message(message_by_key("PET_TIE_CANT"));
            return;
        }
    }
    const int leash_id = Plr.plr_inv_id[slot];
    // The leash is laid down before anything else changes: when the map has no record left, the
    // animal is still led and the leash still carried.
    if (put_object_on_map(MK_ITEM, x, y, leash_id, 1) == MAP_NO_RECORD) return;
    // Tied and led are separate states: the tie bit is set and the led status cleared. The leash
    // on the ground keeps its link, which is how untie_from_leash finds the animal again.
    Cre[c].bfdom |= BFDOM_TIED;
    Cre[c].cre_status = STATUS_FREE;
    plr_take_from_slot(slot, 1);
    plr_recompute_carried_weight();
    msg_npc = c;
    // The catalogue text names the tie square's terrain.
    char line[CATALOGUE_TEXT_BYTES];
    show_message(fill_message_format(line, sizeof line, message_by_key("PET_TIED"),
                                     {lower_case_copy(terrain_name(terrain_at(x, y)))}));
}

// Undoes tie_leashed_animal: the tie bit goes and the led status returns. The leash needs no
// change, since its link was kept while it lay there. If the animal isn't found, nothing happens.
void untie_from_leash(int leash_id) {
    ObjectRecord leash;
    obj_record(leash_id, leash);
    if (!is_leash(leash) || leash_sotu(leash) == 0) return;
    const int c = cre_by_sotu(leash_sotu(leash));
    if (!cre_slot_valid(c)) return;
    Cre[c].bfdom &= uint8_t(~BFDOM_TIED);
    Cre[c].cre_status = CRE_STATUS_TIED;
    Cre[c].disposition = LEASHED_PET_MODE;
    Cre[c].attitude = ATTITUDE_TO_PLAYER;
    msg_npc = c;
    show_message(message_by_key("PET_UNTIED"));
}
