// Clothes and cords: sewing and mending garments, cutting and joining
// ropes and cords (the bowstring is work/textiles.cpp's).
#include "work/clothes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/config.h"
#include "base/platform.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "body/body_condition.h"
#include "body/skills.h"
#include "game/player.h"
#include "game/spend_time.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/item_selection.h"
#include "objects/object_names.h"
#include "objects/object_store.h"
#include "society/game_course.h"
#include "ui/catalogue.h"
#include "ui/keyed_words.h"
#include "ui/message_line.h"
#include "ui/prompts.h"
#include "work/crafting.h"
#include "work/requirement_check.h"
#include "work/requirement_types.h"
#include "work/requirements.h"
#include "work/tool_rating.h"
#include "work/work_tasks.h"

namespace {

// Turns materials and cords in the player's pack into other things: a garment sewn or mended, a
// rope cut in two, two cords tied into one. Each task lists its needs with add_clothes_line(), has
// Kay_Tarvikelista() collect them and spends the time through task_done(). A task broken off there
// puts the pack back from the snapshot; one that runs through calls materials_used(). The
// requirement tables are shared by all tasks, so each clears them before adding its own lines.
constexpr int KIND_WITHE = 328;
constexpr int KIND_ROPE = 333;
constexpr uint8_t UNIT_FEET = 5;
// Material bits of tying equipment that is wetted before it is joined.
constexpr uint32_t WETTED_WHEN_JOINED = 0x14;
constexpr int COURSE_CLOTHES = 6;
constexpr int COURSE_FUR_CLOTHES = 34;
// A garment sewn takes this many minutes a pound (before the tools and
// the roll), and a repair this many a pound of patch, at least the least.
constexpr int SEWING_MINUTES_A_POUND = 40;
constexpr int MENDING_MINUTES_A_POUND = 25;
constexpr int MENDING_LEAST_MINUTES = 20;
constexpr int MENDING_SHORT_BELOW = 25;
// Condition bounds in per cent of the full weight.
constexpr int NO_NEED_ABOVE = 95;
constexpr int WORN_OUT_BELOW = 40;
constexpr float MENDED_SHARE = 0.97f;

// Indexed by activity number less SEW_FIRST_ACTIVITY, so the order must follow the activities. The
// size comes from their range: with a name too few, the last entry would be a null pointer.
const char* const kSewn[SEW_LAST_ACTIVITY - SEW_FIRST_ACTIVITY + 1] = {
    "LEATHER BELT", "LEATHER CAP", "LEATHER SHIRT", "LEATHER LEGGINGS", "LEATHER SHOES", "FUR CAP",
    "FUR SHIRT", "Fur mittens", "Fur leggings", "Fur hood", "Fur footwear", "Fur cloak",
    "LEATHER FOREARM GUARDS", "LEATHER SHIN GUARDS", "LEATHER CUIRASS", "FUR OVERCOAT",
};

const char* plain_name(const ObjectRecord& r) {
    char* out = next_ring_text();
    copy_field(out, TEXT_RING_BYTES, r.name, sizeof r.name);
    return out;
}

const char* lower_name(const ObjectRecord& r) { return ring_copy(lower_case_copy(plain_name(r))); }

void clothes_not_suitable(int id, const char* why) {
    msg_item = id;
    show_message(message_by_key("NOT_SUITABLE_ITEM"));
    show_message(why);
}

// The player's choice of one carried item: its slot, or -1 (told why).
int choose_carried(const char* prompt, const char* verb, int flags, int filter, int purpose) {
    const int slot = select_item(prompt, verb, flags, filter, purpose);
    // Only SEL_NOTHING brings a message here; any other answer that is not a filled slot ends
    // quietly as -1.
    if (slot == SEL_NOTHING) show_message(out_of_items_text(verb));
    return slot >= 0 && slot < PLR_INV_SLOTS && Plr.plr_inv_count[slot] > 0 ? slot : -1;
}

// A line of the task's requirements: the type, an amount (0 none), used up.
void add_clothes_line(int type, float amount, bool used_up) {
    // The scratch is shared, so it is emptied first: fields not set here must not carry over from
    // the line before.
    clear_requirement_scratch();
    requirement_scratch.type = type;
    requirement_scratch.amount = amount;
    requirement_scratch.remove = uint8_t(used_up ? 1 : 0);
    add_requirement();
}

// The task ran through, or it was broken off and the pack put back.
bool task_done(int seconds, int minutes, const char* label) {
    if (spend_time_on_task(seconds, minutes, label, 0, 0)) return true;
    // Done here so that a caller only has to return on false.
    restore_collect_snapshot();
    return false;
}

// What the work used up is gone for good.
void materials_used() {
    // Once its list is collected, a task ends either here or in restore_collect_snapshot(), not in
    // both: after this call there is no snapshot left to go back to.
    drop_collect_snapshot();
    consume_reserved_ground_items();
}

// ------------------------------------------------------------ tying equipment

bool is_tying(const ObjectRecord& r) { return obj_meets_requirement_quietly(REQ_TYING, r) != 0; }
// A withe is tying equipment and may be shortened, but it cannot be joined.
bool joinable(const ObjectRecord& r) { return is_tying(r) && r.kind != KIND_WITHE; }
int feet_of(const ObjectRecord& r) { return r.length; }

void set_feet(ObjectRecord& r, int feet) {
    // The length is kept in one byte, so the caller must hold feet to 255 at most; 260 would be
    // stored as 4. Full length follows length, so a cut or joined piece counts as whole.
    r.length = uint8_t(feet);
    r.full_length = uint8_t(feet);
    if (r.unit == 0) r.unit = UNIT_FEET;
}

void give(const ObjectRecord& r) {
    const int id = obj_store_record(r);
    // An id of 0 means there is no stored object, and then nothing goes into the pack.
    if (id != 0) plr_insert_into_inventory(id, 1, 1, -1);
}

// Rounds to the nearest ten-thousandth: 0.12346 becomes 0.1235.
float to_four_decimals(double pounds) { return float(std::round(pounds * 10000.0) / 10000.0); }

// The second piece to join with the first: its slot, -1 when cancelled.
int choose_second_piece(int first_slot, const ObjectRecord& first) {
    char line[200];
    // Asks again after each unfit choice, until a piece fits or the player cancels. The first
    // piece's own slot is allowed when its stack holds two or more, as the second is then another
    // of the same stack.
    for (;;) {
        format_text(line, sizeof line, "?Now select another %s to join them together.", lower_name(first));
        show_message(line);
        const int slot = choose_carried("What to join with the selected tying equipment?", "join", 0, 0,
                                        ACTIVITY_JOIN);
        if (slot < 0) return -1;
        ObjectRecord second;
        obj_record(Plr.plr_inv_id[slot], second);
        if (!joinable(second)) {
            clothes_not_suitable(Plr.plr_inv_id[slot], "_You can join only tying equipment such as ropes and cords.");
        } else if (std::strncmp(second.name, first.name, sizeof first.name) != 0) {
            show_message("!Only the same kind of tying equipment can be joined together.");
        } else if (slot == first_slot && Plr.plr_inv_count[slot] < 2) {
            show_message("!Huh? You can't join it to itself.");
        } else if (feet_of(first) + feet_of(second) > TYING_MOST_FEET) {
            show_message("!Maximum tying equipment length is 255 feet. This combination would exceed it.");
        } else {
            return slot;
        }
    }
}

}  // namespace

