// Traps: setting them, what they catch, and the creatures and the player
// who step into them.
#include "work/traps.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "body/body_condition.h"
#include "body/hit_wounds.h"
#include "body/skills.h"
#include "body/work_body_services.h"
#include "body/wounds.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_levels.h"
#include "creatures/creature_traits.h"
#include "creatures/turn_steps.h"
#include "creatures/village_reactions.h"
#include "game/death.h"
#include "maps/map_services.h"
#include "maps/markers.h"
#include "creatures/creature_species.h"
#include "creatures/creature_record.h"
#include "work/eating.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_types.h"
#include "objects/activities.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_names.h"
#include "objects/object_store.h"
#include "objects/track_index.h"
#include "society/game_course.h"
#include "society/society_services.h"
#include "ui/catalogue.h"
#include "ui/keyed_words.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "work/requirement_check.h"
#include "work/requirements.h"
#include "work/work_services.h"
#include "work/work_tasks.h"

namespace {

// These two codes stand beside the construction kinds 392 to 397 in set_trap: 390 sets one item
// from the pack, 400 readies a construction that already stands.
constexpr int SET_SINGLE_ITEM = 390;
constexpr int RETRIGGER = 400;
constexpr int KIND_FOX_TRAP = 800;
constexpr int KIND_LOOP_SNARE = 801;
constexpr int BEAR_KIND = 605;
constexpr int FOREST_SPIRIT = 702;
constexpr int CLASS_HARE = 2;
constexpr int CLASS_FOX = 18;
constexpr int CLASS_BIRD = 21;
// Template indices start at 0, so a negative answer cannot be mistaken for a kind.
constexpr int NO_TRAP_CATCH = -1000;
// A single trap item takes this long to set; its roll gets this bonus.
constexpr int SINGLE_ITEM_MINUTES = 10;
constexpr int SINGLE_ITEM_BONUS = 30;
// A snare of the special make (a loop snare left three nights in an ant
// nest, as the course teaches) carries this mark: it is never set worse
// than a good setting.
constexpr uint8_t SPECIAL_MAKE_MARK = '!';
constexpr int SPECIAL_MAKE_QUALITY = 2;
// The body check of setting (stance and both arms) and of taking apart.
constexpr int SETTING_BODY_FLAGS = 36;
constexpr int TAKING_APART_BODY_FLAGS = 48;
// The square chooser's modes: a free cursor, or a direction key for the
// neighbour at once.
constexpr int TERRAIN_DUG_PIT = 21;
// The wounds of a trap come from no creature.
constexpr int INFLICTER_TRAP = -112;
constexpr int TERRAIN_KEEPS_PEOPLE_AWAY = 42;
constexpr uint32_t TERRAIN_FLAG_KEEPS_PEOPLE_AWAY = 0x800;

// The passes over the traps walk the table's list of trap rows, never the
// whole table.
int set_traps_within(int x, int y, int reach) {
    // The distance is the larger of the two axis differences, so a reach of 1 covers a square and
    // its eight neighbours. A set trap that asks about its own square counts itself; sprung traps
    // do not count.
    int n = 0;
    const int listed = kind_rows_listed(MK_TRAP);
    for (int k = 0; k < listed; ++k) {
        const MapObject& o = Data[kind_listed_row(MK_TRAP, k)];
        if (o.TYPE == MK_TRAP && o.state == TRAP_SET && chebyshev_distance(o.x, o.y, x, y) <= reach) ++n;
    }
    return n;
}

// People keep clear of a trap near walls of their own making or the ground
// that warns them.
bool person_warned_near(int x, int y) {
    // Looks at the 5 by 5 squares centred on (x, y); one warning square among them is enough.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int code = terrain_at(x + dx, y + dy);
            if (code == TERRAIN_KEEPS_PEOPLE_AWAY || (terrain_flags_of(code) & TERRAIN_FLAG_KEEPS_PEOPLE_AWAY)) return true;
        }
    return false;
}

// The construction's weight window (the creature's weight as its record
// keeps it).
bool weight_fits(int kind, float w) {
    // The windows overlap and leave a gap: a weight of 4 fits 392 and 393, 8 fits none of them, 40
    // fits 394 to 397. At exactly 30 the pits and 394 take the creature but 395 does not.
    switch (kind) {
    case 392: return w <= 5.0f;
    case 393: return w > 3.0f && w <= 7.0f;
    case 394: return w > 10.0f && w <= 45.0f;
    case 395: return w > 30.0f;
    case 396:
    case 397: return w >= 30.0f;
    default: return false;
    }
}

