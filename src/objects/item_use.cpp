// The apply command: one loop over the item selection screen and one
// dispatcher over the chosen item's record.
#include "objects/item_use.h"

#include "base/platform.h"
#include "base/stubs.h"
#include "base/text_ring.h"
#include "body/body_services.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "game/turn_state.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "objects/containers.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/item_commands.h"
#include "objects/item_makers.h"
#include "objects/item_selection.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_names.h"
#include "objects/shovel.h"
#include "society/game_course.h"
#include "ui/catalogue.h"
#include "ui/keyed_words.h"
#include "ui/map_overlay.h"
#include "ui/message_line.h"
#include "ui/sound.h"
#include "work/fishing.h"
#include "work/requirements.h"
#include "work/work_services.h"

namespace {

constexpr int KIND_SAUNA_WHISK = 230, KIND_FISH_HOOK = 250, KIND_SKULL = 416;
// An item with this MAGIC value is stroked by apply_item whatever its class, because the test
// comes before the one for tools.
constexpr uint8_t MAGIC_STROKED = 10;
constexpr uint8_t TRAVEL_WALK = 1, TRAVEL_SKI = 7;
// The same code as PURPOSE_USE_2 of the selection screen. With it the screen can offer an option
// menu, whose answer apply_command reads from chosen_activity.
constexpr int PURPOSE_APPLY = 910;

// Tells apply_command whether weapons belong in its list: a loose string can be fitted to a bow,
// and a strung bow can be unstrung.
bool carries_string_or_strung_bow() {
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        if (Plr.plr_inv_id[s] == 0) continue;
        ObjectRecord r;
        obj_record(Plr.plr_inv_id[s], r);
        // A bow's effect_raw holds the object id of its string, so nonzero means strung.
        if (r.kind == KIND_BOWSTRING || (r.kind == KIND_BOW && r.effect_raw != 0)) return true;
    }
    return false;
}

bool watercraft_at_player() {
    // The table is filled from the front: the first entry with TYPE 0 ends it, and the entries
    // after that are not looked at.
    for (int i = 0; i < MAP_OBJECT_COUNT && Data[i].TYPE != 0; ++i) {
        if (Data[i].TYPE != MK_ITEM || Data[i].x != player_x || Data[i].y != player_y) continue;
        ObjectRecord r;
        if (obj_record(Data[i].DATA, r).item_class == ITEM_VEHICLE) return true;
    }
    return false;
}

// A task that needs one thing: its requirement table holds that one line.
void require_only(int type) {
    // Both clears are needed, or lines of an earlier task would be asked for as well. The caller
    // then runs Kay_Tarvikelista, which answers 0 when the task can't go on.
    clear_requirement_tables();
    clear_requirement_scratch();
    requirement_scratch.type = type;
    add_requirement();
}
constexpr int REQUIREMENT_FIRE = 56, REQUIREMENT_CUTTING_WEAPON = 53, REQUIREMENT_SHOVEL = 309;

bool held_in_a_hand(int slot) { return plr_wielded_slot(1) == slot || plr_wielded_slot(2) == slot; }

// Writes the current object back as the slot's own object: a record that
// other stacks may share is never changed in place.
void store_current_into_slot(int slot) {
    // When storing fails the slot keeps its old object, so the change is lost but the item is not.
    const int id = obj_store_record(current_object);
    if (id > 0) Plr.plr_inv_id[slot] = id;
}

void finish(int slot) {
    turn_time_state = TURN_ONE_TURN;
    // apply_item split one item off its stack before the tool was used; this joins it again with
    // stacks it still matches.
    plr_merge_stacks_into(slot);
}

void stroke(int slot) {
    ObjectRecord r;
    obj_record(Plr.plr_inv_id[slot], r);
    char line[200];
    format_text(line, sizeof line, "You stroke the %s.", obj_name_with_unit(Plr.plr_inv_id[slot], 1, 0));
    show_message(line);
    turn_time_state = TURN_ONE_TURN;
    // The length byte counts the strokes that still bring luck. With 2 left, two strokes each set
    // luck_uses to 3 and the third only sheds hair. Testing for 0 first also keeps the byte from
    // wrapping to 255.
    if (r.length == 0) {
        show_message("Some hair falls off from it.");
    } else {
        Plr.luck_uses = 3;
        r.length = uint8_t(r.length - 1);
        const int id = obj_store_record(r);
        if (id > 0) Plr.plr_inv_id[slot] = id;
    }
    plr_merge_stacks_into(slot);
}

