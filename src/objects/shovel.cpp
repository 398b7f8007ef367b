// Digging a pit with a shovel, or filling one up. The work may be broken
// off and continued: a building-work record (kind 126, structure 21) keeps
// the minutes needed and spent at the square.
#include "objects/shovel.h"

#include "base/debug_log.h"
#include "base/platform.h"
#include "base/text_ring.h"
#include "body/body_condition.h"
#include "body/skills.h"
#include "game/clock.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/spend_time.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/map_services.h"
#include "maps/map_view.h"
#include "maps/terrain_types.h"
#include "objects/activities.h"
#include "objects/map_kinds.h"
#include "objects/map_marks.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"
#include "work/building.h"
#include "work/work_services.h"

namespace {

constexpr int STRUCTURE_PIT = 21;
constexpr uint8_t TERRAIN_PIT = 21;
constexpr int EXERTION_DIGGING = 6;
constexpr int SHOVEL_BODY_FLAGS = 5, SHOVEL_BODY_DIFFICULTY = 6;
constexpr uint8_t COVER_LOW_BITS = 0x07;

// The square's work record of any structure; -1 when none.
int work_record_at(int x, int y) {
    // Counts down, so of several records on one square the highest row is found. The structure
    // isn't tested here: the caller must tell a pit's record from other building work.
    for (int i = MAP_OBJECT_COUNT - 1; i >= 0; --i)
        if (Data[i].TYPE == MK_BUILDING_WORK && Data[i].x == x && Data[i].y == y) return i;
    return -1;
}

// Hidden things at the bottom come to light; the number found.
int reveal_buried_items(int x, int y) {
    int found = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        MapObject& o = Data[i];
        // Only marks of subkind 0 count as buried; other structure marks on the square stay as
        // they are.
        if (o.TYPE != MK_STRUCTURE_MARK || o.x != x || o.y != y || o.subkind != 0) continue;
        set_map_object_kind(i, MK_ITEM);
        ++found;
    }
    return found;
}

}  // namespace

int ground_frost_class(double mean_temperature) {
    if (mean_temperature < 0.0) return GROUND_FROZEN;
    // Both ends belong to the frosty class: a mean of 0.0 or 3.0 is frosty, -0.1 is frozen and 3.1
    // is soft.
    if (mean_temperature <= 3.0) return GROUND_FROSTY;
    return GROUND_SOFT;
}

int ground_frost_today() {
    const int today = day_of_year(Plr.day, Plr.month);
    return ground_frost_class(weather_history_average(today - 14, today).temperature);
}

int dig_work_minutes(int strength, int shovel_kind, int frost_class) {
    // A weak digger takes longer; never less than ten minutes however strong.
    int base = (48 - strength) * 3;
    // Strength 10 gives (48 - 10) * 3 = 114 minutes; strength 45 gives 9 and is raised to 10, as
    // is strength above 48, where the base would be negative. The floor comes before the scaling
    // by skill and frost.
    if (base < 10) base = 10;
    int minutes = scale_work_time_by_skill(base, shovel_kind == KIND_SHOVEL ? 100 : 30);
    if (frost_class == GROUND_FROSTY) minutes = int(minutes * 1.5);
    return minutes;
}

