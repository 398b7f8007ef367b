// Sleep.
#include "body/sleep.h"

#include <cstdarg>
#include <algorithm>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "body/body_condition.h"
#include "body/body_heat.h"
#include "body/attack_resolver.h"
#include "body/exertion.h"
#include "body/fighters.h"
#include "body/needs.h"
#include "creatures/movement_commands.h"
#include "game/clock.h"
#include "game/player.h"
#include "game/save_load.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "game/turn_state.h"
#include "maps/happenings.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "maps/weather_messages.h"
#include "objects/armour_protection.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/map_objects.h"
#include "objects/object_store.h"
#include "society/ritual_performance.h"
#include "society/society_services.h"
#include "ui/catalogue.h"
#include "ui/map_overlay.h"
#include "ui/message_line.h"
#include "ui/sound.h"
#include "work/requirement_types.h"

// Runs the player's night from lying down to waking. plr_sleep turns away those who may not sleep,
// takes the warmth of the bedding and then counts hours, while sleep_steps_of_an_hour moves clock,
// body and map objects on in small steps. They share wake_reason, a byte that body and weather
// code outside also writes: the night goes on while it is WAKE_NONE, so it must be cleared before
// the first hour. Once the loop ends, the reason is stored in last_night, the settings changed for
// the night are put back, and wake_words tells the player why they woke.
NightReport last_night{};

