// The products of a making task: grading, naming, handing out.
#include "work/crafting.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/debug_log.h"
#include "base/text_ring.h"
#include "creatures/creature_inventory.h"
#include "body/body_condition.h"
#include "creatures/creature_files.h"
#include "creatures/village_reactions.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "objects/inventory.h"
#include "objects/item_tags.h"
#include "objects/map_kinds.h"
#include "objects/map_marks.h"
#include "objects/map_object_table.h"
#include "objects/object_ageing.h"
#include "objects/object_names.h"
#include "objects/ownership.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"
#include "work/requirements.h"
#include "work/tool_rating.h"
#include "work/requirement_types.h"

namespace {

// Grades the pieces of a making task, words the result and hands it out. A task takes a pool
// record, sets its limits, counts each piece into grade_counts, fills in the product and ends with
// finish_production, which stores one object per grade and has quality_list_text word them for the
// player. The limits, the garment code and the theft check read requirements_chosen, so they need
// that table filled and its found items still in place. Garment naming goes through
// garment_material_word, which the garment maker sets and the name maker reads. The daily pack
// check at the end stands apart from the rest.
QualityRecord quality_pool[QUALITY_POOL_SLOTS];

constexpr int KIND_WATER_LINE = 55;  // requirement type of a water line

int grade_of_record(const ObjectRecord& r) { return item_grade(r); }

// The material word of a garment piece; "tuntematon" (unknown) without one.
const char* garment_word(uint32_t material) {
    // material_word_of gives an empty text when it has no word; the placeholder returned instead
    // is what garment_from_materials and garment_product_name compare against, so the spelling
    // must stay the same in all three.
    const char* w = material_word_of(material);
    return w[0] != 0 ? w : "tuntematon";
}

// Shows a catalogue text that holds one %s.
void show_filled(const char* text, const char* value) {
    char line[1200];
    fill_message_format(line, sizeof line, text, {value});
    show_message(line);
}

}  // namespace

// Set on both ways out of garment_from_materials and read by garment_product_name, so the garment
// has to be made before it is named.
char garment_material_word[20] = "";

// The whole record is cleared, texts and flags included, so anything a task sets itself
// (no_quality, wait_minutes, done_text) must be set after this call.
void quality_record_init(QualityRecord& record, int take_limits) {
    std::memset(&record, 0, sizeof record);
    record.tool_limit = 5;
    record.material_limit = 5;
    if (take_limits) {
        // A tool rating outside 1..5 counts as no limit: 0 gives 5, while 3 stays 3.
        record.tool_limit = uint8_t(tool_quality_limit >= 1 && tool_quality_limit <= 5 ? tool_quality_limit : 5);
        record.material_limit = uint8_t(material_quality_limit());
    }
}

// Every call clears the slot it returns. Callers passing -1 share the spare, so a record taken
// that way must be finished with before the next such call wipes it.
QualityRecord& quality_record_from_pool(int index) {
    int slot = index;
    if (index == -1) {
        slot = QUALITY_POOL_SPARE;
    } else if (index < 0 || index > 98) {
        // A task asked for a slot the pool doesn't have: it gets the spare,
        // never a record outside the pool.
        show_message("!OUT OF QUABUFS! REPORT!");
        pause_prompt();
        slot = QUALITY_POOL_SPARE;
    }
    std::memset(&quality_pool[slot], 0, sizeof quality_pool[slot]);
    return quality_pool[slot];
}

void reset_quality_pool() { std::memset(quality_pool, 0, sizeof quality_pool); }