// The item kind of a single trap item; 0 when its record is gone or spent.
int single_item_kind(const MapObject& t, bool* spent) {
    *spent = false;
    // An item whose record is gone answers 0 with spent still false, so catches_record refuses the
    // creature but leaves the trap set. A worn-out snare answers 0 with spent true and is sprung.
    if (!obj_id_is_valid(t.DATA)) return 0;
    ObjectRecord r;
    obj_record(t.DATA, r);
    // A snare worn out by use: its first condition byte set, the second clear.
    if (r.Laatumuuttuja != 0 && r.Laatu == 0) {
        *spent = true;
        return 0;
    }
    return r.kind;
}

// Declared ahead because trap_catches calls it before its definition further down.
int catches_record(int trap, const CreatureRecord& c, int creature);

int find_trap_at(int x, int y) { return find_map_object(MK_TRAP, x, y); }

// On a false answer x and y are left as they were; on success they are copied from the chooser's
// shared target_x and target_y.
bool choose_square(const char* prompt, int* x, int* y) {
    if (!screen_hooks.choose_target_location(TARGET_FREE | TARGET_DIRECTION, prompt)) return false;
    *x = target_x;
    *y = target_y;
    return true;
}

// The player's own square passes before the scan, so a trap may be set underfoot. Elsewhere a
// creature or a marker on the square refuses it.
bool square_is_open(int x, int y) {
    if (x == player_x && y == player_y) return true;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.x == x && o.y == y && (o.TYPE == MK_CREATURE || o.TYPE == MK_MARKER)) return false;
    }
    return true;
}

// The leftover bonus of the last trap set; the two big deadfalls have their own.
int last_trap_bonus = 0;

// Counts the set traps near the player. Up to 35 cost nothing, 36 to 99 cost 1 point of mood, and
// from 100 both lines apply, 3 points in all.
void forest_spirit_counts_traps() {
    const int near = count_set_traps(player_x, player_y);
    if (near > 35) spirit_mood_add(player_x, player_y, FOREST_SPIRIT, -1);
    if (near >= 100) spirit_mood_add(player_x, player_y, FOREST_SPIRIT, -2);
}

}  // namespace

// Answers the minutes of the work and, on the way, fills the requirement tables and
// last_trap_bonus, so a caller must read the bonus after this call. An unknown kind answers 0 with
// the tables emptied and the bonus of the earlier trap still standing.
int trap_requirements(int kind) {
    struct Line {
        int type;
        int count;
    };
    struct Recipe {
        int kind;
        int minutes;
        int bonus;
        Line lines[5];
    };
    // Each row holds the kind, the minutes, the bonus to the setting roll and then pairs of
    // requirement type and count. Kind 392 takes 20 minutes with a bonus of 10 and asks for one
    // 201, two 203 and one 300.
    static const Recipe recipes[] = {
        {392, 20, 10, {{201, 1}, {203, 2}, {300, 1}}},
        {393, 30, 5, {{201, 2}, {330, 1}, {203, 2}, {300, 1}}},
        {394, 45, 15, {{201, 8}, {203, 1}, {330, 1}, {300, 10}}},
        {395, 60, 20, {{50, 1}, {201, 3}, {400, 3}, {332, 1}}},
        {396, 45, 30, {{201, 3}, {203, 10}, {202, 10}}},
        {397, 90, 25, {{404, 6}, {201, 3}, {203, 10}, {202, 10}}},
    };
    clear_requirement_tables();
    for (const Recipe& r : recipes) {
        if (r.kind != kind) continue;
        for (const Line& l : r.lines) {
            // Rows with fewer than five lines are filled up with zeros, so type 0 ends the list.
            if (l.type == 0) break;
            clear_requirement_scratch();
            requirement_scratch.type = l.type;
            requirement_scratch.count = l.count;
            requirement_scratch.ground = 1;
            // The axe is a tool; everything else goes into the trap.
            requirement_scratch.remove = l.type == 50 ? 0 : 1;
            requirement_scratch.placed = l.type == 50 ? 0 : 1;
            add_requirement();
        }
        last_trap_bonus = r.bonus;
        return r.minutes;
    }
    return 0;
}

// DATA means two things: the object id of a single trap item, or the activity number of a
// construction. The flag TRAP_SINGLE_ITEM decides which, and a missing or empty name falls back to
// the old trap wording.
const char* trap_name(const MapObject& t) {
    const char* name = "";
    if (t.subkind & TRAP_SINGLE_ITEM) {
        if (obj_id_is_valid(t.DATA)) name = obj_name_with_unit(t.DATA, 1, 0);
    } else {
        name = activity_name(t.DATA);
    }
    if (!name || !name[0]) name = "useless old trap";
    return lower_case_copy(name);
}

