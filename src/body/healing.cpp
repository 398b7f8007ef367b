// Daily healing, ailments and the treatments wounds need.
#include "body/healing.h"

#include <algorithm>

#include "base/platform.h"
#include "body/body_upkeep.h"
#include "body/skills.h"
#include "body/wounds.h"
#include "game/death.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "ui/message_line.h"

namespace {

// Carries the player's wounds, ailments and blood loss through a day change, and works out which
// treatments a wound needs and how good its care is. plr_daily_healing first turns the herb bits
// of Plr.food_effects into a HerbBonus, then sends each used wound slot to wound_day or
// ailment_day by its kind, and ends with blood_day and the body check. The PW_CARE column links
// the steps: for a wound it holds the outlook that wound_outlook_of chose, for an ailment a
// strength that rises towards recovery or falls towards death. The WOUND_HERB constants are bit
// numbers in food_effects.
constexpr int WOUND_HERB_ALL = 15;        // every roll of the day
constexpr int WOUND_HERB_WOUNDS = 14;     // wounds, poisonings, blood loss
constexpr int WOUND_HERB_AILMENTS = 10;
constexpr int WOUND_HERB_FEVER_A = 12;    // influenza and plague
constexpr int WOUND_HERB_FEVER_B = 16;
constexpr int WOUND_HERB_FEVER_C = 17;
constexpr int WOUND_HERB_POISON = 19;
constexpr int WOUND_HERB_SURE = 22;       // every roll of the day a grade 3
constexpr int INFLUENZA = 10, PLAGUE = 11, NAUSEA = 20, STOMACH_ACHE = 21, POISONING = 23, DEADLY_POISONING = 24;
constexpr int ENDURANCE_MOST = 18;

// Gives a reference, so callers both read and write the slot through it.
uint8_t& column(int c, int slot) { return Plr.wounds[c][slot]; }

// The one-day bonuses of the herbs the player has taken: the endurance for
// each bit set.
struct HerbBonus {
    // Indexed by bit number; a herb not taken stays 0, so the rolls can add its entry without a
    // test.
    int value[32] = {};
    bool sure = false;
    int operator[](int b) const { return value[b]; }
};

HerbBonus take_herb_bonuses() {
    HerbBonus h;
    const uint32_t bits = Plr.food_effects;
    for (int b : {WOUND_HERB_AILMENTS, WOUND_HERB_FEVER_A, WOUND_HERB_WOUNDS, WOUND_HERB_ALL, WOUND_HERB_FEVER_B,
                  WOUND_HERB_FEVER_C, WOUND_HERB_POISON, WOUND_HERB_SURE}) {
        if (!(bits & (1u << b))) continue;
        h.value[b] = Plr.end;
        // The bit is cleared as it is read, so a herb helps for one day change only. Bits not in
        // the list above stay set.
        Plr.food_effects &= ~(1u << b);
    }
    h.sure = h.value[WOUND_HERB_SURE] != 0;
    return h;
}

void ailment_day(int slot, const HerbBonus& h) {
    const int kind = column(PW_KIND, slot);
    int strength = column(PW_CARE, slot);
    // Strength 4 with endurance 12 gives 48; each herb that applies adds another 12.
    int value = strength * Plr.end + h[WOUND_HERB_AILMENTS] + h[WOUND_HERB_ALL];
    if (kind == INFLUENZA || kind == PLAGUE)
        value += h[WOUND_HERB_FEVER_A] + h[WOUND_HERB_WOUNDS] + h[WOUND_HERB_FEVER_B] + h[WOUND_HERB_FEVER_C];
    if (kind == POISONING || kind == DEADLY_POISONING) value += h[WOUND_HERB_WOUNDS] + h[WOUND_HERB_POISON];
    int grade = h.sure ? 3 : roll_check(0, value);
    const bool mild = kind == INFLUENZA || kind == NAUSEA || kind == STOMACH_ACHE ||
                      (kind == POISONING && column(PW_DAMAGE, slot) < 20);
    // A weak but mild ailment always gains 2, and from strength 3 the worst step still leaves 1,
    // so it cannot reach the death branch below while it counts as mild.
    if (strength < 3 && mild) grade = 3;
    static const char* const phrases[4] = {" is getting dramatically worse.", " is getting worse.", " eases a bit.",
                                           " is getting much better."};
    static const int steps[4] = {-2, -1, 1, 2};
    // From the strength of 4 that an ailment without care gets, one best day reaches 6 and cures
    // it, while two worst days reach 0 and kill.
    strength = std::max(0, strength + steps[grade & 3]);
    column(PW_CARE, slot) = uint8_t(std::min(strength, 255));
    const char* name = wound_name(kind, column(PW_PART, slot), column(PW_SEVERITY, slot), column(PW_SIDE, slot));
    char text[200];
    format_text(text, sizeof text, ":@Your %s%s", name, phrases[grade & 3]);
    show_message(text);
    pause_prompt();
    if (strength >= 6) {
        format_text(text, sizeof text, ":@You don't suffer from %s anymore.", name);
        show_message(text);
        // The damage has to leave the total before the loop below zeroes the column it is read
        // from.
        Plr.wound_total = std::max(0, Plr.wound_total - column(PW_DAMAGE, slot));
        // Surviving the plague hardens the player by one point, up to the limit.
        if (kind == PLAGUE && Plr.end < ENDURANCE_MOST) ++Plr.end;
        for (int c = 0; c < PLR_WOUND_COLUMNS; ++c) column(c, slot) = 0;
        Plr.wound_treatments[slot] = 0;
        Plr.wound_herb_care[slot] = 0;
    } else if (strength == 0) {
        // The cause and its text are filled in before plr_die runs, so that they are in place for
        // it.
        Plr.cause_of_death = CAUSE_DISEASE;
        Plr.knockout_ref = CAUSE_DISEASE;
        format_text(harm_cause_text, sizeof harm_cause_text, "%s", name);
        format_text(text, sizeof text, "You died from %s.", name);
        show_message(text);
        plr_die();
    }
}

void wound_day(int slot, const HerbBonus& h) {
    // Treatments and herb care count for one day, so they are wiped even when the wound then fails
    // to heal.
    Plr.wound_treatments[slot] = 0;
    Plr.wound_herb_care[slot] = 0;
    const int care = column(PW_CARE, slot);
    if (care == 61 || care == 62) return;  // festering: no healing
    // These two values heal by one step without a roll.
    if (care == 0 || care == 100) {
        plr_heal_wound(slot, 1);
        return;
    }
    // Care 5 with endurance 12 gives 60 before herbs. Grade 2 heals one step and grade 3 two;
    // lower grades leave the wound as it is.
    const int grade = h.sure ? 3 : roll_check(0, care * Plr.end + h[WOUND_HERB_WOUNDS] + h[WOUND_HERB_ALL]);
    if (grade == 2) plr_heal_wound(slot, 1);
    else if (grade == 3) plr_heal_wound(slot, 2);
}

void blood_day(const HerbBonus& h) {
    if (Plr.blood_loss <= 0) return;
    // The cap comes before the recovery: with endurance 12 a loss of 60 first drops to 48, and a
    // grade 2 then brings it to 44. Even the worst grade gives back 2.
    Plr.blood_loss = std::min(Plr.blood_loss, 4 * Plr.end);
    const int grade = h.sure ? 3 : roll_check(0, h[WOUND_HERB_ALL] + 6 * Plr.end + h[WOUND_HERB_WOUNDS]);
    const int back = grade == 3 ? 8 : grade == 2 ? 4 : 2;
    Plr.blood_loss = std::max(0, Plr.blood_loss - back);
}

}  // namespace

