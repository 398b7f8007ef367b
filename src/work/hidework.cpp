// Hidework: cleaning, curing, de-hairing and tanning a skin, and the
// finished fur or leather.
#include "work/hidework.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/platform.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "body/body_condition.h"
#include "body/exertion.h"
#include "body/skills.h"
#include "body/work_body_services.h"
#include "creatures/encounter_species.h"
#include "game/player.h"
#include "game/spend_time.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/object_names.h"
#include "objects/object_store.h"
#include "society/game_course.h"
#include "ui/catalogue.h"
#include "ui/keyed_words.h"
#include "ui/message_line.h"
#include "work/crafting.h"
#include "work/crafting_services.h"
#include "work/requirement_check.h"
#include "work/requirement_types.h"
#include "work/requirements.h"
#include "work/work_tasks.h"

namespace {

// The activity numbers go to task_body_check; de-hairing also takes its task label from its number
// through activity_name.
constexpr int ACTIVITY_CURE = 37;
constexpr int ACTIVITY_TAN = 38;
constexpr int ACTIVITY_DEHAIR = 39;
constexpr int ACTIVITY_CLEAN = 43;
// choose_skin lets in kinds 410, 411 and 415. Kinds 412 and 413 are finished goods, so a fur or
// leather can't enter any step again.
constexpr int KIND_RAW_SKIN = 410;
constexpr int KIND_CURED_SKIN = 411;
constexpr int KIND_FUR = 412;
constexpr int KIND_LEATHER = 413;
constexpr int KIND_DEHAIRED_SKIN = 415;
constexpr int REQ_TANNING_MATERIAL = 414;
constexpr int COURSE_HIDE_TANNED = 13;

// The animal's name a skin keeps in its skill field.
const char* animal_of(const ObjectRecord& skin) {
    // One byte longer than the field, leaving room for an ending NUL when the name fills `skill`
    // completely. The result is ring text, so copy it if it must last.
    char name[sizeof skin.skill + 1];
    copy_field(name, sizeof name, skin.skill, sizeof skin.skill);
    return ring_copy(name);
}

// The skin under a new name made of the pattern and the animal's name.
void rename_skin(ObjectRecord& skin, const char* pattern) {
    // The animal comes from `skill`, which renaming leaves alone, so names never pile up: "clean
    // wolf-skin" becomes "Cured wolf-skin". Clearing the field first leaves no tail of a longer
    // old name.
    char name[sizeof skin.name];
    fill_message_format(name, sizeof name, pattern, {animal_of(skin)});
    std::memset(skin.name, 0, sizeof skin.name);
    copy_text(skin.name, name);
}

// The skin's own grade as 1..5: an ungraded skin (0) counts as 3, and larger values are cut to 5.
int skin_grade(const ObjectRecord& skin) {
    const int g = skin.quality & OBJ_GRADE_MASK;
    return g == 0 ? 3 : std::min(g, 5);
}

// The skin a step works on, chosen from the pack and taken out only once
// every check has passed (take_chosen_skin); a step broken off after that
// gives it back.
struct ChosenSkin {
    // The slot as it was at the choice; take_chosen_skin looks it up again by `id` before removing
    // anything.
    int slot = -1;
    int id = 0;
    // A working copy. Steps may change it freely, as tan_skin does, without touching the skin in
    // the pack.
    ObjectRecord record{};
    // True while one piece is out of the pack; give_skin_back returns a skin only then.
    bool taken = false;
};

// The common start of every step: false when nothing was chosen or the
// choice was refused (told).
bool choose_skin(const char* prompt, const char* verb, ChosenSkin& skin) {
    // A negative slot ends the step. Only SEL_NOTHING is told to the player; other negative
    // results end it silently.
    const int slot = select_item(prompt, verb, 0, 0, 0);
    if (slot < 0) {
        if (slot == SEL_NOTHING) show_message(out_of_items_text(verb));
        return false;
    }
    skin.slot = slot;
    skin.id = Plr.plr_inv_id[slot];
    obj_record(skin.id, skin.record);
    const int kind = skin.record.kind;
    if (kind != KIND_RAW_SKIN && kind != KIND_CURED_SKIN && kind != KIND_DEHAIRED_SKIN) {
        msg_item = skin.id;
        show_message(message_by_key("NOT_SUITABLE_ITEM"));
        return false;
    }
    // 255 marks a skin spoiled for good. Cleaning, de-hairing and the unfinished tanning stages
    // set the count to 3, a finished hide has 0.
    if (skin.record.spoilage_days == 255) {
        show_message("!The chosen item is spoiled beyond usage!");
        return false;
    }
    return true;
}

// One piece of the chosen skin out of the pack, just before the requirement
// screen.
void take_chosen_skin(ChosenSkin& skin) {
    // The item id is the reference here, with the remembered slot passed along. `taken` is set
    // only when exactly one piece really came out.
    const int slot = task_item_slot(skin.id, skin.slot);
    if (slot >= 0 && plr_take_from_slot(slot, 1) == 1) skin.taken = true;
}

// A step cancelled at the requirement screen or broken off while it ran:
// the kept pack goes back, and the skin with it.
void give_skin_back(ChosenSkin& skin) {
    // The restore has to come first: the skin left the pack before the requirement screen, and
    // restoring after the insert could wipe it out again. Clearing `taken` keeps a second call
    // from handing out another skin.
    restore_collect_snapshot();
    if (skin.taken) plr_insert_into_inventory(skin.id, 1, 1, -1);
    skin.taken = false;
}

void do_first(const char* first, const char* then) {
    char line[200];
    format_text(line, sizeof line, "!Do %s first! Only then it is possible to %s.", first, then);
    show_message(line);
}

void add_hide_line(int type, int rating, float amount, bool used_up, bool flag = false) {
    // Clearing the shared scratch line first keeps values of the previous requirement out of the
    // fields not set here.
    clear_requirement_scratch();
    requirement_scratch.type = type;
    requirement_scratch.rating_type = rating;
    requirement_scratch.amount = amount;
    requirement_scratch.remove = used_up ? 1 : 0;
    requirement_scratch.ground = flag ? 1 : 0;
    add_requirement();
}

// Runs the step's time (ten-second ticks): 1 when it ran to its end; broken
// off, the skin goes back.
bool spend_on_skin(int minutes, const char* label, int flags, ChosenSkin& skin) {
    // On success the snapshot is dropped and the skin stays out of the pack, used up by the step,
    // so the caller must go on to finish_production. On failure everything has been given back and
    // the caller just returns.
    if (spend_time_on_task(0, minutes, label, 0, flags | TASK_FINE_TICKS)) {
        drop_collect_snapshot();
        return true;
    }
    give_skin_back(skin);
    return false;
}

// The minute the preparation of `days` is ready: the start of tomorrow and
// the days after it.
int minutes_until_days_after_tomorrow(int days) {
    // Counts to the coming midnight and adds whole days. At 14:30 with `days` 2: 1440 - 870 + 2880
    // = 3450 minutes, which ends at a midnight.
    const int into_today = Plr.hour * 60 + Plr.minute;
    return 1440 - into_today + days * 1440;
}

}  // namespace