// A tool's sub-kind decides what applying it does; 1 after the row, or the
// early answer of a tool that is only put down.
int apply_tool(int slot) {
    // A reference, not a copy: obj_load_current must have loaded the slot's item beforehand, and a
    // call that changes current_object changes what r shows.
    const ObjectRecord& r = current_object;
    switch (r.subclass) {
    case 7:
        show_message(
            "!Water is thrown on the sauna stove by applying a water container. Sauna scoop isn't needed "
            "anymore.");
        break;
    case 9:
        if (r.kind == KIND_BINDING) show_message("+This item has no use on its own. It is used to bind things together.");
        else lead_on_leash(slot);
        break;
    case 10: show_message(":You produce a fancy sound."); break;
    case 12: set_trap(390, slot); break;
    case 13:
        // Applying an item that is already in a hand puts it away. This answers at once, without
        // passing through finish.
        if (held_in_a_hand(slot)) {
            take_off_or_unwield(slot, 1);
            return 1;
        }
        wield_command(slot, 0);
        if (!watercraft_at_player())
            show_message("_If you were standing on a raft or punt now you could go by waterways.");
        else
            show_message("_To travel by the watercraft here just keep moving normally towards water.");
        break;
    // A nonzero link means that the light burns, so the mode passed is the opposite of the present
    // state.
    case 14: toggle_light(slot, r.link == 0 ? 1 : 0); break;
    case 40: toggle_skis(slot); break;
    case 41:
        if (held_in_a_hand(slot)) {
            take_off_or_unwield(slot, 1);
            return 1;
        }
        wield_command(slot, 0);
        break;
    default: {
        char line[200];
        format_text(line, sizeof line, "!There's no special way to apply %s.", obj_name_with_unit(Plr.plr_inv_id[slot], 2, 0));
        show_message(line);
    }
    }
    // Rows that leave the switch by break come here, including those that just show a message, so
    // they take a turn too.
    finish(slot);
    return 1;
}

}  // namespace

int apply_command() {
    unsigned filter = 0x80000048u;
    // The filter has one bit for a class. Weapons are added when there is a string or strung bow
    // to work on, so that other weapons don't fill the list for nothing.
    if (carries_string_or_strung_bow()) filter |= 1u << ITEM_WEAPON;
    for (;;) {
        const int slot = select_item("What do you want to apply?", "apply", SEL_FILLED_AS_CONTAINER, int(filter),
                                     PURPOSE_APPLY);
        if (last_list_refusal[0]) show_message(last_list_refusal);
        // Negative answers are not slots. An empty list gets a message, while a cancelled screen
        // ends the command silently.
        if (slot < 0) {
            if (slot == SEL_NOTHING) show_message(out_of_items_text("apply"));
            return 0;
        }
        // An option menu may already have settled what to do. `continue` goes round the outer loop
        // and opens the list again, as after emptying a container; a return ends the command.
        // Codes without a case fall through to apply_item.
        switch (chosen_activity) {
        case 451: fill_command(slot); return 1;
        case 459: empty_command(slot); continue;
        case 458:
            if (Kaada_Astiaan(slot)) continue;
            return 0;
        case 465: throw_water_on_stove(slot); return 1;
        case 480: tie_leashed_animal(slot); return 1;
        case 481: take_off_leash(slot); return 1;
        case 490: return remove_hook_or_string(slot);
        default: break;
        }
        // 0 from apply_item means that nothing was done, for instance after a refusal, and the
        // player is asked again.
        const int done = apply_item(slot);
        if (done) return done;
    }
}

