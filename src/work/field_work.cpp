// Field work: harvesting and gathering plant patches, threshing cut plants,
// preparing soil, sowing and grinding flour.
#include "work/field_work.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "body/skills.h"
#include "body/work_body_services.h"
#include "creatures/village_reactions.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/map_services.h"
#include "maps/map_view.h"
#include "maps/markers.h"
#include "maps/terrain_queries.h"
#include "objects/flora.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_names.h"
#include "society/game_course.h"
#include "ui/catalogue.h"
#include "ui/keyed_words.h"
#include "ui/message_line.h"
#include "ui/prompts.h"
#include "work/eating.h"
#include "work/herblore.h"
#include "work/plants.h"
#include "work/requirement_check.h"
#include "work/requirements.h"
#include "work/tool_rating.h"
#include "work/work_tasks.h"

// Carries a crop from sown ground to flour, each step leaving on the map what the next one looks
// for. prepare_soil turns a burnt clearing into a prepared field, sow_or_plant puts a patch record
// on it, harvest_plant picks from the patch or turns it into cut plants lying there, and
// thresh_harvest breaks those into fruit, seeds, leaves and flowers; grind_flour works on what the
// player carries. The steps share the Data table, Plr and the requirement tables. Worker -1 is the
// player, who alone gets messages, questions, tool screens and time to spend. Refusals come before
// the change to the map or the pack, so a task broken off leaves the crop as it was.
WeatherAverage (*ground_weather_source)(int from_day, int to_day) = weather_history_average;

namespace {

constexpr uint8_t T_BURNT_CLEARING = 250;
constexpr uint8_t T_PREPARED_FIELD = 82;
constexpr uint8_t MK_BURNT_WOOD = 98;
// The worker of the developer's harvest: the first creature slot, which
// harvests as any creature does, without a word, a question or time.
constexpr int DEVELOPER_WORKER = 0;

// Any other number is a creature's slot, 0 among them, so the test must be for -1 and not for zero
// or less.
bool is_player(int worker) { return worker == -1; }

void field_say(bool talk, const char* text) {
    if (talk) show_message(text);
}
void say_key(bool talk, const char* key) {
    if (talk) show_message(message_by_key(key));
}

// The village whose land the square is (0 none).
int land_village_at(int x, int y) {
    // marker_slot may give a slot whose marker stands elsewhere, so the slot counts only when its
    // stored world coordinates are those of the square.
    const int wx = world_x_of(x), wy = world_y_of(y);
    const int slot = marker_slot(wx, wy);
    if (slot < 0 || Markers[slot].world_x != wx || Markers[slot].world_y != wy) return 0;
    return Markers[slot].village_id;
}

// The months of the plant: sprouting and withering.
int sprout_month(const ObjectRecord& p) { return p.length; }
// Plant records keep their two months in the item's length fields. Both are compared with
// Plr.month: young growth is taken only after the sprouting month, and sowing is refused from the
// withering month on.
int wither_month(const ObjectRecord& p) { return p.full_length; }

// A plant without a herblore entry gives 0, which passes the "below 2" test by which harvest_plant
// allows cutting a young stalk.
int herb_record_unid(const ObjectRecord& plant) {
    const int r = herblore_index_of(plant);
    return r < 0 ? 0 : herblore[r].unid;
}

// The requirement screen with one tool line (and its rating type); the
// tool's suitability, or -1 when the screen was left.
int one_tool_line(int type, int rating, const char* title) {
    // Both the table and the scratch record are wiped first, so lines of an earlier task can't be
    // asked for again and the tool is the only row. Callers take a result below 0 as the player
    // having left the screen.
    clear_requirement_tables();
    clear_requirement_scratch();
    requirement_scratch.type = type;
    requirement_scratch.rating_type = rating;
    add_requirement();
    if (!Kay_Tarvikelista(title)) return -1;
    return task_tool_suitability(-1);
}

// Rounds up for a of 0 or more and b above 0: 10 plants by 4 give 13 / 4 = 3, and 0 gives 0.
int ceil_div(int a, int b) { return (a + b - 1) / b; }

// The young-leaf count a creature or a passer-by picks of J leaves.
int young_leaf_count(int j) {
    // About half of the leaves, never less than one even for j of 0. Four leaves give 2 or 3; five
    // give 3 and the coin, so 3 or 4.
    if (j <= 1) return 1;
    if (j == 2) return 1 + random_below(2);
    if (j == 3) return 2;
    if (j == 4) return 2 + random_below(2);
    const int coin = random_below(2);
    return ceil_div(j, 2) + coin;
}

}  // namespace