// Answers 1 only when the trap's state changed. A trap holding a catch is sprung too, which
// empties it. A construction stays on the map as a sprung trap, while a single item turns back
// into an ordinary item and is no longer found as a trap.
int spring_trap(int map_index) {
    if (!map_index_valid(map_index)) return 0;
    MapObject& t = Data[map_index];
    if (t.TYPE != MK_TRAP || t.state == TRAP_SPRUNG) return 0;
    t.state = TRAP_SPRUNG;
    if (t.subkind & TRAP_SINGLE_ITEM) {
        set_map_object_kind(map_index, MK_ITEM);
        // As a trap the row kept its setting quality, 0 to 3, in amount; as an item it must stand
        // for one piece again.
        t.amount = 1;
        t.subkind = 0;
    }
    return 1;
}

int count_set_traps(int x, int y) {
    // A zero coordinate asks for the whole map: the reach of 1,048,576 is larger than any distance
    // between two squares. Otherwise the traps within 32 squares count.
    if (x == 0 || y == 0) return set_traps_within(0, 0, 1 << 20);
    return set_traps_within(x, y, 32);
}

// Here -1 means the working record CreScratch, not the player as in step_into_trap and
// struggle_in_trap. The player must therefore not be asked about through this function.
int trap_catches(int trap, int creature) {
    if (!map_index_valid(trap) || Data[trap].TYPE != MK_TRAP) return 0;
    if (creature != -1 && !cre_slot_valid(creature)) return 0;
    return catches_record(trap, creature == -1 ? CreScratch : Cre[creature], creature);
}

namespace {

// The catch rules for a creature record: a creature on the map (its slot),
// or a template or the working record (-1).
int catches_record(int trap, const CreatureRecord& c, int creature) {
    const MapObject& t = Data[trap];
    const bool person = c.cre_class == CRE_CLASS_HUMAN;
    // These exceptions need a creature that is on the map; a template or the working record skips
    // them and is judged by the trap's own rules below.
    if (creature != -1) {
        if (c.cre_class == CRE_CLASS_SPIRIT || cre_is_companion(creature) || cre_is_own_animal(creature)) return 0;
        // One who may join the party again later, or one that left it and is
        // on its way home (the status byte), keeps clear of the player's traps.
        if ((c.life_bits & LIFE_LEFT_PARTY) || (c.map_flags & MAP_ON_WAY_HOME)) return 0;
        // While the trap is set it counts itself, so more than 1 means that another set trap lies
        // right beside it, and people notice that.
        if (person && (set_traps_within(t.x, t.y, 1) > 1 || person_warned_near(t.x, t.y))) return 0;
    }
    // On the construction 395 the option mark narrows the catch to the bear kind; its weight is
    // still tested below.
    if (t.DATA == 395 && !(t.subkind & TRAP_SINGLE_ITEM) && (t.subkind & TRAP_OPTION) && c.kind != BEAR_KIND)
        return 0;
    // A trap of quality 0 lets 95 of 100 askings fail. The roll is made anew on each call, so two
    // calls for the same creature can answer differently.
    if (trap_quality(t) == 0 && random_below(100) < 95) return 0;
    if (t.subkind & TRAP_SINGLE_ITEM) {
        if (person) return 0;
        bool spent = false;
        const int kind = single_item_kind(t, &spent);
        // This test can change the map: a worn-out snare is sprung here and its row becomes an
        // ordinary item. A caller must not take it for granted that the row is still a trap
        // afterwards.
        if (spent) {
            spring_trap(trap);
            return 0;
        }
        // The set fox trap counts itself, so it bears one other set trap within a square of it;
        // with two others there it takes nothing.
        if (kind == KIND_FOX_TRAP) return c.cre_class == CLASS_FOX && set_traps_within(t.x, t.y, 1) <= 2;
        // The option mark, given in set_trap, keeps the loop snare for hares alone; without it
        // birds are taken as well.
        if (kind == KIND_LOOP_SNARE)
            return c.cre_class == CLASS_HARE || (c.cre_class == CLASS_BIRD && !(t.subkind & TRAP_OPTION));
        return 0;
    }
    // Of the constructions only the two pits take people, and the weight must still reach 30.
    if (person && t.DATA != TRAP_PIT && t.DATA != TRAP_STAKE_PIT) return 0;
    return weight_fits(t.DATA, c.weight) ? 1 : 0;
}

}  // namespace

