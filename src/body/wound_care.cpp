// Treating a wound with the PHYSICIAN skill, and the injuries screen that
// lists the player's wounds with their state and how far they are treated.
#include "body/healing.h"

#include <algorithm>
#include <cstring>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "base/text_ring.h"
#include "body/body_services.h"
#include "body/skills.h"
#include "body/wounds.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/catalogue.h"
#include "ui/font.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "ui/sound.h"
#include "work/herblore.h"
#include "work/requirement_check.h"
#include "work/requirements.h"
#include "work/requirement_types.h"

namespace {

// Requirement types of the treatments.
constexpr int REQ_FIRE = 56;
constexpr int REQ_SPLINT = 203;
constexpr int REQ_HERBS = 436;
constexpr int REQ_CLOTH = 600;
constexpr float HERB_POUNDS = 0.1f;
constexpr float WATER_POUNDS = 0.5f;

// Herb effects that help a wound: astringent (11) stops bleeding;
// anti-inflammatory (12), anti-microbial (20) and antiseptic (21) clean;
// astringent, anti-inflammatory and vulnerary (11-13) help the rest. A
// strong herb (bit 22, the healers' blends) makes the treatment certain.
constexpr uint32_t HERBS_FOR_BLEEDING = 1u << 11;
constexpr uint32_t HERBS_FOR_CLEANING = (1u << 12) | (1u << 20) | (1u << 21);
constexpr uint32_t HERBS_FOR_WOUNDS = (1u << 11) | (1u << 12) | (1u << 13);
constexpr uint32_t HERB_STRONG = 1u << 22;
constexpr int HERB_BONUS = 25;
constexpr int CERTAIN = 100;

constexpr int BLEEDING_MINUTES[4] = {75, 60, 45, 30};
constexpr int FESTERING_BLEEDING = 2;

int treatment_key(int treatment) {
    switch (treatment) {
        case TREAT_CLEAN: return 'C';
        case TREAT_COMPRESS: return 'A';
        case TREAT_SPLINT: return 'S';
        case TREAT_DRESS: return 'D';
        case TREAT_STOP_BLEEDING: return 'B';
        case TREAT_WARM: return 'W';
        default: return 0;
    }
}

void add_line(int type, int count, float amount, bool used_up) {
    clear_requirement_scratch();
    requirement_scratch.type = type;
    requirement_scratch.count = count;
    requirement_scratch.amount = amount;
    requirement_scratch.remove = used_up ? 1 : 0;
    requirement_scratch.ground = 1;
    add_requirement();
}

// The requirement lines of a treatment.
void treatment_requirements(int treatment) {
    clear_requirement_tables();
    switch (treatment) {
        case TREAT_STOP_BLEEDING: add_line(REQ_HERBS, 0, HERB_POUNDS, true); break;
        case TREAT_COMPRESS:
            add_line(REQ_CLOTH, 1, 0.0f, true);
            add_line(REQ_WATER, 0, WATER_POUNDS, true);
            add_line(REQ_HERBS, 0, HERB_POUNDS, true);
            break;
        case TREAT_CLEAN:
            add_line(REQ_WATER, 0, WATER_POUNDS, true);
            add_line(REQ_HERBS, 0, HERB_POUNDS, true);
            break;
        case TREAT_DRESS:
            add_line(REQ_CLOTH, 1, 0.0f, true);
            add_line(REQ_HERBS, 0, HERB_POUNDS, true);
            break;
        case TREAT_SPLINT:
            add_line(REQ_SPLINT, 1, 0.0f, true);
            add_line(REQ_CLOTH, 1, 0.0f, true);
            break;
        case TREAT_WARM: add_line(REQ_FIRE, 1, 0.0f, false); break;
        default: break;
    }
}

// The herbs on the wound: what the chosen herb does for it, learnt from
// the plant, and the bonus it gives. Herbs are optional to a treatment
// only in that their line may be met by any herb; a herb that does nothing
// for the wound gives nothing.
int herb_bonus(int creature, int slot, int treatment) {
    if (treatment == TREAT_WARM || treatment == TREAT_SPLINT) return 0;
    const int id = LoydettyTarvike(REQ_HERBS);
    if (id == 0) return 0;
    ObjectRecord herb{};
    obj_record(id, herb);
    const uint32_t bits = herb.effect_raw | herb.effect_boiled;
    const uint32_t wanted = treatment == TREAT_STOP_BLEEDING ? HERBS_FOR_BLEEDING
                            : treatment == TREAT_CLEAN       ? HERBS_FOR_CLEANING
                                                             : HERBS_FOR_WOUNDS;
    const uint32_t useful = bits & wanted;
    if (useful == 0) return 0;
    const int known = herblore_index_of(herb);
    if (known >= 0) herblore[known].known_effects |= useful;
    if (debug_switch) {
        char line[120];
        char name[sizeof herb.name + 1];
        copy_field(name, sizeof name, herb.name, sizeof herb.name);
        format_text(line, sizeof line, "Yrttihoito: %s", name);
        debug_message(line);
    }
    if (creature == -1 && slot >= 0 && slot < WOUND_SLOTS) Plr.wound_herb_care[slot] = int32_t(bits);
    return (bits & HERB_STRONG) ? CERTAIN : HERB_BONUS;
}

const char* state_word_key(int care) {
    switch (care) {
        case 1: return "WOUND_STATE_VERY_SERIOUS";
        case 2: return "WOUND_STATE_SERIOUS";
        case 4:
        case 20: return "WOUND_STATE_AVERAGE";
        case 5: return "WOUND_STATE_GOOD";
        case 6:
        case 100: return "WOUND_STATE_VERY_GOOD";
        default: return "WOUND_STATE_BAD";
    }
}

// The bleeding column of a body's slot.
uint8_t* bleeding_of(int creature, int slot) {
    if (slot < 0 || slot >= WOUND_SLOTS) return nullptr;
    if (creature == -1) return &Plr.wounds[PW_BLEEDING][slot];
    if (!cre_slot_valid(creature)) return nullptr;
    return &Cre[creature].wounds[CW_BLEEDING][slot];
}

// The part's name as the messages speak of it.
const char* part_words(int creature, const WoundView& w) { return body_part_name(w.part, creature); }

void stop_bleeding(int creature, int slot, const WoundView& w, int bonus) {
    const int physician = cre_skill_level(-1, "PHYSICIAN");
    if (physician < 50) bonus += 50 - physician;
    const int grade = std::clamp(plr_use_skill(0, bonus, "PHYSICIAN", 2), 0, 3);
    if (!spend_time_on_task(0, BLEEDING_MINUTES[grade], "TREATING WOUND", 0, 0)) {
        restore_collect_snapshot();
        return;
    }
    consume_reserved_ground_items();
    drop_collect_snapshot();
    char text[160];
    if (grade == 0) {
        format_text(text, sizeof text, "!The %s still continues to bleed.", part_words(creature, w));
        show_message(text);
        return;
    }
    if (uint8_t* bleeding = bleeding_of(creature, slot)) *bleeding = 0;
    format_text(text, sizeof text, "=Bleeding of the %s is now stopped.", part_words(creature, w));
    show_message(text);
}

void other_treatment(int creature, int slot, const WoundView& w, int treatment, int bonus, int preparation) {
    if (!spend_time_on_task(0, preparation, "TREATING WOUND", 0, 0)) {
        restore_collect_snapshot();
        return;
    }
    consume_reserved_ground_items();
    drop_collect_snapshot();
    const int mode = treatment == TREAT_CLEAN || treatment == TREAT_WARM ? 0 : 2;
    plr_use_skill(0, bonus, "PHYSICIAN", mode);
    int care;
    if (creature == -1) {
        Plr.wound_treatments[slot] |= int32_t(treatment_bit(treatment));
        care = wound_outlook(slot, bonus, false);
        Plr.wounds[PW_CARE][slot] = uint8_t(care);
    } else {
        care = wound_outlook_of(w.kind, w.severity, w.damage, bonus, false);
    }
    if (care == 61 || care == 62) {
        char text[160];
        format_text(text, sizeof text, "!The treatment causes the %s to start bleeding.", part_words(creature, w));
        show_message(text);
        if (uint8_t* bleeding = bleeding_of(creature, slot)) *bleeding = FESTERING_BLEEDING;
        if (creature == -1) Plr.knockout_ref = CAUSE_TREATMENT;
        return;
    }
    copy_text(msg_status, message_by_key(state_word_key(care)));
    copy_text(msg_var_text, lower_case_copy(wound_description(creature, slot)));
    show_message(message_by_key("WOUND_TREATMENT_RESULT"));
}

}  // namespace