namespace {

// Sleepiness of 499 is still refused; 500 is the least that lets the player lie down.
constexpr int NOT_TIRED_AT_MOST = 499;
// From 2000 up, rain or snow neither keeps the player from lying down nor wakes them.
constexpr int DEEP_SLEEP = 2000;
// This limit and the next must be exceeded, not just reached: a thirst of exactly 3000 still
// allows the full night.
constexpr int HUNGRY_SLEEPER = 200;
constexpr int THIRSTY_SLEEPER = 3000;
constexpr int STEPS_AN_HOUR = 30;
constexpr int STEP_MINUTES = 2;
constexpr int COLD_GRACE_STEPS = 20;
constexpr int GET_UP_BELOW = 1000;
constexpr int TERRAIN_SOFT_BED = 31;
constexpr int TERRAIN_BAD_DREAMS = 46;
// Bedding is told by the requirement tables: a cover is cloth, leather,
// fur or a hide; twigs are spruce twigs.
constexpr int COVER_TYPES[] = {337, 412};
constexpr int TWIG_TYPE = 202;
constexpr int TWIGS_MOST = 10;

// A reference, not a copy: writing wake_reason changes plr_exposure_state itself, and a reason set
// there by other code during a step is seen here at once.
uint8_t& wake_reason = plr_exposure_state;

// The format attribute lets the compiler check the arguments against the format string, as it does
// for printf.
__attribute__((format(printf, 1, 2))) void sleep_debug(const char* format, ...) {
    char line[160];
    va_list args;
    va_start(args, format);
    vformat_text(line, sizeof line, format, args);
    va_end(args);
    debug_log("sleep", line);
}

// msg_npc is set to -1, the number the calls here use for the player, before the text is looked
// up, as an earlier message may have left a creature there.
void show_key(const char* key) {
    msg_npc = -1;
    show_message(message_by_key(key));
}

bool is_cover(const ObjectRecord& item) {
    for (int type : COVER_TYPES)
        if (obj_meets_requirement_quietly(type, item)) return true;
    return false;
}

// Any mode but swimming gives "wading", so call it only for those two modes.
const char* travel_word(int mode) { return mode == TRAVEL_SWIMMING ? "swimming" : "wading"; }

// Up to thirty two-minute steps; ends at once on a reason to wake, but a
// cold body that has not cooled below where the night began sleeps on
// through the hour's first forty minutes.
void sleep_steps_of_an_hour(float start_temp, int& steps_done) {
    for (int step = 0; step < STEPS_AN_HOUR; ++step) {
        cre_set_exertion(-1, EXERTION_SLEEP);
        advance_minutes(STEP_MINUTES, 1);
        cre_spend_energy(-1, STEP_MINUTES);
        cre_update_fatigue(-1, 1);
        PLR_Lampotila();
        update_map_objects();
        ++steps_done;
        // The request is cleared as it is taken, or the same noise would interrupt the next task
        // or night as well.
        if (task_interrupt_request == 1) {
            task_interrupt_request = 0;
            wake_reason = WAKE_NOISES;
        }
        // Tested after the noise, so a fight beside the sleeper replaces it as the reason.
        if (plr_count_adjacent_fighters(-1, 0) > 0) wake_reason = WAKE_FIGHT;
        // Something in the step has put the player on their feet. This outranks the other reasons
        // and returns at once, because the tests below are for one still lying down.
        if (Plr.body_state != BODY_FALLEN) {
            wake_reason = WAKE_GOT_UP;
            return;
        }
        if (wake_reason == WAKE_PRECIPITATION && Plr.plr_sleepiness >= DEEP_SLEEP) wake_reason = WAKE_NONE;
        // The reason stays set when the step is passed over. If it still stands at step 20, or the
        // body drops below start_temp earlier, the next line ends the hour.
        if (wake_reason == WAKE_SHIVERING && step < COLD_GRACE_STEPS && Plr.bodytemp >= start_temp) continue;
        if (wake_reason != WAKE_NONE) return;
    }
}

// cut_short matters only with WAKE_NONE: 1 for hunger, 2 for thirst, 0 for a night slept out.
// WAKE_GOT_UP and WAKE_SILENT give no words.
void wake_words(int reason, int cut_short) {
    switch (reason) {
        case WAKE_FIGHT: show_key("AWAKEN_BY:FIGHT"); break;
        // A wil of 2 drops to 0, while 0 and 1 are left alone, since an unsigned byte would wrap
        // round to a high value.
        case WAKE_NIGHTMARE:
            // The worst of dreams costs the sleeper's will.
            if (Plr.wil > 1) Plr.wil = uint8_t(Plr.wil - 2);
            show_message("!You wake up covered in sweat! You've just had the worst nightmare you've ever experienced!");
            show_message("You hear silent voices from the shadows and notice that your limbs are aching a lot.");
            break;
        case WAKE_SOMETHING_MOVED:
            show_message("Something wakes you up.");
            show_message(random_below(2) == 0 ? "You think you heard some rustle."
                                              : "You think you saw something move in the distance.");
            break;
        case WAKE_SHIVERING: show_message("Brr! You wake up shivering from the coldness."); break;
        case WAKE_PRECIPITATION:
            show_message(weather.current.raintype == 1 ? "!You wake up to the rain." : "!You wake up to the snowfall.");
            break;
        case WAKE_WATCHED:
            show_message("=You wake up to a strange feeling, as if being watched.");
            pause_prompt();
            break;
        case WAKE_NOISES: show_message("&Your sleep is interrupted by strange noises."); break;
        case WAKE_SILENT: break;
        case WAKE_NONE:
            if (cut_short == 1) show_key("AWAKEN_BY:HUNGER");
            else if (cut_short == 2) show_key("AWAKEN_BY:THIRST");
            else {
                show_key("WAKE_UP");
                cre_try_rise(-1);
            }
            break;
        default: break;
    }
    // A night slept out is missing here because its case above has already tried to rise. The
    // others get up only when sleepiness is below 1000; a more tired player stays down and can go
    // on sleeping.
    const bool restless = reason == WAKE_SHIVERING || reason == WAKE_PRECIPITATION || reason == WAKE_WATCHED ||
                          reason == WAKE_NOISES || (reason == WAKE_NONE && cut_short != 0);
    if (restless && Plr.plr_sleepiness < GET_UP_BELOW) cre_try_rise(-1);
}

}  // namespace

// Besides answering, it overwrites wake_reason when the player is exposed, so a caller that only
// wants the answer must clear it again. With a roof overhead the reason is left as it was.
int exposed_to_precipitation() {
    if (!precipitation_exposes(weather.current) || is_roofed_at(player_x, player_y)) return 0;
    wake_reason = WAKE_PRECIPITATION;
    return 1;
}