const char* sewn_garment_name(int activity) {
    // Any other activity gives an empty text, not a null pointer, and keeps the index inside the
    // table.
    if (activity < SEW_FIRST_ACTIVITY || activity > SEW_LAST_ACTIVITY) return "";
    return kSewn[activity - SEW_FIRST_ACTIVITY];
}

// ------------------------------------------------------------ sewing

void make_clothes(const char* garment_name) {
    if (check_physical_requirements(-1, PHYSREQ_BOTH_ARMS, 3, "make clothes")) return;
    const int type = obj_template_by_name(garment_name, 1);
    if (type <= 0) {
        char line[120];
        format_text(line, sizeof line, "!There's no pattern for %s.", garment_name ? garment_name : "that");
        show_message(line);
        return;
    }
    ObjectRecord garment;
    obj_record(type, garment);
    // A copy of its own, as ring text is reused by later calls and the name is needed until the
    // product is named. The extra byte leaves room for the closing zero when the name fills its
    // field.
    char name[sizeof garment.name + 1];
    copy_text(name, plain_name(garment));
    // The template names the material: fur garments are sewn of hide.
    const bool fur = std::strstr(upper_case_copy(name), "FUR") != nullptr;
    // Kept at once, since the flag is a global and is needed only after the list and the tool
    // rating.
    const bool slow = physreq_slow != 0;

    clear_requirement_tables();
    // The material asked for weighs as much as the finished garment and is used up; the knife is
    // only needed at hand.
    add_clothes_line(fur ? REQ_FUR : REQ_LEATHER, garment.weight, true);
    add_clothes_line(REQ_KNIFE, 0.0f, false);
    if (!Kay_Tarvikelista(name)) return;
    // A garment of 2.5 pounds starts from 100 minutes, which the tools and the roll then change.
    // The slow worker's factor of 4 comes last, on the changed time.
    int minutes = TYOAIKA_mod(int(std::ceil(SEWING_MINUTES_A_POUND * garment.weight)), rate_tools(-1), 2);
    if (slow) minutes *= 4;

    QualityRecord& result = quality_record_from_pool(-1);
    quality_record_init(result, 1);
    // The product is worked out before the time is spent, but it reaches the pack only through
    // finish_production() at the end, so a broken-off task leaves no garment.
    ObjectRecord product = garment_from_materials(0, garment);
    copy_text(product.name, garment_product_name(name));
    // Both prices are cut to a fifth together, so they keep their ratio.
    product.price /= 5.0f;
    product.unit_price /= 5.0f;

    if (!task_done(0, minutes, "MAKING A CLOTH")) return;
    // Reported only after the work has run through; a fur garment reports both events.
    report_game_course_event(COURSE_CLOTHES);
    if (fur) report_game_course_event(COURSE_FUR_CLOTHES);
    // The product must be in the record before its quality is set and finish_production() hands it
    // over.
    result.product = product;
    record_piece_quality(result, 3);
    materials_used();
    finish_production(-1, result, PRODUCE_TO_PACK, 0, 0, 0);
}

