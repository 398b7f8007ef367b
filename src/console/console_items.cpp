// The typed console commands of items, work and the player: things made and
// put down, work routines started out of their usual place, and the
// player's body, skills, spells and start-up scenario changed or shown.
#include "console/console_items.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/files.h"
#include "base/platform.h"
#include "body/body_condition.h"
#include "body/fighters.h"
#include "body/fire_warmth.h"
#include "body/skills.h"
#include "body/strike_physics.h"
#include "body/work_body_services.h"
#include "body/wound_checks.h"
#include "body/wounds.h"
#include "console/console.h"
#include "creatures/creature_files.h"
#include "creatures/culture_goods.h"
#include "creatures/water_steps.h"
#include "game/ancestors.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/shell_hooks.h"
#include "maps/map_change.h"
#include "maps/map_layers.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/item_makers.h"
#include "objects/item_tags.h"
#include "objects/map_kinds.h"
#include "objects/map_marks.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "objects/shovel.h"
#include "society/ritual_performance.h"
#include "ui/canvas.h"
#include "ui/map_overlay.h"
#include "ui/message_line.h"
#include "work/clothes.h"
#include "work/crafting_services.h"
#include "work/field_work.h"
#include "work/fishing.h"
#include "work/herblore.h"
#include "work/recipes.h"
#include "work/requirement_check.h"
#include "work/requirements.h"
#include "work/timber.h"
#include "work/traps.h"
#include "work/work_services.h"

namespace {

// Puts a made record down on the player's square as an ordinary item.
void put_here(const ObjectRecord& record, int quantity = 1) {
    // Both tests must hold: a record with a name but class 0, or with a class but no name, is
    // still put down.
    if (record.item_class == 0 && record.name[0] == 0) return;  // the maker made nothing
    console_put_item(record, player_x, player_y, quantity);
}

// The catalogue's item type of that name (the whole upper-case name), 0
// when the catalogue has none.
int catalogue_type(const char* upper_name) { return obj_template_by_name(upper_name, 1); }

// ------------------------------------------------------------ items

// The cultures and places of "valu": west, north, east, two south, and two
// east two south of the player.
struct JewelleryPlace {
    int culture, dx, dy;
};
constexpr JewelleryPlace JEWELLERY_PLACES[] = {{1, -1, 0}, {8, 0, -1}, {3, 1, 0}, {12, 0, 2}, {11, 2, 2}};

constexpr int WOOL_CLASS = ITEM_TOOL;
constexpr int WOOL_KIND = 409;
constexpr uint8_t UNIT_PILE = 4;
constexpr int BARK_STRIP_FEET = 100;
constexpr int YARN_FEET = 150;
constexpr int PLANTS_PUT_DOWN = 1000;
constexpr int FIBRES_PUT_DOWN = 10;
constexpr int RETTED_HEMP_PUT_DOWN = 3000;
constexpr int RETTED_HEMP_KIND = 463;
// Read side by side with the places table in console_items_trs: set 0 goes east, set 8 north and
// set 1 west. Changing the order here moves the sets to other squares.
constexpr int CULTURE_ITEM_SETS[3] = {0, 8, 1};
constexpr int FURS_AND_BOARDS = 50;
constexpr int HIDE_CULTURE = 11;
constexpr int HIDE_GRADE = 5;
constexpr int KIND_GRAINS = 435;
constexpr int TUB_CONTENTS_WATER = 55;
constexpr int OBJSHOOT_COPIES = 100;
constexpr int STRESS_SOURCES = 1000;
constexpr int STORAGE_KIND = 2;

}  // namespace

ConsoleStep console_items_amulet(ConsoleLine&) {
    // One record serves all four makers. That works because each item is put down before the next
    // maker is given the record to fill.
    ObjectRecord r;
    put_here(make_hare_paw_item("", r));
    put_here(make_wedge_item(r));
    put_here(make_garment_strip_item("", r));
    put_here(make_herb_item("Ihmeyrtti", r));
    return ConsoleStep::go_on;
}

