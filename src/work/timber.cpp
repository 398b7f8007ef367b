// Trees and timber: felling, the timber crafts of a felled trunk, bark,
// branches and the leaning-spruce shelter.
#include "work/timber.h"

#include <cmath>
#include <cstring>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "body/body_condition.h"
#include "body/work_body_services.h"
#include "body/skills.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/movement_modes.h"
#include "creatures/village_reactions.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "game/turn_state.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "objects/inventory.h"
#include "objects/item_makers.h"
#include "objects/map_kinds.h"
#include "objects/map_marks.h"
#include "objects/map_object_table.h"
#include "objects/object_names.h"
#include "objects/object_store.h"
#include "objects/ownership.h"
#include "society/game_course.h"
#include "society/society_services.h"
#include "society/spirits.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"
#include "work/crafting.h"
#include "work/crafting_services.h"
#include "work/requirement_check.h"
#include "work/requirement_types.h"
#include "work/requirements.h"
#include "work/skill_bookkeeping.h"
#include "work/tool_rating.h"
#include "work/work_services.h"
#include "work/work_tasks.h"

namespace {

// Every cell that may hold a young tree is a tree.
constexpr int TERRAIN_BIRCH = 10;
constexpr int TERRAIN_YOUNG_SPRUCE = 12;
constexpr int TERRAIN_SPRUCE = 13;
constexpr int TERRAIN_POST_SPRUCE = 14;
constexpr int TERRAIN_FELLED = 250;
constexpr int OWN_CELL_TOO = 16;    // ... or 5 the player's own cell
constexpr int ACTIVITY_FELL = 1;
constexpr int ACTIVITY_PEEL = 5;
constexpr int ACTIVITY_SHELTER = 15;
constexpr int ACTIVITY_BRANCHES = 32;
constexpr int COURSE_EVENT_FELLED = 5;
constexpr int MISCHIEF_FELLING = 1;
constexpr int FOREST_SPIRIT_WRATH = -50;
constexpr int REQ_AXE = 50;
constexpr int REQ_CUTTING_OR_HAND = 54;
constexpr uint8_t SUBCLASS_LOG = 21;  // a log drops no more branches
constexpr int SHELTER_WEST = 1;
constexpr int SHELTER_EAST = 2;

// Whether a cell is a tree hangs on the TF_TREE flag of its terrain, not on the codes above, so a
// terrain without that flag can't be felled, peeled or cut for branches here.
bool is_tree(int x, int y) { return (terrain_flags_of(terrain_at(x, y)) & TF_TREE) != 0; }

// The tree ahead of the player, else the one the player picks; false when
// the pick was cancelled.
bool tree_ahead_or_picked(const char* prompt, int* x, int* y) {
    // The cell ahead is written to x and y at once, so after a cancelled pick they hold that cell.
    // The picked cell is not tested here; callers ask is_tree again before they work on it.
    task_cell_ahead(-1, x, y);
    if (is_tree(*x, *y)) return true;
    if (!screen_hooks.choose_target_location(TARGET_DIRECTION, prompt)) return false;
    *x = target_x;
    *y = target_y;
    return true;
}

// The plant mark of the cell, made when there is none (-1 when the table
// is full).
int plant_mark_at(int x, int y, bool make) {
    // With `make` false this only searches, which is how fell_tree looks its mark up again after
    // time has passed. Callers must be ready for -1 in both cases.
    const int i = make ? add_plant_mark(x, y) : find_map_object(MK_PLANT_MARK, x, y);
    return map_index_valid(i) ? i : -1;
}

// The tree's last word in lower case: "birch" of "Birch", "spruce" of
// "Young spruce".
const char* tree_word(int code) {
    // The result points inside the copy that lower_case_copy returned, not into a buffer of its
    // own. A name without a space is returned whole.
    const char* name = lower_case_copy(terrain_name(code));
    const char* space = std::strrchr(name, ' ');
    return space ? space + 1 : name;
}

// What a tree of each class takes and gives.
struct FellingClass {
    int base_minutes;
    int count;
    // The name of an object template. When it is null, put_felled_product builds the item from the
    // tree's own word instead.
    const char* product;  // null: the sapling record
    const char* message_key;
    int requirement;
    int advancement;
    int body_flags;
};

// The sapling test comes first, so `small` matters only for a grown tree. A small tree draws its
// number of trunks, 3 to 5, at each call; fell_tree calls this once and keeps the result, so the
// count it places is the one drawn here.
FellingClass felling_class(bool sapling, bool small) {
    if (sapling) return {2, 1, nullptr, "DO_FELL_SMALL_TREE", REQ_CUTTING_OR_HAND, -2, 101};
    if (small) return {10, 3 + random_below(3), "SLENDER TREE TRUNK", "DO_FELL_SMALL_TREE", REQ_CUTTING_WEAPON, -1, 101};
    return {60, 1, "TREE TRUNK", "DO_FELL_BIG_TREE", REQ_AXE, 1, 37};
}

// The felled tree's product on its cell: a trunk felled in the rain is wet
// and kept as an object of its own.
void put_felled_product(const FellingClass& fc, int code, int x, int y) {
    // An id still at 0 means that no record or template was found, and then nothing is laid on the
    // cell.
    int id = 0;
    if (fc.product == nullptr) {
        ObjectRecord sapling;
        make_sapling_item(tree_word(code), sapling);
        id = obj_store_new(sapling);
    } else {
        id = obj_template_by_name(fc.product, 1);
        // Only the big trunk can be wet; saplings and slender trunks leave the rain out of
        // account. The mark goes on a copy stored under a new id, since the template itself stands
        // for dry trunks too. do_timbercraft later hands this MAGIC on to a log the player carves.
        if (id > 0 && std::strcmp(fc.product, "TREE TRUNK") == 0 && weather.current.rain > 0) {
            ObjectRecord trunk;
            obj_record(id, trunk);
            trunk.MAGIC = MAGIC_WET_TIMBER;
            id = obj_store_new(trunk);
        }
    }
    if (id <= 0) return;
    // A full map table brings only a warning. By now fell_tree has already changed the terrain, so
    // the tree is gone although its product found no room.
    if (put_object_on_map(MK_ITEM, x, y, id, fc.count) == MAP_NO_RECORD) warn_map_item_limit();
}

// ------------------------------------------------------------ timbercraft

struct TimberCraft {
    // The activity number that do_timbercraft is called with, and the key timber_craft searches
    // by.
    int code;
    int source;  // the requirement type of the item on the cell
    const char* prompt;
    const char* refusal;
    const char* product;
    // A fixed number of pieces for one unit of the source; 0 makes do_timbercraft work the number
    // out from the source's weight.
    int count;  // 0: by the block's weight
    int base_minutes;
    int suitability;
    int advancement;
    int exertion;
    bool graded;
    bool branches;
};

// Each row turns one unit of the item named by `source` into `count` of `product`: activity 6, for
// example, makes 20 graded boards out of one trunk at a base of 120 minutes. Number 5 is absent
// because that activity is bark peeling, which has a function of its own.
const TimberCraft kTimberCrafts[] = {
    {2, 402, "trunk to work with", "!There is no tree trunk from which you could make a log!", "LOG", 1, 30,
     SUIT_CARVING_LOG, 1, 4, false, true},
    {3, 400, "trunk to work with", "!There is not any big tree trunk to work with!", "BLOCK OF WOOD", 8, 45,
     SUIT_FELLING, -2, 6, false, true},
    {4, 401, "block of wood to chop", "!There is no any block of wood to work with!", "FIREWOOD", 0, 30,
     SUIT_SPLITTING, -1, 6, false, false},
    {6, 400, "trunk to work with", "!There is no suitable big tree trunk to work with!", "BOARD", 20, 120,
     SUIT_SPLITTING, 1, 5, true, true},
};

// An activity without a row gives null, on which do_timbercraft returns 0 before it touches
// anything.
const TimberCraft* timber_craft(int code) {
    for (const TimberCraft& t : kTimberCrafts)
        if (t.code == code) return &t;
    return nullptr;
}

// The item on exactly (x, y) that is the craft's source: its record index
// while it still is one, else -1.
int source_item_at(const TimberCraft& t, int x, int y) {
    // do_timbercraft asks this twice, before the work and again after it, because the item may
    // have left the cell in between.
    const int i = map_item_meeting_at(t.source, x, y);
    return i >= 0 ? i : -1;
}

}  // namespace