// ------------------------------------------------------------ the product

void make_tanned_hide_record(int grade, float weight, const ObjectRecord& hide, ObjectRecord& out) {
    // Works on a copy of the hide, so fields not set below carry over, and `out` is written only
    // at the end.
    ObjectRecord r = hide;
    r.item_class = ITEM_SKIN;
    const char* animal = animal_of(hide);
    char name[sizeof r.name];
    // Both conditions are needed: a fur-bearing animal whose skin has been de-haired has a zero
    // hair byte and becomes leather.
    const bool fur = is_fur_bearer(animal) && hide.coverage[SKIN_HAIR_BYTE] != 0;
    if (fur) {
        format_text(name, sizeof name, "%s fur", animal);
        r.kind = KIND_FUR;
        r.material |= MATERIAL_FUR;
    } else {
        format_text(name, sizeof name, "%s leather", animal);
        r.kind = KIND_LEATHER;
        r.material |= MATERIAL_LEATHER;
        // Leather loses the winter mark, which leaves the winter price below to furs.
        r.material &= ~MATERIAL_WINTER;
    }
    std::memset(r.name, 0, sizeof r.name);
    copy_text(r.name, name);
    r.spoilage_days = 0;
    r.coverage[SKIN_CURED_BYTE] = 1;
    r.weight = r.full_weight = weight;
    // Only the grade bits are replaced; the other bits of `quality` stay as they were on the hide.
    r.quality = uint8_t((r.quality & ~OBJ_GRADE_MASK) | std::clamp(grade, 0, 5));
    // A winter fur is worth half as much again: a price of 20 becomes 30. Both prices are raised
    // to keep them in step.
    if (fur && (r.material & MATERIAL_WINTER)) {
        r.price *= 1.5f;
        r.unit_price *= 1.5f;
    }
    out = r;
}

