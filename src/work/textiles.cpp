// Textilecraft: retting, drying, extracting fibre, spinning yarn and
// twisting a bowstring.
#include "work/textiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/config.h"
#include "base/files.h"
#include "base/platform.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "body/body_condition.h"
#include "body/body_heat.h"
#include "body/exertion.h"
#include "body/skills.h"
#include "body/work_body_services.h"
#include "game/player.h"
#include "game/spend_time.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/item_makers.h"
#include "objects/object_names.h"
#include "objects/object_store.h"
#include "ui/catalogue.h"
#include "ui/keyed_words.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "ui/prompts.h"
#include "work/clothes.h"
#include "work/crafting.h"
#include "work/crafting_services.h"
#include "work/herblore.h"
#include "work/plants.h"
#include "work/recipes.h"
#include "work/requirement_check.h"
#include "work/requirement_types.h"
#include "work/requirements.h"
#include "work/tool_rating.h"
#include "work/work_tasks.h"

namespace {

// The kinds form a chain: a plant becomes 462 by retting, 463 by drying, 461 by extracting, and
// 326 by spinning. Plain nettles may skip the two middle steps. Each task tests the kind to refuse
// material from the wrong stage.
constexpr int KIND_FIBRE = 461;
constexpr int KIND_RETTED = 462;
constexpr int KIND_RETTED_DRIED = 463;
constexpr int KIND_YARN = 326;
constexpr int REQ_THIN_CORDAGE = 329;
constexpr int REQ_SPINNING = 360;
constexpr int ACTIVITY_SPIN = 280;
constexpr int FIBRE_UNIT = 15;           // plants x yield that give one bundle of fibre
// The most one spinning makes, equal to 80 metres at the three feet per metre used in spin_yarn.
constexpr int SPIN_MOST_FEET = 240;
// The most stalks one extraction handles when breaking retted and dried plants; BY_HAND_MOST is
// the same for plain nettles.
constexpr int BREAKING_MOST = 1000;
constexpr int BY_HAND_MOST = 200;
// Serves as both the wanted and the least length of the bowstring's cordage requirement.
constexpr int BOWSTRING_FEET = 60;
constexpr int BOWSTRING_FEET_OF_CORD = 10;  // of thin cordage that is not yarn

// The species a plant or its retted stalks are of: a plant's own name, the
// skill field of what was made of it.
const char* species_of(const ObjectRecord& r) {
    // Retted stalks are named like "Retted nettle", which is no species name, so the species is
    // read from the skill field, where straw_of put it.
    if (r.kind == KIND_RETTED || r.kind == KIND_RETTED_DRIED) {
        // The text lives in a shared ring of buffers that later calls reuse. Use it at once or
        // copy it, as as_species and straw_of do.
        char* out = next_ring_text();
        copy_field(out, TEXT_RING_BYTES, r.skill, sizeof r.skill);
        return out;
    }
    return plant_species_name(r);
}

// The plant record as its species: the name the definitions know, and the
// species in the skill field, where the fibre and yarn makers read it.
ObjectRecord as_species(const ObjectRecord& r) {
    ObjectRecord p = r;
    // One byte more than the field, so that a species filling the whole field still gets its
    // terminator.
    char species[sizeof r.skill + 1];
    copy_text(species, species_of(r));
    // The whole field is zeroed first so that no tail of a longer old name stays behind the new
    // one.
    std::memset(p.name, 0, sizeof p.name);
    copy_text(p.name, species);
    std::memset(p.skill, 0, sizeof p.skill);
    copy_text(p.skill, species);
    // Stalks of any stage are presented as a plant, so the yield lookup and the fibre maker get
    // the same sort of record for them as for a fresh plant.
    p.item_class = ITEM_PLANT;
    return p;
}

// The chosen stack: its slot, the object, how many of it.
struct Chosen {
    // The slot is where the stack was when chosen. It may no longer hold after time has passed, so
    // the id is kept too and take_worked looks the slot up again.
    int slot = -1;
    int id = 0;
    int count = 0;
    // A copy of the object, which stays readable after the stack has been taken out of the pack.
    ObjectRecord record{};
};

// The item chooser of the textile tasks (asking how many of a stack when
// `ask_amount`): false when nothing was chosen.
bool choose(const char* prompt, const char* verb, Chosen& c, bool ask_amount) {
    bool carries = false;
    // Stops at the first slot that holds both an item and a count above zero.
    for (int s = 0; s < PLR_INV_SLOTS && !carries; ++s) carries = Plr.plr_inv_id[s] > 0 && Plr.plr_inv_count[s] > 0;
    // An empty pack is told as the chooser tells it without amounts.
    if (!carries) {
        show_message(out_of_items_text(verb));
        return false;
    }
    const int slot = select_item(prompt, verb, ask_amount ? SEL_ASK_AMOUNT : 0, 0, 0);
    if (slot < 0) {
        // Two ways to come back without a slot: nothing fitting to offer, or the player backed
        // out. The second is told just when amounts are asked.
        if (slot == SEL_NOTHING) show_message(out_of_items_text(verb));
        else if (ask_amount) show_message("!Canceled.");
        return false;
    }
    c.slot = slot;
    c.id = Plr.plr_inv_id[slot];
    // An asked amount is cut to what the slot holds: 80 asked of 50 gives 50. Without an asked
    // amount the whole stack is meant.
    c.count = select_item_count > 0 ? std::min(select_item_count, int(Plr.plr_inv_count[slot]))
                                    : int(Plr.plr_inv_count[slot]);
    obj_record(c.id, c.record);
    return c.count > 0;
}

void not_suitable(int id, const char* why) {
    // Must be set before the message is fetched, since the text speaks of this item.
    msg_item = id;
    show_message(message_by_key("NOT_SUITABLE_ITEM"));
    if (why) show_message(why);
}

// Takes the worked stack out of the pack once the task is done (the
// plants are found again by their id): false when they are gone.
bool take_worked(const Chosen& c, int count) {
    const int slot = task_item_slot(c.id, c.slot);
    // The callers stop on false, so no product is made out of plants that are no longer there,
    // although the time has been spent.
    if (slot < 0) return false;
    plr_take_from_slot(slot, count);
    return true;
}

// The stalks of the plants made into retted or dried ones.
ObjectRecord straw_of(const ObjectRecord& plant, const char* pattern, int kind) {
    // Starts from the plant's own record, so whatever is not overwritten below carries over to the
    // stalks.
    ObjectRecord r = plant;
    char species[sizeof plant.skill + 1];
    copy_text(species, species_of(plant));
    char name[sizeof r.name];
    // "Retted %s" with NETTLE gives "Retted nettle". Because the species and not the current name
    // is filled in, drying gives "Dried retted nettle" and does not pile up prefixes.
    fill_message_format(name, sizeof name, pattern, {lower_case_copy(species)});
    std::memset(r.name, 0, sizeof r.name);
    copy_text(r.name, name);
    std::memset(r.skill, 0, sizeof r.skill);
    // The next stage finds the species here through species_of; without it, retted stalks could
    // not be traced to their plant.
    copy_text(r.skill, species);
    std::memset(r.tile, 0, sizeof r.tile);
    copy_text(r.tile, "it-straw");
    r.kind = kind;
    return r;
}

// A catalogue text filled with a name and a count.
void fill_name_and_count(char* out, size_t cap, const char* key, const char* name, int count) {
    char number[16];
    format_text(number, sizeof number, "%d", count);
    fill_message_format(out, cap, message_by_key(key), {name, number});
}

// Hands the straw over as a preparation on the player's square, ready
// after the minutes, with the done text.
void leave_to_prepare(const ObjectRecord& product, int count, int minutes, const char* done_text) {
    // A reference into a shared pool, so the record is initialised before use.
    QualityRecord& result = quality_record_from_pool(-1);
    quality_record_init(result, 0);
    result.product = product;
    // One piece for each stalk, all recorded with the same 3: retting and drying involve no skill
    // roll.
    for (int i = 0; i < count; ++i) record_piece_quality(result, 3);
    result.wait_minutes = minutes;
    copy_text(result.done_text, done_text);
    finish_production(-1, result, PRODUCE_PREPARING, player_x, player_y, 0);
}

}  // namespace