// The 5..14 is drawn anew at each call, so two calls for one tree may differ. What stays the same
// is the side of 5 it falls on, and fell_tree relies on nothing more than that.
int tree_size(int terrain_code) {
    // On the world map the name is not looked at, so a young tree there counts as big too.
    if (is_world_map()) return 5 + random_below(10);
    char name[100];
    copy_text(name, upper_case_copy(terrain_name(terrain_code)));
    // This test must come before the one for species: "YOUNG SPRUCE" also contains "SPRUCE" and
    // would otherwise draw 5 to 14 and be felled as a big tree.
    if (std::strstr(name, "YOUNG") != nullptr || terrain_code == TERRAIN_POST_SPRUCE) return 1;
    if (std::strstr(name, "BIRCH") != nullptr || std::strstr(name, "SPRUCE") != nullptr ||
        std::strstr(name, "PINE") != nullptr)
        return 5 + random_below(10);
    // A tree of another species gets 4, which is below 5, so fell_tree takes it as small and it
    // yields slender trunks.
    return 4;
}

void drop_felling_branches(int x, int y) {
    const int branch = obj_template_by_name("BRANCH", 1);
    if (branch <= 0) return;
    if (put_object_on_map(MK_ITEM, x, y, branch, 20 + random_below(15)) == MAP_NO_RECORD) warn_map_item_limit();
}