// ------------------------------------------------------------ the steps

void clean_skin() {
    ChosenSkin skin;
    if (!choose_skin("Select a skin to clean", "clean", skin)) return;
    if (task_body_check(-1, 16, EXERTION_MODERATE, ACTIVITY_CLEAN, false)) return;
    // Stage 0 is an uncleaned skin. Any other value means cleaning is behind it, whether the skin
    // is clean, cured, de-haired or partly tanned.
    if (skin.record.coverage[SKIN_STAGE_BYTE] != 0) {
        show_message("!There's really no need to perform this task once again!");
        return;
    }
    const float w = skin.record.weight;
    take_chosen_skin(skin);
    clear_requirement_tables();
    add_hide_line(REQ_CUTTING_WEAPON, SUIT_SKINNING, 0.0f, false);
    add_hide_line(REQ_WATER, 0, w * 0.5f, true);
    if (!Kay_Tarvikelista("Clean the skin")) {
        give_skin_back(skin);
        return;
    }
    // Weight is rounded up to whole units: 2.5 gives 3 * 8 + 10 = 34 minutes before tool and skill
    // change it.
    const int base = int(std::ceil(w) * 8 + 10);
    // Two separate skill rolls: the first decides the grade through craftquality, the second only
    // the working time.
    const int quality_roll = plr_use_skill(0, 0, "HIDEWORKING", 1);
    const int time_roll = plr_use_skill(0, 0, "HIDEWORKING", -3);
    const int grade = craftquality(cre_skill_level(-1, "HIDEWORKING"), quality_roll);

    QualityRecord& result = quality_record_from_pool(-1);
    quality_record_init(result, 1);
    result.material_limit = uint8_t(skin_grade(skin.record));
    result.spread = 2;
    result.template_record = skin.record;
    ObjectRecord product = skin.record;
    rename_skin(product, "clean %s-skin");
    product.coverage[SKIN_CURED_BYTE] = 0;
    // Stage 2, not 1: a freshly cleaned skin is still moist, so tan_skin skips the soaking and
    // starts with the tanning material.
    product.coverage[SKIN_STAGE_BYTE] = 2;
    product.spoilage_days = 3;
    result.product = product;
    record_piece_quality(result, grade);
    copy_text(result.done_text, message_by_key("HIDEWORK_CLEAN_DONE"));

    // The tool's suitability affects the time here; the other hide steps pass a flat 100 instead.
    const int minutes = TYOAIKA_mod(base, task_tool_suitability(-1), time_roll);
    show_message(message_by_key("HIDEWORK_CLEAN_START"));
    task_set_exertion(-1, EXERTION_MODERATE);
    // The product is already prepared, but nothing is handed over until finish_production, so a
    // broken-off cleaning yields only the original skin.
    if (!spend_on_skin(minutes, "Clean the skin", TASK_FLAGS_HELPED, skin)) return;
    finish_production(-1, result, PRODUCE_TO_PACK, 0, 0, 0);
}