// Answers 1 when the trap closes on the one who steps there. The player (-1) is caught by any set
// trap, while a creature must first pass trap_catches.
int step_into_trap(int creature, int x, int y) {
    const int trap = find_trap_at(x, y);
    if (trap < 0 || Data[trap].state != TRAP_SET) return 0;
    if (creature != -1 && !trap_catches(trap, creature)) return 0;
    MapObject& t = Data[trap];
    // The state is no longer TRAP_SET, so the trap cannot close a second time before it is readied
    // again.
    t.state = TRAP_SPRUNG_WITH_CATCH;
    char name[120];
    copy_text(name, with_indefinite_article(trap_name(t)));
    msg_npc = creature;
    copy_text(message_argument, name);
    char text[CATALOGUE_TEXT_BYTES];
    fill_message_format(text, sizeof text, message_by_key("TRAP_ENTER"), {name});
    if (creature == -1) {
        show_message(text);
        format_text(harm_cause_text, sizeof harm_cause_text, "Walked into %s", name);
    } else {
        cre_action_message(creature, text, heard_message_text);
        report_game_course_event(45);
        // The minute of the catch marks the creature as held; struggle_in_trap sets it back to 0
        // when the creature gets free.
        Cre[creature].trapped_at = Plr.total_minutes;
    }
    // Snares and other single items hold without wounding.
    if (t.subkind & TRAP_SINGLE_ITEM) return 1;
    // The blow count and the impact are rolled once, and all the blows share that impact. Kind 397
    // gives 1 to 4 blows of one impact between 10 and 24 with damage 4; kind 392 takes the
    // default, one blow of 5 to 9.
    int blows = 1, impact = 0, damage = 0;
    switch (t.DATA) {
    case 393: blows = 1 + random_below(2); impact = 5 + random_below(5); break;
    case 394: blows = 2 + random_below(2); impact = 5 + random_below(10); break;
    case 395: blows = 2 + random_below(3); impact = 10 + random_below(10); break;
    case 396: blows = 1 + random_below(3); impact = 10 + random_below(10); break;
    case 397:
        blows = 1 + random_below(4);
        impact = 10 + random_below(15);
        damage = 4;
        break;
    default: impact = 5 + random_below(5); break;
    }
    for (int b = 0; b < blows; ++b) {
        // The body part is rolled for each blow, so one trap can hurt several parts.
        const int part = roll_body_part_hit(2, creature, 0);
        if (creature == -1) {
            char line[160];
            format_text(line, sizeof line, "&Your %s gets hurt!", body_part_name(part, -1));
            show_message(line);
        }
        cre_inflict_wound(creature, damage, impact, part, last_hit_side, INFLICTER_TRAP);
    }
    return 1;
}

// Answers 1 while the creature stays held and 0 when it is free or there is nothing to hold it.
// The player gets free at the first attempt.
int struggle_in_trap(int trap, int creature) {
    if (!map_index_valid(trap) || Data[trap].TYPE != MK_TRAP) return 0;
    char name[120];
    // The name is copied before the trap can be sprung: springing a single item clears its flag,
    // and trap_name would then read the object id as an activity number.
    copy_text(name, with_definite_article(trap_name(Data[trap])));
    msg_npc = creature;
    copy_text(message_argument, name);
    char text[CATALOGUE_TEXT_BYTES];
    fill_message_format(text, sizeof text, message_by_key("TRAP_FREE"), {name});
    if (creature == -1) {
        show_message(text);
        spring_trap(trap);
        return 0;
    }
    if (!cre_slot_valid(creature)) return 0;
    CreatureRecord& c = Cre[creature];
    // The catch rules are asked again on each struggle, so a creature that no longer fits them
    // gets loose. If that question has already sprung a worn-out snare, the later spring_trap
    // finds no trap in the row and does nothing.
    bool free = c.cre_class == CRE_CLASS_HUMAN || !trap_catches(trap, creature) || trap_quality(Data[trap]) == 0 ||
                (cre_is_own_animal(creature) && cre_is_companion(creature));
    if (free) {
        cre_action_message(creature, text, heard_message_text);
        c.trapped_at = 0;
        // Whatever frees itself leaves the trap sprung and empty.
        spring_trap(trap);
        return 0;
    }
    // An earlier stamp is kept, so the time in the trap runs from the catch and not from the
    // latest struggle.
    if (c.trapped_at == 0) c.trapped_at = Plr.total_minutes;
    // Held down: a bird caught aloft, or a climber, is on the ground.
    if (c.air_state > 0) c.air_state = AIR_GROUND;
    return 1;
}