void treat_wound(int creature, int slot) {
    if (creature != -1 && (!cre_slot_valid(creature) || Cre[creature].cre_class == CRE_CLASS_FREE)) return;
    const WoundView w = wound_view(creature, slot);
    if (w.kind == 0) return;
    // 1.
    char description[120];
    copy_text(description, wound_description(creature, slot));
    if (debug_switch && creature == -1) {
        char digits[33];
        const uint32_t herbs = uint32_t(Plr.wound_herb_care[slot]);
        for (int b = 0; b < 32; ++b) digits[b] = (herbs & (1u << (31 - b))) ? '1' : '0';
        digits[32] = 0;
        char line[80];
        format_text(line, sizeof line, "Yrttibitfield: %s", digits);
        debug_message(line);
    }
    const int preparation = roll_dice(3);
    // 2.
    if (is_ailment_kind(w.kind)) {
        char text[200];
        format_text(text, sizeof text, "!There is no external treatment for %s!", description);
        show_message(text);
        return;
    }
    uint32_t needed = w.bleeding ? treatment_bit(TREAT_STOP_BLEEDING) : treatments_needed(w.kind, w.severity, w.part);
    if (creature == -1) {
        const uint32_t done = uint32_t(Plr.wound_treatments[slot]);
        for (int t = TREAT_STOP_BLEEDING; t <= TREAT_WARM; ++t) {
            if (!(needed & done & treatment_bit(t))) continue;
            needed &= ~treatment_bit(t);
            if (debug_switch) {
                char line[60];
                format_text(line, sizeof line, "Hoitobit %d jo p\xE4\xE4ll\xE4.", t);
                debug_message(line);
            }
        }
    }
    if (needed == 0) {
        show_message(message_by_key("NO_FURTHER_TREATMENT"));
        return;
    }
    // 3.
    menu_clear();
    for (int t : {TREAT_CLEAN, TREAT_COMPRESS, TREAT_SPLINT, TREAT_DRESS})
        if (needed & treatment_bit(t)) menu_add(treatment_key(t), treatment_name(t));
    if (needed & treatment_bit(TREAT_STOP_BLEEDING)) {
        menu_add(' ', "BLEEDING WOUNDS");
        menu_add('B', treatment_name(TREAT_STOP_BLEEDING));
    }
    if (needed & treatment_bit(TREAT_WARM)) menu_add('W', treatment_name(TREAT_WARM));
    copy_text(msg_var_text, description);
    show_message(message_by_key("ABOUT_TO_TREAT"));
    const int key = menu_run("WOUND TREATMENT");
    int treatment = 0;
    for (int t = TREAT_STOP_BLEEDING; t <= TREAT_WARM; ++t)
        if (key == treatment_key(t) && (needed & treatment_bit(t))) treatment = t;
    if (treatment == 0) return;
    // 4.
    treatment_requirements(treatment);
    if (!Kay_Tarvikelista(treatment_name(treatment))) return;
    const int bonus = herb_bonus(creature, slot, treatment);
    copy_text(msg_var_text, treatment_name(treatment));
    show_message(message_by_key("WOUND_TREATMENT"));
    // 5. and 6.
    if (treatment == TREAT_STOP_BLEEDING) stop_bleeding(creature, slot, w, bonus);
    else other_treatment(creature, slot, w, treatment, bonus, preparation);
}