ConsoleStep console_items_art(ConsoleLine&) {
    ObjectRecord r;
    put_here(make_herb_item("Molotov blend", r));
    return ConsoleStep::go_on;
}

ConsoleStep console_items_wool(ConsoleLine&) {
    ObjectRecord wool;
    // The record is cleared first because the tags and the assignments below fill in just some of
    // its fields.
    obj_clear_record(wool);
    wool.item_class = WOOL_CLASS;
    for (const char* tag : {"[TILEGFX:it-rawwool]", "[WEIGHT:3]", "[MATERIAL:wool]", "[NAME:wool]"})
        apply_item_tag(tag, wool);
    // These fields are assigned after the tags, so the values here stand whatever a tag may have
    // put in them.
    wool.unit_price = 0.5f;
    wool.kind = WOOL_KIND;
    wool.unit = UNIT_PILE;
    put_here(wool);
    return ConsoleStep::end;
}

ConsoleStep console_items_tuohi(ConsoleLine&) {
    ObjectRecord r;
    put_here(make_bark_strip_item(BARK_STRIP_FEET, r));
    ObjectRecord bark;
    obj_clear_record(bark);
    char name_tag[64];
    format_text(name_tag, sizeof name_tag, "[NAME:%s bark]", "alder");
    // The cast turns the array into a const char* like the literals. Without it the list would mix
    // char* and const char*, no single element type could be deduced, and the loop would not
    // compile.
    for (const char* tag : {static_cast<const char*>(name_tag), "[TYPE:timber]", "[WEIGHT:0.5]", "[MATERIAL:wood]",
                            "[TILEGFX:it-bark]"})
        apply_item_tag(tag, bark);
    bark.unit = UNIT_SHEET;
    put_here(bark);
    return ConsoleStep::end;
}

namespace {

// The plant item of the flora entry of that name; false (out cleared) when
// the flora has no such entry.
bool plant_named(const char* name, ObjectRecord& out) {
    obj_clear_record(out);
    make_plant_object(name, out);
    char got[sizeof out.name + 1];
    // The name is compared from a terminated copy, since a name that fills its field has no end
    // mark. Case is ignored, so a request for "nettle" accepts an entry spelt "Nettle".
    copy_field(got, sizeof got, out.name, sizeof out.name);
    // The maker hands back its last plant when the name finds none.
    if (got[0] == 0 || compare_no_case(got, name) != 0) {
        // Cleared a second time, so that a caller never finds some other plant's data in the
        // record after a false result.
        obj_clear_record(out);
        return false;
    }
    return true;
}

}  // namespace

ConsoleStep console_items_kuitu(ConsoleLine&) {
    // plant is the source material and part the product made from it. part is cleared before each
    // maker call, so nothing of the previous product is carried into the next.
    ObjectRecord plant, part;
    for (const char* name : {"Flax", "Hemp", "Nettle"}) {
        if (!plant_named(name, plant)) continue;
        put_here(plant, PLANTS_PUT_DOWN);
        // Flax is put down as plants but gets no fibres here. The comparison is exact in case and
        // works because it tests the spelling in this loop's own list, not the name in the record.
        if (std::strcmp(name, "Flax") == 0) continue;
        obj_clear_record(part);
        put_here(make_fibre_item(plant, part), FIBRES_PUT_DOWN);
    }
    for (const char* name : {"nettle", "hemp", "flax"}) {
        if (!plant_named(name, plant)) continue;
        obj_clear_record(part);
        // The argument order differs from the fibre maker's: here the record to fill comes before
        // the plant, there the plant comes first. Both have the same type, so the compiler would
        // not notice a swap.
        put_here(make_yarn_item(YARN_FEET, part, plant));
    }
    // Hemp is looked up again because the loop above ended on flax. The name and the kind are then
    // replaced, and the other fields stay those of the hemp plant.
    if (plant_named("Hemp", plant)) {
        copy_text(plant.name, sizeof plant.name, "dried retted hemp");
        plant.kind = RETTED_HEMP_KIND;
        put_here(plant, RETTED_HEMP_PUT_DOWN);
    }
    return ConsoleStep::go_on;
}

