// Examining plants with herblore: what the player may learn of a plant's
// effects, the information page, the examination itself, and the
// developer's list of the plant knowledge.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "body/skills.h"
#include "creatures/creature_names.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "objects/flora.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_names.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/catalogue.h"
#include "ui/keyed_words.h"
#include "ui/font.h"
#include "ui/input.h"
#include "ui/message_line.h"
#include "work/herblore.h"
#include "work/plants.h"

// Holds the lists of one plant at a time. herb_effect_lists fills it, and herb_info_text and
// herb_info_page read it without being told which plant it belongs to, so the lists must be built
// for the right item just before the page is shown. examine_with_herblore builds them twice: first
// to score the examination, then again after the knowledge may have changed.
HerbInfoLists herb_info;

namespace {

const char* const LIST_HEADINGS[HERB_LIST_COUNT] = {
    "<blue>When eaten raw<black> it",     "<blue>When consumed in any form<black> it",
    "<blue>Unless boiled separately, <black>it", "<blue>When boiled<black> it",
    "<blue>When applied topically<black> it",
};
// The order the page shows the lists in.
const int PAGE_ORDER[HERB_LIST_COUNT] = {HERB_RAW, HERB_ANY_FORM, HERB_UNLESS_BOILED, HERB_BOILED, HERB_TOPICAL};

// Bits 4 to 6 are deadly poisonous, poisonous and gut irritating. Plain nausea, bit 1, does not
// count against edibility.
bool is_poison_bit(int b) { return b >= 4 && b <= 6; }

// Reads the definition that hae_asciidata loaded last, so the species must be looked up before
// this is called.
uint32_t definition_bits(const char* key) {
    char words[TAG_TEXT_BYTES];
    copy_text(words, tag_value(asciidata, key, ""));
    return effect_words_to_bits(0, words);
}

int herblore_level() { return cre_skill_level(-1, "HERBLORE"); }

}  // namespace

// Sorts the effects of the item into the five lists and decides which of them the player may see.
// Returns the number of entries shown, or 0 with the lists emptied when the index is out of range.
int herb_effect_lists(int index, const ObjectRecord& item) {
    std::memset(&herb_info, 0, sizeof herb_info);
    if (index < 0 || index >= HERBLORE_RECORDS) return 0;
    const HerbloreRecord& r = herblore[index];
    hae_asciidata(plant_species_name(item));
    // The raw effects come from the item itself, while what boiling adds or removes comes from the
    // definition of its species.
    const uint32_t raw = item.effect_raw;
    const uint32_t boiled = definition_bits("EFFECT_BOILED");
    const uint32_t removed = definition_bits("REMOVE_BOILED");
    const uint32_t known = r.known_effects;

    int allowance;
    // The number of effects that skill alone reveals. For an identified species, level 45 against
    // ML 20 gives 25 / 10 + 2 = 4, and level 0 against ML 40 gives -2, which is none. For other
    // species a recognised item gives one.
    if (r.unid == 1) allowance = (herblore_level() - int(r.ML)) / 10 + 2;
    else allowance = item.un_id == 1 ? 1 : 0;

    int edibility = 0;
    if (allowance > 0)
        for (int b = 4; b <= 6; ++b)
            if (!(raw & (1u << b)) && !(boiled & (1u << b))) edibility = 3;

    // Goes in bit order, so when the allowance is short the lower bits are revealed first.
    for (int b = 0; b < HERB_EFFECT_COUNT; ++b) {
        const uint32_t bit = 1u << b;
        const bool in_raw = raw & bit, in_boiled = boiled & bit, in_removed = removed & bit;
        int list = -1, poison_state = 0;
        // The order of the cases matters: an effect that boiling removes goes to the "unless
        // boiled" list even if it is topical. poison_state stays 0 for topical and boiled-only
        // effects, so those do not touch the edibility.
        if (in_raw && in_removed) {
            list = HERB_UNLESS_BOILED;
            poison_state = 2;
        } else if (in_raw && HerbEffects[b].topical) {
            list = HERB_TOPICAL;
        } else if (in_raw) {
            // A definition that names no boiled effects leaves the raw ones valid in any form. If
            // it does name some, a raw effect missing among them holds only for the raw plant.
            list = (in_boiled || boiled == 0) ? HERB_ANY_FORM : HERB_RAW;
            poison_state = 1;
        } else if (in_boiled) {
            list = HERB_BOILED;
        }
        if (list < 0) continue;
        // Counted before the text is chosen, so that hidden effects raise the total and the page
        // can tell there is more to learn.
        ++herb_info.total;
        const char* text = nullptr;
        // A known effect is told in full on a recognised item and only as an impression on a
        // disguised one. An unknown effect needs allowance left.
        if (known & bit) text = item.un_id == 1 ? HerbEffects[b].description : HerbEffects[b].impression;
        else if (allowance > 0) text = HerbEffects[b].description;
        if (!text) continue;
        // Known effects use up the allowance too, so it is a limit on what is shown and not an
        // extra on top of the known ones.
        if (allowance > 0) --allowance;
        const int n = herb_info.counts[list]++;
        copy_text(herb_info.lines[list][n], HERB_LINE_BYTES, text);
        ++herb_info.shown;
        if (is_poison_bit(b) && poison_state) edibility = poison_state;
    }
    herb_info.edibility = edibility;
    if (edibility != 0) {
        // The verdict on edibility counts as one entry on both sides, which keeps shown and total
        // comparable.
        ++herb_info.shown;
        ++herb_info.total;
    }
    return herb_info.shown;
}