// The limits come first, tools before materials, and the spread works on what they leave. The
// limited flags stay set in the record across pieces, and finish_production turns them into its
// closing remark.
void record_piece_quality(QualityRecord& record, int grade) {
    // Such pieces skip the limits and the spread, so no limited flag is raised and no tool or
    // material remark follows.
    if (record.no_quality) {
        ++record.grade_counts[3];
        return;
    }
    int g = grade;
    const int t = record.tool_limit;
    const int m = record.material_limit;
    // A limit of 0 means none. With both limits 3 and a grade of 5, the piece drops to 3 here and
    // both flags are set; the material test below then finds nothing left to lower and leaves them
    // so.
    if (t != 0 && g > t) {
        g = t;
        record.tool_limited = 1;
        if (t == m) record.material_limited = 1;
    }
    // The stricter material limit takes the whole blame: with tools 4, materials 2 and grade 5,
    // the piece goes to 4, then to 2, and the tool flag is cleared again.
    if (m != 0 && g > m) {
        g = m;
        record.material_limited = 1;
        record.tool_limited = 0;
    }
    // The template's grade, or 3 if it has none, attracts the piece. Within the spread, or above
    // the template, the piece simply takes that grade; further below it lands halfway, rounded
    // down. With template 4 and spread 2, grade 3 becomes 4, while grade 1 becomes (1 + 4) / 2 = 2
    // and marks the record lowered.
    if (record.spread != 0) {
        int f = record.template_record.quality & OBJ_GRADE_MASK;
        if (f < 1 || f > 5) f = 3;
        if (g > f - record.spread) {
            g = f;
        } else {
            int h = (g + f) / 2;
            if (h < 1) h = 1;
            if (h < f) {
                g = h;
                record.lowered = 1;
            }
        }
    }
    // A grade outside 1..5 is not counted, so that piece is neither named nor handed out.
    if (g >= 1 && g <= 5) ++record.grade_counts[g];
}

// Keeps two averages, one weighted by amount and one plain over the counted lines, and joins them
// at the end. A line with an amount goes to the first even if it also has a count; a line with
// neither has no say.
int material_quality_limit() {
    double weighted_sum = 0.0, weight = 0.0;
    int count_sum = 0, count_lines = 0;
    for (int i = 0; i < REQUIREMENT_ROWS; ++i) {
        const Requirement& r = requirements_chosen[i];
        // A row of type 0 ends the table.
        if (r.type == 0) break;
        // An empty optional line or one that doesn't count toward quality
        // says nothing of the materials: the lines after it still do.
        if (r.found_item == 0 || r.no_quality) continue;
        if (r.type == KIND_WATER_LINE) continue;
        ObjectRecord item;
        if (!obj_id_is_valid(r.found_item)) continue;
        obj_record(r.found_item, item);
        const int g = grade_of_record(item);
        if (r.amount > 0.0f) {
            weighted_sum += double(r.amount) * g;
            weight += r.amount;
        } else if (r.count > 0) {
            // Each line adds its grade once, whatever its count: a line of ten pieces weighs the
            // same as a line of one.
            count_sum += g;
            ++count_lines;
        }
    }
    int weighted = 0, counted = 0;
    // Rounded up: 2 pounds of grade 4 and 1 of grade 3 give 11 / 3, so 4. The tiny subtraction
    // keeps an average that should be whole from being pushed up a grade by floating-point error.
    // The floor of 1 matters because 0 means "no such lines" below.
    if (weight > 0.0) weighted = std::max(1, int(std::ceil(weighted_sum / weight - 1e-9)));
    // The same rounding up in whole numbers: grades 3 and 2 give (5 + 1) / 2 = 3.
    if (count_lines > 0) counted = std::max(1, (count_sum + count_lines - 1) / count_lines);
    int limit = 5;
    // Here the halving rounds down, so 4 by weight and 3 by count allow 3.
    if (weighted && counted) limit = (weighted + counted) / 2;
    else if (weighted) limit = weighted;
    else if (counted) limit = counted;
    return std::clamp(limit, 1, 5);
}