// ------------------------------------------------------------ mending

void repair_clothing() {
    const int slot =
        choose_carried("Select a piece clothing to repair", "repair", SEL_FILTER_INVALID, ITEM_ARMOUR, ACTIVITY_REPAIR);
    if (slot < 0) return;
    if (check_physical_requirements(-1, PHYSREQ_BOTH_HANDS, 3, activity_phrase(ACTIVITY_REPAIR))) return;
    const bool slow = physreq_slow != 0;
    ObjectRecord worn;
    obj_record(Plr.plr_inv_id[slot], worn);
    const int patch = repair_patch_material(Plr.plr_inv_id[slot]);
    // Besides refusing what has no patch material, this keeps a full weight of 0 out of the
    // division below.
    if (patch == 0 || worn.full_weight <= 0.0f) {
        show_message(message_by_key("REPAIR_CANT"));
        return;
    }
    // The condition in whole per cent, rounded up (a float's last digit
    // does not count).
    const double share = double(worn.weight) / double(worn.full_weight) * 100.0;
    const int condition = int(std::ceil(share - 1e-3));
    char line[200];
    // Both bounds still allow mending, on the rounded-up figure: 94.2 counts as 95 and is mended,
    // 95.2 as 96 and is not; 39.5 counts as 40 and is mended, 39.0 is worn out.
    if (condition > NO_NEED_ABOVE) {
        format_text(line, sizeof line, "+There's really no need to repair your %s yet.", lower_name(worn));
        show_message(line);
        return;
    }
    if (condition < WORN_OUT_BELOW) {
        format_text(line, sizeof line, "!Unfortunately this %s has been worn out beyond repair.", lower_name(worn));
        show_message(line);
        return;
    }
    // The one garment mended is an object of its own.
    if (!plr_split_off_single_item(slot)) return;
    // Read again after the split, as the slot may now hold another object than the stack it came
    // from.
    const int id = Plr.plr_inv_id[slot];
    const float missing = std::fabs(worn.full_weight - worn.weight);
    int minutes = int(std::ceil(missing * MENDING_MINUTES_A_POUND));
    // Anything under 25 minutes becomes a flat 20: half a pound missing gives 13 and so 20, while
    // two pounds give 50 and stay.
    if (minutes < MENDING_SHORT_BELOW) minutes = MENDING_LEAST_MINUTES;

    clear_requirement_tables();
    // The patch needed is just the weight that was lost.
    add_clothes_line(patch, worn.full_weight - worn.weight, true);
    add_clothes_line(REQ_KNIFE, 0.0f, false);
    // The garment itself is no patch for itself.
    chosen_object_ids[0] = id;
    if (!Kay_Tarvikelista("REPAIR A PIECE OF CLOTHING")) return;
    minutes = TYOAIKA_mod(minutes, rate_tools(-1), 2);
    if (slow) minutes *= 4;
    if (!task_done(0, minutes, "REPAIRING")) return;

    ObjectRecord mended;
    // Read afresh by id, so the mending starts from the object as it is after the work, not from
    // the copy taken before the split.
    obj_record(id, mended);
    mended = garment_from_materials(1, mended);
    // Mended to 97 per cent, not to the full weight. That is above the 95 of the first test, so a
    // garment just repaired is refused until it wears again.
    mended.weight = mended.full_weight * MENDED_SHARE;
    obj_write_record(id, mended);
    materials_used();
    // The garment changed weight inside the pack, so the load has to be counted anew.
    cre_compute_load(-1);
    format_text(line, sizeof line, "+You finish repairing your %s.", lower_name(mended));
    show_message(line);
}

