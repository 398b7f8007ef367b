// Carcasses: butchering, skinning, the raw skin and what is left of a
// carcass used up.
#include "work/carcasses.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/config.h"
#include "base/platform.h"
#include "base/files.h"
#include "base/text_ring.h"
#include "body/body_condition.h"
#include "body/body_services.h"
#include "body/exertion.h"
#include "body/skills.h"
#include "body/work_body_services.h"
#include "body/wounds.h"
#include "creatures/creature_behaviour.h"
#include "creatures/creature_files.h"
#include "creatures/creature_inventory.h"
#include "creatures/creature_names.h"
#include "creatures/creature_queries.h"
#include "creatures/creature_record.h"
#include "creatures/creature_table.h"
#include "creatures/creature_traits.h"
#include "creatures/encounter_species.h"
#include "creatures/creature_makers.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "maps/map_layers.h"
#include "objects/inventory.h"
#include "objects/item_makers.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_names.h"
#include "objects/object_store.h"
#include "society/game_course.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"
#include "ui/prompts.h"
#include "ui/sound.h"
#include "work/crafting.h"
#include "work/crafting_services.h"
#include "work/food_values.h"
#include "work/requirements.h"
#include "work/requirement_check.h"
#include "work/work_tasks.h"
#include "work/requirement_types.h"