// ------------------------------------------------------------ harvest

int harvest_plant(int patch, int worker, int mode, int test) {
    // Results: 1 done (or possible, in a test), 0 nothing to harvest here, -1 refused or declined,
    // -2 the tool screen left or the time not spent through. A test turns every refusal into 0.
    // Mode 29 cuts the plants, -1 picks leaves from a growing patch without asking its age, and
    // other modes gather by hand.
    if (!map_index_valid(patch) || Data[patch].TYPE != MK_PLANT_PATCH) return 0;
    ObjectRecord plant;
    if (!patch_plant(patch, plant)) return 0;
    const bool player = is_player(worker);
    const bool talk = worker == -1 && !test;
    PlantYields y;
    plant_yields(y, plant);
    const int n = Data[patch].amount;
    const int px = Data[patch].x, py = Data[patch].y;
    // In the plant slot the quantity is no count but the way of harvesting, one of the HARVEST_
    // values.
    const int method = y.slot[SLOT_PLANT].quantity;
    // A copy, so that halving its weight or marking it below leaves the yields as they were.
    ObjectRecord cut_plant = y.slot[SLOT_PLANT].item;

    bool cutting = mode == 29;
    bool young_leaves = false, young_stalk = false;
    // A patch still growing has three outcomes here: fibre plants are cut as young stalks, old
    // enough ones give young leaves, and the rest are refused. Mode -1 skips these checks and is
    // handled after them.
    if (mode != -1 && Data[patch].subkind == PATCH_GROWING) {
        const bool after_sprout = Plr.month > sprout_month(plant);
        // The stalk comes first, since a fibre plant past 34 percent of its growth could pass the
        // leaf test below as well. It needs mode 29; with another mode the same patch is tried for
        // leaves.
        if (y.fibre && plant_growth_percent(patch) > 34 && after_sprout && herb_record_unid(plant) < 2 && mode == 29) {
            y.slot[SLOT_SEED].quantity = 0;
            y.slot[SLOT_FLOWER].quantity = 0;
            // Subclass 1 marks the cut plants as young: thresh_harvest passes such a heap over,
            // whatever its yields say.
            cut_plant.subclass = 1;
            cut_plant.weight /= 2;
            cut_plant.full_weight /= 2;
            young_stalk = true;
            say_key(talk, "HARVEST_YOUNG_STALK");
        } else if (plant_age_days(patch) < 15 || y.slot[SLOT_LEAF].quantity <= 0 || !after_sprout) {
            if (talk) {
                say_key(talk, "HARVEST_NOT_YET");
                show_plant_times(patch);
            }
            // A live refusal is -1 and not 0 because the reason has been told already;
            // harvest_command adds its "nothing here" message only on 0.
            return test ? 0 : -1;
        } else {
            y.slot[SLOT_SEED].quantity = 0;
            y.slot[SLOT_FRUIT].quantity = 0;
            y.slot[SLOT_FLOWER].quantity = 0;
            // One leaf from each plant, whatever a grown one would bear, so a patch of 12 gives
            // 12. The other slots are emptied so that no seed or flower message follows.
            y.slot[SLOT_LEAF].quantity = 1;
            young_leaves = true;
            // Clearing this sends mode 29 down the gathering branch below, where the leaves are
            // picked by hand and no cutting tool is asked for.
            cutting = false;
            if (talk) {
                say_key(talk, "HARVEST_YOUNG_LEAVES");
                if (!ask_yes_no("Pick the young leaves?")) {
                    show_plant_times(patch);
                    return -1;
                }
            }
        }
    } else if (mode == -1 && Data[patch].subkind == PATCH_GROWING) {
        // Taken without a look at age or month; the leaf yield stays as plant_yields gave it and
        // is cut down later by young_leaf_count.
        young_leaves = true;
    }

    int j = 0, minutes = 0;
    ObjectRecord got;
    const char* label = "Gathering";
    if (cutting || young_stalk) {
        // 4. Cutting the whole plants.
        if (method == HARVEST_CUT && y.slot[SLOT_SEED].quantity > 0) say_key(talk, "HARVEST_SEEDS_COMING");
        // The low three bits of link tell thresh_harvest whether the flowers are still on the
        // plant. With them cleared it drops the flower yield.
        if (method != HARVEST_CUT && y.slot[SLOT_FLOWER].quantity > 0) cut_plant.link = int16_t(cut_plant.link & ~7);
        got = cut_plant;
        j = n;
        if (method == HARVEST_PULL) {
            label = "Gathering plants";
            hae_asciidata(plant_species_name(plant));
            // A species whose text has a ROOT_SIZE tag is dug up one by one at its gathering time
            // each; others are pulled three to a minute, so 10 plants take 4 minutes.
            minutes = tag_value(asciidata, "ROOT_SIZE", "")[0] ? y.gather_minutes * j : ceil_div(n, 3);
        } else {
            label = "Harvesting";
            // Four plants a minute, rounded up: 10 plants take 3 minutes.
            minutes = ceil_div(n, 4);
            // The tool is asked for only when the player really cuts; creatures and tests go on
            // without one, with the full yield.
            if (player && !test && worker == -1 && (method == HARVEST_CUT || method == HARVEST_GRAIN)) {
                const int suitability = one_tool_line(54, method == HARVEST_GRAIN ? 141 : 54, "CUT DOWN PLANTS");
                if (suitability < 0) return -2;
                // Grain cut with a tool rated 99 or less loses three plants in ten and takes twice
                // as long: of 12 plants 8 are kept (8.4 cut down) and 3 minutes become 6. A single
                // plant is always kept.
                if (method == HARVEST_GRAIN && suitability <= 99) {
                    j = int(n * 0.7);
                    if (j < 1) j = 1;
                    minutes *= 2;
                }
            }
        }
    } else {
        // 3. Gathering by hand.
        if (method == HARVEST_GRAIN) {
            // Grain can't be picked by hand in any state of growth; it has to be cut and then
            // threshed.
            say_key(talk, "HARVEST_NOPICKING");
            return test ? 0 : -1;
        }
        // Young leaves are what a growing patch gives; a ripe one gives its
        // fruit or root first, then its flowers while they bloom, then leaves.
        const char* later = nullptr;
        const int kind = plant.kind;
        const bool fruit_plant = (kind >= 431 && kind <= 433) || kind == 513;
        if (young_leaves && y.slot[SLOT_LEAF].quantity > 0) {
            got = y.slot[SLOT_LEAF].item;
            j = y.slot[SLOT_LEAF].quantity * n;
            // A creature picks only a part: 8 leaves become 4 or 5.
            if (mode == -1) j = young_leaf_count(j);
        } else if (fruit_plant && y.slot[SLOT_FRUIT].quantity > 0) {
            got = y.slot[SLOT_FRUIT].item;
            j = y.slot[SLOT_FRUIT].quantity * n;
        } else if (y.slot[SLOT_FLOWER].quantity > 0 && Data[patch].subkind == PATCH_FLOWERING) {
            // Flowers are picked only while the patch is in flower. Once it is past that, the
            // branch below remembers that they are over and falls back to the leaves.
            got = y.slot[SLOT_FLOWER].item;
            j = y.slot[SLOT_FLOWER].quantity * n;
        } else {
            if (y.slot[SLOT_FLOWER].quantity > 0) later = "HARVEST_FLOWERED";
            if (y.slot[SLOT_LEAF].quantity > 0) {
                got = y.slot[SLOT_LEAF].item;
                j = y.slot[SLOT_LEAF].quantity * n;
            }
        }
        // Nothing can be picked by hand. Which reason is told depends on whether the plant bears
        // seeds or is of kind 433; the result is the same.
        if (j <= 0) {
            if (y.slot[SLOT_SEED].quantity > 0) say_key(talk, "HARVEST_NOPICKING");
            else if (plant.kind == 433) say_key(talk, "HARVEST_FOR_YIELD");
            else say_key(talk, "HARVEST_UNPROVIDED");
            return test ? 0 : -1;
        }
        // Counted for each piece picked and not for each plant: 12 plants with 3 leaves make 36
        // times gather_minutes.
        minutes = y.gather_minutes * j;
        if (y.slot[SLOT_SEED].quantity > 0 && talk) {
            if (Data[patch].subkind == PATCH_FLOWERING) say_key(talk, "HARVEST_SEEDS_COMING");
            else if (later) say_key(talk, later);
            say_key(talk, "HARVEST_SEEDINFO");
        }
    }
    // A test ends here, before time passes or the map, the pack or the object store is touched.
    if (test) return 1;

    // 5. The village's land, the time, the courses.
    if (worker == -1) {
        if (!cutting && !young_stalk) {
            char line[200];
            format_text(line, sizeof line, "#Gathering %s...", lower_case_copy(got.name));
            show_message(line);
        }
        const int village = land_village_at(px, py);
        // Reported before the time is spent, so it stands even when the work is then broken off.
        if (village > 0) village_note_mischief(0, 29, village, 1);
        // Broken off here, the patch stays whole: the record for the harvest is made and the patch
        // altered only further down.
        if (!spend_time_on_task(0, minutes, label, 0, 0)) return -2;
        report_game_course_event(46);
        report_game_course_event(3);
    }

    // 6. The harvest and what is left of the patch.
    const int got_id = obj_store_record(got);
    if (cutting || young_stalk) {
        say_key(talk, "HARVEST_DONE");
        // A stand cut in flower keeps the mark: its seeds are not ripe, and
        // threshing passes them over.
        const uint8_t flowering = Data[patch].subkind == PATCH_FLOWERING ? PATCH_FLOWERING : 0;
        // The patch's own record becomes the heap of cut plants on the same square, so its index
        // still holds; harvest_nearby_fields hands that index on to thresh_harvest. The fields
        // that told of growth are reset, as they no longer apply to an item lying on the ground.
        set_map_object_kind(patch, MK_ITEM);
        Data[patch].DATA = got_id;
        Data[patch].amount = uint16_t(j);
        Data[patch].subkind = flowering;
        Data[patch].ref = 0;
        Data[patch].day_stamp = 0;
        Data[patch].expire_day = 0;
        Data[patch].state = 0;
        return 1;
    }
    if (worker == -1 && got_id) {
        plr_insert_into_inventory(got_id, j, 1, -1);
        // These message values are set before the text is looked up by its key.
        msg_item = got_id;
        msg_num = j;
        copy_text(msg_var_text, obj_name_with_unit(got_id, j, NAME_WITH_COUNT));
        show_message(message_by_key("HARVEST_PICKED"));
    }
    // The player's picking uses up the whole patch, while a creature's only lowers its count.
    if (young_leaves) {
        if (player) free_map_object(patch);
        else decrement_map_object(patch);
    } else if (plant.kind == 433) {
        // Taking the yield of kind 433 takes the plant itself, so nothing stays on the square.
        free_map_object(patch);
    } else if (plant.kind == 513) {
        // Kind 513 is not used up but goes back to growing. On day 100 with a draw of 7 its new
        // stamp is day 122 and it expires on day 132.
        Data[patch].day_stamp = int16_t(Plr.days_played + 15 + random_below(15));
        Data[patch].expire_day = uint16_t(Data[patch].day_stamp + 10);
        Data[patch].subkind = PATCH_GROWING;
        Data[patch].state = 0;
    } else {
        // Other plants leave an occupier on the square for 90 days; sow_or_plant removes it when
        // the ground is sown again.
        set_map_object_kind(patch, MK_OCCUPIER_66);
        Data[patch].subkind = 0;
        Data[patch].expire_day = uint16_t(Plr.days_played + 90);
    }
    return 1;
}

