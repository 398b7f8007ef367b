// Cooking and preserving food, by a method or by a recipe.
#include "work/cooking.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "base/debug_log.h"
#include "base/platform.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "body/skills.h"
#include "game/player.h"
#include "game/spend_time.h"
#include "maps/map_layers.h"
#include "maps/terrain_queries.h"
#include "objects/flora.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/object_names.h"
#include "society/game_course.h"
#include "society/society_services.h"
#include "ui/catalogue.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "ui/prompts.h"
#include "work/crafting.h"
#include "work/crafting_services.h"
#include "work/food_values.h"
#include "work/recipes.h"
#include "work/requirement_check.h"
#include "work/requirement_types.h"
#include "work/requirements.h"
#include "work/tool_rating.h"

namespace {

constexpr int TYPE_FIRE = 56, TYPE_SALT = 57, TYPE_HEATED_ROOM = 58, TYPE_DRY_WEATHER = 59,
              TYPE_DRYING_PLACE = 60, TYPE_HEATED_FIREPLACE = 65, TYPE_EMBERS = 66,
              TYPE_RAW_INGREDIENTS = 420, TYPE_TURNIP = 480, TYPE_RAW_MEAT_OR_FISH = 495;
constexpr int KIND_SALT = 57;
constexpr int KIND_LEAF = 436, KIND_FLOWER = 437;
constexpr uint8_t SUBCLASS_MEAT = 27;
constexpr int COURSE_EVENT_RECIPE = 8;
constexpr int COURSE_EVENT_WATER_RITE = 11;
constexpr int SPIRIT_WATER = 701;
constexpr int RITE_KNOWLEDGE = 111;
constexpr int BEVERAGE_KEEPS = 20;
// A recipe's dish, cooked by the methods of its lines, keeps as a dish of
// no one method: five days.
constexpr int RECIPE_DISH_KEEPS = 5;
constexpr int MINUTES_A_DAY = 24 * 60;
// Drying and smoking go on by themselves after the work: days until ready.
constexpr int DRYING_DAYS = 5, SMOKING_DAYS = 2;

// Code, pattern, scale (meat, other), price, keeps (meat, other), bonus,
// advancement, work minutes.
const CookMethod methods[] = {
    {COOK_DRY, "dried %s", 10.0f, 10.0f, 1.6f, 180, 180, 10, 0, 25},
    {COOK_SALT, "salted %s", 0.0f, 0.0f, 1.8f, 254, 254, 20, 1, 5},
    {COOK_TURNIPS, "ember-roasted %s", 1.3f, 1.4f, 1.25f, 5, 30, 30, 0, 5},
    {COOK_EMBER_ROAST, "ember-roasted %s", 1.3f, 1.4f, 1.25f, 5, 30, 30, -1, 5},
    {COOK_BAKE, "", 0.0f, 0.0f, 1.2f, 5, 8, 0, 0, 0},
    {COOK_BOIL, "boiled %s", 0.0f, 0.0f, 1.1f, 4, 8, 50, -1, 0},
    {COOK_ROAST, "roasted %s", 1.34f, 0.0f, 1.15f, 5, 8, 50, -1, 0},
    {COOK_SMOKE, "smoked %s", 8.0f, 8.0f, 1.5f, 80, 80, 0, 2, 16},
};

// A line at the end of the tables; false when they are full.
bool add_line(int type, bool remove, int count, float per_pound = 0.0f, float feet_per_pound = 0.0f) {
    clear_requirement_scratch();
    requirement_scratch.type = type;
    requirement_scratch.remove = remove ? 1 : 0;
    requirement_scratch.count = count;
    requirement_scratch.per_pound = per_pound;
    requirement_scratch.feet_per_pound = feet_per_pound;
    return add_requirement() != 0;
}

// A line before all others; false when the tables are full.
bool put_first(int type) {
    clear_requirement_scratch();
    requirement_scratch.type = type;
    return insert_requirement_first() != 0;
}

// The food line of a method and the lines the method itself needs.
void build_method_requirements(int method) {
    clear_requirement_tables();
    int food = TYPE_RAW_INGREDIENTS;
    if (method == COOK_DRY || method == COOK_SALT || method == COOK_ROAST || method == COOK_SMOKE)
        food = TYPE_RAW_MEAT_OR_FISH;
    if (method == COOK_TURNIPS) food = TYPE_TURNIP;
    // The food is asked by count; it is cooked (or cured) whole and never
    // comes back, even from a drying rack.
    add_line(food, true, 0);
    requirements[0].kept = 1;
    switch (method) {
    case COOK_BOIL:
        add_line(TYPE_FIRE, false, 1);
        add_line(REQ_WATER, true, 1, 1.3f);
        add_line(REQ_COOKING_POT, false, 1);
        break;
    case COOK_ROAST: add_line(TYPE_FIRE, false, 1); break;
    case COOK_DRY:
        add_line(TYPE_DRY_WEATHER, false, 1);
        add_line(TYPE_DRYING_PLACE, false, 1);
        add_line(REQ_KNIFE, false, 1);
        add_line(REQ_TYING, true, 1, 0.0f, 0.5f);
        break;
    case COOK_SALT:
        add_line(REQ_KNIFE, false, 1);
        add_line(TYPE_SALT, true, 1, 0.1f);
        break;
    case COOK_SMOKE:
        add_line(TYPE_HEATED_ROOM, false, 1);
        add_line(REQ_TYING, true, 1, 0.0f, 0.5f);
        break;
    case COOK_EMBER_ROAST:
    case COOK_TURNIPS: add_line(TYPE_EMBERS, false, 1); break;
    default: break;
    }
}

// The plant an item is of: its own definition, or the plant its product
// came from.
const char* plant_definition_of(const ObjectRecord& item) {
    char name[sizeof item.name + 1];
    copy_field(name, sizeof name, item.name, sizeof item.name);
    hae_asciidata(name);
    if (asciidata_header[0] == 0) {
        char from[sizeof item.skill + 1];
        copy_field(from, sizeof from, item.skill, sizeof item.skill);
        hae_asciidata(from);
    }
    return asciidata_header[0] != 0 ? asciidata : "";
}

bool is_plant_food(const ObjectRecord& r) {
    return r.item_class == ITEM_PLANT || (r.kind >= 430 && r.kind <= 438) || r.kind == KIND_MUSHROOM;
}

// The ingredients of the dish: each used-up line that took food (and, in a
// recipe, water). Boiling a plant takes away what boiling removes from it
// and gives it what boiling gives. The common kind, 0 when they differ;
// -1 when nothing was taken.
struct DishIngredients {
    int common_kind = -1;
    bool raw_meat = false;
    bool plant = false;
    bool boiled_plant_only = true;
    char first_name[48] = "";
};

DishIngredients gather_dish(int method, bool with_water) {
    DishIngredients out;
    clear_mixed_dish();
    for (const Requirement& used : requirements_chosen) {
        if (used.type == 0) break;
        if (!used.remove || !obj_id_is_valid(used.found_item)) continue;
        ObjectRecord item;
        obj_record(used.found_item, item);
        const bool water = item.kind == KIND_WATER;
        if (water && !with_water) continue;
        if (!water && item.item_class != ITEM_FOOD && item.item_class != ITEM_PLANT) continue;
        if (method == COOK_BOIL && is_plant_food(item)) {
            const char* data = plant_definition_of(item);
            char words[TAG_TEXT_BYTES];
            copy_text(words, tag_value(data, "REMOVE_BOILED", ""));
            const uint32_t removed = effect_words_to_bits(0, words);
            item.effect_raw = (item.effect_raw & ~removed) | item.effect_boiled;
        }
        if (used.amount > 0.0f) add_to_mixed_dish(item, 1, used.amount);
        else add_to_mixed_dish(item, used.count > 0 ? used.count : 1, item.weight);
        if (water) continue;
        if (out.first_name[0] == 0) copy_field(out.first_name, sizeof out.first_name, item.name, sizeof item.name);
        if (out.common_kind < 0) out.common_kind = item.kind;
        else if (out.common_kind != item.kind) out.common_kind = 0;
        if (obj_meets_requirement_quietly(TYPE_RAW_MEAT_OR_FISH, item)) out.raw_meat = true;
        if (item.subclass == SUBCLASS_MEAT) out.raw_meat = true;
        if (is_plant_food(item)) out.plant = true;
        if (item.kind != KIND_LEAF && item.kind != KIND_FLOWER) out.boiled_plant_only = false;
    }
    return out;
}

bool keeps_common_kind(int kind) {
    switch (kind) {
    case KIND_BERRIES:
    case 432:
    case KIND_ROOT:
    case KIND_MUSHROOM:
    case KIND_LEAF:
    case KIND_FLOWER: return true;
    default: return false;
    }
}

// "Dried pike": the pattern's words with the food's name in lower case,
// the first letter raised.
void pattern_name(char* out, size_t cap, const char* pattern, const char* food) {
    fill_message_format(out, cap, pattern, {lower_case_copy(food)});
    out[0] = char(std::toupper(static_cast<unsigned char>(out[0])));
}

// The vessel the dish goes into when the recipe names one: the item chosen
// for the first line that asks for a container; 0 when none was.
int cooking_vessel() {
    const int line = first_container_requirement();
    if (line < 0 || !obj_id_is_valid(requirements[line].found_item)) return 0;
    return requirements[line].found_item;
}

// The work of the player or a creature: the rolls of the pieces into the
// quality record; the first roll's grade for the work's pace. Food about to
// spoil is graded as a fumbled roll would grade it, whatever the roll: the
// poorest piece the cook's level makes, but a piece.
int roll_pieces(int worker, QualityRecord& record, int pieces, int bonus, int mode, bool spoiling) {
    const int level = cre_skill_level(worker, "COOKERY");
    int first = 1;
    for (int piece = 0; piece < pieces; ++piece) {
        const int grade = plr_use_skill(0, bonus, "COOKERY", piece == 0 ? mode : -2);
        if (piece == 0) first = grade;
        record_piece_quality(record, craftquality(level, spoiling ? GRADE_FUMBLE : grade));
    }
    return first;
}

// The pieces of the food line (1 at least).
int food_pieces() {
    int pieces = 0;
    for (const Requirement& used : requirements_chosen) {
        if (used.type == 0) break;
        if (used.type == requirements[0].type && used.found_item != 0) pieces += used.count > 0 ? used.count : 1;
    }
    return std::max(1, pieces);
}

// Food with a day or less left comes out poor whatever the cook.
bool food_nearly_spoilt() {
    for (const Requirement& used : requirements_chosen) {
        if (used.type == 0) break;
        if (used.type != requirements[0].type || !obj_id_is_valid(used.found_item)) continue;
        ObjectRecord r;
        obj_record(used.found_item, r);
        if (r.spoilage_days <= 1) return true;
    }
    return false;
}

// A dish already put into its vessel is told of, another product handed
// out: dried and smoked food stays on its rack for days.
void hand_out(QualityRecord& record, int method, int dish_id, int vessel) {
    if (vessel != 0) {
        char text[TEXT_RING_BYTES];
        fill_message_format(text, sizeof text, message_by_key("COOKING_DONE"),
                            {lower_case_copy(obj_name(dish_id, 1, 0))});
        show_message(text);
        return;
    }
    if (method == COOK_DRY || method == COOK_SMOKE) {
        const int wait = (method == COOK_DRY ? DRYING_DAYS : SMOKING_DAYS) * MINUTES_A_DAY;
        record.wait_minutes = wait;
        leave_used_items_cooking(wait);
        finish_production(-1, record, PRODUCE_COOKING, player_x, player_y, method);
        return;
    }
    copy_text(record.done_text, message_by_key("COOKING_DONE"));
    finish_production(-1, record, PRODUCE_TO_PACK, player_x, player_y, 0);
}

bool has_marker(const char* line, const char* marker) { return std::strstr(line, marker) != nullptr; }

// The dish's own record once its pieces have been stored: nobody holds it.
void release_instance(int id) {
    if (!obj_id_is_instance(id)) return;
    ObjectRecord empty;
    obj_clear_record(empty);
    obj_write_record(id, empty);
}

}  // namespace