int applyShovel(int shovel_id) {
    if (wilderness_refusal()) return 0;
    if (check_physical_requirements(-1, SHOVEL_BODY_FLAGS, SHOVEL_BODY_DIFFICULTY, "use a shovel")) return 0;
    ObjectRecord shovel;
    obj_record(shovel_id, shovel);

    const int frost = ground_frost_today();
    if (frost == GROUND_FROZEN) {
        show_message("!The ground is frozen and impossible to dig!");
        return 0;
    }
    if (frost == GROUND_FROSTY) show_message("!The ground is frosty and hard to dig.");

    // A hook that isn't set counts as a cancelled choice.
    if (!screen_hooks.choose_open_location || !screen_hooks.choose_open_location("where to dig a pit")) return 0;
    const int x = target_x, y = target_y;
    char line[300];
    format_text(line, sizeof line, "applyShovel(%d) -> %d,%d", shovel_id, x, y);
    debug_log("shovel", line);

    if (ground_diggable_at(x, y) != 1) {
        char ground[200];
        cell_description_text(x, y, ground, sizeof ground, "[skip snow]");
        format_text(line, sizeof line, "!That's not possible because the ground is %s!",
                    lower_case_copy(ground));
        show_message(line);
        return 0;
    }
    // One command does both jobs, and the terrain alone decides which: the work records for
    // digging and filling carry the same structure number.
    const bool filling = terrain_at(x, y) == TERRAIN_PIT;

    const int record = work_record_at(x, y);
    int minutes_spent_before = 0;
    int minutes = 0;
    if (record < 0) {
        show_message(filling ? "#You start filling up the pit." : "#You start digging a pit.");
    } else if (Data[record].DATA != STRUCTURE_PIT) {
        format_text(line, sizeof line, "!Not possible! There's %s.", construction_stage_text(record));
        show_message(line);
        return 0;
    } else {
        show_message(fill_message_format(line, sizeof line, message_by_key("BIY_CONTINUE"),
                                         {construction_stage_text(record)}));
        if (filling) show_message("#You continue filling up the pit.");
        minutes = work_time_left(record);
        minutes_spent_before = work_time_spent(record);
    }
    // A resumed job keeps its first total, whatever the strength, shovel or frost are now: 60
    // minutes left and 40 spent make 100 needed, shown as 40 percent progress. Only a new job is
    // calculated.
    const int needed = record < 0 ? dig_work_minutes(Plr.str, shovel.kind, frost) : minutes + minutes_spent_before;
    if (record < 0) minutes = needed;
    Plr.exertion = EXERTION_DIGGING;

    const int progress = needed > 0 ? minutes_spent_before * 100 / needed : 0;
    const int32_t started = Plr.total_minutes;
    const int done = spend_time_on_task(0, minutes, filling ? "FILLING UP THE PIT" : "DIGGING", progress,
                                        TASK_LONG_RESUMABLE);
    if (!done) {
        // The work done so far stays only when the task may be taken up again.
        if (!task_resumable) return 0;
        int spent_now = Plr.total_minutes - started;
        if (spent_now < 0) spent_now = 0;
        // Should the clock have run past the minutes asked for, the cap keeps the record from
        // holding more work than the job needs.
        if (spent_now > minutes) spent_now = minutes;
        // Searched for again, because `record` was found before the time passed and may no longer
        // be the right row. A new record gets the whole sum, an existing one only the new minutes:
        // with 40 spent before and 25 now, that is 65 or an added 25.
        const int kept = work_record_at(x, y);
        if (kept < 0)
            build_pause(x, y, STRUCTURE_PIT, minutes_spent_before + spent_now, needed);
        else
            Data[kept].time_stamp += spent_now;
        return 0;
    }

    // Done work must leave no record, or the next use of a shovel here would take it up as an
    // unfinished job.
    free_kind126_objects_at(x, y);
    if (filling) {
        set_terrain_at(x, y, TERRAIN_GROUND);
        show_message(":@You filled up the pit.");
        return 0;
    }
    // Clears the three lowest cover bits and keeps the rest, so 0x2D becomes 0x28. Filling leaves
    // the cover alone.
    cover_layer[map_index(x, y)] &= uint8_t(~COVER_LOW_BITS);
    set_terrain_at(x, y, TERRAIN_PIT);
    show_message(":@You managed to dig a pit.");
    if (reveal_buried_items(x, y) > 0) show_message("+You find some buried items at the bottom of the pit!");
    // Only a newly dug pit gives 1; a pit filled up ends in 0 like a refusal.
    return 1;
}