void harvest_command() {
    if (!screen_hooks.choose_target_location || !screen_hooks.choose_target_location(0, "the plants to harvest")) return;
    int patch = -1;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        // Used records lie in one unbroken run from index 0, so the first unused one ends the
        // search. The other loops over Data rely on this too.
        if (o.TYPE == MK_UNUSED) break;
        if (o.TYPE == MK_PLANT_PATCH && o.x == target_x && o.y == target_y) patch = i;
    }
    // Only 0 is answered here; after -1 the player has been told why or has declined, and -2 is
    // the player's own breaking off.
    if (patch < 0 || harvest_plant(patch, -1, 29, 0) == 0) show_message(message_by_key("HARVEST_NOTHING"));
}

void harvest_nearby_fields() {
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE == MK_UNUSED) break;
        // Every patch of the stretch from ten columns west to five east.
        if (o.TYPE != MK_PLANT_PATCH || int(o.x) < player_x - 10 || int(o.x) > player_x + 5) continue;
        // The square is copied while the record is still the patch, since harvesting rewrites it
        // and threshing frees it.
        const int x = o.x, y = o.y;
        // A result of 1 can also mean young leaves picked from a growing patch. No cut plants lie
        // there then, and thresh_harvest passes over whatever is not a plant item on the square.
        if (harvest_plant(i, DEVELOPER_WORKER, 29, 0) == 1) thresh_harvest(x, y, DEVELOPER_WORKER, i);
    }
}