const CookMethod* cook_method(int code) {
    for (const CookMethod& m : methods)
        if (m.code == code) return &m;
    return nullptr;
}

int add_cooking_requirements(uint32_t used) {
    const bool boil = used & cooking_method_bit(COOK_BOIL), bake = used & cooking_method_bit(COOK_BAKE),
               roast = used & cooking_method_bit(COOK_ROAST), embers = used & cooking_method_bit(COOK_EMBER_ROAST);
    bool fits = true;
    if (boil || bake) fits = add_line(REQ_COOKING_POT, false, 1) && fits;
    if (boil || roast) fits = put_first(TYPE_FIRE) && fits;
    if (embers) fits = put_first(TYPE_EMBERS) && fits;
    if (bake) fits = put_first(TYPE_HEATED_FIREPLACE) && fits;
    return fits ? 1 : 0;
}

int cook_dish(int method, const char* name, int minutes, int pieces) {
    const CookMethod* m = cook_method(method);
    const DishIngredients dish = gather_dish(method, m == nullptr);
    if (dish.common_kind < 0 || mixed_dish.weight <= 0.0f) {
        debug_log("cooking", "nothing was taken to cook");
        return -1;
    }
    if (pieces < 1) pieces = 1;
    ObjectRecord product = mixed_dish.record;
    product.item_class = ITEM_FOOD;
    product.subclass = 0;
    product.contents = 0;
    product.kind = keeps_common_kind(dish.common_kind) ? dish.common_kind : 0;
    product.weight = product.full_weight = mixed_dish.weight / float(pieces);
    product.unit_price = mixed_dish.price / mixed_dish.weight;
    if (m != nullptr) product.unit_price *= m->price_factor;
    debug_message_format("Yhteisravintoesine H.P.R,N: %d %d %d %d Paino: %.2f", product.blunt, product.edge,
                         product.point, product.water, double(product.weight));
    debug_message_format("Yhteisravintoesine perlbs price: %.2f", double(product.unit_price));
    if (m != nullptr) {
        const float scale = dish.raw_meat ? m->scale_meat : m->scale_other;
        if (scale > 0.0f) scale_food_object(product, scale);
        product.spoilage_days = uint8_t(dish.raw_meat ? m->keeps_meat : m->keeps_other);
    } else {
        product.spoilage_days = RECIPE_DISH_KEEPS;
    }
    product.price = product.unit_price * product.weight;

    char product_name[sizeof product.name + 1];
    if (name != nullptr && name[0] != 0) copy_text(product_name, name);
    else if (m != nullptr && m->pattern[0] != 0) pattern_name(product_name, sizeof product_name, m->pattern, dish.first_name);
    else copy_text(product_name, dish.first_name);
    if (method == COOK_BOIL && dish.plant && dish.boiled_plant_only &&
        (dish.common_kind == KIND_LEAF || dish.common_kind == KIND_FLOWER)) {
        // Leaves and flowers boiled are a drink.
        char drink[sizeof product_name + 12];
        format_text(drink, sizeof drink, "%s beverage", dish.first_name);
        copy_text(product_name, drink);
        product.item_class = ITEM_CONTAINER;
        product.spoilage_days = BEVERAGE_KEEPS;
    }
    std::memset(product.name, 0, sizeof product.name);
    copy_text(product.name, product_name);

    if (minutes >= 1 && spend_time_on_task(0, minutes, "COOKING", 0, 0) == 0) {
        restore_collect_snapshot();
        return -1;
    }
    int id = obj_store_new(product);
    if (id == 0) return -1;
    const int container = cooking_vessel();
    if (container != 0) {
        const int slot = plr_find_inventory_item(container);
        const int filled = Sailioi(id, container, 0, pieces);
        if (filled > 0) {
            if (slot >= 0) Plr.plr_inv_id[slot] = filled;
            release_instance(id);
            id = filled;
        }
    }
    cooking_rite_check();
    return id;
}