// The order of the tests matters: the special kinds come first, then the split, then the tests
// that work on a single item, and tools last. The answer is 1 once an action has taken the item
// over, even if that action then refuses, and 0 when there is nothing to apply.
int apply_item(int slot) {
    if (slot < 0 || slot >= PLR_INV_SLOTS || Plr.plr_inv_id[slot] == 0) return 0;
    ObjectRecord r;
    obj_record(Plr.plr_inv_id[slot], r);
    // What fishing can be done with (a net, a rod, a spear, a club) goes
    // fishing; what it does there is the fishing's.
    if (is_fishing_tool(r)) {
        // The command counts as handled even when the wilderness refusal stops the fishing, so the
        // list does not open again.
        if (!wilderness_refusal_fishing()) go_fishing(slot, 0);
        return 1;
    }
    if (r.kind == KIND_SKULL) {
        remove_teeth_from_skull(slot);
        return 1;
    }
    if (r.kind == KIND_SAUNA_WHISK) {
        use_vasta(slot);
        return 1;
    }
    // What follows changes the object in this slot, so one item is separated from its stack first.
    // The record is then read again from the slot. Stroking, digging, the refusal below and finish
    // each merge the stacks afterwards.
    plr_split_off_single_item(slot);
    obj_record(Plr.plr_inv_id[slot], r);
    if (r.MAGIC == MAGIC_STROKED) {
        stroke(slot);
        return 1;
    }
    // Chosen by the requirement test rather than by kind, so whatever passes as a shovel digs.
    if (obj_meets_requirement(REQUIREMENT_SHOVEL, r)) {
        applyShovel(Plr.plr_inv_id[slot]);
        plr_merge_stacks_into(slot);
        return 1;
    }
    if (r.kind == KIND_BOWSTRING) return string_bow(slot), 1;
    if (r.kind == KIND_FISH_HOOK) return attach_hook(slot), 1;
    // apply_tool, toggle_skis and toggle_light work on current_object, so it has to be loaded
    // before they run.
    obj_load_current(Plr.plr_inv_id[slot]);
    if (current_object.item_class != ITEM_TOOL) {
        msg_item = Plr.plr_inv_id[slot];
        show_message(message_by_key("ITEM_CANT_APPLY"));
        // Nothing was done, so the split made above is undone before the list is shown again.
        plr_merge_stacks_into(slot);
        return 0;
    }
    // Applying a tool ends hiding. The branches above return before this line.
    Plr.hiding = 0;
    return apply_tool(slot);
}

void toggle_skis(int slot) {
    // link is 1 while the skis are worn and 0 otherwise; plr_worn_skis reads the same field.
    // current_object must hold the item in this slot.
    if (current_object.link == 0) {
        current_object.link = 1;
        show_message("You are wearing skis now.");
    } else {
        current_object.link = 0;
        show_message("You take off your skis.");
        // Without the skis the skiing mode can't stay on, so travel falls back to walking; other
        // modes are kept.
        if (Plr.travel_mode == TRAVEL_SKI) Plr.travel_mode = TRAVEL_WALK;
    }
    store_current_into_slot(slot);
}

void toggle_light(int slot, int mode) {
    char line[200];
    const char* name = obj_name(Plr.plr_inv_id[slot], 1, 0);
    // Mode 0 puts the light out and another value lights it. current_object must hold the slot's
    // item, since the branches change it there and store it at the end.
    if (mode == 0) {
        format_text(line, sizeof line, "You put out your %s.", name);
        show_message(line);
        current_object.link = 0;
    } else if (current_object.spoilage_days == 0) {
        format_text(line, sizeof line, "Your %s has burnt out and can't be lighted.", name);
        show_message(line);
        current_object.link = 0;
    } else {
        // A light already burning in the pack can pass on its flame, so a fire is required only
        // when none is found.
        bool one_lit = false;
        for (int s = 0; s < PLR_INV_SLOTS; ++s) {
            if (Plr.plr_inv_id[s] == 0) continue;
            ObjectRecord o;
            obj_record(Plr.plr_inv_id[s], o);
            if (o.item_class == ITEM_TOOL && o.subclass == 14 && o.link != 0) one_lit = true;
        }
        if (!one_lit) {
            format_text(line, sizeof line, "light a %s", name);
            // The requirement check may leave another item in current_object, so the light's
            // record is saved before it and restored after it. Otherwise the wrong record would go
            // into the slot.
            const ObjectRecord kept = current_object;
            require_only(REQUIREMENT_FIRE);
            // Leaves without storing anything, so the item in the slot stays unlit.
            if (!Kay_Tarvikelista(line)) return;
            current_object = kept;
        }
        format_text(line, sizeof line, "You light your %s.", name);
        show_message(line);
        current_object.link = 1;
    }
    store_current_into_slot(slot);
}