uint32_t treatments_needed(int kind, int severity, int part) {
    if (is_ailment_kind(kind)) return TREAT_AILMENT_BIT;
    const int s = std::clamp(severity, 1, 3);
    switch (kind) {
        case WOUND_BLUNT:
            if (s == 1) return treatment_bit(TREAT_COMPRESS);
            if (s == 3) return treatment_bit(TREAT_DRESS);
            // Only the middle severity of a blunt wound depends on the part; parts not named here
            // need a splint.
            if (part == PART_SKULL || part == PART_EYE || part == PART_GROIN) return treatment_bit(TREAT_COMPRESS);
            if (part == PART_FACE || part == PART_NECK) return treatment_bit(TREAT_DRESS);
            return treatment_bit(TREAT_SPLINT);
        case WOUND_CUT:
        case WOUND_PUNCTURE:
        case WOUND_BITE:
            return s == 3 ? treatment_bit(TREAT_DRESS) : treatment_bit(TREAT_CLEAN) | treatment_bit(TREAT_DRESS);
        case WOUND_BURN:
            return s == 1   ? treatment_bit(TREAT_COMPRESS)
                   : s == 2 ? treatment_bit(TREAT_COMPRESS) | treatment_bit(TREAT_CLEAN)
                            : treatment_bit(TREAT_COMPRESS) | treatment_bit(TREAT_DRESS);
        case WOUND_FROST: return treatment_bit(TREAT_WARM);
        default: return 0;
    }
}