// ------------------------------------------------------------ threshing

void thresh_harvest(int x, int y, int worker, int record) {
    // With record -1000 every heap on the square is threshed, otherwise only the one of that
    // index. Each heap is checked, timed and replaced by itself before the next is looked at.
    const bool talk = worker == -1;
    bool threshed = false;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        if (Data[i].TYPE == MK_UNUSED) break;
        if (record != -1000 && i != record) continue;
        MapObject& o = Data[i];
        if (o.TYPE != MK_ITEM || o.x != x || o.y != y || !obj_id_is_valid(o.DATA)) continue;
        ObjectRecord cut;
        obj_record(o.DATA, cut);
        if (cut.item_class != ITEM_PLANT || cut.kind == 429 || cut.kind == 461) continue;
        if (cut.subclass == 1) {
            say_key(talk, "HARVEST_YOUNG_UNPROVIDED");
            continue;
        }
        // The yields of the plant as it grew: the cut one lost its flowering.
        ObjectRecord grown = cut;
        PlantYields yields;
        plant_yields(yields, grown);
        const int n = o.amount;
        bool seeds_dropped = false;
        // The mark harvest_plant leaves in link when the flowers were lost in cutting; the other
        // yields stay.
        if ((cut.link & 7) == 0 && yields.slot[SLOT_FLOWER].quantity > 0) {
            say_key(talk, "HARVEST_FLOWERED");
            yields.slot[SLOT_FLOWER].quantity = 0;
        }
        if (o.subkind == PATCH_FLOWERING && yields.slot[SLOT_SEED].quantity > 0) {
            yields.slot[SLOT_SEED].quantity = 0;
            // Remembered only for the message: a heap with nothing left because its seeds were
            // unripe is told of as too young, not as useless.
            seeds_dropped = true;
        }
        bool any = false;
        for (int s : {SLOT_FRUIT, SLOT_SEED, SLOT_LEAF, SLOT_FLOWER}) any = any || yields.slot[s].quantity > 0;
        if (!any) {
            say_key(talk, seeds_dropped ? "HARVEST_YOUNG_UNPROVIDED" : "HARVEST_UNPROVIDED");
            continue;
        }
        int minutes;
        if (yields.threshing) {
            // Minutes for each plant, rounded up for the heap: 0.25 for 9 plants is 2.25, so 3.
            // Plants without such a time take two minutes each, and an empty heap counts as one
            // minute.
            minutes = int(std::ceil(yields.threshing * double(n)));
            if (minutes < 1) minutes = 1;
        } else {
            minutes = n ? 2 * n : 1;
        }
        if (worker == -1) {
            // The defaults are for work with bare hands, where the suitability of 100 stands for
            // the missing tool. Plants flagged for a threshing tool replace all three values.
            int flags = 8, stance = 2, suitability = 100;
            if (yields.thresh_flag == 1) {
                suitability = one_tool_line(221, 140, "Threshing");
                // Leaving here, or at the two checks below, ends the whole call: heaps already
                // threshed stay so, and the closing message is not shown.
                if (suitability < 0) return;
                flags = 37;
                stance = 5;
            }
            if (task_body_check(-1, flags, stance, 28, false)) return;
            // Skill and tool change the time only of plants with a threshing time of their own.
            if (yields.threshing) {
                const int grade = plr_use_skill(1, 0, "FLAIL", 0);
                minutes = TYOAIKA_mod(minutes, suitability, grade);
            }
            if (task_slow_flag) minutes *= 4;
            if (!spend_time_on_task(0, minutes, "Threshing", 0, 0)) return;
        }
        // The record is given up before the products are laid down. From here on o must not be
        // read; n and the yields were taken from it beforehand.
        free_map_object(i);
        for (int s : {SLOT_FRUIT, SLOT_SEED, SLOT_LEAF, SLOT_FLOWER}) {
            if (yields.slot[s].quantity <= 0) continue;
            const int id = obj_store_record(yields.slot[s].item);
            // The yield is for one plant, so 3 seeds each from a heap of 12 lie down as one pile
            // of 36.
            if (id) put_object_on_map(MK_ITEM, x, y, id, yields.slot[s].quantity * n);
        }
        threshed = true;
    }
    // Told once for the whole square, however many heaps were done; heaps passed over have had
    // their own message.
    if (threshed) field_say(talk, ":You finish threshing having the harvest now lying on the ground here.");
    else field_say(talk, "!There's is nothing to thresh at this very location!");
}