// Turns herb_info into tagged text. Mode 1 closes with how complete the knowledge is, mode 2 warns
// that only this item is recognised and not the species, and other modes add nothing. The result
// lives in the text ring, so a caller that keeps it for long must copy it.
const char* herb_info_text(int mode) {
    std::string text;
    if (herb_info.shown > 0) {
        if (herb_info.edibility == 3) text += "It is edible.<br><br>";
        else if (herb_info.edibility == 2) text += "<red>It is not edible raw.<black><br><br>";
        else if (herb_info.edibility == 1) text += "<red>It is not edible.<black><br><br>";
    }
    for (int list : PAGE_ORDER) {
        if (herb_info.counts[list] == 0) continue;
        std::vector<std::string> lines;
        for (int i = 0; i < herb_info.counts[list]; ++i) lines.emplace_back(herb_info.lines[list][i]);
        text += LIST_HEADINGS[list];
        text += " ";
        text += join_words(lines);
        text += ".<br><br>";
    }
    if (debug_logs_on) {
        char line[80];
        format_text(line, sizeof line, "tietomaara: %d/%d<br><br>", herb_info.shown, herb_info.total);
        text += line;
    }
    if (mode == 1) {
        if (herb_info.shown >= herb_info.total) text += "<green>It's completely known to you.<black><br>";
        else text += "<red>There's still more to learn.</red><br>";
    } else if (mode == 2) {
        text += "<red>You're not confident about recognizing it in all occasions.</red><br>";
    }
    return ring_copy(text.c_str());
}

void herb_info_page(const char* title, int mode) {
    std::string text = std::string("<blue>") + (title ? title : "") + "<black><br><br>" + herb_info_text(mode);
    if (canvas == nullptr) return;
    // The first pass is made for its height. The words are put in the buffer again before the real
    // drawing below.
    add_text_to_word_buffer(true, text.c_str());
    const int height = draw_tagged_text(0, 0, 280, -1, colour_white(), 0);
    // Over the side panel, beside the map view, as the other information
    // pages stand.
    const int w = 300, h = height + 40 < 510 ? height + 40 : 510;
    const int x = 492, y = 85;
    const SDL_Rect rect{x, y, w, h};
    save_screen_under("infoview", &rect);
    draw_paper_window(x, y, w, h, "HERBLORE INFORMATION");
    add_text_to_word_buffer(true, text.c_str());
    draw_tagged_text(x + 10, y + 25, 280, 0, map_rgb(0, 0, 0), 0);
    present_screen();
    wait_key();
    restore_screen_under("infoview");
    free_screen_under("infoview");
    present_screen();
}

// ------------------------------------------------------------ examining

namespace {

bool is_patch_kind(uint8_t kind) { return kind == MK_PLANT_PATCH || kind == MK_OCCUPIER_66; }

// A growing or withered patch within one square of the player.
bool plant_patch_around() {
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        // The table is filled from the front, and the first unused entry ends the scan; a gap
        // would hide the patches behind it.
        if (o.TYPE == MK_UNUSED) break;
        if (!is_patch_kind(o.TYPE)) continue;
        if (std::abs(int(o.x) - player_x) <= 1 && std::abs(int(o.y) - player_y) <= 1) return true;
    }
    return false;
}

// The patch of kind 9 on the square, else the one of kind 66; -1 none.
int patch_on(int x, int y) {
    int withered = -1;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE == MK_UNUSED) break;
        if (o.x != x || o.y != y) continue;
        if (o.TYPE == MK_PLANT_PATCH) return i;
        // Only the first of kind 66 is kept, and the scan goes on, because a patch of kind 9
        // further down still takes precedence.
        if (o.TYPE == MK_OCCUPIER_66 && withered < 0) withered = i;
    }
    return withered;
}