// Answers the object id of the first worn pair, not its slot; 0 means that no skis are worn.
int plr_worn_skis() {
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        if (Plr.plr_inv_id[s] == 0) continue;
        ObjectRecord r;
        obj_record(Plr.plr_inv_id[s], r);
        if (r.item_class == ITEM_TOOL && r.subclass == 40 && r.link != 0) return Plr.plr_inv_id[s];
    }
    return 0;
}

// ------------------------------------------------------------ the sauna

namespace {

constexpr int COURSE_EVENT_SAUNA = 39;
constexpr float SAUNA_HIGHEST_BODYTEMP = 42.5f;

// The stoves within `radius` squares of the player and the highest heat
// among them.
int stoves_around(int radius, int* highest) {
    int stoves = 0;
    *highest = 0;
    // Looks at a square block with the player in the middle: 9 squares for radius 1, 25 for radius
    // 2.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int x = player_x + dx, y = player_y + dy;
            // The grid test stands first so that terrain_at is not asked about a square outside
            // the world.
            if (!in_world_grid(x, y) || terrain_at(x, y) != TERRAIN_SAUNA_STOVE) continue;
            ++stoves;
            const int heat = fire_heat_at(x, y);
            if (heat > *highest) *highest = heat;
        }
    return stoves;
}

// Steam warms the body, but never past the sauna's limit.
void warm_body_by(float degrees) {
    // A body already at or above the limit is left alone, not cooled down to it: 43.0 stays 43.0,
    // while 42.2 warmed by 1.0 ends at 42.5.
    if (Plr.bodytemp >= SAUNA_HIGHEST_BODYTEMP) return;
    Plr.bodytemp += degrees;
    if (Plr.bodytemp > SAUNA_HIGHEST_BODYTEMP) Plr.bodytemp = SAUNA_HIGHEST_BODYTEMP;
}

}  // namespace

void throw_water_on_stove(int slot) {
    if (slot < 0 || slot >= PLR_INV_SLOTS) return;
    int heat = 0;
    // Radius 1 means that the stove must be on the player's own square or next to it.
    const int stoves = stoves_around(1, &heat);
    throw_water_at_heat(slot, stoves, heat);
}

void throw_water_at_heat(int slot, int stoves, int heat) {
    // The heat falls into bands: under 10 nothing is used up, from 10 to 29 water and a turn are
    // spent without steam, from 30 to 59 mild steam gives half a degree, and from 60 full steam
    // gives a whole one.
    if (stoves == 0 || heat < 10) {
        show_message(message_by_key("SAUNA_NO_STOVE"));
        return;
    }
    // Water is taken before the steam is decided, so a lukewarm stove costs it as well.
    plr_empty_container(slot, 0.25f);
    show_message(message_by_key("SAUNA_THROW_WATER"));
    turn_time_state = TURN_ONE_TURN;
    if (heat < 30) {
        show_message(message_by_key("SAUNA_NO_STEAM"));
        return;
    }
    if (heat >= 60) {
        show_message(message_by_key("SAUNA_STEAM"));
        play_sample("sauna_loyly", 0);
        warm_body_by(1.0f);
    } else {
        show_message(message_by_key("SAUNA_MILD_STEAM"));
        play_sample("sauna_small_loyly", 0);
        warm_body_by(0.5f);
    }
    rebuild_view();
    flash_steam();  // the steam rises over the view
    plr_raise_felt_warmth(40);
    // A second warming for a body still under 42 after the first. Full steam takes 38.0 to 39.0
    // and then 40.0, but 41.2 becomes 42.2 and gets no more.
    if (Plr.bodytemp < 42.0f) warm_body_by(1.0f);
    report_game_course_event(COURSE_EVENT_SAUNA);
    PLR_Lampotila();
    // The hook may be unset, so it is tested before the call.
    if (screen_hooks.refresh_status_panel) screen_hooks.refresh_status_panel();
}