// The kind is a construction, 390 for the item in the given slot, or 400 to ready a standing trap.
// All three ways choose and check the square, spend the time and then meet at the end, where the
// trap is set and its quality rolled. The slot matters for 390 alone.
void set_trap(int kind, int slot) {
    if (world_map_refusal()) return;
    int x = 0, y = 0;
    if (kind == TRAP_PIT || kind == TRAP_STAKE_PIT) {
        if (!choose_square("where is your trap pit", &x, &y)) return;
        if (terrain_at(x, y) != TERRAIN_DUG_PIT) {
            show_message("!First you need to dig a pit over there! So apply your shovel first. Only then you can "
                         "make it a trap pit.");
            return;
        }
    } else if (kind == RETRIGGER) {
        if (!choose_square("a trap to trigger again", &x, &y)) return;
    } else {
        // An open square: ground that can be walked on.
        if (!screen_hooks.choose_open_location("where to set the trap")) return;
        x = target_x;
        y = target_y;
        if (!square_is_open(x, y)) {
            show_message("!There's no room for a trap there.");
            return;
        }
    }
    int trap = find_trap_at(x, y);
    int bonus = 0;
    bool special_make = false;
    if (kind == RETRIGGER) {
        if (trap < 0 || (Data[trap].subkind & TRAP_SINGLE_ITEM)) {
            show_message("!There's no trap construction! Only trap constructions that are fixed, not single items, "
                         "can be re-triggered.");
            return;
        }
        const MapObject& t = Data[trap];
        // A trap sprung with a catch counts as in use only while a creature or the player stands
        // on it. Once the square is empty it may be readied again.
        const bool occupied = find_map_object(MK_CREATURE, x, y) >= 0 || (x == player_x && y == player_y);
        if (t.state == TRAP_SET || (t.state == TRAP_SPRUNG_WITH_CATCH && occupied)) {
            show_message("!The trap is in use, there's no need to trigger it again.");
            return;
        }
        if (task_body_check(-1, SETTING_BODY_FLAGS, 0, kind, false)) return;
        // Called for the minutes and the bonus only: the materials are at the trap already, so the
        // tables are emptied again at once. A third of the time is needed, rounded down: 60
        // minutes become 20, and 20 become 6.
        const int minutes = trap_requirements(int(t.DATA)) / 3;
        clear_requirement_tables();
        bonus = last_trap_bonus;
        if (!task_spend(minutes, 0, "RE-TRIGGERING THE TRAP", 0, true, TaskUndo{})) return;
    } else {
        if (trap >= 0) {
            show_message("!There's a trap already! Disassemble the previous trap first if you want to set a new one to "
                         "that location.");
            return;
        }
        int minutes = SINGLE_ITEM_MINUTES;
        int object_id = 0;
        if (kind == SET_SINGLE_ITEM) {
            if (slot < 0 || slot >= PLR_INV_SLOTS || Plr.plr_inv_count[slot] <= 0) return;
            // The object id is remembered because the pack may change during the work; the slot is
            // looked up again by it afterwards.
            object_id = Plr.plr_inv_id[slot];
            bonus = SINGLE_ITEM_BONUS;
            if (task_body_check(-1, SETTING_BODY_FLAGS, 0, 392, false)) return;
        } else {
            minutes = trap_requirements(kind);
            // No minutes means that the kind has no recipe, so there is nothing to build.
            if (minutes == 0) return;
            bonus = last_trap_bonus;
            if (task_body_check(-1, SETTING_BODY_FLAGS, 0, kind, false)) return;
            if (!Kay_Tarvikelista(activity_name(kind))) return;
        }
        village_note_mischief(0, kind, 0, 2);
        // The slow flag makes 20 minutes 80. Readying an old trap does not pass here, but the
        // limit the flag puts on the quality below holds for it too.
        if (task_slow_flag) minutes *= 4;
        if (!task_spend(minutes, 0, "SETTING THE TRAP", 0, false, TaskUndo{})) return;
        if (kind == SET_SINGLE_ITEM) {
            // The item may have gone while the player worked.
            slot = task_item_slot(object_id, slot);
            if (slot < 0) return;
            ObjectRecord r;
            obj_record(object_id, r);
            special_make = r.MAGIC == SPECIAL_MAKE_MARK;
            plr_take_from_slot(slot, 1);
            trap = put_object_on_map(MK_TRAP, x, y, object_id, 0);
            if (trap < 0) {
                // The item has already left the pack, so it must be given back when the map has no
                // place for it.
                plr_give_item(object_id, 1);
                return;
            }
            Data[trap].subkind = TRAP_SINGLE_ITEM;
            // A loop snare set with this knowledge and garment gets the option mark, which makes
            // catches_record pass over birds, and it pleases the forest spirit.
            if (r.kind == KIND_LOOP_SNARE && plr_knowledge_bit(90, 0) &&
                plr_has_ritual_garment(-1, 2, "[haresnare mittens]")) {
                Data[trap].subkind |= TRAP_OPTION;
                spirit_mood_add(player_x, player_y, FOREST_SPIRIT, 2);
            }
        } else {
            report_game_course_event(6);
            drop_collect_snapshot();
            // The materials stay at the trap, marked as its own, until it is
            // taken apart: from the ground and from the pack alike.
            release_reserved_ground_items(x, y);
            leave_used_items_at(x, y);
            // The kind is stored as the row's DATA, from which trap_name, the catch rules and the
            // blows of step_into_trap tell the construction.
            trap = put_object_on_map(MK_TRAP, x, y, kind, 0);
            if (trap < 0) return;
            Data[trap].subkind = 0;
        }
    }
    MapObject& t = Data[trap];
    t.state = TRAP_SET;
    int quality = plr_use_skill(0, bonus, "TRAPPING", 0);
    // The quality is kept between 0 and 3, since it goes into an unsigned field and check_traps
    // gives extra tries for exactly 2 and 3.
    if (quality < 0) quality = 0;
    if (quality > 3) quality = 3;
    if (task_slow_flag && quality > 1) quality = 1;
    // Comes after the slow limit on purpose of order: a special snare rolled at 3 under the slow
    // flag drops to 1 and is then raised to 2.
    if (special_make && quality < SPECIAL_MAKE_QUALITY) quality = SPECIAL_MAKE_QUALITY;
    t.amount = uint16_t(quality);
    debug_message_format("Ansan asetuksen laatu: %d", quality);
    char line[200];
    format_text(line, sizeof line, ":@The %s is now set and readied. Don't forget to check it after a day or two.",
                trap_name(t));
    show_message(line);
    // Runs after the state is written, so the new trap is among those counted.
    forest_spirit_counts_traps();
}