// ------------------------------------------------------------ the ground

double ground_temperature() {
    // Day of the year in months of 30 days: day 10 of month 3 is 10 + 90 - 30 = 70.
    const int today = Plr.day + 30 * Plr.month - 30;
    const int from = today - 14;
    if (from >= 1) return ground_weather_source(from, today).temperature;
    // Early in the year the fortnight reaches back into the end of last year.
    const int last_year_days = 1 - from;
    const double before = ground_weather_source(360 + from, 360).temperature;
    const double now = ground_weather_source(1, today).temperature;
    return (before * last_year_days + now * today) / (last_year_days + today);
}

namespace {

bool record_of_kind_here(uint8_t kind, int x, int y) {
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE == MK_UNUSED) break;
        if (o.TYPE == kind && o.x == x && o.y == y) return true;
    }
    return false;
}

// The plant item type whose name the product's `skill` text gives; 0 none.
int plant_type_of(const ObjectRecord& product) {
    // Gives the lowest matching plant type. The search starts at 1 because 0 is the answer for
    // none, also when the product names no species.
    const char* species = plant_species_name(product);
    if (!species[0]) return 0;
    for (int t = 1; t < ITEM_TYPE_COUNT; ++t) {
        const ObjectRecord& r = ItemTypes[t];
        if (r.item_class == ITEM_PLANT && std::strncmp(r.name, species, sizeof r.name) == 0) return t;
    }
    return 0;
}

}  // namespace