// Adds up the covers on the square to choose the note, but the warmth given is that of the best
// single cover, not the sum. Four covers of warmth 8 make 32, above 28, and give 8; two make 16
// and give half, 4. Twigs count only when the covers stay below 15.
float sleep_bedding() {
    int cover = 0, best_warmth = 0, twigs = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE != MK_ITEM || o.x != player_x || o.y != player_y) continue;
        ObjectRecord item{};
        obj_record(o.DATA, item);
        // An amount of 0 still counts as one item.
        const int count = std::max(1, int(o.amount));
        if (is_cover(item)) {
            // object_protection is not handed the item, so it goes into current_object first;
            // whatever was there before is lost.
            current_object = item;
            const int warmth = object_protection(6);
            cover += count * warmth;
            best_warmth = std::max(best_warmth, warmth);
        } else if (obj_meets_requirement_quietly(TWIG_TYPE, item)) {
            // The pile stops at 10, so twigs give a bonus from 6 to 10.
            twigs = std::min(TWIGS_MOST, twigs + count);
        }
    }
    float bonus;
    if (cover > 28) {
        show_key("SLEEPNOTE:COVER");
        bonus = float(best_warmth);
    } else if (cover >= 15) {
        show_key("SLEEPNOTE:RUG");
        bonus = best_warmth / 2.0f;
    } else if (twigs >= 6) {
        show_key("SLEEPNOTE:TWIGS");
        bonus = float(twigs);
    } else {
        show_key("SLEEPNOTE:NORMAL");
        bonus = float(best_warmth);
    }
    if (terrain_at(player_x, player_y) == TERRAIN_SOFT_BED) bonus += 10.0f;
    return bonus;
}

void wake_refresh() {
    eyes_closed = false;
    view_rebuild_request = 1;
    if (screen_hooks.refresh_status_panel) screen_hooks.refresh_status_panel();
    fade_in_map_view();
}