// The bait becomes an ordinary item on the trap's square and nothing in the trap's row records it.
// Any trap will do, set or sprung.
void bait_trap() {
    int x = 0, y = 0;
    if (!choose_square("location of the trap", &x, &y)) return;
    if (find_trap_at(x, y) < 0) {
        show_message("!There is no trap!");
        return;
    }
    // Any one thing of the pack may lie on the trap as its bait: the list
    // opens no menu of what else the thing could be used for.
    const int slot = select_item("What do you want to use as a bait?", "bait the trap with", SEL_ONE_OF_STACK, 0, 0);
    if (slot == SEL_NOTHING) show_message(out_of_items_text("use as a bait"));
    if (slot < 0 || slot >= PLR_INV_SLOTS) return;
    // The id is read before the piece is taken and the pack compacted, because the slot may hold
    // something else afterwards. It is also what gives the piece back if the map refuses it.
    const int object_id = Plr.plr_inv_id[slot];
    if (plr_take_from_slot(slot, 1) < 1) return;
    plr_compact_inventory();
    if (put_object_on_map(MK_ITEM, x, y, object_id, 1) < 0) {
        plr_give_item(object_id, 1);
        return;
    }
    settle_items_at(x, y);
    show_message("+Ok. The bait has been set.");
    show_message("(Simply throwing or pushing a bait on the trap works also)");
}

void disassemble_trap() {
    int x = 0, y = 0;
    if (!choose_square("select a trap", &x, &y)) return;
    const int trap = find_trap_at(x, y);
    if (trap < 0) {
        show_message("!There's no trap!");
        return;
    }
    if (task_body_check(-1, TAKING_APART_BODY_FLAGS, 0, 391, false)) return;
    // Flag and name are read before spring_trap, which clears the flag of a single item.
    const bool single = Data[trap].subkind & TRAP_SINGLE_ITEM;
    char name[120];
    copy_text(name, trap_name(Data[trap]));
    if (Data[trap].state != TRAP_SPRUNG) {
        spring_trap(trap);
        char line[200];
        format_text(line, sizeof line, "+You trigger and release the %s.", name);
        show_message(line);
    }
    // Springing has already turned the single item into one that lies on the ground, so no further
    // work is needed.
    if (single) return;
    // If the work is broken off here, the construction stays, sprung, with its materials still set
    // aside.
    if (!task_spend(30, 0, "DISASSEMBLING THE TRAP", 0, false, TaskUndo{})) return;
    free_map_object(trap);
    std::vector<int> set_aside;
    // The rows are gathered first because the loop changes the kind of the rows it visits.
    kind_rows_in_order(MK_SET_ASIDE, set_aside);
    for (int i : set_aside) {
        MapObject& o = Data[i];
        // Things set aside on this square for another purpose, or on other squares, stay as they
        // are.
        if (o.x != x || o.y != y || o.subkind != SET_ASIDE_FOR_TRAP) continue;
        set_map_object_kind(i, MK_ITEM);
        o.subkind = 0;
    }
    char line[200];
    format_text(line, sizeof line, "Ok, you have disassembled the %s now.", name);
    show_message(line);
}