// Every carried item of the species under its disguise code is recognised.
void reckon_inventory_herbs(int index, int code) {
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        const int id = Plr.plr_inv_id[s];
        if (Plr.plr_inv_count[s] <= 0 || !obj_id_is_valid(id)) continue;
        ObjectRecord r;
        obj_record(id, r);
        // Both the code and the species must match, so an item already recognised is passed over.
        if (!obj_is_plant(r) || r.un_id != code || herblore_index_of(r) != index) continue;
        r.un_id = 1;
        // The changed copy is stored and the slot is pointed at the id that comes back. An id of 0
        // means nothing was stored, and the slot keeps its old item.
        const int stored = obj_store_record(r);
        if (stored) Plr.plr_inv_id[s] = stored;
    }
}

// Every patch of the kind within ten columns of the player, north or south
// of him however far, whose plant carries the code is recognised.
void reckon_map_herbs(int index, int code, uint8_t kind) {
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        MapObject& o = Data[i];
        if (o.TYPE == MK_UNUSED) break;
        // The kind is that of the examined patch, so examining a growing plant leaves the patches
        // of the other kind as they are.
        if (o.TYPE != kind || std::abs(int(o.x) - player_x) > 10) continue;
        if (!obj_id_is_valid(o.DATA)) continue;
        ObjectRecord r;
        obj_record(o.DATA, r);
        if (!obj_is_plant(r) || r.un_id != code || herblore_index_of(r) != index) continue;
        r.un_id = 1;
        const int stored = obj_store_record(r);
        if (stored) o.DATA = stored;
    }
}

}  // namespace

// Chooses a plant, rolls the skill, spends the time and then settles on one of three outcomes:
// failure, the species identified for good, or only the like plants at hand recognised. Whatever
// can be shown after that goes on the information page.
void examine_with_herblore() {
    const int level = herblore_level();
    int patch = -1, slot = -1, object_id = 0;
    // Plants within one square take precedence; the inventory is offered only when there are none.
    if (plant_patch_around()) {
        if (!screen_hooks.choose_target_location || !screen_hooks.choose_target_location(0, "plant to examine")) {
            show_message("_To examine something in your inventory, move to a location where the are no plants.");
            return;
        }
        // From here on exactly one of patch and slot is set, and the later steps use slot >= 0 to
        // tell where a new object id must be written.
        patch = patch_on(target_x, target_y);
        if (patch < 0) {
            show_message("!No plants there.");
            return;
        }
        object_id = Data[patch].DATA;
    } else {
        show_message("_No plants around. You can examine something in your inventory.");
        const unsigned filter = 0x80000000u | (1u << ITEM_PLANT) | (1u << ITEM_FOOD);
        slot = select_item("Select an item from vegetable kingdom?", "examine", SEL_FILTER_INVALID, int(filter), 0);
        if (slot < 0) {
            // Having nothing suitable is told to the player; any other negative answer ends the
            // examination silently.
            if (slot == SEL_NOTHING) show_message(out_of_items_text("examine with herblore"));
            return;
        }
        object_id = Plr.plr_inv_id[slot];
    }
    ObjectRecord item;
    obj_record(object_id, item);
    if (!obj_is_plant(item)) {
        show_message("!That is something not to be examined by herblore.");
        return;
    }
    const int index = herblore_index_of(item);
    if (index < 0) return;
    HerbloreRecord& r = herblore[index];

    const bool already = item.un_id == 1;
    const bool changed = r.known_effects != r.known_effects_at_exam;
    // Looking again in the same hour, at the same skill level and with no effect newly known,
    // takes the old grade. That way repeating the examination neither rolls again nor costs time.
    const bool reuse = r.exam_hour == Plr.hour && r.exam_level == level && !changed;
    const int grade = reuse ? r.exam_grade : plr_use_skill(0, 0, "HERBLORE", 0);
    static const int BONUS[4] = {-20, -10, 0, 10};
    // The grade is clamped to the table, and each entry the player can already see adds 5: grade 2
    // with three entries shown scores 0 + 15 = 15.
    const int score = BONUS[grade < 0 ? 0 : grade > 3 ? 3 : grade] + 5 * herb_effect_lists(index, item);

    if (already) {
        msg_item = object_id;
        show_message(message_by_key("HERBLORE_KNOWN"));
    } else if (!reuse) {
        // The plant is looked over in ten-second steps.
        if (!spend_time_on_task(0, 2, "EXAMINING THE PLANT", 0, TASK_FINE_TICKS)) return;
    }
    r.exam_hour = Plr.hour;
    r.exam_grade = uint8_t(grade);
    // Remembered so that the next examination can tell whether eating the plant has taught
    // something since.
    r.known_effects_at_exam = r.known_effects;
    r.exam_level = uint8_t(level < 0 ? 0 : level > 255 ? 255 : level);
    debug_message_format("HERBML %d+%d = %d kasviML %d", level, score, level + score, int(r.ML));

    bool learnt = changed;
    // A value of 2 or more is the disguise code of a species not yet identified.
    if (r.unid >= 2) {
        const int code = r.unid;
        // The score is weighed first, so skill alone is not enough. With ML 50, level 50 and score
        // -20 fail, level 50 and score 0 identify the species, and level 30 with score 25 only
        // recognises the like plants.
        if (level + score < r.ML) {
            if (!already) show_message(message_by_key("HERBLORE_FAILURE"));
        } else if (level >= r.ML) {
            r.unid = 1;
            aseta_kasvitieto(index, 1);
            // aseta_kasvitieto may have changed the stored record, so the local copy is read anew.
            // If it still is not recognised, it is stored here and the slot or patch is pointed to
            // the new id.
            obj_record(object_id, item);
            if (item.un_id != 1) {
                item.un_id = 1;
                const int stored = obj_store_record(item);
                if (stored) {
                    object_id = stored;
                    if (slot >= 0) Plr.plr_inv_id[slot] = stored;
                    else Data[patch].DATA = stored;
                }
            }
            msg_item = object_id;
            if (!already) show_message(message_by_key("HERBLORE_SUCCESS"));
            learnt = true;
        } else if (item.un_id >= 2) {
            if (slot >= 0) {
                reckon_inventory_herbs(index, code);
                // Recognising may have moved the examined plant to another id, so it is read back
                // from its slot, or from its patch in the other case.
                object_id = Plr.plr_inv_id[slot];
            } else {
                reckon_map_herbs(index, code, Data[patch].TYPE);
                object_id = Data[patch].DATA;
            }
            obj_record(object_id, item);
            msg_item = object_id;
            show_message(message_by_key("HERBLORE_RECKON"));
        }
    }
    obj_record(object_id, item);
    // The lists are built again because identifying the species raises the allowance, which can
    // reveal more than the first pass did. With nothing to show there is no page.
    if (herb_effect_lists(index, item) >= 1) {
        if (learnt) show_message(message_by_key("HERBLORE_LEARN"));
        const int mode = r.unid == 1 ? 1 : item.un_id == 1 ? 2 : 0;
        herb_info_page(obj_name(object_id, 1, NAME_NO_QUALITY), mode);
    }
}

