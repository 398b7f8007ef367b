// Tool fitness and the rating of a task's tools.
#include "work/tool_rating.h"

#include <cstring>

#include "base/platform.h"
#include "base/debug_log.h"
#include "base/tag_text.h"
#include "objects/object_names.h"
#include "objects/object_store.h"
#include "ui/message_line.h"
#include "work/requirement_types.h"
#include "work/requirements.h"

// Both results belong to the last rate_tools call; 100 and 5 are the neutral values when no tool
// was rated.
int tool_use_percent = 100;
int tool_quality_limit = 5;

namespace {

// The fitness of kinds `first`.. in order, any other kind `otherwise`.
int by_kind(int kind, const int (&kinds)[5], const int (&values)[5], int otherwise) {
    // The two arrays are read in parallel, and the first match wins.
    for (int i = 0; i < 5; ++i)
        if (kinds[i] == kind) return values[i];
    return otherwise;
}

// The last ten rating messages: the item, its class and grade.
struct Shown {
    int object, fitness_class, grade;
    bool for_one_step;
};
// A zeroed slot can't match a real message, because rate_tools raises the class to at least 1.
Shown shown[10];
int shown_next = 0;

// All four fields must agree, so the same tool is spoken of again once its grade or its fitness
// for the work differs.
bool shown_lately(const Shown& s) {
    for (const Shown& old : shown)
        if (old.object == s.object && old.fitness_class == s.fitness_class && old.grade == s.grade &&
            old.for_one_step == s.for_one_step)
            return true;
    return false;
}

void remember(const Shown& s) {
    // The oldest entry is overwritten, so a message may return after ten others.
    shown[shown_next] = s;
    shown_next = (shown_next + 1) % 10;
}

}  // namespace

int item_grade(const ObjectRecord& r) {
    // An unset grade counts as the middle one, 3, and grades beyond 5 count as 5.
    const int g = r.quality & OBJ_GRADE_MASK;
    return g == 0 ? 3 : g > 5 ? 5 : g;
}

int tool_fitness(int a, const ObjectRecord& r) {
    const int k = r.kind;
    // Settled before the tables, so these needn't list their own kind.
    if (a == 0 || k == a) return 100;
    // One byte longer than the field, to leave room for the terminator.
    char skill[sizeof r.skill + 1];
    copy_field(skill, sizeof skill, r.skill, sizeof r.skill);
    const bool rock = (r.material & MATERIAL_ROCK) != 0;
    switch (a) {
    case 50:
    // The 100 for kind 105 serves rating 50 alone: with rating 105 that kind has already returned
    // above.
    case 105: return by_kind(k, {100, 101, 102, 103, 104}, {40, 70, 60, 20, 45}, k == 105 ? 100 : 10);
    case 100: return by_kind(k, {101, 102, 103, 104, 105}, {70, 40, 20, 35, 60}, 50);
    case 101: return by_kind(k, {100, 102, 103, 104, 105}, {60, 40, 30, 55, 70}, 50);
    case 102: return by_kind(k, {100, 101, 103, 104, 105}, {50, 40, 35, 65, 80}, 30);
    // The last pair only fills the fifth place; it gives the same 50 as other kinds.
    case 104: return by_kind(k, {100, 101, 102, 103, 0}, {80, 70, 90, 5, 50}, 50);
    case 51:
        // Stone is settled first, so a stone tool gets 25 even if it would pass the tests below.
        if (rock) return 25;
        if (obj_meets_requirement_quietly(51, r)) return 100;
        if (std::strcmp(skill, "SWORD") == 0) return 80;
        if (std::strcmp(skill, "AXE") == 0) return 70;
        return 60;
    case 54: return 100;
    case 140: return 50;
    case 141: return 30;
    case 150: return rock ? 40 : 60;
    case 151: return rock ? 40 : by_kind(k, {150, 152, 153, 154, 155}, {70, 85, 90, 80, 60}, 75);
    case 309: return k == 310 ? 100 : 30;
    case 320:
        // The order decides when a skill text holds several of these words: the axe wins.
        if (has(skill, "AXE")) return rock ? 70 : 100;
        if (has(skill, "SPEAR")) return 80;
        if (has(skill, "SWORD")) return 65;
        if (has(skill, "DAGGER") || has(skill, "KNIFE")) return rock ? 40 : 50;
        return k == 300 ? 20 : 10;
    case 360: return obj_meets_requirement_quietly(460, r) ? 100 : 50;
    default: return 50;
    }
}

int tool_fitness_class(int fitness) {
    if (fitness <= 0) return 0;
    // Rounds up in steps of twenty: 20 is class 1, 21 class 2, 81 to 100 class 5.
    const int v = (fitness + 19) / 20;
    return v > 5 ? 5 : v;
}

const char* tool_fitness_word(int v) {
    static const char* const words[] = {"a very unhandy", "an awkward", "a tolerable", "a satisfactory", "the right"};
    if (v < 1) v = 1;
    if (v > 5) v = 5;
    return words[v - 1];
}