namespace {

constexpr int ACTIVITY_SKINNING = 36;
constexpr int CARCASS_PICK = 7;           // the 3 x 3 around, acceptable cells, the own cell first
constexpr int CARCASS_PICK_UNSKINNED = 15;  // ... and skinned carcasses skipped
constexpr int CLASS_DEER = 10;
constexpr int COURSE_BUTCHERED = 23;
constexpr int COURSE_BIG_GAME_BUTCHERED = 40;
constexpr int COURSE_FUR_SKINNED = 43;
constexpr int SKIN_LEFT_NONE = CRE_NO_CREATURE;  // carcass_skin_left when skinning hasn't begun

// The dead creature's slot of a carcass record, -1 when it is none.
int carcass_creature(int carcass_object) {
    // The index is tested before Data is read, so a negative or too large number gives -1 instead
    // of a stray read. The two work functions call this again after time has passed and compare
    // the slot, to learn whether the same carcass is still there.
    if (!map_index_valid(carcass_object) || Data[carcass_object].TYPE != MK_CARCASS) return -1;
    const int dead = map_object_creature(carcass_object);
    return cre_slot_valid(dead) && Cre[dead].cre_class != 0 ? dead : -1;
}

// A creature's name in lower case ("wolf" of "Wolf"; ring text).
const char* lower_carcass_name(const CreatureRecord& c) {
    // One byte more than the fixed-width name field leaves room for the terminator when a name
    // fills the field.
    char name[sizeof c.name + 1];
    copy_field(name, sizeof name, c.name, sizeof c.name);
    return lower_case_copy(name);
}

// The effort of working a carcass of that weight.
int exertion_by_weight(float weight) {
    // Exactly 150 and exactly 20 both count as moderate. skin_carcass tests the same two limits
    // itself, because it also picks its body flags there, so change them together.
    if (weight > 150.0f) return EXERTION_HARD;
    if (weight < 20.0f) return EXERTION_EASY;
    return EXERTION_MODERATE;
}

// A young animal's skin and fat are smaller by its age: the steps add up.
double youth_factor(const CreatureRecord& c) {
    // Anything not marked young keeps the full size, whatever its age in months.
    if (!(c.sex_age & SEX_YOUNG)) return 1.0;
    const int months = cre_age_months(c);
    double f = 1.0;
    // Each test that holds multiplies into the result, so the youngest pass through all five. At 5
    // months the first two are skipped and the rest give 1 / 3 * 0.5 * 0.7, about 0.12; at 1 month
    // the result is about 0.002; above 24 months it stays 1.
    if (months <= 1) f /= 10.0;
    if (months <= 3) f /= 5.0;
    if (months <= 6) f /= 3.0;
    if (months <= 12) f *= 0.5;
    if (months <= 24) f *= 0.7;
    return f;
}

// An item weight in pounds of a creature's (kilogram-sized) weight.
float as_pounds(float kilograms) { return kilograms / pounds_in_kilograms(1.0f); }

// The fat of the carcass: the meat cut's record made fat (pounds; a
// weight of 0 or less gives none).
ObjectRecord fat_record(const ObjectRecord& cut, const CreatureRecord& c, float pounds) {
    // Starting from the cut means that fields not set below keep the meat's values. The weight
    // isn't tested here: butcher_carcass calls this only when its fat figure is above 0.
    ObjectRecord fat = cut;
    fat.item_class = ITEM_FOOD;
    fat.subclass = 27;
    fat.symbol = 145;
    // The old text is wiped first, so no bytes of the meat's tile stay behind the new terminator;
    // the name below is treated the same way.
    std::memset(fat.tile, 0, sizeof fat.tile);
    copy_text(fat.tile, "org-fat");
    char name[sizeof fat.name + 1];
    copy_field(name, sizeof name, c.name, sizeof c.name);
    char text[sizeof fat.name];
    format_text(text, sizeof text, "%s fat", lower_case_copy(name));
    std::memset(fat.name, 0, sizeof fat.name);
    copy_text(fat.name, text);
    fat.spoilage_days = 5;
    fat.price = 1.0f;
    fat.unit_price = 0.0f;
    fat.blunt = 0;
    fat.edge = 100;
    fat.point = 0;
    fat.weight = fat.full_weight = pounds;
    return fat;
}

// Hands `count` of the object to the worker: the player's pack (the ground
// when it is full), a creature's carried slots (else the carcass's square).
void give_to_worker(int worker, int id, int count, int x, int y) {
    // An id of 0 or less is ignored, so a caller may pass the result of obj_store_record without
    // testing it.
    if (id <= 0 || count <= 0) return;
    if (worker < 0) {
        // The player's overflow lands on the player's own square; x and y serve only the creature
        // branch. The load is computed again in either case.
        if (plr_insert_into_inventory(id, count, 1, -1) < 0) put_player_item_on_map(player_x, player_y, id, count);
        cre_compute_load(-1);
    } else if (cre_add_item(worker, id, count) == 0) {
        // When the map has no free record, the player is warned and the goods are not placed.
        if (put_object_on_map(MK_ITEM, x, y, id, count) == MAP_NO_RECORD) warn_map_item_limit();
    }
}

// Leaves `count` of the record on (x, y); false when it has no name (the
// animal gives none).
bool leave_on_square(const ObjectRecord& r, int count, int x, int y) {
    // The item makers' records are tested by name here, so the callers below need no test of their
    // own for animals without that part.
    if (r.name[0] == 0) return false;
    const int id = obj_store_record(r);
    if (id <= 0) return false;
    // A full map table brings only the warning; the result is still true, since it tells that the
    // record was stored.
    if (put_object_on_map(MK_ITEM, x, y, id, count) == MAP_NO_RECORD) warn_map_item_limit();
    return true;
}

// Winter runs over the turn of the year, so the two ends are joined with "or": 10 and above or 2
// and below, while 3 to 9 are not winter.
bool is_winter_month(int month) { return month >= 10 || month <= 2; }

// The body check a task runs quietly when it only asks whether it could.
int quiet_body_check(int worker, int flags, int mode, int activity, bool quiet) {
    // The earlier value is kept and put back instead of a plain false, so a caller that had
    // already silenced messages stays silent afterwards.
    const bool kept = messages_suppressed;
    if (quiet) messages_suppressed = true;
    const int stop = task_body_check(worker, flags, mode, activity, false);
    messages_suppressed = kept;
    return stop;
}

}  // namespace

// ------------------------------------------------------------ the skin record