void plr_sleep(int mode) {
    // 1.
    sleep_debug("Sleep(%d) Day: %d", mode, Plr.days_played);
    sleep_debug("Exhaustion: %d", Plr.plr_sleepiness);
    sleep_debug("Vatsa: %d Energia: %d Starvation: %d Hunger: %d Thirst: %d", Plr.stomach, Plr.Energiavaranto,
                Plr.starvation, hunger_level(), Plr.thirst);
    if (debug_switch) {
        debug_message_format("Ennen unta: Vatsa: %d Energia: %d", Plr.stomach, Plr.Energiavaranto);
        debug_message_format("Exh: %d", Plr.plr_sleepiness);
    }
    // 2.
    if (Plr.plr_sleepiness <= NOT_TIRED_AT_MOST) {
        show_key("NOT_TIRED");
        return;
    }
    if (Plr.travel_mode == TRAVEL_SWIMMING || Plr.travel_mode == TRAVEL_WADING) {
        char text[120];
        format_text(text, sizeof text, "!You can't %s while %s!", "sleep", travel_word(Plr.travel_mode));
        show_message(text);
        return;
    }
    // Clears what body heat or weather left in the shared byte while the player was awake; a stale
    // reason would stop the hour loop before it began.
    wake_reason = WAKE_NONE;
    // 3.
    if (weather.current.rain > 0 && exposed_to_precipitation()) {
        const bool rain = weather.current.raintype == 1;
        if (Plr.plr_sleepiness < DEEP_SLEEP) {
            // exposed_to_precipitation has just set the reason, and no sleep follows to use it up.
            wake_reason = WAKE_NONE;
            show_message(rain ? "!You can't sleep outside in the rain!"
                              : "!You can't sleep outside when it's snowing this much!");
            return;
        }
        show_message(rain ? "&Tired as you are, you don't mind sleeping in the rain."
                          : "&Tired as you are, you don't mind sleeping in the snowfall.");
        // The rain that does not keep so tired a sleeper awake does not end
        // the night before it began either.
        wake_reason = WAKE_NONE;
    }
    // 4.
    if (terrain_at(player_x, player_y) == TERRAIN_BAD_DREAMS) wake_reason = WAKE_NIGHTMARE;
    // 5.
    fade_out_audio(500);
    // Half the bedding's warmth, in degrees, is what the start of each hour may add to the body
    // temperature.
    const float bonus = sleep_bedding() * 0.5f;
    Plr.body_state = BODY_FALLEN;
    Plr.sleeping = 1;
    eyes_closed = true;
    fade_to_sleep_tint();
    view_rebuild_request = 1;
    if (screen_hooks.refresh_status_panel) screen_hooks.refresh_status_panel();
    show_message("#Zzzz... [HOLD ON]");
    save_character(SAVE_QUIET);
    // Messages during the night must not wait for a key. The old setting is kept and put back
    // before the waking words, which may pause again.
    const bool old_skip = skip_message_pauses;
    skip_message_pauses = true;
    debug_log("sleep", "--- sleep loop start");
    // 6.
    int hours = 12, cut_short = 0;
    // Hunger shortens the night only in mode 1, thirst in either mode, and hunger wins when both
    // apply.
    if (mode == 1 && hunger_level() > HUNGRY_SLEEPER) hours = 2, cut_short = 1;
    else if (Plr.thirst > THIRSTY_SLEEPER) hours = 2, cut_short = 2;
    // 7.
    const uint8_t old_exertion = Plr.exertion;
    PLR_Lampotila();
    // Read after the heat update, as the mark against which the steps judge whether a shivering
    // sleeper has cooled.
    const float start_temp = Plr.bodytemp;
    const int start_minutes = Plr.total_minutes;
    // 8.-10.
    int steps_done = 0, slept_hours = 0;
    bool rested = false;
    // A reason set before the first hour, such as the nightmare of the terrain above, skips the
    // loop, and the player wakes without having slept an hour.
    for (int hour = 0; hour < hours && wake_reason == WAKE_NONE; ++hour) {
        normalize_game_clock();
        // Bedding warms up to 37 degrees and no further: with a bonus of 4, a body at 31 goes to
        // 35 and one at 34.5 to 37. A feverish body above 37 is left alone.
        if (Plr.bodytemp <= 37.0f) Plr.bodytemp = std::min(37.0f, Plr.bodytemp + bonus);
        const int before = steps_done;
        sleep_steps_of_an_hour(start_temp, steps_done);
        ++slept_hours;
        // 9.
        sleep_debug("Ok = %d/%d | after l<30 sleeptick", steps_done - before, STEPS_AN_HOUR);
        sleep_debug("Hour: %d Minute: %d", Plr.hour, Plr.minute);
        sleep_debug("Vatsa: %d Energia: %d Hunger: %d Thirst: %d", Plr.stomach, Plr.Energiavaranto, hunger_level(),
                    Plr.thirst);
        if (wake_reason == WAKE_PRECIPITATION && Plr.plr_sleepiness >= DEEP_SLEEP) wake_reason = WAKE_NONE;
        Plr.fatigue = 0.0f;
        if (Plr.plr_sleepiness < 1) {
            rested = true;
            break;
        }
        // Rolled once an hour, and only if nothing else has woken the sleeper, so it cannot
        // replace an earlier reason.
        if (wake_reason == WAKE_NONE && check_world_encounter() != 0) wake_reason = WAKE_SOMETHING_MOVED;
    }
    // Hunger or thirst is blamed only when the two hours ran out. A thirsty player who is rested
    // after the first hour wakes as from a full night.
    if (rested || wake_reason != WAKE_NONE) cut_short = 0;
    normalize_game_clock();
    // 10.
    dream_hook();
    clear_offering_200();
    // 11.
    const int reason = wake_reason;
    last_night = {Plr.total_minutes - start_minutes, reason, cut_short};
    Plr.sleeping = 0;
    Plr.exertion = old_exertion;
    skip_message_pauses = old_skip;
    wake_words(reason, cut_short);
    // 12.
    wake_refresh();
    if (reason == WAKE_NONE) plr_needs_report(1);
    debug_log("sleep", "*** Natural wakeup");
    sleep_debug("Hour: %d Minute: %d", Plr.hour, Plr.minute);
    sleep_debug("Vatsa: %d Energia: %d Hunger: %d Thirst: %d", Plr.stomach, Plr.Energiavaranto, hunger_level(),
                Plr.thirst);
    if (debug_switch) {
        debug_message_format("Her\xE4tty\xE4: Vatsa: %d Energia: %d", Plr.stomach, Plr.Energiavaranto);
        debug_message_format("Slept: %d", slept_hours);
    }
}
