// What plants yield, and the seasons of the plant patches.
#include "work/plants.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "game/player.h"
#include "objects/flora.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_names.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"
#include "work/herblore.h"

namespace {

// The part of a yield that does not change between calls: everything but
// the fruit count, which is drawn anew each time.
struct CachedYields {
    PlantYields yields;
    int fruit_bound;  // > 0: the fruit quantity is random_below(bound) + 1
};
// The key is the raw bytes of the whole plant record, so records that differ in one byte get
// entries of their own. The definition text is read when an entry is built and not on later calls,
// so the cache must be cleared before changed definitions can take effect.
std::unordered_map<std::string, CachedYields> yield_cache;

// The words are a singular/plural pair such as "leaf/leaves"; the chosen half is put after the
// plant's name, and the result is cut to the record's name field.
void set_name(ObjectRecord& r, const char* plant, const char* words, bool plural) {
    char part[40];
    word_half(words, plural, part, sizeof part);
    char name[100];
    format_text(name, sizeof name, "%s %s", plant, part);
    copy_text(r.name, sizeof r.name, name);
}

// The limits are applied before the cast, because a double outside 0..255 has no defined value as
// a byte. A fraction is dropped here, so callers round first.
uint8_t clamp_byte(double v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// Nutrient bytes scaled by the definition's NOSEED_NUTRITION, rounded up.
void scale_nutrients(ObjectRecord& r, const ObjectRecord& plant, double factor) {
    // Rounding up keeps a small nutrient from vanishing: 5 at a factor of 0.3 is 1.5 and becomes
    // 2, while 0 stays 0.
    r.blunt = clamp_byte(std::ceil(plant.blunt * factor));
    r.edge = clamp_byte(std::ceil(plant.edge * factor));
    r.point = clamp_byte(std::ceil(plant.point * factor));
}

// Nutrients of 20, 20 and 10 add up to 50 and give a unit price of 2.0.
float nutrient_price(const ObjectRecord& plant) { return float(plant.blunt + plant.edge + plant.point) * 0.04f; }

// Searches the definition that hae_asciidata loaded last, so the right plant must be loaded before
// the call. The flag is given with its brackets and matched as plain text.
bool flag_in_definition(const char* flag) {
    return std::strstr(asciidata_header, flag) != nullptr || std::strstr(asciidata, flag) != nullptr;
}

// The fallback stands in for a missing or empty tag; a tag whose text is no number gives 0
// instead.
long tag_long(const char* key, long fallback) {
    const char* v = tag_value(asciidata, key, "");
    return v[0] ? std::strtol(v, nullptr, 10) : fallback;
}

// A leaf or flower part, when the definition gives its volume (tags
// <WHAT>_VOLUME, <WHAT>_SIZE, <WHAT>_QUANTITY): unit and weight by volume
// and size, the plant's nutrients scaled.
void small_part(PlantYieldSlot& slot, const ObjectRecord& plant, const char* plant_name, double factor,
                const char* what, int kind, const char* words) {
    char key[40], volume[TAG_TEXT_BYTES], size[TAG_TEXT_BYTES];
    format_text(key, sizeof key, "%s_VOLUME", what);
    copy_text(volume, tag_value(asciidata, key, ""));
    // Without a volume the slot keeps quantity 0, which tells the callers that the plant has no
    // such part.
    if (!volume[0]) return;
    format_text(key, sizeof key, "%s_SIZE", what);
    copy_text(size, tag_value(asciidata, key, ""));
    ObjectRecord& r = slot.item;
    r.item_class = ITEM_FOOD;
    r.kind = kind;
    r.unit = 1;
    // Any volume word but "bunch" and "pinch" keeps this weight and unit 1. A bunch of size L
    // comes to 0.1 * 2 = 0.2, a pinch of size S to 0.05 * 0.5 = 0.025.
    float weight = 0.075f;
    if (std::strcmp(volume, "bunch") == 0) {
        weight = 0.1f;
        r.unit = 3;
    } else if (std::strcmp(volume, "pinch") == 0) {
        weight = 0.05f;
        r.unit = 2;
    }
    if (size[0] == 'L') weight *= 2.0f;
    else if (size[0] == 'S') weight *= 0.5f;
    r.weight = weight;
    r.full_weight = weight;
    r.spoilage_days = 254;
    set_name(r, plant_name, words, true);
    scale_nutrients(r, plant, factor);
    format_text(key, sizeof key, "%s_QUANTITY", what);
    slot.quantity = int(tag_long(key, 1));
}

// Works out the lasting part of a yield for plant_yields. The steps depend on their order: later
// ones overwrite what earlier ones put into the same slot, above all the fruit slot, which a root
// takes over. Each tag is read from the definition loaded near the top, so no other definition may
// be loaded on the way.
CachedYields build_yields(const ObjectRecord& plant) {
    CachedYields c{};
    PlantYields& y = c.yields;
    // One byte longer than the field, which leaves room for the terminator when the name fills the
    // whole field.
    char name[sizeof plant.name + 1];
    copy_field(name, sizeof name, plant.name, sizeof plant.name);
    // A plant's skill field holds the name of its fruit. It is saved here and used in step 4,
    // since the products get the plant's own name in that field.
    char fruit[sizeof plant.skill + 1];
    copy_field(fruit, sizeof fruit, plant.skill, sizeof plant.skill);
    hae_asciidata(name);

    // 1. Six copies of the plant; the products name the plant they come from.
    for (PlantYieldSlot& s : y.slot) {
        // Starting from a copy means that whatever a later step does not set, such as the
        // nutrients of seeds, is the plant's own value. Quantity 0 marks a product that is not
        // yielded.
        s.item = plant;
        s.quantity = 0;
    }
    for (int s : {SLOT_FRUIT, SLOT_SEED, SLOT_LEAF, SLOT_FLOWER})
        copy_text(y.slot[s].item.skill, sizeof y.slot[s].item.skill, name);
    y.gather_minutes = 1;
    if (flag_in_definition("[thresh]")) {
        y.threshing = 1;
        y.thresh_flag = 1;
    }
    if (flag_in_definition("[straw]")) y.slot[SLOT_STRAW].quantity = 1;
    // The mere presence of the tag sets this mark; the amount is read by plant_fibre_yield.
    if (tag_value(asciidata, "FIBRE_YIELD", "")[0]) y.fibre = 1;

    // 2. Straw.
    ObjectRecord& straw = y.slot[SLOT_STRAW].item;
    char text[100];
    format_text(text, sizeof text, "%s straw", name);
    copy_text(straw.name, sizeof straw.name, text);
    straw.subclass = 2;
    straw.kind = 429;
    straw.weight = plant.weight / 4;
    straw.full_weight = plant.weight / 4;
    copy_text(straw.tile, sizeof straw.tile, "it-straw");

    // 3. The harvest method by kind.
    int& method = y.slot[SLOT_PLANT].quantity;
    // Kinds 432 and 438 set their own threshing here, over whatever the [thresh] flag gave above.
    switch (plant.kind) {
    case 430: method = HARVEST_CUT; break;
    case 432: method = HARVEST_CUT; y.threshing = 1; y.thresh_flag = 1; break;
    case 433: case 437: method = HARVEST_PULL; break;
    case 438: method = HARVEST_GRAIN; y.threshing = 2; y.thresh_flag = 1; break;
    default: method = HARVEST_PICK; break;
    }
    char root_size[TAG_TEXT_BYTES];
    copy_text(root_size, tag_value(asciidata, "ROOT_SIZE", ""));
    // A plant with a ROOT_SIZE becomes a root crop whatever the switch chose: it is pulled, and
    // needs no flail. Kind 433 is left out, being the kind that step 7 gives to a root itself. The
    // 4 minutes hold for kinds that step 4 does not treat; 431, 432 and 513 set their minutes
    // again there.
    if (plant.kind != 433 && root_size[0]) {
        method = HARVEST_PULL;
        y.gather_minutes = 4;
        y.threshing = 3;
        y.thresh_flag = 0;
    }

    // 4. Root or fruit.
    ObjectRecord& fruit_item = y.slot[SLOT_FRUIT].item;
    fruit_item.item_class = ITEM_FOOD;
    y.slot[SLOT_FRUIT].quantity = 1;
    // The quantity of 1 stands when the bound is 0; otherwise plant_yields draws a new count on
    // each call. For nutrients adding up to 50 the unit price is 2.0 for kind 431 and 3.0 for kind
    // 432.
    if (plant.kind == 431 || plant.kind == 432) {
        y.gather_minutes = plant.kind == 431 ? 5 : 2;
        fruit_item.unit_price = nutrient_price(plant) * (plant.kind == 432 ? 1.5f : 1.0f);
        fruit_item.unit = 1;
        c.fruit_bound = plant.coverage[1];
        char plural[60];
        word_half(fruit, true, plural, sizeof plural);
        copy_text(fruit_item.name, sizeof fruit_item.name, plural);
    } else if (plant.kind == 433 || plant.kind == 513) {
        fruit_item.unit_price = nutrient_price(plant) * (plant.kind == 433 ? 2.0f : 1.0f);
        copy_text(fruit_item.name, sizeof fruit_item.name, fruit);
        y.gather_minutes = 1;
    } else {
        // No fruit for the other kinds, though step 7 may still fill this slot with a root.
        y.slot[SLOT_FRUIT].quantity = 0;
    }

    // Applies to leaves, roots and flowers. Seeds are not scaled: they keep the nutrients copied
    // from the plant.
    double factor = 1.0;
    const char* nutrition = tag_value(asciidata, "NOSEED_NUTRITION", "");
    if (nutrition[0]) factor = std::strtod(nutrition, nullptr);

    // 5. Seeds or grain.
    char volume[TAG_TEXT_BYTES], size[TAG_TEXT_BYTES];
    copy_text(volume, tag_value(asciidata, "SEED_VOLUME", ""));
    if (volume[0] && plant.kind != 431 && plant.kind != 432 && plant.kind != 513) {
        ObjectRecord& seed = y.slot[SLOT_SEED].item;
        seed.item_class = ITEM_FOOD;
        seed.kind = 434;
        seed.unit = 1;
        seed.unit_price = nutrient_price(plant);
        set_name(seed, name, "seed/seeds", true);
        copy_text(size, tag_value(asciidata, "SEED_SIZE", ""));
        // About 0.132 for L, 0.022 for S and 0.110 for any other size. A pinch is a third of that,
        // so a middle-sized one weighs about 0.037.
        float weight = size[0] == 'L' ? 20.0f / 151.0f : size[0] == 'S' ? 10.0f / 453.0f : 50.0f / 453.0f;
        if (std::strcmp(volume, "pinch") == 0) {
            seed.unit = 2;
            weight /= 3;
        }
        // Grain replaces the name, kind and weight just set, so its weight depends on neither size
        // nor volume. The unit chosen by the volume is kept.
        if (plant.kind == 438) {
            set_name(seed, name, "grain/grains", true);
            seed.kind = 435;
            weight = 50.0f / 453.0f;
        }
        seed.weight = weight;
        seed.full_weight = weight;
        seed.spoilage_days = 254;
        y.slot[SLOT_SEED].quantity = int(tag_long("SEED_QUANTITY", 1));
    }

    // 6. Leaves.
    small_part(y.slot[SLOT_LEAF], plant, name, factor, "LEAF", 436, "leaf/leaves");
    // 7. A root.
    if (root_size[0]) {
        // The root takes the slot of the fruit, so this must come after step 4, whose name and
        // quantity it replaces. The unit price is left as it was.
        fruit_item.item_class = ITEM_FOOD;
        fruit_item.kind = 433;
        fruit_item.unit = 0;
        set_name(fruit_item, name, "root/roots", false);
        fruit_item.weight = size_class_weight(root_size);
        fruit_item.full_weight = fruit_item.weight;
        scale_nutrients(fruit_item, plant, factor);
        fruit_item.spoilage_days = 254;
        y.slot[SLOT_FRUIT].quantity = int(tag_long("ROOT_QUANTITY", 1));
        // Without this, plant_yields would replace the ROOT_QUANTITY by a random fruit count for
        // kinds 431 and 432.
        c.fruit_bound = 0;
    }

    // 8. Flowers.
    small_part(y.slot[SLOT_FLOWER], plant, name, factor, "FLOWER", 437, "flower/flowers");
    return c;
}

}  // namespace

// The first call for a record loads the plant's definition into the shared text, but a call
// answered from the cache does not. Code that reads tags afterwards must therefore load the
// definition itself, as plant_fibre_yield does.
void plant_yields(PlantYields& out, const ObjectRecord& plant) {
    const std::string key(reinterpret_cast<const char*>(&plant), sizeof plant);
    auto found = yield_cache.find(key);
    if (found == yield_cache.end()) found = yield_cache.emplace(key, build_yields(plant)).first;
    out = found->second.yields;
    // The draw changes the caller's copy and leaves the cached yield alone. A bound of 4 gives
    // 0..3 plus 1, so 1 to 4 fruits.
    if (found->second.fruit_bound > 0) out.slot[SLOT_FRUIT].quantity = random_below(found->second.fruit_bound) + 1;
}

void clear_plant_yield_cache() { yield_cache.clear(); }

// Compares the whole word with its case: S is about 0.166, M 0.331, L 0.662 and XL 0.993, anything
// else 0.110. Null counts as an empty word.
float size_class_weight(const char* size_word) {
    const char* w = size_word ? size_word : "";
    if (std::strcmp(w, "S") == 0) return 25.0f / 151.0f;
    if (std::strcmp(w, "M") == 0) return 50.0f / 151.0f;
    if (std::strcmp(w, "L") == 0) return 100.0f / 151.0f;
    if (std::strcmp(w, "XL") == 0) return 150.0f / 151.0f;
    return 50.0f / 453.0f;
}

// Loads the plant's definition over the one in the shared text. A missing tag or a negative number
// gives 0, and numbers above 3 are cut to 3.
int plant_fibre_yield(const ObjectRecord& plant) {
    hae_asciidata(plant_species_name(plant));
    const char* v = tag_value(asciidata, "FIBRE_YIELD", "");
    if (!v[0]) return 0;
    const long n = std::strtol(v, nullptr, 10);
    return n < 0 ? 0 : n > 3 ? 3 : int(n);
}

void flour_item(ObjectRecord& out, const ObjectRecord& grain, float weight) {
    // Built in a local copy and handed over at the end, so out may be the very record passed as
    // grain.
    ObjectRecord flour = grain;
    char name[sizeof flour.name + 20];
    format_text(name, sizeof name, "%s-flour", obj_name_by_plant_knowledge(grain));
    copy_text(flour.name, sizeof flour.name, name);
    flour.kind = 61;
    flour.item_class = ITEM_FOOD;
    flour.weight = weight;
    flour.full_weight = weight;
    obj_set_quality(3, flour);
    flour.quality |= OBJ_GRADE_KNOWN;
    // Half as dear again as the plain nutrient price: nutrients adding up to 50 give 50 * 0.04 *
    // 1.5 = 3.0 per unit of weight, and a weight of 2 costs 6.0.
    flour.unit_price = float(flour.blunt + flour.edge + flour.point) * 0.04f * 1.5f;
    flour.price = flour.unit_price * weight;
    out = flour;
}

// ------------------------------------------------------------ patches

bool patch_plant(int patch, ObjectRecord& out) {
    // On this return out is left untouched. A record of item class 0 also counts as no plant, but
    // by then out has been written.
    if (!map_index_valid(patch) || !obj_id_is_valid(Data[patch].DATA)) return false;
    obj_record(Data[patch].DATA, out);
    return out.item_class != 0;
}

int wither_step(int patch) {
    if (!map_index_valid(patch)) return 0;
    MapObject& o = Data[patch];
    // A patch that is no longer growing keeps its count, so further calls change nothing.
    if (o.TYPE != MK_PLANT_PATCH) return o.state & 15;
    int count = (o.state & 15) + 1;
    // The fifteenth step turns the patch into a withered kind-66 one. On day 100 its revival day
    // falls on 110 to 124. The count stops at 15, the most its four bits can hold.
    if (count >= WITHER_STEPS) {
        count = WITHER_STEPS;
        set_map_object_kind(patch, MK_OCCUPIER_66);
        o.subkind = PATCH_WITHERED;
        o.expire_day = uint16_t(Plr.days_played + 10 + random_below(15));
    }
    // The upper four bits of state are not part of the count and are kept.
    o.state = uint8_t((o.state & 0xF0) | count);
    return count;
}

namespace {

// DATA stays, so the patch remembers its plant and update_dormant can let it sprout again.
// Clearing state also wipes the wither count.
void go_dormant(int i) {
    set_map_object_kind(i, MK_DORMANT_PLANT);
    Data[i].subkind = 0;
    Data[i].state = 0;
}

void update_growing(int i, const ObjectRecord& p) {
    MapObject& o = Data[i];
    const int m = Plr.month, d = Plr.days_played, dom = Plr.day;
    // As used below, s and e are the first and last month of the season, g the days of growth and
    // w the weeks of flowering.
    const int s = p.length, e = p.full_length, g = p.protection4, w = p.link & 7;
    // Withering starts on the 16th of the last month, one step per daily update, so the fifteenth
    // step falls on day 30. A patch that has just withered must leave here, or the code below
    // would go on treating it as a growing one.
    if (m > e || (m == e && dom > 15)) {
        wither_step(i);
        if (o.TYPE != MK_PLANT_PATCH) return;
    }
    if (m < s || m > e) {
        // Seed sown at most 29 days ago may wait in the ground for the season to begin. A wild
        // patch has no sowing day and goes dormant, as does anything past the last month.
        const bool waiting_seed = o.day_stamp != 0 && m < s && std::abs(int(o.day_stamp) - d) <= 29;
        if (!waiting_seed) {
            go_dormant(i);
            return;
        }
    }
    // The ready day is drawn once and then kept. With g 40, s 4, m 6 and day 100 it is 40 - 60 +
    // 100 = 80 plus the small random part: already past, so the patch ripens in this same update.
    // Seed waiting for a later month gets 30 days more for each month.
    if (o.expire_day == 0) {
        const int coin = random_below(2);
        const int extra = random_below(g / 10);
        const int ready = g + (s - m) * 30 + d + coin + extra;
        if (ready < 0) o.subkind = PATCH_RIPE;
        else o.expire_day = uint16_t(ready);
    }
    if (o.expire_day != 0 && d >= o.expire_day) o.subkind = PATCH_RIPE;
    // Must follow the line above, which marks the patch ripe anew each day. With ready day 110 and
    // w 2 it flowers through day 124 and is ripe from day 125.
    if (w != 0 && o.subkind == PATCH_RIPE && d <= o.expire_day + 7 * w) o.subkind = PATCH_FLOWERING;
}

void update_dormant(int i, const ObjectRecord& p) {
    MapObject& o = Data[i];
    const int m = Plr.month, dom = Plr.day;
    const int s = p.length, e = p.full_length;
    // No sprouting in the last month, when withering is near.
    if (!(s <= m && m < e)) return;
    // In the first month the chance grows with the date: 1 in 15 on the 1st, 5 in 15 on the 5th,
    // certain from the 15th.
    if (m == s && random_below(15) >= dom) return;
    set_map_object_kind(i, MK_PLANT_PATCH);
    o.subkind = PATCH_GROWING;
    // A zero sowing day makes the patch a wild one, and a zero ready day lets update_growing draw
    // a new one.
    o.day_stamp = 0;
    o.expire_day = 0;
    o.state = 0;
}

void update_withered(int i, const ObjectRecord& p) {
    const MapObject& o = Data[i];
    const int m = Plr.month, d = Plr.days_played;
    const int s = p.length, e = p.full_length;
    // In the month before the last, update_dormant would still let the plant sprout. Keeping the
    // patch as it is for that month prevents a second growth so late in the season.
    if (m == e - 1) return;
    if (d > o.expire_day || m < s || m > e + 1) go_dormant(i);
}

}  // namespace

void update_plant_patches(int used) {
    const int bound = used > 0 && used < MAP_OBJECT_COUNT ? used : MAP_OBJECT_COUNT;
    ObjectRecord p;
    for (int i = 0; i < bound; ++i) {
        // The kind is read once, so a patch that changes kind in this pass gets its next treatment
        // in the following one.
        const uint8_t kind = Data[i].TYPE;
        // The first unused record ends the scan, so used records must stand together at the front
        // of the table.
        if (kind == MK_UNUSED) break;
        if (kind != MK_PLANT_PATCH && kind != MK_DORMANT_PLANT && kind != MK_OCCUPIER_66) continue;
        if (!patch_plant(i, p)) continue;
        if (kind == MK_PLANT_PATCH) update_growing(i, p);
        else if (kind == MK_DORMANT_PLANT) update_dormant(i, p);
        else update_withered(i, p);
    }
}

void catch_up_plant_patches(int missed_days) {
    if (missed_days <= 0) return;
    const int days = missed_days > PLANT_CATCH_UP_DAYS ? PLANT_CATCH_UP_DAYS : missed_days;
    // The date does not move between the passes: each sees today's month and day, and what adds up
    // is wither steps and new chances to sprout.
    for (int n = 0; n < days; ++n) update_plant_patches(0);
}

int plant_age_days(int patch) {
    if (!map_index_valid(patch)) return 0;
    const MapObject& o = Data[patch];
    // Sown patches count from their sowing day. Wild ones are reckoned from the first day of the
    // season with months of 30 days: season start 4, now the 10th of month 6, gives 10 + 60 = 70.
    if (o.day_stamp != 0) return Plr.days_played > o.day_stamp ? Plr.days_played - o.day_stamp : 0;
    ObjectRecord p;
    if (!patch_plant(patch, p)) return 0;
    const int m = Plr.month, s = p.length;
    if (m == s) return Plr.day;
    if (m > s) return Plr.day + (m - s) * 30;
    return 0;
}

int plant_growth_percent(int patch) {
    if (!map_index_valid(patch)) return 0;
    const int age = plant_age_days(patch) & 0xFF;
    const int ready = Data[patch].expire_day;
    const int rest = ready ? std::abs(ready - Plr.days_played) : 0;
    // Guards the division when nothing has grown and no days remain. An age of 30 with 10 days to
    // go gives 30 / 40, so 75 percent.
    if (age + rest == 0) return 0;
    const int percent = int(std::ceil(double(age) / double(age + rest) * 100.0));
    return percent > 100 ? 100 : percent;
}

void show_plant_times(int patch) {
    if (!map_index_valid(patch)) return;
    const MapObject& o = Data[patch];
    ObjectRecord p;
    if (!patch_plant(patch, p)) return;
    const int r = herblore_index_of(p);
    // Nothing is told about a plant whose herblore entry has an unid of 2 or more.
    if (r >= 0 && herblore[r].unid >= 2) return;
    const int w = p.link & 7;
    if (o.TYPE == MK_PLANT_PATCH && o.expire_day != 0) {
        PlantYields y;
        plant_yields(y, p);
        // A time already past (a ripe patch) is not told.
        const bool flowering = w != 0 && y.slot[SLOT_SEED].quantity <= 0;
        // A plant that flowers but gives no seed is told its flowering day; otherwise the
        // flowering weeks are added. With ready day 110, today 100 and w 2 that is 10 days or 24.
        const int days = o.expire_day - Plr.days_played + (flowering ? 0 : 7 * w);
        if (days > 0) {
            msg_num = days;
            show_message(message_by_key(flowering ? "HARVEST_FLOWERING_TIME" : "HARVEST_TIME"));
        }
    }
    const int count = o.state & 15;
    if (o.subkind != PATCH_WITHERED && count >= 1 && count <= 14) {
        // One step passes per day, so a count of 3 leaves 12 days.
        msg_num = WITHER_STEPS - count;
        show_message(message_by_key("WITHER_TIME"));
    }
}

const char* set_day(int patch) {
    char* out = next_ring_text();
    out[0] = 0;
    if (!map_index_valid(patch)) return out;
    const MapObject& o = Data[patch];
    // Sown for a later day: the text stays empty. A wild patch, with day 0, goes on.
    if (o.day_stamp > Plr.days_played) return out;
    ObjectRecord p;
    if (!patch_plant(patch, p)) return out;
    const char* word = "";
    if (o.TYPE == MK_OCCUPIER_66) word = (o.subkind == PATCH_WITHERED || (o.state & 15) > 14) ? "withered" : "picked";
    else if (o.TYPE == MK_PLANT_PATCH) word = o.subkind == PATCH_GROWING ? "growing" : o.subkind == PATCH_FLOWERING ? "flowering" : "";
    if (debug_logs_on) {
        char line[200];
        format_text(line, sizeof line, "?readyday: %d (= heraa taas henkiin)", int(o.expire_day));
        show_message(line);
        format_text(line, sizeof line, "?ready day: %u (in %u days) plrday: %u", unsigned(o.expire_day),
                    unsigned(o.expire_day - Plr.days_played), unsigned(Plr.days_played));
        show_message(line);
        format_text(line, sizeof line, "?set_day: %d wither month: %d ", int(o.subkind), int(p.full_length));
        show_message(line);
    }
    msg_item = o.DATA;
    msg_num = o.amount;
    const char* key = (p.kind == 431 || p.kind == 513) ? "FLORA_INFO_SINGLE" : "FLORA_INFO_PATCH";
    char format[MESSAGE_BYTES];
    copy_text(format, sizeof format, message_by_key(key));
    // A ripe patch has no word: the blank and comma that would stand
    // before it go too ("A patch of berries." rather than "..., .").
    char* place = word[0] ? nullptr : std::strstr(format, "%s");
    if (place) {
        char* from = place;
        while (from > format && (from[-1] == ' ' || from[-1] == ',')) --from;
        // The two ranges overlap, hence memmove; the extra byte carries the terminator along.
        std::memmove(from, place, std::strlen(place) + 1);
    }
    fill_message_format(out, TEXT_RING_BYTES, format, {word});
    return out;
}