int use_vasta(int slot) {
    if (slot < 0 || slot >= PLR_INV_SLOTS || Plr.plr_inv_id[slot] == 0) return 0;
    int heat = 0;
    // Radius 2 reaches one square further than throwing water does. The count is kept beside the
    // heat to tell a cold stove from no stove in the second message.
    const int stoves = stoves_around(2, &heat);
    if (heat < 30) {
        show_message("!You should be in a heated sauna to use vasta.");
        if (stoves > 0) show_message("_The sauna stove here is not hot.");
        return 0;
    }
    if (!plr_wears_no_armour()) {
        show_message("!Remove your clothes first. You should be naked in the sauna.");
        return 0;
    }
    if (Plr.bodytemp < 38.0f) {
        show_message("!You don't feel comfortably warm yet to use vasta.");
        return 0;
    }
    show_message(":You start gently beating your body with vasta.");
    play_sample("sauna_vasta", 0);
    // Ten minutes of work. If it is broken off, the function leaves here and the whisk is not used
    // up.
    if (!spend_time_on_task(0, 10, "using vasta", 0, 0)) return 0;
    plr_empty_container(slot, 0.025f);
    show_message("#You feel relaxed.");
    return 1;
}

// ------------------------------------------------------------ skulls, hooks and strings

namespace {

// For a rod or a bow, effect_raw is the object id of the fitted hook or string, and 0 means none.
uint32_t attachment_of(const ObjectRecord& r) { return r.effect_raw; }
constexpr int ATTACHMENT_WEAR = 1;  // coverage byte of the fitted part's wear
constexpr int TEETH = 0;            // coverage byte of a skull's teeth

// Puts a changed record back at the slot it came from: the one item was
// taken out in place, and the changed one is stored anew and goes in at
// the same position.
void put_back_at(int slot, const ObjectRecord& changed) {
    // Storing gives the changed record an id of its own, so other items that share the old record
    // are unaffected.
    const int id = obj_store_record(changed);
    if (id > 0) plr_insert_into_inventory(id, 1, 0, slot);
}

char* name_of_record(const ObjectRecord& r) {
    // Names a record that has no id yet: obj_name reads the scratch record when the id is -1. The
    // copy keeps the text while further names are made.
    naming_scratch = r;
    return ring_copy(obj_name(-1, 1, 0));
}

}  // namespace

void remove_teeth_from_skull(int slot) {
    if (slot < 0 || slot >= PLR_INV_SLOTS || Plr.plr_inv_id[slot] == 0) return;
    ObjectRecord skull;
    obj_record(Plr.plr_inv_id[slot], skull);
    ObjectRecord tooth;
    make_tooth_item(skull, tooth);
    // This one number is both the minutes of work and the teeth gained: a skull with 12 takes 12
    // minutes and gives 12.
    const int teeth = skull.coverage[TEETH];
    char line[300];
    if (teeth == 0 || tooth.name[0] == 0) {
        format_text(line, sizeof line, "!This %s has no teeth to remove.", obj_name(Plr.plr_inv_id[slot], 1, 0));
        show_message(line);
        return;
    }
    require_only(REQUIREMENT_CUTTING_WEAPON);
    if (!Kay_Tarvikelista("Remove teeth from a skull")) return;
    // The skull keeps its teeth until the work is done.
    if (!spend_time_on_task(0, teeth, "Removing teeth from a skull", 0, 0)) {
        // Broken off, so what was collected for the task is put back; the skull has not been
        // changed yet.
        restore_collect_snapshot();
        return;
    }
    // The tool taken from the ground is free again.
    consume_reserved_ground_items();
    // The split waits until the work is done. The other skulls of the stack keep their teeth, as
    // the cleared count goes to this one alone.
    plr_split_off_single_item(slot);
    skull.coverage[TEETH] = 0;
    const int skull_id = obj_store_record(skull);
    const int tooth_id = obj_store_record(tooth);
    // Both records are stored before the slot changes, so if either fails the skull keeps its
    // teeth and no loose teeth are handed out.
    if (skull_id <= 0 || tooth_id <= 0) return;
    Plr.plr_inv_id[slot] = skull_id;
    plr_give_item(tooth_id, teeth);
    format_text(line, sizeof line, "=You got %s.", obj_name_with_unit(tooth_id, teeth, NAME_WITH_COUNT));
    show_message(line);
    plr_merge_stacks_into(slot);
}