int cooking_rite_check() {
    if (!plr_knowledge_bit(RITE_KNOWLEDGE, 0) || Plr.cook_rite_done) return 0;
    // The spring's first fish were caught within a day (no catch yet: no rite).
    if (Plr.cook_rite_day <= 0 || std::abs(int(Plr.days_played) - Plr.cook_rite_day) > 1) return 0;
    if (find_nearest_water(player_x, player_y, nullptr, nullptr) > 3) return 0;
    spirit_mood_add(player_x, player_y, SPIRIT_WATER, 35);
    report_game_course_event(COURSE_EVENT_WATER_RITE);
    Plr.cook_rite_done = 1;
    return 1;
}

int Kokkaa(int worker, int method, const char* item_text, int mode, int object_id) {
    (void)item_text;
    const CookMethod* m = cook_method(method);
    if (m == nullptr) return -1;
    const bool given = object_id != 0 && obj_id_is_valid(object_id);
    if (!given && worker >= 0) return -1;  // a creature cooks only what it holds
    if (mode == 1) push_requirement_tables();
    build_method_requirements(method);
    auto done = [mode](int result) {
        if (mode == 1) pop_requirement_tables();
        return result;
    };

    if (given) {
        char line[64];
        format_text(line, sizeof line, "Kokkaa - item(%d) tapa ->predefined food", object_id);
        debug_log("cooking", line);
        Requirement food = requirements[0];
        food.found_item = object_id;
        food.count = 1;
        food.source = REQ_SOURCE_PACK;
        add_to_use_list(food);
        return done(cook_dish(method, "", 0, 1));
    }
    if (Kay_Tarvikelista(activity_name(method)) == 0) return done(-1);
    const int pieces = food_pieces();
    const int use_percent = rate_tools(-1);
    QualityRecord& record = quality_record_from_pool(-1);
    quality_record_init(record, 1);
    const int first = roll_pieces(-1, record, pieces, m->roll_bonus, m->advance_mode, food_nearly_spoilt());
    const int base = m->work_minutes > 0 ? m->work_minutes : std::max(3, pieces / 2);
    const int id = cook_dish(method, "", TYOAIKA_mod(base, use_percent, first), pieces);
    if (id < 0) return done(-1);
    consume_reserved_ground_items();
    drop_collect_snapshot();
    obj_record(id, record.product);
    record.template_record = record.product;
    const int vessel = cooking_vessel();
    // The pieces are stored as they are handed out: the dish's own record
    // goes first, so that none of them is taken for it.
    if (vessel == 0) release_instance(id);
    hand_out(record, method, id, vessel);
    return done(vessel != 0 ? id : 1);
}