// ------------------------------------------------------------ ropes and cords

void shorten_tying_equipment() {
    const int slot =
        choose_carried("Select a tying equipment you want to shorten?", "shorten", 0, 0, ACTIVITY_SHORTEN);
    if (slot < 0) return;
    const int id = Plr.plr_inv_id[slot];
    ObjectRecord rope;
    obj_record(id, rope);
    if (!is_tying(rope)) {
        clothes_not_suitable(id, "_You can shorten only tying equipment such as ropes and cords.");
        return;
    }
    const int feet = feet_of(rope);
    const bool metric = units_metric != 0;
    char line[300];
    // A one-foot piece is told in feet in either units: in whole metres it
    // would read as a rope of "0 M".
    if (feet == 1) {
        format_text(line, sizeof line, "!One ft %s is too short to be shortened anymore.", lower_name(rope));
        show_message(line);
        return;
    }
    // In metric the smallest cut is one metre, counted as 3 feet, and a foot must remain: hence at
    // least 4 feet.
    if (feet < 2 || (metric && feet < 4)) {
        format_text(line, sizeof line, "!%s %s is too short to be shortened anymore.", length_text(1, feet),
                    lower_name(rope));
        show_message(line);
        return;
    }
    // Taken from the uncut rope, so that both parts are priced by the same foot.
    const double foot_weight = double(rope.weight) / feet, foot_price = double(rope.price) / feet;

    format_text(line, sizeof line, "?How much of this %s %s you want to cut?", length_text(1, feet), lower_name(rope));
    show_message(line);
    // Whole metres count 3 feet each, and only those that leave a piece.
    const int cut = metric ? 3 * ask_count(1, (feet - 1) / 3) : ask_count(1, feet - 1);
    if (cut <= 0 || cut >= feet) {
        show_message("!Canceled.");
        return;
    }
    // A rope is cut with a blade; the screen keeps the pack either way.
    clear_requirement_tables();
    if (rope.kind == KIND_ROPE) add_clothes_line(REQ_CUTTING_WEAPON, 0.0f, false);
    // Run even when the list is empty, as for a cord: the restores further down need the snapshot
    // it takes.
    if (!Kay_Tarvikelista("Cut tying equipment")) return;
    if (!task_done(30, 0, "Shortening tying equipment")) return;
    // The rope is looked up by its id again, since the pack may have changed during the work. If
    // it is gone, the pack is put back and nothing is cut.
    const int now_slot = task_item_slot(id, slot);
    if (now_slot < 0) {
        restore_collect_snapshot();
        return;
    }
    materials_used();
    // The whole rope leaves the pack and two new pieces come in; taking only one leaves the others
    // of a stack uncut.
    plr_take_from_slot(now_slot, 1);

    // Both start as copies, so they keep the rope's name, kind and material; only length, weight
    // and price are set anew.
    ObjectRecord piece = rope, rest = rope;
    set_feet(piece, cut);
    piece.weight = piece.full_weight = to_four_decimals(cut * foot_weight);
    piece.price = float(cut * foot_price);
    set_feet(rest, feet - cut);
    // The rest is what remains after the rounded piece, not a rounding of its own, so the two
    // weights still add up to the rope's. A rope of 30 feet and 3 pounds cut at 9 feet gives 0.9
    // and 2.1.
    rest.weight = rope.weight - piece.weight;
    rest.full_weight = rope.full_weight - piece.weight;
    rest.price = float((feet - cut) * foot_price);
    give(piece);
    give(rest);
    cre_compute_load(-1);
    format_text(line, sizeof line, "=You cut %s piece from the %s.", length_text(1, cut), lower_name(rope));
    show_message(line);
}