ConsoleStep console_items_trs(ConsoleLine&) {
    // East as buried treasure, north and west as items.
    const struct {
        int dx, dy, kind;
    } places[3] = {{1, 0, MK_STRUCTURE_MARK}, {0, -1, MK_ITEM}, {-1, 0, MK_ITEM}};
    for (int s = 0; s < 3; ++s) {
        ObjectList set;
        random_culture_item_set(CULTURE_ITEM_SETS[s], set);
        for (int e = 0; e < set.count; ++e) {
            const MapObject& entry = set.entries[e];
            // An entry without a valid object id is passed over, and the rest of the set is still
            // put down. An amount of 0 counts as one, through the std::max below.
            if (!obj_id_is_valid(entry.DATA)) continue;
            put_object_on_map(places[s].kind, player_x + places[s].dx, player_y + places[s].dy, entry.DATA,
                              std::max<int>(1, entry.amount));
        }
    }
    return ConsoleStep::go_on;
}

ConsoleStep console_items_valu(ConsoleLine&) {
    for (const JewelleryPlace& p : JEWELLERY_PLACES) {
        const int type = random_jewellery_name(p.culture);
        // When no jewellery type is found for a culture, its square stays empty and the other
        // places are still tried.
        if (obj_id_is_valid(type)) put_object_on_map(MK_ITEM, player_x + p.dx, player_y + p.dy, type, 1);
    }
    return ConsoleStep::go_on;
}

ConsoleStep console_items_hide(ConsoleLine&) {
    for (int i = 0; i < FURS_AND_BOARDS; ++i) {
        // A new fur is made on each pass, so the fifty can differ from one another, unlike the
        // boards below, which are one catalogue type put down fifty times. A result of 0 means
        // none was made, and that pass puts nothing down.
        const int fur = make_culture_fur_item(Plr.culture, 0);
        if (fur != 0) put_player_item_on_map(player_x, player_y, fur, 1);
    }
    return ConsoleStep::go_on;
}

ConsoleStep console_items_board(ConsoleLine&) {
    const int board = catalogue_type("BOARD");
    // The catalogue lookup gives 0 for an unknown name, which is no item type, so the command then
    // does nothing.
    if (!obj_id_is_type(board)) return ConsoleStep::go_on;
    for (int i = 0; i < FURS_AND_BOARDS; ++i) put_player_item_on_map(player_x, player_y, board, 1);
    return ConsoleStep::go_on;
}

ConsoleStep console_items_small_hide(ConsoleLine&) {
    // Stored only: the store's routines are what this tries.
    make_small_fur_item(Plr.culture);
    // A skin of an animal of culture 11's lands, tanned to grade 5.
    const int hide = make_culture_fur_item(HIDE_CULTURE, HIDE_GRADE);
    if (hide != 0) put_object_on_map(MK_ITEM, player_x, player_y, hide, 1);
    ObjectRecord grains;
    obj_template_by_kind(KIND_GRAINS, grains);
    // An empty name means that no template of this kind was found, so there is nothing to put in a
    // bag. The hide has already been put down by then.
    if (grains.name[0] == 0) return ConsoleStep::go_on;
    const int bag = obj_put_in_new_bag(0.0f, grains);
    if (bag != 0) put_object_on_map(MK_ITEM, player_x, player_y, bag, 1);
    return ConsoleStep::go_on;
}

ConsoleStep console_items_nosale(ConsoleLine&) {
    if (!obj_id_is_type(catalogue_type("BRANCH"))) return ConsoleStep::go_on;
    // The lookup above is called for its side effect as well: it leaves the template in
    // current_object. The copy must follow it directly, before another call loads something else,
    // and it keeps the mark off the shared record.
    ObjectRecord branch = current_object;
    // The mark of a village's thing that is not for trade.
    branch.special_kind |= OBJ_SPECIAL_KIND;
    console_put_player_item(branch, player_x, player_y, 1);
    return ConsoleStep::go_on;
}

