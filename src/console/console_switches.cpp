// The typed words that only set a switch.
#include "console/console.h"
#include "console/console_items.h"
#include "console/console_steps.h"
#include "console/console_time.h"
#include "console/console_villages.h"

#include "base/debug_log.h"

// Each handler answers one typed word by changing a global switch that outlives the call, so the
// effect lies with whatever code reads that switch later. Most flip or step the value they find,
// so typing the word again moves it on. The quest words instead store a fixed value or take it
// from a further key press. All of them return go_on, which leaves the rest of the typed line's
// testing to run.
ConsoleStep console_time_aika(ConsoleLine& line) {
    // The remainder wraps the mode: from 2, (2 + 1) % 3 gives 0.
    time_skip_mode = (time_skip_mode + 1) % 3;
    console_say(line, "Aikahyppy %d", time_skip_mode);
    return ConsoleStep::go_on;
}

ConsoleStep console_time_newhd(ConsoleLine&) {
    side_panel_new_layout = !side_panel_new_layout;
    return ConsoleStep::go_on;
}

ConsoleStep console_time_maintex(ConsoleLine& line) {
    console_big_tiles = console_big_tiles ? 0 : 1;
    console_say(line, "tex %d", console_big_tiles);
    return ConsoleStep::go_on;
}

ConsoleStep console_time_gupd(ConsoleLine& line) {
    if (!console_gupd) {
        console_say(line, "gupd");
        console_gupd = 1;
    } else {
        console_say(line, "no gupd");
        console_gupd = 0;
    }
    return ConsoleStep::go_on;
}

ConsoleStep console_time_pathmake(ConsoleLine& line) {
    // Each flag flips from its own value, so two that differ stay different: 1 and 0 become 0 and
    // 1, and the line shows just the first.
    console_path_flags[0] = console_path_flags[0] ? 0 : 1;
    console_say(line, "pathmake: %d", console_path_flags[0]);
    console_path_flags[1] = console_path_flags[1] ? 0 : 1;
    return ConsoleStep::go_on;
}

ConsoleStep console_items_objcount(ConsoleLine&) {
    console_object_count = console_object_count ? 0 : 1;
    return ConsoleStep::go_on;
}

namespace {

// '1' sets the switch ("P"), '0' clears it ("EP"); any other key leaves it.
void set_by_key(ConsoleLine& line, int32_t& switch_value) {
    const int key = console_next_key();
    if (key == '1') {
        switch_value = 1;
        console_say(line, "P");
    } else if (key == '0') {
        switch_value = 0;
        console_say(line, "EP");
    }
}

ConsoleStep set_quest_file_switch(ConsoleLine& line, int value) {
    quest_file_switch = value;
    console_say(line, "%d", value);
    return ConsoleStep::go_on;
}

}  // namespace

ConsoleStep console_villages_qlogger(ConsoleLine& line) {
    set_by_key(line, quest_debug_on);
    return ConsoleStep::go_on;
}

ConsoleStep console_villages_qpialla(ConsoleLine& line) {
    set_by_key(line, debug_messages_on);
    return ConsoleStep::go_on;
}

ConsoleStep console_villages_qf1(ConsoleLine& line) { return set_quest_file_switch(line, 1); }
ConsoleStep console_villages_qf2(ConsoleLine& line) { return set_quest_file_switch(line, 2); }
ConsoleStep console_villages_qf0(ConsoleLine& line) { return set_quest_file_switch(line, 0); }

ConsoleStep console_villages_tsk(ConsoleLine&) {
    // Set outright, not flipped: repeating the word changes nothing.
    console_task_switch = 1;
    return ConsoleStep::go_on;
}