// ------------------------------------------------------------ the list

void show_herb_list() {
    if (canvas == nullptr) return;
    save_screen_under("herblist");
    draw_window(0, 0, 800, 600, "PLANT KNOWLEDGE", 0, map_rgb(0, 0, 0));
    int y = 30;
    const Uint32 white = map_rgb(220, 220, 220);
    // Rows stand 10 apart from 30 to 580, so the screen takes 56 species.
    for (int i = 0; i < HERBLORE_RECORDS && y < 590; ++i) {
        const HerbloreRecord& r = herblore[i];
        if (!r.plant.name[0]) continue;
        char name[sizeof r.plant.name + 1];
        copy_field(name, sizeof name, r.plant.name, sizeof r.plant.name);
        hae_asciidata(name);
        const bool cultivated = tag_value(asciidata, "CULTIVATED", "")[0] != 0;
        const bool available = r.plant.length + 1 == Plr.month;
        char bits[HERB_EFFECT_COUNT + 1];
        const uint32_t present = r.plant.effect_raw | r.plant.effect_boiled;
        for (int b = 0; b < HERB_EFFECT_COUNT; ++b) {
            const uint32_t bit = 1u << b;
            // One mark for each effect bit: * is present and known to the player, 1 is present but
            // unknown, 0 is absent.
            bits[b] = (present & bit) ? ((r.known_effects & bit) ? '*' : '1') : '0';
        }
        bits[HERB_EFFECT_COUNT] = 0;
        char line[300];
        format_text(line, sizeof line, "#%d - %c [%s] | unid: %d ML: %d * lc: %d %s%s %s", i, r.unid >= 2 ? '?' : ' ',
                    name, 0, int(r.ML), int(r.lc), cultivated ? "Cul " : "Wld ", available ? "Avail" : "     ", bits);
        draw_text_at(5, y, line, white, 0);
        y += 10;
    }
    // The developer's list leaves every species untested: from here on
    // each is taken as identified, its disguise gone.
    for (HerbloreRecord& r : herblore)
        if (r.plant.name[0]) r.unid = 0;
    present_screen();
    wait_key();
    restore_screen_under("herblist");
    free_screen_under("herblist");
    present_screen();
}