ConsoleStep console_items_food(ConsoleLine&) {
    // The culture belongs to a cell of the world map, while player_x and player_y may be squares
    // of a local map, so the world cell is asked for first. The food itself is put down at the
    // player's square on the current map.
    const ConsoleCell cell = console_world_cell();
    const int food = random_culture_meat_food(world_culture_at(cell.x, cell.y));
    if (food != 0) put_object_on_map(MK_ITEM, player_x, player_y, food, 1);
    return ConsoleStep::go_on;
}

ConsoleStep console_items_tub(ConsoleLine&) {
    const int type = catalogue_type("WOODEN TUB");
    if (!obj_id_is_type(type)) return ConsoleStep::go_on;
    // The tub to be filled is an instance of its own, not the catalogue type, which other tubs
    // share.
    const int tub = obj_new_instance(type);
    if (tub == 0) return ConsoleStep::go_on;
    // The filling may hand back another id. If that is not an instance, the tub made above is put
    // down instead, so the player gets a tub even when the filling fails.
    const int filled = Sailioi(0, tub, TUB_CONTENTS_WATER, 0);
    put_object_on_map(MK_ITEM, player_x, player_y, obj_id_is_instance(filled) ? filled : tub, 1);
    return ConsoleStep::go_on;
}

namespace {

// The northmost row of the current map: the world's first row, or the
// first row of the loaded local map.
int map_top_row() { return is_world_map() ? 0 : ZOOM_FIRST; }

}  // namespace

ConsoleStep console_items_objshoot(ConsoleLine&) {
    const int i = find_map_object(MK_ITEM, player_x, player_y);
    if (!map_index_valid(i)) return ConsoleStep::go_on;
    // The object id is read out before the loop, which then no longer depends on the index while
    // it adds entries to the map. With the player on row 5 of the world map, n runs from 1 to 5
    // and the copies lie on rows 4 to 0; from row 0 none is put down.
    const int object = Data[i].DATA;
    // One on each square northward; the row of the map's edge is the last.
    for (int n = 1; n <= OBJSHOOT_COPIES && player_y - n >= map_top_row(); ++n)
        put_object_on_map(MK_ITEM, player_x, player_y - n, object, 1);
    return ConsoleStep::go_on;
}

ConsoleStep console_items_itemstress(ConsoleLine&) {
    // The copies come from the records in use among the first thousand.
    std::vector<int> sources;
    // The sources are gathered before anything is written, so the copies made below are never
    // themselves used as sources.
    for (int slot = 0; slot < STRESS_SOURCES; ++slot)
        if (Objects[slot].item_class != 0) sources.push_back(slot);
    // Each free slot is filled, which leaves the instance store full. With no source the loop does
    // not start, as there would be nothing to choose from.
    for (int slot = 0; slot < OBJECT_INSTANCE_COUNT && !sources.empty(); ++slot) {
        if (Objects[slot].item_class != 0) continue;
        ObjectRecord copy = Objects[sources[size_t(random_below(int(sources.size())))]];
        // The price becomes a whole number from 1 to 100 and extra_b one from 1 to 10, so copies
        // of the same source mostly differ in at least one field.
        copy.unit_price = float(1 + random_below(100));
        copy.extra_b = uint8_t(1 + random_below(10));
        // Objects is indexed from 0, while the writing routine takes an object id, hence the
        // offset.
        obj_write_record(FIRST_INSTANCE_ID + slot, copy);
    }
    // This is a toggle: a second run of the command switches the count off again, though it still
    // fills whatever slots have become free.
    console_object_count = console_object_count ? 0 : 1;
    return ConsoleStep::go_on;
}