// Works by changing naming_scratch and asking obj_name for id -1, so the scratch is left altered.
// The answer lies in the text ring and has to be copied if it must outlast later ring texts.
const char* quality_list_text(int product_id, const QualityRecord& record) {
    char* out = next_ring_text();
    out[0] = 0;
    ObjectRecord product = record.product;
    // A valid stored object is named in preference to the record's product.
    if (obj_id_is_valid(product_id)) obj_record(product_id, product);
    int total = 0, grades = 0;
    for (int g = 1; g <= 5; ++g) {
        total += record.grade_counts[g];
        if (record.grade_counts[g] > 0) ++grades;
    }
    naming_scratch = product;
    if (record.ungraded_text) {
        naming_scratch.quality = 0;
        if (total == 1) copy_text(out, TEXT_RING_BYTES, with_indefinite_article(obj_name(-1, 1, NAME_NO_QUALITY)));
        else format_text(out, TEXT_RING_BYTES, "%d %s", total, obj_name(-1, total, NAME_NO_QUALITY));
        return out;
    }
    int told = 0;
    // Best grade first. With 2 pieces of grade 5 and 4 of grade 3, the first part is followed by a
    // comma and the second, being the last, is led in by " and ".
    for (int g = 5; g >= 1; --g) {
        const int n = record.grade_counts[g];
        if (n <= 0) continue;
        naming_scratch.quality = uint8_t(g | OBJ_GRADE_KNOWN);
        char part[200];
        // The article depends on the total, not on this grade's count: a single fine piece among
        // five is written with the number 1.
        if (total == 1) copy_text(part, with_indefinite_article(obj_name(-1, 1, 0)));
        else format_text(part, sizeof part, "%u %s", unsigned(n), obj_name(-1, n, 0));
        ++told;
        if (told > 1) append_text(out, TEXT_RING_BYTES, told == grades ? " and " : " ");
        append_text(out, TEXT_RING_BYTES, part);
        if (grades > 1 && told < grades) append_text(out, TEXT_RING_BYTES, ",");
    }
    return out;
}

// The caller must have set record.product and counted the pieces. Only the pack destination hands
// goods to `who`; the others use x and y, and there `who` just decides whether the player is told.
int finish_production(int who, QualityRecord& record, int destination, int x, int y, int cooking_mode) {
    if (record.product.item_class == 0) {
        show_message("!Bug found: [esinerunko] uninitialized. Report!");
        pause_prompt();
        return 0;
    }
    int handed = 0;
    int last_id = 0;
    int ready_index = -1;
    // The grade is part of the object record, so each grade present needs its own stored object
    // and its own placing.
    for (int g = 5; g >= 1; --g) {
        const int n = record.grade_counts[g];
        if (n <= 0) continue;
        ObjectRecord piece = record.product;
        // Only the grade bits are replaced. With keep_ungraded the known mark stays as the product
        // had it.
        piece.quality = uint8_t((piece.quality & ~OBJ_GRADE_MASK) | g);
        if (!record.keep_ungraded) piece.quality |= OBJ_GRADE_KNOWN;
        const int id = obj_store_record(piece);
        // If the store refuses the record, this grade is left out of the count handed over.
        if (id == 0) continue;
        last_id = id;
        switch (destination) {
        case PRODUCE_TO_GROUND:
        case PRODUCE_COOKED_TO_GROUND:
            if (put_object_on_map(MK_ITEM, x, y, id, n) == MAP_NO_RECORD) warn_map_item_limit();
            break;
        case PRODUCE_COOKING:
        case PRODUCE_PREPARING: {
            // The staging object is shared, so it is cleared first; fields not set below would
            // otherwise keep values from its last use.
            clear_staging_object();
            map_object_staging.TYPE = MK_PREPARATION;
            map_object_staging.x = uint16_t(x);
            map_object_staging.y = uint16_t(y);
            map_object_staging.DATA = id;
            map_object_staging.amount = uint16_t(std::min(n, MAP_AMOUNT_MAX));
            const long long ready = (long long)Plr.total_minutes + record.wait_minutes;
            map_object_staging.expire_minute = uint32_t(ready);
            if (destination == PRODUCE_COOKING) {
                map_object_staging.subkind = uint8_t(cooking_mode == MAP_SUBKIND_SMOKING ? MAP_SUBKIND_SMOKING : 0);
                // With a wait of 60 begun at minute 1000, the food is ready at 1060 and time_stamp
                // becomes 1300. Cooking of 600 minutes or more is left without the watched state.
                if (record.wait_minutes <= 599) {
                    // Short cooking is watched: it burns when left too long.
                    map_object_staging.state = MAP_STATE_WATCHED;
                    map_object_staging.time_stamp = int32_t(ready + 240);
                }
            }
            const int i = insert_map_object(-1);
            if (i == MAP_NO_RECORD) warn_map_item_limit();
            else ready_index = i;
            break;
        }
        default:
            // The player's load is worked out anew after the goods go in. A creature that can't
            // take them has them laid at its own last position instead.
            if (who < 0) {
                plr_insert_into_inventory(id, n, 1, -1);
                cre_compute_load(-1);
            } else if (cre_slot_valid(who) && cre_add_item(who, id, n) == 0) {
                put_object_on_map(MK_ITEM, Cre[who].Viimeisin_X, Cre[who].Viimeisin_Y, id, n);
            }
            break;
        }
        handed += n;
    }
    if (handed == 0) {
        show_message("!Bug found: zero qualitylist items. Report!");
        pause_prompt();
        return 0;
    }
    if (record.lowered) {
        obj_store_record(record.template_record);
        if (who < 0) show_message(message_by_key("CRAFTQUALITY_LOWERED"));
    }
    // The rest is only messages for the player.
    if (who >= 0) return handed;

    const char* text = quality_list_text(last_id, record);
    // The list text sits in the ring, which the message calls below may reuse, so it is copied
    // first.
    char product_text[TEXT_RING_BYTES];
    copy_text(product_text, text);
    if (record.done_text[0] != 0) {
        show_filled(record.done_text, product_text);
    } else {
        const char* key = "CRAFTING_DONE";
        if (destination == PRODUCE_TO_GROUND) key = "CRAFTING_DONE_GROUND";
        else if (destination == PRODUCE_COOKING) key = "COOKING_TO_PREPARE";
        else if (destination == PRODUCE_COOKED_TO_GROUND) key = "COOKING_DONE";
        else if (destination == PRODUCE_PREPARING) key = "CRAFTING_TO_PREPARE";
        // The text's words agree with what was made ("They lie on the
        // ground." for 23 firewoods).
        msg_item = last_id;
        msg_num = handed;
        show_filled(message_by_key(key), product_text);
    }
    if (destination == PRODUCE_COOKING || destination == PRODUCE_PREPARING) {
        if (cooking_mode == 123)
            show_message("#Smoking requires continuous maintaining of fire, so remember to warm up the fireplace on daily basis.");
        // All grades of one batch share the same ready minute, so the last object inserted can
        // speak for them; "some day" is used when none could be inserted.
        const char* when = ready_index >= 0 ? ready_time_phrase(ready_index) : "some day";
        show_filled(record.ready_text[0] != 0 ? record.ready_text : "_This process should be complete %s.", when);
    }
    if (record.tool_limited && record.material_limited)
        show_message("_This was the best you could do with the given tools and materials.");
    else if (record.tool_limited)
        show_message("_Your tools are to blame, not your skills.");
    else if (record.material_limited)
        show_message("_You could have done better, but can't make good out of bad.");
    return handed;
}

