// Effects of eaten food.
#include "work/herb_effects.h"

#include <algorithm>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "body/skills.h"
#include "body/wounds.h"
#include "game/clock.h"
#include "game/death.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/turn_state.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"
#include "work/herblore.h"

namespace {

// The harm the player dies of when it proves fatal: food harm counts as
// disease.
constexpr int HARM_SOURCE_DISEASE = -109;

// The harm text is one shared field, so a later call overwrites an earlier one. The blocks of
// apply_herb_effects call this before they add the ailment, so the cause already stands when the
// wound lands.
void set_harm(const char* text) {
    copy_text(harm_cause_text, text);
    Plr.knockout_ref = HARM_SOURCE_DISEASE;
}

// Takes a bit off the effects once it has acted; the player now knows the
// effect of the plant.
void effect_done(uint32_t bit, int index) {
    // The bit and the index must name the same effect, as bit = 1u << index: FOOD_GUT_IRRITATING
    // goes with 6.
    Plr.food_effects &= ~bit;
    mark_herb_effect_known(index);
}

// Adds in int and stops at 255, since a plain byte would wrap: 254 grown by 4 gives 255, not 2.
uint8_t grown(uint8_t value, int by) { return uint8_t(std::min(255, int(value) + by)); }

// The pain is told in any case, but a player whose body_state is not 0 is left as he is and keeps
// his running flag.
void fall_to_knees() {
    show_message("!Ouch! Sudden pain in your stomach drops you down on your knees.");
    if (Plr.body_state != 0) return;
    Plr.body_state = 1;
    Plr.running = 0;
    msg_npc = -1;
    show_message(message_by_key("DO_FALL_PRONE"));
    if (screen_hooks.refresh_status_panel) screen_hooks.refresh_status_panel();
    view_rebuild_request = 1;
}

// One hour of one wound slot. Damage and severity are references into the wound table, so changes
// take hold at once; kinds not left by food fall through to default untouched.
void wound_slot_step(int slot) {
    const int kind = Plr.wounds[PW_KIND][slot];
    uint8_t& damage = Plr.wounds[PW_DAMAGE][slot];
    uint8_t& severity = Plr.wounds[PW_SEVERITY][slot];
    switch (kind) {
    case AILMENT_NAUSEA:
        // Damage is tested before the healing step, so a nausea down to 1 heals without another
        // vomit check.
        if (damage > 1) plr_vomit_check();
        plr_heal_wound(slot, 1);
        break;
    case AILMENT_STOMACH_ACHE:
        // Two hours in three bring a vomit check. The soothing bit spares only the fall of the
        // third.
        if (random_below(3) != 0) plr_vomit_check();
        else if (!(Plr.food_effects & FOOD_SOOTHES_STOMACH)) fall_to_knees();
        break;
    case AILMENT_POISONING:
    case AILMENT_POISONING_2:
        // Grows by 0 to 2 an hour until damage passes 10, then severity 3 shuts this branch: 9
        // grown by 2 is 11, and from then on only the fever message is left.
        if (severity >= 4) {
            const int more = random_below(3);
            damage = grown(damage, more);
            Plr.wound_total += more;
            if (damage > 10) severity = 3;
        }
        show_message("You feel feverish.");
        break;
    case AILMENT_DEADLY_POISONING:
    case AILMENT_DEADLY_POISONING_2: {
        // Unlike the milder kinds this has no severity test, so it goes on growing by 0 to 5 an
        // hour.
        const int more = random_below(6);
        damage = grown(damage, more);
        Plr.wound_total += more;
        show_message("You feel poisoning growing in your body.");
        set_harm("poisoning");
        break;
    }
    default: break;
    }
}

}  // namespace