void trap_menu() {
    struct Row {
        int key;
        int action;
        const char* topic;
    };
    static const Row constructions[] = {
        {'1', 392, "LIGHT LEVER TRAP"}, {'2', 393, "SMALL DEADFALL TRAP"}, {'3', 394, "BIG DEADFALL TRAP"},
        {'4', 395, "HEAVY DEADFALL BEAR TRAP"}, {'5', 396, "TRAP-PIT"}, {'6', 397, "TRAP-PIT"},
    };
    menu_clear();
    for (const Row& r : constructions) {
        menu_add_action(activity_name(r.action), r.key, r.action);
        menu_set_topic(r.topic);
    }
    menu_add(-1, "");
    // The two trap items are made, as any other handcraft.
    menu_add_item(requirement_type_name(KIND_FOX_TRAP), '7', -1, KIND_FOX_TRAP);
    menu_add_item(requirement_type_name(KIND_LOOP_SNARE), '8', -1, KIND_LOOP_SNARE);
    menu_set_topic("LOOP SNARE");
    menu_add_action("Apply trap in your inventory", 'A', 900);
    menu_add(-1, "");
    menu_add_item("Build trap-fence", 'F', 240, 42);
    menu_set_topic("TRAP-FENCE");
    menu_add_action(activity_name(402), 'B', 402);
    menu_add_action(activity_name(400), 'R', 400);
    menu_add_action(activity_name(391), 'D', 391);
    menu_add(-1, "");
    menu_add_action("General trapping information", '?', 0);
    menu_set_topic("TRAPPING");
    // Raised for this one menu and lowered again after it, so that later menus do not inherit it.
    menu_over_map = 1;
    menu_run("TRAPS");
    menu_over_map = 0;
}

// Answers whether the map already holds an animal that this trap would take. It catches nothing
// itself; check_traps uses the answer to bring no further animal for that trap.
int trap_catches_present_creature(int trap, int quality) {
    static std::vector<int> creatures;
    kind_rows_in_order(MK_CREATURE, creatures);
    for (int i : creatures) {
        const MapObject& o = Data[i];
        // Only DATA from CREATURE_REF_BASE upward refers to a creature slot, and the slot is the
        // difference; smaller values would give a negative one.
        if (o.TYPE != MK_CREATURE || o.DATA < CREATURE_REF_BASE) continue;
        const int c = o.DATA - CREATURE_REF_BASE;
        if (!cre_slot_valid(c) || Cre[c].cre_class == CRE_CLASS_HUMAN || cre_is_own_animal(c)) continue;
        if (!trap_catches(trap, c)) continue;
        // A hungry animal goes for the bait sooner.
        if (quality >= 2 && !cre_is_bird(c)) {
            const int third = cre_stomach_capacity(c) / 3;
            // The energy is lowered, never raised: with a stomach capacity of 900 an animal at 500
            // drops to 300, and one at 200 keeps its 200.
            if (Cre[c].energy > third) Cre[c].energy = int16_t(third);
        }
        return 1;
    }
    return 0;
}

// Walks the templates in order and answers the first that passes every test, so earlier kinds get
// the first chance. The spot is written only on success; otherwise the answer is NO_TRAP_CATCH.
int random_trap_catch(int trap, int* out_x, int* out_y) {
    if (!map_index_valid(trap)) return NO_TRAP_CATCH;
    const int last = CRE_TEMPLATE_COUNT < 999 ? CRE_TEMPLATE_COUNT : 999;
    for (int kind = 0; kind < last; ++kind) {
        const CreatureRecord& t = CreTemplates[kind];
        // The cheap tests first: the spawn search is the costly one.
        if (t.frequency == 0 || t.cre_class == CRE_CLASS_FREE) continue;
        if (t.cre_class == CRE_CLASS_HUMAN || t.cre_class == CRE_CLASS_WATER_BODY) continue;
        if (!catches_record(trap, t, -1)) continue;
        if (t.cre_class == CRE_CLASS_BIRD || t.mobility == 64 || t.mobility == 128) continue;
        // The rolls 0 to the frequency itself pass, so a frequency of 99 gives 100 chances in
        // 5,000, or 2 percent.
        if (random_below(5000) > t.frequency) continue;
        // A first month of 0 means the whole year; otherwise both end months belong to the season.
        if (t.season_from != 0 && !(Plr.month >= t.season_from && Plr.month <= t.season_to)) continue;
        int x = 0, y = 0;
        if (!random_spawn_spot(&x, &y, t.mobility)) continue;
        // The land the animal keeps to is judged by the world cell the
        // square lies in, and the cells around it.
        if (t.terrain_mask != 0) {
            const int wx = world_x_of(x), wy = world_y_of(y);
            if (world_cell_rejects_trap_catch(wx, wy)) continue;
            if (!area_has_terrain_class(wx, wy, t.terrain_mask, t.terrain_need)) continue;
        }
        *out_x = x;
        *out_y = y;
        return kind;
    }
    return NO_TRAP_CATCH;
}