// Each usable tool gives a percentage and a quality cap, and the averages go into the two globals.
// Anyone but the player gets the neutral 100 and 5, without the table being read.
int rate_tools(int who) {
    tool_use_percent = 100;
    tool_quality_limit = 5;
    if (who != -1) return tool_use_percent;
    int rated = 0, percent_sum = 0, cap_sum = 0;
    for (int row = 0; row < REQUIREMENT_ROWS && requirements[row].type != 0; ++row) {
        const Requirement& line = requirements[row];
        // Rows with nothing found, with `remove` set or with an id no longer valid are left out of
        // the averages.
        if (line.found_item == 0 || line.remove != 0 || !obj_id_is_valid(line.found_item)) continue;
        ObjectRecord item;
        obj_record(line.found_item, item);
        const int t = line.rating_type == 0 ? 100 : tool_fitness(line.rating_type, item);
        const int v = tool_fitness_class(t) < 1 ? 1 : tool_fitness_class(t);
        // Rows of type 52 count as middle grade, whatever the item's own quality.
        const int q = line.type == 52 ? 3 : item_grade(item);
        bool earlier = false;
        // An item that already served an earlier row is announced as the tool for one step.
        for (int e = 0; e < row; ++e)
            if (requirements[e].found_item == line.found_item && requirements[e].remove == 0) earlier = true;
        const Shown s{line.found_item, v, q, earlier};
        // The right tool of at least middle grade needs no remark; it still counts in the
        // averages.
        const bool quiet = (v == 5 && q >= 3) || shown_lately(s);
        if (!quiet) {
            char name[120];
            copy_text(name, obj_name(line.found_item, 1, NAME_NO_QUALITY));
            if (name[0]) name[0] = char(fold_upper((unsigned char)name[0]));
            char text[400];
            if (earlier)
                format_text(text, sizeof text, "!For one step that %s is %s tool", name, tool_fitness_word(v));
            else
                format_text(text, sizeof text, "!%s is %s tool here", name, tool_fitness_word(v));
            const char* quality = obj_quality_word(item, q);
            char tail[200];
            if (q == 3)
                copy_text(tail, ".");
            else if (v >= 3)
                format_text(tail, sizeof tail, q < 3 ? " but suffers from %s quality." : " and its %s quality certainly helps.",
                            quality);
            else
                format_text(tail, sizeof tail,
                            q < 3 ? " and, what is worse, of %s quality." : " even though its %s quality counts.", quality);
            append_text(text, sizeof text, tail);
            show_message(text);
            remember(s);
        }
        // Indexed by grade 1 to 5. A fitness of 70 with grade 2 gives 60 percent; its class is 4,
        // so the cap is 2 + (4 - 3) = 3. A perfect tool of grade 5 reaches 120.
        static const int grade_step[6] = {0, -20, -10, 0, 10, 20};
        int percent = t + grade_step[q];
        if (percent < 5) percent = 5;
        int cap = q + (v - 3);
        if (cap < 1) cap = 1;
        if (cap > 5) cap = 5;
        percent_sum += percent;
        cap_sum += cap;
        ++rated;
    }
    if (rated > 0) {
        // Both averages round up: 60 and 85 give 73, caps 3 and 4 give 4.
        tool_use_percent = (percent_sum + rated - 1) / rated;
        tool_quality_limit = (cap_sum + rated - 1) / rated;
        char line[60];
        format_text(line, sizeof line, "use: %d%% maxqua: %d", tool_use_percent, tool_quality_limit);
        debug_message(line);
    }
    return tool_use_percent;
}

// Unlike rate_tools, this sets no globals, shows nothing, counts rows with `remove` set and rounds
// down.
int average_tool_fitness() {
    int rated = 0, sum = 0;
    for (int row = 0; row < REQUIREMENT_ROWS && requirements[row].type != 0; ++row) {
        const Requirement& line = requirements[row];
        if (line.rating_type == 0) continue;
        ++rated;
        if (line.found_item == 0 || !obj_id_is_valid(line.found_item)) {
            // A rated row without a usable item counts as 40 instead of being skipped, so a
            // lacking tool pulls the average down.
            sum += 40;
            continue;
        }
        ObjectRecord item;
        obj_record(line.found_item, item);
        sum += tool_fitness(line.rating_type, item);
    }
    return rated == 0 ? 100 : sum / rated;
}

// Returns 1 and updates both bests only when the candidate wins, so a caller can walk through
// items and keep the last winner. A row outside the table rates all items 100, and the grade alone
// decides.
int paras_tarvike(const ObjectRecord& candidate, int row, int& best_fitness, int& best_grade) {
    const int rating = row >= 0 && row < REQUIREMENT_ROWS ? requirements[row].rating_type : 0;
    const int fitness = tool_fitness(rating, candidate);
    const int grade = item_grade(candidate);
    if (debug_messages_on) {
        char name[sizeof candidate.name + 1];
        copy_field(name, sizeof name, candidate.name, sizeof candidate.name);
        char line[120];
        format_text(line, sizeof line, "paras_tarvike %s-hyvyys: %d", name, fitness);
        debug_message(line);
    }
    if (fitness < best_fitness) return 0;
    // On a full tie the earlier candidate stays.
    if (fitness == best_fitness && grade <= best_grade) return 0;
    best_fitness = fitness;
    best_grade = grade;
    return 1;
}

void reset_tool_rating() {
    tool_use_percent = 100;
    tool_quality_limit = 5;
    // Forgetting the shown messages lets each remark appear again.
    std::memset(shown, 0, sizeof shown);
    shown_next = 0;
}