// The checks run afresh at each call, also at each of a creature's minutes, so a creature that can
// no longer meet them stops there. A return of 0 covers a refusal, a cancelled pick, a broken off
// felling and a creature still at work; the caller can't tell them apart from the value.
int fell_tree(int worker, int x, int y, int prepare_only, int shelter) {
    const bool player = worker < 0;
    msg_npc = worker;
    // Only the player may leave the cell open: for a creature, 0, 0 is taken as a real cell and
    // tested like any other.
    if (player && x == 0 && y == 0 && !tree_ahead_or_picked("a tree to fell", &x, &y)) return 0;
    if (!is_tree(x, y)) {
        if (player) show_message("!There's no proper tree to work with!");
        return 0;
    }
    const int code = terrain_at(x, y);
    const bool sapling = is_sapling_at(x, y) != 0;
    const bool small = !sapling && tree_size(code) < 5;
    const FellingClass fc = felling_class(sapling, small);

    // A creature that can't do it stops without a word (timbercraft shouts).
    if (task_body_check(worker, fc.body_flags, 6, ACTIVITY_FELL, false)) return 0;
    // The sapling's requirement is passed with suitability 0, the others with the felling one. In
    // tool_fitness a rating of 0 gives 100 for any item.
    task_require_tool(worker, fc.requirement, fc.requirement == REQ_CUTTING_OR_HAND ? 0 : SUIT_FELLING);
    if (!task_requirements_met(worker, ACTIVITY_FELL, nullptr, prepare_only != 0)) return 0;

    int minutes = 0;
    if (player) {
        const int roll = plr_use_skill(1, 0, "TIMBERCRAFT", fc.advancement);
        const char* impaired = plr_skill_impairment_wording("TIMBERCRAFT");
        if (impaired[0] != 0) show_message(impaired);
        minutes = TYOAIKA_mod(fc.base_minutes, task_tool_suitability(-1), roll);
        copy_text(task_sound_name, "TREECHOP");
        village_note_mischief(0, MISCHIEF_FELLING, 0, 2);
    } else {
        // A creature's tool doesn't change its pace: the suitability is a flat 100, and only the
        // skill roll moves the time.
        minutes = TYOAIKA_mod(fc.base_minutes, 100, task_roll(worker, 0, 0, "TIMBERCRAFT", fc.advancement));
        cre_face_towards(worker, x, y);
    }
    // This leaves before the plant mark is made, so asking whether the task may start puts no mark
    // on the tree.
    if (prepare_only) return 1;
    if (debug_switch) debug_message_format("og time to fell: %d", minutes);
    // The slow pace is multiplied in before the total is stored, so it is fixed for the whole
    // felling when the tree is first started: 60 minutes become 240 and stay so on later tries.
    if (task_slow_flag) minutes *= 4;

    // The progress of the felling lives in the tree's plant mark, so that a
    // felling broken off goes on where it stopped.
    int mark = plant_mark_at(x, y, true);
    int total = minutes, spent = 0;
    if (mark >= 0) {
        // A zero total means that the felling hasn't begun. Only then does this call's roll count;
        // later rolls are dropped for the stored total. With 60 stored and 25 spent, a second try
        // that rolls 48 still has 60 - 25 = 35 minutes left.
        if (Data[mark].expire_minute == 0) Data[mark].expire_minute = uint32_t(minutes);
        total = int(Data[mark].expire_minute);
        spent = Data[mark].time_stamp;
    }
    int left = total - spent;
    if (debug_switch) debug_message_format("calc time to fell: %d (%d-%d)", left, total, spent);
    task_set_exertion(worker, EXERTION_HEAVY);

    if (player) {
        // A felling whose minutes are already used up still costs the player one minute, so the
        // call below isn't given zero or a negative time.
        if (left < 1) left = 1;
        if (debug_switch) debug_message_format("FELLSPEND: spend(%d) - spent already:%d", left, spent);
        show_message(message_by_key(fc.message_key));
        // The window says "Continuing: " when part of the work was done.
        const int done_percent = spent > 0 ? std::max(1, spent * 100 / std::max(total, 1)) : 0;
        if (!spend_time_on_task(0, left, "FELLING A TREE", done_percent, TASK_LONG_RESUMABLE0)) {
            // The mark is looked up anew after the time that passed, not taken by its old index.
            // Adding the minutes to time_stamp, instead of overwriting it, lets several broken off
            // tries sum up.
            mark = plant_mark_at(x, y, false);
            if (mark >= 0) Data[mark].time_stamp += task_minutes_spent;
            if (debug_switch) debug_message_format("not felled, spent working: %d", task_minutes_spent);
            return 0;
        }
    } else if (left > 1) {
        // A creature works a minute at each call; the last one fells it.
        if (mark >= 0) Data[mark].time_stamp += 1;
        // With a total of 60, the calls that find 0 to 58 minutes spent each add one and return
        // here; the call that finds 59 has one minute left, falls through and fells the tree.
        return 0;
    }

    // Asked a second time because time has passed since the first check and the tree may no longer
    // stand.
    if (!is_tree(x, y)) {
        if (player) show_message("!There's no proper tree to work with!");
        return 0;
    }
    // The skull is looked for while the tree still stands, before the next line replaces the
    // terrain.
    if (bear_skull_in_pine(x, y)) spirit_mood_add(x, y, SPIRIT_KIND_FOREST, FOREST_SPIRIT_WRATH);
    set_terrain_at(x, y, TERRAIN_FELLED);
    view_rebuild_request = 1;
    mark = plant_mark_at(x, y, false);
    // The shelter keeps its plant mark, since the side it leans to is stored there, and skips the
    // products, the felling message and the course event. The time is set five minutes short of
    // the total: with a total of 60 and 25 spent, 35 are left, 30 are added and 55 stand in the
    // mark. With fewer than five left, all of them are added.
    if (shelter) {
        if (mark >= 0) Data[mark].time_stamp += left < 5 ? left : left - 5;
        return 1;
    }
    msg_npc = worker;
    cre_action_message(worker, message_by_key("DO_FELL"), nullptr);
    // `code` was read before the felling; terrain_at would now give the felled terrain, and a
    // sapling would be named after that.
    put_felled_product(fc, code, x, y);
    // Freeing the mark drops the stored minutes, so a later tree on this cell doesn't inherit a
    // felling half done.
    if (mark >= 0) free_map_object(mark);
    if (debug_switch) debug_message_format("time left: %d total spent: %d", left, total);
    if (player) report_game_course_event(COURSE_EVENT_FELLED);
    return 1;
}