// Goes through the chosen lines in table order, comparing each with the weight gathered so far, so
// the order of the lines can change the word. keep_word preserves the template's material in the
// result, but garment_material_word is set either way.
ObjectRecord garment_from_materials(int keep_word, const ObjectRecord& template_record) {
    ObjectRecord out = template_record;
    char word[20];
    copy_text(word, garment_word(template_record.material));
    uint32_t material = template_record.material;
    double so_far = 0.0;
    int pieces = 0;
    int sums[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < REQUIREMENT_ROWS; ++i) {
        const Requirement& r = requirements_chosen[i];
        if (r.type == 0) break;
        if ((r.type != REQ_LEATHER && r.type != REQ_FUR) || !obj_id_is_valid(r.found_item)) continue;
        ObjectRecord item;
        obj_record(r.found_item, item);
        const int count = r.count > 0 ? r.count : 1;
        const double w = count * double(r.amount > 0.0f ? r.amount : item.weight);
        const char* piece_word = garment_word(item.material);
        // A different piece turns the word to "mixed" only when it weighs at least a fifth of what
        // came before: against 10 pounds, 1 pound is ignored and 3 pounds mix. The material bits
        // are then joined.
        if (std::strcmp(piece_word, word) != 0 && w >= so_far / 5.0) {
            copy_text(word, "mixed");
            material |= item.material;
        }
        // The first piece outweighs the nothing before it.
        if (w >= so_far * 1.6) {
            copy_text(word, piece_word);
            material = item.material;
        }
        so_far += w;
        // The armour bytes are averaged per line, without regard to weight or count.
        const uint8_t bytes[6] = {item.blunt, item.edge, item.point, item.protection4, item.length, item.full_length};
        for (int k = 0; k < 6; ++k) sums[k] += bytes[k];
        ++pieces;
    }
    // The word is set here too, or the name would take that of an earlier garment.
    if (pieces == 0) {
        copy_text(garment_material_word, garment_word(template_record.material));
        return out;
    }
    if (std::strcmp(word, "tuntematon") == 0) copy_text(word, "mixed");
    uint8_t* fields[6] = {&out.blunt, &out.edge, &out.point, &out.protection4, &out.length, &out.full_length};
    // Rounds up: a sum of 10 over 3 lines gives (10 + 2) / 3 = 4.
    for (int k = 0; k < 6; ++k) *fields[k] = uint8_t((sums[k] + pieces - 1) / pieces);
    if (!keep_word) out.material = material;
    copy_text(garment_material_word, word);
    return out;
}

