// Climbing and swimming.
#include "work/climbing.h"

#include <algorithm>
#include <cmath>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "body/body_condition.h"
#include "body/body_services.h"
#include "body/body_upkeep.h"
#include "body/skills.h"
#include "creatures/creature_queries.h"
#include "creatures/creature_services.h"
#include "creatures/movement_commands.h"
#include "creatures/player_step.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "game/turn_state.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_queries.h"
#include "maps/terrain_types.h"
#include "objects/inventory_services.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"
#include "ui/prompts.h"
#include "work/timber.h"
#include "work/work_services.h"
#include "work/work_tasks.h"

// Gets the player into deep water or up to another cell, and weighs a swimmer's fatigue against
// the skill. start_swimming() goes through a chain of refusals, the silent swim_fatigue_check()
// among them, before it sets the travel mode and moves the player. do_climbing() turns a slope,
// tree, rock or fence into a goal in points and rolls stages with climbing_stage_grade() until the
// goal is reached or a fall ends the climb. Both move the player through move_player_to(), so
// place and view change together.
uint8_t swim_warning_count = 0;

void reset_climbing_state() { swim_warning_count = 0; }

namespace {

constexpr uint32_t TF_DEEP_WATER = 0x10;  // water one swims in
constexpr int TERRAIN_BIG_ROCK = 39;
constexpr int TERRAIN_FENCE = 42;
constexpr int DIRECTION_PICK = 2 | 4;  // a neighbour, also one behind the climber's back
constexpr int LOOK_PICK = 1 | 4;  // a free cursor that may rest on unseen cells
constexpr int SMALL_GOAL = 5;

// The fatigue words by the ratio of fatigue to skill, in hundredths.
struct SwimWord {
    int from;
    const char* text;
};
// Searched from the top, and the first row reached wins, so `from` must keep falling; the last
// row, at 0, catches the rested swimmer.
const SwimWord kSwimWords[] = {
    {75, "&You struggle in the water with your last bit of strength! You are in danger of drowning!"},
    {60, "&You are exhausted and having trouble to keep afloat!"},
    {45, "&You are lacking the strength to swim much longer."},
    {30, "&You are moderately fatigued from swimming."},
    {15, "&You feel slightly fatigued from swimming."},
    {0, "&You swim at ease."},
};

const char* mode_word() { return lower_case_copy(movement_mode_text()); }

void move_player_to(int x, int y) {
    player_x = x;
    player_y = y;
    view_rebuild_request = 1;
    rebuild_view();
}

// Three six-sided dice, one draw at a time.
int three_dice() {
    // The sum runs from 3 to 18, so an agility of 18 or more passes the climbing test every time.
    int sum = 0;
    for (int i = 0; i < 3; ++i) sum += random_below(6) + 1;
    return sum;
}

// The grade of one stage of the climb. A short climb (a fence, a rock, a
// low bank) is never fumbled, and an agile body takes it in a stride; on a
// long one the roll stands as it fell.
int climbing_stage_grade(int goal) {
    int grade = plr_use_skill(1, 0, "CLIMBING", 2);
    // The goal is three times the difficulty, so only difficulty 1 (goal 3) counts as short;
    // difficulty 2 already gives 6.
    if (goal <= SMALL_GOAL) {
        if (grade == GRADE_FUMBLE) grade = GRADE_FAILURE;
        // Tested last, so it overrides whatever was rolled. A critical gains 6 points, which ends
        // a climb of goal 3 in one stage.
        if (Plr.agi >= three_dice()) grade = GRADE_CRITICAL;
    }
    return grade;
}

// From the top of a tree the player looks around until ESC, then comes
// down to the start.
void look_from_tree_top(int start_x, int start_y) {
    // Set only while looking out, and cleared again before move_player_to(), so that the rebuild
    // at the foot of the tree is no longer a raised one.
    raised_view_on = 1;
    rebuild_view();
    for (;;) {
        show_message("#Now observe the terrain and press [ESC] to climb down.");
        if (!screen_hooks.choose_target_location(LOOK_PICK, "where to look")) break;
        // A pick only turns the player; the view is rebuilt for the new facing and the question is
        // asked again.
        plr_facing_toward(target_x, target_y);
        rebuild_view();
    }
    spend_time_on_task(0, 3, "climbing down", 0, 0);
    show_message(":You climb down from the tree.");
    raised_view_on = 0;
    move_player_to(start_x, start_y);
}

}  // namespace