// ------------------------------------------------------------ the screen

namespace {

constexpr int LIST_LEFT = 15;
constexpr int LIST_TOP = 52;
constexpr int LIST_BAND_H = 364;  // down to the page's help window
constexpr int ROW_STEP = 11;
constexpr int BOX_X = 24;
constexpr int TEXT_X = 63;
constexpr int TEXT_CHARS = 35;  // the longest wound name
constexpr int DAMAGE_X = 351;
constexpr int DAMAGE_W = 44;
constexpr int TREATED_X = 407;
constexpr int TREATED_W = 56;
constexpr int BAR_H = 6;
constexpr int DAMAGE_FULL = 24;
constexpr int LEGEND_COLOURS = 7;
constexpr int LEGEND_BOX = 14;
constexpr int LEGEND_STEP = 15;

// The seven legend colours are palette entries: the body-figure pages key
// both the armour's protection grades 1-7 and the wounds' care by them.
constexpr int LEGEND_PALETTE[LEGEND_COLOURS] = {45, 59, 56, 32, 32, 196, 10};

Uint32 legend_colour(int k) {
    const uint32_t rgb = legend_colour_rgb(k);
    return map_rgb(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

// Boxes are outlined light: some legend colours are dark.
void outline_box(int x, int y, int w, int h) {
    const Uint32 saved = text_colour;
    text_colour = map_rgb(200, 200, 200);
    draw_rect_outline(x, y, x + w - 1, y + h - 1);
    text_colour = saved;
}

// The legend colour of a care value, -1 for none.
int care_colour(int care) {
    switch (care) {
        case 2: return 1;
        case 3:
        case 30: return 2;
        case 4:
        case 20: return 3;
        case 5: return 4;
        case 6: return 5;
        case 100: return 6;
        default: return -1;
    }
}

int bits_set(uint32_t v) {
    int n = 0;
    for (; v; v &= v - 1) ++n;
    return n;
}

void draw_bar(int x, int y, int width, int percent, Uint32 colour) {
    const Uint32 frame = map_rgb(90, 90, 90);
    fill_canvas_rect(x, y, width, BAR_H, map_rgb(30, 30, 30));
    const int filled = width * std::clamp(percent, 0, 100) / 100;
    if (filled > 0) fill_canvas_rect(x, y, filled, BAR_H, colour);
    draw_line(x, y, x + width - 1, y, frame);
    draw_line(x, y + BAR_H - 1, x + width - 1, y + BAR_H - 1, frame);
}

// A row of the list that is chosen by its key or by pointing at it.
void add_row(int key, int y) {
    if (list_header.count < 0) list_header.count = 0;
    if (list_header.count >= LIST_ROWS) return;
    ListItem& it = list_items[list_header.count++];
    std::memset(&it, 0, sizeof it);
    copy_text(it.text, "NOTEXTSPOT");
    it.code = key;
    it.x = LIST_LEFT;
    it.y = y - 2;
    it.width = TREATED_X + TREATED_W + 4 - LIST_LEFT;
    it.height = ROW_STEP;
}

}  // namespace

uint32_t legend_colour_rgb(int k) {
    const int entry = LEGEND_PALETTE[k < 0 ? 0 : k >= LEGEND_COLOURS ? LEGEND_COLOURS - 1 : k];
    return uint32_t(palette[entry][0]) << 16 | uint32_t(palette[entry][1]) << 8 | palette[entry][2];
}

void draw_colour_legend(int x, int y) {
    if (canvas == nullptr) return;
    for (int k = 0; k < LEGEND_COLOURS; ++k) {
        const int top = y + k * LEGEND_STEP;
        fill_canvas_rect(x, top, LEGEND_BOX, LEGEND_BOX, legend_colour(k));
        outline_box(x, top, LEGEND_BOX, LEGEND_BOX);
    }
}

void draw_injury_list() {
    int row = 0;
    for (int slot = 0; slot < WOUND_SLOTS; ++slot) {
        const WoundView w = wound_view(-1, slot);
        if (w.kind == 0) continue;
        const int y = LIST_TOP + row * ROW_STEP;
        add_row(row < 26 ? 'A' + row : 'a' + row - 26, y);
        ++row;
        if (canvas == nullptr) continue;
        char text[120];
        if (debug_switch)
            format_text(text, sizeof text, "#%d - %s (E:%d) (YH:%d)", slot, wound_description(-1, slot), int(w.care),
                        int(Plr.wound_herb_care[slot]));
        else
            copy_text(text, wound_description(-1, slot));
        text[TEXT_CHARS] = 0;
        if (w.bleeding) {
            draw_text_at(TEXT_X, y, text, map_rgb(255, 87, 87), 0);
            draw_text_at(BOX_X, y, "BL", map_rgb(255, 87, 87), 0);
        } else {
            draw_text_at(TEXT_X, y, text, map_rgb(255, 255, 255), 0);
            const int colour = care_colour(w.care);
            if (colour >= 0) {
                fill_canvas_rect(BOX_X, y, 9, 10, legend_colour(colour));
                outline_box(BOX_X, y, 9, 10);
            }
        }
        draw_bar(DAMAGE_X, y + 2, DAMAGE_W, int(w.damage) * 100 / DAMAGE_FULL, map_rgb(220, 60, 50));
        const int needed = bits_set(w.bleeding ? 1u << TREAT_STOP_BLEEDING
                                               : treatments_needed(w.kind, w.severity, w.part) & ~TREAT_AILMENT_BIT);
        const int done = bits_set(uint32_t(Plr.wound_treatments[slot]));
        const int percent = needed > 0 ? std::min(100, done * 100 / needed) : (is_ailment_kind(w.kind) ? 0 : 100);
        draw_bar(TREATED_X, y + 2, TREATED_W, percent, map_rgb(110, 200, 90));
    }
    if (row == 0 && canvas != nullptr) draw_text_at(TEXT_X, LIST_TOP, "You have no injuries.", map_rgb(171, 171, 171), 0);
}

int injuries_screen() {
    // Without a screen there is no list to choose from (as the other
    // body-figure pages, it is not shown).
    if (canvas == nullptr) return -1;
    // The page covers the map view: the view is not laid over it meanwhile.
    const MapViewHidden page;
    take_screen_snapshot();
    play_music("music_chant.ogg");
    if (screen_hooks.draw_wounds_page) screen_hooks.draw_wounds_page();
    list_init(int32_t(map_rgb(252, 252, 84)), "INJURIES", 10, 50, 460, 370, LIST_TYPE_PLACED);
    list_set_options(int32_t(map_rgb(255, 255, 255)), "", 1, 0);
    list_add_item_at(10, KEY_ESC, 545, "ESC.Exit");
    const int rows_from = list_header.count;
    // The rows stand on a darkened band: the page's sky has pale clouds.
    draw_translucent_rect(LIST_LEFT - 3, LIST_TOP - 4, 456, LIST_BAND_H, map_rgb(0, 0, 0), 150);
    draw_injury_list();
    int slots[LIST_ROWS];
    int n = 0;
    for (int slot = 0; slot < WOUND_SLOTS && n < LIST_ROWS; ++slot)
        if (Plr.wounds[PW_KIND][slot] != 0) slots[n++] = slot;
    copy_text(list_header.title, "INJURIES");
    save_menu_list();
    present_screen();
    int chosen = -1;
    const int row = LIST_Go();
    if (row >= rows_from && row < list_header.count && row - rows_from < n) chosen = slots[row - rows_from];
    restore_screen_snapshot_with_map();
    if (screen_hooks.refresh_status_panel) screen_hooks.refresh_status_panel();
    if (sound_on) stop_all_sound();
    return chosen;
}

void treat_wound_chosen_on_injuries_screen() {
    const int slot = injuries_screen();
    if (slot >= 0) treat_wound(-1, slot);
}