ConsoleStep console_items_pstack(ConsoleLine& line) {
    for (int i = 0; i < PARTY_STACK_SIZE; ++i)
        if (party_stack[i].kind != 0) console_say(line, "#%d pstack D:%d", i, party_stack[i].data);
    return ConsoleStep::go_on;
}

ConsoleStep console_items_stockpile(ConsoleLine&) {
    // The staging object is shared, and the insertion takes its data from there instead of from
    // arguments. It must be cleared, then filled, then inserted, or fields of an earlier object
    // would go in with this one.
    clear_staging_object();
    map_object_staging.x = uint16_t(player_x);
    map_object_staging.y = uint16_t(player_y);
    map_object_staging.TYPE = MK_STORAGE;
    map_object_staging.DATA = STORAGE_KIND;
    map_object_staging.amount = 1;
    insert_map_object(-1);
    return ConsoleStep::go_on;
}

ConsoleStep console_items_taimi(ConsoleLine& line) {
    console_say(line, "taimi | select loc");
    int x = 0, y = 0;
    if (!console_choose_location(1, "", &x, &y)) return ConsoleStep::go_on;
    const int i = add_plant_mark(x, y);
    if (!map_index_valid(i)) {
        console_not_possible(line);
        return ConsoleStep::go_on;
    }
    // The mark is added with OR, so the bits that add_plant_mark gave the entry are kept. The
    // index has to be tested first, because an invalid one would write outside the table.
    Data[i].subkind |= PLANT_MARK_YOUNG_TREE;
    console_say(line, "taimi set.");
    return ConsoleStep::go_on;
}

// ------------------------------------------------------------ work routines

ConsoleStep console_items_embers(ConsoleLine& line) {
    console_say(line, "60 minute embers: %d", fire_nearby(player_x, player_y, 60));
    return ConsoleStep::go_on;
}

ConsoleStep console_items_kl(ConsoleLine&) {
    list_ground_stash();
    return ConsoleStep::go_on;
}

ConsoleStep console_items_raw(ConsoleLine&) {
    // The entry is static, so it stays in memory between calls. The command tries the reading
    // alone and prints nothing of the result.
    static RecipeEntry entry;
    read_tekodata_entry(RECIPE_DIY, "Club", entry);
    return ConsoleStep::go_on;
}

ConsoleStep console_items_kalat(ConsoleLine& line) {
    // The position of each text is the bait number handed to choose_fish_catch, so the order
    // matters. The escapes are Latin-1 letters; a hex escape runs on through every hex digit after
    // it, so a text changed to have a letter from a to f there must be split into two literals.
    static const char* const baits[4] = {"Onkiminen, ei sy\xF6tti\xE4.", "Onkiminen, pikkusy\xF6tti.",
                                         "Onkiminen, lihanpalasy\xF6tti.", "Onkiminen, pikkukalasy\xF6tti."};
    for (int bait = 0; bait < 4; ++bait) {
        console_say(line, "%s", baits[bait]);
        choose_fish_catch(player_x, player_y, Plr.hour, 0, FISH_BY_ROD, bait);
    }
    return ConsoleStep::go_on;
}

ConsoleStep console_items_trapspawn(ConsoleLine&) {
    check_traps();
    return ConsoleStep::go_on;
}

namespace {

bool named_rod(int object_id) {
    if (!obj_id_is_valid(object_id)) return false;
    ObjectRecord r;
    obj_record(object_id, r);
    char name[sizeof r.name + 1];
    copy_field(name, sizeof name, r.name, sizeof r.name);
    // The space is part of the match: "fishing rod" counts, but a name that is just "rod" does
    // not. Case matters too, and strstr needs the terminated copy made above.
    return std::strstr(name, " rod") != nullptr;
}

}  // namespace