void make_skin_record(int grade, float share, const CreatureRecord& c, ObjectRecord& out) {
    // The record is cleared first because quality and material are built up below by adding bits
    // to what is there.
    obj_clear_record(out);
    out.item_class = ITEM_SKIN;
    out.kind = 410;
    out.subclass = 0;
    out.symbol = '9';
    copy_text(out.tile, "it-defpelt");
    out.spoilage_days = 4;
    char animal[sizeof c.name + 1];
    copy_field(animal, sizeof animal, c.name, sizeof c.name);
    char name[sizeof out.name];
    // The animal's name is cut at 25 characters, which keeps the whole text to 30 at most.
    format_text(name, sizeof name, "%.25s-skin", animal);
    copy_text(out.name, name);
    copy_text(out.skill, animal);
    out.blunt = c.natural_armour[0];
    out.edge = c.natural_armour[1];
    out.point = c.natural_armour[2];
    out.protection4 = c.natural_armour[3];
    out.length = c.natural_armour[4];
    out.full_length = c.natural_armour[5];

    const int g = std::clamp(grade, 0, 5);
    // The grade sits in the low three bits, and the mask leaves the upper five alone. Grade 0 is
    // stored as 1 but without OBJ_GRADE_KNOWN, so that mark is what tells it from a real grade 1.
    out.quality = uint8_t((out.quality & 0xF8) | g);
    out.quality |= g == 0 ? 0x01 : OBJ_GRADE_KNOWN;
    // Every skin keeps its hair until it is de-haired; the winter variant
    // is the material bit below.
    out.coverage[1] = 1;

    double price = pelt_price(animal);
    // A larger damage factor means a lighter skin, and a factor of 0 gives weight 0 instead of a
    // division by zero. With factor 2 an adult's skin starts at 3.5; grade 1 brings it to 2.8, and
    // a share of 0.5 to 1.4.
    double weight = c.carcass_damage_factor > 0.0f ? 7.0 / c.carcass_damage_factor : 0.0;
    const double young = youth_factor(c);
    price *= young;
    weight *= young;
    if (g == 1) weight *= 0.8;
    else if (g == 2) weight *= 0.9;
    // The share left shrinks the weight but not the price, so the unit price computed at the end
    // rises for a partly used skin: a price of 10 at weight 1.4 is about 7.1 per unit.
    weight *= std::clamp(double(share), 0.0, 1.0);
    out.weight = out.full_weight = float(weight);
    // The season is that of the moment the record is made. skin_carcass makes it before the time
    // is spent, so the month in which the session starts decides.
    if ((has_seasonal_coat(c.kind) || c.kind == KIND_DOG) && is_winter_month(Plr.month)) {
        out.material |= MATERIAL_WINTER;
        price *= 1.1;
    }
    out.price = float(price);
    out.link = int16_t(c.cre_class);
    // A skin without weight gets a unit price of 0, which avoids dividing by zero.
    out.unit_price = weight > 0.0 ? float(price / weight) : 0.0f;
}

// ------------------------------------------------------------ remains

void leave_carcass_antlers(int dead, int x, int y) {
    if (!cre_slot_valid(dead)) return;
    CreatureRecord& c = Cre[dead];
    // Puuha[2] of the dead creature remembers that the antlers are gone, so a second call leaves
    // none.
    if (c.Puuha[2] == CARCASS_ANTLERS_TAKEN || (c.sex_age & SEX_YOUNG)) return;
    // Kind 660 must be male and at least 12 months old; the other three kinds pass without a test
    // of sex or months, though young ones were turned away above.
    const bool antlered = c.kind == 607 || c.kind == 619 || c.kind == 620 ||
                          (c.kind == 660 && (c.sex_age & SEX_MALE) && cre_age_months(c) >= 12);
    if (!antlered) return;
    ObjectRecord antler;
    make_antler_item(antler, c);
    // The mark is set only when something was really left, so a failed store doesn't use up the
    // antlers.
    if (leave_on_square(antler, 2, x, y)) c.Puuha[2] = CARCASS_ANTLERS_TAKEN;
}

// Unlike the antlers, bones and skull leave no mark on the creature, so another call would leave
// another set. butcher_carcass calls for the remains once, just before it frees the carcass
// record.
void leave_carcass_bones(int dead, int x, int y) {
    if (!cre_slot_valid(dead)) return;
    ObjectRecord bone;
    make_bone_item(Cre[dead], bone);
    leave_on_square(bone, 4, x, y);
}

void leave_carcass_skull(int dead, int x, int y) {
    if (!cre_slot_valid(dead)) return;
    ObjectRecord skull;
    make_skull_item(Cre[dead], skull);
    leave_on_square(skull, 1, x, y);
}