// The given id comes back unchanged when it is not a valid bow, when the bow is already strung, or
// when the string can't be found or stored. Otherwise the answer is a new object, and the caller
// must use that id, since the original is not altered.
int obj_with_bowstring(int bow_id) {
    if (!obj_id_is_valid(bow_id)) return bow_id;
    ObjectRecord bow;
    obj_record(bow_id, bow);
    const bool is_bow = bow.item_class == ITEM_WEAPON && (bow.kind == KIND_BOW || bow.subclass == SUBCLASS_BOW);
    if (!is_bow || obj_id_is_valid(int(attachment_of(bow)))) return bow_id;
    const int type = obj_template_by_name("BOWSTRING", 1);
    if (type <= 0) return bow_id;
    ObjectRecord string;
    obj_record(type, string);
    // The type's record is stored as a separate object, so the bow refers to a string of its own
    // and not to the type.
    const int string_id = obj_store_record(string);
    if (string_id <= 0) return bow_id;
    bow.effect_raw = uint32_t(string_id);
    bow.coverage[ATTACHMENT_WEAR] = 0;
    const int strung = obj_store_record(bow);
    return strung > 0 ? strung : bow_id;
}

int remove_hook_or_string(int slot) {
    if (slot < 0 || slot >= PLR_INV_SLOTS || Plr.plr_inv_id[slot] == 0) return 0;
    ObjectRecord holder;
    obj_record(Plr.plr_inv_id[slot], holder);
    const int part_id = int(attachment_of(holder));
    char line[300];
    if (holder.kind == KIND_FISHING_ROD) {
        if (part_id == 0) {
            show_message("!That fishing rod has no hook.");
            return 0;
        }
        if (!spend_time_on_task_finely(0, 5, "Removing the hook", 0)) return 0;
        // Taken out in place, so no slot moves and the holder can return to the same position. The
        // pack is closed up after both parts are back in it.
        plr_take_from_slot_in_place(slot, 1);
        holder.effect_raw = 0;
        holder.coverage[ATTACHMENT_WEAR] = 0;
        put_back_at(slot, holder);
        plr_insert_into_inventory(part_id, 1, 1, -1);
        plr_compact_inventory();
        format_text(line, sizeof line, "+You removed %s from that fishing rod.", obj_name(part_id, 1, 0));
        show_message(line);
        return 1;
    }
    if (holder.kind == KIND_BOW) {
        if (part_id == 0) {
            show_message("!That bow has no string.");
            return 0;
        }
        // Copied now because the slot will hold the unstrung bow by the time the message is
        // written.
        const char* bow_name = ring_copy(obj_name(Plr.plr_inv_id[slot], 1, 0));
        if (!spend_time_on_task_finely(30, 0, "Unstringing the bow", 0)) return 0;
        plr_take_from_slot_in_place(slot, 1);
        ObjectRecord string;
        obj_record(part_id, string);
        // While a string is fitted, the bow carries its wear; it goes back to the string here.
        // fit_part_onto moves it the other way.
        const int wear = holder.coverage[ATTACHMENT_WEAR];
        string.coverage[ATTACHMENT_WEAR] = uint8_t(wear);
        // From wear 10 upward the string loses up to half its weight in proportion: at wear 40 it
        // loses 0.4 * 0.5 = 20 percent of full_weight. Below 10 the weight stays as recorded.
        if (wear >= 10) string.weight = string.full_weight - wear / 100.0f * string.full_weight * 0.5f;
        holder.effect_raw = 0;
        holder.coverage[ATTACHMENT_WEAR] = 0;
        put_back_at(slot, holder);
        const int string_id = obj_store_record(string);
        if (string_id > 0) plr_insert_into_inventory(string_id, 1, 1, -1);
        plr_compact_inventory();
        format_text(line, sizeof line, "+You have unstrung the %s.", bow_name);
        show_message(line);
        return 1;
    }
    return 0;
}