// The wood must have burnt on this very square, and its record is left lying: sow_or_plant refuses
// the square as too warm until that record is gone. All refusals come before the body check and
// the tool screen.
void prepare_soil() {
    const int x = player_x, y = player_y;
    if (terrain_at(x, y) != T_BURNT_CLEARING) {
        show_message("!You can't prepare the soil here! There should be empty ground under your feet.");
        return;
    }
    const double ground = ground_temperature();
    // Below 0 the soil is frozen; from 0 up to and including 3 degrees it is only too cold, and
    // the month chooses between a spring and an autumn wording.
    if (ground < 0) {
        show_message("!You can't prepare frozen soil.");
        return;
    }
    if (ground <= 3) {
        if (Plr.month >= 3 && Plr.month <= 7) show_message("!The soil is not yet warm enough to be prepared.");
        else show_message("!The soil has gotten too frosty to be prepared.");
        return;
    }
    const int ground_type = ground_type_at(x, y);
    if (ground_type == 1 || ground_type == 2 || ground_type == 64) {
        char cell[200], line[300];
        cell_description_text(x, y, cell, sizeof cell, "[skip snow]");
        format_text(line, sizeof line, "!That's not possible because the ground is %s!", lower_case_copy(cell));
        show_message(line);
        return;
    }
    if (!record_of_kind_here(MK_BURNT_WOOD, x, y)) {
        show_message("!You must first burn some wood on the ground here!");
        show_message("After the fire has burned out then prepare the soil.");
        return;
    }
    if (task_body_check(-1, 36, 4, 30, false)) return;
    const int suitability = one_tool_line(309, 310, activity_name(30));
    if (suitability < 0) return;
    const int grade = plr_use_skill(1, 0, "AGRICULTURE", 0);
    // A marginal roll digs as fast as a superior one: only a good one is
    // slower, and a fumble slowest.
    static const int MINUTES[4] = {30, 15, 20, 15};
    // The grade is held within the table's 0 to 3, so a grade of 5 takes the last entry; the
    // unclamped grade goes on to TYOAIKA_mod, which also weighs in the tool.
    int minutes = TYOAIKA_mod(MINUTES[grade < 0 ? 0 : grade > 3 ? 3 : grade], suitability, grade);
    if (task_slow_flag) minutes *= 4;
    if (!spend_time_on_task(0, minutes, "PREPARING THE SOIL", 0, 0)) return;
    // Done only once the whole time is spent, so interrupted digging leaves the clearing
    // unprepared.
    set_terrain_at(x, y, T_PREPARED_FIELD);
    show_message(":The soil here is now prepared.");
    show_message(":Now wait until the ground cools down. Then you can plant/sow something.");
}