// Goes through as_species so that retted and dried stalks are looked up by their plant's name and
// yield the same as the fresh plant.
int fibre_yield_of(const ObjectRecord& plant) { return plant_fibre_yield(as_species(plant)); }

// The thresholds are tested from the warmest down: a warmth of 16 fails 23 and 20 and gives 10
// days. Below 6 the result is 0, which means too cold and must not be used as a length.
int retting_days(int warmth) {
    if (warmth >= 23) return 5;
    if (warmth >= 20) return 7;
    if (warmth >= 15) return 10;
    if (warmth >= 10) return 15;
    if (warmth >= 8) return 20;
    if (warmth >= 6) return 25;
    return 0;
}

// Each full 0.0044 of weight gives three feet, and the remainder is dropped: 0.044 gives 10
// lengths, so 30 feet. The result is a multiple of 3, or 0 for a bundle lighter than one length.
int feet_per_bundle(float weight) {
    // The small addition keeps a bundle of exactly three lengths' weight
    // from falling short by the float's rounding.
    return int(std::floor(double(weight) / 0.0044 + 0.0001)) * 3;
}

// ------------------------------------------------------------ retting and drying

void ret_plants() {
    Chosen c;
    if (!choose("Select the plants for retting", "ret", c, true)) return;
    const ObjectRecord& r = c.record;
    // The refusals go from the most specific to the most general, so that stalks of a later stage
    // are told what to do next before the general fibre test is reached.
    if (r.kind == KIND_RETTED_DRIED) {
        show_message("!It's already retted and dried. Just proceed with extracting the fibre.");
        return;
    }
    if (r.item_class == ITEM_PLANT && r.un_id > 1) {
        show_message("!Textilecraft options can't be used for unknown plants!");
        return;
    }
    if (r.kind == KIND_FIBRE) return not_suitable(c.id, "_Retting is used for unprocessed plants and their straws.");
    if (r.kind == KIND_RETTED) return not_suitable(c.id, "_These are already retted, now you need to dry them.");
    // A yield of 0 marks a plant that gives no fibre.
    if (fibre_yield_of(r) == 0) return not_suitable(c.id, "_Retting is for fibre plants such as nettle and hemp.");
    if (check_physical_requirements(-1, 48, 3, "do the retting")) return;
    clear_requirement_tables();
    clear_requirement_scratch();
    requirement_scratch.type = REQ_SOAKING_PLACE;
    add_requirement();
    // After this succeeds, each way out must settle the collect snapshot: restore it when the
    // retting does not happen, drop it when it does.
    if (!Kay_Tarvikelista("Retting")) return;
    // The warmth is read once, at the start, and fixes the whole length; later weather does not
    // change it.
    const int days = retting_days(warmth_level());
    if (days == 0) {
        restore_collect_snapshot();
        show_message(message_by_key("RETTING_TOO_COLD"));
        return;
    }
    task_set_exertion(-1, EXERTION_LIGHT);
    // Setting 200 plants to ret takes 200 / 50 + 10 = 14 minutes; the days of waiting are counted
    // apart, in the preparation.
    if (!spend_time_on_task(0, c.count / 50 + 10, "Retting", 0, TASK_FINE_TICKS)) {
        restore_collect_snapshot();
        return;
    }
    drop_collect_snapshot();
    if (!take_worked(c, c.count)) return;
    const ObjectRecord retted = straw_of(r, "Retted %s", KIND_RETTED);
    char done[CATALOGUE_TEXT_BYTES];
    fill_name_and_count(done, sizeof done, "RETTING_SET", lower_case_copy(species_of(r)), c.count);
    // Days turned into minutes: 7 days are 10080.
    leave_to_prepare(retted, c.count, days * 1440, done);
}