void check_traps() {
    // Counted once: the land-full test stops the pass at the first trap that
    // may catch, before this pass has sprung any.
    const int set_traps = count_set_traps(0, 0);
    if (set_traps == 0) return;
    bool advanced = false;
    int tried = 0;
    // The traps in the table's order; a creature that comes is placed
    // beside them and changes none of their rows.
    std::vector<int> traps;
    kind_rows_in_order(MK_TRAP, traps);
    for (int i : traps) {
        const MapObject& t = Data[i];
        if (t.TYPE != MK_TRAP || t.state != TRAP_SET) continue;
        const int last_look = marker_last_visit_at(t.x, t.y);
        // The difference is cut to 16 bits and so is never negative: day 10 with a last look on
        // day 7 gives 3 days.
        const int days = last_look == Plr.days_played ? 0 : int(uint16_t(uint32_t(Plr.days_played) - last_look));
        if (debug_logs_on) {
            char line[160];
            format_text(line, sizeof line, "trap #%d at %d,%d of world cell %d,%d: %d days since the last look", i,
                        int(t.x), int(t.y), world_x_of(t.x), world_y_of(t.y), days);
            debug_log("traps", line);
        }
        // A trap looked at today is passed over before it can count for the course, the skill or a
        // catch.
        if (days < 1) continue;
        // The course's task of checking a trap counts it, wherever the task
        // stands in the course.
        report_game_course_event(22);
        // A land full of traps is emptied of game already.
        if (set_traps >= 50) return;
        // The skill is practised once in a pass, however many traps are due.
        if (!advanced) {
            plr_use_skill(0, 0, "TRAPPING", 1);
            advanced = true;
        }
        const int quality = trap_quality(t);
        if (trap_catches_present_creature(i, quality)) {
            debug_log("traps", "an animal the trap takes is on the map already");
            continue;
        }
        // At most three traps in a pass get to roll for a new animal. Those skipped above, because
        // a fitting animal is there already, do not use up a turn.
        if (tried >= 3) return;
        ++tried;
        // One day gives no try, two to four days one, five or more two; quality 2 adds one and
        // quality 3 two. So one day at quality 1 brings nothing, while six days at quality 3 give
        // four tries. A trap with no tries still uses one of the three turns.
        int tries = days >= 5 ? 2 : days >= 2 ? 1 : 0;
        if (quality == 3) tries += 2;
        else if (quality == 2) tries += 1;
        for (int n = 0; n < tries; ++n) {
            int x = 0, y = 0;
            const int kind = random_trap_catch(i, &x, &y);
            if (debug_logs_on) {
                char line[160];
                format_text(line, sizeof line,
                            "trap #%d at %d,%d of world cell %d,%d (%d days, quality %d): try %d of %d, brings %d", i,
                            int(t.x), int(t.y), world_x_of(t.x), world_y_of(t.y), days, quality, n + 1, tries, kind);
                debug_log("traps", line);
            }
            if (kind == NO_TRAP_CATCH) continue;
            creature_template(kind);
            if (CreScratch.cre_class == CRE_CLASS_FREE) break;
            const int ref = append_and_load_creature(CreScratch);
            if (ref == CRE_NO_CREATURE) break;
            // The animal is put at the spot found for it, not in the trap, which stays set; it is
            // caught only when it steps in.
            if (put_object_on_map(MK_CREATURE, x, y, ref, 1) < 0) {
                // Without a place on the map the new creature is undone: its slot's reference is
                // cleared and the slot marked free, so that it does not stay taken.
                CreSlotRefs[ref - CRE_REF_BASE] = 0;
                Cre[ref - CRE_REF_BASE].cre_class = CRE_CLASS_FREE;
                break;
            }
            report_game_course_event(45);
            // One animal for a trap is enough, so the remaining tries are dropped.
            break;
        }
    }
}