// Gives 1 when the work ended or, with prepare_only, may start; 0 when the player is refused or
// breaks off, or a creature is still at work; -1 when a creature is refused. Nothing is taken from
// the source until the time is spent, so breaking off costs no material.
int do_timbercraft(int worker, int x, int y, int activity, int prepare_only) {
    const TimberCraft* craft = timber_craft(activity);
    if (craft == nullptr) return 0;
    const TimberCraft& t = *craft;
    const bool player = worker < 0;
    // A creature needs a refusal of its own, because its 0 already means that the work goes on.
    const int refused = player ? 0 : -1;
    msg_npc = worker;
    // Only the log and board crafts accept a cell from the caller. For blocks and firewood the
    // player is asked to choose even when coordinates came in.
    const bool given_cell = (x != 0 || y != 0) && (activity == 2 || activity == 6);
    if (player && !given_cell) {
        if (!screen_hooks.choose_target_location(TARGET_DIRECTION | OWN_CELL_TOO, t.prompt)) return 0;
        x = target_x;
        y = target_y;
    }

    // 1. The source on the cell.
    const int source = source_item_at(t, x, y);
    if (source < 0) {
        if (player) show_message(t.refusal);
        return refused;
    }
    ObjectRecord source_record;
    obj_record(Data[source].DATA, source_record);
    // Firewood by the block's weight: a block too small to give a piece is
    // refused before anything is chosen or spent.
    int count = t.count;
    if (count == 0) {
        // Half the weight plus a draw of 0 to 3, with the fraction cut off: a block of weight 5
        // gives 2 to 5 pieces. A block lighter than 2 is refused when the draw is 0, so the same
        // block may pass on another try.
        count = int(source_record.weight * 0.5f + float(random_below(4)));
        if (count < 1) {
            if (player) show_message("!That block of wood is too small to split.");
            return refused;
        }
    }
    // 2. A log carved from a wet trunk stays wet.
    const uint8_t wet = (activity == 2 && player) ? source_record.MAGIC : 0;

    // 3-4. The body, the tool.
    if (task_body_check(worker, 37, 6, activity, true)) return refused;
    task_require_tool(worker, REQ_AXE, t.suitability);
    if (!task_requirements_met(worker, activity, nullptr, prepare_only != 0)) return refused;
    // A prepare call ends before the skill rolls, the time and the creature's turning towards the
    // cell.
    if (prepare_only) return 1;
    if (!player) cre_face_towards(worker, x, y);

    // 5-6. The pieces, graded when the craft grades them; the player rolls
    // each piece's quality and its time, a creature once for both, and the
    // last time roll sets the pace of the work.
    const int suitability = task_tool_suitability(worker);
    QualityRecord& result = quality_record_from_pool(-1);
    quality_record_init(result, 1);
    // Logs, blocks and firewood carry no quality; the loop below still runs for them, since it
    // also sets the pace.
    if (!t.graded) {
        result.no_quality = 1;
        result.keep_ungraded = 1;
    }
    // This must come before the rolls of the loop, since breaking off the work puts the skill
    // progress back to what is saved here (undo.skill_progress below).
    if (player) save_skill_progress();
    const int level = cre_skill_level(worker, "TIMBERCRAFT");
    int pace = GRADE_SUCCESS;
    // For 20 boards the player makes 40 rolls, a creature 20. `pace` is overwritten on each round,
    // so earlier pace rolls count for practice at most and not for the time.
    for (int unit = 0; unit < count; ++unit) {
        const int roll = task_roll(worker, 1, 0, "TIMBERCRAFT", t.advancement);
        pace = player ? plr_use_skill(1, 0, "TIMBERCRAFT", -3) : roll;
        record_piece_quality(result, craftquality(level, roll));
    }

    // 7-8. The time, the product.
    const int minutes = task_work_minutes(t.base_minutes, suitability, pace, 3);
    const int product_id = obj_template_by_name(t.product, 1);
    // Without a template the craft is refused here, before time is spent or the source is touched.
    if (product_id <= 0) return refused;
    ObjectRecord product;
    obj_record(product_id, product);
    if (wet != 0) product.MAGIC = wet;
    // Both records are filled after MAGIC is set, so the wet mark stands in the product and in its
    // template alike.
    result.product = product;
    result.template_record = product;

    // 9. The work.
    task_set_exertion(worker, t.exertion);
    if (player) {
        copy_text(task_sound_name, "TREECHOP");
        // The owner is asked before the time is spent, while the index found above still holds.
        // The mischief is noted at the start, so it stands even when the work is then broken off.
        const OwnerStatus owner = map_item_owner_status(source);
        if (!owner.free && owner.owner != 0) village_note_mischief(0, activity, owner.owner, 2);
        TaskUndo undo;
        undo.skill_progress = true;
        // When this fails the source is still whole on its cell, and the saved skill progress is
        // the part marked for undoing.
        if (!task_spend(minutes, 0, "DOING TIMBERCRAFT", 0, true, undo)) return 0;
        drop_collect_snapshot();
    } else {
        CreatureRecord& cr = Cre[worker];
        // A zero target means that the creature has just begun, and only then is the time stored:
        // 30 minutes become 60 turns. Later calls go through the checks and rolls again but leave
        // the counters alone, so the piece quality that ends up in the product comes from the last
        // call.
        if (cr.task_target[0] == 0) {
            cr.task_target[0] = minutes * 2;
            cr.task_turns[0] = minutes * 2;
        }
        // The creature's turns count the time down and call again.
        if (cr.task_turns[0] > 1) return 0;
    }

    // 10-12. The source gives one unit; the products lie on the cell.
    if (!map_index_valid(source) || Data[source].TYPE != MK_ITEM || Data[source].x != x || Data[source].y != y ||
        source_item_at(t, x, y) < 0) {
        // Reached when the entry is no longer the same kind of item on the same cell; taking a
        // unit from it could then consume some other object. The task counts as ended, with no
        // product and nothing used up.
        if (player) show_message("&You end the task consufed, and seem to have misplaced something.");
        return 1;
    }
    // Read again because time has passed, and read before the unit is taken, while Data[source]
    // still names the object. Its subclass decides about the branches below.
    obj_record(Data[source].DATA, source_record);
    decrement_map_object(source);
    if (t.branches && source_record.subclass != SUBCLASS_LOG) drop_felling_branches(x, y);
    finish_production(worker, result, PRODUCE_TO_GROUND, x, y, 0);
    return 1;
}