ConsoleStep console_items_rod(ConsoleLine& line) {
    // Entries are counted, not amounts: three rods lying as one map entry add 1. The second number
    // covers what creatures carry, not the player's own inventory.
    int lying = 0, carried = 0;
    for (const MapObject& o : Data)
        if (o.TYPE == MK_ITEM && named_rod(o.DATA)) ++lying;
    for (int slot = 0; slot < CRE_SLOTS; ++slot) {
        // A slot with no reference is not in use, and what its inventory still holds is not
        // counted.
        if (CreSlotRefs[slot] == 0) continue;
        for (int k = 0; k < 20; ++k)
            if (named_rod(Cre[slot].inv_id[k])) ++carried;
    }
    console_say(line, "rods %d+%d = %d", lying, carried, lying + carried);
    return ConsoleStep::go_on;
}

ConsoleStep console_items_korjuu(ConsoleLine&) {
    harvest_nearby_fields();
    return ConsoleStep::go_on;
}

ConsoleStep console_items_kasvio(ConsoleLine&) {
    console_page(show_herb_list);
    return ConsoleStep::go_on;
}

ConsoleStep console_items_janne(ConsoleLine&) {
    make_bowstring();
    return ConsoleStep::go_on;
}

ConsoleStep console_items_asento(ConsoleLine&) {
    make_leaning_spruce_shelter();
    return ConsoleStep::go_on;
}

ConsoleStep console_items_tuohityo(ConsoleLine&) {
    // The tables are emptied first, so that requirements left by earlier work do not join the two
    // added here.
    clear_requirement_tables();
    clear_requirement_scratch();
    requirement_scratch.type = 407;  // a birch-bark strip
    requirement_scratch.count = 1;
    requirement_scratch.rating_type = 5;
    add_requirement();
    // The scratch record is cleared between the two requirements; otherwise the count of 1 and the
    // rating type 5 of the bark strip would carry over to the knife.
    clear_requirement_scratch();
    requirement_scratch.type = 51;  // a knife
    add_requirement();
    Kay_Tarvikelista("TUOHITYO");
    return ConsoleStep::end;
}

ConsoleStep console_items_tyo(ConsoleLine& line) {
    // The work minutes of 120 at skill 100 for each roll grade: the grade's
    // factor (1.4, 1.2, 1, 0.8) and a random 100 / 95..104.
    static const char* const grades[4] = {"CF", "MF", "MS", "CS"};
    char text[100];
    for (int grade : {0, 1, 3}) {
        // The result is kept and printed on both lines. It has a random part, so a second call
        // could give a different number for the same grade.
        const int minutes = TYOAIKA_mod(120, 100, grade);
        format_text(text, sizeof text, "TYOAIKA_mod: %d -> %d", 120, minutes);
        console_say(line, "? %s", text);
        format_text(text, sizeof text, "og: 60 %s muutos: %d", grades[grade], minutes);
        console_say(line, "? %s", text);
    }
    format_text(text, sizeof text, "og: 60 %s muutos: %d", grades[2], TYOAIKA_mod(120, 100, 2));
    console_say(line, "? %s", text);
    return ConsoleStep::go_on;
}

ConsoleStep console_items_transport(ConsoleLine&) {
    watercraft_overloaded(player_x, player_y);
    return ConsoleStep::go_on;
}

ConsoleStep console_items_wallbuild(ConsoleLine&) {
    build_structure(196, 0);
    return ConsoleStep::go_on;
}

ConsoleStep console_items_dig(ConsoleLine&) {
    applyShovel(0);
    return ConsoleStep::go_on;
}

namespace {

// The clash the console tries: the player's first hand strikes the
// second's with the edge, a clean clash.
constexpr int WPDAM_ASPECT = 2;
constexpr int WPDAM_CLASH_GRADE = 3;

// The last carried instance whose state bits hold the bit; 0 when none.
int last_carried_instance_with(uint8_t bit) {
    // The search does not stop at the first match, so a later slot wins over an earlier one.
    // Catalogue types are passed over because the state bits are read from the instance store,
    // where an id counts from FIRST_INSTANCE_ID.
    int found = 0;
    for (int slot = 0; slot < PLR_INV_SLOTS; ++slot) {
        const int id = Plr.plr_inv_id[slot];
        if (obj_id_is_instance(id) && (Objects[id - FIRST_INSTANCE_ID].state_bits & bit)) found = id;
    }
    return found;
}

}  // namespace