namespace {

// Fits the part in part_slot to the holder the player picks (a rod for a
// hook, a bow for a string); 1 when fitted or refused with a message, 0
// when cancelled.
struct Fitting {
    const char* hint;
    // Used to filter the selection list. It is coarser than holder_kind, which fit_part_onto
    // checks after the choice, so a wrong item of the right class can still be picked and is
    // refused there.
    uint8_t holder_class;
    const char* prompt;
    const char* verb;
    int holder_kind;
    const char* not_holder;
    const char* already;
    const char* how_to_remove;
    int seconds, minutes;
    // Chooses between spend_time_on_task_finely and spend_time_on_task; both take seconds before
    // minutes.
    bool fine;
    const char* label;
    const char* done_before;  // the fitted thing's name goes between
    const char* done_after;
};

// The part in part_slot onto the holder in holder_slot: 1 when fitted or
// refused with a message or broken off.
int fit_part_onto(int part_slot, int holder_slot, const Fitting& f) {
    // An empty or impossible slot answers 0 without a message; refusals that the player is told
    // about answer 1.
    if (part_slot < 0 || part_slot >= PLR_INV_SLOTS || Plr.plr_inv_id[part_slot] == 0) return 0;
    if (holder_slot < 0 || holder_slot >= PLR_INV_SLOTS || Plr.plr_inv_id[holder_slot] == 0) return 0;
    ObjectRecord holder, part;
    obj_record(Plr.plr_inv_id[holder_slot], holder);
    const int part_id = Plr.plr_inv_id[part_slot];
    obj_record(part_id, part);
    if (holder.kind != f.holder_kind) {
        show_message(f.not_holder);
        return 1;
    }
    if (attachment_of(holder) != 0) {
        show_message(f.already);
        show_message(f.how_to_remove);
        return 1;
    }
    const int done = f.fine ? spend_time_on_task_finely(f.seconds, f.minutes, f.label, 0)
                            : spend_time_on_task(f.seconds, f.minutes, f.label, 0, 0);
    // Nothing has been taken or changed so far, so both items simply stay in the pack.
    if (!done) return 1;
    // The holder refers to the part by its id. The part leaves its slot below but its object lives
    // on, and remove_hook_or_string finds it again through this field.
    holder.effect_raw = uint32_t(part_id);
    // A used string brings its wear along, so unstringing and stringing again does not renew it. A
    // hook starts at 0.
    holder.coverage[ATTACHMENT_WEAR] = f.holder_kind == KIND_BOW ? part.coverage[ATTACHMENT_WEAR] : 0;
    // Both come out in place, so neither slot moves before the holder goes
    // back to its own; the pack is closed up once at the end.
    plr_take_from_slot_in_place(part_slot, 1);
    plr_take_from_slot_in_place(holder_slot, 1);
    put_back_at(holder_slot, holder);
    plr_compact_inventory();
    char line[300];
    copy_text(line, f.done_before);
    // The holder's record already has the part fitted, so the name is made from its new state.
    append_text(line, sizeof line, name_of_record(holder));
    append_text(line, sizeof line, f.done_after);
    show_message(line);
    return 1;
}

// Asks for the holder, then fits; 0 when cancelled.
int fit_part(int part_slot, const Fitting& f) {
    if (part_slot < 0 || part_slot >= PLR_INV_SLOTS || Plr.plr_inv_id[part_slot] == 0) return 0;
    show_message(f.hint);
    const int holder_slot = select_item(f.prompt, f.verb, SEL_FILTER_INVALID, f.holder_class, 0);
    // Covers an empty list as well as a cancelled choice, since both answers are negative.
    if (holder_slot < 0) return 0;
    return fit_part_onto(part_slot, holder_slot, f);
}

// The values follow the order of the fields in Fitting, so a new field must be added to both
// tables. Fitting a hook takes 5 minutes.
const Fitting hook_fitting = {
    "?You can use fishhooks to repair a fishing rod with no hook.",
    ITEM_TOOL,
    "Select a fishing rod to repair with this hook?",
    "have the hook attached to",
    KIND_FISHING_ROD,
    "!That is not a fishing rod.",
    "!That fishing rod already has a hook.",
    "_Should you want to remove the hook [a]pply the fishing rod on dry land.",
    0,
    5,
    false,
    "Attaching the hook",
    "+Now you have a ",
    ".",
};

// Stringing takes 1 minute, counted by the fine timer because `fine` is true, whereas unstringing
// takes 30 seconds.
const Fitting string_fitting = {
    "?You can use bowstrings to repair a bow with no string.",
    ITEM_WEAPON,
    "Select a bow to repair with this string?",
    "have the bowstring attached to",
    KIND_BOW,
    "!That is not a bow.",
    "!That bow is already strung.",
    "_Should you want to remove a bowstring use [a]pply command to a strung bow.",
    0,
    1,
    true,
    "Stringing the bow",
    "+Now you have a strung ",
    " ready to use.",
};

}  // namespace

int attach_hook(int slot) { return fit_part(slot, hook_fitting); }
int string_bow(int slot) { return fit_part(slot, string_fitting); }