const char* garment_product_name(const char* name) {
    char* out = next_ring_text();
    const char* plain = name ? name : "";
    const char* word = garment_material_word;
    const size_t n = std::strlen(word);
    // The space right after the word makes sure a whole word matched, not just the beginning of a
    // longer one. The name is lowered for the test; the material word is used as it is.
    const bool says_it =
        std::strcmp(word, "mixed") == 0 || std::strcmp(word, "tuntematon") == 0 || n == 0 ||
        (std::strlen(plain) > n && plain[n] == ' ' && std::strncmp(lower_case_copy(plain), word, n) == 0);
    if (says_it) copy_text(out, TEXT_RING_BYTES, plain);
    else format_text(out, TEXT_RING_BYTES, "%s %s", word, plain);
    return out;
}

// Must run while the chosen ground items still lie on the map, because the owner is looked up by
// map index. A line counts once, however many pieces it takes.
int steal_check_chosen_ground_items(int value) {
    (void)value;
    int owned = 0;
    for (int i = 0; i < REQUIREMENT_ROWS; ++i) {
        const Requirement& r = requirements_chosen[i];
        if (r.type == 0) break;
        if (!r.remove || r.source != REQ_SOURCE_GROUND || !map_index_valid(r.place)) continue;
        const OwnerStatus status = map_item_owner_status(r.place);
        if (status.free || status.owner == 0) continue;
        village_note_mischief(0, 2, status.owner, 1);
        ++owned;
    }
    return owned;
}

// Two passes over the pack: the first ages the items, the second counts the days of unpaid or
// taken goods. The second reads the slot ids afresh, so it works on the aged records.
void rot_pack_food() {
    bool foul = false;
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        const int id = Plr.plr_inv_id[s];
        if (!obj_id_is_instance(id)) continue;
        ObjectRecord aged;
        const int result = obj_decay_record(id, DECAY_AGE, 0, aged, 1);
        if (result == DECAY_UNCHANGED) continue;
        const int stored = obj_store_record(aged);
        // Without a stored copy the slot keeps its old record, and no foul smell is reported for
        // it.
        if (stored == 0) continue;
        // The aged record takes the slot's place; the count stays.
        Plr.plr_inv_id[s] = stored;
        if (result == DECAY_SPOILED) foul = true;
    }
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        const int id = Plr.plr_inv_id[s];
        if (!obj_id_is_instance(id)) continue;
        ObjectRecord r;
        obj_record(id, r);
        if ((r.ownflag & (OWN_UNPAID | OWN_TAKEN)) == 0) continue;
        // The day count has a byte of its own: byte 124 belongs to the
        // item's kind (a tool's attached part, a bow's string).
        ++r.own_days;
        // A count going from 8 to 9 is kept; going from 9 to 10 it ends the marking, and the item
        // loses its owner, place and day count.
        if (r.own_days <= 9) {
            // Only the count changed, which no stacking looks at: the
            // instance keeps it in place.
            obj_write_record(id, r);
            continue;
        }
        r.ownflag = 0;
        r.ownerID = 0;
        r.x = 0;
        r.y = 0;
        r.own_days = 0;
        // The cleared record may get another id, which the slot takes over. If storing fails, the
        // old record still says 9 days, so the next check tries again.
        const int stored = obj_store_record(r);
        if (stored != 0) Plr.plr_inv_id[s] = stored;
    }
    cre_compute_load(-1);
    if (foul) show_message("+Something in your pack is smelling foul!");
}