ConsoleStep console_items_wpdam(ConsoleLine& line) {
    const int first = last_carried_instance_with(OBJ_IN_FIRST_HAND);
    const int second = last_carried_instance_with(OBJ_IN_SECOND_HAND);
    // A clash needs an item in each hand. The player stands on both sides of it, as the creature
    // -1, with hand 1 striking hand 2.
    if (first != 0 && second != 0) {
        weapon_break_test(-1, 1, WPDAM_ASPECT, WPDAM_CLASH_GRADE, -1, 2);
        weapon_break_test(-1, 1, WPDAM_ASPECT, WPDAM_CLASH_GRADE, -1, 2);
    }
    // The wear is read and shown even when a hand was empty; the numbers then do not come from a
    // clash made by this command.
    const WeaponWear wear = last_weapon_wear();
    console_say(line, "AD: %d BD: %d", wear.attacker, wear.defender);
    return ConsoleStep::go_on;
}

// ------------------------------------------------------------ the player

ConsoleStep console_items_bhunt(ConsoleLine&) {
    constexpr int32_t DEED_BEAR_KILLED = 0x08;
    Plr.plr_deed_flags |= DEED_BEAR_KILLED;
    Plr.bear_kill_day = uint16_t(Plr.days_played);
    return ConsoleStep::go_on;
}

ConsoleStep console_items_kenkala(ConsoleLine&) {
    // 98 hours of walking, a minute at a time.
    for (int minute = 0; minute < 5880; ++minute) plr_wear_footwear(0, 1);
    return ConsoleStep::go_on;
}

ConsoleStep console_items_skillboost(ConsoleLine&) {
    // The reference is needed to change the stored level and not a copy. The test keeps a level of
    // 255 where it is, since one more would wrap a byte round to 0.
    for (uint8_t& level : Plr.skill_level)
        if (level < 255) ++level;
    return ConsoleStep::go_on;
}

ConsoleStep console_items_zerospells(ConsoleLine&) {
    // The deeds and forest_maids are reset along with the knowledge. console_items_allspells sets
    // just the knowledge, so running it afterwards does not bring those two back.
    std::memset(Plr.plr_knowledge, 0, sizeof Plr.plr_knowledge);
    Plr.plr_deed_flags = 0;
    Plr.forest_maids = 0;
    return ConsoleStep::go_on;
}

ConsoleStep console_items_allspells(ConsoleLine&) {
    std::memset(Plr.plr_knowledge, 0xFF, sizeof Plr.plr_knowledge);
    return ConsoleStep::go_on;
}

ConsoleStep console_items_killme(ConsoleLine&) {
    // A hundred dice against the endurance the carrying penalty divides by:
    // "FATAL_WOUND", the cause of death -106 and the player's death.
    cre_fatal_wound_check(-1, 100);
    return ConsoleStep::go_on;
}

ConsoleStep console_items_faint(ConsoleLine&) {
    Plr.body_state = BODY_FAINTED;
    eyes_closed = false;
    return ConsoleStep::go_on;
}

ConsoleStep console_items_fat(ConsoleLine&) {
    Plr.fatigue = 100.0f;
    return ConsoleStep::go_on;
}

ConsoleStep console_items_unl_leashes(ConsoleLine&) {
    plr_release_leashes();
    return ConsoleStep::go_on;
}

ConsoleStep console_items_unl_wounds(ConsoleLine&) {
    plr_limit_wound_total(0);
    return ConsoleStep::go_on;
}

ConsoleStep console_items_fys(ConsoleLine& line) {
    constexpr int LIMB_GROUP_ARMS = 2;
    // The result is capped at 1: an impairment of 0.5 becomes 0.74, while 0.9 becomes 1.00. Side 1
    // is the right arm and side 2 the left, and the last number printed is the lower of the two.
    auto arm = [](int side) { return std::min(1.0f, cre_limb_impairment(-1, LIMB_GROUP_ARMS, side) + 0.24f); };
    const float right = arm(1), left = arm(2);
    console_say(line, "Oikeakasi: %.2f Vasen: %.2f Jompikumpi: %.2f", double(right), double(left),
                double(std::min(right, left)));
    return ConsoleStep::go_on;
}