void sow_or_plant() {
    const int x = player_x, y = player_y;
    const double ground = ground_temperature();
    if (ground < 0) {
        show_message("!Nothing grows in frozen ground.");
        return;
    }
    if (ground <= 3) {
        if (Plr.month <= 7) show_message("!The ground is still too frosty to plant anything.");
        else show_message("!The ground is too frosty to plant anything.");
        return;
    }
    // Asked before the state of the field, so that on ground still warm the player hears of
    // waiting and not of a missing preparation.
    if (record_of_kind_here(MK_BURNT_WOOD, x, y)) {
        show_message("!The ground is still very warm. You can't plant/sow anything before it cools down.");
        return;
    }
    if (terrain_at(x, y) != T_PREPARED_FIELD || record_of_kind_here(MK_ITEM, x, y)) {
        show_message("!You can't plant anything here! The soil under your feet is not prepared or clear of items.");
        return;
    }
    // One bit for each item class to be listed, here food and plants, together with the top bit.
    const unsigned filter = 0x80000000u | (1u << ITEM_FOOD) | (1u << ITEM_PLANT);
    const int slot = select_item("Select a crop to plant/sow?", "plant/sow", SEL_FILTER_INVALID, int(filter), 0);
    if (slot < 0) {
        if (slot == SEL_NOTHING) show_message(out_of_items_text("plant or sow"));
        return;
    }
    ObjectRecord seed;
    obj_record(Plr.plr_inv_id[slot], seed);
    if (seed.spoilage_days == 255) {
        show_message("!The chosen item is spoiled beyond usage!");
        return;
    }
    // Only these three kinds can be sown, and only when their species matches a plant type;
    // everything else ends as 0 and is refused.
    const int type = (seed.kind == 432 || seed.kind == 434 || seed.kind == 435) ? plant_type_of(seed) : 0;
    if (type == 0) {
        show_message("!You can't plant that!");
        return;
    }
    const ObjectRecord plant = ItemTypes[type];
    const int today = Plr.day + 30 * Plr.month - 30;
    // Sowing opens 11 days before the sprouting month begins. For month 5 that is day 110, the
    // 20th of month 4, as month 5 starts on day 121.
    const int sowing_day = 30 * sprout_month(plant) - 40;
    if (today < sowing_day) {
        char line[200];
        format_text(line, sizeof line, "monesko vuoden p\xE4iv\xE4 nyt: %d - kasvin istutusp\xE4iv\xE4: %d", today, sowing_day);
        debug_log("field", line);
        msg_num = sowing_day - today;
        show_message(message_by_key("PLANT_NOT_YET"));
        return;
    }
    if (Plr.month >= wither_month(plant)) {
        show_message(message_by_key("PLANT_TOO_LATE"));
        return;
    }
    // All refusals are past, so what still grows or lingers here can be cleared away, leaving the
    // new patch as the square's only plant record.
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE == MK_UNUSED) break;
        if ((o.TYPE == MK_PLANT_PATCH || o.TYPE == MK_DORMANT_PLANT || o.TYPE == MK_OCCUPIER_66) && o.x == x && o.y == y)
            free_map_object(i);
    }
    const int grade = plr_use_skill(0, 0, "AGRICULTURE", 0);
    // One item is used up however large the patch turns out.
    plr_take_from_slot(slot, 1);
    const int n = plant.coverage[0];
    // The skill roll sets the size of the patch. With a coverage of 20, grade 1 gives up to 9
    // plants, grade 2 gives 10 to 19, grade 3 and above all 20, and a failure a single one. The
    // floor below also lifts a draw of 0 to 1.
    int amount = 1;
    if (grade == 1) amount = random_below(n / 2);
    else if (grade == 2) amount = random_below(n / 2) + n / 2;
    else if (grade >= 3) amount = n;
    if (amount < 1) amount = 1;
    const int plant_id = obj_store_record(plant);
    // The staging record is shared, so it is cleared first; fields not set here then don't carry
    // over from an earlier object.
    clear_staging_object();
    map_object_staging.x = uint16_t(x);
    map_object_staging.y = uint16_t(y);
    map_object_staging.TYPE = MK_PLANT_PATCH;
    map_object_staging.DATA = plant_id;
    map_object_staging.amount = uint16_t(amount);
    // The stamp lies 5 to 9 days ahead. The expiry is counted from today, with the plant's
    // protection4 serving as a number of days and up to 9 more added.
    map_object_staging.day_stamp = int16_t(Plr.days_played + 5 + random_below(5));
    map_object_staging.expire_day = uint16_t(Plr.days_played + plant.protection4 + random_below(10));
    insert_map_object(-1);
    msg_item = plant_id;
    show_message(message_by_key("PLANT_DONE"));
    report_game_course_event(18);
}

// ------------------------------------------------------------ flour