// The same course as ret_plants but with no requirement, so there is no snapshot to settle, and no
// warmth test.
void dry_retted_plants() {
    Chosen c;
    if (!choose("Select the retted plants to dry", "dry", c, true)) return;
    const ObjectRecord& r = c.record;
    if (r.kind == KIND_RETTED_DRIED) {
        show_message("!It's already retted and dried. Just proceed with extracting the fibre.");
        return;
    }
    if (r.kind != KIND_RETTED) {
        show_message("!Those are not retted fibre plants!");
        show_message("_Drying is a used for fibre plants that have been retted first.");
        return;
    }
    if (check_physical_requirements(-1, 48, 2, "do the drying")) return;
    task_set_exertion(-1, EXERTION_EASY);
    // 200 stalks take 200 / 50 + 2 = 6 minutes to lay out. When broken off, the stalks are still
    // in the pack, since they are taken out afterwards.
    if (!spend_time_on_task(0, c.count / 50 + 2, "Drying", 0, TASK_FINE_TICKS)) return;
    if (!take_worked(c, c.count)) return;
    const ObjectRecord dried = straw_of(r, "Dried retted %s", KIND_RETTED_DRIED);
    char done[CATALOGUE_TEXT_BYTES];
    fill_name_and_count(done, sizeof done, "DRYING_SET", lower_case_copy(species_of(r)), c.count);
    // Drying takes a fixed 10080 minutes, which is 7 days, whatever the warmth.
    leave_to_prepare(dried, c.count, 10080, done);
}