ConsoleStep console_items_herb(ConsoleLine& line) {
    console_say(line, "Plr.Yrttivaikutus:");
    // Bit n of the effects belongs to entry n of HerbEffects: a value of 5 has bits 0 and 2 set
    // and prints the names of entries 0 and 2.
    for (int effect = 0; effect < HERB_EFFECT_COUNT; ++effect)
        if (Plr.food_effects & (1u << effect)) console_say(line, "%s", HerbEffects[effect].name);
    return ConsoleStep::go_on;
}

ConsoleStep console_items_hasmagic(ConsoleLine& line) {
    constexpr int GARMENT_CLASS_CHARM = 17;
    console_say(line, "bear teeth: %d", plr_has_ritual_garment(-1, GARMENT_CLASS_CHARM, ""));
    return ConsoleStep::go_on;
}

ConsoleStep console_items_sleepy(ConsoleLine&) {
    // The value is set, not added. This command and the next two therefore give the same state
    // whatever came before, and one with a smaller value makes a sleepier player less sleepy.
    Plr.plr_sleepiness = 1500;
    return ConsoleStep::go_on;
}

ConsoleStep console_items_sleepy_more(ConsoleLine&) {
    Plr.plr_sleepiness = 3000;
    return ConsoleStep::go_on;
}

ConsoleStep console_items_tired(ConsoleLine&) {
    Plr.plr_sleepiness = 1400;
    return ConsoleStep::go_on;
}

ConsoleStep console_items_sex(ConsoleLine&) {
    // Any value other than 1 becomes 1, so after the first use the field holds either 1 or 2.
    Plr.sex = Plr.sex == 1 ? 2 : 1;
    return ConsoleStep::go_on;
}

ConsoleStep console_items_stat(ConsoleLine&) {
    if (screen_ready()) {
        // The side panel's place, cleared and shown, then the panel drawn.
        fill_canvas_rect(472, 0, 328, 600, map_rgb(0, 0, 0));
        present_screen();
        screen_hooks.draw_side_panel();
        present_screen();
    }
    // The key is waited for even when the screen is not ready and nothing was drawn.
    console_next_key();
    return ConsoleStep::go_on;
}

ConsoleStep console_items_anc(ConsoleLine&) {
    // The memorial page of the first ancestor, until a key is pressed;
    // nothing without one.
    console_page([] {
        if (!screen_ready()) return;
        clear_screen();
        // A result of 0 means that there was no memorial to write. The return comes before the
        // canvas is presented, so the player is neither shown a blank page nor made to press a
        // key.
        if (write_ancestor_memorial(10, "1", 1) == 0) return;
        present_screen();
        console_next_key();
    });
    return ConsoleStep::go_on;
}

ConsoleStep console_items_camp(ConsoleLine&) {
    select_and_apply_startup_scenario();
    return ConsoleStep::go_on;
}

namespace {

// A start-up scenario set up now, as a new character's first turn sets it
// up.
ConsoleStep start_scenario(int scenario) {
    // The number has to be stored first, because apply_startup_scenario takes no argument and the
    // choice reaches it through the player record.
    Plr.scenario = scenario;
    apply_startup_scenario();
    return ConsoleStep::end;
}

}  // namespace

ConsoleStep console_items_robscene(ConsoleLine&) { return start_scenario(3); }  // robbed and helpless

ConsoleStep console_items_aniscene(ConsoleLine& line) {
    // No scenario begins with animals.
    console_not_possible(line);
    return ConsoleStep::end;
}

ConsoleStep console_items_lonely(ConsoleLine&) { return start_scenario(4); }  // a hunting trip gone wrong