// Curing keeps the skin's grade and uses skill only for the time. A de-haired skin may be cured
// too; its hair byte stays 0, so it still ends as leather.
void cure_skin() {
    ChosenSkin skin;
    if (!choose_skin("Select a skin to cure", "cure", skin)) return;
    if (skin.record.kind == KIND_CURED_SKIN) {
        show_message("!There's really no need to perform this task once again!");
        return;
    }
    if (skin.record.coverage[SKIN_STAGE_BYTE] == 0) {
        do_first("clean the skin", "cure the skin (for preservation)");
        return;
    }
    if (task_body_check(-1, 37, EXERTION_MODERATE, ACTIVITY_CURE, false)) return;
    const float w = skin.record.weight;
    take_chosen_skin(skin);
    clear_requirement_tables();
    add_hide_line(REQ_CUTTING_WEAPON, 0, 0.0f, false);
    add_hide_line(REQ_WATER, 0, w * 0.5f, true);
    if (!Kay_Tarvikelista("Cure the skin (for preservation)")) {
        give_skin_back(skin);
        return;
    }
    // A skin of weight 2.5 gives 15 + 10 = 25 base minutes. The slow flag multiplies the time
    // after the skill roll has shaped it.
    int minutes = TYOAIKA_mod(15 + int(4 * w), 100, plr_use_skill(0, 0, "HIDEWORKING", 0));
    if (task_slow_flag) minutes *= 4;
    show_message(message_by_key("HIDEWORK_CURE_START"));

    QualityRecord& result = quality_record_from_pool(-1);
    quality_record_init(result, 0);
    ObjectRecord product = skin.record;
    rename_skin(product, "Cured %s-skin");
    product.coverage[SKIN_CURED_BYTE] = 1;
    // This kind makes tan_skin begin with soaking, whatever stage byte the skin carries.
    product.kind = KIND_CURED_SKIN;
    result.product = product;
    record_piece_quality(result, skin_grade(skin.record));
    // One day plus half a day per unit of weight: weight 2 waits 2880 minutes, two days.
    result.wait_minutes = int((w * 0.5f + 1.0f) * 1440.0f);
    copy_text(result.done_text, message_by_key("HIDEWORK_CURE_DONE"));

    task_set_exertion(-1, EXERTION_MODERATE);
    if (!spend_on_skin(minutes, "Cure the skin (for preservation)", 0, skin)) return;
    finish_production(-1, result, PRODUCE_PREPARING, player_x, player_y, 0);
}

// Unlike the other steps, this one builds its product only after the time has been spent. The
// skin's own grade is passed on; the roll affects only the time.
void dehair_skin() {
    ChosenSkin skin;
    if (!choose_skin("Select a skin to de-hair", "de-hair", skin)) return;
    if (skin.record.kind == KIND_DEHAIRED_SKIN) {
        show_message("!There's really no need to perform this task once again!");
        return;
    }
    if (skin.record.coverage[SKIN_STAGE_BYTE] == 0) {
        do_first("clean the skin", "de-hair (for rawhide/leather)");
        return;
    }
    if (task_body_check(-1, 36, EXERTION_LIGHT, ACTIVITY_DEHAIR, false)) return;
    const float w = skin.record.weight;
    take_chosen_skin(skin);
    clear_requirement_tables();
    add_hide_line(REQ_CUTTING_WEAPON, 0, 0.0f, false);
    add_hide_line(REQ_SOAKING_PLACE, 0, 0.0f, false);
    if (!Kay_Tarvikelista("De-hair (for rawhide/leather)")) {
        give_skin_back(skin);
        return;
    }
    int roll = plr_use_skill(0, 0, "HIDEWORKING", -1);
    int base = 5 + int(3 * w);
    // When slow, the base is quadrupled before TYOAIKA_mod and the roll already made is replaced
    // by 1: weight 2.5 gives 5 + 7 = 12, then 48 minutes.
    if (task_slow_flag) {
        base *= 4;
        roll = 1;
    }
    const int minutes = TYOAIKA_mod(base, 100, roll);
    task_set_exertion(-1, EXERTION_LIGHT);
    if (!spend_on_skin(minutes, activity_name(ACTIVITY_DEHAIR), 0, skin)) return;

    ObjectRecord product = skin.record;
    rename_skin(product, "De-haired %s-skin");
    product.blunt = uint8_t(product.blunt / 2);
    // Each value drops by one but not below 1; a value of 0 stays 0.
    for (uint8_t* b : {&product.edge, &product.point, &product.protection4})
        if (*b > 1) --*b;
    product.full_length = uint8_t(product.full_length / 2);
    product.Laatumuuttuja = std::min<uint8_t>(product.Laatumuuttuja, 1);
    product.material &= ~MATERIAL_WINTER;
    // The zero hair byte is what later makes make_tanned_hide_record choose leather. Stage 1 sends
    // the skin through soaking first when it is tanned.
    product.coverage[SKIN_HAIR_BYTE] = 0;
    product.coverage[SKIN_STAGE_BYTE] = 1;
    product.spoilage_days = 3;
    product.kind = KIND_DEHAIRED_SKIN;

    QualityRecord& result = quality_record_from_pool(-1);
    quality_record_init(result, 0);
    result.product = product;
    record_piece_quality(result, skin_grade(skin.record));
    // Half the weight, rounded up, in days after the coming midnight: weight 3 gives ceil(1.5) =
    // 2.
    result.wait_minutes = minutes_until_days_after_tomorrow(int(std::ceil(w * 0.5f)));
    copy_text(result.done_text, ":The skin is now left to soak in the water to make the hair loosen and fall off easily.");
    finish_production(-1, result, PRODUCE_PREPARING, player_x, player_y, 0);
}

