// The crafting task: one handcraft recipe from its entry to the products.
#include <cstring>

#include "base/debug_log.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "base/platform.h"
#include "body/body_condition.h"
#include "body/skills.h"
#include "game/player.h"
#include "game/spend_time.h"
#include "maps/map_layers.h"
#include "objects/item_makers.h"
#include "objects/item_tags.h"
#include "society/game_course.h"
#include "ui/message_line.h"
#include "ui/prompts.h"
#include "work/crafting.h"
#include "work/recipes.h"
#include "work/requirement_check.h"
#include "work/requirement_types.h"
#include "work/requirements.h"
#include "work/tool_rating.h"
#include "work/work_services.h"

namespace {

// Carries one handcraft job from recipe to finished goods. Tee reads the recipe into tee_entry and
// the requirement tables, picks the product's template, lets the player choose materials, rates
// the tools, rolls a grade for each piece and spends the time. Only then are the materials used up
// and the products passed to finish_production. The chosen table ties the steps together: the
// helpers here look through it for used-up lines, fitted parts and naming words. Once the
// requirement screen is passed, a refusal or an interruption has to restore the collect snapshot.
constexpr int TYPE_CLOTH = 801;
constexpr int TYPE_YARN = 326;
constexpr int COURSE_EVENT_CRAFT = 6;
constexpr int COURSE_EVENT_FUR_GARMENT = 34;

// Shared by all calls and cleared at the start of Tee, so a second Tee must not begin inside a
// running one: the header pointer used there points into this entry.
RecipeEntry tee_entry;

// Looks at lines that will be consumed; one that is merely needed and kept doesn't count.
bool used_up_line_of(int type) {
    for (int i = 0; i < REQUIREMENT_ROWS && requirements_chosen[i].type != 0; ++i)
        if (requirements_chosen[i].type == type && requirements_chosen[i].remove) return true;
    return false;
}

// The first filled line of the type wins; 0 when there is none.
int found_item_of(int type) {
    for (int i = 0; i < REQUIREMENT_ROWS && requirements_chosen[i].type != 0; ++i)
        if (requirements_chosen[i].type == type && requirements_chosen[i].found_item != 0)
            return requirements_chosen[i].found_item;
    return 0;
}

void header_not_found() { show_message("!Error! Object header not found!"); }

// A refusal after the requirement screen: what it set aside goes back.
int refuse_after_screen() {
    // Lets a caller undo the collecting and return 0 in one statement.
    restore_collect_snapshot();
    close_tekodata();
    return 0;
}

}  // namespace

// The first line that yields a naming word decides, so the order of the recipe's lines matters.
// The result is empty when no line names the product, and the caller then keeps the name it has.
const char* product_name_from_requirements(const char* product) {
    char* out = next_ring_text();
    out[0] = 0;
    for (int i = 0; i < REQUIREMENT_ROWS && requirements_chosen[i].type != 0; ++i) {
        const Requirement& r = requirements_chosen[i];
        if (r.naming == 0 || r.found_item == 0 || !obj_id_is_valid(r.found_item)) continue;
        // Naming 1 replaces the whole name with the line's own text; the other kinds put a word
        // from the found item before the product name.
        if (r.naming == 1) {
            copy_text(out, TEXT_RING_BYTES, r.name_text);
            return out;
        }
        ObjectRecord item;
        obj_record(r.found_item, item);
        const char* word = requirement_item_name(r.naming, item);
        // An item without a word for this naming leaves the choice to a later line.
        if (word[0] == 0) continue;
        if (product != nullptr && product[0] != 0) format_text(out, TEXT_RING_BYTES, "%s %s", word, product);
        else copy_text(out, TEXT_RING_BYTES, word);
        return out;
    }
    return out;
}