int cook_by_recipe(const char* recipe_name) {
    RecipeEntry entry;
    if (recipe_name == nullptr || !read_tekodata_entry(RECIPE_COOKERY, recipe_name, entry)) {
        show_message("!Error! Object header not found!");
        return -1;
    }
    const char* h = entry.header;
    char name[RECIPE_LINE_MOST + 1];
    copy_text(name, recipe_entry_name(h));
    char product_name[RECIPE_LINE_MOST + 1];
    copy_text(product_name, recipe_product_name(h));
    if (product_name[0] == 0) copy_text(product_name, name);
    const int patches = ask_recipe_patches(h);
    if (patches <= 0) return -1;
    const int count = std::max(1, recipe_count(h));
    const int minutes = recipe_work_minutes(h) * patches;

    clear_requirement_tables();
    uint32_t used = 0;
    recipe_patch_count = patches;
    for (int i = 0; i < RECIPE_BODY_LINES; ++i) {
        const char* line = entry.lines[i];
        if (line[0] != '{') continue;
        if (has_marker(line, "[boil]")) used |= cooking_method_bit(COOK_BOIL);
        if (has_marker(line, "[roast]")) used |= cooking_method_bit(COOK_ROAST);
        if (has_marker(line, "[bake]")) used |= cooking_method_bit(COOK_BAKE);
        if (has_marker(line, "[ember-roast]")) used |= cooking_method_bit(COOK_EMBER_ROAST);
        clear_requirement_scratch();
        parse_requirement_field(line);
        if (add_requirement() == 0) break;
    }
    recipe_patch_count = 1;
    if (!add_cooking_requirements(used)) {
        // Without its pot, fire or embers the dish can't be made: nothing
        // is asked and nothing spent.
        debug_log("cooking", "the requirement table is full: the recipe's pot, fire or embers have no line");
        clear_requirement_tables();
        return -1;
    }
    if (Kay_Tarvikelista("INGREDIENTS") == 0) return -1;

    const int pieces = patches * count;
    const int use_percent = rate_tools(-1);
    QualityRecord& record = quality_record_from_pool(-1);
    quality_record_init(record, 1);
    const int first = roll_pieces(-1, record, pieces, recipe_roll_bonus(h), recipe_advance_mode(h), false);
    // A recipe's dish takes the price of its ingredients as they are.
    const int id = cook_dish(0, product_name, TYOAIKA_mod(minutes, use_percent, first), pieces);
    if (id < 0) return -1;
    consume_reserved_ground_items();
    drop_collect_snapshot();
    report_game_course_event(COURSE_EVENT_RECIPE);
    obj_record(id, record.product);
    record.template_record = record.product;
    const int vessel = cooking_vessel();
    if (vessel == 0) release_instance(id);
    hand_out(record, 0, id, vessel);
    return vessel != 0 ? id : 1;
}