void leave_carcass_skin(int dead, int x, int y) {
    if (!cre_slot_valid(dead)) return;
    const CreatureRecord& body = Cre[dead];
    // People, skinned carcasses and animals without a hide give nothing, the same exclusions that
    // skin_carcass makes.
    if (body.cre_class == CRE_CLASS_HUMAN || is_carcass_skinned(body) || !(body.carcass_damage_factor > 0.0f)) return;
    // The used part is taken off the skin: 40 percent used gives a share of 0.6. The clamp keeps
    // the share between 0 and 1. The grade is fixed at 1, with no skill roll.
    const int used = carcass_used_percent(dead, nullptr, 0);
    ObjectRecord skin;
    make_skin_record(1, float(100 - std::clamp(used, 0, 100)) / 100.0f, body, skin);
    // The skin has lain with the body: it is as rotten as the body is.
    if (carcass_decay_text(dead, nullptr, 0) != 0) skin.spoilage_days = 255;
    leave_on_square(skin, 1, x, y);
}

// The skin is not among these remains; leave_carcass_skin has to be called separately.
void leave_carcass_remains(int dead, int x, int y) {
    leave_carcass_antlers(dead, x, y);
    leave_carcass_bones(dead, x, y);
    leave_carcass_skull(dead, x, y);
}

// ------------------------------------------------------------ butchering