// ------------------------------------------------------------ fibre

void extract_fibre() {
    Chosen c;
    if (!choose("Select the plant material to extract fibre from", "extract fibres from", c, true)) return;
    const ObjectRecord& r = c.record;
    const bool breaking = r.kind == KIND_RETTED_DRIED;
    // Working by hand is for fresh plants with nettle in their species name; other fibre plants
    // must be retted and dried first.
    const bool by_hand = !breaking && r.item_class == ITEM_PLANT && match_wildcards("*nettle*", species_of(r));
    if (!breaking && !by_hand)
        return not_suitable(c.id, "_For extracting fibre you need retted and dried fibre plants, or alternatively "
                                  "plain nettles.");
    const int most = breaking ? BREAKING_MOST : BY_HAND_MOST;
    int count = c.count;
    // The surplus stays in the pack, because take_worked is later given this lowered count and not
    // the chosen one.
    if (count > most) {
        char line[200];
        format_text(line, sizeof line, "!Here you can process only %u plants on one go! Selecting %u pieces.",
                    unsigned(most), unsigned(most));
        show_message(line);
        count = most;
    }
    // Too little to give a bundle is refused before anything is taken, and
    // a plant that yields no fibre is no fibre plant.
    const int yield = fibre_yield_of(r);
    if (yield == 0)
        return not_suitable(c.id, "_For extracting fibre you need retted and dried fibre plants, or alternatively "
                                  "plain nettles.");
    // Enough for one full bundle is needed here, so the floor further down gives at least 1.
    if (count * yield < FIBRE_UNIT) {
        char number[16];
        // Division rounded up: at a yield of 4, (15 + 3) / 4 = 4 plants are needed, as 3 give only
        // 12 of the 15.
        format_text(number, sizeof number, "%d", (FIBRE_UNIT + yield - 1) / yield);
        char line[CATALOGUE_TEXT_BYTES];
        fill_message_format(line, sizeof line, message_by_key("EXTRACT_TOO_FEW"), {lower_case_copy(species_of(r)), number});
        show_message(line);
        return;
    }
    // 20 plants at a yield of 2 give 40 / 15 = 2.67: two bundles for certain, and a fraction of
    // 0.67 that may become a third.
    const double quotient = double(count) * yield / FIBRE_UNIT;
    int units = int(std::floor(quotient));
    const double fraction = quotient - units;
    // A remainder under 0.3 is lost without a roll. Above that, the larger the fraction, the lower
    // the roll that earns the extra bundle: from 0.7 any roll but 0, from 0.5 at least 2, below
    // that exactly 3.
    if (fraction >= 0.3) {
        const int roll = plr_use_skill(0, 0, "TEXTILECRAFT", -3);
        if ((fraction >= 0.7 && roll != 0) || (fraction >= 0.5 && fraction < 0.7 && roll >= 2) ||
            (fraction < 0.5 && roll == 3))
            ++units;
    }
    char line[CATALOGUE_TEXT_BYTES];
    // The time base by hand is one for each plant; for breaking it is replaced below.
    int base = count;
    if (by_hand) {
        fill_message_format(line, sizeof line, message_by_key("EXTRACT_BY_HAND"), {lower_case_copy(species_of(r))});
        show_message(line);
        task_set_exertion(-1, EXERTION_EASY);
        clear_requirement_tables();
    } else {
        fill_message_format(line, sizeof line, message_by_key("EXTRACT_BY_BREAKING"), {lower_case_copy(species_of(r))});
        show_message(line);
        task_set_exertion(-1, EXERTION_HEAVY);
        // Breaking is far quicker for large amounts: 1000 stalks give 1000 / 10 + 5 = 105, where
        // handwork would count 1000.
        base = count / 10 + 5;
        clear_requirement_tables();
        clear_requirement_scratch();
        requirement_scratch.type = REQ_WORKBENCH;
        requirement_scratch.ground = 1;
        add_requirement();
        // The scratch is cleared between the two requirements, or the ground setting of the
        // workbench would carry over to the beater.
        clear_requirement_scratch();
        requirement_scratch.type = REQ_BEATER;
        add_requirement();
        if (!Kay_Tarvikelista("Extract fibre")) return;
    }
    ObjectRecord fibre;
    make_fibre_item(as_species(r), fibre);
    // This roll sets the time alone; the amount has its own rolls before and after.
    const int time_roll = plr_use_skill(0, 20, "TEXTILECRAFT", -3);
    const int minutes = TYOAIKA_mod(base, 100, time_roll);
    QualityRecord& result = quality_record_from_pool(-1);
    quality_record_init(result, 1);
    result.product = fibre;
    if (!spend_time_on_task(0, minutes, "Extract fibre", 0, 128 | TASK_FINE_TICKS)) {
        restore_collect_snapshot();
        return;
    }
    drop_collect_snapshot();
    if (!take_worked(c, count)) return;
    // The longer the work took, the higher the last argument of the amount roll: 1 from 121
    // minutes, 0 from 61, else -1.
    const int mode = minutes >= 121 ? 1 : minutes >= 61 ? 0 : -1;
    const int quality_roll = plr_use_skill(0, 20, "TEXTILECRAFT", mode);
    // Small batches of up to 4 bundles keep their number; larger ones are scaled by how well the
    // work went.
    if (units > 4) {
        static const double kFactor[6] = {1.0, 0.7, 0.8, 0.9, 1.0, 1.1};
        // Clamped to 1..5 to stay inside the table, so the entry at index 0 is never read.
        const int g = std::clamp(craftquality(cre_skill_level(-1, "TEXTILECRAFT"), quality_roll), 1, 5);
        // 10 bundles become 7 at grade 1 and 11 at grade 5; 5 at grade 1 are 3.5, rounded up to 4.
        // The tiny subtraction keeps a product that lands a hair above a whole number from being
        // rounded up one too far.
        units = int(std::ceil(units * kFactor[g] - 1e-9));
    }
    // The bundles are all recorded with the same 3: skill changes how many there are, not how good
    // they are.
    for (int i = 0; i < units; ++i) record_piece_quality(result, 3);
    finish_production(-1, result, PRODUCE_TO_PACK, 0, 0, 0);
}