const char* climbing_fall_words(int progress) {
    char* out = next_ring_text();
    // Whole division: 5 points give 1 and read "early on", 6 points give 2 and read "at 2 meters".
    if (progress / 3 > 1) format_text(out, TEXT_RING_BYTES, "at %d meters", progress / 3);
    else copy_text(out, TEXT_RING_BYTES, "early on");
    return out;
}

int swim_fatigue_check(int show) {
    const int m = std::max(5, cre_skill_level(-1, "SWIMMING"));
    const float f = Plr.fatigue;
    // With `show` 0 any fatigue over the level is refused at once. With `show` set, five calls
    // over the level each count a warning and the sixth returns -1, so the count stops at 5 here.
    if (f > float(m) && (!show || swim_warning_count > 4)) return -1;
    if (show && f > float(m)) ++swim_warning_count;
    if (debug_switch) debug_message_format("UINTI debug suhde: %.2f", double(f) / m);
    // Compared in whole hundredths, so that an exact ratio gets its words.
    const long long hundredths = std::llround(double(f) * 100.0);
    if (show) {
        for (const SwimWord& w : kSwimWords) {
            // The ratio test without a division: level 40 and fatigue 18 give 1800, which is below
            // 75 * 40 and 60 * 40 but equal to 45 * 40, so the row of 45 is shown.
            if (hundredths < (long long)w.from * m) continue;
            show_message(w.text);
            break;
        }
    }
    // The skill is rolled only on open water; elsewhere the answer is a fixed 2.
    if (is_open_water_at(player_x, player_y)) return plr_use_skill(1, 0, "SWIMMING", -1);
    return 2;
}

void start_swimming(int x, int y) {
    if (Plr.travel_mode == TRAVEL_SWIMMING) {
        show_message("!You are swimming now! Just move normally to swim ahead.");
        return;
    }
    // Cleared after the test above, so a call in mid-swim cannot wipe the warnings already
    // counted.
    swim_warning_count = 0;
    if (x == 0 && y == 0) task_cell_ahead(-1, &x, &y);
    const int mode = Plr.travel_mode == 0 ? TRAVEL_WALKING : Plr.travel_mode;
    // Rowing is refused only together with floating gear, so it needs this test of its own: the
    // general one below lets rowing pass.
    if (mode == TRAVEL_ROWING && worn_floating_gear()) {
        show_message(cant_while_text("swim", "rowing"));
        return;
    }
    if (mode != TRAVEL_ROWING && mode != TRAVEL_WALKING && mode != TRAVEL_WADING) {
        show_message(cant_while_text("swim", mode_word()));
        return;
    }
    if (plr_worn_skis()) {
        show_message(cant_do_text("swim with skis on"));
        return;
    }
    // Ice of 1 or more refuses the swim even where the cell itself is deep water.
    if (!(terrain_flags_of(terrain_at(x, y)) & TF_DEEP_WATER) || ice_holding_at(x, y) >= 1) {
        show_message("!There is no water in front of you! Make sure you are facing towards the water and try again.");
        return;
    }
    if (check_physical_requirements(-1, 36, 5, "swim")) return;
    // Asked silently: no words are shown, no warning is counted, and only -1 matters.
    if (swim_fatigue_check(0) == -1) {
        show_message("&You are too fatigued to swim right now!");
        return;
    }
    // Comes after all the refusals, so the player is asked only when a yes leads into the water.
    if (!confirm_enter_water(1)) return;
    const char* impaired = plr_skill_impairment_wording("SWIMMING");
    if (impaired[0] != 0) show_message(impaired);
    show_message(":You enter the water.");
    Plr.travel_mode = TRAVEL_SWIMMING;
    move_player_to(x, y);
}