// With activity -1 the job follows a recipe, found by type code or by name; otherwise the activity
// itself is the template index and the defaults below apply. Returns 1 when the work was
// completed, 0 when it was refused or broken off.
int Tee(int activity, int argument, const char* text) {
    const char* entry_name = text != nullptr ? text : "";
    char skill[28] = "TIMBERCRAFT";
    int effort = 4;
    int patches = 1;
    int minutes = 30;
    int pieces = 1;
    int bonus = 0;
    int advance = 0;
    int wait = 0;
    int assist = 0;
    bool hindered = false;
    bool no_quality = false;
    char quoted_product[60] = "";
    char recipe_name[RECIPE_LINE_MOST + 1] = "";
    // Cleared so that hindered can't pick up a value from an earlier check when this recipe has no
    // physical words.
    physreq_slow = 0;

    std::memset(&tee_entry, 0, sizeof tee_entry);
    if (activity == -1) {
        // The recipe: by the title of the type code, then by the entry name.
        const char* header = RECIPE_NOT_FOUND;
        if (argument != 0) header = read_tekodata(0, requirement_type_name(argument), 0);
        if (std::strcmp(header, RECIPE_NOT_FOUND) == 0 && entry_name[0] != 0)
            header = read_tekodata(0, entry_name, 0);
        if (std::strcmp(header, RECIPE_NOT_FOUND) == 0) {
            header_not_found();
            return 0;
        }
        copy_text(recipe_name, recipe_entry_name(header));
        close_tekodata();
        if (!read_tekodata_entry(0, recipe_name, tee_entry)) {
            header_not_found();
            return 0;
        }
        const char* h = tee_entry.header;
        copy_text(skill, recipe_skill(h));
        pieces = recipe_pieces(h);
        bonus = recipe_roll_bonus(h);
        advance = recipe_advance_mode(h);
        effort = recipe_effort(h);
        const char* phys = recipe_physical_words(h);
        if (phys[0] != 0 &&
            check_physical_requirements(-1, parse_physical_requirements(phys), effort, "craft that") != 0)
            return 0;
        hindered = physreq_slow != 0;
        wait = recipe_wait_minutes(h);
        assist = recipe_assist_flags(h);
        patches = ask_recipe_patches(h);
        // Nothing has been chosen or spent yet, so leaving needs no restoring.
        if (patches <= 0) return 0;
        no_quality = recipe_no_quality(h);
        copy_text(quoted_product, recipe_product_name(h));

        // The lines, through the open entry.
        clear_requirement_tables();
        // Set only while the recipe's lines are parsed and put back to 1 afterwards, so that lines
        // parsed later for something else are not affected by it.
        recipe_patch_count = patches;
        read_tekodata(0, recipe_name, 0);
        for (;;) {
            const char* line = read_tekodata(0, recipe_name, 1);
            if (std::strcmp(line, RECIPE_NOT_FOUND) == 0) break;
            clear_requirement_scratch();
            parse_requirement_field(line);
            if (add_requirement() == 0) break;
        }
        recipe_patch_count = 1;
        // Work time grows with the patches: 3 patches of a 30-minute recipe take 90 minutes.
        minutes = patches * recipe_work_minutes(h);
    }
    copy_text(task_sound_name, "TREECHOP");

    // The product's template, in its order of choices.
    int template_index = -1;
    // Later choices override earlier ones: the type code or activity first, then the entry name,
    // and last the recipe's quoted product. A name that finds no template leaves the earlier
    // choice standing.
    if (argument != 0) {
        template_index = obj_unique_template_of_kind(argument);
        if (template_index < 0) template_index = obj_template_by_name(requirement_type_name(argument), 1);
    } else if (activity != -1) {
        template_index = activity;
    }
    if (entry_name[0] != 0) {
        const int named = obj_template_by_name(entry_name, 1);
        if (named > 0) template_index = named;
    }
    if (quoted_product[0] != 0) {
        const int named = obj_template_by_name(quoted_product, 1);
        if (named > 0) template_index = named;
    }
    if (template_index < 1 || template_index > 399) {
        // No such item type: nothing is chosen, nothing spent.
        clear_task_sound();
        header_not_found();
        return 0;
    }
    ObjectRecord product;
    obj_record(template_index, product);
    const bool garment = product.item_class == ITEM_ARMOUR;

    const char* title = activity_name(activity);
    if (Kay_Tarvikelista(title) == 0) {
        clear_task_sound();
        return 0;
    }
    // When the patches weren't already multiplied by the recipe, the first multiplying line sets
    // them: a chosen count of 4 turns 30 minutes into 120. Doing this for a larger patch count
    // would multiply the time twice.
    if (patches == 1) {
        for (int i = 0; i < REQUIREMENT_ROWS && requirements_chosen[i].type != 0; ++i) {
            if (!requirements_chosen[i].multiplies || requirements_chosen[i].count < 1) continue;
            patches = requirements_chosen[i].count;
            minutes *= patches;
            break;
        }
    }

    // Done before the materials are consumed, while their map places still hold them.
    steal_check_chosen_ground_items(0);
    // Has to come before quality_record_init, which takes its tool limit from the latest rating.
    const int use_percent = rate_tools(-1);
    QualityRecord& record = quality_record_from_pool(-1);
    quality_record_init(record, 1);
    if (no_quality) record.no_quality = 1;

    if (garment) {
        // Sets the material word that garment_product_name reads three lines on, so these two must
        // stay in this order.
        product = garment_from_materials(0, product);
        char base[sizeof product.name + 1];
        copy_field(base, sizeof base, product.name, sizeof product.name);
        copy_text(product.name, garment_product_name(base));
        product.price /= 5.0f;
        product.unit_price /= 5.0f;
    }
    char product_name[sizeof product.name + 1];
    copy_field(product_name, sizeof product_name, product.name, sizeof product.name);
    // A rod or bow carries the id of the hook or string chosen for it, or 0 when no such line was
    // filled.
    if (std::strcmp(upper_case_copy(product_name), "FISHING ROD") == 0)
        product.effect_raw = uint32_t(found_item_of(REQ_FISHHOOK));
    if (product.kind == KIND_BOW) product.effect_raw = uint32_t(found_item_of(REQ_BOWSTRING));

    // A product that can itself serve for tying is refused if a line of type 201 to 204 would be
    // used up. The check stands before any time is spent, so giving the materials back undoes
    // everything.
    if (obj_meets_requirement(REQ_TYING, product)) {
        for (int t = 201; t <= 204; ++t) {
            if (!used_up_line_of(t)) continue;
            show_message(
                "!PROPERTY FAIL! WRONG RAW: selected item has no properties to be derived into Tying Equipment.");
            clear_task_sound();
            return refuse_after_screen();
        }
    }
    // Cloth made without using up yarn can't come out above grade 1. The cap must be in the record
    // before the pieces are graded below.
    if (obj_meets_requirement(TYPE_CLOTH, product) && !used_up_line_of(TYPE_YARN)) record.material_limit = 1;
    if (match_wildcards("*CLOTH CORD*", upper_case_copy(product_name)) != 0) record.material_limit = 1;

    // The pieces: two rolls each; the first piece's second roll sets the
    // work's pace. Slow work holds the piece's grade down (its time is
    // lengthened below), not its pace.
    const int level = cre_skill_level(-1, skill);
    int pace_grade = -1;
    // 2 patches of 3 pieces make 6 products and so 12 skill rolls.
    for (int piece = 0; piece < patches * pieces; ++piece) {
        int success = plr_use_skill(0, bonus, skill, advance);
        const int second = plr_use_skill(0, bonus, skill, -3);
        if (hindered && success > 1) success = 1;
        if (pace_grade < 0) pace_grade = second;
        // Garments start from grade 3 whatever the roll, but the tool and material limits can
        // still lower them.
        record_piece_quality(record, garment ? 3 : craftquality(level, success));
    }
    if (pace_grade < 0) pace_grade = 1;
    // Slow work takes four times as long, 30 minutes becoming 120, before the tools and the pace
    // adjust it.
    int work = hindered ? minutes * 4 : minutes;
    work = TYOAIKA_mod(work, use_percent, garment ? 2 : pace_grade);
    Plr.exertion = uint8_t(effort);
    if (spend_time_on_task(0, work, "DOING HANDCRAFT", 0, TASK_FINE_TICKS | assist) == 0) {
        // Broken off: everything chosen goes back, the time stays spent.
        restore_collect_snapshot();
        close_tekodata();
        return 0;
    }
    // The materials go only once the full time is spent. Dropping the snapshot afterwards ends the
    // chance of giving them back.
    consume_reserved_ground_items();
    drop_collect_snapshot();

    product.quality |= OBJ_GRADE_KNOWN;
    // The quoted product only picked the template; the finished goods carry the recipe's name.
    if (quoted_product[0] != 0) copy_text(product.name, recipe_name);
    copy_field(product_name, sizeof product_name, product.name, sizeof product.name);
    const char* built = product_name_from_requirements(product_name);
    if (built[0] != 0) copy_text(product.name, built);
    // Lines starting with a bracket are tags. They are applied last, so they have the final say
    // over what was set before.
    for (int i = 0; i < RECIPE_BODY_LINES; ++i)
        if (tee_entry.lines[i][0] == '[') apply_item_tag(tee_entry.lines[i], product);
    record.product = product;
    // The grades are already counted and the spread was left at 0, so this copy has no influence
    // on them here.
    record.template_record = product;

    report_game_course_event(COURSE_EVENT_CRAFT);
    // product_name was taken before the naming words and tags, so those don't affect this match.
    if (garment && match_wildcards("*FUR*", upper_case_copy(product_name)) != 0)
        report_game_course_event(COURSE_EVENT_FUR_GARMENT);

    if (wait <= 0) {
        finish_production(-1, record, PRODUCE_TO_PACK, player_x, player_y, 0);
    } else {
        // The wait runs from now, after the work time has passed, and the goods lie at the
        // player's spot until it is over.
        record.wait_minutes = wait;
        finish_production(-1, record, PRODUCE_PREPARING, player_x, player_y, 0);
    }
    return 1;
}