void apply_herb_effects() {
    // The hour's pass is told whether or not anything eaten still acts.
    if (debug_messages_on) {
        char line[200];
        for (int i = 0; i < HERB_EFFECT_COUNT; ++i) {
            if (!(Plr.food_effects & (1u << i))) continue;
            format_text(line, sizeof line, "Yrttivaikutus #%d - %s", i, HerbEffects[i].name);
            debug_message(line);
        }
        debug_message("Yrttivaikutukset asetetaan");
        pause_prompt();
    }
    if (Plr.food_effects & FOOD_QUENCHING) {
        // Works only on a thirst of 301 to 1999, so the result cannot fall below 101. The bit is
        // spent either way, and the effect is not marked as known.
        if (Plr.thirst > 300 && Plr.thirst < 2000) Plr.thirst -= 200;
        Plr.food_effects &= ~FOOD_QUENCHING;
    }
    if (Plr.food_effects & FOOD_PSYCHOACTIVE) {
        // The bit stays set here, because a trance lasts over many hours; plr_trance_step takes it
        // off when the player wakes.
        plr_trance_step();
        mark_herb_effect_known(0);
    } else {
        Plr.dreaming = 0;
    }
    if (Plr.food_effects & FOOD_STIMULANT) {
        // The mark lets the sleep need be halved once; a further dose with the mark still set only
        // spends its bit.
        if (!Plr.stimulant_mark) {
            Plr.stimulant_mark = 1;
            Plr.plr_sleepiness /= 2;
        }
        effect_done(FOOD_STIMULANT, 2);
    }
    if (Plr.food_effects & FOOD_APPETIZING) mark_herb_effect_known(3);
    if (Plr.food_effects & FOOD_NAUSEA) {
        set_harm("nausea");
        const int damage = 2 + random_below(3);
        plr_add_wound(damage, 0, 5, 0, AILMENT_NAUSEA);
        show_message(":You are starting to feel slightly nauseous.");
        effect_done(FOOD_NAUSEA, 1);
    }
    if (Plr.food_effects & FOOD_GUT_IRRITATING) {
        set_harm("stomach burning poisoning");
        const int damage = 2 + random_below(3);
        plr_add_wound(damage, 0, 5, 0, AILMENT_STOMACH_ACHE);
        show_message(":You feel burning sensation in your stomach.");
        effect_done(FOOD_GUT_IRRITATING, 6);
    }
    if (Plr.food_effects & FOOD_DEADLY_POISONOUS) {
        show_message(":You start to feel very sick.");
        set_harm("deadly poisoning");
        plr_add_wound(1, 0, 2, 0, AILMENT_DEADLY_POISONING);
        effect_done(FOOD_DEADLY_POISONOUS, 4);
    }
    if (Plr.food_effects & FOOD_POISONOUS) {
        set_harm("poisoning");
        show_message(":You start to feel nauseous and weak.");
        plr_add_wound(3, 0, 4, 0, AILMENT_POISONING_2);
        effect_done(FOOD_POISONOUS, 5);
    }
    if (Plr.food_effects & FOOD_EXHAUSTING) {
        Plr.plr_sleepiness += 250;
        effect_done(FOOD_EXHAUSTING, 18);
    }
    // Runs after the effects above have been turned into ailments, so a new ailment already acts
    // in the hour it appears.
    for (int slot = 0; slot < PLR_WOUND_SLOTS; ++slot) wound_slot_step(slot);
}

void plr_vomit_check() {
    show_message(":You feel very sick and like you are going to throw up...");
    // The antiemetic is asked first and so outweighs a full stomach. With a will of 15 the chance
    // is 120 under an antiemetic, 0 with the stomach above 200, 15 above 125 and 60 otherwise.
    const int factor = (Plr.food_effects & FOOD_ANTIEMETIC) ? 8 : Plr.stomach > 200 ? 0 : Plr.stomach > 125 ? 1 : 4;
    if (roll_check(0, Plr.wil * factor) >= GRADE_SUCCESS) return;
    show_message("!Barf! You suddenly vomit!");
    Plr.thirst += 300;
    Plr.stomach = 0;
}

void plr_trance_step() {
    switch (random_below(5)) {
    case 0:
        // Lost hours pass on the clock, so that the minute counts and the
        // day change keep step with the hour (the hour's own step follows
        // at the next turn).
        advance_minutes(60 * random_below(3), 2);
        break;
    case 1:
        // Lifts a low sleep need straight to 1100; values from 1000 up are left alone.
        if (Plr.plr_sleepiness < 1000) Plr.plr_sleepiness = 1100;
        break;
    case 2: plr_vomit_check(); break;
    default:
        // Draws 3 and 4 both land here. The first time the dream begins; later one such draw in
        // three ends it and clears the bit, which stops the hourly trance.
        if (Plr.dreaming) {
            if (random_below(3) != 0) break;
            Plr.food_effects &= ~FOOD_PSYCHOACTIVE;
            Plr.dreaming = 0;
            show_message(":You suddenly feel like waking up from a dream.");
            show_message("World around you stops moving and altering.");
        } else {
            Plr.dreaming = 1;
            show_message(":You feel like quickly diving into a dream-like world.");
            show_message("!World around you starts to move and alter its form strangely.");
        }
        break;
    }
}