int butcher_carcass(int carcass_object, int worker, int mode) {
    // Mode 0 only asks whether the work could begin, mode 1 does it. A result of 0 means refused
    // or nothing gained; 1 means possible or work going on, which for a creature includes turns
    // without a cut.
    const int dead = carcass_creature(carcass_object);
    if (dead < 0) return 0;
    const bool player = worker < 0;
    // This is a copy, not a reference: the figures below rest on the state before any time passes,
    // while the changes go to the live record fetched after the work.
    const CreatureRecord body = Cre[dead];
    const int x = Data[carcass_object].x, y = Data[carcass_object].y;

    // 2. People are not food, short of starving.
    if (body.cre_class == CRE_CLASS_HUMAN) {
        if (!player) return 0;
        if (Plr.starvation < 3) {
            show_message("!You aren't desperate enough to cut that flesh.");
            return 0;
        }
    }
    // 3. A cutting weapon.
    task_require_tool(worker, REQ_CUTTING_WEAPON, SUIT_BUTCHERING);
    if (player) {
        // Once this has succeeded, each way out for the player must settle the collect snapshot:
        // the refusals and the mode 0 exit restore it, and the end of the work drops it.
        if (!Kay_Tarvikelista("CUT THE CARCASS")) return 0;
    } else if (!cre_has_required_items(worker, creature_requirement_list)) {
        if (mode == 1) cre_shout(worker, "I don't have a weapon for this.");
        return 0;
    }
    // 4-5. The tool, the effort, a rotten carcass.
    const int suitability = task_tool_suitability(worker);
    const int exertion = exertion_by_weight(body.weight);
    if (carcass_decay_text(dead, nullptr, 0) != 0) {
        if (player) {
            restore_collect_snapshot();
            char line[300];
            fill_message_format(line, sizeof line, message_by_key("CARCASS_ROTTEN"), {carcass_text(dead)});
            show_message(line);
        } else if (mode == 1) {
            cre_shout(worker, "This is all rotten!");
        }
        return 0;
    }
    // 6. The player's body, and a carcass that could still be skinned.
    if (player) {
        if (check_physical_requirements(-1, 101, exertion, "do that")) {
            restore_collect_snapshot();
            return 0;
        }
        // skin_carcass in mode 0 is a silent question: it asks for no tool and leaves the snapshot
        // alone, so the preparations made here survive. The player is asked only if the setting is
        // on and the skin could still be taken.
        if (!is_carcass_skinned(body) && ini_flag_default_no("BUTCHER_CONFIRMATION") &&
            skin_carcass(carcass_object, -1, 0)) {
            show_message("#If you cut the carcass completely now it can't be skinned afterwards.");
            if (!ask_yes_no("Really butcher before skinning?")) {
                restore_collect_snapshot();
                return 0;
            }
        }
        char line[200];
        format_text(line, sizeof line, "You start to cut the %s carcass...", lower_carcass_name(body));
        show_message(line);
    }
    // 7.
    if (mode == 0) {
        if (player) restore_collect_snapshot();
        return 1;
    }

    // 8-9. The cuts and the fat.
    int cuts = int(std::ceil(double(body.species_f1) * body.weight * 2.0 - 1e-9));
    // A poor tool lowers the number of cuts: 60 cuts at suitability 80 become 48. The tiny
    // subtraction stops a floating-point error from rounding an exact 48 up to 49. A suitability
    // above 100 adds nothing.
    if (suitability < 100) cuts = int(std::ceil(suitability / 100.0 * cuts - 1e-9));
    // At least one cut is kept, because the weight and the minutes are divided by this number.
    cuts = std::max(cuts, 1);
    // The whole weight is spread over the cuts, so fewer cuts are heavier ones: 60 kg in 48 cuts
    // is 1.25 kg each.
    const float per_cut = body.weight / float(cuts);
    // The fat's weight is a pound figure of the kind's hide, not a share of
    // the creature's (kilogram) weight.
    double fat_pounds = body.carcass_damage_factor > 0.0f ? 7.0 / body.carcass_damage_factor / 10.0 : 0.0;
    // With a damage factor of 2 the figure is 0.35 pounds, and 10.5 for this class, before youth
    // reduces it.
    if (body.cre_class == CRE_CLASS_WATER_BODY) fat_pounds *= 30.0;
    fat_pounds *= youth_factor(body);

    // 10-11. The work.
    play_sample("slits", 0);
    // 48 cuts take 58 minutes, or 174 with the slow flag, and the total before that flag never
    // passes 200.
    int minutes = std::min(cuts + 10, 200);
    if (player && task_slow_flag) minutes *= 3;
    // Rounded up, so that work broken off early can't yield every cut: 58 minutes for 48 cuts is 2
    // minutes a cut, and stopping after 30 minutes gives 15.
    const int per_cut_minutes = std::max(1, (minutes + cuts - 1) / cuts);
    task_set_exertion(worker, exertion);
    int gained = cuts;
    bool completed = false;
    if (player) {
        if (spend_time_on_task(0, minutes, "BUTCHERING THE CARCASS", 0, TASK_LONG_RESUMABLE0)) {
            completed = true;
        } else {
            // task_minutes_spent tells how far the player got; under 3 minutes brings nothing, and
            // the carcass is then left unchanged.
            gained = task_minutes_spent < 3 ? 0 : task_minutes_spent / per_cut_minutes;
        }
        drop_collect_snapshot();
        if (gained <= 0) return 0;
    } else {
        // A creature works one call at a time: on average one call in three gives a single cut,
        // and the others return 1 with nothing changed. It never sets completed, so its carcass
        // ends only when the weight runs out.
        if (random_below(3) != 0) return 1;
        gained = 1;
    }
    // The carcass may have gone meanwhile (eaten up, taken away).
    if (carcass_creature(carcass_object) != dead) return player ? 0 : 1;
    // The live record is taken only now, after the check that the slot still belongs to this
    // carcass.
    CreatureRecord& carcass = Cre[dead];

    // 12. The butchered mark, the course.
    carcass.carcass_bits |= 1;
    bool finished = completed;
    // Only the player's branch can set completed, so creatures never report these course events.
    if (completed) {
        report_game_course_event(COURSE_BUTCHERED);
        if (body.fatigue >= body.base_weight && body.cre_class == CLASS_DEER)
            report_game_course_event(COURSE_BIG_GAME_BUTCHERED);
    }
    // 13. The cuts.
    char name[sizeof body.name + 1];
    copy_field(name, sizeof name, body.name, sizeof body.name);
    const ObjectRecord cut = make_meat_cut_object(name, body.kind, as_pounds(per_cut));
    const int cut_id = obj_store_record(cut);
    give_to_worker(worker, cut_id, gained, x, y);
    if (player) {
        char line[200];
        format_text(line, sizeof line, "=You got %d edible cuts of %s meat.", gained, lower_carcass_name(body));
        show_message(line);
    }
    // 14. What is left of the carcass.
    carcass.weight -= float(gained) * per_cut;
    // Completed work counts as finished even if rounding leaves a trace of weight; this test
    // catches a carcass used up cut by cut.
    if (carcass.weight <= 0.0f) finished = true;
    // 15. The fat, once the carcass is done.
    if (finished && fat_pounds > 0.0) {
        // The fat comes once, with the last of the carcass, however many sessions the cutting
        // took.
        const int fat_id = obj_store_record(fat_record(cut, body, float(fat_pounds)));
        give_to_worker(worker, fat_id, 1, x, y);
        if (player && fat_id > 0) {
            char line[200];
            format_text(line, sizeof line, "=You got %s.", obj_name(fat_id, 1, 0));
            show_message(line);
        }
    }
    // 16. The remains; the carcass is gone.
    if (finished) {
        // An unfinished carcass skips this and stays on the map with its reduced weight, ready to
        // be cut again.
        leave_carcass_remains(dead, x, y);
        free_map_object(carcass_object);
    }
    return 1;
}