// The season sets one divisor that works twice against the player: it multiplies the time and
// divides the yield. Month 5 is the best with 1.0, month 8 the worst with 2.0, and other months
// outside 4 to 8 end the task before a tree is chosen.
void peel_bark() {
    double divisor = 0;
    switch (Plr.month) {
    case 4: case 6: divisor = 1.25; break;
    case 5: divisor = 1.0; break;
    case 7: divisor = 1.5; break;
    case 8: divisor = 2.0; break;
    default:
        show_message("!It is not possible to peel bark at this time of the year.");
        show_message("_The best season for harvesting bark is early summer.");
        return;
    }
    if (task_body_check(-1, 8, 2, ACTIVITY_PEEL, false)) return;
    int x = 0, y = 0;
    if (!tree_ahead_or_picked("tree to peel bark from", &x, &y)) return;
    if (!is_tree(x, y)) {
        show_message("!There's no proper tree to work with!");
        return;
    }
    const int code = terrain_at(x, y);
    char line[200];
    if (is_sapling_at(x, y)) {
        format_text(line, sizeof line, "!That's only a %s and doesn't provide proper bark.",
                    lower_case_copy(terrain_name(code)));
        show_message(line);
        return;
    }
    // The picked mark set at the end of this function is what stops a second harvest from the same
    // tree.
    if (is_plant_picked(x, y)) {
        show_message("!The bark has already been harvested from that tree.");
        return;
    }
    const char* name = terrain_name(code);
    const bool birch = std::strstr(name, "Birch") != nullptr;
    // The kind is told by the terrain's name, in its capitalised form, and not by its code.
    if (!birch && std::strstr(name, "Alder") == nullptr && std::strstr(name, "Rowan") == nullptr) {
        show_message("!Bark can be peeled only from birch, alder and rowan trees.");
        return;
    }

    // Both the rows and the scratch row are emptied first, so that nothing of an earlier task
    // joins this one. The scratch row must be filled before add_requirement, which takes it into
    // the table.
    clear_requirement_tables();
    clear_requirement_scratch();
    requirement_scratch.type = REQ_KNIFE;
    copy_text(requirement_scratch.title, "Knife for peeling bark");
    requirement_scratch.rating_type = SUIT_PEELING;
    add_requirement();
    if (!task_requirements_met(-1, ACTIVITY_PEEL, "Peel bark from a tree", false)) return;
    // One roll serves both the time below and the amount of bark further down.
    const int roll = plr_use_skill(0, 0, "TIMBERCRAFT", -1);
    // Birch starts at 60 minutes, the others at 30. If tool and roll leave the 60 unchanged, month
    // 8 makes it 120 and month 7 makes it 90.
    const int minutes =
        int(std::ceil(TYOAIKA_mod(birch ? 60 : 30, task_tool_suitability(-1), roll) * divisor));
    task_set_exertion(-1, EXERTION_EASY);
    village_note_mischief(0, ACTIVITY_PEEL, 0, 1);
    // Breaking off leaves no bark, but the tree isn't marked as picked either, so it can be tried
    // again from the start.
    if (!task_spend(minutes, 0, "HARVESTING BARK", TASK_COMPANIONS | TASK_HELP_ONE, true, TaskUndo{})) return;
    drop_collect_snapshot();

    ObjectRecord bark;
    int pieces = 1;
    if (birch) {
        // Birch gives one strip whose measure grows with the roll: a roll of 2 in month 7 gives
        // (80 + 20) / 1.5, rounded up to 67.
        make_bark_strip_item(int(std::ceil((80 + 10 * roll) / divisor)), bark);
    } else {
        // The other trees give a number of pieces instead: a roll of 2 in month 7 gives 3 / 1.5 =
        // 2. The floor of 1 means that peeling carried to its end yields something even on the
        // poorest roll.
        pieces = std::max(1, int(std::ceil((roll + 1) / divisor)));
        make_bark_item(lower_case_copy(name), bark);
    }
    const int id = obj_store_new(bark);
    // The harvest by its name and measure, after an article.
    naming_scratch = bark;
    format_text(line, sizeof line, "+After careful peeling you managed to harvest %s from this tree.",
                with_indefinite_article(obj_name_with_unit(-1, pieces, NAME_WITH_COUNT)));
    show_message(line);
    // When the inventory doesn't take the bark, it is laid on the player's own cell, not at the
    // tree.
    if (id > 0 && plr_insert_into_inventory(id, pieces, 1, -1) < 0) put_player_item_on_map(player_x, player_y, id, pieces);
    mark_plant_picked(x, y);
}