void join_tying_equipment() {
    const int first_slot =
        choose_carried("Select tying equipment to join with another?", "join", 0, 0, ACTIVITY_JOIN);
    if (first_slot < 0) return;
    const int first_id = Plr.plr_inv_id[first_slot];
    ObjectRecord first;
    obj_record(first_id, first);
    if (!joinable(first)) {
        clothes_not_suitable(first_id, "_You can join only tying equipment such as ropes and cords.");
        return;
    }
    char line[300];
    format_text(line, sizeof line, "+You are about to join %s %s to another piece of tying equipment.",
                length_text(1, feet_of(first)), lower_name(first));
    show_message(line);
    const int second_slot = choose_second_piece(first_slot, first);
    if (second_slot < 0) return;
    const int second_id = Plr.plr_inv_id[second_slot];
    ObjectRecord second;
    obj_record(second_id, second);

    // Bark and leather are wetted first; the screen keeps the pack either way.
    clear_requirement_tables();
    // A rope takes 2 units of water and 10 minutes, any other cord half a unit and 1 minute.
    if (first.material & WETTED_WHEN_JOINED) add_clothes_line(REQ_WATER, first.kind == KIND_ROPE ? 2.0f : 0.5f, true);
    if (!Kay_Tarvikelista("Join tying equipment")) return;
    if (!task_done(0, first.kind == KIND_ROPE ? 10 : 1, "Joining tying equipment")) return;
    const int a = task_item_slot(first_id, first_slot);
    // Two pieces of one stack share a slot, so the place found for the first serves for both, and
    // the test below makes sure that the stack still holds two.
    const int b = second_slot == first_slot ? a : task_item_slot(second_id, second_slot);
    if (a < 0 || b < 0 || (a == b && Plr.plr_inv_count[a] < 2)) {
        restore_collect_snapshot();
        return;
    }
    materials_used();
    // Both are taken in place and the pack is closed up only afterwards: if the first taking moved
    // the slots, `b` could point at another item.
    plr_take_from_slot_in_place(a, 1);
    plr_take_from_slot_in_place(b, 1);
    plr_compact_inventory();

    ObjectRecord joined = first;
    // The sum fits the byte, as choose_second_piece() refused anything above 255 feet.
    set_feet(joined, feet_of(first) + feet_of(second));
    // Weights and prices are plain sums, so tying neither adds nor loses anything: 20 and 30 feet
    // of 1 and 1.5 pounds make 50 feet of 2.5. The other fields come from the first piece.
    joined.weight = first.weight + second.weight;
    joined.full_weight = first.full_weight + second.full_weight;
    joined.price = first.price + second.price;
    give(joined);
    cre_compute_load(-1);
    char plural[sizeof first.name + 8];
    copy_text(plural, lower_case_copy(obj_name(first_id, 2, NAME_NO_QUALITY)));
    format_text(line, sizeof line, "=After tying the two %s together you now got %s %s.", plural,
                length_text(1, feet_of(joined)), lower_name(joined));
    show_message(line);
}