// ------------------------------------------------------------ yarn

void spin_yarn() {
    if (check_physical_requirements(-1, 48, 0, activity_phrase(ACTIVITY_SPIN))) return;
    Chosen c;
    if (!choose("Select fibres to spin into yarn", "spin", c, false)) return;
    const ObjectRecord& r = c.record;
    if (!obj_meets_requirement_quietly(KIND_FIBRE, r)) {
        not_suitable(c.id, "_To spin yarn you feed fibres extracted from certain plants.");
        return;
    }
    const int per_bundle = feet_per_bundle(r.weight);
    // The length comes in steps of three feet, so this catches bundles lighter than a single
    // length. It also keeps per_bundle from being 0 in the divisions below.
    if (per_bundle < 3) {
        show_message("!This bundle of fibre is too small for any practical use.");
        return;
    }
    const int bundles = Plr.plr_inv_count[c.slot];
    int total = per_bundle * bundles;
    char line[300];
    // A stack that holds less than 240 feet offers all of it; a larger one is cut to 240, which
    // also bounds the count asked.
    if (total < SPIN_MOST_FEET) {
        format_text(line, sizeof line, "_From that stack of fibre you can spin about %s of yarn.",
                    length_text(1, total));
    } else {
        format_text(line, sizeof line, "_You can spin %s of yarn on one go.", length_text(1, SPIN_MOST_FEET));
        total = SPIN_MOST_FEET;
    }
    show_message(line);
    // The length asked, in feet; a metre is three feet, and only whole
    // metres that the fibre holds are offered.
    int feet = 0;
    if (units_metric) {
        show_message("?How many meters you want to produce now?");
        // With 100 feet at hand, 33 metres are offered at most, which is 99 feet and so never more
        // than the fibre holds.
        feet = 3 * ask_count(1, total / 3);
    } else {
        show_message("?How many feet you want to produce now?");
        feet = ask_count(3, total);
    }
    if (feet <= 0) {
        show_message("!Canceled.");
        return;
    }
    // At 30 feet a bundle, 75 feet take 2 whole bundles and 15 feet of a third.
    const int whole = feet / per_bundle;
    const int part = feet % per_bundle;

    clear_requirement_tables();
    clear_requirement_scratch();
    requirement_scratch.type = REQ_SPINNING;
    requirement_scratch.rating_type = 460;
    requirement_scratch.ground = 1;
    add_requirement();
    if (!Kay_Tarvikelista("Spin yarn")) return;
    const int tools = average_tool_fitness();
    task_set_exertion(-1, EXERTION_EASY);
    // One roll serves twice: for the time here and for the yarn's quality at the end.
    const int roll = plr_use_skill(0, 0, "TEXTILECRAFT", 2);
    int base = feet / 3 + random_below(3) + 3;
    // Poor tools count twice: their fitness goes into the time calculation, and at 40 or below the
    // base is doubled beforehand as well.
    if (tools <= 40) base *= 2;
    int minutes = TYOAIKA_mod(base, tools, roll);
    if (task_slow_flag) minutes *= 2;
    QualityRecord& result = quality_record_from_pool(-1);
    quality_record_init(result, 1);
    // A broken-off spinning gives back only what the screen took; the time
    // it ran, and what it did to the body, stay spent.
    if (!spend_time_on_task(0, minutes, "Spin yarn", 0, TASK_FLAGS_HELPED | TASK_FINE_TICKS)) {
        restore_collect_snapshot();
        return;
    }
    drop_collect_snapshot();
    // The fibre goes now: whole bundles, and the part of the next one split
    // off it, whose rest stays in the pack as a lighter bundle.
    const int slot = task_item_slot(c.id, c.slot);
    if (slot < 0) return;
    // The bundle that is split is taken out as well: for 75 feet at 30 a bundle, 3 leave the pack
    // and a lighter one goes back in below.
    plr_take_from_slot(slot, whole + (part > 0 ? 1 : 0));
    if (part > 0) {
        ObjectRecord rest = r;
        // The rest is weighed by the feet left in it: with 15 of 30 feet used, half the weight
        // remains. Both weights are set, so the lighter bundle counts as a full one of its size.
        rest.weight = r.weight * float(per_bundle - part) / float(per_bundle);
        rest.full_weight = rest.weight;
        const int rest_id = obj_store_new(rest);
        // The rest goes into the pack as a new object of its own, as its weight differs from that
        // of the untouched bundles.
        if (rest_id > 0) plr_insert_into_inventory(rest_id, 1, 0, -1);
    }
    // Works from the copied record, so it does not matter that the fibre may already be gone from
    // the pack.
    make_yarn_item(feet, result.product, r);
    // The yarn is one piece whatever its length, so a single quality is recorded.
    record_piece_quality(result, craftquality(cre_skill_level(-1, "TEXTILECRAFT"), roll));
    finish_production(-1, result, PRODUCE_TO_PACK, 0, 0, 0);
}