const char* treatment_name(int treatment) {
    switch (treatment) {
        case TREAT_STOP_BLEEDING: return "Stop the wound from bleeding";
        case TREAT_COMPRESS: return "Apply a compress to the wound";
        case TREAT_CLEAN: return "Clean the wound";
        case TREAT_DRESS: return "Dress the wound";
        case TREAT_SPLINT: return "Splint the fractured bone";
        case TREAT_WARM: return "Warm up the injured body part";
        default: return "Treat the wound";
    }
}

int wound_outlook_of(int kind, int severity_in, int damage, int bonus, bool untreated) {
    const int severity = std::clamp(severity_in, 1, 3);
    // These kinds get a fixed care without a roll, whatever the bonus or skill.
    if (kind == WOUND_BURN || kind == WOUND_FROST || is_ailment_kind(kind)) return 4;
    static const int modifiers[7][3] = {
        {45, 40, 30}, {50, 40, 20}, {50, 40, 30}, {45, 35, 25}, {50, 35, 20}, {70, 45, 20}, {45, 40, 30},
    };
    const int modifier = modifiers[kind >= 1 && kind <= 6 ? kind : 0][severity - 1];
    int grade;
    // Tested before the bonus, so an untreated wound takes grade 1 even with a bonus of 100.
    if (untreated) grade = 1;
    else if (bonus == 100) grade = 3;
    else grade = roll_check(0, cre_skill_level(-1, "PHYSICIAN") / 2 + modifier + bonus);
    grade = std::clamp(grade, 0, 3);
    // Rows: blunt, cut, puncture, tear or bite; columns severity, grade.
    static const int table[4][3][4] = {
        {{4, 5, 6, 100}, {20, 30, 5, 6}, {61, 30, 20, 5}},
        {{4, 5, 6, 100}, {61, 4, 5, 6}, {62, 30, 20, 5}},
        {{4, 5, 6, 100}, {61, 20, 5, 6}, {62, 30, 20, 5}},
        {{4, 5, 6, 100}, {30, 20, 5, 6}, {62, 30, 20, 5}},
    };
    const int row = kind == WOUND_BLUNT ? 0 : kind == WOUND_CUT ? 1 : kind == WOUND_PUNCTURE ? 2 : 3;
    // An untreated cut of severity 2 has grade 1 and gets care 4; a treatment that rolls grade 0
    // on it gives 61, which festers.
    int care = table[row][severity - 1][grade];
    // A wound below 6 points is too small to fester and gets 30 instead, so wound_day still rolls
    // for it.
    if ((care == 61 || care == 62) && damage < 6) care = 30;
    return care;
}

int wound_outlook(int slot, int bonus, bool untreated) {
    if (slot < 0 || slot >= WOUND_SLOTS) return 0;
    return wound_outlook_of(column(PW_KIND, slot), column(PW_SEVERITY, slot), column(PW_DAMAGE, slot), bonus,
                            untreated);
}

void plr_daily_healing() {
    // 1.
    const HerbBonus herbs = take_herb_bonuses();
    for (int slot = 0; slot < WOUND_SLOTS; ++slot) {
        const int kind = column(PW_KIND, slot);
        if (kind == 0) continue;
        // 2.
        if (column(PW_CARE, slot) == 0) column(PW_CARE, slot) = uint8_t(wound_outlook(slot, 0, true));
        // 3. and 4.
        if (kind < AILMENT_FIRST) wound_day(slot, herbs);
        else if (kind <= AILMENT_LAST) ailment_day(slot, herbs);
        // ailment_day can end in plr_die, so the pass stops here once the game is over, before the
        // blood and the body check.
        if (quit_state == -1) return;
    }
    // 5.
    blood_day(herbs);
    // 6.
    Plr.wound_total = 0;
    plr_body_check(0);
}