// No mark is left on the tree, so the same tree can be cut again, and no skill is rolled. What
// will be cut is settled before the time is spent.
void cut_branches() {
    if (task_body_check(-1, 8, 2, ACTIVITY_BRANCHES, false)) return;
    int x = 0, y = 0;
    if (!tree_ahead_or_picked("preferred tree", &x, &y)) return;
    if (!is_tree(x, y)) {
        show_message("!There's no proper tree to work with!");
        return;
    }
    const int code = terrain_at(x, y);
    if (is_sapling_at(x, y)) {
        char line[200];
        format_text(line, sizeof line, "!That's only a %s and doesn't provide proper branches.",
                    lower_case_copy(terrain_name(code)));
        show_message(line);
        return;
    }
    const char* product = "BRANCH";
    const char* plural = "branches";
    // The conifer flag decides, not the species, so any conifer gives spruce twigs.
    if (terrain_flags_of(code) & TF_CONIFEROUS) {
        product = "SPRUCE TWIG";
        plural = "spruce twigs";
    } else if (code == TERRAIN_BIRCH) {
        // Up to 4 percent the birch is bare and from 50 on it gives leafy twigs. Between them it
        // gives plain branches, and the month picks the reason shown: at 30 percent, month 5 says
        // that the leaves are too small yet, month 9 that they are too old.
        const int leaves = foliage_percent_for(Plr.month, Plr.day);
        if (leaves <= 4) {
            show_message("_The birch is leafless, so mere branches can be collected.");
        } else if (leaves > 49) {
            product = "BIRCH TWIG";
            plural = "leafy birch twigs";
        } else if (Plr.month > 8) {
            show_message("_Leaves of the birch are too old for collecting leafy birch twigs anymore.");
        } else {
            show_message("_Leaves of the birch aren't big enough to collect leafy birch twigs just yet.");
        }
    }
    task_require_tool(-1, REQ_CUTTING_OR_HAND, 0);
    if (!task_requirements_met(-1, ACTIVITY_BRANCHES, nullptr, false)) return;
    // The grade is fixed, so only the tool moves the ten minutes.
    const int minutes = TYOAIKA_mod(10, task_tool_suitability(-1), GRADE_SUCCESS);
    task_set_exertion(-1, EXERTION_EASY);
    if (!task_spend(minutes, 0, activity_name(ACTIVITY_BRANCHES), 0, true, TaskUndo{})) return;
    drop_collect_snapshot();
    const int id = obj_template_by_name(product, 1);
    // The 10 to 19 pieces go to the player's cell and not to the tree's, as the closing message
    // says.
    if (id > 0 && put_object_on_map(MK_ITEM, player_x, player_y, id, 10 + random_below(10)) == MAP_NO_RECORD)
        warn_map_item_limit();
    char line[160];
    format_text(line, sizeof line, "+You finished cutting the %s. They are lying beside you on the ground.", plural);
    show_message(line);
}