namespace {

// The four stages of tanning.
struct TanningStage {
    // Serves as the requirement screen's title, the task label and, in lower case, the words of
    // the announcement.
    const char* step;
    int activity;
    int body_flags;
    int exertion;
    // Handed to the quality record as its `spread`.
    int gap;
    // Goes into the quality roll only; the time roll uses -3 at every stage.
    int advancement;
    int spend_flags;
    const char* label;  // of the skin left to the next stage; null: the finished product
    const char* start_text;
    const char* done_text;
};

// Indexed by the skin's stage byte minus one, so the order of the rows is the order of the work. A
// new row also needs its case in tanning_base_minutes and in the requirements of tan_skin, and a
// higher limit there.
const TanningStage kStages[4] = {
    {"Soak the skin", 44, 48, 4, 5, -2, 0, "Soaked",
     ":You sink the dry skin into the water for its' flexibility to return.",
     ":The skin is now left to soak completely until it can be worked on."},
    {"Apply tanning material", 40, 48, 2, 2, 0, TASK_FLAGS_HELPED, "Tanning", "HIDEWORK_TANNING_START",
     "HIDEWORK_TANNING_DONE"},
    {"Rinse and dry the skin", 41, 48, 4, 5, -1, TASK_FLAGS_HELPED, "Rinsed", "HIDEWORK_RINSE_START",
     "HIDEWORK_RINSE_DONE"},
    {"Soften the skin", 42, 37, 6, 2, 2, TASK_FLAGS_HELPED, nullptr, "HIDEWORK_SOFTEN_START",
     "HIDEWORK_SOFTEN_DONE"},
};

// A stage's text: a catalogue key, or the text itself when it has a class
// mark.
const char* stage_text(const char* text) { return text[0] == ':' ? text : message_by_key(text); }

}  // namespace

// Weight 2.5 gives 8, 24 and 16 minutes for stages 1 to 3, and 35 * 2 + 10 = 80 for the softening.
int tanning_base_minutes(int stage, float weight) {
    const int whole = int(std::ceil(weight));
    switch (stage) {
    case 1: return whole + 5;
    case 2: return 3 * whole + 15;
    case 3: return 2 * whole + 10;
    default: return 35 * int(std::ceil(weight * 0.5f)) + 10;
    }
}