// ------------------------------------------------------------ skinning

int skin_carcass(int carcass_object, int worker, int mode) {
    // Mode 1 does the work; any other mode only answers whether the skin could be taken, without
    // messages. In mode 1 a result of 1 doesn't promise a skin, since it is also returned while
    // work remains.
    const int dead = carcass_creature(carcass_object);
    if (dead < 0) return 0;
    const bool player = worker < 0;
    const bool working = mode == 1;
    const CreatureRecord body = Cre[dead];

    // 1.
    if (is_carcass_skinned(body)) {
        if (working && player) show_message("!The carcass is already skinned!");
        return 0;
    }
    if (body.cre_class == CRE_CLASS_HUMAN) {
        if (working && player) show_message("!You don't skin people!");
        return 0;
    }
    // An animal without a hide to speak of gives no skin.
    if (!(body.carcass_damage_factor > 0.0f)) {
        if (working && player) show_message("!There is no skin worth taking on that carcass.");
        return 0;
    }
    // 2. A knife.
    int suitability = 50;
    // Tools are looked for only when working, so a mere question leaves the caller's tool
    // requirement and collect snapshot untouched.
    if (working) {
        task_require_tool(worker, REQ_KNIFE, SUIT_SKINNING);
        if (player) {
            if (!Kay_Tarvikelista("Skin an animal")) return 0;
        } else if (!task_requirements_met(worker, ACTIVITY_SKINNING, nullptr, false)) {
            return 0;
        }
        suitability = task_tool_suitability(worker);
        // The time is later divided by the suitability, so 0 or less falls back to 50.
        if (suitability <= 0) suitability = 50;
    }
    // Returns 0 so that a check can refuse and leave in one statement. The snapshot is restored
    // only when working, as only then was the tool list gone through.
    const auto refuse = [&](const char* key) {
        if (working && player) {
            restore_collect_snapshot();
            char line[300];
            fill_message_format(line, sizeof line, message_by_key(key), {carcass_text(dead)});
            show_message(line);
        }
        return 0;
    };
    // 3.
    if (carcass_decay_text(dead, nullptr, 0) != 0) return refuse("CARCASS_ROTTEN");
    if (burnt_degree_text(nullptr, 0, body) != 0) return refuse("SKIN_MUTILATED");
    // 4.
    int body_flags = 37, exertion = EXERTION_MODERATE;
    if (body.weight < 20.0f) body_flags = 101, exertion = EXERTION_EASY;
    else if (body.weight > 150.0f) exertion = EXERTION_HARD;
    // Only the player's body is checked here; a mere question runs the check with messages held
    // back.
    if (player && quiet_body_check(-1, body_flags, exertion, ACTIVITY_SKINNING, !working)) {
        if (working) restore_collect_snapshot();
        return 0;
    }
    // 5-6. What is left of the skin caps its grade.
    const int used = carcass_used_percent(dead, nullptr, 0);
    int cap = 5, penalty = 0;
    float share = 1.0f;
    // The steps run upward and overwrite each other, so their order matters. With 40 percent used
    // the share is 0.6, the cap falls from 3 to 2 and the penalty rises from 10 to 20; from 80
    // percent there is no skin to take.
    if (used > 5) {
        share = float(100 - used) / 100.0f;
        cap = 3;
        if (used >= 15) penalty = 10;
        if (used >= 30) cap = 2, penalty = 20;
        if (used >= 60) cap = 1, penalty = 30;
        if (used >= 80) return refuse("SKIN_MUTILATED");
    }
    const int damage = carcass_damage(dead, nullptr, 0);
    if (damage > 70) return refuse("SKIN_MUTILATED");
    // Damage can only tighten what use has set: the lower cap and the higher penalty win. With 40
    // percent used and damage 25, the cap stays at 2 and the penalty goes from 20 to 25.
    if (damage > 3) cap = std::min(cap, 4), penalty = std::max(penalty, damage);
    if (damage > 10) cap = std::min(cap, 3);
    if (damage > 30) cap = std::min(cap, 2);
    if (damage > 50) cap = 1, penalty = std::max(penalty, 30);
    // 7.
    if (!working) return 1;

    // 8-9. The time and the roll.
    int minutes = int(body.weight * 0.5f + 20.0f);
    // A 60 kg animal takes 50 minutes. At 400 kg the formula gives 220, which is replaced by 120
    // plus a random part below 60.
    if (minutes > 200) minutes = 120 + random_below(60);
    int roll = 0;
    if (player) roll = plr_use_skill(penalty, 0, "HIDEWORKING", -2);
    else roll = roll_check(penalty, cre_skill_level(worker, "HIDEWORKING"));
    // Slow work takes four times as long and replaces whatever was rolled with 1.
    if (player && task_slow_flag) {
        minutes *= 4;
        roll = 1;
    }
    const int grade = craftquality(cre_skill_level(worker, "HIDEWORKING"), roll);
    // A poorer knife lengthens the work: 50 minutes at suitability 80 become 62.5, rounded up to
    // 63.
    minutes = int(std::ceil(minutes * 100.0 / suitability - 1e-9));
    // 10. Skinning begun before goes on with what is left.
    const int left_before = carcass_skin_left(body);
    const bool begun = left_before != SKIN_LEFT_NONE;
    int done_percent = 0;
    if (begun) {
        // When resuming, the stored remainder replaces the time just computed, so today's tool and
        // slow flag don't change it. The grade, however, is rolled anew on each call, and the call
        // that finishes the skin supplies it.
        minutes = std::max(left_before, 1);
        const int total = std::max(body.task_turns[1], 1);
        // For 20 of 63 minutes done this shows 31 percent. The clamp keeps begun work from showing
        // as 0 or 100.
        done_percent = std::clamp(body.task_target[1] * 100 / total, 1, 99);
    }
    // 11. The product.
    QualityRecord& result = quality_record_from_pool(-1);
    quality_record_init(result, 1);
    // The cap is carried as a material limit beside the grade, and a lower limit already in the
    // record is kept. make_skin_record below receives the grade as rolled.
    if (cap != 0) result.material_limit = uint8_t(std::min<int>(result.material_limit, cap));
    record_piece_quality(result, grade);
    make_skin_record(grade, share, body, result.product);
    result.template_record = result.product;

    // 12. The work.
    play_sample("slits", 0);
    task_set_exertion(worker, exertion);
    int worked = 0;
    if (player) {
        const bool completed = spend_time_on_task(0, minutes, "SKINNING CARCASS", done_percent, TASK_LONG_RESUMABLE0) != 0;
        drop_collect_snapshot();
        // A completed stretch counts in full, a broken one by the minutes really spent. With less
        // than one minute, nothing is recorded on the carcass.
        worked = completed ? minutes : task_minutes_spent;
        if (worked < 1) return 1;
    } else {
        // A creature adds one minute of work on about one call in three, so a 63-minute skin takes
        // it around 189 calls.
        if (random_below(3) != 0) return 1;
        worked = 1;
    }
    if (carcass_creature(carcass_object) != dead) {
        if (player) show_message("!You are left empty handed as somebody got the skin already.");
        return 0;
    }
    CreatureRecord& carcass = Cre[dead];
    // 13. The work kept on the carcass.
    if (carcass_skin_left(carcass) == SKIN_LEFT_NONE) {
        carcass.Puuha[1] = TASK_SKINNING;
        carcass.task_turns[1] = minutes;
        carcass.task_target[1] = 0;
    }
    if (carcass.Puuha[1] == TASK_SKINNING && !is_carcass_skinned(carcass)) carcass.task_target[1] += worked;
    // 14.
    if (player && is_carcass_skinned(carcass)) {
        show_message("!You are left empty handed as somebody got the skin already.");
        return 0;
    }
    // While work is left, the call ends here: the product made above is not handed out, and a
    // later call builds it again.
    if (carcass_skin_left(carcass) > 0) return 1;
    // 15. Skinned.
    mark_carcass_skinned(carcass);
    if (player) {
        // Reached only once the skin is off; a session broken off makes just the earlier call with
        // -2.
        plr_use_skill(penalty, 0, "HIDEWORKING", 2);
        if (culture_at(player_x, player_y) == 0 && body.weight < 100.0f && has_seasonal_coat(body.kind))
            report_game_course_event(COURSE_FUR_SKINNED);
    }
    // 16.
    finish_production(worker, result, PRODUCE_TO_PACK, 0, 0, 0);
    // 17. A bird's feathers.
    if (cre_is_bird(dead)) {
        ObjectRecord feather;
        make_feather_item(body, feather);
        // A 2 kg bird gives 12 plus roll_dice(6); from 4 kg on the dice argument stays at 12.
        const int count = 12 + roll_dice(std::min(int(body.weight * 3.0f), 12));
        const int id = obj_store_record(feather);
        if (id > 0) {
            // The carcass record is still valid here because skinning doesn't free it; the skinned
            // body stays on the map and can be butchered.
            give_to_worker(worker, id, count, Data[carcass_object].x, Data[carcass_object].y);
            if (player) {
                char line[200];
                format_text(line, sizeof line, "=You got %s.", obj_name_with_unit(id, count, NAME_WITH_COUNT));
                show_message(line);
            }
        }
    }
    return 1;
}