// ------------------------------------------------------------ bowstring

void make_bowstring() {
    if (check_physical_requirements(-1, 16, 0, "make a bowstring")) return;
    clear_requirement_tables();
    clear_requirement_scratch();
    requirement_scratch.type = REQ_THIN_CORDAGE;
    requirement_scratch.rating_type = KIND_YARN;
    requirement_scratch.length = BOWSTRING_FEET;
    requirement_scratch.min_length = BOWSTRING_FEET;
    // Lets cordage other than yarn do with 10 feet where yarn needs 60.
    requirement_scratch.substitute = BOWSTRING_FEET_OF_CORD;
    requirement_scratch.remove = 1;
    add_requirement();
    if (!Kay_Tarvikelista("Bowstring")) return;
    ObjectRecord cord;
    // The table was cleared above and given one requirement, so entry 0 is the cordage that was
    // collected.
    const int chosen = requirements[0].found_item;
    const bool yarn = obj_id_is_valid(chosen) && obj_record(chosen, cord).kind == KIND_YARN;
    // Yarn has to be worked up into a string, which takes six times as long as using ready cord.
    const int minutes = yarn ? 60 : 10;
    QualityRecord& result = quality_record_from_pool(-1);
    quality_record_init(result, 1);
    // Cord other than yarn holds the material limit at 2 or below; the minimum keeps a limit that
    // is already lower.
    if (!yarn) result.material_limit = uint8_t(std::min<int>(result.material_limit, 2));
    const int roll = plr_use_skill(0, 30, "TEXTILECRAFT", -1);
    const int type = obj_template_by_name(upper_case_copy("bowstring"), 1);
    // Tested before any time is spent: without the template there is nothing to make, and the
    // collected cordage is given back.
    if (type <= 0) {
        restore_collect_snapshot();
        return;
    }
    obj_record(type, result.product);
    // The quality is settled before the work starts, but it has no effect unless the time is spent
    // to its end and finish_production is reached.
    record_piece_quality(result, craftquality(cre_skill_level(-1, "TEXTILECRAFT"), roll));
    task_set_exertion(-1, EXERTION_EASY);
    if (!spend_time_on_task(0, minutes, "make a bowstring", 0, 0)) {
        restore_collect_snapshot();
        return;
    }
    drop_collect_snapshot();
    // Comes after the time is spent, so that breaking off leaves reserved things on the ground
    // unused.
    consume_reserved_ground_items();
    finish_production(-1, result, PRODUCE_TO_PACK, 0, 0, 0);
}

// ------------------------------------------------------------ the menu

void textilecraft_options_menu() {
    // The first three rows follow the order of the work, and spinning stands apart below an empty
    // row. The recipes are added after these fixed rows.
    menu_clear();
    for (const auto& [activity, key] : {std::pair{281, 'R'}, std::pair{282, 'D'}, std::pair{283, 'E'}})
        menu_add_action(activity_name(activity), key, activity);
    menu_add(' ', "");
    menu_add_action(activity_name(ACTIVITY_SPIN), 'S', ACTIVITY_SPIN);
    build_recipe_menu("diy_", "TEXTILECRAFT", "allmenu");
    menu_set_default_topic("TEXTILECRAFT");
    menu_over_map = 1;
    menu_run("TEXTILECRAFT OPTIONS");
    // Lowered once the menu returns, so the flag does not stay up for whatever is drawn next.
    menu_over_map = 0;
}