void make_leaning_spruce_shelter() {
    show_message("?Now fell a young spruce to lean against another spruce on its' east or west side.");
    int x = 0, y = 0;
    task_cell_ahead(-1, &x, &y);
    // The cell ahead is taken without asking only when it holds a young spruce. The test after
    // this block is still needed, for a picked cell and for saplings, which can share the terrain
    // code.
    if (terrain_at(x, y) != TERRAIN_YOUNG_SPRUCE) {
        if (!screen_hooks.choose_target_location(TARGET_DIRECTION, "a young spruce to fell")) return;
        x = target_x;
        y = target_y;
    }
    if (terrain_at(x, y) != TERRAIN_YOUNG_SPRUCE || is_sapling_at(x, y)) {
        show_message("!There's no proper tree to work with!");
        return;
    }
    // The supporting tree may be young or full grown but not a sapling. A post spruce has a code
    // of its own and doesn't count, so one shelter can't hold up the next.
    const auto grown_spruce = [](int cx, int cy) {
        const int c = terrain_at(cx, cy);
        return (c == TERRAIN_YOUNG_SPRUCE || c == TERRAIN_SPRUCE) && !is_sapling_at(cx, cy);
    };
    int side = 0;
    // West is tried first, so with a spruce on both sides the tree leans west.
    if (grown_spruce(x - 1, y)) side = SHELTER_WEST;
    else if (grown_spruce(x + 1, y)) side = SHELTER_EAST;
    if (side == 0) {
        show_message("!There's no proper tree for that spruce to lean against!");
        show_message("_Find a young spruce that has another spruce standing either on its' east or west side.");
        return;
    }
    // The side is written before the felling, into the same mark fell_tree uses for its minutes;
    // with `shelter` set that mark outlives the felling. Without a free mark the shelter is still
    // made, only its side goes unrecorded.
    const int mark = plant_mark_at(x, y, true);
    if (mark >= 0) {
        Data[mark].subkind |= PLANT_MARK_SHELTER;
        Data[mark].amount = uint16_t(side);
    }
    // On 0 the tree still stands or the task was refused, so the terrain must not be changed. The
    // minutes already worked stay in the mark for the next try.
    if (!fell_tree(-1, x, y, 0, 1)) return;
    // Must follow fell_tree, which has just set the cell to felled terrain.
    set_terrain_at(x, y, TERRAIN_POST_SPRUCE);
    const int twig = obj_template_by_name("SPRUCE TWIG", 1);
    if (twig > 0 && put_object_on_map(MK_ITEM, x, y, twig, 10 + random_below(10)) == MAP_NO_RECORD)
        warn_map_item_limit();
    show_message(":The spruce is now felled leaning against another spruce.");
    show_message("_This post spruce with cut twigs laid on the ground now forms a temporary shelter to rest at.");
}