// ------------------------------------------------------------ the menu

namespace {

struct RecipeGroup {
    int key;
    const char* label;
    const char* group;
    const char* title;
};
const RecipeGroup fixed_groups[] = {
    {'A', "Baking recipes", "baking", "BREAD AND BAKING RECIPES"},
    {'P', "Porridge recipes", "porridge", "PORRIDGE RECIPES"},
    {'M', "Meat recipes", "meat", "MEAT RECIPES"},
    {'F', "Fish recipes", "fish", "FISH RECIPES"},
    {'V', "Vegetable recipes", "vegetable", "VEGETABLE RECIPES"},
};

int recipe_group_menu(const char* group, const char* title, bool turnips_first) {
    menu_clear();
    if (turnips_first) menu_add_action(activity_name(COOK_TURNIPS), menu_free_hotkey(), COOK_TURNIPS);
    build_recipe_menu("cookery", "", group);
    menu_set_default_topic("COOKERY");
    return menu_run(title);
}

}  // namespace

int cookery_menu() {
    menu_clear();
    menu_add_action(activity_name(COOK_ROAST), 'R', COOK_ROAST);
    menu_add_action("Boil / Herbal beverages", 'B', COOK_BOIL);
    menu_add(' ', "");
    for (const RecipeGroup& g : fixed_groups) menu_add(g.key, g.label);
    const int defined = load_menu_definitions("COOKERY");
    for (int i = 0; i < defined; ++i) menu_add(menu_definitions[i].hot_key, menu_definitions[i].name);
    menu_add(' ', "");
    menu_add_action(activity_name(COOK_DRY), 'D', COOK_DRY);
    menu_add_action(activity_name(COOK_SALT), 'S', COOK_SALT);
    menu_add_action(activity_name(COOK_SMOKE), 'E', COOK_SMOKE);
    menu_set_default_topic("COOKERY");
    const int key = menu_run("COOKERY OPTIONS");
    for (const RecipeGroup& g : fixed_groups)
        if (key == g.key) return recipe_group_menu(g.group, g.title, g.key == 'V');
    for (int i = 0; i < defined; ++i) {
        if (key != menu_definitions[i].hot_key) continue;
        char title[sizeof menu_definitions[i].name + 1];
        copy_text(title, upper_case_copy(menu_definitions[i].name));
        return recipe_group_menu(lower_case_copy(menu_definitions[i].name), title, false);
    }
    return key;
}