// ------------------------------------------------------------ the commands

namespace {

// A carcass record next to the player (own square included).
bool carcass_near_player() {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (find_map_object(MK_CARCASS, player_x + dx, player_y + dy) >= 0) return true;
    return false;
}

// The carcass records of (x, y) in table order.
int carcasses_at(int x, int y, int* out, int most) {
    int n = 0;
    // The search stops once the output is full, so further carcasses on the square are ignored.
    for (int i = 0; i < MAP_OBJECT_COUNT && n < most; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE == MK_CARCASS && o.x == x && o.y == y) out[n++] = i;
    }
    return n;
}

bool pick_carcass_square(const char* prompt, int flags, int* x, int* y) {
    if (!carcass_near_player()) {
        show_message(message_by_key("CARCASS_NOT_FOUND"));
        return false;
    }
    // Without a chooser installed the command ends silently, while a missing carcass is reported
    // above.
    if (screen_hooks.choose_work_location == nullptr) return false;
    return screen_hooks.choose_work_location(MK_CARCASS, prompt, x, y, flags) != 0;
}

}  // namespace

void butcher_carcass_command() {
    int x = 0, y = 0;
    if (!pick_carcass_square("carcass to cut", CARCASS_PICK, &x, &y)) return;
    int found[16];
    const int n = carcasses_at(x, y, found, 16);
    // A picked square without a carcass is said so; no record -1 is cut.
    if (n == 0) {
        show_message(message_by_key("CARCASS_NOT_FOUND"));
        return;
    }
    // The last record found, the one highest in the table, is taken when several carcasses share
    // the square.
    butcher_carcass(found[n - 1], -1, 1);
}

void skin_carcass_command() {
    int x = 0, y = 0;
    if (!pick_carcass_square("carcass to skin", CARCASS_PICK_UNSKINNED, &x, &y)) return;
    int found[16];
    const int n = carcasses_at(x, y, found, 16);
    int chosen = -1;
    // Searches from the end for a carcass that still has its skin, so a skinned one on the same
    // square doesn't get in the way.
    for (int k = n - 1; k >= 0 && chosen < 0; --k) {
        const int dead = carcass_creature(found[k]);
        if (dead >= 0 && !is_carcass_skinned(Cre[dead])) chosen = found[k];
    }
    // If none qualifies, the last record is passed on anyway, so that skin_carcass itself tells
    // the player why it refuses.
    if (chosen < 0 && n > 0) chosen = found[n - 1];
    if (chosen < 0) {
        show_message(message_by_key("CARCASS_NOT_FOUND"));
        return;
    }
    skin_carcass(chosen, -1, 1);
}