void grind_flour() {
    if (task_body_check(-1, 36, 4, 27, false)) return;
    show_message(message_by_key("GRIND_INFO"));
    const unsigned filter = 0x80000000u | (1u << ITEM_FOOD) | (1u << ITEM_PLANT);
    const int slot = select_item("What do you want to grind for flour?", "grind", SEL_FILTER_INVALID, int(filter), 0);
    if (slot < 0) {
        if (slot == SEL_NOTHING) show_message(out_of_items_text("grind"));
        return;
    }
    const int grain_id = Plr.plr_inv_id[slot];
    ObjectRecord grain;
    obj_record(grain_id, grain);
    // The weight must be above zero, as it is the divisor when the greatest count is worked out
    // below.
    if (!obj_can_be_ground(grain) || grain.weight <= 0) {
        show_message(message_by_key("GRIND_CANT"));
        return;
    }
    // At most four pounds at a time: a heavier piece gives four pounds of
    // itself; of lighter ones the player says how many, up to as many as
    // make four pounds.
    const int stack = Plr.plr_inv_count[slot];
    int count = 1;
    float weight = 4.0f;
    if (grain.weight <= 4.0f) {
        int most = stack;
        // Rounded up, so a batch may pass four pounds a little: of ten pieces of 1.5 pounds at
        // most 3 are taken, 4.5 pounds in all. A stack of two weighs 3 pounds and may go whole.
        if (grain.weight * float(stack) > 4.0f) most = int(std::ceil(4.0f / grain.weight));
        count = ask_count(0, most);
        if (count <= 0) {
            show_message("!Canceled.");
            return;
        }
        if (count > most) count = most;
        weight = float(count) * grain.weight;
    }
    const bool root = grain.kind == 433;
    clear_requirement_tables();
    // The scratch record is cleared before each line, so that a setting of one, such as the
    // container flag, doesn't slip into the next.
    clear_requirement_scratch();
    requirement_scratch.type = 380;
    add_requirement();
    // Kind 433 needs one tool more than grain does, and takes a tenth longer below.
    if (root) {
        clear_requirement_scratch();
        requirement_scratch.type = 51;
        add_requirement();
    }
    clear_requirement_scratch();
    requirement_scratch.type = 374;
    requirement_scratch.container = 1;
    add_requirement();
    if (!Kay_Tarvikelista("GRIND FLOUR")) return;
    int container_id = 0;
    // The container is looked up by its type because its row shifts when the extra line for roots
    // is there.
    for (int i = 0; i < REQUIREMENT_ROWS && requirements[i].type != 0; ++i)
        if (requirements[i].type == 374) container_id = requirements[i].found_item;
    ObjectRecord flour;
    flour_item(flour, grain, weight);
    ObjectRecord container;
    if (!obj_id_is_valid(container_id)) {
        show_message("!Canceled.");
        return;
    }
    obj_record(container_id, container);
    // A container already holding something takes only flour of the same name. The held weight is
    // added to the new flour, which later replaces the old contents as one record, so weight and
    // price must be those of the sum.
    if (container.contents != 0 && obj_id_is_valid(container.contents)) {
        ObjectRecord held;
        obj_record(container.contents, held);
        if (std::strncmp(held.name, flour.name, sizeof held.name) != 0) {
            show_message("!You can't store different kinds of stuff in one container!");
            return;
        }
        flour.weight += held.weight;
        flour.full_weight = flour.weight;
        flour.price = flour.unit_price * flour.weight;
    }
    // 45 minutes a pound: 4 pounds of grain take 180 minutes, or 720 when the slow flag is set.
    // Only the newly ground weight counts, not the flour already held.
    double minutes = weight * 45.0;
    if (root) minutes *= 1.1;
    if (task_slow_flag) minutes *= 4;
    if (!spend_time_on_task(0, int(std::ceil(minutes)), "GRINDING", 0, 0)) return;

    // The grain is taken only now, found again by its id.
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        if (Plr.plr_inv_id[s] != grain_id || Plr.plr_inv_count[s] <= 0) continue;
        if (grain.weight > 4.0f) {
            // What is left of a heavy piece gets a record of its own and takes over the slot: 10
            // pounds become 6. Should storing fail, the slot keeps its old id.
            grain.weight -= 4.0f;
            const int rest = obj_store_record(grain);
            if (rest) Plr.plr_inv_id[s] = rest;
        } else {
            plr_take_from_slot(s, count);
        }
        break;
    }
    const int flour_id = obj_store_record(flour);
    container.contents = flour_id;
    container.weight = flour.weight;
    int held_id = container_id;
    // A container with a record of its own is rewritten under the same id. Any other id is left as
    // it is, and the filled container is stored as a new record.
    if (obj_id_is_instance(container_id)) obj_write_record(container_id, container);
    else held_id = obj_store_record(container);
    bool carried = false;
    // Looked for under the id it has now: a container just stored as a new record isn't in the
    // pack yet and is put there.
    for (int s = 0; s < PLR_INV_SLOTS; ++s) carried = carried || (Plr.plr_inv_id[s] == held_id && Plr.plr_inv_count[s] > 0);
    if (!carried) plr_insert_into_inventory(held_id, 1, 0, -1);
    char grain_name[200], line[500];
    copy_text(grain_name, obj_name(grain_id, count, NAME_NO_QUALITY));
    format_text(line, sizeof line, "=Ok. Some %s has been ground into the %s.", grain_name,
                obj_name(held_id, 1, NAME_NO_QUALITY));
    show_message(line);
}