int do_climbing(int x, int y) {
    const int mode = Plr.travel_mode == 0 ? TRAVEL_WALKING : Plr.travel_mode;
    if (mode != TRAVEL_WALKING && mode != TRAVEL_WADING) {
        show_message(cant_while_text("climb", mode_word()));
        return 0;
    }
    if (plr_worn_skis()) {
        show_message(cant_do_text("climb with skis on"));
        return 0;
    }
    if (x == 0 && y == 0) {
        if (!screen_hooks.choose_target_location(DIRECTION_PICK, "where to climb")) return 0;
        x = target_x;
        y = target_y;
    }
    const int start_x = player_x, start_y = player_y;
    // Level ground counts as up, and a tree is set to up below whatever the heights. It decides
    // what a fall does: on the way up it hurts by the height won, on the way down it lands the
    // player at the target.
    bool up = height_at(x, y) >= height_at(start_x, start_y);
    const int code = terrain_at(x, y);
    int tree_difficulty = 0;
    bool tree = false;
    if (code == TERRAIN_BIG_ROCK || code == TERRAIN_FENCE) {
        tree_difficulty = 1;
    } else if (terrain_flags_of(code) & TF_TREE) {
        tree_difficulty = tree_size(code);
        if (tree_difficulty < 5) {
            show_message(
                "!It's of no use to climb that small tree. To observe your surroundings climb up a tall, grown tree "
                "instead.");
            return 0;
        }
        tree = true;
        up = true;
    }
    const int slope = cre_climb_check(-1, start_x, start_y, x, y);
    if (slope == CLIMB_TOO_STEEP) {
        show_message("!That's too steep to be climbed!");
        return 0;
    }
    if (slope <= 1 && tree_difficulty == 0) {
        show_message(":That requires no special climbing skills. Just walk over there.");
        return 0;
    }
    // A slope of 2 or more sets the difficulty; a tree, rock or fence counts only on gentler
    // ground. A fence on level ground gives 1 and a goal of 3, a slope of 4 a goal of 12.
    const int difficulty = slope >= 2 ? slope : tree_difficulty;
    if (check_physical_requirements(-1, 37, 6, "climb")) return 0;
    const int goal = 3 * difficulty;

    int progress = 0, last_gain = 0;
    int seconds = 0;  // grows by ten a stage; an int, so a long climb never wraps
    bool landed_below = false;
    while (progress < goal) {
        seconds += 10;
        const int grade = climbing_stage_grade(goal);
        int gain = 0;
        bool fall = false;
        if (grade == GRADE_FUMBLE) {
            last_gain = 0;
            // At ten seconds a stage, a fumble in the first two stages only gains nothing; from
            // the third, at 30, it is a fall.
            fall = seconds > 20;
        } else if (grade == GRADE_FAILURE) {
            // A failure repeats the last gain or, half the time, lowers it to 1: after a stage of
            // 3 it brings 3 or 1, at the very start 1 or 0.
            if (random_below(2) == 0) last_gain = 1;
            gain = last_gain;
        } else {
            gain = grade == GRADE_CRITICAL ? 6 : 3;
            last_gain = gain;
        }
        if (!fall) {
            progress = std::max(0, progress + gain);
            continue;
        }
        task_set_exertion(-1, EXERTION_HEAVY);
        // The time is spent before the fall is told; if it is broken off, the climb ends with the
        // player still at the start.
        if (!spend_time_on_task_finely(seconds, 0, "climbing", 0)) return 0;
        char line[96];
        format_text(line, sizeof line, "{fall}:You lose your grip %s!", climbing_fall_words(progress));
        show_message(line);
        pause_prompt();
        if (!up) {
            // On the way down the rest of the goal is the drop: goal 12 with 3 points done gives
            // 9. The player still ends up at the target, but without the words of success.
            plr_fall_damage(std::max(goal - progress, 1));
            landed_below = true;
            break;
        }
        // A fall before any height is won still hurts a little.
        int hurt = 1;
        if (progress > 0) {
            // The two draws add up to 1 at least and are capped at progress. At 6 points, draws of
            // 2 and 1 make 4 and the climber hangs on; draws of 4 and 3 make 8, cut to 6, which is
            // a fall to the ground.
            hurt = random_below(progress) + 1;
            hurt += random_below(progress);
            hurt = std::min(hurt, progress);
        }
        plr_fall_damage(hurt);
        // With no height won, hurt is 1 against a progress of 0, so such a fall always ends the
        // climb.
        if (Plr.body_state > 1 || hurt >= progress) {
            show_message("&You fall back on the ground.");
            return 0;
        }
        if (!ask_yes_no("Continue climbing?")) return 0;
        // This stretch is already paid for and must not be charged again. The progress is kept,
        // and two stages without a fall follow anew.
        seconds = 0;
    }
    if (!landed_below) {
        task_set_exertion(-1, EXERTION_HEAVY);
        if (!spend_time_on_task_finely(seconds, 0, "climbing", 0)) return 0;
        show_message(":You climbed successfully.");
    }
    move_player_to(x, y);
    // Brings the player back to the start, so the water test after it has to read the player's own
    // place and not (x, y).
    if (tree && !landed_below) look_from_tree_top(start_x, start_y);
    if (is_open_water_at(player_x, player_y)) {
        plr_enter_water(player_x, player_y);
    } else if (Plr.travel_mode == TRAVEL_WADING) {
        // A wader who ends up anywhere but on open water goes back to walking.
        plr_set_movement_mode(TRAVEL_WALKING);
        show_message(message_by_key("OUT_OF_THE_WATER"));
    }
    return 1;
}