// Each call does one stage, found from the stage byte, and leaves a skin marked for the next. A
// cleaned skin goes through stages 2, 3 and 4; a cured or de-haired one starts at 1.
void tan_skin() {
    ChosenSkin skin;
    if (!choose_skin("Select a skin to tan", "tan", skin)) return;
    ObjectRecord& r = skin.record;
    if (r.kind == KIND_DEHAIRED_SKIN) r.coverage[SKIN_HAIR_BYTE] = 0;
    // Curing keeps the stage byte left by cleaning, usually 2, so it is set back to 1 here to make
    // the dry skin soak first.
    if (r.kind == KIND_CURED_SKIN) r.coverage[SKIN_STAGE_BYTE] = 1;
    const int stage = r.coverage[SKIN_STAGE_BYTE];
    if (stage == 0) {
        do_first("clean the skin", "tan the skin");
        return;
    }
    // Together with the zero check above, this keeps the index into kStages within 0..3.
    if (stage > 4) {
        show_message("!There's really no need to perform this task once again!");
        return;
    }
    const TanningStage& s = kStages[stage - 1];
    if (task_body_check(-1, s.body_flags, s.exertion, ACTIVITY_TAN, false)) return;
    take_chosen_skin(skin);
    char line[200];
    format_text(line, sizeof line, "#Tanning process now requires you to %s.", lower_case_copy(s.step));
    show_message(line);

    const float w = r.weight;
    clear_requirement_tables();
    switch (stage) {
    case 1: add_hide_line(REQ_SOAKING_PLACE, 0, 0.0f, false); break;
    case 2:
        // The amounts follow the weight: a skin of 2 needs 1 of water and 0.2 of tanning material,
        // both used up.
        add_hide_line(REQ_WATER, 0, w * 0.5f, true);
        add_hide_line(REQ_TANNING_MATERIAL, 0, w * 0.1f, true);
        break;
    case 3: add_hide_line(REQ_WATER, 0, w * 0.5f, true); break;
    default:
        add_hide_line(REQ_WORKBENCH, 0, 0.0f, false, true);
        add_hide_line(REQ_BEATER, 0, 0.0f, false);
        break;
    }
    if (!Kay_Tarvikelista(s.step)) {
        give_skin_back(skin);
        return;
    }
    QualityRecord& result = quality_record_from_pool(-1);
    quality_record_init(result, 0);
    result.material_limit = uint8_t(skin_grade(r));
    result.spread = uint8_t(s.gap);
    result.template_record = r;
    const int quality_roll = plr_use_skill(0, 0, "HIDEWORKING", s.advancement);
    const int time_roll = plr_use_skill(0, 0, "HIDEWORKING", -3);
    const int grade = craftquality(cre_skill_level(-1, "HIDEWORKING"), quality_roll);
    const int minutes = TYOAIKA_mod(tanning_base_minutes(stage, w), 100, time_roll);
    show_message(stage_text(s.start_text));
    copy_text(result.done_text, stage_text(s.done_text));

    ObjectRecord product = r;
    if (s.label != nullptr) {
        // The animal's name in lower case after the label: "Soaked wolf-skin".
        char name[sizeof product.name];
        format_text(name, sizeof name, "%s %s-skin", s.label, lower_case_copy(animal_of(r)));
        std::memset(product.name, 0, sizeof product.name);
        copy_text(product.name, name);
        product.coverage[SKIN_STAGE_BYTE] = uint8_t(stage + 1);
        product.spoilage_days = 3;
        product.coverage[SKIN_CURED_BYTE] = 0;
        // The kind must change to raw: left as cured, the skin would be set back to stage 1 at the
        // next call and never get past soaking. A de-haired skin keeps its zero hair byte, so it
        // still ends as leather.
        product.kind = KIND_RAW_SKIN;
        // Half the weight, rounded up, in hours, plus 30 minutes: weight 3 waits 150 minutes.
        result.wait_minutes = 60 * int(std::ceil(w * 0.5f)) + 30;
        copy_text(result.ready_text,
                  "_This step is complete %s. After that, continue tanning the skin until the whole process is "
                  "finished off.");
    } else {
        make_tanned_hide_record(grade, w, r, product);
        product.quality |= OBJ_GRADE_KNOWN;
    }
    result.product = product;
    record_piece_quality(result, grade);

    task_set_exertion(-1, s.exertion);
    if (!spend_on_skin(minutes, s.step, s.spend_flags, skin)) return;
    // An unfinished skin is left preparing at the player's position, while the finished hide goes
    // to the pack. The course event is reported only for the latter, after the last stage has run
    // to its end.
    if (s.label != nullptr) {
        finish_production(-1, result, PRODUCE_PREPARING, player_x, player_y, 0);
    } else {
        finish_production(-1, result, PRODUCE_TO_PACK, 0, 0, 0);
        report_game_course_event(COURSE_HIDE_TANNED);
    }
}
